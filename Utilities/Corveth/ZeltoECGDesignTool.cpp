#include "Corveth/ZeltoECGDesignTool.h"

#include "ui/DC.h"
#include "ui/WinStyles.h"

BEGIN_MESSAGE_MAP(ZeltoECGDesignTool, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL ZeltoECGDesignTool::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

void ZeltoECGDesignTool::Initialize(VyxRECtrlOption& option)
{
    m_pOption = &option;
}

void ZeltoECGDesignTool::PlaceInRect(const CRect& rect)
{
    if (GetSafeHwnd() != nullptr)
        MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

BOOL ZeltoECGDesignTool::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(108, 111, 133));
    return TRUE;
}
