// Volume requests: the frames of a series that make a volume (grouped into stacks of one
// geometry, ordered along the slice axis and split where the spacing changes, the user asked
// when several remain), the memory check, the buffers, and the volume built from decoded frames.
#include "viewer/loading/VLoader.h"

#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/LVolume.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/NotifyRecord.h"
#include "viewer/loading/VFrameLock.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/loading/VolumeOrderParam.h"
#include "viewer/vmonitor/VSubSeriesManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace loadervolume {

// Turns a series into a volume, either at once or through the worker. Request3D has
// Prepare3DLoading collect the frames, pick those that form even stacks and check the memory, then
// has Request3DBuffers give them their blocks. If every frame is already decoded, BuildVolume runs
// on the calling thread and the result goes back through the out pointer; otherwise the frame list
// moves into an order on the queue and the result is announced later. The frame list in
// VOLUME_ORDER_PARAM is the thread through it all: its order, set by the sorting and splitting
// here, becomes the slice order.
constexpr LONGLONG kVolumeMargin = 104857600;

// Within 1 % of the stack's value.
bool NearStackValue(double stack, double value)
{
    // The tolerance comes from the stack's value alone: 0.5 accepts 0.504 but not 0.506. A stack
    // value of 0 leaves no tolerance and accepts exactly 0, and a value that is no number fails
    // the comparison.
    return std::fabs(stack * 0.01) >= std::fabs(stack - value);
}

// Fills in the geometry but no frames. The frame must have a parent instance, which
// SelectVolumeFrames checks before the call.
SUBSERIES_CANDIDATE CandidateOfFrame(CVDataFrameInfo* frame)
{
    SUBSERIES_CANDIDATE candidate;
    frame->GetOrientation(candidate.orientation);
    frame->GetPixelSpacing(&candidate.pixelSpacing[0], &candidate.pixelSpacing[1]);
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    candidate.bitsAllocated = instance->GetBitsAllocated();
    const SIZE size = instance->GetImageSize();
    candidate.columns = size.cx;
    candidate.rows = size.cy;
    return candidate;
}

// The stack carries the geometry of its first frame, so frames are measured against that one and
// small differences cannot add up from slice to slice.
bool FrameFitsStack(const SUBSERIES_CANDIDATE& stack, const SUBSERIES_CANDIDATE& frame)
{
    for (int i = 0; i < 6; ++i)
        if (!NearStackValue(stack.orientation[i], frame.orientation[i]))
            return false;
    for (int i = 0; i < 2; ++i)
        if (!NearStackValue(stack.pixelSpacing[i], frame.pixelSpacing[i]))
            return false;
    return stack.bitsAllocated == frame.bitsAllocated && stack.columns == frame.columns && stack.rows == frame.rows;
}

double PositionOnAxis(CVDataFrameInfo* frame, int axis)
{
    double position[3] = {0.0, 0.0, 0.0};
    frame->GetPosition(&position[0], &position[1], &position[2]);
    // A position that is no number sorts last rather than breaking the order.
    return std::isnan(position[axis]) ? HUGE_VAL : position[axis];
}

void OrderStack(SUBSERIES_CANDIDATE& stack)
{
    const int axis = CLVolume::NormalAxis(stack.orientation);
    // Ascending position; at equal positions the higher instance number comes first, so 7 precedes
    // 3. Frames equal in both keep the order in which they were collected, thanks to the stable
    // sort.
    std::stable_sort(stack.frames.begin(), stack.frames.end(), [axis](CVDataFrameInfo* a, CVDataFrameInfo* b) {
        const double pa = PositionOnAxis(a, axis);
        const double pb = PositionOnAxis(b, axis);
        if (pa != pb)
            return pa < pb;
        return a->GetParentInstance()->GetInstanceNo() > b->GetParentInstance()->GetInstanceNo();
    });
}

// Runs of one neighbour distance, each a candidate with that distance as interval.
void SplitStack(const SUBSERIES_CANDIDATE& stack, std::vector<SUBSERIES_CANDIDATE>& out)
{
    const std::vector<CVDataFrameInfo*>& frames = stack.frames;
    const double* o = stack.orientation;
    // The slice normal, as the cross product of the row and column directions. For orientation
    // 1,0,0,0,1,0 it is 0,0,1, so positions at z 10 and 12.5 are 2.5 apart and a shift within the
    // plane does not count.
    const double n[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5], o[0] * o[4] - o[1] * o[3]};
    std::vector<double> distances;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        double a[3];
        double b[3];
        frames[i]->GetPosition(&a[0], &a[1], &a[2]);
        frames[i + 1]->GetPosition(&b[0], &b[1], &b[2]);
        distances.push_back(std::fabs(n[0] * (b[0] - a[0]) + n[1] * (b[1] - a[1]) + n[2] * (b[2] - a[2])));
    }
    size_t start = 0;
    // Positions 0, 1, 2, 4, 6 give the distances 1, 1, 2, 2. The first run stops at the frame at
    // 2, because the next distance differs by more than 1 %, and gets interval 1. The second holds
    // 4 and 6 with interval 2. The gap between the runs belongs to neither.
    while (start < frames.size()) {
        size_t end = start;  // last frame of the run
        while (end + 1 < frames.size()) {
            ++end;
            const size_t k = end - 1;  // distance into frame end
            // Distance k leads into frame end and k + 1 leads out of it. The last frame has no
            // distance leading out, hence the bound check first.
            if (k + 1 < distances.size() && std::fabs(distances[k + 1] - distances[k]) > std::fabs(distances[k]) * 0.01)
                break;
        }
        SUBSERIES_CANDIDATE run = stack;
        run.frames.assign(frames.begin() + static_cast<long>(start), frames.begin() + static_cast<long>(end) + 1);
        // A run of a single frame has no distance of its own and gets 0, which keeps
        // SelectVolumeFrames from accepting it without asking.
        run.interval = start < distances.size() && end > start ? distances[start] : 0.0;
        ZeltoTraceEx(L"\n%dth ~ %dth Frame, interval : %lf", static_cast<int>(start), static_cast<int>(end), run.interval);
        out.push_back(std::move(run));
        start = end + 1;
    }
}

} // namespace loadervolume

int CVLoader::Request3D(void* target, CString& callerId, CString& volumeId, void** volume, CString /*type*/,
                        CString sequence)
{
    ZeltoTraceEx(L"[ CVLoader ] @ Request 3D");
    // Cleared before anything can fail, so a caller that finds null after a return of 1 knows the
    // outcome comes by notification.
    if (volume != nullptr)
        *volume = nullptr;
    auto* series = static_cast<CVDataSeriesInfo*>(target);
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    if (study == nullptr || study->ViewState().GetHSMStatus() == 1)
        return 0;
    // These totals are members of the loader: the worker adds to the times and Process3DOrder
    // traces them, so they restart before the order is queued.
    m_nDownloadedBytes = 0;
    m_dVolumeDownloadTime = 0.0;
    m_dVolumePostProcessTime = 0.0;
    m_volumeStart = std::chrono::steady_clock::now();

    auto param = std::make_unique<VOLUME_ORDER_PARAM>();
    const int prepared = Prepare3DLoading(series, param->m_arrFrames, sequence);
    if (prepared == 0) {
        ZeltoTraceEx(L"[ CVLoader ] 3D Error");
        return 0;
    }
    if (prepared == -10) {
        ZeltoTraceEx(L"[ CVLoader ] 3D Insufficient Memory");
        return 3;
    }
    // Past the two checks above the result is 1, so the slice step is 1 and each selected frame
    // becomes a slice.
    param->m_nSliceStep = prepared;
    bool allDecoded = true;
    if (Request3DBuffers(*param, &allDecoded) == 0)
        return 3;

    if (!allDecoded) {
        OrderPtr order = CVLoadOrder::Make();
        order->SetKind(LTT_VOLUME);
        order->AddCallerID(callerId);
        order->SetImageType(volumeId);
        // The frame list now belongs to the order; param is empty from here on and must not be
        // used again on this path.
        order->SetVolumeParam(std::move(param));
        order->SetSeries(series);
        // Queued before the signal, so that the woken worker finds the order.
        m_QOrderQueue.Put(order);
        SignalToThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    std::unique_ptr<CLVolume> built = BuildVolume(*param, true);
    if (!built) {
        // This order is never queued; it only carries the caller and the volume id to
        // NotifyVolume. The return value is still 1, with *volume left null and the failure told
        // by the notification.
        OrderPtr order = CVLoadOrder::Make();
        order->AddCallerID(callerId);
        order->SetImageType(volumeId);
        NotifyVolume(order.Get(), nullptr, NMT_ORD_VOLUME_ERROR_INFO, L"Can't create volume");
    }
    // Ownership passes to the caller here. Without an out pointer the volume is destroyed on
    // return.
    if (volume != nullptr)
        *volume = built.release();
    return 1;
}

// Every volume frame gets its buffers back (from the swap file) or new ones; 0 when memory fails.
int CVLoader::Request3DBuffers(const VOLUME_ORDER_PARAM& param, bool* allDecoded)
{
    // Hundreds of blocks in a row: one reading of the system's memory serves them.
    const CVMemoryManager::AllocationRun run(*m_pMemoryManager);
    for (CVDataFrameInfo* frame : param.m_arrFrames) {
        CVDataInstanceInfo* instance = frame->GetParentInstance();
        vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
        CLData* data = lock.Data();
        // No data yet is not an error at this point: the request goes to the worker, as allDecoded
        // turns false. The flag is only ever lowered here, so the caller must start it at true.
        if (data == nullptr) {
            *allDecoded = false;
            continue;
        }
        // Marks the frame as wanted by a volume request; BuildVolume sets it back to 0 once the
        // slice is added.
        data->m_nRequestMark = 1;
        const CString uid = instance->GetSOPInstanceUID();
        // Swapped-out data is tested first, since it has contents to bring back; a fresh block is
        // made only for a frame that is not swapped out and has no pixels.
        if (data->m_bSwappedOut != 0) {
            ZeltoTraceEx(L"Restore @ Request3D : [uid:%s] [DataSize:%d] [RawSize:%d]", uid.GetString(),
                         static_cast<int>(data->m_nPixelLength), static_cast<int>(data->m_nSecondBufferLength));
            if (m_pMemoryManager->Restore(data) == nullptr) {
                ZeltoTraceEx(L"Restore @ Request3D : Alloc Failure [uid:%s]", uid.GetString());
                return 0;
            }
        } else if (data->m_pPixels == nullptr) {
            ZeltoTraceEx(L"Alloc @ Request3D : [uid:%s] [DataSize:%d] [RawSize:%d]", uid.GetString(),
                         static_cast<int>(data->m_nPixelLength), static_cast<int>(data->m_nSecondBufferLength));
            // As for a single image: native slices are read straight into the block the
            // volume keeps, not into a raw block of their own copied over at the decode.
            if (AllocateFrame(data, frame, lock.Image(), 1) == nullptr) {
                ZeltoTraceEx(L"Alloc @ Request3D : Alloc Failure [uid:%s]", uid.GetString());
                return 0;
            }
        }
        if (data->m_nState != FDS_DECODED)
            *allDecoded = false;
    }
    return 1;
}

int CVLoader::Prepare3DLoading(CVDataSeriesInfo* series, std::vector<CVDataFrameInfo*>& frames,
                               const CString& sequence)
{
    ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading");
    // A single instance with more than one frame rules out the whole series, before any frame is
    // collected.
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance != nullptr && instance->GetFrameCount() > 1)
            return 0;
    }
    ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading 1");
    CollectVolumeFrames(sequence, series, frames);
    ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading 2");
    // Works on the list in place. It comes back empty when nothing qualifies or the user declines
    // the choice, and both end as 0.
    SelectVolumeFrames(frames);
    if (frames.empty())
        return 0;
    ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading 3");
    LONGLONG required = 0;
    LONGLONG overhead = 0;
    int loaded = 0;
    BEGINWAITCURSOR();
    for (CVDataFrameInfo* frame : frames) {
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (frame == nullptr || instance == nullptr) {
            ZeltoTraceEx(frame == nullptr ? L"[ CVLoader ] @ Prepare3DLoading 4" : L"[ CVLoader ] @ Prepare3DLoading 5");
            continue;
        }
        // The image is held just for EnsureFrameData; both ways on from here release it, also when
        // no image was returned.
        CLImage* image = instance->GetImageData();
        if (image == nullptr) {
            instance->ReleaseImageData();
            ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading 6");
            continue;
        }
        EnsureFrameData(instance, image);
        instance->ReleaseImageData();
        vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
        CLData* data = lock.Data();
        if (data == nullptr) {
            ZeltoTraceEx(L"[ CVLoader ] @ Prepare3DLoading 7");
            continue;
        }
        // A frame that has its pixels needs no further memory and is left out of both sums.
        if (data->m_pPixels != nullptr) {
            ++loaded;
            continue;
        }
        // Together the two sums come to 1.6 times the pixel length, as the raw size cancels out.
        // With 524288 pixel bytes and 200000 raw bytes, required grows by 724288 and overhead by
        // 114572, in total 838860.
        required += static_cast<LONGLONG>(data->m_nRawSize) + data->m_nPixelLength;
        overhead += static_cast<LONGLONG>(0.6 * data->m_nPixelLength) - static_cast<LONGLONG>(data->m_nRawSize);
    }
    ENDWAITCURSOR();
    // The fixed margin of 100 MiB is added once for the volume, not per frame. Large raw sizes can
    // push the overhead below zero; it is then cut to 0 so that it does not reduce the required
    // sum.
    overhead = std::max<LONGLONG>(overhead + loadervolume::kVolumeMargin, 0);
    // Signed: a memory manager already over its budget reports a deficit, never plenty.
    const LONGLONG available = m_pMemoryManager->GetMemoryInfo(1, 0);
    ZeltoTraceEx(L"[ CVLoader ] 3D Loading Memory check [RequiredBufSize:%llu][OverheadSize:%lld]",
                 static_cast<unsigned long long>(required), static_cast<long long>(overhead));
    ZeltoTraceEx(L"[ CVLoader ] 3D Loading Memory check [Available:%llu][Required:%llu][TotalCount:%d][Already Loaded:%d]",
                 static_cast<unsigned long long>(available), static_cast<unsigned long long>(required + overhead),
                 static_cast<int>(frames.size()), loaded);
    // Exactly enough memory passes. Request3D turns -10 into its own result 3.
    return available < required + overhead ? -10 : 1;
}

void CVLoader::CollectVolumeFrames(const CString& sequence, CVDataSeriesInfo* series,
                                   std::vector<CVDataFrameInfo*>& frames)
{
    auto addFrames = [&frames](CVDataInstanceInfo* instance) {
        for (int f = 0; f < instance->GetFrameCount(); ++f)
            if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
                frames.push_back(frame);
    };
    // Without a sequence name the whole series is taken, in instance order. The frames are
    // appended, so the caller passes an empty list.
    if (sequence.IsEmpty()) {
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
                addFrames(instance);
        return;
    }
    int count = 0;
    const CString* uids = series->GetSequenceRefArr(sequence, count);
    // The reference list is the outer loop, so frames come in the order of the references, not of
    // the series. No list means no frames.
    for (int r = 0; uids != nullptr && r < count; ++r)
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
                if (instance->Identity().GetSOPInstanceUIDForEnhance() == uids[r])
                    addFrames(instance);
}

void CVLoader::SelectVolumeFrames(std::vector<CVDataFrameInfo*>& frames)
{
    std::vector<SUBSERIES_CANDIDATE> stacks;
    for (CVDataFrameInfo* frame : frames) {
        CVDataInstanceInfo* instance = frame->GetParentInstance();
        // Images with more than one sample per pixel, such as colour, are left out and never reach
        // a stack.
        if (instance == nullptr || instance->GetSamplePerPixel() != 1)
            continue;
        const SUBSERIES_CANDIDATE own = loadervolume::CandidateOfFrame(frame);
        // The first stack that fits takes the frame, so the order of collection decides where
        // stacks are close to each other.
        auto stack = std::find_if(stacks.begin(), stacks.end(), [&own](const SUBSERIES_CANDIDATE& each) {
            return loadervolume::FrameFitsStack(each, own);
        });
        // The new stack starts with this frame's geometry and no frames; the frame itself is added
        // below as for an existing stack. The iterator is taken from insert because growing the
        // vector invalidates the old one.
        if (stack == stacks.end())
            stack = stacks.insert(stacks.end(), own);
        stack->frames.push_back(frame);
    }
    std::vector<SUBSERIES_CANDIDATE> candidates;
    for (SUBSERIES_CANDIDATE& stack : stacks) {
        loadervolume::OrderStack(stack);
        if (stack.frames.size() > 1)
            loadervolume::SplitStack(stack, candidates);
        else
            candidates.push_back(stack);
    }
    // From here on an early return means an empty selection, which is how a cancelled dialog
    // reaches Prepare3DLoading.
    frames.clear();
    // Exactly one evenly spaced run is taken without a question. A lone candidate with interval 0,
    // such as two frames at the same position, still goes to the user.
    if (candidates.size() == 1 && candidates[0].interval != 0.0) {
        frames = candidates[0].frames;
        return;
    }
    if (candidates.empty())
        return;
    CVSubSeriesManager dialog;
    dialog.AddCandidates(candidates);
    if (DOMODAL(&dialog) != 1)
        return;
    // The indices refer to the candidates as given to the dialog, so that vector must not be
    // reordered in between. Several choices are joined in the order of the indices.
    for (const int index : dialog.GetSelectedIndices()) {
        for (CVDataFrameInfo* frame : candidates[static_cast<size_t>(index)].frames) {
            ZeltoTraceEx(L"\nSelected Instance Index : %d", frame->GetParentInstance()->GetInstanceIndex());
            frames.push_back(frame);
        }
    }
}

std::unique_ptr<CLVolume> CVLoader::BuildVolume(const VOLUME_ORDER_PARAM& param, bool setRescale)
{
    const std::vector<CVDataFrameInfo*>& frames = param.m_arrFrames;
    const int step = std::max(param.m_nSliceStep, 1);
    if (frames.empty())
        return nullptr;
    // Counts the frames actually used: 10 frames with step 3 give 9 / 3 + 1 = 4, at 0, 3, 6 and 9.
    // The step is raised to at least 1 above, which also keeps this division valid.
    const int count = (static_cast<int>(frames.size()) - 1) / step + 1;
    int lowestNumber = INT_MAX;
    for (size_t i = 0; i < frames.size(); i += static_cast<size_t>(step))
        lowestNumber = std::min(lowestNumber, frames[i]->GetParentInstance()->GetInstanceNo());
    // Series numbered from 1 are shifted to start at 0 below; with any other lowest number the
    // instance numbers stay as they are.
    const bool fromOne = lowestNumber == 1;

    auto volume = std::make_unique<CLVolume>(count);
    std::vector<CVDataFrameInfo*> used;
    // Undoes the AddFrameUse calls made so far. A volume that is returned keeps its uses, so its
    // frames stay counted.
    auto fail = [&]() {
        // The frames of a volume that never reaches anyone may be swept again.
        for (CVDataFrameInfo* frame : used)
            m_pMemoryManager->ReleaseFrameUse(frame->GetMemoryKey());
        return std::unique_ptr<CLVolume>();
    };
    double intercept = 0.0;
    int minimum = 9999999;
    int maximum = -9999999;
    for (int position = 0; position < count; ++position) {
        CVDataFrameInfo* frame = frames[static_cast<size_t>(position * step)];
        CVDataInstanceInfo* instance = frame->GetParentInstance();
        vloader::FrameLock lock(instance, frame->GetFrameIndex(), false);
        CLData* data = lock.Data();
        if (data == nullptr || data->m_pPixels == nullptr)
            return fail();
        const int number = instance->GetInstanceNo();
        volume->AddSlice(data, number, lock.Image()->GetImageKind());
        m_pMemoryManager->AddFrameUse(frame);
        used.push_back(frame);
        data->m_nRequestMark = 0;
        // The index runs against the frame order: of 4 slices, the first frame is entered at 3 and
        // the last at 0.
        volume->SetSliceIndex(count - position - 1, fromOne ? number - 1 : number);
        if (position == 0) {
            intercept = data->m_dRescaleIntercept;
            // Hounsfield units need the first slice's rescale in the volume, whichever build made it.
            if (setRescale)
                volume->SetRescale(data->m_nModalityLutFlag, data->m_dRescaleSlope, data->m_dRescaleIntercept);
        }
        // The intercept of the first slice is applied to all of them, which is why it is read at
        // position 0 before these lines run.
        minimum = std::min(minimum, static_cast<int>(lock.Image()->GetMinValue() - intercept));
        maximum = std::max(maximum, static_cast<int>(lock.Image()->GetMaxValue() - intercept));
    }
    volume->SetIntercept(intercept);
    volume->SetMinMax(minimum, maximum);
    // Needs all slices in place, so it comes last; a result of 0 discards the volume.
    if (volume->ComputeSpacing() == 0)
        return fail();
    return volume;
}
