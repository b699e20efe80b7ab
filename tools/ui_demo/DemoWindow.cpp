/*
 * Builds the demo's main window with a few standard controls and a themed panel, and paints
 * samples of GDI drawing: shapes, text, a keyed blit and an XOR band. Creation fills the panel's
 * registry once; each paint then redraws the whole client area and ends with the panel. The Close
 * button destroys the window, and that in turn ends the message loop.
 */
#include "DemoWindow.h"

#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

namespace {
constexpr UINT kCaptionButtons = 32001;  // the layer's own caption-button strip, magenta keyed
constexpr UINT kOkId = 100;
}  // namespace

BEGIN_MESSAGE_MAP(CDemoWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_BN_CLICKED(kOkId, OnOk)
END_MESSAGE_MAP()

BOOL CDemoWindow::CreateDemo(int x, int y)
{
    return CreateEx(0, nullptr, L"Pelidor window layer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 480, 320, nullptr,
                    nullptr);
}

int CDemoWindow::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes the system abandon the window's creation.
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_ok.Create(L"Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(370, 240, 450, 266), this, kOkId);
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 240, 200, 262), this, 101);
    m_edit.SetWindowText(L"Edit me");
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(300, 120, 450, 220), this, 102);
    for (const wchar_t* s : {L"CT  Thorax", L"MR  Knee", L"CR  Hand"}) m_list.AddString(s);
    m_list.SetCurSel(1);
    m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 270, 200, 284), this, 103);
    m_progress.SetPos(60);
    // The result is not used: without the bitmap library the window still opens, and Paint leaves
    // out what the registry lacks.
    m_themed.Init();
    return 0;
}

void CDemoWindow::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd erases nothing, so this fill has to cover the client area before anything else
    // is drawn.
    dc.FillSolidRect(&client, RGB(32, 36, 52));

    // Filled shapes with outlines.
    CBrush red(RGB(220, 40, 40));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    {
        const CSelectedObject brushScope(dc.GetSafeHdc(), red.GetSafeHandle());
        const CSelectedObject penScope(dc.GetSafeHdc(), white.GetSafeHandle());
        dc.Rectangle(&kRedBox);
        CBrush green(RGB(40, 200, 90));
        // Locals end in reverse order, so greenScope goes before the green brush it was given, and
        // the outer scopes go before the red brush and the white pen.
        const CSelectedObject greenScope(dc.GetSafeHdc(), green.GetSafeHandle());
        dc.Ellipse(260, 60, 290, 90);
    }
    dc.Draw3dRect(200, 60, 50, 40, RGB(255, 255, 255), RGB(90, 90, 90));

    // Text in a named Windows face, and turned by 90 degrees.
    CFont font;
    // The size is in tenths of a point: 150 is 15 points at the resolution of dc.
    font.CreatePointFont(150, L"Tahoma", &dc);
    {
        const CSelectedObject fontScope(dc.GetSafeHdc(), font.GetSafeHandle());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(250, 230, 120));
        dc.TextOut(kTextAt.x, kTextAt.y, CString(L"Pelidor"));
        LOGFONTW lf{};
        font.GetLogFont(&lf);
        // Both angles are in tenths of a degree, counter-clockwise, so the text runs upwards from
        // its point.
        lf.lfEscapement = lf.lfOrientation = 900;
        CFont turned;
        turned.CreateFontIndirect(&lf);
        const CSelectedObject turnedScope(dc.GetSafeHdc(), turned.GetSafeHandle());
        dc.TextOut(440, 110, CString(L"DICOM"));
    }

    // The caption-button strip blitted at twice its size with magenta transparent.
    CBitmap strip;
    if (strip.LoadBitmap(kCaptionButtons)) {
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        const CSelectedObject stripScope(mem.GetSafeHdc(), strip.GetSafeHandle());
        dc.TransparentBlt(kButtonsBlit.left, kButtonsBlit.top, 128, 28, &mem, 0, 0, 64, 14, RGB(255, 0, 255));
    }

    // A band drawn with XOR: white stripes inverted over the background.
    dc.SetROP2(R2_XORPEN);
    CPen xorPen(PS_SOLID, 1, RGB(255, 255, 255));
    {
        const CSelectedObject penScope(dc.GetSafeHdc(), xorPen.GetSafeHandle());
        // XOR with white inverts the background, RGB(32, 36, 52) to RGB(223, 219, 203). The step
        // of 2 gives ten lines, y 120 to 138, with untouched rows between them.
        for (int y = kXorBand.top; y < kXorBand.bottom; y += 2) {
            dc.MoveTo(kXorBand.left, y);
            dc.LineTo(kXorBand.right, y);
        }
    }
    // Without this, later pen drawing in this DC would be combined by XOR too.
    dc.SetROP2(R2_COPYPEN);

    // Themed elements from a registry and its bitmap library.
    m_themed.Paint(dc);
}

void CDemoWindow::OnDestroy()
{
    CWnd::OnDestroy();
    PostQuitMessage(0);
}

void CDemoWindow::OnOk() { DestroyWindow(); }
