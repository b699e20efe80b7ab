// The whole display pipeline on one frame into a 1024 x 1024 display bitmap: a 512 x 512
// 16-bit frame (zoomed up) and a 3000 x 3000 CR frame (scaled down). Counters: frames per
// second, and the time DCMTK's dcmj2pnm takes for the same window and output size in the
// same run (it reads the file and writes a PGM besides).
#include "Ostrel/XDIPP.h"

#include "api/instance/LData.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RenderFixture {
    int size;
    std::vector<std::uint16_t> values;
    std::string file;
    double dcmj2pnmMs = 0.0;

    explicit RenderFixture(int n) : size(n), values(static_cast<size_t>(n) * static_cast<size_t>(n))
    {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                values[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
                    static_cast<std::uint16_t>((x * 7 + y * 3) % 4096);
            }
        }
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pelidor_render_" + std::to_string(n));
        std::filesystem::create_directories(dir);
        file = (dir / "frame.dcm").string();
        DcmFileFormat ff;
        DcmDataset* d = ff.getDataset();
        char uid[100];
        d->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
        d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
        d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        d->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(n));
        d->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(n));
        d->putAndInsertUint16(DCM_BitsAllocated, 16);
        d->putAndInsertUint16(DCM_BitsStored, 12);
        d->putAndInsertUint16(DCM_HighBit, 11);
        d->putAndInsertUint16(DCM_PixelRepresentation, 0);
        d->putAndInsertUint16Array(DCM_PixelData, values.data(), static_cast<unsigned long>(values.size()));
        ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
        const std::string command = "dcmj2pnm +Ww 2048 4096 +Sxv 1024 " + file + " " + (dir / "out.pgm").string()
                                    + " >/dev/null 2>&1";
        constexpr int runs = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            if (std::system(command.c_str()) != 0) {
                dcmj2pnmMs = -1.0;
                break;
            }
        }
        if (dcmj2pnmMs == 0.0) {
            dcmj2pnmMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
        }
        std::filesystem::remove_all(dir);
    }
};

const RenderFixture& Fixture(int n)
{
    static const RenderFixture small(512);
    static const RenderFixture large(3000);
    return n == 512 ? small : large;
}

void BM_DisplayPipelineRender(benchmark::State& state)
{
    const RenderFixture& f = Fixture(static_cast<int>(state.range(0)));
    CLData frame;
    frame.m_pPixels = reinterpret_cast<BYTE*>(const_cast<std::uint16_t*>(f.values.data()));
    frame.m_nPixelLength = static_cast<DWORD>(f.values.size() * 2);
    frame.m_nColumns = f.size;
    frame.m_nRows = f.size;
    frame.m_nSamplesPerPixel = 1;
    frame.m_nBitsAllocated = 16;
    frame.m_nBitsStored = 12;
    frame.m_strPhotometric = CString(L"MONOCHROME2");
    CXDIPP pipeline;
    if (pipeline.Initialize(&frame, CSize(1024, 1024), 4095, 0, 0, 0, 0) != DTM_SUCCESS) {
        state.SkipWithError("pipeline refused the frame");
        return;
    }
    pipeline.UpdateVOILUT_ABS(2048, 4096);
    for (auto _ : state) {
        pipeline.Render();
        benchmark::ClobberMemory();
    }
    CSize size;
    int channels = 0;
    pipeline.GetResultImageInfo(size, channels);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["out_w"] = size.cx;
    state.counters["out_h"] = size.cy;
    state.counters["dcmj2pnm_ms"] = f.dcmj2pnmMs;
}
BENCHMARK(BM_DisplayPipelineRender)->Arg(512)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
