// The data step of one monitor's hanging protocol: each of its virtual monitors gets the study
// and series its image set selects.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVMammoController.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VHPImageSetChooser.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/render2d/VWnd.h"
#include "viewer/module/ViewerTextIds.h"

namespace vlayoutmanipulatorhp {


} // namespace vlayoutmanipulatorhp

// Fills the virtual monitors of one monitor with the study and series its current hanging protocol
// selects. The general and the mammography entry both run FillMonitorByHP, which finds the
// protocol and the monitor's study and walks the layout from the monitor's first image set. Unless
// a cell is left to the layout picker, its selectors are read into a CVHPImageSetChooser, which
// chooses by rules, by position or from related exams. The walk runs between BeginLayoutChange and
// EndLayoutChange of the mammography controller, if there is one.
int CVLayoutManipulator::ApplyHPDataLayoutToMonitor(int monitor, int relatedMode, int orderMode)
{
    return FillMonitorByHP(monitor, relatedMode, orderMode, false);
}

// With both modes 0, a cell is filled by the rules, or gets the picker if the layout offers a
// choice.
int CVLayoutManipulator::ApplyHPDataLayoutToMonitorForMG(int monitor)
{
    return FillMonitorByHP(monitor, 0, 0, true);
}

// Returns -1 without a layout manager or current protocol, otherwise 2, even when no study was
// found and no cell was filled.
int CVLayoutManipulator::FillMonitorByHP(int monitor, int relatedMode, int orderMode, bool mammography)
{
    using namespace vlayoutmanipulatorhp;
    const wchar_t* name = mammography ? L"ApplyHPDataLayoutToMonitorForMG" : L"ApplyHPDataLayoutToMonitor";
    ZeltoTraceEx(L"%s Start\n", name);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
    if (layout == nullptr || protocol == nullptr) {
        TraceError(name, 2);
        return -1;
    }
    auto* mammo = GetViewerObject<IVMammoController>(corbant::kViewerMammoController);
    // This comes after the early return, so the matching EndLayoutChange is reached each time. A
    // return added in between would leave the change open.
    if (mammo != nullptr)
        mammo->BeginLayoutChange();
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString key = layout->Monitors().GetMonitorCurrentStudyKey(monitor);
    CVDataStudyInfo* study = data != nullptr && !key.IsEmpty() ? data->GetStudyInfoByKey(key) : nullptr;
    CVParamLayout* param = layout->GetParamLayout();
    if (study != nullptr && param != nullptr) {
        CVHPImageSetChooser chooser(*protocol, *study, data);
        // The layout name is compared as text, so it must equal the string GetString returns for
        // this id.
        const bool offersChoice =
            param->GetISLayoutName(monitor) == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
        int firstPane = 0;
        const int first = FirstImageSetOfMonitor(*layout, monitor, &firstPane);
        int ordered = 0;
        for (int p = first; p < layout->GetVirtualMonitorCount(); ++p) {
            CVVirtualMonitor* target = layout->GetVirtualMonitor(p);
            // Stopping here relies on the list being ordered by first monitor. With first monitors
            // 0, 0, 1, 1, 2 and monitor 1, the walk starting at 2 takes positions 2 and 3 and ends
            // at 4.
            if (target->GetFirstMonitor() > monitor)
                break;
            if (target->GetFirstMonitor() < monitor)
                continue;
            const int set = p - first;
            if (offersChoice && (mammography || (relatedMode == 0 && orderMode == 0))) {
                target->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
                target->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
                continue;
            }
            // Mammography numbers the image sets over the whole layout, the general form from the
            // monitor's first one: with first = 2 and p = 3 they read set 3 and set 1.
            chooser.ReadSelectors(mammography ? p : set, p);
            if (orderMode != 0) {
                // A position past the list has no virtual monitor to receive its series.
                const int position = ordered++;
                if (CVVirtualMonitor* receiver = layout->GetVirtualMonitor(position))
                    CVHPImageSetChooser::Assign(*receiver, chooser.ChooseByPosition(position),
                                                CVHPImageSetChooser::Form::LayoutPS);
                continue;
            }
            // On a worklist screen the related mode assigns a default-constructed choice instead
            // of asking for a related exam, so no related exam is requested for a cell there.
            const _HPIMAGESET_CHOICE choice = relatedMode == 0 ? chooser.ChooseByRules()
                                              : CVHPImageSetChooser::IsWorklistScreen(*protocol, set)
                                                  ? _HPIMAGESET_CHOICE()
                                                  : chooser.ChooseNextRelated();
            CVHPImageSetChooser::Assign(*target, choice, CVHPImageSetChooser::Form::LayoutPS);
        }
    }
    if (mammo != nullptr)
        mammo->EndLayoutChange();
    ZeltoTraceEx(L"%s End\n", name);
    return 2;
}
