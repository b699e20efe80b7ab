// The measurement calculator (viewer object 5013): lengths, areas, angles and curve lengths of
// what a measurement tool drew on a view, named by the view's relation. On a 2D view points
// are image pixels scaled by the image's pixel spacing and aspect; on any other view they are
// normalised volume coordinates taken into patient space by the volume's converter.
// Measurements answer 1 (real units), 2 (pixels) or 0 (failure, output not written).
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"

class CVCoordinateConverter;
class CVCurve;

class CORBANT_EXPORT CVMeasureCalculator {
public:
    CVMeasureCalculator() = default;
    CVMeasureCalculator(const CVMeasureCalculator&) {}
    CVMeasureCalculator& operator=(const CVMeasureCalculator&) { return *this; }
    virtual ~CVMeasureCalculator() = default;

    // Between real units and voxels or view pixels by the volume's voxel spacing; 1, or 0
    // without the volume or its converter.
    int ConvertReal2Voxel(unsigned int relation, double real, double* out);
    int ConvertVoxel2Real(unsigned int relation, double voxels, double* out);
    int ConvertReal2Pixel(unsigned int relation, double real, double* out, double scale);
    int ConvertPixel2Real(unsigned int relation, double pixels, double* out, double scale);
    int ConvertRVSInterval2NVSInterval(unsigned int relation, double interval, double* out);
    int ConvertRVSInterval2ImgInterval(unsigned int relation, double interval, double* out, double scale);
    // A real length as pixels along x on a 2D view (0.0 when the view's values are missing);
    // the length itself on other views.
    double ConvertDiameterToRadius(unsigned int relation, int image, double length, int unitSpacing);
    // The width of the corner box as MeasureLine gives it; 0 when that fails.
    double ConvertRadiusToDiameter(unsigned int relation, int image, CVVect4D corners[2], double radius, int unitSpacing);

    int MeasureLine(unsigned int relation, int image, CVPoint3D<double> points[2], double* length, int unitSpacing);
    int MeasureRectangleArea(unsigned int relation, int image, CVVect4D corners[2], double* value, int unitSpacing);
    int MeasureEllipseArea(unsigned int relation, int image, CVVect4D corners[2], double* value, int unitSpacing);
    int MeasureRectangleLength(unsigned int relation, int image, CVVect4D corners[2], double* value, int unitSpacing);
    int MeasureEllipseLength(unsigned int relation, int image, CVVect4D corners[2], double* value, int unitSpacing);
    // Degrees in 0 ... 180 at points[1]; 0 (output not written) when an arm has no length.
    int MeasureAngle(unsigned int relation, int image, CVPoint3D<double> points[3], double* degrees, int unitSpacing);
    // The angle between the lines points[0]-points[1] and points[2]-points[3].
    int MeasureAngle2Lines(unsigned int relation, int image, CVPoint3D<double> points[4], double* degrees,
                           int unitSpacing);
    // lengths[j]: the length along the curve from its first control point to control point j.
    int MeasureCurve(unsigned int relation, int image, CVCurve* curve, double* lengths, int unitSpacing);

private:
    int Is2DView(unsigned int relation);
    int Get2DInfo(unsigned int relation, int image, CVPoint2D<double>& spacing, CVPoint2D<double>& aspect,
                  int unitSpacing);
    static int PreprocessPSnAR(CVPoint2D<double>& spacing, CVPoint2D<double>& aspect);
    int GetPixelSpace(unsigned int relation, double& spacing);
    CVCoordinateConverter* GetCoordinateConverter(unsigned int relation);
    int GetSaveOption();
    static int IsSamePoint(CVVect4D a, CVVect4D b);
    static int IsSamePoint_NVS(CVVect4D a, CVVect4D b);
    // Spacing and aspect of a 2D measurement, made valid; 1 real, 2 pixels, 0 failure.
    int Prepare2D(unsigned int relation, int image, CVPoint2D<double>& spacing, CVPoint2D<double>& aspect,
                  int unitSpacing);
    void RoundOnSave(CVPoint3D<double>* points, int count);
    // The width and the height of the corner box; the height line's answer.
    int MeasureBox(unsigned int relation, int image, const CVVect4D corners[2], double& width, double& height,
                   int unitSpacing);
    // The same on a volume view, the corners in normalised volume space.
    int MeasureVolumeBox(unsigned int relation, const CVVect4D& a, const CVVect4D& b, double& width, double& height);
    int MeasureAngle_2D(unsigned int relation, int image, CVPoint3D<double> points[3], double* degrees, int unitSpacing);
    int MeasureCurve_2D(unsigned int relation, int image, CVCurve* curve, double* lengths, int unitSpacing);
};
