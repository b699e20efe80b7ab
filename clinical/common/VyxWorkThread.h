// A single worker with a first-in first-out queue of work items. Any thread pushes an item
// with an optional event and shared countdown; the worker carries items out one after the
// other through DoWork. An item is done when its counter reaches 0 (or it has none): then its
// event is signalled. Items still queued at a stop are not worked, but they are done all the
// same (their data handed to DeleteData first), so nobody waits on them for ever.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxThread.h"

#include "base/CriticalSection.h"

#include <deque>
#include <optional>

class CSyncEvent;

struct __WORK_ITEM {
    const void* pData = nullptr;
    CSyncEvent* hEvent = nullptr;
    LONG* pCounter = nullptr;  // decremented atomically
    int bDeleteData = 0;
};

class BREVANT_EXPORT VyxWorkThread : public VyxThread {
    DECLARE_DYNCREATE(VyxWorkThread)

public:
    VyxWorkThread();
    // Drops what is still queued without working or signalling it.
    ~VyxWorkThread() override;

    void PushWork(const void* data, CSyncEvent* event, LONG* counter, int deleteData);

protected:
    std::optional<__WORK_ITEM> PopWork();
    void WorkCompleted(const __WORK_ITEM& item);
    virtual void DoWork(const void* data);
    virtual void DeleteData(const void* data);
    int RunInstance() override;

private:
    std::optional<__WORK_ITEM> PopNewest();

    CCriticalSection m_csQueue;
    std::deque<__WORK_ITEM> m_Queue;
};
