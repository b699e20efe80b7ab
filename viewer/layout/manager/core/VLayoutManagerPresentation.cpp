// The layout manager's own part of a study's presentation: its display mode, its current
// monitor and the layout parameter, written when the user leaves a study and read back when
// the study is shown again.
#include "viewer/layout/VLayoutManager.h"

#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"
#include "viewer/viewmodel/StudyPresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace vlayoutmanagerpresentation {

constexpr unsigned short kMark = 2000;
constexpr unsigned short kCurrentMonitor = 2001;
constexpr unsigned short kDisplayMode = 2003;
constexpr unsigned short kLayoutParameter = 200;
constexpr wchar_t kKey[] = L"LayoutManager";

void SaveNumber(CVPresentationStateAgent& agent, unsigned short tag, int value)
{
    agent.SaveElement(tag, sizeof(value), reinterpret_cast<const unsigned char*>(&value));
}

bool LoadNumber(CVPresentationStateAgent& agent, int& value)
{
    int read = 0;
    if (agent.GetDataLength() != sizeof(read) || agent.GetData(sizeof(read), reinterpret_cast<unsigned char*>(&read)) != sizeof(read))
        return false;
    value = read;
    return true;
}

} // namespace vlayoutmanagerpresentation

int CVLayoutManager::SavePresentationState(StudyPresentationMap& map)
{
    using namespace vlayoutmanagerpresentation;
    auto file = std::make_unique<CMemFile>(1024);
    CVPresentationStateAgent agent;
    agent.SetTarget(file.get());
    agent.SaveElement(kMark, 0, nullptr);
    SaveNumber(agent, kDisplayMode, m_nDisplayMode);
    SaveNumber(agent, kCurrentMonitor, m_nCurrentMonitor);
    if (m_pParamLayout != nullptr)
        m_pParamLayout->SaveParam(&agent);
    agent.SaveElement(kMark, 0, nullptr);
    map[kKey] = std::move(file);
    return 2;
}

int CVLayoutManager::LoadPresentationState(const StudyPresentationMap& map)
{
    using namespace vlayoutmanagerpresentation;
    const auto stored = map.find(kKey);
    if (stored == map.end() || stored->second == nullptr)
        return 0;
    CVPresentationStateAgent agent;
    agent.SetTarget(stored->second.get());
    if (agent.GetNextTag() != kMark)
        return 0;
    int displayMode = m_nDisplayMode;
    int currentMonitor = m_nCurrentMonitor;
    // Elements are read until the closing mark; one that does not read ends the state there.
    for (int tag = agent.GetNextTag(); tag != kMark;) {
        if (tag == kDisplayMode || tag == kCurrentMonitor) {
            if (!LoadNumber(agent, tag == kDisplayMode ? displayMode : currentMonitor))
                return 0;
            tag = agent.GetNextTag();
        } else if (tag == kLayoutParameter && m_pParamLayout != nullptr) {
            tag = m_pParamLayout->LoadParam(&agent);
            if (tag < 0)
                return 0;
        } else {
            return 0;
        }
    }
    m_nDisplayMode = displayMode;
    m_nCurrentMonitor = currentMonitor >= -1 && currentMonitor < GetVirtualMonitorCount() ? currentMonitor : m_nCurrentMonitor;
    return 1;
}
