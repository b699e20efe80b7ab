#include "api/dialogs/VDlgConfirmSaveOption.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace vdlgconfirmsaveoption {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
// Language texts of the kinds' boxes in their order, then the always-confirm box.
constexpr UINT kKindTexts[] = {100, 101, 102, 103, 104, 105};
constexpr UINT kAlwaysConfirmText = 106;

} // namespace vdlgconfirmsaveoption

CVDlgConfirmSaveOption::CVDlgConfirmSaveOption(int windowing, int calibration, int ordinal, int annotation,
                                               int rotation, int inverse, CWnd* parent)
    : m_template(MakeTemplate()), m_changes{windowing, calibration, ordinal, annotation, rotation, inverse}
{
    InitModalIndirect(&m_template, parent);
}

CVDlgConfirmSaveOption::~CVDlgConfirmSaveOption() = default;

CDialogTemplate CVDlgConfirmSaveOption::MakeTemplate()
{
    CDialogTemplate dialog(L"Save Option", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 170, 150);
    dialog.AutoCheckBox(L"Always confirm before saving", kAlwaysConfirm, 10, 8, 150, 10);
    const wchar_t* const kinds[] = {L"Windowing", L"Calibration", L"Ordinal", L"Annotation / Shutter",
                                    L"Rotation / Flip", L"Inverse"};
    for (int i = 0; i < kKinds; ++i)
        dialog.AutoCheckBox(kinds[i], kFirstKind + i, 20, static_cast<short>(26 + 14 * i), 140, 10);
    dialog.DefPushButton(L"OK", IDOK, 30, 128, 50, 14).PushButton(L"Cancel", IDCANCEL, 90, 128, 50, 14);
    return dialog;
}

CVProperties* CVDlgConfirmSaveOption::Properties2D()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

void CVDlgConfirmSaveOption::ReadStoredOptions()
{
    CVProperties* properties = Properties2D();
    if (properties == nullptr)
        return;
    properties->GetProperty(kAlwaysConfirmOption, &m_nAlwaysConfirm, nullptr);
    for (int i = 0; i < kKinds; ++i)
        properties->GetProperty(static_cast<UINT>(kFirstOption + i), &m_options[i], nullptr);
}

BOOL CVDlgConfirmSaveOption::OnInitDialog()
{
    namespace s = vdlgconfirmsaveoption;
    CEXDialog::OnInitDialog();
    for (int i = 0; i < 9; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(i < 7 ? kAlwaysConfirm + i : i == 7 ? IDOK : IDCANCEL), this);
    for (int i = 0; i < kKinds; ++i)
        m_buttons[i + 1].SetWindowText(CVAPIMLSupport::GetString(s::kKindTexts[i]));
    m_buttons[0].SetWindowText(CVAPIMLSupport::GetString(s::kAlwaysConfirmText));
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(s::kDialogTheme));
        for (CEXButton& button : m_buttons)
            button.SetTheme(resources->GetTheme(s::kButtonTheme));
    }
    dialogscaling::ScaleByDisplayRatio(*this);
    ReadStoredOptions();
    m_buttons[0].SetCheck(m_nAlwaysConfirm != 0 ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kKinds; ++i) {
        m_buttons[i + 1].SetCheck(m_changes[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_buttons[i + 1].EnableWindow(m_changes[i] != 0 && m_options[i] != 0);
    }
    CenterWindow();
    BringWindowToTop();
    return TRUE;
}

void CVDlgConfirmSaveOption::OnCheckAlwaysConfirm()
{
    m_nAlwaysConfirm = m_buttons[0].GetCheck() == BST_CHECKED ? 1 : 0;
    if (CVProperties* properties = Properties2D()) {
        properties->SetProperty(kAlwaysConfirmOption, &m_nAlwaysConfirm, nullptr);
        properties->UpdatePropertyXML();
    }
}

void CVDlgConfirmSaveOption::OnOK()
{
    m_nAlwaysConfirm = m_buttons[0].GetCheck() == BST_CHECKED ? 1 : 0;
    for (int i = 0; i < kKinds; ++i)
        m_changes[i] = m_buttons[i + 1].GetCheck() == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}

int CVDlgConfirmSaveOption::GetDlgValue(int id) const
{
    if (id == kAlwaysConfirmOption)
        return m_nAlwaysConfirm;
    const int kind = id - kFirstOption;
    if (kind < 0 || kind >= kKinds)
        return 0;
    return m_changes[kind] != 0 && m_options[kind] != 0 ? 1 : 0;
}

BOOL CVDlgConfirmSaveOption::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kAlwaysConfirm && HIWORD(wParam) == BN_CLICKED) {
        OnCheckAlwaysConfirm();
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
