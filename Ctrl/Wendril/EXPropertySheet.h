// The themed tabbed property sheet: draws its own frame, caption and system buttons from a
// dialog theme, themes its tab strip and standard buttons (with fixed captions) and hands its
// zoom to its pages.
#pragma once

#include "Wendril/SheetChrome.h"
#include "Wendril/WendrilExport.h"
#include "ui/PropertySheet.h"

class CEXPropertySheetTheme;
class CPaintDC;
class ITheme;

class WENDRIL_EXPORT CEXPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CEXPropertySheet)
public:
    explicit CEXPropertySheet(float zoom = 1.0f);
    CEXPropertySheet(UINT captionId, CWnd* parent, UINT selectPage, float zoom);
    CEXPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage, float zoom);
    ~CEXPropertySheet() override;

    void SetTheme(CEXPropertySheetTheme* theme) { m_pTheme = theme; }
    void SetTheme(ITheme* theme);
    CEXPropertySheetTheme* GetTheme() const { return m_pTheme; }
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0) override;
    CWnd* GetDlgItem(int id) const { return m_chrome.GetDlgItem(*this, id); }
    void GetDlgItem(int id, HWND* out) const;
    CRect GetCaptionRect() const { return m_chrome.m_elements.caption; }
    CRect GetCloseButtonRect() const { return m_chrome.m_elements.close; }
    float GetZoom() const { return m_fZoom; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int SubClassTab();
    void SubClassChild();
    void SubClassChildButton(CEXButton* button, UINT id, CString text);
    void RegChildInfo() { m_chrome.RegChildInfo(*this); }
    void EmptyChildInfo() { m_chrome.EmptyChildInfo(); }
    void MoveChildByChildInfo(float zoom) { m_chrome.MoveChildByChildInfo(*this, zoom); }
    void CalcElementPos();
    void DrawNcPropertySheet();
    void DrawPropertySheet();

private:
    CEXDialogTheme* DialogTheme() const;

    CEXPropertySheetTheme* m_pTheme = nullptr;
    CSheetChrome m_chrome;
    float m_fZoom = 1.0f;
};
