// The viewer frame's input side in a test host: its context menu's items and check marks (read
// through the window layer's menu hook), the right-button filter that opens it, the bar commands
// of the menu, the toolbar message and the study list's purge request (against xmllint).
#include "ModuleTestHost.h"

#include "Ylvane/RUvorevFrmTheme.h"
#include "api/framework/UiWindowSystem.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "testkit/TestKit.h"
#include "testkit/ui/Pump.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/VWndCineControlSCR.h"
#include "viewer/thumbnail/VDlgFloatThumnail.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VDlgContextToolbar.h"
#include "viewer/toolbox/VDlgFloatToolbar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/toolbox/VToolsInfoDlg.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace viewer_frm_test {

using module_test::TestHost;

// What the menu hook saw of the last menu: the point, and each item's id and check mark.
struct SeenMenu {
    int shown = 0;
    POINT point{};
    std::vector<UINT> ids;
    std::vector<UINT> checked;
    UINT answer = 0;

    bool Has(UINT id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    bool Checked(UINT id) const { return std::find(checked.begin(), checked.end(), id) != checked.end(); }
};

UINT SeeMenu(HMENU menu, UINT, int x, int y, HWND, void* user)
{
    auto* seen = static_cast<SeenMenu*>(user);
    ++seen->shown;
    seen->point = POINT{x, y};
    seen->ids.clear();
    seen->checked.clear();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        seen->ids.push_back(id);
        if ((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0)
            seen->checked.push_back(id);
    }
    return seen->answer;
}

class ViewerFrmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_test::App();
        host = std::make_unique<TestHost>();
        module_test::g_host = host.get();
        module_test::LookupAccess::Use(&module_test::HostLookup);
        CVViewerObjectSet::Get().LayoutManager().SetDisplayMode(0);
        ASSERT_EQ(module_test::StartModule(*host, module, &sender), 1);
        frame = CVViewerObjectSet::Get().LayoutManager().GetViewerFrame(0);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetToolboxContainer(0), nullptr);
        SetPopupMenuHook(&SeeMenu, &seen);
    }
    void TearDown() override
    {
        SetPopupMenuHook(nullptr, nullptr);
        module->Destroy();
        module.reset();
        module_test::LookupAccess::Use(nullptr);
        module_test::g_host = nullptr;
        TakeStandInCalls();
    }
    CVToolboxContainer* Toolbox() { return frame->GetToolboxContainer(0); }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // A right-button message of a window at a point of its client area.
    MSG RightButton(CWnd* window, UINT message, CPoint client)
    {
        return MSG{window->GetSafeHwnd(), message, 0, MAKELPARAM(client.x, client.y), 0, {}};
    }

    std::unique_ptr<TestHost> host;
    std::unique_ptr<CXQuenrrAdarov> module;
    int sender = 0;
    CVViewerFrm* frame = nullptr;
    SeenMenu seen;
};

} // namespace viewer_frm_test

using namespace viewer_frm_test;

TEST_F(ViewerFrmTest, TheMenuChecksTheToolboxPositionAndTheShownBars)
{
    const UINT positions[4] = {1107, 1109, 1108, 1110};
    for (int position = 0; position < 4; ++position) {
        Toolbox()->SetToolboxPos(position);
        frame->ShowContextMenu(CPoint(40, 50), 0, 0);
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(seen.Checked(positions[other]), other == position) << position << " " << other;
        EXPECT_TRUE(seen.Checked(1103));
        EXPECT_TRUE(seen.Checked(1120));
        EXPECT_FALSE(seen.Has(1127)) << "no thumbnail items without the flag";
    }
    EXPECT_EQ(seen.point.x, 40);
    EXPECT_EQ(seen.point.y, 50);
    // Sections left out, the thumbnail items asked for.
    frame->ShowContextMenu(CPoint(1, 1), 1, 1);
    EXPECT_FALSE(seen.Has(1103));
    EXPECT_TRUE(seen.Has(1120));
    EXPECT_TRUE(seen.Has(1127) && seen.Has(1130) && seen.Has(1141));
    frame->ShowContextMenu(CPoint(1, 1), 0, 2);
    EXPECT_TRUE(seen.Has(1103));
    EXPECT_FALSE(seen.Has(1120) || seen.Has(1122));
}

TEST_F(ViewerFrmTest, OnlyOverAToolboxTheMenuOffersTheToolInformation)
{
    CVToolboxContainer* toolbox = Toolbox();
    toolbox->ShowWindow(SW_SHOW);
    CRect area;
    toolbox->GetWindowRect(&area);
    ASSERT_FALSE(area.IsRectEmpty());
    frame->ShowContextMenu(area.CenterPoint(), 0, 0);
    EXPECT_TRUE(seen.Has(1101));
    frame->ShowContextMenu(area.CenterPoint(), 0, 1);
    EXPECT_FALSE(seen.Has(1101)) << "the toolbox section left out";
    frame->ShowContextMenu(CPoint(area.right + 5, area.bottom + 5), 1, 0);
    EXPECT_FALSE(seen.Has(1101)) << "over the thumbnail bar";
    // The command opens the pop-up of the first toolbox at the cursor.
    Command(1101);
    CVToolsInfoDlg* popup = toolbox->GetToolsInfoDlg();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
}

TEST_F(ViewerFrmTest, WithTwoToolboxesTheMenuHasNoPositionItems)
{
    frame->SetToolboxCount(2);
    frame->ShowContextMenu(CPoint(1, 1), 0, 0);
    for (UINT id : {1107u, 1108u, 1109u, 1110u, 1122u, 1123u, 1124u, 1125u})
        EXPECT_FALSE(seen.Has(id)) << id;
    EXPECT_TRUE(seen.Has(1103) && seen.Has(1120));
    frame->SetToolboxCount(1);
}

TEST_F(ViewerFrmTest, AReleaseCountsOnlyAtThePressPointAndIsThenConsumed)
{
    CVToolboxContainer* toolbox = Toolbox();
    toolbox->ShowWindow(SW_SHOW);
    CRect area;
    toolbox->GetClientRect(&area);
    ASSERT_FALSE(area.IsRectEmpty());
    const CPoint at(area.Width() / 2, area.Height() / 2);
    MSG down = RightButton(toolbox, WM_RBUTTONDOWN, at);
    MSG away = RightButton(toolbox, WM_RBUTTONUP, at + CPoint(3, 0));
    EXPECT_FALSE(frame->PreTranslateMessage(&down));
    EXPECT_FALSE(frame->PreTranslateMessage(&away));
    EXPECT_EQ(seen.shown, 0) << "a release away from the press opens nothing";
    MSG up = RightButton(toolbox, WM_RBUTTONUP, at);
    EXPECT_FALSE(frame->PreTranslateMessage(&down));
    EXPECT_TRUE(frame->PreTranslateMessage(&up)) << "the release at the press point is consumed";
    EXPECT_EQ(seen.shown, 1);
    POINT screen{at.x, at.y};
    ::ClientToScreen(toolbox->GetSafeHwnd(), &screen);
    EXPECT_EQ(seen.point.x, screen.x);
    EXPECT_EQ(seen.point.y, screen.y);
}

TEST_F(ViewerFrmTest, PositionCommandsMoveTheToolboxAndTheSameOneShowsItAgain)
{
    Command(1110);
    EXPECT_EQ(Toolbox()->GetToolboxPos(), 3);
    Command(1104);
    EXPECT_EQ(Toolbox()->GetToolboxVisible(), 0);
    // The position it has already: shown again, still at the bottom.
    Command(1110);
    EXPECT_EQ(Toolbox()->GetToolboxVisible(), 5);
    EXPECT_EQ(Toolbox()->GetToolboxPos(), 3);
    Command(1107);
    EXPECT_EQ(Toolbox()->GetToolboxPos(), 0);
    CVThumbnailContainer* thumbnails = frame->GetThumbnailContainer();
    ASSERT_NE(thumbnails, nullptr);
    Command(1125);
    EXPECT_EQ(thumbnails->GetTNPos(), 3);
    Command(1121);
    EXPECT_EQ(thumbnails->GetTNVisible(), 0);
    Command(1125);
    EXPECT_EQ(thumbnails->GetTNVisible(), 5);
    Command(1122);
    EXPECT_EQ(thumbnails->GetTNPos(), 0);
    // A chosen menu item arrives as the command.
    seen.answer = 1109;
    frame->ShowContextMenu(CPoint(1, 1), 0, 0);
    EXPECT_TRUE(testkit::PumpUntil([&] { return Toolbox()->GetToolboxPos() == 1; }));
}

// The layout manager's context-toolbar message carries a code, which was read as a text pointer:
// the argument is only ever a code, and a code that names no kind leaves the palette at "2D".
TEST(ViewerFrmContextToolbar, CodesNameTheBarKind)
{
    static const wchar_t kMammo[] = L"Mammo";
    const struct {
        LPARAM code;
        const wchar_t* kind;
    } cases[] = {
        {0, L"2D"}, {1, L"Mammo"}, {255, L"2D"}, {-1, L"2D"}, {reinterpret_cast<LPARAM>(kMammo), L"2D"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVViewerFrm::ContextToolbarKind(c.code), CString(c.kind)) << c.code;
}

// The message the layout manager posts runs the palette of its kind; "Context" turns it off
// for the kind's code, and a code of no kind (the layout manager's 255) stores nothing.
TEST_F(ViewerFrmTest, ContextToolbarMessageShowsThePaletteOfTheCodeAndStoresTheChoice)
{
    static const wchar_t kMammo[] = L"Mammo";
    const struct {
        LPARAM code;
        const wchar_t* shows2D;
        const wchar_t* showsMammo;
    } cases[] = {
        {0, L"0", L"1"},
        {1, L"1", L"0"},
        {255, L"1", L"1"},
        {-1, L"1", L"1"},
        {reinterpret_cast<LPARAM>(kMammo), L"1", L"1"},
    };
    MakeUiThread();
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    for (const auto& c : cases) {
        host->settings.Use(L"<viewer_config><General><Toolbar_Preset Show_Context_TB='1' "
                           L"Show_Context_TB_Mammo='1'/></General></viewer_config>");
        bool shown = false;
        std::function<void()> clickContextWhenShown = [&] {
            const HWND dialog = ::FindWindowW(nullptr, L"Context toolbar");
            if (dialog == nullptr || !::IsWindowVisible(dialog)) {
                RunOnUiThreadAfter(20, clickContextWhenShown);
                return;
            }
            shown = true;
            // The release on "Context" as the message loop hands it to the palette first.
            MSG release{::GetDlgItem(dialog, CVDlgContextToolbar::kContext), WM_LBUTTONUP, 0, MAKELPARAM(3, 3), 0, {}};
            if (CWnd* palette = CWnd::FromHandlePermanent(dialog))
                palette->PreTranslateMessage(&release);
        };
        RunOnUiThreadAfter(20, clickContextWhenShown);
        EXPECT_EQ(frame->SendMessage(10435, 5012, c.code), 1);
        EXPECT_TRUE(shown) << c.code;
        IXMLDOMNodePtr preset = host->settings.GetSettingNode(L"//Toolbar_Preset");
        ASSERT_TRUE(preset);
        EXPECT_EQ(std::wstring(GetAttributeText(preset, L"Show_Context_TB").GetString()), c.shows2D) << c.code;
        EXPECT_EQ(std::wstring(GetAttributeText(preset, L"Show_Context_TB_Mammo").GetString()), c.showsMammo) << c.code;
    }
    corbant::SetWindowSystem(previous);
}

TEST_F(ViewerFrmTest, ToolbarMessagesAnswerOneAndTheFloatingBarsStayClosedWhileTheBarsShow)
{
    for (WPARAM action : {4999u, 5013u, 5014u, 5099u})
        EXPECT_EQ(frame->SendMessage(10435, action, 0), 1) << action;
    EXPECT_EQ(frame->SendMessage(10434, 0, 0), 1);
    frame->ShowFloatingToolbarAtEdge();
    frame->CheckAutoHide();
    EXPECT_FALSE(frame->GetFloatToolbar()->IsWindowVisible());
    EXPECT_FALSE(frame->GetFloatThumbnail()->IsWindowVisible());
    EXPECT_EQ(frame->IsFullScreen(), 0);
    frame->ToggleFullScreen();
    EXPECT_EQ(frame->IsFullScreen(), 1);
    frame->ClearFullScreenFlag();
    EXPECT_EQ(frame->IsFullScreen(), 0);
}

TEST(ViewerFrmPurge, TheRequestIsWellFormedAndNamesTheSeries)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("pelidor_purge_" + std::to_string(::getpid()) + ".xml");
    const CString xml = CVViewerFrm::MakePurgeRequest(L"SER&1<2>");
    std::ofstream(file) << base::ToNarrow(xml.str(), CP_UTF8);
    std::string output;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file), &output), 0) << output;
    ASSERT_EQ(testkit::RunTool("xmllint --xpath \"string(/worklist/request_ex[@object='COMMON' and @action='BATCH']"
                               "/request[@object='SERIES' and @action='PURGE' and @id='1' and @type='']/series_key)\" " +
                                   testkit::Quote(file),
                               &output),
              0)
        << output;
    EXPECT_EQ(output.substr(0, output.find_last_not_of('\n') + 1), "SER&1<2>");
    std::filesystem::remove(file);
}

// The frame's theme is made whatever the style; the set-cursor message is answered at once for
// every place and window; the cine bar follows the layout's per-frame flag.
TEST_F(ViewerFrmTest, TheFrameHelpersAnswerAsTheLayoutAndTheThemeSay)
{
    for (int style : {100, 120, 160, 0, -7}) {
        CVViewerFrm bare(3);
        EXPECT_EQ(bare.GetTheme(), nullptr);
        EXPECT_EQ(bare.SetFrameTheme(style), 1) << style;
        ASSERT_NE(bare.GetTheme(), nullptr);
        EXPECT_EQ(bare.GetTheme()->GetStyle(), style);
        for (BORDER_POS side : {BORDER_LEFT, BORDER_TOP, BORDER_RIGHT, BORDER_BOTTOM})
            EXPECT_EQ(bare.GetTheme()->GetBorder(side), 0);
    }
    for (UINT hit : {1u, 2u, 18u, 10u, 0u})
        for (HWND over : {frame->GetSafeHwnd(), Toolbox()->GetSafeHwnd(), static_cast<HWND>(nullptr)})
            EXPECT_EQ(frame->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(over), MAKELPARAM(hit, WM_MOUSEMOVE)),
                      TRUE)
                << hit;
    // A non-client paint of a frame without a theme paints nothing and asks nothing more.
    CVViewerFrm plain(4);
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_POPUP, CRect(0, 0, 50, 40), nullptr, 0));
    plain.SendMessage(WM_NCPAINT, 1, 0);
    plain.DestroyWindow();

    CVParamLayout* parameters = CVViewerObjectSet::Get().LayoutManager().GetParamLayout();
    int monitor = 0;
    bool on = false;
    parameters->SetParam(CVParamLayout::kMonitorCine, 0, &monitor, &on);
    EXPECT_FALSE(frame->IsCineBarShown());
    CRect without;
    frame->GetMonitorArea(&without);
    on = true;
    parameters->SetParam(CVParamLayout::kMonitorCine, 0, &monitor, &on);
    EXPECT_TRUE(frame->IsCineBarShown());
    // The panes' area leaves the strip out, at the bottom where the strip stands by default.
    ASSERT_NE(frame->GetCineBar(), nullptr);
    ASSERT_EQ(frame->GetCineBar()->GetBarPosition(), 0);
    CRect with;
    frame->GetMonitorArea(&with);
    EXPECT_EQ(with.top, without.top);
    EXPECT_EQ(without.bottom - with.bottom, CVWndCineControlSCR::StripHeight(100));
    on = false;
    parameters->SetParam(CVParamLayout::kMonitorCine, 0, &monitor, &on);
    EXPECT_FALSE(frame->IsCineBarShown());
    frame->GetMonitorArea(&with);
    EXPECT_EQ(with, without);
}

// A right press and release at one point on the floating windows opens the frame's menu
// there, without the floating window's own section; a release a pixel away opens none.
TEST_F(ViewerFrmTest, TheFloatingWindowsOpenTheFramesMenuOnARightClickInPlace)
{
    CVDlgFloatToolbar* toolbar = frame->GetFloatToolbar();
    CVDlgFloatThumnail* thumbnails = frame->GetFloatThumbnail();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(thumbnails, nullptr);
    toolbar->MoveWindow(10, 10, 300, 60, FALSE);
    thumbnails->MoveWindow(10, 100, 300, 80, FALSE);
    const struct {
        CWnd* window;
        CPoint up;
        int shown;
        bool toolboxItems;
    } cases[] = {
        {toolbar, CPoint(20, 20), 1, false},
        {toolbar, CPoint(21, 20), 0, false},
        {thumbnails, CPoint(30, 30), 1, true},
        {thumbnails, CPoint(30, 31), 0, true},
    };
    for (const auto& c : cases) {
        seen.shown = 0;
        MSG down = RightButton(c.window, WM_RBUTTONDOWN, CPoint(20, 20));
        if (c.window == thumbnails)
            down = RightButton(c.window, WM_RBUTTONDOWN, CPoint(30, 30));
        MSG up = RightButton(c.window, WM_RBUTTONUP, c.up);
        EXPECT_FALSE(c.window->PreTranslateMessage(&down));
        EXPECT_EQ(c.window->PreTranslateMessage(&up) != FALSE, c.shown == 1);
        EXPECT_EQ(seen.shown, c.shown);
        if (c.shown == 1) {
            CPoint at = c.up;
            c.window->ClientToScreen(&at);
            EXPECT_EQ(seen.point.x, at.x);
            EXPECT_EQ(seen.point.y, at.y);
            // The toolbox's own section is left out on the floating toolbar.
            EXPECT_EQ(seen.Has(1103), c.toolboxItems);
        }
    }
    EXPECT_EQ(CVDlgFloatToolbar::StateCodeFor(0, true), 103);
    EXPECT_EQ(CVDlgFloatToolbar::StateCodeFor(1, true), 180);
    EXPECT_EQ(CVDlgFloatToolbar::StateCodeFor(2, false), 181);
}

// The floating thumbnail window stretches the bar over itself; an empty size leaves it.
TEST_F(ViewerFrmTest, TheFloatingThumbnailWindowStretchesTheBarOverItself)
{
    CVDlgFloatThumnail* floating = frame->GetFloatThumbnail();
    CVThumbnailContainer* bar = frame->GetThumbnailContainer();
    ASSERT_NE(bar, nullptr);
    bar->SetParent(floating);
    floating->MoveWindow(0, 0, 240, 90, FALSE);
    CRect placed;
    bar->GetWindowRect(&placed);
    floating->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 0, 240, 90));
    floating->MoveWindow(0, 0, 0, 90, FALSE);
    floating->MoveWindow(0, 0, 240, 0, FALSE);
    bar->GetWindowRect(&placed);
    floating->ScreenToClient(&placed);
    EXPECT_EQ(placed.Size(), CSize(240, 90)) << "an empty size leaves the bar";
    bar->SetParent(frame);
}
