// The protocol list's order, which settles precedence among fitting protocols, and the
// priorities the editor edits within a group of the same user type, monitor count and modality.
#include "viewer/protocol/VHPManager.h"

#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"

#include <algorithm>
#include <set>

namespace vhpmanagerpriority {

constexpr int kSingleUserLevel = 3;

// Any other type, USER_GROUP included, gives -1 and therefore sorts ahead of level 0.
int LevelOf(const CString& userType)
{
    if (userType.CompareNoCase(L"MANUFACTURER") == 0)
        return 0;
    if (userType.CompareNoCase(L"SITE") == 0)
        return 1;
    if (userType.CompareNoCase(L"SINGLE_USER") == 0)
        return kSingleUserLevel;
    return -1;
}

bool IsSingleUserOf(const _HPRESPONSEINFO& record, int user)
{
    return LevelOf(record.UserType) == kSingleUserLevel && record.UserKey == user;
}

// Not the plain opposite of IsSingleUserOf: records of the other levels are neither.
bool IsForeignSingleUser(const _HPRESPONSEINFO& record, int user)
{
    return LevelOf(record.UserType) == kSingleUserLevel && record.UserKey != user;
}

// Whether a new record goes after an existing one of its level or owner: by modality code
// (ordinal, with case), then by priority; a tie goes before.
bool GoesAfter(const _HPRESPONSEINFO& existing, const _HPRESPONSEINFO& record)
{
    // For example, an existing CT record of priority 1 puts a new CT record of priority 2 behind
    // it, while an existing MR record does not.
    const int order = existing.Modality.Compare(record.Modality);
    return order < 0 || (order == 0 && existing.Priority < record.Priority);
}

// Ignores case in the modality, unlike GoesAfter.
bool IsOfGroup(const _HPRESPONSEINFO& record, const _HPRESPONSEINFO& selected)
{
    return record.UserType.CompareNoCase(selected.UserType) == 0 &&
           record.Modality.CompareNoCase(selected.Modality) == 0 && record.MonitorCount == selected.MonitorCount;
}

} // namespace vhpmanagerpriority

// Keeps the list in three blocks: the current user's own records, then the shared levels in
// ascending order, then the other users' records. One walk from the back finds the places where
// each block takes a new record. Existing entries are dereferenced unchecked, so the list must not
// hold null; a null record is therefore not inserted.
int CVHPManager::SortResInfoListByModalityAndPriority(ResponseList& list, std::unique_ptr<_HPRESPONSEINFO> record) const
{
    using namespace vhpmanagerpriority;
    if (record == nullptr)
        return 1;
    const int user = CurrentUserKey();
    const int level = LevelOf(record->UserType);
    // The end iterator stands for not found here and in "after", since the walk never reaches it
    // as an entry.
    auto mine = list.end();
    auto foreignStart = list.begin();
    bool foreignFound = false;
    auto after = list.end();
    for (auto it = list.end(); it != list.begin();) {
        --it;
        const _HPRESPONSEINFO& existing = **it;
        if (mine == list.end() && IsSingleUserOf(existing, user))
            mine = it;
        // The first record from the back that is not another user's marks the border of the last
        // block. If there is none, that block starts at the beginning of the list.
        if (!foreignFound && !IsForeignSingleUser(existing, user)) {
            foreignStart = std::next(it);
            foreignFound = true;
        }
        const int existingLevel = LevelOf(existing.UserType);
        // Only the first hit from the back counts, which is the last record the new one has to
        // follow. A SITE record CT/2 goes behind SITE CT/1 and stays ahead of SITE MR/0.
        if (level < kSingleUserLevel && after == list.end() &&
            (existingLevel < level || (existingLevel == level && GoesAfter(existing, *record))))
            after = it;
    }
    if (level < kSingleUserLevel) {
        if (after != list.end())
            list.insert(std::next(after), std::move(record));
        else
            list.insert(mine != list.end() ? std::next(mine) : list.begin(), std::move(record));
        return 1;
    }
    if (record->UserKey == user)
        return SortResInfoListByMy(list, mine, std::move(record));
    return SortResInfoListByOther(list, foreignStart, list.end(), std::move(record));
}

// Expects the last of the owner's records as start, or the end iterator if there is none.
int CVHPManager::SortResInfoListByMy(ResponseList& list, ResponseList::iterator start,
                                     std::unique_ptr<_HPRESPONSEINFO> record) const
{
    using namespace vhpmanagerpriority;
    if (start != list.end()) {
        // Begins one past the start because the loop steps back before it looks; otherwise the
        // last own record would be missed.
        for (auto it = std::next(start); it != list.begin();) {
            --it;
            if (IsSingleUserOf(**it, record->UserKey) && GoesAfter(**it, *record)) {
                list.insert(std::next(it), std::move(record));
                return 1;
            }
        }
    }
    list.insert(list.begin(), std::move(record));
    return 1;
}

// Looks first for a record of the same owner to follow. If there is none, the new record goes
// behind the last owner with a lower key, which is also just ahead of its owner's existing
// records. With owners 4 and 9 listed, a first record of owner 6 goes behind those of 4.
int CVHPManager::SortResInfoListByOther(ResponseList& list, ResponseList::iterator start,
                                        ResponseList::iterator /*mine*/, std::unique_ptr<_HPRESPONSEINFO> record) const
{
    using namespace vhpmanagerpriority;
    for (auto it = list.end(); it != start;) {
        --it;
        if (IsSingleUserOf(**it, record->UserKey) && GoesAfter(**it, *record)) {
            list.insert(std::next(it), std::move(record));
            return 1;
        }
    }
    // Owners go by ascending user key: after the last one below this owner.
    for (auto it = list.end(); it != start;) {
        --it;
        if (LevelOf((*it)->UserType) == kSingleUserLevel && (*it)->UserKey < record->UserKey) {
            list.insert(std::next(it), std::move(record));
            return 1;
        }
    }
    // No lower owner is listed, so the record opens the block of other users.
    list.insert(start, std::move(record));
    return 1;
}

int CVHPManager::AddHPResInfo(std::unique_ptr<_HPRESPONSEINFO> record)
{
    if (record != nullptr)
        if (const CVHP* protocol = FindHP(record->HPKey)) {
            // A protocol already in the cache knows its screen layout, which matching reads from
            // the record.
            protocol->GetValue(corbant::kHPScreenLayout, &record->ScreenLayout, nullptr);
            record->Loaded = 1;
        }
    return SortResInfoListByModalityAndPriority(m_responses, std::move(record));
}

// Returns -1 for an unlisted key; the search ends at a null record.
int CVHPManager::GetPriority(int key) const
{
    for (const auto& record : m_responses) {
        if (record == nullptr)
            break;
        if (record->HPKey == key)
            return record->Priority;
    }
    return -1;
}

// Returns the next free priority, not the last one in use: one above the highest in the group, and
// 0 for an empty group because the search starts from -1.
int CVHPManager::GetLastPriority(const CString& userType, int monitorCount, const CString& modality) const
{
    int last = -1;
    for (const auto& record : m_responses)
        if (record != nullptr && record->UserType.CompareNoCase(userType) == 0 &&
            record->Modality.CompareNoCase(modality) == 0 && record->MonitorCount == monitorCount)
            last = std::max(last, record->Priority);
    return last + 1;
}

int CVHPManager::SwapPriority(int first, int second)
{
    const auto find = [this](int key) {
        return std::find_if(m_responses.begin(), m_responses.end(),
                            [key](const auto& record) { return record != nullptr && record->HPKey == key; });
    };
    const auto a = find(first);
    const auto b = find(second);
    if (a == m_responses.end() || b == m_responses.end())
        return 1;
    // Exchanging both the numbers and the places keeps each place's number: A with 1 ahead of B
    // with 2 becomes B with 1 ahead of A with 2. This touches only the records; SavePriority
    // passes the order on to the protocols. An unlisted key changes nothing.
    std::swap((*a)->Priority, (*b)->Priority);
    std::swap(*a, *b);
    return 1;
}

// Renumbers the selected record's group by its present list order and saves each protocol in it.
int CVHPManager::SavePriority()
{
    using namespace vhpmanagerpriority;
    const _HPRESPONSEINFO* selected = nullptr;
    for (const auto& record : m_responses)
        if (record != nullptr && record->HPKey == m_nSelectedKey) {
            selected = record.get();
            break;
        }
    // The order is noted before the checks below, so RollbackPriority has it even when nothing is
    // renumbered. The pointers do not own the records.
    m_savedOrder.clear();
    for (const auto& record : m_responses)
        m_savedOrder.push_back(record.get());
    if (selected == nullptr || selected->UserType.IsEmpty() || selected->Modality.IsEmpty() ||
        selected->MonitorCount <= 0)
        return 1;
    // A copy, because the loop changes the records, the selected one among them, while still
    // comparing against the group.
    const _HPRESPONSEINFO group = *selected;
    int next = 0;
    for (const auto& record : m_responses) {
        if (record == nullptr)
            break;
        CVHP* protocol = FindHP(record->HPKey);
        if (protocol == nullptr || !IsOfGroup(*record, group))
            continue;
        // Numbers run from 0 without gaps, so 0, 4, 7 become 0, 1, 2. A record whose protocol is
        // not found takes no number and keeps its old one.
        int priority = next++;
        record->Priority = priority;
        protocol->SetValue(corbant::kHPPriority, &priority, nullptr);
        SavePriorityHPToDB(protocol, record.get());
    }
    return 1;
}

int CVHPManager::RollbackPriority()
{
    // Only an order of exactly the records now listed can come back: after a new search or a
    // new record it would drop protocols from the list.
    std::set<const _HPRESPONSEINFO*> listed;
    for (const auto& record : m_responses)
        listed.insert(record.get());
    const std::set<const _HPRESPONSEINFO*> saved(m_savedOrder.begin(), m_savedOrder.end());
    // The set sizes reveal duplicates, which the set comparison alone would hide. The saved
    // pointers may belong to records that are gone, so they are only compared here, never
    // dereferenced.
    if (m_savedOrder.empty() || saved.size() != m_savedOrder.size() || saved != listed ||
        listed.size() != m_responses.size())
        return 2;
    ResponseList restored;
    for (_HPRESPONSEINFO* record : m_savedOrder) {
        // Always finds an entry, since both sides were shown to hold the same records without
        // duplicates.
        const auto at = std::find_if(m_responses.begin(), m_responses.end(),
                                     [record](const auto& held) { return held.get() == record; });
        // The record has to be moved out before the erase, which would otherwise destroy it with
        // its list entry.
        restored.push_back(std::move(*at));
        m_responses.erase(at);
    }
    m_responses = std::move(restored);
    return 2;
}

// Sends the protocol with freshly written XML, but takes the toolbar from the local copy. Without
// a readable local copy nothing is sent and the result is 1; 0 stands for a failure while building
// or sending.
int CVHPManager::SavePriorityHPToDB(CVHP* protocol, _HPRESPONSEINFO* record)
{
    if (protocol == nullptr || record == nullptr || protocol->GetHPKey() < 0)
        return 1;
    CString name;
    protocol->GetValue(corbant::kHPName, &name, nullptr);
    // The path is built from the protocol's current name, so the copy is found only if it was
    // saved under that name.
    const CString path = GetHPPath(protocol->GetHPKey(), name);
    IXMLDOMDocumentPtr local = CreateEmptyXMLDocument(FALSE);
    if (path.IsEmpty() || !local || !LoadXMLFile(local, path))
        return 1;
    IXMLDOMNodePtr fresh = CreateXMLDocument(L"Hanging_Protocol", FALSE);
    if (!fresh || protocol->WriteXML(fresh) == 0)
        return 0;
    // The stored copy's toolbar, copied into the new document (a node of another document
    // cannot be appended as it is).
    if (IXMLDOMNodePtr toolbar = SelectSingleNode(local, L"//Hanging_Protocol/Toolbar"))
        if (!CopyNodeInto(fresh, toolbar, FALSE))
            return 0;
    // The record is sent along with the XML, so it is filled from the protocol first; SavePriority
    // has set the new priority there before calling.
    FillResInfo(*protocol, *record);
    return VtqSetHP(*record, fresh) ? 1 : 0;
}
