#include "Fendrix/VUIMeasureClinical.h"

#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Rgn.h"

#include <cmath>

namespace vuimeasureclinical {

void FillEllipse(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    CRgn region;
    region.CreateEllipticRgn(left, top, right, bottom);
    CBrush brush(colour);
    dc->FillRgn(&region, &brush);
}

} // namespace vuimeasureclinical

CSize CVUIMeasureClinical::GetTextSize(const CString& text)
{
    return TextSize(text, L"");
}

int CVUIMeasureClinical::HitTestLine(POINT point, const Point& a, const Point& b) const
{
    return OnSegment(point, a, b, LineTolerance(m_ratio)) ? 12 : 0;
}

void CVUIMeasureClinical::DrawEndPoints(CDC* dc, const Point& a, const Point& b, COLORREF colour)
{
    if (dc == nullptr || std::hypot(b.x - a.x, b.y - a.y) < 1.0)
        return;
    for (const Point* end : {&a, &b}) {
        const int x = static_cast<int>(end->x);
        const int y = static_cast<int>(end->y);
        vuimeasureclinical::FillEllipse(dc, x - 2, y - 2, x + 4, y + 4, RGB(0, 0, 0));
        vuimeasureclinical::FillEllipse(dc, x - 3, y - 3, x + 3, y + 3, colour);
    }
}
