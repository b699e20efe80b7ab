// Host services of later stand-ins: the capture manager (1006). It answers without effect
// until it is built.
#pragma once

#include "api/host/IXCaptureManager.h"
#include "base/CString.h"

// The viewer reaches it as IXCaptureManager (object 1006), so it answers that interface.
class CXCaptureManager : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return false; }
    // The start-up reset of the capture sets.
    virtual int ResetCaptureSets() { return 1; }
};
