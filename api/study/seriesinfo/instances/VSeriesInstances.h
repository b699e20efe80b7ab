// The instances of a series in display order under the series' re-entrant lock: the records it
// owns, those it only lists (a key-object series lists other series' instances), the index from
// SOP instance UID to list position, the row keys a data unit sorts by, and the counts.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVSeriesRowKeys;
struct InstanceRowKey;
struct _SOPINDEXMAP;
template <typename T>
class CVAVLTree;

class CORBANT_EXPORT CVSeriesInstances {
public:
    using Owned = std::vector<std::unique_ptr<CVDataInstanceInfo>>;

    // owner: the series whose instances these are (an instance is owned here when its parent
    // series is owner).
    explicit CVSeriesInstances(const CVDataSeriesInfo& owner);
    CVSeriesInstances(const CVSeriesInstances&) = delete;
    CVSeriesInstances& operator=(const CVSeriesInstances&) = delete;
    ~CVSeriesInstances();

    // The series' lock: the list, its index and the sequences built from it change under it.
    std::recursive_mutex& Mutex() const { return m_lock; }

    CVDataInstanceInfo* GetInstanceInfo(int index);
    // GetInstanceInfo of every index below GetInstanceCount, taken under one lock.
    std::vector<CVDataInstanceInfo*> GetInstanceInfos();
    CVDataInstanceInfo* GetInstanceInfo(const CString& sopInstanceUID);
    CVDataInstanceInfo* GetInstanceInfoByKey(const CString& instanceKey);
    // The list as it stands, nulls included; read it under Mutex.
    const std::vector<CVDataInstanceInfo*>& Listed() const { return m_instances; }
    int GetListedCount() const { return static_cast<int>(m_instances.size()); }
    int GetInstanceCount() const { return m_nInstanceCount; }
    void SetInstanceCount(int count) { m_nInstanceCount = count; }
    int GetConcateImageCount() const { return m_nConcateImageCount; }
    void SetConcateImageCount(int count) { m_nConcateImageCount = count; }
    int GetShownImageCount() const { return m_nShownImageCount; }
    void SetShownImageCount(int count) { m_nShownImageCount = count; }
    int GetViewedFrameCount();
    // The row keys of the listed instances, in list order; valid while lock (taken here on
    // the series) is held.
    const std::vector<InstanceRowKey>& LockInstanceRowKeys(std::unique_lock<std::recursive_mutex>& lock);
    // Called by an instance of the series whenever its number or frames change.
    void InstanceKeysChanged() { m_keysRevision.fetch_add(1, std::memory_order_release); }

    // Lists the instance; it is owned here only when its parent series is the owner.
    void AddInstance(CVDataInstanceInfo* instance);
    // Appends an instance the series made; it is owned here from then on.
    void ListOwn(std::unique_ptr<CVDataInstanceInfo> instance);
    // Takes every record out of the lists: the owned ones go to the caller, to be freed
    // outside the lock.
    Owned TakeAll();
    // Frees the records one by one, so that one that fails to go does not keep the others;
    // where names the caller in the trace of a failure.
    static void Free(Owned& instances, const wchar_t* where);
    // Takes out the instances keep refuses and hands the owned ones among them to removed, to
    // be freed outside the lock; whether any went. multiFrameOnly: the count is the list's after.
    bool RemoveIf(const std::function<bool(CVDataInstanceInfo*)>& keep, bool multiFrameOnly, Owned& removed);
    int UnloadInstanceMemory();
    void CalcConcateImageCount();

    // Position of the SOP index entry of a UID; -1 when it has none.
    int FindSOPIndex(const CString& sopInstanceUID);
    void NewSOPIndex();
    // Index entries for the instances from list position first on.
    void BuildSOPIndexFrom(int first);

    // Stable and ascending, null entries last.
    int SortInstanceByImageNo();
    int SortInstanceByOrdinal();
    int GetMinOrdinal() const { return m_nMinOrdinal; }
    int SetMinOrdinal();
    // 1 when a series of that modality lists only records that never show as images.
    int IsNonImageSeries(const CString& modality);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    void UpdateSOPIndexPositions();
    void RemoveFromIndex(const CVDataInstanceInfo* instance);
    template <typename Key>
    void SortInstances(Key key);

    const CVDataSeriesInfo& m_owner;
    mutable std::recursive_mutex m_lock;
    std::vector<CVDataInstanceInfo*> m_instances; // in list order: this series' and other series'
    Owned m_ownInstances;                         // those whose parent is the owner
    std::unique_ptr<CVAVLTree<_SOPINDEXMAP>> m_pSOPIndex;
    std::unique_ptr<CVSeriesRowKeys> m_pRowKeys; // made on first use
    std::atomic<unsigned> m_keysRevision{0};
    int m_nInstanceCount = 0;
    int m_nConcateImageCount = 0;
    int m_nShownImageCount = 0;
    int m_nMinOrdinal = 1;
};

// One of the seven SOP classes that never show as images (spectroscopy, structured reports,
// key object selection).
CORBANT_EXPORT bool IsNonImageSOPClass(const CString& sopClassUID);
