/*
 * Carries queued items out on one thread, sleeping while the queue is empty until a push wakes it.
 * Both ways out of the queue, worked or dropped at a stop, end in WorkCompleted, which settles
 * data, counter and event.
 */
#include "common/VyxWorkThread.h"

#include "base/SyncObject.h"

#include <atomic>

IMPLEMENT_DYNCREATE(VyxWorkThread, VyxThread)

VyxWorkThread::VyxWorkThread() : VyxThread(nullptr, 1, nullptr) {}

VyxWorkThread::~VyxWorkThread()
{
    WaitForEnd(INFINITE);  // its body reads the queue
    CSingleLock hold(&m_csQueue, TRUE);
    m_Queue.clear();
}

void VyxWorkThread::PushWork(const void* data, CSyncEvent* event, LONG* counter, int deleteData)
{
    {
        CSingleLock hold(&m_csQueue, TRUE);
        m_Queue.push_back(__WORK_ITEM{data, event, counter, deleteData});
    }
    // Wakes the worker after the lock is released, so it does not run straight into it.
    LeaveIdle();
}

std::optional<__WORK_ITEM> VyxWorkThread::PopWork()
{
    CSingleLock hold(&m_csQueue, TRUE);
    if (m_Queue.empty())
        return std::nullopt;
    const __WORK_ITEM item = m_Queue.front();
    m_Queue.pop_front();
    return item;
}

std::optional<__WORK_ITEM> VyxWorkThread::PopNewest()
{
    CSingleLock hold(&m_csQueue, TRUE);
    if (m_Queue.empty())
        return std::nullopt;
    const __WORK_ITEM item = m_Queue.back();
    m_Queue.pop_back();
    return item;
}

void VyxWorkThread::WorkCompleted(const __WORK_ITEM& item)
{
    // The data is disposed of before the event, so a released waiter finds that already done.
    if (item.bDeleteData)
        DeleteData(item.pData);
    // With a shared counter of 3, the first two items leave 2 and 1 and return; the third reaches
    // 0 and signals.
    if (item.pCounter && std::atomic_ref<LONG>(*item.pCounter).fetch_sub(1) - 1 > 0)
        return;
    if (item.hEvent)
        item.hEvent->Set();
}

void VyxWorkThread::DoWork(const void*) {}

void VyxWorkThread::DeleteData(const void*) {}

int VyxWorkThread::RunInstance()
{
    while (IsRunning()) {
        if (const std::optional<__WORK_ITEM> item = PopWork()) {
            DoWork(item->pData);
            WorkCompleted(*item);
        } else {
            EnterIdle(INFINITE);
        }
    }
    // Most recent first; not worked, but done, so that their waiters are let go.
    while (const std::optional<__WORK_ITEM> item = PopNewest())
        WorkCompleted(*item);
    return EXIT_CODE_DEAD;
}
