/*
 * Registers a bare child template before the dialog's base is built, creates the viewer control
 * over the client area on init, resizes it on WM_SIZE and destroys its window with the dialog.
 */
#include "api/dialogs/cvDlgPDFViewer.h"

#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace cvdlgpdfviewer {

void RegisterTemplate()
{
    // The static initialiser runs on the first call only, so later dialogs reuse that
    // registration.
    static const bool registered = [] {
        CDialogTemplate page(L"", WS_CHILD | DS_CONTROL, 0, 0, 300, 200, L"Tahoma", 9);
        AfxRegisterDialogTemplate(cvDlgPDFViewer::kTemplateId, page);
        return true;
    }();
    (void)registered;
}

} // namespace cvdlgpdfviewer

// The comma expression registers the template first, because CDialog is built before the
// constructor body runs.
cvDlgPDFViewer::cvDlgPDFViewer(CWnd* parent) : CDialog((cvdlgpdfviewer::RegisterTemplate(), kTemplateId), parent) {}

cvDlgPDFViewer::~cvDlgPDFViewer()
{
    if (m_viewer.GetSafeHwnd() != nullptr)
        m_viewer.DestroyWindow();
}

BOOL cvDlgPDFViewer::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_viewer.Create(L"", WS_VISIBLE, client, this, kViewer);
    return TRUE;
}

LRESULT cvDlgPDFViewer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control fills the dialog at every size.
    if (message == WM_SIZE && m_viewer.GetSafeHwnd() != nullptr)
        m_viewer.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
    return CDialog::WindowProc(message, wParam, lParam);
}
