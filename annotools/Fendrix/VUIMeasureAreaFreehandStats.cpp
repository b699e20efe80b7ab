// The freehand region's texts (area, statistics, perimeter), its pixel scan under the winding
// rule, its CSV export, histogram and link to the time-intensity-curve manager.
#include "Fendrix/VUIMeasureAreaFreehand.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgROIHistogram.h"
#include "Fendrix/VROIRegion.h"
#include "Fendrix/VResliceGeometry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/PolygonPixels.h"
#include "api/annotation/TimeIntensityCurve.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VTextBox.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/framework/MPRParamIds.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The outline's image points as drawn: the pixels counted are those whose centres lie inside
// them, never those of the points snapped to whole pixels.
std::vector<std::array<double, 2>> CVUIMeasureAreaFreehand::ImageVertices()
{
    // Both coordinates stay fractional after the conversion, so an outline drawn on a magnified
    // image keeps its sub-pixel shape.
    std::vector<std::array<double, 2>> vertices;
    const int n = CVUIFreehand::m_line.GetNumPoint();
    // An empty list stands for "nothing to measure": without the manager there is no
    // window-to-image conversion, and a single point has no extent. GetAnalyzeValue2D tests the
    // size before it builds a shape from the list.
    if (m_manager == nullptr || n < 2)
        return vertices;
    vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Point p = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(i));
        vertices.push_back({p.x, p.y});
    }
    return vertices;
}

// Measures a flat image cell. The corners receive the outline's bounding box in image coordinates,
// fraction the share of that box its pixels fill, and the return value is the statistics text.
// MeasureAreaAndLength multiplies the calculator's box area by the share: a box of 10 by 8 pixels
// with 40 region pixels gives 0.5, so a box area of 20 becomes 10.
CString CVUIMeasureAreaFreehand::GetAnalyzeValue2D(Point corners[2], double& fraction)
{
    fraction = 0.0;
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    if (RootView() == nullptr || params == nullptr)
        return CString();
    // The first vertex seeds the four limits, so the zeros they start from do not pull the box
    // towards the origin. With no vertices the corners stay at zero.
    const std::vector<std::array<double, 2>> vertices = ImageVertices();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        minX = i == 0 ? vertices[i][0] : std::min(minX, vertices[i][0]);
        minY = i == 0 ? vertices[i][1] : std::min(minY, vertices[i][1]);
        maxX = i == 0 ? vertices[i][0] : std::max(maxX, vertices[i][0]);
        maxY = i == 0 ? vertices[i][1] : std::max(maxY, vertices[i][1]);
    }
    // The corners are filled before the pixel checks below, so a cell without readable values
    // still gives the caller a box. The share is still 0 at that point, which makes the area 0.
    corners[0] = Point(minX, minY, 0);
    corners[1] = Point(maxX, maxY, 0);
    int index = 0;
    CVDataInstanceInfo* instance = cell.Instance(&index);
    CVROIStatistics stats;
    {
        // The lent pixels and table are read only within this block; the statistics are declared
        // outside it because they are used after the loan ends.
        CVROICellData::Lent lent(params, index);
        if (!CVROIStatistics::HasValues(lent.pixels) || vertices.size() < 2)
            return CString();
        const CVROICellData::WaitCursor wait;
        // The sign must be set before the count, since the samples are read through this
        // description.
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        const CVPolygonPixels shape(vertices);
        const CVROIRegion region = CVROIRegion::Outline(shape);
        const CVROIStatistics::Box box{shape.Left(), shape.Top(), shape.Right(), shape.Bottom()};
        // The share of the outline's box that its pixels fill counts every region pixel, on the
        // image or not (the box's area times it is the pixels' area); the statistics count only
        // the pixels read.
        const double boxPixels = (maxX - minX) * (maxY - minY);
        // An outline that collapses to a horizontal or vertical line has a box of no area; the
        // test keeps the division from running and leaves the share at 0.
        if (!shape.Empty() && boxPixels > 0.0)
            fraction = static_cast<double>(region.CountIn(box.x0, box.y0, box.x1, box.y1)) / boxPixels;
        if (!shape.Empty())
            stats.Count(lent.pixels, box, lent.table, region, true);
    }
    // The share is already set here, so a region that lies wholly off the image loses its
    // statistics text but keeps its area. The statistics held in m_stats from an earlier count are
    // not replaced.
    if (instance == nullptr || stats.GetCount() == 0)
        return CString();
    // Rescaling comes before the move and the text, so the text and the histogram, which reads
    // m_stats, show the same converted values.
    cell.RescaleAsShown(stats, index, instance);
    m_stats = std::move(stats);
    return m_stats.Text();
}

// Chooses how the cell is sampled: a valid reslice geometry first, then the volume for a cell
// whose unit is not flat, and the plain image otherwise.
CString CVUIMeasureAreaFreehand::GetAnalyzeValue(Point corners[2], double& fraction)
{
    // The reslice path leaves the share and corners at zero because they carry no meaning there.
    // MeasureAreaAndLength handles such a cell before it would call this method, and
    // ReCalculateMeasure uses just the text.
    if (const CVResliceGeometry geometry(m_manager); geometry.IsValid()) {
        fraction = 0.0;
        corners[0] = corners[1] = Point(0, 0, 0);
        return GetAnalyzeValueReslice(geometry);
    }
    if (!CVROICellData::IsFlatUnitName(Cell().UnitName()))
        return GetAnalyzeValue3D(corners, fraction);
    return GetAnalyzeValue2D(corners, fraction);
}

namespace vuimeasureareafreehandstats {

using Point = CVPoint3D<double>;

// The voxels read under the outline's box, a row per window row, and which of them count.
struct VoxelBox {
    // The row stride of both vectors, which have the same length and hold the voxel at column x
    // and row y at y * width + x.
    int width = 0;
    std::vector<short> values;
    std::vector<unsigned char> counted;
};

// Serves as the region test that CVROIStatistics::Count calls, with a VoxelBox behind the untyped
// pointer. Coordinates are relative to the box's top left corner and must lie inside it, as the
// index is not checked. With a width of 5, column 2 of row 3 is entry 17.
bool CountedVoxel(const void* shape, int x, int y)
{
    const auto* box = static_cast<const VoxelBox*>(shape);
    return box->counted[static_cast<std::size_t>(y) * static_cast<std::size_t>(box->width) +
                        static_cast<std::size_t>(x)] != 0;
}

// Applies a 4 by 4 matrix to a point with w = 1 and divides the result by its own w, which a
// perspective matrix needs. A result of (2, 4, 6, 2) becomes (1, 2, 3); a w of 0 is left
// undivided.
Point Transformed(const CVMatrix4D& matrix, const Point& p)
{
    const CVVect4D v = matrix * CVVect4D(p.x, p.y, p.z, 1.0);
    return v.w != 0.0 && v.w != 1.0 ? Point(v.x / v.w, v.y / v.w, v.z / v.w) : Point(v.x, v.y, v.z);
}

// The signed 16-bit voxel under a point of normalised volume space; false outside the volume.
bool VoxelAt(CVVolumeData& volume, const Point& nvs, short& value)
{
    const CVVect4D r = volume.GetCoordinateConverter()->ConvertNVStoRVS(CVVect4D(nvs.x, nvs.y, nvs.z, 1.0));
    int cx = 0, cy = 0, cz = 0;
    volume.GetVolumeDimension(cx, cy, cz);
    // The sign is tested before the casts because they truncate towards zero: -0.4 would become
    // voxel 0 and count as inside. Written as a negated "at least 0", the test also turns away NaN
    // coordinates.
    if (!(r.x >= 0.0 && r.y >= 0.0 && r.z >= 0.0))
        return false;
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y), z = static_cast<int>(r.z);
    // The indices must be checked before they are used in the tables below. The read takes two
    // bytes per voxel, so volumes of another depth are refused too, and value keeps what it held.
    if (x >= cx || y >= cy || z >= cz || volume.GetRawSamples() == nullptr || volume.GetBytePerVoxel() != 2)
        return false;
    // A voxel's address is the sum of one byte offset per axis, each looked up in its own table.
    const unsigned char* p = volume.GetRawSamples() + volume.GetXIndexTable64()[x] + volume.GetYIndexTable64()[y] +
                             volume.GetZIndexTable64()[z];
    value = *reinterpret_cast<const short*>(p);
    return true;
}

// An MPR cell's region as measured, for the traces of a run under test: the cell, the area and
// perimeter, the slice pixel's millimetres and the outline's patient points.
void TraceResliceRegion(int cell, const CVResliceGeometry& geometry, const std::vector<Point>& outline, double area,
                        double length)
{
    CString points;
    for (const Point& p : outline) {
        // The outline is in window coordinates and is turned into patient coordinates here, so the
        // trace does not depend on the cell's zoom or pan.
        const Point patient = geometry.PatientPoint(p);
        points.AppendFormat(L" %.4f %.4f %.4f", patient.x, patient.y, patient.z);
    }
    ZeltoTraceEx(L"freehand region MPR %d %.4f %.4f %.6f %.6f |%s\n", cell, area, length, geometry.PixelWidth(),
                 geometry.PixelHeight(), points.GetString());
}

} // namespace vuimeasureareafreehandstats

// Measures a cell that shows a volume. Window pixels inside the outline are mapped to volume
// points one by one, their voxels gathered into a small image the size of the outline's box, and
// that image is counted like a flat one.
CString CVUIMeasureAreaFreehand::GetAnalyzeValue3D(Point corners[2], double& fraction)
{
    namespace stats3d = vuimeasureareafreehandstats;
    // These defaults precede the first exit, so an early return gives the caller a zero share.
    fraction = 0.0;
    corners[0] = corners[1] = Point(0, 0, 0);
    CVView* root = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* data =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = data != nullptr ? data->GetVolumeData() : nullptr;
    if (params == nullptr || volume == nullptr || volume->IsVolumeLoaded() == 0)
        return CString();
    const CString unit = Cell().UnitName();
    // The manager cannot be null from here on, because params was obtained through it; likewise a
    // volume implies that data and root exist.
    const int index = m_manager->ImageIndex();
    // The first matrix takes volume points to the view and the second takes view points back to
    // the volume.
    CVMatrix4D toView;
    CVMatrix4D toVolume;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, index), &toView, nullptr);
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DInverse, index), &toVolume, nullptr);
    // The outline as drawn: a pixel is a window pixel, right and bottom edges out.
    std::vector<std::pair<int, int>> vertices;
    // Starting from the opposite extremes lets the first vertex replace all four limits. With no
    // vertices x1 stays below x0, which the size test also rejects.
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (int i = 0; i < CVUIFreehand::m_line.GetNumPoint(); ++i) {
        const Point p = CVUIFreehand::m_line.GetPointAt(i);
        // The cast drops the fraction, so a vertex at 12.7 belongs to window pixel 12.
        vertices.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
        x0 = std::min(x0, vertices.back().first);
        y0 = std::min(y0, vertices.back().second);
        x1 = std::max(x1, vertices.back().first);
        y1 = std::max(y1, vertices.back().second);
    }
    // Besides rejecting shapes without an interior, this keeps the width and height at 1 or more,
    // which the allocation and the final division rely on.
    if (vertices.size() < 3 || x1 <= x0 || y1 <= y0)
        return CString();
    double depth = 0.0;
    // For an MPR cell the plane's centre is taken into view space to find the plane's depth.
    // Giving that depth to the window pixels puts them on the displayed plane when they are taken
    // back to the volume.
    if (unit == L"MPR") {
        double centre[3] = {0, 0, 0};
        params->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), corbant::kMPRPlaneCentre, index), centre,
                         nullptr);
        depth = stats3d::Transformed(toView, Point(centre[0], centre[1], centre[2])).z;
    }
    CVVolumeObject* object = data->GetVolumeObject();
    const CVROIRegion region = CVROIRegion::Polygon(vertices);
    stats3d::VoxelBox box;
    // The right and bottom edges are left out: an outline from x = 10 to x = 14 has a width of 4
    // and covers columns 10 to 13.
    box.width = x1 - x0;
    const int height = y1 - y0;
    box.values.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(height), 0);
    box.counted.assign(box.values.size(), 0);
    std::vector<unsigned char> row;
    long long inside = 0;
    for (int y = y0; y < y1; ++y) {
        // FillRow takes its last column inclusively, hence x1 - 1. The row it fills starts at x0,
        // which is why x0 is subtracted when reading it.
        region.FillRow(y, x0, x1 - 1, row);
        for (int x = x0; x < x1; ++x) {
            if (row[static_cast<std::size_t>(x - x0)] == 0)
                continue;
            // The pixel is counted before its voxel is looked up, so parts of the outline beyond
            // the volume or off the rendered object still add to the area, though not to the
            // statistics.
            ++inside;
            Point nvs(0, 0, 0);
            if (unit == L"MPR") {
                nvs = stats3d::Transformed(toVolume, Point(x, y, depth));
            } else if (unit == L"VR" && object != nullptr) {
                // The array works both ways: it carries the window position in and the volume
                // point out. A zero result means no point was found for this pixel.
                double found[3] = {static_cast<double>(x), static_cast<double>(y), 0.0};
                if (object->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolObjRayPointC, index), found,
                                     params) == 0)
                    continue;
                nvs = Point(found[0], found[1], found[2]);
            } else {
                continue;
            }
            // The index is relative to the box. With x0 = 10, y0 = 20 and a width of 4, pixel (12,
            // 21) lands at 1 * 4 + 2 = 6.
            const std::size_t at = static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(box.width) +
                                   static_cast<std::size_t>(x - x0);
            // A voxel outside the volume leaves its zero in values, and its counted mark stays 0,
            // so that zero does not enter the minimum or mean.
            if (stats3d::VoxelAt(*volume, nvs, box.values[at]))
                box.counted[at] = 1;
        }
    }
    // The box's window corners are handed over in volume space, where the calculator measures the
    // rectangle; the share below is a ratio of window pixels and applies to that rectangle.
    corners[0] = stats3d::Transformed(toVolume, Point(x0, y0, 0));
    corners[1] = stats3d::Transformed(toVolume, Point(x1, y1, 0));
    // Describes the gathered voxels as a signed 16-bit image. It points into box.values, so box
    // must stay alive and unresized until the count is done.
    CVROIStatistics::Pixels pixels;
    pixels.bytesPerPixel = 2;
    pixels.isSigned = 1;
    pixels.data = box.values.data();
    pixels.width = box.width;
    pixels.height = height;
    // The count's box has inclusive edges, hence the -1 on both. CountedVoxel then passes over the
    // entries that found no voxel.
    CVROIStatistics counted;
    counted.Count(pixels, CVROIStatistics::Box{0, 0, box.width - 1, height - 1}, CVROIStatistics::Table{},
                  &stats3d::CountedVoxel, &box, false);
    // With 30 pixels inside a box 4 wide and 10 high the share is 0.75. It is set before the empty
    // check, so an outline wholly outside the volume still reports an area.
    fraction = static_cast<double>(inside) / (static_cast<double>(box.width) * height);
    if (counted.GetCount() == 0) {
        ZeltoTraceEx(L"freehand voxels %s 0\n", unit.GetString());
        return L"Out of Volume";
    }
    CString text = counted.Text();
    // What was counted, for the traces of a run under test.
    ZeltoTraceEx(L"freehand voxels %s %lld %d %d %.4f %.4f\n", unit.GetString(), counted.GetCount(),
                 counted.GetMinimum(), counted.GetMaximum(), counted.GetMean(), counted.GetStdDev());
    if (m_manager->GetShowSUVValue() != 0) {
        const CString suv = m_manager->CalculateSUVValue(Cell().Instance(nullptr), counted.GetMinimum(),
                                                         counted.GetMaximum(), counted.GetStdDev());
        // An empty SUV text adds no line, which avoids a trailing blank line in the box.
        if (!suv.IsEmpty())
            text += L"\n" + suv;
    }
    return text;
}

// Copies the outline in window coordinates and drawing order, the form CVResliceGeometry takes for
// its samples, area and length.
std::vector<CVUIMeasureAreaFreehand::Point> CVUIMeasureAreaFreehand::WindowOutline() const
{
    std::vector<Point> outline;
    const int n = CVUIFreehand::m_line.GetNumPoint();
    // The lower bound of 0 keeps a negative count from turning into a huge unsigned size.
    outline.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        outline.push_back(CVUIFreehand::m_line.GetPointAt(i));
    return outline;
}

// Measures an MPR cell through its slice geometry, which samples the outline itself and needs no
// bounding box or share. The manager must exist, as it does for a geometry that GetAnalyzeValue or
// MeasureAreaAndLength found valid.
CString CVUIMeasureAreaFreehand::GetAnalyzeValueReslice(const CVResliceGeometry& geometry)
{
    CVROIStatistics counted;
    if (geometry.CountSamples(WindowOutline(), counted) == 0) {
        ZeltoTraceEx(L"freehand voxels MPR 0\n");
        return L"Out of Volume";
    }
    CString text = counted.Text();
    // What was counted, for the traces of a run under test.
    ZeltoTraceEx(L"freehand voxels MPR %lld %d %d %.4f %.4f %.1f\n", counted.GetCount(), counted.GetMinimum(),
                 counted.GetMaximum(), counted.GetMean(), counted.GetStdDev(), counted.GetSum());
    if (m_manager->GetShowSUVValue() != 0) {
        const CString suv = m_manager->CalculateSUVValue(Cell().Instance(nullptr), counted.GetMinimum(),
                                                         counted.GetMaximum(), counted.GetStdDev());
        if (!suv.IsEmpty())
            text += L"\n" + suv;
    }
    // Moving comes last because the text, the trace and the SUV values are read from counted
    // first. DrawHistogram then works from m_stats.
    m_stats = std::move(counted);
    return text;
}

// Sums the calculator's length for the n - 1 segments between successive points; no segment is
// added from the last point back to the first. Returns 0 on failure, otherwise the calculator's
// result for the last segment, which FormLines uses to choose the unit.
int CVUIMeasureAreaFreehand::MeasureLength(double& length)
{
    length = 0.0;
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr || m_manager == nullptr)
        return 0;
    const int n = CVUIFreehand::m_line.GetNumPoint();
    // Too few points is not a failure: the length is 0 and the result is the same 1 that the sum
    // starts with.
    if (n < 2)
        return 1;
    int result = 1;
    Point previous = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(0));
    for (int i = 1; i < n; ++i) {
        const Point p = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(i));
        CVPoint3D<double> segment[2] = {previous, p};
        double d = 0.0;
        // The segment is passed in image coordinates; the calculator applies the spacing, or the
        // calibration when the flag is set.
        result = calculator->MeasureLine(static_cast<unsigned int>(root->GetRelationID()),
                                         GetParent()->GetComponentID(), segment, &d, m_caliFlag);
        if (result == 0)
            return 0;
        length += d;
        previous = p;
    }
    return result;
}

// Writes the area and length lines in one of three forms: scaled by a centimetre calibration, in
// the manager's unit when uncalibrated and the length was measured with result 1, and in points
// otherwise.
void CVUIMeasureAreaFreehand::FormLines(double area, double length, int lengthResult)
{
    if (m_caliFlag != 0 && m_unitX == L"Cm" && m_unitY.IsEmpty()) {
        // The scale counts once for a length and twice for an area, and the factors 10 and 100
        // turn centimetres into millimetres. At a scale of 0.05, a length of 80 gives 40 mm and an
        // area of 400 gives 100 square mm.
        const double s = m_scaleX;
        m_areaText = m_manager->GetCobbangleMeasureUnit(area * s * s * 100, 0);
        m_lengthText = m_manager->GetCobbangleMeasureUnit(s * length * 10, 1);
    } else if (m_caliFlag == 0 && lengthResult == 1) {
        m_areaText = L"Area : " + m_manager->GetCobbangleMeasureUnit(area, 0);
        m_lengthText = L"Length : " + m_manager->GetCobbangleMeasureUnit(length, 1);
    } else {
        // An area of 12.5 and a length of 14.6 read "Area : 12.50pt2" and "Length : 15pt".
        m_areaText.Format(L"Area : %.2fpt2", area);
        m_lengthText.Format(L"Length : %.0fpt", length);
    }
}

// The bounding box's area (a) times the share, and the perimeter, magnified as shown without a
// calibration region. 0 when the calculator is missing or fails.
int CVUIMeasureAreaFreehand::MeasureAreaAndLength(double& area, double& length, int& lengthResult)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr || m_manager == nullptr)
        return 0;
    if (const CVResliceGeometry geometry(m_manager); geometry.IsValid()) {
        // An MPR cell measures on its slice: the outline's own area and perimeter in the patient's
        // millimetres, whatever the voxels' shape and the plane's turn.
        const std::vector<Point> outline = WindowOutline();
        // The statistics text travels to CreateTextBox and ReCalculateMeasure through
        // m_workingBlock, since the return value only tells success.
        m_workingBlock = GetAnalyzeValueReslice(geometry);
        area = geometry.Area(outline);
        length = geometry.Length(outline);
        // A result of 1 makes FormLines use the manager's unit when the outline is not calibrated.
        lengthResult = 1;
        if (m_caliFlag == 0)
            m_manager->ApplyMagFactor(&length);
        FormLines(area, length, lengthResult);
        vuimeasureareafreehandstats::TraceResliceRegion(m_manager->ImageIndex(), geometry, outline, area, length);
        return 1;
    }
    Point corners[2];
    double fraction = 0.0;
    const CString block = GetAnalyzeValue(corners, fraction);
    CVVect4D box[2] = {CVVect4D(corners[0].x, corners[0].y, corners[0].z),
                       CVVect4D(corners[1].x, corners[1].y, corners[1].z)};
    double a = 0.0;
    // A failure here leaves area, length, the two text lines and m_workingBlock as they were, so a
    // caller that stops keeps its earlier measurement consistent.
    if (calculator->MeasureRectangleArea(static_cast<unsigned int>(root->GetRelationID()),
                                         GetParent()->GetComponentID(), box, &a, m_caliFlag) == 0)
        return 0;
    // A failed length does not stop the measurement: its result of 0 makes FormLines fall back to
    // points.
    lengthResult = MeasureLength(length);
    if (m_caliFlag == 0)
        m_manager->ApplyMagFactor(&length);
    // A box of 200 square mm filled to 0.6 gives 120.
    area = a * fraction;
    FormLines(area, length, lengthResult);
    m_workingBlock = block;
    return 1;
}

// Places the text box at the right and lower side of the first and second to last points, plus a
// small gap. For (10, 20) and (40, 5) at a ratio of 1 that is (43, 23). The outline needs at least
// one point.
CPoint CVUIMeasureAreaFreehand::CreatedBoxAnchor() const
{
    const int n = CVUIFreehand::m_line.GetNumPoint();
    const Point a = CVUIFreehand::m_line.GetPointAt(0);
    const Point b = CVUIFreehand::m_line.GetPointAt(n >= 2 ? n - 2 : 0);
    Point at(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    // When both points share a column, or share a row with the first one further right, the later
    // point is used instead of the combined maximum.
    if (a.x == b.x || (a.x > b.x && a.y == b.y))
        at = b;
    const int r = static_cast<int>(3 * m_ratio);
    return CPoint(static_cast<int>(at.x) + r, static_cast<int>(at.y) + r);
}

// Builds the text box anew and returns 2, or 0 when nothing could be measured. The old box is
// dropped first, so after a failure none remains.
int CVUIMeasureAreaFreehand::CreateTextBox()
{
    m_textBoxObject.reset();
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr ||
        CVUIFreehand::m_line.GetNumPoint() < 2)
        return 0;
    double area = 0.0;
    double length = 0.0;
    int lengthResult = 0;
    if (MeasureAreaAndLength(area, length, lengthResult) == 0)
        return 0;
    const CString& block = m_workingBlock;
    CString text =
        block.IsEmpty() ? m_areaText + L"\n" + m_lengthText : m_areaText + L"\n" + block + L"\n" + m_lengthText;
    // A text already held wins over the fresh one, so a stored annotation shows what was saved
    // with it. The measurement above still runs because it fills the area, the length and the
    // statistics.
    if (!m_shownText.IsEmpty())
        text = m_shownText;
    else
        m_shownText = text;
    m_area = area;
    m_length = length;
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    m_textBoxObject =
        std::make_unique<CVTextBox>(m_manager->GetParentView(), parent != nullptr ? parent->GetComponentID() : 0, this);
    // A stored anchor is kept; otherwise the box is placed from the outline.
    if (m_anchorStored == 0)
        m_anchor = m_movingAnchor = CreatedBoxAnchor();
    m_textBoxObject->SetValue(m_anchor, text);
    return 2;
}

// Refreshes the text after a change. A non-zero flag means that the outline moved without changing
// shape.
void CVUIMeasureAreaFreehand::ReCalculateMeasure(int flag)
{
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr)
        return;
    CString block;
    if (m_caliFlag != 0 && flag != 0) {
        // A calibrated outline only moved: its area and perimeter stand.
        Point corners[2];
        double fraction = 0.0;
        // The pixels under the outline differ after a move, so the statistics are read again and
        // joined to the existing area and length lines.
        block = GetAnalyzeValue(corners, fraction);
    } else {
        double area = 0.0;
        double length = 0.0;
        int lengthResult = 0;
        if (MeasureAreaAndLength(area, length, lengthResult) == 0)
            return;
        block = m_workingBlock;
        m_area = area;
        m_length = length;
    }
    const CString text =
        block.IsEmpty() ? m_areaText + L"\n" + m_lengthText : m_areaText + L"\n" + block + L"\n" + m_lengthText;
    if (m_textBoxObject)
        m_textBoxObject->SetText(text);
    // Kept even without a box, so that a later CreateTextBox shows this text and not an older one.
    m_shownText = text;
}

// Writes the shown text and the region's pixels as CSV. A cell that is not flat, or an outline of
// fewer than two points, reaches SaveCSV with an empty text, and SaveCSV's result is returned
// unchanged.
int CVUIMeasureAreaFreehand::ExportCSV()
{
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    CString text;
    bool failed = RootView() == nullptr || params == nullptr;
    if (!failed && CVUIFreehand::m_line.GetNumPoint() >= 2 && CVROICellData::IsFlatUnitName(cell.UnitName())) {
        const CVPolygonPixels shape(ImageVertices());
        const CVROIStatistics::Box box{shape.Left(), shape.Top(), shape.Right(), shape.Bottom()};
        int index = 0;
        CVDataInstanceInfo* instance = cell.Instance(&index);
        // The loan must last until CSVText has read the pixels. Their sign and stored rescale are
        // filled in first because the export reads both from the same description.
        CVROICellData::Lent lent(params, index);
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        cell.TakeStoredRescale(lent.pixels, index, instance);
        const CVROICellData::WaitCursor wait;
        text = CVROIStatistics::CSVText(m_shownText, lent.pixels, box, CVROIRegion::Outline(shape));
    }
    return CVROIStatistics::SaveCSV(text, L"CVUIMeasureAreaFreehand");
}

// Shows the statistics, area and length left by the last measurement and counts nothing itself, so
// a measurement has to come first.
int CVUIMeasureAreaFreehand::DrawHistogram()
{
    return CVDlgROIHistogram::ShowFor(m_stats, m_area, m_length);
}

// Registers the region with the curve manager, with its outline in image coordinates and the keys
// of its image. It returns 1 even when there is no manager, so a missing one is not treated as an
// error.
int CVUIMeasureAreaFreehand::SetTICInfo()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return 1;
    const CVROICellData cell = Cell();
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = m_type;
    entry->regionNumber = m_id;
    entry->studyKey = cell.StudyKey();
    entry->seriesKey = cell.SeriesKey();
    entry->instanceKey = cell.InstanceKey();
    for (int i = 0; i < m_imageOutline.GetNumPoint(); ++i) {
        const Point p = m_imageOutline.GetPointAt(i);
        entry->outline.push_back({p.x, p.y});
    }
    entry->ticKey = cell.TICKey();
    // Ownership of the entry passes to the manager, and the local pointer is empty afterwards.
    curves->AddTICInfo(std::move(entry), 1);
    return 1;
}

void CVUIMeasureAreaFreehand::SetSelectedFlag()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return;
    const CVROICellData cell = Cell();
    const bool combined = cell.IsCombine() != 0;
    // One of the study and series keys is passed and the other left empty: the study key for a
    // combined cell, the series key otherwise.
    const int index = curves->GetCurIndexforTICInfo(m_id, combined ? cell.StudyKey() : CString(),
                                                    combined ? CString() : cell.SeriesKey(), cell.InstanceKey());
    curves->SetSelectedIndex(index);
}
