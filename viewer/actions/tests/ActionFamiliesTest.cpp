// The hot-key actions against a host that records what they hand on: the state ids of the tool
// and view-command family, the study-list documents (checked with xmllint), the exam refresh,
// demo-folder ordinals, and saved jobs uploaded through a stand-in job loader.
#include "viewer/actions/tests/ActionTestHost.h"

#include "api/host/ObjectIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/StartedProcess.h"
#include "testkit/TestKit.h"
#include "ui/MessageBus.h"
#include "ui/ScreenWindows.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/ActionInfo.h"
#include "api/host/IVPropertyManager.h"
#include "api/render2d/VView.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace actionfamiliestest {

namespace fs = std::filesystem;
using viewertesthost::Parse;
using viewertesthost::XPath;
using Action = int (CVSysHotKeyActionProcessor::*)(UINT, UINT);

// Every state id handed to the views.
class RecordingStates : public CVStateVariablesManager {
public:
    // Stores the value behind the pointer rather than the pointer, which may no longer be valid
    // once the action returns; null is recorded as 0.
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        calls.emplace_back(id, value != nullptr ? *static_cast<unsigned int*>(value) : 0u);
        return 0;
    }
    std::vector<std::pair<std::uint64_t, unsigned int>> calls;
};

// Answers each message with its fixture (copied into the answer document) and result; keeps
// each request document and the study keys sent as strings.
class StudyList : public IXCommonModule {
public:
    // The meaning of data depends on id: three ids carry a CString, the others a
    // ModuleMessageRecord or nothing. The string ids must be dealt with first, because a cast from
    // void* isn't checked and would read a string as a record.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        sent.push_back(id);
        if (id == 1795 || id == 1772 || id == 1951) {
            keys[id] = data != nullptr ? *static_cast<CString*>(data) : CString();
            return 1;
        }
        // A refreshed study asks for its status text with a record of its own.
        if (id == 1722)
            return -1;
        if (auto* record = static_cast<ModuleMessageRecord*>(data); record != nullptr && record->first) {
            // Keeps the whole document the request node belongs to, so the tests can use absolute
            // paths such as /study; a later message with the same id replaces it.
            requests[id] = GetOwnerDocument(record->first);
            if (const auto found = answers.find(id); found != answers.end() && record->second)
                CopyNodeInto(record->second, Parse(found->second)->GetdocumentElement(), TRUE);
        }
        // An id without a scripted result answers -1, which is distinct from the refusal 0 that
        // tests set themselves.
        const auto result = results.find(id);
        return result != results.end() ? result->second : -1;
    }
    int Request(UINT, IXCommonModule*, void*, void* out) override
    {
        if (out != nullptr)
            *static_cast<int*>(out) = 0;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int Count(UINT id) const { return static_cast<int>(std::count(sent.begin(), sent.end(), id)); }
    std::map<UINT, CString> answers;
    std::map<UINT, int> results;
    std::map<UINT, IXMLDOMDocumentPtr> requests;
    std::map<UINT, CString> keys;
    std::vector<UINT> sent;
};

// The program folder as text (key 10000); other keys as numbers.
class SystemInfo : public actiontesthost::SystemInfo {
public:
    int GetInfo(UINT key, void* out, void* extra) override
    {
        // These two keys put a CString in out, while the base class handles the rest. A text no
        // test has set reads as empty, since texts[key] creates it.
        if (key == 10000 || key == 10033) {
            if (out != nullptr)
                *static_cast<CString*>(out) = texts[key];
            return 1;
        }
        return actiontesthost::SystemInfo::GetInfo(key, out, extra);
    }
    std::map<UINT, CString> texts;
};

class Study : public CVDataStudyInfo {
public:
    Study(const CString& key, const CString& uid)
    {
        Record().SetStudyKey(key);
        Record().SetStudyUID(uid);
        Record().SetFolderName(L"F1");
        // The record points back at this object, so a Study has to stay at its address; Current
        // therefore creates it on the heap.
        Record().SetWDataObject(this);
    }
};

class ActionFamilies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The casts pick the interface's own address, because users cast the looked-up pointer
        // straight back to that interface, and with several bases the addresses may differ.
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
        host.Viewer(corbant::kViewerDataManager, &Data());
        host.Viewer(corbant::kViewerStateVariablesManager, &states);
        host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        host.Viewer(corbant::kViewerDataManipulator, &manipulator);
    }
    // The data manager is one instance for the whole process, so a study left loaded would still
    // be there in the next test.
    void TearDown() override { Data().ReleaseAll(); }
    static CVDataManager& Data() { return CVDataManager::Instance(); }
    // Loads a study and makes it the current one by its UID. The returned pointer is for setting
    // up more state and may be used only while the study stays loaded.
    Study* Current(const wchar_t* key, const wchar_t* uid)
    {
        auto* study = new Study(key, uid);
        Data().AddLoadedStudy(study);
        Data().SetCurrentStudyUID(uid);
        return study;
    }

    viewertesthost::ScopedHost host;
    StudyList studyList;
    SystemInfo info;
    RecordingStates states;
    CVLayoutManager layout;
    CVDataManipulator manipulator;
    CVSysHotKeyActionProcessor processor;
};

TEST_F(ActionFamilies, ToolAndViewCommandActionsHandTheirStateIdOn)
{
    using P = CVSysHotKeyActionProcessor;
    // Two pairs of actions share a state: ActionArrow and ActionLine2DArrow both give 10201,
    // ActionCaliper and ActionMeasure2DLine both 10215.
    const struct {
        Action action;
        std::uint64_t parameter;
        unsigned int state;
    } cases[] = {
        {&P::ActionPan, 10100, 10103},           {&P::ActionWindowing, 10100, 10104},
        {&P::ActionMagnification, 10100, 10105}, {&P::ActionZoom, 10100, 10102},
        {&P::ActionCaptureMonitor, 10100, 10142}, {&P::ActionAutoScroll, 10100, 10139},
        {&P::ActionArrow, 10200, 10201},         {&P::ActionLine2DArrow, 10200, 10201},
        {&P::ActionCaliper, 10200, 10215},       {&P::ActionMeasure2DLine, 10200, 10215},
        {&P::ActionCobbAngle, 10200, 10223},     {&P::ActionApplyMeasureRatio, 10200, 10236},
        {&P::Action3DCursor, 11200, 11220},      {&P::ActionRotateLeft90, 2, 10110},
        {&P::ActionInverse, 2, 10112},           {&P::ActionFIT, 2, 10125},
        {&P::ActionDisplayImageOnly, 2, 10150},
    };
    for (const auto& c : cases) {
        states.calls.clear();
        EXPECT_EQ((processor.*c.action)(0, 0), 2);
        // Ends the test before calls[0] is read if nothing was recorded, and also catches a state
        // sent twice.
        ASSERT_EQ(states.calls.size(), 1u);
        EXPECT_EQ(states.calls[0].first, c.parameter);
        EXPECT_EQ(states.calls[0].second, c.state);
    }
    // Without a controller that maps tools the default tool selects nothing; the key passes on.
    states.calls.clear();
    EXPECT_EQ(processor.ActionSelectDefaultTool(), 0);
    EXPECT_TRUE(states.calls.empty());
}

// The other application's window is another X client's, here an xmessage of the test's own on an
// X server of the test's own (the program's own windows are offscreen).
bool OnOwnXServer()
{
    // RerunOnOwnXServer sets this variable for the child run; without it the test would start
    // itself again without end.
    const char* flag = std::getenv("ACTION_FAMILIES_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

void RerunOnOwnXServer()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    // Resolved here because /proc/self names whichever process reads it: passed on as it is, the
    // link would lead to a shell or tool instead of the test.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string output;
    const int status = testkit::RunTool(testkit::OnOwnXServer("-screen 0 800x600x24") +
                                            "env ACTION_FAMILIES_TEST_XVFB=1 " + testkit::Quote(self) +
                                            " --gtest_filter=" + filter, &output);
    // A filter that matches no test still exits with 0, so the run line has to be in the output
    // before the status means anything.
    ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << output;
    EXPECT_EQ(status, 0) << output;
}

// Matches the whole title, so "Dictation" doesn't find "Dictation Station"; of equal titles the
// first listed counts.
std::optional<ScreenWindow> ScreenWindowNamed(const std::wstring& title)
{
    for (const ScreenWindow& window : ListScreenWindows())
        if (window.title == title)
            return window;
    return std::nullopt;
}

std::string FocusedWindow()
{
    std::string output;
    testkit::RunTool("xdotool getwindowfocus", &output);
    // Drops the newline that ends the tool's output, so the id compares equal to std::to_string of
    // a window id.
    return output.substr(0, output.find('\n'));
}

TEST_F(ActionFamilies, TheOtherApplicationIsAnotherClientsWindowRestoredAndFocused)
{
    if (!OnOwnXServer()) {
        RerunOnOwnXServer();
        return;
    }
    const CString xmessage = L"/usr/bin/xmessage";
    // One title is the beginning of the other, so a prefix match in the action could pick the
    // wrong window or accept "Dictation Stat" below.
    const DWORD client = StartRecordedProcess(xmessage, {L"-title", L"Dictation Station", L"ready"});
    const DWORD other = StartRecordedProcess(xmessage, {L"-title", L"Dictation", L"other"});
    ASSERT_NE(client, 0u);
    ASSERT_NE(other, 0u);
    // Starting a process says nothing about its window, which appears some time later, so the test
    // waits until both are listed and not minimised.
    ASSERT_TRUE(testkit::WaitUntil([] {
        const auto station = ScreenWindowNamed(L"Dictation Station");
        const auto dictation = ScreenWindowNamed(L"Dictation");
        return station && !station->minimised && dictation && !dictation->minimised;
    }));
    const unsigned long station = ScreenWindowNamed(L"Dictation Station")->id;

    // No title set, or no window with exactly that title: nothing happens.
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 0);
    info.texts[10033] = L"Dictation Stat";
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 0);

    info.texts[10033] = L"Dictation Station";
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 2);
    EXPECT_EQ(FocusedWindow(), std::to_string(station));
    EXPECT_EQ(ListScreenWindows().back().id, station);

    // Hidden from the screen, it is shown again and given the focus.
    testkit::RunTool("xdotool windowunmap --sync " + std::to_string(station));
    ASSERT_TRUE(ScreenWindowNamed(L"Dictation Station")->minimised);
    // Activates the other window first, so the focus found on the station afterwards must come
    // from the second call.
    info.texts[10033] = L"Dictation";
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 2);
    info.texts[10033] = L"Dictation Station";
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 2);
    EXPECT_FALSE(ScreenWindowNamed(L"Dictation Station")->minimised);
    EXPECT_EQ(FocusedWindow(), std::to_string(station));
    EndRecordedProcess(other);
    EndRecordedProcess(client);

    // Once it has closed the title finds nothing.
    ASSERT_TRUE(testkit::WaitUntil([] { return !ScreenWindowNamed(L"Dictation Station"); }));
    EXPECT_EQ(processor.ActionActivateOtherApplication(0, 0), 0);
}

TEST_F(ActionFamilies, JobPathsSplitIntoHostFolderNameAndKey)
{
    // For example, //srv/jobs/K1/reading_77 splits into host srv, folder jobs/K1/ with its closing
    // slash, and the name. The key is what follows the underscore in the name, 77, or the whole
    // name if there is none, as with plain.
    const struct {
        const wchar_t* path;
        int result;
        const wchar_t* host;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* key;
    } cases[] = {
        {L"//srv/jobs/K1/reading_77", 1, L"srv", L"jobs/K1/", L"reading_77", L"77"},
        {L"\\\\srv\\jobs\\K1\\reading_77", 1, L"srv", L"jobs/K1/", L"reading_77", L"77"},
        {L"//srv/jobs/plain", 1, L"srv", L"jobs/", L"plain", L"plain"},
        {L"jobs/K1/name", 0, L"-", L"-", L"name", L"name"},
        {L"//srv", 0, L"-", L"-", L"srv", L"srv"},
        {L"", 0, L"-", L"-", L"-", L"-"},
    };
    for (const auto& c : cases) {
        // The dash shows which outputs were left alone: a path with result 0 keeps it in host and
        // folder yet still sets name and key, and the empty path changes nothing.
        CString host = L"-", folder = L"-", name = L"-", key = L"-";
        EXPECT_EQ(CVSysHotKeyActionProcessor::ParseJobPath(c.path, host, folder, name, key), c.result) << c.path;
        EXPECT_EQ(host, CString(c.host)) << c.path;
        EXPECT_EQ(folder, CString(c.folder)) << c.path;
        EXPECT_EQ(name, CString(c.name)) << c.path;
        EXPECT_EQ(key, CString(c.key)) << c.path;
    }
    // Separators, control characters and two dots in a row are refused even inside a name; single
    // dots are fine, as UIDs need them.
    for (const wchar_t* bad : {L"", L".", L"..", L"a/b", L"a\\b", L"x..y", L"a\tb", L"a\nb"})
        EXPECT_FALSE(CVSysHotKeyActionProcessor::IsPlainName(bad)) << bad;
    for (const wchar_t* good : {L"K65", L"reading_77", L"a.b", L"1.2.840.5"})
        EXPECT_TRUE(CVSysHotKeyActionProcessor::IsPlainName(good)) << good;
}

TEST_F(ActionFamilies, StudyRequestsCarryTheStudyKeyAndDictationDoesNothing)
{
    EXPECT_EQ(processor.ActionSendStudyFolder(), 2) << "no current study: nothing to send";
    EXPECT_TRUE(studyList.sent.empty());
    Current(L"K7", L"1.2.7");
    EXPECT_EQ(processor.ActionSendStudyFolder(), 2);
    EXPECT_EQ(processor.ActionSendStudyKey(), 2);
    EXPECT_EQ(processor.ActionSendStudyKey2(), 2);
    // Only this request names the folder; the two in the loop carry the study key alone.
    // operator[] adds an empty document for an id never sent, hence the check first.
    ASSERT_TRUE(studyList.requests[1758]);
    EXPECT_EQ(XPath(studyList.requests[1758], "string(/study/@study_key)"), "K7");
    EXPECT_EQ(XPath(studyList.requests[1758], "string(/study/@folder_name)"), "F1");
    EXPECT_EQ(XPath(studyList.requests[1758], "count(/study/*)"), "0");
    for (UINT id : {1763u, 1767u}) {
        ASSERT_TRUE(studyList.requests[id]) << id;
        EXPECT_EQ(XPath(studyList.requests[id], "string(/study/@study_key)"), "K7") << id;
        EXPECT_EQ(XPath(studyList.requests[id], "count(/study/@folder_name)"), "0") << id;
    }
    EXPECT_EQ(processor.ActionStudyListRequest1764(), 2);
    EXPECT_EQ(processor.ActionStudyListRequest1769(), 2);
    EXPECT_EQ(studyList.Count(1764), 1);
    EXPECT_EQ(studyList.Count(1769), 1);
    // The dictation actions are held to the count of messages sent so far: they return 0 and leave
    // it unchanged.
    const size_t before = studyList.sent.size();
    for (Action dictation : {&CVSysHotKeyActionProcessor::ActionDictate, &CVSysHotKeyActionProcessor::ActionDictate2,
                             &CVSysHotKeyActionProcessor::ActionPlayDictatedData,
                             &CVSysHotKeyActionProcessor::ActionTapeDictated})
        EXPECT_EQ((processor.*dictation)(0, 0), 0);
    EXPECT_EQ(studyList.sent.size(), before);
    // A missing data manager gives -1, unlike a missing current study, which ended
    // ActionSendStudyFolder with 2 above.
    host.Viewer(corbant::kViewerDataManager, nullptr);
    EXPECT_EQ(processor.ActionSendStudyKey(), -1);
    EXPECT_EQ(processor.ActionStudyListRequest1769(), -1);
}

TEST_F(ActionFamilies, TheRefreshAsksForEveryLoadedStudyAndARefusalIsNoSuccess)
{
    EXPECT_EQ(processor.ActionRefreshExamInfo(), 0) << "no current study";
    EXPECT_TRUE(studyList.sent.empty());
    Current(L"K7", L"1.2.7");
    studyList.results[1509] = 0;
    EXPECT_EQ(processor.ActionRefreshExamInfo(), 0) << "refused";
    ASSERT_TRUE(studyList.requests[1509]);
    EXPECT_EQ(XPath(studyList.requests[1509], "string(//request[@action='REFRESH_STUDY']/study_key)"), "K7");
    studyList.results[1509] = 1;
    studyList.answers[1509] = L"<answer><study><study_instance_uid>1.2.7</study_instance_uid></study></answer>";
    EXPECT_EQ(processor.ActionRefreshExamInfo(), 2);
    EXPECT_EQ(processor.ActionRefreshExamInfo(), 2) << "the busy flag ends with the refresh";
    // The refused request and the two accepted ones; the call without a current study sent
    // nothing.
    EXPECT_EQ(studyList.Count(1509), 3);
}

// A demo-folder file of three jobs in the per-user data folder, where the demo folder's open
// keeps it.
TEST_F(ActionFamilies, DemoJobsStepWithinTheirOrdinals)
{
    const fs::path data = viewertesthost::Scratch("demo_jobs");
    fs::remove_all(data);
    const fs::path folder = data / "pelidor" / "demofolder";
    fs::create_directories(folder);
    // Kept so the end of the test can put it back. The steps in between use EXPECT, which carries
    // on after a failure; an ASSERT would return and leave the variable changed for later tests.
    // An empty value counts as unset.
    const std::string previous = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    info.texts[10000] = CString(data.wstring().c_str());
    Study* study = Current(L"K7", L"1.2.7");
    study->Record().SetDemoFolderKey(L"D1");
    study->ViewState().SetDemoOrdinalCount(3);
    // Ordinals count from 0, so 2 is the last of three jobs and the next step has nowhere to go.
    study->ViewState().SetDemoOrdinal(2);
    EXPECT_EQ(processor.ActionDemoJob1(), 0) << "no file yet";
    // The file name joins the study UID and the demo folder key with an underscore: 1.2.7 and D1
    // give 1.2.7_D1.xml.
    std::ofstream(folder / "1.2.7_D1.xml") << "<DemoFolder_LayoutManager><save_job><LayoutManager ordinal=\"0\"/>"
                                              "<LayoutManager ordinal=\"1\"/><LayoutManager ordinal=\"2\"/>"
                                              "</save_job></DemoFolder_LayoutManager>";
    EXPECT_EQ(processor.ActionNextDemoJob(), 0);
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 2) << "no job after the last";
    // The step succeeds but still answers 0, so only the ordinal shows that it moved from 2 to 1.
    EXPECT_EQ(processor.ActionPrevDemoJob(), 0);
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 1);
    // Job numbers count from 1, ordinals from 0: job 5 would be ordinal 4, outside 0 to 2.
    EXPECT_EQ(processor.ActionDemoJob5(), 0) << "beyond the count";
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 1);
    EXPECT_EQ(processor.ActionDemoJob1(), 2);
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 0);
    // A demo key that would step out of the folder is refused.
    study->Record().SetDemoFolderKey(L"../D1");
    // Job 2 would set ordinal 1; staying at 0 shows that the key was turned down before any
    // change.
    EXPECT_EQ(processor.ActionDemoJob2(), 0);
    EXPECT_EQ(study->ViewState().GetDemoOrdinal(), 0);
    if (previous.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

// A mammography unit's key target, which notes the patient steps it is given.
class MammoKeys : public CVView {
public:
    int Next(UINT key, int info) { return Note(1, key, info); }
    int Prev(UINT key, int info) { return Note(0, key, info); }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    std::vector<std::tuple<int, UINT, int>> steps;

private:
    int Note(int next, UINT key, int info)
    {
        steps.emplace_back(next, key, info);
        return 2;
    }
};

class MammoUnit : public CVFunctionUnit {
public:
    MammoUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        // Other ids go to the base class, so only the request for the key target is replaced.
        if (id != 5531)
            return CVFunctionUnit::GetValue(id, value, extra);
        // As the mammography unit answers: for the dedicated keys' module only.
        if (extra == nullptr || *static_cast<const CString*>(extra) != L"DEDICATED_HOTKEY")
            return 0;
        *static_cast<CVView**>(value) = &keys;
        return 2;
    }
    MammoKeys keys;
};

class MammoMonitor : public CVVirtualMonitor {
public:
    MammoMonitor() : CVVirtualMonitor(0) {}
    // Hiding the unit makes the lookup by name fail, which is how the test plays a monitor without
    // a mammography unit.
    CVFunctionUnit* FindFUByName(CString name) override { return name == L"Mammo" && shown ? &unit : nullptr; }
    MammoUnit unit;
    bool shown = true;
};

class MoveMode : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString) override { return nullptr; }
    int GetPropertyFirst(UINT id, void* out, void*) override
    {
        // Mode -1 answers 0 and leaves out untouched, the case of no stored mode; a mode that
        // exists answers 2.
        if (id != 12804 || mode == -1)
            return 0;
        *static_cast<int*>(out) = mode;
        return 2;
    }
    int mode = 1;
};

// Move mode 1 hands the patient keys to the shown mammography unit: the action its plug-in
// bound to Shift+Ctrl+Alt+F6 (next) or F5 (previous) runs on the unit's key target with the
// key's own arguments.
TEST_F(ActionFamilies, InMoveModeOneTheMammographyUnitStepsItsOwnPatient)
{
    MoveMode properties;
    CVUIMapManager keyMap;
    host.Viewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
    host.Viewer(corbant::kViewerUIMapManager, static_cast<IVUIMapManager*>(&keyMap));
    // The layout takes ownership; the returned pointer keeps the concrete type, so the test can
    // read the unit's steps and hide it.
    auto* monitor = layout.AddVirtualMonitor(std::make_unique<MammoMonitor>());
    const std::vector<std::tuple<int, UINT, int>> none;
    EXPECT_EQ(processor.ActionDedicatedMovePatientNext(0x10048, 7), 2) << "no key bound: nothing happens";
    EXPECT_EQ(monitor->unit.keys.steps, none);

    std::vector<_ACTIONINFO> actions = {
        _ACTIONINFO(L"Prev", 48001, static_cast<PFN_VIEW_ACTION>(&MammoKeys::Prev), L"DEDICATED_HOTKEY"),
        _ACTIONINFO(L"Next", 48002, static_cast<PFN_VIEW_ACTION>(&MammoKeys::Next), L"DEDICATED_HOTKEY")};
    // 0x33 is Shift, Ctrl and Alt added up (0x10 + 0x11 + 0x12). Register turns F5, key 0x74, into
    // the key code 0x00120074 and keeps 0x33 beside it, so the handler is found only by a lookup
    // with that sum.
    std::vector<UINT> keys = {MakeActionKey(VK_F1 + 4, 0x33), MakeActionKey(VK_F1 + 5, 0x33)};
    keyMap.AddActions(actions.data(), 2, L"DEDICATED_HOTKEY", keys.data());
    EXPECT_EQ(processor.ActionDedicatedMovePatientNext(0x10048, 7), 2);
    EXPECT_EQ(processor.ActionDedicatedMovePatientPrev(0x1004A, 9), 2);
    // Key and info arrive exactly as passed to the action, not as the F5 or F6 the binding was
    // found by.
    const std::vector<std::tuple<int, UINT, int>> both = {{1, 0x10048u, 7}, {0, 0x1004Au, 9}};
    EXPECT_EQ(monitor->unit.keys.steps, both);

    // The exam step of mode 0, no unit shown, and no mode at all leave the unit alone.
    monitor->unit.keys.steps.clear();
    properties.mode = 0;
    EXPECT_EQ(processor.ActionDedicatedMovePatientNext(0, 0), 2);
    properties.mode = 1;
    monitor->shown = false;
    EXPECT_EQ(processor.ActionDedicatedMovePatientNext(0, 0), 2);
    properties.mode = -1;
    monitor->shown = true;
    EXPECT_EQ(processor.ActionDedicatedMovePatientNext(0, 0), 0);
    EXPECT_EQ(monitor->unit.keys.steps, none);
}

// Saved jobs go through the stand-in loader started from the program folder; its log holds
// what the two atoms carried.
class SavedJobs : public ActionFamilies {
protected:
    void SetUp() override
    {
        ActionFamilies::SetUp();
        scratch = viewertesthost::Scratch("saved_jobs");
        fs::remove_all(scratch);
        fs::create_directories(scratch / "runtime");
        // The XDG base directory specification wants the runtime directory accessible to its owner
        // alone, and create_directories leaves the mode to the umask.
        fs::permissions(scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        fs::create_directories(scratch / "program" / "job");
        info.texts[10000] = CString((scratch / "program").wstring().c_str());
        // Accepts both messages of a save, the question for the location (1810) and the report of
        // the outcome (1811); unscripted they would answer -1.
        studyList.results[1810] = 1;
        studyList.results[1811] = 1;
    }
    // The loader would outlive the test and hold the test runner's output pipe open.
    void TearDown() override
    {
        // Waits, with a time limit, only for a loader that was really ended, so a stuck process
        // can't hold up the teardown for good.
        if (loaderId != 0 && EndRecordedProcess(loaderId) != FALSE)
            WaitRecordedProcess(loaderId, 10000, nullptr);
        ActionFamilies::TearDown();
    }
    void Answer(const std::string& name, const std::string& local)
    {
        // The savefile names a volume code, and the v element with the same code gives the
        // location and login that go with the job's name.
        studyList.answers[1810] = CString(("<worklist><job_savefile volcode=\"V1\">" + name +
                                           "</job_savefile><response><job_vol><v code=\"V1\" local=\"" + local +
                                           "\" user=\"reader\" pass=\"s3cret\"/></job_vol></response></worklist>")
                                              .c_str());
    }
    DWORD StartLoader()
    {
        const fs::path loader = scratch / "program" / "job" / "Jobs";
        fs::copy_file(ACTIONS_TEST_JOB_LOADER, loader, fs::copy_options::overwrite_existing);
        const DWORD id = StartRecordedProcess(CString(loader.wstring().c_str()), {CString(loader.wstring().c_str())});
        // Stored before the wait, so TearDown ends the loader even when its window never shows up.
        loaderId = id;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls for up to 60 seconds and returns the id either way; the caller has to look for the
        // window itself to know that the loader is ready.
        while (!BusFindWindow(id, L"Jobs") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return id;
    }
    std::string Stat() { return XPath(studyList.requests[1811], "string(//value_stat)"); }
    fs::path scratch;
    DWORD loaderId = 0;
};

TEST_F(SavedJobs, OnlyAnUploadAnsweredZeroCountsAndTheAtomsHoldNoPassword)
{
    Current(L"K7", L"1.2.7");
    Answer("reading_77", "//srv/share");
    // Without a loader the action still answers 2, so success has to be read from the 1811
    // message, which is missing, not from the result.
    EXPECT_EQ(processor.ActionSaveJob(), 2) << "no loader running";
    EXPECT_EQ(studyList.Count(1811), 0);
    EXPECT_TRUE(fs::exists(scratch / "data" / "pelidor" / "Job" / "job_save.xml"));
    ASSERT_TRUE(BusFindWindow(StartLoader(), L"Jobs"));
    EXPECT_EQ(processor.ActionSaveJob(), 2);
    EXPECT_EQ(Stat(), "Y");
    EXPECT_EQ(XPath(studyList.requests[1811], "string(//jobloc_key)"), "77");
    EXPECT_EQ(XPath(studyList.requests[1811], "string(//request/@action)"), "SET_JOBSAVE_STUDY");
    EXPECT_EQ(studyList.keys[1795], CString(L"K7"));
    const struct {
        const char* name;
        const char* stat;
    } answers[] = {{"fail_1", "N"}, {"busy_2", "N"}, {"hang_3", "N"}};
    for (const auto& a : answers) {
        // Removes the entry of the successful save, so a later count of 1 could only come from the
        // current round.
        studyList.keys.erase(1795);
        Answer(a.name, "//srv/share");
        EXPECT_EQ(processor.ActionSaveJob(), 2) << a.name;
        EXPECT_EQ(Stat(), a.stat) << a.name;
        EXPECT_EQ(studyList.keys.count(1795), 0u) << a.name << ": no success reported";
    }
    std::ifstream log(scratch / "program" / "job" / "received.txt");
    std::string line;
    int lines = 0;
    while (std::getline(log, line)) {
        ++lines;
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_NE(line.find("|reader"), std::string::npos) << line;
    }
    // An absent or empty log would skip the loop and its checks unnoticed; the count rules that
    // out.
    EXPECT_GE(lines, 3);
}

TEST_F(SavedJobs, BadLocationsAndAnswersEndTheSaveAndWriteNothingOutside)
{
    Current(L"K7", L"1.2.7");
    // Each row spoils one part: a location without a host, a name with a parent step, a location
    // with one, and a name with a backslash.
    const struct {
        const char* name;
        const char* local;
    } bad[] = {{"reading_77", "share"}, {"../reading_77", "//srv/share"}, {"reading_77", "//srv/../up"},
               {"a\\b", "//srv/share"}};
    for (const auto& b : bad) {
        Answer(b.name, b.local);
        EXPECT_EQ(processor.ActionSaveJob(), 2) << b.name << " " << b.local;
    }
    EXPECT_EQ(studyList.Count(1811), 0);
    studyList.answers[1810] = L"<worklist><response/></worklist>";
    EXPECT_EQ(processor.ActionSaveJob(), 0) << "no job_savefile";
    studyList.results[1810] = 0;
    EXPECT_EQ(processor.ActionSaveJob(), 0) << "refused";
    EXPECT_FALSE(fs::exists(scratch / "program" / "up"));
    // Jobs to open: none, missing and malformed files.
    EXPECT_EQ(processor.ActionOpenNextJob(), 0);
    Study* study = static_cast<Study*>(Data().GetCurrentStudyInfo());
    study->AddJobItem(L"J1", L"1", L"//srv/share/K7/first_1", L"", L"");
    study->AddJobItem(L"J2", L"1", L"//srv/share/K7/second_2", L"", L"");
    EXPECT_EQ(processor.ActionOpenNextJob(), 0) << "no local copy";
    // The local copy of a job lies under its folder and name with .xml added. This job folder is
    // lower case while the other test finds the saved file under Job; on a case-sensitive file
    // system they are two folders.
    const fs::path copies = scratch / "data" / "pelidor" / "job" / "K7";
    fs::create_directories(copies);
    std::ofstream(copies / "first_1.xml") << "<savejob><LayoutManager";
    std::ofstream(copies / "second_2.xml") << "<savejob><LayoutManager";
    EXPECT_EQ(processor.ActionOpenNextJob(), 0) << "malformed";
    EXPECT_EQ(processor.ActionOpenPrevJob(), 0) << "malformed";
    std::ofstream(copies / "first_1.xml", std::ios::trunc) << "<savejob/>";
    std::ofstream(copies / "second_2.xml", std::ios::trunc) << "<savejob/>";
    // Each call gives 2 once the copies are well formed. C++ leaves open which operand runs first,
    // but the sum is the same, as both jobs can be read.
    const int opened = processor.ActionOpenNextJob() + processor.ActionOpenPrevJob();
    EXPECT_EQ(opened, 4);
}

} // namespace actionfamiliestest
