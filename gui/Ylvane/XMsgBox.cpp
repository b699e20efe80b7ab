#include "Ylvane/XMsgBox.h"

#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinUserConst.h"

namespace xmsgbox {
CXMsgBox::AnswerHook& Hook()
{
    static CXMsgBox::AnswerHook hook;
    return hook;
}
} // namespace xmsgbox

CXMsgBox::CXMsgBox(CString text, int type, CWnd* parent) : m_strText(text), m_nType(type), m_pParent(parent) {}

void CXMsgBox::SetAnswerHook(AnswerHook hook) { xmsgbox::Hook() = std::move(hook); }

int CXMsgBox::DoModal()
{
    if (xmsgbox::Hook())
        return xmsgbox::Hook()(m_strText, m_nType);
    const UINT style = m_nType == 1 ? MB_YESNO : (m_nType == 2 ? MB_OK : MB_OKCANCEL);
    const HWND owner = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    const int answer = MessageBoxW(owner, m_strText.GetString(), L"Information", style | MB_ICONINFORMATION);
    return answer == IDOK || answer == IDYES ? IDOK : IDCANCEL;
}
