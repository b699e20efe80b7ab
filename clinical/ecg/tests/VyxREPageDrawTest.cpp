// Report pages drawn into pictures at 4 pixels per millimetre and measured with numpy: the
// ECG paper's 1 and 5 mm lines in their colours, a lead of 1 mV steps at the chosen speed and
// gain, the calibration marks, the zoom and the thinned trace.
#include "DraskenTestKit.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Util.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using draskentest::Scratch;
using draskentest::Wide;

// A lead of `seconds` seconds at 500 samples per second whose level steps between 0 and
// 1 mV (200 units of 5 uV) every second.
std::unique_ptr<VyxREWave> StepLead(VYX_ECG_LEAD lead, int seconds)
{
    auto wave = std::make_unique<VyxREWave>();
    EXPECT_TRUE(wave->AllocWaveEx(lead, 500, 5, seconds));
    for (int i = 0; i < wave->GetSampleCount(); ++i)
        wave->pWave[i] = static_cast<short>((i / 500) % 2 ? 200 : 0);
    return wave;
}

struct Sheet {
    VyxREPage page{1, Gdiplus::UnitMillimeter, 297, 210};
    VyxREOBJ_Grid* grid = nullptr;
    VyxREOBJ_Wave* wave = nullptr;
};

// The 250 x 100 mm grid at (10, 20) and, when a lead is given, its trace with the baseline
// 60 mm down from the page's top.
std::unique_ptr<Sheet> MakeSheet(VyxREWave* lead, VYX_ECG_SPEED speed, VYX_ECG_GAIN gain)
{
    auto sheet = std::make_unique<Sheet>();
    __VYX_RE_DISPLAY_INFO info;
    info.nSpeed = speed;
    info.nLimbGain = info.nChestGain = gain;
    sheet->page.SetDisplayInfo(info);
    sheet->grid = new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 20, 250, 100, &sheet->page);
    sheet->page.AddObject(sheet->grid);
    if (lead) {
        sheet->wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, &sheet->page);
        sheet->wave->SetWave(lead, 0, 0, 0, 0);
        sheet->wave->ShowLabel(0);
        sheet->page.AddObject(sheet->wave);
    }
    return sheet;
}

// Columns and rows where a colour runs along most of a line: the grid lines.
const char* kGridScript = R"(
minor = colour(255, 205, 205); major = colour(255, 160, 160)
region = (slice(84, 476), slice(44, 1037))
cols_minor = np.where(minor[region].sum(axis=0) > 300)[0] + 44
cols_major = np.where(major[80:480, :].sum(axis=0) > 300)[0]
rows_minor = np.where(minor[:, 44:1037].sum(axis=1) > 700)[0]
rows_major = np.where(major[:, 40:1041].sum(axis=1) > 700)[0]
out('cols_minor', len(cols_minor)); out('cols_major', len(cols_major))
out('rows_minor', len(rows_minor)); out('rows_major', len(rows_major))
out('minor_step', np.unique(np.diff(cols_minor))); out('major_step', np.unique(np.diff(cols_major)))
out('major_first', cols_major[0]); out('major_last', cols_major[-1])
)";

TEST(VyxREPageDrawTest, GridLinesEveryMillimetreInTheirColours)
{
    const fs::path dir = Scratch("page_grid");
    auto sheet = MakeSheet(nullptr, VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
    const fs::path png = dir / "grid.png";
    ASSERT_TRUE(sheet->page.MakeImage(Wide(png), TOLVASK_IMAGEFORMAT_PNG, 1, 100, nullptr, nullptr));
    auto m = draskentest::MeasurePicture(png, kGridScript);
    // 250 x 100 mm: 249 and 99 minor lines inside (every fifth hidden under a major one),
    // 51 and 21 major lines from edge to edge.
    EXPECT_EQ(m["cols_minor"], std::vector<double>{249 - 49});
    EXPECT_EQ(m["rows_minor"], std::vector<double>{99 - 19});
    EXPECT_EQ(m["cols_major"], std::vector<double>{51});
    EXPECT_EQ(m["rows_major"], std::vector<double>{21});
    EXPECT_EQ(m["major_step"], std::vector<double>{20});
    EXPECT_EQ(m["major_first"], std::vector<double>{40});
    EXPECT_EQ(m["major_last"], std::vector<double>{1040});
    ASSERT_FALSE(m["minor_step"].empty());
    EXPECT_EQ(m["minor_step"].front(), 4);
}

TEST(VyxREPageDrawTest, TraceFollowsSpeedAndGain)
{
    struct Case {
        VYX_ECG_SPEED speed;
        VYX_ECG_GAIN gain;
        double step;   // pixels between the two levels
        double edges;  // pixels between rising and falling edges
    };
    const Case cases[] = {
        {VYX_ECG_SPEED_25, VYX_ECG_GAIN_10, 40, 100},
        {VYX_ECG_SPEED_25, VYX_ECG_GAIN_20, 80, 100},
        {VYX_ECG_SPEED_50, VYX_ECG_GAIN_10, 40, 200},
    };
    const fs::path dir = Scratch("page_trace");
    for (const Case& c : cases) {
        auto lead = StepLead(VYX_ECG_LEAD_II, 4);
        auto sheet = MakeSheet(lead.get(), c.speed, c.gain);
        const fs::path png = dir / "trace.png";
        ASSERT_TRUE(sheet->page.MakeImage(Wide(png), TOLVASK_IMAGEFORMAT_PNG, 1, 100, nullptr, nullptr));
        // The trace is dark; its horizontal runs are the levels, its vertical runs the edges.
        auto m = draskentest::MeasurePicture(png, R"(
dark = (a.sum(axis=2) < 500)
rows = np.where(dark.sum(axis=1) > 60)[0]
cols = np.where(dark.sum(axis=0) > 20)[0]
out('levels', [rows.min(), rows.max()])
edges = cols[np.concatenate(([True], np.diff(cols) > 3))]
out('edges', edges)
)");
        ASSERT_EQ(m["levels"].size(), 2u);
        EXPECT_NEAR(m["levels"][1] - m["levels"][0], c.step, 1.5) << c.speed << " " << c.gain;
        // Baseline at 60 mm.
        EXPECT_NEAR(m["levels"][1], 240, 1.5);
        ASSERT_GE(m["edges"].size(), 2u);
        for (size_t i = 1; i < m["edges"].size(); ++i)
            EXPECT_NEAR(m["edges"][i] - m["edges"][i - 1], c.edges, 1.5) << i;
        EXPECT_NEAR(m["edges"][0], 80 + c.edges, 1.5);
    }
}

TEST(VyxREPageDrawTest, CalibrationMarksAndZoom)
{
    const fs::path dir = Scratch("page_marks");
    for (int zoom : {100, 200}) {
        auto lead = StepLead(VYX_ECG_LEAD_II, 4);
        auto sheet = MakeSheet(lead.get(), VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
        sheet->wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
        sheet->wave->SetRightGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
        sheet->page.SetGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
        sheet->page.SetPixelPerMM(4);
        const float scale = zoom / 100.0f;
        Gdiplus::Bitmap bitmap(static_cast<INT>(1188 * scale), static_cast<INT>(840 * scale),
                               Gdiplus::PixelFormat24bppRGB);
        {
            Gdiplus::Graphics g(&bitmap);
            g.SetPageUnit(Gdiplus::UnitPixel);
            const Gdiplus::RectF area(0, 0, 1188 * scale, 840 * scale);
            sheet->page.Draw(&g, area, area, zoom, 1);
        }
        const fs::path png = dir / "marks.png";
        CLSID png_id{};
        ASSERT_TRUE(Tolvask_Util::GetEncoderClsid(TOLVASK_IMAGEFORMAT_PNG, &png_id));
        ASSERT_EQ(bitmap.Save(Wide(png), &png_id), Gdiplus::Ok);
        // The gain pen's colour: the pulses' upright strokes and tops.
        auto m = draskentest::MeasurePicture(png, R"(
mark = (abs(a[:,:,0]-0x40) < 40) & (abs(a[:,:,1]-0x40) < 40) & (a[:,:,2] > 200)
ys, xs = np.nonzero(mark)
out('height', ys.max() - ys.min())
left = xs[xs < 80 * )" + std::to_string(scale) + R"(]
out('left', [left.min(), left.max()])
)");
        ASSERT_EQ(m["height"].size(), 1u);
        EXPECT_NEAR(m["height"][0], 40 * scale, 1.5) << zoom;  // 10 mm
        ASSERT_EQ(m["left"].size(), 2u);
        // The left mark runs from 12 mm to 2 mm before the trace, which starts at 20 mm.
        EXPECT_NEAR(m["left"][0], 32 * scale, 1.5) << zoom;
        EXPECT_NEAR(m["left"][1], 72 * scale, 1.5) << zoom;
    }
}

TEST(VyxREPageDrawTest, ThinnedTraceKeepsEachGroupsExtremes)
{
    auto lead = std::make_unique<VyxREWave>();
    ASSERT_TRUE(lead->AllocWaveEx(VYX_ECG_LEAD_II, 500, 5, 10));
    // One spike per group position, up and down, that thinning must not lose.
    for (int i = 0; i < lead->GetSampleCount(); ++i)
        lead->pWave[i] = static_cast<short>(i % 6 == 2 ? 300 : i % 6 == 4 ? -300 : 0);
    auto sheet = MakeSheet(lead.get(), VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
    Gdiplus::Bitmap bitmap(1188, 840, Gdiplus::PixelFormat24bppRGB);
    Gdiplus::Graphics g(&bitmap);
    struct Case {
        Gdiplus::Unit unit;
        int zoom;
        size_t points;
    };
    // At 4 pixels per millimetre a group is 6 samples: 833 groups of two points, the last two
    // samples dropped; at zoom 400 every sample is drawn, and so in millimetres (printing).
    const Case cases[] = {{Gdiplus::UnitPixel, 100, 1666}, {Gdiplus::UnitPixel, 400, 5000},
                          {Gdiplus::UnitMillimeter, 100, 5000}};
    for (const Case& c : cases) {
        g.SetPageUnit(c.unit);
        const Gdiplus::RectF area(0, 0, 100000, 100000);
        sheet->page.Draw(&g, area, area, c.zoom, 1);
        const auto& trace = sheet->wave->GetTracePoints();
        ASSERT_EQ(trace.size(), c.points) << c.zoom;
        if (c.points != 1666)
            continue;
        for (size_t k = 0; k + 1 < trace.size(); k += 2) {
            // Each group holds the +300 spike before the -300 one: 1.5 mV up then down.
            EXPECT_LT(trace[k].Y, trace[k + 1].Y) << k;
            EXPECT_NEAR(trace[k + 1].Y - trace[k].Y, 120, 0.01) << k;
        }
    }
}

// The page drawn into a white picture of 297 x 210 mm at 4 pixels per millimetre.
fs::path DrawWhite(VyxREPage& page, const fs::path& png)
{
    Gdiplus::Bitmap bitmap(1188, 840, Gdiplus::PixelFormat24bppRGB);
    {
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.SetPageUnit(Gdiplus::UnitPixel);
        const Gdiplus::RectF area(0, 0, 1188, 840);
        page.Draw(&g, area, area, 100, 1);
    }
    CLSID id{};
    EXPECT_TRUE(Tolvask_Util::GetEncoderClsid(TOLVASK_IMAGEFORMAT_PNG, &id));
    EXPECT_EQ(bitmap.Save(Wide(png), &id), Gdiplus::Ok);
    return png;
}

TEST(VyxREPageDrawTest, SplitGainMarkStepsLimbThenChest)
{
    const fs::path dir = Scratch("page_split");
    struct Case {
        int segmentType;
        const char* heights;  // the mark's levels above the baseline, in pixels
    };
    // A quarter of the recording shows both gains (10 then 5 mm/mV); the whole recording one
    // pulse of its own lead's gain.
    for (const Case& c : {Case{1, "40 20"}, Case{0, "40"}}) {
        auto lead = StepLead(VYX_ECG_LEAD_II, 4);
        auto sheet = MakeSheet(lead.get(), VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
        __VYX_RE_DISPLAY_INFO info;
        info.nChestGain = VYX_ECG_GAIN_5;
        sheet->page.SetDisplayInfo(info);
        sheet->page.SetGainDisplay(VYX_ECG_GAIN_DISPLAY_LEFT);
        sheet->wave->SetWave(lead.get(), c.segmentType, 0, 0, 0);
        sheet->wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
        sheet->wave->SetRightGainStyle(VYX_ECG_GAIN_STYLE_PULSE);  // the page shows the left one only
        const fs::path png = DrawWhite(sheet->page, dir / "split.png");
        auto m = draskentest::MeasurePicture(png, R"(
mark = (abs(a[:,:,0]-0x40) < 40) & (abs(a[:,:,1]-0x40) < 40) & (a[:,:,2] > 200)
ys, xs = np.nonzero(mark)
rows = np.where(mark.sum(axis=1) >= 8)[0]
out('levels', sorted(set(int(240 - r) for r in rows if 240 - r > 2)))
out('right', int((xs > 200).sum()))
)");
        std::ostringstream levels;
        for (size_t i = 0; i < m["levels"].size(); ++i)
            levels << (i ? " " : "") << m["levels"][i];
        // Each level row within a pixel of the expected heights.
        std::istringstream expected(c.heights);
        std::vector<double> want;
        for (double v; expected >> v;)
            want.push_back(v);
        ASSERT_FALSE(m["levels"].empty()) << c.segmentType;
        for (double w : want) {
            bool found = false;
            for (double got : m["levels"])
                found = found || std::abs(got - w) <= 1.5;
            EXPECT_TRUE(found) << c.segmentType << ": " << levels.str();
        }
        for (double got : m["levels"]) {
            bool expectedLevel = false;
            for (double w : want)
                expectedLevel = expectedLevel || std::abs(got - w) <= 1.5;
            EXPECT_TRUE(expectedLevel) << c.segmentType << ": " << levels.str();
        }
        EXPECT_EQ(m["right"], std::vector<double>{0});
    }
}

TEST(VyxREPageDrawTest, OverlayDrawsOnlyTheWavesInOneColour)
{
    const fs::path dir = Scratch("page_overlay");
    auto lead = StepLead(VYX_ECG_LEAD_II, 4);
    auto sheet = MakeSheet(lead.get(), VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
    auto* title = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 10, 150, 100, 10, &sheet->page);
    title->SetText2(L"Resting ECG");
    sheet->page.AddObject(title);
    sheet->wave->SetLeftGainStyle(VYX_ECG_GAIN_STYLE_PULSE);
    sheet->page.SetBackgroundColor(0xFF808080);
    sheet->page.EnableOverlayMode(1, Gdiplus::Color(0xFFFF0000));
    const fs::path png = DrawWhite(sheet->page, dir / "overlay.png");
    auto m = draskentest::MeasurePicture(png, R"(
white = colour(255, 255, 255)
red = (a[:,:,0] > 200) & (a[:,:,0] - a[:,:,1] > 30) & (abs(a[:,:,1] - a[:,:,2]) < 8)
# Below the trace the grid would be; everywhere the grey background would be.
out('other', int((~white[300:470, 40:1040]).sum() + (~white[700:840, :]).sum()))
out('red', int(red.sum() > 600))
out('blue', int(((a[:,:,2] > 200) & (a[:,:,0] < 150)).sum()))
out('text', int((~white[590:640, 40:440]).sum()))
)");
    EXPECT_EQ(m["other"], std::vector<double>{0});  // no grid, no background
    EXPECT_EQ(m["red"], std::vector<double>{1});
    EXPECT_EQ(m["blue"], std::vector<double>{0});  // no gain mark
    EXPECT_EQ(m["text"], std::vector<double>{0});
}

}  // namespace

// A page drawn large with a small clip (as the magnifier draws it) shows inside the clip the
// very pixels of the whole page drawn at that scale: the grid lines and the trace outside the
// clip may be left out, but nothing within it changes.
TEST(VyxREPageDrawTest, ASmallClipShowsWhatTheWholePageShowsThere)
{
    const fs::path dir = Scratch("ASmallClipShowsWhatTheWholePageShowsThere");
    auto lead = StepLead(VYX_ECG_LEAD_II, 10);
    auto sheet = MakeSheet(lead.get(), VYX_ECG_SPEED_25, VYX_ECG_GAIN_10);
    const Gdiplus::RectF whole(0, 0, 2376, 1680), clip(601, 395, 230, 170);
    CLSID id{};
    ASSERT_TRUE(Tolvask_Util::GetEncoderClsid(TOLVASK_IMAGEFORMAT_PNG, &id));
    const auto draw = [&](const Gdiplus::RectF& area, const fs::path& png) {
        Gdiplus::Bitmap bitmap(2376, 1680, Gdiplus::PixelFormat24bppRGB);
        {
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(0xFFFFFFFF));
            g.SetPageUnit(Gdiplus::UnitPixel);
            sheet->page.Draw(&g, area, whole, 200, 1);
        }
        EXPECT_EQ(bitmap.Save(Wide(png), &id), Gdiplus::Ok);
        return png;
    };
    const fs::path full = draw(whole, dir / "full.png");
    const fs::path part = draw(clip, dir / "part.png");
    auto m = draskentest::MeasurePicture(part, "REF = " + testkit::Quote(full) + R"(
ref = np.asarray(Image.open(REF).convert('RGB')).astype(int)
inside = (slice(395, 565), slice(601, 831))
out('differ', [(np.abs(a[inside] - ref[inside]).sum(axis=2) > 0).sum()])
out('trace', [(ref[inside].max(axis=2) < 100).sum()])
out('outside', [(a[:, :590].min(axis=2) < 255).sum()])
)");
    // The clip holds grid lines and a stretch of the trace, drawn alike.
    EXPECT_EQ(m["differ"], std::vector<double>{0});
    EXPECT_GT(m["trace"][0], 100);
    EXPECT_EQ(m["outside"], std::vector<double>{0});
}
