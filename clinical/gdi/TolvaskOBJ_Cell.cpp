/*
 * Paints a single cell from three independent parts: the text object, the fill and the set of
 * border pens. Drawing goes from back to front, with the fill first, then the borders, then the
 * caption. Assignment, Copy and XML handle each part separately, so a cell can take over just its
 * borders or just its text from another object.
 */
#include "gdi/TolvaskOBJ_Cell.h"

#include "gdi/TolvaskXmlIO.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Cell, TolvaskOBJ_Text)

TolvaskOBJ_Cell::TolvaskOBJ_Cell(Gdiplus::Unit unit, Tolvask_Page* page) : TolvaskOBJ_Text(unit, page) {}

TolvaskOBJ_Cell::TolvaskOBJ_Cell(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : TolvaskOBJ_Text(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Cell::~TolvaskOBJ_Cell() = default;

TolvaskOBJ_Cell& TolvaskOBJ_Cell::operator=(const TolvaskOBJ_Cell& other)
{
    if (this != &other) {
        TolvaskOBJ_Text::operator=(other);
        Tolvask_Face::operator=(other);
        Tolvask_Cell::operator=(other);
    }
    return *this;
}

// Fill, text and position stay as they are. The check compares the border part's address, so
// assigning a cell's own borders to itself does nothing.
TolvaskOBJ_Cell& TolvaskOBJ_Cell::operator=(const Tolvask_Cell& other)
{
    if (static_cast<const Tolvask_Cell*>(this) != &other)
        Tolvask_Cell::operator=(other);
    return *this;
}

// The overload is chosen by the static type: a cell passed as a TolvaskOBJ_Text reference also
// ends up here and loses its fill. The border pens are not changed.
TolvaskOBJ_Cell& TolvaskOBJ_Cell::operator=(const TolvaskOBJ_Text& other)
{
    if (static_cast<const TolvaskOBJ_Text*>(this) != &other) {
        TolvaskOBJ_Text::operator=(other);
        // A text object has no fill of its own to give.
        Tolvask_Face::operator=(Tolvask_Face());
    }
    return *this;
}

CString TolvaskOBJ_Cell::GetClassNameW() const { return L"TolvaskOBJ_Cell"; }

int TolvaskOBJ_Cell::Copy(Tolvask_Object* source)
{
    // Fill and borders come over only from another cell; for other sources the base class alone
    // decides what is copied and what is returned.
    if (auto* cell = DYNAMIC_DOWNCAST(TolvaskOBJ_Cell, source); cell && cell != this) {
        Tolvask_Face::operator=(*cell);
        Tolvask_Cell::operator=(*cell);
    }
    return TolvaskOBJ_Text::Copy(source);
}

void TolvaskOBJ_Cell::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF r, int zoom,
                             int pixelsPerMM)
{
    if (IsFill()) {
        const Gdiplus::SolidBrush brush(GetFillColor());
        graphics->FillRectangle(&brush, r);
    }
    float half[TOLVASK_BORDER_COUNT];
    bool visible[TOLVASK_BORDER_COUNT];
    for (int b = 0; b < TOLVASK_BORDER_COUNT; ++b) {
        const auto border = static_cast<TOLVASK_BORDER_TYPE>(b);
        visible[b] = !IsPenNull(border);
        // The stored width in the pen's own unit: the live pen converts, the ends do not.
        half[b] = GetBorderPen(border)->GetPenWidth() * static_cast<float>(zoom) / 100.0f / 2.0f;
    }
    // A hidden border counts as zero width, so its neighbours are not lengthened to meet it.
    const float L = visible[TOLVASK_BORDER_LEFT] ? half[TOLVASK_BORDER_LEFT] : 0.0f;
    const float R = visible[TOLVASK_BORDER_RIGHT] ? half[TOLVASK_BORDER_RIGHT] : 0.0f;
    const float T = visible[TOLVASK_BORDER_TOP] ? half[TOLVASK_BORDER_TOP] : 0.0f;
    const float B = visible[TOLVASK_BORDER_BOTTOM] ? half[TOLVASK_BORDER_BOTTOM] : 0.0f;
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    // Rows are indexed by TOLVASK_BORDER_TYPE and must follow its order. Each edge's ends move in
    // by half its own width and out by half the visible neighbour's: with r.X = 10, a top half
    // width of 2 and a left one of 3, the top line starts at 9, or at 12 when the left border is
    // hidden. The two diagonals run from corner to corner unadjusted.
    const float lines[TOLVASK_BORDER_COUNT][4] = {
        {r.X + half[TOLVASK_BORDER_TOP] - L, r.Y, right - half[TOLVASK_BORDER_TOP] + R, r.Y},
        {r.X, r.Y + half[TOLVASK_BORDER_LEFT] - T, r.X, bottom - half[TOLVASK_BORDER_LEFT] + B},
        {r.X + half[TOLVASK_BORDER_BOTTOM] - L, bottom, right - half[TOLVASK_BORDER_BOTTOM] + R, bottom},
        {right, r.Y + half[TOLVASK_BORDER_RIGHT] - T, right, bottom - half[TOLVASK_BORDER_RIGHT] + B},
        {r.X, bottom, right, r.Y},
        {r.X, r.Y, right, bottom}};
    for (int b = 0; b < TOLVASK_BORDER_COUNT; ++b) {
        const auto border = static_cast<TOLVASK_BORDER_TYPE>(b);
        // The pen exists just for this line: it is created for the surface's unit and zoom, and
        // released after drawing.
        if (!visible[b] || !CreatePen(border, graphics->GetPageUnit(), pixelsPerMM, zoom))
            continue;
        graphics->DrawLine(GetPen(border), lines[b][0], lines[b][1], lines[b][2], lines[b][3]);
        ReleasePen(border);
    }
    TolvaskOBJ_Text::OnDraw(graphics, clip, r, zoom, pixelsPerMM);
}

int TolvaskOBJ_Cell::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // Each part has its own child element; a missing one leaves that part unchanged, and the
    // result is still 1.
    if (IXMLDOMNodePtr text = FindChild(xml, node, L"TolvaskOBJ_Text"))
        ReadTextContent(xml, text);
    if (IXMLDOMNodePtr face = FindChild(xml, node, L"Tolvask_Face"))
        ReadTolvask_Face(xml, face);
    if (IXMLDOMNodePtr cell = FindChild(xml, node, L"Tolvask_Cell"))
        ReadTolvask_Cell(xml, cell);
    return 1;
}

int TolvaskOBJ_Cell::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    if (IXMLDOMNodePtr text = AppendChild(xml, node, L"TolvaskOBJ_Text"))
        WriteTextContent(xml, text);
    if (IXMLDOMNodePtr face = AppendChild(xml, node, L"Tolvask_Face"))
        WriteTolvask_Face(xml, face);
    if (IXMLDOMNodePtr cell = AppendChild(xml, node, L"Tolvask_Cell"))
        WriteTolvask_Cell(xml, cell);
    return 1;
}
