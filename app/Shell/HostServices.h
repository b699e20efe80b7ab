// Host services of later stand-ins: the capture manager (1006), the information from the
// server (1014) and the setting manager (1010). Each answers without effect until it is built.
#pragma once

#include "base/CString.h"

class CXCaptureManager {
public:
    virtual ~CXCaptureManager() = default;
    // The start-up reset of the capture sets.
    virtual int ResetCaptureSets() { return 1; }
};

class CXInfoFromServer {
public:
    virtual ~CXInfoFromServer() = default;
    virtual CString GetUserId() { return CString(); }
    // The site's country code.
    virtual CString ToothNotation() { return CString(); }
};

class CXSettingManager {
public:
    virtual ~CXSettingManager() = default;
    // The viewer configuration comes with the medium's profile; start-up loads an empty one.
    virtual int LoadSetting() { return 1; }
    // Saves and releases the configuration document before the viewer module goes.
    virtual int SaveSetting() { return 1; }
};
