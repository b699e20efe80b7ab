// The bar graph, pointed sample, table colours and Cobb pair list of the measurement dialogs.
#include "Fendrix/MeasureGraph.h"

#include <gtest/gtest.h>

namespace measuregraphtest {

using namespace measuregraph;

TEST(MeasureGraph, LabelsFollowTheBaseValue)
{
    struct Case {
        double base;
        std::vector<int> labels;
    };
    // A positive base is put in the middle: 30 gives 0 to 60, in steps of 10. A negative base
    // gives a scale that ends at 0 and starts one above twice the base, -59 for -30, so the last
    // step is 9 instead of 10. A base of 0 leaves a scale without extent.
    const Case cases[] = {{30, {0, 10, 20, 30, 40, 50, 60}},
                          {-30, {-59, -49, -39, -29, -19, -9, 0}},
                          {0, {0, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(Labels(ScaleFor(c.base)), c.labels) << c.base;
}

TEST(MeasureGraph, BarsAboveTheScaleAreFullAndBelowItAreLeftOut)
{
    const CRect plot(50, 20, 450, 320);
    CRect bar;
    const Scale positive = ScaleFor(30);  // 0 .. 60
    // The plot is 400 wide and 300 high, so each of four bars is 100 wide. 30 on a scale to 60 is
    // half the height: 320 - 150 = 170.
    ASSERT_TRUE(Bar(plot, positive, 0, 4, 30, bar));
    EXPECT_EQ(bar, CRect(50, 170, 150, 320));
    // 90 lies above the scale and is cut to the full height, not drawn beyond the plot.
    ASSERT_TRUE(Bar(plot, positive, 3, 4, 90, bar));
    EXPECT_EQ(bar, CRect(350, 20, 450, 320));
    EXPECT_FALSE(Bar(plot, positive, 1, 4, -1, bar));
    const Scale negative = ScaleFor(-30);  // -59 .. 0
    EXPECT_FALSE(Bar(plot, negative, 0, 4, -60, bar));
    // A value exactly at the lower end still counts as a bar, though one of no height, with its
    // top on the bottom line. One less, -60, is left out.
    ASSERT_TRUE(Bar(plot, negative, 0, 4, -59, bar));
    EXPECT_EQ(bar.top, 320);
    // With no extent there is nothing to divide by: 5 gives a full bar and -5 none. A sample count
    // of 0 gives no bar either.
    const Scale flat = ScaleFor(0);
    ASSERT_TRUE(Bar(plot, flat, 0, 4, 5, bar));
    EXPECT_EQ(bar.top, 20);
    EXPECT_FALSE(Bar(plot, flat, 0, 4, -5, bar));
    EXPECT_FALSE(Bar(plot, flat, 0, 0, 5, bar));
    // Labels count upwards from the bottom and are centred on their line: 320 - 14 / 2 = 313, and
    // for the topmost 20 - 7 = 13.
    EXPECT_EQ(LabelY(plot, 0, 14), 313);
    EXPECT_EQ(LabelY(plot, 6, 14), 13);
}

TEST(MeasureGraph, PointedSampleIsTheBarUnderThePointer)
{
    const CRect plot(10, 0, 410, 100);
    struct Case {
        int x, n, index;
    };
    // Two samples share 400 pixels, 200 each: x = 260 is 250 into the plot and so in bar 1. The
    // right edge, 410, gives 2, one past the last sample, so a caller has to check the index. No
    // samples give -1.
    const Case cases[] = {{110, 2, 0}, {260, 2, 1}, {10, 2, 0}, {409, 2, 1}, {410, 2, 2}, {200, 0, -1}, {50, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SampleAt(plot, c.x, c.n), c.index) << c.x << " " << c.n;
}

TEST(MeasureGraph, TableColoursAndArea)
{
    // Both bounds belong to the coloured ranges: 10 is already low and 90 already high. The values
    // are COLORREFs with blue in the high byte, so 0x50FFFF is a light yellow.
    EXPECT_EQ(TableColour(50, 10, 90), 0xFFFFFFu);
    EXPECT_EQ(TableColour(10, 10, 90), 0x50FFFFu);
    EXPECT_EQ(TableColour(-3, 10, 90), 0x50FFFFu);
    EXPECT_EQ(TableColour(90, 10, 90), 0xFF50FFu);
    EXPECT_EQ(TableColour(200, 10, 90), 0xFF50FFu);
    // The margins are 10 at the sides, 20 at the top and 60 at the bottom: 300 - 60 = 240.
    EXPECT_EQ(TableArea(CRect(0, 0, 400, 300)), CRect(10, 20, 390, 240));
}

TEST(MeasureGraph, CobbPairsInListOrder)
{
    const std::vector<CString> texts = {L"a", L"b", L"c", L"d", L"e", L"f"};
    const std::vector<CString> expected = {L"1 - 2 : a", L"1 - 3 : b", L"1 - 4 : c",
                                           L"2 - 3 : d", L"2 - 4 : e", L"3 - 4 : f"};
    // Four lines make 4 * 3 / 2 = 6 pairs, and the texts are matched to them by position, with the
    // first line of the pair changing slowest.
    EXPECT_EQ(CobbPairTexts(4, texts), expected);
    EXPECT_EQ(CobbPairCount(4), 6);
    EXPECT_TRUE(CobbPairTexts(1, {}).empty());
    // One text for six pairs does not fit, so the result is an empty list and not a partly filled
    // one.
    EXPECT_TRUE(CobbPairTexts(4, {L"a"}).empty());
}

} // namespace measuregraphtest

namespace measuregraphtest {

TEST(MeasureGraph, SamplesKeepTheirValueAndABoundedGrey)
{
    // Only the grey is limited to 0 to 255: -3 becomes 0 and 300 becomes 255. The values -5 and
    // 900 stay, because the scale of the graph decides about them later.
    const std::vector<measuregraph::Sample> samples = measuregraph::SamplesOf({{-5, -3}, {40, 128}, {900, 300}});
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].value, -5);
    EXPECT_EQ(samples[0].grey, 0);
    EXPECT_EQ(samples[1].grey, 128);
    EXPECT_EQ(samples[2].value, 900);
    EXPECT_EQ(samples[2].grey, 255);
}

} // namespace measuregraphtest
