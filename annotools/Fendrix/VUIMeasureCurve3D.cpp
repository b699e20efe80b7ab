/*
 * Keeps a measured curve in the coordinates of the view and converts it to volume coordinates to
 * measure it, to match it against a reslice plane and to store it. SetParamAnnotate writes the
 * curve as a record into the view parameters; UpdateImgData reads it back under the same parameter
 * ID and rebuilds the curve and its plane markers from it. CalcLength writes one length into each
 * box by index, so the boxes must stay in the order of the control points. The curve is changed
 * here under m_curveLock and the boxes under m_boxLock, and one is let go before the other is
 * taken.
 */
#include "Fendrix/VUIMeasureCurve3D.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/Brush.h"
#include "ui/ClientDC.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vuimeasurecurve3d {

using Point = CVPoint3D<double>;

// A COLORREF is laid out as 0x00bbggrr, so this value is cyan, not yellow.
constexpr COLORREF kPresetColour = 0xFFFF00;

// Copies the control points only; the caller has to run MakeSamplePoint again where samples are
// needed. The target is reset before the first read, so both arguments must be different objects.
void CopyPoints(const CVCurve& from, CVCurve& to)
{
    to.Reset();
    for (int i = 0; i < from.GetNumPoint(); ++i)
        to.AddPoint(from.GetPointAt(i));
}

} // namespace vuimeasurecurve3d

CVUIMeasureCurve3D::CVUIMeasureCurve3D(CVUIAnnotateManager* manager, int id) : CVUIMeasureCurve2D(manager, id)
{
    m_type = annotatekind::kCurve3D;
    m_enabled = 1;
    // Lengths here are in patient space: no ultrasound regions.
    m_caliFlag = 0;
    m_regionOutline = 0;
    // The preset goes in before the option is asked for, so it stands when there is no manager.
    m_line.colour = vuimeasurecurve3d::kPresetColour;
    if (m_manager != nullptr)
        m_manager->GetOptionProperty(corbant::kOptionMeasurementCurve3D, &m_line);
    // -1 means that no point is hovered on a reslice; Draw highlights a point only from 0 up.
    m_mprPoint = -1;
}

CVUIMeasureCurve3D::~CVUIMeasureCurve3D() = default;

// Returns an empty string when the manager's root is missing or no CVView. That matches neither
// "VR" nor "MPR", so OnSlices is then false and Draw paints nothing.
CString CVUIMeasureCurve3D::Unit() const
{
    CString unit;
    CVView* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetRoot()) : nullptr;
    if (root != nullptr)
        root->GetFUName(unit);
    return unit;
}

// ---- surface and reslices ----

int CVUIMeasureCurve3D::SnapToSurface(int index)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_curveLock);
    const int count = m_curve.GetNumPoint();
    // Index -1 stands for every control point and 0 to count - 1 for a single one; other values
    // leave the curve untouched.
    if (index < -1 || index >= count)
        return 0;
    // The curve is rebuilt in full even for one point. The others are copied across in their
    // order, so indexes held elsewhere, such as m_selected, still fit.
    CVCurve snapped;
    for (int i = 0; i < count; ++i) {
        Point p = m_curve.GetPointAt(i);
        // The surface point back in the view's space: the window place with its depth.
        snapped.AddPoint(index == -1 || i == index ? m_manager->VP2IP(m_manager->GetSurfacePoint(p)) : p);
    }
    vuimeasurecurve3d::CopyPoints(snapped, m_curve);
    // The samples between the control points were made for the old places and have to be made anew
    // after a move.
    m_curve.MakeSamplePoint(1.0);
    return 2;
}

// On the rendering the point has no depth of its own yet, so the surface under it is looked up; on
// a reslice the view's own conversion to volume coordinates is enough.
void CVUIMeasureCurve3D::SyncMPRToPoint(int index)
{
    if (index < 0 || m_manager == nullptr || index >= m_curve.GetNumPoint())
        return;
    Point p = m_curve.GetPointAt(index);
    const CString unit = Unit();
    Point target(0, 0, 0);
    if (unit == L"VR")
        target = m_manager->GetSurfacePoint(p);
    else if (unit == L"MPR")
        target = m_manager->IP2VP(p);
    SetMPRPoint(target);
}

void CVUIMeasureCurve3D::SetMPRPoint(const CVPoint3D<double>& point)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (relations == nullptr || params == nullptr)
        return;
    double at[3] = {point.x, point.y, point.z};
    const int index = m_manager->ImageIndex();
    // The three planes get the same centre, so they all pass through the point. The plane number
    // is stored under an empty unit name but the centre under "MPR", so the two IDs must not be
    // merged.
    for (int unit = 0; unit < 3; ++unit) {
        int number = unit;
        params->SetParam(CVParamIDGen::GenID(CString(), unit, corbant::kMPRPlaneNumber, index), &number, nullptr);
        params->SetParam(CVParamIDGen::GenID(L"MPR", unit, corbant::kMPRPlaneCentre, index), at, nullptr);
    }
}

// Asks the state variables of the unit this view belongs to. Without a manager or a group the
// answer is 0, which lets the mouse methods edit on a reslice as if another tool were chosen.
int CVUIMeasureCurve3D::IsCurveToolActive() const
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    CVStateVariables* group = manager != nullptr ? manager->GetStateVariable(Unit()) : nullptr;
    if (group == nullptr)
        return 0;
    unsigned int groupId = 0;
    unsigned int tool = 0;
    group->GetParam(1, &groupId, &tool);
    return tool == static_cast<unsigned int>(corbant::kToolCurve3D) ? 1 : 0;
}

// ---- text boxes and lengths ----

CSize CVUIMeasureCurve3D::GetTextSize(const CString& text)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetRoot()) : nullptr;
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    // A zero size is a valid answer before the window exists; AddTextBox then makes a box whose
    // two corners coincide.
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CClientDC dc(window);
    if (dc.GetSafeHdc() == nullptr)
        return CSize(0, 0);
    CRect rect = root->GetPosition();
    CFont* font = GetFont(&rect);
    CSize size;
    {
        // The inner block ends the font's selection before ReleaseFont runs, because GDI cannot
        // delete a font that is still selected into a device context.
        const CSelectedObject scope(dc.GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        size = dc.GetTextExtent(text);
    }
    ReleaseFont(font);
    return size;
}

int CVUIMeasureCurve3D::AddTextBox(int index, int recalc)
{
    if (m_manager == nullptr || index < 0 || index >= m_curve.GetNumPoint())
        return 0;
    // The box starts with the text for a length of 0; CalcLength puts in the real one later.
    const CString text = m_manager->GetCobbangleMeasureUnit(0, 1);
    const CSize size = GetTextSize(text);
    const Point p = m_curve.GetPointAt(index);
    // The box hangs 10 pixels right of and below the point at the same depth. A point at (100.7,
    // 50.2) with a text of 40 by 12 gives the corners (110, 60) and (150, 72).
    const Point tl(std::trunc(p.x) + 10, std::trunc(p.y) + 10, std::trunc(p.z));
    const Point br(tl.x + size.cx, tl.y + size.cy, tl.z);
    auto box = std::make_unique<CVTextBox>(m_manager->GetParentView(), m_manager->GetComponentID(), this);
    box->SetTextBoxVolInfo(m_manager->IP2VP(tl), m_manager->IP2VP(br), text);
    {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        const int count = static_cast<int>(m_boxes.size());
        // A box for a point inside a placed curve is inserted, which pushes the later ones up.
        // With three boxes and index 1 the old box 1 becomes box 2, so box i still belongs to
        // point i.
        if (m_curveMode == kModeDrawing || (m_curveMode > kModeEditable && index == count) || index >= count)
            m_boxes.push_back(std::move(box));
        else
            m_boxes.insert(m_boxes.begin() + index, std::move(box));
    }
    // SyncTextBoxes passes 0 because it holds m_boxLock while it adds, and CalcLength would take
    // m_curveLock under it. It also saves a measurement per added box.
    if (recalc != 0)
        CalcLength();
    return 1;
}

int CVUIMeasureCurve3D::SyncTextBoxes()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        // While drawing, the last point gets no box: four points want three boxes. The lower bound
        // of 0 covers an empty curve, which would give -1.
        const int wanted = std::max(m_curve.GetNumPoint() - (m_curveMode == kModeDrawing ? 1 : 0), 0);
        // AddTextBox locks m_boxLock again, which works only because the mutex is recursive. The
        // break is needed because a refused box would never let the count reach the wanted one.
        while (static_cast<int>(m_boxes.size()) < wanted)
            if (AddTextBox(static_cast<int>(m_boxes.size()), 0) == 0)
                break;
        while (static_cast<int>(m_boxes.size()) > wanted)
            m_boxes.pop_back();
        // The grabbed box may be among those just removed, and Dragging uses this index to reach
        // into m_boxes.
        if (m_grabbedBox >= static_cast<int>(m_boxes.size()))
            m_grabbedBox = -1;
    }
    CalcLength();
    return 1;
}

int CVUIMeasureCurve3D::CalcLength()
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetRoot()) : nullptr;
    if (calculator == nullptr || root == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    CVCurve measured;
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        // Measured is a copy in volume coordinates, so the length does not depend on the zoom or
        // turn of the view.
        m_manager->ICurve2VCurve(m_curve, measured);
    }
    // A single point has no length; the texts and m_lengths keep their former values.
    if (measured.GetNumPoint() < 2)
        return 0;
    std::vector<double> lengths(static_cast<size_t>(measured.GetNumPoint()), 0.0);
    // A failed measurement also leaves texts and m_lengths alone, yet it returns 2 like a
    // successful one.
    if (calculator->MeasureCurve(static_cast<unsigned int>(root->GetRelationID()), m_manager->GetComponentID(),
                                 &measured, lengths.data(), 0) == 0)
        return 2;
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    // Both bounds are needed, since there is one length per control point but one box fewer while
    // drawing.
    for (size_t i = 0; i < m_boxes.size() && i < lengths.size(); ++i)
        m_boxes[i]->SetText(m_manager->GetCobbangleMeasureUnit(lengths[i], 1));
    m_lengths = std::move(lengths);
    return 2;
}

// ---- plane markers ----

void CVUIMeasureCurve3D::FindPlaneMarkers()
{
    CVView* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetRoot()) : nullptr;
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr || root == nullptr)
        return;
    const int index = m_manager->ImageIndex();
    double centre[3] = {0, 0, 0};
    params->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), corbant::kMPRPlaneCentre, index), centre, nullptr);
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), corbant::kViewing3DMatrix, index), &matrix,
                     nullptr);
    // Cleared only once the view's parameters are at hand, so an early return above keeps the
    // markers found before.
    ClearPlaneMarkers();
    CVCurve volume;
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        m_manager->ICurve2VCurve(m_curve, volume);
    }
    // The plane's centre goes through the same matrix as the points, so their z values can be
    // compared directly. At a depth of 20 a point at 20.4 counts as on the plane and one at 20.5
    // does not.
    const double depth = (matrix * Point(centre[0], centre[1], centre[2])).z;
    const int count = volume.GetNumPoint() - (m_curveMode == kModeDrawing ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const Point shown = matrix * volume.GetPointAt(i);
        // The stored index is that of the control point, not the place in m_markers, because
        // HitTest compares it with m_selected.
        if (std::fabs(shown.z - depth) < 0.5)
            m_markers.push_back(PlaneMarker{shown, i});
    }
}

// Offset 1 paints black and other offsets white, so calling it with 1 and then 0 gives white
// squares with a shadow. FillRect leaves out the right and bottom edges, so each square is 6
// pixels wide.
void CVUIMeasureCurve3D::DrawPlaneMarkers(CDC* dc, int offset)
{
    CBrush brush(offset == 1 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    for (const PlaneMarker& marker : m_markers) {
        const int x = static_cast<int>(std::trunc(marker.place.x)) + offset;
        const int y = static_cast<int>(std::trunc(marker.place.y)) + offset;
        CRect square(x - 3, y - 3, x + 3, y + 3);
        dc->FillRect(&square, &brush);
    }
}

// ---- record ----

ANNOTATE_INFO* CVUIMeasureCurve3D::MakeRecordInfo()
{
    // The callers test m_manager before they come here, as it is used below unchecked. The result
    // belongs to the caller, together with the record inside it.
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto record = std::make_unique<ANNOTATE_MEASURE_CURVE>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        m_curve.MakeSamplePoint(1.0);
        CVCurve volume;
        m_manager->ICurve2VCurve(m_curve, volume);
        vuimeasurecurve3d::CopyPoints(volume, record->curve);
        record->curveState = m_curveMode;
    }
    record->furtherValue = m_mprPoint;
    info->kind = m_type;
    info->id = m_id;
    info->record = record.release();
    GetProperty(&info->property);
    return info.release();
}

int CVUIMeasureCurve3D::SetParamAnnotate(int /*flag*/)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr || m_manager->GetParentView() == nullptr)
        return 0;
    // The element stays owned here and is released on return, after SetParam has had it.
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(MakeRecordInfo(), &CVParamAnnotate2D::ReleaseElement);
    m_manager->OwnerId(info->ownerIdLow, info->ownerIdHigh);
    const int index = m_manager->ImageIndex();
    int frame = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr) > 0)
        info->frameIndex = frame;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, index), info.get(), nullptr);
    return 2;
}

void CVUIMeasureCurve3D::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    ANNOTATE_INFO* made = MakeRecordInfo();
    // Outside callers get the selected point in this field, while the stored record carries the
    // one hovered on a reslice.
    if (auto* record = dynamic_cast<ANNOTATE_MEASURE_CURVE*>(made->record))
        record->furtherValue = m_selected;
    CVParamAnnotate2D::TakeMadeRecord(info, made);
}

CVUIAnnotate* CVUIMeasureCurve3D::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(MakeRecordInfo(), &CVParamAnnotate2D::ReleaseElement);
    auto* copy = new CVUIMeasureCurve3D(m_manager, id);
    // The copy joins the manager before it gets its curve from the record, which was made in
    // volume coordinates and is turned back by SetAnnotateInfo.
    m_manager->AddComponent(copy);
    copy->SetPriority(0);
    copy->SetAnnotateInfo(info.get(), 0);
    // Stores the copy as an element under its own id, since MakeRecordInfo writes m_id.
    copy->SetParamAnnotate(0);
    return copy;
}

int CVUIMeasureCurve3D::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    const auto* record = info != nullptr ? dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(info->record) : nullptr;
    if (m_enabled == 0 || record == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        m_manager->VCurve2ICurve(record->curve, m_curve);
        m_curveMode = m_status = record->curveState;
        SetProperty(&info->property);
    }
    // Called after m_curveLock is released, because it takes m_boxLock. The record's furtherValue
    // is not read here, so a copy keeps m_mprPoint at -1.
    SyncTextBoxes();
    return 2;
}

int CVUIMeasureCurve3D::UpdateImgData(int force)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr || m_manager->GetParentView() == nullptr)
        return 0;
    ANNOTATE_INFO element;
    // The parameter ID below names only the element type and the image, so the id and kind have to
    // travel in the element itself.
    element.id = m_id;
    element.kind = m_type;
    int result = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, m_manager->ImageIndex()),
                         &element, nullptr) > 0) {
        if (const auto* record = dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(element.record)) {
            {
                std::lock_guard<std::recursive_mutex> lock(m_curveLock);
                m_manager->VCurve2ICurve(record->curve, m_curve);
                m_curveMode = m_status = record->curveState;
                // This carries the point hovered on a reslice over to the rendering, where Draw
                // highlights it.
                m_mprPoint = record->furtherValue;
                m_curve.MakeSamplePoint(1.0);
            }
            // Needs the new curve and mode in place, as it leaves out the last point while
            // drawing.
            FindPlaneMarkers();
            {
                std::lock_guard<std::recursive_mutex> lock(m_boxLock);
                for (auto& box : m_boxes)
                    box->UpdateImgPosition();
            }
            // A forced update only moves the existing boxes; it neither changes their number nor
            // measures again.
            if (force == 0)
                SyncTextBoxes();
            result = 2;
        }
    }
    // The element is a local, so its record has to be released on the path without a match too.
    CVParamAnnotate2D::ReleaseRecord(&element);
    return result;
}

int CVUIMeasureCurve3D::IsRemovable()
{
    // Multiple selection is enough by itself; otherwise the curve must be past the editable mode
    // and have a part under the mouse.
    return (m_curveMode > kModeEditable && m_hitPart != kHitNone) || m_multiSelected != 0 ? 1 : 0;
}
