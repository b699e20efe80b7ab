// The loader's worker thread: started and stopped with the loader, it serves the queues in
// fixed priority, one order per turn, and rotates, parks or removes each order afterwards.
#include "viewer/loading/VLoader.h"

#include "api/host/ObjectIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "Ambrel/DcmObject.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/File.h"
#include "base/Heap.h"
#include "base/Sleep.h"
#include "base/WorkerThread.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/NotifyRecord.h"
#include "viewer/loading/VDecompress.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/loading/VPauseWork.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <chrono>
#include <thread>
#include <utility>

namespace loaderworker {

constexpr UINT kFastLoadingFolderKey = 10013;

bool IsForeground(int kind)
{
    return kind == LTT_IMAGE || kind == LTT_TEMP_IMAGE || kind == LTT_LOW_PRIORITY_IMAGE || kind == LTT_VOLUME;
}

bool IsPending(int kind)
{
    return kind == LTT_PENDING_IMAGE || kind == LTT_PENDING_LOW_PRIORITY_IMAGE;
}

// The fast-loading value of the file: its first character as a number, 1 when the file is
// missing or empty.
int ReadFastLoadingValue(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return 1;
    char first = 0;
    const UINT read = file.Read(&first, 1);
    file.Close();
    if (read != 1)
        return 1;
    return first >= '0' && first <= '9' ? first - '0' : 0;
}

} // namespace loaderworker

int CVLoader::StartLoader()
{
    if (auto* info = static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo))) {
        CString folder;
        info->GetInfo(loaderworker::kFastLoadingFolderKey, &folder, nullptr);
        m_bFastLoading.store(1);
        const int value = loaderworker::ReadFastLoadingValue(folder + L"fast_lumeqloading.xml");
        if (auto* manipulator = GetViewerObject<IVDataManipulator>(corbant::kViewerDataManipulator))
            manipulator->SetLoadingMode(value);
    }
    // A loader started again after a stop needs its notifier's thread again.
    CVLoaderNotifier::GetNotifier()->StartNotifyThread();
    return StartWorkerThread();
}

int CVLoader::StopLoader()
{
    StopWorkerThread();
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->EndNotifyThread();
    return 1;
}

int CVLoader::IsWorkerRunning() const
{
    return m_thread != nullptr && m_thread->GetExitCode() == STILL_ACTIVE ? 1 : 0;
}

int CVLoader::StartWorkerThread()
{
    if (!IsWorkerRunning()) {
        if (m_thread != nullptr)
            m_thread->Join();
        m_endedEvent.Reset();
        m_stopEvent.Reset();
        auto thread = std::make_unique<CWorkerThread>();
        if (thread->Create([this] { return WorkerThreadProc(); })) {
            thread->Resume();
            m_thread = std::move(thread);
        }
    }
    GetDecompressAgent()->StartDecompressAgent();
    return 1;
}

void CVLoader::StopWorkerThread()
{
    GetDecompressAgent()->StopDecompressAgent();
    if (IsWorkerRunning()) {
        SetPauseState(kStopping);
        EmptyAllQueues();
        m_strLastPreparedStudyKey.Empty();
        CVLoaderRetriever::GetRetriever()->CancelRetrieval(1);
        SetPauseState(kRunning);
        m_stopEvent.Set();
        m_endedEvent.Wait();
        m_stopEvent.Reset();
    }
    if (m_thread != nullptr)
        m_thread->Join();
    m_thread.reset();
}

int CVLoader::SignalToThread()
{
    m_wakeEvent.Set();
    return 1;
}

void CVLoader::WaitForIdle()
{
    if (IsWorkerRunning())
        m_idleEvent.Wait();
}

DWORD CVLoader::WorkerThreadProc()
{
    CVLoaderRetriever::GetRetriever();
    // The pause between orders paces a long load: a pause run on by the kernel's slack adds
    // to every image.
    SetExactSleeps();
    m_pauseWork = std::make_unique<CVPauseWork>();
    CSyncObject* waits[] = {&m_stopEvent, &m_wakeEvent};
    for (;;) {
        const DWORD which = WaitForSyncObjects(waits, 2, false);
        if (which == syncobject::kWaitObject0)
            break;
        ZeltoTraceEx(L"[ CVLoader ] Worker thread resume!!");
        m_wakeEvent.Reset();
        m_idleEvent.Reset();
        // One frame after another: the room test reads the system's memory for the batch, not
        // for each frame, and again once its reading grows old.
        const CVMemoryManager::AllocationRun run(*m_pMemoryManager);
        bool read = false;
        while (GetPauseState() == kRunning) {
            const int processed = ProcessOneOrder();
            if (processed == 0)
                break;
            // The pause paces reads: an order that found its frame in memory read nothing.
            if (processed != kOrderFoundLoaded) {
                read = true;
                PauseBetweenOrders();
            }
        }
        // Queues change while the worker waits: a read ahead serves only the order right after it.
        m_ahead = AheadRead{};
        // A header whose instance stayed held elsewhere is left parsed.
        if (CVDataInstanceInfo* decoded = std::exchange(m_pDecodedInstance, nullptr))
            CompactKeptHeader(decoded);
        // A load parses headers and decodes on several threads: the memory they freed stays
        // with the allocator unless it is given back once the load is done.
        if (read)
            HeapCompact(GetProcessHeap(), 0);
        m_idleEvent.Set();
    }
    m_pauseWork.reset();
    CVLoaderRetriever::DeleteRetriever();
    m_endedEvent.Set();
    return 2;
}

void CVLoader::PauseBetweenOrders()
{
    if (m_pauseWork == nullptr)
        m_pauseWork = std::make_unique<CVPauseWork>();
    CVDataInstanceInfo* decoded = std::exchange(m_pDecodedInstance, nullptr);
    const OrderPtr next = PeekNextOrder();
    // What the last pause read served the order after it, or nothing.
    m_ahead = AheadRead{};
    bool compacted = decoded == nullptr;
    m_pauseWork->Start([&] {
        if (decoded != nullptr)
            compacted = CompactKeptHeader(decoded);
        if (next)
            FillAheadPages(next);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Nothing the pause touched may change under the next order.
    m_pauseWork->Wait();
    // An instance another thread held meanwhile waits for the next pause: the worker never
    // waits for an instance's lock between its orders.
    if (!compacted && !CompactKeptHeader(decoded))
        m_pDecodedInstance = decoded;
}

CVLoader::OrderPtr CVLoader::PeekNextOrder()
{
    for (OrderQueue* queue : {&m_QOrderQueue, &m_QPreLoadOrderQueue, &m_QBGLoadOrderQueue})
        if (OrderPtr order = queue->GetAt(0))
            return order;
    return OrderPtr();
}

// What the order's own fill would take first (FillsFrameBlocks), and the bytes it would read
// into them, taken now while the worker waits; anything held elsewhere, or another state, is
// left to the order.
void CVLoader::FillAheadPages(const OrderPtr& order)
{
    const int kind = order->GetKind();
    const bool frameOrder = kind == LTT_IMAGE || kind == LTT_TEMP_IMAGE || kind == LTT_PENDING_IMAGE ||
                            kind == LTT_LOW_PRIORITY_IMAGE || kind == LTT_PENDING_LOW_PRIORITY_IMAGE ||
                            kind == LTT_PRELOAD || kind == LTT_BACKGROUND;
    CVDataFrameInfo* frame = frameOrder ? order->GetFrame() : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return;
    CLImage* image = instance->ViewState().TryGetImageData();
    if (image == nullptr)
        return;
    const int index = frame->GetFrameIndex();
    if (index < image->GetFrameDataCount() && instance->IsMPEG2DICOM() == 0 && instance->IsEncapsulatedPDF() == 0) {
        if (CLData* data = image->TryLockFrameData(index)) {
            if (data->m_nState == FDS_EMPTY && data->m_bSwappedOut == 0 && data->m_pPixels != nullptr &&
                m_pMemoryManager->MakeResident(data))
                ReadAheadFrame(order.Get(), frame, instance, image, data);
            image->UnlockFrameData(index);
        }
    }
    instance->ReleaseImageData();
}

// With a frame decoded, the header the image keeps is read now and then only (overlays,
// dialogs, volumes): the toolkit may hold it encoded while other images are in use.
bool CVLoader::CompactKeptHeader(CVDataInstanceInfo* instance)
{
    CLImage* image = instance->ViewState().TryGetImageData();
    if (image == nullptr)
        return false;
    if (CDcmObject* header = image->GetDcmObject())
        header->CompactWhenIdle();
    instance->ReleaseImageData();
    return true;
}

int CVLoader::ProcessOneOrder()
{
    ZeltoTraceEx(L"\n\n[CVLoader] Order Queue Status [%d][%d][%d][%d]\n", m_QOrderQueue.GetCount(),
                 m_QPreLoadOrderQueue.GetCount(), m_QBGLoadOrderQueue.GetCount(), m_QBGHeaderLoadOrderQueue.GetCount());
    OrderPtr order;
    try {
        order = m_QOrderQueue.GetAt(0);
        if (order) {
            ZeltoTraceEx(L"[LOADER_WORKER] m_QOrderQueue.Get");
        } else if ((order = m_QPreLoadOrderQueue.GetAt(0))) {
            ZeltoTraceEx(L"[LOADER_WORKER] m_QPreLoadOrderQueue.Get");
        } else if ((order = m_QBGLoadOrderQueue.GetAt(0))) {
            ZeltoTraceEx(L"[LOADER_WORKER] m_QBGLoadOrderQueue.Get");
        } else if ((order = m_QBGHeaderLoadOrderQueue.GetAt(0))) {
            ZeltoTraceEx(L"[LOADER_WORKER] m_QBGHeaderLoadOrderQueue.Get");
        }
    } catch (...) {
        ZeltoTraceEx(L"[LOADER_WORKER] Get Order Exception!!!");
        return 0;
    }
    if (!order) {
        ZeltoTraceEx(L"[LOADER_WORKER] No Order!!");
        return 0;
    }
    ZeltoTraceEx(L"[LOADER_WORKER] Process Order");
    const int kind = order->GetKind();
    int result = kNotProcessed;
    switch (kind) {
    case LTT_IMAGE:
    case LTT_TEMP_IMAGE:
    case LTT_PENDING_IMAGE:
    case LTT_LOW_PRIORITY_IMAGE:
    case LTT_PENDING_LOW_PRIORITY_IMAGE:
        result = Process2DOrder(order, 1);
        break;
    case LTT_VOLUME:
        result = Process3DOrder(order);
        break;
    case LTT_PRELOAD:
    case LTT_BACKGROUND:
        SetCurrentOrder(order);
        result = Process2DOrder(order, 0);
        SetCurrentOrder(OrderPtr());
        break;
    case LTT_BACKGROUND_HEADER:
        SetCurrentOrder(order);
        result = ProcessBackgroundHeader(order);
        SetCurrentOrder(OrderPtr());
        break;
    case LTT_FILE_CACHE:
        SetCurrentOrder(order);
        result = kFailed;
        SetCurrentOrder(OrderPtr());
        break;
    default:
        break;
    }
    AfterOrder(order, order->GetKind(), result);
    return result == kAlreadyLoaded ? kOrderFoundLoaded : 1;
}

void CVLoader::AfterOrder(const OrderPtr& order, int kind, int result)
{
    // Acts on a queue only while this order still stands first in it.
    auto isHead = [&order](OrderQueue& queue) {
        OrderPtr head = queue.GetAt(0);
        return head && (head.Get() == order.Get() || head->IsSameOrder(order.Get()));
    };
    auto pop = [&](OrderQueue& queue) {
        if (isHead(queue)) {
            OrderPtr out;
            queue.PopHead(out);
        }
    };
    const bool foreground = loaderworker::IsForeground(kind);
    if (result == kAgain) {
        if (foreground && isHead(m_QOrderQueue))
            m_QOrderQueue.RotateHead();
        else if (kind == LTT_PRELOAD && isHead(m_QPreLoadOrderQueue))
            m_QPreLoadOrderQueue.RotateHead();
        else if ((kind == LTT_BACKGROUND || kind == LTT_FILE_CACHE) && isHead(m_QBGLoadOrderQueue))
            m_QBGLoadOrderQueue.RotateHead();
        else if (kind == LTT_BACKGROUND_HEADER && isHead(m_QBGHeaderLoadOrderQueue))
            m_QBGHeaderLoadOrderQueue.RotateHead();
        return;
    }
    if (result == kPending) {
        OrderPtr moved;
        if (m_QOrderQueue.GetCount() > 0) {
            if (m_QOrderQueue.GetAt(0).Get() == order.Get())
                m_QOrderQueue.PopHead(moved);
        } else if (m_QBGLoadOrderQueue.GetAt(0).Get() == order.Get()) {
            m_QBGLoadOrderQueue.PopHead(moved);
        }
        if (!moved) {
            // Already waiting as a pending order: it stays where it stands.
            return;
        }
        const int now = moved->GetKind();
        moved->SetKind(now == LTT_LOW_PRIORITY_IMAGE || now == LTT_PENDING_LOW_PRIORITY_IMAGE
                           ? LTT_PENDING_LOW_PRIORITY_IMAGE
                           : LTT_PENDING_IMAGE);
        m_QPreLoadOrderQueue.InsertAt(0, moved, 1);
        m_QPendingOrderQueue.InsertAt(0, moved, 1);
        return;
    }
    if (foreground)
        pop(m_QOrderQueue);
    else if (kind == LTT_PRELOAD)
        pop(m_QPreLoadOrderQueue);
    else if (kind == LTT_BACKGROUND || kind == LTT_FILE_CACHE)
        pop(m_QBGLoadOrderQueue);
    else if (kind == LTT_BACKGROUND_HEADER)
        pop(m_QBGHeaderLoadOrderQueue);
    else if (loaderworker::IsPending(kind)) {
        pop(m_QPreLoadOrderQueue);
        pop(m_QPendingOrderQueue);
    } else {
        // An order of an unknown kind is dropped from wherever it heads.
        for (int q = 0; q < 5; ++q)
            if (OrderQueueOf(q).GetAt(0).Get() == order.Get())
                pop(OrderQueueOf(q));
    }
}

int CVLoader::ProcessBackgroundHeader(const OrderPtr& order)
{
    CVDataInstanceInfo* instance = order->GetInstance();
    if (instance == nullptr)
        return kNotProcessed;
    CLImage* image = instance->GetImageData();
    CDcmObject* header = nullptr;
    const int read = image != nullptr ? LoadHeader(instance, LTT_HEADER, &header, image) : 0;
    if (header != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0) {
        instance->ParseDICOMDIRInfo(header);
        instance->Identity().SetInfoUpdatedFrameHeader(1);
        EnsureFrameData(instance, image);
    }
    instance->ReleaseImageData();
    return read != 0 ? kDone : kNotProcessed;
}

void CVLoader::NotifyImage(CVLoadOrder* order, CVDataFrameInfo* frame, CLImage* image, int status)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    if (instance == nullptr)
        return;
    NOTIFY_INSTANCE_INFO payload;
    payload.strSOPInstanceUID = instance->GetSOPInstanceUID();
    if (CVDataSeriesInfo* series = instance->GetParentSeries())
        payload.strSeriesInstanceUID = series->GetSeriesUID(0, -1);
    {
        const CStringArray& callers = order->GetCallerIDs();
        payload.arrCallers.Copy(callers);
        order->Unlock();
    }
    payload.strImageType = order->GetImageType();
    payload.nFrameIndex = frame->GetFrameIndex();
    const bool failed = status == FDS_ERROR || status == FDS_ERROR_INSUFFICIENT_MEMORY;
    payload.pImage = failed ? nullptr : image;
    if (!failed)
        payload.share = instance->ViewState().ShareImageData();
    NOTIFY_RECORD record;
    record.nKind = failed ? NMT_ORD_INSTANCE_ERROR_INFO : NMT_ORD_INSTANCE_LOAD_INFO;
    record.pPayload = &payload;
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->Notify(&record, 0, order->GetKind() == LTT_TEMP_IMAGE ? 1 : 0);
}
