/*
 * Moves a shape over the view and collects a grid of surface points under it for the sculpt
 * manager. Moves without a button set m_hit, which the later press and drag rely on: a left drag
 * shifts the centre, a right press cuts, and the release after a cut is swallowed through
 * m_cutSent. Derived classes supply the outline, the hit test and the sample filter. The centre
 * lives in view pixels, with m_anchor as the place in the volume from which a reprojection
 * restores it.
 */
#include "sculpt/VUISculptExcavatingShape.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"
#include "api/render3d/IVSculptManager.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <memory>

CVUISculptExcavatingShape::CVUISculptExcavatingShape(CVView* view, unsigned int attribute, unsigned short cursor)
    : CVUIComponent(0), m_view(view), m_frame(view, this, attribute), m_idleCursor(cursor)
{
}

CVUISculptExcavatingShape::~CVUISculptExcavatingShape() { ClearSurface(); }

void CVUISculptExcavatingShape::ClearSurface() { CVSculptFrame::ClearPoints(m_surface); }

CRect CVUISculptExcavatingShape::Box() const
{
    return CRect(m_centre.x - m_size, m_centre.y - m_size, m_centre.x + m_size, m_centre.y + m_size);
}

// Hiding also disables, so a hidden shape ignores the pointer; Enable can change that flag alone.
int CVUISculptExcavatingShape::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 0;
}

int CVUISculptExcavatingShape::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

// Without a sculpt manager the size, centre and anchor stay as they were. The centre is set before
// UpdateVolPt, which converts it into m_anchor.
int CVUISculptExcavatingShape::Reset()
{
    m_hit = 0;
    m_ready = 1;
    if (IVSculptManager* manager = CVSculptFrame::SculptManager()) {
        m_size = manager->GetExcavationRadius();
        const CRect view = m_view != nullptr ? m_view->GetPosition() : CRect();
        m_centre = CPoint((view.left + view.right) / 2, (view.top + view.bottom) / 2);
        UpdateVolPt();
    }
    m_unmoved = 1;
    return 0;
}

int CVUISculptExcavatingShape::Draw(CDC* dc)
{
    if (!m_visible || dc == nullptr)
        return 0;
    // Read again at each draw so that a size changed in the manager shows at the next redraw and
    // serves later hit tests too.
    if (IVSculptManager* manager = CVSculptFrame::SculptManager())
        m_size = manager->GetExcavationRadius();
    CPen pen(PS_SOLID, m_penWidth, m_penColour);
    CPen hover(PS_SOLID, m_penWidth, m_hoverColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), (m_hit ? hover : pen).GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    DrawShape(dc, Box());
    return 0;
}

void CVUISculptExcavatingShape::UpdateMouseCursor()
{
    if (m_ready)
        m_frame.ChangeCursor(m_hit ? sculpt::kCursorOver : m_idleCursor);
}

int CVUISculptExcavatingShape::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !IsValidToolAttribute() || !m_enabled || (flags & sculpt::kRight))
        return 0;
    if (!(flags & sculpt::kLeft)) {
        const int before = m_hit;
        m_hit = HitTest(point);
        UpdateMouseCursor();
        // Gives 2 when the pointer entered or left the shape, otherwise the unchanged hit, 0 or 1.
        return m_hit == before ? m_hit : 2;
    }
    UpdateMouseCursor();
    // m_hit is not tested again during a left drag, so a fast pointer cannot lose the shape. From
    // (50, 50) to (53, 48) the centre moves by (3, -2).
    if (m_hit == 1) {
        m_centre.Offset(point->x - m_last.x, point->y - m_last.y);
        m_unmoved = 0;
    }
    m_last = *point;
    return 2;
}

int CVUISculptExcavatingShape::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !IsValidToolAttribute() || !m_enabled)
        return 0;
    m_last = *point;
    if (flags & sculpt::kRight) {
        if (m_hit != 1 || !m_ready)
            return 0;
        // Cleared while the cut runs: a further right press then returns 0 and UpdateMouseCursor
        // leaves the cursor alone.
        m_ready = 0;
        IVSculptManager* manager = CVSculptFrame::SculptManager();
        if (manager == nullptr)
            return 0; // not ready until the next reset
        if (m_frame.Excavate(manager, m_surface, [this] { return StartSculpt(); }))
            m_cutSent = 1;
        m_ready = 1;
        return 2;
    }
    return (flags & sculpt::kLeft) ? 2 : 0;
}

int CVUISculptExcavatingShape::EndDragging(unsigned int flags, POINT*)
{
    if (!IsValidToolAttribute() || !m_enabled)
        return 0;
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    return (flags & sculpt::kLeft) ? m_hit : 0;
}

int CVUISculptExcavatingShape::KeyDown(unsigned int key, unsigned int, unsigned int)
{
    // Escape is left unhandled until a drag has moved the shape, since Reset sets m_unmoved.
    if (key != sculpt::kEscape || !IsValidToolAttribute() || !m_enabled || !m_visible || m_unmoved)
        return 0;
    Reset();
    return 2;
}

int CVUISculptExcavatingShape::UpdateVolPt()
{
    // A local takes the result, so a failed conversion leaves the old anchor intact.
    CVVect4D anchor;
    if (!m_frame.ToVolume(m_centre.x, m_centre.y, 0, anchor))
        return 0;
    m_anchor = anchor;
    return 1;
}

int CVUISculptExcavatingShape::UpdateImgPt()
{
    CVVect4D centre;
    if (!m_frame.ToView(m_anchor, centre))
        return 0;
    m_centre = CPoint(static_cast<int>(centre.x), static_cast<int>(centre.y));
    return 1;
}

CVVect4D CVUISculptExcavatingShape::FindSurface(CVPoint2D<double> point)
{
    CVVect4D out;
    m_frame.FindSurface(point.x, point.y, NearSurfaceOnly(), out);
    return out;
}

// Old points are cleared first, so a call that fails leaves none behind for a cut.
int CVUISculptExcavatingShape::StartSculpt()
{
    ClearSurface();
    if (CVSculptFrame::Relations() == nullptr || m_frame.ViewParameter() == nullptr)
        return 0;
    const double zoom = m_frame.ReadZoom();
    if (!(zoom > 0))
        return 0;
    const CRect box = Box();
    std::unique_ptr<CRgn> shape;
    if (MakesRegion()) {
        shape = std::make_unique<CRgn>();
        shape->CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
    }
    // Size 10 at zoom 2 gives 20 / 2 = 10 columns, at offsets 0 to 18; the right and bottom edges
    // are not sampled.
    const int nx = static_cast<int>(std::abs(box.right - box.left) / zoom);
    const int ny = static_cast<int>(std::abs(box.bottom - box.top) / zoom);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x = box.left + i * zoom, y = box.top + j * zoom;
            if (!Samples(shape.get(), x, y))
                continue;
            CVVect4D surface;
            // A sample whose search has no answer (a service is missing) is left out.
            if (m_frame.FindSurface(x, y, NearSurfaceOnly(), surface))
                m_surface.Add(new CVVect4D(surface));
        }
    return 1;
}

int CVUISculptExcavatingShape::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    actions.reproject = [this] { return UpdateImgPt(); };
    return m_frame.Update(packedId, actions);
}
