// The themed report list and its themed header: row records kept apart from callers' words
// whatever the theme does later, colour sets and the cycle of row colours, cells with check
// boxes, icons and indents, grid lines at the column widths, the sort mark, and the plain list
// when no theme is set.
#include "ControlTestKit.h"
#include "Wendril/EXHeaderCtrl.h"
#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/URow4ListCtrl.h"
#include "ui/Bitmap.h"
#include "ui/ImageList.h"

#include <gtest/gtest.h>

namespace list_ctrl_test {

constexpr COLORREF kListBk = RGB(250, 240, 230);
constexpr COLORREF kRow1 = RGB(10, 200, 10);
constexpr COLORREF kRow2 = RGB(10, 10, 200);
constexpr COLORREF kGrid = RGB(200, 0, 100);
constexpr COLORREF kHeaderBk = RGB(90, 90, 20);
constexpr int kWidths[] = {60, 70, 80};

class ListCtrls : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_crBk = kListBk;
        m_theme.m_crGridLine = kGrid;
        m_headerTheme.m_crBk = kHeaderBk;
        m_theme.m_pHeaderTheme = &m_headerTheme;
    }
    void TearDown() override
    {
        if (::IsWindow(m_list.m_hWnd)) m_list.DestroyWindow();
    }
    void Make(DWORD style = 0, bool themed = true)
    {
        if (themed) m_list.SetTheme(&m_theme);
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(10, 10, 310, 210), &m_host, 900));
        for (int c = 0; c < 3; ++c) m_list.InsertColumn(c, L"", LVCFMT_LEFT, kWidths[c]);
    }
    void Rows(int n)
    {
        for (int i = 0; i < n; ++i) m_list.InsertItem(i, L"", -1);
    }
    // The host's pixel at the middle of a cell.
    COLORREF CellPixel(const CScreenShot& shot, int row, int col)
    {
        CRect r;
        m_list.GetSubItemRect(row, col, LVIR_BOUNDS, r);
        return shot.At(10 + (col == 0 ? r.left + 5 : r.CenterPoint().x), 10 + r.CenterPoint().y);
    }
    CTestHost m_host;
    CControlKit m_kit;
    CEXListCtrlTheme m_theme;
    CEXHeaderCtrlTheme m_headerTheme;
    CEXListCtrl m_list;
};

TEST_F(ListCtrls, RowRecordsHoldTheCallersWordAndTheIcons)
{
    Make();
    EXPECT_EQ(m_list.GetCountOfColumn(), 3);
    EXPECT_EQ(m_list.InsertItem(0, L"first", 5), 0);
    EXPECT_EQ(m_list.GetImage(0, 0, 0), 5);
    LVITEMW raw{};
    raw.mask = LVIF_IMAGE;
    raw.iItem = 0;
    ASSERT_TRUE(m_list.CListCtrl::GetItem(&raw));
    EXPECT_EQ(raw.iImage, -1); // the list view itself holds no image
    ASSERT_NE(m_list.GetRow4ListCtrl(0), nullptr);
    EXPECT_EQ(m_list.GetRow4ListCtrl(0)->GetColCount(), 3);
    EXPECT_TRUE(m_list.SetItemData(0, 4711));
    EXPECT_EQ(m_list.GetItemData(0), 4711u);
    LVITEMW read{};
    read.mask = LVIF_PARAM;
    read.iItem = 0;
    ASSERT_TRUE(m_list.GetItem(&read));
    EXPECT_EQ(read.lParam, 4711);
    // The data word follows SetItem whatever its mask says.
    m_list.SetItem(0, 0, LVIF_TEXT, L"renamed", 0, 0, 0, 0);
    EXPECT_EQ(m_list.GetItemData(0), 0u);
    EXPECT_EQ(m_list.GetItemText(0, 0), CString(L"renamed"));
    m_list.SetItem(0, 2, LVIF_IMAGE, L"", 8, 0, 0, 99);
    EXPECT_EQ(m_list.GetImage(0, 2, 0), 8);
    EXPECT_EQ(m_list.GetItemData(0), 99u);
    EXPECT_EQ(m_list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, 1, L"second", 0, 0, 3, 77), 1);
    EXPECT_EQ(m_list.GetItemData(1), 77u);
    EXPECT_EQ(m_list.GetImage(1, 0, 0), 3);
    EXPECT_EQ(m_list.GetItemData(m_list.GetItemCount()), 0u);
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetItemData(0), 77u);
}

TEST_F(ListCtrls, WithoutAThemeTheWordIsTheItemParameter)
{
    Make(0, false);
    m_list.InsertItem(0, L"plain", 2);
    EXPECT_EQ(m_list.GetRow4ListCtrl(0), nullptr);
    EXPECT_TRUE(m_list.SetItemData(0, 31));
    EXPECT_EQ(m_list.GetItemData(0), 31u);
    EXPECT_EQ(m_list.CListCtrl::GetItemData(0), 31u);
    EXPECT_EQ(m_list.SetItemBkCrSet(0, 0), 0);
    EXPECT_EQ(m_list.GetImage(0, 0, 0), -1);
}

TEST_F(ListCtrls, ATheme_SetOrRemovedWhileRowsExistNeverReadsAWordAsARecord)
{
    Make();
    m_list.InsertItem(0, L"themed", 4);
    m_list.SetItemData(0, 1000);
    m_list.SetTheme(static_cast<CEXListCtrlTheme*>(nullptr));
    // The row made with the theme keeps its record.
    EXPECT_EQ(m_list.GetItemData(0), 1000u);
    EXPECT_EQ(m_list.GetImage(0, 0, 0), 4);
    // A row made without one holds the caller's word, also once a theme is set again.
    m_list.InsertItem(1, L"plain", -1);
    m_list.SetItemData(1, 0x1234);
    m_list.SetTheme(&m_theme);
    EXPECT_EQ(m_list.GetItemData(1), 0x1234u);
    EXPECT_EQ(m_list.GetRow4ListCtrl(1), nullptr);
    EXPECT_EQ(m_list.SetItemBkCrSet(1, 0), 0);
    EXPECT_EQ(m_list.AddImage(1, 0, 3), 0);
    m_list.SetItem(1, 0, LVIF_PARAM, L"plain", -1, 0, 0, 0x5678);
    EXPECT_EQ(m_list.GetItemData(1), 0x5678u);
    m_list.InsertItem(2, L"themed again", -1);
    m_list.SetItemData(2, 7);
    EXPECT_EQ(m_list.GetItemData(2), 7u);
    m_list.Invalidate();
    m_list.UpdateWindow();
    // Every record goes with its row; the sanitizer build finds any left behind.
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(ListCtrls, BadIndexesGiveTheStatedResults)
{
    Make();
    Rows(2);
    struct Case {
        const char* what;
        int got;
        int want;
    };
    COLORREF c = 0;
    const Case cases[] = {
        {"SetIndent row", m_list.SetIndent(9, 0, 3), 0},
        {"SetIndent column", m_list.SetIndent(0, 3, 3), 0},
        {"GetIndent", m_list.GetIndent(-1, 0), 0},
        {"SetItemBkCrSet", m_list.SetItemBkCrSet(2, 0), 0},
        {"SetItemFontCrSet", m_list.SetItemFontCrSet(-1, 0), 0},
        {"GetTextBkColor", m_list.GetTextBkColor(1, c), 0},
        {"RemoveTextBkColor", m_list.RemoveTextBkColor(-1), 0},
        {"AddImage", m_list.AddImage(5, 0, 1), 0},
        {"SetImage", m_list.SetImage(5, 0, 0, 1), 0},
        {"GetImage", m_list.GetImage(0, 0, 4), -1},
        {"RemoveImage row", m_list.RemoveImage(5, 0, 0), 0},
        {"RemoveImage position", m_list.RemoveImage(0, 0, 7), 0},
        {"GetItemData", static_cast<int>(m_list.GetItemData(2)), 0},
        {"IsSelectedItem", m_list.IsSelectedItem(7), 0},
        {"DeleteItem", m_list.DeleteItem(9), 0},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.want) << k.what;
    EXPECT_EQ(m_list.GetRow4ListCtrl(2), nullptr);
    EXPECT_EQ(m_list.GetItemBkCrSet(0), nullptr);
    EXPECT_EQ(m_list.GetItemCustomBkCrSet(0), nullptr);
    EXPECT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.SetIndent(1, 2, 6), 1);
    EXPECT_EQ(m_list.GetIndent(1, 2), 6);
}

TEST_F(ListCtrls, RowColoursCycleAndColourSetsNamingNoSetFallBack)
{
    Make();
    Rows(8);
    m_list.AddTextBkColor(kRow1);
    m_list.AddTextBkColor(kRow2);
    EXPECT_EQ(m_list.GetCountOfTextBkColor(), 3);
    const int set = m_list.AddItemCustomBkCrSet(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    m_list.AddItemCustomBkCrSet(RGB(9, 9, 9), RGB(9, 9, 9), RGB(9, 9, 9));
    EXPECT_EQ(m_list.SetItemBkCrSet(7, set), 1);
    EXPECT_EQ(m_list.SetItemBkCrSet(4, 7), 1); // names no set: the row colours hold
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    shot.Save("list_rows");
    const COLORREF want[] = {kListBk, kRow1, kRow2, kListBk, kRow1, kRow2, kListBk, RGB(1, 2, 3)};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(CellPixel(shot, row, 1), want[row]) << "row " << row;
    // Selected without the focus.
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.Invalidate();
    const CScreenShot selected(m_host);
    EXPECT_EQ(CellPixel(selected, 1, 1), m_theme.m_crSelBkNoFocus);
    EXPECT_EQ(selected.Count(CRect(0, 0, 400, 300), kTestMagenta), 0);
}

TEST_F(ListCtrls, GridLinesLieAtTheColumnWidths)
{
    Make();
    Rows(3);
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    CRect row0;
    m_list.GetSubItemRect(0, 0, LVIR_BOUNDS, row0);
    CHeaderCtrl* header = m_list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect place;
    header->GetWindowRect(&place);
    m_list.ScreenToClient(&place);
    const int y = 10 + row0.top + row0.Height() * 2 + 3;
    int x = place.left;
    for (const int w : kWidths) {
        x += w;
        EXPECT_EQ(shot.At(10 + x, y), kGrid) << "column line at " << x;
        EXPECT_NE(shot.At(10 + x - 3, y), kGrid);
    }
    // Row lines one step apart.
    EXPECT_EQ(shot.At(10 + 20, 10 + row0.top - 1 + row0.Height()), kGrid);
    m_list.SetRedrawColumn(2);
    m_list.Invalidate();
    const CScreenShot noColumns(m_host);
    EXPECT_NE(noColumns.At(10 + place.left + kWidths[0], y), kGrid);
    EXPECT_EQ(noColumns.At(10 + 20, 10 + row0.top - 1 + row0.Height()), kGrid);
}

TEST_F(ListCtrls, RedrawColumnZeroLeavesBackgroundAndRowLines)
{
    Make();
    Rows(3);
    m_list.AddTextBkColor(kRow1);
    m_list.SetRedrawColumn(0);
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    EXPECT_EQ(shot.Count(CRect(0, 0, 400, 300), kRow1), 0);
    CRect row0;
    m_list.GetSubItemRect(0, 0, LVIR_BOUNDS, row0);
    EXPECT_EQ(shot.At(10 + 20, 10 + row0.top - 1 + row0.Height()), kGrid);
    EXPECT_EQ(shot.At(10 + 20, 10 + row0.CenterPoint().y), kListBk);
}

TEST_F(ListCtrls, CheckBoxesIconsAndIndentMoveTheCellContent)
{
    m_theme.m_pImageCheckBox = m_kit.Mark(); // 10 x 10: picture 0 clear, picture 1 checked
    Make();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    Rows(2);
    m_list.SetCheck(1, TRUE);
    // Three 8 x 8 icons in known colours.
    const COLORREF icons[] = {RGB(255, 128, 0), RGB(0, 128, 255), RGB(128, 0, 255)};
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap strip;
    strip.CreateBitmap(24, 8, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&strip);
    for (int i = 0; i < 3; ++i) mem.FillSolidRect(i * 8, 0, 8, 8, icons[i]);
    mem.SelectObject(old);
    CImageList images;
    images.Create(8, 8, ILC_COLOR32, 3, 0);
    ImageList_Add(images.GetSafeHandle(), static_cast<HBITMAP>(strip.m_hObject), nullptr);
    m_list.SetImageList(&images, LVSIL_SMALL);
    EXPECT_EQ(m_list.AddImage(0, 1, 2), 1);
    EXPECT_EQ(m_list.AddImage(0, 1, 0), 1);
    EXPECT_EQ(m_list.SetIndent(0, 1, 5), 1);
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    shot.Save("list_cells");
    CRect c0, c1;
    m_list.GetSubItemRect(0, 0, LVIR_BOUNDS, c0);
    m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, c1);
    const int cy = 10 + c0.CenterPoint().y;
    // Check box right after the cell margin: row 0 clear, row 1 checked.
    EXPECT_EQ(shot.At(10 + c0.left + 2 + 5, cy), FaceColor(0, 0));
    CRect r1;
    m_list.GetSubItemRect(1, 0, LVIR_BOUNDS, r1);
    EXPECT_EQ(shot.At(10 + r1.left + 2 + 5, 10 + r1.CenterPoint().y), FaceColor(0, 1));
    // Column 1: left edge + 1, margin 2, indent 5, then the icons touching.
    const int x0 = 10 + c1.left + 1 + 2 + 5;
    EXPECT_EQ(shot.At(x0 + 3, cy), icons[2]);
    EXPECT_EQ(shot.At(x0 + 8 + 3, cy), icons[0]);
    EXPECT_EQ(shot.At(x0 - 2, cy), kListBk);
    m_list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListCtrls, EnsureVisibleLeavesTheScrollPosition)
{
    Make();
    Rows(40);
    const int top = m_list.GetTopIndex();
    EXPECT_GT(m_list.GetCountPerPage(), 0);
    EXPECT_EQ(m_list.EnsureVisible(35, FALSE), 1);
    EXPECT_EQ(m_list.GetTopIndex(), top);
}

TEST_F(ListCtrls, OwnerDrawnRowsArePaintedByTheControl)
{
    m_theme.m_pFont = m_kit.Font(RGB(0, 0, 0));
    Make(LVS_OWNERDRAWFIXED);
    Rows(3);
    m_list.AddTextBkColor(kRow1);
    m_list.Invalidate();
    const CScreenShot shot(m_host);
    EXPECT_EQ(CellPixel(shot, 1, 1), kRow1);
    EXPECT_EQ(CellPixel(shot, 0, 2), kListBk);
}

TEST(EXListCtrl, WithoutAThemeItPaintsAsThePlainList)
{
    CTestHost host;
    CListCtrl plain;
    CEXListCtrl themed;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 195, 145), &host, 1));
    ASSERT_TRUE(themed.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(205, 5, 395, 145), &host, 2));
    for (CListCtrl* l : {&plain, static_cast<CListCtrl*>(&themed)}) {
        l->SetBkColor(0x00FDE4D6);
        l->SetTextColor(0x0055524F);
        l->SetTextBkColor(0x00FDE4D6);
        l->InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
        l->InsertColumn(1, L"Date", LVCFMT_LEFT, 80);
        l->InsertItem(0, L"Row");
    }
    const CScreenShot shot(host);
    int differ = 0;
    for (int y = 5; y < 145; ++y)
        for (int x = 5; x < 195; ++x) differ += shot.At(x, y) != shot.At(x + 200, y);
    EXPECT_EQ(differ, 0);
    themed.DestroyWindow();
    plain.DestroyWindow();
}

// ---- the header -------------------------------------------------------------------------

TEST_F(ListCtrls, TheHeaderIsTheListsOwnChildAndThemed)
{
    Make();
    const HWND header = ::GetDlgItem(m_list, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(header), &m_list.GetEXHeaderCtrl());
    EXPECT_EQ(m_list.GetEXHeaderCtrl().GetTheme(), &m_headerTheme);
    EXPECT_EQ(m_list.GetEXHeaderCtrl().GetItemCount(), 3);
    CRect r;
    EXPECT_TRUE(m_list.GetEXHeaderCtrl().GetItemRect(1, &r));
    EXPECT_EQ(r.Width(), kWidths[1]);
    EXPECT_FALSE(m_list.GetEXHeaderCtrl().GetItemRect(3, &r));
}

TEST_F(ListCtrls, SortMarkRefusals)
{
    Make();
    m_list.InsertColumn(3, L"", LVCFMT_LEFT, 30);
    m_list.InsertColumn(4, L"", LVCFMT_LEFT, 30);
    CEXHeaderCtrl& header = m_list.GetEXHeaderCtrl();
    int column = 0;
    UINT mark = 0;
    EXPECT_EQ(header.SetSortMark(1, CEXHeaderCtrl::SORT_FIRST, TRUE), 0); // no sort mark image yet
    EXPECT_EQ(header.GetSortMark(column, mark), 0);
    m_headerTheme.m_pImageSortMark = m_kit.Mark();
    header.SetTheme(&m_headerTheme);
    struct Case {
        int column;
        UINT mark;
        int result;
        int column_after;
        UINT mark_after;
    };
    const Case cases[] = {
        {2, 3, 1, 2, 3}, {5, 2, 0, 2, 3}, {2, 1, 1, 2, 1}, {-1, 2, 1, -1, 2}, {4, 2, 1, 4, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(header.SetSortMark(c.column, c.mark, TRUE), c.result) << c.column;
        EXPECT_EQ(header.GetSortMark(column, mark), 1);
        EXPECT_EQ(column, c.column_after);
        EXPECT_EQ(mark, c.mark_after);
    }
}

TEST_F(ListCtrls, HeaderPaintsColumnsTheSortMarkAndTheTrailingArea)
{
    m_headerTheme.m_pImageColumn = m_kit.Face(4);
    m_headerTheme.m_pImageTrailing = m_kit.Face(5);
    m_headerTheme.m_pImageSortMark = m_kit.Mark();
    Make();
    CEXHeaderCtrl& header = m_list.GetEXHeaderCtrl();
    ASSERT_EQ(header.SetSortMark(1, CEXHeaderCtrl::SORT_SECOND, TRUE), 1);
    header.SetCheckBox(0, 3, TRUE);
    header.SetFilterMark(2, 2, TRUE);
    header.Invalidate();
    CRect place, r1;
    header.GetWindowRect(&place);
    m_host.ScreenToClient(&place);
    header.GetItemRect(1, &r1);
    const CScreenShot shot(m_host);
    shot.Save("list_header");
    const int y = place.top + place.Height() / 2;
    EXPECT_EQ(shot.At(place.left + 5, place.top + 1), FaceColor(0, 4)); // column picture, state 0
    // The sort mark at the right of column 1 inside the text margin: picture 1.
    EXPECT_EQ(shot.At(place.left + r1.right - 2 - 5, y), FaceColor(0, 1));
    EXPECT_EQ(shot.At(place.left + r1.right - 2 - 12, y), FaceColor(0, 4));
    EXPECT_EQ(shot.At(place.left + 220, y), FaceColor(0, 5)); // trailing area
    header.SetSortMark(1, CEXHeaderCtrl::SORT_NONE, TRUE);
    header.EnableWindow(FALSE);
    header.Invalidate();
    const CScreenShot disabled(m_host);
    EXPECT_EQ(disabled.At(place.left + r1.right - 2 - 5, y), FaceColor(3, 4));
    EXPECT_EQ(disabled.Count(CRect(0, 0, 400, 300), kTestMagenta), 0);
}

TEST_F(ListCtrls, ANarrowColumnGivesTheSortMarkTheWholeCaption)
{
    m_headerTheme.m_pImageColumn = m_kit.Face(4);
    m_headerTheme.m_pImageSortMark = m_kit.Mark();
    Make();
    m_list.SetColumnWidth(0, 9); // caption area 5 pixels, mark 10 wide
    CEXHeaderCtrl& header = m_list.GetEXHeaderCtrl();
    header.SetSortMark(0, CEXHeaderCtrl::SORT_FIRST, TRUE);
    header.Invalidate();
    CRect place;
    header.GetWindowRect(&place);
    m_host.ScreenToClient(&place);
    const CScreenShot shot(m_host);
    const int y = place.top + place.Height() / 2;
    EXPECT_EQ(shot.At(place.left + 3, y), FaceColor(0, 0));
}

} // namespace list_ctrl_test
