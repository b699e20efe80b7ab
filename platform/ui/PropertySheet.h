// Tabbed property sheets and their pages. A sheet is a top-level window with a tab strip, the
// pages it shows one at a time in the same place, and the standard buttons (OK, Cancel, Apply,
// Help; Back, Next, Finish as a wizard). Pages are dialogs made from their templates as children
// of the sheet when they are first shown.
#pragma once

#include "ui/Dialog.h"
#include "ui/PropSheetPage.h"
#include "ui/UiExport.h"

#include <memory>
#include <vector>

class CTabCtrl;

constexpr int ID_APPLY_NOW = 0x3021; // 12321
constexpr int ID_WIZBACK = 0x3023;   // 12323
constexpr int ID_WIZNEXT = 0x3024;   // 12324
constexpr int ID_WIZFINISH = 0x3025; // 12325
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

constexpr UINT PSM_SETCURSEL = WM_USER + 101;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;

constexpr DWORD PSH_NOAPPLYNOW = 0x0080;

constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;

class PLATFORM_UI_EXPORT CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(LPCWSTR templateName, UINT captionId = 0);
    ~CPropertyPage() override;

    // The first activation takes the page as made; later ones load its controls again.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive() { return UpdateData(TRUE); }
    // Applies the page's values; the default calls OnOK.
    virtual BOOL OnApply();
    virtual void OnReset() {}
    void OnOK() override {}
    void OnCancel() override { OnReset(); }
    void SetModified(BOOL changed = TRUE);
    // The tab's text: the caption string when one was given (by id, else the header's title),
    // else the template's caption.
    CString GetCaption() const;
    // The page's template turned into a child template; null when the page has none.
    const CDialogTemplate* ChildTemplate();

    PROPSHEETPAGEW m_psp;
    BOOL m_bFirstSetActive = TRUE;

private:
    UINT m_captionId = 0;
    std::unique_ptr<CDialogTemplate> m_child;
};

class PLATFORM_UI_EXPORT CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(LPCWSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(int index);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() const;
    void SetTitle(LPCWSTR title);
    void SetWizardMode() { m_wizard = true; }
    BOOL IsWizard() const { return m_wizard; }
    void SetWizardButtons(DWORD flags);
    void EnableStackedTabs(BOOL) {}

    virtual INT_PTR DoModal();
    // Modeless; a style of -1 gives the sheet's usual one.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    void EndDialog(int result);
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    struct Header {
        DWORD dwFlags = 0; // PSH_ flags
    } m_psh;

protected:
    void PostNcDestroy() override;

private:
    BOOL CreateSheet(HWND owner, DWORD style, DWORD exStyle);
    void Layout();
    void MakeButtons(int top, int right);
    bool OnButton(int id);
    bool CreatePage(CPropertyPage* page);
    bool ApplyAll();
    void CancelAll();

    std::vector<CPropertyPage*> m_pages;
    CString m_title;
    CWnd* m_pParent = nullptr;
    int m_start = 0;
    int m_active = -1;
    bool m_wizard = false;
    bool m_modal = false;
    CRect m_pageRect;
    HFONT m_font = nullptr;
};
