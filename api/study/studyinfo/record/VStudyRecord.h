// The patient and study texts of a study record, as the worklist answer, a DICOMDIR record, a
// DICOM data set or a case element supplies them, with the worklist flags and the study list's
// handle of the study.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

// Holds the descriptive texts of one study together with its status codes, flags and list handle,
// and hands them out through plain getters. A record is filled by reading a study element or a
// case element; a DICOM object can then fill the gaps, since that step leaves fields with text
// alone. Later answers go through the refresh form of the study read, which changes only part of
// the fields. The status text is a separate step: it is worked out from the status code and
// addendum status, and needs the worklist handle to be set first.
class CDcmObject;

class CORBANT_EXPORT CVStudyRecord {
public:
    CVStudyRecord() = default;
    // A record cannot be copied as a whole. CopyStringData passes the texts on, and the numbers,
    // flags and handle have to be set on the other record separately.
    CVStudyRecord(const CVStudyRecord&) = delete;
    CVStudyRecord& operator=(const CVStudyRecord&) = delete;

    // The study element of a worklist answer; refresh re-reads only the texts a later answer
    // may change, from "study_key" to "verify_dttm".
    void ReadStudyElements(const IXMLDOMNodePtr& studyNode, bool refresh);
    // The case element of a server's case (type 2) or of a local folder.
    void ReadCaseElements(const IXMLDOMNodePtr& caseNode, int openType);
    // Fills only the fields still empty; 2.
    int ParseStudyDICOMDIRInfo(CDcmObject* record);
    // The group id, comp name, comment, demo folder key and every patient and study text.
    void CopyStringData(CVStudyRecord& target) const;
    // The status text for the status code, as the study list words it.
    void SetStudyStatus();
    // The first modality of the list, while GetModality gives the whole text with its separators.
    CString GetRepresentModality() const;
    // 1 or 0. The answer depends on the study key and CS code at the time of the call, so it can
    // change when either is set.
    int IsFromMainDB() const;

    CString GetStudyGroupID() const { return m_strStudyGroupID; }
    // Reading a study for the first time, or a case, sets the group id from the patient id, so a
    // group id of one's own has to be set after that.
    void SetStudyGroupID(CString id) { m_strStudyGroupID = id; }
    CString GetCompName() const { return m_strCompName; }
    CString GetStudyComment() const { return m_strStudyComment; }
    CString GetDemoFolderKey() const { return m_strDemoFolderKey; }
    void SetDemoFolderKey(CString key) { m_strDemoFolderKey = key; }
    int GetOpenMode() const { return m_nOpenMode; }
    // Stores the mode as given, whereas reading a study element reduces it to 0 or 1.
    void SetOpenMode(int mode) { m_nOpenMode = mode; }
    // Changed by SetOpenType alone: the type passed to ReadCaseElements only selects the branch
    // there and is not kept.
    int GetOpenType() const { return m_nOpenType; }
    CString GetPatientID() const { return m_strPatientID; }
    CString GetPatientName() const { return m_strPatientName; }
    CString GetReasonOfEXam() const { return m_strReasonOfExam; }
    CString GetPatientBirthDate() const { return m_strPatientBirthDate; }
    CString GetPatientAge() const { return m_strPatientAge; }
    CString GetStudyUID() const { return m_strStudyUID; }
    CString GetStudyDate() const { return m_strStudyDate; }
    CString GetPatientSex() const { return m_strPatientSex; }
    CString GetStudyDescription() const { return m_strStudyDescription; }
    CString GetModality() const { return m_strModality; }
    CString GetStudyKey() const { return m_strStudyKey; }
    CString GetStudyID() const { return m_strStudyID; }
    CString GetReferDoctor() const { return m_strReferDoctor; }
    CString GetBodyPart() const { return m_strBodyPart; }
    CString GetAccessionNo() const { return m_strAccessionNo; }
    CString GetAETitle() const { return m_strAETitle; }
    CString GetRequestName() const { return m_strRequestName; }
    CString GetReadDoctor() const { return m_strReadDoctor; }
    CString GetOrigianlPatientName() const { return m_strOriginalPatientName; }
    CString GetOrigianlPatientID() const { return m_strOriginalPatientID; }
    CString GetCountOfSeries() const { return m_strSeriesCount; }
    CString GetCountOfImage() const { return m_strImageCount; }
    CString GetSpecialty() const { return m_strSpecialty; }
    CString GetPerformDoc() const { return m_strPerformDoctor; }
    CString GetPatientWeight() const { return m_strPatientWeight; }
    CString GetInstitution() const { return m_strInstitution; }
    CString GetOperator() const { return m_strOperator; }
    CString GetStudyStatus() const { return m_strStudyStatus; }
    // Three functions share this name. This one replaces the text and the one taking a number
    // replaces the code, neither touching the other; the one without arguments works out the text
    // from the codes.
    void SetStudyStatus(CString status) { m_strStudyStatus = status; }
    int GetStudyStatusCode() const { return m_nStudyStatusCode; }
    // The text keeps its old wording until SetStudyStatus() is called without arguments.
    void SetStudyStatus(int code) { m_nStudyStatusCode = code; }
    CString GetRequestDoctor() const { return m_strRequestDoctor; }
    CString GetDepartment() const { return m_strDepartment; }
    CString GetVerifyTime() const { return m_strVerifyTime; }
    void SetVerifyTime(CString time) { m_strVerifyTime = time; }
    CString GetOtherPatientID() const { return m_strOtherPatientID; }
    CString GetOtherPatientName() const { return m_strOtherPatientName; }
    CString GetOtherPatientIDIssuer() const { return m_strOtherPatientIDIssuer; }
    CString GetCSCode() const { return m_strCSCode; }
    // While the profile's main database check is on, a code that is not empty makes IsFromMainDB
    // answer 0.
    void SetCSCode(CString code) { m_strCSCode = code; }
    CString GetCSName() const { return m_strCSName; }
    CString GetFolderName() const { return m_strFolderName; }
    CString GetModifyDttm() const { return m_strModifyTime; }
    void SetModifyDttm(CString time) { m_strModifyTime = time; }
    int ExistBurnXml() const { return m_nBurn; }
    int IsLumeq() const { return m_nLumeq; }
    int IsIgnoreTomoVerifiedOrientation() const { return m_nIgnoreTomoVerifiedOrientation; }
    void* GetWDataObject() const { return m_pWDataObject; }
    // The pointer is only stored and passed on to the study list. The record does not delete it,
    // so whoever sets it has to keep the object alive or set null.
    void SetWDataObject(void* object) { m_pWDataObject = object; }

    // For records put together by hand rather than read from an answer (a test's study).
    void SetOpenType(int type) { m_nOpenType = type; }
    void SetStudyUID(CString uid) { m_strStudyUID = uid; }
    void SetStudyKey(CString key) { m_strStudyKey = key; }
    void SetStudyDate(CString date) { m_strStudyDate = date; }
    // Leaves the group id as it is; SetStudyGroupID has to follow if the two should match.
    void SetPatientID(CString id) { m_strPatientID = id; }
    void SetPatientName(CString name) { m_strPatientName = name; }
    void SetPatientSex(CString sex) { m_strPatientSex = sex; }
    void SetPatientBirthDate(CString date) { m_strPatientBirthDate = date; }
    void SetPatientAge(CString age) { m_strPatientAge = age; }
    void SetModality(CString modality) { m_strModality = modality; }
    void SetStudyDescription(CString description) { m_strStudyDescription = description; }
    void SetAccessionNo(CString number) { m_strAccessionNo = number; }
    void SetFolderName(CString name) { m_strFolderName = name; }
    void SetAETitle(CString title) { m_strAETitle = title; }
    void SetOtherPatient(CString name, CString issuer);
    void SetBurnXml(int flag) { m_nBurn = flag; }
    void SetLumeq(int flag) { m_nLumeq = flag; }

private:
    // Follows the patient id at a first read, then stands on its own.
    CString m_strStudyGroupID;
    CString m_strCompName;
    CString m_strStudyComment;
    CString m_strDemoFolderKey;
    int m_nOpenMode = 0;
    // Matters when a study element is read: with 3, an empty study key is replaced by the study
    // UID.
    int m_nOpenType = 0;
    CString m_strPatientID;
    CString m_strPatientName;
    CString m_strReasonOfExam;
    CString m_strPatientBirthDate;
    CString m_strPatientAge;
    CString m_strStudyUID;
    // May hold date and time in one text, as the DICOM reader appends the study time to the date.
    CString m_strStudyDate;
    CString m_strPatientSex;
    CString m_strStudyDescription;
    CString m_strModality;
    CString m_strStudyKey;
    CString m_strStudyID;
    CString m_strReferDoctor;
    CString m_strBodyPart;
    CString m_strAccessionNo;
    CString m_strAETitle;
    CString m_strRequestName;
    CString m_strReadDoctor;
    CString m_strOriginalPatientName;
    CString m_strOriginalPatientID;
    // Both counts are kept as the text received; nothing here checks that they are numbers.
    CString m_strSeriesCount;
    CString m_strImageCount;
    CString m_strSpecialty;
    CString m_strPerformDoctor;
    CString m_strPatientWeight;
    CString m_strInstitution;
    // May name several people, separated by a backslash when read from a DICOM object.
    CString m_strOperator;
    CString m_strStudyStatus;
    // -1 stands for no known code. It is also what a missing element or a failed question to the
    // study list leaves here.
    int m_nStudyStatusCode = -1;
    // Starts at 0, not -1, so a fresh record does not count as "Local" until a local folder's case
    // is read.
    int m_nAddendumStatus = 0;
    CString m_strRequestDoctor;
    CString m_strDepartment;
    CString m_strVerifyTime;
    // Starts with a text of its own rather than empty. The first study read replaces or empties
    // it, but reading a case or a DICOM object leaves it, so such a record still returns this
    // text.
    CString m_strOtherPatientID = L"OtherPatientID";
    CString m_strOtherPatientName;
    CString m_strOtherPatientIDIssuer;
    CString m_strCSCode;
    CString m_strCSName;
    CString m_strFolderName;
    CString m_strModifyTime;
    int m_nBurn = 0;
    int m_nLumeq = 0;
    // Starts at 1, the same value that a study element without this setting gives.
    int m_nIgnoreTomoVerifiedOrientation = 1;
    // Null until set, and SetStudyStatus() then does nothing but write a trace line.
    void* m_pWDataObject = nullptr;
};
