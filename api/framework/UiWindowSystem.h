// The window services of the modal-dialog and cursor helpers over the window layer.
#pragma once

#include "api/framework/IWindowSystem.h"
#include "api/host/CorbantExport.h"

namespace corbant {

class CORBANT_EXPORT UiWindowSystem : public IWindowSystem {
public:
    static UiWindowSystem& Instance();

    INT_PTR DoModal(CDialog* dialog) override;
    HWND GetSafeHwnd(CWnd* window) override;
    // The layer loads a cursor at its own size.
    HCURSOR LoadCursorResource(HINSTANCE module, WORD resourceId, int size) override;
    void SetCursor(HCURSOR cursor) override;
    // Cursors of the layer are shared; nothing to free.
    void DestroyCursor(HCURSOR cursor) override {}
    void ShowArrowCursor() override;
    // The application's wait cursor, counted as the class library counts it.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    POINT GetCursorPos() override;
    HINSTANCE GetAppInstance() override;

private:
    int m_waitCount = 0;
};

} // namespace corbant
