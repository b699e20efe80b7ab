#include "ControlTestKit.h"

#include "TestSupport.h"

#include "Wendril/IImage.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "testkit/ui/Pump.h"
#include "ui/WinApp.h"

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <cstring>

void PumpMessages(int ms)
{
    // Three rounds a pump: what one round's messages post is handled in the same call.
    testkit::PumpFor(std::chrono::milliseconds(ms), [] {
        AfxPumpPendingMessages();
        AfxPumpPendingMessages();
    });
}

void MouseTo(CWnd& wnd, CPoint client)
{
    wnd.ClientToScreen(&client);
    SetCursorPos(client.x, client.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    PumpMessages();
}

void LeftButton(bool down)
{
    mouse_event(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpMessages();
}

void Wheel(int delta)
{
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta), 0);
    PumpMessages();
}

CTestHost::CTestHost(int width, int height)
{
    CreateEx(0, L"AfxWnd", L"Host", WS_POPUP | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr);
    UpdateWindow();
    PumpMessages();
}

CTestHost::~CTestHost()
{
    if (m_hWnd) DestroyWindow();
}

int CTestHost::CountCommands(WPARAM wParam, LPARAM lParam) const
{
    int n = 0;
    for (const Message& m : messages) n += m.message == WM_COMMAND && m.wParam == wParam && m.lParam == lParam;
    return n;
}

int CTestHost::Count(UINT message) const
{
    int n = 0;
    for (const Message& m : messages) n += m.message == message;
    return n;
}

LRESULT CTestHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND || std::find(watched.begin(), watched.end(), message) != watched.end())
        messages.push_back({message, wParam, lParam});
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kFill);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}

CControlKit::CControlKit() { m_mngr.SetResModuleNm(TestBitmapLibraryName()); }

CRImageMap* CControlKit::Face(int row)
{
    return m_mngr.RegRImageMapAfterCreate(CString(), m_next++, kBitmapFaces, CSize(10, 10), 0, row);
}

IImage* CControlKit::Mark()
{
    return m_mngr.RegRImageAfterCreate(CString(), m_next++, kBitmapFaces, CSize(10, 10), 0, 0);
}

CRGrip* CControlKit::Grip()
{
    return m_mngr.RegRGripAfterCreate(CString(), m_next++, kBitmapFaces, CSize(10, 10), 0, 4);
}

CRFont* CControlKit::Font(COLORREF color, int size)
{
    CString name;
    name.Format(L"font%u", m_next++);
    return m_mngr.RegRFontAfterCreate(name, L"DejaVu Sans", size, color, 0, 0, 0x22, CSize());
}

CRFontSet* CControlKit::FontSet(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled)
{
    auto* set = new CRFontSet;
    const COLORREF colors[4] = {normal, hover, pressed, disabled};
    for (int state = 0; state < 4; ++state) set->SetFont(state, Font(colors[state]));
    CString name;
    name.Format(L"set%u", m_next++);
    m_mngr.RegFontSet(name, set);
    return set;
}

CScreenShot::CScreenShot(CWnd& wnd)
{
    wnd.UpdateWindow();
    PumpMessages();
    // A real X server shows the window some time after it was painted: the host's top-right
    // pixel, which no test covers, tells when the screen has it.
    testkit::PumpUntil([&] {
        Grab(wnd);
        return At(m_width - 1, 0) == CTestHost::kFill;
    });
}

void CScreenShot::Grab(CWnd& wnd)
{
    RECT r{};
    wnd.GetClientRect(&r);
    POINT origin{0, 0};
    wnd.ClientToScreen(&origin);
    GrabScreen(CRect(origin.x, origin.y, origin.x + r.right, origin.y + r.bottom));
}

CScreenShot::CScreenShot(const CRect& screen)
{
    PumpMessages();
    // A real X server shows what was painted a little later.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "xcb", 3) == 0) PumpMessages(150);
    GrabScreen(screen);
}

void CScreenShot::Save(const char* name) const
{
    const char* dir = std::getenv("PELIDOR_SHOT_DIR");
    if (!dir || !name) return;
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", m_width, m_height);
    for (const COLORREF c : m_pixels) {
        const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

void CScreenShot::GrabScreen(const CRect& area)
{
    m_width = area.Width();
    m_height = area.Height();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, m_width, m_height);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, m_width, m_height, screen, area.left, area.top, SRCCOPY);
    // One read of the rows, top row first (a pixel read at a time costs seconds per shot).
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    const int read = GetDIBits(mem, bmp, 0, static_cast<UINT>(m_height), rows.data(), &info, DIB_RGB_COLORS);
    m_pixels.assign(rows.size(), CLR_INVALID);
    if (read == m_height)
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_pixels[i] = RGB((rows[i] >> 16) & 0xFF, (rows[i] >> 8) & 0xFF, rows[i] & 0xFF);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

COLORREF CScreenShot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
    return m_pixels[static_cast<std::size_t>(y * m_width + x)];
}

int CScreenShot::Count(const CRect& area, COLORREF color) const
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += At(x, y) == color;
    return n;
}

CRect CScreenShot::Box(const CRect& area, COLORREF color) const
{
    CRect box(10000, 10000, -1, -1);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == color) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right < 0 ? CRect() : box;
}
