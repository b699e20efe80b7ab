// The GUI controller of the mammography plug-in: two push buttons, the previous and the next
// step of the mammography sequence, each a module request 1552 to the viewer module. They stand
// in the toolbox group "Mammo sequence" of the simple toolbar preset "Mammography" (the
// modules' default toolboxes and that group), which a mammography protocol's toolbar names;
// the default toolboxes stay as they were.
#pragma once

#include "api/config/VGUIController.h"

#include <vector>

class CVMammoGUIController : public CVGUIController {
public:
    static constexpr UINT kCommandPreviousStep = 7401;
    static constexpr UINT kCommandNextStep = 7402;
    static constexpr const wchar_t* kPresetName = L"Mammography";

    int MakeGUIData(int largeImages) override;
    int MakeToolboxData(CVToolboxDataManager* manager, int value) override;
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    int OnCmd(HWND window, HINSTANCE module, UINT command) override;
    int RegisterDefaultToolbar(CVToolbarPresetMap* presets) override;

    // The button strip's picture: the two glyphs side by side, each in its five state rows, as
    // a Windows bitmap file of cells of that side.
    static std::vector<unsigned char> DrawStrip(int side);
};
