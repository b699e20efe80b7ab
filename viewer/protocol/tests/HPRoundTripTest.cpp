// A protocol filled through its codes and modules is written, read into a fresh object and
// written again: both files are well formed, byte for byte and canonically the same, and
// carry the stored form's texts.
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"

#include "ui/Rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace hproundtriptest {

using namespace protocoltest;

// The address of the text goes in the second slot and the third stays null, the form used here for
// codes without an index. The CString lives only until this helper returns, so SetValue must have
// taken the text by then.
void SetText(CVHP& protocol, int code, const wchar_t* text)
{
    CString value(text);
    protocol.SetValue(code, &value, nullptr);
}

void SetNumber(CVHP& protocol, int code, int number)
{
    protocol.SetValue(code, &number, nullptr);
}

// For an indexed code the index takes the slot that holds the value in SetText, and the value
// moves to the third argument. Swapping the two would hand a CString where a number is expected.
void SetItemText(CVHP& protocol, int code, int index, const wchar_t* text)
{
    CString value(text);
    protocol.SetValue(code, &index, &value);
}

void SetItemNumber(CVHP& protocol, int code, int index, int number)
{
    protocol.SetValue(code, &index, &number);
}

// Edges are hundredths of the whole area, with y growing downwards. The file stores fractions with
// y growing upwards: left 25, top 0, right 50, bottom 100 becomes (0.25,1.00),(0.50,0.00).
_HPIMAGEBOX Box(int number, int left, int top, int right, int bottom)
{
    _HPIMAGEBOX box;
    box.ImageBoxNumber = number;
    box.Left = left;
    box.Top = top;
    box.Right = right;
    box.Bottom = bottom;
    box.FUName = L"2D";
    box.LayoutType = L"TILED";
    // The two tile counts differ, and so do the two scroll amounts below, so a writer or reader
    // that swaps a pair cannot pass unnoticed.
    box.TileVertical = 1;
    box.TileHorizontal = 2;
    box.SmallScrollType = 1;
    box.SmallScrollAmount = 1;
    box.LargeScrollAmount = 5;
    box.PlaybackSequencing = 1;
    return box;
}

// Number, image set and monitor count from zero here and from one in the file: DisplaySet(2, 1, 1,
// ...) is written as display set 3, image set 2, virtual monitor 2.
_HPDISPLAYSET DisplaySet(int number, int imageSet, int monitor, std::vector<_HPIMAGEBOX> boxes)
{
    _HPDISPLAYSET set;
    set.DisplaySetNumber = number;
    set.ImageSetNumber = imageSet;
    set.VirtualMonitor = monitor;
    set.CombineCount = static_cast<int>(boxes.size());
    // Boxes are keyed by their place in the vector, not by ImageBoxNumber; the callers number them
    // in the same order, so the two agree.
    for (size_t k = 0; k < boxes.size(); ++k)
        set.ImageBoxes[static_cast<int>(k)] = boxes[k];
    _HPFILTEROPERATION& filter = set.FilterOperations[0];
    filter.Category = L"IMAGE_PLANE";
    // The choices below are stored as numbers and written as words: presence 1 reads NOT_PRESENT,
    // operator 1 reads CREATER_OR_EQUAL and, further down, sorting direction 1 reads DECREASING.
    filter.AttributePresence = 1;
    filter.Attribute = L"(0020,0037)";
    filter.VR = L"DS";
    // The doubled backslashes are C++ escapes. The text itself is 1\0\0, three values parted by
    // the DICOM value separator.
    filter.Value = L"1\\0\\0";
    filter.Operator = 1;
    set.SortingOperations[0].Category = L"ALONG_AXIS";
    set.SortingOperations[0].Direction = 1;
    set.ShowGrayscaleInverted = 1;
    set.PresetLayout = L"1 X 2";
    // This text is markup, not plain content. The file must hold it as real elements, so that
    // FU_Property/Cell/@Rows can be queried, and reading must give back the same string.
    set.FUProperty = L"<FU_Property><Cell Rows=\"2\">grid</Cell></FU_Property>";
    return set;
}

// Two screens side by side, three display sets on two virtual monitors, the definition
// filled through the codes.
void Fill(CVHP& protocol)
{
    // The key and the date end up as the UID and UpdateDate attributes of the root element.
    protocol.SetHPKey(42);
    protocol.SetUpdateDate(L"2026-12-01 08:30:00");
    CVHPEnvironmentModule& environment = *protocol.GetEnvironmentModule();
    _HPSCREENDEFINITION left;
    left.HorizontalPixels = 1920;
    left.VerticalPixels = 1080;
    // Screen positions use the same hundredths as the image boxes: this screen covers 0 to 50
    // across and the other 50 to 100, each at full height.
    left.SpatialPosition = RECT{0, 0, 50, 100};
    left.MinGrayscaleBitDepth = 32;
    left.VirtualMonitorLayout = L"1 X 2";
    environment.SetScreenDefinition(0, left);
    // Copying the left screen keeps pixel counts and bit depth equal; just the position, the
    // layout and the mammo flag differ afterwards. Layouts 1 X 2 and 2 X 1 give two virtual
    // monitors each, so numbers 0 and 1 fall on screen 0 and numbers 2 and 3 on screen 1.
    _HPSCREENDEFINITION right = left;
    right.SpatialPosition = RECT{50, 0, 100, 100};
    right.VirtualMonitorLayout = L"2 X 1";
    right.UseMammo = 1;
    environment.SetScreenDefinition(1, right);
    SetNumber(protocol, 1101, 2);
    SetText(protocol, 1106, L"11");

    CVHPDefinitionModule& definition = *protocol.GetDefinitionModule();
    // The item is put in with its defaults before the indexed codes below run. The file test
    // expects the Laterality of this item to read "Zero Length".
    definition.SetDefinitionItem(0, _HPDEFINITION());
    SetText(protocol, 1001, L"Chest compare");
    SetText(protocol, 1006, L"Current and prior");
    SetNumber(protocol, 1007, 1);
    SetNumber(protocol, 1009, 4);
    SetText(protocol, 1004, L"chest pa");
    // This text differs from the one under code 1030 in letter case alone, so the file test can
    // tell that Code_Value, expected as THORAX, did not come from here.
    SetText(protocol, 1013, L"Thorax");
    SetText(protocol, 1034, L"lung");
    SetText(protocol, 1027, L"COMPARE");
    SetNumber(protocol, 1018, 1);
    SetNumber(protocol, 1041, 1);
    SetItemText(protocol, 1002, 0, L"CR");
    SetItemText(protocol, 1003, 0, L"CHEST");
    SetItemText(protocol, 1029, 0, L"CR");
    SetItemText(protocol, 1030, 0, L"THORAX");
    SetText(protocol, 1032, L"prior chest");
    SetNumber(protocol, 1033, 1);
    for (int imageSet = 0; imageSet < 2; ++imageSet) {
        SetItemNumber(protocol, 1005, imageSet, 0);
        SetItemText(protocol, 1010, imageSet, L"CR");
        SetItemText(protocol, 1011, imageSet, L"chest");
    }
    // The text is 2\5, and just image set 1 gets it. The lookup by @Index='1' therefore also shows
    // that values stay with their own set.
    SetItemText(protocol, 1012, 1, L"2\\5");
    SetItemText(protocol, 1022, 0, L"Current");
    SetItemNumber(protocol, 1039, 0, 1);
    SetItemText(protocol, 1040, 1, L"CR");

    CVHPDisplayModule& display = *protocol.GetDisplayModule();
    // Set 0 fills the left half with two boxes side by side. Sets 1 and 2 share image set 1 and
    // monitor 1 and split the right half at mid height.
    display.SetDisplaySet(0, DisplaySet(0, 0, 0, {Box(0, 0, 0, 25, 100), Box(1, 25, 0, 50, 100)}));
    display.SetDisplaySet(1, DisplaySet(1, 1, 1, {Box(0, 50, 0, 100, 50)}));
    display.SetDisplaySet(2, DisplaySet(2, 1, 1, {Box(0, 50, 50, 100, 100)}));
    display.SetPartialDataHandling(1);
    // The two group members are written into one element, joined by a backslash: 3\7.
    display.SetSynchronizedScrolling(0, _HPSYNCHRONIZEDSCROLLING{3, 7});
    _HPNAVIGATIONINDICATOR indicator;
    // The navigation set is a zero-based number and is written as 3. The reference entries are
    // pairs of key and value, and their values are not shifted: the pair {1, 6} is written as 6
    // under Index 1.
    indicator.NavigationDisplaySet = 2;
    indicator.ReferenceDisplaySets = {{0, 4}, {1, 6}};
    display.SetNavigationIndicator(0, indicator);
}

// No protocol is shared through the fixture; each test builds its own, so one test cannot change
// what another writes.
class HPRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { CVViewerMLSupport::LoadStringTable(); }
};

TEST_F(HPRoundTripTest, AWrittenProtocolReadsBackAndWritesTheSameBytes)
{
    CVHP protocol;
    Fill(protocol);
    const auto first = Scratch("first.xml");
    const auto second = Scratch("second.xml");
    // A fatal check, because every later step reads this file.
    ASSERT_TRUE(WriteFile(protocol, first));
    CVHP read;
    ASSERT_EQ(ReadFile(read, first), 1);
    ASSERT_TRUE(WriteFile(read, second));

    for (const auto& file : {first, second}) {
        // Starting at -1 makes the check below fail if the tool never reports a status. With
        // --noout xmllint prints nothing but complaints, so empty output means a well-formed file.
        int status = -1;
        EXPECT_EQ(Xmllint("--noout", file, &status), "");
        EXPECT_EQ(status, 0);
    }
    // The second file comes from the object that was read, so a value that is written but lost or
    // altered in reading shows up as a difference here.
    EXPECT_EQ(FileBytes(first), FileBytes(second));
    EXPECT_EQ(Xmllint("--c14n", first), Xmllint("--c14n", second));
    // Two empty outputs would also compare equal. Finding a known element name proves that the
    // canonical form holds the document.
    EXPECT_NE(Xmllint("--c14n", first).find("Definitioninition_Module_Attribute"), std::string::npos);
}

TEST_F(HPRoundTripTest, TheFileCarriesTheStoredTexts)
{
    CVHP protocol;
    Fill(protocol);
    const auto file = Scratch("texts.xml");
    ASSERT_TRUE(WriteFile(protocol, file));
    // Two kinds of selector follow. Item[@Index='0'] uses the stored key, which counts from zero,
    // while Item[1] is an XPath position, which counts from one; here both pick the same first
    // entry.
    const std::string sets = "/Hanging_Protocol/Display_Module_Attributes/Display_Sets_Sequence/Item";
    const std::string screens =
        "/Hanging_Protocol/Environment_Module_Attributes/Nominal_Screen_Definition_Sequence/Item";
    const std::string definition = "/Hanging_Protocol/Definitioninition_Module_Attribute";
    struct Case {
        std::string path;
        std::string text;
    };
    // The name() rows pin the order of the three modules under the root. The position rows pin the
    // flipped y axis: a box with left 50, top 50, right 100, bottom 100 gives
    // (0.50,0.50),(1.00,0.00), since each y is one minus the edge.
    const Case cases[] = {
        {"/Hanging_Protocol/@UID", "42"},
        {"/Hanging_Protocol/@UpdateDate", "2026-12-01 08:30:00"},
        {"name(/Hanging_Protocol/*[1])", "Definitioninition_Module_Attribute"},
        {"name(/Hanging_Protocol/*[2])", "Environment_Module_Attributes"},
        {"name(/Hanging_Protocol/*[3])", "Display_Module_Attributes"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[@Index='1']/Display_Environment_Spatial_Position",
         "(0.25,1.00),(0.50,0.00)"},
        {sets + "[@Index='2']/Image_Boxes_Sequence/Item/Display_Environment_Spatial_Position", "(0.50,0.50),(1.00,0.00)"},
        {sets + "[@Index='2']/Display_Set_Number", "3"},
        {sets + "[@Index='2']/Image_Set_Number", "2"},
        {sets + "[@Index='2']/Virtual_Monitor_Number", "2"},
        {sets + "[@Index='2']/Display_Set_Presentation_Group", "1"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[@Index='1']/Image_Box_Number", "2"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[1]/Image_Box_Large_Scroll_Amount[1]", "1"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[1]/Image_Box_Large_Scroll_Amount[2]", "5"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[1]/Image_Box_Small_Scroll_Type", "ROW_COLUMN"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[1]/Image_Box_Tile_Horizontal_Dimesion", "2"},
        {sets + "[@Index='0']/Image_Boxes_Sequence/Item[1]/Preferred_Playback_Sequencing", "Sweeping"},
        {sets + "[1]/Filter_Operations_Sequence/Item/Filter_By_Operationrator", "CREATER_OR_EQUAL"},
        {sets + "[1]/Filter_Operations_Sequence/Item/Filter_By_Attribute_Presence", "NOT_PRESENT"},
        {sets + "[1]/Sorting_Operation_Sequence/Item/Sorting_Direction", "DECREASING"},
        {sets + "[1]/Show_Grayscale_Inverted", "NO"},
        {sets + "[1]/Show_Grayscalephic_Annotation_Flag", "YES"},
        {"count(" + sets + "[1]/Pseudo-color_Type)", "1"},
        {sets + "[1]/FU_Property/Cell/@Rows", "2"},
        {sets + "[1]/FU_Property/Cell", "grid"},
        {"/Hanging_Protocol/Display_Module_Attributes/Partial_Data_Display_Handling", "ADAPT_LAYOUT"},
        {"//Synchronized_Scrolling_Sequence/Item/Display_Set_Scrolling_Group", "3\\7"},
        {"//Navigation_Indicator_Sequence/Item/Navigation_Display_Set", "3"},
        {"//Navigation_Indicator_Sequence/Item/Reference_Display_Sets/Item[@Index='1']/@Reference_Display_Sets", "6"},
        {screens + "[@Index='1']/Display_Environment_Spatial_Position", "(0.50,1.00),(1.00,0.00)"},
        {screens + "[@Index='1']/Use_Mammo", "1"},
        {"/Hanging_Protocol/Environment_Module_Attributes/Screen_Layout", "11"},
        {definition + "/Hanging_Protocol_Level", "SITE"},
        {definition + "/Hanging_Protocol_Priority", "4"},
        {definition + "/Study_Description", "chest pa"},
        {definition + "/Related_Exam_Condition/@use", "1"},
        {definition + "/Related_Exam_Condition/Item/Anatomic_Region_Sequence/Item/Code_Value", "THORAX"},
        {definition + "/Hanging_Protocol_Definition_Sequence/Item/Laterality", "Zero Length"},
        {definition + "/Image_Sets_Sequence/Item[@Index='1']/Time_Based_Image_Sets_Sequence/Item/Abstract_Prior_Value",
         "2\\5"},
        {definition + "/Image_Sets_Sequence/Item[@Index='0']/Time_Based_Image_Sets_Sequence/Item/Relative_Time", "S:0\\:1"},
        {definition + "/Image_Sets_Sequence/Item[@Index='0']/Time_Based_Image_Sets_Sequence/Item/Image_Set_Number", "1"},
        {definition + "/Image_Sets_Sequence/Item[@Index='0']/IMG_LAT", "1"},
        {"count(" + definition + "/Image_Sets_Sequence/Item[@Index='0']/Image_Set_Selector_Sequence/Item)", "12"},
        {definition + "/Image_Sets_Sequence/Item[1]/Image_Set_Selector_Sequence/Item[@Index='0']/Selector_Attribute_Value",
         "CR"},
        {definition + "/Image_Sets_Sequence/Item[1]/Image_Set_Selector_Sequence/Item[@Index='1']/Image_Set_Selector_Usage_Flag",
         "NO_MATCH"},
        {"count(" + definition + "/Source_HP_Sequence)", "1"},
    };
    // Failures here are not fatal, so one run lists each row that differs, named by its path.
    for (const Case& c : cases)
        EXPECT_EQ(XPathText(file, c.path), c.text) << c.path;
}

TEST_F(HPRoundTripTest, TheReadProtocolAnswersTheCodesAsTheFilledOne)
{
    CVHP protocol;
    Fill(protocol);
    const auto file = Scratch("answers.xml");
    ASSERT_TRUE(WriteFile(protocol, file));
    CVHP read;
    ASSERT_EQ(ReadFile(read, file), 1);
    EXPECT_EQ(read.GetHPKey(), 42);
    for (int n = 0; n < 4; ++n) {
        // The two rectangles start with different impossible values. If neither GetValue call
        // filled its rectangle, they would still differ and the check would fail.
        RECT written{-1, -1, -1, -1};
        RECT back{-2, -2, -2, -2};
        protocol.GetValue(1209, &n, &written);
        read.GetValue(1209, &n, &back);
        EXPECT_EQ(CRect(back), CRect(written)) << n;
        int screen = -1;
        read.GetValue(1213, &n, &screen);
        // Virtual monitors 0 and 1 belong to screen 0, and 2 and 3 to screen 1, because each
        // screen's layout has two cells.
        EXPECT_EQ(screen, n < 2 ? 0 : 1) << n;
    }
    int relative[2] = {-1, -1};
    // at(0) throws if reading left the image set without a time entry, which fails the test
    // instead of comparing made-up numbers.
    std::copy(std::begin(read.GetDefinitionModule()->GetImageSet(0)->TimeBasedSets.at(0).RelativeTime),
              std::end(read.GetDefinitionModule()->GetImageSet(0)->TimeBasedSets.at(0).RelativeTime), relative);
    EXPECT_EQ(relative[0], 0);
    EXPECT_EQ(relative[1], 1);
    CString property;
    int set = 0;
    // The index of the display set goes in second and the text comes back third. The markup must
    // return with its quotes and without escaping.
    read.GetValue(1218, &set, &property);
    EXPECT_EQ(Narrow(property), "<FU_Property><Cell Rows=\"2\">grid</Cell></FU_Property>");
}

TEST_F(HPRoundTripTest, EntriesPastAGapInTheKeysAreWrittenAndReadBack)
{
    CVHP protocol;
    CVHPDisplayModule& display = *protocol.GetDisplayModule();
    display.SetDisplaySet(0, DisplaySet(0, 0, 0, {Box(0, 0, 0, 50, 100)}));
    // Keys 1 to 4 are absent. A writer that counts up from zero and stops at the first missing key
    // would lose this set.
    display.SetDisplaySet(5, DisplaySet(5, 1, 1, {Box(0, 50, 0, 100, 100)}));
    // Key 3 is the sole screen, so not even key 0 exists; the same holds for image set 4 on the
    // next line.
    protocol.GetEnvironmentModule()->SetScreenDefinition(3, _HPSCREENDEFINITION());
    protocol.GetDefinitionModule()->ResetImageSet(4);
    const auto file = Scratch("gap.xml");
    ASSERT_TRUE(WriteFile(protocol, file));
    // Item[2] is the second item by position and its Index is 5: the file keeps the key and does
    // not renumber.
    EXPECT_EQ(XPathText(file, "//Display_Sets_Sequence/Item[2]/@Index"), "5");
    EXPECT_EQ(XPathText(file, "//Display_Sets_Sequence/Item[@Index='5']/Display_Set_Number"), "6");
    EXPECT_EQ(XPathText(file, "//Nominal_Screen_Definition_Sequence/Item/@Index"), "3");
    EXPECT_EQ(XPathText(file, "//Image_Sets_Sequence/Item/@Index"), "4");
    CVHP read;
    ASSERT_EQ(ReadFile(read, file), 1);
    // Fatal, because the next line reads through this pointer.
    ASSERT_NE(read.GetDisplayModule()->GetDisplaySet(5), nullptr);
    EXPECT_EQ(read.GetDisplayModule()->GetDisplaySet(5)->ImageSetNumber, 1);
    EXPECT_NE(read.GetEnvironmentModule()->GetScreen(3), nullptr);
    EXPECT_NE(read.GetDefinitionModule()->GetImageSet(4), nullptr);
}

TEST_F(HPRoundTripTest, AModuleThatCannotWriteMakesTheProtocolAnswerNought)
{
    // Each spoil is a lambda without captures, so it converts to a plain function pointer. In the
    // text bad\x02name the hex escape ends at the n, which is not a hex digit.
    struct Case {
        const char* name;
        void (*spoil)(CVHP&);
    };
    // A control character is a text that XML cannot carry: the element cannot be made.
    const Case cases[] = {
        {"display", [](CVHP& p) {
             // This set takes the place of the one Fill stored at key 0, and its layout text ends
             // in the character U+0001.
             _HPDISPLAYSET set;
             set.PresetLayout = L"1 X 1\x01";
             p.GetDisplayModule()->SetDisplaySet(0, set);
         }},
        {"definition", [](CVHP& p) { SetText(p, 1001, L"bad\x02name"); }},
        {"environment", [](CVHP& p) { SetText(p, 1106, L"1\x03"); }},
        {"update date", [](CVHP& p) { p.SetUpdateDate(L"\x04"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVHP protocol;
        Fill(protocol);
        // Spoiling comes after Fill, so all else in the protocol can be written and the answer 0
        // comes from this one text.
        c.spoil(protocol);
        int written = -1;
        // The answer starts at -1, so 0 must have been set by the write. The document is checked
        // before its root is asked for.
        IXMLDOMDocumentPtr document = WriteDocument(protocol, &written);
        EXPECT_EQ(written, 0);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->GetdocumentElement()) << "the document stays usable";
    }
    CVHP protocol;
    // A null target node is answered with 0 as well, even though nothing in this protocol is
    // spoiled.
    EXPECT_EQ(protocol.WriteXML(IXMLDOMNodePtr()), 0);
}

} // namespace hproundtriptest
