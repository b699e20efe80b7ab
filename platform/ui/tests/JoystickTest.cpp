// The joystick capture over a device the test makes (a pipe in the place of js0): button
// changes reach the capturing window as the multimedia services' messages.
#include "ui/Joystick.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Received {
    HWND window;
    UINT message;
    WPARAM flags;
};
std::vector<Received>* g_received = nullptr;

LRESULT RecordJoystick(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == MM_JOY1BUTTONDOWN || message == MM_JOY1BUTTONUP) && g_received != nullptr)
        g_received->push_back({hwnd, message, wParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Joystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        char name[] = "/tmp/joystickXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        ::setenv("PELIDOR_JOYSTICK_FOLDER", folder.c_str(), 1);
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordJoystick;
        wc.lpszClassName = L"JoystickTestWindow";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, L"JoystickTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        other = CreateWindowExW(0, L"JoystickTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_received = &received;
    }
    void TearDown() override
    {
        joyReleaseCapture(JOYSTICKID1);
        if (writer >= 0)
            ::close(writer);
        DestroyWindow(window);
        DestroyWindow(other);
        g_received = nullptr;
        ::unsetenv("PELIDOR_JOYSTICK_FOLDER");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // The device: a pipe held open for writing, so that opening it never waits.
    void MakeDevice()
    {
        const std::string device = (folder / "js0").string();
        ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
        writer = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    void Button(unsigned char number, short value, unsigned char type = JS_EVENT_BUTTON)
    {
        js_event event{};
        event.type = type;
        event.number = number;
        event.value = value;
        ASSERT_EQ(::write(writer, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    }

    std::filesystem::path folder;
    HWND window = nullptr;
    HWND other = nullptr;
    int writer = -1;
    std::vector<Received> received;
};

TEST_F(Joystick, NoFolderNoDeviceAndABadWindowAreTold)
{
    EXPECT_EQ(joyGetNumDevs(), 0U);
    EXPECT_EQ(joySetCapture(window, JOYSTICKID1, 0, FALSE), JOYERR_UNPLUGGED);
    EXPECT_EQ(joySetCapture(nullptr, JOYSTICKID1, 0, FALSE), MMSYSERR_INVALPARAM);
    EXPECT_EQ(joyReleaseCapture(JOYSTICKID1), MMSYSERR_INVALPARAM);
    ::setenv("PELIDOR_JOYSTICK_FOLDER", (folder / "missing").c_str(), 1);
    EXPECT_EQ(joySetCapture(window, JOYSTICKID1, 0, FALSE), MMSYSERR_NODRIVER);
}

TEST_F(Joystick, ButtonChangesReachTheCapturingWindowUntilReleased)
{
    MakeDevice();
    EXPECT_EQ(joyGetNumDevs(), 1U);
    ASSERT_EQ(joySetCapture(window, JOYSTICKID1, 0, FALSE), JOYERR_NOERROR);
    // The holder asks again (the foot-switch timer does): still its own; another window waits.
    EXPECT_EQ(joySetCapture(window, JOYSTICKID1, 0, FALSE), JOYERR_NOERROR);
    EXPECT_EQ(joySetCapture(other, JOYSTICKID1, 0, FALSE), JOYERR_NOCANDO);
    // The device's first report of a held button only sets the state; axes and buttons past the
    // fourth are not told.
    Button(1, 1, JS_EVENT_BUTTON | JS_EVENT_INIT);
    Button(0, 300, JS_EVENT_AXIS);
    Button(6, 1);
    Button(2, 1);
    Button(2, 0);
    Button(1, 0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return received.size() >= 3; }));
    ASSERT_EQ(received.size(), 3U);
    EXPECT_EQ(received[0].message, MM_JOY1BUTTONDOWN);
    EXPECT_EQ(received[0].flags, JOY_BUTTON3 | JOY_BUTTON2 | JOY_BUTTON3CHG);
    EXPECT_EQ(received[1].message, MM_JOY1BUTTONUP);
    EXPECT_EQ(received[1].flags, JOY_BUTTON2 | JOY_BUTTON3CHG);
    EXPECT_EQ(received[2].message, MM_JOY1BUTTONUP);
    EXPECT_EQ(received[2].flags, JOY_BUTTON2CHG);

    // Released, the joystick is free for another window, and only that one hears of it.
    ASSERT_EQ(joyReleaseCapture(JOYSTICKID1), JOYERR_NOERROR);
    ASSERT_EQ(joySetCapture(other, JOYSTICKID1, 0, FALSE), JOYERR_NOERROR);
    Button(0, 1);
    ASSERT_TRUE(testkit::PumpUntil([&] { return received.size() >= 4; }));
    EXPECT_EQ(received.back().window, other);
    EXPECT_EQ(received.back().flags, JOY_BUTTON1 | JOY_BUTTON1CHG);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(received[i].window, window);
}

} // namespace
