// Parameter ids of the batch parameter (CVParamBatch). The six values belong to the
// batch-making tools; the parameter only keeps them.
#pragma once

namespace corbant {

constexpr unsigned int kBatchHandle = 45000;
constexpr unsigned int kBatchScout = 45001;         // a CVDib: the scout picture of one batch image
constexpr unsigned int kBatchFirstValue = 45003;    // int
constexpr unsigned int kBatchSecondValue = 45004;   // double
constexpr unsigned int kBatchThirdValue = 45005;    // double
constexpr unsigned int kBatchFourthValue = 45006;   // int
constexpr unsigned int kBatchSixthValue = 45007;    // double
constexpr unsigned int kBatchObject = 45008;
constexpr unsigned int kBatchActiveTool = 45009;    // extra: the tool's owner
constexpr unsigned int kBatchEnd = 45031;           // heard by the batch tools: the batch ends

} // namespace corbant
