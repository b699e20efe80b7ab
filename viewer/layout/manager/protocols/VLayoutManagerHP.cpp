// The current hanging protocol over all monitors: the book of dedicated functions, the screens
// merged after the protocol's screen layout, the image sets and window panes of its display
// sets, and the toolbars and thumbnail bars that go with it.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/VMammoHPSeqManager.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVFUManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVMammoController.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringArray.h"
#include "ui/User.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/protocol/HPValueIds.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vlayoutmanagerhp {

constexpr UINT kRequestFunctionStart = 1548;
constexpr UINT kRequestFunctionEnd = 1549;
constexpr UINT kSystemInfoLayoutChanged = 10079;
constexpr const wchar_t* kDisplaySetMarker = L"***&&&Display set original string&&&***";
// Display sets and boxes over the whole protocol.
constexpr int kMostOfAll = 4096;

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

IVMammoController* MammoController()
{
    return GetViewerObject<IVMammoController>(corbant::kViewerMammoController);
}

// A protocol-wide value of the protocol.
CString Text(const CVHP* protocol, int code)
{
    CString value;
    protocol->GetValue(code, &value, nullptr);
    return value;
}

int Number(const CVHP* protocol, int code)
{
    int value = 0;
    protocol->GetValue(code, &value, nullptr);
    return value;
}

// A value of one screen, virtual monitor, image set, display set or box of the protocol.
CString Text(const CVHP* protocol, int code, int index)
{
    CString value;
    protocol->GetValue(code, &index, &value);
    return value;
}

int Number(const CVHP* protocol, int code, int index)
{
    int value = 0;
    protocol->GetValue(code, &index, &value);
    return value;
}

// A count of the protocol's screens, virtual monitors, display sets or boxes; far more than
// any screen holds is bad data, which must not hold the viewer in a loop.
constexpr int kMostOfAnything = 1024;

int Count(const CVHP* protocol, int code)
{
    return std::clamp(Number(protocol, code), 0, kMostOfAnything);
}

int Count(const CVHP* protocol, int code, int index)
{
    return std::clamp(Number(protocol, code, index), 0, kMostOfAnything);
}

// The box's place on its screen in per cent; a place far beyond any screen is bad data, held
// where the callers' arithmetic stays inside int.
constexpr LONG kFarBeyond = 1000000;

RECT BoxInScreen(const CVHP* protocol, int box)
{
    RECT area{0, 0, 0, 0};
    protocol->GetValue(corbant::kHPBoxPositionInScreen, &box, &area);
    const auto held = [](LONG value) { return std::clamp(value, -kFarBeyond, kFarBeyond); };
    return RECT{held(area.left), held(area.top), held(area.right), held(area.bottom)};
}

// The protocol's key as the toolbars name it.
CString KeyText(const CVHP* protocol)
{
    CString key;
    key.Format(L"%d", protocol->GetHPKey());
    return key;
}

// The hundredths of a box relative to its virtual monitor's bounding box, rounded; a bounding
// box of no width or height gives the whole cell.
RECT RelativeCell(const RECT& box, const RECT& bounds)
{
    const LONG width = bounds.right - bounds.left;
    const LONG height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0)
        return RECT{0, 0, 100, 100};
    const auto scale = [](LONG offset, LONG span) {
        return static_cast<LONG>(static_cast<float>(offset) * 100.0F / static_cast<float>(span) + 0.5F);
    };
    return RECT{scale(box.left - bounds.left, width), scale(box.top - bounds.top, height),
                scale(box.right - bounds.left, width), scale(box.bottom - bounds.top, height)};
}

} // namespace vlayoutmanagerhp

void CVLayoutProtocols::NotifyHostLayoutChanged(int flag)
{
    if (auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        system->SetInfo(vlayoutmanagerhp::kSystemInfoLayoutChanged, &flag, nullptr);
}

int CVLayoutProtocols::AskStudyList(UINT request, const CString& name)
{
    int answer = -1;
    CString in = name;
    if (auto* module = GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule))
        module->Request(request, nullptr, &in, &answer);
    return answer;
}

int CVLayoutProtocols::CountDedicated(const CString& name) const
{
    return static_cast<int>(std::count_if(m_core.m_dedicatedFunctions.begin(), m_core.m_dedicatedFunctions.end(),
                                          [&name](const auto& entry) { return entry.second == name; }));
}

bool CVLayoutProtocols::BookHasValue(const CString& name) const
{
    return CountDedicated(name) > 0;
}

// The exams the closing limit will close lose their entries; the last study of a function asks
// the study-list side, whose answer 1 is needed before its entry goes.
void CVLayoutProtocols::KeepDedicatedFunctionBook()
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (m_core.m_nAutoCloseCount == -1 || data == nullptr)
        return;
    for (int i = data->GetOpenedStudyCount() - m_core.m_nAutoCloseCount - 1; i >= 0; --i) {
        CVDataStudyInfo* study = data->GetOpenedStudyInfo(i);
        const CString uid = study != nullptr ? study->GetStudyUID() : data->GetStudyKeyAt(i);
        const auto entry = m_core.m_dedicatedFunctions.find(uid);
        if (entry == m_core.m_dedicatedFunctions.end())
            continue;
        const CString value = entry->second;
        if (CountDedicated(value) == 1 && AskStudyList(vlayoutmanagerhp::kRequestFunctionEnd, value) != 1)
            continue;
        m_core.m_dedicatedFunctions.erase(uid);
    }
}

int CVLayoutProtocols::BookStudyFunction(const CString& studyUID, const CString& name)
{
    using namespace vlayoutmanagerhp;
    const auto entry = m_core.m_dedicatedFunctions.find(studyUID);
    if (entry != m_core.m_dedicatedFunctions.end() && entry->second == name)
        return 1;
    if (entry != m_core.m_dedicatedFunctions.end() && CountDedicated(entry->second) == 1)
        AskStudyList(kRequestFunctionEnd, entry->second);
    if (!BookHasValue(name) && AskStudyList(kRequestFunctionStart, name) != 1)
        return 0;
    m_core.m_dedicatedFunctions[studyUID] = name;
    return 1;
}

int CVLayoutProtocols::ApplyHPInMonitorData(CString studyUID, CString name)
{
    if (studyUID.IsEmpty() || name.IsEmpty())
        return 0;
    KeepDedicatedFunctionBook();
    // A refusal answers 0, so that the caller does not go on as if the function had started.
    return BookStudyFunction(studyUID, name);
}

int CVLayoutProtocols::ApplyHP(int a, void* p)
{
    using namespace vlayoutmanagerhp;
    CVDataStudyInfo* study = m_manager.GetCurrentStudy();
    if (study == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyHP 1\n");
        return -1;
    }
    m_core.m_nHoverIndex = -1;
    CVHPManager* protocols = Protocols();
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    if (protocol == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyHP 2\n");
        return -1;
    }
    NotifyHostLayoutChanged(Number(protocol, corbant::kHPAutomaticLoading));
    IVMammoController* mammo = MammoController();
    if (mammo != nullptr) {
        mammo->BeginLayoutChange();
        mammo->BeginProtocolApply();
    }
    const CString function = Text(protocol, corbant::kHPDedicatedFunctionName);
    KeepDedicatedFunctionBook();
    const bool plain = a == 0 && p == nullptr;
    if (!function.IsEmpty() && BookStudyFunction(study->GetStudyUID(), function) == 0) {
        ZeltoTraceEx(L"ApplyHP: the study list refused the dedicated function, default layout instead\n");
        if (mammo != nullptr)
            mammo->EndLayoutChange();
        return ApplyDefaultLayout(CString(), 0, 0);
    }
    if (!function.IsEmpty() && plain && m_core.m_pMammoSequences != nullptr)
        m_core.m_pMammoSequences->ResetSequenceStep();
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (!function.IsEmpty() && plain && toolbox != nullptr && m_core.m_pMammoSequences != nullptr)
        m_core.m_pMammoSequences->SelectSequenceForStudy(study->GetStudyDescription());
    if (!function.IsEmpty() && plain && toolbox != nullptr && Number(protocol, corbant::kHPSkip) != 0 &&
        function.CompareNoCase(L"MAMMO") == 0 && toolbox->GetTBContainerData() != nullptr) {
        ApplyFirstMammoPreset();
        return 2;
    }

    HPGroups groups;
    MergeScreensOfHP(protocol, groups);
    const int active = m_manager.GetActiveIndex();
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i); monitor->GetDataUnit() != nullptr)
            monitor->SetCurrentTool(0, 1, i == active ? 1 : 0);
    m_core.m_pParamLayout->ResetImageSets();
    PlaceWorklistForHP(groups);
    if (toolbox != nullptr)
        toolbox->CopyFromHP(protocols);

    const CString startUp = Text(protocol, corbant::kHPDedicateName);
    bool seriesAdded = false;
    if (!startUp.IsEmpty()) {
        const int before = study->GetNumOfSeries();
        if (auto* units = GetViewerObject<IVFUManager>(corbant::kViewerFUManager))
            units->CallIPUFunction(startUp, L"StartUp", nullptr);
        seriesAdded = study->GetNumOfSeries() != before;
    }

    m_manager.StopAllFU(-1);
    const int crosslink = Number(protocol, corbant::kHPCrosslink);
    ZeltoTraceEx(L"----------------ApplyHP Lock ---------------\n");
    {
        CVLayoutLockGuard guard(m_manager, true);
        BuildImageSetsOfHP(protocol, groups, crosslink);
        guard.StartLoading();
        for (const auto& monitor : m_core.m_virtualMonitors)
            monitor->ResetParamForChangingHP();
        SyncVirtualMonitors();
        if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr) {
            container->ApplyHP(KeyText(protocol));
            container->ChangeToolbarToDedicatedFunction(BookHasValue(function) ? function : CString());
            container->RefreshButton(103, 0);
            container->RefreshButton(182, 0);
        }
        // The toolboxes show the protocol's tool groups, copied above, as the default layout's do.
        if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr)
            subject->Notify(182);
        RefreshThumbnailsAfterHP(study);
        ApplyHPData(study, protocol, 0, a, p != nullptr ? 1 : 0);
        if (mammo != nullptr)
            mammo->EndLayoutChange();
        ZeltoTraceEx(L"----------------ApplyHP Unlock ---------------\n");
    }
    int link = crosslink;
    int flag = 1;
    m_manager.DoCommand(corbant::kLayoutCrossLink, &link, &flag, nullptr);
    if (seriesAdded)
        ReopenAddedThumbnails();
    AddRecentTool();
    DisableToolButton32833();
    return 2;
}

void CVLayoutProtocols::MergeScreensOfHP(CVHP* protocol, HPGroups& groups, int screens)
{
    using namespace vlayoutmanagerhp;
    groups.screenLayout = Text(protocol, corbant::kHPScreenLayout);
    int count = screens;
    if (count < 0)
        count = groups.screenLayout.IsEmpty() ? Count(protocol, corbant::kHPScreenCount)
                                              : std::min(groups.screenLayout.GetLength(), kMostOfAnything);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors != nullptr)
        monitors->PlaceMonitorFrames();
    // A screen spans only monitors that exist.
    const int physical = monitors != nullptr ? monitors->GetMonitorCount() : m_manager.GetViewerFrameCount();
    int screen = 0;
    for (int g = 0; g < count && screen < physical; ++g) {
        groups.firstScreens.push_back(screen);
        if (Text(protocol, corbant::kHPScreenVirtualMonitorLayout, screen).Left(8) == L"Worklist")
            groups.worklistScreen = screen;
        const wchar_t character = g < groups.screenLayout.GetLength() ? groups.screenLayout[g] : L'0';
        const int digit = std::min(character >= L'0' && character <= L'9' ? character - L'0' : 0, physical - screen);
        if (digit < 2) {
            ++screen;
            continue;
        }
        if (monitors != nullptr)
            monitors->MergeMonitors(screen, screen + digit - 1);
        screen += digit;
    }
}

void CVLayoutProtocols::PlaceWorklistForHP(const HPGroups& groups)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr) {
        m_manager.Monitors().ArrangeViewerFrames(groups.screenLayout, groups.worklistScreen);
        return;
    }
    const HWND list = monitors->GetWorklistWindow();
    const bool visible = list != nullptr && ::IsWindowVisible(list) != FALSE;
    int listMonitor = -1;
    if (visible) {
        RECT rect{};
        ::GetWindowRect(list, &rect);
        listMonitor = monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
    }
    const int target = groups.worklistScreen;
    if (target >= 0 && (!visible || listMonitor != target))
        monitors->ShowWorklistOnMonitor(target, 5, 0);
    else if (target < 0 && visible)
        monitors->HideWorklist(0);
    m_manager.Monitors().ArrangeViewerFrames(groups.screenLayout, target);
    if (target >= 0 && visible && listMonitor == target && monitors->GetWorklistMonitor() != target)
        monitors->ShowWorklistOnMonitor(target, 5, 0);
}

void CVLayoutProtocols::BuildImageSetsOfHP(CVHP* protocol, const HPGroups& groups, int crosslink)
{
    using namespace vlayoutmanagerhp;
    int count = Count(protocol, corbant::kHPVirtualMonitorCount);
    m_core.m_pParamLayout->SetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
    int link = crosslink;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kCrossLink, 0, &link, nullptr);
    for (size_t g = 0; g < groups.firstScreens.size(); ++g) {
        int append = -1;
        CString name = Text(protocol, corbant::kHPScreenVirtualMonitorLayout, groups.firstScreens[g]);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kISLayoutName, 0, &append, &name);
        int group = static_cast<int>(g);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorCrossLink, 0, &group, &link);
    }
    HPBoxCursor cursor;
    for (int v = 0; v < count; ++v) {
        _IMAGESETINFO record = BuildImageSetOfHP(protocol, v, crosslink, cursor, nullptr);
        int append = -1;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kImageSetInfo, 0, &append, &record);
    }
}

_IMAGESETINFO CVLayoutProtocols::BuildImageSetOfHP(CVHP* protocol, int v, int crosslink, HPBoxCursor& cursor,
                                                   HPPaneSpot* spot)
{
    using namespace vlayoutmanagerhp;
    const CString presetName = Text(protocol, corbant::kHPDisplaySetPresetLayout, cursor.displaySet);
    _IMAGESETINFO record;
    record.Name = presetName;
    record.DedicatedSOLName = Text(protocol, corbant::kHPImageSetDedicatedName, v);
    record.Crosslink = crosslink;
    record.CombineSeries = Number(protocol, corbant::kHPImageSetCombineSeries, v);
    const int displaySets = Count(protocol, corbant::kHPMonitorDisplaySetCount, v);
    const _DSPRESETINFO preset = m_core.m_pParamLayout->GetDSPresetByName(presetName);
    _DSPRESETINFO cells;
    std::vector<RECT> boxes;
    std::vector<CString> boxUnits;
    RECT bounds{0, 0, 0, 0};
    for (int k = 0; k < displaySets && cursor.displaySet < kMostOfAll; ++k, ++cursor.displaySet) {
        const int boxCount = Count(protocol, corbant::kHPDisplaySetImageBoxCount, cursor.displaySet);
        CString lastUnit;
        for (int j = 0; j < boxCount && cursor.box < kMostOfAll; ++j, ++cursor.box) {
            const RECT area = BoxInScreen(protocol, cursor.box);
            CString unit = Text(protocol, corbant::kHPBoxFUName, cursor.box);
            if (unit.IsEmpty())
                unit = L"2D";
            _WINDOWPANE_INFO pane;
            pane.Index = spot != nullptr ? spot->paneID++ : cursor.box;
            pane.ViewerFrmIndex = spot != nullptr ? spot->monitor : Number(protocol, corbant::kHPBoxScreen, cursor.box);
            pane.ImageSetIndex =
                spot != nullptr ? spot->imageSet : Number(protocol, corbant::kHPBoxVirtualMonitor, cursor.box);
            pane.DisplaySetIndex = cursor.displaySet;
            pane.CombinedIndex = j;
            pane.CombinedNum = boxCount;
            double left = area.left / 100.0;
            double right = area.right / 100.0;
            double top = area.top / 100.0;
            double bottom = area.bottom / 100.0;
            if (displaySets == 1 && spot == nullptr) {
                // A lone display set lies on its screen's image-set cells.
                const CString screenLayout =
                    Text(protocol, corbant::kHPScreenVirtualMonitorLayout, pane.ViewerFrmIndex);
                m_core.m_pParamLayout->SnapToISPresetCell(screenLayout, &left, &top);
                m_core.m_pParamLayout->SnapToISPresetCell(screenLayout, &right, &bottom);
            }
            pane.SetRatio(left, right, top, bottom);
            pane.Show = 1;
            pane.FUName = unit;
            pane.FUProperty = Text(protocol, corbant::kHPDisplaySetFUProperty, cursor.box);
            m_core.m_pParamLayout->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
            if (boxes.empty()) {
                bounds = area;
            } else {
                bounds.left = std::min(bounds.left, area.left);
                bounds.top = std::min(bounds.top, area.top);
                bounds.right = std::max(bounds.right, area.right);
                bounds.bottom = std::max(bounds.bottom, area.bottom);
            }
            boxes.push_back(area);
            boxUnits.push_back(unit);
            lastUnit = unit;
        }
        if (k < static_cast<int>(preset.Cells.size())) {
            cells.Cells.push_back(preset.Cells[static_cast<size_t>(k)]);
            cells.CellFUNames.push_back(lastUnit);
        } else if (preset.Name.CompareNoCase(L"1 X 1") == 0) {
            cells.Cells.push_back(RECT{0, 0, 100, 100});
            cells.CellFUNames.push_back(lastUnit);
        }
    }
    if (preset.Name.IsEmpty()) {
        for (size_t b = 0; b < boxes.size(); ++b) {
            cells.Cells.push_back(RelativeCell(boxes[b], bounds));
            cells.CellFUNames.push_back(boxUnits[b]);
        }
    }
    cells.Name = kDisplaySetMarker;
    record.OrginPreset = cells;
    record.Name = kDisplaySetMarker;
    return record;
}

void CVLayoutProtocols::RefreshThumbnailsAfterHP(CVDataStudyInfo* study)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    for (int i = 0; monitors != nullptr && i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        CVViewerFrm* frame = m_manager.FindViewerFrame(i);
        if (monitor == nullptr || monitor->IsEnabled() == 0 || frame == nullptr)
            continue;
        if (CVThumbnailContainer* bar = frame->GetThumbnailContainer()) {
            bar->SetSelectMode(1);
            bar->ClearThumbnails();
            bar->SetSelectMode(0);
        }
        frame->RecalcLayout(0xFFFF, 1, 0);
        if (CVThumbnailContainer* bar = frame->GetThumbnailContainer()) {
            bar->SelectStudyTab(0);
            const int imageMode =
                m_core.m_nImageThumbnail != 0 || (toolbox != nullptr && toolbox->IsTNModeImage(i) != 0);
            bar->UpdateStudyTab(study->GetStudyUID(), imageMode ? 1 : 0);
        }
    }
}

void CVLayoutProtocols::ReopenAddedThumbnails()
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr)
        return;
    const CString key = current->GetStudyUID();
    for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i) {
        CVViewerFrm* frame = m_manager.FindViewerFrame(i);
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar == nullptr || bar->GetCurrentStudyUID().CompareNoCase(key) != 0 ||
            data->GetStudyInfoByKey(key) == nullptr)
            continue;
        bar->OpenThumbnail(key, bar->GetThumbnailMode(), 0, nullptr);
    }
}

namespace vlayoutmanagerhp {

// The study's distinct modalities and body parts over its series (the study's modality when it
// was opened as one), each cut at "\\" into trimmed pieces.
void CollectModalitiesAndBodyParts(const CVDataStudyInfo& study, CStringArray& modalities, CStringArray& bodyParts)
{
    const auto addPieces = [](const CString& text, CStringArray& list) {
        for (int start = 0; start <= text.GetLength();) {
            int cut = text.Find(L'\\', start);
            if (cut < 0)
                cut = text.GetLength();
            CString piece = text.Mid(start, cut - start);
            piece.Trim();
            start = cut + 1;
            bool held = piece.IsEmpty();
            for (INT_PTR i = 0; !held && i < list.GetSize(); ++i)
                held = list.GetAt(i) == piece;
            if (!held)
                list.Add(piece);
        }
    };
    for (int s = 0; s < study.GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = study.GetSeriesInfoByIndex(s)) {
            addPieces(study.Record().GetOpenMode() == 1 ? study.GetModality() : series->GetModality(), modalities);
            addPieces(series->GetBodyPart(), bodyParts);
        }
}

CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

} // namespace vlayoutmanagerhp

// The protocol that fits the study without looking at its related exams: one try per body
// part, the first that fits wins.
int CVLayoutProtocols::FindHangingProtocolForStudy(CVDataStudyInfo* study, int monitorCount, int monitor)
{
    using namespace vlayoutmanagerhp;
    CVHPManager* protocols = Protocols();
    if (study == nullptr || protocols == nullptr)
        return 0;
    CStringArray modalities;
    CStringArray bodyParts;
    CollectModalitiesAndBodyParts(*study, modalities, bodyParts);
    CString modality;
    for (INT_PTR i = 0; i < modalities.GetSize(); ++i)
        modality += modalities.GetAt(i) + L"|";
    modality.MakeUpper();
    const CString description = Upper(study->GetStudyDescription());
    const CString request = Upper(study->Record().GetRequestName());
    const CString aeTitle = Upper(study->Record().GetAETitle());
    // A study without body part is still matched by its modality, description and request.
    if (bodyParts.GetSize() == 0)
        return protocols->FindBestMatchingHP(monitorCount, monitor, modality, aeTitle, CString(), description, request);
    for (INT_PTR i = 0; i < bodyParts.GetSize(); ++i)
        if (protocols->FindBestMatchingHP(monitorCount, monitor, modality, aeTitle, Upper(bodyParts.GetAt(i)),
                                          description, request) != 0)
            return 1;
    return 0;
}

CString CVLayoutProtocols::GetCurrentHPName()
{
    CVHPManager* protocols = vlayoutmanagerhp::Protocols();
    CString name;
    if (protocols != nullptr)
        protocols->GetHP(corbant::kHPScreenLayout, &name, nullptr);
    if (!name.IsEmpty())
        return name;
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager))
        name = monitors->GetMergePattern();
    name.Remove(L'-');
    return name;
}

int CVLayoutProtocols::GetSingleMonitorHPValue()
{
    if (m_core.m_nDisplayMode != 0)
        return 0;
    const int count = m_manager.GetVirtualMonitorCount();
    bool single = count == 1;
    if (count == 2 && m_core.m_pParamLayout != nullptr) {
        for (int m = 0; m < 2 && !single; ++m) {
            CString name;
            m_core.m_pParamLayout->GetParam(CVParamLayout::kISLayoutName, 0, &m, &name);
            single = name.CompareNoCase(L"Worklist") == 0;
        }
    }
    int value = 0;
    int imageSet = 0;
    if (single)
        if (CVHPManager* protocols = vlayoutmanagerhp::Protocols())
            protocols->GetHP(corbant::kHPImageSetCombineSeries, &imageSet, &value);
    return value;
}

int CVLayoutProtocols::IsAnyMonitorStillLoading()
{
    if (m_core.m_nDisplayMode == 1)
        return 0;
    for (const auto& monitor : m_core.m_virtualMonitors)
        if (monitor->IsLoadingFinished() == 0)
            return 1;
    return 0;
}

void CVLayoutProtocols::RecountLoadingMonitors()
{
    if (m_core.m_nDisplayMode == 1)
        return;
    m_core.m_nLoadingCount = 0;
    for (const auto& monitor : m_core.m_virtualMonitors)
        m_core.m_nLoadingCount += monitor->IsLoadingFinished() == 0 ? 1 : 0;
}
