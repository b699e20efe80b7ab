#include "viewer/loading/VLoaderNotifier.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/ComError.h"
#include "base/WorkerThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLazySingleton.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <mutex>
#include <string>
#include <thread>

namespace loader_notifier {

constexpr int kDispatched = 6;
constexpr LPCWSTR kWorklistPrefix = L"WORKLIST";

CVLazySingleton<CVLoaderNotifier> g_notifier;

LPCWSTR KindText(int kind)
{
    static constexpr LPCWSTR kTexts[] = {
        L"NMT_ORD_INSTANCE_LOAD_INFO",   L"NMT_ORD_INSTANCE_ERROR_INFO",  L"NMT_ORD_INSTANCE_WITH_GSPS_LOAD_INFO",
        L"NMT_ORD_SERIES_COMP_INFO",     L"NMT_ORD_VOLUME_LOAD_INFO",     L"NMT_ORD_VOLUME_PROGRESS_INFO",
        L"NMT_ORD_VOLUME_PROGRESS_INFO2", L"NMT_ORD_VOLUME_COURSE_INFO",  L"NMT_ORD_VOLUME_ERROR_INFO",
        L"NMT_OBR_INSTANCE_INFO",        L"NMT_ORD_DIMENSION_INFO",
    };
    return kind >= 0 && kind <= NMT_ORD_DIMENSION_INFO ? kTexts[kind] : L"";
}

bool IsInstanceKind(int kind)
{
    return kind == NMT_ORD_INSTANCE_LOAD_INFO || kind == NMT_ORD_INSTANCE_ERROR_INFO ||
           kind == NMT_ORD_INSTANCE_WITH_GSPS_LOAD_INFO || kind == NMT_ORD_DIMENSION_INFO;
}

bool IsVolumeKind(int kind)
{
    return kind == NMT_ORD_VOLUME_LOAD_INFO || kind == NMT_ORD_VOLUME_COURSE_INFO ||
           kind == NMT_ORD_VOLUME_ERROR_INFO;
}

// How many documents a record makes; -1 for a kind that makes none.
INT_PTR CallerCount(const NOTIFY_RECORD& record)
{
    const int kind = record.nKind;
    if (kind == NMT_ORD_SERIES_COMP_INFO || kind == NMT_ORD_VOLUME_PROGRESS_INFO ||
        kind == NMT_ORD_VOLUME_PROGRESS_INFO2)
        return 1;
    if (record.pPayload == nullptr)
        return 0;
    if (IsInstanceKind(kind))
        return static_cast<const NOTIFY_INSTANCE_INFO*>(record.pPayload)->arrCallers.GetSize();
    if (IsVolumeKind(kind))
        return static_cast<const NOTIFY_VOLUME_INFO*>(record.pPayload)->arrCallers.GetSize();
    if (kind == NMT_OBR_INSTANCE_INFO)
        return static_cast<const NOTIFY_OBR_INFO*>(record.pPayload)->arrCallers.GetSize();
    return 0;
}

// A DOM step that gave nothing: the helper has recorded why.
struct BuildStepFailed {};

IXMLDOMNodePtr Append(IXMLDOMNodePtr parent, LPCWSTR name, const CString& text)
{
    IXMLDOMNodePtr node = AppendChildElement(parent, name, text, 0);
    if (!node)
        throw BuildStepFailed{};
    return node;
}

template <typename T>
const T& Payload(const NOTIFY_RECORD& record)
{
    if (record.pPayload == nullptr)
        throw CInvalidArgException();
    return *static_cast<const T*>(record.pPayload);
}

void AppendInstance(IXMLDOMNodePtr response, const NOTIFY_RECORD& record, int caller)
{
    const auto& info = Payload<NOTIFY_INSTANCE_INFO>(record);
    const CString callerID = info.arrCallers.GetAt(caller);
    IXMLDOMNodePtr series = Append(response, L"series", CString());
    Append(series, L"series_instance_uid", info.strSeriesInstanceUID);
    IXMLDOMNodePtr instance = Append(series, L"instance", CString());
    Append(instance, L"image_type", info.strImageType);
    Append(instance, L"caller_id", callerID);
    Append(instance, L"sop_instance_uid", info.strSOPInstanceUID);
    const CString address = CVLoaderNotifier::FormatAddress(reinterpret_cast<UINT_PTR>(info.pImage));
    Append(instance, L"image_addr", address);
    ZeltoTraceEx(L"************************** 1111111111111 addr = %s", static_cast<LPCWSTR>(address));
}

void AppendVolume(IXMLDOMNodePtr response, const NOTIFY_RECORD& record, int caller)
{
    const auto& info = Payload<NOTIFY_VOLUME_INFO>(record);
    const CString callerID = info.arrCallers.GetAt(caller);
    IXMLDOMNodePtr volume = Append(response, L"volume", CString());
    Append(volume, L"volume_id", info.strVolumeID);
    Append(volume, L"caller_id", callerID);
    if (record.nKind == NMT_ORD_VOLUME_ERROR_INFO) {
        Append(volume, L"error_desc", info.strError);
        return;
    }
    const CString address = CVLoaderNotifier::FormatAddress(info.nVolumeAddr);
    Append(volume, L"volume_addr", address);
    ZeltoTraceEx(L"************************** 1111111111111 vol addr = %s", static_cast<LPCWSTR>(address));
}

void AppendProgress(IXMLDOMNodePtr response, const NOTIFY_RECORD& record)
{
    const auto& info = Payload<NOTIFY_PROGRESS_INFO>(record);
    IXMLDOMNodePtr progress = Append(response, L"progress", CString());
    Append(progress, L"series_instance_uid", info.strSeriesUID);
    CString number;
    number.Format(L"%d", info.nCurrentIndex);
    Append(progress, L"current_index", number);
    number.Format(L"%d", info.nTotalCount);
    Append(progress, L"total_count", number);
}

void AppendObjectRetrieve(IXMLDOMNodePtr response, const NOTIFY_RECORD& record, int caller)
{
    const auto& info = Payload<NOTIFY_OBR_INFO>(record);
    const CString callerID = info.arrCallers.GetAt(caller);
    IXMLDOMNodePtr instance = Append(response, L"instance", CString());
    Append(instance, L"caller_id", callerID);
    Append(instance, L"destination_folder", info.strDestinationFolder);
    Append(instance, L"sop_instance_uid", info.strSOPInstanceUID);
    Append(instance, L"filename", info.nStatus == 0 ? info.strSOPInstanceUID : CString());
}

// The status attribute of response; null for an object-retrieve status that is neither
// success nor failure.
LPCWSTR ResponseStatus(const NOTIFY_RECORD& record)
{
    if (record.nKind != NMT_OBR_INSTANCE_INFO)
        return L"SUCCESS";
    const int status = Payload<NOTIFY_OBR_INFO>(record).nStatus;
    return status == 0 ? L"SUCCESS" : status == 1 ? L"FAIL" : nullptr;
}

IXMLDOMDocumentPtr BuildDocument(const NOTIFY_RECORD& record, int caller)
{
    LPCWSTR status = ResponseStatus(record);
    if (status == nullptr)
        throw CInvalidArgException();
    IXMLDOMNodePtr root = CreateXMLDocument(L"loader", TRUE);
    if (!root)
        throw BuildStepFailed{};
    IXMLDOMDocumentPtr document = GetOwnerDocument(root);
    IXMLDOMNodePtr response = AppendChildElement(root, L"response", CString(), 2, L"status", status);
    if (!response)
        throw BuildStepFailed{};
    Append(response, L"notification_message_type", KindText(record.nKind));
    if (IsInstanceKind(record.nKind))
        AppendInstance(response, record, caller);
    else if (IsVolumeKind(record.nKind))
        AppendVolume(response, record, caller);
    else if (record.nKind == NMT_ORD_VOLUME_PROGRESS_INFO || record.nKind == NMT_ORD_VOLUME_PROGRESS_INFO2)
        AppendProgress(response, record);
    else if (record.nKind == NMT_ORD_SERIES_COMP_INFO)
        Append(Append(response, L"series", CString()), L"series_instance_uid", Payload<CString>(record));
    else if (record.nKind == NMT_OBR_INSTANCE_INFO)
        AppendObjectRetrieve(response, record, caller);
    return document;
}

} // namespace loader_notifier

CVLoaderNotifier::CVLoaderNotifier()
{
    StartNotifyThread();
}

CVLoaderNotifier::~CVLoaderNotifier()
{
    EndNotifyThread();
    DropOrders(false);
    HandOverTo(nullptr);
    ReleaseAllPending();
}

CVLoaderNotifier* CVLoaderNotifier::GetNotifier()
{
    return loader_notifier::g_notifier.Get();
}

void CVLoaderNotifier::DestroyNotifier()
{
    loader_notifier::g_notifier.Destroy();
}

void CVLoaderNotifier::Notify(const NOTIFY_RECORD* record, int post, int temporary)
{
    if (record == nullptr)
        return;
    m_queue.Put(OrderPtr(new CVNotifyOrder(*record, post, temporary)));
    m_wakeEvent.Set();
}

void CVLoaderNotifier::StopNotify()
{
    ZeltoTraceEx(L"[ CVLoaderNotifier ] Try to stop notify\n");
    DropOrders(false);
    m_idleEvent.Wait(INFINITE);
    while (m_bBusy.load() != 0) {
        ZeltoTraceEx(L"[ CVLoaderNotifier ] Notifying is processed...\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ZeltoTraceEx(L"[ CVLoaderNotifier ] Notifying is stopped\n");
}

void CVLoaderNotifier::RemoveTemporaryNotifications()
{
    DropOrders(true);
    m_idleEvent.Wait(INFINITE);
}

int CVLoaderNotifier::IsThreadRunning() const
{
    return m_thread != nullptr && m_thread->GetExitCode() == STILL_ACTIVE ? 1 : 0;
}

void CVLoaderNotifier::StartNotifyThread()
{
    if (IsThreadRunning())
        return;
    if (m_thread != nullptr)
        m_thread->Join();
    m_thread = std::make_unique<CWorkerThread>();
    m_endedEvent.Reset();
    if (!m_thread->Create([this] { return NotifyThreadProc(); })) {
        m_thread.reset();
        return;
    }
    m_thread->Resume();
}

void CVLoaderNotifier::EndNotifyThread()
{
    if (IsThreadRunning()) {
        DropOrders(false);
        m_stopEvent.Set();
        m_endedEvent.Wait(INFINITE);
        m_stopEvent.Reset();
    }
    if (m_thread != nullptr)
        m_thread->Join();
    m_thread.reset();
}

DWORD CVLoaderNotifier::NotifyThreadProc()
{
    // COM needs no initialisation here.
    CSyncObject* const waits[] = {&m_stopEvent, &m_wakeEvent};
    while (WaitForSyncObjects(waits, 2, false, INFINITE) != syncobject::kWaitObject0) {
        m_wakeEvent.Reset();
        m_idleEvent.Reset();
        while (ProcessNextNotification() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_idleEvent.Set();
    }
    m_endedEvent.Set();
    return 2;
}

int CVLoaderNotifier::ProcessNextNotification()
{
    OrderPtr order;
    m_queue.Lock();
    order = m_queue.GetAt(0);
    if (order) {
        m_current = order;
        m_bBusy.store(1);
    }
    m_queue.Unlock();
    if (!order)
        return 0;
    if (HandsOver(*order)) {
        m_dispatching = order.Get();
        Hold(order);
        DispatchNotification(order->GetRecord(), order->IsPost());
        m_dispatching = nullptr;
        const auto& info = *static_cast<const NOTIFY_INSTANCE_INFO*>(order->GetRecord().pPayload);
        Unhold(order.Get(), reinterpret_cast<UINT_PTR>(info.pImage), info.nFrameIndex);
    } else {
        DispatchNotification(order->GetRecord(), order->IsPost());
        order->ReleaseFrame();
    }
    OrderPtr done;
    m_queue.Lock();
    // A stop may have emptied the queue meanwhile: only the order in hand leaves it.
    if (m_queue.GetCount() > 0 && m_queue.GetAtUnlocked(0) == order)
        m_queue.PopHead(done);
    m_current.Release();
    m_bBusy.store(0);
    m_queue.Unlock();
    return 1;
}

int CVLoaderNotifier::DispatchNotification(const NOTIFY_RECORD& record, int post)
{
    const INT_PTR callers = loader_notifier::CallerCount(record);
    for (INT_PTR i = 0; i < callers; ++i) {
        int status = 0;
        IXMLDOMDocumentPtr document = BuildNotification(record, static_cast<int>(i), &status);
        if (status != kBuilt)
            continue;
        CString id;
        if (loader_notifier::IsInstanceKind(record.nKind))
            id = static_cast<const NOTIFY_INSTANCE_INFO*>(record.pPayload)->arrCallers.GetAt(i);
        else if (loader_notifier::IsVolumeKind(record.nKind))
            id = static_cast<const NOTIFY_VOLUME_INFO*>(record.pPayload)->arrCallers.GetAt(i);
        else if (record.nKind == NMT_OBR_INSTANCE_INFO)
            id = static_cast<const NOTIFY_OBR_INFO*>(record.pPayload)->arrCallers.GetAt(i);
        if (IsWorklistCaller(id))
            continue;
        if (m_dispatching == nullptr) {
            if (loader_notifier::IsVolumeKind(record.nKind))
                RememberVolume(static_cast<const NOTIFY_VOLUME_INFO*>(record.pPayload)->nVolumeAddr);
            Deliver(document, post);
            continue;
        }
        // Counted before it leaves: a receiver on this thread may give it back at once.
        const auto& info = *static_cast<const NOTIFY_INSTANCE_INFO*>(record.pPayload);
        const ULONGLONG handle = reinterpret_cast<UINT_PTR>(info.pImage);
        {
            std::lock_guard<std::mutex> hold(m_pendingLock);
            for (Pending& pending : m_pending)
                if (pending.order.Get() == m_dispatching)
                    ++pending.holds;
        }
        if (!Deliver(document, post))
            Unhold(m_dispatching, handle, info.nFrameIndex);
    }
    return loader_notifier::kDispatched;
}

IXMLDOMDocumentPtr CVLoaderNotifier::BuildNotification(const NOTIFY_RECORD& record, int callerIndex, int* status)
{
    int result = kBuildFailed;
    IXMLDOMDocumentPtr document;
    try {
        document = loader_notifier::BuildDocument(record, callerIndex);
        result = kBuilt;
    } catch (const _com_error& error) {
        DumpComError(error);
        result = kBuildComError;
    } catch (const loader_notifier::BuildStepFailed&) {
        result = kBuildComError;
    } catch (...) {
        result = kBuildFailed;
    }
    if (result != kBuilt)
        document = nullptr;
    if (status != nullptr)
        *status = result;
    return document;
}

bool CVLoaderNotifier::Deliver(const IXMLDOMDocumentPtr& document, int post)
{
    if (post != 0) {
        CWnd* main = AfxGetMainWnd();
        // The posted handle carries the receiver's reference; the receiver frees it.
        auto posted = std::make_unique<IXMLDOMDocumentPtr>(document);
        if (main == nullptr ||
            !::PostMessageW(main->GetSafeHwnd(), kMsgLoaderNotify, kModuleMsgLoaderNotify,
                            reinterpret_cast<LPARAM>(posted.get())))
            return false;
        posted.release();
        return true;
    }
    auto* viewer = static_cast<IXCommonModule*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalViewerModule));
    if (viewer == nullptr)
        return false;
    IXMLDOMDocumentPtr call = document;
    viewer->Send(kModuleMsgLoaderNotify, nullptr, &call);
    return true;
}

// Only the kinds whose receiver gives the store back: loaded and failed instances.
bool CVLoaderNotifier::HandsOver(const CVNotifyOrder& order) const
{
    const NOTIFY_RECORD& record = order.GetRecord();
    if (!m_handOver.load() || record.pPayload == nullptr)
        return false;
    if (record.nKind != NMT_ORD_INSTANCE_LOAD_INFO && record.nKind != NMT_ORD_INSTANCE_ERROR_INFO)
        return false;
    return static_cast<const NOTIFY_INSTANCE_INFO*>(record.pPayload)->pImage != nullptr;
}

void CVLoaderNotifier::HandOverTo(CVDataManager* data)
{
    if (m_pReceiver != nullptr && m_pReceiver != data)
        m_pReceiver->SetStoreHandles(nullptr);
    m_pReceiver = data;
    if (data != nullptr)
        data->SetStoreHandles(this);
    m_handOver.store(data != nullptr);
}

void CVLoaderNotifier::Hold(const OrderPtr& order)
{
    const auto& info = *static_cast<const NOTIFY_INSTANCE_INFO*>(order->GetRecord().pPayload);
    std::lock_guard<std::mutex> hold(m_pendingLock);
    m_pending.push_back(Pending{order, reinterpret_cast<UINT_PTR>(info.pImage), info.nFrameIndex, 1});
}

// The order's own entry when order is given; otherwise the first entry of the handle with
// that frame, else the first of the handle.
void CVLoaderNotifier::Unhold(const CVNotifyOrder* order, ULONGLONG handle, int frameIndex)
{
    OrderPtr released;
    {
        std::lock_guard<std::mutex> hold(m_pendingLock);
        auto found = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end() && found == m_pending.end(); ++it)
            if (order != nullptr ? it->order.Get() == order : it->handle == handle && it->frameIndex == frameIndex)
                found = it;
        for (auto it = m_pending.begin(); order == nullptr && it != m_pending.end() && found == m_pending.end(); ++it)
            if (it->handle == handle)
                found = it;
        if (found == m_pending.end() || --found->holds > 0)
            return;
        released = found->order;
        m_pending.erase(found);
    }
    released->ReleaseFrame();
}

void* CVLoaderNotifier::FindImageStore(ULONGLONG handle)
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    for (const Pending& pending : m_pending)
        if (pending.handle == handle)
            return reinterpret_cast<void*>(static_cast<UINT_PTR>(handle));
    return nullptr;
}

void* CVLoaderNotifier::FindVolume(ULONGLONG handle)
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    for (const UINT_PTR volume : m_volumes)
        if (volume == handle)
            return reinterpret_cast<void*>(volume);
    return nullptr;
}

void* CVLoaderNotifier::TakeVolume(ULONGLONG handle)
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    const auto found = std::find(m_volumes.begin(), m_volumes.end(), static_cast<UINT_PTR>(handle));
    if (handle == 0 || found == m_volumes.end())
        return nullptr;
    m_volumes.erase(found);
    return reinterpret_cast<void*>(static_cast<UINT_PTR>(handle));
}

void CVLoaderNotifier::ForgetVolume(UINT_PTR address)
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    m_volumes.erase(std::remove(m_volumes.begin(), m_volumes.end(), address), m_volumes.end());
}

// Known before the document leaves: its handler may run on another thread at once.
void CVLoaderNotifier::RememberVolume(UINT_PTR address)
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    if (address != 0 && std::find(m_volumes.begin(), m_volumes.end(), address) == m_volumes.end())
        m_volumes.push_back(address);
}

void CVLoaderNotifier::ReleasePending(ULONGLONG handle, int frameIndex)
{
    Unhold(nullptr, handle, frameIndex);
}

int CVLoaderNotifier::GetPendingCount()
{
    std::lock_guard<std::mutex> hold(m_pendingLock);
    return static_cast<int>(m_pending.size());
}

void CVLoaderNotifier::ReleaseAllPending()
{
    std::vector<Pending> pending;
    {
        std::lock_guard<std::mutex> hold(m_pendingLock);
        pending.swap(m_pending);
    }
    for (Pending& entry : pending)
        entry.order->ReleaseFrame();
}

void CVLoaderNotifier::DropOrders(bool temporaryOnly)
{
    std::vector<OrderPtr> dropped;
    OrderPtr current;
    m_queue.Lock();
    if (temporaryOnly) {
        for (int i = m_queue.GetCount() - 1; i >= 0; --i) {
            if (m_queue.GetAtUnlocked(i)->IsTemporary()) {
                OrderPtr order;
                m_queue.RemoveAt(i, order);
                dropped.push_back(std::move(order));
            }
        }
    } else {
        dropped = m_queue.TakeAll();
    }
    current = m_current;
    m_queue.Unlock();
    for (OrderPtr& order : dropped)
        if (!(order == current))
            order->ReleaseFrame();
}

BOOL CVLoaderNotifier::IsWorklistCaller(const CString& id)
{
    const int length = static_cast<int>(wcslen(loader_notifier::kWorklistPrefix));
    if (id.GetLength() < length)
        return FALSE;
    return id.Left(length).CompareNoCase(loader_notifier::kWorklistPrefix) == 0 ? TRUE : FALSE;
}

CString CVLoaderNotifier::FormatAddress(UINT_PTR address)
{
    return CString(std::to_wstring(static_cast<unsigned long long>(address)).c_str());
}

BOOL CVLoaderNotifier::ParseAddress(const CString& text, UINT_PTR* address)
{
    if (address != nullptr)
        *address = 0;
    const int length = text.GetLength();
    if (length == 0 || length > 20)
        return FALSE;
    unsigned long long value = 0;
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return FALSE;
        const unsigned digit = static_cast<unsigned>(c - L'0');
        if (value > (static_cast<unsigned long long>(UINTPTR_MAX) - digit) / 10)
            return FALSE;
        value = value * 10 + digit;
    }
    if (address != nullptr)
        *address = static_cast<UINT_PTR>(value);
    return TRUE;
}
