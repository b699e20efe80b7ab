#include "CodecTestKit.h"

#include "testkit/TestKit.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace codectest {
namespace {

void Check(const OFCondition& c, const char* what)
{
    if (c.bad())
        throw std::runtime_error(std::string(what) + ": " + c.text());
}

std::uint16_t Ramp(int x, int y, int f, int c, int bits)
{
    const unsigned range = 1u << bits;
    const double t = (x * 3.0 + y * 5.0 + f * 17.0 + c * 40.0) / 600.0;
    unsigned v = static_cast<unsigned>(t * range * 0.8) % range;
    v = (v + static_cast<unsigned>((x * 31 + y * 17) % 7)) % range;
    return static_cast<std::uint16_t>(v);
}

}  // namespace

Image MakeImage(int rows, int columns, int frames, int bitsAllocated, int bitsStored,
                int samples, bool isSigned, const std::string& photometric, int planar)
{
    Image image;
    image.rows = rows;
    image.columns = columns;
    image.frames = frames;
    image.bitsAllocated = bitsAllocated;
    image.bitsStored = bitsStored;
    image.samples = samples;
    image.isSigned = isSigned;
    image.photometric = photometric;
    image.planar = planar;
    image.transferSyntax = UID_LittleEndianExplicitTransferSyntax;
    const int bytes = bitsAllocated > 8 ? 2 : 1;
    const std::size_t pixels = std::size_t(rows) * columns;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> frame(image.FrameLength());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                for (int c = 0; c < samples; ++c) {
                    unsigned v = Ramp(x, y, f, c, bitsStored);
                    if (isSigned)  // centre on zero, sign-extended into the unused bits
                        v = static_cast<unsigned>(static_cast<int>(v) - (1 << (bitsStored - 1)));
                    const std::size_t p = std::size_t(y) * columns + x;
                    const std::size_t index = planar == 1 ? c * pixels + p : p * samples + c;
                    if (bytes == 1) {
                        frame[index] = static_cast<std::uint8_t>(v);
                    } else {
                        frame[2 * index] = static_cast<std::uint8_t>(v);
                        frame[2 * index + 1] = static_cast<std::uint8_t>(v >> 8);
                    }
                }
        image.frameBytes.push_back(std::move(frame));
    }
    return image;
}

static void PutAttributes(DcmDataset* ds, const Image& image)
{
    char uid[100];
    Check(ds->putAndInsertString(DCM_SOPClassUID, image.frames > 1
                                                      ? UID_MultiframeGrayscaleWordSecondaryCaptureImageStorage
                                                      : UID_SecondaryCaptureImageStorage), "class");
    Check(ds->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT)), "uid");
    Check(ds->putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT)), "uid");
    Check(ds->putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT)), "uid");
    ds->putAndInsertString(DCM_Modality, "OT");
    ds->putAndInsertString(DCM_PatientName, "Codec^Test");
    ds->putAndInsertString(DCM_PatientID, "CT1");
    ds->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(image.rows));
    ds->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(image.columns));
    ds->putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(image.bitsAllocated));
    ds->putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(image.bitsStored));
    ds->putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(image.bitsStored - 1));
    ds->putAndInsertUint16(DCM_PixelRepresentation, image.isSigned ? 1 : 0);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(image.samples));
    ds->putAndInsertString(DCM_PhotometricInterpretation, image.photometric.c_str());
    if (image.samples > 1)
        ds->putAndInsertUint16(DCM_PlanarConfiguration, static_cast<Uint16>(image.planar));
    if (image.frames > 1)
        ds->putAndInsertString(DCM_NumberOfFrames, std::to_string(image.frames).c_str());
}

void WriteDicom(const std::string& path, const Image& image)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    PutAttributes(ds, image);
    std::vector<std::uint8_t> all;
    for (const auto& f : image.frameBytes)
        all.insert(all.end(), f.begin(), f.end());
    if (image.bitsAllocated > 8)
        Check(ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(all.data()),
                                          static_cast<unsigned long>(all.size() / 2)), "pixels");
    else
        Check(ds->putAndInsertUint8Array(DCM_PixelData, all.data(), static_cast<unsigned long>(all.size())), "pixels");
    Check(file.saveFile(path.c_str(), EXS_LittleEndianExplicit), "save");
}

void WriteEncapsulated(const std::string& path, const Image& image,
                       const std::vector<std::vector<std::uint8_t>>& frames,
                       const std::string& transferSyntax)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    PutAttributes(ds, image);
    auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    sequence->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));  // empty offset table
    for (const auto& frame : frames) {
        auto* item = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
        std::vector<std::uint8_t> even(frame);
        if (even.size() % 2)
            even.push_back(0);
        item->putUint8Array(even.data(), static_cast<unsigned long>(even.size()));
        sequence->insert(item);
    }
    auto* pixelData = new DcmPixelData(DCM_PixelData);
    const DcmXfer xfer(transferSyntax.c_str());
    pixelData->putOriginalRepresentation(xfer.getXfer(), nullptr, sequence);
    Check(ds->insert(pixelData, true), "insert");
    Check(file.saveFile(path.c_str(), xfer.getXfer()), "save encapsulated");
}

Image ReadDicom(const std::string& path)
{
    DcmFileFormat file;
    Check(file.loadFile(path.c_str()), "load");
    DcmDataset* ds = file.getDataset();
    Image image;
    Uint16 v = 0;
    ds->findAndGetUint16(DCM_Rows, v); image.rows = v;
    ds->findAndGetUint16(DCM_Columns, v); image.columns = v;
    ds->findAndGetUint16(DCM_BitsAllocated, v); image.bitsAllocated = v;
    ds->findAndGetUint16(DCM_BitsStored, v); image.bitsStored = v;
    v = 1; ds->findAndGetUint16(DCM_SamplesPerPixel, v); image.samples = v;
    v = 0; ds->findAndGetUint16(DCM_PixelRepresentation, v); image.isSigned = v == 1;
    v = 0; ds->findAndGetUint16(DCM_PlanarConfiguration, v); image.planar = v;
    OFString text;
    ds->findAndGetOFString(DCM_PhotometricInterpretation, text);
    image.photometric = text.c_str();
    Sint32 frames = 1;
    if (ds->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1)
        frames = 1;
    image.frames = frames;
    const E_TransferSyntax ts = ds->getOriginalXfer();
    image.transferSyntax = DcmXfer(ts).getXferID();

    DcmElement* element = nullptr;
    Check(ds->findAndGetElement(DCM_PixelData, element), "pixel data");
    auto* pixelData = static_cast<DcmPixelData*>(element);
    DcmPixelSequence* sequence = nullptr;
    if (DcmXfer(ts).isEncapsulated() &&
        pixelData->getEncapsulatedRepresentation(ts, nullptr, sequence).good() && sequence) {
        const unsigned long items = sequence->card();
        std::vector<std::vector<std::uint8_t>> fragments;
        for (unsigned long i = 1; i < items; ++i) {
            DcmPixelItem* item = nullptr;
            Check(sequence->getItem(item, i), "item");
            Uint8* bytes = nullptr;
            item->getUint8Array(bytes);
            fragments.emplace_back(bytes, bytes + item->getLength());
        }
        if (static_cast<int>(fragments.size()) == image.frames) {
            image.frameBytes = fragments;
        } else {  // one frame in several fragments
            std::vector<std::uint8_t> joined;
            for (const auto& f : fragments)
                joined.insert(joined.end(), f.begin(), f.end());
            image.frameBytes.push_back(joined);
        }
        return image;
    }
    Uint8* bytes = nullptr;
    Check(pixelData->getUint8Array(bytes), "native pixels");
    const std::size_t length = image.FrameLength();
    for (int f = 0; f < image.frames; ++f)
        image.frameBytes.emplace_back(bytes + f * length, bytes + (f + 1) * length);
    return image;
}

int Sample(const std::vector<std::uint8_t>& bytes, std::size_t i, int size)
{
    return size == 1 ? bytes[i] : bytes[2 * i] | (bytes[2 * i + 1] << 8);
}

bool RunTool(const std::string& command)
{
    return testkit::RunTool(command) == 0;
}

std::string TestName(std::string caseName)
{
    for (char& ch : caseName)
        if (ch == '-')
            ch = '_';
    return caseName;
}

std::string TempPath(const std::string& name)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    return std::string(PELIDOR_TEST_TMP) + "/" + name;
}

int TransferSyntaxCode(const std::string& uid)
{
    static const std::pair<const char*, int> codes[] = {
        {"1.2.840.10008.1.2", DTS_IMPLICIT_VR_LITTLE_ENDIAN},
        {"1.2.840.10008.1.2.1", DTS_EXPLICIT_VR_LITTLE_ENDIAN},
        {"1.2.840.10008.1.2.2", DTS_EXPLICIT_VR_BIG_ENDIAN},
        {"1.2.840.10008.1.2.5", DTS_RLE_LOSSLESS},
        {"1.2.840.10008.1.2.4.50", DTS_JPEG_BASELINE},
        {"1.2.840.10008.1.2.4.51", DTS_JPEG_EXTENDED_2_4},
        {"1.2.840.10008.1.2.4.57", DTS_JPEG_LOSSLESS_14},
        {"1.2.840.10008.1.2.4.70", DTS_JPEG_LOSSLESS_14_SV1},
        {"1.2.840.10008.1.2.4.90", DTS_JPEG2000_LOSSLESS},
        {"1.2.840.10008.1.2.4.91", DTS_JPEG2000}};
    for (const auto& [u, code] : codes)
        if (uid == u)
            return code;
    return 0;
}

_IMAGE_PROCESS_PARAM ParamsOf(const Image& image)
{
    _IMAGE_PROCESS_PARAM p;
    p.nTransferSyntax = TransferSyntaxCode(image.transferSyntax);
    p.nSamplesPerPixel = static_cast<short>(image.samples);
    p.strPhotometric = CString(image.photometric.c_str());
    p.nPlanarConfiguration = static_cast<short>(image.planar);
    p.nRows = static_cast<WORD>(image.rows);
    p.nColumns = static_cast<WORD>(image.columns);
    p.nBitsAllocated = static_cast<short>(image.bitsAllocated);
    p.nPixelRepresentation = image.isSigned ? 1 : 0;
    p.nCompressionKind = DTX_RAW;
    return p;
}

std::vector<std::uint8_t> RenderRgb(const std::string& dicomPath)
{
    const std::string ppm = dicomPath + ".ppm";
    if (!RunTool("dcmj2pnm --write-raw-pnm " + dicomPath + " " + ppm))
        return {};
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (!in || magic != "P6")
        return {};
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return in ? rgb : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Interleaved(const std::vector<std::uint8_t>& planes)
{
    const std::size_t pixels = planes.size() / 3;
    std::vector<std::uint8_t> out(planes.size());
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            out[3 * i + c] = planes[c * pixels + i];
    return out;
}

}  // namespace codectest
