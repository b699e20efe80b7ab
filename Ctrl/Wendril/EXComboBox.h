// The themed combo box: paints its face (background, arrow button, item icons, the selected
// text) from its theme, subclasses its edit and drop list, opens and closes the list itself,
// places it 2 pixels below the box (or above it near the bottom of the monitor), fits it to its
// items and widens it to the widest item. Without a theme it paints as the plain combo box.
#pragma once

#include "Wendril/EXComboEdit.h"
#include "Wendril/EXListBox.h"
#include "Wendril/WendrilExport.h"
#include "ui/Brush.h"
#include "ui/ComboBox.h"

#include <optional>

class CEXComboBoxTheme;
class CFont;
class CRFont;
class CImageList;
class ITheme;

class WENDRIL_EXPORT CEXComboBox : public CComboBox {
public:
    CEXComboBox();
    ~CEXComboBox() override;

    void SetTheme(CEXComboBoxTheme* theme);
    void SetTheme(ITheme* theme);
    int SetListItemHeight(int index, int height);
    int GetListItemHeight(int index);
    void ShowDropDown(BOOL show = TRUE);
    void SetAutoDroppedWidth(BOOL on);
    BOOL IsAutoDroppedWidth() const { return m_bAutoDroppedWidth; }
    void SetOptimumDroppedWidth();
    // The width the closed box needs to show its longest item whole: the widest item in the
    // face's font, its margins and the arrow button (as wide as the box is high without a theme).
    int GetFittingWidth();
    void SetMaxWidthToDrop(UINT width) { m_nMaxDroppedWidth = width; }
    UINT GetMaxWidthToDrop() const { return m_nMaxDroppedWidth; }
    void SetBaseToDrop(BOOL left) { m_bLeftBase = left; }
    BOOL IsLeftBaseToDrop() const { return m_bLeftBase; }
    void SetFullSize(BOOL on) { m_bFullSize = on; }
    BOOL IsFullSize() const { return m_bFullSize; }
    void SetExpandDirToUp(BOOL up) { m_bOpenUpward = up; }
    void UseMouseWheelAtEdit(BOOL on) { m_bWheelInEdit = on; }
    BOOL IsUsedMouseWheelAtEdit() const { return m_bWheelInEdit; }
    void LockDraw(BOOL lock) { m_bLocked = lock; }
    BOOL IsLockedDraw() const { return m_bLocked; }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    int ChangeType(int editable);
    int IsDropdown() const;
    // The drop list's item colours (the viewer's settings give them).
    void SetListColor(COLORREF text, COLORREF background);

    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList();
    int AddItemImage(int index, int image);
    int SetItemImage(int index, int position, int image);
    int GetItemImage(int index, int position);
    int GetItemImageCount(int index);
    int RemoveItemImage(int index, int position);
    void SubClassChild();

    // The parts, for programs that reach into the box.
    CEXComboEdit& GetEdit() { return m_edit; }
    CEXListBox& GetDropList() { return m_list; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT) override { DrawComboBox(); }

protected:
    void PreSubclassWindow() override;
    void SetState(UINT state) { m_nState = (m_nState & ~0xF0u) | (state & 0xF0u); }
    UINT GetState() const { return m_nState & 0xF0u; }
    int GetStateIndex() const;
    void Init();
    void SubClassEdit();
    void SubClassList();
    void SetFont2Edit();
    void SetFont2List();
    void DrawBk(CDC* dc, CRect rect);
    void DrawArrow(CDC* dc, CRect& rect);
    void DrawIcon(CDC* dc, CRect& rect);
    void DrawComboBox(CDC* dc);
    void DrawComboBox();

private:
    BOOL IsListDropped() const;
    CRFont* StateFont() const;
    LRESULT OnEditColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnListColor(WPARAM wParam, LPARAM lParam);
    void PlaceListUnderBox();
    void OnAddString(LPARAM lParam);
    int DroppedWidthFor(int textWidth) const;
    UINT StyleByte() const { return GetStyle() & 0xFF; }
    std::optional<LRESULT> BeforeDefault(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nState = 0;
    CEXComboEdit m_edit;
    CEXComboBoxTheme* m_pTheme = nullptr;
    CEXListBox m_list;
    BOOL m_bLocked = 0;
    BOOL m_bAutoDroppedWidth = 1;
    BOOL m_bLeftBase = 1;
    UINT m_nMaxDroppedWidth = 0;
    int m_nFirstListHeight = 0;
    CFont* m_pEditFont = nullptr;
    CFont* m_pListFont = nullptr;
    CBrush m_editBrush;
    BOOL m_bFullSize = 1;
    BOOL m_bWheelInEdit = 1;
    BOOL m_bOpenUpward = 0;
    BOOL m_bListOnDesktop = 0;
    BOOL m_bListColors = 0;
    COLORREF m_crListText = 0;
    COLORREF m_crListBk = RGB(255, 255, 255);
    CBrush m_listBrush;
};
