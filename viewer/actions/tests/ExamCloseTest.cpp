// Key C's exam close without a screen: what each close setting closes, the question and the
// additional-image box answered by the test, the study list shown next, the close report and
// the viewer ended when the last exam goes and the keys allow it.
#include "viewer/actions/tests/ActionTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/tests/QuietWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/workflow/VDlgExamClose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace examclosetest {

using viewertesthost::Parse;

constexpr UINT kShowStudyList = 1716;
constexpr UINT kExamClose = 1712;
constexpr UINT kReportClose = 10074;
constexpr UINT kMayCloseViewer = 10072;
constexpr UINT kViewerStays = 10038;

// Answers the close question and the additional-image box without showing them.
class AnsweringWindows : public QuietWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        if (dynamic_cast<CVDlgExamClose*>(dialog) != nullptr) {
            ++asked;
            return closeAnswer;
        }
        if (dynamic_cast<CXMsgBox*>(dialog) != nullptr) {
            ++boxes;
            return boxAnswer;
        }
        return QuietWindowSystem::DoModal(dialog);
    }
    INT_PTR closeAnswer = IDCANCEL;
    INT_PTR boxAnswer = 1;
    int asked = 0;
    int boxes = 0;
};

// The main window: counts the close commands posted to it.
class MainWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && wParam == SC_CLOSE) {
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

public:
    int closes = 0;
};

// A viewer frame without a window that notes the toolbox container's closing flag each time
// the close looks for its thumbnail bar.
class WatchedFrame : public CVViewerFrm {
public:
    explicit WatchedFrame(CVTBContainerData& container) : CVViewerFrm(0), m_container(container) {}
    CVThumbnailContainer* GetThumbnailContainer() const override
    {
        seen.push_back(m_container.IsClosing());
        return nullptr;
    }
    mutable std::vector<int> seen;

private:
    CVTBContainerData& m_container;
};

CWinApp* TestApp()
{
    if (AfxGetApp() == nullptr) {
        static CWinApp app(L"Halvex action tests");
    }
    return AfxGetApp();
}

// An opened study: key "K<n>", UID "1.<n>" (the study list's key is not the UID, as on a
// real list), the patient given, one CT series.
CVDataStudyInfo* MakeStudy(int n, const wchar_t* patient)
{
    CString text;
    text.Format(L"<study><study_key>K%d</study_key><study_instance_uid>1.%d</study_instance_uid>"
                L"<patient_id>%s</patient_id><modality>CT</modality><modify_dttm>M1</modify_dttm>"
                L"<series><series_instance_uid>1.%d.1</series_instance_uid><modality>CT</modality>"
                L"<instance><sop_instance_uid>1.%d.1.1</sop_instance_uid></instance></series></study>",
                n, n, patient, n, n);
    return new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
}

class ExamCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = corbant::SetWindowSystem(&windows);
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
        host.Global(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        host.Global(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
        host.Viewer(corbant::kViewerDataManager, &data);
        host.Viewer(corbant::kViewerLayoutManager, &layout);
        host.Viewer(corbant::kViewerToolboxDataManager, &toolbox);
        for (int n = 1; n <= 3; ++n) {
            data.AddLoadedStudy(MakeStudy(n, n < 3 ? L"P1" : L"P2"));
            CString uid;
            uid.Format(L"1.%d", n);
            data.RegisterOpenedStudy(uid);
        }
        data.SetCurrentStudyUID(L"1.1");
        app = TestApp();
        ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", 0, 0, 0, 100, 100, nullptr, 0));
        app->m_pMainWnd = &main;
    }
    void TearDown() override
    {
        app->m_pMainWnd = nullptr;
        main.DestroyWindow();
        data.ReleaseAll();
        corbant::SetWindowSystem(previous);
    }
    // The three studies opened anew, the fakes' records emptied.
    void Reset()
    {
        TearDown();
        studyList.sent.clear();
        info.events.clear();
        info.values.clear();
        main.closes = 0;
        SetUp();
    }
    // The closing settings of GUI_Option, read as the layout manager reads them at start.
    void Options(int confirm, int checkImages)
    {
        CString text;
        text.Format(L"<viewer_config><General><GUI_Option Confirm_before_close=\"%d\" "
                    L"Chk_Add_Img_Before_Closing=\"%d\"/></General></viewer_config>",
                    confirm, checkImages);
        ASSERT_TRUE(settings.Load(text));
        layout.Core().ReadGUIOptions();
    }
    void CloseSettings(int mode, int next)
    {
        toolbox.GetTBContainerData()->SetExamCloseMode(mode);
        toolbox.GetTBContainerData()->SetExamCloseNextOP(next);
    }
    std::set<std::string> Opened() const
    {
        std::set<std::string> keys;
        for (int i = 0; i < data.GetOpenedStudyCount(); ++i) {
            const CString key = data.GetStudyKeyAt(i);
            keys.insert(std::string(key.GetString(), key.GetString() + key.GetLength()));
        }
        return keys;
    }
    // Posted close commands reach the main window.
    int Closes()
    {
        AfxPumpPendingMessages();
        return main.closes;
    }

    viewertesthost::ScopedHost host;
    AnsweringWindows windows;
    corbant::IWindowSystem* previous = nullptr;
    actiontesthost::StudyList studyList;
    actiontesthost::SystemInfo info;
    viewertesthost::SettingManagerFake settings{viewertesthost::Scratch("exam_close_config.xml")};
    InfoFromServerFake server;
    CVDataManager data;
    CVLayoutManager layout;
    CVToolboxDataManager toolbox;
    CVSysHotKeyActionProcessor processor;
    CWinApp* app = nullptr;
    MainWindow main;
};

} // namespace examclosetest

using examclosetest::ExamCloseTest;

TEST_F(ExamCloseTest, EachCloseSettingClosesItsExamsAndTheStudyListComesNext)
{
    struct Case {
        int mode;
        std::set<std::string> left;
        int reports;
        const wchar_t* event;
    };
    // The current exam (1.1) alone, or every exam; each closed exam is reported to the study
    // list and, with key 10074, as a close event.
    // The patient of the active monitor: no monitor shows a study here, so nothing closes, yet
    // the close is reported and the study list comes.
    for (const Case& c : {Case{0, {"1.2", "1.3"}, 1, L"StudyClose"}, Case{1, {}, 3, L"StudyClose"},
                          Case{2, {"1.1", "1.2", "1.3"}, 0, L"PatientClose"}}) {
        SCOPED_TRACE(c.mode);
        Options(0, 0);
        CloseSettings(c.mode, 1);
        info.values[examclosetest::kReportClose] = 1;
        EXPECT_EQ(processor.ActionCloseExam(), 2);
        EXPECT_EQ(Opened(), c.left);
        EXPECT_EQ(windows.asked, 0) << "Confirm_before_close 0 asks nothing";
        EXPECT_EQ(studyList.Count(examclosetest::kExamClose), c.reports);
        EXPECT_EQ(studyList.Count(examclosetest::kShowStudyList), 1);
        ASSERT_EQ(info.events.size(), 1u);
        EXPECT_EQ(info.events[0], CString(c.event));
        EXPECT_EQ(Closes(), 0) << "key 10072 is not set: the viewer stays";
        Reset();
    }
}

TEST_F(ExamCloseTest, TheQuestionCancelledKeepsEveryExamAndOkClosesAsSet)
{
    Options(1, 0);
    CloseSettings(1, 1);
    windows.closeAnswer = IDCANCEL;
    EXPECT_EQ(processor.ActionCloseExam(), 2);
    EXPECT_EQ(windows.asked, 1);
    EXPECT_EQ(data.GetOpenedStudyCount(), 3);
    EXPECT_TRUE(studyList.sent.empty()) << "nothing closed, nothing shown";
    windows.closeAnswer = IDOK;
    EXPECT_EQ(processor.ActionCloseExam(), 2);
    EXPECT_EQ(windows.asked, 2);
    EXPECT_EQ(data.GetOpenedStudyCount(), 0);
    EXPECT_EQ(studyList.Count(examclosetest::kShowStudyList), 1);
    // Nothing open: C does nothing and asks nothing.
    EXPECT_EQ(processor.ActionCloseExam(), 2);
    EXPECT_EQ(windows.asked, 2);
}

TEST_F(ExamCloseTest, ImagesArrivedMeanwhileKeepTheExamsWhenTheUserSaysSo)
{
    Options(0, 1);
    CloseSettings(0, 1);
    studyList.answers[1514] =
        L"<worklist><study><study_info><study_key>K1</study_key><modify_dttm>M1</modify_dttm></study_info></study>"
        L"</worklist>";
    EXPECT_EQ(processor.ActionAdditionalImage(), 2);
    // Unchanged on the archive: no box, the exam closes.
    studyList.sent.clear();
    EXPECT_EQ(processor.ActionCloseExam(), 2);
    EXPECT_EQ(windows.boxes, 0);
    EXPECT_EQ(Opened(), (std::set<std::string>{"1.2", "1.3"}));
    // Changed: the box; "No" (2) keeps the exam, asks for nothing further and answers 0.
    data.SetCurrentStudyUID(L"1.2");
    studyList.answers[1514] =
        L"<worklist><study><study_info><study_key>K2</study_key><modify_dttm>M1</modify_dttm></study_info></study>"
        L"</worklist>";
    EXPECT_EQ(processor.ActionAdditionalImage(), 2);
    studyList.answers[1514] =
        L"<worklist><study><study_info><study_key>K2</study_key><modify_dttm>M9</modify_dttm></study_info></study>"
        L"</worklist>";
    windows.boxAnswer = 2;
    studyList.sent.clear();
    EXPECT_EQ(processor.ActionCloseExam(), 0);
    EXPECT_EQ(windows.boxes, 1);
    EXPECT_EQ(Opened(), (std::set<std::string>{"1.2", "1.3"}));
    EXPECT_EQ(studyList.Count(examclosetest::kShowStudyList), 0);
    // "Yes" closes it.
    windows.boxAnswer = 1;
    EXPECT_EQ(processor.ActionCloseExam(), 2);
    EXPECT_EQ(windows.boxes, 2);
    EXPECT_EQ(Opened(), (std::set<std::string>{"1.3"}));
}

TEST_F(ExamCloseTest, TheLastCloseEndsTheViewerOnlyWhenTheKeysAllowIt)
{
    struct Case {
        int mayClose;
        int stays;
        int mode;
        int closes;
    };
    // 10072 = 1 and 10038 = 0 end the viewer once nothing is open; an exam left, 10038 = 1 or
    // 10072 = 0 keep it.
    for (const Case& c : {Case{1, 0, 1, 1}, Case{1, 0, 0, 0}, Case{1, 1, 1, 0}, Case{0, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.mayClose << " " << c.stays << " " << c.mode);
        Options(0, 0);
        CloseSettings(c.mode, 1);
        info.values[examclosetest::kMayCloseViewer] = c.mayClose;
        info.values[examclosetest::kViewerStays] = c.stays;
        EXPECT_EQ(processor.ActionCloseExam(), 2);
        EXPECT_EQ(Closes(), c.closes);
        Reset();
    }
}

TEST_F(ExamCloseTest, TheNextExamIsAskedForOnlyWhenNothingIsLeftOpen)
{
    constexpr UINT kNextExam = 1731;
    struct Case {
        int mode;
        int asked;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.mode);
        Options(0, 0);
        CloseSettings(c.mode, 2);
        EXPECT_EQ(processor.ActionCloseExam(), 2);
        EXPECT_EQ(studyList.Count(kNextExam), c.asked);
        EXPECT_EQ(studyList.Count(examclosetest::kShowStudyList), 0);
        Reset();
    }
}

TEST_F(ExamCloseTest, AfterReadingTheListedExamsCloseInOneCall)
{
    Options(0, 0);
    // Keys of the study list and UIDs alike; an unknown key and empty pieces are passed over.
    EXPECT_EQ(processor.ActionCloseExamAfterReading(4, L"K1|nothing||1.3"), 2);
    EXPECT_EQ(Opened(), (std::set<std::string>{"1.2"}));
    // Out of range, or nothing named: nothing more closes.
    EXPECT_EQ(processor.ActionCloseExamAfterReading(5, L"K2"), 2);
    EXPECT_EQ(processor.ActionCloseExamAfterReading(0, L"K2"), 2);
    EXPECT_EQ(Opened(), (std::set<std::string>{"1.2"}));
    EXPECT_EQ(processor.ActionCloseExamAfterReading(1, L"K2"), 2);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(processor.ActionCloseExamAfterReading(2, CString()), 2) << "nothing open";
}

TEST_F(ExamCloseTest, ThePatientClosesWithTheClosingFlagUpAndDown)
{
    // Monitor 0 shows study 1.1 of patient P1: both of P1's exams go, P2's stays.
    CVTBContainerData& container = *toolbox.GetTBContainerData();
    auto& frame = *layout.AddViewerFrame(std::make_unique<examclosetest::WatchedFrame>(container));
    viewertesthost::MonitorFake screen({0, 0, 1024, 768}, &frame, 1);
    viewertesthost::MonitorManagerFake monitors;
    monitors.monitors.push_back(&screen);
    host.Global(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
    auto* shown = layout.AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
    shown->GetInfo().SetMonitors({0});
    int active = 0;
    layout.GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    struct Case {
        const char* name;
        int (*close)(CVSysHotKeyActionProcessor&);
    };
    const Case cases[] = {
        {"C with the patient setting",
         [](CVSysHotKeyActionProcessor& p) { return p.ActionCloseExam(); }},
        {"after reading, option 3",
         [](CVSysHotKeyActionProcessor& p) { return p.ActionCloseExamAfterReading(3, L"K1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options(0, 0);
        CloseSettings(2, 0);
        frame.SetMonitorStudyKey(L"1.1");
        frame.seen.clear();
        EXPECT_EQ(c.close(processor), 2);
        EXPECT_EQ(Opened(), (std::set<std::string>{"1.3"}));
        EXPECT_NE(std::find(frame.seen.begin(), frame.seen.end(), 1), frame.seen.end()) << "flag never up";
        EXPECT_EQ(container.IsClosing(), 0) << "flag left up";
        Reset();
    }
}
