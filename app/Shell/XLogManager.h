// The log manager (global object 1004): keeps no log; its level is fixed at 2 and its named
// performance timers run only at level 3 or more.
#pragma once

#include "api/host/IXLogManager.h"
#include "base/CString.h"
#include "base/CriticalSection.h"

#include <memory>
#include <vector>

class CXEvalTime;

class CXLogManager : public IXLogManager {
public:
    CXLogManager();
    ~CXLogManager() override;
    CXLogManager(const CXLogManager&) = delete;
    CXLogManager& operator=(const CXLogManager&) = delete;

    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override;
    int Initialize() override { return 1; }
    int SetOption(int) override { return 1; }
    int GetLogLevel() override { return m_nLogLevel; }
    int CheckPerformance(LPCWSTR name, BOOL start, int stop) override;

    // The named timers now running (tests).
    int GetPerformanceCount();

protected:
    // The level read by CheckPerformance: the one found through the global-object lookup.
    virtual int CurrentLevel();
    int m_nLogLevel = 2;

private:
    struct PerformanceItem {
        CString name;
        std::unique_ptr<CXEvalTime> timer;
    };
    std::vector<PerformanceItem> m_performance;
    CCriticalSection m_performanceLock;
};
