// The themed property sheet whose pages are chosen from a list of page titles at its left;
// the tab strip stays in the sheet, collapsed to nothing. Frame, buttons, records and zoom are
// those of the tabbed themed sheet.
#pragma once

#include "Wendril/EXListCtrl.h"
#include "Wendril/SheetChrome.h"
#include "Wendril/WendrilExport.h"
#include "ui/PropertySheet.h"

class CEXPropertySheetExTheme;
class ITheme;

class WENDRIL_EXPORT CEXPropertySheetEx : public CPropertySheet {
    DECLARE_DYNAMIC(CEXPropertySheetEx)
public:
    enum { IDC_PAGE_LIST = 100700 };

    explicit CEXPropertySheetEx(float zoom = 1.0f);
    CEXPropertySheetEx(UINT captionId, CWnd* parent, UINT selectPage, float zoom);
    CEXPropertySheetEx(LPCWSTR caption, CWnd* parent, UINT selectPage, float zoom);
    ~CEXPropertySheetEx() override;

    void SetTheme(CEXPropertySheetExTheme* theme);
    void SetTheme(ITheme* theme);
    int GetWidthOfListCtrl() const { return m_nListWidth; }
    void SetWidthOfListCtrl(int width) { m_nListWidth = width < 0 ? 0 : width; }
    CEXListCtrl& GetPageList() { return m_list; }
    CRect GetPageRect() const { return m_rcPage; }
    CWnd* GetDlgItem(int id) const { return m_chrome.GetDlgItem(*this, id); }
    void GetDlgItem(int id, HWND* out) const;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Init();
    int SubClassChild();
    void SubClassChildButton(CEXButton* button, UINT id, CString text);
    void SetFormOfClient();
    void CalcElementPos();
    void DrawNcPropertySheetEx();
    void DrawPropertySheetEx();
    void RegChildInfo() { m_chrome.RegChildInfo(*this); }
    void EmptyChildInfo() { m_chrome.EmptyChildInfo(); }
    void MoveChildByChildInfo(float zoom) { m_chrome.MoveChildByChildInfo(*this, zoom); }

private:
    CEXDialogTheme* DialogTheme() const;
    CRect FirstPageRect() const;
    void ShowChosenPage();

    CEXPropertySheetExTheme* m_pTheme = nullptr;
    CSheetChrome m_chrome;
    CEXListCtrl m_list;
    int m_nListWidth = 120;
    CRect m_rcPage;
    float m_fZoom = 1.0f;
};
