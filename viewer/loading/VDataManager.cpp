/*
 * Keeps the viewer's study records and the lists that say which of them are open, were opened
 * before or belong to a group. The loaded list owns the records; the other lists hold only
 * strings, which are resolved by a search at each use, so an opened study without a loaded record
 * gives null. Records come in through StoreLoadedStudy, and opening one is a separate step,
 * RegisterOpenedStudy. A change of owner sends that owner's opened studies to the study list
 * module. Frame orders point into the records, so the loader has to stop before they are deleted.
 */
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"

#include <algorithm>

namespace vdatamanager {

bool OpenRelatedExamMode()
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    return layout != nullptr && layout->GetOpenRelatedExam() != 0;
}

// Appends one related_study element when the exam is selected or bookmarked.
void AppendRelatedStudy(IXMLDOMNodePtr opened, const CVDataStudyInfo* exam, bool withCSCode)
{
    if (exam == nullptr || (exam->GetSelectedFlag() == 0 && exam->GetBookmark() == 0))
        return;
    IXMLDOMNodePtr related = AppendChildElement(opened, L"related_study", L"", 0);
    SetAttribute(related, L"study_key", exam->GetStudyKey());
    // The attribute is left out rather than written empty.
    if (withCSCode && !exam->Record().GetCSCode().IsEmpty())
        SetAttribute(related, L"cs_code", exam->Record().GetCSCode());
}

} // namespace vdatamanager

CVDataManager::CVDataManager() = default;

// Does not stop the loader; ReleaseAll is the way that does so before deleting.
CVDataManager::~CVDataManager()
{
    DeleteAllRecords();
}

CVDataManager& CVDataManager::Instance()
{
    static CVDataManager manager;
    return manager;
}

void CVDataManager::DeleteAllRecords()
{
    // Units lean on their studies' records: they go first.
    m_dataUnits.Clear();
    // The emptied slots stay in the vector until clear(), and the searches expect no null entries,
    // so no lookup may run in between.
    for (std::unique_ptr<CVDataStudyInfo>& study : m_loadedStudies)
        study.reset();
    m_loadedStudies.clear();
    m_openedKeys.clear();
    // The open history, the current study's uid and the owner stay. GetCurrentStudy gives null
    // from here on, until a study with that uid is loaded again.
    m_studyGroups.clear();
}

void CVDataManager::ReleaseAll()
{
    // Queued and running frame orders point into the records: the loader lets them go first.
    if (auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader))
        loader->StopLoading();
    DeleteAllRecords();
}

CVDataStudyInfo* CVDataManager::GetCurrentStudy()
{
    return FindLoaded(m_strCurrentStudyUID);
}

unsigned int CVDataManager::GetNewDataUID()
{
    const unsigned int id = m_nNextDataUnitID;
    // Steps over 0xFFFFFFFF: after 0xFFFFFFFE is handed out, the next id is 0. Ids can therefore
    // repeat after a full round.
    m_nNextDataUnitID = id + 1 == 0xFFFFFFFFu ? 0 : id + 1;
    return id;
}

// The manager keeps ownership: the pointer holds until the record is deleted or StoreLoadedStudy
// replaces it.
CVDataStudyInfo* CVDataManager::FindLoaded(CString studyUID) const
{
    for (const auto& study : m_loadedStudies)
        if (study->GetStudyUID() == studyUID)
            return study.get();
    return nullptr;
}

// Compares the record's study key, whereas FindLoaded compares its study uid.
CVDataStudyInfo* CVDataManager::FindStudyByKey(CString studyKey) const
{
    for (const auto& study : m_loadedStudies)
        if (study->GetStudyKey() == studyKey)
            return study.get();
    return nullptr;
}

// The opened list is resolved by study uid, so despite its name the argument must be a uid. Null
// when the study is not open, even if it is loaded.
CVDataStudyInfo* CVDataManager::GetStudyInfoByKey(CString studyKey) const
{
    return IsKeyInList(studyKey) == 2 ? FindLoaded(studyKey) : nullptr;
}

// A study counts as shown when it is open itself, or when it is loaded and bookmarked as a related
// exam of an opened study. The second case returns the loaded record, not the related exam's
// entry.
CVDataStudyInfo* CVDataManager::FindShownExam(CString studyUID) const
{
    if (CVDataStudyInfo* opened = GetStudyInfoByKey(studyUID))
        return opened;
    CVDataStudyInfo* loaded = FindLoaded(studyUID);
    if (loaded == nullptr)
        return nullptr;
    for (int i = 0; i < GetOpenedStudyCount(); ++i) {
        const CVDataStudyInfo* opened = GetStudyInfoByKey(GetStudyKeyAt(i));
        const CVDataStudyInfo* related = opened != nullptr ? opened->GetRelatedExam(studyUID) : nullptr;
        if (related != nullptr && related->GetBookmark() != 0)
            return loaded;
    }
    return nullptr;
}

CVDataStudyInfo* CVDataManager::GetOpenedStudyInfo(int index) const
{
    const CString key = GetStudyKeyAt(index);
    return key.IsEmpty() ? nullptr : FindLoaded(key);
}

// Reads the studies open now; GetOpenedStudyKey reads the history instead, so the same index can
// name different studies in the two.
CString CVDataManager::GetStudyKeyAt(int index) const
{
    return index >= 0 && index < GetOpenedStudyCount() ? m_openedKeys[static_cast<size_t>(index)] : CString();
}

CString CVDataManager::GetOpenedStudyKey(int index) const
{
    return index >= 0 && index < static_cast<int>(m_openHistory.size()) ? m_openHistory[static_cast<size_t>(index)]
                                                                         : CString();
}

CVDataStudyInfo* CVDataManager::GetLoadedStudy(int index) const
{
    return index >= 0 && index < GetLoadedStudyCount() ? m_loadedStudies[static_cast<size_t>(index)].get() : nullptr;
}

// Gives 2 or 0, not 1; GetStudyInfoByKey tests for the 2.
int CVDataManager::IsKeyInList(CString uid) const
{
    return std::find(m_openedKeys.begin(), m_openedKeys.end(), uid) != m_openedKeys.end() ? 2 : 0;
}

CString CVDataManager::GetNextOpenedStudyKey(CString uid) const
{
    const auto found = std::find(m_openedKeys.begin(), m_openedKeys.end(), uid);
    if (found == m_openedKeys.end() || m_openedKeys.size() < 2)
        return CString();
    // The last key falls back to the one before it: of A, B, C, the next of B is C and the next of
    // C is B. The size check above guarantees that this neighbour exists.
    return found + 1 != m_openedKeys.end() ? *(found + 1) : *(found - 1);
}

CString CVDataManager::GetPrevOpenedStudyKey(CString uid) const
{
    const auto found = std::find(m_openedKeys.begin(), m_openedKeys.end(), uid);
    if (found == m_openedKeys.end() || m_openedKeys.size() < 2)
        return CString();
    // The mirror case: the first key falls forward to the second.
    return found != m_openedKeys.begin() ? *(found - 1) : *(found + 1);
}

void CVDataManager::AddUniqueStudyKey(CString uid)
{
    if (std::find(m_openHistory.begin(), m_openHistory.end(), uid) == m_openHistory.end())
        m_openHistory.push_back(uid);
}

// With the related exam mode on, a uid that is a related exam of an opened, loaded study gets no
// entry of its own among the opened keys. The history takes it either way, once.
void CVDataManager::RegisterOpenedStudy(CString uid)
{
    bool relatedOfOpened = false;
    if (vdatamanager::OpenRelatedExamMode()) {
        for (const CString& key : m_openedKeys) {
            const CVDataStudyInfo* study = FindLoaded(key);
            if (study != nullptr && study->GetRelatedExam(uid) != nullptr) {
                relatedOfOpened = true;
                break;
            }
        }
    }
    if (!relatedOfOpened)
        m_openedKeys.push_back(uid);
    AddUniqueStudyKey(uid);
}

// Takes ownership of the pointer. When a record with series is already held under the same uid,
// the one passed in is destroyed and the result is still 2, so callers should look the study up
// again.
int CVDataManager::AddLoadedStudy(CVDataStudyInfo* study)
{
    if (study == nullptr)
        return 0;
    // Wrapping a pointer that is already held in a second unique_ptr would delete it twice.
    if (IsLoadedStudy(study))
        return 2;
    StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo>(study));
    return 2;
}

// Keeps one record per uid. A held record without series gives way to the new one, which ends any
// pointer to the old; a held record with series stays, and null is returned.
CVDataStudyInfo* CVDataManager::StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo> study)
{
    if (study == nullptr)
        return nullptr;
    const CString uid = study->GetStudyUID();
    for (std::unique_ptr<CVDataStudyInfo>& loaded : m_loadedStudies) {
        if (loaded->GetStudyUID() != uid)
            continue;
        if (loaded->GetNumOfSeries() != 0)
            return nullptr;
        loaded = std::move(study);
        // The group is read through loaded, since study is null after the move.
        SetStudyGroupMember(loaded->Record().GetStudyGroupID(), uid, 1);
        return loaded.get();
    }
    SetStudyGroupMember(study->Record().GetStudyGroupID(), uid, 1);
    return m_loadedStudies.emplace_back(std::move(study)).get();
}

// Compares addresses, so another record with the same uid does not count.
bool CVDataManager::IsLoadedStudy(const CVDataStudyInfo* study) const
{
    return std::any_of(m_loadedStudies.begin(), m_loadedStudies.end(),
                       [study](const auto& loaded) { return loaded.get() == study; });
}

int CVDataManager::MarkLoadedStudy(CString uid)
{
    for (const auto& study : m_loadedStudies) {
        if (study->GetStudyUID() != uid || (study->GetNumOfSeries() < 1 && study->GetNumOfSRSeries() < 1))
            continue;
        // A study with only SR series still gives 2 but does not join its group.
        if (study->GetNumOfSeries() >= 1)
            SetStudyGroupMember(study->Record().GetStudyGroupID(), uid, 1);
        return 2;
    }
    return 0;
}

void CVDataManager::SetStudyGroupMember(CString groupID, CString uid, int add)
{
    // The index creates a missing group, so the removing paths erase it again when it has no
    // members.
    std::vector<CString>& members = m_studyGroups[groupID];
    for (auto entry = members.begin(); entry != members.end(); ++entry) {
        if (entry->IsEmpty() || *entry != uid)
            continue;
        if (add == 0) {
            members.erase(entry);
            if (members.empty())
                m_studyGroups.erase(groupID);
        }
        // Leaving here is required: the erase has invalidated the iterator, and members is gone if
        // its group was erased.
        return;
    }
    if (add != 0)
        members.push_back(uid);
    else if (members.empty())
        m_studyGroups.erase(groupID);
}

bool CVDataManager::IsStudyGroupMember(CString groupID, CString uid) const
{
    // Uses find, so that asking about an unknown group does not create it.
    const auto group = m_studyGroups.find(groupID);
    if (group == m_studyGroups.end())
        return false;
    return std::any_of(group->second.begin(), group->second.end(),
                       [&uid](const CString& entry) { return !entry.IsEmpty() && entry == uid; });
}

void CVDataManager::SetOwner(void* owner)
{
    // The first owner is only stored; a later change to a different one also sends the list. After
    // a null owner, the next one counts as first again.
    if (m_pOwner == nullptr) {
        m_pOwner = owner;
        return;
    }
    if (owner == m_pOwner)
        return;
    m_pOwner = owner;
    SendOpenedStudyList();
}

// Gives 2 once the message is sent, and 0 when the current study is not loaded or the owner, the
// study list module or the document is missing.
int CVDataManager::SendOpenedStudyList()
{
    if (GetCurrentStudy() == nullptr || m_pOwner == nullptr)
        return 0;
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (studyList == nullptr)
        return 0;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (!root)
        return 0;
    for (const CString& key : m_openedKeys) {
        const CVDataStudyInfo* study = FindLoaded(key);
        // Studies of other owners are left out, so the list sent can be empty.
        if (study == nullptr || study->GetWDataObject() != m_pOwner)
            continue;
        IXMLDOMNodePtr opened = AppendChildElement(root, L"opened_study", L"", 0);
        SetAttribute(opened, L"study_key", study->GetStudyKey());
        for (int i = 0; i < study->GetRelatedExamCount(); ++i)
            vdatamanager::AppendRelatedStudy(opened, study->GetRelatedExam(i), false);
        for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
            vdatamanager::AppendRelatedStudy(opened, study->GetCSRelatedExam(i), true);
    }
    _WORKLIST_MSG message;
    message.context = m_pOwner;
    message.request = GetOwnerDocument(root);
    // An empty document for the receiver's answer; it is not read here.
    message.answer = CreateEmptyXMLDocument(FALSE);
    studyList->Send(corbant::kMsgOpenedStudyList, nullptr, &message);
    return 2;
}
