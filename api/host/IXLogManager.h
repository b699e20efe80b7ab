// The log manager of the main program (global object 1004). In this system its entries are
// written nowhere; the libraries' diagnostics go through the trace helpers.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/Types.h"

class CORBANT_EXPORT IXLogManager {
public:
    virtual ~IXLogManager() = default;
    virtual int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) = 0;
    virtual int Initialize() { return 1; }
    virtual int SetOption(int) { return 1; }
    virtual int GetLogLevel() { return 2; }
    // Named performance timers: start, restart or stop (stop wins); 0 below level 3.
    virtual int CheckPerformance(LPCWSTR name, BOOL start, int stop) { return 0; }
};
