// Host services of later stand-ins: the capture manager (1006). It answers without effect
// until it is built.
#pragma once

#include "base/CString.h"

class CXCaptureManager {
public:
    virtual ~CXCaptureManager() = default;
    // The start-up reset of the capture sets.
    virtual int ResetCaptureSets() { return 1; }
};
