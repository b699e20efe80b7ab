#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"

#include "FakeMonitors.h"
#include "TestLookups.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

HINSTANCE Module(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }
HCURSOR Cursor(std::uintptr_t value) { return reinterpret_cast<HCURSOR>(value); }

// Records what the helpers ask of the window layer.
class FakeWindows : public corbant::IWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        journal.push_back("modal");
        if (throws)
            throw std::runtime_error("dialog failed");
        return 7;
    }
    HWND GetSafeHwnd(CWnd* window) override { return reinterpret_cast<HWND>(window); }
    HCURSOR LoadCursorResource(HINSTANCE module, WORD id, int size) override
    {
        journal.push_back("load " + std::to_string(id) + " " + std::to_string(size));
        return id == 404 ? nullptr : Cursor(0x1000 + id);
    }
    void SetCursor(HCURSOR cursor) override { journal.push_back("set " + std::to_string(reinterpret_cast<std::uintptr_t>(cursor) - 0x1000)); }
    void DestroyCursor(HCURSOR cursor) override { journal.push_back("destroy"); }
    void ShowArrowCursor() override { journal.push_back("arrow"); }
    void BeginWaitCursor() override { journal.push_back("wait"); }
    void EndWaitCursor() override { journal.push_back("end wait"); }
    POINT GetCursorPos() override { return POINT{2500, 5}; }
    HINSTANCE GetAppInstance() override { return Module(0xA); }

    std::vector<std::string> journal;
    bool throws = false;
};

class WindowHelpersTest : public ::testing::Test {
protected:
    WindowHelpersTest()
    {
        lookups.SetGlobal(corbant::kGlobalMonitorManager, &manager);
        manager.monitors = {Monitor(100), Monitor(130), Monitor(170)};
        previous = corbant::SetWindowSystem(&windows);
    }
    ~WindowHelpersTest() override
    {
        ENDWAITCURSOR(); // leave no wait state behind
        corbant::SetWindowSystem(previous);
    }

    MonitorManager manager;
    FakeWindows windows;
    ScopedLookups lookups;
    corbant::IWindowSystem* previous = nullptr;
    CDialog* dialog = reinterpret_cast<CDialog*>(0x10);
};

using Journal = std::vector<std::string>;

TEST_F(WindowHelpersTest, ModalDialogPausesHotKeys)
{
    EXPECT_EQ(DOMODAL(dialog), 7);
    EXPECT_EQ(manager.hotKeys, (std::vector<int>{0, 1}));
    windows.throws = true;
    EXPECT_EQ(DOMODAL(dialog), -1);
    EXPECT_EQ(manager.hotKeys, (std::vector<int>{0, 1, 0, 1})); // resumed after the exception
    EXPECT_EQ(DOMODAL(nullptr), -1);
}

TEST_F(WindowHelpersTest, ModalDialogWithoutMonitorManager)
{
    ScopedLookups none;
    EXPECT_EQ(DOMODAL(dialog), 7);
    EXPECT_TRUE(manager.hotKeys.empty());
}

TEST_F(WindowHelpersTest, CursorSizeFollowsTheMonitor)
{
    CHANGECURSOR(POINT{10, 0}, 1, Module(0xB));   // ratio 100
    CHANGECURSOR(POINT{1500, 0}, 2, Module(0xB)); // 120 step
    CHANGECURSOR(POINT{2500, 0}, 3, Module(0xB)); // 160 step
    EXPECT_EQ(windows.journal, (Journal{"load 1 32", "set 1", "destroy", "load 2 32", "set 2", "destroy",
                                        "load 3 64", "set 3", "destroy"}));
    ScopedLookups none; // no monitor manager: 32 x 32
    windows.journal.clear();
    CHANGECURSOR(POINT{2500, 0}, 4, Module(0xB));
    EXPECT_EQ(windows.journal, (Journal{"load 4 32", "set 4", "destroy"}));
}

TEST_F(WindowHelpersTest, EndWaitRestoresTheCustomCursor)
{
    CHANGECURSOR(POINT{0, 0}, 5, Module(0xB));
    BEGINWAITCURSOR();
    CHANGECURSOR(POINT{0, 0}, 6, Module(0xC)); // shown, but not remembered during the wait
    windows.journal.clear();
    ENDWAITCURSOR();
    EXPECT_EQ(windows.journal, (Journal{"end wait", "load 5 64", "set 5", "destroy"}));
}

TEST_F(WindowHelpersTest, EndWaitAfterAFailedLoadShowsTheArrow)
{
    CHANGECURSOR(POINT{0, 0}, 404, Module(0xB));
    EXPECT_EQ(windows.journal, (Journal{"load 404 32", "arrow"}));
    BEGINWAITCURSOR();
    windows.journal.clear();
    ENDWAITCURSOR();
    EXPECT_EQ(windows.journal, (Journal{"end wait", "arrow"}));
}

TEST_F(WindowHelpersTest, CursorOfTheApplicationModuleIsNoCustomCursor)
{
    CHANGECURSOR(POINT{0, 0}, 9, windows.GetAppInstance());
    BEGINWAITCURSOR();
    windows.journal.clear();
    ENDWAITCURSOR();
    EXPECT_EQ(windows.journal, (Journal{"end wait", "arrow"}));
}

TEST_F(WindowHelpersTest, MonitorFrameUnderAPoint)
{
    EXPECT_EQ(GetMonitorFrm(POINT{10, 0}), nullptr); // fake monitors have no frame window
    ScopedLookups none;
    EXPECT_EQ(GetMonitorFrm(POINT{10, 0}), nullptr);
}

TEST(WindowHelpersHeadlessTest, NothingHappensWithoutAWindowSystem)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(nullptr);
    EXPECT_EQ(DOMODAL(reinterpret_cast<CDialog*>(0x10)), -1);
    CHANGECURSOR(POINT{0, 0}, 1, nullptr);
    BEGINWAITCURSOR();
    ENDWAITCURSOR();
    EXPECT_EQ(GetMonitorFrm(POINT{0, 0}), nullptr);
    corbant::SetWindowSystem(previous);
}

} // namespace
