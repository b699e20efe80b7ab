// The instance record's life cycle: its image store behind a re-entrant lock, unloading and
// growing the frames, display shutters, links to presentation states, the viewing state
// copied from another record, and the destructor with the store's shared ownership.
#include "api/framework/CorbantEntry.h"
#include "api/host/IVMemoryManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include "base/Exception.h"

#include <map>

struct CVInstanceRecord::GSPSLinks {
    std::map<int, std::vector<int>> byKey;
};

void CVInstanceRecord::GSPSLinksDeleter::operator()(GSPSLinks* links) const
{
    delete links;
}

CVDataInstanceInfo::~CVDataInstanceInfo()
{
    m_pGSPSLinks.reset();
    m_regionCalibrations.clear();
    m_pVolumePriority.reset();
    {
        std::lock_guard<std::recursive_mutex> lock(m_imageLock);
        if (m_pImage != nullptr && m_pImage->GetFrameDataCount() > 0) {
            // The loader's mark is read under the frame's lock; while it is set the loader
            // holds its own share of the store, which then outlives this record.
            const CLData* first = m_pImage->LockFrameData(0);
            m_pImage->SetKeepMark(first != nullptr ? first->m_nRequestMark : 0);
            m_pImage->UnlockFrameData(0);
        }
        m_pImage.reset();
    }
    m_frames.clear();
    m_overlayBitPositions.clear();
    m_enhancedHeader.reset();
    ClearDICOMShutter();
    m_nTomoSlabFirst = m_nTomoSlabLast = 0;
}

void CVInstanceViewState::InitValue()
{
    m_nMammographyType = -1;
}

CLImage* CVDataInstanceInfo::GetImageData()
{
    m_imageLock.lock();
    return m_pImage.get();
}

void CVDataInstanceInfo::ReleaseImageData()
{
    m_imageLock.unlock();
}

CLImage* CVInstanceViewState::TryGetImageData()
{
    if (!m_imageLock.try_lock())
        return nullptr;
    if (m_pImage == nullptr) {
        m_imageLock.unlock();
        return nullptr;
    }
    return m_pImage.get();
}

std::shared_ptr<CLImage> CVInstanceViewState::ShareImageData()
{
    std::lock_guard<std::recursive_mutex> lock(m_imageLock);
    return m_pImage;
}

int CVInstanceViewState::UnloadImage()
{
    CLImage* store = Self().GetImageData();
    auto* memory = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager);
    if (store != nullptr && memory != nullptr) {
        const int records = store->GetFrameDataCount();
        for (int i = 0; i < m_nFrameCount; ++i) {
            CVDataFrameInfo* frame = Self().GetFrameInfo(i);
            if (frame == nullptr)
                continue;
            frame->SetDownloadedOffset(0);
            const int index = frame->GetFrameIndex();
            if (index < 0 || index >= records)
                continue;
            CLData* record = store->LockFrameData(index);
            if (record != nullptr) {
                record->m_nState = 0;
                record->m_nLoadFlags = 0;
                memory->ReleaseImageMemory(record);
            }
            store->UnlockFrameData(index);
        }
    }
    Self().ReleaseImageData();
    return 1;
}

int CVInstanceViewState::AddFrame4OldDB()
{
    if (m_frames.empty())
        throw CInvalidArgException();
    const CVDataFrameInfo* first = m_frames.front().get();
    const int index = static_cast<int>(m_frames.size());
    auto frame = std::make_unique<CVDataFrameInfo>(&Self(), index, index + 1);
    frame->SetPixelSpace(first->GetPixelSpace());
    frame->SetWindowing(first->GetWindowingCenter(), first->GetWindowingWidth());
    m_frames.push_back(std::move(frame));
    if (CLImage* store = Self().GetImageData())
        store->AddFrameData(Self().NewPixelRecord(index), 0);
    Self().ReleaseImageData();
    m_nFrameCount = m_nFrameSelectionMode == 1 ? 1 : static_cast<int>(m_frames.size());
    KeysChanged();
    return 1;
}

void CVDataInstanceInfo::AddDICOMShutter(std::unique_ptr<_DICOM_SHUTTER> shutter)
{
    if (shutter == nullptr)
        return;
    m_dicomShutters.push_back(std::move(shutter));
    m_nDICOMShutter = 1;
}

void CVInstanceViewState::ClearDICOMShutter()
{
    m_dicomShutters.clear();
    m_nDICOMShutter = 0;
}

int CVInstanceViewState::PutGSPSLink(int index, int frameKey)
{
    if (m_pGSPSLinks == nullptr)
        m_pGSPSLinks.reset(new GSPSLinks);
    std::vector<int>& linked = m_pGSPSLinks->byKey[frameKey];
    for (const int present : linked) {
        if (present == index)
            return 0;
    }
    linked.push_back(index);
    return 2;
}

int CVInstanceViewState::GetGSPSLink(int frameKey, CDcmObject** objects, int& count) const
{
    count = 0;
    if (m_pGSPSLinks == nullptr)
        return 0;
    const auto& byKey = m_pGSPSLinks->byKey;
    std::vector<int> indices;
    const auto all = byKey.find(-1);
    if (all != byKey.end())
        indices = all->second;
    const auto own = frameKey != -1 ? byKey.find(frameKey) : byKey.end();
    if (own != byKey.end())
        indices.insert(indices.end(), own->second.begin(), own->second.end());
    count = static_cast<int>(indices.size());
    if (objects != nullptr) {
        for (size_t i = 0; i < indices.size(); ++i)
            objects[i] = m_pParentStudy != nullptr ? m_pParentStudy->GetGSPS(indices[i]) : nullptr;
    }
    return 2;
}

int CVDataInstanceInfo::CopyPSInfo(CVDataInstanceInfo* source)
{
    if (source == nullptr || source == this)
        return 2;
    WriteRare().m_strOldAnnotation = source->ReadRare().m_strOldAnnotation;
    m_nOrdinal = source->m_nOrdinal;
    m_nOldRotate = source->m_nOldRotate;
    m_nOldFlip = source->m_nOldFlip;
    m_nOldInverse = source->m_nOldInverse;
    m_nOldHide = source->m_nOldHide;
    m_nKOMarked = source->m_nKOMarked;
    m_nAnnotationUpdated = source->m_nAnnotationUpdated;
    m_nRotateFlipUpdated = source->m_nRotateFlipUpdated;
    m_nInverseUpdated = source->m_nInverseUpdated;
    for (int i = 0; i < m_nFrameCount; ++i) {
        CVDataFrameInfo* target = GetFrameInfo(i);
        const CVDataFrameInfo* from = source->GetFrameInfo(i);
        if (target != nullptr && from != nullptr)
            target->CopyPSInfo(from);
    }
    return 2;
}

void CVInstanceViewState::SetMeAsScoutOfSeries(CString seriesUID)
{
    if (m_pParentStudy != nullptr && m_pParentSeries != nullptr)
        m_pParentStudy->ViewState().SetScoutImage(m_strSOPInstanceUID, seriesUID);
}

CString CVDataInstanceInfo::GetParentFrameOfReferenceUID() const
{
    return m_pParentSeries != nullptr ? m_pParentSeries->GetFrameOfReferenceUID() : CString();
}

void CVInstanceViewState::SetLocalFullPath(CString path)
{
    m_strLocalFullPath = path;
    if (m_filePaths.empty())
        m_filePaths.push_back(path);
    else
        m_filePaths.front() = path;
}
