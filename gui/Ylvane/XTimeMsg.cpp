#include "Ylvane/XTimeMsg.h"

#include "ui/Wnd.h"

CWnd* CXTimeMsg::s_pShared = nullptr;

CWnd* CXTimeMsg::GetShared() { return s_pShared; }

void CXTimeMsg::Release()
{
    CWnd* shared = s_pShared;
    s_pShared = nullptr;
    if (shared == nullptr)
        return;
    if (shared->GetSafeHwnd() != nullptr)
        shared->DestroyWindow();
    delete shared;
}
