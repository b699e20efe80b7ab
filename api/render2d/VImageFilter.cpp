/*
 * Applies one of eight filters to packed 8-bit images, sharpens signed 16-bit ones and resizes
 * 8-bit ones. The 8-bit ApplyImageFilter checks the input, picks the filter by type and hands the
 * pixels to a helper, which works out the row step and the weights or lookup table. The helpers
 * rely on that check and do not test pointers or sizes again. Pixels go to a buffer that the
 * caller provides and must make large enough for the result.
 */
#include "api/render2d/VImageFilter.h"

#include "imaging/Filter.h"
#include "imaging/Resize.h"
#include "imaging/Tone.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vimagefilter {

bool ValidInput(const void* data, int channels, CSize size)
{
    return data != nullptr && size.cx > 0 && size.cy > 0 && (channels == 1 || channels == 3);
}

int Median(const unsigned char* data, int channels, CSize size, unsigned char* output)
{
    const int step = size.cx * channels;
    return imaging::FilterMedian3x3_8u(data, step, output, step, size.cx, size.cy, channels) ? 1 : 0;
}

int Kernel(const unsigned char* data, int channels, CSize size, unsigned char* output, const int* kernel,
           int side, int divisor)
{
    const int step = size.cx * channels;
    return imaging::FilterKernel8u(data, step, output, step, size.cx, size.cy, channels, kernel, side, side,
                                   divisor)
               ? 1
               : 0;
}

int Average(const unsigned char* data, int channels, CSize size, unsigned char* output, int strength)
{
    if (strength < 1 || strength > 3)
        return 0;
    // Strength 1, 2 or 3 gives a square of ones 3, 5 or 7 wide; dividing by the number of cells
    // (9, 25 or 49) keeps a flat area at its value.
    const int side = 2 * strength + 1;
    const std::vector<int> ones(static_cast<std::size_t>(side * side), 1);
    return Kernel(data, channels, size, output, ones.data(), side, side * side);
}

int Sharpen(const unsigned char* data, int channels, CSize size, unsigned char* output, int strength)
{
    if (strength < 1 || strength > 3)
        return 0;
    int kernel[9] = {-1, -1, -1, -1, 0, -1, -1, -1, -1};
    // The weights sum to 12 - strength - 8, which equals the divisor 4 - strength, so flat areas
    // keep their value. Strength 1 gives centre 11 over 3 and strength 3 gives centre 9 over 1,
    // where a difference from the neighbours counts three times as much.
    kernel[4] = 12 - strength;
    return Kernel(data, channels, size, output, kernel, 3, 4 - strength);
}

int Emboss(const unsigned char* data, int& channels, CSize size, unsigned char* output, int strength)
{
    // Each set of weights sums to 0, so a flat area gives 0 and only changes in brightness leave a
    // value. Higher strengths take in more neighbours: 2, 6 and then 8.
    static const int kernels[3][9] = {{-1, 0, 0, 0, 0, 0, 0, 0, 1},
                                      {-1, -1, 0, -1, 0, 1, 0, 1, 1},
                                      {-1, -1, -1, -1, 0, 1, 1, 1, 1}};
    if (strength < 1 || strength > 3)
        return 0;
    std::vector<unsigned char> grey;
    const unsigned char* source = data;
    if (channels == 3) {
        grey.resize(static_cast<std::size_t>(size.cx) * size.cy);
        if (!imaging::RGBToGray8u(data, size.cx * 3, grey.data(), size.cx, size.cx, size.cy))
            return 0;
        source = grey.data();
    }
    if (Kernel(source, 1, size, output, kernels[strength - 1], 3, 1) == 0)
        return 0;
    // Changed only after the filter has succeeded, so a failed call leaves the caller's channel
    // count matching its data.
    channels = 1;
    const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
    // Lifts flat areas from 0 to mid-grey: 0 becomes 128, 100 becomes 228, and 128 or more ends at
    // 255 instead of wrapping round.
    for (std::size_t i = 0; i < count; ++i)
        output[i] = output[i] < 128 ? static_cast<unsigned char>(output[i] + 128) : 255;
    return 1;
}

int GammaGrey(const unsigned char* data, CSize size, unsigned char* output)
{
    const double gamma = 0.4504504504504504;
    // Dividing by this scale makes the curve 255 * (v / 255)^gamma, which brightens dark values:
    // 64 becomes 136 after truncation.
    const double scale = std::pow(255.0, gamma) / 255.0;
    unsigned char table[256];
    for (int v = 0; v < 256; ++v) {
        const double mapped = std::trunc(std::pow(static_cast<double>(v), gamma) / scale);
        table[v] = static_cast<unsigned char>(mapped < 0.0 ? 0.0 : (mapped > 255.0 ? 255.0 : mapped));
    }
    const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
    for (std::size_t i = 0; i < count; ++i)
        output[i] = table[data[i]];
    return 1;
}

// Equalises every `stride`-th byte of `samples` in place.
bool EqualizeSamples(unsigned char* samples, CSize size, int stride)
{
    std::uint32_t counts[256];
    if (!imaging::Histogram8u(samples, size.cx * stride, size.cx, size.cy, stride, counts))
        return false;
    const float total = static_cast<float>(size.cx) * static_cast<float>(size.cy);
    unsigned char table[256];
    std::uint64_t running = 0;
    for (int v = 0; v < 256; ++v) {
        running += counts[v];
        // The share of pixels at or below v, stretched to 0..255. For four pixels 10, 10, 20 and
        // 30 the table gives 127 for 10, 191 for 20 and 255 for 30.
        const float cumulative = static_cast<float>(running) / total;
        table[v] = static_cast<unsigned char>(static_cast<int>(cumulative * 255.0));
    }
    const std::size_t count = static_cast<std::size_t>(size.cx) * size.cy;
    for (std::size_t i = 0; i < count; ++i)
        samples[i * stride] = table[samples[i * stride]];
    return true;
}

int Equalize(const unsigned char* data, int channels, CSize size, unsigned char* output)
{
    const std::size_t bytes = static_cast<std::size_t>(size.cx) * size.cy * channels;
    if (channels == 1) {
        std::copy(data, data + bytes, output);
        return EqualizeSamples(output, size, 1) ? 1 : 0;
    }
    std::vector<unsigned char> yuv(bytes);
    const int step = size.cx * 3;
    // Stride 3 equalises only the first byte of each triple, the brightness, so the two colour
    // components go into the back conversion unchanged.
    if (!imaging::RGBToYUV8u(data, step, yuv.data(), step, size.cx, size.cy) || !EqualizeSamples(yuv.data(), size, 3))
        return 0;
    return imaging::YUVToRGB8u(yuv.data(), step, output, step, size.cx, size.cy) ? 1 : 0;
}

} // namespace vimagefilter

int CVImageFilter::ApplyImageFilter(unsigned char* data, int& channels, CSize size, unsigned char*& output,
                                    int type, int strength)
{
    if (!vimagefilter::ValidInput(data, channels, size) || output == nullptr)
        return 0;
    const bool strengthType = type == corbant::kFilterAverage || type == corbant::kFilterSharpen ||
                              type == corbant::kFilterEmboss;
    // The result pointer is turned to the input and the caller's buffer is not written, so the
    // caller has to read through output and keep its own pointer to the buffer. The other types
    // ignore the strength and run even at 0.
    if (strengthType && strength == 0) {
        output = data;
        return 1;
    }
    switch (type) {
    case corbant::kFilterMedian:
        return vimagefilter::Median(data, channels, size, output);
    case corbant::kFilterAverage:
        return vimagefilter::Average(data, channels, size, output, strength);
    case corbant::kFilterGrey:
        if (channels != 3 || !imaging::RGBToGray8u(data, size.cx * 3, output, size.cx, size.cx, size.cy))
            return 0;
        channels = 1;
        return 1;
    case corbant::kFilterGamma:
        if (channels == 1)
            return vimagefilter::GammaGrey(data, size, output);
        return imaging::GammaFwd8uC3(data, size.cx * 3, output, size.cx * 3, size.cx, size.cy) ? 1 : 0;
    case corbant::kFilterEqualize:
        return vimagefilter::Equalize(data, channels, size, output);
    case corbant::kFilterSharpen:
        return vimagefilter::Sharpen(data, channels, size, output, strength);
    case corbant::kFilterEmboss:
        return vimagefilter::Emboss(data, channels, size, output, strength);
    case corbant::kFilterEdgeEnhance: {
        // The weights sum to 1, so flat areas keep their value; these are the weights of Sharpen
        // at strength 3.
        static const int kernel[9] = {-1, -1, -1, -1, 9, -1, -1, -1, -1};
        return vimagefilter::Kernel(data, channels, size, output, kernel, 3, 1);
    }
    default:
        return 0;
    }
}

int CVImageFilter::ApplyImageFilter(short* data, int bytesPerPixel, CSize size, short* output, int type,
                                    int strength)
{
    if (type != corbant::kFilterSharpen || bytesPerPixel != 2 || data == nullptr || output == nullptr ||
        size.cx < 1 || size.cy < 1)
        return 0;
    // The output pointer is passed by value and cannot be turned to the input as in the 8-bit
    // version: strength 0 returns 1 with the buffer not written.
    if (strength == 0)
        return 1;
    if (strength < 1 || strength > 3)
        return 0;
    int kernel[9] = {-1, -1, -1, -1, 0, -1, -1, -1, -1};
    // Gentler than the 8-bit weights at the same strength. The sum is 5 - strength, again equal to
    // the divisor: strength 1 gives centre 12 over 4, strength 3 gives centre 10 over 2.
    kernel[4] = 13 - strength;
    const int step = size.cx * 2;
    return imaging::FilterKernel16s(data, step, output, step, size.cx, size.cy, kernel, 3, 3, 5 - strength) ? 1 : 0;
}

int CVImageFilter::ResizeImage(unsigned char* data, int channels, int sourceWidth, int sourceHeight,
                               CSize& target, unsigned char*& output, int interpolation)
{
    bool done = false;
    if (data != nullptr && output != nullptr && (channels == 1 || channels == 3)) {
        const int srcStep = sourceWidth * channels;
        const int dstStep = target.cx * channels;
        if (interpolation == 0)
            done = imaging::ResizeNearest8u(data, sourceWidth, sourceHeight, srcStep, output, target.cx, target.cy,
                                            dstStep, channels);
        else if (interpolation == 1)
            done = imaging::ResizeLinear8u(data, sourceWidth, sourceHeight, srcStep, output, target.cx, target.cy,
                                           dstStep, channels);
        else if (interpolation == 2)
            done = imaging::ResizeCubic8u(data, sourceWidth, sourceHeight, srcStep, output, target.cx, target.cy,
                                          dstStep, channels);
    }
    // Bad pointers or channels, an interpolation outside 0..2 and a failed resize all end here, so
    // an empty target marks every failure.
    if (!done) {
        target.SetSize(0, 0);
        return 0;
    }
    return 1;
}
