// The X server's windows as another program shows them: a small X client of the test's own,
// found by its title and brought forward, on an X server of the test's own.
#include "ui/ScreenWindows.h"

#include "base/StartedProcess.h"
#include "testkit/TestKit.h"
#include "testkit/ui/Pump.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool InsideOwnXServer()
{
    const char* flag = std::getenv("SCREEN_WINDOWS_TEST_XVFB");
    return flag != nullptr && std::string(flag) == "1";
}

void RerunOnOwnXServer()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string output;
    // Qt's own windows there too, whatever platform the outer run gave them.
    const int status = testkit::RunTool(testkit::OnOwnXServer("-screen 0 800x600x24") +
                                            "env SCREEN_WINDOWS_TEST_XVFB=1 QT_QPA_PLATFORM=xcb " + testkit::Quote(self) +
                                            " --gtest_filter=" + filter, &output);
    ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << output;
    EXPECT_EQ(status, 0) << output;
}

// An xmessage window with that title, ended with the test.
class OtherClient {
public:
    explicit OtherClient(const wchar_t* title)
        : id_(StartRecordedProcess(L"/usr/bin/xmessage", {L"-title", title, L"-geometry",
                                                          L"200x80+40+40", L"hello"}))
    {
    }
    OtherClient(const CString& path, const std::vector<CString>& arguments) : id_(StartRecordedProcess(path, arguments))
    {
    }
    ~OtherClient()
    {
        if (id_ != 0)
            EndRecordedProcess(id_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    bool Started() const { return id_ != 0; }

private:
    DWORD id_;
};

std::optional<ScreenWindow> Titled(const std::wstring& title)
{
    for (const ScreenWindow& window : ListScreenWindows())
        if (window.title == title)
            return window;
    return std::nullopt;
}

std::string Xdotool(const std::string& arguments)
{
    std::string output;
    testkit::RunTool("xdotool " + arguments, &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// The X server's top-level windows as xwininfo lists them, topmost first.
std::vector<unsigned long> StackedTopLevels()
{
    std::string output;
    testkit::RunTool("xwininfo -root -children", &output);
    std::vector<unsigned long> ids;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find_first_not_of(' '); at != std::string::npos && line.compare(at, 2, "0x") == 0)
            ids.push_back(std::stoul(line.substr(at), nullptr, 16));
    return ids;
}

// A window of ours that holds the mouse and counts the times it lost it.
class CaptureHolder : public CWnd {
public:
    int losses = 0;

protected:
    afx_msg void OnCaptureChanged(CWnd*) { ++losses; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CaptureHolder, CWnd)
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

} // namespace

TEST(ScreenWindows, AnotherClientTakingTheFocusTakesTheMouseFromOurWindow)
{
    if (!InsideOwnXServer()) {
        RerunOnOwnXServer();
        return;
    }
    CaptureHolder holder;
    ASSERT_TRUE(holder.CreateEx(0, nullptr, L"Holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 150, nullptr, nullptr));
    holder.SetActiveWindow();
    ASSERT_TRUE(testkit::PumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    holder.SetCapture();
    ASSERT_EQ(::GetCapture(), holder.m_hWnd);
    OtherClient notes(L"Reading Room Notes");
    ASSERT_TRUE(notes.Started());
    ASSERT_TRUE(testkit::PumpUntil([] { return Titled(L"Reading Room Notes").has_value(); }));
    Xdotool("windowfocus --sync " + std::to_string(Titled(L"Reading Room Notes")->id));
    ASSERT_TRUE(testkit::PumpUntil([&] { return holder.losses == 1; })) << holder.losses;
    EXPECT_EQ(::GetCapture(), nullptr);
    // Nothing more to lose meanwhile, and a new capture holds as before.
    testkit::PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(holder.losses, 1);
    holder.SetCapture();
    EXPECT_EQ(::GetCapture(), holder.m_hWnd);
    ::ReleaseCapture();
    EXPECT_EQ(holder.losses, 2);
    holder.DestroyWindow();
}

TEST(ScreenWindows, AnotherClientsWindowIsFoundByTitleRaisedAndRestored)
{
    if (!InsideOwnXServer()) {
        RerunOnOwnXServer();
        return;
    }
    OtherClient first(L"Reading Room Notes");
    OtherClient second(L"Dictation \u00dc"); // a title beyond Latin-1's ASCII half, by _NET_WM_NAME or WM_NAME
    ASSERT_TRUE(first.Started() && second.Started());
    ASSERT_TRUE(testkit::WaitUntil([] { return Titled(L"Reading Room Notes") && Titled(L"Dictation \u00dc"); }));
    const ScreenWindow notes = *Titled(L"Reading Room Notes");
    ASSERT_TRUE(testkit::WaitUntil([&] { return !Titled(L"Reading Room Notes")->minimised; }));
    EXPECT_FALSE(Titled(L"Reading Room"));

    // Brought forward: the input focus and the top of the stacking order.
    ASSERT_TRUE(ActivateScreenWindow(notes.id));
    EXPECT_EQ(Xdotool("getwindowfocus"), std::to_string(notes.id));
    EXPECT_EQ(ListScreenWindows().back().id, notes.id);
    const ScreenWindow dictation = *Titled(L"Dictation \u00dc");
    ASSERT_TRUE(ActivateScreenWindow(dictation.id));
    EXPECT_EQ(Xdotool("getwindowfocus"), std::to_string(dictation.id));

    // A hidden window is still listed, as minimised, and activation shows it again.
    Xdotool("windowunmap --sync " + std::to_string(notes.id));
    ASSERT_TRUE(Titled(L"Reading Room Notes").has_value());
    EXPECT_TRUE(Titled(L"Reading Room Notes")->minimised);
    ASSERT_TRUE(ActivateScreenWindow(notes.id));
    EXPECT_FALSE(Titled(L"Reading Room Notes")->minimised);
    EXPECT_EQ(Xdotool("getwindowfocus"), std::to_string(notes.id));

    // A window that is gone, or none at all, is an answer and not the end of the program.
    EXPECT_FALSE(ActivateScreenWindow(0x7ffffff0UL));
    EXPECT_FALSE(ActivateScreenWindow(0));
}

TEST(ScreenWindows, WithoutAnXServerNothingIsListedOrActivated)
{
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":65000", 1);
    EXPECT_TRUE(ListScreenWindows().empty());
    EXPECT_FALSE(ActivateScreenWindow(1));
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
}

// Under a reparenting window manager the clients sit inside its frames, an iconic one is
// unmapped with its WM_STATE saying so, and activation goes through the manager.
TEST(ScreenWindows, UnderAWindowManagerTheClientInsideItsFrameIsActivatedThroughIt)
{
    if (!InsideOwnXServer()) {
        RerunOnOwnXServer();
        return;
    }
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/openbox")) << "openbox is not installed";
    OtherClient manager(L"/usr/bin/openbox", {L"--sm-disable"});
    ASSERT_TRUE(manager.Started());
    // The manager's check window comes before it has taken over the screen: a client mapped in
    // between is never managed (its window stays unmapped). The client list comes once it has.
    ASSERT_TRUE(testkit::WaitUntil([] {
        std::string output;
        testkit::RunTool("xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST", &output);
        return output.find("_NET_SUPPORTING_WM_CHECK(WINDOW): window id") != std::string::npos &&
               output.find("_NET_CLIENT_LIST(WINDOW)") != std::string::npos;
    }));
    OtherClient first(L"Reading Room Notes");
    OtherClient second(L"Dictation");
    ASSERT_TRUE(first.Started() && second.Started());
    ASSERT_TRUE(testkit::WaitUntil([] {
        const auto notes = Titled(L"Reading Room Notes");
        const auto dictation = Titled(L"Dictation");
        return notes && !notes->minimised && dictation && !dictation->minimised;
    }));
    const ScreenWindow notes = *Titled(L"Reading Room Notes");
    const ScreenWindow dictation = *Titled(L"Dictation");
    // The client's own window, not the manager's frame around it.
    EXPECT_EQ(Xdotool("search --name '^Reading Room Notes$'"), std::to_string(notes.id));

    ASSERT_TRUE(ActivateScreenWindow(notes.id));
    ASSERT_TRUE(testkit::WaitUntil([&] { return Xdotool("getactivewindow") == std::to_string(notes.id); }));
    ASSERT_TRUE(ActivateScreenWindow(dictation.id));
    ASSERT_TRUE(testkit::WaitUntil([&] { return Xdotool("getactivewindow") == std::to_string(dictation.id); }));

    Xdotool("windowminimize --sync " + std::to_string(notes.id));
    ASSERT_TRUE(testkit::WaitUntil([] { return Titled(L"Reading Room Notes")->minimised; }));
    ASSERT_TRUE(ActivateScreenWindow(notes.id));
    ASSERT_TRUE(testkit::WaitUntil([&] {
        return !Titled(L"Reading Room Notes")->minimised && Xdotool("getactivewindow") == std::to_string(notes.id);
    }));
}

// A window brought forward while a menu is open (an activation handled inside the menu's loop)
// leaves the menu above it, where the user still sees what holds the mouse.
TEST(ScreenWindows, AnOpenMenuStaysAboveAWindowBroughtForwardMeanwhile)
{
    if (!InsideOwnXServer()) {
        RerunOnOwnXServer();
        return;
    }
    CWnd owner;
    CWnd other;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Menu owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"Brought forward", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 400, 300, nullptr,
                               nullptr));
    owner.SetActiveWindow();
    ASSERT_TRUE(testkit::PumpUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenuW(MF_STRING, 1, L"First");
    menu.AppendMenuW(MF_STRING, 2, L"Second");

    unsigned long menuWindow = 0;
    std::vector<unsigned long> stacked;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            menuWindow = popup->winId();
        ::BringWindowToTop(other.m_hWnd);
        QGuiApplication::sync();
        stacked = StackedTopLevels();
        ::EndMenu();
    });
    EXPECT_EQ(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD, 100, 100, 0, owner.m_hWnd, nullptr), 0);
    ASSERT_NE(menuWindow, 0UL);
    const unsigned long forward = std::stoul(Xdotool("search --name '^Brought forward$'"));
    const auto place = [&](unsigned long id) { return std::find(stacked.begin(), stacked.end(), id) - stacked.begin(); };
    ASSERT_LT(place(forward), static_cast<long>(stacked.size()));
    EXPECT_LT(place(menuWindow), place(forward)) << "the window brought forward covers the open menu";
    other.DestroyWindow();
    owner.DestroyWindow();
}
