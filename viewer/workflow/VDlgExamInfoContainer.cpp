#include "viewer/workflow/VDlgExamInfoContainer.h"

#include "ui/DialogTemplate.h"

#include <algorithm>
#include <mutex>

namespace vdlgexaminfocontainer {

void RegisterExamInfoTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"Exam information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 160, 60, L"Tahoma", 9);
        t.DefPushButton(L"OK", IDOK, 50, 40, 50, 14).PushButton(L"Cancel", IDCANCEL, 104, 40, 50, 14);
        AfxRegisterDialogTemplate(CVDlgExamInfoContainer::kTemplate, t);
    });
}

} // namespace vdlgexaminfocontainer

CVDlgExamInfoContainer::CVDlgExamInfoContainer(CPoint point, CRect bounds, int mode, CWnd* parent)
    : CDialog(kTemplate, parent), m_point(point), m_bounds(bounds), m_mode(mode)
{
    vdlgexaminfocontainer::RegisterExamInfoTemplate();
}

BOOL CVDlgExamInfoContainer::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    int x = m_point.x;
    int y = m_point.y;
    if (!m_bounds.IsRectEmpty()) {
        x = std::max(static_cast<int>(m_bounds.left), std::min(x, static_cast<int>(m_bounds.right) - window.Width()));
        y = std::max(static_cast<int>(m_bounds.top), std::min(y, static_cast<int>(m_bounds.bottom) - window.Height()));
    }
    MoveWindow(x, y, window.Width(), window.Height(), FALSE);
    return TRUE;
}
