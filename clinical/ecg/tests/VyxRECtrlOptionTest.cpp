// The report control's options file: what Save writes, checked by xmllint; files written here
// read back through their ranges and fallbacks; a round trip; refused and garbage files.
#include "DraskenTestKit.h"

#include "ecg/VyxRECtrlOption.h"
#include "ecg/VyxREDataSource.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using draskentest::Scratch;
using draskentest::Wide;
using draskentest::XPath;

// Compares with EXPECT, field by field, so one run lists every difference. It includes the fields
// Save does not store. A field added to the option has to be added here as well, or its loss in a
// round trip goes unnoticed.
void ExpectSameOption(const VyxRECtrlOption& a, const VyxRECtrlOption& b)
{
    EXPECT_EQ(a.nCellSize, b.nCellSize);
    EXPECT_EQ(a.nSpeed, b.nSpeed);
    EXPECT_EQ(a.nLimbGain, b.nLimbGain);
    EXPECT_EQ(a.nChestGain, b.nChestGain);
    EXPECT_EQ(a.nRhythmLead1, b.nRhythmLead1);
    EXPECT_EQ(a.nRhythmLead2, b.nRhythmLead2);
    EXPECT_EQ(a.nRhythmLead3, b.nRhythmLead3);
    EXPECT_EQ(a.nSepStyle, b.nSepStyle);
    EXPECT_EQ(a.nGainStyle, b.nGainStyle);
    EXPECT_EQ(a.nGainDisplay, b.nGainDisplay);
    EXPECT_EQ(a.strDateFormat, b.strDateFormat);
    EXPECT_EQ(a.strTimeFormat, b.strTimeFormat);
    EXPECT_EQ(a.nDesignID, b.nDesignID);
    EXPECT_EQ(a.strDesignFilePath, b.strDesignFilePath);
    EXPECT_EQ(a.bUseXMLGain, b.bUseXMLGain);
    EXPECT_EQ(a.nDiagnosisMode, b.nDiagnosisMode);
    EXPECT_EQ(a.nGlassShape, b.nGlassShape);
    EXPECT_EQ(a.nGlassMode, b.nGlassMode);
    EXPECT_EQ(a.nGlassWidth, b.nGlassWidth);
    EXPECT_EQ(a.nGlassHeight, b.nGlassHeight);
    EXPECT_EQ(a.nGlassMagnification, b.nGlassMagnification);
    EXPECT_EQ(a.nFitMode, b.nFitMode);
    EXPECT_EQ(a.nFitFlags, b.nFitFlags);
}

TEST(VyxRECtrlOptionTest, SaveWritesTheGroupsInOrder)
{
    const fs::path path = Scratch("ctrloption_save") / "display.xml";
    // Nothing is set, so the values expected below are the constructor's defaults; changing a
    // default means changing this table.
    const VyxRECtrlOption option;
    ASSERT_TRUE(option.Save(Wide(path)));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(path)), 0);
    EXPECT_EQ(XPath(path, "name(/*)"), "TESSARIN_ECG_DISPLAY_SETTING");
    EXPECT_EQ(XPath(path, "count(/*/*)"), "3");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // Each row is one XPath expression, and concat packs several nodes into one answer. "4122" is
    // cell size 4, speed 1, limb gain 2 and chest gain 2. "1033" is UseXMLGain 1, DiagnosisMode 0,
    // fit mode 3 and zoom 3. The last row demands that no element carries an attribute.
    const Case cases[] = {
        {"name(/*/*[1])", "Display"},
        {"name(/*/*[2])", "Design"},
        {"name(/*/*[3])", "Control"},
        {"concat(name(/*/Display/*[1]), \",\", name(/*/Display/*[2]), \",\", name(/*/Display/*[3]), \",\", "
         "name(/*/Display/*[4]))",
         "CellSize,Speed,Gain,Rhythm"},
        {"concat(/*/Display/CellSize, /*/Display/Speed, /*/Display/Gain/Limb, /*/Display/Gain/Chest)", "4122"},
        {"concat(/*/Display/Rhythm/Ch1, \",\", /*/Display/Rhythm/Ch2, \",\", /*/Display/Rhythm/Ch3)", "1,6,10"},
        {"concat(/*/Design/ID, \",\", count(/*/Design/FilePath))", "3,1"},
        {"concat(name(/*/Control/*[1]), \",\", name(/*/Control/*[2]), \",\", name(/*/Control/*[3]), \",\", "
         "name(/*/Control/*[4]))",
         "UseXMLGain,DiagnosisMode,Glass,Fit"},
        {"concat(name(/*/Control/Glass/*[1]), \",\", name(/*/Control/Glass/*[2]), \",\", name(/*/Control/Glass/*[3]), "
         "\",\", name(/*/Control/Glass/*[4]), \",\", name(/*/Control/Glass/*[5]))",
         "Shape,Mode,Magnification,Width,Height"},
        {"concat(/*/Control/Glass/Shape, \",\", /*/Control/Glass/Mode, \",\", /*/Control/Glass/Magnification, \",\", "
         "/*/Control/Glass/Width, \",\", /*/Control/Glass/Height)",
         "0,1,3,500,500"},
        {"concat(/*/Control/UseXMLGain, /*/Control/DiagnosisMode, /*/Control/Fit/Mode, /*/Control/Fit/Zoom)", "1033"},
        {"count(//@*)", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XPath(path, c.expression), c.expected) << c.expression;
}

TEST(VyxRECtrlOptionTest, SaveThenOpenKeepsEveryStoredField)
{
    const fs::path path = Scratch("ctrloption_round") / "display.xml";
    VyxRECtrlOption saved;
    saved.nCellSize = 7;
    saved.nSpeed = VYX_ECG_SPEED_50;
    saved.nLimbGain = VYX_ECG_GAIN_5;
    saved.nChestGain = VYX_ECG_GAIN_20;
    saved.nRhythmLead1 = VYX_ECG_LEAD_AVF;
    saved.nRhythmLead2 = VYX_ECG_LEAD_I;
    saved.nRhythmLead3 = VYX_ECG_LEAD_V6;
    // -1 lies outside the stock designs yet is kept when read, unlike -2, which falls back to 3.
    saved.nDesignID = -1;
    // The path holds a letter outside ASCII and the characters & and <, which XML does not take
    // raw. It tests encoding and escaping together; a missing escape would already fail the
    // xmllint call.
    saved.strDesignFilePath = L"/data/designs/K\u00f6ln & <co>.xml";
    saved.bUseXMLGain = 0;
    saved.nDiagnosisMode = VYX_ECG_DIAGNOSIS_CONFIRMED;
    saved.nGlassShape = 1;
    saved.nGlassMode = 0;
    // 1024 is the largest width the reader takes, as 1025 falls back to 500; the height of 0 below
    // must likewise survive as a real value.
    saved.nGlassWidth = 1024;
    saved.nGlassHeight = 0;
    saved.nGlassMagnification = 10;
    saved.nFitMode = 0;
    saved.nFitFlags = 1;
    // The copy has to be taken at this point: it holds the stored fields as set above and the
    // others still at their defaults. Taken any later, it would expect values the file does not
    // carry.
    VyxRECtrlOption expected = saved;
    // Never stored: these come back as their defaults.
    saved.nSepStyle = 0;
    saved.nGainStyle = 1;
    saved.nGainDisplay = 0;
    saved.strDateFormat = L"%Y";
    saved.strTimeFormat = L"%H";
    ASSERT_TRUE(saved.Save(Wide(path)));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(path)), 0);
    VyxRECtrlOption opened;
    ASSERT_TRUE(opened.Open(Wide(path)));
    ExpectSameOption(opened, expected);
}

TEST(VyxRECtrlOptionTest, FilesReadThroughRangesAndFallbacks)
{
    using Field = std::function<int(const VyxRECtrlOption&)>;
    struct Case {
        const char* body;  // inside the root element
        Field field;
        int value;
    };
    // Each getter returns int, enums included, so that one table with one value column can serve
    // fields of different types.
    const Field cell = [](const VyxRECtrlOption& o) { return o.nCellSize; };
    const Field limb = [](const VyxRECtrlOption& o) { return static_cast<int>(o.nLimbGain); };
    const Field chest = [](const VyxRECtrlOption& o) { return static_cast<int>(o.nChestGain); };
    const Field speed = [](const VyxRECtrlOption& o) { return static_cast<int>(o.nSpeed); };
    const Field design = [](const VyxRECtrlOption& o) { return o.nDesignID; };
    const Field magnification = [](const VyxRECtrlOption& o) { return o.nGlassMagnification; };
    const Field width = [](const VyxRECtrlOption& o) { return o.nGlassWidth; };
    const Field shape = [](const VyxRECtrlOption& o) { return o.nGlassShape; };
    // The file calls this element Zoom, while the option keeps it in nFitFlags.
    const Field fit = [](const VyxRECtrlOption& o) { return o.nFitFlags; };
    const Field lead1 = [](const VyxRECtrlOption& o) { return static_cast<int>(o.nRhythmLead1); };
    // Three rules meet here. A missing group leaves the defaults, so the limb gain stays 2. A
    // present group reads a missing element as 0, so a Gain with only Chest gives limb 0. The
    // result then passes the field's range: 0 is valid for a gain, but a zoom of 0 or a cell size
    // of 25 goes back to the default. Text after the number is ignored, so " 9 mm" is 9.
    const Case cases[] = {
        {"<Display><CellSize>25</CellSize></Display>", cell, 4},
        {"<Display><CellSize>1</CellSize></Display>", cell, 4},
        {"<Display><CellSize>20</CellSize></Display>", cell, 20},
        {"<Display><CellSize> 9 mm</CellSize></Display>", cell, 9},
        {"<Display><Gain><Chest>3</Chest></Gain></Display>", limb, 0},
        {"<Display><Gain><Chest>3</Chest></Gain></Display>", chest, 3},
        {"<Display><CellSize>5</CellSize></Display>", limb, 2},
        {"<Display><Speed>3</Speed></Display>", speed, 1},
        {"<Display/>", speed, 0},  // a present group with the element missing reads 0
        {"<Display><Rhythm><Ch1>12</Ch1></Rhythm></Display>", lead1, 1},
        {"<Display><Rhythm><Ch1>11</Ch1></Rhythm></Display>", lead1, 11},
        {"<Design><ID>-1</ID></Design>", design, -1},
        {"<Design><ID>31</ID></Design>", design, 3},
        {"<Design><ID>-2</ID></Design>", design, 3},
        {"<Design><ID>30</ID></Design>", design, 30},
        {"<Design/>", design, 0},
        {"<Control><Glass><Magnification>1</Magnification></Glass></Control>", magnification, 3},
        {"<Control><Glass><Width>1025</Width></Glass></Control>", width, 500},
        {"<Control><Glass><Width>1024</Width></Glass></Control>", width, 1024},
        {"<Control><Glass/></Control>", shape, 0},
        {"<Control><Fit><Zoom>0</Zoom></Fit></Control>", fit, 3},
        {"<Control><Fit><Zoom>2</Zoom></Fit></Control>", fit, 2},
        {"<Control/>", fit, 3},
    };
    const fs::path path = Scratch("ctrloption_ranges") / "display.xml";
    for (const Case& c : cases) {
        // Truncating matters because the cases share one path: a shorter body would otherwise be
        // followed by the tail of a longer one. The stream closes at the semicolon, before Open
        // reads the file.
        std::ofstream(path, std::ios::trunc) << "<?xml version='1.0' encoding='UTF-8'?>\n"
                                                "<TESSARIN_ECG_DISPLAY_SETTING>"
                                             << c.body << "</TESSARIN_ECG_DISPLAY_SETTING>\n";
        VyxRECtrlOption option;
        // A value out of range is no failure; Open still succeeds and only that field falls back.
        ASSERT_TRUE(option.Open(Wide(path))) << c.body;
        EXPECT_EQ(c.field(option), c.value) << c.body;
    }
}

TEST(VyxRECtrlOptionTest, FilesThatCannotBeUsedGiveTheDefaults)
{
    const fs::path dir = Scratch("ctrloption_bad");
    struct Case {
        const char* name;
        const char* bytes;
    };
    // The expected root must be the document's own root: the nested case holds a valid group one
    // level too deep and is still refused. The truncated case shows that values read before the
    // break are not kept.
    const Case cases[] = {
        {"other_root.xml", "<?xml version='1.0'?><OTHER><Display><CellSize>9</CellSize></Display></OTHER>"},
        {"nested_root.xml", "<OTHER><TESSARIN_ECG_DISPLAY_SETTING><Design><ID>5</ID></Design>"
                            "</TESSARIN_ECG_DISPLAY_SETTING></OTHER>"},
        {"garbage.xml", "\x01\x02 this is <no <xml at all"},
        {"truncated.xml", "<TESSARIN_ECG_DISPLAY_SETTING><Display><CellSize>9</CellSize>"},
        {"empty.xml", ""},
    };
    const VyxRECtrlOption defaults;
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        VyxRECtrlOption option;
        // Both fields are moved off their defaults first, so a failed Open that left the option
        // alone would be noticed. The date format is never read from a file, yet it is reset too.
        option.nCellSize = 11;
        option.strDateFormat = L"old";
        EXPECT_FALSE(option.Open(Wide(path))) << c.name;
        ExpectSameOption(option, defaults);
    }
    VyxRECtrlOption option;
    EXPECT_FALSE(option.Open(Wide(dir / "missing.xml")));
    EXPECT_FALSE(option.Save(Wide(dir / "no" / "folder" / "display.xml")));
    // Save fails when the folder is missing and does not create any part of the path.
    EXPECT_FALSE(fs::exists(dir / "no"));
}

} // namespace
