// Opening 500 small Part 10 files up to the pixel data, through Ambrel's file object
// and its own reader and through DCMTK directly, in one run; prints the ratio.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"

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

// One iteration opens the whole set, so times are for 500 files, not for one. The benchmark names
// and the printed label spell out 500 and must follow a change here.
constexpr int kFiles = 500;

// 500 MR-like images of 64 x 64, 16 bits, with a typical header; made once per run.
class FileSet {
public:
    FileSet()
        : m_folder("pelidor_bench_files_")
    {
        std::vector<Uint16> pixels(64 * 64);
        // One pixel buffer serves the whole set, since the readers stop before the pixel data.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<Uint16>(i * 13);
        for (int n = 0; n < kFiles; ++n) {
            DcmFileFormat file;
            DcmDataset* d = file.getDataset();
            // Each image gets its own instance UID, counted from 1 while the file names count from
            // 0: IMG0 has the UID ending in .1 and instance number 1.
            const std::string instance = "1.2.826.0.1.3680043.10.1437.8.1.2." + std::to_string(n + 1);
            d->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
            d->putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\M\\ND");
            d->putAndInsertString(DCM_SOPClassUID, UID_MRImageStorage);
            d->putAndInsertString(DCM_SOPInstanceUID, instance.c_str());
            d->putAndInsertString(DCM_StudyDate, "20240102");
            d->putAndInsertString(DCM_StudyTime, "101112");
            d->putAndInsertString(DCM_Modality, "MR");
            d->putAndInsertString(DCM_Manufacturer, "ACME Medical");
            d->putAndInsertString(DCM_PatientName, "M\xfcller^J\xfcrgen");
            d->putAndInsertString(DCM_PatientID, "PID-000123");
            d->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.10.1437.8.1");
            d->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.10.1437.8.1.2");
            d->putAndInsertString(DCM_InstanceNumber, std::to_string(n + 1).c_str());
            d->putAndInsertString(DCM_ImagePositionPatient, "-120\\-120.5\\33");
            d->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
            d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
            d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
            d->putAndInsertUint16(DCM_Rows, 64);
            d->putAndInsertUint16(DCM_Columns, 64);
            d->putAndInsertString(DCM_PixelSpacing, "0.9\\0.9");
            d->putAndInsertUint16(DCM_BitsAllocated, 16);
            d->putAndInsertUint16(DCM_BitsStored, 12);
            d->putAndInsertUint16(DCM_HighBit, 11);
            d->putAndInsertUint16(DCM_PixelRepresentation, 0);
            d->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            const std::string path = (m_folder.path() / ("IMG" + std::to_string(n))).string();
            file.saveFile(path.c_str(), EXS_LittleEndianExplicit);
            m_paths.push_back(path);
        }
    }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    benchkit::ScratchFolder m_folder;
    std::vector<std::string> m_paths;
};

const FileSet& fileSet()
{
    // Created on the first call, which both benchmarks make before their timed loop, so writing
    // the files is not measured.
    static FileSet files;
    return files;
}

void BM_Open500UptoPixelData_Dcmtk(benchmark::State& state)
{
    const auto& paths = fileSet().paths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            DcmFileFormat file;
            // EXS_Unknown and ERM_autoDetect leave it to DCMTK to work out the transfer syntax and
            // whether a meta header is present. DCM_PixelData is the tag to stop at.
            const OFCondition cond = file.loadFileUntilTag(path.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength,
                                                           ERM_autoDetect, DCM_PixelData);
            if (cond.bad())
                state.SkipWithError("DCMTK could not read a file");
            // Asking for the number of elements uses the parsed dataset, so the compiler cannot
            // discard the result.
            benchmark::DoNotOptimize(file.getDataset()->card());
        }
    }
}

void BM_Open500UptoPixelData_Ambrel(benchmark::State& state)
{
    // Set-up and the app's registration happen before the loop and are not timed. The inner block
    // makes sure that app is destroyed before DcmExit.
    CDcmApp::DcmInit();
    {
        CDcmApp app;
        app.Register(L"BENCH");
        const auto& paths = fileSet().paths();
        // The paths are converted to CString ahead of the loop, so that Ambrel is not charged for
        // the conversion.
        std::vector<CString> names;
        for (const std::string& path : paths)
            names.emplace_back(path.c_str());
        for (auto _ : state) {
            for (const CString& name : names) {
                // A fresh object for each file puts its construction and destruction into the
                // time, matching the DcmFileFormat on the DCMTK side.
                CDcmObject object;
                long offset = 0;
                // ReadFileUptoTag runs only if Open succeeded. The limit 0x7FE0000F is one below
                // the pixel data tag 0x7FE00010, so the header is read and the pixels are not.
                if (object.Open(name) != DCM_SUCCESS || object.ReadFileUptoTag(app, 0x7FE0000F, &offset) != DCM_SUCCESS)
                    state.SkipWithError("Ambrel could not read a file");
                benchmark::DoNotOptimize(offset);
            }
        }
    }
    CDcmApp::DcmExit();
}

// main looks up the results by these function names, so they must match the strings given to
// printRatio.
BENCHMARK(BM_Open500UptoPixelData_Dcmtk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open500UptoPixelData_Ambrel)->Unit(benchmark::kMillisecond);

// Keeps the times of the run so that the ratio can be printed at the end.
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Options that Initialize did not recognise end the run before any file is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both readers stop at the pixel data with a warning of DCMTK's; neither pays for printing it.
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The Ambrel time comes first, so a ratio above 1 means Ambrel is slower. The aim is only
    // passed along as text: main returns 0 whatever the ratio.
    reporter.printRatio("500 files up to the pixel data", "Ambrel / DCMTK", "BM_Open500UptoPixelData_Ambrel",
                        "BM_Open500UptoPixelData_Dcmtk", "aim: under 1.2");
    benchmark::Shutdown();
    return 0;
}
