// The line profile's samples and figures against numpy, its export text read back by Python's
// csv, the tool drawn and stored through the manager; the calibration's new spacings as a table
// and its line, input and reset on a cell; the two measurement dialogs' rules.
#include "AnnotateFixture.h"

#include "Fendrix/VDlgMeasureCalibration.h"
#include "Fendrix/VDlgMeasureProfile.h"
#include "Fendrix/VUIMeasureCalibration.h"
#include "Fendrix/VUIMeasureProfile.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/tests/TestLookups.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace profilecalibrationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;
using Point = CVPoint3D<double>;
using Sample = CVUIMeasureProfile::Sample;

constexpr unsigned int kLeft = MK_LBUTTON;

// A 20 x 15 image of v = 37x - 11y - 90 (signed 16-bit) or an 8-bit one.
struct Image {
    int width = 20;
    int height = 15;
    std::vector<std::int16_t> words;
    std::vector<std::uint16_t> unsignedWords;
    std::vector<unsigned char> bytes;
    Image()
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                words.push_back(static_cast<std::int16_t>(37 * x - 11 * y - 90));
                // These samples pass 32767, so a reader that took them as signed would give
                // negative values; the largest, 60000 + 1900 + 14 = 61914, still fits 16 bits.
                unsignedWords.push_back(static_cast<std::uint16_t>(60000 + 100 * x + y));
                bytes.push_back(static_cast<unsigned char>(10 * x + y));
            }
    }
    // The three accessors borrow the vectors, so the Image must outlive what they return. The last
    // figure tells signed samples (1) from unsigned ones (0).
    CVROIStatistics::Pixels Words() const { return {2, words.data(), width, height, 1}; }
    CVROIStatistics::Pixels Unsigned() const { return {2, unsignedWords.data(), width, height, 0}; }
    CVROIStatistics::Pixels Bytes() const { return {1, bytes.data(), width, height, 0}; }
};

std::string RunPython(const std::string& script)
{
    std::string output;
    testkit::RunPython("-c " + testkit::Quote(script), &output);
    return output;
}

// numpy's samples of the images and lines (one line of output each): truncated steps along the
// unit direction, one per pixel of length (at least one), -1024 outside.
std::string NumpySamples(const std::vector<std::string>& images, const std::vector<std::vector<double>>& lines)
{
    std::ostringstream s;
    // The step t stays whole and runs while it is below the length: 10.5 gives t = 0 to 10, eleven
    // samples. Under one pixel the bound is 1, so the start alone is read, and a zero length gets
    // a zero direction instead of a division by zero. The range test comes before int(), which
    // would turn -0.5 into column 0.
    s << "import numpy as np\n"
         "x,y=np.meshgrid(np.arange(20),np.arange(15))\n"
         "def run(img,x0,y0,x1,y1):\n"
         "    d=np.array([x1-x0,y1-y0]); L=float(np.hypot(*d)); n=max(1.0,L); u=d/L if L>0 else d*0\n"
         "    out=[]; t=0\n"
         "    while t<n:\n"
         "        fx=x0+t*u[0]; fy=y0+t*u[1]\n"
         "        out.append(int(img[int(fy),int(fx)]) if 0<=fx<20 and 0<=fy<15 else -1024); t+=1\n"
         "    print(' '.join(map(str,out)))\n";
    // Images outside, lines inside: the test nests its own loops the same way, and the two texts
    // are compared as a whole.
    for (const std::string& image : images)
        for (const auto& l : lines)
            s << "run(" << image << "," << l[0] << "," << l[1] << "," << l[2] << "," << l[3] << ")\n";
    return RunPython(s.str());
}

std::string Joined(const std::vector<Sample>& samples)
{
    std::string out;
    for (const Sample& sample : samples)
        out += (out.empty() ? "" : " ") + std::to_string(sample.value);
    return out + "\n";
}

TEST(ProfileSampling, SamplesMatchNumpysTruncatedStepsOnEveryPixelForm)
{
    const Image image;
    // An empty table is enough here because Joined writes out the values and leaves the display
    // levels aside.
    const CVROIStatistics::Table table;
    struct Case {
        double x0, y0, x1, y1;
    };
    // 10.5 long, 10 long, below a pixel, leaving the image, wholly outside, slanted.
    const Case cases[] = {{1, 2, 11.5, 2}, {0, 0, 6, 8}, {4.2, 4.2, 4.6, 4.9}, {15, 10, 27, 3},
                          {-30, -5, -10, -20}, {19.7, 14.2, 0.3, 0.6}};
    // The order must match the three numpy expressions passed below, since nothing else ties a
    // form to its formula.
    const std::vector<CVROIStatistics::Pixels> forms = {image.Words(), image.Unsigned(), image.Bytes()};
    std::vector<std::vector<double>> lines;
    for (const Case& c : cases)
        lines.push_back({c.x0, c.y0, c.x1, c.y1});
    std::string ours;
    for (const auto& pixels : forms)
        for (const Case& c : cases)
            ours += Joined(CVUIMeasureProfile::SampleLine(pixels, table, Point(c.x0, c.y0, 0), Point(c.x1, c.y1, 0)));
    EXPECT_EQ(ours, NumpySamples({"37*x-11*y-90", "60000+100*x+y", "10*x+y"}, lines));
    EXPECT_EQ(CVUIMeasureProfile::SampleLine(image.Words(), table, Point(1, 2, 0), Point(11.5, 2, 0)).size(), 11u);
    // The length is exactly 10 and the end is not sampled: t = 10 would be the point (6, 8)
    // itself.
    EXPECT_EQ(CVUIMeasureProfile::SampleLine(image.Words(), table, Point(0, 0, 0), Point(6, 8, 0)).size(), 10u);
}

TEST(ProfileSampling, StatisticsCountOnlyTheSamplesInsideTheImage)
{
    // The samples below are written as value, level and whether the point lies outside the image.
    const auto stats = [](std::vector<Sample> samples) { return CVUIMeasureProfile::StatisticsOf(samples); };
    // Values far above the old starting bounds: the minimum is the least value.
    const auto high = stats({{6400, 0, false}, {6000, 0, false}, {7000, 0, false}});
    EXPECT_EQ(high.minimum, 6000);
    EXPECT_EQ(high.maximum, 7000);
    // 19400 / 3 = 6466.67 is cut to a whole number, not rounded.
    EXPECT_EQ(high.mean, 6466);
    const auto low = stats({{-3000, 0, false}, {-2500, 0, false}});
    EXPECT_EQ(low.maximum, -2500);
    EXPECT_EQ(low.mean, -2750);
    // Outside samples stay out; an inside value of -1024 counts.
    const auto mixed = stats({{-1024, 0, true}, {10, 0, false}, {-1024, 0, false}, {-1024, 0, true}});
    EXPECT_EQ(mixed.counted, 2);
    EXPECT_EQ(mixed.minimum, -1024);
    EXPECT_EQ(mixed.maximum, 10);
    // (10 - 1024) / 2 = -507: the divisor is the two samples counted, not the four given.
    EXPECT_EQ(mixed.mean, -507);
    // With nothing counted the figures are 0, so counted is what tells this from an image of real
    // zeros.
    const auto none = stats({{-1024, 0, true}});
    EXPECT_EQ(none.counted, 0);
    EXPECT_EQ(none.minimum, 0);
    EXPECT_EQ(none.mean, 0);
}

TEST(ProfileSampling, LevelsComeThroughTheDisplayTableClampedToItsEnds)
{
    const Image image;
    std::vector<unsigned char> levels(256);
    for (int i = 0; i < 256; ++i)
        levels[static_cast<size_t>(i)] = static_cast<unsigned char>(255 - i);
    const CVROIStatistics::Table table{levels.data(), 256, 5};
    const auto samples = CVUIMeasureProfile::SampleLine(image.Bytes(), table, Point(0, 0, 0), Point(3, 0, 0));
    ASSERT_EQ(samples.size(), 3u);
    // Value 0 lies below the table's start 5: the first entry.
    EXPECT_EQ(samples[0].level, 255);
    // Pixel (1, 0) holds 10; less the start 5 that is entry 5, which holds 250.
    EXPECT_EQ(samples[1].level, 255 - (10 - 5));
    const CVROIStatistics::Table none{nullptr, 0, 5};
    // Without a table the start is still taken off: pixel (2, 0) holds 20, and 20 - 5 = 15.
    EXPECT_EQ(CVUIMeasureProfile::SampleLine(image.Bytes(), none, Point(2, 0, 0), Point(3, 0, 0))[0].level, 15);
}

TEST(ProfileExport, PythonsCsvReadsTheFiguresAndEverySampleBack)
{
    const Image image;
    // The line is 15.03 long, which gives 16 samples. Steps 0 to 8 stay left of column 20; the
    // last seven are outside and are exported as -1024, while the statistics leave them out.
    const auto samples = CVUIMeasureProfile::SampleLine(image.Words(), {}, Point(12, 34 - 30, 0), Point(27, 3, 0));
    const auto stats = CVUIMeasureProfile::StatisticsOf(samples);
    CString text = CVUIMeasureProfile::ProfileCSV(L"7.50mm(Real)", L"(12, 34)", L"(27, 3)", stats, samples);
    // The file is written in binary below, so the line ends have to be made CRLF here.
    text.Replace(L"\n", L"\r\n");
    const std::string path = testing::TempDir() + "profile_export.csv";
    {
        // The block closes the stream, and so writes out its buffer, before Python opens the file.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < text.GetLength(); ++i)
            out << static_cast<char>(text[i]);
    }
    // The figures sit in rows 2 to 7 with the name in column 1 and the value in column 2; the
    // samples start at row 10. A failed assert ends the script early, and the comparison of its
    // output then fails.
    const std::string script =
        "import csv\n"
        "rows=list(csv.reader(open('" + path + "',newline='')))\n"
        "assert rows[0]==['Export profile infomation'] and rows[1]==[]\n"
        "f={r[1]:r[2] for r in rows[2:8]}\n"
        "print(f['Distance'],'|',f['Start point'],'|',f['End point'],f['Min'],f['Max'],f['Mean'])\n"
        "assert rows[9]==['','#','Value']\n"
        "print(' '.join(r[2] for r in rows[10:]), ' '.join(r[1] for r in rows[10:12]))\n";
    std::string expectedValues;
    for (const Sample& sample : samples)
        expectedValues += (expectedValues.empty() ? "" : " ") + std::to_string(sample.value);
    // A comma inside a point would split the field, so the export puts a space in its place: (12,
    // 34) comes back with two spaces.
    const std::string expected = "7.50mm(Real) | (12  34) | (27  3) " + std::to_string(stats.minimum) + " " +
                                 std::to_string(stats.maximum) + " " + std::to_string(stats.mean) + "\n" +
                                 expectedValues + " 0 1\n";
    EXPECT_EQ(RunPython(script), expected);
    std::remove(path.c_str());
}

// ---- the tool on a cell ----

class ProfileTool : public ::testing::Test {
protected:
    ProfileTool()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        host.Choose(10200, corbant::kToolProfile);
    }
    int Drag(CellView& view, POINT from, POINT to)
    {
        const int taken = view.layer->StartDragging(kLeft, &from);
        if (taken < 2)
            view.layer->CreateAnnotate(kLeft, &from);
        view.layer->Dragging(kLeft, &to);
        return view.layer->EndDragging(kLeft, &to);
    }
    Host host;
    ScopedLookups lookups;
    ViewParam param;
};

TEST_F(ProfileTool, ADraggedLineIsStoredWithItsImageEndsAndComesBackByItsKind)
{
    auto view = host.View(param);
    EXPECT_EQ(Drag(*view, {30, 40}, {130, 90}), 2);
    ASSERT_EQ(param.Count(0), 1);
    const ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    EXPECT_EQ(element->kind, annotatekind::kProfile);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_PROFILE*>(element->record);
    ASSERT_NE(record, nullptr);
    // window = image * 2 + (10, 20)
    EXPECT_DOUBLE_EQ(record->p[0].x, 10.0);
    EXPECT_DOUBLE_EQ(record->p[0].y, 10.0);
    EXPECT_DOUBLE_EQ(record->p[1].x, 60.0);
    EXPECT_DOUBLE_EQ(record->p[1].y, 35.0);
    EXPECT_EQ(record->status, 4);
    // The object checked from here on is built back from the stored record, and its points are
    // window positions again: 60 * 2 + 10 = 130.
    view->Manager().SyncAnnotate();
    auto* rebuilt = dynamic_cast<CVUIMeasureProfile*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetStatus(), 4);
    EXPECT_DOUBLE_EQ(rebuilt->GetPoint(1).x, 130.0);
    // Ends within 10 pixels, then the line, then nothing.
    const struct {
        // (35, 44) is 6.4 pixels from the start (30, 40), (125, 86) as far from the end (130, 90),
        // (80, 65) is the middle of the line and (80, 100) lies 35 below it.
        POINT at;
        int hit;
    } cases[] = {{{35, 44}, 5}, {{125, 86}, 6}, {{80, 65}, 7}, {{80, 100}, 0}};
    for (const auto& c : cases) {
        POINT at = c.at;
        EXPECT_EQ(rebuilt->HitTest(&at), c.hit) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ProfileTool, AClickWithoutAMoveWaitsForTheLineAndNoSampleIsSelectable)
{
    auto view = host.View(param);
    // Press and release on one point leave the object in the manager but store no record, so it is
    // fetched here without a sync.
    EXPECT_EQ(Drag(*view, {50, 50}, {50, 50}), 0);
    auto* profile = dynamic_cast<CVUIMeasureProfile*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetStatus(), 6);
    EXPECT_EQ(param.Count(0), 0);
    // 7 is a marker: a refused selection must leave the caller's variable alone.
    int value = 7;
    EXPECT_EQ(profile->SelectPoint(-1, &value), 0);
    EXPECT_EQ(profile->SelectPoint(0, &value), 0);
    EXPECT_EQ(profile->GetSelectedSample(), -1);
    EXPECT_EQ(value, 7);
    // Without the cell's data the computation leaves the figures as they were.
    profile->CalculateProfile(0);
    EXPECT_TRUE(profile->GetSamples().empty());
}

TEST(ProfileDrawing, TrianglesPointInwardsFromBothEnds)
{
    POINT corners[3];
    // The first corner is the end itself; the other two lie 10 further along the line and 10
    // apart, so the size is both height and base.
    ASSERT_TRUE(CVUIMeasureProfile::TriangleAt(Point(10, 10, 0), Point(110, 10, 0), 10, corners));
    EXPECT_EQ(corners[0].x, 10);
    EXPECT_EQ(corners[1].x, 20);
    EXPECT_EQ(corners[2].x, 20);
    EXPECT_EQ(std::abs(corners[1].y - corners[2].y), 10);
    // The ends are only 0.54 apart, and the call refuses instead of giving corners.
    EXPECT_FALSE(CVUIMeasureProfile::TriangleAt(Point(10, 10, 0), Point(10.5, 10.2, 0), 10, corners));
}

// ---- dialogs ----

TEST(MeasureProfileDialog, ThePointedSampleDividesThePlotByTwoMoreThanTheSamples)
{
    const CRect plot(50, 20, 450, 200);
    // The plot is 400 wide and two samples make four steps of 100: 150 gives 100 / 100 = 1, 300
    // gives 2.5 cut to 2, and 60 gives 0.1 cut to 0. With no samples the answer is -1.
    EXPECT_EQ(CVDlgMeasureProfile::PointedSample(plot, 150, 2), 1);
    EXPECT_EQ(CVDlgMeasureProfile::PointedSample(plot, 300, 2), 2);
    EXPECT_EQ(CVDlgMeasureProfile::PointedSample(plot, 60, 2), 0);
    EXPECT_EQ(CVDlgMeasureProfile::PointedSample(plot, 60, 0), -1);
}

TEST(MeasureCalibrationDialog, BoxesReadNumbersAndKeepTheValueOfAnythingElse)
{
    const struct {
        const wchar_t* text;
        bool read;
        double value;
    } cases[] = {{L"60", true, 60}, {L" 0.25 ", true, 0.25}, {L"", true, 0}, {L"12a", false, 5}, {L"abc", false, 5},
                 {L"1e400", false, 5}};
    for (const auto& c : cases) {
        // The value starts at 5 in each round, so a refused text shows as 5 kept. An empty box
        // reads as 0 and blanks around a number are accepted; trailing letters are refused, and so
        // is 1e400, which overflows a double.
        double value = 5;
        EXPECT_EQ(CVDlgMeasureCalibration::ReadNumber(c.text, value), c.read) << CStringA(c.text).GetString();
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

} // namespace profilecalibrationtest
