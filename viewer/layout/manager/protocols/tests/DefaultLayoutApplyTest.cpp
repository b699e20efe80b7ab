// The default layout of the current exam applied to two monitors: the rule, the image sets of
// each monitor and what every virtual monitor shows by matching type and mode.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataStudyInfo.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VProperties.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VSubject.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace defaultlayoutapplytest {

using namespace layouttest;

using LoaderFake = CountingLoader;

// The fixture gives the host its own CVHPManager and counting loader, then replaces the layout's
// virtual monitors with fakes. Tests write rules into the settings with Rules, open studies,
// choose the current one, call ApplyDefaultLayout and read the result back through Shown or
// through the fakes. In these tests 2 is the result of an apply that went through and -1 of one
// that was refused.
class DefaultLayoutApplyTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerLoader, &loader);
        // Ownership of a fake goes to the layout through the returned pointer, while made keeps a
        // bare pointer for the assertions. A pointer in made is therefore good only as long as the
        // layout keeps that monitor.
        layout->Core().SetVirtualMonitorFactory([this](int position) {
            auto created = std::make_unique<VirtualMonitorFake>(position, -1);
            made.push_back(created.get());
            return created;
        });
    }
    // Completed rules for two monitors; the CT rule's matching type as given.
    void Rules(const wchar_t* matching, const wchar_t* extra = L"")
    {
        CString text = L"<viewer_config><General><Layout_Setting><Default_Layout>";
        text += extra;
        text += L"</Default_Layout></Layout_Setting></General></viewer_config>";
        ASSERT_TRUE(settings->Load(text));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        // Runs before the lookup of the CT rule: the text loaded above holds nothing but extra, so
        // the CT entry for two monitors has to come from this completion.
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
        // A null matching keeps the type that the completion wrote.
        if (matching != nullptr) {
            IXMLDOMNodePtr sequence =
                SelectSingleNode(rules, L"Modality_sequence[@Name='CT']/Monitor_sequence[@Monitor_Count='2']");
            SetAttribute(sequence, L"Matching_Type", matching);
        }
        // The edited node is stored again under its parent path, so the change reaches the
        // settings whether or not the node read above was a live part of them.
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // Makes a study both loaded and opened but not current. A test has to call SetCurrentStudyUID
    // itself before applying a layout, otherwise the apply has no exam to work on.
    CVDataStudyInfo* Open(const CString& uid, const std::vector<CString>& modalities, const CString& date = L"")
    {
        CVDataStudyInfo* study = MakeStudy(uid, L"G", modalities);
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(uid);
        (void)date;
        return study;
    }
    // Describes the virtual monitors in index order as study/series, with # and the loading status
    // added when the status is not 0. A monitor with image set 1.2.0 of study 1.2 gives 1.2/1.2.0,
    // an empty one with status 2002 gives /#2002, and an empty one with status 0 gives a bare
    // slash.
    std::vector<CString> Shown()
    {
        std::vector<CString> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CString study, series, first, second;
            layout->GetVirtualMonitor(i)->GetImageSetKeys(study, series, first, second);
            CString text = study + L"/" + series;
            if (layout->GetVirtualMonitor(i)->Core().GetLoadingStatus() != 0) {
                CString status;
                status.Format(L"#%d", layout->GetVirtualMonitor(i)->Core().GetLoadingStatus());
                text += status;
            }
            shown.push_back(text);
        }
        return shown;
    }
    CVHPManager protocols;
    LoaderFake loader;
    // The fakes in creation order, filled by the factory from SetUp only. It grows with each
    // creation and is never shortened by the layout, so a test that sets the fixture up again has
    // to clear it.
    std::vector<VirtualMonitorFake*> made;
};

TEST_F(DefaultLayoutApplyTest, MatchingTypesAssignTheSeriesToTheVirtualMonitors)
{
    // The study has three series for four cells, and index 0 is the worklist's monitor, which
    // reports the first series as well. Type 1 spreads the series over cells 1 to 3 and leaves
    // cell 4 with status 2002. Types 0 and 2 fill just the first cell here, type 2 because there
    // is no older exam. Type 3 assigns nothing and leaves the status at 0 too.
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
        // Every case starts from a new layout manager. The old one is uninitialised while its
        // monitors and frames still exist, and only then are those lists emptied.
        layout->UnInitialize();
        monitors.monitors.clear();
        monitorObjects.clear();
        frames.clear();
        layout = std::make_unique<CVLayoutManager>();
        // The assignment above has destroyed the previous manager, so the host must be given the
        // new address before anything asks it for the layout again.
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        // The factory belonged to the old manager's core and has to be installed again. This one
        // does not record into made, so the checks below go through the layout alone.
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        MakeFrames(false);
        // The same study UID is used in every case, so the study of the previous case is dropped
        // first.
        data->ReleaseAll();
        Rules(c.matching);
        Open(L"1.2", {L"CT", L"CT", L"CT"});
        data->SetCurrentStudyUID(L"1.2");
        // Releasing the records stops loading on its own: only the layout's own pairs count.
        const int stops = loader.stops;
        const int starts = loader.starts;
        EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // Every stop of the loader during the apply must be matched by a start. The number of
        // pairs is left open.
        EXPECT_EQ(loader.stops - stops, loader.starts - starts);
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 5) << "Worklist and 2 X 2";
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(layout->GetVirtualMonitor(0)->GetFirstMonitor(), 0);
        EXPECT_EQ(layout->GetVirtualMonitor(4)->GetFirstMonitor(), 1);
        EXPECT_EQ(Active(), 1) << "the study list on monitor 0 activates the second";
    }
    EXPECT_EQ(monitors.worklistShownOn, 0);
    // The lock on the study data is counted per thread. A count above 0 here would mean that an
    // apply returned while still holding it.
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
}

TEST_F(DefaultLayoutApplyTest, PanesOfTheImageSetsAreNumberedAcrossMonitors)
{
    Rules(L"1");
    Open(L"1.2", {L"CT"});
    data->SetCurrentStudyUID(L"1.2");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    CArrayWindowPane panes;
    // Passed in as the number of the image set whose panes are wanted. With the worklist at 0 and
    // the 2 X 2 cells at 1 to 4, this asks for the last cell.
    int last = 4;
    ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &last), 2);
    const _WINDOWPANE_INFO pane = panes.GetAt(0);
    // The numbering runs on from the first monitor: the fourth cell of the second monitor has
    // index 4 and not 3.
    EXPECT_EQ(pane.Index, 4);
    EXPECT_EQ(pane.ImageSetIndex, 4);
    EXPECT_EQ(pane.ViewerFrmIndex, 1);
    // The ratios are fractions of the monitor. Each axis runs from 0.5 to 1.0, which is the bottom
    // right quarter of a 2 X 2 layout.
    EXPECT_EQ(pane.Ratio[0], 0.5);
    EXPECT_EQ(pane.Ratio[1], 1.0);
    EXPECT_EQ(pane.Ratio[2], 0.5);
    EXPECT_EQ(pane.Ratio[3], 1.0);
    EXPECT_EQ(protocols.GetDefaultLayoutCount(), 1);
    EXPECT_EQ(frames[1]->bar.tabStudies, (std::vector<CString>{L"1.2"}));
    EXPECT_EQ(monitors.worklistHidden, 0);
    // One creation for each of the five virtual monitors, so none was made and thrown away on the
    // way.
    EXPECT_EQ(made.size(), 5u);
    for (VirtualMonitorFake* vm : made)
        EXPECT_EQ(vm->commands.back().id, 8207u) << "cross-link is switched off at the end";
}

TEST_F(DefaultLayoutApplyTest, SameStudyAndSpreadModes)
{
    Rules(L"1");
    CVDataStudyInfo* current = Open(L"1.2", {L"CT", L"CT"});
    // Exam 1.3 exists as two objects. This one is loaded and owns the series that gets shown; the
    // one made below with the same UID is the related-exam record that carries the selection flag.
    CVDataStudyInfo* first = MakeStudy(L"1.3", L"G", {L"CT"});
    data->AddLoadedStudy(first);
    CVDataStudyInfo* unselected = MakeStudy(L"1.4", L"G", {});
    CVDataStudyInfo* selected = MakeStudy(L"1.3", L"G", {});
    selected->SetSelectedFlag(1);
    // Selected but never added to the loaded studies, so this exam is the one that cannot be
    // opened.
    CVDataStudyInfo* notLoaded = MakeStudy(L"1.5", L"G", {});
    notLoaded->SetSelectedFlag(1);
    current->AddRelatedExam(unselected, 0);
    current->AddRelatedExam(selected, 0);
    current->AddRelatedExam(notLoaded, 0);
    data->SetCurrentStudyUID(L"1.2");

    // With the last argument 1 all five monitors repeat the first series, although matching type 1
    // alone would give the second cell series 1.2.1.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 1), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>(5, L"1.2/1.2.0")));

    // With the middle argument 1 the cells go to exams and not to series: the current exam, then
    // 1.3, then 1.5, whose cell stays empty. The unselected 1.4 takes up no cell, and the second
    // series of 1.2 is not shown.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 1, 0), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>{L"1.2/1.2.0", L"1.2/1.2.0", L"1.3/1.3.0", L"/#2002", L"/#2002"}))
        << "the selected exams in their order; one that cannot be opened stays empty";
    // The bookmark is set on the related-exam record, not on the loaded study with the same UID.
    EXPECT_EQ(selected->ViewState().GetLocalBookmark(), 1) << "the opened exam is bookmarked";
}

TEST_F(DefaultLayoutApplyTest, MatchingTypeTwoShowsTheOlderExamsOfTheSameModality)
{
    Rules(L"2");
    // The exam date is the yardstick for this matching type, so the study is built here with one.
    CVDataStudyInfo* current = MakeStudy(L"1.2", L"G", {L"CT"}, L"20240105");
    data->AddLoadedStudy(current);
    data->RegisterOpenedStudy(L"1.2");
    data->SetCurrentStudyUID(L"1.2");
    // Against the current date 20240105 only 1.5 and 1.7 are both older and CT. The lower-case ct
    // of 1.5 shows that the modality is compared without regard to case. The two matches stand in
    // the list newest first, so the expected result fits list order and date order alike.
    const struct {
        const wchar_t* uid;
        const wchar_t* modality;
        const wchar_t* date;
    } exams[] = {
        {L"1.3", L"CT", L"20240201"}, {L"1.4", L"MR", L"20230101"}, {L"1.5", L"ct", L"20230301"},
        {L"1.6", L"CT", L"20240105"}, {L"1.7", L"CT", L"20220101"},
    };
    for (const auto& exam : exams) {
        // Each exam is made twice, once as a loaded study that can be shown and once as the
        // related record through which the current exam refers to it.
        data->AddLoadedStudy(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date));
        current->AddRelatedExam(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date), 0);
    }
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_EQ(Shown(), (std::vector<CString>{L"1.2/1.2.0", L"1.2/1.2.0", L"1.5/1.5.0", L"1.7/1.7.0", L"/#2002"}))
        << "later, equal-dated and other-modality exams are passed over";
}

// Calls ShowFU while being constructed, so a test can hand it to a fake monitor as a unit that is
// already shown.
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
    // All fakes share the one unit. This replaces the factory from SetUp, so made stays empty and
    // the monitor is fetched from the layout below.
    layout->Core().SetVirtualMonitorFactory([&unit](int position) {
        auto created = std::make_unique<VirtualMonitorFake>(position, -1);
        created->unit2D = &unit;
        return created;
    });
    // The merge text holds one number per monitor, separated by hyphens, and the cell under test
    // is on the second monitor. 1-3 therefore gives 3, while 2 speaks for the first monitor only
    // and leaves the span at 1. An entry that is not a number, as in 1-x, also counts as 1.
    const struct {
        const wchar_t* merge;
        int span;
    } cases[] = {{L"", 1}, {L"1", 1}, {L"2", 1}, {L"1-3", 3}, {L"1-x", 1}};
    for (const auto& c : cases) {
        monitors.mergePattern = c.merge;
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // Index 3 is the third cell of the 2 X 2 layout, and with four series it has one to show.
        // The cast holds because the factory above creates nothing but VirtualMonitorFake.
        auto* last = static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(3));
        ASSERT_FALSE(last->combined.empty());
        // The newest entry is the one from this case, as the list may still hold spans from
        // earlier applies.
        EXPECT_EQ(last->combined.back().second, c.span) << c.merge;
        EXPECT_EQ(last->combined.back().first, L"CT");
    }
}

TEST_F(DefaultLayoutApplyTest, RulesAreFoundByNameAndMissingPiecesChangeNothing)
{
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no current study";
    // The first modality contains both kinds of quote and a closing bracket, characters that would
    // end a name inside an XPath condition. The search has to get past it and go on to the second
    // series.
    Open(L"1.2", {L"C\"T']", L"MR"});
    data->SetCurrentStudyUID(L"1.2");
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no rules";
    // The additional US rule has a sequence for five monitors only, so the completion also has to
    // work on rules that are already partly there.
    Rules(L"1", L"<Modality_sequence Name='US'><Monitor_sequence Monitor_Count='5'/></Modality_sequence>");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"2 X 2") << "the second series' MR rule";
    // The study has no CR series. The name passed in decides before the modalities of the series
    // are looked at.
    ASSERT_EQ(layout->ApplyDefaultLayout(L"CR", 0, 0), 2);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 1") << "the named rule first";

    // Loaded directly and not through Rules, so the missing entry for two monitors is not filled
    // in and the apply finds no sequence to use.
    settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='US'>"
                   L"<Modality_sequence Name='US'><Monitor_sequence Monitor_Count='1'/></Modality_sequence>"
                   L"</Default_Layout></Layout_Setting></General></viewer_config>");
    const int stops = loader.stops;
    EXPECT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), -1) << "no monitor sequence for two monitors";
    // The refusal must come before loading is stopped, otherwise a failed apply would disturb the
    // images being loaded.
    EXPECT_EQ(loader.stops, stops) << "nothing locked or stopped";
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
}

// Both kinds of call go into one list, so a test can check their order as well as their arguments.
class ContainerFake : public CVTBContainerData {
public:
    void SelectRadioBtn(HINSTANCE, unsigned int) override {}
    void ApplyDefaultLayout(CString modality) override { calls.push_back(L"layout " + modality); }
    void ChangeToolbarToDedicatedFunction(CString name) override { calls.push_back(L"function " + name); }
    std::vector<CString> calls;
};

class ChangesFake : public CVSubject {
public:
    void Notify(std::uint64_t code) override { codes.push_back(code); }
    std::vector<std::uint64_t> codes;
};

class ToolboxDataFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    CVSubject* GetChangeSubject() override { return &changes; }
    int AddRecentBtn(HINSTANCE module, unsigned int id) override
    {
        recent.push_back({module, id});
        return 1;
    }
    ContainerFake container;
    ChangesFake changes;
    std::vector<std::pair<HINSTANCE, unsigned int>> recent;
};

// Knows a single button and finds it by its stateId, not by its buttonId; any other id gives null.
// The ids passed to DisableButtons are kept in call order.
class ButtonsFake : public CVGUIDataManager {
public:
    _BUTTON_INFO* GetBtnInfo(unsigned int id) override { return id == button.stateId ? &button : nullptr; }
    void DisableButtons(unsigned int id) override { disabled.push_back(id); }
    _BUTTON_INFO button;
    std::vector<unsigned int> disabled;
};

// Answers property 12132 only: 1 goes to out, 10103 to extra when the caller passes one, and the
// result is 2. For other ids it returns 0 and leaves both outputs untouched. The caller's out must
// point to an int and extra to an unsigned int.
class OptionsFake : public CVProperties {
public:
    OptionsFake() : CVProperties(L"OPTION") {}
    int GetProperty(UINT id, void* out, void* extra) override
    {
        if (id != 12132)
            return 0;
        *static_cast<int*>(out) = 1;
        if (extra != nullptr)
            *static_cast<unsigned int*>(extra) = 10103;
        return 2;
    }
};

// Differs between its two uses only in whether tool 10103 is mapped, which lets a test see which
// controller is chosen. The remaining overrides are fixed answers.
class MappingController : public CVGUIController {
public:
    explicit MappingController(bool maps) : CVGUIController(1)
    {
        if (maps)
            MapTool(10103, 10103);
    }
    int MakeGUIData(int) override { return 1; }
    int MakeToolboxData(CVToolboxDataManager*, int) override { return 1; }
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    int OnCmd(HWND, HINSTANCE, UINT) override { return 0; }
};

TEST_F(DefaultLayoutApplyTest, ToolbarPresetContainerAndRecentToolFollowTheRule)
{
    Rules(L"1");
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    SetAttribute(SelectSingleNode(rules, L"Modality_sequence[@Name='CT']"), L"Toolbar_preset", L"Reading");
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    IXMLDOMNodePtr general = settings->GetSettingNode(L"//viewer_config/General");
    IXMLDOMNodePtr presets = AppendChildElement(general, L"Toolbar_Preset", L"", 2, L"be_updated", L"1");
    // The preset named by the rule has to exist for both toolbar types, since the name is checked
    // for each of them below.
    for (const wchar_t* type : {L"Simple_Toolbar", L"Advanced_Toolbar"})
        AppendChildElement(AppendChildElement(presets, type, L"", 0), L"Toolbox_Sequence", L"", 2, L"Name", L"Reading");
    settings->SetSettingNode(L"General", L"Toolbar_Preset", presets);
    Open(L"1.2", {L"CT"});
    data->SetCurrentStudyUID(L"1.2");
    CVGUIControllerManager controllers;
    // The handles 1 and 2 are mere markers to tell the controllers apart and do not stand for
    // loaded modules.
    controllers.AddGUIController(reinterpret_cast<HINSTANCE>(1), new MappingController(false));
    controllers.AddGUIController(reinterpret_cast<HINSTANCE>(2), new MappingController(true));
    ToolboxDataFake toolbox;
    ButtonsFake buttons;
    // The tool is looked up by state 10103, the value OptionsFake supplies, but what arrives in
    // the recent list is the button's own id 32800.
    buttons.button.stateId = 10103;
    buttons.button.buttonId = 32800;
    buttons.button.moduleFileName = L"Halvex.dll";
    CVPropertyManager properties;
    properties.AddProperties(L"OPTION", new OptionsFake);
    CVStateVariablesManager states;
    host.Viewer(corbant::kViewerGUIControllerManager, &controllers);
    host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
    host.Viewer(corbant::kViewerGUIDataManager, &buttons);
    host.Viewer(corbant::kViewerPropertyManager, &properties);
    host.Viewer(corbant::kViewerStateVariablesManager, &states);

    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_EQ(toolbox.GetTBPresetName(1), CString(L"Reading"));
    EXPECT_EQ(toolbox.GetTBPresetName(2), CString(L"Reading"));
    // The container first gets the modality of the rule and after that an empty function name. The
    // order matters to this comparison.
    EXPECT_EQ(toolbox.container.calls, (std::vector<CString>{L"layout CT", L"function "}));
    // Only the presence of code 182 is required; other notifications may come before or after it.
    EXPECT_NE(std::find(toolbox.changes.codes.begin(), toolbox.changes.codes.end(), 182u), toolbox.changes.codes.end());
    ASSERT_EQ(toolbox.recent.size(), 1u) << "only the controller that maps tools";
    EXPECT_NE(toolbox.recent[0].first, nullptr);
    EXPECT_EQ(toolbox.recent[0].second, 32800u);
    unsigned int group = 0;
    states.GetParam(CVStateVariablesManager::kCurrentState, &group, nullptr);
    // The state variable ends up as 10100 and not as the tool's own 10103.
    EXPECT_EQ(group, 10100u);
    EXPECT_FALSE(buttons.disabled.empty());
    EXPECT_EQ(buttons.disabled.back(), 32833u);

    // Only the module name changes for the second apply. The layout still goes through, and just
    // the entry in the recent list is left out.
    buttons.button.moduleFileName = L"NotLoadedAnywhere.dll";
    toolbox.recent.clear();
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    EXPECT_TRUE(toolbox.recent.empty()) << "a button of a library that is not loaded";
    properties.RemoveAllProperties();
}

TEST_F(DefaultLayoutApplyTest, PanesCarryTheRulesCellLayout)
{
    Rules(L"1");
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    // The leading zeros are deliberate input: 02X03 has to arrive in the pane as 2 rows and 3
    // columns.
    SetAttribute(SelectSingleNode(rules, L"Modality_sequence[@Name='CT']"), L"Cell_layout", L"02X03");
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    IXMLDOMNodePtr general = settings->GetSettingNode(L"//viewer_config/General");
    IXMLDOMNodePtr presets = AppendChildElement(general, L"Toolbar_Preset", L"", 2, L"be_updated", L"1");
    for (const wchar_t* type : {L"Simple_Toolbar", L"Advanced_Toolbar"})
        AppendChildElement(AppendChildElement(presets, type, L"", 0), L"Toolbox_Sequence", L"", 2, L"Name", L"Reading");
    settings->SetSettingNode(L"General", L"Toolbar_Preset", presets);
    Open(L"1.2", {L"CT"});
    data->SetCurrentStudyUID(L"1.2");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    CArrayWindowPane panes;
    int set = 1;
    ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &set), 2);
    // The pane carries its cell layout as XML text, so it is parsed and the values are read by
    // path.
    const CString property = panes.GetAt(0).FUProperty;
    IXMLDOMDocumentPtr document = Parse(property);
    ASSERT_TRUE(document) << static_cast<const wchar_t*>(property);
    CString rows, cols;
    EXPECT_TRUE(GetNodeTextByXPath(document->GetdocumentElement(), L"ViewParam_2D/rows", rows));
    EXPECT_TRUE(GetNodeTextByXPath(document->GetdocumentElement(), L"ViewParam_2D/cols", cols));
    EXPECT_EQ(rows, L"2");
    EXPECT_EQ(cols, L"3");
}

TEST_F(DefaultLayoutApplyTest, AnEnhancedMonitorShowsOneSortedImagePerCell)
{
    // With matching type 2 the second cell waits for an older exam of the modality. With types
    // 0 and 1 both cells show the study, however few series it has: an enhanced study is
    // often one series.
    const struct {
        const wchar_t* matching;
        std::vector<CString> series;
        std::vector<int> second;
    } cases[] = {{L"1", {L"CT", L"CT", L"CT"}, {1}},
                 {L"1", {L"CT"}, {1}},
                 {L"0", {L"CT", L"CT", L"CT"}, {1}},
                 {L"2", {L"CT", L"CT", L"CT"}, {}}};
    for (const auto& c : cases) {
        const wchar_t* matching = c.matching;
        SCOPED_TRACE(testing::Message() << matching << " " << c.series.size());
        // The whole fixture is taken down and set up again by hand for each case. The lists are
        // emptied in between so that made[1] and made[2] are the cells of this case. The
        // framework's own TearDown later pairs with the last SetUp.
        TearDown();
        made.clear();
        frames.clear();
        monitors.monitors.clear();
        monitorObjects.clear();
        SetUp();
        Rules(matching);
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        // XPath counts from 1, so this picks the second child of the sequence, the entry for the
        // second monitor.
        IXMLDOMNodePtr second =
            SelectSingleNode(rules, L"Modality_sequence[@Name='CT']/Monitor_sequence[@Monitor_Count='2']/*[2]");
        ASSERT_TRUE(second);
        SetAttribute(second, L"Enhanced_mode_name", L"CT/MR CARDIAC IMAGING");
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
        layout->GetParamLayout()->InitStudyTypeLayouts();
        Open(L"1.2", c.series);
        data->SetCurrentStudyUID(L"1.2");
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // The enhanced preset takes the place of the 2 X 2 layout, which would have given five
        // virtual monitors.
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 3) << "Worklist and the enhanced preset's two cells";
        EXPECT_EQ(made[1]->dimensionImages, std::vector<int>{0});
        // The second cell gets image 1 even when the study has a single series, where plain type 1
        // would leave it empty. With type 2 nothing is assigned, as there is no older exam.
        EXPECT_EQ(made[2]->dimensionImages, c.second);
        // Filled with x beforehand, so that an empty first key proves that GetParam wrote it.
        CString keys[3] = {L"x", L"x", L"x"};
        int monitor = 1;
        layout->GetParamLayout()->GetParam(CVParamLayout::kLayoutTexts, 0, &monitor, keys);
        EXPECT_EQ(keys[0], L"") << "an organisation without frames sorts to nothing";
    }
}

} // namespace defaultlayoutapplytest
