// The transfer-function graph's geometry as its components see it at one moment: the view
// rectangle, the plot area and the visible density range. Conversions never divide by an empty
// range or cast a value an int cannot hold.
#pragma once

#include "api/framework/OTFParamIds.h"
#include "otf/OTFView.h"

#include <algorithm>
#include <cmath>

namespace otfgraph {

// trunc(value) as an int; NaN gives 0, values past the int range stop at its ends.
inline int TruncInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

struct Geometry {
    CRect r;
    int low = 0;
    int high = 0;
    double s = 0.0;

    int Width() const { return r.Width(); }
    int PlotTop() const { return r.top + CVOTFView::kPlotTop; }
    int PlotBottom() const { return r.bottom - CVOTFView::kPlotBottom; }
    int PlotHeight() const { return r.Height() - CVOTFView::kPlotMargin; }
    bool Usable() const { return r.Width() > 0 && PlotHeight() > 0; }

    // x = trunc((d - low) / s + 0.5); an empty range puts every density at the left edge.
    int XOf(double density) const { return s != 0.0 ? TruncInt((density - low) / s + 0.5) : 0; }
    // x = trunc((d - low) / s), the colour strip's form.
    int XOfTruncated(double density) const { return s != 0.0 ? TruncInt((density - low) / s) : 0; }
    double DensityOf(double x) const { return x * s + low; }
    int RoundedDensityOf(double x) const { return TruncInt(x * s + low + 0.5); }
    double YOf(double opacity) const { return PlotTop() + PlotHeight() - PlotHeight() * opacity; }
    double OpacityOf(double y) const { return PlotHeight() > 0 ? (PlotTop() + PlotHeight() - y) / PlotHeight() : 0.0; }
    // Where lines take presses: right and bottom edges excluded.
    bool InLineBand(POINT p) const
    {
        return p.x >= r.left - 3 && p.x < r.right + 3 && p.y >= r.top + 32 && p.y < r.bottom - 56;
    }
};

// The geometry of the graph that holds component, with the range read from params.
inline Geometry GeometryOf(CVComposite* component, IVParameter* params)
{
    Geometry g;
    g.r = CVOTFView::GraphRect(component);
    g.low = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    g.high = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    g.s = g.r.Width() > 0 ? static_cast<double>(g.high - g.low) / g.r.Width() : 0.0;
    return g;
}

} // namespace otfgraph
