/*
 * Keeps a series' instances in one display-ordered list of raw pointers, beside a second list that
 * owns those belonging to the series itself. Adding, removing and sorting work on the ordered list
 * under a re-entrant lock, then bring the UID index and the derived counts back in line with it.
 * The index stores list positions, so a change of order has to be followed by a position update
 * before lookups by UID are right again. The instance count is a separate number from the list's
 * size: AddInstance sets it, while ListOwn leaves that to its caller.
 */
#include "api/study/seriesinfo/instances/VSeriesInstances.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/SeriesRowKeys.h"
#include "api/study/SopIndexMap.h"
#include "api/study/VAVLTree.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_set>
#include <utility>

namespace seriesinstances {

// The seven SOP classes that never show as images.
constexpr const wchar_t* kNonImageClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.4.2",   L"1.2.840.10008.5.1.4.1.1.88.11", L"1.2.840.10008.5.1.4.1.1.88.22",
    L"1.2.840.10008.5.1.4.1.1.88.33", L"1.2.840.10008.5.1.4.1.1.88.50", L"1.2.840.10008.5.1.4.1.1.88.65",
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

} // namespace seriesinstances

bool IsNonImageSOPClass(const CString& sopClassUID)
{
    return seriesinstances::IsOneOf(sopClassUID, seriesinstances::kNonImageClasses);
}

int CompareSOPIndex(const _SOPINDEXMAP* key, const _SOPINDEXMAP* item)
{
    // Only the UID takes part, so two entries with different positions but the same UID are equal
    // to the tree.
    const int cmp = key->strSOPInstanceUID.Compare(item->strSOPInstanceUID);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

CVSeriesInstances::CVSeriesInstances(const CVDataSeriesInfo& owner) : m_owner(owner) {}

CVSeriesInstances::~CVSeriesInstances() = default;

CVDataInstanceInfo* CVSeriesInstances::GetInstanceInfo(int index)
{
    // The count can be set apart from the list, so the index is tested against both: with a count
    // of 5 and 3 listed, index 4 passes here and still gives null below.
    if (index < 0 || index >= m_nInstanceCount)
        return nullptr;
    Lock lock(m_lock);
    return index < static_cast<int>(m_instances.size()) ? m_instances[static_cast<size_t>(index)] : nullptr;
}

const std::vector<InstanceRowKey>& CVSeriesInstances::LockInstanceRowKeys(std::unique_lock<std::recursive_mutex>& lock)
{
    // The lock goes into the caller's variable instead of a local guard, because the returned
    // reference points into the key cache and another thread could refresh that once the lock is
    // gone.
    lock = std::unique_lock<std::recursive_mutex>(m_lock);
    if (m_pRowKeys == nullptr)
        m_pRowKeys = std::make_unique<CVSeriesRowKeys>();
    // Taken before the instances are read: a change made while they are read moves it again.
    const unsigned revision = m_keysRevision.load(std::memory_order_acquire);
    return m_pRowKeys->Refresh(m_instances, &m_owner, revision);
}

std::vector<CVDataInstanceInfo*> CVSeriesInstances::GetInstanceInfos()
{
    Lock lock(m_lock);
    // The result has exactly as many entries as the count says: a count of 5 with 3 listed gives
    // two trailing nulls, and a negative count gives an empty vector.
    const size_t count = static_cast<size_t>(std::max(0, m_nInstanceCount));
    std::vector<CVDataInstanceInfo*> instances(count, nullptr);
    std::copy_n(m_instances.begin(), std::min(count, m_instances.size()), instances.begin());
    return instances;
}

CVDataInstanceInfo* CVSeriesInstances::GetInstanceInfo(const CString& sopInstanceUID)
{
    // Walks up to the count, not the list's end, so an instance listed but not counted yet is not
    // found. The tree is not used, which lets this work before the index is built.
    for (int i = 0; i < m_nInstanceCount; ++i) {
        CVDataInstanceInfo* instance = GetInstanceInfo(i);
        if (instance != nullptr && instance->GetSOPInstanceUID() == sopInstanceUID)
            return instance;
    }
    return nullptr;
}

CVDataInstanceInfo* CVSeriesInstances::GetInstanceInfoByKey(const CString& instanceKey)
{
    for (int i = 0; i < m_nInstanceCount; ++i) {
        CVDataInstanceInfo* instance = GetInstanceInfo(i);
        if (instance != nullptr && instance->GetInstanceKey() == instanceKey)
            return instance;
    }
    return nullptr;
}

int CVSeriesInstances::GetViewedFrameCount()
{
    Lock lock(m_lock);
    int count = 0;
    for (CVDataInstanceInfo* instance : m_instances)
        count += instance != nullptr ? instance->Identity().GetViewedFrameCount() : 0;
    return count;
}

int CVSeriesInstances::UnloadInstanceMemory()
{
    Lock lock(m_lock);
    for (CVDataInstanceInfo* instance : m_instances) {
        if (instance != nullptr)
            instance->ViewState().UnloadImage();
    }
    return 1;
}

int CVSeriesInstances::SetMinOrdinal()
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
    // An empty list and a list of nulls both keep the earlier minimum; they differ only in the
    // answer, 0 against 2.
    if (m_instances.empty())
        return 0;
    if (found)
        m_nMinOrdinal = smallest;
    return 2;
}

int CVSeriesInstances::IsNonImageSeries(const CString& modality)
{
    using namespace seriesinstances;
    // These two are decided by the modality alone, even when nothing is listed yet.
    if (modality == L"PR" || modality == L"SR")
        return 1;
    Lock lock(m_lock);
    const auto any = [this](auto test) {
        return std::any_of(m_instances.begin(), m_instances.end(),
                           [&](CVDataInstanceInfo* instance) { return instance != nullptr && test(instance); });
    };
    // Plain "SR" has been answered above, so this is for texts that merely contain it. One
    // matching instance is enough for 1, here and in the tests below; without instances the answer
    // is 0.
    if (modality.Find(L"SR") >= 0)
        return any([](CVDataInstanceInfo* i) { return IsOneOf(i->Identity().GetSOPClassUID(), kNonImageClasses); }) ? 1 : 0;
    if (modality == L"ECG")
        return any([](CVDataInstanceInfo* i) { return IsOneOf(i->Identity().GetSOPClassUID(), kWaveformClasses); }) ? 1 : 0;
    if (modality == L"MG")
        return any([](CVDataInstanceInfo* i) {
            // A mammography instance counts as non-image when its width or height is zero.
            const SIZE size = i->GetImageSize();
            return size.cx == 0 || size.cy == 0;
        })
                   ? 1
                   : 0;
    return 0;
}

void CVSeriesInstances::CalcConcateImageCount()
{
    Lock lock(m_lock);
    std::set<CString> seen;
    int count = 0;
    for (CVDataInstanceInfo* instance : m_instances) {
        if (instance == nullptr)
            continue;
        const CString uid = instance->Identity().GetConcateUID();
        // Instances without such a UID count one each, those sharing one count once together: the
        // UIDs A, A, B and two empty ones give 4.
        if (uid.IsEmpty() || seen.insert(uid).second)
            ++count;
    }
    m_nConcateImageCount = count;
}

void CVSeriesInstances::ListOwn(std::unique_ptr<CVDataInstanceInfo> instance)
{
    // Neither the counts nor the index are touched here; whoever lists instances this way sets the
    // counts and builds the index when the batch is done.
    Lock lock(m_lock);
    CVDataInstanceInfo* listed = instance.get();
    if (listed != nullptr)
        m_ownInstances.push_back(std::move(instance));
    m_instances.push_back(listed);
    InstanceKeysChanged();
}

void CVSeriesInstances::AddInstance(CVDataInstanceInfo* instance)
{
    Lock lock(m_lock);
    // The position the new instance is about to get; the index is extended from there, as
    // appending moves no earlier entry.
    const int first = static_cast<int>(m_instances.size());
    // The parent decides ownership: an instance of another series is listed by its pointer only
    // and stays that series' to free.
    if (instance != nullptr && instance->GetParentSeries() == &m_owner)
        m_ownInstances.emplace_back(instance);
    m_instances.push_back(instance);
    InstanceKeysChanged();
    m_nInstanceCount = m_nShownImageCount = static_cast<int>(m_instances.size());
    CalcConcateImageCount();
    BuildSOPIndexFrom(first);
}

CVSeriesInstances::Owned CVSeriesInstances::TakeAll()
{
    Lock lock(m_lock);
    Owned owned;
    m_instances.clear();
    owned.swap(m_ownInstances);
    return owned;
}

void CVSeriesInstances::Free(Owned& instances, const wchar_t* where)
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

void CVSeriesInstances::NewSOPIndex()
{
    m_pSOPIndex = std::make_unique<CVAVLTree<_SOPINDEXMAP>>(&CompareSOPIndex);
}

void CVSeriesInstances::BuildSOPIndexFrom(int first)
{
    if (!m_pSOPIndex)
        NewSOPIndex();
    for (size_t p = static_cast<size_t>(first); p < m_instances.size(); ++p) {
        if (m_instances[p] == nullptr)
            continue;
        // Held by a unique_ptr until the tree has answered: a null answer means it took the entry,
        // which is then released to it; otherwise the entry is freed at the end of the pass.
        auto entry = std::make_unique<_SOPINDEXMAP>();
        entry->strSOPInstanceUID = m_instances[p]->GetSOPInstanceUID();
        entry->nIndex = static_cast<int>(p);
        // A duplicate UID keeps the first instance's entry.
        if (m_pSOPIndex->Add(entry.get()) == nullptr)
            entry.release();
    }
}

void CVSeriesInstances::UpdateSOPIndexPositions()
{
    // Corrects positions and adds what is missing, but drops no entry, so the UIDs of removed
    // instances have to be taken out of the tree beforehand, as RemoveIf does.
    if (!m_pSOPIndex)
        NewSOPIndex();
    // Backwards, so that of equal UIDs the first instance's position stays.
    for (size_t p = m_instances.size(); p-- > 0;) {
        if (m_instances[p] == nullptr)
            continue;
        auto entry = std::make_unique<_SOPINDEXMAP>();
        entry->strSOPInstanceUID = m_instances[p]->GetSOPInstanceUID();
        entry->nIndex = static_cast<int>(p);
        // With the same UID at positions 2 and 5, the pass for 5 writes 5 and the later pass for 2
        // overwrites it with 2.
        if (_SOPINDEXMAP* existing = m_pSOPIndex->Add(entry.get()))
            existing->nIndex = static_cast<int>(p);
        else
            entry.release();
    }
}

int CVSeriesInstances::FindSOPIndex(const CString& sopInstanceUID)
{
    Lock lock(m_lock);
    if (!m_pSOPIndex)
        return -1;
    // A key with just the UID is enough, since the comparison ignores the position.
    _SOPINDEXMAP key;
    key.strSOPInstanceUID = sopInstanceUID;
    const _SOPINDEXMAP* entry = m_pSOPIndex->Find(&key);
    return entry != nullptr ? entry->nIndex : -1;
}

void CVSeriesInstances::RemoveFromIndex(const CVDataInstanceInfo* instance)
{
    if (!m_pSOPIndex)
        return;
    _SOPINDEXMAP key;
    key.strSOPInstanceUID = instance->GetSOPInstanceUID();
    // Removal goes by UID, so it also drops an entry that another listed instance with the same
    // UID relies on. The position update at the end of RemoveIf adds that one again.
    m_pSOPIndex->Remove(&key);
}

bool CVSeriesInstances::RemoveIf(const std::function<bool(CVDataInstanceInfo*)>& keep, bool multiFrameOnly,
                                 Owned& removed)
{
    Lock lock(m_lock);
    // Remembers the addresses taken off the list, to be matched below against the owning list,
    // whose order differs once the instances have been sorted.
    std::unordered_set<const CVDataInstanceInfo*> gone;
    bool any = false;
    // Runs from the back, so that erasing position p moves only entries already visited. An
    // instance for which keep answers true stays.
    for (size_t p = m_instances.size(); p-- > 0;) {
        CVDataInstanceInfo* instance = m_instances[p];
        if (keep(instance))
            continue;
        try {
            --m_nShownImageCount;
            --m_nInstanceCount;
            RemoveFromIndex(instance);
            gone.insert(instance);
        } catch (...) {
            ZeltoTraceEx(
                L"[ CVDataSeriesInfo::RemoveInstanceInfo ] Exception occured when removing InstanceInfo. !!!\n");
        }
        m_instances.erase(m_instances.begin() + static_cast<std::ptrdiff_t>(p));
        InstanceKeysChanged();
        any = true;
    }
    if (multiFrameOnly)
        m_nInstanceCount = static_cast<int>(m_instances.size());
    UpdateSOPIndexPositions();
    CalcConcateImageCount();
    // A key-object series lists instances of other series: those are not ours to free.
    const auto kept = std::stable_partition(m_ownInstances.begin(), m_ownInstances.end(),
                                            [&gone](const auto& own) { return gone.count(own.get()) == 0; });
    // Moved out, not freed, so the records are still alive when this method gives up the lock. An
    // address found in gone but not among the owned ones belongs to another series and simply
    // leaves the list.
    std::move(kept, m_ownInstances.end(), std::back_inserter(removed));
    m_ownInstances.erase(kept, m_ownInstances.end());
    return any;
}

template <typename Key>
void CVSeriesInstances::SortInstances(Key key)
{
    Lock lock(m_lock);
    std::stable_sort(m_instances.begin(), m_instances.end(), [&](CVDataInstanceInfo* a, CVDataInstanceInfo* b) {
        // Puts nulls behind everything else and treats two nulls as equal, which keeps the
        // ordering consistent and means the key is read from real instances only.
        if (a == nullptr || b == nullptr)
            return a != nullptr && b == nullptr;
        return key(a) < key(b);
    });
    // Sorting moves the instances under the index, so its stored positions have to be rewritten
    // before the lock is released.
    SetMinOrdinal();
    UpdateSOPIndexPositions();
}

int CVSeriesInstances::SortInstanceByImageNo()
{
    SortInstances([](CVDataInstanceInfo* i) { return i->GetInstanceNo(); });
    return 2;
}

int CVSeriesInstances::SortInstanceByOrdinal()
{
    SortInstances([](CVDataInstanceInfo* i) { return i->Identity().GetOrdinal(); });
    return 2;
}
