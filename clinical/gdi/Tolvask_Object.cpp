/*
 * Turns an object's design values, kept in a unit of its own, into a rectangle in the unit and
 * zoom of the surface, and places, draws and hit-tests the object with it. The setters change
 * m_DesignInfo and raise m_bModified; GetObjectRect then runs four calculation steps in a fixed
 * order and keeps the result in m_CalcInfo. An object may be placed relative to another one on its
 * page, which is stored as an id and looked up during the calculation. The XML methods save the
 * design values and not the calculated ones.
 */
#include "gdi/Tolvask_Object.h"

#include "gdi/TolvaskSurfaceSettings.h"
#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

// Supplies the runtime class that CreateObject builds objects from and that Copy checks its source
// against.
IMPLEMENT_DYNCREATE(Tolvask_Object, CObject)

namespace tolvask_object {

// Numbers outside 0 to 2, as a document may contain, become 0, so the cast gives one of the first
// three anchors.
TOLVASK_ALIGNMENT Anchor(int value) { return static_cast<TOLVASK_ALIGNMENT>(value >= 0 && value <= 2 ? value : 0); }

// Works on one axis. With a reference at 100 of extent 50, an object of size 20 and position 5
// starts at 105 for near, at 120 for centre (5 + 100 + 25 - 10) and at 155 for far, where the
// position counts from the far edge.
float Anchored(TOLVASK_ALIGNMENT anchor, float position, float start, float extent, float size)
{
    switch (anchor) {
    case TOLVASK_ALIGN_CENTER: return position + start + extent * 0.5f - size * 0.5f;
    case TOLVASK_ALIGN_FAR: return position + start + extent;
    default: return position + start;
    }
}


}  // namespace tolvask_object

// Design values are in the given unit, while calculated ones start out in pixels until
// GetObjectRect is asked for another unit.
Tolvask_Object::Tolvask_Object(Gdiplus::Unit unit, Tolvask_Page* page) : m_pPage(page)
{
    m_DesignInfo.nUnit = unit;
    m_CalcInfo.nUnit = Gdiplus::UnitPixel;
}

Tolvask_Object::Tolvask_Object(Gdiplus::Unit unit, float x, float y, float width, float height, Tolvask_Page* page)
    : Tolvask_Object(unit, page)
{
    m_DesignInfo.fX = x;
    m_DesignInfo.fY = y;
    m_DesignInfo.fWidth = width;
    m_DesignInfo.fHeight = height;
    // Marks the cache as out of date, so the first GetObjectRect calculates from these values.
    m_bModified = 1;
}

Tolvask_Object::~Tolvask_Object() = default;

// Takes over the page, the object id and the cached rectangle too, so the result stands for the
// same object on the same page. Copy is the one that makes a separate object.
Tolvask_Object& Tolvask_Object::operator=(const Tolvask_Object& other)
{
    if (this == &other)
        return *this;
    m_pPage = other.m_pPage;
    m_nObjectID = other.m_nObjectID;
    m_nValueID = other.m_nValueID;
    m_bVisible = other.m_bVisible;
    m_bAntiAlias = other.m_bAntiAlias;
    m_DesignInfo = other.m_DesignInfo;
    m_CalcInfo = other.m_CalcInfo;
    m_pRefObject = other.m_pRefObject;
    m_bModified = other.m_bModified;
    return *this;
}

// The caller owns the new object; an unknown name gives null. The cast is unchecked, so
// FindObjectClass may return only classes derived from this one.
Tolvask_Object* Tolvask_Object::CreateObject(const wchar_t* name)
{
    const CRuntimeClass* runtimeClass = Tolvask_Util::FindObjectClass(name);
    return runtimeClass ? static_cast<Tolvask_Object*>(runtimeClass->CreateObject()) : nullptr;
}

void Tolvask_Object::SetDesignUnit(Gdiplus::Unit unit)
{
    m_DesignInfo.nUnit = unit;
    m_bModified = 1;
}

// The reference is replaced along with the position: an id of 0 unties the object, and the
// position then counts from the page origin.
void Tolvask_Object::SetDesignPos(float x, float y, unsigned referenceId, TOLVASK_ALIGNMENT anchorX,
                                  TOLVASK_ALIGNMENT anchorY)
{
    m_DesignInfo.fX = x;
    m_DesignInfo.fY = y;
    SetRefObject(referenceId, anchorX, anchorY);
    m_bModified = 1;
}

void Tolvask_Object::SetDesignSize(float width, float height)
{
    m_DesignInfo.fWidth = width;
    m_DesignInfo.fHeight = height;
    m_bModified = 1;
}

void Tolvask_Object::SetDesignRect(float x, float y, float width, float height, unsigned referenceId,
                                   TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY)
{
    m_DesignInfo.fX = x;
    m_DesignInfo.fY = y;
    m_DesignInfo.fWidth = width;
    m_DesignInfo.fHeight = height;
    SetRefObject(referenceId, anchorX, anchorY);
    m_bModified = 1;
}

void Tolvask_Object::SetDesignAdjust(unsigned flags)
{
    m_DesignInfo.nAdjust = flags;
    m_bModified = 1;
}

// Copies the groups whose mask bit is set and keeps the other values. The reference is the
// exception: without its bit the object is untied, so a caller who wants to keep a reference has
// to pass it again.
void Tolvask_Object::SetDesignInfo(__TOLVASK_OBJECT_INFO& info)
{
    if (info.nMask & TOLVASK_INFO_UNIT)
        m_DesignInfo.nUnit = info.nUnit;
    if (info.nMask & TOLVASK_INFO_REFERENCE)
        SetRefObject(info.nRefID, info.nAnchorX, info.nAnchorY);
    else
        SetRefObject(0, TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
    if (info.nMask & TOLVASK_INFO_POSITION) {
        m_DesignInfo.fX = info.fX;
        m_DesignInfo.fY = info.fY;
    }
    if (info.nMask & TOLVASK_INFO_SIZE) {
        m_DesignInfo.fWidth = info.fWidth;
        m_DesignInfo.fHeight = info.fHeight;
    }
    if (info.nMask & TOLVASK_INFO_ADJUST)
        m_DesignInfo.nAdjust = info.nAdjust;
    m_bModified = 1;
}

// Stores the id and drops the pointer of the last lookup, which belonged to the old id.
void Tolvask_Object::SetRefObject(unsigned referenceId, TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY)
{
    m_DesignInfo.nRefID = referenceId;
    m_DesignInfo.nAnchorX = anchorX;
    m_DesignInfo.nAnchorY = anchorY;
    m_pRefObject = nullptr;
    m_bModified = 1;
}

Tolvask_Object* Tolvask_Object::GetRefObject(unsigned id)
{
    // Looked up each time, so that an object that left the page is never followed.
    m_pRefObject = id && m_pPage ? m_pPage->GetObjectW(id) : nullptr;
    // Stops endless recursion. If A refers to B and B to A, A is marked as calculating when it
    // asks B for its rectangle; B then gets null here and is placed without a reference.
    if (m_pRefObject && (m_pRefObject == this || m_pRefObject->m_bCalculating))
        return nullptr;
    return m_pRefObject;
}

Gdiplus::RectF Tolvask_Object::GetDesignRect() const
{
    return Gdiplus::RectF(m_DesignInfo.fX, m_DesignInfo.fY, m_DesignInfo.fWidth, m_DesignInfo.fHeight);
}

// The page's value has precedence; the object's own serves when there is no page.
int Tolvask_Object::GetPixelPerMM() const { return m_pPage ? m_pPage->GetPixelPerMM() : m_nPixelPerMM; }

// Returns the cached rectangle while nothing has changed. The test looks at m_bModified, unit and
// zoom; the page's scale and the reference's position are not part of it, and force is the way
// past the cache when those have changed.
Gdiplus::RectF Tolvask_Object::GetObjectRect(Gdiplus::Unit unit, int zoom, int force)
{
    if (!force && !m_bModified && unit == m_CalcInfo.nUnit && zoom == m_CalcInfo.nZoom)
        return Gdiplus::RectF(m_CalcInfo.fX, m_CalcInfo.fY, m_CalcInfo.fWidth, m_CalcInfo.fHeight);
    // Cleared before the steps run, so a setter called during the calculation raises it again and
    // the next call recalculates.
    m_bModified = 0;
    const int p = GetPixelPerMM();
    m_CalcInfo.nUnit = unit;
    m_CalcInfo.nZoom = zoom;
    // Has to be set before the reference is asked for its rectangle, since GetRefObject of the
    // other object relies on it to detect a cycle.
    m_bCalculating = 1;
    // The order matters: convert to the target unit, add the reference's position, adjust to the
    // page scale, then finish. The later steps add lengths to the rectangle, which needs to be in
    // the target unit by then.
    Gdiplus::RectF r = OnCalculateObjectRect(m_DesignInfo, unit, zoom, p);
    r = OnCalculateObjectReferance(GetRefObject(m_DesignInfo.nRefID), r, m_DesignInfo, unit, zoom, p);
    r = OnCalculatePageAdjustment(m_pPage, r, m_DesignInfo, unit, zoom, p);
    r = OnCalculateFinished(r, m_DesignInfo, unit, zoom, p);
    m_bCalculating = 0;
    // Done before the values are stored, so that a cached answer equals this first one.
    Tolvask_Util::NormalizeRect(r);
    m_CalcInfo.fX = r.X;
    m_CalcInfo.fY = r.Y;
    m_CalcInfo.fWidth = r.Width;
    m_CalcInfo.fHeight = r.Height;
    return r;
}

// By default the origin is the top left corner of the rectangle.
Gdiplus::PointF Tolvask_Object::GetObjectOrg(Gdiplus::Unit unit, int zoom, int force)
{
    const Gdiplus::RectF r = GetObjectRect(unit, zoom, force);
    return Gdiplus::PointF(r.X, r.Y);
}

Gdiplus::RectF Tolvask_Object::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                     int pixelsPerMM)
{
    // All four values go from the design unit to the target unit with the same zoom, so
    // proportions are kept.
    const auto convert = [&](float v) { return Tolvask_Util::ConvertUnitAndZoom(v, info.nUnit, unit, zoom, pixelsPerMM); };
    return Gdiplus::RectF(convert(info.fX), convert(info.fY), convert(info.fWidth), convert(info.fHeight));
}

// Shifts the rectangle from page coordinates to the anchor on the reference; the size stays as it
// is.
Gdiplus::RectF Tolvask_Object::OnCalculateObjectReferance(Tolvask_Object* reference, Gdiplus::RectF rect,
                                                          __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                          int)
{
    if (!reference)
        return rect;
    // Asked for in the same unit and zoom, so that the two can be added. This call follows the
    // reference's own reference in turn, so chains of objects work. Force is 0, so an unchanged
    // reference answers from its cache.
    const Gdiplus::RectF r = reference->GetObjectRect(unit, zoom, 0);
    rect.X = tolvask_object::Anchored(info.nAnchorX, rect.X, r.X, r.Width, rect.Width);
    rect.Y = tolvask_object::Anchored(info.nAnchorY, rect.Y, r.Y, r.Height, rect.Height);
    return rect;
}

// Fits the object to a page that is shown at another size than designed. Each axis is handled by
// itself, and an axis with scale 1 is left alone.
Gdiplus::RectF Tolvask_Object::OnCalculatePageAdjustment(Tolvask_Page* page, Gdiplus::RectF rect,
                                                         __TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                         int pixelsPerMM)
{
    if (!page || !info.nAdjust)
        return rect;
    // A flag made of several bits counts only when all of them are set.
    const auto has = [&info](unsigned flag) { return (info.nAdjust & flag) == flag; };
    const auto object = [&](float v) { return Tolvask_Util::ConvertUnitAndZoom(v, info.nUnit, unit, zoom, pixelsPerMM); };
    // The page has a design unit of its own, so its lengths must not go through the object's
    // conversion.
    const auto pageValue = [&](float v) {
        return Tolvask_Util::ConvertUnitAndZoom(v, page->GetDesignUnit(), unit, zoom, pixelsPerMM);
    };
    const float sx = page->GetPageScaleX();
    const float sy = page->GetPageScaleY();
    const Gdiplus::SizeF design = page->GetDesignSize();
    // The size is worked out before the position because stretching reads rect.X before it is
    // moved. Stretch wins over scale, and right over centre. With a page of 200 scaled by 1.5, an
    // object at 20 stretches to 300 - 20 - 20 = 260, while one anchored right moves from 150 to
    // 250 and stays 50 from the edge.
    if (sx != 1.0f) {
        const float pw = pageValue(design.Width), x0 = object(info.fX), w0 = object(info.fWidth);
        if (has(TOLVASK_ADJUST_STRETCH))
            rect.Width = sx * pw - x0 - rect.X;
        else if (has(TOLVASK_ADJUST_SCALE_WIDTH))
            rect.Width = rect.Width * sx;
        // Anchored right: the object keeps its distance to the right edge as the page widens.
        if (has(TOLVASK_ADJUST_RIGHT))
            rect.X += (sx - 1) * pw;
        else if (has(TOLVASK_ADJUST_CENTER_X))
            rect.X = (x0 + w0 - sx * w0) * 0.5f;
    }
    // The same rules for the height, with the vertical scale and the page's design height.
    if (sy != 1.0f) {
        const float ph = pageValue(design.Height), y0 = object(info.fY), h0 = object(info.fHeight);
        if (has(TOLVASK_ADJUST_STRETCH))
            rect.Height = sy * ph - y0 - rect.Y;
        else if (has(TOLVASK_ADJUST_SCALE_HEIGHT))
            rect.Height = rect.Height * sy;
        if (has(TOLVASK_ADJUST_BOTTOM))
            rect.Y += (sy - 1) * ph;
        else if (has(TOLVASK_ADJUST_CENTER_Y))
            rect.Y = (y0 + h0 - sy * h0) * 0.5f;
    }
    return rect;
}

// Last step before the result is stored; here it passes the rectangle through unchanged.
Gdiplus::RectF Tolvask_Object::OnCalculateFinished(Gdiplus::RectF rect, __TOLVASK_OBJECT_INFO&, Gdiplus::Unit, int,
                                                   int)
{
    return rect;
}

void Tolvask_Object::OnDraw(Gdiplus::Graphics*, Gdiplus::RectF, Gdiplus::RectF, int, int) {}

// Tells which of nine zones of the object the point is in. The point has to be in pixels at the
// given zoom and without any drawing offset. Half the tolerance is added outside the rectangle, so
// its border can be hit from both sides.
TOLVASK_OBJECT_HIT Tolvask_Object::HitTest(CPoint point, int zoom, int tolerance)
{
    const Gdiplus::RectF r = GetObjectRect(Gdiplus::UnitPixel, zoom, 0);
    const int inflate = tolerance / 2;
    const int left = static_cast<int>(r.X) - inflate;
    const int top = static_cast<int>(r.Y) - inflate;
    const int right = static_cast<int>(r.X + r.Width) + inflate;
    const int bottom = static_cast<int>(r.Y + r.Height) + inflate;
    // The right and bottom limits are exclusive, the left and top ones inclusive.
    if (point.x < left || point.x >= right || point.y < top || point.y >= bottom)
        return TOLVASK_HIT_NONE;
    // The near side is tested first, so it wins on an object narrower than the two border bands.
    // With tolerance 0 there are no bands and a hit lands in the middle zone.
    const int column = point.x < left + tolerance ? 0 : point.x > right - tolerance ? 2 : 1;
    const int row = point.y < top + tolerance ? 0 : point.y > bottom - tolerance ? 2 : 1;
    // The zones count row by row from 1 at the top left through 5 in the middle to 9 at the bottom
    // right, and the enum values have to keep that order. For a 100 x 50 object at 10, 10 and
    // tolerance 6 the limits are 7, 7, 113, 63: (8, 8) gives 1, (60, 35) gives 5 and (112, 62)
    // gives 9.
    return static_cast<TOLVASK_OBJECT_HIT>(3 * row + column + 1);
}

// WriteToXML uses this name twice, as the class entry and as the name of the node with the class's
// own data, so changing it cuts the link to documents already saved.
CString Tolvask_Object::GetClassNameW() const { return L"Tolvask_Object"; }

// There is no class data at this level, which counts as success. ReadFromXML and WriteToXML do not
// look at the result.
int Tolvask_Object::ReadClassFromXML(VyxXml&, IXMLDOMNodePtr&) { return 1; }

int Tolvask_Object::WriteClassToXML(VyxXml&, IXMLDOMNodePtr&) { return 1; }

// This method and the two below do nothing, as the object holds no measured data here.
void Tolvask_Object::ResetData() {}

void Tolvask_Object::TakeDataSnapshot() {}

void Tolvask_Object::SetDataValue(Tolvask_DataSource*) {}

// Takes over settings and design values but stays on its own page. A null source or one of another
// kind returns 0 and changes nothing.
int Tolvask_Object::Copy(Tolvask_Object* source)
{
    if (!source || !source->IsKindOf(RUNTIME_CLASS(Tolvask_Object)))
        return 0;
    // The page finds objects by id, so the copy must not carry the id of its source.
    m_nObjectID = 0;
    m_nValueID = source->m_nValueID;
    m_bVisible = source->m_bVisible;
    m_bAntiAlias = source->m_bAntiAlias;
    m_nPixelPerMM = source->m_nPixelPerMM;
    m_DesignInfo = source->m_DesignInfo;
    m_CalcInfo = source->m_CalcInfo;
    // The reference id came with the design values and is looked up again on this object's page.
    // The cache came along too, hence the modified flag below.
    m_pRefObject = nullptr;
    m_bModified = 1;
    return 1;
}

void Tolvask_Object::DrawTranslated(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF rect, float dx,
                                    float dy, int zoom)
{
    // Created before the hints and the transform are changed, and alive until OnDraw has returned.
    const tolvask_object::SurfaceSettings kept(graphics);
    if (m_bAntiAlias) {
        graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    }
    // Appended, so the shift comes after the world transform already set and is not scaled or
    // turned by it.
    graphics->TranslateTransform(dx, dy, Gdiplus::MatrixOrderAppend);
    OnDraw(graphics, clip, rect, zoom, GetPixelPerMM());
}

// Draws the whole object with its origin on the given point: an origin at (30, 40) drawn at (100,
// 100) is shifted by (70, 60).
void Tolvask_Object::Draw(Gdiplus::Graphics* graphics, float x, float y, int zoom)
{
    if (!graphics)
        return;
    const Gdiplus::RectF r = GetObjectRect(graphics->GetPageUnit(), zoom, 0);
    // The object's origin lands on the point (a line's origin is its first end point).
    const Gdiplus::PointF origin = GetObjectOrg(graphics->GetPageUnit(), zoom, 0);
    DrawTranslated(graphics, r, r, x - origin.X, y - origin.Y, zoom);
}

// The clip is in the coordinates of the graphics, where the object appears moved by dx and dy.
// With dx = 100 an object from 20 to 70 appears at 120 to 170, and a clip from 0 to 150 leaves 30
// of it visible.
void Tolvask_Object::DrawObject(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx, float dy, int zoom)
{
    if (!graphics)
        return;
    const Gdiplus::RectF r = GetObjectRect(graphics->GetPageUnit(), zoom, 0);
    Gdiplus::RectF moved = r;
    moved.Offset(dx, dy);
    Gdiplus::RectF common;
    Gdiplus::RectF::Intersect(common, moved, clip);
    // An object that merely touches the clip has an overlap of no width or height and is not
    // drawn.
    if (common.Width <= 1.1920929e-7f || common.Height <= 1.1920929e-7f)
        return;
    // OnDraw works in the object's own coordinates because the shift is in the transform, so the
    // clip is moved back: 0 to 150 becomes -100 to 50 in the example.
    clip.Offset(-dx, -dy);
    DrawTranslated(graphics, clip, r, dx, dy, zoom);
}

void Tolvask_Object::DrawObject(Gdiplus::Graphics* graphics, float dx, float dy, int zoom)
{
    if (!graphics)
        return;
    const Gdiplus::RectF r = GetObjectRect(graphics->GetPageUnit(), zoom, 0);
    // The clip starts at the offset and reaches the object's right and bottom edges: with dx = 10
    // and an object from 20 to 70 it runs from 10 to 80, where the moved object ends.
    DrawObject(graphics, Gdiplus::RectF(dx, dy, r.X + r.Width, r.Y + r.Height), dx, dy, zoom);
}

// Fields in a missing Attributes or Design node keep their present values, and the result is 1 in
// that case too.
int Tolvask_Object::ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    IXMLDOMNodePtr attributes = FindChild(xml, node, L"Attributes");
    if (attributes) {
        m_nObjectID = static_cast<unsigned>(ReadInt(xml, attributes, L"id"));
        m_nValueID = static_cast<unsigned>(ReadInt(xml, attributes, L"value"));
        m_bVisible = ReadBool(xml, attributes, L"visible");
        m_bAntiAlias = ReadBool(xml, attributes, L"antialias");
    }
    IXMLDOMNodePtr design = FindChild(xml, node, L"Design");
    if (design) {
        // 0 to 6 are the values of Gdiplus::Unit, from UnitWorld to UnitMillimeter.
        m_DesignInfo.nUnit = static_cast<Gdiplus::Unit>(ReadRanged(xml, design, L"unit", 0, 6, 6));
        m_DesignInfo.fX = ReadReal(xml, design, L"pos_x");
        m_DesignInfo.fY = ReadReal(xml, design, L"pos_y");
        m_DesignInfo.nAdjust = static_cast<unsigned>(ReadInt(xml, design, L"adjust"));
        m_DesignInfo.fWidth = ReadReal(xml, design, L"width");
        m_DesignInfo.fHeight = ReadReal(xml, design, L"height");
        // Goes through SetRefObject so that a pointer found for the earlier id is dropped as well.
        SetRefObject(static_cast<unsigned>(ReadInt(xml, design, L"refid")),
                     tolvask_object::Anchor(ReadInt(xml, design, L"anchor_x")),
                     tolvask_object::Anchor(ReadInt(xml, design, L"anchor_y")));
    }
    m_bModified = 1;
    const CString className = Attribute(xml, node, L"class");
    // The class name from the document is also the name of the node with the class's data. The
    // empty case is caught first, so no search is made without a name.
    IXMLDOMNodePtr classNode = className.IsEmpty() ? IXMLDOMNodePtr() : FindChild(xml, node, className);
    if (classNode)
        ReadClassFromXML(xml, classNode);
    return 1;
}

// Writes the same node and entry names that ReadFromXML looks for, so a name has to be changed in
// both.
int Tolvask_Object::WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    const CString className = GetClassNameW();
    WriteText(xml, node, L"class", className);
    IXMLDOMNodePtr attributes = xml.AddChildNode2(node, L"Attributes", L"", 0);
    WriteInt(xml, attributes, L"id", static_cast<int>(m_nObjectID));
    WriteInt(xml, attributes, L"value", static_cast<int>(m_nValueID));
    WriteBool(xml, attributes, L"visible", m_bVisible);
    WriteBool(xml, attributes, L"antialias", m_bAntiAlias);
    IXMLDOMNodePtr design = xml.AddChildNode2(node, L"Design", L"", 0);
    // Unit and anchors are stored as plain numbers. Renumbering those enums would change the
    // meaning of saved documents, and the reader accepts 0 to 2 for the anchors.
    WriteInt(xml, design, L"unit", m_DesignInfo.nUnit);
    WriteReal(xml, design, L"pos_x", m_DesignInfo.fX);
    WriteReal(xml, design, L"pos_y", m_DesignInfo.fY);
    WriteInt(xml, design, L"adjust", static_cast<int>(m_DesignInfo.nAdjust));
    WriteReal(xml, design, L"width", m_DesignInfo.fWidth);
    WriteReal(xml, design, L"height", m_DesignInfo.fHeight);
    WriteInt(xml, design, L"refid", static_cast<int>(m_DesignInfo.nRefID));
    WriteInt(xml, design, L"anchor_x", m_DesignInfo.nAnchorX);
    WriteInt(xml, design, L"anchor_y", m_DesignInfo.nAnchorY);
    // The node is made even for a class that adds nothing to it, and its name matches the class
    // entry written above.
    IXMLDOMNodePtr classNode = xml.AddChildNode2(node, className, L"", 0);
    if (classNode)
        WriteClassToXML(xml, classNode);
    return 1;
}
