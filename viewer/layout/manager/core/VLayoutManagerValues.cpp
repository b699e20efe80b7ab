// The numbered queries of the layout manager; answers go through the pointers.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/LayoutQueryIds.h"
#include "base/StringArray.h"
#include "ui/ComboBox.h"
#include "ui/User.h"
#include "viewer/layout/ScoutDataInfo.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <vector>

namespace vlayoutmanagervalues {

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

bool HasPaneWindow(CVVirtualMonitor* monitor, HWND window)
{
    for (int p = 0; window != nullptr && p < monitor->GetPaneCount(); ++p)
        if (CVWindowPane* pane = monitor->GetPane(p); pane != nullptr && pane->GetViewWindow() == window)
            return true;
    return false;
}

} // namespace vlayoutmanagervalues

int CVLayoutManager::GetValue(UINT id, void* p1, void* p2)
{
    using namespace vlayoutmanagervalues;
    if (m_pCore->m_pParamLayout == nullptr)
        return 0;
    switch (id) {
    case corbant::kQueryUnitOfWindow:
    case corbant::kQueryUnitNameOfWindow:
        for (const auto& monitor : m_pCore->m_virtualMonitors)
            if (monitor->GetValue(id, p1, p2) == 2)
                break;
        return 0;
    case corbant::kQueryFrameIndex:
        for (int i = 0; p1 != nullptr && i < GetViewerFrameCount(); ++i)
            if (m_pCore->m_frames[static_cast<size_t>(i)].get() == p2) {
                *static_cast<int*>(p1) = i;
                break;
            }
        return 0;
    case corbant::kQueryVirtualMonitorAtPoint:
        if (p1 != nullptr && p2 != nullptr)
            m_pCore->AnswerHitTest(static_cast<const POINT*>(p1), static_cast<int*>(p2));
        return 0;
    case corbant::kQueryActiveDataUnitValue:
        if (CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex()))
            monitor->GetValue(corbant::kQueryDataUnitValue, p1, nullptr);
        return 0;
    case corbant::kQueryMonitorValueOfWindow:
    case corbant::kQueryVirtualMonitorOfWindow: {
        if (p1 == nullptr || p2 == nullptr)
            return 0;
        const HWND window = *static_cast<HWND*>(p2);
        for (int i = 0; i < GetVirtualMonitorCount(); ++i) {
            if (!HasPaneWindow(GetVirtualMonitor(i), window))
                continue;
            if (id == corbant::kQueryVirtualMonitorOfWindow)
                *static_cast<int*>(p1) = i;
            else
                m_pCore->m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorValue, 0, &i, p1);
            break;
        }
        return 0;
    }
    case corbant::kQueryDataUnitValue: {
        if (p1 == nullptr || m_pCore->m_pParamLayout == nullptr)
            return 0;
        _WINDOWPANE_INFO pane;
        if (m_pCore->m_pParamLayout->GetParam(CVParamLayout::kPaneRecord, 0, &pane, p1) != 0)
            if (CVVirtualMonitor* monitor = GetVirtualMonitor(pane.ImageSetIndex))
                monitor->GetValue(corbant::kQueryDataUnitValue, p2, nullptr);
        return 0;
    }
    case corbant::kQueryHoveredDataUnit:
        if (CVVirtualMonitor* monitor = GetVirtualMonitor(m_pCore->m_nHoverIndex); monitor != nullptr && p1 != nullptr)
            *static_cast<CVDataUnit**>(p1) = monitor->GetDataUnit();
        return 0;
    case corbant::kQueryMonitorBesideStudyList:
        if (p1 != nullptr)
            *static_cast<int*>(p1) = m_pCore->AnswerSideMonitor();
        return 0;
    case corbant::kQuerySingleOrExpanded: {
        IXMonitorManager* monitors = vlayoutmanagervalues::Monitors();
        if (p1 == nullptr || p2 == nullptr || monitors == nullptr)
            return 0;
        const auto* point = static_cast<const POINT*>(p1);
        int monitor = monitors->GetMonitorIndexAtPoint(point->x, point->y, 1);
        int count = 0;
        for (const auto& candidate : m_pCore->m_virtualMonitors)
            if (candidate->GetFirstMonitor() == monitor)
                ++count;
        int expanded = -1;
        m_pCore->m_pParamLayout->GetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &expanded, &monitor);
        *static_cast<int*>(p2) = count == 1 ? 1 : (expanded >= 0 ? 1 : 0);
        return 0;
    }
    case corbant::kQueryPaneUnitLayout:
        if (p2 != nullptr) {
            const auto* record = static_cast<const _WINDOWPANE_INFO*>(p2);
            if (CVVirtualMonitor* monitor = GetVirtualMonitor(record->ImageSetIndex))
                if (CVWindowPane* pane = monitor->FindPaneOf(record->Index))
                    pane->GetValue(corbant::kQueryPaneUnitLayout, p1, nullptr);
        }
        return 0;
    case corbant::kQuery2DUnitAt:
        if (p1 != nullptr && p2 != nullptr) {
            CVVirtualMonitor* monitor = GetVirtualMonitor(*static_cast<int*>(p1));
            *static_cast<CVFunctionUnit**>(p2) = monitor != nullptr ? monitor->FindFUByName(L"2D") : nullptr;
        }
        return 0;
    case corbant::kQueryProtocolAETitles:
    case corbant::kQueryProtocolModalities:
    case corbant::kQueryProtocolBodyParts:
        m_pCore->CollectSorted(id, p1, p2);
        return 0;
    case corbant::kQueryScoutData: {
        if (p2 == nullptr)
            return 0;
        // The list passes to the asker, who frees it.
        auto* records = m_pCore->m_virtualMonitors.empty() ? nullptr : new std::vector<_SCOUT_DATAINFO>();
        for (int i = 0; records != nullptr && i < GetVirtualMonitorCount(); ++i) {
            _SCOUT_DATAINFO record;
            CVVirtualMonitor* monitor = GetVirtualMonitor(i);
            monitor->GetImageSetKeys(record.Keys[0], record.Keys[1], record.Keys[2], record.Keys[3]);
            record.MonitorID = monitor->GetMonitorWnd();
            m_pStudies->FillScoutImage(monitor, record);
            record.SeriesUIDs = monitor->GetKeptKeyList();
            records->push_back(record);
        }
        *static_cast<std::vector<_SCOUT_DATAINFO>**>(p2) = records;
        return 0;
    }
    case corbant::kQueryHoveredSeriesList:
        if (CVVirtualMonitor* monitor = GetVirtualMonitor(m_pCore->m_nHoverIndex); monitor != nullptr && p1 != nullptr) {
            CStringList* list = monitor->GetKeptKeyList();
            m_pStudies->FillSeriesList(monitor, list);
            *static_cast<CStringList**>(p1) = list;
        }
        else if (p1 != nullptr && m_pCore->m_nHoverIndex >= 0)
            *static_cast<CStringList**>(p1) = nullptr;
        return 0;
    case corbant::kQueryActiveFirstUnitName:
        if (CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex()))
            monitor->GetValue(corbant::kQueryFirstUnitName, p1, nullptr);
        return 0;
    default:
        return 0;
    }
}

void CVLayoutCore::AnswerHitTest(const POINT* point, int* out) const
{
    IXMonitorManager* monitors = vlayoutmanagervalues::Monitors();
    if (monitors == nullptr)
        return;
    const int inUse = monitors->GetMonitorIndexAtPoint(point->x, point->y, 1);
    CVViewerFrm* frame = m_manager.FindViewerFrame(inUse);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || !::IsWindow(frame->GetSafeHwnd()))
        return;
    POINT client = *point;
    frame->ScreenToClient(&client);
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (m_virtualMonitors[static_cast<size_t>(i)]->HitTest(client.x, client.y, inUse) != 0) {
            *out = i;
            return;
        }
}

int CVLayoutCore::AnswerSideMonitor() const
{
    IXMonitorManager* monitors = vlayoutmanagervalues::Monitors();
    const int inUse = GetMonitorsInUse();
    int worklistMonitor = -1;
    const HWND worklist = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    if (worklist != nullptr && ::IsWindowVisible(worklist) && inUse > 1) {
        RECT rect{0, 0, 0, 0};
        ::GetWindowRect(worklist, &rect);
        const int x = (rect.left + rect.right) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        int position = -1;
        for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
            IXMonitor* monitor = monitors->GetMonitor(i);
            if (monitor == nullptr || monitor->IsEnabled() == 0)
                continue;
            ++position;
            RECT area{0, 0, 0, 0};
            monitor->GetMonitorRect(&area);
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
                worklistMonitor = position;
                break;
            }
        }
    }
    const CVVirtualMonitor* active = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    const int activeMonitor = active != nullptr ? active->GetFirstMonitor() : 0;
    if (worklistMonitor != activeMonitor)
        return activeMonitor;
    return worklistMonitor < inUse - 1 ? worklistMonitor + 1 : worklistMonitor - 1;
}

// Sorted as the window layer's sorted combo box sorts, in a hidden one on the first frame.
void CVLayoutCore::CollectSorted(UINT id, void* names, void* ids)
{
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVViewerFrm* host = m_manager.GetViewerFrame(0);
    if (protocols == nullptr || names == nullptr || ids == nullptr || host == nullptr || host->GetSafeHwnd() == nullptr)
        return;
    CComboBox box;
    if (!box.Create(WS_CHILD | CBS_HASSTRINGS | CBS_SORT | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), host, 0xFFF0))
        return;
    int more = 1;
    for (int position = 0; more != 0; ++position) {
        int entryID = 0;
        CString text;
        if (id == corbant::kQueryProtocolAETitles)
            more = protocols->GetAETitle(position, &entryID, &text);
        else if (id == corbant::kQueryProtocolModalities)
            more = protocols->GetModality(position, &entryID, &text);
        else
            more = protocols->GetBodypart(position, &entryID, &text);
        if (text.IsEmpty())
            continue;
        const int item = box.AddString(text);
        if (item >= 0)
            box.SetItemData(item, static_cast<DWORD_PTR>(entryID));
    }
    auto* textOut = static_cast<CStringArray*>(names);
    auto* idOut = static_cast<std::vector<int>*>(ids);
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        textOut->Add(text);
        idOut->push_back(static_cast<int>(box.GetItemData(i)));
    }
    box.DestroyWindow();
}
