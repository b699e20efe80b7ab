// One window pane of a virtual monitor, as far as the layout manager uses it.
#pragma once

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
};
