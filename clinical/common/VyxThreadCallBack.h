// The callback half of a worker thread: what a thread tells its owner while it runs. The
// owner reads the thread's state through the thread object; nothing is reported by default.
#pragma once

#include "common/BrevantExport.h"

class BREVANT_EXPORT VyxThreadCallBack {
public:
    VyxThreadCallBack() = default;
    VyxThreadCallBack(const VyxThreadCallBack&) = default;
    VyxThreadCallBack& operator=(const VyxThreadCallBack&) = default;
    virtual ~VyxThreadCallBack();
};
