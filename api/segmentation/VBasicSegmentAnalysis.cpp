// Labelling of a mask, the statistics of masked voxels and the gradient image.
#include "api/segmentation/ISEGCommon2DCC.h"
#include "api/segmentation/SegmentFill.h"
#include "api/segmentation/VBasicSegment.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Derives data from masks and images: compact region numbers, statistics of the masked voxels and
// a gradient picture centred on mid grey. The routines share no state and can be called in any
// order. Labelling and gradient finish reading the source into buffers of their own before they
// write, so their destination may be the source array; the histogram fills the caller's record
// instead. Unusable arguments end a routine before it writes anything. Labelling returns the
// number of regions plus one, so a mask without marked pixels gives 1 while rejected arguments
// give 0.
int CVBasicSegment::connectedcomponent(const unsigned char* source, unsigned char* destination, unsigned char bits,
                                       int width, int height)
{
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return 0;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<unsigned char> marked(n);
    for (std::size_t i = 0; i < n; ++i)
        marked[i] = (source[i] & bits) ? 1 : 0;
    std::vector<std::uint16_t> labels(n, 0);
    // The common labelling numbers by first appearance; it is run over the whole image.
    std::vector<std::uint32_t> work(n, 0);
    std::vector<std::uint32_t> table{0};
    std::uint32_t next = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (marked[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y])
                CISEGCommon2DCC::SetLabelByState(work.data(), width, height, x, y, &next,
                                                 CISEGCommon2DCC::GetState(work.data(), width, height, x, y, 1),
                                                 table);
    // Provisional labels that turned out to touch are resolved to one final label first, so the
    // pass below needs a single lookup per pixel.
    for (std::uint32_t l = 1; l < table.size(); ++l)
        table[l] = CISEGCommon2DCC::FindFinalLabel(table, l);
    // Final labels can have gaps, so each gets a compact id when the scan first meets it. If 2 and
    // 5 remain and a pixel of 5 comes first, 5 becomes 1 and 2 stays 2.
    std::vector<std::uint32_t> number(table.size(), 0);
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (work[i] == 0) {
            destination[i] = 0;
            continue;
        }
        std::uint32_t& id = number[table[work[i]]];
        if (id == 0)
            id = ++last;
        // An id above 255 does not fit the byte: region 256 is written as 0, like background, but
        // still counts in the return value.
        destination[i] = id < 256 ? static_cast<unsigned char>(id) : 0;
    }
    return static_cast<int>(last + 1);
}

// Runs once over the voxels whose mask byte has one of the bits, then derives the statistics from
// running sums. h->bins is optional; if given, it needs room for high - low + 1 entries.
int CVBasicSegment::Histogram(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                              int depth, _SEG_INFO_HISTOGRAM* h, unsigned char bits)
{
    if (slices == nullptr || masks == nullptr || h == nullptr || width <= 0 || height <= 0 || depth <= 0)
        return 0;
    // Both ends count: low -10 and high 10 give 21 bins. A reversed range gives zero or less, and
    // nothing is filled.
    const long long binCount = static_cast<long long>(h->high) - h->low + 1;
    if (h->bins != nullptr && binCount > 0)
        std::fill(h->bins, h->bins + binCount, 0);
    const segfill::PixelReader pixels(slices, pixelType, width);
    long long count = 0;
    double sum = 0.0, squares = 0.0;
    // Starting at the opposite ends lets the first voxel within the range set both.
    int minimum = h->high, maximum = h->low;
    for (int z = 0; z < depth; ++z) {
        const unsigned char* m = masks[z];
        if (m == nullptr)
            continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!(m[static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y] & bits))
                    continue;
                const int v = pixels.At(x, y, z);
                // A value outside the range gets no bin but still enters the sums and the count.
                if (h->bins != nullptr && v >= h->low && v <= h->high)
                    ++h->bins[v - h->low];
                sum += v;
                squares += static_cast<double>(v) * v;
                ++count;
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
            }
    }
    h->reserved = 0;
    h->binCount = binCount > 0 ? static_cast<int>(binCount) : 0;
    // Leaves before the divisions by count, with the full range as minimum and maximum.
    if (count == 0) {
        h->mean = h->deviation = 0.0;
        h->counted = 0;
        h->minimum = h->low;
        h->maximum = h->high;
        h->firstBin = 0;
        h->lastBin = 4096;
        h->peak = 0;
        return 0;
    }
    h->counted = static_cast<int>(count);
    h->mean = sum / static_cast<double>(count);
    // Mean of the squares minus square of the mean: voxels 2 and 4 give 10 - 9, so 1. Rounding can
    // push the difference just below zero, hence the max before the root.
    h->deviation = std::sqrt(std::max(0.0, squares / static_cast<double>(count) - h->mean * h->mean));
    h->minimum = minimum;
    h->maximum = maximum;
    h->firstBin = 0;
    h->lastBin = 0;
    h->peak = 0;
    bool seen = false;
    // firstBin and lastBin are indexes counted from low, not voxel values: with low -100, bin 30
    // stands for -70.
    for (long long b = 0; h->bins != nullptr && b < binCount; ++b) {
        if (h->bins[b] == 0)
            continue;
        if (!seen)
            h->firstBin = static_cast<int>(b);
        seen = true;
        h->lastBin = static_cast<std::uint32_t>(b);
        h->peak = std::max(h->peak, h->bins[b]);
    }
    return h->counted;
}

void CVBasicSegment::gradient(const unsigned char* source, unsigned char* destination, int width, int height,
                              int invert)
{
    if (source == nullptr || destination == nullptr || width < 3 || height < 3)
        return;
    std::vector<int> g(static_cast<std::size_t>(width) * height, 0);
    long long sum = 0;
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            const int dx = source[i + 1] - source[i - 1];
            const int dy = source[i - static_cast<std::size_t>(width)] - source[i + static_cast<std::size_t>(width)];
            g[i] = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            sum += g[i];
        }
    const long long inner = static_cast<long long>(width - 2) * (height - 2);
    // Moves the average gradient to 127. With an average of 20 the offset is 107, so dx 30 and dy
    // 40 give 50 and then 157, or 98 when inverted. The outermost pixels of the destination are
    // not written.
    const int offset = 127 - static_cast<int>(sum / inner);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            const int v = std::clamp(g[i] + offset, 0, 255);
            destination[i] = static_cast<unsigned char>(invert ? 255 - v : v);
        }
}
