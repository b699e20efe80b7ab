// What the imaging library asks of the viewer shell's layout manager (viewer object 5001).
#pragma once

#include "base/CString.h"

class CVDataUnit;
class CVFunctionUnit;

namespace corbant {
constexpr int kViewerLayoutManager = 5001;
// A frame was viewed: first the address of the series' changed flag, then the instance's,
// then the study instance UID.
constexpr int kLayoutViewedStateChanged = 8105;
} // namespace corbant

class IVLayoutManager {
public:
    virtual ~IVLayoutManager() = default;
    virtual int DoCommand(int command, void* first, void* second, CString text) = 0;
    // The function unit of that name in the virtual monitor that shows the data unit.
    virtual CVFunctionUnit* FindFUOfData(CVDataUnit* /*unit*/, CString /*name*/) { return nullptr; }
    // One option of the default layout rules for a list of modalities ("CT|PR|").
    virtual void GetDefaultLayoutOption(CString& value, CString /*modalities*/, int /*option*/) { value.Empty(); }
};
