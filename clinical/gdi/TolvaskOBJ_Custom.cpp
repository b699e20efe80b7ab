/*
 * Keeps a name and a set of texts keyed by number, and paints them as a notice inside the object's
 * rectangle. Empty texts are held as null strings and turned back into empty ones wherever they
 * leave the object, so an entry without text survives a save and a load. Assignment and Copy carry
 * the name across, while the numbered texts move through XML or SetCustomData.
 */
#include "gdi/TolvaskOBJ_Custom.h"

#include "gdi/TolvaskXmlIO.h"

#include "utility/VyxXml.h"

#include <cwchar>
#include <cstdlib>

IMPLEMENT_DYNCREATE(TolvaskOBJ_Custom, Tolvask_Object)

TolvaskOBJ_Custom::TolvaskOBJ_Custom(Gdiplus::Unit unit, Tolvask_Page* page) : Tolvask_Object(unit, page) {}

TolvaskOBJ_Custom::TolvaskOBJ_Custom(Gdiplus::Unit unit, float x, float y, float width, float height,
                                     Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page)
{
}

TolvaskOBJ_Custom::~TolvaskOBJ_Custom() = default;

TolvaskOBJ_Custom& TolvaskOBJ_Custom::operator=(const TolvaskOBJ_Custom& other)
{
    if (this != &other) {
        Tolvask_Object::operator=(other);
        m_strName = other.m_strName;
    }
    return *this;
}

int TolvaskOBJ_Custom::SetCustomData(unsigned id, const _bstr_t& value)
{
    // Setting an id again replaces its text.
    m_data[id] = value.length() ? value : _bstr_t();
    return 1;
}

int TolvaskOBJ_Custom::GetCustomData(unsigned id, _bstr_t& value) const
{
    const auto it = m_data.find(id);
    if (it == m_data.end())
        return 0;
    // The caller gets a real empty string, so the value's pointer is not null.
    value = it->second.length() ? it->second : _bstr_t(L"");
    return 1;
}

CString TolvaskOBJ_Custom::GetClassNameW() const { return L"TolvaskOBJ_Custom"; }

int TolvaskOBJ_Custom::Copy(Tolvask_Object* source)
{
    if (auto* custom = DYNAMIC_DOWNCAST(TolvaskOBJ_Custom, source); custom && custom != this)
        m_strName = custom->m_strName;
    return Tolvask_Object::Copy(source);
}

void TolvaskOBJ_Custom::DrawPlaceholder(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r) const
{
    if (!graphics)
        return;
    const Gdiplus::SolidBrush paper(Gdiplus::Color(0xFFFFFFE0));
    graphics->FillRectangle(&paper, r);
    const Gdiplus::SolidBrush ink(Gdiplus::Color(0xFFFF0000));
    const Gdiplus::Font font(L"Arial", 9, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    const Gdiplus::StringFormat* format = Gdiplus::StringFormat::GenericDefault();
    const auto write = [&](const wchar_t* text, float x, float y) {
        // Covers null as well as empty text, which a nameless object or an entry without text
        // yields. The layout box is as wide as the object but starts at x.
        if (text && *text)
            graphics->DrawString(text, -1, &font, Gdiplus::RectF(x, y, r.Width, r.Height), format, &ink);
    };
    // Labels and values form two columns: for r.X = 100 they start at 112 and 172.
    const float left = r.X + 12, value = r.X + 72;
    float y = r.Y + 12;
    write(L"!! CAUTION !!\r\nDrawing routine is not implemented.\r\nBe sure to implement drawing routine for this "
          L"object.",
          left, y);
    // Leaves room for the three lines of the caution. From r.Y = 0 the heading lands at 62, the
    // name at 74 and the first data row at 86.
    y += 50;
    write(L"[ Object Info. ]", left, y);
    y += 12;
    write(L"Name :", left, y);
    write(m_strName, value, y);
    for (const auto& [id, text] : m_data) {
        y += 12;
        wchar_t label[32];
        // The longest label, for id 4294967295, takes 17 characters plus the terminator.
        std::swprintf(label, 32, L"Data %u :", id);
        write(label, left, y);
        write(text, value, y);
    }
}

void TolvaskOBJ_Custom::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF, Gdiplus::RectF objectRect, int, int)
{
    DrawPlaceholder(graphics, objectRect);
}

int TolvaskOBJ_Custom::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    m_strName = _bstr_t(tolvask_xml::Attribute(xml, node, L"name"));
    // Old entries go first, so that the object ends up with the file's entries alone.
    ResetCustomData();
    const int count = xml.GetNodeCount2(node, L"CustomData");
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr child = xml.GetChildNode2(node, L"CustomData", i);
        if (!child)
            continue;
        CString text;
        VyxXml::GetNodeText2(child, text);
        const CString id = tolvask_xml::Attribute(xml, child, L"id");
        // An id without leading digits becomes 0, and when ids repeat the last element wins.
        SetCustomData(static_cast<unsigned>(std::wcstoul(id.GetString(), nullptr, 10)), _bstr_t(text));
    }
    return 1;
}

int TolvaskOBJ_Custom::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    tolvask_xml::WriteText(xml, node, L"name", m_strName.length() ? static_cast<const wchar_t*>(m_strName) : L"");
    for (const auto& [id, text] : m_data) {
        IXMLDOMNodePtr child = tolvask_xml::AppendChild(xml, node, L"CustomData");
        if (!child)
            continue;
        // A null string would give a null pointer here, so an empty literal takes its place.
        VyxXml::SetNodeText2(child, text.length() ? static_cast<const wchar_t*>(text) : L"");
        CString number;
        number.Format(L"%u", id);
        tolvask_xml::WriteText(xml, child, L"id", number);
    }
    return 1;
}
