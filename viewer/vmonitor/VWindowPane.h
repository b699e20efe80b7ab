// One window pane of a virtual monitor, as far as the layout manager uses it.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVWindowPane {
public:
    virtual ~CVWindowPane() = default;
    int GetPaneID() const { return m_nPaneID; }
    void SetPaneID(int id) { m_nPaneID = id; }
    virtual HWND GetViewWindow() { return nullptr; }
    // Command 8300 resets the pane.
    virtual int SetValue(UINT /*id*/, void* /*first*/, void* /*second*/) { return 0; }
    virtual int GetValue(UINT /*id*/, void* /*first*/, void* /*second*/) { return 0; }
    virtual void Redraw() {}

private:
    int m_nPaneID = -1;

public:
    // Placement by the maximise commands: flag 1 moves and redraws, 0 only moves.
    virtual void MoveTo(const RECT* /*rect*/, int /*flag*/) {}
    virtual void Show(int /*show*/) {}
    virtual void SetExpanded(int /*expanded*/) {}
    virtual CString GetFUName() { return CString(); }
    // The loading progress of its function unit: -1 none, 1000 finished.
    virtual int GetLoadingProgress() { return -1; }
};
