/*
 * Collects the surface points under a closed freehand outline and passes them to the sculpt
 * manager to dig. The base draws and edits the line in view coordinates; when a drag ends, the
 * line is converted into the volume as m_anchor and, if closed, becomes a polygon region for
 * pointer tests, hatching and sampling. On a reprojection the line is restored from m_anchor and
 * the region rebuilt. m_region is shared between these paths and is read and replaced under
 * m_regionLock. A right press cuts only while m_inside is set, which a move without the left
 * button does.
 */
#include "sculpt/VUISculptExcavatingFreehand.h"

#include "api/render2d/VView.h"
#include "api/render3d/IVSculptManager.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr COLORREF kHatch = RGB(0, 100, 50);

// The critical section held for a scope.
class RegionLock {
public:
    explicit RegionLock(CCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~RegionLock() { m_lock.Unlock(); }
    RegionLock(const RegionLock&) = delete;
    RegionLock& operator=(const RegionLock&) = delete;

private:
    CCriticalSection& m_lock;
};

} // namespace

CVUISculptExcavatingFreehand::CVUISculptExcavatingFreehand(CVView* view)
    : CVSculptOutlineTool(view, 1)
{
    m_showCentre = 1;
    m_lineWidth = 2;
    m_closed = 1;
    Reset();
}

CVUISculptExcavatingFreehand::~CVUISculptExcavatingFreehand()
{
    CVSculptFrame::ClearPoints(m_surface);
    m_anchor.Reset();
}

// Leaves m_region as it is: with m_inside cleared, Draw stops hatching, and the next closed
// outline replaces the region.
int CVUISculptExcavatingFreehand::Reset()
{
    m_anchor.Reset();
    m_inside = 0;
    return CVUIFreehand::Reset();
}

bool CVUISculptExcavatingFreehand::RegionContains(int x, int y)
{
    RegionLock lock(m_regionLock);
    return m_region != nullptr && m_region->PtInRegion(x, y);
}

int CVUISculptExcavatingFreehand::Draw(CDC* dc)
{
    if (!m_visible || dc == nullptr)
        return 0;
    if (m_inside && m_mode == 2) {
        // Transparent mode leaves the image visible between the hatch lines; the old mode is put
        // back because the base draws with the same DC next.
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CBrush hatch(HS_BDIAGONAL, kHatch);
        {
            const CSelectedObject brushScope(dc->GetSafeHdc(), hatch.GetSafeHandle());
            RegionLock lock(m_regionLock);
            if (m_region != nullptr)
                dc->FillRgn(m_region.get(), &hatch);
        }
        dc->SetBkMode(oldMode);
    }
    return CVUIFreehand::Draw(dc);
}

void CVUISculptExcavatingFreehand::UpdateMouseCursor()
{
    if (m_mode == 1)
        m_frame.ChangeCursor(sculpt::kCursorDrawing);
    else if (m_mode == 2 && m_hit != 0)
        m_frame.ChangeCursor(sculpt::kCursorOver);
    else if (m_mode == 2 && m_inside)
        m_frame.ChangeCursor(sculpt::kCursorInside);
}

int CVUISculptExcavatingFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if (flags & sculpt::kLeft) {
        // A left drag reaches the base while the outline is being drawn, or when a part of the
        // finished one was hit; elsewhere it changes nothing but the cursor.
        if (m_mode == 1 || (m_mode == 2 && m_hit != 0)) {
            const int result = CVUIFreehand::Dragging(flags, point);
            UpdateMouseCursor();
            return result;
        }
        UpdateMouseCursor();
        return 0;
    }
    // The previous flags are kept so that 2 is returned only when one of them changed.
    const int hit = m_hit, inside = m_inside;
    m_hit = HitTest(point);
    UpdateMouseCursor();
    if (m_mode == 2) {
        if (m_line.GetNumPoint() < 3)
            return 0;
        m_inside = RegionContains(point->x, point->y) ? 1 : 0;
    }
    return hit != m_hit || inside != m_inside ? 2 : 0;
}

int CVUISculptExcavatingFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if (!(flags & sculpt::kRight))
        return CVUIFreehand::StartDragging(flags, point);
    if (m_mode != 2 || !m_inside)
        return 0;
    IVSculptManager* manager = CVSculptFrame::SculptManager();
    if (manager == nullptr)
        return 0;
    // The lambda gathers the samples for this cut; m_cutSent then marks the button release that
    // follows, which EndDragging must not treat as the end of a drawing drag.
    if (m_frame.Excavate(manager, m_surface, [this] { return StartSculpt(); }))
        m_cutSent = 1;
    m_inside = 0;
    return 2;
}

int CVUISculptExcavatingFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    const int result = CVUIFreehand::EndDragging(flags, point);
    if (result != 0) {
        // Both the anchor and the region come from the line the base has just updated; without
        // this a later reprojection would bring back the old outline.
        UpdateVolFreehand();
        MakeFreehandRgn();
    }
    return result;
}

int CVUISculptExcavatingFreehand::Wheel(unsigned int flags, short delta, CPoint point)
{
    return Active() ? CVUIFreehand::Wheel(flags, delta, point) : 0;
}

int CVUISculptExcavatingFreehand::DClick(unsigned int flags, CPoint point)
{
    if (!Active())
        return 0;
    const int result = CVUIFreehand::DClick(flags, point);
    UpdateVolFreehand();
    return result;
}

int CVUISculptExcavatingFreehand::MakeFreehandRgn()
{
    const int n = m_line.GetNumPoint();
    if (n == 0)
        return 0;
    const CVPoint3D<double> first = m_line.GetPointAt(0), last = m_line.GetPointAt(n - 1);
    // The comparison is exact: a last point 0.1 away from the first counts as open.
    if (first.x != last.x || first.y != last.y || first.z != last.z)
        return 0;
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    RegionLock lock(m_regionLock);
    m_region = std::make_unique<CRgn>();
    // WINDING keeps areas a self-crossing outline circles twice inside the region, where ALTERNATE
    // would leave holes.
    m_region->CreatePolygonRgn(points.data(), n, WINDING);
    return 1;
}

int CVUISculptExcavatingFreehand::UpdateVolFreehand() { return m_frame.LineToVolume(m_line, m_anchor); }

int CVUISculptExcavatingFreehand::UpdateImgFreehand() { return m_frame.ReprojectLine(m_anchor, m_line); }

CVVect4D CVUISculptExcavatingFreehand::FindSurface(CVPoint2D<double> point)
{
    CVVect4D out;
    m_frame.FindSurface(point.x, point.y, false, out);
    return out;
}

// Walks the outline's bounding box in steps of the zoom and keeps the surface point of each sample
// inside the region. The old points go first, so a failed call leaves none behind for a cut.
int CVUISculptExcavatingFreehand::StartSculpt()
{
    CVSculptFrame::ClearPoints(m_surface);
    if (CVSculptFrame::Relations() == nullptr || m_frame.ViewParameter() == nullptr)
        return 0;
    const double zoom = m_frame.ReadZoom();
    const CRect view = m_view != nullptr ? m_view->GetPosition() : CRect();
    int minX = view.right, maxX = view.left, minY = view.bottom, maxY = view.top;
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        minX = std::min(minX, static_cast<int>(p.x));
        maxX = std::max(maxX, static_cast<int>(p.x));
        minY = std::min(minY, static_cast<int>(p.y));
        maxY = std::max(maxY, static_cast<int>(p.y));
    }
    if (maxX - minX < 1 || maxY - minY < 1 || !(zoom > 0))
        return 0;
    // Both ends are sampled: x from 100 to 109 at zoom 2 gives nx = 10 / 2 = 5, six columns from
    // 100 to 110, and RegionContains drops those outside the outline.
    const int nx = static_cast<int>((maxX - minX + 1) / zoom), ny = static_cast<int>((maxY - minY + 1) / zoom);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = minX + i * zoom, y = minY + j * zoom;
            CVVect4D surface;
            // A sample whose search has no answer (a service is missing) is left out.
            if (RegionContains(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5)) &&
                m_frame.FindSurface(x, y, false, surface))
                m_surface.Add(new CVVect4D(surface));
        }
    return 1;
}

int CVUISculptExcavatingFreehand::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    // The region is in view pixels, so it has to be rebuilt after the line is reprojected; the
    // result is still that of the reprojection.
    actions.reproject = [this] {
        const int done = UpdateImgFreehand();
        MakeFreehandRgn();
        return done;
    };
    actions.reprojectBeforeShow = true;
    return m_frame.Update(packedId, actions);
}
