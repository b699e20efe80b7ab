#include "imaging/Resize.h"

#include "imaging/Bands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging {
namespace {

// Where one output coordinate samples the source: the two neighbours and the weight of the
// second. Computed once per column and per row, so the pixel loops only multiply and add.
struct Tap {
    int first;
    int second;
    float weight;
};

std::vector<Tap> MakeTaps(int srcLength, int dstLength)
{
    std::vector<Tap> taps(static_cast<std::size_t>(dstLength));
    const double scale = static_cast<double>(srcLength) / dstLength;
    for (int d = 0; d < dstLength; ++d) {
        double s = (d + 0.5) * scale - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(srcLength - 1));
        const int first = static_cast<int>(s);
        const int second = std::min(first + 1, srcLength - 1);
        taps[static_cast<std::size_t>(d)] = {first, second, static_cast<float>(s - first)};
    }
    return taps;
}

// The taps of output pixels whose centres land at offset + scale x source coordinate.
std::vector<Tap> MakePlacedTaps(int srcLength, int dstLength, double scale, double offset)
{
    std::vector<Tap> taps(static_cast<std::size_t>(dstLength));
    for (int d = 0; d < dstLength; ++d) {
        double s = (d + 0.5 - offset) / scale - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(srcLength - 1));
        const int first = static_cast<int>(s);
        const int second = std::min(first + 1, srcLength - 1);
        taps[static_cast<std::size_t>(d)] = {first, second, static_cast<float>(s - first)};
    }
    return taps;
}

// The grey form of InterpolateRow four values a step, with the very operations of the scalar
// loop (so the floats are the same); returns how many it wrote.
template <typename T>
std::size_t InterpolateGrey4(const T* row, const std::vector<Tap>& columns, float* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const Tap* taps = columns.data();
    for (; i + 4 <= columns.size(); i += 4) {
        const Tap* t = taps + i;
        const __m128 a = _mm_cvtepi32_ps(_mm_setr_epi32(row[t[0].first], row[t[1].first], row[t[2].first], row[t[3].first]));
        const __m128 b =
            _mm_cvtepi32_ps(_mm_setr_epi32(row[t[0].second], row[t[1].second], row[t[2].second], row[t[3].second]));
        const __m128 w = _mm_setr_ps(t[0].weight, t[1].weight, t[2].weight, t[3].weight);
        _mm_storeu_ps(out + i, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), w)));
    }
#else
    (void)row;
    (void)columns;
    (void)out;
#endif
    return i;
}

// Interpolates one source row horizontally into floats (dstWidth x channels values).
template <typename T>
void InterpolateRow(const T* row, const std::vector<Tap>& columns, int channels, float* out)
{
    if (channels == 1) {
        for (std::size_t i = InterpolateGrey4(row, columns, out); i < columns.size(); ++i) {
            const Tap& tap = columns[i];
            const float a = row[tap.first];
            out[i] = a + (static_cast<float>(row[tap.second]) - a) * tap.weight;
        }
        return;
    }
    for (const Tap& tap : columns) {
        const T* a = row + static_cast<std::ptrdiff_t>(tap.first) * channels;
        const T* b = row + static_cast<std::ptrdiff_t>(tap.second) * channels;
        for (int c = 0; c < channels; ++c)
            *out++ = a[c] + (static_cast<float>(b[c]) - a[c]) * tap.weight;
    }
}

// The vertical blend of two interpolated rows into bytes, 16 values a step, with the very
// operations of the scalar loop (so the bytes are the same); returns how many it wrote.
std::size_t BlendRows8u(const float* a, const float* b, float w, std::size_t values, std::uint8_t* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 weight = _mm_set1_ps(w);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(255.0f);
    for (; i + 16 <= values; i += 16) {
        __m128i quarters[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const __m128 va = _mm_loadu_ps(a + i + 4 * k);
            const __m128 vb = _mm_loadu_ps(b + i + 4 * k);
            const __m128 v = _mm_add_ps(_mm_add_ps(va, _mm_mul_ps(_mm_sub_ps(vb, va), weight)), half);
            quarters[k] = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, zero), top));
        }
        const __m128i low = _mm_packs_epi32(quarters[0], quarters[1]);
        const __m128i high = _mm_packs_epi32(quarters[2], quarters[3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#else
    (void)a;
    (void)b;
    (void)w;
    (void)values;
    (void)out;
#endif
    return i;
}

// Output rows below this many values are not worth a thread of their own.
constexpr std::size_t kValuesPerBand = std::size_t{1} << 18;

// Output rows [yFirst, yEnd) of the resize, interpolating the source rows they need.
template <typename T>
void ResizeRows(const T* src, int srcStep, T* dst, int dstStep, int channels, const std::vector<Tap>& columns,
                const std::vector<Tap>& rows, int yFirst, int yEnd)
{
    const std::size_t values = columns.size() * static_cast<std::size_t>(channels);
    // Two cached interpolated source rows; consecutive output rows mostly share them.
    std::vector<float> cacheA(values), cacheB(values);
    int rowA = -1, rowB = -1;
    const auto* srcBytes = reinterpret_cast<const std::uint8_t*>(src);
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const T*>(srcBytes + static_cast<std::ptrdiff_t>(y) * srcStep);
    };
    constexpr float maxValue = static_cast<float>(static_cast<T>(~T{0}));

    for (int y = yFirst; y < yEnd; ++y) {
        const Tap& tap = rows[static_cast<std::size_t>(y)];
        if (rowA != tap.first) {
            if (rowB == tap.first) {
                std::swap(cacheA, cacheB);
                std::swap(rowA, rowB);
            } else {
                InterpolateRow(sourceRow(tap.first), columns, channels, cacheA.data());
                rowA = tap.first;
            }
        }
        if (rowB != tap.second) {
            InterpolateRow(sourceRow(tap.second), columns, channels, cacheB.data());
            rowB = tap.second;
        }
        T* out = reinterpret_cast<T*>(reinterpret_cast<std::uint8_t*>(dst) +
                                      static_cast<std::ptrdiff_t>(y) * dstStep);
        const float w = tap.weight;
        const float* a = cacheA.data();
        const float* b = cacheB.data();
        std::size_t i = 0;
        if constexpr (sizeof(T) == 1) {
            i = BlendRows8u(a, b, w, values, reinterpret_cast<std::uint8_t*>(out));
        }
        for (; i < values; ++i) {
            const float v = a[i] + (b[i] - a[i]) * w + 0.5f;
            out[i] = static_cast<T>(std::clamp(v, 0.0f, maxValue));
        }
    }
}

template <typename T>
bool ResizeArgumentsHold(const T* src, int srcWidth, int srcHeight, int srcStep, T* dst, int dstWidth, int dstHeight,
                         int dstStep, int channels)
{
    if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return false;
    if (channels != 1 && channels != 3 && channels != 4)
        return false;
    const long long srcRow = static_cast<long long>(srcWidth) * channels * sizeof(T);
    const long long dstRow = static_cast<long long>(dstWidth) * channels * sizeof(T);
    return srcStep >= srcRow && dstStep >= dstRow;
}

// Every output row depends on its taps alone, so bands of rows on the cores give the bytes
// one pass would.
template <typename T>
void ResizeByTaps(const T* src, int srcStep, T* dst, int dstWidth, int dstHeight, int dstStep, int channels,
                  const std::vector<Tap>& columns, const std::vector<Tap>& rows)
{
    const std::size_t rowValues = static_cast<std::size_t>(dstWidth) * static_cast<std::size_t>(channels);
    RunInBands(static_cast<std::size_t>(dstHeight), std::max<std::size_t>(1, kValuesPerBand / rowValues),
               [&](std::size_t first, std::size_t end) {
                   ResizeRows(src, srcStep, dst, dstStep, channels, columns, rows, static_cast<int>(first),
                              static_cast<int>(end));
               });
}

template <typename T>
bool ResizeLinear(const T* src, int srcWidth, int srcHeight, int srcStep, T* dst, int dstWidth,
                  int dstHeight, int dstStep, int channels)
{
    if (!ResizeArgumentsHold(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels))
        return false;
    const std::vector<Tap> columns = MakeTaps(srcWidth, dstWidth);
    const std::vector<Tap> rows = MakeTaps(srcHeight, dstHeight);
    ResizeByTaps(src, srcStep, dst, dstWidth, dstHeight, dstStep, channels, columns, rows);
    return true;
}

bool PlacementHolds(const Placement& p)
{
    return std::isfinite(p.scaleX) && std::isfinite(p.scaleY) && std::isfinite(p.offsetX) &&
           std::isfinite(p.offsetY) && p.scaleX > 0.0 && p.scaleY > 0.0;
}

}  // namespace

bool ResizeLinear8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep,
                    std::uint8_t* dst, int dstWidth, int dstHeight, int dstStep, int channels)
{
    return ResizeLinear(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep,
                        channels);
}

bool ResizeLinearPlaced8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                          int dstWidth, int dstHeight, int dstStep, int channels, const Placement& placement)
{
    if (!ResizeArgumentsHold(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels) ||
        !PlacementHolds(placement))
        return false;
    const std::vector<Tap> columns = MakePlacedTaps(srcWidth, dstWidth, placement.scaleX, placement.offsetX);
    const std::vector<Tap> rows = MakePlacedTaps(srcHeight, dstHeight, placement.scaleY, placement.offsetY);
    ResizeByTaps(src, srcStep, dst, dstWidth, dstHeight, dstStep, channels, columns, rows);
    return true;
}

bool ResizeLinear16u(const std::uint16_t* src, int srcWidth, int srcHeight, int srcStep,
                     std::uint16_t* dst, int dstWidth, int dstHeight, int dstStep, int channels)
{
    return ResizeLinear(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep,
                        channels);
}

}  // namespace imaging
