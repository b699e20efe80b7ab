// The unit view's volume boxes: the whole volume and its crop box outlined while a drag turns
// the rendering, the projection or the oblique reslice, and the crop box under the crop tool,
// both over the cell they are drawn for; the projection keeps within the crop box.
#include "units3d/view/V3DUnitView.h"
#include "units3d/common/V3DUnitPaneStates.h"

#include "Gorvane/VUI3DBoundingBox.h"
#include "Gorvane/VUI3DCrop.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/voi/V3DUnitVOI.h"

#include <algorithm>

namespace v3dunitboxes {

// The perspective camera's device square (-1 to 1 each way) onto the cell.
CVMatrix4D DeviceToCell(const CRect& cell)
{
    return CVMatrix4D(cell.Width() / 2.0, 0, 0, cell.left + cell.Width() / 2.0, 0, cell.Height() / 2.0, 0,
                      cell.top + cell.Height() / 2.0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Patient millimetres onto the cell that shows the plane's picture stretched over it, the depth
// in pixels along the plane's normal.
CVMatrix4D PatientToCell(const PICTURE_PLANE& plane, const CRect& cell)
{
    const double sx = static_cast<double>(cell.Width()) / plane.width / plane.mmPerPixel;
    const double sy = static_cast<double>(cell.Height()) / plane.height / plane.mmPerPixel;
    CVVect4D normal = plane.right.CrossProduct(plane.down);
    normal.w = 0.0;
    normal.Normalize();
    const CVVect4D& r = plane.right;
    const CVVect4D& d = plane.down;
    const CVVect4D& c = plane.centre;
    const double x0 = cell.left + cell.Width() / 2.0 - 0.5 - sx * r.DotProduct(c);
    const double y0 = cell.top + cell.Height() / 2.0 - 0.5 - sy * d.DotProduct(c);
    const double depth = 1.0 / plane.mmPerPixel;
    return CVMatrix4D(sx * r.x, sx * r.y, sx * r.z, x0, sy * d.x, sy * d.y, sy * d.z, y0, depth * normal.x,
                      depth * normal.y, depth * normal.z, -depth * normal.DotProduct(c), 0, 0, 0, 1);
}

} // namespace v3dunitboxes

void CV3DUnitView::AddVolumeBoxes()
{
    m_boundingBox = new CVUI3DBoundingBox;
    m_crop = new CVUI3DCrop;
    AddComponent(m_boundingBox);
    AddComponent(m_crop);
    if (m_camera != nullptr)
        m_camera->SetOverlayMatrix([this](CVMatrix4D& matrix) { return OverlayMatrix(matrix); });
}

int CV3DUnitView::BoxCell() const
{
    const int count = static_cast<int>(m_cells.size());
    if (m_boxCell >= 0 && m_boxCell < count)
        return m_boxCell;
    // The oblique reslice of the four MPR cells, else the one cell.
    return count == 4 ? 3 : 0;
}

bool CV3DUnitView::OverlayMatrix(CVMatrix4D& matrix) { return CellMatrix(BoxCell(), matrix); }

bool CV3DUnitView::CellMatrix(int index, CVMatrix4D& matrix) const
{
    if (m_volume == nullptr || index < 0 || index >= static_cast<int>(m_cells.size()))
        return false;
    const Cell& cell = m_cells[static_cast<size_t>(index)];
    if (cell.rect.IsRectEmpty())
        return false;
    if (cell.kind == CV3DCellView::kRendering) {
        CVMatrix4D device;
        if (m_camera == nullptr || m_camera->GetCameraParam(corbant::kViewing3DMatrix, &device, nullptr) != 2)
            return false;
        matrix = v3dunitboxes::DeviceToCell(cell.rect) * device;
        return true;
    }
    const PICTURE_PLANE& plane = cell.plane;
    if (plane.width < 1 || plane.height < 1 || !(plane.mmPerPixel > 0.0))
        return false;
    matrix = v3dunitboxes::PatientToCell(plane, cell.rect) * m_volume->GetCoordinateConverter()->GetMatrixNVStoPCS();
    return true;
}

void CV3DUnitView::DrawVolumeBoxes(CDC* dc)
{
    const int index = BoxCell();
    if (m_boundingBox == nullptr || index >= static_cast<int>(m_cells.size()))
        return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&m_cells[static_cast<size_t>(index)].rect);
    m_boundingBox->Draw(dc);
    m_crop->Draw(dc);
    dc->RestoreDC(saved);
}

int CV3DUnitView::StartDragging(unsigned int flags, POINT* point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (PressOTFPanel(flags, point) == 2)
        return 2;
    if (m_voi != nullptr && m_voi->OfferPress(flags, point) == 2)
        return 2;
    if (point != nullptr && m_crop != nullptr && m_crop->GetCropState() != 0 && (flags & MK_LBUTTON) != 0) {
        const int cell = CellAt(*point);
        if (cell >= 0)
            m_boxCell = cell;
        if (m_crop->StartDragging(flags, point) != 0) {
            m_cropping = true;
            Redraw();
            return 2;
        }
    }
    // Segmentation and measurements on the cells come before the drags of the view's own tools.
    if (OfferSegmentPress(flags, point) == 2)
        return 2;
    if (OfferAnnotationPress(flags, point) == 2)
        return 2;
    if (StartToolDrag(flags, point) == 2)
        return 2;
    if (OfferLocalizerPress(flags, point) == 2) {
        Redraw();
        return 2;
    }
    const int result = StartTurn(flags, point);
    if (result == 2)
        m_boxCell = m_dragCell;
    return result;
}

int CV3DUnitView::Dragging(unsigned int flags, POINT* point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    HoverOTFPanel(flags, point);
    if (m_voi != nullptr && m_voi->OfferMove(flags, point) == 2)
        return 2;
    if (m_toolDrag != 0)
        return DragTool(flags, point);
    if (!m_dragging && !m_cropping && OfferSegmentMove(flags, point) == 2)
        return 2;
    if (!m_dragging && !m_cropping && OfferAnnotationMove(flags, point) == 2)
        return 2;
    if (!m_dragging && !m_cropping && OfferLocalizerMove(flags, point) == 2) {
        Redraw();
        return 2;
    }
    if (m_cropping) {
        // The rays keep within the new box.
        if (m_crop->Dragging(flags, point) != 0)
            RequestRendering(false);
        Redraw();
        return 2;
    }
    if (!m_dragging) {
        // Hovering: the crop box's face under the mouse.
        if (m_crop != nullptr && m_crop->Dragging(flags, point) != 0)
            Redraw();
        return DragTurn(flags, point);
    }
    const int result = DragTurn(flags, point);
    if (result == 2 && m_boundingBox->Dragging(flags, point) != 0)
        Redraw();
    return result;
}

int CV3DUnitView::EndDragging(unsigned int flags, POINT* point)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (ReleaseOTFPanel(point) == 2)
        return 2;
    if (m_voi != nullptr && m_voi->OfferRelease(flags, point) == 2)
        return 2;
    if (m_toolDrag != 0)
        return EndToolDrag(flags, point);
    if (!m_dragging && !m_cropping && OfferSegmentRelease(flags, point) == 2)
        return 2;
    if (!m_dragging && !m_cropping && OfferAnnotationRelease(flags, point) == 2)
        return 2;
    if (m_cropping) {
        m_cropping = false;
        m_crop->EndDragging(flags, point);
        RequestRendering(true);
        Redraw();
        return 2;
    }
    const bool shown = m_boundingBox->IsVisible() != 0;
    const int result = EndTurn(flags, point);
    m_boundingBox->EndDragging(flags, point);
    if (shown)
        Redraw();
    return result;
}

bool CV3DUnitView::CropBox(double box[6]) const
{
    constexpr double kWhole[6] = {0, 1, 0, 1, 0, 1};
    std::copy_n(kWhole, 6, box);
    return m_camera != nullptr && m_camera->GetParam(gorvane::kParamVolumeBox, box, nullptr) == 2;
}

void CV3DUnitView::ClipToBox(const double box[6], SLAB_CLIP& clip) const
{
    CVCoordinateConverter* converter = m_volume != nullptr ? m_volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr)
        return;
    // The voxels' own extent on each normalised axis: a face on it or beyond cuts nothing, so
    // the whole box leaves the plain projection.
    const CVMatrix4D toNormal = converter->GetMatrixRVStoNVS();
    double low[3] = {1e300, 1e300, 1e300};
    double high[3] = {-1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        const CVVect4D c = toNormal * CVVect4D((corner & 1) ? m_volume->GetVolX() - 1 : 0,
                                               (corner & 2) ? m_volume->GetVolY() - 1 : 0,
                                               (corner & 4) ? m_volume->GetSliceNum() - 1 : 0, 1.0);
        const double v[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], v[a]);
            high[a] = std::max(high[a], v[a]);
        }
    }
    // Row a of the patient-to-normalised matrix gives q_a = m_a . p + t_a; the face at b keeps
    // b - q_a <= 0 (a minimum) or q_a - b <= 0 (a maximum).
    const CVMatrix4D m = converter->GetMatrixPCStoNVS();
    constexpr double kSlack = 1e-6;
    for (int a = 0; a < 3; ++a)
        for (const bool maximum : {false, true}) {
            const double bound = box[2 * a + (maximum ? 1 : 0)];
            const bool cuts = maximum ? bound < high[a] - kSlack : bound > low[a] + kSlack;
            if (!cuts || clip.count >= SLAB_CLIP::kMaxPlanes)
                continue;
            const double sign = maximum ? 1.0 : -1.0;
            clip.normal[clip.count] = CVVect4D(sign * m.m[a][0], sign * m.m[a][1], sign * m.m[a][2], 0.0);
            clip.constant[clip.count] = sign * (m.m[a][3] - bound);
            ++clip.count;
        }
}
