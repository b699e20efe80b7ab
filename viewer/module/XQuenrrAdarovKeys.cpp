// The viewer module's hot-key dispatch (module message 1527): a key press that the main
// frame's message filter saw, with a result of at least 1 when the viewer consumed it.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/VFunctionUnit.h"
#include "base/CString.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/toolbox/VSysHotKeyActionProcessor.h"
#include "viewer/toolbox/VUIMapManager.h"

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

// Keys whose first handler runs at once under these modifiers.
bool RunsDirectly(int modifiers, UINT key)
{
    if (modifiers == 7)
        return (key >= 35 && key <= 40) || (key >= 120 && key <= 123);
    if (modifiers == 5)
        return key == 'K' || key == 'L';
    return false;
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
        return processor.ActionSelectDefaultTool(nullptr, nullptr);

    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(message->hwnd, &cursor);
    CVLayoutManager& layout = objects.LayoutManager();
    const bool dedicated = modifiers == 3 || modifiers == 5 || modifiers == 7;
    CString section = quenrr_adarov_keys::kDedicatedSection;
    if (!dedicated) {
        section.Empty();
        layout.GetValue(quenrr_adarov_keys::kKeyMapSection, &section, const_cast<MSG*>(message));
    }
    CVUIMapManager& keyMap = objects.UIMapManager();
    const UINT keyData = static_cast<UINT>(message->lParam);
    const UINT action = keyMap.GetAction(key | (static_cast<UINT>(modifiers) << 16), keyData);
    const CVUIMapManager::PFN_KEY_HANDLER first = keyMap.GetHandler(action, section);
    if (first != nullptr && quenrr_adarov_keys::RunsDirectly(modifiers, key))
        return first(&processor, nullptr, nullptr);
    if (first == nullptr && !dedicated)
        return processor.KeyDown(key | (static_cast<UINT>(modifiers) << 16), LOWORD(keyData), HIWORD(keyData), cursor);

    const CVUIMapManager::PFN_KEY_HANDLER second = keyMap.GetSecondHandler(action, section);
    if (second == nullptr)
        return 0;
    if (dedicated)
        return second(&processor, nullptr, nullptr);
    CVFunctionUnit* unit = nullptr;
    layout.GetValue(quenrr_adarov_keys::kActiveFunctionUnit, &unit, nullptr);
    void* handler = nullptr;
    if (unit != nullptr)
        unit->GetValue(quenrr_adarov_keys::kKeyHandlerObject, &handler, nullptr);
    return handler != nullptr ? second(handler, nullptr, nullptr) : 0;
}
