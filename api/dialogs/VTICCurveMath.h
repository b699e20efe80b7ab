// The measures of the time-intensity curve graph: a region's mean over one image's pixels,
// the y scale of the curve pane and of the cursor pane, seconds between image times, and the
// CSV table of the curves.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <array>
#include <vector>

struct TICRegion {
    int kind = 16; // 16 rectangle, 17 ellipse, any other an outline of points
    std::array<double, 2> first{};
    std::array<double, 2> second{};
    std::vector<std::array<double, 2>> outline;
};

struct TICPixels {
    const void* data = nullptr;
    int width = 0;
    int height = 0;
    int bitsAllocated = 8;
    int samplesPerPixel = 1;
    int pixelRepresentation = 0; // 1: signed
};

struct TICScale {
    float minimum = 0;
    float maximum = 0;
    float rawMinimum = 0;
    float rawMaximum = 0;
    float step = 0;
};

struct TICCurveColumn {
    int number = 0;
    const std::vector<double>* values = nullptr; // null: an empty entry of the curve array
};

class CORBANT_EXPORT CVTICCurveMath {
public:
    // The mean of the region's pixels inside the image; false when none lies inside. Pixels are
    // read by the image's representation; colour pixels count as the luminance of their samples.
    static bool RegionMean(const TICPixels& pixels, const TICRegion& region, double& mean);
    // The mean of the 3 x 3 pixels around (x, y): the sum of those inside the image over 9.
    static double CursorMean(const TICPixels& pixels, int x, int y);
    // The curve pane's scale over the given curves' values (step base a); false when a curve
    // has no values or no value is seen. The lowest label is the minimum rounded down to 10.
    static bool ComputeScale(const std::vector<const std::vector<double>*>& curves, int base, TICScale& scale);
    // The cursor pane's step for its unrounded range.
    static double CursorStep(double minimum, double maximum);
    // Seconds of image i since image 0 from their time texts ("HHMMSS[.frac]"); 0 as the graph
    // gives it for the first image, an index out of the list or an unreadable text.
    static int ImageSeconds(const std::vector<CString>& times, int index, int count);
    // The CSV table of the curves over the positions first..end-1; false when the file could
    // not be written.
    static bool WriteCSV(const CString& path, const std::vector<TICCurveColumn>& curves, int first, int end);
    // Height of a value in a pane of that height over [minimum, maximum]; a flat range puts
    // every value in the middle.
    static int ValueY(double value, double minimum, double maximum, int bottom, int height);
};
