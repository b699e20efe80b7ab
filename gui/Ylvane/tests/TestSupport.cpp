/*
 * Moves pixels between GDI bitmaps, plain arrays and image files, and gives the tests scratch
 * directories, Python runs and timed message pumping. ReadBitmap and MakeBitmap describe their
 * memory with the same TopDown32 header, so both use the row order and pixel layout of Pixels.
 * WritePpm and BmpBytes encode such an array by hand, without GDI. RunPython keeps its scripts
 * under ScratchDir.
 */
#include "TestSupport.h"

#include "testkit/TestKit.h"
#include "ui/User.h"

#include <fstream>
#include <iterator>

namespace ylvane_test {

namespace {

BITMAPINFO TopDown32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height means the top row comes first, as in Pixels. At 32 bits a pixel the rows
    // need no padding, so the vector's memory can be passed directly.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

Pixels ReadBitmap(HBITMAP bitmap)
{
    Pixels out;
    BITMAP bm{};
    // A null handle or one that is not a bitmap gives an empty result of 0 by 0, not a failure.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(bm), &bm) == 0)
        return out;
    out.width = bm.bmWidth;
    out.height = bm.bmHeight;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height);
    BITMAPINFO info = TopDown32(out.width, out.height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(out.height), out.rgb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour and may hold anything; clearing
    // it lets pixels be compared as 0x00RRGGBB.
    for (auto& p : out.rgb)
        p &= 0xFFFFFF;
    return out;
}

// The caller owns the bitmap and has to delete it. The array must hold width times height entries,
// since SetDIBits reads that many.
HBITMAP MakeBitmap(const Pixels& pixels)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
    const BITMAPINFO info = TopDown32(pixels.width, pixels.height);
    SetDIBits(screen, bitmap, 0, static_cast<UINT>(pixels.height), pixels.rgb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void WritePpm(const std::filesystem::path& path, const Pixels& pixels)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << pixels.width << " " << pixels.height << "\n255\n";
    for (const std::uint32_t p : pixels.rgb) {
        // Each cast keeps the low eight bits, so 0x00112233 is written as the bytes 11 22 33: red,
        // green, blue.
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
        out.write(rgb, 3);
    }
}

std::filesystem::path ScratchDir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    // An existing directory is no error and keeps its files, so a test may find those of an
    // earlier run.
    std::filesystem::create_directories(dir);
    return dir;
}

std::string RunPython(const std::string& name, const std::string& script, int* status)
{
    const std::filesystem::path file = ScratchDir("python") / (name + ".py");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the interpreter starts. A script of the same name is overwritten.
    std::ofstream(file) << script;
    std::string output;
    const int rc = testkit::RunTool("/usr/bin/python3 " + testkit::Quote(file), &output);
    if (status != nullptr)
        *status = rc;
    return output;
}

std::vector<unsigned char> BmpBytes(const Pixels& pixels)
{
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(pixels.width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(pixels.height);
    // 14 bytes of file header and 40 of info header precede the pixels. Filling with zeros also
    // sets the row padding and the header fields not written below.
    std::vector<unsigned char> out(54 + imageSize, 0);
    // Writes the low byte first, as BMP needs, whatever the byte order of the machine.
    auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(pixels.width));
    put32(22, static_cast<std::uint32_t>(pixels.height));
    out[26] = 1;
    out[28] = 24;
    put32(34, imageSize);
    for (int y = 0; y < pixels.height; ++y) {
        // A positive height in the header means rows are stored bottom up: of three rows, row 0
        // goes last, at index 2. Within a row the bytes run blue, green, red.
        unsigned char* row = out.data() + 54 + static_cast<size_t>(pixels.height - 1 - y) * stride;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t p = pixels.At(x, y);
            row[3 * x] = static_cast<unsigned char>(p);
            row[3 * x + 1] = static_cast<unsigned char>(p >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(p >> 16);
        }
    }
    return out;
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, without skipping white space. A file that cannot
    // be opened gives an empty vector, just like an empty file.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Settle(int milliseconds)
{
    testkit::PumpFor(std::chrono::milliseconds(milliseconds));
}

} // namespace ylvane_test
