// The texts of the windowing presets as the menu and the tool window's preset box show them:
// the preset's key, name, window and filter mark.
#include "view2d/V2DView.h"

#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/WindowingPresetIds.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/ObjectIds.h"
#include "base/PtrArray.h"
#include "base/StringArray.h"
#include "view2d/PlimsorEntry.h"

#include <memory>

namespace v2dviewpresettexts {

// "[F%d] : " with the preset's function key, or the name of the key bound to its action.
CString PresetKeyLabel(int n)
{
    auto* keys = static_cast<IVUIMapManager*>(GetHostViewerObject(corbant::kViewerUIMapManager));
    CString label;
    if (keys != nullptr && keys->GetActionKeyCode(45121 + n, L"SYSTEM") != 0) {
        CString name;
        keys->GetActionKeyText(name, 45121 + n, L"SYSTEM");
        label.Format(L"[%s] : ", static_cast<LPCWSTR>(name));
    } else {
        label.Format(L"[F%d] : ", n + 1);
    }
    return label;
}

CString PresetText(int n, const _WINDOWING_PRESET_INFO& preset)
{
    CString text = PresetKeyLabel(n) + preset.strTitle;
    text.AppendFormat(L"    W:%s   L:%s    ", static_cast<LPCWSTR>(preset.strWidth),
                      static_cast<LPCWSTR>(preset.strLevel));
    // The filter mark: "S:" or "A:" for the filter kind, then "L", "M" or "H" for its strength.
    const int strength = preset.nFilterValue;
    if ((preset.nFilter == 1 || preset.nFilter == 2) && strength >= 1 && strength <= 3)
        text.AppendFormat(L"%s%c", preset.nFilter == 1 ? L"S:" : L"A:", L"LMH"[strength - 1]);
    return text;
}

} // namespace v2dviewpresettexts

int CV2DViewCommands::WindowingPresetTexts(const CString& modality, CStringArray& texts)
{
    texts.RemoveAll();
    CPtrArray list;
    CString asked = modality;
    AskWindowingPresets(corbant::kPresetCopiesOfModality, &list, &asked);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        std::unique_ptr<_WINDOWING_PRESET_INFO> preset(static_cast<_WINDOWING_PRESET_INFO*>(list.GetAt(i)));
        // Twelve commands (150-161) carry presets; further ones have no command to send.
        if (i < 12 && preset != nullptr)
            texts.Add(v2dviewpresettexts::PresetText(static_cast<int>(i), *preset));
    }
    return static_cast<int>(texts.GetSize());
}
