/*
 * Waits in steps of at most 100 ms and ends once more than the time-out has passed since the last
 * restart, or on a stop request.
 */
#include "common/VyxWaitingThread.h"

#include "common/VyxGF.h"

#include "base/TickCount.h"

IMPLEMENT_DYNCREATE(VyxWaitingThread, VyxThread)

VyxWaitingThread::VyxWaitingThread(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxThread(parent, inheritPrefix, prefix)
{
}

void VyxWaitingThread::ResetTimer() { m_dwStart = GetTickCount(); }

int VyxWaitingThread::RunInstance()
{
    // Counts from the start of the work, not from construction, where the start tick is still 0.
    ResetTimer();
    if (IsTerminate())
        return EXIT_CODE_DEAD;
    MSG message{};
    for (;;) {
        VyxGF::PeekMsg(message);
        EnterIdle(100);
        // Unsigned subtraction survives a wrap of the tick count: start 0xFFFFFF00 and now 0x100
        // give 0x200, so 512 ms.
        if (static_cast<DWORD>(GetTickCount() - m_dwStart.load()) > m_dwTimeout.load() || IsTerminate())
            break;
    }
    return EXIT_CODE_DEAD;
}
