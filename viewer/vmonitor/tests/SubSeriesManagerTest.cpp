// The sub-series dialog: a row per candidate stack with its cells as the user reads them, OK
// offered only for rows of one geometry, and the chosen rows handed back in list order.
#include "viewer/vmonitor/VSubSeriesManager.h"

#include "ui/CommonControls.h"
#include "ui/ListCtrl.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a square 512 x 512 stack with rows along x and columns along y, so each test changes just
// the field it is about. The frames are null pointers: only their number counts here, and nothing
// may dereference them.
SUBSERIES_CANDIDATE AxialStack(int frames, double spacing, double interval)
{
    SUBSERIES_CANDIDATE stack;
    stack.frames.assign(static_cast<size_t>(frames), nullptr);
    const double axial[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    std::copy(axial, axial + 6, stack.orientation);
    stack.pixelSpacing[0] = spacing;
    stack.pixelSpacing[1] = spacing;
    stack.bitsAllocated = 16;
    stack.columns = 512;
    stack.rows = 512;
    stack.interval = interval;
    return stack;
}

// Takes the stack by value, so the caller's copy stays axial. Moving one direction cosine from 0
// to 0.1 is enough to make another geometry.
SUBSERIES_CANDIDATE Tilted(SUBSERIES_CANDIDATE stack)
{
    stack.orientation[1] = 0.1;
    return stack;
}

// Converts character by character, which keeps ASCII text only; the cells and the caption compared
// here hold nothing else.
std::string Narrow(const CString& text)
{
    return std::string(text.GetString(), text.GetString() + text.GetLength());
}

} // namespace

TEST(SubSeriesManager, CellsShowCountFieldOfViewBitsOrientationAndInterval)
{
    SUBSERIES_CANDIDATE stack = AxialStack(40, 0.5, 2.5);
    stack.columns = 256;
    // The two spacings now differ, which shows which one goes with which side: 256 columns x 0.75
    // gives 192.00, and 512 rows x 0.5 gives 256.00.
    stack.pixelSpacing[0] = 0.75;
    stack.orientation[4] = 0.98765;
    const std::vector<std::string> cells = {"3", "40", "192.00 x 256.00", "16",
                                            "(1.00,0.00,0.00), (0.00,0.99,0.00)", "2.500"};
    // The row index 2 counts from zero while the first cell counts from one, hence "3".
    for (int column = 0; column < CVSubSeriesManager::kColumns; ++column)
        EXPECT_EQ(Narrow(CVSubSeriesManager::CellText(stack, 2, column)), cells[static_cast<size_t>(column)]) << column;
    EXPECT_EQ(Narrow(CVSubSeriesManager::CellText(AxialStack(1, 0.5, 0.0), 0, CVSubSeriesManager::kColumnFov)),
              "256.00 x 256.00");
}

TEST(SubSeriesManager, OnlyStacksOfOneGeometryGoTogether)
{
    const SUBSERIES_CANDIDATE a = AxialStack(50, 0.5, 5.0);
    SUBSERIES_CANDIDATE otherBits = AxialStack(20, 0.5, 10.0);
    otherBits.bitsAllocated = 8;
    // A copy of a with one field changed, so a refusal can only come from the row count.
    SUBSERIES_CANDIDATE otherMatrix = a;
    otherMatrix.rows = 256;
    const SUBSERIES_CANDIDATE otherSpacing = AxialStack(50, 0.6, 5.0);
    const SUBSERIES_CANDIDATE tilted = Tilted(a);
    // The last case puts the odd stack third, behind a matching pair, so comparing just the first
    // two would not pass.
    const struct {
        std::vector<const SUBSERIES_CANDIDATE*> chosen;
        bool compatible;
    } cases[] = {
        {{}, true},
        {{&a}, true},
        {{&a, &otherBits}, true},  // interval, count and bits are not compared
        {{&a, &otherMatrix}, false},
        {{&a, &otherSpacing}, false},
        {{&a, &tilted}, false},
        {{&otherBits, &a, &tilted}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CVSubSeriesManager::AreCompatible(cases[i].chosen), cases[i].compatible) << "case " << i;
}

TEST(SubSeriesManager, TheListOffersOkForCompatibleRowsAndHandsThemBackInListOrder)
{
    CVSubSeriesManager dialog;
    // Rows follow the order of adding across both calls: 0 and 1 are axial, 2 is the tilted one.
    dialog.AddCandidates({AxialStack(50, 0.5, 5.0), AxialStack(20, 0.5, 10.0)});
    dialog.AddCandidates({Tilted(AxialStack(30, 0.5, 5.0))});
    ASSERT_TRUE(dialog.Create(CVSubSeriesManager::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(Narrow(caption), "Sub Series Manager");
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(CVSubSeriesManager::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Narrow(list->GetItemText(1, CVSubSeriesManager::kColumnCount)), "20");
    EXPECT_EQ(Narrow(list->GetItemText(2, CVSubSeriesManager::kColumnOrientation)),
              "(1.00,0.10,0.00), (0.00,1.00,0.00)");
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);

    // Nothing chosen: OK leaves the question open.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dialog.GetSelectedIndices().empty());
    EXPECT_TRUE(dialog.IsWindowVisible());

    // Rows 2 and 0 differ in orientation, so OK must go grey as soon as both are selected.
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(dialog.IsSelectionCompatible());
    EXPECT_FALSE(ok->IsWindowEnabled());
    // A zero state under the LVIS_SELECTED mask clears that bit alone for row 2; row 0 stays
    // selected and pairs with row 1, which differs only in count and interval.
    list->SetItemState(2, 0, LVIS_SELECTED);
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(dialog.IsSelectionCompatible());
    EXPECT_TRUE(ok->IsWindowEnabled());
    // SendMessage returns after the dialog has handled the command, so the result can be read at
    // once.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.GetSelectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(dialog.IsWindowVisible()) << "confirmed, the dialog ends";
    dialog.DestroyWindow();
}
