// A controllable worker on the class library's thread object: created suspended, started,
// paused, resumed and stopped by its owner. Its work runs in OnVyxWinThread_Run, which loops
// while EnterCriticalsection answers TRUE and idles between units; it reports with
// notification records to a function or a window (sent), and tells its owner that it has
// ended through a clean-back address or function. The object deletes itself when its thread
// ends. A thread is never killed: a stop that times out leaves the object to its thread,
// which runs down, reports through the clean-back and deletes itself.
#pragma once

#include "common/BrevantExport.h"
#include "common/VyxLog.h"

#include "base/CriticalSection.h"
#include "ui/WinThread.h"

#include <atomic>
#include <memory>

class VyxWinThread;
class VyxWinThreadNotify;

using VyxWINTHREAD_CLEANBACK = void (*)(VyxWinThread* thread, DWORD code, DWORD_PTR user);
using VyxWINTHREAD_NOTIFY = LONG (*)(VyxWinThreadNotify* record, DWORD_PTR user);

enum VyxTHREAD_STATUS : int {
    VyxTHREAD_STATUS_NOTSTARTED = 0,
    VyxTHREAD_STATUS_RUNNING = 1,
    VyxTHREAD_STATUS_PAUSED = 2,
};

class BREVANT_EXPORT VyxWinThread : public CWinThread, public VyxLog {
    DECLARE_DYNCREATE(VyxWinThread)

public:
    enum : DWORD { EXIT_CODE_DEAD = 0xDEAD, STOP_HANDSHAKE_MS = 10000 };

    VyxWinThread();
    // Reports through a clean-back still set, then signals idle, stop-acknowledged, destroyed.
    ~VyxWinThread() override;

    // Null for a class record that is not this class or one derived from it.
    static VyxWinThread* Create(const CRuntimeClass* threadClass, VyxLog* parent = nullptr, LPCTSTR prefix = nullptr);

    BOOL Start();
    void Pause();
    void Resume();
    // TRUE when the object was destroyed within the time-out; afterwards (either way) the
    // owner must not touch it.
    BOOL Stop(DWORD timeout);
    int IsRunning() const { return m_bRunning.load(); }
    void EnableNotify(int enable) { m_bNotifyEnabled = enable; }

    void UseNotifyMessage(HWND window, UINT message, DWORD_PTR user);
    void UseNotifyFunction(VyxWINTHREAD_NOTIFY function, DWORD_PTR user);
    void UseCleanbackAddress(VyxWinThread** address);
    void UseCleanbackFunction(VyxWINTHREAD_CLEANBACK function, DWORD_PTR user);

    BOOL InitInstance() override;
    int Run() override;

protected:
    VyxTHREAD_STATUS GetStatus() const { return static_cast<VyxTHREAD_STATUS>(m_nStatus.load()); }
    LONG SendThreadNotify(VyxWinThreadNotify* record);
    LONG SendThreadNotify(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2, LPCTSTR text1,
                          LPCTSTR text2);
    BOOL EnterCriticalsection();
    void LeaveCriticalsection();
    void EnterIdle(DWORD timeout);
    void LeaveIdle();

    virtual int OnVyxWinThread_Run();
    virtual BOOL OnVyxWinThread_PrepareStart();
    virtual void OnVyxWinThread_PrepareStop();
    virtual void OnVyxWinThread_Paused();
    virtual void OnVyxWinThread_Resumed();
    // FALSE keeps the record from the receiver, with a result of its own.
    virtual BOOL OnVyxWinThread_SendThreadNotify(VyxWinThreadNotify* record, LONG& result);

private:
    struct Shared;
    void ReportCleanback();

    VyxWINTHREAD_CLEANBACK m_pfnCleanback = nullptr;
    DWORD_PTR m_dwCleanbackUser = 0;
    VyxWinThread** m_ppCleanback = nullptr;
    VyxWINTHREAD_NOTIFY m_pfnNotify = nullptr;
    HWND m_hNotifyWnd = nullptr;
    UINT m_nNotifyMsg = 0;
    DWORD_PTR m_dwNotifyUser = 0;
    std::shared_ptr<Shared> m_pShared;  // the events, shared with a Stop that outlives the object
    CCriticalSection m_csStep;
    std::atomic<LONG> m_nHold{0};
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_nStatus{VyxTHREAD_STATUS_NOTSTARTED};
    std::atomic<int> m_bNotifyEnabled{1};
};
