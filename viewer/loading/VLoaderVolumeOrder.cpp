// The worker's turns of a volume order: one frame fetched per turn until every frame is in,
// then one frame decoded per turn, frames that fail to decode fetched whole and parsed again,
// and at the end the volume built and announced.
#include "viewer/loading/VLoader.h"

#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/LVolume.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/NotifyRecord.h"
#include "viewer/loading/VFrameLock.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VolumeOrderParam.h"

namespace loadervolumeorder {

// Carries a queued volume order through its states, one small piece of work per call, so that the
// worker can serve other orders in between. Process3DOrder dispatches on the state in
// VOLUME_ORDER_PARAM: DownloadVolumeFrames brings frames in through DownloadVolumeFrame,
// PostProcessImage decodes them, and frames that fail to decode send the order back to the
// download. The next index, the done count and the failure and repair counts live in that
// parameter between calls. The final states end in NotifyVolume, with the volume or an error text.
double SecondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The same count as in BuildVolume, so progress reaches 100 with the last slice used: 7 frames
// with step 2 give 4. An empty list gives 0, which the callers test before dividing by it.
int SliceCountOf(const VOLUME_ORDER_PARAM& param)
{
    const int step = std::max(param.m_nSliceStep, 1);
    return param.m_arrFrames.empty() ? 0 : (static_cast<int>(param.m_arrFrames.size()) - 1) / step + 1;
}

} // namespace loadervolumeorder

void CVLoader::NotifyVolume(CVLoadOrder* order, CLVolume* volume, int kind, const CString& error)
{
    NOTIFY_VOLUME_INFO payload;
    payload.strVolumeID = order->GetImageType();
    {
        // The caller list is copied before the order is unlocked; only the copy is used for the
        // notification.
        const CStringArray& callers = order->GetCallerIDs();
        payload.arrCallers.Copy(callers);
        order->Unlock();
    }
    // The volume travels as a plain address. Process3DOrder has released its ownership before this
    // call, so nothing here deletes it.
    payload.nVolumeAddr = reinterpret_cast<UINT_PTR>(volume);
    payload.strError = error;
    NOTIFY_RECORD record;
    record.nKind = kind;
    record.pPayload = &payload;
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->Notify(&record, 1, 0);
}

void CVLoader::NotifyVolumeProgress(CVLoadOrder* order, int percent, int kind)
{
    // The same percentage is sent once, since many frames can fall on one value. The last value is
    // kept in the order and shared by the download and the decode progress.
    if (order->GetLastProgress() == percent)
        return;
    order->SetLastProgress(static_cast<WORD>(percent));
    NOTIFY_PROGRESS_INFO payload;
    payload.strSeriesUID = order->GetImageType();
    payload.nCurrentIndex = percent;
    payload.nTotalCount = 100;
    NOTIFY_RECORD record;
    record.nKind = kind;
    record.pPayload = &payload;
    if (CVLoaderNotifier* notifier = CVLoaderNotifier::GetNotifier())
        notifier->Notify(&record, 1, 0);
}

int CVLoader::Process3DOrder(const OrderPtr& orderPtr)
{
    CVLoadOrder* order = orderPtr.Get();
    VOLUME_ORDER_PARAM* param = order != nullptr ? order->GetVolumeParam() : nullptr;
    if (param == nullptr)
        return kFailed;
    // Returns kAgain even if the download has just failed; the next turn then skips both steps and
    // reports the failure in the switch below.
    if (param->m_nState == VOLUME_ORDER_PARAM::kStateDownload) {
        DownloadVolumeFrames(order, param);
        return kAgain;
    }
    // Done and failed are reported in the same turn. Any other state, including a return to the
    // download, asks for another turn.
    if (param->m_nState == VOLUME_ORDER_PARAM::kStatePostProcessing) {
        PostProcessImage(order, param);
        if (param->m_nState != VOLUME_ORDER_PARAM::kStateDone && param->m_nState != VOLUME_ORDER_PARAM::kStateFailed)
            return kAgain;
    }
    switch (param->m_nState) {
    case VOLUME_ORDER_PARAM::kStateDone: {
        ZeltoTraceEx(L"[ CVLoader ] Common loading -------------------");
        ZeltoTraceEx(L"3D Loading time = Download + Decompress: %lf", loadervolumeorder::SecondsSince(m_volumeStart));
        ZeltoTraceEx(L"3D Download bytes: %d", static_cast<int>(m_nDownloadedBytes.load()));
        ZeltoTraceEx(L"3D Download time = File io time: %lf", m_dVolumeDownloadTime);
        ZeltoTraceEx(L"3D Decompress time = Post processing: %lf", m_dVolumePostProcessTime);
        ZeltoTraceEx(L"-----------------------------------------------");
        // The worker's volume carries the rescale as well, or 3D would show stored values.
        std::unique_ptr<CLVolume> volume = BuildVolume(*param, true);
        ZeltoTraceEx(L"[ CVLoader ] @ Process3DOrder - Notify Volume");
        if (volume)
            NotifyVolume(order, volume.release(), NMT_ORD_VOLUME_LOAD_INFO, L"No error");
        else
            NotifyVolume(order, nullptr, NMT_ORD_VOLUME_ERROR_INFO, L"Color Data");
        return kDone;
    }
    case VOLUME_ORDER_PARAM::kStateFailed:
        NotifyVolume(order, nullptr, NMT_ORD_VOLUME_ERROR_INFO, L"Decompress Failure");
        return kFailed;
    case VOLUME_ORDER_PARAM::kStateNoMemory:
        NotifyVolume(order, nullptr, NMT_ORD_VOLUME_ERROR_INFO, L"Not enough memory");
        return kFailed;
    default:
        return kFailed;
    }
}

// One frame of the download step: fetched whole, fetched whole from its file and parsed again,
// or found already in.
void CVLoader::DownloadVolumeFrame(CVDataFrameInfo* frame, VOLUME_ORDER_PARAM* param, bool* fetched, bool* done)
{
    // The two flags steer the caller: *fetched ends the turn because real work was done, *done
    // moves on to the next frame. With *fetched alone, the same frame is looked at again next turn
    // in its new state.
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
    CLData* data = lock.Data();
    if (data == nullptr) {
        param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
        return;
    }
    CLImage* image = lock.Image();
    // A failed parse leaves *done unset, so the next turn meets the frame in FDS_ERROR and fails
    // the whole volume.
    auto reparse = [&]() {
        if (ReparseWholeFile(image, data) != 0) {
            data->m_nState = FDS_DOWNLOADED;
            *done = true;
        } else {
            data->m_nState = FDS_ERROR;
        }
    };
    switch (data->m_nState) {
    case FDS_EMPTY:
    case FDS_PARTIAL:
    case FDS_PARTIAL_DECODED:
    case FDS_PARTIAL_MORE: {
        *fetched = true;
        // A private order for this one frame, used directly and not queued. Its table has the
        // single step 1.0 and the end mark, so the whole frame is fetched at once.
        OrderPtr whole = CVLoadOrder::Make();
        whole->SetKind(LTT_IMAGE);
        whole->AddCallerID(CString());
        whole->SetTarget(frame);
        whole->SetSeries(frame->GetParentSeries());
        const double oneStep[] = {1.0, CVLoadOrder::kStepEnd};
        whole->SetStepTable(frame->GetFrameSize(instance->GetLocationID()), oneStep, 0);
        // The return value alone is not enough: the state must have reached FDS_DOWNLOADED too.
        // The comparison depends on the order of the enum values.
        if (RetrieveFrameData(whole.Get(), frame, image, data, 0, 1) != 0 && data->m_nState >= FDS_DOWNLOADED)
            *done = true;
        break;
    }
    // Nothing was fetched, so the caller goes straight on to the next frame in the same turn. The
    // return also keeps such frames out of the repair count below.
    case FDS_DOWNLOADED:
    case FDS_DOWNLOADED_AFTER_PARTIAL:
    case FDS_DECODED:
        *done = true;
        return;
    case FDS_ERROR:
        param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
        return;
    case FDS_ERROR_INSUFFICIENT_MEMORY:
        param->m_nState = VOLUME_ORDER_PARAM::kStateNoMemory;
        return;
    case FDS_ERROR_RETRY_GET_HEADER:
    case FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE:
        *fetched = true;
        if (DownloadWholeFile(frame, data) != 0) {
            // The state is set before the parse; FDS_ERROR_RETRY_WITH_MERGE stands for a file that
            // is already here and only needs parsing, the case handled on its own below.
            data->m_nState = FDS_ERROR_RETRY_WITH_MERGE;
            reparse();
        } else {
            data->m_nState = FDS_ERROR;
        }
        break;
    case FDS_ERROR_RETRY_WITH_MERGE:
        *fetched = true;
        reparse();
        break;
    default:
        param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
        return;
    }
    // While decode failures are open, a frame brought in again settles one of them: 2 failed and 0
    // repaired become 1 and 1. PostProcessImage weighs the two counts against each other.
    if (*done && param->m_nFailedDecodeCount > 0) {
        --param->m_nFailedDecodeCount;
        ++param->m_nRepairCount;
    }
}

void CVLoader::DownloadVolumeFrames(CVLoadOrder* order, VOLUME_ORDER_PARAM* param)
{
    const auto start = std::chrono::steady_clock::now();
    const int total = loadervolumeorder::SliceCountOf(*param);
    const int step = std::max(param->m_nSliceStep, 1);
    const int frames = static_cast<int>(param->m_arrFrames.size());
    bool fetched = false;
    // Frames already in are passed over within one turn; the first fetch ends it. A frame that is
    // neither done nor fetched has changed the order's state, which ends the loop as well.
    while (!fetched && param->m_nNextIndex < frames && param->m_nState == VOLUME_ORDER_PARAM::kStateDownload) {
        bool done = false;
        DownloadVolumeFrame(param->m_arrFrames[static_cast<size_t>(param->m_nNextIndex)], param, &fetched, &done);
        if (done) {
            // Count and index move together, so a frame that is not in yet holds both back.
            ++param->m_nDoneCount;
            param->m_nNextIndex += step;
        }
        if (total > 0)
            NotifyVolumeProgress(order, param->m_nDoneCount * 100 / total, NMT_ORD_VOLUME_PROGRESS_INFO);
    }
    // The index starts again at 0 because the decode step uses the same field for its own scan.
    if (param->m_nState == VOLUME_ORDER_PARAM::kStateDownload && param->m_nDoneCount >= total) {
        param->m_nNextIndex = 0;
        param->m_nState = VOLUME_ORDER_PARAM::kStatePostProcessing;
    }
    m_dVolumeDownloadTime += loadervolumeorder::SecondsSince(start);
}

void CVLoader::PostProcessImage(CVLoadOrder* order, VOLUME_ORDER_PARAM* param)
{
    const auto start = std::chrono::steady_clock::now();
    const int total = loadervolumeorder::SliceCountOf(*param);
    const int step = std::max(param->m_nSliceStep, 1);
    const int frames = static_cast<int>(param->m_arrFrames.size());
    // Frames before the next index all carry the final-decoded flag: the scan would pass them
    // over, so it starts after them (one lock per frame and volume, not one per frame and turn).
    int visited = param->m_nNextIndex / step;
    bool acted = false;
    for (int i = param->m_nNextIndex; i < frames && !acted; i += step) {
        ++visited;
        CVDataFrameInfo* frame = param->m_arrFrames[static_cast<size_t>(i)];
        vloader::FrameLock lock(frame->GetParentInstance(), frame->GetFrameIndex(), false);
        CLData* data = lock.Data();
        if (data == nullptr) {
            param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
            acted = true;
        } else if ((data->m_nLoadFlags & FDF_FINAL_DECODED) != 0) {
            // The index advances only over an unbroken run of finished frames. If frame 3 failed
            // to decode and frame 4 is finished, it stays at 3 and later scans start there.
            if (i == param->m_nNextIndex)
                param->m_nNextIndex = i + step;
            continue;
        } else if (data->m_nState == FDS_DOWNLOADED || data->m_nState == FDS_DOWNLOADED_AFTER_PARTIAL) {
            ZeltoTraceEx(L"[ ### ] Call PostProcessImage @ Worker");
            // A result of -1 is counted and leaves the frame for the repair round, 0 gives up the
            // volume, and other results count as decoded. Either way this was the turn's one
            // decode.
            const int decoded = DecodeFrame(order, frame, lock.Image(), data, 0);
            ZeltoTraceEx(L"[ ### ] Call PostProcessImage @ Worker Done!");
            if (decoded == -1)
                ++param->m_nFailedDecodeCount;
            else if (decoded == 0)
                param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
            acted = true;
        } else if (data->m_nState == FDS_ERROR || data->m_nState == FDS_ERROR_INSUFFICIENT_MEMORY) {
            param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
            acted = true;
        }
    }
    // The visited count includes the finished frames before the start of the scan, so with 200
    // slices and 51 visited the progress is 25.
    if (acted) {
        if (total > 0)
            NotifyVolumeProgress(order, visited * 100 / total, NMT_ORD_VOLUME_PROGRESS_INFO2);
    } else if (param->m_nFailedDecodeCount == 0) {
        // The scan found nothing to do. Without open failures the volume is complete. Otherwise
        // the repairs limit the rounds: one frame that keeps failing has 1 failure against 0, then
        // 1, then 2 repairs, and the volume is given up at 2.
        param->m_nState = VOLUME_ORDER_PARAM::kStateDone;
    } else if (param->m_nRepairCount > param->m_nFailedDecodeCount) {
        param->m_nState = VOLUME_ORDER_PARAM::kStateFailed;
    } else {
        // Back to the download step, which fetches the failed frames whole and parses them again.
        param->m_nState = VOLUME_ORDER_PARAM::kStateDownload;
        // The download pass counts from the first frame again; frames that are in are counted
        // without a new fetch, so only the failed ones cost time.
        param->m_nNextIndex = 0;
        param->m_nDoneCount = 0;
    }
    m_dVolumePostProcessTime += loadervolumeorder::SecondsSince(start);
}
