#include "viewer/module/VWndMonitorToolBar.h"

CVWndMonitorToolBar::CVWndMonitorToolBar() : CVStripWnd(kDesignHeight, 1, RGB(92, 64, 64))
{
    SetShowState(0);
}

void CVWndMonitorToolBar::Refresh()
{
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}
