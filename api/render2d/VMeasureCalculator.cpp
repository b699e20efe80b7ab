/*
 * Measures lengths, boxes, areas, angles and curves for a relation, and converts distances between
 * its spaces. The measuring methods ask Is2DView first. In a 2D view they scale coordinate
 * differences by the pixel spacing or the aspect that Prepare2D delivers; otherwise they map the
 * points through the volume's NVS to PCS matrix and measure there. They return 0 for no result, 1
 * for a measured one, and 2 when a 2D image has no usable spacing and the value is in pixels
 * corrected by the aspect. The rectangle and ellipse methods all build on MeasureBox, which in a
 * 2D view builds on MeasureLine.
 */
#include "api/render2d/VMeasureCalculator.h"

#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VCurve.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPolylineSampler.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"

#include <cmath>
#include <vector>

namespace vmeasurecalculator {

constexpr double kPi = 3.14159265358979323846;
// Compared with spacings as well as with squared lengths. Against a square it cuts off lengths
// below about 0.00316, the root of 0.00001.
constexpr double kTiny = 0.00001;

IVRelationManager* RelationManager()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// Null when the manager is missing, when the relation has no data at index 0, or when that data is
// not a CVDataUnit. The callers turn this into a result of 0 or a null converter.
CVVolumeData* VolumeOfRelation(unsigned int relation)
{
    IVRelationManager* relations = RelationManager();
    auto* unit =
        relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(static_cast<int>(relation), 0)) : nullptr;
    return unit != nullptr ? unit->GetVolumeData() : nullptr;
}

double MeasureDistance(const CVPoint3D<double>& a, const CVPoint3D<double>& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The angle at the vertex of arms of squared lengths o and u with k the squared distance of
// their ends; false for an arm of no length.
bool AngleFromSquares(double o, double u, double k, double& degrees)
{
    // An arm without length has no direction, and a u of 0 would also make the division below
    // fail.
    if (std::fabs(o) < kTiny || std::fabs(u) < kTiny)
        return false;
    const double v = std::sqrt(u);
    // The law of cosines: x is the part of the first arm that runs along the second, y the part
    // square to it. For o = 9, u = 16, k = 25, x is 0 and y is 3, which gives 90 degrees. For o =
    // 2, u = 1, k = 1 both are 1, which gives 45.
    const double x = (u + o - k) / (2.0 * v);
    const double rest = o - x * x;
    // With arms in one line rounding can push rest slightly below 0, where the root would be
    // not-a-number. Since y is never negative, the angle lies in 0..180.
    const double y = std::fabs(rest) < kTiny || rest < 0.0 ? 0.0 : std::sqrt(rest);
    degrees = std::atan2(y, x) * 180.0 / kPi;
    return true;
}

// The length along the sparse polyline from the first control point to each later one (the
// point within reach of it): lengths[0] = 0, and nothing more for fewer than two points.
// Every segment counts once, also the one that crosses from one span into the next.
template <typename Map, typename Same>
void WalkCurveLengths(CVCurve* curve, double* lengths, const Map& map, const Same& same)
{
    // Written before the count is looked at, so the array needs room for one entry even when the
    // curve is empty, and otherwise for one entry per control point.
    lengths[0] = 0.0;
    const int count = curve->GetNumPoint();
    if (count < 2)
        return;
    CPtrArray array;
    curve->GetSparsePoint(&array);
    // The points are copied out before the array's own points are freed; the order of these two
    // calls must stay.
    const std::vector<CVPoint3D<double>> points = CVPolylineSampler::ReadPointArray(&array);
    CVPolylineSampler::FreePointArray(&array);
    std::vector<CVVect4D> sparse;
    sparse.reserve(points.size());
    // Sparse and control points go through the same map, so they are compared in one space and the
    // lengths come out in its units.
    for (const CVPoint3D<double>& p : points)
        sparse.push_back(map(p));
    const size_t total = sparse.size();
    size_t i = 0;
    // The walk starts on the first sparse point and reads it once more as its first step, which
    // adds 0 to the span.
    CVVect4D p = total > 0 ? sparse[0] : CVVect4D();
    // The loop also ends when the sparse points run out; lengths for control points after that are
    // not written.
    for (int j = 1; j < count && i < total; ++j) {
        const CVVect4D control = map(curve->GetPointAt(j));
        double span = 0.0;
        // Neither p nor i is reset between control points, so each span goes on where the last one
        // stopped. With sparse points at x = 0, 3, 6, 9 and control points at 0, 6, 9, the first
        // span is 0 + 3 + 3 and the second 3, giving lengths 0, 6, 9.
        while (same(p, control) == 0 && i < total) {
            const CVVect4D next = sparse[i];
            const CVVect4D d = next - p;
            const double squared = d.x * d.x + d.y * d.y + d.z * d.z;
            span += squared < kTiny ? 0.0 : std::sqrt(squared);
            p = next;
            ++i;
        }
        lengths[j] = lengths[j - 1] + span;
    }
}

} // namespace vmeasurecalculator

// The decision rests on the name of the relation's view 0. Without a view the answer is 0, so the
// measuring methods then take the volume path and depend on a converter being there.
int CVMeasureCalculator::Is2DView(unsigned int relation)
{
    IVRelationManager* relations = vmeasurecalculator::RelationManager();
    CVView* view = relations != nullptr ? relations->GetView(static_cast<int>(relation), 0) : nullptr;
    if (view == nullptr)
        return 0;
    CString name;
    view->GetFUName(name);
    return name == L"2D" || name == L"Mammo" || name == L"FMX" ? 1 : 0;
}

int CVMeasureCalculator::Get2DInfo(unsigned int relation, int image, CVPoint2D<double>& spacing,
                                   CVPoint2D<double>& aspect, int unitSpacing)
{
    IVRelationManager* relations = vmeasurecalculator::RelationManager();
    IVParameter* param = relations != nullptr ? relations->GetParamSet(static_cast<int>(relation), 0) : nullptr;
    if (param == nullptr)
        return 0;
    // The image argument counts from the first image on show: with first image 4, image 2 reads
    // the spacing and aspect of index 6. The answers of GetParam are not looked at, so callers set
    // spacing and aspect to usable values beforehand.
    int current = 0;
    param->GetParam(CVParamIDGen::GenID(L"", 0, corbant::kView2DFirstImage), &current, nullptr);
    // Asks for pixels instead of real lengths. A spacing of 1 x 1 counts as usable in
    // PreprocessPSnAR, which then sets the aspect to 1 x 1 too, so the measuring methods return
    // plain pixel values with result 1.
    if (unitSpacing != 0)
        spacing = CVPoint2D<double>{1.0, 1.0};
    else
        param->GetParam(CVParamIDGen::GenID(L"", 0, corbant::kImage2DPixelSpacing, current + image), &spacing, nullptr);
    param->GetParam(CVParamIDGen::GenID(L"", 0, corbant::kImage2DAspect, current + image), &aspect, nullptr);
    return 1;
}

int CVMeasureCalculator::PreprocessPSnAR(CVPoint2D<double>& spacing, CVPoint2D<double>& aspect)
{
    using vmeasurecalculator::kTiny;
    // Not-a-number counts as missing too.
    if (!(spacing.x >= kTiny) || !(spacing.y >= kTiny)) {
        // One bad axis discards the spacing of both. The aspect is then the only correction left
        // and is kept if usable: spacing (0, 0) with aspect (1, 2) becomes (1, 1) with (1, 2).
        spacing = CVPoint2D<double>{1.0, 1.0};
        if (!(aspect.x >= kTiny) || !(aspect.y >= kTiny))
            aspect = CVPoint2D<double>{1.0, 1.0};
        return 0;
    }
    // Usable spacings already hold the difference between the axes, so the aspect must not be
    // applied on top: (0.2, 0.4) with aspect (1, 2) would otherwise stretch y twice.
    aspect = CVPoint2D<double>{1.0, 1.0};
    return 1;
}

int CVMeasureCalculator::GetPixelSpace(unsigned int relation, double& spacing)
{
    const CVVolumeData* volume = vmeasurecalculator::VolumeOfRelation(relation);
    // Written as a negated comparison so that not-a-number is refused along with 0 and negative
    // values. The conversions below divide by the spacing and rely on this.
    if (volume == nullptr || !(volume->GetPixelSpace() > 0.0))
        return 0;
    spacing = volume->GetPixelSpace();
    return 1;
}

CVCoordinateConverter* CVMeasureCalculator::GetCoordinateConverter(unsigned int relation)
{
    CVVolumeData* volume = vmeasurecalculator::VolumeOfRelation(relation);
    return volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
}

int CVMeasureCalculator::GetSaveOption()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    // Stays 0, meaning no rounding, when the manager or the option set is missing.
    int value = 0;
    if (option != nullptr)
        option->GetProperty(corbant::kOptionSaveAnnotationText, &value, nullptr);
    return value;
}

int CVMeasureCalculator::IsSamePoint(CVVect4D a, CVVect4D b)
{
    // Each axis is tested on its own, so points 0.99 apart on all three axes count as the same
    // although their distance is about 1.71.
    return std::fabs(a.x - b.x) < 1.0 && std::fabs(a.y - b.y) < 1.0 && std::fabs(a.z - b.z) < 1.0 ? 1 : 0;
}

int CVMeasureCalculator::IsSamePoint_NVS(CVVect4D a, CVVect4D b)
{
    return IsSamePoint(a, b);
}

int CVMeasureCalculator::Prepare2D(unsigned int relation, int image, CVPoint2D<double>& spacing,
                                   CVPoint2D<double>& aspect, int unitSpacing)
{
    // Set first because Get2DInfo may leave either value as it finds it.
    spacing = CVPoint2D<double>{1.0, 1.0};
    aspect = CVPoint2D<double>{1.0, 1.0};
    if (Get2DInfo(relation, image, spacing, aspect, unitSpacing) == 0)
        return 0;
    // Turns the answer of PreprocessPSnAR into the result code: 1 for a usable spacing, 2 when
    // only the aspect or nothing corrects the pixels.
    return PreprocessPSnAR(spacing, aspect) == 1 ? 1 : 2;
}

void CVMeasureCalculator::RoundOnSave(CVPoint3D<double>* points, int count)
{
    if (GetSaveOption() == 0)
        return;
    // Rounds the caller's own points in place (2.4 becomes 2, 2.5 becomes 3), so a caller that
    // stores them afterwards stores the points that were measured.
    for (int i = 0; i < count; ++i) {
        points[i].x = std::trunc(points[i].x + 0.5);
        points[i].y = std::trunc(points[i].y + 0.5);
        points[i].z = std::trunc(points[i].z + 0.5);
    }
}

int CVMeasureCalculator::ConvertReal2Voxel(unsigned int relation, double real, double* out)
{
    double spacing = 0.0;
    if (out == nullptr || GetPixelSpace(relation, spacing) == 0)
        return 0;
    *out = real / spacing;
    return 1;
}

int CVMeasureCalculator::ConvertVoxel2Real(unsigned int relation, double voxels, double* out)
{
    double spacing = 0.0;
    if (out == nullptr || GetPixelSpace(relation, spacing) == 0)
        return 0;
    *out = voxels * spacing;
    return 1;
}

// Goes from real length to voxels and then to pixels by the scale: at spacing 0.5 and scale 2, a
// length of 10 is 20 voxels or 40 pixels.
int CVMeasureCalculator::ConvertReal2Pixel(unsigned int relation, double real, double* out, double scale)
{
    double spacing = 0.0;
    if (out == nullptr || GetPixelSpace(relation, spacing) == 0)
        return 0;
    *out = real / spacing * scale;
    return 1;
}

// The reverse of ConvertReal2Pixel: 40 pixels at scale 2 and spacing 0.5 give 10. The scale
// divides here, so it must not be 0.
int CVMeasureCalculator::ConvertPixel2Real(unsigned int relation, double pixels, double* out, double scale)
{
    double spacing = 0.0;
    if (out == nullptr || GetPixelSpace(relation, spacing) == 0)
        return 0;
    *out = pixels / scale * spacing;
    return 1;
}

int CVMeasureCalculator::ConvertRVSInterval2NVSInterval(unsigned int relation, double interval, double* out)
{
    const CVCoordinateConverter* converter = GetCoordinateConverter(relation);
    if (out == nullptr || converter == nullptr)
        return 0;
    const CVMatrix4D m = converter->GetMatrixRVStoNVS();
    // Subtracting the mapped origin removes the matrix's translation and leaves only its effect on
    // a step along x. The result is a magnitude, so an interval of -3 gives the same as 3.
    const CVVect4D d = m * CVVect4D(interval, 0.0, 0.0, 1.0) - m * CVVect4D(0.0, 0.0, 0.0, 1.0);
    *out = d.Magnitude();
    return 1;
}

int CVMeasureCalculator::ConvertRVSInterval2ImgInterval(unsigned int relation, double interval, double* out,
                                                        double scale)
{
    double spacing = 0.0;
    // The spacing is read only to refuse a volume that has none; it does not enter the result,
    // which is the NVS interval times the scale.
    if (out == nullptr || GetPixelSpace(relation, spacing) == 0 ||
        ConvertRVSInterval2NVSInterval(relation, interval, out) == 0)
        return 0;
    *out *= scale;
    return 1;
}

double CVMeasureCalculator::ConvertDiameterToRadius(unsigned int relation, int image, double length, int unitSpacing)
{
    if (Is2DView(relation) == 0)
        return length;
    CVPoint2D<double> spacing{1.0, 1.0};
    CVPoint2D<double> aspect{1.0, 1.0};
    if (Get2DInfo(relation, image, spacing, aspect, unitSpacing) == 0)
        return 0.0;
    PreprocessPSnAR(spacing, aspect);
    // Turns a length into pixels along x: 10 at spacing 0.5 gives 20. After PreprocessPSnAR one of
    // the two factors is 1 and the other at least kTiny, so the divisor cannot be 0.
    return (length > vmeasurecalculator::kTiny ? length : 0.0) / (spacing.x * aspect.x);
}

double CVMeasureCalculator::ConvertRadiusToDiameter(unsigned int relation, int image, CVVect4D corners[2],
                                                    double radius, int unitSpacing)
{
    double width = 0.0;
    double height = 0.0;
    // The result is the width MeasureBox finds for the corners; 0.0 also stands for a failed
    // measurement.
    if (corners == nullptr || MeasureBox(relation, image, corners, width, height, unitSpacing) == 0)
        return 0.0;
    return width;
}

int CVMeasureCalculator::MeasureLine(unsigned int relation, int image, CVPoint3D<double> points[2], double* length,
                                     int unitSpacing)
{
    if (points == nullptr || length == nullptr)
        return 0;
    if (Is2DView(relation) != 0) {
        RoundOnSave(points, 2);
        CVPoint2D<double> s;
        CVPoint2D<double> a;
        const int result = Prepare2D(relation, image, s, a, unitSpacing);
        if (result == 0)
            return 0;
        const double dx = points[1].x - points[0].x;
        const double dy = points[1].y - points[0].y;
        // Each axis is scaled before squaring, because the two spacings may differ. With dx = 3,
        // dy = 4, spacing 0.5 on both axes and aspect 1, q is 4 + 2.25 = 6.25 and the length 2.5.
        // The z coordinates play no part in a 2D view.
        const double q = (dy * a.y * s.y) * (dy * a.y * s.y) + (dx * a.x * s.x) * (dx * a.x * s.x);
        *length = std::fabs(q) < vmeasurecalculator::kTiny ? 0.0 : std::sqrt(q);
        return result;
    }
    const CVCoordinateConverter* converter = GetCoordinateConverter(relation);
    if (converter == nullptr)
        return 0;
    const CVMatrix4D m = converter->GetMatrixNVStoPCS();
    *length = vmeasurecalculator::MeasureDistance(m * points[0], m * points[1]);
    return 1;
}

int CVMeasureCalculator::MeasureBox(unsigned int relation, int image, const CVVect4D corners[2], double& width,
                                    double& height, int unitSpacing)
{
    CVVect4D a = corners[0];
    CVVect4D b = corners[1];
    if (Is2DView(relation) == 0)
        return MeasureVolumeBox(relation, a, b, width, height);
    // Corners that agree on x or y span their box partly along z, so z takes the place of the flat
    // axis. Corners (5, 2, 1) and (5, 8, 4) become (1, 2) and (4, 8), a box of 3 by 6 before
    // scaling.
    if (std::fabs(a.x - b.x) < 0.000001) {
        a.x = a.z;
        b.x = b.z;
    } else if (std::fabs(a.y - b.y) < 0.00001) {
        a.y = a.z;
        b.y = b.z;
    }
    // Both sides start at corner a and change one coordinate. They are local copies, so the
    // rounding in MeasureLine does not reach the caller's corners.
    CVPoint3D<double> across[2] = {CVPoint3D<double>(a.x, a.y, 0.0), CVPoint3D<double>(b.x, a.y, 0.0)};
    CVPoint3D<double> down[2] = {CVPoint3D<double>(a.x, a.y, 0.0), CVPoint3D<double>(a.x, b.y, 0.0)};
    width = 0.0;
    height = 0.0;
    if (MeasureLine(relation, image, across, &width, unitSpacing) == 0)
        return 0;
    return MeasureLine(relation, image, down, &height, unitSpacing);
}

int CVMeasureCalculator::MeasureVolumeBox(unsigned int relation, const CVVect4D& a, const CVVect4D& b, double& width,
                                          double& height)
{
    // A box on a straight reslice: its sides run along the two axes of the volume its corners
    // differ on, each measured through the volume's own spacing on that axis (the rows, the
    // columns and the slices of a volume need not be equally far apart).
    const CVCoordinateConverter* converter = GetCoordinateConverter(relation);
    if (converter == nullptr)
        return 0;
    // Each side end starts as corner a and takes over one coordinate of b, so the line from a to
    // it runs along a single axis.
    CVVect4D across = a;
    CVVect4D down = a;
    // On equal x the width runs along y and the height along z; on equal y they run along x and z.
    // In the remaining case they run along x and y, and a difference in z is not measured.
    if (std::fabs(a.x - b.x) < 0.000001) {
        across.y = b.y;
        down.z = b.z;
    } else if (std::fabs(a.y - b.y) < 0.00001) {
        across.x = b.x;
        down.z = b.z;
    } else {
        across.x = b.x;
        down.y = b.y;
    }
    const CVMatrix4D m = converter->GetMatrixNVStoPCS();
    // The fourth component of 1 lets the matrix's translation act on all three points, so it
    // cancels in the differences.
    const CVVect4D origin = m * CVVect4D(a.x, a.y, a.z, 1.0);
    width = (m * CVVect4D(across.x, across.y, across.z, 1.0) - origin).Magnitude();
    height = (m * CVVect4D(down.x, down.y, down.z, 1.0) - origin).Magnitude();
    return 1;
}

int CVMeasureCalculator::MeasureRectangleArea(unsigned int relation, int image, CVVect4D corners[2], double* value,
                                              int unitSpacing)
{
    double w = 0.0, h = 0.0;
    const int result =
        corners != nullptr && value != nullptr ? MeasureBox(relation, image, corners, w, h, unitSpacing) : 0;
    // The value is written only on success, so on a result of 0 the caller's number stays as it
    // was. With result 2 it is an area in corrected pixels.
    if (result != 0)
        *value = w * h;
    return result;
}

int CVMeasureCalculator::MeasureEllipseArea(unsigned int relation, int image, CVVect4D corners[2], double* value,
                                            int unitSpacing)
{
    double w = 0.0, h = 0.0;
    const int result =
        corners != nullptr && value != nullptr ? MeasureBox(relation, image, corners, w, h, unitSpacing) : 0;
    // Half the width and half the height are the two radii: a box of 4 by 2 gives 2 * 1 * pi,
    // about 6.28.
    if (result != 0)
        *value = (w / 2.0) * (h / 2.0) * vmeasurecalculator::kPi;
    return result;
}

int CVMeasureCalculator::MeasureRectangleLength(unsigned int relation, int image, CVVect4D corners[2], double* value,
                                                int unitSpacing)
{
    double w = 0.0, h = 0.0;
    const int result =
        corners != nullptr && value != nullptr ? MeasureBox(relation, image, corners, w, h, unitSpacing) : 0;
    if (result != 0)
        *value = 2.0 * h + 2.0 * w;
    return result;
}

int CVMeasureCalculator::MeasureEllipseLength(unsigned int relation, int image, CVVect4D corners[2], double* value,
                                              int unitSpacing)
{
    double w = 0.0, h = 0.0;
    const int result =
        corners != nullptr && value != nullptr ? MeasureBox(relation, image, corners, w, h, unitSpacing) : 0;
    // An approximation from the root mean square of the two radii, exact for a circle: a box of 2
    // by 2 gives 2 * pi. A box of 4 by 2 gives about 9.93, where the true outline is about 9.69.
    if (result != 0)
        *value = 2.0 * vmeasurecalculator::kPi * std::sqrt(((h / 2.0) * (h / 2.0) + (w / 2.0) * (w / 2.0)) / 2.0);
    return result;
}

int CVMeasureCalculator::MeasureAngle_2D(unsigned int relation, int image, CVPoint3D<double> points[3], double* degrees,
                                         int unitSpacing)
{
    CVPoint2D<double> s;
    CVPoint2D<double> a;
    const int result = Prepare2D(relation, image, s, a, unitSpacing);
    if (result == 0)
        return 0;
    // Scaling the axes before the angle is taken matters when they differ: with spacing 1 x 2,
    // arms (1, 0) and (1, 1) become (1, 0) and (1, 2), and the angle is 63.4 degrees instead of
    // 45.
    auto squared = [&](const CVPoint3D<double>& p, const CVPoint3D<double>& q) {
        const double dx = (p.x - q.x) * s.x * a.x;
        const double dy = (p.y - q.y) * s.y * a.y;
        return dx * dx + dy * dy;
    };
    double value = 0.0;
    // The vertex is points[1]: the two arms come first, then the distance between their ends.
    // MeasureAngle has already checked the pointers.
    if (!vmeasurecalculator::AngleFromSquares(squared(points[0], points[1]), squared(points[2], points[1]),
                                              squared(points[2], points[0]), value))
        return 0;
    *degrees = value;
    return result;
}

int CVMeasureCalculator::MeasureAngle(unsigned int relation, int image, CVPoint3D<double> points[3], double* degrees,
                                      int unitSpacing)
{
    if (points == nullptr || degrees == nullptr)
        return 0;
    if (Is2DView(relation) != 0) {
        RoundOnSave(points, 3);
        return MeasureAngle_2D(relation, image, points, degrees, unitSpacing);
    }
    const CVCoordinateConverter* converter = GetCoordinateConverter(relation);
    if (converter == nullptr)
        return 0;
    const CVMatrix4D m = converter->GetMatrixNVStoPCS();
    // Mapped before anything is measured, since the matrix may scale the axes differently and so
    // change the angle.
    const CVPoint3D<double> p0 = m * points[0], p1 = m * points[1], p2 = m * points[2];
    const double h = vmeasurecalculator::MeasureDistance(p0, p1);
    const double l = vmeasurecalculator::MeasureDistance(p2, p1);
    const double k = vmeasurecalculator::MeasureDistance(p2, p0);
    double value = 0.0;
    if (!vmeasurecalculator::AngleFromSquares(h * h, l * l, k * k, value))
        return 0;
    *degrees = value;
    return 1;
}

int CVMeasureCalculator::MeasureAngle2Lines(unsigned int relation, int image, CVPoint3D<double> points[4],
                                            double* degrees, int unitSpacing)
{
    if (points == nullptr || degrees == nullptr)
        return 0;
    // Rounds the caller's four points; MeasureAngle alone would round only the local three.
    if (Is2DView(relation) != 0)
        RoundOnSave(points, 4);
    // Moves the second line so that it starts at the end of the first, which makes points[1] the
    // vertex. Direction counts: lines (0, 0) to (1, 0) and (0, 5) to (1, 5) run the same way, the
    // moved end is (2, 0), and the angle is 180 degrees, not 0.
    CVPoint3D<double> three[3] = {points[0], points[1],
                                  CVPoint3D<double>(points[1].x + points[3].x - points[2].x,
                                                    points[1].y + points[3].y - points[2].y,
                                                    points[1].z + points[3].z - points[2].z)};
    return MeasureAngle(relation, image, three, degrees, unitSpacing);
}

int CVMeasureCalculator::MeasureCurve_2D(unsigned int relation, int image, CVCurve* curve, double* lengths,
                                         int unitSpacing)
{
    CVPoint2D<double> s;
    CVPoint2D<double> a;
    const int result = Prepare2D(relation, image, s, a, unitSpacing);
    if (result == 0)
        return 0;
    // The map applies spacing and aspect, so the tolerance of IsSamePoint is 1.0 in scaled units,
    // not in pixels.
    vmeasurecalculator::WalkCurveLengths(
        curve, lengths, [&](const CVPoint3D<double>& p) { return CVVect4D(s.x * p.x * a.x, s.y * p.y * a.y, 0.0); },
        IsSamePoint);
    return result;
}

// Fills lengths with running totals, one per control point, so the last one reached holds the
// length of the curve up to there. Unlike lines and angles, the curve's points are not rounded.
int CVMeasureCalculator::MeasureCurve(unsigned int relation, int image, CVCurve* curve, double* lengths,
                                      int unitSpacing)
{
    if (curve == nullptr || lengths == nullptr)
        return 0;
    if (Is2DView(relation) != 0)
        return MeasureCurve_2D(relation, image, curve, lengths, unitSpacing);
    const CVCoordinateConverter* converter = GetCoordinateConverter(relation);
    if (converter == nullptr)
        return 0;
    const CVMatrix4D m = converter->GetMatrixNVStoPCS();
    vmeasurecalculator::WalkCurveLengths(
        curve, lengths, [&](const CVPoint3D<double>& p) { return m * CVVect4D(p.x, p.y, p.z, 1.0); }, IsSamePoint_NVS);
    return 1;
}
