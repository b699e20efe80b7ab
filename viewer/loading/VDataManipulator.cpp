#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "base/StringList.h"
#include "viewer/module/ViewerTimedMessage.h"

CVDataManipulator::~CVDataManipulator() = default;

CVDataManipulator& CVDataManipulator::Instance()
{
    static CVDataManipulator manipulator;
    return manipulator;
}

int CVDataManipulator::StepLoadingProgress()
{
    if (!ShowsProgress() || m_nProgressEnabled == 0)
        return 0;
    ++m_nProgressCount;
    CString text;
    text.Format(L"Loading Progress %d / %d have loaded. Please wait.", m_nProgressCount, m_nProgressTotal);
    ShowViewerTimedMessage(text, m_progressSeconds);
    return 1;
}

void CVDataManipulator::SetLoadingProgress(int enable, int total)
{
    if (!ShowsProgress())
        return;
    m_nProgressEnabled = enable;
    m_nProgressTotal = total;
    m_nProgressCount = -1;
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
