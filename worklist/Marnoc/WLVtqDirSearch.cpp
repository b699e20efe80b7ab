// The searches of the directory manager: the PATIENT search with its nested study, series
// and instance lists, and the flat STUDY, SERIES and INSTANCE searches.
#include "Marnoc/WLVtqDirManager.h"

#include "Marnoc/WLAnswerXml.h"

#include "Marnoc/WLDirRecords.h"
#include "xml/MsXml.h"

#include <algorithm>
#include <utility>

namespace wlvtqdirsearch {

// Waveforms are listed too: the study list opens a study from this tree, and a study opened
// without its ECG records would offer the viewer no ECG to hand over.
bool IsListedInstanceType(const CString& type)
{
    // The comparison is exact, including case. The flat INSTANCE search does not use this list and
    // accepts only IMAGE and PRIVATE.
    static const wchar_t* const kTypes[] = {L"IMAGE",   L"PRESENTATION", L"SR DOCUMENT", L"KEY OBJECT DOC",
                                            L"PRIVATE", L"ENCAP DOC",    L"WAVEFORM"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&type](const wchar_t* t) { return type == t; });
}

// Why the DICOMDIR's records cannot be walked, in the study list's words; empty when they can
// (a DICOMDIR without records lists nothing and says nothing).
CString DamagedDirectoryReason(MC_STATUS status)
{
    switch (status) {
    case MC_DIRECTORY_CYCLE:
        return L"its records form a cycle";
    case MC_INVALID_DIRECTORY:
        return L"a record's offset leads to no record";
    // Success and all other statuses give no reason, so the caller goes on as with an empty
    // directory.
    default:
        return CString();
    }
}

// A value, or empty text when the field is not selected.
CString Selected(bool selected, CDcmObjectCommon& record, unsigned long tag)
{
    return selected ? wlanswer::RecordValue(record, tag) : CString();
}

// A report record's title, time and states, in the fields the archive gives them in (the
// states by their first letter, "C" or "P" and "V" or "U"): without them the viewer's menu showed
// a complete report as partial, with neither its title nor its time.
void AppendReportFields(CDcmDirRecord& record, const IXMLDOMNodePtr& instance)
{
    // Date and time are joined without a separator, "20240131" and "101500" giving
    // "20240131101500". A time without a date would mean nothing, so then the element is left out.
    const CString date = wlanswer::RecordValue(record, wldir::kContentDate).Trim();
    if (!date.IsEmpty())
        wlanswer::AppendElement(instance, L"report_dttm",
                                date + wlanswer::RecordValue(record, wldir::kContentTime).Trim());
    for (const auto& [tag, name] :
         {std::pair{wldir::kCompletionFlag, L"complete_stat"}, std::pair{wldir::kVerificationFlag, L"verify_stat"}}) {
        // "COMPLETE" becomes "C" and "UNVERIFIED" becomes "U"; a flag the record lacks adds no
        // element, so the reader can tell unknown from a stated value.
        const CString flag = wlanswer::RecordValue(record, tag).Trim();
        if (!flag.IsEmpty())
            wlanswer::AppendElement(instance, name, flag.Left(1));
    }
    CString value, scheme, version, meaning;
    // Of the coded title only the meaning is used, as the readable part. Trim works in place, so
    // the text appended below is already trimmed.
    record.GetCode(wldir::kConceptName, value, scheme, version, meaning);
    if (!meaning.Trim().IsEmpty())
        wlanswer::AppendElement(instance, L"title_codes", meaning);
}

} // namespace wlvtqdirsearch

// Serves every object except VIEWER. Each root record is either tested as a patient and listed
// with its whole tree, or handed to SearchLevel for a flat search. Returns 0 when answered, 1 when
// the request is no new search, and 2 when the directory cannot be read or walked.
int CWLVtqDirManager::SearchPatients(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response)
{
    if (!OpenDicomdir()) {
        // A DICOMDIR the toolkit refused: the answer says which file and why.
        if (!m_strReadRefusal.IsEmpty())
            wlanswer::AppendElement(CreateResponseElement(response), L"reason",
                                    DicomdirPath() + L": " + m_strReadRefusal);
        return 2;
    }
    // Placed after the successful open, the guard covers the exits without a close of their own,
    // such as the return for damaged records or a DOM error raised midway.
    const wldir::CloseGuard closer(*this);
    ReadFetchOptions(request);
    // A continuation has nothing to continue from, as each search delivers its whole result, so it
    // ends without a response element.
    if (!m_bNewSearch) {
        CloseDicomdir();
        return 1;
    }
    // OpenDicomdir has just read the file, so this does not parse it again; it sets up the check
    // that files stay inside the medium.
    if (!StartAnswer())
        return 2;
    const IXMLDOMNodePtr answer = CreateResponseElement(response);
    CDcmDirRecord record;
    char* type = nullptr;
    int last = 0;
    int count = 0;
    const bool any = m_pDir->GetRootRecord(&record, &type, &last) == DCM_SUCCESS;
    // The status is asked for directly after GetRootRecord, before another toolkit call can
    // replace it. It counts only when no root record was found: an empty directory has no reason
    // and goes on to an empty answer with result 0.
    if (const CString reason = wlvtqdirsearch::DamagedDirectoryReason(m_pDir->GetStatus()); !any && !reason.IsEmpty()) {
        // The list would be empty without a word: the answer says which file and why.
        wlanswer::AppendElement(answer, L"reason", DicomdirPath() + L": " + reason);
        return 2;
    }
    if (any)
        m_pDir->GetEntityCount(&record, &count);
    // The fetch count is lowered to the number of root records. The event count was limited
    // earlier, by the requested number, and may therefore be larger than what is found; the flush
    // after the loop covers that.
    if (count < m_nFetchCount)
        m_nFetchCount = count;
    ReadConditions(request);
    ReadFieldSelection(request);
    // The counters are members shared with the nested lists, so they must start at zero for each
    // search.
    m_nPatients = m_nPatientsSinceBatch = m_nRecords = m_nRecordsSinceBatch = 0;
    const bool patients = m_strObject.CompareNoCase(L"PATIENT") == 0;
    for (int i = 0; any && i < count; ++i) {
        // GetRootRecord has already loaded the first record, so the step to the next one starts
        // with the second pass; stepping at once would skip the first patient.
        if (i > 0 && m_pDir->GetNextRecord(&record, &record, &type, &last) != DCM_SUCCESS)
            break;
        // Flat searches leave the loop body here, so the fetch count, which counts patients, does
        // not limit them.
        if (!patients) {
            SearchLevel(record, answer);
            continue;
        }
        CString id = wlanswer::RecordValue(record, wldir::kPatientId);
        CString name = wlanswer::RecordValue(record, wldir::kPatientName);
        name.MakeUpper();
        // Both conditions were upper-cased when read, so the stored ID is compared the same way.
        CString upperId = id;
        upperId.MakeUpper();
        // Each condition matches anywhere in the value and an empty one matches all: the ID
        // condition "12a", stored as "12A", finds the record ID "x12a7" by way of "X12A7". Name
        // and ID must both match.
        if ((m_strPatientName.IsEmpty() || name.Find(m_strPatientName) >= 0) &&
            (m_strPatientId.IsEmpty() || upperId.Find(m_strPatientId) >= 0)) {
            AppendPatient(record, answer);
            ++m_nPatients;
            ++m_nPatientsSinceBatch;
        }
        CheckBatch(m_nPatientsSinceBatch, answer);
        // Checked after the patient is added: with a fetch count of 2 the loop ends right at the
        // second match, without walking the rest.
        if (m_nPatients >= m_nFetchCount)
            break;
    }
    // Sends what came after the last full batch: with an event count of 10 and 23 matching
    // patients, the patient counter triggers batches at 10 and 20, and the last 3 are reported
    // here.
    if (m_bEventCount && (m_nPatientsSinceBatch > 0 || m_nRecordsSinceBatch > 0))
        FlushBatch(answer);
    CloseDicomdir();
    return 0;
}

// A field that is not selected still gets its element, with empty text, unlike in the flat lists,
// which leave it out. The studies below are listed in full: neither the selection nor the study
// conditions apply to them.
void CWLVtqDirManager::AppendPatient(CDcmDirRecord& record, const IXMLDOMNodePtr& response)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    IXMLDOMNodePtr patient = wlanswer::AppendElement(response, L"patient", CString());
    wlanswer::SetComponentAttributes(patient, m_strComponentId);
    // The step numbers give the depth in the tree: 0 patient, 1 study, 2 series, 3 instance. The
    // flat lists use the same numbers.
    wlanswer::AppendStep(patient, 0);
    wlanswer::AppendElement(patient, L"patient_name", Selected(m_bFields[FieldPatientName], record, kPatientName));
    wlanswer::AppendElement(patient, L"patient_id", Selected(m_bFields[FieldPatientId], record, kPatientId));
    wlanswer::AppendElement(patient, L"patient_sex", Selected(m_bFields[FieldPatientSex], record, kPatientSex));
    wlanswer::AppendElement(patient, L"patient_birth_dttm", Selected(m_bFields[FieldPatientBirth], record, kBirthDate));
    ListStudiesOfPatient(record, patient);
}

// Some study records carry no UID; it is then read from the file the record refers to, which opens
// that file on each call. The result is empty when neither source has one.
CString CWLVtqDirManager::StudyUid(CDcmDirRecord& study)
{
    CString uid;
    if (study.GetValue(wldir::kStudyUid, uid, -1) != DCM_SUCCESS || uid.IsEmpty())
        uid = ReadValueFromReferencedFile(study, wldir::kStudyUid);
    return uid;
}

void CWLVtqDirManager::ListStudiesOfPatient(CDcmDirRecord& patient, const IXMLDOMNodePtr& element)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    wldir::ForEachSubRecord(*m_pDir, patient, [&](CDcmDirRecord& record) {
        // A record of another type is passed over together with everything below it.
        if (wlanswer::RecordType(record) == L"STUDY") {
            IXMLDOMNodePtr study = wlanswer::AppendElement(element, L"study", CString());
            wlanswer::AppendStep(study, 1);
            CString date = wlanswer::RecordValue(record, kStudyDate);
            CString time;
            // The time is added only to a full date of eight characters, "20240131" and "0930"
            // giving "202401310930"; after a shorter date its digits would be taken for part of
            // the date.
            if (date.GetLength() == 8 && record.GetValue(kStudyTime, time, -1) == DCM_SUCCESS)
                date += time;
            wlanswer::AppendElement(study, L"study_dttm", date);
            wlanswer::AppendElement(study, L"study_desc", wlanswer::RecordValue(record, kStudyDesc));
            wlanswer::AppendElement(study, L"study_id", wlanswer::RecordValue(record, kStudyId));
            wlanswer::AppendElement(study, L"study_instance_uid", StudyUid(record));
            wlanswer::AppendElement(study, L"access_no", wlanswer::RecordValue(record, kAccessNo));
            wlanswer::AppendElement(study, L"request_name", wlanswer::RecordValue(record, kRequesting));
            // The series come before the study is counted, so the count rises from the innermost
            // record outward. A batch sent meanwhile can hold this study with only part of its
            // series.
            ListSeriesOfStudy(record, study);
            CountRecord();
        }
        // The element passed is the patient's, yet the batch holds the whole answer, because
        // FlushBatch goes to the owner document.
        CheckBatch(m_nRecordsSinceBatch, element);
    });
}

// Works as the study list does, one level down: only SERIES records are entered, and the values
// are written whether selected or not.
void CWLVtqDirManager::ListSeriesOfStudy(CDcmDirRecord& study, const IXMLDOMNodePtr& element)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    wldir::ForEachSubRecord(*m_pDir, study, [&](CDcmDirRecord& record) {
        if (wlanswer::RecordType(record) == L"SERIES") {
            IXMLDOMNodePtr series = wlanswer::AppendElement(element, L"series", CString());
            wlanswer::AppendStep(series, 2);
            wlanswer::AppendElement(series, L"modality", wlanswer::RecordValue(record, kModality));
            wlanswer::AppendElement(series, L"series_no", wlanswer::RecordValue(record, kSeriesNo));
            wlanswer::AppendElement(series, L"series_instance_uid", wlanswer::RecordValue(record, kSeriesUid));
            wlanswer::AppendElement(series, L"series_desc", wlanswer::RecordValue(record, kSeriesDesc));
            ListInstancesOfSeries(record, series);
            CountRecord();
        }
        CheckBatch(m_nRecordsSinceBatch, element);
    });
}

void CWLVtqDirManager::ListInstancesOfSeries(CDcmDirRecord& series, const IXMLDOMNodePtr& element)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    wldir::ForEachSubRecord(*m_pDir, series, [&](CDcmDirRecord& record) {
        // Other record types in the series are neither listed nor counted.
        if (IsListedInstanceType(wlanswer::RecordType(record))) {
            IXMLDOMNodePtr instance = wlanswer::AppendElement(element, L"instance", CString());
            wlanswer::AppendStep(instance, 3);
            wlanswer::AppendElement(instance, L"image_no", wlanswer::RecordValue(record, kImageNo));
            wlanswer::AppendElement(instance, L"sop_instance_uid", wlanswer::RecordValue(record, kSopInstance));
            wlanswer::AppendElement(instance, L"sop_class_uid", wlanswer::RecordValue(record, kSopClass));
            wlanswer::AppendElement(instance, L"source_type", L"LOCAL_FOLDER");
            // A file that leads outside the medium does not drop the instance: it stays listed
            // with an empty location and the problem beside it.
            AppendFileLocation(record, instance);
            // Report fields exist only in SR DOCUMENT records, so the other types get no such
            // elements.
            if (wlanswer::RecordType(record) == L"SR DOCUMENT")
                AppendReportFields(record, instance);
            CountRecord();
        }
        CheckBatch(m_nRecordsSinceBatch, element);
    });
}

// Walks down from the parent until it meets records of the requested level. The match is mostly
// decided by the parent, which holds the key of the level above: patient ID for a study, study UID
// for a series, series UID for an instance.
void CWLVtqDirManager::SearchLevel(CDcmDirRecord& parent, const IXMLDOMNodePtr& answer)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    const CString object = m_strObject;
    wldir::ForEachSubRecord(*m_pDir, parent, [&](CDcmDirRecord& record) {
        const CString type = wlanswer::RecordType(record);
        if (object.CompareNoCase(L"STUDY") == 0 && type == L"STUDY") {
            const CString id = wlanswer::RecordValue(parent, kPatientId);
            const CString uid = StudyUid(record);
            // Unlike in the patient search, the ID must be equal apart from case, so an empty
            // condition matches only a patient without ID. The study's UID must be in the list,
            // and an empty list matches no study.
            if (id.CompareNoCase(m_strPatientId) == 0 &&
                std::find(m_studyUids.begin(), m_studyUids.end(), uid) != m_studyUids.end())
                AppendFlatStudy(record, answer);
        } else if (object.CompareNoCase(L"SERIES") == 0 && type == L"SERIES") {
            // A record of the requested type whose parent does not match ends here; the walk does
            // not go below it.
            if (StudyUid(parent).CompareNoCase(m_strStudyUid) == 0)
                AppendFlatSeries(record, answer);
        } else if (object.CompareNoCase(L"INSTANCE") == 0 && (type == L"IMAGE" || type == L"PRIVATE")) {
            if (wlanswer::RecordValue(parent, kSeriesUid).CompareNoCase(m_strSeriesUid) == 0)
                AppendFlatInstance(record, answer);
        } else {
            // Reached when the type is not the one asked for. An INSTANCE search passes here for
            // the study and again for the series, then finds the images with the series as parent.
            SearchLevel(record, answer);
        }
        CheckBatch(m_nRecordsSinceBatch, answer);
    });
}

// Writes only the selected fields, and the date without the time, which the nested study list
// adds.
void CWLVtqDirManager::AppendFlatStudy(CDcmDirRecord& record, const IXMLDOMNodePtr& answer)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    IXMLDOMNodePtr study = wlanswer::AppendElement(answer, L"study", CString());
    wlanswer::AppendStep(study, 1);
    if (m_bFields[FieldStudyDate])
        wlanswer::AppendElement(study, L"study_dttm", wlanswer::RecordValue(record, kStudyDate));
    if (m_bFields[FieldStudyId])
        wlanswer::AppendElement(study, L"study_id", wlanswer::RecordValue(record, kStudyId));
    // Asking for the UID can open a referenced file, so it is done only when the field is
    // selected.
    if (m_bFields[FieldStudyUid])
        wlanswer::AppendElement(study, L"study_instance_uid", StudyUid(record));
    if (m_bFields[FieldAccessNo])
        wlanswer::AppendElement(study, L"access_no", wlanswer::RecordValue(record, kAccessNo));
    if (m_bFields[FieldStudyDesc])
        wlanswer::AppendElement(study, L"study_desc", wlanswer::RecordValue(record, kStudyDesc));
    CountRecord();
}

// With no field selected the series still appears, as an element holding just its step, and is
// counted.
void CWLVtqDirManager::AppendFlatSeries(CDcmDirRecord& record, const IXMLDOMNodePtr& answer)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    IXMLDOMNodePtr series = wlanswer::AppendElement(answer, L"series", CString());
    wlanswer::AppendStep(series, 2);
    if (m_bFields[FieldModality])
        wlanswer::AppendElement(series, L"modality", wlanswer::RecordValue(record, kModality));
    if (m_bFields[FieldSeriesNo])
        wlanswer::AppendElement(series, L"series_no", wlanswer::RecordValue(record, kSeriesNo));
    if (m_bFields[FieldSeriesUid])
        wlanswer::AppendElement(series, L"series_instance_uid", wlanswer::RecordValue(record, kSeriesUid));
    if (m_bFields[FieldSeriesDesc])
        wlanswer::AppendElement(series, L"series_desc", wlanswer::RecordValue(record, kSeriesDesc));
    CountRecord();
}

void CWLVtqDirManager::AppendFlatInstance(CDcmDirRecord& record, const IXMLDOMNodePtr& answer)
{
    using namespace wldir;
    using namespace wlvtqdirsearch;
    IXMLDOMNodePtr instance = wlanswer::AppendElement(answer, L"instance", CString());
    wlanswer::AppendStep(instance, 3);
    if (m_bFields[FieldImageNo])
        wlanswer::AppendElement(instance, L"image_no", wlanswer::RecordValue(record, kImageNo));
    if (m_bFields[FieldSopInstanceUid])
        wlanswer::AppendElement(instance, L"sop_instance_uid", wlanswer::RecordValue(record, kSopInstance));
    // Source and location are written whatever was selected, since without them the instance could
    // not be opened; the file_id selection is not consulted.
    wlanswer::AppendElement(instance, L"source_type", L"LOCAL_FOLDER");
    AppendFileLocation(record, instance);
    CountRecord();
}
