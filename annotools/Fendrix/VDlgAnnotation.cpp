/*
 * Lets the user edit an annotation's text in a small modal window that opens at a given screen
 * point. The text lives in m_text: SetText fills it, OnInitDialog copies it into the field, and OK
 * copies the field back for GetText to return.
 */
#include "Fendrix/VDlgAnnotation.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "ui/WinStyles.h"

namespace vdlgannotation {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Annotation", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 117, 63, L"Tahoma",
                      9);
    t.EditText(CVDlgAnnotation::kText, 4, 4, 109, 38,
               ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(L"OK", CVDlgAnnotation::kOk, 8, 45, 48, 14)
        .PushButton(L"Cancel", CVDlgAnnotation::kCancel, 61, 45, 48, 14);
    return t;
}

} // namespace vdlgannotation

CVDlgAnnotation::CVDlgAnnotation(CPoint screen, CWnd* parent)
    : m_template(vdlgannotation::MakeTemplate()), m_screen(screen), m_parentWindow(parent)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgAnnotation::~CVDlgAnnotation() = default;

// Works before and while the dialog is open: without a window the text just waits in m_text until
// OnInitDialog puts it into the field.
void CVDlgAnnotation::SetText(const CString& text)
{
    m_text = text;
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(kText, text);
}

CRect CVDlgAnnotation::Placed(const CRect& window, CPoint screen, const CRect& parent)
{
    CRect placed(screen.x, screen.y, screen.x + window.Width(), screen.y + window.Height());
    if (parent.IsRectEmpty())
        return placed;
    // With a parent ending at x 1000, a window 200 wide placed at 900 would end at 1100, so it
    // moves by -100 and starts at 800.
    if (placed.right > parent.right)
        placed.OffsetRect(parent.right - placed.right, 0);
    if (placed.bottom > parent.bottom)
        placed.OffsetRect(0, parent.bottom - placed.bottom);
    return placed;
}

BOOL CVDlgAnnotation::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    look.Theme(m_edit, kText, annotatedialog::kEditTheme);
    look.Theme(m_ok, kOk, annotatedialog::kButtonTheme);
    look.Theme(m_cancel, kCancel, annotatedialog::kButtonTheme);
    look.Finish(false);
    SetDlgItemText(kText, m_text);
    CRect window;
    GetWindowRect(&window);
    CRect parent;
    if (m_parentWindow != nullptr && m_parentWindow->GetSafeHwnd() != nullptr)
        m_parentWindow->GetWindowRect(&parent);
    const CRect placed = Placed(window, m_screen, parent);
    MoveWindow(&placed, FALSE);
    if (CWnd* field = GetDlgItem(kText))
        field->SetFocus();
    // FALSE says the focus is already set; TRUE would let the dialog manager choose the control.
    return FALSE;
}

BOOL CVDlgAnnotation::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == kOk) {
        // Read before EndDialog, while the field still exists. Cancel skips this, so m_text keeps
        // what it held.
        GetDlgItemText(kText, m_text);
        EndDialog(IDOK);
        return TRUE;
    }
    if (id == kCancel) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
