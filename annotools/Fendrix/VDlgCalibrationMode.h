// The calibration-mode dialog: how a pixel-spacing calibration applies (both axes, the width
// alone, the height alone, or back to the image's own spacing). Modal, opened themed like the
// other annotation dialogs; after OK the mode holds the choice.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXButton.h"
#include "ui/DialogTemplate.h"

class FENDRIX_EXPORT CVDlgCalibrationMode : public CVFendrixDialog {
public:
    // Radio buttons: the mode is the button's id less the first id.
    static constexpr int kFirstModeButton = 16182;
    static constexpr int kModeCount = 4;
    static constexpr int kGroupBox = 1007;

    explicit CVDlgCalibrationMode(CWnd* parent);
    ~CVDlgCalibrationMode() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int GetMode() const { return m_nMode; }

    // 0 both axes, 1 X, 2 Y, 3 reset.
    int m_nMode = 0;

private:
    CDialogTemplate m_template;
    CEXButton m_modes[kModeCount];
    CEXButton m_group;
    CEXButton m_buttons[2];
};
