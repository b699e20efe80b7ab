#include "Fendrix/VDlgCalibrationMode.h"

#include "ui/User.h"

namespace vdlgcalibrationmode {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Pixel spacing value calibration", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                      159, 118);
    const wchar_t* labels[CVDlgCalibrationMode::kModeCount] = {
        L" Pixel XY spacing calibration (both)", L" Pixel X spacing calibration (width)",
        L" Pixel Y spacing calibration (height)", L" Reset original pixel value"};
    for (int i = 0; i < CVDlgCalibrationMode::kModeCount; ++i)
        t.AutoRadioButton(labels[i], CVDlgCalibrationMode::kFirstModeButton + i, 15, static_cast<short>(20 + 16 * i),
                          130, 12, i == 0 ? WS_GROUP : 0);
    // After the buttons: a control made earlier lies above the later ones and would take their clicks.
    t.GroupBox(L"Select calibration mode", 1007, 7, 7, 145, 80);
    t.DefPushButton(L"OK", IDOK, 30, 95, 50, 14);
    t.PushButton(L"Cancel", IDCANCEL, 90, 95, 50, 14);
    return t;
}

} // namespace vdlgcalibrationmode

CVDlgCalibrationMode::CVDlgCalibrationMode(CWnd* parent) : CDialog(vdlgcalibrationmode::MakeTemplate(), parent) {}

BOOL CVDlgCalibrationMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nMode = 0;
    CheckDlgButton(kFirstModeButton, BST_CHECKED);
    return TRUE;
}

BOOL CVDlgCalibrationMode::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id >= kFirstModeButton && id < kFirstModeButton + kModeCount)
        m_nMode = id - kFirstModeButton;
    return CDialog::OnCommand(wParam, lParam);
}
