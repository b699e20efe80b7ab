/*
 * Keeps, draws and edits a rectangular measuring region and its text box, and serves as the base
 * for related shapes such as the ellipse. The mouse path runs from StartDragging through Dragging
 * to EndDragging, with m_status and m_hitCode deciding what a movement means. Drags change integer
 * window rectangles: m_workCorner holds the edit in progress and m_corner the accepted shape.
 * UpdateVolData carries them to image points, and UpdateImgData brings them back when the view
 * changes. After an accepted change the text is measured again if needed and SetParamAnnotate
 * passes on the new state, so corners must be synchronised before either step.
 */
#include "Fendrix/VUIMeasureAreaRectangle.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/LabelNeighbours.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VTICManager.h"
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
#include <cstdlib>

namespace vuimeasurearearectangle {

// Either Shift key.
bool ShiftHeld()
{
    // The high bit reports a key that is down; the low bit is just its toggle state and is masked
    // out.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Tests a square around the corner with its edges included: for t = 5 and a corner at x = 100, the
// columns 95 to 105 match.
bool NearCorner(int cx, int cy, int x, int y, int t)
{
    return cx - t <= x && x <= cx + t && cy - t <= y && y <= cy + t;
}

// Looks the manager up anew for each call instead of storing it. The result can be null, and the
// callers test for that.
IVTICManager* Curves()
{
    return static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
}

} // namespace vuimeasurearearectangle

CVUIMeasureAreaRectangle::CVUIMeasureAreaRectangle(CVUIAnnotateManager* manager, int id, int expand)
    : CVUIMeasureAreaRectangle(manager, id, annotatekind::kAreaRectangle, expand)
{
}

// Takes the annotation kind as a parameter so that other shapes can share this class's two-corner
// handling.
CVUIMeasureAreaRectangle::CVUIMeasureAreaRectangle(CVUIAnnotateManager* manager, int id, int kind, int expand)
    : CVUIMeasureTool(manager, id, kind, 2, corbant::kOptionMeasurementROI, true), m_expand(expand)
{
    m_fill.applicable = 1;
    m_textBox.applicable = 1;
    m_font.applicable = 1;
    m_line.applicable = 1;
    // These defaults come before the options are read, so the configured box and fill properties
    // override them. Without a manager the defaults stand.
    m_textBox.boxShown = 0;
    m_textBox.noFill = 1;
    if (m_manager != nullptr) {
        m_manager->GetOptionProperty(corbant::kOptionMeasurementBox, &m_textBox);
        m_manager->GetOptionProperty(corbant::kOptionMeasurementFill, &m_fill);
        m_histogramAfterMeasure = m_manager->GetShowROIHistogramAfterMeasure();
    }
    // Calls made from a constructor run this class's versions, even while a derived shape is being
    // built, so a derived class has to set up its own state itself.
    Reset();
}

CVUIMeasureAreaRectangle::~CVUIMeasureAreaRectangle() = default;

// Gives CopyThis an empty object of the same class with the same expand setting. A derived shape
// needs its own version, or its copies would turn into rectangles.
std::unique_ptr<CVUIMeasureTool> CVUIMeasureAreaRectangle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureAreaRectangle>(m_manager, id, m_expand);
}

// Converts through the centre of the window pixel instead of its corner. The manager must not be
// null.
CVUIMeasureAreaRectangle::Point CVUIMeasureAreaRectangle::ImagePointOf(const Point& window)
{
    return m_manager->IP2VP(m_manager->PixelCentre(window));
}

// Copies the integer rectangles into the points that are converted to image coordinates. It must
// run before that conversion, or a drag would be lost at the next redraw from image points.
void CVUIMeasureAreaRectangle::SyncPointsFromCorners()
{
    m_points[0] = Point(m_corner.left, m_corner.top, 0);
    m_points[1] = Point(m_corner.right, m_corner.bottom, 0);
    m_working[0] = Point(m_workCorner.left, m_workCorner.top, 0);
    m_working[1] = Point(m_workCorner.right, m_workCorner.bottom, 0);
}

// The casts drop fractions, so 10.9 becomes 10. The working rectangle is overwritten as well,
// which ends any difference left by an unfinished drag.
void CVUIMeasureAreaRectangle::SyncCornersFromPoints()
{
    m_corner = CRect(static_cast<int>(m_points[0].x), static_cast<int>(m_points[0].y), static_cast<int>(m_points[1].x),
                     static_cast<int>(m_points[1].y));
    m_workCorner = m_corner;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureAreaRectangle::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                     const CString& text, int status)
{
    // The kind picks the record's type, and both types share the fields filled below. The record
    // is returned as a raw pointer that the caller has to free; CopyThis puts it into a
    // unique_ptr.
    auto* record = m_type == annotatekind::kAreaEllipse ? new ANNOTATE_MEASURE_AREA_ELLIPSE()
                                                        : new ANNOTATE_MEASURE_AREA_RECTANGLE();
    record->c0 = CVVect4D(points[0].x, points[0].y, points[0].z);
    record->c1 = CVVect4D(points[1].x, points[1].y, points[1].z);
    record->p2 = box[0];
    // Selection belongs to the current session, so a selected region is recorded as finished.
    record->status = status == kSelected ? kDone : status;
    record->text = text;
    return record;
}

bool CVUIMeasureAreaRectangle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                          CString& text)
{
    // The cast gives null for a null record as well as for another kind, and the outputs are then
    // left untouched.
    const auto* area = dynamic_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(record);
    if (area == nullptr)
        return false;
    points = {Point(area->c0.x, area->c0.y, area->c0.z), Point(area->c1.x, area->c1.y, area->c1.z)};
    // The record stores one box position, which fills both entries.
    box[0] = area->p2;
    box[1] = area->p2;
    text = area->text;
    return true;
}

// Returns pointers into the record itself, so callers can change its text, box or status in place.
// They stay null for a null record or one of another kind, and are valid only as long as the
// record lives.
CVUIMeasureAreaRectangle::RecordFields CVUIMeasureAreaRectangle::FieldsOf(ANNOTATE_BASIC* record) const
{
    RecordFields fields;
    if (auto* area = dynamic_cast<ANNOTATE_MEASURE_AREA_RECTANGLE*>(record)) {
        fields.text = &area->text;
        fields.box = &area->p2;
        fields.status = &area->status;
    }
    return fields;
}

// Loads the region from a record. Returns 0 for an unsuitable record, -1 when the text box could
// not be measured, and 2 on success.
int CVUIMeasureAreaRectangle::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    const RecordFields fields = FieldsOf(info != nullptr ? info->record : nullptr);
    if (fields.status == nullptr || m_manager == nullptr)
        return 0;
    // The mutex is recursive, so the same thread may take it again in a method called below.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Point box[2];
    if (!ReadRecord(info->record, m_image, box, m_text))
        return 0;
    m_imageBox[0] = m_imageBox[1] = box[0];
    // The window corners have to be computed from the image points before LookUpRegion reads them.
    UpdateImgData(1);
    if (m_caliFlag != 0)
        LookUpRegion(Point(m_workCorner.left, m_workCorner.top, 0));
    // A box is made only for a finished record. CreateTextBox shows the text read above if there
    // is one and measures otherwise.
    if (!m_textBoxObject && *fields.status == kDone && CreateTextBox() == -1)
        return -1;
    m_status = kDone;
    SetProperty(&info->property);
    return 2;
}

void CVUIMeasureAreaRectangle::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    CVUIMeasureTool::GetAnnotateInfo(type, graphicType, info);
    // The text is left out so that whoever loads the record measures for itself: CreateTextBox
    // measures when its text is empty.
    if (CString* text = FieldsOf(info != nullptr ? info->record : nullptr).text)
        text->Empty();
}

int CVUIMeasureAreaRectangle::SetParamAnnotate(int flag)
{
    // The curve manager is told only after the base has succeeded, so its entry follows a change
    // that was accepted.
    const int result = CVUIMeasureTool::SetParamAnnotate(flag);
    if (result != 0 && HasCurveLink())
        SetTICInfo();
    return result;
}

// Copies by way of a record: this region is written into one, and a sibling with the new id is
// loaded from it.
CVUIAnnotate* CVUIMeasureAreaRectangle::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    // The copy does not take over the position of this region's text box.
    if (AnnotatePoint* box = FieldsOf(info.record).box)
        *box = Point(0, 0, 0);
    // Frees the record when the method ends. The return expression is evaluated before that, so
    // the record is still alive while the copy reads it.
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    return AdoptAnnotateCopy(m_manager, MakeSibling(id), &info);
}

// Pushes the window rectangles to the image points, and is called after each change to a corner or
// to the box position.
int CVUIMeasureAreaRectangle::UpdateVolData()
{
    SyncPointsFromCorners();
    return CVUIMeasureTool::UpdateVolData() != 0 ? 1 : 0;
}

// Recomputes the window position from the image points after a zoom, pan or load, and moves the
// text box along.
int CVUIMeasureAreaRectangle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    for (size_t i = 0; i < 2; ++i)
        m_points[i] = m_manager->VP2IP(m_image[i]);
    SyncCornersFromPoints();
    m_box[0] = m_workBox[0] = m_manager->VP2IP(m_imageBox[0]);
    if (m_textBoxObject) {
        m_textBoxObject->SetPosition(CPoint(static_cast<int>(m_box[0].x), static_cast<int>(m_box[0].y)));
        m_textBoxObject->UpdateImgPosition();
    }
    // The corners were cut to whole pixels above; copying them back gives the points the same
    // values and refreshes the working pair.
    SyncPointsFromCorners();
    return 1;
}

void CVUIMeasureAreaRectangle::UpdateAnnotateValue()
{
    ReCalculateMeasure(1);
}

void CVUIMeasureAreaRectangle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                               const _ANNOTATE_PROPERTY_FILL* fill,
                                               const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // The new font may need a box of another size, so it is resized before the change is passed
    // on.
    if (m_textBoxObject)
        m_textBoxObject->ResizeTextBox();
    SetParamAnnotate(0);
}

// ---- selection and multi-selection ----

int CVUIMeasureAreaRectangle::IsRemovable()
{
    // Removal normally needs the pointer on the region. A multi-selected region can go without a
    // hit, and one that is not finished qualifies when its handles were drawn in the last pass.
    return (m_status >= kDone && m_hitCode != 0) || m_multiSelected != 0 || (m_handlesDrawn != 0 && m_hitCode != 0) ? 1
                                                                                                                    : 0;
}

// Answers for a group drag, so a region outside the multi-selection reports no hit. Corner handles
// give 0 as well, because a group can be moved but not resized.
int CVUIMeasureAreaRectangle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit == kHitBody || hit == kHitTextBox ? 4 : 0;
}

int CVUIMeasureAreaRectangle::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    if (flag != 0) {
        // The working copy starts from the accepted rectangle, so MoveThis shifts the region from
        // where it stands.
        m_workCorner = m_corner;
        m_status = kSelected;
    }
    return 0;
}

// The offset is the old pointer position minus the new one, hence the minus signs: a pointer going
// from x = 100 to 110 gives -10 and moves the rectangle by +10. Only the working copy changes
// until ArrangeThis accepts it.
int CVUIMeasureAreaRectangle::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    m_workCorner.OffsetRect(-offset.x, -offset.y);
    if (m_textBoxObject)
        m_textBoxObject->Move(offset, 0);
    return 2;
}

int CVUIMeasureAreaRectangle::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_corner = m_workCorner;
    return 2;
}

// Tells the caller whether a press would move the region (4) or resize it by a corner (3); 0 means
// no hit.
int CVUIMeasureAreaRectangle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    return hit == kHitBody || hit == kHitTextBox ? 4 : 3;
}

int CVUIMeasureAreaRectangle::IsSelected()
{
    if (m_status < 1 || m_status > 5 || m_hitCode == 0)
        return 0;
    return SelectionCode(m_hitCode);
}

// Returns 1 only when the region was in the selected state, and 0 when just flags were cleared.
int CVUIMeasureAreaRectangle::UnSelectAll()
{
    m_hitCode = 0;
    m_multiSelected = 0;
    if (m_textBoxObject)
        m_textBoxObject->UnSelect();
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

int CVUIMeasureAreaRectangle::Show(int show)
{
    m_visible = show;
    return 2;
}

// Returns the region to its state before the first press. The text box goes too, so CreateTextBox
// has to run again before a text can be drawn.
int CVUIMeasureAreaRectangle::Reset()
{
    Show(1);
    Enable(1);
    m_textBoxObject.reset();
    m_corner = m_workCorner = CRect(0, 0, 0, 0);
    CVUIMeasureTool::Reset();
    m_areaText.Empty();
    m_lengthText.Empty();
    m_popupMenuOwner = 0;
    return 0;
}

// ---- hit test ----

int CVUIMeasureAreaRectangle::HitTest(POINT* point)
{
    using vuimeasurearearectangle::NearCorner;
    if (point == nullptr || m_status == kNew)
        return 0;
    // While the region is being drawn out, the whole view counts as a hit, so no geometry is
    // tested.
    if (m_status == kCreating)
        return kHitCreating;
    // The reach grows with the display ratio: at 1.5 it is 7 pixels, the fraction being dropped.
    const int t = static_cast<int>(5 * m_ratio);
    const int x = point->x;
    const int y = point->y;
    const bool shift = vuimeasurearearectangle::ShiftHeld();
    int handles[4][3];
    Handles(handles);
    // Corners are tested before the outline, whose band covers them too; in the other order they
    // could not be grabbed. Holding Shift turns a corner into a place to move the whole region by.
    for (const auto& handle : handles)
        if (NearCorner(handle[0], handle[1], x, y, t))
            return shift ? kHitBody : handle[2];
    // Draw leaves the text box out while the region belongs to the current curve, so the hidden
    // box must not catch the pointer.
    if (m_textBoxObject && m_textBoxObject->HitTest(CPoint(x, y)) != 0 && m_ticCurrent == 0)
        return kHitTextBox;
    return OnOutline(x, y, t) ? kHitBody : 0;
}

// Lists each handle as x, y and hit code. HitTest and DrawPoint share the list, so what is drawn
// and what can be grabbed agree.
void CVUIMeasureAreaRectangle::Handles(int out[4][3]) const
{
    const CRect& c = m_corner;
    const int handles[4][3] = {{c.left, c.top, kHitCorner11},
                               {c.left, c.bottom, kHitCorner12},
                               {c.right, c.top, kHitCorner21},
                               {c.right, c.bottom, kHitCorner22}};
    // Twelve integers are the four handles of three values, copied as one flat run.
    std::copy(&handles[0][0], &handles[0][0] + 12, &out[0][0]);
}

// Tells whether a point lies on the border band, leaving the interior free for what is beneath.
// For edges at 100 and 200 with t = 5, the band runs between the rectangle 95 to 205 and the one
// 105 to 195.
bool CVUIMeasureAreaRectangle::OnOutline(int x, int y, int t) const
{
    const CRect& c = m_corner;
    // The corners may be crossed after a drag to the left or upwards, so the sides are sorted
    // first.
    const int left = std::min(c.left, c.right);
    const int right = std::max(c.left, c.right);
    const int top = std::min(c.top, c.bottom);
    const int bottom = std::max(c.top, c.bottom);
    CRgn outer;
    CRgn inner;
    CRgn band;
    outer.CreateRectRgn(left - t, top - t, right + t, bottom + t);
    inner.CreateRectRgn(left + t, top + t, right - t, bottom - t);
    // CombineRgn needs a destination region that already exists, so an empty one is created for
    // it.
    band.CreateRectRgn(0, 0, 0, 0);
    band.CombineRgn(&outer, &inner, RGN_DIFF);
    return band.PtInRegion(x, y) != 0;
}

// ---- drawing ----

bool CVUIMeasureAreaRectangle::TICPen(IVTICManager* curves, COLORREF& colour, int& width)
{
    // The plain line colour and width are set first and stay in force outside curve mode and for
    // regions that are not current.
    colour = static_cast<COLORREF>(m_line.colour);
    width = static_cast<int>(m_line.width * m_ratio);
    if (curves->IsTICMode() == 0)
        return true;
    CString current;
    curves->GetCurKeyInfo(current);
    const CString key = GetTICKey();
    const bool isCurrent = !key.IsEmpty() && key == current;
    _TIME_INTENSITY_CURVE* entry = curves->GetTICInfo(m_id, key, GetInstKey());
    // In curve mode a region without an entry is not drawn, except while it is being created, when
    // it has not been registered yet.
    if (entry == nullptr)
        return m_status == kCreating;
    // Marking the region as current also hides its text box in Draw and HitTest. With the entry's
    // graph flag set, the outline takes the curve's colour at double width.
    if (isCurrent) {
        m_ticCurrent = 1;
        if (entry->graphFlag != 0) {
            colour = entry->colour;
            width *= 2;
        }
    }
    return true;
}

int CVUIMeasureAreaRectangle::Draw(CDC* dc)
{
    if (dc == nullptr || m_status == kNew || m_visible == 0)
        return 0;
    // Both flags describe one drawing pass: DrawPoint and TICPen set them again below if they
    // apply.
    m_handlesDrawn = 0;
    m_ticCurrent = 0;
    IVTICManager* curves = HasCurveLink() ? vuimeasurearearectangle::Curves() : nullptr;
    // A region tied to a curve is not drawn when the curve manager is missing.
    if (curves == nullptr && HasCurveLink())
        return 0;
    COLORREF colour = static_cast<COLORREF>(m_line.colour);
    int width = static_cast<int>(m_line.width * m_ratio);
    if (curves != nullptr && !TICPen(curves, colour, width))
        return 0;
    CPen linePen(m_line.style, width, colour);
    CPen helper(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int savedState = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    // The black shadow goes first, one pixel right and down, so the coloured line lies over it and
    // stays readable on bright images.
    if (m_status == kDone || m_status == kSelected) {
        dc->SelectObject(&shadow);
        DrawCurRect(dc, 1);
        dc->SelectObject(&linePen);
        DrawCurRect(dc, 0);
    }
    // The accepted rectangle stays in place while the dotted one shows where the edit would put
    // it.
    if (m_status == kSelected) {
        dc->SelectObject(&dottedShadow);
        DrawNewRect(dc, 1);
        dc->SelectObject(&helper);
        DrawNewRect(dc, 0);
    }
    if (m_status == kCreating) {
        dc->SelectObject(&dottedShadow);
        DrawCurRect(dc, 1);
        dc->SelectObject(&helper);
        DrawCurRect(dc, 0);
        if (m_caliFlag != 0)
            DrawRegionOutline(dc);
    }
    if ((m_status == kDone || m_status == kSelected) && m_ticCurrent == 0 && m_textBoxObject)
        m_textBoxObject->Draw(dc);
    // Restoring the saved state takes the pens out of the device context before they are
    // destroyed, as GDI does not delete an object that is still selected.
    dc->RestoreDC(savedState);
    return 0;
}

void CVUIMeasureAreaRectangle::DrawByStatus(CDC* dc)
{
    Draw(dc);
}

void CVUIMeasureAreaRectangle::DrawCurRect(CDC* dc, int offset)
{
    // The brush is declared outside the inner block so that it outlives its selection into the
    // device context.
    CBrush fill(static_cast<COLORREF>(m_fill.colour));
    {
        // The shadow pass is left hollow; filling it too would cover a strip along two edges with
        // the fill colour.
        const bool filled = m_fill.noFill == 0 && offset == 0;
        const CSelectedObject brushScope(dc->GetSafeHdc(),
                                         filled ? fill.GetSafeHandle() : ::GetStockObject(HOLLOW_BRUSH));
        DrawShape(dc, m_corner, offset);
    }
    // Handles belong to the line pass and are left out once the region is finished and not
    // selected.
    if (offset != 1 && m_status != kDone)
        DrawPoint(dc);
}

void CVUIMeasureAreaRectangle::DrawNewRect(CDC* dc, int offset)
{
    // An unmoved working rectangle would repeat the accepted outline in dots, so it is not drawn.
    if (m_workCorner == m_corner)
        return;
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(HOLLOW_BRUSH));
    DrawShape(dc, m_workCorner, offset);
}

CRect CVUIMeasureAreaRectangle::OutlineRect(const CRect& box, int offset)
{
    // The corners' pixels are the outline's own (their centres are the image points the
    // statistics count from), the far ones included.
    CRect outline = box;
    outline.NormalizeRect();
    // GDI's Rectangle leaves out its right and bottom edges, hence the extra 1. A box from (10,
    // 10) to (20, 15) gives 21 and 16, and the line then runs through column 20 and row 15.
    return CRect(outline.left + offset, outline.top + offset, outline.right + 1 + offset, outline.bottom + 1 + offset);
}

void CVUIMeasureAreaRectangle::DrawShape(CDC* dc, const CRect& box, int offset)
{
    const CRect outline = OutlineRect(box, offset);
    dc->Rectangle(outline.left, outline.top, outline.right, outline.bottom);
}

void CVUIMeasureAreaRectangle::DrawPoint(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    const CRect& c = m_corner;
    int handles[4][3];
    Handles(handles);
    for (const auto& handle : handles)
        m_manager->DrawModifyPoint(dc, Point(handle[0], handle[1], 0));
    m_manager->DrawCrossLine(dc,
                             Point(c.left + std::abs(c.left - c.right) / 2, c.top + std::abs(c.top - c.bottom) / 2, 0),
                             5, RGB(255, 0, 0));
    // IsRemovable reads this to let a region with visible handles be deleted.
    m_handlesDrawn = 1;
}

// ---- text box ----

int CVUIMeasureAreaRectangle::CreateTextBox()
{
    // The old box goes first, so a failed measurement leaves none. The method returns 2 with a box
    // and -1 without one.
    m_textBoxObject.reset();
    // A text that is already there, such as one read from a record, is shown as it is and not
    // measured again.
    if (m_text.IsEmpty()) {
        m_text = GetMeasureValue(0);
        if (m_text == L"error") {
            // Clearing the marker word keeps it off the screen and lets the next call measure
            // again.
            m_text.Empty();
            return -1;
        }
    }
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    m_textBoxObject = std::make_unique<CVTextBox>(m_manager != nullptr ? m_manager->GetParentView() : nullptr,
                                                  parent != nullptr ? parent->GetComponentID() : 0, this);
    m_textBoxObject->SetValue(CPoint(static_cast<int>(m_box[0].x), static_cast<int>(m_box[0].y)), m_text);
    return 2;
}

// Moves a new text box away from places its neighbours take. Nothing is stored when there is no
// box or PlaceApart reports 0.
void CVUIMeasureAreaRectangle::PlaceLabelApart()
{
    if (!m_textBoxObject || m_textBoxObject->PlaceApart(labelneighbours::TakenBy(GetParent(), this)) == 0)
        return;
    const CPoint at = m_textBoxObject->GetPosition().TopLeft();
    // The new place has to reach the image points as well, or the next UpdateImgData would put the
    // box back.
    m_box[0] = m_workBox[0] = Point(at.x, at.y, 0);
    UpdateVolData();
}

// The flag goes on to GetMeasureValue. The text is stored even without a box, so a box made later
// shows the current values.
void CVUIMeasureAreaRectangle::ReCalculateMeasure(int flag)
{
    const CString text = GetMeasureValue(flag);
    if (m_textBoxObject)
        m_textBoxObject->SetText(text);
    m_text = text;
}

// Enlarges a region that covers less than one image pixel in either direction, so that a plain
// click can still be measured. The manager must not be null.
void CVUIMeasureAreaRectangle::ExpandCorners()
{
    CRect& c = m_corner;
    c.NormalizeRect();
    Point a = ImagePointOf(Point(c.left, c.top, 0));
    Point b = ImagePointOf(Point(c.right, c.bottom, 0));
    if (std::fabs(a.x - b.x) >= 1 && std::fabs(a.y - b.y) >= 1 && c.left != c.right && c.top != c.bottom)
        return;
    // Grows by one image pixel on each side without going below 0, where the image begins.
    a = Point(std::max(a.x - 1, 0.0), std::max(a.y - 1, 0.0), 0);
    b = Point(std::max(b.x + 1, 0.0), std::max(b.y + 1, 0.0), 0);
    const Point wa = m_manager->VP2IP(a);
    const Point wb = m_manager->VP2IP(b);
    // The larger of one window pixel and one image pixel wins on each side. With left at 50, an
    // image pixel reaching to 42 gives 42, while one reaching to 49.8 gives 49.
    c = CRect(static_cast<int>(std::min<double>(c.left - 1, std::max(wa.x, 0.0))),
              static_cast<int>(std::min<double>(c.top - 1, std::max(wa.y, 0.0))),
              static_cast<int>(std::max<double>(c.right + 1, std::max(wb.x, 0.0))),
              static_cast<int>(std::max<double>(c.bottom + 1, std::max(wb.y, 0.0))));
}

// ---- drags ----

int CVUIMeasureAreaRectangle::BeginCreate(const POINT& point)
{
    m_status = kCreating;
    // The region starts with all corners at the press; MoveWhileCreating then moves only the right
    // and bottom sides.
    m_corner = m_workCorner = CRect(point.x, point.y, point.x, point.y);
    // The calibration region is looked up at the press point, so it is known while the region is
    // drawn out.
    if (m_caliFlag != 0)
        LookUpRegion(Point(point.x, point.y, 0));
    UpdateVolData();
    return m_hitCode;
}

// Handles a press on a finished region: a miss deselects it, a hit prepares the working copies for
// EditDrag.
int CVUIMeasureAreaRectangle::SelectPress(unsigned int flags)
{
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    m_workCorner = m_corner;
    m_workBox[0] = m_box[0];
    m_status = kSelected;
    // A multi-selected region stays selected when the press misses it, as the press may start a
    // move of the group from another member.
    if (m_hitCode == 0) {
        UpdateVolData();
        return 0;
    }
    if (HasCurveLink())
        SetSelectedFlag();
    // Control switches the region in or out of the multi-selection, and the manager's count
    // changes with it so that the two agree.
    if ((flags & MK_CONTROL) != 0) {
        m_multiSelected = m_multiSelected != 0 ? 0 : 1;
        if (m_multiSelected != 0)
            m_manager->IncreaseMultiSelectCount();
        else
            m_manager->DecreaseMultiSelectCount();
        m_status = m_multiSelected != 0 ? kSelected : kDone;
    } else if (m_multiSelected == 0) {
        m_manager->ConfirmModifyStatus(m_id);
    }
    UpdateVolData();
    return m_hitCode;
}

int CVUIMeasureAreaRectangle::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_enabled == 0 || m_manager == nullptr)
        return 0;
    // A right press on a region with a curve selects that curve and starts no drag.
    if ((flags & MK_RBUTTON) != 0 && HasCurveLink()) {
        m_lastX = point->x;
        m_lastY = point->y;
        m_hitCode = HitTest(point);
        if (m_hitCode != 0)
            SetSelectedFlag();
        return 1;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // A hit found while hovering is dropped when the manager side does not allow selection now.
    if (m_hitCode != 0 && SelectStatus() == 0)
        m_hitCode = 0;
    // EditDrag measures its first step from this point.
    m_press = CPoint(point->x, point->y);
    m_lastX = m_lastY = -1;
    if (m_status == kNew || m_status == kCreating)
        return BeginCreate(*point);
    if (m_status == kDone || m_status == kSelected)
        return SelectPress(flags);
    return 0;
}

// The sides may end up crossed here when the pointer goes left or up; later code sorts them where
// it matters.
int CVUIMeasureAreaRectangle::MoveWhileCreating(unsigned int /*flags*/, const POINT& point)
{
    m_corner.right = point.x;
    m_corner.bottom = point.y;
    UpdateVolData();
    return 2;
}

// Applies one pointer step to the working rectangle or the text box, according to what the press
// hit.
int CVUIMeasureAreaRectangle::EditDrag(const POINT& point)
{
    const int dx = m_press.x - point.x;
    const int dy = m_press.y - point.y;
    // Moving the reference point makes each step relative to the last one: going from 100 to 104
    // and then 110 gives -4 and -6, not -4 and -10.
    m_press = CPoint(point.x, point.y);
    CRect& w = m_workCorner;
    switch (m_hitCode) {
    case kHitCorner11:
        w.left = point.x;
        w.top = point.y;
        break;
    case kHitCorner12:
        w.left = point.x;
        w.bottom = point.y;
        break;
    case kHitCorner21:
        w.right = point.x;
        w.top = point.y;
        break;
    case kHitCorner22:
        w.right = point.x;
        w.bottom = point.y;
        break;
    case kHitBody:
        w.OffsetRect(-dx, -dy);
        break;
    case kHitTextBox:
        m_workBox[0] = Point(m_workBox[0].x - dx, m_workBox[0].y - dy, 0);
        if (m_textBoxObject) {
            m_textBoxObject->Move(CPoint(dx, dy), 1);
            // The box was first kept inside the view: the anchor is where it now stands.
            const CPoint at = m_textBoxObject->GetPosition().TopLeft();
            m_workBox[0] = Point(at.x, at.y, 0);
        }
        // The text box position is accepted at once, whereas the rectangle waits for FinishEdit,
        // because the box has no bearing on the measurement.
        m_box[0] = m_workBox[0];
        break;
    default:
        return 0;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureAreaRectangle::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_enabled == 0 || m_manager == nullptr)
        return 0;
    if ((flags & MK_LBUTTON) == 0) {
        // A region still being created with no button down means the release did not arrive here,
        // so the creation is abandoned.
        if (m_status == kCreating) {
            m_status = kNew;
            return 0;
        }
        if (SelectStatus() != 0) {
            const int before = m_hitCode;
            m_hitCode = HitTest(point);
            // Returns 1 only when the part under the pointer has changed, so plain movement causes
            // no work.
            return m_hitCode != before ? 1 : 0;
        }
        m_hitCode = 0;
        return 0;
    }
    if (m_status == kCreating)
        return MoveWhileCreating(flags, *point);
    return m_status == kSelected ? EditDrag(*point) : 0;
}

int CVUIMeasureAreaRectangle::FinishEdit()
{
    // The hit is remembered before it is cleared because it decides below what was edited.
    const int hit = m_hitCode;
    m_hitCode = 0;
    if (m_textBoxObject) {
        m_textBoxObject->UnSelect();
        m_box[0] = m_workBox[0];
        UpdateVolData();
    }
    // Moving the text box alone changes no pixels, so the measurement is kept.
    if (hit != kHitTextBox) {
        // A moved rectangle takes its box along, so that the box keeps its place beside it.
        if (hit == kHitBody && m_textBoxObject) {
            // The distance must be taken before m_corner receives the new rectangle; afterwards it
            // would be zero. It is new minus old, the reverse of what the box's Move expects,
            // hence the negated offset.
            const int dx = m_workCorner.left - m_corner.left;
            const int dy = m_workCorner.top - m_corner.top;
            m_textBoxObject->Move(CPoint(-dx, -dy), 0);
            m_box[0] = m_workBox[0] = Point(m_box[0].x + dx, m_box[0].y + dy, 0);
        }
        m_corner = m_workCorner;
        UpdateVolData();
        // A pure move passes 1 and a resize 0, so the measuring code can tell whether the shape
        // changed.
        ReCalculateMeasure(hit == kHitBody ? 1 : 0);
    }
    SetParamAnnotate(0);
    return 2;
}

int CVUIMeasureAreaRectangle::FinishCreate(const POINT& point)
{
    CVView* root = RootView();
    CRect area = root != nullptr ? root->GetPosition() : CRect(0, 0, 0, 0);
    // A release outside the cell leaves the rectangle at its last dragged size.
    if (point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom) {
        m_corner.right = point.x;
        m_corner.bottom = point.y;
    }
    // Expansion precedes the refusal test, so a click without movement becomes a small region
    // instead of being refused.
    if (m_expand != 0)
        ExpandCorners();
    if (RefusesRelease())
        return 100;
    // The two minus signs cancel: at a ratio of 1.5 the value -4.5 is cut to -4 and the gap
    // becomes 4.
    return FinishCreateAt(CreatedBoxAnchor(-static_cast<int>(-3 * m_ratio)));
}

// Completes a new region once its corners are final. The corners reach the image points first,
// then the text box is made and moved clear of its neighbours.
int CVUIMeasureAreaRectangle::FinishCreateAt(const CPoint& anchor)
{
    CVView* root = RootView();
    m_box[0] = m_workBox[0] = Point(anchor.x, anchor.y, 0);
    m_workCorner = m_corner;
    UpdateVolData();
    if (CreateTextBox() == -1) {
        CXMsgBox box(L"Too small size!!", 2, nullptr);
        if (box.DoModal() != 0)
            return 100;
    } else {
        PlaceLabelApart();
    }
    m_status = kDone;
    m_hitCode = 0;
    CString unit;
    if (root != nullptr)
        root->GetFUName(unit);
    // The histogram opens by itself only in a 2D cell and only when the option read by the
    // constructor is 1.
    if (m_histogramAfterMeasure == 1 && unit == L"2D")
        DrawHistogram();
    SetParamAnnotate(0);
    return 2;
}

// A region without width or height has nothing to measure, and its release is answered with 100.
bool CVUIMeasureAreaRectangle::RefusesRelease() const
{
    return m_corner.left == m_corner.right || m_corner.top == m_corner.bottom;
}

// Takes the larger of each pair because the corners may be crossed: for (80, 60) and (30, 90) with
// r = 3 the box goes to (83, 93).
CPoint CVUIMeasureAreaRectangle::CreatedBoxAnchor(int r) const
{
    return CPoint(std::max(m_corner.left, m_corner.right) + r, std::max(m_corner.top, m_corner.bottom) + r);
}

int CVUIMeasureAreaRectangle::ReleaseWhileCreating(const POINT& point)
{
    return FinishCreate(point);
}

int CVUIMeasureAreaRectangle::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_enabled == 0)
        return 0;
    // A right release during creation gives the same 100 as a refused region; otherwise it just
    // refreshes what lies under the pointer.
    if ((flags & MK_RBUTTON) != 0) {
        if (m_status == kCreating)
            return 100;
        m_hitCode = HitTest(point);
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected)
        return FinishEdit();
    if (m_status == kCreating)
        return ReleaseWhileCreating(*point);
    return 0;
}

int CVUIMeasureAreaRectangle::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // This id asks for a new measurement and concerns every region, so it is handled before the
    // checks on menu ownership.
    if (id == 10800) {
        ReCalculateMeasure(0);
        return 2;
    }
    if (id != corbant::kAnnotateShowCurve && id != corbant::kAnnotateExportCSV && id != corbant::kAnnotateAreaMenuFirst)
        return 0;
    if (id == corbant::kAnnotateShowCurve && !HasCurveLink())
        return 0;
    // Menu commands reach regions that did not open the menu as well; only the owner goes on.
    if (m_status > kSelected || GetPopupMenuOwner() == 0)
        return 2;
    // Ownership is given up before the command runs, so one menu choice is carried out once.
    m_popupMenuOwner = 0;
    if (m_hitCode == 0)
        return 2;
    if (id == corbant::kAnnotateShowCurve) {
        // The current key is set before the graph opens, so that it shows this region's series.
        if (IVTICManager* curves = HasCurveLink() ? vuimeasurearearectangle::Curves() : nullptr) {
            curves->SetCurKeyInfo(GetTICKey(), IsCombine());
            curves->PopupUIGraph(RootView(), m_manager != nullptr ? m_manager->GetParentView() : nullptr);
        }
    } else if (id == corbant::kAnnotateAreaMenuFirst) {
        DrawHistogram();
    } else if (id == corbant::kAnnotateExportCSV && ExportCSV() == -1) {
        CXMsgBox box(L"Failed to save.", 2, nullptr);
        box.DoModal();
    }
    return 2;
}
