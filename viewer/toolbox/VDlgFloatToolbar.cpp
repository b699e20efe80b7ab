#include "viewer/toolbox/VDlgFloatToolbar.h"

BOOL CVDlgFloatToolbar::CreateFloating(CWnd* parent)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), parent, 0);
}

void CVDlgFloatToolbar::Close()
{
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}
