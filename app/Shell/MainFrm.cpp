#include "Shell/MainFrm.h"

#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/VelornaApp.h"
#include "Shell/XSystemInfo.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXLogManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "Shell/CommandLine.h"
#include "ui/Joystick.h"
#include "ui/Atom.h"
#include "ui/Dialog.h"
#include "ui/HotKey.h"
#include "ui/MessageStack.h"
#include "ui/PopupMenu.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "xml/XMLDOMDocument.h"
#include "api/host/ViewerMessageIds.h"
#include "Shell/MainFrameHotKeyIds.h"

#include <memory>
#include <unistd.h>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_MESSAGE(WM_CREATE, OnCreateMain)
    ON_MESSAGE(WM_DESTROY, OnDestroyMain)
    ON_MESSAGE(WM_ACTIVATEAPP, OnActivateAppMain)
    ON_MESSAGE(WM_CLOSE, OnCloseMain)
    ON_MESSAGE(WM_TIMER, OnTimerMain)
    ON_MESSAGE(WM_HOTKEY, OnHotKeyMain)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommandMain)
    ON_MESSAGE(CMainFrame::kMsgLoaderNotification, OnLoaderNotification)
    ON_MESSAGE(CMainFrame::kMsgMemoryWarning, OnMemoryWarning)
    ON_MESSAGE(CMainFrame::kMsgFileOpenError, OnFileOpenError)
    ON_MESSAGE(CMainFrame::kMsgAutoLoadingTick, OnRelayTick)
    ON_MESSAGE(CMainFrame::kMsgAdditionalImageTick, OnRelayTick)
    ON_MESSAGE(CMainFrame::kMsgAutoLogOut, OnAutoLogOut)
    ON_MESSAGE(CMainFrame::kMsgReleaseMutex, OnReleaseMutex)
    ON_MESSAGE(CMainFrame::kMsgAutoLogOutDone, OnNothing)
    ON_REGISTERED_MESSAGE(CVelornaApp::s_msgOpenImage, OnOpenImage)
    ON_REGISTERED_MESSAGE(CVelornaApp::s_msgOpenPacsWorklist, OnOpenPacsWorklist)
    ON_REGISTERED_MESSAGE(CVelornaApp::s_msgReqStudyStatusRefresh, OnStudyStatusRefresh)
    ON_REGISTERED_MESSAGE(CVelornaApp::s_msgReqPacsOperation, OnPacsOperation)
    ON_MESSAGE(CMainFrame::kMsgShareImage, OnShareImage)
    ON_MESSAGE(CMainFrame::kMsgOrthoviewStart, OnOrthoviewStart)
    ON_MESSAGE(CMainFrame::kMsgMedisStart, OnMedisStart)
    ON_MESSAGE(CMainFrame::kMsgCardiacImport, OnCardiacImport)
    ON_MESSAGE(MM_JOY1BUTTONDOWN, OnFootSwitchButton)
    ON_MESSAGE(MM_JOY1BUTTONUP, OnFootSwitchButton)
    ON_MESSAGE(CMainFrame::kMsgOutsideCallStudy, OnNothing)
    ON_MESSAGE(CMainFrame::kMsgOutsideCallRelated, OnNothing)
    ON_MESSAGE(CMainFrame::kMsgOutsideCallPatient, OnNothing)
    ON_MESSAGE(CMainFrame::kMsgMonitorSetupDrop, OnNothing)
    ON_MESSAGE(CMainFrame::kMsgIgnored, OnNothing)
END_MESSAGE_MAP()

namespace main_frame {

// Long enough not to spin while a menu or a dialog winds down.
constexpr unsigned int kCloseRetryMs = 50;
// How often the foot switch is asked for again while it is switched on.
constexpr UINT kFootSwitchRetryMs = 2000;

struct HotKeyDef {
    int id;
    UINT modifiers;
    UINT vk;
};
constexpr HotKeyDef kHotKeys[] = {
    {main_frame_hotkey::kLockMonitors, MOD_CONTROL | MOD_SHIFT, VK_DELETE},
    {main_frame_hotkey::kToggleWorklist, MOD_ALT, 'V'},
    {main_frame_hotkey::kToggleViewTitlebars, MOD_ALT, 'W'},
    {main_frame_hotkey::kToggleToolPanel, MOD_ALT, 'T'},
    {main_frame_hotkey::kTogglePresetBoxes, MOD_ALT, 'D'},
    {main_frame_hotkey::kToggleThumbnails, MOD_ALT, 'H'},
    {main_frame_hotkey::kMinimiseOrRestore, MOD_WIN, 'A'},
};

IXCommonModule* Viewer()
{
    return static_cast<IXCommonModule*>(GetHostGlobalObjectFn(corbant::kGlobalViewerModule));
}
IXMonitorManager* Monitors()
{
    return static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager));
}
CXSystemInfo* SystemInfo()
{
    return static_cast<CXSystemInfo*>(static_cast<IXSystemInfo*>(GetHostGlobalObjectFn(corbant::kGlobalSystemInfo)));
}
CVelornaApp* App()
{
    return dynamic_cast<CVelornaApp*>(AfxGetApp());
}

} // namespace main_frame

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class name of its own, by which the user's other programs reach the frame.
    WNDCLASSW existing{};
    if (!::GetClassInfoW(nullptr, kClassName, &existing)) {
        WNDCLASSW wc{CS_DBLCLKS, ::DefWindowProcW, 0,         0, nullptr, nullptr, ::LoadCursorW(nullptr, IDC_ARROW),
                     nullptr,    nullptr,          kClassName};
        ::RegisterClassW(&wc);
    }
    cs.lpszClass = kClassName;
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.hMenu = nullptr; // the frame never has a menu
    return TRUE;
}

LRESULT CMainFrame::OnCreateMain(WPARAM, LPARAM)
{
    if (Default() == -1)
        return -1;
    RegisterHotKeys();
    CXSystemInfo* info = main_frame::SystemInfo();
    if (info != nullptr && info->m_bFootSwitchEnabled)
        SetTimer(kTimerFootSwitch, main_frame::kFootSwitchRetryMs);
    return 0;
}

void CMainFrame::RegisterHotKeys()
{
    for (const auto& key : main_frame::kHotKeys)
        ::RegisterHotKey(m_hWnd, key.id, key.modifiers, key.vk);
}

void CMainFrame::UnregisterHotKeys()
{
    for (const auto& key : main_frame::kHotKeys)
        ::UnregisterHotKey(m_hWnd, key.id);
}

LRESULT CMainFrame::OnDestroyMain(WPARAM, LPARAM)
{
    Default();
    UnregisterHotKeys();
    CXTimeMsg::Release();
    return 0;
}

LRESULT CMainFrame::OnActivateAppMain(WPARAM wParam, LPARAM)
{
    if (wParam) {
        ::RegisterHotKey(m_hWnd, main_frame_hotkey::kLockMonitors, MOD_CONTROL | MOD_SHIFT, VK_DELETE);
        ::SetForegroundWindow(m_hWnd);
        ::SetFocus(m_hWnd);
    } else {
        ::UnregisterHotKey(m_hWnd, main_frame_hotkey::kLockMonitors);
    }
    return Default();
}

int CMainFrame::SetTimer_AutoLoading(int seconds)
{
    if (seconds <= 0 || seconds > 60 || seconds % 10 != 0) {
        ZeltoTrace(L"CMainFrame::SetTimer_AutoLoading Fail\n");
        KillTimer_AutoLoading();
        return 0;
    }
    SetTimer(kTimerAutoLoading, static_cast<UINT>(seconds) * 1000);
    ZeltoTrace(L"CMainFrame::SetTimer_AutoLoading( %d )\n", seconds);
    return 1;
}

void CMainFrame::KillTimer_AutoLoading()
{
    KillTimer(kTimerAutoLoading);
    ZeltoTrace(L"CMainFrame::KillTimer_AutoLoading()\n");
}

int CMainFrame::SetTimer_AdditionalImage(int seconds)
{
    if (seconds <= 0) {
        ZeltoTrace(L"CMainFrame::SetTimer_AdditionalImage Fail\n");
        KillTimer_AdditionalImage();
        return 0;
    }
    SetTimer(kTimerAdditionalImage, static_cast<UINT>(seconds) * 1000);
    ZeltoTrace(L"CMainFrame::SetTimer_AdditionalImage( %d )\n", seconds);
    return 1;
}

void CMainFrame::KillTimer_AdditionalImage()
{
    KillTimer(kTimerAdditionalImage);
}

LRESULT CMainFrame::OnTimerMain(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case kTimerFootSwitch:
        if (CXSystemInfo* info = main_frame::SystemInfo()) {
            if (info->m_bFootSwitchEnabled)
                info->SetFootSwitchCapture(1, m_hWnd);
            else
                KillTimer(kTimerFootSwitch);
        }
        break;
    case kTimerAutoLoading:
        PostMessage(kMsgAutoLoadingTick, corbant::kMsgAutoLoadingCheck, 0);
        break;
    case kTimerAdditionalImage:
        PostMessage(kMsgAdditionalImageTick, corbant::kMsgAdditionalImageCheck, 0);
        break;
    case kTimerOrthoview:
    case kTimerQMass:
    case kTimerQFlow:
        WatchOutsideProgram(static_cast<UINT>(wParam));
        break;
    default:
        break;
    }
    Default();
    return 0;
}

LRESULT CMainFrame::OnRelayTick(WPARAM wParam, LPARAM)
{
    const UINT message = GetCurrentMessage()->message;
    const int relay = message == kMsgAutoLoadingTick ? m_bAutoLoadingRelay : m_bAdditionalImageRelay;
    if (relay)
        SendToViewer(static_cast<UINT>(wParam));
    return 0;
}

void CMainFrame::SendToViewer(UINT id, void* data)
{
    if (IXCommonModule* viewer = main_frame::Viewer())
        viewer->Send(id, nullptr, data);
}

bool CMainFrame::ForegroundIsOurs() const
{
    HWND h = ::GetForegroundWindow();
    while (h != nullptr) {
        if (!::IsWindow(h))
            return false;
        if (h == m_hWnd)
            return true;
        h = ::GetParent(h);
    }
    return false;
}

void CMainFrame::ToggleWorklist()
{
    IXMonitorManager* monitors = main_frame::Monitors();
    if (monitors == nullptr)
        return;
    const HWND worklist = monitors->GetWorklistWindow();
    if (worklist != nullptr && ::IsWindow(worklist) && !::IsWindowVisible(worklist))
        monitors->ShowWorklistOnMonitor(monitors->GetWorklistMonitor(), SW_SHOW, 1);
    else
        monitors->HideWorklist(0);
}

LRESULT CMainFrame::OnHotKeyMain(WPARAM wParam, LPARAM)
{
    switch (static_cast<int>(wParam)) {
    case main_frame_hotkey::kLockMonitors: {
        IXMonitorManager* monitors = main_frame::Monitors();
        if (!IsIconic() && ForegroundIsOurs() && GetHostGlobalObjectFn(corbant::kGlobalStudyListModule) != nullptr &&
            monitors != nullptr && monitors->GetEnabledMonitor(0) != nullptr)
            monitors->LockMonitors(1, 0);
        break;
    }
    case main_frame_hotkey::kToggleWorklist:
        ToggleWorklist();
        break;
    case main_frame_hotkey::kToggleVMTitlebars:
        SendToViewer(corbant::kMsgToggleVMTitlebars);
        break;
    case main_frame_hotkey::kToggleViewTitlebars:
        SendToViewer(corbant::kMsgToggleViewTitlebars);
        break;
    case main_frame_hotkey::kToggleToolPanel:
        SendToViewer(corbant::kMsgToggleToolPanel);
        break;
    case main_frame_hotkey::kTogglePresetBoxes:
        SendToViewer(corbant::kMsgTogglePresetBoxes);
        break;
    case main_frame_hotkey::kToggleThumbnails:
        SendToViewer(corbant::kMsgToggleThumbnailPanel);
        break;
    case main_frame_hotkey::kMinimiseOrRestore:
        if (IsIconic()) {
            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            ::SetForegroundWindow(m_hWnd);
        } else {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainFrame::OnLoaderNotification(WPARAM wParam, LPARAM lParam)
{
    if (wParam != corbant::kMsgLoaderDocument || lParam == 0)
        return 0;
    // The posted reference is the frame's from here on, whatever happens below.
    std::unique_ptr<IXMLDOMDocumentPtr> posted(reinterpret_cast<IXMLDOMDocumentPtr*>(lParam));
    if (IXCommonModule* viewer = main_frame::Viewer()) {
        IXMLDOMDocumentPtr call = *posted;
        viewer->Send(corbant::kMsgLoaderDocument, nullptr, &call);
    }
    return 0;
}

LRESULT CMainFrame::OnMemoryWarning(WPARAM, LPARAM)
{
    if (m_bMemoryWarningShown)
        return 0;
    m_bMemoryWarningShown = 1;
    CXMsgBox box(L"Not enough available memory space.", 2, nullptr);
    box.DoModal();
    m_bMemoryWarningShown = 0;
    return 0;
}

// The loader's worker cannot open a downloaded whole file; it shows no window itself.
LRESULT CMainFrame::OnFileOpenError(WPARAM, LPARAM)
{
    CXMsgBox box(L"File open error", 2, nullptr);
    box.DoModal();
    return 0;
}

LRESULT CMainFrame::OnAutoLogOut(WPARAM, LPARAM)
{
    if (CVelornaApp* app = main_frame::App())
        app->ProcessAutoLogOut();
    return 0;
}

LRESULT CMainFrame::OnReleaseMutex(WPARAM, LPARAM)
{
    if (CVelornaApp* app = main_frame::App())
        app->ReleaseRunningMutex();
    return 0;
}

LRESULT CMainFrame::OnNothing(WPARAM, LPARAM)
{
    return 0;
}

void CMainFrame::CancelForegroundDialogs()
{
    HWND h = ::GetForegroundWindow();
    if (h == nullptr || DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(h)) == nullptr)
        return;
    while (h != nullptr && ::IsWindow(h)) {
        const HWND parent = ::GetParent(h);
        if (CDialog* dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(h))) {
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            if (::IsWindow(h))
                dialog->EndDialog(IDCANCEL);
        }
        h = parent;
    }
}

// The viewer takes its plug-ins' code with it: while another window's handler is still on the
// stack (a context menu's loop, a dialog's owner, a plug-in's own code), the close waits until it
// has returned. The viewer is asked only then, as its answer closes the exams whose windows that
// handler still uses; `retry` says whether it has been asked already.
bool CMainFrame::CloseLater(LPARAM retry)
{
    if (!IsInsideOtherWindowsMessage(m_hWnd))
        return false;
    ZeltoTrace(L"Close main window once the handler below has returned\n");
    ::EndMenu();
    // An open waiting for a file's header under it gives the wait up, so that it returns soon.
    ::CancelUiWaits();
    const HWND self = m_hWnd;
    RunOnUiThreadAfter(main_frame::kCloseRetryMs,
                       [self, retry] { ::PostMessageW(self, WM_SYSCOMMAND, SC_CLOSE, retry); });
    return true;
}

LRESULT CMainFrame::OnSysCommandMain(WPARAM wParam, LPARAM lParam)
{
    if (wParam != SC_CLOSE) {
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return Default();
    }
    ZeltoTrace(L"Start Close main window\n");
    CancelForegroundDialogs();
    if (CloseLater(lParam))
        return 0;
    IXCommonModule* viewer = main_frame::Viewer();
    if (lParam != 1 && m_bConfirmClose && viewer != nullptr &&
        viewer->Send(corbant::kMsgCloseRequest, nullptr, nullptr) == 0)
        return 0;
    KillTimer_AutoLoading();
    KillTimer_AdditionalImage();
    if (CVelornaApp* app = main_frame::App())
        app->DestroyModule(corbant::kGlobalViewerModule);
    CloseWindowHandling();
    ZeltoTrace(L"End Close main window\n");
    return 0;
}

void CMainFrame::CloseWindowHandling()
{
    if (auto* log = static_cast<IXLogManager*>(GetHostGlobalObjectFn(corbant::kGlobalLogManager))) {
        if (auto* info = static_cast<CXInfoFromServer*>(
                static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer))))
            log->WriteLog(0, 2, L"CMainFrame", L"Close", CString(L"User : ") + info->User().GetUserId());
        log->WriteLog(0, 2, L"CVelornaApp", L"InitLogManager", L"Velorna ended");
    }
    ZeltoTrace(L"Start CFrameWnd::OnClose() main window\n");
    // The frame is deleted with its window: nothing of it is touched afterwards.
    DestroyWindow();
    ZeltoTrace(L"End CFrameWnd::OnClose() main window\n");
}

LRESULT CMainFrame::OnCloseMain(WPARAM, LPARAM)
{
    CloseWindowHandling();
    return 0;
}

BOOL CMainFrame::DestroyWindow()
{
    if (CVelornaApp* app = main_frame::App())
        app->DestroyModule(corbant::kGlobalStudyListModule);
    return CFrameWnd::DestroyWindow();
}
