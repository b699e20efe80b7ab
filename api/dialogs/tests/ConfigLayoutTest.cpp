// The cell-layout editor run as the 2D tool panel runs it: layouts made with New, the boxes and
// Save, refused when listed already, deleted, and the list stored on OK.
#include "api/dialogs/VDlgConfigLayout.h"
#include "api/dialogs/VWndConfigLayout.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "api/framework/IWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "ui/CommonControls.h"
#include "ui/ListViewConst.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace configlayouttest {

using Layout = std::pair<int, int>;

// An in-memory property manager for the dialog's layout list: reads answer the count and the entry
// ids, writes clear the list or append to it. `stored` is both the list offered at the start and
// the one left by OK.
class LayoutStore : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString) override { return nullptr; }
    int GetPropertyFirst(UINT id, void* out, void* extra) override
    {
        if (id == CVDlgConfigLayout::kLayoutCount) {
            *static_cast<int*>(out) = static_cast<int>(stored.size());
            return 2;
        }
        if (id == CVDlgConfigLayout::kLayoutAt) {
            // `extra` carries the index and `out` takes two ints, rows first. An index past the
            // end makes at() throw, so the test fails instead of reading stray memory.
            const Layout& layout = stored.at(static_cast<size_t>(*static_cast<int*>(extra)));
            static_cast<int*>(out)[0] = layout.first;
            static_cast<int*>(out)[1] = layout.second;
            return 2;
        }
        return 0;
    }
    int SetPropertyFirst(UINT id, void* in, void* extra) override
    {
        // Storing needs the clear before the adds; without it the new list would follow the old
        // one.
        if (id == CVDlgConfigLayout::kClearLayouts)
            stored.clear();
        if (id == CVDlgConfigLayout::kAddLayout) {
            stored.emplace_back(static_cast<int*>(in)[0], static_cast<int*>(in)[1]);
            // Keeps the flag that came with each added layout, in the order of the adds. Clearing
            // the layouts does not empty this record.
            lastFlags.push_back(*static_cast<int*>(extra));
        }
        return 2;
    }
    std::vector<Layout> stored;
    std::vector<int> lastFlags;
};

// The message box hook is a plain function without access to a test's locals, so the texts are
// gathered in a static list, which the test clears before it starts.
std::vector<CString>& Boxes()
{
    static std::vector<CString> boxes;
    return boxes;
}

// Records the text and answers OK at once, so that no message box waits for a user inside the
// modal loop.
int AnswerBox(LPCWSTR text, LPCWSTR, UINT, void*)
{
    Boxes().push_back(text);
    return IDOK;
}

// Runs the editor modally, lets `steps` act on the open window and then sends the `end` button,
// which closes it. The hook is removed and the window system restored before returning.
INT_PTR RunLayouts(CVDlgConfigLayout& dialog, const std::function<void(CVDlgConfigLayout&, HWND)>& steps, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    SetMessageBoxHook(&AnswerBox, nullptr);
    RunOnUiThreadAfter(50, [&] {
        steps(dialog, dialog.m_hWnd);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    SetMessageBoxHook(nullptr, nullptr);
    corbant::SetWindowSystem(previous);
    return result;
}

// CB_SETCURSEL does not notify the parent, so the selection change is sent by hand. The index
// counts from 0: index 1 in the row box means 2 rows.
void Choose(HWND dialog, int box, int index)
{
    HWND combo = ::GetDlgItem(dialog, box);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void Press(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// The first-column texts in list order; a row still being made shows as an empty text.
std::vector<CString> Rows(CVDlgConfigLayout& dialog)
{
    std::vector<CString> rows;
    for (int i = 0; i < dialog.List().GetItemCount(); ++i)
        rows.push_back(dialog.List().GetItemText(i, 0));
    return rows;
}

} // namespace configlayouttest

TEST(ConfigLayout, TextsReadBackAsTheirLayouts)
{
    // Two-digit numbers stand on either side and on both, so a reader that took a single digit
    // would fail.
    const struct {
        int rows, columns;
        const wchar_t* text;
    } cases[] = {{1, 1, L"1 X 1"}, {2, 3, L"2 X 3"}, {10, 12, L"10 X 12"}, {15, 15, L"15 X 15"}, {3, 10, L"3 X 10"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CVDlgConfigLayout::LayoutText(c.rows, c.columns), c.text);
        int rows = 0, columns = 0;
        CVDlgConfigLayout::ReadLayoutText(c.text, &rows, &columns);
        EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(c.rows, c.columns)) << CStringA(c.text).GetString();
    }
    // Starting from 0 shows that an empty text makes the reader write 1 by 1 and not just leave
    // the values alone.
    int rows = 0, columns = 0;
    CVDlgConfigLayout::ReadLayoutText(L"", &rows, &columns);
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(1, 1));
}

TEST(ConfigLayout, NewSaveDeleteAndOkStoreTheList)
{
    using namespace configlayouttest;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    LayoutStore store;
    store.stored = {{1, 1}, {2, 2}};
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&store));
    Boxes().clear();
    CVDlgConfigLayout dialog(nullptr);
    using D = CVDlgConfigLayout;
    std::vector<CString> afterSave, afterDuplicate, afterDelete;
    int previewRows = 0, previewColumns = 0;
    const INT_PTR result = RunLayouts(dialog, [&](D& d, HWND h) {
        EXPECT_EQ(Rows(d), (std::vector<CString>{L"1 X 1", L"2 X 2"}));
        // Fifteen entries, so indexes 0 to 14 stand for 1 to 15.
        EXPECT_EQ(::SendMessageW(::GetDlgItem(h, D::kRow), CB_GETCOUNT, 0, 0), 15);
        Press(h, D::kNew);
        EXPECT_EQ(d.GetMode(), 1);
        Choose(h, D::kRow, 1);
        Choose(h, D::kCol, 2);
        // Read before "Save": the preview follows the boxes as they change, here indexes 1 and 2
        // for 2 rows and 3 columns.
        previewRows = d.Preview()->Rows();
        previewColumns = d.Preview()->Columns();
        Press(h, D::kSave);
        afterSave = Rows(d);
        // The same layout again is refused.
        Press(h, D::kNew);
        Choose(h, D::kRow, 1);
        Choose(h, D::kCol, 2);
        Press(h, D::kSave);
        // The refused layout leaves its new row in place without a text, hence the fourth, empty
        // entry expected below.
        afterDuplicate = Rows(d);
        // Selecting another row drops the pending duplicate; deleting the last row selects the one before.
        d.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        // Selecting row 2 has removed the empty row. The selection then moves by way of row 0 to
        // row 1, so "Delete" takes away 2 X 2 and leaves 1 X 1 and 2 X 3.
        d.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        d.List().SetItemState(0, 0, LVIS_SELECTED);
        d.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        Press(h, D::kDelete);
        afterDelete = Rows(d);
        // Row 1 is now 2 X 3. It is the selection at OK, so GetLayout gives 2 and 3 and its add
        // carries flag 1, the other 0.
        d.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::make_pair(previewRows, previewColumns), std::make_pair(2, 3));
    EXPECT_EQ(afterSave, (std::vector<CString>{L"1 X 1", L"2 X 2", L"2 X 3"}));
    EXPECT_EQ(afterDuplicate, (std::vector<CString>{L"1 X 1", L"2 X 2", L"2 X 3", L""}));
    EXPECT_EQ(afterDelete, (std::vector<CString>{L"1 X 1", L"2 X 3"}));
    EXPECT_EQ(store.stored, (std::vector<Layout>{{1, 1}, {2, 3}}));
    EXPECT_EQ(store.lastFlags, (std::vector<int>{0, 1}));
    int rows = 0, columns = 0;
    dialog.GetLayout(&rows, &columns);
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(2, 3));
    ASSERT_FALSE(Boxes().empty());
    // Texts are kept in the order shown; the first must be string 9, and later ones are not
    // compared.
    EXPECT_EQ(Boxes()[0], CVAPIMLSupport::GetString(9));
}

TEST(ConfigLayout, ThePreviewDrawsDottedLinesAtWholeCellStepsInsideItsFrame)
{
    CDC screen;
    // The wrapper only borrows the screen's context; Detach at the end takes it back so that
    // ReleaseDC can give it up.
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen's context because a new memory context is monochrome and could not hold
    // the greys compared below.
    bitmap.CreateCompatibleBitmap(&screen, 100, 100);
    CBitmap* old = memory.SelectObject(&bitmap);
    const auto colourAt = [&](int x, int y) { return memory.GetPixel(x, y); };
    const COLORREF grey = RGB(160, 160, 160), frame = RGB(50, 50, 70);
    // Along a line, some pixels are the dots' grey and the gaps white.
    const auto dottedRow = [&](int y) {
        // Pixels 5 to 94 keep clear of the frame. Of these 90, a plain grey row has no white and a
        // solid white one has 90, so a count from 11 to 89 means dots with gaps.
        int white = 0;
        for (int x = 5; x < 95; ++x)
            white += colourAt(x, y) == RGB(255, 255, 255) ? 1 : 0;
        return white > 10 && white < 90;
    };
    const auto dottedColumn = [&](int x) {
        int white = 0;
        for (int y = 5; y < 95; ++y)
            white += colourAt(x, y) == RGB(255, 255, 255) ? 1 : 0;
        return white > 10 && white < 90;
    };
    // Three rows in 100 pixels put lines at 33 and 66, and two columns put one at 50. Row 50 lies
    // inside the middle cells, where just the vertical line crosses it.
    CVWndConfigLayout::Draw(memory, CRect(0, 0, 100, 100), 3, 2);
    EXPECT_TRUE(dottedRow(33));
    EXPECT_TRUE(dottedRow(66));
    EXPECT_FALSE(dottedRow(50));
    EXPECT_TRUE(dottedColumn(50));
    EXPECT_EQ(colourAt(20, 20), grey);
    // Pixels 0 and 3 on the left, 99 on the right and 96 at the bottom show that the frame is at
    // least four pixels wide.
    for (const POINT p : {POINT{0, 50}, POINT{3, 50}, POINT{50, 0}, POINT{99, 50}, POINT{50, 96}})
        EXPECT_EQ(colourAt(p.x, p.y), frame) << p.x << "," << p.y;
    // A single cell has a frame and no inner lines.
    CVWndConfigLayout::Draw(memory, CRect(0, 0, 100, 100), 1, 1);
    EXPECT_FALSE(dottedRow(33));
    EXPECT_FALSE(dottedColumn(50));
    EXPECT_EQ(colourAt(1, 1), frame);
    // With zero rows neither frame nor lines are drawn, just the grey ground, even with four
    // columns.
    CVWndConfigLayout::Draw(memory, CRect(0, 0, 100, 100), 0, 4);
    EXPECT_EQ(colourAt(1, 1), grey);
    EXPECT_EQ(colourAt(50, 50), grey);
    // The first bitmap goes back before `bitmap` is destroyed, since a bitmap must not be deleted
    // while selected.
    memory.SelectObject(old);
    ::ReleaseDC(nullptr, screen.Detach());
}
