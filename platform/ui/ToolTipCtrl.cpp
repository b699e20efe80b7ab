/*
 * Keeps one text per tool window handle and pushes it to that window's widget, where Qt shows it.
 * m_tips is the control's own record, which AddTool fills and Activate replays, so a text added
 * while the control is inactive is kept and appears at the next activation.
 */
#include "ui/ToolTipCtrl.h"

#include "ui/User.h"
#include "ui/detail/WindowState.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CCmdTarget)

void SetWindowToolTipText(HWND hwnd, LPCWSTR text)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    if (w != nullptr && w->widget)
        w->widget->setToolTip(text != nullptr ? QString::fromWCharArray(text) : QString());
}

CString GetWindowToolTipText(HWND hwnd)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    if (w == nullptr || !w->widget)
        return CString();
    return CString(w->widget->toolTip().toStdWString().c_str());
}

CToolTipCtrl::~CToolTipCtrl()
{
    // An entry is not dropped when its tool's window goes away, so handles here may be stale and
    // are tested before use.
    for (const auto& [hwnd, text] : m_tips)
        if (IsWindow(hwnd))
            SetWindowToolTipText(hwnd, nullptr);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD)
{
    m_parent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    return m_parent != nullptr;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCWSTR text)
{
    if (tool == nullptr || tool->GetSafeHwnd() == nullptr)
        return FALSE;
    // An existing entry is overwritten, which is what lets UpdateTipText forward here. A null text
    // is stored as an empty one.
    m_tips[tool->GetSafeHwnd()] = text != nullptr ? text : L"";
    if (m_active)
        SetWindowToolTipText(tool->GetSafeHwnd(), text);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* tool)
{
    if (tool == nullptr)
        return;
    m_tips.erase(tool->GetSafeHwnd());
    SetWindowToolTipText(tool->GetSafeHwnd(), nullptr);
}

CString CToolTipCtrl::GetToolText(const CWnd* tool) const
{
    if (tool == nullptr)
        return CString();
    const auto it = m_tips.find(tool->GetSafeHwnd());
    return it == m_tips.end() ? CString() : it->second;
}

void CToolTipCtrl::Activate(BOOL active)
{
    m_active = active;
    for (const auto& [hwnd, text] : m_tips)
        if (IsWindow(hwnd))
            SetWindowToolTipText(hwnd, active ? text.GetString() : nullptr);
}
