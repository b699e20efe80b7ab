/*
 * Maps the four buttons to consecutive ids in one state group: SelectButton stores the id, and
 * IsSelectedButton compares it with the state read back. Button 2, "Thickness", is id 10803.
 */
#include "view3d/VUIOperationVOI.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/ObjectIds.h"

namespace voioperation {
constexpr unsigned int kGroup = 10800;
constexpr unsigned int kFirst = 10801;
} // namespace voioperation

CVUIOperationVOI::CVUIOperationVOI() : CVUIVOIButtonRow({L"Move", L"Rotate", L"Thickness", L"Center"}, 50, 16) {}

int CVUIOperationVOI::IsSelectedButton(int index)
{
    // A button being pressed counts as selected before its operation is stored.
    if (index == GetPressedButton())
        return 1;
    unsigned int group = 0;
    unsigned int id = 0;
    return ReadState(group, id) && group == voioperation::kGroup && id == voioperation::kFirst + static_cast<unsigned>(index);
}

void CVUIOperationVOI::SelectButton(int index)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    // Without a volume of interest the stored operation is left unchanged.
    if (manager == nullptr || CheckVOI() == 0 || index < 0 || index > 3)
        return;
    unsigned int operation = voioperation::kFirst + static_cast<unsigned int>(index);
    manager->SetParam(voioperation::kGroup, &operation, nullptr);
}
