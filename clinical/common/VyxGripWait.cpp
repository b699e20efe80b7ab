#include "common/VyxGripWait.h"

#include "common/VyxGF.h"
#include "common/VyxLog.h"

#include "base/Sleep.h"
#include "base/SyncObject.h"
#include "base/TickCount.h"

#include <cstdarg>

namespace vyx_grip_wait {

// How often the wait looks at the armed flag and the time-out.
constexpr DWORD kArmedPollMs = 1000;

} // namespace vyx_grip_wait

VyxGripWait::VyxGripWait(VyxLog& log, std::atomic<DWORD>& status) : m_log(log), m_status(status) {}

VyxGripWait::~VyxGripWait()
{
    m_bArmed = 0;
    std::lock_guard<std::mutex> lock(m_eventLock);
    if (m_pEvent)
        m_pEvent->Set();
}

void VyxGripWait::Debug(int category, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    m_log.SetLog_DebugInfo(category, text, 1);
}

int VyxGripWait::Grip(DWORD limit, DWORD armedStatus, int assertCategory)
{
    if (m_bArmed) {
        Debug(assertCategory, L"ASSERT GripEx : m_bGripped == TRUE");
        return 0;
    }
    m_status = armedStatus;
    m_dwLimit = limit;
    m_dwStart = GetTickCount();
    m_bArmed = 1;
    Debug(0, L"GripEx : %d", static_cast<int>(limit));
    return 1;
}

void VyxGripWait::CopyFrom(const VyxGripWait& other)
{
    m_dwLimit = other.m_dwLimit.load();
    m_bArmed = other.m_bArmed.load();
}

void VyxGripWait::Reset()
{
    m_dwStart = GetTickCount();
}

bool VyxGripWait::Expired() const
{
    // Unsigned, so that the limit 0xFFFFFFFF never expires.
    return static_cast<DWORD>(GetTickCount() - m_dwStart.load()) > m_dwLimit.load();
}

bool VyxGripWait::WaitArmed(int pumpMessages)
{
    if (pumpMessages) {
        MSG message{};
        while (m_bArmed && !Expired()) {
            VyxGF::PeekMsg(message);
            Sleep(5);
        }
    } else {
        CSyncEvent* event = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_eventLock);
            m_pEvent = std::make_unique<CSyncEvent>(false);
            event = m_pEvent.get();
        }
        // The armed flag is read after the event exists, so a release before it is not lost.
        while (m_bArmed) {
            if (event->Wait(vyx_grip_wait::kArmedPollMs) == syncobject::kWaitObject0 || Expired())
                break;
        }
        std::lock_guard<std::mutex> lock(m_eventLock);
        m_pEvent.reset();
    }
    return m_bArmed.exchange(0) != 0;
}

DWORD VyxGripWait::Wait(int pumpMessages, DWORD timeoutStatus)
{
    if (!m_bArmed) {
        Debug(1, L"Wait Ignore : m_bGripped == FALSE");
        return m_status.load();
    }
    m_dwStart = GetTickCount();
    Debug(0, L"Wait Start : %d", static_cast<int>(m_dwStart.load()));
    if (WaitArmed(pumpMessages))
        m_status = timeoutStatus;
    Debug(0, L"Wait End : %d, STATUS = %d", static_cast<int>(GetTickCount()), static_cast<int>(m_status.load()));
    return m_status.load();
}

void VyxGripWait::Release(DWORD completedStatus, const wchar_t* otherMark)
{
    const DWORD status = m_status.load();
    Debug(0, L"Release [%08d] : %d [%s]", static_cast<int>(GetTickCount()), static_cast<int>(status),
          status == completedStatus ? L"COMPLETED" : otherMark);
    m_bArmed = 0;
    std::lock_guard<std::mutex> lock(m_eventLock);
    if (m_pEvent)
        m_pEvent->Set();
}
