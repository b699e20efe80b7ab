/*
 * Runs the print dialog as a question for an output file. DoModal first makes sure there are
 * settings, then asks the hook or, without one, a file dialog, and finally creates the printer
 * context if the flags want it. The dialog owns the settings blocks throughout, and the context
 * until GetPrinterDC hands it over.
 */
#include "ui/PrintDialog.h"

#include "ui/FileDialog.h"
#include "ui/Gdi.h"
#include "ui/PrinterDC.h"
#include "ui/detail/Application.h"

#include <QGuiApplication>

#include <mutex>

namespace printdialog_detail {

struct Hook {
    std::mutex mutex;
    PrintDialogHook hook = nullptr;
    void* user = nullptr;
};

// Built at the first call, so a hook can be set even while other static objects are being
// initialised.
Hook& TheHook()
{
    static Hook h;
    return h;
}

}  // namespace printdialog_detail

void SetPrintDialogHook(PrintDialogHook hook, void* user)
{
    auto& h = printdialog_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : m_pd{}
{
    m_pd.lStructSize = sizeof(PRINTDLGW);
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = m_pd.nMaxPage = 1;
    m_pd.nCopies = 1;
    m_pParentWnd = parent;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC && !m_dcTaken)
        ::DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode)
        GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        GlobalFree(m_pd.hDevNames);
}

void CPrintDialog::EnsureDevMode()
{
    // Settings already there are kept, so changes made through GetDevMode survive a later DoModal
    // or CreatePrinterDC.
    if (m_pd.hDevMode)
        return;
    m_pd.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    if (auto* mode = static_cast<DEVMODEW*>(GlobalLock(m_pd.hDevMode))) {
        GetDefaultPrinterSettings(mode);
        GlobalUnlock(m_pd.hDevMode);
    }
}

LPDEVMODEW CPrintDialog::GetDevMode() const
{
    if (!m_pd.hDevMode)
        return nullptr;
    // A fixed view of the movable block: it stays valid while the dialog holds the block.
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(m_pd.hDevMode));
    GlobalUnlock(m_pd.hDevMode);
    return mode;
}

int CPrintDialog::GetCopies() const
{
    // The flag decides which count holds: with it, dmCopies of 3 counts only if DM_COPIES is set,
    // otherwise the answer is 1 and nCopies is not looked at.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        const DEVMODEW* mode = GetDevMode();
        return mode && (mode->dmFields & DM_COPIES) && mode->dmCopies > 0 ? mode->dmCopies : 1;
    }
    return m_pd.nCopies > 0 ? m_pd.nCopies : 1;
}

BOOL CPrintDialog::GetDefaults()
{
    EnsureDevMode();
    return m_pd.hDevMode != nullptr;
}

HDC CPrintDialog::GetPrinterDC() const
{
    m_dcTaken = m_pd.hDC != nullptr;
    return m_pd.hDC;
}

HDC CPrintDialog::CreatePrinterDC()
{
    EnsureDevMode();
    // A context nobody took is deleted before it is replaced; a taken one belongs to the caller
    // and is left alone.
    if (m_pd.hDC && !m_dcTaken)
        ::DeleteDC(m_pd.hDC);
    m_dcTaken = false;
    m_pd.hDC = m_path.IsEmpty() ? nullptr : CreatePdfPrinterDC(m_path.GetString(), GetDevMode());
    return m_pd.hDC;
}

INT_PTR CPrintDialog::AskForFile()
{
    {
        auto& h = printdialog_detail::TheHook();
        std::unique_lock lock(h.mutex);
        if (PrintDialogHook hook = h.hook) {
            void* user = h.user;
            // Released before the call, since a hook that calls SetPrintDialogHook would otherwise
            // wait for a mutex its own thread holds.
            lock.unlock();
            return hook(*this, user);
        }
    }
    ui::detail::EnsureApplication();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return IDCANCEL;
    CFileDialog file(FALSE, L"pdf", m_path.IsEmpty() ? nullptr : m_path.GetString(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"PDF files (*.pdf)|*.pdf||", m_pParentWnd);
    file.m_ofn.lpstrTitle = L"Print";
    if (file.DoModal() != IDOK)
        return IDCANCEL;
    m_path = file.GetPathName();
    return IDOK;
}

INT_PTR CPrintDialog::DoModal()
{
    EnsureDevMode();
    const INT_PTR answer = AskForFile();
    // OK without a file counts as a cancel, which can happen when a hook sets no path.
    if (answer != IDOK || m_path.IsEmpty())
        return IDCANCEL;
    if ((m_pd.Flags & PD_RETURNDC) && !CreatePrinterDC())
        return IDCANCEL;
    return IDOK;
}
