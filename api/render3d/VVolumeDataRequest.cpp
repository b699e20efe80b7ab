// The volume's order to the loader, the installation of the record the loader builds, and the
// announcement of a new volume to the parameters of its data unit.
#include "api/render3d/VVolumeData.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/LVolume.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VGPUManager.h"
#include "api/render3d/VolumeNoticeIds.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kLoadStarted = -1;
constexpr int kLoadProgress = 0;
constexpr int kLoadFinished = 1000;

void TellLayout(unsigned int volumeId, int value)
{
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int id = static_cast<int>(volumeId);
        layout->DoCommand(corbant::kLayoutProgress, &id, &value, nullptr);
    }
}

// The byte distance of each slice's samples from the first slice's; empty for a record whose
// slices are not all samples of one size.
std::vector<long long> SliceOffsets(const CLVolume& record)
{
    const int count = record.GetSliceCount();
    const CLVolume::_SLICE_INFO* first = count > 0 ? record.GetSlice(0) : nullptr;
    if (first == nullptr || first->pData == nullptr)
        return {};
    std::vector<long long> offsets;
    const auto* base = static_cast<const unsigned char*>(first->pData);
    for (int k = 0; k < count; ++k) {
        const CLVolume::_SLICE_INFO* slice = record.GetSlice(k);
        if (slice == nullptr || slice->pData == nullptr || slice->nColumns != first->nColumns ||
            slice->nRows != first->nRows || slice->nBitsAllocated != first->nBitsAllocated)
            return {};
        offsets.push_back(static_cast<const unsigned char*>(slice->pData) - base);
    }
    return offsets;
}

} // namespace

const void* CVVolumeData::GetRawVolume(unsigned int, unsigned int, unsigned int)
{
    const int possible = Is3DPossible();
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    return possible != 0 && m_loaded ? m_pSamples : nullptr;
}

int CVVolumeData::IsVolumeRequested()
{
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    return m_bRequested ? 1 : 0;
}

void CVVolumeData::SetVolumeFailed()
{
    const std::lock_guard<std::mutex> guard(m_volumeLock);
    m_failed = true;
}

int CVVolumeData::SetRescale(int flag, double slope, double intercept)
{
    m_rescale = flag;
    m_rescaleSlope = slope;
    m_rescaleIntercept = intercept;
    return 1;
}

bool CVVolumeData::InstallRecord(const CLVolume& record, int complete)
{
    const std::vector<long long> offsets = SliceOffsets(record);
    const void* first = offsets.empty() ? nullptr : record.GetSlice(0)->pData;
    // The record's range is in stored units (the frames' values less the first slice's intercept),
    // but the loader's frames, which are the samples, hold modality values: the range goes back
    // to the samples' units, or the transfer functions' tables, sized by it, miss the values
    // below it (a CT's air) and every sample there is read as the range's first value.
    const double intercept = record.GetIntercept();
    const bool shifts = std::isfinite(intercept) && std::fabs(intercept) < 65536.0;
    const int shift = shifts ? static_cast<int>(std::lround(intercept)) : 0;
    if (!AssignSamples(static_cast<const unsigned char*>(first), record.GetWidth(), record.GetHeight(), record.GetBytesPerPixel(),
                       record.GetMinValue() + shift, record.GetMaxValue() + shift, offsets))
        return false;
    const double* iop = record.GetOrientation();
    const double* stack = record.GetStackingDirection();
    AssignGeometry(record.GetPixelSpacing(), record.GetSliceSpacing(), CVVect4D(iop[0], iop[1], iop[2]),
                   CVVect4D(iop[3], iop[4], iop[5]), CVVect4D(stack[0], stack[1], stack[2]), record.GetRowSpacing());
    const CLVolume::_SLICE_INFO* firstSlice = record.GetSlice(0);
    const CLVolume::_SLICE_INFO* lastSlice = record.GetSlice(record.GetSliceCount() - 1);
    m_hasEnds = firstSlice != nullptr && lastSlice != nullptr;
    if (m_hasEnds) {
        m_firstSlice = CVVect4D(firstSlice->dPosition[0], firstSlice->dPosition[1], firstSlice->dPosition[2], 1.0);
        m_lastSlice = CVVect4D(lastSlice->dPosition[0], lastSlice->dPosition[1], lastSlice->dPosition[2], 1.0);
    }
    m_postIntercept = record.GetIntercept();
    SetRescale(record.GetModalityLutFlag(), record.GetRescaleSlope(), record.GetRescaleIntercept());
    m_complete = complete;
    m_instanceIndices.assign(static_cast<size_t>(m_sliceCount), -1);
    if (record.CopySliceIndices(m_instanceIndices.data(), m_sliceCount) == 0) {
        ZeltoTraceEx(L"\nError occured while copying Instance Index Table\n\n");
        m_instanceIndices.clear();
    }
    return true;
}

int CVVolumeData::SetRawVolume(unsigned int, unsigned int, unsigned int, CLVolume* volume, int complete)
{
    TellLayout(m_nVolumeID, kLoadStarted);
    if (m_pUnit == nullptr) {
        ZeltoTraceEx(L"### Error : CVDataUnit is NULL!!! @ SetRawVolume\n");
        return -1;
    }
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        if (volume == nullptr || m_loaded)
            return 2;
        // The record goes once read: the slices it names stay the loader's.
        const std::unique_ptr<CLVolume> record(volume);
        if (!InstallRecord(*record, complete)) {
            ZeltoTraceEx(L"CVVolumeData: the loader's record describes no volume, nothing installed\n");
            return 0;
        }
        m_loaded = true;
    }
    m_converter.RefreshConverter();
    AnnounceVolume();
    return 2;
}

void CVVolumeData::NotifyParameters(bool askFirst)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return;
    const unsigned int ids[2] = {corbant::kVolumeNoticeReset, corbant::kVolumeNoticeNew};
    for (int i = 0; i < 2; ++i) {
        ZeltoTraceEx(i == 0 ? L"Before MV_RESET_VOLUME\n\n" : L"Before MV_NEW_VOLUME\n\n");
        const std::uint64_t id = CVParamIDGen::GenID(CString(), 0, ids[i], 0);
        void* value = i == 0 ? nullptr : static_cast<void*>(&m_pSamples);
        for (CVParameter* p = relations->GetFirstParamSetOfData(m_pUnit); p != nullptr;
             p = relations->GetNextParamSetOfData(m_pUnit)) {
            int wanted = 0;
            if (askFirst &&
                (p->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolumeNoticeWanted, 0), &wanted, nullptr),
                 wanted == 0))
                continue;
            p->SetParam(id, value, nullptr);
        }
    }
}

void CVVolumeData::AnnounceVolume()
{
    const std::lock_guard<std::mutex> processing(m_processingLock);
    ZeltoTraceEx(L"\nLock in SetRawVolume\n\n");
    if (m_sliceInterval != 0.0) {
        ZeltoTraceEx(L"Before Reset Volume Object\n");
        m_pUnit->ResetVolumeObject(0);
        if (Is3DPossible() != 0) {
            m_converter.RefreshConverter();
            if (auto* gpu = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager))) {
                gpu->CreateHalfVolume(this, 1);
                gpu->SetRawVolume(this);
            }
            NotifyParameters(false);
            ZeltoTraceEx(L"End of Notification in SetRawVolume\n\n");
        }
        ZeltoTraceEx(L"\nUnlock in SetRawVolume (Normal)\n\n");
        return;
    }
    TellLayout(m_nVolumeID, kLoadFinished);
    NotifyParameters(true);
    ZeltoTraceEx(L"\nAnother ResetVolumeObject after MV_NEW_VOLUME\n\n");
    m_pUnit->ResetVolumeObject(0);
    ENDWAITCURSOR();
}

int CVVolumeData::SendVolumeORD(int first, int second, int viewID, CString text)
{
    m_requestViews.push_back(viewID);
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        if (m_loaded && m_pSamples != nullptr)
            return 0;
    }
    if (Is3DPossible() == 0) {
        TellLayout(m_nVolumeID, kLoadFinished);
        return 0;
    }
    if (IsVolumeRequested() != 0)
        return 0;
    CString order;
    order.Format(L"%d/%d/%d/%d", static_cast<int>(m_nVolumeID), first, second, viewID);
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        m_failed = false;
    }
    CString word;
    void* record = nullptr;
    const int answer = loader != nullptr && m_pUnit != nullptr && m_pSeries != nullptr
                           ? loader->Request3D(m_pSeries, order, word, &record, text, m_pUnit->GetSequenceUID())
                           : 0;
    bool failed = false;
    if (answer == 1) {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        m_bRequested = true;
        failed = m_failed;
    }
    if (record != nullptr) {
        SetRawVolume(static_cast<unsigned int>(first), static_cast<unsigned int>(second),
                     static_cast<unsigned int>(viewID), static_cast<CLVolume*>(record), 1);
        return 1;
    }
    switch (answer) {
    case 1:
        // A failure told while the loader was asked has ended the loading already; progress
        // 0 after it would leave the views waiting for good.
        if (!failed)
            TellLayout(m_nVolumeID, kLoadProgress);
        return 1;
    case 2:
        return 1;
    case 0:
    case 3:
        TellLayout(m_nVolumeID, kLoadFinished);
        return 0;
    default:
        return 0;
    }
}

int CVVolumeData::StopVolumeProcessing()
{
    ++m_nStops;
    const std::lock_guard<std::mutex> processing(m_processingLock);
    return 0;
}
