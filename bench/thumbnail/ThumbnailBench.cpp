// Thumbnails a second: a decoded 512 x 512 16-bit CT frame handed to a thumbnail (decimated
// and windowed), its window buffer made and scaled into the 100-pixel cell bitmap, against
// DCMTK's DicomImage windowing the same frame and scaling it to the same size in the same run.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/framework/VDib.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRenderer.h"
#include "viewer/viewmodel/VRelationManager.h"

#include <benchmark/benchmark.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace thumbnailbench {

constexpr int kSide = 512;
constexpr int kCell = 100;
// The window given to DCMTK. MakeFrame writes the same 40 and 400 into the header as text, so the
// two places must change together or the two sides render different pictures.
constexpr int kCentre = 40;
constexpr int kWidth = 400;

// Objects by id, borrowed from the fixture and not owned. The table is a function-local static, so
// it exists from the first use whatever the order of initialisation.
std::map<int, void*>& Globals()
{
    static std::map<int, void*> table;
    return table;
}

std::map<int, void*>& Viewers()
{
    static std::map<int, void*> table;
    return table;
}

// Uses find, not the index operator, so asking for an unknown id returns null without adding an
// empty entry.
void* Global(int id)
{
    const auto found = Globals().find(id);
    return found != Globals().end() ? found->second : nullptr;
}

void* Viewer(int id)
{
    const auto found = Viewers().find(id);
    return found != Viewers().end() ? found->second : nullptr;
}

// The pattern runs from -1100 to 1299, so it has negative values and crosses the window around 40.
// At x = y = 511: 1533 + 1022 = 2555, less 2400 is 155, less 1100 gives -945.
std::vector<std::int16_t> Samples()
{
    std::vector<std::int16_t> samples(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            samples[static_cast<size_t>(y) * kSide + x] = static_cast<std::int16_t>((x * 3 + y * 2) % 2400 - 1100);
    return samples;
}

// Builds the frame in memory. The fixture saves it to disk and reads it back, while the DCMTK
// benchmark uses the dataset directly.
std::unique_ptr<DcmFileFormat> MakeFrame()
{
    auto file = std::make_unique<DcmFileFormat>();
    DcmDataset* dataset = file->getDataset();
    dataset->putAndInsertString(DCM_SOPClassUID, "1.2.840.10008.5.1.4.1.1.2");
    dataset->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.77.1");
    dataset->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.2.1143.77");
    dataset->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.2.1143.77.2");
    dataset->putAndInsertString(DCM_Modality, "CT");
    dataset->putAndInsertUint16(DCM_Rows, kSide);
    dataset->putAndInsertUint16(DCM_Columns, kSide);
    dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
    dataset->putAndInsertUint16(DCM_BitsStored, 16);
    dataset->putAndInsertUint16(DCM_HighBit, 15);
    // Marks the samples as signed, which the negative values of Samples need.
    dataset->putAndInsertUint16(DCM_PixelRepresentation, 1);
    dataset->putAndInsertString(DCM_WindowCenter, "40");
    dataset->putAndInsertString(DCM_WindowWidth, "400");
    const std::vector<std::int16_t> samples = Samples();
    // DCMTK takes 16-bit pixels as unsigned, so the cast passes the same bits on: -1100 is stored
    // as 64436 and read back as -1100 because the header says signed. The array is copied, so the
    // local samples may go.
    dataset->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(samples.data()),
                                     static_cast<unsigned long>(samples.size()));
    return file;
}

// One thumbnail of the frame, bound as the thumbnail bar binds it.
struct Fixture {
    benchkit::ScratchFolder folder{"thumbnail"};
    CDcmApp app;
    CVRelationManager relations;
    CVDataStudyInfo study;
    CVDataSeriesInfo* series = nullptr;
    // Owned here; the instance record is given a plain pointer to it.
    std::unique_ptr<CDcmObject> header;
    // The frame data in store points straight into this vector. It must not be resized or
    // reassigned while store is in use, and it is declared before store so that it is destroyed
    // after it.
    std::vector<std::int16_t> pixels = Samples();
    CLImage store;
    std::unique_ptr<CVDataUnit> unit;
    std::unique_ptr<CVThumbnailParamSet> set;
    CVThumbnailRenderer renderer;
    int relation = 0;
    // Stays false on each early return of the constructor; the benchmark checks it before touching
    // the thumbnail.
    bool ready = false;

    // Builds in order of dependence: file and toolkit, lookups, header, study with its series and
    // instance, the image with its pixels, and last the relation that ties data, parameters and
    // renderer together.
    Fixture()
    {
        const std::filesystem::path path = folder.path() / "ct.dcm";
        // The chain stops at the first failure, so the application is not registered with a
        // toolkit that did not start.
        if (MakeFrame()->saveFile(path.string().c_str(), EXS_LittleEndianExplicit).bad() ||
            CDcmApp::DcmInit() != DCM_SUCCESS || app.Register(L"THUMBNAIL_BENCH") != DCM_SUCCESS)
            return;
        Globals()[corbant::kGlobalDcmApp] = &app;
        // The cast to the interface comes before the conversion to void*, because the address of a
        // base can differ from that of the whole object. A reader that casts back to
        // IVRelationManager* then gets the right one.
        Viewers()[corbant::kViewerRelationManager] = static_cast<IVRelationManager*>(&relations);
        // Both tables are filled before the lookups are installed, and both lookups before any
        // study or thumbnail object is set up.
        SetGlobalObjectInterface(&Global);
        SetViewerObjectInterface(&Viewer);
        const CString wide(path.wstring().c_str());
        header = std::make_unique<CDcmObject>();
        if (header->Open(wide) != DCM_SUCCESS || header->ReadFile(app) != DCM_SUCCESS)
            return;
        series = new CVDataSeriesInfo;
        series->AddInstanceUID(L"1.2.826.0.1.3680043.2.1143.77.2");
        series->SetParentStudy(&study);
        study.AddSeries(series, 0);
        auto* instance = new CVDataInstanceInfo(0, header.get(), nullptr, 0, 0, series, 0);
        instance->Identity().SetParentStudy(&study);
        series->AddInstance(instance);
        // The file is read a second time because the header data takes over the object it is
        // given, while the first one stays with the fixture.
        auto copy = std::make_unique<CDcmObject>();
        copy->Open(wide);
        copy->ReadFile(app);
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(copy)));
        auto data = std::make_unique<CLData>();
        // Zero marks the pixels as not managed by the frame data: the buffer is the fixture's
        // vector, lent without a copy.
        data->m_bMemoryManaged = 0;
        data->m_pPixels = reinterpret_cast<BYTE*>(pixels.data());
        // In bytes, not samples: 512 x 512 x 2 = 524,288.
        data->m_nPixelLength = static_cast<DWORD>(pixels.size() * 2);
        data->m_nState = 6;
        data->m_nLoadFlags = 0x22;
        store.AddFrameData(std::move(data), 1);
        unit = std::make_unique<CVDataUnit>(&study, series->GetSeriesUID(1, -1), CString(), 0u, 0, -1);
        set = std::make_unique<CVThumbnailParamSet>();
        // The relation is created around the parameter set, and its id is then used to attach the
        // data unit and the renderer. All three are attached before the set is reset and given its
        // grid.
        relation = relations.CreateRelation(nullptr, nullptr, nullptr, set.get(), nullptr, nullptr);
        relations.SetData(relation, unit.get(), 0);
        relations.SetEngine(relation, &renderer, 0);
        set->Reset(-1);
        // A grid of one by one gives a single thumbnail at index 0, the one that ready tests for
        // and the benchmark uses.
        int grid[2] = {1, 1};
        set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kGrid, 0), grid, nullptr);
        ready = set->GetThumbnail(0) != nullptr;
    }
    // The relation goes first, while the set and the data unit it refers to still exist. Then
    // those two go, then the lookups, and the application and toolkit come last because the others
    // may still ask for them.
    ~Fixture()
    {
        relations.DeleteRelation(relation);
        set.reset();
        unit.reset();
        SetGlobalObjectInterface(nullptr);
        SetViewerObjectInterface(nullptr);
        app.Release();
        CDcmApp::DcmExit();
    }
};

// Times the whole path from a decoded image to the cell bitmap. Google Benchmark may call this
// function several times to settle the number of iterations, and the fixture is rebuilt on each
// call, outside the timed loop.
void BM_Thumbnail_Pelidor(benchmark::State& state)
{
    Fixture fixture;
    if (!fixture.ready) {
        state.SkipWithError("no thumbnail");
        return;
    }
    // Borrowed from the parameter set, so valid only as long as the fixture is.
    CVThumbnailParameter* thumb = fixture.set->GetThumbnail(0);
    int extra[2] = {0, 0};
    // The parameter id is the same for each pass, so it is made once and left out of the time.
    const std::uint64_t id = CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParameter::kNewImage, 0);
    for (auto _ : state) {
        // Hands over the same image as new in each pass, so the decimation and windowing are done
        // again and not just once before the loop.
        thumb->SetParam(id, &fixture.store, extra);
        CVThumbnailRenderer::Job job;
        if (!fixture.renderer.MakeWindowBuffer(0, job)) {
            state.SkipWithError("no window buffer");
            break;
        }
        // Scales the longer side to 100 pixels. A job of 256 x 256, for example, gets 100 / 256 =
        // 0.390625; without the cast the division would be one of integers and give 0.
        job.zoom = static_cast<double>(kCell) / std::max(job.width, job.height);
        int shownWidth = 0;
        int shownHeight = 0;
        std::unique_ptr<CVDib> dib = fixture.renderer.MakeBitmap(job, shownWidth, shownHeight);
        // The frame is square, so the width must come out at exactly 100. Another width would mean
        // a picture of a different size from DCMTK's.
        if (!dib || dib->GetDimensions().cx != kCell) {
            state.SkipWithError("no cell bitmap");
            break;
        }
        benchmark::DoNotOptimize(dib->GetBMPImage());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Thumbnail_Dcmtk(benchmark::State& state)
{
    // Made once, so neither side's time includes building the dataset or reading a file.
    std::unique_ptr<DcmFileFormat> file = MakeFrame();
    for (auto _ : state) {
        // Constructed in the loop because preparing the pixels for display is DCMTK's counterpart
        // to handing our thumbnail a new image.
        DicomImage image(file->getDataset(), EXS_LittleEndianExplicit);
        image.setWindow(kCentre, kWidth);
        // The scaled image is a new object that the caller must delete, hence the owning pointer.
        // The last argument turns interpolation on.
        std::unique_ptr<DicomImage> scaled(image.createScaledImage(static_cast<unsigned long>(kCell),
                                                                   static_cast<unsigned long>(kCell), 1));
        if (scaled == nullptr || scaled->getOutputData(8) == nullptr) {
            state.SkipWithError("DCMTK made no picture");
            break;
        }
        benchmark::DoNotOptimize(scaled->getOutputData(8));
    }
    state.SetItemsProcessed(state.iterations());
}

// No clock is chosen here, so the names stay bare, as main passes them.
BENCHMARK(BM_Thumbnail_Pelidor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Thumbnail_Dcmtk)->Unit(benchmark::kMicrosecond);

} // namespace thumbnailbench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Keeps DCMTK's warnings from being printed, and paid for, inside the timed loops.
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    // The reporter is told to compare real time. The names it is asked for below must match the
    // registrations, suffixes included: OpeningBench.cpp fixes its iterations and uses the manual
    // clock, which gives "/iterations:5/manual_time" for a full run of five.
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Our time a thumbnail over DCMTK's: at most 0.5 is twice its thumbnails a second.
    reporter.printRatio("a 512 x 512 CT frame to the 100-pixel cell bitmap", "Pelidor / DCMTK", "BM_Thumbnail_Pelidor",
                        "BM_Thumbnail_Dcmtk", "aim: at most 0.5");
    // The JPEG export of a series over dcmj2pnm's, program start included for the peer.
    reporter.printRatio("JPEG export of a 100-image CT series", "Pelidor / dcmj2pnm +oj", "BM_ExportJpeg_Pelidor",
                        "BM_ExportJpeg_Dcmj2pnm/manual_time", "aim: 1");
    // The study opened in the program to its first page of thumbnails, over dcmj2pnm scaling the
    // page's thumbnail images (each a process of its own).
    reporter.printRatio("opening 10 CT series of 100 images to the first page of thumbnails",
                        "Pelidor / dcmj2pnm --scale-x-size 100", "BM_OpenFirstPage_Pelidor/iterations:5/manual_time",
                        "BM_OpenFirstPage_Dcmj2pnm/iterations:5/manual_time", "aim: 1");
    benchmark::Shutdown();
    return 0;
}
