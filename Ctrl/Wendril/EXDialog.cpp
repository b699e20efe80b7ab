/*
 * Paints a dialog's background, frame and caption from a theme and puts its static and button
 * children under matching themes. WindowProc directs all of this; without a theme, messages go to
 * CDialog after the cleanup on WM_DESTROY. The positions of the frame elements are cached in
 * m_elements, which hit testing and caption presses read, so they are recalculated after the
 * window moves, resizes or is shown. Screen updates are locked around some steps, with m_locked
 * recording whether this dialog holds the lock.
 */
#include "Wendril/EXDialog.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/UChildInfo4Dialog.h"
#include "ui/PaintDC.h"


IMPLEMENT_DYNCREATE(CEXDialog, CDialog)

namespace ex_dialog {

constexpr UINT kNcUahDrawCaption = 0xAE; // the system's own caption painting, never wanted here

} // namespace ex_dialog

CEXDialog::CEXDialog() = default;

CEXDialog::CEXDialog(const wchar_t* templateName, CWnd* parent) : CDialog(templateName, parent) {}

CEXDialog::CEXDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CEXDialog::~CEXDialog()
{
    // The window may still stand (a dialog object ended without its window): give the
    // subclassed children back their own procedures before their objects go.
    UnsubClassChild();
    EmptyChildInfo();
}

void CEXDialog::DoDataExchange(CDataExchange*) {}

void CEXDialog::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXDialogTheme*>(theme)); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a window with
// just a border would pass a simple non-zero test.
bool CEXDialog::HasCaption() const { return (GetStyle() & WS_CAPTION) == WS_CAPTION; }

// Keeps the pointer without copying the theme, so the theme must outlive its use here. Null
// removes the theme and leaves the children unsubclassed.
void CEXDialog::SetTheme(CEXDialogTheme* theme)
{
    m_pTheme = theme;
    SubClassChild();
    if (!m_hWnd) return;
    CRect rect;
    CWnd::GetWindowRect(&rect);
    HWND parent = ::GetParent(m_hWnd);
    const bool child = (GetStyle() & WS_CHILD) && parent;
    if (child) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    // Builds the outer rectangle outward from the present client area, so the new frame does not
    // eat into it. With a client area of (100,100)-(300,200), a border of 4 and a caption of 20,
    // the window becomes (96,76)-(304,204). A maximized window keeps its rectangle.
    if (m_pTheme && HasCaption() && !IsZoomed()) {
        CRect client;
        CWnd::GetClientRect(&client);
        CWnd::ClientToScreen(&client);
        const int border = static_cast<int>(m_pTheme->m_nBorderWidth);
        const int caption = static_cast<int>(m_pTheme->m_nCaptionHeight);
        rect = CRect(client.left - border, client.top - caption - border, client.right + border, client.bottom + border);
    }
    // SWP_FRAMECHANGED forces a WM_NCCALCSIZE even when the size is unchanged; without it the old
    // frame measurements would stay in force.
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_FRAMECHANGED);
}

void CEXDialog::GetClientRect(RECT* rect) const { CWnd::GetClientRect(rect); }

const CUChildInfo4Dialog* CEXDialog::GetChildInfo(int index) const { return m_childInfo.Get(index); }

// ---- children ---------------------------------------------------------------------------

void CEXDialog::SubClassChild()
{
    // Releases the children first, so a repeated call or a change of theme does not subclass them
    // twice.
    UnsubClassChild();
    if (m_pTheme && m_hWnd) m_children.SubClass(m_hWnd, static_cast<ITheme*>(m_pTheme->m_pStaticTheme), static_cast<ITheme*>(m_pTheme->m_pButtonTheme));
}

void CEXDialog::SubClassStatic(CWnd* wnd) { m_children.SubClassStatic(wnd, m_pTheme ? static_cast<ITheme*>(m_pTheme->m_pStaticTheme) : nullptr); }

void CEXDialog::SubClassButton(CWnd* wnd) { m_children.SubClassButton(wnd, m_pTheme ? static_cast<ITheme*>(m_pTheme->m_pButtonTheme) : nullptr); }

void CEXDialog::UnsubClassChild() { m_children.UnsubClass(); }

void CEXDialog::UnsubClassStatic() { m_children.UnsubClassStatic(); }

void CEXDialog::UnsubClassButton() { m_children.UnsubClassButton(); }

void CEXDialog::EmptyChildInfo() { m_childInfo.Empty(); }

void CEXDialog::RegChildInfo()
{
    if (m_pTheme && m_hWnd) m_childInfo.Register(m_hWnd);
}

void CEXDialog::MoveChildByChildInfo(float zoom) { m_childInfo.Move(zoom, true); }

// ---- geometry ---------------------------------------------------------------------------

SNcFrameLook CEXDialog::Look() const { return NcFrameLookOf(m_pTheme); }

void CEXDialog::CalcElementPos()
{
    if (m_pTheme) CNcFramePainter::CalcElements(*this, Look(), m_elements);
}

void CEXDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    // The first rectangle is valid for both forms of the message, since a FALSE wParam passes a
    // plain RECT at the same address. The default handling then works on the adjusted rectangle.
    if (m_pTheme && params && HasCaption())
        CNcFramePainter::AdjustClient(params->rgrc[0], GetStyle(), GetExStyle(), static_cast<int>(m_pTheme->m_nBorderWidth),
                                      static_cast<int>(m_pTheme->m_nCaptionHeight));
}

LRESULT CEXDialog::OnNcHitTest(CPoint point)
{
    // A negative result means that no frame element was hit, and the client area is tried next.
    const LRESULT hit = CNcFramePainter::HitTest(m_elements, GetStyle(), point);
    if (hit >= 0) return hit;
    if (m_elements.client.PtInRect(point)) return HTCLIENT;
    // Goes straight to the base class, as a call to this class's WindowProc would come back here.
    // The casts keep negative screen coordinates: -5 travels as 0xFFFB and is read back as -5.
    return CDialog::WindowProc(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// ---- painting ---------------------------------------------------------------------------

void CEXDialog::DrawDialog()
{
    if (!m_hWnd || !IsWindowVisible() || !m_pTheme) return;
    CPaintDC dc(this);
    DrawDialog(&dc);
}

void CEXDialog::DrawDialog(CPaintDC* dc)
{
    if (!dc || !m_hWnd || !IsWindowVisible() || !m_pTheme) return;
    CRect client;
    CWnd::GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // The background is composed off screen and copied in one step, which avoids flicker.
    CMemoryCanvas canvas(*dc, client.Size());
    canvas.dc().FillSolidRect(&client, m_pTheme->m_crBk);
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXDialog::DrawNcDialog()
{
    if (m_hWnd && m_pTheme && HasCaption()) CNcFramePainter::Draw(*this, Look());
}

// ---- messages ---------------------------------------------------------------------------

void CEXDialog::LockUpdates()
{
    // Windows lets one window at a time be locked, so the call can fail. Recording success keeps
    // UnlockUpdates from releasing a lock that this dialog did not take.
    if (!m_locked) m_locked = CWnd::LockWindowUpdate() != FALSE;
}

void CEXDialog::UnlockUpdates()
{
    if (!m_locked) return;
    CWnd::UnlockWindowUpdate();
    m_locked = false;
}

void CEXDialog::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    if (!m_pTheme) {
        Default();
        return;
    }
    // The handle is copied because a command may destroy the window, after which neither the
    // elements nor the default handling may be touched.
    const HWND self = m_hWnd;
    // The layer's default issues these commands at the press as well; the dialog sends them
    // itself, so the default is left out for a press on a drawn button.
    bool sent = true;
    if (hitTest == HTMINBUTTON && m_elements.minimize.PtInRect(point)) {
        SendMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
        if (::IsWindow(self)) CalcElementPos();
    } else if (hitTest == HTMAXBUTTON && m_elements.maximize.PtInRect(point)) {
        SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (::IsWindow(self)) CalcElementPos();
    } else {
        // The close box too: the layer closes at the release, which then never reaches the
        // window below the dialog.
        sent = false;
    }
    if (!sent && ::IsWindow(self)) Default();
}

void CEXDialog::OnDestroy()
{
    UnsubClassChild();
    EmptyChildInfo();
    UnlockUpdates();
}

LRESULT CEXDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Comes before the theme test so that cleanup also runs without a theme. The parent gets
    // WM_DESTROY before its children are destroyed, so they can still be unsubclassed.
    if (message == WM_DESTROY) OnDestroy();
    if (!m_pTheme) return CDialog::WindowProc(message, wParam, lParam);
    const HWND self = m_hWnd;
    const bool firstCursor = message == WM_SETCURSOR && m_bFirstCursor;
    switch (message) {
    case WM_PAINT:
        DrawDialog();
        {
            // Validates the update region when DrawDialog returned before painting; otherwise
            // Windows would keep sending WM_PAINT.
            CPaintDC dc(this);
        }
        return 0;
    case WM_SETCURSOR:
        if (firstCursor) {
            // The style is saved before WS_CLIPCHILDREN is added, so it can be restored after the
            // default handling.
            m_styleOnCursor = GetStyle();
            LockUpdates();
            ModifyStyle(0, WS_CLIPCHILDREN);
        }
        break;
    case WM_WINDOWPOSCHANGING: UnlockUpdates(); break;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE: CalcElementPos(); break;
    case WM_NCACTIVATE:
    case ex_dialog::kNcUahDrawCaption:
    // Answers without the default handling, which would paint the system caption over the drawn
    // one. For WM_NCACTIVATE, non-zero also lets the activation change go ahead.
    case WM_UPDATEUISTATE: return 1;
    case WM_NCCALCSIZE:
        OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case WM_NCPAINT: DrawNcDialog(); return 0;
    case WM_ERASEBKGND:
        if (m_nEraseBkgndMode) DrawDialog();
        // Non-zero reports the background as erased, so the class brush is not used.
        return 1;
    case WM_NCHITTEST: return OnNcHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_SHOWWINDOW: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        if (::IsWindow(self)) CalcElementPos();
        return r;
    }
    case WM_NCLBUTTONDOWN: {
        LockUpdates();
        OnNcLButtonDown(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (!::IsWindow(self)) return 0;
        // The move or size loop runs after this returns here, so nothing would unlock it.
        UnlockUpdates();
        DrawNcDialog();
        return 0;
    }
    default: break;
    }
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    // The default handling may have destroyed or detached the window, so nothing below may use it
    // then.
    if (!::IsWindow(self) || m_hWnd != self) return result;
    // The default handling of WM_SETTEXT can repaint the system caption, so the themed frame is
    // drawn over it again.
    if (message == WM_SETTEXT) DrawNcDialog();
    if (firstCursor && m_pTheme) {
        UnlockUpdates();
        ModifyStyle(WS_CLIPCHILDREN, 0);
        // Removing the bit and then adding the saved style leaves WS_CLIPCHILDREN set if the
        // dialog had it before, and clear if not.
        ModifyStyle(0, m_styleOnCursor);
        m_bFirstCursor = 0;
    }
    return result;
}
