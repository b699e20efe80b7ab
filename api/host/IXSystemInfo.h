// The main program's system information (global object 1001), in slot order: values by key
// 10000 to 10086 under the object's own re-entrant lock.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

namespace corbant {
constexpr int kSystemInfoProgramFolder = 10000;
constexpr int kSystemInfoRenderThreads = 10001;
constexpr int kSystemInfoTempFolder = 10005;
constexpr int kSystemInfoMainLocation = 10021;
} // namespace corbant

class IXSystemInfo {
public:
    virtual ~IXSystemInfo() = default;
    // The key fixes the types behind the pointers; an unknown key writes nothing. Always 1.
    virtual int GetInfo(UINT key, void* out1, void* out2) = 0;
    virtual int SetInfo(UINT key, void* in1, void* in2) = 0;
    virtual int Reserved3(int) { return 1; }
    virtual int Reserved4() { return 1; }
    virtual int GetRunType() = 0;
    virtual CString ConvertToothList(CString result, CString toothList, CString templateName) { return result; }
    virtual double GetMemoryBudget() = 0;
    virtual int IsShiftDelayEnabled() = 0;
    virtual void SetReservedFlag(int) {}
    virtual int WriteEpicEvent(CString event, CString userId, CString accessionNumber) { return 1; }
};
