// Module message 1722 to the study-list module: the text of a study status.
#pragma once

#include "base/CString.h"

namespace corbant {
constexpr unsigned int kMsgStudyStatusText = 1722;
} // namespace corbant

// Passed by address; a result of 0 means the module filled it.
struct StudyStatusRecord {
    void* worklistObject = nullptr;  // the study list's handle of the study
    int statusCode = -1;             // in and out
    int addendumStatus = -1;         // in
    CString statusText;              // out
};
