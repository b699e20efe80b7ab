/*
 * Runs the floating toolbar window: CreateFloating builds the popup and the toolbox inside it, and
 * from then on window messages drive the rest. The toolbox is attached to the toolbox data
 * manager's change subject by raw pointer, so DestroyToolbox has to detach it before the object
 * goes. Size changes pick the toolbox's state and lay it out, while Close shrinks the window to
 * nothing and hides it without destroying it.
 */
#include "viewer/toolbox/VDlgFloatToolbar.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "ui/WinMessages.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VToolboxContainer.h"

namespace float_toolbar {

constexpr int kProtocolShown = 180;
constexpr int kNoProtocolShown = 181;
constexpr int kLayoutMode = 103;

CVSubject* ToolbarState()
{
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
    return toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr;
}

CPoint ScreenPointOf(const MSG* msg)
{
    // The casts to short keep the sign: on a monitor left of the primary one, a low word of 0xFFFF
    // must read as -1, not 65535.
    CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
    ::ClientToScreen(msg->hwnd, &point);
    return point;
}

} // namespace float_toolbar

BEGIN_MESSAGE_MAP(CVDlgFloatToolbar, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgFloatToolbar::CVDlgFloatToolbar() = default;

CVDlgFloatToolbar::~CVDlgFloatToolbar()
{
    DestroyToolbox();
}

BOOL CVDlgFloatToolbar::CreateFloating(CWnd* parent)
{
    if (!CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), parent, 0))
        return FALSE;
    // The floating toolbox always lies across the top.
    m_toolbox = std::make_unique<CVToolboxContainer>();
    m_toolbox->SetFloating(1);
    m_toolbox->CreateContainer(this, kToolboxId);
    if (CVSubject* state = float_toolbar::ToolbarState())
        state->Attach(m_toolbox.get());
    return TRUE;
}

void CVDlgFloatToolbar::DestroyToolbox()
{
    if (m_toolbox == nullptr)
        return;
    // Detach comes first, so the subject keeps no pointer to a toolbox that is about to be freed.
    // A second call, from the destructor after OnDestroy, finds null and returns.
    if (CVSubject* state = float_toolbar::ToolbarState())
        state->Detach(m_toolbox.get());
    if (m_toolbox->GetSafeHwnd() != nullptr)
        m_toolbox->DestroyWindow();
    m_toolbox.reset();
}

void CVDlgFloatToolbar::OnDestroy()
{
    DestroyToolbox();
    Default();
}

int CVDlgFloatToolbar::StateCodeFor(int layoutMode, bool protocolShown)
{
    using namespace float_toolbar;
    // Mode 0 wins over the protocol flag, so (0, true) still gives 103, and OnSize also passes 0
    // when there is no layout manager.
    if (layoutMode == 0)
        return kLayoutMode;
    return protocolShown ? kProtocolShown : kNoProtocolShown;
}

void CVDlgFloatToolbar::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    // Size messages can arrive while CreateEx is still running, before the toolbox exists.
    if (m_toolbox == nullptr || m_toolbox->GetSafeHwnd() == nullptr)
        return;
    if (cx > 0 && cy > 0) {
        auto* layout = static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
        auto* protocols = static_cast<CVHPManager*>(GetViewerObject(corbant::kViewerHPManager));
        const int mode = layout != nullptr ? layout->GetMode() : 0;
        const bool shown = protocols != nullptr && protocols->GetCurrentHPinMonitor(GetMonitorIndexOfWindow(this, 0)) != nullptr;
        m_toolbox->UpdateState(StateCodeFor(mode, shown), 0, 1);
        m_toolbox->MoveWindow(0, 0, cx, cy, TRUE);
        m_toolbox->RecalcLayout();
    }
    // The pop-ups belong to the place the toolbox left.
    m_toolbox->HidePopups();
}

void CVDlgFloatToolbar::Close()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    // The empty size reaches OnSize as 0 by 0, which skips the layout but still hides the
    // toolbox's pop-ups.
    MoveWindow(0, 0, 0, 0, TRUE);
    ShowWindow(SW_HIDE);
}

BOOL CVDlgFloatToolbar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_RBUTTONDOWN) {
        // Kept in screen coordinates, because press and release may come from different child
        // windows, each with its own client origin.
        const CPoint point = float_toolbar::ScreenPointOf(msg);
        m_rightDown = POINT{point.x, point.y};
    } else if (msg->message == WM_RBUTTONUP && m_frame != nullptr) {
        const CPoint point = float_toolbar::ScreenPointOf(msg);
        // Only a release on the very pixel of the press opens the menu and is swallowed; after a
        // drag the message goes on as usual.
        if (point.x == m_rightDown.x && point.y == m_rightDown.y) {
            m_frame->ShowContextMenu(point, 0, 1);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}
