// The MFER tag numbers that the library's code names.
#pragma once

namespace quorra {

// CMFERFile, CMFERReader and Quorra write these numbers out or keep constants of their own, so a
// change made here does not reach them.
constexpr int kTagByteOrder = 1;
constexpr int kTagVersion = 2;
constexpr int kTagBlockLength = 4;
constexpr int kTagChannels = 5;
constexpr int kTagSequences = 6;
constexpr int kTagWaveformClass = 8;
constexpr int kTagLeadCode = 9;
constexpr int kTagDataType = 10;
constexpr int kTagSamplingRate = 11;
constexpr int kTagResolution = 12;
constexpr int kTagFilter = 17;
constexpr int kTagComment = 22;
constexpr int kTagManufacturer = 23;
// Ends a frame when a file is parsed; later items belong to the next one.
constexpr int kTagWaveform = 30;
// PrepareWave expects as many of these as tag 5 announces.
constexpr int kTagChannelAttribute = 63;
constexpr int kTagPreamble = 64;
constexpr int kTagValue = 66;
constexpr int kTagPatientName = 129;
constexpr int kTagPatientId = 130;
constexpr int kTagPatientAge = 131;
constexpr int kTagPatientSex = 132;
constexpr int kTagMeasurementTime = 133;

} // namespace quorra
