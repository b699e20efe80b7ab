// The commands that show or hide a view's batch bar, one pair for each of the six kinds of
// batch the batch component makes.
#pragma once

namespace corbant {

constexpr unsigned int kBatchBarShow1 = 45009;
constexpr unsigned int kBatchBarHide1 = 45010;
constexpr unsigned int kBatchBarShow2 = 45011;
constexpr unsigned int kBatchBarHide2 = 45012;
constexpr unsigned int kBatchBarShow3 = 45013;
constexpr unsigned int kBatchBarHide3 = 45014;
constexpr unsigned int kBatchBarShow4 = 45015;
constexpr unsigned int kBatchBarHide4 = 45016;
constexpr unsigned int kBatchBarShow5 = 45017;
constexpr unsigned int kBatchBarHide5 = 45018;
constexpr unsigned int kBatchBarShow6 = 45019;
constexpr unsigned int kBatchBarHide6 = 45020;

} // namespace corbant
