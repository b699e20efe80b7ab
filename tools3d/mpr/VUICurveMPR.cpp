/*
 * Turns mouse, wheel and key input on a view into a curve and a slab thickness that are shared
 * through parameters. The base class CVUICurve does the editing of m_curve in view coordinates,
 * and its result code decides whether the curve is then published with SetCurveToParam and
 * resampled with MakeSamplePoint. UpdateData goes the other way: it reads the shared curve back
 * through the current view matrix, or resets the tool when the stored owner is not its own name.
 * m_nBatchState diverts the handlers to batch interval and scout handling. IsValidToolAttribute
 * serves as their gate but may also show or hide the tool.
 */
#include "mpr/VUICurveMPR.h"

#include "mpr/MPRKeptInverses.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "mpr/MPRPointArray.h"
#include "mpr/MPRSampleWorkspace.h"
#include "mpr/MPRToolLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <vector>

namespace curvempr {

constexpr unsigned int kZoom = 10101;
constexpr unsigned int kBatchSwitch = 45009;
constexpr unsigned int kToolAction = 10502;
constexpr unsigned int kDeleteKey = 46;
// One wheel detent, as WHEEL_DELTA in Windows. Deltas are divided as integers, so 60 gives 0
// notches and -240 gives -2.
constexpr int kWheelNotch = 120;
constexpr int kAnswerNo = 2;

constexpr unsigned short kCursorDrawing = 326;
constexpr unsigned short kCursorCentre = 319;
constexpr unsigned short kCursorPoint = 317;
constexpr unsigned short kCursorLine = 318;
constexpr unsigned short kCursorNo3DMPR = 336;
constexpr unsigned short kCursorScout = 30019;


} // namespace curvempr

CVUICurveMPR::CVUICurveMPR(CVView* view) : CVUICurve(view)
{
    m_fuIndex = view != nullptr ? view->GetFUIndex() : 0;
}

CVUICurveMPR::CVUICurveMPR(const CVUICurveMPR& other) : CVUICurve(other), CVUIMPRBatch(other)
{
    CopyOwnFields(other);
}

CVUICurveMPR& CVUICurveMPR::operator=(const CVUICurveMPR& other)
{
    CVUICurve::operator=(other);
    CVUIMPRBatch::operator=(other);
    CopyOwnFields(other);
    return *this;
}

// The kept inverses and the workspace are left out, so a tool that is assigned to goes on with its
// own.
void CVUICurveMPR::CopyOwnFields(const CVUICurveMPR& other)
{
    m_fuIndex = other.m_fuIndex;
    m_slabPixels = other.m_slabPixels;
    m_pathKind = other.m_pathKind;
    m_batchOnly = other.m_batchOnly;
    m_definePath = other.m_definePath;
    m_orientationCode = other.m_orientationCode;
}

// Defined here because the header only forward-declares KeptInverses and SampleWorkspace, and
// unique_ptr needs the complete types to delete them.
CVUICurveMPR::~CVUICurveMPR() = default;

// ---- lookups ----

IVRelationManager* CVUICurveMPR::Relations() const
{
    return mpr::Relations();
}

IVParameter* CVUICurveMPR::ViewParams() const
{
    return mpr::ParamsOf(m_pView);
}

CVView* CVUICurveMPR::RootView()
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    // A root that is not a CVView is replaced by the tool's own view, so the result is null only
    // when that is null too.
    return root != nullptr ? root : m_pView;
}

CVStateVariables* CVUICurveMPR::RootStateGroup()
{
    return mpr::StateGroupOf(RootView());
}

CVCoordinateConverter* CVUICurveMPR::Converter() const
{
    return mpr::ConverterOf(m_pView);
}

CString CVUICurveMPR::ViewFUName() const
{
    return mpr::FUNameOf(m_pView);
}

CString CVUICurveMPR::RootFUName()
{
    return mpr::FUNameOf(RootView());
}

CString CVUICurveMPR::GetOwnerName()
{
    CString owner;
    // A root unit named "3DMPR" with index 1 gives "3DMPR1". The index always adds a digit, so the
    // name is never empty.
    owner.Format(L"%s%d", static_cast<LPCWSTR>(RootFUName()), m_fuIndex);
    return owner;
}

std::uint64_t CVUICurveMPR::FUId(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), m_fuIndex, param, GetComponentID());
}

std::uint64_t CVUICurveMPR::MPRId(int index, unsigned int param)
{
    return CVParamIDGen::GenID(CString(L"MPR"), index, param, GetComponentID());
}

std::uint64_t CVUICurveMPR::OwnerId(unsigned int param)
{
    // Index 0 is used whatever m_fuIndex is, so tools with the same component ID share one owner
    // entry in a parameter set, while FUId keeps their curves apart by index.
    return CVParamIDGen::GenID(CString(), 0, param, GetComponentID());
}

CString CVUICurveMPR::ReadOwner(IVParameter* params)
{
    CString owner;
    params->GetParam(OwnerId(corbant::kMPRCurveOwner), &owner, nullptr);
    return owner;
}

double CVUICurveMPR::ReadZoom(IVParameter* params)
{
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, curvempr::kZoom, 0), &zoom, nullptr);
    return zoom;
}

// ---- when the tool is active ----

bool CVUICurveMPR::ReadMouseAction(DWORD& group, DWORD& action)
{
    return mpr::ReadMouseAction(RootView(), group, action);
}

int CVUICurveMPR::IsValidToolAttribute()
{
    // State 4 returns before the check, so neither the visibility nor m_batchOnly changes.
    if (m_nBatchState == 4)
        return 0;
    int show = -1;
    const int result = mpr::CheckToolAction(RootView(), m_pView, curvempr::kToolAction, m_batchOnly, show);
    if (show >= 0)
        Show(show);
    return result;
}

void CVUICurveMPR::ShowByAttribute()
{
    // The check alone leaves the visibility as it is when the tool takes part only for batch
    // making; here that case shows the tool as well.
    Show(IsValidToolAttribute() != 0 ? 1 : 0);
}

int CVUICurveMPR::IsBatchOn()
{
    return mpr::IsBatchOnFor(m_pView);
}

int CVUICurveMPR::IsExist3DMPRView()
{
    return mpr::Is3DMPRShown();
}

void CVUICurveMPR::SetCursor(unsigned short cursor)
{
    mpr::SetRootCursor(RootView(), cursor);
}

void CVUICurveMPR::UpdateMouseCursor()
{
    if (m_curveMode == kModeDrawing) {
        SetCursor(curvempr::kCursorDrawing);
        return;
    }
    if (m_curveMode != kModeEditable && m_curveMode != kModePlaced)
        return;
    // With no part hit the cursor stays as it was.
    if (m_hitPart == kHitCentre)
        SetCursor(curvempr::kCursorCentre);
    else if (m_hitPart == kHitPoint)
        SetCursor(curvempr::kCursorPoint);
    else if (m_hitPart == kHitLine)
        SetCursor(curvempr::kCursorLine);
}

// ---- exchange of the curve ----

int CVUICurveMPR::SetCurveToParam()
{
    IVParameter* params = ViewParams();
    if (params == nullptr || m_curve.GetNumPoint() < 2)
        return 0;
    CVMatrix4D toView;
    params->GetParam(FUId(corbant::kViewing3DMatrix), &toView, nullptr);
    CVMatrix4D toNvs;
    // The stored matrix leads to view coordinates, so publishing needs its inverse. A matrix that
    // cannot be inverted ends the call before anything is written.
    if (toView.TryInverse(toNvs) == 0)
        return 0;
    mpr::PointArray nvs;
    for (int i = 0; i < m_curve.GetNumPoint(); ++i)
        nvs.Add(toNvs * m_curve.GetPointAt(i));
    CVCurve curve;
    curve.AddPtrArray(&nvs.array);
    CString owner = GetOwnerName();
    // UpdateData accepts a curve only under its own owner name, so the name is written along with
    // the curve; without it the next update would reset this tool.
    params->SetParam(OwnerId(corbant::kMPRCurveOwner), &owner, nullptr);
    params->SetParam(FUId(corbant::kMPRCurve), &curve, nullptr);
    return 2;
}

// The reverse of SetCurveToParam: the stored points are put through the view matrix of the moment,
// so the drawn curve follows a changed matrix. The caller must pass a non-null params.
int CVUICurveMPR::UpdateDataCurve(IVParameter* params)
{
    CVMatrix4D toView;
    params->GetParam(FUId(corbant::kViewing3DMatrix), &toView, nullptr);
    CVCurve nvs;
    params->GetParam(FUId(corbant::kMPRCurve), &nvs, nullptr);
    mpr::PointArray view;
    for (int i = 0; i < nvs.GetNumPoint(); ++i)
        view.Add(toView * nvs.GetPointAt(i));
    m_curve.Reset();
    m_curve.AddPtrArray(&view.array);
    m_curve.MakeSamplePoint(1.0);
    return 2;
}

int CVUICurveMPR::UpdateDataThickness(IVParameter* params)
{
    double voxels = 0.0;
    params->GetParam(MPRId(3, corbant::kMPRSlab), &voxels, nullptr);
    // The slab is stored in voxels and drawn in view pixels: 8 voxels at zoom 1.5 give 12 pixels.
    m_slabPixels = ReadZoom(params) * voxels;
    return 2;
}

int CVUICurveMPR::UpdateDefinePathMPR(IVParameter* params)
{
    params->GetParam(FUId(corbant::kMPRDefinePath), &m_definePath, nullptr);
    MakeSamplePoint();
    return 2;
}

int CVUICurveMPR::UpdateData(unsigned int id)
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return 0;
    // Read before the owner test, so a tool that does not own the curve also takes over the
    // current slab.
    UpdateDataThickness(params);
    if (ReadOwner(params) != GetOwnerName()) {
        Reset();
        return 0;
    }
    UpdateDataCurve(params);
    // Only id 11 samples again and publishes the curve; other ids, such as the -1 passed within
    // this class, just refresh the tool's own copy.
    if (id == 11) {
        MakeSamplePoint();
        SetCurveToParam();
    }
    return 2;
}

void CVUICurveMPR::ClearCurveAtUnit(IVParameter* params)
{
    CString empty;
    // An empty name equals no tool's owner name, so a tool that next runs UpdateData on this entry
    // resets itself.
    params->SetParam(OwnerId(corbant::kMPRCurveOwner), &empty, nullptr);
    CPtrArray none;
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRSamples, 0), &none, nullptr);
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRCleared, 0), nullptr, nullptr);
}

void CVUICurveMPR::ClearCurve()
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return;
    if (m_curve.GetNumPoint() >= 3)
        ClearCurveAtUnit(params);
    m_curve.Reset();
    Show(0);
}

// ---- component operations ----

int CVUICurveMPR::HitTest(POINT* point)
{
    // The attribute test comes last because it can change the visibility; a disabled tool, or one
    // without a 3D MPR unit shown, leaves that untouched.
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0)
        return 0;
    return CVUICurve::HitTest(point);
}

int CVUICurveMPR::Select(POINT* point)
{
    if (m_enabled == 0)
        return 0;
    if (m_nBatchState == 1 && m_hitPart == kHitNone)
        return 2;
    if (IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0)
        return 0;
    // m_batchOnly was refreshed by the attribute test just above, so this line must follow it. In
    // that mode only a hit on the line goes further.
    if (m_batchOnly != 0 && m_hitPart != kHitLine)
        return 0;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    // While batch is on, a press beside the curve shows and enables the tool but never reaches the
    // base class, so it cannot edit the curve.
    if (IsBatchOn() != 0 && m_hitPart == kHitNone) {
        Show(1);
        Enable(1);
        return 0;
    }
    const int result = CVUICurve::Select(point);
    if (result == 12) {
        if (m_curve.GetNumPoint() >= 3)
            SetCurveToParam();
        MakeSamplePoint();
    }
    return result;
}

int CVUICurveMPR::DClick(unsigned int flags, CPoint point)
{
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0 || ViewParams() == nullptr)
        return 0;
    POINT p = point;
    // The base hit test is called directly since the conditions of the override were checked
    // above. It takes a non-const pointer, hence the local copy of the point.
    if (IsBatchOn() != 0 && CVUICurve::HitTest(&p) == kHitCentre) {
        EnterBatchEditing();
        m_hitPart = kHitNone;
        return 2;
    }
    const int result = CVUICurve::DClick(flags, point);
    if ((result == 7 || result == 10) && m_curve.GetNumPoint() >= 2) {
        SetCurveToParam();
        MakeSamplePoint();
        // The position is set for the last control point, n - 1, and the selected-point entry is
        // then overwritten with zeros.
        SetCurrentPos(point, m_curve.GetNumPoint() - 1);
        int reset[2] = {0, 0};
        ViewParams()->SetParam(FUId(corbant::kMPRSelectedPoint), &reset[0], &reset[1]);
    }
    // Result 9 of the base class is not passed on; the caller sees 0 for it.
    return result == 9 ? 0 : result;
}

int CVUICurveMPR::StartDragging(unsigned int flags, POINT* point)
{
    const bool button = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    if (((flags & MK_CONTROL) && button) || m_enabled == 0 || point == nullptr)
        return 0;
    // This press starts a drag of the batch interval. It is accepted before the 3D MPR and
    // attribute tests, so it does not depend on them.
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hitPart == kHitNone) {
        m_lastDrag = *point;
        return 2;
    }
    if (IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0)
        return 0;
    m_lastDrag = *point;
    // Kept for EndDragging, which compares the release position with it.
    if (m_nBatchState != 0 && (flags & MK_RBUTTON))
        m_rightPress = *point;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    return CVUICurve::StartDragging(flags, point);
}

int CVUICurveMPR::Dragging(unsigned int flags, POINT* point)
{
    if ((flags & MK_CONTROL) || m_enabled == 0 || point == nullptr)
        return 0;
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hitPart == kHitNone)
        return OffsetBatchInterval(point);
    if (m_nBatchState == 3) {
        IVRelationManager* relations = Relations();
        CVView* root = RootView();
        if (relations == nullptr || root == nullptr || relations->GetWnd(root, 0) == nullptr)
            return 0;
        SetCursor(curvempr::kCursorScout);
    }
    if (IsValidToolAttribute() == 0)
        return 0;
    if (m_nBatchState == 3 && m_curveMode == kModeEditable) {
        if ((flags & MK_LBUTTON) == 0)
            return HitTestScoutView(*point);
        // The offset runs from the new position back to the last one: from (100, 50) to (90, 55)
        // it is (10, -5). m_lastDrag is then moved on, so the next call gets only the further
        // movement.
        const CPoint offset(m_lastDrag.x - point->x, m_lastDrag.y - point->y);
        m_lastDrag = *point;
        return m_pointerInScout != 0 ? MoveScoutView(offset, m_pView->GetPosition()) : 0;
    }
    DWORD mouseGroup = 0;
    DWORD action = 0;
    if (!ReadMouseAction(mouseGroup, action))
        return 0;
    if (mouseGroup == corbant::kActionGroupMPRTools && IsExist3DMPRView() == 0) {
        SetCursor(curvempr::kCursorNo3DMPR);
        return 0;
    }
    // The cursor is chosen from m_hitPart as it stands before the base class handles this move.
    UpdateMouseCursor();
    const int result = CVUICurve::Dragging(flags, point);
    IVParameter* params = ViewParams();
    if (m_hitPart == kHitPoint) {
        if (m_curve.GetNumPoint() == 0)
            return 0;
        // The selection can be -1 or lie past the end, so it is checked before the point is read.
        if (m_selected >= 0 && m_selected < m_curve.GetNumPoint()) {
            const CVPoint3D<double> p = m_curve.GetPointAt(m_selected);
            SetCurrentPos(CPoint(static_cast<int>(p.x), static_cast<int>(p.y)), m_selected);
        }
    } else if (params != nullptr) {
        // With no control point hit, zeros replace the position that an earlier move may have left
        // in the parameters.
        int reset[2] = {0, 0};
        params->SetParam(FUId(corbant::kMPRSelectedPoint), &reset[0], &reset[1]);
    }
    // Result 2 only renews the samples, and only from three points on; results 14 and 15 also
    // publish the curve and need just two.
    if (result == 2 && m_curve.GetNumPoint() >= 3) {
        MakeSamplePoint();
    } else if ((result == 14 || result == 15) && m_curve.GetNumPoint() >= 2) {
        SetCurveToParam();
        MakeSamplePoint();
    }
    return result;
}

int CVUICurveMPR::EndDragging(unsigned int flags, POINT* point)
{
    const bool button = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    if (((flags & MK_CONTROL) && button) || m_enabled == 0 || point == nullptr)
        return 0;
    if (IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0)
        return 0;
    // In a batch state, a right button released exactly where it was pressed counts as handled and
    // does not reach the base class; a shift of one pixel does.
    if (m_nBatchState != 0 && (flags & MK_RBUTTON) && point->x == m_rightPress.x && point->y == m_rightPress.y)
        return 2;
    const int result = CVUICurve::EndDragging(flags, point);
    if (result == 7 || result == 8) {
        SetCurveToParam();
        MakeSamplePoint();
    }
    return result;
}

int CVUICurveMPR::DeleteSelectedPoint()
{
    CXMsgBox box(CVGorvaneMLSupport::GetString(4), 1, nullptr);
    if (box.DoModal() == curvempr::kAnswerNo)
        return 0;
    // Three points or more leave at least two, the minimum SetCurveToParam accepts.
    if (m_curve.GetNumPoint() > 2) {
        m_curve.DeletePoint(m_selected);
        // Later points move down by one index, so the old selection could name another point or
        // none: after deleting the last of 5, index 4 no longer exists.
        m_selected = -1;
        m_hitPart = kHitNone;
        m_curve.MakeSamplePoint(1.0);
        SetCurveToParam();
        MakeSamplePoint();
        // Reads the published curve and slab back; as the id is not 11, this does not publish a
        // second time.
        UpdateData(static_cast<unsigned int>(-1));
        return 0;
    }
    // A curve of two points cannot lose one: it goes, and the unit is told so that it does
    // not keep rendering a curve that no view shows.
    if (IVParameter* params = ViewParams())
        ClearCurveAtUnit(params);
    m_curve.Reset();
    m_selected = -1;
    m_hitPart = kHitNone;
    return 0;
}

int CVUICurveMPR::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    if (m_enabled == 0 || IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUICurve::KeyDown(key, repeat, flags);
    // A key the base class has handled ends here, so it is not also tried as the delete key.
    if (result != 0) {
        SetCurveToParam();
        MakeSamplePoint();
        return result;
    }
    // Only the low 16 bits hold the key compared here: 0x0001002E masks to 0x2E, which is 46.
    if ((key & 0xFFFF) == curvempr::kDeleteKey && m_hitPart == kHitPoint && m_selected >= 0)
        return DeleteSelectedPoint();
    return 0;
}

int CVUICurveMPR::ThicknessWheel(short delta)
{
    IVParameter* params = ViewParams();
    double voxels = 0.0;
    params->GetParam(MPRId(3, corbant::kMPRSlab), &voxels, nullptr);
    // Sets m_slabPixels directly and returns the voxels to store, so the drawn band and the
    // parameter change together. params is not tested here because Wheel has already done so.
    double written = mpr::SlabAfterNotches(m_pView, voxels, delta / curvempr::kWheelNotch, ReadZoom(params), m_slabPixels);
    params->SetParam(MPRId(3, corbant::kMPRSlab), &written, nullptr);
    return 2;
}

int CVUICurveMPR::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || ViewParams() == nullptr)
        return 0;
    const int notches = delta / curvempr::kWheelNotch;
    if (m_nBatchState == 1) {
        if (notches == 0)
            return 0;
        // The batch number is stepped once per message whatever the size of the delta: 240 steps
        // it once, as 120 does. The root view is told only when a step took place.
        const int stepped = notches > 0 ? IncreaseBatchNumber() : DecreaseBatchNumber();
        if (stepped != 0)
            if (CVView* root = RootView())
                root->UpdateBatchValue();
        return 2;
    }
    if (m_nBatchState == 0 && IsValidToolAttribute() != 0 && m_hitPart == kHitCentre)
        return ThicknessWheel(delta);
    return 0;
}

// ---- drawing ----

int CVUICurveMPR::Draw(CDC* dc)
{
    if (dc == nullptr || IsValidToolAttribute() == 0 || m_visible == 0 || m_definePath != 0 || m_nBatchState == 4)
        return 0;
    if (m_nBatchState == 1) {
        DrawBatchLine(dc);
        const COLORREF kept = m_curveColour;
        // The highlight colour is borrowed for this one base drawing and the old colour is put
        // back, so later drawing is not affected.
        m_curveColour = m_highlightColour;
        CVUICurve::Draw(dc);
        m_curveColour = kept;
        return 2;
    }
    if (m_nBatchState == 2 || m_nBatchState == 3)
        DrawScoutImage(dc, m_pView);
    if (m_nBatchState != 0)
        return 2;
    m_curveColour = RGB(0, 255, 0);
    const int result = CVUICurve::Draw(dc);
    // Below one pixel no slab borders are drawn, just the curve.
    if (m_slabPixels < 1.0)
        return result;
    mpr::PointArray sparse;
    m_curve.GetSparsePoint(&sparse.array);
    const INT_PTR m = sparse.Size();
    if (m < 2)
        return result;
    const double h = m_slabPixels / 2.0;
    // With a transparent background the gaps of the dotted pen leave the image visible; the old
    // mode is restored after both borders.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_DOT, 1, m_curveColour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    for (const int side : {1, -1}) {
        double dx = 0.0, dy = 0.0;
        for (INT_PTR i = 0; i < m; ++i) {
            // The last point has no following segment and keeps the direction of the one before. A
            // segment of zero length gives no offset, which also avoids a division by zero.
            if (i + 1 < m) {
                const double ex = sparse.At(i + 1).x - sparse.At(i).x;
                const double ey = sparse.At(i + 1).y - sparse.At(i).y;
                const double length = std::hypot(ex, ey);
                dx = length > 0.0 ? h * ex / length : 0.0;
                dy = length > 0.0 ? h * ey / length : 0.0;
            }
            // The direction, scaled to h, is turned by 90 degrees. With h = 5 and a segment of
            // (30, 40), dx is 3 and dy is 4, so the two borders lie at (-4, 3) and (4, -3) from
            // the point, 5 pixels away on either side.
            const int x = static_cast<int>(sparse.At(i).x - side * dy);
            const int y = static_cast<int>(sparse.At(i).y + side * dx);
            if (i == 0)
                dc->MoveTo(x, y);
            else
                dc->LineTo(x, y);
        }
    }
    dc->SetBkMode(oldMode);
    return result;
}

// ---- reset and position ----

int CVUICurveMPR::Reset()
{
    CVUICurve::Reset();
    m_definePath = 0;
    m_nBatchState = 0;
    m_orientationCode = 0;
    // Must follow the clearing of m_nBatchState: in state 4 the attribute test returns 0 and the
    // tool would be hidden whatever the mouse action.
    ShowByAttribute();
    return 2;
}

int CVUICurveMPR::SetPosition(RECT* rect)
{
    (void)rect;
    // Rereads the curve and slab for the view's current matrix and zoom; the rectangle is not
    // used, and a hidden tool skips the work.
    if (m_visible != 0)
        UpdateData(static_cast<unsigned int>(-1));
    return 2;
}
