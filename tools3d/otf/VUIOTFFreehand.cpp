/*
 * Draws a line from a copy of the function's opacity table, taken by LoadFromParam; Draw reads
 * only that copy, so a changed table shows after the next load. Presses and releases go to the
 * base class, which selects the line, while moves change no opacity.
 */
#include "otf/VUIOTFFreehand.h"

#include "otf/OTFGraphGeometry.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

CVUIOTFFreehand::CVUIOTFFreehand(int index) : CVUIOTFLine(kKind, index) {}

int CVUIOTFFreehand::EntryForColumn(int x, int length, int width)
{
    // Also covers an empty table and keeps the divisions below from dividing by zero.
    if (length <= 0 || width <= 0)
        return 0;
    // A table shorter than the view spreads its entries over the columns instead of showing
    // entry 0 everywhere.
    if (length < width)
        return static_cast<int>(static_cast<long long>(x) * length / width);
    // The whole-number step keeps the last column inside the table: 4096 entries over 500 columns
    // give step 8, and column 499 shows entry 3992.
    return x * (length / width);
}

int CVUIOTFFreehand::HitTest(POINT* point)
{
    if (m_shown == 0 || point == nullptr)
        return 0;
    const CRect r = CVOTFView::GraphRect(this);
    // The whole plot counts as a point hit, which is above 0, so Select makes this line the
    // current one.
    const bool inside = point->x >= r.left && point->x < r.right && point->y >= r.top + 35 && point->y < r.bottom - 35;
    m_hitKind = inside ? kHitPoint : kHitOutside;
    return m_hitKind;
}

int CVUIOTFFreehand::StartDragging(unsigned int flags, POINT* point)
{
    return m_shown != 0 ? CVUIOTFLine::StartDragging(flags, point) : 0;
}

int CVUIOTFFreehand::EndDragging(unsigned int flags, POINT* point)
{
    return m_shown != 0 ? CVUIOTFLine::EndDragging(flags, point) : 0;
}

int CVUIOTFFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (m_shown != 0 && point != nullptr && HitTest(point) > 0) {
        m_last = *point;
        CVUIOTFLine::Dragging(flags, point);
    }
    return 0;
}

int CVUIOTFFreehand::LoadFromParam()
{
    IVParameter* params = Params();
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    if (!g.Usable() || params == nullptr)
        return 0;
    const int length = CVOTFView::ReadSetInt(params, corbant::kOTFSetHistogramLength, 1);
    float* table = nullptr;
    // The old table stays in place unless a length of at least 1 and a table pointer were both
    // obtained.
    if (length < 1 || params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFOpacityTable), &table, nullptr) < 2 ||
        table == nullptr)
        return 0;
    m_table.assign(table, table + length);
    return 2;
}

int CVUIOTFFreehand::Draw(CDC* dc)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    if (dc == nullptr || m_shown == 0 || g.Width() <= 0)
        return 0;
    const int length = static_cast<int>(m_table.size());
    const int h = g.PlotHeight();
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(g.Width()));
    for (int x = 0; x < g.Width(); ++x) {
        const int entry = EntryForColumn(x, length, g.Width());
        const double value = entry < length ? m_table[static_cast<size_t>(entry)] : 0.0;
        // Opacity 0 lies on the plot's bottom and 1 a full plot height above it, since y grows
        // downwards.
        points.push_back({x, g.PlotBottom() - otfgraph::TruncInt(h * value)});
    }
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    return 1;
}
