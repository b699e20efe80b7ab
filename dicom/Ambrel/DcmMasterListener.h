// The listening loop: waits for associations one after another and hands each to a new
// slave listener that works on it in a thread of its own.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmAssocListener.h"

#include <atomic>
#include <mutex>

class CDcmSlaveListener;

class AMBREL_EXPORT CDcmMasterListener : public CDcmAssocListener {
public:
    explicit CDcmMasterListener(CDcmApp* app) : CDcmAssocListener(app) {}

    // Runs the loop on this thread until StopListen (success) or a wait failure other
    // than a refused negotiation, a time-out or a connection lost during negotiation
    // (failure); returns only after every slave thread has finished and the connections
    // still sending their request have been cut, so that `secure` may then go.
    DCMRESULT StartListen(void* userData, const CString& serviceList, int timeout, CDcmSecureSocket* secure);
    void StopListen() { m_bListening = 0; }
    int IsListening() const { return m_bListening; }
    UINT GetSlaveListenerCount() const { return m_nSlaveCount; }

    // Most slave threads running at once; an association beyond it is rejected as a
    // local limit (transient). At least 1.
    void SetMaxSlaveListenerCount(UINT count) { m_nMaxSlaves = count == 0 ? 1 : count; }
    UINT GetMaxSlaveListenerCount() const { return m_nMaxSlaves; }

    // The slave for the association just received (made with new).
    virtual CDcmSlaveListener* CreateSlaveListener() = 0;

protected:
    // Changes the count by exactly one step in the sign's direction; 0 does nothing.
    void SetSlaveListenerCount(int step);

private:
    friend class CDcmSlaveListener;
    bool HandOver(void* userData);

    std::atomic<int> m_bListening{0};
    std::atomic<UINT> m_nSlaveCount{0};
    std::mutex m_lock;
    UINT m_nMaxSlaves = 32;
};
