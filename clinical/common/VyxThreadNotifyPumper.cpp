#include "common/VyxThreadNotifyPumper.h"

#include "common/VyxThreadNotify.h"

#include <new>

IMPLEMENT_DYNCREATE(VyxThreadNotifyPumper, VyxThread)

VyxThreadNotifyPumper::VyxThreadNotifyPumper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : VyxThread(parent, inheritPrefix, prefix)
{
}

VyxThreadNotifyPumper::~VyxThreadNotifyPumper()
{
    WaitForEnd(INFINITE);  // its body reads the queue
    ClearNotify();
}

LONG VyxThreadNotifyPumper::PushNotify(VyxThreadNotify* record, LRESULT result)
{
    if (!IsCallbackEnabled())
        return PUMP_DISABLED;
    std::unique_ptr<VyxThreadNotify> copy(new (std::nothrow) VyxThreadNotify);
    if (!copy)
        return PUMP_NO_MEMORY;
    if (!copy->Copy(record, result))
        return PUMP_NOT_COPIED;
    CSingleLock hold(&m_csQueue, TRUE);
    m_Queue.push_back(std::move(copy));
    return PUMP_QUEUED;
}

LONG VyxThreadNotifyPumper::PushNotify(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2,
                                       LPCTSTR text1, LPCTSTR text2, LRESULT result)
{
    if (!IsCallbackEnabled())
        return PUMP_DISABLED;
    VyxThreadNotify record;
    record.GenerateAll(code, long1, long2, pointer1, pointer2, text1, text2);
    return PushNotify(&record, result);
}

void VyxThreadNotifyPumper::ClearNotify()
{
    CSingleLock hold(&m_csQueue, TRUE);
    m_Queue.clear();
}

std::unique_ptr<VyxThreadNotify> VyxThreadNotifyPumper::PopNotify()
{
    CSingleLock hold(&m_csQueue, TRUE);
    if (m_Queue.empty())
        return nullptr;
    std::unique_ptr<VyxThreadNotify> head = std::move(m_Queue.front());
    m_Queue.pop_front();
    return head;
}

int VyxThreadNotifyPumper::RunInstance()
{
    if (IsTerminate())
        return EXIT_CODE_DEAD;
    while (!IsTerminate()) {
        // Delivered without the queue lock, so a receiver may push again.
        if (std::unique_ptr<VyxThreadNotify> copy = PopNotify())
            CallBack(copy.get());
        else
            EnterIdle(1);
    }
    return EXIT_CODE_DEAD;
}
