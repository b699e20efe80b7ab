// DICOM as XML: export and import of a data set with a large binary value, the case that
// decides how long a structured-report export with embedded images takes. The export
// reports its speed against the import of the same document, measured in the same run.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"
#include "xml/MsXml.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

struct Toolkit {
    Toolkit() { CDcmApp::DcmInit(); }
    ~Toolkit() { CDcmApp::DcmExit(); }
};

MC_STATUS Supply(int, unsigned long, int, void* user, int* size, void** data, int* last)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(user);
    *size = static_cast<int>(bytes->size());
    *data = bytes->data();
    *last = 1;
    return MC_NORMAL_COMPLETION;
}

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
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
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
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        benchmark::DoNotOptimize(CDcmXMLDOMDocument().Export(&object, document, L"utf-8"));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    CDcmXMLDOMDocument().Export(&object, document, L"utf-8");
    // Below 1: the export is slower than the import of what it wrote.
    state.counters["ratio_vs_import"] = ImportSeconds(document) / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ExportBinary)->Arg(1 << 16)->Arg(1 << 20);

void BM_ImportBinary(benchmark::State& state)
{
    Toolkit toolkit;
    std::vector<unsigned char> bytes(static_cast<size_t>(state.range(0)), 0x5A);
    CDcmObject object;
    FillObject(object, bytes);
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    CDcmXMLDOMDocument().Export(&object, document, L"utf-8");
    for (auto _ : state) {
        CDcmObject copy;
        copy.Create();
        benchmark::DoNotOptimize(CDcmXMLDOMDocument().Import(&copy, document));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ImportBinary)->Arg(1 << 16)->Arg(1 << 20);

} // namespace
