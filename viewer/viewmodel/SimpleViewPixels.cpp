/*
 * Copies a display pipeline's output into memory and turns it into bitmaps, either one result
 * alone or two blended. TakeResult fills a ResultImage that owns its bytes, and MakeResultBitmap
 * and BlendResults refuse one that fails IsValid. Blending first centres both results on zeroed
 * planes of one common size, then mixes these row by row into the bitmap. Failures come back as an
 * invalid result or a null bitmap.
 */
#include "viewer/viewmodel/SimpleViewPixels.h"

#include "Ostrel/DcmToolsTypes.h"
#include "Ostrel/XDIPP.h"
#include "api/framework/VDib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace simpleview {

namespace {

std::size_t RowBytes(const ResultImage& image)
{
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bytesPerPixel);
}

// Places a result on a canvas plane of canvasWidth x canvasHeight pixels, centred.
void PlaceCentred(const ResultImage& image, int canvasWidth, int canvasHeight, std::vector<unsigned char>& plane)
{
    // The canvas must be at least as large as the image, or the offsets turn negative. An odd
    // remainder goes to the right and bottom: 510 pixels on 513 leave 1 column on the left and 2
    // on the right.
    const int left = (canvasWidth - image.width) / 2;
    const int top = (canvasHeight - image.height) / 2;
    const std::size_t canvasRow = static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(image.bytesPerPixel);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(plane.data() + static_cast<std::size_t>(top + y) * canvasRow
                        + static_cast<std::size_t>(left) * static_cast<std::size_t>(image.bytesPerPixel),
                    image.pixels.get() + static_cast<std::size_t>(y) * RowBytes(image), RowBytes(image));
}

} // namespace

bool ResultImage::IsValid() const
{
    // The sign checks come first because the product below converts to unsigned, where a negative
    // size would become a huge one.
    if (width <= 0 || height <= 0 || bytesPerPixel < 1 || bytesPerPixel > 3 || !pixels)
        return false;
    // A result larger than memory can address is no result.
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height)
               * static_cast<unsigned long long>(bytesPerPixel)
           < static_cast<unsigned long long>(std::numeric_limits<int>::max());
}

ResultImage TakeResult(const CXDIPP& pipeline)
{
    ResultImage result;
    CSize size(0, 0);
    int channels = 0;
    // A refusal returns the fresh result, whose zero size makes it invalid. The later exits may
    // keep a size but have no pixels, which IsValid refuses as well.
    if (pipeline.GetResultImageInfo(size, channels) != DTM_SUCCESS)
        return result;
    result.width = size.cx;
    result.height = size.cy;
    result.bytesPerPixel = channels;
    if (result.width <= 0 || result.height <= 0 || channels < 1 || channels > 3)
        return result;
    // Multiplied in 64 bits, since the byte count is passed on as an int: 40000 x 30000 x 3 is
    // 3,600,000,000 and would overflow it.
    const unsigned long long bytes = static_cast<unsigned long long>(result.width)
                                     * static_cast<unsigned long long>(result.height)
                                     * static_cast<unsigned long long>(channels);
    if (bytes >= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        return result;
    result.pixels = std::make_unique<unsigned char[]>(static_cast<std::size_t>(bytes));
    unsigned char* buffer = result.pixels.get();
    // Dropping the buffer after a failed read makes the result invalid, so partly filled pixels
    // are not shown.
    if (pipeline.GetResultImage(buffer, static_cast<int>(bytes)) != DTM_SUCCESS)
        result.pixels.reset();
    return result;
}

std::unique_ptr<CVDib> MakeResultBitmap(const ResultImage& result, bool flip)
{
    if (!result.IsValid())
        return nullptr;
    auto dib = std::make_unique<CVDib>(CSize(result.width, result.height), 8 * result.bytesPerPixel);
    if (dib->GetBitCount() < 0 || dib->GetBMPImage() == nullptr)
        return nullptr;
    // Source rows are packed while the bitmap's are padded: 101 pixels of 3 bytes take 303 bytes
    // in the result and 304 in the bitmap.
    const std::size_t stride = static_cast<std::size_t>(dib->Bpl());
    for (int y = 0; y < result.height; ++y) {
        // With 4 rows and flip set, bitmap row 0 is read from result row 3.
        const int source = flip ? result.height - 1 - y : y;
        std::memcpy(dib->GetBMPImage() + static_cast<std::size_t>(y) * stride,
                    result.pixels.get() + static_cast<std::size_t>(source) * RowBytes(result), RowBytes(result));
    }
    return dib;
}

void BlendPlanes(const unsigned char* first, const unsigned char* second, unsigned char* out, std::size_t count,
                 int percent)
{
    // The limited percentage keeps both weights between 0 and 1, so the sum fits a byte. At 25
    // percent, 200 and 100 give 150 + 25 = 175.
    const int p = std::clamp(percent, 0, 100);
    const double r = p / 100.0;
    const double keep = 1.0 - r;
    for (std::size_t n = 0; n < count; ++n)
        out[n] = static_cast<unsigned char>(first[n] * keep + second[n] * r);
}

std::unique_ptr<CVDib> BlendResults(const ResultImage& first, const ResultImage& second, int percent)
{
    if (!first.IsValid() || !second.IsValid() || first.bytesPerPixel != second.bytesPerPixel)
        return nullptr;
    const int width = std::max(first.width, second.width);
    const int height = std::max(first.height, second.height);
    const int bytes = first.bytesPerPixel;
    const std::size_t canvasBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                                    * static_cast<std::size_t>(bytes);
    auto fused = std::make_unique<CVDib>(CSize(width, height), 8 * bytes);
    if (fused->GetBitCount() < 0 || fused->GetBMPImage() == nullptr)
        return nullptr;
    // The zeros matter where only one image covers the canvas: there it is blended with 0 and
    // appears darker by the other's share.
    std::vector<unsigned char> a(canvasBytes, 0);
    std::vector<unsigned char> b(canvasBytes, 0);
    PlaceCentred(first, width, height, a);
    PlaceCentred(second, width, height, b);
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes);
    const std::size_t stride = static_cast<std::size_t>(fused->Bpl());
    // The planes advance by the packed row and the bitmap by its stride, so the padding bytes are
    // not written.
    for (int y = 0; y < height; ++y)
        BlendPlanes(a.data() + y * row, b.data() + y * row, fused->GetBMPImage() + y * stride, row, percent);
    return fused;
}

} // namespace simpleview
