// The report control's measuring tools: durations, amplitudes, smart and QTc measures, moving
// and resizing them, and tick marks repeating a duration across the page.
#include "ecg/VyxRECtrl.h"

#include "ecg/DraskenUtil.h"

#include "ui/User.h"

#include <algorithm>
#include <cmath>

namespace vyx_re_ctrl_measure {

constexpr int kHitEnd = 20;       // pixels of a line's end that resize it
constexpr float kRedrawMM = 5;    // room around a drag that is shown again

// This is a range test, so it relies on the order of the mode constants and also takes in the
// modes that lie between the two ends. IsToolMode names its four modes one by one.
bool IsMeasureMode(int mode) { return mode >= VYX_RE_DRAG_HORZ_MEASURE && mode <= VYX_RE_DRAG_QTC; }

bool IsToolMode(int mode)
{
    return mode == VYX_RE_DRAG_HORZ_MEASURE || mode == VYX_RE_DRAG_VERT_MEASURE ||
           mode == VYX_RE_DRAG_SMART_MEASURE || mode == VYX_RE_DRAG_QTC;
}

// The right and bottom edges are outside, so rectangles that touch never both claim a pixel.
bool Contains(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace vyx_re_ctrl_measure

void VyxRECtrl::SetDragMode(int mode)
{
    using namespace vyx_re_ctrl_measure;
    // Leaving the QTc tool drops its measures, except while one of them is being resized or moved.
    // StartMeasureEdit stores the QTc mode in m_nPrevDragMode before it switches modes, and that
    // keeps the QTc state and the other measure alive.
    if (m_bQTcMode && mode != VYX_RE_DRAG_QTC && m_nPrevDragMode != VYX_RE_DRAG_QTC) {
        m_bQTcMode = 0;
        ClearMeasure(1);
    } else if (!m_bQTcMode && mode == VYX_RE_DRAG_QTC) {
        m_bQTcMode = 1;
        ClearMeasure(1);
    }
    // OnDragDrawEx reads this flag to decide whether the drag pen gets its width in millimetres.
    m_bMeasuring = IsMeasureMode(mode) ? 1 : 0;
    if (mode == VYX_RE_DRAG_HORZ_MEASURE || mode == VYX_RE_DRAG_QTC)
        SetDragShape(VYX_DRAG_SHAPE_LINE);
    else if (mode == VYX_RE_DRAG_VERT_MEASURE)
        SetDragShape(VYX_DRAG_SHAPE_FRAME);
    else if (mode == VYX_RE_DRAG_SMART_MEASURE)
        SetDragShape(VYX_DRAG_SHAPE_CORNER);
    VyxBaseCtrlEx::SetDragMode(mode);
    if (mode == VYX_RE_DRAG_MOVE_COMPARE || mode == VYX_RE_DRAG_GLASS) {
        Refresh();
        VyxBaseCtrlEx::SetDragMode(mode);
    }
}

void VyxRECtrl::ShowTick(int show)
{
    m_bShowTick = show;
    Refresh();
}

void VyxRECtrl::ClearMeasure(int refresh)
{
    m_Measures.clear();
    m_fQT = m_fRR = m_fQTc = 0;
    // After clearing, the first measure in QTc mode counts as QT again and the next as RR.
    m_bNextIsQT = 1;
    m_bRRMeasured = 0;
    m_strQTc = L"QT = 0, RR = 0, QTc = ?";
    m_QTcBox.SetText2(m_strQTc);
    if (refresh)
        Refresh();
}

const VyxRECtrl::__VYXRE_MEASURE* VyxRECtrl::GetMeasure(int index) const
{
    // An index outside the list gives null, which HitTest_Measure relies on for its own check.
    return index >= 0 && index < GetMeasureCount() ? m_Measures[static_cast<size_t>(index)].get() : nullptr;
}

CString VyxRECtrl::GetMeasureString(MEASURE_TYPE type, float value, VYX_ECG_SPEED speed, VYX_ECG_GAIN gain)
{
    CString text;
    switch (type) {
    case MEASURE_DURATION:
        text.Format(L"%s / %s", VyxREOBJ_MeasureLine::GetDurationString(value, speed, 0).GetString(),
                    VyxREOBJ_MeasureLine::GetDurationString(value, speed, 1).GetString());
        break;
    case MEASURE_AMPLITUDE:
        text.Format(L"%s / %s", VyxREOBJ_MeasureLine::GetAmplitudeString(value, gain, 0).GetString(),
                    VyxREOBJ_MeasureLine::GetAmplitudeString(value, gain, 4).GetString());
        break;
    case MEASURE_QT: text.Format(L"QT %s", VyxREOBJ_MeasureLine::GetDurationString(value, speed, 2).GetString()); break;
    case MEASURE_RR: text.Format(L"RR %s", VyxREOBJ_MeasureLine::GetDurationString(value, speed, 2).GetString()); break;
    default: text = L"n/a"; break;
    }
    return text;
}

// Bazett's formula, with both times in seconds: a QT of 0.4 and an RR of 0.64 give 0.4 / 0.8 =
// 0.5. An RR of zero or less gives 0 instead of a division by zero.
float VyxRECtrl::CalculateQTc(float qt, float rr) { return rr > 0 ? qt / std::sqrt(rr) : 0; }

int VyxRECtrl::HitTest(CPoint point)
{
    const CPoint p = point + GetScrollPosEx();
    // The search runs backwards, so where measures overlap the one latest in the list wins. The
    // value's label counts as a hit as well as the line.
    for (int i = GetMeasureCount() - 1; i >= 0; --i) {
        const __VYXRE_MEASURE& m = *m_Measures[static_cast<size_t>(i)];
        if (vyx_re_ctrl_measure::Contains(m.rcLine, p) || vyx_re_ctrl_measure::Contains(m.rcValue, p))
            return i;
    }
    return -1;
}

// Returns the part under the point: 1 left end, 2 right end, 3 top, 4 bottom, 5 the rest, which
// moves the whole measure. A missing measure or a line of 20 pixels or less gives -1.
int VyxRECtrl::HitTest_Measure(int index, CPoint point)
{
    using namespace vyx_re_ctrl_measure;
    const __VYXRE_MEASURE* m = GetMeasure(index);
    if (!m)
        return -1;
    const CPoint p = point + GetScrollPosEx();
    const RECT& r = m->rcLine;
    if (m->type == MEASURE_AMPLITUDE) {
        if (r.bottom - r.top <= kHitEnd)
            return -1;
        if (Contains(r, p) && p.y < r.top + kHitEnd)
            return 3;
        if (Contains(r, p) && p.y >= r.bottom - kHitEnd)
            return 4;
        return 5;
    }
    if (r.right - r.left <= kHitEnd)
        return -1;
    // On a line from 100 to 160, pixels 100 to 119 are the left end and 140 to 159 the right. On a
    // line under 40 pixels the two zones overlap and the left end wins, because it is tested
    // first. A point on the label is in neither zone and moves the measure.
    if (Contains(r, p) && p.x < r.left + kHitEnd)
        return 1;
    if (Contains(r, p) && p.x >= r.right - kHitEnd)
        return 2;
    return 5;
}

void VyxRECtrl::OnMouseMove(UINT flags, CPoint point)
{
    // The cursor shape is chosen only between drags, so it does not change while a line is being
    // pulled across other measures.
    if (!IsDragging() && vyx_re_ctrl_measure::IsToolMode(GetDragMode())) {
        const int index = HitTest(point);
        const int part = index < 0 ? -1 : HitTest_Measure(index, point);
        SetCurrentCursorType(part == 1 || part == 2   ? VYX_CURSOR_SIZE_WE
                             : part == 3 || part == 4 ? VYX_CURSOR_SIZE_NS
                             : part == 5              ? VYX_CURSOR_SIZE_ALL
                                                      : VYX_CURSOR_ARROW);
    }
    VyxBaseCtrlEx::OnMouseMove(flags, point);
}

void VyxRECtrl::OnLButtonDown(UINT flags, CPoint point)
{
    VyxBaseCtrlEx::OnLButtonDown(flags, point);
    const int mode = GetDragMode();
    if (mode == VYX_RE_DRAG_GLASS) {
        SetCapture();
        SetDragging(1);
        // A new drag must not join its area with the rectangle left over from the last one.
        m_bGlassDrawn = 0;
        Refresh();
        // The pending repaint has to happen now; left for later, it would paint over the glass
        // drawn next.
        UpdateWindow();
        DrawGlass(point);
        return;
    }
    if (!vyx_re_ctrl_measure::IsToolMode(mode))
        return;
    const int index = HitTest(point);
    if (index >= 0)
        StartMeasureEdit(index, point);
}

void VyxRECtrl::StartMeasureEdit(int index, CPoint point)
{
    const int part = HitTest_Measure(index, point);
    // A line too short to grab stays where it is; the click starts a new measure instead.
    if (part < 1 || part > 5)
        return;
    // The measure leaves the list for the length of the edit, and its index is kept so that
    // PlaceMeasure can put it back in the same place. The copy is taken before the erase, which
    // destroys the original.
    m_nEditIndex = index;
    m_nHitPart = part;
    m_EditMeasure = *m_Measures[static_cast<size_t>(index)];
    // This must be set before SetDragMode below, which would otherwise clear the remaining QTc
    // measure. OnLButtonUp uses it to return to the tool.
    m_nPrevDragMode = GetDragMode();
    m_Measures.erase(m_Measures.begin() + index);
    const __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    int mode = VYX_RE_DRAG_MOVE_MEASURE;
    CPoint start = GetDragStart(), end = GetDragEnd();
    if (part == 5) {
        // The length is worked out again from the value, so a measure taken at another speed or
        // gain gets its length at the present one. At 25 mm per second, 0.4 seconds is 10 mm.
        m_EditMeasure.length = static_cast<float>(
            m_EditMeasure.type == MEASURE_AMPLITUDE ? DraskenUtil::AmplitudeToMM(m_EditMeasure.value, info.nLimbGain)
                                                    : DraskenUtil::DurationToMM(m_EditMeasure.value, info.nSpeed));
    } else {
        const int px = static_cast<int>(MMToPixels(m_EditMeasure.x, m_nZoom)) + m_nPageOffsetX;
        const int py = static_cast<int>(MMToPixels(m_EditMeasure.y, m_nZoom)) + m_nPageOffsetY;
        const int length = static_cast<int>(MMToPixels(m_EditMeasure.length, m_nZoom));
        // The fixed end becomes the drag's start, the grabbed one its end.
        switch (part) {
        // Pulling the left end of a line from 100 to 160 starts at 160 and ends at the cursor. Let
        // go at 80, the drag runs from 160 to 80, and OnDragFinished swaps the ends to get a line
        // of 80 pixels.
        case 3: start = CPoint(px, py + length); end = CPoint(px, py); break;
        case 4: start = CPoint(px, py); end = CPoint(px, py + length); break;
        case 1: start = CPoint(px + length, py); end = CPoint(px, py); break;
        default: start = CPoint(px, py); end = CPoint(px + length, py); break;
        }
        // QT and RR measures are horizontal lines too, so they are resized with the duration tool.
        mode = m_EditMeasure.type == MEASURE_AMPLITUDE ? VYX_RE_DRAG_VERT_MEASURE : VYX_RE_DRAG_HORZ_MEASURE;
    }
    // The drag the button began is not a measure of its own.
    SetDragging(0);
    SetDragMode(mode);
    SetDragStart(start);
    SetDragEnd(end);
    SetDragging(1);
    Refresh();
    UpdateDrag(part == 5 ? GetDragEnd() : end, 0);
}

void VyxRECtrl::OnLButtonUp(UINT flags, CPoint point)
{
    VyxBaseCtrlEx::OnLButtonUp(flags, point);
    // A stored mode means that an edit has just ended. Going back to the QTc tool keeps its
    // measures, since m_bQTcMode stayed set during the edit.
    if (m_nPrevDragMode) {
        const int previous = m_nPrevDragMode;
        m_nPrevDragMode = 0;
        SetDragMode(previous);
    }
}

BOOL VyxRECtrl::OnDragAccept(int mode, int shape, CPoint start, CPoint point, int hit)
{
    // The base class gets a direction in place of the tool: 1 for the horizontal tools, 2 for the
    // vertical one and 3 for the two moves. Other modes go through unchanged.
    int direction = mode;
    if (mode == VYX_RE_DRAG_HORZ_MEASURE || mode == VYX_RE_DRAG_QTC)
        direction = 1;
    else if (mode == VYX_RE_DRAG_VERT_MEASURE)
        direction = 2;
    else if (mode == VYX_RE_DRAG_MOVE_MEASURE || mode == VYX_RE_DRAG_MOVE_COMPARE)
        direction = 3;
    return VyxBaseCtrlEx::OnDragAccept(direction, shape, start, point, hit);
}

void VyxRECtrl::OnDragAdjust(int mode, int finishing, CPoint start, CPoint& end, int& shape)
{
    if (mode == VYX_RE_DRAG_HORZ_MEASURE || mode == VYX_RE_DRAG_QTC)
        VyxBaseCtrlEx::OnDragAdjust(1, 1, start, end, shape);
    else if (mode == VYX_RE_DRAG_VERT_MEASURE)
        VyxBaseCtrlEx::OnDragAdjust(1, 2, start, end, shape);
    else
        VyxBaseCtrlEx::OnDragAdjust(mode, finishing, start, end, shape);
}

void VyxRECtrl::OnDragStarted(CPoint start)
{
    // A QTc set is one QT and one RR. With both present, a third drag starts a new set.
    if (m_bQTcMode && GetMeasureCount() >= 2)
        ClearMeasure(1);
    VyxBaseCtrlEx::OnDragStarted(start);
}

void VyxRECtrl::OnDragPrepare(CPoint oldStart, CPoint oldEnd, CPoint start, CPoint end, CRect& erase, CRect& draw)
{
    VyxBaseCtrlEx::OnDragPrepare(oldStart, oldEnd, start, end, erase, draw);
    // The same 5 mm are turned into pixels at the current zoom, so the margin grows with the page.
    const int room = static_cast<int>(MMToPixels(vyx_re_ctrl_measure::kRedrawMM, m_nZoom));
    erase.InflateRect(room, room);
    draw.InflateRect(room, room);
    // The edited measure's old line and label may lie outside the drag's own area, so they are
    // added to the part to be erased.
    if (m_nEditIndex >= 0) {
        erase.UnionRect(&erase, CRect(m_EditMeasure.rcLine));
        erase.UnionRect(&erase, CRect(m_EditMeasure.rcValue));
    }
}

void VyxRECtrl::OnDragEraseEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point scroll)
{
    // These two modes show their changes through AdjustOverlay and DrawGlass, so the base class
    // must not erase the drag area for them.
    if (GetDragMode() != VYX_RE_DRAG_MOVE_COMPARE && GetDragMode() != VYX_RE_DRAG_GLASS)
        VyxBaseCtrlEx::OnDragEraseEx(graphics, rect, scroll);
}

void VyxRECtrl::OnDragDrawEx(int shape, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                             Gdiplus::Point end)
{
    if (m_bMeasuring)
        SetDragPenWidthEx(Gdiplus::UnitMillimeter, 1.0f, m_Document.GetPixelPerMM(), m_nZoom);
    VyxBaseCtrlEx::OnDragDrawEx(shape, graphics, rect, start, end);
}

void VyxRECtrl::OnDragDrawCustomEx(int mode, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                                   Gdiplus::Point end)
{
    switch (mode) {
    case VYX_RE_DRAG_HORZ_MEASURE:
    case VYX_RE_DRAG_QTC: OnDragDrawEx(VYX_DRAG_SHAPE_LINE, graphics, rect, start, end); break;
    case VYX_RE_DRAG_VERT_MEASURE: OnDragDrawEx(VYX_DRAG_SHAPE_FRAME, graphics, rect, start, end); break;
    case VYX_RE_DRAG_SMART_MEASURE: OnDragDrawEx(VYX_DRAG_SHAPE_CORNER, graphics, rect, start, end); break;
    case VYX_RE_DRAG_MOVE_MEASURE: AdjustMeasure(graphics, start, end); break;
    default: break;
    }
}

void VyxRECtrl::UpdateDrag(CPoint point, int finish)
{
    const int mode = GetDragMode();
    // Only the running drag is handled here; the finishing call goes on to the base class below.
    if (mode == VYX_RE_DRAG_MOVE_COMPARE && !finish) {
        AdjustOverlay(GetDragStart(), point);
        return;
    }
    if (mode == VYX_RE_DRAG_GLASS) {
        if (!finish) {
            m_bGlassDrawn = 1;
            const CPoint scroll = GetScrollPosEx();
            // The drag's point includes the scroll position, while DrawGlass expects window pixels
            // and adds the scroll itself.
            DrawGlass(CPoint(point.x - scroll.x, point.y - scroll.y));
            return;
        }
        // The button is up: the window shows the report again without the glass.
        VyxBaseCtrlEx::UpdateDrag(point, 1);
        Refresh();
        return;
    }
    VyxBaseCtrlEx::UpdateDrag(point, finish);
}

void VyxRECtrl::PlaceMeasure(std::unique_ptr<__VYXRE_MEASURE> measure, int edited)
{
    // With three measures and index 1 under edit, two are left and inserting at 1 restores the old
    // order. An index equal to the count puts the measure last, and -1 means a new one. In QTc
    // mode the order matters, because index 0 stands for QT.
    if (edited >= 0 && edited <= GetMeasureCount())
        m_Measures.insert(m_Measures.begin() + edited, std::move(measure));
    else
        m_Measures.push_back(std::move(measure));
}

void VyxRECtrl::UpdateQTcText()
{
    const auto msec = [](float seconds) {
        CString text;
        text.Format(L"%.0f msec", seconds * 1000.0);
        return text;
    };
    // Until an RR has been measured the result stays a question mark, even if the QT is known.
    if (m_bRRMeasured) {
        m_fQTc = CalculateQTc(m_fQT, m_fRR);
        m_strQTc.Format(L"QT = %s, RR = %s, QTc = %s", msec(m_fQT).GetString(), msec(m_fRR).GetString(),
                        msec(m_fQTc).GetString());
    } else {
        m_strQTc.Format(L"QT = %s, RR = %s, QTc = ?", msec(m_fQT).GetString(), msec(m_fRR).GetString());
    }
    m_QTcBox.SetText2(m_strQTc);
    m_QTcBox.SetModify(1);
}

std::unique_ptr<VyxRECtrl::__VYXRE_MEASURE> VyxRECtrl::NewMeasure(MEASURE_TYPE type, CPoint start, int extent) const
{
    // Pixels of the drag back to millimetres of the page at zoom 100.
    const float zf = static_cast<float>(m_nZoom) / 100.0f, ppm = static_cast<float>(m_Document.GetPixelPerMM());
    auto m = std::make_unique<__VYXRE_MEASURE>();
    m->type = type;
    // At zoom 200 and 4 pixels per millimetre, a drag of 80 pixels gives 80 / 2 / 4 = 10 mm. The
    // extent may be negative, but start has to be the left or upper end, which OnDragFinished sees
    // to by swapping.
    m->x = static_cast<float>(start.x - m_nPageOffsetX) / zf / ppm;
    m->y = static_cast<float>(start.y - m_nPageOffsetY) / zf / ppm;
    m->length = static_cast<float>(std::abs(extent)) / zf / ppm;
    return m;
}

void VyxRECtrl::FinishHorizontal(CPoint start, CPoint end, int edited)
{
    const __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    auto m = NewMeasure(MEASURE_DURATION, start, end.x - start.x);
    // Millimetres divided by millimetres per second give seconds: 10 mm at a speed of 25 is 0.4.
    m->value = m->length / static_cast<float>(DraskenUtil::GetSpeedMM(info.nSpeed));
    // The tick marks start at the latest horizontal measure and repeat its length.
    m_fTickOrigin = m->x;
    m_fTickInterval = m->length;
    if (m_bQTcMode) {
        // An edited measure keeps its role by its place: index 0 stays QT, index 1 stays RR. A new
        // one is QT first and RR after that.
        const bool qt = edited == 0 || (edited < 0 && m_bNextIsQT);
        if (qt) {
            m->type = MEASURE_QT;
            m_fQT = m->value;
            m_bNextIsQT = 0;
        } else {
            m->type = MEASURE_RR;
            m_fRR = m->value;
            m_bRRMeasured = 1;
        }
    }
    // The text is made only now, since the type chosen above decides between the plain duration
    // and the QT or RR form.
    m->text = GetMeasureString(m->type, m->value, info.nSpeed, info.nLimbGain);
    if (m_bQTcMode)
        UpdateQTcText();
    PlaceMeasure(std::move(m), edited);
}

void VyxRECtrl::FinishVertical(CPoint start, CPoint end, int edited)
{
    const __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    auto m = NewMeasure(MEASURE_AMPLITUDE, start, end.y - start.y);
    m->value = m->length / static_cast<float>(DraskenUtil::GetGainMM(info.nLimbGain));
    m->text = GetMeasureString(MEASURE_AMPLITUDE, m->value, info.nSpeed, info.nLimbGain);
    PlaceMeasure(std::move(m), edited);
}

void VyxRECtrl::OnDragFinished(CPoint start, CPoint end)
{
    const int mode = GetDragMode();
    // A move is left out even in QTc mode, because it must keep the measure's type and value.
    const bool horizontal = mode == VYX_RE_DRAG_HORZ_MEASURE || mode == VYX_RE_DRAG_SMART_MEASURE ||
                            (m_bQTcMode && mode != VYX_RE_DRAG_MOVE_MEASURE);
    const bool vertical = mode == VYX_RE_DRAG_VERT_MEASURE || mode == VYX_RE_DRAG_SMART_MEASURE;
    if (mode == VYX_RE_DRAG_MOVE_COMPARE && m_pCurrentCompare) {
        // The running shift is added to the lasting offset and then set to zero, so it is not
        // counted twice.
        m_pCurrentCompare->offsetX += m_pCurrentCompare->dragX;
        m_pCurrentCompare->offsetY += m_pCurrentCompare->dragY;
        m_pCurrentCompare->dragX = m_pCurrentCompare->dragY = 0;
        Refresh();
        return;
    }
    if (!horizontal && !vertical && mode != VYX_RE_DRAG_MOVE_MEASURE) {
        VyxBaseCtrlEx::OnDragFinished(start, end);
        return;
    }
    const int edited = m_nEditIndex;
    // The index is cleared at once, so the next drag is not taken for an edit of the same measure.
    m_nEditIndex = -1;
    if (mode == VYX_RE_DRAG_MOVE_MEASURE) {
        auto m = std::make_unique<__VYXRE_MEASURE>(m_EditMeasure);
        // A move changes only the position; the length, value and text come along in the copy. The
        // tick marks follow to the new start but keep their interval.
        m->x += PixelsToMM(static_cast<float>(end.x - start.x), m_nZoom);
        m->y += PixelsToMM(static_cast<float>(end.y - start.y), m_nZoom);
        m_fTickOrigin = m->x;
        PlaceMeasure(std::move(m), edited);
    } else {
        if (start.x > end.x)
            std::swap(start.x, end.x);
        if (horizontal)
            FinishHorizontal(start, end, edited);
        // The smart tool passes through both branches and leaves two measures, a duration and an
        // amplitude. An edit runs with the horizontal or the vertical tool and so puts back just
        // one.
        if (vertical) {
            if (start.y > end.y)
                std::swap(start.y, end.y);
            FinishVertical(start, end, edited);
        }
    }
    Refresh();
    VyxBaseCtrlEx::OnDragFinished(start, end);
}
