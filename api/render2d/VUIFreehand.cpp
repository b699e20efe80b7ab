/*
 * Traces a line from left-button drags, then lets the finished line be moved or edited. m_mode
 * holds the stage of the line and m_hit what the pointer has hold of: HitTest returns its answer
 * without touching m_hit, while Select and a Dragging without the left button store it for the
 * drag that follows. A press that hits nothing goes through Select into MakeNewFreehand,
 * StartDragging and Dragging add the points, and EndDragging ends the drawing through
 * FinishFreehand. The line shown before waits in m_previous, from which DClick brings it back.
 */
#include "api/render2d/VUIFreehand.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "base/PtrArray.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kLeft = 0x1;

} // namespace

float CVUIFreehand::ResourceZoom()
{
    // A missing manager and a zoom of zero or less both give 1; a factor of 0 would shrink each
    // tolerance multiplied by it to nothing.
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    const float zoom = resources != nullptr ? resources->GetZoom() : 1.0F;
    return zoom > 0 ? zoom : 1.0F;
}

CVUIFreehand::CVUIFreehand(CVView*, int discardShort)
    : CVUIComponent(0), m_discardShort(discardShort), m_zoom(ResourceZoom())
{
    m_lineWidth = static_cast<int>(m_zoom * 2);
    m_visible = 0;
    m_enabled = 0;
}

CVUIFreehand::~CVUIFreehand() = default;

// Leaves the visibility and m_previous alone, so a line saved just before the call survives it.
int CVUIFreehand::Reset()
{
    m_line.Reset();
    m_mode = 2;
    m_hit = 0;
    m_dragActive = 0;
    m_enabled = 1;
    m_selectedVertex = -1;
    m_hitSample = CVPoint3D<double>(-1, -1, 0);
    m_dragKind = 0;
    return 2;
}

int CVUIFreehand::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIFreehand::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

int CVUIFreehand::UnSelectAll()
{
    if (!m_enabled || m_hit == 0)
        return 0;
    m_hit = 0;
    return 2;
}

// Integer division picks the lower middle point: index 2 of 5 points, index 1 of 4. The line must
// not be empty, which HitTestCenter and Draw check first.
CVPoint3D<double> CVUIFreehand::CentrePoint() const { return m_line.GetPointAt((m_line.GetNumPoint() - 1) / 2); }

int CVUIFreehand::HitTestCenter(const POINT& point) const
{
    if (!m_showCentre || m_line.GetNumPoint() == 0)
        return 0;
    const CVPoint3D<double> c = CentrePoint();
    // The reach is cut to whole pixels and equals the radius of the circle in Draw: 15 at zoom 1,
    // 22 at zoom 1.5.
    return std::hypot(point.x - c.x, point.y - c.y) <= static_cast<int>(15 * m_zoom) ? 2 : 0;
}

// The lowest index within a square around the pointer wins. A miss leaves m_selectedVertex as it
// was, so the index means something only together with a hit of 4.
int CVUIFreehand::HitTestPoint(const POINT& point)
{
    const int tolerance = static_cast<int>(5 * m_zoom);
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        if (std::fabs(p.x - point.x) <= tolerance && std::fabs(p.y - point.y) <= tolerance) {
            m_selectedVertex = i;
            return 4;
        }
    }
    return 0;
}

int CVUIFreehand::HitTestFreehand(const POINT& point)
{
    const int tolerance = static_cast<int>(5 * m_zoom);
    CPtrArray samples;
    m_line.GetSamplePoint(&samples);
    // The loop runs on after a hit because the remaining samples still have to be taken over and
    // freed; only the first one in reach is kept.
    int hit = 0;
    for (int i = 0; i < samples.GetSize(); ++i) {
        // The sampling hands each point over.
        const std::unique_ptr<CVPoint3D<double>> p(static_cast<CVPoint3D<double>*>(samples.GetAt(i)));
        if (hit == 0 && std::fabs(p->x - point.x) <= tolerance && std::fabs(p->y - point.y) <= tolerance) {
            m_hitSample = *p;
            hit = 3;
        }
    }
    return hit;
}

int CVUIFreehand::HitTest(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    if (m_mode == 1)
        return 1;
    if (m_mode != 2 && m_mode != 3)
        return 0;
    // The order sets the priority: a vertex under the centre handle cannot be picked. With
    // m_pointHitTest at 0 the handle is the only part of a finished line that answers.
    if (const int centre = HitTestCenter(*point))
        return centre;
    if (!m_pointHitTest)
        return 0;
    if (const int vertex = HitTestPoint(*point))
        return vertex;
    return HitTestFreehand(*point);
}

int CVUIFreehand::MakeNewFreehand()
{
    // The copy has to come before Reset, which empties m_line, and the two assignments after it,
    // since Reset leaves m_hit at 0 and m_mode at 2.
    m_previous = m_line;
    Reset();
    m_hit = 1;
    m_mode = 1;
    return 4;
}

int CVUIFreehand::FinishFreehand()
{
    m_mode = m_editable ? 2 : 3;
    m_dragActive = 0;
    // 6 reports a kept line, 7 a dropped one: with m_discardShort set, two points are dropped and
    // three are kept. The dropped case goes back to mode 2 because in mode 3 Select would not
    // begin another line.
    if (m_line.GetNumPoint() > 2 || !m_discardShort)
        return 6;
    m_line.Reset();
    m_hit = 0;
    m_mode = 2;
    return 7;
}

int CVUIFreehand::Select(POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    if (m_mode == 1) {
        m_hit = 1;
        return m_hit;
    }
    m_hit = HitTest(point);
    // A hit on the line becomes a new vertex at the pointer, put at the index found for the sample
    // that was hit; a negative index inserts nothing.
    if (m_hit == 3) {
        const int at = m_line.GetPositionOnLine(m_hitSample);
        if (at >= 0)
            m_line.InsertPoint(at, point->x, point->y, 0);
    } else if (m_hit == 0 && m_mode != 3) {
        MakeNewFreehand();
    }
    return m_hit;
}

CVPoint3D<double> CVUIFreehand::LinePoint(const POINT& point)
{
    return CVPoint3D<double>(point.x, point.y, 0);
}

int CVUIFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr || !(flags & kLeft) || HitTest(point) == 0)
        return 0;
    // A second press during a running drag adds no second starting point.
    if (m_dragActive)
        return 2;
    m_last = *point;
    if (m_mode == 1)
        m_line.AddPoint(LinePoint(*point));
    else
        m_dragKind = m_hit == 3 ? 2 : m_hit == 4 ? 1 : 0;
    m_dragActive = 1;
    return 2;
}

int CVUIFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    if (!(flags & kLeft)) {
        const int before = m_hit;
        m_hit = HitTest(point);
        return m_hit != before ? 1 : 0;
    }
    if (m_mode == 1) {
        const double dx = point->x - m_last.x, dy = point->y - m_last.y;
        // Points closer than the threshold are skipped: at zoom 1 a step of (1, 1) is about 1.4
        // long and adds nothing, (2, 1) is about 2.2 and does. m_last stays put on a skip, so slow
        // movement still adds up to a point.
        if (std::sqrt(dx * dx + dy * dy) > static_cast<int>(2 * m_zoom)) {
            m_line.AddPoint(LinePoint(*point));
            m_last = *point;
        }
        return 2;
    }
    if (m_hit == 2) {
        // Move gets the step since the last call, so m_last must follow each time or earlier steps
        // would be applied again.
        m_line.Move(point->x - m_last.x, point->y - m_last.y, 0);
        m_last = *point;
        return 9;
    }
    if (m_hit == 4 && m_selectedVertex >= 0 && m_selectedVertex < m_line.GetNumPoint()) {
        m_line.ModifyPoint(m_selectedVertex, LinePoint(*point));
        return 10;
    }
    return 0;
}

int CVUIFreehand::EndDragging(unsigned int flags, POINT*)
{
    if (!m_enabled || !(flags & kLeft))
        return 0;
    if (m_mode == 2 || m_mode == 3) {
        m_dragActive = 0;
        m_line.MakeSamplePoint(1.0);
        // The result names the edit that ended: 9 the whole line, 10 a vertex, 11 the line hit
        // that inserted one.
        return m_hit == 2 ? 9 : m_hit == 3 ? 11 : m_hit == 4 ? 10 : 0;
    }
    if (m_mode != 1)
        return 0;
    const int result = FinishFreehand();
    // The start is repeated only after FinishFreehand has judged the length, so the closing point
    // never saves a line that is too short.
    if (m_closed && m_line.GetNumPoint() > 1)
        m_line.AddPoint(m_line.GetPointAt(0));
    return result;
}

int CVUIFreehand::DClick(unsigned int flags, CPoint)
{
    if (!m_enabled || !(flags & kLeft))
        return 0;
    // Outside mode 3 the saved line replaces the current one, which undoes a line begun by the
    // clicks of the double click.
    if (m_mode != 3) {
        m_line = m_previous;
        m_line.MakeSamplePoint(1.0);
        m_mode = m_editable ? 2 : 3;
    }
    m_dragActive = 0;
    return m_editable ? 8 : 0;
}

int CVUIFreehand::Draw(CDC* dc)
{
    const int n = m_line.GetNumPoint();
    if (!m_visible || dc == nullptr || n < 2)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int width = static_cast<int>(m_lineWidth * m_zoom);
    CPen line(m_penStyle, width, m_lineColour);
    CPen selected(m_penStyle, width, m_selectedColour);
    // Declared after both pens, so it is destroyed first and the old pen is back in the context
    // before they go.
    const CSelectedObject penScope(dc->GetSafeHdc(), line.GetSafeHandle());
    std::vector<POINT> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        points[static_cast<std::size_t>(i)] = {static_cast<int>(p.x) + m_offset, static_cast<int>(p.y) + m_offset};
    }
    dc->Polyline(points.data(), n);
    if (m_offset == 0 && m_showCentre && (m_mode == 2 || m_mode == 3)) {
        dc->SelectObject(m_hit == 2 ? &selected : &line);
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        const CVPoint3D<double> c = CentrePoint();
        const int r = static_cast<int>(15 * m_zoom);
        dc->Ellipse(static_cast<int>(c.x) - r, static_cast<int>(c.y) - r, static_cast<int>(c.x) + r,
                    static_cast<int>(c.y) + r);
    }
    dc->SetBkMode(oldMode);
    return 2;
}
