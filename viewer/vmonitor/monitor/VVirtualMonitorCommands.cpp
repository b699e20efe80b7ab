// The commands and value queries by which the layout manager drives a virtual monitor; every
// command the monitor does not take itself goes on to each pane.
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"

#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render3d/VDataUnit.h"
#include "ui/UiThread.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"

#include <cwchar>
#include <memory>

namespace vvirtualmonitorcommands {

// A missing pointer gives the fallback, so a command sent without a value still has a defined
// meaning. The pointer must address an int; nothing here checks what the caller really passed.
int IntOf(const void* value, int fallback)
{
    return value != nullptr ? *static_cast<const int*>(value) : fallback;
}

} // namespace vvirtualmonitorcommands

// Answers 2 for every command, whatever the toolbars, panes or units did with it, so the result
// can't tell a caller whether anything changed. The meaning of in and extra depends on id, and a
// wrong pointer type goes unnoticed because both are cast blindly.
int CVMonitorPanes::SetValue(UINT id, void* in, void* extra)
{
    using vvirtualmonitorcommands::IntOf;
    switch (id) {
    case corbant::kDataUpdateHiddenUnits:
        for (const auto& unit : m_core.m_arrFU)
            if (unit->IsShowFU() == 0)
                unit->UpdateFU(2);
        return 2;
    case corbant::kDataRefreshToolbars:
        for (const auto& toolbar : m_core.m_arrToolBar)
            toolbar->Update(IntOf(in, 0));
        return 2;
    case corbant::kDataStepSeries:
    case corbant::kLayoutScrollPane:
        // A step command passes its number on as it came, while a scroll command is reduced to two
        // values: 1 stays 1 and everything else, a missing value included, becomes 0.
        for (const auto& toolbar : m_core.m_arrToolBar)
            toolbar->SelectNextSeries(id == corbant::kDataStepSeries ? IntOf(in, 0) : (IntOf(in, 0) == 1 ? 1 : 0));
        return 2;
    case corbant::kDataStepStudy:
        for (const auto& toolbar : m_core.m_arrToolBar)
            toolbar->SelectNextRelatedExam(IntOf(in, 0));
        return 2;
    case corbant::kLayoutStudyDataChanged:
        for (const auto& toolbar : m_core.m_arrToolBar)
            toolbar->UpdateStudyItem(4, CString(), CString());
        return 2;
    case corbant::kLayoutProgress:
    case corbant::kLayoutProgressUnlocked: {
        // Progress may come from a loading thread: the windows change on the user-interface
        // thread, and only while this monitor still exists.
        const int loadID = IntOf(in, 0);
        // Kept apart from the number because a missing pointer also reads as load 0; without the
        // flag, LoadingProgress could take "no load named" for a volume whose ID is 0.
        const bool hasLoadID = in != nullptr;
        const int progress = IntOf(extra, 0);
        // The lambda holds copies of the numbers and of this shared pointer, not in, extra or
        // this, which belong to the caller or may be gone when it runs.
        std::shared_ptr<CVVirtualMonitor*> self = m_core.m_pSelf;
        RunOnUiThread([self, id, loadID, hasLoadID, progress] {
            if (*self != nullptr)
                (*self)->Panes().LoadingProgress(id, loadID, hasLoadID, progress);
        });
        return 2;
    }
    case corbant::kLayoutActivateVirtualMonitor: {
        int value = IntOf(in, 0);
        // A missing flag counts as 1 here, unlike the missing value, which counts as 0.
        int flag = IntOf(extra, 1);
        for (const auto& pane : m_core.m_arrPane)
            pane->SetValue(corbant::kLayoutActivateVirtualMonitor, &value, &flag);
        return 2;
    }
    case corbant::kLayoutVirtualMonitorValue:
        // Releases the lock that GetValue takes when it hands out the data unit for
        // kQueryDataUnitValue. The two must pair up: one such command after each query answered
        // with 2, and none after a query answered with 0.
        m_core.m_csLock.Unlock();
        return 2;
    case corbant::kLayoutCrossLink: {
        int on = IntOf(in, 0);
        // The setting is stored under this monitor's index before the panes hear of it, so a pane
        // that reads it back while handling the command finds the new value.
        if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
            layout->SetParam(CVParamLayout::kVirtualMonitorValue, &m_core.m_nMonitorIndex, &on);
        for (const auto& pane : m_core.m_arrPane)
            pane->SetValue(corbant::kLayoutCrossLink, &on, extra);
        return 2;
    }
    case corbant::kLayoutActivateMonitor:
        m_monitor.Data().ActivateForScouts();
        return 2;
    case corbant::kLayoutActiveDataChanged: {
        int one = 1;
        int value = IntOf(in, 0);
        // The panes get a constant 1 as the value and the command's own number as the extra
        // argument, so the number changes its place on the way down.
        for (const auto& pane : m_core.m_arrPane)
            pane->SetValue(corbant::kLayoutActiveDataChanged, &one, &value);
        m_monitor.Data().FollowActiveDataForScouts();
        return 2;
    }
    case corbant::kLayoutShowSequence:
    case corbant::kLayoutShowSequenceOnly:
        // A missing key becomes an empty string, which ReopenForKey accepts: it then reopens
        // without a sequence and ignores the image index.
        ReopenForKey(in != nullptr ? *static_cast<const CString*>(in) : CString(), extra,
                     id == corbant::kLayoutShowSequenceOnly);
        return 2;
    case corbant::kLayoutRestoreDisplaySet:
        m_monitor.AdaptPanesToLayout();
        return 2;
    case corbant::kLayoutForwardPair:
        if (in != nullptr)
            for (const auto& toolbar : m_core.m_arrToolBar)
                toolbar->HidePopupsOutside(POINT{static_cast<int*>(in)[0], static_cast<int*>(in)[1]});
        return 2;
    case corbant::kLayoutPaneRecords: {
        if (in == nullptr || extra == nullptr)
            return 2;
        auto* a = static_cast<_WINDOWPANE_INFO*>(in);
        auto* b = static_cast<_WINDOWPANE_INFO*>(extra);
        // Both panes are looked up before either is touched, so an unknown index leaves the
        // monitor as it was.
        CVWindowPane* paneOfB = m_monitor.FindPaneOf(b->Index);
        CVWindowPane* paneOfA = m_monitor.FindPaneOf(a->Index);
        if (paneOfA == nullptr || paneOfB == nullptr)
            return 2;
        // Both units come off before either pane takes its new record, since each pane receives
        // the other's: with records 0 and 1, pane 0 gets record 1 and pane 1 gets record 0.
        paneOfA->DetachFU();
        paneOfB->DetachFU();
        paneOfA->SetValue(corbant::kLayoutPaneRecords, b, nullptr);
        paneOfB->SetValue(corbant::kLayoutPaneRecords, a, nullptr);
        return 2;
    }
    case corbant::kLayoutPaneValue:
    case corbant::kLayoutPaneExpanded:
        if (in != nullptr)
            SetExpandedPane(in, IntOf(extra, 0), id == corbant::kLayoutPaneValue);
        return 2;
    default:
        for (const auto& pane : m_core.m_arrPane)
            pane->SetValue(id, in, extra);
        return 2;
    }
}

// Needs a unit named "2D" and does nothing without one. The unit is told the wanted image first,
// the data is switched, and then the number left in previous is sent back, so the wanted image
// holds for this one switch.
void CVMonitorPanes::ReopenForKey(const CString& key, const void* imageIndex, bool sequenceOnly)
{
    CVFunctionUnit* unit = m_monitor.FindFUByName(L"2D");
    if (unit == nullptr)
        return;
    // -1 stands for no particular image; it stays when the unit is hidden, the index is missing or
    // the key is empty.
    int index = -1;
    if (unit->IsShowFU() != 0 && imageIndex != nullptr && !key.IsEmpty())
        index = *static_cast<const int*>(imageIndex);
    int previous = 0;
    unit->SetValue(corbant::kUnitFirstImage, &index, &previous);
    if (!sequenceOnly) {
        // CreateData clears the synchronisation info unless this flag is set, so it has to be set
        // before that call and taken back afterwards, in the monitor and in the unit alike.
        m_core.m_bKeepSyncInfo = 1;
        unit->SetValue(corbant::kUnitSequenceMode, &m_core.m_bKeepSyncInfo, nullptr);
    }
    m_monitor.SetPanesBusy(1);
    m_monitor.SetCurrentTool(0, 1, 0);
    if (sequenceOnly) {
        m_monitor.ChangeSequence(key);
        m_monitor.SetPanesBusy(0);
    } else {
        // The study, series and dimension stay and the key goes in as the sequence. The 1 skips
        // the units' stored states, and the 0 after it leaves out the tool refresh.
        m_monitor.CreateData(m_core.m_strStudyUID, m_core.m_strSeriesKey, m_core.m_strDimensionKey, key, 1, 0, nullptr,
                             nullptr, -1, 0);
        m_monitor.SetPanesBusy(0);
        unit->RefreshFU();
        m_core.m_bKeepSyncInfo = 0;
        unit->SetValue(corbant::kUnitSequenceMode, &m_core.m_bKeepSyncInfo, nullptr);
    }
    unit->SetValue(corbant::kUnitFirstImage, &previous, nullptr);
}

// Toolbars follow the progress number of any load: -1 and 1000 enable them, 0 disables them, and a
// number such as 500 leaves them as they are. The panes are told of it when the load ID equals the
// volume ID of the unit shown, so progress of another volume stops here.
void CVMonitorPanes::LoadingProgress(UINT id, int loadID, bool hasLoadID, int progress)
{
    if (progress == -1 || progress == 1000) {
        ZeltoTraceEx(L"----------------MV_DO_IS_LOADING_PROGRESS in VM Enable---------------\n");
        m_monitor.EnableToolbars(1);
    } else if (progress == 0) {
        ZeltoTraceEx(L"----------------MV_DO_IS_LOADING_PROGRESS in VM Disable---------------\n");
        m_monitor.EnableToolbars(0);
    }
    if (m_core.m_pDataUnit == nullptr || !hasLoadID || static_cast<int>(m_core.m_pDataUnit->GetVolumeID()) != loadID)
        return;
    int value = progress;
    for (const auto& pane : m_core.m_arrPane)
        pane->SetValue(id, &value, nullptr);
}

// Expands one pane over the monitor or brings all panes back. With store set, the wish is written
// to the layout and followed; without it, the stored key is read and can overrule a wish to
// collapse.
void CVMonitorPanes::SetExpandedPane(const void* record, int expand, bool store)
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    if (layout == nullptr)
        return;
    const auto& target = *static_cast<const _WINDOWPANE_INFO*>(record);
    int monitor = m_core.m_nMonitorIndex;
    CArrayWindowPane records;
    layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    if (store) {
        // The pane's Index is stored rather than its position in the array, and -1 means that no
        // pane is expanded.
        int key = expand != 0 ? target.Index : -1;
        layout->SetParam(CVParamLayout::kExpandedPane, &key, &monitor);
    } else {
        int stored = -1;
        layout->GetParam(CVParamLayout::kExpandedPane, &stored, &monitor);
        // Collapsing needs both a zero wish and a stored -1. With expand 0 and a stored key of 2
        // the result is 1, and the pane named by the record is expanded.
        expand = expand == 0 && stored == -1 ? 0 : 1;
    }
    m_monitor.ShowToolbars(expand == 0 ? 1 : 0);
    for (const auto& pane : m_core.m_arrPane)
        pane->Move(RECT{0, 0, 0, 0}, 0);
    if (expand != 0) {
        CVWindowPane* expanded = m_monitor.FindPaneOf(target.Index);
        for (const auto& pane : m_core.m_arrPane)
            if (pane.get() != expanded)
                pane->ShowPane(0);
        if (expanded == nullptr)
            return;
        // The expanded pane takes the area of the first pane rectangle below the toolbar strip.
        // With an area from 0 to 1000 and a strip ending at 30, it runs from 30 to 1000; an
        // all-zero strip rectangle means there is none, and the area's own top is used.
        const RECT area = m_monitor.GetInfo().GetPaneRect(0);
        const RECT strip = m_monitor.GetInfo().GetToolbarRect(0);
        const bool noStrip = strip.left == 0 && strip.top == 0 && strip.right == 0 && strip.bottom == 0;
        expanded->Move(RECT{area.left, noStrip ? area.top : strip.bottom, area.right, area.bottom}, 1);
        if (!m_core.m_arrToolBar.empty() && m_core.m_arrToolBar[0]->GetSafeHwnd() != nullptr) {
            m_core.m_arrToolBar[0]->MoveWindow(&strip, FALSE);
            m_core.m_arrToolBar[0]->RedrawWindow(nullptr, nullptr,
                                                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        expanded->Redraw();
        return;
    }
    // Records and panes are matched by position, so the loop stops at the shorter of the two. A
    // pane that still has a view rectangle is just shown; one with an empty rectangle is placed
    // from the ratios in its record.
    for (int k = 0; k < records.GetSize() && k < m_monitor.GetPaneCount(); ++k) {
        CVWindowPane* pane = m_core.m_arrPane[static_cast<size_t>(k)].get();
        const RECT view = pane->GetViewRect();
        if (view.right > view.left && view.bottom > view.top)
            pane->ShowPane(1);
        else
            pane->Move(m_monitor.GetInfo().MapRatio(0, records.GetAt(k)), 1);
        pane->Redraw();
    }
}

// The result isn't a uniform success flag: the window queries answer 2 even when no pane matched
// and out was left alone, while the column query answers 0 after filling out. Callers should
// preset out.
int CVMonitorPanes::GetValue(UINT id, void* out, void* in)
{
    switch (id) {
    case corbant::kQueryUnitOfWindow:
    case corbant::kQueryUnitNameOfWindow:
        for (const auto& pane : m_core.m_arrPane)
            if (pane->GetViewWindow() != nullptr && pane->GetViewWindow() == static_cast<HWND>(in)) {
                pane->GetValue(id, out, nullptr);
                break;
            }
        return 2;
    case corbant::kQueryFirstUnitName:
        for (const auto& pane : m_core.m_arrPane)
            if (pane->GetViewWindow() != nullptr) {
                pane->GetValue(corbant::kQueryUnitNameOfWindow, out, nullptr);
                break;
            }
        return 2;
    case corbant::kQueryDataUnitValue:
        if (m_core.m_pDataUnit == nullptr || out == nullptr)
            return 0;
        // The lock stays held on return, so the unit can't be exchanged by code that takes the
        // same lock while the caller uses it. The caller gives it back with
        // kLayoutVirtualMonitorValue.
        m_core.m_csLock.Lock();
        *static_cast<CVDataUnit**>(out) = m_core.m_pDataUnit;
        return 2;
    case corbant::kQuerySingleOrExpanded: {
        if (out == nullptr)
            return 0;
        IXMonitorManager* monitors = vmonitorlookups::Monitors();
        CString merge = monitors != nullptr ? monitors->GetMergePattern() : CString();
        // Without its dashes the pattern has one digit per position. "2-1" becomes "21": position
        // 0 gets 2 and position 1 gets 1. A pattern whose number is 1, an empty one or a position
        // outside it leaves the count at 1.
        merge.Remove(L'-');
        int count = 1;
        const int position = m_monitor.GetInfo().GetPaneID(0);
        if (!merge.IsEmpty() && std::wcstol(merge.GetString(), nullptr, 10) != 1 && position >= 0 &&
            position < merge.GetLength()) {
            const wchar_t digit[2] = {merge[position], L'\0'};
            count = static_cast<int>(std::wcstol(digit, nullptr, 10));
        }
        // A zero passed in asks for the columns as fitted to this monitor; a missing pointer or
        // another number gets the digit itself.
        if (in != nullptr && *static_cast<int*>(in) == 0)
            count = m_monitor.FitCellColumns(1, count);
        *static_cast<int*>(out) = count;
        return 0;
    }
    default:
        return 0;
    }
}
