// The unit view's 3D overlays over each cell: the orientation cube, the rendering's progress,
// the scale bar and the view texts. Each cell is a view of its own to them; what they read of
// the cell being drawn (its rotation, window, label, zoom and scale) and the rendering's
// progress are the unit parameter's answers from here.
#include "units3d/view/V3DUnitView.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/segmentation/V3DUnitSegmentation.h"
#include "view3d/VUIOrientationCube.h"
#include "view3d/VUIRenderProgress.h"
#include "view3d/VUIScaleBar.h"
#include "view3d/VUIViewInfo.h"

#include <algorithm>
#include <cmath>

namespace v3dunitviewindicators {

// Plain ids, compared with what FetchID takes out of the packed id in OverlayParam.
constexpr unsigned int kViewingMatrix = 10051;
constexpr unsigned int kRotation = 10055;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kWindowWidth = 10701;
constexpr unsigned int kWindowLevel = 10702;
constexpr unsigned int kLabel = 31027;
constexpr unsigned int kProgress = 33001;

// Gives a zero vector for input without length, so that CellAxes can chain cross products and test
// the results once at the end.
CVVect4D Unit(const CVVect4D& v)
{
    CVVect4D u(v.x, v.y, v.z, 0.0);
    return u.Normalize() != 0 ? u : CVVect4D(0.0, 0.0, 0.0, 0.0);
}

bool IsZero(const CVVect4D& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

} // namespace v3dunitviewindicators

void CV3DUnitView::AddViewOverlays()
{
    m_cube = new CVUIOrientationCube;
    m_progress = new CVUIRenderProgress;
    m_scaleBar = new CVUIScaleBar;
    m_viewInfo = new CVUIViewInfo(GetFUIndex());
    // The casts give the braced list one element type; four different pointer types would not
    // deduce.
    for (CVUIComponent* component : {static_cast<CVUIComponent*>(m_cube), static_cast<CVUIComponent*>(m_progress),
                                     static_cast<CVUIComponent*>(m_scaleBar), static_cast<CVUIComponent*>(m_viewInfo)}) {
        component->SetPriority(0);
        AddComponent(component);
    }
}

// Lends each cell's place to the overlays in turn: m_position and m_overlayCell are changed only
// around the Draw calls, and OverlayParam uses m_overlayCell to tell which cell a read is about.
void CV3DUnitView::DrawViewOverlays(CDC* dc)
{
    // The four overlays are created together, so the cube stands for them all.
    if (m_cube == nullptr || dc == nullptr)
        return;
    const CRect whole = m_position;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        if (cell.rect.IsRectEmpty())
            continue;
        const int saved = dc->SaveDC();
        // The clip comes before the origin moves, as cell.rect is in the view's coordinates: for a
        // cell starting at 400, clipping after the shift would start at 800.
        dc->IntersectClipRect(&cell.rect);
        dc->OffsetViewportOrg(cell.rect.left, cell.rect.top);
        m_position = CRect(0, 0, cell.rect.Width(), cell.rect.Height());
        m_overlayCell = static_cast<int>(i);
        RECT place = m_position;
        m_scaleBar->SetPosition(&place);
        m_viewInfo->Draw(dc);
        m_scaleBar->Draw(dc);
        m_cube->Draw(dc);
        if (cell.kind == CV3DCellView::kRendering)
            m_progress->Draw(dc);
        // With -1 the reads that depend on a cell are refused again until the next one is drawn.
        m_overlayCell = -1;
        m_position = whole;
        dc->RestoreDC(saved);
    }
}

// The level is stored before the update is sent, so a read of kProgress made during it already
// gets the new value.
void CV3DUnitView::SetRenderLevel(int level)
{
    if (m_progress == nullptr || level == m_renderLevel)
        return;
    m_renderLevel = level;
    m_progress->Update(nullptr, CVParamIDGen::GenID(CString(), 0, v3dunitviewindicators::kProgress, GetComponentID()));
}

// Acts once per camera picture: while the count stands still, a repeated call leaves the level
// alone, even if refined differs.
void CV3DUnitView::FollowRenderedPicture(int refined)
{
    const long long count = m_camera != nullptr ? m_camera->GetPictureCount() : 0;
    if (count == m_levelPicture)
        return;
    m_levelPicture = count;
    SetRenderLevel(refined != 0 ? 2 : 1);
}

// Returns true when the read is answered, with result set to 2; otherwise result is left
// untouched. Progress and text bands can be read at any time, the rest only while DrawViewOverlays
// has a cell selected.
bool CV3DUnitView::OverlayParam(std::uint64_t id, void* value, int& result)
{
    namespace ind = v3dunitviewindicators;
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (value == nullptr)
        return false;
    if (which == ind::kProgress) {
        // Nothing reported before the first request: no level the indicator draws.
        *static_cast<int*>(value) = m_renderLevel;
        result = 2;
        return true;
    }
    if ((which == corbant::kCellTextBand && m_viewInfo != nullptr) || which == corbant::kCellTopTextBand) {
        // The label block and, on a segmentation layer's cell, the patient texts there.
        const int cell = m_segmentation != nullptr ? m_segmentation->CellOf(id) : -1;
        const bool top = which == corbant::kCellTopTextBand;
        // The larger of the two heights wins, since both start at the same edge: a label block of
        // 40 and patient texts of 55 give 55. The top has no label block and starts from 0.
        int band = top ? 0 : m_viewInfo->BandHeight();
        if (cell >= 0 && cell < static_cast<int>(m_cells.size()))
            band = std::max(band, CellTextBand(m_cells[static_cast<size_t>(cell)], top));
        *static_cast<int*>(value) = band;
        result = 2;
        return true;
    }
    if (m_overlayCell < 0 || m_overlayCell >= static_cast<int>(m_cells.size()))
        return false;
    if (!OverlayCellParam(m_cells[static_cast<size_t>(m_overlayCell)], which, value))
        return false;
    result = 2;
    return true;
}

// The id decides what value must point to: a matrix, an int, a CString or a double. The caller has
// to bring storage of that type.
bool CV3DUnitView::OverlayCellParam(const Cell& cell, unsigned int which, void* value)
{
    namespace ind = v3dunitviewindicators;
    switch (which) {
    case ind::kRotation: {
        // Patient directions to the screen's: the rows are the screen's axes in the patient.
        CVVect4D r, d, f;
        if (!CellAxes(cell, r, d, f))
            return false;
        *static_cast<CVMatrix4D*>(value) =
            CVMatrix4D(r.x, r.y, r.z, 0.0, d.x, d.y, d.z, 0.0, f.x, f.y, f.z, 0.0, 0.0, 0.0, 0.0, 1.0);
        return true;
    }
    case ind::kViewingMatrix: {
        // The scale bar's measure: patient millimetres at the cell's scale.
        const double scale = CellPixelsPerMm(cell);
        // Written as a negated comparison so that a NaN scale is refused along with zero.
        if (!(scale > 0.0) || m_volume == nullptr)
            return false;
        CVMatrix4D m;
        m.Scale(scale, scale, scale);
        *static_cast<CVMatrix4D*>(value) = m * m_volume->GetCoordinateConverter()->GetMatrixNVStoPCS();
        return true;
    }
    case ind::kWindowWidth:
    case ind::kWindowLevel:
        *static_cast<int*>(value) =
            static_cast<int>(std::lround(which == ind::kWindowWidth ? m_window.width : m_window.centre));
        return true;
    case ind::kLabel:
        *static_cast<CString*>(value) = CellLabel(cell);
        return true;
    case ind::kZoom:
        // The rendering's zoom is the camera's, so the answer counts only if the camera returns 2;
        // other cells hold their own.
        if (cell.kind == CV3DCellView::kRendering)
            return m_camera != nullptr && m_camera->MoveCamera(false, corbant::kViewing3DZoom, value, nullptr, 0) == 2;
        *static_cast<double*>(value) = cell.zoom;
        return true;
    default:
        return false;
    }
}

// Yields unit vectors, or false if one of them has no length, as when right and down are parallel.
// The outputs may have been written even then.
bool CV3DUnitView::CellAxes(const Cell& cell, CVVect4D& right, CVVect4D& down, CVVect4D& forward) const
{
    using v3dunitviewindicators::Unit;
    if (cell.kind == CV3DCellView::kRendering) {
        CVVect4D direction;
        CVVect4D up;
        if (m_camera == nullptr || m_camera->GetCameraParam(corbant::kCameraDirection, &direction, nullptr) != 2 ||
            m_camera->GetCameraParam(corbant::kCameraViewUp, &up, nullptr) != 2)
            return false;
        forward = Unit(direction);
        right = Unit(forward.CrossProduct(up));
        // Down is derived from forward and right, so the camera's up need not be perpendicular to
        // its direction. Looking along (0,1,0) with up (0,0,1), right is (1,0,0) and down
        // (0,0,-1).
        down = Unit(forward.CrossProduct(right));
    } else {
        right = Unit(cell.plane.right);
        down = Unit(cell.plane.down);
        forward = Unit(right.CrossProduct(down));
    }
    return !v3dunitviewindicators::IsZero(right) && !v3dunitviewindicators::IsZero(down) &&
           !v3dunitviewindicators::IsZero(forward);
}

// Screen pixels per patient millimetre; 0.0 means there is no scale, which OverlayCellParam
// refuses.
double CV3DUnitView::CellPixelsPerMm(const Cell& cell) const
{
    if (cell.kind == CV3DCellView::kRendering) {
        const double perUnit = m_camera != nullptr ? m_camera->FocusPixelsPerMm(cell.rect.Height()) : 0.0;
        // The camera stands in gantry space, which counts columns' widths: a unit is a column
        // spacing of the patient's millimetres, not a millimetre.
        if (m_volume == nullptr)
            return perUnit;
        // A w of 0 marks a direction, not a point: its converted length is what counts, whatever
        // way the volume lies.
        const CVVect4D column = m_volume->GetCoordinateConverter()->ConvertGCStoPCS(CVVect4D(1.0, 0.0, 0.0, 0.0));
        const double mm = std::sqrt(column.x * column.x + column.y * column.y + column.z * column.z);
        // With 2 pixels per unit and columns 0.5 mm apart this gives 4 pixels per mm. A zero or
        // non-finite length keeps the unconverted scale instead of dividing by it.
        return mm > 0.0 && std::isfinite(mm) ? perUnit / mm : perUnit;
    }
    const PICTURE_PLANE& plane = cell.plane;
    if (plane.width < 1 || !(plane.mmPerPixel > 0.0))
        return 0.0;
    // The picture is stretched over the cell.
    return static_cast<double>(cell.rect.Width()) / plane.width / plane.mmPerPixel;
}

CString CV3DUnitView::CellLabel(const Cell& cell) const
{
    switch (cell.kind) {
    case CV3DCellView::kAxial:
        return L"Axial";
    case CV3DCellView::kCoronal:
        return L"Coronal";
    case CV3DCellView::kSagittal:
        return L"Sagittal";
    case CV3DCellView::kOblique:
        return L"Oblique";
    // Renderings and projections have no plane to name and go by their unit's name.
    default:
        return m_unitName;
    }
}
