#include "Ylvane/XDlgCommon.h"

#include "Ylvane/XBitmap.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/YlvaneEntry.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/ResourceModule.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"
#include "ui/WindowDC.h"

IMPLEMENT_DYNAMIC(CXDlgCommon, CDialog)

namespace dlg_common {

constexpr int kCaptionDepth = 20; // a point this far below the top is on the caption strip
constexpr int kRound = 11; // the corner ellipses of the window's region
enum : UINT {
    kMinimise = 16029, kCorner = 16030, kCaptionTile = 16031, kClose = 16032, kClosePressed = 16033,
    kMaximise = 16034, kMaximisePressed = 16035, kOrnament = 16036, kMinimisePressed = 16037,
};

// The library's bitmaps, loaded with its module as the resource module.
struct FrameBitmaps {
    CXBitmap corner, cornerMirrored, ornament, tile, close, closePressed, maximise, maximisePressed, minimise, minimisePressed;
    FrameBitmaps()
    {
        const HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(GetModuleHandleGUI());
        corner.LoadBitmapW(kCorner, RT_BITMAP);
        cornerMirrored.LoadBitmapW(kCorner, RT_BITMAP);
        cornerMirrored.Invert(1, 0);
        ornament.LoadBitmapW(kOrnament, RT_BITMAP);
        tile.LoadBitmapW(kCaptionTile, RT_BITMAP);
        close.LoadBitmapW(kClose, RT_BITMAP);
        closePressed.LoadBitmapW(kClosePressed, RT_BITMAP);
        maximise.LoadBitmapW(kMaximise, RT_BITMAP);
        maximisePressed.LoadBitmapW(kMaximisePressed, RT_BITMAP);
        minimise.LoadBitmapW(kMinimise, RT_BITMAP);
        minimisePressed.LoadBitmapW(kMinimisePressed, RT_BITMAP);
        AfxSetResourceHandle(previous);
    }
};

void Blit(CDC& dc, CBitmap& bitmap, int x, int y, int w, int h)
{
    if (!bitmap.m_hObject) return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    const CSelectedObject bitmapScope(mem.GetSafeHdc(), bitmap.GetSafeHandle());
    dc.BitBlt(x, y, w, h, &mem, 0, 0, SRCCOPY);
}

} // namespace dlg_common

CXDlgCommon::CXDlgCommon(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CXDlgCommon::~CXDlgCommon() = default;

BOOL CXDlgCommon::Create(UINT templateId, CWnd* parent)
{
    if (!m_hModule) return CDialog::Create(templateId, parent);
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hModule);
    const BOOL made = CDialog::Create(templateId, parent);
    AfxSetResourceHandle(previous);
    return made;
}

BOOL CXDlgCommon::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

std::vector<int> CXDlgCommon::CaptionTiles(int width)
{
    std::vector<int> at;
    for (int x = 23; x < width - 33; x += 30) at.push_back(x);
    return at;
}

int CXDlgCommon::GetSysButtonsHitTest(CPoint point) const
{
    const DWORD style = GetStyle();
    if (!(style & WS_SYSMENU)) return BUTTON_NONE;
    CRect w;
    GetWindowRect(&w);
    if (point.y - w.top >= dlg_common::kCaptionDepth) return BUTTON_NONE;
    if (point.x > w.right - 23) return BUTTON_CLOSE;
    if ((style & WS_MAXIMIZEBOX) && point.x > w.right - 44) return BUTTON_MAXIMIZE;
    if ((style & WS_MINIMIZEBOX) && point.x > w.right - 65 && point.x <= w.right - 44) return BUTTON_MINIMIZE;
    return BUTTON_NONE;
}

void CXDlgCommon::SetRoundRegion(int width, int height)
{
    HRGN region = ::CreateRoundRectRgn(0, 0, width, height, dlg_common::kRound, dlg_common::kRound);
    ::SetWindowRgn(m_hWnd, region, TRUE);
}

void CXDlgCommon::DrawFrame()
{
    if (!m_hWnd || !IsWindowVisible()) return;
    CRect window;
    GetWindowRect(&window);
    const int W = window.Width(), H = window.Height();
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    CWindowDC target(this);
    CRgn clip;
    clip.CreateRoundRectRgn(0, 0, W, H, dlg_common::kRound, dlg_common::kRound);
    CRgn inner;
    inner.CreateRectRgnIndirect(&client);
    clip.CombineRgn(&clip, &inner, RGN_DIFF);
    target.SelectClipRgn(&clip);
    dlg_common::FrameBitmaps bitmaps;
    {
        CXBufferDC dc(target.GetSafeHdc(), CRect(0, 0, W, H));
        dc.FillSolidRect(0, 0, W, H, RGB(0, 0, 0));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush face(RGB(230, 230, 230));
        {
            const CSelectedObject penScope(dc.GetSafeHdc(), pen.GetSafeHandle());
            const CSelectedObject faceScope(dc.GetSafeHdc(), face.GetSafeHandle());
            dc.RoundRect(0, 0, W - 1, H - 1, 14, 14);
        }
        dc.FillSolidRect(1, 20, 1, H - 26, RGB(92, 95, 122));
        dc.FillSolidRect(2, 20, 3, H - 26, RGB(25, 26, 37));
        dc.FillSolidRect(W - 3, 20, 1, H - 26, RGB(92, 95, 122));
        dc.FillSolidRect(W - 6, 20, 3, H - 26, RGB(25, 26, 37));
        dc.FillSolidRect(22, H - 3, W - 42, 1, RGB(92, 95, 122));
        dc.FillSolidRect(22, H - 6, W - 42, 3, RGB(25, 26, 37));
        dc.FillSolidRect(10, 1, W - 20, 1, RGB(149, 169, 214));
        for (const int x : CaptionTiles(W)) dlg_common::Blit(dc, bitmaps.tile, x, 2, 30, 17);
        dlg_common::Blit(dc, bitmaps.corner, 1, H - 23, 21, 21);
        dlg_common::Blit(dc, bitmaps.cornerMirrored, W - 23, H - 23, 21, 21);
        dlg_common::Blit(dc, bitmaps.ornament, 1, 1, 22, 19);
        dlg_common::Blit(dc, m_nPressed == BUTTON_CLOSE ? bitmaps.closePressed : bitmaps.close, W - 23, 1, 21, 19);
        const DWORD style = GetStyle();
        if (style & WS_MAXIMIZEBOX) dlg_common::Blit(dc, m_nPressed == BUTTON_MAXIMIZE ? bitmaps.maximisePressed : bitmaps.maximise, W - 44, 1, 21, 19);
        else dlg_common::Blit(dc, bitmaps.tile, W - 44, 2, 21, 17);
        if (style & WS_MINIMIZEBOX) dlg_common::Blit(dc, m_nPressed == BUTTON_MINIMIZE ? bitmaps.minimisePressed : bitmaps.minimise, W - 65, 1, 21, 19);
        else dlg_common::Blit(dc, bitmaps.tile, W - 65, 2, 21, 17);
        CString title;
        GetWindowText(title);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        CRect text(30, 0, W - 70, 20);
        dc.DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
    }
    target.SelectClipRgn(nullptr);
}

void CXDlgCommon::OnButtonUp(CPoint client)
{
    const int pressed = m_nPressed;
    m_nPressed = BUTTON_NONE;
    DrawFrame();
    ::ReleaseCapture();
    CPoint screen = client;
    ClientToScreen(&screen);
    if (GetSysButtonsHitTest(screen) != pressed) return;
    switch (pressed) {
    case BUTTON_CLOSE: SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case BUTTON_MAXIMIZE:
        SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
        if (::IsWindow(m_hWnd)) SendMessage(WM_PAINT);
        break;
    case BUTTON_MINIMIZE: SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    default: break;
    }
}

LRESULT CXDlgCommon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        // Dialogs of this kind have no menu here; the border is the drawn frame.
        m_crBack = RGB(108, 111, 133);
        ModifyStyle(WS_BORDER, 0);
        return r;
    }
    case WM_NCCALCSIZE: {
        if (lParam) {
            RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            r.left += 6 - m_rcMargins.left;
            r.top += 20 - m_rcMargins.top;
            r.right += m_rcMargins.right - 7;
            r.bottom += m_rcMargins.bottom - 7;
        }
        break;
    }
    case WM_NCHITTEST: {
        const LRESULT hit = CDialog::WindowProc(message, wParam, lParam);
        CRect w;
        GetWindowRect(&w);
        // The layer answers the border where a pop-up without one has nowhere.
        const bool nowhere = hit == HTNOWHERE || (hit == HTBORDER && !(GetStyle() & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)));
        if (nowhere && GET_Y_LPARAM(lParam) - w.top < dlg_common::kCaptionDepth) return HTCAPTION;
        return hit;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) {
            const int button = GetSysButtonsHitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            if (button != BUTTON_NONE) {
                SetCapture();
                m_nPressed = button;
                DrawFrame();
                // The layer's default would start moving the window under the press.
                return 0;
            }
        }
        break;
    case WM_LBUTTONUP:
        if (m_nPressed == BUTTON_NONE) break;
        OnButtonUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        if (m_nPressed != BUTTON_NONE) {
            m_nPressed = BUTTON_NONE;
            DrawFrame();
        }
        break;
    case WM_WINDOWPOSCHANGING: {
        const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE)) SetRoundRegion(pos->cx, pos->cy);
        return r;
    }
    case WM_NCPAINT: DrawFrame(); return 0;
    case WM_NCACTIVATE: DrawFrame(); return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CXBufferDC buffer(dc.GetSafeHdc(), client);
        buffer.FillSolidRect(&client, m_crBack);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
