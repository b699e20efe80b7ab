#include "api/dialogs/VMaskEdit.h"

#include <cwchar>

namespace {

// Punctuation no number needs; the question mark and the space are left to the user.
constexpr const wchar_t* kVMaskEditRefusedMarks = L"`~!@#$%^&*()_+|=\\[];',/{}:\"<>";

void RecreateSolidBrush(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

} // namespace

CVMaskEdit::CVMaskEdit()
    : m_color1(RGB(255, 255, 255)),
      m_color2(RGB(255, 255, 255)),
      m_brushColor1(RGB(132, 153, 156)),
      m_brushColor2(RGB(32, 53, 56))
{
    m_brush1.CreateSolidBrush(m_brushColor1);
    m_brush2.CreateSolidBrush(m_brushColor2);
}

CVMaskEdit::~CVMaskEdit() = default;

int CVMaskEdit::CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id)
{
    m_value.SetType(type);
    Create(style, rect, parent, id);
    return 1;
}

void CVMaskEdit::SetEdit(int value, BOOL notify)
{
    m_value.SetInt(value);
    UpdateData(FALSE, notify);
}

void CVMaskEdit::SetEdit(float value, BOOL notify)
{
    m_value.SetReal(value);
    UpdateData(FALSE, notify);
}

void CVMaskEdit::SetEdit(LPCTSTR text)
{
    if (m_hWnd) SetWindowText(text ? text : L"");
}

float CVMaskEdit::GetEdit()
{
    CString text;
    if (m_hWnd) CWnd::GetWindowText(text);
    return m_value.ReadText(text);
}

void CVMaskEdit::SetEditBox(int min, int max) { SetEditBox(min, max, m_value.GetInt()); }

void CVMaskEdit::SetEditBox(int min, int max, int value)
{
    m_value.SetIntRange(min, max);
    SetEdit(value, FALSE);
}

void CVMaskEdit::SetEditBox(float min, float max) { SetEditBox(min, max, m_value.GetReal()); }

void CVMaskEdit::SetEditBox(float min, float max, float value)
{
    m_value.SetRealRange(min, max);
    SetEdit(value, FALSE);
}

void CVMaskEdit::UpdateData(BOOL fromControl, BOOL notify)
{
    if (fromControl) GetEdit();
    WriteText();
    if (notify && m_hWnd)
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CVMaskEdit::IncreaseEdit()
{
    m_value.Step(+1);
    UpdateData(FALSE, TRUE);
}

void CVMaskEdit::DecreaseEdit()
{
    m_value.Step(-1);
    UpdateData(FALSE, TRUE);
}

void CVMaskEdit::SetColors(COLORREF color1, COLORREF color2, COLORREF brushColor1, COLORREF brushColor2)
{
    if (color1 != 0) m_color1 = color1;
    if (color2 != 0) m_color2 = color2;
    if (brushColor1 != 0) RecreateSolidBrush(m_brush1, m_brushColor1 = brushColor1);
    if (brushColor2 != 0) RecreateSolidBrush(m_brush2, m_brushColor2 = brushColor2);
}

void CVMaskEdit::WriteText()
{
    const CString text = m_value.MakeText();
    if (!m_hWnd) return;
    SetWindowText(text.GetString());
    UpdateWindow();
}

bool CVMaskEdit::IsCharAccepted(UINT type, UINT ch)
{
    if ((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z')) return false;
    if (ch != 0 && std::wcschr(kVMaskEditRefusedMarks, static_cast<wchar_t>(ch)) != nullptr) return false;
    if (ch == L'.') return (type & CEXMaskValue::TYPE_INTEGER) == 0;
    if (ch == L'-') return (type & CEXMaskValue::TYPE_INTEGER) != 0 || (type & CEXMaskValue::TYPE_REAL) == 0;
    return true;
}

BOOL CVMaskEdit::OnChar(UINT ch) { return IsCharAccepted(m_value.GetType(), ch); }

void CVMaskEdit::OnMouseWheel(short delta)
{
    if (delta > 0) IncreaseEdit();
    else if (delta < 0) DecreaseEdit();
}

void CVMaskEdit::OnKillFocus() { UpdateData(TRUE, TRUE); }

LRESULT CVMaskEdit::OnSetEdit(WPARAM wParam)
{
    SetEdit(static_cast<float>(static_cast<UINT>(wParam)), TRUE);
    return 0;
}

BOOL CVMaskEdit::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
        UpdateData(TRUE, TRUE);
        return TRUE; // caught before the edit sees it
    }
    return CEdit::PreTranslateMessage(msg);
}

LRESULT CVMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        if (!OnChar(static_cast<UINT>(wParam))) return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (m_hWnd) OnKillFocus();
        return result;
    }
    case WM_MOUSEWHEEL:
        OnMouseWheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VMASKEDIT_SETVALUE: return OnSetEdit(wParam);
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
