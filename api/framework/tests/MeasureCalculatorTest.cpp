// Measurements of a view's relation: on a 2D view in image pixels scaled by the image's
// pixel spacing and aspect (against numpy), on other views through the volume's converter.
#include "NumpyOracle.h"
#include "TestLookups.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VCurve.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>

namespace measurecalculatortest {

// The calculator chooses between image pixels and the volume by this name. Overriding the getter
// lets a test switch the path without building a parent unit.
class NamedView : public CVView {
public:
    void GetFUName(CString& name) override { name = fuName; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    CString fuName = L"2D";
};

// The 2D parameter set's answers: the current image and, per image index, spacing and aspect.
class ImageValues : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The 64-bit id packs a parameter number and an index, which have to be taken apart before
        // either can be compared.
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 10419) {
            *static_cast<int*>(value) = current;
            return 2;
        }
        // Spacing and aspect are answered only for index current + 2, which is 7 with the default
        // 5. A request that ignores the current image gets 0 and leaves value unwritten.
        if ((param == 10800 || param == 10801) && CVParamIDGen::FetchParamIndex(id) == current + 2) {
            *static_cast<CVPoint2D<double>*>(value) = param == 10800 ? spacing : aspect;
            return 2;
        }
        return 0;
    }
    int current = 5;
    CVPoint2D<double> spacing{0.5, 0.5};
    CVPoint2D<double> aspect{1.0, 1.0};
};

// Only relation 4 with index 0 is populated; any other pair gives null, as does a pointer that has
// not been set. The pointers are borrowed from the test and never freed here.
class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int relation, int index) override
    {
        return relation == 4 && index == 0 ? param : nullptr;
    }
    IVData* GetData(int relation, int index) override { return relation == 4 && index == 0 ? data : nullptr; }
    CVView* GetView(int relation, int index) override { return relation == 4 && index == 0 ? view : nullptr; }
    CVParameter* param = nullptr;
    IVData* data = nullptr;
    CVView* view = nullptr;
};

// Answers a single property, the save option, and returns 0 for other ids without writing to out.
class SaveOption : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        if (id != 12023)
            return 0;
        *static_cast<int*>(out) = save;
        return 2;
    }
    int save = 0;
};

class Options : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &option : nullptr; }
    SaveOption option;
};

// Registers its own members by address, so a Fixture must stay where it was built and not be
// copied. Since lookups is declared first, it is constructed before the others and destroyed after
// them. The data pointer stays null until a test supplies a volume.
struct Fixture {
    Fixture()
    {
        relations.param = &values;
        relations.view = &view;
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &options);
    }
    ScopedLookups lookups;
    NamedView view;
    ImageValues values;
    Relations relations;
    Options options;
    CVMeasureCalculator calculator;
};

} // namespace measurecalculatortest

TEST(MeasureCalculatorTest, TwoDimensionalCasesAgreeWithNumpy)
{
    using namespace measurecalculatortest;
    Fixture f;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0.0, 300.0);
    std::uniform_real_distribution<double> spacing(0.1, 1.5);
    struct Case {
        std::string kind;
        CVPoint2D<double> s;
        CVPoint2D<double> a;
        std::vector<double> xy;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 12; ++i) {
        // The kinds take turns, so cases 9, 10 and 11, which have no spacing, cover a line, an
        // angle and a box once each.
        Case c{i % 3 == 0 ? "line" : i % 3 == 1 ? "angle" : "box", {spacing(random), spacing(random)}, {1.0, 1.0}, {}};
        if (i >= 9)
            c.s = {0.0, 0.0}, c.a = {spacing(random), spacing(random)}; // no spacing: pixels by the aspect
        // An angle needs three points and so six numbers; a line or a box needs two points and
        // four numbers.
        for (int k = 0; k < (c.kind == "angle" ? 6 : 4); ++k)
            c.xy.push_back(coordinate(random));
        cases.push_back(c);
    }
    std::ostringstream input;
    input.precision(17);
    for (const Case& c : cases) {
        // The calculator falls back to plain pixels when the spacing is zero, whereas the script
        // multiplies by what it is given, so it receives 1 instead of 0.
        const CVPoint2D<double> s = c.s.x > 0 ? c.s : CVPoint2D<double>{1.0, 1.0};
        // The y values go first because the script expects row before column; swapping them would
        // show only in cases with unequal spacing.
        input << c.kind << ' ' << s.y << ' ' << s.x << ' ' << c.a.y << ' ' << c.a.x;
        for (const double v : c.xy)
            input << ' ' << v;
        input << '\n';
    }
    const std::vector<double> expected = RunNumpyOracle("measure_oracle.py", input.str());
    ASSERT_FALSE(expected.empty());
    size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        f.values.spacing = c.s;
        f.values.aspect = c.a;
        // The return value names the unit of the result: 1 for lengths by pixel spacing, 2 for
        // pixels scaled by the aspect. A result of 0, checked elsewhere, means nothing was
        // measured.
        const int unit = c.s.x > 0 ? 1 : 2;
        double value = -1.0;
        if (c.kind == "line") {
            // The two z values differ on purpose of the check: the script sees only x and y, so
            // any share of z in a 2D length would break the match.
            CVPoint3D<double> p[2] = {{c.xy[0], c.xy[1], 7.0}, {c.xy[2], c.xy[3], -3.0}};
            EXPECT_EQ(f.calculator.MeasureLine(4, 2, p, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-9);
        } else if (c.kind == "angle") {
            CVPoint3D<double> p[3] = {{c.xy[0], c.xy[1], 0}, {c.xy[2], c.xy[3], 0}, {c.xy[4], c.xy[5], 0}};
            EXPECT_EQ(f.calculator.MeasureAngle(4, 2, p, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-6);
        } else {
            CVVect4D corners[2] = {CVVect4D(c.xy[0], c.xy[1], 0), CVVect4D(c.xy[2], c.xy[3], 0)};
            // The script writes six numbers per box: width, height, two areas and two perimeters.
            // The first two are stepped over here and the width is used further down.
            at += 2; // width and height
            EXPECT_EQ(f.calculator.MeasureRectangleArea(4, 2, corners, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-6);
            EXPECT_EQ(f.calculator.MeasureEllipseArea(4, 2, corners, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-6);
            EXPECT_EQ(f.calculator.MeasureRectangleLength(4, 2, corners, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-6);
            EXPECT_EQ(f.calculator.MeasureEllipseLength(4, 2, corners, &value, 0), unit);
            EXPECT_NEAR(value, expected[at++], 1e-6);
            // All six numbers have been passed by now, so at - 6 is the box width, which is what
            // the call must return for these corners.
            EXPECT_NEAR(f.calculator.ConvertRadiusToDiameter(4, 2, corners, 0.0, 0), expected[at - 6], 1e-9);
        }
    }
    // Every number must have been used; a leftover would mean that the script and this loop
    // disagree on the layout.
    EXPECT_EQ(at, expected.size());
}

TEST(MeasureCalculatorTest, TheNamedCasesAndBadInput)
{
    using namespace measurecalculatortest;
    Fixture f;
    double value = -1.0;
    CVPoint3D<double> line[2] = {{0, 0, 0}, {3, 4, 0}};
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, line, &value, 0), 1);
    // The points are 5 pixels apart (3, 4, 5 triangle), and 5 * 0.5 = 2.5.
    EXPECT_NEAR(value, 2.5, 1e-12);
    // The last argument set to 1 replaces the image's spacing by 1, so the same line gives 5.0 and
    // the answer still says real units.
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, line, &value, 1), 1) << "unit spacing measures pixels as real";
    EXPECT_NEAR(value, 5.0, 1e-12);
    f.values.spacing = {0.0, 0.0};
    f.values.aspect = {1.0, 2.0};
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, line, &value, 0), 2);
    // Without spacing the aspect scales each axis: 3 * 1 and 4 * 2 give the root of 9 + 64.
    EXPECT_NEAR(value, std::sqrt(9.0 + 64.0), 1e-12);
    CVPoint3D<double> same[2] = {{3, 4, 0}, {3, 4, 0}};
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, same, &value, 0), 2);
    EXPECT_EQ(value, 0.0);
    f.values.spacing = {0.5, 0.5};

    // A box with equal x is taken in the y-z plane.
    CVVect4D yz[2] = {CVVect4D(10, 20, 5), CVVect4D(10, 40, 25)};
    // The sides are 40 - 20 and 25 - 5, both 20 pixels, or 10 after the 0.5 spacing. Taken in the
    // x-y plane, the box would have no width and no area.
    EXPECT_EQ(f.calculator.MeasureRectangleArea(4, 2, yz, &value, 0), 1);
    EXPECT_NEAR(value, 10.0 * 10.0, 1e-12);

    // The vertex is the middle point, and the outer two are the ends of the arms.
    CVPoint3D<double> right[3] = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(f.calculator.MeasureAngle(4, 2, right, &value, 0), 1);
    EXPECT_NEAR(value, 90.0, 1e-9);
    CVPoint3D<double> straight[3] = {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(f.calculator.MeasureAngle(4, 2, straight, &value, 0), 1);
    EXPECT_NEAR(value, 180.0, 1e-9);
    // The first pair and the second pair each form a line. They need not meet, because only their
    // directions count: one runs along x and the other along y.
    CVPoint3D<double> lines[4] = {{1, 0, 0}, {0, 0, 0}, {5, 5, 0}, {5, 6, 0}};
    EXPECT_EQ(f.calculator.MeasureAngle2Lines(4, 2, lines, &value, 0), 1);
    EXPECT_NEAR(value, 90.0, 1e-9);
    // An arm of no length is refused and the output left alone.
    for (const auto& arms : {std::array<CVPoint3D<double>, 3>{{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
                             std::array<CVPoint3D<double>, 3>{{{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}}}) {
        // The loop variable is const and the calculator takes a writable pointer, so it works on a
        // copy.
        std::array<CVPoint3D<double>, 3> p = arms;
        value = -1.0;
        EXPECT_EQ(f.calculator.MeasureAngle(4, 2, p.data(), &value, 0), 0);
        EXPECT_EQ(value, -1.0);
    }

    // With the save option the caller's points are rounded first.
    f.options.option.save = 1;
    // The rounding is written back into the caller's array, giving (1, 3) and (4, 2). The length
    // then comes from the rounded points: 0.5 times the root of 3 * 3 + 1 * 1.
    CVPoint3D<double> saved[2] = {{1.4, 2.6, 0}, {3.5, 2.2, 0}};
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, saved, &value, 0), 1);
    EXPECT_EQ(saved[0].x, 1.0);
    EXPECT_EQ(saved[0].y, 3.0);
    EXPECT_EQ(saved[1].x, 4.0);
    EXPECT_EQ(saved[1].y, 2.0);
    EXPECT_NEAR(value, 0.5 * std::sqrt(10.0), 1e-12);
    f.options.option.save = 0;

    EXPECT_NEAR(f.calculator.ConvertDiameterToRadius(4, 2, 5.0, 0), 10.0, 1e-12);
    // Other names are not 2D views: without a volume nothing is measured.
    f.view.fuName = L"2d";
    value = -1.0;
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, line, &value, 0), 0);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(f.calculator.ConvertDiameterToRadius(4, 2, 5.0, 0), 5.0);
    EXPECT_EQ(f.calculator.ConvertReal2Voxel(4, 1.0, &value), 0);
    f.view.fuName = L"Mammo";
    // Mammo counts as a 2D view, so what is lacking now is the parameter set.
    // ConvertDiameterToRadius then gives 0.0, not its input as on the volume path.
    f.relations.param = nullptr;
    EXPECT_EQ(f.calculator.MeasureLine(4, 2, line, &value, 0), 0);
    EXPECT_EQ(f.calculator.ConvertDiameterToRadius(4, 2, 5.0, 0), 0.0);
    EXPECT_EQ(f.calculator.MeasureLine(9, 2, line, &value, 0), 0) << "no view for the relation";
}

TEST(MeasureCalculatorTest, CurveLengthsCountEverySegment)
{
    using namespace measurecalculatortest;
    Fixture f;
    f.view.fuName = L"FMX";
    CVCurve curve;
    curve.AddPoint(0, 0, 0);
    // One entry is written per control point, so the array must be at least as long as the curve.
    // The -1 marks entries that were not touched.
    double lengths[3] = {-1, -1, -1};
    EXPECT_EQ(f.calculator.MeasureCurve(4, 2, &curve, lengths, 0), 1);
    // A curve with a single point is valid and has length 0.
    EXPECT_EQ(lengths[0], 0.0);
    EXPECT_EQ(lengths[1], -1.0);
    curve.AddPoint(32, 0, 0);
    curve.AddPoint(64, 0, 0);
    // The final 1 selects unit spacing, so the lengths are in pixels; with the image's 0.5 they
    // would come out halved.
    EXPECT_EQ(f.calculator.MeasureCurve(4, 2, &curve, lengths, 1), 1);
    // Unit steps along x; each span ends on the first point within 1 of its control point.
    EXPECT_NEAR(lengths[1], 32.0, 1e-9);
    // The entries are running totals from the start of the curve, not lengths of single spans: 32
    // and then 32 + 32.
    EXPECT_NEAR(lengths[2], 64.0, 1e-9) << "the step from one span into the next counts too";
    EXPECT_EQ(f.calculator.MeasureCurve(4, 2, nullptr, lengths, 0), 0);
}

TEST(MeasureCalculatorTest, VolumeViewsMeasureInPatientSpace)
{
    using namespace measurecalculatortest;
    Fixture f;
    f.view.fuName = L"MPR";
    auto study = SliceStudy::OneSeries(5);
    CVDataUnit unit(study.get(), CString(L"9.9"), CString(), 3, 1, -1);
    // The frames are placed 2 apart along z before the volume is asked for, in agreement with the
    // slice spacing set below.
    for (int k = 0; k < 5; ++k)
        unit.GetFrameInfo(static_cast<unsigned int>(k))->Set3DPosition(CVPoint3D<double>(0.0, 0.0, 2.0 * k));
    f.relations.data = &unit;
    CVVolumeData* volume = unit.GetVolumeData();
    ASSERT_NE(volume, nullptr);
    std::vector<short> voxels;
    InstallTestSamples(volume, voxels, 10, 10, 5);
    // The spacing is 0.8 within a slice and 2.0 between slices, with the axes along x, y and z.
    // With no separate row spacing given, 0.8 holds for both directions in the plane, as the 3, 4,
    // 5 line below confirms.
    volume->SetVolumeGeometry(0.8, 2.0, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
    const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    // Turns voxel indices into the normalised volume coordinates that the calculator expects on
    // volume views, so the expected values can be reasoned out in voxels.
    auto nvs = [&](double i, double j, double k) {
        const CVVect4D v = converter->ConvertRVStoNVS(CVVect4D(i, j, k, 1));
        return CVPoint3D<double>(v.x, v.y, v.z);
    };
    double value = -1.0;
    CVPoint3D<double> line[2] = {nvs(0, 0, 0), nvs(3, 4, 0)};
    EXPECT_EQ(f.calculator.MeasureLine(4, 0, line, &value, 0), 1);
    EXPECT_NEAR(value, 0.8 * 5.0, 1e-9);
    CVPoint3D<double> down[2] = {nvs(0, 0, 0), nvs(0, 0, 2)};
    EXPECT_EQ(f.calculator.MeasureLine(4, 0, down, &value, 0), 1);
    EXPECT_NEAR(value, 4.0, 1e-9) << "two slices of 2 mm";
    CVPoint3D<double> angle[3] = {nvs(1, 0, 0), nvs(0, 0, 0), nvs(0, 0, 1)};
    EXPECT_EQ(f.calculator.MeasureAngle(4, 0, angle, &value, 0), 1);
    // The arms run along x and z, whose spacings differ, and the angle between them is still a
    // right one in patient space.
    EXPECT_NEAR(value, 90.0, 1e-9);
    EXPECT_EQ(f.calculator.ConvertReal2Voxel(4, 4.0, &value), 1);
    // 4.0 / 0.8 = 5 voxels, and the reverse call multiplies again.
    EXPECT_NEAR(value, 5.0, 1e-12);
    EXPECT_EQ(f.calculator.ConvertVoxel2Real(4, 5.0, &value), 1);
    EXPECT_NEAR(value, 4.0, 1e-12);
    EXPECT_EQ(f.calculator.ConvertReal2Pixel(4, 4.0, &value, 2.0), 1);
    // Pixels add the zoom to the voxel count: 4.0 / 0.8 * 2.0 = 10.
    EXPECT_NEAR(value, 10.0, 1e-12);
    EXPECT_EQ(f.calculator.ConvertPixel2Real(4, 10.0, &value, 2.0), 1);
    EXPECT_NEAR(value, 4.0, 1e-12);
    EXPECT_EQ(f.calculator.ConvertRVSInterval2NVSInterval(4, 9.0, &value), 1);
    // Ten samples along x span nine steps, so an interval of 9 is the whole normalised extent of
    // 1. The image form below multiplies that by its factor of 3.
    EXPECT_NEAR(value, 1.0, 1e-12) << "the volume's x extent is 9 voxels";
    EXPECT_EQ(f.calculator.ConvertRVSInterval2ImgInterval(4, 9.0, &value, 3.0), 1);
    EXPECT_NEAR(value, 3.0, 1e-12);
}

// Repeats the line measurement with unequal row and column spacing, where mixing up the two gives
// a wrong length. The first two cases swap the larger value between the directions; the third has
// them equal.
TEST(MeasureCalculatorTest, VolumeDistancesTakeTheRowAndTheColumnSpacingApart)
{
    using namespace measurecalculatortest;
    // Pixel Spacing row \ column, the slice spacing; a distance along each voxel axis.
    const struct {
        double row, column, slice;
    } cases[] = {{0.6, 0.8, 1.5}, {0.8, 0.6, 2.5}, {0.5, 0.5, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " \\ " << c.column << ", " << c.slice);
        Fixture f;
        f.view.fuName = L"MPR";
        auto study = SliceStudy::OneSeries(5);
        CVDataUnit unit(study.get(), CString(L"9.9"), CString(), 3, 1, -1);
        for (int k = 0; k < 5; ++k)
            unit.GetFrameInfo(static_cast<unsigned int>(k))->Set3DPosition(CVPoint3D<double>(0.0, 0.0, c.slice * k));
        f.relations.data = &unit;
        CVVolumeData* volume = unit.GetVolumeData();
        ASSERT_NE(volume, nullptr);
        std::vector<short> voxels;
        InstallTestSamples(volume, voxels, 10, 10, 5);
        volume->SetVolumeGeometry(c.column, c.slice, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), c.row);
        const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
        auto nvs = [&](double i, double j, double k) {
            const CVVect4D v = converter->ConvertRVStoNVS(CVVect4D(i, j, k, 1));
            return CVPoint3D<double>(v.x, v.y, v.z);
        };
        const struct {
            CVPoint3D<double> end;
            // A step along x crosses columns and one along y crosses rows. In the first case this
            // gives 9 * 0.8 = 7.2 along x, 9 * 0.6 = 5.4 along y and 4 * 1.5 = 6 along z.
            double mm;
        } lines[] = {{nvs(9, 0, 0), 9 * c.column}, {nvs(0, 9, 0), 9 * c.row}, {nvs(0, 0, 4), 4 * c.slice},
                     {nvs(3, 4, 0), std::hypot(3 * c.column, 4 * c.row)}};
        for (const auto& l : lines) {
            CVPoint3D<double> line[2] = {nvs(0, 0, 0), l.end};
            double value = -1.0;
            EXPECT_EQ(f.calculator.MeasureLine(4, 0, line, &value, 0), 1);
            // The tolerance grows with the length, so short and long lines are held to the same
            // relative accuracy.
            EXPECT_NEAR(value, l.mm, l.mm * 1e-9);
        }
    }
}

TEST(MeasureCalculatorTest, BoxesOnEachStraightResliceTakeThatPlanesSpacing)
{
    using namespace measurecalculatortest;
    // Pixels 0.7 mm high and 0.45 mm wide, 1.25 mm apart: a box on the axial, coronal and sagittal
    // planes, its corners in normalised volume space as the reslices give them.
    constexpr double kRow = 0.7, kColumn = 0.45, kSlice = 1.25;
    Fixture f;
    f.view.fuName = L"MPR";
    auto study = SliceStudy::OneSeries(8);
    CVDataUnit unit(study.get(), CString(L"9.9"), CString(), 3, 1, -1);
    for (int k = 0; k < 8; ++k)
        unit.GetFrameInfo(static_cast<unsigned int>(k))->Set3DPosition(CVPoint3D<double>(0.0, 0.0, kSlice * k));
    f.relations.data = &unit;
    CVVolumeData* volume = unit.GetVolumeData();
    ASSERT_NE(volume, nullptr);
    std::vector<short> voxels;
    // The sample counts differ per axis as well, so normalising by the extent of the wrong axis
    // would also show.
    InstallTestSamples(volume, voxels, 10, 12, 8);
    volume->SetVolumeGeometry(kColumn, kSlice, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), kRow);
    const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    auto nvs = [&](double i, double j, double k) {
        const CVVect4D v = converter->ConvertRVStoNVS(CVVect4D(i, j, k, 1));
        return CVVect4D(v.x, v.y, v.z);
    };
    // On each plane the two corners share one voxel index, which tells the calculator which plane
    // the box lies in. The axial box is 6 * 0.45 = 2.7 by 8 * 0.7 = 5.6, the coronal one 2.7 by
    // 6.25 and the sagittal one 5.6 by 6.25.
    const struct {
        const char* plane;
        CVVect4D a, b;
        double width, height;
    } boxes[] = {
        {"axial", nvs(1, 2, 3), nvs(7, 10, 3), 6 * kColumn, 8 * kRow},
        {"coronal", nvs(1, 5, 1), nvs(7, 5, 6), 6 * kColumn, 5 * kSlice},
        {"sagittal", nvs(4, 2, 1), nvs(4, 10, 6), 8 * kRow, 5 * kSlice},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.plane);
        CVVect4D corners[2] = {box.a, box.b};
        double value = -1.0;
        EXPECT_EQ(f.calculator.MeasureRectangleArea(4, 0, corners, &value, 0), 1);
        // For the axial box this is 2.7 * 5.6 = 15.12.
        EXPECT_NEAR(value, box.width * box.height, 1e-9);
        EXPECT_EQ(f.calculator.MeasureEllipseArea(4, 0, corners, &value, 0), 1);
        // The ellipse is the one inscribed in the box, with half the width and half the height as
        // its semi-axes, hence the division by 4.
        EXPECT_NEAR(value, 3.14159265358979 * box.width * box.height / 4.0, 1e-9);
        EXPECT_EQ(f.calculator.MeasureRectangleLength(4, 0, corners, &value, 0), 1);
        // The rectangle's length is its perimeter, 2 * (2.7 + 5.6) = 16.6 for the axial box.
        EXPECT_NEAR(value, 2.0 * (box.width + box.height), 1e-9);
    }
}
