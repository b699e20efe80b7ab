// Printing of the drawing document on its print thread.
#include "gdi/Tolvask_Document.h"

#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_PrintThread.h"

#include "base/GlobalMemory.h"
#include "ui/Gdi.h"
#include "ui/PrintDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

int Tolvask_Document::IsPrinting() const { return m_pPrintThread && m_pPrintThread->IsRunning() ? 1 : 0; }

void Tolvask_Document::PrepareExtraUse(int index)
{
    if (m_pExtraPage && m_pDataSource)
        OnGDIDocument_PrepareExtraPage(m_pDataSource, m_pExtraPage.get(),
                                       static_cast<int>(m_pages.size()) + index + 1, index);
}

void Tolvask_Document::MakePrintSnapshot()
{
    Tolvask_DataSource* source = m_pDataSource;
    if (m_pExtraPage && source) {
        const int ordinary = static_cast<int>(m_pages.size());
        for (int k = 0; k < static_cast<int>(m_nExtraPageCount); ++k) {
            PrepareExtraUse(k);
            auto* page = static_cast<Tolvask_Page*>(m_pExtraPage->GetRuntimeClass()->CreateObject());
            if (!page)
                continue;
            page->SetDocument(this);
            page->Copy(m_pExtraPage.get());
            page->RefreshData(source, ordinary + k + 1);
            AddPage(page);
        }
    }
    DeleteExtraPage();
    for (const auto& page : m_pages)
        for (int i = 0; i < page->GetObjectCount(); ++i)
            page->GetObjectAt(i)->TakeDataSnapshot();
    m_pDataSource = nullptr;
}

int Tolvask_Document::PrintEx(HDC dc, void* settings, int pageIndex, int extra, int copies, int deleteDC, VyxLog*)
{
    if (IsPrinting() || !m_pPrintThread || !m_pPrintThread->CreateThread(CREATE_SUSPENDED, 0, nullptr))
        return 0;
    std::unique_ptr<Tolvask_Document> copy(static_cast<Tolvask_Document*>(GetRuntimeClass()->CreateObject()));
    if (!copy || !copy->Copy(this, 1)) {
        // The thread never ran: it is let go at once.
        m_pPrintThread->TerminateThread(INFINITE, 1);
        m_pPrintThread.reset();
        return 0;
    }
    copy->OnGDIDocument_PreparePrinting(extra, pageIndex);
    copy->MakePrintSnapshot();
    m_pPrintDocument = std::move(copy);

    m_pPrintThread->SetPrintDocument(&m_pPrintDocument);
    m_pPrintThread->SetDC(dc, deleteDC);
    m_pPrintThread->SetPageIndex(pageIndex);
    m_pPrintThread->SetCopies(copies);
    DEVMODEW mode{};
    const DEVMODEW* given = nullptr;
    if (auto block = static_cast<HGLOBAL>(settings)) {
        if (const void* bytes = GlobalLock(block)) {
            std::memcpy(&mode, bytes, std::min(sizeof(DEVMODEW), static_cast<size_t>(GlobalSize(block))));
            given = &mode;
            GlobalUnlock(block);
        }
    }
    m_pPrintThread->SetDevMode(given);
    m_pPrintThread->ResumeThread(1);
    return 1;
}

int Tolvask_Document::Print(HDC dc, int pageIndex, int extra, int copies, int deleteDC, VyxLog* log)
{
    return PrintEx(dc, nullptr, pageIndex, extra, copies, deleteDC, log);
}

int Tolvask_Document::PrintDialog(CPrintDialog* dialog, int pageIndex, int extra, VyxLog* log)
{
    if (IsPrinting())
        return 0;
    CPrintDialog own(FALSE);
    CPrintDialog* shown = dialog ? dialog : &own;
    if (shown->DoModal() != IDOK)
        return 0;
    HDC dc = shown->GetPrinterDC();
    if (!dc)
        return 0;
    const int started = PrintEx(dc, shown->m_pd.hDevMode, pageIndex, extra, shown->GetCopies(), 1, log);
    if (!started)
        DeleteDC(dc);  // no thread took it over
    return started;
}

void Tolvask_Document::PrintCancel()
{
    if (m_pPrintThread)
        m_pPrintThread->TerminateThread(INFINITE, 1);
}
