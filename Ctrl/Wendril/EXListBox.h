// The themed list box: owner-drawn items in the theme's colours with a row of images each, the
// caller's data word kept in an item record of its own beside the image indexes, and a message
// to a chosen window on a right click.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/ListBox.h"

#include <memory>
#include <vector>

class CEXListBoxTheme;
class CImageList;
class CUItemData4ListBox;
class ITheme;

// Sent to the notified window on a right click: wParam the selected index, lParam 0.
constexpr UINT WM_EXLISTBOX_RCLICK = 7025;

class WENDRIL_EXPORT CEXListBox : public CListBox {
public:
    CEXListBox();
    ~CEXListBox() override;

    void SetTheme(CEXListBoxTheme* theme);
    void SetTheme(ITheme* theme);
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return m_pImageList; }

    // The caller's data word of an item: 0 without a record, LB_ERR for an index outside.
    DWORD_PTR GetItemData(int index) const;
    void* GetItemDataPtr(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int SetItemDataPtr(int index, void* data);
    int DeleteString(UINT index);
    int AddItemImage(int index, int image);
    int SetItemImage(int index, int position, int image);
    int GetItemImage(int index, int position) const;
    int GetItemImageCount(int index) const;
    int RemoveItemImage(int index, int position);
    void EnableSelectingNotify(BOOL on, HWND target);
    // Item colours set by the program (the combo box's list colours); a theme applied later wins.
    void SetItemColors(COLORREF text, COLORREF background);
    BOOL SubclassWindow(HWND hwnd);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    void Init();
    void DrawItem(CDC* dc, int index, BOOL selected);
    void DrawItemIcon(CDC* dc, CRect& rect, int index);
    void DrawListBox() {}
    void DrawCheckBox() {}

private:
    BOOL HasItem(int index) const;
    CUItemData4ListBox* Record(int index) const;
    CUItemData4ListBox* MakeRecord(int index);
    void FitRecords() const;
    void GrowByOnePixel();
    void OnRightButtonUp(LPARAM lParam);

    CPoint m_ptRClick;
    CImageList* m_pImageList = nullptr;
    int m_nLastDrawn = -1;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crSelText = RGB(255, 255, 255);
    COLORREF m_crSelBk = RGB(49, 106, 197);
    BOOL m_bSelectingNotify = FALSE;
    HWND m_hNotified = nullptr;
    CEXListBoxTheme* m_pTheme = nullptr;
    // One slot per item, null until an operation needs the record; kept apart from the
    // platform's item data so that callers' words and records never mix.
    mutable std::vector<std::unique_ptr<CUItemData4ListBox>> m_records;
};
