/*
 * Converts between a top-row-first RGB buffer and a 24-bit BMP file, whose pixels are stored blue
 * first in rows padded to four bytes. The writer appends the little-endian header fields in
 * sequence, and the reader picks the ones it needs by their offsets. Both hold the whole file in
 * memory and report failure by returning false.
 */
#include "BmpFile.h"

#include <fstream>

namespace {

// Least significant byte first: 0x0102 with bytes 2 is appended as 02 01. The order and sizes of
// the calls alone fix where each header field lands.
void Put(std::vector<std::uint8_t>& v, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Does no bounds check; ReadBmp's 54-byte minimum covers its header reads.
std::uint32_t Get(const std::vector<std::uint8_t>& v, std::size_t at, int bytes)
{
    std::uint32_t r = 0;
    for (int i = 0; i < bytes; ++i) r |= static_cast<std::uint32_t>(v[at + static_cast<std::size_t>(i)]) << (8 * i);
    return r;
}

}  // namespace

std::uint32_t BmpImage::At(int x, int y) const
{
    // Pixel values keep the top byte zero, so white is 0x00FFFFFF and stays distinct from the
    // outside value.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
}

bool WriteBmp(const std::string& path, const BmpImage& image)
{
    if (image.width <= 0 || image.height <= 0) return false;
    // Rounds up to a multiple of four: width 5 needs 15 bytes, (15 + 3) & ~3 is 16, so one pad
    // byte ends each row.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t pixels = stride * static_cast<std::uint32_t>(image.height);
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put(out, 54 + pixels, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(image.width), 4);
    Put(out, static_cast<std::uint32_t>(image.height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, pixels, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    // The positive height in the header means bottom row first, so y counts down.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
            out.push_back(image.rgb[i + 2]);
            out.push_back(image.rgb[i + 1]);
            out.push_back(image.rgb[i]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    // Written whole to a temporary name, then moved over the target.
    const std::string tmp = path + ".part";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool ReadBmp(const std::string& path, BmpImage* image)
{
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration. A file that can't be
    // opened gives an empty buffer, rejected by the size test.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t offset = Get(data, 10, 4);
    const int width = static_cast<int>(Get(data, 18, 4));
    const int rawHeight = static_cast<std::int32_t>(Get(data, 22, 4));
    // A negative height marks a file stored top row first.
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (Get(data, 28, 2) != 24 || width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    // The caller's image stays untouched until this last check has passed.
    if (offset + stride * static_cast<std::size_t>(height) > data.size()) return false;
    image->width = width;
    image->height = height;
    image->rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    for (int y = 0; y < height; ++y) {
        // With a stored height of 3, output row 0 comes from file row 2; with -3, from file row 0.
        const int row = rawHeight > 0 ? height - 1 - y : y;
        const std::size_t at = offset + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t s = at + static_cast<std::size_t>(x) * 3;
            const std::size_t d = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
            image->rgb[d] = data[s + 2];
            image->rgb[d + 1] = data[s + 1];
            image->rgb[d + 2] = data[s];
        }
    }
    return true;
}
