/*
 * Checks CV2DProperties from both of its sides, the numbered properties and the _2D XML section,
 * by setting values on one side and reading them on the other. Written sections are saved to a
 * file and read by xmllint, so the stored text is compared and not the objects that made it. The
 * last test goes through CV2DView: a command changes the registered properties, and a sink in
 * place of the setting manager records the section handed over. Get and SetProperty return 2 for
 * an id they handle and 0 for one they refuse.
 */
#include "TestHost.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXSettingManager.h"
#include "view2d/V2DView.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "view2d/V2DProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

int Get(CV2DProperties& properties, UINT id)
{
    // An unlikely start value, so that an id that returns 2 without writing anything shows up in
    // the caller's comparison.
    int value = -12345;
    EXPECT_EQ(properties.GetProperty(id, &value, nullptr), 2) << id;
    return value;
}

// Parses the fragment inside a _2D element and returns that root. The fragment must be
// well-formed; an empty one gives a section without groups.
IXMLDOMNodePtr Section(const char* inner)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(L"<_2D>") + CString(inner) + CString(L"</_2D>"));
    return document->GetdocumentElement();
}

// The value xmllint reads from the written section at the path below _2D.
std::string Written(const fs::path& file, const std::string& path)
{
    std::string output;
    // The path goes inside single quotes and must not contain one. XPath's string() gives an empty
    // text for a missing element as well as for an empty one, so an empty result does not prove
    // that the key is there.
    testkit::RunTool("xmllint --xpath 'string(/_2D/" + path + ")' " + testkit::Quote(file), &output);
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

TEST(PropertiesTest, AWrittenSectionHoldsEveryKeyWithItsValue)
{
    CV2DProperties properties;
    // Three values of different types are changed: an int, a text and a double. The other expected
    // values are those a new record holds.
    int rate = 5;
    properties.SetProperty(10117, &rate, nullptr);
    CString middle = L"CT,MR";
    properties.SetProperty(10140, &middle, nullptr);
    double offset = 1.5;
    properties.SetProperty(12028, &offset, nullptr);
    IXMLDOMNodePtr section = CreateXMLDocument(L"_2D", FALSE);
    EXPECT_EQ(properties.WritePropertyXML(section), 2);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "section.xml";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << plimsortest::Narrow(section->Getxml());

    // Values are compared as text: the double 1.5 is stored with six decimals, as 1.500000.
    const struct {
        const char* path;
        const char* value;
    } expected[] = {
        {"display/windowing", "1"},         {"display/scroll_zoom_rate", "5"},
        {"display/display_page_mid", "CT,MR"}, {"display/display_page_last", ""},
        {"display/wheel_scroll_level", "2"}, {"display/cine_speed", "20"},
        {"display/sync_all", "1"},           {"display/ignore_padding_value", "1"},
        {"rbutton/rbutton_mode", "2"},       {"rbutton/rbutton_windowing_horizontal", "2"},
        {"lrbutton/lrbutton_mode", "0"},     {"reset/filter", "1"},
        {"option/outline_width", "2"},       {"option/glass_size", "200"},
        {"option/zoom_offset", "1.500000"},  {"option/outline_color", "65535"},
        {"option/cross_outline_color", "255"}, {"save_option/confirm_dlg", "1"},
        {"save_option/inverse", "1"},        {"capture_option/scale_bar", "1"},
        {"capture_option/demographic", "1"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Written(file, e.path), e.value) << e.path;
    std::string count;
    // Counts the keys in all groups except the three named ones. This catches a key that is
    // missing or added, which the table above would not notice. The number must follow any change
    // to the written keys, here and in the command test below.
    testkit::RunTool("xmllint --xpath 'count(/_2D/*[not(self::dicom_display_v1 or self::layout_preset_seq or self::custom_zoom_seq)]/*)' " + testkit::Quote(file), &count);
    EXPECT_EQ(count, "52\n");
}

TEST(PropertiesTest, MissingGroupsAndKeysTakeTheirDefaults)
{
    // A missing group and a missing key have different defaults: 10205 is 3 without rbutton and 2
    // when rbutton lacks the key, while 10203 is 2 and 3. An empty key counts as missing, but text
    // that is no number reads as 0. The zoom of capture_option is taken only when a display group
    // is present too.
    const struct {
        const char* name;
        const char* section;
        UINT id;
        int expected;
    } cases[] = {
        {"no rbutton", "", 10205, 3},
        {"rbutton without the key", "<rbutton><rbutton_mode>1</rbutton_mode></rbutton>", 10205, 2},
        {"rbutton_mode key default", "<rbutton></rbutton>", 10200, 1},
        {"no option", "", 10203, 2},
        {"option without the width", "<option></option>", 10203, 3},
        {"empty key", "<option><outline_width></outline_width></option>", 10203, 3},
        {"text that is no number", "<display><cine_speed>fast</cine_speed></display>", 10201, 0},
        {"capture without display", "<capture_option><zoom>0</zoom></capture_option>", 10134, 1},
        {"capture with display", "<display/><capture_option><zoom>0</zoom></capture_option>", 10134, 0},
        {"display without capture", "<display/>", 10137, 1},
        {"value read", "<lrbutton><lrbutton_mode>2</lrbutton_mode></lrbutton>", 10240, 2},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that no value is left over from the section before.
        CV2DProperties properties;
        EXPECT_EQ(properties.ReceivePropertyXML(Section(c.section)), 2) << c.name;
        EXPECT_EQ(Get(properties, c.id), c.expected) << c.name;
    }
    // A new record holds 2 before any section is read. InitDefaultProperties then gives 3, the
    // same value as a section without the rbutton group.
    CV2DProperties fresh;
    EXPECT_EQ(Get(fresh, 10205), 2); // construction value
    EXPECT_EQ(fresh.InitDefaultProperties(), 2);
    EXPECT_EQ(Get(fresh, 10205), 3); // group default
}

TEST(PropertiesTest, TheGlassValuesAreAddedWhereMissing)
{
    // The option group is present but has neither glass key. Receiving it adds both to this very
    // node, so the caller's section is changed by being read.
    IXMLDOMNodePtr section = Section("<option><smart_zoom>0</smart_zoom></option>");
    CV2DProperties properties;
    properties.ReceivePropertyXML(section);
    EXPECT_EQ(Get(properties, 12027), 200);
    EXPECT_EQ(Get(properties, 10202), 0);
    EXPECT_EQ(plimsortest::Narrow(GetNodeText(SelectSingleNode(section, L"option/zoom_offset"))), "2.000000");
    EXPECT_EQ(plimsortest::Narrow(GetNodeText(SelectSingleNode(section, L"option/glass_size"))), "200");
    // The same record reads a second section, and the given 300 and 3.25 replace the 200 and 2.0
    // filled in before.
    IXMLDOMNodePtr given = Section("<option><glass_size>300</glass_size><zoom_offset>3.25</zoom_offset></option>");
    properties.ReceivePropertyXML(given);
    EXPECT_EQ(Get(properties, 12027), 300);
    double offset = 0.0;
    EXPECT_EQ(properties.GetProperty(12028, &offset, nullptr), 2);
    EXPECT_DOUBLE_EQ(offset, 3.25);
}

TEST(PropertiesTest, TheChangeMarkOfSyncAll)
{
    CV2DProperties properties;
    properties.ReceivePropertyXML(Section("<display><sync_all>1</sync_all></display>"));
    EXPECT_EQ(Get(properties, 12037), 0);
    // sync_all was read as 1, so setting 0 is a real change and raises the mark at 12037. Reading
    // the section alone had left it at 0.
    int off = 0;
    properties.SetProperty(12122, &off, nullptr);
    EXPECT_EQ(Get(properties, 12037), 1);
    EXPECT_EQ(properties.SetProperty(12037, &off, nullptr), 0); // get only
    // Writing clears the mark, even though the target is a new section that nobody keeps.
    properties.WritePropertyXML(CreateXMLDocument(L"_2D", FALSE));
    EXPECT_EQ(Get(properties, 12037), 0);
    int value = 0;
    EXPECT_EQ(properties.GetProperty(55555, &value, nullptr), 0);
    EXPECT_EQ(properties.SetProperty(55555, &value, nullptr), 0);
    CString last;
    EXPECT_EQ(properties.GetProperty(10141, &last, nullptr), 2);
    EXPECT_TRUE(last.IsEmpty());
}

} // namespace

namespace {

// Keeps the sections the settings hand over, as the setting manager does.
class SettingSink : public plimsortest::XmlSettings {
public:
    SettingSink() : XmlSettings(L"<viewer_config/>") {}
    // No setting is ever found here, so a recorded section cannot have been copied from a stored
    // one.
    IXMLDOMNodePtr GetSettingNode(CString) override { return nullptr; }
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        // The node is kept as text taken at the time of the call, so later changes to it do not
        // reach the record. A null node is recorded as an empty text.
        written.push_back({plimsortest::Narrow(group), plimsortest::Narrow(child),
                           node ? plimsortest::Narrow(node->Getxml()) : std::string()});
        return 1;
    }
    struct Section {
        std::string group, child, xml;
    };
    std::vector<Section> written;
};

} // namespace

TEST(PropertiesTest, CommandsThatChangeSettingsWriteTheSectionBack)
{
    plimsortest::Host host;
    ScopedLookups lookups;
    SettingSink sink;
    lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&sink));
    CV2DProperties properties;
    // 3 is a marker: finding it in the written section shows that the view used the record
    // registered below.
    int rate = 3;
    properties.SetProperty(10117, &rate, nullptr);
    host.properties.AddProperties(L"2D", &properties);
    CV2DView view(0);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "written_2d.xml";
    fs::create_directories(file.parent_path());
    // Each command marked true hands over exactly one section. The others, 5000 among them, also
    // return 2, so the return value does not tell whether anything was written.
    const struct {
        int id;
        bool writes;
    } cases[] = {{127, true}, {128, true}, {132, true}, {146, true}, {150, true}, {161, true}, {164, true},
                 {180, true}, {182, true}, {126, false}, {162, false}, {183, false}, {5000, false}};
    for (const auto& c : cases) {
        // Emptied for each case, so that the size counts the sections of this command alone.
        sink.written.clear();
        EXPECT_EQ(view.CmdExcute(c.id), 2) << c.id;
        // This must stop the test on failure, because the lines below read the first element.
        ASSERT_EQ(sink.written.size(), c.writes ? 1u : 0u) << c.id;
        if (!c.writes)
            continue;
        EXPECT_EQ(sink.written[0].group, "viewer_config");
        EXPECT_EQ(sink.written[0].child, "_2D");
        std::ofstream(file) << sink.written[0].xml;
        EXPECT_EQ(Written(file, "display/scroll_zoom_rate"), "3") << c.id;
        EXPECT_EQ(Written(file, "rbutton/rbutton_mode"), "2") << c.id;
        std::string count;
        // All 52 keys are expected after every command: the whole section is written, not just the
        // changed setting.
        testkit::RunTool("xmllint --xpath 'count(/_2D/*[not(self::dicom_display_v1 or self::layout_preset_seq or self::custom_zoom_seq)]/*)' " + testkit::Quote(file), &count);
        EXPECT_EQ(count, "52\n") << c.id;
    }
    // The host is declared first and outlives the properties, so they are taken out of its list
    // before they are destroyed.
    host.properties.RemoveProperties(&properties);
}
