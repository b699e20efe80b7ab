#include "mammo/MammoPatientStep.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVUIMapManager.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinUserConst.h"

namespace mammopatientstep {

constexpr UINT kShiftCtrlAlt = 0x33;
constexpr const wchar_t* kDedicatedModule = L"DEDICATED_HOTKEY";
constexpr UINT kF5 = VK_F1 + 4;
constexpr UINT kF6 = VK_F1 + 5;

} // namespace mammopatientstep

int CVMammoKeyTarget::Step(WPARAM code)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
    CWnd* frame = monitor != nullptr ? monitor->GetFrame() : nullptr;
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return 0;
    frame->PostMessage(kToolbarMessage, code, 0);
    return 2;
}

int CVMammoKeyTarget::ActionMovePatientNext(UINT, int)
{
    return Step(kNextExam);
}

int CVMammoKeyTarget::ActionMovePatientPrev(UINT, int)
{
    return Step(kPrevExam);
}

namespace zeltomammo {

void BuildPatientActions(std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys)
{
    using mammopatientstep::kShiftCtrlAlt;
    actions = {
        _ACTIONINFO(L"Mammo Patient Prev", kActionMovePatientPrev,
                    static_cast<PFN_VIEW_ACTION>(&CVMammoKeyTarget::ActionMovePatientPrev),
                    mammopatientstep::kDedicatedModule),
        _ACTIONINFO(L"Mammo Patient Next", kActionMovePatientNext,
                    static_cast<PFN_VIEW_ACTION>(&CVMammoKeyTarget::ActionMovePatientNext),
                    mammopatientstep::kDedicatedModule),
    };
    keys = {MakeActionKey(mammopatientstep::kF5, kShiftCtrlAlt), MakeActionKey(mammopatientstep::kF6, kShiftCtrlAlt)};
}

int RegisterPatientActions()
{
    auto* keyMap = GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager);
    if (keyMap == nullptr)
        return 0;
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    BuildPatientActions(actions, keys);
    keyMap->AddActions(actions.data(), static_cast<int>(actions.size()), mammopatientstep::kDedicatedModule,
                       keys.data());
    return 1;
}

} // namespace zeltomammo
