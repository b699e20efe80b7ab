// Module messages that the viewer sends to the study-list and worklist modules (Send and
// Request); the answer records are those the messages name.
#pragma once

#include "base/Types.h"

namespace corbant {
// Show the worklist; no data.
constexpr UINT kMsgShowWorklist = 1716;
// Open the next exam; data: the next-exam record.
constexpr UINT kMsgOpenNextExam = 1731;
// Read an entry of the user profile; data: the request document.
constexpr UINT kMsgReadUserProfile = 1514;
// Whether a study's information comes in the third form; p2: the study key, p3: the answer.
constexpr UINT kRequestThirdAction = 1809;
} // namespace corbant
