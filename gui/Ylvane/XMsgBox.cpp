#include "Ylvane/XMsgBox.h"

#include "ui/User.h"
#include "ui/Wnd.h"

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
    const UINT buttons = m_nType == 1 ? MB_YESNO : m_nType == 2 ? MB_OK : MB_OKCANCEL;
    return MessageBoxW(m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr, m_strText, L"Information",
                       buttons | MB_ICONINFORMATION);
}
