/*
 * Answers lookups in the map from command id to action, by position or by command, and supplies a
 * default for controllers without presets.
 */
#include "api/config/VGUIController.h"

CVGUIController::CVGUIController(int highPriority) : m_highPriority(highPriority) {}

CVGUIController::~CVGUIController()
{
    m_actions.clear();
}

int CVGUIController::GetRSMapCount()
{
    return static_cast<int>(m_actions.size());
}

UINT CVGUIController::GetState(int n)
{
    if (n <= 0 || m_actions.empty())
        return 0;
    if (n >= static_cast<int>(m_actions.size()))
        return m_actions.rbegin()->second;
    // The map is ordered by command id, not by registration: with 10 to 7 and 20 to 9, n = 1 gives
    // 7, and 2 or 5 gives 9.
    auto it = m_actions.begin();
    std::advance(it, n - 1);
    return it->second;
}

int CVGUIController::RegisterDefaultToolbar(CVToolbarPresetMap* presets)
{
    (void)presets;
    return 0;
}

UINT CVGUIController::GetActionOfCommand(UINT command) const
{
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? 0 : it->second;
}
