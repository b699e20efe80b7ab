// A thread that only lives for a time-out: it ends by itself once the time-out has passed
// since its start or its last ResetTimer, checked every 100 ms; an owner watches it as a
// restartable timer through IsRunning or the clean-back address.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxThread.h"

#include <atomic>

class BREVANT_EXPORT VyxWaitingThread : public VyxThread {
    DECLARE_DYNCREATE(VyxWaitingThread)

public:
    explicit VyxWaitingThread(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);

    void SetTimeout(DWORD timeout) { m_dwTimeout = timeout; }
    void ResetTimer();

protected:
    int RunInstance() override;

private:
    std::atomic<DWORD> m_dwTimeout{15000};
    std::atomic<DWORD> m_dwStart{0};
};
