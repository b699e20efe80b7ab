// The PDF printer: pages drawn through GDI+ on the printer context land on paper of the
// settings' size (pdfinfo), at the device's scale (pdftoppm at 254 dots per inch), the job
// name becomes the title, orientation follows ResetDCW between pages, and failed or aborted
// jobs leave no file. The print dialog is answered through its hook.
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/GdiPlus.h"
#include "ui/PrintDialog.h"
#include "ui/PrinterDC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test: the constructor makes it and the destructor deletes it with
// everything inside. That also happens when an ASSERT leaves the test early, so files written
// beside a PDF need no cleanup of their own. A copy would delete the same directory twice, so keep
// one object per folder.
struct TempFolder {
    fs::path path;
    TempFolder()
    {
        char pattern[] = "/tmp/printer_test_XXXXXX";
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
        // array and not a pointer to a literal.
        path = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Collects the standard output of a shell command. The exit status is dropped, so a tool that is
// missing or fails shows up as empty or short text, and the caller's expectations have to catch
// it. The pipe's deleter is pclose, which waits for the command to end, so files the command
// writes are complete once this returns.
std::string Run(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[512];
    // A line longer than 511 characters arrives in several pieces, and appending them joins it
    // again. If popen failed, the loop is skipped and the result is empty.
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    return out;
}

// Page sizes in points from pdfinfo, in page order.
std::vector<std::string> PageSizes(const fs::path& pdf)
{
    // With a page range pdfinfo prints one size line per page, such as "Page 1 size: 841.89 x
    // 595.28 pts", where it would otherwise print a single "Page size:" line for the document.
    const std::string info = Run("pdfinfo -f 1 -l 99 '" + pdf.string() + "' 2>/dev/null");
    std::vector<std::string> sizes;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(" size:");
        // Both conditions are needed: "Pages: 2" starts with "Page" but has no size, and "File
        // size:" has a size but does not start with "Page".
        if (line.rfind("Page", 0) == 0 && at != std::string::npos) {
            // The 6 is the length of " size:". After the padding is skipped and the text cut at "
            // pts", a value such as "595.28 x 841.89" remains, which the tests take apart with
            // sscanf.
            std::string v = line.substr(at + 6);
            v = v.substr(v.find_first_not_of(' '));
            sizes.push_back(v.substr(0, v.find(" pts")));
        }
    }
    return sizes;
}

// Looks up one "Field: value" line of pdfinfo. A missing field, a field with a blank value and an
// unreadable PDF all give an empty string. The colon is part of the match, so asking for "Page"
// would not pick up "Pages:".
std::string InfoField(const fs::path& pdf, const std::string& field)
{
    std::istringstream lines(Run("pdfinfo '" + pdf.string() + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(field + ":", 0) == 0) {
            // The search starts just past the colon. For "Pages:    2" the name has 5 characters,
            // so it starts at index 6 and finds the "2".
            const auto v = line.find_first_not_of(' ', field.size() + 1);
            return v == std::string::npos ? std::string() : line.substr(v);
        }
    return {};
}

// A grey picture stored row by row with one byte per pixel, from 0 for black to 255 for white. At
// does no range check, so x and y must lie inside width and height. A default-constructed picture
// has no pixels at all.
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The first page rasterised by pdftoppm as a binary grey map.
Gray Rasterise(const fs::path& pdf, int dpi)
{
    const fs::path stem = pdf.parent_path() / "raster";
    // -singlefile makes pdftoppm write exactly the stem plus ".pgm", without a page number in the
    // name. The picture lands beside the PDF and goes away with the test's folder. A second call
    // in the same folder overwrites the first picture.
    Run("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
        stem.string() + "'");
    Gray g;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    // Exactly one whitespace byte separates the maximum value from the pixels. Left unread, it
    // would become the first pixel and shift the whole picture by one.
    in.get();
    // If the tool wrote nothing, the magic word stays empty and the result is a 0 by 0 picture.
    if (magic != "P5" || g.width <= 0 || g.height <= 0)
        return {};
    g.pixels.resize(static_cast<size_t>(g.width) * g.height);
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

// Vertical black lines every `stepMm` millimetres across the page, drawn in millimetres.
void DrawRuler(HDC dc, float widthMm, float heightMm, float stepMm)
{
    // The graphics object lives only as long as this call, so it is gone before the test ends the
    // page.
    Gdiplus::Graphics g(dc);
    // A failing ASSERT in a helper returns from the helper only; the test that called it carries
    // on.
    ASSERT_EQ(g.GetLastStatus(), Gdiplus::Ok);
    g.SetPageUnit(Gdiplus::UnitMillimeter);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 0.3f);
    // The first line stands at one step and not on the left edge, and none is drawn at widthMm
    // itself. For a width of 297 and a step of 5 the lines run from 5 to 295, 59 in all.
    for (float x = stepMm; x < widthMm; x += stepMm)
        g.DrawLine(&pen, x, 0, x, heightMm);
}

// Takes the printer's default settings and changes nothing but the orientation, so the paper is
// whatever size the defaults name. The tests expect that to be 210 by 297 mm.
DEVMODEW Settings(short orientation)
{
    DEVMODEW mode{};
    GetDefaultPrinterSettings(&mode);
    mode.dmOrientation = orientation;
    return mode;
}

TEST(PrinterTest, DeviceCapsDescribeThePaper)
{
    // The sizes use three units: the requested paper is in tenths of a millimetre, horzSize and
    // vertSize are in millimetres, and the physical sizes are in device pixels. At 254 dots per
    // inch a pixel is a tenth of a millimetre, so a paper width of 2000 gives 200 mm and 2000
    // pixels.
    struct CapsCase {
        short orientation;
        short paperWidth;  // 0: the paper size's own
        short paperLength;
        int horzSize, vertSize, physicalWidth, physicalHeight;
    };
    const CapsCase cases[] = {
        {DMORIENT_PORTRAIT, 0, 0, 210, 297, 2100, 2970},
        {DMORIENT_LANDSCAPE, 0, 0, 297, 210, 2970, 2100},
        {DMORIENT_PORTRAIT, 2000, 2870, 200, 287, 2000, 2870},
    };
    for (const CapsCase& c : cases) {
        DEVMODEW mode = Settings(c.orientation);
        if (c.paperWidth) {
            // The dmFields bits declare which members of the structure hold values, so a custom
            // size needs them as well as the two numbers.
            mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
            mode.dmPaperWidth = c.paperWidth;
            mode.dmPaperLength = c.paperLength;
        }
        HDC dc = CreatePdfPrinterDC(L"/tmp/never-written.pdf", &mode);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vertSize);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physicalWidth);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physicalHeight);
        // The printable width equals the physical width and the offset below is 0: the page has no
        // unprintable margin.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.physicalWidth);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 254);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
        DeleteDC(dc);
    }
    // Creating and deleting a context without starting a job must not touch the output path.
    EXPECT_FALSE(fs::exists("/tmp/never-written.pdf"));
    EXPECT_EQ(CreatePdfPrinterDC(L"", nullptr), nullptr);
}

TEST(PrinterTest, PagesKeepTheirScaleAndOrientation)
{
    TempFolder folder;
    const fs::path pdf = folder.path / "job.pdf";
    DEVMODEW mode = Settings(DMORIENT_LANDSCAPE);
    HDC dc = CreatePdfPrinterDC(pdf.wstring().c_str(), &mode);
    ASSERT_NE(dc, nullptr);
    // With no output name here, the job goes to the path the context was created with.
    const DOCINFOW info{sizeof(DOCINFOW), L"Rhythm strip", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);  // one job at a time
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(ResetDCW(dc, &mode), nullptr);  // not inside a page
    DrawRuler(dc, 297, 210, 5);
    ASSERT_GT(EndPage(dc), 0);
    mode.dmOrientation = DMORIENT_PORTRAIT;
    // A reset between pages returns the same handle, already carrying the new paper, so the caller
    // keeps using dc.
    ASSERT_EQ(ResetDCW(dc, &mode), dc);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    ASSERT_GT(StartPage(dc), 0);
    DrawRuler(dc, 210, 297, 10);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    EXPECT_EQ(InfoField(pdf, "Pages"), "2");
    EXPECT_EQ(InfoField(pdf, "Title"), "Rhythm strip");
    const std::vector<std::string> sizes = PageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2u);
    // Points per millimetre: 297 mm is about 841.9 points and 210 mm about 595.3. The tolerance of
    // 1 point leaves room for rounding.
    const double mm = 72 / 25.4;
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "%lf x %lf", &w, &h), 2);
    EXPECT_NEAR(w, 297 * mm, 1);  // landscape
    EXPECT_NEAR(h, 210 * mm, 1);
    ASSERT_EQ(std::sscanf(sizes[1].c_str(), "%lf x %lf", &w, &h), 2);
    EXPECT_NEAR(w, 210 * mm, 1);  // portrait after the reset
    EXPECT_NEAR(h, 297 * mm, 1);

    // 5 mm lines 50 pixels apart at 254 dots per inch, where a tenth of a millimetre is a pixel.
    const Gray g = Rasterise(pdf, 254);
    // These are assertions because the scan below reads row 1000, which must exist.
    ASSERT_NEAR(g.width, 2970, 1);
    ASSERT_NEAR(g.height, 2100, 1);
    std::vector<int> dark;
    // A 0.3 mm line is about three pixels wide. Only a dark pixel more than 3 columns past the
    // last recorded one counts as a new line: with 49 recorded, 50 and 51 are skipped and 99 is
    // taken.
    for (int x = 0; x < g.width; ++x)
        if (g.At(x, 1000) < 128 && (dark.empty() || x - dark.back() > 3))
            dark.push_back(x);
    ASSERT_GE(dark.size(), 10u);
    for (size_t i = 1; i < dark.size(); ++i)
        EXPECT_NEAR(dark[i] - dark[i - 1], 50, 1) << i;
    // The pen is centred on 5 mm, so the line's left edge falls a pixel or two before 50.
    EXPECT_NEAR(dark[0], 50, 2);
}

// pdftotext of one page.
std::string PageText(const fs::path& pdf, int page, const std::string& options)
{
    const std::string number = std::to_string(page);
    // Error output is merged into the result, so a failing tool explains itself in the message of
    // the expectation.
    return Run("pdftotext " + options + " -f " + number + " -l " + number + " '" + pdf.string() + "' - 2>&1");
}

// A word drawn with GDI+ at (x, y) millimetres in 5 mm Arial.
void DrawWord(HDC dc, const wchar_t* word, float x, float y)
{
    Gdiplus::Graphics g(dc);
    g.SetPageUnit(Gdiplus::UnitMillimeter);
    const Gdiplus::Font font(L"Arial", 5, Gdiplus::FontStyleRegular, Gdiplus::UnitMillimeter);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
    // The length -1 means the word ends at its null character. The point is the top left corner of
    // the text's layout and not its baseline.
    g.DrawString(word, -1, &font, Gdiplus::PointF(x, y), &brush);
}

TEST(PrinterTest, TextsStayTextOnTheirPages)
{
    TempFolder folder;
    const fs::path pdf = folder.path / "words.pdf";
    DEVMODEW mode = Settings(DMORIENT_PORTRAIT);
    HDC dc = CreatePdfPrinterDC(pdf.wstring().c_str(), &mode);
    // A job may start without any document information; the file name then comes from the context.
    ASSERT_GT(StartDocW(dc, nullptr), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawWord(dc, L"Alpha", 20, 30);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawWord(dc, L"Omega", 100, 200);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    // pdftotext finds each word on its page, where it was drawn (points of 1/72 inch).
    const std::string first = PageText(pdf, 1, "");
    const std::string second = PageText(pdf, 2, "");
    EXPECT_NE(first.find("Alpha"), std::string::npos) << first;
    EXPECT_EQ(first.find("Omega"), std::string::npos) << first;
    EXPECT_NE(second.find("Omega"), std::string::npos) << second;
    const std::string box = PageText(pdf, 2, "-bbox");
    double xMin = 0, yMin = 0;
    // The page carries a single word, so the first word element is the one drawn.
    const auto at = box.find("<word xMin=");
    ASSERT_NE(at, std::string::npos) << box;
    ASSERT_EQ(std::sscanf(box.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2) << box;
    const double mm = 72 / 25.4;
    // 100 mm is about 283.5 points and 200 mm about 566.9. The 3 points, roughly a millimetre,
    // allow for the space between the layout corner and the glyph box.
    EXPECT_NEAR(xMin, 100 * mm, 3);
    EXPECT_NEAR(yMin, 200 * mm, 3);
    // The picture still shows the word where it was drawn.
    const Gray g = Rasterise(pdf, 254);
    int dark = 0;
    // The window covers 15 to 90 mm across and 25 to 40 mm down, around "Alpha" drawn at 20, 30.
    for (int y = 250; y < 400; ++y)
        for (int x = 150; x < 900; ++x)
            dark += g.At(x, y) < 128 ? 1 : 0;
    // Of the 112500 pixels examined, the lower bound shows that glyphs were painted and the upper
    // one rules out a filled block.
    EXPECT_GT(dark, 500);
    EXPECT_LT(dark, 20000);
}

TEST(PrinterTest, FailedOrAbortedJobsLeaveNoFile)
{
    TempFolder folder;
    // Each flag steers the job off the normal course at one point: noPages skips StartPage,
    // openPage skips EndPage, and abort chooses AbortDoc over EndDoc.
    struct FailCase {
        const char* name;
        bool abort;       // AbortDoc after a page
        bool noPages;     // EndDoc with nothing printed
        bool openPage;    // EndDoc inside a page
    };
    const FailCase cases[] = {
        {"aborted", true, false, false},
        {"empty", false, true, false},
        {"open-page", false, false, true},
    };
    for (const FailCase& c : cases) {
        const fs::path pdf = folder.path / (std::string(c.name) + ".pdf");
        HDC dc = CreatePdfPrinterDC(pdf.wstring().c_str(), nullptr);
        ASSERT_GT(StartDocW(dc, nullptr), 0) << c.name;
        if (!c.noPages) {
            ASSERT_GT(StartPage(dc), 0);
            if (!c.openPage) {
                ASSERT_GT(EndPage(dc), 0);
            }
        }
        if (c.abort) {
            EXPECT_GT(AbortDoc(dc), 0);
        } else {
            EXPECT_EQ(EndDoc(dc), SP_ERROR) << c.name;
        }
        // Checked before DeleteDC: the file must be absent as soon as the job has ended, not
        // merely once the context is gone.
        EXPECT_FALSE(fs::exists(pdf)) << c.name;
        DeleteDC(dc);
    }
    // A folder that does not exist: the job never starts.
    HDC dc = CreatePdfPrinterDC(L"/nonexistent/folder/job.pdf", nullptr);
    // After the refused start there is no job, so the page and document calls that follow must
    // each report an error too.
    EXPECT_EQ(StartDocW(dc, nullptr), SP_ERROR);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    // Deleting the context in the middle of a job discards it.
    const fs::path dropped = folder.path / "dropped.pdf";
    dc = CreatePdfPrinterDC(dropped.wstring().c_str(), nullptr);
    ASSERT_GT(StartDocW(dc, nullptr), 0);
    ASSERT_GT(StartPage(dc), 0);
    DeleteDC(dc);
    EXPECT_FALSE(fs::exists(dropped));
    // A memory context is no printer.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartDocW(memory, nullptr), SP_ERROR);
    EXPECT_EQ(GetDeviceCaps(memory, HORZSIZE), 0);
    DeleteDC(memory);
}

TEST(PrinterTest, CdcPrintsTwoJobsToOneContext)
{
    TempFolder folder;
    const std::wstring first = (folder.path / "first.pdf").wstring();
    HDC dc = CreatePdfPrinterDC(first.c_str(), nullptr);
    CDC cdc;
    // From here the CDC holds the handle, and the context is deleted through it at the end of the
    // test.
    cdc.Attach(dc);
    for (const char* name : {"first", "second"}) {
        const fs::path out = folder.path / (std::string(name) + ".pdf");
        const std::wstring output = out.wstring();
        // The output name in the document information chooses the file for that job. The first
        // equals the context's own path, the second replaces it, so one context can print to
        // several files.
        DOCINFOW info{sizeof(DOCINFOW), L"Job", output.c_str(), nullptr, 0};
        ASSERT_GT(cdc.StartDoc(&info), 0);
        ASSERT_GT(cdc.StartPage(), 0);
        cdc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
        ASSERT_GT(cdc.EndPage(), 0);
        ASSERT_GT(cdc.EndDoc(), 0);
        // Read while the context still exists, so EndDoc alone must have completed the file.
        EXPECT_EQ(InfoField(out, "Pages"), "1") << name;
    }
    cdc.DeleteDC();
}

// The script for the dialog hook: what it enters, which button it reports, and how often it was
// called. The test changes the fields between dialogs, and the hook sees the change because it
// holds a pointer to this object.
struct DialogAnswer {
    int answer = IDOK;
    std::wstring path;
    short copies = 1;
    short orientation = DMORIENT_PORTRAIT;
    int calls = 0;
};

// Stands in for the user. The hook's user pointer is the DialogAnswer registered with it; the path
// and settings are written into the dialog first, and the returned button id then ends DoModal.
int AnswerDialog(CPrintDialog& dialog, void* user)
{
    auto* a = static_cast<DialogAnswer*>(user);
    ++a->calls;
    dialog.SetPathName(a->path.c_str());
    DEVMODEW* mode = dialog.GetDevMode();
    if (mode) {
        mode->dmCopies = a->copies;
        mode->dmOrientation = a->orientation;
    }
    return a->answer;
}

TEST(PrintDialogTest, HookChoosesTheFileAndTheSettings)
{
    TempFolder folder;
    DialogAnswer answer;
    answer.path = (folder.path / "dialog.pdf").wstring();
    answer.copies = 3;
    answer.orientation = DMORIENT_LANDSCAPE;
    // The hook keeps the address of answer, so it has to be taken out again before that variable
    // goes out of scope.
    SetPrintDialogHook(AnswerDialog, &answer);
    HDC taken = nullptr;
    {
        CPrintDialog dialog(FALSE);
        EXPECT_TRUE(dialog.m_pd.Flags & PD_RETURNDC);
        EXPECT_TRUE(dialog.PrintAll());
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), CString(answer.path.c_str()));
        EXPECT_EQ(dialog.GetCopies(), 3);
        // Fetching the context makes the caller responsible for it, which is why the test deletes
        // it itself further down.
        taken = dialog.GetPrinterDC();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(GetDeviceCaps(taken, HORZSIZE), 297);
        ASSERT_NE(dialog.GetDevMode(), nullptr);
        EXPECT_EQ(dialog.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    }
    // The context taken outlives the dialog.
    EXPECT_EQ(GetDeviceCaps(taken, VERTSIZE), 210);
    EXPECT_TRUE(DeleteDC(taken));

    answer.answer = IDCANCEL;
    {
        CPrintDialog dialog(FALSE);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // A cancelled dialog has no context to hand out.
        EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
    }
    answer.answer = IDOK;
    // The hook still answers IDOK here, but without a path there is nowhere to print, and the
    // dialog turns that into a cancel.
    answer.path.clear();
    {
        CPrintDialog dialog(FALSE);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // no file chosen
    }
    // One call for each of the three dialogs above; the next one runs with no hook.
    EXPECT_EQ(answer.calls, 3);
    SetPrintDialogHook(nullptr, nullptr);
    CPrintDialog unanswered(FALSE);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    // The defaults are available without showing a dialog, and they ask for one copy.
    EXPECT_TRUE(unanswered.GetDefaults());
    EXPECT_EQ(unanswered.GetCopies(), 1);
}

}  // namespace
