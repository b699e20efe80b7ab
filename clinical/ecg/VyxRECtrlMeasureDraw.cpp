// Drawing the report control's measures, the measure being moved, the tick marks and the QTc box.
#include "ecg/VyxRECtrl.h"

#include "ecg/DraskenUtil.h"

#include <algorithm>
#include <cmath>

namespace vyx_re_ctrl_measure_draw {

constexpr int kHitInflate = 10;
constexpr float kLabelGapMM = 2;

LONG Rounded(float v) { return static_cast<LONG>(std::lround(v)); }

RECT InflatedRect(const Gdiplus::RectF& r, float dx, float dy)
{
    // Rounded, so that a line of no length is exactly the inflation wide.
    return RECT{Rounded(r.X + dx) - kHitInflate, Rounded(r.Y + dy) - kHitInflate,
                Rounded(r.X + dx + r.Width) + kHitInflate, Rounded(r.Y + dy + r.Height) + kHitInflate};
}

}  // namespace vyx_re_ctrl_measure_draw

void VyxRECtrl::StoreMeasureRects(__VYXRE_MEASURE& measure, float x, float y, float length)
{
    using namespace vyx_re_ctrl_measure_draw;
    // The line's own extent, without its pen and caps: a line of no length cannot be grabbed.
    const float px = MMToPixels(x, m_nZoom), py = MMToPixels(y, m_nZoom), extent = MMToPixels(length, m_nZoom);
    const Gdiplus::RectF line = measure.type == MEASURE_AMPLITUDE ? Gdiplus::RectF(px, py, 0, extent)
                                                                  : Gdiplus::RectF(px, py, extent, 0);
    Gdiplus::RectF label = m_MeasureLine.GetValueRectEx(Gdiplus::UnitPixel, m_nZoom, 1);
    const float gap = MMToPixels(kLabelGapMM, m_nZoom);
    if (measure.type == MEASURE_AMPLITUDE) {
        label.X = line.X + gap;
        label.Y = line.Y + (line.Height - label.Height) / 2;
    } else {
        label.X = line.X + (line.Width - label.Width) / 2;
        label.Y = line.Y + gap;
    }
    const auto dx = static_cast<float>(m_nPageOffsetX), dy = static_cast<float>(m_nPageOffsetY);
    measure.rcLine = InflatedRect(line, dx, dy);
    measure.rcValue = InflatedRect(label, dx, dy);
}

void VyxRECtrl::DrawMeasureItem(Gdiplus::Graphics* graphics, __VYXRE_MEASURE& measure)
{
    const __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    if (measure.type == MEASURE_AMPLITUDE) {
        const auto length = static_cast<float>(DraskenUtil::AmplitudeToMM(measure.value, info.nLimbGain));
        m_MeasureLine.SetLine(measure.x, measure.y, measure.x, measure.y + length);
        measure.length = length;
    } else {
        const auto length = static_cast<float>(DraskenUtil::DurationToMM(measure.value, info.nSpeed));
        m_MeasureLine.SetLine(measure.x, measure.y, measure.x + length, measure.y);
        measure.length = length;
    }
    measure.text = GetMeasureString(measure.type, measure.value, info.nSpeed, info.nLimbGain);
    m_MeasureLine.GetValueBox().SetText2(measure.text);
    m_MeasureLine.GetValueBox().SetModify(1);
    m_MeasureLine.SetModify(1);
    // Moved by the page offset from the measure's own place on the page.
    m_MeasureLine.DrawObject(graphics, static_cast<float>(m_nPageOffsetX), static_cast<float>(m_nPageOffsetY),
                             m_nZoom);
}

void VyxRECtrl::DrawMeasure(Gdiplus::Graphics* graphics)
{
    m_MeasureLine.SetPixelPerMM(m_Document.GetPixelPerMM());
    for (const std::unique_ptr<__VYXRE_MEASURE>& measure : m_Measures) {
        DrawMeasureItem(graphics, *measure);
        StoreMeasureRects(*measure, measure->x, measure->y, measure->length);
    }
}

void VyxRECtrl::AdjustMeasure(Gdiplus::Graphics* graphics, Gdiplus::Point start, Gdiplus::Point end)
{
    const __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    const float dx = PixelsToMM(static_cast<float>(end.X - start.X), m_nZoom);
    const float dy = PixelsToMM(static_cast<float>(end.Y - start.Y), m_nZoom);
    const float x = m_EditMeasure.x + dx, y = m_EditMeasure.y + dy;
    if (m_EditMeasure.type == MEASURE_AMPLITUDE)
        m_MeasureLine.SetLine(x, y, x, y + m_EditMeasure.length);
    else
        m_MeasureLine.SetLine(x, y, x + m_EditMeasure.length, y);
    m_MeasureLine.SetPixelPerMM(m_Document.GetPixelPerMM());
    m_MeasureLine.GetValueBox().SetText2(
        GetMeasureString(m_EditMeasure.type, m_EditMeasure.value, info.nSpeed, info.nLimbGain));
    m_MeasureLine.GetValueBox().SetModify(1);
    m_MeasureLine.SetModify(1);
    // Moved by the page offset from the measure's own place on the page.
    m_MeasureLine.DrawObject(graphics, static_cast<float>(m_nPageOffsetX), static_cast<float>(m_nPageOffsetY),
                             m_nZoom);
    StoreMeasureRects(m_EditMeasure, x, y, m_EditMeasure.length);
}

void VyxRECtrl::DrawTick(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    if (!m_bShowTick)
        return;
    const bool editing = m_nEditIndex >= 0;
    const __VYXRE_MEASURE* measure = nullptr;
    if (!editing && GetMeasureCount() == 1)
        measure = m_Measures.front().get();
    else if (editing && GetMeasureCount() == 0)
        measure = &m_EditMeasure;
    if (!measure || measure->type == MEASURE_AMPLITUDE)
        return;
    const float step = MMToPixels(m_fTickInterval, m_nZoom);
    if (step < 1)
        return;
    const CSize page = GetScrollSize();
    const auto left = static_cast<float>(m_nPageOffsetX), top = static_cast<float>(m_nPageOffsetY);
    const float right = left + std::min(static_cast<float>(page.cx), static_cast<float>(rect.X) + m_fPaneWidth);
    const float bottom = top + std::min(static_cast<float>(page.cy), static_cast<float>(rect.Y) + m_fPaneHeight);
    float x0 = left + MMToPixels(m_fTickOrigin, m_nZoom);
    if (x0 > m_fPaneWidth)
        x0 -= std::floor((x0 - m_fPaneWidth) / step + 1) * step;
    Gdiplus::Pen pen(m_TickPen.GetPenColor(), MMToPixels(m_TickPen.GetPenWidth(), m_nZoom));
    if (x0 >= left)
        for (float x = x0; x > left; x -= step)
            graphics->DrawLine(&pen, x, top, x, bottom);
    for (float x = x0 + step; x < right; x += step)
        graphics->DrawLine(&pen, x, top, x, bottom);
}

void VyxRECtrl::DrawQTc(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    if (!m_bQTcMode)
        return;
    m_QTcBox.SetPixelPerMM(m_Document.GetPixelPerMM());
    m_QTcBox.Draw(graphics, static_cast<float>(rect.X + m_nPageOffsetX), static_cast<float>(rect.Y + m_nPageOffsetY),
                  100);
}
