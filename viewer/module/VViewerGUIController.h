// The viewer's own GUI controller: its tool buttons in the groups "Common", "2D", "Annotation"
// and "Etc", its default toolboxes of both toolbar types and the preset "Mammo_Default".
#pragma once

#include "api/config/VGUIController.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVViewerGUIController : public CVGUIController {
public:
    explicit CVViewerGUIController(int highPriority = 0);

    int MakeGUIData(int largeImages) override;
    int MakeToolboxData(CVToolboxDataManager* manager, int value) override;
    // The viewer has no tool-information window.
    CWnd* CreateToolsInfoWnd(HWND parent, int kind, int value) override;
    int OnCmd(HWND window, HINSTANCE module, UINT command) override;
    int RegisterDefaultToolbar(CVToolbarPresetMap* presets) override;
    // The module the viewer's buttons carry, under which its controller is registered: the
    // toolbox finds a button's controller by it.
    static HINSTANCE ButtonModule();
    // The page (its caption text) that the next options command shows first; the command
    // takes it once, then the first page is shown again.
    void SetOptionPage(UINT page) { m_optionPage = page; }

private:
    UINT m_optionPage = 0;
    int m_voiceRecognition = 0; // the study-list module's answer: voice recognition installed
};
