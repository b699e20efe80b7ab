#include "api/render2d/V2DUIDisplayImage.h"

#include "api/render2d/VDib.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"

CV2DUIDisplayImage::CV2DUIDisplayImage(int kind) : CVUIComponent(0), m_kind(kind) {}

CV2DUIDisplayImage::~CV2DUIDisplayImage() = default;

int CV2DUIDisplayImage::SetDibInfo(const _DISPLAY_INFO& info)
{
    if (info.dib == nullptr || info.dib->GetDimensions().cx <= 0) {
        m_dib.reset();
        return 2;
    }
    m_dib = std::make_unique<CVDib>(*info.dib);
    m_panX = info.panX;
    m_panY = info.panY;
    return 2;
}

CPoint CV2DUIDisplayImage::GetImageOrigin() const
{
    const CSize size = m_dib ? m_dib->GetDimensions() : CSize(0, 0);
    return CPoint(m_position.left + (m_position.Width() - size.cx) / 2 + m_panX,
                  m_position.top + (m_position.Height() - std::abs(size.cy)) / 2 + m_panY);
}

int CV2DUIDisplayImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0)
        return 0;
    dc->FillSolidRect(&m_position, RGB(0, 0, 0));
    if (!m_dib)
        return 1;
    const CSize size = m_dib->GetDimensions();
    m_dib->Draw(dc, GetImageOrigin(), CSize(size.cx, std::abs(size.cy)));
    return 1;
}
