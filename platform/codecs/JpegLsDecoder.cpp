#include "codecs/JpegLsDecoder.h"

#include "codecs/ToolkitCodecCalls.h"
#include "codecs/ToolkitCodecLibrary.h"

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
    return ToolkitCodecs().jpegLsDecodeFrame(m_data, m_length, m_header, out, outLength, bytesPerSample);
}

}  // namespace codecs
