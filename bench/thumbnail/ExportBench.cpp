// The thumbnail bar's JPEG export of a 100-image CT series against dcmj2pnm +oj on the same
// files in the same run; both render each image at its window and write a JPEG file.
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "Ambrel/DcmApp.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "viewer/thumbnail/VThumbnailImageExport.h"

#include <benchmark/benchmark.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace exportbench {

// The number of files written and, in both benchmarks, the items counted for each iteration.
constexpr int kImages = 100;
constexpr int kSide = 512;

// Writes one uncompressed CT slice and returns whether it was saved. The number makes the instance
// UID unique and shifts the pattern, so no two neighbouring images are alike.
bool WriteImage(const std::filesystem::path& path, int number)
{
    DcmFileFormat file;
    DcmDataset* dataset = file.getDataset();
    const std::string uid = "1.2.826.0.1.3680043.2.1143.88." + std::to_string(number);
    dataset->putAndInsertString(DCM_SOPClassUID, "1.2.840.10008.5.1.4.1.1.2");
    dataset->putAndInsertString(DCM_SOPInstanceUID, uid.c_str());
    dataset->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1143.88");
    dataset->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1143.88.0");
    dataset->putAndInsertString(DCM_Modality, "CT");
    dataset->putAndInsertUint16(DCM_Rows, kSide);
    dataset->putAndInsertUint16(DCM_Columns, kSide);
    dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
    dataset->putAndInsertUint16(DCM_BitsStored, 12);
    dataset->putAndInsertUint16(DCM_HighBit, 11);
    dataset->putAndInsertUint16(DCM_PixelRepresentation, 0);
    // A window of 400 around 1064 covers roughly 864 to 1264, inside the range of the samples, so
    // the rendered image holds black, white and the greys between.
    dataset->putAndInsertString(DCM_WindowCenter, "1064");
    dataset->putAndInsertString(DCM_WindowWidth, "400");
    std::vector<Uint16> samples(static_cast<size_t>(kSide) * kSide);
    // The remainder keeps samples within 200 to 2599, which fits the 12 stored bits. For x = y =
    // 511 and number 99: 1533 + 1022 + 693 = 3248, less 2400 is 848, plus 200 gives 1048.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            samples[static_cast<size_t>(y) * kSide + x] = static_cast<Uint16>((x * 3 + y * 2 + number * 7) % 2400 + 200);
    dataset->putAndInsertUint16Array(DCM_PixelData, samples.data(), static_cast<unsigned long>(samples.size()));
    return file.saveFile(path.string().c_str(), EXS_LittleEndianExplicit).good();
}

// The series on disk and the DICOM application object the export reads with.
struct Series {
    // Declared first and so destroyed last, after the application object and the paths.
    benchkit::ScratchFolder folder{"thumbnail-export"};
    CDcmApp app;
    std::vector<std::filesystem::path> files;
    bool ready = false;

    // ready turns true only when all images are written and the toolkit and application have both
    // started. A failed write returns at once, and Register is not tried if DcmInit fails.
    Series()
    {
        for (int i = 0; i < kImages; ++i) {
            files.push_back(folder.path() / ("ct" + std::to_string(i) + ".dcm"));
            if (!WriteImage(files.back(), i))
                return;
        }
        ready = CDcmApp::DcmInit() == DCM_SUCCESS && app.Register(L"EXPORT_BENCH") == DCM_SUCCESS;
    }
    ~Series()
    {
        app.Release();
        CDcmApp::DcmExit();
    }
    std::filesystem::path Output(size_t i) const { return folder.path() / ("ct" + std::to_string(i) + ".jpg"); }
};

// Both benchmarks share this one series, built on the first call. Being static, it is torn down at
// program exit, which is when the application is released.
Series& TheSeries()
{
    static Series series;
    return series;
}

CDcmApp* g_app = nullptr;

void* Lookup(int id)
{
    return id == corbant::kGlobalDcmApp ? g_app : nullptr;
}

void BM_ExportJpeg_Pelidor(benchmark::State& state)
{
    Series& series = TheSeries();
    if (!series.ready) {
        state.SkipWithError("no series");
        return;
    }
    g_app = &series.app;
    // g_app is set on the line before, so the lookup can already answer when the library first
    // asks.
    SetGlobalObjectInterface(&Lookup);
    for (auto _ : state) {
        for (size_t i = 0; i < series.files.size(); ++i) {
            // Removing the last round's output makes each round create its files anew instead of
            // writing over existing ones.
            std::filesystem::remove(series.Output(i));
            // Zero is the success value here; anything else is reported as an error.
            if (CVThumbnailImageExport::ConvertImage(CString(series.files[i].wstring().c_str()),
                                                     CString(series.Output(i).wstring().c_str()),
                                                     CVThumbnailImageExport::kKindJpeg, 10) != 0) {
                state.SkipWithError("an image was not exported");
                break;
            }
        }
    }
    SetGlobalObjectInterface(nullptr);
    // Counts images, not passes, so the reported rate is images a second and compares directly
    // with the peer's.
    state.SetItemsProcessed(state.iterations() * kImages);
}

void BM_ExportJpeg_Dcmj2pnm(benchmark::State& state)
{
    Series& series = TheSeries();
    // Builds one shell loop over all the files, with a dcmj2pnm process for each. The "|| exit 1"
    // ends the loop at the first failure, which would otherwise be hidden by a later success.
    std::string command = "for f in";
    for (const auto& file : series.files)
        command += " '" + file.string() + "'";
    // "+Wi 1" renders with the first window stored in the file, the 1064/400 written above.
    // "${f%.dcm}" drops the extension, so ct0.dcm becomes ct0.peer.jpg and does not collide with
    // our ct0.jpg.
    command += "; do dcmj2pnm +oj +Wi 1 \"$f\" \"${f%.dcm}.peer.jpg\" || exit 1; done";
    benchkit::RunPeerProcess(state, command, "dcmj2pnm did not run");
    state.SetItemsProcessed(state.iterations() * kImages);
}

// The results are looked up by name in the main of ThumbnailBench.cpp: this one bare, the peer's
// with the "/manual_time" its clock adds.
BENCHMARK(BM_ExportJpeg_Pelidor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJpeg_Dcmj2pnm)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace exportbench
