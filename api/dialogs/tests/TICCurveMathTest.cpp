// The time-intensity graph's measures: region means against numpy on unsigned 16-bit pixels
// above 32767, signed CT and colour (luminance); the y scale cases; seconds between image
// times; the CSV table read back by Python's csv module.
#include "api/dialogs/VTICCurveMath.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ticcurvemathtest {

namespace fs = std::filesystem;

// Each call creates the folder if it is not there yet; create_directories does nothing for one
// that exists, so the tests may run alone or in any order.
fs::path Folder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "tic";
    fs::create_directories(folder);
    return folder;
}

// Writes the elements as they lie in memory, with no header, so the reader must be told type and
// size. The stream is a temporary: it is flushed and closed at the end of its statement, before
// the path is returned and the script opens the file.
template <typename T>
fs::path WriteRaw(const std::vector<T>& data, const std::string& name)
{
    const fs::path file = Folder() / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(T)));
    return file;
}

// Runs tic_regions.py and returns its output one line per entry. Error output is merged in, so a
// Python traceback shows up in the failure message. Blank lines are kept as empty strings, which
// the CSV test counts on. The exit code is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<std::string> Oracle(const std::string& arguments)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "tic_regions.py") +
                                   " " + arguments + " 2>&1",
                               &out),
              0)
        << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One region in the form both sides start from: it becomes text for the script and a TICRegion for
// the code under test, so the two cannot drift apart.
struct Region {
    int kind;
    double x0, y0, x1, y1;
};

// Seventeen significant digits bring a double back unchanged, so an edge such as 20.49 is the same
// number in Python as here. {16, 10, 10, 13, 13} becomes "16:10:10:13:13". The longest possible
// text is about 111 characters and fits the buffer.
std::string RegionArgument(const Region& r)
{
    char text[128];
    std::snprintf(text, sizeof text, "%d:%.17g:%.17g:%.17g:%.17g", r.kind, r.x0, r.y0, r.x1, r.y1);
    return text;
}

// Sends all regions to the script in one run and pairs its output lines with them by index, so the
// script must print exactly one line per region, in the order given.
void CheckMeans(const TICPixels& pixels, const fs::path& raw, const char* dtype, const std::vector<Region>& regions)
{
    std::string arguments = testkit::Quote(raw) + " " + std::to_string(pixels.width) + " " +
                            std::to_string(pixels.height) + " " + dtype;
    for (const Region& r : regions)
        arguments += " " + RegionArgument(r);
    const std::vector<std::string> expected = Oracle(arguments);
    // This has to stop the function: the loop below indexes expected with the positions of
    // regions.
    ASSERT_EQ(expected.size(), regions.size());
    for (size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(RegionArgument(regions[i]));
        TICRegion region;
        region.kind = regions[i].kind;
        // Corners in either order, as the area tool hands them.
        region.first = {regions[i].x1, regions[i].y1};
        region.second = {regions[i].x0, regions[i].y0};
        double mean = 0;
        const bool got = CVTICCurveMath::RegionMean(pixels, region, mean);
        // The script prints "none" where no pixel is averaged, as for the region from 70 to 80 on
        // a 64 x 64 image. RegionMean must then return false rather than a mean of 0.
        if (expected[i] == "none") {
            EXPECT_FALSE(got);
        } else {
            ASSERT_TRUE(got);
            // The expected mean has passed through printed text, hence a tolerance instead of an
            // exact comparison.
            EXPECT_NEAR(mean, std::stod(expected[i]), 1e-6);
        }
    }
}

// Corners drawn between pixel edges (a zoomed view's points), edges within a hair of a centre,
// regions partly off the image and one wholly off it.
const std::vector<Region> kRegions = {{16, 10, 10, 13, 13},         {16, 0, 0, 64, 64},
                                      {16, 10.6, 10.4, 12.55, 13.7}, {16, 20.49, 7.51, 41.2, 30.8},
                                      {17, 20, 8, 42, 31},           {17, 20.25, 8.6, 45.27, 41.79},
                                      {17, -10.3, 40.2, 15.9, 75.5}, {16, 60.2, -5, 90, 3.4},
                                      {16, 70, 70, 80, 80},          {17, 30.5, 30.5, 30.5, 40}};

} // namespace ticcurvemathtest

TEST(TICCurveMath, RegionMeansFollowThePixelRepresentationAsNumpyDoes)
{
    using namespace ticcurvemathtest;
    const int w = 64, h = 64;
    std::vector<std::uint16_t> mr(w * h);
    std::vector<std::int16_t> ct(w * h);
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        // The values run from 33000 to at most 62999. Read as signed, 33000 would become -32536,
        // so a mean that ignores the pixel representation misses by 65536.
        mr[static_cast<size_t>(i)] = static_cast<std::uint16_t>(33000 + (i * 37) % 30000); // above 32767
        // Spans -1024 to at most 1475, so a region can hold both signs, and reading the pixels as
        // unsigned would give a very different mean.
        ct[static_cast<size_t>(i)] = static_cast<std::int16_t>(-1024 + (i * 53) % 2500);
        // The three channels get different slopes and offsets: pixel 1 is (3, 74, 145). Swapped or
        // equally weighted channels would therefore change the luminance.
        for (int c = 0; c < 3; ++c)
            rgb[static_cast<size_t>(i * 3 + c)] = static_cast<std::uint8_t>((i * (c + 3) + c * 70) & 0xFF);
    }
    // The same regions run over all three layouts. The last value of the pixel description is 1
    // for the signed image and 0 for the others; the one before it is the number of samples per
    // pixel.
    CheckMeans({mr.data(), w, h, 16, 1, 0}, WriteRaw(mr, "mr.raw"), "uint16", kRegions);
    CheckMeans({ct.data(), w, h, 16, 1, 1}, WriteRaw(ct, "ct.raw"), "int16", kRegions);
    CheckMeans({rgb.data(), w, h, 8, 3, 0}, WriteRaw(rgb, "rgb.raw"), "rgb", kRegions);

    // A rectangle of corners (10, 10) and (13, 13) averages the nine pixels it outlines; the
    // cursor's 3 x 3 at a corner sums the four inside over 9.
    TICRegion nine;
    nine.first = {10, 10};
    nine.second = {13, 13};
    double mean = 0;
    ASSERT_TRUE(CVTICCurveMath::RegionMean({ct.data(), w, h, 16, 1, 1}, nine, mean));
    // The far corner is exclusive: 13 is the edge after column 12, so columns and rows 10 to 12
    // count.
    double sum = 0;
    for (int y = 10; y <= 12; ++y)
        for (int x = 10; x <= 12; ++x)
            sum += ct[static_cast<size_t>(y * w + x)];
    EXPECT_DOUBLE_EQ(mean, sum / 9);
    // At (0, 0) the 3 x 3 block reaches column and row -1, so four pixels remain: 33000 + 33037 +
    // 35368 + 35405 = 136810, and 136810 / 9 is about 15201.1. The divisor stays 9 at the border,
    // so the cursor reads low there.
    const double corner = (mr[0] + mr[1] + mr[w] + mr[w + 1]) / 9.0;
    EXPECT_DOUBLE_EQ(CVTICCurveMath::CursorMean({mr.data(), w, h, 16, 1, 0}, 0, 0), corner);

    // Triangle outlines: the pixels whose centres lie inside, by the winding rule, with the
    // corners on whole pixels and where a zoomed view drew them, between pixel edges.
    struct Triangle {
        double x0, y0, size;
    };
    for (const Triangle& t : {Triangle{2, 2, 7}, Triangle{2.4, 1.7, 7.6}, Triangle{20.93, 30.05, 11.3}}) {
        TICRegion triangle;
        triangle.kind = 18;
        // A right angle at (x0, y0) with two legs of the given length, so the expected pixels can
        // be found below by a simple inequality instead of a second winding test.
        triangle.outline = {{t.x0, t.y0}, {t.x0 + t.size, t.y0}, {t.x0, t.y0 + t.size}};
        ASSERT_TRUE(CVTICCurveMath::RegionMean({ct.data(), w, h, 16, 1, 1}, triangle, mean));
        sum = 0;
        int count = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The pixel's centre measured from the right-angled corner. For the triangle at
                // (2, 2) of size 7, pixel (5, 5) gives 3.5 + 3.5 = 7, which is not below 7, so it
                // is left out; 21 pixels remain.
                const double cx = x + 0.5 - t.x0, cy = y + 0.5 - t.y0;
                // Centres on the slanted edge fall outside by the crossing rule.
                if (cx >= 0 && cy >= 0 && cx + cy < t.size) {
                    sum += ct[static_cast<size_t>(y * w + x)];
                    ++count;
                }
            }
        EXPECT_GT(count, 0);
        EXPECT_NEAR(mean, sum / count, 1e-9) << t.x0 << ", " << t.y0;
    }
    EXPECT_FALSE(CVTICCurveMath::RegionMean({nullptr, w, h, 16, 1, 0}, nine, mean)) << "no pixels";
}

TEST(TICCurveMath, ScalesAsTables)
{
    struct Case {
        std::vector<double> values;
        float minimum, step, maximum;
    };
    // The rows agree with one rule: the minimum is rounded down to a multiple of ten, the step is
    // 5 x (trunc(range / 10 / 5) + 1) and the maximum lies ten steps up. For -35 to 80 that is
    // -40, then 120 / 50 = 2.4 and so 5 x 3 = 15, then -40 + 150 = 110.
    const Case cases[] = {
        {{12.3, 40.0, 57.9}, 10, 5, 60},
        {{-35, 0, 80}, -40, 15, 110},
        {{-9000, 20000}, -9000, 2905, 20050}, // beyond +/-4100 the pane still holds every value
        {{7, 7, 7}, 0, 5, 50},                // a flat curve still has a scale
    };
    for (const Case& c : cases) {
        TICScale scale;
        ASSERT_TRUE(CVTICCurveMath::ComputeScale({&c.values}, 5, scale));
        EXPECT_FLOAT_EQ(scale.minimum, c.minimum);
        EXPECT_FLOAT_EQ(scale.step, c.step);
        EXPECT_FLOAT_EQ(scale.maximum, c.maximum);
        for (const double v : c.values)
            EXPECT_TRUE(v >= scale.minimum && v <= scale.maximum) << v;
    }
    TICScale scale;
    const std::vector<double> empty;
    // A curve without values and a list without curves both give no scale, and the caller learns
    // it from the return value.
    EXPECT_FALSE(CVTICCurveMath::ComputeScale({&empty}, 5, scale));
    EXPECT_FALSE(CVTICCurveMath::ComputeScale({}, 5, scale));
    // The cursor's step grows the same way: 49 / 50 truncates to 0 and gives 5, while 150 / 50 = 3
    // gives 5 x 4 = 20.
    EXPECT_DOUBLE_EQ(CVTICCurveMath::CursorStep(0, 49), 5);
    EXPECT_DOUBLE_EQ(CVTICCurveMath::CursorStep(-20, 130), 20);
    EXPECT_EQ(CVTICCurveMath::ValueY(5, 5, 5, 200, 100), 150) << "a flat cursor curve in the middle";
    EXPECT_EQ(CVTICCurveMath::ValueY(110, -40, 110, 200, 100), 100);
}

TEST(TICCurveMath, SecondsSinceTheFirstImage)
{
    const std::vector<CString> times = {L"101500.250", L"101530", L"1016", L"235959", L"bad", L"091500"};
    struct Case {
        int index, count, seconds;
    };
    // Times count from the first entry, 10:15:00, with its fraction ignored: 23:59:59 is 86399 -
    // 36900 = 49499, and an earlier time gives a negative result, -3600. The short "1016" and
    // "bad" give 0. So do an index equal to the count (5 of 5) and one inside the count but past
    // the end of the list (9 of 12).
    for (const Case& c : {Case{0, 6, 0}, Case{1, 6, 30}, Case{2, 6, 0}, Case{3, 6, 49499}, Case{4, 6, 0},
                          Case{5, 6, -3600}, Case{5, 5, 0}, Case{9, 12, 0}}) {
        EXPECT_EQ(CVTICCurveMath::ImageSeconds(times, c.index, c.count), c.seconds) << c.index;
    }
    EXPECT_EQ(CVTICCurveMath::ImageSeconds({}, 1, 3), 0);
}

TEST(TICCurveMath, TheCsvTableReadsBackInPython)
{
    using namespace ticcurvemathtest;
    const std::vector<double> first = {12.345, 20, -3.5};
    const std::vector<double> second = {100.004, 99.995, 0};
    const fs::path file = Folder() / "Intensity_graph_export.csv";
    ASSERT_TRUE(CVTICCurveMath::WriteCSV(CString(file.wstring().c_str()),
                                         {{1, &first}, {2, nullptr}, {3, &second}}, 0, 3));
    // Opened in binary so the comparison sees the line endings exactly as they were written.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "Export Time Intensity Curve\n\nslice#,,    1,     2,     3, \n\n"
                    "1,,12.35,100.00,\n2,,20.00,100.00,\n3,,-3.50,0.00,\n");
    // The script joins the fields it read with "|", so the comma at the end of a row shows up as
    // an empty last field.
    EXPECT_EQ(Oracle("csv " + testkit::Quote(file)),
              (std::vector<std::string>{"Export Time Intensity Curve", "", "slice#||    1|     2|     3| ", "",
                                        "1||12.35|100.00|", "2||20.00|100.00|", "3||-3.50|0.00|"}));
    // A file that cannot be created is reported by the return value.
    EXPECT_FALSE(CVTICCurveMath::WriteCSV(L"/nonexistent-folder/x.csv", {{1, &first}}, 0, 3));
}
