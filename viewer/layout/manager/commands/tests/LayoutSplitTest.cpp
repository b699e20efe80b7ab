// Splitting a monitor into virtual monitors of related exams, maximising one virtual monitor
// and giving the monitor back, restoring a display set, and the mammography commands.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "viewer/layout/MammoLayoutRecord.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/layout/SplitPresetInfo.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace layoutsplittest {

using namespace layouttest;

// A function unit that counts as shown from its construction on. The mammography tests assign it
// to a virtual monitor, since 8401 passes over one without such a unit.
class ShownUnit : public CVFunctionUnit {
public:
    ShownUnit() : CVFunctionUnit(nullptr) { ShowFU(); }
};

// Keeps two descriptions that a test must fill in step: the virtual monitors in the layout, added
// by AddMonitor, and the image sets with their panes in the layout parameter, added by
// AddImageSet.
class LayoutSplitTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        // Virtual monitors that a command creates are fakes too, so their loads and toolbar calls
        // can be examined. The layout gets the ownership; the bare pointer kept in made is valid
        // only as long as the layout holds the object.
        layout->Core().SetVirtualMonitorFactory([this](int position) {
            auto created = std::make_unique<VirtualMonitorFake>(position, -1);
            made.push_back(created.get());
            return created;
        });
    }
    CVParamLayout& Param() { return *layout->GetParamLayout(); }
    // An image set whose one pane lies on the monitor at the given fractions.
    void AddImageSet(int monitor, int paneID, double left = 0.0, double right = 1.0)
    {
        Param().SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
        // Appending puts the new image set last, so its index is the count minus one: after the
        // second call the count is 2 and the pane goes to image set 1.
        int count = 0;
        Param().GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        _WINDOWPANE_INFO pane;
        // The pane's ID is independent of the image set's index. Tests pass IDs such as 10 to 13
        // to see whether a virtual monitor took over the ID of its new place.
        pane.Index = paneID;
        pane.ViewerFrmIndex = monitor;
        pane.ImageSetIndex = count - 1;
        pane.DisplaySetIndex = count - 1;
        pane.SetRatio(left, right, 0.0, 1.0);
        pane.Show = 1;
        pane.FUName = L"2D";
        Param().SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
    }
    void AddFrames()
    {
        // Monitor 0 is 1024 by 768 and monitor 1, directly to its right, 1280 by 1024. Tests that
        // turn a pane's fractions into pixels need these areas.
        const RECT screens[] = {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}};
        for (int i = 0; i < 2; ++i) {
            RECT rect = screens[i];
            int frame = i;
            Param().SetParam(CVParamLayout::kFrameArea, 0, &frame, &rect);
        }
    }
    // Gives "study/series" and adds the loading status when it is not 0, so an empty virtual
    // monitor with status 2002 reads "/#2002" and differs from one that was never given a status.
    CString Keys(int index)
    {
        CString study, series, first, second;
        layout->GetVirtualMonitor(index)->GetImageSetKeys(study, series, first, second);
        CString text = study + L"/" + series;
        if (layout->GetVirtualMonitor(index)->Core().GetLoadingStatus() != 0) {
            CString status;
            status.Format(L"#%d", layout->GetVirtualMonitor(index)->Core().GetLoadingStatus());
            text += status;
        }
        return text;
    }
    CVDataStudyInfo* Load(CVDataStudyInfo* study)
    {
        data->AddLoadedStudy(study);
        return study;
    }
    CVDataStudyInfo* Current(CVDataStudyInfo* study)
    {
        // The study has to be in the data manager before its UID is registered as opened and made
        // current.
        Load(study);
        data->RegisterOpenedStudy(study->GetStudyUID());
        data->SetCurrentStudyUID(study->GetStudyUID());
        return study;
    }
    // A current CT study from 2021 with three related exams in the data manager's order.
    CVDataStudyInfo* OpenWithPriors()
    {
        CVDataStudyInfo* current = Current(MakeStudy(L"1.9", L"G", {L"CT"}, L"20210101"));
        // Three exams are older than the current one and "1.5" is newer. It stands last, so the
        // list is not in date order and a selection has to compare dates instead of relying on the
        // position.
        const struct {
            const wchar_t* uid;
            const wchar_t* modality;
            const wchar_t* date;
        } exams[] = {
            {L"1.8", L"CT", L"20200101"},
            {L"1.7", L"MR", L"20190101"},
            {L"1.6", L"CT", L"20180101"},
            {L"1.5", L"CT", L"20220101"},
        };
        for (const auto& exam : exams) {
            // Two separate objects are made for each exam: one becomes a related exam of the
            // current study, the other a loaded study in the data manager.
            current->AddRelatedExam(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date), 0);
            Load(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date));
        }
        return current;
    }
    std::vector<VirtualMonitorFake*> made;
};

TEST_F(LayoutSplitTest, SplitFillsNewVirtualMonitorsBySelector)
{
    // Selector 0 stands for the current study, n for the n-th older exam and -1 for the next newer
    // one, counted among exams of the filter's modality. With "CT" the older exams are 1.8 and
    // 1.6, so 2 gives 1.6; "MR" with 0 gives nothing because the current study is CT.
    struct Case {
        const char* name;
        std::vector<int> selectors;
        std::vector<CString> filters;
        std::vector<CString> shown;  // the three new virtual monitors
        // In these cases it is the index of the last virtual monitor that received data, or -1
        // when none did.
        int active;
    };
    // The second case has fewer selectors than virtual monitors and no filters at all; the surplus
    // ones stay empty with status 2002. The last asks for a fourth older exam where there are
    // three.
    const Case cases[] = {
        {"current and two older", {0, 1, 2}, {L"", L"", L""}, {L"1.9/1.9.0", L"1.8/1.8.0", L"1.7/1.7.0"}, 2},
        {"fewer selectors than monitors", {0}, {}, {L"1.9/1.9.0", L"/#2002", L"/#2002"}, 0},
        {"filtered older and newer", {2, -1, 0}, {L"CT", L"CT", L"MR"}, {L"1.6/1.6.0", L"1.5/1.5.0", L"/#2002"}, 1},
        {"beyond the priors", {4}, {L""}, {L"/#2002", L"/#2002", L"/#2002"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A split replaces virtual monitors, so every case gets a new fixture. The lists are
        // emptied between TearDown and SetUp because they still refer to the old objects and SetUp
        // fills them again from index 0. The last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        made.clear();
        frames.clear();
        monitors.monitors.clear();
        monitorObjects.clear();
        SetUp();
        OpenWithPriors();
        // Monitor 0 holds one virtual monitor, monitor 1 another; the preset describes three
        // virtual monitors on monitor 0 beside the one on monitor 1.
        VirtualMonitorFake* left = AddMonitor(0);
        VirtualMonitorFake* right = AddMonitor(1);
        (void)left;
        // The parameter already describes the state after the split: panes 10 to 12 on monitor 0
        // and pane 13 on monitor 1, while the layout still has only two virtual monitors.
        for (int i = 0; i < 4; ++i)
            AddImageSet(i < 3 ? 0 : 1, 10 + i);
        right->countPane = true;
        int zero = 0;
        layout->DoCommand(8203, &zero, nullptr, nullptr);
        _SPLITPRESETINFO preset;
        preset.Name = L"1 X 3";
        preset.Selectors = c.selectors;
        preset.Filters = c.filters;
        // The point selects the monitor to split, here monitor 0.
        POINT point{100, 100};
        EXPECT_EQ(layout->DoCommand(8202, &point, &preset, nullptr), 1);
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Keys(i), c.shown[static_cast<size_t>(i)]) << i;
        // The virtual monitor of the other monitor must survive as the same object. Its index
        // moves from 1 to 3 because three now stand before it, and its window number and pane ID
        // have to follow, to 3 and 13.
        EXPECT_EQ(layout->GetVirtualMonitor(3), right);
        EXPECT_EQ(right->GetMonitorWnd(), 3);
        EXPECT_EQ(right->pane.GetPaneID(), 13);
        EXPECT_EQ(Active(), c.active);
        for (VirtualMonitorFake* vm : made)
            EXPECT_FALSE(vm->toolbarEnables.empty());
    }
}

// The refusals are checked one after another on one layout, and the count of virtual monitors must
// stay 1 throughout, so a refused split may not have removed anything beforehand.
TEST_F(LayoutSplitTest, SplitRefusesWithoutStudyOrSoleVirtualMonitor)
{
    _SPLITPRESETINFO preset;
    preset.Selectors = {0};
    POINT point{100, 100};
    AddMonitor(0);
    AddImageSet(0, 1);
    EXPECT_EQ(layout->DoCommand(8202, &point, &preset, nullptr), 0) << "no current study";
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 1);
    // With a study open the first reason to refuse is gone, so the next refusal can only come from
    // the virtual monitor lying on two monitors.
    OpenWithPriors();
    layout->GetVirtualMonitor(0)->GetInfo().SetMonitors({0, 1});
    EXPECT_EQ(layout->DoCommand(8202, &point, &preset, nullptr), 0) << "spans two monitors";
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 1);
    EXPECT_EQ(layout->DoCommand(8202, nullptr, &preset, nullptr), 0);
    EXPECT_EQ(layout->DoCommand(8202, &point, nullptr, nullptr), 0);
    // The lock is free again: another thread can take it.
    bool taken = false;
    // The attempt is made from another thread because a lock that its holder may take again would
    // let this thread in even if a refusal had left it held. The result is read only after join.
    std::thread([&] {
        taken = layout->GetLayoutLock().Lock() != 0;
        layout->GetLayoutLock().Unlock();
    }).join();
    EXPECT_TRUE(taken);
}

TEST_F(LayoutSplitTest, MaximiseByIndexTogglesAndHidesTheNeighbours)
{
    AddFrames();
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(0);
    VirtualMonitorFake* other = AddMonitor(1);
    // The two image sets split monitor 0 into a left and a right half, each 512 pixels wide, and
    // the third fills monitor 1.
    AddImageSet(0, 0, 0.0, 0.5);
    AddImageSet(0, 1, 0.5, 1.0);
    AddImageSet(1, 2);
    // Each virtual monitor must carry the pane ID and the pane of its own image set, since the
    // rectangles expected below are calculated from that pane.
    for (int i = 0; i < 3; ++i) {
        auto* vm = static_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(i));
        vm->pane.SetPaneID(i);
        vm->GetInfo().RemoveAll();
        vm->GetInfo().AddPane(layout->GetParamLayout()->GetImageSet(i)->GetAt(0));
    }
    auto maximised = [&](int monitor) {
        // -1 is a real answer, meaning that nothing is maximised, so the start value -7 shows when
        // the parameter was not written at all.
        int value = -7;
        Param().GetParam(CVParamLayout::kExpandedVirtualMonitor, 0, &value, &monitor);
        return value;
    };
    int index = 0;
    layout->DoCommand(8205, &index, nullptr, nullptr);
    EXPECT_EQ(maximised(0), 0);
    EXPECT_EQ(maximised(1), -1);
    // The neighbour is hidden by a move to an empty rectangle with the show flag 0, and its
    // toolbar goes with it.
    ASSERT_EQ(second->pane.moves.size(), 1u);
    EXPECT_EQ(second->pane.moves[0].second, 0);
    EXPECT_TRUE(IsRectEmpty(&second->pane.moves[0].first));
    EXPECT_EQ(second->pane.shows, std::vector<int>{0});
    EXPECT_EQ(second->toolbarShows, std::vector<int>{0});
    // The toolbar of the maximised one is hidden at first and shown again at the end, so both
    // calls are recorded, in this order.
    EXPECT_EQ(first->toolbarShows, (std::vector<int>{0, 1}));
    ASSERT_EQ(first->pane.moves.size(), 2u);
    const RECT whole = first->GetInfo().GetPaneRect(0);
    EXPECT_TRUE(EqualRect(&first->pane.moves[1].first, &whole));
    // Half of monitor 0 would be 512 pixels wide and the whole is 1024, so the limit of 1000
    // separates the two without depending on a border.
    EXPECT_GT(whole.right - whole.left, 1000) << "the whole of monitor 0";
    EXPECT_EQ(first->pane.moves[1].second, 1);
    EXPECT_TRUE(other->pane.moves.empty()) << "monitor 1 is left alone";
    EXPECT_EQ(frames[0]->toolbox.GetSingleLayout(), L"1 X 1");

    // The second is maximised while the first still is, without giving the monitor back in
    // between.
    index = 1;
    layout->DoCommand(8205, &index, nullptr, nullptr);
    EXPECT_EQ(maximised(0), 1) << "a second index maximises the second";
    layout->DoCommand(8205, &index, nullptr, nullptr);
    EXPECT_EQ(maximised(0), -1) << "the same index gives the monitor back";
    EXPECT_EQ(frames[0]->toolbox.GetSingleLayout(), L"");

    // The command returns 1 for a bad index as well, so the number of moves is what shows that
    // nothing happened. Valid indices are 0 to 2, which makes 3 the first one past the list.
    const size_t before = first->pane.moves.size();
    for (int bad : {-1, 3, 99})
        EXPECT_EQ(layout->DoCommand(8205, &bad, nullptr, nullptr), 1);
    EXPECT_EQ(layout->DoCommand(8205, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(first->pane.moves.size(), before);
}

// An image set whose layout entry has no extent is maximised without a pane thrown off the screen.
TEST_F(LayoutSplitTest, MaximisingAnImageSetOfNoExtentKeepsItsPanesOnTheMonitor)
{
    AddFrames();
    VirtualMonitorFake* flat = AddMonitor(0);
    // Left and right are both 0.3, so the image set has width 0 and a scale from its width to the
    // monitor's would have no finite value.
    AddImageSet(0, 0, 0.3, 0.3);
    flat->pane.SetPaneID(0);
    flat->GetInfo().RemoveAll();
    flat->GetInfo().AddPane(layout->GetParamLayout()->GetImageSet(0)->GetAt(0));
    int index = 0;
    EXPECT_EQ(layout->DoCommand(8205, &index, nullptr, nullptr), 1);
    // The same index a second time gives the monitor back, so the loop below checks the moves of
    // both directions against the 1024 by 768 area.
    EXPECT_EQ(layout->DoCommand(8205, &index, nullptr, nullptr), 1);
    for (const auto& move : flat->pane.moves) {
        EXPECT_GE(move.first.left, 0);
        EXPECT_LE(move.first.right, 1024);
        EXPECT_GE(move.first.top, 0);
        EXPECT_LE(move.first.bottom, 768);
    }
}

TEST_F(LayoutSplitTest, MaximiseByPaneNeedsANeighbourAndThePanesUnit)
{
    AddFrames();
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(0);
    VirtualMonitorFake* alone = AddMonitor(1);
    for (VirtualMonitorFake* vm : {first, second, alone})
        vm->countPane = true;
    int expand = 1;
    layout->DoCommand(8210, &alone->pane, &expand, nullptr);
    // The fake pane starts with expanded at -1, so -1 means that it was never told anything, while
    // 1 and 0 are the two orders it can receive.
    EXPECT_EQ(alone->pane.expanded, -1) << "the only virtual monitor of its monitor";
    // The stray pane carries the same unit name as the second virtual monitor's pane, so the name
    // matches and only the pane's identity can keep the command from acting.
    second->pane.fuName = L"Mammo";
    PaneFake stranger;
    stranger.fuName = L"Mammo";
    layout->DoCommand(8210, &stranger, &expand, nullptr);
    EXPECT_EQ(second->pane.expanded, -1) << "a pane of no virtual monitor";
    layout->DoCommand(8210, &first->pane, &expand, nullptr);
    EXPECT_EQ(first->pane.expanded, 1);
    EXPECT_EQ(second->toolbarShows, std::vector<int>{0});
    EXPECT_EQ(frames[0]->toolbox.GetSingleLayout(), L"1 X 1");
    // 0 in the same argument takes the maximising back.
    expand = 0;
    layout->DoCommand(8210, &first->pane, &expand, nullptr);
    EXPECT_EQ(first->pane.expanded, 0);
    EXPECT_EQ(layout->DoCommand(8210, nullptr, &expand, nullptr), 1);
    EXPECT_EQ(layout->DoCommand(8210, &first->pane, nullptr, nullptr), 1);
}

TEST_F(LayoutSplitTest, RestoreDisplaySetTellsTheVirtualMonitorAndRenumbersTheNext)
{
    VirtualMonitorFake* first = AddMonitor(0);
    VirtualMonitorFake* second = AddMonitor(0);
    second->countPane = true;
    // The second image set's pane has ID 5, and the virtual monitor behind the restored one must
    // take exactly this ID.
    AddImageSet(0, 4);
    AddImageSet(0, 5);
    int index = 0;
    EXPECT_EQ(layout->DoCommand(8306, &index, nullptr, nullptr), 1);
    EXPECT_EQ(first->Count(8306), 1u);
    EXPECT_EQ(second->Count(8306), 0u);
    EXPECT_EQ(second->pane.GetPaneID(), 5);
    // Bad indices return 1 too, so the sum of both counts has to stay at the one message from the
    // valid call.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(layout->DoCommand(8306, &bad, nullptr, nullptr), 1);
        EXPECT_EQ(first->Count(8306) + second->Count(8306), 1u);
    }
}

TEST_F(LayoutSplitTest, MammographyPriorsStepThroughTheModality)
{
    // The current study is CT from 2021. Of the mammography exams 2.1 is newer and 2.2 and 2.4 are
    // older; 2.3 is CT and lies between those two, so stepping has to skip it.
    auto open = [this] {
        CVDataStudyInfo* current = Current(MakeStudy(L"2.9", L"G", {L"CT"}, L"20210101"));
        const struct {
            const wchar_t* uid;
            const wchar_t* modality;
            const wchar_t* date;
        } exams[] = {
            {L"2.1", L"MG", L"20220101"},
            {L"2.2", L"MG", L"20200101"},
            {L"2.3", L"CT", L"20190101"},
            {L"2.4", L"MG", L"20180101"},
        };
        for (const auto& exam : exams) {
            current->AddRelatedExam(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date), 0);
            Load(MakeStudy(exam.uid, L"G", {exam.modality}, exam.date));
        }
    };
    // Declared outside the loop because every case's virtual monitor is given the address of this
    // one unit.
    ShownUnit mammo;
    struct Case {
        const char* name;
        const wchar_t* shown;
        // 1 goes forward to older exams and 0 back to newer ones.
        int direction;
        const wchar_t* next;  // empty: left alone
    };
    // P1 is 2.1 (the first exam of the modality), P2 is 2.2.
    const Case cases[] = {
        {"the first prior is kept", L"2.1", 1, L""},
        {"the second prior is kept going back", L"2.2", 0, L""},
        {"forward from the second", L"2.2", 1, L"2.4"},
        {"forward from the last", L"2.4", 1, L""},
        {"back from the last", L"2.4", 0, L"2.2"},
        {"empty takes the first not later", L"", 1, L"2.2"},
        {"empty going back takes the last not earlier", L"", 0, L"2.1"},
        {"not of the modality", L"2.3", 1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        frames.clear();
        monitors.monitors.clear();
        monitorObjects.clear();
        SetUp();
        open();
        VirtualMonitorFake* vm = AddMonitor(0);
        vm->unitMammo = &mammo;
        vm->SetImageSetKeys(c.shown, L"", L"", L"");
        int direction = c.direction;
        // Written in lower case while the exams say "MG", so the comparison has to ignore case.
        CString modality = L"mg";
        EXPECT_EQ(layout->DoCommand(8401, &direction, &modality, nullptr), 1);
        if (*c.next == 0)
            EXPECT_TRUE(vm->loads.empty());
        else
            EXPECT_EQ(vm->loads, std::vector<CString>{CString(c.next) + L"/"});
    }
    // Shows 2.2, from which a step forward would load 2.4 as in the table above, but it has no
    // mammography unit.
    VirtualMonitorFake* hidden = AddMonitor(0);
    hidden->SetImageSetKeys(L"2.2", L"", L"", L"");
    int direction = 1;
    CString modality = L"MG";
    layout->DoCommand(8401, &direction, &modality, nullptr);
    EXPECT_TRUE(hidden->loads.empty()) << "no mammography unit";
    EXPECT_EQ(layout->DoCommand(8401, nullptr, &modality, nullptr), 1);
}

// The current study itself has the modality here, and an older mammography exam is available. A
// virtual monitor showing the current study must still keep it.
TEST_F(LayoutSplitTest, MammographyPriorsLeaveTheCurrentStudyOfTheModality)
{
    CVDataStudyInfo* current = Current(MakeStudy(L"3.9", L"G", {L"MG"}, L"20210101"));
    current->AddRelatedExam(MakeStudy(L"3.1", L"G", {L"MG"}, L"20200101"), 0);
    Load(MakeStudy(L"3.1", L"G", {L"MG"}, L"20200101"));
    ShownUnit mammo;
    VirtualMonitorFake* vm = AddMonitor(0);
    vm->unitMammo = &mammo;
    vm->SetImageSetKeys(L"3.9", L"", L"", L"");
    int direction = 1;
    CString modality = L"MG";
    layout->DoCommand(8401, &direction, &modality, nullptr);
    EXPECT_TRUE(vm->loads.empty());
}

// The first argument is the address of a pointer to the request, so there are two ways to pass
// nothing: a pointer that is null and no address at all. Both have to be handled before Kind is
// read, and each call returns 1.
TEST_F(LayoutSplitTest, MammographyLayoutRequestsNeedKindTwo)
{
    _MAMMO_LAYOUT_REQUEST request;
    request.Kind = 1;
    _MAMMO_LAYOUT_REQUEST* address = &request;
    _MAMMO_LAYOUT_RECORD value;
    EXPECT_EQ(layout->DoCommand(8403, &address, &value, nullptr), 1);
    _MAMMO_LAYOUT_REQUEST* none = nullptr;
    EXPECT_EQ(layout->DoCommand(8403, &none, &value, nullptr), 1);
    EXPECT_EQ(layout->DoCommand(8403, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(layout->DoCommand(8400, nullptr, nullptr, nullptr), 1);
}

class LayoutUnitSwitchTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(true);
    }
    // The lParam of the posted switch message, -1 when none was posted.
    LPARAM Posted(int frame)
    {
        // The message is posted and not sent, so it reaches the frame only once the queue is
        // pumped.
        AfxPumpPendingMessages();
        // -1 cannot be mistaken for a unit code, as the codes expected here are 0, 1 and 255.
        LPARAM code = -1;
        for (const auto& update : frames[static_cast<size_t>(frame)]->updates)
            if (update.first == 5012)
                code = update.second;
        // Emptied so that the next call reports only what was posted after this one.
        frames[static_cast<size_t>(frame)]->updates.clear();
        return code;
    }
};

TEST_F(LayoutUnitSwitchTest, SwitchPostsTheUnitCodeToTheFrameUnderThePoint)
{
    // x = 10 lies on frame 0 and x = 1500 on frame 1. "2D" gives code 0 and "Mammo" code 1; names
    // are compared with case, so "mammo" gets 255 like the unknown "3D".
    const struct {
        const wchar_t* name;
        POINT point;
        int frame;
        LPARAM code;
    } cases[] = {
        {L"2D", {10, 10}, 0, 0},
        {L"Mammo", {1500, 10}, 1, 1},
        {L"mammo", {10, 10}, 0, 255},
        {L"3D", {1500, 10}, 1, 255},
    };
    for (const auto& c : cases) {
        CString name = c.name;
        POINT point = c.point;
        EXPECT_EQ(layout->DoCommand(8404, &name, nullptr, &point), 1);
        EXPECT_EQ(Posted(c.frame), c.code) << static_cast<const wchar_t*>(c.name);
        // With two frames, 1 - frame is the other one, which must not receive the message.
        EXPECT_EQ(Posted(1 - c.frame), -1);
    }
    // For a point on no monitor the number is now -1, which fits no frame, so neither frame may
    // get a message.
    monitors.outside = -1;
    CString name = L"2D";
    POINT outside{-500, -500};
    layout->DoCommand(8404, &name, nullptr, &outside);
    EXPECT_EQ(Posted(0), -1);
    EXPECT_EQ(Posted(1), -1);
    EXPECT_EQ(layout->DoCommand(8404, nullptr, nullptr, &outside), 1);
}

} // namespace layoutsplittest
