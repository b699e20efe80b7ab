/*
 * Takes a traced region from the first press to its stored record. Drags change the outline and
 * box anchor in window pixels; UpdateVolData converts them to image points, UpdateImgData converts
 * them back, and SetParamAnnotate builds its record from the image points, so a window change must
 * pass through UpdateVolData before it is stored. A left press goes to the text box if that was
 * hit, otherwise to the freehand base, whose result codes EndDragging sorts into a finished
 * outline, a finished move or neither. Drawing and hit testing share m_ticCurrent, which takes the
 * text box out of both.
 */
#include "Fendrix/VUIMeasureAreaFreehand.h"
#include "Fendrix/LabelNeighbours.h"

#include "Fendrix/FendrixEntry.h"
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
#include "base/PtrArray.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>
#include <vector>

namespace vuimeasureareafreehand {

// The result may be null, so callers test it before use.
IVTICManager* Curves()
{
    return static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
}

// The cast drops the fraction towards zero: 12.9 becomes 12 and -0.5 becomes 0.
CPoint Truncated(const CVPoint3D<double>& p)
{
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

} // namespace vuimeasureareafreehand

// A null manager is accepted: the tool then has no parent view and keeps the defaults set here,
// and the methods that need the manager return early. Both bases have members called m_fill and
// m_line, so these names must be qualified throughout.
CVUIMeasureAreaFreehand::CVUIMeasureAreaFreehand(CVUIAnnotateManager* manager, int id)
    : CVUIFreehand(manager != nullptr ? manager->GetParentView() : nullptr, 1), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kAreaFreehand;
    m_closed = 1;
    m_editable = 0;
    m_pointHitTest = 0;
    CVUIAnnotate::m_fill.applicable = 1;
    m_textBox.applicable = 1;
    m_textBox.boxShown = 0;
    m_textBox.noFill = 1;
    m_imageAnchor = Point(0, 0, 0);
    CVUIFreehand::Show(1);
    Reset();
    if (m_manager != nullptr) {
        m_manager->GetOptionProperty(corbant::kOptionMeasurementBox, &m_textBox);
        m_manager->GetOptionProperty(corbant::kOptionMeasurementROI, &(CVUIAnnotate::m_line));
        m_manager->GetOptionProperty(corbant::kOptionMeasurementFill, &(CVUIAnnotate::m_fill));
        m_manager->GetOptionProperty(corbant::kOptionMeasurementText, &m_font);
        m_caliFlag = m_manager->InitializeUSCalibration();
        m_ratio = m_manager->GetMoniterRatio();
        m_histogramOption = m_manager->GetShowROIHistogramAfterMeasure();
    }
    // The annotation side holds a fill property with a "no fill" flag, the freehand side a plain
    // on/off value, so the flag is inverted. SetPropertyDiff keeps the two in step later.
    CVUIFreehand::m_fill = CVUIAnnotate::m_fill.noFill == 0 ? 1 : 0;
    m_fillColour = static_cast<COLORREF>(CVUIAnnotate::m_fill.colour);
}

// Defined here because the header only forward-declares CVTextBox, and the unique_ptr needs the
// complete type to delete it.
CVUIMeasureAreaFreehand::~CVUIMeasureAreaFreehand() = default;

CVView* CVUIMeasureAreaFreehand::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVROICellData CVUIMeasureAreaFreehand::Cell()
{
    return CVROICellData(RootView(), m_manager);
}

// ---- records ----

ANNOTATE_INFO* CVUIMeasureAreaFreehand::MakeInfo(const CVFreehandLine& outline, const CString& text,
                                                 const Point& anchor)
{
    // Builds a new info with its record and gives both to the caller, who must release them or
    // pass them on. The outline, text and anchor come from the caller; mode, kind, id and
    // properties come from the tool.
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_MEASURE_AREA_FREEHAND();
    record->outline = outline;
    // Modes 0 and 1 are stored as they are and any other as 3, so a region in mode 2 is recorded
    // as 3.
    record->status = m_mode == 0 || m_mode == 1 ? m_mode : 3;
    record->text = text;
    record->p = anchor;
    // The box as drawn, so that a presentation state shows the text in a box of that size.
    if (m_textBoxObject != nullptr && m_manager != nullptr && !text.IsEmpty()) {
        const CRect box = m_textBoxObject->GetPosition();
        if (!box.IsRectEmpty())
            record->boxEnd = m_manager->IP2VP(Point(box.right, box.bottom, 0));
    }
    info->record = record;
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

CVPoint3D<double> CVUIMeasureAreaFreehand::LinePoint(const POINT& point)
{
    const CVPoint3D<double> pixel(point.x, point.y, 0);
    return m_manager != nullptr ? m_manager->PixelCentre(pixel) : pixel;
}

// Without a manager the result is an empty outline.
CVFreehandLine CVUIMeasureAreaFreehand::WindowOutlineInImage()
{
    CVFreehandLine image;
    if (m_manager != nullptr)
        m_manager->IFreehand2VFreehand(CVUIFreehand::m_line, image);
    return image;
}

void CVUIMeasureAreaFreehand::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    // The two kinds are written before the checks, so a caller may pass a null info to learn just
    // these.
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The record is made from the current window outline and anchor, without text, whereas
    // SetParamAnnotate uses the stored image points and the shown text.
    const Point anchor = m_manager->IP2VP(Point(m_anchor.x, m_anchor.y, 0));
    CVParamAnnotate2D::TakeMadeRecord(info, MakeInfo(WindowOutlineInImage(), CString(), anchor));
}

// Stores the region's record under the popup's cell when flag is non-zero, otherwise under the
// manager's current cell, then files the curve information. Returns 0 and stores nothing while the
// view, manager, parent or view parameter is absent.
int CVUIMeasureAreaFreehand::SetParamAnnotate(int flag)
{
    CVView* view = RootView();
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    ANNOTATE_INFO* info = nullptr;
    {
        // The lock covers the copying of the members into the record and is released before the
        // manager is called.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info = MakeInfo(m_imageOutline, m_shownText, m_imageAnchor);
    }
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    m_manager->StoreElement(view, cell, info);
    SetTICInfo();
    return 2;
}

// Restores the region from a record. A null info or a record of another type is refused with 0 and
// leaves the tool unchanged.
int CVUIMeasureAreaFreehand::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    const auto* record = info != nullptr ? dynamic_cast<const ANNOTATE_MEASURE_AREA_FREEHAND*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_imageOutline = record->outline;
    m_shownText = record->text;
    m_imageAnchor = record->p;
    // An anchor of (-1, -1, -1) means that none was stored. One differing coordinate is enough to
    // count as stored, so (-1, 0, 0) is a real anchor.
    m_anchorStored = m_imageAnchor.x != -1 || m_imageAnchor.y != -1 || m_imageAnchor.z != -1 ? 1 : 0;
    // This fills the window outline, so it must come before the region lookup, which takes the
    // outline's first point.
    UpdateImgData(1);
    if (m_caliFlag != 0 && CVUIFreehand::m_line.GetNumPoint() > 0) {
        const CPoint first = vuimeasureareafreehand::Truncated(CVUIFreehand::m_line.GetPointAt(0));
        LookUpRegion(POINT{first.x, first.y});
    }
    // UpdateImgData has already tried to make a box if the record had no anchor; this covers
    // records that have one.
    if (!m_textBoxObject && record->status == 3)
        CreateTextBox();
    m_mode = 3;
    m_status = kStatusDone;
    SetProperty(&info->property);
    return 2;
}

// Rebuilds the window outline and anchor from the image points. The old window line is discarded
// first, and hit tests and selection rectangles need the new one sampled again.
int CVUIMeasureAreaFreehand::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    CVUIFreehand::m_line.Reset();
    m_manager->VFreehand2IFreehand(m_imageOutline, CVUIFreehand::m_line);
    CVUIFreehand::m_line.MakeSamplePoint(1.0);
    const bool none = m_imageAnchor.x == -1 && m_imageAnchor.y == -1 && m_imageAnchor.z == -1;
    m_anchor = m_movingAnchor = vuimeasureareafreehand::Truncated(m_manager->VP2IP(m_imageAnchor));
    if (m_textBoxObject && !none) {
        m_textBoxObject->SetPosition(m_anchor);
        m_textBoxObject->UpdateImgPosition();
    }
    // With no stored anchor an existing box is not moved to the converted position; CreateTextBox
    // is called instead.
    if (none) {
        m_anchorStored = 0;
        CreateTextBox();
    }
    return 1;
}

// The reverse of UpdateImgData. Call it after a change to the window outline or anchor and before
// SetParamAnnotate, or the record is built from the old points.
int CVUIMeasureAreaFreehand::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    m_imageOutline = WindowOutlineInImage();
    m_imageAnchor = m_manager->IP2VP(Point(m_anchor.x, m_anchor.y, 0));
    return 1;
}

// Duplicates the region by way of a record, so the copy is set up as a restored region is. The
// text is left empty, and the anchor (0, 0, 0) does not count as missing. The temporary info is
// freed by ReleaseElement on leaving the function.
CVUIAnnotate* CVUIMeasureAreaFreehand::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(nullptr, &CVParamAnnotate2D::ReleaseElement);
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info.reset(MakeInfo(WindowOutlineInImage(), CString(), Point(0, 0, 0)));
    }
    auto* copy = new CVUIMeasureAreaFreehand(m_manager, id);
    // Adding the copy comes before storing it, because SetParamAnnotate does nothing for a tool
    // without a parent.
    m_manager->AddComponent(copy);
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info.get(), 0);
    copy->SetParamAnnotate(0);
    return copy;
}

void CVUIMeasureAreaFreehand::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                              const _ANNOTATE_PROPERTY_FILL* fill,
                                              const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // A null fill leaves the fill as it is. Turning the fill off keeps the last colour.
    if (fill != nullptr && fill->noFill == 0) {
        CVUIFreehand::m_fill = 1;
        m_fillColour = static_cast<COLORREF>(fill->colour);
    } else if (fill != nullptr) {
        CVUIFreehand::m_fill = 0;
    }
    if (m_textBoxObject)
        m_textBoxObject->ResizeTextBox();
    SetParamAnnotate(0);
}

// ---- selection ----

int CVUIMeasureAreaFreehand::IsRemovable()
{
    // Mode 2 is enough by itself, while mode 3 also needs a hit on the outline. A hit text box or
    // membership of the multi-selection counts in any mode.
    return m_mode == 2 || (m_mode == 3 && m_hit != 0) || (m_textBoxObject && m_textBoxHit != 0) || m_multiSelected != 0
               ? 1
               : 0;
}

// True when every sample point of the outline lies in the rectangle. An outline still in mode 0 or
// 1, or one without samples, is not inside. PtInRect excludes the right and bottom edges, so a
// point at x = 100 is outside a rectangle whose right is 100.
int CVUIMeasureAreaFreehand::IsThisInRect(CRect rect)
{
    if (m_mode == 0 || m_mode == 1)
        return 0;
    CPtrArray samples;
    const int n = CVUIFreehand::m_line.GetSamplePoint(&samples);
    bool inside = n > 0;
    for (int i = 0; i < n; ++i) {
        // The samples handed out are freed here one by one, so the loop must run to the end even
        // after a point was found outside.
        const std::unique_ptr<Point> p(static_cast<Point*>(samples.GetAt(i)));
        inside = inside && rect.PtInRect(vuimeasureareafreehand::Truncated(*p)) != 0;
    }
    samples.RemoveAll();
    return inside ? 1 : 0;
}

int CVUIMeasureAreaFreehand::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    POINT p{point.x, point.y};
    // HitTest returns 0 for a hit on the text box and reports it through m_textBoxHit, so both are
    // checked.
    return HitTest(&p) == 2 || m_textBoxHit != 0 ? 4 : 0;
}

int CVUIMeasureAreaFreehand::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is old position minus new, the sense the text box's Move takes; the outline's
    // Move takes the opposite sign. An offset of (-20, 0) moves both 20 pixels to the right.
    CVUIFreehand::m_line.Move(-offset.x, -offset.y, 0);
    CVUIFreehand::m_line.MakeSamplePoint(1.0);
    if (m_textBoxObject)
        m_textBoxObject->Move(offset, 0);
    return 2;
}

// Status 4 takes mode 2 to mode 3 and returns 1 only if that changed something. Status 5 changes
// nothing and returns 0 in mode 2, otherwise 1. An outline in mode 0 or 1 gives 0 for any status.
int CVUIMeasureAreaFreehand::ChangeStatusOnly(int status)
{
    if (m_mode < 2)
        return 0;
    if (status == 4) {
        if (m_mode == 3)
            return 0;
        m_mode = 3;
        return 1;
    }
    if (status == 5)
        return m_mode == 2 ? 0 : 1;
    return 1;
}

// The outline has priority: a hit on it returns 2 without looking at the text box. A hit on the
// box is left in m_textBoxHit with a result of 0, so callers must read that member too.
int CVUIMeasureAreaFreehand::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    if (CVUIFreehand::HitTest(point) != 0) {
        m_hit = 2;
        return 2;
    }
    // While the region's curve is the current one the box is not drawn, so it cannot be hit
    // either.
    if ((m_mode == 2 || m_mode == 3) && m_textBoxObject && m_ticCurrent == 0)
        m_textBoxHit = m_textBoxObject->HitTest(CPoint(point->x, point->y)) != 0 ? 1 : 0;
    return 0;
}

int CVUIMeasureAreaFreehand::IsSelected()
{
    // Below, 4 stands for a hit on the outline or text box, and 2 for a selection known to the
    // freehand base alone.
    if (m_enabled == 0 || m_mode < 2)
        return 0;
    if (m_textBoxHit != 0 || m_hit == 2)
        return 4;
    return CVUIFreehand::IsSelected() != 0 ? 2 : 0;
}

int CVUIMeasureAreaFreehand::Select(POINT* point)
{
    if (m_enabled == 0)
        return 0;
    if (m_textBoxHit != 0)
        m_mode = 3;
    const int r = CVUIFreehand::Select(point);
    // The base's result 5 is turned into 0; other results pass through.
    return r == 5 ? 0 : r;
}

int CVUIMeasureAreaFreehand::UnSelectAll()
{
    m_multiSelected = 0;
    if (m_textBoxObject)
        m_textBoxObject->UnSelect();
    return CVUIFreehand::UnSelectAll();
}

int CVUIMeasureAreaFreehand::Wheel(unsigned int flags, short delta, CPoint point)
{
    return m_enabled == 0 ? 0 : CVUIFreehand::Wheel(flags, delta, point);
}

// A double click on the outline or the text box gives 100 even when the tool is disabled, since
// the enabled test comes after it. Elsewhere an enabled tool leaves the click to the base.
int CVUIMeasureAreaFreehand::DClick(unsigned int flags, CPoint point)
{
    POINT p{point.x, point.y};
    const int h = CVUIFreehand::HitTest(&p);
    if (h != 0)
        m_hit = 2;
    if ((h == 0 && m_mode == 2) || m_mode == 3)
        m_textBoxHit = m_textBoxObject && m_textBoxObject->HitTest(point) != 0 ? 1 : 0;
    if (h != 0 || m_textBoxHit != 0)
        return 100;
    if (m_enabled == 0)
        return 0;
    return CVUIFreehand::DClick(flags, point);
}

// Drops the outline, the text box and the texts. The constructor calls it, as does FinishOutline
// when too few points were traced. The anchors and the calibration values are kept.
int CVUIMeasureAreaFreehand::Reset()
{
    m_imageOutline.Reset();
    m_lastMouse = m_press = CPoint(0, 0);
    m_textBoxHit = 0;
    m_textBoxObject.reset();
    m_areaText.Empty();
    m_lengthText.Empty();
    m_shownText.Empty();
    m_popupMenuOwner = 0;
    return CVUIFreehand::Reset();
}

// ---- drags ----

void CVUIMeasureAreaFreehand::LookUpRegion(const POINT& point)
{
    if (m_caliFlag == 0 || m_manager == nullptr)
        return;
    // A failed lookup clears the flag, so this tool does not ask for calibration again.
    if (m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) == 0)
        m_caliFlag = 0;
}

int CVUIMeasureAreaFreehand::StartTextBoxDrag()
{
    m_movingAnchor = m_anchor;
    return 2;
}

// Called after the base has handled the press, with its result in base. Outside mode 3 that result
// is returned as it is; in mode 3 a press that missed the outline gives 0.
int CVUIMeasureAreaFreehand::PressOnOutline(unsigned int flags, POINT* point, int base)
{
    LookUpRegion(*point);
    if (m_mode != 3) {
        UpdateVolData();
        return base;
    }
    if (m_hit == 0) {
        if (m_multiSelected != 0)
            UpdateVolData();
        return 0;
    }
    SetSelectedFlag();
    if ((flags & MK_CONTROL) != 0 && m_manager != nullptr) {
        // Ctrl toggles membership of the multi-selection. The manager's count must change with the
        // flag each time, or it no longer matches the marked regions.
        m_multiSelected = m_multiSelected != 0 ? 0 : 1;
        if (m_multiSelected != 0)
            m_manager->IncreaseMultiSelectCount();
        else
            m_manager->DecreaseMultiSelectCount();
    } else if (m_multiSelected == 0 && m_manager != nullptr) {
        m_manager->ConfirmModifyStatus(m_id);
    }
    UpdateVolData();
    return base;
}

// A right press just records its position and what it hit, and returns 1. It is tested first, so
// it wins when both buttons are down.
int CVUIMeasureAreaFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        m_rightPress = CPoint(point->x, point->y);
        m_hit = HitTest(point);
        if (m_hit != 0)
            SetSelectedFlag();
        return 1;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // Both positions are needed: m_lastMouse advances with each step of a box drag, while m_press
    // stays put so that FinishMove can take the whole distance.
    m_lastMouse = m_press = CPoint(point->x, point->y);
    m_rightPress = CPoint(-1, -1);
    // m_textBoxHit comes from an earlier hit test. The box takes the press before the base sees
    // it, so dragging the box does not move the outline.
    if (m_textBoxHit != 0 && m_textBoxObject)
        return StartTextBoxDrag();
    const int base = CVUIFreehand::StartDragging(flags, point);
    return PressOnOutline(flags, point, base);
}

int CVUIMeasureAreaFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    // Without the left button this is hovering. The hit is refreshed while the manager is in its
    // select status and cleared otherwise; 1 is returned only when it changed.
    if ((flags & MK_LBUTTON) == 0) {
        if (m_manager == nullptr || m_manager->IsSelectStatus() == 0) {
            m_hit = 0;
            return 0;
        }
        const int before = m_hit;
        m_hit = CVUIFreehand::HitTest(point) != 0 ? 2 : 0;
        return m_hit != before ? 1 : 0;
    }
    if (m_textBoxHit != 0 && m_textBoxObject && m_mode == 3) {
        // The step is last position minus current, as Move expects: from x = 50 to x = 57 gives
        // -7.
        const CPoint d(m_lastMouse.x - point->x, m_lastMouse.y - point->y);
        m_lastMouse = CPoint(point->x, point->y);
        m_textBoxObject->Move(d, 1);
        // The box was first kept inside the view: the anchor is where it now stands.
        m_movingAnchor = m_textBoxObject->GetPosition().TopLeft();
        m_anchor = m_movingAnchor;
        UpdateVolData();
        return 2;
    }
    return CVUIFreehand::Dragging(flags, point);
}

// Completes a traced outline. If the base ended with 6 or 7 and there are fewer than two points,
// the tool is reset and 100 returned; otherwise the region is measured, stored and reported with
// 6.
int CVUIMeasureAreaFreehand::FinishOutline(int base)
{
    if ((base == 6 || base == 7) && CVUIFreehand::m_line.GetNumPoint() < 2) {
        Reset();
        return 100;
    }
    m_status = kStatusDone;
    // Sampled at once, so that a rectangle of the multi-selection finds the new outline.
    CVUIFreehand::m_line.MakeSamplePoint(1.0);
    // PlaceApart gets the places taken by neighbouring labels. When it reports non-zero, the
    // anchor is read back from the box, so that the stored position is the one shown.
    if (CreateTextBox() == 2 && m_textBoxObject->PlaceApart(labelneighbours::TakenBy(GetParent(), this)) != 0)
        m_anchor = m_movingAnchor = m_textBoxObject->GetPosition().TopLeft();
    // The order matters: the record is built from the image points that this call refreshes.
    UpdateVolData();
    SetParamAnnotate(0);
    CString unit;
    if (CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr)
        view->GetFUName(unit);
    // The histogram opens by itself only if the option is 1 and the parent view gives its name as
    // 2D.
    if (m_histogramOption == 1 && unit == L"2D")
        DrawHistogram();
    return 6;
}

// Brings the text box and anchor along after the outline was moved. A press at (100, 80) released
// at (120, 90) gives the box Move(-20, -10) and adds (20, 10) to the anchor. The region now covers
// other pixels, so it is measured again before it is stored.
int CVUIMeasureAreaFreehand::FinishMove(const POINT& point)
{
    if (m_textBoxObject)
        m_textBoxObject->Move(CPoint(m_press.x - point.x, m_press.y - point.y), 0);
    m_anchor = m_movingAnchor = m_anchor + CPoint(point.x - m_press.x, point.y - m_press.y);
    ReCalculateMeasure(1);
    UpdateVolData();
    SetParamAnnotate(0);
    return 9;
}

// The flags must still contain the left button at release, otherwise nothing is finished and 0 is
// returned.
int CVUIMeasureAreaFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    if (m_textBoxHit != 0 && m_textBoxObject && m_mode == 3) {
        m_anchor = m_movingAnchor;
        UpdateVolData();
        SetParamAnnotate(0);
        return 2;
    }
    // Read before the base runs, because the base may change the mode when it ends the drag.
    const bool drawing = m_mode == 1;
    const int base = CVUIFreehand::EndDragging(flags, point);
    if (drawing)
        return FinishOutline(base);
    if (base == 9)
        return FinishMove(*point);
    return base;
}

// ---- drawing ----

bool CVUIMeasureAreaFreehand::CurvePen(IVTICManager* curves, COLORREF& colour)
{
    // Outside curve mode the line keeps its own colour. In curve mode a region without a curve
    // entry is drawn only while it is being traced (mode 1); one with an entry takes the curve's
    // colour if its graph flag is set and its cell is current.
    colour = static_cast<COLORREF>(CVUIAnnotate::m_line.colour);
    if (curves->IsTICMode() == 0)
        return true;
    CString current;
    curves->GetCurKeyInfo(current);
    const CVROICellData cell = Cell();
    const CString key = cell.TICKey();
    // An empty key is never current, even when the manager's current key is empty too.
    m_ticCurrent = !key.IsEmpty() && key == current ? 1 : 0;
    _TIME_INTENSITY_CURVE* entry = curves->GetTICInfo(m_id, key, cell.InstanceKey());
    if (entry == nullptr)
        return m_mode == 1;
    if (entry->graphFlag != 0 && m_ticCurrent != 0)
        colour = entry->colour;
    return true;
}

// Draws the outline twice: first in black with an offset of 1 as a shadow, then in its own colour
// without offset. If the curve manager is absent or CurvePen refuses, the shadow is all that
// appears and 0 is returned.
int CVUIMeasureAreaFreehand::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0)
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int savedFill = CVUIFreehand::m_fill;
    // The shadow is the outline alone.
    CVUIFreehand::m_fill = 0;
    m_lineColour = RGB(0, 0, 0);
    m_offset = 1;
    CVUIFreehand::Draw(dc);
    CVUIFreehand::m_fill = savedFill;
    // CurvePen leaves this member alone outside curve mode, so an old value would go on hiding the
    // text box.
    m_ticCurrent = 0;
    IVTICManager* curves = vuimeasureareafreehand::Curves();
    COLORREF colour = 0;
    if (curves == nullptr || !CurvePen(curves, colour)) {
        dc->SetBkMode(oldMode);
        return 0;
    }
    m_lineColour = colour;
    // The product is cut to a whole number before doubling: width 1 at ratio 1.5 gives 1, and 2 in
    // curve mode, not 3.
    m_lineWidth = static_cast<int>(CVUIAnnotate::m_line.width * m_ratio) * (curves->IsTICMode() != 0 ? 2 : 1);
    m_offset = 0;
    // A polygon needs at least three points, and the fill waits until tracing is over.
    if (m_mode > 1 && CVUIFreehand::m_fill != 0 && m_closed != 0 && CVUIFreehand::m_line.GetNumPoint() > 2) {
        std::vector<POINT> polygon;
        for (int i = 0; i < CVUIFreehand::m_line.GetNumPoint(); ++i) {
            const CPoint p = vuimeasureareafreehand::Truncated(CVUIFreehand::m_line.GetPointAt(i));
            polygon.push_back(POINT{p.x, p.y});
        }
        CBrush brush(m_fillColour);
        // Both scopes are declared after the brush and so end before it is destroyed. The null pen
        // keeps the polygon from drawing a border of its own.
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        const CSelectedObject penScope(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
        // With winding fill, parts that the outline goes round twice in the same direction are
        // filled too, in line with how the pixels inside are counted.
        dc->SetPolyFillMode(WINDING);
        dc->Polygon(polygon.data(), static_cast<int>(polygon.size()));
    }
    CVUIFreehand::Draw(dc);
    const int n = CVUIFreehand::m_line.GetNumPoint();
    // While tracing, a straight line from the first point to the last shows how the outline would
    // close.
    if (m_mode == 1 && n > 2) {
        const CPoint a = vuimeasureareafreehand::Truncated(CVUIFreehand::m_line.GetPointAt(0));
        const CPoint b = vuimeasureareafreehand::Truncated(CVUIFreehand::m_line.GetPointAt(n - 1));
        CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
        CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
        // The dotted white line goes over the solid black one. The background mode is transparent,
        // so black shows through the gaps and the line stands out on dark and bright images alike.
        for (CPen* pen : {&solid, &dotted}) {
            const CSelectedObject penScope(dc->GetSafeHdc(), pen->GetSafeHandle());
            dc->MoveTo(a.x, a.y);
            dc->LineTo(b.x, b.y);
        }
        if (m_manager != nullptr)
            m_manager->DrawRegionLine(dc, m_caliRect);
    }
    // The same conditions as in HitTest, so that a box can be hit only where it is shown.
    if ((m_mode == 2 || m_mode == 3) && m_textBoxObject && m_ticCurrent == 0)
        m_textBoxObject->Draw(dc);
    dc->SetBkMode(oldMode);
    return 2;
}

// ---- notifications ----

int CVUIMeasureAreaFreehand::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // This notification measures again whether or not the tool is selected; the menu commands
    // below need the tool that opened the menu.
    if (id == 10800) {
        ReCalculateMeasure(0);
        return 2;
    }
    if (id != corbant::kAnnotateShowCurve && id != corbant::kAnnotateExportCSV && id != corbant::kAnnotateAreaMenuFirst)
        return 0;
    // A tool that did not open the popup menu still answers 2 but does nothing.
    if (m_status > 5 || GetPopupMenuOwner() == 0)
        return 2;
    // Cleared before the command runs, so one opening of the menu serves one command.
    m_popupMenuOwner = 0;
    if (m_hit == 0 && m_textBoxHit == 0)
        return 2;
    if (id == corbant::kAnnotateShowCurve) {
        if (IVTICManager* curves = vuimeasureareafreehand::Curves()) {
            const CVROICellData cell = Cell();
            // The current key is set before the graph opens, so that it opens with this region's
            // cell as the current one.
            curves->SetCurKeyInfo(cell.TICKey(), cell.IsCombine());
            curves->PopupUIGraph(RootView(), m_manager != nullptr ? m_manager->GetParentView() : nullptr);
        }
    } else if (id == corbant::kAnnotateAreaMenuFirst) {
        DrawHistogram();
    } else if (ExportCSV() == -1) {
        CXMsgBox box(L"Failed to save.", 2, nullptr);
        box.DoModal();
    }
    return 2;
}
