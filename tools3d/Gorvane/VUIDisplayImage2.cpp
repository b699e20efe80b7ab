/*
 * Holds a picture with its placement and paints it unscaled into the component's rectangle.
 * SetDibInfo stores both, Draw and GetImageOrigin read them, and one mutex joins the three, with
 * Origin as their shared formula.
 */
#include "Gorvane/VUIDisplayImage2.h"

#include "api/render2d/VView.h"
#include "ui/DC.h"

#include <cstdlib>

CVUIDisplayImage2::CVUIDisplayImage2(int fuIndex) : CVUIComponent(0), m_fuIndex(fuIndex) {}

CVUIDisplayImage2::~CVUIDisplayImage2() = default;

int CVUIDisplayImage2::SetDibInfo(const _DISPLAY_INFO& info)
{
    // The placement changes with the picture: a drawing in between sees both old or both new.
    const std::lock_guard<std::mutex> lock(m_lock);
    if (info.dib != nullptr)
        m_dib = *info.dib;
    m_width = info.width;
    m_height = info.height;
    m_offsetX = info.panX;
    m_offsetY = info.panY;
    return 2;
}

// Takes no lock itself: both callers already hold m_lock, and a std::mutex must not be locked
// twice by one thread. With a view 500 wide, m_width 300 and m_offsetX 10, x is 100 + 10 = 110.
CPoint CVUIDisplayImage2::Origin() const
{
    const CRect view = m_position;
    return CPoint((view.right - view.left - m_width) / 2 + m_offsetX, m_offsetY + (view.bottom - view.top - m_height) / 2);
}

CPoint CVUIDisplayImage2::GetImageOrigin()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return Origin();
}

int CVUIDisplayImage2::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    const std::lock_guard<std::mutex> lock(m_lock);
    const CSize size = m_dib.GetDimensions();
    if (size.cx == 0 || size.cy == 0)
        return 0;
    dc->SetStretchBltMode(HALFTONE);
    m_dib.Draw(dc, Origin(), CSize(size.cx, std::abs(static_cast<int>(size.cy))));
    return 2;
}
