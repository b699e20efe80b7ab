// A printer that writes a PDF file: each page is drawn into a device context whose pixel is
// 1/dpi inch and placed on a page of the given size, so that what is drawn in device pixels
// keeps its size on paper (at 254 dpi one pixel is a tenth of a millimetre).
#pragma once

#include "ui/UiExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <memory>

class CDC;

class PLATFORM_UI_EXPORT CPdfPrinter {
public:
    // Page size in tenths of a millimetre.
    CPdfPrinter(const CString& path, int widthTenthMm, int heightTenthMm, int dpi = 254);
    ~CPdfPrinter();
    CPdfPrinter(const CPdfPrinter&) = delete;
    CPdfPrinter& operator=(const CPdfPrinter&) = delete;

    // A white page to draw on; null when the file cannot be written.
    CDC* BeginPage();
    // Places the drawn page into the file.
    BOOL EndPage();
    // Ends the document; FALSE when the file was not written completely.
    BOOL EndDoc();

    int GetPageWidthPixels() const;
    int GetPageHeightPixels() const;

    // The document title the file carries; set before the first page.
    void SetTitle(const CString& title);
    // Places the bitmap selected in the source context as the next page, of the given size in
    // tenths of a millimetre, so that pages may change size and orientation within one file.
    BOOL AddPage(HDC source, int widthTenthMm, int heightTenthMm);
    // Ends the document without keeping it: the file is removed.
    void Discard();

private:
    // The texts drawn on the source's page, laid over it invisibly.
    void DrawTextLayer(HDC source, double scaleX, double scaleY);

    struct Impl;
    std::unique_ptr<Impl> d;
};
