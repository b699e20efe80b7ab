// The JPEG page of a 12-lead 10-second report written by the report control, beside cjpeg
// encoding the same page's pixels at the same quality (each run a process of its own).
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include "Corveth/CorvethWorkFolder.h"
#include "Corveth/EcgConvert.h"
#include "Corveth/EcgRecord.h"

#include "ecg/VyxRECtrl.h"
#include "gdi/Tolvask_Util.h"

#include "base/CodePage.h"
#include "base/StringArray.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Holds an opened report and the two files the picture benchmarks need: page.jpg, written by the
// control, and page.ppm, the same page decoded for cjpeg. Everything is made once in the
// constructor, and ready stays false if the script, the conversion, the opening, the picture or
// the decoding fails.
struct PictureFixture {
    benchkit::ScratchFolder folder{"bench-corveth-picture"};
    CCorvethWorkFolder work;
    std::unique_ptr<VyxRECtrl> ctrl = std::make_unique<VyxRECtrl>(nullptr, 1, nullptr);
    std::string page, pixels;
    bool ready = false;

    PictureFixture()
    {
        setenv("TMPDIR", folder.path().c_str(), 1);
        const std::string make = std::string("/usr/bin/python3 '") + CORVETH_RECORDS_SCRIPT + "' bench '" +
                                 folder.path().string() + "' > /dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return;
        tagECG_RECORD record;
        record.mferpath = (folder.path() / "record.mwf").wstring().c_str();
        record.xmlpath = (folder.path() / "record.xml").wstring().c_str();
        VyxREFile file(nullptr, 1, nullptr);
        // The || keeps the order: the report is opened only after the conversion has put its path
        // into the record. The cast makes the call use Open as VyxREFile declares it.
        if (!ConvertRecord(file, record, work.Path()) || !static_cast<VyxREFile&>(*ctrl).Open(record.reportpath))
            return;
        page = (folder.path() / "page.jpg").string();
        pixels = (folder.path() / "page.ppm").string();
        // The && below runs djpeg only after MakeImage has succeeded, so page.jpg exists by then.
        // cjpeg later gets exactly the pixels of this page, which gives both sides the same
        // picture size.
        CStringArray files;
        // The page's pixels for the peer: the written page decoded once.
        ready = ctrl->MakeImage(CString(base::ToWide(page, CP_UTF8).c_str()), files, TOLVASK_IMAGEFORMAT_JPEG, 80,
                                nullptr) &&
                std::system(("djpeg -pnm '" + page + "' > '" + pixels + "'").c_str()) == 0;
    }
};

PictureFixture& SharedPicture()
{
    // Built on first use, before either timing loop starts, and then shared, so the report is
    // converted and opened once for both benchmarks.
    static PictureFixture fixture;
    return fixture;
}

void BM_Picture_MakeImage(benchmark::State& state)
{
    PictureFixture& f = SharedPicture();
    if (!f.ready) {
        state.SkipWithError("no report fixture");
        return;
    }
    // The path is converted outside the loop and is therefore not timed. All passes write to this
    // one path, while page.ppm stays as the fixture decoded it.
    const CString path(base::ToWide(f.page, CP_UTF8).c_str());
    for (auto _ : state) {
        // A new list for each pass, so no file names carry over from the pass before.
        CStringArray files;
        if (!f.ctrl->MakeImage(path, files, TOLVASK_IMAGEFORMAT_JPEG, 80, nullptr)) {
            state.SkipWithError("no picture written");
            break;
        }
    }
}
// The main in ConvertBench.cpp looks this result up by its function name; a rename here has to be
// made there too.
BENCHMARK(BM_Picture_MakeImage)->Unit(benchmark::kMillisecond);

void BM_Picture_Cjpeg(benchmark::State& state)
{
    PictureFixture& f = SharedPicture();
    if (!f.ready) {
        state.SkipWithError("no report fixture");
        return;
    }
    // The quality of 80 has to equal the one given to MakeImage, or the two times no longer
    // describe the same work. The output gets a name of its own, page.jpg.peer.jpg, so the
    // control's page is not overwritten. Each pass includes starting the shell and cjpeg.
    const std::string command = "cjpeg -quality 80 -outfile '" + f.page + ".peer.jpg' '" + f.pixels + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cjpeg failed");
            break;
        }
}
BENCHMARK(BM_Picture_Cjpeg)->Unit(benchmark::kMillisecond);

} // namespace
