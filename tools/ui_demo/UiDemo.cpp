// Opens the demo window, with --controls the window of themed controls (scroll bars, a tracked
// line and a grid among them), or with --windows the themed frame, dialog, sheets and splitter;
// run so, it prints where the client areas a test drives start on the screen. With --screenshot
// FILE it paints, grabs the screen area of the window into a 24-bit BMP file, prints the client
// origin on the screen and ends.
#include "BmpFile.h"
#include "ControlsDemo.h"
#include "DemoThemeBitmaps.h"
#include "DemoWindow.h"
#include "WindowsDemo.h"
#include "ui/SelectedObject.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The display shows the window some time after it was painted: wait until the screen has a
// pixel the window draws (at most a few seconds).
void WaitUntilShown(CWnd& w, POINT probe, COLORREF expected)
{
    w.ClientToScreen(&probe);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (int i = 0; i < 5; ++i) AfxPumpPendingMessages();
        w.UpdateWindow();
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP one = CreateCompatibleBitmap(screen, 1, 1);
        COLORREF c = 0;
        {
            const CSelectedObject bitmapScope(mem, one);
            BitBlt(mem, 0, 0, 1, 1, screen, probe.x, probe.y, SRCCOPY);
            c = GetPixel(mem, 0, 0);
        }
        DeleteObject(one);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        if (c == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < 5; ++i) AfxPumpPendingMessages();
}

bool Screenshot(CWnd& w, const std::string& path, POINT probe, COLORREF expected)
{
    WaitUntilShown(w, probe, expected);
    RECT r{};
    w.GetWindowRect(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    int lines = 0;
    {
        const CSelectedObject bitmapScope(mem, bmp);
        BitBlt(mem, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        lines = GetDIBits(mem, bmp, 0, static_cast<UINT>(height), bits.data(), &bmi, DIB_RGB_COLORS);
    }
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    if (lines != height) return false;
    BmpImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
        image.rgb[i * 3] = bits[i * 4 + 2];
        image.rgb[i * 3 + 1] = bits[i * 4 + 1];
        image.rgb[i * 3 + 2] = bits[i * 4];
    }
    POINT origin{0, 0};
    w.ClientToScreen(&origin);
    std::printf("client %ld %ld window %ld %ld\n", static_cast<long>(origin.x - r.left), static_cast<long>(origin.y - r.top),
                static_cast<long>(r.left), static_cast<long>(r.top));
    return WriteBmp(path, image);
}

// Where a window's client area starts on the screen, for a test that drives the demo.
void PrintClientOrigin(const char* what, CWnd& w)
{
    POINT origin{0, 0};
    w.ClientToScreen(&origin);
    std::printf("%s client %ld %ld\n", what, static_cast<long>(origin.x), static_cast<long>(origin.y));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string shot;
    bool controls = false, windows = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) shot = argv[++i];
        else if (std::strcmp(argv[i], "--controls") == 0) controls = true;
        else if (std::strcmp(argv[i], "--windows") == 0) windows = true;
    }
    if (windows) {
        CWindowsDemo themed;
        if (!themed.Create(40, 40)) {
            std::fprintf(stderr, "ui_demo: the windows could not be made\n");
            return 1;
        }
        if (shot.empty()) {
            PrintClientOrigin("splitter", themed.Splitter());
            return AfxRunMessageLoop();
        }
        // The frame's caption band tells that the display shows it.
        const bool ok = Screenshot(themed.Frame(), shot, POINT{60, -8}, CWindowsDemo::kCaptionColor);
        themed.Destroy();
        if (!ok) std::fprintf(stderr, "ui_demo: the screenshot could not be written\n");
        return ok ? 0 : 1;
    }
    CDemoWindow demo;
    CControlsDemo themed;
    CWnd& window = controls ? static_cast<CWnd&>(themed) : demo;
    const BOOL made = controls ? themed.CreateDemo(40, 40) : demo.CreateDemo(40, 40);
    if (!made) {
        std::fprintf(stderr, "ui_demo: the window could not be made\n");
        return 1;
    }
    if (shot.empty() && controls) {
        PrintClientOrigin("controls", themed);
        PrintClientOrigin("panel", themed.LinePanel());
    }
    if (!shot.empty()) {
        // A pixel each window draws tells that the display shows it.
        const RECT box = controls ? CControlsDemo::kProgress : CDemoWindow::kRedBox;
        const POINT probe = controls ? POINT{box.left + 5, (box.top + box.bottom) / 2}
                                     : POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        const bool ok = Screenshot(window, shot, probe, controls ? kDemoBarColor : RGB(220, 40, 40));
        window.DestroyWindow();
        if (!ok) std::fprintf(stderr, "ui_demo: the screenshot could not be written\n");
        return ok ? 0 : 1;
    }
    return AfxRunMessageLoop();
}
