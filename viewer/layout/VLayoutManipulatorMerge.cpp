// Merged monitors split back into one frame each under the default rule, and one study laid onto
// a single monitor by the rule's multi-patient layout.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"

#include <cwctype>
#include <cwchar>
#include <vector>

namespace vlayoutmanipulatormerge {

// Set on a pane of the multi-patient monitor that has no series left to show.
constexpr int kLoadingEmpty = 2002;
// Set on the panes instead of image data when the rule's preset name is the layout choice text.
constexpr int kLoadingChoice = 2012;

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Tells a monitor count from a named key. An empty text, a sign or a blank gives false, so "2"
// passes while "-1" and "multi_patient" do not.
bool IsDecimal(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::iswdigit(text[i]) == 0)
            return false;
    return true;
}

// wcstol stops at the first character that is not part of a number, so "2 rows" gives 2 and text
// that starts with no number gives 0.
int LeadingNumber(IXMLDOMNodePtr node, const wchar_t* name)
{
    return static_cast<int>(std::wcstol(GetAttributeText(node, name).GetString(), nullptr, 10));
}

} // namespace vlayoutmanipulatormerge

// The modalities come as a list split by '|', and the first entry with a rule of its own decides.
// When none has one, the rule named by Default_layout is used. An empty result means that there is
// no layout manager, rule, sequence or first monitor, or that the attribute itself is empty.
CString CVLayoutManipulator::GetMonitorRuleAttribute(CString modalities, CString countKey, CString attribute)
{
    using namespace vlayoutmanipulatormerge;
    CVLayoutManager* layout = Layout();
    IXMLDOMNodePtr root = layout != nullptr ? layout->GetDefaultLayoutNode() : IXMLDOMNodePtr();
    if (!root)
        return CString();
    const CString fallback = GetAttributeText(root, L"Default_layout");
    IXMLDOMNodePtr rule;
    int start = 0;
    // For "CT|MR" the first turn cuts out "CT" and moves start to 3, the second takes "MR" up to
    // the end and moves start to 6, past the length of 5, which ends the loop. An empty list makes
    // one turn with an empty entry and falls through to the default rule.
    while (!rule && start <= modalities.GetLength()) {
        int end = modalities.Find(L'|', start);
        if (end < 0)
            end = modalities.GetLength();
        CString entry = modalities.Mid(start, end - start);
        entry.Trim();
        entry.MakeUpper();
        // The default modality is passed over here so that a later entry with a special rule can
        // still win. With CT as default, "CT|MR" takes the MR rule if there is one.
        if (!entry.IsEmpty() && entry != fallback)
            rule = CVLayoutProtocols::FindRuleByName(root, entry);
        start = end + 1;
    }
    if (!rule)
        rule = CVLayoutProtocols::FindRuleByName(root, fallback);
    if (!rule)
        return CString();
    const CString frames = Number(layout->GetViewerFrameCount());
    // A numeric key is replaced by the number of viewer frames, whatever number the caller gave. A
    // named key such as "multi_patient" is looked up as it stands.
    IXMLDOMNodePtr sequence = CVLayoutProtocols::FindMonitorSequence(rule, IsDecimal(countKey) ? frames : countKey);
    // A rule without a sequence for the named key still answers through its sequence for the
    // present frame count.
    if (!sequence)
        sequence = CVLayoutProtocols::FindMonitorSequence(rule, frames);
    // Only the monitor entry with index 0 is read, even where the sequence describes several.
    IXMLDOMNodePtr first = sequence ? SelectSingleNode(sequence, L"./Monitor[@Index='0']") : IXMLDOMNodePtr();
    return first ? GetAttributeText(first, attribute) : CString();
}

// The rule and its monitor sequence are looked up before anything is changed, so an early return
// leaves the present layout whole. After that the order is fixed: the old image sets go, the new
// ones are built, the frames are arranged around the study list, and the virtual monitors are
// synchronised before the frames are laid out again.
void CVLayoutManipulator::SplitMergedMonitor()
{
    using namespace vlayoutmanipulatormerge;
    ZeltoTraceEx(L"SplitMergedMonitor S in CVLayoutManipulator\n");
    CVLayoutManager* layout = Layout();
    IXMonitorManager* monitors = Monitors();
    // The parameter layout is tested here for the whole method. Without it root stays null, no
    // sequence is found and the method returns before param is used.
    IXMLDOMNodePtr root =
        layout != nullptr && layout->GetParamLayout() != nullptr ? layout->GetDefaultLayoutNode() : IXMLDOMNodePtr();
    const CString modality = root ? GetAttributeText(root, L"Default_layout") : CString();
    IXMLDOMNodePtr rule = root ? CVLayoutProtocols::FindRuleByName(root, modality) : IXMLDOMNodePtr();
    // Counts the physical monitors, not the viewer frames, because a merged frame can span several
    // of them.
    const int physical = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    IXMLDOMNodePtr sequence = rule ? CVLayoutProtocols::FindMonitorSequence(rule, Number(physical)) : IXMLDOMNodePtr();
    // Without a rule for the monitors the split would leave every screen empty.
    if (!sequence) {
        ZeltoTraceEx(L"SplitMergedMonitor: no monitor sequence for the monitors, the screens stay as they are\n");
        ZeltoTraceEx(L"SplitMergedMonitor E in CVLayoutManipulator\n");
        return;
    }
    layout->Core().m_nHoverIndex = -1;
    if (monitors != nullptr)
        monitors->PlaceMonitorFrames();
    CVParamLayout* param = layout->GetParamLayout();
    const int active = layout->GetActiveIndex();
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        layout->GetVirtualMonitor(i)->SetCurrentTool(0, 1, i == active ? 1 : 0);
    // BuildSplitImageSets numbers panes and image sets from 0 and appends them, so the old sets
    // have to be gone first or the numbers would no longer match.
    param->ResetImageSets();
    const int worklist = BuildSplitImageSets(*layout, rule, sequence, modality);
    // Needs the study-list monitor that BuildSplitImageSets returns, so it can't run before the
    // build.
    layout->Monitors().ArrangeViewerFrames(CString(), worklist);
    // The build has already shown the study list if an entry asked for it; it is hidden only when
    // none did.
    if (worklist < 0 && monitors != nullptr)
        monitors->HideWorklist(0);
    layout->Protocols().SyncVirtualMonitors();
    for (int i = 0; i < layout->GetViewerFrameCount(); ++i)
        if (CVViewerFrm* frame = layout->GetViewerFrame(i))
            frame->RecalcLayout(CVViewerFrm::kFullRepaint, 0, 1);
    ZeltoTraceEx(L"SplitMergedMonitor E in CVLayoutManipulator\n");
}

// One image set per cell of each monitor's preset; the study-list monitor, -1 when none is.
int CVLayoutManipulator::BuildSplitImageSets(CVLayoutManager& layout, IXMLDOMNodePtr rule, IXMLDOMNodePtr sequence,
                                             const CString& modality)
{
    using namespace vlayoutmanipulatormerge;
    CVParamLayout* param = layout.GetParamLayout();
    // Both options belong to the rule, not to a monitor, so they are read once and go into every
    // image set record below.
    const int combine = LeadingNumber(rule, L"Combine_series");
    const int unfold = LeadingNumber(rule, L"Multiframe_unfold");
    const CString cellLayout = layout.GetDefaultCellLayout(modality, 1, 1, 1);
    // Selects the element children in document order. The position in this list serves as the
    // monitor index; the Index attribute is not read here.
    IXMLDOMNodeListPtr children = SelectNodes(sequence, L"*");
    int worklist = -1;
    int paneID = 0;
    int set = 0;
    for (long k = 0; children && k < children->Getlength(); ++k) {
        int monitor = static_cast<int>(k);
        CString name = GetAttributeText(children->Getitem(k), L"Imageset_Layout_Name");
        // The comparison ignores case. The study-list monitor still runs through the steps below,
        // so its preset gets whatever cells GetISPresetRects gives for that name. If several
        // entries carry the name, the last one is returned.
        if (name.CompareNoCase(L"Worklist") == 0) {
            worklist = monitor;
            if (IXMonitorManager* monitors = Monitors())
                monitors->ShowWorklistOnMonitor(monitor, 5, 0);
        }
        param->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
        int unlinked = 0;
        param->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &unlinked);
        std::vector<RECT> cells;
        // A preset that yields no rectangles adds no pane and no image set for this monitor, and
        // the next monitor continues with the same numbers.
        param->GetISPresetRects(name, cells);
        for (const RECT& cell : cells) {
            // Each cell adds one virtual monitor, one pane and one image set record, in step. The
            // numbers run on across monitors: presets of 2 and 4 cells give sets 0 and 1 on the
            // first monitor and 2 to 5 on the second. Leaving out one of the three would shift all
            // later cells against each other.
            param->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
            _WINDOWPANE_INFO pane = CVLayoutProtocols::MakeDefaultCellPane(paneID++, monitor, set, cell, cellLayout);
            param->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
            _IMAGESETINFO record = CVLayoutProtocols::MakeDefaultCellImageSet(combine);
            record.Reserved = unfold;
            // Unlike ApplyLayoutToMonitor, which passes the set's index, the record is added with
            // -1 because the sets are built in order from an empty list.
            int append = -1;
            param->SetParam(CVParamLayout::kImageSetInfo, 0, &append, &record);
            ++set;
        }
    }
    return worklist;
}

// Returns the window index of the last pane that got data or the layout choice, 0 when no pane
// did, and -1 without a layout manager, a study or a preset name in the rule. A negative monitor
// lets ChooseMultiPatientMonitor pick one.
int CVLayoutManipulator::ShowStudyOnMultiPatientMonitor(CVDataStudyInfo* study, int, int monitor)
{
    using namespace vlayoutmanipulatormerge;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || study == nullptr)
        return -1;
    const CString modalities = CVLayoutStudies::SeriesModalityList(study);
    const bool combine = layout->Protocols().IsOptionSet(modalities, 0);
    const CString studyUID = study->GetStudyUID();
    CString name = GetMonitorRuleAttribute(modalities, L"multi_patient", L"Imageset_Layout_Name");
    // Leaves before the preset is applied, so a rule without a multi-patient layout changes
    // nothing on screen.
    if (name.IsEmpty())
        return -1;
    if (monitor < 0)
        monitor = ChooseMultiPatientMonitor(*layout);
    // Comes before the walk over the virtual monitors, which must see the panes of the new preset
    // and not those of the old one.
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPresetOnly, &monitor, &name, nullptr);
    const bool offersChoice = name == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    CVDataSeriesInfo* firstSeries = study->GetSeriesInfoByIndex(0);
    CVVirtualMonitor* firstTarget = nullptr;
    int last = 0;
    int s = 0;
    for (int p = 0; p < layout->GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* target = layout->GetVirtualMonitor(p);
        // Virtual monitors of all monitors share one list, so those that start on another monitor
        // are skipped and keep their data.
        if (target->GetFirstMonitor() != monitor)
            continue;
        if (firstTarget == nullptr)
            firstTarget = target;
        // The pane only learns the study here. No series is assigned, since the layout is still to
        // be chosen.
        if (offersChoice) {
            target->SetImageSetKeys(studyUID, L"", L"", L"");
            target->SetLoadingStatus(kLoadingChoice);
            last = target->GetMonitorWnd();
            continue;
        }
        layout->Protocols().SetCellOfChoice(target, study, firstSeries);
        target->SetCurrentTool(0, 1, 0);
        // The series index advances once per pane of this monitor. A study of two series in a 2 by
        // 2 preset fills the first two panes, and the other two get a null series and are marked
        // empty.
        CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s++);
        if (series == nullptr) {
            target->SetImageSetKeys(studyUID, L"", L"", L"");
            target->SetLoadingStatus(kLoadingEmpty);
            continue;
        }
        // With combined series the study UID stands in for the series UID as well, so the pane
        // addresses the whole study. The first image of this pane's series goes along, or null
        // when the series has no images.
        if (combine)
            target->SetDataWithCellLayout(studyUID, studyUID, L"",
                                          series->GetInstanceCount() > 0 ? series->GetInstanceInfo(0) : nullptr);
        else
            target->SetDataWithCellLayout(studyUID, series->GetSeriesUID(0, -1), L"", nullptr);
        last = target->GetMonitorWnd();
    }
    if (firstTarget != nullptr)
        layout->ResetThumbnail(firstTarget);
    return last;
}

// Takes the first monitor with a pane whose loading is not finished, then the monitor of the
// active pane, and only when there is neither one next to the study list.
int CVLayoutManipulator::ChooseMultiPatientMonitor(CVLayoutManager& layout)
{
    for (int p = 0; p < layout.GetVirtualMonitorCount(); ++p)
        if (CVVirtualMonitor* each = layout.GetVirtualMonitor(p); each->IsLoadingFinished() == 0)
            return each->GetFirstMonitor();
    if (CVVirtualMonitor* active = layout.GetVirtualMonitor(layout.GetActiveIndex()))
        return active->GetFirstMonitor();
    IXMonitorManager* monitors = vlayoutmanipulatormerge::Monitors();
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    // Without a visible study list there is nothing to place the study beside, so the first
    // monitor is used.
    if (list == nullptr || ::IsWindowVisible(list) == FALSE)
        return 0;
    RECT area{0, 0, 0, 0};
    ::GetWindowRect(list, &area);
    // The window's centre decides which frame the study list lies on, so a window that overlaps
    // two frames still counts for one.
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    const int inUse = layout.GetMonitorsInUse();
    for (int m = 0; m < inUse; ++m) {
        CVViewerFrm* frame = layout.FindViewerFrame(m);
        RECT frameArea{0, 0, 0, 0};
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
            ::GetWindowRect(frame->GetSafeHwnd(), &frameArea);
            // The monitor before the list is taken: with the list on frame 2 the study goes to 1.
            // On frame 0 there is none before it, so 0 is returned.
            if (::PtInRect(&frameArea, centre) != FALSE)
                return m > 0 ? m - 1 : 0;
        }
    }
    // The list lies on none of the frames, so the last monitor in use is taken, or 0 when none is.
    return inUse > 0 ? inUse - 1 : 0;
}
