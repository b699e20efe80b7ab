// A waiter for the notifications of worker threads. The caller grips it with a time-out,
// points a worker's callback target at it and waits; tables map notification codes to a
// function or to a status change (restart the time-out, release with a status, or only set
// the status), so one waiter follows a whole conversation with a worker.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"
#include "common/VyxThreadCallBack.h"
#include "common/VyxThreadNotify.h"

#include "base/CriticalSection.h"
#include "base/Types.h"

#include <atomic>
#include <memory>
#include <unordered_map>

class VyxGripWait;

struct __VyxTHREAD_NOTIFYMAP {
    int nKind = 0;  // 1 function entry, 0 status entry
    DWORD dwNotifyCode = 0;
    DWORD dwStatus = 0;
    int nAction = 0;  // status entry: 1 restart the time-out, 2 release, else set the status
    VyxTHREAD_CALLBACK pfnCallBack = nullptr;
    DWORD_PTR dwUser = 0;
};

class BREVANT_EXPORT VyxThreadNotifyGripper : public VyxLog {
public:
    enum : DWORD {
        STATUS_IDLE = 0xF0000000u,
        STATUS_GRIPPED = 0xF0000001u,
        STATUS_CANCELED = 0xF0000002u,
        STATUS_TIMEOUT = 0xF0000003u,
        STATUS_COMPLETED = 0xF0000004u,
    };
    enum { ACTION_RESET = 1, ACTION_RELEASE = 2, ACTION_SET = 0 };

    explicit VyxThreadNotifyGripper(VyxLog* parent = nullptr, int inheritPrefix = 0, LPCTSTR prefix = nullptr);
    ~VyxThreadNotifyGripper() override;
    VyxThreadNotifyGripper(const VyxThreadNotifyGripper&) = delete;
    VyxThreadNotifyGripper& operator=(const VyxThreadNotifyGripper&) = delete;

    void AddNotifyMap(DWORD code, VyxTHREAD_CALLBACK function, DWORD_PTR user);
    void AddStatusMap(DWORD code, DWORD status, int action);
    void ClearNotifyMap();
    void SetDefaultNotifyProc(VyxTHREAD_CALLBACK function, DWORD_PTR user);
    void AlwayUseDefaultCallback(int always) { m_bAlwaysDefault = always; }
    void UseMessagePeek(int peek) { m_bPeekMessage = peek; }
    void SetStatus(DWORD status) { m_dwStatus = status; }
    static VyxTHREAD_CALLBACK GetThreadCallBackProc() { return &_ThreadCallBackEntry; }

    BOOL GripEx(DWORD timeout);
    BOOL Grip() { return GripEx(m_dwDefaultTimeout); }
    void SetGripTime(DWORD timeout) { m_dwDefaultTimeout = timeout; }
    DWORD Wait();
    void Release();
    void ReleaseEx(DWORD status);
    void Cancel() { ReleaseEx(STATUS_CANCELED); }
    void Reset();

    DWORD GetStatus() const { return m_dwStatus.load(); }
    BOOL IsIdle() const { return GetStatus() == STATUS_IDLE; }
    BOOL IsGripped() const { return GetStatus() == STATUS_GRIPPED; }
    BOOL IsCanceled() const { return GetStatus() == STATUS_CANCELED; }
    BOOL IsTimeout() const { return GetStatus() == STATUS_TIMEOUT; }
    BOOL IsCompleted() const { return GetStatus() == STATUS_COMPLETED; }
    // Read it once the wait is over: workers write it while gripped.
    VyxThreadNotify& GetLastNotify() { return m_LastNotify; }

    virtual BOOL TranslateNotify(VyxThreadNotify* record, LONG& result);
    static LONG _ThreadCallBackEntry(VyxThreadNotify* record, DWORD_PTR waiter);

private:
    void ApplyStatusEntry(const __VyxTHREAD_NOTIFYMAP& entry, VyxThreadNotify* record);

    std::atomic<DWORD> m_dwStatus{STATUS_IDLE};
    DWORD m_dwDefaultTimeout = 0xFFFFFFFFu;
    VyxThreadNotify m_LastNotify;
    int m_bAlwaysDefault = 0;
    VyxTHREAD_CALLBACK m_pfnDefault = nullptr;
    DWORD_PTR m_dwDefaultUser = 0;
    int m_bPeekMessage = 1;
    CCriticalSection m_csTable;
    std::unordered_map<DWORD, __VyxTHREAD_NOTIFYMAP> m_Map;
    std::unique_ptr<VyxGripWait> m_pWait;
};
