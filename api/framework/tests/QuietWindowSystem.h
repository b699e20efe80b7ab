// A window system that shows nothing: no dialog runs (DoModal answers -1), no cursor changes.
// Tests derive from it to answer the dialogs they expect.
#pragma once

#include "api/framework/IWindowSystem.h"

class QuietWindowSystem : public corbant::IWindowSystem {
public:
    INT_PTR DoModal(CDialog*) override { return -1; }
    HWND GetSafeHwnd(CWnd*) override { return nullptr; }
    HCURSOR LoadCursorResource(HINSTANCE, WORD, int) override { return nullptr; }
    void SetCursor(HCURSOR) override {}
    void DestroyCursor(HCURSOR) override {}
    void ShowArrowCursor() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    POINT GetCursorPos() override { return POINT{0, 0}; }
    HINSTANCE GetAppInstance() override { return nullptr; }
};
