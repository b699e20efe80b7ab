/*
 * Paints small colour strips in memory, registers them as bitmap resources and opens a white
 * parent window for buttons that use them. Notifications from those buttons are collected in
 * notes, in the order of their arrival.
 */
#include "ButtonBench.h"

#include "ui/ResourceModule.h"

namespace ylvane_test {

namespace {

Pixels Filled(int width, int height, std::uint32_t colour)
{
    return Pixels{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height, colour)};
}

// Does no clipping: the rectangle must lie within the picture.
void Paint(Pixels& p, int left, int top, int width, int height, std::uint32_t colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            p.rgb[static_cast<size_t>(y) * p.width + x] = colour;
}

HINSTANCE RegisterStrips()
{
    // Static, so that the bytes outlive this call and further benches share one registration. The
    // items below point into files, which therefore must not change after they are filled.
    static std::vector<std::vector<unsigned char>> files;
    static HINSTANCE module = nullptr;
    if (module != nullptr)
        return module;
    Pixels five = Filled(100, 20, 0);
    Pixels stacked = Filled(20, 100, 0);
    for (int i = 0; i < 5; ++i) {
        Paint(five, 20 * i, 0, 20, 20, kCellColours[i]);
        Paint(stacked, 0, 20 * i, 20, 20, kCellColours[i]);
    }
    Pixels toolbar = Filled(48, 24, kMagenta);
    Paint(toolbar, 8, 8, 8, 8, kIconColour);
    Paint(toolbar, 32, 8, 8, 8, 0x00FF00);
    Pixels toggle = Filled(80, 40, 0);
    for (int i = 0; i < 4; ++i) {
        Paint(toggle, 20 * i, 0, 20, 20, kCellColours[i]);
        // The second row runs backwards, so that image 2 of the second set has colour 1 and the
        // sets can be told apart.
        Paint(toggle, 20 * i, 20, 20, 20, kCellColours[3 - i]);
    }
    files = {BmpBytes(five), BmpBytes(Filled(20, 20, 0x00FFFF)), BmpBytes(stacked), BmpBytes(toolbar),
             BmpBytes(toggle)};
    std::vector<ResourceBitmap> items;
    // Ids follow the position in files, so its order must match the constants from 7001 to 7005.
    for (UINT i = 0; i < files.size(); ++i)
        items.push_back(ResourceBitmap{kFiveCellStrip + i, files[i].data(), files[i].size()});
    module = AfxRegisterResourceModule(L"YlvaneTestStrips.dll", items.data(), items.size());
    return module;
}

} // namespace

CButtonBench::CButtonBench(int x, int y, int width, int height) : m_strips(RegisterStrips())
{
    CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(255, 255, 255))), L"buttons",
             WS_POPUP | WS_VISIBLE, CRect(x, y, x + width, y + height), nullptr, 0);
}

CButtonBench::~CButtonBench()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CButtonBench::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    // The header is copied, as the sender's structure need not last beyond the call.
    notes.push_back(*reinterpret_cast<const NMHDR*>(lParam));
    *result = 0;
    return TRUE;
}

} // namespace ylvane_test
