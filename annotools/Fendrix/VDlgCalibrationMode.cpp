/*
 * Offers four exclusive ways to apply a calibration and keeps the pick as a number from 0 to 3.
 * The radio button ids run without a gap from kFirstModeButton, so index and id convert by plain
 * arithmetic. m_nMode follows the clicks at once and Cancel doesn't set it back, so a caller must
 * use it just when the dialog ended with OK.
 */
#include "Fendrix/VDlgCalibrationMode.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace vdlgcalibrationmode {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Pixel spacing value calibration", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                      159, 118, L"Tahoma", 9);
    const wchar_t* labels[CVDlgCalibrationMode::kModeCount] = {
        L" Pixel XY spacing calibration (both)", L" Pixel X spacing calibration (width)",
        L" Pixel Y spacing calibration (height)", L" Reset original pixel value"};
    // WS_GROUP on the first button starts the group in which the automatic radio buttons clear one
    // another.
    for (int i = 0; i < CVDlgCalibrationMode::kModeCount; ++i)
        t.AutoRadioButton(labels[i], CVDlgCalibrationMode::kFirstModeButton + i, 15, static_cast<short>(20 + 16 * i),
                          130, 12, i == 0 ? WS_GROUP : 0);
    // After the buttons: a control made earlier lies above the later ones and would take their clicks.
    t.GroupBox(L"Select calibration mode", CVDlgCalibrationMode::kGroupBox, 7, 7, 145, 80);
    t.DefPushButton(L"OK", IDOK, 30, 95, 50, 14);
    t.PushButton(L"Cancel", IDCANCEL, 90, 95, 50, 14);
    return t;
}

} // namespace vdlgcalibrationmode

CVDlgCalibrationMode::CVDlgCalibrationMode(CWnd* parent) : m_template(vdlgcalibrationmode::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgCalibrationMode::~CVDlgCalibrationMode() = default;

BOOL CVDlgCalibrationMode::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    for (int i = 0; i < kModeCount; ++i)
        look.Theme(m_modes[i], kFirstModeButton + i, annotatedialog::kButtonTheme);
    look.Theme(m_group, kGroupBox, annotatedialog::kButtonTheme);
    look.Theme(m_buttons[0], IDOK, annotatedialog::kButtonTheme);
    look.Theme(m_buttons[1], IDCANCEL, annotatedialog::kButtonTheme);
    // Mode and checked button are set together, so OK without a click yields 0, both axes.
    m_nMode = 0;
    CheckDlgButton(kFirstModeButton, BST_CHECKED);
    look.Finish(true);
    return TRUE;
}

BOOL CVDlgCalibrationMode::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    // Id 16184 gives 16184 - 16182 = 2, the height alone. The message still goes on to the base
    // class.
    if (id >= kFirstModeButton && id < kFirstModeButton + kModeCount)
        m_nMode = id - kFirstModeButton;
    return CEXDialog::OnCommand(wParam, lParam);
}
