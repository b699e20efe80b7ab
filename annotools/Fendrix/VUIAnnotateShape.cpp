/*
 * Runs the state machine shared by the drawn shapes, while derived classes supply the geometry
 * through virtual methods. A press turns kNew into kDrawing, an accepted release gives kDone, and
 * a press on a placed shape's part gives kSelected. Presses rely on the part found by the
 * preceding hover in Dragging. A finished drawing or reshape goes through SetParamAnnotate, which
 * refreshes m_kept and stores a record with the manager; UpdateImgData later rebuilds the window
 * points from m_kept. The lock is recursive because UpdateVolData and the other entry points can
 * lead into methods that take it again.
 */
#include "Fendrix/VUIAnnotateShape.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/GdiConst.h"
#include "ui/WinUserConst.h"

#include <utility>

CVUIAnnotateShape::CVUIAnnotateShape(CVUIAnnotateManager* manager, int id, int type, int graphicKind)
    : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = type;
    m_graphicType = graphicKind;
    m_multiSelected = 0;
    m_font.applicable = 0;
    m_textBox.applicable = 0;
    m_fill.applicable = 0;
    m_status = kNew;
    m_visible = 1;
    m_enabled = 1;
    m_ratio = manager != nullptr ? manager->GetMoniterRatio() : 1.0F;
}

CVUIAnnotateShape::~CVUIAnnotateShape() = default;

void CVUIAnnotateShape::ReadOptions(UINT lineOption, UINT fillOption)
{
    if (m_manager == nullptr)
        return;
    // The lookup works on a copy, so an option that cannot be read leaves the current line
    // unchanged.
    _ANNOTATE_PROPERTY_LINE line = m_line;
    if (lineOption != 0 && m_manager->GetOptionProperty(lineOption, &line) != 0)
        m_line = line;
    _ANNOTATE_PROPERTY_FILL fill = m_fill;
    if (fillOption != 0 && m_manager->GetOptionProperty(fillOption, &fill) != 0) {
        // Whether this shape can be filled is its own trait, so the flag survives the option's
        // values.
        const int applicable = m_fill.applicable;
        m_fill = fill;
        m_fill.applicable = applicable;
    }
}

CVPoint3D<double> CVUIAnnotateShape::ToData(double x, double y) const
{
    return m_manager != nullptr ? m_manager->IP2VP(CVPoint3D<double>(x, y, 0)) : CVPoint3D<double>(0, 0, 0);
}

CVPoint3D<double> CVUIAnnotateShape::ToWindow(const CVPoint3D<double>& point) const
{
    return m_manager != nullptr ? m_manager->VP2IP(point) : CVPoint3D<double>(0, 0, 0);
}

int CVUIAnnotateShape::PenStyle() const
{
    return m_status == kDrawing ? PS_DOT : m_line.style;
}

int CVUIAnnotateShape::PenWidth() const
{
    // The cast drops fractions: a width of 3 at a ratio of 1.5 gives 4 pixels.
    return m_status == kDrawing ? 1 : static_cast<int>(m_line.width * m_ratio);
}

COLORREF CVUIAnnotateShape::PenColour() const
{
    return static_cast<COLORREF>(m_status == kDrawing ? m_drawingPen.colour : m_line.colour);
}

// ---- records ----

bool CVUIAnnotateShape::TakeShape(const ANNOTATE_BASIC& shape)
{
    if (!ReadShape(shape))
        return false;
    // The kept record is rebuilt from the geometry just read, so it does not depend on the
    // lifetime of the caller's record.
    m_kept.reset(MakeShape());
    return true;
}

int CVUIAnnotateShape::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || info->record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const ANNOTATE_BASIC* shape = info->record;
    // Graphic objects wrap their shape in an outer record that also holds the fill flag; other
    // kinds are the shape record itself.
    if (m_graphicType != 0) {
        const auto* graphic = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT*>(info->record);
        // Only 0 and 1 say whether the inside is painted.
        if (graphic == nullptr || graphic->shape == nullptr || graphic->filled < 0 || graphic->filled > 1)
            return 0;
        shape = graphic->shape;
        if (m_fill.applicable != 0)
            m_fill.noFill = graphic->filled != 0 ? 0 : 1;
    }
    if (!TakeShape(*shape))
        return 0;
    m_status = kDone;
    // Matching the dragged geometry to the placed one keeps a later comparison from finding a
    // leftover drag.
    CopyToDragged();
    SetProperty(&info->property);
    return 2;
}

// The caller owns the result, which in turn holds the new shape, directly or inside the graphic
// object. The geometry is read here, so callers hold m_lock.
ANNOTATE_INFO* CVUIAnnotateShape::MakeInfo()
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    info->kind = m_type;
    info->id = m_id;
    ANNOTATE_BASIC* shape = MakeShape();
    if (m_graphicType != 0) {
        auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
        graphic->graphicType = m_graphicType;
        graphic->filled = m_fill.applicable != 0 && m_fill.noFill == 0 ? 1 : 0;
        graphic->shape = shape;
        info->record = graphic;
    } else {
        info->record = shape;
    }
    GetProperty(&info->property);
    return info.release();
}

void CVUIAnnotateShape::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVParamAnnotate2D::TakeMadeRecord(info, MakeInfo());
    info->ownerIdLow = 0;
    info->ownerIdHigh = 0;
}

int CVUIAnnotateShape::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A nonzero flag stores to the cell whose popup menu was opened, zero to the manager's own
    // cell.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_kept.reset(MakeShape());
    return m_manager->StoreElement(view, cell, MakeInfo());
}

int CVUIAnnotateShape::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr || m_manager->ViewParameter() == nullptr || m_kept == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The record moves to a local because TakeShape replaces m_kept while it still holds a
    // reference to the record being read.
    const std::unique_ptr<ANNOTATE_BASIC> kept = std::move(m_kept);
    const bool read = TakeShape(*kept);
    CopyToDragged();
    return read ? 2 : 0;
}

int CVUIAnnotateShape::UpdateVolData()
{
    return SetParamAnnotate(0);
}

CVUIAnnotate* CVUIAnnotateShape::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(nullptr, &CVParamAnnotate2D::ReleaseElement);
    {
        // The lock covers only the snapshot and is released before the manager and the copy are
        // called.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info.reset(MakeInfo());
    }
    std::unique_ptr<CVUIAnnotateShape> made = MakeSibling(id);
    CVUIAnnotateShape* copy = made.get();
    // The copy joins the manager before it is filled and stored, since SetParamAnnotate returns 0
    // without a parent and a root view. The raw pointer is kept because made gives up ownership
    // here.
    m_manager->AddComponent(made.release());
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info.get(), 0);
    copy->SetParamAnnotate(0);
    return copy;
}

void CVUIAnnotateShape::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    SetParamAnnotate(0);
}

// ---- selection ----

int CVUIAnnotateShape::IsRemovable()
{
    // The test >= kDone covers placed, selected and still drawn shapes (4, 5 and 6), but the
    // pointer must be on a part unless the shape is in a multi-selection.
    return (m_hitPart != kNone && (m_status >= kDone || m_handlesDrawn != 0)) || m_multiSelected != 0 ? 1 : 0;
}

int CVUIAnnotateShape::IsThisInRect(CRect rect)
{
    return (m_status == kDone || m_status == kSelected) && InRect(rect) ? 1 : 0;
}

int CVUIAnnotateShape::HitTestThis(CPoint point)
{
    POINT p{point.x, point.y};
    return m_multiSelected != 0 && HitTest(&p) == GroupPart() ? 4 : 0;
}

int CVUIAnnotateShape::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0) {
        m_status = kSelected;
        CopyToDragged();
    }
    return 0;
}

int CVUIAnnotateShape::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is applied with its sign reversed: (5, 0) moves the dragged geometry by (-5, 0).
    // The placed geometry waits for ArrangeThis.
    MoveDragged(-offset.x, -offset.y);
    return 2;
}

int CVUIAnnotateShape::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    CommitReshape();
    return 2;
}

// ---- component side ----

int CVUIAnnotateShape::Show(int show)
{
    m_visible = show;
    return 0;
}

int CVUIAnnotateShape::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIAnnotateShape::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ClearGeometry();
    m_hitPart = kNone;
    m_status = kNew;
    m_lastX = 0;
    m_lastY = 0;
    return 2;
}

int CVUIAnnotateShape::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return kNone;
    // While drawing, every point counts as a hit, wherever the pointer is.
    if (m_status == kDrawing)
        return kDrawingPart;
    return ShapeHit(*point);
}

int CVUIAnnotateShape::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    // A part left from an earlier hover must not catch the press once selecting is switched off.
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    m_lastX = point->x;
    m_lastY = point->y;
    if (m_status == kNew || m_status == kDrawing) {
        m_status = kDrawing;
        m_hitPart = kDrawingPart;
        BeginDrawing(*point);
        return 2;
    }
    if (m_status != kDone && m_status != kSelected)
        return 0;
    // A press beside a shape outside a multi-selection deselects it and is not taken.
    if (m_hitPart == kNone && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    CopyToDragged();
    m_status = kSelected;
    // A group member away from the pointer stays selected, but the press is left to others.
    if (m_hitPart == kNone)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

int CVUIAnnotateShape::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew)
        return 0;
    // With no button down this is hover tracking; 1 is returned only when the part under the
    // pointer changes.
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        const int before = m_hitPart;
        m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
        return before != m_hitPart ? 1 : 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kDrawing) {
        DrawingStep(*point);
        return 2;
    }
    if (m_status != kSelected || m_hitPart == kNone)
        return 0;
    return Reshape(*point) ? 2 : 0;
}

int CVUIAnnotateShape::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // The flags must name the button being released, or the release is ignored.
    if ((flags & MK_RBUTTON) != 0) {
        if (m_status == kDrawing)
            return 100;
        // The part is tested afresh, so IsSelected and IsRemovable answer for the place of the
        // right click.
        m_hitPart = HitTest(point);
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        CommitReshape();
    } else if (m_status == kDrawing) {
        // A rejected drawing returns before anything is stored, and the status stays kDrawing.
        if (!FinishDrawing(*point))
            return 100;
        m_status = kDone;
        // kDrawingPart has no meaning for a placed shape, so the next hover has to find a part
        // again.
        m_hitPart = kNone;
        CopyToDragged();
    } else {
        return 0;
    }
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateShape::DClick(unsigned int /*flags*/, CPoint point)
{
    POINT p{point.x, point.y};
    return HitTest(&p) != kNone ? 100 : 0;
}

int CVUIAnnotateShape::IsSelected()
{
    // Parts 5 to 8 answer 3, the outline 4, and 10 to 13 answer 6; kDrawingPart falls through to
    // 0.
    if (m_hitPart >= kHandle0 && m_hitPart <= kHandle3)
        return 3;
    if (m_hitPart == kOutline)
        return 4;
    if (m_hitPart >= kKnob && m_hitPart <= kKnob + 3)
        return 6;
    return 0;
}

int CVUIAnnotateShape::Select(POINT* /*point*/)
{
    return m_hitPart != kNone ? 2 : 0;
}

int CVUIAnnotateShape::UnSelectAll()
{
    m_hitPart = kNone;
    m_multiSelected = 0;
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

int CVUIAnnotateShape::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew)
        return 0;
    // Cleared on each pass, so the flag tells whether the latest paint showed handles, which
    // IsRemovable also consults.
    m_handlesDrawn = 0;
    Paint(dc);
    if (m_hitPart != kNone && m_hitPart != kDrawingPart && m_manager != nullptr) {
        PaintHandles(dc);
        m_handlesDrawn = 1;
    }
    return 2;
}
