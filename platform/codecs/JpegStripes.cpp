#include "codecs/JpegStripes.h"

#include <algorithm>
#include <cstring>

namespace codecs {
namespace {

unsigned ReadWord(const std::uint8_t* p)
{
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

bool IsRestart(std::uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Where the markers before the entropy-coded data stand.
struct StreamLayout {
    std::size_t frameHeight = 0;  // offset of the frame header's height
    std::size_t dataStart = 0;    // first byte after the scan header
    unsigned restartInterval = 0;
    int scanComponents = 0;
};

bool ReadLayout(const std::uint8_t* data, std::size_t length, StreamLayout& layout)
{
    std::size_t pos = 2;
    while (pos + 4 <= length) {
        if (data[pos] != 0xFF)
            return false;
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        const std::size_t segment = ReadWord(data + pos + 2);
        if (segment < 2 || pos + 2 + segment > length)
            return false;
        const std::uint8_t* body = data + pos + 4;
        if (marker >= 0xC0 && marker <= 0xC3 && segment >= 8)
            layout.frameHeight = pos + 5;
        else if (marker == 0xDD && segment == 4)
            layout.restartInterval = ReadWord(body);
        else if (marker == 0xDA) {
            layout.scanComponents = body[0];
            layout.dataStart = pos + 2 + segment;
            return layout.frameHeight != 0;
        }
        pos += 2 + segment;
    }
    return false;
}

// The offsets of the restart markers of the entropy-coded data, and true when the data ends
// at EOI with them numbered in turn.
bool FindRestarts(const std::uint8_t* data, std::size_t length, std::size_t start, std::vector<std::size_t>& restarts)
{
    for (std::size_t pos = start; pos + 1 < length; ++pos) {
        const void* mark = std::memchr(data + pos, 0xFF, length - 1 - pos);
        if (mark == nullptr)
            break;
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - data);
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0x00 || marker == 0xFF)
            continue;
        if (!IsRestart(marker))
            return marker == 0xD9;
        if (marker != 0xD0 + restarts.size() % 8)
            return false;
        restarts.push_back(pos);
        ++pos;
    }
    return false;
}

// The stripe of intervals [first, end): the headers with its height, its data with the inner
// restart markers numbered from 0, and EOI.
JpegStripe MakeStripe(const std::uint8_t* data, const StreamLayout& layout, const std::vector<std::size_t>& restarts,
                      std::size_t dataEnd, std::size_t first, std::size_t end, int firstRow, int rows,
                      const JpegHeader& header)
{
    JpegStripe stripe;
    stripe.firstRow = firstRow;
    stripe.header = header;
    stripe.header.height = rows;
    const std::size_t from = first == 0 ? layout.dataStart : restarts[first - 1] + 2;
    const std::size_t to = end - 1 < restarts.size() ? restarts[end - 1] : dataEnd;
    std::vector<std::uint8_t>& out = stripe.stream;
    out.reserve(layout.dataStart + (to - from) + 2);
    out.assign(data, data + layout.dataStart);
    out[layout.frameHeight] = static_cast<std::uint8_t>(rows >> 8);
    out[layout.frameHeight + 1] = static_cast<std::uint8_t>(rows & 0xFF);
    out.insert(out.end(), data + from, data + to);
    // The inner markers stand where the whole stream's do, moved by the bytes left out.
    const std::size_t shift = from - layout.dataStart;
    for (std::size_t k = first; k + 1 < end; ++k)
        out[restarts[k] - shift + 1] = static_cast<std::uint8_t>(0xD0 + (k - first) % 8);
    out.push_back(0xFF);
    out.push_back(0xD9);
    return stripe;
}

}  // namespace

std::vector<JpegStripe> CutJpegStripes(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                                       int count)
{
    StreamLayout layout;
    const bool dct = header.IsDct();
    if (count < 2 || !data || header.process == JpegProcess::Progressive || header.process == JpegProcess::Other ||
        header.height <= 0 || header.width <= 0 || (dct && header.IsSubsampled()) ||
        !ReadLayout(data, length, layout) || layout.restartInterval == 0 || layout.scanComponents != header.components)
        return {};
    // One MCU: a block of 8 x 8 (times the sampling of an interleaved scan) or, lossless, one
    // sample (times the sampling).
    const int unit = dct ? 8 : 1;
    const int mcuWidth = unit * (header.components > 1 ? header.maxHorizontalSampling : 1);
    const int mcuHeight = unit * (header.components > 1 ? header.maxVerticalSampling : 1);
    const std::size_t perRow = static_cast<std::size_t>((header.width + mcuWidth - 1) / mcuWidth);
    const std::size_t mcuRows = static_cast<std::size_t>((header.height + mcuHeight - 1) / mcuHeight);
    const std::size_t intervals = (perRow * mcuRows + layout.restartInterval - 1) / layout.restartInterval;
    std::vector<std::size_t> restarts;
    if (!FindRestarts(data, length, layout.dataStart, restarts) || restarts.size() + 1 != intervals)
        return {};
    const std::size_t dataEnd = [&] {
        std::size_t pos = restarts.empty() ? layout.dataStart : restarts.back() + 2;
        while (pos + 1 < length && !(data[pos] == 0xFF && data[pos + 1] == 0xD9))
            ++pos;
        return pos;
    }();
    // Stripe edges at the intervals that begin a row, nearest the even shares of the rows.
    std::vector<JpegStripe> stripes;
    std::size_t first = 0;
    for (int s = 1; s <= count && first < intervals; ++s) {
        std::size_t end = intervals;
        if (s < count) {
            const std::size_t targetRow = mcuRows * static_cast<std::size_t>(s) / static_cast<std::size_t>(count);
            end = std::max(first + 1, targetRow * perRow / layout.restartInterval);
            while (end < intervals && (end * layout.restartInterval) % perRow != 0)
                ++end;
        }
        const int firstRow = static_cast<int>(first * layout.restartInterval / perRow) * mcuHeight;
        const int endRow = end >= intervals ? header.height
                                            : static_cast<int>(end * layout.restartInterval / perRow) * mcuHeight;
        if (endRow > firstRow)
            stripes.push_back(MakeStripe(data, layout, restarts, dataEnd, first, end, firstRow, endRow - firstRow, header));
        first = end;
    }
    if (stripes.size() < 2)
        return {};
    return stripes;
}

}  // namespace codecs
