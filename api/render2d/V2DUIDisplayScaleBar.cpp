#include "api/render2d/V2DUIDisplayScaleBar.h"
#include "api/render2d/VView.h"

CV2DUIDisplayScaleBar::CV2DUIDisplayScaleBar() : CVUIComponent(0) {}

CV2DUIDisplayScaleBar::~CV2DUIDisplayScaleBar() = default;

int CV2DUIDisplayScaleBar::SetDibInfo(const _DISPLAY_INFO& info)
{
    m_spacingX = info.spacingX;
    m_zoom = info.zoom;
    return 2;
}
