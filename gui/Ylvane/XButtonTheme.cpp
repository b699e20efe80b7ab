#include "Ylvane/XButtonTheme.h"

#include "Ylvane/XButtonBmp.h"
#include "ui/DC.h"

#include <bit>

CXButtonTheme::CXButtonTheme() : m_crBk(::GetSysColor(COLOR_BTNFACE)) {}

int CXButtonTheme::DrawItem(DRAWITEMSTRUCT* dis, CXButtonBmp* button)
{
    if (dis == nullptr)
        return 1;
    DrawButtonThemeBackground(dis, button);
    CRect rect(dis->rcItem);
    DrawButtonIcon(CDC::FromHandle(dis->hDC), dis->itemState, rect, button);
    return 1;
}

int CXButtonTheme::DrawButtonThemeBackground(DRAWITEMSTRUCT* dis, CXButtonBmp*)
{
    if (dis != nullptr)
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, m_crBk);
    return 1;
}

CXButtonTheme::ImagePositions CXButtonTheme::PositionsOf(UINT flags)
{
    ImagePositions p{0, 1, 2, 3, 4, 0};
    int next = 0;
    if (flags & XBTN_IMG_NORMAL)
        p.normal = next++;
    if (flags & XBTN_IMG_HOVER)
        p.hover = next++;
    if (flags & XBTN_IMG_PRESSED)
        p.pressed = next++;
    if (flags & XBTN_IMG_SELECTED)
        p.selected = next++;
    if (flags & XBTN_IMG_DISABLED)
        p.disabled = next++;
    p.count = std::popcount(flags & 31u);
    return p;
}

bool CXButtonTheme::IsSelected(UINT itemState, const CXButtonBmp& button)
{
    switch (button.GetBtnStyle()) {
    case BS_PUSHBUTTON: return (itemState & ODS_SELECTED) != 0;
    case BS_CHECKBOX:
    case BS_RADIOBUTTON: return (itemState & ODS_SELECTED) != 0 || button.GetCheck() == 1;
    default: return false;
    }
}

int CXButtonTheme::ChooseImage(UINT itemState, const CXButtonBmp& button)
{
    const UINT flags = button.GetBtnState();
    const ImagePositions p = PositionsOf(flags);
    if ((flags & XBTN_IMG_DISABLED) && (itemState & ODS_DISABLED))
        return p.disabled;
    if ((flags & XBTN_IMG_PRESSED) && button.GetLBtnDown())
        return p.pressed;
    if ((flags & XBTN_IMG_SELECTED) && IsSelected(itemState, button))
        return p.selected;
    if ((flags & XBTN_IMG_HOVER) && button.GetHilite())
        return p.hover;
    if (flags & XBTN_IMG_NORMAL)
        return 0;
    return p.count;
}

int CXButtonTheme::DrawButtonIcon(CDC* dc, UINT itemState, CRect& rect, CXButtonBmp* button)
{
    if (dc == nullptr || button == nullptr || button->GetStrip().GetSafeHandle() == nullptr)
        return 1;
    BITMAP strip{};
    button->GetStrip().GetBitmap(&strip);
    const int count = PositionsOf(button->GetBtnState()).count;
    const int position = ChooseImage(itemState, *button);
    CRect cell;
    if (button->GetImgOrder() == CXButtonBmp::IMG_SIDE_BY_SIDE) {
        const int width = count != 0 ? strip.bmWidth / count : 0;
        cell = CRect(position * width, 0, position * width + width, strip.bmHeight);
    } else if (button->GetImgOrder() == CXButtonBmp::IMG_STACKED) {
        const int height = count != 0 ? strip.bmHeight / count : 0;
        cell = CRect(0, position * height, strip.bmWidth, position * height + height);
    } else {
        return 1;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const int saved = memory.SaveDC();
    memory.SelectObject(&button->GetStrip());
    dc->SetStretchBltMode(HALFTONE);
    dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, cell.left, cell.top, cell.Width(),
                   cell.Height(), SRCCOPY);
    memory.RestoreDC(saved);
    memory.DeleteDC();
    return 1;
}
