// The unit view's segmentation layers: the MPR unit's reslices host the segmentation layer as
// a 2D view hosts it. The unit's parameter answers a layer its cell's matrices: the volume's
// voxels to the reslice's pixels (10059, rows bottom first), those pixels to the window
// (10060), the plane matrix and point (10051, 32013 of "MPR") and the zoom (10101); a plane
// point the layer writes (a slice step) moves that reslice.
#include "units3d/view/V3DUnitView.h"

#include "api/framework/VParamIDGen.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/segmentation/V3DUnitSegmentation.h"

#include <cmath>

namespace v3dunitviewsegmentation {

constexpr unsigned int kVolumeToSlice = 10059;
constexpr unsigned int kSliceToView = 10060;
constexpr unsigned int kPlaneMatrix = 10051;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kPlanePoint = 32013;
constexpr unsigned int kPlaneMoved = 32023;

// Patient millimetres to the reslice's pixels, rows bottom first; depth in pixels along the
// plane's normal, 0 on the plane.
CVMatrix4D PatientToSlice(const PICTURE_PLANE& plane)
{
    // The plane's right and down must be unit vectors at right angles, and mmPerPixel must not be
    // zero because each row is divided by it; the caller checks for a positive value first.
    const CVVect4D& c = plane.centre;
    const CVVect4D& r = plane.right;
    const CVVect4D& d = plane.down;
    const CVVect4D n(r.y * d.z - r.z * d.y, r.z * d.x - r.x * d.z, r.x * d.y - r.y * d.x, 0.0);
    const double s = plane.mmPerPixel;
    auto dot = [&c](const CVVect4D& a) { return a.x * c.x + a.y * c.y + a.z * c.z; };
    // Whole numbers stand for pixel centres, so the middle of a 512 pixel wide plane is at 255.5,
    // and plane.centre lands there with depth 0.
    const double u0 = 0.5 * plane.width - 0.5, v0 = 0.5 * plane.height - 0.5;
    // The second row takes down negated because rows count from the bottom: a point one mmPerPixel
    // below the centre gets v0 - 1.
    return CVMatrix4D(r.x / s, r.y / s, r.z / s, u0 - dot(r) / s,        //
                      -d.x / s, -d.y / s, -d.z / s, v0 + dot(d) / s,     //
                      n.x / s, n.y / s, n.z / s, -dot(n) / s,            //
                      0, 0, 0, 1);
}

} // namespace v3dunitviewsegmentation

void CV3DUnitView::AddSegmentation()
{
    // In any other unit nothing is created here, and a null m_segmentation is what the methods
    // below read as having no layers.
    if (m_unitName != L"MPR" || m_camera == nullptr)
        return;
    // The number of cells is taken at this moment, so m_cells must be filled before the call. The
    // callback lets a layer fetch the stored values of its cell's reslice when it needs them.
    m_segmentation = std::make_unique<CV3DUnitSegmentation>(
        *this, static_cast<int>(m_cells.size()),
        [this](int cell, std::vector<std::int16_t>& pixels, int& width, int& height) {
            return SegmentationSlice(cell, pixels, width, height);
        });
}

bool CV3DUnitView::SegmentationSlice(int index, std::vector<std::int16_t>& pixels, int& width, int& height)
{
    // The checks come before any output is written, so a false return leaves pixels, width and
    // height as the caller had them.
    if (index < 0 || index >= static_cast<int>(m_cells.size()) || !m_reslicer.IsAttached())
        return false;
    const PICTURE_PLANE& plane = m_cells[static_cast<size_t>(index)].plane;
    if (plane.width < 1 || plane.height < 1)
        return false;
    // The reslicer writes the top row first into a buffer of its own, since the layer wants the
    // bottom row first and the rows can't be turned while they are being written.
    std::vector<std::int16_t> topFirst(static_cast<size_t>(plane.width) * plane.height);
    m_reslicer.ResliceStored(plane, topFirst.data());
    width = plane.width;
    height = plane.height;
    pixels.resize(topFirst.size());
    // Row v goes to row height - 1 - v: with a height of 4, row 0 lands in row 3 and row 3 in row
    // 0.
    for (int v = 0; v < height; ++v)
        std::copy_n(topFirst.begin() + static_cast<std::ptrdiff_t>(v) * width, width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - v) * width);
    return true;
}

// The return value says whether the id was dealt with here, and result carries the outcome, 2 for
// success and 0 for none. A caller must look at both, since an id can be claimed and still yield
// 0.
bool CV3DUnitView::SegmentationParam(bool set, std::uint64_t id, void* value, void* extra, int& result)
{
    namespace seg = v3dunitviewsegmentation;
    const int cell = m_segmentation != nullptr ? m_segmentation->CellOf(id) : -1;
    if (cell < 0)
        return false;
    // The segmentation's own values come first; what it does not know is answered below from the
    // cell's plane.
    if (m_segmentation->Param(set, cell, id, value, extra, result))
        return true;
    const unsigned int which = CVParamIDGen::FetchID(id);
    result = 0;
    // Every write addressed to a layer's cell ends here as claimed, even one with an unknown id,
    // which gives result 0. Unknown reads return false instead, so that the caller can look
    // elsewhere.
    if (set) {
        if (which == seg::kPlanePoint && value != nullptr) {
            const auto* point = static_cast<const CVVect4D*>(value);
            const double nvs[3] = {point->x, point->y, point->z};
            result = MoveCellCentre(cell, nvs) ? 2 : 0;
        } else if (which == seg::kPlaneMoved) {
            result = 2;
        }
        return true;
    }
    if (value == nullptr)
        return true;
    const Cell& shown = m_cells[static_cast<size_t>(cell)];
    CVMatrix4D matrix;
    switch (which) {
    case seg::kVolumeToSlice:
        // The product applies from right to left: voxel to patient, then patient to slice. The
        // test on mmPerPixel guards the division in PatientToSlice.
        if (m_volume != nullptr && shown.plane.width > 0 && shown.plane.mmPerPixel > 0.0) {
            *static_cast<CVMatrix4D*>(value) =
                seg::PatientToSlice(shown.plane) * CVVolumeReslicer::VoxelToPatient(m_volume);
            result = 2;
        }
        return true;
    case seg::kZoom:
        // Screen pixels for one reslice pixel: a cell 768 wide showing a 512 wide plane gives 1.5.
        if (shown.plane.width > 0 && !shown.rect.IsRectEmpty()) {
            *static_cast<double*>(value) = static_cast<double>(shown.rect.Width()) / shown.plane.width;
            result = 2;
        }
        return true;
    case seg::kPlanePoint: {
        // The annotation side fills three doubles while the layer reads a four-part vector, so the
        // point passes through a local array and gets w = 1. The caller's value stays untouched
        // unless result is 2.
        double nvs[3] = {0.5, 0.5, 0.5};
        if (AnnotationGet(cell, which, nvs, result) && result == 2) {
            auto* point = static_cast<CVVect4D*>(value);
            *point = CVVect4D(nvs[0], nvs[1], nvs[2], 1.0);
        }
        return true;
    }
    case seg::kSliceToView:
    case seg::kPlaneMatrix:
    case seg::kFirstImage:
        AnnotationGet(cell, which, value, result);
        return true;
    default:
        return false;
    }
}

void CV3DUnitView::PlaceSegmentation()
{
    if (m_segmentation == nullptr)
        return;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        m_segmentation->Place(static_cast<int>(i), cell.rect);
        const PICTURE_PLANE& p = cell.plane;
        // The twelve numbers go by position: centre, right, down, mmPerPixel, width, height. A
        // change of order here must be matched where Follow reads them.
        m_segmentation->Follow(static_cast<int>(i), {p.centre.x, p.centre.y, p.centre.z, p.right.x, p.right.y, p.right.z,
                                                    p.down.x, p.down.y, p.down.z, p.mmPerPixel,
                                                    static_cast<double>(p.width), static_cast<double>(p.height)});
    }
}

// The gate for drawing and input. It also hands the layers the current rectangles and planes
// before asking whether one is active, so a press after a resize or a pan is judged against what
// the cell shows now.
bool CV3DUnitView::SegmentationTakes()
{
    if (m_segmentation == nullptr || !m_reason.IsEmpty() || !AttachVolume())
        return false;
    PlaceSegmentation();
    const bool active = m_segmentation->Active();
    return active;
}

void CV3DUnitView::DrawSegmentation(CDC* dc)
{
    if (!SegmentationTakes())
        return;
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_segmentation->Draw(dc, static_cast<int>(i));
}

// A return of 2 means the layer took the press and the view is redrawn; 0 leaves the press to
// whoever is offered it next.
int CV3DUnitView::OfferSegmentPress(unsigned int flags, POINT* point)
{
    if (point == nullptr || !SegmentationTakes())
        return 0;
    const int cell = CellAt(*point);
    if (cell < 0 || m_segmentation->Press(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferSegmentMove(unsigned int flags, POINT* point)
{
    if (point == nullptr || !SegmentationTakes())
        return 0;
    // The cell that holds the press keeps getting the moves after the pointer has left it; without
    // a held cell the one under the pointer gets them.
    const int held = m_segmentation->HeldCell();
    const int cell = held >= 0 ? held : CellAt(*point);
    if (cell < 0 || m_segmentation->Move(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferSegmentRelease(unsigned int flags, POINT* point)
{
    if (point == nullptr || !SegmentationTakes())
        return 0;
    // The release follows the same rule, so a stroke that ends outside its cell is still finished
    // there.
    const int held = m_segmentation->HeldCell();
    const int cell = held >= 0 ? held : CellAt(*point);
    if (cell < 0 || m_segmentation->Release(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferSegmentKey(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    // The -1 also covers a missing m_segmentation, so the pointer is not followed below when the
    // gate is closed.
    const int cell = SegmentationTakes() ? CellAt(point) : -1;
    if (cell < 0 || m_segmentation->Key(cell, key, repeat, flags) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferSegmentWheel(unsigned int flags, short delta, CPoint point)
{
    const int cell = SegmentationTakes() ? CellAt(point) : -1;
    if (cell < 0 || m_segmentation->Wheel(cell, flags, delta, point) != 2)
        return 0;
    Redraw();
    return 2;
}
