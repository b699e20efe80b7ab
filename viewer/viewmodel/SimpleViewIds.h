// The parameter ids the simple and fusion views, their parameters and containers exchange.
#pragma once

namespace simpleview {

enum : unsigned int {
    kLayout = 10000,
    kWheelPage = 10002,
    kSyncAll = 10004,
    kMarkAll = 10006,
    kMarkInvert = 10007,
    kSyncAllToo = 10008,
    kZoom = 10101,
    kPan = 10102,
    kViewRect = 10104,
    kMark = 10401,
    kImagePosition = 10408,
    kDirections = 10409,
    kImageSize = 10411,
    kNewImage = 10412,
    kRedrawAfter = 10414,
    kStartIndex = 10419,
    kNoImage = 10424,
    kFit = 10460,
    kModality = 10493,
    kConfidential = 10495,
    kCurrentImage = 10501,
    kShowCurrent = 10502,
    kFuseNow = 10503,
    kBlendPercent = 10504,
    kFusedBitmap = 10505,
    kWindowWidth = 10701,
    kWindowLevel = 10702,
    kPixelSpacing = 10800,
};

// Fused mode: both images blended, neither shown alone.
inline bool IsFusedPercent(int percent)
{
    return percent >= 2 && percent <= 99;
}

} // namespace simpleview
