// What a JPEG stream says about itself, read from its markers without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codecs {

enum class JpegProcess {
    Baseline,     // SOF0: 8-bit sequential DCT, Huffman
    Extended,     // SOF1: 8- or 12-bit sequential DCT, Huffman
    Progressive,  // SOF2
    Lossless,     // SOF3: processes 14 and 15
    Other,        // hierarchical or arithmetic-coded forms, which no decoder here handles
};

struct JpegHeader {
    JpegProcess process = JpegProcess::Other;
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    int maxHorizontalSampling = 1;
    int maxVerticalSampling = 1;
    int predictor = 0;  // selection value of a lossless stream's first scan, 0 when unknown

    // True when any component is subsampled relative to the largest factors.
    bool IsSubsampled() const { return maxHorizontalSampling > 1 || maxVerticalSampling > 1; }
    bool IsDct() const
    {
        return process == JpegProcess::Baseline || process == JpegProcess::Extended ||
               process == JpegProcess::Progressive;
    }
};

// Scans the markers up to the first scan header. False when the stream does not start with
// SOI, ends before a frame header, or a marker segment runs past the end of the data.
bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, JpegHeader& header);

}  // namespace codecs
