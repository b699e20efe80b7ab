// The thread that prints a private copy of a drawing document, page by page, scaled to the
// printer's printable area. It touches nothing but the copy and the document's copy slot, and
// deletes the copy when done. A failed step of the job ends it, logged, with no file left.
#pragma once

#include "gdi/TolvaskExport.h"

#include "common/VyxThread.h"

#include "ui/PrinterDC.h"
#include "ui/WinDef.h"

#include <memory>
#include <vector>

class Tolvask_Document;

class TOLVASK_EXPORT Tolvask_PrintThread : public VyxThread {
    DECLARE_DYNCREATE(Tolvask_PrintThread)

public:
    explicit Tolvask_PrintThread(VyxLog* parent = nullptr, int inheritPrefix = 1, const wchar_t* name = nullptr);
    ~Tolvask_PrintThread() override;

    void SetPrintDocument(std::unique_ptr<Tolvask_Document>* slot) { m_ppDocument = slot; }
    void SetDC(HDC dc, int deleteDC)
    {
        m_hDC = dc;
        m_bDeleteDC = deleteDC;
    }
    void SetPageIndex(int index) { m_nPageIndex = index; }
    void SetCopies(int copies) { m_nCopies = copies; }
    // Keeps its own copy of the printer settings (a DEVMODEW), or none for null.
    void SetDevMode(const DEVMODEW* settings);
    const DEVMODEW* GetDevMode() const;
    // Set once the last job failed; the log holds why.
    int IsFailed() const { return m_bFailed; }

protected:
    int RunInstance() override;

private:
    // One job of all selected pages; 0 when a step failed or a stop was asked.
    int PrintJob(Tolvask_Document& copy, int first, int last);
    int Fail(const wchar_t* step, int page);

    std::unique_ptr<Tolvask_Document>* m_ppDocument = nullptr;
    HDC m_hDC = nullptr;
    int m_bDeleteDC = 0;
    int m_nPageIndex = -1;
    int m_nCopies = 1;
    DOCINFOW m_DocInfo{sizeof(DOCINFOW), L"TESSARIN VYX GDI Document", nullptr, nullptr, 0};
    std::vector<DEVMODEW> m_DevMode;  // empty, or the one copy
    int m_bFailed = 0;
};
