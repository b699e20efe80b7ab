// The wait of the grippers: armed by the waiting thread, released by another thread or a
// callback, bounded by a limit counted from a start tick that the releasing side may move.
// Pumping waits handle the caller's window messages every 5 ms; blocking waits sleep on an
// event that a release sets, checked every second against the limit.
#pragma once

#include "common/BrevantExport.h"

#include "base/Types.h"

#include <atomic>
#include <memory>
#include <mutex>

class CSyncEvent;

class BREVANT_EXPORT VyxGripWait {
public:
    VyxGripWait();
    // Wakes a wait still in progress.
    ~VyxGripWait();
    VyxGripWait(const VyxGripWait&) = delete;
    VyxGripWait& operator=(const VyxGripWait&) = delete;

    void Arm(DWORD limit);
    int IsArmed() const { return m_bArmed.load(); }
    void Disarm() { m_bArmed = 0; }
    DWORD GetLimit() const { return m_dwLimit.load(); }
    void SetLimit(DWORD limit) { m_dwLimit = limit; }
    DWORD GetStartTick() const { return m_dwStart.load(); }
    // The limit counts from now.
    void Reset();
    // Blocks while armed and within the limit; true when it ended armed (timed out).
    bool Wait(int pumpMessages);
    // Disarms and wakes the waiting side.
    void Release();

private:
    bool Expired() const;

    std::atomic<int> m_bArmed{0};
    std::atomic<DWORD> m_dwLimit{0xFFFFFFFFu};
    std::atomic<DWORD> m_dwStart{0};
    std::mutex m_eventLock;  // a release never sets an event that the waiting side closed
    std::unique_ptr<CSyncEvent> m_pEvent;
};
