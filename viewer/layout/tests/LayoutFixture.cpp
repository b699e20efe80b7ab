/*
 * Builds the surroundings the layout manager's tests run in and the records they feed it. Before
 * main it writes a description of two screens and points the offscreen platform at it. SetUp then
 * creates the managers and registers them with the host, and MakeFrames adds a frame and a monitor
 * object for each screen wanted. The free functions make protocols and studies from a few values,
 * the studies by way of XML text. The screen rectangles stand both in the configuration text and
 * in MakeFrames and have to agree.
 */
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"

#include <cstdlib>
#include <fstream>

namespace layouttest {

// Runs before main: the platform reads its screen file when the application starts.
const bool g_screens = [] {
    // An existing directory is no error here; without one the stream below would not open and the
    // text would be lost without a message.
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/layout-screens.json";
    std::ofstream(file) << R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Right", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    // The 1 replaces a value that is already set, so the tests run offscreen whatever the shell's
    // environment says.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

void LayoutTest::SetUp()
{
    ASSERT_TRUE(g_screens);
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    settings = std::make_unique<SettingManagerFake>(Scratch("viewer_config.xml"));
    layout = std::make_unique<CVLayoutManager>();
    data = std::make_unique<CVDataManager>();
    host.Global(corbant::kGlobalStudyListModule, &studyList);
    host.Global(corbant::kGlobalMonitorManager, &monitors);
    host.Global(corbant::kGlobalSettingManager, settings.get());
    host.Global(corbant::kGlobalCaptureManager, &captures);
    host.Viewer(corbant::kViewerLayoutManager, layout.get());
    host.Viewer(corbant::kViewerDataManager, data.get());
}

void LayoutTest::TearDown()
{
    // Runs while the data manager still exists; the layout manager is then destroyed before it.
    layout->UnInitialize();
    layout.reset();
    data.reset();
}

void LayoutTest::MakeFrames(bool windows, int count)
{
    // Edges as left, top, right, bottom: 1024 to 2304 is the 1280 wide right screen of the
    // configuration text. A count above 2 still gives two frames.
    const RECT screens[] = {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}};
    for (int i = 0; i < count && i < 2; ++i) {
        const RECT& screen = screens[i];
        // The layout manager takes the frame over; the plain pointer kept in frames is good until
        // layout is reset.
        auto* frame = layout->AddViewerFrame(std::make_unique<FrameFake>());
        if (windows)
            frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, screen, nullptr, 0);
        frames.push_back(frame);
        monitorObjects.push_back(std::make_unique<MonitorFake>(screen, frame, 1));
        monitors.monitors.push_back(monitorObjects.back().get());
    }
}

VirtualMonitorFake* LayoutTest::AddMonitor(int monitor)
{
    // The current count becomes the position, so the new monitor goes to the end: with two there,
    // it gets position 2.
    return layout->AddVirtualMonitor(std::make_unique<VirtualMonitorFake>(layout->GetVirtualMonitorCount(), monitor));
}

std::unique_ptr<CVHP> OneScreenProtocol(int key)
{
    auto protocol = std::make_unique<CVHP>();
    protocol->SetHPKey(key);
    protocol->GetEnvironmentModule()->SetNumberOfScreens(1);
    _HPSCREENDEFINITION screen;
    screen.VirtualMonitorLayout = L"1 X 1";
    protocol->GetEnvironmentModule()->SetScreenDefinition(0, screen);
    return protocol;
}

void ListProtocol(CVHPManager& manager, std::unique_ptr<CVHP> protocol, const std::vector<CString>& modalities,
                  int monitors)
{
    // Repeats the character once per monitor: "11" for two monitors.
    CString layout(L'1', monitors);
    protocol->SetValue(1106, &layout, nullptr);
    // Read before the move below, after which protocol is empty.
    const int key = protocol->GetHPKey();
    manager.AddHP(std::move(protocol));
    for (const CString& modality : modalities) {
        auto record = std::make_unique<_HPRESPONSEINFO>();
        record->HPKey = key;
        record->UserType = L"SITE";
        record->GroupKey = 1;
        record->Modality = modality;
        record->MonitorCount = monitors;
        manager.AddHPResInfo(std::move(record));
    }
}

CVDataStudyInfo* MakeStudy(const CString& uid, const CString& group, const std::vector<CString>& modalities,
                           const CString& date, const CString& patient)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<modality>%s</modality><patient_id>%s</patient_id><study_dttm>%s</study_dttm></study>",
                static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid),
                modalities.empty() ? L"" : static_cast<LPCWSTR>(modalities.front()), static_cast<LPCWSTR>(patient),
                static_cast<LPCWSTR>(date));
    IXMLDOMDocumentPtr document = Parse(text);
    // Created with new and returned as a plain pointer; the tests hand it on to the data manager
    // or to another study's related exams.
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    for (size_t i = 0; i < modalities.size(); ++i) {
        CString series;
        // For uid 2.1 with two modalities the series are 2.1.0 and 2.1.1, each with one instance
        // such as 2.1.0.1. The texts the tests expect rely on this numbering.
        series.Format(L"<series><series_instance_uid>%s.%d</series_instance_uid><modality>%s</modality>"
                      L"<instance><sop_instance_uid>%s.%d.1</sop_instance_uid><file_location>a.dcm</file_location>"
                      L"</instance></series>",
                      static_cast<LPCWSTR>(uid), static_cast<int>(i), static_cast<LPCWSTR>(modalities[i]),
                      static_cast<LPCWSTR>(uid), static_cast<int>(i));
        study->CreateSeries(Parse(series)->GetdocumentElement(), 0, 0, 0, 0);
    }
    study->Record().SetStudyGroupID(group);
    return study;
}

} // namespace layouttest
