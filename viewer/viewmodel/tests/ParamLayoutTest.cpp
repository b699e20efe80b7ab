// The layout parameter's id tables on two frames and three image sets, its structural
// operations, and the built-in presets against numpy.
#include "viewer/viewmodel/VParamLayout.h"

#include "viewer/module/ViewerMLSupport.h"

#include "api/host/ObjectIds.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Panes cover their whole frame, and the display set takes the image set's number, so panes of one
// image set share a display set.
_WINDOWPANE_INFO Pane(int index, int frame, int set, const wchar_t* unit = L"2D")
{
    _WINDOWPANE_INFO pane;
    pane.Index = index;
    pane.ViewerFrmIndex = frame;
    pane.ImageSetIndex = set;
    pane.DisplaySetIndex = set;
    pane.SetRatio(0.0, 1.0, 0.0, 1.0);
    pane.Show = 1;
    pane.FUName = unit;
    return pane;
}

std::string Narrow(const CString& text)
{
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

// Frames 0 and 1; image set 0 on frame 0, set 1 on frames 0 and 1 (first pane on 0), set 2 on 1.
void FillTwoFrames(CVParamLayout& param)
{
    for (int f = 0; f < 2; ++f) {
        RECT rect{f * 1280, 0, f * 1280 + 1280, 1024};
        int frame = 99;
        param.SetParam(CVParamLayout::kFrameArea, &frame, &rect);
        CString name = f == 0 ? L"2 X 2" : L"1 X 2";
        param.SetParam(CVParamLayout::kISLayoutName, &f, &name);
    }
    for (int s = 0; s < 3; ++s) {
        param.SetParam(CVParamLayout::kAppendVirtualMonitor, nullptr, nullptr);
        _IMAGESETINFO info;
        info.Name.Format(L"set %d", s);
        int append = -1;
        param.SetParam(CVParamLayout::kImageSetInfo, &append, &info);
    }
    const _WINDOWPANE_INFO panes[] = {Pane(0, 0, 0), Pane(1, 0, 1), Pane(2, 1, 1), Pane(3, 1, 2)};
    for (const _WINDOWPANE_INFO& pane : panes)
        param.SetParam(CVParamLayout::kAddPane, const_cast<_WINDOWPANE_INFO*>(&pane), nullptr);
}

class ParamLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { FillTwoFrames(param); }
    // The start value -77 is nothing the layout stores here, so getting it back means the getter
    // wrote nothing. Some rows take the output first and the index second; the flag swaps the
    // pointers for rows that take the index first.
    int Int(ULONGLONG id, int index, bool indexIsValue = false)
    {
        int out = -77;
        if (indexIsValue)
            param.GetParam(id, &index, &out);
        else
            param.GetParam(id, &out, &index);
        return out;
    }
    // Counts entries through the by-index getters: equal counts keep each group aligned.
    int Entries(ULONGLONG id)
    {
        int n = 0;
        while (Int(id, n) != -77)
            ++n;
        return n;
    }
    // One entry per frame and one per image set are kept in separate lists, next to a stored count
    // of image sets. A command that inserts or removes in one list but not the others breaks the
    // match between positions, and this check shows it.
    void ExpectAligned()
    {
        EXPECT_EQ(Entries(CVParamLayout::kExpandedVirtualMonitor), param.GetViewerFrameCount());
        EXPECT_EQ(Entries(CVParamLayout::kExpandedPane), param.GetImageSetCount());
        int sets = 0;
        param.GetParam(CVParamLayout::kVirtualMonitorCount, &sets, nullptr);
        EXPECT_EQ(sets, param.GetImageSetCount());
    }
    CVParamLayout param;
};

TEST_F(ParamLayoutTest, GettersAnswerTheirRowsAndIgnoreIndexesOutside)
{
    RECT rect{1, 2, 3, 4};
    int frame = 1;
    EXPECT_EQ(param.GetParam(CVParamLayout::kMonitorRect, &rect, &frame), 2);
    EXPECT_EQ(rect.left, 1280);
    EXPECT_EQ(Int(CVParamLayout::kFrameOfImageSet, 1), 0) << "the frame of its first pane";
    EXPECT_EQ(Int(CVParamLayout::kFrameOfImageSet, 2), 1);
    EXPECT_EQ(Int(CVParamLayout::kPaneCount, 1), 2);
    EXPECT_EQ(Int(CVParamLayout::kVirtualMonitorCount, 0), 3);
    EXPECT_EQ(Int(CVParamLayout::kExpandedVirtualMonitor, 0), -1);
    EXPECT_EQ(Int(CVParamLayout::kExpandedPane, 2), -1);
    EXPECT_EQ(Int(CVParamLayout::kActiveVirtualMonitor, 0), -1);
    EXPECT_EQ(Int(CVParamLayout::kAuxCount, 0), 10);
    for (const ULONGLONG id : {CVParamLayout::kVMTitlebars, CVParamLayout::kViewTitlebars, CVParamLayout::kPresetBoxes})
        EXPECT_EQ(Int(id, 0), 1);
    CString text = L"untouched";
    int index = 1;
    EXPECT_EQ(param.GetParam(CVParamLayout::kISLayoutName, &index, &text), 2);
    EXPECT_EQ(text, L"1 X 2");
    EXPECT_EQ(param.GetParam(CVParamLayout::kImageSetName, &index, &text), 2);
    EXPECT_EQ(text, L"set 1");

    // Outside every collection: nothing written, the text-by-index rows answer 0.
    for (const int bad : {-1, 2, 3, 1000}) {
        // With two frames, 2 is the first position outside; the loop further down uses 3, the
        // first past three image sets. Outputs start with values of their own, because the return
        // value is no guide: the cine row answers 2 even when it writes nothing.
        RECT kept{7, 7, 7, 7};
        int at = bad;
        param.GetParam(CVParamLayout::kMonitorRect, &kept, &at);
        EXPECT_EQ(kept.left, 7);
        CString name = L"kept";
        EXPECT_EQ(param.GetParam(CVParamLayout::kISLayoutName, &at, &name), 0) << bad;
        EXPECT_EQ(param.GetParam(CVParamLayout::kLayoutExtra, &at, &name), 0);
        EXPECT_EQ(name, L"kept");
        EXPECT_EQ(Int(CVParamLayout::kExpandedVirtualMonitor, bad), -77);
        bool flag = true;
        EXPECT_EQ(param.GetParam(CVParamLayout::kMonitorCine, &at, &flag), 2);
        EXPECT_TRUE(flag);
    }
    for (const int bad : {-1, 3, 1000}) {
        EXPECT_EQ(Int(CVParamLayout::kFrameOfImageSet, bad), -77);
        EXPECT_EQ(Int(CVParamLayout::kPaneCount, bad), -77);
        CString name = L"kept";
        int at = bad;
        EXPECT_EQ(param.GetParam(CVParamLayout::kImageSetName, &at, &name), 0);
        int value = -77;
        EXPECT_EQ(param.GetParam(CVParamLayout::kVirtualMonitorValue, &at, &value), 0);
        EXPECT_EQ(value, -77);
    }
    EXPECT_EQ(param.GetParam(9999, &index, &index), 0);
    EXPECT_EQ(param.SetParam(9999, &index, &index), 0);
    // Only the parameter id of a packed id counts.
    EXPECT_EQ(Int((7ULL << 32) | CVParamLayout::kPaneCount, 1), 2);
}

TEST_F(ParamLayoutTest, SettersChangeTheirRowsAndNothingOutside)
{
    struct Case {
        ULONGLONG id;
        int index;
        bool changes;
    };
    const Case cases[] = {{CVParamLayout::kExpandedVirtualMonitor, 1, true}, {CVParamLayout::kExpandedVirtualMonitor, 2, false},
                          {CVParamLayout::kExpandedVirtualMonitor, -1, false}, {CVParamLayout::kExpandedPane, 2, true},
                          {CVParamLayout::kExpandedPane, 3, false},           {CVParamLayout::kExpandedPane, -1, false}};
    // SetParam answers 2 for positions outside too, so each row reads its value back: 5 where the
    // entry exists, -77 where the getter found none. Alignment is checked after every row, since a
    // wrong position must not make a list grow.
    for (const Case& c : cases) {
        int value = 5;
        int index = c.index;
        EXPECT_EQ(param.SetParam(c.id, &value, &index), 2);
        EXPECT_EQ(Int(c.id, c.index), c.changes ? 5 : -77) << c.id << " " << c.index;
        ExpectAligned();
    }
    // 1002 inside the frames resets the maximised monitor; past them it appends a frame.
    RECT rect{0, 0, 10, 10};
    int frame = 1;
    param.SetParam(CVParamLayout::kFrameArea, &frame, &rect);
    EXPECT_EQ(Int(CVParamLayout::kExpandedVirtualMonitor, 1), -1);
    frame = -3;
    param.SetParam(CVParamLayout::kFrameArea, &frame, &rect);
    EXPECT_EQ(param.GetViewerFrameCount(), 3);
    ExpectAligned();

    // A monitor-set field past the records appends a record carrying that field.
    int value = 42;
    // The position 7 is not kept. The new record goes to the end of the two that exist, so the 42
    // is read back at position 2. This row takes the position first and the value second.
    frame = 7;
    param.SetParam(CVParamLayout::kMonitorCrossLink, &frame, &value);
    EXPECT_EQ(param.GetMonitorCount(), 3);
    int at = 2;
    EXPECT_EQ(Int(CVParamLayout::kMonitorCrossLink, 2, true), 42);
    CString texts[3] = {L"a", L"b", L"c"};
    param.SetParam(CVParamLayout::kLayoutTexts, &at, texts);
    CString back[3];
    EXPECT_EQ(param.GetParam(CVParamLayout::kLayoutTexts, &at, back), 2);
    EXPECT_EQ(back[2], L"c");

    // Image-set info rows; outside the infos nothing changes.
    int set = 3;
    int link = 1;
    param.SetParam(CVParamLayout::kVirtualMonitorValue, &set, &link);
    set = 2;
    param.SetParam(CVParamLayout::kVirtualMonitorValue, &set, &link);
    EXPECT_EQ(Int(CVParamLayout::kVirtualMonitorValue, 2, true), 1);

    // Flags grow when set, and 1065 resizes them all to false.
    bool on = true;
    int flag = 4;
    param.SetParam(CVParamLayout::kMonitorCine, &flag, &on);
    bool read = false;
    EXPECT_EQ(param.GetParam(CVParamLayout::kMonitorCine, &flag, &read), 2);
    EXPECT_TRUE(read);
    flag = -1;
    param.SetParam(CVParamLayout::kMonitorCine, &flag, &on);
    int count = 2;
    param.SetParam(CVParamLayout::kFlagCount, &count, nullptr);
    flag = 4;
    // The output is set to true beforehand: a flag that still existed would now read false, so
    // only an unanswered position leaves true.
    read = true;
    param.GetParam(CVParamLayout::kMonitorCine, &flag, &read);
    EXPECT_TRUE(read) << "entry 4 is gone, the output untouched";
}

TEST_F(ParamLayoutTest, CrosslinkStaysOnWhileAnImageSetIsLinked)
{
    int set = 1;
    int on = 1;
    param.SetParam(CVParamLayout::kVirtualMonitorValue, &set, &on);
    // The value goes both ways: the command writes back what is now in force. Asked for 0 while
    // image set 1 is linked, it returns 1, so callers must read the variable again after the call.
    int value = 0;
    param.SetParam(CVParamLayout::kCrossLink, &value, nullptr);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Int(CVParamLayout::kCrossLink, 0), 1);
    int off = 0;
    param.SetParam(CVParamLayout::kVirtualMonitorValue, &set, &off);
    value = 0;
    param.SetParam(CVParamLayout::kCrossLink, &value, nullptr);
    EXPECT_EQ(value, 0);
    value = 9;
    param.SetParam(CVParamLayout::kCrossLink, &value, nullptr);
    EXPECT_EQ(value, 1);
}

TEST_F(ParamLayoutTest, ImageSetCountRowsAndInsertions)
{
    // Storing 0 changes the number but not the sets, so the two differ until the next valid count.
    // Storing 3 builds three new sets: set 1 goes from two panes to none.
    int zero = 0;
    param.SetParam(CVParamLayout::kVirtualMonitorCount, &zero, nullptr);
    EXPECT_EQ(Int(CVParamLayout::kVirtualMonitorCount, 0), 0);
    EXPECT_EQ(Int(CVParamLayout::kPaneCount, 1), 2) << "a count below 1 leaves the image sets";
    int three = 3;
    param.SetParam(CVParamLayout::kVirtualMonitorCount, &three, nullptr);
    ExpectAligned();
    EXPECT_EQ(Int(CVParamLayout::kPaneCount, 1), 0);
    EXPECT_EQ(param.GetParam(CVParamLayout::kImageSetName, &three, &three), 0) << "no infos made";

    int before = 1;
    param.SetParam(CVParamLayout::kInsertImageSet, &before, nullptr);
    int past = 50;
    param.SetParam(CVParamLayout::kInsertImageSet, &past, nullptr);
    int negative = -1;
    param.SetParam(CVParamLayout::kInsertImageSet, &negative, nullptr);
    EXPECT_EQ(param.GetImageSetCount(), 5);
    ExpectAligned();
}

TEST_F(ParamLayoutTest, PaneRowsFindReplaceAndPark)
{
    _WINDOWPANE_INFO found;
    // The key is the pane's own number, not a position in its set: 3 is the only pane of set 2. A
    // number no pane has answers 0.
    int key = 3;
    ASSERT_EQ(param.GetParam(CVParamLayout::kPaneRecord, &found, &key), 2);
    EXPECT_EQ(found.ImageSetIndex, 2);
    key = 99;
    EXPECT_EQ(param.GetParam(CVParamLayout::kPaneRecord, &found, &key), 0);

    // Replacing a pane by key parks the old unit; a later look-up by unit name finds it parked.
    _WINDOWPANE_INFO mpr = Pane(1, 0, 1, L"MPR");
    key = 1;
    param.SetParam(CVParamLayout::kPaneRecord, &mpr, &key);
    _WINDOWPANE_INFO query;
    // The record carries the question in and the answer out: image set and unit name are read, and
    // the pane found is written over them. Set 1 now shows MPR as pane 1 and 2D as pane 2 and has
    // a parked 2D numbered -1, so the answer 2 can only be the shown one.
    query.ImageSetIndex = 1;
    query.FUName = L"2d";
    ASSERT_EQ(param.GetParam(CVParamLayout::kPaneOfFU, &query, nullptr), 2);
    EXPECT_EQ(query.Index, 2) << "shown panes before parked ones";
    ASSERT_NE(param.GetImageSet(1), nullptr);
    EXPECT_EQ(param.GetImageSet(1)->GetParkedPane(0).FUName, L"2D");
    EXPECT_EQ(param.GetImageSet(1)->GetParkedPane(0).Index, -1);
    query.FUName = L"mpr";
    ASSERT_EQ(param.GetParam(CVParamLayout::kPaneOfFU, &query, nullptr), 2);
    EXPECT_EQ(query.Index, 1);

    // Putting 2D back takes the parked pane's property and drops the parked copy.
    _WINDOWPANE_INFO back = Pane(0, 0, 1);
    // The property "new" is put in to be lost: the parked 2D pane had none, and its state takes
    // precedence over that of the pane handed in. The pane goes to position 0, where MPR was.
    back.FUProperty = L"new";
    param.PutPane(1, back, 0);
    CArrayWindowPane panes;
    int set = 1;
    param.GetParam(CVParamLayout::kPanes, &panes, &set);
    EXPECT_EQ(panes.GetAt(0).FUName, L"2D");
    EXPECT_EQ(panes.GetAt(0).FUProperty, CString());
}

TEST_F(ParamLayoutTest, PanesOfADisplaySetStayInsideTheCallersRoom)
{
    // Every image set gets a pane of display set 7: three matches for room for two.
    for (int s = 0; s < 3; ++s) {
        _WINDOWPANE_INFO pane = Pane(10 + s, 0, s, L"Fusion");
        pane.DisplaySetIndex = 7;
        param.SetParam(CVParamLayout::kAddPane, &pane, nullptr);
    }
    // The array really has three places while the caller admits to two, and the third carries a
    // marker. Three panes match; Count gives the number written, 2, not the number found.
    _WINDOWPANE_INFO room[3];
    room[2].Index = -55;
    _WINDOWPANE_ARRAY out;
    out.Panes = room;
    out.Room = 2;
    int displaySet = 7;
    EXPECT_EQ(param.GetParam(CVParamLayout::kPanesOfDisplaySet, &out, &displaySet), 2);
    EXPECT_EQ(out.Count, 2);
    EXPECT_EQ(room[1].Index, 11);
    EXPECT_EQ(room[2].Index, -55) << "nothing past the room";
    out.Room = 3;
    param.GetParam(CVParamLayout::kPanesOfDisplaySet, &out, &displaySet);
    EXPECT_EQ(out.Count, 3);
    out.Panes = nullptr;
    param.GetParam(CVParamLayout::kPanesOfDisplaySet, &out, &displaySet);
    EXPECT_EQ(out.Count, 0);
}

TEST_F(ParamLayoutTest, RemovingFramesTakesTheImageSetsOfTheirFirstPane)
{
    int active = 2;
    param.SetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    EXPECT_EQ(param.RemoveImageSetsOfViewer(5, 1), 2);
    EXPECT_EQ(param.GetImageSetCount(), 3);
    // Of the three sets only set 2 has its first pane on frame 1. Set 1 stays although its second
    // pane was on that frame. The active set was 2, the one that goes, and reads -1 afterwards.
    param.RemoveViewerFrame(1);
    EXPECT_EQ(param.GetViewerFrameCount(), 1);
    EXPECT_EQ(param.GetMonitorCount(), 1);
    EXPECT_EQ(param.GetImageSetCount(), 2) << "set 1 starts on frame 0 and stays";
    EXPECT_EQ(Int(CVParamLayout::kActiveVirtualMonitor, 0), -1);
    ExpectAligned();
    param.RemoveViewerFrame(1);
    param.RemoveViewerFrame(-1);
    EXPECT_EQ(param.GetViewerFrameCount(), 1);
}

TEST_F(ParamLayoutTest, SavedLinksRestoreTheEntriesOfOneFrameAndImageSet)
{
    int value = 4;
    int set = 0;
    int frame = 1;
    param.SetParam(CVParamLayout::kExpandedPane, &value, &set);
    param.SetParam(CVParamLayout::kExpandedVirtualMonitor, &value, &frame);
    // This call saves the entries of frame 1 and image set 0; CopyImageSetLink further down puts
    // them back. The save must come before the 9s are written, or there would be no 4 to return
    // to.
    param.CopyImageSetLinks(1, 0);
    int other = 9;
    param.SetParam(CVParamLayout::kExpandedPane, &other, &set);
    param.SetParam(CVParamLayout::kExpandedVirtualMonitor, &other, &frame);
    // Frame -1, image set 3 and frame 2 lie outside. The third call is a save, and it must leave
    // the earlier one alone: a save taken now would hold 9 instead of 4.
    param.CopyImageSetLink(-1, 0);
    param.CopyImageSetLink(1, 3);
    param.CopyImageSetLinks(2, 0);
    EXPECT_EQ(Int(CVParamLayout::kExpandedPane, 0), 9);
    param.CopyImageSetLink(1, 0);
    EXPECT_EQ(Int(CVParamLayout::kExpandedPane, 0), 4);
    EXPECT_EQ(Int(CVParamLayout::kExpandedVirtualMonitor, 1), 4);

    CVParamLayout fresh; // no saved entries: nothing to restore
    fresh.CopyImageSetLink(0, 0);
    EXPECT_EQ(fresh.GetImageSetCount(), 0);
}

TEST_F(ParamLayoutTest, RefreshAndResetEmptyTheirCollections)
{
    // Refresh drops frames, monitor records and panes but keeps the three image sets as empty
    // ones; ResetImageSets then removes those.
    EXPECT_EQ(param.Refresh(), 2);
    EXPECT_EQ(param.GetViewerFrameCount(), 0);
    EXPECT_EQ(param.GetMonitorCount(), 0);
    EXPECT_EQ(param.GetImageSetCount(), 3);
    EXPECT_EQ(Int(CVParamLayout::kPaneCount, 0), 0);
    // The first preset has a placeholder name until the string table is loaded; after the load and
    // the reset it bears the text from the table, which the look-up matches without case.
    EXPECT_EQ(param.GetISPresetName(0), L"%%%%AutoLayout%%%%");
    CVViewerMLSupport::LoadStringTable();  // as the viewer module does at its start
    EXPECT_EQ(param.ResetImageSets(), 2);
    EXPECT_EQ(param.GetImageSetCount(), 0);
    ExpectAligned();
    EXPECT_EQ(param.GetISPresetName(0), L"Layout Choice");
    EXPECT_EQ(param.FindISPreset(L"layout choice"), 0);
}

// The script is wrapped in single quotes for the shell, so it must not contain one itself; strings
// in it use double quotes. A pipe that cannot be opened gives an empty text, and the exit status
// is not looked at, so callers have to check for output.
std::string RunPython(const std::string& script)
{
    const std::string command = "/usr/bin/python3 -c '" + script + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        out += buffer;
    return out;
}

// Left, top, right, bottom and a closing semicolon for each cell match the Python print format
// character for character; one cannot change without the other.
std::string CellsText(const std::vector<RECT>& cells)
{
    std::string text;
    for (const RECT& c : cells)
        text += std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
                std::to_string(c.bottom) + ";";
    return text;
}

// An image-set preset laid out in one frame: each row the steps (frame, preset) and the image
// sets afterwards, each set its panes' numbers (Index, frame, image set, display set) and name.
TEST(ParamLayoutISPresetTest, ImageSetPresetRebuildsTheFramesImageSets)
{
    struct Numbers {
        int index, frame, set, displaySet;
        bool operator==(const Numbers&) const = default;
    };
    struct Set {
        std::vector<Numbers> panes;
        const char* name;
    };
    struct Step {
        int frame;
        const wchar_t* preset;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Set> sets;
    };
    const Set set0{{{0, 0, 0, 0}}, "set 0"};
    const Set set1{{{1, 0, 1, 1}, {2, 1, 1, 1}}, "set 1"};
    // In the first row old pane 3 of set 2 becomes pane 4 of set 3, because the new pane takes
    // number 3. With no preset found on frame 0, set 1 goes as a whole, its pane on frame 1
    // included, and set 2 moves to 0 with its frame unchanged.
    const Case cases[] = {
        // Both sets of frame 0 kept in the first two cells, a new 2D pane in the third, frame 1's
        // set numbered on.
        {"three cells on frame 0", {{0, L"1 X 3"}}, {set0, set1, {{{3, 0, 2, 2}}, "1 X 1"}, {{{4, 1, 3, 3}}, "set 2"}}},
        {"one cell on frame 1", {{1, L"1 X 1"}}, {set0, set1, {{{3, 1, 2, 2}}, "set 2"}}},
        // A name no preset has: the frame's sets go and none come.
        {"no such preset", {{0, L"NO SUCH"}}, {{{{0, 1, 0, 0}}, "set 2"}}},
        // A frame left without sets gets its new ones after those of the frames before it.
        {"a frame without sets", {{1, L"NO SUCH"}, {1, L"1 X 2"}},
         {set0, set1, {{{3, 1, 2, 2}}, "1 X 1"}, {{{4, 1, 3, 3}}, "1 X 1"}}},
        // Frames the layout does not have change nothing.
        {"frames outside", {{2, L"1 X 2"}, {-1, L"1 X 2"}}, {set0, set1, {{{3, 1, 2, 2}}, "set 2"}}},
    };
    for (const Case& c : cases) {
        CVParamLayout param;
        FillTwoFrames(param);
        // The answer is 2 for an unknown preset and for a frame outside as well, so the image sets
        // are compared one by one; a missing name, tried at the end, answers 0.
        for (const Step& step : c.steps) {
            int frame = step.frame;
            CString preset = step.preset;
            EXPECT_EQ(param.SetParam(CVParamLayout::kApplyISPreset, &frame, &preset), 2) << c.what;
        }
        ASSERT_EQ(param.GetImageSetCount(), static_cast<int>(c.sets.size())) << c.what;
        for (size_t s = 0; s < c.sets.size(); ++s) {
            const CArrayWindowPane* set = param.GetImageSet(static_cast<int>(s));
            std::vector<Numbers> got;
            for (int p = 0; p < set->GetSize(); ++p) {
                const _WINDOWPANE_INFO pane = set->GetAt(p);
                got.push_back({pane.Index, pane.ViewerFrmIndex, pane.ImageSetIndex, pane.DisplaySetIndex});
            }
            EXPECT_TRUE(got == c.sets[s].panes) << c.what << " set " << s;
            int index = static_cast<int>(s);
            CString name;
            param.GetParam(CVParamLayout::kImageSetName, &index, &name);
            EXPECT_EQ(Narrow(name), c.sets[s].name) << c.what << " set " << s;
        }
        // A frame takes the preset's name even when no preset has it, so "NO SUCH" is read back.
        // Steps on frames outside have no name to compare.
        const Step& last = c.steps.back();
        if (last.frame >= 0 && last.frame < 2) {
            EXPECT_EQ(param.GetISLayoutName(last.frame), CString(last.preset)) << c.what;
        }
        EXPECT_EQ(param.GetMonitorCount(), 2) << c.what;
    }
    CVParamLayout param;
    FillTwoFrames(param);
    int frame = 0;
    EXPECT_EQ(param.SetParam(CVParamLayout::kApplyISPreset, &frame, nullptr), 0) << "no preset name";
    EXPECT_EQ(param.GetImageSetCount(), 3);
}

TEST(ParamLayoutISPresetTest, KeptPanesTakeTheirCellsInTheirProportions)
{
    CVParamLayout param;
    FillTwoFrames(param);
    // Set 1's two panes side by side in the left half and the right half.
    _WINDOWPANE_INFO left = param.GetImageSet(1)->GetAt(0);
    left.SetRatio(0.0, 0.5, 0.0, 1.0);
    _WINDOWPANE_INFO right = param.GetImageSet(1)->GetAt(1);
    right.SetRatio(0.5, 1.0, 0.0, 1.0);
    const_cast<CArrayWindowPane*>(param.GetImageSet(1))->SetPaneAt(0, left);
    const_cast<CArrayWindowPane*>(param.GetImageSet(1))->SetPaneAt(1, right);
    int frame = 0;
    CString preset = L"2 X 2";
    param.SetParam(CVParamLayout::kApplyISPreset, &frame, &preset);
    // Cells of "2 X 2" in thousandths: 0..500 and 500..1000 across and down.
    struct Expected {
        int set, pane;
        double ratio[4];
    };
    // The set's own box is stretched onto its new cell and the panes keep their shares. Set 1 gets
    // the second cell, 0.5 to 1.0 across, so the border at 0.5 between its panes moves to 0.5 +
    // 0.5 * 0.5 = 0.75. Sets 2 and 3 are new.
    const Expected expected[] = {
        {0, 0, {0.0, 0.5, 0.0, 0.5}},
        {1, 0, {0.5, 0.75, 0.0, 0.5}},
        {1, 1, {0.75, 1.0, 0.0, 0.5}},
        {2, 0, {0.0, 0.5, 0.5, 1.0}},
        {3, 0, {0.5, 1.0, 0.5, 1.0}},
    };
    for (const Expected& e : expected) {
        const _WINDOWPANE_INFO pane = param.GetImageSet(e.set)->GetAt(e.pane);
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(pane.Ratio[r], e.ratio[r], 1e-9) << e.set << "/" << e.pane << " " << r;
        EXPECT_EQ(pane.Show, 1);
    }
    EXPECT_EQ(param.GetImageSet(3)->GetAt(0).FUName, CString(L"2D"));
}

TEST(ParamLayoutPresetsTest, BuiltInCellsMatchNumpy)
{
    CVParamLayout param;
    // The grids, rows first, stand in the order of the built-in presets; a preset added or moved
    // needs the same change here. Borders are rounded down to whole thousandths, so thirds fall at
    // 0, 333, 666 and 1000.
    const char* script =
        "import numpy as np\n"
        "grids=[(1,1),(1,1),(2,2),(2,3),(3,2),(3,3),(3,4),(2,1),(3,1),(1,2),(1,3),(4,1),(1,4),(4,4),(2,4),(4,2),"
        "(4,3),(4,5)]\n"
        "for r,c in grids:\n"
        " x=np.arange(c+1)*1000//c; y=np.arange(r+1)*1000//r\n"
        " print(\"\".join(\"%d,%d,%d,%d;\"%(x[j],y[i],x[j+1],y[i+1]) for i in range(r) for j in range(c)))\n";
    const std::string expected = RunPython(script);
    ASSERT_FALSE(expected.empty()) << "numpy";
    std::string ours;
    std::vector<RECT> cells;
    // An empty name ends the list, at position 18, which must agree with the 18 grids above.
    for (int i = 0; !param.GetISPresetName(i).IsEmpty(); ++i) {
        param.GetISPresetRects(param.GetISPresetName(i), cells);
        ours += CellsText(cells) + "\n";
    }
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(param.GetISPresetName(18), CString());
    EXPECT_EQ(param.GetISPresetXY(3), std::make_pair(2, 3));
    EXPECT_EQ(param.GetISPresetXY(-1), std::make_pair(1, 1));
}

TEST(ParamLayoutPresetsTest, LookupsByName)
{
    CVParamLayout param;
    EXPECT_EQ(param.FindISPreset(L"worklist"), 1);
    EXPECT_EQ(param.FindISPreset(L"2 x 3"), 3);
    EXPECT_EQ(param.FindISPreset(L"5 X 5"), -1);
    // The list goes in with four cells and comes back empty: the rectangles replace what was there
    // even when the name is unknown. The answer is 1 despite the miss.
    std::vector<RECT> cells(4);
    EXPECT_EQ(param.GetISPresetRects(L"no such", cells), 1);
    EXPECT_TRUE(cells.empty());

    // Each coordinate moves to the nearest border of the preset's cells, which need not be the
    // start of the cell it lies in. In "2 X 2" 0.7 is nearer to 0.5 than to 1.0; in "1 X 3" 0.9
    // down moves on to 1.0.
    double x = 0.7;
    double y = 0.2;
    EXPECT_EQ(param.SnapToISPresetCell(L"2 X 2", &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.0);
    x = 0.4;
    y = 0.9;
    param.SnapToISPresetCell(L"1 X 3", &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.333);
    EXPECT_DOUBLE_EQ(y, 1.0);
    x = 0.4;
    param.SnapToISPresetCell(L"", &x, &y);
    param.SnapToISPresetCell(L"2 X 2", nullptr, &y);
    EXPECT_DOUBLE_EQ(x, 0.4);

    EXPECT_EQ(param.GetBuiltInDSPresetCount(), 9);
    const _DSPRESETINFO preset = param.GetDSPresetByName(L"3 x 2");
    EXPECT_EQ(preset.Name, L"3 X 2");
    ASSERT_EQ(preset.Cells.size(), 6u);
    // These cells are in percent, where the image-set presets use thousandths. Three rows of two
    // columns are numbered along the row: cell 1 ends at 100, cell 2 opens the second row at 33.
    EXPECT_EQ(preset.Cells[1].right, 100);
    EXPECT_EQ(preset.Cells[2].top, 33);
    EXPECT_EQ(preset.CellFUNames[0], L"2D");
    EXPECT_EQ(preset.CellFUNames[1], CString());
    EXPECT_TRUE(param.GetDSPresetByName(L"none").Cells.empty());
    int index = 8;
    _DSPRESETINFO at;
    EXPECT_EQ(param.GetParam(CVParamLayout::kDSPresetAt, &index, &at), 2);
    EXPECT_EQ(at.Name, L"4 X 1");
    index = 9;
    EXPECT_EQ(param.GetParam(CVParamLayout::kDSPresetAt, &index, &at), 0);
    CString name = L"2 x 1";
    EXPECT_EQ(param.GetParam(CVParamLayout::kDSPresetNamed, &name, &at), 2);
    EXPECT_EQ(at.Name, L"2 X 1");

    param.InitStudyTypeLayouts();
    EXPECT_EQ(param.GetStudyTypeISLayout(L"CT/MR CARDIAC IMAGING"), L"1 X 2");
    EXPECT_EQ(param.GetStudyTypeISLayout(L"ct/mr cardiac imaging"), CString());
    // These rectangles are added after what the list holds, where GetISPresetRects replaces it:
    // one entry and two cells make three. A caller that wants only the cells has to pass an empty
    // list.
    std::vector<RECT> appended(1);
    param.GetStudyTypeISRects(L"MULTI-STACK SPINE IMAGING", appended);
    EXPECT_EQ(appended.size(), 3u);
}

} // namespace

namespace {

using viewertesthost::MonitorFake;
using viewertesthost::MonitorManagerFake;
using viewertesthost::ScopedHost;

// A 1 is a shown monitor, a 0 a hidden one. The manager holds plain pointers to the monitors in
// owned, so the whole object has to stay alive while the layout under test asks for monitors; the
// tests declare it before the layout.
struct HiddenMonitors {
    explicit HiddenMonitors(const std::vector<int>& shown)
    {
        for (size_t i = 0; i < shown.size(); ++i)
            owned.push_back(std::make_unique<MonitorFake>(RECT{0, 0, 100, 100}, nullptr, shown[i]));
        for (auto& monitor : owned)
            manager.monitors.push_back(monitor.get());
        host.Global(corbant::kGlobalMonitorManager, &manager);
    }
    ScopedHost host;
    MonitorManagerFake manager;
    std::vector<std::unique_ptr<MonitorFake>> owned;
};

std::vector<int> Frames(const CVParamLayout& param)
{
    std::vector<int> frames;
    for (int s = 0; s < param.GetImageSetCount(); ++s)
        for (int i = 0; i < param.GetImageSet(s)->GetSize(); ++i)
            frames.push_back(param.GetImageSet(s)->GetAt(i).ViewerFrmIndex);
    return frames;
}

TEST(ParamLayoutMonitorsTest, RedistributeMovesPanesPastHiddenMonitorsAndRenumbers)
{
    HiddenMonitors monitors({0, 0, 1, 1});
    CVParamLayout param;
    const int frames[][2] = {{2, 5}, {2, 5}, {3, 5}};
    for (int s = 0; s < 3; ++s) {
        param.SetParam(CVParamLayout::kAppendVirtualMonitor, nullptr, nullptr);
        _WINDOWPANE_INFO pane = Pane(s, frames[s][0], s);
        param.SetParam(CVParamLayout::kAddPane, &pane, nullptr);
    }
    // Monitors 0 and 1 are hidden, so a frame number drops by the two before it: panes on 2, 2 and
    // 3 end on 0, 0 and 1. Pane and display-set numbers are expected to run from 0.
    param.RedistributeImageSets();
    EXPECT_EQ(Frames(param), (std::vector<int>{0, 0, 1}));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(param.GetImageSet(s)->GetAt(0).Index, s);
        EXPECT_EQ(param.GetImageSet(s)->GetAt(0).DisplaySetIndex, s);
    }
}

TEST(ParamLayoutMonitorsTest, RestoringHiddenFramesInsertsOneImageSetEach)
{
    HiddenMonitors monitors({1, 0, 1});
    CVParamLayout param;
    RECT rect{0, 0, 10, 10};
    for (int f = 0; f < 2; ++f) {
        int append = 9;
        param.SetParam(CVParamLayout::kFrameArea, &append, &rect);
        CString name = L"2 X 2";
        param.SetParam(CVParamLayout::kISLayoutName, &f, &name);
    }
    for (int s = 0; s < 2; ++s) {
        param.SetParam(CVParamLayout::kAppendVirtualMonitor, nullptr, nullptr);
        _WINDOWPANE_INFO pane = Pane(s, s, s);
        param.SetParam(CVParamLayout::kAddPane, &pane, nullptr);
    }
    // The two frames stand for the shown monitors 0 and 2. The frame for hidden monitor 1 goes
    // between them, with a set of one 2D pane, so the old frame 1 and its pane both move to number
    // 2.
    param.RestoreHiddenMonitorFrames(CString());
    EXPECT_EQ(param.GetViewerFrameCount(), 3);
    EXPECT_EQ(param.GetMonitorCount(), 3);
    EXPECT_EQ(param.GetISLayoutName(1), L"1 X 1");
    ASSERT_EQ(param.GetImageSetCount(), 3);
    EXPECT_EQ(Frames(param), (std::vector<int>{0, 1, 2}));
    const _WINDOWPANE_INFO inserted = param.GetImageSet(1)->GetAt(0);
    EXPECT_EQ(inserted.Index, 1);
    EXPECT_EQ(inserted.FUName, L"2D");
    EXPECT_EQ(inserted.FUProperty, L"<FU_Property/>");
    EXPECT_EQ(param.GetImageSet(2)->GetAt(0).Index, 2);
    // The frame that moved to position 2 still has its own expanded entry; a list that had not
    // grown would leave -77.
    int expanded = -77;
    int frame = 2;
    param.GetParam(CVParamLayout::kExpandedVirtualMonitor, &expanded, &frame);
    EXPECT_EQ(expanded, -1);
}

} // namespace
