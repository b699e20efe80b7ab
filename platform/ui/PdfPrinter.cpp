/*
 * Builds a PDF page by page from pixels. A page is either drawn into the object's own bitmap
 * between BeginPage and EndPage, or copied by AddPage from the bitmap selected in another context.
 * Both ways read the pixels as 32-bit rows and draw them with one painter, which the first page
 * starts and EndDoc ends. A failure to start a page or read its pixels refuses further pages and
 * makes EndDoc answer FALSE.
 */
#include "ui/PdfPrinter.h"

#include "base/CodePage.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/PrinterDevice.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <vector>

struct CPdfPrinter::Impl {
    QString path;
    int width = 0, height = 0;
    int dpi = 254;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    bool inPage = false;
    bool failed = false;
    int pages = 0;
};

CPdfPrinter::CPdfPrinter(const CString& path, int widthTenthMm, int heightTenthMm, int dpi) : d(std::make_unique<Impl>())
{
    d->path = QString::fromStdWString(std::wstring(static_cast<const wchar_t*>(path)));
    d->dpi = dpi > 0 ? dpi : 254;
    // An inch is 254 tenths of a millimetre; adding 0.5 rounds to the nearest pixel: 2100 tenths
    // at 300 dpi are 2480.3, so 2480.
    d->width = static_cast<int>(widthTenthMm * d->dpi / 254.0 + 0.5);
    d->height = static_cast<int>(heightTenthMm * d->dpi / 254.0 + 0.5);
    d->writer = std::make_unique<QPdfWriter>(d->path);
    d->writer->setResolution(d->dpi);
    d->writer->setPageLayout(QPageLayout(QPageSize(QSizeF(widthTenthMm / 10.0, heightTenthMm / 10.0), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

CPdfPrinter::~CPdfPrinter()
{
    EndDoc();
}

int CPdfPrinter::GetPageWidthPixels() const { return d->width; }
int CPdfPrinter::GetPageHeightPixels() const { return d->height; }

CDC* CPdfPrinter::BeginPage()
{
    if (d->failed || d->inPage || d->width <= 0 || d->height <= 0)
        return nullptr;
    // Starting the painter opens the first page, so newPage is called from the second on; calling
    // it for the first as well would leave a blank page in front.
    if (!d->painter) {
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->writer.get())) {
            d->failed = true;
            return nullptr;
        }
    } else if (!d->writer->newPage()) {
        d->failed = true;
        return nullptr;
    }
    if (!d->dc.GetSafeHdc())
        d->dc.CreateCompatibleDC(nullptr);
    if (!d->bitmap.GetSafeHandle())
        d->bitmap.CreateBitmap(d->width, d->height, 1, 32, nullptr);
    d->old = d->dc.SelectObject(&d->bitmap);
    // The bitmap is reused for each page, so the fill also wipes what the previous page drew.
    d->dc.FillSolidRect(0, 0, d->width, d->height, RGB(255, 255, 255));
    d->inPage = true;
    return &d->dc;
}

BOOL CPdfPrinter::EndPage()
{
    if (!d->inPage)
        return FALSE;
    d->inPage = false;
    // GetDIBits wants a bitmap that is not selected into a context, so the former one goes back
    // first.
    d->dc.SelectObject(d->old);
    BITMAPINFO info{};
    // The negative height asks for rows from the top down, the order QImage reads; a positive one
    // would turn the page upside down.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), d->width, -d->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(static_cast<size_t>(d->width) * d->height * 4);
    if (GetDIBits(d->dc.GetSafeHdc(), d->bitmap, 0, d->height, bits.data(), &info, DIB_RGB_COLORS) != d->height) {
        d->failed = true;
        return FALSE;
    }
    // QImage works on the vector's memory without copying it, so bits has to outlive the image.
    const QImage image(bits.data(), d->width, d->height, d->width * 4, QImage::Format_RGB32);
    d->painter->drawImage(QRect(0, 0, d->width, d->height), image);
    ++d->pages;
    return TRUE;
}

void CPdfPrinter::SetTitle(const CString& title)
{
    if (d->writer)
        d->writer->setTitle(QString::fromWCharArray(title.GetString(), title.GetLength()));
}

BOOL CPdfPrinter::AddPage(HDC source, int widthTenthMm, int heightTenthMm)
{
    if (d->failed || d->inPage || !d->writer || widthTenthMm <= 0 || heightTenthMm <= 0)
        return FALSE;
    BITMAP bm{};
    if (!GetObjectW(GetCurrentObject(source, OBJ_BITMAP), sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    const QPageLayout layout(QPageSize(QSizeF(widthTenthMm / 10.0, heightTenthMm / 10.0), QPageSize::Millimeter),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    // A page layout takes effect on the next page started, so it is set before begin or newPage,
    // never after.
    if (!d->painter) {
        d->writer->setPageLayout(layout);
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->writer.get())) {
            d->failed = true;
            return FALSE;
        }
    } else if (!d->writer->setPageLayout(layout) || !d->writer->newPage()) {
        d->failed = true;
        return FALSE;
    }
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight * 4);
    if (GetDIBits(source, static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP)), 0, bm.bmHeight, bits.data(),
                  &info, DIB_RGB_COLORS) != bm.bmHeight) {
        d->failed = true;
        return FALSE;
    }
    const QImage image(bits.data(), bm.bmWidth, bm.bmHeight, bm.bmWidth * 4, QImage::Format_RGB32);
    // The writer's own resolution maps the page's device pixels onto the paper.
    const int w = static_cast<int>(widthTenthMm * d->dpi / 254.0 + 0.5);
    // The bitmap is stretched to the paper size whatever its own resolution: 1000 pixels across
    // 2100 tenths at 254 dpi become 2100 wide, and the text layer gets the same scale, 2.1.
    const int h = static_cast<int>(heightTenthMm * d->dpi / 254.0 + 0.5);
    d->painter->drawImage(QRect(0, 0, w, h), image);
    DrawTextLayer(source, static_cast<qreal>(w) / bm.bmWidth, static_cast<qreal>(h) / bm.bmHeight);
    ++d->pages;
    return TRUE;
}

void CPdfPrinter::DrawTextLayer(HDC source, double scaleX, double scaleY)
{
    const ui::detail::DcObj* dc = ui::detail::FindDc(source);
    if (!dc || !dc->printer)
        return;
    // The texts go over the picture unseen, so that the file can be searched and its text read.
    const QTransform toPage = QTransform::fromScale(scaleX, scaleY);
    d->painter->save();
    for (const ui::detail::PrintedText& text : dc->printer->texts) {
        if (!text.layout)
            continue;
        // The painter's state is restored only after the loop, so the clip of the text before is
        // dropped here.
        d->painter->setClipping(false);
        if (text.clipped) {
            // The clip rectangle is in world coordinates and the layout in its own. The painter
            // fixes the clip under the transform current at that moment, so replacing the
            // transform afterwards does not move it.
            d->painter->setTransform(text.worldToDevice * toPage);
            d->painter->setClipRect(text.clip);
        }
        d->painter->setTransform(text.layoutToDevice * toPage);
        d->painter->setPen(QColor(0, 0, 0, 0));
        text.layout->draw(d->painter.get(), QPointF(0, 0));
    }
    d->painter->restore();
}

void CPdfPrinter::Discard()
{
    // Set before EndDoc, so that the document counts as failed; EndDoc then lets go of the file
    // before it is removed.
    d->failed = true;
    EndDoc();
    QFile::remove(d->path);
}

BOOL CPdfPrinter::EndDoc()
{
    // A page still open is placed into the file first. A second call, such as the destructor's,
    // finds nothing left to end and gives the same answer; a document without pages answers FALSE.
    if (d->inPage)
        EndPage();
    if (d->painter && d->painter->isActive())
        d->painter->end();
    d->painter.reset();
    d->writer.reset();
    return !d->failed && d->pages > 0;
}
