#include "imaging/Filter.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace imaging {
namespace filter_impl {

bool ValidArea(int width, int height, int channels, int kernelWidth, int kernelHeight, int srcStep,
               int dstStep, int sampleBytes)
{
    if (width < kernelWidth || height < kernelHeight || kernelWidth < 1 || kernelHeight < 1)
        return false;
    if (channels != 1 && channels != 3)
        return false;
    const long long row = static_cast<long long>(width) * channels * sampleBytes;
    return srcStep >= row && dstStep >= row;
}

inline int DivideRounded(long long sum, int divisor)
{
    const long long half = divisor / 2;
    const long long q = sum >= 0 ? (sum + half) / divisor : -((-sum + half) / divisor);
    return static_cast<int>(std::clamp<long long>(q, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

template <typename T>
void ConvolveRows(const T* src, int srcStep, T* dst, int dstStep, int width, int height, int channels,
                  const int* kernel, int kw, int kh, int divisor)
{
    const int ax = (kw - 1) / 2;
    const int ay = (kh - 1) / 2;
    const int lo = std::numeric_limits<T>::min();
    const int hi = std::numeric_limits<T>::max();
    const auto* base = reinterpret_cast<const std::uint8_t*>(src);
    auto* out = reinterpret_cast<std::uint8_t*>(dst);
    std::vector<long long> sums(static_cast<std::size_t>(width) * channels);
    for (int y = ay; y < height - (kh - 1 - ay); ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i < kh; ++i) {
            // A convolution reads the kernel mirrored: row i weighs the source row y + ay - i.
            const T* row = reinterpret_cast<const T*>(base + static_cast<long long>(y + ay - i) * srcStep);
            for (int j = 0; j < kw; ++j) {
                const int weight = kernel[i * kw + j];
                if (weight == 0)
                    continue;
                const T* from = row + static_cast<long long>(ax - j) * channels;
                for (int x = ax * channels; x < (width - (kw - 1 - ax)) * channels; ++x)
                    sums[x] += static_cast<long long>(weight) * from[x];
            }
        }
        T* to = reinterpret_cast<T*>(out + static_cast<long long>(y) * dstStep);
        for (int x = ax * channels; x < (width - (kw - 1 - ax)) * channels; ++x)
            to[x] = static_cast<T>(std::clamp(DivideRounded(sums[x], divisor), lo, hi));
    }
}

} // namespace filter_impl

bool FilterMedian3x3_8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width,
                        int height, int channels)
{
    if (src == nullptr || dst == nullptr || !filter_impl::ValidArea(width, height, channels, 3, 3, srcStep, dstStep, 1))
        return false;
    std::uint8_t window[9];
    for (int y = 1; y < height - 1; ++y) {
        const std::uint8_t* rows[3] = {src + static_cast<long long>(y - 1) * srcStep,
                                       src + static_cast<long long>(y) * srcStep,
                                       src + static_cast<long long>(y + 1) * srcStep};
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        for (int x = channels; x < (width - 1) * channels; ++x) {
            int n = 0;
            for (const std::uint8_t* row : rows) {
                window[n++] = row[x - channels];
                window[n++] = row[x];
                window[n++] = row[x + channels];
            }
            std::nth_element(window, window + 4, window + 9);
            to[x] = window[4];
        }
    }
    return true;
}

bool FilterKernel8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width,
                    int height, int channels, const int* kernel, int kernelWidth, int kernelHeight,
                    int divisor)
{
    if (src == nullptr || dst == nullptr || kernel == nullptr || divisor == 0 ||
        !filter_impl::ValidArea(width, height, channels, kernelWidth, kernelHeight, srcStep, dstStep, 1))
        return false;
    filter_impl::ConvolveRows(src, srcStep, dst, dstStep, width, height, channels, kernel, kernelWidth,
                              kernelHeight, divisor);
    return true;
}

bool FilterKernel16s(const std::int16_t* src, int srcStep, std::int16_t* dst, int dstStep, int width,
                     int height, const int* kernel, int kernelWidth, int kernelHeight, int divisor)
{
    if (src == nullptr || dst == nullptr || kernel == nullptr || divisor == 0 ||
        !filter_impl::ValidArea(width, height, 1, kernelWidth, kernelHeight, srcStep, dstStep, 2))
        return false;
    filter_impl::ConvolveRows(src, srcStep, dst, dstStep, width, height, 1, kernel, kernelWidth, kernelHeight,
                              divisor);
    return true;
}

} // namespace imaging
