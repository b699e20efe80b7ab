// Elliptic and winding-rule region masks against numpy's own mask of the same rule (pixel
// centres; right and bottom edges out), statistics over a region reaching past the image
// against numpy, and a region's CSV table read back by Python's csv module.
#include "Fendrix/VROIRegion.h"
#include "Fendrix/VROIStatistics.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace roiregiontest {

namespace fs = std::filesystem;
using Vertices = std::vector<std::pair<int, int>>;

// The process id keeps two runs at the same time apart, and removing the directory first clears
// what an earlier run with the same id may have left.
fs::path RegionTestDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("roiregion_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// numpy's masks of the documented rules, one per line of the shapes file:
//   E x1 y1 x2 y2 | P n x y x y ...   then the box x0 y0 x1 y1 and the mask as 0/1 digits.
const char* const kMaskOracle = R"PY(
import numpy as np, sys
bad = []
for number, line in enumerate(open(sys.argv[1])):
    f = line.split()
    kind = f[0]
    if kind == 'E':
        l, t, r, b = int(f[1]), int(f[2]), int(f[3]), int(f[4]); rest = f[5:]
        l, r = min(l, r), max(l, r); t, b = min(t, b), max(t, b)
    else:
        n = int(f[1]); v = np.array(f[2:2 + 2 * n], dtype=np.int64).reshape(n, 2); rest = f[2 + 2 * n:]
    x0, y0, x1, y1 = map(int, rest[:4])
    ours = np.array([int(c) for c in rest[4]], dtype=bool).reshape(y1 - y0 + 1, x1 - x0 + 1)
    ys, xs = np.mgrid[y0:y1 + 1, x0:x1 + 1].astype(np.int64)
    if kind == 'E':
        A, B = r - l, b - t
        X = 2 * xs + 1 - l - r; Y = 2 * ys + 1 - t - b
        mask = (X * X * B * B + Y * Y * A * A <= A * A * B * B) & (A > 0) & (B > 0)
    else:
        wind = np.zeros(xs.shape, dtype=np.int64)
        for i in range(len(v)):
            (xa, ya), (xb, yb) = v[i], v[(i + 1) % len(v)]
            if ya == yb: continue
            dy = yb - ya
            rows = (ys >= min(ya, yb)) & (ys < max(ya, yb))
            lhs = (2 * xs + 1 - 2 * xa) * dy; rhs = (2 * ys + 1 - 2 * ya) * (xb - xa)
            right = (lhs >= rhs) if dy > 0 else (lhs <= rhs)
            wind += np.where(rows & right, 1 if dy > 0 else -1, 0)
        mask = wind != 0
    if not np.array_equal(mask, ours):
        bad.append(number)
print('bad', bad, 'of', number + 1)
)PY";

// Both ends of the box are inclusive, so there are (x1 - x0 + 1) * (y1 - y0 + 1) digits, row by
// row; the scripts reshape by those counts and fail on another length.
std::string MaskDigits(const CVROIRegion& region, int x0, int y0, int x1, int y1)
{
    std::string digits;
    std::vector<unsigned char> row;
    for (int y = y0; y <= y1; ++y) {
        // row is used again for the next y, so FillRow has to replace its contents and give
        // exactly one entry per column.
        region.FillRow(y, x0, x1, row);
        for (unsigned char c : row)
            digits += c != 0 ? '1' : '0';
    }
    return digits;
}

// The vertex count comes first so that the script knows where the vertices stop and the next
// fields begin.
std::string PolygonLine(const Vertices& v)
{
    std::string line = "P " + std::to_string(v.size());
    for (const auto& p : v)
        line += " " + std::to_string(p.first) + " " + std::to_string(p.second);
    return line;
}

std::string RunPython(const fs::path& script, const std::string& args)
{
    std::string output;
    testkit::RunPython(testkit::Quote(script) + " " + args, &output);
    return output;
}

} // namespace roiregiontest

using namespace roiregiontest;

TEST(ROIRegion, MasksEqualNumpysOverEllipsesAndWindingPolygons)
{
    const fs::path dir = RegionTestDir("masks");
    std::ofstream shapes(dir / "shapes.txt");
    // Corners may come in either order, {40, 31, 2, 3} being given backwards. {0, 0, 1, 1} holds
    // one pixel, whose centre is the ellipse's own, and {5, 5, 5, 12} has no width.
    const int ellipses[][4] = {{0, 0, 7, 5}, {3, 2, 4, 9}, {5, 5, 5, 12}, {40, 31, 2, 3}, {-6, -4, 5, 3}, {0, 0, 1, 1}};
    for (const auto& e : ellipses) {
        const CVROIRegion region = CVROIRegion::Ellipse(e[0], e[1], e[2], e[3]);
        // min and max put corners given backwards in order; the margin of two pixels lets the
        // comparison catch pixels set just outside the ellipse.
        const int x0 = std::min(e[0], e[2]) - 2, y0 = std::min(e[1], e[3]) - 2;
        const int x1 = std::max(e[0], e[2]) + 2, y1 = std::max(e[1], e[3]) + 2;
        shapes << "E " << e[0] << " " << e[1] << " " << e[2] << " " << e[3] << " " << x0 << " " << y0 << " " << x1
               << " " << y1 << " " << MaskDigits(region, x0, y0, x1, y1) << "\n";
    }
    std::vector<Vertices> polygons = {
        {{10, 5}, {20, 5}, {20, 8}, {10, 8}},                       // the rectangle outline
        {{10, 8}, {20, 8}, {20, 5}, {10, 5}},                       // the same, turning the other way
        {{15, 0}, {21, 18}, {6, 7}, {24, 7}, {9, 18}},              // a pentagram: its centre counts twice
        {{0, 0}, {12, 0}, {12, 4}, {4, 4}, {4, 12}, {0, 12}},       // concave
        {{1, 1}, {9, 9}, {1, 9}},                                   // a diagonal through pixel centres
        {{3, 3}, {3, 3}, {4, 3}},                                   // degenerate
    };
    // The fixed seed repeats the same polygons on a rerun. Vertices fall in -5 to 34 by -5 to 24,
    // inside the box probed below.
    std::mt19937 random(7);
    for (int k = 0; k < 6; ++k) {
        Vertices v;
        for (int i = 0; i < 12; ++i)
            v.emplace_back(static_cast<int>(random() % 40) - 5, static_cast<int>(random() % 30) - 5);
        polygons.push_back(v);
    }
    for (const Vertices& v : polygons) {
        const CVROIRegion region = CVROIRegion::Polygon(v);
        // The box in the text has to equal the arguments of MaskDigits: 49 columns by 39 rows,
        // 1911 digits.
        shapes << PolygonLine(v) << " -6 -6 42 32 " << MaskDigits(region, -6, -6, 42, 32) << "\n";
    }
    // Closing writes out the buffer; left open, the tail of the file might not be there when
    // Python reads it.
    shapes.close();
    std::ofstream(dir / "masks.py") << kMaskOracle;
    // The script prints the numbers of the lines that differ and how many it read, here 6 ellipses
    // and 12 polygons, so a file cut short fails as well.
    EXPECT_EQ(RunPython(dir / "masks.py", testkit::Quote(dir / "shapes.txt")),
              "bad [] of " + std::to_string(std::size(ellipses) + polygons.size()) + "\n");

    // The rectangle outline 10..20 x 5..8 holds columns 10 to 19 and rows 5 to 7.
    const CVROIRegion rectangle = CVROIRegion::Polygon(polygons[0]);
    // Ten columns by three rows. The next lines take the last pixel inside, then the column and
    // the row just past the edges.
    EXPECT_EQ(rectangle.CountIn(0, 0, 30, 30), 30);
    EXPECT_EQ(rectangle.CountIn(19, 7, 19, 7), 1);
    EXPECT_EQ(rectangle.CountIn(20, 5, 20, 8), 0);
    EXPECT_EQ(rectangle.CountIn(10, 8, 20, 8), 0);
    // The pentagram's middle is inside under the winding rule.
    EXPECT_EQ(CVROIRegion::Polygon(polygons[2]).CountIn(15, 10, 15, 10), 1);
    // A flat ellipse holds nothing.
    EXPECT_EQ(CVROIRegion::Ellipse(5, 5, 5, 12).CountIn(0, 0, 20, 20), 0);
    fs::remove_all(dir);
}

TEST(ROIRegion, AnOutlineAsDrawnCountsThePixelsWhoseCentresLieInsideAsNumpyFinds)
{
    // Outlines through image points between pixel edges, as a zoomed view or a pixel that is
    // not square puts them; numpy tests every centre against the polygon in floating point
    // (crossings at the centre's height, half-open as the integer rule is).
    const fs::path dir = RegionTestDir("drawn");
    std::vector<std::vector<std::array<double, 2>>> outlines = {
        {{10.4, 5.6}, {20.55, 5.2}, {20.1, 8.93}, {10.02, 8.5}},
        {{15.25, 0.3}, {21.7, 18.1}, {6.4, 7.45}, {24.6, 7.2}, {9.1, 18.8}}, // a pentagram
        {{0.5, 0.5}, {12.75, 0.25}, {12.3, 4.6}, {4.4, 4.4}, {4.6, 12.2}, {0.2, 12.9}},
        {{-3.3, -2.6}, {30.2, 1.4}, {28.9, 25.5}},
        {{3.2, 3.2}, {3.2, 3.2}, {4.7, 3.2}}, // flat
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-5.0, 40.0), y(-5.0, 28.0);
    for (int k = 0; k < 6; ++k) {
        std::vector<std::array<double, 2>> v;
        for (int i = 0; i < 40; ++i)
            v.push_back({x(random), y(random)});
        outlines.push_back(v);
    }
    std::ofstream shapes(dir / "shapes.txt");
    // 17 digits bring a double back unchanged; with fewer, numpy would test a slightly different
    // polygon and a centre close to an edge could change sides.
    shapes.precision(17);
    for (const auto& v : outlines) {
        const CVPolygonPixels shape(v);
        const CVROIRegion region = CVROIRegion::Outline(shape);
        shapes << v.size();
        for (const auto& p : v)
            shapes << " " << p[0] << " " << p[1];
        // No box is written here, because the script has -6 to 42 and -6 to 32 built in; a change
        // to these arguments has to be made there too.
        shapes << " " << MaskDigits(region, -6, -6, 42, 32) << "\n";
        // Nothing is counted outside the box the shape names.
        if (!shape.Empty())
            EXPECT_EQ(region.CountIn(-6, -6, 42, 32),
                      region.CountIn(shape.Left(), shape.Top(), shape.Right(), shape.Bottom()));
    }
    shapes.close();
    // The crossing is computed by division at the centre's height, y + 0.5. Rows are half-open, so
    // where an outline passes down through a vertex at a centre's height, one of the two sides
    // counts and not both. A level side is skipped, which also avoids dividing by zero.
    const std::string script = R"PY(
import numpy as np, sys
bad = []
for number, line in enumerate(open(sys.argv[1])):
    f = line.split(); n = int(f[0]); v = np.array(f[1:1 + 2 * n], dtype=np.float64).reshape(n, 2)
    ours = np.array([int(c) for c in f[1 + 2 * n]], dtype=bool).reshape(32 + 7, 42 + 7)
    ys, xs = np.mgrid[-6:33, -6:43].astype(np.float64) + 0.5
    wind = np.zeros(xs.shape, dtype=np.int64)
    for i in range(n):
        (xa, ya), (xb, yb) = v[i], v[(i + 1) % n]
        if ya == yb: continue
        rows = (ys >= min(ya, yb)) & (ys < max(ya, yb))
        cross = xa + (ys - ya) * (xb - xa) / (yb - ya)
        wind += np.where(rows & (xs >= cross), 1 if yb > ya else -1, 0)
    mask = wind != 0
    if not np.array_equal(mask, ours):
        bad.append(number)
print('bad', bad, 'of', number + 1)
)PY";
    std::ofstream(dir / "drawn.py") << script;
    EXPECT_EQ(RunPython(dir / "drawn.py", testkit::Quote(dir / "shapes.txt")),
              "bad [] of " + std::to_string(outlines.size()) + "\n");
    // The quadrilateral's row 7 (centres at 7.5) runs from its left edge at 10.15 to its right
    // edge at 20.27: columns 10 to 19. Column 20's centre lies inside on row 5 alone, where the
    // right edge stands at 20.51; snapped to whole pixels the outline would hold none of it.
    const CVROIRegion quad = CVROIRegion::Outline(CVPolygonPixels(outlines[0]));
    EXPECT_EQ(quad.CountIn(10, 7, 19, 7), 10);
    // The leftmost vertex is at 10.02, right of column 9's centres at 9.5.
    EXPECT_EQ(quad.CountIn(9, 0, 9, 20), 0);
    EXPECT_EQ(quad.CountIn(20, 0, 20, 20), 1);
    EXPECT_EQ(quad.CountIn(20, 5, 20, 5), 1);
    // The three points lie on one level line, so no row of centres is crossed, however large the
    // box.
    EXPECT_EQ(CVROIRegion::Outline(CVPolygonPixels(outlines[4])).CountIn(-50, -50, 50, 50), 0);
    fs::remove_all(dir);
}

TEST(ROIRegion, StatisticsOverARegionPastTheImageCountOnlyThePixelsReadAsNumpy)
{
    const fs::path dir = RegionTestDir("stats");
    const int w = 64, h = 64;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(w * h));
    std::mt19937 random(3);
    // random() % 4000 - 1024 reaches 2975 at most, so the 3000 put in column 63 stands above the
    // rest and shows whether that column was read.
    for (auto& s : samples)
        s = static_cast<std::int16_t>(static_cast<int>(random() % 4000) - 1024);
    // Its last column is the brightest.
    for (int y = 0; y < h; ++y)
        samples[static_cast<std::size_t>(y * w + w - 1)] = 3000;
    {
        std::ofstream raw(dir / "frame.raw", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    const CVROIStatistics::Pixels pixels{2, samples.data(), w, h, 1};
    const std::vector<Vertices> shapes = {
        {{50, 10}, {80, 14}, {70, 40}, {48, 30}},   // across the right edge
        {{-9, -9}, {20, 3}, {3, 20}},               // across the top-left corner
        {{70, 70}, {90, 70}, {80, 90}},             // wholly outside
    };
    std::ofstream shapesFile(dir / "shapes.txt");
    std::string ours;
    for (const Vertices& v : shapes) {
        const CVROIRegion region = CVROIRegion::Polygon(v);
        // The box starts inside out, so that the first vertex sets all four sides; this works for
        // vertices well within 1000 of zero.
        CVROIStatistics::Box box{1000, 1000, -1000, -1000};
        for (const auto& p : v) {
            box.x0 = std::min(box.x0, p.first);
            box.y0 = std::min(box.y0, p.second);
            // Box ends are inclusive while a region's right and bottom edges are out, hence the 1
            // taken off: the first shape spans x 48 to 80 and gets columns 48 to 79, of which the
            // image has those up to 63.
            box.x1 = std::max(box.x1, p.first - 1);
            box.y1 = std::max(box.y1, p.second - 1);
        }
        CVROIStatistics stats;
        // Count answers how many pixels it read. CountIn below is given no image, so pixels past
        // the edge are in its number but not in this one.
        const long long read = stats.Count(pixels, box, CVROIStatistics::Table{}, region, true);
        std::ostringstream line;
        line.precision(17);
        line << read << " " << region.CountIn(box.x0, box.y0, box.x1, box.y1);
        // A shape wholly outside has no figures, and the script prints just the two counts for it
        // too. The histogram's size is held against the number of pixels, so one entry per pixel
        // read is expected.
        if (read > 0)
            line << " " << stats.GetMinimum() << " " << stats.GetMaximum() << " " << stats.GetMean() << " "
                 << stats.GetStdDev() << " " << stats.GetSum() << " " << stats.GetHistogram().size();
        ours += line.str() + "\n";
        shapesFile << PolygonLine(v) << "\n";
    }
    shapesFile.close();
    // ddof=1 divides by n - 1, which holds GetStdDev to the sample deviation, with 0 for a single
    // pixel. mask.sum() counts the region past the image too, while on keeps the pixels that
    // exist.
    const std::string script = R"PY(
import numpy as np, sys
a = np.fromfile(sys.argv[1], dtype='<i2').reshape(64, 64)
for line in open(sys.argv[2]):
    f = line.split(); n = int(f[1]); v = np.array(f[2:], dtype=np.int64).reshape(n, 2)
    x0, y0 = v.min(0); x1, y1 = v.max(0) - 1
    ys, xs = np.mgrid[y0:y1 + 1, x0:x1 + 1]
    wind = np.zeros(xs.shape, dtype=np.int64)
    for i in range(n):
        (xa, ya), (xb, yb) = v[i], v[(i + 1) % n]
        if ya == yb: continue
        dy = yb - ya
        rows = (ys >= min(ya, yb)) & (ys < max(ya, yb))
        lhs = (2 * xs + 1 - 2 * xa) * dy; rhs = (2 * ys + 1 - 2 * ya) * (xb - xa)
        wind += np.where(rows & ((lhs >= rhs) if dy > 0 else (lhs <= rhs)), 1 if dy > 0 else -1, 0)
    mask = wind != 0
    on = mask & (xs >= 0) & (xs < 64) & (ys >= 0) & (ys < 64)
    s = a[ys[on], xs[on]].astype(np.float64)
    out = '%d %d' % (s.size, mask.sum())
    if s.size:
        out += ' %d %d %s %s %s %d' % (s.min(), s.max(), repr(s.mean()), repr(s.std(ddof=1) if s.size > 1 else 0.0), repr(s.sum()), s.size)
    print(out)
)PY";
    std::ofstream(dir / "stats.py") << script;
    const std::string numpy = RunPython(dir / "stats.py", testkit::Quote(dir / "frame.raw") + " " +
                                                                testkit::Quote(dir / "shapes.txt"));
    std::istringstream a(ours), b(numpy);
    std::string lineA, lineB;
    int lines = 0;
    while (std::getline(a, lineA) && std::getline(b, lineB)) {
        std::istringstream va(lineA), vb(lineB);
        double x = 0, y = 0;
        int field = 0;
        while (va >> x && vb >> y) {
            // Numbers are compared, not text, since the two sides may print a double differently.
            // The tolerance is 1e-9 of numpy's value, and 1e-9 itself for values below 1.
            EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << "shape " << lines << " field " << field;
            ++field;
        }
        // The loop stops at the shorter line without a failed comparison, so both lines must also
        // be used up.
        EXPECT_TRUE(va.eof() && vb.eof()) << lineA << " / " << lineB;
        ++lines;
    }
    // The loop ends at once when numpy printed nothing; without this count the test would then
    // have compared nothing.
    EXPECT_EQ(lines, 3) << numpy;
    // The region across the right edge reads the last column's 3000 and no diluted mean: the
    // region holds more pixels than were read.
    std::istringstream first(ours);
    long long read = 0, region = 0;
    int minimum = 0, maximum = 0;
    first >> read >> region >> minimum >> maximum;
    EXPECT_LT(read, region);
    EXPECT_EQ(maximum, 3000);
    fs::remove_all(dir);
}

TEST(ROIRegion, ARegionsTableReadsBackThroughPythonsCsvModule)
{
    const fs::path dir = RegionTestDir("csv");
    const int w = 30, h = 12;
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(w * h));
    // The value names its pixel, 40719 being row 7, column 19, so a swapped or shifted cell shows.
    // Being above 32767, the samples also show whether they are read as unsigned.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            samples[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint16_t>(40000 + 100 * y + x);
    const CVROIStatistics::Pixels pixels{2, samples.data(), w, h, 0};
    // A triangle inside the outline's box 10..20 x 5..8: only its pixels carry values.
    const CVROIRegion region = CVROIRegion::Polygon({{10, 5}, {20, 5}, {20, 8}});
    const CVROIStatistics::Box box{10, 5, 19, 7};
    // Each label line is split at the colon with the blank before it kept, and SD comes out as
    // StdDev; this is why the expected text has two blanks after Area.
    const CString text = CVROIStatistics::CSVText(L"Area : 4\nSD : 1.00", pixels, box, region);
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    std::ofstream(dir / "roi.csv") << narrow;
    const std::string script = R"PY(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='')))
print(rows[2][2:4], rows[3][2:4], rows[4][2], rows[5][2])
print(rows[6][2:12])
for r in rows[7:10]:
    print(r[0], [c for c in r[2:12]])
)PY";
    std::ofstream(dir / "read.py") << script;
    std::vector<std::string> expected;
    std::vector<unsigned char> mask;
    std::string rows;
    // The hypotenuse passes the centres of rows 5, 6 and 7 at x = 11.67, 15 and 18.33, which
    // leaves 8, 5 and 2 pixels. Row 7 so has eight empty cells, then 40718 and 40719.
    for (int y = 5; y <= 7; ++y) {
        region.FillRow(y, 10, 19, mask);
        rows += std::to_string(y) + " [";
        // This copies the way Python prints a list of strings, with single quotes and a blank
        // after the comma. A pixel off the region is an empty string, not a 0.
        for (int x = 10; x <= 19; ++x)
            rows += std::string(x != 10 ? ", " : "") + "'" +
                    (mask[static_cast<std::size_t>(x - 10)] != 0 ? std::to_string(40000 + 100 * y + x) : "") + "'";
        rows += "]\n";
    }
    EXPECT_EQ(RunPython(dir / "read.py", testkit::Quote(dir / "roi.csv")),
              "['Left-Top', '(10 5)'] ['Right-Bottom', '(19 7)'] Area  StdDev \n"
              "['10', '11', '12', '13', '14', '15', '16', '17', '18', '19']\n" + rows);
    // The hypotenuse crosses the top row's centres at x = 11.67: columns 12 to 19.
    region.FillRow(5, 10, 19, mask);
    // Only entries equal to 1 are counted, so FillRow has to mark an inside pixel with exactly
    // that.
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 8);
    fs::remove_all(dir);
}
