// The GUI controller manager: the controller registry, the generated, kept and repaired
// toolbar presets, and loading a preset's toolboxes from Python-written configurations.
#include "ConfigTestHost.h"

#include "api/config/LoadedModule.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "base/Library.h"
#include "base/StringArray.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace guicontrollermanagertest {

constexpr const wchar_t* kOwn = L"libCorbant.so";

// A module's controller: three buttons, default toolboxes of both types and one preset.
class PresetController : public CVGUIController {
public:
    explicit PresetController(int high = 0, std::vector<std::string>* calls = nullptr)
        : CVGUIController(high), m_calls(calls)
    {
    }
    int MakeGUIData(int) override
    {
        // The log shows the order in which the manager calls its controllers; without a vector
        // nothing is recorded.
        if (m_calls != nullptr)
            m_calls->push_back(IsHighPriority() != 0 ? "high" : "plain");
        return 1;
    }
    int MakeToolboxData(CVToolboxDataManager* manager, int) override
    {
        // The toolbox is looked up, not created: if the manager has none of this type, caption and
        // index, the controller adds nothing.
        if (CVToolboxData* box = manager->FindToolboxData(1, L"Default1", 0)) {
            box->AddToolboxItem(_TOOLBOXITEM{6002, 0, kOwn}, 0);
            box->AddToolboxItem(_TOOLBOXITEM{6003, 1, kOwn}, 1);
        }
        if (CVToolboxData* box = manager->FindToolboxData(2, L"Default4", 3))
            box->AddToolboxItem(_TOOLBOXITEM{6019, 3, kOwn}, 3);
        return 1;
    }
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    // Claims 6002 alone, so a test can tell a handled command from one that reached the controller
    // and was declined.
    int OnCmd(HWND, HINSTANCE, UINT command) override { return command == 6002 ? 1 : 0; }
    int RegisterDefaultToolbar(CVToolbarPresetMap* presets) override
    {
        // operator[] inserts a null pointer for a new name, and the reference lets the new manager
        // be stored in the map itself. If the preset is already there, its manager is reused and
        // the toolbox is added to it.
        CVToolboxDataManager*& manager = (*presets)[L"Mammo_Default"];
        if (manager == nullptr)
            manager = new CVToolboxDataManager;
        CVToolboxData box;
        box.SetCaption(L"Mammo");
        box.AddToolboxItem(_TOOLBOXITEM{6015, -1, kOwn}, -1);
        manager->AddToolboxData(1, box, -1);
        return 1;
    }

private:
    std::vector<std::string>* m_calls;
};

std::filesystem::path PluginFile(const char* name)
{
    return std::filesystem::path(CONFIG_TEST_PLUGINS) / name;
}

// The stand-in modules of the plug-ins, loaded once for the test program.
void LoadPlugins()
{
    // libZeltoEndo.so is left out on purpose: later tests need a module that exists on disk but is
    // not loaded.
    for (const char* name : {"libHalvex.so", "libplimsor.so", "libZeltoMPR.so", "libZeltoVR.so", "libZeltoMIP.so"})
        ASSERT_NE(LoadLibraryW(CString(PluginFile(name).wstring().c_str())), nullptr) << name;
}

class Fixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The modules and lookups must be in place before the manager is used, since it finds
        // settings and buttons through them.
        LoadPlugins();
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        lookups.Set(corbant::kViewerGUIDataManager, &registry);
        lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
        own = FindLoadedModule(kOwn);
        controllers.AddGUIController(own, new PresetController);
        // These are the four tools that PresetController puts into its toolboxes and its preset.
        for (UINT id : {6002u, 6003u, 6015u, 6019u})
            Register(kOwn, id);
    }
    void TearDown() override
    {
        // Both are emptied here while the lookups still answer, because the members are destroyed
        // only after TearDown.
        controllers.UnInitialize();
        registry.UnInitialize();
    }
    void Register(const wchar_t* module, UINT id)
    {
        _BUTTON_INFO info;
        info.Group = L"Common";
        info.CommandID = id;
        info.moduleFileName = module;
        registry.AddBtnInfo(info);
    }
    // The configuration of a Toolbar_Preset element that a Python script builds as tp.
    void LoadPython(const std::string& body)
    {
        const auto script = std::filesystem::path(PELIDOR_TEST_TMP) / "config.py";
        const auto out = std::filesystem::path(PELIDOR_TEST_TMP) / "config.xml";
        std::filesystem::create_directories(PELIDOR_TEST_TMP);
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before Python starts.
        std::ofstream(script) << "import xml.etree.ElementTree as ET\n"
                                 "root = ET.Element('viewer_config')\n"
                                 "general = ET.SubElement(root, 'General')\n"
                                 "tp = ET.SubElement(general, 'Toolbar_Preset')\n"
                                 "def seq(parent, name, boxes):\n"
                                 "    s = ET.SubElement(parent, 'Toolbox_Sequence')\n"
                                 "    if name is not None: s.set('Name', name)\n"
                                 "    for i, (caption, items) in enumerate(boxes):\n"
                                 "        b = ET.SubElement(s, 'Toolbox', Index=str(i), Caption=caption)\n"
                                 "        for (i2, m) in items: ET.SubElement(b, 'Item', ID=str(i2), Module_Name=m)\n"
                                 "    return s\n"
                              << body << "\nET.ElementTree(root).write(" << testkit::Quote(out) << ")\n";
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script)), 0);
        std::ifstream in(out);
        ASSERT_TRUE(settings.Load(std::string(std::istreambuf_iterator<char>(in), {})));
    }
    // A missing toolbox and one without items both give an empty list, so tests that care about
    // the difference check the toolbox count as well.
    std::vector<std::pair<UINT, std::string>> Tools(const CVToolboxDataManager& data, int type, int index)
    {
        std::vector<std::pair<UINT, std::string>> tools;
        if (const CVToolboxData* box = data.GetToolboxData(type, index))
            for (int i = 0; i < box->GetToolboxItemCount(); ++i)
                tools.emplace_back(box->GetToolboxItem(i)->id, configtest::Narrow(box->GetToolboxItem(i)->module));
        return tools;
    }

    // Declared first and therefore destroyed last: the managers below go away while the table is
    // still installed.
    configtest::Lookups lookups;
    configtest::Settings settings;
    CVGUIDataManager registry;
    CVGUIControllerManager controllers;
    HMODULE own = nullptr;
};

} // namespace guicontrollermanagertest

using GUIControllerManagerTest = guicontrollermanagertest::Fixture;

TEST_F(GUIControllerManagerTest, RegistryOfControllers)
{
    std::vector<std::string> calls;
    CVGUIControllerManager manager;
    auto* plain = new guicontrollermanagertest::PresetController(0, &calls);
    auto* high = new guicontrollermanagertest::PresetController(1, &calls);
    EXPECT_EQ(manager.GetGUIController(0), nullptr);
    // The handles 1 to 3 are mere keys here and name no module.
    EXPECT_EQ(manager.AddGUIController(reinterpret_cast<HINSTANCE>(1), plain), 1);
    EXPECT_EQ(manager.AddGUIController(reinterpret_cast<HINSTANCE>(2), high), 1);
    // Lives on the stack, so the manager must not keep it. Handle 2 is already taken, and the 0
    // below says that the object was refused.
    guicontrollermanagertest::PresetController refused;
    EXPECT_EQ(manager.AddGUIController(reinterpret_cast<HINSTANCE>(2), &refused), 0);
    EXPECT_EQ(manager.GetGUIControllerSize(), 2);
    EXPECT_EQ(manager.GetGUIController(9), manager.GetGUIController(1)) << "past the end: the last";
    EXPECT_EQ(manager.MakeGUIData(1), 1);
    // The high-priority controller is called first although it was added second.
    EXPECT_EQ(calls, (std::vector<std::string>{"high", "plain"}));
    EXPECT_EQ(manager.OnCmd(nullptr, reinterpret_cast<HINSTANCE>(1), 6002), 1);
    EXPECT_EQ(manager.OnCmd(nullptr, reinterpret_cast<HINSTANCE>(1), 6003), 0);
    // No controller is registered for handle 3, so even 6002, which PresetController handles,
    // gives 0.
    EXPECT_EQ(manager.OnCmd(nullptr, reinterpret_cast<HINSTANCE>(3), 6002), 0);
    EXPECT_EQ(manager.UnInitialize(), 1);
    EXPECT_EQ(manager.GetGUIControllerSize(), 0);
}

TEST_F(GUIControllerManagerTest, DefaultsAreRebuiltUntilTheUserChangesThem)
{
    // A General element with no presets at all is enough for Initialize to build them.
    ASSERT_TRUE(settings.Load("<viewer_config><General/></viewer_config>"));
    EXPECT_EQ(controllers.Initialize(), 1);
    auto file = settings.Write("presets_generated.xml");
    using configtest::XPath;
    EXPECT_EQ(XPath(file, "string(//Toolbar_Preset/@be_updated)"), "0");
    EXPECT_EQ(XPath(file, "string(//Simple_Toolbar/@Simple_Default)"), "Simple_Default");
    EXPECT_EQ(XPath(file, "string(//Advanced_Toolbar/@Advanced_Default)"), "Advanced_Default");
    // The two are Simple_Default, built from the type 1 toolboxes, and Mammo_Default, which the
    // controller registered itself.
    EXPECT_EQ(XPath(file, "count(//Simple_Toolbar/Toolbox_Sequence)"), "2");
    // concat takes the first matching node, so this reads the first caption and the number of
    // items: Default1 holds 6002 and 6003.
    EXPECT_EQ(XPath(file, "concat(//Toolbox_Sequence[@Name='Simple_Default']/Toolbox/@Caption, ' ', "
                          "count(//Toolbox_Sequence[@Name='Simple_Default']/Toolbox/Item))"),
              "Default1 2");
    EXPECT_EQ(XPath(file, "string(//Toolbox_Sequence[@Name='Simple_Default']/Toolbox/Item[2]/@ID)"), "6003");
    EXPECT_EQ(XPath(file, "string(//Toolbox_Sequence[@Name='Mammo_Default']/Toolbox/Item/@ID)"), "6015");
    // The one advanced tool comes from Default4, the type 2 toolbox that the controller fills at
    // index 3.
    EXPECT_EQ(XPath(file, "concat(//Advanced_Toolbar/Toolbox_Sequence/@Name, ' ', "
                          "//Advanced_Toolbar//Item/@ID, ' ', //Advanced_Toolbar//Item/@Module_Name)"),
              "Advanced_Default 6019 libCorbant.so");

    CVToolboxDataManager data;
    // With 1 as the last argument an unknown preset falls back to the stored default, and the data
    // carries the default's name. With 0 the unknown name is kept and the list stays empty.
    EXPECT_EQ(controllers.GetToolbarPreset(&data, L"Nope", 1, 1), 1);
    EXPECT_EQ(data.GetTBPresetName(1), CString(L"Simple_Default"));
    EXPECT_EQ(Tools(data, 1, 0), (std::vector<std::pair<UINT, std::string>>{{6002, "libCorbant.so"}, {6003, "libCorbant.so"}}));
    EXPECT_EQ(data.GetToolboxData(1, 0)->GetCaption(), CString(L"Default1"));

    // A start with other modules regenerates the generated presets.
    delete controllers.RemoveGUIController(own);
    EXPECT_EQ(controllers.Initialize(), 1);
    file = settings.Write("presets_regenerated.xml");
    // The two left are Simple_Default and Advanced_Default, both still written although they have
    // no toolboxes.
    EXPECT_EQ(XPath(file, "count(//Toolbox_Sequence)"), "2") << "no module, no toolboxes, no Mammo preset";
    EXPECT_EQ(XPath(file, "count(//Toolbox)"), "0");
}

TEST_F(GUIControllerManagerTest, UserPresetsAreKeptAndRepaired)
{
    // be_updated 1 marks the presets as the user's. The simple toolbar has an empty default name
    // and two sequences without a usable name; the advanced one is complete, though its preset is
    // empty.
    LoadPython("tp.set('be_updated', '1')\n"
               "s = ET.SubElement(tp, 'Simple_Toolbar', Simple_Default='')\n"
               "seq(s, 'Mine', [('Box', [(6003, 'libCorbant.so')])])\n"
               "seq(s, None, [('Lost', [(6002, 'libCorbant.so')])])\n"
               "seq(s, '', [])\n"
               "a = ET.SubElement(tp, 'Advanced_Toolbar', Advanced_Default='Mine')\n"
               "seq(a, 'Mine', [])\n");
    EXPECT_EQ(controllers.Initialize(), 1);
    const auto file = settings.Write("presets_kept.xml");
    using configtest::XPath;
    EXPECT_EQ(XPath(file, "string(//Toolbar_Preset/@be_updated)"), "1");
    // The empty default is replaced by the name of the standard preset, which is now present next
    // to the user's Mine.
    EXPECT_EQ(XPath(file, "string(//Simple_Toolbar/@Simple_Default)"), "Simple_Default");
    EXPECT_EQ(XPath(file, "count(//Simple_Toolbar/Toolbox_Sequence[not(@Name) or @Name=''])"), "0");
    EXPECT_EQ(XPath(file, "count(//Simple_Toolbar/Toolbox_Sequence[@Name='Simple_Default']/Toolbox)"), "1");
    EXPECT_EQ(XPath(file, "count(//Simple_Toolbar/Toolbox_Sequence[@Name='Mine']/Toolbox/Item)"), "1");
    EXPECT_EQ(XPath(file, "count(//Simple_Toolbar/Toolbox_Sequence[@Name='Mammo_Default'])"), "1");
    EXPECT_EQ(XPath(file, "string(//Advanced_Toolbar/@Advanced_Default)"), "Mine");
    // The user's empty preset stays, and no standard one is added beside it.
    EXPECT_EQ(XPath(file, "count(//Advanced_Toolbar/Toolbox_Sequence)"), "1");

    // A second start changes nothing more.
    EXPECT_EQ(controllers.Initialize(), 1);
    // Three simple presets, Mine, Simple_Default and Mammo_Default, and one advanced: repairing a
    // repaired document adds nothing.
    EXPECT_EQ(configtest::XPath(settings.Write("presets_kept2.xml"), "count(//Toolbox_Sequence)"), "4");
    CStringArray names;
    EXPECT_EQ(controllers.GetToolbarPresetInfo(1, names), 1);
    EXPECT_EQ(names.GetSize(), 3);
    EXPECT_EQ(controllers.GetNumOfToolbarPreset(1), 3);
    // An unknown toolbar type gives -1, which keeps it apart from a type with no presets.
    EXPECT_EQ(controllers.GetNumOfToolbarPreset(3), -1);
    EXPECT_EQ(controllers.GetDefaultToolbarPreset(2), CString(L"Mine"));
}

// One preset "P" of the simple toolbar per case, loaded into a toolbox data manager.
TEST_F(GUIControllerManagerTest, StoredToolsResolveToLoadedModulesOnly)
{
    using ToolList = std::vector<std::pair<UINT, std::string>>;
    struct Case {
        const char* name;
        std::string items;    // Python list of (id, module)
        // Buttons added for this case on top of the four the fixture registers.
        std::vector<std::pair<const wchar_t*, UINT>> registered; // further buttons
        ToolList loaded;      // the first toolbox; empty: no toolbox
        const char* updated;  // be_updated after the load
    };
    // An existing library that LoadPlugins leaves out; naming it by its full path in an item must
    // not bring it in.
    const std::string endo = guicontrollermanagertest::PluginFile("libZeltoEndo.so").string();
    // Tool 7016 of ZeltoVR.dll becomes 3002 of ZeltoMPR.dll if that button is registered, and the
    // mark turns to 1; without the target the tool is dropped and the mark stays 0. Corbant.dll
    // counts as libCorbant.so, so the second 6002 is a duplicate, and 7017 is dropped as the
    // equivalent of 3004, which came first. An id is read up to its first non-digit: 6003x gives
    // 6003, abc gives nothing. Of 10,000 ids the four registered ones remain, and fifty repeats of
    // 6002 add none.
    const Case cases[] = {
        {"_V9. name", "[(6002, 'Corbant_V9.whatever')]", {}, {{6002, "libCorbant.so"}}, "0"},
        {"module not loaded", "[(6002, 'Nowhere.dll'), (6003, 'libCorbant.so')]", {}, {{6003, "libCorbant.so"}}, "0"},
        {"no tool resolves", "[(6002, 'Nowhere.dll')]", {}, {}, "0"},
        {"moved tool", "[(7016, 'ZeltoVR.dll')]", {{L"ZeltoMPR.dll", 3002}}, {{3002, "ZeltoMPR.dll"}}, "1"},
        {"moved tool, target absent", "[(7016, 'ZeltoVR.dll')]", {}, {}, "0"},
        {"duplicates and equivalents",
         "[(6002, 'libCorbant.so'), (6002, 'Corbant.dll'), (3004, 'ZeltoMPR.dll'), (7017, 'ZeltoVR.dll')]",
         {{L"ZeltoMPR.dll", 3004}, {L"ZeltoVR.dll", 7017}},
         {{6002, "libCorbant.so"}, {3004, "ZeltoMPR.dll"}},
         "0"},
        {"module paths", "[(6002, '" + endo + "'), (6002, '../libCorbant.so'), (6002, 'x\\\\libCorbant.so')]", {}, {},
         "0"},
        {"non-numeric id", "[('abc', 'libCorbant.so'), ('6003x', 'libCorbant.so')]", {}, {{6003, "libCorbant.so"}},
         "0"},
        {"10,000 items", "[(i, 'libCorbant.so') for i in range(10000)] + [(6002, 'libCorbant.so')] * 50", {},
         {{6002, "libCorbant.so"}, {6003, "libCorbant.so"}, {6015, "libCorbant.so"}, {6019, "libCorbant.so"}}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [module, id] : c.registered)
            Register(module, id);
        // The second toolbox is empty in each case, so a count of 1 also shows that it was
        // dropped.
        LoadPython("tp.set('be_updated', '0')\n"
                   "s = ET.SubElement(tp, 'Simple_Toolbar', Simple_Default='P')\n"
                   "seq(s, 'P', [('Box', " + c.items + "), ('Empty', [])])\n");
        CVToolboxDataManager data;
        EXPECT_EQ(controllers.GetToolbarPreset(&data, L"P", 1, 0), 1);
        EXPECT_EQ(data.GetToolboxDataCount(1), c.loaded.empty() ? 0 : 1) << "toolboxes without tools are dropped";
        EXPECT_EQ(Tools(data, 1, 0), c.loaded);
        const auto file = settings.Write("preset_case.xml");
        EXPECT_EQ(configtest::XPath(file, "string(//Toolbar_Preset/@be_updated)"), c.updated);
        if (std::string(c.updated) == "1") {
            // The move is written back to the stored item, not just applied to the loaded data.
            EXPECT_EQ(configtest::XPath(file, "concat(//Item/@Module_Name, ' ', //Item/@ID)"), "ZeltoMPR.dll 3002");
        }
        // RTLD_NOLOAD returns a handle only for a library that is already in the process, so null
        // shows that loading the preset did not open it.
        EXPECT_EQ(dlopen(endo.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr) << "a configured path is never loaded";
        // Buttons registered for one case would let tools of the next one resolve, so the registry
        // goes back to the fixture's four.
        registry.UnInitialize();
        for (UINT id : {6002u, 6003u, 6015u, 6019u})
            Register(guicontrollermanagertest::kOwn, id);
    }
}

TEST_F(GUIControllerManagerTest, ContextToolbarsAndPresetFlags)
{
    // P is the 2D context preset with three columns. The mammography flag is set to -1 and its
    // preset name is empty.
    LoadPython("tp.set('be_updated', '1')\n"
               "tp.set('Show_Context_TB', '1')\n"
               "tp.set('Show_Context_TB_Mammo', '-1')\n"
               "s = ET.SubElement(tp, 'Simple_Toolbar', Simple_Default='P', Context_Toolbar='P', "
               "CON_TB_COLCOUNT='3', Context_Toolbar_Mammo='')\n"
               "p = seq(s, 'P', [('Box', [(6002, 'libCorbant.so')])])\n"
               "p.set('Display_Exam_List', 'P')\n"
               "p.set('Only_Matched_HP_List', 'Y')\n"
               "q = seq(s, 'Q', [('Box', [(6002, 'libCorbant.so')])])\n"
               "q.set('Display_Exam_List', 'P')\n");
    CVToolboxDataManager data;
    controllers.GetToolbarPreset(&data, L"P", 1, 0);
    // CON_TB_COLCOUNT applies to P because Context_Toolbar names it; Q has the same tools but gets
    // two columns.
    EXPECT_EQ(data.GetToolboxData(1, 0)->GetColCount(), 3);
    controllers.GetToolbarPreset(&data, L"Q", 1, 0);
    EXPECT_EQ(data.GetToolboxData(1, 0)->GetColCount(), 2);
    EXPECT_EQ(controllers.IsContextToolbar(L"2D"), 1);
    EXPECT_EQ(controllers.IsContextToolbar(L"Mammo"), 0);
    EXPECT_EQ(controllers.IsContextToolbar(L"3D"), 0);
    // The call changes the stored flag from -1 to 1, yet the toolbar stays off: the flag counts
    // only together with a preset name.
    controllers.ShowContextToolbar(1, 1);
    EXPECT_EQ(controllers.IsContextToolbar(L"Mammo"), 0) << "no mammography context preset";
    EXPECT_EQ(configtest::XPath(settings.Write("context.xml"), "string(//Toolbar_Preset/@Show_Context_TB_Mammo)"), "1");
    EXPECT_EQ(controllers.GetContextToolbarPreset(L""), CString(L"P"));
    // P and Q carry the same Display_Exam_List value, P, but only P answers 1.
    EXPECT_EQ(controllers.IsShowDisplayListPreset(L"P", 1), 1);
    EXPECT_EQ(controllers.IsShowDisplayListPreset(L"Q", 1), 0);
    EXPECT_EQ(controllers.IsShowOnlyMatcheHPlistPreset(L"P", 1), 1);
    EXPECT_EQ(controllers.IsShowOnlyMatcheHPlistPreset(L"Q", 1), 0);
    // A null data manager is accepted and still gives 1, while a type without an element, or an
    // unknown type such as 5, gives 0.
    EXPECT_EQ(controllers.GetToolbarPreset(nullptr, L"P", 1, 0), 1);
    EXPECT_EQ(controllers.GetToolbarPreset(&data, L"P", 2, 1), 0) << "no advanced toolbar";
    EXPECT_EQ(controllers.GetToolbarPreset(&data, L"P", 5, 1), 0);

    // A missing default names a missing preset: an empty list and the name all the same.
    controllers.GetToolbarPreset(&data, L"Gone", 1, 0);
    EXPECT_EQ(data.GetToolboxDataCount(1), 0);
    EXPECT_EQ(data.GetTBPresetName(1), CString(L"Gone"));
}

TEST_F(GUIControllerManagerTest, MissingTypeElementsAreNoError)
{
    // Toolbar_Preset exists but holds neither toolbar element. Initialize accepts that, while
    // registering presets or loading one returns 0.
    LoadPython("tp.set('be_updated', '1')\n");
    EXPECT_EQ(controllers.Initialize(), 1);
    EXPECT_EQ(controllers.RegisterDefaultToolbar(), 0);
    CVToolboxDataManager data;
    EXPECT_EQ(controllers.GetToolbarPreset(&data, L"P", 1, 1), 0);
    EXPECT_TRUE(controllers.GetDefaultToolbarPreset(1).IsEmpty());
    // Without the General section there is no place for presets, and Initialize itself returns 0.
    ASSERT_TRUE(settings.Load("<viewer_config><Other/></viewer_config>"));
    EXPECT_EQ(controllers.Initialize(), 0);
}

// The equivalence tables against the stand-in modules: a candidate counts when its module is
// loaded and registered the button.
TEST_F(GUIControllerManagerTest, ToolsOfOtherFunctionUnits)
{
    struct Case {
        const wchar_t* module;
        UINT id;
        std::vector<std::pair<const wchar_t*, UINT>> registered;
        const wchar_t* toModule;
        UINT toId;
    };
    // The first three rows show the order of the candidates for 1012: ZeltoVR.dll wins over
    // ZeltoMPR.dll when both registered their button, the latter serves alone, and with neither
    // the tool stays as it is. The .so and .dll spellings match each other, and a replacement is
    // reported under its .dll name. Plimsor's 29026 stays although 6705 is registered, since that
    // button answers 29027 only; the ZeltoEndo.dll row stays unchanged too.
    const Case cases[] = {
        {L"ZeltoMIP.dll", 1012, {{L"ZeltoVR.dll", 7034}, {L"ZeltoMPR.dll", 3008}}, L"ZeltoVR.dll", 7034},
        {L"ZeltoMIP.dll", 1012, {{L"ZeltoMPR.dll", 3008}}, L"ZeltoMPR.dll", 3008},
        {L"ZeltoMIP.dll", 1012, {}, L"ZeltoMIP.dll", 1012},
        {L"ZeltoVR.dll", 7034, {{L"ZeltoMIP.dll", 1012}}, L"ZeltoMIP.dll", 1012},
        {L"ZeltoVR.dll", 7002, {{L"ZeltoMIP.dll", 1025}}, L"ZeltoMIP.dll", 1025},
        {L"libZeltoVR.so", 7017, {{L"libZeltoMPR.so", 3004}}, L"ZeltoMPR.dll", 3004},
        {L"Plimsor.dll", 29027, {{L"libHalvex.so", 6705}}, L"Halvex.dll", 6705},
        {L"libplimsor.so", 29021, {{L"Halvex.dll", 6700}}, L"Halvex.dll", 6700},
        {L"Plimsor.dll", 29026, {{L"Halvex.dll", 6705}}, L"Plimsor.dll", 29026},
        {L"ZeltoMPR.dll", 3006, {{L"ZeltoMIP.dll", 1010}}, L"ZeltoMIP.dll", 1010},
        {L"ZeltoEndo.dll", 3000, {{L"ZeltoMPR.dll", 3000}}, L"ZeltoEndo.dll", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(configtest::Narrow(c.module) + " " + std::to_string(c.id));
        // Starts each case with an empty registry, so that its own buttons are the only possible
        // targets.
        registry.UnInitialize();
        for (const auto& [module, id] : c.registered)
            Register(module, id);
        CString module = c.module;
        UINT id = c.id;
        // Both arguments are changed in place, hence the local copies; they keep their values when
        // no candidate fits.
        controllers.GetToolsFromOtherFU(module, id);
        EXPECT_EQ(configtest::Narrow(module), configtest::Narrow(c.toModule));
        EXPECT_EQ(id, c.toId);
    }

    EXPECT_EQ(controllers.IsSameTools(L"ZeltoMPR.dll", 3006, L"ZeltoMIP.dll", 1010), 1);
    EXPECT_EQ(controllers.IsSameTools(L"ZeltoMIP.dll", 1010, L"ZeltoVR.dll", 7032), 1);
    EXPECT_EQ(controllers.IsSameTools(L"ZeltoVR.dll", 7013, L"ZeltoMPR.dll", 3000), 1);
    // A tool is not its own equivalent, so an identical pair gives 0.
    EXPECT_EQ(controllers.IsSameTools(L"ZeltoVR.dll", 7013, L"ZeltoVR.dll", 7013), 0);
    EXPECT_EQ(controllers.IsSameTools(L"ZeltoVR.dll", 7013, L"ZeltoMPR.dll", 3001), 0);
    EXPECT_EQ(controllers.IsSameTools(L"Halvex.dll", 6002, L"Halvex.dll", 6003), 0);

    registry.UnInitialize();
    // With 1010 as the only button, a 1 below can come only from the equivalence of 1010 with 3006
    // and 7032.
    Register(L"ZeltoMIP.dll", 1010);
    EXPECT_EQ(controllers.ExistSameTools(L"ZeltoMPR.dll", 3006), 1) << "the second candidate";
    EXPECT_EQ(controllers.ExistSameTools(L"ZeltoVR.dll", 7032), 1);
    EXPECT_EQ(controllers.ExistSameTools(L"ZeltoMPR.dll", 3004), 0);
    Register(L"ZeltoVR.dll", 7075);
    EXPECT_EQ(controllers.ExistSameTools(L"ZeltoMIP.dll", 1023), 0) << "not among the checked tools";
}

// A damaged generated mark is no licence to throw the user's presets away.
TEST_F(GUIControllerManagerTest, DamagedMarkKeepsTheUsersPresets)
{
    // The first four are not a plain zero and so count as the user's mark. 00 reads as zero, which
    // means generated, and its presets are rebuilt.
    for (const char* mark : {"yes", "0x1", "-", " 1 ", "00"}) {
        SCOPED_TRACE(mark);
        LoadPython(std::string("tp.set('be_updated', '") + mark + "')\n"
                   "s = ET.SubElement(tp, 'Simple_Toolbar', Simple_Default='Mine')\n"
                   "seq(s, 'Mine', [('Box', [(6003, 'libCorbant.so')])])\n");
        EXPECT_EQ(controllers.Initialize(), 1);
        const auto file = settings.Write("presets_mark.xml");
        const bool generated = std::string(mark) == "00";
        EXPECT_EQ(configtest::XPath(file, "count(//Toolbox_Sequence[@Name='Mine'])"), generated ? "0" : "1");
        // The mark keeps its exact text in each case, even for 00; XPath trims line ends only, so
        // the blanks around 1 are compared too.
        EXPECT_EQ(configtest::XPath(file, "string(//Toolbar_Preset/@be_updated)"), mark);
    }
}
