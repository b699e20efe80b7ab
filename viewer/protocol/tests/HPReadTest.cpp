// A protocol document written by another XML library (Python's) is read, and every code
// answers from it: texts upper-cased where the codes say so, outputs of missing entries left
// as the codes say.
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"

#include "ui/Rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace hpreadtest {

using namespace protocoltest;

// The script uses OUT without defining it; SetUp puts that assignment in front. The raw literal
// passes quotes and backslashes on unchanged, so it is Python that turns the doubled backslash of
// a prior into a single one. Set, group, image set and monitor numbers are written plus one, since
// the document counts from one and the codes from zero. The second image set differs from the
// first on purpose, for example with 12 instead of 0 in selector 7.
const char* const kWriter = R"PY(
import xml.etree.ElementTree as ET

def t(parent, name, text=''):
    e = ET.SubElement(parent, name)
    e.text = text
    return e

def item(parent, index):
    return ET.SubElement(parent, 'Item', Index=str(index))

root = ET.Element('Hanging_Protocol', UID='17', UpdateDate='2026-11-30 10:00:00')
d = ET.SubElement(root, 'Definitioninition_Module_Attribute')
for name, text in [('Hanging_Protocol_Name', 'Spine mixed'), ('Hanging_Protocol_Description', 'lumbar views'),
                   ('Study_Description', 'l-spine'), ('Request_Name', 'spine request'), ('S_Alias', 'ls'),
                   ('Hanging_Protocol_Level', 'single_user'), ('Hanging_Protocol_Creator', 'someone'),
                   ('Hanging_Protocol_Dedicated_Function_Name', 'Ortho'), ('Dedicate_Name', 'StartUnit'),
                   ('Dedicate_Description', 'Start description'), ('Crosslink', '1'), ('Automatic_Loading', '1'),
                   ('SKIP_HP', '0')]:
    t(d, name, text)
related = ET.SubElement(d, 'Related_Exam_Condition', use='1')
t(related, 'Study_Description', 'prior spine')
t(related, 'Request_Name', 'prior request')
t(related, 'S_Alias', 'pls')
r = item(related, 0)
t(r, 'Modality', 'dx')
t(item(t(r, 'Anatomic_Region_Sequence'), 0), 'Code_Value', 'spine')
t(r, 'Laterality', 'l')
di = item(t(d, 'Hanging_Protocol_Definition_Sequence'), 0)
t(di, 'Modality', 'cr')
t(item(t(di, 'Anatomic_Region_Sequence'), 0), 'Code_Value', 'lspine')
t(di, 'Laterality', 'B')
t(d, 'Number_Of_Priors_Referenced', '1')
sets = t(d, 'Image_Sets_Sequence')
values = ['cr', 'spine', '3a', 'x', 'lat', 'req', 'prot', '0', 'keep', 'nine', 'ten', 'eleven']
for number, (laterality, modality) in enumerate([('2', 'all'), ('7', 'MR')]):
    s = item(sets, number)
    t(s, 'Image_Set_DedicateSOLName', 'Sol' if number == 0 else '')
    t(s, 'Image_Set_CombineSeries', '1' if number == 0 else '0')
    t(s, 'IMG_LAT', laterality)
    t(s, 'SRS_MOD', modality)
    selectors = t(s, 'Image_Set_Selector_Sequence')
    for key, value in enumerate(values):
        e = item(selectors, key)
        t(e, 'Image_Set_Selector_Usage_Flag', 'MATCH')
        t(e, 'Selector_Attribute', '(0008,0060)')
        t(e, 'Selector_Attribute_VR', 'CS')
        t(e, 'Selector_Attribute_Value', value if number == 0 or key != 7 else '12')
        t(e, 'Selector_Value_Number', '1')
    tb = item(t(s, 'Time_Based_Image_Sets_Sequence'), 0)
    for name, text in [('Image_Set_Number', '1'), ('Image_Set_Selector_Category', 'ABSTRACT_PRIOR'),
                       ('Relative_Time', 'S:0\\:1'), ('Relative_Time_Units', 'DAYS'),
                       ('Abstract_Prior_Value', '1\\3')]:
        t(tb, name, text)
    t(tb, 'Abstract_Prior_Code_Sequence')
    t(tb, 'Image_Set_Label', 'prior')
t(d, 'Hanging_Protocol_User_Identification_Code_Sequence')
t(d, 'Hanging_Protocol_User_Group_Name', 'Ortho group')
t(d, 'Source_HP_Sequence')
t(d, 'Hanging_Protocol_Priority', '5')
t(d, 'Hanging_Protocol_Auto_Loading', '0')

env = ET.SubElement(root, 'Environment_Module_Attributes')
t(env, 'Number_Of_Screens', '2')
t(env, 'Screen_Layout')
screens = t(env, 'Nominal_Screen_Definition_Sequence')
for index, position, layout, mammo in [(0, '(0.0,1.0),(0.5,0.0)', '1 X 2', '1'),
                                       (1, '(0.50,1.00),(1.00,0.00)', '2 X 1', '2')]:
    s = item(screens, index)
    for name, text in [('Number_Of_Vertical_Pixels', '1080'), ('Number_Of_Horizontal_Pixels', '1920'),
                       ('Display_Environment_Spatial_Position', position), ('Screen_Minimum_Grayscale_Bit_Depth', '32'),
                       ('Screen_Minimum_Col_Bit_Depth', '0'), ('Application_Maximum_Repaint_Time', '60'),
                       ('Virtual_Monitor_Layout', layout), ('Use_Mammo', mammo)]:
        t(s, name, text)

disp = ET.SubElement(root, 'Display_Module_Attributes')
displaySets = t(disp, 'Display_Sets_Sequence')
def display_set(index, group, image_set, monitor, boxes, preset, prop):
    s = item(displaySets, index)
    for name, text in [('Display_Set_Number', str(index + 1)), ('Display_Set_Presentation_Group', str(group + 1)),
                       ('Image_Set_Number', str(image_set + 1)), ('Virtual_Monitor_Number', str(monitor + 1)),
                       ('Combine_Count', str(len(boxes)))]:
        t(s, name, text)
    sequence = t(s, 'Image_Boxes_Sequence')
    for key, (position, unit) in enumerate(boxes):
        b = item(sequence, key)
        t(b, 'Image_Box_Number', str(key + 1))
        t(b, 'Combine_Index', str(key))
        t(b, 'Display_Environment_Spatial_Position', position)
        t(b, 'FUName', unit)
    t(s, 'Filter_Operations_Sequence')
    t(s, 'Sorting_Operation_Sequence')
    t(s, 'Display_Set_PresetLayout', preset)
    f = ET.SubElement(s, 'FU_Property')
    t(f, 'Zoom', prop)
display_set(0, 0, 0, 0, [('(0.00,1.00),(0.25,0.00)', '2D'), ('(0.25,1.00),(0.50,0.00)', 'MPR')], '1 X 2', '2')
display_set(1, 0, 1, 1, [('(0.50,1.00),(1.00,0.00)', '2D')], '1 X 1', '1')
display_set(2, 1, 2, 2, [('(0.00,1.00),(1.00,0.00)', '2D')], '1 X 1', '3')
t(disp, 'Partial_Data_Display_Handling', 'MAINTAIN_LAYOUT')
t(disp, 'Synchronized_Scrolling_Sequence')
t(disp, 'Navigation_Indicator_Sequence')
ET.ElementTree(root).write(OUT, encoding='utf-8', xml_declaration=True)
)PY";

// The first half says how GetValue is called: Wide kinds receive the answer through the first
// pointer, Item kinds pass an index there and receive it through the second. The second half picks
// a CString or an int as output. GetValue cannot check this, because its pointers carry no type,
// so a wrong kind in the table would write to the wrong sort of object.
enum class Kind { WideText, WideNumber, ItemText, ItemNumber };
// The index has no effect for the Wide kinds. Numbers are expected as decimal text, so that one
// table and one comparison serve both sorts of answer.
struct Case {
    int code;
    Kind kind;
    int index;
    std::string expected;  // "untouched" for a text output the code leaves as it was
};

// gtest builds a new fixture for each test, so the script runs and the document is read anew each
// time, and no test sees changes made by another.
class HPReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        const auto file = Scratch("python.xml");
        std::string output;
        // The path goes into a raw Python string, which keeps Windows backslashes from being taken
        // as escapes. A failed ASSERT in SetUp also keeps the test body from running, so the codes
        // are never asked of a protocol that was not read.
        ASSERT_EQ(RunPython("OUT = r'" + file.string() + "'\n" + kWriter, &output), 0) << output;
        ASSERT_EQ(ReadFile(protocol, file), 1);
    }
    std::string Answer(const Case& c)
    {
        // The outputs are set anew on each call. An answer of "untouched" or 12345 therefore
        // proves that the code wrote nothing, and nothing carries over from the previous case.
        int index = c.index;
        CString text(L"untouched");
        int number = 12345;
        switch (c.kind) {
        case Kind::WideText: protocol.GetValue(c.code, &text, nullptr); return Narrow(text);
        case Kind::WideNumber: protocol.GetValue(c.code, &number, nullptr); return std::to_string(number);
        case Kind::ItemText: protocol.GetValue(c.code, &index, &text); return Narrow(text);
        case Kind::ItemNumber: protocol.GetValue(c.code, &index, &number); return std::to_string(number);
        }
        // Not reached for the four kinds, since each returns inside the switch; it gives the
        // function a value on every path.
        return std::string();
    }
    CVHP protocol;
};

TEST_F(HPReadTest, EveryCodeAnswersFromTheDocument)
{
    using K = Kind;
    // Index 9, and 5 for related exams, ask for entries that do not exist. The definition codes
    // 1002 and 1003 and the related exam codes 1029 and 1030 then leave the output alone, image
    // set texts become empty, and numbers fall back to 0 or -1 depending on the code. Case is also
    // decided per code: cr comes back as CR, but 3a and keep stay as written. The level
    // single_user gives 3, and the laterality 7 of image set 1 gives -1.
    const Case cases[] = {
        {1001, K::WideText, 0, "Spine mixed"}, {1002, K::ItemText, 0, "CR"}, {1002, K::ItemText, 9, "untouched"},
        {1003, K::ItemText, 0, "LSPINE"}, {1003, K::ItemText, 9, "untouched"}, {1004, K::WideText, 0, "L-SPINE"},
        {1006, K::WideText, 0, "LUMBAR VIEWS"}, {1007, K::WideNumber, 0, "3"}, {1009, K::WideNumber, 0, "5"},
        {1010, K::ItemText, 0, "CR"}, {1010, K::ItemText, 9, ""}, {1011, K::ItemText, 0, "SPINE"},
        {1012, K::ItemText, 0, "1\\3"}, {1012, K::ItemText, 9, ""}, {1013, K::WideText, 0, "SPINE REQUEST"},
        {1014, K::ItemText, 0, "3a"}, {1015, K::WideNumber, 0, "2"}, {1016, K::WideText, 0, "StartUnit"},
        {1017, K::WideText, 0, "Start description"}, {1018, K::WideNumber, 0, "1"}, {1019, K::WideNumber, 0, "-1"},
        {1020, K::ItemText, 0, "x"}, {1021, K::ItemText, 0, "LAT"}, {1022, K::ItemText, 0, "Sol"},
        {1022, K::ItemText, 9, ""}, {1023, K::ItemNumber, 0, "1"}, {1023, K::ItemNumber, 9, "0"},
        {1024, K::ItemText, 0, "REQ"}, {1025, K::ItemText, 0, "PROT"}, {1026, K::ItemNumber, 1, "12"},
        {1026, K::ItemNumber, 9, "0"}, {1027, K::WideText, 0, "Ortho"}, {1028, K::ItemText, 0, "keep"},
        {1029, K::ItemText, 0, "DX"}, {1029, K::ItemText, 5, "untouched"}, {1030, K::ItemText, 0, "SPINE"},
        {1030, K::ItemText, 5, "untouched"}, {1031, K::WideText, 0, "PRIOR REQUEST"},
        {1032, K::WideText, 0, "PRIOR SPINE"}, {1033, K::WideNumber, 0, "1"}, {1034, K::WideText, 0, "LS"},
        {1035, K::WideText, 0, "PLS"}, {1036, K::ItemText, 0, "NINE"}, {1037, K::ItemText, 0, "TEN"},
        {1038, K::ItemText, 0, "ELEVEN"}, {1039, K::ItemNumber, 0, "2"}, {1039, K::ItemNumber, 1, "-1"},
        {1039, K::ItemNumber, 9, "-1"}, {1040, K::ItemText, 0, ""}, {1040, K::ItemText, 1, "MR"},
        {1041, K::WideNumber, 0, "1"}, {1042, K::WideNumber, 0, "0"},
        {1101, K::WideNumber, 0, "2"}, {1104, K::ItemText, 0, "1 X 2"}, {1104, K::ItemText, 9, ""},
        {1106, K::WideText, 0, "11"}, {1108, K::ItemNumber, 0, "1"}, {1108, K::ItemNumber, 1, "0"},
        {1108, K::ItemNumber, 9, "0"}, {1107, K::ItemNumber, 0, "12345"},
        {1201, K::WideNumber, 0, "2"}, {1202, K::ItemNumber, 1, "1"}, {1202, K::ItemNumber, 9, "-1"},
        {1204, K::ItemNumber, 0, "1"}, {1206, K::WideNumber, 0, "3"}, {1207, K::ItemNumber, 0, "2"},
        {1208, K::ItemNumber, 0, "2"}, {1208, K::ItemNumber, 2, "0"}, {1210, K::ItemNumber, 1, "1"},
        {1210, K::ItemNumber, 2, "0"}, {1211, K::WideNumber, 0, "2"}, {1212, K::ItemNumber, 2, "1"},
        {1212, K::ItemNumber, 9, "-1"}, {1213, K::ItemNumber, 2, "1"}, {1214, K::ItemText, 1, "MPR"},
        {1214, K::ItemText, 9, "2D"}, {1215, K::ItemText, 0, "1 X 2"}, {1215, K::ItemText, 2, ""},
        {1216, K::ItemNumber, 0, "2"}, {1216, K::ItemNumber, 9, "-1"}, {1217, K::ItemNumber, 1, "1"},
        {1217, K::ItemNumber, 9, "0"}, {1218, K::ItemText, 0, "<FU_Property><Zoom>2</Zoom></FU_Property>"},
        {1203, K::ItemNumber, 0, "12345"}, {1008, K::WideNumber, 0, "12345"}, {1005, K::ItemText, 0, "untouched"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each code that differs, with
    // its index.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c), c.expected) << c.code << " [" << c.index << "]";
    // The key and the date are attributes of the root element and have no code in the table. The
    // date is kept as the text that was written.
    EXPECT_EQ(protocol.GetHPKey(), 17);
    EXPECT_EQ(Narrow(protocol.GetUpdateDate()), "2026-11-30 10:00:00");
}

// Positions are stored as fractions with the vertical axis running upwards and are answered in per
// cent running downwards. For (0.50,1.00),(1.00,0.00) this gives Left 50, Top (1 - 1.00) * 100 =
// 0, Right 100 and Bottom (1 - 0.00) * 100 = 100.
TEST_F(HPReadTest, ScreensAndBoxesAnswerInPerCent)
{
    int screen = 0;
    // Code 1102 fills two numbers, so the caller must pass room for both. The width comes first,
    // although the document lists the vertical pixels before the horizontal ones.
    int pixels[2] = {-1, -1};
    protocol.GetValue(1102, &screen, pixels);
    EXPECT_EQ(pixels[0], 1920);
    EXPECT_EQ(pixels[1], 1080);
    // The array still holds 1920 from the call before, so the 0 below shows that a missing screen
    // overwrites the output.
    screen = 9;
    protocol.GetValue(1102, &screen, pixels);
    EXPECT_EQ(pixels[0], 0) << "a missing screen has no pixels";
    // Hides the Case of the namespace inside this test, because the expected answer here is a
    // rectangle. Code 1209 answers for a whole display set: the boxes of set 0 cover 0 to 25 and
    // 25 to 50, which together make 0 to 50. Set 2 is answered too, although it belongs to the
    // second group.
    struct Case {
        int code;
        int index;
        CRect expected;
    };
    // One decimal is read as well as two: the first screen is the left half.
    for (const Case& c : {Case{1103, 0, {0, 0, 50, 100}}, Case{1103, 1, {50, 0, 100, 100}}, Case{1103, 9, {0, 0, 0, 0}},
                          Case{1209, 1, {50, 0, 100, 100}}, Case{1209, 2, {0, 0, 100, 100}},
                          Case{1209, 0, {0, 0, 50, 100}}}) {
        // A copy is needed because the case is const and GetValue takes a pointer to a variable
        // that can be changed.
        int index = c.index;
        // Starting from -1 tells a written rectangle of zeros, as for the missing screen 9, from
        // one that was never filled.
        RECT answer{-1, -1, -1, -1};
        protocol.GetValue(c.code, &index, &answer);
        EXPECT_EQ(CRect(answer), c.expected) << c.code << " [" << c.index << "]";
    }
    // The one rectangle makes the two outcomes differ, and the order matters: the missing screen
    // is asked first, while the array still has something to lose. The existing screen then
    // empties it, since it has no rectangles to give after a read.
    std::vector<RECT> rects{RECT{1, 2, 3, 4}};
    screen = 9;
    protocol.GetValue(1105, &screen, &rects);
    EXPECT_EQ(rects.size(), 1u) << "a missing screen leaves the array";
    screen = 0;
    protocol.GetValue(1105, &screen, &rects);
    EXPECT_TRUE(rects.empty()) << "the rectangles are not stored";
}

} // namespace hpreadtest
