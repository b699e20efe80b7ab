// Reading a CT-like Part 10 file and the 30-odd attributes a viewer takes from each
// image, through Ambrel and through DCMTK directly, in one run; prints the ratio.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObjectCommon.h"
#include "dicomkit/internal/Registry.h"

#include "common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Chooses which typed read both readers use for an attribute.
enum class Kind { Text, Integer, Real };

struct Attribute {
    DcmTagKey key;
    Kind kind;
    // For DCM_ImageOrientationPatient the 6 means one GetValue and five GetNextValue calls through
    // Ambrel, and positions 0 to 5 through DCMTK.
    int values;   // values read (the first and the next ones)
};

// What the viewer's instance records read from each image.
const std::vector<Attribute>& attributes()
{
    // Built once and then shared, so both readers walk the same list in the same order. Its 35
    // attributes ask for 45 values, and CtFile sets each of them; a new entry needs its value
    // there as well.
    static const std::vector<Attribute> list = {
        {DCM_PatientName, Kind::Text, 1},          {DCM_PatientID, Kind::Text, 1},
        {DCM_PatientBirthDate, Kind::Text, 1},     {DCM_PatientSex, Kind::Text, 1},
        {DCM_StudyInstanceUID, Kind::Text, 1},     {DCM_SeriesInstanceUID, Kind::Text, 1},
        {DCM_SOPInstanceUID, Kind::Text, 1},       {DCM_SOPClassUID, Kind::Text, 1},
        {DCM_StudyDate, Kind::Text, 1},            {DCM_StudyTime, Kind::Text, 1},
        {DCM_AccessionNumber, Kind::Text, 1},      {DCM_Modality, Kind::Text, 1},
        {DCM_Manufacturer, Kind::Text, 1},         {DCM_StudyDescription, Kind::Text, 1},
        {DCM_SeriesDescription, Kind::Text, 1},    {DCM_ImageType, Kind::Text, 3},
        {DCM_PhotometricInterpretation, Kind::Text, 1},
        {DCM_SeriesNumber, Kind::Integer, 1},      {DCM_InstanceNumber, Kind::Integer, 1},
        {DCM_Rows, Kind::Integer, 1},              {DCM_Columns, Kind::Integer, 1},
        {DCM_BitsAllocated, Kind::Integer, 1},     {DCM_BitsStored, Kind::Integer, 1},
        {DCM_HighBit, Kind::Integer, 1},           {DCM_PixelRepresentation, Kind::Integer, 1},
        {DCM_SamplesPerPixel, Kind::Integer, 1},   {DCM_ImagePositionPatient, Kind::Real, 3},
        {DCM_ImageOrientationPatient, Kind::Real, 6}, {DCM_PixelSpacing, Kind::Real, 2},
        {DCM_SliceThickness, Kind::Real, 1},       {DCM_SliceLocation, Kind::Real, 1},
        {DCM_WindowCenter, Kind::Real, 1},         {DCM_WindowWidth, Kind::Real, 1},
        {DCM_RescaleIntercept, Kind::Real, 1},     {DCM_RescaleSlope, Kind::Real, 1},
    };
    return list;
}

unsigned long tagOf(const DcmTagKey& key)
{
    // Group in the upper 16 bits, element in the lower: (0010,0010) becomes 0x00100010. The cast
    // comes before the shift, so a high group number is not shifted into the sign bit of an int.
    return static_cast<unsigned long>(key.getGroup()) << 16 | key.getElement();
}

// A 512 x 512, 16-bit CT image with a typical header, written once per run.
class CtFile {
public:
    // The process id in the name keeps runs at the same time from overwriting each other's file.
    CtFile()
        : m_path((std::filesystem::temp_directory_path() / ("pelidor_bench_ct_" + std::to_string(getpid()) + ".dcm"))
                     .string())
    {
        DcmFileFormat file;
        DcmDataset* d = file.getDataset();
        d->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100");
        // A backslash separates DICOM values, so this string holds the three values that the
        // attribute list reads.
        d->putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL");
        d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        d->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.10.1437.9.1.2.3.4");
        d->putAndInsertString(DCM_StudyDate, "20240102");
        d->putAndInsertString(DCM_StudyTime, "101112");
        d->putAndInsertString(DCM_AccessionNumber, "ACC123456");
        d->putAndInsertString(DCM_Modality, "CT");
        d->putAndInsertString(DCM_Manufacturer, "ACME Medical");
        d->putAndInsertString(DCM_StudyDescription, "CT Thorax with contrast");
        d->putAndInsertString(DCM_SeriesDescription, "Lung 1.0 B60f");
        // The \xfc bytes are Latin 1, matching the ISO_IR 100 set above. A hex escape runs on over
        // any hex digits after it; it ends here because l and r are not hex digits.
        d->putAndInsertString(DCM_PatientName, "M\xfcller^J\xfcrgen");
        d->putAndInsertString(DCM_PatientID, "PID-000123");
        d->putAndInsertString(DCM_PatientBirthDate, "19600101");
        d->putAndInsertString(DCM_PatientSex, "M");
        d->putAndInsertString(DCM_SliceThickness, "1.25");
        d->putAndInsertString(DCM_KVP, "120");
        d->putAndInsertString(DCM_StudyInstanceUID, "1.2.826.0.1.3680043.10.1437.9.1");
        d->putAndInsertString(DCM_SeriesInstanceUID, "1.2.826.0.1.3680043.10.1437.9.1.2");
        d->putAndInsertString(DCM_SeriesNumber, "3");
        d->putAndInsertString(DCM_InstanceNumber, "42");
        d->putAndInsertString(DCM_ImagePositionPatient, "-250.5\\-180.25\\-100");
        d->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
        d->putAndInsertString(DCM_SliceLocation, "-100");
        d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        d->putAndInsertUint16(DCM_Rows, 512);
        d->putAndInsertUint16(DCM_Columns, 512);
        d->putAndInsertString(DCM_PixelSpacing, "0.703125\\0.703125");
        d->putAndInsertUint16(DCM_BitsAllocated, 16);
        d->putAndInsertUint16(DCM_BitsStored, 12);
        d->putAndInsertUint16(DCM_HighBit, 11);
        d->putAndInsertUint16(DCM_PixelRepresentation, 0);
        d->putAndInsertString(DCM_WindowCenter, "40");
        d->putAndInsertString(DCM_WindowWidth, "400");
        d->putAndInsertString(DCM_RescaleIntercept, "-1024");
        d->putAndInsertString(DCM_RescaleSlope, "1");
        std::vector<Uint16> pixels(512 * 512);
        // The mask keeps samples within the 12 stored bits: pixel 585 is 4095, and pixel 586 wraps
        // from 4102 to 6.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<Uint16>((i * 7) & 0x0FFF);
        d->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
        file.saveFile(m_path.c_str(), EXS_LittleEndianExplicit);
    }
    ~CtFile() { std::remove(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const CtFile& ctFile()
{
    // The file is written on the first call and removed when the static is destroyed at normal
    // exit. The benchmarks call this ahead of their timed loops, so writing is not measured.
    static CtFile file;
    return file;
}

// An Ambrel object over a file the toolkit layer holds.
class FileObject : public CDcmObjectCommon {
public:
    // An id of 0 means that no file is held, so there is nothing to close.
    ~FileObject() override
    {
        if (m_nId)
            Close();
    }
    bool Load(const std::string& path)
    {
        auto file = std::make_unique<DcmFileFormat>();
        // The new file is read before the old one is closed, so a failed load leaves the object as
        // it was.
        if (file->loadFile(path.c_str()).bad())
            return false;
        if (m_nId)
            Close();
        {
            // The lock covers only the handover of the file, which is moved into the registry in
            // exchange for an id. The inner block releases it before GetNLS runs.
            auto lock = dicomkit::Registry::lock();
            m_nId = dicomkit::Registry::instance().addFile(std::move(file));
        }
        m_nType = DCMOBJECT_FILE;
        int code = 0;
        // A failed call or a code of 0 or less leaves m_nNLS unchanged, and Load still succeeds.
        if (GetNLS(&code) == DCM_SUCCESS && code > 0)
            m_nNLS = code;
        return true;
    }
};

// Returns how many reads succeeded. GetNextValue continues from the read before it, so the values
// of one attribute have to be read in sequence, starting with GetValue.
int readThroughAmbrel(CDcmObjectCommon& object)
{
    int found = 0;
    CString text;
    int integer = 0;
    double real = 0;
    for (const Attribute& a : attributes()) {
        const unsigned long tag = tagOf(a.key);
        for (int v = 0; v < a.values; ++v) {
            DCMRESULT r = DCM_FAILURE;
            switch (a.kind) {
            case Kind::Text: r = v == 0 ? object.GetValue(tag, text) : object.GetNextValue(tag, text); break;
            case Kind::Integer: r = v == 0 ? object.GetValue(tag, &integer) : object.GetNextValue(tag, &integer); break;
            case Kind::Real: r = v == 0 ? object.GetValue(tag, &real) : object.GetNextValue(tag, &real); break;
            }
            found += r == DCM_SUCCESS;
        }
    }
    // The values read are not used otherwise; this keeps the compiler from dropping the work being
    // measured.
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(integer);
    benchmark::DoNotOptimize(real);
    return found;
}

// Counterpart of readThroughAmbrel with the same loops and count. Here a value is addressed by its
// position v, so no read depends on an earlier one.
int readThroughDcmtk(DcmDataset& dataset)
{
    int found = 0;
    OFString text;
    Sint32 integer = 0;
    Uint16 us = 0;
    Float64 real = 0;
    for (const Attribute& a : attributes()) {
        for (int v = 0; v < a.values; ++v) {
            OFCondition r;
            switch (a.kind) {
            case Kind::Text: r = dataset.findAndGetOFString(a.key, text, v); break;
            case Kind::Integer:
                // Binary attributes such as DCM_Rows succeed as Uint16. Integer strings such as
                // DCM_SeriesNumber fail here and are read as Sint32, so they cost a second lookup
                // in the DCMTK time.
                r = dataset.findAndGetUint16(a.key, us, v);
                if (r.bad())
                    r = dataset.findAndGetSint32(a.key, integer, v);
                break;
            case Kind::Real: r = dataset.findAndGetFloat64(a.key, real, v); break;
            }
            found += r.good();
        }
    }
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(integer);
    benchmark::DoNotOptimize(real);
    return found;
}

// Ties DcmInit and DcmExit to a scope. The benchmarks declare it before their FileObject, so the
// object is closed first and DcmExit runs last.
struct Toolkit {
    Toolkit() { CDcmApp::DcmInit(); }
    ~Toolkit() { CDcmApp::DcmExit(); }
};

void BM_FileAndAttributes_Dcmtk(benchmark::State& state)
{
    // Fetched outside the loop so that the first iteration does not pay for creating the file.
    const std::string& path = ctFile().path();
    for (auto _ : state) {
        // Constructed inside the loop, so parsing, reading and freeing the dataset all count, as
        // they do for FileObject in the Ambrel benchmark.
        DcmFileFormat file;
        file.loadFile(path.c_str());
        benchmark::DoNotOptimize(readThroughDcmtk(*file.getDataset()));
    }
}

void BM_FileAndAttributes_Ambrel(benchmark::State& state)
{
    // Starting and ending the toolkit stay outside the timed loop.
    Toolkit toolkit;
    const std::string& path = ctFile().path();
    for (auto _ : state) {
        FileObject object;
        object.Load(path);
        benchmark::DoNotOptimize(readThroughAmbrel(object));
    }
}

// The file is loaded once before timing, so the loop measures attribute lookup and conversion
// alone.
void BM_AttributesOnly_Dcmtk(benchmark::State& state)
{
    DcmFileFormat file;
    file.loadFile(ctFile().path().c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(readThroughDcmtk(*file.getDataset()));
}

void BM_AttributesOnly_Ambrel(benchmark::State& state)
{
    Toolkit toolkit;
    FileObject object;
    object.Load(ctFile().path());
    // A second, plain DCMTK copy of the same file, used only to compare the number of values found
    // before timing starts.
    DcmFileFormat reference;
    reference.loadFile(ctFile().path().c_str());
    // Both sides must find every value, or the comparison means nothing.
    if (readThroughAmbrel(object) != readThroughDcmtk(*reference.getDataset()))
        state.SkipWithError("Ambrel and DCMTK found different values");
    for (auto _ : state)
        benchmark::DoNotOptimize(readThroughAmbrel(object));
}

// Google Benchmark registers these under the function names, which main repeats as strings in
// printRatio; a rename has to be made in both places.
BENCHMARK(BM_FileAndAttributes_Dcmtk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileAndAttributes_Ambrel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttributesOnly_Dcmtk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttributesOnly_Ambrel)->Unit(benchmark::kMicrosecond);

// Keeps the times of the run so that the ratios can be printed at the end.
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever is left is a mistyped option
    // and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    // The reporter must see the results before printRatio can look up two of them by name.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("file and 30 attributes", "Ambrel / DCMTK", "BM_FileAndAttributes_Ambrel", "BM_FileAndAttributes_Dcmtk");
    reporter.printRatio("attributes only", "Ambrel / DCMTK", "BM_AttributesOnly_Ambrel", "BM_AttributesOnly_Dcmtk");
    benchmark::Shutdown();
    return 0;
}
