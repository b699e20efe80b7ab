// The toolbox window on a screen of the offscreen platform: the rectangle it takes out of a
// frame at each position, column count and zoom, where its controls and groups go, the tools
// its buttons run, the recent tools, the pages of the more-tools dialog and what it does with
// inputs out of range.
#include "viewer/toolbox/tests/screens/ToolboxHost.h"

#include "Wendril/EXButton.h"
#include "Wendril/IImage.h"
#include "Ylvane/XButtonBmp.h"
#include "api/framework/VSubject.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/WinMessages.h"
#include "testkit/ui/Pump.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VDlgFloatToolbar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/workflow/VDlgReportPreview.h"
#include "viewer/toolbox/VToolboxMore.h"
#include "viewer/toolbox/VToolboxMoreDlg.h"
#include "viewer/toolbox/VToolboxMorePage.h"
#include "viewer/toolbox/VToolboxRecentMore.h"
#include "viewer/toolbox/VToolsInfoDlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toolbox_test {

// The platform reads its screen file when the application starts; under an X server of the
// screen test's own the platform is the X one.
const bool g_screens = [] {
    const char* flag = std::getenv("TOOLBOX_TEST_XVFB");
    if (flag != nullptr && std::string(flag) == "1")
        return true;
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/toolbox-screens.json";
    std::ofstream(file) << R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1600, "height": 1100, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

// The viewer frame as far as the toolbox posts it toolbar messages: their actions and values.
class Frame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 10435)
            toolbar.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, int>> toolbar;
};

class Toolboxes : public ::testing::Test {
protected:
    toolboxhost::Installed services;
    Frame frame;

    void SetUp() override
    {
        ASSERT_TRUE(g_screens);
        CVViewerMLSupport::LoadStringTable();
        ASSERT_NE(services.module, nullptr);
        services.AddTools(L"2D", 0, 12);
        services.AddTools(L"Annotation", 20, 6);
        services.AddToolbox(1, L"Common", {100, 101, 102, 103});
        services.AddToolbox(1, L"Measure", {120, 121, 122});
        services.AddToolbox(2, L"All", {100, 101, 102, 103, 104, 105, 106, 107});
    }
    void TearDown() override
    {
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }
    // A container on a frame of the size, its rectangle laid out at the toolbox's position,
    // told of the toolbox data's changes as the viewer frame has it told.
    using Container = std::unique_ptr<CVToolboxContainer, std::function<void(CVToolboxContainer*)>>;
    Container Make(CSize size, int ratio = 100)
    {
        services.monitors.monitor.ratio = ratio;
        frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr,
                       nullptr);
        // The frame is the monitor's viewer frame, which carries out the toolbox's commands.
        services.monitors.monitor.SetViewerWindow(frame.GetSafeHwnd());
        CVSubject* subject = services.toolbox.GetChangeSubject();
        Container container(new CVToolboxContainer, [subject](CVToolboxContainer* window) {
            subject->Detach(window);
            delete window;
        });
        container->CreateContainer(&frame, 1005);
        subject->Attach(container.get());
        CRect rest(0, 0, size.cx, size.cy);
        CRect taken;
        container->CalcToolboxRect(taken, rest, -1);
        container->MoveWindow(&taken);
        AfxPumpPendingMessages();
        return container;
    }
    static CRect RectIn(CWnd* window, CWnd* parent)
    {
        CRect r;
        window->GetWindowRect(&r);
        parent->ScreenToClient(&r);
        return r;
    }
};

TEST_F(Toolboxes, TheRectangleFollowsTheColumnsTheZoomAndThePosition)
{
    struct Case {
        int ratio;
        int type;
        int width;
        int height;
    };
    // Width and height of the band at two and four columns for three zooms.
    const Case cases[] = {{100, 1, 100, 91}, {100, 2, 188, 173}, {120, 1, 117, 107},
                          {120, 2, 223, 205}, {160, 1, 153, 141}, {160, 2, 294, 272}};
    for (const Case& c : cases) {
        services.toolbox.SetToolboxType(c.type, 0);
        auto container = Make(CSize(1000, 800), c.ratio);
        ASSERT_EQ(container->GetZoomPercent(), c.ratio);
        ASSERT_EQ(container->GetColumnCount(), c.type == 2 ? 4 : 2);
        CRect taken;
        CRect rest(0, 0, 1000, 800);
        container->CalcToolboxRect(taken, rest, 0);
        EXPECT_EQ(taken, CRect(0, 0, c.width, 800)) << c.ratio << " " << c.type;
        EXPECT_EQ(rest, CRect(c.width, 0, 1000, 800));
        rest = CRect(0, 0, 1000, 800);
        container->CalcToolboxRect(taken, rest, 1);
        EXPECT_EQ(taken, CRect(0, 0, 1000, c.height)) << c.ratio << " " << c.type;
        EXPECT_EQ(rest, CRect(0, c.height, 1000, 800));
        rest = CRect(0, 0, 1000, 800);
        container->CalcToolboxRect(taken, rest, 2);
        EXPECT_EQ(taken, CRect(1000 - c.width, 0, 1000, 800));
        EXPECT_EQ(rest, CRect(0, 0, 1000 - c.width, 800));
        container.reset();
        frame.DestroyWindow();
    }
    // At the bottom the band stands two pixels above the frame's edge, which the rest keeps.
    services.toolbox.SetToolboxType(1, 0);
    auto container = Make(CSize(1000, 800));
    CRect taken;
    CRect rest(0, 0, 1000, 800);
    container->CalcToolboxRect(taken, rest, 3);
    EXPECT_EQ(taken, CRect(0, 707, 1000, 798));
    EXPECT_EQ(rest, CRect(0, 0, 1000, 709));
    // A position outside 0 to 3 changes neither rectangle.
    taken = CRect(1, 2, 3, 4);
    rest = CRect(0, 0, 1000, 800);
    container->CalcToolboxRect(taken, rest, 5);
    EXPECT_EQ(taken, CRect(1, 2, 3, 4));
    EXPECT_EQ(rest, CRect(0, 0, 1000, 800));
    // The current position is the data manager's for the monitor.
    services.toolbox.SetToolboxPos(2, 0);
    EXPECT_EQ(container->GetToolboxPos(), 2);
    container->CalcToolboxRect(taken, rest, -1);
    EXPECT_EQ(taken, CRect(900, 0, 1000, 800));
}

TEST_F(Toolboxes, OnTheLeftTheControlsStandInColumnsAndTheGroupsBelowThem)
{
    services.toolbox.SetToolboxPos(0, 0);
    auto container = Make(CSize(1200, 1024));
    ASSERT_EQ(RectIn(container.get(), &frame), CRect(0, 0, 100, 1024));
    auto at = [&](UINT id) {
        CWnd* child = container->GetChild(id);
        return child != nullptr ? RectIn(child, container.get()) : CRect(-1, -1, -1, -1);
    };
    EXPECT_EQ(at(CVToolboxContainer::kPatientInfo), CRect(26, 1, 74, 41));
    EXPECT_EQ(at(CVToolboxContainer::kPrevExam).TopLeft(), CPoint(3, 8));
    EXPECT_EQ(at(CVToolboxContainer::kNextExam).TopLeft(), CPoint(73, 8));
    EXPECT_EQ(at(CVToolboxContainer::kHPSwitch), CRect(2, 42, 98, 67));
    EXPECT_EQ(at(CVToolboxContainer::kLayoutList).TopLeft(), CPoint(2, 68));
    EXPECT_EQ(at(CVToolboxContainer::kHPList), CRect(2, 94, 98, 119));
    // One monitor: no configuration to choose, so no list takes a row.
    EXPECT_TRUE(at(CVToolboxContainer::kConfigurationList).IsRectEmpty());
    EXPECT_EQ(at(CVToolboxContainer::kWorklist), CRect(2, 121, 49, 146));
    EXPECT_EQ(at(CVToolboxContainer::kReport).left, 50);
    EXPECT_EQ(at(CVToolboxContainer::kCloseExam).TopLeft(), CPoint(2, 147));
    EXPECT_EQ(at(CVToolboxMore::kStripId), CRect(1, 929, 99, 998));
    for (UINT id : {CVToolboxContainer::kMinimise, CVToolboxContainer::kResizeMode, CVToolboxContainer::kExit}) {
        EXPECT_EQ(at(id).top, 999) << id;
        EXPECT_EQ(at(id).Width(), 31) << id;
    }
    // The groups of type 1, one under the other from y 179, each as wide as two tools.
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_EQ(groups->size(), 2u);
    const CRect first = RectIn((*groups)[0].get(), container.get());
    EXPECT_EQ(first.top, 179);
    EXPECT_EQ((*groups)[0]->GetButtonCount(), 4);
    EXPECT_EQ((*groups)[1]->GetButtonCount(), 3);
    EXPECT_GT(RectIn((*groups)[1].get(), container.get()).top, first.top);
    EXPECT_TRUE((*groups)[0]->IsWindowVisible());
    // The groups of the other type have no room.
    for (const auto& other : *container->GetToolboxList(2))
        EXPECT_TRUE(RectIn(other.get(), container.get()).IsRectEmpty());
}

TEST_F(Toolboxes, OnAShortLeftToolboxTheGroupsScrollByTheWheelOverThemAndByTheArrowButtons)
{
    services.toolbox.SetToolboxPos(0, 0);
    // 380 high: the groups' area from 154, the strip at 285; laid unscrolled the second group
    // would keep no row. Scrolling, the row of arrows stands at 259 and the area ends at 258:
    // room for either group (90) whole.
    auto container = Make(CSize(1200, 380));
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_EQ(groups->size(), 2u);
    CWnd* up = container->GetChild(CVToolboxContainer::kGroupsUp);
    CWnd* down = container->GetChild(CVToolboxContainer::kGroupsDown);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    auto rect = [&](std::size_t i) { return RectIn((*groups)[i].get(), container.get()); };
    auto wheel = [&](CWnd* over, int delta) {
        over->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
        AfxPumpPendingMessages();
    };
    EXPECT_EQ(RectIn(up, container.get()), CRect(2, 259, 50, 284));
    EXPECT_EQ(RectIn(down, container.get()), CRect(50, 259, 98, 284));
    EXPECT_TRUE(up->IsWindowVisible() && down->IsWindowVisible());
    EXPECT_EQ(rect(0), CRect(0, 154, 100, 244));
    EXPECT_FALSE(up->IsWindowEnabled());
    EXPECT_TRUE(down->IsWindowEnabled());
    // The wheel turned down over the first group reaches the toolbox: the second group whole
    // where the first stood; turned further it stays at the end.
    for (int turn = 0; turn < 2; ++turn) {
        wheel((*groups)[0].get(), -WHEEL_DELTA);
        EXPECT_TRUE(rect(0).IsRectEmpty()) << turn;
        EXPECT_EQ(rect(1), CRect(0, 154, 100, 244)) << turn;
        EXPECT_TRUE(up->IsWindowEnabled()) << turn;
        EXPECT_FALSE(down->IsWindowEnabled()) << turn;
    }
    // The up arrow brings the first group back.
    container->SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kGroupsUp, BN_CLICKED),
                           reinterpret_cast<LPARAM>(up->GetSafeHwnd()));
    AfxPumpPendingMessages();
    EXPECT_EQ(rect(0), CRect(0, 154, 100, 244));
    EXPECT_FALSE(up->IsWindowEnabled());
}

TEST_F(Toolboxes, ATallLeftToolboxShowsNoScrollRowAndTakesNoWheel)
{
    services.toolbox.SetToolboxPos(0, 0);
    auto container = Make(CSize(1200, 1024));
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_EQ(groups->size(), 2u);
    const CRect first = RectIn((*groups)[0].get(), container.get());
    for (UINT id : {CVToolboxContainer::kGroupsUp, CVToolboxContainer::kGroupsDown}) {
        CWnd* arrow = container->GetChild(id);
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(arrow->IsWindowVisible() && !RectIn(arrow, container.get()).IsRectEmpty()) << id;
    }
    container->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    AfxPumpPendingMessages();
    EXPECT_EQ(RectIn((*groups)[0].get(), container.get()), first);
}

TEST_F(Toolboxes, TheProtocolListOffersNoProtocolAndTheDialogAndEachChoiceGoesWhereItBelongs)
{
    services.toolbox.SetToolboxPos(0, 0);
    auto container = Make(CSize(1200, 1024));
    auto* list = static_cast<CComboBox*>(container->GetChild(CVToolboxContainer::kHPList));
    ASSERT_NE(list, nullptr);
    const CString dialogText = CVViewerMLSupport::GetString(1391);
    // Without a protocol the user may take: none, the separator, the dialog's and the save entry.
    struct Entry {
        CString text;
        int data;
    };
    const Entry entries[] = {{CVViewerMLSupport::GetString(1371), -1},
                             {L"---------", -100},
                             {dialogText, -100},
                             {CVViewerMLSupport::GetString(1392), -100}};
    ASSERT_EQ(list->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CString text;
        list->GetLBText(i, text);
        EXPECT_STREQ(text.GetString(), entries[i].text.GetString()) << i;
        EXPECT_EQ(static_cast<int>(static_cast<INT_PTR>(list->GetItemData(i))), entries[i].data) << i;
    }
    EXPECT_EQ(list->GetCurSel(), 0);
    using Posts = std::vector<std::pair<int, int>>;
    struct Choice {
        const char* what;
        int index;
        Posts posted;
        std::vector<UINT> sent;
    };
    const Choice choices[] = {
        {"no protocol: the frame lays the default layout out", 0, {{5001, -1}}, {}},
        {"the separator does nothing", 1, {}, {}},
        {"the dialog's entry asks the viewer module for the dialog", 2, {}, {1707}},
        {"the save entry without an open study does nothing", 3, {}, {}},
        {"an index past the list does nothing", 4, {}, {}},
        {"nor one before it", -1, {}, {}},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.what);
        frame.toolbar.clear();
        services.viewer.sent.clear();
        container->SelectComboItemByIndex(c.index);
        AfxPumpPendingMessages();
        EXPECT_EQ(frame.toolbar, c.posted);
        EXPECT_EQ(services.viewer.sent, c.sent);
        // What is not a layout leaves the list showing what is current.
        EXPECT_EQ(list->GetCurSel(), 0);
    }
    // Stepping needs protocol entries: with none it chooses nothing.
    frame.toolbar.clear();
    for (int step : {1, 2}) {
        container->SelectComboItemByData(-1, step);
        AfxPumpPendingMessages();
    }
    EXPECT_TRUE(frame.toolbar.empty());
    EXPECT_TRUE(services.viewer.sent.empty());
}

// The floating toolbox stands in a window of its own over the monitor's top edge: its exam
// buttons and its protocol choice go to the viewer frame of that monitor, never to the window
// that holds it, and nowhere while the monitor has no frame.
TEST_F(Toolboxes, AFloatingToolboxSendsItsCommandsToTheFrameOfItsMonitor)
{
    Container docked = Make(CSize(1280, 1024));
    Frame holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"floating", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 91,
                                nullptr, nullptr));
    CVToolboxContainer floating;
    ASSERT_TRUE(floating.CreateContainer(&holder, CVDlgFloatToolbar::kToolboxId));
    floating.MoveWindow(0, 0, 1280, 91);
    ASSERT_EQ(floating.GetMonitorFrameWnd(), &frame);
    const std::pair<UINT, int> buttons[] = {{CVToolboxContainer::kPrevExam, 5002},
                                            {CVToolboxContainer::kNextExam, 5003},
                                            {CVToolboxContainer::kReport, 5004},
                                            {CVToolboxContainer::kCloseExam, 5005}};
    for (const auto& [button, action] : buttons) {
        SCOPED_TRACE(button);
        frame.toolbar.clear();
        floating.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        AfxPumpPendingMessages();
        EXPECT_EQ(frame.toolbar, (std::vector<std::pair<int, int>>{{action, 0}}));
        EXPECT_TRUE(holder.toolbar.empty());
    }
    frame.toolbar.clear();
    floating.SelectComboItemByIndex(0);
    AfxPumpPendingMessages();
    EXPECT_EQ(frame.toolbar, (std::vector<std::pair<int, int>>{{5001, -1}}));
    EXPECT_TRUE(holder.toolbar.empty());

    services.monitors.monitor.SetViewerWindow(nullptr);
    EXPECT_EQ(floating.GetMonitorFrameWnd(), nullptr);
    frame.toolbar.clear();
    floating.SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kNextExam, BN_CLICKED), 0);
    AfxPumpPendingMessages();
    EXPECT_TRUE(frame.toolbar.empty());
    EXPECT_TRUE(holder.toolbar.empty());
    floating.DestroyWindow();
    holder.DestroyWindow();
}

TEST_F(Toolboxes, WithSeveralMonitorsAListOffersTheirConfigurationsAndAChoiceAsksTheFrameToSwitch)
{
    services.toolbox.SetToolboxPos(0, 0);
    services.monitors.count = 3;
    services.monitors.patterns = {L"111", L"21", L"12", L"3"};
    services.monitors.current = L"2-1";
    auto container = Make(CSize(1200, 1024));
    auto* list = static_cast<CComboBox*>(container->GetChild(CVToolboxContainer::kConfigurationList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CString text;
        list->GetLBText(i, text);
        EXPECT_STREQ(text.GetString(), services.monitors.patterns[static_cast<size_t>(i)].GetString());
    }
    // The configuration in force is selected, whether or not the monitor manager joins its digits.
    EXPECT_EQ(list->GetCurSel(), 1);
    // Its row comes below the protocol list and pushes the buttons under it down.
    EXPECT_EQ(RectIn(list, container.get()), CRect(2, 120, 98, 145));
    EXPECT_EQ(RectIn(container->GetChild(CVToolboxContainer::kWorklist), container.get()).top, 147);
    // Across the top it stands under the protocol list, left of the exam buttons.
    container->SetToolboxPos(1);
    CRect rest(0, 0, 1200, 1024);
    CRect taken;
    container->CalcToolboxRect(taken, rest, -1);
    container->MoveWindow(&taken);
    AfxPumpPendingMessages();
    EXPECT_EQ(RectIn(list, container.get()), CRect(1, 59, 99, 86));
    // The list's place is what the frame is told: the monitor manager's list gives the text.
    list->SetCurSel(3);
    container->SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kConfigurationList, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    AfxPumpPendingMessages();
    EXPECT_EQ(frame.toolbar, (std::vector<std::pair<int, int>>{{5007, 3}}));
    // Opened again after another frame switched, it shows the configuration then in force.
    services.monitors.current = L"111";
    container->SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kConfigurationList, CBN_DROPDOWN),
                           reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    EXPECT_EQ(list->GetCurSel(), 0);
    // A configuration the list does not hold selects nothing.
    services.monitors.current = L"9";
    container->SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kConfigurationList, CBN_DROPDOWN),
                           reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(Toolboxes, OnTopTheControlsStandInRowsAndTheGroupsBesideThem)
{
    services.toolbox.SetToolboxPos(1, 0);
    auto container = Make(CSize(1200, 800));
    ASSERT_EQ(RectIn(container.get(), &frame), CRect(0, 0, 1200, 91));
    auto at = [&](UINT id) {
        CWnd* child = container->GetChild(id);
        return child != nullptr ? RectIn(child, container.get()) : CRect(-1, -1, -1, -1);
    };
    EXPECT_EQ(at(CVToolboxContainer::kPrevExam).TopLeft(), CPoint(102, 3));
    EXPECT_EQ(at(CVToolboxContainer::kPatientInfo), CRect(127, 2, 273, 29));
    EXPECT_EQ(at(CVToolboxContainer::kNextExam).left, 272);
    EXPECT_EQ(at(CVToolboxContainer::kHPSwitch), CRect(102, 31, 298, 58));
    // The protocol list left of the switch; one monitor has no configuration list.
    EXPECT_EQ(at(CVToolboxContainer::kHPList), CRect(1, 31, 99, 58));
    EXPECT_TRUE(at(CVToolboxContainer::kConfigurationList).IsRectEmpty());
    EXPECT_EQ(at(CVToolboxContainer::kWorklist), CRect(102, 59, 165, 86));
    EXPECT_EQ(at(CVToolboxContainer::kReport).left, 168);
    EXPECT_EQ(at(CVToolboxContainer::kCloseExam).left, 235);
    const CRect strip = at(CVToolboxMore::kStripId);
    EXPECT_EQ(strip.Width(), 98);
    EXPECT_EQ(strip.left, 1200 - 8 - 98 - 98);
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ(RectIn((*groups)[0].get(), container.get()).left, 307);
    EXPECT_GT(RectIn((*groups)[1].get(), container.get()).left, RectIn((*groups)[0].get(), container.get()).right - 1);
}

TEST_F(Toolboxes, AtEveryPositionTypeAndZoomTheGroupsAndTheStripStayInsideWithoutOverlapping)
{
    for (int ratio : {100, 120, 160})
        for (int type : {1, 2})
            for (int position : {0, 1, 2, 3}) {
                services.toolbox.SetToolboxType(type, 0);
                services.toolbox.SetToolboxPos(position, 0);
                auto container = Make(CSize(1500, 1024), ratio);
                const std::string where = std::to_string(ratio) + " " + std::to_string(type) + " " +
                                          std::to_string(position);
                CRect client;
                container->GetClientRect(&client);
                ASSERT_FALSE(client.IsRectEmpty()) << where;
                std::vector<CRect> placed;
                for (const auto& group : *container->GetToolboxList(type)) {
                    const CRect r = RectIn(group.get(), container.get());
                    if (r.IsRectEmpty())
                        continue;
                    EXPECT_EQ(r & client, r) << where;
                    placed.push_back(r);
                }
                EXPECT_FALSE(placed.empty()) << where;
                placed.push_back(RectIn(container->GetChild(CVToolboxMore::kStripId), container.get()));
                EXPECT_EQ(placed.back() & client, placed.back()) << where;
                for (std::size_t i = 0; i < placed.size(); ++i) {
                    for (std::size_t j = i + 1; j < placed.size(); ++j) {
                        CRect overlap;
                        EXPECT_FALSE(overlap.IntersectRect(placed[i], placed[j])) << where << " " << i << " " << j;
                    }
                }
                for (const auto& other : *container->GetToolboxList(3 - type)) {
                    EXPECT_TRUE(RectIn(other.get(), container.get()).IsRectEmpty()) << where;
                }
                container.reset();
                frame.DestroyWindow();
            }
}

TEST_F(Toolboxes, AClickOnAToolRunsItThroughItsModulesControllerAndMakesItRecent)
{
    auto container = Make(CSize(1200, 1024));
    CVToolbox* group = (*container->GetToolboxList(1))[0].get();
    HINSTANCE module = nullptr;
    UINT tool = 0;
    group->GetButtonInfo(1, module, tool);
    ASSERT_EQ(module, services.module);
    ASSERT_EQ(tool, 101u);
    CWnd* button = group->GetDlgItem(static_cast<int>(tool));
    ASSERT_NE(button, nullptr);
    group->SendMessage(WM_COMMAND, MAKEWPARAM(tool, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    AfxPumpPendingMessages();
    ASSERT_EQ(services.controller->runs.size(), 1u);
    EXPECT_EQ(services.controller->runs[0].second, 101u);
    EXPECT_EQ(services.controller->runs[0].first, group->GetSafeHwnd());
    // The recent strip shows the tool.
    CVToolboxMore* more = container->GetMoreStrip();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetRecentButtonCount(), 1);
    // A notification (not a command) from a button runs nothing.
    group->SendMessage(WM_COMMAND, MAKEWPARAM(tool, 5), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    // A command of a window that is no button runs nothing either.
    group->SendMessage(WM_COMMAND, MAKEWPARAM(tool, BN_CLICKED), reinterpret_cast<LPARAM>(frame.GetSafeHwnd()));
    EXPECT_EQ(services.controller->runs.size(), 1u);
}

TEST_F(Toolboxes, ToolsOfAnUnknownModuleOrIdRunNothingAndEmptyGroupsStayEmpty)
{
    services.AddToolbox(1, L"Foreign", {100, 101}, L"libNowhere.so");
    services.AddToolbox(1, L"Unknown", {9999});
    services.AddToolbox(1, L"Empty", {});
    auto container = Make(CSize(1200, 1024));
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_GE(groups->size(), 2u);
    for (const auto& group : *groups)
        for (int i = 0; i < group->GetButtonCount(); ++i) {
            HINSTANCE module = nullptr;
            UINT tool = 0;
            group->GetButtonInfo(i, module, tool);
            EXPECT_EQ(module, services.module);
            EXPECT_NE(tool, 9999u);
        }
    EXPECT_EQ(toolbox::RunToolboxTool(container.get(), nullptr, 100, false), 0);
    EXPECT_TRUE(services.controller->runs.empty());
    // A hit outside every button is -1.
    EXPECT_EQ((*groups)[0]->HitTestButton(-5, -5), -1);
}

TEST_F(Toolboxes, ManyToolsInAGroupAreCutAtTheStripAndTheWindowStaysUsable)
{
    services.AddTools(L"Many", 40, 200);
    std::vector<UINT> ids;
    for (int i = 40; i < 240; ++i)
        ids.push_back(static_cast<UINT>(100 + i));
    services.AddToolbox(1, L"Many", ids);
    auto container = Make(CSize(1200, 1024));
    std::vector<std::unique_ptr<CVToolbox>>* groups = container->GetToolboxList(1);
    ASSERT_EQ(groups->size(), 3u);
    const CRect strip = RectIn(container->GetChild(CVToolboxMore::kStripId), container.get());
    for (const auto& group : *groups) {
        const CRect place = RectIn(group.get(), container.get());
        if (!place.IsRectEmpty()) {
            EXPECT_LE(place.bottom, strip.top) << group->GetButtonCount();
        }
    }
    // A frame too small for anything leaves the controls in place without a fault.
    container->MoveWindow(0, 0, 0, 0);
    container->MoveWindow(0, 0, 5, 5);
    EXPECT_EQ(container->RecalcLayout(), container->RecalcLayout());
}

TEST_F(Toolboxes, TheViewersOwnBitmapsAreFoundUnderItsLibrarysName)
{
    const CString file = toolbox::ViewerLibraryFileName();
    EXPECT_EQ(file, CString(L"libHalvex.so"));
    toolbox::ViewerResources();
    for (UINT id : {1033u, 6050u, 6317u, 6042u, 6378u, 6538u, 1034u, 6056u, 6058u})
        EXPECT_GT(IImage::GetResourceSize(file, id).cx, 0) << id;
}

TEST_F(Toolboxes, PositionsAndTypesOutOfRangeAreRefused)
{
    auto container = Make(CSize(1200, 1024));
    EXPECT_EQ(container->SetToolboxPos(-1), 0);
    EXPECT_EQ(container->SetToolboxType(-1), 0);
    EXPECT_EQ(container->GetToolboxPos(), 0);
    EXPECT_EQ(container->GetToolboxType(), 1);
    // Positions and types past the ends are kept by the data manager but lay out nothing new.
    for (int bad : {5, 7}) {
        container->SetToolboxPos(bad);
        container->SetToolboxType(bad);
        container->RecalcLayout();
        CRect taken(1, 2, 3, 4);
        CRect rest(0, 0, 1200, 1024);
        container->CalcToolboxRect(taken, rest, -1);
        EXPECT_EQ(taken, CRect(1, 2, 3, 4)) << bad;
        EXPECT_EQ(rest, CRect(0, 0, 1200, 1024)) << bad;
        EXPECT_EQ(container->GetColumnCount(), 2) << bad;
    }
    container->SetToolboxPos(0);
    EXPECT_EQ(container->SetToolboxType(2), 2);
    EXPECT_EQ(container->GetToolboxType(), 2);
    EXPECT_EQ(container->GetColumnCount(), 4);
    container->RecalcLayout();
    EXPECT_FALSE(RectIn((*container->GetToolboxList(2))[0].get(), container.get()).IsRectEmpty());
    EXPECT_TRUE(RectIn((*container->GetToolboxList(1))[0].get(), container.get()).IsRectEmpty());
    // A floating toolbox is of type 1 on top and keeps its placement.
    container->SetFloating(1);
    EXPECT_EQ(container->GetToolboxPos(), 1);
    EXPECT_EQ(container->GetToolboxType(), 1);
    EXPECT_EQ(container->SetToolboxType(2), 0);
}

TEST_F(Toolboxes, AMorePageCountsItsRowsAndScrollsByPages)
{
    auto container = Make(CSize(1200, 1024));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"tabs", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                              &frame, 9));
    CVToolboxMorePage page(100, 1, &host);
    ASSERT_TRUE(page.CreatePage(&host));
    page.SetColumns(5);
    for (int i = 0; i < 25; ++i)
        page.AddButton(services.module, static_cast<UINT>(100 + i % 12));
    page.MoveWindow(0, 0, 220, 130);
    page.RecalcLayout();
    EXPECT_EQ(page.GetButtonCount(), 25);
    EXPECT_EQ(page.GetRows(), 5);
    EXPECT_EQ(page.GetVisibleRows(), 2);
    EXPECT_EQ(page.GetScrollMaximum(), 3);
    auto topOf = [&](int index) { return RectIn(page.GetButton(index), &page).top; };
    EXPECT_EQ(topOf(0), 1);
    page.ScrollToPage(2);
    // The last page starts where the last two rows fit: row 3.
    EXPECT_EQ(topOf(15), 1);
    EXPECT_EQ(RectIn(page.GetButton(0), &page).Width(), 0);
    // A page too low for one whole row still has pages.
    page.MoveWindow(0, 0, 220, 20);
    page.RecalcLayout();
    EXPECT_EQ(page.GetVisibleRows(), 0);
    EXPECT_EQ(page.GetScrollMaximum(), 5);
    page.ScrollToPage(1);
    EXPECT_EQ(topOf(5), 1);
    // Narrower than one button, and of no size at all.
    page.MoveWindow(0, 0, 20, 130);
    page.RecalcLayout();
    EXPECT_EQ(page.GetRows(), 5);
    page.MoveWindow(0, 0, 0, 0);
    page.RecalcLayout();
    page.ScrollToPage(7);
    EXPECT_EQ(page.GetVisibleRows(), 0);
    page.SetColumns(0);
    page.RecalcLayout();
    EXPECT_EQ(page.GetRows(), 25);
    page.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(Toolboxes, TheToolsInformationTabsAreFixedInSizeAndGrowWithTheZoom)
{
    {
        auto plain = Make(CSize(1200, 1024), 100);
        ASSERT_NE(plain->GetToolsInfoDlg(), nullptr);
        EXPECT_EQ(plain->GetToolsInfoDlg()->GetTabItemSize(), CSize(55, 20));
    }
    frame.DestroyWindow();
    auto container = Make(CSize(1200, 1024), 160);
    CVToolsInfoDlg* dialog = container->GetToolsInfoDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog->GetTabItemSize(), CSize(88, 32));
    // At 160 percent the pop-up is 1.6 times the client of its template.
    CVToolsInfoDlg unscaled(100, &frame);
    ASSERT_TRUE(unscaled.Create(CVToolsInfoDlg::kTemplate, &frame));
    CRect client;
    unscaled.GetClientRect(&client);
    CRect scaled;
    dialog->GetWindowRect(&scaled);
    EXPECT_EQ(scaled.Width(), static_cast<int>(static_cast<float>(client.Width()) * 1.6f));
    EXPECT_EQ(scaled.Height(), static_cast<int>(static_cast<float>(client.Height()) * 1.6f));
    unscaled.DestroyWindow();
    EXPECT_GE(dialog->GetTabCtrl().GetItemCount(), 1);
    // Adding the protocol tab of a module without a protocol window adds nothing.
    const int tabs = dialog->GetTabCtrl().GetItemCount();
    dialog->AddProtocolTab(services.module);
    EXPECT_EQ(dialog->GetTabCtrl().GetItemCount(), tabs);
    EXPECT_EQ(dialog->RemoveProtocolTab(), dialog->RemoveProtocolTab());
}

bool UnderXvfb()
{
    const char* flag = std::getenv("TOOLBOX_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

// Runs the messages and the queued work for that long (and once more after it).
void Pump(int milliseconds)
{
    testkit::PumpFor(std::chrono::milliseconds(milliseconds), [] { RunQueuedUiWork(); });
}

bool PumpUntil(const std::function<bool()>& state)
{
    return testkit::PumpUntil([&] {
        RunQueuedUiWork();
        return state();
    });
}

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    COLORREF At(CPoint p) const
    {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return CLR_INVALID;
        const unsigned char* c = rgb.data() + (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 3;
        return RGB(c[0], c[1], c[2]);
    }
};

// The root window as ImageMagick's import sees it, kept as a PNG beside the test's files.
Shot TakeShot(const std::string& name)
{
    const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / ("toolbox-" + name + ".ppm");
    Shot shot;
    if (testkit::RunTool("import -window root -depth 8 " + testkit::Quote(file)) != 0)
        return shot;
    testkit::RunTool("convert " + testkit::Quote(file) + " " +
                     testkit::Quote(std::filesystem::path(file).replace_extension(".png")));
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> shot.width >> shot.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || shot.width <= 0 || shot.height <= 0)
        return Shot{};
    shot.rgb.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    return in ? shot : Shot{};
}

// The screen once it shows what the test looks for (the server paints in its own time); the
// last shot taken when it never does.
Shot ShotShowing(const std::string& name, const std::function<bool(const Shot&)>& shows)
{
    Shot shot;
    PumpUntil([&] {
        shot = TakeShot(name);
        return shows(shot);
    });
    return shot;
}

CPoint ScreenCentre(CWnd* window)
{
    CRect r;
    window->GetWindowRect(&r);
    return r.CenterPoint();
}

// A press and release of the left button in the window's middle, by the X server's pointer;
// returns once the state the click leads to holds (the events come back from the server).
void Click(CWnd* window, const std::function<bool()>& leadsTo)
{
    const CPoint at = ScreenCentre(window);
    testkit::RunTool("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    PumpUntil(leadsTo);
}

// A click as a button's parent sees it: the button's BM_CLICK, posted.
void PostClick(CWnd* button)
{
    button->PostMessage(BM_CLICK, 0, 0);
    Pump(150);
}

// The toolbox on an X server of its own: the tools' pictures in their buttons, a click that
// runs a tool and puts it on the recent strip, the recent pop-up and the more-tools dialog with
// the tools on its pages.
TEST_F(Toolboxes, OnAScreenTheButtonsShowTheirToolsAndAClickRunsOne)
{
    if (!UnderXvfb()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        if (std::system("command -v import >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "ImageMagick's import or xdotool is not installed";
        const std::string command = testkit::OnOwnXServer("-screen 0 1600x1100x24") +
                                    "env TOOLBOX_TEST_XVFB=1 QT_QPA_PLATFORM=xcb " + testkit::Quote(self) +
                                    " --gtest_filter=" + filter;
        std::string output;
        const int status = testkit::RunTool(command, &output);
        ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << output;
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
        return;
    }
    ASSERT_TRUE(MakeUiThread());
    services.monitors.monitor.frame = &frame;
    // A tool of the group registered with its page flag clear: no page offers it.
    _BUTTON_INFO unoffered;
    unoffered.Group = L"Annotation";
    unoffered.CommandID = 126;
    unoffered.State = 0;
    unoffered.moduleFileName = L"libHalvex.so";
    services.registry.AddBtnInfo(unoffered);
    auto container = Make(CSize(1200, 1024));
    CRect box;
    container->GetWindowRect(&box);
    CVToolbox* group = (*container->GetToolboxList(1))[0].get();
    ASSERT_EQ(group->GetButtonCount(), 4);
    const auto toolOf = [&](int i) {
        HINSTANCE module = nullptr;
        UINT tool = 0;
        group->GetButtonInfo(i, module, tool);
        return tool;
    };
    const auto lastButtonShown = [&](const Shot& s) {
        const int tool = static_cast<int>(toolOf(3));
        CWnd* button = group->GetDlgItem(tool);
        return button != nullptr && s.At(ScreenCentre(button)) == toolboxhost::ToolColour(tool - 100);
    };
    Shot shot = ShotShowing("groups", lastButtonShown);
    ASSERT_GT(shot.width, 0);
    // The band's own colour between the close-exam row and the first group.
    EXPECT_EQ(shot.At(CPoint(box.left + 50, box.top + 175)), toolbox::kBackground);
    // Each button of the first group shows its tool's cell of the strip in its middle.
    for (int i = 0; i < 4; ++i) {
        const UINT tool = toolOf(i);
        CWnd* button = group->GetDlgItem(static_cast<int>(tool));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(shot.At(ScreenCentre(button)), toolboxhost::ToolColour(static_cast<int>(tool) - 100)) << tool;
    }
    // A click on the second runs tool 101 and puts it on the recent strip, whose button shows it.
    Click(group->GetDlgItem(101), [&] { return !services.controller->runs.empty(); });
    ASSERT_EQ(services.controller->runs.size(), 1u);
    EXPECT_EQ(services.controller->runs[0].second, 101u);
    CVToolboxMore* more = container->GetMoreStrip();
    ASSERT_EQ(more->GetRecentButtonCount(), 1);
    const auto recentShown = [&](const Shot& s) {
        return s.At(ScreenCentre(more->GetRecentButton(0))) == toolboxhost::ToolColour(1);
    };
    shot = ShotShowing("recent", recentShown);
    EXPECT_EQ(shot.At(ScreenCentre(more->GetRecentButton(0))), toolboxhost::ToolColour(1));
    // The more button opens the pop-up of the recent tools beside the strip.
    Click(more->GetMoreButton(),
          [&] { return more->GetRecentPopup() != nullptr && more->GetRecentPopup()->IsWindowVisible(); });
    CVToolboxRecentMore* popup = more->GetRecentPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsWindowVisible());
    CRect popupRect;
    popup->GetWindowRect(&popupRect);
    const auto shownInPopup = [&](const Shot& s) {
        int pixels = 0;
        for (int y = popupRect.top; y < popupRect.bottom; ++y)
            for (int x = popupRect.left; x < popupRect.right; ++x)
                pixels += s.At(CPoint(x, y)) == toolboxhost::ToolColour(1) ? 1 : 0;
        return pixels;
    };
    shot = ShotShowing("popup", [&](const Shot& s) { return shownInPopup(s) > 400; });
    CRect moreRect;
    more->GetMoreButton()->GetWindowRect(&moreRect);
    EXPECT_EQ(popupRect.left, moreRect.right);
    EXPECT_EQ(popupRect.bottom, moreRect.bottom);
    EXPECT_GT(shownInPopup(shot), 400);
    PostClick(more->GetMoreButton());
    EXPECT_FALSE(popup->IsWindowVisible());
    // The more-tools button opens the dialog with a page for each group of tools; Escape
    // closes it as its close box does, and a tool on a page of it opened again runs and closes it.
    PostClick(more->GetMoreToolsButton());
    CVToolboxMoreDlg* dialog = more->GetMoreDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindowVisible());
    PumpUntil([&] { return dialog->ArePagesBuilt() == 1; });
    EXPECT_EQ(dialog->ArePagesBuilt(), 1);
    CVToolboxMorePage* page = dialog->GetPage(L"Annotation");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetButtonCount(), 6);
    // The key as a user presses it: the dialog holds the keyboard once it shows.
    testkit::RunTool("xdotool key Escape");
    PumpUntil([&] { return !dialog->IsWindowVisible(); });
    EXPECT_FALSE(dialog->IsWindowVisible());
    PostClick(more->GetMoreToolsButton());
    ASSERT_TRUE(dialog->IsWindowVisible());
    ASSERT_NE(dialog->GetPage(L"2D"), nullptr);
    CWnd* pageTool = dialog->GetPage(L"2D")->GetButton(3);
    ASSERT_NE(pageTool, nullptr);
    shot = ShotShowing("dialog",
                       [&](const Shot& s) { return s.At(ScreenCentre(pageTool)) == toolboxhost::ToolColour(3); });
    EXPECT_EQ(shot.At(ScreenCentre(pageTool)), toolboxhost::ToolColour(3));
    Click(pageTool, [&] { return services.controller->runs.size() >= 2; });
    ASSERT_EQ(services.controller->runs.size(), 2u);
    EXPECT_EQ(services.controller->runs[1].second, 103u);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(Toolboxes, AStudyReportAskedForWithoutAStudyOrTheRightLeavesThePreviewCollapsed)
{
    Container container = Make(CSize(1280, 1024));
    const wchar_t uid[] = L"1.2.3";
    EXPECT_EQ(container->SendMessage(CVDlgReportPreview::kShowStudyReport, reinterpret_cast<WPARAM>(uid), 0), 0);
    CVDlgReportPreview* preview = container->GetReportPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(RectIn(preview, container.get()).IsRectEmpty());
    EXPECT_FALSE(preview->IsWindowVisible());
    EXPECT_EQ(container->SendMessage(CVDlgReportPreview::kShowStudyReport, 0, 0), 0) << "no UID";
}

} // namespace toolbox_test
