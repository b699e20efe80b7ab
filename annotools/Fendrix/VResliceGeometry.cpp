/*
 * Measures on the slice an MPR cell shows by chaining matrices: slice pixel to window, window to
 * volume, volume to patient. The constructor reads the matrices and the plane's depth once and
 * sets the valid flag last; the measuring methods return 0 while it is unset. Lengths are taken
 * between patient points, whereas areas and sample counts work in slice pixels, with the area
 * scaled by the pixel size found in the constructor. The object is a snapshot, so a changed view
 * needs a new one.
 */
#include "Fendrix/VResliceGeometry.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VROIRegion.h"
#include "Fendrix/VROIStatistics.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/PolygonPixels.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vreslicegeometry {

using Point = CVResliceGeometry::Point;

// The mark the reslice lends for a pixel beyond the volume.
constexpr std::int16_t kNoVoxel = std::numeric_limits<std::int16_t>::min();

// Applies the matrix in homogeneous coordinates and divides by w where that matters: (2, 4, 6)
// with w = 2 becomes (1, 2, 3). A w of 0 is left undivided, to avoid a division by zero.
Point Transformed(const CVMatrix4D& matrix, const Point& p)
{
    const CVVect4D v = matrix * CVVect4D(p.x, p.y, p.z, 1.0);
    return v.w != 0.0 && v.w != 1.0 ? Point(v.x / v.w, v.y / v.w, v.z / v.w) : Point(v.x, v.y, v.z);
}

double Norm(const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CVView* RootOf(CVUIAnnotateManager* manager)
{
    CVView* view = manager != nullptr ? manager->GetParentView() : nullptr;
    return view != nullptr ? dynamic_cast<CVView*>(view->GetRoot()) : nullptr;
}

// Returns a volume only when it is loaded and has a coordinate converter, which is why the
// constructor uses the converter without a test of its own.
CVVolumeData* VolumeOf(CVUIAnnotateManager* manager)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootOf(manager);
    auto* data =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = data != nullptr ? data->GetVolumeData() : nullptr;
    return volume != nullptr && volume->IsVolumeLoaded() != 0 && volume->GetCoordinateConverter() != nullptr ? volume
                                                                                                             : nullptr;
}

// The lent samples under the shape that lie in the volume.
struct CountedSamples {
    const CVROIStatistics::Pixels* pixels;
    const CVROIRegion* region;
    int x0;
    // The inside mask of the last row asked for is kept, so FillRow runs once per row as long as
    // the pixels are visited row by row. The fields are mutable because the test receives the
    // shape as a const pointer.
    mutable int row = std::numeric_limits<int>::min();
    mutable std::vector<unsigned char> inside;
};

bool CountedSample(const void* shape, int x, int y)
{
    const auto* samples = static_cast<const CountedSamples*>(shape);
    if (samples->row != y) {
        samples->region->FillRow(y, samples->x0, samples->pixels->width - 1, samples->inside);
        samples->row = y;
    }
    // A column left of x0 turns into a huge unsigned index and fails the size test, so one
    // comparison covers both ends.
    const auto at = static_cast<std::size_t>(x - samples->x0);
    return at < samples->inside.size() && samples->inside[at] != 0 &&
           CVROIStatistics::StoredValue(*samples->pixels, x, y) != kNoVoxel;
}

} // namespace vreslicegeometry

CVResliceGeometry::CVResliceGeometry(CVUIAnnotateManager* manager) : m_manager(manager)
{
    namespace geometry = vreslicegeometry;
    IVParameter* params = manager != nullptr ? manager->ViewParameter() : nullptr;
    CVView* root = geometry::RootOf(manager);
    CString unit;
    if (root != nullptr)
        root->GetFUName(unit);
    // Only an MPR cell asks for the volume: a 2D view's data makes none for it.
    if (params == nullptr || unit != L"MPR")
        return;
    CVVolumeData* volume = geometry::VolumeOf(manager);
    if (volume == nullptr)
        return;
    m_index = manager->ImageIndex();
    CVMatrix4D toWindow;
    double centre[3] = {0, 0, 0};
    // GetParam must answer 2 for each of the three values; any other answer leaves the geometry
    // invalid.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, m_index), &toWindow, nullptr) !=
            2 ||
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DRawToView, m_index), &m_sliceToWindow,
                         nullptr) != 2 ||
        params->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), corbant::kMPRPlaneCentre, m_index), centre,
                         nullptr) != 2)
        return;
    m_toVolume = toWindow.Inverse();
    m_windowToSlice = m_sliceToWindow.Inverse();
    m_toPatient = volume->GetCoordinateConverter()->GetMatrixNVStoPCS();
    // The slice's plane lies at its centre's depth in the window.
    m_depth = geometry::Transformed(toWindow, Point(centre[0], centre[1], centre[2])).z;
    const auto onSlice = [this](double u, double v) {
        const Point window = geometry::Transformed(m_sliceToWindow, Point(u, v, 0.0));
        return PatientPoint(window);
    };
    const Point origin = onSlice(0.0, 0.0);
    // One pixel step along each axis is measured in patient space, so oblique slices and uneven
    // voxels are covered: a step that moves the patient point by (0.3, 0.4, 0) gives 0.5 mm.
    m_pixelWidth = geometry::Norm(origin, onSlice(1.0, 0.0));
    m_pixelHeight = geometry::Norm(origin, onSlice(0.0, 1.0));
    // A NaN size fails the > 0 tests, but an infinite one would pass them, hence the isfinite
    // checks.
    m_valid = std::isfinite(m_depth) && m_pixelWidth > 0.0 && m_pixelHeight > 0.0 && std::isfinite(m_pixelWidth) &&
              std::isfinite(m_pixelHeight);
}

CVResliceGeometry::Point CVResliceGeometry::VolumePoint(const Point& window) const
{
    return vreslicegeometry::Transformed(m_toVolume, Point(window.x, window.y, m_depth));
}

CVResliceGeometry::Point CVResliceGeometry::PatientPoint(const Point& window) const
{
    return vreslicegeometry::Transformed(m_toPatient, VolumePoint(window));
}

std::array<double, 2> CVResliceGeometry::SlicePoint(const Point& window) const
{
    // The slice matrix takes pixel centres to the window's pixel centres; the counted pixels
    // have their centres at half steps.
    const Point p = vreslicegeometry::Transformed(m_windowToSlice, Point(window.x, window.y, 0.0));
    // Matrix position 3.0 is the centre of pixel 3, which covers [3, 4), so it becomes 3.5.
    return {p.x + 0.5, p.y + 0.5};
}

double CVResliceGeometry::Area(const std::vector<Point>& outline) const
{
    if (!m_valid || outline.size() < 3)
        return 0.0;
    double twice = 0.0;
    // Starting from the last point closes the outline. The cross products add up to twice the
    // signed area, and fabs makes the drawing direction irrelevant: 4 by 3 pixels give 24, halved
    // to 12, which is 3 square millimetres at 0.5 mm a side.
    std::array<double, 2> previous = SlicePoint(outline.back());
    for (const Point& p : outline) {
        const std::array<double, 2> q = SlicePoint(p);
        twice += previous[0] * q[1] - q[0] * previous[1];
        previous = q;
    }
    return 0.5 * std::fabs(twice) * m_pixelWidth * m_pixelHeight;
}

double CVResliceGeometry::Distance(const Point& a, const Point& b) const
{
    return m_valid ? vreslicegeometry::Norm(PatientPoint(a), PatientPoint(b)) : 0.0;
}

// Fewer than two points, or an invalid geometry, give 0.
double CVResliceGeometry::Length(const std::vector<Point>& line) const
{
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += Distance(line[i - 1], line[i]);
    return length;
}

long long CVResliceGeometry::CountSamples(const std::vector<Point>& outline, CVROIStatistics& stats) const
{
    if (!m_valid || outline.size() < 3)
        return 0;
    std::vector<std::array<double, 2>> vertices;
    vertices.reserve(outline.size());
    for (const Point& p : outline)
        vertices.push_back(SlicePoint(p));
    const CVPolygonPixels shape(vertices);
    if (shape.Empty())
        return 0;
    const CVROIRegion region = CVROIRegion::Outline(shape);
    // The copied Pixels below still points at the lent data, so lent has to stay in scope until
    // the count is done. The manager is not null here, since the geometry is valid only with one.
    const CVROICellData::Lent lent(m_manager->ViewParameter(), m_index);
    if (lent.pixels.bytesPerPixel != 2 || lent.pixels.data == nullptr)
        return 0;
    CVROIStatistics::Pixels pixels = lent.pixels;
    // The samples are read as signed so that the no-voxel mark comes out as -32768 and
    // CountedSample can recognise it; read unsigned it would be 32768.
    pixels.isSigned = 1;
    // The shape is clipped to the image: columns -3 to 12 on a frame 10 wide become 0 to 9. An
    // outline wholly outside leaves an empty box, caught below.
    const CVROIStatistics::Box box{std::max(shape.Left(), 0), std::max(shape.Top(), 0),
                                   std::min(shape.Right(), pixels.width - 1),
                                   std::min(shape.Bottom(), pixels.height - 1)};
    if (box.x1 < box.x0 || box.y1 < box.y0)
        return 0;
    // x0 must be the box's first column, as CountedSample indexes its row mask from there.
    const vreslicegeometry::CountedSamples samples{&pixels, &region, box.x0};
    return stats.Count(pixels, box, CVROIStatistics::Table{}, &vreslicegeometry::CountedSample, &samples, true);
}
