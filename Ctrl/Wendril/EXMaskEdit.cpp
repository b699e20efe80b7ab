#include "Wendril/EXMaskEdit.h"

#include <cmath>
#include <cwchar>

namespace ex_mask_edit {

// The minimum is tested first, so a minimum above the maximum wins.
template <class T>
T Clamp(T value, T min, T max)
{
    if (value <= min) return min;
    if (value >= max) return max;
    return value;
}

} // namespace ex_mask_edit

CEXMaskEdit::CEXMaskEdit() = default;

CEXMaskEdit::~CEXMaskEdit() = default;

int CEXMaskEdit::CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id)
{
    m_nType = type;
    Create(style, rect, parent, id);
    return 1;
}

void CEXMaskEdit::SetEditBox(int min, int max, int value)
{
    m_nMin = min;
    m_nMax = max;
    SetEdit(value, FALSE);
}

void CEXMaskEdit::SetEditBox(int min, int max) { SetEditBox(min, max, m_nValue); }

void CEXMaskEdit::SetEditBox(float min, float max, float value)
{
    m_fMin = min;
    m_fMax = max;
    SetEdit(value, FALSE);
}

void CEXMaskEdit::SetEditBox(float min, float max) { SetEditBox(min, max, m_fValue); }

void CEXMaskEdit::SetEdit(int value, BOOL notify)
{
    m_nValue = ex_mask_edit::Clamp(value, m_nMin, m_nMax);
    UpdateData(FALSE, notify);
}

void CEXMaskEdit::SetEdit(float value, BOOL notify)
{
    m_fValue = ex_mask_edit::Clamp(value, m_fMin, m_fMax);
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
    if (IsInteger()) {
        int value = 0;
        if (std::swscanf(text.GetString(), L"%d", &value) != 1) value = 0;
        m_nValue = ex_mask_edit::Clamp(value, m_nMin, m_nMax);
    } else if (IsReal()) {
        float value = 0.0f;
        if (std::swscanf(text.GetString(), L"%f", &value) != 1) value = 0.0f;
        m_fValue = ex_mask_edit::Clamp(value, m_fMin, m_fMax);
    }
    return !IsInteger() && IsReal() ? m_fValue : static_cast<float>(m_nValue);
}

void CEXMaskEdit::IncreaseEdit()
{
    if (IsInteger()) SetEdit(m_nValue + ((m_nType & TYPE_ODD) ? 2 : 1), TRUE);
    else SetEdit(static_cast<float>(m_fValue + std::pow(10.0, -static_cast<double>(m_nDecimals))), TRUE);
}

void CEXMaskEdit::DecreaseEdit()
{
    if (IsInteger()) SetEdit(m_nValue - ((m_nType & TYPE_ODD) ? 2 : 1), TRUE);
    else SetEdit(static_cast<float>(m_fValue - std::pow(10.0, -static_cast<double>(m_nDecimals))), TRUE);
}

void CEXMaskEdit::WriteText()
{
    CString text;
    if (IsInteger()) {
        if ((m_nType & TYPE_ODD) && m_nValue % 2 == 0)
            m_nValue = ex_mask_edit::Clamp(m_nValue + 1, m_nMin, m_nMax);
        text.Format(L"%d", m_nValue);
    } else if (IsReal()) {
        CString format;
        format.Format(L"%%.%df", static_cast<int>(m_nDecimals));
        text.Format(format.GetString(), static_cast<double>(m_fValue));
    }
    if (m_hWnd) SetWindowText(text.GetString());
}

void CEXMaskEdit::UpdateData(BOOL save, BOOL notify)
{
    if (save) {
        GetEdit();
        if (IsInteger()) SetEdit(m_nValue, FALSE);
        else if (IsReal()) SetEdit(m_fValue, FALSE);
        else WriteText();
    } else {
        WriteText();
    }
    if (notify && m_hWnd)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

BOOL CEXMaskEdit::AcceptsChar(UINT ch) const
{
    if (ch == 8 || ch == 13) return TRUE;
    if (ch == L'.') return IsReal();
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
