// Building a series from 500 CT files (read once into memory, parsed up to the pixel data,
// one instance record each, the SOP index) against DCMTK's loadFileUntilTag up to the pixel
// data over the same files, in one run; prints the ratio.
#include "Ambrel/DcmApp.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sets both how many files are written and how many instances a built series must report.
constexpr int kFiles = 500;

// 500 CT slices of 128 x 128, 16 bits, with a typical header; made once per run.
class CTFiles {
public:
    // Writes the whole set up front and keeps the paths in instance order. The files differ only
    // in instance UID, instance number and slice position; the header is otherwise the same and
    // the pixels are shared.
    CTFiles() : m_folder("pelidor_bench_series_")
    {
        // One buffer of 128 x 128 = 16,384 samples serves all the files, since DCMTK copies the
        // array into each dataset.
        std::vector<Uint16> pixels(128 * 128);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<Uint16>(i * 7);
        for (int n = 0; n < kFiles; ++n) {
            DcmFileFormat file;
            DcmDataset* d = file.getDataset();
            const std::string instance = "1.2.826.0.1.3680043.10.1437.6.1.2." + std::to_string(n + 1);
            // Slices lie 1.25 mm apart, from -250 for n = 0 to -250 + 499 x 1.25 = 373.75 for the
            // last. std::to_string writes six decimals, as in "-250.000000", which stays within
            // the 16 characters a decimal string may have.
            const std::string z = std::to_string(-250.0 + n * 1.25);
            d->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
            d->putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL");
            d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
            d->putAndInsertString(DCM_SOPInstanceUID, instance.c_str());
            d->putAndInsertString(DCM_StudyDate, "20240102");
            d->putAndInsertString(DCM_SeriesDate, "20240102");
            d->putAndInsertString(DCM_Modality, "CT");
            d->putAndInsertString(DCM_Manufacturer, "ACME Medical");
            d->putAndInsertString(DCM_StationName, "CT01");
            d->putAndInsertString(DCM_SeriesDescription, "Thorax 1.25");
            d->putAndInsertString(DCM_PatientName, "Doe^Jane");
            d->putAndInsertString(DCM_PatientID, "PID-000777");
            d->putAndInsertString(DCM_BodyPartExamined, "CHEST");
            d->putAndInsertString(DCM_PatientPosition, "HFS");
            // The study and series UIDs are the same in every file, so the 500 files form one
            // series.
            d->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.10.1437.6.1");
            d->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.10.1437.6.1.2");
            d->putAndInsertString(DCM_SeriesNumber, "2");
            d->putAndInsertString(DCM_InstanceNumber, std::to_string(n + 1).c_str());
            d->putAndInsertString(DCM_ImagePositionPatient, ("-160\\-160\\" + z).c_str());
            d->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
            d->putAndInsertString(DCM_FrameOfReferenceUID, "1.2.826.0.1.3680043.10.1437.6.9");
            d->putAndInsertString(DCM_SliceThickness, "1.25");
            d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
            d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
            d->putAndInsertUint16(DCM_Rows, 128);
            d->putAndInsertUint16(DCM_Columns, 128);
            d->putAndInsertString(DCM_PixelSpacing, "0.625\\0.625");
            d->putAndInsertUint16(DCM_BitsAllocated, 16);
            d->putAndInsertUint16(DCM_BitsStored, 12);
            d->putAndInsertUint16(DCM_HighBit, 11);
            d->putAndInsertUint16(DCM_PixelRepresentation, 0);
            d->putAndInsertString(DCM_RescaleIntercept, "-1024");
            d->putAndInsertString(DCM_RescaleSlope, "1");
            d->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            const std::string path = (m_folder.path() / ("CT" + std::to_string(n))).string();
            file.saveFile(path.c_str(), EXS_LittleEndianExplicit);
            m_paths.push_back(path);
        }
    }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    benchkit::ScratchFolder m_folder;
    std::vector<std::string> m_paths;
};

// The files are written on the first call. Each benchmark calls this before its timed loop, so the
// writing is not measured.
const CTFiles& ctFiles()
{
    static CTFiles files;
    return files;
}

// Borrowed, not owned: it points at the application object on the stack of the running benchmark
// and is set back to null before that object goes away.
CDcmApp* g_app = nullptr;

// Answers the library's request for a global object by id. The DICOM application is the one object
// offered; other ids get null. The pointer travels as void* made from a CDcmApp*, so it has to be
// cast back to exactly that type.
void* BenchGlobals(int id)
{
    return id == corbant::kGlobalDcmApp ? g_app : nullptr;
}

void BM_Series500_Dcmtk(benchmark::State& state)
{
    const auto& paths = ctFiles().paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            DcmFileFormat file;
            // The transfer syntax is left for DCMTK to detect, and reading stops at the pixel data
            // element. The cost is therefore opening the file and parsing its header, without
            // loading the 32,768 bytes of pixels.
            const OFCondition cond = file.loadFileUntilTag(path.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength,
                                                           ERM_autoDetect, DCM_PixelData);
            if (cond.bad())
                state.SkipWithError("DCMTK could not read a file");
            // Using the element count keeps the parsed dataset from being optimised away.
            benchmark::DoNotOptimize(file.getDataset()->card());
        }
    }
}

// The order of the setup matters: the toolkit is initialised, the application registered and the
// lookup installed before the first series is built, because the library finds the application
// through that lookup. The teardown runs the other way round.
void BM_Series500_Corbant(benchmark::State& state)
{
    CDcmApp::DcmInit();
    {
        // The inner block ends the application object's life before DcmExit is called below it.
        CDcmApp app;
        app.Register(L"BENCH");
        g_app = &app;
        SetGlobalObjectInterface(&BenchGlobals);
        // The paths are converted once, outside the loop, so the string conversion is not timed.
        // The series constructor takes them as a plain array with a count.
        std::vector<CString> names;
        for (const std::string& path : ctFiles().paths())
            names.emplace_back(path.c_str());
        for (auto _ : state) {
            // The series lives for one pass, so its destruction is part of the measured time as
            // well as its building.
            CVDataSeriesInfo series(names.data(), static_cast<int>(names.size()), nullptr);
            // A count below 500 would mean less work done than DCMTK did over the same files, and
            // a ratio that compares nothing.
            if (series.GetInstanceCount() != kFiles)
                state.SkipWithError("the series lost files");
            benchmark::DoNotOptimize(series.GetInstanceInfo(kFiles - 1));
        }
        // The lookup is withdrawn first, then the pointer cleared, then the application released,
        // so nothing can be handed an application that is already released.
        SetGlobalObjectInterface(nullptr);
        g_app = nullptr;
        app.Release();
    }
    CDcmApp::DcmExit();
}

// The attributes an instance record takes in its full read, through DCMTK alone.
void BM_Records500_Dcmtk(benchmark::State& state)
{
    const auto& paths = ctFiles().paths();
    // Several of these, such as the echo time, the laterality and the protocol name, are not
    // written by CTFiles. Their lookups fail and the result is ignored on purpose: searching for
    // an absent attribute is part of the cost of reading a record.
    const DcmTagKey texts[] = {DCM_EchoTime,        DCM_ImageType,       DCM_AcquisitionNumber, DCM_ContentDate,
                               DCM_ContentTime,     DCM_ScanningSequence, DCM_Laterality,       DCM_ViewPosition,
                               DCM_ProtocolName,    DCM_ImageComments,   DCM_FrameOfReferenceUID,
                               DCM_PhotometricInterpretation, DCM_SpacingBetweenSlices, DCM_SliceLocation,
                               DCM_ImagePositionPatient, DCM_ImageOrientationPatient, DCM_PixelSpacing,
                               DCM_RescaleIntercept, DCM_RescaleSlope};
    // These seven are stored as binary 16-bit values, so they are fetched as numbers instead of
    // through the string call.
    const DcmTagKey numbers[] = {DCM_Rows, DCM_Columns, DCM_SamplesPerPixel, DCM_BitsAllocated, DCM_BitsStored,
                                 DCM_HighBit, DCM_PixelRepresentation};
    for (auto _ : state) {
        for (const std::string& path : paths) {
            DcmFileFormat file;
            if (file.loadFileUntilTag(path.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_autoDetect,
                                      DCM_PixelData)
                    .bad())
                state.SkipWithError("DCMTK could not read a file");
            DcmDataset* d = file.getDataset();
            OFString text;
            // The array form returns all the values of an attribute joined by backslashes, as in
            // "ORIGINAL\PRIMARY\AXIAL", where the plain string call would give just the first.
            for (const DcmTagKey& tag : texts)
                d->findAndGetOFStringArray(tag, text);
            Uint16 value = 0;
            for (const DcmTagKey& tag : numbers)
                d->findAndGetUint16(tag, value);
            benchmark::DoNotOptimize(text);
        }
    }
}

// The series' records from the file bytes, each then read in full from its header.
void BM_Records500_Corbant(benchmark::State& state)
{
    // Same setup and teardown order as BM_Series500_Corbant; the application must be reachable
    // through the lookup for as long as series are built and read.
    CDcmApp::DcmInit();
    {
        CDcmApp app;
        app.Register(L"BENCH");
        g_app = &app;
        SetGlobalObjectInterface(&BenchGlobals);
        std::vector<CString> names;
        for (const std::string& path : ctFiles().paths())
            names.emplace_back(path.c_str());
        for (auto _ : state) {
            CVDataSeriesInfo series(names.data(), static_cast<int>(names.size()), nullptr);
            // Here each record is visited and read from its header, where BM_Series500_Corbant
            // stops once the series is built and the last record fetched. The time therefore holds
            // the building as well as the full read.
            for (int i = 0; i < series.GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series.GetInstanceInfo(i);
                CDcmObject* header = instance->GetImageData()->GetDcmObject();
                instance->ReleaseImageData();
                instance->ParseDICOMInstanceInfo(header);
            }
            benchmark::DoNotOptimize(series.GetInstanceInfo(kFiles - 1));
        }
        SetGlobalObjectInterface(nullptr);
        g_app = nullptr;
        app.Release();
    }
    CDcmApp::DcmExit();
}

// These four ask for neither the real nor the manual clock, so their reported names carry no
// suffix and main passes them bare.
BENCHMARK(BM_Series500_Dcmtk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Series500_Corbant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records500_Dcmtk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records500_Corbant)->Unit(benchmark::kMillisecond);

// Keeps the times of the run so that the ratio can be printed at the end.
} // namespace

// Also runs the benchmarks of DimensionSortBench.cpp, which register themselves through static
// initialisers and need no call from here. The ratios can be printed only after the run, when the
// reporter has seen the times.
int main(int argc, char** argv)
{
    // Initialize takes the library's own flags out of argv, so whatever is left is unknown, and
    // the program ends with 1 before any test data is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both readers stop at the pixel data with a warning of DCMTK's; neither pays for printing it.
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    // Passed to the run to collect the results and then asked for the ratios by benchmark name, so
    // it has to live past the run. A renamed benchmark must be renamed in the calls below too.
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names go in the order of the label, ours first: 150 ms against 100 ms is a ratio of 1.5,
    // just at the aim.
    reporter.printRatio("series of 500 CT files", "Corbant / DCMTK", "BM_Series500_Corbant", "BM_Series500_Dcmtk",
                        "aim: within 1.5");
    reporter.printRatio("500 instance records from CT files, built and read in full", "Corbant / DCMTK",
                        "BM_Records500_Corbant", "BM_Records500_Dcmtk", "aim: within 1.5");
    reporter.printRatio("a 4,000-frame enhanced MR read into a study and sorted by its dimensions",
                        "Corbant / pydicom and numpy", "BM_DimensionSort4000_Corbant/real_time",
                        "BM_DimensionSort4000_Pydicom/manual_time", "aim: at most 1");
    benchmark::Shutdown();
    return 0;
}
