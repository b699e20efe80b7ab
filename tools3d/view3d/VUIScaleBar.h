// A vertical ruler at the right edge of a 3D view with a tick every centimetre, its length
// written below it; it covers about half of the view's height in whole centimetres.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CVCoordinateConverter;

class GORVANE_EXPORT CVUIScaleBar : public CVUIComponent {
public:
    CVUIScaleBar();
    ~CVUIScaleBar() override;

    int Draw(CDC* dc) override;
    // Sets the visible flag; 2.
    int Show(int show) override;
    // Only the font height follows the rectangle's width; 2.
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    double GetHalfLength() const { return m_halfLength; }
    double GetPixelsPerCm() const { return m_pixelsPerCm; }
    int GetFontHeight() const { return m_nFontHeight; }
    static double FindIdealHalfGridNo(int height, double pixelsPerCm);

protected:
    int UpdatePixelCount();
    void DrawVertical(CDC* dc, int unused);
    CVCoordinateConverter* GetCoordinateConverter();
    int IsEnableFromProperty(UINT id);

private:
    double m_halfLength = 0.5;
    double m_pixelsPerCm = 0;
    int m_nFontHeight = 16;
};
