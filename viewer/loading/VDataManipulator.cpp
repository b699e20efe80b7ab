/*
 * Counts loading steps, paints the count as a timed message, and keeps string lists under names.
 * SetLoadingProgress starts or ends a run, StepLoadingProgress advances it, and ProgressDue
 * decides whether ShowProgress repaints the text. In loading modes other than 0 and 1 both
 * progress calls do nothing. The map owns the lists, so a pointer from GetStringList is good only
 * until that name is replaced or removed.
 */
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "base/StringList.h"
#include "viewer/module/ViewerTimedMessage.h"

CVDataManipulator::~CVDataManipulator() = default;

CVDataManipulator& CVDataManipulator::Instance()
{
    static CVDataManipulator manipulator;
    return manipulator;
}

namespace vdatamanipulator {

// The pace at which the message is painted: a count shown more often costs each step a text
// and a restarted timer that nobody sees.
constexpr std::chrono::milliseconds kProgressPace(16);

// Widened to 64 bits before the multiplication, so a large count cannot overflow int. The division
// truncates: 19 of 1000 gives 1, 20 gives 2. The total must not be 0, which ProgressDue rules out
// first.
long long Hundredth(int count, int total)
{
    return static_cast<long long>(count) * 100 / total;
}

} // namespace vdatamanipulator

int CVDataManipulator::StepLoadingProgress()
{
    if (!ShowsProgress() || m_nProgressEnabled == 0)
        return 0;
    ++m_nProgressCount;
    if (ProgressDue())
        ShowProgress();
    return 1;
}

bool CVDataManipulator::ProgressDue() const
{
    using namespace vdatamanipulator;
    if (m_nProgressCount <= 0 || m_nProgressTotal <= 0 || m_nProgressCount >= m_nProgressTotal ||
        m_nProgressShown < 0)
        return true;
    return Hundredth(m_nProgressCount, m_nProgressTotal) != Hundredth(m_nProgressShown, m_nProgressTotal) ||
           std::chrono::steady_clock::now() - m_progressShownAt >= kProgressPace;
}

void CVDataManipulator::ShowProgress()
{
    CString text;
    text.Format(L"Loading Progress %d / %d have loaded. Please wait.", m_nProgressCount, m_nProgressTotal);
    ShowViewerTimedMessage(text, m_progressSeconds);
    m_nProgressShown = m_nProgressCount;
    m_progressShownAt = std::chrono::steady_clock::now();
}

void CVDataManipulator::SetLoadingProgress(int enable, int total)
{
    if (!ShowsProgress())
        return;
    // The run that ends or gives way shows the count it reached.
    if (m_nProgressEnabled != 0 && m_nProgressShown != m_nProgressCount)
        ShowProgress();
    m_nProgressEnabled = enable;
    m_nProgressTotal = total;
    // From -1 the StepLoadingProgress call below brings the count to 0, so a run of 50 opens with
    // 0 / 50; the shown count of -1 forces that first paint.
    m_nProgressCount = -1;
    m_nProgressShown = -1;
    if (enable == 0)
        return;
    m_progressSeconds = GetTimedMessageSeconds();
    StepLoadingProgress();
}

CStringList* CVDataManipulator::GetStringList(CString name)
{
    const auto found = m_stringLists.find(name);
    return found != m_stringLists.end() ? found->second.get() : nullptr;
}

int CVDataManipulator::SetStringList(CString name, CStringList* list)
{
    std::unique_ptr<CStringList>& slot = m_stringLists[name];
    // A reset with the pointer already held would free the list and leave the slot dangling.
    if (slot.get() != list)
        slot.reset(list);
    return 1;
}

int CVDataManipulator::RemoveStringList(CString name)
{
    const auto found = m_stringLists.find(name);
    if (found == m_stringLists.end())
        return 1;
    // Out of the map before it is freed.
    const std::unique_ptr<CStringList> list = std::move(found->second);
    m_stringLists.erase(found);
    return 1;
}
