// The study list with report buttons, in a host window of its own (the popup that holds it is
// not built), over a current study with two related exams, a fake privilege service and a fake
// report reader: which cells carry buttons and where, the privilege table, a report shown and
// hidden by a second press, scrolling and message 2025 hiding it, and reports posted to a list
// that goes before it takes them.
#include "Wendril/RImage.h"
#include "Ylvane/XToolTipEdit.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/ui/Pump.h"
#include "ui/ClientDC.h"
#include "ui/CommonControls.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/vmonitor/VReportButton.h"
#include "viewer/vmonitor/VStudyListCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace studylistctrltest {

CVDataStudyInfo* MakeStudy(const wchar_t* uid, const wchar_t* key, int status)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(L"<study><study_key>") + key + L"</study_key><study_instance_uid>" + uid +
                      L"</study_instance_uid></study>");
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    study->Record().SetStudyStatus(status);
    return study;
}

int g_dataObject = 0;

// The current study "1.2.1" (signed, 250) with the related exams "1.2.2" (260, not signed)
// "1.2.3" (340) and "1.2.4" (250, without a key).
struct ListHost {
    explicit ListHost(std::set<int> granted_) : granted(std::move(granted_))
    {
        current.reset(MakeStudy(L"1.2.1", L"K1", 250));
        current->Record().SetWDataObject(&g_dataObject);
        CVDataStudyInfo* second = MakeStudy(L"1.2.2", L"K2", 260);
        second->Record().SetWDataObject(&g_dataObject);
        current->AddRelatedExam(second, 0);
        CVDataStudyInfo* third = MakeStudy(L"1.2.3", L"K3", 340);
        third->Record().SetWDataObject(&g_dataObject);
        current->AddRelatedExam(third, 0);
        CVDataStudyInfo* keyless = MakeStudy(L"1.2.4", L"", 250);
        keyless->Record().SetWDataObject(&g_dataObject);
        current->AddRelatedExam(keyless, 0);
        CVReportButton::SetStudySource([this] { return current.get(); });
        CVReportButton::SetPrivilegeCheck([this](int privilege) { return granted.count(privilege) != 0 ? 1 : 0; });
        CVReportButton::SetReportReader([this](void* object, const CString& key, CString& report) {
            ++reads;
            report = L"Report of " + key + (object == &g_dataObject ? L"" : L" without its object");
            return true;
        });
        parent.CreateEx(0, AfxRegisterWndClass(0), L"study list", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                        nullptr);
        list = std::make_unique<CVStudyListCtrl>();
        list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent, 100);
        list->InsertColumn(0, L"Date", LVCFMT_LEFT, 120);
        list->InsertColumn(1, L"Report", LVCFMT_LEFT, 120);
        list->InsertColumn(2, L"Modality", LVCFMT_LEFT, 120);
        const wchar_t* uids[4] = {L"1.2.1", L"1.2.2", L"1.2.3", L"1.2.4"};
        for (int row = 0; row < 4; ++row) {
            list->InsertItem(row, L"date", -1);
            list->CreateItemControls(row, 1, uids[row], CString(L"Study ") + uids[row]);
        }
    }
    ~ListHost()
    {
        list.reset();
        parent.DestroyWindow();
        CVReportButton::SetStudySource({});
        CVReportButton::SetPrivilegeCheck({});
        CVReportButton::SetReportReader({});
    }
    // Presses the row's button as the user does.
    void Press(int row)
    {
        CVReportButton* button = list->FindReportButton(row, 1);
        ASSERT_NE(button, nullptr);
        ::SendMessageW(button->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::SendMessageW(button->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }
    bool TipShown(int row) { return list->FindItemControls(uidOf(row))->tooltip->IsWindowVisible() != FALSE; }
    static CString uidOf(int row) { return CString(L"1.2.") + std::to_wstring(row + 1).c_str(); }

    std::unique_ptr<CVDataStudyInfo> current;
    std::set<int> granted;
    int reads = 0;
    CWnd parent;
    std::unique_ptr<CVStudyListCtrl> list;
};

TEST(StudyListCtrl, RecordsAreFoundByStudyAndByCell)
{
    ASSERT_TRUE(MakeUiThread());
    ListHost host({});
    CVStudyListCtrl& list = *host.list;
    EXPECT_EQ(list.GetItemControlsCount(), 4);
    ASSERT_NE(list.FindItemControls(L"1.2.2"), nullptr);
    EXPECT_EQ(list.FindItemControls(L"1.2.2")->row, 1);
    EXPECT_EQ(list.FindItemControls(L"1.2.2"), list.FindItemControls(L"1.2.2"));
    EXPECT_EQ(list.FindItemControls(L""), nullptr);
    EXPECT_EQ(list.FindItemControls(L"9.9"), nullptr);
    EXPECT_EQ(list.FindItemControls(L"1.2.3")->caption, CString(L"Study 1.2.3"));
    EXPECT_NE(list.FindItemControls(L"1.2.3")->icon, nullptr);
    EXPECT_EQ(list.FindReportButton(2, 1), list.FindItemControls(L"1.2.3")->button.get());
    EXPECT_EQ(list.FindReportButton(2, 0), nullptr);
    EXPECT_EQ(list.FindReportButton(-1, 1), nullptr);
    EXPECT_EQ(list.FindReportButton(0, -1), nullptr);
    // A button for a study that is neither the current one nor related stays unbound.
    list.CreateItemControls(5, 1, L"7.7.7", L"other");
    EXPECT_EQ(list.FindReportButton(5, 1)->GetStudyUID(), CString());
    EXPECT_EQ(list.FindItemControls(L"7.7.7"), nullptr);
    list.DeleteItemControls();
    EXPECT_EQ(list.GetItemControlsCount(), 0);
    EXPECT_EQ(list.FindReportButton(0, 1), nullptr);
}

TEST(StudyListCtrl, TheReportRightFollowsThePrivileges)
{
    const struct {
        std::set<int> granted;
        int status;
        int right;
    } cases[] = {
        {{}, 250, 0},         {{302}, 250, 0},      {{101}, 260, 1},      {{101, 113}, 0, 1},
        {{113}, 240, 1},      {{113}, 250, 1},      {{113}, 340, 1},      {{113}, 350, 1},
        {{113}, 260, 0},      {{113}, 0, 0},        {{113}, 241, 0},
    };
    for (const auto& c : cases) {
        CVReportButton::SetPrivilegeCheck([&c](int privilege) { return c.granted.count(privilege) != 0 ? 1 : 0; });
        EXPECT_EQ(CVReportButton::CanViewReport(c.status), c.right) << c.status << " with " << c.granted.size();
    }
    // The system's own service grants 302 alone: no report right anywhere.
    CVReportButton::SetPrivilegeCheck({});
    EXPECT_EQ(CVReportButton::CanViewReport(250), 0);
}

TEST(StudyListCtrl, ButtonsSitInTheCellsOfColumnsAfterTheFirst)
{
    ASSERT_TRUE(MakeUiThread());
    ListHost host({113});
    CVStudyListCtrl& list = *host.list;
    list.CreateItemControls(0, 0, L"1.2.1", L"column 0");
    CClientDC dc(&list);
    for (int row = 0; row < 3; ++row) {
        CRect cell;
        ASSERT_TRUE(list.GetSubItemRect(row, 1, LVIR_BOUNDS, cell));
        const CRect before = cell;
        list.DrawCellControls(&dc, cell, row, 1);
        EXPECT_EQ(cell.left, before.left + CVStudyListCtrl::kTextOffset) << row;
        CVReportButton* button = list.FindReportButton(row, 1);
        CRect placed;
        button->GetWindowRect(&placed);
        list.ScreenToClient(&placed);
        EXPECT_EQ(placed.Width(), CVStudyListCtrl::kButtonWidth);
        EXPECT_EQ(placed.left, before.left);
        EXPECT_EQ(placed.Height(), before.Height());
        // 250 and 340 carry the right under privilege 113, 260 does not.
        EXPECT_EQ(button->IsWindowEnabled() != FALSE, row != 1) << row;
        EXPECT_EQ(button->IsWindowVisible() != FALSE, before.top > 0) << row;
    }
    // Column 0 never draws its button, and a cell without a button keeps its text area.
    CRect first;
    ASSERT_TRUE(list.GetSubItemRect(0, 0, LVIR_BOUNDS, first));
    const CRect kept = first;
    list.DrawCellControls(&dc, first, 0, 0);
    EXPECT_EQ(first, kept);
    CRect third;
    ASSERT_TRUE(list.GetSubItemRect(0, 2, LVIR_BOUNDS, third));
    const CRect keptThird = third;
    list.DrawCellControls(&dc, third, 0, 2);
    EXPECT_EQ(third, keptThird);
}

TEST(StudyListCtrl, APressShowsTheReportAndASecondHidesIt)
{
    ASSERT_TRUE(MakeUiThread());
    ListHost host({113});
    host.Press(0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return host.TipShown(0); })) << "no report shown";
    EXPECT_EQ(host.reads, 1);
    EXPECT_EQ(host.list->FindItemControls(L"1.2.1")->tooltip->GetEdit().GetSafeHwnd() != nullptr, true);
    host.Press(0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return !host.TipShown(0); })) << "the second press kept it";
    // Another row's report hides the first.
    host.Press(0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return host.TipShown(0); }));
    host.Press(2);
    ASSERT_TRUE(testkit::PumpUntil([&] { return host.TipShown(2); }));
    EXPECT_FALSE(host.TipShown(0)) << "one report at a time";
    EXPECT_EQ(host.reads, 4);
    host.Press(3);
    testkit::PumpFor(std::chrono::milliseconds(0));
    EXPECT_EQ(host.reads, 4) << "the exam without a key loads nothing";
    EXPECT_TRUE(host.TipShown(2));
    // Scrolling hides it, and so does 2025.
    ::SendMessageW(host.list->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(host.TipShown(2));
    host.Press(0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return host.TipShown(0); }));
    EXPECT_EQ(::SendMessageW(host.list->m_hWnd, CVStudyListCtrl::kMsgHideReportTips, 0, 0), 0);
    EXPECT_FALSE(host.TipShown(0));
    // Without the right a press reads nothing.
    const int reads = host.reads;
    host.Press(1);
    testkit::PumpFor(std::chrono::milliseconds(0));
    EXPECT_EQ(host.reads, reads);
    EXPECT_FALSE(host.TipShown(1));
}

TEST(StudyListCtrl, PostedReportsAreFreedByAListThatGoes)
{
    ASSERT_TRUE(MakeUiThread());
    ListHost host({101});
    // Posted and never handled: the list's end frees them (the leak checker of the CI build
    // reports them otherwise).
    host.Press(0);
    host.Press(1);
    EXPECT_EQ(host.reads, 2);
    host.list->DestroyWindow();
    EXPECT_EQ(host.list->GetItemControlsCount(), 0);
    // A report for a study the list has no record of is dropped.
    ListHost other({101});
    ::SendMessageW(other.list->m_hWnd, CVStudyListCtrl::kMsgShowReport, reinterpret_cast<WPARAM>(new CString(L"9.9")),
                   reinterpret_cast<LPARAM>(new CString(L"text")));
    EXPECT_FALSE(other.TipShown(0));
    ::SendMessageW(other.list->m_hWnd, CVStudyListCtrl::kMsgShowReport, 0, 0);
}

} // namespace studylistctrltest
