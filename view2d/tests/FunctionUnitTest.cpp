/*
 * Drives a 2D function unit through its numbered values, property texts and stored forms, and
 * reads the effect back from the unit and from its view, tool window and parameter set. Layouts go
 * in as an int pair of rows and columns, and the sizes that come back carry rows in cx and columns
 * in cy. The value calls answer 2 for handled and 0 for refused, while the demo folder calls
 * answer 1 or 0. Some calls answer 2 even for input they could not use, so the tests look at the
 * state as well as the answer.
 */
#include "TestHost.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/IV2DUnitExtension.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"
#include "view2d/V2DFunctionUnit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/Wnd2DFUTool.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

// Members are built in this order and destroyed in reverse, so the unit is made after the host and
// the display and is gone before either of them.
class UnitTest : public ::testing::Test {
protected:
    plimsortest::Host host;
    plimsortest::Display display;
    CV2DFunctionUnit unit{&display};
};

// Puts the inner elements under the two levels the unit reads; the "no node" case below shows that
// rows under another node are ignored.
CString PropertyText(const char* inner)
{
    return CString(L"<FU_Property><ViewParam_2D>") + CString(inner) + CString(L"</ViewParam_2D></FU_Property>");
}

TEST_F(UnitTest, PropertyTextsGiveTheLayoutAndTheFirstImage)
{
    // The first image is (page - 1) * rows * cols: page 4 of 2 by 3 starts at (4 - 1) * 6 = 18.
    // Page 0, a missing page and a page that is no number start at 0, and zero rows, columns or
    // monitors count as 1. The huge page would start at 1999999999 * 10000000000, more than 64
    // bits hold, so the result stops at INT_MAX.
    const struct {
        const char* name;
        CString text;
        int rows, cols, prefix, first, monitorRows, monitorCols;
    } cases[] = {
        {"page with prefix", PropertyText("<rows>2</rows><cols>3</cols><page_no>=4</page_no>"), 2, 3, 1, 18, 1, 1},
        {"page 0", PropertyText("<rows>2</rows><cols>2</cols><page_no>0</page_no>"), 2, 2, 0, 0, 1, 1},
        {"no page", PropertyText("<rows>3</rows><cols>1</cols>"), 3, 1, 0, 0, 1, 1},
        {"text page", PropertyText("<rows>2</rows><cols>2</cols><page_no>x</page_no>"), 2, 2, 0, 0, 1, 1},
        {"zeros", PropertyText("<rows>0</rows><cols>0</cols><monitor_rows>0</monitor_rows><monitor_cols>0</monitor_cols>"),
         1, 1, 0, 0, 1, 1},
        {"monitors", PropertyText("<monitor_rows>2</monitor_rows><monitor_cols>3</monitor_cols>"), 1, 1, 0, 0, 2, 3},
        {"huge page", PropertyText("<rows>100000</rows><cols>100000</cols><page_no>2000000000</page_no>"), 100000,
         100000, 0, INT_MAX, 1, 1},
        {"empty", CString(), 1, 1, 0, 0, 1, 1},
        {"malformed", CString(L"<FU_Property><ViewParam_2D><rows>2"), 1, 1, 0, 0, 1, 1},
        {"no node", CString(L"<FU_Property><Other><rows>2</rows></Other></FU_Property>"), 1, 1, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        plimsortest::Display paneDisplay;
        CV2DFunctionUnit pane(&paneDisplay);
        // Counts of 4 by 4 beforehand make a return to 1 by 1 visible in the cases whose text is
        // empty, broken or lacks the node.
        pane.SetXMLProperty(CString(PropertyText("<monitor_rows>4</monitor_rows><monitor_cols>4</monitor_cols>")));
        // The answer is 2 even for a text that cannot be parsed, so only the getters below tell
        // the cases apart.
        EXPECT_EQ(pane.SetXMLProperty(c.text), 2) << c.name;
        EXPECT_EQ(pane.GetRows(), c.rows) << c.name;
        EXPECT_EQ(pane.GetCols(), c.cols) << c.name;
        EXPECT_EQ(pane.GetPagePrefix(), c.prefix) << c.name;
        EXPECT_EQ(pane.GetFirstImageIndex(), c.first) << c.name;
        // The names are wrapped in std::string because comparing two const char pointers would
        // compare addresses. For the five cases passed over, the monitor numbers in the table are
        // not checked.
        if (std::string(c.name) != "monitors" && std::string(c.name) != "zeros" && std::string(c.name) != "empty" &&
            std::string(c.name) != "malformed" && std::string(c.name) != "no node")
            continue; // the others keep the monitors they had
        EXPECT_EQ(pane.GetMonitorCounts().cx, c.monitorRows) << c.name;
        EXPECT_EQ(pane.GetMonitorCounts().cy, c.monitorCols) << c.name;
    }
}

TEST_F(UnitTest, AWrittenPropertyTextIsWellFormedAndReadsBackEqual)
{
    unit.SetXMLProperty(PropertyText("<rows>2</rows><cols>3</cols><page_no>=4</page_no><zoom>150</zoom>"
                                     "<sort_option>3</sort_option><display_page_type>2</display_page_type>"
                                     "<display_page_location>1</display_page_location><rotate_type>90</rotate_type>"
                                     "<auto_gsps_apply>1</auto_gsps_apply><overlay_onoff>0</overlay_onoff>"));
    const CString written = unit.GetXMLProperty();
    // The equals sign, which is read as the prefix, is not written back; only the page number is.
    EXPECT_NE(written.Find(L"<page_no>4</page_no>"), -1) << plimsortest::Narrow(written);
    for (const wchar_t* key : {L"<display_page_type>2<", L"<display_page_location>1<", L"<rotate_type>90<",
                               L"<auto_gsps_apply>1<", L"<overlay_onoff>0<"})
        EXPECT_NE(written.Find(key), -1) << plimsortest::Narrow(written);

    const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / "property.xml";
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it.
    std::ofstream(file) << plimsortest::Narrow(written);
    std::string output;
    // An outside parser judges the text, so a mistake that the unit's writer and reader share
    // would still show.
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file), &output), 0) << output;
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'string(/FU_Property/ViewParam_2D/rows)' " + testkit::Quote(file),
                               &output),
              0);
    EXPECT_EQ(output, "2\n");

    plimsortest::Display otherDisplay;
    CV2DFunctionUnit other(&otherDisplay);
    other.SetXMLProperty(written);
    // Comparing the whole texts covers each field that is written, also those not looked up above.
    EXPECT_EQ(other.GetXMLProperty(), written);
    CString fromValue;
    EXPECT_EQ(unit.GetValue(5520, &fromValue, nullptr), 2);
    EXPECT_EQ(fromValue, written);
}

TEST_F(UnitTest, AnEmptyPropertyCommandKeepsTheLayoutAndStillSendsIt)
{
    CString text = PropertyText("<rows>2</rows><cols>2</cols><window_width>400</window_width><page_no>2</page_no>");
    int monitors[2] = {2, 1};
    EXPECT_EQ(unit.SetValue(5520, &text, monitors), 2);
    CString empty;
    // An empty text sent this way leaves rows, columns and monitors alone, whereas the same text
    // given to SetXMLProperty brings the monitors back to 1 by 1, as the table test shows.
    EXPECT_EQ(unit.SetValue(5520, &empty, nullptr), 2);
    EXPECT_EQ(unit.GetRows(), 2);
    EXPECT_EQ(unit.GetCols(), 2);
    EXPECT_EQ(unit.GetMonitorCounts().cx, 2);
    const CSize layout = unit.Get2DView()->GetViewLayout();
    EXPECT_EQ(layout.cx * layout.cy, 4);
    int record[12] = {};
    // The record comes from the parameter set, so it shows that the unit's values were passed on:
    // page 2 of a 2 by 2 layout begins at (2 - 1) * 4 = 4.
    unit.GetParamSet()->GetDisplayRecord(record);
    EXPECT_EQ(record[1], 400); // window width
    EXPECT_EQ(record[7], 4);   // first image of page 2
}

TEST_F(UnitTest, SingleCellModeRestoresTheLayoutBeforeIt)
{
    int layout[2] = {2, 3};
    unit.SetValue(5501, layout, nullptr);
    int on = 1;
    int refreshOnly = 0;
    EXPECT_EQ(unit.SetValue(5524, &on, &refreshOnly), 2);
    EXPECT_EQ(unit.GetRows(), 1);
    EXPECT_EQ(unit.GetCols(), 1);
    int rows = 0;
    int cols = 0;
    unit.GetTool()->GetLayout(rows, cols);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(unit.GetTool()->GetSingleCell(), 1);
    // The cross-link's layout is the layout manager's: the view follows it while it is on.
    EXPECT_EQ(unit.Get2DView()->State().IsLayoutByManager(), 1);
    on = 0;
    unit.SetValue(5524, &on, &refreshOnly);
    EXPECT_EQ(unit.Get2DView()->State().IsLayoutByManager(), 0);
    EXPECT_EQ(unit.GetRows(), 2);
    EXPECT_EQ(unit.GetCols(), 3);
    EXPECT_EQ(unit.Get2DView()->GetViewLayout().cx, 2);
    EXPECT_EQ(unit.Get2DView()->GetViewLayout().cy, 3);

    // Single-cell mode entered from 1 by 1 must also end at 1 by 1. The 2 by 3 of the first round
    // would come back here if switching on did not store the layout afresh.
    int single[2] = {1, 1};
    unit.SetValue(5501, single, nullptr);
    on = 1;
    unit.SetValue(5524, &on, &refreshOnly);
    EXPECT_EQ(unit.GetRows(), 1);
    on = 0;
    unit.SetValue(5524, &on, &refreshOnly);
    EXPECT_EQ(unit.GetRows(), 1);
    EXPECT_EQ(unit.GetCols(), 1);
    EXPECT_EQ(unit.SetValue(5524, &on, nullptr), 0); // both values are needed
}

TEST_F(UnitTest, LayoutInformationStringsSetTheMonitorCounts)
{
    // The part before the bar chooses the layout: 1 keeps the unit's 2 by 3 and 0 takes the 4 by 4
    // of the property text. The part after it gives monitor rows and columns; the zero in "0|3,0"
    // leaves both counts at the 5 by 5 set beforehand, not just the columns. The unreadable string
    // behaves like a plain 0.
    const struct {
        const wchar_t* layout;
        int rows, cols, monitorRows, monitorCols;
    } cases[] = {
        {L"1|2,1", 2, 3, 2, 1}, // keep: the unit's layout stays
        {L"0", 4, 4, 1, 1},     // no monitor field: 1 x 1
        {L"0|3,0", 4, 4, 5, 5}, // monitor cols 0: unchanged
        {L"0|3,2", 4, 4, 3, 2},
        {L"garbage", 4, 4, 1, 1},
    };
    for (const auto& c : cases) {
        plimsortest::Display paneDisplay;
        CV2DFunctionUnit pane(&paneDisplay);
        int layout[2] = {2, 3};
        pane.SetValue(5501, layout, nullptr);
        int counts[2] = {5, 5};
        pane.SetValue(5527, counts, nullptr);
        CString text = PropertyText("<rows>4</rows><cols>4</cols>");
        CString layoutText = c.layout;
        EXPECT_EQ(pane.SetValue(5540, &text, &layoutText), 2);
        EXPECT_EQ(pane.GetRows(), c.rows) << plimsortest::Narrow(layoutText);
        EXPECT_EQ(pane.GetCols(), c.cols) << plimsortest::Narrow(layoutText);
        EXPECT_EQ(pane.GetMonitorCounts().cx, c.monitorRows) << plimsortest::Narrow(layoutText);
        EXPECT_EQ(pane.GetMonitorCounts().cy, c.monitorCols) << plimsortest::Narrow(layoutText);
        int pair[2] = {};
        pane.GetValue(5540, pair, nullptr);
        EXPECT_EQ(pair[0], c.rows);
        // Whatever the string, the parameter set must be out of its layout change once SetValue
        // has returned.
        EXPECT_FALSE(pane.GetParamSet()->IsLayoutChanging());
    }
}

TEST_F(UnitTest, ValuesAndCommandsOutsideTheTables)
{
    int out = -7;
    int out2 = -7;
    // With one of its two targets missing the call answers 0 but has still written the first: -7
    // becomes 0.
    EXPECT_EQ(unit.GetValue(5526, &out, nullptr), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(unit.GetValue(5526, &out, &out2), 2);
    EXPECT_EQ(out2, 0);
    // An unknown number answers 0 when read but 2 when set, as 424242 shows below.
    EXPECT_EQ(unit.GetValue(9999, &out, nullptr), 0);
    CString name;
    EXPECT_EQ(unit.GetValue(5503, &name, nullptr), 2);
    EXPECT_EQ(name, L"2D");
    int mode = 1;
    EXPECT_EQ(unit.SetValue(5500, &mode, nullptr), 0); // already that value
    mode = 3;
    EXPECT_EQ(unit.SetValue(5500, &mode, nullptr), 2);
    int value = 12;
    EXPECT_EQ(unit.SetValue(5727, &value, nullptr), 2);
    EXPECT_EQ(unit.GetValue(5727, &out, nullptr), 2);
    EXPECT_EQ(out, 12);
    int flag = 1;
    EXPECT_EQ(unit.SetValue(5530, &flag, nullptr), 2);
    EXPECT_EQ(unit.GetSyncFlag(), 1);
    // Without a value this command and the next refuse, while 5540 accepts null for both
    // arguments.
    EXPECT_EQ(unit.SetValue(5530, nullptr, nullptr), 0);
    EXPECT_EQ(unit.SetValue(5501, nullptr, nullptr), 0);
    EXPECT_EQ(unit.SetValue(5540, nullptr, nullptr), 2); // defaults only
    EXPECT_EQ(unit.SetValue(424242, &flag, nullptr), 2); // the base's answer
    EXPECT_EQ(unit.IsNeedBookmarkForVolumeData(), 0);
}

TEST_F(UnitTest, RelationMembersAreRegisteredUnderTheKey)
{
    // The host must receive the very parameter set and tool that the unit returns, and the view's
    // geometry is linked to the same set, so all of them work on one object.
    EXPECT_EQ(unit.SetRelation(17, 0), 2);
    EXPECT_EQ(host.relations.key, 17);
    EXPECT_EQ(host.relations.parameter, unit.GetParamSet());
    EXPECT_EQ(host.relations.toolWindow, unit.GetTool());
    EXPECT_EQ(unit.Get2DView()->Geometry().GetRelatedParamSet(), unit.GetParamSet());
}

// Answers value 4242 with its own number and counts what it is asked; tells when it goes.
class Extension : public IV2DUnitExtension {
public:
    // The number is added to gone on destruction, so the sum tells which extensions went: 1, then
    // 1 + 10 = 11, then 11 + 100 = 111. The counter is held by reference and has to outlive the
    // extension.
    Extension(int number, int& gone) : m_number(number), m_gone(gone) {}
    ~Extension() override { m_gone += m_number; }
    int GetValue(std::uint64_t id, void* value, void*) override
    {
        // Counted before the number is looked at, so declined requests count too. The write below
        // needs a target; the unit does not pass on a request that has none.
        ++asked;
        if (id != 4242)
            return 0;
        *static_cast<int*>(value) = m_number;
        // 2 ends the request here, while the 0 above lets the unit answer it.
        return 2;
    }
    int asked = 0;

private:
    int m_number;
    int& m_gone;
};

TEST_F(UnitTest, AnExtensionAnswersFirstAndGoesWithTheUnitOrWhenReplaced)
{
    int gone = 0;
    auto* first = new Extension(1, gone);
    EXPECT_EQ(unit.SetValue(corbant::kUnitExtension, first, nullptr), 2);
    int out = -7;
    EXPECT_EQ(unit.GetValue(4242, &out, nullptr), 2);
    EXPECT_EQ(out, 1);
    // What the extension leaves, the 2D unit answers as it always has.
    CString name;
    EXPECT_EQ(unit.GetValue(5503, &name, nullptr), 2);
    EXPECT_EQ(name, L"2D");
    // Both 4242 and 5503 reached the extension, the latter only to be declined.
    EXPECT_EQ(first->asked, 2);
    EXPECT_EQ(unit.GetValue(4242, nullptr, nullptr), 0) << "nowhere to answer";
    // This is the last use of first: the next SetValue deletes the object it points to.
    EXPECT_EQ(first->asked, 2);

    // A second one takes the first one's place; null takes it away.
    EXPECT_EQ(unit.SetValue(corbant::kUnitExtension, new Extension(10, gone), nullptr), 2);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(unit.GetValue(4242, &out, nullptr), 2);
    EXPECT_EQ(out, 10);
    // The unit belongs to the fixture and outlives gone, so the extension has to be taken away
    // here. One still held would add to a dead local when the unit is destroyed.
    EXPECT_EQ(unit.SetValue(corbant::kUnitExtension, nullptr, nullptr), 2);
    EXPECT_EQ(gone, 11);
    // Set back to -7 to show that an unanswered number leaves the target untouched.
    out = -7;
    EXPECT_EQ(unit.GetValue(4242, &out, nullptr), 0);
    EXPECT_EQ(out, -7);

    // A unit that goes deletes the one it holds.
    {
        plimsortest::Display paneDisplay;
        CV2DFunctionUnit pane(&paneDisplay);
        pane.SetValue(corbant::kUnitExtension, new Extension(100, gone), nullptr);
    }
    EXPECT_EQ(gone, 111);
}

} // namespace


namespace {

TEST(UnitStoreTest, TheLayoutInformationReadsBackAsWritten)
{
    plimsortest::Host host;
    plimsortest::Display display;
    CV2DFunctionUnit unit(&display);
    int layout[2] = {3, 2};
    unit.SetValue(5501, layout, nullptr);
    unit.Get2DView()->SetDragOrigin(4, 5);
    CMemFile file;
    CVPresentationStateAgent writer;
    writer.SetTarget(&file);
    EXPECT_EQ(unit.SaveLayoutInfo(&writer), 2);

    CV2DFunctionUnit other(&display);
    CVPresentationStateAgent reader;
    // The test makes no seek between writing and reading, so getting back to the start of the file
    // is left to the calls themselves.
    reader.SetTarget(&file);
    EXPECT_EQ(other.LoadLayoutInfo(&reader), 2);
    EXPECT_EQ(other.GetRows(), 3);
    EXPECT_EQ(other.GetCols(), 2);
    int rows = 0;
    int cols = 0;
    other.Get2DView()->Geometry().GetDragOrigin(rows, cols);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(cols, 5);
    EXPECT_EQ(reader.GetNextTag(), -1); // the whole section was read

    CMemFile empty;
    CVPresentationStateAgent nothing;
    nothing.SetTarget(&empty);
    // The answer 2 is no proof that anything was read, since an empty file gets it as well.
    EXPECT_EQ(other.LoadLayoutInfo(&nothing), 2);
    EXPECT_EQ(other.GetRows(), 3); // nothing read, nothing changed
}

TEST(UnitStoreTest, TheDemoFolderNeedsBothLayoutAttributes)
{
    plimsortest::Host host;
    plimsortest::Display display;
    CV2DFunctionUnit unit(&display);
    int layout[2] = {2, 4};
    unit.SetValue(5501, layout, nullptr);
    IXMLDOMNodePtr folder = CreateXMLDocument(L"Demo", FALSE);
    EXPECT_EQ(unit.SaveFUToDemoFolder(&folder), 1);
    CString row;
    EXPECT_TRUE(GetAttribute(SelectSingleNode(folder, L"_2DFUInfo"), L"Row", row));
    EXPECT_EQ(row, L"2");
    EXPECT_TRUE(SelectSingleNode(folder, L"_2DParamSet"));
    // Loading into the unit that was saved cannot change its 2 by 4 layout, so the tool's update
    // count has to show that the load went through.
    EXPECT_EQ(unit.LoadFUToDemoFolder(&folder), 1);
    EXPECT_EQ(unit.GetTool()->GetUpdateCount(), 1);

    IXMLDOMNodePtr partial = CreateXMLDocument(L"Demo", FALSE);
    // With only the row given the load is refused, and the count that stays at 1 shows that the
    // tool was not updated for it.
    AppendChildElement(partial, L"_2DFUInfo", CString(), 2, L"Row", L"1");
    EXPECT_EQ(unit.LoadFUToDemoFolder(&partial), 0);
    EXPECT_EQ(unit.GetTool()->GetUpdateCount(), 1);
    EXPECT_EQ(unit.SaveFUToDemoFolder(nullptr), 0);
}

TEST(UnitStoreTest, MovingToAnImageSendsTheDistance)
{
    plimsortest::Host host;
    plimsortest::Display display;
    CV2DFunctionUnit unit(&display);
    for (int i = 0; i < 8; ++i)
        unit.GetParamSet()->AppendImage(new CV2DParam(i));
    int target = 5;
    EXPECT_EQ(unit.SetValue(5528, &target, nullptr), 2);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 5);
    // The value is the index to reach, not a step: from 5 a target of 2 ends at 2, where a step of
    // 2 would end at 7.
    target = 2;
    unit.SetValue(5528, &target, nullptr);
    EXPECT_EQ(unit.GetParamSet()->GetStartIndex(), 2);
    int first = 6;
    int previous = -1;
    // The old value handed back is 0 although the set now starts at 2, so the unit's first image
    // index is kept apart from the start index that 5528 moves.
    EXPECT_EQ(unit.SetValue(5526, &first, &previous), 2);
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(unit.GetFirstImageIndex(), 6);
}

} // namespace
