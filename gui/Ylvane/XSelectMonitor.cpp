#include "Ylvane/XSelectMonitor.h"

#include "Ylvane/YlvaneGlobalObject.h"
#include "api/host/IXMonitorManager.h"
#include "ui/DialogTemplate.h"

namespace select_monitor {

constexpr int kFirstRadio = 1001;
constexpr UINT kMonitorManager = 1002;

CXSelectMonitor::AnswerHook& Hook()
{
    static CXSelectMonitor::AnswerHook hook;
    return hook;
}

int MonitorCount()
{
    auto* manager = static_cast<IXMonitorManager*>(GetYlvaneGlobalObject(kMonitorManager));
    return manager != nullptr ? manager->GetMonitorCount() : 0;
}

CDialogTemplate MakeTemplate(int count)
{
    const short rows = static_cast<short>(count > 0 ? count : 1);
    CDialogTemplate t(L"Configure Display", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 160,
                      static_cast<short>(30 + rows * 14));
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format(L"Monitor %d", i + 1);
        t.AutoRadioButton(text, kFirstRadio + i, 10, static_cast<short>(8 + i * 14), 90, 12,
                          i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    }
    t.DefPushButton(L"OK", IDOK, 105, 8, 45, 14);
    t.PushButton(L"Cancel", IDCANCEL, 105, 26, 45, 14);
    return t;
}

} // namespace select_monitor

CXSelectMonitor::CXSelectMonitor(CWnd* parent) : CDialog(select_monitor::MakeTemplate(select_monitor::MonitorCount()), parent)
{
    m_nCount = select_monitor::MonitorCount();
}

void CXSelectMonitor::SetAnswerHook(AnswerHook hook) { select_monitor::Hook() = std::move(hook); }

INT_PTR CXSelectMonitor::DoModal()
{
    if (select_monitor::Hook())
        return select_monitor::Hook()(m_nCount, m_nSelected);
    return CDialog::DoModal();
}

BOOL CXSelectMonitor::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nCount > 0)
        CheckRadioButton(select_monitor::kFirstRadio, select_monitor::kFirstRadio + m_nCount - 1,
                         select_monitor::kFirstRadio);
    return TRUE;
}

void CXSelectMonitor::OnOK()
{
    m_nSelected = 0;
    for (int i = 0; i < m_nCount; ++i)
        if (IsDlgButtonChecked(select_monitor::kFirstRadio + i) == BST_CHECKED)
            m_nSelected = i;
    CDialog::OnOK();
}
