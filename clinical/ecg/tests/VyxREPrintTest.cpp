// Report documents printed on their print thread to a PDF printer: pdfinfo counts the pages
// (the extra page's uses included) and their sizes, pdftoppm at 254 dots per inch shows the
// 5 mm grid 50 pixels apart and 1 mV as 100 pixels; a failing job leaves no file, a cancelled
// one stops, and the document may change and close while it prints.
#include "DraskenTestKit.h"

#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_PrintThread.h"

#include "base/GlobalMemory.h"
#include "base/Sleep.h"
#include "testkit/TestKit.h"
#include "ui/Gdi.h"
#include "ui/PrintDialog.h"
#include "ui/PrinterDC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using draskentest::Python;
using draskentest::Scratch;
using draskentest::Wide;

// A document whose extra page is used `uses` times, each use numbered by the data source.
class UsesDocument : public Tolvask_Document {
    DECLARE_DYNCREATE(UsesDocument)
public:
    // Static, so a test can set it without holding the document that is asked. It adds to the
    // ordinary pages: 2 pages and 2 uses print as 4, and 2 pages with 6 uses as 8. A test that
    // changes it must put the 2 back.
    static std::atomic<int> uses;
protected:
    int OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource*) override { return uses; }
    void OnGDIDocument_PrepareExtraPage(Tolvask_DataSource*, Tolvask_Page* page, int pageNumber, int) override
    {
        // An extra page whose first object is not a text, or that has none, is left as it is.
        if (auto* text = dynamic_cast<TolvaskOBJ_Text*>(page->GetObjectAt(0))) {
            CString label;
            label.Format(L"Statements, page %d", pageNumber);
            text->SetText2(label);
        }
    }
};
IMPLEMENT_DYNCREATE(UsesDocument, Tolvask_Document)
std::atomic<int> UsesDocument::uses{2};

// An object whose drawing holds the print thread until a stop is asked (or five seconds).
class HoldingObject : public Tolvask_Object {
    DECLARE_DYNCREATE(HoldingObject)
public:
    // These are static because the job draws its own copy of the document, so the test can't reach
    // the drawing instance through the object it added. They are atomic because the test and the
    // print thread both use them.
    static std::atomic<Tolvask_PrintThread*> thread;
    static std::atomic<int> drawn;
protected:
    void OnDraw(Gdiplus::Graphics*, Gdiplus::RectF, Gdiplus::RectF, int, int) override
    {
        // Counted before the wait, so the test can see that drawing has begun while the thread is
        // still held here.
        ++drawn;
        // Held until the test cancels (bounded, so a test that never does still ends).
        testkit::WaitUntil([] { return !thread.load() || thread.load()->IsStopRequested(); });
    }
};
IMPLEMENT_DYNCREATE(HoldingObject, Tolvask_Object)
std::atomic<Tolvask_PrintThread*> HoldingObject::thread{nullptr};
std::atomic<int> HoldingObject::drawn{0};

// The report file's lead II: 1 mV steps once a second for four seconds.
void FillLead(VyxREFile& file)
{
    file.m_WaveInfo.nSamplingRate = 500;
    VyxREWave* wave = file.GetWave(VYX_ECG_LEAD_II);
    ASSERT_TRUE(wave->AllocWaveEx(VYX_ECG_LEAD_II, 500, 5, 4));
    for (int i = 0; i < wave->GetSampleCount(); ++i)
        wave->pWave[i] = static_cast<short>((i / 500) % 2 ? 200 : 0);
}

// A landscape report page (grid and lead II), a portrait page and a portrait extra page.
void FillDocument(Tolvask_Document& document, VyxREFile& file)
{
    auto* report = new VyxREPage(1, Gdiplus::UnitMillimeter, 297, 210);
    report->AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 20, 250, 100, report));
    auto* wave = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 60, 0, 0, report);
    wave->SetValueID(VYX_RE_VALUE_LEAD_WAVE);
    wave->SetWave(file.GetWave(VYX_ECG_LEAD_II), 0, 0, 0, 0);
    wave->ShowLabel(0);
    report->AddObject(wave);
    document.AddPage(report);
    auto* portrait = new Tolvask_Page(2, Gdiplus::UnitMillimeter, 210, 297);
    portrait->AddObject(new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 20, 20, 100, 10, portrait));
    document.AddPage(portrait);
    auto* extra = new Tolvask_Page(3, Gdiplus::UnitMillimeter, 210, 297);
    extra->AddObject(new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 20, 20, 100, 10, extra));
    document.SetExtraPage(extra);
}

// Print and PrintEx return once the job has started, so results can be checked only after this.
// There is no time limit: a job that never ends hangs the test. A document without a print thread
// passes straight to the check.
void WaitForPrint(Tolvask_Document& document)
{
    if (Tolvask_PrintThread* thread = document.GetPrintThread())
        thread->WaitForEnd(INFINITE);
    EXPECT_FALSE(document.IsPrinting());
}

// The exit status is ignored and error text is part of the result, so a missing file ends in a
// failed comparison that prints the reason.
std::string PdfInfo(const fs::path& pdf, const std::string& options = "")
{
    std::string out;
    testkit::RunTool("pdfinfo " + options + " " + testkit::Quote(pdf) + " 2>&1", &out);
    return out;
}

// Takes the first line that begins with the name and a colon and drops the padding before the
// value: "Pages:    4" gives "4". Without such a line the result is empty. Names must match
// pdfinfo's own spacing, as in "Page    1 size".
std::string Field(const std::string& info, const std::string& name)
{
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    return {};
}

// The block is movable, so it must be locked to get a pointer and unlocked again before it is
// handed on. The caller frees it with GlobalFree.
HGLOBAL SettingsBlock(short orientation)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODEW));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
    GetDefaultPrinterSettings(mode);
    mode->dmOrientation = orientation;
    GlobalUnlock(block);
    return block;
}

TEST(VyxREPrintTest, PagesExtraUsesAndOrientationInThePdf)
{
    const fs::path dir = Scratch("print_pages");
    VyxREFile file;
    FillLead(file);
    VyxREDataSource source;
    source.SetREFile(&file);
    UsesDocument document;
    FillDocument(document, file);
    // The refresh comes before the count: two ordinary pages and two uses of the extra page make
    // 4.
    document.RefreshData(&source);
    ASSERT_EQ(document.GetPageCount(), 4u);

    const fs::path pdf = dir / "report.pdf";
    // The settings ask for portrait, yet the first page must come out as landscape: each page's
    // own shape decides its orientation.
    HGLOBAL settings = SettingsBlock(DMORIENT_PORTRAIT);
    HDC dc = CreatePdfPrinterDC(Wide(pdf), nullptr);
    ASSERT_EQ(document.PrintEx(dc, settings, -1, 0, 1, 1, nullptr), 1);
    EXPECT_EQ(document.PrintEx(dc, settings, -1, 0, 1, 1, nullptr), 0);  // one job at a time
    WaitForPrint(document);
    // Freed after the wait, so the block stays valid for as long as the job could read it.
    GlobalFree(settings);
    EXPECT_FALSE(document.GetPrintThread()->IsFailed());

    const std::string info = PdfInfo(pdf, "-f 1 -l 4");
    EXPECT_EQ(Field(info, "Pages"), "4") << info;
    EXPECT_EQ(Field(info, "Title"), "TESSARIN VYX GDI Document");
    // Sizes are in points: 297 mm / 25.4 x 72 is about 842, and 210 mm about 595. The first nine
    // characters leave out the unit and paper name that follow.
    EXPECT_EQ(Field(info, "Page    1 size").substr(0, 9), "842 x 595") << info;
    EXPECT_EQ(Field(info, "Page    2 size").substr(0, 9), "595 x 842") << info;
    EXPECT_EQ(Field(info, "Page    4 size").substr(0, 9), "595 x 842") << info;

    // The first page at 254 dots per inch, where a pixel is a tenth of a millimetre.
    std::string out;
    ASSERT_EQ(testkit::RunTool("pdftoppm -r 254 -f 1 -l 1 -png -singlefile " + testkit::Quote(pdf) + " " +
                                   testkit::Quote(dir / "page1") + " 2>&1",
                               &out),
              0)
        << out;
    const std::string measured = Python(dir, "import numpy as np\nfrom PIL import Image\n"
                                             "a = np.asarray(Image.open('" + (dir / "page1.png").string() +
                                             "').convert('RGB')).astype(int)\n" + R"(
r, g, b = a[:,:,0], a[:,:,1], a[:,:,2]
# The 5 mm lines are the columns darkest in green across the grid's rows.
profile = g[300:1100, 120:2580].mean(axis=0)
cols = np.where(profile < 185)[0] + 120
runs = np.split(cols, np.where(np.diff(cols) > 3)[0] + 1)
centres = np.array([run.mean() for run in runs])
print('grid', ' '.join(str(int(x)) for x in np.unique(np.round(np.diff(centres)))))
dark = a.sum(axis=2) < 300
rows = np.where(dark.sum(axis=1) > 400)[0]
print('step', rows.max() - rows.min())
)");
    std::map<std::string, std::string> values;
    std::istringstream lines(measured);
    for (std::string line; std::getline(lines, line);)
        values[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    // The script prints the distinct gaps, so an uneven grid would give something like "49 50" and
    // fail here.
    EXPECT_EQ(values["grid"], "50") << measured;
    // std::stod throws on an empty string; this check turns that into an ordinary failure that
    // shows the script's output.
    ASSERT_FALSE(values["step"].empty()) << measured;
    EXPECT_NEAR(std::stod(values["step"]), 100, 3) << measured;

    // Page 0 alone.
    const fs::path first = dir / "first.pdf";
    // The second argument picks a page by index, where -1 in the other calls prints the whole
    // document.
    ASSERT_EQ(document.Print(CreatePdfPrinterDC(Wide(first), nullptr), 0, 0, 1, 1, nullptr), 1);
    WaitForPrint(document);
    EXPECT_EQ(Field(PdfInfo(first), "Pages"), "1");
}

TEST(VyxREPrintTest, FailedJobLeavesNoFileAndIsLogged)
{
    VyxREFile file;
    FillLead(file);
    UsesDocument document;
    FillDocument(document, file);
    const fs::path dir = Scratch("print_fail");
    const fs::path pdf = dir / "missing" / "report.pdf";
    // The folder is never created, so the file can't be opened. Print still returns 1 because the
    // failure happens later, on the print thread, and has to be read from that thread after the
    // wait.
    ASSERT_EQ(document.Print(CreatePdfPrinterDC(Wide(pdf), nullptr), -1, 0, 1, 1, nullptr), 1);
    WaitForPrint(document);
    EXPECT_TRUE(document.GetPrintThread()->IsFailed());
    EXPECT_EQ(document.GetPrintThread()->GetLogData().nType, Vyx_LOG_ERROR);
    EXPECT_NE(draskentest::Narrow(document.GetPrintThread()->GetLogData().strComment).find("StartDocW"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(pdf));
    // A context that is no printer fails the same way.
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_EQ(document.Print(memory, -1, 0, 1, 1, nullptr), 1);
    WaitForPrint(document);
    EXPECT_TRUE(document.GetPrintThread()->IsFailed());
}

TEST(VyxREPrintTest, CancelEndsTheJobWithoutAFile)
{
    VyxREFile file;
    FillLead(file);
    UsesDocument document;
    FillDocument(document, file);
    // Placed on the second page, so the cancel arrives with one page done and more to come.
    auto* holding = new HoldingObject;
    holding->SetDesignRect(10, 10, 50, 50);
    document.GetPage(1)->AddObject(holding);
    HoldingObject::drawn = 0;
    // Must be set before Print. With a null pointer OnDraw doesn't wait, and the job could finish
    // before the cancel.
    HoldingObject::thread = document.GetPrintThread();
    const fs::path dir = Scratch("print_cancel");
    const fs::path pdf = dir / "report.pdf";
    ASSERT_EQ(document.Print(CreatePdfPrinterDC(Wide(pdf), nullptr), -1, 0, 1, 1, nullptr), 1);
    // Cancelling before drawing has begun would test a job that never reached a page. The wait has
    // a time limit, hence the check of the count after it.
    testkit::WaitUntil([] { return HoldingObject::drawn != 0; });
    ASSERT_EQ(HoldingObject::drawn, 1);
    document.PrintCancel();
    // Cleared before the document that the thread came from goes out of scope.
    HoldingObject::thread = nullptr;
    // Checked with no wait in between: PrintCancel has to return with the job already over.
    EXPECT_FALSE(document.IsPrinting());
    EXPECT_EQ(HoldingObject::drawn, 1);  // no page after the one in progress
    EXPECT_FALSE(fs::exists(pdf));
}

struct DialogAnswer {
    std::wstring path;
    int copies = 1;
};

// Plays the user's part: picks the file and the copies and presses OK. The user pointer is the
// DialogAnswer given to SetPrintDialogHook, which must stay alive while the hook is set.
int AnswerPrintDialog(CPrintDialog& dialog, void* user)
{
    auto* answer = static_cast<DialogAnswer*>(user);
    dialog.SetPathName(answer->path.c_str());
    dialog.GetDevMode()->dmCopies = static_cast<short>(answer->copies);
    return IDOK;
}

TEST(VyxREPrintTest, PrintDialogChoosesTheFile)
{
    VyxREFile file;
    FillLead(file);
    VyxREDataSource source;
    source.SetREFile(&file);
    UsesDocument document;
    FillDocument(document, file);
    document.RefreshData(&source);
    const fs::path dir = Scratch("print_dialog");
    DialogAnswer answer{(dir / "chosen.pdf").wstring(), 2};
    SetPrintDialogHook(AnswerPrintDialog, &answer);
    ASSERT_EQ(document.PrintDialog(nullptr, -1, 0, nullptr), 1);
    WaitForPrint(document);
    // The hook outlives this test unless it is removed, and the last check needs it gone: with
    // nobody to answer, PrintDialog returns 0.
    SetPrintDialogHook(nullptr, nullptr);
    // Two copies are two jobs to the same file: the last one stays, complete.
    EXPECT_EQ(Field(PdfInfo(dir / "chosen.pdf"), "Pages"), "4");
    // Nobody answers: nothing prints.
    EXPECT_EQ(document.PrintDialog(nullptr, -1, 0, nullptr), 0);
}

// The job must depend on nothing the test still changes: samples, the report file, the page's
// objects and finally the document itself. The page count at the end shows that it printed what
// was there when Print was called.
TEST(VyxREPrintTest, DocumentChangesAndClosesWhilePrinting)
{
    const fs::path dir = Scratch("print_race");
    const fs::path pdf = dir / "report.pdf";
    auto file = std::make_unique<VyxREFile>();
    FillLead(*file);
    VyxREDataSource source;
    source.SetREFile(file.get());
    UsesDocument::uses = 6;
    {
        UsesDocument document;
        FillDocument(document, *file);
        document.RefreshData(&source);
        ASSERT_EQ(document.Print(CreatePdfPrinterDC(Wide(pdf), nullptr), -1, 0, 1, 1, nullptr), 1);
        // The user edits the waves, opens another report and refreshes while the job runs.
        for (int round = 0; round < 20 && document.IsPrinting(); ++round) {
            VyxREWave* wave = file->GetWave(VYX_ECG_LEAD_II);
            for (int i = 0; i < wave->GetSampleCount(); ++i)
                wave->pWave[i] = static_cast<short>(-wave->pWave[i]);
            auto other = std::make_unique<VyxREFile>();
            FillLead(*other);
            // The order matters. The source is pointed at the new file and the document refreshed
            // while the old file is still alive; the move below then frees the old one. Freed
            // earlier, it would leave the wave object with a dangling pointer until the refresh.
            source.SetREFile(other.get());
            document.RefreshData(&source);
            file = std::move(other);
            // Empties the portrait page of the open document. The PDF must still have its eight
            // pages, two ordinary and six uses of the extra one.
            document.GetPage(1)->RemoveObjectAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }  // closing waits for the job on its own copy
    // Restores the shared count for tests that run after this one.
    UsesDocument::uses = 2;
    file.reset();
    EXPECT_EQ(Field(PdfInfo(pdf), "Pages"), "8");
}

// The narrower ratio decides: 200 / 210 is 0.952 and 287 / 297 is 0.966, so the zoom is 95 in
// whole percent. At 10 pixels per millimetre a 5 mm square is 50 pixels, and 95 percent of that is
// 47.5.
TEST(VyxREPrintTest, PageScaledToTheSmallerPaper)
{
    // An A4 page on 200 x 287 mm paper prints at zoom 95: 5 mm squares 47.5 pixels apart.
    const fs::path dir = Scratch("print_zoom");
    Tolvask_Document document;
    auto* page = new VyxREPage(1, Gdiplus::UnitMillimeter, 210, 297);
    page->AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 150, 100, page));
    document.AddPage(page);
    HGLOBAL settings = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODEW));
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(settings));
    GetDefaultPrinterSettings(mode);
    // Sizes in a DEVMODE count only when their bits are set in dmFields. They are in tenths of a
    // millimetre, so 2000 is 200 mm.
    mode->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode->dmPaperWidth = 2000;
    mode->dmPaperLength = 2870;
    HDC dc = CreatePdfPrinterDC(Wide(dir / "zoom.pdf"), mode);
    // Unlocked after the printer context has been made, because the pointer passed to it is valid
    // only while the block is locked.
    GlobalUnlock(settings);
    ASSERT_EQ(document.PrintEx(dc, settings, -1, 0, 1, 1, nullptr), 1);
    WaitForPrint(document);
    GlobalFree(settings);
    std::string out;
    ASSERT_EQ(testkit::RunTool("pdftoppm -r 254 -png -singlefile " + testkit::Quote(dir / "zoom.pdf") + " " +
                                   testkit::Quote(dir / "zoom") + " 2>&1",
                               &out),
              0)
        << out;
    // Prints the image size on one line and the mean gap on the next, which the reads below rely
    // on. The mean is used because single gaps fall on 47 or 48 pixels and would not show 47.5.
    const std::string measured = Python(dir, "import numpy as np\nfrom PIL import Image\n"
                                             "a = np.asarray(Image.open('" + (dir / "zoom.png").string() +
                                             "').convert('RGB')).astype(int)\n" + R"(
print(a.shape[1], a.shape[0])
profile = a[150:1000, 100:1500, 1].mean(axis=0)
cols = np.where(profile < 185)[0] + 100
runs = np.split(cols, np.where(np.diff(cols) > 3)[0] + 1)
centres = np.array([run.mean() for run in runs])
print('%.1f' % np.diff(centres).mean())
)");
    std::istringstream lines(measured);
    std::string size, pitch;
    std::getline(lines, size);
    std::getline(lines, pitch);
    int width = 0, height = 0;
    std::istringstream(size) >> width >> height;
    // 200 mm at 10 pixels per millimetre is 2000; the unscaled page would be 2100 wide.
    EXPECT_NEAR(width, 2000, 2) << measured;  // the paper, not the page
    EXPECT_NEAR(height, 2870, 3) << measured;
    ASSERT_FALSE(pitch.empty()) << measured;
    EXPECT_NEAR(std::stod(pitch), 47.5, 0.5) << measured;
}

}  // namespace
