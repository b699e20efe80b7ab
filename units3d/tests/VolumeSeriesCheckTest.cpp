/*
 * Feeds small synthetic slice stacks to WhyNoVolume and checks the reason it gives. The table
 * varies an even stack in one respect per case, such as count, order, spacing or orientation.
 * Reasons are matched by a fragment of their wording, and an empty fragment demands an empty
 * reason.
 */
#include "units3d/common/VolumeSeriesCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace volumeseriescheck_test {

// Slice k lies at z = 10 - step * k, so Stack(12, 2.0) runs from 10 down to -12.
std::vector<SLICE_GEOMETRY> Stack(int count, double step)
{
    std::vector<SLICE_GEOMETRY> slices(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        slices[static_cast<size_t>(k)].position[2] = 10.0 - step * k;
        slices[static_cast<size_t>(k)].columns = slices[static_cast<size_t>(k)].rows = 64;
    }
    return slices;
}

// The cast keeps one byte per character, so only ASCII wording survives for the search.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

} // namespace volumeseriescheck_test

TEST(VolumeSeriesCheckTest, SeriesThatDoNotStackAreToldWhyAndEvenStacksInAnyOrderPass)
{
    using volumeseriescheck_test::Stack;
    struct Case {
        const char* what;
        std::vector<SLICE_GEOMETRY> slices;
        const char* words;  // empty: a volume can be built
    };
    std::vector<Case> cases;
    cases.push_back({"even, head first", Stack(12, 2.0), ""});
    auto shuffled = Stack(12, 2.0);
    std::swap(shuffled[1], shuffled[7]);
    cases.push_back({"even, files in any order", shuffled, ""});
    cases.push_back({"no image", {}, "no images"});
    cases.push_back({"one image", Stack(1, 2.0), "one image"});
    cases.push_back({"three images", Stack(3, 2.0), "fewer than four"});
    auto uneven = Stack(12, 2.0);
    // Slice 4 moves from z = 2 to 2.7, making the gaps beside it 1.3 and 2.7.
    uneven[4].position[2] += 0.7;
    cases.push_back({"uneven spacing", uneven, "not evenly spaced"});
    auto missing = Stack(12, 2.0);
    // Leaves a single gap of 4 among gaps of 2.
    missing.erase(missing.begin() + 6);
    cases.push_back({"a missing slice", missing, "missing"});
    auto tilted = Stack(12, 2.0);
    // Each step of 2 in z also shifts y by about 0.54, so the row of positions leans 15 degrees
    // while its spacing stays even.
    for (size_t k = 0; k < tilted.size(); ++k)
        tilted[k].position[1] = 2.0 * static_cast<double>(k) * std::tan(15.0 * 3.14159265358979 / 180.0);
    cases.push_back({"gantry tilt", tilted, "gantry tilt"});
    auto mixed = Stack(12, 2.0);
    for (size_t k = 6; k < mixed.size(); ++k) {
        mixed[k].orientation[4] = 0.0;
        mixed[k].orientation[5] = -1.0;
    }
    cases.push_back({"mixed orientations", mixed, "different orientations"});
    auto sizes = Stack(12, 2.0);
    sizes[3].columns = 32;
    cases.push_back({"mixed sizes", sizes, "differ in size"});
    auto colour = Stack(12, 2.0);
    colour[0].samplesPerPixel = 3;
    cases.push_back({"colour", colour, "colour"});
    auto stacked = Stack(12, 2.0);
    // Slices 4 and 5 now share z = 2 and a gap of 4 follows; the reason must still name the shared
    // position.
    stacked[5].position[2] = stacked[4].position[2];
    cases.push_back({"two at one place", stacked, "same position"});
    auto bad = Stack(12, 2.0);
    // Comparisons with NaN are false, so a plain limit test could let these values through.
    for (auto& s : bad)
        for (double& v : s.orientation)
            v = std::nan("");
    cases.push_back({"no orientation", bad, "no valid orientation"});
    for (const Case& c : cases) {
        const std::string reason = volumeseriescheck_test::Narrow(volumeseriescheck::WhyNoVolume(c.slices));
        if (*c.words == '\0')
            EXPECT_EQ(reason, "") << c.what;
        else
            EXPECT_NE(reason.find(c.words), std::string::npos) << c.what << ": " << reason;
    }
}
