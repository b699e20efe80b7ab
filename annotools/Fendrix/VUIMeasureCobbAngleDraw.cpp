// The Cobb angle's texts, their placement and its drawing.
#include "Fendrix/VUIMeasureCobbAngle.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

// ---- texts ----

void CVUIMeasureCobbAngle::UpdateText(int which)
{
    if (which == 0 || which == -1)
        PlaceLineText(0);
    if (which == 1 || which == -1)
        PlaceLineText(1);
    if (which == 2 || which == -1)
        PlaceAngleText();
}

void CVUIMeasureCobbAngle::PlaceLineText(int k)
{
    const Point a = m_points[static_cast<size_t>(2 * k)];
    const Point b = m_points[static_cast<size_t>(2 * k + 1)];
    const CString text = GetLineLengthText(a, b);
    if (text.IsEmpty())
        return;
    if (m_byHand[k] == 0) {
        const CRect view = ViewRect();
        const int limit = view.right - view.left - 3;
        const CSize size = GetTextSize(text);
        const int w = size.cx;
        const int h = size.cy;
        Point* box = m_boxes[k];
        if (a.x < b.x && b.x + w >= limit) {
            box[0] = Point(b.x + 5, b.y + 5, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x > b.x) {
            box[1] = Point(b.x + 5, b.y - h / 2, 0);
            box[0] = Shifted(box[1], -w, -h);
        } else {
            box[0] = Point(b.x + 5, b.y - h / 2, 0);
            box[1] = Shifted(box[0], w, h);
        }
    }
    m_texts[k] = text;
}

void CVUIMeasureCobbAngle::PlaceAngleText()
{
    const CString text = GetAngleText(m_points[0], m_points[1], m_points[2], m_points[3]);
    if (text.IsEmpty())
        return;
    if (m_byHand[2] == 0) {
        const CRect view = ViewRect();
        const int limit = view.right - view.left - 3;
        const CSize size = GetTextSize(text);
        const int w = size.cx;
        const int h = size.cy;
        const Point a = m_points[2];
        const Point b = m_points[3];
        Point* box = m_boxes[2];
        const Point* line2 = m_boxes[1];
        const bool creating = m_status >= kFirstPressed && m_status <= kPlacingP3;
        if (creating || m_byHand[1] != 0) {
            if (a.x <= b.x && b.x + w >= limit) {
                box[0] = Point(a.x - w - 5, a.y, 0);
                box[1] = Shifted(box[0], w, h + 5);
            } else if (a.x >= b.x && b.x - w <= 3) {
                box[0] = Point(a.x + 5, a.y, 0);
                box[1] = Shifted(box[0], w, h + 5);
            } else if (a.x > b.x) {
                box[1] = Point(b.x + 5, b.y - h / 2, 0);
                box[0] = Shifted(box[1], -w, -h);
            } else {
                box[0] = Point(b.x + 5, b.y - h / 2, 0);
                box[1] = Shifted(box[0], w, h);
            }
        } else if (a.x < b.x && b.x + w >= limit) {
            box[0] = Point(a.x - w - 5, a.y - 10, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x >= b.x && b.x - w <= 3) {
            box[0] = Point(a.x + 5, a.y - 10, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x > b.x) {
            box[0] = Point(line2[1].x - w - 15, line2[1].y + 5, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else {
            box[0] = Point(line2[0].x, line2[1].y + 5, 0);
            box[1] = Shifted(box[0], w, h);
        }
    }
    m_texts[2] = text;
}

// ---- drawing ----

void CVUIMeasureCobbAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        if (m_status == kSelected) {
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawHandles(dc);
            DrawCobbTexts(dc);
            DrawCobbMovingLines(dc);
        } else {
            if ((m_status == kPlacingP1 || m_status == kPlacingP3) && m_caliFlag != 0)
                DrawRegionOutline(dc);
            DrawLines(dc);
            DrawCobbTexts(dc);
            if (m_hitCode != 0)
                DrawHandles(dc);
        }
    }
    ReleaseFont(font);
}

void CVUIMeasureCobbAngle::DrawSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    dc->SelectObject(shadow);
    dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
    dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

void CVUIMeasureCobbAngle::DrawLines(CDC* dc)
{
    if (m_status > kPlacingP3)
        return;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const COLORREF helper = static_cast<COLORREF>(m_drawingPen.colour);
    CPen line(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    CPen dotted(PS_DOT, 1, helper);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    if (m_status <= kSelected) {
        DrawSegment(dc, m_points[0], m_points[1], &shadow, &line);
        DrawSegment(dc, m_points[2], m_points[3], &shadow, &line);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], colour);
    } else if (m_status == kFirstPressed || m_status == kPlacingP1) {
        DrawSegment(dc, m_points[0], m_points[1], &dottedShadow, &dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], helper);
    } else {
        DrawSegment(dc, m_points[0], m_points[1], &shadow, &line);
        DrawSegment(dc, m_points[2], m_points[3], &dottedShadow, &dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], helper);
    }
    dc->RestoreDC(saved);
}

void CVUIMeasureCobbAngle::DrawHandles(CDC* dc)
{
    CVUIMeasureTool::DrawHandles(dc, 0, 4);
}

void CVUIMeasureCobbAngle::DrawCobbTexts(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    DrawTexts(dc, m_boxes, m_texts, m_manager->GetShowCobbangleValue() != 0 ? 0 : 2, 3, false);
}

void CVUIMeasureCobbAngle::DrawCobbMovingLines(CDC* dc)
{
    static constexpr int kSegments[2][2] = {{0, 1}, {2, 3}};
    if (m_hitCode >= kHitBox0 && m_hitCode <= kHitBox2) {
        const int k = m_hitCode - kHitBox0;
        const MovingBox box{m_workBoxes[k], m_boxes[k], &m_workTexts[k], &m_texts[k]};
        DrawMovingLines(dc, kSegments, 2, false, &box);
    } else {
        DrawMovingLines(dc, kSegments, 2, false, nullptr);
    }
}
