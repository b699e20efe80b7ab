#include "viewer/module/VWndMammoHPSeq.h"

#include "ui/PaintDC.h"

BEGIN_MESSAGE_MAP(CVWndMammoHPSeq, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CVWndMammoHPSeq::~CVWndMammoHPSeq()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVWndMammoHPSeq::CreateSequence(CWnd* parent, UINT id)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

void CVWndMammoHPSeq::Refresh()
{
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CVWndMammoHPSeq::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(77, 78, 98));
}

BOOL CVWndMammoHPSeq::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}
