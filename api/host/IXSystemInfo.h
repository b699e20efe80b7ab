// What the imaging library asks of the main program's system information (global object 1001).
#pragma once

#include "base/CString.h"

namespace corbant {
constexpr int kSystemInfoProgramFolder = 10000;
constexpr int kSystemInfoTempFolder = 10005;
constexpr int kSystemInfoMainLocation = 10021;
} // namespace corbant

class IXSystemInfo {
public:
    virtual ~IXSystemInfo() = default;
    // The value of a numbered key; non-zero when the key is known.
    virtual int GetInfo(int key, CString* value, int index) = 0;
};
