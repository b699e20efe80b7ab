// The option sheet in the borderless dialog's frame: a tree of the option pages under one group
// item on the left, the chosen page on the right, and OK, Apply and Cancel for all pages.
#pragma once

#include "Ylvane/XDlgCommon.h"
#include "Ylvane/XDlgPropertyPage.h"
#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"
#include "ui/ImageList.h"
#include "ui/TreeCtrl.h"

#include <vector>

constexpr UINT IDD_XDLG_PROPERTY_SHEET = 16038;
constexpr UINT IDC_XDLG_OPTIONS_TREE = 16039;
constexpr UINT IDC_XDLG_PAGE_FRAME = 16040;
constexpr UINT IDC_XDLG_APPLY = 16401;
constexpr UINT IDB_XDLG_TREE_IMAGES = 16402;

class YLVANE_EXPORT CXDlgPropertySheet : public CXDlgCommon {
    DECLARE_DYNAMIC(CXDlgPropertySheet)
public:
    // The tree of the option pages, its images from the library's bitmap.
    class YLVANE_EXPORT COptionsList : public CTreeCtrl {
    public:
        COptionsList();
        ~COptionsList() override;
        CImageList& GetImages() { return m_images; }

    protected:
        void PreSubclassWindow() override;

    private:
        CImageList m_images;
    };

    struct Record {
        CXDlgPropertyPage* page = nullptr; // not owned
        UINT templateId = 0;
        CString name;
        int level = 0;
    };

    CXDlgPropertySheet(CString groupName, CWnd* parent);
    ~CXDlgPropertySheet() override;

    int AddPropertyPage(CXDlgPropertyPage* page, UINT templateId, CString name, int level);
    int SetCaption(CString caption);
    void SetGroupName(CString name) { m_strGroupName = name; }
    CString GetGroupName() const { return m_strGroupName; }
    int EnableApplyBtn();
    COptionsList& GetTree() { return m_tree; }
    HTREEITEM GetGroupItem() const { return m_hGroup; }
    CWnd* GetCurrentPage() const { return m_pCurrent; }
    CRect GetPageArea() const { return m_rcPage; }

    // Scales a window's layout from its font to a new one: 0 centre, 1 keep the top-left,
    // 2 keep the window where it is.
    void ChangeFont(CWnd* wnd, CFont* font, int type);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyAll();
    void ShowPage(CWnd* page);

    std::vector<Record> m_records;
    COptionsList m_tree;
    CRect m_rcPage;
    CWnd* m_pCurrent = nullptr;
    CString m_strCaption;
    CString m_strGroupName;
    HTREEITEM m_hGroup = nullptr;
};
