// What a printer device context holds beside the drawing state: its paper, resolution and
// output file, and the PDF job between StartDocW and EndDoc.
#pragma once

#include "ui/PdfPrinter.h"
#include "ui/WinDef.h"

#include <QRectF>
#include <QTransform>

#include <memory>
#include <vector>

class QTextLayout;

namespace ui::detail {

// A text drawn on a printer page, kept so that the PDF carries it as text beside the picture.
struct PrintedText {
    std::shared_ptr<QTextLayout> layout;
    QTransform layoutToDevice;
    QTransform worldToDevice;
    QRectF clip;  // in world units, when clipped
    bool clipped = false;
};

struct PrinterDevice {
    CString path;
    int dpi = 254;
    int paperWidth = 2100;   // tenths of a millimetre, as oriented
    int paperHeight = 2970;
    std::unique_ptr<CPdfPrinter> job;
    HBITMAP page = nullptr;  // selected while a page is open
    HGDIOBJ oldBitmap = nullptr;
    int jobs = 0;
    std::vector<PrintedText> texts;  // of the open page

    ~PrinterDevice();
    int WidthPixels() const;
    int HeightPixels() const;
    int Caps(int index) const;
};

}  // namespace ui::detail
