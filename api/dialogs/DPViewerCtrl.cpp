#include "api/dialogs/DPViewerCtrl.h"

IMPLEMENT_DYNCREATE(CDPViewerCtrl, CWnd)

BOOL CDPViewerCtrl::Create(LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(AfxRegisterWndClass(0), windowName, style | WS_CHILD, rect, parent, id);
}
