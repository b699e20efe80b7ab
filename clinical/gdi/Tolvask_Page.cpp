#include "gdi/Tolvask_Page.h"

#include "gdi/TolvaskOBJ_Custom.h"
#include "gdi/TolvaskSurfaceSettings.h"
#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Text.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

IMPLEMENT_DYNCREATE(Tolvask_Page, CObject)

namespace tolvask_page {

constexpr unsigned kLastAutomaticId = TOLVASK_FIXED_ID_FIRST - 1;

// Restores the surface's clip when a page has drawn.
class KeptClip {
public:
    explicit KeptClip(Gdiplus::Graphics* graphics) : m_graphics(graphics) { graphics->GetClip(&m_region); }
    ~KeptClip() { m_graphics->SetClip(&m_region, Gdiplus::CombineModeReplace); }
    KeptClip(const KeptClip&) = delete;
    KeptClip& operator=(const KeptClip&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Region m_region;
};

}  // namespace tolvask_page

Tolvask_Page::Tolvask_Page(unsigned id, Tolvask_Document* document) : m_pDocument(document), m_nID(id) {}

Tolvask_Page::Tolvask_Page(unsigned id, Gdiplus::Unit unit, float width, float height, Tolvask_Document* document)
    : m_pDocument(document), m_nID(id), m_fWidth(width), m_fHeight(height), m_nUnit(unit)
{
}

Tolvask_Page::~Tolvask_Page() = default;

void Tolvask_Page::SetDesignSize(Gdiplus::Unit unit, float width, float height)
{
    m_nUnit = unit;
    m_fWidth = width;
    m_fHeight = height;
}

Tolvask_Object* Tolvask_Page::GetObjectAt(int index) const
{
    return index >= 0 && index < GetObjectCount() ? m_objects[static_cast<size_t>(index)].get() : nullptr;
}

int Tolvask_Page::GetPixelPerMM() const { return m_pDocument ? m_pDocument->GetPixelPerMM() : m_nPixelPerMM; }

Gdiplus::SizeF Tolvask_Page::GetPageSize(Gdiplus::Unit unit, int zoom) const
{
    const int p = GetPixelPerMM();
    return Gdiplus::SizeF(Tolvask_Util::ConvertUnitAndZoom(m_fScaleX * m_fWidth, m_nUnit, unit, zoom, p),
                          Tolvask_Util::ConvertUnitAndZoom(m_fScaleY * m_fHeight, m_nUnit, unit, zoom, p));
}

int Tolvask_Page::Accepts(const Tolvask_Object* object, unsigned id, int check) const
{
    if (!object || id < TOLVASK_FIXED_ID_FIRST)
        return 0;
    return check && FindObject(id) >= 0 ? 0 : 1;
}

void Tolvask_Page::Place(int index, Tolvask_Object* object, unsigned id)
{
    object->SetObjectID(id);
    object->SetPage(this);
    object->SetModify(1);
    std::unique_ptr<Tolvask_Object> owned(object);
    if (index < 0 || index >= GetObjectCount())
        m_objects.push_back(std::move(owned));
    else
        m_objects.insert(m_objects.begin() + index, std::move(owned));
    OnAddObject(object);
}

unsigned Tolvask_Page::InsertObject(int index, Tolvask_Object* object)
{
    // Automatic ids run out at 50000; fixed ids start above it.
    if (!object || object->GetObjectID() || m_nObjectCounter >= tolvask_page::kLastAutomaticId)
        return 0;
    Place(index, object, ++m_nObjectCounter);
    return m_nObjectCounter;
}

int Tolvask_Page::InsertObjectEx(int index, Tolvask_Object* object, unsigned id, int check)
{
    if (!Accepts(object, id, check))
        return 0;
    Place(index, object, id);
    return 1;
}

unsigned Tolvask_Page::AddObject(Tolvask_Object* object) { return InsertObject(-1, object); }

int Tolvask_Page::AddObjectEx(Tolvask_Object* object, unsigned id, int check)
{
    return InsertObjectEx(-1, object, id, check);
}

unsigned Tolvask_Page::InsertObjectBefore(unsigned referenceId, Tolvask_Object* object)
{
    return InsertObject(FindObject(referenceId), object);
}

unsigned Tolvask_Page::InsertObjectBefore(Tolvask_Object* reference, Tolvask_Object* object)
{
    return InsertObject(reference ? FindObject(reference->GetObjectID()) : -1, object);
}

unsigned Tolvask_Page::InsertObjectAfter(unsigned referenceId, Tolvask_Object* object)
{
    return InsertObject(FindObject(referenceId) + 1, object);
}

unsigned Tolvask_Page::InsertObjectAfter(Tolvask_Object* reference, Tolvask_Object* object)
{
    return InsertObject(reference ? FindObject(reference->GetObjectID()) + 1 : -1, object);
}

int Tolvask_Page::InsertObjectBeforeEx(unsigned referenceId, Tolvask_Object* object, unsigned id, int check)
{
    return InsertObjectEx(FindObject(referenceId), object, id, check);
}

int Tolvask_Page::InsertObjectBeforeEx(Tolvask_Object* reference, Tolvask_Object* object, unsigned id, int check)
{
    return InsertObjectEx(reference ? FindObject(reference->GetObjectID()) : -1, object, id, check);
}

int Tolvask_Page::InsertObjectAfterEx(unsigned referenceId, Tolvask_Object* object, unsigned id, int check)
{
    return InsertObjectEx(FindObject(referenceId) + 1, object, id, check);
}

int Tolvask_Page::InsertObjectAfterEx(Tolvask_Object* reference, Tolvask_Object* object, unsigned id, int check)
{
    return InsertObjectEx(reference ? FindObject(reference->GetObjectID()) + 1 : -1, object, id, check);
}

int Tolvask_Page::FindObject(unsigned id) const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (m_objects[static_cast<size_t>(i)]->GetObjectID() == id)
            return i;
    return -1;
}

Tolvask_Object* Tolvask_Page::GetObjectW(unsigned id) const { return GetObjectAt(FindObject(id)); }

void Tolvask_Page::RemoveObject(unsigned id)
{
    const int index = FindObject(id);
    if (index < 0)
        return;
    // Derived pages keep lists of their objects: the object leaves them before it is destroyed.
    OnRemoveObject(m_objects[static_cast<size_t>(index)].get());
    m_objects.erase(m_objects.begin() + index);
}

void Tolvask_Page::RemoveObjectAll()
{
    OnRemoveObjectAll();
    m_objects.clear();
}

void Tolvask_Page::RemoveStaticObject()
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
        if (m_objects[static_cast<size_t>(i)]->GetObjectID() <= tolvask_page::kLastAutomaticId) {
            OnRemoveObject(m_objects[static_cast<size_t>(i)].get());
            m_objects.erase(m_objects.begin() + i);
        }
}

void Tolvask_Page::ShowPageNumber(Tolvask_Object* object, int pageNumber)
{
    if (auto* text = dynamic_cast<Tolvask_Text*>(object))
        text->SetText2(Tolvask_Util::IntToString(pageNumber));
}

void Tolvask_Page::Draw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF pageRect, int zoom,
                        int pageNumber)
{
    if (!graphics)
        return;
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    const float pixelsPerMM = Tolvask_Util::IsDisplayUnit(unit) ? static_cast<float>(GetPixelPerMM())
                                                                : Tolvask_Util::CalcPixelPerMM(graphics->GetDpiX());
    Gdiplus::RectF::Intersect(clip, clip, pageRect);
    const tolvask_page::KeptClip kept(graphics);
    graphics->IntersectClip(clip);
    OnDrawPrepare(pageNumber);
    OnDrawBackground(graphics, clip, pageRect, zoom, pixelsPerMM);
    OnDrawHeader(graphics, clip, pageRect, zoom, pageNumber, pixelsPerMM);
    OnDraw(graphics, clip, pageRect, zoom, pageNumber, pixelsPerMM);
    OnDrawFooter(graphics, clip, pageRect, zoom, pageNumber, pixelsPerMM);
}

void Tolvask_Page::OnDrawBackground(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int,
                                    float)
{
    Gdiplus::RectF area;
    if (!Gdiplus::RectF::Intersect(area, clip, page))
        return;
    const Gdiplus::SolidBrush brush{Gdiplus::Color(m_nBackColor)};
    graphics->FillRectangle(&brush, area);
}

void Tolvask_Page::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                          int pageNumber, float)
{
    for (const auto& object : m_objects) {
        if (!object->IsVisible())
            continue;
        if (object->GetValueID() == TOLVASK_VALUE_PAGE_NUMBER)
            ShowPageNumber(object.get(), pageNumber);
        OnDrawObject(object.get(), graphics, clip, page.X, page.Y, zoom);
    }
}

void Tolvask_Page::OnDrawObject(Tolvask_Object* object, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx,
                                float dy, int zoom)
{
    auto* custom = DYNAMIC_DOWNCAST(TolvaskOBJ_Custom, object);
    if (!custom) {
        object->DrawObject(graphics, clip, dx, dy, zoom);
        return;
    }
    const Gdiplus::RectF r = custom->GetObjectRect(graphics->GetPageUnit(), zoom, 0);
    Gdiplus::RectF moved = r;
    moved.Offset(dx, dy);
    Gdiplus::RectF common;
    Gdiplus::RectF::Intersect(common, moved, clip);
    if (common.Width <= 1.1920929e-7f || common.Height <= 1.1920929e-7f)
        return;
    const tolvask_object::SurfaceSettings kept(graphics);
    if (custom->IsAntiAlias()) {
        graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    }
    graphics->TranslateTransform(dx, dy, Gdiplus::MatrixOrderAppend);
    clip.Offset(-dx, -dy);
    OnDrawCustomObject(custom, graphics, clip, r, zoom, custom->GetPixelPerMM());
}

void Tolvask_Page::OnDrawCustomObject(TolvaskOBJ_Custom* object, Gdiplus::Graphics* graphics, Gdiplus::RectF,
                                      Gdiplus::RectF objectRect, int, int)
{
    if (object)
        object->DrawPlaceholder(graphics, objectRect);
}

void Tolvask_Page::OnAddObject(Tolvask_Object*) {}
void Tolvask_Page::OnRemoveObject(Tolvask_Object*) {}
void Tolvask_Page::OnRemoveObjectAll() {}
void Tolvask_Page::OnDrawPrepare(int) {}
void Tolvask_Page::OnDrawHeader(Gdiplus::Graphics*, Gdiplus::RectF, Gdiplus::RectF, int, int, float) {}
void Tolvask_Page::OnDrawFooter(Gdiplus::Graphics*, Gdiplus::RectF, Gdiplus::RectF, int, int, float) {}
void Tolvask_Page::OnGDIPage_UpdateScale(float&, float&) {}
void Tolvask_Page::OnGDIOage_RefreshData(Tolvask_DataSource*) {}

void Tolvask_Page::RefreshData(Tolvask_DataSource* source, int pageNumber)
{
    OnGDIPage_UpdateScale(m_fScaleX, m_fScaleY);
    for (const auto& object : m_objects) {
        const unsigned valueId = object->GetValueID();
        if (valueId == TOLVASK_VALUE_PAGE_NUMBER)
            ShowPageNumber(object.get(), pageNumber);
        else if (valueId)
            object->SetDataValue(source);
        object->SetModify(1);
    }
    OnGDIOage_RefreshData(source);
}

CString Tolvask_Page::GetClassNameW() const { return L"Tolvask_Page"; }

int Tolvask_Page::GetValueOffset(unsigned) { return 0; }

int Tolvask_Page::Copy(Tolvask_Page* source)
{
    if (!source || !source->IsKindOf(RUNTIME_CLASS(Tolvask_Page)))
        return 0;
    if (source == this)
        return 1;
    RemoveObjectAll();
    m_nID = source->m_nID;
    m_fWidth = source->m_fWidth;
    m_fHeight = source->m_fHeight;
    m_nUnit = source->m_nUnit;
    m_nBackColor = source->m_nBackColor;
    m_nPixelPerMM = source->m_nPixelPerMM;
    for (const auto& object : source->m_objects) {
        std::unique_ptr<Tolvask_Object> copy(static_cast<Tolvask_Object*>(object->GetRuntimeClass()->CreateObject()));
        if (!copy)
            continue;
        copy->Copy(object.get());
        if (AddObject(copy.get()))
            copy.release();  // the page holds it now
    }
    return 1;
}

int Tolvask_Page::ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    RemoveObjectAll();
    m_nID = static_cast<unsigned>(ReadInt(xml, node, L"id"));
    m_nUnit = static_cast<Gdiplus::Unit>(ReadRanged(xml, node, L"unit", 0, 6, 6));
    m_fWidth = ReadReal(xml, node, L"width");
    m_fHeight = ReadReal(xml, node, L"height");
    const int count = xml.GetNodeCount2(node, L"Object");
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr element = xml.GetChildNode2(node, L"Object", i);
        std::unique_ptr<Tolvask_Object> object(Tolvask_Object::CreateObject(Attribute(xml, element, L"class")));
        if (!object)
            continue;  // a class nobody registered
        object->ReadFromXML(xml, element);
        const unsigned id = object->GetObjectID();
        if (id < TOLVASK_FIXED_ID_FIRST) {
            object->SetObjectID(0);
            if (AddObject(object.get()))
                object.release();
        } else if (AddObjectEx(object.get(), id, 0)) {
            object.release();
        }
    }
    return 1;
}

int Tolvask_Page::WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteText(xml, node, L"class", GetClassNameW());
    WriteInt(xml, node, L"id", static_cast<int>(m_nID));
    WriteInt(xml, node, L"unit", m_nUnit);
    WriteReal(xml, node, L"width", m_fWidth);
    WriteReal(xml, node, L"height", m_fHeight);
    xml.RemoveChildNodeAll2(node, L"Object");
    for (size_t i = 0; i < m_objects.size(); ++i) {
        IXMLDOMNodePtr element = xml.AddChildNode2(node, L"Object", L"", static_cast<long>(i));
        if (!element)
            return 0;
        WriteText(xml, element, L"class", m_objects[i]->GetClassNameW());
        m_objects[i]->WriteToXML(xml, element);
    }
    return 1;
}

Gdiplus::RectF Tolvask_Page::GetFitRect(Gdiplus::Unit unit, Gdiplus::RectF area, int& zoom, unsigned mode)
{
    const Gdiplus::SizeF size = GetPageSize(unit, 100);
    if (size.Width <= 0 || size.Height <= 0)
        return Gdiplus::RectF(area.X, area.Y, 0, 0);
    const float sx = area.Width / size.Width;
    const float sy = area.Height / size.Height;
    float f = sx < sy ? sx : sy;
    if (mode == 1)
        f = sx > sy ? sx : sy;
    else if (mode == 2)
        f = sx;
    else if (mode == 3)
        f = sy;
    zoom = static_cast<int>(f * 100.0f);
    const float w = size.Width * f;
    const float h = size.Height * f;
    return Gdiplus::RectF(area.X + (area.Width - w) * 0.5f, area.Y + (area.Height - h) * 0.5f, w, h);
}
