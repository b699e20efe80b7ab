// The monitor toolbar's check boxes: where they stand by caption and zoom, the boxes that
// enable one another, the options they write into the scout manager and what hiding does.
#include "viewer/module/VWndMonitorToolBar.h"

#include "Wendril/EXButton.h"
#include "api/config/VProperties.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/ObjectIds.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/viewmodel/VScoutManager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace monitortoolbartest {

std::string Text(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The 2D options with "lock_sync_other_exam" as the test sets it.
class TwoDOptions : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void* in) override
    {
        if (id != 12131 || out == nullptr)
            return CVProperties::GetProperty(id, out, in);
        *static_cast<int*>(out) = lock;
        return 1;
    }
    int lock = 0;
};

class MonitorToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        CVViewerMLSupport::LoadStringTable();
        properties.AddProperties(L"2D", twoD);
        for (size_t i = 0; i < kIds.size(); ++i)
            saved[i] = GetViewerObject(kIds[i]);
        Register(&scouts, &properties, &layout);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP, CRect(0, 0, 800, 100), nullptr, 0));
        ASSERT_TRUE(bar.CreateStrip(&parent, 1004, WS_CHILD | WS_VISIBLE));
        bar.MoveWindow(0, 0, 800, 20, TRUE);
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        parent.DestroyWindow();
        // The manager only lends its sets out when it goes; the test's own set is freed here.
        properties.RemoveAllProperties();
        // The slots as the other tests of the program left them.
        for (size_t i = 0; i < kIds.size(); ++i)
            halvex::SetViewerObjectSlot(kIds[i], saved[i]);
    }
    // The viewer's own lookup of the three services.
    static void Register(CVScoutManager* scouts, CVPropertyManager* properties, CVLayoutManager* layout)
    {
        halvex::SetViewerObjectSlot(corbant::kViewerScoutManager, static_cast<IVScoutManager*>(scouts));
        halvex::SetViewerObjectSlot(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(properties));
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(layout));
    }
    void Click(UINT id, int checked)
    {
        bar.GetBox(id)->SetCheck(checked != 0 ? BST_CHECKED : BST_UNCHECKED);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(bar.GetBox(id)->GetSafeHwnd()));
    }

    static constexpr std::array<UINT, 3> kIds = {corbant::kViewerScoutManager, corbant::kViewerPropertyManager,
                                                 corbant::kViewerLayoutManager};
    std::array<void*, 3> saved{};
    CVLayoutManager layout;
    CVScoutManager scouts;
    CVPropertyManager properties;
    TwoDOptions* twoD = new TwoDOptions;
    CWnd parent;
    CVWndMonitorToolBar bar;
};

TEST(MonitorToolBarRects, BoxesAreTheirCaptionsWidePlusAPadTenPixelsApart)
{
    const std::array<int, 5> captions = {40, 60, 50, 30, 45};
    const struct {
        int zoom;
        const char* first;
        const char* last;
    } cases[] = {
        {100, "10,0,70,20", "310,0,375,20"},
        {150, "10,0,80,20", "350,0,425,20"},
        {160, "10,0,82,20", "358,0,435,20"},
    };
    for (const auto& c : cases) {
        const auto rects = CVWndMonitorToolBar::BoxRects(CRect(0, 0, 800, 20), c.zoom, captions);
        EXPECT_EQ(Text(rects[0]), c.first) << c.zoom;
        EXPECT_EQ(Text(rects[4]), c.last) << c.zoom;
        for (size_t i = 1; i < rects.size(); ++i)
            EXPECT_EQ(rects[i].left - rects[i - 1].right, 10) << c.zoom << " " << i;
    }
    for (const CRect& client : {CRect(0, 0, 0, 20), CRect(0, 0, 800, 0), CRect(10, 10, 5, 5)})
        for (const CRect& r : CVWndMonitorToolBar::BoxRects(client, 100, captions))
            EXPECT_TRUE(r.IsRectEmpty());
}

TEST_F(MonitorToolBarTest, BoxesEnableTheirDependentsAndWriteTheScoutOptions)
{
    // As created: auto sync, scout line and focus image checked, sync other exam not.
    EXPECT_EQ(bar.IsChecked(1000), 1);
    EXPECT_EQ(bar.IsChecked(1001), 0);
    EXPECT_EQ(bar.IsChecked(1002), 1);
    EXPECT_EQ(bar.IsChecked(1004), 1);

    Click(1000, 0);
    EXPECT_EQ(scouts.GetAutoSync(), 0);
    EXPECT_EQ(bar.IsBoxEnabled(1001), 0);
    Click(1000, 1);
    EXPECT_EQ(scouts.GetAutoSync(), 1);
    EXPECT_EQ(bar.IsBoxEnabled(1001), 1);

    // Unchecking the scout line clears all lines in the scout manager and disables its box;
    // checking it again takes all lines from the scout manager, not from the box.
    scouts.SetAllLines(1);
    Click(1002, 0);
    EXPECT_EQ(scouts.GetScoutLine(), 0);
    EXPECT_EQ(scouts.GetAllLines(), 0);
    EXPECT_EQ(bar.IsBoxEnabled(1003), 0);
    bar.GetBox(1003)->SetCheck(BST_CHECKED);
    Click(1002, 1);
    EXPECT_EQ(scouts.GetScoutLine(), 1);
    EXPECT_EQ(bar.IsBoxEnabled(1003), 1);
    EXPECT_EQ(bar.IsChecked(1003), 0);

    Click(1003, 1);
    EXPECT_EQ(scouts.GetAllLines(), 1);
    Click(1004, 0);
    EXPECT_EQ(scouts.GetFocusImage(), 0);
    Click(1001, 1);
    EXPECT_EQ(scouts.GetSyncOtherExam(), 1);
    EXPECT_EQ(bar.UpdateSyncOtherExamButton(), 1);
    EXPECT_EQ(bar.IsChecked(1001), 1);

    // The boxes read back what the scout manager holds.
    scouts.SetAutoSync(0);
    scouts.SetFocusImage(1);
    EXPECT_EQ(bar.UpdateButtonStates(), 1);
    EXPECT_EQ(bar.IsChecked(1000), 0);
    EXPECT_EQ(bar.IsBoxEnabled(1001), 0);
    EXPECT_EQ(bar.IsChecked(1004), 1);
}

TEST_F(MonitorToolBarTest, HidingUnchecksSyncOtherExamUnlessTheOptionLocksIt)
{
    const struct {
        int lock;
        int checkedAfterHide;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        twoD->lock = c.lock;
        bar.GetBox(1001)->SetCheck(BST_CHECKED);
        scouts.SetSyncOtherExam(1);
        bar.ShowBar(0);
        EXPECT_EQ(bar.IsChecked(1001), c.checkedAfterHide) << c.lock;
        EXPECT_EQ(scouts.GetSyncOtherExam(), 1) << "hiding leaves the scout manager alone";
        EXPECT_EQ(bar.GetShowState(), 0);
        bar.ShowBar(5);
        EXPECT_EQ(bar.GetShowState(), 5);
        EXPECT_EQ(bar.IsChecked(1001), c.lock) << "a lock checks the box when shown";
    }
}

TEST_F(MonitorToolBarTest, WithoutScoutOrPropertyManagerNothingChanges)
{
    Register(nullptr, nullptr, nullptr);
    EXPECT_EQ(bar.UpdateSyncOtherExamButton(), 0);
    Click(1002, 0);
    Click(1003, 1);
    Click(1001, 1);
    EXPECT_EQ(bar.UpdateButtonStates(), 1);
    bar.ShowBar(5);
    bar.ShowBar(0);
    EXPECT_EQ(bar.GetShowState(), 5) << "without a layout manager the bar stays";
    bar.ShowBar(3);
    bar.SendMessage(WM_SIZE, 0, 0);
    EXPECT_EQ(scouts.GetScoutLine(), 1) << "the unregistered manager was not reached";
}

} // namespace monitortoolbartest
