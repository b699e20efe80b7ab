/*
 * Draws the points inherited from the polyline as a closed outline: the base class lays them out,
 * fills them and makes the pen, and only the stroke is replaced here.
 */
#include "gdi/TolvaskOBJ_Polygon.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Polygon, TolvaskOBJ_Polyline)

TolvaskOBJ_Polygon::TolvaskOBJ_Polygon(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Polyline(unit, page) {}

TolvaskOBJ_Polygon::TolvaskOBJ_Polygon(Gdiplus::Unit unit, float x, float y, float width, float height,
                                       Tolvask_Page* page)
    : TolvaskOBJ_Polyline(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Polygon::~TolvaskOBJ_Polygon() = default;

CString TolvaskOBJ_Polygon::GetClassNameW() const { return L"TolvaskOBJ_Polygon"; }

void TolvaskOBJ_Polygon::StrokeDisplayPoints(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen)
{
    // GDI+ joins the last point to the first, so the list needs no repeated start point.
    graphics->DrawPolygon(pen, m_DisplayPoints.data(), static_cast<INT>(m_DisplayPoints.size()));
}
