// The wait of the grippers: armed by the waiting thread, released by another thread or a
// callback, bounded by a limit counted from a start tick that the releasing side may move.
// Pumping waits handle the caller's window messages every 5 ms; blocking waits sleep on an
// event that a release sets, checked every second against the limit. Each step writes its
// debug line into the gripper's log.
#pragma once

#include "common/BrevantExport.h"

#include "base/Types.h"

#include <atomic>
#include <memory>
#include <mutex>

class CSyncEvent;
class VyxLog;

class BREVANT_EXPORT VyxGripWait {
public:
    // The gripper's log and status word; both outlive this object.
    VyxGripWait(VyxLog& log, std::atomic<DWORD>& status);
    // Wakes a wait still in progress.
    ~VyxGripWait();
    VyxGripWait(const VyxGripWait&) = delete;
    VyxGripWait& operator=(const VyxGripWait&) = delete;

    // 0, with the assertion line in assertCategory, when already armed.
    int Grip(DWORD limit, DWORD armedStatus, int assertCategory);
    // The status once the wait is over; timeoutStatus when it ended armed.
    DWORD Wait(int pumpMessages, DWORD timeoutStatus);
    // Disarms and wakes the waiting side; the line marks completedStatus with "COMPLETED".
    void Release(DWORD completedStatus, const wchar_t* otherMark);
    int IsArmed() const { return m_bArmed.load(); }
    DWORD GetLimit() const { return m_dwLimit.load(); }
    // Takes over another wait's armed state and limit (not its waiter).
    void CopyFrom(const VyxGripWait& other);
    // The limit counts from now.
    void Reset();

private:
    bool Expired() const;
    bool WaitArmed(int pumpMessages);
    void Debug(int category, const wchar_t* format, ...);

    VyxLog& m_log;
    std::atomic<DWORD>& m_status;
    std::atomic<int> m_bArmed{0};
    std::atomic<DWORD> m_dwLimit{0xFFFFFFFFu};
    std::atomic<DWORD> m_dwStart{0};
    std::mutex m_eventLock;  // a release never sets an event that the waiting side closed
    std::unique_ptr<CSyncEvent> m_pEvent;
};
