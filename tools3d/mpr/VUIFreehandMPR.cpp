/*
 * Turns mouse, wheel and paint events on a view into edits of the path m_line and into the samples
 * made from it. Handlers first ask IsValidToolAttribute whether the tool answers at present, then
 * leave the work on the line to CVUIFreehand, whose result code decides whether the path is stored
 * with SetFreehandToParam, resampled with MakeSamplePoint, or both. UpdateData runs the other way
 * and reloads m_line and the slab width from the parameters. m_nBatchState steers nearly every
 * handler: 0 is plain editing, 1 drags the batch interval, 3 works on the scout image and 4
 * switches the tool off.
 */
#include "mpr/VUIFreehandMPR.h"

#include "mpr/MPRFreehandPath.h"
#include "mpr/MPRKeptInverses.h"
#include "mpr/MPRPathDrawing.h"
#include "mpr/MPRSampleDirection.h"
#include "mpr/MPRSampleWorkspace.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cmath>

namespace freehandmpr {

constexpr unsigned int kToolAction = 10503;
constexpr unsigned int kZoom = 10101;
// Wheel deltas are divided by this as integers, so 240 gives 2 notches, -120 gives -1 and 60 gives
// 0.
constexpr int kWheelNotch = 120;

constexpr unsigned short kCursorDrawing = 327;
constexpr unsigned short kCursorCentre = 319;
constexpr unsigned short kCursorLine = 318;
constexpr unsigned short kCursorPoint = 317;
constexpr unsigned short kCursorNo3DMPR = 336;
constexpr unsigned short kCursorScout = 30019;

// These are compared with m_hit and with what CVUIFreehand::HitTest returns, so the numbers must
// stay equal to those of the base class.
enum Hit { kHitNone = 0, kHitDrawing = 1, kHitCentre = 2, kHitLine = 3, kHitPoint = 4 };

} // namespace freehandmpr

CVUIFreehandMPR::CVUIFreehandMPR(CVView* view) : CVMPRFreehandTool(view, 1)
{
    m_fuIndex = view != nullptr ? view->GetFUIndex() : 0;
    m_pointHitTest = 1;
    m_rules = Rules::Freehand;
}

CVUIFreehandMPR::~CVUIFreehandMPR() = default;

// ---- lookups ----

std::uint64_t CVUIFreehandMPR::FUId(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), m_fuIndex, param, GetComponentID());
}

std::uint64_t CVUIFreehandMPR::MPR3Id(unsigned int param, int index)
{
    return CVParamIDGen::GenID(CString(L"MPR"), 3, param, index);
}

CString CVUIFreehandMPR::ReadOwner(IVParameter* params)
{
    return mpr::ReadPathOwner(params, GetComponentID());
}

// An empty unit name pairs with the index kept at construction, any other name with the view's
// present index. The factor is 1.0 when the read leaves the variable untouched or yields a NaN or
// an infinity, so products with it stay usable.
double CVUIFreehandMPR::ReadZoom(IVParameter* params, const CString& fu)
{
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(fu, fu.IsEmpty() ? m_fuIndex : m_pView->GetFUIndex(), freehandmpr::kZoom, 0),
                     &zoom, nullptr);
    return std::isfinite(zoom) ? zoom : 1.0;
}

// ---- when the tool is active ----

int CVUIFreehandMPR::IsValidToolAttribute()
{
    using namespace freehandmpr;
    // This leaves before any Show call, so the visibility stays as it was.
    if (m_nBatchState == 4)
        return 0;
    DWORD group = 0, action = 0;
    CVStateVariables* states = mpr::StateGroupOf(RootView());
    if (states == nullptr)
        return 0;
    states->GetParam(1, &group, &action);
    // Cleared on each pass, and set again below only when the tool is reached through the group's
    // last action.
    m_batchOnly = 0;
    if (action == kToolAction) {
        Show(1);
        return 1;
    }
    // Unlike the curved tool, the freehand path stays through the view actions 10201 to 10233,
    // and the batch-only state does not ask whether batch making is on.
    if ((action >= 10301 && action <= 10316) || group == 10700) {
        Show(0);
        return 0;
    }
    // The current action belongs to something else, but the tool stays alive if it was the last
    // one chosen in the MPR group. For example, action 10210 with 10503 as the last gives 1 with
    // m_batchOnly set, while action 10305 has already been turned away above.
    DWORD last = 0;
    states->GetParam(corbant::kActionGroupMPRTools, &last, nullptr);
    if (last == kToolAction) {
        m_batchOnly = 1;
        return 1;
    }
    Show(0);
    return 0;
}

void CVUIFreehandMPR::UpdateMouseCursor()
{
    using namespace freehandmpr;
    const int mode = CVUIFreehand::m_mode;
    if (mode == 1) {
        mpr::SetRootCursor(RootView(), kCursorDrawing);
        return;
    }
    if (mode != 2)
        return;
    if (m_hit == kHitCentre)
        mpr::SetRootCursor(RootView(), kCursorCentre);
    else if (m_hit == kHitLine)
        mpr::SetRootCursor(RootView(), kCursorLine);
    else if (m_hit == kHitPoint)
        mpr::SetRootCursor(RootView(), kCursorPoint);
}

// ---- exchange of the path ----

int CVUIFreehandMPR::UpdateDataFreehand(IVParameter* params)
{
    m_line = mpr::LoadPath(params, m_fuIndex, GetComponentID());
    // This is the curve's own method, not the tool's override of the same name. It has to follow
    // the load, which replaces the whole curve.
    m_line.MakeSamplePoint(1.0);
    return 2;
}

int CVUIFreehandMPR::UpdateDataThickness(IVParameter* params)
{
    double voxels = 0.0;
    params->GetParam(MPR3Id(corbant::kMPRSlab, GetComponentID()), &voxels, nullptr);
    // The slab is kept in voxels and drawn in pixels: 4 voxels at zoom 2.5 give 10. A product that
    // is not finite becomes 0, which Draw takes as no slab lines.
    const double pixels = ReadZoom(params, CString()) * voxels;
    m_slabPixels = std::isfinite(pixels) ? pixels : 0.0;
    return 2;
}

int CVUIFreehandMPR::UpdateData()
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return 0;
    // The thickness is read before the owner is checked, so it stays current even in a view whose
    // owner does not hold the path. Such a view resets itself and returns 0, and callers use that
    // to tell it from a real reload.
    UpdateDataThickness(params);
    if (ReadOwner(params) != GetOwnerName()) {
        Reset();
        return 0;
    }
    UpdateDataFreehand(params);
    return 2;
}

// ---- sampling ----

bool CVUIFreehandMPR::WriteSamples(const CVPoint3D<double>& shift, std::uint64_t axisId, int* axisExtra,
                                   std::uint64_t samplesId)
{
    // A disabled tool never reaches the sampler and writes nothing.
    return m_enabled != 0 && m_sampler.Write(m_pView, m_line, m_fuIndex, GetComponentID(), shift, axisId, axisExtra,
                                             samplesId);
}

int CVUIFreehandMPR::MakeSamplePoint()
{
    const int c = GetComponentID();
    return WriteSamples(CVPoint3D<double>(0.0, 0.0, 0.0), MPR3Id(corbant::kMPRDepthAxis, c), &m_pathKind,
                        MPR3Id(corbant::kMPRSamples, c))
               ? 2
               : 0;
}

// ---- component operations ----

int CVUIFreehandMPR::Select(POINT* point)
{
    using namespace freehandmpr;
    if (IsValidToolAttribute() == 0)
        return 0;
    // When the tool is alive only through the group's last action, nothing but a point of the path
    // can be picked.
    if (m_batchOnly != 0 && m_hit != kHitPoint)
        return 0;
    if (m_enabled == 0 || IsExist3DMPRView() == 0)
        return 0;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    // A press beside the path is claimed here, because in this state a left drag there changes the
    // batch interval.
    if (m_nBatchState == 1 && m_hit == kHitNone)
        return 2;
    return CVUIFreehand::Select(point);
}

int CVUIFreehandMPR::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || IsValidToolAttribute() == 0 || IsExist3DMPRView() == 0)
        return 0;
    // Recorded before the batch branches return, since Dragging measures the interval change from
    // this point.
    m_last = *point;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hit == freehandmpr::kHitNone)
        return 2;
    return CVUIFreehand::StartDragging(flags, point);
}

int CVUIFreehandMPR::Dragging(unsigned int flags, POINT* point)
{
    using namespace freehandmpr;
    if (m_enabled == 0 || point == nullptr)
        return 0;
    // The interval drag comes before the check of the current action. The last position goes in as
    // a copy and is written back, so the next move starts from where this one ended.
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hit == kHitNone) {
        CPoint last = m_last;
        const int result = OffsetBatchInterval(point, last);
        m_last = last;
        return result;
    }
    if (m_nBatchState == 3 && !mpr::SetRootCursor(RootView(), kCursorScout))
        return 0;
    // The hit is renewed only while the left button is up. During a drag it must keep its value,
    // or a pointer that outruns the handle would let go of it.
    if (m_visible != 0 && (flags & MK_LBUTTON) == 0)
        m_hit = HitTest(point);
    if (IsValidToolAttribute() == 0)
        return 0;
    if (m_nBatchState == 3 && CVUIFreehand::m_mode == 2)
        return DragScout(flags, point);
    DWORD group = 0, action = 0;
    if (!mpr::ReadMouseAction(RootView(), group, action))
        return 0;
    if (group == corbant::kActionGroupMPRTools && IsExist3DMPRView() == 0) {
        mpr::SetRootCursor(RootView(), kCursorNo3DMPR);
        return 0;
    }
    UpdateMouseCursor();
    const int result = CVUIFreehand::Dragging(flags, point);
    const int n = m_line.GetNumPoint();
    // With code 2 the path is stored at exactly 3 points and resampled on every move from 3 points
    // on. Codes 9 and 10 only resample, and EndDragging stores the outcome once the button is
    // released.
    switch (result) {
    case 1:
        return 1;
    case 2:
        if (n == 3)
            SetFreehandToParam();
        if (n >= 3)
            MakeSamplePoint();
        return 2;
    case 9:
    case 10:
        if (n >= 3)
            MakeSamplePoint();
        return result;
    default:
        return 0;
    }
}

int CVUIFreehandMPR::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || IsValidToolAttribute() == 0)
        return 0;
    const int result = CVUIFreehand::EndDragging(flags, point);
    // A finished drawing, and also a moved path, a moved point or a point inserted on the
    // line (9, 10, 11), is stored: a reload would otherwise bring back the path as it was.
    if (result == 6 || result == 9 || result == 10 || result == 11)
        SetFreehandToParam();
    return result;
}

int CVUIFreehandMPR::EnterBatchOnCentre(CPoint point)
{
    POINT p = point;
    // The base class test is called directly for this position, so the answer does not depend on
    // an m_hit left by an earlier move.
    if (mpr::IsBatchOnFor(m_pView) == 0 || CVUIFreehand::HitTest(&p) != freehandmpr::kHitCentre)
        return 0;
    EnterBatchEditing();
    // Without this the next left drag in batch state 1 would still count as a grip on the centre
    // and not change the interval.
    m_hit = freehandmpr::kHitNone;
    return 2;
}

int CVUIFreehandMPR::DClick(unsigned int flags, CPoint point)
{
    if (IsValidToolAttribute() == 0 || m_enabled == 0 || IsExist3DMPRView() == 0 || ViewParams() == nullptr)
        return 0;
    if (EnterBatchOnCentre(point) != 0)
        return 2;
    POINT p = point;
    // With batch making off, a double click on the centre ends here, so the base class does not
    // treat it as one on empty ground.
    if (CVUIFreehand::HitTest(&p) == freehandmpr::kHitCentre)
        return 2;
    const int result = CVUIFreehand::DClick(flags, point);
    if (result == 8)
        SetFreehandToParam();
    return result;
}

// Needs a non-null ViewParams, which Wheel has checked. The thickness is read afresh from the
// parameters, as another view may have changed it, and a value that is not finite counts as 0.
int CVUIFreehandMPR::ThicknessWheel(short delta)
{
    IVParameter* params = ViewParams();
    double voxels = 0.0;
    params->GetParam(MPR3Id(corbant::kMPRSlab, GetComponentID()), &voxels, nullptr);
    if (!std::isfinite(voxels))
        voxels = 0.0;
    double written = mpr::SlabAfterNotches(m_pView, voxels, delta / freehandmpr::kWheelNotch,
                                           ReadZoom(params, CString()), m_slabPixels);
    params->SetParam(MPR3Id(corbant::kMPRSlab, GetComponentID()), &written, nullptr);
    return 2;
}

int CVUIFreehandMPR::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || ViewParams() == nullptr)
        return 0;
    const int notches = delta / freehandmpr::kWheelNotch;
    // Each wheel event moves the batch number by one step at most, whatever its size: a delta of
    // 360 is 3 notches but still one call. Less than a notch is left unhandled.
    if (m_nBatchState == 1) {
        if (notches == 0)
            return 0;
        if (notches > 0)
            IncreaseBatchNumber();
        else
            DecreaseBatchNumber();
        // The bar is refreshed whether or not the step was taken.
        if (CVView* root = RootView())
            root->UpdateBatchValue();
        return 2;
    }
    if (m_nBatchState == 0 && IsValidToolAttribute() != 0 && m_hit == freehandmpr::kHitCentre)
        return ThicknessWheel(delta);
    return 0;
}

// ---- drawing ----

int CVUIFreehandMPR::Draw(CDC* dc)
{
    if (dc == nullptr || IsValidToolAttribute() == 0 || m_visible == 0 || m_nBatchState == 4)
        return 0;
    switch (m_nBatchState) {
    case 0: {
        const int result = CVUIFreehand::Draw(dc);
        // A slab thinner than one pixel gets no lines: 4 voxels at zoom 0.2 are 0.8 pixels.
        if (m_slabPixels < 1.0 || m_line.GetNumPoint() < 2)
            return result;
        mpr::DrawSlabLines(dc, m_line, m_line.GetNumPoint(), m_slabPixels, m_lineColour);
        return 2;
    }
    case 1: {
        DrawBatchLine(dc);
        // The base class paints with m_lineColour, so the selected colour is swapped in for this
        // one call. It must be put back, because state 0 draws the path and its slab lines with
        // the same field.
        const COLORREF kept = m_lineColour;
        m_lineColour = m_selectedColour;
        CVUIFreehand::Draw(dc);
        m_lineColour = kept;
        return 2;
    }
    case 3:
        DrawScoutImage(dc, m_pView);
        return 2;
    default:
        return 2;
    }
}

// ---- batch ----

std::uint64_t CVUIFreehandMPR::ScoutId(int image)
{
    return CVParamIDGen::GenID(CString(L"MPR"), m_pView->GetFUIndex(), corbant::kBatchScout, image);
}

// Turns the parallel interval into pixels at the present zoom and then into a shift of the path.
// On false the offset is left unset and must not be used.
bool CVUIFreehandMPR::CopyOffset(CVPoint3D<double>& offset)
{
    IVParameter* params = ViewParams();
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (params == nullptr || calculator == nullptr)
        return false;
    double pixels = 0.0;
    if (calculator->ConvertReal2Pixel(static_cast<unsigned int>(m_pView->GetRelationID()), GetParallelInterval(),
                                      &pixels, ReadZoom(params, CString(L"MPR"))) == 0)
        return false;
    offset = CalcCenterOffset(pixels);
    return true;
}

int CVUIFreehandMPR::MakeSamplePoint_Batch(double slabVoxels)
{
    IVParameter* params = ViewParams();
    CVPoint3D<double> offset;
    // Everything that can fail beforehand is checked here, so a refusal leaves the batch
    // parameters untouched.
    if (params == nullptr || mpr::ConverterOf(m_pView) == nullptr || m_line.GetNumPoint() < 1 || !CopyOffset(offset))
        return 0;
    const CString fu(L"MPR");
    const int u = m_pView->GetFUIndex();
    WriteBatchSlabs(params, fu, u, slabVoxels, false);
    for (int i = 0; i < m_nBatchNumber; ++i) {
        // The copies lie around the drawn path, which is the one with k = 0. Five copies run from
        // -2 to 2; four run from -2 to 1, the extra one on the negative side. The ids count from 0
        // with i.
        const int k = i - m_nBatchNumber / 2;
        WriteSamples(CVPoint3D<double>(k * offset.x, k * offset.y, 0.0),
                     CVParamIDGen::GenID(fu, u, corbant::kMPRDepthAxis, i), nullptr,
                     CVParamIDGen::GenID(fu, u, corbant::kMPRBatchSamples, i));
    }
    return 2;
}
