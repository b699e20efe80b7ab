/*
 * Labels the 4-connected components of one pixel value in two passes over a clipped rectangle. The
 * first pass asks GetState how a pixel relates to its left and upper neighbours, and
 * SetLabelByState then writes a provisional label and records in the table which labels belong
 * together. The second pass replaces provisional labels by their roots and numbers the roots from
 * 1. The first pass needs raster order, because both neighbours must be labelled before the
 * current pixel.
 */
#include "api/segmentation/ISEGCommon2DCC.h"

#include <algorithm>

int CISEGCommon2DCC::GetState(const std::uint32_t* labels, int width, int, int x, int y, unsigned char)
{
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
    // At x == 0 the entry before i is the end of the previous row, not a neighbour, so it counts
    // as background.
    const std::uint32_t left = x > 0 ? labels[i - 1] : 0;
    if (y == 0)
        return left != 0 ? kLeft : kNew;
    const std::uint32_t upper = labels[i - static_cast<std::size_t>(width)];
    if (left != 0)
        return upper == 0 ? kLeft : (upper == left ? kEqual : kMerge);
    return upper != 0 ? kUpper : kNew;
}

std::uint32_t CISEGCommon2DCC::FindFinalLabel(const std::vector<std::uint32_t>& table, std::uint32_t label)
{
    // Entries point to an equal or smaller label, so the walk ends at a label that points to
    // itself.
    while (label < table.size() && table[label] != label)
        label = table[label];
    return label;
}

void CISEGCommon2DCC::SetLabelByState(std::uint32_t* labels, int width, int, int x, int y, std::uint32_t* next,
                                      int state, std::vector<std::uint32_t>& table)
{
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
    switch (state) {
    case kLeft: labels[i] = labels[i - 1]; break;
    case kUpper:
    case kEqual: labels[i] = labels[i - static_cast<std::size_t>(width)]; break;
    case kMerge: {
        const std::uint32_t a = labels[i - 1], b = labels[i - static_cast<std::size_t>(width)];
        const std::uint32_t large = FindFinalLabel(table, std::max(a, b)), small = FindFinalLabel(table, std::min(a, b));
        const std::uint32_t root = std::min(large, small);
        labels[i] = root;
        // Roots are joined, not the labels met: with left 3 and upper 1, both roots, the pixel
        // gets 1 and table[3] becomes 1.
        table[std::max(large, small)] = root;
        break;
    }
    default:
        labels[i] = (*next)++;
        // The new label is its own root. This relies on *next being equal to table.size() on
        // entry.
        table.push_back(labels[i]);
        break;
    }
}

int CISEGCommon2DCC::GetConnectedComponent(unsigned char* image, unsigned char value, std::uint16_t* labels,
                                           int width, int height, CRect area, int overwrite, unsigned char newValue)
{
    if (image == nullptr || labels == nullptr || width <= 0 || height <= 0)
        return 0;
    area.left = std::max<int>(area.left, 0);
    area.top = std::max<int>(area.top, 0);
    area.right = std::min<int>(area.right, width - 1);
    area.bottom = std::min<int>(area.bottom, height - 1);
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<std::uint32_t> work(n, 0);
    std::vector<std::uint32_t> table{0};
    std::uint32_t next = 1;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            if (image[i] != value)
                continue;
            SetLabelByState(work.data(), width, height, x, y, &next, GetState(work.data(), width, height, x, y, value),
                            table);
            // The pixel has been tested and is not read again, so overwriting cannot disturb the
            // labelling.
            if (overwrite)
                image[i] = newValue;
        }
    for (std::uint32_t l = 1; l < table.size(); ++l)
        table[l] = FindFinalLabel(table, l);
    std::vector<std::uint32_t> number(table.size(), 0);
    std::uint32_t last = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
            if (work[i] == 0)
                continue;
            std::uint32_t& id = number[table[work[i]]];
            // Numbers follow the first pixel met: if label 3 was joined to 1, labels 1, 2 and 3
            // become 1, 2 and 1.
            if (id == 0)
                id = ++last;
            labels[i] = id <= 0xFFFF ? static_cast<std::uint16_t>(id) : 0;
        }
    return static_cast<int>(last + 1);
}
