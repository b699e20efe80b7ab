// RLE Lossless decoding (DICOM PS3.5 Annex G).
#include "xImageProcessor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr DWORD kHeaderLength = 64;
constexpr DWORD kMaxSegments = 15;

DWORD ReadLE32(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// Decodes one PackBits segment into a region of `count` bytes spaced `stride` apart.
// Decoding ends with the segment or when the region is full; false when a run would write
// past the region or a replicate run lacks its byte.
bool DecodeSegment(const BYTE* in, std::size_t inLength, BYTE* out, std::size_t count,
                   std::size_t stride)
{
    std::size_t pos = 0;
    std::size_t written = 0;
    while (pos < inLength && written < count) {
        const int control = static_cast<signed char>(in[pos++]);
        if (control >= 0) {
            const std::size_t run = static_cast<std::size_t>(control) + 1;
            if (run > inLength - pos)
                break;  // a literal run cut short ends the segment
            if (run > count - written)
                return false;
            const BYTE* src = in + pos;
            if (stride == 1) {
                std::memcpy(out + written, src, run);
            } else {
                BYTE* dst = out + written * stride;
                for (std::size_t i = 0; i < run; ++i, dst += stride)
                    *dst = src[i];
            }
            pos += run;
            written += run;
        } else if (control != -128) {
            if (pos >= inLength)
                return false;
            const std::size_t run = static_cast<std::size_t>(1 - control);
            if (run > count - written)
                return false;
            const BYTE value = in[pos++];
            if (stride == 1) {
                std::memset(out + written, value, run);
            } else {
                BYTE* dst = out + written * stride;
                for (std::size_t i = 0; i < run; ++i, dst += stride)
                    *dst = value;
            }
            written += run;
        }
    }
    return true;
}

}  // namespace

int CxImageProcessor::DecompressRLEData(const BYTE* data, DWORD length, BYTE* output,
                                        DWORD outputLength)
{
    if (!data || !output || length < kHeaderLength)
        return 0;
    const DWORD segments = ReadLE32(data);
    if (segments == 0 || segments > kMaxSegments)
        return 0;
    DWORD offsets[kMaxSegments + 1];
    for (DWORD k = 0; k < segments; ++k) {
        offsets[k] = ReadLE32(data + 4 + 4 * k);
        if (offsets[k] < kHeaderLength || offsets[k] > length ||
            (k > 0 && offsets[k] < offsets[k - 1]))
            return 0;
    }
    offsets[segments] = length;

    const std::size_t bytes = static_cast<std::size_t>(std::max(DtsSampleBytes(m_param.nBitsAllocated), 1));
    const std::size_t samples = m_param.nSamplesPerPixel > 0 ? m_param.nSamplesPerPixel : 1;
    const std::size_t pixels = std::size_t(m_param.nRows) * m_param.nColumns;
    if (pixels * samples * bytes > outputLength)
        return 0;
    const bool planar = m_param.nPlanarConfiguration == 1;
    // Segments beyond the samples and bytes of a pixel have nowhere to go and are skipped.
    const DWORD used = static_cast<DWORD>(std::min<std::size_t>(segments, samples * bytes));
    bool ok = true;
    for (DWORD k = 0; k < used && ok; ++k) {
        const std::size_t sample = k / bytes;
        const std::size_t byte = bytes - 1 - k % bytes;  // most significant byte first
        BYTE* region;
        std::size_t stride;
        if (planar) {
            region = output + sample * pixels * bytes + byte;
            stride = bytes;
        } else {
            region = output + sample * bytes + byte;
            stride = samples * bytes;
        }
        ok = DecodeSegment(data + offsets[k], offsets[k + 1] - offsets[k], region, pixels, stride);
    }
    return ok ? 1 : 0;
}

int CxImageProcessor::CompressRLEData(BYTE*, DWORD, BYTE*& output, DWORD& outputLength)
{
    output = nullptr;
    outputLength = 0;
    return 0;
}
