/*
 * Checks the converter that turns image pixels and a slice number into view coordinates, first
 * against a numpy script over a table of layouts and then against hand-worked numbers. Inputs go
 * in through three setters, Calculate builds the matrices from them, and the getters hand the
 * matrices out. The setters alone change no matrix, so Calculate has to run after the last of
 * them.
 */
#include "NumpyOracle.h"
#include "api/framework/V2DLCConverter.h"
#include "ui/Point.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// One row is written to the oracle in this field order, so a change here has to be matched where
// the row is printed and in the script.
struct ConverterCase {
    int viewCx, viewCy, imageCx, imageCy;
    double zoom;
    int panX, panY, rotation, flip, slice, sliceCount;
    double x, y;
};

// The rows vary more than one thing at a time: odd image sizes, zoom below 1, pans of either sign,
// flips, quarter turns and one of 45 degrees, and slice numbers from 0 up to the count itself.
const ConverterCase kConverterCases[] = {
    {1024, 768, 512, 512, 2.0, 0, 0, 0, 0, 0, 1, 256, 256},
    {1024, 768, 512, 512, 2.0, 0, 0, 0, 0, 0, 1, 0, 0},
    {800, 600, 300, 200, 1.0, 0, 0, 0, 1, 10, 10, 0, 50},
    {640, 480, 257, 129, 0.75, 33, -21, 90, 0, 0, 10, 12.5, 100},
    {333, 444, 64, 80, 3.5, -5, 8, 180, 1, 3, 7, 63, 0},
    {1920, 1080, 1000, 1001, 0.5, 100, 100, 270, 1, 4, 5, 500.5, 17.25},
    {500, 500, 100, 100, 1.25, 0, 0, 45, 0, 2, 2, 10, 90},
};

CVPoint3D<double> Apply(const CVMatrix4D& m, double x, double y)
{
    // The point enters with z = 0, so the z that comes out is purely the slice offset put there by
    // the matrices.
    return m * CVPoint3D<double>(x, y, 0.0);
}
} // namespace

TEST(LCConverter, MapsPointsAsTheNumpyComposition)
{
    std::ostringstream input;
    for (const auto& c : kConverterCases)
        input << c.viewCx << ' ' << c.viewCy << ' ' << c.imageCx << ' ' << c.imageCy << ' ' << c.zoom << ' '
              << c.panX << ' ' << c.panY << ' ' << c.rotation << ' ' << c.flip << ' ' << c.slice << ' '
              << c.sliceCount << ' ' << c.x << ' ' << c.y << '\n';
    const std::vector<double> expected = RunNumpyOracle("converter_oracle.py", input.str());
    // The oracle gives x, y and z per case. A failed or short run must stop here, because the loop
    // indexes the result without further checks.
    ASSERT_EQ(expected.size(), std::size(kConverterCases) * 3) << "numpy oracle failed";
    for (size_t i = 0; i < std::size(kConverterCases); ++i) {
        const ConverterCase& c = kConverterCases[i];
        CV2DLCConverter converter;
        converter.SetSliceNumber(c.slice, c.sliceCount);
        converter.SetSizeInfo(CSize(c.viewCx, c.viewCy), CSize(c.imageCx, c.imageCy));
        converter.SetParamInfo(c.zoom, CPoint(c.panX, c.panY), c.rotation, c.flip);
        converter.Calculate();
        const CVPoint3D<double> view = Apply(converter.GetVolToImgMatrix(), c.x, c.y);
        EXPECT_NEAR(view.x, expected[3 * i], 1e-9) << "case " << i;
        EXPECT_NEAR(view.y, expected[3 * i + 1], 1e-9) << "case " << i;
        EXPECT_NEAR(view.z, expected[3 * i + 2], 1e-9) << "case " << i;
    }
}

TEST(LCConverter, MatricesBeforeAndAfterCalculate)
{
    CV2DLCConverter converter;
    EXPECT_EQ(converter.GetVolToImgMatrix() == CVMatrix4D(), 1);
    converter.SetSliceNumber(10, 10);
    converter.SetSizeInfo(CSize(1024, 768), CSize(512, 512));
    converter.SetParamInfo(2.0, CPoint(0, 0), 0, 0);
    // The setters only store.
    EXPECT_EQ(converter.GetViewportMatrix() == CVMatrix4D(), 1);
    converter.Calculate();
    // The slice offset is slice - count + 1: slice 10 of 10 gives 1, and slice 0 of 10 gives -9
    // further down.
    EXPECT_EQ(converter.GetIntermediateMatrix().m[2][3], 1.0);
    const CVPoint3D<double> corner = Apply(converter.GetViewportMatrix(), 0, 0);
    EXPECT_DOUBLE_EQ(corner.x, 0.0);
    // At zoom 2 the 512 pixel image is 1024 on each side. Centred in a 1024 by 768 view, its
    // corner lies at (1024 - 1024) / 2 = 0 and (768 - 1024) / 2 = -128.
    EXPECT_DOUBLE_EQ(corner.y, -128.0);
    converter.SetSliceNumber(0, 10);
    converter.Calculate();
    EXPECT_EQ(converter.GetIntermediateMatrix().m[2][3], -9.0);

    const CV2DLCConverter copy = converter;
    // A copy carries the calculated matrices with it and needs no Calculate of its own.
    EXPECT_EQ(const_cast<CV2DLCConverter&>(copy).GetVolToImgMatrix() == converter.GetVolToImgMatrix(), 1);
}
