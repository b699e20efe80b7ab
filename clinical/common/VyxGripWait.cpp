#include "common/VyxGripWait.h"

#include "common/VyxGF.h"

#include "base/Sleep.h"
#include "base/SyncObject.h"
#include "base/TickCount.h"

VyxGripWait::VyxGripWait() = default;

VyxGripWait::~VyxGripWait() { Release(); }

void VyxGripWait::Arm(DWORD limit)
{
    m_dwLimit = limit;
    m_dwStart = GetTickCount();
    m_bArmed = 1;
}

void VyxGripWait::Reset() { m_dwStart = GetTickCount(); }

bool VyxGripWait::Expired() const
{
    // Unsigned, so that the limit 0xFFFFFFFF never expires.
    return static_cast<DWORD>(GetTickCount() - m_dwStart.load()) > m_dwLimit.load();
}

bool VyxGripWait::Wait(int pumpMessages)
{
    m_dwStart = GetTickCount();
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
            if (event->Wait(1000) == syncobject::kWaitObject0 || Expired())
                break;
        }
        std::lock_guard<std::mutex> lock(m_eventLock);
        m_pEvent.reset();
    }
    return m_bArmed.exchange(0) != 0;
}

void VyxGripWait::Release()
{
    m_bArmed = 0;
    std::lock_guard<std::mutex> lock(m_eventLock);
    if (m_pEvent)
        m_pEvent->Set();
}
