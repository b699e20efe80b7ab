// What a print run knows while it prints: the page range, the current page, the printer
// dialog that chose the printer and whether the run is a preview.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <memory>

class CPrintDialog;

class PLATFORM_UI_EXPORT CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the run prints: the dialog's range when the user chose one.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    std::unique_ptr<CPrintDialog> m_pPD;
    BOOL m_bDirect = FALSE;    // no dialog: the default printer
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    RECT m_rectDraw{};         // the printable area of the page, in logical units

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
