// The layout presentation of a study kept in memory while another study is shown: how the
// screens were merged, the layout parameter, what each virtual monitor showed, the toolbars
// and the protocol, written into the study's presentation and restored from it.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/MemFile.h"
#include "Ylvane/IXMonitorManager.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/protocol/HPValueIds.h"

namespace vlayoutmanagerlayoutps {

// The four values stand in the entry in the order protocol, screens, modality, worklist, which is
// not the order of their numbers. Load asks for them in that same order, so a change on one side
// needs the same change on the other.
constexpr unsigned short kTagProtocol = 2000;
constexpr unsigned short kTagModality = 2001;
constexpr unsigned short kTagWorklist = 2002;
constexpr unsigned short kTagScreens = 2003;
// May follow the toolbars in the entry. Load steps over it and returns the tag after it.
constexpr int kTagFollowing = 5001;
const wchar_t* const kEntry = L"LayoutManager";

// The number is the place of the virtual monitor, so the first one gives "ImageSet_0". Saving and
// restoring both build the key here.
CString ImageSetEntry(int n)
{
    CString name;
    name.Format(L"ImageSet_%d", n);
    return name;
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

void SaveNumber(CVPresentationStateAgent& agent, unsigned short tag, int value)
{
    // The bytes of the int are stored as they lie in memory, which suits a presentation read back
    // by the same program.
    agent.SaveElement(tag, sizeof(value), reinterpret_cast<const unsigned char*>(&value));
}

bool ReadNumber(CVPresentationStateAgent& agent, unsigned short tag, int& value)
{
    // The tag is compared first and the value is read only when it fits, so an unexpected element
    // is not taken for this number and the caller's default stays.
    return agent.GetNextTag() == tag && agent.LoadElement(value) != FALSE;
}

bool ReadText(CVPresentationStateAgent& agent, unsigned short tag, CString& text)
{
    return agent.GetNextTag() == tag && agent.LoadText(text) != FALSE;
}

// The screen text a protocol or the monitor manager keeps, its digits only.
CString DigitsOf(CString text)
{
    // "2-1" becomes "21", so that each character stands for one screen and can be used by its
    // index.
    text.Remove(L'-');
    return text;
}

int ProtocolNumber(CVHP* protocol, int code)
{
    // Zero is the answer both without a protocol and when GetValue leaves the number alone.
    int value = 0;
    if (protocol != nullptr)
        protocol->GetValue(code, &value, nullptr);
    return value;
}

} // namespace vlayoutmanagerlayoutps

// The screen of the study list: with a protocol by its screen groups, else by monitor.
int CVLayoutStudies::FindWorklistScreen(const CString& screens) const
{
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    auto isWorklist = [this](int monitor) {
        CString name;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
        return name.CompareNoCase(L"Worklist") == 0;
    };
    // Without a protocol each viewer frame counts as a screen of its own, so the index is already
    // the answer.
    if (protocol == nullptr) {
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
            if (isWorklist(i))
                return i;
        return -1;
    }
    // Without a screen text the protocol's own screen count sets how many groups are walked, and
    // each of them then counts as one monitor.
    const int groups = screens.IsEmpty() ? vlayoutmanagerlayoutps::ProtocolNumber(protocol, corbant::kHPScreenCount)
                                         : screens.GetLength();
    for (int i = 0, screen = 0; i < groups && i < m_manager.GetViewerFrameCount(); ++i) {
        if (isWorklist(i))
            return screen;
        const int digit = i < screens.GetLength() ? screens[i] - L'0' : 0;
        // The index i counts groups while screen counts monitors. With "211" and the study list in
        // the second group, the first group moves screen from 0 to 2, and 2 is returned. The
        // digits 0 and 1 both stand for one monitor.
        screen += digit < 2 ? 1 : digit;
    }
    return -1;
}

int CVLayoutStudies::SaveLayoutPSToAgent(StudyPresentationMap& presentation)
{
    using namespace vlayoutmanagerlayoutps;
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
    IXMonitorManager* monitors = Monitors();
    std::unique_ptr<CMemFile>& file = presentation[kEntry];
    // The map owns the memory file and the agent writes through a plain pointer to it. A new file
    // replaces the one of an earlier save, so no old elements are left behind the new ones.
    file = std::make_unique<CMemFile>();
    CVPresentationStateAgent agent;
    agent.SetTarget(file.get());
    const CString screens = DigitsOf(monitors != nullptr ? monitors->GetMergePattern() : CString());
    // -1 stands for "no protocol". On restoring it leads to the default layout and to the toolbars
    // of the default-layout rule.
    SaveNumber(agent, kTagProtocol, container != nullptr ? container->GetHPKey() : -1);
    agent.SaveText(kTagScreens, screens);
    agent.SaveText(kTagModality, container != nullptr ? container->GetDefaultLayoutModality() : CString());
    SaveNumber(agent, kTagWorklist, FindWorklistScreen(screens));
    // Must come right after the four values and before the toolbars, because Load reads this one
    // stream in a single pass from front to back.
    m_core.m_pParamLayout->SaveParam(&agent);
    int n = 0;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        if (monitor == nullptr)
            continue;
        // Each monitor's image set gets a memory file of its own, so on restoring a single set can
        // be left out without disturbing the reading of the others.
        std::unique_ptr<CMemFile>& entry = presentation[ImageSetEntry(n++)];
        entry = std::make_unique<CMemFile>();
        CVPresentationStateAgent imageSet;
        imageSet.SetTarget(entry.get());
        monitor->SavePS(&imageSet);
    }
    if (toolbox != nullptr)
        toolbox->Save(&agent);
    // The units write into the presentation map itself and not through the agent. LoadFU is later
    // given the same map.
    for (const auto& monitor : m_core.m_virtualMonitors)
        if (monitor != nullptr)
            monitor->SaveFUWithException(presentation);
    return 1;
}

// A stored screen text is used only when every digit is one the monitor manager allows for
// its monitors: a text from another workstation must not merge monitors that are not there.
bool CVLayoutStudies::IsAcceptedScreenLayout(const CString& screens) const
{
    IXMonitorManager* monitors = vlayoutmanagerlayoutps::Monitors();
    if (monitors == nullptr || screens.IsEmpty())
        return false;
    int covered = 0;
    for (int i = 0; i < screens.GetLength(); ++i) {
        if (screens[i] < L'0' || screens[i] > L'9')
            return false;
        // A digit from 2 up covers that many monitors, 0 and 1 cover one. With three monitors "21"
        // covers 3 and goes on to the monitor manager, while "22" covers 4 and is refused below.
        covered += screens[i] < L'2' ? 1 : screens[i] - L'0';
    }
    const int count = monitors->GetMonitorCount();
    if (covered > count)
        return false;
    // A single monitor has nothing to merge, so the manager is not asked. Even "0", which covers
    // one monitor as well, is refused.
    if (count == 1)
        return screens == L"1";
    return monitors->IsMergePatternAvailable(count, screens) != 0;
}

void CVLayoutStudies::MergeScreens(const CString& screens, int worklist)
{
    IXMonitorManager* monitors = vlayoutmanagerlayoutps::Monitors();
    if (monitors == nullptr)
        return;
    // The frames are placed anew before any merging, and the viewer frames follow only after the
    // last merge, since they are laid out by the same screen text.
    monitors->PlaceMonitorFrames();
    for (int i = 0, first = 0; i < screens.GetLength(); ++i) {
        const int digit = screens[i] - L'0';
        // The digits are not checked here, so the text must have passed IsAcceptedScreenLayout.
        // For "121" the first digit moves first to 1, the 2 merges monitors 1 and 2 and moves
        // first to 3, and the last digit leaves monitor 3 alone.
        if (digit < 2) {
            ++first;
            continue;
        }
        monitors->MergeMonitors(first, first + digit - 1);
        first += digit;
    }
    m_core.PlaceViewerFrames(screens, worklist);
}

// The study list stays on a screen in use only.
int CVLayoutStudies::CheckedWorklistScreen(int worklist) const
{
    // With two monitors in use 0 and 1 are kept and 2 becomes -1, which PlaceWorklistScreen takes
    // as the order to hide the study list.
    return worklist >= 0 && worklist < m_core.GetMonitorsInUse() ? worklist : -1;
}

void CVLayoutStudies::PlaceWorklistScreen(int worklist)
{
    IXMonitorManager* monitors = vlayoutmanagerlayoutps::Monitors();
    if (monitors == nullptr)
        return;
    if (worklist < 0)
        monitors->HideWorklist(0);
    else
        monitors->ShowWorklistOnMonitor(worklist, 5, 0);
}

int CVLayoutStudies::Load(const StudyPresentationMap& presentation)
{
    using namespace vlayoutmanagerlayoutps;
    // A study without a kept layout gives 0 and changes nothing. The caller has to tell this apart
    // from a restore, which returns the tag found after the toolbars.
    const auto entry = presentation.find(kEntry);
    if (entry == presentation.end() || entry->second == nullptr)
        return 0;
    CVPresentationStateAgent agent;
    agent.SetTarget(entry->second.get());
    int protocolKey = -1;
    int worklist = -1;
    CString screens;
    CString modality;
    // All four values are read before the screens, the loading or the units are touched, so an
    // entry that breaks off here leaves the shown layout as it was.
    if (!ReadNumber(agent, kTagProtocol, protocolKey) || !ReadText(agent, kTagScreens, screens) ||
        !ReadText(agent, kTagModality, modality) || !ReadNumber(agent, kTagWorklist, worklist)) {
        ZeltoTraceEx(L"Error occured in Load 0\n");
        return 0;
    }
    worklist = CheckedWorklistScreen(worklist);
    // A refused text costs only the merging: the monitors stay as they are and the rest of the
    // layout is still restored.
    if (IsAcceptedScreenLayout(screens))
        MergeScreens(screens, worklist);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    // Loading and the units are stopped before the virtual monitors change under them. Loading
    // starts again only after the image sets are back, so that it works for the restored layout.
    if (data != nullptr)
        data->StopLoading(0);
    m_manager.StopAllFU(-1);
    int next = 0;
    ZeltoTraceEx(L"----------------Load lock ---------------\n");
    {
        // The lock covers the parameter, the image sets and the toolbars, and ends with this
        // block. FinishLayoutRestore activates a monitor and refreshes thumbnails, and does so
        // after the guard is gone.
        CVLayoutLockGuard guard(m_manager, false);
        RestoreLayoutParam(agent, protocolKey, presentation);
        PlaceWorklistScreen(worklist);
        if (data != nullptr)
            data->StartLoading(0);
        RestoreToolbars(&agent, protocolKey, modality);
        next = agent.GetNextTag();
        if (next == kTagFollowing)
            next = agent.GetNextTag();
        ZeltoTraceEx(L"----------------Load Unlock ---------------\n");
    }
    // Without a data manager the UID is empty, and the refresh of the thumbnail bars by study is
    // then left out.
    FinishLayoutRestore(data != nullptr ? data->GetCurrentStudyUID() : CString(), worklist);
    return next;
}

// Steps 4 to 8 and the units: the layout parameter read back, the virtual monitors matched to
// it and each given its stored image set and units. Image sets of monitors not in use stay
// empty.
void CVLayoutStudies::RestoreLayoutParam(CVPresentationStateAgent& agent, int protocolKey,
                                         const StudyPresentationMap& presentation)
{
    using namespace vlayoutmanagerlayoutps;
    // Read before LoadParam replaces it: this is the monitor active in the layout that is going
    // away, and it is the one whose SetCurrentTool call gets a 1 as last argument.
    int active = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    for (size_t i = 0; i < m_core.m_virtualMonitors.size(); ++i) {
        if (m_core.m_virtualMonitors[i] == nullptr)
            ZeltoTraceEx(L"----------------Error in CVLayoutManager::Load---------------\n");
        else if (m_core.m_virtualMonitors[i]->GetDataUnit() != nullptr)
            m_core.m_virtualMonitors[i]->SetCurrentTool(0, 1, static_cast<int>(i) == active ? 1 : 0);
    }
    ZeltoTraceEx(L"----------------Load param ---------------\n");
    // The parameter reads from after its opening mark.
    agent.GetNextTag();
    m_core.m_pParamLayout->LoadParam(&agent);
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->ResetParamForChangingHP();
    if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager)) {
        // The result of SetCurrentHP is kept because RestoreToolbars chooses by it between the
        // protocol's toolbars and the rule. For -1 the flag is not touched, which does no harm as
        // RestoreToolbars returns before reading it.
        if (protocolKey == -1)
            protocols->SetDefaultLayout();
        else
            m_core.m_bRestoredHP = protocols->SetCurrentHP(protocolKey, 1) != 0;
    }
    ZeltoTraceEx(L"----------------Load remove ---------------\n");
    // The list of virtual monitors may have changed after this, so the loops below go through it
    // afresh, and image sets are looked up by the new positions.
    m_manager.Protocols().SyncVirtualMonitors();
    ZeltoTraceEx(L"----------------Load image sets ---------------\n");
    const int inUse = m_core.GetMonitorsInUse();
    const RECT hidden{0, 0, 0, 0};
    for (size_t i = 0; i < m_core.m_virtualMonitors.size(); ++i) {
        CVVirtualMonitor* monitor = m_core.m_virtualMonitors[i].get();
        // The panes of every monitor shrink to an empty rectangle first, including those that get
        // no stored image set, so none keeps the panes of the former layout.
        monitor->MovePanes(&hidden);
        const auto stored = presentation.find(ImageSetEntry(static_cast<int>(i)));
        // A virtual monitor is judged by its first physical monitor: with two in use, one that
        // starts at monitor 2 gets neither its image set nor, in the loop below, its units.
        if (stored == presentation.end() || stored->second == nullptr || monitor->GetFirstMonitor() >= inUse)
            continue;
        CVPresentationStateAgent imageSet;
        imageSet.SetTarget(stored->second.get());
        monitor->LoadISWithException(&imageSet);
    }
    // A second pass, so that all image sets are in place before the first unit is loaded.
    for (const auto& monitor : m_core.m_virtualMonitors)
        if (monitor->GetFirstMonitor() < inUse)
            monitor->LoadFU(presentation);
}

// The default-layout rule of the current study's first series, else the rules' default.
IXMLDOMNodePtr CVLayoutStudies::RuleOfCurrentStudy() const
{
    IXMLDOMNodePtr root = m_manager.GetDefaultLayoutNode();
    if (!root)
        return IXMLDOMNodePtr();
    const CVDataStudyInfo* study = m_manager.GetCurrentStudy();
    // Without a study or a first series the modality handed to FindRule is empty.
    const CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfoByIndex(0) : nullptr;
    return CVLayoutProtocols::FindRule(root, series != nullptr ? series->GetModality() : CString());
}

// The toolbars as the restored protocol, or without one the default-layout rule, set them.
void CVLayoutStudies::RestoreToolbars(CVPresentationStateAgent* agent, int protocolKey, const CString& modality)
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    if (toolbox == nullptr)
        return;
    // The stored toolbars are read even though the protocol or the rule may replace them below,
    // because Load goes on reading the same agent after this call and expects the next tag there.
    if (agent != nullptr)
        toolbox->Load(agent);
    const IXMLDOMNodePtr rule = RuleOfCurrentStudy();
    // With a rule the toolbox is reset before its preset is applied. The container for the
    // modality is applied in both cases, so a missing rule still leaves toolbars that suit the
    // modality.
    auto applyRule = [&]() {
        if (rule) {
            toolbox->ResetToolboxData();
            CString preset;
            GetAttribute(rule, L"Toolbar_preset", preset);
            m_manager.Protocols().ApplyToolbarPreset(toolbox, preset);
        }
        m_manager.Protocols().ApplyToolbarContainer(toolbox, modality);
    };
    if (protocolKey == -1) {
        applyRule();
        return;
    }
    CVTBContainerData* container = toolbox->GetTBContainerData();
    // Needs the flag RestoreLayoutParam has just set. A protocol that could not be made current
    // again falls back to the rule, as if none had been stored.
    if (m_core.m_bRestoredHP && protocols != nullptr) {
        if (CVToolboxDataManager* protocolToolbox = protocols->GetTBDataManager())
            toolbox->CopyFromHP(*protocolToolbox);
        if (container != nullptr) {
            CString key;
            // ApplyHP takes the key as text, so the protocol key 12 is handed over as "12".
            key.Format(L"%d", protocolKey);
            container->ApplyHP(key);
        }
    } else {
        applyRule();
    }
    // Stays empty without a current protocol or when the protocol names no function. No function
    // is then started, but the container is still told, so a toolbar of an earlier function does
    // not remain.
    CString function;
    if (protocols != nullptr && protocols->GetCurrentHP() != nullptr)
        protocols->GetCurrentHP()->GetValue(corbant::kHPDedicatedFunctionName, &function, nullptr);
    if (!function.IsEmpty())
        m_manager.ApplyDataLayout(corbant::kDataDedicatedFunction, &function, nullptr, nullptr);
    if (container != nullptr) {
        container->ChangeToolbarToDedicatedFunction(m_manager.Protocols().BookHasValue(function) ? function
                                                                                                 : CString());
        container->RefreshButton(103, 0);
        container->RefreshButton(182, 0);
    }
}

// Steps 15 to 17 of both restorers: the default tool, the thumbnail bars of the monitors in
// use, the crosslink, and the active virtual monitor off the study list's screen.
void CVLayoutStudies::FinishLayoutRestore(const CString& studyUID, int worklist)
{
    int active = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    const CVVirtualMonitor* shown = m_manager.GetVirtualMonitor(active);
    // The stored active monitor may lie on the study list's screen. With the list on screen 1 and
    // the active one starting there, the first virtual monitor that starts elsewhere takes over.
    // If none does, the stored one stays.
    if (worklist >= 0 && shown != nullptr && shown->GetFirstMonitor() == worklist)
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
            if (m_manager.GetVirtualMonitor(i)->GetFirstMonitor() != worklist) {
                active = i;
                break;
            }
    m_manager.Protocols().AddRecentTool();
    // LoadParam only brought the value back into the parameter. Sending it through ApplyDataLayout
    // puts it into effect, and 0 is sent when the parameter gives none.
    int crosslink = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crosslink, nullptr);
    int one = 1;
    m_manager.ApplyDataLayout(corbant::kDataCrossLinkAll, &crosslink, &one, nullptr);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(studyUID) : nullptr)
        m_manager.Protocols().RefreshThumbnailsAfterHP(study);
    // The active monitor is cleared first, so the command below starts from none and activates the
    // chosen one even when it is the monitor the restored parameter already named.
    int none = -1;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
    m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
    ResetOtherThumbnails();
    RefreshAdvancedThumbnails();
}
