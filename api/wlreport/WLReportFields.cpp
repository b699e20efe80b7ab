// The field getters of the report reader: one element of the study or of a report each.
#include "api/wlreport/WLReportImplBase.h"

#include "Ylvane/XTime.h"
#include "api/xmlhelpers/XmlHelpers.h"

#include <cwchar>

namespace corbant {

namespace {
CString RewriteReportField(CString text, int rewrite)
{
    switch (rewrite) {
    case 1: // name
        text.Replace(L'^', L' ');
        return text;
    case 2: // comment
        text.Replace(L"\\", L"\\\\");
        return text;
    case 3:
    case 4: {
        if (text.IsEmpty())
            return CString();
        const CXTime time(text, 1, 1, 0);
        if (!time.IsSet() || time.GetValue().GetStatus() != COleDateTime::valid)
            return CString();
        return rewrite == 3 ? time.GetZeltoTimeFormatYMD() : time.GetZeltoTimeFormatYMDHMS();
    }
    default:
        return text;
    }
}
} // namespace

CString CWLReportImplBase::StudyField(LPCWSTR field, Rewrite rewrite) const
{
    if (!m_reportNode)
        return CString();
    return RewriteReportField(GetChildText(m_reportNode, CString(L"./study_info/") + field), static_cast<int>(rewrite));
}

CString CWLReportImplBase::ReportField(LPCWSTR key, LPCWSTR field, Rewrite rewrite) const
{
    if (!m_reportNode)
        return CString();
    IXMLDOMNodePtr report = FindReportInfo(key != nullptr ? CString(key) : GetReportKey());
    if (!report)
        return CString();
    return RewriteReportField(GetChildText(report, CString(L"./") + field), static_cast<int>(rewrite));
}

int CWLReportImplBase::ReportNumber(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

int CWLReportImplBase::StatusValue() const
{
    return ReportNumber(GetStudyStat());
}

CString CWLReportImplBase::GetStudyStat() const
{
    const CString study = StudyField(L"study_stat", Rewrite::None);
    const CString addendum = StudyField(L"addendum_stat", Rewrite::None);
    return ReportNumber(study) >= 240 && ReportNumber(addendum) != 0 ? addendum : study;
}

// Only "M" reads as male: any other sex is handed on as written.
CString CWLReportImplBase::GetPatientSex() const
{
    const CString sex = StudyField(L"patient_sex", Rewrite::None);
    if (!m_profileNode || GetChildText(m_profileNode, L"./p") != L"T")
        return sex;
    if (sex == L"F")
        return CString(L"Perempuan");
    if (sex == L"M")
        return CString(L"Laki-laki");
    return sex;
}

CString CWLReportImplBase::GetLatestReadDttm(LPCWSTR key)
{
    return ReportField(key, L"last_read_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetCurStudyKey() const
{
    return StudyField(L"study_key", Rewrite::None);
}

CString CWLReportImplBase::GetPatientID() const
{
    return StudyField(L"patient_id", Rewrite::None);
}

CString CWLReportImplBase::GetPatientName() const
{
    return StudyField(L"patient_name", Rewrite::Name);
}

CString CWLReportImplBase::GetPatientBirthDay() const
{
    return StudyField(L"patient_birth_dttm", Rewrite::Date);
}

CString CWLReportImplBase::GetPatientAge() const
{
    return StudyField(L"patient_age", Rewrite::None);
}

CString CWLReportImplBase::GetStudyID() const
{
    return StudyField(L"study_id", Rewrite::None);
}

CString CWLReportImplBase::GetStudyDttm() const
{
    return StudyField(L"study_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetNewStudyStat() const
{
    return StudyField(L"new_study_stat", Rewrite::None);
}

CString CWLReportImplBase::GetStudyDesc() const
{
    return StudyField(L"study_desc", Rewrite::None);
}

CString CWLReportImplBase::GetAccessionNo() const
{
    return StudyField(L"access_no", Rewrite::None);
}

CString CWLReportImplBase::GetModality() const
{
    return StudyField(L"modality", Rewrite::None);
}

CString CWLReportImplBase::GetBodyPart() const
{
    return StudyField(L"bodyparts", Rewrite::None);
}

CString CWLReportImplBase::GetStudyComment() const
{
    return StudyField(L"study_comments", Rewrite::Comment);
}

CString CWLReportImplBase::GetUserComment() const
{
    return StudyField(L"user_comments", Rewrite::Comment);
}

CString CWLReportImplBase::GetOtherPID() const
{
    return StudyField(L"other_patient_id", Rewrite::None);
}

CString CWLReportImplBase::GetOtherPName() const
{
    return StudyField(L"other_patient_name", Rewrite::None);
}

CString CWLReportImplBase::GetFolderName() const
{
    return StudyField(L"folder_lock/root_folder", Rewrite::None);
}

CString CWLReportImplBase::GetRequestPhysician(LPCWSTR /*key*/) const
{
    return StudyField(L"request_doctor", Rewrite::None);
}

CString CWLReportImplBase::GetRequestName(LPCWSTR /*key*/) const
{
    return StudyField(L"request_name", Rewrite::None);
}

CString CWLReportImplBase::GetRequestDttm(LPCWSTR /*key*/) const
{
    return StudyField(L"request_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetReferPhysician(LPCWSTR /*key*/) const
{
    return StudyField(L"refer_doctor", Rewrite::None);
}

CString CWLReportImplBase::GetDepartment(LPCWSTR /*key*/) const
{
    return StudyField(L"department", Rewrite::None);
}

CString CWLReportImplBase::GetPatientLocation(LPCWSTR /*key*/) const
{
    return StudyField(L"patient_location", Rewrite::None);
}

CString CWLReportImplBase::GetPatientResidnecy(LPCWSTR /*key*/) const
{
    return StudyField(L"patient_residency", Rewrite::None);
}

CString CWLReportImplBase::GetStudyReason(LPCWSTR /*key*/) const
{
    return StudyField(L"study_reson", Rewrite::None);
}

CString CWLReportImplBase::GetRequestCode(LPCWSTR /*key*/) const
{
    return StudyField(L"request_code", Rewrite::None);
}

CString CWLReportImplBase::GetPatientAddress(LPCWSTR /*key*/) const
{
    return StudyField(L"patient_address", Rewrite::None);
}

CString CWLReportImplBase::GetOrderComments(LPCWSTR /*key*/) const
{
    return StudyField(L"order_comments", Rewrite::None);
}

CString CWLReportImplBase::GetInstitution(LPCWSTR /*key*/) const
{
    return StudyField(L"institution", Rewrite::None);
}

CString CWLReportImplBase::GetOperator(LPCWSTR /*key*/) const
{
    return StudyField(L"operator", Rewrite::None);
}

CString CWLReportImplBase::GetRequestDepartment(LPCWSTR /*key*/) const
{
    return StudyField(L"request_department", Rewrite::None);
}

CString CWLReportImplBase::GetDictatorKey(LPCWSTR key) const
{
    return ReportField(key, L"dictator_key", Rewrite::None);
}

CString CWLReportImplBase::GetDictatorID(LPCWSTR key) const
{
    return ReportField(key, L"dictator_id", Rewrite::None);
}

CString CWLReportImplBase::GetDictatorName(LPCWSTR key) const
{
    return ReportField(key, L"dictator_name", Rewrite::Name);
}

CString CWLReportImplBase::GetDictateDttm(LPCWSTR key) const
{
    return ReportField(key, L"dictate_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetDictationComment(LPCWSTR key) const
{
    return ReportField(key, L"dictation_comments", Rewrite::None);
}

CString CWLReportImplBase::GetDictationFile(LPCWSTR key) const
{
    return ReportField(key, L"dictation_filename", Rewrite::None);
}

CString CWLReportImplBase::GetTranscriberKey(LPCWSTR key) const
{
    return ReportField(key, L"transcriber_key", Rewrite::None);
}

CString CWLReportImplBase::GetTranscriberID(LPCWSTR key) const
{
    return ReportField(key, L"transcriber_id", Rewrite::None);
}

CString CWLReportImplBase::GetTranscriberName(LPCWSTR key) const
{
    return ReportField(key, L"transcriber_name", Rewrite::Name);
}

CString CWLReportImplBase::GetTranscribeDttm(LPCWSTR key) const
{
    return ReportField(key, L"transcribe_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetCreatorKey(LPCWSTR key) const
{
    return ReportField(key, L"creator_key", Rewrite::None);
}

CString CWLReportImplBase::GetCreatorID(LPCWSTR key) const
{
    return ReportField(key, L"creator_id", Rewrite::None);
}

CString CWLReportImplBase::GetCreatorName(LPCWSTR key) const
{
    return ReportField(key, L"creator_name", Rewrite::Name);
}

CString CWLReportImplBase::GetCreationDttm(LPCWSTR key) const
{
    return ReportField(key, L"create_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetReviser(LPCWSTR key) const
{
    return ReportField(key, L"reviser_key", Rewrite::None);
}

CString CWLReportImplBase::GetReviserID(LPCWSTR key) const
{
    return ReportField(key, L"reviser_id", Rewrite::None);
}

CString CWLReportImplBase::GetReviserName(LPCWSTR key) const
{
    return ReportField(key, L"reviser_name", Rewrite::Name);
}

CString CWLReportImplBase::GetRevisionDttm(LPCWSTR key) const
{
    return ReportField(key, L"revision_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetApproverKey(LPCWSTR key) const
{
    return ReportField(key, L"approver_key", Rewrite::None);
}

CString CWLReportImplBase::GetApproverID(LPCWSTR key) const
{
    return ReportField(key, L"approver_id", Rewrite::None);
}

CString CWLReportImplBase::GetApproverName(LPCWSTR key) const
{
    return ReportField(key, L"approver_name", Rewrite::Name);
}

CString CWLReportImplBase::GetApprovalDttm(LPCWSTR key) const
{
    return ReportField(key, L"approval_dttm", Rewrite::DateTime);
}

CString CWLReportImplBase::GetReportCode(LPCWSTR key) const
{
    return ReportField(key, L"report_code", Rewrite::None);
}

CString CWLReportImplBase::GetReportACRCode(LPCWSTR key) const
{
    return ReportField(key, L"report_acr_code", Rewrite::None);
}

CString CWLReportImplBase::GetReportType(LPCWSTR key) const
{
    return ReportField(key, L"report_type", Rewrite::None);
}

CString CWLReportImplBase::GetAlinkKey(LPCWSTR key) const
{
    return ReportField(key, L"alink_key", Rewrite::None);
}

CString CWLReportImplBase::GetRlinkKey(LPCWSTR key) const
{
    return ReportField(key, L"rlink_key", Rewrite::None);
}

CString CWLReportImplBase::GetBvkReader(LPCWSTR key) const
{
    return ReportField(key, L"bvk_reader", Rewrite::None);
}

CString CWLReportImplBase::GetIndicator(LPCWSTR key) const
{
    return ReportField(key, L"indicator", Rewrite::None);
}

CString CWLReportImplBase::GetReportOwnerType(LPCWSTR key) const
{
    return ReportField(key, L"owner_typ", Rewrite::None);
}

CString CWLReportImplBase::GetReportOwner(LPCWSTR key) const
{
    return ReportField(key, L"owner_key", Rewrite::None);
}

CString CWLReportImplBase::GetCreatorLevel(LPCWSTR key) const
{
    return ReportField(key, L"creator_level", Rewrite::Name);
}

CString CWLReportImplBase::GetDictatorLevel(LPCWSTR key) const
{
    return ReportField(key, L"dictator_level", Rewrite::Name);
}

CString CWLReportImplBase::GetTranscriberLevel(LPCWSTR key) const
{
    return ReportField(key, L"transcriber_level", Rewrite::Name);
}

CString CWLReportImplBase::GetApproverLevel(LPCWSTR key) const
{
    return ReportField(key, L"approver_level", Rewrite::Name);
}

CString CWLReportImplBase::GetReviserLevel(LPCWSTR key) const
{
    return ReportField(key, L"reviser_level", Rewrite::Name);
}

CString CWLReportImplBase::GetCreatorSpecialty(LPCWSTR key) const
{
    return ReportField(key, L"creator_specialty", Rewrite::None);
}

CString CWLReportImplBase::GetDictatorSpecialty(LPCWSTR key) const
{
    return ReportField(key, L"dictator_specialty", Rewrite::None);
}

CString CWLReportImplBase::GetTranscriberSpecialty(LPCWSTR key) const
{
    return ReportField(key, L"transcriber_specialty", Rewrite::None);
}

CString CWLReportImplBase::GetApproverSpecialty(LPCWSTR key) const
{
    return ReportField(key, L"approver_specialty", Rewrite::None);
}

CString CWLReportImplBase::GetReviserSpecialty(LPCWSTR key) const
{
    return ReportField(key, L"reviser_specialty", Rewrite::None);
}

} // namespace corbant
