/*
 * Lets the user lay a path vertex by vertex on a view and keeps the stored path and the curved
 * image's samples in step with it. Events pass the checks for the current action and for a 3D MPR
 * view, then go to CVUIFreehandPolyLine, which edits m_line and returns a code that selects
 * storing and resampling. UpdateData brings the path back from the parameters.
 * CVUIFreehandPolyLine::m_mode is 1 while the path is being laid, and m_nBatchState moves the same
 * mouse actions over to the batch interval or the scout image.
 */
#include "mpr/VUIFreehandPolylineMPR.h"

#include "mpr/MPRFreehandPath.h"
#include "mpr/MPRPathDrawing.h"
#include "mpr/MPRSampleDirection.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/WinUserConst.h"

#include <cmath>

namespace freehandpolylinempr {

constexpr unsigned int kToolAction = 10503;
constexpr unsigned int kZoom = 10101;
constexpr int kWheelNotch = 120;

constexpr unsigned short kCursorLaying = 327;
constexpr unsigned short kCursorCentre = 319;
constexpr unsigned short kCursorNo3DMPR = 336;
constexpr unsigned short kCursorScout = 30019;

// Must agree with the base class's HitTest results. The centre is the only handle this tool acts
// on by itself.
enum Hit { kHitNone = 0, kHitLaying = 1, kHitCentre = 2 };

} // namespace freehandpolylinempr

CVUIFreehandPolylineMPR::CVUIFreehandPolylineMPR(CVView* view) : CVMPRFreehandTool(view)
{
    m_fuIndex = view != nullptr ? view->GetFUIndex() : 0;
    m_showCentre = 1;
}

CVUIFreehandPolylineMPR::~CVUIFreehandPolylineMPR() = default;

// ---- lookups ----

CString CVUIFreehandPolylineMPR::ViewFUName() const
{
    return mpr::FUNameOf(m_pView);
}

std::uint64_t CVUIFreehandPolylineMPR::MPR3Id(unsigned int param)
{
    return CVParamIDGen::GenID(CString(L"MPR"), 3, param, GetComponentID());
}

// Reads the zoom under an empty unit name and the index kept at construction. CopyOffset does not
// use this but reads the zoom under the view's own unit name and index.
double CVUIFreehandPolylineMPR::ReadZoom(IVParameter* params)
{
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, freehandpolylinempr::kZoom, 0), &zoom, nullptr);
    return std::isfinite(zoom) ? zoom : 1.0;
}

// ---- when the tool is active ----

int CVUIFreehandPolylineMPR::IsValidToolAttribute()
{
    if (m_nBatchState == 4)
        return 0;
    // Show is called only if the check changes this to 0 or more; -1 leaves the visibility alone.
    int show = -1;
    const int result =
        mpr::CheckToolAction(RootView(), m_pView, freehandpolylinempr::kToolAction, m_batchOnly, show);
    if (show >= 0)
        Show(show);
    return result;
}

int CVUIFreehandPolylineMPR::IsBatchOn()
{
    return mpr::IsBatchOnFor(m_pView);
}

void CVUIFreehandPolylineMPR::UpdateMouseCursor()
{
    using namespace freehandpolylinempr;
    if (CVUIFreehandPolyLine::m_mode == 1)
        mpr::SetRootCursor(RootView(), kCursorLaying);
    else if (CVUIFreehandPolyLine::m_mode == 2 && m_hit == kHitCentre)
        mpr::SetRootCursor(RootView(), kCursorCentre);
}

// ---- exchange of the path ----

int CVUIFreehandPolylineMPR::UpdateDataFreehand(IVParameter* params)
{
    m_line = mpr::LoadPath(params, m_fuIndex, GetComponentID());
    return 2;
}

int CVUIFreehandPolylineMPR::UpdateDataThickness(IVParameter* params)
{
    double voxels = 0.0;
    params->GetParam(MPR3Id(corbant::kMPRSlab), &voxels, nullptr);
    const double pixels = ReadZoom(params) * voxels;
    m_slabPixels = std::isfinite(pixels) ? pixels : 0.0;
    return 2;
}

int CVUIFreehandPolylineMPR::UpdateData()
{
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return 0;
    // The thickness comes first so that it is current even when the path turns out to belong to
    // another owner and the tool resets.
    UpdateDataThickness(params);
    if (mpr::ReadPathOwner(params, GetComponentID()) != GetOwnerName()) {
        Reset();
        return 0;
    }
    UpdateDataFreehand(params);
    return 2;
}

// ---- sampling ----

int CVUIFreehandPolylineMPR::MakeSamplePoint()
{
    IVParameter* params = ViewParams();
    // Two points are the least that give a path with a direction, so below that nothing is
    // written, not even the laying flag.
    if (m_enabled == 0 || params == nullptr || mpr::ConverterOf(m_pView) == nullptr || m_line.GetNumPoint() < 2)
        return 0;
    // The flag goes out ahead of the samples and is 1 only while the path is still being laid. The
    // first call after laying ends puts it back to 0.
    int laying = CVUIFreehandPolyLine::m_mode == 1 ? 1 : 0;
    params->SetParam(MPR3Id(corbant::kMPRImageIsSlab), &laying, nullptr);
    if (!m_sampler.Write(m_pView, m_line, m_fuIndex, GetComponentID(), CVPoint3D<double>(0.0, 0.0, 0.0),
                         MPR3Id(corbant::kMPRDepthAxis), &m_pathKind, MPR3Id(corbant::kMPRSamples)))
        return 0;
    // Set only after the samples have been written; a failed write returns above and leaves the
    // value as it was.
    int one = 1;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kMPRKeptValueB, GetComponentID()), &one, nullptr);
    return 2;
}

// ---- component operations ----

int CVUIFreehandPolylineMPR::Select(POINT* point)
{
    using namespace freehandpolylinempr;
    if (IsValidToolAttribute() == 0 || m_batchOnly != 0 || IsExist3DMPRView() == 0)
        return 0;
    // This stands before the enabled check, so a press beside the path is claimed for the interval
    // drag even when the tool is disabled.
    if (m_nBatchState == 1 && m_hit == kHitNone)
        return 2;
    if (m_enabled == 0)
        return 0;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    // With batch making on, a press beside the path shows and enables the tool but returns 0, so
    // the press itself is not claimed.
    if (IsBatchOn() != 0 && m_hit == kHitNone) {
        Show(1);
        Enable(1);
        return 0;
    }
    const int result = CVUIFreehandPolyLine::Select(point);
    if (result != 0)
        return result;
    // The base class may decline a press that still lies on a handle; it is then claimed here.
    return m_hit != kHitNone ? 2 : 0;
}

int CVUIFreehandPolylineMPR::StartDragging(unsigned int flags, POINT* point)
{
    // Control together with a button is refused, while Control alone is not. Dragging is stricter
    // and refuses Control in any case.
    const bool button = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    if (((flags & MK_CONTROL) && button) || m_enabled == 0 || point == nullptr || IsValidToolAttribute() == 0 ||
        IsExist3DMPRView() == 0)
        return 0;
    m_last = *point;
    // Remembered so that EndDragging can tell a right click from a right drag in the batch states.
    if (m_nBatchState != 0 && (flags & MK_RBUTTON))
        m_rightPress = *point;
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hit == freehandpolylinempr::kHitNone)
        return 2;
    if (m_nBatchState == 3)
        return m_pointerInScout;
    return CVUIFreehandPolyLine::StartDragging(flags, point);
}

int CVUIFreehandPolylineMPR::Dragging(unsigned int flags, POINT* point)
{
    using namespace freehandpolylinempr;
    if ((flags & MK_CONTROL) || m_enabled == 0 || point == nullptr)
        return 0;
    if (m_nBatchState == 1 && (flags & MK_LBUTTON) && m_hit == kHitNone) {
        // The position is passed as a copy and stored back, so that each move adds only its own
        // distance to the interval.
        CPoint last = m_last;
        const int result = OffsetBatchInterval(point, last);
        m_last = last;
        return result;
    }
    if (m_nBatchState == 3 && !mpr::SetRootCursor(RootView(), kCursorScout))
        return 0;
    if (IsValidToolAttribute() == 0)
        return 0;
    if (m_nBatchState == 3 && CVUIFreehandPolyLine::m_mode == 2)
        return DragScout(flags, point);
    DWORD group = 0, action = 0;
    if (!mpr::ReadMouseAction(RootView(), group, action))
        return 0;
    if (group == corbant::kActionGroupMPRTools && IsExist3DMPRView() == 0) {
        mpr::SetRootCursor(RootView(), kCursorNo3DMPR);
        return 0;
    }
    UpdateMouseCursor();
    const int result = CVUIFreehandPolyLine::Dragging(flags, point);
    const int n = m_line.GetNumPoint();
    // Code 2 stores and resamples on each move once there are 3 points, which while laying means
    // two placed vertices and the moving one. Code 10 needs only 2 points and resamples without
    // storing.
    switch (result) {
    case 1:
        return 1;
    case 2:
        if (n >= 3) {
            SetFreehandToParam();
            MakeSamplePoint();
        }
        return 2;
    case 10:
        if (n >= 2)
            MakeSamplePoint();
        return 10;
    default:
        return 0;
    }
}

int CVUIFreehandPolylineMPR::EndDragging(unsigned int flags, POINT* point)
{
    const bool button = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    if (((flags & MK_CONTROL) && button) || m_enabled == 0 || point == nullptr || IsExist3DMPRView() == 0 ||
        IsValidToolAttribute() == 0)
        return 0;
    // A right button released on the very pixel where it went down is a click and never reaches
    // the base class. A shift of a single pixel makes it a drag, which goes on.
    if (m_nBatchState != 0 && (flags & MK_RBUTTON) && point->x == m_rightPress.x && point->y == m_rightPress.y)
        return 2;
    const int result = CVUIFreehandPolyLine::EndDragging(flags, point);
    if (result == 2 || result == 6) {
        SetFreehandToParam();
        MakeSamplePoint();
    }
    return result;
}

int CVUIFreehandPolylineMPR::DClick(unsigned int flags, CPoint point)
{
    if (IsValidToolAttribute() == 0 || m_enabled == 0 || IsExist3DMPRView() == 0 || ViewParams() == nullptr)
        return 0;
    POINT p = point;
    // Batch editing is entered only from state 0. With batch making off, a double click on the
    // centre goes on to the base class.
    if (m_nBatchState == 0 && IsBatchOn() != 0 &&
        CVUIFreehandPolyLine::HitTest(&p) == freehandpolylinempr::kHitCentre) {
        EnterBatchEditing();
        m_hit = freehandpolylinempr::kHitNone;
        return 2;
    }
    const int result = CVUIFreehandPolyLine::DClick(flags, point);
    // The point count is checked because these codes can come with a path too short to sample,
    // which is then neither stored nor resampled.
    if ((result == 5 || result == 8) && m_line.GetNumPoint() >= 2) {
        SetFreehandToParam();
        MakeSamplePoint();
    }
    return result;
}

int CVUIFreehandPolylineMPR::ThicknessWheel(short delta)
{
    IVParameter* params = ViewParams();
    double voxels = 0.0;
    params->GetParam(MPR3Id(corbant::kMPRSlab), &voxels, nullptr);
    if (!std::isfinite(voxels))
        voxels = 0.0;
    // The division drops part of a notch, so a delta of 180 counts as 1. The current thickness is
    // taken from the parameters, not worked back from the pixels on screen.
    double written = mpr::SlabAfterNotches(m_pView, voxels, delta / freehandpolylinempr::kWheelNotch,
                                           ReadZoom(params), m_slabPixels);
    params->SetParam(MPR3Id(corbant::kMPRSlab), &written, nullptr);
    return 2;
}

int CVUIFreehandPolylineMPR::Wheel(unsigned int flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    if (m_enabled == 0 || IsExist3DMPRView() == 0 || ViewParams() == nullptr)
        return 0;
    const int notches = delta / freehandpolylinempr::kWheelNotch;
    if (m_nBatchState == 1) {
        if (notches == 0)
            return 0;
        // One step per wheel event, whatever its size, and the batch bar is refreshed only when
        // the number really changed.
        const int stepped = notches > 0 ? IncreaseBatchNumber() : DecreaseBatchNumber();
        if (stepped != 0)
            if (CVView* root = RootView())
                root->UpdateBatchValue();
        return 2;
    }
    if (m_nBatchState == 0 && IsValidToolAttribute() != 0 && m_hit == freehandpolylinempr::kHitCentre)
        return ThicknessWheel(delta);
    return 0;
}

// ---- drawing ----

int CVUIFreehandPolylineMPR::Draw(CDC* dc)
{
    if (dc == nullptr || IsValidToolAttribute() == 0 || m_visible == 0 || m_nBatchState == 4)
        return 0;
    if (m_nBatchState == 1) {
        DrawBatchLine(dc);
        // The path is painted over the batch lines in the selected colour. The field is restored
        // at once, as ordinary drawing uses it too.
        const COLORREF kept = m_lineColour;
        m_lineColour = m_selectedColour;
        CVUIFreehandPolyLine::Draw(dc);
        m_lineColour = kept;
        return 2;
    }
    // The scout image is painted in states 2 and 3, and the path itself is left out there.
    if (m_nBatchState == 2 || m_nBatchState == 3)
        DrawScoutImage(dc, m_pView);
    if (m_nBatchState != 0)
        return 2;
    const int result = CVUIFreehandPolyLine::Draw(dc);
    // While the path is laid its last vertex is the rubber band, no part of the path.
    const int n = m_line.GetNumPoint() - (CVUIFreehandPolyLine::m_mode == 1 ? 1 : 0);
    // With 3 vertices while laying, n is 2 and the slab lines appear; with 2 vertices it is 1 and
    // they do not. Widths below one pixel are not drawn.
    if (m_slabPixels < 1.0 || n < 2)
        return result;
    mpr::DrawSlabLines(dc, m_line, n, m_slabPixels, m_lineColour);
    return 2;
}

// ---- batch ----

std::uint64_t CVUIFreehandPolylineMPR::ScoutId(int image)
{
    return CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), corbant::kBatchScout, image);
}

bool CVUIFreehandPolylineMPR::CopyOffset(CVPoint3D<double>& offset)
{
    IVParameter* params = ViewParams();
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (params == nullptr || calculator == nullptr)
        return false;
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), freehandpolylinempr::kZoom, 0), &zoom,
                     nullptr);
    double pixels = 0.0;
    // A failed conversion returns before the offset is assigned, so callers must use it only on
    // true.
    if (calculator->ConvertReal2Pixel(static_cast<unsigned int>(m_pView->GetRelationID()), GetParallelInterval(),
                                      &pixels, zoom) == 0)
        return false;
    offset = CalcCenterOffset(pixels);
    return true;
}

int CVUIFreehandPolylineMPR::MakeSamplePoint_Batch(double slabVoxels)
{
    IVParameter* params = ViewParams();
    CVPoint3D<double> offset;
    if (params == nullptr || mpr::ConverterOf(m_pView) == nullptr || m_line.GetNumPoint() < 1 || !CopyOffset(offset))
        return 0;
    const CString fu = ViewFUName();
    const int u = m_pView->GetFUIndex();
    WriteBatchSlabs(params, fu, u, slabVoxels);
    for (int i = 0; i < m_nBatchNumber; ++i) {
        // Places the copies on both sides of the drawn path: 7 copies take k from -3 to 3, and 2
        // copies take -1 and 0. The shift lies in the x and y of the view only.
        const int k = i - m_nBatchNumber / 2;
        // The null stands where MakeSamplePoint passes m_pathKind, so the copies leave that field
        // alone. The result of each write is not looked at, and 2 does not prove that every copy
        // was made.
        m_sampler.Write(m_pView, m_line, m_fuIndex, GetComponentID(), CVPoint3D<double>(k * offset.x, k * offset.y, 0.0),
                        CVParamIDGen::GenID(fu, u, corbant::kMPRDepthAxis, i), nullptr,
                        CVParamIDGen::GenID(fu, u, corbant::kMPRBatchSamples, i));
    }
    return 2;
}
