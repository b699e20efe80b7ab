// The default layout of one monitor: its image sets and panes from the rule of the study it
// shows, then its virtual monitors filled by the rule's matching type.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWnd.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vlayoutmanipulatormonitor {

// Text that starts with no number gives 0. For Matching_Type that is a valid value, so such a rule
// fills only the first pane of the monitor.
int LeadingNumber(IXMLDOMNodePtr node, const wchar_t* name)
{
    return static_cast<int>(std::wcstol(GetAttributeText(node, name).GetString(), nullptr, 10));
}

// A combined image set starts at the first image its data unit holds from the unit's first
// image index on.
void PositionCombinedImageSet(CVVirtualMonitor* target)
{
    CVDataUnit* unit = target->GetDataUnit();
    if (unit == nullptr)
        return;
    // Stays 0 when the pane has no "2D" unit; a negative index from the unit is raised to 0 below.
    int first = 0;
    if (CVFunctionUnit* cells = target->FindFUByName(L"2D"))
        cells->GetValue(corbant::kUnitFirstImage, &first, nullptr);
    // Skips places whose instance is null. If no image is left from the start index on, the pane
    // keeps its position.
    for (int j = std::max(first, 0); j < unit->GetNumOfInstance(); ++j)
        if (unit->GetInstanceInfo(static_cast<unsigned int>(j)) != nullptr) {
            target->SetImageDataToFU(j);
            return;
        }
}

// The picked image's place in its series; 0 when it is not there.
int PositionInSeries(CVDataSeriesInfo* series, const CString& sopInstanceUID)
{
    // Null instances are passed over but still count as places, so the result can be used directly
    // as an index into the series.
    for (int i = 0; i < series->GetInstanceCount(); ++i)
        if (CVDataInstanceInfo* each = series->GetInstanceInfo(i);
            each != nullptr && each->GetSOPInstanceUID() == sopInstanceUID)
            return i;
    return 0;
}

// Its place among all images of the study, series by series.
int PositionInStudy(CVDataStudyInfo* study, CVDataSeriesInfo* series, const CString& sopInstanceUID)
{
    // Adds up the images of the series before the picked one. With 10 images in the first series,
    // the image at index 4 of the second gives 14. An image missing from its series gives that
    // series' first place, and a series not in this study gives 0.
    int before = 0;
    for (int s = 0; s < study->GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* each = study->GetSeriesInfoByIndex(s);
        // Compares pointers, so the series must come from this same study object and not be
        // another object with an equal UID.
        if (each == series)
            return before + PositionInSeries(series, sopInstanceUID);
        before += each != nullptr ? each->GetInstanceCount() : 0;
    }
    return 0;
}

} // namespace vlayoutmanipulatormonitor

// Relies on image sets being numbered monitor by monitor with one set per preset cell, as
// BuildSplitImageSets lays them out. If monitors 0 and 1 have presets of 2 and 4 cells, monitor 2
// starts at set 6. firstPane must not be null.
int CVLayoutManipulator::FirstImageSetOfMonitor(CVLayoutManager& layout, int monitor, int* firstPane)
{
    CVParamLayout* param = layout.GetParamLayout();
    int first = 0;
    for (int m = 0; m < monitor; ++m) {
        std::vector<RECT> cells;
        param->GetISPresetRects(param->GetISLayoutName(m), cells);
        first += static_cast<int>(cells.size());
    }
    *firstPane = 0;
    // Panes are counted set by set, because a set may hold more than one. If one of six earlier
    // sets has 3 panes and the others one each, the first pane is 8 while the first set is 6.
    for (int set = 0; set < first; ++set) {
        int panes = 0;
        param->GetParam(CVParamLayout::kPaneCount, 0, &panes, &set);
        *firstPane += panes;
    }
    return first;
}

// Returns 0 without a frame or parameter layout, -1 when no rule is found, and 2 otherwise. It
// only inserts image sets and panes; filling them with a study is the work of FillMonitorByRule.
int CVLayoutManipulator::ApplyLayoutToMonitor(int monitor, int, int)
{
    using namespace vlayoutmanipulatormonitor;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVViewerFrm* frame = layout != nullptr ? layout->FindViewerFrame(monitor) : nullptr;
    if (frame == nullptr || layout->GetParamLayout() == nullptr)
        return 0;
    MonitorRule found;
    if (FindMonitorRule(*layout, monitor, L"ApplyLayoutToMonitor", found) != 2)
        return -1;
    // Done as soon as the rule is known, so the frame takes the modality even if the rule has no
    // entry for this monitor and the layout stays as it is.
    frame->SetModality(found.modality);
    CVParamLayout* param = layout->GetParamLayout();
    const int combine = LeadingNumber(found.rule, L"Combine_series");
    const int unfold = LeadingNumber(found.rule, L"Multiframe_unfold");
    const CString cellLayout = layout->GetDefaultCellLayout(found.modality, 1, 1, 1);
    int paneID = 0;
    int set = FirstImageSetOfMonitor(*layout, monitor, &paneID);
    if (!found.monitorEntry)
        return 2;
    CString name = GetAttributeText(found.monitorEntry, L"Imageset_Layout_Name");
    // A single monitor is laid out for images here, so the study-list name is replaced by a preset
    // of one cell. BuildSplitImageSets instead shows the list on such a monitor.
    if (name.CompareNoCase(L"Worklist") == 0)
        name = L"1 X 1";
    param->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
    std::vector<RECT> cells;
    param->GetISPresetRects(name, cells);
    for (const RECT& cell : cells) {
        // The set goes in at its own index and not at the end, because the sets of later monitors
        // follow it and must stay behind it. The image set record below uses the same index, so
        // set may only advance after both.
        param->SetParam(CVParamLayout::kInsertImageSet, 0, &set, nullptr);
        _WINDOWPANE_INFO pane = CVLayoutProtocols::MakeDefaultCellPane(paneID++, monitor, set, cell, cellLayout);
        param->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
        _IMAGESETINFO record = CVLayoutProtocols::MakeDefaultCellImageSet(combine);
        record.Reserved = unfold;
        param->SetParam(CVParamLayout::kInsertImageSetInfo, 0, &set, &record);
        // There may be no virtual monitor at this index yet; one that is there has its cross link
        // switched off to agree with the monitor's flag below.
        if (CVVirtualMonitor* existing = layout->GetVirtualMonitor(set)) {
            int off = 0;
            existing->SetValue(corbant::kLayoutCrossLink, &off, nullptr);
        }
        int unlinked = 0;
        param->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &unlinked);
        ++set;
    }
    return 2;
}

int CVLayoutManipulator::ApplyDataLayoutToMonitor(int monitor, int, int)
{
    return FillMonitorByRule(monitor, L"ApplyDataLayoutToMonitor", nullptr);
}

// Works like ApplyDataLayoutToMonitor, except that the first pane opens at the picked image. The
// record lives on the stack and is used only while FillMonitorByRule runs, so its pointer must not
// be kept.
int CVLayoutManipulator::ApplyDataLayoutToMonitorByTN(int monitor, CString seriesUID, CString sopInstanceUID)
{
    PickedImage picked;
    picked.seriesUID = seriesUID;
    picked.sopInstanceUID = sopInstanceUID;
    return FillMonitorByRule(monitor, L"ApplyDataLayoutToMonitorByTN", &picked);
}

// Walks the panes of one monitor and gives each its study and series by the rule's matching type.
// With 0 only the first pane is filled, with 1 pane k shows series k of the study, and with 2 the
// later panes show older related exams. Returns -1 without a layout or rule, otherwise 2, even if
// no pane received an image.
int CVLayoutManipulator::FillMonitorByRule(int monitor, const wchar_t* operation, const PickedImage* picked)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->GetParamLayout() == nullptr)
        return -1;
    CString trace;
    trace.Format(L"%s Start\r\n", operation);
    ZeltoTraceEx(trace);
    MonitorRule found;
    if (FindMonitorRule(*layout, monitor, operation, found) != 2)
        return -1;
    const int matching = vlayoutmanipulatormonitor::LeadingNumber(found.sequence, L"Matching_Type");
    CVDataStudyInfo* study = found.study;
    const bool offersChoice = layout->GetParamLayout()->GetISLayoutName(monitor) ==
                              CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    int base = -1;
    // A matching type outside 0 to 2 keeps the loop from starting, so the panes stay untouched.
    for (int p = 0; matching >= 0 && matching <= 2 && p < layout->GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* target = layout->GetVirtualMonitor(p);
        if (target == nullptr || target->GetFirstMonitor() != monitor)
            continue;
        if (base < 0)
            base = p;
        // Counts panes from the first one on this monitor, which requires that they stand together
        // in the list. With panes 3 to 5 on the monitor, base is 3 and k runs from 0 to 2.
        const int k = p - base;
        if (offersChoice) {
            target->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
            target->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
            continue;
        }
        CVDataStudyInfo* chosen = study;
        // Pane 0 keeps the study itself; pane 1 asks for older exam 1, pane 2 for older exam 2. A
        // null answer leads to the no-image branch below.
        if (matching == 2 && k > 0)
            chosen = layout->Protocols().OpenOlderRelatedExam(study, k);
        else if (matching == 0 && k > 0)
            chosen = nullptr;
        CVDataSeriesInfo* series = nullptr;
        // The picked series replaces the rule's choice in the first pane only. The later panes go
        // on by index, so with matching type 1 pane 1 still shows series 1.
        if (chosen != nullptr && k == 0 && picked != nullptr)
            series = chosen->GetSeriesInfo(picked->seriesUID, 0);
        else if (chosen != nullptr)
            series = chosen->GetSeriesInfoByIndex(matching == 1 ? k : 0);
        const CString studyUID = chosen != nullptr ? chosen->GetStudyUID() : CString();
        const CString seriesUID = series != nullptr ? series->GetSeriesUID(0, -1) : CString();
        // Whatever keys are known are still stored, so a pane whose study has no usable series
        // keeps its study UID. Past this test both chosen and series are non-null, which
        // AssignDefaultData relies on.
        if (studyUID.IsEmpty() || seriesUID.IsEmpty()) {
            target->SetImageSetKeys(studyUID, seriesUID, L"", L"");
            target->SetLoadingStatus(CVWnd::kNoImage);
            continue;
        }
        AssignDefaultData(*layout, target, chosen, series, matching, k == 0 ? picked : nullptr);
    }
    trace.Format(L"%s End\r\n", operation);
    ZeltoTraceEx(trace);
    return 2;
}

// Study and series must not be null. Option 0 of the modality's rule decides between one series
// and the whole study in the pane, and a picked image is counted within the series or within the
// study accordingly.
void CVLayoutManipulator::AssignDefaultData(CVLayoutManager& layout, CVVirtualMonitor* target, CVDataStudyInfo* study,
                                            CVDataSeriesInfo* series, int matching, const PickedImage* picked)
{
    using namespace vlayoutmanipulatormonitor;
    layout.Protocols().SetCellOfChoice(target, study, series);
    // A pane filled by matching type 2 may show an older exam, so its options follow all
    // modalities of that exam; otherwise the shown series alone decides.
    const CString modalities = matching == 2 ? CVLayoutStudies::SeriesModalityList(study) : series->GetModality();
    // Multi-frame series fold unless the rule unfolds them.
    const int fold = layout.Protocols().IsOptionSet(modalities, 5) ? 0 : 1;
    // Sets the fold mode on every multi-frame series of the study, not just the one shown, since a
    // combined pane addresses the whole study.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* each = study->GetSeriesInfoByIndex(s); each != nullptr && each->IsMultiFrameSeries() != 0)
            each->SetSeriesFoldMode(fold);
    const CString studyUID = study->GetStudyUID();
    if (!layout.Protocols().IsOptionSet(modalities, 0)) {
        // For a single series the start index is handed over before the data is set; in the
        // combined case below the position follows the data.
        if (picked != nullptr)
            target->SetFirstImageIndex(PositionInSeries(series, picked->sopInstanceUID));
        target->SetDataFromLayoutPS(studyUID, series->GetSeriesUID(0, -1), L"", L"", -1);
        return;
    }
    // The study UID is passed as series UID too, which makes the pane address the whole study.
    target->SetDataFromLayoutPS(studyUID, studyUID, L"", L"", -1);
    // The index has to run over all series here. A place within the series alone would land in the
    // first series of the combined set.
    if (picked != nullptr)
        target->SetImageDataToFU(PositionInStudy(study, series, picked->sopInstanceUID));
    else if (matching != 2)
        PositionCombinedImageSet(target);
}
