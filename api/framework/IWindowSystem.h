// The few window services behind the modal-dialog and cursor helpers: the window layer's by
// default (UiWindowSystem); tests put their own in. Without one the helpers do nothing
// (DOMODAL answers -1).
#pragma once

#include "api/host/CorbantExport.h"
#include "base/Types.h"
#include "ui/WinDef.h"

class CDialog;
class CWnd;

namespace corbant {

class CORBANT_EXPORT IWindowSystem {
public:
    virtual ~IWindowSystem() = default;
    // The dialog's DoModal; may throw.
    virtual INT_PTR DoModal(CDialog* dialog) = 0;
    virtual HWND GetSafeHwnd(CWnd* window) = 0;
    // A cursor resource of the module at size x size pixels; null when it does not load.
    virtual HCURSOR LoadCursorResource(HINSTANCE module, WORD resourceId, int size) = 0;
    virtual void SetCursor(HCURSOR cursor) = 0;
    virtual void DestroyCursor(HCURSOR cursor) = 0;
    virtual void ShowArrowCursor() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual POINT GetCursorPos() = 0;
    // The application's instance handle (the module that means "no custom cursor").
    virtual HINSTANCE GetAppInstance() = 0;
};

// Answers the previous one; null removes it.
CORBANT_EXPORT IWindowSystem* SetWindowSystem(IWindowSystem* system);
CORBANT_EXPORT IWindowSystem* GetWindowSystem();

} // namespace corbant
