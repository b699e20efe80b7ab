#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XWindowRect.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Wendril/EXResMngr.h"
#include "api/host/IXMonitorManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

class CFakeMonitor : public IXMonitor {
public:
    CWnd* GetFrameWnd() override { return nullptr; }
    int GetRatio() override { return ratio; }
    int GetRatioStep() override { return ratio >= 160 ? 160 : (ratio >= 120 ? 120 : 100); }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{0, 0, 1024, 768};
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    int ratio = 100;
};

class CFakeMonitorManager : public IXMonitorManager {
public:
    IXMonitor* GetMonitorFromPoint(int, int) override { return &monitor; }
    IXMonitor* GetMonitor(int index) override { return index == 0 ? &monitor : nullptr; }
    int GetMonitorCount() override { return 1; }
    int GetMonitorIndexFromPoint(int, int, int) override { return 0; }
    void EnableHotKeys(int) override {}
    CFakeMonitor monitor;
};

// The host's objects: a monitor manager and the ordinary resource manager with the tooltip
// font set (when it is to have one).
struct Host {
    CFakeMonitorManager monitors;
    CEXResMngr resources;
    bool withFontSet = true;
    Host()
    {
        resources.RegRFontAfterCreate(77001u, L"DejaVu Sans", 9, 0, 0, 0, 0, CSize(0, 0));
        resources.RegRFontSetAfterCreate(ylvane::kTooltipFontSet, 77001, 77001, 77001, 77001);
    }
};

Host* g_host = nullptr;

void* Lookup(int id)
{
    if (g_host == nullptr)
        return nullptr;
    if (id == YLVANE_OBJ_MONITOR_MANAGER)
        return &g_host->monitors;
    if (id == YLVANE_OBJ_RESOURCE_NORMAL && g_host->withFontSet)
        return &g_host->resources;
    return nullptr;
}

void Settle(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        AfxPumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

// An owner with three tool windows; the test moves the layer's cursor and relays.
class TooltipBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_host = &host;
        SetGlobalObjectInterfaceGUI(&Lookup);
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0);
        const CRect places[] = {CRect(10, 10, 60, 40), CRect(100, 10, 150, 40), CRect(240, 150, 300, 200)};
        for (const CRect& r : places)
            tools.emplace_back(std::make_unique<CWnd>())->Create(L"Static", L"", WS_CHILD | WS_VISIBLE, r, &owner, 0);
    }
    void TearDown() override
    {
        tip.DestroyWindow();
        tools.clear();
        owner.DestroyWindow();
        SetGlobalObjectInterfaceGUI(nullptr);
        g_host = nullptr;
    }
    void MoveTo(int tool, int dx, int dy)
    {
        const CRect r = CXWindowRect(tools[static_cast<size_t>(tool)].get());
        SetCursorPos(r.left + dx, r.top + dy);
        Relay(WM_MOUSEMOVE);
    }
    void Relay(UINT message)
    {
        MSG msg{owner.GetSafeHwnd(), message, 0, 0, 0, {}};
        tip.RelayEvent(&msg);
    }
    bool Shown() const { return tip.IsWindowVisible() != FALSE; }

    Host host;
    CWnd owner;
    std::vector<std::unique_ptr<CWnd>> tools;
    CXTooltipWnd tip;
};

} // namespace

TEST_F(TooltipBench, ShowsBesideTheCursorAfterTheDelayAndStaysWithoutHideDelay)
{
    ASSERT_TRUE(tip.Create(&owner, 0));
    tip.SetDelayTime(40, static_cast<UINT>(-1));
    tip.AddTool(tools[0].get(), L"First tool");
    tip.AddTool(tools[1].get(), L"Second tool");
    MoveTo(0, 5, 5);
    EXPECT_FALSE(Shown());
    Settle(150);
    ASSERT_TRUE(Shown());
    EXPECT_STREQ(tip.GetMsg(), L"First tool");
    const CRect shown = CXWindowRect(&tip);
    const CRect tool = CXWindowRect(tools[0].get());
    EXPECT_EQ(shown.TopLeft(), CPoint(tool.left + 15, tool.top + 15));
    EXPECT_GT(shown.Width(), 20);
    EXPECT_GT(shown.Height(), 10);

    // Moving inside the same tool moves nothing and restarts nothing.
    MoveTo(0, 20, 12);
    Settle(150);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CXWindowRect(&tip), shown);

    // A click hides it; moves inside the same tool do not bring it back, another tool does.
    Relay(WM_LBUTTONDOWN);
    EXPECT_FALSE(Shown());
    MoveTo(0, 8, 8);
    Settle(120);
    EXPECT_FALSE(Shown());
    MoveTo(1, 5, 5);
    Settle(120);
    EXPECT_TRUE(Shown());
    EXPECT_STREQ(tip.GetMsg(), L"Second tool");
    MoveTo(0, 5, 5);
    Settle(120);
    EXPECT_STREQ(tip.GetMsg(), L"First tool");

    // Off every tool: hidden, no current tool.
    SetCursorPos(300, 260);
    Relay(WM_MOUSEMOVE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tip.GetMsg(), nullptr);
}

TEST_F(TooltipBench, TipNearTheOwnersEdgesEndsTenPixelsInside)
{
    ASSERT_TRUE(tip.Create(&owner, 0));
    tip.SetDelayTime(10, 80);
    tip.AddTool(tools[2].get(), L"A tip with a rather long text near the corner");
    MoveTo(2, 50, 45);
    Settle(60);
    ASSERT_TRUE(Shown());
    const CRect shown = CXWindowRect(&tip);
    const CRect bounds = CXWindowRect(&owner);
    EXPECT_EQ(shown.right, bounds.right - 10);
    EXPECT_EQ(shown.bottom, bounds.bottom - 10);
    Settle(200);  // the hide delay ends it
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipBench, DeletedCurrentToolShowsItsNewTextAndIndexToolsFollowTheOwner)
{
    ASSERT_TRUE(tip.Create(&owner, 0));
    tip.SetDelayTime(10, static_cast<UINT>(-1));
    tip.AddTool(tools[0].get(), L"Old");
    MoveTo(0, 5, 5);
    Settle(50);
    EXPECT_STREQ(tip.GetMsg(), L"Old");
    tip.DelTool(tools[0].get());
    EXPECT_EQ(tip.GetMsg(), nullptr);
    tip.AddTool(tools[0].get(), L"New");
    MoveTo(0, 6, 6);
    Settle(50);
    EXPECT_TRUE(Shown());
    EXPECT_STREQ(tip.GetMsg(), L"New");
    Relay(WM_MOUSELEAVE);
    EXPECT_FALSE(Shown());

    tip.AddToolByIndex(3, L"Three");
    MSG move{owner.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {}};
    SetCursorPos(150, 200);
    tip.RelayEventByIndex(3, &move);
    Settle(50);
    EXPECT_TRUE(Shown());
    const CRect shown = CXWindowRect(&tip);
    tip.RelayEventByIndex(3, &move);  // the same index: nothing restarts
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CXWindowRect(&tip), shown);
    tip.RelayEventByIndex(4, &move);  // no tip there
    EXPECT_FALSE(Shown());
    tip.DelAllToolByIndex();
    tip.DelAllTool();
    tip.RelayEventByIndex(3, &move);
    Settle(30);
    EXPECT_FALSE(Shown());
}

TEST_F(TooltipBench, WithoutTheThemesFontSetTheTipUsesTheWindowsFont)
{
    host.withFontSet = false;
    ASSERT_TRUE(tip.CreateWithResRatio(&owner, 0, 130));
    tip.SetDelayTime(10, static_cast<UINT>(-1));
    tip.AddTool(tools[1].get(), L"Plain");
    MoveTo(1, 5, 5);
    Settle(60);
    EXPECT_TRUE(Shown());
    EXPECT_GT(CXWindowRect(&tip).Width(), 10);
}
