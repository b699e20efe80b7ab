// The thumbnail bar over a study of the data manager: the strip it takes of a frame, the mode
// table, one build per study and mode, loading marks that never fall back, paging stops, the
// tab strip keeping its keys, and the near-line poll that ends for a ready or a vanished study.
#include "api/framework/tests/DcmTestSession.h"

#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXInfoFromServer.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXTabCtrl.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/thumbnail/tests/ScreenProbe.h"
#include "viewer/viewmodel/VRelationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace thumbnailbartest {

constexpr unsigned int kLoadingMark = 51800;

class Server : public IXInfoFromServer {
public:
    int GetUserID() override { return 7; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    CString GetHSMVolumeProfile() override { return profile; }
    CString profile;
};

// A study of the given series, each with that many images.
CVDataStudyInfo* MakeStudy(const CString& uid, const std::vector<int>& images)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<modality>CT</modality><patient_id>P1</patient_id></study>",
                uid.GetString(), uid.GetString());
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    for (size_t s = 0; s < images.size(); ++s) {
        CString series;
        series.Format(L"<series><series_instance_uid>%s.%d</series_instance_uid><modality>CT</modality>",
                      uid.GetString(), static_cast<int>(s));
        for (int i = 0; i < images[s]; ++i) {
            CString instance;
            instance.Format(L"<instance><sop_instance_uid>%s.%d.%d</sop_instance_uid>"
                            L"<file_location>a.dcm</file_location></instance>",
                            uid.GetString(), static_cast<int>(s), i);
            series += instance;
        }
        series += L"</series>";
        IXMLDOMDocumentPtr node = CreateEmptyXMLDocument(FALSE);
        node->loadXML(series);
        study->CreateSeries(node->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

class ThumbnailBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        CVViewerMLSupport::LoadStringTable();
        ASSERT_TRUE(session.Started());
        session.Lookups().SetViewer(corbant::kViewerRelationManager, &relations);
        session.Lookups().SetViewer(corbant::kViewerDataManager, &CVDataManager::Instance());
        session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                    nullptr, nullptr));
        ASSERT_TRUE(bar.CreateStrip(&parent, 1006));
        bar.MoveWindow(CRect(0, 0, 100, 600), TRUE);
    }
    void TearDown() override
    {
        bar.ClearThumbnails();
        bar.DestroyWindow();
        parent.DestroyWindow();
        CVDataManager::Instance().ReleaseAll();
    }
    CVDataStudyInfo* Load(const CString& uid, const std::vector<int>& images)
    {
        CVDataStudyInfo* study = MakeStudy(uid, images);
        CVDataManager::Instance().AddLoadedStudy(study);
        return study;
    }
    std::intptr_t Mark(int index)
    {
        std::intptr_t mark = -1;
        bar.GetParamSet()->GetThumbnail(index)->GetParam(CVParamIDGen::GenID(CString(), 0, kLoadingMark, index), &mark,
                                                         nullptr);
        return mark;
    }

    DcmTestSession session{L"THUMBNAIL_BAR"};
    CVRelationManager relations;
    Server server;
    CWnd parent;
    CVThumbnailContainer bar;
};

} // namespace thumbnailbartest

using thumbnailbartest::ThumbnailBarTest;

TEST_F(ThumbnailBarTest, StripIsOneHundredPixelsAtEachSide)
{
    struct Case {
        int position;
        CRect bar;
        CRect left;
    };
    const CRect frame(0, 0, 800, 600);
    const Case cases[] = {
        {0, CRect(0, 0, 100, 600), CRect(100, 0, 800, 600)},
        {1, CRect(0, 0, 800, 100), CRect(0, 100, 800, 600)},
        {2, CRect(700, 0, 800, 600), CRect(0, 0, 700, 600)},
        {3, CRect(0, 500, 800, 600), CRect(0, 0, 800, 500)},
        {7, CRect(1, 2, 3, 4), CRect(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        CRect strip(1, 2, 3, 4);
        CRect rest = frame;
        bar.CalcThumbnailRect(&strip, &rest, c.position);
        EXPECT_EQ(strip, c.bar) << c.position;
        EXPECT_EQ(rest, c.left) << c.position;
    }
}

TEST_F(ThumbnailBarTest, ModesAreKeptPerStudyAndBuiltOnce)
{
    Load(L"1.2.3", {1, 20, 20});
    // The first mode stored wins over later requests of the layout manager.
    bar.SetStudyThumbnailMode(L"1.2.3", 0);
    bar.SetStudyThumbnailMode(L"1.2.3", 1);
    EXPECT_EQ(bar.GetStoredMode(L"1.2.3"), 0);
    EXPECT_EQ(bar.OpenThumbnail(L"1.2.3", 1, 0, nullptr), 2);
    EXPECT_EQ(bar.GetThumbnailMode(), 0);
    EXPECT_EQ(bar.GetThumbnailDataUnit()->GetNumOfInstance(), 3);
    EXPECT_EQ(bar.GetCurrentStudyUID(), CString(L"1.2.3"));
    // The same study in the same mode again: nothing to build.
    EXPECT_EQ(bar.OpenThumbnail(L"1.2.3", 0, 0, nullptr), 0);
    // Switching the mode builds one thumbnail per image and stores the new mode.
    bar.OpenStudy(L"1.2.3", 1);
    EXPECT_EQ(bar.GetThumbnailMode(), 1);
    EXPECT_EQ(bar.GetStoredMode(L"1.2.3"), 1);
    EXPECT_EQ(bar.GetThumbnailDataUnit()->GetNumOfInstance(), 41);
    EXPECT_EQ(bar.GetThumbnailWnd()->GetThumbnailCount(), 41);
    bar.RemovePatientModes(L"P1");
    EXPECT_EQ(bar.GetStoredMode(L"1.2.3"), -1);
    // A study the data manager does not know opens nothing.
    EXPECT_EQ(bar.OpenThumbnail(L"9.9", 0, 0, nullptr), 0);
}

TEST_F(ThumbnailBarTest, LoadingMarksNeverFallBackAndPagingStops)
{
    std::vector<int> thirty(30, 1);
    Load(L"2.5", thirty);
    ASSERT_EQ(bar.OpenThumbnail(L"2.5", 0, 0, nullptr), 2);
    // Complete first, then partial: the thumbnail stays complete; another goes to loading.
    bar.UpdateSeriesThumbnailAndRedraw(L"2.5", L"2.5.4", 1, 1);
    bar.UpdateSeriesThumbnailAndRedraw(L"2.5", L"2.5.4", 0, 0);
    bar.UpdateSeriesThumbnailAndRedraw(L"2.5", L"2.5.5", 0, 0);
    EXPECT_EQ(Mark(4), 1);
    EXPECT_EQ(Mark(5), 2);
    EXPECT_EQ(Mark(6), 0);
    // A reset clears every mark; marks of another study change nothing.
    bar.UpdateSeriesThumbnail(L"2.5", L"2.5.6", 1, 1, 0, 0);
    EXPECT_EQ(Mark(4), 0);
    EXPECT_EQ(Mark(6), 1);
    bar.UpdateSeriesThumbnailAndRedraw(L"7.7", L"2.5.7", 0, 1);
    EXPECT_EQ(Mark(7), 0);

    // Thirty thumbnails: forward stops at 20, back at 0.
    CVThumbnailWnd* window = bar.GetThumbnailWnd();
    EXPECT_EQ(window->CanPage(0), 0);
    for (int i = 0; i < 25; ++i)
        window->PageForward();
    EXPECT_EQ(window->GetFirstIndex(), 20);
    EXPECT_EQ(window->CanPage(1), 0);
    EXPECT_EQ(window->CanPage(0), 1);
    for (int i = 0; i < 25; ++i)
        window->PageBack();
    EXPECT_EQ(window->GetFirstIndex(), 0);
    bar.SelectSeries(L"2.5.12");
    EXPECT_EQ(window->GetFirstIndex(), 12);
}

// Paging stops once the last page of cells is full, whatever the grid holds: the last thumbnail
// is always reachable. The wheel over the cells turns whole pages, and a right click that did not
// move is the view's.
TEST_F(ThumbnailBarTest, PagingReachesTheLastThumbnailForEveryGrid)
{
    std::vector<int> twelve(12, 1);
    Load(L"2.6", twelve);
    for (int height : {600, 400, 250}) {
        bar.ClearThumbnails();
        bar.MoveWindow(CRect(0, 0, 100, height), TRUE);
        ASSERT_EQ(bar.OpenThumbnail(L"2.6", 0, 0, nullptr), 2) << height;
        CVThumbnailWnd* window = bar.GetThumbnailWnd();
        CVThumbnailView* view = bar.GetThumbnailView();
        const int cells = view->GetCellCount();
        ASSERT_GT(cells, 0) << height;
        for (int i = 0; i < 15; ++i)
            window->PageForward();
        EXPECT_EQ(window->GetFirstIndex(), std::max(12 - cells, 0)) << height;
        EXPECT_GT(window->GetFirstIndex() + cells, 11) << height;
        EXPECT_EQ(window->CanPage(1), 0) << height;
        for (int i = 0; i < 15; ++i)
            window->PageBack();
        EXPECT_EQ(window->GetFirstIndex(), 0) << height;

        const CPoint inside = view->GetCellRectInView(0).CenterPoint();
        EXPECT_EQ(view->Wheel(0, -120, inside), 2) << height;
        EXPECT_EQ(window->GetFirstIndex(), cells < 12 ? cells : 0) << height;
        view->Wheel(0, 120, inside);
        EXPECT_EQ(window->GetFirstIndex(), 0) << height;

        POINT press = inside;
        view->StartDragging(MK_RBUTTON, &press);
        EXPECT_EQ(view->EndDragging(MK_RBUTTON, &press), 2) << height;
        EXPECT_EQ(view->CellAtPoint(inside), 0) << height;
    }
}

// The send of a right-clicked series thumbnail: its five images in series order in the document
// the study list's send dialog reads (xmllint), for a study of the server.
TEST_F(ThumbnailBarTest, SendListsTheRightClickedSeriesInOrder)
{
    viewertesthost::StudyListFake studyList;
    session.Lookups().SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    Load(L"2.7", {3, 5});
    ASSERT_EQ(bar.OpenThumbnail(L"2.7", 0, 0, nullptr), 2);
    CVThumbnailWnd* window = bar.GetThumbnailWnd();
    const CPoint second = bar.GetThumbnailView()->GetCellRectInView(1).CenterPoint();
    window->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(second.x, second.y));
    window->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    EXPECT_EQ(bar.OnContextCommand(1127), 1);
    ASSERT_EQ(studyList.Count(1603), 1);
    EXPECT_EQ(studyList.Count(1509), 1) << "the study's reports are asked for";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    for (const auto& message : studyList.messages)
        if (message.id == 1603)
            document->loadXML(message.request);
    EXPECT_TRUE(viewertesthost::WellFormed(document));
    EXPECT_EQ(viewertesthost::XPath(document, "count(/worklist/response[@component='SERVER']/study/series/instance)"), "5");
    EXPECT_EQ(viewertesthost::XPath(document, "count(//study[@ver])"), "0");
    EXPECT_EQ(viewertesthost::XPath(document, "count(//oncall_path)"), "0");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(viewertesthost::XPath(document, "string(//instance[" + std::to_string(i + 1) + "]/sop_instance_uid)"),
                  "2.7.1." + std::to_string(i));
}

TEST_F(ThumbnailBarTest, TabsKeepTheirKeysAndAThirdTabChangesNothing)
{
    CEXTabCtrl* tab = bar.GetTabCtrl();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetItemCount(), 2);
    MSG message{};
    message.hwnd = tab->GetSafeHwnd();
    message.message = WM_KEYDOWN;
    message.wParam = VK_RIGHT;
    EXPECT_TRUE(bar.PreTranslateMessage(&message));
    EXPECT_EQ(bar.GetSelectedTab(), 0);
    const BOOL thumbnails = bar.GetThumbnailWnd()->IsWindowVisible();
    bar.SelectTab(2);
    EXPECT_EQ(bar.GetThumbnailWnd()->IsWindowVisible(), thumbnails);
    bar.SelectTab(1);
    EXPECT_FALSE(bar.GetThumbnailWnd()->IsWindowVisible());
}

TEST_F(ThumbnailBarTest, NearLinePollEndsWhenTheStudyIsReadyOrGone)
{
    server.profile = L"HSM";
    CVDataStudyInfo* study = Load(L"3.1", {2, 2});
    study->ViewState().SetHSMStatus(1);
    ASSERT_EQ(bar.OpenThumbnail(L"3.1", 0, 0, nullptr), 2);
    EXPECT_EQ(bar.IsHsmTimerRunning(), 1);
    bar.SendMessage(WM_TIMER, CVThumbnailContainer::kHsmTimer, 0);
    EXPECT_EQ(bar.IsHsmTimerRunning(), 1);
    study->ViewState().SetHSMStatus(2);
    bar.SendMessage(WM_TIMER, CVThumbnailContainer::kHsmTimer, 0);
    EXPECT_EQ(bar.IsHsmTimerRunning(), 0);
    EXPECT_EQ(bar.GetCurrentStudyUID(), CString(L"3.1"));

    // A study that leaves the data manager while it is fetched ends the poll.
    CVDataStudyInfo* other = Load(L"3.2", {1});
    other->ViewState().SetHSMStatus(1);
    bar.ClearThumbnails();
    ASSERT_EQ(bar.OpenThumbnail(L"3.2", 0, 0, nullptr), 2);
    ASSERT_EQ(bar.IsHsmTimerRunning(), 1);
    bar.ClearThumbnails();
    CVDataManager::Instance().ReleaseAll();
    bar.SendMessage(WM_TIMER, CVThumbnailContainer::kHsmTimer, 0);
    EXPECT_EQ(bar.IsHsmTimerRunning(), 0);
}

namespace thumbnailbartest {

CRect ScreenRect(CWnd* window)
{
    CRect rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->GetWindowRect(&rect);
    return rect;
}

} // namespace thumbnailbartest

// On an X server of its own: the bar of a study of twelve series shows its background, the
// four shift buttons, the tab strip and ten cells; clicks posted to the next button step on
// until the last thumbnail shows, where the button goes disabled.
TEST_F(ThumbnailBarTest, OnScreenTheBarShowsButtonsTabsAndCellsAndTheNextButtonTurnsThePages)
{
    using namespace thumbnailbartest;
    if (!screenprobe::OnOwnServer("THUMBNAIL_BAR_XVFB")) {
        screenprobe::RunOnOwnServer("THUMBNAIL_BAR_XVFB");
        return;
    }
    using screenprobe::Pump;
    using screenprobe::Shot;
    auto shotFile = [](const char* name) {
        return std::filesystem::temp_directory_path() / (std::string("thumbnail-bar-") + name + ".ppm");
    };
    const COLORREF background = RGB(108, 111, 133);
    std::vector<int> twelve(12, 1);
    Load(L"4.4", twelve);
    ASSERT_EQ(bar.OpenThumbnail(L"4.4", 0, 0, nullptr), 2);
    bar.Invalidate();
    Pump(400);
    CVThumbnailWnd* window = bar.GetThumbnailWnd();
    window->RedrawWnd(-1, CRect());

    const CRect strip = ScreenRect(&bar);
    ASSERT_EQ(strip.Width(), 100);
    const CRect cells = ScreenRect(window);
    ASSERT_FALSE(cells.IsRectEmpty());
    const CRect tab = ScreenRect(bar.GetTabCtrl());
    ASSERT_FALSE(tab.IsRectEmpty());
    EXPECT_GE(tab.top, cells.bottom);
    CVThumbnailView* view = bar.GetThumbnailView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCellCount(), 10);
    const auto cellOnScreen = [&](int c) {
        return view->GetCellRectInView(c) + view->GetPosition().TopLeft() + cells.TopLeft();
    };
    // The shot once every cell shows its thumbnail: the server paints in its own time.
    Shot before;
    ASSERT_TRUE(screenprobe::TakeShot(shotFile("before"), before));
    screenprobe::ShotShowing(shotFile("before"), before, [&](const Shot& shot) {
        for (int c = 0; c < 10; ++c)
            if (shot.Differing(cellOnScreen(c), RGB(0, 0, 0)) <= 20)
                return false;
        return shot.Differing(tab, background) > 50;
    });
    // The bar's own background beside its children: sampled just inside its right edge,
    // between the top buttons and the thumbnail window.
    EXPECT_EQ(before.Colour(strip.right - 1, (strip.top + cells.top) / 2), background);
    // Each shift button is drawn over the bar: pixels of another colour than the bar's.
    for (UINT id : {CVThumbnailContainer::kOneBackId, CVThumbnailContainer::kPageBackId,
                    CVThumbnailContainer::kOneForwardId, CVThumbnailContainer::kPageForwardId}) {
        const CRect button = ScreenRect(bar.GetButton(id));
        ASSERT_FALSE(button.IsRectEmpty()) << id;
        EXPECT_GT(before.Differing(button, background), 20) << id;
    }
    // The tab strip is drawn (its caption and edges); each of the ten cells shows its
    // thumbnail (here the mark of an image that cannot be read) on the black window.
    EXPECT_GT(before.Differing(tab, background), 50);
    for (int c = 0; c < 10; ++c)
        EXPECT_GT(before.Differing(cellOnScreen(c), RGB(0, 0, 0)), 20) << c;

    // A click posted to the next button steps one thumbnail on; the steps end ten before the
    // last thumbnail, where the button goes disabled.
    CEXButton* next = bar.GetButton(CVThumbnailContainer::kNextId);
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(ScreenRect(next).IsRectEmpty());
    ASSERT_TRUE(next->IsWindowEnabled());
    next->PostMessage(BM_CLICK, 0, 0);
    Pump(300);
    EXPECT_EQ(window->GetFirstIndex(), 1);
    for (int i = 0; i < 3; ++i)
        next->PostMessage(BM_CLICK, 0, 0);
    Pump(300);
    EXPECT_EQ(window->GetFirstIndex(), 2);
    EXPECT_FALSE(next->IsWindowEnabled());
}
