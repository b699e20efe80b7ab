// The marks of the shown series on the thumbnail bars, the bars rebuilt for a virtual
// monitor's study, and image sets copied between virtual monitors.
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace thumbnailmarkstest {

using namespace layouttest;

// The tests drive the layout manager through a refresh or through Studies() and then read what the
// fake bars recorded. They address frames[0] and frames[1] directly, so the fixture must supply at
// least two frames, one per monitor.
class ThumbnailMarksTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
    }
    // Request 1000 without arguments runs a marking pass over the virtual monitors. The tests
    // empty a bar's recorded lists before a further pass, so that the counts they check belong to
    // that pass alone.
    void Refresh() { layout->ApplyDataLayout(1000, nullptr, nullptr, nullptr); }
};

// A mark goes to each bar, not just to the bar of the monitor that shows the series. The field
// here tells a bar whether the entry lies on its own monitor, and first tells it whether the entry
// opens the pass.
TEST_F(ThumbnailMarksTest, EveryBarHearsOfEveryEntryAndWhetherItLiesOnItsMonitor)
{
    Refresh();
    EXPECT_TRUE(frames[0]->bar.marks.empty()) << "no virtual monitors, no marks";

    VirtualMonitorFake* only = AddMonitor(1);
    // The first two keys are study and series. With the virtual monitor on monitor 1, bar 0 must
    // receive the same entry as bar 1 but with here at 0.
    only->SetImageSetKeys(L"1.2", L"1.2.1", L"", L"");
    Refresh();
    ASSERT_EQ(frames[0]->bar.marks.size(), 1u);
    ASSERT_EQ(frames[1]->bar.marks.size(), 1u);
    EXPECT_EQ(frames[0]->bar.marks[0].here, 0);
    EXPECT_EQ(frames[1]->bar.marks[0].here, 1);
    EXPECT_EQ(frames[0]->bar.marks[0].first, 1);
    EXPECT_EQ(frames[1]->bar.marks[0].first, 1);
    EXPECT_EQ(frames[1]->bar.marks[0].series, L"1.2.1");
    EXPECT_EQ(frames[1]->bar.marks[0].image, -1) << "series mode";

    VirtualMonitorFake* combined = AddMonitor(0);
    // A series key equal to the study key stands for the whole study. The marks then come from the
    // kept keys, one for each key that is not empty.
    combined->SetImageSetKeys(L"1.3", L"1.3", L"", L"");
    for (const wchar_t* key : {L"1.3.1", L"", L"1.3.2", L"1.3.3"})
        combined->keptKeys.AddTail(key);
    combined->firstImage = 4;
    // Bar 0 now works by image and so receives the first image number, 4, where a bar in series
    // mode gets -1. Bar 1 stays in series mode.
    frames[0]->bar.mode = 1;
    frames[0]->bar.marks.clear();
    frames[1]->bar.marks.clear();
    Refresh();
    // One entry comes from the first virtual monitor and three from the combined one, whose four
    // kept keys include an empty one that is passed over: 1 + 3 = 4. The kept series therefore sit
    // at indexes 1 to 3 in their list order.
    ASSERT_EQ(frames[0]->bar.marks.size(), 4u);
    EXPECT_EQ(frames[0]->bar.marks[1].series, L"1.3.1");
    EXPECT_EQ(frames[0]->bar.marks[1].first, 0) << "the second entry of the pass";
    EXPECT_EQ(frames[0]->bar.marks[1].here, 1);
    EXPECT_EQ(frames[0]->bar.marks[3].series, L"1.3.3");
    EXPECT_EQ(frames[0]->bar.marks[3].image, 4);
    EXPECT_EQ(frames[1]->bar.marks.size(), 4u);
    EXPECT_EQ(frames[1]->bar.marks[2].here, 0);
}

// With no bar on monitor 0, a position counted among the bars would differ from the monitor index.
// The flag here has to follow the monitor index, or bar 1 would claim the series of monitor 0.
TEST_F(ThumbnailMarksTest, BarsWithoutAThumbnailBarOnMonitorZeroMarkByMonitorIndex)
{
    frames[0]->hasBar = false;
    VirtualMonitorFake* left = AddMonitor(0);
    VirtualMonitorFake* right = AddMonitor(1);
    left->SetImageSetKeys(L"1.2", L"1.2.1", L"", L"");
    right->SetImageSetKeys(L"1.2", L"1.2.2", L"", L"");
    Refresh();
    ASSERT_EQ(frames[1]->bar.marks.size(), 2u);
    EXPECT_EQ(frames[1]->bar.marks[0].here, 0) << "monitor 0's series is not shown on monitor 1";
    EXPECT_EQ(frames[1]->bar.marks[1].here, 1);

    CString key = L"K";
    int value = 3;
    // Request 1006 hands a key and a value on to the remaining bar. The value pointer may be null,
    // in which case the bar is given 0; the call with a value passes 3 through unchanged.
    layout->ApplyDataLayout(1006, &key, &value, nullptr);
    layout->ApplyDataLayout(1006, &key, nullptr, nullptr);
    ASSERT_EQ(frames[1]->bar.applied.size(), 2u);
    EXPECT_EQ(frames[1]->bar.applied[0].second, 3);
    EXPECT_EQ(frames[1]->bar.applied[1].second, 0);
}

// This covers the rebuild of bars on monitors other than the active one, the marking that happens
// even without a rebuild, and the reset of the bar belonging to a single virtual monitor.
TEST_F(ThumbnailMarksTest, OtherMonitorsAreRebuiltOnceAndEmptyBarsMarked)
{
    CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT"});
    data->AddLoadedStudy(study);
    data->RegisterOpenedStudy(L"1.2");
    VirtualMonitorFake* active = AddMonitor(0);
    VirtualMonitorFake* first = AddMonitor(1);
    VirtualMonitorFake* second = AddMonitor(1);
    for (VirtualMonitorFake* vm : {active, first, second})
        vm->SetImageSetKeys(L"1.2", L"1.2.0", L"", L"");
    // Bar 0 already has a current study and so does not count as empty. Bar 1 is left without one,
    // which is why the first call marks bar 1 with all three virtual monitors and leaves bar 0
    // alone.
    frames[0]->bar.currentUID = L"1.2";

    layout->Studies().ResetOtherThumbnails();
    EXPECT_TRUE(frames[1]->bar.opened.empty()) << "no active virtual monitor, no rebuild";
    EXPECT_TRUE(frames[0]->bar.marks.empty());
    EXPECT_EQ(frames[1]->bar.marks.size(), 3u) << "the empty bar is still marked";

    // Index 0 selects the virtual monitor on monitor 0, which makes monitor 1 the other monitor.
    // Its two virtual monitors show the same study and follow each other, so the study is opened
    // in bar 1 a single time.
    int index = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &index, nullptr);
    frames[1]->bar.marks.clear();
    layout->Studies().ResetOtherThumbnails();
    EXPECT_EQ(frames[1]->bar.opened, (std::vector<CString>{L"1.2"})) << "two in a row rebuild the bar once";
    EXPECT_TRUE(frames[0]->bar.opened.empty());
    ASSERT_EQ(frames[1]->bar.marks.size(), 3u);
    EXPECT_EQ(frames[1]->bar.marks[0].here, 0);
    EXPECT_EQ(frames[1]->bar.marks[1].here, 1);

    // Study 9.9 was never registered as opened, so there is nothing to rebuild the bar from and it
    // has to be cleared. The null call that follows must simply return.
    second->SetImageSetKeys(L"9.9", L"", L"", L"");
    layout->ResetThumbnail(second);
    EXPECT_EQ(frames[1]->bar.cleared, 1) << "a study no longer open empties the bar";
    layout->ResetThumbnail(nullptr);
}

// An empty pane made active leaves the bar its thumbnails while another pane of its monitor
// shows the bar's study (one of them can then be put into it); else it empties the bar.
TEST_F(ThumbnailMarksTest, AnEmptyPaneKeepsTheBarOnlyWhileItsMonitorShowsTheBarsStudy)
{
    VirtualMonitorFake* shown = AddMonitor(1);
    VirtualMonitorFake* empty = AddMonitor(1);
    // This virtual monitor shows study 1.4 on monitor 0 while the empty pane is on monitor 1. It
    // lets the second row prove that the search for the bar's study stays within the pane's own
    // monitor.
    VirtualMonitorFake* elsewhere = AddMonitor(0);
    shown->SetImageSetKeys(L"1.2", L"1.2.1", L"", L"");
    elsewhere->SetImageSetKeys(L"1.4", L"1.4.1", L"", L"");
    // Each row gives the study the bar shows before the empty pane is reset and the number of
    // times the bar must then have been cleared.
    struct Row {
        const wchar_t* barStudy;
        int cleared;
        const char* why;
    };
    for (const Row& row :
         {Row{L"1.2", 0, "another pane of the monitor shows the bar's study"},
          Row{L"1.4", 1, "only another monitor shows the bar's study"}, Row{L"", 1, "the bar shows no study"}}) {
        frames[1]->bar.currentUID = row.barStudy;
        // The counter adds up over calls, so it goes back to 0 for each row; otherwise the
        // clearing in the second row would still be counted in the third.
        frames[1]->bar.cleared = 0;
        layout->ResetThumbnail(empty);
        EXPECT_EQ(frames[1]->bar.cleared, row.cleared) << row.why;
        EXPECT_TRUE(frames[1]->bar.opened.empty());
    }
}

// Whether an image set is loaded by its keys, restored from kept state or not copied at all
// depends on the source's kept state and on the cross-link setting. The loads and restored lists
// grow through the test, so each step is judged by which list became longer.
TEST_F(ThumbnailMarksTest, ImageSetsAreCopiedByTheirKeptState)
{
    CVDataStudyInfo* study = MakeStudy(L"1.2", L"G", {L"CT"});
    data->AddLoadedStudy(study);
    data->RegisterOpenedStudy(L"1.2");
    VirtualMonitorFake* source = AddMonitor(0);
    VirtualMonitorFake* target = AddMonitor(1);
    layout->Studies().CopyImageSetToMonitor(source, target);
    EXPECT_TRUE(target->loads.empty()) << "a source without a study gives nothing";
    // Copying a monitor onto itself and copying from null must both leave the target alone. A load
    // caused by the null source would show up in the exact comparison of target->loads further
    // down.
    layout->Studies().CopyImageSetToMonitor(source, source);
    layout->Studies().CopyImageSetToMonitor(nullptr, target);

    // With the kept state still at its initial value the copy is a load by keys, recorded as
    // study/series. The source's own set is saved under its series key as well, and the bar on the
    // target's monitor opens the study.
    source->SetImageSetKeys(L"1.2", L"1.2.0", L"a", L"b");
    layout->Studies().CopyImageSetToMonitor(source, target);
    EXPECT_EQ(target->loads, (std::vector<CString>{L"1.2/1.2.0"}));
    EXPECT_EQ(source->saved, (std::vector<CString>{L"1.2.0"}));
    EXPECT_EQ(target->tools.back(), 0);
    EXPECT_EQ(frames[1]->bar.opened.size(), 1u);

    // Kept state 2 turns the copy into a restore. Of the three kept keys the empty one does not
    // count, which leaves 2 restored keys.
    source->keptState = 2;
    source->keptKeys.AddTail(L"k1");
    source->keptKeys.AddTail(L"");
    source->keptKeys.AddTail(L"k2");
    layout->Studies().CopyImageSetToMonitor(source, target);
    EXPECT_EQ(target->restored, (std::vector<CString>{L"1.2"}));
    EXPECT_EQ(target->restoredKeys, 2);
    int on = 1;
    // Cross-link takes precedence over kept state 2: the same source is loaded by its keys again,
    // so loads grows to 2 while restored stays at 1.
    layout->GetParamLayout()->SetParam(CVParamLayout::kCrossLink, 0, &on, nullptr);
    layout->Studies().CopyImageSetToMonitor(source, target);
    EXPECT_EQ(target->loads.size(), 2u) << "cross-link loads by the keys";
    // With cross-link off again, kept state 5 leads to neither a load nor a restore, and both
    // lists keep their lengths of 2 and 1.
    source->keptState = 5;
    on = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kCrossLink, 0, &on, nullptr);
    layout->Studies().CopyImageSetToMonitor(source, target);
    EXPECT_EQ(target->loads.size(), 2u);
    EXPECT_EQ(target->restored.size(), 1u);
}

// When one new series arrives, every image set moves one virtual monitor forward, the oldest drops
// out and the new series takes the last place. The early calls check the conditions under which
// nothing may move.
TEST_F(ThumbnailMarksTest, AutomaticallyLoadedSeriesShiftTheImageSets)
{
    // The default layout combines the series of modality CR. CT has no entry of its own here, so a
    // CT series is shown by itself.
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='D'>"
                               L"<Modality_sequence Name='D'/><Modality_sequence Name='CR' Combine_series='1'/>"
                               L"</Default_Layout></Layout_Setting></General></viewer_config>"));
    data->AddLoadedStudy(MakeStudy(L"1.2", L"G", {L"CT"}));
    data->RegisterOpenedStudy(L"1.2");
    std::vector<VirtualMonitorFake*> vms;
    for (const wchar_t* series : {L"S1", L"S2", L"S3"}) {
        vms.push_back(AddMonitor(0));
        vms.back()->SetImageSetKeys(L"1.2", series, L"", L"");
    }
    frames[0]->SetMonitorStudyKey(L"1.2");
    // Builds the answer of the study list for a single series and returns its root element, the
    // form in which the shift receives newly loaded series.
    auto answer = [](const wchar_t* study, const wchar_t* series, const wchar_t* modality) {
        CString text;
        text.Format(L"<worklist><response><study><series study_instance_uid=\"%s\" series_instance_uid=\"%s\">"
                    L"<modality>%s</modality></series></study></response></worklist>",
                    study, series, modality);
        return Parse(text)->GetdocumentElement();
    };
    layout->Studies().ShiftImageSetsAfterAutoLoading(answer(L"9.9", L"S9", L"CT"));
    EXPECT_TRUE(vms[0]->loads.empty()) << "another study's series change nothing";
    // Image sets shift only in display mode 0. The mode is set back afterwards, because the
    // remaining calls need it.
    layout->SetDisplayMode(1);
    layout->Studies().ShiftImageSetsAfterAutoLoading(answer(L"1.2", L"S4", L"CT"));
    EXPECT_TRUE(vms[0]->loads.empty());
    layout->SetDisplayMode(0);
    layout->Studies().ShiftImageSetsAfterAutoLoading(nullptr);

    // The series key contains an apostrophe and a bracket, characters that would end a quoted
    // value in an XPath query. It has to arrive unchanged: S1, S2, S3 become S2, S3, S4'].
    layout->Studies().ShiftImageSetsAfterAutoLoading(answer(L"1.2", L"S4']", L"CT"));
    std::vector<CString> shown;
    for (VirtualMonitorFake* vm : vms) {
        CString study, series, a, b;
        vm->GetImageSetKeys(study, series, a, b);
        shown.push_back(series);
    }
    EXPECT_EQ(shown, (std::vector<CString>{L"S2", L"S3", L"S4']"}));
    EXPECT_EQ(vms[2]->Core().GetLoadingStatus(), 2002);

    // CR is a combined modality, so the last virtual monitor receives the study key 1.2 as its
    // series key instead of S5.
    layout->Studies().ShiftImageSetsAfterAutoLoading(answer(L"1.2", L"S5", L"CR"));
    CString study, series, a, b;
    vms[2]->GetImageSetKeys(study, series, a, b);
    EXPECT_EQ(series, L"1.2") << "a combined modality shows the whole study";
}

// The constructor shows the unit at once, because mammography marks are made only while the unit
// is shown. The test hides it later to check the opposite case.
class ShownMammoUnit : public CVFunctionUnit {
public:
    ShownMammoUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

TEST_F(ThumbnailMarksTest, DimensionAndMammographyMarksComeFromTheDataUnit)
{
    CVDataUnit unit;
    unit.AddMammoSeriesUIDArray(L"M0", 3);
    unit.AddMammoSeriesUIDArray(L"", 4);
    unit.AddMammoSeriesUIDArray(L"M2", 5);
    VirtualMonitorFake* dimension = AddMonitor(0);
    dimension->SetImageSetKeys(L"1.4", L"1.4.1", L"", L"D4");
    // A dimension view gives no ordinary series mark. Until it has a data unit it gives no special
    // mark either, so both lists stay empty on the first pass.
    dimension->dimension = 1;
    Refresh();
    for (FrameFake* frame : frames) {
        EXPECT_TRUE(frame->bar.marks.empty());
        EXPECT_TRUE(frame->bar.special.empty()) << "a dimension view without a data unit";
    }
    dimension->dataUnit = &unit;
    Refresh();
    for (int i = 0; i < 2; ++i) {
        const auto& special = frames[static_cast<size_t>(i)]->bar.special;
        // The data unit also holds mammography series, but a dimension view yields exactly one
        // mark, keyed by the fourth image set key D4.
        ASSERT_EQ(special.size(), 1u);
        EXPECT_EQ(special[0].kind, 'D');
        EXPECT_EQ(special[0].study, L"1.4");
        EXPECT_EQ(special[0].key, L"D4");
        EXPECT_EQ(special[0].value, 0);
        EXPECT_EQ(special[0].first, 1);
        EXPECT_EQ(special[0].here, i == 0 ? 1 : 0);
        EXPECT_TRUE(frames[static_cast<size_t>(i)]->bar.marks.empty());
    }
    // A new layout manager keeps the dimension view out of the second half's passes. The old one
    // is shut down while its frames still exist, the host is pointed at the new one, and the list
    // of monitor pointers is emptied before the objects that own the monitors.
    layout->UnInitialize();
    layout = std::make_unique<CVLayoutManager>();
    host.Viewer(corbant::kViewerLayoutManager, layout.get());
    frames.clear();
    monitors.monitors.clear();
    monitorObjects.clear();
    MakeFrames(false);

    ShownMammoUnit mammo;
    VirtualMonitorFake* mammography = AddMonitor(1);
    mammography->SetImageSetKeys(L"1.5", L"1.5.1", L"", L"");
    mammography->unitMammo = &mammo;
    mammography->dataUnit = &unit;
    mammography->firstImage = 7;
    frames[1]->bar.mode = 1;
    Refresh();
    // Bar 0 is in series mode, so its mammography marks carry the stored numbers as they are. The
    // ordinary mark and the first mammography mark both still count as first.
    const auto& left = frames[0]->bar;
    ASSERT_EQ(left.marks.size(), 1u);
    EXPECT_EQ(left.marks[0].first, 1);
    ASSERT_EQ(left.special.size(), 2u) << "the empty mammography UID is skipped";
    EXPECT_EQ(left.special[0].kind, 'S');
    EXPECT_EQ(left.special[0].key, L"M0");
    EXPECT_EQ(left.special[0].first, 1);
    EXPECT_EQ(left.special[0].value, 3);
    EXPECT_EQ(left.special[1].key, L"M2");
    EXPECT_EQ(left.special[1].first, 0) << "past the first mammography series the pass is no longer first";
    EXPECT_EQ(left.special[1].here, 0);
    const auto& right = frames[1]->bar;
    ASSERT_EQ(right.marks.size(), 1u);
    // The pass stopped being first while bar 0's mammography series were marked, so even the
    // ordinary mark of bar 1 arrives with 0.
    EXPECT_EQ(right.marks[0].first, 0);
    EXPECT_EQ(right.marks[0].image, 7);
    ASSERT_EQ(right.special.size(), 2u);
    EXPECT_EQ(right.special[0].kind, 'I');
    // In image mode the value combines the stored number and the first image as number * 100 +
    // image: 3 * 100 + 7 = 307 and 5 * 100 + 7 = 507.
    EXPECT_EQ(right.special[0].value, 307);
    EXPECT_EQ(right.special[1].value, 507);
    EXPECT_EQ(right.special[1].here, 1);

    mammo.HideFU();
    frames[0]->bar.special.clear();
    Refresh();
    EXPECT_TRUE(frames[0]->bar.special.empty()) << "a hidden mammography unit marks nothing";
}

} // namespace thumbnailmarkstest

namespace thumbnailmarkstest {

// Four virtual monitors, the first two finished, the last two still loading: the finished
// sets come first (the oldest dropped as far as the new series exceed the loading monitors),
// the new series after them, any monitor left over emptied.
TEST_F(ThumbnailMarksTest, NewSeriesArePackedBehindTheFinishedImageSets)
{
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='D'>"
                               L"<Modality_sequence Name='D'/><Modality_sequence Name='CR' Combine_series='1'/>"
                               L"</Default_Layout></Layout_Setting></General></viewer_config>"));
    // The study key holds a double quote, an apostrophe and a bracket, so neither kind of quoting
    // alone can enclose it in a query. The matching of series to the study must still work.
    const CString study = L"1.2\"']";
    data->AddLoadedStudy(MakeStudy(study, L"G", {L"CT"}));
    data->RegisterOpenedStudy(study);
    std::vector<LoadingMonitorFake*> vms;
    for (int i = 0; i < 4; ++i)
        vms.push_back(layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(i, 0)));
    // Builds an answer with any number of series. The double quote of the study key is written as
    // &quot; because it stands inside a quoted attribute; the parser turns it back, so the key
    // equals study again.
    auto answer = [](std::vector<std::pair<const wchar_t*, const wchar_t*>> series) {
        CString text = L"<worklist><response><study>";
        for (const auto& [uid, modality] : series)
            text += L"<series study_instance_uid=\"1.2&quot;']\" series_instance_uid=\"" + CString(uid) +
                    L"\"><modality>" + modality + L"</modality></series>";
        // Another study's series and a series without attributes are passed over.
        text += L"<series study_instance_uid=\"9.9\" series_instance_uid=\"X\"/><series/>";
        return Parse(text + L"</study></response></worklist>")->GetdocumentElement();
    };
    // The list shown gives the expected series key of each virtual monitor after packing, and an
    // empty string means that the monitor was emptied.
    struct Case {
        const char* name;
        bool studyShown;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> series;
        std::vector<CString> shown;
    };
    // With two monitors loading, two new series fit and both finished sets stay. Three exceed them
    // by one, so S1 is dropped; a single one leaves the last monitor empty. Without a study on
    // monitor 0 no new series is placed, yet the loading monitors are still emptied.
    const Case cases[] = {
        {"two new series", true, {{L"N1", L"CT"}, {L"N2", L"CT"}}, {L"S1", L"S2", L"N1", L"N2"}},
        {"three new series", true, {{L"N1", L"CT"}, {L"N2", L"CT"}, {L"N3", L"CT"}}, {L"S2", L"N1", L"N2", L"N3"}},
        {"one new series", true, {{L"N1", L"CT"}}, {L"S1", L"S2", L"N1", L""}},
        {"a combined modality", true, {{L"N1", L"CR"}}, {L"S1", L"S2", study, L""}},
        {"no study on monitor 0", false, {{L"N1", L"CT"}}, {L"S1", L"S2", L"", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wchar_t* keys[] = {L"S1", L"S2", L"L3", L"L4"};
        // All four monitors are put back to two finished and two loading sets, since the case
        // before has moved their keys. The recorded calls are cleared so that the last call
        // checked below comes from this case.
        for (int i = 0; i < 4; ++i) {
            vms[i]->SetImageSetKeys(study, keys[i], L"", L"");
            vms[i]->finished = i < 2 ? 1 : 0;
            vms[i]->calls.clear();
        }
        frames[0]->SetMonitorStudyKey(c.studyShown ? study : CString());
        // The count of loading monitors has to be taken again after the finished flags were
        // changed, because the packing depends on how many monitors are still loading.
        layout->Protocols().RecountLoadingMonitors();
        layout->Studies().PackImageSetsAfterAutoLoading(answer(c.series));
        std::vector<CString> shown;
        for (LoadingMonitorFake* vm : vms) {
            CString s, series, a, b;
            vm->GetImageSetKeys(s, series, a, b);
            shown.push_back(series);
        }
        EXPECT_EQ(shown, c.shown);
        for (size_t i = 0; i < vms.size(); ++i)
            if (c.shown[i].IsEmpty()) {
                // An emptied monitor must end with status 2002, the status that the shift also
                // leaves on its last monitor; otherwise it would go on counting as loading.
                EXPECT_EQ(vms[i]->calls.back(), CString(L"status 2002")) << i;
            }
    }
    // Outside display mode 0 nothing moves.
    layout->SetDisplayMode(1);
    // The last case left this monitor empty, so it gets a series again. An unchanged L4 then shows
    // that packing neither replaced nor emptied it.
    vms[3]->SetImageSetKeys(study, L"L4", L"", L"");
    layout->Studies().PackImageSetsAfterAutoLoading(answer({{L"N1", L"CT"}}));
    CString s, series, a, b;
    vms[3]->GetImageSetKeys(s, series, a, b);
    EXPECT_EQ(series, CString(L"L4"));
    layout->SetDisplayMode(0);
}

} // namespace thumbnailmarkstest
