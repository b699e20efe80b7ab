// The GUI controller of the 2D plug-in: its tool buttons and their tool states, the items it
// adds to the shell's preset toolboxes, and the segmentation panel, whose controls it keeps in
// step with the segmentation tools.
#pragma once

#include "api/config/VGUIController.h"
#include "base/CString.h"

#include <cstdint>

class CVGUIDataManager;
class CVStateVariablesManager;
class CVToolsInfoData;

class CV2DGUIController : public CVGUIController {
public:
    // Panel values S0 ... S25 (S19 and S20 are the captions, kept apart).
    static constexpr int kPanelValueCount = 26;

    explicit CV2DGUIController(int priority);

    int MakeGUIData(int flag) override;
    int MakeToolboxData(CVToolboxDataManager* manager, int value) override;
    CWnd* CreateToolsInfoWnd(HWND parent, int kind, int value) override;
    int OnCmd(HWND window, HINSTANCE module, UINT command) override;

    // Shows the panel's controls (children of window) for the variant S25; -1 without window.
    int UpdatePanel(HWND window);
    int GetPanelValue(int n) const;
    CString GetPanelCaption(int variant) const { return m_caption[variant != 0 ? 1 : 0]; }

protected:
    // The calibration mode chosen in the modal dialog; 0 unless it ended with OK.
    virtual int ChooseCalibrationMode();

private:
    struct Command;

    void ApplyPresetA();
    void ApplyPresetB();
    void ApplyPresetC();
    void MakeToolMap();
    void AddButtons(CVGUIDataManager& gui, const CString& module, int flag);
    void RegisterToolsInfo();
    int RunCommand(const Command& c);
    int RunPanelCommand(const Command& c);
    int RunSegmentCommand(UINT command);
    int RunObjectOperation(const Command& c);
    int RunObjectToggle(const Command& c);
    int SendCheckState(const Command& c, int control);
    int SliderToEdits(HWND window);
    int EditsToSlider(const Command& c);
    int SingleEditToSlider(const Command& c);
    void ReloadPanel(HWND window);
    int AfterPreset(const Command& c);

    int m_s[kPanelValueCount] = {};
    CString m_caption[2];
};
