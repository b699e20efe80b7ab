// A sequential JPEG stream with restart markers cut at them into streams of whole rows that
// decode on their own, so that the cores can share one large image. Internal to this layer.
#pragma once

#include "codecs/JpegHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecs {

struct JpegStripe {
    std::vector<std::uint8_t> stream;  // the headers with this stripe's height, its intervals, EOI
    JpegHeader header;                 // the stream's header with this stripe's height
    int firstRow = 0;
};

// Up to count stripes of about equal height. Empty when the stream cannot be cut so that each
// stripe decodes to exactly the rows of the whole: no restart interval, more than one scan, a
// progressive or subsampled DCT stream (the decoder smooths colour across rows), intervals
// that do not begin rows, or restart markers missing, misnumbered or past the stream's end.
std::vector<JpegStripe> CutJpegStripes(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                                       int count);

}  // namespace codecs
