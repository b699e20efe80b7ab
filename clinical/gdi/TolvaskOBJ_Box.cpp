/*
 * Draws and stores a rectangle whose corners may be rounded. The base class does the painting and
 * calls AddShape for the outline, so rounding affects the fill and the pen line alike. The round
 * flag and size travel together through assignment, Copy and XML, and the size stays in the design
 * unit until a draw converts it.
 */
#include "gdi/TolvaskOBJ_Box.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(TolvaskOBJ_Box, TolvaskOBJ_Face)

TolvaskOBJ_Box::TolvaskOBJ_Box(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Face(unit, page) {}

TolvaskOBJ_Box::TolvaskOBJ_Box(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : TolvaskOBJ_Face(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Box::~TolvaskOBJ_Box() = default;

TolvaskOBJ_Box& TolvaskOBJ_Box::operator=(const TolvaskOBJ_Box& other)
{
    if (this != &other) {
        TolvaskOBJ_Face::operator=(other);
        m_bRound = other.m_bRound;
        m_fRoundSize = other.m_fRoundSize;
    }
    return *this;
}

CString TolvaskOBJ_Box::GetClassNameW() const { return L"TolvaskOBJ_Box"; }

void TolvaskOBJ_Box::EnableRound(int enable, float size)
{
    // Flag and size are set as a pair: (1, 5) stores 1 and 5, while (1, 0) and (0, 5) both store 0
    // and 0.
    const bool on = enable && size > 0;
    m_bRound = on ? 1 : 0;
    m_fRoundSize = on ? size : 0;
    SetModify(1);
}

void TolvaskOBJ_Box::SetBox(Gdiplus::Unit unit, float x1, float y1, float x2, float y2)
{
    SetDesignUnit(unit);
    // The corners may come in any order: (30, 40) and (10, 20) give x 10, y 20, width 20, height
    // 20.
    SetDesignRect(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1), 0,
                  TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
}

int TolvaskOBJ_Box::Copy(Tolvask_Object* source)
{
    // A source that is not a box leaves the rounding as it is, and the base class still copies
    // what it can.
    if (auto* box = DYNAMIC_DOWNCAST(TolvaskOBJ_Box, source); box && box != this) {
        m_bRound = box->m_bRound;
        m_fRoundSize = box->m_fRoundSize;
    }
    return TolvaskOBJ_Face::Copy(source);
}

void TolvaskOBJ_Box::AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, Gdiplus::Unit unit, int zoom,
                              int pixelsPerMM)
{
    const float d = m_bRound ? Tolvask_Util::ConvertUnitAndZoom(m_fRoundSize, GetDesignUnit(), unit, zoom, pixelsPerMM)
                             : 0.0f;
    // A round flag read without a usable size draws square corners.
    if (!(d > 0)) {
        path.AddRectangle(r);
        return;
    }
    // The arcs run clockwise from the left edge, and GDI+ joins their ends with straight lines.
    // For a 100 by 50 rectangle at the origin and d = 10, this one goes from (0, 5) to (5, 0) and
    // the next starts at (95, 0).
    path.AddArc(Gdiplus::RectF(r.X, r.Y, d, d), 180, 90);
    path.AddArc(Gdiplus::RectF(r.X + r.Width - d, r.Y, d, d), 270, 90);
    path.AddArc(Gdiplus::RectF(r.X + r.Width - d, r.Y + r.Height - d, d, d), 0, 90);
    path.AddArc(Gdiplus::RectF(r.X, r.Y + r.Height - d, d, d), 90, 90);
    path.AddLine(r.X, r.Y + r.Height - d, r.X, r.Y + d / 2);
    path.CloseFigure();
}

int TolvaskOBJ_Box::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    m_bRound = ReadInt(xml, node, L"round") != 0 ? 1 : 0;
    m_fRoundSize = static_cast<float>(VyxGF::StringToDouble(Attribute(xml, node, L"r_size")));
    // The base's content sits one level down, in its own element; without it, caption, fill and
    // pen keep their present values.
    if (IXMLDOMNodePtr face = FindChild(xml, node, L"TolvaskOBJ_Face"))
        ReadFaceContent(xml, face);
    return 1;
}

int TolvaskOBJ_Box::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteBool(xml, node, L"round", m_bRound);
    WriteReal(xml, node, L"r_size", m_fRoundSize);
    if (IXMLDOMNodePtr face = AppendChild(xml, node, L"TolvaskOBJ_Face"))
        WriteFaceContent(xml, face);
    return 1;
}
