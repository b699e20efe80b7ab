// The MFER tag numbers that the library's code names.
#pragma once

namespace quorra {

constexpr int kTagByteOrder = 1;
constexpr int kTagBlockLength = 4;
constexpr int kTagChannels = 5;
constexpr int kTagSequences = 6;
constexpr int kTagWaveformClass = 8;
constexpr int kTagLeadCode = 9;
constexpr int kTagDataType = 10;
constexpr int kTagSamplingRate = 11;
constexpr int kTagResolution = 12;
constexpr int kTagFilter = 17;
constexpr int kTagWaveform = 30;
constexpr int kTagChannelAttribute = 63;
constexpr int kTagValue = 66;

} // namespace quorra
