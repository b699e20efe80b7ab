// The application object's message filter, which offers key presses to the viewer's key map,
// and the automatic log-out.
#include "Shell/AppTrace.h"
#include "Shell/MainFrm.h"
#include "Shell/VelornaApp.h"

#include "api/host/IXCommonModule.h"
#include "api/host/ViewerMessageIds.h"
#include "ui/Dialog.h"
#include "ui/FrameWnd.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

namespace velorna_app_keys {

CString ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    CString text(name);
    text.MakeLower();
    return text;
}

// Text fields keep their keys.
bool IsTextField(HWND window)
{
    const CString name = ClassOf(window);
    return name == L"edit" || name == L"combobox" || name.Find(L"richedit") == 0;
}

bool IsDialog(HWND window)
{
    return ClassOf(window) == L"#32770";
}

// The dialog itself counts: a message box with the focus on its own window keeps its Return.
bool LiesInDialog(HWND window)
{
    for (HWND up = window; up != nullptr; up = ::GetParent(up))
        if (IsDialog(up))
            return true;
    return false;
}

} // namespace velorna_app_keys

BOOL CVelornaApp::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->hwnd == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return CWinApp::PreTranslateMessage(msg);
    // A key press is the focus window's; a copy that reaches its parents is offered no more.
    const bool focused = ::GetFocus() == msg->hwnd;
    if (focused && m_bStopViewerKeys == 0 && m_pViewerModule != nullptr && !velorna_app_keys::IsTextField(msg->hwnd) &&
        !velorna_app_keys::LiesInDialog(msg->hwnd)) {
        if (m_pViewerModule->Send(corbant::kMsgKeyMessage, nullptr, msg) >= 1)
            return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
}

int CVelornaApp::ProcessAutoLogOut()
{
    for (HWND window = ::GetForegroundWindow(); window != nullptr && ::IsWindow(window);) {
        const HWND parent = ::GetParent(window);
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (velorna_app_keys::IsDialog(window)) {
            ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
            auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
            if (dialog != nullptr && ::IsWindow(window))
                dialog->EndDialog(IDCANCEL);
        } else if (dynamic_cast<CFrameWnd*>(object) != nullptr) {
            break;
        }
        window = parent;
    }
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (frame != nullptr) {
        frame->m_bConfirmClose = 0;
        frame->SendMessage(CMainFrame::kMsgAutoLogOutDone, 0, 0);
    }
    ZeltoTrace(L"SC_CLOSE in CVelornaApp::ProcessAutoLogOut\n");
    const HWND main = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    return ::PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}
