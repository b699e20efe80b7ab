// The polyline's points as a closed outline.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/TolvaskOBJ_Polyline.h"

class TOLVASK_EXPORT TolvaskOBJ_Polygon : public TolvaskOBJ_Polyline {
    DECLARE_DYNCREATE(TolvaskOBJ_Polygon)

public:
    explicit TolvaskOBJ_Polygon(Gdiplus::Unit unit = Gdiplus::UnitPixel, Tolvask_Page* page = nullptr);
    TolvaskOBJ_Polygon(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page = nullptr);
    ~TolvaskOBJ_Polygon() override;

    CString GetClassNameW() const override;

protected:
    // The polyline's OnDraw calls this after the fill, with at least two display points and a pen
    // it has created and releases itself, so an override only strokes.
    void StrokeDisplayPoints(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen) override;
};
