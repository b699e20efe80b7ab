/*
 * Drives the 2D view's hot-key actions through their catalogue records: a test looks up an action
 * by its id, calls the stored handler on a view, and reads the effect back from the parameter set,
 * the test host or the timed message. The fixture owns the host, the display and the function unit
 * that supplies the view. In the answers checked here, 2 stands for a completed action, zero or
 * less for one that was not. Tests that lend the host or the message hook a local object take it
 * back before that object ends.
 */
#include "view2d/tests/TestHost.h"

#include "Ylvane/XTimeMsg.h"
#include "api/framework/VParamIDGen.h"
#include "api/study/VDataStudyInfo.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DActionTable.h"
#include "view2d/V2DFunctionUnit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/Wnd2DFUTool.h"

#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

namespace {

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texts such as the one that names right 402 are fetched from this table by GetString, so
        // it is loaded before a test body runs.
        CV2DMLSupport::LoadStringTable();
        unit.SetRelation(3, 0);
    }
    // The timed message is reached through a single static pointer; without this release a text
    // left by one test could be found by the next.
    void TearDown() override { CXTimeMsg::Release(); }

    CV2DView& View() { return *unit.Get2DView(); }
    // Runs the action of that id as the host does: through the catalogue's handler.
    int Run(UINT id, UINT count = 1)
    {
        std::vector<_ACTIONINFO> actions;
        std::vector<UINT> keys;
        // The table is built anew for each call, so a run does not depend on RegisterActionTable
        // having been called before.
        plimsor::BuildActionTable(actions, keys);
        for (const _ACTIONINFO& action : actions)
            if (action.actionId == id)
                return (static_cast<CVView&>(View()).*action.handler)(count, 0);
        // ADD_FAILURE records the failure without leaving the function, so a value is still
        // needed; -99 matches none of the answers the tests expect.
        ADD_FAILURE() << "no action " << id;
        return -99;
    }
    void AddImages(int count)
    {
        for (int i = 0; i < count; ++i)
            unit.GetParamSet()->AppendImage(new CV2DParam(i));
    }

    // Members are built in this order and destroyed in reverse: the unit takes the display's
    // address, so the display comes before it, and the host outlives both.
    plimsortest::Host host;
    plimsortest::Display display;
    CV2DFunctionUnit unit{&display};
};

TEST_F(ActionTest, TheCatalogueHoldsSixtyEightActionsOfModule2DInOrder)
{
    EXPECT_EQ(plimsor::RegisterActionTable(), 1);
    const auto& records = host.map.records;
    // A fatal check, because the fixed indices below, up to 67, would read past the end of a
    // shorter list.
    ASSERT_EQ(records.size(), 68u);
    EXPECT_EQ(host.map.registeredModule, L"2D");
    const UINT firstIds[] = {40020, 40000, 40002, 40046, 40047, 40004, 40005, 40008, 40009, 40018};
    for (size_t i = 0; i < std::size(firstIds); ++i)
        EXPECT_EQ(records[i].actionId, firstIds[i]) << i;
    // The ten cell layouts lie side by side: record 42 is 40051, and nine further on, record 51 is
    // 40060, which carries the caption of layout 10.
    EXPECT_EQ(records[42].actionId, 40051u);
    EXPECT_EQ(records[51].actionId, 40060u);
    EXPECT_EQ(records[59].actionId, 40086u);
    EXPECT_EQ(records[67].actionId, 45169u);
    for (const _ACTIONINFO& record : records) {
        EXPECT_EQ(record.moduleName, L"2D");
        EXPECT_NE(record.handler, nullptr);
        EXPECT_FALSE(record.caption.IsEmpty()) << record.actionId;
    }
    EXPECT_EQ(records[42].caption, L"Cell layout 1");
    EXPECT_EQ(records[51].caption, L"Cell layout 10");
    EXPECT_EQ(records[59].caption, L"View Critical Result");

    const std::map<UINT, UINT> keys = {{40020, 0x410000}, {40000, 0x280000}, {40002, 0x260000}, {40018, 0x240000},
                                       {40019, 0x230000}, {40021, 0x4D0000}, {40022, 0x540000}, {40012, 0x90000},
                                       {40017, 0x200000}, {40023, 0x530000}, {40024, 0x430011}};
    int withKey = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto it = keys.find(records[i].actionId);
        // Default keys run parallel to the records by index; an action missing from the map must
        // have the key 0.
        EXPECT_EQ(host.map.defaultKeys[i], it == keys.end() ? 0u : it->second) << records[i].actionId;
        withKey += host.map.defaultKeys[i] != 0 ? 1 : 0;
    }
    // The loop walks the records, not the map, so a mapped action that is missing from the
    // catalogue shows up only in this count of 11.
    EXPECT_EQ(withKey, 11);
}

TEST_F(ActionTest, HomeOnTheFirstAndEndOnTheLastImageMoveByNothing)
{
    AddImages(5);
    // With five images the start index runs from 0 to 4. Going to an end where the view already
    // stands still answers 2, and the index stays put.
    EXPECT_EQ(Run(40018), 2);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 0);
    EXPECT_EQ(Run(40019), 2);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 4);
    EXPECT_EQ(Run(40019), 2);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 4);
    EXPECT_EQ(Run(40018), 2);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 0);
    EXPECT_EQ(Run(40042), 2); // next image
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 1);
}

TEST_F(ActionTest, ActionsWithoutAParameterSetDoNothing)
{
    host.withRelations = false;
    CV2DView lone(0);
    int answered = 0;
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    plimsor::BuildActionTable(actions, keys);
    // Each handler is called on a view without relations; zero and negative answers both pass,
    // only a positive one counts as having acted.
    for (const _ACTIONINFO& action : actions)
        answered += (static_cast<CVView&>(lone).*action.handler)(1, 0) > 0 ? 1 : 0;
    EXPECT_EQ(answered, 0);
}

TEST_F(ActionTest, CellLayoutsPostNothingWithoutAToolWindow)
{
    EXPECT_EQ(unit.GetTool()->GetSafeHwnd(), nullptr);
    for (UINT id = 40051; id <= 40060; ++id)
        EXPECT_EQ(Run(id), 0) << id;
}

TEST_F(ActionTest, AnUnhandledCriticalResultIsToldAndAnswersZero)
{
    CVDataStudyInfo study;
    host.relations.data = &study;
    auto* option = new plimsortest::OptionProperties();
    // MessageTime looks in the OPTION group for how long a message stays, and ShowText drops a
    // message whose time is 0.
    option->seconds = 1.0F;
    host.properties.AddProperties(L"OPTION", option);
    host.studyList.sendAnswer = 0;
    EXPECT_EQ(Run(40086), 0);
    ASSERT_EQ(host.studyList.sent.size(), 1u);
    EXPECT_EQ(host.studyList.sent[0], 1951u);
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    EXPECT_NE(CXTimeMsg::g_pThis->GetText().Find(L"critical result"), -1);
    // Released so that the null check after the second run speaks for that run and not for this
    // message.
    CXTimeMsg::Release();

    host.studyList.sendAnswer = 1;
    EXPECT_EQ(Run(40086), 2);
    EXPECT_EQ(CXTimeMsg::g_pThis, nullptr);

    // The study is a local of this test, so the host's pointer is cleared before it ends; the same
    // run shows that a missing study answers -1, unlike the 0 of an unhandled message.
    host.relations.data = nullptr;
    EXPECT_EQ(Run(40086), -1);
    host.properties.RemoveProperties(option);
    delete option;
}

TEST_F(ActionTest, SaveCurrentImageTellsAUserWithoutTheExportRightWhichRightIsMissing)
{
    std::vector<CString> told;
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            static_cast<std::vector<CString>*>(user)->push_back(text);
            return IDOK;
        },
        &told);
    // A view of a study: the save needs right 402, which no user of this system holds.
    CVDataStudyInfo study;
    host.relations.data = &study;
    // SaveImageForSite answers 0 here and also without a study, so only the recorded message tells
    // the two cases apart.
    EXPECT_EQ(Run(40087), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].Find(L"right 402"), -1) << static_cast<const wchar_t*>(told[0]);
    // A view that shows no study has nothing to save and says nothing.
    host.relations.data = nullptr;
    told.clear();
    EXPECT_EQ(Run(40087), 0);
    EXPECT_TRUE(told.empty());
    // The hook holds the address of the local vector and must be gone before the vector is.
    SetMessageBoxHook(nullptr, nullptr);
}

TEST_F(ActionTest, TheDisplayCycleWalksTheFourStatesAndSaysWhatFollows)
{
    auto* option = new plimsortest::OptionProperties();
    option->seconds = 1.0F;
    host.properties.AddProperties(L"OPTION", option);
    CV2DParamSet* set = unit.GetParamSet();
    auto write = [set](UINT id, int value) {
        set->SetParam(CVParamIDGen::GenID(CString(), 0, id, -1), &value, nullptr);
    };
    auto read = [set](UINT id) {
        // Starting from -1 makes a parameter that was never filled in differ from both 0 and 1.
        int value = -1;
        set->GetParam(CVParamIDGen::GenID(CString(), 0, id, -1), &value, nullptr);
        return value;
    };
    // All five parts on is the last row of the table, so the first press has to lead to its first
    // row.
    for (UINT id : {31078u, 31079u, 31081u, 31082u, 31083u})
        write(id, 1);
    const struct {
        int demographic;
        int annotation;
        const wchar_t* message;
    } steps[] = {
        {0, 1, L"Hide Demographic Info. Show Annotations."},
        {0, 0, L"Hide Demographic Info. and Annotation."},
        {1, 0, L"Show Demographic Info. Hide Annotation."},
        {1, 1, L"Show Demographic Info. and Annotation."},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Run(40022), 2);
        EXPECT_EQ(read(31082), step.annotation) << static_cast<const char*>(CStringA(step.message));
        for (UINT id : {31078u, 31079u, 31081u, 31083u})
            EXPECT_EQ(read(id), step.demographic) << id;
        ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
        EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), step.message);
        CXTimeMsg::Release();
    }
    // The scale bar alone counts as the demographic group shown.
    for (UINT id : {31078u, 31081u, 31083u})
        write(id, 0);
    // Scale bar on and annotations off counts as the third row, so the next state is the fourth,
    // with both on. Had the group counted as hidden, the third row would follow and 31082 would
    // stay 0.
    write(31079, 1);
    write(31082, 0);
    Run(40022);
    EXPECT_EQ(read(31082), 1);
    EXPECT_EQ(read(31078), 1);
    CXTimeMsg::Release();
    host.properties.RemoveProperties(option);
    delete option;
}

TEST_F(ActionTest, ToolSelectionGoesToTheStateVariableManager)
{
    EXPECT_EQ(Run(40021), 2);
    // Both start at 0, so the comparisons fail if the manager fills in nothing.
    unsigned int group = 0;
    unsigned int state = 0;
    host.states.GetParam(1, &group, &state);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(state, 10105u);
}

} // namespace
