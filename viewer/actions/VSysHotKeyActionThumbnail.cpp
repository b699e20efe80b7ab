#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerObject.h"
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

int CVSysHotKeyActionProcessor::ActionFunctionKey(UINT key, UINT info)
{
    constexpr int kFirstFunctionKeyAction = 45121;
    constexpr int kLastFunctionKeyAction = 45132;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* keyMap = static_cast<IVUIMapManager*>(GetViewerObject(corbant::kViewerUIMapManager));
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (data == nullptr || data->GetLoadedStudyCount() == 0 || keyMap == nullptr || layout == nullptr)
        return 0;
    // The action that the key map has just dispatched: the key may have been bound anew.
    const UINT code = keyMap->GetKeyCode(key, info & 0xFFFF, info >> 16);
    int number = -1;
    for (int action = kFirstFunctionKeyAction; action <= kLastFunctionKeyAction && number < 0; ++action)
        if (code != 0 && keyMap->GetActionKeyCode(action, L"SYSTEM") == code)
            number = action - kFirstFunctionKeyAction;
    if (number < 0)
        return 0;
    layout->ApplyDataLayout(corbant::kDataValueToShownUnits, &number, nullptr, nullptr);
    return 2;
}
