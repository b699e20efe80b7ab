/*
 * Masks the view in black outside an ellipse or rectangle that the user draws, moves and resizes.
 * Mouse work changes m_edit; UpdateShutter copies it to m_applied and sends it to the parameter of
 * the shown image, and UpdateParam reads it back. Draw takes the mask from m_applied and the
 * outline with its handles from m_edit, so during a drag the mask stays while the outline follows
 * the pointer. The outline and deletion need m_state 2, which grabbing the shape sets.
 */
#include "Fendrix/VUIShutterBox.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Rgn.h"
#include "ui/WinUserConst.h"


namespace shutterbox {

constexpr unsigned int kDeleteKey = 46;
constexpr int kHandleDraw = 3;  // the drawn handle's corner from its centre
constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace shutterbox

CVUIShutterBox::CVUIShutterBox(bool ellipse, unsigned int tool, unsigned int shapeId, unsigned int offId)
    : CVUIComponent(0), m_ellipse(ellipse), m_tool(tool), m_shapeId(shapeId), m_offId(offId)
{
}

CVUIShutterBox::~CVUIShutterBox() = default;

void CVUIShutterBox::AdjustPoint()
{
    m_edit = fendrixshutter::Normalised(m_edit);
}

int CVUIShutterBox::HitTestPoint(POINT* point) const
{
    return point != nullptr ? fendrixshutter::HandleHit(m_edit, *point) : kNoHit;
}

int CVUIShutterBox::HitTest(POINT* point)
{
    IVParameter* param = fendrixshutter::RootParam(this);
    if (point == nullptr || param == nullptr ||
        fendrixshutter::PresentationStateFlag(param, fendrixshutter::ImageIndex(this, param)) != 0)
        return kNoHit;
    // Handles are asked before the ring, so the handle wins where both match.
    const int handle = HitTestPoint(point);
    return handle != kNoHit ? handle : fendrixshutter::RingHit(m_edit, *point, m_ellipse);
}

void CVUIShutterBox::MoveByHit(const POINT& point)
{
    // The step is relative to m_last, which then moves on: from (10, 10) to (15, 12) shifts by 5
    // and 2, and a release at that same point adds 0.
    fendrixshutter::MoveBoxPart(m_edit, m_hit, point.x - m_last.x, point.y - m_last.y);
    m_last = point;
}

int CVUIShutterBox::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    // A press on the shown shape goes before the tool and takes either button, so EndDragging can
    // open the menu for the right one. Elsewhere a left press under this shape's tool just stores
    // the anchor; m_edit waits for a move.
    if (m_shown != 0) {
        m_hit = HitTest(point);
        if (m_hit >= kRing && m_hit <= kBottom) {
            m_last = *point;
            m_state = 2;
            return 2;
        }
    }
    if (fendrixshutter::ToolState(this) == m_tool && (flags & MK_LBUTTON) != 0)
        m_anchor = *point;
    return 0;
}

int CVUIShutterBox::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if ((flags & MK_LBUTTON) == 0) {
        if (m_shown != 0) {
            const int hit = HitTest(point);
            if (hit >= kRing && hit <= kBottom)
                fendrixshutter::SetMoveCursor(this);
        }
        return 0;
    }
    if (m_hit >= kRing && m_hit <= kBottom) {
        // A side pulled past its opposite can reverse the box, so the box is put in order before
        // the next step.
        if (m_hit != kRing)
            AdjustPoint();
        MoveByHit(*point);
        m_state = 2;
        fendrixshutter::SetMoveCursor(this);
        return 1;
    }
    if (fendrixshutter::ToolState(this) != m_tool || (point->x == m_anchor.x && point->y == m_anchor.y))
        return 0;
    // First move of a new box: the anchor becomes left and top and is then set to (-1, -1), so
    // later moves change right and bottom alone. A press at (100, 80) dragged to (60, 40) leaves
    // right below left until AdjustPoint at release.
    if (m_anchor.x != -1 || m_anchor.y != -1) {
        m_edit.left = m_anchor.x;
        m_edit.top = m_anchor.y;
        m_anchor = POINT{-1, -1};
    }
    m_edit.right = point->x;
    m_edit.bottom = point->y;
    m_state = 0;
    return 0;
}

int CVUIShutterBox::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    int result = 0;
    if ((flags & MK_LBUTTON) != 0) {
        if (m_hit == kRing) {
            MoveByHit(*point);
            UpdateShutter();
            result = 1;
        } else if (m_hit >= kLeft && m_hit <= kBottom) {
            AdjustPoint();
            MoveByHit(*point);
            AdjustPoint();
            UpdateShutter();
            result = 1;
        } else if (fendrixshutter::ToolState(this) == m_tool && (point->x != m_anchor.x || point->y != m_anchor.y)) {
            // The anchor is still pending if no move came before the release. A release on the
            // press point was excluded above, so a plain click makes no box.
            if (m_anchor.x != -1 || m_anchor.y != -1) {
                m_edit.left = m_anchor.x;
                m_edit.top = m_anchor.y;
                m_anchor = POINT{-1, -1};
            }
            m_edit.right = point->x;
            m_edit.bottom = point->y;
            AdjustPoint();
            m_state = 0;
            // Set before UpdateShutter, which may clear it again through UpdateParam when the box
            // is refused.
            m_shown = 1;
            UpdateShutter();
            result = 1;
        }
    } else if ((flags & MK_RBUTTON) != 0 && m_hit >= kRing && m_hit <= kBottom) {
        result = fendrixshutter::ShowOptionMenu(this);
    }
    // StartDragging does not renew m_hit while the shape is hidden, so an old grab must not remain
    // here.
    m_hit = kNoHit;
    return result;
}

int CVUIShutterBox::KeyDown(unsigned int key, unsigned int, unsigned int)
{
    if (key != shutterbox::kDeleteKey || m_state != 2)
        return 0;
    m_edit = RECT{-1, -1, -1, -1};
    m_shown = 0;
    m_hit = kNoHit;
    m_state = 0;
    // The deletion goes out under m_offId, not m_shapeId, and for the shown image alone.
    if (IVParameter* param = fendrixshutter::RootParam(this))
        param->SetParam(fendrixshutter::ShutterId(m_offId, fendrixshutter::ImageIndex(this, param)), &m_edit,
                        nullptr);
    return 2;
}

int CVUIShutterBox::UpdateShutter()
{
    m_maskArea = fendrixshutter::ParentRect(this);
    m_applied = m_edit;
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param == nullptr)
        return 2;
    const int index = fendrixshutter::ImageIndex(this, param);
    // A shape the parameter refuses (too small in the image) must not stay drawn.
    if (param->SetParam(fendrixshutter::ShutterId(m_shapeId, index), &m_applied, nullptr) != 2)
        UpdateParam();
    return 2;
}

int CVUIShutterBox::UpdateParam()
{
    m_shown = 0;
    IVParameter* param = fendrixshutter::RootParam(this);
    if (param != nullptr) {
        RECT read = m_applied;
        int on = 0;
        param->GetParam(fendrixshutter::ShutterId(m_shapeId, fendrixshutter::ImageIndex(this, param)), &read, &on);
        m_shown = on != 0 ? 1 : 0;
        if (m_shown != 0)
            m_applied = read;
    }
    if (m_shown != 0) {
        m_edit = m_applied;
        m_maskArea = fendrixshutter::ParentRect(this);
    } else {
        m_edit = RECT{-1, -1, -1, -1};
        // An ellipse that is off keeps its last mask area and applied box; neither is drawn while
        // m_shown is 0.
        if (!m_ellipse) {
            m_maskArea = RECT{-1, -1, -1, -1};
            m_applied = RECT{-1, -1, -1, -1};
        }
    }
    // Reading back ends the editing: outline and handles are gone until the shape is grabbed
    // again.
    m_state = 0;
    return 0;
}

int CVUIShutterBox::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // A notice about another kind of shape also leads to a read, as this one may be off since
    // then. This shape's own ID does not count here, so unless IsGeometryNotice accepts it, the
    // handles stay after an own change.
    const bool otherKind = id != m_shapeId && (id == corbant::kShutterEllipse || id == corbant::kShutterRectangle ||
                                               id == corbant::kShutterPolyline);
    if (!fendrixshutter::IsGeometryNotice(id) && !otherKind)
        return 0;
    return UpdateParam();
}

void CVUIShutterBox::DrawShutter(CDC* dc)
{
    CRgn area;
    CRgn hole;
    area.CreateRectRgnIndirect(&m_maskArea);
    const RECT applied = fendrixshutter::Normalised(m_applied);
    if (m_ellipse)
        hole.CreateEllipticRgnIndirect(&applied);
    else
        hole.CreateRectRgnIndirect(&applied);
    // Leaves the parent's area around the hole: with 512 by 512 and a hole from 100 to 200 both
    // ways, the fill covers all but that square.
    area.CombineRgn(&area, &hole, RGN_DIFF);
    CBrush black(RGB(0, 0, 0));
    dc->FillRgn(&area, &black);
}

void CVUIShutterBox::DrawOutline(CDC* dc)
{
    fendrixshutter::DrawDottedOutline(dc, m_edit, m_ellipse);
}

void CVUIShutterBox::DrawPoint(CDC* dc)
{
    POINT handles[4];
    fendrixshutter::EdgeMidpoints(m_edit, handles);
    // Squares of 7 pixels: a centre at 50 covers 47 to 53.
    for (const POINT& handle : handles)
        dc->FillSolidRect(handle.x - shutterbox::kHandleDraw, handle.y - shutterbox::kHandleDraw, 7, 7,
                          shutterbox::kWhite);
}

int CVUIShutterBox::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    IVParameter* param = fendrixshutter::RootParam(this);
    // The same flag makes HitTest return kNoHit, so a shape left undrawn here cannot be grabbed.
    if (param == nullptr || fendrixshutter::PresentationStateFlag(param, fendrixshutter::ImageIndex(this, param)) != 0)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_shown != 0)
        DrawShutter(dc);
    if (m_state == 2) {
        DrawOutline(dc);
        DrawPoint(dc);
    }
    dc->SetBkMode(oldMode);
    return 2;
}

int CVUIShutterBox::ApplyToWholeSeries()
{
    if (m_shown == 0)
        return 0;
    IVRelationManager* relations =
        static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = fendrixshutter::RootView(this);
    IVParameter* param = fendrixshutter::RootParam(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                         : nullptr;
    if (param == nullptr || unit == nullptr)
        return 0;
    // Every image of the series, whichever cell the menu came from.
    const int count = static_cast<int>(unit->GetNumOfInstance());
    // A new copy for each image, since SetParam gets a plain pointer to the box. Its result is not
    // tested, so an image that refuses the shape does not stop the rest.
    for (int i = 0; i < count; ++i) {
        RECT applied = m_applied;
        param->SetParam(fendrixshutter::ShutterId(m_shapeId, i), &applied, nullptr);
    }
    return 2;
}
