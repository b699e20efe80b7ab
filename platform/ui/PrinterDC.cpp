/*
 * Emulates a printer on top of a memory context: a PrinterDevice attached to the context's DcObj
 * marks it as a printer and holds paper, resolution, job and open page. Each page is drawn into a
 * full-size bitmap selected into the context, then handed to the CPdfPrinter job. The calls must
 * run StartDocW, then StartPage and EndPage per page, then EndDoc or AbortDoc; a call out of order
 * gets SP_ERROR.
 */
#include "ui/PrinterDC.h"

#include "ui/Gdi.h"
#include "ui/detail/Application.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/PrinterDevice.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstring>

namespace ui::detail {

PrinterDevice::~PrinterDevice()
{
    if (page)
        DeleteObject(page);
    // A device that goes away in the middle of a job discards it instead of leaving a partial
    // file.
    if (job)
        job->Discard();
}

// Paper is in tenths of a millimetre and an inch has 254 of them: Letter width 2159 at 300 dpi
// gives 2550 pixels.
int PrinterDevice::WidthPixels() const { return static_cast<int>(std::lround(paperWidth * dpi / 254.0)); }

int PrinterDevice::HeightPixels() const { return static_cast<int>(std::lround(paperHeight * dpi / 254.0)); }

int PrinterDevice::Caps(int index) const
{
    switch (index) {
    // Millimetres, while HORZRES and VERTRES are pixels.
    case HORZSIZE: return static_cast<int>(std::lround(paperWidth / 10.0));
    case VERTSIZE: return static_cast<int>(std::lround(paperHeight / 10.0));
    case HORZRES:
    case PHYSICALWIDTH: return WidthPixels();
    case VERTRES:
    case PHYSICALHEIGHT: return HeightPixels();
    // The page has no unprintable border, so the physical and printable sizes are equal.
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
    }
}

}  // namespace ui::detail

namespace printerdc_detail {

// Null both for an unknown handle and for a context without a printer; the job functions rely on
// this one test.
ui::detail::PrinterDevice* PrinterOf(HDC dc)
{
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    return d ? d->printer.get() : nullptr;
}

// Paper in tenths of a millimetre, portrait.
void PaperOf(const DEVMODEW& s, int& width, int& height)
{
    // A4 is the starting point and also the result for paper codes not listed below.
    width = 2100;
    height = 2970;
    if (s.dmFields & DM_PAPERSIZE) {
        switch (s.dmPaperSize) {
        case DMPAPER_LETTER: width = 2159; height = 2794; break;
        case DMPAPER_A3: width = 2970; height = 4200; break;
        default: break;
        }
    }
    // An explicit width or length overrides the named paper, each on its own.
    if ((s.dmFields & DM_PAPERWIDTH) && s.dmPaperWidth > 0)
        width = s.dmPaperWidth;
    if ((s.dmFields & DM_PAPERLENGTH) && s.dmPaperLength > 0)
        height = s.dmPaperLength;
}

// Landscape swaps the sides after the size is settled, so custom sizes turn too: A4 becomes 2970 x
// 2100. With resolution false the dpi stays as it was.
void Apply(ui::detail::PrinterDevice& p, const DEVMODEW& s, bool resolution)
{
    int width = 0, height = 0;
    PaperOf(s, width, height);
    const bool landscape = (s.dmFields & DM_ORIENTATION) && s.dmOrientation == DMORIENT_LANDSCAPE;
    p.paperWidth = landscape ? height : width;
    p.paperHeight = landscape ? width : height;
    if (resolution && (s.dmFields & DM_PRINTQUALITY) && s.dmPrintQuality > 0)
        p.dpi = s.dmPrintQuality;
}

}  // namespace printerdc_detail

void GetDefaultPrinterSettings(DEVMODEW* settings)
{
    if (!settings)
        return;
    *settings = DEVMODEW{};
    // The record was just zeroed, so copying at most 31 characters keeps the name terminated.
    std::wcsncpy(settings->dmDeviceName, L"PDF", 31);
    settings->dmSize = sizeof(DEVMODEW);
    settings->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY;
    settings->dmOrientation = DMORIENT_PORTRAIT;
    settings->dmPaperSize = DMPAPER_A4;
    settings->dmCopies = 1;
    // At 254 dpi one pixel is exactly a tenth of a millimetre, so default A4 is 2100 x 2970
    // pixels.
    settings->dmPrintQuality = 254;
}

HDC CreatePdfPrinterDC(LPCWSTR path, const DEVMODEW* settings)
{
    if (!path || !*path)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    if (!d)
        return nullptr;
    auto printer = std::make_shared<ui::detail::PrinterDevice>();
    printer->path = path;
    DEVMODEW defaults{};
    GetDefaultPrinterSettings(&defaults);
    printerdc_detail::Apply(*printer, settings ? *settings : defaults, true);
    d->printer = std::move(printer);
    return dc;
}

int StartDocW(HDC dc, const DOCINFOW* info)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    if (!p || p->job)
        return SP_ERROR;
    const CString path = info && info->lpszOutput && *info->lpszOutput ? CString(info->lpszOutput) : p->path;
    // The file must be writable before any page is drawn for it.
    QFile probe(QString::fromWCharArray(path.GetString(), path.GetLength()));
    // Opening with Truncate empties an existing file at this path, even if the job is aborted
    // later.
    if (path.IsEmpty() || !probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return SP_ERROR;
    probe.close();
    p->job = std::make_unique<CPdfPrinter>(path, p->paperWidth, p->paperHeight, p->dpi);
    p->job->SetTitle(info && info->lpszDocName ? CString(info->lpszDocName) : CString());
    // The counter is raised first, so a context's first job is 1 and ids stay positive.
    return ++p->jobs;
}

int StartPage(HDC dc)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    if (!p || !p->job || p->page)
        return SP_ERROR;
    p->page = CreateBitmap(p->WidthPixels(), p->HeightPixels(), 1, 32, nullptr);
    if (!p->page)
        return SP_ERROR;
    p->oldBitmap = SelectObject(dc, p->page);
    p->texts.clear();
    // A bitmap created without bits has undefined content, so the paper is painted white.
    PatBlt(dc, 0, 0, p->WidthPixels(), p->HeightPixels(), WHITENESS);
    return 1;
}

int EndPage(HDC dc)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    if (!p || !p->job || !p->page)
        return SP_ERROR;
    // AddPage is given the context, so it must run while the page bitmap is still selected and
    // texts is still filled.
    const BOOL placed = p->job->AddPage(dc, p->paperWidth, p->paperHeight);
    p->texts.clear();
    // The page is closed even when AddPage failed; the job stays open, and the caller decides
    // whether to abort. Deselecting comes first because a selected bitmap can't be deleted.
    SelectObject(dc, p->oldBitmap);
    DeleteObject(p->page);
    p->page = nullptr;
    p->oldBitmap = nullptr;
    return placed ? 1 : SP_ERROR;
}

int EndDoc(HDC dc)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    if (!p || !p->job)
        return SP_ERROR;
    // A page left open makes the whole job fail, including pages already added.
    if (p->page) {
        AbortDoc(dc);
        return SP_ERROR;
    }
    // Moving the job out first leaves the context ready for another StartDocW whether or not
    // writing succeeds.
    std::unique_ptr<CPdfPrinter> job = std::move(p->job);
    if (!job->EndDoc()) {
        job->Discard();
        return SP_ERROR;
    }
    return 1;
}

int AbortDoc(HDC dc)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    if (!p || !p->job)
        return SP_ERROR;
    if (p->page) {
        SelectObject(dc, p->oldBitmap);
        DeleteObject(p->page);
        p->texts.clear();
        p->page = nullptr;
        p->oldBitmap = nullptr;
    }
    p->job->Discard();
    p->job.reset();
    return 1;
}

HDC ResetDCW(HDC dc, const DEVMODEW* settings)
{
    ui::detail::PrinterDevice* p = printerdc_detail::PrinterOf(dc);
    // Refused inside a page because the bitmap was sized from the old paper, while EndPage passes
    // the current paper to AddPage.
    if (!p || !settings || p->page)
        return nullptr;
    printerdc_detail::Apply(*p, *settings, false);
    return dc;
}
