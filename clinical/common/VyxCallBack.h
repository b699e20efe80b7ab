// The progress and cancel channel of long operations: a report goes to a function or to a
// window. An answer of 2 asks the operation to stop.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxTypes.h"

#include "ui/WinDef.h"

using VyxCallBackProc = int (*)(__Vyx_NOTIFY* notify, DWORD user);

// What a posted report carries: the message owns this copy; the receiver reads it while it
// handles the message and keeps no address of it. For the file operations' codes (3, 4, 5) the
// notify's lParam points to the progress inside it; other codes keep their own lParam.
struct __Vyx_POSTED_NOTIFY {
    __Vyx_NOTIFY notify;
    __Vyx_PROGRESS progress;
};

class BREVANT_EXPORT VyxCallBack {
public:
    VyxCallBack() = default;
    VyxCallBack(VyxCallBackProc function, DWORD user);
    VyxCallBack(HWND window, UINT message, DWORD user);
    VyxCallBack(const VyxCallBack&) = default;
    VyxCallBack& operator=(const VyxCallBack&) = default;
    virtual ~VyxCallBack();

    void UseCallbackFunction(VyxCallBackProc function, DWORD user);
    void UseCallbackMessage(HWND window, UINT message, DWORD user, int post);
    void EnableCallback(int enable) { m_bEnabled = enable; }
    int IsCalled() const { return m_bCalled; }

    int CallBack(__Vyx_NOTIFY& notify);
    int CallBack(UINT code, void* pointer, UINT number, LONG_PTR value);

private:
    int PostCopy(const __Vyx_NOTIFY& notify) const;

    VyxCallBackProc m_pFunction = nullptr;
    HWND m_hWnd = nullptr;
    UINT m_nMessage = 0;
    DWORD m_dwUser = 0;
    int m_nMode = 0;
    int m_bPost = 0;
    int m_bEnabled = 1;
    int m_bCalled = 0;
};
