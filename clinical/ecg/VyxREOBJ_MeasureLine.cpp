/*
 * Draws a measuring line with a value box and formats the value in one or two units. SetLine gives
 * the end points, and SetAmplitude or SetDuration the text. OnCalculateFinished turns the points
 * into a rectangle with room for the box and keeps them in m_rcLine, from which OnDraw works, so a
 * layout has to come before a drawing. Line and box are member objects that are handed the unit
 * and pixel density of this one.
 */
#include "ecg/VyxREOBJ_MeasureLine.h"

#include "ecg/DraskenUtil.h"

#include "gdi/Tolvask_Util.h"

IMPLEMENT_DYNCREATE(VyxREOBJ_MeasureLine, Tolvask_Object)

VyxREOBJ_MeasureLine::VyxREOBJ_MeasureLine(Gdiplus::Unit unit, Tolvask_Page* page)
    : Tolvask_Object(unit, page), m_Line(unit, page), m_ValueBox(unit, page)
{
    Init();
}

VyxREOBJ_MeasureLine::VyxREOBJ_MeasureLine(Gdiplus::Unit unit, float x, float y, float width, float height,
                                           Tolvask_Page* page)
    : Tolvask_Object(unit, x, y, width, height, page), m_Line(unit, page), m_ValueBox(unit, page)
{
    Init();
}

VyxREOBJ_MeasureLine::~VyxREOBJ_MeasureLine() = default;

void VyxREOBJ_MeasureLine::Init()
{
    // One cap serves both ends of the line. It is declared before m_Line and so destroyed after
    // it, which keeps the raw pointers given to the line valid for the line's whole life.
    m_pArrowCap = std::make_unique<Gdiplus::AdjustableArrowCap>(1.0f, 7.0f, TRUE);
    m_Line.SetPenColor(0x800000FFul);
    m_Line.SetPenWidth(Gdiplus::UnitMillimeter, 1);
    m_Line.SetPenStartCap(Gdiplus::LineCapCustom, m_pArrowCap.get());
    m_Line.SetPenEndCap(Gdiplus::LineCapCustom, m_pArrowCap.get());
    m_ValueBox.EnableFill(1);
    m_ValueBox.SetFillColor(0x80DDEFFFul);
    m_ValueBox.SetTextColor(0xFF000080ul);
    m_ValueBox.SetFontSize(4, Gdiplus::UnitMillimeter);
    m_ValueBox.SetFontStyle(Gdiplus::FontStyleRegular);
    m_ValueBox.SetTextAlign(Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentCenter);
}

CString VyxREOBJ_MeasureLine::GetClassNameW() const { return L"VyxREOBJ_MeasureLine"; }

void VyxREOBJ_MeasureLine::SetDesignUnit(Gdiplus::Unit unit)
{
    m_ValueBox.SetDesignUnit(unit);
    m_Line.SetDesignUnit(unit);
    Tolvask_Object::SetDesignUnit(unit);
}

void VyxREOBJ_MeasureLine::SetLine(float x1, float y1, float x2, float y2)
{
    // The width and height arguments carry the second end point, not a size; OnCalculateFinished
    // relies on this.
    Tolvask_Object::SetDesignRect(x1, y1, x2, y2, 0, TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
    m_Line.SetLine(x1, y1, x2, y2);
}

void VyxREOBJ_MeasureLine::SetLine(Gdiplus::Unit unit, float x1, float y1, float x2, float y2)
{
    SetDesignUnit(unit);
    SetLine(x1, y1, x2, y2);
}

Gdiplus::RectF VyxREOBJ_MeasureLine::GetLineRectEx(Gdiplus::Unit unit, int zoom, int force)
{
    return m_Line.GetObjectRect(unit, zoom, force);
}

Gdiplus::RectF VyxREOBJ_MeasureLine::GetValueRectEx(Gdiplus::Unit unit, int zoom, int force)
{
    return m_ValueBox.GetObjectRect(unit, zoom, force);
}

CString VyxREOBJ_MeasureLine::GetAmplitudeString(float value, VYX_ECG_GAIN gain, int kind)
{
    CString text;
    // Kinds 1 to 3 are durations and give an empty text here. A value of 0.5 reads 0.5 mV as kind
    // 4 and 500 uV as kind 5.
    switch (kind) {
    case 0: text.Format(L"%.2f mm", value * DraskenUtil::GetGainMM(gain)); break;
    case 4: text.Format(L"%.1f mV", static_cast<double>(value)); break;
    case 5: text.Format(L"%.0f uV", value * 1000.0); break;
    default: break;
    }
    return text;
}

CString VyxREOBJ_MeasureLine::GetDurationString(float value, VYX_ECG_SPEED speed, int kind)
{
    CString text;
    // A value of 0.8 reads 0.80 sec, 800 msec or, as 60 / 0.8, 75.0 bpm. A duration of 0 or less
    // shows -1.0 bpm, which avoids a division by zero. Kinds 4 and 5 give an empty text.
    switch (kind) {
    case 0: text.Format(L"%.2f mm", value * DraskenUtil::GetSpeedMM(speed)); break;
    case 1: text.Format(L"%.2f sec", static_cast<double>(value)); break;
    case 2: text.Format(L"%.0f msec", value * 1000.0); break;
    case 3: text.Format(L"%.1f bpm", value > 0 ? 60.0 / value : -1.0); break;
    default: break;
    }
    return text;
}

void VyxREOBJ_MeasureLine::SetValueText(const CString& first, const CString& second)
{
    // With one text empty the other stands alone, without the slash. Kinds 2 and 3 for 0.8 seconds
    // give 800 msec / 75.0 bpm.
    const CString text = !first.IsEmpty() && !second.IsEmpty() ? first + L" / " + second : first + second;
    m_ValueBox.SetText2(text);
    // Both objects are flagged, since the size of the box enters this object's rectangle.
    m_ValueBox.SetModify(1);
    SetModify(1);
}

void VyxREOBJ_MeasureLine::SetAmplitude(float value, VYX_ECG_GAIN gain, int kind1, int kind2)
{
    SetValueText(GetAmplitudeString(value, gain, kind1), GetAmplitudeString(value, gain, kind2));
}

void VyxREOBJ_MeasureLine::SetDuration(float value, VYX_ECG_SPEED speed, int kind1, int kind2)
{
    SetValueText(GetDurationString(value, speed, kind1), GetDurationString(value, speed, kind2));
}

Gdiplus::RectF VyxREOBJ_MeasureLine::OnCalculateFinished(Gdiplus::RectF r, __TOLVASK_OBJECT_INFO&,
                                                         Gdiplus::Unit unit, int zoom, int pixelsPerMM)
{
    m_rcLine = r;
    m_ValueBox.SetPixelPerMM(pixelsPerMM);
    m_Line.SetPixelPerMM(pixelsPerMM);
    const Gdiplus::RectF box = m_ValueBox.GetObjectRect(unit, zoom, 1);
    // A line from (10, 20) to (60, 20) gives X 10, Y 20, width 50 and height 0, to which the box
    // height is added. A vertical line, known by its equal x values, gets the box width instead.
    Gdiplus::RectF result(r.X, r.Y, r.Width - r.X, r.Height - r.Y);
    if (r.Width != r.X)
        result.Height += box.Height;
    else
        result.Width += box.Width;
    return result;
}

void VyxREOBJ_MeasureLine::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF, Gdiplus::RectF r, int zoom,
                                  int pixelsPerMM)
{
    const Gdiplus::Unit unit = graphics->GetPageUnit();
    m_ValueBox.SetPixelPerMM(pixelsPerMM);
    m_Line.SetPixelPerMM(pixelsPerMM);
    const Gdiplus::RectF box = m_ValueBox.GetObjectRect(unit, zoom, 1);
    const float u = Tolvask_Util::ConvertUnitAndZoom(1, Gdiplus::UnitMillimeter, unit, zoom, pixelsPerMM);
    m_Line.Draw(graphics, m_rcLine.X, m_rcLine.Y, zoom);
    // Beside a vertical line the box sits 2 mm to the right, centred on its height; otherwise it
    // sits 2 mm below the rectangle's top, centred across.
    if (m_rcLine.Width == m_rcLine.X)
        m_ptValue = Gdiplus::PointF(r.X + 2 * u, r.Y + (r.Height - box.Height) / 2);
    else
        m_ptValue = Gdiplus::PointF(r.X + (r.Width - box.Width) / 2, r.Y + 2 * u);
    m_ValueBox.Draw(graphics, m_ptValue.X, m_ptValue.Y, zoom);
}

TOLVASK_OBJECT_HIT VyxREOBJ_MeasureLine::HitTest(CPoint point, int zoom, int tolerance)
{
    const TOLVASK_OBJECT_HIT hit = Tolvask_Object::HitTest(point, zoom, tolerance);
    // A top-left hit from the base is not passed on: it becomes an inside hit when the point is on
    // the value box, and no hit elsewhere.
    if (hit != TOLVASK_HIT_TOPLEFT)
        return hit;
    return m_ValueBox.HitTest(point, zoom, tolerance) != TOLVASK_HIT_NONE ? TOLVASK_HIT_INSIDE : TOLVASK_HIT_NONE;
}

int VyxREOBJ_MeasureLine::ReadClassFromXML(VyxXml&, IXMLDOMNodePtr&) { return 0; }

int VyxREOBJ_MeasureLine::WriteClassToXML(VyxXml&, IXMLDOMNodePtr&) { return 0; }

int VyxREOBJ_MeasureLine::Copy(Tolvask_Object*) { return 0; }
