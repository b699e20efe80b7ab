/*
 * Accepts log calls without storing them and times named operations between a start and a stop
 * call. CheckPerformance keeps one timer per name in a list guarded by a lock, and the level that
 * enables it comes from the registered global log manager, which need not be this object.
 */
#include "Shell/XLogManager.h"

#include "Shell/AppTrace.h"
#include "Shell/HostGlobals.h"
#include "api/framework/XEvalTime.h"

CXLogManager::CXLogManager() { ZeltoTrace(L"CXLogManager::CXLogManager\n"); }

CXLogManager::~CXLogManager() = default;

int CXLogManager::WriteLog(int, int, LPCWSTR, LPCWSTR, LPCWSTR) { return 1; }

int CXLogManager::CurrentLevel()
{
    auto* log = static_cast<IXLogManager*>(GetHostGlobalObjectFn(corbant::kGlobalLogManager));
    // With no manager registered the level is 0, which keeps timing off.
    return log != nullptr ? log->GetLogLevel() : 0;
}

int CXLogManager::CheckPerformance(LPCWSTR name, BOOL start, int stop)
{
    if (CurrentLevel() < 3 || name == nullptr)
        return 0;
    CSingleLock lock(&m_performanceLock, TRUE);
    auto found = m_performance.begin();
    while (found != m_performance.end() && found->name != name)
        ++found;
    // Stop wins over start when both are given; stopping an unknown name does nothing and still
    // returns 1.
    if (stop == 1) {
        if (found != m_performance.end()) {
            const double seconds = found->timer->GetElapsedTime(1);
            CString line;
            line.Format(L"[%.2f] %s", seconds, name);
            WriteLog(3, 2, L"Viewer", L"Performance", line);
            m_performance.erase(found);
        }
    } else if (start) {
        // Starting a running name restarts its timer, so names stay unique.
        if (found == m_performance.end())
            m_performance.push_back({CString(name), std::make_unique<CXEvalTime>()});
        else
            found->timer->RestartTimer();
    }
    return 1;
}

int CXLogManager::GetPerformanceCount()
{
    CSingleLock lock(&m_performanceLock, TRUE);
    return static_cast<int>(m_performance.size());
}
