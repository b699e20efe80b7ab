#include "viewer/loading/VDataManipulator.h"

#include "Ylvane/XTimeMsg.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVPropertyManager.h"
#include "base/StringList.h"

namespace vdatamanipulator {

// The "OPTION" set's display time of timed messages in seconds (a 32-bit float).
constexpr UINT kMessageDisplayDuration = 12038;

// Seconds a timed message stays; 1 when the option set does not answer.
float MessageDisplayDuration()
{
    float seconds = 1.0f;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
        options->GetProperty(kMessageDisplayDuration, &seconds, nullptr);
    return seconds;
}

void DestroyList(CStringList* list)
{
    if (list == nullptr)
        return;
    list->RemoveAll();
    delete list;
}

} // namespace vdatamanipulator

CVDataManipulator::~CVDataManipulator()
{
    for (auto& entry : m_stringLists)
        vdatamanipulator::DestroyList(entry.second);
}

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
    const float seconds = vdatamanipulator::MessageDisplayDuration();
    if (seconds > 0.0f)
        CXTimeMsg::ShowMessage(text, static_cast<UINT>(seconds * 1000.0f), CXTimeMsg::TMSG_DEFAULT, nullptr);
    return 1;
}

void CVDataManipulator::SetLoadingProgress(int enable, int total)
{
    if (!ShowsProgress())
        return;
    m_nProgressEnabled = enable;
    m_nProgressTotal = total;
    m_nProgressCount = -1;
    if (enable != 0)
        StepLoadingProgress();
}

CStringList* CVDataManipulator::GetStringList(CString name)
{
    const auto found = m_stringLists.find(name);
    return found != m_stringLists.end() ? found->second : nullptr;
}

int CVDataManipulator::SetStringList(CString name, CStringList* list)
{
    CStringList*& slot = m_stringLists[name];
    if (slot != list)
        vdatamanipulator::DestroyList(slot);
    slot = list;
    return 1;
}

int CVDataManipulator::RemoveStringList(CString name)
{
    const auto found = m_stringLists.find(name);
    if (found == m_stringLists.end())
        return 1;
    CStringList* list = found->second;
    m_stringLists.erase(found);
    vdatamanipulator::DestroyList(list);
    return 1;
}
