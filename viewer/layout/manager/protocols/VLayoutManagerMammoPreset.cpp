// The first mammography preset of the current protocol: its image sets laid on the monitors
// with the mammography steps, the sequence's first step shown, the study list moved to the
// monitor of the protocol's study-list image set.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVMammoController.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"

namespace vlayoutmanagermammopreset {

bool StudyListVisible(IXMonitorManager* monitors)
{
    const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
    return list != nullptr && ::IsWindowVisible(list) != FALSE;
}

// The monitor in use under the centre of the visible study list; -1 when it is hidden.
int StudyListMonitor(IXMonitorManager* monitors)
{
    if (!StudyListVisible(monitors))
        return -1;
    const HWND list = monitors->GetWorklistWindow();
    RECT rect{};
    ::GetWindowRect(list, &rect);
    return monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1);
}

} // namespace vlayoutmanagermammopreset

int CVLayoutProtocols::ApplyFirstMammoPreset()
{
    using namespace vlayoutmanagerhp;
    CVHPManager* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    if (protocol == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyFirstMammoPreset\n");
        return -1;
    }
    // One digit per monitor; a digit of 2 or more keeps the next image set on the same monitor.
    const CString screens = Text(protocol, corbant::kHPScreenLayout);
    const int count = screens.IsEmpty() ? Number(protocol, corbant::kHPScreenCount) : screens.GetLength();
    CVLayoutManipulator manipulator;
    manipulator.ApplyHPToMonitorForMG(count);
    int monitor = 0;
    int listMonitor = -1;
    for (int i = 0; i < count; ++i) {
        if (Text(protocol, corbant::kHPScreenVirtualMonitorLayout, i).Left(8) == L"Worklist") {
            listMonitor = monitor;
        } else if (Number(protocol, corbant::kHPScreenMammo, i) == 0) {
            if (CVViewerFrm* frame = m_manager.FindViewerFrame(monitor))
                frame->RecalcLayoutEx(CVViewerFrm::kFullRepaint, 1, 0, 0, 0);
            manipulator.ApplyHPDataLayoutToMonitorForMG(monitor);
        }
        if (i >= screens.GetLength() || screens[i] < L'2')
            ++monitor;
    }
    CVViewerObjectSet::Get().HotKeyActions().ActionMammoHPSeqNext(0, 0);
    if (auto* mammo = GetViewerObject<IVMammoController>(corbant::kViewerMammoController)) {
        mammo->EndLayoutChange();
        mammo->EndPreset();
    }
    using namespace vlayoutmanagermammopreset;
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager)) {
        if (listMonitor >= 0 && listMonitor != StudyListMonitor(monitors))
            monitors->ShowWorklistOnMonitor(listMonitor, 5, 0);
        else if (listMonitor < 0 && StudyListVisible(monitors))
            monitors->HideWorklist(0);
    }
    DisableToolButton32833();
    return 2;
}
