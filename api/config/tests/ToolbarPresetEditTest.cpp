// Editing stored toolbar presets: added, changed and deleted presets with their default and
// context roles, read back from the stored configuration by xmllint; names with quotes are
// found as texts.
#include "ConfigTestHost.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"

#include <gtest/gtest.h>

namespace toolbarpresetedittest {

// The plain text of the third stored name, whose double quotes are written as entities in the XML
// below. The two match only after parsing.
constexpr char kQuoted[] = "Chest \"PA\" 'lat'";

// "First" is the default and the mammo context preset, "Second" the context preset and the quoted
// one has no role, so each role can be followed separately. The be_updated mark starts at 0 so
// that a later 1 must come from an edit.
constexpr const char kStored[] =
    "<viewer_config><General><Toolbar_Preset be_updated='0'>"
    "<Simple_Toolbar Simple_Default='First' Context_Toolbar='Second' Context_Toolbar_Mammo='First'>"
    "<Toolbox_Sequence Name='First' Display_Exam_List='' Only_Matched_HP_List='N'>"
    "<Toolbox Index='0' Caption='A'><Item ID='1' Module_Name='libCorbant.so'/></Toolbox></Toolbox_Sequence>"
    "<Toolbox_Sequence Name='Second'><Toolbox Index='0' Caption='B'/></Toolbox_Sequence>"
    "<Toolbox_Sequence Name=\"Chest &quot;PA&quot; 'lat'\"><Toolbox Index='0' Caption='C'/></Toolbox_Sequence>"
    "</Simple_Toolbar>"
    "<Advanced_Toolbar Advanced_Default='Only'><Toolbox_Sequence Name='Only'/></Advanced_Toolbar>"
    "</Toolbar_Preset></General></viewer_config>";

class Fixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.Load(kStored));
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        for (int i = 0; i < 2; ++i) {
            boxes[i].SetCaption(i == 0 ? L"Reading" : L"Measure");
            boxes[i].AddToolboxItem(_TOOLBOXITEM{static_cast<UINT>(6002 + i), i, L"libplimsor.so"}, i);
        }
        // The list only borrows the two boxes, which are members of the fixture and live as long
        // as it does.
        list = {&boxes[0], &boxes[1]};
    }
    // Each call writes the settings to the file again before querying it, so the answer reflects
    // the latest edit.
    std::string Read(const std::string& xpath)
    {
        return configtest::XPath(settings.Write("presets_edited.xml"), xpath);
    }
    // The presets' names of a type in document order, each followed by "|".
    std::string Names(const char* type)
    {
        // The count is read first because XPath is asked for one name at a time, by positions from
        // 1. A type without presets gives an empty string.
        std::string names;
        const int count = std::stoi(Read(std::string("count(//") + type + "/Toolbox_Sequence)"));
        for (int i = 1; i <= count; ++i)
            names += Read(std::string("string(//") + type + "/Toolbox_Sequence[" + std::to_string(i) + "]/@Name)") + "|";
        return names;
    }

    configtest::Lookups lookups;
    configtest::Settings settings;
    CVGUIControllerManager controllers;
    CVToolboxData boxes[2];
    std::vector<const CVToolboxData*> list;
};

} // namespace toolbarpresetedittest

using ToolbarPresetEdit = toolbarpresetedittest::Fixture;
using toolbarpresetedittest::kQuoted;
using toolbarpresetedittest::kStored;

TEST_F(ToolbarPresetEdit, AddWritesThePresetLastWithItsRolesAndToolboxes)
{
    // The exam list text is the preset's own name if asked for on the simple toolbar and otherwise
    // empty: "Third" stores "Third", while "Deep" on the advanced toolbar stores nothing despite
    // its 1. The matched flag becomes Y or N.
    struct Case {
        int type;
        const char* name;
        int asDefault, asContext, asMammo, examList, matched;
        const char* names;
        const char* defaultName;
        const char* context;
        const char* examListText;
        const char* matchedText;
    };
    const Case cases[] = {
        {1, "Third", 1, 1, 0, 1, 1, "First|Second|Chest \"PA\" 'lat'|Third|", "Third", "Third", "Third", "Y"},
        {1, "Fourth", 0, 0, 1, 0, 0, "First|Second|Chest \"PA\" 'lat'|Fourth|", "First", "Second", "", "N"},
        // On the advanced toolbar the simple toolbar's roles change nothing.
        {2, "Deep", 1, 1, 1, 1, 0, "Only|Deep|", "Deep", "Second", "", "N"},
    };
    for (const Case& c : cases) {
        // Each case starts from the stored text again; otherwise "Third" would still be among the
        // names expected for "Fourth".
        ASSERT_TRUE(settings.Load(kStored));
        const char* type = c.type == 1 ? "Simple_Toolbar" : "Advanced_Toolbar";
        // The name can be put between single quotes here because none of the added names contains
        // one.
        const std::string preset = std::string("//") + type + "/Toolbox_Sequence[@Name='" + c.name + "']";
        ASSERT_EQ(controllers.AddToolbarPreset(list, c.type, CString(c.name), c.asDefault, c.asContext, c.asMammo,
                                               c.examList, c.matched),
                  1)
            << c.name;
        EXPECT_EQ(Names(type), c.names);
        EXPECT_EQ(Read(std::string("string(//") + type + "/@" + (c.type == 1 ? "Simple" : "Advanced") + "_Default)"),
                  c.defaultName);
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar)"), c.context) << c.name;
        // Only "Fourth" takes the mammo role. "Deep" asks for it too, but as an advanced preset it
        // leaves "First" in place.
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar_Mammo)"), c.asMammo && c.type == 1 ? c.name : "First");
        EXPECT_EQ(Read("string(" + preset + "/@Display_Exam_List)"), c.examListText);
        EXPECT_EQ(Read("string(" + preset + "/@Only_Matched_HP_List)"), c.matchedText);
        // A new preset has Display_Exam_List as its first attribute and Name as its third, unlike
        // the stored "First", which begins with Name.
        EXPECT_EQ(Read("concat(name(" + preset + "/@*[1]), ' ', name(" + preset + "/@*[3]))"),
                  "Display_Exam_List Name");
        // Toolboxes are numbered from 0 in list order, so the second box has Index 1 and holds
        // tool 6003.
        EXPECT_EQ(Read("concat(" + preset + "/Toolbox[1]/@Index, ' ', " + preset + "/Toolbox[1]/@Caption, ' ', " + preset +
                       "/Toolbox[2]/@Index, ' ', " + preset + "/Toolbox[2]/Item/@ID, ' ', " + preset +
                       "/Toolbox[2]/Item/@Module_Name)"),
                  "0 Reading 1 6003 libplimsor.so");
        EXPECT_EQ(Read("string(//Toolbar_Preset/@be_updated)"), "1");
        EXPECT_TRUE(configtest::WellFormed(settings.Write("presets_edited.xml")));
    }
}

TEST_F(ToolbarPresetEdit, AddingATakenNameFailsButKeepsTheRolesAskedFor)
{
    // The name is already there, so the call returns 0 and the count stays at 3, yet the default
    // and context attributes have moved to it. A result of 0 therefore does not mean that nothing
    // changed.
    EXPECT_EQ(controllers.AddToolbarPreset(list, 1, CString(kQuoted), 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(Read("count(//Simple_Toolbar/Toolbox_Sequence)"), "3");
    EXPECT_EQ(Read("string(//Simple_Toolbar/@Simple_Default)"), kQuoted);
    EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar)"), kQuoted);
    // The be_updated mark stays 0 on this path, although two attributes differ from the stored
    // text.
    EXPECT_EQ(Read("string(//Toolbar_Preset/@be_updated)"), "0");
    // Only types 1 and 2 name a toolbar; 3 is refused.
    EXPECT_EQ(controllers.AddToolbarPreset(list, 3, L"Any", 1, 0, 0, 0, 0), 0);
}

TEST_F(ToolbarPresetEdit, EditRewritesInPlaceAndMovesOnlyTheRolesAskedFor)
{
    struct Case {
        const char* oldName;
        const char* newName;
        int asDefault, asContext;
        const char* names;
        const char* defaultName;
        const char* context;
    };
    // The names column shows that a renamed preset keeps its position: "Renamed" stays second and
    // "Primary" first. In the last case both roles are asked for, so they take the new name with
    // its mixed quotes.
    const Case cases[] = {
        // The context preset renamed without as-context: the attribute keeps the old name.
        {"Second", "Renamed", 0, 0, "First|Renamed|Chest \"PA\" 'lat'|", "First", "Second"},
        // Edited under its own name without as-context: the role is dropped.
        {"Second", "Second", 0, 0, "First|Second|Chest \"PA\" 'lat'|", "First", ""},
        // The default renamed without as-default: the default keeps the old name.
        {"First", "Primary", 0, 0, "Primary|Second|Chest \"PA\" 'lat'|", "First", "Second"},
        {kQuoted, "It's \"new\"", 1, 1, "First|Second|It's \"new\"|", "It's \"new\"", "It's \"new\""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settings.Load(kStored));
        ASSERT_EQ(controllers.EditToolbarPreset(list, 1, CString(c.oldName), CString(c.newName), c.asDefault,
                                                c.asContext, 0, 1, 1),
                  1)
            << c.oldName;
        EXPECT_EQ(Names("Simple_Toolbar"), c.names) << c.oldName;
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Simple_Default)"), c.defaultName) << c.oldName;
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar)"), c.context) << c.oldName;
        EXPECT_EQ(Read("string(//Toolbar_Preset/@be_updated)"), "1");
    }
    // The first preset's toolboxes replaced and numbered from 0; its attributes keep their place.
    ASSERT_TRUE(settings.Load(kStored));
    ASSERT_EQ(controllers.EditToolbarPreset(list, 1, L"First", L"First", 0, 0, 1, 0, 1), 1);
    // The preset is addressed by position, so these reads do not depend on its name.
    const std::string first = "//Simple_Toolbar/Toolbox_Sequence[1]";
    EXPECT_EQ(Read("concat(name(" + first + "/@*[1]), ' ', name(" + first + "/@*[2]), ' ', name(" + first + "/@*[3]))"),
              "Name Display_Exam_List Only_Matched_HP_List");
    // The stored preset had one toolbox and the list has two, so a count of 2 shows replacement;
    // appending would give 3. The matched flag turns the stored N into Y.
    EXPECT_EQ(Read("concat(count(" + first + "/Toolbox), ' ', " + first + "/Toolbox[2]/@Index, ' ', " + first +
                   "/@Only_Matched_HP_List, ' ', //Simple_Toolbar/@Context_Toolbar_Mammo)"),
              "2 1 Y First");

    // A missing preset or type stores nothing, not even the roles.
    ASSERT_TRUE(settings.Load(kStored));
    // The counter is set back so that only the two failing calls below are counted.
    settings.stores = 0;
    // All three roles are asked for, but the default stays "First". This differs from adding a
    // taken name, where the roles move although the call fails.
    EXPECT_EQ(controllers.EditToolbarPreset(list, 1, L"Gone", L"New", 1, 1, 1, 0, 0), 0);
    EXPECT_EQ(controllers.EditToolbarPreset(list, 0, L"First", L"New", 1, 1, 1, 0, 0), 0);
    EXPECT_EQ(settings.stores, 0);
    EXPECT_EQ(Read("string(//Simple_Toolbar/@Simple_Default)"), "First");
}

TEST_F(ToolbarPresetEdit, DeleteMovesTheDefaultToTheFirstOtherAndDropsContextRoles)
{
    struct Case {
        int type;
        const char* name;
        const char* names;
        const char* defaultName;
        const char* context;
        const char* mammo;
    };
    // Deleting "First" hands the default to "Second", the first one left, and empties the mammo
    // role, while the context role of "Second" stays. Deleting "Second" empties only the context
    // role, and the quoted preset had none to lose.
    const Case cases[] = {
        {1, "First", "Second|Chest \"PA\" 'lat'|", "Second", "Second", ""},
        {1, "Second", "First|Chest \"PA\" 'lat'|", "First", "", "First"},
        {1, kQuoted, "First|Second|", "First", "Second", "First"},
        // The only preset: the default keeps naming it.
        {2, "Only", "", "Only", "Second", "First"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settings.Load(kStored));
        ASSERT_EQ(controllers.DeleteToolbarPreset(c.type, CString(c.name)), 1) << c.name;
        const char* type = c.type == 1 ? "Simple_Toolbar" : "Advanced_Toolbar";
        EXPECT_EQ(Names(type), c.names) << c.name;
        EXPECT_EQ(Read(std::string("string(//") + type + "/@" + (c.type == 1 ? "Simple" : "Advanced") + "_Default)"),
                  c.defaultName);
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar)"), c.context) << c.name;
        EXPECT_EQ(Read("string(//Simple_Toolbar/@Context_Toolbar_Mammo)"), c.mammo) << c.name;
        EXPECT_EQ(Read("string(//Toolbar_Preset/@be_updated)"), "1");
    }
    // The only advanced preset gone, the default load finds none: an empty list under the name.
    CVToolboxDataManager data;
    // This relies on the last case of the loop having deleted "Only" without a reload after it.
    // The load still returns 1, so success does not mean that any toolbox was found.
    EXPECT_EQ(controllers.GetToolbarPreset(&data, L"Only", 2, 1), 1);
    EXPECT_EQ(data.GetToolboxDataCount(2), 0);
    ASSERT_TRUE(settings.Load(kStored));
    settings.stores = 0;
    // A name that only an XPath would match ("'] | //*[@Name='") deletes nothing.
    EXPECT_EQ(controllers.DeleteToolbarPreset(1, L"x'] | //Toolbox_Sequence[@Name='First"), 0);
    // Names are compared with their case, so "first" does not match "First".
    EXPECT_EQ(controllers.DeleteToolbarPreset(1, L"first"), 0);
    EXPECT_EQ(controllers.DeleteToolbarPreset(2, L"Nope"), 0);
    EXPECT_EQ(settings.stores, 0);
    // The three simple presets and the one advanced preset are all still there.
    EXPECT_EQ(Read("count(//Toolbox_Sequence)"), "4");
}
