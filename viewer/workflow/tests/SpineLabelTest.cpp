// The spine-label panel's vocabulary and its search for the next free label, with and without
// its window: the first page, advancing down and up across regions and around the ends, the C8
// and L6 entries, placed labels skipped and clicked again, and the placed flags following the
// image set's keys.
#include "api/config/tests/ConfigTestHost.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/workflow/VDlgSetSpineLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spinelabeltest {

// The offered label as a narrow string, empty when no label is left. Cutting each character to a
// char is enough for labels such as "C7-T1".
std::string Current(const CVDlgSetSpineLabel& panel)
{
    std::string out;
    const CString text = panel.GetCurrentLabel(nullptr, nullptr);
    for (int i = 0; i < text.GetLength(); ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

// The panel with its window (as the scout manager makes it) and without.
class SpineLabel : public ::testing::TestWithParam<bool> {
protected:
    // Both variants must reach the same state, with C1 offered. Without a window, Find(0) makes
    // that first offer; a failed ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        if (GetParam()) {
            ASSERT_TRUE(MakeUiThread());
            ASSERT_TRUE(panel.Create(CVDlgSetSpineLabel::kTemplateId, nullptr));
        } else {
            panel.Find(0);
        }
    }
    void TearDown() override
    {
        if (panel.GetSafeHwnd() != nullptr)
            panel.DestroyWindow();
    }
    // Marks the offered label as placed but does not move on; the tests follow it with
    // AdvanceLabel or ChooseDirection where they need the next label.
    void Place()
    {
        int index = -1;
        int type = -1;
        panel.GetCurrentLabel(&index, &type);
        panel.MarkPlaced(index, type);
    }
    // Declared before the panel so that it outlives it.
    configtest::Lookups lookups;
    CVDlgSetSpineLabel panel;
};

TEST_P(SpineLabel, ANewPanelOffersC1AmongTheSevenCervicalVertebrae)
{
    // The button states seen in these tests are 1 for the label on offer, 0 for a free one, 2 for
    // a placed one and -1 for a place without a label. The cervical page has twelve places, of
    // which 7 to 11 are empty until C8 is switched on.
    EXPECT_EQ(Current(panel), "C1");
    EXPECT_EQ(panel.ButtonState(0), 1);
    for (int button = 1; button < 7; ++button)
        EXPECT_EQ(panel.ButtonState(button), 0) << button;
    for (int button = 7; button < 12; ++button)
        EXPECT_EQ(panel.ButtonState(button), -1) << button;
    if (GetParam()) {
        EXPECT_FALSE(panel.GetDlgItem(CVDlgSetSpineLabel::kFirstLabel + 7)->IsWindowVisible());
    }
}

TEST_P(SpineLabel, AdvancingWalksTheSpineAndWrapsAtItsEnds)
{
    // Direction 0 is down and 1 is up; region is the page expected after the move. In the second
    // case C7 is button 6, and the search passes the empty places 7 to 11 before it finds T1 on
    // page 1.
    const struct {
        const char* name;
        int direction;
        int start; // clicked button on the cervical page, -1: the label offered
        std::vector<std::string> offered;
        int region;
    } cases[] = {
        {"placing C1 and going down", 0, -1, {"C2"}, 0},
        {"down from C7 to T1 over the empty places", 0, 6, {"T1"}, 1},
        {"up from C1 wraps to S5", 1, 0, {"S5"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, so placed flags and page are reset before each.
        panel.ClearAll();
        panel.ChooseRegion(0);
        if (c.start >= 0)
            panel.ClickLabel(c.start);
        if (c.direction == 1) {
            Place();
            // Choosing the direction already moves to the next free label, so no AdvanceLabel
            // follows as it does on the way down.
            panel.ChooseDirection(1);
        } else {
            Place();
            panel.AdvanceLabel();
        }
        for (const std::string& label : c.offered)
            EXPECT_EQ(Current(panel), label);
        EXPECT_EQ(panel.GetRegion(), c.region);
    }
    // Up from T1 gives C7 and the cervical page.
    panel.ClearAll();
    panel.ChooseRegion(1);
    panel.ClickLabel(0);
    EXPECT_EQ(Current(panel), "T1");
    // T1 was only clicked, not placed: the move starts from the chosen label either way, and the
    // page changes with it.
    panel.ChooseDirection(1);
    EXPECT_EQ(Current(panel), "C7");
    EXPECT_EQ(panel.GetRegion(), 0);
}

TEST_P(SpineLabel, C8AndL6AddTheirVertebraAndSplitTheDiscs)
{
    // Chooses C7 without placing it, so that the next step down shows whether C8 at index 7 now
    // comes before T1.
    panel.ClickLabel(6);
    panel.SetC8(true);
    panel.AdvanceLabel();
    EXPECT_EQ(Current(panel), "C8");
    // The second argument is the type, 0 for a vertebra and 1 for a disc. A disc has the index of
    // the vertebra above it, so C8 turns C7-T1 at 6 into C7-C8 and adds C8-T1 at 7.
    EXPECT_EQ(std::wstring(panel.GetLabel(6, 1).GetString()), L"C7-C8");
    EXPECT_EQ(std::wstring(panel.GetLabel(7, 1).GetString()), L"C8-T1");
    panel.SetC8(false);
    EXPECT_EQ(std::wstring(panel.GetLabel(6, 1).GetString()), L"C7-T1") << "off again restores the disc";
    EXPECT_TRUE(panel.GetLabel(7, 0).IsEmpty());
    EXPECT_TRUE(panel.GetLabel(7, 1).IsEmpty());
    panel.SetL6(true);
    EXPECT_EQ(std::wstring(panel.GetLabel(29, 0).GetString()), L"L6");
    EXPECT_EQ(std::wstring(panel.GetLabel(28, 1).GetString()), L"L5-L6");
    EXPECT_EQ(std::wstring(panel.GetLabel(29, 1).GetString()), L"L6-S1");
    panel.SetL6(false);
    EXPECT_EQ(std::wstring(panel.GetLabel(28, 1).GetString()), L"L5-S1");
    // The disc page.
    panel.ChooseType(1);
    // The disc type starts at its first label, although C7 and C8 were chosen above.
    EXPECT_EQ(panel.GetType(), 1);
    EXPECT_EQ(Current(panel), "C1-C2");
}

TEST_P(SpineLabel, PlacedLabelsAreSkippedAndAClickTakesOneBack)
{
    Place(); // C1
    panel.AdvanceLabel();
    Place(); // C2
    // Clicking a placed label offers it again and clears its flag, while C2 keeps its own.
    panel.ClickLabel(0);
    EXPECT_EQ(Current(panel), "C1");
    EXPECT_FALSE(panel.IsPlaced(0, 0)) << "clicked again, it will be placed again";
    EXPECT_EQ(panel.ButtonState(1), 2) << "C2 shows placed";
    panel.AdvanceLabel();
    EXPECT_EQ(Current(panel), "C3") << "C2 is skipped";
    // Every vertebra placed: no label left.
    std::vector<SSpineLabelRecord> all;
    // A record gives the type first and then the index, the reverse of IsPlaced(index, type).
    for (int i = 0; i < CVDlgSetSpineLabel::kLabelCount; ++i)
        all.push_back({0, i, L"S1", L"I1"});
    panel.LoadPlacedLabels(L"S1", L"I1", all);
    panel.AdvanceLabel();
    EXPECT_EQ(panel.GetCurrentIndex(), -1);
    EXPECT_EQ(Current(panel), "");
    // With nothing free the search ends with -1 and can be repeated.
    EXPECT_EQ(panel.AdvanceLabel(), -1);
}

TEST_P(SpineLabel, ThePlacedFlagsFollowTheImageSetKeys)
{
    // Only the first two records count for S1/I1: vertebra 2 and disc 3. The third belongs to I2,
    // and the indices 99 and -5 lie outside the table and must be passed over.
    const std::vector<SSpineLabelRecord> placed = {
        {0, 2, L"S1", L"I1"}, {1, 3, L"S1", L"I1"}, {0, 4, L"S1", L"I2"}, {0, 99, L"S1", L"I1"}, {0, -5, L"S1", L"I1"}};
    panel.LoadPlacedLabels(L"S1", L"I1", placed);
    EXPECT_TRUE(panel.IsPlaced(2, 0));
    EXPECT_TRUE(panel.IsPlaced(3, 1));
    EXPECT_FALSE(panel.IsPlaced(3, 0));
    EXPECT_FALSE(panel.IsPlaced(4, 0)) << "another image set's label";
    // The same keys change nothing, other keys rebuild.
    panel.LoadPlacedLabels(L"S1", L"I1", std::vector<SSpineLabelRecord>{});
    EXPECT_TRUE(panel.IsPlaced(2, 0));
    panel.RemoveLabel(2, 0, L"S2", L"");
    EXPECT_TRUE(panel.IsPlaced(2, 0)) << "another study's key";
    panel.RemoveLabel(2, 0, L"S1", L"");
    EXPECT_FALSE(panel.IsPlaced(2, 0)) << "an empty second key removes within the study";
    // A second key that is given must match, so I9 leaves the disc of I1 placed.
    panel.RemoveLabel(3, 1, L"S1", L"I9");
    EXPECT_TRUE(panel.IsPlaced(3, 1));
    // New keys drop the flags of I1 and take up vertebra 4 from the same list.
    panel.LoadPlacedLabels(L"S1", L"I2", placed);
    EXPECT_TRUE(panel.IsPlaced(4, 0));
    EXPECT_FALSE(panel.IsPlaced(3, 1));
    // Marking off the shown page or type changes nothing.
    EXPECT_EQ(panel.MarkPlaced(13, 0), -1);
    EXPECT_EQ(panel.MarkPlaced(1, 1), -1);
    EXPECT_EQ(panel.MarkPlaced(8, 0), -1) << "an empty place";
    // Success returns the index itself, a refusal -1.
    EXPECT_EQ(panel.MarkPlaced(5, 0), 5);
    panel.ClearAll();
    EXPECT_FALSE(panel.IsPlaced(5, 0));
    EXPECT_EQ(Current(panel), "C1");
}

// Every TEST_P above runs twice, first without and then with a window.
INSTANTIATE_TEST_SUITE_P(WindowOrNot, SpineLabel, ::testing::Values(false, true));

// The scout manager's panel: made hidden on first show, a stored label shown placed, the
// choice taken by the next label and moved on, and toggled away.
TEST(SpineLabelPanelOfTheScouts, ShowsTheStoredLabelsAndMovesTheChoiceOn)
{
    CVViewerMLSupport::LoadStringTable();
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    CVScoutManager scouts;
    EXPECT_EQ(scouts.IsSpineLabelDialogVisible(), 0);
    EXPECT_EQ(scouts.ShowSpineLabelDialog(1), 1);
    EXPECT_EQ(scouts.IsSpineLabelDialogVisible(), 1);
    CString text;
    int level = -1;
    int group = -1;
    // Besides returning the label, the call fills text, level and group, from which the stored
    // record below is made.
    EXPECT_EQ(scouts.GetSpineLabelDialogLevel(&text, &level, &group), L"C1");
    _SPINE_LABEL_INFO label;
    label.level = level;
    label.group = group;
    label.text = text;
    label.studyUID = L"S1";
    label.seriesUID = L"I1";
    // Sets the panel to the keys the label carries, so that storing it marks C1 as placed there.
    scouts.UpdateSpineLabelDialog(L"S1", L"I1");
    EXPECT_EQ(scouts.SetSpineLabel(&label), 0);
    scouts.ResetSpineLabelSelection();
    EXPECT_EQ(scouts.GetSpineLabelDialogLevel(&text, &level, &group), L"C2") << "the next free label";
    // The toggle returns the new visibility: 0 now that the panel is hidden, 1 when the next call
    // shows it again.
    EXPECT_EQ(scouts.ToggleSpineLabelDialog(nullptr), 0);
    EXPECT_EQ(scouts.IsSpineLabelDialogVisible(), 0);
    EXPECT_EQ(scouts.ToggleSpineLabelDialog(nullptr), 1);
    scouts.DeleteAllSpineLabels();
    EXPECT_EQ(scouts.HasSpineLabels(), 0);
}

} // namespace spinelabeltest
