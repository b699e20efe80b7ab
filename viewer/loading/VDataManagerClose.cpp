// Closing exams: the study records leave memory with the related studies that go with them,
// the per-study services forget them, and the worklist side gets an exam_close report.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VExamCloseReport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vdatamanagerclose {

// Takes closed exams out of m_loadedStudies, which owns the records, and keeps m_openedKeys and
// m_studyGroups in step with it. RemoveExam and SendExamClose look for a record that is not in
// use, fill an exam_close report from it and delete it, together with related records where the
// mode or the report calls for it. Both then drop the opened key, clear what is left once no key
// remains, and purge unused groups. Order matters throughout: a report entry is read from a record
// before that record is deleted. RemoveNotDisplayingStudy keeps the records and gives back frame
// memory.
constexpr UINT kStudyLimit = 10060;

bool OpenRelatedExamMode()
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    return layout != nullptr && layout->GetOpenRelatedExam() == 1;
}

// A missing scout manager leaves nothing to forget and closing goes on. The record must still be
// alive here, because its UID is read from it.
void ForgetScouts(const CVDataStudyInfo* study)
{
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
        scouts->RemoveStudyScouts(study->GetStudyUID());
}

// Either mark is enough, the selected flag or the bookmark; null counts as not selected, so the
// result of GetRelatedExam can be passed straight in.
bool Selected(const CVDataStudyInfo* exam)
{
    return exam != nullptr && (exam->GetSelectedFlag() != 0 || exam->GetBookmark() != 0);
}

// A reference count above zero means the record is still in use and must stay. Null gives false,
// so callers pass lookup results without a check of their own.
bool Removable(const CVDataStudyInfo* study)
{
    return study != nullptr && study->ViewState().GetRefrenceCount() <= 0;
}

} // namespace vdatamanagerclose

// Null means either that no record has this UID or that the record is still in use; callers treat
// both alike and leave the records alone.
CVDataStudyInfo* CVDataManager::FindRemovable(CString studyUID) const
{
    for (const auto& study : m_loadedStudies)
        if (study->GetStudyUID() == studyUID && vdatamanagerclose::Removable(study.get()))
            return study.get();
    return nullptr;
}

// Hands ownership to the caller, and the record lives as long as the returned pointer. Null comes
// back when the list does not hold this record.
std::unique_ptr<CVDataStudyInfo> CVDataManager::TakeOutLoaded(const CVDataStudyInfo* study)
{
    const auto found = std::find_if(m_loadedStudies.begin(), m_loadedStudies.end(),
                                    [study](const auto& loaded) { return loaded.get() == study; });
    if (found == m_loadedStudies.end())
        return nullptr;
    // The move has to come before the erase, which would otherwise destroy the record along with
    // its list entry.
    std::unique_ptr<CVDataStudyInfo> taken = std::move(*found);
    m_loadedStudies.erase(found);
    return taken;
}

// CleanUp runs when the list no longer holds the record, and the record is destroyed on return.
// The caller's pointer is dangling afterwards, so keys and UIDs must be read before this call.
void CVDataManager::DeleteTakenOut(CVDataStudyInfo* study)
{
    // The named local keeps the record alive through CleanUp; if the result were dropped, the
    // record would be gone before the next line.
    const std::unique_ptr<CVDataStudyInfo> taken = TakeOutLoaded(study);
    study->CleanUp();
}

// The keys are study UIDs. A UID that is not in the list changes nothing, so callers need not know
// whether the study was opened.
void CVDataManager::RemoveOpenedKey(const CString& uid)
{
    const auto found = std::find(m_openedKeys.begin(), m_openedKeys.end(), uid);
    if (found != m_openedKeys.end())
        m_openedKeys.erase(found);
}

// Tells whether another opened study still lists this exam, in which case RemoveExam neither
// reports it nor forgets its scouts. With cs set, the CS code and the study key must both match;
// otherwise the two studies must share a group before the keys are compared.
bool CVDataManager::IsHeldByOtherStudy(const CVDataStudyInfo* closing, const CVDataStudyInfo* exam, bool cs) const
{
    for (const CString& key : m_openedKeys) {
        const CVDataStudyInfo* other = FindLoaded(key);
        if (other == nullptr || other == closing)
            continue;
        if (cs) {
            for (int i = 0; i < other->GetCSRelatedExamCount(); ++i)
                if (const CVDataStudyInfo* held = other->GetCSRelatedExam(i);
                    held->Record().GetCSCode() == exam->Record().GetCSCode() &&
                    held->GetStudyKey() == exam->GetStudyKey())
                    return true;
        } else if (other->Record().GetStudyGroupID() == exam->Record().GetStudyGroupID()) {
            for (int i = 0; i < other->GetRelatedExamCount(); ++i)
                if (other->GetRelatedExam(i)->GetStudyKey() == exam->GetStudyKey())
                    return true;
        }
    }
    return false;
}

// Acts once the last opened key is gone, so callers remove their key first. Records that are still
// referenced stay loaded.
void CVDataManager::RemoveLastOpenedRemainder(bool report, CVExamCloseReport* document)
{
    if (!m_openedKeys.empty())
        return;
    // Walking from the end keeps the remaining indexes valid, because each deletion erases entry i
    // and moves just the entries behind it.
    for (size_t i = m_loadedStudies.size(); i-- > 0;) {
        CVDataStudyInfo* study = m_loadedStudies[i].get();
        if (study->ViewState().GetRefrenceCount() >= 1)
            continue;
        if (report && document != nullptr)
            document->Append(L"opened_study", study->GetStudyKey());
        DeleteTakenOut(study);
    }
}

// Drops each group to which no loaded record belongs. It has to follow the deletions, or a group
// of a study just closed would still count as used.
void CVDataManager::PurgeStudyGroups()
{
    for (auto group = m_studyGroups.begin(); group != m_studyGroups.end();) {
        const bool used = std::any_of(m_loadedStudies.begin(), m_loadedStudies.end(), [&](const auto& s) {
            return s->Record().GetStudyGroupID() == group->first;
        });
        // The erase returns the next valid position; advancing an erased iterator would be
        // undefined.
        group = used ? std::next(group) : m_studyGroups.erase(group);
    }
}

// With notify 0 the records go without a report and the scouts are kept. A study that is still in
// use keeps its record but loses its opened key, and the result is 1 either way.
int CVDataManager::RemoveExam(CString studyUID, int notify)
{
    using namespace vdatamanagerclose;
    ZeltoTraceEx(L"CVDataManager::RemoveExam %s - [Close:%d]\n", studyUID.GetString(), notify);
    CVExamCloseReport report;
    if (CVDataStudyInfo* study = FindRemovable(studyUID)) {
        if (notify != 0) {
            // The context comes from the record, so it is set while the record is still there. It
            // also decides below whether a report is sent.
            report.SetContext(study->GetWDataObject());
            report.Append(L"opened_study", study->GetStudyKey());
            ForgetScouts(study);
            for (int i = 0; i < study->GetRelatedExamCount(); ++i)
                if (CVDataStudyInfo* exam = study->GetRelatedExam(i); Selected(exam) && !IsHeldByOtherStudy(study, exam, false)) {
                    report.Append(L"related_study", exam->GetStudyKey());
                    ForgetScouts(exam);
                }
            for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
                if (CVDataStudyInfo* exam = study->GetCSRelatedExam(i); Selected(exam) && !IsHeldByOtherStudy(study, exam, true)) {
                    report.Append(L"related_study", exam->GetStudyKey(), exam->Record().GetCSCode());
                    ForgetScouts(exam);
                }
        }
        // Taken out of the list first, so that the walk over loaded related exams cannot find and
        // delete the closing study while its own related list is being read. CleanUp waits until
        // that walk is done.
        const std::unique_ptr<CVDataStudyInfo> taken = TakeOutLoaded(study);
        if (OpenRelatedExamMode())
            RemoveLoadedRelatedExams(*study, notify != 0 ? &report : nullptr);
        study->CleanUp();
    }
    // The key goes even if no record was removable, and it goes before the next call, which does
    // nothing while a key is left.
    RemoveOpenedKey(studyUID);
    RemoveLastOpenedRemainder(notify != 0, &report);
    // No context means that no removable record was found, and then nothing is sent, even if the
    // remainder added entries.
    if (notify != 0 && report.HasContext())
        report.Send();
    PurgeStudyGroups();
    return 1;
}

// Every opened exam, the last opened first, then whatever loaded study is left (a record that
// units still show stays, which ends the second walk after as many turns as there were).
int CVDataManager::RemoveAllExam(int notify)
{
    ZeltoTraceEx(L"CVDataManager::RemoveAllExam [Close:%d]\n", notify);
    // One close can drop several keys, so the index is checked again. With three keys, closing
    // index 2 may also drop index 0; index 1 is then out of range and skipped, and index 0 names
    // the key that is left. The key is copied because RemoveExam erases it from the list.
    for (size_t i = m_openedKeys.size(); i-- > 0;)
        if (i < m_openedKeys.size())
            RemoveExam(CString(m_openedKeys[i]), notify);
    const int loaded = GetLoadedStudyCount();
    // These records go with notify 0, so this walk adds no reports to those of the opened exams.
    for (int turn = 0; turn < loaded && !m_loadedStudies.empty(); ++turn)
        RemoveExam(m_loadedStudies.front()->GetStudyUID(), 0);
    return 1;
}

// The loaded records of the closing study's related exams go with it, the newest first.
void CVDataManager::RemoveLoadedRelatedExams(const CVDataStudyInfo& study, CVExamCloseReport* report)
{
    for (int e = 0; e < study.GetRelatedExamCount(); ++e) {
        const CString key = study.GetRelatedExam(e)->GetStudyKey();
        for (size_t i = m_loadedStudies.size(); i-- > 0;) {
            CVDataStudyInfo* loaded = m_loadedStudies[i].get();
            // Records are matched by study key, and one that is still referenced is left loaded.
            if (loaded->GetStudyKey() != key || !vdatamanagerclose::Removable(loaded))
                continue;
            // The exam is entered both as opened and as related, the same pair that SendExamClose
            // builds with its mirror elements.
            if (report != nullptr) {
                report->Append(L"opened_study", key);
                report->Append(L"related_study", key);
            }
            // The UID is read from the record, so this must come before the deletion. At most one
            // record goes for each related exam.
            RemoveOpenedKey(loaded->GetStudyUID());
            DeleteTakenOut(loaded);
            break;
        }
    }
}

// Decides whether SendExamClose lists a related exam. It must be selected or bookmarked, and it
// must have a loaded record that is not in use. Outside the open-related mode, no other opened
// study of the same group may need it either.
bool CVDataManager::ListsForClose(const CVDataStudyInfo* study, const CVDataStudyInfo* exam, bool cs) const
{
    if (!vdatamanagerclose::Selected(exam))
        return false;
    if (!vdatamanagerclose::OpenRelatedExamMode()) {
        for (const CString& key : m_openedKeys) {
            const CVDataStudyInfo* other = FindLoaded(key);
            if (other == nullptr || other == study ||
                other->Record().GetStudyGroupID() != exam->Record().GetStudyGroupID())
                continue;
            // The exam is itself open under its own key, so closing another study must not take it
            // along.
            if (other->GetStudyUID() == exam->GetStudyUID())
                return false;
            const int count = cs ? other->GetCSRelatedExamCount() : other->GetRelatedExamCount();
            for (int i = 0; i < count; ++i) {
                const CVDataStudyInfo* held = cs ? other->GetCSRelatedExam(i) : other->GetRelatedExam(i);
                if (held->GetStudyKey() == exam->GetStudyKey() &&
                    (held->GetSelectedFlag() != 0 || held->ViewState().GetLocalBookmark() != 0))
                    return false;
            }
        }
    }
    // An exam without a loaded record gives null here and so is not listed.
    return vdatamanagerclose::Removable(FindStudyByKey(exam->GetStudyKey()));
}

// Works in two stages: first the report lists what should close, then the list is read back and
// each loaded record is deleted. Say A closes and lists B, which is loaded. The first pass closes
// A and adds A as related; the second closes B and adds B as opened, and passes over A, which is
// no longer loaded.
int CVDataManager::SendExamClose(CString studyUID)
{
    using namespace vdatamanagerclose;
    CVExamCloseReport report;
    if (CVDataStudyInfo* study = FindRemovable(studyUID)) {
        report.SetContext(study->GetWDataObject());
        report.Append(L"opened_study", study->GetStudyKey());
        for (int i = 0; i < study->GetRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = study->GetRelatedExam(i); ListsForClose(study, exam, false))
                report.Append(L"related_study", exam->GetStudyKey());
        for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = study->GetCSRelatedExam(i); ListsForClose(study, exam, true))
                report.Append(L"related_study", exam->GetStudyKey(), exam->Record().GetCSCode());
    }
    // Each listed key closes its loaded record; the mirror element records what was closed.
    for (const auto& pass : {std::make_pair(L"//opened_study", L"related_study"),
                             std::make_pair(L"//related_study", L"opened_study")}) {
        // Without a root there is no list, and the loop does not run.
        IXMLDOMNodeListPtr listed = report.Root() ? SelectNodes(report.Root(), pass.first) : IXMLDOMNodeListPtr();
        for (long i = 0; listed && i < listed->Getlength(); ++i) {
            const CString key = GetNodeText(listed->Getitem(i));
            CVDataStudyInfo* loaded = key.IsEmpty() ? nullptr : FindStudyByKey(key);
            if (!Removable(loaded))
                continue;
            ForgetScouts(loaded);
            report.Append(pass.second, key);
            // The group's list of UIDs is trimmed while the record can still be asked for its
            // group and UID.
            if (auto group = m_studyGroups.find(loaded->Record().GetStudyGroupID()); group != m_studyGroups.end())
                group->second.erase(std::remove(group->second.begin(), group->second.end(), loaded->GetStudyUID()),
                                    group->second.end());
            // The key of the closing study itself is left for the call after the loops, which
            // removes it whether or not its record could be deleted.
            if (loaded->GetStudyUID() != studyUID)
                RemoveOpenedKey(loaded->GetStudyUID());
            DeleteTakenOut(loaded);
        }
    }
    RemoveOpenedKey(studyUID);
    RemoveLastOpenedRemainder(true, &report);
    if (report.HasContext()) {
        ZeltoTraceEx(L"CVDataManager::SendExamClose %s: exam_close sent\n", studyUID.GetString());
        report.Send();
    }
    PurgeStudyGroups();
    return 1;
}

// The members are collected before the first close, because closing changes the list of opened
// studies. With A, B and C open and A and C in one group, closing A handles C first and A last.
int CVDataManager::CloseExamsOfGroup(CString studyUID, int notify)
{
    const CVDataStudyInfo* study = FindLoaded(studyUID);
    // A study that is not loaded or has no group leaves this empty, and then just the study itself
    // is closed.
    const CString group = study != nullptr ? study->Record().GetStudyGroupID() : CString();
    std::vector<CString> members;
    for (int i = 0; !group.IsEmpty() && i < GetOpenedStudyCount(); ++i) {
        const CString key = GetStudyKeyAt(i);
        const CVDataStudyInfo* other = FindLoaded(key);
        // The named study is kept out here, whatever the case of its letters, because it is added
        // after the loop.
        if (other != nullptr && key.CompareNoCase(studyUID) != 0 && other->Record().GetStudyGroupID() == group)
            members.push_back(key);
    }
    members.push_back(studyUID);
    for (const CString& key : members) {
        if (notify != 0)
            SendExamClose(key);
        else
            RemoveExam(key, 0);
    }
    return 1;
}

// Closes without notice: notify 0 sends no report and keeps the scouts.
int CVDataManager::RemovePatient(CString studyUID)
{
    ZeltoTraceEx(L"CVDataManager::RemovePatient S\n");
    RemoveExam(studyUID, 0);
    ZeltoTraceEx(L"CVDataManager::RemovePatient E\n");
    return 1;
}

void CVDataManager::RemoveNotDisplayingStudy()
{
    // Stays at -1 when there is no system info service, and a limit below 1 ends the method
    // without unloading.
    int limit = -1;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(vdatamanagerclose::kStudyLimit, &limit, nullptr);
    const int loaded = GetLoadedStudyCount();
    ZeltoTraceEx(L"CVDataManager::RemoveNotDisplayingStudy(%d, %d)\n", limit, loaded);
    if (limit < 1 || limit >= loaded)
        return;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    // Looks at as many studies from the front of the list as exceed the limit: with a limit of 10
    // and 13 loaded, indexes 0, 1 and 2. A study that is skipped is not replaced by a later one.
    // The indexes hold because unloading keeps the records.
    for (int i = 0; i < loaded - limit; ++i) {
        CVDataStudyInfo* study = GetLoadedStudy(i);
        if (!vdatamanagerclose::Removable(study))
            continue;
        bool displayed = false;
        for (int f = 0; layout != nullptr && f < layout->GetViewerFrameCount() && !displayed; ++f) {
            const CVDataStudyInfo* shown = FindLoaded(layout->GetMonitorStudyKey(f));
            // A study counts as displayed when a monitor shows any study of its group. Without a
            // layout manager, none counts as displayed.
            displayed = shown != nullptr && shown->Record().GetStudyGroupID() == study->Record().GetStudyGroupID();
        }
        if (!displayed)
            UnloadStudyMemory(study);
    }
}

// The frames of a study no monitor shows give their memory back; the records stay.
void CVDataManager::UnloadStudyMemory(CVDataStudyInfo* study)
{
    if (study == nullptr)
        return;
    if (study->ViewState().GetRefrenceCount() > 0) {
        ZeltoTraceEx(L"CVDataManager::RemoveNotDisplayingStudy2(%d)\n", study->ViewState().GetRefrenceCount());
        return;
    }
    for (int i = 0; i < study->GetNumOfSeries(); ++i) {
        ZeltoTraceEx(L"CVDataManager::RemoveNotDisplayingStudy UnloadInstanceMemory(%d)\n", i);
        if (CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(i))
            series->UnloadInstanceMemory();
    }
}
