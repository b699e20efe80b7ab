// The scale bar of a 2D view, sized from the displayed image's pixel spacing.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;

class CORBANT_EXPORT CV2DUIDisplayScaleBar : public CVUIComponent {
public:
    CV2DUIDisplayScaleBar();
    ~CV2DUIDisplayScaleBar() override;
    int SetDibInfo(const _DISPLAY_INFO& info);
    double GetSpacingX() const { return m_spacingX; }
    double GetZoom() const { return m_zoom; }

private:
    double m_spacingX = 0.0;
    double m_zoom = 0.0;
};
