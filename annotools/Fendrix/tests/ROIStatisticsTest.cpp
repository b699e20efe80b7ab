// Region statistics against numpy over the same pixel set, the counted set of a rectangle and
// its edges, and the CSV table read back by Python's csv module.
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VROIStatistics.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/FileDialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

namespace roistatisticstest {

namespace fs = std::filesystem;
using Stats = CVROIStatistics;

// The process id in the name keeps test programs running side by side apart. Anything left under
// the same name is deleted first, so the directory starts empty; the calling test removes it at
// its end.
fs::path TempDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("roistats_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// An image of zeroed samples stored row by row, the layout numpy's reshape(h,w) expects.
template <typename Sample>
struct Frame {
    Frame(int w, int h) : width(w), height(h), samples(static_cast<std::size_t>(w) * h) {}
    // The result points into samples, so the frame must outlive it and must not be resized
    // meanwhile. Signedness is passed in rather than taken from Sample, which lets one test read
    // the same 16-bit words both ways.
    Stats::Pixels Pixels(int isSigned) const
    {
        return Stats::Pixels{static_cast<int>(sizeof(Sample)), samples.data(), width, height, isSigned};
    }
    // There is no range check. In a frame 6 wide, (3, 1) is sample 1 * 6 + 3 = 9.
    Sample& At(int x, int y) { return samples[static_cast<std::size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<Sample> samples;
};

// One box of a raw file for numpy to count.
struct NumpyBox {
    fs::path raw;
    const char* dtype;
    int width;
    int height;
    // Both corners are included, which is why the script adds 1 to x1 and y1 when it slices.
    Stats::Box box;
    double slope;
    double intercept;
};

// numpy's minimum, maximum, mean, deviation (ddof 1) and sum of each box, all in one run.
std::vector<std::vector<double>> NumpyValues(const fs::path& dir, const std::vector<NumpyBox>& boxes)
{
    const fs::path list = dir / "boxes.txt";
    {
        // The inner scope closes the list, so it is fully on disk before Python opens it.
        std::ofstream out(list);
        // The field order must match the split in the script. std::to_string keeps six decimals,
        // enough for slopes such as 2.5 and -0.5 but not for finer ones.
        for (const NumpyBox& b : boxes)
            out << b.raw.string() << '\t' << b.dtype << '\t' << b.width << '\t' << b.height << '\t' << b.box.x0
                << '\t' << b.box.y0 << '\t' << b.box.x1 << '\t' << b.box.y1 << '\t' << std::to_string(b.slope)
                << '\t' << std::to_string(b.intercept) << '\n';
    }
    // The slice cuts the box to the image: {50, 30, 80, 70} on 64 x 48 leaves columns 50..63 and
    // rows 30..47, 252 samples. A single sample gets deviation 0, since ddof=1 would divide by
    // zero. %.17g carries a double over without loss.
    const std::string script =
        "import numpy as np,sys\n"
        "for line in open(sys.argv[1]):\n"
        "    raw,dtype,w,h,x0,y0,x1,y1,slope,intercept=line.rstrip('\\n').split('\\t')\n"
        "    w,h,x0,y0,x1,y1=int(w),int(h),int(x0),int(y0),int(x1),int(y1)\n"
        "    a=np.fromfile(raw,dtype=dtype).reshape(h,w)\n"
        "    s=a[max(y0,0):min(y1,h-1)+1,max(x0,0):min(x1,w-1)+1].astype(np.float64)*float(slope)+float(intercept)\n"
        "    sd=s.std(ddof=1) if s.size>1 else 0.0\n"
        "    print('%d %d %.17g %.17g %.17g'%(int(s.min()),int(s.max()),s.mean(),sd,s.sum()))\n";
    const fs::path file = dir / "stats.py";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is run.
    std::ofstream(file) << script;
    std::string output;
    testkit::RunPython(testkit::Quote(file) + " " + testkit::Quote(list), &output);
    std::vector<std::vector<double>> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<double> values;
        double value = 0;
        while (in >> value)
            values.push_back(value);
        answers.push_back(values);
    }
    // If Python fails or prints too few lines, the missing answers become empty vectors. Callers
    // can still index by box, and the size check in ExpectNumpys reports the failure.
    answers.resize(boxes.size());
    return answers;
}

template <typename Sample>
void ExpectNumpys(const Frame<Sample>& frame, int isSigned, const Stats::Box& box, double slope, double intercept,
                  const std::vector<double>& numpy)
{
    Stats stats;
    // Counting works on stored values and the rescale is applied to the result afterwards, whereas
    // numpy rescales every sample first; the two must agree.
    stats.Count(frame.Pixels(isSigned), box, Stats::Table{}, nullptr, nullptr, true);
    stats.Rescale(slope, intercept);
    // Guards the indexing below. A failure leaves only this helper, so the caller goes on to its
    // next comparison.
    ASSERT_EQ(numpy.size(), 5u);
    // Both sides are whole numbers, cut towards zero. A negative slope swaps the ends: with -0.5
    // and 100, a stored 255 gives -27.5, printed as -27, while a stored 0 gives 100.
    EXPECT_EQ(stats.GetMinimum(), static_cast<int>(numpy[0]));
    EXPECT_EQ(stats.GetMaximum(), static_cast<int>(numpy[1]));
    // The tolerance is relative for large values but never falls below 1e-9, so a mean near zero
    // does not demand an exact match.
    EXPECT_NEAR(stats.GetMean(), numpy[2], 1e-9 * std::max(1.0, std::fabs(numpy[2])));
    EXPECT_NEAR(stats.GetStdDev(), numpy[3], 1e-9 * std::max(1.0, numpy[3]));
    EXPECT_NEAR(stats.GetSum(), numpy[4], 1e-9 * std::max(1.0, std::fabs(numpy[4])));
}

// Writes the bare samples without a header, in the machine's byte order; the dtype given to numpy
// has to match that order.
template <typename Sample>
void WriteRaw(const Frame<Sample>& frame, const fs::path& raw)
{
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.samples.data()),
              static_cast<std::streamsize>(frame.samples.size() * sizeof(Sample)));
}

// The "OPTION" set keeping the last export path.
class ExportOptions : public CVProperties {
public:
    // Answers 0 and leaves out untouched while no path is stored, so the first export finds no
    // earlier one. out must point to a CString.
    int GetProperty(UINT id, void* out, void*) override
    {
        if (id != 12124 || path.IsEmpty())
            return 0;
        *static_cast<CString*>(out) = path;
        return 2;
    }
    int SetProperty(UINT id, void* in, void*) override
    {
        if (id != 12124)
            return 0;
        path = *static_cast<CString*>(in);
        return 2;
    }
    // Counts the calls, so a test can tell that an export saved the options exactly once.
    int UpdatePropertyXML() override { return ++saves; }
    CString path;
    int saves = 0;
};

class ExportProperties : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &options : nullptr; }
    ExportOptions options;
};

// Stands in for the viewer while it lives: it serves the options and answers the file dialog.
// Current() holds a single host, so two must not exist at once.
struct ExportHost {
    ExportHost()
    {
        Current() = this;
        // The lambda captures nothing and finds its host through Current(), which therefore has to
        // be set first.
        SetViewerObjectInterfaceUI1([](int id) -> void* { return id == 5008 ? &Current()->properties : nullptr; });
    }
    ~ExportHost()
    {
        // The hooks are withdrawn before Current() is cleared; a lookup in between would otherwise
        // go through a null host.
        SetViewerObjectInterfaceUI1(nullptr);
        SetFileDialogHook(nullptr, nullptr);
        Current() = nullptr;
    }
    static ExportHost*& Current()
    {
        static ExportHost* current = nullptr;
        return current;
    }
    // The dialog answers with answer; it records the name it offered.
    void Answer(const CString& answer)
    {
        chosen = answer;
        // The host travels as the user pointer, so it must stay alive until the hook is replaced
        // or removed.
        SetFileDialogHook(
            [](CFileDialog& dialog, void* user) {
                auto* host = static_cast<ExportHost*>(user);
                // Read before SetPathName below puts the answer in place of the offered name.
                host->offered = dialog.GetPathName();
                host->extension = dialog.GetDefaultExt();
                host->filter = dialog.GetFilter();
                // An empty answer stands for the user cancelling.
                if (host->chosen.IsEmpty())
                    return static_cast<int>(IDCANCEL);
                dialog.SetPathName(host->chosen);
                return static_cast<int>(IDOK);
            },
            this);
    }
    ExportProperties properties;
    CString chosen;
    CString offered;
    CString extension;
    CString filter;
};

} // namespace roistatisticstest

using namespace roistatisticstest;

TEST(ROIStatistics, EqualNumpyOverTheSamePixelSetForEachSampleKindAndRescale)
{
    const fs::path dir = TempDir("numpy");
    // The fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(79);
    struct Case {
        const char* name;
        Stats::Box box;
        double slope;
        double intercept;
    };
    // The cases cover a plain box, one cut by the image edge, the one-sample deviation, and a
    // negative slope that exchanges minimum and maximum.
    const Case cases[] = {
        {"inside", {10, 5, 19, 8}, 1.0, -1024.0},
        {"across the edge", {50, 30, 80, 70}, 1.0, 0.0},
        {"one pixel", {3, 3, 3, 3}, 2.5, 3.0},
        {"whole image", {0, 0, 63, 47}, -0.5, 100.0},
    };
    Frame<std::int16_t> ct(64, 48);
    Frame<std::uint16_t> mr(64, 48);
    Frame<std::uint8_t> gray(64, 48);
    for (std::size_t i = 0; i < ct.samples.size(); ++i) {
        // The cast to int comes before the subtraction, because random() is unsigned and small
        // values would wrap. The result runs from -1024 to 3071.
        ct.samples[i] = static_cast<std::int16_t>(static_cast<int>(random() % 4096) - 1024);
        // Values run from 30000 to 65535; those above 32767 would turn negative if the samples
        // were read as signed.
        mr.samples[i] = static_cast<std::uint16_t>(30000 + random() % 35536);
        gray.samples[i] = static_cast<std::uint8_t>(random() % 256);
    }
    WriteRaw(ct, dir / "ct.raw");
    WriteRaw(mr, dir / "mr.raw");
    WriteRaw(gray, dir / "gray.raw");
    std::vector<NumpyBox> boxes;
    // Each case adds its boxes in the order ct, mr, gray, so case i has its answers at 3 * i, 3 *
    // i + 1 and 3 * i + 2 below.
    for (const Case& c : cases) {
        boxes.push_back({dir / "ct.raw", "<i2", ct.width, ct.height, c.box, c.slope, c.intercept});
        boxes.push_back({dir / "mr.raw", "<u2", mr.width, mr.height, c.box, c.slope, c.intercept});
        boxes.push_back({dir / "gray.raw", "u1", gray.width, gray.height, c.box, c.slope, c.intercept});
    }
    const std::vector<std::vector<double>> numpy = NumpyValues(dir, boxes);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ExpectNumpys(ct, 1, c.box, c.slope, c.intercept, numpy[3 * i]);
        ExpectNumpys(mr, 0, c.box, c.slope, c.intercept, numpy[3 * i + 1]);
        ExpectNumpys(gray, 0, c.box, c.slope, c.intercept, numpy[3 * i + 2]);
    }
    fs::remove_all(dir);
}

TEST(ROIStatistics, TheRectangleCountsItsHalfOpenBoxCutToTheImage)
{
    // Bounds x 10..20, y 5..9: columns 10..19 and rows 5..8.
    const Stats::Box box = Stats::RectangleBox(Stats::BoundsOf({20.7, 5.2, 0}, {10.3, 9.9, 0}));
    // The corners were given right to left, so BoundsOf has to order them: 10.3 and 20.7 become 10
    // and 20, and the half-open end drops column 20.
    EXPECT_EQ(box.x0, 10);
    EXPECT_EQ(box.x1, 19);
    EXPECT_EQ(box.y0, 5);
    EXPECT_EQ(box.y1, 8);
    Frame<std::int16_t> frame(30, 12);
    Stats stats;
    // 10 columns by 4 rows. The histogram holds one entry per counted pixel, not one per distinct
    // value, since all 40 samples are zero.
    EXPECT_EQ(stats.Count(frame.Pixels(1), box, Stats::Table{}, nullptr, nullptr, true), 40);
    EXPECT_EQ(stats.GetHistogram().size(), 40u);

    // Across the right and bottom edges only the in-image part of the same half-open box.
    Stats edge;
    // Columns 25..29 and rows 10..11 lie in the 30 x 12 image: 5 * 2 = 10.
    EXPECT_EQ(edge.Count(frame.Pixels(1), Stats::Box{25, 10, 34, 19}, Stats::Table{}, nullptr, nullptr, false), 10);
    EXPECT_FALSE(Stats::InsideImage(Stats::Box{25, 10, 34, 19}, 30, 12));
    // Wholly outside, and narrower than a pixel: nothing.
    Stats outside;
    EXPECT_EQ(outside.Count(frame.Pixels(1), Stats::Box{40, 0, 50, 5}, Stats::Table{}, nullptr, nullptr, false), 0);
    EXPECT_TRUE(outside.Text().IsEmpty());
    // Both edges fall in column 4, so the half-open box ends at column 3, before it starts.
    EXPECT_EQ(Stats::RectangleBox(Stats::BoundsOf({4.2, 3, 0}, {4.8, 9, 0})).x1, 3);
}

TEST(ROIStatistics, StoredValuesFollowThePixelRepresentationAndTheRescale)
{
    Frame<std::uint16_t> words(4, 4);
    // The same bits read as 65535 unsigned and as -1 signed.
    words.At(1, 1) = 0xFFFF;
    Stats unsignedStats;
    unsignedStats.Count(words.Pixels(0), Stats::Box{1, 1, 1, 1}, Stats::Table{}, nullptr, nullptr, false);
    EXPECT_EQ(unsignedStats.Text(), CString(L"Min : 65535\nMax : 65535\nAvg : 65535.00\nSD : 0.00\nSum : 65535"));
    Stats signedStats;
    signedStats.Count(words.Pixels(1), Stats::Box{1, 1, 1, 1}, Stats::Table{}, nullptr, nullptr, false);
    EXPECT_EQ(signedStats.GetMinimum(), -1);

    // A block of 1000s on a CT shown with intercept -1024 reads -24.
    Frame<std::int16_t> ct(8, 8);
    for (auto& v : ct.samples)
        v = 1000;
    Stats block;
    // The box includes both corners, so it holds 5 * 3 = 15 pixels, and the sum below is 15 * -24
    // = -360.
    block.Count(ct.Pixels(1), Stats::Box{0, 0, 4, 2}, Stats::Table{}, nullptr, nullptr, true);
    block.Rescale(1.0, -1024.0);
    EXPECT_EQ(block.Text(), CString(L"Min : -24\nMax : -24\nAvg : -24.00\nSD : 0.00\nSum : -360"));
    // Rescale changes the histogram entries too; with an empty table the display level equals the
    // rescaled value.
    EXPECT_EQ(block.GetHistogram().front(), std::make_pair(-24, -24));

    // A colour frame has no values; its table is empty.
    std::vector<std::uint8_t> rgb(4 * 4 * 3, 7);
    // Three bytes per sample mark the frame as colour.
    const Stats::Pixels colour{3, rgb.data(), 4, 4, 0};
    Stats none;
    EXPECT_EQ(none.Count(colour, Stats::Box{0, 0, 3, 3}, Stats::Table{}, nullptr, nullptr, true), 0);
    EXPECT_TRUE(Stats::CSVText(L"Area : 1.00mm2", colour, Stats::Box{0, 0, 3, 3}, nullptr, nullptr).IsEmpty());

    // Display levels come from the table from its first stored value on, clamped to its size.
    const unsigned char levels[4] = {10, 20, 30, 40};
    Frame<std::uint8_t> gray(3, 1);
    gray.samples = {5, 6, 200};
    Stats levelled;
    // The table starts at stored value 5: 5 takes entry 0, 6 takes entry 1, and 200 would take
    // entry 195 but is held at the last, 3.
    levelled.Count(gray.Pixels(0), Stats::Box{0, 0, 2, 0}, Stats::Table{levels, 4, 5}, nullptr, nullptr, true);
    ASSERT_EQ(levelled.GetHistogram().size(), 3u);
    EXPECT_EQ(levelled.GetHistogram()[0].second, 10);
    EXPECT_EQ(levelled.GetHistogram()[1].second, 20);
    EXPECT_EQ(levelled.GetHistogram()[2].second, 40);
}

TEST(ROIStatistics, TheExportedTableReadsBackThroughPythonsCsvModule)
{
    const fs::path dir = TempDir("csv");
    ExportHost host;
    Frame<std::uint16_t> frame(6, 5);
    // Each value tells its own position, so a shifted row or column shows up in the table: (3, 1)
    // holds 40013.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            frame.At(x, y) = static_cast<std::uint16_t>(40000 + 10 * y + x);
    // Reaching one column past the right edge.
    const Stats::Box box{3, 1, 6, 2};
    const CString shown = L"Area : 8.00mm2\nMin : 40013\nMax : 40025\nAvg : 40019.00\nSD : 6.00\nSum : 240114\nLength : 12.00mm";
    const CString text = Stats::CSVText(shown, frame.Pixels(0), box, nullptr, nullptr);
    const CString path((dir / "roi.csv").wstring().c_str());
    host.Answer(path);
    // SaveCSV answers 2 when written, 0 on a cancel and -1 when the file cannot be written, as the
    // calls further down show.
    ASSERT_EQ(Stats::SaveCSV(text, L"CVUIMeasureAreaRectangle"), 2);
    // No path is stored yet, so the dialog offers the bare pattern.
    EXPECT_EQ(host.offered, CString(L"*.csv"));
    EXPECT_EQ(host.extension, CString(L"csv"));
    EXPECT_EQ(host.filter, CString(L"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||"));
    EXPECT_EQ(host.properties.options.path, path);
    EXPECT_EQ(host.properties.options.saves, 1);

    std::string bytes;
    {
        // Binary mode keeps the \r\n line ends visible to the checks below.
        std::ifstream in(dir / "roi.csv", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The corner is written as the box gave it, (6 2), although column 6 lies outside the image.
    EXPECT_NE(bytes.find("ROI Information\r\n\r\n,,Left-Top,(3 1)\r\n,,Right-Bottom,(6 2)\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    // newline='' leaves line ends to the csv module. It returns the blank line as an empty row, so
    // the corners are rows 2 and 3, the summary 4 to 10, the column numbers 11 and the pixels 12
    // and 13.
    const std::string script =
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
        "print(rows[2][2:4],rows[3][2:4])\n"
        "print([r[2] for r in rows[4:11]])\n"
        "print(rows[11])\n"
        "print(rows[12])\n"
        "print(rows[13])\n";
    std::ofstream(dir / "read.py") << script;
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(dir / "read.py") + " " +
                                     testkit::Quote(dir / "roi.csv"),
                                 &output),
              0)
        << output;
    // Column 6 keeps its heading but has empty cells, as the image ends at column 5. The label SD
    // of the shown text appears as StdDev in the table.
    EXPECT_EQ(output,
              "['Left-Top', '(3 1)'] ['Right-Bottom', '(6 2)']\n"
              "['Area ', 'Min ', 'Max ', 'Avg ', 'StdDev ', 'Sum ', 'Length ']\n"
              "['', '', '3', '4', '5', '6', '']\n"
              "['1', '', '40013', '40014', '40015', '', '']\n"
              "['2', '', '40023', '40024', '40025', '', '']\n");

    // The last path is offered next time; a cancel writes nothing and answers 0.
    host.Answer(CString());
    EXPECT_EQ(Stats::SaveCSV(text, L"CVUIMeasureAreaRectangle"), 0);
    // The offered name is the path stored by the first, successful export.
    EXPECT_EQ(host.offered, path);
    // An unwritable place fails.
    host.Answer(CString((dir / "missing" / "roi.csv").wstring().c_str()));
    // The directory "missing" was never created, so the file cannot be opened.
    EXPECT_EQ(Stats::SaveCSV(text, L"CVUIMeasureAreaRectangle"), -1);
    fs::remove_all(dir);
}
