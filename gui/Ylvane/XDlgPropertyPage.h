// A page of the option sheet with tree navigation: an ordinary child dialog in the sheet's
// colours, with the hooks the sheet calls to read and apply the options.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Brush.h"
#include "ui/Dialog.h"

class YLVANE_EXPORT CXDlgPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CXDlgPropertyPage)
public:
    CXDlgPropertyPage(UINT templateId, CWnd* parent);
    ~CXDlgPropertyPage() override;

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    UINT GetWndID() const { return m_nWndID; }
    void SetModule(HINSTANCE module) { m_hModule = module; }
    HINSTANCE GetModule() const { return m_hModule; }
    COLORREF GetBackColor() const { return m_crBack; }

    virtual void UpdateProperties() {}
    virtual void InitProperties() {}
    virtual void InitOption() {}
    virtual void UpdateOption() {}

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nWndID;
    HINSTANCE m_hModule = nullptr;
    COLORREF m_crBack = RGB(108, 111, 133);
    COLORREF m_crText = RGB(223, 225, 240);
    CBrush m_brush;
};
