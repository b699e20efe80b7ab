// The simple-view manager's two dialogs as real windows: recreated at the cursor under running
// numbers, the study they name, the fusion window's hit test and the close of both.
#include "api/framework/IVScoutManager.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/workflow/VDlgImageFusionSimpleView.h"
#include "viewer/workflow/VDlgSimpleView.h"

#include <gtest/gtest.h>

#include <vector>

namespace simpleviewmanagertest {

class Patient : public CVDataStudyInfo {
public:
    Patient()
    {
        Record().SetPatientID(L"P1");
        Record().SetPatientName(L"PREVIEW^ONE");
        Record().SetStudyDate(L"2024-03-01");
    }
};

// The navigator dialogs the scout manager is handed, null for a detach.
class Navigators : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int SetNavigatorDialog(CVDlgSimpleView* dialog) override
    {
        handed.push_back(dialog);
        return 2;
    }
    std::vector<CVDlgSimpleView*> handed;
};


class SimpleViewManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUiThread();
        lookups.SetViewer(corbant::kViewerScoutManager, static_cast<IVScoutManager*>(&scouts));
    }
    ScopedLookups lookups;
    Navigators scouts;
    Patient study;
    CVSimpleViewManager previews;
};

} // namespace simpleviewmanagertest

using simpleviewmanagertest::SimpleViewManager;

TEST_F(SimpleViewManager, WithoutDialogsNothingIsShownOrHit)
{
    EXPECT_EQ(previews.GetSimpleViewDlg(), nullptr);
    EXPECT_EQ(previews.IsSimpleViewVisible(), 0);
    EXPECT_EQ(previews.IsFusionViewShown(), 0);
    EXPECT_EQ(previews.IsPointInFusionView(0, 0), 0);
    EXPECT_EQ(previews.SetFusionStudy(&study, 0, L"K", 0), 2);
    EXPECT_EQ(previews.GetFusionViewDlg(), nullptr);
}

TEST_F(SimpleViewManager, TheSimpleViewIsMadeAnewAtTheCursorAndNamesItsStudy)
{
    ::SetCursorPos(140, 90);
    EXPECT_EQ(previews.ShowSimpleView(&study, 0, 4), 2);
    CVDlgSimpleView* first = previews.GetSimpleViewDlg();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKey(), 0);
    EXPECT_EQ(previews.IsSimpleViewVisible(), 1);
    EXPECT_EQ(previews.GetPreviewWnd(), first);
    RECT rect = {0, 0, 0, 0};
    first->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 140);
    EXPECT_EQ(rect.top, 90);
    // The caption names the patient and the study; a series the study does not have names none.
    CString caption;
    first->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"P1, PREVIEW^ONE, 2024-03-01, "));
    EXPECT_EQ(first->GetImageIndex(), 4);
    EXPECT_EQ(first->GetSeriesList().GetCount(), 0);
    EXPECT_EQ(first->GetExamList().GetCount(), 1) << "no related exams: only the study itself";
    ::SetCursorPos(300, 200);
    previews.ShowSimpleView(&study, 0, 0);
    ASSERT_NE(previews.GetSimpleViewDlg(), nullptr);
    EXPECT_EQ(previews.GetSimpleViewDlg()->GetKey(), 1);
    previews.GetSimpleViewDlg()->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 300);
    previews.GetSimpleViewDlg()->Hide();
    EXPECT_EQ(previews.IsSimpleViewVisible(), 0);
}

TEST_F(SimpleViewManager, TheFusionWindowCountsItsOwnNumbersAndIsHitUpToItsEdges)
{
    previews.ShowSimpleView(&study, 0, 0);
    EXPECT_EQ(previews.ShowFusionView(&study, 0, L"7.1.3"), 2);
    CVDlgImageFusionSimpleView* fusion = previews.GetFusionViewDlg();
    ASSERT_NE(fusion, nullptr);
    EXPECT_EQ(fusion->GetKey(), 0);
    EXPECT_EQ(previews.IsFusionViewShown(), 1);
    EXPECT_EQ(fusion->GetStep(), 0);
    EXPECT_EQ(fusion->GetBlendPosition(), 1);
    EXPECT_EQ(fusion->GetBaseStudy(), &study);
    // A second image whose key is not found: the slider stays, the blend goes to 100.
    previews.SetFusionStudy(&study, 0, L"7.1.4", 9);
    EXPECT_EQ(fusion->GetStep(), 1);
    EXPECT_EQ(fusion->GetBlendPosition(), 100);
    double value = 0;
    fusion->GetBlendSlider().GetPos(value, 0);
    EXPECT_EQ(value, 1.0);
    RECT rect = {0, 0, 0, 0};
    fusion->GetWindowRect(&rect);
    const struct {
        int x, y, hit;
    } points[] = {{rect.left, rect.top, 1},      {rect.right, rect.bottom, 1}, {rect.right + 1, rect.top, 0},
                  {rect.left - 1, rect.top, 0},  {rect.left, rect.bottom + 1, 0}};
    for (const auto& p : points)
        EXPECT_EQ(previews.IsPointInFusionView(p.x, p.y), p.hit) << p.x << "," << p.y;
    previews.ShowFusionView(&study, 0, L"7.1.3");
    EXPECT_EQ(previews.GetFusionViewDlg()->GetKey(), 1);
}

TEST_F(SimpleViewManager, ClosingTakesBothWindowsAndTheNavigatorAway)
{
    previews.ShowSimpleView(&study, 0, 0);
    // The shown dialog is the one the scout manager feeds.
    CVDlgSimpleView* shown = previews.GetSimpleViewDlg();
    ASSERT_NE(shown, nullptr);
    previews.ShowFusionView(&study, 0, L"K");
    previews.CloseAll();
    EXPECT_EQ(previews.GetSimpleViewDlg(), nullptr);
    EXPECT_EQ(previews.GetFusionViewDlg(), nullptr);
    EXPECT_EQ(previews.IsSimpleViewVisible(), 0);
    EXPECT_EQ(previews.IsFusionViewShown(), 0);
    EXPECT_EQ(scouts.handed, (std::vector<CVDlgSimpleView*>{shown, nullptr}));
    // Nothing left to close: the navigator is not told again.
    previews.CloseAll();
    EXPECT_EQ(scouts.handed.size(), 2u);
}
