/*
 * Edits a memo's title and text at a given screen point. The owner sets both before the dialog
 * runs and reads them back after OK. The buttons have ids of their own instead of IDOK and
 * IDCANCEL, so OnCommand closes the dialog itself, and only its OK branch copies the boxes into
 * the members. After Cancel the members still hold what was set.
 */
#include "Fendrix/VDlgMemo.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

namespace vdlgmemo {

// ES_WANTRETURN lets Enter start a new line in the memo text; without it the dialog would take the
// key for its default button.
CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Memo", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 147, 117, L"Tahoma", 9);
    t.LText(L"Title :  ", CVDlgMemo::kTitleLabel, 6, 8, 28, 9)
        .EditText(CVDlgMemo::kTitle, 36, 6, 105, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .EditText(CVDlgMemo::kText, 6, 22, 135, 70,
                  ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(L"OK", CVDlgMemo::kOk, 22, 97, 48, 14)
        .PushButton(L"Cancel", CVDlgMemo::kCancel, 77, 97, 48, 14);
    return t;
}

} // namespace vdlgmemo

CVDlgMemo::CVDlgMemo(CPoint screen, CWnd* parent) : m_template(vdlgmemo::MakeTemplate()), m_screen(screen)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgMemo::~CVDlgMemo() = default;

BOOL CVDlgMemo::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    look.Theme(m_label, kTitleLabel, annotatedialog::kStaticTheme);
    look.Theme(m_titleEdit, kTitle, annotatedialog::kEditTheme);
    look.Theme(m_textEdit, kText, annotatedialog::kEditTheme);
    look.Theme(m_ok, kOk, annotatedialog::kButtonTheme);
    look.Theme(m_cancel, kCancel, annotatedialog::kButtonTheme);
    look.Finish(false);
    // The limit binds what the user types. Text set by the program is not cut by it, so a longer
    // title from SetTitle still shows whole.
    if (CWnd* title = GetDlgItem(kTitle))
        title->SendMessage(EM_LIMITTEXT, kTitleLimit, 0);
    SetDlgItemText(kTitle, m_title);
    SetDlgItemText(kText, m_text);
    CRect window;
    GetWindowRect(&window);
    // Shifts the window by the difference and keeps its size: from (100, 80) to a point at (300,
    // 200) it moves by (200, 120).
    window.OffsetRect(m_screen.x - window.left, m_screen.y - window.top);
    MoveWindow(&window, FALSE);
    if (CWnd* title = GetDlgItem(kTitle))
        title->SetFocus();
    // FALSE because the focus has been set here; TRUE would let the dialog manager choose it.
    return FALSE;
}

// Catches Enter before the dialog manager can turn it into a button command. TRUE marks the key as
// used up; Enter in another control takes the base class's way.
BOOL CVDlgMemo::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CWnd* title = GetDlgItem(kTitle);
        if (title != nullptr && msg->hwnd == title->GetSafeHwnd()) {
            if (CWnd* text = GetDlgItem(kText))
                text->SetFocus();
            return TRUE;
        }
    }
    return CEXDialog::PreTranslateMessage(msg);
}

// Reads the boxes before EndDialog, while their windows surely exist. Other commands, among them
// IDOK and IDCANCEL from the keyboard, go to the base class.
BOOL CVDlgMemo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == kOk) {
        GetDlgItemText(kTitle, m_title);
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
