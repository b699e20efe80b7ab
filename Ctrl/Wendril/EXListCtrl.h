// The themed report list: paints its rows and cells itself with per-row colour sets, a cycle
// of row colours, grid lines, a themed check box, several icons and an indent per cell. A row
// made while a theme is set carries a record of the control (the caller's data word, the
// row's colour sets and its cells); a row made without one carries the caller's word. Which
// of the two a row has is decided when the row is made and kept, whatever the theme does
// later, so no caller's word is ever taken for a record.
#pragma once

#include "Wendril/EXHeaderCtrl.h"
#include "Wendril/WendrilExport.h"
#include "ui/ListCtrl.h"
#include "ui/Rect.h"

#include <map>
#include <memory>
#include <vector>

class CEXHeaderCtrlTheme;
class CEXListCtrlTheme;
class CFont;
class CPaintDC;
class CURow4ListCtrl;
class ITheme;

struct SItemBkCrSet {
    COLORREF crNormal;
    COLORREF crSelFocus;
    COLORREF crSelNoFocus;
};

struct SItemFontCrSet {
    COLORREF crNormal;
    COLORREF crSelFocus;
    COLORREF crSelNoFocus;
};

class WENDRIL_EXPORT CEXListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CEXListCtrl)
public:
    CEXListCtrl();
    ~CEXListCtrl() override;

    void SetTheme(CEXListCtrlTheme* theme);
    void SetTheme(ITheme* theme);
    CEXListCtrlTheme* GetTheme() const { return m_pTheme; }
    void Init();
    void SetHeaderTheme(CEXHeaderCtrlTheme* theme);
    void SetHeaderTheme(ITheme* theme);
    CEXHeaderCtrl& GetEXHeaderCtrl() { return m_header; }

    int InsertItem(int item, LPCWSTR text, int image);
    int InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM param);
    int InsertItem(const LVITEMW* item);
    BOOL SetItem(int item, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM param);
    BOOL SetItem(const LVITEMW* item);
    BOOL GetItem(LVITEMW* item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    // The row's record; null for a row that has none or cannot be read.
    CURow4ListCtrl* GetRow4ListCtrl(int item) const;
    int IsSelectedItem(int item) const;
    int GetCountOfColumn() const;

    int AddItemCustomBkCrSet(COLORREF normal, COLORREF selFocus, COLORREF selNoFocus);
    int AddItemCustomFontCrSet(COLORREF normal, COLORREF selFocus, COLORREF selNoFocus);
    int SetItemBkCrSet(int item, int index);
    int SetItemFontCrSet(int item, int index);
    SItemBkCrSet* GetItemBkCrSet(int item) const;
    SItemFontCrSet* GetItemFontCrSet(int item) const;
    int GetCountOfItemCustomBkCrSet() const { return static_cast<int>(m_bkSets.size()); }
    SItemBkCrSet* GetItemCustomBkCrSet(int index) const;
    int GetCountOfItemCustomFontCrSet() const { return static_cast<int>(m_fontSets.size()); }
    SItemFontCrSet* GetItemCustomFontCrSet(int index) const;
    void EmptyItemCustomBkCrSet();
    void EmptyItemCustomFontCrSet();

    void AddTextBkColor(COLORREF color) { m_rowColors.push_back(color); }
    int GetCountOfTextBkColor() const { return static_cast<int>(m_rowColors.size()); }
    int GetTextBkColor(int index, COLORREF& color) const;
    int RemoveTextBkColor(int index);

    void SetGridLineColor(COLORREF c) { m_crGridLine = c; }
    COLORREF GetGridLineColor() const { return m_crGridLine; }
    void SetSelTextColor(COLORREF c) { m_crSelText = c; }
    COLORREF GetSelTextColor() const { return m_crSelText; }
    void SetSelTextBkColor(COLORREF c) { m_crSelTextBk = c; }
    COLORREF GetSelTextBkColor() const { return m_crSelTextBk; }
    void SetSelTextColorHaveNotFocus(COLORREF c) { m_crSelTextNoFocus = c; }
    COLORREF GetSelTextColorHaveNotFocus() const { return m_crSelTextNoFocus; }
    void SetSelTextBkColorHaveNotFocus(COLORREF c) { m_crSelTextBkNoFocus = c; }
    COLORREF GetSelTextBkColorHaveNotFocus() const { return m_crSelTextBkNoFocus; }

    void SetCellMargin(int margin, BOOL redraw);
    int GetCellMargin() const { return m_nCellMargin; }
    int SetIndent(int item, int column, int indent);
    int GetIndent(int item, int column) const;
    int AddImage(int item, int column, int image);
    int SetImage(int item, int column, int position, int image);
    int GetImage(int item, int column, int position) const;
    int RemoveImage(int item, int column, int position);

    // 0: background and row lines only; 1: cells and column lines; other: cells alone.
    void SetRedrawColumn(int mode) { m_nRedrawColumn = mode; }
    int GetRedrawColumn() const { return m_nRedrawColumn; }
    void syncScrollInfo(int) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    void SubClassHeader();
    // Called through the table so that a derived list can draw its cells its own way.
    virtual void DrawCell(CDC* dc, int item, int column);
    // Between the cell's icon and its text: a derived list places controls of its own in the
    // cell and narrows the text's rectangle.
    virtual void DrawCellControls(CDC* dc, CRect& rect, int item, int column);
    void DrawCheckBox(CDC* dc, CRect& rect, int item, int column);
    void DrawCellIcon(CDC* dc, CRect& rect, int item, int column);
    void DrawGridLine(CDC* dc, CRect rect);
    void DrawListCtrlPart(CDC* dc, CRect update, int unused);
    void DrawListCtrlPart(CDC* dc, int firstRow, int lastRow, int firstCol, int lastCol, int unused);
    void DrawListCtrl(CPaintDC* dc);

private:
    CURow4ListCtrl* MakeRecord(LPARAM param, int image);
    LPARAM RawParam(int item, bool* ok = nullptr) const;
    void FreeRecord(int item);
    void OnPaint();
    int HeaderHeight() const;

    COLORREF m_crGridLine = 0x007D7D7D;
    COLORREF m_crSelText = 0x00FDE4D6;
    COLORREF m_crSelTextBk = 0x0055524F;
    COLORREF m_crSelTextNoFocus = 0x00FDE4D6;
    COLORREF m_crSelTextBkNoFocus = 0x0055524F;
    std::vector<COLORREF> m_rowColors;
    CEXListCtrlTheme* m_pTheme = nullptr;
    std::vector<std::unique_ptr<SItemBkCrSet>> m_bkSets;
    std::vector<std::unique_ptr<SItemFontCrSet>> m_fontSets;
    CEXHeaderCtrl m_header;
    CEXHeaderCtrlTheme* m_pHeaderTheme = nullptr;
    HFONT m_hSavedFont = nullptr; // the window font before the first themed paint
    int m_bFontSwapped = 0;
    int m_nCellMargin = 2;
    int m_nRedrawColumn = 1;
    std::map<const CURow4ListCtrl*, std::unique_ptr<CURow4ListCtrl>> m_records;
};
