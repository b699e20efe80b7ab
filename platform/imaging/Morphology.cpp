#include "imaging/Morphology.h"

#include <algorithm>
#include <vector>

namespace imaging {

namespace {

template <typename Pick>
bool Filter3x3(std::uint8_t* roi, int step, int width, int height, Pick pick)
{
    if (roi == nullptr || width <= 0 || height <= 0 || step < width + 2)
        return false;
    // Horizontal minima of the rows above, at and below, kept before they are overwritten.
    const int span = width;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(span) * 3);
    auto rowMin = [&](const std::uint8_t* row, std::uint8_t* out) {
        for (int x = 0; x < width; ++x)
            out[x] = pick(pick(row[x - 1], row[x]), row[x + 1]);
    };
    std::uint8_t* above = rows.data();
    std::uint8_t* here = above + span;
    std::uint8_t* below = here + span;
    rowMin(roi - step, above);
    rowMin(roi, here);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = roi + static_cast<std::ptrdiff_t>(y) * step;
        rowMin(line + step, below);
        for (int x = 0; x < width; ++x)
            line[x] = pick(pick(above[x], here[x]), below[x]);
        std::swap(above, here);
        std::swap(here, below);
    }
    return true;
}

} // namespace

bool Erode3x3_8u_C1IR(std::uint8_t* roi, int step, int width, int height)
{
    return Filter3x3(roi, step, width, height, [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
}

bool Dilate3x3_8u_C1IR(std::uint8_t* roi, int step, int width, int height)
{
    return Filter3x3(roi, step, width, height, [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
}

} // namespace imaging
