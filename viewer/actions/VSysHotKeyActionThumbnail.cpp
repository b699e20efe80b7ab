#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ZeltoTrace.h"
#include "ui/User.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/vmonitor/VMonitorLookups.h"

int CVSysHotKeyActionProcessor::ActionAdvancedThumbnail(UINT, UINT)
{
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail Start\n");
    if (m_advancedThumbnail && m_advancedThumbnail->GetSafeHwnd() != nullptr)
        m_advancedThumbnail->DestroyWindow();
    m_advancedThumbnail.reset();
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
    m_advancedThumbnail =
        std::make_unique<CVDlgAdvancedThumbnail>(rect.left, rect.top, rect.right, rect.bottom, monitor->GetFrame());
    m_advancedThumbnail->Create(CVDlgAdvancedThumbnail::kTemplateId, monitor->GetFrame());
    m_advancedThumbnail->ShowWindow(SW_SHOW);
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::ActionAdvancedThumbnail End\n");
    return 2;
}
