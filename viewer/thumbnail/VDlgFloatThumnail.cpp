#include "viewer/thumbnail/VDlgFloatThumnail.h"

BOOL CVDlgFloatThumnail::CreateFloating(CWnd* parent)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), parent, 0);
}
