// The bar above a window pane's view: at its left the list of the function units the pane can
// show (the start-up units and those of the pane's modality group), choosing one of which
// switches the pane to it; to its right the bound unit's tool window. Commands come through
// SetValue: 1002 selects the unit's name in the list, 1007 enables the list and the buttons,
// 1010 keeps two texts for the tool window; any other code goes to the tool window.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXComboBox;
class CVWindowPane;

class HALVEX_EXPORT CVWndFUBar : public CWnd {
public:
    static constexpr COLORREF kColour = RGB(108, 111, 133);
    static constexpr COLORREF kEdgeColour = RGB(20, 20, 40);
    static constexpr UINT kListId = 105;
    static constexpr UINT kListTheme = 902000402;
    // Sent to the bar: fill the list again and drop it down.
    static constexpr UINT kRefillCommand = 104;

    explicit CVWndFUBar(CVWindowPane* owner);
    ~CVWndFUBar() override;

    // A child window "WindowPaneBar" (id 103 by the pane's call).
    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // 1 for the bar's own commands and for one passed to the tool window, 0 otherwise.
    int SetValue(int command, void* first, void* second);
    // Empties the name and the selection and tells the tool window 1011.
    void Reset();
    // Shows the tool window in the bar (null for none); the previous one leaves the view.
    void SetToolWindow(CWnd* tool);
    CWnd* GetToolWindow() const { return m_pToolWnd; }

    // The list of unit names as the pane's user sees it; refilled from the unit manager.
    void FillList();
    CEXComboBox* GetList() const { return m_pList.get(); }
    // The list's selected text, empty for none.
    CString GetSelectedName() const;
    CRect GetListRect() const { return m_listRect; }

    CVWindowPane* GetOwner() const { return m_pOwner; }
    CString GetName() const { return m_strName; }
    int IsButtonsEnabled() const { return m_bButtonsEnabled; }
    CString GetToolText(int index) const { return index == 0 ? m_strToolText[0] : m_strToolText[1]; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnEnable(BOOL enable);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceToolWindow();
    void SelectName(const CString& name);
    void FillEntries();

    CVWindowPane* m_pOwner;
    CWnd* m_pToolWnd = nullptr;
    std::unique_ptr<CEXComboBox> m_pList;
    CRect m_listRect{1, 1, 89, 20};
    int m_zoom = 100;
    int m_bRefill = 1;
    CString m_strName;
    CString m_strToolText[2];
    int m_bButtonsEnabled = 1;
};
