// The histogram dialogs: totals and selections against numpy's statistics of the same masked
// voxels, the markers dragged in the running dialog, the axis step, bar and column tables, the
// empty record, and the setting dialog's object buttons.
#include "api/dialogs/VDlgHistogram.h"
#include "api/dialogs/VDlgHistogramSetting.h"
#include "api/dialogs/VHistogramMath.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace histogramdialogtest {

namespace fs = std::filesystem;

// A masked volume and the record the segmentation engine would count from it.
struct Volume {
    // Voxel samples and their mask run in parallel, so index i means the same voxel in both. A
    // mask entry of 0 leaves that voxel out of the statistics.
    std::vector<std::int16_t> values;
    std::vector<std::uint8_t> mask;
    std::vector<std::int32_t> bins;
    // Its bins pointer refers to the vector above, so that vector must keep its storage and this
    // object must outlive every dialog that was given the record.
    _SEG_INFO_HISTOGRAM record;

    // Builds the same volume on each run from a fixed seed, then counts it in plain loops, so that
    // the dialog's figures can be checked against a tool that sees only the raw voxels.
    Volume()
    {
        unsigned seed = 7;
        const int count = 32 * 32 * 4;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 400) - 200;
            // A ramp over 32 columns with noise from -200 to 199 on top. Values can run from 0 -
            // 200 - 150 = -350 up to 620 + 199 - 150 = 669, so the negative side of the axis is
            // covered too.
            values.push_back(static_cast<std::int16_t>((i % 32) * 20 + noise - 150));
            seed = seed * 1103515245u + 12345u;
            mask.push_back((seed >> 20) % 3 == 0 ? 1 : 0);
        }
        // The bin range comes from all voxels, masked or not, while minimum and maximum below come
        // from the masked ones alone. The two ranges may therefore differ, and bin 0 stands for
        // low, not for minimum.
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        record.low = *lo;
        record.high = *hi;
        record.binCount = *hi - *lo + 1;
        bins.assign(static_cast<size_t>(record.binCount), 0);
        double sum = 0;
        // Both start at the opposite end, so the first masked voxel replaces them whatever its
        // value.
        record.minimum = *hi;
        record.maximum = *lo;
        for (size_t i = 0; i < values.size(); ++i) {
            if (mask[i] == 0)
                continue;
            // Subtracting low turns a value into its bin index: with low = -350, the value -348
            // goes to bin 2.
            ++bins[static_cast<size_t>(values[i] - record.low)];
            ++record.counted;
            sum += values[i];
            record.minimum = std::min<int>(record.minimum, values[i]);
            record.maximum = std::max<int>(record.maximum, values[i]);
        }
        record.mean = sum / record.counted;
        // A second pass is needed because the mean must be known first. Dividing by the full
        // count, not by the count less one, gives the population deviation.
        double squares = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (mask[i] != 0)
                squares += (values[i] - record.mean) * (values[i] - record.mean);
        }
        record.deviation = std::sqrt(squares / record.counted);
        record.peak = *std::max_element(bins.begin(), bins.end());
        record.bins = bins.data();
        record.spacingX = 0.7;
        record.spacingY = 0.7;
        record.spacingZ = 2.5;
    }
};

// One line of the script's answer. The extremes stay text because a range that counts nothing has
// no number to give there.
struct Stats {
    long long count = 0;
    std::string min, max;
    double mean = 0, std = 0;
};

// Writes the voxels and the mask as headerless files, runs the script over them and parses its
// output. The caller gets one entry for the whole mask, followed by one for each requested range
// in the order given.
std::vector<Stats> Numpy(const Volume& v, const std::vector<std::pair<int, int>>& ranges)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "histogram";
    fs::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the script is started. Each value takes two bytes, hence the doubled size.
    std::ofstream(folder / "values.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(v.values.data()), static_cast<std::streamsize>(v.values.size() * 2));
    std::ofstream(folder / "mask.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(v.mask.data()), static_cast<std::streamsize>(v.mask.size()));
    std::string command = "/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "histogram_stats.py") +
                          " " + testkit::Quote(folder);
    // Each pair becomes one argument, so {-10000, -9000} is passed as "-10000:-9000".
    for (const auto& [a, b] : ranges)
        command += " " + std::to_string(a) + ":" + std::to_string(b);
    std::string out;
    // An ASSERT cannot be used in a function that returns a value. After a failed run the list
    // comes back short, and the caller's check of its size stops the test.
    EXPECT_EQ(testkit::RunTool(command, &out), 0) << out;
    std::istringstream lines(out);
    std::vector<Stats> stats;
    std::string mean, deviation;
    Stats s;
    // Reads five fields per line and ends at the first line that does not fit. A "-" for mean or
    // deviation is taken as 0, the same figure the test expects from an empty selection.
    while (lines >> s.count >> s.min >> s.max >> mean >> deviation) {
        s.mean = mean == "-" ? 0 : std::stod(mean);
        s.std = deviation == "-" ? 0 : std::stod(deviation);
        stats.push_back(s);
    }
    return stats;
}

// Formats a whole number with the padding of the dialog's labels, one space before and two after:
// 42 becomes " 42  ". Comparisons with LabelText are exact, so the spaces count.
CString Whole(long long v)
{
    CString t;
    t.Format(L" %d  ", static_cast<int>(v));
    return t;
}

// The same padding with two decimals: 2.5 becomes " 2.50  ".
CString Real(double v)
{
    CString t;
    t.Format(L" %.2lf  ", v);
    return t;
}

// DOMODAL blocks until the dialog ends, so the steps are queued beforehand and run inside its
// message loop. Capturing by reference works because this frame stays alive for that time. A
// failed ASSERT in the steps leaves only the steps' own lambda, so Cancel is still sent and the
// modal loop ends.
INT_PTR RunDialog(CDialog& dialog, const std::function<void()>& steps)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] {
        steps();
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    // The window system is global to the process, so the former one is put back for the tests that
    // follow.
    corbant::SetWindowSystem(previous);
    return result;
}

// Sends the message synchronously, so the dialog has handled it when this returns and its state
// can be read at once. Coordinates are cut to 16 bits: -50 travels as 65486 and reads back as -50
// when taken as a signed short.
void Mouse(CDialog& d, UINT message, CPoint at, UINT flags)
{
    ::SendMessageW(d.m_hWnd, message, flags, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

} // namespace histogramdialogtest

TEST(HistogramDialog, TotalsAndDraggedSelectionsEqualNumpy)
{
    using namespace histogramdialogtest;
    const Volume volume;
    CVDlgHistogram dialog(nullptr);
    dialog.SetHistogramInfo(&volume.record);
    std::vector<std::pair<int, int>> ranges;
    std::vector<HistogramSelection> seen;
    RunDialog(dialog, [&] {
        ::UpdateWindow(dialog.m_hWnd);
        // The pending paint is flushed first. All mouse positions below derive from this
        // rectangle, so an empty one ends the steps here.
        const CRect area = dialog.GetBarArea();
        ASSERT_FALSE(area.IsRectEmpty()) << "the plot is laid out";
        // The axis runs over the masked voxels' range, not over the wider range of the bins.
        EXPECT_EQ(dialog.GetFirstValue(), volume.record.minimum);
        EXPECT_EQ(dialog.GetLastValue(), volume.record.maximum);
        // The two lists grow together: ranges[i] is what the script is asked for, and seen[i] is
        // what the dialog selected at that moment. The first pair is the untouched full range.
        ranges.emplace_back(dialog.GetFirstValue(), dialog.GetLastValue());
        seen.push_back(dialog.GetSelection());
        const int y = area.CenterPoint().y;
        // Left marker a third in, right marker to two thirds; then both past each other.
        Mouse(dialog, WM_LBUTTONDOWN, CPoint(area.left, y), MK_LBUTTON);
        Mouse(dialog, WM_MOUSEMOVE, CPoint(area.left + area.Width() / 3, y), MK_LBUTTON);
        Mouse(dialog, WM_LBUTTONUP, CPoint(area.left + area.Width() / 3, y), 0);
        Mouse(dialog, WM_LBUTTONDOWN, CPoint(area.right, y), MK_LBUTTON);
        Mouse(dialog, WM_MOUSEMOVE, CPoint(area.left + 2 * area.Width() / 3, y), MK_LBUTTON);
        Mouse(dialog, WM_LBUTTONUP, CPoint(0, 0), 0);
        ranges.emplace_back(dialog.GetFirstValue(), dialog.GetLastValue());
        seen.push_back(dialog.GetSelection());
        EXPECT_EQ(dialog.LabelText(8), Whole(seen.back().count));
        const int left = dialog.GetLeftMarker();
        Mouse(dialog, WM_LBUTTONDOWN, CPoint(left, y), MK_LBUTTON);
        Mouse(dialog, WM_MOUSEMOVE, CPoint(area.right + 50, y), MK_LBUTTON);
        // The pointer is 50 pixels beyond the right edge, yet the left marker halts short of the
        // right one, so the markers cannot cross.
        EXPECT_EQ(dialog.GetLeftMarker(), dialog.GetRightMarker() - 10) << "never closer than 10 pixels";
        Mouse(dialog, WM_MOUSEMOVE, CPoint(area.left - 50, y), MK_LBUTTON);
        EXPECT_EQ(dialog.GetLeftMarker(), area.left) << "stops at the edge";
        Mouse(dialog, WM_LBUTTONUP, CPoint(0, 0), 0);
        // A double click in the bar area steps the scale and keeps the selection.
        const int first = dialog.GetFirstValue();
        // Four double clicks lead through the other scales and back to 0. The selection's first
        // value must survive each change, since only bar heights depend on the scale.
        for (const int mode : {1, 2, 3, 0}) {
            Mouse(dialog, WM_LBUTTONDBLCLK, area.CenterPoint(), 0);
            EXPECT_EQ(dialog.GetScaleMode(), mode);
            ::UpdateWindow(dialog.m_hWnd);
            EXPECT_EQ(dialog.GetFirstValue(), first);
        }
        Mouse(dialog, WM_LBUTTONDBLCLK, CPoint(area.left, area.top - 30), 0);
        EXPECT_EQ(dialog.GetScaleMode(), 0) << "outside the bar area";
    });
    // Lies below every possible value of the volume, so it must count nothing. It is added after
    // the run because the markers cannot reach it.
    ranges.emplace_back(-10000, -9000);
    const std::vector<Stats> numpy = Numpy(volume, ranges);
    // One entry for the whole mask and three for the ranges, which is why numpy[i + 1] belongs to
    // ranges[i] below.
    ASSERT_EQ(numpy.size(), 4u);
    EXPECT_EQ(numpy[0].count, volume.record.counted);
    // The labels are read after the modal run has ended, so the dialog has to keep their texts
    // beyond the life of its window.
    EXPECT_EQ(dialog.LabelText(15), Whole(numpy[0].count));
    // Count times the voxel's volume, 0.7 * 0.7 * 2.5 = 1.225; 1000 voxels would read " 1225.00
    // ".
    EXPECT_EQ(dialog.LabelText(16), Real(numpy[0].count * 0.7 * 0.7 * 2.5));
    EXPECT_EQ(dialog.LabelText(17), CString(Whole(std::stoi(numpy[0].min))));
    EXPECT_EQ(dialog.LabelText(18), CString(Whole(std::stoi(numpy[0].max))));
    EXPECT_EQ(dialog.LabelText(19), Real(numpy[0].mean));
    EXPECT_EQ(dialog.LabelText(20), Real(numpy[0].std));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].count, numpy[i + 1].count);
        EXPECT_EQ(std::to_string(seen[i].lowest), numpy[i + 1].min);
        EXPECT_EQ(std::to_string(seen[i].highest), numpy[i + 1].max);
        // The sums are formed in different ways on the two sides, so the last digits may differ.
        // Counts and extremes are compared exactly.
        EXPECT_NEAR(seen[i].average, numpy[i + 1].mean, 1e-6);
        EXPECT_NEAR(seen[i].deviation, numpy[i + 1].std, 1e-6);
    }
    EXPECT_LT(seen[1].count, seen[0].count);
    // A range that counts nothing: 0 voxels, no average and no deviation.
    const HistogramSelection none = CVHistogramMath::Select(volume.record, -10000, -9000);
    EXPECT_EQ(none.count, numpy[3].count);
    EXPECT_EQ(none.average, 0);
}

TEST(HistogramDialog, AxisBarsAndColumnsAsTables)
{
    struct Tick {
        int span, step;
    };
    // The expected steps are 1, 2 or 5 times a power of ten, the largest that fits the span at
    // least five times, but not below 10. For 499, a step of 100 fits only 4.99 times, so it stays
    // 50; for 500 it fits exactly five times.
    for (const Tick& t : {Tick{0, 10}, Tick{49, 10}, Tick{50, 10}, Tick{100, 20}, Tick{250, 50}, Tick{499, 50},
                          Tick{500, 100}, Tick{1000, 200}, Tick{2500, 500}, Tick{4095, 500}, Tick{5000, 1000},
                          Tick{12000, 2000}}) {
        EXPECT_EQ(CVHistogramMath::TickStep(t.span), t.step) << t.span;
    }
    struct Bar {
        int mode;
        double count, reference;
        int height;
    };
    // All heights are out of 200. Mode 0 is linear: 50 of 100 gives 100. Mode 1 follows the square
    // root: 25 of 100 gives 0.5, so 100. Mode 2 is logarithmic: log 10 / log 1000 is a third, so
    // 67, and a count of 1 gives 0. In mode 3 a count above the reference stops at full height. A
    // reference of 0 gives 0.
    for (const Bar& b : {Bar{0, 50, 100, 100}, Bar{0, 100, 100, 200}, Bar{1, 25, 100, 100}, Bar{2, 1, 1000, 0},
                         Bar{2, 10, 1000, 67}, Bar{3, 300, 100, 200}, Bar{0, 5, 0, 0}}) {
        EXPECT_EQ(CVHistogramMath::BarHeight(b.mode, b.count, b.reference, 200), b.height)
            << b.mode << " " << b.count;
    }
    // Columns and values: the left marker truncates, the right rounds; a zero span sits in the
    // middle and maps back to the one value.
    EXPECT_EQ(CVHistogramMath::ColumnOf(-100, -100, 400, 20, 200), 20);
    // The value lies 400 of 400 into the span, so 20 + 200 = 220, the right edge itself.
    EXPECT_EQ(CVHistogramMath::ColumnOf(300, -100, 400, 20, 200), 220);
    EXPECT_EQ(CVHistogramMath::ColumnOf(7, 7, 0, 20, 200), 120);
    // Column 21 is one pixel in, worth 400 / 200 = 2, so -100 + 2 = -98. The rounding variant is
    // expected at -97, which is what adding a half and cutting towards zero yields: -97.5 becomes
    // -97.
    EXPECT_EQ(CVHistogramMath::ValueAt(21, -100, 400, 20, 200, false), -98);
    EXPECT_EQ(CVHistogramMath::ValueAt(21, -100, 400, 20, 200, true), -97);
    EXPECT_EQ(CVHistogramMath::ValueAt(90, 7, 0, 20, 200, true), 7);
}

TEST(HistogramDialog, AnEmptyRecordAndASingleValueNeitherDivideByZero)
{
    using namespace histogramdialogtest;
    std::vector<std::int32_t> bins = {0, 0, 0};
    // Has a valid range of three bins but no counted voxel. The fields not set here keep the
    // record's defaults.
    _SEG_INFO_HISTOGRAM empty;
    empty.bins = bins.data();
    empty.low = 10;
    empty.high = 12;
    empty.binCount = 3;
    empty.minimum = 10;
    empty.maximum = 12;
    std::vector<std::int32_t> one = {42};
    _SEG_INFO_HISTOGRAM single;
    single.bins = one.data();
    // First and last value coincide, so the axis span is 0 while 42 voxels still have to be
    // counted.
    single.low = single.high = single.minimum = single.maximum = 5;
    single.binCount = 1;
    single.counted = 42;
    single.peak = 42;
    single.mean = 5;
    // Pointers are iterated, not copies, so that the address tells below which of the two cases is
    // running.
    for (const _SEG_INFO_HISTOGRAM* record : {&empty, &single}) {
        CVDlgHistogram dialog(nullptr);
        dialog.SetHistogramInfo(record);
        RunDialog(dialog, [&] {
            ::UpdateWindow(dialog.m_hWnd);
            const CRect area = dialog.GetBarArea();
            if (record == &empty) {
                for (int label : {8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20})
                    EXPECT_EQ(dialog.LabelText(label), CString(L" 0  ")) << label;
                // This is the spot where the left marker is picked up in a filled histogram. With
                // nothing counted there is no marker to grab.
                EXPECT_EQ(dialog.HitTest(CPoint(area.left, area.CenterPoint().y)), CVDlgHistogram::kHitNothing);
            } else {
                EXPECT_EQ(dialog.GetFirstValue(), 5);
                EXPECT_EQ(dialog.GetLastValue(), 5);
                EXPECT_EQ(dialog.GetSelection().count, 42);
                // No button is down. A zero span puts its one column in the middle, so the pointer
                // is over the only bar; the move just has to be handled without failing.
                Mouse(dialog, WM_MOUSEMOVE, area.CenterPoint(), 0);
            }
        });
    }
}

namespace histogramdialogtest {

// Answers the setting dialog's two queries from plain fields, so a test can change the object list
// between calls. A return of 2 marks an answered query and 0 an unanswered one.
class Objects : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // A negative count leaves the query unanswered, which is a different case from answering
        // with zero objects.
        if (id == 30100 && count >= 0) {
            *static_cast<int*>(value) = count;
            return 2;
        }
        // Here extra carries the object's index, and the answer is 1 for the invalid object and 0
        // for the others.
        if (id == 30130 && extra != nullptr) {
            const int at = *static_cast<int*>(extra);
            *static_cast<int*>(value) = at == invalid ? 1 : 0;
            return 2;
        }
        return 0;
    }
    int count = 4;
    int invalid = 2;
};

} // namespace histogramdialogtest

TEST(HistogramSettingDialog, ObjectButtonsFollowTheTargetAndTheObjects)
{
    using namespace histogramdialogtest;
    Objects objects;
    CVDlgHistogramSetting dialog(&objects, nullptr);
    std::vector<std::vector<bool>> enabled;
    // Records which of the six object buttons are enabled. It relies on their ids being
    // consecutive from kFirstObject.
    auto look = [&] {
        std::vector<bool> row;
        for (int i = 0; i < 6; ++i)
            row.push_back(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, CVDlgHistogramSetting::kFirstObject + i)) != FALSE);
        enabled.push_back(row);
    };
    // The modal run is spelled out here because the helper above ends with Cancel, while this test
    // needs OK for the choices to be taken over.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] {
        look();
        for (const int target : {CVDlgHistogramSetting::kShow, CVDlgHistogramSetting::kSpecified}) {
            // Setting the check mark this way does not notify the dialog, so the click is sent
            // separately afterwards.
            dialog.CheckRadioButton(CVDlgHistogramSetting::kSelected, CVDlgHistogramSetting::kSpecified, target);
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(target, BN_CLICKED), 0);
            look();
        }
        dialog.CheckRadioButton(CVDlgHistogramSetting::kFirstObject, CVDlgHistogramSetting::kFirstObject + 5,
                                CVDlgHistogramSetting::kFirstObject + 3);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(DOMODAL(&dialog), IDOK);
    corbant::SetWindowSystem(previous);
    const std::vector<bool> none(6, false);
    // At the start and for kShow no button is enabled. For kSpecified, objects 0, 1 and 3 are: 2
    // is the invalid one, and 4 and 5 lie past the count of 4.
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{none, none, {true, true, false, true, false, false}}));
    EXPECT_EQ(dialog.GetHistogramTarget(), 2);
    EXPECT_EQ(dialog.GetObjectIndex(), 3);
    objects.count = -1; // not answered: no object can be chosen
    EXPECT_FALSE(dialog.IsObjectSelectable(0));
}
