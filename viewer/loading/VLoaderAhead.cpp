// The next order's bytes read in the worker's pause before it: a local file's range lands where
// the order would store it, and the order takes it as its own read when nothing changed.
#include "viewer/loading/VLoader.h"

#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "base/BlockPool.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoaderRetriever.h"

#include <utility>

// Only the plain case of RetrieveFrameData's local read: a frame with nothing stored yet, its
// header at hand (so no header comes with the bytes), not an enhanced file's frame, a range
// that fits the raw block. Runs with the frame locked while the worker sleeps.
void CVLoader::ReadAheadFrame(CVLoadOrder* order, CVDataFrameInfo* frame, CVDataInstanceInfo* instance, CLImage* image,
                              CLData* data)
{
    constexpr int kFetchSteps = FDF_ALL_STEPS_DOWNLOADED | FDF_COMPLETE;
    if (data->m_nState != FDS_EMPTY || (data->m_nLoadFlags & kFetchSteps) != 0 || data->m_pSecondBuffer == nullptr ||
        instance->Identity().IsEnhancedCTMR() != 0 || GetRetrieveType(instance) != kLocalFile)
        return;
    const int location = instance->GetLocationID();
    StepRange range;
    if (!NextStepRange(order, frame, location, range) || (range.from == 0 && range.to == 0) || range.to == 0xFFFFFFFFu ||
        static_cast<ULONGLONG>(data->m_nRawFilled) + range.chunk > data->m_nSecondBufferLength ||
        (image->GetDcmObject() == nullptr && range.from > 0))
        return;
    const std::size_t serial = CBlockPool::Process().Serial(data->m_pSecondBuffer);
    if (serial == 0)
        return;
    const CString path = instance->GetFileLocation(location);
    BYTE* into = data->m_pSecondBuffer + data->m_nRawFilled;
    BYTE* received = into;
    DWORD size = 0;
    // A failure is the order's to meet: it reads again and handles what it finds.
    if (CVLoaderRetriever::GetRetriever()->GetLocalFileRange(path, range.from, range.to, &received, &size) != LRS_SUCCESS ||
        received != into)
        return;
    m_ahead = AheadRead{data, into, serial, path, range.from, range.to, size};
}

bool CVLoader::TakeAheadRead(const CLData* data, const BYTE* into, const CString& path, DWORD from, DWORD to,
                             DWORD& size)
{
    const AheadRead ahead = std::exchange(m_ahead, AheadRead{});
    if (ahead.data == nullptr || ahead.data != data || ahead.into != into || ahead.from != from || ahead.to != to ||
        ahead.path != path || CBlockPool::Process().Serial(data->m_pSecondBuffer) != ahead.serial)
        return false;
    size = ahead.size;
    return true;
}
