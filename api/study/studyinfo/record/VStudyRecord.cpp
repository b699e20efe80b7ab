// The patient and study texts of a study: read from the worklist's study element, a case element,
// a DICOMDIR record or a DICOM data set, and the status text the study list gives its code.
#include "api/study/studyinfo/record/VStudyRecord.h"

#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/host/StudyStatusMsg.h"
#include "api/host/XmlHelpers.h"

#include <cwchar>

namespace studyrecord {

// How ReadStudyElements turns an element's text, or its absence, into a field. The table there
// gives each element a rule, and the switch carries the rule out. Plain texts share the default
// branch and stay as they were when the element is missing; the flags and status numbers fall back
// to a fixed value instead. kPatientID and kStudyUID also store plain text, but trigger a further
// step after the switch on a first read.
enum Rule {
    kPlain,
    kCaret,
    kFlagT,
    kIgnoreTomo,
    kPatientID,
    kStudyUID,
    kOtherPatientID,
    kStatus,
    kAddendum,
    kVerifyTime,
    kModifyTime
};

// One row of the table. The rule decides which pointer is written through: the flag, status and
// addendum rules use number, the others use text. A row must set the pointer its rule uses, since
// neither is tested for null.
struct Element {
    const wchar_t* name;
    CString* text;
    int* number;
    Rule rule;
    bool refreshed; // re-read by RefreshStudyInfo
};

using corbant::ToInt;

// Turns the caret that separates DICOM name components into a blank: "A^B" becomes "A B".
CString Blanked(CString text)
{
    text.Replace(L"^", L" ");
    return text;
}

} // namespace studyrecord

void CVStudyRecord::ReadStudyElements(const IXMLDOMNodePtr& studyNode, bool refresh)
{
    using namespace studyrecord;
    // Done before the node is tested, so a first read without a node still drops the text the
    // field starts with.
    if (!refresh)
        m_strOtherPatientID.Empty();
    if (!studyNode)
        return;
    // The order of the rows matters: "study_key" has to come before "study_instance_uid", whose
    // row fills the key only if it is still empty. The last column marks what a later answer may
    // overwrite.
    const Element elements[] = {
        {L"burnxml", nullptr, &m_nBurn, kFlagT, false},
        {L"lumeq", nullptr, &m_nLumeq, kFlagT, false},
        {L"ignore_tomo_verified_orientation", nullptr, &m_nIgnoreTomoVerifiedOrientation, kIgnoreTomo, false},
        {L"study_comments", &m_strStudyComment, nullptr, kPlain, false},
        {L"demo_folder_key", &m_strDemoFolderKey, nullptr, kPlain, false},
        {L"study_key", &m_strStudyKey, nullptr, kPlain, true},
        {L"patient_id", &m_strPatientID, nullptr, kPatientID, true},
        {L"patient_name", &m_strPatientName, nullptr, kCaret, true},
        {L"comp_name", &m_strCompName, nullptr, kCaret, true},
        {L"patient_sex", &m_strPatientSex, nullptr, kPlain, true},
        {L"patient_birth_dttm", &m_strPatientBirthDate, nullptr, kPlain, true},
        {L"patient_age", &m_strPatientAge, nullptr, kPlain, true},
        {L"modality", &m_strModality, nullptr, kPlain, true},
        {L"study_dttm", &m_strStudyDate, nullptr, kPlain, true},
        {L"study_instance_uid", &m_strStudyUID, nullptr, kStudyUID, true},
        {L"study_desc", &m_strStudyDescription, nullptr, kPlain, true},
        {L"bodypart", &m_strBodyPart, nullptr, kPlain, true},
        {L"study_id", &m_strStudyID, nullptr, kPlain, true},
        {L"refer_doctor", &m_strReferDoctor, nullptr, kPlain, true},
        {L"study_reason", &m_strReasonOfExam, nullptr, kPlain, true},
        {L"access_no", &m_strAccessionNo, nullptr, kPlain, true},
        {L"source_aetitle", &m_strAETitle, nullptr, kPlain, true},
        {L"request_name", &m_strRequestName, nullptr, kPlain, true},
        {L"patient_weight", &m_strPatientWeight, nullptr, kPlain, true},
        {L"institution", &m_strInstitution, nullptr, kPlain, true},
        {L"operator", &m_strOperator, nullptr, kPlain, true},
        {L"origin_pname", &m_strOriginalPatientName, nullptr, kPlain, false},
        {L"origin_pid", &m_strOriginalPatientID, nullptr, kPlain, false},
        {L"series_count", &m_strSeriesCount, nullptr, kPlain, true},
        {L"instance_count", &m_strImageCount, nullptr, kPlain, true},
        {L"specialty", &m_strSpecialty, nullptr, kPlain, true},
        {L"perform_doctor", &m_strPerformDoctor, nullptr, kPlain, true},
        {L"read_doctor", &m_strReadDoctor, nullptr, kPlain, true},
        {L"other_patient_id", &m_strOtherPatientID, nullptr, kOtherPatientID, true},
        {L"study_stat", nullptr, &m_nStudyStatusCode, kStatus, true},
        {L"addendum_stat", nullptr, &m_nAddendumStatus, kAddendum, true},
        {L"request_doctor", &m_strRequestDoctor, nullptr, kPlain, true},
        {L"department", &m_strDepartment, nullptr, kPlain, true},
        {L"verify_dttm", &m_strVerifyTime, nullptr, kVerifyTime, true},
        {L"other_patient_name", &m_strOtherPatientName, nullptr, kPlain, false},
        {L"other_patient_id_issuer", &m_strOtherPatientIDIssuer, nullptr, kPlain, false},
        {L"cs_code", &m_strCSCode, nullptr, kPlain, false},
        {L"cs_name", &m_strCSName, nullptr, kPlain, false},
        {L"folder_lock/root_folder", &m_strFolderName, nullptr, kPlain, false},
        {L"modify_dttm", &m_strModifyTime, nullptr, kModifyTime, false},
    };
    // One buffer serves all rows, so each rule asks whether its element was found before it uses
    // the text.
    CString text;
    // The mode is taken on a first read only. "1" gives 1 and other text gives 0, while a missing
    // or empty attribute leaves the mode set before.
    if (!refresh && GetAttribute(studyNode, L"mode", text) && !text.IsEmpty())
        m_nOpenMode = ToInt(text) == 1 ? 1 : 0;
    for (const Element& element : elements) {
        if (refresh && !element.refreshed)
            continue;
        const bool found = GetNodeTextByXPath(studyNode, element.name, text) != FALSE;
        switch (element.rule) {
        // Exactly "T" sets the flag. A missing element, or a small "t", clears it.
        case kFlagT:
            *element.number = found && text == L"T" ? 1 : 0;
            break;
        // The default is the other way round here: only "F", in either case, gives 0, and a
        // missing element gives 1.
        case kIgnoreTomo:
            *element.number = found && text.CompareNoCase(L"F") == 0 ? 0 : 1;
            break;
        // A missing code becomes -1 rather than keeping the old one, on a refresh as well. The
        // addendum status below falls back to 0 instead.
        case kStatus:
            *element.number = found ? ToInt(text) : -1;
            break;
        case kAddendum:
            *element.number = found ? ToInt(text) : 0;
            break;
        // A first read without the element empties the field, while a refresh without it keeps the
        // id already known.
        case kOtherPatientID:
            if (found || !refresh)
                *element.text = found ? text : CString();
            break;
        case kCaret:
            if (found)
                *element.text = Blanked(text);
            break;
        // A refresh with an empty time does not wipe out a verify time already held; a first read
        // takes the empty text as it is.
        case kVerifyTime:
            if (found && (!refresh || !text.IsEmpty()))
                *element.text = text;
            break;
        // The status text is emptied even when the element is missing. This row is skipped on a
        // refresh, so a refresh keeps the text, but a first read loses one that SetStudyStatus
        // made earlier.
        case kModifyTime:
            m_strStudyStatus.Empty();
            if (found)
                *element.text = text;
            break;
        default:
            if (found)
                *element.text = text;
            break;
        }
        // The group id and the key fallback below belong to a first read, so a refresh that
        // changes the patient id leaves the group id alone.
        if (refresh)
            continue;
        if (element.rule == kPatientID)
            m_strStudyGroupID = m_strPatientID;
        // For open type 3, a study without a key goes by its UID. The open type must therefore be
        // set before the element is read.
        if (element.rule == kStudyUID && found && m_strStudyKey.IsEmpty() && m_nOpenType == 3)
            m_strStudyKey = m_strStudyUID;
    }
}

int CVStudyRecord::ParseStudyDICOMDIRInfo(CDcmObject* record)
{
    // No record is no error: the fields stay as they are and the answer is still 2.
    if (record == nullptr)
        return 2;
    // Fills one field unless it already has text, so what an earlier source supplied wins. A
    // second tag, if given, is appended to the first: date "20240131" and time "101500" give
    // "20240131101500". Without the first value the second is not looked at, so a time never
    // stands alone.
    const auto fill = [record](CString& field, unsigned long tag, unsigned long followingTag) {
        if (!field.IsEmpty())
            return;
        CString value;
        if (record->GetValue(tag, value) != DCM_SUCCESS)
            return;
        CString following;
        if (followingTag != 0 && record->GetValue(followingTag, following) == DCM_SUCCESS)
            value += following;
        field = value;
    };
    fill(m_strPatientSex, 0x00100040, 0);
    fill(m_strPatientBirthDate, 0x00100030, 0x00100032);
    fill(m_strPatientAge, 0x00101010, 0);
    fill(m_strModality, 0x00080060, 0);
    fill(m_strStudyDate, 0x00080020, 0x00080030);
    fill(m_strStudyDescription, 0x00081030, 0);
    fill(m_strBodyPart, 0x00180015, 0);
    fill(m_strStudyID, 0x00200010, 0);
    fill(m_strReferDoctor, 0x00080090, 0);
    fill(m_strAccessionNo, 0x00080050, 0);
    fill(m_strAETitle, 0x00080054, 0);
    fill(m_strPatientWeight, 0x00101030, 0);
    fill(m_strInstitution, 0x00080080, 0);
    // Several operators are joined by a backslash, DICOM's own separator for values: "A" and "B"
    // give "A\B". The test for an empty field stands outside the loop because the field has text
    // after the first value.
    if (m_strOperator.IsEmpty()) {
        CString value;
        for (DCMRESULT read = record->GetValue(0x00081070, value); read == DCM_SUCCESS;
             read = record->GetNextValue(0x00081070, value))
            m_strOperator += (m_strOperator.IsEmpty() ? CString() : CString(L"\\")) + value;
    }
    fill(m_strReasonOfExam, 0x00321030, 0);
    fill(m_strStudyComment, 0x00324000, 0);
    fill(m_strRequestDoctor, 0x00321032, 0);
    fill(m_strDepartment, 0x00081040, 0);
    fill(m_strPerformDoctor, 0x00081050, 0);
    return 2;
}

void CVStudyRecord::ReadCaseElements(const IXMLDOMNodePtr& caseNode, int openType)
{
    // For type 2 the key doubles as the study UID, and texts without a counterpart in the case
    // element, such as sex and age, are left untouched.
    if (openType == 2) {
        // A server's case is known by its key alone.
        m_strPatientID = L"case";
        m_strPatientName = GetChildText(caseNode, L"case_name");
        m_strStudyDate = GetChildText(caseNode, L"create_dttm");
        m_strStudyKey = GetChildText(caseNode, L"case_key");
        m_strStudyUID = m_strStudyKey;
    } else {
        m_strPatientID = GetChildText(caseNode, L"patient_id");
        m_strPatientName = GetChildText(caseNode, L"patient_name");
        m_strPatientName.Replace(L"^", L" ");
        m_strPatientSex = GetChildText(caseNode, L"patient_sex");
        m_strPatientAge = GetChildText(caseNode, L"patient_age");
        m_strModality = GetChildText(caseNode, L"modality");
        m_strStudyDate = GetChildText(caseNode, L"study_dttm");
        m_strStudyDescription = GetChildText(caseNode, L"study_desc");
        m_strBodyPart = GetChildText(caseNode, L"bodypart");
        m_strStudyID = GetChildText(caseNode, L"study_id");
        m_strAccessionNo = GetChildText(caseNode, L"access_no");
        m_strRequestName = GetChildText(caseNode, L"request_name");
        // Both at -1 is the pair for which SetStudyStatus writes "Local".
        m_nStudyStatusCode = -1;
        m_nAddendumStatus = -1;
        m_strVerifyTime = GetChildText(caseNode, L"verify_dttm");
        // A generated UID: two folders opened within one second must not share one.
        m_strStudyUID = CDcmUIDGenerator().Generate();
    }
    // Since type 2 sets the patient id to "case", all such cases share one group id. A local
    // folder is grouped by its own patient id.
    m_strStudyGroupID = m_strPatientID;
}

int CVStudyRecord::IsFromMainDB() const
{
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    // Without the profile object, or with its check switched off, every study counts as coming
    // from the main database.
    if (profile == nullptr || profile->IsMainDBCheck() == 0)
        return 1;
    // With the check on, the key must start with a positive number and the CS code must be empty.
    // Key "1234" without a code gives 1; an empty key, key "abc" or a code that is set gives 0.
    if (std::wcstol(m_strStudyKey.GetString(), nullptr, 10) <= 0 || !m_strCSCode.IsEmpty())
        return 0;
    return 1;
}

CString CVStudyRecord::GetRepresentModality() const
{
    // An archive's answer separates the study's modalities as DICOM does, by a backslash; the
    // disc catalogue joins them by a slash ("CT/SR/ECG"), and its whole text names no modality.
    const int cut = m_strModality.FindOneOf(L"\\/");
    // "CT\SR" gives "CT", and a single modality comes back whole.
    return cut < 0 ? m_strModality : m_strModality.Left(cut);
}

void CVStudyRecord::CopyStringData(CVStudyRecord& target) const
{
    target.m_strStudyGroupID = m_strStudyGroupID;
    target.m_strCompName = m_strCompName;
    target.m_strStudyComment = m_strStudyComment;
    target.m_strDemoFolderKey = m_strDemoFolderKey;
    // A list of member pointers, so one loop copies them all. A text added to the class is copied
    // only if it is listed here. The folder name, modify time, open mode and type, numeric codes,
    // flags and the worklist handle stay behind, so the target gets the status text without its
    // code.
    CString CVStudyRecord::*const texts[] = {
        &CVStudyRecord::m_strPatientID,
        &CVStudyRecord::m_strPatientName,
        &CVStudyRecord::m_strReasonOfExam,
        &CVStudyRecord::m_strPatientBirthDate,
        &CVStudyRecord::m_strPatientAge,
        &CVStudyRecord::m_strStudyUID,
        &CVStudyRecord::m_strStudyDate,
        &CVStudyRecord::m_strPatientSex,
        &CVStudyRecord::m_strStudyDescription,
        &CVStudyRecord::m_strModality,
        &CVStudyRecord::m_strStudyKey,
        &CVStudyRecord::m_strStudyID,
        &CVStudyRecord::m_strReferDoctor,
        &CVStudyRecord::m_strBodyPart,
        &CVStudyRecord::m_strAccessionNo,
        &CVStudyRecord::m_strAETitle,
        &CVStudyRecord::m_strRequestName,
        &CVStudyRecord::m_strReadDoctor,
        &CVStudyRecord::m_strOriginalPatientName,
        &CVStudyRecord::m_strOriginalPatientID,
        &CVStudyRecord::m_strSeriesCount,
        &CVStudyRecord::m_strImageCount,
        &CVStudyRecord::m_strSpecialty,
        &CVStudyRecord::m_strPerformDoctor,
        &CVStudyRecord::m_strPatientWeight,
        &CVStudyRecord::m_strInstitution,
        &CVStudyRecord::m_strOperator,
        &CVStudyRecord::m_strStudyStatus,
        &CVStudyRecord::m_strRequestDoctor,
        &CVStudyRecord::m_strDepartment,
        &CVStudyRecord::m_strVerifyTime,
        &CVStudyRecord::m_strOtherPatientID,
        &CVStudyRecord::m_strOtherPatientName,
        &CVStudyRecord::m_strOtherPatientIDIssuer,
        &CVStudyRecord::m_strCSCode,
        &CVStudyRecord::m_strCSName,
    };
    for (CString CVStudyRecord::*text : texts)
        target.*text = this->*text;
}

void CVStudyRecord::SetOtherPatient(CString name, CString issuer)
{
    m_strOtherPatientName = name;
    m_strOtherPatientIDIssuer = issuer;
}

void CVStudyRecord::SetStudyStatus()
{
    // The study list needs its own handle to find the study. Without one, both text and code stay
    // as they were.
    if (m_pWDataObject == nullptr) {
        ZeltoTraceEx(L"[ CVDataStudyInfo ] Error while ::SetStudyStatus()\n");
        return;
    }
    ZeltoTraceEx(L"!!!!!!!!!---!!!!!!!  Set Study Stat Before -> m_iStudyStat(%d)\n", m_nStudyStatusCode);
    // Both values must be -1. A code of -1 with an addendum status of 0 is put to the study list
    // instead.
    if (m_nStudyStatusCode == -1 && m_nAddendumStatus == -1) {
        m_strStudyStatus = L"Local";
    } else if (m_nStudyStatusCode == 0 && m_nAddendumStatus == 0) {
        // Two zeros mean no status: the text is emptied and the code becomes -1, without asking
        // the study list.
        m_strStudyStatus.Empty();
        m_nStudyStatusCode = -1;
    } else {
        // Carries the question and the answer: the handle and both codes go in, the text and a
        // possibly changed code come out. It lives on the stack, so it is valid only during the
        // call.
        StudyStatusRecord record;
        record.worklistObject = m_pWDataObject;
        record.statusCode = m_nStudyStatusCode;
        record.addendumStatus = m_nAddendumStatus;
        auto* module = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
        // 0 from Send is success. A missing module or another answer leaves an empty text and code
        // -1, so no earlier status lingers.
        if (module != nullptr && module->Send(corbant::kMsgStudyStatusText, nullptr, &record) == 0) {
            m_strStudyStatus = record.statusText;
            m_nStudyStatusCode = record.statusCode;
        } else {
            m_strStudyStatus.Empty();
            m_nStudyStatusCode = -1;
        }
    }
    ZeltoTraceEx(L"!!!!!!!!!---!!!!!!!  Set Study Stat After -> m_iStudyStat(%d), m_strStudyStatus(%s) \n",
                 m_nStudyStatusCode, m_strStudyStatus.GetString());
}
