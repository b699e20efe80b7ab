// A worker thread that owns a queue of notification copies: a worker whose callback target
// points here hands over a copy and goes on at once; this thread delivers the copies in
// arrival order through its own callback target. That target's enabled flag is also the
// intake switch.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxThread.h"

#include "base/CriticalSection.h"

#include <deque>
#include <memory>

class VyxThreadNotify;

class BREVANT_EXPORT VyxThreadNotifyPumper : public VyxThread {
    DECLARE_DYNCREATE(VyxThreadNotifyPumper)

public:
    enum : LONG { PUMP_DISABLED = 1, PUMP_QUEUED = 0, PUMP_NO_MEMORY = -401, PUMP_NOT_COPIED = -107 };

    explicit VyxThreadNotifyPumper(VyxLog* parent = nullptr, int inheritPrefix = 1, LPCTSTR prefix = nullptr);
    // Empties the queue; the owner stops the thread first.
    ~VyxThreadNotifyPumper() override;

    // 1 when disabled, -401 without memory for the copy, -107 for a record that cannot be
    // copied, 0 when queued. The copy replies to a sender of the current message with result.
    LONG PushNotify(VyxThreadNotify* record, LRESULT result);
    LONG PushNotify(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2, LPCTSTR text1,
                    LPCTSTR text2, LRESULT result);
    void ClearNotify();

protected:
    int RunInstance() override;

private:
    std::unique_ptr<VyxThreadNotify> PopNotify();

    CCriticalSection m_csQueue;
    std::deque<std::unique_ptr<VyxThreadNotify>> m_Queue;
};
