// A user-interface thread of the class library with a log object; a derived class supplies
// InitInstance. Widgets live on the program's user-interface thread here, so such a thread
// keeps a message queue and no window.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"

#include "ui/WinThread.h"

class BREVANT_EXPORT VyxUIThread : public CWinThread, public VyxLog {
    DECLARE_DYNCREATE(VyxUIThread)

public:
    VyxUIThread();
    ~VyxUIThread() override;
};
