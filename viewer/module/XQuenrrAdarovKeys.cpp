// The viewer module's hot-key dispatch (module message 1527): a key press that the main
// program's message filter saw, with a result of at least 1 when the viewer consumed it.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ActionInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "base/CString.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VViewerObjectSet.h"

namespace quenrr_adarov_keys {

constexpr LPCWSTR kDedicatedSection = L"DEDICATED_HOTKEY";
constexpr int kActiveFunctionUnit = 1018;
constexpr int kKeyMapSection = 9200;
constexpr int kKeyHandlerObject = 5531;

// 4 Shift, 2 Ctrl, 1 Alt, either key of each; -1 when the keyboard cannot be read.
int Modifiers()
{
    BYTE keys[256] = {};
    if (!::GetKeyboardState(keys))
        return -1;
    auto down = [&](UINT left, UINT right) { return (keys[left] & 0x80) != 0 || (keys[right] & 0x80) != 0; };
    return (down(VK_LSHIFT, VK_RSHIFT) ? 4 : 0) + (down(VK_LCONTROL, VK_RCONTROL) ? 2 : 0) +
           (down(VK_LMENU, VK_RMENU) ? 1 : 0);
}

// A plug-in module's action runs on the active unit's handler object; without one the key is
// left to the unit's view.
int RunOnActiveUnit(CVLayoutManager& layout, PFN_VIEW_ACTION action)
{
    CVFunctionUnit* unit = nullptr;
    layout.GetValue(kActiveFunctionUnit, &unit, nullptr);
    void* handler = nullptr;
    if (unit != nullptr)
        unit->GetValue(kKeyHandlerObject, &handler, nullptr);
    auto* view = static_cast<CVView*>(handler);
    return view != nullptr ? (view->*action)(0, 0) : 0;
}

} // namespace quenrr_adarov_keys

int CXQuenrrAdarov::OnKeyMessage(void* data)
{
    const auto* message = static_cast<const MSG*>(data);
    if (message == nullptr)
        return 0;
    const int modifiers = quenrr_adarov_keys::Modifiers();
    if (modifiers < 0)
        return 0;
    CVViewerObjectSet& objects = CVViewerObjectSet::Get();
    CVSysHotKeyActionProcessor& processor = objects.HotKeyActions();
    const UINT key = static_cast<UINT>(message->wParam);
    if (key == VK_ESCAPE)
        return processor.ActionSelectDefaultTool(0, 0);

    CVLayoutManager& layout = objects.LayoutManager();
    const bool dedicated = modifiers == 3 || modifiers == 5 || modifiers == 7;
    CString module = quenrr_adarov_keys::kDedicatedSection;
    if (!dedicated) {
        module.Empty();
        layout.GetValue(quenrr_adarov_keys::kKeyMapSection, &module, const_cast<MSG*>(message));
    }
    CVUIMapManager& keyMap = objects.UIMapManager();
    const UINT keyData = static_cast<UINT>(message->lParam);
    const UINT keyWord = (key & 0xFFFF) | (static_cast<UINT>(modifiers) << 16);
    const UINT code = keyMap.GetKeyCode(key, LOWORD(keyData), HIWORD(keyData));
    _ACTIONHANDLER handler = keyMap.GetActionHandler(code, module);
    if (!handler.IsSet() && dedicated)
        handler = keyMap.GetFallbackActionHandler(code, module);
    if (handler.system != nullptr)
        return (processor.*handler.system)(keyWord, keyData);
    if (handler.view != nullptr)
        return quenrr_adarov_keys::RunOnActiveUnit(layout, handler.view);
    if (dedicated)
        return 0;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(message->hwnd, &cursor);
    return processor.KeyDown(keyWord, LOWORD(keyData), HIWORD(keyData), &cursor);
}
