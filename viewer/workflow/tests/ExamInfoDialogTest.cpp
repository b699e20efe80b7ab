// The exam-information column list over a test configuration: the rows each kind offers from
// its stored order (ids not offered dropped, the newer ids appended and written at once), the
// check marks from the toolbox data manager, Up and Down, and what OK writes (read by xmllint);
// the container's placement towards the inside of its bounds.
#include "api/config/VToolboxDataManager.h"
#include "api/config/tests/ConfigTestHost.h"
#include "ui/UiThread.h"
#include "ui/WinStyles.h"
#include "ui/Wnd.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDlgExamInfo.h"
#include "viewer/workflow/VDlgExamInfoContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace examinfodialogtest {

// The toolbox manager decides which rows are checked, and the settings hold the stored lists and
// orders. Tests fill the two separately, so ids added to one have to be matched by hand in the
// other.
struct Host {
    configtest::Lookups lookups;
    configtest::Settings settings;
    CVToolboxDataManager toolbox;
    explicit Host(const std::string& general)
    {
        CVViewerMLSupport::LoadStringTable();
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerToolboxDataManager, &toolbox);
        EXPECT_TRUE(settings.Load("<viewer_config>" + general + "</viewer_config>"));
    }
};

// The hosted list is a child window: it takes a parent.
struct Parent : CWnd {
    Parent() { CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 400, 400, nullptr, 0); }
    ~Parent() override
    {
        // Destroys the window while the object is still a whole Parent. Tests declare it before
        // the dialog, so the dialog object goes first.
        if (GetSafeHwnd() != nullptr)
            DestroyWindow();
    }
};

// Each row carries its column id as item data, so the order can be checked without depending on
// the displayed texts.
std::vector<int> RowIds(CVDlgExamInfo& dialog)
{
    std::vector<int> ids;
    for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
        ids.push_back(static_cast<int>(dialog.GetList().GetItemData(row)));
    return ids;
}

// Gives the checked ids in row order, which is also the order in which ApplyColumnSelection stores
// them.
std::vector<int> CheckedIds(CVDlgExamInfo& dialog)
{
    std::vector<int> ids;
    for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
        if (dialog.GetList().GetCheck(row))
            ids.push_back(static_cast<int>(dialog.GetList().GetItemData(row)));
    return ids;
}

TEST(ExamInfoDialog, CandidatesFollowTheStoredOrderAndAppendTheNewerIds)
{
    // In the first row 1 and 2 are not offered to kind 1, 9 and 5 keep their order, and 18 to 21
    // are appended. In the sixth row "abc" reads as 0, which kind 0 offers, 99 and -3 are dropped,
    // and the second 5 and the 0 from "x7" are repeats. An order naming one id of a newer group,
    // such as 19 or 16, gets no more of that group.
    const struct {
        const char* name;
        int kind;
        const wchar_t* order; // null: no order element
        std::vector<int> ids;
        bool upgraded;
    } cases[] = {
        {"kind 1 drops ids not offered and appends", 1, L"1/2/9/5/", {9, 5, 18, 19, 20, 21}, true},
        {"kind 0 without an order", 0, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20}, false},
        {"kind 2 without an order offers all", 2, nullptr,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, false},
        {"a complete order is kept", 0, L"20/19/18/17/16/0/", {20, 19, 18, 17, 16, 0}, false},
        {"one of a group is enough", 2, L"19/16/21/3/", {19, 16, 21, 3}, false},
        {"unknown, negative, repeated and non-numeric ids", 0, L"99/-3/abc/5/5/x7/", {0, 5, 18, 19, 20, 16, 17}, true},
        {"an empty order", 1, L"", {18, 19, 20, 21}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unset.
        bool upgraded = !c.upgraded;
        // A null pointer and an empty text mean different things: without an order all offered ids
        // are listed and nothing counts as upgraded, while an empty order receives only the newer
        // ids and does.
        const CString order = c.order != nullptr ? CString(c.order) : CString();
        EXPECT_EQ(CVDlgExamInfo::CandidateIds(c.kind, c.order != nullptr ? &order : nullptr, upgraded), c.ids);
        EXPECT_EQ(upgraded, c.upgraded);
    }
}

TEST(ExamInfoDialog, TheListShowsTheRowsCheckedByTheManagerAndAnUpgradeIsWrittenAtOnce)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Exam_Information><Related_Exam>9/1/5/</Related_Exam>"
              "<Related_Exam_Order>1/2/9/5/</Related_Exam_Order></Exam_Information></General>");
    for (const int id : {9, 1, 5})
        host.toolbox.AddRelatedExamInfo(id);
    Parent parent;
    CVDlgExamInfo dialog(1, &parent, 2);
    ASSERT_TRUE(dialog.Create(CVDlgExamInfo::kTemplateId, &parent));
    EXPECT_EQ(RowIds(dialog), (std::vector<int>{9, 5, 18, 19, 20, 21}));
    EXPECT_EQ(CheckedIds(dialog), (std::vector<int>{9, 5})) << "1 is not offered to kind 1";
    // Row 0 holds id 9, and its text is string 1099 with one space in front.
    EXPECT_EQ(std::wstring(dialog.GetList().GetItemText(0, 0).GetString()),
              L" " + std::wstring(CVViewerMLSupport::GetString(1099).GetString()));
    const auto file = host.settings.Write("exam-info-upgrade.xml");
    // No OK is needed for this: creating the dialog wrote the completed order. The list of chosen
    // columns was rewritten with it, which drops id 1 from "9/1/5/" because kind 1 has no row for
    // it.
    EXPECT_EQ(configtest::XPath(file, "string(//Exam_Information/Related_Exam_Order)"), "9/5/18/19/20/21/");
    EXPECT_EQ(configtest::XPath(file, "string(//Exam_Information/Related_Exam)"), "9/5/");
    EXPECT_GE(host.settings.saves, 1);
    dialog.DestroyWindow();
}

TEST(ExamInfoDialog, UpDownAndApplyWriteTheListAndTheOrder)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Exam_Information><Opened_Exam>0/9/</Opened_Exam>"
              "<Opened_Exam_Order>0/9/2/18/19/20/16/17/</Opened_Exam_Order></Exam_Information></General>");
    host.toolbox.AddExamInfo(0);
    host.toolbox.AddExamInfo(9);
    Parent parent;
    CVDlgExamInfo dialog(0, &parent, 2);
    ASSERT_TRUE(dialog.Create(CVDlgExamInfo::kTemplateId, &parent));
    CEXListCtrl& list = dialog.GetList();
    ASSERT_EQ(list.GetItemCount(), 8);
    // Up on the first row and Down on the last change nothing.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.MoveSelectedUp();
    EXPECT_EQ(RowIds(dialog).front(), 0);
    // The selection is taken off row 0 before row 7 is selected, so that only one row is selected
    // when the move is made.
    list.SetItemState(0, 0, LVIS_SELECTED);
    list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
    dialog.MoveSelectedDown();
    EXPECT_EQ(RowIds(dialog).back(), 17);
    list.SetItemState(7, 0, LVIS_SELECTED);
    // Row 2 (patient name) up, checked with it; row 0 unchecked.
    list.SetCheck(2, TRUE);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    dialog.MoveSelectedUp();
    EXPECT_EQ(RowIds(dialog), (std::vector<int>{0, 2, 9, 18, 19, 20, 16, 17}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1) << "the moved row stays selected";
    list.SetCheck(0, FALSE);
    dialog.ApplyColumnSelection(FALSE);
    // Asserted, not just expected, because the next lines read entries 0 and 1.
    ASSERT_EQ(host.toolbox.GetExamInfoCount(), 2);
    EXPECT_EQ(host.toolbox.GetExamInfo(0), 2);
    EXPECT_EQ(host.toolbox.GetExamInfo(1), 9);
    const auto file = host.settings.Write("exam-info-apply.xml");
    EXPECT_EQ(configtest::XPath(file, "string(//Exam_Information/Opened_Exam)"), "2/9/");
    EXPECT_EQ(configtest::XPath(file, "string(//Exam_Information/Opened_Exam_Order)"), "0/2/9/18/19/20/16/17/");
    // Everything unchecked: an empty list, the order with every id.
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetCheck(row, FALSE);
    dialog.ApplyColumnSelection(FALSE);
    EXPECT_EQ(host.toolbox.GetExamInfoCount(), 0);
    const auto empty = host.settings.Write("exam-info-empty.xml");
    EXPECT_EQ(configtest::XPath(empty, "string(//Exam_Information/Opened_Exam)"), "");
    // An absent element also reads as an empty string, so the count is what proves that the
    // emptied list is still written as an element.
    EXPECT_EQ(configtest::XPath(empty, "count(//Exam_Information/Opened_Exam)"), "1");
    EXPECT_EQ(configtest::XPath(empty, "string(//Exam_Information/Opened_Exam_Order)"), "0/2/9/18/19/20/16/17/");
    dialog.DestroyWindow();
}

TEST(ExamInfoDialog, WithoutTheSectionTheApplyMakesItUnderGeneral)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Other>x</Other></General>");
    host.toolbox.AddISTitleBarInfo(3);
    Parent parent;
    CVDlgExamInfo dialog(2, &parent, 2);
    ASSERT_TRUE(dialog.Create(CVDlgExamInfo::kTemplateId, &parent));
    EXPECT_EQ(dialog.GetList().GetItemCount(), 0) << "nothing to list without the section";
    // With no rows there is nothing checked, so applying replaces the toolbox list with an empty
    // one: the id 3 added above is gone afterwards.
    dialog.ApplyColumnSelection(FALSE);
    const auto file = host.settings.Write("exam-info-made.xml");
    EXPECT_EQ(configtest::XPath(file, "count(/viewer_config/General/Exam_Information/IS_Titlebar)"), "1");
    EXPECT_EQ(configtest::XPath(file, "string(/viewer_config/General/Other)"), "x") << "nothing else lost";
    EXPECT_EQ(host.toolbox.GetISTitleBarInfoCount(), 0);
    dialog.DestroyWindow();
}

TEST(ExamInfoDialog, TheContainerOpensTowardsTheInsideOfItsBounds)
{
    const CRect bounds(0, 0, 1000, 800);
    const CSize size(200, 300);
    // The window is 200 by 300. At x 900 it would reach 1100, past 1000, so its left edge becomes
    // 900 - 200 = 700. At y 700 it would reach 1000, past 800, so its top becomes 700 - 300 = 400.
    // The two axes are decided separately, and the last row flips both.
    const struct {
        CPoint point;
        CPoint corner;
    } cases[] = {
        {{100, 100}, {100, 100}}, // right of and below the point
        {{900, 100}, {700, 100}}, // to the left
        {{100, 700}, {100, 400}}, // upwards
        {{950, 750}, {750, 450}}, // near the bottom-right corner: to the upper left
    };
    for (const auto& c : cases) {
        const CPoint corner = CVDlgExamInfoContainer::Placement(c.point, size, bounds);
        EXPECT_EQ(corner.x, c.corner.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(corner.y, c.corner.y) << c.point.x << "," << c.point.y;
    }
}

} // namespace examinfodialogtest
