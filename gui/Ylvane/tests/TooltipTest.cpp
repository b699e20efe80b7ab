#include "TestSupport.h"
#include "XDisplayProbe.h"
#include "Ylvane/XToolTipComboBox.h"
#include "Ylvane/XToolTipEdit.h"
#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XWindowRect.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/YlvaneMonitors.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ylvane_test::PumpUntil;
using ylvane_test::Settle;

class CFakeMonitor : public IXMonitor {
public:
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return ratio; }
    int GetDpiClass() override { return ratio >= 160 ? 160 : (ratio >= 120 ? 120 : 100); }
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
    IXMonitor* GetMonitorAtPoint(int, int) override { return &monitor; }
    IXMonitor* GetMonitor(int index) override { return index == 0 ? &monitor : nullptr; }
    int GetMonitorCount() override { return 1; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    void EnableViewerKeys(int) override {}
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
        // Light text, as the program's theme colours it for its dark controls.
        resources.RegColor(77100u, RGB(209, 211, 231));
        resources.RegRFontAfterCreate(77001u, L"DejaVu Sans", 9, 77100u, 0, 0, 0, CSize(0, 0));
        resources.RegRFontSetAfterCreate(ylvane::kTooltipFontSet, 77001, 77001, 77001, 77001);
    }
};

Host* g_host = nullptr;

void* Lookup(int id)
{
    if (g_host == nullptr)
        return nullptr;
    if (id == hostobject::kGlobalMonitorManager)
        return &g_host->monitors;
    if (id == hostobject::kGlobalResMngrOrdinary && g_host->withFontSet)
        return &g_host->resources;
    return nullptr;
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
    // The tip with only that tool, shown at once and kept, the cursor (dx, dy) into the tool.
    void ShowAt(int tool, LPCWSTR text, int dx, int dy)
    {
        ASSERT_TRUE(tip.Create(&owner, 0));
        tip.SetDelayTime(10, static_cast<UINT>(-1));
        tip.AddTool(tools[static_cast<size_t>(tool)].get(), text);
        MoveTo(tool, dx, dy);
        Settle(100);
    }
    // A colour as the display probe reads pixels.
    static std::uint32_t ProbeRgb(COLORREF colour)
    {
        return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    }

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
    tip.AddTool(tools[2].get(), L"A tip near the corner");  // still on the screen when moved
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

TEST_F(TooltipBench, ATipWiderThanAnOwnerAtTheScreensEdgeStaysOnTheScreen)
{
    owner.MoveWindow(0, 0, 60, 300);
    ASSERT_TRUE(tip.Create(&owner, 0));
    tip.SetDelayTime(10, static_cast<UINT>(-1));
    tip.AddTool(tools[0].get(), L"A tip much wider than the narrow window it belongs to");
    MoveTo(0, 5, 5);
    Settle(60);
    ASSERT_TRUE(Shown());
    const CRect shown = CXWindowRect(&tip);
    EXPECT_EQ(shown.left, 0);  // the rule alone would put it at 60 - width - 10, off the screen
    EXPECT_GT(shown.Width(), 60);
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

TEST_F(TooltipBench, ALateLeaveOfTheToolBeforeKeepsTheCurrentToolsTip)
{
    ASSERT_TRUE(tip.Create(&owner, 0));
    tip.SetDelayTime(20, static_cast<UINT>(-1));
    tip.AddTool(tools[0].get(), L"First tool");
    tip.AddTool(tools[1].get(), L"Second tool");
    MoveTo(0, 5, 5);
    Settle(60);
    MoveTo(1, 5, 5);
    // The first tool's leave, posted as the pointer left it, comes after the move.
    MSG late{tools[0]->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0, 0, {}};
    tip.RelayEvent(&late);
    Settle(80);
    ASSERT_TRUE(Shown());
    EXPECT_STREQ(tip.GetMsg(), L"Second tool");
    // The current tool's own leave ends its tip.
    MSG own{tools[1]->GetSafeHwnd(), WM_MOUSELEAVE, 0, 0, 0, {}};
    tip.RelayEvent(&own);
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

namespace {

// An edit tooltip of the bench's owner, shown at once for a target.
CRect EditBoxFor(CXToolTipEdit& edit, const CRect& target, const wchar_t* title = L"Title")
{
    edit.RelayEvent(title, L"first line\nsecond line", target);
    Settle(40);
    return CXWindowRect(&edit);
}

} // namespace

TEST_F(TooltipBench, EditTooltipStandsBesideItsTargetInsideTheMonitor)
{
    CXToolTipEdit edit;
    ASSERT_TRUE(edit.Create(&owner, 0));
    edit.SetDelayTime(5, static_cast<UINT>(-1));
    const struct {
        CRect target;
        CRect box;
    } cases[] = {
        {CRect(600, 100, 700, 120), CRect(216, 100, 600, 484)},  // more room on the left
        {CRect(100, 600, 200, 620), CRect(200, 236, 584, 620)},  // near the bottom: ends at the target's bottom
        {CRect(100, 740, 200, 765), CRect(200, 374, 584, 758)},  // or 10 pixels above the monitor's bottom
        {CRect(900, 50, 1000, 70), CRect(516, 50, 900, 434)},
        {CRect(20, 50, 60, 70), CRect(60, 50, 444, 434)},
        {CRect(800, 50, 1010, 70), CRect(416, 50, 800, 434)},
        {CRect(5, 50, 830, 70), CRect(830, 50, 1014, 434)},      // the monitor's right edge cuts it
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditBoxFor(edit, c.target), c.box) << c.target.left << "," << c.target.top;
    EXPECT_TRUE(edit.IsWindowVisible());
    CString text;
    edit.GetEdit().GetWindowText(text);
    EXPECT_EQ(text, L"Title\r\n\r\nfirst line\r\nsecond line");
    CRect inner;
    edit.GetEdit().GetWindowRect(&inner);
    EXPECT_EQ(inner, CXWindowRect(&edit));

    // A title wider than 256 pixels widens the box to one and a half times its width.
    const CRect wide = EditBoxFor(edit, CRect(20, 50, 60, 70),
                                  L"A very long title of an edit tooltip that is wider than the least width of it");
    EXPECT_GT(wide.Width(), 384);
    edit.DestroyWindow();
}

TEST_F(TooltipBench, EditTooltipWithoutMonitorStandsLeftOfTheTarget)
{
    CXToolTipEdit edit;
    ASSERT_TRUE(edit.Create(&owner, 0));
    edit.SetDelayTime(5, 30);
    SetGlobalObjectInterfaceGUI(nullptr);
    EXPECT_EQ(EditBoxFor(edit, CRect(500, 100, 600, 120)), CRect(116, 100, 500, 700));
    Settle(80);
    EXPECT_FALSE(edit.IsWindowVisible());  // the hide delay ended it
    edit.DestroyWindow();
}

TEST_F(TooltipBench, ComboBoxShowsTheTipOnlyForTheSelectedItem)
{
    CXToolTipComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 60, 150, 200), &owner, 21));
    combo.AddString(L"Alpha");
    combo.AddString(L"Beta");
    combo.SetCurSel(1);
    combo.ShowDropDown(TRUE);
    AfxPumpPendingMessages();
    combo.GetDropList().SetCurSel(1);  // the user's selection in the open list
    ASSERT_NE(combo.GetTooltip().GetSafeHwnd(), nullptr);
    combo.ShowTooltip(0, L"not this one");
    Settle(30);
    EXPECT_FALSE(combo.GetTooltip().IsWindowVisible());
    ASSERT_EQ(combo.GetDropList().GetCurSel(), 1);
    combo.ShowTooltip(1, L"the second item");
    Settle(30);
    EXPECT_TRUE(combo.GetTooltip().IsWindowVisible());
    CString text;
    combo.GetTooltip().GetEdit().GetWindowText(text);
    EXPECT_EQ(text.Left(4), L"Beta");
    // Closing the list takes the tip away.
    combo.ShowDropDown(FALSE);
    AfxPumpPendingMessages();
    EXPECT_FALSE(combo.GetTooltip().IsWindowVisible());
    const HWND tip = combo.GetTooltip().GetSafeHwnd();
    combo.DestroyWindow();
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(TooltipBench, UnderXvfbTipsEndTenPixelsInsideTheirBounds)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    ylvane_test::XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    ShowAt(2, L"A tip near the corner", 50, 45);  // still on the screen when moved
    ASSERT_TRUE(Shown());
    const CRect bounds = CXWindowRect(&owner);
    const std::uint32_t frameRgb = ProbeRgb(GetSysColor(COLOR_WINDOWFRAME));
    std::uint32_t seen = 0;
    PumpUntil([&] { return (seen = probe.Pixel(bounds.right - 11, bounds.bottom - 20)) == frameRgb; });
    // The tip's frame is the last column 10 pixels inside the owner's right edge.
    EXPECT_EQ(seen, frameRgb);
    EXPECT_NE(probe.Pixel(bounds.right - 10, bounds.bottom - 20), frameRgb);

    // The edit tooltip: 384 pixels wide, half the monitor high, 10 pixels inside the bottom.
    CXToolTipEdit edit;
    ASSERT_TRUE(edit.Create(&owner, 0));
    edit.SetDelayTime(5, static_cast<UINT>(-1));
    edit.RelayEvent(L"Title", L"Body", CRect(100, 740, 200, 765));
    Settle(100);
    const CRect box = CXWindowRect(&edit);
    EXPECT_EQ(box, CRect(200, 374, 584, 758));
    ylvane_test::Pixels shot{box.Width(), box.Height(), probe.Area(box.left, box.top, box.Width(), box.Height())};
    ylvane_test::WritePpm(ylvane_test::ScratchDir("xvfb") / "edit-tooltip.ppm", shot);
    int light = 0;
    for (const std::uint32_t p : shot.rgb)
        light += p == 0xFFFFFFu;
    EXPECT_GT(light, box.Width() * box.Height() / 2);  // the edit's white page covers it
    edit.DestroyWindow();
}

TEST_F(TooltipBench, UnderXvfbTheTipWritesDarkOnItsLightGroundWhateverTheThemeFontsColour)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    ylvane_test::XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    ShowAt(0, L"MMMM WWWW", 5, 5);
    ASSERT_TRUE(Shown());
    const CRect box = CXWindowRect(&tip);
    const std::uint32_t groundRgb = ProbeRgb(GetSysColor(COLOR_INFOBK));
    // Inside the frame: the ground, and ink no lighter than a mid grey.
    const auto darkInk = [&] {
        const ylvane_test::Pixels shot{box.Width() - 4, box.Height() - 4,
                                       probe.Area(box.left + 2, box.top + 2, box.Width() - 4, box.Height() - 4)};
        int dark = 0, grounds = 0;
        for (const std::uint32_t p : shot.rgb) {
            grounds += p == groundRgb;
            dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96;
        }
        return grounds > shot.width * shot.height / 2 ? dark : -1;
    };
    int dark = -1;
    PumpUntil([&] { return (dark = darkInk()) > 0; });
    EXPECT_GT(dark, 20);
}
