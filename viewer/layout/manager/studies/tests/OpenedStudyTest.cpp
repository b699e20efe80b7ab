// Studies laid out without the user choosing a layout: a study just opened or opened again goes
// to a protocol or the default layout (or is closed again with a word), the oldest exams beyond
// the limit are closed, and an automatic load's answer reaches the data and the monitors.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHP.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPManager.h"

#include <algorithm>

namespace openedstudytest {

using namespace layouttest;

// Keeps the ids of refreshed buttons in call order, so a test can compare the whole sequence or
// check that a failed layout refreshed none. Selecting a radio button leaves no trace here.
class ContainerFake : public CVTBContainerData {
public:
    void SelectRadioBtn(HINSTANCE, unsigned int) override {}
    void RefreshButton(unsigned int id, int) override { buttons.push_back(id); }
    std::vector<unsigned int> buttons;
};

// Holds its container by value, so the pointer it hands out stays valid for as long as the fixture
// lives. It reports zero tools, which goes with the null answer for a tool by index.
class ToolboxFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    ContainerFake container;
};

class OpenedStudyTest : public LayoutTest {
protected:
    // The base setup comes first because the host, layout and data used below belong to it. The
    // frames must exist before the loop, which creates one protocol key per frame.
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        // The host is given the address of a fixture member, as it is for the toolbox below. Both
        // members outlive the test body and TearDown, so the layout can reach them during either.
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // One protocol entry per monitor, as the frames' creation makes them.
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
        // Virtual monitors that the layout creates for itself become fakes too, so applying a
        // default layout or a protocol builds no real ones.
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        // Drops the calls noted during setup. Tests that expect an empty journal would otherwise
        // fail on calls they did not cause.
        TakeStandInCalls();
    }
    // The timed message hangs on a static pointer that outlives a fixture. Releasing it here keeps
    // a message raised in one test from satisfying a later test's check that the pointer is set.
    void TearDown() override
    {
        CXTimeMsg::Release();
        LayoutTest::TearDown();
    }
    // Completed rules for two monitors; attributes of named rules as given.
    void Rules(std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>> attributes)
    {
        // A failed ASSERT in this void helper leaves only the helper. The calling test runs on
        // with incomplete rules, so the first failure reported is the one to read.
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        // Starts from an empty Default_Layout element and lets the production code fill in the
        // rules for two monitors. The lookup below relies on the named rules, such as CT and MR,
        // existing afterwards.
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
        for (const auto& [rule, name, value] : attributes) {
            // The rule name is pasted into the XPath between apostrophes, so a name passed to
            // Rules must not contain one.
            IXMLDOMNodePtr node = SelectSingleNode(rules, CString(L"Modality_sequence[@Name='") + rule + L"']");
            ASSERT_TRUE(node) << CStringA(rule).GetString();
            SetAttribute(node, name, value);
        }
        // Stores the edited rules through the settings object, so the tests do not depend on the
        // node fetched above being a live part of the settings.
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // Brings a study to the state just before layout: loaded, registered as opened and current,
    // but not yet shown. The order of calls is the order of opening, which the exam limit depends
    // on, and each call moves the current study. Tests rely on the first modality entry giving the
    // series uid + ".0", for example 1.2.0 for study 1.2.
    CVDataStudyInfo* Open(const CString& uid, const std::vector<CString>& modalities)
    {
        CVDataStudyInfo* study = MakeStudy(uid, L"G", modalities);
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(uid);
        data->SetCurrentStudyUID(uid);
        return study;
    }
    void AddProtocol()
    {
        // The key 12 is what a test later reads back with GetHPKey(0). The protocol is listed for
        // CT alone and for the pair CT|MR, so studies of either kind can find it.
        ListProtocol(protocols, OneScreenProtocol(12), {L"CT", L"CT|MR"}, 2);
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    CVHPManager protocols;
    ToolboxFake toolbox;
};

TEST_F(OpenedStudyTest, AnOpenedStudyTakesAProtocolWhenTheRuleAsksAndOneIsThere)
{
    // The two flags are separate because a protocol being present is not enough: viaProtocol holds
    // only if a rule matching the study asks for one as well. In the second case the rule asks in
    // vain, and the default layout still succeeds with result 1.
    struct Case {
        const char* name;
        std::vector<CString> modalities;
        const wchar_t* rule;  // the rule that asks for a protocol
        bool protocol;
        bool viaProtocol;
    };
    // The last case is one modality text holding a backslash and a space. Opening splits it into
    // CT and MR, so the MR rule can ask for a protocol although the CT rule does not.
    const Case cases[] = {
        {"asked, found", {L"CT"}, L"CT", true, true},
        {"asked, none there", {L"CT"}, L"CT", false, false},
        {"not asked", {L"CT"}, L"MR", true, false},
        {"pieces of the modality text", {L"CT\\ MR"}, L"MR", true, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Attributes are set in list order, so the later entry wins. With c.rule CT, the value
        // goes to 0 and then to 1; with MR, CT stays 0 and only MR asks, which leaves a plain CT
        // study on the default layout.
        Rules({{L"CT", L"Use_Hangingprotocol", L"0"}, {c.rule, L"Use_Hangingprotocol", L"1"}});
        // The cases share one manager. Without this, the protocol listed by the first case would
        // still be there for the second, which needs none.
        protocols.RemoveAllHP();
        if (c.protocol)
            AddProtocol();
        CString uid;
        // Gives the cases the studies 3.1 to 3.4, because those of earlier cases are still open
        // when the next one runs.
        uid.Format(L"3.%d", ++number);
        CVDataStudyInfo* study = Open(uid, c.modalities);
        EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 1);
        // The reserved flag tells the two ways apart: 0 after a protocol, 1 after the default
        // layout. The return value cannot, as it is 1 for both.
        EXPECT_EQ(layout->Core().GetReservedFlag(), c.viaProtocol ? 0 : 1);
        EXPECT_EQ(protocols.GetHPKey(0), c.viaProtocol ? 12 : -1);
    }
}

// The same study takes different ways depending on the entry point. Opening breaks CT\MR into
// pieces and finds the MR rule; reloading looks for a rule under the unbroken text, finds none and
// uses the default layout.
TEST_F(OpenedStudyTest, AReloadedStudyKeepsTheModalityTextWhole)
{
    Rules({{L"CT", L"Use_Hangingprotocol", L"0"}, {L"MR", L"Use_Hangingprotocol", L"1"}});
    AddProtocol();
    CVDataStudyInfo* study = Open(L"1.2", {L"CT\\MR"});
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 1);
    EXPECT_EQ(layout->Core().GetReservedFlag(), 0) << "CT|MR|: the MR rule asks for a protocol";
    TakeStandInCalls();
    // Forgets the buttons refreshed by the opening, so the list compared below holds just those of
    // the reload, in their order.
    toolbox.container.buttons.clear();
    EXPECT_EQ(layout->ReloadStudy(&study, 0, 1), 1);
    EXPECT_EQ(layout->Core().GetReservedFlag(), 1) << "CT\\MR| has no rule of its own";
    EXPECT_EQ(toolbox.container.buttons, (std::vector<unsigned int>{100, 173}));
}

TEST_F(OpenedStudyTest, AStudyNoLayoutCanShowIsClosedWithAWord)
{
    // No rules are loaded and no protocol is listed in this test, so neither way of laying out the
    // study is open to the layout.
    CVDataStudyInfo* study = Open(L"1.2", {L"CT"});
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 1), 0);
    // The exam was closed: its record left the data manager.
    EXPECT_EQ(data->FindLoaded(L"1.2"), nullptr);
    EXPECT_EQ(data->GetOpenedStudyCount(), 0);
    // An ASSERT rather than an EXPECT, because the next lines go through the pointer.
    ASSERT_NE(CXTimeMsg::g_pThis, nullptr);
    EXPECT_EQ(CXTimeMsg::g_pThis->GetText(), CString(L"The study could not be laid out and was closed."));
    EXPECT_EQ(CXTimeMsg::g_pThis->GetTime(), 1000u);
    EXPECT_TRUE(toolbox.container.buttons.empty());
    // Clears the first message, so that the check after the reload can be met only by a new one.
    CXTimeMsg::Release();

    // The failed layout removed the record of 1.2, so the study is opened afresh instead of using
    // the earlier pointer again.
    study = Open(L"1.2", {L"CT"});
    EXPECT_EQ(layout->ReloadStudy(&study, 0, 1), 0);
    EXPECT_EQ(data->FindLoaded(L"1.2"), nullptr);
    EXPECT_NE(CXTimeMsg::g_pThis, nullptr);

    // Covers both kinds of missing study: no array at all, and an array whose first entry is null.
    // Each gives 0.
    CVDataStudyInfo* none = nullptr;
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(nullptr, 0, CString(), 0, nullptr, 0), 0);
    EXPECT_EQ(layout->ReloadStudy(&none, 0, 0), 0);
}

TEST_F(OpenedStudyTest, ExamsBeyondTheLimitAreClosedOldestLast)
{
    Rules({});
    for (const wchar_t* uid : {L"1.1", L"1.2", L"1.3", L"1.4"})
        Open(uid, {L"CT"});
    CVDataStudyInfo* study = Open(L"1.5", {L"CT"});
    // With a limit of 2 and five exams open, 5 - 2 = 3 have to go. The limit takes effect when the
    // next study is laid out, not when it is set.
    layout->Studies().SetAutoCloseExam(2, 0);
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 1);
    // The three oldest are closed; the two newest stay open in their order.
    EXPECT_EQ(data->GetOpenedStudyCount(), 2);
    EXPECT_EQ(data->GetStudyKeyAt(0), CString(L"1.4"));
    EXPECT_EQ(data->GetStudyKeyAt(1), CString(L"1.5"));
    for (const wchar_t* uid : {L"1.1", L"1.2", L"1.3"})
        EXPECT_EQ(data->FindLoaded(uid), nullptr);

    // A limit of -1 switches the closing off. The two exams left from above and 1.6 make three,
    // and all three survive the next layout.
    layout->Studies().SetAutoCloseExam(-1, 0);
    Open(L"1.6", {L"CT"});
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 1);
    EXPECT_EQ(data->GetOpenedStudyCount(), 3) << "no limit closes nothing";
}

// In display mode 1 an opened study is left alone with result 2 and no recorded call, while a
// reload lays out a single monitor. Which one depends on where the study list stands and on
// whether a third monitor is in use.
TEST_F(OpenedStudyTest, TheMultiPatientModeLeavesOpenedStudiesAndRelaysOneMonitorOnReload)
{
    Rules({});
    layout->SetDisplayMode(1);
    CVDataStudyInfo* study = Open(L"1.2", {L"CT"});
    EXPECT_EQ(layout->ApplyLayoutForOpenedStudy(&study, 0, CString(), 0, nullptr, 0), 2);
    EXPECT_TRUE(TakeStandInCalls().empty());

    // A third monitor to the right of the two that have frames. It becomes monitorObjects[2],
    // which each case below enables or disables.
    monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3328, 768}, nullptr, 1));
    monitors.monitors.push_back(monitorObjects.back().get());
    CWnd list;
    struct Case {
        RECT listRect;
        bool threeInUse;
        int monitor;
    };
    // With three monitors in use, the study goes to the frame the list does not cover: a list at x
    // 0 to 500 sends it to monitor 1, one at 1100 to 1500 sends it to monitor 0. With the third
    // monitor off, the list at 0 to 500 no longer pushes it away and monitor 0 is used.
    for (const Case& c : {Case{{0, 0, 500, 500}, true, 1}, Case{{1100, 0, 1500, 500}, true, 0},
                          Case{{0, 0, 500, 500}, false, 0}}) {
        // The layout gets the list only as a window handle, so a real, visible window with the
        // case's rectangle is needed.
        list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_POPUP | WS_VISIBLE, c.listRect, nullptr, 0);
        monitors.worklist = list.GetSafeHwnd();
        monitorObjects[2]->SetEnabled(c.threeInUse ? 1 : 0);
        for (FrameFake* frame : frames)
            frame->SetModality(L"");
        EXPECT_EQ(layout->ReloadStudy(&study, 0, 1), 1);
        EXPECT_TRUE(TakeStandInCalls().empty());
        // Only the monitor laid out again takes the modality of the rule it applied.
        EXPECT_EQ(frames[static_cast<size_t>(c.monitor)]->GetModality(), L"CT");
        // With two frames, 1 - c.monitor is the other one. It still has the empty modality set
        // before the reload, so a layout spreading to both frames would show here.
        EXPECT_EQ(frames[static_cast<size_t>(1 - c.monitor)]->GetModality(), L"");
        EXPECT_EQ(layout->GetMonitorStudyKey(c.monitor), L"1.2") << "the monitor shows the reloaded study";
        // The same CWnd is created again in the next case, and MFC requires it to have no window
        // attached by then.
        list.DestroyWindow();
    }
}

// Sets the scene for answers from an automatic load: study 1.2 with one CT series, shown as a
// whole by one monitor and through its series 1.2.0 by another, with a thumbnail bar open on it.
// The two monitors make it visible whether a change is matched by study or by series.
class AutoLoadingTest : public OpenedStudyTest {
protected:
    void SetUp() override
    {
        OpenedStudyTest::SetUp();
        study = Open(L"1.2", {L"CT"});
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(11);
        int automatic = 1;
        protocol->SetValue(1041, &automatic, nullptr);
        protocols.AddHP(std::move(protocol));
        // Protocol 11, with its value 1041 set to 1, becomes current on monitor 0. This is what
        // lets an answer reload monitors while the additional image check is off; a test switches
        // it off by setting the key to -1.
        protocols.SetCurrentHPinMonitor(0, 11, 1);
        // The layout takes over the monitor, and the fixture keeps a plain pointer to read its
        // recorded calls. The pointer must not be used once the layout has dropped the monitor.
        combined = layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(0, 0));
        // Equal study and series keys mark a monitor that shows the whole study; the other monitor
        // below names 1.2.0 as its series.
        combined->SetImageSetKeys(L"1.2", L"1.2", L"", L"");
        single = layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(1, 1));
        single->SetImageSetKeys(L"1.2", L"1.2.0", L"", L"");
        frames[0]->bar.currentUID = L"1.2";
    }
    // The result is 2 when the answer leads to reloading and 0 when it does not. A result of 0
    // does not mean that the data stayed the same, as the case without automatic loading shows.
    int Reset(const wchar_t* text)
    {
        IXMLDOMDocumentPtr answer = Parse(text);
        return layout->ResetImageSetDataAfterAutoLoading(answer->GetdocumentElement());
    }
    CVDataStudyInfo* study = nullptr;
    LoadingMonitorFake* combined = nullptr;
    LoadingMonitorFake* single = nullptr;
};

// What a monitor records for a full reload. Vectors compare in order, so the monitor must be
// stopped before its status changes, and the status must change before the reload.
const std::vector<CString> kReloaded = {L"stop", L"status 2002", L"reload 1.2/1.2"};

TEST_F(AutoLoadingTest, AnAnswerReachesTheDataAndReloadsTheMonitorsThatShowIt)
{
    struct Case {
        const char* name;
        const wchar_t* answer;
        bool check;
        int result;
        // Expected growth of the study plus one: 2 means that one series joined, 1 that none did.
        int series;
        std::vector<CString> combinedCalls;
        std::vector<CString> singleCalls;
        int rebuilt;
    };
    // Series data and reloading are judged apart. A series with need_update 0 is not added, yet
    // its study is reloaded; an image inside such a series is still added. In the last case
    // nothing can be added, but the instance names study 1.2, which is enough to reload the
    // combined monitor without rebuilding the bar.
    const Case cases[] = {
        {"a new series of the combined study",
         L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.5'><series_instance_uid>1.2.5</series_instance_uid>"
         L"<instance><sop_instance_uid>1.2.5.1</sop_instance_uid><file_location>c.dcm</file_location></instance>"
         L"<modality>CT</modality></series></r>",
         false, 2, 2, kReloaded, {}, 1},
        {"a series not to update",
         L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.6' need_update='0'>"
         L"<series_instance_uid>1.2.6</series_instance_uid></series></r>",
         false, 2, 1, kReloaded, {}, 1},
        {"no automatic loading and no check",
         L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.7'><series_instance_uid>1.2.7</series_instance_uid>"
         L"<instance><sop_instance_uid>1.2.7.1</sop_instance_uid><file_location>c.dcm</file_location></instance>"
         L"</series></r>",
         false, 0, 2, {}, {}, 1},
        {"an image of the shown series with the check on",
         L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.0' need_update='0'>"
         L"<instance study_instance_uid='1.2' series_instance_uid='1.2.0'><sop_instance_uid>1.2.0.9</sop_instance_uid>"
         L"<file_location>b.dcm</file_location></instance></series></r>",
         true, 2, 1, kReloaded, {L"stop", L"status 2002", L"reload 1.2/1.2.0"}, 1},
        {"elements of unknown studies and empty UIDs",
         L"<r><series study_instance_uid='9.9' series_instance_uid='9.9.1'/><series series_instance_uid='1.2.8'/>"
         L"<instance study_instance_uid='1.2' series_instance_uid='1.2.4'/></r>",
         false, 2, 1, kReloaded, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is picked by its name, so renaming it in the table without changing this text
        // would leave automatic loading on and make the case fail.
        if (std::string(c.name) == "no automatic loading and no check")
            protocols.SetCurrentHPinMonitor(0, -1, 1);
        layout->Core().SetAdditionalImageCheck(c.check ? 1 : 0, 10);
        combined->calls.clear();
        single->calls.clear();
        frames[0]->bar.cleared = 0;
        frames[0]->bar.opened.clear();
        // The cases work on one study that keeps growing, so the change is measured from here. In
        // the first case the study goes from 1 series to 2, and 2 - 1 + 1 gives the expected 2.
        const int before = study->GetNumOfSeries();
        EXPECT_EQ(Reset(c.answer), c.result);
        EXPECT_EQ(study->GetNumOfSeries() - before + 1, c.series);
        EXPECT_EQ(combined->calls, c.combinedCalls);
        EXPECT_EQ(single->calls, c.singleCalls);
        EXPECT_EQ(frames[0]->bar.cleared, c.rebuilt);
        EXPECT_EQ(static_cast<int>(frames[0]->bar.opened.size()), c.rebuilt);
        // Command 8102 goes out once per answer, even in the case where no monitor is reloaded.
        EXPECT_EQ(combined->Count(8102), 1u);
        // Commands pile up across cases, so they are emptied for the next count. The line after it
        // brings back protocol 11, which one case replaced with -1.
        combined->commands.clear();
        protocols.SetCurrentHPinMonitor(0, 11, 1);
    }
    EXPECT_EQ(study->GetSeriesInfo(L"1.2.0", 0)->GetInstanceCount(), 2) << "the new image joined its series";
}

TEST_F(AutoLoadingTest, AKeyObjectSeriesAndASplitMultiframeSeries)
{
    EXPECT_EQ(Reset(L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.3'>"
                    L"<series_instance_uid>1.2.3</series_instance_uid><modality>KO</modality></series></r>"),
              2);
    const CVDataSeriesInfo* keyObjects = nullptr;
    // Walks both lists with one index: first the image series, then the others with the index
    // shifted back. With one series in each list, s = 0 reads image series 0 and s = 1 reads
    // non-image series 0. The test thus does not depend on which list takes the new series.
    for (int s = 0; s < study->GetNumOfSeries() + study->GetNumOfNonImageSeries(); ++s) {
        const CVDataSeriesInfo* candidate =
            s < study->GetNumOfSeries() ? study->GetSeriesInfoByIndex(s) : study->GetNonImageSeriesInfoByIndex(s - study->GetNumOfSeries());
        if (candidate != nullptr && candidate->IsKOSeries() != 0)
            keyObjects = candidate;
    }
    EXPECT_NE(keyObjects, nullptr) << "the KO modality makes a key-object series";
}

TEST_F(AutoLoadingTest, UIDsAreComparedAsTheyStandAndBadAnswersChangeNothing)
{
    // A key made of XPath syntax. If it were pasted into a query, its quote would end the
    // comparison and the rest would select unrelated nodes, so monitors would be matched wrongly.
    const CString odd = L"1.2\"]|//*[@x=\"";
    combined->SetImageSetKeys(odd, odd, L"", L"");
    single->SetImageSetKeys(L"1.2", L"1.2'0", L"", L"");
    layout->Core().SetAdditionalImageCheck(1, 10);
    // The series attribute of the instance stands in double quotes because its value contains an
    // apostrophe. The image check is on, so the single monitor can be reached through that series.
    EXPECT_EQ(Reset(L"<r><series study_instance_uid='1.2' series_instance_uid='x'/>"
                    L"<instance study_instance_uid='1.2' series_instance_uid=\"1.2'0\"/></r>"),
              2);
    EXPECT_TRUE(combined->calls.empty()) << "a different study key";
    EXPECT_EQ(single->calls, (std::vector<CString>{L"stop", L"status 2002", L"reload 1.2/1.2'0"}));
    single->calls.clear();
    CString text;
    // Here the attribute stands in apostrophes and the quotes are written as entities. After
    // parsing, the value equals the odd key above character for character, so the combined monitor
    // matches although no such study is loaded.
    text.Format(L"<r><series study_instance_uid='%s' series_instance_uid='y'/></r>", L"1.2&quot;]|//*[@x=&quot;");
    EXPECT_EQ(Reset(text), 2);
    EXPECT_EQ(combined->calls.size(), 3u) << "the same odd key";
    EXPECT_TRUE(single->calls.empty());

    combined->calls.clear();
    // The two answers above have already sent 8102, so the commands must be emptied before the
    // final count of zero means anything.
    combined->commands.clear();
    EXPECT_EQ(Reset(L"<r/>"), 0);
    EXPECT_EQ(layout->ResetImageSetDataAfterAutoLoading(nullptr), 0);
    EXPECT_TRUE(combined->calls.empty());
    EXPECT_EQ(combined->Count(8102), 0u) << "an answer without elements tells nobody";
}


// The user's refresh of the exam information and the removal of a series.
class RefreshTest : public AutoLoadingTest {
protected:
    // The hook answers the message box in the user's place, so a refresh does not wait for a
    // click. It notes each question and reads the answer member at the moment of asking, which
    // lets every case choose its own reply.
    void SetUp() override
    {
        AutoLoadingTest::SetUp();
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            asked.push_back(text);
            EXPECT_EQ(type, 0);
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures the fixture, so it must be gone before the fixture is destroyed; a
        // later message box would otherwise call into a dead object.
        CXMsgBox::SetAnswerHook(nullptr);
        AutoLoadingTest::TearDown();
    }
    int Refresh(const wchar_t* text)
    {
        IXMLDOMDocumentPtr document = Parse(text);
        return layout->ResetImageSetDataAfterRefresh(document->GetdocumentElement());
    }
    std::vector<CString> asked;
    // 1 lets the refresh go on and 2 cancels it, matching the Windows values IDOK and IDCANCEL.
    int answer = 1;
};

TEST_F(RefreshTest, ARefreshedDocumentReachesTheDataAndTheMonitorsThatShowIt)
{
    Open(L"1.3", {L"MR"});
    // Opening 1.3 made it the current study. 1.2 is put back because the monitors and the
    // thumbnail bar show that one.
    data->SetCurrentStudyUID(L"1.2");
    struct Case {
        const char* name;
        const wchar_t* document;
        int answer;
        int result;
        int asked;
        int added;  // series added to 1.2 and 1.3
        std::vector<CString> combinedCalls;
        std::vector<CString> singleCalls;
        int rebuilt;
        bool told;  // the monitors hear of the change (8102)
    };
    // A result of 0 has several meanings here. Cancelling leaves the data alone and tells nobody;
    // a study that no monitor shows is updated without a question and the monitors are told; a
    // document without series or instance does nothing. In the last case the UIDs match nothing,
    // yet 8102 is still sent, because the document does hold an instance.
    const Case cases[] = {
        {"a new series of the shown study",
         L"<add><series study_instance_uid='1.2' series_instance_uid='1.2.5'><series_instance_uid>1.2.5</series_instance_uid>"
         L"<modality>CT</modality><instance><sop_instance_uid>1.2.5.1</sop_instance_uid><file_location>c.dcm</file_location></instance></series></add>",
         1, 2, 1, 1, kReloaded, {}, 1, true},
        {"the question cancelled",
         L"<add><series study_instance_uid='1.2' series_instance_uid='1.2.6'><series_instance_uid>1.2.6</series_instance_uid>"
         L"<instance><sop_instance_uid>1.2.6.1</sop_instance_uid><file_location>c.dcm</file_location></instance></series></add>",
         2, 0, 1, 0, {}, {}, 0, false},
        {"a series not to update still touches its study",
         L"<add><series study_instance_uid='1.2' series_instance_uid='1.2.7' need_update='0'>"
         L"<series_instance_uid>1.2.7</series_instance_uid></series></add>",
         1, 2, 1, 0, kReloaded, {}, 1, true},
        {"an image of the shown series",
         L"<add><series_null><instance study_instance_uid='1.2' series_instance_uid='1.2.0'>"
         L"<sop_instance_uid>1.2.0.9</sop_instance_uid><file_location>b.dcm</file_location></instance></series_null></add>",
         1, 2, 1, 0, kReloaded, {L"stop", L"status 2002", L"reload 1.2/1.2.0"}, 1, true},
        {"a study no monitor shows: no question, nothing reloaded",
         L"<add><series study_instance_uid='1.3' series_instance_uid='1.3.4'><series_instance_uid>1.3.4</series_instance_uid>"
         L"<instance><sop_instance_uid>1.3.4.1</sop_instance_uid><file_location>c.dcm</file_location></instance></series></add>",
         1, 0, 0, 1, {}, {}, 0, true},
        {"no series and no instance",
         L"<add><study study_instance_uid='1.2'/></add>", 1, 0, 0, 0, {}, {}, 0, false},
        {"UIDs are compared as they stand",
         L"<add><instance study_instance_uid='1.2\"]|//*[@x=\"' series_instance_uid=\"1.2.0' or '1\"/></add>",
         1, 0, 0, 0, {}, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        asked.clear();
        combined->calls.clear();
        single->calls.clear();
        combined->commands.clear();
        frames[0]->bar.cleared = 0;
        frames[0]->bar.opened.clear();
        // Adds up the series of both studies, so one expected number covers a series joining
        // either 1.2 or 1.3.
        const int before = study->GetNumOfSeries() + data->FindStudyByUID(L"1.3")->GetNumOfSeries();
        EXPECT_EQ(Refresh(c.document), c.result);
        EXPECT_EQ(static_cast<int>(asked.size()), c.asked);
        EXPECT_EQ(study->GetNumOfSeries() + data->FindStudyByUID(L"1.3")->GetNumOfSeries() - before, c.added);
        EXPECT_EQ(combined->calls, c.combinedCalls);
        EXPECT_EQ(single->calls, c.singleCalls);
        EXPECT_EQ(frames[0]->bar.cleared, c.rebuilt);
        EXPECT_EQ(static_cast<int>(frames[0]->bar.opened.size()), c.rebuilt);
        EXPECT_EQ(combined->Count(8102), c.told ? 1u : 0u);
        // A case without a question has an empty list, on which front() would be undefined.
        if (!asked.empty()) {
            EXPECT_EQ(asked.front(), CVViewerMLSupport::GetString(1328));
        }
    }
    EXPECT_EQ(study->GetSeriesInfo(L"1.2.0", 0)->GetInstanceCount(), 2) << "the new image joined its series";
    EXPECT_EQ(study->GetSeriesInfo(L"1.2.6", 0), nullptr) << "the cancelled refresh added nothing";

    answer = 1;
    EXPECT_EQ(Refresh(L"<add><series study_instance_uid='1.2' series_instance_uid='1.2.8'>"
                      L"<series_instance_uid>1.2.8</series_instance_uid><modality>KO</modality></series></add>"),
              2);
    bool keyObjects = false;
    for (int s = 0; s < study->GetNumOfSeries() + study->GetNumOfNonImageSeries(); ++s) {
        const CVDataSeriesInfo* candidate = s < study->GetNumOfSeries()
                                                ? study->GetSeriesInfoByIndex(s)
                                                : study->GetNonImageSeriesInfoByIndex(s - study->GetNumOfSeries());
        keyObjects = keyObjects || (candidate != nullptr && candidate->IsKOSeries() != 0);
    }
    EXPECT_TRUE(keyObjects) << "the KO modality makes a key-object series";
    EXPECT_EQ(layout->ResetImageSetDataAfterRefresh(nullptr), 0);
}

TEST_F(RefreshTest, ARemovedSeriesLeavesTheRecordsTheMonitorsAndTheThumbnails)
{
    // Adds a second series first, so the study still has one left when 1.2.0 is removed, and the
    // second removal has something to take.
    ASSERT_EQ(Reset(L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.3'>"
                    L"<series_instance_uid>1.2.3</series_instance_uid><instance><sop_instance_uid>1.2.3.1</sop_instance_uid>"
                    L"<file_location>c.dcm</file_location></instance></series></r>"),
              2);
    ASSERT_NE(study->GetSeriesInfo(L"1.2.3", 0), nullptr);
    combined->calls.clear();
    combined->commands.clear();
    frames[0]->bar.cleared = 0;
    frames[0]->bar.opened.clear();
    EXPECT_EQ(layout->Studies().RemoveSeriesFromDisplay(L"1.2", L"1.2.0"), 2);
    EXPECT_EQ(study->GetSeriesInfo(L"1.2.0", 0), nullptr);
    // Both monitors are stopped and given status 2002, but there is no reload entry as there is
    // after new data.
    EXPECT_EQ(single->calls, (std::vector<CString>{L"stop", L"status 2002"})) << "the monitor of the series";
    EXPECT_EQ(combined->calls, (std::vector<CString>{L"stop", L"status 2002"})) << "the monitor of the whole study";
    EXPECT_EQ(frames[0]->bar.cleared, 1);
    EXPECT_EQ(frames[0]->bar.opened, (std::vector<CString>{L"1.2"}));
    EXPECT_EQ(combined->Count(8102), 1u);

    // Shown by no monitor: still deleted, and the bar of its study opened again.
    combined->SetImageSetKeys(L"9.9", L"9.9", L"", L"");
    // Both monitors now point at study 9.9, so nothing on display names 1.2 except the thumbnail
    // bar of the first frame.
    single->SetImageSetKeys(L"9.9", L"9.9.1", L"", L"");
    combined->calls.clear();
    single->calls.clear();
    frames[0]->bar.cleared = 0;
    frames[0]->bar.opened.clear();
    EXPECT_EQ(layout->Studies().RemoveSeriesFromDisplay(L"1.2", L"1.2.3"), 2);
    EXPECT_EQ(study->GetSeriesInfo(L"1.2.3", 0), nullptr);
    EXPECT_TRUE(combined->calls.empty());
    EXPECT_TRUE(single->calls.empty());
    EXPECT_EQ(frames[0]->bar.opened, (std::vector<CString>{L"1.2"}));
    // The result is 0 this time because neither monitor shows 1.2 any more. The series is added
    // all the same, which brings the emptied study back to one.
    ASSERT_EQ(Reset(L"<r><series study_instance_uid='1.2' series_instance_uid='1.2.4'>"
                    L"<series_instance_uid>1.2.4</series_instance_uid><instance><sop_instance_uid>1.2.4.1</sop_instance_uid>"
                    L"<file_location>c.dcm</file_location></instance></series></r>"),
              0);
    ASSERT_EQ(study->GetNumOfSeries(), 1);
    // The result is 2 for a series that does not exist as well, so it does not tell whether
    // anything was deleted; the series count does.
    EXPECT_EQ(layout->Studies().RemoveSeriesFromDisplay(L"1.2", L"\"]|//x"), 2);
    EXPECT_EQ(study->GetNumOfSeries(), 1) << "an unknown series changes nothing";
}

// A unit that notes how the layout restarts it and has it write its state back.
class StateUnit : public CVFunctionUnit {
public:
    // Whether the unit is shown is fixed here, because the layout is expected to pass over hidden
    // units when it writes state back.
    explicit StateUnit(bool shown) : CVFunctionUnit(nullptr)
    {
        if (shown)
            ShowFU();
    }
    // The overrides only note the call and do not run the base class, so no real rendering unit is
    // started or stopped.
    int Start() override
    {
        calls.push_back("start");
        return 1;
    }
    int Stop() override
    {
        calls.push_back("stop");
        return 1;
    }
    int UpdateFUFromDataToPS() override
    {
        calls.push_back("update");
        return 2;
    }
    std::vector<std::string> calls;
};

// Lets a test choose the data unit that the monitor reports. It is null until shownUnit is set,
// and the monitor owns it.
class StudyMonitor : public LoadingMonitorFake {
public:
    using LoadingMonitorFake::LoadingMonitorFake;
    CVDataUnit* GetDataUnit() override { return shownUnit.get(); }
    std::unique_ptr<CVDataUnit> shownUnit;
};

TEST_F(RefreshTest, TheShownUnitsOfChangedDataWriteTheirStateBack)
{
    StateUnit twoD(true);
    StateUnit hidden(false);
    auto* showing = layout->AddVirtualMonitor(std::make_unique<StudyMonitor>(2, 0));
    showing->SetImageSetKeys(L"1.2", L"1.2.0", L"", L"");
    showing->shownUnit = std::make_unique<CVDataUnit>(study, 0u, 0, 0);
    showing->unit2D = &twoD;
    showing->unitMammo = &hidden;
    auto* loading = layout->AddVirtualMonitor(std::make_unique<StudyMonitor>(3, 1));
    StateUnit other(true);
    loading->SetImageSetKeys(L"1.2", L"1.2", L"", L"");
    loading->shownUnit = std::make_unique<CVDataUnit>(study, 0u, 0, 0);
    loading->unit2D = &other;
    // This monitor has a data unit and a shown unit like the first one, but counts as still
    // loading and must therefore be left out.
    loading->finished = 0;
    // Sets the flag beforehand, so that finding it at 0 after the call proves that the call
    // cleared it.
    study->GetSeriesInfo(0)->SetPSUpdatedFlag(1);
    CStringList studies;
    studies.AddTail(L"1.2");
    CStringList series;
    // The same series is listed twice on purpose. Entries are not merged, so the unit goes through
    // stop, start and update twice, and the restart comes before each write.
    series.AddTail(L"1.2.0");
    series.AddTail(L"1.2.0");
    EXPECT_EQ(layout->UpdateLayoutFromDataToPS(&studies, &series), 2);
    EXPECT_EQ(twoD.calls, (std::vector<std::string>{"stop", "start", "update", "stop", "start", "update"}))
        << "once per matching entry";
    EXPECT_TRUE(hidden.calls.empty()) << "a unit not shown";
    EXPECT_TRUE(other.calls.empty()) << "a monitor still loading";
    EXPECT_EQ(study->GetSeriesInfo(0)->IsPSUpdated(), 0) << "no volume: the study's flags are cleared";
    twoD.calls.clear();
    series.RemoveAll();
    // The entry is now the study's key. The monitor shows series 1.2.0, so it does not match and
    // its unit stays untouched, though the result is still 2.
    series.AddTail(L"1.2");
    EXPECT_EQ(layout->UpdateLayoutFromDataToPS(&studies, &series), 2);
    EXPECT_TRUE(twoD.calls.empty()) << "a series monitor is matched by its series";
    EXPECT_EQ(layout->UpdateLayoutFromDataToPS(nullptr, nullptr), 2);
}

// The saved layout in the form LoadPS reads, checked by xmllint.
TEST_F(OpenedStudyTest, TheSavedLayoutHoldsEveryPartOfTwoMonitors)
{
    IXMLDOMDocumentPtr document = Parse(L"<save_job/>");
    EXPECT_EQ(layout->SaveLayoutToXML(document->GetdocumentElement()), 0) << "no current study";
    EXPECT_EQ(layout->SaveLayoutToXML(nullptr), 0);
    // Two CT entries give the study a second series, 1.2.1, for the second monitor to show.
    CVDataStudyInfo* shown = Open(L"1.2", {L"CT", L"CT"});
    shown->ViewState().SetDemoOrdinal(3);
    toolbox.container.ApplyDefaultLayout(L"CT");
    VirtualMonitorFake* first = AddMonitor(0);
    first->SetImageSetKeys(L"1.2", L"1.2", L"", L"");
    VirtualMonitorFake* second = AddMonitor(1);
    second->SetImageSetKeys(L"1.2", L"1.2.1", L"", L"");
    ASSERT_EQ(layout->SaveLayoutToXML(document->GetdocumentElement()), 1);
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/@last_ordinal)"), "3");
    EXPECT_EQ(XPath(document, "count(/save_job/LayoutManager/LayoutInfo/@*)"), "4");
    // The key is read from the container and formatted, so the check follows whatever key the
    // default layout left there.
    CString hpKey;
    hpKey.Format(L"%d", toolbox.container.GetHPKey());
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/LayoutInfo/@HPKey)"), std::string(CStringA(hpKey)));
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/LayoutInfo/@Modality)"), "CT");
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/LayoutInfo/@MonitorLayout)"),
              std::string(CStringA(layout->Studies().GetMonitorLayout())));
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/LayoutInfo/@Worklist)"), "-1") << "the list is hidden";
    // XPath leaves the order of attributes to the implementation, so this check and the next also
    // rest on the tool reporting them in document order.
    EXPECT_EQ(XPath(document, "name(/save_job/LayoutManager/LayoutInfo/@*[1])"), "HPKey");
    EXPECT_EQ(XPath(document, "name(/save_job/LayoutManager/LayoutInfo/@*[4])"), "Worklist");
    EXPECT_EQ(XPath(document, "count(/save_job/LayoutManager/ParamLayout/ParamInfo)"), "1");
    EXPECT_EQ(XPath(document, "count(/save_job/LayoutManager/ImageSetInfo/ImageSet)"), "2");
    // XPath counts from 1 and the saved Index from 0, so the second ImageSet carries Index 1.
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/ImageSetInfo/ImageSet[2]/@Index)"), "1");
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/ImageSetInfo/ImageSet[2]/@ViewerFrmIndex)"), "1");
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/ImageSetInfo/ImageSet[1]/UID/@Series)"), "1.2");
    EXPECT_EQ(XPath(document, "string(/save_job/LayoutManager/ImageSetInfo/ImageSet[2]/UID/@Series)"), "1.2.1");
    EXPECT_EQ(XPath(document, "count(/save_job/LayoutManager/Toolbar)"), "1");
    EXPECT_EQ(XPath(document, "count(/save_job/LayoutManager/FUInfo)"), "2");
    EXPECT_EQ(XPath(document, "name(/save_job/LayoutManager/*[last()])"), "FUInfo");
    // Closes the circle: what was written must be found by the lookup used for loading, not just
    // have the expected elements.
    EXPECT_NE(CVLayoutStudies::FindSavedLayout(document->GetdocumentElement(), -1), nullptr) << "LoadPS finds it";

    // The study list shown inside the second frame.
    CWnd list;
    // The frame needs a real window before it can be the parent of the list. As a child at 0,0 the
    // list then appears at screen position 1024,0, and the saved Worklist changes from -1 to 1,
    // the index of this frame.
    frames[1]->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, CRect(1024, 0, 2304, 1024),
                        nullptr, 0);
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frames[1], 0);
    monitors.worklist = list.GetSafeHwnd();
    // A new document keeps the layout saved above out of the query, which would otherwise find the
    // old Worklist value first.
    IXMLDOMDocumentPtr again = Parse(L"<save_job/>");
    ASSERT_EQ(layout->SaveLayoutToXML(again->GetdocumentElement()), 1);
    EXPECT_EQ(XPath(again, "string(/save_job/LayoutManager/LayoutInfo/@Worklist)"), "1");
    list.DestroyWindow();
}

} // namespace openedstudytest
