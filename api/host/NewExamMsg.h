// The new-exam record of module message 1544: which study the viewer now shows with its
// series; the sender frees it after the call.
#pragma once

#include "base/CString.h"

namespace corbant {
constexpr int kMsgOpenNewExam = 1544;
} // namespace corbant

struct _NEWEXAM_MSG {
    void* context = nullptr;  // the study's server data handle
    CString studyKey;
    int kind = 3;
    int reserved = 0;
};
