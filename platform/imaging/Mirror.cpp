#include "imaging/Mirror.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace imaging {

bool MirrorRows(std::uint8_t* data, int rows, std::size_t rowBytes, std::size_t step)
{
    if (!data || rows < 0 || step < rowBytes)
        return false;
    std::vector<std::uint8_t> spare(rowBytes);
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = data + static_cast<std::size_t>(top) * step;
        std::uint8_t* b = data + static_cast<std::size_t>(bottom) * step;
        std::copy_n(a, rowBytes, spare.data());
        std::copy_n(b, rowBytes, a);
        std::copy_n(spare.data(), rowBytes, b);
    }
    return true;
}

namespace {

template <int Channels>
void MirrorRow(std::uint8_t* row, int width)
{
    std::uint8_t* left = row;
    std::uint8_t* right = row + static_cast<std::size_t>(width - 1) * Channels;
    for (; left < right; left += Channels, right -= Channels)
        for (int c = 0; c < Channels; ++c)
            std::swap(left[c], right[c]);
}

}  // namespace

bool MirrorColumns8u(std::uint8_t* data, int width, int height, std::size_t step, int channels)
{
    if (!data || width < 0 || height < 0)
        return false;
    if (step < static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(channels, 0)))
        return false;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data + static_cast<std::size_t>(y) * step;
        switch (channels) {
        case 1: std::reverse(row, row + width); break;
        case 3: MirrorRow<3>(row, width); break;
        case 4: MirrorRow<4>(row, width); break;
        default: return false;
        }
    }
    return true;
}

void SwapRedBlue8u(std::uint8_t* data, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, data += 3)
        std::swap(data[0], data[2]);
}

}  // namespace imaging
