// The window helpers and the function unit's window over the real window layer (offscreen).
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VWndFUToolBase.h"
#include "ui/Dialog.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include "FakeMonitors.h"
#include "TestLookups.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Built on the first call and kept until the program ends, so the reference given to the dialog's
// base constructor cannot dangle.
const CDialogTemplate& QuickTemplate()
{
    static const CDialogTemplate t(L"Quick", WS_POPUP | WS_CAPTION, 0, 0, 80, 40);
    return t;
}

// Closes itself as soon as it is up.
class QuickDialog : public CDialog {
public:
    QuickDialog() : CDialog(QuickTemplate()) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Ending the dialog during its own initialisation lets the modal run finish without user
        // input; 42 is then what DoModal returns.
        EndDialog(42);
        return TRUE;
    }
};

// Fails before any window exists, to drive DOMODAL through its exception path.
class BrokenDialog : public CDialog {
public:
    INT_PTR DoModal() override { throw std::runtime_error("cannot show"); }
};

class FramedMonitor : public Monitor {
public:
    FramedMonitor(int ratio, CWnd* frame) : Monitor(ratio), m_frame(frame) {}
    CWnd* GetFrame() override { return m_frame; }

private:
    CWnd* m_frame;
};

// Finds the one borrowed monitor at index 0 and at every point, whatever the coordinates; while
// framed is null there is no monitor at all.
class FramedManager : public MonitorManager {
public:
    IXMonitor* GetMonitor(int index) override { return index == 0 && framed != nullptr ? framed : nullptr; }
    IXMonitor* GetMonitorAtPoint(int x, int y) override { return framed; }
    FramedMonitor* framed = nullptr;
};

// Reports its deletion through a flag owned by the test, which must therefore outlive the window.
class TrackedWnd : public CWnd {
public:
    explicit TrackedWnd(bool* deleted) : m_deleted(deleted) {}
    ~TrackedWnd() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// The unit's m_pWnd takes ownership, so the window passed in must come from new and must not be
// deleted by the test.
class WindowedUnit : public CVFunctionUnit {
public:
    explicit WindowedUnit(CWnd* window) : CVFunctionUnit(nullptr) { m_pWnd.reset(window); }
};

class WindowLayerTest : public ::testing::Test {
protected:
    WindowLayerTest()
    {
        lookups.SetGlobal(corbant::kGlobalMonitorManager, &manager);
        // The system in force before is kept, both to be restored by the destructor and to be
        // checked by the first test.
        previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    }
    ~WindowLayerTest() override { corbant::SetWindowSystem(previous); }

    FramedManager manager;
    // Declared after manager and so destroyed before it: the lookups holding its address never
    // outlive it.
    ScopedLookups lookups;
    corbant::IWindowSystem* previous = nullptr;
};

TEST_F(WindowLayerTest, TheWindowLayerIsTheDefault)
{
    EXPECT_EQ(previous, &corbant::UiWindowSystem::Instance());
}

TEST_F(WindowLayerTest, ModalDialogRunsWithHotKeysPaused)
{
    QuickDialog dialog;
    EXPECT_EQ(DOMODAL(&dialog), 42);
    EXPECT_EQ(manager.hotKeys, (std::vector<int>{0, 1}));
    BrokenDialog broken;
    EXPECT_EQ(DOMODAL(&broken), -1);
    // The record accumulates: the second 0, 1 pair shows that the hot keys are switched on again
    // even when DoModal throws.
    EXPECT_EQ(manager.hotKeys, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(WindowLayerTest, MonitorFrameIsTheFrameWindowsHandle)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"Frame", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    FramedMonitor monitor(100, &frame);
    manager.framed = &monitor;
    EXPECT_EQ(GetMonitorFrm(POINT{5, 5}), frame.GetSafeHwnd());
    frame.DestroyWindow();
    // The monitor is a local of this test, so the manager has to let go of it; the same point then
    // yields a null handle.
    manager.framed = nullptr;
    EXPECT_EQ(GetMonitorFrm(POINT{5, 5}), nullptr);
}

TEST_F(WindowLayerTest, WaitCursorEndsWithTheArrowWhenNoCustomCursorIsKept)
{
    CHANGECURSOR(POINT{0, 0}, 32512, AfxGetInstanceHandle()); // the application's: no custom cursor
    BEGINWAITCURSOR();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    ENDWAITCURSOR();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(WindowLayerTest, WaitCursorGivesBackTheCustomCursor)
{
    const HINSTANCE module = GetLibraryInstance();
    CHANGECURSOR(POINT{0, 0}, 32515, module);
    EXPECT_EQ(GetCursor(), LoadCursorW(module, MAKEINTRESOURCEW(32515)));
    BEGINWAITCURSOR();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    ENDWAITCURSOR();
    EXPECT_EQ(GetCursor(), LoadCursorW(module, MAKEINTRESOURCEW(32515)));
    // The custom cursor is kept between calls, so it is cleared here lest it carry over into
    // another test.
    CHANGECURSOR(POINT{0, 0}, 32512, AfxGetInstanceHandle());
}

TEST_F(WindowLayerTest, UnitDestroysAndDeletesItsWindow)
{
    bool deleted = false;
    auto* window = new TrackedWnd(&deleted);
    ASSERT_TRUE(window->CreateEx(0, nullptr, L"Unit", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Read now because the window object is gone after the inner block, while the bare handle can
    // still be tested.
    const HWND handle = window->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(handle));
    {
        WindowedUnit unit(window);
        EXPECT_EQ(unit.GetWnd(), window);
    }
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(handle));

    // Without this reset the flag left by the first window would satisfy the last check.
    deleted = false;
    { WindowedUnit unit(new TrackedWnd(&deleted)); } // never created: only deleted
    EXPECT_TRUE(deleted);
}

TEST_F(WindowLayerTest, ToolPanelBaseDoesNothing)
{
    CVWndFUToolBase panel;
    EXPECT_EQ(panel.Process(1, nullptr, nullptr), 0);
    panel.ResetTool();
    EXPECT_EQ(panel.Update(nullptr, 5), 0);
    EXPECT_EQ(panel.GetRelationData(), -1);
}

} // namespace
