/*
 * Turns a GDI+ bitmap into a JPEG file in three steps: the pixels are copied out as tightly packed
 * RGB, encoded into memory, and written to disk. Each step runs only when the one before it
 * succeeded, so the output file is not touched until a complete stream exists. Both public calls
 * share this path and report 1 or 0.
 */
#include "gdi/TolvaskJpeg.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/FileSystem.h"
#include "codecs/JpegEncoder.h"
#include "ui/GdiPlus.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace tolvask_jpeg {

// The bitmap's pixels as red, green, blue rows; empty when its bits cannot be locked.
std::vector<std::uint8_t> RgbRows(Gdiplus::Bitmap& bitmap, int& width, int& height)
{
    width = static_cast<int>(bitmap.GetWidth());
    height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, width, height);
    if (width <= 0 || height <= 0 ||
        bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data) != Gdiplus::Ok)
        return {};
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Locked rows are padded to Stride while the output rows are not: a width of 5 gives 15
        // bytes of pixels in a 16-byte row. The signed offset also copes with a negative Stride.
        const auto* src = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        std::uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            // GDI+ keeps 24-bit pixels as blue, green, red in memory, so the outer two bytes swap
            // places.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    bitmap.UnlockBits(&data);
    return rgb;
}

int WriteFile(const wchar_t* path, const std::vector<std::uint8_t>& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Closing stays inside the try so that an error raised here also counts as a failed save.
        file.Close();
        return 1;
    } catch (const CFileException&) {
    }
    // The file has to be closed before it can be deleted.
    file.Abort();
    DeleteFile(path);
    return 0;
}

int Save(const wchar_t* path, Gdiplus::Bitmap& bitmap, int horizontal, int vertical, int quality)
{
    if (!path || !*path)
        return 0;
    int width = 0, height = 0;
    const std::vector<std::uint8_t> rgb = RgbRows(bitmap, width, height);
    if (rgb.empty())
        return 0;
    std::vector<std::uint8_t> stream;
    if (codecs::EncodeJpegBaselineSampled(rgb.data(), width, height, horizontal, vertical, quality, stream) !=
        codecs::CodecStatus::Ok)
        return 0;
    return WriteFile(path, stream);
}

}  // namespace tolvask_jpeg

int TolvaskJpeg::SaveJPEG(const wchar_t* path, Gdiplus::Bitmap& bitmap, int quality)
{
    return tolvask_jpeg::Save(path, bitmap, 0, 0, quality);
}

int TolvaskJpeg::SaveJPEG2(const wchar_t* path, Gdiplus::Bitmap& bitmap, int horizontalSampling,
                           int verticalSampling, int quality)
{
    return tolvask_jpeg::Save(path, bitmap, horizontalSampling, verticalSampling, quality);
}
