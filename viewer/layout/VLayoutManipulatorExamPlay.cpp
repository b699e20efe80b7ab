// What a viewer frame asks of its own monitor: show an exam there again, and put its panes'
// units in play when the wheel turns over one of them.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinDef.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "api/render2d/VWnd.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <vector>

namespace vlayoutmanipulatorexamplay {

// Serves two requests for one monitor: laying an exam out on it again, and setting the sync flag
// of its panes' units when a wheel message hits one of them. An exam request goes from the
// monitor's study key to the loaded study, then by the open mode to one of two layout calls aimed
// at the frame's centre, and last to the study tab and the toolbox. A wheel request runs a hit
// test over the monitor's panes first and sets the flags after it. Both methods return 0 on every
// path, so the result does not tell success from failure.
constexpr UINT kSelectStudyTab = 8103;

// The frames' own services may stand in for the layout and data managers: checked casts.
CVLayoutManager* Layout()
{
    // The cast yields null if the registered object is of another class, and the callers then
    // return without changing anything.
    return dynamic_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

CVDataManager* Data()
{
    return dynamic_cast<CVDataManager*>(GetViewerObject<IVDataManager>(corbant::kViewerDataManager));
}

// The result is in screen coordinates, as GetWindowRect reports them: a frame from 1920 to 3840
// across and 0 to 1080 down gives 2880, 540. Without a frame window it is 0, 0.
POINT FrameCentre(const CVLayoutManager& layout, int monitor)
{
    CVViewerFrm* frame = layout.FindViewerFrame(monitor);
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return POINT{0, 0};
    RECT rect{0, 0, 0, 0};
    frame->GetWindowRect(&rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The order of the tests matters: HitTest is reached only for a pane whose window exists, has a
// handle and is visible, so a hidden pane cannot take the wheel.
bool PaneTakesPoint(CVWindowPane* pane, POINT point)
{
    CWnd* window = pane != nullptr ? pane->GetWnd() : nullptr;
    return window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible() != FALSE &&
           pane->HitTest(point) != 0;
}

} // namespace vlayoutmanipulatorexamplay

// The monitor needs a loaded study already, because studyUID is resolved from it, either as that
// study itself or as an exam related to it. A step that fails returns before the tab and the
// toolbox are touched.
int CVLayoutManipulator::ShowExamOnMonitor(int monitor, CString studyUID)
{
    using namespace vlayoutmanipulatorexamplay;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (layout == nullptr || data == nullptr)
        return 0;
    const CString key = layout->GetMonitorStudyKey(monitor);
    CVDataStudyInfo* study = key.IsEmpty() ? nullptr : data->FindLoaded(key);
    if (study == nullptr)
        return 0;
    const POINT centre = FrameCentre(*layout, monitor);
    if (layout->GetOpenTNMode() == 1) {
        // The exam is opened for the monitor first (its own study again, or the related exam
        // by its UID), then laid out there by its own default rule.
        auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
        const CString related = study->GetStudyUID() == studyUID ? CString() : studyUID;
        // Opening must succeed before the layout call runs; -1 is its failure value, while the
        // layout call counts as done only with 2.
        if (manipulator == nullptr || manipulator->OpenRelatedExam(monitor, -1, nullptr, related, nullptr) == -1)
            return 0;
        if (layout->Monitors().ApplyStudyLayoutAtPoint(centre.x, centre.y, studyUID) != 2)
            return 0;
    } else {
        // Nothing is opened in this mode, so an exam that GetRelatedExam does not find ends the
        // call.
        CVDataStudyInfo* shown = study->GetStudyUID() == studyUID ? study : study->GetRelatedExam(studyUID);
        if (shown == nullptr || layout->DisplayStudySeries(centre.x, centre.y, -1, shown, -1) == 0)
            return 0;
    }
    int tab = 0;
    layout->DoCommand(kSelectStudyTab, &tab, &studyUID, nullptr);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr) {
        container->Notify(100);
        container->Notify(173);
    }
    return 0;
}

int CVLayoutManipulator::SetMonitorPlayState(int monitor, const MSG* message)
{
    using namespace vlayoutmanipulatorexamplay;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || message == nullptr)
        return 0;
    // A wheel message carries the pointer's screen point in its long parameter.
    POINT point{static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
    // The hit test takes client coordinates of the frame. The casts to short above keep negative
    // screen positions: on a screen left of the primary one, a low word of 65336 becomes -200.
    if (CVViewerFrm* frame = layout->FindViewerFrame(monitor); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->ScreenToClient(&point);
    // Cells without a layout entry are left out of both the hit test and the flag setting.
    std::vector<CVVirtualMonitor*> own;
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (CVVirtualMonitor* each = layout->GetVirtualMonitor(i);
            each != nullptr && each->GetFirstMonitor() == monitor && each->Core().HasLayoutEntry() != 0)
            own.push_back(each);
    // Once hit is true, the inner condition fails at once for the remaining cells, so no further
    // pane is tested.
    bool hit = false;
    for (CVVirtualMonitor* each : own)
        for (int p = 0; !hit && p < each->GetPaneCount(); ++p)
            hit = PaneTakesPoint(each->GetPane(p), point);
    if (!hit)
        return 0;
    // One pane under the pointer is enough to flag the units of all the gathered cells, not just
    // its own.
    for (CVVirtualMonitor* each : own)
        for (int p = 0; p < each->GetPaneCount(); ++p) {
            CVWindowPane* pane = each->GetPane(p);
            CVFunctionUnit* unit = pane != nullptr ? each->FindFUByName(pane->GetFUName()) : nullptr;
            int playing = 1;
            if (unit != nullptr)
                unit->SetValue(corbant::kUnitSyncFlag, &playing, nullptr);
        }
    return 0;
}
