// View points to volume points and the chord rule of two point lists, against numpy.
#include "CurveMPRFixture.h"

#include "mpr/MPRPointArray.h"

#include <sstream>

using curvemprtest::Id;

namespace {

constexpr int kFU = 2;

// A view of a function unit by name over a volume of the spacing and slice interval, with a
// curved MPR tool of its own.
struct NamedViewBed {
    NamedViewBed(const wchar_t* name, double spacing, double interval, double rowSpacing = 0.0)
        : view(CString(name), kFU, tool3d::DemoScene::kRelationId)
    {
        tool3d::VolumeGeometry geometry;
        geometry.spacing = spacing;
        geometry.interval = interval;
        geometry.rowSpacing = rowSpacing;
        host.Relate(&view, nullptr, host.MakeVolume(geometry), &toolWindow);
        tool = new CVUICurveMPR(&view);
        view.AddComponent(tool);
    }
    ~NamedViewBed() { host.Unrelate(&view); }
    NamedViewBed(const NamedViewBed&) = delete;
    NamedViewBed& operator=(const NamedViewBed&) = delete;

    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::HostView view;
    CVUICurveMPR* tool = nullptr;
};

std::vector<double> Numbers(const CVPoint3D<double>& p)
{
    return {p.x, p.y, p.z};
}

} // namespace

// "MPR" puts the view point at the view depth of the current point (none: the origin's), "MIP"
// at depth 0, for plane matrices and a tilted, scaled one; numpy inverts the matrix.
TEST(CurveMPRViewPoint, ViewPointsBecomeVolumePointsAsNumpyHasThem)
{
    const CVMatrix4D general(300, 40, 10, 5, -30, 280, 20, 7, 5, -10, 1.5, 0.25, 0, 0, 0, 1);
    const struct {
        const wchar_t* name;
        CVMatrix4D matrix;
        bool hasCurrent;
    } cases[] = {
        {L"MPR", tool3d::DemoScene::PlaneMatrix("axial"), true},
        {L"MPR", tool3d::DemoScene::PlaneMatrix("coronal"), true},
        {L"MPR", tool3d::DemoScene::PlaneMatrix("sagittal"), true},
        {L"MPR", general, true},
        {L"MPR", general, false},
        {L"MIP", tool3d::DemoScene::PlaneMatrix("coronal"), true},
        {L"MIP", general, true},
    };
    const CPoint points[] = {CPoint(10, 20), CPoint(300, 451), CPoint(-4, 600)};
    const double current[3] = {0.3, 0.6, 0.4};
    std::ostringstream input;
    input.precision(17);
    std::vector<std::vector<double>> ours;
    for (const auto& c : cases) {
        NamedViewBed bed(c.name, 0.7, 1.75);
        bed.host.unit.SetMatrix(Id(L"", kFU, 10051), c.matrix);
        if (c.hasCurrent)
            bed.host.unit.SetNumbers(Id(L"", kFU, 32013), {current[0], current[1], current[2]});
        const bool mpr = CString(c.name) == L"MPR";
        for (CPoint p : points) {
            ours.push_back(Numbers(bed.tool->GetVolumePoint(p)));
            input << "view_point";
            curvemprtest::PutMatrix(input, c.matrix);
            for (double v : current)
                input << ' ' << (c.hasCurrent ? v : 0.0);
            input << ' ' << p.x << ' ' << p.y << ' ' << (mpr ? 1 : 0) << '\n';
        }
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        curvemprtest::ExpectNear(ours[i], oracle[i], 1e-9, "view point " + std::to_string(i));
}

// Names without a mapping and matrices without an inverse answer the origin.
TEST(CurveMPRViewPoint, ViewsWithoutAMappingAnswerTheOrigin)
{
    const struct {
        const wchar_t* name;
        CVMatrix4D matrix;
    } cases[] = {
        {L"CPR", tool3d::DemoScene::PlaneMatrix("axial")},
        {L"", tool3d::DemoScene::PlaneMatrix("axial")},
        {L"MPR", CVMatrix4D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)},
        {L"MIP", CVMatrix4D(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        NamedViewBed bed(cases[i].name, 0.7, 1.75);
        bed.host.unit.SetMatrix(Id(L"", kFU, 10051), cases[i].matrix);
        bed.host.unit.SetNumbers(Id(L"", kFU, 32013), {0.3, 0.6, 0.4});
        EXPECT_EQ(Numbers(bed.tool->GetVolumePoint(CPoint(100, 200))), std::vector<double>({0.0, 0.0, 0.0}))
            << "case " << i;
    }
}

// The chord rule of two lists: each first-to-last direction with y and z scaled by the
// volume's row and slice ratios (z 2.5 and 0.2 here, y 1 and 0.75), its signed principal axis, and the code set to 1 where the
// chord lies against the axis the table names; numpy finds the axes and applies the table.
TEST(CurveMPRViewPoint, DirectionsOfTwoListsSetTheCodeAsNumpyHasIt)
{
    using Points = std::vector<CVPoint3D<double>>;
    const CVPoint3D<double> o(0, 0, 0);
    const struct {
        Points first;
        Points second;
    } cases[] = {
        {{o, {10, 1, 0}}, {o, {0, 10, 1}}},
        {{o, {-10, 1, 0}}, {o, {0, 10, 1}}},
        {{o, {1, 10, 0}}, {o, {10, 0, 1}}},
        {{o, {1, -10, 0}}, {o, {10, 0, 1}}},
        {{o, {0, 1, 10}}, {o, {10, 1, 0}}},
        {{o, {0, 1, -10}}, {o, {10, 1, 0}}},
        {{o, {10, 1, 0}}, {o, {1, 0, 10}}},
        {{o, {1, 10, 0}}, {o, {0, 1, -10}}},
        {{o, {1, 0, 10}}, {o, {0, -10, 1}}},
        // The slice ratio decides the axis: z with 2.5, x with 0.2.
        {{o, {10, 0, 6}}, {o, {0, 10, 0}}},
        {{o, {-10, 0, 6}}, {o, {0, 10, 0}}},
        // The row ratio decides it: y on square pixels, x on rows 0.75 of a column apart.
        {{o, {9, 10, 0}}, {o, {0, 0, 10}}},
        {{o, {-9, -10, 0}}, {o, {0, 0, 10}}},
        // Middle points do not count.
        {{{5, 5, 5}, {100, -90, 3}, {-5, 5, 5}}, {{1, 1, 1}, {40, 40, 40}, {1, 9, 1}}},
        // Both on x: the second's next axis; opposite signs on one axis: no row.
        {{o, {10, 1, 0}}, {o, {10, 3, 0}}},
        {{o, {10, 1, 0}}, {o, {-10, 1, 0}}},
        {{o, {0, 10, 1}}, {o, {0, -10, 2}}},
        // A list going nowhere.
        {{{3, 3, 3}, {3, 3, 3}}, {o, {0, 10, 1}}},
    };
    const struct {
        double spacing;
        double interval;
        double rowSpacing;
    } volumes[] = {{0.7, 1.75, 0.0}, {1.0, 0.2, 0.0}, {0.8, 1.5, 0.6}};
    std::ostringstream input;
    input.precision(17);
    std::vector<std::vector<double>> ours;
    for (const auto& volume : volumes) {
        for (const auto& c : cases) {
            NamedViewBed bed(L"MPR", volume.spacing, volume.interval, volume.rowSpacing);
            mpr::PointArray first, second;
            for (const auto& p : c.first)
                first.Add(p);
            for (const auto& p : c.second)
                second.Add(p);
            const int result = bed.tool->CalculateXYDirection(&first.array, &second.array);
            ours.push_back({static_cast<double>(result), static_cast<double>(bed.tool->GetOrientationCode())});
            const double rows = volume.rowSpacing > 0.0 ? volume.rowSpacing : volume.spacing;
            input << "xy_direction " << rows / volume.spacing << ' ' << volume.interval / volume.spacing;
            for (const Points* list : {&c.first, &c.second})
                for (const auto& p : {list->front(), list->back()})
                    input << ' ' << p.x << ' ' << p.y << ' ' << p.z;
            input << '\n';
        }
    }
    const auto oracle = curvemprtest::RunOracle(input.str());
    ASSERT_EQ(oracle.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], oracle[i]) << "case " << i % std::size(cases) << " of volume " << i / std::size(cases);
}

// Lists missing or empty answer 0 and leave the code.
TEST(CurveMPRViewPoint, MissingListsAnswerNothing)
{
    NamedViewBed bed(L"MPR", 0.7, 1.75);
    mpr::PointArray some, none;
    some.Add(CVPoint3D<double>(0, 0, 0));
    some.Add(CVPoint3D<double>(-10, 1, 0));
    EXPECT_EQ(bed.tool->CalculateXYDirection(nullptr, &some.array), 0);
    EXPECT_EQ(bed.tool->CalculateXYDirection(&some.array, nullptr), 0);
    EXPECT_EQ(bed.tool->CalculateXYDirection(&none.array, &some.array), 0);
    EXPECT_EQ(bed.tool->CalculateXYDirection(&some.array, &none.array), 0);
    EXPECT_EQ(bed.tool->GetOrientationCode(), 0);
}
