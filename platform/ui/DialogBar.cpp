#include "ui/DialogBar.h"

#include "ui/FrameWnd.h"
#include "ui/User.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace dialog_bar {

// The template as a child window without caption or frame.
std::unique_ptr<CDialogTemplate> ChildCopy(const CDialogTemplate& t)
{
    const DWORD style = (t.Style() & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                                       WS_VISIBLE | DS_CENTER)) | WS_CHILD;
    auto copy = std::make_unique<CDialogTemplate>(t.Caption().c_str(), style, t.X(), t.Y(), t.Width(), t.Height(),
                                                  t.FontFace().c_str(), t.PointSize(), t.ExStyle());
    for (const DialogItem& item : t.Items())
        copy->Control(item.text.c_str(), item.id, item.className.c_str(), item.style, item.x, item.y, item.cx,
                      item.cy, item.exStyle);
    return copy;
}

} // namespace dialog_bar

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    return Create(parent, MAKEINTRESOURCEW(templateId), style, id);
}

BOOL CDialogBar::Create(CWnd* parent, LPCWSTR templateName, UINT style, UINT id)
{
    const CDialogTemplate* t = AfxFindDialogTemplate(templateName);
    if (t == nullptr || parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    m_childTemplate = dialog_bar::ChildCopy(*t);
    m_dwStyle = style;
    if (!CreateIndirect(m_childTemplate.get(), parent))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    RECT r{};
    GetWindowRect(&r);
    m_sizeDefault = SIZE{r.right - r.left, r.bottom - r.top};
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // What a command changes shows in the controls after the next update pass.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayUpdateControlBars();
    if (CControlBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* frame = GetParent();
    if (frame == nullptr)
        return FALSE;
    // Control notifications other than clicks stay with the bar.
    if (HIWORD(wParam) != 0 && HIWORD(wParam) != 1)
        return FALSE;
    frame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
