// The view's print run and print preview.
#include "ui/View.h"

#include "ui/Document.h"
#include "ui/PrintDialog.h"
#include "ui/PrintInfo.h"
#include "ui/PrintPreviewDlg.h"
#include "ui/PrinterDC.h"
#include "ui/GdiConst.h"
#include "ui/User.h"
#include "ui/WinApp.h"

namespace view_print_run {

void Tell(CWnd* owner, LPCWSTR text)
{
    CWinApp* app = AfxGetApp();
    MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text,
                app != nullptr ? app->m_strAppName.GetString() : L"", MB_OK | MB_ICONEXCLAMATION);
}

// Pages with no known count print the first one only.
bool KnownCount(const CPrintInfo& info) { return info.GetMaxPage() != 0 && info.GetMaxPage() != 0xFFFF; }

} // namespace view_print_run

// Preview and direct runs take the printer's defaults without a dialog. Otherwise OK counts only
// when the dialog also yields a printer context, which PrintRun then fetches.
BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (info == nullptr || info->m_pPD == nullptr)
        return FALSE;
    CPrintDialog& dialog = *info->m_pPD;
    if (info->m_bPreview || info->m_bDirect) {
        if (!dialog.GetDefaults())
            return FALSE;
        return TRUE;
    }
    dialog.m_pd.nMinPage = static_cast<WORD>(info->GetMinPage());
    dialog.m_pd.nMaxPage = static_cast<WORD>(info->GetMaxPage());
    dialog.m_pd.Flags |= PD_RETURNDC;
    return dialog.DoModal() == IDOK && dialog.GetPrinterDC() != nullptr;
}

void CView::OnFilePrint() { PrintRun(FALSE); }

void CView::OnFilePrintDirect() { PrintRun(TRUE); }

void CView::PrintRun(BOOL direct)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return;
    // A direct run has had no dialog to make a context, so it creates one here; either way this
    // method deletes it at the end.
    HDC printer = direct ? info.m_pPD->CreatePrinterDC() : info.m_pPD->GetPrinterDC();
    if (printer == nullptr) {
        view_print_run::Tell(this, L"There is no printer to print to.");
        return;
    }
    CDC dc;
    dc.Attach(printer);
    OnBeginPrinting(&dc, &info);
    CString title = m_pDocument != nullptr ? m_pDocument->GetTitle() : CString();
    if (title.IsEmpty() && AfxGetApp() != nullptr)
        title = AfxGetApp()->m_strAppName;
    // The record points into the text of title, so title must stay alive and unchanged while doc
    // is in use.
    DOCINFOW doc{static_cast<int>(sizeof(DOCINFOW)), title, nullptr, nullptr, 0};
    bool ok = dc.StartDoc(&doc) > 0;
    const UINT from = info.GetFromPage();
    // With a known count, from 3 and to 1 still print page 3; with an unknown count, from 3 and to
    // 9 print page 3 alone.
    const UINT to = view_print_run::KnownCount(info) ? std::max(from, info.GetToPage()) : from;
    // The mark covers just the page loop, so this context does not count as printing in
    // OnBeginPrinting or OnEndPrinting.
    SetPrintingDC(printer);
    for (UINT page = from; ok && page <= to && info.m_bContinuePrinting; ++page) {
        info.m_nCurPage = page;
        if (dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        // Restored after the page, so what OnPrepareDC and OnPrint set does not carry over to the
        // next one.
        const int saved = dc.SaveDC();
        info.m_rectDraw = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
        OnPrepareDC(&dc, &info);
        OnPrint(&dc, &info);
        dc.RestoreDC(saved);
        ok = dc.EndPage() > 0;
    }
    SetPrintingDC(nullptr);
    OnEndPrinting(&dc, &info);
    // A run stopped through m_bContinuePrinting leaves ok true and still ends the document; a
    // failed start or page aborts it.
    if (ok)
        ok = dc.EndDoc() > 0;
    else
        dc.AbortDoc();
    dc.Detach();
    DeleteDC(printer);
    if (!ok)
        view_print_run::Tell(this, L"The document could not be printed.");
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    // The paper of the printer settings, turned as they say.
    SIZE paper{2100, 2970};
    if (const DEVMODEW* mode = info.m_pPD->GetDevMode()) {
        if (mode->dmPaperWidth > 0 && mode->dmPaperLength > 0)
            paper = SIZE{mode->dmPaperWidth, mode->dmPaperLength};
        // A sheet of 2100 by 2970 becomes 2970 by 2100.
        if (mode->dmOrientation == DMORIENT_LANDSCAPE)
            paper = SIZE{paper.cy, paper.cx};
    }
    CPrintPreviewDlg preview(this, paper, GetTopLevelParent());
    // Printing from the preview is a fresh run: it has its own print info and calls
    // OnPreparePrinting again.
    if (preview.DoModal() == CPrintPreviewDlg::kPrint)
        OnFilePrint();
}
