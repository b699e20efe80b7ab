// The frame's documents, views and docked bars.
#include "ui/FrameWnd.h"

#include "ui/Accelerator.h"
#include "ui/ControlBar.h"
#include "ui/CreateContext.h"
#include "ui/DocTemplate.h"
#include "ui/Document.h"
#include "ui/DropFiles.h"
#include "ui/FrameworkIds.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/View.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    UI_ENTRY(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The context serves one creation: the member is cleared before use, so the frame keeps no
    // pointer to it afterwards.
    CCreateContext* context = m_pCreateContext;
    m_pCreateContext = nullptr;
    if (context != nullptr && !OnCreateClient(cs, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* made = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(made);
    if (view == nullptr) {
        delete made;
        return nullptr;
    }
    RECT client{};
    GetClientRect(&client);
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) {
        delete view;  // no window: PostNcDestroy never ran
        return nullptr;
    }
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_pViewActive = view; }

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* first = nullptr;
    // A document can have views in other frames; only the first one whose parent is this frame is
    // taken.
    if (doc != nullptr)
        for (int i = 0; i < doc->GetViewCount(); ++i)
            if (CView* view = doc->GetView(i); view != nullptr && view->GetParent() == this && first == nullptr)
                first = view;
    // With no document, or none of its views directly in this frame, fall back on the pane that
    // OnCreateClient made with the id AFX_IDW_PANE_FIRST.
    if (first == nullptr)
        if (auto* pane = dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))))
            first = pane;
    if (m_pViewActive == nullptr && first != nullptr)
        SetActiveView(first);
    if (first != nullptr)
        first->OnInitialUpdate();
    RecalcLayout();
    if (makeVisible) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
    DelayUpdateControlBars();
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    DWORD side = dockBarId & CBRS_ALIGN_ANY;
    if (side == 0)
        side = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    // Without an earlier EnableDocking the frame's style is 0, so allowed is 0 and the loop picks
    // no side.
    const DWORD allowed = bar->GetDockingStyle() & m_dwFrameDockStyle;
    // The first side the bar names that both it and the frame allow.
    for (DWORD bit : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        if ((side & bit) && (allowed & bit)) {
            // With side 0x3000 (left and top) and allowed 0x1000, top fails the test and left is
            // taken: side becomes 0x1000.
            side = bit;
            break;
        }
    // Zero or several bits name no single edge, so the bar is left as it was.
    if (!(side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT))
        return;
    bar->SetDockedSide(side);
    // Docking a bar again can change its side but keeps its place in the order. The list holds
    // bare pointers that RecalcLayout follows, so a bar must outlive its use there.
    if (std::find(m_dockedBars.begin(), m_dockedBars.end(), bar) == m_dockedBars.end())
        m_dockedBars.push_back(bar);
    bar->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    RECT r{};
    GetClientRect(&r);
    // Bars take room in docking order. In an 800 x 600 client area, a top bar 30 high and then a
    // left bar 100 wide leave the pane 700 x 570 at (100, 30); docked the other way round, the top
    // bar would be only 700 wide.
    for (CControlBar* bar : m_dockedBars) {
        // Hidden bars take no room, which is how ShowControlBar gives their space back to the
        // pane.
        if (bar->GetSafeHwnd() == nullptr || !bar->IsVisible())
            continue;
        const DWORD side = bar->GetDockedSide();
        const SIZE size = bar->CalcFixedLayout(FALSE, side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM);
        if (side == CBRS_ALIGN_TOP) {
            bar->MoveWindow(r.left, r.top, r.right - r.left, size.cy);
            // The clamp keeps r from turning inside out: with 20 left and a bar 30 high, top stops
            // at bottom and the rest is 0 high.
            r.top = std::min(r.bottom, r.top + size.cy);
        } else if (side == CBRS_ALIGN_BOTTOM) {
            bar->MoveWindow(r.left, r.bottom - size.cy, r.right - r.left, size.cy);
            r.bottom = std::max(r.top, r.bottom - size.cy);
        } else if (side == CBRS_ALIGN_LEFT) {
            bar->MoveWindow(r.left, r.top, size.cx, r.bottom - r.top);
            r.left = std::min(r.right, r.left + size.cx);
        } else if (side == CBRS_ALIGN_RIGHT) {
            bar->MoveWindow(r.right - size.cx, r.top, size.cx, r.bottom - r.top);
            r.right = std::max(r.left, r.right - size.cx);
        }
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // Only the main frame closes documents; another frame just destroys its own window.
    if (app != nullptr && app->m_pMainWnd == this)
        if (CDocTemplate* t = app->GetFirstDocTemplate())
            t->CloseAllDocuments(FALSE);
    DestroyWindow();
}

void CFrameWnd::UpdateControlBars()
{
    // Cleared first, so that a request made while the bars update posts a new message instead of
    // being lost.
    m_updatePending = false;
    // The loop runs over a copy because a bar's update may dock another bar, and push_back would
    // invalidate the iterators.
    const std::vector<CControlBar*> bars = m_dockedBars;
    for (CControlBar* bar : bars)
        if (bar->GetSafeHwnd() != nullptr)
            bar->OnUpdateCmdUI(this, TRUE);
}

void CFrameWnd::DelayUpdateControlBars()
{
    if (m_updatePending || m_hWnd == nullptr)
        return;
    // Requests made before the message arrives share it. A failed post leaves the flag false, so
    // the next call tries again.
    m_updatePending = PostMessage(WM_IDLEUPDATECMDUI, 0, 0) != FALSE;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateControlBars();
    return 0;
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId)
{
    m_hAccelTable = LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    if (m_hAccelTable != nullptr && msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN))
        return TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg) != 0;
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // Code 0 is a command itself. The pass is only posted here, so the bars are not updated ahead
    // of the command's handler.
    if (code == 0)
        DelayUpdateControlBars();
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, extra, handlerInfo);
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    SetActiveWindow();
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    std::vector<CString> paths;
    for (UINT i = 0; i < count; ++i) {
        // A null buffer asks for the length without the terminator, hence the extra element below.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::vector<wchar_t> buffer(length + 1, L'\0');
        DragQueryFileW(drop, i, buffer.data(), length + 1);
        paths.emplace_back(buffer.data());
    }
    // DragFinish frees the drop's memory, so the paths are copied out before it and opened after.
    DragFinish(drop);
    CWinApp* app = AfxGetApp();
    for (const CString& path : paths)
        if (app != nullptr)
            app->OpenDocumentFile(path);
}
