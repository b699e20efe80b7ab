// The virtual monitors of one monitor laid out anew (data commands 1015, 1020 and 1032) and
// one virtual monitor's data dragged onto another (1029).
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IVMammoController.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "Ylvane/IXMonitorManager.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <cwchar>
#include <vector>

namespace vlayoutmanagerrelay {

constexpr int kLoadingEmpty = 2002;
constexpr int kLoadingChoiceLeft = 2000;
constexpr UINT kCellLayout = 5501;

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// Exactly one layout entry, on that monitor.
bool LiesOn(CVVirtualMonitor* monitor, int index)
{
    // The count is tested first, so entry 0 is read only when it is the sole entry. A virtual
    // monitor that spans two monitors gives false, and a preset for either monitor then leaves it
    // alone.
    const CVVirtualMonitorInfo& info = monitor->GetInfo();
    return info.GetCount() == 1 && info.GetPaneID(0) == index;
}

// What one side of a drag shows, read before either side changes.
struct Shown {
    // In the order GetImageSetKeys fills them: study, series, sequence, dimension. An empty
    // keys[0] means there is nothing to drag.
    CString keys[4];
    // Hand chooses by this value: 0 and 1 send the four keys, 2 sends the kept list, and any other
    // value sends data only under cross link.
    int kept = 0;
    int dataParam = 0;
    // Holds copies of the strings, so the list stays usable after the virtual monitor it came from
    // has been given other data.
    CStringList keptList;
};

Shown ShownBy(CVVirtualMonitor* monitor)
{
    Shown shown;
    monitor->GetImageSetKeys(shown.keys[0], shown.keys[1], shown.keys[2], shown.keys[3]);
    shown.kept = monitor->IsDataKept();
    shown.dataParam = monitor->Core().GetDataParam();
    // A null list leaves keptList empty. Empty keys are dropped, so LoadPS is not handed blanks.
    if (CStringList* list = monitor->GetKeptKeys())
        for (POSITION at = list->GetHeadPosition(); at != nullptr;) {
            const CString key = list->GetNext(at);
            if (!key.IsEmpty())
                shown.keptList.AddTail(key);
        }
    return shown;
}

// The series key goes to the receiver in both directions, so that an exchange never shows the
// study in place of the series.
void Hand(const Shown& from, CVVirtualMonitor* to, int crossLink, int fromSource)
{
    to->SetCurrentTool(0, 1, 0);
    // Cross link overrides the kept list: with it on, even a kept value of 2 goes by the four
    // keys. With it off, a value other than 0, 1 or 2 resets the tool and loads nothing.
    if (from.kept == 0 || from.kept == 1 || crossLink != 0) {
        to->SetDataByStudyKey(from.keys[0], from.keys[1], from.keys[2], from.keys[3], 0, from.dataParam);
    } else if (from.kept == 2) {
        // LoadPS takes a pointer to a list it may change, while the snapshot is const, so it gets
        // a copy of its own.
        CStringList keys(from.keptList);
        to->LoadPS(from.keys[0], &keys, fromSource);
    }
}

} // namespace vlayoutmanagerrelay

// Serves several commands; only kDataApplyImageSetPreset sets fill, which also puts series into
// the new virtual monitors and runs FinishFilledPreset. The order matters: collect the virtual
// monitors of the monitor, apply the preset to the layout parameter, free the surplus, renumber
// those behind, create the added ones, then hand out pane IDs by the final indexes.
void CVLayoutCommands::DataApplyISPreset(UINT command, void* p1, void* p2)
{
    using namespace vlayoutmanagerrelay;
    if (p1 == nullptr || p2 == nullptr)
        return;
    const bool fill = command == corbant::kDataApplyImageSetPreset;
    int monitor = *static_cast<int*>(p1);
    CString preset = *static_cast<CString*>(p2);
    // Lives until the method returns, so it also spans the work of the helpers called below.
    CVLayoutLockGuard guard(m_manager, false);
    const CString choice = CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    CString oldPreset;
    if (fill) {
        if (CVViewerFrm* frame = m_manager.GetViewerFrame(monitor); frame != nullptr && frame->IsCinePlaying())
            frame->StopCine();
        // Must be read before the new preset is applied, because the name kept for the monitor is
        // what shows whether it was still at the layout choice.
        oldPreset = m_core.m_pParamLayout->GetISLayoutName(monitor);
    }
    std::vector<int> collected;
    const RECT nowhere{0, 0, 0, 0};
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* each = m_manager.GetVirtualMonitor(p);
        if (!LiesOn(each, monitor))
            continue;
        // Indexes are gathered in ascending order. KeepOrRemoveCollected walks them backwards, and
        // collected.back() is later taken as the highest one.
        collected.push_back(p);
        each->MovePanes(&nowhere);
        if (!fill && m_core.m_pParamLayout->GetISLayoutName(monitor) == choice)
            each->SetLoadingStatus(kLoadingChoiceLeft);
    }
    // With no virtual monitor solely on this monitor, the method leaves before the layout
    // parameter is touched.
    if (collected.empty())
        return;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kApplyISPreset, 0, &monitor, &preset);
    PresetRelay relay;
    relay.monitor = monitor;
    relay.fill = fill;
    // Taken before anything is freed. The count read from the layout parameter next already
    // describes the new preset, so the difference between the two is the number to add or remove.
    relay.before = m_manager.GetVirtualMonitorCount();
    m_core.m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &relay.after, nullptr);
    relay.active = m_manager.GetActiveIndex();
    KeepOrRemoveCollected(collected, relay, oldPreset == choice);
    // Both bounds come from the highest collected index. With {1, 2} collected and 5 growing to 6,
    // first is 3 and end is 4: one is created at 3, and the old 3 and 4 become 4 and 5. With 5
    // shrinking to 4, end is 2: index 2 is freed, and the old 3 and 4 become 2 and 3.
    relay.first = collected.back() + 1;
    relay.end = relay.first - relay.before + relay.after;
    // Must come before the creation, since the renumbering walks the whole list and would also
    // shift freshly inserted entries.
    const int carried = RenumberAfterPreset(relay);
    CreatePresetVirtualMonitors(relay);
    // Pane IDs are looked up by virtual monitor index, so those behind the change need theirs
    // again once the indexes are final. The max keeps the loop from starting below 0.
    for (int q = std::max(relay.end, 0); q < m_manager.GetVirtualMonitorCount(); ++q)
        GivePaneIDs(m_manager.GetVirtualMonitor(q), q);
    if (fill)
        FinishFilledPreset(relay, carried);
}

// Frees the surplus from the highest index down and refreshes the rest. Going backwards keeps the
// lower indexes in collected valid after each removal. With {1, 2} collected, 5 before and 4
// after, the surplus is 1, so 2 goes and 1 stays; a zero or negative surplus frees none.
void CVLayoutCommands::KeepOrRemoveCollected(const std::vector<int>& collected, PresetRelay& relay, bool wasChoice)
{
    auto* data = vlayoutmanagerrelay::Data();
    const int surplus = relay.before - relay.after;
    int k = 0;
    for (auto at = collected.rbegin(); at != collected.rend(); ++at, ++k) {
        CVVirtualMonitor* each = m_manager.GetVirtualMonitor(*at);
        if (k < surplus) {
            each->DeleteLayoutPS();
            each->Destroy();
            // Ends the life of the object, so the layout cleanup and Destroy come first and the
            // pointer is not used afterwards.
            m_core.FreeVirtualMonitorAt(*at);
            if (*at == relay.active) {
                int none = -1;
                m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
                // relay.active still holds the old number. This flag stops RenumberAfterPreset
                // from matching it and makes FinishFilledPreset run the activation command.
                relay.activeRemoved = true;
            }
            continue;
        }
        if (relay.fill) {
            // The search stops at the first kept virtual monitor that leads to a study, which is
            // the one with the highest index. Its own study key is tried first, then the study key
            // of the monitor.
            if (relay.study == nullptr && data != nullptr) {
                CString first, second, sequence, dimension;
                each->GetImageSetKeys(first, second, sequence, dimension);
                relay.study = data->GetStudyInfoByUID(first);
                if (relay.study == nullptr)
                    relay.study = data->GetStudyInfoByKey(m_manager.GetMonitorStudyKey(relay.monitor));
                // New virtual monitors continue after the series shown here: series index 2 makes
                // next 3. When the series key merely equals the study key there is no series to
                // continue from, and next keeps its initial value.
                if (relay.study != nullptr && second != first)
                    relay.next = relay.study->GetSeriesIndex(second, 0) + 1;
            }
            if (wasChoice)
                each->SetLoadingStatus(vlayoutmanagerrelay::kLoadingEmpty);
            each->ResetPanes();
        }
        each->RecalcLayout(1);
        each->RedrawToolbars();
        each->RedrawPanes();
    }
}

// The virtual monitors behind the changed ones take consecutive indexes from the new end; the
// active index they carried, -1 when none carried it.
int CVLayoutCommands::RenumberAfterPreset(const PresetRelay& relay)
{
    // An unchanged count leaves the indexes behind as they are, so nothing is carried.
    if (relay.first == relay.end)
        return -1;
    // The lower bound covers both directions: first when the count grows, end when it shrinks.
    // Virtual monitors below it keep their index.
    const int from = relay.first < relay.end ? relay.first : relay.end;
    int next = relay.end;
    int carried = -1;
    for (const auto& each : m_core.m_virtualMonitors) {
        // Used here as the current index. It has to be read before SetMonitorIndex overwrites it,
        // or the comparison with the old active index would fail.
        const int old = each->GetMonitorWnd();
        if (old < from)
            continue;
        if (carried < 0 && old == relay.active && !relay.activeRemoved)
            carried = next;
        each->SetMonitorIndex(next++);
    }
    return carried;
}

// Runs only when the count grew; otherwise first is not below end and the loop is empty.
void CVLayoutCommands::CreatePresetVirtualMonitors(PresetRelay& relay)
{
    using namespace vlayoutmanagerrelay;
    for (int p = relay.first; p < relay.end; ++p) {
        std::unique_ptr<CVVirtualMonitor> owned = m_core.NewVirtualMonitor(p);
        // The raw pointer stays valid after the unique_ptr is moved into the list, because the
        // move passes on ownership and leaves the object where it is.
        CVVirtualMonitor* created = owned.get();
        created->GetInfo().SetMonitors({relay.monitor});
        created->Create(m_manager.GetViewerFrame(relay.monitor));
        created->RecalcLayout(0);
        created->RedrawToolbars();
        created->RedrawPanes();
        // Filled before it is inserted, so the search for shown series sees the virtual monitors
        // created earlier in this loop but not this one.
        if (relay.fill)
            FillPresetVirtualMonitor(created, relay);
        // The insert position is held to the end of the list, even if p lies beyond it.
        const int at = std::min(p, m_manager.GetVirtualMonitorCount());
        m_core.InsertVirtualMonitor(at, std::move(owned));
        created->RecalcLayout(1);
    }
}

// Gives the new virtual monitor the next series of the study found among the kept ones, or the
// empty status when there is no study, no series, or the series is already shown on the same
// monitor.
void CVLayoutCommands::FillPresetVirtualMonitor(CVVirtualMonitor* created, PresetRelay& relay)
{
    if (relay.study == nullptr) {
        created->SetLoadingStatus(vlayoutmanagerrelay::kLoadingEmpty);
        return;
    }
    CVDataSeriesInfo* series = relay.study->GetSeriesInfoByIndex(relay.next++);
    // A null series is taken as the end of the study and the count wraps round: with three series
    // and next at 3, series 0 is used and next becomes 1.
    if (series == nullptr) {
        series = relay.study->GetSeriesInfoByIndex(0);
        relay.next = 1;
    }
    const CString seriesUID = series != nullptr ? series->GetSeriesUID(0, -1) : CString();
    // Starting at true when no series was found sends that case to the empty status below, without
    // a lookup by an empty UID.
    bool shown = series == nullptr;
    for (const auto& each : m_core.m_virtualMonitors) {
        CString first, second, sequence, dimension;
        each->GetImageSetKeys(first, second, sequence, dimension);
        // A series shown on another monitor does not count. A match leaves this virtual monitor
        // empty instead of trying a further series.
        shown = shown || (each->GetFirstMonitor() == created->GetFirstMonitor() && second == seriesUID);
    }
    if (shown)
        created->SetLoadingStatus(vlayoutmanagerrelay::kLoadingEmpty);
    else
        created->SetDataWithCellLayoutEx(relay.study->GetStudyUID(), seriesUID, CString(), CString());
}

void CVLayoutCommands::FinishFilledPreset(const PresetRelay& relay, int carried)
{
    int crossLink = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crossLink, nullptr);
    if (auto* scouts = crossLink != 0 ? GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager) : nullptr)
        scouts->UpdateScoutInfo();
    DoCommand(corbant::kLayoutReopenThumbnails, nullptr, nullptr, nullptr);
    int active = m_manager.GetActiveIndex();
    // The stored active index can lie beyond the end after a shrink; it then falls back to 0.
    if (active >= m_manager.GetVirtualMonitorCount()) {
        active = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    }
    if (relay.activeRemoved) {
        DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
    } else {
        // The same virtual monitor stays active and only its number moved, so the parameter is
        // corrected without running the activation command.
        if (carried >= 0)
            m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &carried, nullptr);
        ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
    }
    // While a pane is still loading, the toolbars are left as they are.
    if (AllPanesIdle())
        for (const auto& each : m_core.m_virtualMonitors)
            each->EnableToolbars(1);
    if (CVViewerFrm* frame = m_manager.GetViewerFrame(relay.monitor))
        for (int t = 1; t < frame->GetToolboxCount(); ++t)
            if (CVToolboxContainer* container = frame->GetToolboxContainer(t))
                container->UpdateState(191, 0, 0);
    if (auto* mammo = GetViewerObject<IVMammoController>(corbant::kViewerMammoController))
        mammo->EndLayoutChange();
}

// A loading progress of -1 or 1000 counts as idle; a pane at 400, say, makes the result false.
// Null panes are skipped.
bool CVLayoutCommands::AllPanesIdle() const
{
    for (const auto& each : m_core.m_virtualMonitors)
        for (int p = 0; p < each->GetPaneCount(); ++p)
            if (CVWindowPane* pane = each->GetPane(p)) {
                const int status = pane->GetLoadingProgress();
                if (status != -1 && status != 1000)
                    return false;
            }
    return true;
}

// p1 points to the monitor index and p2 to two ints, the grid. The grid goes to every virtual
// monitor whose first monitor matches, so one spanning several monitors is included, unlike with
// LiesOn.
void CVLayoutCommands::DataCellLayout(void* p1, void* p2)
{
    using namespace vlayoutmanagerrelay;
    if (p1 == nullptr || p2 == nullptr)
        return;
    int monitor = *static_cast<int*>(p1);
    int* grid = static_cast<int*>(p2);
    if (monitor < 0 || monitor >= m_core.GetMonitorsInUse() || grid[0] < 1 || grid[1] < 1)
        return;
    auto* data = Data();
    // Without a study the grid is still applied below; only the series step is skipped.
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(m_manager.GetMonitorStudyKey(monitor)) : nullptr;
    int n = 0;
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* each = m_manager.GetVirtualMonitor(p);
        if (each->GetFirstMonitor() != monitor)
            continue;
        each->ResetPanes();
        if (CVFunctionUnit* unit = each->FindFUByName(L"2D")) {
            int one = 1;
            unit->SetValue(kCellLayout, grid, &one);
        }
        CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfoByIndex(n) : nullptr;
        CVDataInstanceInfo* first =
            series != nullptr && series->GetInstanceCount() > 0 ? series->GetInstanceInfo(0) : nullptr;
        // No first instance to show, so the virtual monitor keeps its keys and has only had its
        // panes reset and the grid set.
        if (first == nullptr)
            continue;
        CString option;
        m_manager.GetDefaultLayoutOption(option, series->GetModality(), 0);
        // Reads the leading decimal number of the option: "3" gives 3, while text without digits
        // at its start gives 0.
        int combine = option.IsEmpty() ? 0 : static_cast<int>(std::wcstol(option.GetString(), nullptr, 10));
        each->SetImageSetKeys(L"", L"", L"", L"");
        int index = p;
        ApplyDataLayout(corbant::kDataShowSeriesOfImage, &index, first, &combine);
        ++n;
    }
}

// Carries data from the virtual monitor p1 names to the one under the screen point in p2. Mode 1
// copies; any other mode, a null p3 included, exchanges the two if the target has finished
// loading.
void CVLayoutCommands::DataMoveBetweenMonitors(void* p1, void* p2, void* p3)
{
    const int sourceIndex = p1 != nullptr ? *static_cast<int*>(p1) : -1;
    POINT point = p2 != nullptr ? *static_cast<POINT*>(p2) : POINT{0, 0};
    const int mode = p3 != nullptr ? *static_cast<int*>(p3) : -1;
    CVVirtualMonitor* source = m_manager.GetVirtualMonitor(sourceIndex);
    int targetIndex = -1;
    CVVirtualMonitor* target = source != nullptr ? VirtualMonitorAtScreenPoint(point, targetIndex) : nullptr;
    // A drop outside every virtual monitor or back on the source changes nothing.
    if (target == nullptr || target == source)
        return;
    int crossLink = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crossLink, nullptr);
    vlayoutmanagerrelay::Shown fromSource = vlayoutmanagerrelay::ShownBy(source);
    if (fromSource.keys[0].IsEmpty())
        return;
    // Both snapshots must exist before the first Hand, because in an exchange the source is
    // overwritten before its old data goes to the target.
    vlayoutmanagerrelay::Shown fromTarget = vlayoutmanagerrelay::ShownBy(target);
    if (mode == 1) {
        source->SaveFUPS(fromSource.keys[1]);
        // With source showing A and target B, a finished target gives B and A. A target still
        // loading is only overwritten, so both then show A.
        vlayoutmanagerrelay::Hand(fromSource, target, crossLink, 1);
    } else if (target->IsLoadingFinished() != 0) {
        vlayoutmanagerrelay::Hand(fromTarget, source, crossLink, 0);
        vlayoutmanagerrelay::Hand(fromSource, target, crossLink, 1);
    } else {
        vlayoutmanagerrelay::Hand(fromSource, target, crossLink, 1);
    }
    m_manager.ResetThumbnail(target);
    DoCommand(corbant::kLayoutActivateVirtualMonitor, &targetIndex, nullptr, nullptr);
}

// The first virtual monitor under the screen point, on the monitor that holds it.
CVVirtualMonitor* CVLayoutCommands::VirtualMonitorAtScreenPoint(POINT point, int& index) const
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr)
        return nullptr;
    // The two lookups differ in their last argument: the first picks the frame, the second gives
    // the monitor index the hit test expects.
    const int drop = monitors->GetMonitorIndexAtPoint(point.x, point.y, 0);
    const int inUse = monitors->GetMonitorIndexAtPoint(point.x, point.y, 1);
    CVViewerFrm* frame = m_manager.GetViewerFrame(drop);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return nullptr;
    // The point was passed by value, so turning it into client coordinates leaves the caller's
    // point alone. The window handle was tested above because the conversion needs it.
    frame->ScreenToClient(&point);
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p)
        if (m_manager.GetVirtualMonitor(p)->HitTest(point.x, point.y, inUse) != 0) {
            // Written only on a hit; otherwise the caller keeps the value it started with.
            index = p;
            return m_manager.GetVirtualMonitor(p);
        }
    return nullptr;
}
