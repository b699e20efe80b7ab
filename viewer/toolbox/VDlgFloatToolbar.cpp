#include "viewer/toolbox/VDlgFloatToolbar.h"

#include "viewer/toolbox/VToolboxContainer.h"

BEGIN_MESSAGE_MAP(CVDlgFloatToolbar, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CVDlgFloatToolbar::CVDlgFloatToolbar() = default;

CVDlgFloatToolbar::~CVDlgFloatToolbar()
{
    if (m_toolbox != nullptr && m_toolbox->GetSafeHwnd() != nullptr)
        m_toolbox->DestroyWindow();
}

BOOL CVDlgFloatToolbar::CreateFloating(CWnd* parent)
{
    if (!CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), parent, 0))
        return FALSE;
    // The floating toolbox always lies across the top.
    m_toolbox = std::make_unique<CVToolboxContainer>();
    m_toolbox->SetFloating(1);
    m_toolbox->CreateContainer(this, kToolboxId);
    return TRUE;
}

void CVDlgFloatToolbar::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (m_toolbox != nullptr && m_toolbox->GetSafeHwnd() != nullptr)
        m_toolbox->MoveWindow(0, 0, cx, cy, TRUE);
}

void CVDlgFloatToolbar::Close()
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible())
        return;
    MoveWindow(0, 0, 0, 0, TRUE);
    ShowWindow(SW_HIDE);
}
