// What the imaging library asks of the viewer shell's layout manager (viewer object 5001).
#pragma once

#include "base/CString.h"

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
    // 1 makes the frames take the bars' show states from the bars themselves.
    virtual int GetMode() { return 0; }
    // Reads the layout parameter (1062 special study type text of a monitor, 1066 whether a
    // monitor shows the cine bar); 2 when it answered.
    virtual int GetLayoutParam(int id, int index, void* value, void* extra)
    {
        (void)id; (void)index; (void)value; (void)extra;
        return 0;
    }
};
