#include "codecs/JpegLsDecoder.h"

#include <charls/charls.h>

#include <cstring>
#include <memory>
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

struct CharlsDecoderFree {
    void operator()(charls_jpegls_decoder* decoder) const { charls_jpegls_decoder_destroy(decoder); }
};

// One frame through CharLS, straight from the caller's bytes: no copy of the stream.
class CharlsFrame {
public:
    // Reads the stream's headers; false when the codec refuses them or they differ from the
    // frame header read before.
    bool Start(const std::uint8_t* data, std::size_t length, const JpegLsHeader& header)
    {
        m_decoder.reset(charls_jpegls_decoder_create());
        if (!m_decoder || charls_jpegls_decoder_set_source_buffer(m_decoder.get(), data, length) != kSuccess ||
            charls_jpegls_decoder_read_header(m_decoder.get()) != kSuccess)
            return false;
        charls_frame_info info{};
        charls_interleave_mode mode{};
        if (charls_jpegls_decoder_get_frame_info(m_decoder.get(), &info) != kSuccess ||
            charls_jpegls_decoder_get_interleave_mode(m_decoder.get(), &mode) != kSuccess)
            return false;
        m_byPlane = header.components > 1 && mode == charls::interleave_mode::none;
        return static_cast<int>(info.width) == header.width && static_cast<int>(info.height) == header.height &&
               info.component_count == header.components && info.bits_per_sample == header.precision;
    }

    bool ByPlane() const { return m_byPlane; }

    // The whole frame into out, which must be exactly the codec's size of it.
    bool DecodeInto(std::uint8_t* out, std::size_t length) const
    {
        std::size_t needed = 0;
        return charls_jpegls_decoder_get_destination_size(m_decoder.get(), 0, &needed) == kSuccess &&
               needed == length && charls_jpegls_decoder_decode_to_buffer(m_decoder.get(), out, length, 0) == kSuccess;
    }

private:
    static constexpr charls_jpegls_errc kSuccess = charls::jpegls_errc::success;
    std::unique_ptr<charls_jpegls_decoder, CharlsDecoderFree> m_decoder;
    bool m_byPlane = false;
};

// The codec's samples (coded bytes each, planes or pixels) into ours: by pixel, each of
// bytesPerSample bytes, little-endian.
void ToOurLayout(const std::uint8_t* coded, int codedBytes, bool byPlane, std::size_t pixels, int components,
                 std::uint8_t* out, int bytesPerSample)
{
    const std::size_t samples = pixels * static_cast<std::size_t>(components);
    for (std::size_t i = 0; i < samples; ++i) {
        // Sample i of ours: pixel i / components, component i % components.
        const std::size_t from = byPlane ? (i % components) * pixels + i / components : i;
        std::uint16_t value = coded[from * codedBytes];
        if (codedBytes == 2)
            std::memcpy(&value, coded + from * 2, 2);
        out[i * bytesPerSample] = static_cast<std::uint8_t>(value);
        if (bytesPerSample == 2)
            out[i * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
    }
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
    if (out == nullptr || outLength != OutputLength(bytesPerSample))
        return CodecStatus::SizeMismatch;
    CharlsFrame frame;
    if (!frame.Start(m_data, m_length, m_header))
        return CodecStatus::DataError;
    // The codec writes samples of its own width (one byte up to 8 bits), by pixel except for
    // a stream coded plane by plane: only a layout other than ours goes through a copy.
    const int codedBytes = m_header.precision > 8 ? 2 : 1;
    if (codedBytes == bytesPerSample && !frame.ByPlane())
        return frame.DecodeInto(out, outLength) ? CodecStatus::Ok : CodecStatus::DataError;
    std::vector<std::uint8_t> coded(OutputLength(codedBytes));
    if (!frame.DecodeInto(coded.data(), coded.size()))
        return CodecStatus::DataError;
    const std::size_t pixels = static_cast<std::size_t>(m_header.width) * static_cast<std::size_t>(m_header.height);
    ToOurLayout(coded.data(), codedBytes, frame.ByPlane(), pixels, m_header.components, out, bytesPerSample);
    return CodecStatus::Ok;
}

}  // namespace codecs
