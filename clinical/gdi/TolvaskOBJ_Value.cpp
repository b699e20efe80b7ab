/*
 * Shows a value as three text parts side by side and keeps the width of each. The size setters all
 * end in SetDesignSizeEx, which stores the widths and passes their sum to the base class.
 * OnCalculateObjectRect turns the widths into design rectangles for the parts, and OnDraw places
 * the parts on the surface using the same widths, so the layout has to run before drawing. Data
 * from the source reaches the middle part alone, while label and unit keep their texts.
 */
#include "gdi/TolvaskOBJ_Value.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Util.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Value, Tolvask_Object)

TolvaskOBJ_Value::TolvaskOBJ_Value(Gdiplus::Unit unit, Tolvask_Page* page)
    : Tolvask_Object(unit, page), m_Label(unit, page), m_Value(unit, page), m_Unit(unit, page)
{
    InitParts();
}

TolvaskOBJ_Value::TolvaskOBJ_Value(Gdiplus::Unit unit, float x, float y, float width, float height,
                                   Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page), m_Label(unit, page), m_Value(unit, page), m_Unit(unit, page)
{
    InitParts();
}

TolvaskOBJ_Value::~TolvaskOBJ_Value() = default;

// Shared by both constructors. The far-aligned value and the near-aligned unit meet at their
// common boundary, so the number stands next to its unit.
void TolvaskOBJ_Value::InitParts()
{
    m_Label.SetTextAlignHorizontal(Gdiplus::StringAlignmentNear);
    m_Value.SetTextAlignHorizontal(Gdiplus::StringAlignmentFar);
    m_Value.SetFontStyle(Gdiplus::FontStyleBold);
    m_Unit.SetTextAlignHorizontal(Gdiplus::StringAlignmentNear);
    ClipText(0);
}

TolvaskOBJ_Value& TolvaskOBJ_Value::operator=(const TolvaskOBJ_Value& other)
{
    if (this == &other)
        return *this;
    // The parts are assigned one by one, each through the assignment of TolvaskOBJ_Text; the
    // widths must follow them, since OnDraw places the parts by these fields.
    Tolvask_Object::operator=(other);
    m_Label = other.m_Label;
    m_Value = other.m_Value;
    m_Unit = other.m_Unit;
    m_fLabelWidth = other.m_fLabelWidth;
    m_fValueWidth = other.m_fValueWidth;
    m_fUnitWidth = other.m_fUnitWidth;
    return *this;
}

CString TolvaskOBJ_Value::GetClassNameW() const { return L"TolvaskOBJ_Value"; }

void TolvaskOBJ_Value::SetDesignSizeEx(float labelWidth, float valueWidth, float unitWidth, float height)
{
    m_fLabelWidth = labelWidth;
    m_fValueWidth = valueWidth;
    m_fUnitWidth = unitWidth;
    // The qualified call is needed: a virtual SetDesignSize would land in the override below,
    // which splits the width in thirds and calls back here without end. Widths of 30, 50 and 20
    // give a design width of 100.
    Tolvask_Object::SetDesignSize(labelWidth + valueWidth + unitWidth, height);
}

void TolvaskOBJ_Value::SetDesignSize(float width, float height)
{
    const float third = width / 3.0f;
    // The unit part takes what remains after two thirds, so rounding in the division does not make
    // the sum drift from the given width. Individual widths set earlier are replaced.
    SetDesignSizeEx(third, third, width - 2.0f * third, height);
}

void TolvaskOBJ_Value::SetDesignRect(float x, float y, float width, float height, unsigned referenceId,
                                     TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY)
{
    Tolvask_Object::SetDesignRect(x, y, width, height, referenceId, anchorX, anchorY);
    // The base call stores position and anchors; this one splits the width again. A caller wanting
    // unequal parts has to call SetDesignSizeEx afterwards.
    SetDesignSize(width, height);
}

void TolvaskOBJ_Value::SetDesignInfo(__TOLVASK_OBJECT_INFO& info)
{
    Tolvask_Object::SetDesignInfo(info);
    // Without the size bit the widths stay untouched, so changing other settings keeps an unequal
    // split.
    if (info.nMask & TOLVASK_INFO_SIZE)
        SetDesignSize(info.fWidth, info.fHeight);
}

void TolvaskOBJ_Value::SetTextAlignHorizontal(Gdiplus::StringAlignment label, Gdiplus::StringAlignment value,
                                              Gdiplus::StringAlignment unit)
{
    m_Label.SetTextAlignHorizontal(label);
    m_Value.SetTextAlignHorizontal(value);
    m_Unit.SetTextAlignHorizontal(unit);
}

void TolvaskOBJ_Value::SetTextAlignHorizontal(Gdiplus::StringAlignment alignment)
{
    SetTextAlignHorizontal(alignment, alignment, alignment);
}

void TolvaskOBJ_Value::ClipText(int clip)
{
    m_Label.ClipText(clip);
    m_Value.ClipText(clip);
    m_Unit.ClipText(clip);
}

// Clears the measured value only; label and unit remain, ready for the next data.
void TolvaskOBJ_Value::ResetData() { m_Value.SetText2(L""); }

void TolvaskOBJ_Value::SetDataValue(Tolvask_DataSource* source)
{
    // The id looked up is that of this object, not of the text part. A null source blanks the
    // value, so no earlier reading stays on display.
    if (source)
        m_Value.SetText(source->GetValue(GetValueID()));
    else
        m_Value.SetText2(L"");
}

int TolvaskOBJ_Value::Copy(Tolvask_Object* source)
{
    // Parts and widths are copied only from another TolvaskOBJ_Value; the base copy below runs for
    // every source and supplies the result.
    if (auto* value = DYNAMIC_DOWNCAST(TolvaskOBJ_Value, source); value && value != this) {
        m_Label.Copy(&value->m_Label);
        m_Value.Copy(&value->m_Value);
        m_Unit.Copy(&value->m_Unit);
        m_fLabelWidth = value->m_fLabelWidth;
        m_fValueWidth = value->m_fValueWidth;
        m_fUnitWidth = value->m_fUnitWidth;
    }
    return Tolvask_Object::Copy(source);
}

Gdiplus::RectF TolvaskOBJ_Value::OnCalculateObjectRect(__TOLVASK_OBJECT_INFO& info, Gdiplus::Unit unit, int zoom,
                                                       int pixelsPerMM)
{
    // The parts are laid out in the object's own design space; their texts do not widen it.
    TolvaskOBJ_Text* parts[] = {&m_Label, &m_Value, &m_Unit};
    const float widths[] = {m_fLabelWidth, m_fValueWidth, m_fUnitWidth};
    // Each part starts where the one before ends: widths of 30, 50 and 20 give x values of 0, 30
    // and 80.
    float x = 0;
    for (int i = 0; i < 3; ++i) {
        // The widths are in the object's design unit, so the parts must take over that unit for
        // their rectangles to mean the same size.
        parts[i]->SetDesignUnit(info.nUnit);
        parts[i]->Tolvask_Object::SetDesignRect(x, 0, widths[i], info.fHeight);
        x += widths[i];
    }
    return Tolvask_Object::OnCalculateObjectRect(info, unit, zoom, pixelsPerMM);
}

void TolvaskOBJ_Value::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF, Gdiplus::RectF objectRect, int zoom,
                              int pixelsPerMM)
{
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    // objectRect is in the page unit of the surface but the widths are in design units, so they
    // are converted, with zoom, before being added to it.
    const auto converted = [&](float v) {
        return Tolvask_Util::ConvertUnitAndZoom(v, GetDesignUnit(), unit, zoom, pixelsPerMM);
    };
    // Draw has no parameter for the pixel density, so each part is given it beforehand.
    m_Label.SetPixelPerMM(pixelsPerMM);
    m_Value.SetPixelPerMM(pixelsPerMM);
    m_Unit.SetPixelPerMM(pixelsPerMM);
    m_Label.Draw(graphics, objectRect.X, objectRect.Y, zoom);
    m_Value.Draw(graphics, objectRect.X + converted(m_fLabelWidth), objectRect.Y, zoom);
    m_Unit.Draw(graphics, objectRect.X + converted(m_fLabelWidth) + converted(m_fValueWidth), objectRect.Y, zoom);
}

int TolvaskOBJ_Value::ReadClassFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // The height is not among these attributes; the current one is kept, and the design width
    // becomes the sum of the three widths read.
    SetDesignSizeEx(ReadReal(xml, node, L"label_width"), ReadReal(xml, node, L"value_width"),
                    ReadReal(xml, node, L"unit_width"), GetDesignHeight());
    // A part whose element is missing keeps its present content.
    if (IXMLDOMNodePtr label = FindChild(xml, node, L"Label"))
        m_Label.ReadTextContent(xml, label);
    if (IXMLDOMNodePtr value = FindChild(xml, node, L"Value"))
        m_Value.ReadTextContent(xml, value);
    if (IXMLDOMNodePtr unit = FindChild(xml, node, L"Unit"))
        m_Unit.ReadTextContent(xml, unit);
    return 1;
}

int TolvaskOBJ_Value::WriteClassToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // Only the part widths are stored here, not their sum, because the reader rebuilds the sum
    // through SetDesignSizeEx.
    WriteReal(xml, node, L"label_width", m_fLabelWidth);
    WriteReal(xml, node, L"value_width", m_fValueWidth);
    WriteReal(xml, node, L"unit_width", m_fUnitWidth);
    if (IXMLDOMNodePtr label = AppendChild(xml, node, L"Label"))
        m_Label.WriteTextContent(xml, label);
    if (IXMLDOMNodePtr value = AppendChild(xml, node, L"Value"))
        m_Value.WriteTextContent(xml, value);
    if (IXMLDOMNodePtr unit = AppendChild(xml, node, L"Unit"))
        m_Unit.WriteTextContent(xml, unit);
    return 1;
}
