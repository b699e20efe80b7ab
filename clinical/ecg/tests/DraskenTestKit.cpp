/*
 * Builds sample recordings and reports for the tests, and reads results back through xmllint,
 * pdfinfo, pdftotext and Python, so the output is judged by tools outside the report engine. A
 * typical test calls MakeReport, prints with PrintToPdf and then asks the PDF functions about the
 * file. Pictures go through MeasurePictures, whose printed answers KeyedNumbers turns into
 * numbers. The tools' exit codes are not looked at: a failure shows only in the text or numbers
 * that come back.
 */
#include "DraskenTestKit.h"

#include "ecg/VyxREFile.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "gdi/Tolvask_PrintThread.h"

#include "testkit/PythonEach.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/PrinterDC.h"

#include "base/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace draskentest {

namespace {

// Takes off the line ends a tool prints last, so that a test can compare the answer with a plain
// "12".
std::string Trimmed(std::string out)
{
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

// Deletes what an earlier run left under this name. Two tests that use the same name would wipe
// each other's files.
fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString Wide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

// A _bstr_t without a string converts to a null pointer, which must not reach ToNarrow; it gives
// an empty string here.
std::string Narrow(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? base::ToNarrow(p, CP_UTF8) : std::string();
}

// The expression stands between single quotes on the command line, so it must contain none itself;
// use double quotes for XPath strings. Error output is merged in, so a bad expression returns its
// message.
std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string out;
    testkit::RunTool("xmllint --xpath '" + expression + "' " + testkit::Quote(file) + " 2>&1", &out);
    return Trimmed(out);
}

std::string Python(const fs::path& folder, const std::string& script)
{
    const fs::path file = folder / "oracle.py";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before Python starts.
    std::ofstream(file) << script;
    std::string out;
    testkit::RunPython(testkit::Quote(file), &out);
    return Trimmed(out);
}

void FillTwelveLeads(VyxREFile& file, int seconds, short level)
{
    // Set on the recording as well as on each wave, because GetWaveDuration divides by this one.
    file.m_WaveInfo.nSamplingRate = 500;
    for (int lead = VYX_ECG_LEAD_I; lead <= VYX_ECG_LEAD_V6; ++lead) {
        VyxREWave* wave = file.GetWave(static_cast<VYX_ECG_LEAD>(lead));
        if (!wave || !wave->AllocWaveEx(static_cast<VYX_ECG_LEAD>(lead), 500, 5, seconds))
            continue;
        for (int i = 0; i < wave->GetSampleCount(); ++i)
            wave->pWave[i] = level;
    }
}

// The line "w 1 2.5" gives {1, 2.5} under "w", and a repeated key adds to the same list. A key
// with no number after it gets no entry at all, so an empty answer looks like a missing one.
std::map<std::string, std::vector<double>> KeyedNumbers(const std::string& output)
{
    std::map<std::string, std::vector<double>> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        for (double v; fields >> v;)
            values[key].push_back(v);
    }
    return values;
}

std::map<std::string, std::vector<double>> MeasurePicture(const fs::path& picture, const std::string& body)
{
    return MeasurePictures({{picture, body}}).front();
}

std::vector<std::map<std::string, std::vector<double>>> MeasurePictures(const std::vector<PictureCase>& cases)
{
    std::vector<std::string> bodies;
    // "global a" makes the assignment reach the variable that colour() reads. The path is put into
    // a Python string as it is, so it must hold no quote or backslash.
    for (const PictureCase& c : cases)
        bodies.push_back("global a\na = load_picture('" + c.picture.string() + "')\n" + c.body);
    // The pixels become ints because differences of unsigned bytes would wrap round. In centres a
    // step of more than 2 starts a new run: indices 3, 5, 20 and 21 give the middles 4 and 20.5.
    const std::vector<std::string> answers = testkit::PythonEach(
        cases.front().picture.parent_path() / "oracle.py",
        "import numpy as np\nfrom PIL import Image\n"
        // A body may import Image itself, which makes the name its own from its first line.
        "def load_picture(path): return np.asarray(Image.open(path).convert('RGB')).astype(int)\n"
        "def colour(r, g, b): return (a[:,:,0]==r)&(a[:,:,1]==g)&(a[:,:,2]==b)\n"
        "def out(k, v): print(k, ' '.join(str(float(x)) for x in np.atleast_1d(v)))\n"
        "def centres(idx):\n"
        "    if len(idx) == 0: return np.array([])\n"
        "    runs = np.split(idx, np.where(np.diff(idx) > 2)[0] + 1)\n"
        "    return np.array([r.mean() for r in runs])\n",
        bodies);
    std::vector<std::map<std::string, std::vector<double>>> measures;
    for (const std::string& answer : answers)
        measures.push_back(KeyedNumbers(answer));
    return measures;
}

} // namespace draskentest

namespace draskentest {

// With 3 diagnoses and 1 commented, Dx-01 carries "note 01" while Dx-02 and Dx-03 have empty
// comments. The source is given the address of the file inside the same heap object, which stays
// put when the pointer is moved. Returns null if the design cannot be selected.
std::unique_ptr<Report> MakeReport(unsigned design, int diagnoses, int commented)
{
    auto report = std::make_unique<Report>();
    FillTwelveLeads(report->file, 10, 0);
    for (int i = 1; i <= diagnoses; ++i) {
        CString statement, comment;
        statement.Format(L"Dx-%02d", i);
        if (i <= commented)
            comment.Format(L"note %02d", i);
        report->file.m_Examination.AddDiagnosis(_bstr_t(statement.GetString()), _bstr_t(comment.GetString()));
    }
    report->file.m_WaveInfo.FilterInfo.AC = L"50";
    report->file.m_WaveInfo.FilterInfo.HighPass = L"0.05";
    report->file.m_WaveInfo.FilterInfo.LowPass = L"150";
    report->source.SetREFile(&report->file);
    if (!report->document.SelectStockDesign(design))
        return nullptr;
    report->document.RefreshData(&report->source);
    return report;
}

bool PrintToPdf(VyxREDocument& document, const fs::path& pdf)
{
    if (document.Print(CreatePdfPrinterDC(Wide(pdf), nullptr), -1, 0, 1, 1, nullptr) != 1)
        return false;
    // The pages are printed on a thread, so the wait must come before the failure flag is asked
    // for and before a test opens the PDF.
    document.GetPrintThread()->WaitForEnd(INFINITE);
    return !document.GetPrintThread()->IsFailed();
}

int PdfPageCount(const fs::path& pdf)
{
    std::string info;
    testkit::RunTool("pdfinfo " + testkit::Quote(pdf) + " 2>&1", &info);
    const size_t at = info.find("Pages:");
    // Skips the 6 characters of "Pages:"; stoi passes over the blanks before the number.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PdfPageText(const fs::path& pdf, int page)
{
    std::string out;
    testkit::RunTool("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                         testkit::Quote(pdf) + " - 2>&1",
                     &out);
    return out;
}

std::vector<PdfWord> PdfWords(const fs::path& pdf, int page, double pageWidth, double pageHeight)
{
    std::string info, out;
    testkit::RunTool("pdfinfo " + testkit::Quote(pdf) + " 2>&1", &info);
    double paperWidth = 0, paperHeight = 0;
    const size_t at = info.find("Page size:");
    if (at == std::string::npos ||
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &paperWidth, &paperHeight) != 2)
        return {};
    testkit::RunTool("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                         testkit::Quote(pdf) + " - 2>&1",
                     &out);
    std::vector<PdfWord> words;
    // Undoes the fit to the paper. Paper of 720 x 720 points is 254 x 254 mm; a page of 508 x 254
    // mm is printed at the smaller ratio, 0.5, so one point stands for 0.3528 / 0.5 = 0.7056 mm of
    // the page.
    const double kMMPerPoint =
        25.4 / 72.0 / std::min(paperWidth * 25.4 / 72.0 / pageWidth, paperHeight * 25.4 / 72.0 / pageHeight);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        PdfWord word{};
        char text[256] = {};
        const size_t at = line.find("<word");
        // All five fields must match, which skips other lines. The width of 255 leaves room for
        // the terminating zero in text.
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &word.x,
                        &word.y, &word.right, &word.bottom, text) != 5)
            continue;
        word.text = text;
        word.x *= kMMPerPoint;
        word.y *= kMMPerPoint;
        word.right *= kMMPerPoint;
        word.bottom *= kMMPerPoint;
        words.push_back(word);
    }
    return words;
}

} // namespace draskentest
