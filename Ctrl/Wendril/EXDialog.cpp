#include "Wendril/EXDialog.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXStatic.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/UChildInfo4Dialog.h"
#include "ui/ComboBox.h"
#include "ui/PaintDC.h"
#include "ui/WindowDC.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CEXDialog, CDialog)

namespace ex_dialog {

constexpr UINT kNcUahDrawCaption = 0xAE; // the system's own caption painting, never wanted here

bool IsClass(HWND hwnd, const wchar_t* name)
{
    wchar_t buffer[256] = {};
    ::GetClassNameW(hwnd, buffer, 256);
    return wcscasecmp(buffer, name) == 0;
}

int Scaled(LONG value, float zoom) { return static_cast<int>(static_cast<float>(value) * zoom); }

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

bool CEXDialog::HasCaption() const { return (GetStyle() & WS_CAPTION) == WS_CAPTION; }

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
    if (m_pTheme && HasCaption() && !IsZoomed()) {
        CRect client;
        CWnd::GetClientRect(&client);
        CWnd::ClientToScreen(&client);
        const int border = static_cast<int>(m_pTheme->m_nBorderWidth);
        const int caption = static_cast<int>(m_pTheme->m_nCaptionHeight);
        rect = CRect(client.left - border, client.top - caption - border, client.right + border, client.bottom + border);
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_FRAMECHANGED);
}

void CEXDialog::GetClientRect(RECT* rect) const { CWnd::GetClientRect(rect); }

const CUChildInfo4Dialog* CEXDialog::GetChildInfo(int index) const
{
    if (index < 0 || index >= GetCountOfChildInfo()) return nullptr;
    return m_childInfo[static_cast<std::size_t>(index)].get();
}

// ---- children ---------------------------------------------------------------------------

void CEXDialog::SubClassChild()
{
    UnsubClassChild();
    if (!m_pTheme || !m_hWnd) return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (ex_dialog::IsClass(child, L"Static") && (id == -1 || id == 0xFFFF)) SubClassStatic(CWnd::FromHandle(child));
        else if (ex_dialog::IsClass(child, L"Button")) SubClassButton(CWnd::FromHandle(child));
    }
}

void CEXDialog::SubClassStatic(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd) return;
    if (dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(wnd->m_hWnd))) return;
    auto label = std::make_unique<CEXStatic>();
    if (!label->SubclassWindow(wnd->m_hWnd)) return;
    label->SetTheme(m_pTheme ? m_pTheme->m_pStaticTheme : nullptr);
    m_statics.push_back(std::move(label));
}

void CEXDialog::SubClassButton(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd) return;
    // A button the program already subclassed keeps its own object.
    WNDCLASSW cls{};
    if (!::GetClassInfoW(nullptr, L"Button", &cls)) return;
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd->m_hWnd, GWLP_WNDPROC)) != cls.lpfnWndProc) return;
    if (CWnd::FromHandlePermanent(wnd->m_hWnd)) return;
    auto button = std::make_unique<CEXButton>();
    if (!button->SubclassWindow(wnd->m_hWnd)) return;
    button->SetTheme(m_pTheme ? m_pTheme->m_pButtonTheme : nullptr);
    m_buttons.push_back(std::move(button));
}

void CEXDialog::UnsubClassChild()
{
    UnsubClassStatic();
    UnsubClassButton();
}

void CEXDialog::UnsubClassStatic()
{
    while (!m_statics.empty()) {
        if (::IsWindow(m_statics.back()->m_hWnd)) m_statics.back()->UnsubclassWindow();
        else m_statics.back()->m_hWnd = nullptr;
        m_statics.pop_back();
    }
}

void CEXDialog::UnsubClassButton()
{
    while (!m_buttons.empty()) {
        if (::IsWindow(m_buttons.back()->m_hWnd)) m_buttons.back()->UnsubclassWindow();
        else m_buttons.back()->m_hWnd = nullptr;
        m_buttons.pop_back();
    }
}

void CEXDialog::EmptyChildInfo()
{
    while (!m_childInfo.empty()) m_childInfo.pop_back();
}

void CEXDialog::RegChildInfo()
{
    if (!m_pTheme || !m_hWnd) return;
    EmptyChildInfo();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto info = std::make_unique<CUChildInfo4Dialog>();
        info->m_hChild = child;
        ::GetWindowRect(child, &info->m_rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&info->m_rect), 2);
        m_childInfo.push_back(std::move(info));
    }
}

void CEXDialog::MoveChildByChildInfo(float zoom)
{
    for (const auto& info : m_childInfo) {
        const HWND child = info->m_hChild;
        if (!::IsWindow(child)) continue;
        const bool combo = ex_dialog::IsClass(child, L"ComboBox") ||
                           dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(child)) != nullptr;
        const int fieldHeight = combo ? static_cast<int>(::SendMessageW(child, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) : 0;
        const CRect& r = info->m_rect;
        const int left = ex_dialog::Scaled(r.left, zoom), top = ex_dialog::Scaled(r.top, zoom);
        const int right = ex_dialog::Scaled(r.right, zoom), bottom = ex_dialog::Scaled(r.bottom, zoom);
        ::MoveWindow(child, left, top, right - left, bottom - top, TRUE);
        if (combo && fieldHeight > 0 && ::IsWindow(child)) {
            const auto height = static_cast<WORD>(ex_dialog::Scaled(fieldHeight, zoom));
            ::SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
        }
    }
}

// ---- geometry ---------------------------------------------------------------------------

void CEXDialog::CalcElementPos()
{
    if (!m_pTheme || !m_pTheme->m_pImageSysButton || !m_hWnd) return;
    if (!HasCaption()) {
        m_rcCaption.SetRectEmpty();
        m_rcMinButton.SetRectEmpty();
        m_rcMaxButton.SetRectEmpty();
        m_rcCloseButton.SetRectEmpty();
        return;
    }
    const CSize button = m_pTheme->m_pImageSysButton->GetSize();
    const int bw = button.cx, bh = button.cy;
    const int gap = static_cast<int>(m_pTheme->m_nSysButtonGap);
    const int border = static_cast<int>(m_pTheme->m_nBorderWidth);
    CWnd::GetWindowRect(&m_rcWindow);
    CWnd::GetClientRect(&m_rcClient);
    CWnd::ClientToScreen(&m_rcClient);
    const CRect& w = m_rcWindow;
    int top = 0, bottom = 0, x = 0;
    if (IsIconic()) {
        m_rcCaption = CRect(w.left, w.top + border, w.right, w.bottom);
        top = m_rcCaption.top;
        bottom = w.bottom;
        x = w.right;
    } else {
        m_rcCaption = CRect(m_rcClient.left, w.top + border, m_rcClient.right, m_rcClient.top);
        const int d = std::max(0, (m_rcCaption.Height() - bh) / 2);
        top = m_rcCaption.top + d;
        bottom = std::min<int>(m_rcCaption.bottom, m_rcCaption.top + bh);
        x = m_rcCaption.right - static_cast<int>(m_pTheme->m_nSysButtonRightMargin);
    }
    m_rcCloseButton = CRect(x - bw, top, x, bottom);
    m_rcMaxButton = CRect(m_rcCloseButton.left - gap - bw, top, m_rcCloseButton.left - gap, bottom);
    m_rcMinButton = CRect(m_rcMaxButton.left - gap - bw, top, m_rcMaxButton.left - gap, bottom);
}

void CEXDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    if (m_pTheme && params && HasCaption()) {
        // Out by the system's frame, in by the theme's, so that the default leaves the theme's.
        RECT system{0, 0, 0, 0};
        ::AdjustWindowRectEx(&system, GetStyle(), FALSE, GetExStyle());
        const int border = static_cast<int>(m_pTheme->m_nBorderWidth);
        const int caption = static_cast<int>(m_pTheme->m_nCaptionHeight);
        RECT& r = params->rgrc[0];
        r.left += system.left + border;
        r.top += system.top + border + caption;
        r.right += system.right - border;
        r.bottom += system.bottom - border;
    }
}

LRESULT CEXDialog::OnNcHitTest(CPoint point)
{
    const DWORD style = GetStyle();
    if ((style & WS_MINIMIZEBOX) && m_rcMinButton.PtInRect(point)) return HTMINBUTTON;
    if ((style & WS_MAXIMIZEBOX) && m_rcMaxButton.PtInRect(point)) return HTMAXBUTTON;
    if ((style & WS_SYSMENU) && m_rcCloseButton.PtInRect(point)) return HTCLOSE;
    if (m_rcCaption.PtInRect(point)) return HTCAPTION;
    if (m_rcClient.PtInRect(point)) return HTCLIENT;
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
    CMemoryCanvas canvas(*dc, client.Size());
    canvas.dc().FillSolidRect(&client, m_pTheme->m_crBk);
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXDialog::DrawSystemButtons(CDC& dc, const CRect& band, int& right) const
{
    IImage* image = m_pTheme->m_pImageSysButton;
    const DWORD style = GetStyle();
    if (!image || !(style & WS_SYSMENU)) return;
    const int bw = image->GetSize().cx;
    const int gap = static_cast<int>(m_pTheme->m_nSysButtonGap);
    int x = band.right - static_cast<int>(m_pTheme->m_nSysButtonRightMargin);
    image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, 2);
    x -= bw + gap;
    if (style & WS_MAXIMIZEBOX) image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, IsZoomed() ? 3 : 1);
    x -= bw + gap;
    if (style & WS_MINIMIZEBOX) image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, 0);
    right = x - bw - 2;
}

void CEXDialog::CopyNonClient(CDC& target, CDC& source, const CRect& w, const CRect& band) const
{
    const int b = static_cast<int>(m_pTheme->m_nBorderWidth);
    const CRect strips[] = {
        CRect(w.left, w.top, w.right, w.top + b), CRect(w.left, w.bottom - b, w.right, w.bottom),
        CRect(w.left, w.top + b, w.left + b, w.bottom - b), CRect(w.right - b, w.top + b, w.right, w.bottom - b), band};
    for (const CRect& s : strips)
        if (!s.IsRectEmpty()) target.BitBlt(s.left, s.top, s.Width(), s.Height(), &source, s.left, s.top, SRCCOPY);
}

void CEXDialog::DrawNcDialog()
{
    if (!m_hWnd || !IsWindowVisible() || !m_pTheme || !HasCaption()) return;
    CRect w;
    CWnd::GetWindowRect(&w);
    w.OffsetRect(-w.left, -w.top);
    if (w.IsRectEmpty()) return;
    const int border = static_cast<int>(m_pTheme->m_nBorderWidth);
    CRect band = w;
    band.DeflateRect(border, border, border, border);
    band.bottom = band.top + static_cast<int>(m_pTheme->m_nCaptionHeight);
    CWindowDC target(this);
    CMemoryCanvas canvas(target, w.Size());
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&w, m_pTheme->m_crFrame);
    if (m_pTheme->m_pImageFrame) m_pTheme->m_pImageFrame->Draw(&dc, w, 0, 0);
    dc.FillSolidRect(&band, m_pTheme->m_crCaption);
    if (m_pTheme->m_pImageCaption) m_pTheme->m_pImageCaption->Draw(&dc, band, 0, 0);
    int left = band.left, right = band.right;
    if (IImage* icon = m_pTheme->m_pImageIcon; icon && (GetStyle() & WS_SYSMENU)) {
        icon->Draw(&dc, CRect(band.left, 0, band.left + icon->GetSize().cx, band.bottom), 0, 0);
        left = band.left + icon->GetSize().cx;
    }
    DrawSystemButtons(dc, band, right);
    CRFont* font = m_pTheme->m_pFontSetTitle ? m_pTheme->m_pFontSetTitle->GetFont(0) : nullptr;
    if (font) {
        CString title;
        GetWindowText(title);
        const UINT align = font->GetAlign();
        font->SetAlign(33);
        font->Draw(&dc, CRect(left, 0, right, band.bottom), title, 0, 1, 0, 1, 1);
        font->SetAlign(align);
    }
    CopyNonClient(target, dc, w, band);
}

// ---- messages ---------------------------------------------------------------------------

void CEXDialog::LockUpdates()
{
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
    const HWND self = m_hWnd;
    // The layer's default issues these commands at the press as well; the dialog sends them
    // itself, so the default is left out for a press on a drawn button.
    bool sent = true;
    if (hitTest == HTMINBUTTON && m_rcMinButton.PtInRect(point)) {
        SendMessage(WM_SYSCOMMAND, IsIconic() ? SC_RESTORE : SC_MINIMIZE, 0);
        if (::IsWindow(self)) CalcElementPos();
    } else if (hitTest == HTMAXBUTTON && m_rcMaxButton.PtInRect(point)) {
        SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (::IsWindow(self)) CalcElementPos();
    } else if (hitTest == HTCLOSE && m_rcCloseButton.PtInRect(point)) {
        SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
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
    if (message == WM_DESTROY) OnDestroy();
    if (!m_pTheme) return CDialog::WindowProc(message, wParam, lParam);
    const HWND self = m_hWnd;
    const bool firstCursor = message == WM_SETCURSOR && m_bFirstCursor;
    switch (message) {
    case WM_PAINT:
        DrawDialog();
        {
            CPaintDC dc(this);
        }
        return 0;
    case WM_SETCURSOR:
        if (firstCursor) {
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
    case WM_UPDATEUISTATE: return 1;
    case WM_NCCALCSIZE:
        OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case WM_NCPAINT: DrawNcDialog(); return 0;
    case WM_ERASEBKGND:
        if (m_nEraseBkgndMode) DrawDialog();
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
    if (!::IsWindow(self) || m_hWnd != self) return result;
    if (message == WM_SETTEXT) DrawNcDialog();
    if (firstCursor && m_pTheme) {
        UnlockUpdates();
        ModifyStyle(WS_CLIPCHILDREN, 0);
        ModifyStyle(0, m_styleOnCursor);
        m_bFirstCursor = 0;
    }
    return result;
}
