#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ZeltoTrace.h"
#include "ui/User.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <memory>

CVDlgAdvancedThumbnail* CVSysHotKeyActionProcessor::GetAdvancedThumbnail() const
{
    if (m_advancedThumbnail == nullptr || !::IsWindow(m_advancedThumbnail))
        return nullptr;
    return dynamic_cast<CVDlgAdvancedThumbnail*>(CWnd::FromHandlePermanent(m_advancedThumbnail));
}

int CVSysHotKeyActionProcessor::ActionAdvancedThumbnail(UINT, UINT)
{
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail Start\n");
    if (m_advancedThumbnail != nullptr && ::IsWindow(m_advancedThumbnail))
        ::DestroyWindow(m_advancedThumbnail);
    m_advancedThumbnail = nullptr;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
    if (monitor == nullptr && monitors != nullptr)
        monitor = monitors->GetMonitor(0);
    RECT rect{};
    if (monitor == nullptr || monitor->GetMonitorRect(&rect) == nullptr) {
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail End\n");
        return -1;
    }
    auto dialog = std::make_unique<CVDlgAdvancedThumbnail>(rect.left, rect.top, rect.right, rect.bottom,
                                                           monitor->GetFrame());
    dialog->SetAutoDelete(true);
    if (!dialog->Create(CVDlgAdvancedThumbnail::kTemplateId, monitor->GetFrame())) {
        ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail End\n");
        return -1;
    }
    dialog->ShowWindow(SW_SHOW);
    // Modeless: the dialog deletes itself when its window goes.
    m_advancedThumbnail = dialog.release()->GetSafeHwnd();
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail End\n");
    return 2;
}
