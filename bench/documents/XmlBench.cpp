// DICOM as XML: export and import of a data set with a large binary value, the case that
// decides how long a structured-report export with embedded images takes. The export
// reports its speed against the import of the same document, measured in the same run.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"
#include "xml/MsXml.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include <QtCore/QByteArray>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Ties the toolkit's start and end to a scope. The benchmarks declare it first, so it is destroyed
// last, after the objects that use the toolkit.
struct Toolkit {
    Toolkit() { CDcmApp::DcmInit(); }
    ~Toolkit() { CDcmApp::DcmExit(); }
};

// Callback that hands over the whole value in one piece: it gives the size and the address of the
// caller's vector and sets last to 1, so no further call is needed. Nothing is copied here, so the
// vector must stay alive and unchanged while the data is read. The size has to fit an int.
MC_STATUS Supply(int, unsigned long, int, void* user, int* size, void** data, int* last)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(user);
    *size = static_cast<int>(bytes->size());
    *data = bytes->data();
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

// Fills an object with a few small values and one large binary one, which is supplied through the
// callback and not passed directly. Only the address of bytes is handed on, so the callers declare
// the vector before the object and it outlives it.
void FillObject(CDcmObject& object, std::vector<unsigned char>& bytes)
{
    object.Create();
    object.SetValue(0x00100010, CString(L"Bench^Mark"));
    object.SetValue(0x00280010, 512);
    object.SetValue(0x00280011, 512);
    object.SetValue(0x7FE00010, &bytes, Supply);
}

// Seconds of one import of the document, the best of a few.
double ImportSeconds(IXMLDOMDocumentPtr document)
{
    // Starts far above any real time, so the first pass always replaces it. Taking the best of
    // five drops passes slowed down by other work on the machine.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // A new object each time, so the import never meets values from an earlier pass. Creating
        // it is timed; destroying it is not, because the clock is read before the scope ends.
        CDcmObject copy;
        copy.Create();
        benchmark::DoNotOptimize(CDcmXMLDOMDocument().Import(&copy, document));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_ExportBinary(benchmark::State& state)
{
    Toolkit toolkit;
    std::vector<unsigned char> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    CDcmObject object;
    FillObject(object, bytes);
    // The export is also timed by hand, because the ratio below needs its average as a number
    // inside this function.
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new document for each pass, so that exports do not pile up in one tree.
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        benchmark::DoNotOptimize(CDcmXMLDOMDocument().Export(&object, document, L"utf-8"));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Counts the bytes of the binary value itself, not the longer text that stands for it in the
    // XML.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    // The documents made in the loop are gone by now, so one more is exported, untimed, for the
    // import to read. The ratio divides the best import by the average export: an import of 2 ms
    // against an export of 4 ms gives 0.5.
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    CDcmXMLDOMDocument().Export(&object, document, L"utf-8");
    // Below 1: the export is slower than the import of what it wrote.
    state.counters["ratio_vs_import"] = ImportSeconds(document) / (total / static_cast<double>(state.iterations()));
}
// The arguments become part of the result names, as /65536 and /1048576, and main spells them out
// in that form.
BENCHMARK(BM_ExportBinary)->Arg(1 << 16)->Arg(1 << 20);

void BM_ImportBinary(benchmark::State& state)
{
    Toolkit toolkit;
    std::vector<unsigned char> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    CDcmObject object;
    FillObject(object, bytes);
    // The document is exported once and read again in every pass, so only the import is timed.
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    CDcmXMLDOMDocument().Export(&object, document, L"utf-8");
    for (auto _ : state) {
        // The copy is both created and destroyed inside the loop, so unlike in ImportSeconds its
        // destruction counts here.
        CDcmObject copy;
        copy.Create();
        benchmark::DoNotOptimize(CDcmXMLDOMDocument().Import(&copy, document));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ImportBinary)->Arg(1 << 16)->Arg(1 << 20);

// The peers: the plainest form of the same work, the value as Base64 text (Qt's coder) written to
// and read back from a file with std::fwrite and std::fread.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Wraps the handle so that it is closed at the end of its scope. If fopen fails the pointer is
// null, fclose is not called, and the caller has to test the result.
File Open(const std::filesystem::path& path, const char* mode)
{
    return File(std::fopen(path.c_str(), mode), &std::fclose);
}

void BM_ExportBinaryFwrite(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench_documents");
    const auto path = folder.path() / "value.b64";
    const QByteArray bytes(static_cast<qsizetype>(state.range(0)), '\x5A');
    for (auto _ : state) {
        // Base64 turns three bytes into four characters, rounded up: 65,536 bytes become 87,384
        // characters. The coding is timed, as it is part of our export too.
        const QByteArray text = bytes.toBase64();
        // The file is opened and emptied in each pass and closed at its end, so the time includes
        // flushing the buffered text.
        File file = Open(path, "wb");
        if (!file) {
            state.SkipWithError("cannot write the scratch file");
            break;
        }
        benchmark::DoNotOptimize(std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), file.get()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ExportBinaryFwrite)->Arg(1 << 16)->Arg(1 << 20);

void BM_ImportBinaryFread(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench_documents");
    const auto path = folder.path() / "value.b64";
    {
        // The inner block closes the file before its size is taken below. While it is open, part
        // of the text may still sit in the buffer and the size would come out too small.
        const QByteArray text = QByteArray(static_cast<qsizetype>(state.range(0)), '\x5A').toBase64();
        File file = Open(path, "wb");
        if (!file || std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), file.get())
                         != static_cast<size_t>(text.size())) {
            state.SkipWithError("cannot write the scratch file");
            return;
        }
    }
    const auto size = static_cast<qsizetype>(std::filesystem::file_size(path));
    for (auto _ : state) {
        // Left unfilled to save a pass over memory that fread overwrites anyway. The text is
        // decoded only after the full size has been read; a short read ends the benchmark with an
        // error.
        QByteArray text(size, Qt::Uninitialized);
        File file = Open(path, "rb");
        if (!file || std::fread(text.data(), 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size)) {
            state.SkipWithError("cannot read the scratch file");
            break;
        }
        benchmark::DoNotOptimize(QByteArray::fromBase64(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ImportBinaryFread)->Arg(1 << 16)->Arg(1 << 20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each suffix must match an Arg value given in the registrations, since it is added to the
    // function name to find the result. A new size has to be entered in both places.
    for (const char* size : {"/65536", "/1048576"}) {
        const std::string arg(size);
        reporter.printRatio("export of a binary value" + arg, "ours / Base64 + fwrite", "BM_ExportBinary" + arg,
                            "BM_ExportBinaryFwrite" + arg);
        reporter.printRatio("import of a binary value" + arg, "ours / fread + Base64", "BM_ImportBinary" + arg,
                            "BM_ImportBinaryFread" + arg);
    }
    benchmark::Shutdown();
    return 0;
}
