// The thumbnail bars of the viewer frames: rebuilt for the study a virtual monitor shows, and
// told which series the virtual monitors show and on which monitor.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/host/XmlHelpers.h"
#include "base/StringList.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <vector>

namespace vlayoutmanagerthumbnails {

// Joins two cases for the callers, no frame and a frame without a bar, so that a single null test
// covers both.
CVThumbnailContainer* BarOf(CVViewerFrm* frame)
{
    return frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
}

} // namespace vlayoutmanagerthumbnails

// Brings the bar of the monitor's frame in line with the study the monitor shows: opened when a
// record is found, cleared when there is none, and kept when an empty pane shares the frame with
// one that shows the bar's study.
void CVLayoutStudies::ResetThumbnail(CVVirtualMonitor* monitor)
{
    if (monitor == nullptr)
        return;
    ZeltoTraceEx(L"Start ResetThumbnail\n");
    CString study, series, first, second;
    monitor->GetImageSetKeys(study, series, first, second);
    CVThumbnailContainer* bar = vlayoutmanagerthumbnails::BarOf(m_manager.FindViewerFrame(monitor->GetFirstMonitor()));
    // An empty pane names no study: while another pane of its monitor shows the bar's study, the
    // bar keeps its thumbnails, so that one of them can be clicked or dropped into the pane. A
    // pane whose study was closed still empties it.
    if (bar != nullptr && !(study.IsEmpty() && ShowsStudyOfBar(monitor->GetFirstMonitor(), bar))) {
        auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
        CVDataStudyInfo* record = data != nullptr ? data->GetStudyInfoByKey(study) : nullptr;
        // A study without a record of its own may still be a related exam of the current study.
        // The exams are compared without regard to case, and the loop ends at the first match
        // because record is then set.
        if (record == nullptr && data != nullptr)
            if (CVDataStudyInfo* current = data->GetCurrentStudy())
                for (int i = 0; record == nullptr && i < current->GetRelatedExamCount(); ++i)
                    if (CVDataStudyInfo* exam = current->GetRelatedExam(i);
                        exam != nullptr && exam->GetStudyUID().CompareNoCase(study) == 0)
                        record = exam;
        // Neither search found the study, so the bar is emptied rather than left with the
        // thumbnails of an earlier one.
        if (record == nullptr) {
            ZeltoTraceEx(L"DeleteData in ResetThumbnail\n");
            bar->ClearThumbnails();
            return;
        }
        ZeltoTraceEx(L"OpenStudy in ResetThumbnail\n");
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        // Keep this before the next line: it is handed the toolbox that is then asked for the
        // thumbnail mode. Its result is not used.
        m_manager.Protocols().GetTNModeFromDefaultLayout(record, toolbox);
        // 1 stands for a bar of images and 0 for a bar of series, the value MarkEntry tests for;
        // without a toolbox it is series.
        const int imageMode = toolbox != nullptr && toolbox->IsTNModeImage(monitor->GetFirstMonitor()) != 0 ? 1 : 0;
        // A monitor without a layout entry opens nothing, and the bar stays as it was.
        if (monitor->Core().HasLayoutEntry() != 0)
            bar->OpenThumbnail(record->GetStudyUID(), imageMode, monitor->IsDataKept(), monitor->GetKeptKeys());
    }
    ZeltoTraceEx(L"End ResetThumbnail\n");
}

// Whether a virtual monitor on that frame shows the study the bar holds; ResetThumbnail asks this
// for a pane without a study.
bool CVLayoutStudies::ShowsStudyOfBar(int monitor, CVThumbnailContainer* bar) const
{
    const CString shown = bar->GetCurrentStudyUID();
    // A bar without a study ends the loop before the first step, so two empty names never count as
    // a match.
    for (int i = 0; !shown.IsEmpty() && i < m_manager.GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* each = m_manager.GetVirtualMonitor(i);
        CString study, series, first, second;
        // The keys are filled only for virtual monitors on the asked frame; for others the study
        // stays empty and the comparison below fails.
        if (each != nullptr && each->GetFirstMonitor() == monitor)
            each->GetImageSetKeys(study, series, first, second);
        if (!study.IsEmpty() && study.CompareNoCase(shown) == 0)
            return true;
    }
    return false;
}

// Sends the marks of one virtual monitor to one bar. A monitor in dimension mode sends its
// dimension, one that keeps several series sends each of them, and the rest send their series and,
// with a shown Mammo unit, its views too.
void CVLayoutStudies::MarkEntry(CVVirtualMonitor* monitor, CVThumbnailContainer* bar, int& firstFlag, int here)
{
    CString study, series, first, second;
    monitor->GetImageSetKeys(study, series, first, second);
    CVDataUnit* unit = monitor->GetDataUnit();
    // Such a monitor is marked by its dimension alone; without a data unit there is no current
    // dimension, and nothing is sent.
    if (monitor->IsDimensionMode() != 0) {
        if (unit != nullptr)
            bar->UpdateDimensionThumbnail(study, second, unit->GetCurDimensionIndex(), firstFlag, here);
        return;
    }
    int firstImage = 0;
    int secondImage = 0;
    monitor->GetFirstImageIndex(firstImage, secondImage);
    // The bar's mode decides the call: a bar of series needs only the series key, a bar of images
    // also the two image indexes.
    const bool seriesMode = bar->GetThumbnailMode() == 0;
    auto send = [&](const CString& key, int mark) {
        if (seriesMode)
            bar->UpdateSeriesThumbnailAndRedraw(study, key, mark, here);
        else
            bar->UpdateSeriesThumbnail(study, key, mark, here, firstImage, secondImage);
    };
    CStringList* kept = monitor->GetKeptKeys();
    // A list with a single key is no group; that monitor goes on below with its own series key.
    if (kept != nullptr && kept->GetCount() > 1) {
        int index = 0;
        for (POSITION position = kept->GetHeadPosition(); position != nullptr; ++index) {
            const CString key = kept->GetNext(position);
            // The index also counts empty keys, and only position 0 can carry the first mark: of
            // the keys A, B and C just A gets 1, and only while firstFlag is set.
            if (!key.IsEmpty())
                send(key, firstFlag != 0 && index == 0 ? 1 : 0);
        }
        return;
    }
    send(series, firstFlag);
    CVFunctionUnit* mammo = monitor->FindFUByName(L"Mammo");
    // The views are sent in addition to the series above, and only while the Mammo unit is shown
    // and there is a data unit to name them.
    if (mammo == nullptr || mammo->IsShowFU() == 0 || unit == nullptr)
        return;
    for (int j = 0; j < unit->GetSizeMammoSeriesUIDArray(); ++j) {
        const CString uid = unit->GetMammoSeriesUID(j);
        if (uid.IsEmpty())
            continue;
        // Only the view at position 0 can carry the first mark; from the next one on it is off.
        if (j > 0)
            firstFlag = 0;
        const unsigned int view = unit->GetMammoMGType(j);
        if (seriesMode)
            bar->UpdateMammoSeriesThumbnail(study, uid, firstFlag, here, view);
        else
            bar->UpdateMammoInstanceThumbnail(study, uid, firstFlag, here, firstImage, secondImage, view);
    }
}

// Every bar is told the marks of every pane entry; "here" compares the entry's monitor with
// the bar's own monitor index.
void CVLayoutStudies::RefreshThumbnailMarks(const std::vector<int>* onlyMonitors)
{
    // 1 for the first pane entry of the first monitor that has one, and 0 from the second entry
    // on.
    int firstFlag = 1;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        for (int entry = 0; entry < monitor->GetInfo().GetCount(); ++entry) {
            const int paneMonitor = monitor->GetInfo().GetPaneID(entry);
            for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i) {
                // A null list means all bars, an empty one no bar at all; with 0 and 2 in it, the
                // bar of frame 1 is left out.
                if (onlyMonitors != nullptr &&
                    std::find(onlyMonitors->begin(), onlyMonitors->end(), i) == onlyMonitors->end())
                    continue;
                if (CVThumbnailContainer* bar = vlayoutmanagerthumbnails::BarOf(m_manager.GetViewerFrame(i)))
                    MarkEntry(monitor.get(), bar, firstFlag, paneMonitor == i ? 1 : 0);
            }
            firstFlag = 0;
        }
    }
}

// Rebuilds the bars of the frames other than the active monitor's, then sends marks to those bars
// that had no study before.
void CVLayoutStudies::ResetOtherThumbnails()
{
    ZeltoTraceEx(L"CVLayoutManager::ResetOtherThumbnails S\n");
    const int active = m_manager.GetActiveIndex();
    const CVVirtualMonitor* activeMonitor = m_manager.GetVirtualMonitor(active);
    const int activeFrame = activeMonitor != nullptr ? activeMonitor->GetFirstMonitor() : -1;
    // Collected before the rebuild, because a bar that ResetThumbnail has filled could no longer
    // be told from one that was in use.
    std::vector<int> empty;
    for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
        if (CVThumbnailContainer* bar = vlayoutmanagerthumbnails::BarOf(m_manager.GetViewerFrame(i));
            bar != nullptr && bar->GetCurrentStudyUID().IsEmpty())
            empty.push_back(i);
    int rebuilt = -1;
    for (int position = 0; position < m_manager.GetVirtualMonitorCount(); ++position) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(position);
        const int frame = monitor->GetFirstMonitor();
        // Without an active frame nothing is rebuilt. Neighbouring virtual monitors on one frame
        // rebuild its bar once: frames 1, 1, 2 give one rebuild for 1 and one for 2. Only the last
        // rebuilt frame is remembered, so the first monitor of each run decides the study.
        if (frame == rebuilt || position == active || activeFrame < 0 || frame == activeFrame)
            continue;
        m_manager.ResetThumbnail(monitor);
        rebuilt = frame;
    }
    // After the rebuild, so that the marks meet the thumbnails they belong to.
    RefreshThumbnailMarks(&empty);
    ZeltoTraceEx(L"CVLayoutManager::ResetOtherThumbnails E\n");
}

// p1 has to point to a CString with the key and p2, if given, to an int; without p1 nothing
// happens, without p2 the value is 0.
void CVLayoutStudies::ApplyStudyThumbnails(void* p1, void* p2)
{
    if (p1 == nullptr)
        return;
    const CString key = *static_cast<CString*>(p1);
    const int value = p2 != nullptr ? *static_cast<int*>(p2) : 0;
    // Goes by pane entry, so a bar whose frame holds two entries is called twice with the same key
    // and value.
    for (const auto& monitor : m_core.m_virtualMonitors)
        for (int entry = 0; entry < monitor->GetInfo().GetCount(); ++entry)
            if (CVThumbnailContainer* bar =
                    vlayoutmanagerthumbnails::BarOf(m_manager.GetViewerFrame(monitor->GetInfo().GetPaneID(entry))))
                bar->ApplyStudyThumbnails(key, value);
}

// Lets the target show what the source shows and brings the target's bar in line. The source keeps
// its data; ShiftImageSetsAfterAutoLoading calls this once for each place to be moved.
void CVLayoutStudies::CopyImageSetToMonitor(CVVirtualMonitor* source, CVVirtualMonitor* target)
{
    if (source == nullptr || target == nullptr || source == target)
        return;
    CString study, series, first, second;
    source->GetImageSetKeys(study, series, first, second);
    // A source without a study leaves the target and its bar as they are, rather than emptying
    // them.
    if (study.IsEmpty())
        return;
    int crossLink = 0;
    if (m_core.m_pParamLayout != nullptr)
        m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crossLink, nullptr);
    // A list of its own without the empty keys, so that the source's list is not handed on; only
    // LoadPS below uses it.
    CStringList keys;
    if (CStringList* kept = source->GetKeptKeys())
        for (POSITION position = kept->GetHeadPosition(); position != nullptr;)
            if (const CString key = kept->GetNext(position); !key.IsEmpty())
                keys.AddTail(key);
    // The source's units save their state before the target loads, so keep this ahead of both
    // loads below.
    source->SaveFUPS(series);
    target->SetCurrentTool(0, 1, 0);
    const int state = source->IsDataKept();
    // In states 0 and 1 the four keys are enough, and a cross link takes this way in any state.
    // State 2 without a cross link goes through LoadPS with the list of kept keys. Another state
    // loads nothing, but the bar is still reset.
    if (state == 0 || state == 1 || crossLink != 0)
        target->SetDataByStudyKey(study, series, first, second, 0, -1);
    else if (state == 2)
        target->LoadPS(study, &keys, 1);
    m_manager.ResetThumbnail(target);
}

// Series that automatic loading brought for the study on screen: every virtual monitor takes
// the image set of the one that many places on, and the freed ones at the end show the new
// series. The answer's texts are compared in code.
void CVLayoutStudies::ShiftImageSetsAfterAutoLoading(IXMLDOMNodePtr answer)
{
    // Works only in display mode 0 and with an answer; otherwise the image sets keep their places.
    if (m_core.m_nDisplayMode != 0 || !answer)
        return;
    IXMLDOMNodePtr rules = m_manager.GetDefaultLayoutNode();
    // The study on screen is taken from the first virtual monitor; added holds only what the
    // answer brought for that study.
    const std::vector<IXMLDOMNodePtr> added = AnsweredSeriesOfStudy(answer, m_manager.GetMonitorStudyKey(0));
    if (added.empty())
        return;
    const int total = m_manager.GetVirtualMonitorCount();
    size_t next = 0;
    // The order has to be ascending: each image set is taken from further on, and going backwards
    // would overwrite sets before they were copied.
    for (int position = 0; position < total; ++position) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(position);
        // With four monitors numbered 0 to 3 and one new series, 0 takes the set of 1, 1 that of 2
        // and 2 that of 3; for 3 the sum is 4, no longer below the total, so it is free for the
        // new series.
        const int from = static_cast<int>(added.size()) + monitor->GetMonitorWnd();
        if (from < total) {
            CopyImageSetToMonitor(m_manager.GetVirtualMonitor(from), monitor);
            continue;
        }
        // The new series fill the freed monitors in the order of the answer. With six series and
        // four monitors nothing is moved, the first four are shown and the last two find no place.
        if (next < added.size())
            ShowAnsweredSeries(monitor, added[next++], rules);
    }
}
