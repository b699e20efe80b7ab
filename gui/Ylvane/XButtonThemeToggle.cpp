#include "Ylvane/XButtonThemeToggle.h"

#include "Ylvane/XButtonBmpToggle.h"
#include "ui/DC.h"

#include <bit>

int CXButtonThemeToggle::DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button)
{
    if (dc == nullptr || button == nullptr || button->GetStrip().GetSafeHandle() == nullptr)
        return 1;
    // A plain bitmap button drawn by this theme counts as off, in the first set.
    const auto* toggle = dynamic_cast<const CXButtonBmpToggle*>(button);
    const int on = toggle != nullptr ? toggle->GetToggle() : 0;
    const int imageSet = toggle != nullptr ? toggle->GetImageSet() : 0;
    const UINT flags = button->GetBtnState();
    const bool selected = IsSelected(itemState, *button);
    int position = 0;
    if (on == 0)
        position = (flags & 2) && selected ? 1 : 0;
    else
        position = (flags & 8) && selected ? 3 : ((flags & 4) ? 2 : 0);
    const int count = std::popcount(flags & 15u);
    BITMAP strip{};
    button->GetStrip().GetBitmap(&strip);
    int side = 0;
    CPoint at;
    if (button->GetImgOrder() == CXButtonBmp::IMG_SIDE_BY_SIDE) {
        side = count != 0 ? strip.bmWidth / count : 0;
        at = CPoint(position * side, imageSet * side);
    } else if (button->GetImgOrder() == CXButtonBmp::IMG_STACKED) {
        side = count != 0 ? strip.bmHeight / count : 0;
        at = CPoint(imageSet * side, position * side);
    } else {
        return 1;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const int saved = memory.SaveDC();
    memory.SelectObject(&button->GetStrip());
    dc->SetStretchBltMode(HALFTONE);
    dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, at.x, at.y, side, side, SRCCOPY);
    memory.RestoreDC(saved);
    memory.DeleteDC();
    return 1;
}
