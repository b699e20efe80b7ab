/*
 * Paints a closed outline with a fill, a pen line and a caption, and lets derived shapes replace
 * just the outline. OnDraw asks the virtual AddShape for a path and uses that one path for both
 * fill and line, so the two cannot differ. The state lives in three base classes, which
 * assignment, Copy and the XML methods each handle in turn.
 */
#include "gdi/TolvaskOBJ_Face.h"

#include "gdi/TolvaskXmlIO.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Face, TolvaskOBJ_Text)

TolvaskOBJ_Face::TolvaskOBJ_Face(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Text(unit, page) {}

TolvaskOBJ_Face::TolvaskOBJ_Face(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : TolvaskOBJ_Text(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Face::~TolvaskOBJ_Face() = default;

TolvaskOBJ_Face& TolvaskOBJ_Face::operator=(const TolvaskOBJ_Face& other)
{
    if (this != &other) {
        TolvaskOBJ_Text::operator=(other);
        Tolvask_Face::operator=(other);
        Tolvask_Pen::operator=(other);
    }
    return *this;
}

CString TolvaskOBJ_Face::GetClassNameW() const { return L"TolvaskOBJ_Face"; }

int TolvaskOBJ_Face::Copy(Tolvask_Object* source)
{
    // Fill and pen come from any source derived from this class, so a box can take them from an
    // ellipse. Other sources go straight to the text copy.
    if (auto* face = DYNAMIC_DOWNCAST(TolvaskOBJ_Face, source); face && face != this) {
        Tolvask_Face::operator=(*face);
        Tolvask_Pen::operator=(*face);
    }
    return TolvaskOBJ_Text::Copy(source);
}

void TolvaskOBJ_Face::AddShape(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, Gdiplus::Unit, int, int)
{
    path.AddRectangle(rect);
}

void TolvaskOBJ_Face::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                             int pixelsPerMM)
{
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    Gdiplus::GraphicsPath path;
    // The path is built in the surface's page unit, the unit objectRect is already in.
    AddShape(path, objectRect, unit, zoom, pixelsPerMM);
    if (IsFill()) {
        const Gdiplus::SolidBrush brush(GetFillColor());
        graphics->FillPath(&brush, &path);
    }
    // The line is drawn after the fill so that the fill cannot cover it. ReleasePen runs only for
    // a pen that CreatePen made.
    if (!IsPenNull() && CreatePen(unit, pixelsPerMM, zoom)) {
        graphics->DrawPath(GetPen(), &path);
        ReleasePen();
    }
    TolvaskOBJ_Text::OnDraw(graphics, clip, objectRect, zoom, pixelsPerMM);
}

// Works on whichever element holds the three parts: the object's own for a plain face, a nested
// TolvaskOBJ_Face for a box or an ellipse. Parts that are absent keep their values.
int TolvaskOBJ_Face::ReadFaceContent(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"TolvaskOBJ_Text"))
        ReadTextContent(xml, text);
    if (IXMLDOMNodePtr face = FindChild(xml, node, L"Tolvask_Face"))
        ReadTolvask_Face(xml, face);
    if (IXMLDOMNodePtr pen = FindChild(xml, node, L"Tolvask_Pen"))
        ReadTolvask_Pen(xml, pen);
    return 1;
}

int TolvaskOBJ_Face::WriteFaceContent(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    if (IXMLDOMNodePtr text = AppendChild(xml, node, L"TolvaskOBJ_Text"))
        WriteTextContent(xml, text);
    if (IXMLDOMNodePtr face = AppendChild(xml, node, L"Tolvask_Face"))
        WriteTolvask_Face(xml, face);
    if (IXMLDOMNodePtr pen = AppendChild(xml, node, L"Tolvask_Pen"))
        WriteTolvask_Pen(xml, pen);
    return 1;
}

int TolvaskOBJ_Face::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node) { return ReadFaceContent(xml, node); }

int TolvaskOBJ_Face::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node) { return WriteFaceContent(xml, node); }
