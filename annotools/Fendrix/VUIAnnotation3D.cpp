/*
 * Adapts the 2D text note to 3D views, where the anchor is a point on the displayed surface and
 * the note shows or reacts to hits only if that point counts as visible in the view. Drawing by
 * mouse, moving and text editing come from CVUIAnnotation2D; this class replaces the conversions
 * and the storage. SetParamAnnotate writes the record to the view parameters with an owner id, and
 * UpdateImgData reads it back, so notes can follow changes made in another view. Storing can also
 * centre the three MPR planes on the anchor, if an option asks for it.
 */
#include "Fendrix/VUIAnnotation3D.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/Annotate3DViews.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/ViewPropertyIds.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VTextBox.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/Wnd.h"

#include <memory>

namespace vuiannotation3d {

constexpr unsigned int kYellowLine = 0xFFFF00;
constexpr int kFollowPlanesOption = fendrixview::kProp3DFollowPlanes;

CPoint Truncated(const CVPoint3D<double>& p)
{
    return CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
}

} // namespace vuiannotation3d

// The colour passed on is a fallback: the base constructor replaces the whole line block when the
// 3D arrow option can be read.
CVUIAnnotation3D::CVUIAnnotation3D(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotation2D(manager, id, annotatekind::kText3D, static_cast<int>(vuiannotation3d::kYellowLine),
                       corbant::kOptionAnnotationArrow3D)
{
}

// Uses both the image depth in m_anchor.z and the stored anchor, so the two have to be kept in
// step when the view changes.
int CVUIAnnotation3D::IsVisibleHere()
{
    if (m_manager == nullptr)
        return 0;
    return annotate3d::IsShownHere(*m_manager, dynamic_cast<CVView*>(GetRoot()), m_anchor.z, m_storedAnchor);
}

CVPoint3D<double> CVUIAnnotation3D::StoredPointOf(const CVPoint3D<double>& drawn)
{
    // GetSurfacePoint works on a local copy, so the caller's drawn point stays as it is. m_manager
    // must not be null.
    CVPoint3D<double> point = drawn;
    return m_manager->GetSurfacePoint(point);
}

// The inherited version goes through UpdateVolData, which does nothing in this class and would
// leave the stored anchor at its old place after a move.
void CVUIAnnotation3D::AnchorMoved()
{
    m_storedAnchor = StoredPointOf(m_anchor);
}

// Measures the first line of the text in the note's font; for "ab" followed by a line break and
// "cd" it measures "ab". Without a window or view the size is (0, 0).
CSize CVUIAnnotation3D::OneLineExtent(const CString& text)
{
    CWnd* window = ViewWindow();
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    if (window == nullptr || view == nullptr)
        return CSize(0, 0);
    CRect area = view->GetPosition();
    CFont* font = GetFont(&area);
    CSize size(0, 0);
    if (CDC* dc = window->GetDC()) {
        {
            // The inner block ends the font's selection before the DC is released and before
            // ReleaseFont gives the font back.
            const CSelectedObject scope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
            const int end = text.FindOneOf(L"\r\n");
            size = dc->GetTextExtent(end >= 0 ? text.Left(end) : text);
        }
        window->ReleaseDC(dc);
    }
    ReleaseFont(font);
    return size;
}

void CVUIAnnotation3D::PlaceNewBox(POINT release, const CString& text)
{
    // The box is fixed by two surface points, found separately for its image corners. A release at
    // (100, 50) with a text of 80 by 16 pixels looks them up at (100, 50) and (180, 66).
    const CSize size = OneLineExtent(text);
    CVPoint3D<double> leftTop(release.x, release.y, 0);
    CVPoint3D<double> rightBottom(release.x + size.cx, release.y + size.cy, 0);
    m_box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
    m_box->SetTextBoxVolInfo(m_manager->GetSurfacePoint(leftTop), m_manager->GetSurfacePoint(rightBottom), text);
}

// ---- records ----

int CVUIAnnotation3D::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION*>(info->record) : nullptr;
    if (record == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedAnchor = record->p[0];
    m_anchor = m_manager->VP2IP(m_storedAnchor);
    SetProperty(&info->property);
    // Asks for exactly kDone, which suits the records of SetParamAnnotate, since that method
    // writes kDone for a selected note.
    if (m_box == nullptr && record->status == kDone) {
        m_box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
        // The record holds volume points, so both corners are converted to the image before the
        // box takes them.
        m_box->SetTextBoxImgInfo(m_manager->VP2IP(record->p[1]), m_manager->VP2IP(record->p[2]), record->text);
    }
    m_leader = 1;
    m_status = kDone;
    return 2;
}

ANNOTATE_INFO* CVUIAnnotation3D::MakeInfo(int status)
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto* record = new ANNOTATE_ANNOTATION();
    info->record = record;
    // The stored anchor is written as it is. Going back from the image, as the base class does
    // with depth 0, would lose the surface point. The box corners likewise come from the box's own
    // volume positions.
    record->p[0] = m_storedAnchor;
    record->status = status;
    if (m_box != nullptr) {
        record->text = m_box->GetTextValue();
        record->p[1] = m_box->GetLTVolPosition();
        record->p[2] = m_box->GetRBVolPosition();
    }
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

CVUIAnnotate* CVUIAnnotation3D::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    ANNOTATE_INFO info;
    int type = 0;
    int graphic = 0;
    GetAnnotateInfo(type, graphic, &info);
    // Owns the temporary record until the function returns; the copy must have read it by then.
    const std::unique_ptr<ANNOTATE_BASIC> record(info.record);
    return AdoptAnnotateCopy(m_manager, std::make_unique<CVUIAnnotation3D>(m_manager, id), &info);
}

// Ignores the request, so the base class's way of committing a move by a status change does not
// exist here.
int CVUIAnnotation3D::ChangeStatusWithValue(int /*status*/)
{
    return 0;
}

// The image position is not converted back; the stored anchor changes at the first press, in
// AnchorMoved and when a record is loaded.
int CVUIAnnotation3D::UpdateVolData()
{
    return 0;
}

int CVUIAnnotation3D::FollowPlanesOption()
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    if (view == nullptr || properties == nullptr)
        return 0;
    CString unit;
    // Names that begin with MPR and have at least four characters share one property set, so
    // "MPR1" is looked up as "MPR".
    view->GetFUName(unit);
    if (unit.GetLength() >= 4 && unit.Left(3) == L"MPR")
        unit = L"MPR";
    int follow = 0;
    CVProperties* set = properties->GetProperties(unit);
    // The view's own set has priority and the MPR set is the fallback. A value counts when
    // GetProperty returns 2; otherwise the result is 0 and the planes stay.
    if (set != nullptr && set->GetProperty(vuiannotation3d::kFollowPlanesOption, &follow, nullptr) == 2)
        return follow;
    if (unit == L"MPR")
        return 0;
    set = properties->GetProperties(L"MPR");
    if (set != nullptr && set->GetProperty(vuiannotation3d::kFollowPlanesOption, &follow, nullptr) == 2)
        return follow;
    return 0;
}

// Sets the number and the centre of all three planes, giving each the stored anchor as centre. The
// caller has to check m_manager beforehand.
void CVUIAnnotation3D::ShowInPlanes(int index)
{
    IVParameter* params = m_manager->ViewParameter();
    if (params == nullptr || FollowPlanesOption() == 0)
        return;
    double point[3] = {m_storedAnchor.x, m_storedAnchor.y, m_storedAnchor.z};
    for (int i = 0; i < 3; ++i) {
        int plane = i;
        params->SetParam(CVParamIDGen::GenID(CString(), i, corbant::kMPRPlaneNumber, index), &plane, nullptr);
        params->SetParam(CVParamIDGen::GenID(L"MPR", i, corbant::kMPRPlaneCentre, index), point, nullptr);
    }
}

int CVUIAnnotation3D::SetParamAnnotate(int /*flag*/)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (view == nullptr || params == nullptr || GetParent() == nullptr)
        return 0;
    const int index = m_manager->ImageIndex();
    // Selection belongs to this view, so a selected note is stored as kDone. UpdateImgData copies
    // the record's status and builds a missing box for kDone alone, so kSelected would spread the
    // selection and leave such a view without a box.
    std::unique_ptr<ANNOTATE_INFO> info(MakeInfo(m_status == kSelected ? kDone : m_status));
    // The owner id is what UpdateImgData later uses to tell this view's own records from those of
    // others.
    m_manager->OwnerId(info->ownerIdLow, info->ownerIdHigh);
    ShowInPlanes(index);
    int frame = 0;
    // Read after ShowInPlanes, so the record gets the frame index that is valid once the planes
    // are set. If the parameter is missing, the info keeps its initial index.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr) > 0)
        info->frameIndex = frame;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, index), info.get(), nullptr);
    // Ownership passes on with release(), so info must not be used after this.
    CVParamAnnotate2D::ReleaseElement(info.release());
    return 2;
}

int CVUIAnnotation3D::UpdateImgData(int force)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return 0;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &base, nullptr);
    ANNOTATE_INFO info;
    // Id and kind are filled in before the query to say which note is wanted. The index is the
    // component id plus the view's first image: component 2 with a base of 4 reads index 6.
    info.id = m_id;
    info.kind = annotatekind::kText3D;
    if (params->GetParam(
            CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, m_manager->GetComponentID() + base), &info,
            nullptr) <= 0)
        return 0;
    // Takes charge of the record at once, so that it is freed on the early return below as well.
    const std::unique_ptr<ANNOTATE_BASIC> owned(info.record);
    auto* record = dynamic_cast<ANNOTATE_ANNOTATION*>(info.record);
    // Without force, a record not owned by another view is skipped, because this note already
    // holds that state.
    if (record == nullptr ||
        (force == 0 && !annotate3d::OwnedByOtherView(*m_manager, dynamic_cast<CVView*>(GetRoot()), info)))
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_storedAnchor = record->p[0];
    m_anchor = m_manager->VP2IP(m_storedAnchor);
    m_dragAnchor = m_anchor;
    // The record's status replaces the local one, and with the reset preview anchor this ends a
    // move in progress.
    m_status = record->status;
    if (m_box != nullptr) {
        // The order matters: volume corners first, then the image position derived from them, then
        // the nearest point measured on the updated box.
        m_box->SetTextBoxVolInfo(record->p[1], record->p[2], record->text);
        m_box->UpdateImgPosition();
        m_dragLineEnd = BoxPointNear(m_anchor);
    }
    if (record->status == kDone) {
        if (m_box != nullptr) {
            m_box->SetText(record->text);
        } else {
            // A record without a box of its own here: the box beside the anchor.
            m_box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
            // The offset keeps the new box clear of the point: an anchor at (200, 120) puts it at
            // (210, 130).
            m_box->SetValue(CPoint(static_cast<int>(m_anchor.x + 10), static_cast<int>(m_anchor.y + 10)), record->text);
            m_dragLineEnd = BoxPointNear(m_anchor);
        }
    }
    return 2;
}

// ---- component side ----

int CVUIAnnotation3D::HitTest(POINT* point)
{
    // A note hidden in this view cannot be hit, even where its projected anchor or box lies under
    // the mouse.
    return IsVisibleHere() != 0 ? CVUIAnnotation2D::HitTest(point) : kNone;
}

int CVUIAnnotation3D::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (m_manager == nullptr || CVParamIDGen::FetchID(packedId) != corbant::kAnnotate2DToolValue)
        return 0;
    if (m_hitPart != kNone && (m_status == kDone || m_status == kSelected) && m_editMenu != 0) {
        // Cleared before the modal dialog runs, so a notification arriving meanwhile does not open
        // it again.
        m_editMenu = 0;
        EditText();
    }
    return 2;
}

// Needs a box and a manager, which Draw has checked. The shadow runs the whole way from anchor to
// box and is drawn first, so that the box and the coloured leader lie over it.
void CVUIAnnotation3D::DrawNote(CDC* dc)
{
    const CPoint anchor = vuiannotation3d::Truncated(m_anchor);
    const CPoint near = BoxPointNear(m_anchor);
    {
        CPen shadow(m_line.style, 1, RGB(0, 0, 0));
        const CSelectedObject scope(dc->GetSafeHdc(), shadow.GetSafeHandle());
        dc->MoveTo(anchor.x + 1, anchor.y + 1);
        dc->LineTo(near.x + 1, near.y + 1);
    }
    m_box->Draw(dc);
    DrawLeader(dc);
    if (m_hitPart != kNone) {
        m_manager->DrawModifyPoint(dc, m_anchor);
        m_manager->DrawModifyPoint(dc, CVPoint3D<double>(near.x, near.y, 0));
        m_handlesDrawn = 1;
    }
}

int CVUIAnnotation3D::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_status == kNew || m_manager == nullptr || IsVisibleHere() == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_handlesDrawn = 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_status == kDrawing) {
        DrawRubberBand(dc);
    } else if (m_box != nullptr) {
        // Unlike in the 2D note, the dotted preview also appears when no part is hit, so a note
        // moved as part of a multiple selection shows where it will go.
        if (m_status == kSelected && m_hitPart != kBox)
            DrawLine(dc, vuiannotation3d::Truncated(m_dragAnchor), m_dragLineEnd, PS_DOT, 1,
                     static_cast<COLORREF>(m_drawingPen.colour));
        DrawNote(dc);
    }
    dc->SetBkMode(oldMode);
    return 2;
}
