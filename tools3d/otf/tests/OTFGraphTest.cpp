// The transfer-function graph: its histogram and colour strip against numpy, the density
// scale, the strip drag, zoom and pan, the numeric row on Enter, and volumes and views that
// leave nothing to show.
#include "OTFGraphFixture.h"

#include "otf/VUIOTFAddButton.h"
#include "otf/VUIOTFColor.h"
#include "otf/VUIOTFDelButton.h"
#include "otf/VUIOTFLineSet.h"
#include "otf/VUIOTFPreset.h"
#include "otf/VUIOTFSelectButton.h"
#include "otf/VUIOTFShade.h"
#include "otf/VUIOTFTool.h"
#include "view3d/VUIDensityHistogram.h"
#include "view3d/VUISpectrum.h"

#include "Wendril/EXMaskEdit.h"
#include "api/framework/VDib.h"

#include <cstring>
#include <random>

namespace otfgraphtest {

// Checks the graph against numbers worked out elsewhere: the histogram and colour strip against a
// numpy script, the rest against values written in the tests. Each test builds its own GraphBed,
// sets a visible density range, acts on the view or one of its components, and then compares
// parameters, pictures or drawn pixels. The picture tests feed the same seeded samples to the
// graph and, directly or through the colour table, to the script, so no expected picture is
// stored. Answers are compared too: 2 where something was done or drawn, 0 where the call was not
// taken.
std::vector<short> SeededSamples()
{
    // A few crowded densities over a spread of sparse ones, so that the log columns differ.
    std::mt19937 random(99);
    std::normal_distribution<double> soft(40.0, 30.0);
    std::uniform_int_distribution<int> spread(-300, 700);
    std::vector<short> samples;
    for (int i = 0; i < tool3d::OTFScene::kColumns * tool3d::OTFScene::kRows * 4; ++i)
        samples.push_back(static_cast<short>(i % 3 == 0 ? spread(random) : std::lround(soft(random))));
    return samples;
}

// Heights of the grey columns of a bottom-up 32-bit picture.
std::vector<long long> ColumnHeights(const CVDib& image)
{
    const CSize size = image.GetDimensions();
    std::vector<long long> heights(static_cast<std::size_t>(size.cx), 0);
    for (int x = 0; x < size.cx; ++x)
        for (int y = 0; y < size.cy; ++y) {
            // Rows are stepped by Bpl, the picture's own row length, and a pixel is four bytes.
            // Grey pixels are only counted here; a gap inside a column is caught by
            // ColumnsStandOnTheBottom.
            const unsigned char* p = image.GetBMPImage() + static_cast<std::size_t>(y) * image.Bpl() + 4 * x;
            if (p[0] == 119 && p[1] == 119 && p[2] == 119 && p[3] == 255)
                ++heights[static_cast<std::size_t>(x)];
        }
    return heights;
}

// Whether every column is grey from the picture's first (bottom) row up and clear above.
bool ColumnsStandOnTheBottom(const CVDib& image)
{
    const CSize size = image.GetDimensions();
    const unsigned char grey[4] = {119, 119, 119, 255}, clear[4] = {0, 0, 0, 0};
    for (int x = 0; x < size.cx; ++x) {
        bool above = false;
        for (int y = 0; y < size.cy; ++y) {
            const unsigned char* p = image.GetBMPImage() + static_cast<std::size_t>(y) * image.Bpl() + 4 * x;
            // Once a pixel is not grey, above stays set and that pixel and the rest of the column
            // must be clear. Grey, grey, clear passes; grey, clear, grey fails, and so does a
            // pixel of another colour. A column with no grey at all passes.
            above = above || std::memcmp(p, grey, 4) != 0;
            if (above && std::memcmp(p, clear, 4) != 0)
                return false;
        }
    }
    return true;
}

std::vector<long long> OracleColumns(const GraphBed& bed, const std::vector<short>& samples)
{
    const CRect r = bed.view->GetPosition();
    // The plot leaves out 35 rows at the top and 59 at the bottom, hence 94: a view 300 high has
    // 206 plot rows, y 35 to 240.
    return RunOracle("histogram", samples.data(), samples.size() * sizeof(short),
                     {r.Height() - 94, r.Width(), bed.Int(10217), bed.Int(10218)});
}

} // namespace otfgraphtest

// Compares the histogram twice for each range, first as the picture in memory and then as it lands
// on screen.
TEST(OTFGraph, HistogramColumnsAreNumpysLogCounts)
{
    using namespace otfgraphtest;
    const std::vector<short> samples = SeededSamples();
    GraphBed bed(samples);
    // The line widgets lie over the plot and would hide grey pixels from the count on screen.
    bed.HideLines();
    for (const auto& range : std::vector<std::pair<int, int>>{{0, 0}, {-100, 300}, {-400, 2000}}) {
        // The pair 0, 0 stands for the range the scene starts with, so nothing is set in the first
        // pass.
        if (range.first != range.second)
            bed.SetRange(range.first, range.second);
        // Fetched after the range change and before any drawing in this pass, so the change alone
        // must have renewed the picture.
        const CVDib* image = bed.view->GetHistogram()->GetImage();
        ASSERT_NE(image, nullptr);
        const std::vector<long long> ours = ColumnHeights(*image);
        EXPECT_EQ(ours, OracleColumns(bed, samples)) << range.first << " " << range.second;
        EXPECT_TRUE(ColumnsStandOnTheBottom(*image)) << range.first << " " << range.second;

        // On screen the columns stand on the plot bottom, between the scale's lines.
        ASSERT_EQ(bed.DrawGraph(), 2);
        const CRect r = bed.view->GetPosition();
        const int lo = bed.Int(10217), hi = bed.Int(10218);
        std::vector<int> tickX;
        // Same truncation as the drawn scale: the distance from the low end divided by the
        // densities per pixel.
        for (int f : CVUIDensityHistogram::TickDensities(lo, hi))
            tickX.push_back(static_cast<int>((f - lo) / (static_cast<double>(hi - lo) / r.Width())));
        // Every seventh column is enough here, as the whole picture was compared above. Columns
        // under a scale line are skipped because the line covers their grey.
        for (int x = 0; x < r.Width(); x += 7) {
            if (std::find(tickX.begin(), tickX.end(), x) != tickX.end())
                continue;
            int grey = 0;
            for (int y = r.top + 35; y < r.bottom - 59; ++y)
                grey += bed.Pixel(x, y) == RGB(119, 119, 119) ? 1 : 0;
            ASSERT_EQ(grey, ours[static_cast<std::size_t>(x)]) << "column " << x;
            // The count alone would also accept a column that floats, so the lowest plot row must
            // be grey as well.
            if (grey > 0) {
                EXPECT_EQ(bed.Pixel(x, r.bottom - 60), RGB(119, 119, 119)) << x;
            }
        }
    }
}

// Ticks are multiples of a step strictly inside the range. For 0 to 100 the step is 25 and both
// ends are left out; for -1024 to 389 it is 400, which gives -800, -400 and 0, since 400 is
// already past the end. An empty or reversed range has no ticks.
TEST(OTFGraph, DensityScaleTicks)
{
    const struct {
        int low, high;
        std::vector<int> ticks;
    } cases[] = {
        {0, 149, {50, 100}},        {0, 100, {25, 50, 75}}, {-1024, 389, {-800, -400, 0}},
        {-30, 40, {-25, 0, 25}},    {500, 500, {}},         {600, 500, {}},
        {0, 6000, {1600, 3200, 4800}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVUIDensityHistogram::TickDensities(c.low, c.high), c.ticks) << c.low << " " << c.high;

    otfgraphtest::GraphBed bed;
    bed.SetRange(0, 149);
    ASSERT_EQ(bed.DrawGraph(), 2);
    // 50 lies at trunc(50 / (149 / 600)); its line runs down the plot, its number above it.
    const int x = static_cast<int>(50 / (149.0 / 600));
    EXPECT_EQ(bed.Pixel(x, 120), RGB(110, 135, 240));
    EXPECT_EQ(bed.Pixel(x, 34 + 206), RGB(110, 135, 240));
    EXPECT_NE(bed.Pixel(x + 3, 120), RGB(110, 135, 240));
    // Counts pixels that are not black in the strip above the plot around the line; a loose
    // minimum keeps the test independent of the font's exact shapes.
    int text = 0;
    for (int tx = x - 20; tx < x + 20; ++tx)
        for (int ty = 19; ty < 35; ++ty)
            text += bed.Pixel(tx, ty) != RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(text, 10);
}

// Covers a range wider than the samples, where many densities share the strip, and one of only 60
// densities, where each spreads over 10 pixels.
TEST(OTFGraph, StripIsNumpysColourTable)
{
    using namespace otfgraphtest;
    GraphBed bed(SeededSamples());
    bed.HideLines();
    for (const auto& range : std::vector<std::pair<int, int>>{{0, 0}, {-600, 900}, {200, 260}}) {
        if (range.first != range.second)
            bed.SetRange(range.first, range.second);
        const int count = bed.Int(10215);
        // Four floats for each density; the buffer must be sized from 10215 first, because the
        // read is given no length.
        std::vector<float> table(4 * static_cast<std::size_t>(count));
        ASSERT_EQ(bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10201), table.data(), nullptr), 2);
        const std::vector<long long> want =
            RunOracle("strip", table.data(), table.size() * sizeof(float),
                      {bed.Int(10221), bed.Int(10222), bed.Int(10217), bed.Int(10218), 600});
        const CVDib* image = bed.view->GetSpectrum()->GetImage();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(want.size(), 600u * 4);
        // The strip has no vertical variation: each of its rows must equal the oracle's single row
        // byte for byte.
        for (int row = 0; row < CVUISpectrum::kRows; ++row)
            for (int i = 0; i < 600 * 4; ++i)
                ASSERT_EQ(image->GetBMPImage()[row * image->Bpl() + i], want[static_cast<std::size_t>(i)])
                    << "row " << row << " byte " << i;
        // Drawn 1:1 from R.bottom - 57 under the white line at R.bottom - 59.
        ASSERT_EQ(bed.DrawGraph(), 2);
        for (int x = 0; x < 600; x += 5) {
            // The picture's bytes run blue, green, red, so the indices are turned round for RGB.
            const long long* px = &want[4 * static_cast<std::size_t>(x)];
            EXPECT_EQ(bed.Pixel(x, 300 - 57 + 4), RGB(px[2], px[1], px[0])) << x;
            EXPECT_EQ(bed.Pixel(x, 300 - 59), RGB(255, 255, 255)) << x;
        }
    }
}

// Drags the colour strip sideways and expects the points of the line to move by the same distance
// in densities.
TEST(OTFGraph, StripDragShiftsTheFunction)
{
    otfgraphtest::GraphBed bed;
    // 3000 densities over 600 pixels make exactly 5 per pixel, so the 23 pixel move is a shift of
    // 115 with no rounding.
    bed.SetRange(-1000, 2000);
    CVUISpectrum& strip = *bed.view->GetSpectrum();
    const std::vector<double> before = bed.LineDensities();
    const int y = 300 - 55;
    POINT p{300, y};
    ASSERT_EQ(strip.StartDragging(MK_LBUTTON, &p), 2);
    POINT q{323, y};
    ASSERT_EQ(strip.Dragging(MK_LBUTTON, &q), 2);
    const int shift = static_cast<int>(3000.0 / 600 * 23);
    std::vector<double> after = bed.LineDensities();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < after.size(); ++k)
        EXPECT_DOUBLE_EQ(after[k], before[k] + shift) << k;
    // A vertical move still writes (a shift of 0) and asks for a redraw.
    POINT down{323, y + 3};
    EXPECT_EQ(strip.Dragging(MK_LBUTTON, &down), 2);
    EXPECT_EQ(bed.LineDensities(), after);
    // Back by 23 pixels, which is -115 and restores the first densities.
    POINT left{300, y + 3};
    EXPECT_EQ(strip.Dragging(MK_LBUTTON, &left), 2);
    after = bed.LineDensities();
    EXPECT_DOUBLE_EQ(after[0], before[0]);
    EXPECT_EQ(strip.EndDragging(MK_LBUTTON, &left), 2);
    // Outside the band nothing starts; a release away from the last point answers 0.
    POINT above{300, 300 - 60};
    EXPECT_EQ(strip.StartDragging(MK_LBUTTON, &above), 0);
    POINT below{300, 300 - 49};
    EXPECT_EQ(strip.StartDragging(MK_LBUTTON, &below), 0);
    ASSERT_EQ(strip.StartDragging(MK_LBUTTON, &p), 2);
    // There was no move after this press, so the last point is still p and a release at q does not
    // match it.
    EXPECT_EQ(strip.EndDragging(MK_LBUTTON, &q), 0);
}

TEST(OTFGraph, ZoomAndPanButtons)
{
    otfgraphtest::GraphBed bed;
    CVUIOTFTool& tool = *bed.view->GetTool();
    const auto centre = [&](int i) { return tool.GetButtonRect(i).CenterPoint(); };
    EXPECT_EQ(tool.GetButtonRect(2), CRect(60, 280, 76, 296));
    bed.SetRange(0, 1000);
    // Zooming in takes a twentieth of the width, truncated, off each end. From 0 to 1000 that is
    // 50; then 900 gives 45, and 810 gives 40.5, cut to 40.
    const std::vector<std::pair<int, int>> zoomed = {{50, 950}, {95, 905}, {135, 865}};
    for (const auto& want : zoomed) {
        bed.Click(centre(0).x, centre(0).y);
        EXPECT_EQ(std::make_pair(bed.Int(10217), bed.Int(10218)), want);
    }
    bed.Click(centre(1).x, centre(1).y);
    // Zooming out adds a twentieth of the present width, so it does not undo a zoom in exactly:
    // 730 gives 36, and 135 to 865 becomes 99 to 901, not 95 to 905.
    EXPECT_EQ(std::make_pair(bed.Int(10217), bed.Int(10218)), std::make_pair(99, 901));
    // A twentieth of 19 truncates to 0, so a range this narrow can't be zoomed in further.
    bed.SetRange(0, 19);
    bed.Click(centre(0).x, centre(0).y);
    EXPECT_EQ(std::make_pair(bed.Int(10217), bed.Int(10218)), std::make_pair(0, 19));
    const struct {
        int button, low, high;
    } pans[] = {{2, 0, 1000}, {3, 200, 1200}};
    for (const auto& c : pans) {
        bed.SetRange(100, 1100);
        bed.Click(centre(c.button).x, centre(c.button).y);
        EXPECT_EQ(std::make_pair(bed.Int(10217), bed.Int(10218)), std::make_pair(c.low, c.high)) << c.button;
    }
    // Pressed on a button, released elsewhere: nothing, 1.
    bed.SetRange(100, 1100);
    POINT on = centre(0), off{300, 150};
    ASSERT_EQ(tool.StartDragging(MK_LBUTTON, &on), 2);
    EXPECT_EQ(tool.EndDragging(MK_LBUTTON, &off), 1);
    // The pressed button is forgotten even when the release misses it, so a later release can't
    // set it off.
    EXPECT_EQ(tool.GetPressedButton(), -1);
    EXPECT_EQ(bed.Int(10217), 100);
    // The fifth hit rectangle takes the press and does nothing.
    POINT fifth = centre(4);
    // HitTest answers the button's index plus one, which leaves 0 for a miss.
    EXPECT_EQ(tool.HitTest(&fifth), 5);
    bed.Click(fifth.x, fifth.y);
    EXPECT_EQ(std::make_pair(bed.Int(10217), bed.Int(10218)), std::make_pair(100, 1100));
}

// Fields 0 to 3 hold the densities of the four points and field 4 the opacity. The row is applied
// only while one of its fields has the focus and a line is selected.
TEST(OTFGraph, NumericRowOnEnter)
{
    otfgraphtest::GraphBed bed;
    CVOTFView& view = *bed.view;
    ASSERT_NE(view.GetField(4), nullptr);
    bed.frame.ShowWindow(SW_SHOW);
    const auto fill = [&](const std::vector<const wchar_t*>& texts) {
        for (int k = 0; k < 5; ++k)
            view.GetField(k)->SetWindowText(texts[static_cast<std::size_t>(k)]);
        // Without this the row would refuse the values, since ApplyNumericRow looks at the focus
        // first.
        view.GetField(0)->SetFocus();
    };
    const auto text = [&](int k) {
        CString t;
        view.GetField(k)->GetWindowText(t);
        return std::wstring(t.GetString());
    };
    // Without the focus in the row Enter is not the row's.
    fill({L"300", L"200", L"100", L"400", L"1.7"});
    bed.window.SetFocus();
    EXPECT_EQ(view.ApplyNumericRow(), 0);

    // Densities are put in order from the right, each at least 1 below its right neighbour. With
    // 300, 200, 100, 400 typed, 400 and 100 stay, 200 becomes 99 and 300 becomes 98. The opacity
    // is held between 0 and 1, so 1.7 turns into 1.00 and -0.5 into 0.00.
    const struct {
        std::vector<const wchar_t*> typed;
        std::vector<std::wstring> shown;
        std::vector<double> densities;
        float opacity;
    } cases[] = {
        {{L"300", L"200", L"100", L"400", L"1.7"}, {L"98", L"99", L"100", L"400", L"1.00"}, {98, 99, 100, 400}, 1.0f},
        {{L"10", L"20", L"30", L"40", L"-0.5"}, {L"10", L"20", L"30", L"40", L"0.00"}, {10, 20, 30, 40}, 0.0f},
        {{L"5", L"5", L"5", L"5", L"0.25"}, {L"2", L"3", L"4", L"5", L"0.25"}, {2, 3, 4, 5}, 0.25f},
    };
    for (const auto& c : cases) {
        fill(c.typed);
        ASSERT_EQ(view.ApplyNumericRow(), 2);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(text(k), c.shown[static_cast<std::size_t>(k)]) << k;
        const _OTFLINEINFO line = bed.Line();
        EXPECT_EQ(bed.LineDensities(), c.densities);
        ASSERT_EQ(line.line.GetNumPoint(), 4);
        // The typed opacity goes to the inner point, while the first point stays at 0, so the line
        // still rises from the bottom.
        EXPECT_FLOAT_EQ(static_cast<float>(line.line.GetPointAt(1).y), c.opacity);
        EXPECT_FLOAT_EQ(static_cast<float>(line.line.GetPointAt(0).y), 0.0f);
        EXPECT_FLOAT_EQ(line.ShadedOpacity, c.opacity);
    }
    // No selected line: the row turns read-only and Enter changes nothing.
    int none = -1;
    bed.params->SetParam(CVOTFView::CurrentId(bed.params, 10230), &none, nullptr);
    EXPECT_NE(view.GetField(0)->GetStyle() & ES_READONLY, 0u);
    const std::vector<double> kept = bed.LineDensities();
    // Setting the text from code works on a read-only field too, and fill puts the focus in the
    // row, so the 0 below comes from the missing selection.
    fill({L"1", L"2", L"3", L"4", L"0.5"});
    EXPECT_EQ(view.ApplyNumericRow(), 0);
    EXPECT_EQ(bed.LineDensities(), kept);
}

// Each block builds a bed whose volume, height or range leaves part of the graph empty; the graph
// must still answer 2 when drawn.
TEST(OTFGraph, NothingToShowNeverBreaks)
{
    using namespace otfgraphtest;
    // An all-zero volume has one density: neither histogram nor strip.
    {
        GraphBed bed(std::vector<short>(64 * 64 * 2, 0));
        EXPECT_EQ(bed.Int(10215), 1);
        EXPECT_EQ(bed.DrawGraph(), 2);
        // Uses the bed's memory context, which exists only after DrawGraph. The 0 means there was
        // no picture to draw.
        EXPECT_EQ(bed.view->GetHistogram()->Draw(&bed.memory), 0);
        for (int x = 0; x < 600; x += 50)
            EXPECT_EQ(bed.Pixel(x, 300 - 54), RGB(0, 0, 0));
    }
    // A plot one pixel high: every log value truncates to 0, so the picture stays clear.
    {
        std::vector<short> samples;
        for (int i = 0; i < 64 * 64 * 2; ++i)
            samples.push_back(static_cast<short>(i % 5000));
        // 95 less the 94 rows outside the plot leaves a single row.
        GraphBed bed(samples, CRect(0, 0, 600, 95));
        const CVDib* image = bed.view->GetHistogram()->GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ColumnHeights(*image), std::vector<long long>(600, 0));
        // A clear picture is still a picture, so drawing it answers 2, unlike the volume with one
        // density above.
        EXPECT_EQ(bed.view->GetHistogram()->Draw(&bed.memory), 2);
    }
    // A view lower than 95 pixels has no plot area and makes no histogram.
    {
        GraphBed bed({}, CRect(0, 0, 600, 90));
        EXPECT_EQ(bed.view->GetHistogram()->GetImage(), nullptr);
        EXPECT_EQ(bed.DrawGraph(), 2);
    }
    // An empty visible range: no scale, no division by zero, the strip's drag shifts nothing.
    {
        GraphBed bed;
        // With both ends at 300 a pixel is worth 0 densities, so the 60 pixel drag below comes to
        // a shift of 0.
        bed.SetRange(300, 300);
        EXPECT_EQ(bed.DrawGraph(), 2);
        const std::vector<double> before = bed.LineDensities();
        bed.Press(100, 300 - 55);
        bed.Move(160, 300 - 55);
        bed.Release(160, 300 - 55);
        EXPECT_EQ(bed.LineDensities(), before);
    }
}

// The position of a component is part of its contract, as GraphBed::HideLines reaches the line set
// by index 4.
TEST(OTFGraph, ComponentsInTheirOrderAndName)
{
    otfgraphtest::GraphBed bed;
    CVOTFView& view = *bed.view;
    CString name;
    view.GetFUName(name);
    EXPECT_EQ(name, CString(L"VR1.OTF"));
    // Collected into one vector and compared at once, so a wrong order shows the result for each
    // position and not just the first mismatch.
    const std::vector<bool> kinds = {
        dynamic_cast<CVUIOTFSelectButton*>(view.GetComponent(0)) != nullptr,
        dynamic_cast<CVUIOTFTool*>(view.GetComponent(1)) != nullptr,
        dynamic_cast<CVUIOTFAddButton*>(view.GetComponent(2)) != nullptr,
        dynamic_cast<CVUIOTFDelButton*>(view.GetComponent(3)) != nullptr,
        dynamic_cast<CVUIOTFLineSet*>(view.GetComponent(4)) != nullptr,
        dynamic_cast<CVUIOTFColor*>(view.GetComponent(5)) != nullptr,
        dynamic_cast<CVUIOTFPreset*>(view.GetComponent(6)) != nullptr,
        dynamic_cast<CVUIOTFShade*>(view.GetComponent(7)) != nullptr,
        view.GetComponent(8) == view.GetSpectrum(),
        view.GetComponent(9) == view.GetHistogram(),
    };
    EXPECT_EQ(kinds, std::vector<bool>(10, true));
    EXPECT_EQ(view.GetComponentCount(), 10);
    for (const UINT command : {32774u, 32775u, 32776u, 32781u, 1u})
        EXPECT_EQ(view.ProcessCommand(command), 2);
}
