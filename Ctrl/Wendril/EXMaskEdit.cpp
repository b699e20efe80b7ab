#include "Wendril/EXMaskEdit.h"

CEXMaskEdit::CEXMaskEdit() = default;

CEXMaskEdit::~CEXMaskEdit() = default;

int CEXMaskEdit::CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id)
{
    m_value.SetType(type);
    Create(style, rect, parent, id);
    return 1;
}

void CEXMaskEdit::SetEditBox(int min, int max, int value)
{
    m_value.SetIntRange(min, max);
    SetEdit(value, FALSE);
}

void CEXMaskEdit::SetEditBox(int min, int max) { SetEditBox(min, max, m_value.GetInt()); }

void CEXMaskEdit::SetEditBox(float min, float max, float value)
{
    m_value.SetRealRange(min, max);
    SetEdit(value, FALSE);
}

void CEXMaskEdit::SetEditBox(float min, float max) { SetEditBox(min, max, m_value.GetReal()); }

void CEXMaskEdit::SetEdit(int value, BOOL notify)
{
    m_value.SetInt(value);
    UpdateData(FALSE, notify);
}

void CEXMaskEdit::SetEdit(float value, BOOL notify)
{
    m_value.SetReal(value);
    UpdateData(FALSE, notify);
}

void CEXMaskEdit::SetEdit(LPCTSTR text)
{
    if (m_hWnd) SetWindowText(text ? text : L"");
}

float CEXMaskEdit::GetEdit()
{
    CString text;
    if (m_hWnd) CWnd::GetWindowText(text);
    return m_value.ReadText(text);
}

void CEXMaskEdit::IncreaseEdit()
{
    m_value.Step(+1);
    UpdateData(FALSE, TRUE);
}

void CEXMaskEdit::DecreaseEdit()
{
    m_value.Step(-1);
    UpdateData(FALSE, TRUE);
}

void CEXMaskEdit::WriteText()
{
    const CString text = m_value.MakeText();
    if (m_hWnd) SetWindowText(text.GetString());
}

void CEXMaskEdit::UpdateData(BOOL save, BOOL notify)
{
    if (save) GetEdit();
    WriteText();
    if (notify && m_hWnd)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

BOOL CEXMaskEdit::AcceptsChar(UINT ch) const
{
    if (ch == 8 || ch == 13) return TRUE;
    if (ch == L'.') return m_value.IsReal();
    return ch == L'-' || (ch >= L'0' && ch <= L'9');
}

BOOL CEXMaskEdit::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) UpdateData(TRUE, TRUE);
    return CEXEdit::PreTranslateMessage(msg);
}

LRESULT CEXMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        if (!AcceptsChar(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CEXEdit::WindowProc(message, wParam, lParam);
        if (m_hWnd) UpdateData(TRUE, TRUE);
        return result;
    }
    case WM_MOUSEWHEEL:
        if (static_cast<short>(HIWORD(wParam)) < 0) DecreaseEdit();
        else IncreaseEdit();
        break;
    case WM_EXMASKEDIT_SETVALUE:
        SetEdit(static_cast<float>(static_cast<UINT>(wParam)), TRUE);
        return 0;
    default: break;
    }
    return CEXEdit::WindowProc(message, wParam, lParam);
}
