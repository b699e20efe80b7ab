/*
 * Gives the inherited drawing an ellipse for its outline, so fill, pen and caption behave as they
 * do for the base class. In XML the base's content is nested in an element of its own, and reading
 * and writing have to agree on that name.
 */
#include "gdi/TolvaskOBJ_Ellipse.h"

#include "gdi/TolvaskXmlIO.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Ellipse, TolvaskOBJ_Face)

TolvaskOBJ_Ellipse::TolvaskOBJ_Ellipse(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Face(unit, page) {}

TolvaskOBJ_Ellipse::TolvaskOBJ_Ellipse(Gdiplus::Unit unit, float x, float y, float width, float height,
                                       Tolvask_Page* page)
    : TolvaskOBJ_Face(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Ellipse::~TolvaskOBJ_Ellipse() = default;

CString TolvaskOBJ_Ellipse::GetClassNameW() const { return L"TolvaskOBJ_Ellipse"; }

void TolvaskOBJ_Ellipse::AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Gdiplus::Unit, int, int)
{
    path.AddEllipse(rect);
}

int TolvaskOBJ_Ellipse::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    // Without this element the object keeps its present caption, fill and pen, and the result is
    // still 1.
    if (IXMLDOMNodePtr face = tolvask_xml::FindChild(xml, node, L"TolvaskOBJ_Face"))
        ReadFaceContent(xml, face);
    return 1;
}

int TolvaskOBJ_Ellipse::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    if (IXMLDOMNodePtr face = tolvask_xml::AppendChild(xml, node, L"TolvaskOBJ_Face"))
        WriteFaceContent(xml, face);
    return 1;
}
