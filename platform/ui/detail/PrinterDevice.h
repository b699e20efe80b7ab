// What a printer device context holds beside the drawing state: its paper, resolution and
// output file, and the PDF job between StartDocW and EndDoc.
#pragma once

#include "ui/PdfPrinter.h"
#include "ui/WinDef.h"

#include <memory>

namespace ui::detail {

struct PrinterDevice {
    CString path;
    int dpi = 254;
    int paperWidth = 2100;   // tenths of a millimetre, as oriented
    int paperHeight = 2970;
    std::unique_ptr<CPdfPrinter> job;
    HBITMAP page = nullptr;  // selected while a page is open
    HGDIOBJ oldBitmap = nullptr;
    int jobs = 0;

    ~PrinterDevice();
    int WidthPixels() const;
    int HeightPixels() const;
    int Caps(int index) const;
};

}  // namespace ui::detail
