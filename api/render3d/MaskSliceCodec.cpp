#include "api/render3d/MaskSliceCodec.h"

#include "codecs/ZlibBlock.h"

#include <algorithm>
#include <new>

namespace maskslice {

bool CompressMaskSlice(const std::uint8_t* slice, std::size_t bytes, std::vector<std::uint8_t>& out)
{
    // The stored form's bound, never below zlib's own.
    const std::size_t bound =
        std::max<std::size_t>(static_cast<std::size_t>(static_cast<double>(bytes) * 1.01 + 1.0) + 12,
                              codecs::ZlibBound(bytes));
    try {
        out.resize(bound);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t written = 0;
    if (codecs::ZlibCompress(slice, bytes, 1, out.data(), out.size(), &written) != codecs::CodecStatus::Ok) {
        out.clear();
        return false;
    }
    out.resize(written);
    return true;
}

bool InflateMaskSlice(const std::uint8_t* stream, std::size_t length, std::uint8_t* out, std::size_t bytes)
{
    std::size_t written = 0;
    return codecs::ZlibUncompress(stream, length, out, bytes, &written) == codecs::CodecStatus::Ok &&
           written == bytes;
}

} // namespace maskslice
