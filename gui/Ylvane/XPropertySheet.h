// The settings sheet: a tree of pages on the left in place of the tab row, the whole sheet
// scaled by a percentage ratio, and a framed page area.
#pragma once

#include "Ylvane/XPropertySheetBase.h"
#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"
#include "ui/Font.h"
#include "ui/TreeCtrl.h"

#include <vector>

struct YLVANE_EXPORT _PROPERTTREEINFO {
    CString strName;
    int nValue = 0;                   // given to AddPage, not read here
    CPropertyPage* pPage = nullptr;
    CPropertyPage* pParent = nullptr;
    HTREEITEM hItem = nullptr;        // of pages without parent, once the tree exists
};

class YLVANE_EXPORT CXPropertySheet : public CXPropertySheetBase {
    DECLARE_DYNAMIC(CXPropertySheet)
public:
    enum { IDC_PAGE_TREE = 1000 };

    CXPropertySheet(UINT captionId, CWnd* parent, UINT selectPage);
    CXPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage);
    ~CXPropertySheet() override;

    int AddPage(CPropertyPage* page, CString name, int value, CPropertyPage* parentPage);
    void ChangeResRatio(int percent) { m_nRatio = percent; }
    int GetResRatio() const { return m_nRatio; }
    void SetDefaultItem(LPCWSTR name);
    void DrawPropertySheet(CPaintDC* dc);
    CTreeCtrl& GetTree() { return m_tree; }
    CFont& GetTreeFont() { return m_treeFont; }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    const _PROPERTTREEINFO* GetRecord(int index) const;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HTREEITEM ItemOfPage(const CPropertyPage* page) const;
    // Pages made when first chosen go where the first page was put beside the tree.
    void PlaceActivePage();
    void ScaleChildren();
    // On a screen narrower than the sheet, the sheet gives up its spare room between the tree and
    // the pages and right of the pages, so that it scrolls sideways only when that is not enough;
    // true when it narrowed.
    bool FitWidthToWorkArea();
    // On a screen the sheet does not fit, where it scrolls, the buttons move left until they lie
    // beside the vertical scroll bar, not under it.
    void KeepButtonsInView();

    std::vector<_PROPERTTREEINFO> m_records;
    CTreeCtrl m_tree;
    CFont m_treeFont;
    int m_nRatio = 100;
    CString m_strDefaultItem;
    CRect m_pageArea;
    CPoint m_treeOrigin;
};
