/*
 * Each print-job call goes straight to its Win32 GDI namesake on the wrapped device context,
 * returning the raw GDI result, except that ResetDC reduces the returned handle to success or
 * failure.
 */
#include "ui/DC.h"
#include "ui/PrinterDC.h"

int CDC::StartDoc(const _DOCINFOW* info) { return ::StartDocW(m_hDC, info); }

int CDC::StartDoc(LPCWSTR docName)
{
    // Only the document name is set; the null output name leaves the printing destination to the
    // device context.
    DOCINFOW info{sizeof(DOCINFOW), docName, nullptr, nullptr, 0};
    return ::StartDocW(m_hDC, &info);
}

int CDC::StartPage() { return ::StartPage(m_hDC); }

int CDC::EndPage() { return ::EndPage(m_hDC); }

int CDC::EndDoc() { return ::EndDoc(m_hDC); }

int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }

BOOL CDC::ResetDC(const _devicemodeW* settings) { return ::ResetDCW(m_hDC, settings) != nullptr; }
