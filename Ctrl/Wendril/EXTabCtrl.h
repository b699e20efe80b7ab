// The themed tab strip: painted off-screen from its theme, with tabs that can be disabled. Each
// tab may carry a record of the control that holds the caller's item data and the enabled flag;
// whether a tab has one is decided when the tab is made, and the control keeps its records
// itself, so no caller's value is ever taken for a record. Without a theme it paints as the
// plain tab control.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/Rect.h"
#include "ui/TabCtrl.h"

#include <map>
#include <memory>

class CEXTabCtrlTheme;
class CUItemData4TabCtrl;
class ITheme;

class WENDRIL_EXPORT CEXTabCtrl : public CTabCtrl {
    DECLARE_DYNAMIC(CEXTabCtrl)
public:
    enum { POS_TOP = 0, POS_BOTTOM = 1, POS_LEFT = 2, POS_RIGHT = 3 };

    CEXTabCtrl();
    ~CEXTabCtrl() override;

    void SetTheme(CEXTabCtrlTheme* theme);
    void SetTheme(ITheme* theme);
    // Whether new tabs get records; set it before the first tab is inserted.
    void UseItemEnable(int on) { m_bItemRecords = on; }
    int IsUseItemEnabled() const { return m_bItemRecords; }
    void SetTransparentClient(int on) { m_bTransparentClient = on; }

    int InsertItem(int index, TCITEMW* item);
    int InsertItem(int index, const wchar_t* text);
    int InsertItem(int index, const wchar_t* text, int image);
    int InsertItem(UINT mask, int index, const wchar_t* text, int image, LPARAM data);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL SetItem(int index, TCITEMW* item);
    BOOL GetItem(int index, TCITEMW* item) const;
    int IsItemEnabled(int index) const;
    int EnableItem(int index, int enable);
    // The page frame in the parent's client coordinates.
    CRect GetFrameRect() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    CRect GetFrameRect(CRect rect) const;
    int GetItemPos() const;
    void DrawTabCtrl(CDC* dc);
    void DrawTabCtrl();
    void DrawFrame(CDC* dc, CRect rect);
    void DrawItem(CDC* dc);
    void DrawIcon(CDC* dc, CRect& rect, int tab);
    void DrawCaption(CDC* dc, CRect& rect, int tab);

private:
    // The tab's record, or null when its item data is the caller's.
    CUItemData4TabCtrl* Record(int tab) const;
    CUItemData4TabCtrl* MakeRecord(DWORD_PTR data);
    void FreeRecord(int tab);
    void FreeAllRecords();
    void DrawTab(CDC* dc, int tab, CRect rect, int row);
    void DrawTransparent(CDC* dc);
    int SelectedOrFirst() const;

    CEXTabCtrlTheme* m_pTheme = nullptr;
    int m_bItemRecords = 1;
    int m_bTransparentClient = 0;
    std::map<const CUItemData4TabCtrl*, std::unique_ptr<CUItemData4TabCtrl>> m_records;
};
