/*
 * Cuts the bytes of a save file into entries by moving one offset: a record of fixed size is
 * parsed, then the BMP behind it is measured from its own header and copied out. The first bitmap
 * that cannot be measured ends the walk, and the entries gathered before it are still returned.
 */
#include "otf/OTFSorvithImport.h"

#include "otf/VPresetInfoOfSorvith.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace otfsorvith {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kSmallestOffset = 54;

// Copied with memcpy because a field may lie at an unaligned offset. Nothing is checked here, so
// the caller must know that the bytes exist.
template <typename T> T At(const std::vector<unsigned char>& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The whole BMP file's length at offset, 0 when its header is damaged or it passes the end.
std::size_t BitmapLength(const std::vector<unsigned char>& bytes, std::size_t at)
{
    // The caller keeps at within bytes, otherwise this unsigned subtraction would wrap.
    if (bytes.size() - at < kSmallestOffset)
        return 0;
    const auto offset = static_cast<std::uint64_t>(At<std::uint32_t>(bytes, at + 10));
    if (offset < kSmallestOffset || offset > bytes.size() - at)
        return 0;
    const std::size_t info = at + kFileHeader;
    std::uint64_t pixels = At<std::uint32_t>(bytes, info + 20);
    // An uncompressed BMP may leave its image size 0. Rows are padded to 4 bytes, so 10 pixels of
    // 24 bits take (240 + 31) / 32 * 4 = 32 bytes.
    if (pixels == 0) {
        const std::int64_t width = At<std::int32_t>(bytes, info + 4);
        // A negative height marks a top-down bitmap.
        const std::int64_t height = std::llabs(static_cast<long long>(At<std::int32_t>(bytes, info + 8)));
        const std::int64_t bits = At<std::uint16_t>(bytes, info + 14);
        if (width <= 0 || bits <= 0)
            return 0;
        pixels = static_cast<std::uint64_t>((width * bits + 31) / 32 * 4 * height);
    }
    const std::uint64_t total = offset + pixels;
    return total <= bytes.size() - at ? static_cast<std::size_t>(total) : 0;
}

} // namespace

std::vector<Entry> ReadSaveBytes(const std::vector<unsigned char>& bytes)
{
    std::vector<Entry> out;
    std::size_t at = 0;
    while (bytes.size() - at >= static_cast<std::size_t>(CVPresetInfoOfSorvith::kSize)) {
        CVPresetInfoOfSorvith record;
        record.Parse(bytes.data() + at, CVPresetInfoOfSorvith::kSize);
        at += CVPresetInfoOfSorvith::kSize;
        const std::size_t length = BitmapLength(bytes, at);
        if (length == 0)
            break;
        Entry entry;
        entry.name = record.GetName();
        entry.info = record.GetBinaryInfo();
        entry.record = record;
        entry.bitmap.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        out.push_back(std::move(entry));
        at += length;
    }
    return out;
}

std::vector<Entry> ReadSaveFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadSaveBytes(bytes);
}

} // namespace otfsorvith
