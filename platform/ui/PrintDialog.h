// The print dialog. The printer here writes a PDF file, so the dialog asks for that file; on
// OK it makes the printer device context (PD_RETURNDC) with the dialog's settings.
#pragma once

#include "ui/Dialog.h"
#include "ui/DisplaySettings.h"
#include "ui/UiExport.h"

#include "base/GlobalMemory.h"

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

typedef struct tagPDW {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;   // a DEVMODEW, owned by the dialog
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
} PRINTDLGW, *LPPRINTDLGW;

// Answers print dialogs where nobody can (tests): the hook may set the output file with
// SetPathName, change the settings through GetDevMode and the fields of m_pd, and returns
// IDOK or IDCANCEL. Without a hook, a dialog on the offscreen platform is cancelled.
class CPrintDialog;
using PrintDialogHook = int (*)(CPrintDialog& dialog, void* user);
PLATFORM_UI_EXPORT void SetPrintDialogHook(PrintDialogHook hook, void* user);

class PLATFORM_UI_EXPORT CPrintDialog : public CDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    // Frees the settings; a printer context nobody took with GetPrinterDC is deleted.
    ~CPrintDialog() override;

    INT_PTR DoModal() override;
    // Fills the settings with the default printer's without showing anything.
    BOOL GetDefaults();
    // The context made on OK; the caller owns it from now on and deletes it with DeleteDC.
    HDC GetPrinterDC() const;
    // A new context of the current settings and file (null without a file).
    HDC CreatePrinterDC();

    LPDEVMODEW GetDevMode() const;
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    CString GetDeviceName() const { return L"PDF"; }
    CString GetDriverName() const { return L"PDF"; }
    CString GetPortName() const { return m_path; }

    // The PDF file the printer writes.
    CString GetPathName() const { return m_path; }
    void SetPathName(const CString& path) { m_path = path; }

    PRINTDLGW m_pd;

private:
    void EnsureDevMode();
    INT_PTR AskForFile();

    CString m_path;
    mutable bool m_dcTaken = false;
};
