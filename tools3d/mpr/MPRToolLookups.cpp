/*
 * Fetches the viewer's services by object id and answers the questions the MPR tools put to them.
 * The relation manager turns a view into its parameter set, data or window, while the state group
 * is found by the root view's state name. CheckToolAction combines that group with the batch
 * switch to decide whether a tool takes part. Nothing is cached here, so a call looks its service
 * up again.
 */
#include "mpr/MPRToolLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>

namespace mpr {

IVRelationManager* Relations()
{
    // The cast is unchecked, so the id must name an object that has this interface.
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

CVMeasureCalculator* Calculator()
{
    return static_cast<CVMeasureCalculator*>(GetViewerObjectUI2(corbant::kViewerMeasureCalculator));
}

IVParameter* ParamsOf(CVView* view)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

CVStateVariables* StateGroupOf(CVView* root)
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    return states != nullptr && root != nullptr ? states->GetStateVariable(root->GetStateName()) : nullptr;
}

bool ReadMouseAction(CVView* root, DWORD& group, DWORD& action)
{
    CVStateVariables* states = StateGroupOf(root);
    if (states == nullptr)
        return false;
    states->GetParam(1, &group, &action);
    return true;
}

CVCoordinateConverter* ConverterOf(CVView* view)
{
    IVRelationManager* relations = Relations();
    auto* unit =
        relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (volume == nullptr || volume->GetVolX() <= 0 || volume->GetVolY() <= 0 || volume->GetSliceNum() <= 0)
        return nullptr;
    return volume->GetCoordinateConverter();
}

CString FUNameOf(CVView* view)
{
    CString name;
    if (view != nullptr)
        view->GetFUName(name);
    return name;
}

int IsBatchOnFor(CVView* view)
{
    IVParameter* params = ParamsOf(view);
    if (params == nullptr)
        return 0;
    int on = 0;
    int relation = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kBatchActiveTool, 0), &on, &relation);
    // The switch holds one relation ID beside the flag, so a view with another ID gets 0 even
    // while batch is on.
    return on != 0 && relation == view->GetRelationID() ? 1 : 0;
}

int CheckToolAction(CVView* root, CVView* view, DWORD toolAction, int& batchOnly, int& show)
{
    // Without a state group show stays -1 and batchOnly keeps the caller's value; it is cleared
    // only once an action has been read.
    show = -1;
    DWORD group = 0, action = 0;
    if (!ReadMouseAction(root, group, action))
        return 0;
    batchOnly = 0;
    if (action == toolAction) {
        show = 1;
        return 1;
    }
    show = 0;
    // These actions and group 10700 hide the tool and end the test, even if it was the last MPR
    // tool with batch on: action 10210 gives show 0 and result 0.
    if ((action >= 10201 && action <= 10233) || (action >= 10301 && action <= 10316) || group == 10700)
        return 0;
    DWORD last = 0;
    // Another action, say 10400 with toolAction 10502, still counts if 10502 was last in the MPR
    // group and the view's batch is on: batchOnly 1, show -1, result 1. ReadMouseAction has
    // succeeded by the same lookup, hence no null test.
    StateGroupOf(root)->GetParam(corbant::kActionGroupMPRTools, &last, nullptr);
    if (last == toolAction && IsBatchOnFor(view) != 0) {
        batchOnly = 1;
        show = -1;
        return 1;
    }
    return 0;
}

int Is3DMPRShown()
{
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObjectUI2(corbant::kViewerLayoutManager));
    if (layout == nullptr)
        return 0;
    // The viewer's own 3D units make the curved images in their "MPR" unit, which may be shown in
    // a monitor other than the active one.
    for (LPCWSTR name : {L"3DMPR", L"MPR"}) {
        if (layout->FindShownFU(CString(name)) != nullptr)
            return 1;
        if (CVFunctionUnit* unit = layout->GetActiveFU(CString(name)); unit != nullptr && unit->IsShowFU() != 0)
            return 1;
    }
    return 0;
}

bool SetRootCursor(CVView* root, unsigned short cursor)
{
    IVRelationManager* relations = Relations();
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr)
        return false;
    // The flag is set only after a window was found, so a failed call leaves the view's cursor
    // flag alone.
    root->SetCursorFlag(1);
    window->ChangeMouseCursor(cursor, GetLibraryModuleUI2());
    return true;
}

double SlabAfterNotches(CVView* view, double voxels, int notches, double zoom, double& pixels)
{
    CVMeasureCalculator* calculator = Calculator();
    double written = voxels;
    if (calculator != nullptr && view != nullptr) {
        const unsigned int relation = static_cast<unsigned int>(view->GetRelationID());
        double real = 0.0;
        calculator->ConvertVoxel2Real(relation, voxels, &real);
        // Notches are added in real units and clamped before both conversions, so pixels and
        // voxels describe the same slab: 2.0 with -3 notches gives 0.0, not -1.0.
        real = std::max(0.0, real + notches);
        calculator->ConvertReal2Pixel(relation, real, &pixels, zoom);
        calculator->ConvertReal2Voxel(relation, real, &written);
    }
    pixels = std::max(0.0, pixels);
    return std::max(0.0, written);
}

} // namespace mpr
