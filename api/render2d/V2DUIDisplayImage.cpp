#include "api/render2d/V2DUIDisplayImage.h"

#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"

#include <algorithm>

CV2DUIDisplayImage::CV2DUIDisplayImage(int kind) : CVUIComponent(0), m_kind(kind) {}

CV2DUIDisplayImage::~CV2DUIDisplayImage() = default;

int CV2DUIDisplayImage::SetDibInfo(const _DISPLAY_INFO& info)
{
    if (info.dib == nullptr || info.dib->GetDimensions().cx <= 0) {
        m_dib.reset();
        m_study.Empty();
        m_panX = m_panY = m_shownWidth = m_shownHeight = 0;
        m_placed = false;
        m_bitmapCorner = false;
        return 2;
    }
    m_study = info.study;
    if (info.owner.get() == info.dib)
        m_dib = info.owner;
    else
        m_dib = std::make_shared<CVDib>(*info.dib);
    m_panX = info.panX;
    m_panY = info.panY;
    m_shownWidth = info.width;
    m_shownHeight = info.height;
    m_placed = info.placed;
    m_bitmapCorner = info.placed && info.bitmapCorner;
    m_originX = info.originX;
    m_originY = info.originY;
    return 2;
}

CPoint CV2DUIDisplayImage::GetImageOrigin() const
{
    // The bitmap holds the visible part only: where the image starts before the cell, the
    // bitmap starts at the cell's edge.
    if (m_bitmapCorner)
        return CPoint(m_originX, m_originY);
    if (m_placed)
        return CPoint(std::max(m_position.left, static_cast<LONG>(m_originX)),
                      std::max(m_position.top, static_cast<LONG>(m_originY)));
    const CSize size = m_dib ? m_dib->GetDimensions() : CSize(0, 0);
    const int width = m_shownWidth > 0 ? m_shownWidth : static_cast<int>(size.cx);
    const int height = m_shownHeight > 0 ? m_shownHeight : std::abs(static_cast<int>(size.cy));
    return CPoint(m_position.left + std::max(0, m_panX + (m_position.Width() - width) / 2),
                  m_position.top + std::max(0, m_panY + (m_position.Height() - height) / 2));
}

int CV2DUIDisplayImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_enabled == 0)
        return 0;
    dc->FillSolidRect(&m_position, RGB(0, 0, 0));
    if (!m_dib || m_dib->GetDimensions().cx <= 0 || m_dib->GetDimensions().cy == 0)
        return 0;
    const CSize size = m_dib->GetDimensions();
    // A bitmap placed to a fraction of a pixel may start up to a pixel before the cell: the
    // cell's edges cut it, as they cut the outlines.
    const int saved = m_bitmapCorner ? dc->SaveDC() : 0;
    if (m_bitmapCorner)
        dc->IntersectClipRect(&m_position);
    m_dib->Draw(dc, GetImageOrigin(), CSize(size.cx, std::abs(size.cy)));
    if (m_bitmapCorner)
        dc->RestoreDC(saved);
    return 2;
}
