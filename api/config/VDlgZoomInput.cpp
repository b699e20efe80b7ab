/*
 * Asks for a description and a zoom value and closes with OK only when both are acceptable. The
 * setters must be called before the dialog is run, because OnInitDialog fills the fields from
 * them. OnOK checks the entry, then asks about each row with the same description, and stores the
 * texts last. The caller reads those texts and the replace index after an OK.
 */
#include "api/config/VDlgZoomInput.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "ui/User.h"

#include <cwchar>
#include <cwctype>

namespace vdlgzoominput {

constexpr UINT kDialogTheme = 903000022;

void ShowZoomInputMessage(UINT text, CWnd* parent)
{
    CXMsgBox(CVAPIMLSupport::GetString(text), 2, parent).DoModal();
}

// The dialog's theme from the resource manager of the screen point.
void ThemeZoomDialog(CEXDialog& dialog)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources != nullptr)
        dialog.SetTheme(resources->GetTheme(kDialogTheme));
}

} // namespace vdlgzoominput

CVDlgZoomInput::CVDlgZoomInput(int entry, CWnd* parent) : m_template(MakeTemplate()), m_nEntry(entry)
{
    // The template is a member, so it lives as long as the dialog built from it.
    InitModalIndirect(&m_template, parent);
}

CVDlgZoomInput::~CVDlgZoomInput() = default;

CDialogTemplate CVDlgZoomInput::MakeTemplate()
{
    CDialogTemplate dialog(L"Zoom Configuration", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 70);
    dialog.LText(L"Description", -1, 7, 9, 50, 8)
        .EditText(kDescriptionEdit, 100, 7, 85, 12, ES_AUTOHSCROLL)
        .LText(L"Zoom Value 1% - 3000%", -1, 7, 27, 90, 8)
        .EditText(kZoomEdit, 100, 25, 75, 12, ES_RIGHT | ES_AUTOHSCROLL)
        .LText(L"%", -1, 178, 27, 8, 8)
        .DefPushButton(L"OK", IDOK, 86, 48, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 143, 48, 50, 14);
    return dialog;
}

BOOL CVDlgZoomInput::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(79));
    vdlgzoominput::ThemeZoomDialog(*this);
    // Texts handed in by the caller show in mode 1 only; in other modes both fields start empty.
    if (m_nMode == 1) {
        SetDlgItemText(kDescriptionEdit, m_strDescription);
        SetDlgItemText(kZoomEdit, m_strZoom);
    }
    return TRUE;
}

// The description is judged before the zoom value, so when both are wrong the description is
// reported first. A text that is too long, malformed or out of range is also emptied, which makes
// OnOK clear its field.
int CVDlgZoomInput::CheckEntry(CString& description, CString& zoomText, bool& focusZoom)
{
    description.Trim();
    zoomText.Trim();
    focusZoom = false;
    if (description.IsEmpty())
        return 19;
    // Exactly 25 characters still pass; the length is taken after trimming.
    if (description.GetLength() > 25) {
        description.Empty();
        return 17;
    }
    // From here on a problem belongs to the zoom field.
    focusZoom = true;
    if (zoomText.IsEmpty())
        return 19;
    // Only digits and dots get through, which keeps out signs, exponents and a typed percent sign
    // that the scan below would accept or ignore: "1e3" and "50%" are both refused.
    for (int i = 0; i < zoomText.GetLength(); ++i)
        if (!std::iswdigit(zoomText[i]) && zoomText[i] != L'.') {
            zoomText.Empty();
            return 19;
        }
    float zoom = 0.0F;
    // A lone dot passes the loop but gives no number, hence the test of the scan's result. Both
    // limits are inclusive: 1 and 3000 pass, 0.5 does not.
    if (std::swscanf(static_cast<LPCWSTR>(zoomText), L"%f", &zoom) != 1 || zoom < 1.0F || zoom > 3000.0F) {
        zoomText.Empty();
        return 19;
    }
    return 0;
}

// The edited row is left out so that keeping its description is no duplicate. For a new entry the
// index equals the row count, so every row is compared.
std::vector<int> CVDlgZoomInput::SameDescriptions(const CString& description) const
{
    std::vector<int> same;
    for (int i = 0; i < static_cast<int>(m_descriptions.size()); ++i)
        if (i != m_nEntry && m_descriptions[static_cast<size_t>(i)] == description)
            same.push_back(i);
    return same;
}

void CVDlgZoomInput::OnOK()
{
    CString description;
    CString zoom;
    GetDlgItemText(kDescriptionEdit, description);
    GetDlgItemText(kZoomEdit, zoom);
    bool focusZoom = false;
    if (const int problem = CheckEntry(description, zoom, focusZoom)) {
        vdlgzoominput::ShowZoomInputMessage(static_cast<UINT>(problem), this);
        const int field = focusZoom ? kZoomEdit : kDescriptionEdit;
        // Writes back the trimmed text, or the emptied one, so the field shows what was judged.
        SetDlgItemText(field, focusZoom ? zoom : description);
        if (CWnd* edit = GetDlgItem(field))
            edit->SetFocus();
        return;
    }
    // Reset on each attempt, since an earlier OK may have set them before the user declined a
    // question.
    m_bReplace = 0;
    m_nReplaceIndex = -1;
    // One question per duplicate, and declining any of them keeps the dialog open with the stored
    // texts unchanged. With duplicates in rows 1 and 4, accepting both leaves 4 as the replace
    // index.
    for (int same : SameDescriptions(description)) {
        if (CXMsgBox(CVAPIMLSupport::GetString(18), 1, this).DoModal() != IDOK)
            return;
        m_bReplace = 1;
        m_nReplaceIndex = same;
    }
    m_strDescription = description;
    m_strZoom = zoom;
    EndDialog(IDOK);
}
