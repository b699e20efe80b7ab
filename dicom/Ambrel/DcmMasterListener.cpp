#include "Ambrel/DcmMasterListener.h"

#include "Ambrel/DcmSecureSocket.h"
#include "Ambrel/DcmSlaveListener.h"
#include "dicomkit/McAssociation.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// How often the ended loop looks whether its last connection has ended.
constexpr int kSlaveEndPollMs = 1000;

// What a slave thread gets; owned by the thread.
struct SlaveStart {
    virtual ~SlaveStart() = default;
    void* userData = nullptr;
    std::unique_ptr<CDcmSlaveListener> slave;
    CDcmMasterListener* master = nullptr;
};

bool GoesOnWaiting(MC_STATUS status)
{
    return status == MC_ASSOCIATION_REJECTED || status == MC_TIMEOUT || status == MC_NEGOTIATION_ABORTED;
}

} // namespace

void CDcmMasterListener::SetSlaveListenerCount(int step)
{
    if (step == 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (step > 0)
        ++m_nSlaveCount;
    else
        --m_nSlaveCount;
}

// Hands the association just received to a new slave thread. False only when the
// slave could not be made or started; the association is then refused.
bool CDcmMasterListener::HandOver(void* userData)
{
    if (GetSlaveListenerCount() >= m_nMaxSlaves) {
        Reject(TRANSIENT_LOCAL_LIMIT_EXCEEDED);
        m_nAssocId = 0;
        return false;
    }
    SetSlaveListenerCount(1);
    auto start = std::make_unique<SlaveStart>();
    start->userData = userData;
    start->slave.reset(CreateSlaveListener());
    start->master = this;
    // The slave owns the association now; the master never closes it.
    m_nAssocId = 0;
    if (!start->slave) {
        SetSlaveListenerCount(-1);
        return false;
    }
    try {
        std::thread([record = start.get()] {
            std::unique_ptr<SlaveStart> owned(record);
            owned->slave->ProcessAssociation(owned->userData);
            CDcmMasterListener* master = owned->master;
            owned->slave.reset();
            master->SetSlaveListenerCount(-1);
        }).detach();
        start.release();
    } catch (const std::system_error&) {
        // No thread: refuse the association rather than keep a count that never falls.
        start->slave->Reject(TRANSIENT_LOCAL_LIMIT_EXCEEDED);
        start->slave.reset();
        SetSlaveListenerCount(-1);
        return false;
    }
    return true;
}

DCMRESULT CDcmMasterListener::StartListen(void* userData, const CString& serviceList, int timeout,
                                          CDcmSecureSocket* secure)
{
    m_bListening = 1;
    DCMRESULT result = DCM_SUCCESS;
    while (IsListening()) {
        if (Listen(serviceList, timeout, secure) == DCM_SUCCESS) {
            HandOver(userData);
            continue;
        }
        if (!GoesOnWaiting(GetStatus())) {
            result = DCM_FAILURE;
            break;
        }
    }
    // Connections accepted for this loop that are still receiving their request end here,
    // so that no thread refers to the secure socket once the loop has returned.
    MC_End_Pending_Associations(secure);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_nSlaveCount == 0)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlaveEndPollMs));
    }
    return result;
}
