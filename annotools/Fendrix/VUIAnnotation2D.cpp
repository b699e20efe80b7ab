/*
 * Runs an interactive text note on a 2D image: a text box joined by a leader line to an anchor
 * point. The mouse handlers drive m_status from kNew through kDrawing to kDone, and between kDone
 * and kSelected afterwards. Each point exists twice, in image coordinates for drawing and hit
 * tests (m_anchor) and in stored coordinates for records (m_storedAnchor), with the manager
 * converting between them. During a move m_dragAnchor and m_dragLineEnd carry a preview, which
 * EndMove or ArrangeThis commits. Finished changes are packed by MakeInfo and handed to the
 * manager in SetParamAnnotate. Several steps are virtual so that CVUIAnnotation3D can replace
 * them.
 */
#include "Fendrix/VUIAnnotation2D.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgAnnotation.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VTextBox.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vuiannotation2d {

using Point = CVPoint3D<double>;

// Fractions are cut toward zero, not rounded: (10.9, -0.5) gives (10, 0).
CPoint Truncated(const Point& p)
{
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Exact comparison without tolerance. That is enough for the leader test in SetAnnotateInfo,
// because SetParamAnnotate copies one point over the other instead of computing it anew.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The bounds may come in either order and both belong to the range, so Within(5, 8, 2) is true.
// NearSegment needs this because a leader can run in any direction.
bool Within(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

} // namespace vuiannotation2d

CVUIAnnotation2D::CVUIAnnotation2D(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotation2D(manager, id, annotatekind::kTextBox, -1, corbant::kOptionAnnotationArrow2D)
{
}

// Settings are layered here: fixed defaults first, then the caller's line colour if it is not
// negative, then the option blocks. A line block found in the options replaces m_line as a whole,
// colour included, so lineColour shows when that lookup fails.
CVUIAnnotation2D::CVUIAnnotation2D(CVUIAnnotateManager* manager, int id, int kind, int lineColour, int lineOption)
    : CVUIComponent(0), m_manager(manager)
{
    m_type = kind;
    m_textBox.applicable = 1;
    m_textBox.noFill = 1;
    m_font.applicable = 1;
    m_id = id;
    m_fill.applicable = 0;
    m_textBox.boxShown = 0;
    m_multiSelected = 0;
    // Both calls are virtual, but inside this constructor they reach the versions of this class,
    // even while a CVUIAnnotation3D is being built.
    Show(1);
    Reset();
    if (lineColour >= 0)
        m_line.colour = lineColour;
    if (m_manager != nullptr) {
        // The options are read into copies and taken over on success, so a failed lookup cannot
        // leave a half-filled block in the member. Without a manager the defaults stay and m_ratio
        // remains 1.
        _ANNOTATE_PROPERTY_TEXTBOX box = m_textBox;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationBox, &box) != 0)
            m_textBox = box;
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(lineOption, &line) != 0)
            m_line = line;
        _ANNOTATE_PROPERTY_FONT font = m_font;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationText, &font) != 0)
            m_font = font;
        m_ratio = m_manager->GetMoniterRatio();
    }
    m_handlesDrawn = 0;
    m_leader = 1;
}

CVUIAnnotation2D::~CVUIAnnotation2D() = default;

int CVUIAnnotation2D::TolerancePixels() const
{
    return static_cast<int>(10 * m_ratio);
}

// The line width is added unscaled to a scaled base: width 2 at ratio 1.5 gives 2 + 18 = 20
// pixels.
int CVUIAnnotation2D::HeadLength() const
{
    return m_line.width + static_cast<int>(12 * m_ratio);
}

// Without a box the result is (0, 0), which is also a valid pixel, so callers that draw or test
// with it check m_box first.
CPoint CVUIAnnotation2D::BoxPointNear(const CVPoint3D<double>& anchor)
{
    return m_box != nullptr ? m_box->GetMinDistantPoint(vuiannotation2d::Truncated(anchor)) : CPoint(0, 0);
}

// Moves the box so that its point nearest the anchor lands on the target.
void CVUIAnnotation2D::MoveBoxNearestTo(const CVPoint3D<double>& anchor, CPoint target)
{
    if (m_box == nullptr)
        return;
    const CPoint near = m_box->GetMinDistantPoint(vuiannotation2d::Truncated(anchor));
    // Move expects old position minus new. With the nearest point at (50, 40) and the target at
    // (60, 45) it gets (-10, -5), and the box goes right and down.
    m_box->Move(CPoint(near.x - target.x, near.y - target.y), 0);
}

// ---- annotation side ----

int CVUIAnnotation2D::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    // A null info or a record of another type ends as a null pointer here, and the note is left
    // unchanged with a return of 0.
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr || dynamic_cast<CVView*>(GetRoot()) == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedAnchor = record->p[0];
    m_anchor = m_manager->VP2IP(m_storedAnchor);
    // Statuses above 3 include kSelected as well as kDone, since a move ended by
    // ChangeStatusWithValue or EndDragging stores its record while the note is still selected. An
    // existing box is kept.
    if (m_box == nullptr && record->status > 3) {
        m_box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
        m_box->SetTextBoxVolInfo(record->p[1], record->p[2], record->text);
    }
    // Counterpart of SetParamAnnotate, which writes the box corner over the anchor for a note
    // without a leader.
    m_leader = vuiannotation2d::SamePoint(record->p[1], record->p[0]) ? 0 : 1;
    SetProperty(&info->property);
    m_status = kDone;
    return 2;
}

int CVUIAnnotation2D::IsRemovable()
{
    // The || terms are evaluated before the ?:, so any one of the three conditions is enough.
    // m_handlesDrawn tells whether the last drawing pass put handles on the note.
    return (m_status >= kDone && m_hitPart != kNone) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

int CVUIAnnotation2D::IsThisInRect(CRect rect)
{
    if (m_status != kDone && m_status != kSelected)
        return 0;
    // The anchor alone decides; a box inside the rectangle does not count. PtInRect excludes the
    // right and bottom edges.
    return rect.PtInRect(vuiannotation2d::Truncated(m_anchor)) ? 1 : 0;
}

// Answers for members of a multiple selection and accepts the leader and the box. A hit on the
// anchor gives 0.
int CVUIAnnotation2D::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int part = HitTest(&point);
    return part == kLeader || part == kBox ? 4 : 0;
}

int CVUIAnnotation2D::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    // Starts the preview at the present position, so that the offsets MoveThis adds up begin from
    // zero.
    if (flag != 0) {
        m_status = kSelected;
        m_dragAnchor = m_anchor;
        m_dragLineEnd = BoxPointNear(m_anchor);
    }
    return 0;
}

// The offset is old minus new, as for the box's Move, hence the subtraction: (-5, 0) shifts the
// preview 5 pixels right. m_anchor and the box stay put until ArrangeThis.
int CVUIAnnotation2D::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    m_dragAnchor = CVPoint3D<double>(m_dragAnchor.x - offset.x, m_dragAnchor.y - offset.y, m_dragAnchor.z);
    m_dragLineEnd.Offset(-offset.x, -offset.y);
    return 2;
}

int CVUIAnnotation2D::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_anchor = m_dragAnchor;
    MoveBoxNearestTo(m_anchor, m_dragLineEnd);
    return 2;
}

// The caller takes over the returned info together with the record attached to it. m_manager must
// not be null. Without a box the text and both corners keep the record's initial values.
ANNOTATE_INFO* CVUIAnnotation2D::MakeInfo(int status)
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_ANNOTATION();
    info->record = record;
    // The anchor goes out through IP2VP with depth 0, as do both box corners, so all three points
    // are converted alike.
    record->p[0] = m_manager->IP2VP(CVPoint3D<double>(m_anchor.x, m_anchor.y, 0));
    record->status = status;
    if (m_box != nullptr) {
        const CRect box = m_box->GetPosition();
        record->text = m_box->GetTextValue();
        record->p[1] = m_manager->IP2VP(CVPoint3D<double>(box.left, box.top, 0));
        record->p[2] = m_manager->IP2VP(CVPoint3D<double>(box.right, box.bottom, 0));
    }
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

// The two type values are set even when info is null. Of info itself the record and the properties
// are replaced; its kind and id stay as the caller had them.
void CVUIAnnotation2D::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo(m_status));
    // Takes ownership of the record info held before and deletes it on return, so that pointer
    // must be null or a heap object nobody else owns.
    const std::unique_ptr<ANNOTATE_BASIC> replaced(info->record);
    // Emptying made->record leaves the record with the caller alone when the temporary info is
    // destroyed.
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

CVUIAnnotate* CVUIAnnotation2D::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    // Frees the temporary record when the function returns, so the copy has to take over its
    // points and text before then.
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    auto made = std::make_unique<CVUIAnnotation2D>(m_manager, id);
    return AdoptAnnotateCopy(m_manager, std::move(made), &info);
}

void CVUIAnnotation2D::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // The base class comes first, so that the resized box and the stored record both work with the
    // changed properties.
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    if (m_box != nullptr)
        m_box->ResizeTextBox();
    SetParamAnnotate(0);
}

int CVUIAnnotation2D::ChangeStatusWithValue(int status)
{
    if (status == m_status)
        return 0;
    // Leaving the selection this way commits the pending move. EndMove runs before m_status
    // changes, so the record it stores still carries kSelected. Without a box nothing is committed
    // and the status stays.
    if (m_status == kSelected && status == kDone) {
        if (m_box == nullptr)
            return 0;
        EndMove();
    }
    m_status = status;
    return 1;
}

// Recomputes the image side from the stored side. The preview is reset too, so a move still under
// way is dropped.
int CVUIAnnotation2D::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_anchor = m_manager->VP2IP(m_storedAnchor);
    // The box has to be brought up to date before BoxPointNear measures it, or the line end would
    // refer to its former place.
    if (m_box != nullptr)
        m_box->UpdateImgPosition();
    m_dragLineEnd = BoxPointNear(m_anchor);
    m_dragAnchor = m_anchor;
    return 2;
}

// The opposite direction of UpdateImgData: the image positions become the stored ones. AnchorMoved
// calls it at the end of a move.
int CVUIAnnotation2D::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedAnchor = m_manager->IP2VP(m_anchor);
    if (m_box != nullptr)
        m_box->UpdateVolPosition();
    return 2;
}

int CVUIAnnotation2D::SetParamAnnotate(int flag)
{
    CVView* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A nonzero flag stores the record under the view's popup component instead of the manager's
    // own.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    ANNOTATE_INFO* info = MakeInfo(m_status);
    // Making both points identical is how a missing leader is recorded; SetAnnotateInfo recognises
    // it by exact equality. The casts rely on MakeInfo attaching an ANNOTATE_ANNOTATION.
    if (m_leader == 0)
        static_cast<ANNOTATE_ANNOTATION*>(info->record)->p[0] = static_cast<ANNOTATE_ANNOTATION*>(info->record)->p[1];
    return m_manager->StoreElement(view, cell, info);
}

// ---- component side ----

int CVUIAnnotation2D::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

int CVUIAnnotation2D::Enable(int /*enable*/)
{
    return 0;
}

// Puts the interaction state back to an undrawn note. The box, the leader flag and the multiple
// selection are not touched.
int CVUIAnnotation2D::Reset()
{
    m_anchor = m_storedAnchor = m_dragAnchor = CVPoint3D<double>(0, 0, 0);
    m_lineEndStart = m_dragLineEnd = m_rubber = m_press = m_last = CPoint(0, 0);
    m_hitPart = kNone;
    m_status = kNew;
    m_editMenu = 0;
    return 2;
}

// Measures the perpendicular distance to the line, taking the slope against the longer axis. The
// slope then never exceeds 1 in size and a vertical line causes no division by zero. For
// (0,0)-(30,40) and the point (20,20), m is 0.75, the offset along x is 5, and 5 / 1.25 gives a
// distance of 4. Equal end points fall through to the plain distance.
bool CVUIAnnotation2D::NearSegment(POINT point, double x0, double y0, double x1, double y1, int tolerance)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double distance = 0.0;
    if (std::fabs(dy) < std::fabs(dx)) {
        const double m = dy / dx;
        distance = std::fabs(y0 + m * (point.x - x0) - point.y) / std::sqrt(m * m + 1);
    } else if (dy != 0.0) {
        const double m = dx / dy;
        distance = std::fabs(x0 + m * (point.y - y0) - point.x) / std::sqrt(m * m + 1);
    } else {
        distance = std::hypot(point.x - x0, point.y - y0);
    }
    // The line is infinite in the formula above, so the point must also lie in the rectangle
    // spanned by the two ends.
    return distance <= tolerance && vuiannotation2d::Within(point.x, x0, x1) &&
           vuiannotation2d::Within(point.y, y0, y1);
}

int CVUIAnnotation2D::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return kNone;
    // The value 4 is none of the part constants. It is nonzero, which lets a right click during
    // drawing get through the test in EndDragging.
    if (m_status == kDrawing)
        return 4;
    if (m_box == nullptr)
        return kNone;
    // The order sets the priority: a box lying over the anchor or the leader takes the hit.
    if (m_box->HitTest(*point) != 0)
        return kBox;
    const int t = TolerancePixels();
    const CPoint anchor = vuiannotation2d::Truncated(m_anchor);
    // A square around the anchor with strict limits: at a tolerance of 10 a point 9 pixels away
    // hits, one 10 pixels away does not.
    if (std::abs(anchor.x - point->x) < t && std::abs(anchor.y - point->y) < t)
        return kAnchor;
    const CPoint end = BoxPointNear(m_anchor);
    return NearSegment(*point, m_anchor.x, m_anchor.y, end.x, end.y, t) ? kLeader : kNone;
}

// Works with the part found earlier, by hovering in Dragging or by a right press; it makes no hit
// test of its own. Outside the manager's select mode a hit is discarded.
int CVUIAnnotation2D::SelectionPress(unsigned int flags)
{
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    if (m_hitPart == kNone && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    m_dragAnchor = m_anchor;
    // m_dragLineEnd will follow the mouse while m_lineEndStart keeps the starting place, from
    // which ShowEditMenu can undo the move.
    m_lineEndStart = m_dragLineEnd = BoxPointNear(m_anchor);
    m_status = kSelected;
    if (m_hitPart == kNone)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

int CVUIAnnotation2D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // The press position serves twice: EndDragging compares it to tell a click from a drag,
        // and EditText opens its dialog there.
        m_press = *point;
        m_hitPart = HitTest(point);
        return 1;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // Dragging measures its steps from this point, so it must be set before any branch returns.
    m_last = *point;
    if (m_status == kNew || m_status == kDrawing) {
        m_anchor = CVPoint3D<double>(point->x, point->y, 0);
        // Virtual, so a 3D note can store a point on the surface instead of the converted image
        // point.
        m_storedAnchor = StoredPointOf(m_anchor);
        m_rubber = *point;
        m_status = kDrawing;
        return 2;
    }
    if (m_status == kDone || m_status == kSelected)
        return SelectionPress(flags);
    return 0;
}

int CVUIAnnotation2D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        // Hovering without a button keeps the hit part current for the next press and for the
        // handles in Draw.
        m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kDrawing) {
        m_rubber = *point;
        return 2;
    }
    if (m_status != kSelected)
        return 0;
    const int dx = point->x - m_last.x;
    const int dy = point->y - m_last.y;
    // The anchor jumps to the pointer and the leader shifts both preview ends, while the real note
    // stays. The box is moved directly, since the leader is drawn to its nearest point anyway.
    // MoveBoxNearestTo and this branch pass Move the same old-minus-new offset.
    if (m_hitPart == kAnchor) {
        m_dragAnchor = CVPoint3D<double>(point->x, point->y, 0);
    } else if (m_hitPart == kLeader) {
        m_dragAnchor = CVPoint3D<double>(m_dragAnchor.x + dx, m_dragAnchor.y + dy, m_dragAnchor.z);
        m_dragLineEnd.Offset(dx, dy);
    } else if (m_hitPart == kBox && m_box != nullptr) {
        m_box->Move(CPoint(m_last.x - point->x, m_last.y - point->y), 1);
    }
    m_last = *point;
    return 2;
}

int CVUIAnnotation2D::EndMove()
{
    if (m_box == nullptr)
        return 0;
    // Must run before m_anchor changes. The old anchor finds the same box point the drag began
    // with, so the box shifts by exactly the drag: nearest point (50, 40), line end dragged to
    // (60, 45), box moved by (10, 5). With the new anchor another point of the box might be
    // nearest.
    if (m_hitPart == kLeader)
        MoveBoxNearestTo(m_anchor, m_dragLineEnd);
    m_anchor = m_dragAnchor;
    if (m_hitPart == kBox || m_hitPart == kAnchor)
        m_dragLineEnd = BoxPointNear(m_anchor);
    // The stored anchor is refreshed before the record is written, because the 3D record is built
    // from it.
    AnchorMoved();
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotation2D::CreateOnRelease(POINT point)
{
    // A click asks for the text as a drag does, its box at the point: left without a box, the
    // letters the user goes on to type would reach the view's hot keys.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CString text;
    // Cancelled and empty input both return to kNew without creating a box. The value 100 is also
    // what a right click gives while drawing.
    if (AskText(CPoint(cursor.x, cursor.y), ViewWindow(), text) == 0 || text.IsEmpty()) {
        m_status = kNew;
        return 100;
    }
    PlaceNewBox(point, text);
    // Set before storing, so that the record carries kDone and a box is built from it when it is
    // loaded.
    m_status = kDone;
    SetParamAnnotate(0);
    return 2;
}

CVPoint3D<double> CVUIAnnotation2D::StoredPointOf(const CVPoint3D<double>& drawn)
{
    return m_manager->IP2VP(drawn);
}

void CVUIAnnotation2D::PlaceNewBox(POINT release, const CString& text)
{
    m_box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
    m_box->SetValue(CPoint(release.x, release.y), text);
}

int CVUIAnnotation2D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // A right button that moved between press and release is no click and opens no menu.
        if (point->x != m_press.x || point->y != m_press.y || (m_status != kSelected && m_hitPart == kNone))
            return 0;
        if (m_status == kDrawing)
            return 100;
        return ShowEditMenu();
    }
    if ((flags & MK_LBUTTON) == 0 || (m_status != kSelected && m_status != kDrawing))
        return 0;
    POINT release = *point;
    if (CVView* view = m_manager->GetParentView()) {
        const CRect area = view->GetPosition();
        // A release outside the view is pulled to its edge: x = 600 in an area from 0 to 512
        // becomes 512. The std::max keeps the upper limit from falling below the lower one, for
        // which std::clamp is undefined.
        release.x = std::clamp(release.x, area.left, std::max(area.left, area.right));
        release.y = std::clamp(release.y, area.top, std::max(area.top, area.bottom));
    }
    if (m_status == kSelected)
        return EndMove();
    return CreateOnRelease(release);
}

// The text goes in as the initial content and is replaced on OK; after a cancel it is unchanged.
int CVUIAnnotation2D::AskText(CPoint screen, CWnd* parent, CString& text)
{
    CVDlgAnnotation dialog(screen, parent);
    dialog.SetText(text);
    if (dialog.DoModal() != IDOK)
        return 0;
    text = dialog.GetText();
    return 1;
}

CWnd* CVUIAnnotation2D::ViewWindow() const
{
    return m_manager != nullptr ? fendrixpopup::ViewWindowOf(*m_manager) : nullptr;
}

int CVUIAnnotation2D::ShowEditMenu()
{
    // A move that has shifted the preview anchor is undone before the menu opens: the preview
    // returns to the anchor and the box to the place it had at the press.
    if (m_status == kSelected && !vuiannotation2d::SamePoint(m_dragAnchor, m_anchor)) {
        m_dragAnchor = m_anchor;
        m_dragLineEnd = m_lineEndStart;
        MoveBoxNearestTo(m_anchor, m_lineEndStart);
    }
    if (ViewWindow() == nullptr)
        return 0;
    // Marks that the menu was opened for this note. Update looks for the flag and clears it when
    // it runs the edit.
    m_editMenu = 1;
    return fendrixpopup::ShowEditTextMenu(*m_manager, m_id);
}

void CVUIAnnotation2D::EditText()
{
    CWnd* window = ViewWindow();
    if (window == nullptr || m_box == nullptr)
        return;
    // The press was recorded in the view's client coordinates, while the dialog wants screen
    // coordinates.
    POINT screen = m_press;
    ::ClientToScreen(window->GetSafeHwnd(), &screen);
    CString text = m_box->GetTextValue();
    if (AskText(CPoint(screen.x, screen.y), window, text) == 0)
        return;
    m_box->SetText(text);
    SetParamAnnotate(0);
}

int CVUIAnnotation2D::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (m_manager == nullptr || m_manager->ViewParameter() == nullptr ||
        CVParamIDGen::FetchID(packedId) != corbant::kAnnotate2DToolValue)
        return 0;
    if (m_hitPart != kNone && (m_status == kDone || m_status == kSelected) && m_editMenu != 0) {
        // Cleared before the dialog opens: a modal dialog keeps dispatching messages, and a
        // further notification could otherwise start a second edit.
        m_editMenu = 0;
        EditText();
    }
    return 2;
}

int CVUIAnnotation2D::IsSelected()
{
    if (m_hitPart == kAnchor || m_hitPart == kBox)
        return 3;
    return m_hitPart == kLeader ? 4 : 0;
}

int CVUIAnnotation2D::Select(POINT* /*point*/)
{
    return m_hitPart != kNone ? 2 : 0;
}

// Drops the selection without storing anything. The return of 1 tells that the note really was
// selected.
int CVUIAnnotation2D::UnSelectAll()
{
    m_hitPart = kNone;
    m_multiSelected = 0;
    if (m_box != nullptr)
        m_box->UnSelect();
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

// ---- drawing ----

bool CVUIAnnotation2D::HeadCorners(const CVPoint3D<double>& anchor, CPoint toward, int length, POINT* corners)
{
    const double dx = toward.x - anchor.x;
    const double dy = toward.y - anchor.y;
    const double norm = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction. Returning here avoids a division by zero and leaves
    // corners unwritten, so callers must check the result.
    if (norm <= 0.0)
        return false;
    const double ux = dx / norm;
    const double uy = dy / norm;
    // d x (0, 0, -1)
    const double nx = -uy;
    const double ny = ux;
    const double bx = anchor.x + length * ux;
    const double by = anchor.y + length * uy;
    const double half = length / 2.0;
    // For anchor (100, 100), toward (200, 100) and length 20 the corners are (100, 100), (120,
    // 110) and (120, 90): the head is as wide as it is long.
    corners[0] = {static_cast<LONG>(anchor.x), static_cast<LONG>(anchor.y)};
    corners[1] = {static_cast<LONG>(bx + half * nx), static_cast<LONG>(by + half * ny)};
    corners[2] = {static_cast<LONG>(bx - half * nx), static_cast<LONG>(by - half * ny)};
    return true;
}

void CVUIAnnotation2D::DrawLine(CDC* dc, CPoint from, CPoint to, int style, int width, COLORREF colour)
{
    CPen shadow(style, 1, RGB(0, 0, 0));
    CPen pen(style, width, colour);
    // Declared after both pens, so it is destroyed before them; a GDI pen must not be deleted
    // while it is selected. The black line, one pixel right and down, is drawn first so that the
    // coloured one covers it.
    const CSelectedObject scope(dc->GetSafeHdc(), shadow.GetSafeHandle());
    dc->MoveTo(from.x + 1, from.y + 1);
    dc->LineTo(to.x + 1, to.y + 1);
    dc->SelectObject(&pen);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
}

void CVUIAnnotation2D::DrawRubberBand(CDC* dc)
{
    DrawLine(dc, vuiannotation2d::Truncated(m_anchor), m_rubber, PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
}

void CVUIAnnotation2D::DrawGhostLine(CDC* dc)
{
    DrawLine(dc, vuiannotation2d::Truncated(m_dragAnchor), m_dragLineEnd, m_drawingPen.style,
             static_cast<int>(m_drawingPen.width * m_ratio), static_cast<COLORREF>(m_drawingPen.colour));
}

// Needs a box. When the anchor coincides with the nearest box point, neither head nor line is
// drawn.
void CVUIAnnotation2D::DrawLeader(CDC* dc)
{
    const int length = HeadLength();
    const CPoint near = BoxPointNear(m_anchor);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    POINT corners[3];
    if (HeadCorners(m_anchor, near, length, corners)) {
        POINT shifted[3];
        for (int i = 0; i < 3; ++i)
            shifted[i] = {corners[i].x + 1, corners[i].y + 1};
        CRgn shadow;
        shadow.CreatePolygonRgn(shifted, 3, WINDING);
        CBrush black(RGB(0, 0, 0));
        dc->FillRgn(&shadow, &black);
        CRgn head;
        head.CreatePolygonRgn(corners, 3, WINDING);
        CBrush fill(colour);
        dc->FillRgn(&head, &fill);
        const double dx = near.x - m_anchor.x;
        const double dy = near.y - m_anchor.y;
        const double norm = std::sqrt(dx * dx + dy * dy);
        // The line begins at the base of the head, not at the tip: anchor (100, 100), box point
        // (200, 100) and length 20 give (120, 100). norm cannot be zero here, since HeadCorners
        // has succeeded. The end is then looked up again from this start.
        const CPoint start(static_cast<int>(m_anchor.x + length * dx / norm),
                           static_cast<int>(m_anchor.y + length * dy / norm));
        const CPoint end = m_box->GetMinDistantPoint(start);
        DrawLine(dc, start, end, m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    }
}

void CVUIAnnotation2D::DrawCornerHandles(CDC* dc)
{
    if (m_hitPart == kNone || m_manager == nullptr || m_box == nullptr)
        return;
    const CRect box = m_box->GetPosition();
    const CVPoint3D<double> corners[4] = {{double(box.left), double(box.top), 0},
                                          {double(box.right), double(box.top), 0},
                                          {double(box.left), double(box.bottom), 0},
                                          {double(box.right), double(box.bottom), 0}};
    for (const CVPoint3D<double>& corner : corners)
        m_manager->DrawModifyPoint(dc, corner);
    // Remembered for IsRemovable, as in the leader branch of Draw.
    m_handlesDrawn = 1;
}

int CVUIAnnotation2D::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Each pass that gets this far starts without handles and sets the flag again if it draws
    // some.
    m_handlesDrawn = 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_status == kDrawing) {
        DrawRubberBand(dc);
    } else if (m_box != nullptr) {
        // The preview line is needed for anchor and leader drags; in a box drag the box itself
        // already moves.
        if (m_status == kSelected && m_leader != 0 && (m_hitPart == kAnchor || m_hitPart == kLeader))
            DrawGhostLine(dc);
        m_box->Draw(dc);
        if (m_leader != 0) {
            DrawLeader(dc);
            if (m_hitPart != kNone && m_manager != nullptr) {
                m_manager->DrawModifyPoint(dc, m_anchor);
                const CPoint near = BoxPointNear(m_anchor);
                m_manager->DrawModifyPoint(dc, CVPoint3D<double>(near.x, near.y, 0));
                m_handlesDrawn = 1;
            }
        } else {
            DrawCornerHandles(dc);
        }
    }
    dc->SetBkMode(oldMode);
    return 2;
}
