#include "Ylvane/XMsgBox.h"

#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinUserConst.h"

CXMsgBox::CXMsgBox(CString text, int type, CWnd* parent) : m_strText(text), m_nType(type), m_pParent(parent) {}

int CXMsgBox::DoModal()
{
    const UINT style = m_nType == 1 ? MB_YESNO : (m_nType == 2 ? MB_OK : MB_OKCANCEL);
    const HWND owner = m_pParent != nullptr ? m_pParent->GetSafeHwnd() : nullptr;
    const int answer = MessageBoxW(owner, m_strText.GetString(), L"Information", style);
    return answer == IDOK || answer == IDYES ? IDOK : IDCANCEL;
}
