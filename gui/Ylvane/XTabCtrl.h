// A themed tab control that owns one page window per tab and shows the selected tab's page.
#pragma once

#include "Wendril/EXTabCtrl.h"
#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class YLVANE_EXPORT CXTabCtrl : public CEXTabCtrl {
    DECLARE_DYNAMIC(CXTabCtrl)
public:
    CXTabCtrl();
    ~CXTabCtrl() override;

    // The control takes the page; the new tab's index, or -1 when no tab could be made.
    int AddItem(CString name, CWnd* page);
    // Deletes the first tab of exactly that text and its page; 1 in any case.
    int RemoveItem(CString name);
    CWnd* GetItemWnd(int index) const;
    // The page of the first tab whose text, without leading and trailing blanks, is `name`.
    CWnd* GetItemWnd(CString name) const;
    int SetCurItem(int index);
    int SetCurItem(CString name);
    // -1 all pages, else that page, into the page frame less 5 pixels on every side (in the
    // coordinates of the page's parent, the control itself or its parent).
    int Reposition(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CString TabText(int index) const;
    void ShowOnly(int index, bool update);
    void DestroyPages();
    // Closes the page's window, if any, before the page is freed.
    static void DestroyPage(std::unique_ptr<CWnd> page);

    std::vector<std::unique_ptr<CWnd>> m_pages;
};
