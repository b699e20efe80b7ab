// Ids of the annotation tools' language texts (CVFendrixMLSupport).
#pragma once

namespace fendrixtext {
constexpr unsigned int kTextCalibrationFailed = 1000; // the length and the pixel count must be above 0
constexpr unsigned int kTextCopyRegion = 1002;
constexpr unsigned int kTextConfidential = 1003;
constexpr unsigned int kTextTimeIntensityCurve = 1006;
constexpr unsigned int kTextExportToCsv = 1007;
constexpr unsigned int kTextStartImageMissing = 1008; // the protocol's first image is not in the series
constexpr unsigned int kTextHistogram = 1009;
} // namespace fendrixtext
