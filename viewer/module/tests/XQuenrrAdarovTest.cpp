// The viewer module in a test host: Init, the profile message, Destroy and the order of what
// they do; the Send and Request tables; the loader's notifications as message 1002; the
// close request with the companion program; the hot-key dispatch; the load settings.
#include "ModuleTestHost.h"
#include "viewer/actions/VSaveJobXml.h"

#include "Ylvane/XMsgBox.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ModulePayloads.h"
#include "base/StartedProcess.h"
#include "base/StringArray.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/viewmodel/VScoutManager.h"

#include "viewer/workflow/DlgExportDcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace module_test {

namespace fs = std::filesystem;

using Journal = std::vector<std::string>;

// The entries of the journal that begin with one of the prefixes, in order.
Journal Only(const Journal& journal, std::initializer_list<const char*> prefixes)
{
    Journal kept;
    for (const std::string& entry : journal)
        for (const char* prefix : prefixes)
            if (entry.rfind(prefix, 0) == 0) {
                kept.push_back(entry);
                break;
            }
    return kept;
}

// An entry counts only when its whole text is equal, arguments included, so a caller has to write
// it exactly as the host notes it. "host SetSettingNode General" would not find "host
// SetSettingNode General ui_map".
bool Has(const Journal& journal, const std::string& entry)
{
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// Each test gets a new host and a new module, but the objects behind CVViewerObjectSet live as
// long as the process and carry their state from test to test. SetUp therefore puts back the
// settings that the tests change, and TearDown cuts the links to the host before the host is
// destroyed together with the fixture.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        // The host is complete, with one monitor and a settings document, before g_host points to
        // it and before the module exists. A test that needs other settings or more monitors
        // changes them through this object before it sends the message that reads them.
        host = std::make_unique<TestHost>();
        host->monitors.monitors.push_back(std::make_unique<HostMonitor>(100));
        // Two items and the type "Normal" are the smallest document the load-setting test can read
        // back: it expects "A/B/" as the names and "Normal" as the type. The General group is
        // present as well, which the profile test replaces with a document that lacks it.
        host->settings.Use(L"<viewer_config><General><Load_Setting Type=\"Normal\"><Item Name=\"A\"/>"
                           L"<Item Name=\"B\"/></Load_Setting></General></viewer_config>");
        g_host = host.get();
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        // These resets undo what earlier tests leave in the shared objects: loaded and opened
        // studies, display mode 1 from the request table, the exam limit and related flag from the
        // close cases, and the key map. Without them a result would depend on the order in which
        // the tests run.
        objects.DataManager().ReleaseAll();
        objects.LayoutManager().SetDisplayMode(0);
        objects.LayoutManager().Studies().SetAutoCloseExam(5, 0);
        objects.LayoutManager().Core().SetOpenRelatedExamFlag(0);
        objects.UIMapManager().ClearKeyMap();
        module = new CXQuenrrAdarov;
        host->viewer = module;
        // Whatever the preparation itself noted is thrown away here, so the first journal a test
        // takes begins with the test's own calls.
        TakeStandInCalls();
    }
    // The module is destroyed and deleted while the host still answers; only then are the lookup
    // and g_host cleared. In the other order Destroy would run with no host behind its lookups.
    // The answer hook goes first because it may refer to local variables of the test body, which
    // has already ended.
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        // A test that calls Destroy itself sets initialised back to false, and a test whose Init
        // failed never set it. In both cases the module is only deleted here.
        if (initialised)
            module->Destroy();
        delete module;
        LookupAccess::Use(nullptr);
        g_host = nullptr;
        TakeStandInCalls();
    }
    void Init()
    {
        // A failed assertion leaves this helper at once, so initialised stays false and TearDown
        // does not call Destroy. It ends the helper only; the test that called it goes on.
        ASSERT_EQ(module->Init(&HostLookup), 1);
        initialised = true;
    }

    std::unique_ptr<TestHost> host;
    // This is a raw pointer because the preset test deletes the module and puts a new one here in
    // the middle of its run. TearDown destroys and deletes whichever module the pointer holds at
    // the end, so a deleted one must be replaced before the test ends.
    CXQuenrrAdarov* module = nullptr;
    bool initialised = false;
};

// The whole journal is compared, so a page that is missing, added or moved fails the test, as does
// any other noted host call during Init. The eight pages under the first one are numbered 0 to 7
// in the order they are added.
TEST_F(ModuleTest, InitStartsTheServicesInOrderAndRegistersTheOptionPages)
{
    Init();
    const Journal expected = {
        "host AddPage 1100 Viewer 0 2",
        "host AddPage 6419 Study information 1 0 under first",
        "host AddPage 6368 Monitors 1 1 under first",
        "host AddPage 6318 Default layout 1 2 under first",
        "host AddPage 1099 Hot keys 1 3 under first",
        "host AddPage 6040 Annotations 1 4 under first",
        "host AddPage 6055 Toolbars 1 5 under first",
        "host AddPage 6352 Loading 1 6 under first",
        "host AddPage 6396 Clipboard 1 7 under first",
    };
    EXPECT_EQ(TakeStandInCalls(), expected);
    // The lookup returns a void pointer that stands for the IVLoader interface, so it is turned
    // back into that interface first and only then into the class. A direct cast from void to
    // CVLoader would skip the address adjustment that a base class may need.
    EXPECT_EQ(static_cast<CVLoader*>(static_cast<IVLoader*>(GetViewerObject(5023)))->IsWorkerRunning(), 1);
    EXPECT_EQ(CXQuenrrAdarov::GetGlobalObject(1010), &host->settings);
    // The imaging library and the viewer's lookup both reach the host now.
    EXPECT_EQ(GetViewerObject(1002), static_cast<IXMonitorManager*>(&host->monitors));
    EXPECT_EQ(module->GetBatchStartFlag(), 1);
}

TEST_F(ModuleTest, TheProfileMessageRunsItsStepsAndAddsTheGeneralGroup)
{
    Init();
    TakeStandInCalls();
    // Without a record the profile message answers 0 and takes none of its steps. The successful
    // call below also answers 0, so the journal, not the result, tells the two apart.
    EXPECT_EQ(module->Send(1401, nullptr, nullptr), 0);
    EXPECT_TRUE(TakeStandInCalls().empty());

    // This document has no General group, so the message has to create it and every default
    // beneath it. That is why the expected journal begins its setting calls with "viewer_config
    // General".
    host->settings.Use(L"<viewer_config><Other/></viewer_config>");
    host->settings.file = CString((fs::path(PELIDOR_TEST_TMP) / "profile_config.xml").wstring().c_str());
    fs::create_directories(PELIDOR_TEST_TMP);
    // The second monitor is added after Init and before the message. The frame and virtual monitor
    // counts checked below must both be 2, which shows that the message goes by the monitors
    // present when it runs, not by those that Init found.
    host->monitors.monitors.push_back(std::make_unique<HostMonitor>(120));
    IXMLDOMNodePtr profile = CreateXMLDocument(L"user_profile", TRUE);
    int owner = 0;
    ModuleMessageRecord record;
    // The originator of the record becomes the owner that the data manager reports, so the address
    // of a local variable is enough to recognise it further down.
    record.originator = &owner;
    record.second = profile;
    EXPECT_EQ(module->Send(1401, nullptr, &record), 0);
    // The journal fixes the order of the steps as well as their presence. Anyone who adds a
    // setting, a save or a question to the study list in one of these steps has to add its entry
    // at the same place here, and repeated entries count one by one.
    const Journal expected = {
        "host SetUserProfile user_profile",
        "host SetSettingNode viewer_config General",
        "host SaveSetting",
        "host LoadSetting",
        // The viewer's tool buttons: voice recognition only when the study list has it.
        "study list Request 1946",
        "host SelectMonitor",
        // The protocol service's vocabulary lists, the user's and the site's protocols: none.
        "study list Send 1530",
        "study list Send 1530",
        "study list Send 1530",
        // The key map writes the user's bindings, all defaults here.
        "study list Request 1556",
        "host SetSettingNode General ui_map",
        "host SaveSetting",
        // The loader writes its default load settings.
        "host SetSettingNode General Load_Setting",
        "host SaveSetting",
        // The toolbar presets are generated from the modules present.
        "host SetSettingNode General Toolbar_Preset",
        "host SetSettingNode Toolbar_Preset Simple_Toolbar",
        "host SaveSetting",
        // The mammography sequences complete the configuration with their default.
        "host SetSettingNode General Mammo",
        // The general options gain their defaults.
        "host SetSettingNode General Exam_close_option",
        "host SetSettingNode General Simple_dicated_option",
        "host SetSettingNode General tb_opt",
        "host SetSettingNode General Exam_Information",
        "host SetSettingNode Exam_Information Opened_Exam",
        "host SetSettingNode Exam_Information Related_Exam",
        "host SetSettingNode Exam_Information IS_Titlebar",
        "host SetSettingNode Exam_Information PatientTab_Info",
        "host SaveSetting",
        // The layout manager completes the configuration and puts a frame on every monitor.
        "host SetSettingNode General GUI_Option",
        "host SetSettingNode GUI_Option OpenMode",
        "study list Send 1309",
        "study list Send 1533",
        "host SetSettingNode General Layout_Setting",
        "host SetSettingNode Layout_Setting IS_Preset_Sequence",
        "host SetSettingNode Layout_Setting IS_Preset_Sequence",
        "host SetSettingNode Layout_Setting DS_Preset_Sequence",
        "host SetSettingNode Layout_Setting Default_Layout",
        "host SetSettingNode Layout_Setting Default_Layout",
        "host SaveSetting",
        "host SetSettingNode General Resize_Setting",
        // The scout settings gain their defaults.
        "host SetSettingNode General Scout_Setting",
        "host SaveSetting",
        "CVVolumeMeasureManager::Initialize",
    };
    EXPECT_EQ(TakeStandInCalls(), expected);
    const int screens = static_cast<int>(host->monitors.monitors.size());
    EXPECT_EQ(CVViewerObjectSet::Get().LayoutManager().GetViewerFrameCount(), screens);
    EXPECT_EQ(CVViewerObjectSet::Get().LayoutManager().GetVirtualMonitorCount(), screens);
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().GetOwner(), &owner);
    std::string out;
    testkit::RunTool("xmllint --xpath 'count(/viewer_config/General)' " + testkit::Quote(Narrow(host->settings.file)),
                     &out);
    // The tool's output ends with a line break, so just the characters of the expected text are
    // compared: one here, and eleven for "14 OFFICE 1" below.
    EXPECT_EQ(out.substr(0, 1), "1");
    testkit::RunTool("xmllint --xpath 'concat(count(//General/Load_Setting/Type/Modality), \" \", "
                     "//Load_Setting/@Type, \" \", //Load_Setting/@Pipelined_download)' " +
                         testkit::Quote(Narrow(host->settings.file)),
                     &out);
    EXPECT_EQ(out.substr(0, 11), "14 OFFICE 1");

    // With the group there, it is not stored again.
    EXPECT_EQ(module->Send(1401, nullptr, &record), 0);
    EXPECT_FALSE(Has(TakeStandInCalls(), "host SetSettingNode viewer_config General"));
}

// xmllint's answer over the configuration file the host wrote.
std::string ConfigXPath(const CString& file, const std::string& xpath)
{
    std::string out;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(Narrow(file)), &out);
    // Only line breaks at the end are removed, so callers can compare the answer as a whole while
    // blanks that belong to a value stay. An expression that selects nothing through string()
    // gives an empty text.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The items of a generated toolbox as "id@position" in document order.
std::string PresetItems(const CString& file, const std::string& preset, const std::string& caption)
{
    // XPath counts from 1, and string() of a missing item is empty, so the first position without
    // an ID ends the list. Eight items take nine runs of xmllint. At most twelve items are seen; a
    // longer toolbox needs a higher bound. The result holds the ids alone, separated by blanks.
    // Preset and caption stand in single quotes inside the expression and must not contain one.
    std::string items;
    for (int i = 1; i <= 12; ++i) {
        const std::string id =
            ConfigXPath(file, "string(//Toolbox_Sequence[@Name='" + preset + "']/Toolbox[@Caption='" + caption +
                                  "']/Item[" + std::to_string(i) + "]/@ID)");
        if (id.empty())
            break;
        items += (items.empty() ? "" : " ") + id;
    }
    return items;
}

TEST_F(ModuleTest, TheProfileMessageGeneratesTheToolbarPresetsFromTheModulesPresent)
{
    // The program directory is in place before Init, so whatever the module looks up under 10000
    // leads to the directory of this build. The General group is left empty, so that the preset
    // and option values read below come from the module and not from the document.
    host->systemInfo.texts[10000] = CString(PELIDOR_PROGRAM_DIR) + L"/";
    host->settings.Use(L"<viewer_config><General/></viewer_config>");
    host->settings.file = CString((fs::path(PELIDOR_TEST_TMP) / "presets_config.xml").wstring().c_str());
    fs::create_directories(PELIDOR_TEST_TMP);
    Init();
    IXMLDOMNodePtr profile = CreateXMLDocument(L"user_profile", TRUE);
    ModuleMessageRecord record;
    record.second = profile;
    // This stops the test on failure, since everything below reads the file that the message
    // writes.
    ASSERT_EQ(module->Send(1401, nullptr, &record), 0);
    const CString& file = host->settings.file;
    EXPECT_EQ(ConfigXPath(file, "concat(//Exam_close_option/Next_operation, '/', //Exam_close_option/Close_mode, '/', "
                                "//Exam_close_option/Save_change_images)"),
              "1/0/0");
    EXPECT_EQ(ConfigXPath(file, "concat(//tb_opt/@series_desc, //tb_opt/@series_order)"), "00");
    EXPECT_EQ(ConfigXPath(file, "string(//Exam_Information/Opened_Exam)"), "0/9/2/1/5/11/16/17/");
    EXPECT_EQ(ConfigXPath(file, "string(//Exam_Information/Related_Exam)"), "0/9/5/11/16/17/");
    EXPECT_EQ(ConfigXPath(file, "string(//Exam_Information/IS_Titlebar)"), "0/9/5/14/16/17/");
    EXPECT_EQ(ConfigXPath(file, "string(//Exam_Information/PatientTab_Info)"), "5/6/|9/|11/|");
    EXPECT_EQ(ConfigXPath(file, "string(//Toolbar_Preset/@be_updated)"), "0");
    // These lists come from the written file, where all generated items appear. The lists taken
    // from the toolbox data further down are shorter where an item does not resolve, so the two
    // sets have to be maintained separately.
    EXPECT_EQ(PresetItems(file, "Simple_Default", "Default1"), "6002 6004 6006 6007 6600 6005 1203 6003");
    EXPECT_EQ(PresetItems(file, "Simple_Default", "Default2"), "6009 6010 6011 6012 6015 6024");
    EXPECT_EQ(PresetItems(file, "Simple_Default", "Default3"), "6032 6041 6511 6047 6033 6510 29018 6036");
    EXPECT_EQ(PresetItems(file, "Simple_Default", "Default4"), "6029 6523 6026 29027 6800 6019 32807");
    EXPECT_EQ(ConfigXPath(file, "string(//Item[@ID='29018']/@Module_Name)"), "libplimsor.so");
    EXPECT_EQ(ConfigXPath(file, "string(//Item[@ID='6002']/@Module_Name)"), "libHalvex.so");
    EXPECT_EQ(PresetItems(file, "Advanced_Default", "Default1"), "6002 6003 6004 6008 6007 6005 6028 6024");
    EXPECT_EQ(PresetItems(file, "Advanced_Default", "Default4"), "6019 6020 6021 6022 6026");
    EXPECT_EQ(PresetItems(file, "Mammo_Default", "Mammo"), "6032 6033 6015 6041");
    // The build's mammography plug-in adds its preset: the default groups and its step buttons.
    EXPECT_EQ(PresetItems(file, "Mammography", "Default1"), "6002 6004 6006 6007 6600 6005 1203 6003");
    EXPECT_EQ(PresetItems(file, "Mammography", "Mammo sequence"), "7401 7402");

    // The presets load into the toolbox data with the tools that resolve: those of no
    // registered group (6036, dictation, print, 6800, voice recognition) drop out. The build's
    // 3D plug-in adds its own group last.
    CVToolboxDataManager toolbox;
    ASSERT_EQ(CVViewerObjectSet::Get().GUIControllerManager().GetToolbarPreset(&toolbox, L"", 1, 1), 1);
    // Five groups are the four default ones and the 3D plug-in's group, which stands at index 4.
    // The test stops here on another number because the indexes used below would then mean other
    // groups.
    ASSERT_EQ(toolbox.GetToolboxDataCount(1), 5);
    // The lambda gives the ids in the same form as PresetItems, so both can be compared by eye. A
    // group that does not exist gives an empty text and an empty place in a group is passed over,
    // so a wrong index shows up as a failed comparison and not as a crash.
    const auto loaded = [&](int index) {
        std::string ids;
        const CVToolboxData* data = toolbox.GetToolboxData(1, index);
        for (int i = 0; data != nullptr && i < data->GetToolboxItemCount(); ++i)
            if (const _TOOLBOXITEM* item = data->GetToolboxItem(i))
                ids += (ids.empty() ? "" : " ") + std::to_string(item->id);
        return ids;
    };
    EXPECT_EQ(loaded(0), "6002 6004 6006 6007 6600 6005 1203 6003");
    // The file lists eight items for this group and 6036 is the one that drops out, which leaves
    // seven. In the next group seven listed items shrink to two, 29027 and 6019.
    EXPECT_EQ(loaded(2), "6032 6041 6511 6047 6033 6510 29018");
    EXPECT_EQ(loaded(3), "29027 6019");
    EXPECT_EQ(loaded(4), "7301 7302 7303 7304 7305 7306 7307 7308 7309 7311 7312");

    // The next start reads the written file after an edit: generated presets are rebuilt,
    // the user's (be_updated "1") are kept and repaired.
    auto restartAfter = [&](const wchar_t* mark) {
        IXMLDOMNodePtr presets = host->settings.GetSettingNode(L"//Toolbar_Preset");
        SetAttribute(presets, L"be_updated", mark);
        SetAttribute(SelectSingleNode(presets, L"Simple_Toolbar"), L"Simple_Default", L"");
        // SelectSingleNode returns the first match, so exactly one toolbox of the sequence is
        // removed. This is the trace the counts below look for: 5 toolboxes after a rebuild, and 5
        // - 1 = 4 when the user's presets are kept.
        RemoveNode(SelectSingleNode(presets, L"Simple_Toolbar/Toolbox_Sequence[@Name='Simple_Default']/Toolbox"));
        host->settings.SetSettingNode(L"General", L"Toolbar_Preset", presets);
        host->settings.SaveSetting();
        // Destroy must come before delete and before the settings are replaced, as it would at the
        // end of a real run. The flag initialised stays true throughout, which is right for
        // TearDown because the new module is initialised too.
        module->Destroy();
        delete module;
        // The settings are loaded again from the text on disk, so the new module sees what was
        // really saved and not nodes that are still in memory from the first run.
        std::ifstream in(fs::path(Narrow(file)));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        host->settings.Use(CString(text.c_str()));
        module = new CXQuenrrAdarov;
        host->viewer = module;
        // These assertions leave only the lambda. If the new module fails to start, the checks
        // after the call still run and then report the state of the file as it was left.
        ASSERT_EQ(module->Init(&HostLookup), 1);
        ASSERT_EQ(module->Send(1401, nullptr, &record), 0);
    };
    restartAfter(L"0");
    EXPECT_EQ(ConfigXPath(file, "count(//Toolbox_Sequence[@Name='Simple_Default']/Toolbox)"), "5");
    EXPECT_EQ(ConfigXPath(file, "string(//Simple_Toolbar/@Simple_Default)"), "Simple_Default");
    restartAfter(L"1");
    EXPECT_EQ(ConfigXPath(file, "count(//Toolbox_Sequence[@Name='Simple_Default']/Toolbox)"), "4");
    // The emptied attribute is filled in again here too, although the removed toolbox stays away.
    // This is the repair: the reference to the default sequence is restored while the user's own
    // content is left as it is.
    EXPECT_EQ(ConfigXPath(file, "string(//Simple_Toolbar/@Simple_Default)"), "Simple_Default");
    EXPECT_EQ(ConfigXPath(file, "count(//Simple_Toolbar/Toolbox_Sequence)"), "3");
    EXPECT_EQ(ConfigXPath(file, "string(//Toolbar_Preset/@be_updated)"), "1");
    EXPECT_EQ(CVViewerObjectSet::Get().ToolboxDataManager().GetExamInfoCount(), 8);
}

TEST_F(ModuleTest, DestroyStopsTheLoaderFirstAndRunsEveryStepWithoutExams)
{
    Init();
    // The study is only registered as open and has no data behind it. That gives Destroy something
    // to clear, so the count of 0 further down means more than a list that was empty from the
    // start.
    CVViewerObjectSet::Get().DataManager().RegisterOpenedStudy(L"1.2.3");
    TakeStandInCalls();
    EXPECT_EQ(module->Destroy(), 1);
    // Destroy has just run, and this keeps TearDown from running it a second time.
    initialised = false;
    // The loader belongs to the library and not to the module, so its slot still answers after
    // Destroy and its worker can be asked for its state. Stopping the worker leaves no entry in
    // the journal, hence the separate check.
    EXPECT_EQ(static_cast<CVLoader*>(static_cast<IVLoader*>(GetViewerObject(5023)))->IsWorkerRunning(), 0);
    const Journal expected = {
        "CVLayoutManager::CloseExam -1",
    };
    EXPECT_EQ(TakeStandInCalls(), expected);
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().GetOpenedStudyCount(), 0);
    EXPECT_EQ(CVViewerObjectSet::Get().GUIControllerManager().GetGUIControllerSize(), 0);
}

namespace module_test_progress {
// Both values are atomic because the callback can run on the notifier's thread while the test
// thread reads them.
std::atomic<int> g_units{0};
std::atomic<int> g_calls{0};
void Count(int, int unit, int, int)
{
    // The unit is stored before the counter goes up. A waiter that has seen the new count can
    // therefore rely on the unit of that call; with the two lines exchanged it could still read
    // the previous one.
    g_units = unit;
    ++g_calls;
}
} // namespace module_test_progress

TEST_F(ModuleTest, LoaderNotificationsReachTheModuleAsMessage1002)
{
    Init();
    using namespace module_test_progress;
    CVDataManager& data = CVViewerObjectSet::Get().DataManager();
    data.SetProgressCallback(&Count);
    g_calls = 0;
    // The wait ends as soon as enough calls have arrived. Pumping is switched on only for the
    // posted case: the first wait runs without it and so proves that an unposted notification does
    // not need this thread's message loop, while the second would never see its message without
    // it.
    auto waitFor = [](int calls, bool pump) {
        testkit::WaitUntil([&] {
            if (pump)
                AfxPumpPendingMessages();
            return g_calls >= calls;
        });
    };
    // Unposted notifications come straight from the notifier's thread.
    NOTIFY_PROGRESS_INFO direct{L"7", 40, 100};
    NOTIFY_RECORD record{NMT_ORD_VOLUME_PROGRESS_INFO, &direct};
    CVLoaderNotifier::GetNotifier()->Notify(&record, 0, 0);
    waitFor(1, false);
    EXPECT_EQ(g_calls, 1);
    // The unit arrives as the text "7" in the notification and reaches the callback as the number
    // 7.
    EXPECT_EQ(g_units, 7);

    // Progress is posted to the main window, which hands it on as the main frame does.
    struct MainWindow : CWnd {
        IXCommonModule* viewer = nullptr;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != CVLoaderNotifier::kMsgLoaderNotify)
                return CWnd::WindowProc(message, wParam, lParam);
            // The message carries a document allocated for it, and the window that receives it
            // becomes its owner. It is taken over before wParam is examined, so it is also
            // released for notifications that are not handed on. Send only borrows the pointer,
            // which is valid until this function returns.
            std::unique_ptr<IXMLDOMDocumentPtr> document(reinterpret_cast<IXMLDOMDocumentPtr*>(lParam));
            if (wParam == 1002)
                viewer->Send(1002, nullptr, document.get());
            return 0;
        }
    } main;
    main.viewer = module;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The application gets the window only after it has been created, since posting needs a window
    // that can receive messages.
    App().m_pMainWnd = &main;
    NOTIFY_PROGRESS_INFO progress{L"8", 30, 100};
    NOTIFY_RECORD posted{NMT_ORD_VOLUME_PROGRESS_INFO, &progress};
    CVLoaderNotifier::GetNotifier()->Notify(&posted, 1, 0);
    waitFor(2, true);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(g_units, 8);
    // The window is a local variable, so the application must forget it before it is destroyed; a
    // notification posted later would otherwise go to a window that no longer exists. The callback
    // is removed as well, because the data manager outlives this test.
    data.SetProgressCallback(nullptr);
    App().m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// One row of the message table: the message, its data, the answer expected from Send and the
// journal entry it should leave. A null entry is a check of its own, as the journal must then be
// empty.
struct SendCase {
    UINT id;
    void* data;
    int result;
    const char* reaches; // the first journal entry, or null for none
};

TEST_F(ModuleTest, EachHandledMessageReachesItsObject)
{
    Init();
    TakeStandInCalls();
    CString text = L"export";
    int number = 3;
    int window = 0;
    // This record carries the number 9 in its pointer field instead of an address. Message 1562 is
    // expected to store it as the module flag, which is read back after the table has run.
    ModuleMessageRecord flagRecord;
    flagRecord.originator = reinterpret_cast<void*>(static_cast<INT_PTR>(9));
    STUDY_STATUS_RECORD status{L"NO-SUCH-STUDY", L"READ", 4};
    IXMLDOMDocumentPtr preview = CreateEmptyXMLDocument(TRUE);
    preview->loadXML(L"<preview><preview_id>2</preview_id><left>1</left></preview>");
    const SendCase cases[] = {
        // The layout manager's commands; what they do is its own tests' matter.
        {1517, nullptr, 0, nullptr},
        {1518, nullptr, 0, nullptr},
        {1542, nullptr, 0, nullptr},
        {1525, nullptr, 0, nullptr},
        {1762, nullptr, 0, nullptr},
        // Without the verify privilege no exam counts as saved: nothing is saved.
        {1550, nullptr, 0, nullptr},
        // Checked on the data manager below.
        {1562, &flagRecord, 0, nullptr},
        {1749, &window, 0, nullptr},
        {1537, &window, 2, nullptr},
        // Previews: an address that names no window gets none; there is no preview to move or open.
        {1800, &window, -1, nullptr},
        {1802, &preview, 0, nullptr},
        {1803, &preview, 0, nullptr},
        // The report hand-over needs the site's report option and a report privilege: none here.
        {1990, &number, 0, nullptr},
        {1000, nullptr, 0, "host CheckPerformance First image view"},
        {1900, nullptr, 0, nullptr},
        {1907, nullptr, 0, nullptr},
        {1936, nullptr, 0, nullptr},
        // The periodic checks first clear their pass-on flags; without a current study they
        // end there.
        {1979, nullptr, 0, "host SetInfo 10080 0"},
        {1999, nullptr, 0, "host SetInfo 10085 0"},
        {2002, nullptr, 0, nullptr},
        {1733, nullptr, 0, "host SetReservedFlag 1"},
        // Not handled: answered 0, nothing reached.
        {1, nullptr, 0, nullptr},
        {1004, nullptr, 0, nullptr},
        {1903, nullptr, 0, nullptr},
        {1916, nullptr, 0, nullptr},
        {1939, nullptr, 0, nullptr},
        {1950, nullptr, 0, nullptr},
        {2001, nullptr, 0, nullptr},
        {1928, nullptr, 0, nullptr},
        // A study that is neither shown nor loaded takes no status.
        {1757, &status, 0, nullptr},
        {1757, nullptr, 0, nullptr},
        {5000, nullptr, 0, nullptr},
    };
    // The journal is emptied after each message, so an entry can be put down to the message that
    // caused it. Only the first entry is compared, so a message may go on to other calls without
    // changing its row.
    for (const SendCase& c : cases) {
        EXPECT_EQ(module->Send(c.id, nullptr, c.data), c.result) << c.id;
        const Journal calls = TakeStandInCalls();
        if (c.reaches == nullptr)
            EXPECT_TRUE(calls.empty()) << c.id << " reached " << (calls.empty() ? "" : calls[0]);
        else
            EXPECT_TRUE(!calls.empty() && calls[0] == c.reaches)
                << c.id << " reached " << (calls.empty() ? "nothing" : calls[0]);
    }
    // Two rows of the table leave traces in the data manager and not in the journal: 1562 the flag
    // 9, and 1749 the address of the local variable as owner. Both are read after the loop, so no
    // later row may change them.
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().GetModuleFlag(), 9);
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().GetOwner(), &window);
    // 1707 runs the protocol dialog; closed, it lays nothing out anew.
    bool shown = false;
    // Send returns only when the dialog has closed, so the closing has to be arranged beforehand.
    // The function looks for a visible window with this title and, while there is none, schedules
    // itself again after 20 milliseconds. It refers to itself and to shown by reference, so both
    // must outlive the call of Send.
    std::function<void()> closeWhenShown = [&] {
        const HWND dialog = ::FindWindowW(nullptr, L"Hanging protocol configuration");
        if (dialog == nullptr || !::IsWindowVisible(dialog)) {
            RunOnUiThreadAfter(20, closeWhenShown);
            return;
        }
        shown = true;
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CVHPDlg::kClose, BN_CLICKED), 0);
    };
    MakeUiThread();
    RunOnUiThreadAfter(20, closeWhenShown);
    EXPECT_EQ(module->Send(1707, nullptr, nullptr), 0);
    // The flag proves that the dialog really appeared. The answer 0 alone would look the same if
    // the message had done nothing.
    EXPECT_TRUE(shown);
    // The editor asks the study list whether matching by specialty is enabled.
    EXPECT_EQ(TakeStandInCalls(), Journal{"study list Send 1547"});
    // 1956 runs the export to the outside 3D viewer for the study; one that is not open exports
    // nothing, and its button ends the dialog.
    bool exportShown = false;
    // This works like the closer above, with the title and the button of the export dialog. It is
    // scheduled only after the first dialog has ended, so that the two never wait at the same
    // time.
    std::function<void()> endExport = [&] {
        const HWND dialog = ::FindWindowW(nullptr, L"Zodov 3D");
        if (dialog == nullptr || !::IsWindowVisible(dialog)) {
            RunOnUiThreadAfter(20, endExport);
            return;
        }
        exportShown = true;
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CDlgExportDcm::kButton, BN_CLICKED), 0);
    };
    RunOnUiThreadAfter(20, endExport);
    EXPECT_EQ(module->Send(1956, nullptr, &text), 0);
    EXPECT_TRUE(exportShown);
    EXPECT_TRUE(TakeStandInCalls().empty());
    // 1907 runs the print action alone, which without a loaded study asks nothing more.
    module->Send(1907, nullptr, nullptr);
    EXPECT_TRUE(TakeStandInCalls().empty());
    // 1522 switches the scout lines.
    const int scout = CVViewerObjectSet::Get().ScoutManager().GetScoutLineMode();
    module->Send(1522, nullptr, nullptr);
    EXPECT_NE(CVViewerObjectSet::Get().ScoutManager().GetScoutLineMode(), scout);
    module->Send(1522, nullptr, nullptr);
    EXPECT_EQ(CVViewerObjectSet::Get().ScoutManager().GetScoutLineMode(), scout);
}

// One row of the close cases: the strings the message carries, the limit and related flag set
// beforehand, the expected answer, and whether the exams are closed. The answer 2 does not by
// itself mean that exams were closed, as the row without a limit shows, so closes is kept apart.
struct CloseCase {
    const char* name;
    std::vector<const wchar_t*> strings;
    int limit;
    int openRelated;
    int result;
    bool closes;
};

TEST_F(ModuleTest, Message1050ClosesTheDisplayedExamsAtTheLimit)
{
    Init();
    EXPECT_EQ(module->Send(1050, nullptr, nullptr), -1);
    // The message needs exactly two strings and a first one that is not empty. With the limit 5
    // the second string "4" answers 0 and closes nothing, while "5" closes, so the limit itself
    // already counts. A limit of 0 switches the closing off and still answers 2.
    const CloseCase cases[] = {
        {"one string", {L"K"}, 5, 0, 0, false},
        {"three strings", {L"K", L"5", L"x"}, 5, 0, 0, false},
        {"empty key", {L"", L"9"}, 5, 0, 0, false},
        {"no limit", {L"K", L"9"}, 0, 0, 2, false},
        {"below the limit", {L"K", L"4"}, 5, 0, 0, false},
        {"at the limit", {L"K", L"5"}, 5, 0, 2, true},
        {"not among the related", {L"K", L"7"}, 5, 1, 2, true},
    };
    for (const CloseCase& c : cases) {
        CVViewerObjectSet::Get().LayoutManager().Studies().SetAutoCloseExam(c.limit, 0);
        CVViewerObjectSet::Get().LayoutManager().Core().SetOpenRelatedExamFlag(c.openRelated);
        CStringArray strings;
        for (const wchar_t* s : c.strings)
            strings.Add(s);
        // The journal is emptied after the settings are made and right before the message, so only
        // what the message does is compared.
        TakeStandInCalls();
        EXPECT_EQ(module->Send(1050, nullptr, &strings), c.result) << c.name;
        // The layout's close is noted; the data manager's empties its lists.
        const Journal closing = {"CVLayoutManager::CloseExam -1"};
        EXPECT_EQ(TakeStandInCalls(), c.closes ? closing : Journal{}) << c.name;
        EXPECT_EQ(CVViewerObjectSet::Get().DataManager().IsStopped(), c.closes ? 1 : 0) << c.name;
        // Loading is started again after a close, so that the next case has to stop the data
        // manager itself and does not find it stopped by the one before. It also keeps the stop
        // from reaching later tests.
        if (c.closes)
            CVViewerObjectSet::Get().DataManager().StartLoading(0);
    }
}

// Starts a sleep for 30 seconds with a plain fork and exec, going round StartRecordedProcess, so
// the module has no record of it although the name is the same. The caller gets the process id and
// has to end and collect the process itself.
pid_t StartSameNameElsewhere()
{
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
        // This is reached only if the exec fails. _exit leaves the child at once, without the exit
        // handlers and output buffers copied from the test program; returning instead would run
        // the rest of the test a second time in the child.
        _exit(127);
    }
    return child;
}

TEST_F(ModuleTest, CloseRequestAsksOnlyWithOpenExamsAndEndsOnlyTheStartedCompanion)
{
    Init();
    int asked = 0;
    int answer = 2;
    // The hook refers to asked and answer by reference, so the test can change the reply later by
    // assigning answer and can count the questions. TearDown removes the hook after the test body
    // has ended, before another test can open a message box.
    CXMsgBox::SetAnswerHook([&](const CString& text, int type) {
        ++asked;
        EXPECT_EQ(text, CString(L"Close all open exams and quit the viewer?"));
        EXPECT_EQ(type, 0);
        return answer;
    });
    TakeStandInCalls();
    // With no exam open the close request is granted with 2 and nobody is asked. With one open,
    // the first reply, which is not IDOK, refuses the request with 0 and leaves the journal empty.
    EXPECT_EQ(module->Send(1526, nullptr, nullptr), 2);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(TakeStandInCalls().empty());

    CVViewerObjectSet::Get().DataManager().RegisterOpenedStudy(L"1.2.3");
    EXPECT_EQ(module->Send(1526, nullptr, nullptr), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(TakeStandInCalls().empty());

    // On OK the companion the program started ends; one of the same name that it did not
    // start keeps running.
    host->server.companion = 1;
    // The companion is known by its path, written here with backslashes, and its processes are
    // found by the name "sleep" at the end of that path.
    host->systemInfo.texts[10056] = L"\\bin\\sleep";
    const DWORD companion = StartRecordedProcess(L"/bin/sleep", {L"30"});
    ASSERT_NE(companion, 0u);
    // The second process gets another argument, 31 instead of 30, so it shows that the name
    // decides and not the command line. Both have to be gone after the request.
    const DWORD copy = StartRecordedProcess(L"/bin/sleep", {L"31"});
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(CXQuenrrAdarov::GetProcessModule(copy, L"sleep"), 1);
    EXPECT_EQ(CXQuenrrAdarov::GetProcessModule(copy, L"Sleep"), 0) << "names compared exactly";
    EXPECT_EQ(CXQuenrrAdarov::GetProcessModule(static_cast<DWORD>(getpid()), L"Halvex_module_tests"), 0)
        << "a process this module did not start";
    const pid_t other = StartSameNameElsewhere();
    answer = IDOK;
    EXPECT_EQ(module->Send(1526, nullptr, nullptr), 2);
    EXPECT_EQ(asked, 2);
    // The order matters here too: the host is told through SetInfo before the layout closes its
    // exams.
    const Journal expected = {"host SetInfo 10079 0", "CVLayoutManager::CloseExam -1"};
    EXPECT_EQ(TakeStandInCalls(), expected);
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().GetOpenedStudyCount(), 0) << "every exam closed";
    EXPECT_EQ(CVViewerObjectSet::Get().DataManager().IsStopped(), 1);
    EXPECT_FALSE(IsRecordedProcessRunning(companion));
    EXPECT_FALSE(IsRecordedProcessRunning(copy)) << "every copy the program started";
    // The foreign sleep is still alive at this moment, so the answer 0 shows that only recorded
    // processes are counted. ProcessKill then has nothing left to end and still reports 1.
    EXPECT_EQ(CXQuenrrAdarov::IsRunningProcess(L"sleep"), 0);
    EXPECT_EQ(CXQuenrrAdarov::ProcessKill(L"sleep"), 1);
    int status = 0;
    // With WNOHANG waitpid answers 0 while the child is still running, and its process id once it
    // has ended. A plain wait would block here until the 30 seconds are over.
    EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "the other program ended";
    // The process is ended and then collected, so that neither a running sleep nor a zombie is
    // left behind. The checks since its start are all of the kind that let the test continue, so
    // these lines are reached even when one of them fails; a new check in between should be of
    // that kind too.
    kill(other, SIGKILL);
    waitpid(other, &status, 0);
}

// Changes the key state that the hot-key code reads, in the order given. The state stays until it
// is changed again, so each press needs its release; a modifier left down would turn the later
// plain keys into Shift+Alt combinations.
void Press(std::initializer_list<BYTE> keys, bool down)
{
    for (BYTE key : keys)
        keybd_event(key, 0, down ? 0 : KEYEVENTF_KEYUP, 0);
}

TEST_F(ModuleTest, HotKeysGoToTheirHandlers)
{
    Init();
    CVUIMapManager& keyMap = CVViewerObjectSet::Get().UIMapManager();
    keyMap.ClearKeyMap();
    keyMap.LoadKeyMap();
    MSG message{};
    message.message = WM_KEYDOWN;
    // The repeat count in the low word is 1 and the bit for the previous state is clear, so the
    // message looks like the first press of a key and not like an automatic repeat.
    message.lParam = 1;
    TakeStandInCalls();

    // Escape selects the default tool and passes on to the views.
    message.wParam = VK_ESCAPE;
    EXPECT_EQ(module->Send(1527, nullptr, &message), 0);
    EXPECT_TRUE(TakeStandInCalls().empty());

    // Shift+Alt: the dedicated keypad's keys, then its fall-back pair; the rest is nobody's.
    // J's patient step has no move mode here and passes the key on.
    struct Case {
        UINT key;
        int result;
    };
    const Case dedicated[] = {{'J', 0}, {'Q', 0}};
    // The left-hand keys are set along with the general ones, because code can ask for the state
    // of either.
    Press({VK_LMENU, VK_MENU, VK_LSHIFT, VK_SHIFT}, true);
    for (const Case& c : dedicated) {
        message.wParam = c.key;
        EXPECT_EQ(module->Send(1527, nullptr, &message), c.result) << static_cast<char>(c.key);
        EXPECT_TRUE(TakeStandInCalls().empty()) << static_cast<char>(c.key);
    }
    // K opens the advanced thumbnail dialog.
    message.wParam = 'K';
    EXPECT_EQ(module->Send(1527, nullptr, &message), 2);
    CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
    ASSERT_NE(actions.GetAdvancedThumbnail(), nullptr);
    // The pointer must be valid again after the second K, as the next lines use it. Destroying the
    // window has to clear the pointer in the processor, so that nobody is left with a dialog that
    // has gone.
    EXPECT_EQ(module->Send(1527, nullptr, &message), 2) << "a second K makes a new one";
    ASSERT_NE(actions.GetAdvancedThumbnail(), nullptr);
    actions.GetAdvancedThumbnail()->DestroyWindow();
    EXPECT_EQ(actions.GetAdvancedThumbnail(), nullptr);
    Press({VK_SHIFT, VK_LSHIFT, VK_MENU, VK_LMENU}, false);

    // Outside the dedicated keys a key the active module does not bind goes to the processor,
    // which looks it up among the system actions.
    // R (the report) and 0 (the tenth series) act and note nothing; Q is nobody's.
    const Case plain[] = {{'R', 2}, {'0', 2}, {'Q', 0}};
    for (const Case& c : plain) {
        message.wParam = c.key;
        const int result = module->Send(1527, nullptr, &message);
        if (c.result == 0) {
            EXPECT_EQ(result, 0) << static_cast<char>(c.key);
        }
        EXPECT_TRUE(TakeStandInCalls().empty()) << static_cast<char>(c.key);
    }
    EXPECT_EQ(module->Send(1527, nullptr, nullptr), 0);
    // The key map is shared, so the bindings loaded at the start of this test are removed again.
    keyMap.ClearKeyMap();
}

TEST_F(ModuleTest, LoadSettingNamesAndType)
{
    Init();
    // The host gets a file of its own, because the message that sets the type saves the settings
    // and the checks below read them back from disk.
    host->settings.file = CString((fs::path(PELIDOR_TEST_TMP) / "load_config.xml").wstring().c_str());
    fs::create_directories(PELIDOR_TEST_TMP);
    // The names start with an old value to show that the request replaces the text and does not
    // append to it. Each name is followed by a slash, the last one too, so items A and B give
    // "A/B/".
    CString names = L"old";
    CString type;
    EXPECT_EQ(module->Request(1531, nullptr, &names, &type), 2);
    EXPECT_EQ(names, CString(L"A/B/"));
    EXPECT_EQ(type, CString(L"Normal"));

    CString newType = L"Progressive";
    TakeStandInCalls();
    EXPECT_EQ(module->Send(1532, nullptr, &newType), 2);
    // The type is stored, then the loader reads the settings again and completes them.
    const Journal expected = {"host SetSettingNode General Load_Setting", "host SaveSetting",
                              "host SetSettingNode General Load_Setting", "host SaveSetting"};
    EXPECT_EQ(TakeStandInCalls(), expected);
    std::string out;
    testkit::RunTool("xmllint --xpath 'string(/viewer_config/General/Load_Setting/@Type)' " +
                         testkit::Quote(Narrow(host->settings.file)),
                     &out);
    EXPECT_EQ(out.substr(0, 11), "Progressive");
    testkit::RunTool("xmllint --xpath 'count(//Load_Setting/Item)' " + testkit::Quote(Narrow(host->settings.file)),
                     &out);
    // The two items from the original document are still there, so storing a new type changes the
    // attribute and keeps what else the group holds.
    EXPECT_EQ(out.substr(0, 1), "2");
    testkit::RunTool("xmllint --xpath 'count(//Load_Setting/Type)' " + testkit::Quote(Narrow(host->settings.file)),
                     &out);
    EXPECT_EQ(out.substr(0, 1), "2");
    // The home type's five steps reach the loader at once.
    CString home = L"HOME";
    EXPECT_EQ(module->Send(1532, nullptr, &home), 2);
    int progressive = 0;
    EXPECT_EQ(CVViewerObjectSet::Get().Loader().GetProgressTable(L"CT", L"1.2.840.10008.1.2.4.90", &progressive).size(),
              6u);
    EXPECT_EQ(progressive, 1);

    // Now the General group has no load settings at all. Reading and writing both answer -1, so
    // the write does not create the group by itself.
    host->settings.Use(L"<viewer_config><General/></viewer_config>");
    EXPECT_EQ(module->Request(1531, nullptr, &names, &type), -1);
    EXPECT_EQ(module->Send(1532, nullptr, &newType), -1);
}

struct RequestCase {
    UINT id;
    int in;
    int result;
    const char* reaches;
};

TEST_F(ModuleTest, RequestTable)
{
    Init();
    // The start value -5 is none of the expected answers, so a request that left the variable
    // alone would be noticed. Message 1009 gives 1 in display mode 0 and 0 in mode 1, while 1010
    // gives the mode itself through its first pointer and accepts null there.
    int out = -5;
    EXPECT_EQ(module->Request(1009, nullptr, nullptr, &out), 0);
    EXPECT_EQ(out, 1);
    CVViewerObjectSet::Get().LayoutManager().SetDisplayMode(1);
    EXPECT_EQ(module->Request(1009, nullptr, nullptr, &out), 0);
    EXPECT_EQ(out, 0);
    int mode = -1;
    EXPECT_EQ(module->Request(1010, nullptr, &mode, nullptr), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(module->Request(1010, nullptr, nullptr, nullptr), 0);
    out = -5;
    EXPECT_EQ(module->Request(1977, nullptr, nullptr, &out), 0);
    EXPECT_EQ(out, 0);

    TakeStandInCalls();
    const RequestCase cases[] = {
        {1548, 0, 7, "study list Request 1548"},
        {1549, 0, 7, "study list Request 1549"},
        // The mammography sequence steps; with no controller registered nothing happens.
        {1552, 1, 0, nullptr},
        {1552, 0, 0, nullptr},
        {1978, 0, 0, nullptr},
        {1, 0, 0, nullptr},
        {1530, 0, 0, nullptr},
        {9999, 0, 0, nullptr},
    };
    for (const RequestCase& c : cases) {
        // Each row gets its own copy, as the request takes a pointer that is not const and must
        // not write into the table.
        int in = c.in;
        EXPECT_EQ(module->Request(c.id, nullptr, &in, nullptr), c.result) << c.id;
        const Journal calls = TakeStandInCalls();
        if (c.reaches == nullptr)
            EXPECT_TRUE(calls.empty()) << c.id;
        else
            EXPECT_EQ(calls, Journal{c.reaches}) << c.id;
    }
    // Request 1553 puts the given address into slot 5029, where the viewer lookup finds it. The
    // address is that of a local variable and the slot outlives the test, so the last call passes
    // null to empty it again.
    int registered = 0;
    EXPECT_EQ(GetViewerObject(5029), nullptr);
    EXPECT_EQ(module->Request(1553, nullptr, &registered, nullptr), 0);
    EXPECT_EQ(GetViewerObject(5029), &registered);
    module->Request(1553, nullptr, nullptr, nullptr);
}

// This runs without the fixture, which would hand over a host. The lookup is cleared explicitly
// because tests share the process. Without a host the close request still answers 2, as nothing is
// open, and the load-setting messages report -1.
TEST(ModuleLookup, NothingAnswersBeforeTheHostLookupIsHandedOver)
{
    LookupAccess::Use(nullptr);
    for (UINT id : {102u, 103u, 1001u, 1010u, 1014u})
        EXPECT_EQ(CXQuenrrAdarov::GetGlobalObject(id), nullptr) << id;
    // A module that was never initialised answers its messages without a host.
    CXQuenrrAdarov module;
    EXPECT_EQ(module.Send(1526, nullptr, nullptr), 2);
    EXPECT_EQ(module.Send(1532, nullptr, nullptr), -1);
    EXPECT_EQ(module.Request(1531, nullptr, nullptr, nullptr), -1);
    TakeStandInCalls();
}

// A sanitizer build's runtimes, which a program that loads the library must load first.
std::string SanitizerPreload()
{
    // The process map lists the libraries loaded into this test program, from which the runtimes
    // it uses can be read. A library has several mappings, one line each, so a path is taken only
    // once. Lines without a slash name no file and are skipped.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::string> runtimes;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        for (const char* name : {"/libasan.so", "/libtsan.so", "/libubsan.so"})
            if (path.find(name) != std::string::npos &&
                std::find(runtimes.begin(), runtimes.end(), path) == runtimes.end())
                runtimes.push_back(path);
    }
#ifdef PELIDOR_SHARED_ASAN_RUNTIME
    // A runtime that is not found in the map comes from the path the build supplies, if it defines
    // one. With no runtime at all the function returns an empty text and the command below runs
    // unchanged.
    if (runtimes.empty())
        runtimes.push_back(PELIDOR_SHARED_ASAN_RUNTIME);
#endif
    if (runtimes.empty())
        return std::string();
    // The address sanitizer's runtime must come first of all.
    std::stable_sort(runtimes.begin(), runtimes.end(), [](const std::string& a, const std::string& b) {
        // One entry goes before another only if it is the address sanitizer's and the other is
        // not. The sort is stable, so the rest keep their order: ubsan, asan, tsan becomes asan,
        // ubsan, tsan.
        return a.find("/libasan.so") != std::string::npos && b.find("/libasan.so") == std::string::npos;
    });
    // The result is a prefix for a shell command: the paths are joined with colons, and the blank
    // at the end separates the settings from the program that follows.
    std::string preload = "LD_PRELOAD=";
    for (size_t i = 0; i < runtimes.size(); ++i)
        preload += (i == 0 ? "" : ":") + runtimes[i];
    // The interpreter's own allocations are not the library's to answer for.
    return preload + " ASAN_OPTIONS=detect_leaks=0 ";
}

// The library's singletons as a program that loads and unloads it sees them.
TEST(ModuleLibrary, SingletonsAreBuiltInOrderAndDestroyedInReverse)
{
    // The path of the library is found from the address of one of its functions, so the script
    // loads the very file this test program is using.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&CXQuenrrAdarov::GetGlobalObject), &info), 0);
    const std::string library = info.dli_fname;
    // A separate process is needed because the library is already loaded here and its objects were
    // built before the first test. The script loads it and closes the handle explicitly, so that
    // the unloading happens as well and both halves reach the output.
    const std::string script = "import ctypes, _ctypes; h = ctypes.CDLL('" + library + "'); _ctypes.dlclose(h._handle)";
    std::string out;
    ASSERT_EQ(testkit::RunTool(SanitizerPreload() +
                                   "PELIDOR_DEBUG_OUTPUT=1 QT_QPA_PLATFORM=offscreen /usr/bin/python3 -c \"" + script +
                                   "\"",
                               &out),
              0)
        << out;
    std::vector<std::string> built;
    std::vector<std::string> destroyed;
    size_t at = 0;
    // The marker "[ Halvex ] " is 11 characters long, so the text starts at offset 11. Its last
    // word decides the list: "CVLoader built" puts CVLoader into built, and another last word puts
    // the name into destroyed. The search goes on from the end of the line, and other output
    // between the lines is ignored.
    while ((at = out.find("[ Halvex ] ", at)) != std::string::npos) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at + 11, end - at - 11);
        const size_t space = line.rfind(' ');
        (line.substr(space + 1) == "built" ? built : destroyed).push_back(line.substr(0, space));
        at = end;
    }
    // A new singleton has to be entered at the place where it is built. The destruction order
    // follows from the same list read backwards, so an object built later can still rely on the
    // earlier ones while it is being destroyed.
    const std::vector<std::string> order = {"CVSysHotKeyActionProcessor",
                                            "CVMammoHPSeqManager",
                                            "CVDataManipulator",
                                            "CVRelationManager",
                                            "CVLayoutManager",
                                            "CVGUIControllerManager",
                                            "CVGUIDataManager",
                                            "CVToolboxDataManager",
                                            "CVFUManager",
                                            "CVHPManager",
                                            "CVDataManager",
                                            "CVStateVariablesManager",
                                            "CVPropertyManager",
                                            "CVMeasureCalculator",
                                            "CVSculptManager",
                                            "CVUlvant",
                                            "CVActionHistoryManager",
                                            "CVUIMapManager",
                                            "CVSimpleViewManager",
                                            "CVPresentationStateManager",
                                            "CVScoutManager",
                                            "CVLoader",
                                            "CVBasicSegmentExManager",
                                            "CVAnnotateClipboard",
                                            "CVGPUManager",
                                            "CVVolumeMeasureManager",
                                            "CVTICManager"};
    EXPECT_EQ(built, order);
    EXPECT_EQ(destroyed, std::vector<std::string>(order.rbegin(), order.rend()));
}

TEST_F(ModuleTest, TheJobSaveRecordCarriesTheShownLayoutOfTheOpenStudy)
{
    Init();
    CVSaveJobXml record;
    EXPECT_EQ(module->Request(1978, nullptr, &record, nullptr), 0) << "no current study";
    CVDataManager& data = CVViewerObjectSet::Get().DataManager();
    IXMLDOMDocumentPtr element = CreateEmptyXMLDocument(FALSE);
    element->loadXML(L"<study><study_instance_uid>1.2.7</study_instance_uid><study_key>K7</study_key></study>");
    // The study is handed to the data manager, and this test never deletes it; ReleaseAll at the
    // end clears the manager's lists. The pointer is kept to change the status later and must not
    // be used after that.
    auto* study = new CVDataStudyInfo(element->GetdocumentElement(), 0);
    data.AddLoadedStudy(study);
    data.RegisterOpenedStudy(L"1.2.7");
    // The request goes by the current study, so the study is loaded, registered as open and made
    // current before the record is filled. The first call above had none and answered 0.
    data.SetCurrentStudyUID(L"1.2.7");
    ASSERT_EQ(module->Request(1978, nullptr, &record, nullptr), 2);
    EXPECT_EQ(record.m_strStudyKey, CString(L"K7"));
    ASSERT_TRUE(record.m_pDocument);
    EXPECT_TRUE(SelectSingleNode(record.m_pDocument, L"/savejob"));
    // The layout is written once the profile has laid the monitors out (its parameter exists).
    const bool laidOut = CVViewerObjectSet::Get().LayoutManager().GetParamLayout() != nullptr;
    EXPECT_EQ(static_cast<bool>(SelectSingleNode(record.m_pDocument, L"/savejob/LayoutManager/LayoutInfo")), laidOut);
    study->Record().SetStudyStatus(3);
    // A new record is used for the refused request, so nothing from the filled one is carried
    // over. Status 3 makes the request answer 0, and so does a null record.
    CVSaveJobXml saved;
    EXPECT_EQ(module->Request(1978, nullptr, &saved, nullptr), 0) << "a study being saved";
    EXPECT_EQ(module->Request(1978, nullptr, nullptr, nullptr), 0);
    data.ReleaseAll();
}

} // namespace module_test
