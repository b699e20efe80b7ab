// The default layout of the current exam applied to two monitors: the rule, the image sets of
// each monitor and what every virtual monitor shows by matching type and mode.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/ObjectIds.h"
#include "api/framework/VFunctionUnit.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace defaultlayoutapplytest {

using namespace layouttest;

// Default layout rules are applied to two monitors, and the result is read from the fake virtual
// monitors. A test stores rules with Rules, opens studies, names the current one and only then
// calls ApplyDefaultLayout, which answers 2 when it laid something out and -1 when it could not.
// Shown turns the outcome into one text per virtual monitor for comparison. The loader fake counts
// its starts and stops, so a test can tell whether loading was interrupted and resumed.
class LoaderFake : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    int StartLoading() override { return ++starts; }
    int StopLoading() override { return ++stops; }
    int starts = 0;
    int stops = 0;
};

class DefaultLayoutApplyTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerLoader, &loader);
        // The made list keeps bare pointers for inspection only; nothing here deletes through
        // them.
        layout->SetVirtualMonitorFactory([this](int position) {
            auto* created = new VirtualMonitorFake(position, -1);
            made.push_back(created);
            return created;
        });
    }
    // Completed rules for two monitors; the CT rule's matching type as given.
    void Rules(const wchar_t* matching, const wchar_t* extra = L"")
    {
        // The extra rules are put inside Default_Layout before it is completed, so
        // NormalizeDefaultLayout sees them together with the element it fills.
        CString text = L"<viewer_config><General><Layout_Setting><Default_Layout>";
        text += extra;
        text += L"</Default_Layout></Layout_Setting></General></viewer_config>";
        ASSERT_TRUE(settings->Load(text));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CVLayoutManager::NormalizeDefaultLayout(rules, 2);
        // With a null matching type, the CT rule keeps what NormalizeDefaultLayout left there.
        if (matching != nullptr) {
            IXMLDOMNodePtr sequence =
                SelectSingleNode(rules, L"Modality_sequence[@Name='CT']/Monitor_sequence[@Monitor_Count='2']");
            SetAttribute(sequence, L"Matching_Type", matching);
        }
        // The completed and edited node goes back into the settings, where ApplyDefaultLayout
        // looks for its rules.
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // Loading and registering as opened are separate steps, and a study gets both here. Making it
    // the current one is left to the test.
    CVDataStudyInfo* Open(const CString& uid, const std::vector<CString>& modalities, const CString& date = L"")
    {
        CVDataStudyInfo* study = MakeStudy(uid, L"G", modalities);
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(uid);
        (void)date;
        return study;
    }
    // One text per virtual monitor, as study/series, with the loading status added when it is not
    // 0. A monitor showing a series reads "1.2/1.2.1"; one without keys and with status 2002 reads
    // "/#2002".
    std::vector<CString> Shown()
    {
        std::vector<CString> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CString study, series, first, second;
            layout->GetVirtualMonitor(i)->GetImageSetKeys(study, series, first, second);
            CString text = study + L"/" + series;
            if (layout->GetVirtualMonitor(i)->GetLoadingStatus() != 0) {
                CString status;
                status.Format(L"#%d", layout->GetVirtualMonitor(i)->GetLoadingStatus());
                text += status;
            }
            shown.push_back(text);
        }
        return shown;
    }
    CVHPManager protocols;
    LoaderFake loader;
    std::vector<VirtualMonitorFake*> made;
};

TEST_F(DefaultLayoutApplyTest, MatchingTypesAssignTheSeriesToTheVirtualMonitors)
{
    // Entry 0 is the worklist monitor and entries 1 to 4 are the 2 X 2 monitor. Type 1 hands out
    // the three series in turn and leaves the last place empty. Types 0 and 2 place only the first
    // series, as the study has no related exams here. Type 3 sets neither keys nor a status, so
    // its texts lack the #2002.
    const struct {
        const wchar_t* matching;
        std::vector<CString> shown;
    } cases[] = {
        {L"1", {L"1.2/1.2.0", L"1.2/1.2.0", L"1.2/1.2.1", L"1.2/1.2.2", L"/#2002"}},
        {L"0", {L"1.2/1.2.0", L"1.2/1.2.0", L"/#2002", L"/#2002", L"/#2002"}},
        {L"2", {L"1.2/1.2.0", L"1.2/1.2.0", L"/#2002", L"/#2002", L"/#2002"}},
        {L"3", {L"/", L"/", L"/", L"/", L"/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.matching);
        // Each round starts from a fresh manager. The old one is shut down before the monitors and
        // frames it worked with are dropped.
        layout->UnInitialize();
        monitors.monitors.clear();
        monitorObjects.clear();
        frames.clear();
        layout = std::make_unique<CVLayoutManager>();
        // The host was given the address of the manager just replaced, so the new one has to be
        // registered before use.
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        layout->SetVirtualMonitorFactory([](int position) { return new VirtualMonitorFake(position, -1); });
        MakeFrames(false);
        // The same study UID is opened again in each round, so the studies of the last round must
        // go first.
        data->ReleaseAll();
        Rules(c.matching);
        Open(L"1.2", {L"CT", L"CT", L"CT"});
        data->SetCurrentStudyUID(L"1.2");
        EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 5) << "Worklist and 2 X 2";
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(layout->GetVirtualMonitor(0)->GetFirstMonitor(), 0);
        // One place on monitor 0 and four on monitor 1 make index 4 the last place of the second
        // monitor.
        EXPECT_EQ(layout->GetVirtualMonitor(4)->GetFirstMonitor(), 1);
        EXPECT_EQ(Active(), 1) << "the study list on monitor 0 activates the second";
    }
    EXPECT_EQ(monitors.worklistShownOn, 0);
    // Applying the layout must give back each hold on the data lock, also after several rounds.
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
    // Equal counts mean that loading was resumed as often as it was stopped.
    EXPECT_EQ(loader.stops, loader.starts);
}

TEST_F(DefaultLayoutApplyTest, PanesOfTheImageSetsAreNumberedAcrossMonitors)
{
    Rules(L"1");
    Open(L"1.2", {L"CT"});
    data->SetCurrentStudyUID(L"1.2");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    CArrayWindowPane panes;
    int last = 4;
    ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &last), 2);
    const _WINDOWPANE_INFO pane = panes.GetAt(0);
    // Numbering doesn't start again per monitor: monitor 0 uses 0 and the 2 X 2 uses 1 to 4, so
    // the last pane is 4 although its frame index is 1.
    EXPECT_EQ(pane.Index, 4);
    EXPECT_EQ(pane.ImageSetIndex, 4);
    EXPECT_EQ(pane.ViewerFrmIndex, 1);
    // The pane runs from 0.5 to 1.0 in both directions: the lower right quarter of the 2 X 2.
    EXPECT_EQ(pane.Ratio[0], 0.5);
    EXPECT_EQ(pane.Ratio[1], 1.0);
    EXPECT_EQ(pane.Ratio[2], 0.5);
    EXPECT_EQ(pane.Ratio[3], 1.0);
    EXPECT_EQ(protocols.GetDefaultLayoutCount(), 1);
    EXPECT_EQ(frames[1]->bar.tabStudies, (std::vector<CString>{L"1.2"}));
    EXPECT_EQ(monitors.worklistHidden, 0);
    // One fake per virtual monitor: none is created and then thrown away.
    EXPECT_EQ(made.size(), 5u);
    for (VirtualMonitorFake* vm : made)
        EXPECT_EQ(vm->commands.back().id, 8207u) << "cross-link is switched off at the end";
}

TEST_F(DefaultLayoutApplyTest, SameStudyAndSpreadModes)
{
    Rules(L"1");
    CVDataStudyInfo* current = Open(L"1.2", {L"CT", L"CT"});
    CVDataStudyInfo* first = MakeStudy(L"1.3", L"G", {L"CT"});
    data->AddLoadedStudy(first);
    CVDataStudyInfo* unselected = MakeStudy(L"1.4", L"G", {});
    // This related entry has no series of its own. The 1.3.0 expected below comes from the study
    // loaded above under the same UID.
    CVDataStudyInfo* selected = MakeStudy(L"1.3", L"G", {});
    selected->SetSelectedFlag(1);
    CVDataStudyInfo* notLoaded = MakeStudy(L"1.5", L"G", {});
    notLoaded->SetSelectedFlag(1);
    current->AddRelatedExam(unselected, 0);
    current->AddRelatedExam(selected, 0);
    current->AddRelatedExam(notLoaded, 0);
    data->SetCurrentStudyUID(L"1.2");

    // With the last argument 1, all five places take the first series, even though the study has a
    // second one.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 1), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>(5, L"1.2/1.2.0")));

    // With the second argument 1, the current study keeps the first two places and the selected
    // related exams follow. Exam 1.4 is skipped without using up a place.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 1, 0), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>{L"1.2/1.2.0", L"1.2/1.2.0", L"1.3/1.3.0", L"/#2002", L"/#2002"}))
        << "the selected exams in their order; one that cannot be opened stays empty";
    EXPECT_EQ(data->IsKeyInList(L"1.3"), 2);
}

TEST_F(DefaultLayoutApplyTest, MatchingTypeTwoShowsTheOlderExamsOfTheSameModality)
{
    Rules(L"2");
    // The study is built here rather than through Open because its date matters: related exams are
    // compared with 20240105.
    CVDataStudyInfo* current = MakeStudy(L"1.2", L"G", {L"CT"}, L"20240105");
    data->AddLoadedStudy(current);
    data->RegisterOpenedStudy(L"1.2");
    data->SetCurrentStudyUID(L"1.2");
    // Only 1.5 and 1.7 qualify. 1.3 is later, 1.4 is MR and 1.6 has the same date, while the lower
    // case "ct" of 1.5 still matches.
    const struct {
        const wchar_t* uid;
        const wchar_t* modality;
        const wchar_t* date;
    } exams[] = {
        {L"1.3", L"CT", L"20240201"}, {L"1.4", L"MR", L"20230101"}, {L"1.5", L"ct", L"20230301"},
        {L"1.6", L"CT", L"20240105"}, {L"1.7", L"CT", L"20220101"},
    };
    for (const auto& exam : exams) {
        // Each exam exists as two objects, one loaded and one related to the current study, tied
        // together only by the UID.
        data->AddLoadedStudy(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date));
        current->AddRelatedExam(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date), 0);
    }
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>{L"1.2/1.2.0", L"1.2/1.2.0", L"1.5/1.5.0", L"1.7/1.7.0", L"/#2002"}))
        << "later, equal-dated and other-modality exams are passed over";
}

// The unit is marked as shown on construction, so the layout finds a visible 2D unit in each fake.
class ShownUnit : public CVFunctionUnit {
public:
    ShownUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

TEST_F(DefaultLayoutApplyTest, TheCellSpanIsOneForAMonitorPastTheMergeText)
{
    Rules(L"1");
    Open(L"1.2", {L"CT", L"CT", L"CT", L"CT"});
    data->SetCurrentStudyUID(L"1.2");
    ShownUnit unit;
    layout->SetVirtualMonitorFactory([&unit](int position) {
        auto* created = new VirtualMonitorFake(position, -1);
        created->unit2D = &unit;
        return created;
    });
    // The span is the number in the monitor's own part of the dash-separated text. Monitor 1 reads
    // the second part: "1-3" gives 3, while a missing part or one that is no number gives 1.
    const struct {
        const wchar_t* merge;
        int span;
    } cases[] = {{L"", 1}, {L"1", 1}, {L"2", 1}, {L"1-3", 3}, {L"1-x", 1}};
    for (const auto& c : cases) {
        monitors.mergePattern = c.merge;
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // Index 3 lies on the second monitor. The cast holds because the factory above creates
        // nothing but fakes.
        auto* last = static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(3));
        ASSERT_FALSE(last->combined.empty());
        // The layout is applied once per case, so the last entry is the one that belongs to this
        // merge text.
        EXPECT_EQ(last->combined.back().second, c.span) << c.merge;
        EXPECT_EQ(last->combined.back().first, L"CT");
    }
}

TEST_F(DefaultLayoutApplyTest, RulesAreFoundByNameAndMissingPiecesChangeNothing)
{
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no current study";
    // The first modality holds both kinds of quote and a bracket, which would break a query text
    // built from it. No rule has that name, so the MR series decides.
    Open(L"1.2", {L"C\"T']", L"MR"});
    data->SetCurrentStudyUID(L"1.2");
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no rules";
    Rules(L"1", L"<Modality_sequence Name='US'><Monitor_sequence Monitor_Count='5'/></Modality_sequence>");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"2 X 2") << "the second series' MR rule";
    // A rule named in the first argument goes before those of the study's modalities.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"CR", 0, 0), 2);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 1") << "the named rule first";

    // Loading replaces the settings without completing them, so the US rule keeps its single
    // sequence for one monitor.
    settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='US'>"
                   L"<Modality_sequence Name='US'><Monitor_sequence Monitor_Count='1'/></Modality_sequence>"
                   L"</Default_Layout></Layout_Setting></General></viewer_config>");
    // The successful runs above have already stopped the loader, so the count is compared with
    // this value, not with 0.
    const int stops = loader.stops;
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no monitor sequence for two monitors";
    EXPECT_EQ(loader.stops, stops) << "nothing locked or stopped";
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
}

} // namespace defaultlayoutapplytest
