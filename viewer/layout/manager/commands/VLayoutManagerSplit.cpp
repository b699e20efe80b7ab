// The commands that change the arrangement of one monitor: splitting it into virtual monitors
// filled with related exams, maximising one virtual monitor over it and giving it back, and
// restoring a virtual monitor's display set.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Wnd.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/SplitPresetInfo.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWnd.h"

#include <cmath>

namespace vlayoutmanagersplit {

bool ModalityMatches(const CString& modality, const CString& filter)
{
    // An empty filter lets every modality through; otherwise a substring is enough, so "MR"
    // matches "CT/MR".
    return filter.IsEmpty() || modality.Find(filter) >= 0;
}

// The pane's rectangle inside R, from its own fractions relative to the entry's fractions.
RECT Interpolate(const RECT& area, const double entry[4], const _WINDOWPANE_INFO& pane)
{
    // The fractions are ordered left, right, top, bottom. An entry without width or height yields
    // an empty rectangle, which avoids the division by zero.
    const double width = entry[1] - entry[0];
    const double height = entry[3] - entry[2];
    if (width == 0.0 || height == 0.0)
        return RECT{0, 0, 0, 0};
    auto along = [](long from, long to, double value, double origin, double span) {
        // With an area from 100 to 1100, an entry from 0.5 to 1.0 and a pane edge at 0.75, the
        // result is 100 + 1000 * 0.25 / 0.5 = 600. The offset is cut towards zero before it is
        // added.
        return from + static_cast<long>(std::trunc((to - from) * (value - origin) / span));
    };
    RECT rect;
    rect.left = along(area.left, area.right, pane.Ratio[0], entry[0], width);
    rect.right = along(area.left, area.right, pane.Ratio[1], entry[0], width);
    rect.top = along(area.top, area.bottom, pane.Ratio[2], entry[2], height);
    rect.bottom = along(area.top, area.bottom, pane.Ratio[3], entry[2], height);
    return rect;
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

} // namespace vlayoutmanagersplit

// The pane list the layout parameter holds for one virtual monitor, asked for by index; it is
// empty when there is no layout parameter.
CArrayWindowPane CVLayoutCommands::PanesOf(int index) const
{
    CArrayWindowPane panes;
    if (m_core.m_pParamLayout != nullptr)
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPanes, 0, &panes, &index);
    return panes;
}

void CVLayoutCommands::RefreshToolboxButtons(std::initializer_list<int> codes)
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
    for (int code : codes)
        if (container != nullptr)
            container->RefreshButton(static_cast<unsigned int>(code), 0);
}

// Pairs the panes with the parameter's entries by position and stops at the shorter of the two.
// The index must be the virtual monitor's final one, so callers run this after renumbering.
void CVLayoutCommands::GivePaneIDs(CVVirtualMonitor* monitor, int index)
{
    const CArrayWindowPane panes = PanesOf(index);
    for (int p = 0; p < monitor->GetPaneCount() && p < panes.GetSize(); ++p)
        if (CVWindowPane* pane = monitor->GetPane(p))
            pane->SetPaneID(panes.GetAt(p).Index);
}

// The exam the selector names among the related exams of the current study, opened through the
// data manager; the study and series stay empty when there is none or it cannot be opened.
void CVLayoutCommands::ChooseSplitExam(CVDataStudyInfo* current, int selector, const CString& filter, CString& study,
                                       CString& series, int& openResult)
{
    using vlayoutmanagersplit::ModalityMatches;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (selector == 0) {
        // Selector 0 names the current study itself. If its modality fails the filter, both keys
        // stay empty.
        if (!ModalityMatches(current->GetModality(), filter))
            return;
        study = current->GetStudyUID();
        for (int s = 0; s < current->GetNumOfSeries(); ++s) {
            CVDataSeriesInfo* candidate = current->GetSeriesInfoByIndex(s);
            // Stricter than the study test above: the series modality must equal the filter. If
            // none does, the study key is set while the series stays empty.
            if (candidate != nullptr && (filter.IsEmpty() || candidate->GetModality() == filter)) {
                series = candidate->GetSeriesUID(0, -1);
                break;
            }
        }
        return;
    }
    // The sign gives the direction and the size the rank. Selector 2 walks up from entry 0 to the
    // second exam dated before the current study; selector -2 walks down from the last entry to
    // the second one dated after it.
    const int count = current->GetRelatedExamCount();
    const int wanted = selector > 0 ? selector : -selector;
    int found = 0;
    for (int step = 0; data != nullptr && step < count; ++step) {
        const int i = selector > 0 ? step : count - 1 - step;
        CVDataStudyInfo* exam = current->GetRelatedExam(i);
        if (exam == nullptr || !ModalityMatches(exam->GetModality(), filter))
            continue;
        const int order = exam->GetStudyDate().Compare(current->GetStudyDate());
        // The order of the tests matters: found goes up only for exams that passed the modality
        // and date tests. An exam with the same date as the current study fits neither direction.
        if ((selector > 0 && order >= 0) || (selector < 0 && order <= 0) || ++found != wanted)
            continue;
        const int result = data->OpenRelatedExamByIndex(i, 0, L"", 0, 0);
        // Keeps the first non-zero result over several calls, since SplitMonitor passes the same
        // variable for every new virtual monitor.
        if (openResult == 0)
            openResult = result;
        if (result == -1)
            return;
        CVDataStudyInfo* opened = data->FindStudyByUID(exam->GetStudyUID());
        // Set even if the opened study cannot be found or has no series; the empty series key then
        // tells the caller to show no image.
        study = exam->GetStudyUID();
        CVDataSeriesInfo* first = opened != nullptr ? opened->GetSeriesInfoByIndex(0) : nullptr;
        if (first != nullptr)
            series = first->GetSeriesUID(0, -1);
        return;
    }
}

// Returns 1 when the monitor was split and 0 when nothing was done. It frees the virtual monitors
// that lie solely on the monitor under the point, applies the preset, moves those behind to make
// room, and creates the new ones in the gap with the exams the selectors name.
int CVLayoutCommands::SplitMonitor(const POINT* point, const _SPLITPRESETINFO* preset)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    IXMonitorManager* monitors = vlayoutmanagersplit::Monitors();
    if (current == nullptr || point == nullptr || preset == nullptr)
        return 0;
    // Name, selectors and filters are read from this copy, so changes to the caller's preset
    // during the work have no effect.
    const _SPLITPRESETINFO copy = *preset;
    const int target = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(point->x, point->y, 1) : -1;
    CVLayoutLockGuard guard(m_manager, false);
    int active = m_manager.GetActiveIndex();
    int lowest = -1;
    // Runs backwards so that freeing one leaves the indexes still to visit unchanged; lowest
    // therefore ends as the smallest freed index.
    for (int i = m_manager.GetVirtualMonitorCount() - 1; i >= 0; --i) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
        if (monitor->GetInfo().GetCount() != 1 || monitor->GetFirstMonitor() != target)
            continue;
        monitor->DeleteLayoutPS();
        monitor->Destroy();
        m_core.FreeVirtualMonitorAt(i);
        lowest = i;
        if (lowest == active) {
            // Also clears the local value, so the loop below does not take a later virtual monitor
            // that bears the same number for the active one.
            active = -1;
            m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        }
    }
    // Nothing was freed, so the method leaves before the preset is applied.
    if (lowest < 0)
        return 0;
    CString name = copy.Name;
    int monitorIndex = target;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kApplyISPreset, 0, &monitorIndex, &name);
    int described = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &described, nullptr);
    // The freed ones are already gone from the count. With 4 virtual monitors, index 1 freed and a
    // preset describing 5, added is 2: those now at positions 1 and 2 get indexes 3 and 4, and the
    // new ones take 1 and 2.
    const int added = described - m_manager.GetVirtualMonitorCount();
    bool activeMoved = false;
    for (int p = lowest; p < m_manager.GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(p);
        // Without additions, the virtual monitors behind the freed ones close up to their list
        // position.
        const int index = p + (added > 0 ? added : 0);
        // Compares the old index, so it must run before SetMonitorIndex. The flag stops a second
        // match once the active index has been moved.
        if (!activeMoved && monitor->GetMonitorWnd() == active) {
            activeMoved = true;
            int moved = index;
            m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &moved, nullptr);
        }
        monitor->SetMonitorIndex(index);
        GivePaneIDs(monitor, index);
    }
    int last = -1;
    int openResult = 0;
    // Fills the gap left by the renumbering, in ascending order, so each insert at s lands in
    // front of the shifted ones.
    for (int s = lowest; s < lowest + added; ++s) {
        std::unique_ptr<CVVirtualMonitor> created = m_core.NewVirtualMonitor(s);
        CVVirtualMonitor* monitor = created.get();
        monitor->GetInfo().SetMonitors({target});
        monitor->Create(m_manager.GetViewerFrame(target));
        monitor->RecalcLayout(0);
        monitor->RedrawToolbars();
        monitor->RedrawPanes();
        const size_t e = static_cast<size_t>(s - lowest);
        CString study;
        CString series;
        // A preset may list fewer selectors than it has virtual monitors; the rest stay without an
        // exam. A missing filter counts as no filter.
        if (e < copy.Selectors.size())
            ChooseSplitExam(current, copy.Selectors[e], e < copy.Filters.size() ? copy.Filters[e] : CString(), study,
                            series, openResult);
        // Both keys are needed to load. With a study but no series, the study key is still
        // recorded along with the no-image status.
        if (!study.IsEmpty() && !series.IsEmpty()) {
            monitor->SetDataWithCellLayoutEx(study, series, L"", L"");
            // The last one that received data becomes the active one at the end; -1 means none
            // did, and then only the thumbnail marks are refreshed.
            last = s;
        } else {
            monitor->SetImageSetKeys(study, L"", L"", L"");
            monitor->SetLoadingStatus(CVWnd::kNoImage);
        }
        m_core.InsertVirtualMonitor(s, std::move(created));
        monitor->EnableToolbars(1);
    }
    // Sent once after the loop, however many exams were opened. data is not null here, since the
    // current study came from it.
    if (openResult == 2)
        data->SendOpenedStudyList();
    DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
    if (last >= 0)
        DoCommand(corbant::kLayoutActivateVirtualMonitor, &last, nullptr, nullptr);
    else
        ApplyDataLayout(corbant::kDataRefreshThumbnailMarks, nullptr, nullptr, nullptr);
    if (!IsAnyUnitLoading())
        for (const auto& monitor : m_core.m_virtualMonitors)
            monitor->EnableToolbars(1);
    RefreshToolboxButtons({100, 173, 103});
    return 1;
}

// Loading means a progress other than -1 and 1000. A null pane counts as -1, so it does not hold
// the toolbars back.
bool CVLayoutCommands::IsAnyUnitLoading()
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        for (int p = 0; p < monitor->GetPaneCount(); ++p) {
            CVWindowPane* pane = monitor->GetPane(p);
            const int progress = pane != nullptr ? pane->GetLoadingProgress() : -1;
            if (progress != -1 && progress != 1000)
                return true;
        }
    return false;
}

// Every pane the layout parameter lists for the virtual monitor goes to the empty rectangle,
// hidden, and so do its toolbars.
void CVLayoutCommands::HideVirtualMonitor(CVVirtualMonitor* monitor, int index)
{
    const RECT empty{0, 0, 0, 0};
    const CArrayWindowPane panes = PanesOf(index);
    for (int p = 0; p < panes.GetSize(); ++p)
        if (CVWindowPane* pane = monitor->FindPaneOf(panes.GetAt(p).Index)) {
            pane->MoveTo(&empty, 0);
            pane->Show(0);
        }
    monitor->ShowToolbars(0);
}

// Does nothing unless the monitor manager has a merge pattern. The counts start at 1 by 1, the
// value used if the query leaves them alone.
void CVLayoutCommands::ReapplyCellLayout(CVVirtualMonitor* monitor)
{
    IXMonitorManager* monitors = vlayoutmanagersplit::Monitors();
    if (monitors == nullptr || monitors->GetMergePattern().IsEmpty())
        return;
    int counts[2] = {1, 1};
    monitor->GetValue(corbant::kQuerySingleOrExpanded, counts, nullptr);
    if (CVFunctionUnit* unit = monitor->FindFUByName(L"2D")) {
        CString empty;
        unit->SetValue(corbant::kUnitDisplayProperty, &empty, counts);
    }
}

void CVLayoutCommands::SetSingleLayoutBoxes(int monitor, bool single)
{
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    // A missing frame ends the loop before its first pass. A null container is skipped.
    for (int i = 0; frame != nullptr && i < frame->GetToolboxCount(); ++i)
        if (CVToolboxContainer* container = frame->GetToolboxContainer(i))
            container->SetSingleLayout(single ? CString(L"1 X 1") : CString());
}

int CVLayoutCommands::ZoomOfMonitor(int monitor) const
{
    IXMonitorManager* monitors = vlayoutmanagersplit::Monitors();
    IXMonitor* object = monitors != nullptr ? monitors->GetMonitor(monitor) : nullptr;
    // Falls back to 100 percent when the monitor cannot be found, so the rectangles are calculated
    // unscaled.
    return object != nullptr ? object->GetZoomPercent() : 100;
}

// The virtual monitor's pane rectangles over the whole of its monitor, below its toolbar.
void CVLayoutCommands::FillMonitor(CVVirtualMonitor* target, int monitor)
{
    target->GetInfo().CalcRects(*m_core.m_pParamLayout, ZoomOfMonitor(monitor), 1);
    target->GetInfo().FitRectsToFrame(*m_core.m_pParamLayout);
}

// Works as a toggle: n is maximised unless it is already the one recorded for its monitor, in
// which case the layout is restored. If another one is maximised, n takes its place directly.
// restoreOnly matters only on the way back.
void CVLayoutCommands::MaximiseVirtualMonitor(int n, const int* restoreOnly)
{
    CVVirtualMonitor* target = m_manager.GetVirtualMonitor(n);
    if (target == nullptr)
        return;
    int monitor = target->GetFirstMonitor();
    // -1 stands for no maximised virtual monitor on this monitor.
    int maximised = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &maximised, &monitor);
    const bool maximise = maximised == -1 || maximised != n;
    if (maximise) {
        m_core.m_pParamLayout->CopyImageSetLinks(monitor, n);
        int value = n;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &value, &monitor);
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* candidate = m_manager.GetVirtualMonitor(i);
            // The rectangles of n must be calculated before PlaceMaximisedPanes reads them. n is
            // then hidden along with the others, and its panes and toolbars are brought back after
            // the loop.
            if (i == n)
                FillMonitor(candidate, monitor);
            if (candidate->GetFirstMonitor() == monitor)
                HideVirtualMonitor(candidate, i);
        }
        PlaceMaximisedPanes(target, n);
        ReapplyCellLayout(target);
        target->ShowToolbars(1);
        target->RedrawPanes();
        target->RedrawToolbars();
    } else {
        // With restoreOnly set, the record of the maximised virtual monitor is kept and only the
        // link of n is copied. Otherwise the record is cleared to -1 first.
        if (restoreOnly != nullptr && *restoreOnly != 0) {
            m_core.m_pParamLayout->CopyImageSetLink(monitor, n);
        } else {
            int none = -1;
            m_core.m_pParamLayout->SetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &none, &monitor);
            m_core.m_pParamLayout->CopyImageSetLinks(monitor, -1);
        }
        for (const auto& candidate : m_core.m_virtualMonitors) {
            if (candidate->GetFirstMonitor() != monitor)
                continue;
            // The busy mark brackets the recalculation and has to be taken off again for every
            // virtual monitor it was put on.
            candidate->SetPanesBusy(1);
            candidate->RecalcLayout(1);
            ReapplyCellLayout(candidate.get());
            candidate->SetPanesBusy(0);
        }
        RedrawFrameOfMonitor(monitor);
    }
    if (monitor >= 0)
        SetSingleLayoutBoxes(monitor, maximise);
}

// Spreads the panes of n over its enlarged rectangle. It depends on FillMonitor having run, since
// the area is read from entry 0 of the rectangles calculated there.
void CVLayoutCommands::PlaceMaximisedPanes(CVVirtualMonitor* target, int n)
{
    const RECT area = target->GetInfo().GetPaneRect(0);
    double entry[4] = {0.0, 0.0, 0.0, 0.0};
    target->GetInfo().GetPaneRatio(0, entry[0], entry[1], entry[2], entry[3]);
    int recorded = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kExpandedPane, 0, &recorded, &n);
    _WINDOWPANE_INFO record;
    // The record is asked for only when a pane index of 0 or more was stored; a failed query is
    // treated like no record.
    const bool hasRecord =
        recorded >= 0 && m_core.m_pParamLayout->GetParam(CVParamLayout::kPaneRecord, 0, &record, &recorded) != 0;
    const CArrayWindowPane panes = PanesOf(n);
    for (int p = 0; p < panes.GetSize(); ++p) {
        const _WINDOWPANE_INFO& info = panes.GetAt(p);
        CVWindowPane* pane = target->FindPaneOf(info.Index);
        if (pane == nullptr)
            continue;
        // Stays empty for a pane that shares the image set of the recorded pane. With pane 7
        // recorded in image set 2, pane 7 gets its own calculated rectangle, pane 8 of set 2 stays
        // empty, and pane 9 of set 3 is interpolated.
        RECT rect{0, 0, 0, 0};
        if (!hasRecord || (info.Index != recorded && info.ImageSetIndex != record.ImageSetIndex))
            rect = vlayoutmanagersplit::Interpolate(area, entry, info);
        else if (info.Index == recorded)
            rect = target->GetInfo().GetPaneRect(target->GetInfo().FindPaneIndex(info));
        pane->MoveTo(&rect, 1);
    }
}

void CVLayoutCommands::RedrawFrameOfMonitor(int monitor)
{
    CVViewerFrm* frame = m_manager.FindViewerFrame(monitor);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return;
    CRect area;
    frame->GetMonitorArea(&area);
    // Limited to the area of this monitor, as the frame may cover more. RDW_UPDATENOW has the
    // painting done before the call returns.
    frame->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// v is the virtual monitor that holds the pane.
void CVLayoutCommands::MaximiseByPane(CVWindowPane* pane, const int* expand)
{
    // A null expand ends the call; it does not count as 0.
    if (pane == nullptr || expand == nullptr)
        return;
    // Doubles as the loop condition, so the outer loop stops at the first virtual monitor that
    // holds the pane. If none does, it stays -1 and the method returns below without changes.
    int index = -1;
    for (int i = 0; i < m_manager.GetVirtualMonitorCount() && index < 0; ++i)
        for (int p = 0; p < m_manager.GetVirtualMonitor(i)->GetPaneCount(); ++p)
            if (m_manager.GetVirtualMonitor(i)->GetPane(p) == pane) {
                index = i;
                break;
            }
    CVVirtualMonitor* owner = m_manager.GetVirtualMonitor(index);
    int monitor = owner != nullptr ? owner->GetFirstMonitor() : -1;
    if (monitor < 0)
        return;
    int onMonitor = 0;
    for (const auto& candidate : m_core.m_virtualMonitors)
        onMonitor += candidate->GetFirstMonitor() == monitor ? 1 : 0;
    // A virtual monitor alone on its monitor has nothing to be maximised over, so found stays null
    // and the method returns.
    CVWindowPane* found = onMonitor != 1 ? owner->FindPaneByFUName(pane->GetFUName()) : nullptr;
    if (found == nullptr)
        return;
    // 1 maximises and 0 restores; any other value changes no panes and only brings the layout
    // boxes up to date.
    if (*expand == 1) {
        m_core.m_pParamLayout->CopyImageSetLinks(monitor, index);
        int value = index;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &value, &monitor);
        FillMonitor(owner, monitor);
        for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
            if (i != index && m_manager.GetVirtualMonitor(i)->GetFirstMonitor() == monitor)
                HideVirtualMonitor(m_manager.GetVirtualMonitor(i), i);
        owner->ShowToolbars(1);
        owner->RedrawPanes();
        owner->RedrawToolbars();
        found->SetExpanded(1);
    } else if (*expand == 0) {
        m_core.m_pParamLayout->CopyImageSetLink(monitor, index);
        for (const auto& candidate : m_core.m_virtualMonitors) {
            if (candidate->GetFirstMonitor() != monitor)
                continue;
            candidate->SetPanesBusy(1);
            candidate->RecalcLayout(0);
            candidate->SetPanesBusy(0);
        }
        found->SetExpanded(0);
        RedrawFrameOfMonitor(monitor);
    }
    // The boxes follow what the layout parameter now records for the monitor, not the value of
    // expand.
    int maximised = -1;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &maximised, &monitor);
    SetSingleLayoutBoxes(monitor, maximised == index);
}

// Applies the display set of virtual monitor n again by name: the stored name if there is one,
// otherwise that of its preset.
void CVLayoutCommands::RestoreDisplaySet(int n)
{
    CString name;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kImageSetName, 0, &n, &name);
    if (name.IsEmpty()) {
        _DSPRESETINFO preset;
        if (m_core.m_pParamLayout->GetParam(CVParamLayout::kImageSetPreset, 0, &n, &preset) != 0)
            name = preset.Name;
    }
    CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(n);
    // Tested before the first write, so an index without a virtual monitor leaves the layout
    // parameter unchanged.
    if (monitor == nullptr)
        return;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kApplyDSPreset, 0, &n, &name);
    monitor->SetValue(corbant::kLayoutRestoreDisplaySet, nullptr, nullptr);
    // Pane IDs come from the layout parameter, which has just been changed for n, so the virtual
    // monitors behind it read theirs again.
    for (int i = n + 1; i < m_manager.GetVirtualMonitorCount(); ++i)
        GivePaneIDs(m_manager.GetVirtualMonitor(i), i);
}
