// The scale bar of a 2D view: a vertical ruler at the right-hand middle with centimetre ticks
// (or 30-pixel steps for an image without pixel spacing), drawn white over a black shadow.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

struct _DISPLAY_INFO;
class CVView;
class IVParameter;

class CORBANT_EXPORT CV2DUIDisplayScaleBar : public CVUIComponent {
public:
    CV2DUIDisplayScaleBar();
    ~CV2DUIDisplayScaleBar() override;

    int SetDibInfo(const _DISPLAY_INFO& info);
    int SetPosition(RECT* rect) override;
    int Draw(CDC* dc) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Half the ruler in centimetres (or steps) for a view height and pixels per unit.
    static double FindIdealHalfGridNo(int height, double pixelsPerUnit);
    double GetSpacingX() const { return m_spacingX; }
    double GetSpacingY() const { return m_spacingY; }
    double GetZoom() const { return m_zoom; }
    int GetFontHeight() const { return m_fontHeight; }

private:
    IVParameter* HostParameter();
    double Magnification(IVParameter* params);
    void DrawRuler(CDC* dc, double pixelsPerUnit, const wchar_t* format, int unitScale, COLORREF colour, int dx,
                   int dy);
    int ParentId();

    double m_halfLength = 0.0;
    int m_outlineWidth = 0;
    double m_zoom = 0.0;
    double m_spacingX = -1.0;
    double m_spacingY = -1.0;
    int m_turned = 0;
    int m_fontHeight = 16;
};
