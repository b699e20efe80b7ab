// Tooltips: a text shown while the pointer rests on a tool window. The window layer shows
// the text itself, so the control keeps the texts and hands them to the tools' windows.
#pragma once

#include "base/CString.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

#include <map>

class PLATFORM_UI_EXPORT CToolTipCtrl : public CCmdTarget {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() override;

    // The window the tips belong to; FALSE without one.
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, LPCWSTR text);
    void DelTool(CWnd* tool);
    void UpdateTipText(LPCWSTR text, CWnd* tool) { AddTool(tool, text); }
    // The text of the tool; empty when it has none.
    CString GetToolText(const CWnd* tool) const;
    void Activate(BOOL active);
    BOOL IsActive() const { return m_active; }
    int GetToolCount() const { return static_cast<int>(m_tips.size()); }
    // A message for a tool: nothing to relay here, the window layer sees the pointer itself.
    void RelayEvent(MSG*) {}

private:
    HWND m_parent = nullptr;
    BOOL m_active = TRUE;
    std::map<HWND, CString> m_tips;
};

// The text the window layer shows as the window's tooltip.
PLATFORM_UI_EXPORT void SetWindowToolTipText(HWND hwnd, LPCWSTR text);
PLATFORM_UI_EXPORT CString GetWindowToolTipText(HWND hwnd);
