/*
 * Each picture passed to SetDibInfo sets or clears a flag, and Draw reads it to either leave the
 * cell untouched or cover it in black with a cross.
 */
#include "viewer/thumbnail/VThumbnailErrorImage.h"

#include "Ylvane/XPenDC.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Pen.h"

#include <algorithm>

int CVThumbnailErrorImage::SetDibInfo(const _DISPLAY_INFO& info)
{
    // Set afresh on every call, so a later dib with a positive width takes the cross away again.
    m_shown = info.dib == nullptr || info.dib->GetDimensions().cx <= 0 ? 1 : 0;
    return CVUIErrorImage::SetDibInfo(info);
}

int CVThumbnailErrorImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_shown == 0 || m_visible == 0)
        return 0;
    const CRect cell = m_position;
    dc->FillSolidRect(&cell, RGB(0, 0, 0));
    // A cross over the middle half of the cell, as broken images are marked.
    const int side = std::min(cell.Width(), cell.Height()) / 2;
    const CPoint centre = cell.CenterPoint();
    // In a 120 by 90 cell side is 45, so the pen is 3 wide and each arm reaches 22 pixels across
    // and down from the centre; with side under 36 the width stays at 2.
    const CXPenDC pen(dc->GetSafeHdc(), kCrossColour, std::max(2, side / 12));
    dc->MoveTo(centre.x - side / 2, centre.y - side / 2);
    dc->LineTo(centre.x + side / 2, centre.y + side / 2);
    dc->MoveTo(centre.x + side / 2, centre.y - side / 2);
    dc->LineTo(centre.x - side / 2, centre.y + side / 2);
    return 2;
}
