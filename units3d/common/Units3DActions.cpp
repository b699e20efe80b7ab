// The key map learns the seven actions of the 3D view for each unit: the arrows turn the volume
// by 5 degrees, the keypad's plus and minus zoom by a step of 20 pixels' drag, Home fits it.
// (Keys above 145, the main row's plus and minus among them, never reach a view.)
#include "units3d/common/Units3DActions.h"

#include "Gorvane/V3DView.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ActionInfo.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/ObjectIds.h"
#include "ui/WinUserConst.h"
#include "units3d/common/Units3DEntry.h"

#include <iterator>

namespace units3dactions {

struct Row {
    UINT id;
    const wchar_t* caption;
    int (CV3DView::*handler)(UINT, int);
    UINT key;
};

const Row kRows[] = {
    {units3d::kActionZoomIn, L"Zoom In", &CV3DView::ActionZoomIn, MakeActionKey(VK_ADD)},
    {47002, L"Zoom Out", &CV3DView::ActionZoomOut, MakeActionKey(VK_SUBTRACT)},
    {47003, L"Rotate Up", &CV3DView::ActionRotateUp, MakeActionKey(VK_UP)},
    {47004, L"Rotate Down", &CV3DView::ActionRotateDown, MakeActionKey(VK_DOWN)},
    {47005, L"Rotate Left", &CV3DView::ActionRotateLeft, MakeActionKey(VK_LEFT)},
    {47006, L"Rotate Right", &CV3DView::ActionRotateRight, MakeActionKey(VK_RIGHT)},
    {units3d::kActionFitToWindow, L"Fit To Window", &CV3DView::ActionFitToWindow, MakeActionKey(VK_HOME)},
};

} // namespace units3dactions

namespace units3d {

void BuildActions(const wchar_t* unitName, std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys)
{
    actions.clear();
    keys.clear();
    for (const auto& row : units3dactions::kRows) {
        actions.emplace_back(CString(row.caption), row.id, static_cast<PFN_VIEW_ACTION>(row.handler),
                             CString(unitName));
        keys.push_back(row.key);
    }
}

int RegisterActions()
{
    auto* keyMap = GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager);
    if (keyMap == nullptr)
        return 0;
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    for (const wchar_t* unit : kUnitNames) {
        BuildActions(unit, actions, keys);
        keyMap->AddActions(actions.data(), static_cast<int>(actions.size()), CString(unit), keys.data());
    }
    return 1;
}

} // namespace units3d
