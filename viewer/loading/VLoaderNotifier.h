// The loader's notifier: queues what the loader reports and, on a thread of its own, turns
// each report into one "loader" document per caller, delivered to the viewer module as
// module message 1002 (at once on this thread, or posted to the main window as 1522).
#pragma once

#include "api/framework/XPointer.h"
#include "base/CString.h"
#include "base/SyncObject.h"
#include "viewer/loading/IVStoreHandles.h"
#include "viewer/loading/VNotifyOrder.h"
#include "viewer/loading/VQueue.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMDocument.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CVDataManager;
class CWorkerThread;

class HALVEX_EXPORT CVLoaderNotifier : public IVStoreHandles {
public:
    // BuildNotification's statuses.
    enum : int { kBuildComError = 3, kBuildFailed = 4, kBuilt = 5 };
    // The window message of posted documents and its first parameter.
    static constexpr UINT kMsgLoaderNotify = 1522;
    static constexpr UINT kModuleMsgLoaderNotify = 1002;

    // Starts the thread.
    CVLoaderNotifier();
    // Ends the thread, drops what is queued.
    ~CVLoaderNotifier() override;
    CVLoaderNotifier(const CVLoaderNotifier&) = delete;
    CVLoaderNotifier& operator=(const CVLoaderNotifier&) = delete;

    // The process's notifier, created on first use; the loader ends it with DestroyNotifier.
    static CVLoaderNotifier* GetNotifier();
    static void DestroyNotifier();

    // Any thread. Queues a copy of the record (null: nothing); the caller keeps its record.
    void Notify(const NOTIFY_RECORD* record, int post, int temporary);
    // Drops what is queued and returns once the order in hand is delivered. Never on the
    // notifier's own thread.
    void StopNotify();
    // Drops the orders of temporary loads, keeping the others in their order; returns when
    // the thread is idle.
    void RemoveTemporaryNotifications();
    void StartNotifyThread();
    void EndNotifyThread();
    int IsThreadRunning() const;

    // The document for one caller of the record, and its status (kBuilt when built).
    static IXMLDOMDocumentPtr BuildNotification(const NOTIFY_RECORD& record, int callerIndex, int* status);
    // Serves every caller of the record; 6.
    int DispatchNotification(const NOTIFY_RECORD& record, int post);
    // Callers whose id begins with this (any case) get documents built but not delivered.
    static BOOL IsWorklistCaller(const CString& id);

    // The address texts of image_addr and volume_addr: the whole pointer in decimal.
    static CString FormatAddress(UINT_PTR address);
    // TRUE with the address for a text of decimal digits that fits a pointer; FALSE (and
    // 0) for anything else.
    static BOOL ParseAddress(const CString& text, UINT_PTR* address);

    // Registers the notifier as the data manager's store handles (null ends that). While
    // registered, the image store of a delivered instance notification keeps its pending
    // mark until the data manager gives it back (ReleasePending), so that the store outlives
    // the delivery; otherwise each store's frame is freed right after its dispatch.
    void HandOverTo(CVDataManager* data);
    // The store handles of the deliveries still out: the image store, while it is out.
    void* FindImageStore(ULONGLONG handle) override;
    // The volume of a volume document the notifier delivered, until its owner forgets it;
    // null for any other handle.
    void* FindVolume(ULONGLONG handle) override;
    void* TakeVolume(ULONGLONG handle) override;
    // The owner of a reported volume calls this before the volume goes.
    void ForgetVolume(UINT_PTR address);
    void ReleasePending(ULONGLONG handle, int frameIndex) override;
    // How many deliveries are still out (tests).
    int GetPendingCount();

private:
    using OrderPtr = CXPointer<CVNotifyOrder>;

    DWORD NotifyThreadProc();
    // One order from the head of the queue; 0 when there is none.
    int ProcessNextNotification();
    // True when the document left (sent, or posted to the main window).
    bool Deliver(const IXMLDOMDocumentPtr& document, int post);
    // The order's store is handed over with its deliveries, the notifier holding one count
    // itself until the dispatch is over.
    struct Pending {
        OrderPtr order;
        ULONGLONG handle = 0;
        int frameIndex = 0;
        int holds = 0;
    };
    bool HandsOver(const CVNotifyOrder& order) const;
    void Hold(const OrderPtr& order);
    void Unhold(const CVNotifyOrder* order, ULONGLONG handle, int frameIndex);
    void ReleaseAllPending();
    void RememberVolume(UINT_PTR address);
    // Takes the queued orders (all, or the temporary ones) and frees their frames, but
    // that of the order in hand, which its dispatch frees.
    void DropOrders(bool temporaryOnly);

    std::atomic<int> m_bBusy{0};
    std::unique_ptr<CWorkerThread> m_thread;
    CSyncEvent m_stopEvent{false};
    CSyncEvent m_wakeEvent{false};
    CSyncEvent m_endedEvent{false};
    CSyncEvent m_idleEvent{true};
    CVQueue<OrderPtr> m_queue;
    OrderPtr m_current;  // under the queue's lock
    std::atomic<bool> m_handOver{false};
    CVDataManager* m_pReceiver = nullptr;
    std::mutex m_pendingLock;
    std::vector<Pending> m_pending;
    const CVNotifyOrder* m_dispatching = nullptr;  // the notifier's thread only
    std::vector<UINT_PTR> m_volumes;                // under m_pendingLock
};
