/*
 * Filters the messages of a combo box's edit so that a non-editable one takes no typing or
 * selection and passes mouse presses to its parent. Gaining the focus empties a placeholder text,
 * and losing it with nothing typed puts the box's first item back if that is a placeholder.
 */
#include "Wendril/EXComboEdit.h"

namespace ex_combo_edit {

// The trailing space counts: "*ANY item" matches, "*any" alone does not.
bool IsAnyItem(const CString& text) { return text.GetLength() >= 5 && text.Left(5).CompareNoCase(L"*any ") == 0; }

} // namespace ex_combo_edit

CEXComboEdit::CEXComboEdit() = default;

CEXComboEdit::~CEXComboEdit() = default;

void CEXComboEdit::OnKillFocus()
{
    CWnd::GetWindowText(m_strText);
    SendMessage(WM_IME_ENDCOMPOSITION);
    // Writes back the text read before the composition was ended, so ending it cannot alter the
    // content.
    SetWindowText(m_strText.GetString());
    CWnd* box = GetParent();
    if (!m_strText.IsEmpty() || !box || ::SendMessageW(box->m_hWnd, CB_GETCOUNT, 0, 0) <= 0) return;
    const LRESULT length = ::SendMessageW(box->m_hWnd, CB_GETLBTEXTLEN, 0, 0);
    if (length < 0) return;
    CString first;
    ::SendMessageW(box->m_hWnd, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first.GetBuffer(static_cast<int>(length) + 1)));
    first.ReleaseBuffer();
    if (ex_combo_edit::IsAnyItem(first)) SetWindowText(first.GetString());
}

LRESULT CEXComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        CString text;
        CWnd::GetWindowText(text);
        if (m_bEditable && ex_combo_edit::IsAnyItem(text)) SetWindowText(L"");
        return result;
    }
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    case WM_LBUTTONDOWN:
        if (m_bEditable) break;
        if (CWnd* box = GetParent()) box->SendMessage(WM_LBUTTONDOWN, 0, 0);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            if (CWnd* box = GetParent()) box->SendMessage(WM_EXCOMBOEDIT_ENTER, 0, 0);
            return 0;
        }
        // Tab still reaches the default handling when typing is off.
        if (wParam == VK_TAB || m_bEditable) break;
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
        // Enter was already handed over at WM_KEYDOWN; its character would make a single-line edit
        // beep.
        if (wParam == VK_RETURN || !m_bEditable) return 0;
        break;
    case EM_SETSEL:
        if (!m_bEditable) return 0;
        break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
