// The modality stage of a decoded 512 x 512 16-bit CT frame: the pixel store's normalisation
// through a rescale table and its copy through a Modality LUT, against DCMTK's modality stage
// (DicomImage and its intermediate data) on the same frames, in one run; prints the ratios.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace normalizebench {

constexpr int kSide = 512;

// One CT frame (12 stored bits, unsigned) written twice: with a rescale and with a Modality LUT.
class CTFrames {
public:
    CTFrames() : m_folder("pelidor_bench_mlut_")
    {
        std::mt19937 random(110);
        std::uniform_int_distribution<int> value(0, 4095);
        m_pixels.resize(kSide * kSide);
        for (Uint16& v : m_pixels)
            v = static_cast<Uint16>(value(random));
        std::vector<Uint16> lut(4096);
        for (size_t i = 0; i < lut.size(); ++i)
            lut[i] = static_cast<Uint16>(i * 3 / 2 + 24);
        m_rescale = Write("rescale", nullptr);
        m_lut = Write("lut", &lut);
    }
    const std::vector<Uint16>& pixels() const { return m_pixels; }
    const std::string& rescale() const { return m_rescale; }
    const std::string& lut() const { return m_lut; }

private:
    std::string Write(const std::string& name, const std::vector<Uint16>* lut)
    {
        DcmFileFormat file;
        DcmDataset* d = file.getDataset();
        d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        d->putAndInsertString(DCM_SOPInstanceUID, ("1.2.826.0.1.3680043.10.1437.19." + name).c_str());
        d->putAndInsertString(DCM_Modality, "CT");
        d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        d->putAndInsertUint16(DCM_Rows, kSide);
        d->putAndInsertUint16(DCM_Columns, kSide);
        d->putAndInsertUint16(DCM_BitsAllocated, 16);
        d->putAndInsertUint16(DCM_BitsStored, 12);
        d->putAndInsertUint16(DCM_HighBit, 11);
        d->putAndInsertUint16(DCM_PixelRepresentation, 0);
        if (lut == nullptr) {
            d->putAndInsertString(DCM_RescaleIntercept, "-1024");
            d->putAndInsertString(DCM_RescaleSlope, "1");
        } else {
            DcmItem* item = nullptr;
            d->findOrCreateSequenceItem(DCM_ModalityLUTSequence, item, 0);
            const Uint16 descriptor[3] = {4096, 0, 16};
            item->putAndInsertUint16Array(DCM_LUTDescriptor, descriptor, 3);
            item->putAndInsertUint16Array(DCM_LUTData, lut->data(), static_cast<unsigned long>(lut->size()));
            item->putAndInsertString(DCM_ModalityLUTType, "HU");
        }
        d->putAndInsertUint16Array(DCM_PixelData, m_pixels.data(), static_cast<unsigned long>(m_pixels.size()));
        const std::string path = (m_folder.path() / name).string();
        file.saveFile(path.c_str(), EXS_LittleEndianExplicit);
        return path;
    }

    benchkit::ScratchFolder m_folder;
    std::vector<Uint16> m_pixels;
    std::string m_rescale;
    std::string m_lut;
};

const CTFrames& frames()
{
    static CTFrames made;
    return made;
}

CDcmApp* g_app = nullptr;

void* BenchGlobals(int id)
{
    return id == corbant::kGlobalDcmApp ? g_app : nullptr;
}

// The toolkit and the header object of a file for one benchmark.
class Toolkit {
public:
    Toolkit()
    {
        CDcmApp::DcmInit();
        m_app.Register(L"BENCH");
        g_app = &m_app;
        SetGlobalObjectInterface(&BenchGlobals);
    }
    ~Toolkit()
    {
        SetGlobalObjectInterface(nullptr);
        g_app = nullptr;
        m_app.Release();
        CDcmApp::DcmExit();
    }
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    std::unique_ptr<CLHeaderData> Header(const std::string& path)
    {
        auto object = std::make_unique<CDcmObject>();
        if (object->Open(CString(path.c_str())) != DCM_SUCCESS || object->ReadFile(m_app) != DCM_SUCCESS)
            return nullptr;
        return std::make_unique<CLHeaderData>(L"CVLOADER", std::move(object));
    }

private:
    CDcmApp m_app;
};

void FillRecord(CLData& record, std::vector<Uint16>& pixels)
{
    record.m_pPixels = reinterpret_cast<BYTE*>(pixels.data());
    record.m_nPixelLength = static_cast<DWORD>(pixels.size() * sizeof(Uint16));
    record.m_nColumns = kSide;
    record.m_nRows = kSide;
    record.m_nSamplesPerPixel = 1;
    record.m_nBitsAllocated = 16;
    record.m_nBitsStored = 12;
    record.m_nHighBit = 11;
    record.m_strPhotometric = L"MONOCHROME2";
    record.m_dRescaleSlope = 1.0;
    record.m_dRescaleIntercept = -1024.0;
}

// One frame per iteration: the decoder's output copied in, then normalised in place.
void BM_RescaleTable_Corbant(benchmark::State& state)
{
    Toolkit toolkit;
    CLImage store;
    store.SetHeaderData(toolkit.Header(frames().rescale()));
    std::vector<Uint16> pixels(frames().pixels().size());
    CLData record(L"CVLOADER");
    FillRecord(record, pixels);
    for (auto _ : state) {
        std::memcpy(pixels.data(), frames().pixels().data(), record.m_nPixelLength);
        store.NormalizeFrame(&record);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    if (store.GetMinValue() != -1024)
        state.SkipWithError("the frame was not rescaled");
    // The buffer is the vector's, not the memory manager's.
    record.m_pPixels = nullptr;
    state.SetItemsProcessed(state.iterations());
}

void BM_ModalityLut_Corbant(benchmark::State& state)
{
    Toolkit toolkit;
    CLImage store;
    store.SetHeaderData(toolkit.Header(frames().lut()));
    std::vector<Uint16> pixels = frames().pixels();
    std::vector<WORD> out(pixels.size());
    CLData source;
    FillRecord(source, pixels);
    int minimum = 0;
    int maximum = 0;
    for (auto _ : state) {
        if (store.CopyFrameThroughLut(&source, out.data(), static_cast<DWORD>(out.size() * sizeof(WORD)), &minimum,
                                      &maximum) != 1)
            state.SkipWithError("the frame was not copied");
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out[0] != pixels[0] * 3 / 2 + 24)
        state.SkipWithError("the Modality LUT was not applied");
    source.m_pPixels = nullptr;
    state.SetItemsProcessed(state.iterations());
}

void Dcmtk(benchmark::State& state, const std::string& path)
{
    DcmFileFormat file;
    if (file.loadFile(path.c_str()).bad()) {
        state.SkipWithError("DCMTK could not read the frame");
        return;
    }
    for (auto _ : state) {
        DicomImage image(file.getDataset(), EXS_LittleEndianExplicit);
        const DiPixel* data = image.getInterData();
        if (data == nullptr) {
            state.SkipWithError("DCMTK made no intermediate data");
            break;
        }
        benchmark::DoNotOptimize(data->getData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RescaleTable_Dcmtk(benchmark::State& state)
{
    Dcmtk(state, frames().rescale());
}

void BM_ModalityLut_Dcmtk(benchmark::State& state)
{
    Dcmtk(state, frames().lut());
}

BENCHMARK(BM_RescaleTable_Dcmtk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RescaleTable_Corbant)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModalityLut_Dcmtk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModalityLut_Corbant)->Unit(benchmark::kMicrosecond);

// The ratio is of processor times (one thread each, steadier than wall time on a busy machine).
void printRatio(const benchkit::RatioReporter& reporter, const char* what, const std::string& corbant,
                const std::string& dcmtk)
{
    const std::optional<double> ratio = reporter.ratio(corbant, dcmtk);
    if (ratio)
        std::printf("%s: Corbant / DCMTK = %.3f (aim: at most 1, under 1000 us a frame; Corbant %.0f us)\n", what,
                    *ratio, *reporter.time(corbant));
}

} // namespace normalizebench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    normalizebench::printRatio(reporter, "512 x 512 CT frame, rescale table", "BM_RescaleTable_Corbant", "BM_RescaleTable_Dcmtk");
    normalizebench::printRatio(reporter, "512 x 512 CT frame, Modality LUT", "BM_ModalityLut_Corbant", "BM_ModalityLut_Dcmtk");
    benchmark::Shutdown();
    return 0;
}
