// The toolbox's layout list over the configured preset sequence: what it offers, where a name
// it does not list goes, and how the sequence's user grids read.
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace layoutlisttest {

// The good entries sit beside ones the reader has to drop or replace. Wide has two proper ratio
// boxes, one without commas and one of no width (5 to 5). Big has two-digit counts and a cell size
// without numbers, and one preset has no name. The selections also name 9 X 9 and Gone, which
// nothing defines, and end in a bar with no item after it.
const wchar_t kSequence[] =
    L"<IS_Preset_Sequence><User_Define_Preset>"
    L"<Presets Preset_Layout=\"Wide\" Preset_XY=\"1 X 2\" Cell_XY=\"2 X 1\"><Preset_Ratio>0,0,500,1000</Preset_Ratio>"
    L"<Preset_Ratio>500,0,1000,1000</Preset_Ratio><Preset_Ratio>no commas</Preset_Ratio>"
    L"<Preset_Ratio>5,5,5,9</Preset_Ratio></Presets>"
    L"<Presets Preset_Layout=\"Big\" Preset_XY=\"10 X 12\" Cell_XY=\"x\"/><Presets Preset_Layout=\"\"/>"
    L"</User_Define_Preset><Selected_preset><Default>1 X 2|2 X 1|9 X 9|</Default>"
    L"<UserDefine>Wide|Big|Gone|</UserDefine></Selected_preset></IS_Preset_Sequence>";

// Gives the last count items, or all of them when there are fewer. Without the min, a short list
// would put the start before begin(); with it the comparison simply fails.
std::vector<CString> Tail(const std::vector<CString>& items, size_t count)
{
    return std::vector<CString>(items.end() - static_cast<std::ptrdiff_t>(std::min(count, items.size())), items.end());
}

// Puts its own layout manager into the viewer's slot, so the container fills its list from the
// sequence above and not from whatever another test left there.
class LayoutList : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = GetViewerObject(corbant::kViewerLayoutManager);
        // The slot takes an untyped pointer, so the cast decides which interface address is
        // stored; a reader has to cast back to the same interface.
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        layout.GetParamLayout()->LoadISPresets(viewertesthost::Parse(kSequence)->GetdocumentElement());
    }
    // The earlier object goes back before layout is destroyed; otherwise the slot would point at a
    // dead manager.
    void TearDown() override { halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, previous); }
    void* previous = nullptr;
    CVLayoutManager layout;
    CVToolboxContainer container;
};

TEST_F(LayoutList, TheSequenceReadsWholeNumbersAndSkipsBadCells)
{
    const CVParamLayout& parameters = *layout.GetParamLayout();
    EXPECT_EQ(parameters.GetISPresetListItem(0), CString(L"1 X 2"));
    // Three names are listed, so index 3 is past the end and reads as empty text; the closing bar
    // adds no item.
    EXPECT_EQ(parameters.GetISPresetListItem(3), CString());
    EXPECT_EQ(parameters.GetDSPresetListItem(1), CString(L"Big"));
    EXPECT_EQ(parameters.GetUserISPresetCount(), 2) << "a preset without a name is left out";
    EXPECT_EQ(parameters.FindUserISPreset(L"Big"), 1);
    EXPECT_EQ(parameters.FindUserISPreset(L"big"), 1) << "names are compared without case";
    EXPECT_EQ(parameters.GetUserISPresetXY(0), std::make_pair(1, 2));
    EXPECT_EQ(parameters.GetUserISPresetXY(1), std::make_pair(10, 12)) << "\"10 X 12\" reads whole numbers";
    EXPECT_EQ(parameters.GetUserISPresetCellXY(0), std::make_pair(2, 1));
    // A cell size of "x" holds no number, and index 5 below names no preset; both read as 1 by 1.
    EXPECT_EQ(parameters.GetUserISPresetCellXY(1), std::make_pair(1, 1));
    EXPECT_EQ(parameters.GetUserISPresetXY(5), std::make_pair(1, 1));
}

TEST_F(LayoutList, ARebuildOffersTheSelectedPresetsThenTheUserGridsAndEndsWithConfig)
{
    // The first argument 1 rebuilds the list from the presets; with 0 the list is kept and only
    // the given name is made current, being inserted if it is absent.
    container.FillLayoutList(1, CString());
    // Gone is missing here because no user grid has that name. The separator is compared by its
    // exact item text, so its spelling counts.
    const std::vector<CString> expected = {L"1 X 2", L"2 X 1", L"Seperator", L"Wide", L"Big", L"Config"};
    // Only the end of the list is compared, which leaves open what stands before the selected
    // presets.
    EXPECT_EQ(Tail(container.GetLayoutItems(), expected.size()), expected);
    EXPECT_EQ(std::count(container.GetLayoutItems().begin(), container.GetLayoutItems().end(), CString(L"9 X 9")), 0)
        << "no such preset";

    // A name the list lacks goes in before "Config..." and becomes the current layout.
    container.FillLayoutList(0, L"3 X 3");
    EXPECT_EQ(Tail(container.GetLayoutItems(), 2), (std::vector<CString>{L"3 X 3", L"Config"}));
    EXPECT_EQ(container.GetCurrentLayout(), CString(L"3 X 3"));
    container.FillLayoutList(0, L"2 X 1");
    EXPECT_EQ(container.GetCurrentLayout(), CString(L"2 X 1"));

    // Rebuilt for a name it does not list: not inserted, the current layout kept.
    container.FillLayoutList(1, L"4 X 4");
    EXPECT_EQ(std::count(container.GetLayoutItems().begin(), container.GetLayoutItems().end(), CString(L"4 X 4")), 0);
    EXPECT_EQ(container.GetCurrentLayout(), CString(L"2 X 1"));
    EXPECT_EQ(container.GetLayoutItems().back(), CString(L"Config"));

    // The single layout also replaces the current one, which was 2 X 1 until now.
    container.SetSingleLayout(1);
    EXPECT_EQ(container.GetSingleLayout(), CString(L"1 X 1"));
    EXPECT_EQ(container.GetCurrentLayout(), CString(L"1 X 1"));
}

// The monitor's protocol lays out two screens ("21": two at this monitor's place): only presets
// whose rows fit two stay.
TEST_F(LayoutList, AProtocolsScreenDigitKeepsOnlyThePresetsWhoseRowsFitIt)
{
    // Loads a second sequence over the fixture's: presets of one to four rows and no user grids,
    // so nothing but the row check can remove an entry.
    layout.GetParamLayout()->LoadISPresets(
        viewertesthost::Parse(L"<IS_Preset_Sequence><Selected_preset><Default>1 X 2|2 X 1|3 X 1|4 X 1|</Default>"
                              L"<UserDefine/></Selected_preset></IS_Preset_Sequence>")
            ->GetdocumentElement());
    CVHPManager protocols;
    protocols.CreateHPKey();
    auto protocol = std::make_unique<CVHP>();
    // Key 7 ties the parts together: the protocol carries it, and monitor 0 is given it below, so
    // a fill for that monitor finds this protocol.
    protocol->SetHPKey(7);
    CString screens = L"21";
    protocol->SetEnvironmentValue(1106, &screens, nullptr);
    // Ownership moves to the manager here; the local pointer is null afterwards.
    protocols.AddHP(std::move(protocol));
    protocols.SetHPKey(0, 7);
    void* before = GetViewerObject(corbant::kViewerHPManager);
    halvex::SetViewerObjectSlot(corbant::kViewerHPManager, &protocols);
    container.FillLayoutList(1, CString());
    // The slot is put back before the second fill, which has to run without this protocol, and
    // before protocols is destroyed at the end of the test.
    halvex::SetViewerObjectSlot(corbant::kViewerHPManager, before);
    // With two screens, 2 and 4 rows divide evenly and a single row stays too; 3 rows leave one
    // over, so 3 X 1 is dropped.
    const std::vector<CString> expected = {L"1 X 2", L"2 X 1", L"4 X 1", L"Seperator", L"Config"};
    EXPECT_EQ(Tail(container.GetLayoutItems(), expected.size()), expected);

    // Without the protocol every preset is listed.
    container.FillLayoutList(1, CString());
    EXPECT_EQ(std::count(container.GetLayoutItems().begin(), container.GetLayoutItems().end(), CString(L"3 X 1")), 1);
}

} // namespace layoutlisttest
