// Virtual monitors brought in line with a monitor's image-set layout, the queries at screen
// points of two offscreen screens, and the frames placed on their monitors.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "base/StringArray.h"
#include "ui/User.h"
#include "viewer/layout/ScoutDataInfo.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace layoutmonitorstest {

using namespace layouttest;

// The toolbar and thumbnail settings kept per monitor.
class MonitorToolboxFake : public CVToolboxDataManager {
public:
    // Settings objects are filled by position below, so reordering these fields would silently
    // give the values other meanings.
    struct Settings {
        int pos;
        int type;
        int visible;
        int tnPos;
        int tnVisible;
    };
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    int GetToolboxPos(int monitor) override { return Of(monitor).pos; }
    int GetToolboxType(int monitor) override { return Of(monitor).type; }
    int GetToolboxVisible(int monitor) override { return Of(monitor).visible; }
    int GetTNPos(int monitor) override { return Of(monitor).tnPos; }
    int GetTNVisible(int monitor) override { return Of(monitor).tnVisible; }
    // Only monitors 0 and 1 have settings of their own; another number, -1 included, gets a fixed
    // fallback instead of an index past the array.
    Settings Of(int monitor) const { return monitor >= 0 && monitor < 2 ? settings[monitor] : Settings{-1, 1, 5, -1, 5}; }
    // Both rows have toolbar place 3 and type 2 but differ in visibility, 0 against 5, so a test
    // can tell a hidden toolbar from a shown one by monitor.
    Settings settings[2] = {{3, 2, 0, 1, 0}, {3, 2, 5, 2, 5}};
};

// Has the layout create its virtual monitors through a factory that makes fakes. The fakes write
// to the shared log, and made keeps a plain pointer to each one created. The layout owns them, so
// after a layout has shrunk some pointers in made are stale and only its size may be used.
class LayoutMonitorsTest : public LayoutTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the factory is set on the layout it provides.
        LayoutTest::SetUp();
        layout->Core().SetVirtualMonitorFactory([this](int position) {
            auto created = std::make_unique<VirtualMonitorFake>(position, -1, &log);
            // The plain pointer is noted before the return hands the ownership over to the layout.
            made.push_back(created.get());
            return created;
        });
    }
    // Gives a monitor its image-set layout by name and brings its virtual monitors in line.
    // CreateLayoutInMonitor receives only the monitor's number, so the name has to be stored in
    // the parameters before the call.
    void Layout(int monitor, const wchar_t* name)
    {
        CString text = name;
        layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, &text);
        layout->Monitors().CreateLayoutInMonitor(monitor);
    }
    // The cast holds because the factory set in SetUp creates nothing but VirtualMonitorFake
    // objects. The pointer belongs to the layout and ends with the next shrink that removes that
    // place.
    VirtualMonitorFake* At(int index) { return static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(index)); }
    // Gives the monitor number of each virtual monitor in list order, so {0, 0, 0, 0, 1} reads as
    // four cells on monitor 0 followed by one on monitor 1. On the way it checks that the position
    // numbers have no gap after cells were added or removed.
    std::vector<int> Monitors()
    {
        std::vector<int> result;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            EXPECT_EQ(At(i)->GetMonitorWnd(), i) << "the position number is the list place";
            result.push_back(At(i)->GetFirstMonitor());
        }
        return result;
    }
    std::vector<std::string> log;
    std::vector<VirtualMonitorFake*> made;
};

TEST_F(LayoutMonitorsTest, AMonitorKeepsItsFirstVirtualMonitorAndTheNextAreRenumbered)
{
    MakeFrames(false);
    // Four cells on monitor 0 take places 0 to 3, which puts the single cell of monitor 1 at place
    // 4.
    Layout(0, L"2 X 2");
    Layout(1, L"Worklist");
    EXPECT_EQ(Monitors(), (std::vector<int>{0, 0, 0, 0, 1}));
    VirtualMonitorFake* first = At(0);
    VirtualMonitorFake* second = At(4);
    EXPECT_EQ(second->starts, 0) << "a monitor's own virtual monitors are not started here";

    // Going from four cells to one keeps place 0 and drops places 1 to 3. The cell of monitor 1
    // moves up from place 4 to 1 as the same object, not as a new one.
    Layout(0, L"1 X 1");
    EXPECT_EQ(Monitors(), (std::vector<int>{0, 1}));
    EXPECT_EQ(At(0), first);
    EXPECT_EQ(first->rebuilds, 1);
    EXPECT_EQ(At(1), second);
    EXPECT_EQ(second->starts, 1) << "the virtual monitors behind start their units again";
    // The surplus cells go from the back to the front.
    EXPECT_EQ(log, (std::vector<std::string>{"delete 3", "delete 2", "delete 1"}));

    // Growing again puts three new cells between the two kept ones. With the five made at first
    // that is eight creations, which proves that neither kept object was made anew.
    Layout(0, L"2 X 2");
    EXPECT_EQ(Monitors(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(At(0), first);
    EXPECT_EQ(At(4), second);
    EXPECT_EQ(made.size(), 8u);

    Layout(1, L"1 X 2");
    EXPECT_EQ(Monitors(), (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(At(4), second);
    // Six virtual monitors exist before these two calls and seven after, so the two numbers,
    // neither of which was given a layout name, add one cell between them.
    layout->Monitors().CreateLayoutInMonitor(-1);
    layout->Monitors().CreateLayoutInMonitor(7);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 7) << "a monitor without a layout counts one cell";
}

TEST_F(LayoutMonitorsTest, DefaultMonitorLayoutsAreAppendedInListOrder)
{
    MakeFrames(false);
    // With 2 and 3 as second argument the calls return 0 and leave the list empty. The current
    // study is set before the call with 0, because the virtual monitors that call appends are
    // expected to carry its UID.
    EXPECT_EQ(layout->Monitors().AddDefaultMonitorLayouts(2, 2), 0);
    EXPECT_EQ(layout->Monitors().AddDefaultMonitorLayouts(2, 3), 0);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 0);
    data->SetCurrentStudyUID(L"1.2.3");
    EXPECT_EQ(layout->Monitors().AddDefaultMonitorLayouts(2, 0), 2);
    EXPECT_EQ(Monitors(), (std::vector<int>{0, 1}));
    CString study, series, a, b;
    At(1)->GetImageSetKeys(study, series, a, b);
    EXPECT_EQ(study, L"1.2.3");
    EXPECT_EQ(At(1)->Core().GetLoadingStatus(), 2002);
    CArrayWindowPane panes;
    // Asking for the second monitor's panes rather than the first's makes the three index checks
    // below meaningful: a field left at zero would not pass as 1.
    int index = 1;
    ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &index), 2);
    ASSERT_EQ(panes.GetSize(), 1);
    const _WINDOWPANE_INFO pane = panes.GetAt(0);
    EXPECT_EQ(pane.Index, 1);
    EXPECT_EQ(pane.ViewerFrmIndex, 1);
    EXPECT_EQ(pane.ImageSetIndex, 1);
    // The ratios 0, 1, 0, 1 cover the full width and height. The order is not that of a RECT,
    // which has top before right.
    EXPECT_EQ(pane.Ratio[0], 0.0);
    EXPECT_EQ(pane.Ratio[1], 1.0) << "left, right, top, bottom";
    EXPECT_EQ(pane.Ratio[2], 0.0);
    EXPECT_EQ(pane.Ratio[3], 1.0);
    EXPECT_EQ(pane.FUName, L"2D");
    EXPECT_EQ(pane.FUProperty, L"<FU_Property/>");
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 1");
    // The two accessors differ past the end: GetAt throws, while GetPane hands back a default
    // pane, recognisable by its Index of -1.
    EXPECT_THROW(panes.GetAt(1), CInvalidArgException);
    const _WINDOWPANE_INFO past = panes.GetPane(1);
    EXPECT_EQ(past.Index, -1);
    EXPECT_EQ(past.CombinedNum, 1);
    EXPECT_EQ(past.Ratio[2], 1.0);
}

TEST_F(LayoutMonitorsTest, PointQueriesOverTwoScreens)
{
    MakeFrames(true);
    // One cell on the left and four on the right: place 0 belongs to the first screen, places 1 to
    // 4 to the second.
    Layout(0, L"1 X 1");
    Layout(1, L"2 X 2");
    // The hit area is relative to the screen. The point's x of 1724 less the second screen's left
    // edge 1024 is 700, which lies between 640 and 1280, and y 100 lies between 0 and 512.
    At(3)->hit = RECT{640, 0, 1280, 512};
    int found = -1;
    POINT right{1024 + 700, 100};
    layout->GetValue(9100, &right, &found);
    EXPECT_EQ(found, 3);
    // Set back so that the 3 found before cannot pass for an answer to the next query.
    found = -1;
    POINT left{100, 100};
    layout->GetValue(9100, &left, &found);
    EXPECT_EQ(found, -1) << "no virtual monitor of the left screen takes the point";

    int answer = -1;
    // 9106 answers 1 where a single virtual monitor fills the screen under the point. The right
    // screen has four and gives 0, until one of them is stored as expanded for that monitor.
    layout->GetValue(9106, &left, &answer);
    EXPECT_EQ(answer, 1) << "one virtual monitor on the left";
    layout->GetValue(9106, &right, &answer);
    EXPECT_EQ(answer, 0);
    int expanded = 2;
    int monitor = 1;
    RECT area{0, 0, 0, 0};
    // Frame entries that do not exist yet are written in ascending order up to number 1, before
    // the expanded virtual monitor is stored for that number. With two entries present the loop
    // does not run.
    for (int f = layout->GetParamLayout()->GetViewerFrameCount(); f <= monitor; ++f)
        layout->GetParamLayout()->SetParam(CVParamLayout::kFrameArea, 0, &f, &area);
    layout->GetParamLayout()->SetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &expanded, &monitor);
    layout->GetValue(9106, &right, &answer);
    EXPECT_EQ(answer, 1);

    // The window spans x 1100 to 1500 and so stands on the second screen, which begins at 1024.
    CWnd worklist;
    worklist.CreateEx(0, AfxRegisterWndClass(0), L"Worklist", WS_POPUP | WS_VISIBLE, RECT{1100, 10, 1500, 400}, nullptr,
                      0);
    monitors.worklist = worklist.GetSafeHwnd();
    // 9105 answers with a monitor number: the active virtual monitor's own, unless the study list
    // is there. Place 4 is on monitor 1 together with the list, so the answer is 0; place 0 stays
    // on monitor 0; no active one (-1) gives 0 as well.
    const struct {
        int active;
        int answer;
    } sides[] = {{4, 0}, {0, 0}, {-1, 0}};
    for (const auto& side : sides) {
        layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, const_cast<int*>(&side.active),
                                           nullptr);
        // -5 is no possible answer, so a query that writes nothing would fail the check.
        int value = -5;
        layout->GetValue(9105, &value, nullptr);
        EXPECT_EQ(value, side.answer) << side.active;
    }
    // At x 10 the list is on monitor 0, where active place 0 is too, so the answer changes from 0
    // to 1.
    worklist.MoveWindow(10, 10, 300, 300, FALSE);
    int active = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    int value = -5;
    layout->GetValue(9105, &value, nullptr);
    EXPECT_EQ(value, 1) << "the study list on the active one's monitor sends the second window next to it";
    worklist.ShowWindow(SW_HIDE);
    // Place 2 is on monitor 1, away from where the list stood, so the answer is that monitor
    // itself.
    active = 2;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    layout->GetValue(9105, &value, nullptr);
    EXPECT_EQ(value, 1);
    worklist.DestroyWindow();

    // 9000 looks up a frame's number. For a frame that the layout does not hold, the output keeps
    // what the caller put in, here -3.
    int frameIndex = -3;
    layout->GetValue(9000, &frameIndex, frames[1]);
    EXPECT_EQ(frameIndex, 1);
    frameIndex = -3;
    FrameFake stranger;
    layout->GetValue(9000, &frameIndex, &stranger);
    EXPECT_EQ(frameIndex, -3);

    std::vector<_SCOUT_DATAINFO>* records = nullptr;
    At(2)->SetImageSetKeys(L"S", L"R", L"", L"");
    // 9304 allocates the vector and the caller has to delete it. It has one record for each
    // virtual monitor, here 1 + 4 = 5.
    layout->GetValue(9304, nullptr, &records);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 5u);
    EXPECT_EQ((*records)[2].Keys[0], L"S");
    // MonitorID is the virtual monitor's place in the list, not the screen's number, which would
    // be 1 for this cell.
    EXPECT_EQ((*records)[2].MonitorID, 2);
    delete records;
}

TEST_F(LayoutMonitorsTest, ProtocolListsComeSortedWithTheirIds)
{
    CVHPManager protocols;
    host.Viewer(corbant::kViewerHPManager, &protocols);
    // The entries are out of order on purpose and one has no name. The result is sorted by name,
    // the ids move along with their names (CT 2, DX 9, MR 5), and the nameless entry 4 is left
    // out.
    protocols.SetModalities({{5, L"MR"}, {2, L"CT"}, {9, L"DX"}, {4, L""}});
    protocols.SetBodyparts({{1, L"HEAD"}});
    CStringArray names;
    std::vector<int> ids;
    layout->GetValue(9302, &names, &ids);
    EXPECT_EQ(names.GetSize(), 0) << "no frame hosts the sorting box";

    MakeFrames(true);
    layout->GetValue(9302, &names, &ids);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], L"CT");
    EXPECT_EQ(names[1], L"DX");
    EXPECT_EQ(names[2], L"MR");
    EXPECT_EQ(ids, (std::vector<int>{2, 9, 5}));
    CStringArray parts;
    std::vector<int> partIds;
    layout->GetValue(9303, &parts, &partIds);
    ASSERT_EQ(parts.GetSize(), 1);
    EXPECT_EQ(partIds, (std::vector<int>{1}));
    CStringArray titles;
    std::vector<int> titleIds;
    layout->GetValue(9301, &titles, &titleIds);
    EXPECT_EQ(titles.GetSize(), 0);
    // The pointer starts as a non-null dummy that is never followed, so the null below proves that
    // the query wrote to it.
    std::vector<_SCOUT_DATAINFO>* records = reinterpret_cast<std::vector<_SCOUT_DATAINFO>*>(1);
    layout->GetValue(9304, nullptr, &records);
    EXPECT_EQ(records, nullptr) << "no virtual monitors";
}

// Without a rule of its own for the monitor, a frame shows its toolbars and thumbnails as the
// toolbox data keeps them for that monitor; the rule's toolbar preset goes to both toolbars.
TEST_F(LayoutMonitorsTest, FramesStartFromTheToolboxSettingsOfTheirMonitor)
{
    MakeFrames(true);
    MonitorToolboxFake toolbox;
    CVGUIControllerManager controllers;
    host.Viewer(corbant::kViewerToolboxDataManager, static_cast<CVToolboxDataManager*>(&toolbox));
    host.Viewer(corbant::kViewerGUIControllerManager, &controllers);
    // The MR entry names a toolbar preset but has no Monitor_sequence, so places and visibility
    // have to come from the toolbox data. The preset exists under both the simple and the advanced
    // toolbar.
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='Default'>"
                               L"<Modality_sequence Name='Default'/><Modality_sequence Name='MR' Toolbar_preset='Reading'/>"
                               L"</Default_Layout></Layout_Setting><Toolbar_Preset><Simple_Toolbar Simple_Default='Basic'>"
                               L"<Toolbox_Sequence Name='Reading'/></Simple_Toolbar><Advanced_Toolbar>"
                               L"<Toolbox_Sequence Name='Reading'/></Advanced_Toolbar></Toolbar_Preset>"
                               L"</General></viewer_config>"));
    data->AddLoadedStudy(MakeStudy(L"1.2.4", L"G", {L"MR"}));
    layout->DisplayStudyInMonitor(0, L"1.2.4");
    layout->DisplayStudyInMonitor(1, L"1.2.4");
    // SetViewerFrameInfoInMonitor does nothing in display mode 0, so the mode has to be set before
    // the two calls.
    layout->SetDisplayMode(1);
    ASSERT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(0), 2);
    ASSERT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(1), 2);
    EXPECT_EQ(frames[0]->toolbox.shown, 0);
    // The settings of monitor 0 say place 3, yet the frame still has -1: a place is not passed on
    // while visibility is 0.
    EXPECT_EQ(frames[0]->toolbox.pos, -1) << "a hidden toolbar keeps its place";
    EXPECT_EQ(frames[0]->bar.shown, 0);
    EXPECT_EQ(frames[1]->toolbox.shown, 5);
    EXPECT_EQ(frames[1]->toolbox.pos, 3);
    EXPECT_EQ(frames[1]->toolbox.type, 2);
    EXPECT_EQ(frames[1]->bar.tnPos, 2);
    EXPECT_EQ(frames[1]->bar.shown, 5);
    // The preset is asked for under 1 and 2, one for each of the two toolbars.
    EXPECT_EQ(toolbox.GetTBPresetName(1), CString(L"Reading"));
    EXPECT_EQ(toolbox.GetTBPresetName(2), CString(L"Reading"));
}

TEST_F(LayoutMonitorsTest, FramesArePlacedAndSetUpForTheMultiPatientMode)
{
    MakeFrames(true);
    // The first frame spans two monitors and the second frame one.
    monitors.mergePattern = L"2-1";
    // The rule describes only the monitor with Index 0, but the checks below show its values
    // reaching both frames: as written in frame 1, adjusted in frame 0.
    ASSERT_TRUE(settings->Load(
        L"<viewer_config><General><Layout_Setting><Default_Layout Default_layout='Default'>"
        L"<Modality_sequence Name='Default'/>"
        L"<Modality_sequence Name='CT'><Monitor_sequence Monitor_Count='multi_patient'>"
        L"<Monitor Index='0' Toolbar_Pos='2' Thumbnail_Pos='0' Thumbnail_Visible='5' Toolbar_Visible='5'"
        L" Toolbar_Type='3'/></Monitor_sequence></Modality_sequence>"
        L"</Default_Layout></Layout_Setting></General></viewer_config>"));
    data->AddLoadedStudy(MakeStudy(L"1.2.3", L"G", {L"CT"}));
    layout->DisplayStudyInMonitor(0, L"1.2.3");
    layout->DisplayStudyInMonitor(1, L"1.2.3");

    EXPECT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(0), 0) << "display mode 0 does nothing";
    layout->SetDisplayMode(1);
    EXPECT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(5), 0);
    EXPECT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(0), 2);
    EXPECT_EQ(layout->Monitors().SetViewerFrameInfoInMonitor(1), 2);
    EXPECT_EQ(frames[0]->bar.tnPos, 1) << "a frame over two monitors moves the thumbnails off the edge";
    EXPECT_EQ(frames[1]->bar.tnPos, 0);
    // The rule's toolbar place 2 becomes 1 in the frame over two monitors and stays 2 in the
    // other, just as the thumbnail place 0 becomes 1 there.
    EXPECT_EQ(frames[0]->toolbox.pos, 1);
    EXPECT_EQ(frames[1]->toolbox.pos, 2);
    EXPECT_EQ(frames[1]->toolbox.type, 3);
    EXPECT_EQ(frames[1]->toolbox.state, 181);
    EXPECT_EQ(frames[1]->bar.tabStudies, (std::vector<CString>{L"1.2.3"}));
    EXPECT_EQ(frames[1]->layouts, 1);

    // The same arrangement as a pattern without the hyphen: each digit is the number of monitors
    // its frame covers, and the frame gets that many toolboxes.
    layout->Monitors().ArrangeViewerFrames(L"21", -1);
    EXPECT_EQ(frames[0]->toolboxCount, 2);
    EXPECT_EQ(frames[1]->toolboxCount, 1);
    RECT area{0, 0, 0, 0};
    int second = 1;
    ASSERT_EQ(layout->GetParamLayout()->GetParam(CVParamLayout::kMonitorRect, 0, &area, &second), 2);
    EXPECT_EQ(area.left, 1024);
    RECT placed{0, 0, 0, 0};
    frames[1]->GetWindowRect(&placed);
    EXPECT_EQ(placed.left, 1024);
    // The second frame runs from 1024 to 2304, 1280 wide, so it starts at its monitor's left edge.
    EXPECT_EQ(placed.right, 2304);
    // With monitor 1 out of use and an empty pattern, the first frame goes back to one toolbox and
    // the second frame is hidden.
    monitorObjects[1]->SetEnabled(0);
    layout->Monitors().ArrangeViewerFrames(L"", 0);
    EXPECT_EQ(frames[0]->toolboxCount, 1);
    EXPECT_FALSE(frames[1]->IsWindowVisible());
}

} // namespace layoutmonitorstest
