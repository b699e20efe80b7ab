// The data unit's decoded frames by caller: requests, releases and pre-loads through the
// loader under the caller key, the notifications to the caller's parameter, the volume's
// slices and the overlay text of a frame.
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/CallerID.h"

#include <cmath>
#include <limits>

namespace dataunitraw {

constexpr unsigned int kNewImage = 10412;
constexpr unsigned int kErrorImage = 10424;
constexpr int kResetVolume = 10417;
constexpr int kKindFrame = 1;
constexpr int kKindThumbnail = 18;
constexpr int kKindRelease = 3;

} // namespace dataunitraw

// Builds the key under which the loader is asked for one frame on behalf of one caller. Requests
// and releases both build it here, so their keys agree only while both pass the same volume, view,
// relation, image index, instance and frame. Volume 7, view 1, relation 3, image index 0, instance
// 12 and frame 4 give "7/1/3/0/12/4". The caller's row and column are not part of it.
CString CVDataUnit::GetCallerIDString(unsigned int volumeId, const _CALLERID& caller, int instanceIndex, int frameIndex)
{
    CString key;
    key.Format(L"%d/%d/%d/%d/%d/%d", static_cast<int>(volumeId), caller.viewId, caller.relationId, caller.imageIndex,
               instanceIndex, frameIndex);
    return key;
}

// Looks the parameter up anew on each call, so no pointer to it is kept here. With null as the
// result, Notify drops its message without a sign to the caller.
IVParameter* CVDataUnit::CallerParameter(const _CALLERID& caller)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? relations->GetParamSet(caller.relationId, 0) : nullptr;
}

void CVDataUnit::Notify(const _CALLERID& caller, unsigned int paramId, void* image, int instanceIndex, int frameIndex)
{
    IVParameter* parameter = CallerParameter(caller);
    if (parameter == nullptr)
        return;
    std::uint64_t id = CVParamIDGen::GenID(CString(), 0, paramId, caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    // The pair lives on this stack frame, so a receiver that needs the two indices after SetParam
    // returns has to copy them.
    int pair[2] = {instanceIndex, frameIndex};
    parameter->SetParam(id, image, pair);
}

// Gives two results: the image, when the loader fills it in during the call, and through accepted
// the loader's answer. Together they let GetRawImage tell a request under way (no image, accepted
// not 0) from a refused one (no image, accepted 0). The frame must have a parent instance, which
// is used here without a check.
CLImage* CVDataUnit::Request(CVDataFrameInfo* frame, const _CALLERID& caller, int kind, int flag, int* accepted)
{
    using namespace dataunitraw;
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    CString key = GetCallerIDString(m_nVolumeID, caller, instance->GetInstanceIndex(), frame->GetFrameIndex());
    CString mode;
    mode.Format(L"%d", kind == kKindThumbnail ? 1 : 0);
    // The loader's interface carries no progressive-load record: a frame that loads in steps
    // is known to the loader by its own progressive value.
    void* image = nullptr;
    // Without a loader accepted becomes 0, so GetRawImage treats the request as refused and
    // reports an error image.
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    *accepted = loader != nullptr ? loader->Request(kind, frame, key, mode, &image, 0, 0, flag) : 0;
    return static_cast<CLImage*>(image);
}

// Requests the first frame of a row. With notify set, an image that is there at once is both sent
// to the caller's parameter and returned, and a refused request is reported as an error. A request
// under way returns null and sends nothing; TransferData sends the same two ids when the result is
// handed to it. Without notify the request is still made, but the result is null in every case.
CLImage* CVDataUnit::GetRawImage(int row, _CALLERID caller, int mode, bool notify, bool flag)
{
    using namespace dataunitraw;
    if (row < 0 || row >= m_nRows)
        return nullptr;
    ZeltoTraceEx(L"CVDataUnit::GetRawImage Start\n");
    CVDataFrameInfo* frame = FrameAt(row, 0);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return nullptr;
    int accepted = 0;
    CLImage* image = mode == 1 ? Request(frame, caller, kKindThumbnail, 1, &accepted)
                               : Request(frame, caller, kKindFrame, flag ? 1 : 0, &accepted);
    if (!notify)
        return nullptr;
    if (image != nullptr) {
        if (CallerParameter(caller) != nullptr) {
            ZeltoTraceEx(L"CVDataUnit::GetRawImage MV_NEW_IMAGE\n");
            Notify(caller, kNewImage, image, instance->GetInstanceIndex(), frame->GetFrameIndex());
        }
        return image;
    }
    if (accepted == 0 && CallerParameter(caller) != nullptr) {
        ZeltoTraceEx(L"CVDataUnit::GetRawImage MV_ERROR_IMAGE\n");
        Notify(caller, kErrorImage, nullptr, instance->GetInstanceIndex(), frame->GetFrameIndex());
    }
    return nullptr;
}

// Takes any frame of the row and has no notify switch. Notify itself does nothing when the caller
// has no parameter, so that is not checked here.
CLImage* CVDataUnit::GetRawImage(int row, int column, _CALLERID caller, int mode)
{
    using namespace dataunitraw;
    if (row < 0 || row >= m_nRows || column < 0 || column >= GetNumOfFrame(row))
        return nullptr;
    CVDataFrameInfo* frame = FrameAt(row, column);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return nullptr;
    int accepted = 0;
    CLImage* image = Request(frame, caller, mode == 1 ? kKindThumbnail : kKindFrame, 1, &accepted);
    if (image != nullptr)
        Notify(caller, kNewImage, image, instance->GetInstanceIndex(), frame->GetFrameIndex());
    else if (accepted == 0)
        Notify(caller, kErrorImage, nullptr, instance->GetInstanceIndex(), frame->GetFrameIndex());
    return image;
}

int CVDataUnit::ReleaseOne(CVDataFrameInfo* frame, const _CALLERID& caller)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr)
        return 2;
    void* frames[1] = {frame};
    CString keys[1] = {GetCallerIDString(m_nVolumeID, caller, frame->GetParentInstance()->GetInstanceIndex(),
                                         frame->GetFrameIndex())};
    loader->ReleaseRequest(dataunitraw::kKindRelease, frames, keys, 1);
    return 2;
}

// Releases many requests in one call to the loader. Both arrays run parallel to callers: an entry
// whose frame is not found keeps a null frame and an empty key in its slot, so later entries stay
// at their own index and count fits both arrays.
int CVDataUnit::ReleaseRawImage(const _CALLERID* callers, int count)
{
    if (callers == nullptr || count <= 0)
        return 2;
    std::vector<void*> frames(static_cast<size_t>(count), nullptr);
    std::vector<CString> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const _CALLERID& caller = callers[i];
        CVDataFrameInfo* frame = caller.row >= 0 && caller.row < m_nRows ? FrameAt(caller.row, caller.column) : nullptr;
        if (frame == nullptr || frame->GetParentInstance() == nullptr)
            continue;
        frames[static_cast<size_t>(i)] = frame;
        keys[static_cast<size_t>(i)] =
            GetCallerIDString(m_nVolumeID, caller, frame->GetParentInstance()->GetInstanceIndex(), frame->GetFrameIndex());
    }
    if (auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader))
        loader->ReleaseRequest(dataunitraw::kKindRelease, frames.data(), keys.data(), count);
    return 2;
}

int CVDataUnit::ReleaseRawImage(int row, _CALLERID caller)
{
    CVDataFrameInfo* frame = row >= 0 && row < m_nRows ? FrameAt(row, 0) : nullptr;
    if (frame == nullptr || frame->GetParentInstance() == nullptr)
        return -1;
    return ReleaseOne(frame, caller);
}

int CVDataUnit::ReleaseRawImage(int row, int column, _CALLERID caller)
{
    if (row < 0 || row >= m_nRows || column < 0 || column >= GetNumOfFrame(row))
        return -1;
    CVDataFrameInfo* frame = FrameAt(row, column);
    if (frame == nullptr || frame->GetParentInstance() == nullptr)
        return -1;
    return ReleaseOne(frame, caller);
}

// Passes a result on as one of the two notifications, an image as a new image and null as an
// error. A caller with another volume id gets 0 before anything is sent.
int CVDataUnit::TransferData(const _CALLERID& caller, void* image, unsigned int /*imageType*/, int instanceIndex,
                             int frameIndex)
{
    if (caller.volumeId != m_nVolumeID)
        return 0;
    if (image != nullptr)
        SetRawImage(caller, static_cast<CLImage*>(image), instanceIndex, frameIndex);
    else
        SetErrorImage(caller, instanceIndex, frameIndex);
    return 1;
}

int CVDataUnit::SetRawImage(_CALLERID caller, CLImage* image, int instanceIndex, int frameIndex)
{
    Notify(caller, dataunitraw::kNewImage, image, instanceIndex, frameIndex);
    return 0;
}

int CVDataUnit::SetErrorImage(_CALLERID caller, int instanceIndex, int frameIndex)
{
    Notify(caller, dataunitraw::kErrorImage, nullptr, instanceIndex, frameIndex);
    return 0;
}

// Queues the rows around a range, not the range itself: first from its end to the last row, then
// from row 0 up to the row before start. With 10 rows, start 3 and count 4, end is 7 and before is
// 2, so the order is 7, 8, 9, 0, 1, 2.
int CVDataUnit::RequestPreLoading(int start, int count)
{
    if (start < 0 || start >= m_nRows)
        return -1;
    const int last = m_nRows - 1;
    const int end = std::min(start + count, last);
    const int before = std::max(start - 1, 0);
    std::vector<void*> frames;
    frames.reserve(static_cast<size_t>(before + last - end + 2));
    for (int row = end; row <= last; ++row)
        frames.push_back(FrameAt(row, 0));
    for (int row = 0; row <= before; ++row)
        frames.push_back(FrameAt(row, 0));
    if (auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader))
        loader->RequestPre(frames.data(), static_cast<int>(frames.size()));
    return 2;
}

// Finds the row whose first frame lies at a slice of the volume. The slice number is converted to
// a position and every row is measured against it, so the rows need not be in slice order. The
// result is -1 without a loaded volume or without a row near enough.
int CVDataUnit::GetFrameIndexFromVolumeIndex(unsigned int slice)
{
    if (m_pVolumeData == nullptr || m_pVolumeData->IsVolumeLoaded() == 0 ||
        static_cast<int>(slice) >= m_pVolumeData->GetSliceNum())
        return -1;
    const CVCoordinateConverter* converter = m_pVolumeData->GetCoordinateConverter();
    const CVVect4D point = converter->ConvertRVStoPCS(CVVect4D(0.0, 0.0, static_cast<double>(slice), 1.0));
    // Positions come from rounded texts: the nearest row counts when it lies within half a
    // slice gap of the slice.
    const double tolerance = std::max(m_pVolumeData->GetSliceInterval() / 2.0, 1e-6);
    // An interval of 5 gives a tolerance of 2.5; an interval of 0 still leaves 1e-6. If no row has
    // a frame, bestDistance keeps the largest double and the result is -1.
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int row = 0; row < m_nRows; ++row) {
        CVDataFrameInfo* frame = FrameAt(row, 0);
        if (frame == nullptr)
            continue;
        const CVPoint3D<double> position = frame->Get3DPosition();
        const double distance = std::sqrt((position.x - point.x) * (position.x - point.x) +
                                          (position.y - point.y) * (position.y - point.y) +
                                          (position.z - point.z) * (position.z - point.z));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = row;
        }
    }
    return bestDistance <= tolerance ? best : -1;
}

// The parameters are reset after the volume data has taken the volume, so whatever reacts to the
// reset finds the change already made. The reset goes out whatever SetRawVolume answered.
int CVDataUnit::SetRawVolume(unsigned int width, unsigned int height, unsigned int depth, CLVolume* volume, int flag)
{
    if (m_pVolumeData == nullptr)
        return 0;
    const int result = m_pVolumeData->SetRawVolume(width, height, depth, volume, flag);
    ResetParameters(dataunitraw::kResetVolume);
    return result;
}

int CVDataUnit::ResetVolumeObject(unsigned int id)
{
    if (m_pVolumeObject != nullptr)
        m_pVolumeObject->Reset(id);
    return 2;
}

int CVDataUnit::ResetParameters(int id)
{
    if (m_pRootParam != nullptr)
        m_pRootParam->Reset(id);
    return 2;
}

// row and column are only read, and a missing column means the first frame. While m_nFolded is 0,
// column 0 alone is accepted. The lock is held until the text has been read from the frame.
int CVDataUnit::GetDICOMInfo(unsigned int tag, int fromHeader, CString* text, int* row, int* column, CString* format)
{
    if (row == nullptr)
        return 0;
    const int at = column != nullptr ? *column : 0;
    if (m_nFolded == 0 && at != 0)
        return 0;
    Lock lock(m_lock);
    CVDataFrameInfo* frame = FrameAt(*row, at);
    if (frame == nullptr)
        return 0;
    return frame->GetDICOMInfo(tag, fromHeader, text, format);
}
