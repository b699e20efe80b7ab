/*
 * Turns requests for frames and headers into load orders, queues them for a worker thread, and
 * cancels, pauses or resumes them. A request reads the frame's state under the frame's lock,
 * answers at once where it can, and otherwise joins a queued order or adds one, interrupts
 * background work and signals the worker. Preload and background orders wait in queues of their
 * own. The pause state and the current order share m_lock. Cancelling code mostly pauses, changes
 * the queues and then sets the state running again, while the stop calls leave it paused until a
 * start or resume call.
 */
#include "viewer/loading/VLoader.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/LMlutManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/WorkerThread.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDecompress.h"
#include "viewer/loading/VFrameLock.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/loading/VLocalFileProblem.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/loading/VPauseWork.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <chrono>
#include <thread>

namespace vloader {

// 100 MiB in bytes, added to the margin once per series when CheckMemoryForLoading is called with
// bit 1 of its flags.
constexpr LONGLONG kSeriesMargin = 104857600;

IXInfoFromServer* SiteProfile()
{
    return static_cast<IXInfoFromServer*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalInfoFromServer));
}

IXSystemInfo* SystemInfo()
{
    return static_cast<IXSystemInfo*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSystemInfo));
}

bool ShiftDelay()
{
    IXSystemInfo* info = SystemInfo();
    return info != nullptr && info->IsShiftDelayEnabled() != 0;
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool IsMpegOrPdf(CVDataInstanceInfo* instance)
{
    return instance->IsMPEG2DICOM() != 0 || instance->IsEncapsulatedPDF() != 0;
}

// A frame without a series gets the name under which the constructor registers its table, so the
// lookup in BuildSteps has an entry to find.
CString ModalityOf(CVDataFrameInfo* frame)
{
    CVDataSeriesInfo* series = frame->GetParentSeries();
    return series != nullptr ? series->GetModality() : CString(L"DEFAULT");
}

// Every frame of every instance of the series.
template <typename Visit>
void ForEachFrame(CVDataSeriesInfo* series, Visit visit)
{
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance == nullptr)
            continue;
        for (int f = 0; f < instance->GetFrameCount(); ++f)
            if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
                visit(instance, frame);
    }
}

} // namespace vloader

CVLoader::CVLoader() : m_pMemoryManager(std::make_unique<CVMemoryManager>(this))
{
    AddProgressTable(L"DEFAULT:0.0/0.1/0.2/0.5/1.0/", 5);
}

// The order matters: the read-aheads and the worker thread are ended before the current order is
// dropped and the queues are emptied, so the worker cannot pick up an order during the teardown.
// The memory manager was built with a pointer to this loader and is freed last, while the loader's
// members still exist.
CVLoader::~CVLoader()
{
    EndHeaderReadAhead();
    EndIdleReadAhead();
    StopWorkerThread();
    SetCurrentOrder(OrderPtr());
    EmptyAllQueues();
    CVLoaderNotifier::DestroyNotifier();
    DestroyDecompressAgent();
    m_pMemoryManager.reset();
}

IVMemoryManager* CVLoader::GetFrameMemoryManager()
{
    return m_pMemoryManager.get();
}

// Indexes 0 to 3 are the queues whose orders CancelOrders treats as frame orders when it clears a
// series. Index 4, like any other value, gives the header queue, where the target is an instance
// and must not be read through GetFrame.
CVLoader::OrderQueue& CVLoader::OrderQueueOf(int index)
{
    switch (index) {
    case 0:
        return m_QOrderQueue;
    case 1:
        return m_QPendingOrderQueue;
    case 2:
        return m_QPreLoadOrderQueue;
    case 3:
        return m_QBGLoadOrderQueue;
    default:
        return m_QBGHeaderLoadOrderQueue;
    }
}

int CVLoader::GetPauseState()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nPauseState;
}

void CVLoader::SetPauseState(int state)
{
    CSingleLock lock(&m_lock, TRUE);
    m_nPauseState = state;
}

void CVLoader::SetRetrieverSettings(const CString& caFile, int sharePort)
{
    CVLoaderRetriever* retriever = CVLoaderRetriever::GetRetriever();
    retriever->SetCAFile(caFile);
    retriever->SetSharePort(sharePort);
}

CString CVLoader::Notice() const
{
    IXInfoFromServer* profile = vloader::SiteProfile();
    return profile != nullptr ? profile->GetNoticeText() : CString();
}

// A table from the caller wins and turns progressive loading on. Otherwise the modality and the
// transfer syntax choose both the table and the progressive flag. Without a parent instance the
// size is 0, and SetStepTable then makes one whole step.
void CVLoader::BuildSteps(CVLoadOrder* order, CVDataFrameInfo* frame, const double* table)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    const DWORD size = instance != nullptr ? frame->GetFrameSize(instance->GetLocationID()) : 0;
    if (table != nullptr) {
        order->SetStepTable(size, table, 1);
        return;
    }
    int progressive = 0;
    const CString syntax = instance != nullptr ? instance->GetTransferSyntax(instance->GetLocationID()) : CString();
    const std::vector<double> steps = GetProgressTable(vloader::ModalityOf(frame), syntax, &progressive);
    order->SetStepTable(size, steps.data(), progressive);
}

// The notice goes on frame 0 of each instance and not on later frames; Request writes it on the
// exact frame when that one is asked for.
void CVLoader::MarkStudyNotice(CVDataStudyInfo* study)
{
    const CString notice = Notice();
    for (int s = 0; s < study->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        if (series == nullptr)
            continue;
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
                if (CVDataFrameInfo* first = instance->GetFrameInfo(0))
                    first->SetLoaderErrorMsg(notice);
    }
}

// Drops the two reserved numbers and passes a null table, so BuildSteps takes the steps from the
// modality.
int CVLoader::Request(int kind, void* target, CString& callerId, CString& imageType, void** out, int /*reserved1*/,
                      int /*reserved2*/, int signal)
{
    return Request(kind, target, callerId, imageType, out, static_cast<const double*>(nullptr), signal);
}

// Works synchronously on the caller's thread and uses no queue: the header is either taken from
// the image already in memory or read by LoadHeader. Returns 3 with a header and 0 without one.
// When the study's HSM status is 1 nothing is read, and the first frame of each instance in the
// series gets the notice instead.
int CVLoader::RequestHeader(int kind, CVDataInstanceInfo* instance, void** out)
{
    if (instance == nullptr)
        return 0;
    CVDataStudyInfo* study = instance->GetParentStudyInfo();
    if (study != nullptr && study->ViewState().GetHSMStatus() == 1) {
        if (CVDataSeriesInfo* series = instance->GetParentSeries()) {
            const CString notice = Notice();
            for (int i = 0; i < series->GetInstanceCount(); ++i)
                if (CVDataInstanceInfo* each = series->GetInstanceInfo(i))
                    if (CVDataFrameInfo* first = each->GetFrameInfo(0))
                        first->SetLoaderErrorMsg(notice);
        }
        return 0;
    }
    // Paired with ReleaseImageData further down. No return may be added between the two, or the
    // image data stays held.
    CLImage* image = instance->GetImageData();
    CDcmObject* header = nullptr;
    if (instance->Identity().IsInfoUpdatedFromHeader() != 0 && image != nullptr) {
        header = image->GetDcmObject();
    } else {
        const CString uid = instance->GetSOPInstanceUID();
        ZeltoTraceEx(L"[ CVLoader ] @ Request - Request for Header [uid:%s]", uid.GetString());
        // An exception ends here as a null header, so the release below still runs and the caller
        // gets 0.
        try {
            LoadHeader(instance, kind, &header, image);
        } catch (...) {
            ZeltoTraceEx(L"[ CVLoader ] Exception during Request for Header [uid:%s]", uid.GetString());
            header = nullptr;
        }
        ZeltoTraceEx(L"[ CVLoader ] @ End Request - Request for Header [uid:%s]", uid.GetString());
        // The first header read fills in the instance's data and sets the flag. Later requests
        // then find the flag set and take the header from the image without reading it again.
        if (header != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0) {
            instance->ParseDICOMDIRInfo(header);
            instance->Identity().SetInfoUpdatedFrameHeader(1);
            EnsureFrameData(instance, image);
        }
    }
    instance->ReleaseImageData();
    if (out != nullptr)
        *out = header;
    return header != nullptr ? 3 : 0;
}

// Answers from the frame's present state and queues an order if more work is needed. 0 means
// refused or failed; 3 means that the image is there or that an order is under way. A 3 may
// therefore come with out untouched, as for a frame that has just been queued, so callers must not
// take it as proof of an image.
int CVLoader::Request(int kind, void* target, CString& callerId, CString& imageType, void** out, const double* table,
                      int signal)
{
    if (vloader::SiteProfile() == nullptr)
        return 0;
    if (kind == LTT_HEADER || kind == LTT_LUMEQ_HEADER)
        return RequestHeader(kind, static_cast<CVDataInstanceInfo*>(target), out);
    auto* frame = static_cast<CVDataFrameInfo*>(target);
    if (frame == nullptr)
        return 0;
    // A temporary image is judged by the frame's own HSM mark and needs no parent study. The other
    // kinds need a study and are judged by its status.
    if (kind == LTT_TEMP_IMAGE) {
        if (frame->GetHSM() != 0) {
            frame->SetLoaderErrorMsg(Notice());
            return 0;
        }
    } else {
        CVDataStudyInfo* study = frame->GetParentStudy();
        if (study == nullptr)
            return 0;
        if (study->ViewState().GetHSMStatus() == 1) {
            frame->SetLoaderErrorMsg(Notice());
            return 0;
        }
    }
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    if (instance == nullptr)
        return 0;
    // The worker decoding this instance holds its lock for the whole decode: a view's order
    // waits in the queue instead, and the frame comes by notification, so that the caller (a
    // thumbnail bar laying out its first page, say) does not hold up what it shows meanwhile.
    if ((kind == LTT_IMAGE || kind == LTT_LOW_PRIORITY_IMAGE) && m_pWorkingInstance.load() == instance)
        return QueueBehindWorker(kind, frame, callerId, imageType, table, signal);
    CLImage* image = instance->GetImageData();
    if (image == nullptr) {
        instance->ReleaseImageData();
        return 0;
    }
    EnsureFrameData(instance, image);
    const int index = frame->GetFrameIndex();
    // The image can hold fewer frame entries than the index asks for, so the index is checked
    // before LockFrameData uses it.
    if (index >= image->GetFrameDataCount()) {
        instance->ReleaseImageData();
        return 0;
    }
    // The frame stays locked from here on. Each return below has to go through finish, which
    // unlocks the frame first and then releases the image data.
    CLData* data = image->LockFrameData(index);
    // Marks the frame as asked for. CancelOrders sets the mark back to 0 when it withdraws a
    // request, after which the frame may be swept.
    data->m_nRequestMark = 1;
    const CString uid = instance->GetSOPInstanceUID();
    // One branch at most applies. A swapped-out frame is restored first, without the checks on its
    // kind and sizes; the other branches set the error state that the switch below turns into a
    // result of 0.
    if (data->m_bSwappedOut != 0) {
        ZeltoTraceEx(L"[ CVLoader ] Restore @ Request - uid[%s] UncompSize[%d] CompSize[%d]", uid.GetString(),
                     static_cast<int>(data->m_nPixelLength), static_cast<int>(data->m_nSecondBufferLength));
        if (m_pMemoryManager->Restore(data) == nullptr) {
            ZeltoTraceEx(L"[ CVLoader ] Restore @ Request - Alloc Failure uid[%s]", uid.GetString());
            data->m_nState = FDS_ERROR_INSUFFICIENT_MEMORY;
        }
    } else if (vloader::IsMpegOrPdf(instance)) {
        frame->SetLoaderErrorMsg(L" ");
        data->m_nState = FDS_ERROR;
    } else if (data->m_nRawSize == 0) {
        frame->SetLoaderErrorMsg(vloader::NoBytesMessage(instance, frame));
        data->m_nState = FDS_ERROR;
    } else if (data->m_nPixelLength == 0) {
        frame->SetLoaderErrorMsg(L"Non-DICOM image file");
        data->m_nState = FDS_ERROR;
    }

    auto finish = [&](int result) {
        ZeltoTraceEx(L"[ CVLoader ] Try To Unlock @ Reqeust");
        image->UnlockFrameData(index);
        instance->ReleaseImageData();
        return result;
    };
    auto give = [&]() {
        if (out != nullptr)
            *out = image;
    };

    // A complete frame is reopened if the caller's table reaches past the bytes already
    // downloaded. With 100000 bytes, a last step of 1.0 and 50000 downloaded, 50000 bytes are left
    // and more becomes true. The difference is taken in signed 64 bits, so a step behind the
    // offset gives a negative number and not a huge one.
    if ((data->m_nLoadFlags & FDF_COMPLETE) != 0) {
        bool more = false;
        if (table != nullptr) {
            const DWORD size = frame->GetFrameSize(instance->GetLocationID());
            for (int i = 0; i < CVLoadOrder::kMaxSteps && table[i] >= 0.0; ++i)
                if (static_cast<LONGLONG>(CVLoadOrder::StepBytes(size, table[i])) -
                        static_cast<LONGLONG>(frame->GetDownloadedOffset()) > 0)
                    more = true;
        }
        if (!more) {
            give();
            return finish(3);
        }
        // Both flags go, because the frame no longer counts as finished. Whether an order follows
        // still depends on the state tested below.
        data->m_nLoadFlags &= ~(FDF_ALL_STEPS_DOWNLOADED | FDF_COMPLETE);
    }
    const int status = data->m_nState;
    // With the shift delay on, a partly decoded frame is handed over as it is and no order is
    // issued for the rest. The test is a range, so it depends on the numeric order of the state
    // constants.
    if (vloader::ShiftDelay() && status >= FDS_PARTIAL_DECODED && status <= FDS_DOWNLOADED_AFTER_PARTIAL) {
        give();
        return finish(3);
    }
    bool issue = false;
    // Partly decoded frames are given out and also ordered, to get the remaining steps. A decoded
    // frame is only given out, a plain error does neither, and the remaining states, the retry
    // ones included, are ordered without giving an image yet.
    switch (status) {
    case FDS_PARTIAL_DECODED:
    case FDS_PARTIAL_MORE:
    case FDS_DOWNLOADED_AFTER_PARTIAL:
        give();
        issue = true;
        break;
    case FDS_DECODED:
        give();
        break;
    case FDS_ERROR:
        ZeltoTraceEx(L"[ CVLoader::Request ] FDS_ERROR");
        break;
    case FDS_ERROR_INSUFFICIENT_MEMORY:
        ZeltoTraceEx(L"[ CVLoader::Request ] FDS_ERROR_INSUFFICIENT_MEMORY");
        issue = true;
        break;
    case FDS_ERROR_RETRY_GET_HEADER:
        ZeltoTraceEx(L"[ CVLoader::Request ] FDS_ERROR_RETRY_GET_HEADER");
        issue = true;
        break;
    case FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE:
        ZeltoTraceEx(L"[ CVLoader::Request ] FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE");
        issue = true;
        break;
    case FDS_ERROR_RETRY_WITH_MERGE:
        ZeltoTraceEx(L"[ CVLoader::Request ] FDS_ERROR_RETRY_WITH_MERGE");
        issue = true;
        break;
    default:
        issue = true;
        break;
    }
    int issued = 0;
    if (issue)
        issued = IssueOrder(kind, frame, callerId, imageType, image, data, table, signal);
    // This uses the state copied before IssueOrder ran, so a change made while ordering does not
    // alter the answer.
    if (status == FDS_DECODED)
        return finish(3);
    // Insufficient memory answers 0 even though an order was issued for it: the caller sees a
    // failure now, while the queued order can still bring the frame later.
    if (!issue || issued == 0 || status == FDS_ERROR || status == FDS_ERROR_INSUFFICIENT_MEMORY)
        return finish(0);
    return finish(3);
}

// The order built here serves twice: first as the probe with which JoinQueuedOrder searches the
// queue, then, if nothing matched, as the order that is queued.
CVLoader::OrderPtr CVLoader::MakeViewOrder(int kind, CVDataFrameInfo* frame, const CString& callerId,
                                           const CString& imageType, const double* table)
{
    OrderPtr order = CVLoadOrder::Make();
    order->SetKind(kind);
    order->AddCallerID(callerId);
    order->SetImageType(imageType);
    order->SetTarget(frame);
    order->SetSeries(frame->GetParentSeries());
    BuildSteps(order.Get(), frame, table);
    return order;
}

// The caller joins an order of the same frame already queued; false when there is none.
bool CVLoader::JoinQueuedOrder(const OrderPtr& order, int kind, const CString& callerId)
{
    OrderPtr found;
    if (m_QOrderQueue.Find(order.Get(), found, 1) == 0)
        return false;
    found->AddCallerID(callerId);
    // An image or low-priority request puts its own kind on the order it joins, so the latest of
    // them decides. Other kinds leave the queued order's kind alone.
    if (kind == LTT_IMAGE || kind == LTT_LOW_PRIORITY_IMAGE)
        found->SetKind(kind);
    return true;
}

// An order queued without looking at the frame, whose lock the worker holds: the worker finds
// the frame as its decode left it, and a decoded frame costs the order only its notification.
int CVLoader::QueueBehindWorker(int kind, CVDataFrameInfo* frame, const CString& callerId, const CString& imageType,
                                const double* table, int signal)
{
    OrderPtr order = MakeViewOrder(kind, frame, callerId, imageType, table);
    if (!JoinQueuedOrder(order, kind, callerId))
        m_QOrderQueue.Put(order);
    ZeltoTraceEx(L"[ CVLoader ] Queued behind the worker's order - CID[%s]", callerId.GetString());
    CancelBGLoading();
    // The worker is signalled after the order is in the queue, so it finds the order when it
    // wakes. The short sleep gives it a chance to run before the caller goes on.
    if (signal != 0) {
        SignalToThread();
        vloader::SleepMs(1);
    }
    return 3;
}

// Called by Request with the frame locked and the image data held, since it reads and fills data
// directly. Returns 0 only if the frame's buffers could not be allocated, and then nothing is
// queued; joining an order and queuing a new one both give 1.
int CVLoader::IssueOrder(int kind, CVDataFrameInfo* frame, const CString& callerId, const CString& imageType,
                         CLImage* image, CLData* data, const double* table, int signal)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    OrderPtr order = MakeViewOrder(kind, frame, callerId, imageType, table);
    if (JoinQueuedOrder(order, kind, callerId)) {
        ZeltoTraceEx(L"[ CVLoader ] Caller ID is Added. [%s] CID[%s]", instance->GetInstanceKey().GetString(),
                     callerId.GetString());
    } else {
        ZeltoTraceEx(L"[ CVLoader ] @ IssueOrder : uid[%s]", instance->GetSOPInstanceUID().GetString());
        // The buffers are taken with no queue lock held: a sweep for them may cancel orders.
        if (data->m_pPixels == nullptr) {
            ZeltoTraceEx(L"Alloc @ Request - uid[%s] key[%s] DataSize[%d] RawSize[%d] IsSwept[%d] DownloadedOffset[%lld]",
                         instance->GetSOPInstanceUID().GetString(), data->m_strDataKey.Get().GetString(),
                         static_cast<int>(data->m_nPixelLength), static_cast<int>(data->m_nSecondBufferLength),
                         data->m_bSwappedOut, static_cast<long long>(frame->GetDownloadedOffset()));
            // New buffers hold none of the bytes counted earlier, so the download has to start
            // again from the beginning.
            frame->SetDownloadedOffset(0);
            // The level tells AllocateFrame how urgent the frame is: 2 for image type 1, 1 for
            // other requests, while RequestPre passes 0.
            const int foreground = imageType == L"1" ? 2 : 1;
            if (AllocateFrame(data, frame, image, foreground) == nullptr) {
                ZeltoTraceEx(L"Alloc @ Request : Alloc Failure - uid[%s]", instance->GetSOPInstanceUID().GetString());
                frame->SetLoaderErrorMsg(L"Err:Insufficient Memory");
                return 0;
            }
        }
        bool inserted = false;
        // An empty frame is placed ahead of the first queued order, from index 1 on, whose frame
        // already has downloaded bytes. If the frames at indexes 1, 2 and 3 have offsets 0, 0 and
        // 5000, the new order goes in at 3. The front entry is not examined. Unless signal is 1,
        // or if no such frame is found, the order goes in through Put.
        if (data->m_nState == FDS_EMPTY) {
            ZeltoTraceEx(L"[ CVLoader ] Search queues for finding previous request.");
            // Held across both the search and the insertion, so that index i still means the same
            // place when InsertAt uses it.
            m_QOrderQueue.Lock();
            for (int i = 1; i < m_QOrderQueue.GetCount() && !inserted; ++i) {
                OrderPtr queued = m_QOrderQueue.GetAtUnlocked(i);
                // The target of a volume order is a parameter block and not a frame, so it must be
                // skipped before GetFrame casts it.
                CVDataFrameInfo* queuedFrame = queued && queued->GetKind() != LTT_VOLUME ? queued->GetFrame() : nullptr;
                if (queuedFrame == nullptr || queuedFrame->GetDownloadedOffset() == 0)
                    continue;
                if (signal == 1) {
                    ZeltoTraceEx(L"[ CVLoader::IssueOrder ] Normally Enqueuing Order Queue K[%s] CID[%s]",
                                 instance->GetInstanceKey().GetString(), callerId.GetString());
                    m_QOrderQueue.InsertAt(i, order, 0);
                    inserted = true;
                }
                ZeltoTraceEx(L"[ CVLoader::IssueOrder ] No need to queueing.");
                break;
            }
            m_QOrderQueue.Unlock();
        }
        if (!inserted) {
            ZeltoTraceEx(L"[ CVLoader::IssueOrder ] Enqueueing.");
            m_QOrderQueue.Put(order);
        }
    }
    ZeltoTraceEx(L"[ CVLoader::IssueOrder ] Try to CancelBGLoading");
    CancelBGLoading();
    if (signal != 0) {
        ZeltoTraceEx(L"[ CVLoader::IssueOrder ] Try to SignalToThread");
        SignalToThread();
        vloader::SleepMs(1);
    }
    ZeltoTraceEx(L"[ CVLoader::IssueOrder ] Return");
    return 1;
}

// Interrupts the current order if it is a preload, background or file cache order, so that a
// view's request need not wait for it. Other kinds, or no current order, are left alone. The state
// is paused around the change, and the signal comes once it is running again. The result is 1 in
// both cases.
int CVLoader::CancelBGLoading()
{
    // A counted pointer, so the order stays alive here even if another thread replaces the current
    // one meanwhile.
    const OrderPtr current = GetCurrentOrder();
    const int kind = current ? current->GetKind() : 0;
    if (kind == LTT_PRELOAD || kind == LTT_BACKGROUND || kind == LTT_FILE_CACHE) {
        SetPauseState(kPaused);
        CVLoaderRetriever::GetRetriever()->CancelRetrieval(0);
        SetCurrentOrder(OrderPtr());
        SetPauseState(kRunning);
        SignalToThread();
    }
    return 1;
}

// The code is used as the kind of CancelOrders. The arrays and the count fit its kind 3, which
// reads the count through a pointer.
int CVLoader::ReleaseRequest(int code, void** frames, CString* callerTexts, int count)
{
    return CancelOrders(code, frames, callerTexts, &count);
}

void CVLoader::EmptyAllQueues()
{
    for (int i = 0; i < 5; ++i)
        OrderQueueOf(i).RemoveAll();
}

// The kind decides what the untyped arguments are. Kind 3 takes an array of frames, an array of
// callers and a pointer to their count; kind 4 an optional caller in second; kinds 6 and 7 a
// series in first and an optional caller in second. Kinds 12 and 13 use none. A wrong pairing
// compiles and misreads memory. Kinds 6 and 7 return whether something was removed; the others
// return 1, even for an unknown kind.
int CVLoader::CancelOrders(int kind, void* first, void* second, void* third)
{
    switch (kind) {
    case 3: {
        auto** frames = static_cast<CVDataFrameInfo**>(first);
        auto* callers = static_cast<CString*>(second);
        const int count = third != nullptr ? *static_cast<int*>(third) : 0;
        SetPauseState(kPaused);
        CVLoaderRetriever::GetRetriever()->CancelRetrieval(0);
        for (int i = 0; frames != nullptr && callers != nullptr && i < count; ++i) {
            CVDataFrameInfo* frame = frames[i];
            CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
            if (instance == nullptr)
                continue;
            {
                // The inner block releases the frame's lock before the queue is searched, so the
                // two are not held together here.
                vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
                if (lock.Data() != nullptr)
                    lock.Data()->m_nRequestMark = 0;
            }
            OrderPtr probe = CVLoadOrder::Make();
            probe->SetTarget(frame);
            probe->AddCallerID(callers[i]);
            // By IsSameOrder this kind covers image, temporary and low-priority orders, so one
            // probe per frame is enough whichever way the frame was requested.
            probe->SetKind(LTT_ANY_IMAGE);
            m_QOrderQueue.CancelMatching(probe.Get());
        }
        SetPauseState(kRunning);
        ZeltoTraceEx(L"[CVLoader] LS_READY");
        break;
    }
    case 4: {
        SetPauseState(kPaused);
        CVLoaderRetriever::GetRetriever()->CancelRetrieval(1);
        WaitForIdle();
        // Neither target nor series is set, and IsSameOrder lets null stand for any, so the kind
        // alone separates temporary orders from the rest.
        OrderPtr probe = CVLoadOrder::Make();
        if (second != nullptr)
            probe->AddCallerID(*static_cast<CString*>(second));
        probe->SetKind(LTT_TEMP_IMAGE);
        m_QOrderQueue.CancelMatching(probe.Get());
        SetPauseState(kRunning);
        break;
    }
    case 6:
    case 7: {
        auto* series = static_cast<CVDataSeriesInfo*>(first);
        if (series == nullptr)
            return 0;
        const CString* caller = static_cast<CString*>(second);
        // Kinds 6 and 7 do the same work, except that 7 keeps the loader paused meanwhile.
        const bool pause = kind == 7;
        if (pause)
            SetPauseState(kPaused);
        // Every queued frame order of that series, for that caller (for every caller when
        // none is named): an order left without callers goes.
        bool removed = false;
        for (int q = 0; q < 4; ++q) {
            OrderQueue& queue = OrderQueueOf(q);
            // Keeps the removed orders alive until the queue is unlocked. Their frames are locked
            // only after that, so no frame lock is waited for under a queue lock.
            std::vector<OrderPtr> dropped;
            queue.Lock();
            // Backwards, because RemoveAt moves the later entries down and a forward loop would
            // skip one.
            for (int i = queue.GetCount() - 1; i >= 0; --i) {
                OrderPtr queued = queue.GetAtUnlocked(i);
                if (!queued || queued->GetSeries() != series || queued->GetKind() == LTT_VOLUME)
                    continue;
                // Stays 0 when no caller is named, so the order goes whoever waits for it. For
                // callers A and B with A named, one is left: the order stays, but removed becomes
                // true. If A was the sole caller, the order is dropped.
                int left = 0;
                if (caller != nullptr) {
                    OrderPtr probe = CVLoadOrder::Make();
                    probe->AddCallerID(*caller);
                    const int before = static_cast<int>(queued->GetCallerIDs().GetSize());
                    queued->Unlock();
                    left = queued->RemoveCallerIDs(probe.Get());
                    removed = removed || left != before;
                }
                if (left == 0) {
                    OrderPtr out;
                    queue.RemoveAt(i, out);
                    dropped.push_back(out);
                    removed = true;
                }
            }
            queue.Unlock();
            // A frame nobody waits for any more may be swept; its locks are taken only when free.
            for (const OrderPtr& order : dropped) {
                CVDataFrameInfo* frame = order->GetFrame();
                CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
                if (instance == nullptr)
                    continue;
                vloader::FrameLock lock(instance, frame->GetFrameIndex(), true);
                if (lock.Data() != nullptr)
                    lock.Data()->m_nRequestMark = 0;
            }
        }
        if (pause)
            SetPauseState(kRunning);
        SignalToThread();
        return removed ? 1 : 0;
    }
    case 12: {
        SetPauseState(kPaused);
        OrderPtr probe = CVLoadOrder::Make();
        probe->AddCallerID(CString());
        probe->SetKind(LTT_ANY_IMAGE);
        m_QOrderQueue.CancelMatching(probe.Get());
        SetPauseState(kRunning);
        break;
    }
    case 13:
        EndHeaderReadAhead();
        SetPauseState(kPaused);
        EmptyAllQueues();
        // Without this, PrepareBGQueue would take the same study as already prepared and leave the
        // emptied background queues empty.
        m_strLastPreparedStudyKey.Empty();
        CVLoaderRetriever::GetRetriever()->CancelRetrieval(1);
        SetPauseState(kRunning);
        break;
    default:
        break;
    }
    SignalToThread();
    return 1;
}

// The order carries no caller id and no image type. The null table makes BuildSteps use the
// modality's steps.
void CVLoader::QueuePreloadOrder(CVDataFrameInfo* frame)
{
    OrderPtr order = CVLoadOrder::Make();
    order->SetKind(LTT_PRELOAD);
    order->SetTarget(frame);
    order->SetSeries(frame->GetParentSeries());
    BuildSteps(order.Get(), frame, nullptr);
    m_QPreLoadOrderQueue.Put(order);
}

// Rebuilds the preload queue in three parts: pending orders other than low-priority ones, then the
// given frames, then the low-priority pending orders. The study is checked through the first frame
// alone, so the list is expected to come from one study. Null frames later in the list are
// skipped.
void CVLoader::RequestPre(void** frames, int count)
{
    auto** list = reinterpret_cast<CVDataFrameInfo**>(frames);
    if (list == nullptr || count <= 0 || list[0] == nullptr)
        return;
    CVDataStudyInfo* study = list[0]->GetParentStudy();
    if (study == nullptr || study->ViewState().GetHSMStatus() == 1)
        return;
    m_QPreLoadOrderQueue.RemoveAll();
    // Copied under the pending queue's lock and used after it is released, so the two queues are
    // not locked together. The pending queue keeps its orders.
    std::vector<OrderPtr> pending = [this] {
        std::vector<OrderPtr> copy;
        m_QPendingOrderQueue.Lock();
        for (int i = 0; i < m_QPendingOrderQueue.GetCount(); ++i)
            copy.push_back(m_QPendingOrderQueue.GetAtUnlocked(i));
        m_QPendingOrderQueue.Unlock();
        return copy;
    }();
    for (const OrderPtr& order : pending)
        if (order->GetKind() != LTT_PENDING_LOW_PRIORITY_IMAGE)
            m_QPreLoadOrderQueue.Put(order);
    // Every frame of a series in one go: the room test reads the system's memory once for the
    // run rather than once a frame.
    const CVMemoryManager::AllocationRun run(*m_pMemoryManager);
    for (int i = 0; i < count; ++i) {
        CVDataFrameInfo* frame = list[i];
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (instance == nullptr)
            continue;
        // The instance the worker is decoding is left to the worker, which takes its buffers
        // itself when it comes to this order: the view laying out the series does not wait.
        if (m_pWorkingInstance.load() == instance) {
            QueuePreloadOrder(frame);
            continue;
        }
        CLImage* image = instance->GetImageData();
        bool failed = false;
        if (image != nullptr) {
            EnsureFrameData(instance, image);
            const int index = frame->GetFrameIndex();
            if (index < image->GetFrameDataCount()) {
                CLData* data = image->LockFrameData(index);
                // A swapped-out frame has no pixel buffer either, but its data still exists and
                // waits for a restore, so it gets no new buffers here.
                if (data->m_pPixels == nullptr && data->m_bSwappedOut == 0) {
                    ZeltoTraceEx(L"Alloc @ RequestPre : [uid:%s] [DataSize:%d] [RawSize:%d]",
                                 instance->GetSOPInstanceUID().GetString(), static_cast<int>(data->m_nPixelLength),
                                 static_cast<int>(data->m_nSecondBufferLength));
                    if (AllocateFrame(data, frame, image, 0) == nullptr) {
                        ZeltoTraceEx(L"Alloc @ RequestPre : Alloc Failure [uid:%s]",
                                     instance->GetSOPInstanceUID().GetString());
                        failed = true;
                    }
                }
                image->UnlockFrameData(index);
            }
        }
        instance->ReleaseImageData();
        // The first failed allocation ends the run: this frame and those after it are not queued,
        // while the low-priority pending orders below still are.
        if (failed)
            break;
        QueuePreloadOrder(frame);
    }
    for (const OrderPtr& order : pending)
        if (order->GetKind() == LTT_PENDING_LOW_PRIORITY_IMAGE)
            m_QPreLoadOrderQueue.Put(order);
    SignalToThread();
    vloader::SleepMs(1);
}

// Kind 2 asks whether one series is decoded: 3 for yes, 4 for no, 0 if the series is not found or
// holds no images. Kinds 0 and 1 estimate the memory for a list, given as series pointers or as
// text keys, and return 1 if it fits and 2 if it does not. Series that cannot be found add nothing
// to the estimate.
int CVLoader::CheckMemoryForLoading(int kind, void* list, int count, int flags)
{
    std::vector<CVDataSeriesInfo*> series;
    auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    auto seriesOfKey = [manager](const CString& key) -> CVDataSeriesInfo* {
        const int at = key.Find(L'@');
        if (at < 0 || manager == nullptr)
            return nullptr;
        CVDataStudyInfo* study = manager->FindStudyByUID(key.Left(at));
        return study != nullptr ? study->GetSeriesInfo(key.Mid(at + 1), 0) : nullptr;
    };
    if (kind == 2) {
        CVDataSeriesInfo* one = list != nullptr ? seriesOfKey(*static_cast<CString*>(list)) : nullptr;
        if (one == nullptr || one->IsKOSeries() || one->IsNonImageSeries())
            return 0;
        // Starts true, so a series without frames counts as decoded. A frame whose data cannot be
        // locked counts as not decoded.
        bool decoded = true;
        vloader::ForEachFrame(one, [&](CVDataInstanceInfo* instance, CVDataFrameInfo* frame) {
            vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
            if (lock.Data() == nullptr || lock.Data()->m_nState != FDS_DECODED)
                decoded = false;
        });
        return decoded ? 3 : 4;
    }
    for (int i = 0; list != nullptr && i < count; ++i) {
        if (kind == 0)
            series.push_back(static_cast<CVDataSeriesInfo**>(list)[i]);
        else if (kind == 1)
            series.push_back(seriesOfKey(static_cast<CString*>(list)[i]));
    }
    LONGLONG need = 0;
    LONGLONG margin = 0;
    for (CVDataSeriesInfo* each : series) {
        if (each == nullptr)
            continue;
        if ((flags & 1) != 0)
            margin += vloader::kSeriesMargin;
        vloader::ForEachFrame(each, [&](CVDataInstanceInfo* instance, CVDataFrameInfo* frame) {
            vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
            CLData* data = lock.Data();
            if (data == nullptr)
                return;
            // Frames that already have a pixel buffer need nothing more. One with 1000000 raw and
            // 2000000 pixel bytes adds 3000000.
            if (data->m_pPixels == nullptr)
                need += static_cast<LONGLONG>(data->m_nRawSize) + data->m_nPixelLength;
            // Added for frames with and without buffers. The same frame gives 0.6 * 2000000 -
            // 1000000 = 200000, and a frame whose raw data exceeds 60 % of its pixels lowers the
            // margin.
            if ((flags & 1) != 0)
                margin += static_cast<LONGLONG>(0.6 * data->m_nPixelLength) - data->m_nRawSize;
        });
    }
    // Poorly compressed series can drive the sum below zero, which would otherwise be taken off
    // the memory needed.
    margin = std::max<LONGLONG>(margin, 0);
    // Signed: a deficit never reads as enough memory.
    const LONGLONG available = m_pMemoryManager->GetMemoryInfo((flags & 2) != 0 ? 1 : 0, 0);
    return available < need + margin ? 2 : 1;
}

// Returns 0 only when there is no current study. The queues are filled before the signal, so the
// worker wakes to find the orders. PrepareBGQueue's own result is not passed on.
int CVLoader::StartLoading()
{
    auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    const CString uid = manager != nullptr ? manager->GetCurrentStudyUID() : CString();
    if (uid.IsEmpty())
        return 0;
    if (uid != m_strLastPreparedStudyKey) {
        CVDataStudyInfo* study = manager->FindStudyByUID(uid);
        if (study != nullptr && study->ViewState().GetHSMStatus() == 1)
            MarkStudyNotice(study);
    }
    SetPauseState(kRunning);
    PrepareBGQueue();
    SignalToThread();
    ZeltoTraceEx(L"[ CVLoader ] StartLoading -------");
    return 1;
}

// Fills the two background queues once per study: the remembered key makes a repeated call for the
// same study return 1 without touching them. For another study the running background order is
// cancelled first and the old entries are removed.
int CVLoader::PrepareBGQueue()
{
    auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = manager != nullptr ? manager->GetCurrentStudy() : nullptr;
    if (current == nullptr || current->ViewState().GetHSMStatus() == 1)
        return 0;
    const CString uid = manager->GetCurrentStudyUID();
    if (uid == m_strLastPreparedStudyKey)
        return 1;
    CancelBGLoading();
    m_QBGLoadOrderQueue.RemoveAll();
    m_QBGHeaderLoadOrderQueue.RemoveAll();
    ZeltoTraceEx(L"[ CVLoader ] @ PrepareBGQueue [init count:%d]", m_QBGLoadOrderQueue.GetCount());
    // Stored before the lookup and emptied again if the lookup fails, so that a later call tries
    // once more.
    m_strLastPreparedStudyKey = uid;
    CVDataStudyInfo* study = manager->FindStudyByUID(uid);
    if (study == nullptr) {
        m_strLastPreparedStudyKey.Empty();
        return 0;
    }
    for (int s = 0; s < study->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        if (series == nullptr)
            continue;
        ZeltoTraceEx(L"[ CVLoader ] @ PrepareBGQueue [SeriesUID:%s]", series->GetSeriesUID(0, -1).GetString());
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            for (int f = 0; f < instance->GetFrameCount(); ++f) {
                CVDataFrameInfo* frame = instance->GetFrameInfo(f);
                if (frame == nullptr)
                    continue;
                OrderPtr order = CVLoadOrder::Make();
                order->SetKind(LTT_BACKGROUND);
                order->SetTarget(frame);
                order->SetSeries(series);
                BuildSteps(order.Get(), frame, nullptr);
                m_QBGLoadOrderQueue.Put(order);
            }
            // Header orders are made only for instances that ask for header processing. Their
            // target is the instance itself, which is why they go into a separate queue from the
            // frame orders.
            if (instance->ViewState().GetHeaderProcess() != 0) {
                OrderPtr header = CVLoadOrder::Make();
                header->SetKind(LTT_BACKGROUND_HEADER);
                header->SetTarget(instance);
                header->SetSeries(series);
                m_QBGHeaderLoadOrderQueue.Put(header);
            }
        }
    }
    return 1;
}

// Pauses and empties the queues first, so no further order can start, then cancels the retrieval
// before waiting, so that the wait need not last for a whole transfer. The notifier and the
// decompress agent are stopped once the loader is idle. The state stays paused, and the emptied
// key lets StartLoading fill the queues again.
int CVLoader::StopLoading()
{
    SetPauseState(kPaused);
    EmptyAllQueues();
    m_strLastPreparedStudyKey.Empty();
    SetCurrentOrder(OrderPtr());
    CVLoaderRetriever::GetRetriever()->CancelRetrieval(1);
    WaitForIdle();
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->StopNotify();
    GetDecompressAgent()->Stop();
    ZeltoTraceEx(L"[ CVLoader ] StopLoading  -------");
    return 1;
}

int CVLoader::StartTempLoading()
{
    SetPauseState(kRunning);
    SignalToThread();
    ZeltoTraceEx(L"[ CVLoader ] StartTempLoading -------");
    return 1;
}

// Drops only the temporary image orders from the main queue; orders of other kinds stay, but the
// loader is left paused. StartTempLoading or another resume call has to follow before they
// proceed.
int CVLoader::StopTempLoading()
{
    SetPauseState(kPaused);
    std::vector<OrderPtr> temporary;
    m_QOrderQueue.Lock();
    for (int i = m_QOrderQueue.GetCount() - 1; i >= 0; --i) {
        OrderPtr queued = m_QOrderQueue.GetAtUnlocked(i);
        if (queued && queued->GetKind() == LTT_TEMP_IMAGE)
            temporary.push_back(queued);
    }
    m_QOrderQueue.Unlock();
    // Done after the queue is unlocked, with each collected order acting as its own probe. The
    // vector's references keep the orders alive until then.
    for (const OrderPtr& order : temporary)
        m_QOrderQueue.CancelMatching(order.Get());
    SetCurrentOrder(OrderPtr());
    CVLoaderRetriever::GetRetriever()->CancelRetrieval(1);
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->RemoveTemporaryNotifications();
    WaitForIdle();
    ZeltoTraceEx(L"[ CVLoader ] StopTempLoading  -------");
    return 1;
}

// Leaves the state at stopping, not paused, and empties the main queue alone. A later start or
// resume call sets it running again.
void CVLoader::ClearOrderQueue()
{
    SetPauseState(kStopping);
    m_QOrderQueue.RemoveAll();
}

// The orders in the main queue are discarded, not set aside: ResumeOrders lets the loader run
// again but does not bring them back. The other queues keep theirs.
int CVLoader::SuspendOrders()
{
    SetPauseState(kPaused);
    m_QOrderQueue.RemoveAll();
    ZeltoTraceEx(L"[ CVLoader ] SuspendOrders -------");
    return 1;
}

int CVLoader::ResumeOrders()
{
    SetPauseState(kRunning);
    SignalToThread();
    ZeltoTraceEx(L"[ CVLoader ] ResumeOrders -------");
    return 1;
}

int CVLoader::ResumeLoading()
{
    SetPauseState(kRunning);
    SignalToThread();
    return 1;
}

CVLoader::OrderPtr CVLoader::GetCurrentOrder()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_currentOrder;
}

// The old order is moved to previous, which outlives the lock. If that was its last reference, the
// order is destroyed after m_lock is released and not under it.
void CVLoader::SetCurrentOrder(const OrderPtr& order)
{
    OrderPtr previous;
    CSingleLock lock(&m_lock, TRUE);
    previous = m_currentOrder;
    m_currentOrder = order;
    lock.Unlock();
}
