// Studies put on the monitors: the frames' study keys in both opening modes, the per-monitor
// cine flags and studies dropped at a screen point.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

#include <utility>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace layoutdisplaytest {

using namespace layouttest;

// The worklist side answering every study request with the same text, keeping the requests.
class AnsweringWorklist : public IXCommonModule {
public:
    // Answers the study request alone; another id gets -1. The answer goes into the document the
    // caller supplied, so the caller can read it as soon as the call returns.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id != 1509)
            return -1;
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        // The smart pointer keeps the request document alive, so a test can still query it after
        // the code that sent it has finished.
        requests.push_back(record->request);
        contexts.push_back(record->context);
        record->answer->loadXML(answer);
        return 1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        // The number a test put into third is handed out for this one id; other requests succeed
        // without writing anything.
        if (id == 1809 && out != nullptr)
            *static_cast<int*>(out) = third;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    // Text loaded into the caller's document at the next request. Tests change it between calls to
    // switch from a full study to a refusal.
    CString answer;
    int third = 0;
    std::vector<IXMLDOMDocumentPtr> requests;
    std::vector<void*> contexts;
};

CString AnsweredStudy(const wchar_t* uid, const wchar_t* key)
{
    CString text;
    text.Format(L"<worklist><response status='SUCCESS'><study><study_key>%s</study_key>"
                L"<study_instance_uid>%s</study_instance_uid><series><series_instance_uid>%s.1</series_instance_uid>"
                L"<modality>CT</modality><instance><sop_instance_uid>%s.1.1</sop_instance_uid>"
                L"<file_location>a.dcm</file_location></instance></series></study></response>"
                L"<response status='SUCCESS'><study><study_key>Q9</study_key>"
                L"<study_instance_uid>9.9</study_instance_uid></study></response></worklist>",
                key, uid, uid, uid);
    return text;
}

class ShownUnit : public CVFunctionUnit {
public:
    // Shown from the start, so that a test needs no window or layout step to have a visible unit.
    ShownUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

// Records what the layout asks of a virtual monitor instead of loading anything. The tests read
// the three logs to learn which monitor was reached, with which study and series, and across how
// many monitors.
class DisplayMonitorFake : public VirtualMonitorFake {
public:
    using VirtualMonitorFake::VirtualMonitorFake;
    // One unit name is known; a lookup of another name gets null, as on a virtual monitor without
    // that unit.
    CVFunctionUnit* FindFUByName(CString name) override { return name == L"2D" ? &unit : nullptr; }
    // Logs the unit and modality as one text, such as "2D/CT", and the span at the same index of
    // spans.
    int SetCombinedData(CString fu, CString modality, int, int span) override
    {
        combined.push_back(fu + L"/" + modality);
        spans.push_back(span);
        return 1;
    }
    // Logs study and series as "study/series" and reports success. The image set keys are not
    // updated, so a test that needs them calls SetImageSetKeys itself.
    int SetDataByStudyKey(CString study, CString series, CString, CString, int, int) override
    {
        loaded.push_back(study + L"/" + series);
        return 1;
    }
    ShownUnit unit;
    std::vector<CString> combined;
    std::vector<int> spans;
    std::vector<CString> loaded;
};

class LayoutDisplayTest : public LayoutTest {
protected:
    // The protocol manager must be registered before the tests put studies on monitors, because
    // FramesTakeTheStudyOrTheFirstOfItsGroup counts the keys it receives.
    void SetUp() override
    {
        LayoutTest::SetUp();
        host.Viewer(corbant::kViewerHPManager, &protocols);
        MakeFrames(true);
    }
    // Replaces the whole configuration with four modality rules plus the open mode of the test,
    // then has the core read its options again, since loading the settings does not by itself
    // refresh what the core has read. CT and MR differ in their cine mode, and CR is the one rule
    // that combines series.
    void Options(const wchar_t* openMode)
    {
        CString text = L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='Default'>"
                       L"<Modality_sequence Name='Default' Combine_series='0'/>"
                       L"<Modality_sequence Name='CT' Use_Monitor_Cine_Mode='1' Combine_series='0'/>"
                       L"<Modality_sequence Name='MR' Use_Monitor_Cine_Mode='2' Combine_series='0'/>"
                       L"<Modality_sequence Name='CR' Combine_series='1'/>"
                       L"</Default_Layout></Layout_Setting><GUI_Option>";
        text += openMode;
        text += L"</GUI_Option></General></viewer_config>";
        ASSERT_TRUE(settings->Load(text));
        layout->Core().ReadGUIOptions();
    }
    // As the frame reads it to place its cine strip.
    int Cine(int monitor)
    {
        // Reads the flag twice, from the layout parameter and through the manager's interface, and
        // expects both to agree. A null output pointer must be answered with 0 and not written
        // through.
        bool value = false;
        layout->GetParamLayout()->GetParam(CVParamLayout::kMonitorCine, 0, &monitor, &value);
        int shown = -1;
        EXPECT_EQ(static_cast<IVLayoutManager*>(layout.get())->GetLayoutParam(1066, monitor, &shown, nullptr), 2);
        EXPECT_EQ(shown, value ? 1 : 0) << monitor;
        EXPECT_EQ(layout->GetLayoutParam(1066, monitor, nullptr, nullptr), 0);
        return shown;
    }
    // One virtual monitor on each screen, the first one active.
    std::pair<DisplayMonitorFake*, DisplayMonitorFake*> TwoMonitors()
    {
        // The order of the calls fixes the indexes: the left one becomes virtual monitor 0, the
        // right one 1. The layout takes ownership; the returned pointers are for looking at the
        // logs.
        auto* left = layout->AddVirtualMonitor(std::make_unique<DisplayMonitorFake>(0, 0));
        auto* right = layout->AddVirtualMonitor(std::make_unique<DisplayMonitorFake>(1, 1));
        int active = 0;
        layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
        return {left, right};
    }
    CVHPManager protocols;
};

// Runs the same steps in both opening modes. With related exams opened, a study takes the key of
// the first opened study of its group; without, it keeps its own.
TEST_F(LayoutDisplayTest, FramesTakeTheStudyOrTheFirstOfItsGroup)
{
    struct Case {
        const char* name;
        const wchar_t* openMode;
        const wchar_t* monitorKeyOfSecond;
    };
    const Case cases[] = {
        {"each monitor its own study", L"<OpenMode Open_Related_Exam='0'/>", L"1.2.2"},
        {"related exams with their group", L"<OpenMode Open_Related_Exam='1'/>", L"1.2.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options(c.openMode);
        // The fixture is shared by both cases, so the studies and the frames' keys of the first
        // must go before the second starts.
        data->ReleaseAll();
        data->AddLoadedStudy(MakeStudy(L"1.2.1", L"G1", {L"CT"}));
        data->AddLoadedStudy(MakeStudy(L"1.2.2", L"G1", {L"MR"}));
        data->AddLoadedStudy(MakeStudy(L"1.2.3", L"G2", {L"US"}));
        for (FrameFake* frame : frames) {
            frame->SetMonitorStudyKey(L"");
            frame->SetCurrentStudyKey(L"");
        }
        // A negative monitor is refused and leaves the frames alone, which the empty key of
        // monitor 0 confirms.
        EXPECT_EQ(layout->DisplayStudyInMonitor(-1, L"1.2.1"), 0);
        EXPECT_EQ(layout->GetMonitorStudyKey(0), L"");
        EXPECT_EQ(layout->DisplayStudyInMonitor(0, L"1.2.1"), 1);
        EXPECT_EQ(layout->DisplayStudyInMonitor(1, L"1.2.2"), 1);
        // 1.2.1 and 1.2.2 share the group G1. The monitor key therefore depends on the mode, while
        // the current study is 1.2.2 in both.
        EXPECT_EQ(layout->GetMonitorStudyKey(1), c.monitorKeyOfSecond);
        EXPECT_EQ(layout->Monitors().GetMonitorCurrentStudyKey(1), L"1.2.2");
        layout->DisplayStudyInMonitor(1, L"1.2.3");
        EXPECT_EQ(layout->GetMonitorStudyKey(1), L"1.2.3") << "another group keeps its own key";
        // An index without a frame answers an empty key rather than failing.
        EXPECT_EQ(layout->GetMonitorStudyKey(5), L"");

        // SetMonitorCurrentStudy has an effect in the mode without related exams. In the other it
        // answers 0 and 1.2.3 from the step before stays current.
        const int related = layout->GetOpenRelatedExam();
        EXPECT_EQ(layout->SetMonitorCurrentStudy(1, L"1.2.1"), related ? 0 : 1);
        EXPECT_EQ(layout->Monitors().GetMonitorCurrentStudyKey(1), related ? L"1.2.3" : L"1.2.1");
        EXPECT_EQ(layout->SetMonitorCurrentStudy(4, L"1.2.1"), 0);
    }
    // Checked after both cases: studies were put on the monitors several times, yet the count
    // stays at two, so a repeated display replaces a monitor's key instead of adding one.
    EXPECT_EQ(protocols.GetHPKeyCount(), 2) << "one protocol key per monitor in use";
}

TEST_F(LayoutDisplayTest, CineFlagsFollowTheMonitorsStudies)
{
    Options(L"<OpenMode Open_Related_Exam='0'/>");
    data->AddLoadedStudy(MakeStudy(L"1.2.1", L"G1", {L"CT"}));
    data->AddLoadedStudy(MakeStudy(L"1.2.2", L"G2", {L"MR"}));
    data->AddLoadedStudy(MakeStudy(L"1.2.3", L"G3", {L"US"}));
    data->SetCurrentStudyUID(L"1.2.1");
    CVDataStudyInfo* studies[] = {data->FindStudyByUID(L"1.2.1")};
    // One study is shown on both monitors, so both start with the CT rule and its cine flag set.
    EXPECT_EQ(layout->DisplayStudy(studies, 0, 0), 1);
    EXPECT_EQ(layout->GetMonitorStudyKey(1), L"1.2.1");
    EXPECT_EQ(Cine(0), 1);
    EXPECT_EQ(Cine(1), 1);
    // The flag is set for the cine mode '1' of CT. The '2' of MR does not set it, nor does US,
    // which has no rule of its own. CT comes last so that the flag is set again before the toggle
    // below.
    const struct {
        const wchar_t* study;
        int cine;
    } cases[] = {{L"1.2.2", 0}, {L"1.2.3", 0}, {L"1.2.1", 1}};
    for (const auto& c : cases) {
        layout->DisplayStudyInMonitor(1, c.study);
        EXPECT_EQ(layout->Monitors().UpdateMonitorCineFlags(), 2);
        EXPECT_EQ(Cine(1), c.cine) << c.study;
    }
    // The answer is 0 even when the toggle works; the flag going from 1 to 0 is the evidence. The
    // call with -1 shows that an invalid monitor is tolerated.
    EXPECT_EQ(layout->ToggleMonitorCineMode(1), 0);
    EXPECT_EQ(Cine(1), 0);
    EXPECT_EQ(layout->ToggleMonitorCineMode(-1), 0);
}

// The frame shows its enhanced toolbar, and the toolbar selects its layout entry, by the texts
// each monitor keeps; a monitor in a normal layout, or one without a record, answers empty.
TEST_F(LayoutDisplayTest, EachMonitorsStudyTypeAndLayoutNameAreAnswered)
{
    auto* manager = static_cast<IVLayoutManager*>(layout.get());
    const wchar_t* const types[] = {L"", L"CT/MR CARDIAC IMAGING"};
    const wchar_t* const names[] = {L"2 X 2", L"Enhanced Layout"};
    // Monitor 0 gets a layout name but an empty study type, monitor 1 both, so the reads below can
    // tell an empty record from a missing one.
    for (int monitor = 0; monitor < 2; ++monitor) {
        CString type = types[monitor];
        CString name = names[monitor];
        layout->GetParamLayout()->SetParam(CVParamLayout::kLayoutExtra, 0, &monitor, &type);
        layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
    }
    const struct {
        int id;
        int monitor;
        const wchar_t* text;
    } cases[] = {{CVParamLayout::kLayoutExtra, 1, L"CT/MR CARDIAC IMAGING"},
                 {CVParamLayout::kISLayoutName, 1, L"Enhanced Layout"},
                 {CVParamLayout::kLayoutExtra, 0, L""},
                 {CVParamLayout::kISLayoutName, 0, L"2 X 2"},
                 {CVParamLayout::kLayoutExtra, 5, L""},
                 {CVParamLayout::kISLayoutName, 5, L""}};
    for (const auto& c : cases) {
        // Starts with text in it, so an empty result proves that the call overwrote the string and
        // did not merely leave it alone.
        CString read = L"left over";
        EXPECT_EQ(manager->GetLayoutParam(c.id, c.monitor, &read, nullptr), 2) << c.id;
        EXPECT_EQ(read, CString(c.text)) << c.id << " of monitor " << c.monitor;
    }
    // An id that this call does not answer gives 0, and so does a missing output string, even for
    // an id that is answered.
    CString unread;
    EXPECT_EQ(manager->GetLayoutParam(CVParamLayout::kLayoutTexts, 1, &unread, nullptr), 0);
    EXPECT_EQ(manager->GetLayoutParam(CVParamLayout::kLayoutExtra, 1, nullptr, nullptr), 0);
}

TEST_F(LayoutDisplayTest, DroppedStudiesGoToTheMonitorUnderThePoint)
{
    Options(L"<OpenMode Open_Related_Exam='0'/>");
    auto [left, right] = TwoMonitors();
    // Two series of one modality, so the CT rule, which does not combine, has to pick one; CR has
    // a single series and a rule that does combine.
    CVDataStudyInfo* ct = MakeStudy(L"1.2.1", L"G1", {L"CT", L"CT"});
    CVDataStudyInfo* cr = MakeStudy(L"1.2.2", L"G1", {L"CR"});
    data->AddLoadedStudy(ct);
    data->AddLoadedStudy(cr);

    // Three refusals: a point below the frames, no study, and a series index of 9 in a study with
    // two series. None of them may reach a virtual monitor.
    EXPECT_EQ(layout->DisplayStudySeries(100, 2000, -1, ct, -1), 0) << "a point outside every frame";
    EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, nullptr, -1), 0);
    EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, ct, 9), 0);
    EXPECT_TRUE(left->loaded.empty());
    EXPECT_TRUE(right->loaded.empty());

    // x = 1500 lies on the second screen while virtual monitor 0 on the first is active. The drop
    // must go to the right one, make it active and select the study for capture.
    EXPECT_EQ(layout->DisplayStudySeries(1500, 100, -1, ct, -1), 1);
    ASSERT_EQ(right->loaded.size(), 1u) << "the active one lies elsewhere: the first on the point's monitor";
    EXPECT_EQ(right->loaded[0], L"1.2.1/1.2.1.0");
    EXPECT_EQ(right->combined, (std::vector<CString>{L"2D/CT"}));
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(captures.selected, (std::vector<CString>{L"1.2.1"}));

    // Merges the two monitors, so the next drop is expected to span 2 of them.
    monitors.mergePattern = L"1-2";
    EXPECT_EQ(layout->DisplayStudySeries(1500, 100, -1, cr, -1), 1);
    EXPECT_EQ(right->combined.back(), L"2D/CR") << "one series is not combined";
    EXPECT_EQ(right->spans.back(), 2);
    // Combining replaces the series by the study's own UID: the load reads 1.2.2/1.2.2, where the
    // CT study above read 1.2.1/1.2.1.0.
    EXPECT_EQ(right->loaded.back(), L"1.2.2/1.2.2") << "combine shows the whole study";

    EXPECT_EQ(layout->Monitors().IsStudyShownAtPoint(1500, 100, L""), 0);
    EXPECT_EQ(layout->Monitors().IsStudyShownAtPoint(1500, 100, L"1.2.2"), 0) << "the fake keeps no keys of its loads";
    // Sets by hand what a real load would have left behind. The answer is then 2, for a study held
    // by a virtual monitor, against the 1 below for one that is merely current in the frame's
    // thumbnail bar.
    right->SetImageSetKeys(L"1.2.2", L"", L"", L"");
    EXPECT_EQ(layout->Monitors().IsStudyShownAtPoint(1500, 100, L"1.2.2"), 2);
    frames[0]->bar.currentUID = L"1.2.1";
    EXPECT_EQ(layout->Monitors().IsStudyShownAtPoint(100, 100, L"1.2.1"), 1);
    EXPECT_EQ(layout->Monitors().IsStudyShownAtPoint(100, 3000, L"1.2.1"), 0);

    // The study has to be known and the frame must have a thumbnail bar; the two calls after this
    // one remove one condition each and get 0.
    EXPECT_EQ(layout->Monitors().OpenThumbnailsAtPoint(100, 100, L"1.2.1"), 7);
    EXPECT_EQ(layout->Monitors().OpenThumbnailsAtPoint(100, 100, L"9.9"), 0);
    frames[0]->hasBar = false;
    EXPECT_EQ(layout->Monitors().OpenThumbnailsAtPoint(100, 100, L"1.2.1"), 0);

    // Done last, because the later drops of this test would also miss the capture manager. The
    // call answers 0, while the left monitor's log holds one load.
    host.Global(corbant::kGlobalCaptureManager, nullptr);
    EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, ct, 0), 0) << "without a capture manager";
    EXPECT_EQ(left->loaded.size(), 1u);
}

// A frame's request to show an exam on its monitor: the monitor's own study is laid out again on
// that monitor (at its frame's centre); no study shown there, a UID that is neither the study nor
// one of its related exams, or the thumbnail opening mode 1 show nothing.
TEST_F(LayoutDisplayTest, AnExamShownAgainIsLaidOutOnItsOwnMonitor)
{
    // Open_TN_Mode 0 lets the exam be laid out; the end of the test changes it to 1 and expects no
    // further load.
    Options(L"<OpenMode Open_Related_Exam='0' Open_TN_Mode='0'/>");
    auto [left, right] = TwoMonitors();
    data->AddLoadedStudy(MakeStudy(L"1.5.1", L"G5", {L"CT"}));
    CVLayoutManipulator manipulator;
    // ShowExamOnMonitor answers 0 in each call of this test, whether it shows something or not, so
    // the log of the right monitor is what tells them apart.
    EXPECT_EQ(manipulator.ShowExamOnMonitor(1, L"1.5.1"), 0);
    EXPECT_TRUE(right->loaded.empty()) << "the monitor shows no study yet";

    layout->DisplayStudyInMonitor(1, L"1.5.1");
    EXPECT_EQ(layout->GetMonitorStudyKey(1), L"1.5.1");
    EXPECT_EQ(manipulator.ShowExamOnMonitor(1, L"7.7"), 0);
    EXPECT_EQ(manipulator.ShowExamOnMonitor(1, L""), 0);
    EXPECT_TRUE(right->loaded.empty()) << "neither the study nor a related exam";
    EXPECT_EQ(manipulator.ShowExamOnMonitor(1, L"1.5.1"), 0);
    ASSERT_EQ(right->loaded.size(), 1u);
    EXPECT_EQ(right->loaded[0], L"1.5.1/1.5.1.0");
    EXPECT_TRUE(left->loaded.empty()) << "only the asking frame's monitor";

    Options(L"<OpenMode Open_Related_Exam='0' Open_TN_Mode='1'/>");
    EXPECT_EQ(manipulator.ShowExamOnMonitor(1, L"1.5.1"), 0);
    EXPECT_EQ(right->loaded.size(), 1u);
}

// A unit that keeps the play states it is given.
class PlayUnit : public CVFunctionUnit {
public:
    // Shown at once, like the other unit, so that it can be put into play without further setup.
    PlayUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        // Picks the play state out of the value ids and leaves the rest to the base class. The id
        // is unpacked with FetchID first, because the raw 64-bit value is not the plain number.
        if (CVParamIDGen::FetchID(id) != 5530)
            return CVFunctionUnit::SetValue(id, value, extra);
        // A null value is logged as -1, so it cannot be mistaken for a state that was really
        // passed.
        plays.push_back(value != nullptr ? *static_cast<int*>(value) : -1);
        return 2;
    }
    std::vector<int> plays;
};

class PlayPane : public CVWindowPane {
public:
    // Must match the name that PlayMonitor's FindFUByName answers, since that name is how a unit
    // is found for a pane.
    CString GetFUName() override { return L"2D"; }
};

// One pane with real windows on its frame, showing the "2D" unit.
class PlayMonitor : public DisplayMonitorFake {
public:
    using DisplayMonitorFake::DisplayMonitorFake;
    // Index 0 is the one valid pane; another index gives null, in step with the pane count of 1.
    CVWindowPane* GetPane(int index) override { return index == 0 ? &playPane : nullptr; }
    int GetPaneCount() override { return 1; }
    // Hides the unit of the base fake: here the name leads to the recording player instead.
    CVFunctionUnit* FindFUByName(CString name) override { return name == L"2D" ? &player : nullptr; }
    PlayUnit player;
    PlayPane playPane;
};

// A wheel turn over a visible pane of the frame's monitor puts the monitor's units in play; one
// beside every pane, or over a pane of another monitor, changes no play state.
TEST_F(LayoutDisplayTest, AWheelTurnOverAPanePutsTheMonitorsUnitsInPlay)
{
    // Two monitors with a pane each at the same place in their own frame, so a mix-up of frames
    // would show up in the wrong player's log.
    auto* own = layout->AddVirtualMonitor(std::make_unique<PlayMonitor>(0, 0));
    auto* other = layout->AddVirtualMonitor(std::make_unique<PlayMonitor>(1, 1));
    for (PlayMonitor* each : {own, other}) {
        const int monitor = each->GetFirstMonitor();
        // The pane needs a real window, because the wheel's position is tested against window
        // rectangles and visibility.
        ASSERT_EQ(each->playPane.Create(frames[static_cast<size_t>(monitor)]), 1);
        ASSERT_NE(each->playPane.GetWnd(), nullptr);
        each->playPane.GetWnd()->MoveWindow(100, 100, 200, 200, FALSE);
    }
    // The position travels in lParam as screen coordinates. The second frame starts at x = 1024,
    // so 1024 + 150 is a point 150 pixels into it.
    const auto wheel = [&](int monitor, int x, int y) {
        MSG message{};
        message.message = WM_MOUSEWHEEL;
        message.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
        CVLayoutManipulator().SetMonitorPlayState(monitor, &message);
    };
    // First a point outside the pane, which covers 100 to 300 in both directions, then one inside
    // the other monitor's pane while monitor 0 is named. Neither may start the units.
    wheel(0, 600, 600);
    wheel(0, 1024 + 150, 150);
    EXPECT_TRUE(own->player.plays.empty()) << "beside the pane";
    wheel(0, 150, 150);
    EXPECT_EQ(own->player.plays, (std::vector<int>{1}));
    EXPECT_TRUE(other->player.plays.empty()) << "only the frame's own monitor";
    wheel(1, 1024 + 150, 150);
    EXPECT_EQ(other->player.plays, (std::vector<int>{1}));
    // The same point that worked before is used again, so visibility is the one thing that
    // changed; the log stays at one entry.
    own->playPane.GetWnd()->ShowWindow(SW_HIDE);
    wheel(0, 150, 150);
    EXPECT_EQ(own->player.plays.size(), 1u) << "a hidden pane takes no wheel";
}

// A virtual monitor of the first screen whose one pane has a real window at (100, 100) of the
// frame, 200 pixels square; null when the window could not be made.
CVWnd* AddChooserMonitor(CVLayoutManager& layout, FrameFake* frame, PlayMonitor*& own)
{
    // The layout owns the new monitor, and own is set before the window is made, so it is valid
    // even when the function returns null.
    own = layout.AddVirtualMonitor(std::make_unique<PlayMonitor>(0, 0));
    if (own->playPane.Create(frame) != 1 || own->playPane.GetWnd() == nullptr)
        return nullptr;
    own->playPane.GetWnd()->MoveWindow(100, 100, 200, 200, FALSE);
    return own->playPane.GetWnd();
}

// A drop on a monitor applies a layout of its choice only where a pane offers the choice and the
// point names a layout; else the monitor's virtual monitors stay as they were.
TEST_F(LayoutDisplayTest, ALayoutChoiceIsAppliedOnlyWhereAPaneOffersIt)
{
    PlayMonitor* own = nullptr;
    CVWnd* window = AddChooserMonitor(*layout, frames[0], own);
    ASSERT_NE(window, nullptr);
    // The study key 7 and the status 2003 serve as marks: if a layout were applied, the virtual
    // monitor would be emptied and lose them.
    own->SetImageSetKeys(L"7", L"7.1", L"", L"");
    own->SetLoadingStatus(2003);
    // Reads both marks and names the step in the failure text, so the three attempts below can
    // share it.
    const auto unchanged = [&](const char* what) {
        CString study, series, sequence, dimension;
        own->GetImageSetKeys(study, series, sequence, dimension);
        EXPECT_EQ(study, CString(L"7")) << what;
        EXPECT_EQ(own->Core().GetLoadingStatus(), 2003) << what;
    };
    // The three attempts fail at successive conditions: no frame for monitor 9, then a pane that
    // offers no choice, then a point outside the pane's window. For the last one the window is
    // first switched to offering the choice.
    CVLayoutManipulator().ApplyLayoutChoiceAtPoint(9, 150, 150);
    unchanged("no frame of that monitor");
    CVLayoutManipulator().ApplyLayoutChoiceAtPoint(0, 150, 150);
    unchanged("no pane offers a choice");
    window->SetLoadingStatus(2012, 0);
    CVLayoutManipulator().ApplyLayoutChoiceAtPoint(0, 900, 900);
    unchanged("the point names no layout");
}

// The layout under the point (the chooser's top-left quarter names "2 X 2") is applied to the
// monitor without filling it; the virtual monitors not under the point are emptied.
TEST_F(LayoutDisplayTest, TheLayoutUnderThePointIsAppliedAndItsPaneWaitsForTheItem)
{
    PlayMonitor* own = nullptr;
    CVWnd* window = AddChooserMonitor(*layout, frames[0], own);
    ASSERT_NE(window, nullptr);
    own->SetImageSetKeys(L"7", L"", L"", L"");
    own->SetLoadingStatus(2012);
    // Without this status on the pane's window the drop would be ignored, as the test before this
    // one shows.
    window->SetLoadingStatus(2012, 0);
    // The layout parameter holds the monitor's choice and one image set with its pane.
    CVParamLayout* param = layout->GetParamLayout();
    // Doubles as the record's key and the monitor number for the calls below; the text "Choice"
    // must be gone after the drop.
    int monitor = 0;
    CString choice = L"Choice";
    param->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &choice);
    // The image set has to exist before the pane, which refers to it by index 0.
    param->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
    _WINDOWPANE_INFO pane;
    pane.Index = pane.ImageSetIndex = pane.DisplaySetIndex = 0;
    pane.ViewerFrmIndex = 0;
    pane.Show = 1;
    pane.FUName = L"2D";
    param->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
    // The window starts at 100 and is 200 wide, so 120 is 20 pixels in and falls into the top-left
    // quarter, below 100 in both directions.
    CVLayoutManipulator().ApplyLayoutChoiceAtPoint(0, 120, 120);
    EXPECT_EQ(param->GetISLayoutName(0), CString(L"2 X 2"));
    std::vector<int> states;
    std::vector<CString> studies;
    // Collects the state and study of the virtual monitors on the first screen; "2 X 2" must have
    // made four of them. The pointer own is not used after the drop, since the layout may have
    // replaced that monitor.
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* each = layout->GetVirtualMonitor(i);
        if (each == nullptr || each->GetFirstMonitor() != 0)
            continue;
        CString study, series, sequence, dimension;
        each->GetImageSetKeys(study, series, sequence, dimension);
        states.push_back(each->Core().GetLoadingStatus());
        studies.push_back(study);
    }
    // The new virtual monitors' panes have no windows here, so none lies under the point: all
    // four cells are emptied and wait for what the drop places.
    EXPECT_EQ(states, (std::vector<int>(4, 2002)));
    EXPECT_EQ(studies, (std::vector<CString>(4, CString())));
}

// A study opened without its series asks the worklist side for them when a monitor takes it;
// one known with its series does not.
TEST_F(LayoutDisplayTest, StudiesWithoutSeriesAreReloadedWhenAMonitorTakesThem)
{
    // Registered so that the layout has something to send the reload through; it is a local object
    // and has to live until the end of the test.
    CVDataManipulator manipulator;
    host.Viewer(corbant::kViewerDataManipulator, &manipulator);
    Options(L"<OpenMode Open_Related_Exam='0'/>");
    // One study without series and one with a CT series, so the number of requests shows which of
    // them caused a reload.
    data->AddLoadedStudy(MakeStudy(L"1.3.1", L"G1", {}));
    data->AddLoadedStudy(MakeStudy(L"1.3.2", L"G1", {L"CT"}));
    data->RegisterOpenedStudy(L"1.3.1");
    data->RegisterOpenedStudy(L"1.3.2");
    // The study with its series goes first: the count is still 0 afterwards, so the request that
    // follows belongs to the other one.
    layout->DisplayStudyInMonitor(0, L"1.3.2");
    EXPECT_EQ(studyList.Count(1509), 0);
    layout->DisplayStudyInMonitor(0, L"1.3.1");
    ASSERT_EQ(studyList.Count(1509), 1);
    // Find answers -1 when the text is missing, so at least 0 means that the request contains it.
    EXPECT_GE(studyList.messages.back().request.Find(L"STUDY_INFO2"), 0);
    EXPECT_GE(studyList.messages.back().request.Find(L"<study_key>1.3.1</study_key>"), 0);
    // The study list refuses: the record stays without series and asks again next time.
    EXPECT_EQ(layout->SetMonitorCurrentStudy(1, L"1.3.1"), 1);
    // Taking the study through SetMonitorCurrentStudy asks again as well, which brings the count
    // from 1 to 2.
    EXPECT_EQ(studyList.Count(1509), 2);
    EXPECT_EQ(studyList.Count(1544), 0);
}

// A dropped study shows what it showed on that monitor before: a series by its key, or the
// whole study; without a remembered text, its first series.
TEST_F(LayoutDisplayTest, DroppedStudiesShowWhatTheyShowedOnThatMonitor)
{
    CVPresentationStateManager presentations;
    host.Viewer(corbant::kViewerPresentationStateManager, &presentations);
    Options(L"<OpenMode Open_Related_Exam='0'/>");
    auto* left = layout->AddVirtualMonitor(std::make_unique<DisplayMonitorFake>(0, 0));
    int active = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    // Built by hand and not with MakeStudy, because the series need keys of their own (S1, S2)
    // besides their UIDs.
    IXMLDOMDocumentPtr document = Parse(L"<study><study_key>K8</study_key><study_instance_uid>1.8</study_instance_uid>"
                                        L"<modality>MR</modality></study>");
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    for (const wchar_t* number : {L"1", L"2"}) {
        CString series;
        series.Format(L"<series><series_instance_uid>1.8.%s</series_instance_uid><series_key>S%s</series_key>"
                      L"<modality>MR</modality><instance><sop_instance_uid>1.8.%s.1</sop_instance_uid>"
                      L"<file_location>a.dcm</file_location></instance></series>",
                      number, number, number);
        study->CreateSeries(Parse(series)->GetdocumentElement(), 0, 0, 0, 0);
    }
    data->AddLoadedStudy(study);
    // Gives monitor 0 the study key M0. What a study showed is remembered under the pair of
    // dropped study and monitor key, so the cases below store their text for 1.8 and M0.
    layout->DisplayStudyInMonitor(0, L"M0");
    // The case without a remembered text must come first, since the stored text stays for the
    // cases after it. S2 leads to the series 1.8.2, the study's own UID to the whole study, and
    // the unknown S9 falls back to the first series.
    const struct {
        const wchar_t* remembered;
        const wchar_t* loaded;
    } cases[] = {{nullptr, L"1.8/1.8.1"}, {L"S2", L"1.8/1.8.2"}, {L"1.8", L"1.8/1.8"}, {L"S9", L"1.8/1.8.1"}};
    for (const auto& c : cases) {
        if (c.remembered != nullptr)
            presentations.SetPresentationKey(L"1.8", L"M0", c.remembered);
        EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, study, -1), 1);
        ASSERT_FALSE(left->loaded.empty());
        EXPECT_EQ(left->loaded.back(), c.loaded) << (c.remembered != nullptr ? c.remembered : L"-");
    }
    // Neither another monitor key nor another study finds the stored text, so both halves of the
    // pair count.
    EXPECT_EQ(presentations.LookupPresentationKey(L"1.8", L"M1"), L"");
    EXPECT_EQ(presentations.LookupPresentationKey(L"1.9", L"M0"), L"");
}

// A related exam of the study on a monitor is asked for by its key, built as a study of its
// own with its related studies, and bookmarked; once loaded it is only bookmarked again. A
// dropped study that is not listed opens the same way by its UID.
TEST_F(LayoutDisplayTest, RelatedExamsOpenBesideTheStudyOnTheMonitor)
{
    CVDataManipulator manipulator;
    AnsweringWorklist worklist;
    host.Viewer(corbant::kViewerDataManipulator, &manipulator);
    // Takes the place of the study list, so requests from here on arrive at this object and not at
    // studyList.
    host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&worklist));
    Options(L"<OpenMode Open_Related_Exam='0'/>");
    CVDataStudyInfo* current = MakeStudy(L"1.4.1", L"G4", {L"CT"});
    // Its address is what matters: the related exam carries it, the request must pass it on as the
    // context, and the study built from the answer must carry it again.
    int handle = 0;
    IXMLDOMDocumentPtr entry = Parse(L"<study><study_key>R1</study_key><study_instance_uid>1.4.0</study_instance_uid>"
                                     L"<folder_lock><root_folder>F1</root_folder></folder_lock></study>");
    auto* related = new CVDataStudyInfo(entry->GetdocumentElement(), 0);
    related->Record().SetWDataObject(&handle);
    current->AddRelatedExam(related, 0);
    data->AddLoadedStudy(current);
    layout->DisplayStudyInMonitor(0, L"1.4.1");

    // Calls that must not reach the worklist side. Neither index nor UID given answers 0; an index
    // beyond the list, an unknown UID or a monitor without a frame answers -1.
    EXPECT_EQ(manipulator.OpenRelatedExam(0, -1, nullptr, CString(), nullptr), 0);
    EXPECT_EQ(manipulator.OpenRelatedExam(0, 4, nullptr, CString(), nullptr), -1);
    EXPECT_EQ(manipulator.OpenRelatedExam(0, -1, nullptr, L"7.7", nullptr), -1);
    EXPECT_EQ(manipulator.OpenRelatedExam(5, 0, nullptr, CString(), nullptr), -1) << "a monitor without frame";
    EXPECT_TRUE(worklist.requests.empty());

    worklist.answer = AnsweredStudy(L"1.4.0", L"R1");
    // Set to 2 before the open; the call below is then expected to answer 2.
    worklist.third = 2;
    EXPECT_EQ(manipulator.OpenRelatedExam(0, 0, nullptr, CString(), nullptr), 2);
    ASSERT_EQ(worklist.requests.size(), 1u);
    EXPECT_EQ(worklist.contexts[0], &handle);
    const IXMLDOMDocumentPtr request = worklist.requests[0];
    // The request marks itself as a related open, names the exam by key and UID and repeats its
    // folder lock. The entry has no cs_code, and the request must not contain an empty element for
    // it.
    EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), "STUDY_INFO3");
    EXPECT_EQ(XPath(request, "string(/worklist/request/@related_open)"), "1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/folder_lock/root_folder)"), "F1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_key)"), "R1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/pelidor_related)"), "1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_instance_uid)"), "1.4.0");
    EXPECT_EQ(XPath(request, "count(/worklist/request/study/cs_code)"), "0");
    // A separate record is built from the answer; the related exam's own entry stays in the list
    // and gets the bookmark. The second response became the related study 9.9 of the new record.
    CVDataStudyInfo* built = data->FindLoaded(L"1.4.0");
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built, related);
    EXPECT_EQ(built->GetNumOfSeries(), 1);
    EXPECT_EQ(built->GetWDataObject(), &handle);
    ASSERT_EQ(built->GetRelatedExamCount(), 1);
    EXPECT_EQ(built->GetRelatedExam(0)->GetStudyUID(), L"9.9");
    EXPECT_EQ(related->GetBookmark(), 1);

    // The study is loaded now, so the same call answers 0 and the number of requests stays at 1.
    EXPECT_EQ(manipulator.OpenRelatedExam(0, 0, nullptr, CString(), nullptr), 0) << "loaded with its series";
    EXPECT_EQ(worklist.requests.size(), 1u);

    // Dropped on the monitor: a study the lists do not know is opened by its UID first.
    IXMLDOMDocumentPtr other = Parse(L"<study><study_key>R2</study_key><study_instance_uid>1.4.2</study_instance_uid>"
                                     L"</study>");
    // Listed as a related exam of the current study but not loaded, so the drop has to fetch it
    // before it can be shown.
    auto* dropped = new CVDataStudyInfo(other->GetdocumentElement(), 0);
    current->AddRelatedExam(dropped, 0);
    // Added just now, because the opens above need a frame but no virtual monitor, while a drop
    // needs one to show the study on.
    auto* left = layout->AddVirtualMonitor(std::make_unique<DisplayMonitorFake>(0, 0));
    int active = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    worklist.answer = AnsweredStudy(L"1.4.2", L"R2");
    EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, dropped, -1), 1);
    ASSERT_EQ(worklist.requests.size(), 2u);
    EXPECT_EQ(XPath(worklist.requests[1], "string(/worklist/request/study/study_key)"), "R2");
    EXPECT_NE(data->FindLoaded(L"1.4.2"), nullptr);
    // Refused by the worklist side: nothing is shown.
    worklist.answer = L"<worklist/>";
    IXMLDOMDocumentPtr third = Parse(L"<study><study_key>R3</study_key><study_instance_uid>1.4.3</study_instance_uid>"
                                     L"</study>");
    auto* refused = new CVDataStudyInfo(third->GetdocumentElement(), 0);
    current->AddRelatedExam(refused, 0);
    // Taken before the refused drop, so the comparison afterwards shows that nothing was loaded
    // for it.
    const size_t shown = left->loaded.size();
    EXPECT_EQ(layout->DisplayStudySeries(100, 100, -1, refused, -1), 0);
    EXPECT_EQ(left->loaded.size(), shown);
}

// Which saved layout a job's "savejob" element gives: the "LayoutManager" of the ordinal
// (ordinal 0, empty or missing for -1), and none when one of its four parts is missing.
TEST(SavedLayoutTest, TheOrdinalsLayoutWithAllItsPartsIsTaken)
{
    // The four parts a saved layout must have. The cases build complete layouts from this text and
    // spell out the incomplete ones.
    const CString parts = L"<LayoutInfo/><ParamLayout/><ImageSetInfo/><Toolbar/>";
    struct Case {
        const char* name;
        CString body;
        int ordinal;
        const wchar_t* found;  // the id attribute of the layout taken, null for none
    };
    // In the first case the wanted layout stands second, so position alone cannot find it. The
    // ordinal 'x' is read as 0 and therefore matches -1, just like an empty or a missing one.
    const Case cases[] = {
        {"ordinal 0 for -1", L"<LayoutManager id='a' ordinal='1'>" + parts + L"</LayoutManager>"
                             L"<LayoutManager id='b' ordinal='0'>" + parts + L"</LayoutManager>", -1, L"b"},
        {"missing ordinal for -1", L"<LayoutManager id='a'>" + parts + L"</LayoutManager>", -1, L"a"},
        {"empty ordinal for -1", L"<LayoutManager id='a' ordinal=''>" + parts + L"</LayoutManager>", -1, L"a"},
        {"a chosen ordinal", L"<LayoutManager id='a'>" + parts + L"</LayoutManager>"
                             L"<LayoutManager id='b' ordinal='2'>" + parts + L"</LayoutManager>", 2, L"b"},
        {"no such ordinal", L"<LayoutManager id='a' ordinal='1'>" + parts + L"</LayoutManager>", 3, nullptr},
        {"no toolbar", L"<LayoutManager id='a'><LayoutInfo/><ParamLayout/><ImageSetInfo/></LayoutManager>", -1,
         nullptr},
        {"no image sets", L"<LayoutManager id='a'><LayoutInfo/><ParamLayout/><Toolbar/></LayoutManager>", -1,
         nullptr},
        {"no layout at all", L"<Other/>", -1, nullptr},
        {"an ordinal that is no number", L"<LayoutManager id='a' ordinal='x'>" + parts + L"</LayoutManager>", -1,
         L"a"},
    };
    for (const Case& c : cases) {
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        ASSERT_TRUE(document->loadXML(L"<savejob>" + c.body + L"</savejob>")) << c.name;
        // The node passed in is the savejob element, not the document, so the search starts among
        // its children.
        IXMLDOMNodePtr found = CVLayoutStudies::FindSavedLayout(SelectSingleNode(document, L"savejob"), c.ordinal);
        if (c.found == nullptr)
            EXPECT_FALSE(found) << c.name;
        else
            EXPECT_EQ(GetAttributeText(found, L"id"), CString(c.found)) << c.name;
    }
    // A null node must be answered with null, as for a job that has no savejob element.
    EXPECT_FALSE(CVLayoutStudies::FindSavedLayout(IXMLDOMNodePtr(), -1));
}

} // namespace layoutdisplaytest
