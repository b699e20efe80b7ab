// The message box and the monitor choice on three monitors from the offscreen platform's
// screen file: the box stands on the monitor under the cursor, the choice draws every monitor
// in the shape of its screen.
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/ResClassCode.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XSelectMonitor.h"
#include "Ylvane/YlvaneEntry.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace monitor_dialogs_test {

// Runs before main: the platform reads its screen file when the application starts.
const bool g_screens = [] {
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/screens.json";
    std::ofstream(file) << R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "B", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "C", "x": 3840, "y": 0, "width": 1080, "height": 1920, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

BOOL CollectMonitor(HMONITOR, HDC, LPRECT r, LPARAM data)
{
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*r);
    return TRUE;
}

class CScreenMonitor : public IXMonitor {
public:
    explicit CScreenMonitor(RECT r) : m_rect(r) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = m_rect;
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }

private:
    RECT m_rect;
};

// The monitors of the platform, in its order.
class CScreenMonitors : public IXMonitorManager {
public:
    CScreenMonitors()
    {
        std::vector<RECT> rects;
        EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&rects));
        for (const RECT& r : rects) m_monitors.emplace_back(r);
    }
    IXMonitor* GetMonitorAtPoint(int x, int y) override
    {
        for (CScreenMonitor& m : m_monitors) {
            RECT r;
            m.GetMonitorRect(&r);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return &m;
        }
        return m_monitors.empty() ? nullptr : &m_monitors.front();
    }
    IXMonitor* GetMonitor(int i) override { return i >= 0 && i < GetMonitorCount() ? &m_monitors[static_cast<std::size_t>(i)] : nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return static_cast<int>(m_monitors.size()); }
    void EnableViewerKeys(int) override {}

private:
    std::vector<CScreenMonitor> m_monitors;
};

struct Host {
    CScreenMonitors monitors;
    CEXResMngr resources;
    Host()
    {
        resources.RegRFontAfterCreate(78001u, L"DejaVu Sans", 9, 0, 0, 0, 0x21, CSize(0, 0));
        resources.RegRFontSetAfterCreate(78002u, 78001, 78001, 78001, 78001);
        auto* dialog = new CEXDialogTheme;
        dialog->m_pFontSetTitle = resources.GetFontSet(78002u);
        resources.RegTheme(903000022u, RES_CLASS_DIALOG_THEME, dialog, 0);
        resources.RegTheme(901000022u, RES_CLASS_BUTTON_THEME, new CEXButtonTheme, 0);
        resources.RegTheme(912000022u, RES_CLASS_STATIC_THEME, new CEXStaticTheme, 0);
    }
};

Host* g_host = nullptr;

void* Lookup(int id)
{
    if (!g_host) return nullptr;
    if (id == hostobject::kGlobalMonitorManager) return &g_host->monitors;
    if (id == hostobject::kGlobalResMngrOrdinary) return &g_host->resources;
    return nullptr;
}

class MonitorDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_screens);
        g_host = &m_host;
        SetGlobalObjectInterfaceGUI(&Lookup);
        ASSERT_EQ(m_host.monitors.GetMonitorCount(), 3);
    }
    void TearDown() override
    {
        SetGlobalObjectInterfaceGUI(nullptr);
        g_host = nullptr;
    }
    Host m_host;
};

// Records its layout once it is made, then presses OK.
class CLookedAtBox : public CXMsgBox {
public:
    using CXMsgBox::CXMsgBox;
    CRect window, ok, client;
    bool cancelShown = true;
    BOOL OnInitDialog() override
    {
        const BOOL r = CXMsgBox::OnInitDialog();
        GetWindowRect(&window);
        CWnd::GetClientRect(&client);
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &ok);
        ScreenToClient(&ok);
        cancelShown = (::GetWindowLongW(::GetDlgItem(m_hWnd, IDCANCEL), GWL_STYLE) & WS_VISIBLE) != 0;
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDOK)));
        return r;
    }
};

TEST_F(MonitorDialogs, TheMessageBoxStandsOnTheMonitorUnderTheCursor)
{
    SetCursorPos(1920 + 960, 540);
    CLookedAtBox box(L"The study is stored.", 2, nullptr);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_NEAR(box.window.CenterPoint().x, 1920 + 960 - 10, 1);
    EXPECT_NEAR(box.window.CenterPoint().y, 540, 1);
    // Type 2: one OK, centred; no Cancel.
    EXPECT_FALSE(box.cancelShown);
    EXPECT_NEAR(box.ok.left, (box.client.Width() - box.ok.Width()) / 2, 1);
    EXPECT_EQ(box.client.bottom - box.ok.bottom, 10);
    EXPECT_EQ(box.GetTextRect().left, 10);
}

TEST_F(MonitorDialogs, AChosenMonitorAndATallerBoxForMoreLines)
{
    SetCursorPos(100, 100);
    CLookedAtBox one(L"One line", 0, nullptr);
    one.SetMonitorIndex(2);
    EXPECT_EQ(one.DoModal(), IDOK);
    EXPECT_NEAR(one.window.CenterPoint().x, 3840 + 540 - 10, 1);
    EXPECT_TRUE(one.cancelShown);
    CLookedAtBox three(L"One line\nTwo lines\nThree lines", 1, nullptr);
    EXPECT_EQ(three.DoModal(), IDOK);
    EXPECT_GT(three.window.Height(), one.window.Height());
    EXPECT_EQ(three.window.Height() - one.window.Height(), three.GetTextRect().Height() - one.GetTextRect().Height());
}

int AnswerNo(LPCWSTR text, LPCWSTR, UINT type, void* seen)
{
    *static_cast<CString*>(seen) = text;
    return (type & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
}

TEST_F(MonitorDialogs, WhereThePlatformsBoxesAreAnsweredSoIsTheMessageBox)
{
    CString seen;
    SetMessageBoxHook(&AnswerNo, &seen);
    CXMsgBox box(L"Delete the series?", 1, nullptr);
    EXPECT_EQ(box.DoModal(), IDCANCEL); // No
    EXPECT_EQ(seen, CString(L"Delete the series?"));
    SetMessageBoxHook(nullptr, nullptr);
}

class CLookedAtChoice : public CXSelectMonitor {
public:
    std::vector<CRect> drawn;
    CRect client;
    BOOL OnInitDialog() override
    {
        const BOOL r = CXSelectMonitor::OnInitDialog();
        ShowWindow(SW_SHOW);
        PostMessage(WM_APP, 0, 0);
        return r;
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_APP) {
            Invalidate();
            UpdateWindow();
            CWnd::GetClientRect(&client);
            for (int i = 0; i < GetRadioCount(); ++i) drawn.push_back(GetMonitorDrawRect(i));
            OnOK();
            return 0;
        }
        return CXSelectMonitor::WindowProc(m, w, l);
    }
};

TEST_F(MonitorDialogs, TheChoiceDrawsEveryMonitorInItsThird)
{
    CLookedAtChoice choice;
    EXPECT_EQ(choice.DoModal(), IDOK);
    EXPECT_EQ(choice.m_nSelMonitor, 0); // confirmed untouched: the first monitor
    ASSERT_EQ(choice.drawn.size(), 3u);
    const int third = choice.client.Width() / 3;
    for (int i = 0; i < 3; ++i) {
        const CRect& r = choice.drawn[static_cast<std::size_t>(i)];
        EXPECT_GE(r.left, i * third) << i;
        EXPECT_LE(r.right, (i + 1) * third) << i;
        EXPECT_FALSE(r.IsRectEmpty()) << i;
    }
    EXPECT_GT(choice.drawn[0].Width(), choice.drawn[0].Height());
    EXPECT_GT(choice.drawn[1].Width(), choice.drawn[1].Height());
    EXPECT_GT(choice.drawn[2].Height(), choice.drawn[2].Width());
}

TEST_F(MonitorDialogs, ARadioButtonChoosesItsMonitor)
{
    class CClicking : public CXSelectMonitor {
    public:
        BOOL OnInitDialog() override
        {
            const BOOL r = CXSelectMonitor::OnInitDialog();
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_XSELECT_MONITOR_FIRST + 2, BN_CLICKED), 0);
            checked = GetRadio(2)->GetCheck() == BST_CHECKED && GetRadio(0)->GetCheck() == BST_UNCHECKED;
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return r;
        }
        bool checked = false;
    } choice;
    EXPECT_EQ(choice.DoModal(), IDOK);
    EXPECT_EQ(choice.m_nSelMonitor, 2);
    EXPECT_EQ(choice.m_nSelected, 2);
    EXPECT_TRUE(choice.checked);
}

} // namespace monitor_dialogs_test
