// The editor's step frame painted from the library's bitmaps: the dark line with the light one
// inside it on all four sides (the right one mirrored), the rounded corners leaving the ground
// bare, the inside untouched.
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "viewer/protocol/VHPDlg.h"

#include <gtest/gtest.h>

namespace hpeditorframetest {

TEST(HPEditorFrame, TheStepFrameIsPaintedOnAllFourSidesFromItsBitmaps)
{
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 120, 80);
    CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    const CRect all(0, 0, 120, 80);
    const COLORREF ground = RGB(108, 111, 133);
    memory.FillSolidRect(&all, ground);
    // 107 wide: the top edge's last tile sits flush against the right corner.
    CVHPDlg::DrawStepFrame(memory, CRect(5, 5, 112, 75));
    const COLORREF dark = RGB(69, 72, 84);
    const COLORREF light = RGB(142, 145, 161);
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {
        {60, 5, dark},   {60, 6, light},  {60, 74, dark},  {60, 73, light}, {5, 40, dark},
        {6, 40, light},  {111, 40, dark}, {110, 40, light}, {95, 5, dark},  {5, 5, ground},
        {111, 74, ground}, {60, 40, ground},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(memory.GetPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    ::ReleaseDC(nullptr, screen.Detach());
}

} // namespace hpeditorframetest
