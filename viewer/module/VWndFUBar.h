// The bar above a window pane's view: the bound unit's name button and the unit's tool window.
// Commands come through SetValue: 1002 the name button's text, 1007 the buttons' enabled state,
// 1010 two texts for the tool window.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class CVWindowPane;

class HALVEX_EXPORT CVWndFUBar : public CWnd {
public:
    static constexpr COLORREF kColour = RGB(84, 84, 92);

    explicit CVWndFUBar(CVWindowPane* owner);
    ~CVWndFUBar() override;

    // A child window "WindowPaneBar" (id 103 by the pane's call).
    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // 1 for the commands above, 0 for any other.
    int SetValue(int command, void* first, void* second);
    // Empties the name and the selection and tells the tool window 1011.
    void Reset();
    // Shows the tool window in the bar (null for none); the previous one leaves the view.
    void SetToolWindow(CWnd* tool);
    CWnd* GetToolWindow() const { return m_pToolWnd; }

    CVWindowPane* GetOwner() const { return m_pOwner; }
    CString GetName() const { return m_strName; }
    int IsButtonsEnabled() const { return m_bButtonsEnabled; }
    CString GetToolText(int index) const { return index == 0 ? m_strToolText[0] : m_strToolText[1]; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceToolWindow();

    CVWindowPane* m_pOwner;
    CWnd* m_pToolWnd = nullptr;
    CString m_strName;
    CString m_strToolText[2];
    int m_bButtonsEnabled = 1;
};
