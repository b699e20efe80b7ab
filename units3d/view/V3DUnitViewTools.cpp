// The unit view under the toolbox's tools: a left drag pans, zooms or turns through the base
// view's operations, which write the view parameter; the parameter hands those writes back
// here, and each goes to what the cell under the drag shows: the perspective camera of a
// rendering, or the plane of a reslice or of the projection.
#include "units3d/view/V3DUnitView.h"
#include "ui/WinUserConst.h"

#include "Gorvane/VUI3DBoundingBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/WinUserConst.h"
#include "units3d/common/Units3DTools.h"
#include "units3d/common/V3DUnitParam.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>

namespace v3dunitviewtools {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
// The limits bound a cell's zoom factor, where DoFit sets 1.0, and apply to planes; a rendering's
// zoom goes to MoveCamera without them.
constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 50.0;

bool IsDragTool(DWORD tool)
{
    return tool == units3d::kToolZoom || tool == units3d::kToolPan || tool == units3d::kToolRotate;
}

} // namespace v3dunitviewtools

void CV3DUnitView::AddUnitTools()
{
    // The hook holds a bare pointer to the view, so m_camera must not call it after the view is
    // gone.
    if (m_camera != nullptr)
        m_camera->SetViewingHook([this](bool set, unsigned int which, void* value, void* extra) {
            return ViewingChange(set, which, value, extra);
        });
}

// Gives 0, which is no drag tool, when the state can't be found or belongs to another group. Both
// numbers start at 0, so a GetParam that writes nothing ends the same way.
DWORD CV3DUnitView::CurrentTool()
{
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    CVStateVariables* states = manager != nullptr ? manager->GetStateVariable(GetStateName()) : nullptr;
    if (states == nullptr)
        return 0;
    unsigned int group = 0;
    unsigned int state = 0;
    states->GetParam(1, &group, &state);
    return group == 10100 ? state : 0;
}

// The range test covers a drag cell left over from a larger set of cells. The fallback is an index
// even when there are no cells, so callers must know that m_cells is not empty before using it.
int CV3DUnitView::ToolCell() const
{
    const int count = static_cast<int>(m_cells.size());
    if (m_toolCell >= 0 && m_toolCell < count)
        return m_toolCell;
    // Keys and the wheel act on the rendering or the projection, else on the oblique plane.
    return count == 4 ? 3 : 0;
}

int CV3DUnitView::StartToolDrag(unsigned int flags, POINT* point)
{
    // Left button alone: with the right one also down the press is left to others.
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || (flags & MK_RBUTTON) != 0)
        return 0;
    const DWORD tool = CurrentTool();
    if (!v3dunitviewtools::IsDragTool(tool) || !m_reason.IsEmpty() || !AttachVolume())
        return 0;
    const int cell = CellAt(*point);
    if (cell < 0)
        return 0;
    // The straight reslices of MPR keep their orientation: only the oblique plane turns.
    const CV3DCellView::Kind kind = m_cells[static_cast<size_t>(cell)].kind;
    if (tool == units3d::kToolRotate && kind != CV3DCellView::kRendering && kind != CV3DCellView::kProjection &&
        kind != CV3DCellView::kOblique)
        return 0;
    // The tool is kept for the whole drag, so choosing another one midway does not change it. From
    // here ToolCell answers with this cell, which is how the parameter writes of a drag find it
    // even when the pointer has moved over another cell.
    m_toolDrag = tool;
    m_toolCell = cell;
    m_boxCell = cell;
    m_last = *point;
    return 2;
}

int CV3DUnitView::DragTool(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    // If the volume goes away during the drag, the drag ends here.
    if (!AttachVolume()) {
        m_toolDrag = 0;
        return 0;
    }
    const CPoint offset(point->x - m_last.x, point->y - m_last.y);
    // A move without distance still counts as taken, but costs no rendering.
    if (offset.x == 0 && offset.y == 0)
        return 2;
    // The turn's trackball starts where this step starts.
    SetDragStartPoint(m_last);
    // This must follow SetDragStartPoint, which needs the old point. Each step then covers just
    // the way since the last one, so the steps add up to the whole drag.
    m_last = *point;
    int changed = 0;
    if (m_toolDrag == units3d::kToolZoom)
        changed = DoZoom(offset);
    else if (m_toolDrag == units3d::kToolPan)
        changed = DoPan(offset);
    else
        changed = DoRotate(offset);
    Cell& cell = m_cells[static_cast<size_t>(ToolCell())];
    // By now the operation has come back through ViewingChange and altered the camera or the
    // plane, so what is left is to show it. A result other than 2 means nothing moved.
    if (changed == 2) {
        if (cell.kind == CV3DCellView::kRendering)
            RequestRendering(false);
        else
            RenderCell(cell, true);
    }
    m_boundingBox->Dragging(flags, point);
    Redraw();
    return 2;
}

int CV3DUnitView::EndToolDrag(unsigned int flags, POINT* point)
{
    // The cell has to be looked up before m_toolCell is reset, or ToolCell would answer with the
    // default cell instead of the dragged one.
    Cell& cell = m_cells[static_cast<size_t>(ToolCell())];
    if (cell.kind == CV3DCellView::kRendering)
        RequestRendering(true);
    else
        cell.dirty = true;
    m_toolDrag = 0;
    m_toolCell = -1;
    m_boundingBox->EndDragging(flags, point);
    Redraw();
    return 2;
}

int CV3DUnitView::ViewingChange(bool set, unsigned int which, void* value, void* extra)
{
    // A resize fits the cells anew; the base's carried zoom is not wanted.
    if (m_placing || value == nullptr || m_cells.empty())
        return 0;
    // A preset is handled before the cell is chosen because ShowFromSide turns every projection
    // and rendering cell, not just the one under the drag. It can be set but not read.
    if (which == corbant::kViewing3DOrientationPreset)
        return set ? ShowFromSide(*static_cast<int*>(value)) : 0;
    Cell& cell = m_cells[static_cast<size_t>(ToolCell())];
    if (cell.kind == CV3DCellView::kRendering)
        return m_camera->MoveCamera(set, which, value, extra, cell.rect.Height());
    return PlaneViewingChange(cell, set, which, value, extra);
}

// Of the reads only the zoom is answered. A write that returns 0 has left the cell as it was; one
// that succeeds marks it dirty.
int CV3DUnitView::PlaneViewingChange(Cell& cell, bool set, unsigned int which, void* value, void* extra)
{
    namespace tools = v3dunitviewtools;
    PICTURE_PLANE& plane = cell.plane;
    if (!set) {
        if (which != corbant::kViewing3DZoom)
            return 0;
        *static_cast<double*>(value) = cell.zoom;
        return 2;
    }
    switch (which) {
    case corbant::kViewing3DZoom:
    case corbant::kViewing3DZoomAbsolute: {
        const double given = *static_cast<const double*>(value);
        // The plain id multiplies and the absolute one replaces: at a zoom of 2, a value of 1.5
        // gives 3 with the first and 1.5 with the second.
        const double zoom = which == corbant::kViewing3DZoom ? cell.zoom * given : given;
        // Tested before the clamp, which would let a NaN through.
        if (!std::isfinite(zoom) || !(zoom > 0.0))
            return 0;
        cell.zoom = std::clamp(zoom, tools::kMinimumZoom, tools::kMaximumZoom);
        break;
    }
    case corbant::kViewing3DPan: {
        if (cell.rect.Width() <= 0 || plane.width < 1 || !(plane.mmPerPixel > 0.0))
            return 0;
        const int* d = static_cast<const int*>(value);
        // Millimetres a screen pixel: the plane's picture is stretched over the cell.
        const double mm = plane.mmPerPixel * plane.width / cell.rect.Width();
        // The centre moves against the drag so that the picture follows the pointer. With 0.5 mm a
        // pixel and 512 pixels over a 1024 wide cell, a screen pixel is 0.25 mm, and a drag of 40
        // pixels to the right moves the centre 10 mm to the left.
        plane.centre = CVVect4D(plane.centre.x - (plane.right.x * d[0] + plane.down.x * d[1]) * mm,
                                plane.centre.y - (plane.right.y * d[0] + plane.down.y * d[1]) * mm,
                                plane.centre.z - (plane.right.z * d[0] + plane.down.z * d[1]) * mm, 1.0);
        break;
    }
    case corbant::kViewing3DRotateAxis: {
        const double degrees = *static_cast<const double*>(value);
        if (extra == nullptr || !std::isfinite(degrees) || degrees == 0.0 ||
            (cell.kind != CV3DCellView::kProjection && cell.kind != CV3DCellView::kOblique))
            return 0;
        const CVVect4D& screen = *static_cast<const CVVect4D*>(extra);
        CVVect4D normal = plane.right.CrossProduct(plane.down);
        normal.w = 0.0;
        // The axis arrives in screen terms, as parts along right, down and the normal, and is
        // rebuilt in patient axes. A screen axis of (0, 1, 0) becomes the plane's down, a turn
        // about the vertical of the picture.
        CVVect4D axis(plane.right.x * screen.x + plane.down.x * screen.y + normal.x * screen.z,
                      plane.right.y * screen.x + plane.down.y * screen.y + normal.y * screen.z,
                      plane.right.z * screen.x + plane.down.z * screen.y + normal.z * screen.z, 0.0);
        if (axis.Normalize() == 0)
            return 0;
        // The volume turning one way is the plane turning the other way.
        CVMatrix4D turn;
        turn.Rotate(axis, -degrees * tools::kDegree);
        CVVect4D right = turn.TransformVect3D(plane.right);
        CVVect4D down = turn.TransformVect3D(plane.down);
        right.w = down.w = 0.0;
        // Restoring unit length after each turn keeps rounding from building up over a long drag.
        // Both vectors are checked before either is stored, so the plane is never half turned.
        if (right.Normalize() == 0 || down.Normalize() == 0)
            return 0;
        plane.right = right;
        plane.down = down;
        break;
    }
    default:
        return 0;
    }
    cell.dirty = true;
    return 2;
}

int CV3DUnitView::DoFit(int flag)
{
    (void)flag;
    if (m_placing || m_volume == nullptr)
        return 0;
    bool rendering = false;
    for (Cell& cell : m_cells) {
        cell.zoom = 1.0;
        rendering = rendering || cell.kind == CV3DCellView::kRendering;
    }
    // With a rendering among the cells the camera is placed anew and the planes stay; otherwise
    // the planes are reset.
    if (rendering) {
        PlaceCamera();
        m_camera->ResetCameraScale();
        RequestRendering(true);
    } else {
        ResetPlanes();
    }
    Redraw();
    return 2;
}

int CV3DUnitView::ResetZoom(int refresh)
{
    // Resetting the zoom is a whole fit, so the camera's place or the planes are reset with it.
    return DoFit(refresh);
}
