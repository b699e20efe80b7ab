#include "Ylvane/XButtonThemeTB.h"

#include "Ylvane/XButtonBmp.h"
#include "ui/DC.h"

int CXButtonThemeTB::DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button)
{
    if (dc == nullptr || button == nullptr || button->GetStrip().GetSafeHandle() == nullptr)
        return 1;
    BITMAP strip{};
    button->GetStrip().GetBitmap(&strip);
    const int count = PositionsOf(button->GetBtnState()).count;
    const int position = ChooseImage(itemState, *button);
    int side = 0;
    CPoint at;
    if (button->GetImgOrder() == CXButtonBmp::IMG_SIDE_BY_SIDE) {
        side = count != 0 ? strip.bmWidth / count : 0;
        at = CPoint(position * side, m_nIconSet * side);
    } else if (button->GetImgOrder() == CXButtonBmp::IMG_STACKED) {
        side = count != 0 ? strip.bmHeight / count : 0;
        at = CPoint(m_nIconSet * side, position * side);
    } else {
        return 1;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const int saved = memory.SaveDC();
    memory.SelectObject(&button->GetStrip());
    dc->SetStretchBltMode(HALFTONE);
    if (side == rect.Width() && side == rect.Height())
        dc->TransparentBlt(rect.left, rect.top, side, side, &memory, at.x, at.y, side, side, button->GetMask());
    else
        dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, at.x, at.y, side, side, SRCCOPY);
    memory.RestoreDC(saved);
    memory.DeleteDC();
    return 1;
}
