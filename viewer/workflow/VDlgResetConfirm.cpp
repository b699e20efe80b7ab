/*
 * Asks for confirmation before a reset and keeps two choices in the viewer's OPTION properties.
 * OnInitDialog reads both options, remembers them as 0 or 1 and ticks the boxes; OnOK compares the
 * boxes with the remembered values to decide what to write. Reading and writing both go through
 * Options, which gives null when there is no property manager.
 */
#include "viewer/workflow/VDlgResetConfirm.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vdlgresetconfirm {

constexpr UINT kDialogTheme = 903000022;

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"Reset", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 186, 78, L"Tahoma",
                            9);
        box.LText(L"All views will be reset, continue?", -1, 10, 10, 166, 10);
        box.AutoCheckBox(L"Apply to the selected VM", CVDlgResetConfirm::kSelectedMonitorOnly, 10, 26, 166, 12);
        box.AutoCheckBox(L"Always confirm before resetting", CVDlgResetConfirm::kAlwaysConfirm, 10, 38, 166, 12);
        box.DefPushButton(L"OK", IDOK, 40, 58, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 96, 58, 50, 14);
        AfxRegisterDialogTemplate(CVDlgResetConfirm::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

CVProperties* Options()
{
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr;
}

// 1 when the option is unread, as without a store.
int ReadOption(UINT id)
{
    int value = 1;
    if (CVProperties* options = Options())
        options->GetProperty(id, &value, nullptr);
    return value;
}

// The value is set before UpdatePropertyXML is called, so that the update includes it. Without a
// store the choice is dropped silently.
void WriteOption(UINT id, int value)
{
    if (CVProperties* options = Options()) {
        options->SetProperty(id, &value, nullptr);
        options->UpdatePropertyXML();
    }
}

} // namespace vdlgresetconfirm

CVDlgResetConfirm::CVDlgResetConfirm(CWnd* parent)
    : CEXDialog((vdlgresetconfirm::RegisterTemplate(), kTemplateId), parent)
{
}

BOOL CVDlgResetConfirm::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    // The theme of the monitor the question opens on; its buttons and boxes take its button look.
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        SetTheme(resources->GetTheme(vdlgresetconfirm::kDialogTheme));
    // Any non-zero option counts as 1, so a stored 2 does not look like a change when OnOK
    // compares it with a box, which gives 1 or 0.
    m_selectedMonitor = vdlgresetconfirm::ReadOption(kSelectedMonitorOption) != 0 ? 1 : 0;
    CheckDlgButton(kSelectedMonitorOnly, m_selectedMonitor != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_alwaysConfirm = vdlgresetconfirm::ReadOption(kAlwaysConfirmOption) != 0 ? 1 : 0;
    CheckDlgButton(kAlwaysConfirm, m_alwaysConfirm != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The box is ticked from its option even though it is then hidden. It keeps that state, so
    // OnOK finds no change in it and leaves the option alone.
    if (CWnd* hidden = GetDlgItem(kSelectedMonitorOnly))
        hidden->ShowWindow(SW_HIDE);
    CenterWindow();
    return TRUE;
}

// Only a changed choice is stored: an OK on the choices as shown writes nothing.
void CVDlgResetConfirm::OnOK()
{
    const int selected = IsDlgButtonChecked(kSelectedMonitorOnly) == BST_CHECKED ? 1 : 0;
    if (selected != m_selectedMonitor) {
        m_selectedMonitor = selected;
        vdlgresetconfirm::WriteOption(kSelectedMonitorOption, selected);
    }
    const int always = IsDlgButtonChecked(kAlwaysConfirm) == BST_CHECKED ? 1 : 0;
    // With 1 remembered and the box cleared, always is 0 and 0 is written; the next opening reads
    // the options again.
    if (always != m_alwaysConfirm)
        vdlgresetconfirm::WriteOption(kAlwaysConfirmOption, always);
    CEXDialog::OnOK();
}
