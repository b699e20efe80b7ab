// A protocol's own toolbar arrangement: its Monitor values read in document order with their
// defaults, written back in place and read by xmllint, the modules' defaults written when the
// protocol has none, and the preset names it carries.
#include "ConfigTestHost.h"

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"

#include <gtest/gtest.h>

#include <array>

namespace toolconfigurationxmltest {

constexpr const wchar_t* kModule = L"libCorbant.so";

using Six = std::array<int, 6>;

// Gathers a monitor's six values in the order of the expected tables and of the attribute names
// checked below. A change of order here must be made there too.
Six MonitorValues(CVToolboxDataManager& data, int m)
{
    return {data.GetToolboxPos(m), data.GetToolboxType(m), data.GetToolboxVisible(m),
            data.GetTNPos(m),      data.GetTNVisible(m),   data.IsTNModeImage(m)};
}

// A module whose defaults may bring a per-monitor layout of their own.
class LayoutController : public CVGUIController {
public:
    explicit LayoutController(bool layout) : CVGUIController(0), m_layout(layout) {}
    int MakeGUIData(int) override { return 1; }
    int MakeToolboxData(CVToolboxDataManager* manager, int) override
    {
        // The box is made on demand: the defaults test starts with an empty manager and later
        // finds "Defaults" as the first box of type 1.
        if (CVToolboxData* box = manager->FindToolboxData(1, L"Defaults", 0))
            box->AddToolboxItem(_TOOLBOXITEM{6002, 0, kModule}, 0);
        // Setting monitors 0 and 1 is what gives the manager a layout of two monitors. Without
        // this loop the count stays 0 and the default presets are loaded instead.
        if (m_layout)
            for (int m = 0; m < 2; ++m) {
                // Apart from the toolbox's visible value 5, these differ from what a Monitor
                // without attributes gets (0, 1, 5, 0, 5, 0), so a value lost on the way would
                // show.
                manager->SetToolboxPos(2, m);
                manager->SetToolboxType(2, m);
                manager->SetToolboxVisible(5, m);
                manager->SetTNPos(3, m);
                manager->SetTNVisible(0, m);
                manager->SetTNMode(1, m);
            }
        return 1;
    }
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    int OnCmd(HWND, HINSTANCE, UINT) override { return 0; }

private:
    bool m_layout;
};

constexpr const char kPresetConfig[] =
    "<viewer_config><General><Toolbar_Preset be_updated='1'>"
    "<Simple_Toolbar Simple_Default='Simple_Default'>"
    "<Toolbox_Sequence Name='Simple_Default'><Toolbox Index='0' Caption='Basic'>"
    "<Item ID='6002' Module_Name='libCorbant.so'/></Toolbox></Toolbox_Sequence>"
    "<Toolbox_Sequence Name=\"Chest &quot;PA&quot; 'lat'\"><Toolbox Index='0' Caption='Chest'>"
    "<Item ID='6003' Module_Name='libCorbant.so'/></Toolbox></Toolbox_Sequence>"
    "</Simple_Toolbar>"
    "<Advanced_Toolbar Advanced_Default='Advanced_Default'>"
    "<Toolbox_Sequence Name='Advanced_Default'><Toolbox Index='0' Caption='Adv'>"
    "<Item ID='6019' Module_Name='libCorbant.so'/></Toolbox></Toolbox_Sequence>"
    "</Advanced_Toolbar></Toolbar_Preset></General></viewer_config>";

class Fixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.Load(kPresetConfig));
        // The lookups get plain pointers to the fixture's members. They are declared first and so
        // destroyed last, after the objects they point to.
        lookups.Set(corbant::kGlobalSettingManager, &settings);
        lookups.Set(corbant::kViewerGUIDataManager, &registry);
        lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
        for (UINT id : {6002u, 6003u, 6019u}) {
            // The record is built anew in each round because AddBtnInfo replaces its Group with
            // the translated caption.
            _BUTTON_INFO info;
            info.Group = L"Common";
            info.CommandID = id;
            info.moduleFileName = kModule;
            registry.AddBtnInfo(info);
        }
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so both managers are emptied while the
        // lookups and settings still exist.
        controllers.UnInitialize();
        registry.UnInitialize();
    }
    // Keeps the parsed document in the fixture, so that WriteProtocol saves the very tree the
    // returned Toolbar node belongs to. A further call replaces the document.
    IXMLDOMNodePtr Protocol(const std::string& xml)
    {
        m_document = CreateEmptyXMLDocument(FALSE);
        EXPECT_EQ(m_document->loadXML(CString(xml.c_str())), VARIANT_TRUE);
        return SelectSingleNode(m_document, L"//Toolbar");
    }
    std::filesystem::path WriteProtocol(const char* name) const
    {
        std::filesystem::create_directories(PELIDOR_TEST_TMP);
        const auto file = std::filesystem::path(PELIDOR_TEST_TMP) / name;
        m_document->save(CString(file.wstring().c_str()));
        return file;
    }
    // Gives 0 for a missing or an empty box, which matches none of the expected tool IDs.
    UINT FirstTool(const CVToolboxDataManager& data, int type) const
    {
        const CVToolboxData* box = data.GetToolboxData(type, 0);
        return box != nullptr && box->GetToolboxItemCount() > 0 ? box->GetToolboxItem(0)->id : 0;
    }

    configtest::Lookups lookups;
    configtest::Settings settings;
    CVGUIDataManager registry;
    CVGUIControllerManager controllers;
    IXMLDOMDocumentPtr m_document;
};

} // namespace toolconfigurationxmltest

using ToolConfigurationXml = toolconfigurationxmltest::Fixture;
using toolconfigurationxmltest::MonitorValues;
using toolconfigurationxmltest::Six;
using toolconfigurationxmltest::kModule;

TEST_F(ToolConfigurationXml, MonitorsAreReadInOrderWithDefaultsAndWrittenBackInPlace)
{
    // The Index values 2, none and 0 contradict the document order, so reading by Index instead of
    // by position would swap the first and last monitor.
    IXMLDOMNodePtr toolbar = Protocol(
        "<Hanging_Protocol><Name>P</Name><Toolbar Simple=\"Chest &quot;PA&quot; 'lat'\" Advanced='Gone'>"
        "<Before/><Tool_Configurations><General_Information><Monitor_Sequence>"
        "<Monitor Index='2' Toolbar_Position='2' Toolbar_Type='2' Toolbar_Visible='0' Thumbnail_Position='3'"
        " Thumbnail_VISIBLE='0' Thumbnail_Mode='1'/>"
        "<Monitor/>"
        "<Monitor Index='0' Toolbar_Position='abc' Toolbar_Type='' Toolbar_Visible=' -3x' Thumbnail_Position='+4'"
        " Thumbnail_VISIBLE='99999999999' Thumbnail_Mode='7'/>"
        "</Monitor_Sequence></General_Information></Tool_Configurations><After/></Toolbar></Hanging_Protocol>");
    CVToolboxDataManager data;
    // The value comes first and the monitor second: this puts 9 on monitor 5, beyond the three
    // monitors loaded below, so a leftover would show in GetTNCount.
    data.SetTNPos(9, 5); // left from before: the load starts afresh
    ASSERT_EQ(controllers.DownLoadXML(&data, toolbar), 1);
    // Monitor 1 has no attributes and shows the defaults. For monitor 2, "abc" gives 0, an empty
    // type gives the default 1, " -3x" gives -3, "+4" gives 4 and 99999999999 stops at 2147483647.
    // Mode 7 is kept as it is, without a range check.
    const struct {
        int monitor;
        Six values;
    } expected[] = {
        {0, {2, 2, 0, 3, 0, 1}},
        {1, {0, 1, 5, 0, 5, 0}},
        {2, {0, 1, -3, 4, 2147483647, 7}},
    };
    EXPECT_EQ(data.GetTNCount(), 3);
    for (const auto& e : expected)
        EXPECT_EQ(MonitorValues(data, e.monitor), e.values) << "monitor " << e.monitor;
    // The quoted name is found as it stands; a deleted advanced preset falls back to the default.
    EXPECT_EQ(data.GetTBPresetName(1), CString(L"Chest \"PA\" 'lat'"));
    // 6003 occurs only in the quoted preset, so this proves that its toolboxes were loaded and not
    // just its name kept.
    EXPECT_EQ(FirstTool(data, 1), 6003u);
    EXPECT_EQ(data.GetTBPresetName(2), CString(L"Advanced_Default"));
    EXPECT_EQ(FirstTool(data, 2), 6019u);

    ASSERT_EQ(controllers.UpdateXML(&data, toolbar), 1);
    const auto file = WriteProtocol("tool_configuration.xml");
    using configtest::XPath;
    ASSERT_TRUE(configtest::WellFormed(file));
    EXPECT_EQ(XPath(file, "count(//Tool_Configurations)"), "1");
    // The element must stay between Before and After. Removing it and appending a new one would
    // make After the second child.
    EXPECT_EQ(XPath(file, "name(/Hanging_Protocol/Toolbar/*[2])"), "Tool_Configurations");
    EXPECT_EQ(XPath(file, "name(/Hanging_Protocol/Toolbar/*[3])"), "After");
    // A single child shows that General_Information was replaced or refilled, not added a second
    // time.
    EXPECT_EQ(XPath(file, "count(//Tool_Configurations/*)"), "1");
    const char* attributes[] = {"Toolbar_Position", "Toolbar_Type", "Toolbar_Visible", "Thumbnail_Position",
                                "Thumbnail_VISIBLE", "Thumbnail_Mode"};
    for (const auto& e : expected) {
        // XPath positions count from 1 and monitors from 0, so monitor 2 is Monitor[3].
        const std::string monitor =
            "//Tool_Configurations/General_Information/Monitor_Sequence/Monitor[" + std::to_string(e.monitor + 1) + "]";
        // Writing renumbers Index by position: the stored 2, none and 0 become 0, 1 and 2.
        EXPECT_EQ(XPath(file, "string(" + monitor + "/@Index)"), std::to_string(e.monitor));
        for (int a = 0; a < 6; ++a)
            EXPECT_EQ(XPath(file, "string(" + monitor + "/@" + attributes[a] + ")"), std::to_string(e.values[a]))
                << monitor << " " << attributes[a];
        // Index must come first and Thumbnail_Mode seventh, also for the Monitor that had no
        // attributes before.
        EXPECT_EQ(XPath(file, "name(" + monitor + "/@*[1])"), "Index");
        EXPECT_EQ(XPath(file, "name(" + monitor + "/@*[7])"), "Thumbnail_Mode");
    }
    CVToolboxDataManager back;
    // A fresh manager reads the written element, so the values must come from the XML. Even
    // 2147483647 and -3 survive the round trip.
    ASSERT_EQ(controllers.DownLoadXML(&back, toolbar), 1);
    for (const auto& e : expected)
        EXPECT_EQ(MonitorValues(back, e.monitor), e.values) << "back, monitor " << e.monitor;
}

TEST_F(ToolConfigurationXml, AProtocolWithoutOneGainsTheModulesDefaults)
{
    struct Case {
        bool layout;
        int monitors;
    };
    // With a layout the two monitors of the controller are stored; without one the stored list is
    // empty.
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        ASSERT_EQ(controllers.AddGUIController(FindLoadedModule(kModule), new toolconfigurationxmltest::LayoutController(c.layout)), 1);
        IXMLDOMNodePtr toolbar = Protocol("<Hanging_Protocol><Toolbar/></Hanging_Protocol>");
        CVToolboxDataManager data;
        // The protocol has no Tool_Configurations, so loading also changes the document: the
        // element counted below is written by this call.
        ASSERT_EQ(controllers.DownLoadXML(&data, toolbar), 1) << c.layout;
        const auto file = WriteProtocol(c.layout ? "defaults_layout.xml" : "defaults_bare.xml");
        using configtest::XPath;
        EXPECT_EQ(XPath(file, "count(//Toolbar/Tool_Configurations/General_Information/Monitor_Sequence/Monitor)"),
                  std::to_string(c.monitors));
        if (c.layout) {
            // The defaults' own toolboxes and layout stand; no preset was loaded over them.
            EXPECT_EQ(XPath(file, "string(//Monitor[2]/@Toolbar_Position)"), "2");
            EXPECT_EQ(XPath(file, "string(//Monitor[2]/@Thumbnail_Mode)"), "1");
            EXPECT_EQ(MonitorValues(data, 1), (Six{2, 2, 5, 3, 0, 1}));
            EXPECT_EQ(FirstTool(data, 1), 6002u);
            // The Simple_Default preset starts with tool 6002 as well, so only the caption tells
            // the controller's own box from the preset's "Basic".
            EXPECT_EQ(data.GetToolboxData(1, 0)->GetCaption(), CString(L"Defaults"));
        } else {
            // Nothing of a layout: the default presets are loaded as for an empty name.
            EXPECT_EQ(data.GetTBPresetName(1), CString(L"Simple_Default"));
            EXPECT_EQ(data.GetTBPresetName(2), CString(L"Advanced_Default"));
            // The controller filled a "Defaults" box in this case too. Finding "Basic" first shows
            // that loading the preset replaced it.
            EXPECT_EQ(data.GetToolboxData(1, 0)->GetCaption(), CString(L"Basic"));
        }
        // Loading the written element again reads the stored values.
        CVToolboxDataManager again;
        ASSERT_EQ(controllers.DownLoadXML(&again, toolbar), 1);
        EXPECT_EQ(again.GetTNCount(), c.monitors);
        if (c.layout) {
            EXPECT_EQ(MonitorValues(again, 0), (Six{2, 2, 5, 3, 0, 1}));
        }
        // RemoveGUIController hands the controller back, and the caller deletes it. This also
        // frees the module's place for the next round's controller.
        delete controllers.RemoveGUIController(FindLoadedModule(kModule));
    }
}

TEST_F(ToolConfigurationXml, BrokenElementsFailWithoutFilling)
{
    CVToolboxDataManager data;
    // A null node or a null manager is answered with 0 instead of being followed.
    EXPECT_EQ(controllers.DownLoadXML(&data, nullptr), 0);
    EXPECT_EQ(controllers.UpdateXML(&data, nullptr), 0);
    EXPECT_EQ(controllers.DownLoadXML(nullptr, Protocol("<Hanging_Protocol><Toolbar/></Hanging_Protocol>")), 0);
    // One element lacks General_Information, the other only Monitor_Sequence. Both fail, unlike a
    // protocol without any Tool_Configurations, which gains the defaults.
    for (const char* xml : {"<Hanging_Protocol><Toolbar><Tool_Configurations/></Toolbar></Hanging_Protocol>",
                            "<Hanging_Protocol><Toolbar><Tool_Configurations><General_Information/>"
                            "</Tool_Configurations></Toolbar></Hanging_Protocol>"}) {
        // Leaves one monitor behind, so a count of 0 after the failed load proves that the manager
        // was cleared first and then not filled.
        data.SetTNPos(1, 0);
        EXPECT_EQ(controllers.DownLoadXML(&data, Protocol(xml)), 0) << xml;
        EXPECT_EQ(data.GetTNCount(), 0) << xml;
        EXPECT_EQ(data.GetToolboxDataCount(), 0) << xml;
    }
}
