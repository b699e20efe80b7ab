#include "api/study/VDataSeriesInfo.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXLogManager.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/IVGPUManager.h"
#include "api/study/SeriesRowKeys.h"
#include "api/study/VAVLTree.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>
#include <utility>
#include <set>

namespace dataseriesinfo {

constexpr wchar_t kNotRead[] = L"___N/A";
constexpr unsigned long kMagneticFieldStrength = 0x00180087;
constexpr unsigned long kFrameOfReferenceUID = 0x00200052;

// The seven SOP classes that never show as images.
constexpr const wchar_t* kNonImageClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.4.2",    L"1.2.840.10008.5.1.4.1.1.88.11", L"1.2.840.10008.5.1.4.1.1.88.22",
    L"1.2.840.10008.5.1.4.1.1.88.33",  L"1.2.840.10008.5.1.4.1.1.88.50", L"1.2.840.10008.5.1.4.1.1.88.65",
    L"1.2.840.10008.5.1.4.1.1.88.59",
};
constexpr const wchar_t* kWaveformClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.9.1.1",
    L"1.2.840.10008.5.1.4.1.1.9.2.1",
    L"1.2.840.10008.5.1.4.1.1.9.1.2",
};

template <size_t N>
bool IsOneOf(const CString& uid, const wchar_t* const (&classes)[N])
{
    return std::any_of(std::begin(classes), std::end(classes), [&](const wchar_t* c) { return uid == c; });
}

void DestroyHalfVolume(const CString& seriesUID)
{
    if (auto* gpu = GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager))
        gpu->DestroyHalfVolume(seriesUID);
}

// One by one, so that an instance that fails to go does not keep the others.
void FreeInstances(std::vector<std::unique_ptr<CVDataInstanceInfo>>& instances, const wchar_t* where)
{
    for (std::unique_ptr<CVDataInstanceInfo>& instance : instances) {
        try {
            instance.reset();
        } catch (...) {
            ZeltoTraceEx(L"[ CVDataSeriesInfo::%s ] Exception occured when removing InstanceInfo. !!!\n", where);
        }
    }
    instances.clear();
}

} // namespace dataseriesinfo

bool IsNonImageSOPClass(const CString& sopClassUID)
{
    return dataseriesinfo::IsOneOf(sopClassUID, dataseriesinfo::kNonImageClasses);
}

int CompareSOPIndex(const _SOPINDEXMAP* key, const _SOPINDEXMAP* item)
{
    const int cmp = key->strSOPInstanceUID.Compare(item->strSOPInstanceUID);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

CVDataSeriesInfo::CVDataSeriesInfo()
{
    SetDefaults();
}

CVDataSeriesInfo::~CVDataSeriesInfo()
{
    // The lists are taken under the lock and their records deleted outside it: an instance
    // locks its pixel store as it goes, and the loader takes this lock under that store's.
    std::vector<std::unique_ptr<CVDataInstanceInfo>> instances;
    std::vector<std::unique_ptr<CVDataSeriesInfo>> combined;
    {
        Lock lock(m_lock);
        m_instances.clear();
        instances.swap(m_ownInstances);
        combined.swap(m_ownedCombined);
        m_combinedSeries.clear();
    }
    dataseriesinfo::FreeInstances(instances, L"~CVDataSeriesInfo");
    combined.clear();
    dataseriesinfo::DestroyHalfVolume(m_strSeriesUID);
    m_pSOPIndex.reset();
    RemoveSequenceInfo();
}

void CVDataSeriesInfo::SetDefaults()
{
    m_strMagneticFieldStrength = dataseriesinfo::kNotRead;
    m_strFrameOfReferenceUID = dataseriesinfo::kNotRead;
}

void CVDataSeriesInfo::NewSOPIndex()
{
    m_pSOPIndex = std::make_unique<CVAVLTree<_SOPINDEXMAP>>(&CompareSOPIndex);
}

CString CVDataSeriesInfo::GetSeriesUID(int original, int index)
{
    return original != 0 ? m_strOriginalSeriesUID : m_strSeriesUID;
}

CVDataInstanceInfo* CVDataSeriesInfo::GetInstanceInfo(int index)
{
    if (index < 0 || index >= m_nInstanceCount)
        return nullptr;
    Lock lock(m_lock);
    return index < static_cast<int>(m_instances.size()) ? m_instances[static_cast<size_t>(index)] : nullptr;
}

const std::vector<InstanceRowKey>& CVDataSeriesInfo::LockInstanceRowKeys(std::unique_lock<std::recursive_mutex>& lock)
{
    lock = std::unique_lock<std::recursive_mutex>(m_lock);
    if (m_pRowKeys == nullptr)
        m_pRowKeys = std::make_unique<CVSeriesRowKeys>();
    // Taken before the instances are read: a change made while they are read moves it again.
    const unsigned revision = m_keysRevision.load(std::memory_order_acquire);
    return m_pRowKeys->Refresh(m_instances, this, revision);
}

std::vector<CVDataInstanceInfo*> CVDataSeriesInfo::GetInstanceInfos()
{
    Lock lock(m_lock);
    const size_t count = static_cast<size_t>(std::max(0, m_nInstanceCount));
    std::vector<CVDataInstanceInfo*> instances(count, nullptr);
    std::copy_n(m_instances.begin(), std::min(count, m_instances.size()), instances.begin());
    return instances;
}

CVDataInstanceInfo* CVDataSeriesInfo::GetInstanceInfo(CString sopInstanceUID)
{
    for (int i = 0; i < m_nInstanceCount; ++i) {
        CVDataInstanceInfo* instance = GetInstanceInfo(i);
        if (instance != nullptr && instance->GetSOPInstanceUID() == sopInstanceUID)
            return instance;
    }
    return nullptr;
}

CVDataInstanceInfo* CVDataSeriesInfo::GetInstanceInfoByKey(CString instanceKey)
{
    for (int i = 0; i < m_nInstanceCount; ++i) {
        CVDataInstanceInfo* instance = GetInstanceInfo(i);
        if (instance != nullptr && instance->GetInstanceKey() == instanceKey)
            return instance;
    }
    return nullptr;
}

int CVDataSeriesInfo::GetViewedFrameCount()
{
    Lock lock(m_lock);
    int count = 0;
    for (CVDataInstanceInfo* instance : m_instances)
        count += instance != nullptr ? instance->Identity().GetViewedFrameCount() : 0;
    return count;
}

int CVDataSeriesInfo::ModifyStatus(int clearBits, int setBits)
{
    if ((clearBits & setBits) != 0)
        return -1;
    m_nStatus = (m_nStatus & ~clearBits) | setBits;
    return 2;
}

int CVDataSeriesInfo::GetSeriesIndex(int original)
{
    if (m_pParentStudy == nullptr)
        return -1;
    return m_pParentStudy->GetSeriesIndex(original != 0 ? m_strOriginalSeriesUID : m_strSeriesUID, original);
}

int CVDataSeriesInfo::GetKOInfo(CString& title, CString& modifier, CString& observer, CString& description,
                                CString& observationTime) const
{
    title = m_strKOTitle;
    modifier = m_strKOModifier;
    observer = m_strKOObserver;
    description = m_strKODescription;
    observationTime = m_strKOObservationTime;
    return 2;
}

CString CVDataSeriesInfo::GetDICOMSavePath()
{
    return m_pParentStudy != nullptr ? m_pParentStudy->GetDICOMSavePath() : CString();
}

int CVDataSeriesInfo::UnloadInstanceMemory()
{
    Lock lock(m_lock);
    for (CVDataInstanceInfo* instance : m_instances) {
        if (instance != nullptr)
            instance->ViewState().UnloadImage();
    }
    return 1;
}

CString CVDataSeriesInfo::GetMagneticFieldStrength()
{
    if (m_strModality.CompareNoCase(L"MR") != 0)
        return CString();
    if (m_strMagneticFieldStrength == dataseriesinfo::kNotRead) {
        CVDataInstanceInfo* instance = GetInstanceInfo(0);
        if (instance != nullptr) {
            CLImage* image = instance->GetImageData();
            CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
            CString value;
            if (header != nullptr && header->GetValue(dataseriesinfo::kMagneticFieldStrength, value) == DCM_SUCCESS)
                SetMagneticFieldStrength(value);
            instance->ReleaseImageData();
            // The loader refreshes the instance itself; the value is read on a later call.
            if (header == nullptr)
                RequestHeader(instance, corbant::kLoaderRequestHeader);
        }
    }
    return m_strMagneticFieldStrength == dataseriesinfo::kNotRead ? CString() : m_strMagneticFieldStrength;
}

void CVDataSeriesInfo::SetFrameOfReferenceUID(CString uid)
{
    if (m_strFrameOfReferenceUID == dataseriesinfo::kNotRead)
        m_strFrameOfReferenceUID = uid;
}

CString CVDataSeriesInfo::LoadFrameOfReferenceUID(CVDataInstanceInfo* instance)
{
    if (instance == nullptr)
        return CString();
    try {
        CString uid;
        CLImage* image = instance->GetImageData();
        CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
        if (header != nullptr && header->GetValue(dataseriesinfo::kFrameOfReferenceUID, uid) != DCM_SUCCESS)
            uid.Empty();
        instance->ReleaseImageData();
        if (uid.IsEmpty()) {
            CDcmObject* loaded = RequestHeader(instance, corbant::kLoaderRequestHeader);
            if (loaded == nullptr || loaded->GetValue(dataseriesinfo::kFrameOfReferenceUID, uid) != DCM_SUCCESS)
                uid.Empty();
        }
        return uid;
    } catch (...) {
        if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
            log->WriteLog(2, 2, L"API", L"DataSeriesInfo::LoadFrameOfReferenceUID",
                          L"Exception during LoadFrameOfReferenceUID.");
        return CString();
    }
}

CString CVDataSeriesInfo::GetFrameOfReferenceUID()
{
    if (m_strFrameOfReferenceUID != dataseriesinfo::kNotRead)
        return m_strFrameOfReferenceUID;
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    m_strFrameOfReferenceUID.Empty();
    if (profile == nullptr || profile->IsFrameOfReferenceCompared() == 0 || m_nInstanceCount == 0)
        return m_strFrameOfReferenceUID;
    const int tries[] = {0, m_nInstanceCount / 2, m_nInstanceCount - 1};
    for (int index : tries) {
        m_strFrameOfReferenceUID = LoadFrameOfReferenceUID(GetInstanceInfo(index));
        if (!m_strFrameOfReferenceUID.IsEmpty())
            break;
    }
    return m_strFrameOfReferenceUID;
}

int CVDataSeriesInfo::SetMinOrdinal()
{
    Lock lock(m_lock);
    bool found = false;
    int smallest = 0;
    for (CVDataInstanceInfo* instance : m_instances) {
        if (instance == nullptr)
            continue;
        smallest = found ? std::min(smallest, instance->Identity().GetOrdinal()) : instance->Identity().GetOrdinal();
        found = true;
    }
    if (m_instances.empty())
        return 0;
    if (found)
        m_nMinOrdinal = smallest;
    return 2;
}

void CVDataSeriesInfo::SetOrdinalUpdatedFlag(int updated)
{
    if (updated != 0)
        SetMinOrdinal();
    m_nOrdinalUpdated = updated;
}

int CVDataSeriesInfo::IsNonImageSeries()
{
    using namespace dataseriesinfo;
    if (m_strModality == L"PR" || m_strModality == L"SR")
        return 1;
    Lock lock(m_lock);
    const auto any = [this](auto test) {
        return std::any_of(m_instances.begin(), m_instances.end(),
                           [&](CVDataInstanceInfo* instance) { return instance != nullptr && test(instance); });
    };
    if (m_strModality.Find(L"SR") >= 0)
        return any([](CVDataInstanceInfo* i) { return IsOneOf(i->Identity().GetSOPClassUID(), kNonImageClasses); }) ? 1
                                                                                                                    : 0;
    if (m_strModality == L"ECG")
        return any([](CVDataInstanceInfo* i) { return IsOneOf(i->Identity().GetSOPClassUID(), kWaveformClasses); }) ? 1
                                                                                                                    : 0;
    if (m_strModality == L"MG")
        return any([](CVDataInstanceInfo* i) {
                   const SIZE size = i->GetImageSize();
                   return size.cx == 0 || size.cy == 0;
               })
                   ? 1
                   : 0;
    return 0;
}

int CVDataSeriesInfo::Is3DPossible()
{
    return m_nInstanceCount >= 4 && (m_strModality == L"CT" || m_strModality == L"MR") ? 1 : 0;
}

void CVDataSeriesInfo::CalcConcateImageCount()
{
    Lock lock(m_lock);
    std::set<CString> seen;
    int count = 0;
    for (CVDataInstanceInfo* instance : m_instances) {
        if (instance == nullptr)
            continue;
        const CString uid = instance->Identity().GetConcateUID();
        if (uid.IsEmpty() || seen.insert(uid).second)
            ++count;
    }
    m_nConcateImageCount = count;
}

void CVDataSeriesInfo::ListOwn(std::unique_ptr<CVDataInstanceInfo> instance)
{
    Lock lock(m_lock);
    CVDataInstanceInfo* listed = instance.get();
    if (listed != nullptr)
        m_ownInstances.push_back(std::move(instance));
    m_instances.push_back(listed);
    InstanceKeysChanged();
}

void CVDataSeriesInfo::AddInstance(CVDataInstanceInfo* instance)
{
    Lock lock(m_lock);
    const int first = static_cast<int>(m_instances.size());
    if (instance != nullptr && instance->GetParentSeries() == this)
        m_ownInstances.emplace_back(instance);
    m_instances.push_back(instance);
    InstanceKeysChanged();
    m_nInstanceCount = m_nShownImageCount = static_cast<int>(m_instances.size());
    CalcConcateImageCount();
    BuildSOPIndexFrom(first);
}

void CVDataSeriesInfo::BuildSOPIndexFrom(int first)
{
    if (!m_pSOPIndex)
        NewSOPIndex();
    for (size_t p = static_cast<size_t>(first); p < m_instances.size(); ++p) {
        if (m_instances[p] == nullptr)
            continue;
        auto entry = std::make_unique<_SOPINDEXMAP>();
        entry->strSOPInstanceUID = m_instances[p]->GetSOPInstanceUID();
        entry->nIndex = static_cast<int>(p);
        // A duplicate UID keeps the first instance's entry.
        if (m_pSOPIndex->Add(entry.get()) == nullptr)
            entry.release();
    }
}

void CVDataSeriesInfo::UpdateSOPIndexPositions()
{
    if (!m_pSOPIndex)
        NewSOPIndex();
    // Backwards, so that of equal UIDs the first instance's position stays.
    for (size_t p = m_instances.size(); p-- > 0;) {
        if (m_instances[p] == nullptr)
            continue;
        auto entry = std::make_unique<_SOPINDEXMAP>();
        entry->strSOPInstanceUID = m_instances[p]->GetSOPInstanceUID();
        entry->nIndex = static_cast<int>(p);
        if (_SOPINDEXMAP* existing = m_pSOPIndex->Add(entry.get()))
            existing->nIndex = static_cast<int>(p);
        else
            entry.release();
    }
}

int CVDataSeriesInfo::FindSOPIndex(const CString& sopInstanceUID)
{
    Lock lock(m_lock);
    if (!m_pSOPIndex)
        return -1;
    _SOPINDEXMAP key;
    key.strSOPInstanceUID = sopInstanceUID;
    const _SOPINDEXMAP* entry = m_pSOPIndex->Find(&key);
    return entry != nullptr ? entry->nIndex : -1;
}

template <typename Keep>
void CVDataSeriesInfo::RemoveInstances(Keep keep, bool multiFrameOnly)
{
    std::vector<std::unique_ptr<CVDataInstanceInfo>> removed;
    {
        Lock lock(m_lock);
        std::unordered_set<const CVDataInstanceInfo*> gone;
        for (size_t p = m_instances.size(); p-- > 0;) {
            CVDataInstanceInfo* instance = m_instances[p];
            if (keep(instance))
                continue;
            try {
                --m_nShownImageCount;
                --m_nInstanceCount;
                if (m_pSOPIndex) {
                    _SOPINDEXMAP key;
                    key.strSOPInstanceUID = instance->GetSOPInstanceUID();
                    m_pSOPIndex->Remove(&key);
                }
                gone.insert(instance);
            } catch (...) {
                ZeltoTraceEx(L"[ CVDataSeriesInfo::RemoveInstanceInfo ] Exception occured when removing InstanceInfo. !!!\n");
            }
            m_instances.erase(m_instances.begin() + static_cast<std::ptrdiff_t>(p));
            InstanceKeysChanged();
            m_nMultiFrame = 0;
        }
        if (multiFrameOnly) {
            m_nInstanceCount = static_cast<int>(m_instances.size());
            m_nMultiFrame = 0;
        }
        UpdateSOPIndexPositions();
        CalcConcateImageCount();
        // A key-object series lists instances of other series: those are not ours to free.
        const auto kept = std::stable_partition(m_ownInstances.begin(), m_ownInstances.end(),
                                                [&gone](const auto& own) { return gone.count(own.get()) == 0; });
        std::move(kept, m_ownInstances.end(), std::back_inserter(removed));
        m_ownInstances.erase(kept, m_ownInstances.end());
    }
    // Freed outside the lock, as the destructor does.
    dataseriesinfo::FreeInstances(removed, L"RemoveInstanceInfo");
    AfterRemoval();
}

void CVDataSeriesInfo::AfterRemoval()
{
    dataseriesinfo::DestroyHalfVolume(m_strSeriesUID);
    RemoveSequenceInfo();
}

void CVDataSeriesInfo::RemoveMultiFrameInstanceInfo()
{
    RemoveInstances([](CVDataInstanceInfo* i) { return i == nullptr || i->GetFrameCount() <= 1; }, true);
}

void CVDataSeriesInfo::RemoveInstanceInfoExpectParam(CVDataInstanceInfo* keep)
{
    const CString kept = keep != nullptr ? keep->GetSOPInstanceUID() : CString();
    RemoveInstances([&](CVDataInstanceInfo* i) { return i == nullptr || i->GetSOPInstanceUID() == kept; }, false);
}

void CVDataSeriesInfo::RemoveInstanceInfoAll()
{
    RemoveInstances([](CVDataInstanceInfo* i) { return i == nullptr; }, false);
}

void CVDataSeriesInfo::AddSeries(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return;
    m_combinedSeries.push_back(series);
    m_ownedCombined.emplace_back(series);
}

void CVDataSeriesInfo::AddSeriesReference(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return;
    m_combinedSeries.push_back(series);
}

CVDataSeriesInfo* CVDataSeriesInfo::GetCombinedSeriesInfo(int index)
{
    if (index < 0 || index >= static_cast<int>(m_combinedSeries.size()))
        return nullptr;
    return m_combinedSeries[static_cast<size_t>(index)];
}

int CVDataSeriesInfo::CopyStringData(CVDataSeriesInfo* target)
{
    if (target == nullptr)
        return 0;
    target->m_strStudyUID = m_strStudyUID;
    target->m_strSeriesUID = m_strSeriesUID;
    target->m_strOriginalSeriesUID = m_strOriginalSeriesUID;
    target->m_strSeriesNo = m_strSeriesNo;
    target->m_strModality = m_strModality;
    target->m_strSeriesDate = m_strSeriesDate;
    target->m_strSeriesKey = m_strSeriesKey;
    target->m_strSeriesDescription = m_strSeriesDescription;
    target->m_strBodyPart = m_strBodyPart;
    target->m_strAccessionNumber = m_strAccessionNumber;
    target->m_strKOTitle = m_strKOTitle;
    target->m_strKOModifier = m_strKOModifier;
    target->m_strKOObserver = m_strKOObserver;
    target->m_strKODescription = m_strKODescription;
    target->m_strKOObservationTime = m_strKOObservationTime;
    target->m_strManufacturer = m_strManufacturer;
    target->m_strStationName = m_strStationName;
    target->m_strModelName = m_strModelName;
    target->m_strReferringPhysician = m_strReferringPhysician;
    target->m_strSpatialResolution = m_strSpatialResolution;
    target->m_strPatientPosition = m_strPatientPosition;
    target->m_strSeriesInfoExSize = m_strSeriesInfoExSize;
    target->m_strMagneticFieldStrength = m_strMagneticFieldStrength;
    target->m_strFrameOfReferenceUID = m_strFrameOfReferenceUID;
    target->m_strLaterality = m_strLaterality;
    target->m_strViewPosition = m_strViewPosition;
    target->m_strProtocolName = m_strProtocolName;
    target->m_strVerifyTime = m_strVerifyTime;
    target->m_strFMXTemplateType = m_strFMXTemplateType;
    Lock lock(target->m_lock);
    target->NewSOPIndex();
    return 1;
}
