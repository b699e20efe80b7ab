// The protocol list's save entry: the save dialog names the protocol and its conditions, the
// layout manager fills it from what the monitors show, the manager creates it in the store, and
// the frame lays it out as the current protocol.
#include "viewer/toolbox/VToolboxContainer.h"

#include "api/framework/WindowHelpers.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/layout/HPSaveChoices.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPDlgSave.h"
#include "viewer/protocol/VHPManager.h"

#include <memory>

void CVToolboxContainer::SaveLayoutAsProtocol()
{
    auto* protocols = static_cast<CVHPManager*>(GetViewerObject(corbant::kViewerHPManager));
    auto* layout = dynamic_cast<CVLayoutManager*>(
        static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
    auto* data = static_cast<IVDataManager*>(GetViewerObject(corbant::kViewerDataManager));
    // Saving needs at least one open study.
    if (protocols == nullptr || layout == nullptr || data == nullptr || data->GetCurrentStudy() == nullptr)
        return;
    CVHPDlgSave dialog;
    if (DOMODAL(&dialog) != IDOK)
        return;
    const HPSaveChoices choices = dialog.GetChoices();
    auto protocol = std::make_unique<CVHP>();
    protocol->MakeDefaultHP(CVHPDlg::GetEditorMonitorCount());
    CString name = choices.HPName;
    protocol->SetDefinitionValue(corbant::kHPName, &name, nullptr);
    // The definition, screens and display sets from the monitors and the dialog's choices.
    if (layout->SaveLayoutToHP(protocol.get(), &choices) == 0)
        return;
    protocols->NewHP(protocol.release());
    CVHP* created = protocols->GetNewHP();
    if (protocols->CreateHP(created) != 1) {
        // The store refused it: nothing is kept half-made.
        protocols->NewHP(nullptr);
        return;
    }
    const int key = protocols->GetSelectedKey();
    if (LayoutMode() == 1)
        protocols->SetCurrentHPinMonitor(MonitorIndex(1), key, 1);
    else
        protocols->SetCurrentHP(key, 1);
    FillHPList();
    PostToolbarAction(corbant::kToolbarApplyProtocol, key);
}
