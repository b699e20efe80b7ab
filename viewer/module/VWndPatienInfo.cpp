#include "viewer/module/VWndPatienInfo.h"

#include "ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CVWndPatienInfo, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVWndPatienInfo::~CVWndPatienInfo()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndPatienInfo::CreateInfo(CWnd* parent, UINT id)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

void CVWndPatienInfo::Refresh()
{
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CVWndPatienInfo::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBand);
}

BOOL CVWndPatienInfo::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}
