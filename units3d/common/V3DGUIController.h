// The GUI controller of the 3D plug-in: it registers the units' toolbox buttons (group "3D"),
// adds them as the toolbox "3D", and runs them: a tool button selects its tool state for the
// units' views, the fit button fits the views of the current monitor's 3D panes.
#pragma once

#include "api/config/VGUIController.h"

class CV3DGUIController : public CVGUIController {
public:
    CV3DGUIController();

    int MakeGUIData(int largeImages) override;
    int MakeToolboxData(CVToolboxDataManager* manager, int value) override;
    CWnd* CreateToolsInfoWnd(HWND, int, int) override { return nullptr; }
    int OnCmd(HWND window, HINSTANCE module, UINT command) override;
    int IsForVolumePanes() override { return 1; }

    // The plug-in's library, under which its buttons and strips are kept.
    static HINSTANCE Module();
};
