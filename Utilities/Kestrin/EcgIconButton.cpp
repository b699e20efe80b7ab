#include "Kestrin/EcgIconButton.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/SelectedObject.h"

BEGIN_MESSAGE_MAP(CEcgIconButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CEcgIconButton::CEcgIconButton()
{
    for (COLORREF& c : m_colors)
        c = GetSysColor(COLOR_BTNFACE);
}

BOOL CEcgIconButton::Attach(UINT id, CWnd* parent)
{
    if (parent == nullptr || !SubclassDlgItem(id, parent))
        return FALSE;
    m_tooltip.Create(parent);
    return TRUE;
}

void CEcgIconButton::SetIcon(UINT iconId)
{
    m_iconId = iconId;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CEcgIconButton::SetColor(ColorSlot slot, COLORREF colour)
{
    m_colors[slot] = colour;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CEcgIconButton::SetFlat(BOOL flat)
{
    m_flat = flat;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CEcgIconButton::SetTooltipText(LPCWSTR text) { m_tooltip.AddTool(this, text); }

CEcgIconButton::ColorSlot CEcgIconButton::BackgroundSlot(UINT itemState) const
{
    if (itemState & ODS_DISABLED)
        return BkDisabled;
    if (itemState & ODS_SELECTED)
        return BkPressed;
    if (m_hover)
        return BkIn;
    return (itemState & ODS_FOCUS) ? BkFocus : BkOut;
}

void CEcgIconButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    RECT r = item->rcItem;
    const ColorSlot back = BackgroundSlot(item->itemState);
    dc->FillSolidRect(&r, m_colors[back]);
    if (HBITMAP icon = LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_iconId))) {
        {
            CDC memory;
            memory.CreateCompatibleDC(dc);
            const CSelectedObject iconScope(memory.GetSafeHdc(), icon);
            BITMAP info{};
            ::GetObjectW(icon, sizeof(info), &info);
            const int x = r.left + (r.right - r.left - info.bmWidth) / 2;
            const int y = r.top + (r.bottom - r.top - info.bmHeight) / 2;
            // Magenta is the icons' transparent colour.
            ::TransparentBlt(dc->m_hDC, x, y, info.bmWidth, info.bmHeight, memory.m_hDC, 0, 0, info.bmWidth,
                             info.bmHeight, RGB(255, 0, 255));
        }
        ::DeleteObject(icon);
    }
    // Flat buttons show an edge only under the pointer or while pressed.
    if (item->itemState & ODS_SELECTED)
        dc->DrawEdge(&r, EDGE_SUNKEN, BF_RECT);
    else if (!m_flat || m_hover)
        dc->DrawEdge(&r, EDGE_RAISED, BF_RECT);
}

void CEcgIconButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hover) {
        m_hover = true;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        Invalidate(FALSE);
    }
    CButton::OnMouseMove(flags, point);
}

void CEcgIconButton::OnMouseLeave()
{
    m_hover = false;
    Invalidate(FALSE);
    CButton::OnMouseLeave();
}
