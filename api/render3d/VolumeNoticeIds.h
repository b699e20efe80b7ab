// Parameter ids sent to every parameter related to a data unit when its volume arrives.
#pragma once

namespace corbant {

constexpr unsigned int kVolumeNoticeReset = 10416;   // the old volume is no longer valid
constexpr unsigned int kVolumeNoticeNew = 10417;     // value: the new volume's raw-volume member
constexpr unsigned int kVolumeNoticeWanted = 10480;  // get: whether the parameter wants the two above

} // namespace corbant
