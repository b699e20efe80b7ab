// Studies and series opened from the study list while others are shown: the free or the active
// virtual monitor takes them, with the rule's combining and unfolding, the multi-patient mode's
// own placing and the study list kept or hidden by the receiving monitor's layout.
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/protocol/VHP.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace liststudiestest {

using namespace layouttest;

// A bare 2D unit that is visible from construction, for the cell span test, where the receiving
// monitor needs one but its content does not matter.
class ShownUnit : public CVFunctionUnit {
public:
    ShownUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

// Two frames with one recording virtual monitor each. Tests mark a monitor as free or taken
// through finished, open a study or series, and read from calls and loads which monitor got it and
// with which keys.
class ListStudiesTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(true);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // One protocol entry per monitor, as the frames' creation makes them.
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        // Position and frame are both m, so index 0 and 1 in shown mean the virtual monitor as
        // well as its screen. The layout owns the monitors, and shown merely points at them.
        for (int m = 0; m < 2; ++m) {
            auto* monitor = layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(m, m));
            shown.push_back(monitor);
        }
        Rules(L"");
    }
    // The completed rules with the CT rule's attributes as given.
    void Rules(const wchar_t* attributes)
    {
        // The whole configuration is loaded anew on each call, so attributes set by an earlier
        // case do not carry over.
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        // Has to come before the CT rule is selected, because the loaded Default_Layout is empty
        // and this step adds the modality rules to it.
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
        IXMLDOMNodePtr ct = SelectSingleNode(rules, L"Modality_sequence[@Name='CT']");
        for (const auto& [name, value] : Pairs(attributes))
            SetAttribute(ct, name, value);
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // Splits name=value words parted by single spaces, so a value cannot contain a space. For
    // "Combine_series=1" the equals sign is at 14 and no space follows, so end becomes 16, the
    // pair is Combine_series and 1, and start 17 ends the loop.
    static std::vector<std::pair<CString, CString>> Pairs(const CString& text)
    {
        std::vector<std::pair<CString, CString>> pairs;
        int start = 0;
        while (start < text.GetLength()) {
            const int equals = text.Find(L'=', start);
            int end = text.Find(L' ', equals);
            if (end < 0)
                end = text.GetLength();
            pairs.push_back({text.Mid(start, equals - start), text.Mid(equals + 1, end - equals - 1)});
            start = end + 1;
        }
        return pairs;
    }
    // Makes the study known to the data side as loaded and opened. Tests delete the studies they
    // make directly with MakeStudy, but not the ones added here.
    CVDataStudyInfo* Open(const CString& uid, const CString& group = L"G")
    {
        CVDataStudyInfo* study = MakeStudy(uid, group, {L"CT", L"CT"});
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(uid);
        return study;
    }
    // Writes the active index straight into the layout parameter, without the activation command,
    // so no monitor hears of it. -1 stands for no active monitor.
    void Activate(int index)
    {
        layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &index, nullptr);
    }
    void LayoutNames(const wchar_t* first, const wchar_t* second)
    {
        const CString names[2] = {first, second};
        for (int m = 0; m < 2; ++m) {
            CString name = names[m];
            layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &m, &name);
        }
    }

    CVHPManager protocols;
    std::vector<LoadingMonitorFake*> shown;
};

// A monitor with finished 0 is free, and the first free one wins even when another is active. With
// both taken the active one is replaced, and with no active one the study is placed nowhere.
TEST_F(ListStudiesTest, AStudyGoesToTheFirstFreeVirtualMonitorElseToTheActiveOne)
{
    struct Case {
        const char* name;
        int firstFinished, secondFinished, active;
        const wchar_t* rule;
        std::vector<CString> first, second;
        int activeAfter;
    };
    // The entry in calls is the study key and the series key. With Combine_series=1 the study's
    // key 1.2 stands in place of the series key 1.2.0. A replacement shows up in loads and not in
    // calls, so that row expects both call lists to be empty.
    const Case cases[] = {
        {"first free", 0, 0, -1, L"", {L"cell 1.2/1.2.0"}, {}, 0},
        {"second free", 1, 0, 0, L"", {}, {L"cell 1.2/1.2.0"}, 1},
        {"combined series", 0, 1, -1, L"Combine_series=1", {L"cell 1.2/1.2"}, {}, 0},
        {"none free, active replaced", 1, 1, 1, L"", {}, {}, 1},
        {"none free, none active", 1, 1, -1, L"", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rules(c.rule);
        shown[0]->finished = c.firstFinished;
        shown[1]->finished = c.secondFinished;
        for (LoadingMonitorFake* monitor : shown) {
            // The same two monitors serve all cases, so what they recorded is cleared before each
            // opening.
            monitor->calls.clear();
            monitor->loads.clear();
            monitor->commands.clear();
        }
        Activate(c.active);
        CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT", L"CT"});
        layout->OpenWorklistStudies(study);
        EXPECT_EQ(shown[0]->calls, c.first);
        EXPECT_EQ(shown[1]->calls, c.second);
        EXPECT_EQ(Active(), c.activeAfter);
        // The row is recognised by its name, so renaming it in the table would send it to the
        // other branch.
        if (std::string(c.name) == "none free, active replaced") {
            EXPECT_EQ(shown[1]->loads, (std::vector<CString>{L"1.2/1.2.0"}));
            EXPECT_EQ(shown[1]->Count(8209), 1u) << "the active monitor hears that its data changed";
        } else {
            EXPECT_EQ(shown[0]->Count(8209) + shown[1]->Count(8209), 0u) << "no shown data was replaced";
        }
        delete study;
    }
}

// Multiframe_unfold works in reverse to the fold mode checked here: unfold 1 gives mode 0, and
// unfold 0 gives mode 1.
TEST_F(ListStudiesTest, MultiframeSeriesFoldByTheRule)
{
    for (const auto& [unfold, fold] : {std::pair{L"0", 1}, std::pair{L"1", 0}, std::pair{L"", 1}}) {
        CString rule = unfold[0] != 0 ? CString(L"Multiframe_unfold=") + unfold : CString();
        Rules(rule);
        CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT", L"CT"});
        // The second series alone is marked as multi-frame. Both start with mode 7, which is
        // neither expected result, so it shows whether a series was rewritten or left.
        study->GetSeriesInfoByIndex(1)->SetMultiFrameFlag(1);
        study->GetSeriesInfoByIndex(0)->SetSeriesFoldMode(7);
        study->GetSeriesInfoByIndex(1)->SetSeriesFoldMode(7);
        layout->OpenWorklistStudies(study);
        EXPECT_EQ(study->GetSeriesInfoByIndex(1)->State().GetSereisFoldMode(), fold) << CStringA(unfold).GetString();
        EXPECT_EQ(study->GetSeriesInfoByIndex(0)->State().GetSereisFoldMode(), 7) << "a single-frame series is left";
        delete study;
    }
}

// Studies 1.2 and 1.5 share group G and 2.1 is in group H. A series goes to the monitor whose
// study key belongs to the same group, even if that key names another study.
TEST_F(ListStudiesTest, TheMultiPatientModeRecordsTheStudyAndPlacesASeriesOnItsPatientsMonitor)
{
    layout->SetDisplayMode(1);
    Open(L"1.2");
    Open(L"1.5");
    Open(L"2.1", L"H");
    data->SetCurrentStudyUID(L"1.2");
    CVDataStudyInfo* study = MakeStudy(L"1.7", L"G", {L"CT"});
    layout->OpenWorklistStudies(study);
    EXPECT_TRUE(shown[0]->calls.empty() && shown[1]->calls.empty()) << "only the key is recorded";
    delete study;

    struct Case {
        const wchar_t* firstKey;
        const wchar_t* secondKey;
        int secondFinished;
        std::vector<CString> second;
        int activeAfter;
        bool relaid;  // monitor 0 laid out again by its rule
    };
    // Monitor 1 shows 1.5, so it receives series 1.2.1 of study 1.2 in the first two cases. It
    // takes the series whether finished or not, but becomes active only when it was free.
    for (const Case& c : {Case{L"2.1", L"1.5", 0, {L"ps 1.2/1.2.1"}, 1, false},
                          Case{L"2.1", L"1.5", 1, {L"ps 1.2/1.2.1"}, -1, false},
                          // No monitor shows the patient: monitor 0 is laid out again for the study
                          // and its virtual monitor activated.
                          Case{L"2.1", L"", 0, {}, 0, true}}) {
        frames[0]->SetMonitorStudyKey(c.firstKey);
        frames[1]->SetMonitorStudyKey(c.secondKey);
        // Cleared so that a CT found afterwards must come from this case's new layout by the rule.
        frames[0]->SetModality(L"");
        shown[1]->finished = c.secondFinished;
        shown[0]->finished = 0;
        shown[1]->calls.clear();
        Activate(-1);
        // Empties the journal of calls made so far, so the check at the end of the case covers
        // this opening alone.
        TakeStandInCalls();
        layout->Studies().OpenWorklistSeries(data->GetStudyInfoByKey(L"1.2")->GetSeriesInfoByIndex(1));
        EXPECT_EQ(shown[1]->calls, c.second) << CStringA(c.secondKey).GetString();
        if (!c.relaid) {
            EXPECT_TRUE(shown[0]->calls.empty()) << "another patient's monitor is left alone";
        }
        EXPECT_EQ(Active(), c.activeAfter);
        EXPECT_EQ(frames[0]->GetModality(), c.relaid ? L"CT" : L"") << "the rule of the study's CT series";
        EXPECT_TRUE(TakeStandInCalls().empty());
    }
}

// A free monitor gets the series as a "cell" call and becomes active. When both are taken the
// active one gets a "ps" call instead, and its frame opens the study's thumbnails.
TEST_F(ListStudiesTest, ASeriesGoesToTheFreeVirtualMonitorElseKeepsTheActiveOnesLayout)
{
    Open(L"1.2");
    CVDataSeriesInfo* series = data->GetStudyInfoByKey(L"1.2")->GetSeriesInfoByIndex(1);
    shown[0]->finished = 1;
    shown[1]->finished = 0;
    layout->Studies().OpenWorklistSeries(series);
    EXPECT_EQ(shown[1]->calls, (std::vector<CString>{L"cell 1.2/1.2.1"}));
    EXPECT_EQ(Active(), 1);
    shown[1]->finished = 1;
    Activate(0);
    layout->Studies().OpenWorklistSeries(series);
    EXPECT_EQ(shown[0]->calls, (std::vector<CString>{L"ps 1.2/1.2.1"}));
    EXPECT_EQ(frames[0]->bar.opened.back(), CString(L"1.2")) << "the thumbnails of the study open";
    // A null series is accepted and must simply return.
    layout->Studies().OpenWorklistSeries(nullptr);
}

// The study list sits on frame 1. It stays when that frame receives the study under the layout
// name "Worklist", in either letter case, and is hidden once under another name. When monitor 0
// receives the study the list is neither shown nor hidden anew.
TEST_F(ListStudiesTest, TheReceivingMonitorsLayoutKeepsOrHidesTheStudyList)
{
    CWnd list;
    // A real child window is needed, since the monitor manager fake passes on its handle and the
    // list's place is given by its parent frame.
    list.CreateEx(0, AfxRegisterWndClass(0), L"List", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, frames[1], 0);
    monitors.worklist = list.GetSafeHwnd();
    struct Case {
        const wchar_t* name;
        int receiver;
        int shownOn;
        int hidden;
    };
    for (const Case& c : {Case{L"Worklist", 1, 1, 0}, Case{L"worklist", 1, 1, 0}, Case{L"2 X 1", 1, -1, 1},
                          Case{L"1 X 1", 0, -1, 0}}) {
        LayoutNames(L"1 X 1", c.name);
        monitors.worklistShownOn = -1;
        monitors.worklistHidden = 0;
        // The receiver is chosen by leaving it as the one free monitor.
        shown[0]->finished = c.receiver == 0 ? 0 : 1;
        shown[1]->finished = c.receiver == 1 ? 0 : 1;
        CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT"});
        layout->OpenWorklistStudies(study);
        EXPECT_EQ(monitors.worklistShownOn, c.shownOn) << CStringA(c.name).GetString();
        EXPECT_EQ(monitors.worklistHidden, c.hidden) << CStringA(c.name).GetString();
        delete study;
    }
    // Destroyed while its parent frame still exists and before the local CWnd goes out of scope.
    list.DestroyWindow();
}

// The receiver is on screen 1, and the expected span matches the second character of the
// protocol's layout: "12" gives 2. "2" and "1" have no second character and "1x" has no digit
// there, so the span is 1.
TEST_F(ListStudiesTest, TheCellSpanReadsTheProtocolsScreenLayoutAndIsOnePastIt)
{
    ShownUnit unit;
    shown[1]->unit2D = &unit;
    // With monitor 0 taken, the study has to go to monitor 1, whose combined list is read below.
    shown[0]->finished = 1;
    struct Case {
        const wchar_t* screenLayout;
        int span;
    };
    for (const Case& c : {Case{L"12", 2}, Case{L"2", 1}, Case{L"1", 1}, Case{L"1x", 1}}) {
        auto protocol = std::make_unique<CVHP>();
        protocol->SetHPKey(3);
        CString screenLayout(c.screenLayout);
        protocol->SetValue(1106, &screenLayout, nullptr);
        // Each case reuses key 3, so the earlier protocol is removed before the new one is added
        // and made current.
        protocols.RemoveAllHP();
        protocols.AddHP(std::move(protocol));
        protocols.SetCurrentHP(3, 1);
        shown[1]->finished = 0;
        shown[1]->combined.clear();
        CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT"});
        layout->OpenWorklistStudies(study);
        // An ASSERT, because the next line reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(shown[1]->combined.size(), 1u);
        EXPECT_EQ(shown[1]->combined[0].second, c.span) << CStringA(c.screenLayout).GetString();
        delete study;
    }
}

} // namespace liststudiestest
