// The log manager of the main program (global object 1004). In this system its entries are
// written nowhere; the libraries' diagnostics go through the trace helpers.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Types.h"

class CORBANT_EXPORT IXLogManager {
public:
    virtual ~IXLogManager() = default;
    virtual int WriteLog(int kind, int level, LPCWSTR source, LPCWSTR text, LPCWSTR extra) = 0;
};
