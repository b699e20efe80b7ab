/*
 * Runs a region growing seed through its states: a press takes it from empty to drawing, the
 * release finishes it, and a later press on its cross moves it until the next release. Points are
 * kept in raw coordinates and converted to view pixels for hit tests and drawing, so they stay put
 * on the image under zoom and pan. m_second holds the pending position or the opposite box corner,
 * while m_first holds the settled one. A release that ends a drawing or a move hands the result on
 * through SaveToParam.
 */
#include "api/render2d/VUIBasicSegSeed.h"

#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/segmentation/VSegmentInfo.h"
#include "base/PtrArray.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <cmath>

namespace {
constexpr unsigned int kSeedLeftButton = 0x0001;
constexpr int kSeedBoxDistance = 2;
constexpr int kSeedGrabDistance = 5;
} // namespace

CVUIBasicSegSeed::CVUIBasicSegSeed(CVUIBasicSegmentManager* component, int volume)
    : CVUIComponent(0), m_component(component), m_volume(volume)
{
    SetDrawType(SEG_TOOL_SEED);
}

CVPoint3D<double> CVUIBasicSegSeed::ToRaw(const POINT* point) const
{
    const CVPoint3D<double> view(point->x, point->y, 0);
    return m_component != nullptr ? m_component->IP2VP(view) : view;
}

int CVUIBasicSegSeed::IsDrawSelected() { return m_state == kMoving || (m_state == kFinished && m_hit != 0) ? 1 : 0; }

int CVUIBasicSegSeed::SaveToParam(int isNew)
{
    if (m_component == nullptr)
        return 0;
    // The array holds bare pointers, so heap copies go in. VP2VP3D rewrites its points in place;
    // without the copies m_first would turn into volume coordinates.
    CPtrArray points;
    points.Add(new CVPoint3D<double>(m_first));
    if (GetDrawType() == SEG_TOOL_RECTANGLE)
        points.Add(new CVPoint3D<double>(m_second));
    if (m_volume != 0)
        m_component->VP2VP3D(&points);
    m_component->SavePoint2Param(isNew, 1, m_erase, GetID(), GetCommand(), GetDrawType(), &points, nullptr, 0, nullptr);
    SegFreePoints(points);
    return 0;
}

int CVUIBasicSegSeed::RestoreFromPoints(CPtrArray* points)
{
    if (points == nullptr || points->IsEmpty() || points->GetAt(0) == nullptr)
        return 0;
    const auto* p = static_cast<const CVPoint3D<double>*>(points->GetAt(0));
    return SetSeedPoint(p->x, p->y, p->z);
}

// Both points are set alike, so no move is pending. The draw type is left as it was.
int CVUIBasicSegSeed::SetSeedPoint(double x, double y, double z)
{
    m_first = CVPoint3D<double>(x, y, z);
    m_second = m_first;
    m_state = kFinished;
    return 2;
}

int CVUIBasicSegSeed::HitTest(POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    if (m_state == kDrawing)
        return 3;
    // The comparison is strict and made in view pixels, so the grab area keeps its size at any
    // zoom: with the seed at (100, 100) a pointer at (104, 96) grabs it and one at (105, 100) does
    // not.
    const CVPoint3D<double> view = m_component != nullptr ? m_component->VP2IP(m_first) : m_first;
    return std::fabs(view.x - point->x) < kSeedGrabDistance && std::fabs(view.y - point->y) < kSeedGrabDistance ? 4 : 0;
}

int CVUIBasicSegSeed::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    const CVPoint3D<double> p = ToRaw(point);
    if (m_state == kEmpty || m_state == kDrawing) {
        // A press without the left button makes this an erasing seed; the flag goes out with each
        // save.
        m_erase = (flags & kSeedLeftButton) == 0 ? 1 : 0;
        m_first = p;
        m_second = p;
        m_hit = 3;
        m_state = kDrawing;
    } else {
        if ((flags & kSeedLeftButton) == 0)
            return 0;
        // A miss gives 0, which clears the selection and lets the manager offer the press to its
        // next drawing.
        m_hit = HitTest(point);
        if (m_hit == 4) {
            m_state = kMoving;
            m_second = p;
        } else {
            m_state = kFinished;
        }
    }
    m_lastMouse[0] = point->x;
    m_lastMouse[1] = point->y;
    m_dragging = 1;
    return m_hit;
}

int CVUIBasicSegSeed::Dragging(unsigned int flags, POINT* point)
{
    if (m_state == kEmpty || point == nullptr)
        return 0;
    const CVPoint3D<double> p = ToRaw(point);
    if (m_state == kDrawing) {
        // In tolerance mode the drag sets the tolerance: the seed stays a point.
        if (m_component != nullptr && m_component->GetBeUseTolerance() == 1)
            return 2;
        const CVPoint3D<double> first = m_component != nullptr ? m_component->VP2IP(m_first) : m_first;
        // Both axes must pass the limit: from (100, 100) a pointer at (110, 101) keeps the point,
        // one at (103, 103) makes a box. The type then stays a rectangle, and the second corner
        // keeps its last value if the pointer comes back within the limit.
        if (std::fabs(first.x - point->x) > kSeedBoxDistance && std::fabs(first.y - point->y) > kSeedBoxDistance) {
            SetDrawType(SEG_TOOL_RECTANGLE);
            m_second = p;
        }
        return 2;
    }
    if (m_state == kMoving && (flags & kSeedLeftButton) != 0 && m_hit == 4) {
        m_second = p;
        return 2;
    }
    return 0;
}

int CVUIBasicSegSeed::EndDragging(unsigned int flags, POINT*)
{
    if (m_state == kEmpty)
        return 0;
    m_dragging = 0;
    // The button flags are not looked at here, so the release of either button ends a drawing.
    // m_hit keeps the 3 from the press, which leaves the new seed selected until a later left
    // press, UnSelectAll or Reset changes it.
    if (m_state == kDrawing) {
        m_state = kFinished;
        if (GetDrawType() != SEG_TOOL_RECTANGLE)
            m_first = m_second;
        SaveToParam(1);
        return 2;
    }
    if (m_state == kMoving && (flags & kSeedLeftButton) != 0) {
        m_first = m_second;
        m_state = kFinished;
        m_hit = 0;
        SaveToParam(0);
        return 2;
    }
    if (m_state == kFinished && (flags & kSeedLeftButton) != 0)
        return m_hit;
    return 0;
}

int CVUIBasicSegSeed::IsSelected() { return m_state != kEmpty && m_state != kDrawing && m_hit != 0 ? 2 : 0; }

// A move in progress is dropped: m_first still has the old place, since the drag wrote to
// m_second.
int CVUIBasicSegSeed::UnSelectAll()
{
    m_hit = 0;
    if (m_state == kMoving)
        m_state = kFinished;
    return 0;
}

int CVUIBasicSegSeed::Show(int show)
{
    m_show = show;
    return 0;
}

int CVUIBasicSegSeed::Enable(int enable)
{
    m_enable = enable;
    return 0;
}

int CVUIBasicSegSeed::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_first = CVPoint3D<double>(0, 0, 0);
    m_second = m_first;
    m_state = kEmpty;
    m_lastMouse[0] = 0;
    m_lastMouse[1] = 0;
    m_dragging = 0;
    m_hit = 0;
    m_erase = 0;
    m_show = 1;
    return 0;
}

void CVUIBasicSegSeed::DrawCross(CDC* dc, CVPoint3D<double> raw, COLORREF colour, int style)
{
    const CVPoint3D<double> view = m_component != nullptr ? m_component->VP2IP(raw) : raw;
    const int cx = static_cast<int>(std::lround(view.x));
    const int cy = static_cast<int>(std::lround(view.y));
    // A black shadow one pixel right and down, then the cross in its colour.
    for (int pass = 0; pass < 2; ++pass) {
        const int x = cx + (pass == 0 ? 1 : 0);
        const int y = cy + (pass == 0 ? 1 : 0);
        // The pen lives for one pass, so the old one must be selected back before the pass ends.
        // PS_DOT needs the width of 1 to come out dotted.
        CPen pen(style, 1, pass == 0 ? RGB(0, 0, 0) : colour);
        CPen* old = dc->SelectObject(&pen);
        // LineTo leaves out its end pixel, so this arm covers x - 5 to x - 2. With the other arms
        // alike, the pixels around the centre stay open and the image shows through.
        dc->MoveTo(x - 5, y);
        dc->LineTo(x - 1, y);
        dc->MoveTo(x + 5, y);
        dc->LineTo(x + 1, y);
        dc->MoveTo(x, y - 5);
        dc->LineTo(x, y - 1);
        dc->MoveTo(x, y + 5);
        dc->LineTo(x, y + 1);
        dc->SelectObject(old);
    }
}

int CVUIBasicSegSeed::Draw(CDC* dc)
{
    if (dc == nullptr || m_state == kEmpty || m_show == 0)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_state == kDrawing && GetDrawType() == SEG_TOOL_SEED) {
        DrawCross(dc, m_first, m_selectedColour, PS_DOT);
    } else if (m_state == kDrawing) {
        const CVPoint3D<double> a = m_component != nullptr ? m_component->VP2IP(m_first) : m_first;
        const CVPoint3D<double> b = m_component != nullptr ? m_component->VP2IP(m_second) : m_second;
        CPen pen(PS_DOT, 1, m_selectedColour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
        dc->LineTo(static_cast<int>(b.x), static_cast<int>(a.y));
        dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
        dc->LineTo(static_cast<int>(a.x), static_cast<int>(b.y));
        dc->LineTo(static_cast<int>(a.x), static_cast<int>(a.y));
        dc->SelectObject(old);
    } else if (m_state == kMoving && GetDrawType() == SEG_TOOL_SEED) {
        // During a move the dotted cross follows the pointer and the solid one marks the place the
        // seed is leaving.
        DrawCross(dc, m_second, m_selectedColour, PS_DOT);
        DrawCross(dc, m_first, m_hit != 0 ? m_selectedColour : m_normalColour, PS_SOLID);
    } else if (m_state == kFinished && GetDrawType() == SEG_TOOL_SEED) {
        DrawCross(dc, m_first, m_normalColour, PS_SOLID);
    }
    dc->SetBkMode(oldMode);
    return 2;
}
