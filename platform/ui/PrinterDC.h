// Printer device contexts. The printer here writes a PDF file: a job started with StartDocW
// collects the pages drawn between StartPage and EndPage at the device's resolution and the
// file is complete once EndDoc succeeds; a failed or aborted job leaves no file behind.
#pragma once

#include "ui/DisplaySettings.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

typedef struct _DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;   // the PDF's title
    LPCWSTR lpszOutput;    // a file in place of the context's own, when given
    LPCWSTR lpszDatatype;
    DWORD fwType;
} DOCINFOW, *LPDOCINFOW;
using DOCINFO = DOCINFOW;

constexpr int SP_ERROR = -1;

PLATFORM_UI_EXPORT_BEGIN

// A printer context writing to `path`, its paper, orientation, resolution and copies taken
// from the settings (A4 portrait at 254 dots per inch without them); null for an empty path.
HDC CreatePdfPrinterDC(LPCWSTR path, const DEVMODEW* settings);
// The settings a printer context starts from when none are given.
void GetDefaultPrinterSettings(DEVMODEW* settings);

// A positive job id, or SP_ERROR for a context that is no printer, a job already started or a
// file that cannot be written.
int StartDocW(HDC dc, const DOCINFOW* info);
// Positive on success, SP_ERROR outside a job or when the page cannot be placed.
int StartPage(HDC dc);
int EndPage(HDC dc);
// Positive when the file was written completely; otherwise SP_ERROR and the file is removed.
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// Takes paper and orientation from the settings for the pages that follow; null inside a page
// or for a context that is no printer.
HDC ResetDCW(HDC dc, const DEVMODEW* settings);

PLATFORM_UI_EXPORT_END
