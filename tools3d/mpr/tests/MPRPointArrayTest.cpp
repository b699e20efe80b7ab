// The owning point array: resizing keeps the leading points, adds points at the origin and
// frees the ones it drops (the sanitizer build's leak check sees any left behind).
#include "mpr/MPRPointArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> Xs(const mpr::PointArray& points)
{
    std::vector<double> xs;
    for (INT_PTR i = 0; i < points.Size(); ++i)
        xs.push_back(points.At(i).x);
    return xs;
}

} // namespace

TEST(MPRPointArray, ResizeKeepsTheLeadingPointsAndFreesTheRest)
{
    // Here count is what Resize is asked for and xs the x values expected afterwards, so a count
    // of -1 has to empty the array just as 0 does.
    struct Case {
        const char* name;
        int start;
        INT_PTR count;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {"shrink", 4, 2, {1, 2}},
        {"grow", 2, 4, {1, 2, 0, 0}},
        {"same", 3, 3, {1, 2, 3}},
        {"to zero", 3, 0, {}},
        {"from zero", 0, 2, {0, 0}},
        {"below zero", 2, -1, {}},
    };
    for (const Case& c : cases) {
        mpr::PointArray points;
        // Numbering from 1 keeps a filled point's x apart from the 0 of an added one. With y and z
        // as multiples of x, the checks below hold for a kept point such as (2, 20, 200) and for
        // the origin alike.
        for (int i = 1; i <= c.start; ++i)
            points.Add(CVPoint3D<double>(i, 10.0 * i, 100.0 * i));
        points.Resize(c.count);
        EXPECT_EQ(Xs(points), c.xs) << c.name;
        for (INT_PTR i = 0; i < points.Size(); ++i) {
            const CVPoint3D<double>& p = points.At(i);
            EXPECT_DOUBLE_EQ(p.y, 10.0 * p.x) << c.name;
            EXPECT_DOUBLE_EQ(p.z, 100.0 * p.x) << c.name;
        }
    }
}

TEST(MPRPointArray, ResizedPointsStayUsable)
{
    mpr::PointArray points;
    points.Resize(5);
    points.Resize(1);
    points.At(0) = CVPoint3D<double>(7, 8, 9);
    // Slots 1 and 2 were dropped by the shrink to one point, so they have to come back at the
    // origin; slot 1 is left alone and gives the 0 in {7, 0, 4}.
    points.Resize(3);
    points.At(2).x = 4;
    EXPECT_EQ(Xs(points), (std::vector<double>{7, 0, 4}));
    points.Resize(0);
    EXPECT_EQ(points.Size(), 0);
}
