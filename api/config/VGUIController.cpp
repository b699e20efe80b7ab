#include "api/config/VGUIController.h"

CVGUIController::CVGUIController(int priority) : m_priority(priority) {}

CVGUIController::~CVGUIController() = default;

int CVGUIController::GetState(UINT buttonId, UINT* stateId) const
{
    const auto it = m_toolMap.find(buttonId);
    if (it == m_toolMap.end())
        return 0;
    if (stateId != nullptr)
        *stateId = it->second;
    return 1;
}
