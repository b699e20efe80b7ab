// Thumbnails of a 512 x 512 signed 16-bit CT frame (window 40/400, intercept -1024) at
// 128 x 128: the parser's bitmap and JPEG baseline thumbnails, and DCMTK's dcmj2pnm making
// the same JPEG thumbnail from the same file (it reads the file, windows, scales and writes).
// Counters: thumbnails per second.
#include "Ostrel/xDcmParser.h"

#include "Ambrel/DcmApp.h"
#include "ui/Size.h"
#include "ui/WinDef.h"

#include "common/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;
constexpr int kThumb = 128;

// The fixture file, removed with its folder when the program ends.
class CtFile {
public:
    CtFile()
        : m_dir("pelidor-thumb-bench-")
    {
        DcmFileFormat file;
        DcmDataset* ds = file.getDataset();
        char uid[100];
        ds->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
        ds->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
        ds->putAndInsertString(DCM_Modality, "CT");
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds->putAndInsertUint16(DCM_Rows, kSide);
        ds->putAndInsertUint16(DCM_Columns, kSide);
        ds->putAndInsertUint16(DCM_BitsAllocated, 16);
        ds->putAndInsertUint16(DCM_BitsStored, 12);
        ds->putAndInsertUint16(DCM_HighBit, 11);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 1);
        ds->putAndInsertString(DCM_WindowCenter, "40");
        ds->putAndInsertString(DCM_WindowWidth, "400");
        ds->putAndInsertString(DCM_RescaleIntercept, "-1024");
        ds->putAndInsertString(DCM_RescaleSlope, "1");
        std::vector<Uint16> pixels(static_cast<size_t>(kSide) * kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // A disc of soft tissue in air, with a little texture.
                const int dx = x - kSide / 2;
                const int dy = y - kSide / 2;
                const int v = dx * dx + dy * dy < 200 * 200 ? 1000 + (x * 7 + y * 13) % 150 : 24;
                pixels[static_cast<size_t>(y) * kSide + x] = static_cast<Uint16>(v);
            }
        }
        ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
        m_path = (m_dir.path() / "ct.dcm").string();
        if (file.saveFile(m_path.c_str(), EXS_LittleEndianExplicit).bad()) {
            throw std::runtime_error("cannot write the CT fixture");
        }
    }
    const std::string& Path() const { return m_path; }
    std::string Folder() const { return m_dir.path().string(); }

private:
    benchkit::ScratchFolder m_dir;
    std::string m_path;
};

const CtFile& Fixture()
{
    static const CtFile file;
    return file;
}

// A started toolkit with a parser on the fixture, for the lifetime of the program.
struct Session {
    Session()
    {
        if (CDcmApp::DcmInit() != DCM_SUCCESS || app.Register(L"THUMB_BENCH") != DCM_SUCCESS ||
            parser.Initialize(&app, CString(Fixture().Path().c_str()), 0) != DTM_SUCCESS) {
            throw std::runtime_error("cannot open the CT fixture");
        }
    }
    CDcmApp app;
    CxDcmParser parser;
};

Session& TheSession()
{
    static Session session;
    return session;
}

void ParserThumbnail(benchmark::State& state)
{
    const auto format = static_cast<DCM_TOOLS_XFERSYNTAX>(state.range(0));
    CxDcmParser& parser = TheSession().parser;
    for (auto _ : state) {
        BYTE* bits = nullptr;
        DWORD length = 0;
        BITMAPINFOHEADER* header = nullptr;
        DWORD headerLength = 0;
        if (parser.MakeThumbNail(0, CSize(kThumb, kThumb), format, 0, bits, length, header, headerLength, 5) !=
            DTM_SUCCESS) {
            state.SkipWithError("thumbnail failed");
            break;
        }
        benchmark::DoNotOptimize(bits);
        delete[] bits;
        delete[] reinterpret_cast<BYTE*>(header);
    }
    state.SetItemsProcessed(state.iterations());  // thumbnails
}
BENCHMARK(ParserThumbnail)->Arg(DTX_RAW)->Arg(DTX_JPEG_BASELINE)->Unit(benchmark::kMillisecond);

void Dcmj2pnmThumbnail(benchmark::State& state)
{
    const std::string out = Fixture().Folder() + "/thumb.jpg";
    const std::string command = "dcmj2pnm +Ww 40 400 +Sxv " + std::to_string(kThumb) + " +Syv " +
                                std::to_string(kThumb) + " +oj +Jq 95 '" + Fixture().Path() + "' '" + out + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("dcmj2pnm failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Dcmj2pnmThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
