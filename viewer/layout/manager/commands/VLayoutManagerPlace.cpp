// A series or an image placed in one virtual monitor (data commands 1003, 1005, 1007, 1008,
// 1021 and 1022): dragged onto it, picked by number, or handed over as an image record.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagerplace {

// Loading status given to a virtual monitor that is emptied because no image was handed over.
constexpr int kLoadingEmpty = 2002;
// Number of the 2D unit's parameter that PrepareCombinedView sets to zero when a reset is asked
// for.
constexpr UINT kCombineReset = 10006;

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// Returns the study key and, where the caller passes a pointer, the second key as the series and
// the fourth as the dimension. The third key is read but not handed on.
CString Keys(CVVirtualMonitor* monitor, CString* series = nullptr, CString* dimension = nullptr)
{
    CString study, second, sequence, fourth;
    monitor->GetImageSetKeys(study, second, sequence, fourth);
    if (series != nullptr)
        *series = second;
    if (dimension != nullptr)
        *dimension = fourth;
    return study;
}

// The series an image is shown with: its virtual series, else the series it belongs to.
CVDataSeriesInfo* SeriesOfImage(CVDataInstanceInfo* image)
{
    CVDataSeriesInfo* series = image->GetVirtualSeriesInfo();
    return series != nullptr ? series : image->GetParentSeries();
}

// The image's place in its series: by record, or by SOP instance UID; 0 when not found.
int PositionInSeries(CVDataSeriesInfo* series, CVDataInstanceInfo* image, bool byUID)
{
    // A null series skips the loop and also gives 0, so callers cannot tell a missing image from
    // the first one. Comparing by UID finds the image even when the series holds a different
    // record object for it.
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* each = series->GetInstanceInfo(i);
        if (each == image || (byUID && each != nullptr && each->GetSOPInstanceUID() == image->GetSOPInstanceUID()))
            return i;
    }
    return 0;
}

} // namespace vlayoutmanagerplace

// Prepares the 2D unit for data about to be placed, and does nothing when that unit is absent or
// hidden. Kept data together with a known study selects the combined view with the cell's span;
// otherwise the protocols set the cell for the study and series.
void CVLayoutCommands::PrepareCombinedView(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series,
                                          bool resetCombine)
{
    CVFunctionUnit* unit = monitor->FindFUByName(L"2D");
    if (unit == nullptr || unit->IsShowFU() == 0)
        return;
    // The parameter is looked up only when a reset is wanted, so a null pointer here covers both
    // no reset and no parameter.
    if (IVParameter* parameter = resetCombine ? unit->GetParameter(0) : nullptr) {
        int zero = 0;
        parameter->SetParam(CVParamIDGen::GenID(CString(), 0, vlayoutmanagerplace::kCombineReset, -1), &zero, nullptr);
    }
    if (study != nullptr && monitor->IsDataKept() != 0)
        monitor->SetCombinedData(L"2D", L"COMBINE", 1, m_manager.Protocols().CellSpan(monitor));
    else
        m_manager.Protocols().SetCellOfChoice(monitor, study, series);
}

// Makes the virtual monitor active after placing. If it is active already, the command for changed
// data is sent instead, so that the new contents are still announced.
void CVLayoutCommands::ActivatePlaced(int index)
{
    if (index == m_manager.GetActiveIndex())
        DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    else
        DoCommand(corbant::kLayoutActivateVirtualMonitor, &index, nullptr, nullptr);
}

// Expects the study UID and the series UID as CString pointers and the virtual monitor index as an
// int pointer; a null among them ends the call.
void CVLayoutCommands::DataDragSeriesToMonitor(void* p1, void* p2, void* p3)
{
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr)
        return;
    const int index = *static_cast<int*>(p3);
    CVVirtualMonitor* target = m_manager.GetVirtualMonitor(index);
    // The target has to start on a monitor that has a viewer frame.
    if (target == nullptr || target->GetFirstMonitor() < 0 || target->GetFirstMonitor() >= m_manager.GetViewerFrameCount())
        return;
    const CString studyUID = *static_cast<CString*>(p1);
    const CString seriesUID = *static_cast<CString*>(p2);
    CString series, dimension;
    vlayoutmanagerplace::Keys(target, &series, &dimension);
    // This check comes before the early return, so it also runs when the dropped series is the one
    // already shown.
    target->CheckKeptKey(seriesUID);
    // The same series is placed again if the monitor shows it with a dimension key, because its
    // present contents are then not the plain series.
    if (seriesUID == series && dimension.IsEmpty())
        return;
    PlaceSeries(target, studyUID, seriesUID, false);
    ActivatePlaced(index);
}

// Shows a series by its index in the study. The method does not activate the target itself, unlike
// the drag commands, which end in ActivatePlaced.
void CVLayoutCommands::DataShowNthSeries(void* p1, void* p2)
{
    using namespace vlayoutmanagerplace;
    if (p1 == nullptr || p2 == nullptr)
        return;
    CVVirtualMonitor* target = m_manager.GetVirtualMonitor(*static_cast<int*>(p1));
    CVViewerFrm* frame = target != nullptr ? m_manager.GetViewerFrame(target->GetFirstMonitor()) : nullptr;
    if (frame == nullptr)
        return;
    const int number = *static_cast<int*>(p2);
    CVThumbnailContainer* bar = frame->GetThumbnailContainer();
    // In thumbnail mode 1 the number is an entry of the thumbnail bar. The bar opens it, and the
    // series lookup below is skipped.
    if (bar != nullptr && bar->GetThumbnailMode() == 1) {
        bar->OpenThumbnailInstance(number);
        return;
    }
    CVDataManager* data = Data();
    // A monitor that shows nothing has no study key, so the number is then looked up in the
    // current study.
    CString studyUID = Keys(target);
    if (studyUID.IsEmpty() && data != nullptr)
        studyUID = data->GetCurrentStudyUID();
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByUID(studyUID) : nullptr;
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfoByIndex(number) : nullptr;
    if (series == nullptr)
        return;
    target->SetCurrentTool(0, 1, 0);
    // The cell is set for the new series before the data is assigned to the monitor.
    m_manager.Protocols().SetCellOfChoice(target, study, series);
    target->SetDataBySequence(studyUID, series->GetSeriesUID(0, -1), CString(), 0);
}

// Finds the virtual monitor for an image and writes its index. A drag names the virtual monitor
// directly in p2; the other commands name a monitor in p3, which may hold several virtual
// monitors.
CVVirtualMonitor* CVLayoutCommands::ImageTarget(UINT command, void* p2, void* p3, int& index) const
{
    if (command == corbant::kDataDragImageToMonitor) {
        index = p2 != nullptr ? *static_cast<int*>(p2) : -1;
        return m_manager.GetVirtualMonitor(index);
    }
    const int active = m_manager.GetActiveIndex();
    if (p3 == nullptr || active < 0 || active >= m_manager.GetVirtualMonitorCount())
        return nullptr;
    const int monitor = *static_cast<int*>(p3);
    // The active virtual monitor has priority if it starts on the wanted monitor. Otherwise the
    // first one found there is taken: if virtual monitors 2 and 3 start on monitor 1 and 3 is
    // active, the result is 3, and with 0 active it is 2.
    if (m_manager.GetVirtualMonitor(active)->GetFirstMonitor() == monitor) {
        index = active;
        return m_manager.GetVirtualMonitor(active);
    }
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p)
        if (m_manager.GetVirtualMonitor(p)->GetFirstMonitor() == monitor) {
            index = p;
            return m_manager.GetVirtualMonitor(p);
        }
    return nullptr;
}

// Places an image with its series, or just moves to it when the series is already shown. Each
// lookup passes a null on to the next, so the single test of the series covers a missing image,
// target or series.
void CVLayoutCommands::DataPlaceImage(UINT command, void* p1, void* p2, void* p3)
{
    using namespace vlayoutmanagerplace;
    auto* image = static_cast<CVDataInstanceInfo*>(p1);
    int index = -1;
    CVVirtualMonitor* target = image != nullptr ? ImageTarget(command, p2, p3, index) : nullptr;
    CVDataSeriesInfo* series = target != nullptr ? SeriesOfImage(image) : nullptr;
    if (series == nullptr)
        return;
    // A drop differs from the other commands in three ways: it resets the combine parameter, it
    // resets the target's thumbnail at the end, and it does not activate the target.
    const bool drop = command == corbant::kDataDropImage;
    const CString studyUID = series->GetStudyUID();
    const CString seriesUID = series->GetSeriesUID(0, -1);
    CString shown;
    Keys(target, &shown);
    // The series is on display already, so nothing is loaded again. If the shown data does not
    // hold the image, the monitor stays as it is and is not activated either.
    if (seriesUID == shown) {
        if (!MoveToImage(target, image))
            return;
        if (!drop)
            ActivatePlaced(index);
        return;
    }
    const int position = PositionInSeries(series, image, false);
    target->SetCurrentTool(0, 1, 0);
    CVDataManager* data = Data();
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByUID(studyUID) : nullptr;
    // Runs before the data is set, since the 2D unit must be prepared for the view that the new
    // data will use.
    PrepareCombinedView(target, study, study != nullptr ? study->GetSeriesInfo(seriesUID, 0) : nullptr, drop);
    // Starts at 0, which counts as cross link off should the parameter leave the variable
    // untouched.
    int crossLink = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crossLink, nullptr);
    // Kept data is combined with the image only while cross link is off. The study UID stands in
    // for the series key there, because the view is not limited to one series.
    if (target->IsDataKept() != 0 && crossLink == 0) {
        target->SetCurrentTool(0, 1, 0);
        target->SetDataWithLayoutPSInCombine(studyUID, studyUID, image);
    } else {
        // The starting image is set before the series is handed over, so that the series opens at
        // the chosen image and not at its beginning.
        target->SetFirstImageIndex(position);
        target->SetCurrentTool(0, 1, 0);
        target->SetDataWithLayoutPS(studyUID, seriesUID, CString(), CString(), 0, 0);
    }
    if (drop)
        m_manager.ResetThumbnail(target);
    else
        ActivatePlaced(index);
}

// The frame of the shown data that holds the image becomes current; false when none does.
bool CVLayoutCommands::MoveToImage(CVVirtualMonitor* target, CVDataInstanceInfo* image)
{
    CVDataUnit* unit = target->GetDataUnit();
    if (unit == nullptr || unit->GetBaseStudy() == nullptr)
        return false;
    // Images are compared as records, not by UID, so a second record of the same image does not
    // count as found.
    for (int j = 0; j < unit->GetNumOfInstance(); ++j)
        if (unit->GetInstanceInfo(static_cast<unsigned int>(j)) == image) {
            target->SetImageDataToFU(j);
            return true;
        }
    return false;
}

// Takes the virtual monitor index in p1, the image in p2 and a combine flag in p3. With no image
// or no flag the monitor is emptied, which still counts as handling it, so the closing steps below
// run as well.
void CVLayoutCommands::DataShowImageRecord(UINT command, void* p1, void* p2, void* p3)
{
    using namespace vlayoutmanagerplace;
    const int index = p1 != nullptr ? *static_cast<int*>(p1) : -1;
    CVVirtualMonitor* target = m_manager.GetVirtualMonitor(index);
    if (target == nullptr)
        return;
    const bool fromImage = command == corbant::kDataShowSeriesFromImage;
    auto* image = static_cast<CVDataInstanceInfo*>(p2);
    if (image == nullptr || p3 == nullptr) {
        target->SetCurrentTool(0, 1, 0);
        target->SetLoadingStatus(kLoadingEmpty);
        target->SetImageSetKeys(L"", L"", L"", L"");
    } else if (CVDataSeriesInfo* series = image->GetParentSeries()) {
        const CString studyUID = series->GetStudyUID();
        const CString seriesUID = series->GetSeriesUID(0, -1);
        target->CheckKeptKey(seriesUID);
        // A nonzero flag asks for the combined view. Zero shows the parent series alone, starting
        // at the image if the command is the one that shows a series from an image.
        if (*static_cast<int*>(p3) != 0) {
            target->SetCurrentTool(0, 1, 0);
            target->SetDataWithLayoutPSInCombine(studyUID, studyUID, image);
        } else {
            if (fromImage)
                target->SetFirstImageIndex(PositionInSeries(series, image, true));
            target->SetCurrentTool(0, 1, 0);
            target->SetDataBySequence(studyUID, seriesUID, CString(), 0);
        }
    } else {
        // An image without a parent series ends the call here, and the closing steps are left out
        // even for the last virtual monitor.
        return;
    }
    // The closing work is tied to the last index: with four virtual monitors, the call for index 3
    // triggers it. A caller that fills them in ascending order therefore gets it once, at the end.
    if (index == m_manager.GetVirtualMonitorCount() - 1)
        AfterLastVirtualMonitor();
    if (fromImage)
        NotifyShownExamButtons();
}

void CVLayoutCommands::AfterLastVirtualMonitor()
{
    DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
    // The index has to be read before the parameter is overwritten with -1. Clearing the parameter
    // first lets the command below activate the same virtual monitor afresh.
    int remembered = m_manager.GetActiveIndex();
    int none = -1;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
    DoCommand(corbant::kLayoutActivateVirtualMonitor, &remembered, nullptr, nullptr);
    // While a pane is still busy the toolbars are left as they are.
    if (!AllPanesIdle())
        return;
    for (const auto& each : m_core.m_virtualMonitors)
        each->EnableToolbars(1);
}

// Sends the pair of notifications 103 and 173 in the order ApplyMammoLayoutPreset uses, but with
// nothing in between. Without a toolbox or its container data nothing is sent.
void CVLayoutCommands::NotifyShownExamButtons()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (toolbox == nullptr || toolbox->GetTBContainerData() == nullptr)
        return;
    if (CVSubject* subject = toolbox->GetChangeSubject()) {
        subject->Notify(103);
        subject->Notify(173);
    }
}
