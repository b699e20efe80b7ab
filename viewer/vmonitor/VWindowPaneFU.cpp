// Binding a unit named by a pane record to the pane. The data-unit and presentation-state half
// of the binding follows with the opening of data; until then a pane binds the unit alone.
#include "viewer/vmonitor/VWindowPane.h"

#include "api/framework/VFunctionUnit.h"
#include "api/render2d/VWnd.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

int CVWindowPane::ChangeFU(const _WINDOWPANE_INFO& record, int applyLayout)
{
    const _WINDOWPANE_INFO copy = record;
    CVFunctionUnit* unit = m_pOwner != nullptr ? m_pOwner->FindFUByName(copy.FUName) : nullptr;
    if (unit == nullptr) {
        SetPaneState(2011);
        RedrawAll();
        return 0;
    }
    if (unit == m_pFU)
        return 0;
    if (m_pWnd != nullptr) {
        m_pWnd->SetUnitState(2010);
        if (m_pWnd->GetSafeHwnd() != nullptr)
            m_pWnd->EnableWindow(TRUE);
    }
    m_pFU = unit;
    unit->Stop();
    AttachToolWindow(true);
    if (applyLayout != 0) {
        int pair[2] = {1, 1};
        GetCellLayoutPair(copy, pair);
        CString property = copy.FUProperty;
        unit->SetValue(5520, &property, pair);
    }
    UpdatePositionInfo(0);
    Redraw();
    return 1;
}

int CVWindowPane::ChangeFUKeepData(const _WINDOWPANE_INFO& record, int applyLayout)
{
    return ChangeFU(record, applyLayout);
}

int CVWindowPane::AttachFUWithData(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit)
{
    (void)dataUnit;
    CVFunctionUnit* unit = m_pOwner != nullptr ? m_pOwner->FindFUByName(record.FUName) : nullptr;
    if (unit == nullptr || unit == m_pFU)
        return 0;
    m_pFU = unit;
    m_nPaneID = record.Index;
    unit->Stop();
    AttachToolWindow(true);
    return 2;
}

int CVWindowPane::LoadFUPS(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit)
{
    (void)record;
    return m_pFU != nullptr && dataUnit != nullptr ? 1 : 0;
}

void CVWindowPane::ApplyLayoutInfo()
{
    if (m_pFU == nullptr)
        return;
    _WINDOWPANE_INFO record;
    if (!ReadRecord(record))
        record.Index = m_nPaneID;
    int pair[2] = {1, 1};
    GetCellLayoutPair(record, pair);
    CString property = record.FUProperty;
    m_pFU->SetValue(5520, &property, pair);
}
