/*
 * Makes the older slider's skin pictures in memory, registers them as a resource module and
 * creates a slider with the library's default theme. MakeSlider registers the skin before it asks
 * the manager for the theme, then creates the window, sets the range and the grips, and applies
 * the theme last. The picture bytes sit in a static table, so they stay in place for the rest of
 * the run.
 */
#include "OldSliderDemo.h"

#include "Pandrel/OMultiSliderTheme.h"
#include "ui/ResourceModule.h"

#include <functional>
#include <utility>
#include <vector>

namespace old_slider_demo {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// A 24-bit bottom-up BMP of the picture, as a skin module's resource holds it.
std::vector<unsigned char> SkinBmp(int w, int h, const std::function<COLORREF(int, int)>& pixel)
{
    const int stride = (w * 3 + 3) & ~3;
    // Zeroed at first, so header fields not written below and the padding at the row ends stay 0.
    std::vector<unsigned char> b(static_cast<size_t>(54 + stride * h), 0);
    auto put32 = [&b](size_t at, int v) {
        for (size_t i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<int>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // Planes and bits per pixel are 16-bit fields; both values fit the low byte.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            // Turns the picture bottom up: with h 24 and stride 36, y 0 lands at 54 + 23 * 36 =
            // 882, the last row of the file.
            const size_t at = static_cast<size_t>(54 + (h - 1 - y) * stride + x * 3);
            b[at] = GetBValue(c);
            b[at + 1] = GetGValue(c);
            b[at + 2] = GetRValue(c);
        }
    return b;
}

// A grip: its colour with the cell's corners keyed out.
std::function<COLORREF(int, int)> GripPicture(int w, int h, COLORREF colour)
{
    // Captures by value, as the function is called after GripPicture has returned.
    return [w, h, colour](int x, int y) {
        const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        return corner ? kKey : colour;
    };
}

} // namespace

void RegisterSkin()
{
    static std::vector<std::pair<UINT, std::vector<unsigned char>>> files;
    // A filled table means an earlier call registered the module, so this one does nothing.
    if (!files.empty())
        return;
    files.emplace_back(129, SkinBmp(12, 12, [](int x, int y) {
        return x == 0 || y == 0 || x == 11 || y == 11 ? RGB(120, 120, 140) : RGB(70, 72, 90);
    }));
    files.emplace_back(130, SkinBmp(18, 17, [](int, int y) { return y == 0 ? RGB(10, 10, 40) : kChannel; }));
    files.emplace_back(132, SkinBmp(11, 24, GripPicture(11, 24, RGB(40, 200, 60))));
    files.emplace_back(133, SkinBmp(11, 24, GripPicture(11, 24, RGB(220, 50, 40))));
    files.emplace_back(134, SkinBmp(7, 16, GripPicture(7, 16, kSelectionGrip)));
    std::vector<ResourceBitmap> list;
    for (const auto& [id, bytes] : files)
        list.push_back({id, bytes.data(), bytes.size()});
    AfxRegisterResourceModule(L"ZeltoSkin.DLL", list.data(), list.size());
}

bool MakeSlider(CWnd* parent, const RECT& place, UINT id, pandrel::CResourceManager& manager,
                pandrel::COMultiSlider& slider)
{
    RegisterSkin();
    auto* theme = dynamic_cast<pandrel::COMultiSlider_Theme*>(manager.GetTheme(pandrel::CResourceManager::kDefaultSliderTheme));
    // A missing theme, or one of another type, gives null here, and the call fails before a window
    // is made.
    if (theme == nullptr || !slider.Create(WS_CHILD | WS_VISIBLE, place, parent, id))
        return false;
    slider.SetRange(0, 100, FALSE);
    slider.AddStartGrip(10);
    slider.AddEndGrip(90);
    slider.AddSelGrip(50);
    slider.SetTheme(theme, TRUE);
    return true;
}

} // namespace old_slider_demo
