/*
 * Joins the line that CVUIFreehand traces to the annotation side of CVUIAnnotate, so that it can
 * be stored, restored, picked and drawn. MakeInfo turns the line into a record and TakeRecord
 * turns a record back; SetAnnotateInfo, UpdateImgData and CopyThis are built on these two, and
 * SetParamAnnotate hands the made record to the manager for storing. The mouse methods steer
 * m_mode, which is 1 while the line is traced and 2 or 3 once it is finished. Picking works on
 * resampled points, so a change to the line has to be followed by MakeSamplePoint.
 */
#include "Fendrix/VUIAnnotateFreehand.h"

#include "Fendrix/ShapePaint.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "base/PtrArray.h"
#include "ui/GdiConst.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

CVUIAnnotateFreehand::CVUIAnnotateFreehand(CVUIAnnotateManager* manager, int id)
    : CVUIFreehand(manager != nullptr ? manager->GetParentView() : nullptr, 1), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kGraphic;
    m_graphicType = 7;
    m_multiSelected = 0;
    m_font.applicable = 0;
    CVUIAnnotate::m_fill.applicable = 0;
    CVUIAnnotate::m_fill.noFill = 1;
    m_textBox.applicable = 0;
    CVUIFreehand::Show(1);
    CVUIFreehand::Reset();
    m_editable = 0;
    m_showCentre = 0;
    if (m_manager != nullptr) {
        // The option is read into a copy of the current property and taken over only on success,
        // so a failed read keeps the defaults.
        _ANNOTATE_PROPERTY_LINE line = CVUIAnnotate::m_line;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
            CVUIAnnotate::m_line = line;
        _ANNOTATE_PROPERTY_FILL fill = CVUIAnnotate::m_fill;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationFill, &fill) != 0) {
            // The option's own applicable flag is dropped in favour of the one held, which is 0
            // for a new line. TakeRecord and EndDragging raise it once the line proves closed.
            const int applicable = CVUIAnnotate::m_fill.applicable;
            CVUIAnnotate::m_fill = fill;
            CVUIAnnotate::m_fill.applicable = applicable;
        }
        m_ratio = m_manager->GetMoniterRatio();
    }
    // A new line follows the fill option.
    CVUIFreehand::m_fill = CVUIAnnotate::m_fill.noFill == 0 ? 1 : 0;
}

CVUIAnnotateFreehand::~CVUIAnnotateFreehand() = default;

// ---- records ----

ANNOTATE_INFO* CVUIAnnotateFreehand::MakeInfo(bool data)
{
    // Held by a smart pointer until the end, so the element itself is not lost if a later step
    // throws.
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
    graphic->graphicType = 7;
    graphic->filled = CVUIFreehand::m_fill != 0 ? 1 : 0;
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_FREEHAND();
    if (data && m_manager != nullptr)
        m_manager->IFreehand2VFreehand(CVUIFreehand::m_line, shape->line);
    shape->fillApplicable = m_closed;
    shape->shapeParam = 0;
    graphic->shape = shape;
    info->record = graphic;
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

bool CVUIAnnotateFreehand::TakeRecord(const ANNOTATE_INFO& info)
{
    // Both casts give null for a null pointer or another record type, so the one test on shape
    // covers every mismatch. All tests come before the first change: a refused record leaves the
    // line as it was.
    const auto* graphic = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT*>(info.record);
    const auto* shape =
        graphic != nullptr ? dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(graphic->shape) : nullptr;
    if (shape == nullptr || graphic->filled < 0 || graphic->filled > 1 || m_manager == nullptr)
        return false;
    CVUIFreehand::m_line.Reset();
    m_manager->VFreehand2IFreehand(shape->line, CVUIFreehand::m_line);
    // Resampled at once, so that a line from a record can be picked on its line.
    CVUIFreehand::m_line.MakeSamplePoint(1.0);
    CVUIFreehand::m_fill = graphic->filled;
    // noFill is the inverse of the record's filled: filled 1 gives noFill 0. Draw reads the
    // CVUIFreehand flag and the property side reads noFill, so both are set together.
    CVUIAnnotate::m_fill.noFill = graphic->filled != 0 ? 0 : 1;
    m_closed = shape->fillApplicable != 0 ? 1 : 0;
    if (m_closed != 0)
        CVUIAnnotate::m_fill.applicable = 1;
    return true;
}

int CVUIAnnotateFreehand::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!TakeRecord(*info))
        return 0;
    // Mode and status move to 3 only after the record was accepted; a refused one leaves a line
    // that is still being traced in its mode.
    m_mode = 3;
    m_status = 3;
    SetProperty(&info->property);
    return 2;
}

void CVUIAnnotateFreehand::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVParamAnnotate2D::TakeMadeRecord(info, MakeInfo(true));
}

CVUIAnnotate* CVUIAnnotateFreehand::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    // The element is freed with ReleaseElement on every way out, since MakeInfo hands over
    // ownership.
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(nullptr, &CVParamAnnotate2D::ReleaseElement);
    {
        // The lock covers only the making of the record. It is given up before the copy is added
        // to the manager and takes its own lock.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info.reset(MakeInfo(true));
    }
    auto* copy = new CVUIAnnotateFreehand(m_manager, id);
    // Adding comes before storing: SetParamAnnotate returns 0 for an object that has no parent or
    // whose root is no CVView.
    m_manager->AddComponent(copy);
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info.get(), 0);
    copy->SetParamAnnotate(0);
    return copy;
}

int CVUIAnnotateFreehand::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A non-zero flag stores under the cell that opened the popup menu, zero under the manager's
    // own cell.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    // StoreElement releases the element on each of its paths, so nothing is freed after the call.
    return m_manager->StoreElement(view, cell, MakeInfo(true));
}

int CVUIAnnotateFreehand::UpdateImgData(int /*force*/)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return 0;
    ANNOTATE_INFO element;
    // Id and kind are filled in first because they tell GetParam which element is wanted.
    element.id = m_id;
    element.kind = m_type;
    int result = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate2DElement, m_manager->ImageIndex()),
                         &element, nullptr) > 0 &&
        element.record != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        result = TakeRecord(element) ? 2 : 0;
    }
    // The element lives on the stack, so only its record is released, also when TakeRecord refused
    // it.
    CVParamAnnotate2D::ReleaseRecord(&element);
    return result;
}

void CVUIAnnotateFreehand::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                           const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // The base changes noFill alone. Without this step Draw would go on using the old fill flag.
    CVUIFreehand::m_fill = CVUIAnnotate::m_fill.noFill == 0 ? 1 : 0;
    SetParamAnnotate(0);
}

// ---- selection ----

int CVUIAnnotateFreehand::IsThisInRect(CRect rect)
{
    // An empty line would pass the loop below without a failing point and count as inside, so it
    // is turned away first.
    if (CVUIFreehand::m_line.GetNumPoint() == 0)
        return 0;
    for (int i = 0; i < CVUIFreehand::m_line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = CVUIFreehand::m_line.GetPointAt(i);
        // One point outside is enough to refuse. PtInRect leaves out the right and bottom edges,
        // so a point with x equal to rect.right is outside.
        if (!rect.PtInRect(CPoint(static_cast<int>(p.x), static_cast<int>(p.y))))
            return 0;
    }
    return 1;
}

int CVUIAnnotateFreehand::HitTestThis(CPoint point)
{
    POINT p{point.x, point.y};
    return m_multiSelected != 0 && HitTest(&p) != 0 ? 4 : 0;
}

int CVUIAnnotateFreehand::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    CVUIFreehand::m_line.Move(-offset.x, -offset.y, 0);
    // HitTest looks at the samples, so they are rebuilt at the new place; otherwise the line would
    // still be picked where it was.
    CVUIFreehand::m_line.MakeSamplePoint(1.0);
    return 2;
}

int CVUIAnnotateFreehand::ChangeStatusOnly(int status)
{
    if (m_mode <= 1)
        return 0;
    // Status 4 leads to mode 3 and status 5 to mode 2. Any other status returns 1 and changes
    // nothing.
    const int target = status == 4 ? 3 : status == 5 ? 2 : 0;
    if (target == 0)
        return 1;
    if (m_mode == target)
        return 0;
    m_mode = m_status = target;
    return 1;
}

// ---- mouse ----

// The whole line is picked on its line, with the selection tool, once finished.
int CVUIAnnotateFreehand::HitTest(POINT* point)
{
    if (point == nullptr || m_enabled == 0)
        return 0;
    // A line being traced counts as hit wherever the pointer is, before the tool and visibility
    // are looked at.
    if (m_mode == 1)
        return 1;
    if (m_manager == nullptr || m_manager->IsSelectStatus() == 0 || m_visible == 0 || m_mode < 2)
        return 0;
    // Half the side of the square around each sample: at a ratio of 1.5, 7.5 is cut to 7, so
    // offsets up to 7 pixels each way hit.
    const int tolerance = static_cast<int>(5 * m_ratio);
    CPtrArray samples;
    CVUIFreehand::m_line.GetSamplePoint(&samples);
    bool hit = false;
    for (int i = 0; i < samples.GetSize(); ++i) {
        // Each sample is a heap point that this loop owns and frees. It must not stop at the first
        // hit, or the remaining samples would leak.
        const std::unique_ptr<CVPoint3D<double>> p(static_cast<CVPoint3D<double>*>(samples.GetAt(i)));
        hit = hit || (std::fabs(p->x - point->x) <= tolerance && std::fabs(p->y - point->y) <= tolerance);
    }
    return hit ? 2 : 0;
}

int CVUIAnnotateFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    // With the left button up the pointer only hovers: 1 is returned just when the hit changed, so
    // an unchanged hover reports nothing.
    if ((flags & MK_LBUTTON) == 0) {
        const int before = m_hit;
        m_hit = HitTest(point);
        return before != m_hit ? 1 : 0;
    }
    return CVUIFreehand::Dragging(flags, point);
}

int CVUIAnnotateFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        // A right click ends the tracing and drops the line, since the manager's EndDragging
        // removes an object that returns 100.
        if (m_mode == 1) {
            m_mode = 3;
            return 100;
        }
        if (HitTest(point) != 0 && m_manager != nullptr) {
            // The non-zero hit makes IsRemovable return 1, by which the manager finds the object
            // after a result of 2.
            m_hit = 2;
            m_manager->ShowPopupMenu();
            return 2;
        }
        return 0;
    }
    const int result = CVUIFreehand::EndDragging(flags, point);
    // Read after the base has handled the release, which may have closed the line.
    if (m_closed != 0)
        CVUIAnnotate::m_fill.applicable = 1;
    if (result == 7)
        return 100;
    // These results finish the line: it is resampled for picking and then stored under the
    // manager's cell.
    if (result == 6 || result == 9) {
        m_mode = 3;
        m_status = 3;
        CVUIFreehand::m_line.MakeSamplePoint(1.0);
        SetParamAnnotate(0);
        return 2;
    }
    return result;
}

int CVUIAnnotateFreehand::DClick(unsigned int /*flags*/, CPoint point)
{
    POINT p{point.x, point.y};
    // 100 asks for removal; the manager carries it out only if its double-click option is on.
    return m_mode >= 2 && HitTest(&p) != 0 ? 100 : 0;
}

// ---- drawing ----

int CVUIAnnotateFreehand::Draw(CDC* dc)
{
    const int n = CVUIFreehand::m_line.GetNumPoint();
    if (dc == nullptr || m_visible == 0 || n < 2)
        return 0;
    const bool drawing = m_mode == 1;
    const int style = drawing ? PS_DOT : CVUIAnnotate::m_line.style;
    const int width = drawing ? 1 : static_cast<int>(CVUIAnnotate::m_line.width * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(drawing ? m_drawingPen.colour : CVUIAnnotate::m_line.colour);
    const COLORREF fillColour = static_cast<COLORREF>(CVUIAnnotate::m_fill.colour);
    const bool filled = !drawing && m_closed != 0 && CVUIFreehand::m_fill != 0;
    // Two passes: the black shadow one pixel right and down, then the line itself on top. A point
    // at (10, 20) is drawn at (11, 21) and then at (10, 20).
    for (int offset = 1; offset >= 0; --offset) {
        std::vector<POINT> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const CVPoint3D<double> p = CVUIFreehand::m_line.GetPointAt(i);
            points[static_cast<size_t>(i)] = POINT{static_cast<int>(p.x) + offset, static_cast<int>(p.y) + offset};
        }
        // The fill goes between shadow and line so that it does not cover the line. The null pen
        // keeps the polygon from adding a border.
        if (offset == 0 && filled)
            shapepaint::WithPen(dc, PS_NULL, 1, fillColour, true, fillColour, [&] { dc->Polygon(points.data(), n); });
        shapepaint::WithPen(dc, style, width, offset != 0 ? RGB(0, 0, 0) : colour, false, 0,
                            [&] { dc->Polyline(points.data(), n); });
    }
    return 2;
}
