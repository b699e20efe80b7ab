/*
 * Shrinks 8-bit pictures by averaging the source area under each output pixel. Each axis gets a
 * list of spans, built from the plain ratio of lengths or from a placement, and both entry points
 * hand their two lists to the same row worker. The worker adds up weighted source rows, then
 * reduces that one row over the column spans, so a source pixel counts with the product of its row
 * and column weights. Output rows do not depend on each other, which lets them be split into
 * bands. Arguments must be checked before spans are built, because building them divides by the
 * output length or the scale.
 */
#include "imaging/Resize.h"

#include "imaging/Bands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {
namespace resizesuper {

// The source cells one output cell covers, with their weights (summing to the scale).
struct Span {
    // weights[k] belongs to source cell first + k, so a span is one unbroken run of cells.
    int first = 0;
    std::vector<float> weights;
};

std::vector<Span> Spans(int srcLength, int dstLength)
{
    std::vector<Span> spans(static_cast<std::size_t>(dstLength));
    const double scale = static_cast<double>(srcLength) / dstLength;
    for (int d = 0; d < dstLength; ++d) {
        const double begin = d * scale;
        // For the last cell (d + 1) * scale may round to just above srcLength; without the cap the
        // loop below would add a cell past the source.
        const double end = std::min((d + 1) * scale, static_cast<double>(srcLength));
        Span& span = spans[static_cast<std::size_t>(d)];
        span.first = static_cast<int>(std::floor(begin));
        for (int s = span.first; s < end; ++s) {
            // Shrinking 5 to 2 has scale 2.5. Cell 0 covers 0 to 2.5 and gets weights 0.4, 0.4,
            // 0.2 from source cell 0; cell 1 covers 2.5 to 5 and gets 0.2, 0.4, 0.4 from cell 2.
            // Dividing by the scale makes each set sum to 1.
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(static_cast<float>(covered / scale));
        }
    }
    return spans;
}

// The source cells the area of each output cell covers through a placement (output = offset +
// scale x source), their weights summing to 1; a cell beyond the source takes its edge cell.
std::vector<Span> PlacedSpans(int srcLength, int dstLength, double scale, double offset)
{
    std::vector<Span> spans(static_cast<std::size_t>(dstLength));
    const double length = srcLength;
    for (int d = 0; d < dstLength; ++d) {
        Span& span = spans[static_cast<std::size_t>(d)];
        // Inverts the placement for both edges of the output cell. With scale 0.5 and offset 1.5,
        // cell 1 maps to -1..1 and is cut to 0..1, so it takes source cell 0 alone.
        const double begin = std::clamp((d - offset) / scale, 0.0, length);
        const double end = std::clamp((d + 1 - offset) / scale, 0.0, length);
        // Both edges were clamped to the same end, so the cell lies wholly off the source. It
        // takes the nearest edge cell at full weight, which also avoids dividing by a zero width
        // below. Past the far end begin equals length, hence the limit to srcLength - 1.
        if (end <= begin) {
            span.first = std::clamp(static_cast<int>(std::floor(begin)), 0, srcLength - 1);
            span.weights.push_back(1.0F);
            continue;
        }
        span.first = std::min(static_cast<int>(std::floor(begin)), srcLength - 1);
        for (int s = span.first; s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            // Divides by the width left after clamping, not by the full cell width, so an output
            // cell that straddles the source's edge is not darkened.
            span.weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return spans;
}

bool ArgumentsHold(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, const std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStep, int channels)
{
    // The long long casts keep width times channels from wrapping; with widths of at least 1,
    // steps of zero or less are refused as well.
    return src != nullptr && dst != nullptr && srcWidth >= 1 && srcHeight >= 1 && dstWidth >= 1 && dstHeight >= 1 &&
           (channels == 1 || channels == 3 || channels == 4) && srcStep >= static_cast<long long>(srcWidth) * channels &&
           dstStep >= static_cast<long long>(dstWidth) * channels;
}

// Output rows [first, end): each sums its source rows into one row of its own, then its columns.
void ResizeRowsBySpans(const std::uint8_t* src, int srcWidth, int srcStep, std::uint8_t* dst, int dstWidth, int dstStep,
                       int channels, const std::vector<Span>& columns, const std::vector<Span>& rows, int first,
                       int end)
{
    const std::size_t values = static_cast<std::size_t>(srcWidth) * channels;
    // Holds a full source row, since columns are reduced only after the rows are summed. It is
    // local to the call, so bands share no buffer but dst, where each writes only its own rows.
    std::vector<float> sum(values);
    for (int y = first; y < end; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0F);
        const auto& rowSpan = rows[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
            const std::uint8_t* from = src + static_cast<long long>(rowSpan.first + static_cast<int>(k)) * srcStep;
            const float w = rowSpan.weights[k];
            for (std::size_t i = 0; i < values; ++i)
                sum[i] += w * from[i];
        }
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        for (int x = 0; x < dstWidth; ++x) {
            const auto& span = columns[static_cast<std::size_t>(x)];
            for (int c = 0; c < channels; ++c) {
                float v = 0.0F;
                // No bounds check is needed, as both span builders keep first + k inside the
                // source row.
                for (std::size_t k = 0; k < span.weights.size(); ++k)
                    v += span.weights[k] * sum[static_cast<std::size_t>(span.first + static_cast<int>(k)) * channels + c];
                to[x * channels + c] = static_cast<std::uint8_t>(std::clamp(v + 0.5F, 0.0F, 255.0F));
            }
        }
    }
}

// Source values below this many are not worth a thread of their own.
constexpr std::size_t kSourceValuesPerBand = std::size_t{1} << 20;

// A large picture shrunk for its pane reads millions of source values: its output rows are
// shared among the cores, each band summing its own source rows.
void ResizeBySpans(const std::uint8_t* src, int srcWidth, int srcStep, std::uint8_t* dst, int dstWidth, int dstHeight,
                   int dstStep, int channels, const std::vector<Span>& columns, const std::vector<Span>& rows)
{
    // Estimates the source values read for one output row, taking the first span as typical.
    // Shrinking 2500 x 3000 grey to 700 x 840 gives 2500 x 1 x 4 = 10000, and so 1048576 / 10000 =
    // 104 rows as the band argument. The estimate affects only the split, not the pixels.
    const std::size_t perRow = static_cast<std::size_t>(srcWidth) * static_cast<std::size_t>(channels) *
                               std::max<std::size_t>(1, rows.empty() ? 1 : rows.front().weights.size());
    // The outer max keeps the band argument at 1 or more when a single row exceeds the threshold
    // and the division gives 0. The lambda captures by reference, including span lists that are
    // temporaries of the caller, so the bands have to finish before this function returns.
    RunInBands(static_cast<std::size_t>(dstHeight), std::max<std::size_t>(1, kSourceValuesPerBand / perRow),
               [&](std::size_t first, std::size_t end) {
                   ResizeRowsBySpans(src, srcWidth, srcStep, dst, dstWidth, dstStep, channels, columns, rows,
                                     static_cast<int>(first), static_cast<int>(end));
               });
}

} // namespace resizesuper

bool ResizeSuper8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStep, int channels)
{
    if (!resizesuper::ArgumentsHold(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels))
        return false;
    resizesuper::ResizeBySpans(src, srcWidth, srcStep, dst, dstWidth, dstHeight, dstStep, channels,
                               resizesuper::Spans(srcWidth, dstWidth), resizesuper::Spans(srcHeight, dstHeight));
    return true;
}

bool ResizeSuperPlaced8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                         int dstWidth, int dstHeight, int dstStep, int channels, const Placement& placement)
{
    const Placement& p = placement;
    // PlacedSpans relies on these checks: a zero scale would divide by zero, a negative one would
    // swap the begin and end of a cell, and a NaN would pass through the clamp into a cast to int.
    if (!resizesuper::ArgumentsHold(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels) ||
        !(std::isfinite(p.scaleX) && std::isfinite(p.scaleY) && std::isfinite(p.offsetX) && std::isfinite(p.offsetY) &&
          p.scaleX > 0.0 && p.scaleY > 0.0))
        return false;
    resizesuper::ResizeBySpans(src, srcWidth, srcStep, dst, dstWidth, dstHeight, dstStep, channels,
                               resizesuper::PlacedSpans(srcWidth, dstWidth, p.scaleX, p.offsetX),
                               resizesuper::PlacedSpans(srcHeight, dstHeight, p.scaleY, p.offsetY));
    return true;
}

} // namespace imaging
