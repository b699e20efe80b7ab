/*
 * Builds the dialog's layout in memory and moves names between m_names and the edit fields,
 * filling them at start and reading them back on OK. The caller sets m_names before the dialog
 * runs and reads them after.
 */
#include "api/render3d/VDlgObjectRename.h"

#include "api/framework/VAPIMLSupport.h"
#include "ui/WinMessages.h"

namespace {
constexpr wchar_t kInvalidName[] = L"!invalid!";
}

CVDlgObjectRename::CVDlgObjectRename(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgObjectRename::~CVDlgObjectRename() = default;

CDialogTemplate CVDlgObjectRename::MakeTemplate()
{
    CDialogTemplate dialog(L"Rename Objects", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180,
                           30 + 18 * kFieldCount);
    // Field i gets control id kFirstEdit + i and sits 18 units below the one before, so i = 5
    // gives id 30056 at y = 97.
    for (int i = 0; i < kFieldCount; ++i) {
        CString label;
        label.Format(L"Object %d", i + 1);
        dialog.LText(label, -1, 7, 9 + 18 * i, 40, 8)
            .EditText(kFirstEdit + i, 50, 7 + 18 * i, 123, 12, ES_AUTOHSCROLL);
    }
    const int buttons = 10 + 18 * kFieldCount;
    dialog.DefPushButton(L"OK", IDOK, 66, buttons, 50, 14).PushButton(L"Cancel", IDCANCEL, 123, buttons, 50, 14);
    return dialog;
}

BOOL CVDlgObjectRename::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(65));
    for (int i = 0; i < kFieldCount; ++i) {
        const bool invalid = m_names[i] == kInvalidName;
        SetDlgItemText(kFirstEdit + i, invalid ? CString(L"none") : m_names[i]);
        if (CWnd* edit = GetDlgItem(kFirstEdit + i); edit != nullptr && invalid)
            edit->SendMessage(EM_SETREADONLY, TRUE);
    }
    return TRUE;
}

void CVDlgObjectRename::OnOK()
{
    // Read-only fields are skipped, so the marker in m_names is not overwritten by the shown
    // "none".
    for (int i = 0; i < kFieldCount; ++i)
        if (m_names[i] != kInvalidName)
            GetDlgItemText(kFirstEdit + i, m_names[i]);
    CDialog::OnOK();
}
