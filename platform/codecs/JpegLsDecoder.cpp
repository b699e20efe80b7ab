#include "codecs/JpegLsDecoder.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmjpls/djcodecd.h>
#include <dcmtk/dcmjpls/djcparam.h>
#include <dcmtk/oflog/oflog.h>

#include <mutex>
#include <vector>

namespace codecs {
namespace {

constexpr std::uint8_t kJpegLsMarker = 0xFF;
constexpr std::uint8_t kJpegLsSoi = 0xD8;
constexpr std::uint8_t kJpegLsSof55 = 0xF7;

int JpegLsWord(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

bool IsOtherJpegFrameHeader(std::uint8_t marker)
{
    // SOF0..SOF15 less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Finds the frame header that follows SOI through the marker segments before it; true with
// the position of its length field when it is the JPEG-LS one.
bool FindJpegLsFrame(const std::uint8_t* data, std::size_t length, std::size_t& at)
{
    if (data == nullptr || length < 4 || data[0] != kJpegLsMarker || data[1] != kJpegLsSoi)
        return false;
    std::size_t pos = 2;
    while (pos + 4 <= length) {
        if (data[pos] != kJpegLsMarker)
            return false;
        const std::uint8_t marker = data[pos + 1];
        if (marker == kJpegLsMarker) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == kJpegLsSof55) {
            at = pos + 2;
            return true;
        }
        if (IsOtherJpegFrameHeader(marker) || marker == 0xDA || marker == 0xD9)
            return false;
        pos += 2 + static_cast<std::size_t>(JpegLsWord(data + pos + 2));
    }
    return false;
}

void SilenceJpegLsLogOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { OFLog::getLogger("dcmtk.dcmjpls").setLogLevel(OFLogger::OFF_LOG_LEVEL); });
}

// The toolkit's decoder reads the image's description from a data set: one that says what
// the stream's header says, colour by pixel.
void DescribeJpegLsImage(DcmItem& image, const JpegLsHeader& header, int bytesPerSample)
{
    image.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(header.height));
    image.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(header.width));
    image.putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(header.components));
    image.putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(bytesPerSample * 8));
    image.putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(header.precision));
    image.putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(header.precision - 1));
    image.putAndInsertUint16(DCM_PixelRepresentation, 0);
    image.putAndInsertString(DCM_PhotometricInterpretation, header.components == 3 ? "RGB" : "MONOCHROME2");
    if (header.components == 3)
        image.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    image.putAndInsertString(DCM_NumberOfFrames, "1");
}

}  // namespace

bool IsJpegLsStream(const std::uint8_t* data, std::size_t length)
{
    std::size_t at = 0;
    return FindJpegLsFrame(data, length, at);
}

CodecStatus JpegLsDecoder::Open(const std::uint8_t* data, std::size_t length)
{
    m_data = nullptr;
    m_length = 0;
    m_header = JpegLsHeader{};
    std::size_t at = 0;
    if (!FindJpegLsFrame(data, length, at))
        return CodecStatus::HeaderError;
    // Lf (2), P (1), Y (2), X (2), Nf (1).
    if (at + 8 > length)
        return CodecStatus::HeaderError;
    JpegLsHeader header;
    header.precision = data[at + 2];
    header.height = JpegLsWord(data + at + 3);
    header.width = JpegLsWord(data + at + 5);
    header.components = data[at + 7];
    if (header.precision < 2 || header.precision > 16 || header.width == 0 || header.height == 0)
        return CodecStatus::HeaderError;
    if (header.components != 1 && header.components != 3)
        return CodecStatus::Unsupported;
    m_data = data;
    m_length = length;
    m_header = header;
    return CodecStatus::Ok;
}

std::size_t JpegLsDecoder::OutputLength(int bytesPerSample) const
{
    return static_cast<std::size_t>(m_header.width) * static_cast<std::size_t>(m_header.height) *
           static_cast<std::size_t>(m_header.components) * static_cast<std::size_t>(bytesPerSample);
}

CodecStatus JpegLsDecoder::Decode(std::uint8_t* out, std::size_t outLength, int bytesPerSample) const
{
    if (m_data == nullptr)
        return CodecStatus::HeaderError;
    if ((bytesPerSample != 1 && bytesPerSample != 2) || (bytesPerSample == 1 && m_header.precision > 8))
        return CodecStatus::LayoutRefused;
    if (out == nullptr || outLength != OutputLength(bytesPerSample) || outLength > 0xFFFFFFFFu ||
        m_length > 0xFFFFFFFEu)
        return CodecStatus::SizeMismatch;
    SilenceJpegLsLogOnce();

    DcmItem image;
    DescribeJpegLsImage(image, m_header, bytesPerSample);
    // One frame in one fragment (padded to even length) after an empty offset table.
    DcmPixelSequence sequence(DcmTag(DCM_PixelData, EVR_OB));
    sequence.insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    auto* fragment = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
    std::vector<Uint8> even(m_data, m_data + m_length);
    if (even.size() % 2 != 0)
        even.push_back(0);
    fragment->putUint8Array(even.data(), static_cast<unsigned long>(even.size()));
    sequence.insert(fragment);

    const DJLSCodecParameter parameters(EJLSUC_never, EJLSPC_colorByPixel, OFFalse, OFFalse);
    const DJLSNearLosslessDecoder decoder;
    Uint32 startFragment = 1;
    OFString colourModel;
    const OFCondition result = decoder.decodeFrame(nullptr, &sequence, &parameters, &image, 0, startFragment, out,
                                                   static_cast<Uint32>(outLength), colourModel);
    return result.good() ? CodecStatus::Ok : CodecStatus::DataError;
}

}  // namespace codecs
