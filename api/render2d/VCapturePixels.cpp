/*
 * Turns a bottom-up bitmap into tightly packed top-down grey or RGB bytes with a matching frame
 * description, and shrinks the result when a side exceeds kLargestSide. Convert must run first,
 * since FitTo512 reads the size and channel count from the description it filled. TargetSize and
 * ResizeLinear each derive the same scale from the source size, so a change to one needs the
 * other.
 */
#include "api/render2d/VCapturePixels.h"

#include "Ostrel/xDcmMaker.h"
#include "api/framework/VDib.h"

#include <algorithm>
#include <cstring>

bool CVCapturePixels::Convert(const CVDib& dib, _FRAME_INFO& info, std::vector<unsigned char>& pixels)
{
    const CSize size = dib.GetDimensions();
    return Convert(dib.GetBMPImage(), size.cx, size.cy, dib.GetBitCount(), dib.Bpl(), info, pixels);
}

bool CVCapturePixels::Convert(const unsigned char* bits, int width, int height, int bitCount, int stride,
                              _FRAME_INFO& info, std::vector<unsigned char>& pixels)
{
    // Rows and columns are stored as WORD, hence the limit of 65535. A refusal here or at the
    // stride check leaves info and pixels untouched.
    if (bits == nullptr || width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        (bitCount != 8 && bitCount != 24 && bitCount != 32))
        return false;
    const int bytesPerPixel = bitCount / 8;
    if (stride < width * bytesPerPixel)
        return false;
    const int samples = bitCount < 24 ? 1 : 3;
    info.nSamplesPerPixel = static_cast<short>(samples);
    info.strPhotometric = samples == 1 ? L"MONOCHROME2" : L"RGB";
    info.nRows = static_cast<WORD>(height);
    info.nColumns = static_cast<WORD>(width);
    info.nBitsAllocated = 8;
    info.nBitsStored = 8;
    info.nPixelRepresentation = 0;
    const size_t rowBytes = static_cast<size_t>(width) * samples;
    pixels.assign(rowBytes * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // The last source row becomes the first output row: with height 3, row 0 is read from row
        // 2. Stepping by stride skips the padding, which the output does not have.
        const unsigned char* from = bits + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(stride);
        unsigned char* to = pixels.data() + static_cast<size_t>(y) * rowBytes;
        if (samples == 1) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (int x = 0; x < width; ++x, from += bytesPerPixel, to += 3) {
            // The source stores blue, green, red; a fourth byte in 32-bit pixels is dropped.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return true;
}

void CVCapturePixels::TargetSize(int width, int height, int& newWidth, int& newHeight)
{
    newWidth = width;
    newHeight = height;
    if (width <= kLargestSide && height <= kLargestSide)
        return;
    const double scale = static_cast<double>(kLargestSide) / std::max(width, height);
    // Integer division cuts the width down to a multiple of 4. At a scale of 0.5, 900 x 1024
    // becomes 448 x 512, as 450 is cut to 448. A scaled width below 4 becomes 0, which FitTo512
    // refuses.
    newWidth = static_cast<int>(width * scale) / 4 * 4;
    newHeight = static_cast<int>(height * scale);
}

void CVCapturePixels::ResizeLinear(const unsigned char* source, int width, int height, int channels,
                                   unsigned char* target, int newWidth, int newHeight)
{
    // One factor for both axes, as the width was only cut after scaling.
    const double scale = static_cast<double>(kLargestSide) / std::max(width, height);
    const double inverse = width > kLargestSide || height > kLargestSide ? 1.0 / scale : 1.0;
    std::vector<int> x0(static_cast<size_t>(newWidth));
    std::vector<int> weightX(static_cast<size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
        // Maps pixel centres, not corners: with an inverse of 2, target 0 reads from 0.5, an even
        // mix of source pixels 0 and 1.
        const double sx = std::clamp((x + 0.5) * inverse - 0.5, 0.0, static_cast<double>(width - 1));
        // Stops one short of the last pixel so that a right-hand neighbour exists; the last pixel
        // is then reached with weight 256. A single column gets a step of 0 and is its own
        // neighbour.
        x0[static_cast<size_t>(x)] = std::min(static_cast<int>(sx), std::max(width - 2, 0));
        weightX[static_cast<size_t>(x)] = static_cast<int>((sx - x0[static_cast<size_t>(x)]) * 256.0 + 0.5);
    }
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    const int step = width > 1 ? channels : 0;
    for (int y = 0; y < newHeight; ++y) {
        const double sy = std::clamp((y + 0.5) * inverse - 0.5, 0.0, static_cast<double>(height - 1));
        const int y0 = std::min(static_cast<int>(sy), std::max(height - 2, 0));
        const int wy = static_cast<int>((sy - y0) * 256.0 + 0.5);
        const unsigned char* top = source + static_cast<size_t>(y0) * rowBytes;
        const unsigned char* bottom = height > 1 ? top + rowBytes : top;
        unsigned char* out = target + static_cast<size_t>(y) * newWidth * channels;
        for (int x = 0; x < newWidth; ++x) {
            const int wx = weightX[static_cast<size_t>(x)];
            const size_t at = static_cast<size_t>(x0[static_cast<size_t>(x)]) * channels;
            for (int c = 0; c < channels; ++c) {
                // Both weight pairs sum to 256, so the blended value is scaled by 65536; adding
                // 32768 before the shift rounds to nearest.
                const int upper = top[at + c] * (256 - wx) + top[at + c + step] * wx;
                const int lower = bottom[at + c] * (256 - wx) + bottom[at + c + step] * wx;
                *out++ = static_cast<unsigned char>((upper * (256 - wy) + lower * wy + 32768) >> 16);
            }
        }
    }
}

bool CVCapturePixels::FitTo512(_FRAME_INFO& info, std::vector<unsigned char>& pixels)
{
    const int width = info.nColumns;
    const int height = info.nRows;
    const int channels = info.nSamplesPerPixel;
    int newWidth = 0;
    int newHeight = 0;
    TargetSize(width, height, newWidth, newHeight);
    if (newWidth == width && newHeight == height)
        return true;
    if (newWidth <= 0 || newHeight <= 0 || channels <= 0 ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return false;
    std::vector<unsigned char> resized(static_cast<size_t>(newWidth) * newHeight * channels, 0);
    ResizeLinear(pixels.data(), width, height, channels, resized.data(), newWidth, newHeight);
    // The pixels and their size in info change together, and only after the resize; the failing
    // return above leaves both as they were.
    pixels.swap(resized);
    info.nColumns = static_cast<WORD>(newWidth);
    info.nRows = static_cast<WORD>(newHeight);
    return true;
}
