// The unit view under the wheel and the keys. Both go through the base view: the wheel steps a
// cine or batch bar when one is shown, else turns the rendering and the projection about the
// viewing axis; the key map's actions zoom, turn and fit. The writes reach the cell under the
// mouse through the camera's viewing hook. The reslices of "MPR" and the fly-through cameras
// of "Endo" and "Colon" keep their own notch: a voxel through the volume, a step ahead.
#include "units3d/view/V3DUnitView.h"

#include "api/framework/ZeltoTrace.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "units3d/colon/ColonLumenCentre.h"
#include "units3d/vr/V3DUnitCaster.h"
#include "units3d/common/V3DUnitPaneStates.h"
#include "units3d/voi/V3DUnitVOI.h"
#include "units3d/common/V3DUnitParam.h"

#include <algorithm>

namespace v3dunitviewkeys {

constexpr short kCameraStep = 10;
constexpr unsigned int kKeyHome = 0x24;

// The cells whose wheel is the base view's turn; the others keep the unit's own notch.
bool TurnsOnWheel(CV3DCellView::Kind kind, const CString& unit)
{
    return kind == CV3DCellView::kProjection || (kind == CV3DCellView::kRendering && unit == L"VR");
}

// Restores the cell the base view's operations go to once an event is done with it.
class ToolCellScope {
public:
    ToolCellScope(int& slot, int cell) : m_slot(slot), m_kept(slot)
    {
        if (cell >= 0)
            m_slot = cell;
    }
    ~ToolCellScope() { m_slot = m_kept; }
    ToolCellScope(const ToolCellScope&) = delete;
    ToolCellScope& operator=(const ToolCellScope&) = delete;

private:
    int& m_slot;
    int m_kept;
};

} // namespace v3dunitviewkeys

int CV3DUnitView::Wheel(unsigned int flags, short delta, CPoint point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (m_voi != nullptr && m_voi->OfferWheel(flags, delta, point) == 2)
        return 2;
    // Shift + wheel sets the segmentation brush's width.
    if (OfferSegmentWheel(flags, delta, point) == 2)
        return 2;
    const int index = CellAt(point);
    if (index < 0 || !m_reason.IsEmpty() || !AttachVolume())
        return 0;
    Cell& cell = m_cells[static_cast<size_t>(index)];
    if (v3dunitviewkeys::TurnsOnWheel(cell.kind, m_unitName) || IsShowCineControl() != 0 ||
        IsShowBatchControl() != 0) {
        const v3dunitviewkeys::ToolCellScope scope(m_toolCell, index);
        const int result = CV3DView::Wheel(flags, delta, point);
        if (result >= 2)
            ShowViewingChange(index);
        return result;
    }
    // The components over the view come first, as in the base view.
    const int base = CVView::Wheel(flags, delta, point);
    if (base >= 2)
        return base;
    return UnitNotch(cell, delta);
}

int CV3DUnitView::UnitNotch(Cell& cell, short delta)
{
    if (delta == 0)
        return 0;
    if (cell.kind == CV3DCellView::kRendering) {
        double before[9] = {};
        const bool inside = CameraInLumen(before);
        short forward = delta > 0 ? v3dunitviewkeys::kCameraStep : static_cast<short>(-v3dunitviewkeys::kCameraStep);
        m_camera->SetParam(corbant::kCameraForwardStep, &forward, nullptr);
        if (!KeepInLumen(before, inside, L"wheel"))
            m_notice.Empty();
        RequestRendering(true);
        Redraw();
        return 2;
    }
    if (cell.kind == CV3DCellView::kProjection)
        return 0;
    CVVect4D n = cell.plane.right.CrossProduct(cell.plane.down);
    n.w = 0.0;
    if (n.Normalize() == 0)
        return 0;
    const double step = m_reslicer.VoxelStepAlong(n) * (delta > 0 ? 1.0 : -1.0);
    cell.plane.centre = CVVect4D(cell.plane.centre.x + n.x * step, cell.plane.centre.y + n.y * step,
                                 cell.plane.centre.z + n.z * step, 1.0);
    cell.dirty = true;
    Redraw();
    return 2;
}

bool CV3DUnitView::CameraInLumen(double before[9]) const
{
    return m_camera != nullptr && m_volume != nullptr && m_camera->GetCameraParam(corbant::kCameraAll, before, nullptr) == 2 &&
           colonlumen::InClosedAir(*m_volume, CVPoint3D<double>(before[0], before[1], before[2]));
}

bool CV3DUnitView::TakeBackOutOfLumen(const double before[9], const wchar_t* move)
{
    double after[9] = {};
    if (m_camera == nullptr || m_volume == nullptr || m_camera->GetCameraParam(corbant::kCameraAll, after, nullptr) != 2 ||
        colonlumen::InAir(*m_volume, CVPoint3D<double>(after[0], after[1], after[2])))
        return false;
    double back[9];
    std::copy_n(before, 9, back);
    m_camera->SetParam(corbant::kCameraAll, back, nullptr);
    m_notice = kLumenWallNotice;
    ZeltoTraceEx(L"units3d camera kept in the lumen by the %s\n", move);
    return true;
}

bool CV3DUnitView::KeepInLumen(const double before[9], bool inside, const wchar_t* move)
{
    if (!inside)
        return false;
    if (TakeBackOutOfLumen(before, move))
        return true;
    if (m_notice == kLumenWallNotice)
        m_notice.Empty();
    return false;
}

int CV3DUnitView::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    // A key acts on the cell under the mouse; outside the cells on the unit's main one.
    const V3DUnitStateScope states(GetStateName(), this);
    const int index = CellAt(point);
    const v3dunitviewkeys::ToolCellScope scope(m_toolCell, index);
    if (m_voi != nullptr && m_voi->OfferKey(key, flags) == 2)
        return 2;
    if (OfferSegmentKey(key, repeat, flags, point) == 2)
        return 2;
    if (OfferAnnotationKey(key, repeat, flags, point) == 2)
        return 2;
    // The keys that turn or zoom the rendering move its camera: from a lumen it stays inside as
    // on the wheel. Home puts the camera back where it started, outside: a way out on purpose.
    const int cell = ToolCell();
    const bool rendering = cell >= 0 && cell < static_cast<int>(m_cells.size()) &&
                           m_cells[static_cast<size_t>(cell)].kind == CV3DCellView::kRendering;
    double before[9] = {};
    const bool inside = rendering && key != v3dunitviewkeys::kKeyHome && CameraInLumen(before);
    const int result = CV3DView::KeyDown(key, repeat, flags, point);
    if (result == 2)
        KeepInLumen(before, inside, L"keys");
    if (result == 2 && m_volume != nullptr)
        ShowViewingChange(ToolCell());
    return result;
}

void CV3DUnitView::ShowViewingChange(int index)
{
    if (index < 0 || index >= static_cast<int>(m_cells.size()))
        return;
    Cell& cell = m_cells[static_cast<size_t>(index)];
    if (cell.kind == CV3DCellView::kRendering)
        RequestRendering(true);
    else
        cell.dirty = true;
    Redraw();
}

void CV3DUnitView::TraceCamera()
{
    // The camera of each refined picture, for the traces of a run under test.
    double camera[9] = {};
    if (m_camera == nullptr || m_camera->GetCameraParam(corbant::kCameraAll, camera, nullptr) != 2)
        return;
    ZeltoTraceEx(L"units3d camera %s %.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", m_unitName.GetString(), camera[0],
                 camera[1], camera[2], camera[3], camera[4], camera[5], camera[6], camera[7], camera[8]);
}
