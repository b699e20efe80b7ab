/*
 * Keeps one text mark as two opposite corners and carries it through placing, selecting, resizing,
 * storing and drawing. Three pairs of points do the work: m_first and m_second in image
 * coordinates, a stored pair reached through the manager's VP2IP and IP2VP, and a drag pair that
 * follows the mouse or a group move. A hover in Dragging sets m_hitPart, the press in
 * StartDragging relies on it, and EndDragging orders the corners and saves them. SetParamAnnotate
 * saves the stored pair, so UpdateVolData has to run before it.
 */
#include "Fendrix/VUIAnnotateMarking.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgMarking.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/Wnd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace vuiannotatemarking {

using Point = CVPoint3D<double>;

Point Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, p.z);
}

// Exact comparison is enough here, since the drag pair starts as a plain copy of the corners and
// differs once it has been shifted.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Cuts the coordinates to whole pixels and accepts the corners in any order: (30.7, 10.2) and
// (12.9, 40.0) give left 12, top 10, right 30, bottom 40.
CRect Spanned(const Point& a, const Point& b)
{
    CRect rect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
    rect.NormalizeRect();
    return rect;
}

constexpr unsigned int kMarkFont = 200000212;

} // namespace vuiannotatemarking

CVUIAnnotateMarking::CVUIAnnotateMarking(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kMarking;
    m_outline = 0xFFFFFF;
    m_fill.applicable = 1;
    m_font.applicable = 3;
    m_line.applicable = 0;
    m_textBox.applicable = 0;
    m_multiSelected = 0;
    Show(1);
    Reset();
    if (m_manager != nullptr) {
        // The option is read into a copy, so a failed read leaves the property as it was.
        _ANNOTATE_PROPERTY_FILL fill = m_fill;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationFill, &fill) != 0)
            m_fill = fill;
        _ANNOTATE_PROPERTY_FONT font = m_font;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationText, &font) != 0)
            m_font = font;
        // Scales the grab radius of the handles and the side of a mark without text; without a
        // manager it stays at 1.
        m_ratio = m_manager->GetMoniterRatio();
    }
    m_handlesDrawn = 0;
}

CVUIAnnotateMarking::~CVUIAnnotateMarking() = default;

CRect CVUIAnnotateMarking::GetMarkRect() const
{
    return vuiannotatemarking::Spanned(m_first, m_second);
}

// The smaller of the two ratios wins, so that neither side overflows. Size 12 with a text of 60 by
// 20 in a rectangle of 120 by 30 gives min(1.5, 2.0) and thus 18. A text without extent returns
// the size as it is, which also keeps the division away from zero.
int CVUIAnnotateMarking::FittedSize(int size, CSize text, CSize rect)
{
    if (text.cx <= 0 || text.cy <= 0)
        return size;
    const double scale = std::min(static_cast<double>(rect.cy) / text.cy, static_cast<double>(rect.cx) / text.cx);
    return static_cast<int>(size * scale);
}

CWnd* CVUIAnnotateMarking::ViewWindow()
{
    return m_manager != nullptr ? fendrixpopup::ViewWindowOf(*m_manager) : nullptr;
}

// Depends on m_text being set beforehand. ViewWindow gives null without a manager, so testing the
// window first lets the later conditions use m_manager.
int CVUIAnnotateMarking::PlacedSize()
{
    CWnd* window = ViewWindow();
    if (window == nullptr || m_text.IsEmpty() || m_manager->GetParentView() == nullptr)
        return 0;
    CRect area = m_manager->GetParentView()->GetPosition();
    CFont* font = GetFont(&area);
    CDC* dc = window->GetDC();
    int size = 0;
    if (dc != nullptr) {
        CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
        // An "X" 8 pixels wide gives a side of 24, whatever the length of the text; DrawMark then
        // fits the text into that square.
        size = 3 * dc->GetTextExtent(CString(L"X")).cx;
        // The font has to leave the device context before ReleaseFont gets it back, and the
        // context has to be restored before it is released.
        if (old != nullptr)
            dc->SelectObject(old);
        window->ReleaseDC(dc);
    }
    ReleaseFont(font);
    return size;
}

// Sorts each axis on its own, so the corners (30, 10) and (12, 40) become (12, 10) and (30, 40).
// The copies are needed because m_first is overwritten before m_second is worked out.
void CVUIAnnotateMarking::Order()
{
    const CVPoint3D<double> a = m_first;
    const CVPoint3D<double> b = m_second;
    m_first = CVPoint3D<double>(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    m_second = CVPoint3D<double>(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// ---- annotation side ----

int CVUIAnnotateMarking::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    // A null info, a missing record and a record of another annotation type all end up as null
    // here, and the mark is left unchanged.
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_MARKING*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The stored pair keeps the record's points untouched; the image pair is derived from it and
    // can be derived again by UpdateImgData.
    m_storedFirst = record->p[0];
    m_storedSecond = record->p[1];
    m_first = m_manager->VP2IP(m_storedFirst);
    m_second = m_manager->VP2IP(m_storedSecond);
    m_text = record->text;
    m_status = record->status;
    SetProperty(&info->property);
    return 2;
}

// A finished mark under the mouse counts, and so does a member of a multiple selection.
// m_handlesDrawn adds the case where the last Draw still showed the handles.
int CVUIAnnotateMarking::IsRemovable()
{
    return (m_status >= kDone && m_hitPart != kNone) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

// Both corners must lie inside. PtInRect leaves out the right and bottom edges, so a corner
// exactly on one of them fails the test.
int CVUIAnnotateMarking::IsThisInRect(CRect rect)
{
    if (m_status != kDone && m_status != kSelected)
        return 0;
    const CPoint a(static_cast<int>(m_first.x), static_cast<int>(m_first.y));
    const CPoint b(static_cast<int>(m_second.x), static_cast<int>(m_second.y));
    return rect.PtInRect(a) && rect.PtInRect(b) ? 1 : 0;
}

// Answers for members of a multiple selection alone. The corner handles yield 0 too, because a
// group is moved and not resized.
int CVUIAnnotateMarking::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    return HitTest(&point) == kInside ? 4 : 0;
}

// Starts the drag pair at the present corners, so that the MoveThis calls that follow add up from
// there. Clearing the flag leaves m_status alone; UnSelectAll resets both.
int CVUIAnnotateMarking::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0) {
        m_status = kSelected;
        m_dragFirst = m_first;
        m_dragSecond = m_second;
    }
    return 0;
}

// The offset is subtracted: (5, -3) moves the drag pair 5 to the left and 3 down. The mark itself
// stays put until ArrangeThis takes the pair over.
int CVUIAnnotateMarking::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    m_dragFirst = vuiannotatemarking::Shifted(m_dragFirst, -offset.x, -offset.y);
    m_dragSecond = vuiannotatemarking::Shifted(m_dragSecond, -offset.x, -offset.y);
    return 2;
}

// Changes the image corners alone. The stored pair follows with the next UpdateVolData; an
// UpdateImgData before that would bring the old place back.
int CVUIAnnotateMarking::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_first = m_dragFirst;
    m_second = m_dragSecond;
    return 2;
}

// The caller owns the result. The points are written as passed, so they must already be in stored
// coordinates: GetAnnotateInfo converts the present corners, SetParamAnnotate passes the stored
// pair.
ANNOTATE_INFO* CVUIAnnotateMarking::MakeInfo(const CVPoint3D<double>& p0, const CVPoint3D<double>& p1)
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_MARKING();
    info->record = record;
    record->p[0] = p0;
    record->p[1] = p1;
    record->text = m_text;
    // Selection belongs to the screen and not to the record, so a selected mark is written as done
    // and comes back unselected.
    record->status = m_status == kSelected ? kDone : m_status;
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

void CVUIAnnotateMarking::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo(m_manager->IP2VP(m_first), m_manager->IP2VP(m_second)));
    // Takes the record that info held so far and deletes it on return, after the new one is in
    // place. The exchange empties made, which leaves info as the one holder of the new record.
    const std::unique_ptr<ANNOTATE_BASIC> replaced(info->record);
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

// Passes the present state through an annotation record, so the copy is filled the same way as a
// loaded mark.
CVUIAnnotate* CVUIAnnotateMarking::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    // Frees the temporary record on every way out, after AdoptAnnotateCopy is done with it.
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    auto made = std::make_unique<CVUIAnnotateMarking>(m_manager, id);
    return AdoptAnnotateCopy(m_manager, std::move(made), &info);
}

// Needed whenever the view's mapping changes. Restarting the drag pair from the new corners drops
// a move that was not yet arranged.
int CVUIAnnotateMarking::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_first = m_manager->VP2IP(m_storedFirst);
    m_second = m_manager->VP2IP(m_storedSecond);
    // HitTest names its handles on the assumption that m_first is the upper left corner, whatever
    // order the conversion gave.
    Order();
    m_dragFirst = m_first;
    m_dragSecond = m_second;
    return 2;
}

// The counterpart of UpdateImgData: after the corners have moved on screen, this makes the stored
// pair agree with them.
int CVUIAnnotateMarking::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedFirst = m_manager->IP2VP(m_first);
    m_storedSecond = m_manager->IP2VP(m_second);
    return 2;
}

// Writes the stored pair and not the image corners, so a change not yet passed through
// UpdateVolData would be missed. Without a view, a parent or view parameters nothing is stored and
// the result is 0.
int CVUIAnnotateMarking::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A nonzero flag addresses the view's popup component, zero the manager's own component.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    return m_manager->StoreElement(view, cell, MakeInfo(m_storedFirst, m_storedSecond));
}

// ---- component side ----

int CVUIAnnotateMarking::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUIAnnotateMarking::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}

// Clears position and state but keeps the text, the properties and the ratio.
int CVUIAnnotateMarking::Reset()
{
    m_first = m_second = m_storedFirst = m_storedSecond = m_dragFirst = m_dragSecond = CVPoint3D<double>(0, 0, 0);
    m_hitPart = kNone;
    m_status = kNew;
    m_last = m_press = CPoint(0, 0);
    return 2;
}

// Marks that are new or still being drawn cannot be hit. The handles come before the inside, so a
// corner wins where both apply, and in a tiny mark the first handle in the table wins.
int CVUIAnnotateMarking::HitTest(POINT* point)
{
    if (point == nullptr || (m_status != kDone && m_status != kSelected))
        return kNone;
    // The radius is cut to whole pixels and the comparison is strict: with ratio 1 a point 9
    // pixels from a corner hits it, one 10 pixels away does not.
    const double t = static_cast<int>(10 * m_ratio);
    struct Handle {
        double x, y;
        int part;
    };
    const Handle handles[] = {{m_first.x, m_first.y, kTopLeft},
                              {m_first.x, m_second.y, kBottomLeft},
                              {m_second.x, m_first.y, kTopRight},
                              {m_second.x, m_second.y, kBottomRight}};
    for (const Handle& h : handles)
        if (std::hypot(point->x - h.x, point->y - h.y) < t)
            return h.part;
    return GetMarkRect().PtInRect(*point) ? kInside : kNone;
}

// A press on a member's handle or inside goes on to the manager's selection rules. For a group
// member that was not hit, the state is prepared for a group move and 0 is returned.
int CVUIAnnotateMarking::SelectionPress(unsigned int flags, const POINT& point)
{
    if (m_hitPart == kNone && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    m_dragFirst = m_first;
    m_dragSecond = m_second;
    if ((flags & MK_RBUTTON) != 0)
        m_press = point;
    m_status = kSelected;
    if (m_hitPart == kNone)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

// Relies on the m_hitPart left by the last hover in Dragging; the press itself does no hit test.
int CVUIAnnotateMarking::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || (flags & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return 0;
    // While the manager is not in its select status, a leftover hit must not start a move.
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    m_last = *point;
    int result = 0;
    if (m_status == kNew || m_status == kDrawing) {
        if ((flags & MK_LBUTTON) == 0)
            return 0;
        // Without a text there is nothing to measure, so the square gets a side of 50 times the
        // ratio, for example 80 at a ratio of 1.6.
        const int d = m_text.IsEmpty() ? static_cast<int>(50 * m_ratio) : PlacedSize();
        m_first = CVPoint3D<double>(point->x, point->y, 0);
        m_second = vuiannotatemarking::Shifted(m_first, d, d);
        m_status = kDrawing;
        result = 2;
    } else if (m_status == kDone || m_status == kSelected) {
        if (m_hitPart == kNone && m_multiSelected == 0) {
            m_status = kDone;
            return 0;
        }
        result = SelectionPress(flags, *point);
    } else {
        return 0;
    }
    UpdateVolData();
    return result;
}

// Works with the step since the last mouse position. From (100, 100) to (103, 98) the top right
// handle adds -2 to the first y and 3 to the second x, and the opposite corner stays fixed.
// Corners may cross during the drag; GetMarkRect copes with that and EndDragging sorts them.
int CVUIAnnotateMarking::Resize(const POINT& point)
{
    const double dx = point.x - m_last.x;
    const double dy = point.y - m_last.y;
    switch (m_hitPart) {
    case kInside:
        m_dragFirst = vuiannotatemarking::Shifted(m_dragFirst, dx, dy);
        m_dragSecond = vuiannotatemarking::Shifted(m_dragSecond, dx, dy);
        break;
    case kTopLeft:
        m_dragFirst = vuiannotatemarking::Shifted(m_dragFirst, dx, dy);
        break;
    case kBottomRight:
        m_dragSecond = vuiannotatemarking::Shifted(m_dragSecond, dx, dy);
        break;
    case kTopRight:
        m_dragFirst.y += dy;
        m_dragSecond.x += dx;
        break;
    case kBottomLeft:
        m_dragFirst.x += dx;
        m_dragSecond.y += dy;
        break;
    default:
        return 0;
    }
    m_first = m_dragFirst;
    m_second = m_dragSecond;
    // Without this the next step would count the distance already covered again.
    m_last = point;
    UpdateVolData();
    return 2;
}

int CVUIAnnotateMarking::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew)
        return 0;
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        // Hovering without a button decides what the next press will grab and whether Draw shows
        // the handles.
        m_hitPart = m_manager->IsSelectStatus() != 0 ? HitTest(point) : kNone;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected && m_hitPart != kNone)
        return Resize(*point);
    if (m_status == kDrawing) {
        const int d = m_text.IsEmpty() ? static_cast<int>(50 * m_ratio) : PlacedSize();
        m_first = CVPoint3D<double>(point->x, point->y, 0);
        m_second = vuiannotatemarking::Shifted(m_first, d, d);
        UpdateVolData();
        return 2;
    }
    return 0;
}

// Shows a provisional square while the dialog is open and gives the mark its final size once the
// text is known. Cancelling returns the mark to the new state; 100 is returned when no mark was
// made.
int CVUIAnnotateMarking::PlaceOnRelease(POINT point)
{
    const int d = static_cast<int>(50 * m_ratio);
    m_first = CVPoint3D<double>(point.x, point.y, 0);
    m_second = vuiannotatemarking::Shifted(m_first, d, d);
    CWnd* window = ViewWindow();
    CString mark;
    if (window == nullptr || AskMark(window, mark) == 0) {
        m_status = kNew;
        return 100;
    }
    if (mark.IsEmpty())
        return 100;
    m_text = mark;
    // PlacedSize returns 0 for an empty m_text, so the text is assigned first. With an "X" of 8
    // pixels a click at (100, 60) ends in a square up to (124, 84).
    const int size = PlacedSize();
    m_second = vuiannotatemarking::Shifted(m_first, size, size);
    m_status = kDone;
    UpdateVolData();
    SetParamAnnotate(0);
    return 2;
}

// A left release saves a selected mark or finishes a new one. A right release saves nothing: it
// ends a mark in the making with 100, or refreshes the hit and restarts the drag pair.
int CVUIAnnotateMarking::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        if (m_status == kDrawing)
            return 100;
        m_hitPart = HitTest(point);
        m_dragFirst = m_first;
        m_dragSecond = m_second;
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        // A side dragged past its opposite leaves the corners crossed, so they are sorted before
        // the drag pair, the stored pair and the saved record take them over.
        Order();
        m_dragFirst = m_first;
        m_dragSecond = m_second;
        UpdateVolData();
        SetParamAnnotate(0);
        return 2;
    }
    if (m_status == kDrawing)
        return PlaceOnRelease(*point);
    return 0;
}

// On cancel, mark keeps its value.
int CVUIAnnotateMarking::AskMark(CWnd* parent, CString& mark)
{
    CVDlgMarking dialog(parent);
    if (dialog.DoModal() != IDOK)
        return 0;
    mark = dialog.GetMarkText();
    return 1;
}

// Reacts to the 2D annotation tool parameter alone; changes of other parameters return 0.
int CVUIAnnotateMarking::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (m_manager == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    return CVParamIDGen::FetchID(packedId) == corbant::kAnnotate2DToolValue ? 2 : 0;
}

// The range test covers the four corner handles and relies on their values running from 5 to 8
// without a gap.
int CVUIAnnotateMarking::IsSelected()
{
    if (m_hitPart == kInside)
        return 4;
    return m_hitPart >= kTopLeft && m_hitPart <= kBottomLeft ? 3 : 0;
}

int CVUIAnnotateMarking::Select(POINT* /*point*/)
{
    return m_hitPart != kNone ? 2 : 0;
}

// Returns 1 when a selected mark went back to done, and 0 when the state did not change, even
// though the hit and the group flag are cleared in both cases.
int CVUIAnnotateMarking::UnSelectAll()
{
    m_hitPart = kNone;
    m_multiSelected = 0;
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

// ---- drawing ----

void CVUIAnnotateMarking::DrawMark(CDC* dc, const CRect& rect)
{
    // The background is painted before the check for text, so a square still waiting for its text
    // is visible too.
    if (m_fill.noFill == 0)
        dc->FillSolidRect(&rect, static_cast<COLORREF>(m_fill.colour));
    if (m_text.IsEmpty() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    CRFont* shared = resources != nullptr ? resources->GetFont(vuiannotatemarking::kMarkFont) : nullptr;
    // Works on a local font object, because face, size, colour and alignment are all set for this
    // one mark.
    CRFont font = shared != nullptr ? *shared : CRFont();
    if (!CString(m_font.faceName).IsEmpty())
        font.SetFontName(m_font.faceName);
    // FittedSize multiplies the present size, so a size of zero would stay zero however large the
    // rectangle is.
    if (font.GetSize() <= 0)
        font.SetSize(12);
    CFont* own = nullptr;
    if (m_manager != nullptr && m_manager->GetParentView() != nullptr) {
        CRect area = m_manager->GetParentView()->GetPosition();
        own = GetFont(&area);
    }
    CFont* old = own != nullptr ? dc->SelectObject(own) : nullptr;
    // The text is measured at the starting size first; the ratio of rectangle to text then gives
    // the size to draw with.
    const CSize text = font.GetTextSize(dc, m_text, 0);
    font.SetSize(FittedSize(font.GetSize(), text, CSize(rect.Width(), rect.Height())));
    font.SetTextColor(static_cast<COLORREF>(m_font.colour));
    font.SetAlign(34);
    font.Draw(dc, rect, m_text, 0, 1, 0, 0, 0);
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseFont(own);
}

int CVUIAnnotateMarking::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Cleared on each pass and set again below when the handles are drawn, so IsRemovable sees
    // what is on screen now.
    m_handlesDrawn = 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const CRect rect = GetMarkRect();
    DrawMark(dc, rect);
    // Resize moves both pairs together, so a difference comes from a group move that MoveThis
    // began and ArrangeThis has not finished.
    if (m_status == kSelected && !vuiannotatemarking::SamePoint(m_dragFirst, m_first)) {
        // The pens are declared before the scopes and so outlive them: the old pen is back in the
        // device context by the time these are deleted, also after the switch to the second pen.
        CPen black(PS_DOT, 1, RGB(0, 0, 0));
        CPen outline(PS_DOT, 1, m_outline);
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(HOLLOW_BRUSH));
        const CSelectedObject penScope(dc->GetSafeHdc(), black.GetSafeHandle());
        dc->Rectangle(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1);
        dc->SelectObject(&outline);
        dc->Rectangle(&rect);
    }
    if (m_hitPart != kNone && m_manager != nullptr) {
        m_manager->DrawModifyPoint(dc, m_first);
        m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_first.x, m_second.y, 0));
        m_manager->DrawModifyPoint(dc, CVPoint3D<double>(m_second.x, m_first.y, 0));
        m_manager->DrawModifyPoint(dc, m_second);
        m_handlesDrawn = 1;
    }
    dc->SetBkMode(oldMode);
    return 2;
}
