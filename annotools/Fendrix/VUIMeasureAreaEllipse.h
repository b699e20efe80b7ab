// The elliptic region of interest (record kind 17): the axis-aligned ellipse inscribed in the
// rectangle dragged over an image, measured, counted, exported and filed with the
// time-intensity-curve manager as the rectangle is. Its handles sit at the middles of the sides.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureAreaRectangle.h"

class FENDRIX_EXPORT CVUIMeasureAreaEllipse : public CVUIMeasureAreaRectangle {
public:
    // Hit codes of the side handles.
    static constexpr int kHitTop = 5, kHitLeft = 6, kHitBottom = 7, kHitRight = 8;

    CVUIMeasureAreaEllipse(CVUIAnnotateManager* manager, int id);

protected:
    CVUIMeasureAreaEllipse(CVUIAnnotateManager* manager, int id, int kind);

    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    void DrawShape(CDC* dc, const CRect& box, int offset) override;
    void Handles(int out[4][3]) const override;
    bool OnOutline(int x, int y, int t) const override;
    std::unique_ptr<CVROIRegion> PixelRegion(const CVROIStatistics::Box& box) const override;
    void MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image, CVVect4D corners[2], int flag,
                      int& areaResult, int& lengthResult) override;
    bool RefusesRelease() const override;
    CPoint CreatedBoxAnchor(int r) const override;
    LPCWSTR ClassName() const override { return L"CVUIMeasureAreaEllipse"; }
    int EditDrag(const POINT& point) override;
};
