/*
 * Walks the marker segments from SOI to the first scan header and records the frame's process,
 * size, precision and sampling, plus the scan's predictor. The walker hands the body of the first
 * frame header to ReadFrame and steps over other segments by their length field. It stops at the
 * scan header or at EOI, and the result is then whether a frame was read.
 */
#include "codecs/JpegHeader.h"

#include <algorithm>

namespace codecs {
namespace {

constexpr std::uint8_t kSOI = 0xD8;
constexpr std::uint8_t kSOS = 0xDA;
constexpr std::uint8_t kEOI = 0xD9;

bool IsFrameMarker(std::uint8_t m)
{
    // DHT, JPG and DAC share the number range of the frame markers; a Huffman table taken for a
    // frame would give a nonsense size.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

JpegProcess ProcessOf(std::uint8_t m)
{
    switch (m) {
    case 0xC0: return JpegProcess::Baseline;
    case 0xC1: return JpegProcess::Extended;
    case 0xC2: return JpegProcess::Progressive;
    case 0xC3: return JpegProcess::Lossless;
    default: return JpegProcess::Other;
    }
}

unsigned Word(const std::uint8_t* p) { return (static_cast<unsigned>(p[0]) << 8) | p[1]; }

bool ReadFrame(const std::uint8_t* seg, std::size_t len, std::uint8_t marker, JpegHeader& h)
{
    // Fixed part: precision (1), height (2), width (2), component count (1). Three bytes per
    // component follow.
    if (len < 6)
        return false;
    h.process = ProcessOf(marker);
    h.precision = seg[0];
    h.height = static_cast<int>(Word(seg + 1));
    h.width = static_cast<int>(Word(seg + 3));
    h.components = seg[5];
    if (len < 6 + 3u * h.components || h.components == 0)
        return false;
    h.maxHorizontalSampling = h.maxVerticalSampling = 1;
    for (int c = 0; c < h.components; ++c) {
        // Second byte of the component's three: 0x21 is 2 horizontally, 1 vertically.
        const std::uint8_t factors = seg[6 + 3 * c + 1];
        h.maxHorizontalSampling = std::max(h.maxHorizontalSampling, factors >> 4);
        h.maxVerticalSampling = std::max(h.maxVerticalSampling, factors & 0x0F);
    }
    return true;
}

}  // namespace

bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, JpegHeader& header)
{
    header = JpegHeader{};
    if (!data || length < 4 || data[0] != 0xFF || data[1] != kSOI)
        return false;
    bool haveFrame = false;
    std::size_t pos = 2;
    while (pos + 1 < length) {
        if (data[pos] != 0xFF) {  // tolerate stray bytes between segments
            ++pos;
            continue;
        }
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            // One byte only, as the second FF may be the prefix of the real marker.
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == kEOI)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        if (pos + 2 > length)
            return false;
        const std::size_t segLength = Word(data + pos);
        // The length counts its own two bytes, so less than 2 would make the body size below wrap
        // around.
        if (segLength < 2 || pos + segLength > length)
            return false;
        const std::uint8_t* seg = data + pos + 2;
        const std::size_t body = segLength - 2;
        if (IsFrameMarker(marker) && !haveFrame) {
            if (!ReadFrame(seg, body, marker, header))
                return false;
            haveFrame = true;
        } else if (marker == kSOS) {
            // Ns, then Ns pairs, then Ss (the predictor of a lossless scan).
            if (body >= 1 && body >= 1 + 2u * seg[0] + 1)
                header.predictor = seg[1 + 2 * seg[0]];
            return haveFrame;
        }
        pos += segLength;
    }
    return haveFrame;
}

}  // namespace codecs
