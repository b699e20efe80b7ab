// Monitors from Qt's screens: two screens of the offscreen platform, set up from a screen file
// before the first window call.
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs before main: the platform reads its screen file when the application starts.
const bool g_screens = [] {
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/screens.json";
    std::ofstream(file) << R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Right", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

BOOL Collect(HMONITOR m, HDC, LPRECT r, LPARAM data)
{
    reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data)->emplace_back(m, *r);
    return TRUE;
}

TEST(Monitor, TwoScreensAreTwoMonitors)
{
    ASSERT_TRUE(g_screens);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1024);
    std::vector<std::pair<HMONITOR, RECT>> all;
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, &Collect, reinterpret_cast<LPARAM>(&all)));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].second.left, 1024);
    EXPECT_EQ(all[1].second.right, 2304);

    HMONITOR right = MonitorFromPoint(POINT{1500, 900}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(right, nullptr);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(right, &info));
    EXPECT_EQ(info.rcMonitor.left, 1024);
    EXPECT_EQ(info.rcMonitor.bottom, 1024);
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_STREQ(info.szDevice, L"\\\\.\\DISPLAY2");

    // Below the left screen lies no monitor: null, or the nearest when asked for.
    EXPECT_EQ(MonitorFromPoint(POINT{100, 900}, MONITOR_DEFAULTTONULL), nullptr);
    HMONITOR near = MonitorFromPoint(POINT{100, 900}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO left{sizeof(left), {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfoW(near, &left));
    EXPECT_EQ(left.rcMonitor.right, 1024);
    EXPECT_EQ(left.dwFlags, MONITORINFOF_PRIMARY);

    // A window mostly on the right screen belongs to it.
    RECT straddle{900, 100, 1400, 300};
    EXPECT_EQ(MonitorFromRect(&straddle, MONITOR_DEFAULTTONULL), right);
    HWND w = CreateWindowExW(0, L"AfxWnd", L"w", WS_POPUP, 1100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), right);
    // Maximised, it fills the work area of its own monitor.
    ShowWindow(w, SW_MAXIMIZE);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 1024);
    EXPECT_EQ(r.right - r.left, 1280);
    DestroyWindow(w);
    EXPECT_EQ(GetMonitorInfoW(reinterpret_cast<HMONITOR>(0x1234), &left), FALSE);
}

}  // namespace
