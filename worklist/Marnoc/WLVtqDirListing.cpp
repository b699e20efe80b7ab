// The viewer's listings of the directory manager: the studies and the files of the
// patients, studies, series and instances that the request names.
#include "Marnoc/WLVtqDirManager.h"

#include "Marnoc/WLAnswerXml.h"
#include "Marnoc/WLDirRecords.h"

#include "xml/MsXml.h"

#include <algorithm>

namespace wlvtqdirlisting {

// The result of matching a record's key against the request entries of one level.
struct EntryMatch {
    // Whether the record belongs in the answer; this can be true while entry is null.
    bool answered = false;
    IXMLDOMNodePtr entry; // the matched entry; null when the level had no entries
};

// The first entry whose key element's text equals the key ignoring case. Without entries
// the level's own rule decides (`whenNone`); an entry without its key element fails the
// whole request.
EntryMatch MatchEntry(IXMLDOMNodeListPtr entries, const wchar_t* keyName, const CString& key, bool whenNone)
{
    // Request entries "1.2.3" and "1.2.4" leave a record "1.2.5" unanswered, but with no entries
    // at all whenNone alone decides. The listings pass false for patients, which must be named,
    // and true for the levels below, where naming nothing means taking everything.
    EntryMatch match;
    if (!entries || entries->Getlength() == 0) {
        match.answered = whenNone;
        return match;
    }
    // The same list is walked again for each record of a level; without the reset the next record
    // would start where the last walk stopped.
    entries->reset();
    for (IXMLDOMNodePtr entry = entries->nextNode(); entry; entry = entries->nextNode()) {
        IXMLDOMNodePtr keyNode = entry->selectSingleNode(keyName);
        // Raised only when the walk gets this far: an entry behind the matching one is not looked
        // at.
        if (!keyNode)
            _com_issue_error(E_POINTER, CString(L"A request entry lacks ") + keyName);
        if (keyNode->Gettext().CompareNoCase(key) == 0) {
            match.answered = true;
            match.entry = entry;
            return match;
        }
    }
    return match;
}

// A null parent gives a null list, which MatchEntry treats like an empty one. That is how a level
// without a matched entry opens all levels below it.
IXMLDOMNodeListPtr Entries(const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    return parent ? parent->selectNodes(name) : IXMLDOMNodeListPtr();
}

// The space between date and time stays even when one of them is empty.
CString SeriesDateTime(CDcmObjectCommon& record)
{
    return wlanswer::RecordValue(record, wldir::kSeriesDate) + L" " + wlanswer::RecordValue(record, wldir::kSeriesTime);
}

} // namespace wlvtqdirlisting

// Both listings describe a file through this method, so a field added here appears in both
// answers.
void CWLVtqDirManager::AppendFileFields(CDcmDirRecord& record, const IXMLDOMNodePtr& element)
{
    wlanswer::AppendElement(element, L"sop_instance_uid", wlanswer::RecordValue(record, wldir::kSopInstance));
    wlanswer::AppendElement(element, L"sop_class_uid", wlanswer::RecordValue(record, wldir::kSopClass));
    wlanswer::AppendElement(element, L"image_no", wlanswer::RecordValue(record, wldir::kImageNo));
    wlanswer::AppendElement(element, L"source_type", L"LOCAL_FOLDER");
    AppendFileLocation(record, element);
}

// Answers a tree of study, series and instance elements for the patients named in the request. The
// results 2 and 0 have the values of StatusFail and StatusSuccess in CWLVtqDcmDir.
int CWLVtqDirManager::ListStudiesForViewer(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response)
{
    using wlvtqdirlisting::MatchEntry;
    if (!OpenDicomdir())
        return 2;
    // Covers the exits that do not reach CloseDicomdir below, such as the early return and the
    // error MatchEntry raises.
    const wldir::CloseGuard closer(*this);
    if (!StartAnswer())
        return 2;
    const IXMLDOMNodePtr answer = CreateResponseElement(response);
    CDcmDirRecord patient;
    char* type = nullptr;
    int last = 0;
    // A directory without a root record is no failure: the answer just holds no studies.
    if (m_pDir->GetRootRecord(&patient, &type, &last) == DCM_SUCCESS) {
        wldir::ForEachRecord(*m_pDir, patient, [&](CDcmDirRecord& record) {
            // The patient entries are selected anew for each record because answered ones are
            // removed from the request below.
            const wlvtqdirlisting::EntryMatch match =
                MatchEntry(wlvtqdirlisting::Entries(request, L"patient"), L"patient_id",
                           wlanswer::RecordValue(record, wldir::kPatientId), false);
            if (!match.answered)
                return;
            // The member list serves one patient at a time; UIDs left from the previous patient
            // would let wrong studies through.
            m_studyUids.clear();
            // match.entry is set here: with false for an empty level, a patient is answered only
            // through a real entry.
            const IXMLDOMNodeListPtr studies = wlvtqdirlisting::Entries(match.entry, L"study");
            // A patient entry can name its studies in two ways: study elements, which may hold
            // series entries, or bare study_instance_uid elements. The bare ones count only when
            // there is no study element.
            if (studies->Getlength() == 0) {
                IXMLDOMNodeListPtr uids = match.entry->selectNodes(L"study_instance_uid");
                for (IXMLDOMNodePtr uid = uids->nextNode(); uid; uid = uids->nextNode()) {
                    CString text = uid->Gettext();
                    text.MakeUpper();
                    // Empty and repeated UIDs are dropped. If none remain, no study of this
                    // patient is answered.
                    if (!text.IsEmpty() && std::find(m_studyUids.begin(), m_studyUids.end(), text) == m_studyUids.end())
                        m_studyUids.push_back(text);
                }
            }
            wldir::ForEachSubRecord(*m_pDir, record, [&](CDcmDirRecord& study) {
                const CString key = StudyUid(study);
                wlvtqdirlisting::EntryMatch studyMatch;
                if (studies->Getlength() > 0)
                    studyMatch = MatchEntry(studies, L"study_instance_uid", key, true);
                else
                    studyMatch.answered = std::find(m_studyUids.begin(), m_studyUids.end(), key) != m_studyUids.end();
                if (!studyMatch.answered)
                    return;
                // Runs before the entry is taken out of the request, and only for a study that
                // matched. A patient record without a matching study leaves the entry for a later
                // record with the same ID.
                ListViewerStudy(record, study, studyMatch.entry, answer);
                // Later patient records with the same ID find no entry any more.
                IXMLDOMNodePtr parent = match.entry->GetparentNode();
                // The second matching study of this patient finds the entry already detached, with
                // no parent. The entry itself lives on through match, so its studies can still be
                // compared.
                if (parent)
                    parent->removeChild(match.entry);
            });
        });
    }
    CloseDicomdir();
    return 0;
}

// Writes one study with its patient's fields, then goes down through series and instances, each
// level narrowed by the entries under the matched one above it.
void CWLVtqDirManager::ListViewerStudy(CDcmDirRecord& patient, CDcmDirRecord& study, const IXMLDOMNodePtr& studyEntry,
                                       const IXMLDOMNodePtr& response)
{
    using wlvtqdirlisting::MatchEntry;
    IXMLDOMNodePtr element = wlanswer::AppendElement(response, L"study", CString());
    wlanswer::SetComponentAttributes(element, m_strComponentId);
    wlanswer::AppendElement(element, L"patient_name", wlanswer::RecordValue(patient, wldir::kPatientName));
    wlanswer::AppendElement(element, L"patient_id", wlanswer::RecordValue(patient, wldir::kPatientId));
    wlanswer::AppendElement(element, L"patient_sex", wlanswer::RecordValue(patient, wldir::kPatientSex));
    wlanswer::AppendElement(element, L"patient_birth_dttm", wlanswer::RecordValue(patient, wldir::kBirthDate));
    wlanswer::AppendElement(element, L"study_instance_uid", StudyUid(study));
    // Null when the study was named by bare UID, which lets each series through.
    const IXMLDOMNodeListPtr seriesEntries = wlvtqdirlisting::Entries(studyEntry, L"series");
    wldir::ForEachSubRecord(*m_pDir, study, [&](CDcmDirRecord& series) {
        // A request naming series "1.2.3" without instances gives that series with all its files;
        // the other series of the study are left out.
        const wlvtqdirlisting::EntryMatch seriesMatch =
            MatchEntry(seriesEntries, L"series_instance_uid", wlanswer::RecordValue(series, wldir::kSeriesUid), true);
        if (!seriesMatch.answered)
            return;
        IXMLDOMNodePtr seriesElement = wlanswer::AppendElement(element, L"series", CString());
        wlanswer::AppendElement(seriesElement, L"series_instance_uid",
                                wlanswer::RecordValue(series, wldir::kSeriesUid));
        wlanswer::AppendElement(seriesElement, L"series_no", wlanswer::RecordValue(series, wldir::kSeriesNo));
        wlanswer::AppendElement(seriesElement, L"series_dttm", wlvtqdirlisting::SeriesDateTime(series));
        wlanswer::AppendElement(seriesElement, L"modality", wlanswer::RecordValue(series, wldir::kModality));
        // Taken from the matched series entry, so an instance named under one series does not
        // select files of another.
        const IXMLDOMNodeListPtr instanceEntries = wlvtqdirlisting::Entries(seriesMatch.entry, L"instance");
        wldir::ForEachSubRecord(*m_pDir, series, [&](CDcmDirRecord& file) {
            // Only the yes or no matters here, as there is no level below that would need the
            // entry.
            if (!MatchEntry(instanceEntries, L"sop_instance_uid", wlanswer::RecordValue(file, wldir::kSopInstance),
                            true)
                     .answered)
                return;
            AppendFileFields(file, wlanswer::AppendElement(seriesElement, L"instance", CString()));
        });
    });
}

// Answers the same request tree as a flat list: the instance elements stand directly under the
// response, without study or series elements around them. Opening, closing and results are as in
// ListStudiesForViewer.
int CWLVtqDirManager::ListFilesForViewer(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response)
{
    if (!OpenDicomdir())
        return 2;
    const wldir::CloseGuard closer(*this);
    if (!StartAnswer())
        return 2;
    const IXMLDOMNodePtr answer = CreateResponseElement(response);
    // Selected once for the whole walk, since nothing is removed from the request here. Two
    // patient records with the same ID are therefore both matched by one entry.
    const IXMLDOMNodeListPtr patients = wlvtqdirlisting::Entries(request, L"patient");
    CDcmDirRecord patient;
    char* type = nullptr;
    int last = 0;
    if (m_pDir->GetRootRecord(&patient, &type, &last) == DCM_SUCCESS) {
        wldir::ForEachRecord(*m_pDir, patient, [&](CDcmDirRecord& record) {
            const wlvtqdirlisting::EntryMatch match = wlvtqdirlisting::MatchEntry(
                patients, L"patient_id", wlanswer::RecordValue(record, wldir::kPatientId), false);
            if (match.answered)
                ListViewerFiles(record, match.entry, answer);
        });
    }
    CloseDicomdir();
    return 0;
}

// A patient entry with no study elements stands for all the patient's studies; bare
// study_instance_uid elements are not read here.
void CWLVtqDirManager::ListViewerFiles(CDcmDirRecord& patient, const IXMLDOMNodePtr& patientEntry,
                                       const IXMLDOMNodePtr& response)
{
    using wlvtqdirlisting::Entries;
    using wlvtqdirlisting::MatchEntry;
    const IXMLDOMNodeListPtr studyEntries = Entries(patientEntry, L"study");
    wldir::ForEachSubRecord(*m_pDir, patient, [&](CDcmDirRecord& study) {
        const wlvtqdirlisting::EntryMatch studyMatch =
            MatchEntry(studyEntries, L"study_instance_uid", StudyUid(study), true);
        if (!studyMatch.answered)
            return;
        // An unnamed level passes a null entry down: a patient entry alone opens each study, and
        // through the null entries each series and file below it.
        const IXMLDOMNodeListPtr seriesEntries = Entries(studyMatch.entry, L"series");
        wldir::ForEachSubRecord(*m_pDir, study, [&](CDcmDirRecord& series) {
            const wlvtqdirlisting::EntryMatch seriesMatch = MatchEntry(
                seriesEntries, L"series_instance_uid", wlanswer::RecordValue(series, wldir::kSeriesUid), true);
            if (!seriesMatch.answered)
                return;
            const IXMLDOMNodeListPtr instanceEntries = Entries(seriesMatch.entry, L"instance");
            wldir::ForEachSubRecord(*m_pDir, series, [&](CDcmDirRecord& file) {
                if (!MatchEntry(instanceEntries, L"sop_instance_uid", wlanswer::RecordValue(file, wldir::kSopInstance),
                                true)
                         .answered)
                    return;
                IXMLDOMNodePtr element = wlanswer::AppendElement(response, L"instance", CString());
                // Each instance carries the component attributes itself, as no study element above
                // it could hold them.
                wlanswer::SetComponentAttributes(element, m_strComponentId);
                AppendFileFields(file, element);
            });
        });
    });
}
