// The layout parameter's stored forms and its rebuilding commands: the user presets and the
// display-set presets in the configuration (judged by xmllint), the layout as XML and as a
// presentation-state stream (read by Python's struct), and the display-set, collapse and
// resize commands.
#include "viewer/viewmodel/VParamLayout.h"

#include "viewer/layout/VLayoutManager.h"
#include "viewer/viewmodel/StudyPresentationMap.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/ObjectIds.h"
#include "base/CodePage.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace paramlayoutstoretest {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name)
{
    fs::create_directories(PELIDOR_TEST_TMP);
    return fs::path(PELIDOR_TEST_TMP) / ("param-layout-" + name);
}

// Wrapping the expression in string() turns a node set into the text of its first node and a count
// into digits, so one helper serves both. A path that matches nothing gives an empty string, not a
// failure; "<fail>" stands for a non-zero exit of xmllint. The tool ends its output with a
// newline, which is stripped before comparing.
std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string output;
    if (testkit::RunTool("xmllint --xpath " + testkit::Quote("string(" + expression + ")") + " " + testkit::Quote(file), &output) != 0)
        return "<fail>";
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

fs::path Saved(IXMLDOMNodePtr node, const std::string& name)
{
    const fs::path file = Scratch(name);
    std::ofstream(file) << base::ToNarrow(CString(node->Getxml()).str(), CP_UTF8);
    return file;
}

// The configuration groups found anywhere in the document, as the shell's setting manager does.
class Settings : public viewertesthost::SettingManagerFake {
public:
    Settings() : SettingManagerFake(Scratch("config.xml")) { Load(L"<viewer_config><General><Layout_Setting/></General></viewer_config>"); }
    // An existing child of the same name goes first, so storing twice leaves one copy and storing
    // a null node only deletes. The new node comes from another document and must be imported,
    // with its descendants, before it can be appended. A group the document lacks answers 0 and is
    // not created.
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        IXMLDOMNodePtr groupNode = SelectSingleNode(Document(), L"//" + group);
        if (!groupNode)
            return 0;
        if (IXMLDOMNodePtr old = SelectSingleNode(groupNode, child))
            RemoveNode(old);
        if (node)
            groupNode->appendChild(Document()->importNode(node, VARIANT_TRUE));
        ++stores;
        return 1;
    }
};

// The display set takes the pane's own number, so panes of one image set do not share a display
// set here. Ratios go in as left, right, top, bottom, in parts of one: 0.25, 0.5, 0.0, 0.5 is the
// second quarter across, upper half.
_WINDOWPANE_INFO Pane(int index, int frame, int set, const wchar_t* unit, double left, double right, double top, double bottom)
{
    _WINDOWPANE_INFO pane;
    pane.Index = index;
    pane.ViewerFrmIndex = frame;
    pane.ImageSetIndex = set;
    pane.DisplaySetIndex = index;
    pane.SetRatio(left, right, top, bottom);
    pane.Show = 1;
    pane.FUName = unit;
    return pane;
}

// Frames as given; each image set's panes as given, every set described as "set n".
void Fill(CVParamLayout& param, int frames, const std::vector<std::vector<_WINDOWPANE_INFO>>& sets)
{
    // Frame number 99 lies past the frames present, which makes the area command append; after
    // that, frame f exists and can take its layout name. The rectangles stand side by side, so
    // frame 1 runs from 1280 to 2560.
    for (int f = 0; f < frames; ++f) {
        RECT rect{f * 1280, 0, f * 1280 + 1280, 1024};
        int frame = 99;
        param.SetParam(CVParamLayout::kFrameArea, &frame, &rect);
        CString name = L"1 X 1";
        param.SetParam(CVParamLayout::kISLayoutName, &f, &name);
    }
    for (size_t s = 0; s < sets.size(); ++s) {
        // The image set is appended before its info and panes. Position -1 appends the info, and a
        // pane is given no position at all: its own ImageSetIndex has to name the set. The
        // original preset is held in percent, row by row, with the third cell left without a unit.
        param.SetParam(CVParamLayout::kAppendVirtualMonitor, nullptr, nullptr);
        _IMAGESETINFO info;
        info.Name.Format(L"set %d", static_cast<int>(s));
        info.OrginPreset.Name = L"2 X 2";
        info.OrginPreset.Cells = {RECT{0, 0, 50, 50}, RECT{50, 0, 100, 50}, RECT{0, 50, 50, 100}, RECT{50, 50, 100, 100}};
        info.OrginPreset.CellFUNames = {L"2D", L"VR", L"", L"MPR"};
        int append = -1;
        param.SetParam(CVParamLayout::kImageSetInfo, &append, &info);
        for (const _WINDOWPANE_INFO& pane : sets[s])
            param.SetParam(CVParamLayout::kAddPane, const_cast<_WINDOWPANE_INFO*>(&pane), nullptr);
    }
}

std::vector<std::string> Units(const CArrayWindowPane* set)
{
    std::vector<std::string> units;
    for (int p = 0; set != nullptr && p < set->GetSize(); ++p)
        units.push_back(base::ToNarrow(set->GetAt(p).FUName.str(), CP_UTF8) + (set->GetAt(p).Show != 0 ? "+" : ""));
    return units;
}

} // namespace paramlayoutstoretest

using namespace paramlayoutstoretest;

TEST(ParamLayoutCommandsTest, DisplaySetPresetsCollapseAndResizeRebuildImageSets)
{
    CVViewerMLSupport::LoadStringTable();
    // Set 0 holds four panes over the left half; set 1 one pane on the right.
    _WINDOWPANE_INFO volume = Pane(1, 0, 0, L"VR", 0.25, 0.5, 0.0, 0.5);
    volume.FUProperty = L"vr-state";
    const std::vector<std::vector<_WINDOWPANE_INFO>> sets = {
        {Pane(0, 0, 0, L"2D", 0.0, 0.25, 0.0, 0.5), volume,
         Pane(2, 0, 0, L"2D", 0.0, 0.25, 0.5, 1.0), Pane(3, 0, 0, L"MIP", 0.25, 0.5, 0.5, 1.0)},
        {Pane(4, 0, 1, L"2D", 0.5, 1.0, 0.0, 1.0)}};
    {
        CVParamLayout param;
        Fill(param, 1, sets);
        int set = 0;
        EXPECT_EQ(param.SetParam(CVParamLayout::kLaidOutMonitor, &set, nullptr), 2);
        const CArrayWindowPane* collapsed = param.GetImageSet(0);
        ASSERT_EQ(Units(collapsed), (std::vector<std::string>{"2D+"})) << "one 2D pane, shown as the parked 2D unit was";
        const _WINDOWPANE_INFO one = collapsed->GetAt(0);
        EXPECT_EQ((std::vector<double>(one.Ratio, one.Ratio + 4)), (std::vector<double>{0.0, 0.5, 0.0, 1.0})) << "the bounding box";
        EXPECT_EQ(collapsed->GetFurtherSize(), 2) << "VR and MIP parked; the 2D units share one parked pane";
        EXPECT_EQ(param.GetImageSet(1)->GetAt(0).Index, 4) << "other image sets keep their numbers";

        // The sentinel brings back the original 2 x 2 layout in the box; VR gets its state back.
        CString original = L"***&&&display set original string&&&***";
        EXPECT_EQ(param.SetParam(CVParamLayout::kApplyDSPreset, &set, &original), 2);
        const CArrayWindowPane* restored = param.GetImageSet(0);
        ASSERT_EQ(restored->GetSize(), 4);
        EXPECT_EQ(Units(restored), (std::vector<std::string>{"2D+", "VR+", "", "MPR"}));
        EXPECT_EQ(restored->GetAt(1).FUProperty, L"vr-state");
        // Cells are percentages of the image set's box, not of the frame. The fourth starts at 50
        // percent both ways; in a box 0.5 wide and 1.0 high that is 0.5 * 0.5 = 0.25 across and
        // 0.5 down. MPR had no pane before and comes back without the shown flag.
        EXPECT_DOUBLE_EQ(restored->GetAt(3).Ratio[0], 0.25);
        EXPECT_DOUBLE_EQ(restored->GetAt(3).Ratio[2], 0.5);
        EXPECT_EQ(restored->GetAt(3).Index, 3);
        EXPECT_EQ(param.GetImageSet(1)->GetAt(0).Index, 4) << "numbered on from the last new pane";

        // A built-in name that is not the image set's own preset changes nothing.
        CString builtIn = L"3 X 3";
        param.SetParam(CVParamLayout::kApplyDSPreset, &set, &builtIn);
        EXPECT_EQ(param.GetImageSet(0)->GetSize(), 4);
    }
    // Starting from two image sets, n is the number asked for and first the position before which
    // sets are kept. With first at 1 the rows end with n sets: 2, 4 and 1. With first at 0 and n
    // at 1 none is left.
    struct Resize {
        int n, first;
        int count;
    } resizes[] = {{1, 0, 0}, {2, 1, 2}, {4, 1, 4}, {1, 1, 1}};
    for (const Resize& r : resizes) {
        CVParamLayout param;
        Fill(param, 1, sets);
        int n = r.n;
        int first = r.first;
        EXPECT_EQ(param.SetParam(CVParamLayout::kResizeImageSets, &n, &first), 2);
        EXPECT_EQ(param.GetImageSetCount(), r.count) << r.n << "," << r.first;
        int sets = 0;
        param.GetParam(CVParamLayout::kVirtualMonitorCount, &sets, nullptr);
        EXPECT_EQ(sets, r.count);
        if (r.count == 4) {
            EXPECT_EQ(param.GetImageSet(0)->GetSize(), 4) << "before the first position kept";
            EXPECT_EQ(param.GetImageSet(3)->GetSize(), 0);
        }
    }
}

TEST(ParamLayoutPresetStoreTest, UserPresetsSelectionsAndDisplaySetPresetsGoToTheConfiguration)
{
    CVViewerMLSupport::LoadStringTable();
    viewertesthost::ScopedHost host;
    Settings settings;
    host.Global(corbant::kGlobalSettingManager, &settings);
    CVParamLayout param;
    // Of Tall's four cells two survive: the second runs from 500 to 500 and has no width, the
    // third has spaces where commas belong. Two-digit numbers in Preset_XY are read whole, and the
    // Cell_XY text, which holds no numbers, falls back to 1 and 1.
    IXMLDOMDocumentPtr config = viewertesthost::Parse(
        L"<IS_Preset_Sequence><User_Define_Preset>"
        L"<Presets Preset_Layout=\"Tall\" Preset_XY=\"10 X 12\" Cell_XY=\"A\"><Preset_Ratio>0,0,500,1000</Preset_Ratio>"
        L"<Preset_Ratio>500,0,500,1000</Preset_Ratio><Preset_Ratio>500 0 1000 1000</Preset_Ratio>"
        L"<Preset_Ratio>500,0,1000,1000</Preset_Ratio></Presets>"
        L"<Presets Preset_Layout=\"\" Preset_XY=\"2 X 2\"/></User_Define_Preset></IS_Preset_Sequence>");
    EXPECT_EQ(param.LoadISPresets(config->GetdocumentElement()), 1) << "Selected_preset was missing";
    ASSERT_EQ(param.GetUserISPresetCount(), 1) << "a preset without a name is left out";
    EXPECT_EQ(param.GetUserISPresetXY(0), std::make_pair(10, 12)) << "whole numbers";
    EXPECT_EQ(param.GetUserISPresetCellXY(0), std::make_pair(1, 1));
    EXPECT_EQ(param.FindUserISPreset(L"TALL"), 0);
    EXPECT_EQ(param.FindUserISPreset(L"Worklist"), -1);
    EXPECT_EQ(param.GetSelectedPreset(0), L"1 X 1");
    EXPECT_EQ(param.GetSelectedPreset(16), L"4 X 5");
    EXPECT_EQ(param.GetSelectedPreset(17), CString());
    EXPECT_EQ(param.GetSelectedUserPreset(0), CString());

    _ISPRESETINFO wide;
    wide.Name = L"Wide";
    wide.Rows = 1;
    wide.Columns = 2;
    wide.Cells = {RECT{0, 0, 500, 1000}, RECT{500, 0, 1000, 1000}};
    param.AddUserISPreset(wide);
    // Adding the same name again leaves one entry, as the count of two presets in the saved file
    // shows: Tall and Wide. A selection may be given with or without a final bar; the saved text
    // ends each name with one.
    param.AddUserISPreset(wide);
    param.SetSelectedUserPresets(L"Wide|Tall|");
    param.SetSelectedPresets(L"2 X 2|1 X 2");
    ASSERT_EQ(param.SaveISPresets(), 1);
    EXPECT_EQ(settings.saves, 1);
    const fs::path file = Saved(settings.Document(), "is-presets.xml");
    EXPECT_EQ(XPath(file, "count(//IS_Preset_Sequence/User_Define_Preset/Presets)"), "2");
    EXPECT_EQ(XPath(file, "//Presets[@Preset_Layout='Tall']/@Preset_XY"), "10 X 12");
    EXPECT_EQ(XPath(file, "count(//Presets[@Preset_Layout='Tall']/Preset_Ratio)"), "2") << "the empty and the broken cells were skipped";
    EXPECT_EQ(XPath(file, "//Presets[@Preset_Layout='Wide']/Preset_Ratio[2]"), "500,0,1000,1000");
    EXPECT_EQ(XPath(file, "//Selected_preset/Default"), "2 X 2|1 X 2|");
    EXPECT_EQ(XPath(file, "//Selected_preset/UserDefine"), "Wide|Tall|");

    CVParamLayout reloaded;
    reloaded.LoadISPresetsFromConfig();
    EXPECT_EQ(reloaded.GetUserISPresetCount(), 2);
    EXPECT_EQ(reloaded.GetSelectedUserPreset(1), L"Tall");
    reloaded.RemoveUserISPreset(L"tall");
    EXPECT_EQ(reloaded.GetUserISPresetName(0), L"Wide");
    EXPECT_EQ(reloaded.GetUserISPresetName(1), CString());

    // Display-set presets: a name with quotes is stored and found again by its attribute.
    _DSPRESETINFO odd;
    // The name holds both kinds of quote, and an XPath 1.0 literal can hold only one kind, so it
    // cannot simply be pasted into a query. The middle cell runs from 50 to 50 and has no width.
    odd.Name = L"a\"b'c";
    odd.Cells = {RECT{0, 0, 50, 100}, RECT{50, 0, 50, 100}, RECT{50, 0, 100, 100}};
    odd.CellFUNames = {L"2D", L"VR", L"MPR"};
    const int builtIns = param.GetBuiltInDSPresetCount();
    // The answer is the preset's position in the table: user presets follow the built-in ones, so
    // the first gets the number of built-ins. Saving the same name again must give the same
    // position and not a second entry.
    EXPECT_EQ(param.SaveDSPreset(odd), builtIns);
    odd.CellFUNames[2] = L"MIP";
    EXPECT_EQ(param.SaveDSPreset(odd), builtIns) << "the same name replaces its entry";
    EXPECT_EQ(param.GetDSPresetCount(), builtIns + 1);
    const fs::path ds = Saved(settings.Document(), "ds-presets.xml");
    EXPECT_EQ(XPath(ds, "count(//DS_Preset_Sequence/Item)"), "1");
    EXPECT_EQ(XPath(ds, "//DS_Preset_Sequence/Item/@Index"), std::to_string(builtIns));
    // Only the cells with an area are written, and they keep their own positions: items 1 and 2
    // carry the indexes 0 and 2. The second item is therefore the third cell, whose unit was
    // changed to MIP. The table in memory still has three units.
    EXPECT_EQ(XPath(ds, "concat(//Item/Preset_Item[1]/@Index,',',//Item/Preset_Item[2]/@Index,',',count(//Item/Preset_Item))"), "0,2,2");
    EXPECT_EQ(XPath(ds, "//Item/Preset_Item[2]/Preset_FUName"), "MIP");
    EXPECT_EQ(param.GetDSPresetByName(L"A\"B'C").CellFUNames.size(), 3u);
    EXPECT_EQ(param.GetDSPresetForModality(builtIns, L"CT").Name, odd.Name) << "units without a group fit every modality";
    EXPECT_TRUE(param.GetDSPresetForModality(99, L"CT").Name.IsEmpty());
    // The table takes the name without case, the stored item only as it was written.
    param.DeleteDSPreset(L"A\"B'C");
    EXPECT_EQ(param.GetDSPresetCount(), builtIns);
    EXPECT_EQ(XPath(Saved(settings.Document(), "ds-kept.xml"), "count(//DS_Preset_Sequence/Item)"), "1");
    // The stored item outlived the last deletion, so this save meets an old copy of its own name.
    // It has to replace that copy: the exact deletion that follows leaves no item at all.
    EXPECT_EQ(param.SaveDSPreset(odd), builtIns) << "back in the table";
    param.DeleteDSPreset(odd.Name);
    EXPECT_EQ(param.GetDSPresetCount(), builtIns);
    EXPECT_EQ(XPath(Saved(settings.Document(), "ds-deleted.xml"), "count(//DS_Preset_Sequence/Item)"), "0");
}

namespace paramlayoutstoretest {

// Two frames; set 0 on frame 0 with a pane at 0.125, set 1 on frame 1.
void FillSaved(CVParamLayout& param, const wchar_t* firstLayout)
{
    Fill(param, 2, {{Pane(0, 0, 0, L"2D", 0.125, 0.5, 0.0, 1.0), Pane(1, 0, 0, L"VR", 0.5, 1.0, 0.0, 1.0)},
                    {Pane(2, 1, 1, L"2D", 0.0, 1.0, 0.0, 1.0)}});
    int frame = 0;
    CString layout = firstLayout;
    param.SetParam(CVParamLayout::kISLayoutName, &frame, &layout);
}

// Only unit, numbers, left edge and top edge go into the text. Two equal descriptions therefore
// say nothing about right and bottom edges, the shown flag, the unit's property or layout names,
// which need checks of their own. With a long unit name snprintf cuts the pane's text at 95
// characters and cannot overrun the buffer.
std::string Describe(const CVParamLayout& param)
{
    std::string text = std::to_string(param.GetViewerFrameCount()) + " frames " + std::to_string(param.GetImageSetCount()) + " sets:";
    for (int s = 0; s < param.GetImageSetCount(); ++s) {
        text += " [";
        for (int p = 0; param.GetImageSet(s) != nullptr && p < param.GetImageSet(s)->GetSize(); ++p) {
            const _WINDOWPANE_INFO pane = param.GetImageSet(s)->GetAt(p);
            char one[96];
            std::snprintf(one, sizeof(one), "%s %d/%d/%d %.3f,%.3f ", base::ToNarrow(pane.FUName.str(), CP_UTF8).c_str(), pane.Index,
                          pane.ViewerFrmIndex, pane.ImageSetIndex, pane.Ratio[0], pane.Ratio[2]);
            text += one;
        }
        text += "]";
    }
    return text;
}

} // namespace paramlayoutstoretest

TEST(ParamLayoutXmlTest, TheLayoutRoundTripsAndFitsTheMonitorsShown)
{
    CVViewerMLSupport::LoadStringTable();
    CVParamLayout saved;
    FillSaved(saved, L"2 X 2");
    IXMLDOMNodePtr root = CreateXMLDocument(L"ParamLayout", TRUE);
    saved.SaveLayoutToXml(root);
    const fs::path file = Saved(root, "layout.xml");
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);
    // The stored order is left, top, right, bottom in percent, while the pane in memory holds
    // left, right, top, bottom in parts of one. So 0.125, 0.5, 0.0, 1.0 is written as 12.50, 0.00,
    // 50.00, 100.00.
    EXPECT_EQ(XPath(file, "/ParamLayout/ImageSet[1]/WP[1]/WPChild/@Ratio"), "12.50, 0.00, 50.00, 100.00");
    EXPECT_EQ(XPath(file, "concat(/ParamLayout/ParamInfo/@NumberOfViewer,'/',/ParamLayout/ParamInfo/@ImageSetCount)"), "2/2");
    EXPECT_EQ(XPath(file, "count(/ParamLayout/OrginPreset[2]/OrginPresetInfo)"), "4");
    EXPECT_EQ(XPath(file, "/ParamLayout/ViewerFrmRect[2]/@Rect"), "1280, 0, 2560, 1024");

    // The number is that of the monitors the layout is read for. One monitor takes frame 0 and its
    // set; with "worklist" on frame 0 the set of frame 1 takes its place, and its pane 2/1/1
    // becomes 0/0/0, known by the left edge 0.000. A third monitor adds no frame.
    struct Case {
        const wchar_t* firstLayout;
        int shown;
        const char* expected;
    } cases[] = {
        {L"2 X 2", 2, "2 frames 2 sets: [2D 0/0/0 0.125,0.000 VR 1/0/0 0.500,0.000 ] [2D 2/1/1 0.000,0.000 ]"},
        {L"2 X 2", 1, "1 frames 1 sets: [2D 0/0/0 0.125,0.000 VR 1/0/0 0.500,0.000 ]"},
        {L"worklist", 1, "1 frames 1 sets: [2D 0/0/0 0.000,0.000 ]"},
        {L"2 X 2", 3, "2 frames 2 sets: [2D 0/0/0 0.125,0.000 VR 1/0/0 0.500,0.000 ] [2D 2/1/1 0.000,0.000 ]"},
    };
    for (const Case& c : cases) {
        CVParamLayout source;
        FillSaved(source, c.firstLayout);
        IXMLDOMNodePtr node = CreateXMLDocument(L"ParamLayout", TRUE);
        source.SaveLayoutToXml(node);
        CVParamLayout read;
        read.LoadLayoutFromXml(node, c.shown);
        EXPECT_EQ(Describe(read), c.expected) << base::ToNarrow(c.firstLayout, CP_UTF8) << " on " << c.shown;
    }
    // Without image sets the list of box indexes is empty: nothing changes.
    CVParamLayout empty;
    Fill(empty, 1, {});
    IXMLDOMNodePtr none = CreateXMLDocument(L"ParamLayout", TRUE);
    empty.SaveLayoutToXml(none);
    CVParamLayout kept;
    FillSaved(kept, L"2 X 2");
    kept.LoadLayoutFromXml(none, 1);
    EXPECT_EQ(kept.GetImageSetCount(), 2);
}

namespace paramlayoutstoretest {

// The element with tag 999 stands for whatever a caller wrote after the layout, and shows where a
// reader stops. The bytes are returned by value, since the file they come from ends with this
// function.
std::vector<BYTE> Stream(CVParamLayout& param, bool trailer)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(param.SaveParam(&agent), 2);
    if (trailer)
        agent.SaveElement(999, 0, nullptr);
    return file.Data();
}

// LoadParam expects the opening tag 200 to have been read already, so it is consumed here. The
// answer -2 means the stream did not even begin with it and stays distinct from LoadParam's own
// -1.
int Load(CVParamLayout& param, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    if (agent.GetNextTag() != 200)
        return -2;
    return param.LoadParam(&agent);
}

} // namespace paramlayoutstoretest

TEST(ParamLayoutStreamTest, TheStreamIsReadByItsTagsAndABrokenOneChangesNothing)
{
    CVViewerMLSupport::LoadStringTable();
    CVParamLayout saved;
    FillSaved(saved, L"2 X 2");
    const std::vector<BYTE> bytes = Stream(saved, true);
    const fs::path file = Scratch("layout.stream");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Python walks the stream by its own rules: tags in order, the first pane's 64 bytes.
    const std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read(); i=0; tags=[]; data=[]\n"
        "empty={200,215,224,999}\n"
        "while i<len(d):\n"
        "  t,=struct.unpack_from('<H',d,i); i+=2; tags.append(t)\n"
        "  if t in empty: data.append(b''); continue\n"
        "  n,=struct.unpack_from('<I',d,i); i+=4; data.append(d[i:i+n]); i+=n\n"
        "print(' '.join(map(str,tags[:9])))\n"
        "print(tags.count(217), tags.count(207), tags[-2:])\n"
        "p=data[tags.index(207)]; print(len(p), struct.unpack_from('<6i4di',p,0))\n"
        "l=data[tags.index(225)]; print(repr(l.decode('utf-16-le')))\n";
    const fs::path reader = Scratch("stream.py");
    std::ofstream(reader) << script;
    std::string output;
    ASSERT_EQ(testkit::RunTool("python3 " + testkit::Quote(reader) + " " + testkit::Quote(file), &output), 0) << output;
    // A tag takes two bytes and, unless it is in the script's list of empty ones, is followed by a
    // four-byte length and that many bytes. Tag 207 comes three times, once for each pane; 200
    // both opens and closes the layout. The format reads 60 of a pane's 64 bytes: 24 for six
    // integers, 32 for four doubles, 4 for one integer.
    EXPECT_EQ(output, "200 201 202 203 204 204 205 205 213\n"
                      "4 3 [200, 999]\n"
                      "64 (0, 0, 0, 0, 0, 1, 0.125, 0.5, 0.0, 1.0, 1)\n"
                      "'2 X 2\\x00'\n")
        << output;

    CVParamLayout read;
    EXPECT_EQ(Load(read, bytes), 999) << "the tag after the closing mark";
    EXPECT_EQ(Describe(read), Describe(saved));
    EXPECT_EQ(read.GetISLayoutName(0), L"2 X 2");
    // Here -1 follows a complete layout, while for a cut stream it means refusal. The return value
    // alone cannot tell the two apart; the layout has to be looked at as well.
    EXPECT_EQ(Load(read, Stream(saved, false)), -1) << "the end of the stream";

    // Every cut of the stream is refused and leaves the layout that was there.
    CVParamLayout other;
    Fill(other, 1, {{Pane(7, 0, 0, L"MPR", 0.0, 1.0, 0.0, 1.0)}});
    const std::string before = Describe(other);
    // Cuts start at 2, because Load needs the two bytes of the opening tag. They end before the
    // closing tag is complete, since a stream with it would be accepted. Steps of three put the
    // ends at both odd and even offsets.
    for (size_t cut = 2; cut + 2 < bytes.size(); cut += 3) {
        const std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(Load(other, part), -1) << cut;
        ASSERT_EQ(Describe(other), before) << cut;
    }
    // No image sets: from the info mark straight to the closing one.
    CVParamLayout empty;
    Fill(empty, 1, {});
    CVParamLayout emptied;
    EXPECT_EQ(Load(emptied, Stream(empty, true)), 999);
    EXPECT_EQ(emptied.GetImageSetCount(), 0);
    EXPECT_EQ(emptied.GetViewerFrameCount(), 1);
}

TEST(LayoutManagerPresentationTest, TheLayoutComesBackFromTheStudysPresentation)
{
    CVViewerMLSupport::LoadStringTable();
    CVLayoutManager layout;
    ASSERT_NE(layout.GetParamLayout(), nullptr);
    FillSaved(*layout.GetParamLayout(), L"2 X 2");
    const std::string shown = Describe(*layout.GetParamLayout());
    StudyPresentationMap map;
    EXPECT_EQ(layout.SaveLayoutPSToAgent(map), 1);
    ASSERT_EQ(map.count(L"LayoutManager"), 1u);
    // The entry opens with the protocol, the screens, the modality and the study-list screen,
    // followed by the layout parameter's own elements.
    {
        CVPresentationStateAgent agent;
        agent.SetTarget(map[L"LayoutManager"].get());
        // The variables start with values other than the expected ones, so a load that wrote
        // nothing would show. The tags are read in the order written, 2000, 2003, 2001, 2002,
        // which is not the order of their numbers.
        int protocol = 0;
        CString screens = L"x";
        CString modality = L"x";
        int worklist = 0;
        ASSERT_EQ(agent.GetNextTag(), 2000);
        ASSERT_TRUE(agent.LoadElement(protocol));
        ASSERT_EQ(agent.GetNextTag(), 2003);
        ASSERT_TRUE(agent.LoadText(screens));
        ASSERT_EQ(agent.GetNextTag(), 2001);
        ASSERT_TRUE(agent.LoadText(modality));
        ASSERT_EQ(agent.GetNextTag(), 2002);
        ASSERT_TRUE(agent.LoadElement(worklist));
        EXPECT_EQ(protocol, -1);
        EXPECT_TRUE(screens.IsEmpty());
        EXPECT_TRUE(modality.IsEmpty());
        EXPECT_EQ(worklist, -1);
        EXPECT_GT(agent.GetNextTag(), 0);
    }

    StudyPresentationMap none;
    EXPECT_EQ(layout.Load(none), 0);
    // Frames, panes and image sets are emptied by these two calls together, so the matching
    // description afterwards can only come from the entry in the map.
    layout.GetParamLayout()->Refresh();
    layout.GetParamLayout()->ResetImageSets();
    EXPECT_NE(layout.Load(map), 0);
    EXPECT_EQ(Describe(*layout.GetParamLayout()), shown);

    // An entry cut inside its opening elements changes nothing.
    const std::vector<BYTE>& bytes = map[L"LayoutManager"]->Data();
    StudyPresentationMap cut;
    cut[L"LayoutManager"] = std::make_unique<CMemFile>(bytes.data(), static_cast<UINT>(6));
    EXPECT_EQ(layout.Load(cut), 0);
    EXPECT_EQ(Describe(*layout.GetParamLayout()), shown);
}

TEST(LayoutManagerPresentationTest, LeavingAStudyKeepsTheLayoutAsItsPresentation)
{
    CVViewerMLSupport::LoadStringTable();
    viewertesthost::ScopedHost host;
    CVLayoutManager layout;
    // The manager of presentations is given only a study id below, and gets the layout through
    // this registration. It has to stand before NewStudyPresentation is called.
    host.Viewer(corbant::kViewerLayoutManager, &layout);
    FillSaved(*layout.GetParamLayout(), L"1 X 2");
    CVPresentationStateManager states;
    EXPECT_EQ(states.FindStudyPresentation(L"1.2.3"), nullptr);
    states.NewStudyPresentation(L"1.2.3");
    // The map belongs to the manager, so it is loaded into the second layout before
    // RemoveAllPresentations, after which the same look-up answers null. The second layout is not
    // registered and can have its panes from this map alone.
    const StudyPresentationMap* kept = states.FindStudyPresentation(L"1.2.3");
    ASSERT_NE(kept, nullptr);
    CVLayoutManager other;
    ASSERT_NE(other.Load(*kept), 0);
    EXPECT_EQ(Describe(*other.GetParamLayout()), Describe(*layout.GetParamLayout()));
    EXPECT_EQ(other.GetParamLayout()->GetISLayoutName(0), L"1 X 2");
    states.RemoveAllPresentations();
    EXPECT_EQ(states.FindStudyPresentation(L"1.2.3"), nullptr);
}
