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

// Manages what an instance record owns during its life: the image store, the frames, the shutters
// and the links to presentation states. The store is a shared pointer behind a re-entrant lock.
// GetImageData leaves that lock held even when it returns null, so each call is paired with
// ReleaseImageData, while TryGetImageData holds it only when it returns a store. UnloadImage and
// AddFrame4OldDB change the store's frame data between such a pair. Links are lists of study
// indexes by frame key, and GetGSPSLink joins the list under -1 with that of the key asked for.
struct CVInstanceRecord::GSPSLinks {
    std::map<int, std::vector<int>> byKey;
};

// Defined here because the delete needs the complete type, which is defined just above.
void CVInstanceRecord::GSPSLinksDeleter::operator()(GSPSLinks* links) const
{
    delete links;
}

// The inner block ends the lock before the members are destroyed, since the mutex is itself a
// member and must not be destroyed while held.
CVDataInstanceInfo::~CVDataInstanceInfo()
{
    m_record.m_pGSPSLinks.reset();
    m_record.m_regionCalibrations.clear();
    m_record.m_pVolumePriority.reset();
    {
        std::lock_guard<std::recursive_mutex> lock(m_record.m_imageLock);
        // The count is tested first because frame 0 is locked next, and an empty store has none.
        if (m_record.m_pImage != nullptr && m_record.m_pImage->GetFrameDataCount() > 0) {
            // The loader's mark is read under the frame's lock; while it is set the loader
            // holds its own share of the store, which then outlives this record.
            const CLData* first = m_record.m_pImage->LockFrameData(0);
            m_record.m_pImage->SetKeepMark(first != nullptr ? first->m_nRequestMark : 0);
            m_record.m_pImage->UnlockFrameData(0);
        }
        // Drops only this record's share; the store is destroyed here only when nobody else holds
        // one.
        m_record.m_pImage.reset();
    }
    m_record.m_frames.clear();
    m_record.m_overlayBitPositions.clear();
    m_record.m_enhancedHeader.reset();
    ViewState().ClearDICOMShutter();
    m_record.m_nTomoSlabFirst = m_record.m_nTomoSlabLast = 0;
}

void CVInstanceViewState::InitValue()
{
    m_record.m_nMammographyType = -1;
}

CLImage* CVDataInstanceInfo::GetImageData()
{
    // Calls may nest on one thread, but each needs its own release: after two calls, a single
    // ReleaseImageData still keeps other threads out.
    m_record.m_imageLock.lock();
    return m_record.m_pImage.get();
}

void CVDataInstanceInfo::ReleaseImageData()
{
    // Has to run on the thread that took the lock, as the mutex belongs to that thread.
    m_record.m_imageLock.unlock();
}

CLImage* CVInstanceViewState::TryGetImageData()
{
    if (!m_record.m_imageLock.try_lock())
        return nullptr;
    if (m_record.m_pImage == nullptr) {
        // Null tells the caller that there is nothing to release, so the lock is given back first.
        m_record.m_imageLock.unlock();
        return nullptr;
    }
    return m_record.m_pImage.get();
}

std::shared_ptr<CLImage> CVInstanceViewState::ShareImageData()
{
    // Guards only the copying of the pointer. The holder's share keeps the store alive but gives
    // no exclusive use of it, as the lock is free again on return.
    std::lock_guard<std::recursive_mutex> lock(m_record.m_imageLock);
    return m_record.m_pImage;
}

int CVInstanceViewState::UnloadImage()
{
    CLImage* store = m_info.GetImageData();
    auto* memory = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager);
    // Without a store or a memory manager nothing is touched, not even the download offsets.
    if (store != nullptr && memory != nullptr) {
        const int records = store->GetFrameDataCount();
        for (int i = 0; i < m_record.m_nFrameCount; ++i) {
            CVDataFrameInfo* frame = m_info.GetFrameInfo(i);
            if (frame == nullptr)
                continue;
            frame->SetDownloadedOffset(0);
            // The record is found by the frame's own index, not by its position in the loop. With
            // 3 records, a frame whose index is 3 is passed over, though its download offset has
            // already been reset.
            const int index = frame->GetFrameIndex();
            if (index < 0 || index >= records)
                continue;
            CLData* record = store->LockFrameData(index);
            if (record != nullptr) {
                record->m_nState = 0;
                record->m_nLoadFlags = 0;
                memory->ReleaseImageMemory(record);
            }
            // Unlocks also when the lock call gave no record.
            store->UnlockFrameData(index);
        }
    }
    // Outside the condition, because the lock was taken whether or not there was a store.
    m_info.ReleaseImageData();
    return 1;
}

int CVInstanceViewState::AddFrame4OldDB()
{
    // Frame 0 supplies the pixel spacing and windowing, so a record without frames can't be
    // extended and the call throws.
    if (m_record.m_frames.empty())
        throw CInvalidArgException();
    const CVDataFrameInfo* first = m_record.m_frames.front().get();
    // With 3 frames present, the new one gets index 3 and number 4.
    const int index = static_cast<int>(m_record.m_frames.size());
    auto frame = std::make_unique<CVDataFrameInfo>(&m_info, index, index + 1);
    frame->SetPixelSpace(first->GetPixelSpace());
    frame->SetWindowing(first->GetWindowingCenter(), first->GetWindowingWidth());
    m_record.m_frames.push_back(std::move(frame));
    if (CLImage* store = m_info.GetImageData())
        store->AddFrameData(m_info.Identity().NewPixelRecord(index), 0);
    m_info.ReleaseImageData();
    // In selection mode 1 the count stays 1 however many frames the list holds; otherwise it
    // follows the list.
    m_record.m_nFrameCount = m_record.m_nFrameSelectionMode == 1 ? 1 : static_cast<int>(m_record.m_frames.size());
    m_record.KeysChanged();
    return 1;
}

void CVDataInstanceInfo::AddDICOMShutter(std::unique_ptr<_DICOM_SHUTTER> shutter)
{
    if (shutter == nullptr)
        return;
    m_record.m_dicomShutters.push_back(std::move(shutter));
    // A flag, not a count: it is still 1 after a second shutter.
    m_record.m_nDICOMShutter = 1;
}

void CVInstanceViewState::ClearDICOMShutter()
{
    m_record.m_dicomShutters.clear();
    m_record.m_nDICOMShutter = 0;
}

int CVInstanceViewState::PutGSPSLink(int index, int frameKey)
{
    if (m_record.m_pGSPSLinks == nullptr)
        m_record.m_pGSPSLinks.reset(new CVInstanceRecord::GSPSLinks);
    // Creates an empty list for a key seen for the first time. Duplicates are looked for only
    // within this key's list, so an index already linked under -1 can be added under a frame key
    // as well.
    std::vector<int>& linked = m_record.m_pGSPSLinks->byKey[frameKey];
    for (const int present : linked) {
        if (present == index)
            return 0;
    }
    linked.push_back(index);
    return 2;
}

// With {0, 2} under -1 and {3} under key 5, asking for 5 gives count 3 and the objects of 0, 2 and
// 3, while asking for 7 gives only the first two. An index linked under both keys is listed twice.
int CVInstanceViewState::GetGSPSLink(int frameKey, CDcmObject** objects, int& count) const
{
    count = 0;
    if (m_record.m_pGSPSLinks == nullptr)
        return 0;
    const auto& byKey = m_record.m_pGSPSLinks->byKey;
    std::vector<int> indices;
    const auto all = byKey.find(-1);
    if (all != byKey.end())
        indices = all->second;
    // Without the test for -1, asking for -1 would add the same list a second time.
    const auto own = frameKey != -1 ? byKey.find(frameKey) : byKey.end();
    if (own != byKey.end())
        indices.insert(indices.end(), own->second.begin(), own->second.end());
    count = static_cast<int>(indices.size());
    if (objects != nullptr) {
        // Without a parent study the entries are set to null, yet count still gives the number of
        // links.
        for (size_t i = 0; i < indices.size(); ++i)
            objects[i] = m_record.m_pParentStudy != nullptr ? m_record.m_pParentStudy->GetGSPS(indices[i]) : nullptr;
    }
    return 2;
}

// Takes over the current state, the annotation text and the update flags; the archived original
// values and the shutters stay as they are. A null source, or the record itself, changes nothing
// and also returns 2.
int CVDataInstanceInfo::CopyPSInfo(CVDataInstanceInfo* source)
{
    if (source == nullptr || source == this)
        return 2;
    m_record.WriteRare().m_strOldAnnotation = source->m_record.ReadRare().m_strOldAnnotation;
    m_record.m_nOrdinal = source->m_record.m_nOrdinal;
    m_record.m_nOldRotate = source->m_record.m_nOldRotate;
    m_record.m_nOldFlip = source->m_record.m_nOldFlip;
    m_record.m_nOldInverse = source->m_record.m_nOldInverse;
    m_record.m_nOldHide = source->m_record.m_nOldHide;
    m_record.m_nKOMarked = source->m_record.m_nKOMarked;
    m_record.m_nAnnotationUpdated = source->m_record.m_nAnnotationUpdated;
    m_record.m_nRotateFlipUpdated = source->m_record.m_nRotateFlipUpdated;
    m_record.m_nInverseUpdated = source->m_record.m_nInverseUpdated;
    // Frames are paired by position up to this record's own count, and a pair with null on either
    // side is skipped.
    for (int i = 0; i < m_record.m_nFrameCount; ++i) {
        CVDataFrameInfo* target = GetFrameInfo(i);
        const CVDataFrameInfo* from = source->GetFrameInfo(i);
        if (target != nullptr && from != nullptr)
            target->CopyPSInfo(from);
    }
    return 2;
}

void CVInstanceViewState::SetMeAsScoutOfSeries(CString seriesUID)
{
    // The series is only checked for presence; the study keeps the choice, under the series UID
    // passed in.
    if (m_record.m_pParentStudy != nullptr && m_record.m_pParentSeries != nullptr)
        m_record.m_pParentStudy->ViewState().SetScoutImage(m_record.m_strSOPInstanceUID, seriesUID);
}

CString CVDataInstanceInfo::GetParentFrameOfReferenceUID() const
{
    return m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetFrameOfReferenceUID() : CString();
}

void CVInstanceViewState::SetLocalFullPath(CString path)
{
    m_record.m_strLocalFullPath = path;
    // Replaces just the first path, so any further locations keep their places.
    if (m_record.m_filePaths.empty())
        m_record.m_filePaths.push_back(path);
    else
        m_record.m_filePaths.front() = path;
}
