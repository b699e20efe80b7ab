// The reader of a study's reports as the worklist answers them. A caller makes one on the stack,
// loads a study's key, asks for texts and drops it: nothing is kept between uses. The reader
// never talks to a server: its requests go to the study-list module (module message 1509) and
// it reads the answer document it handed over.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

#include <vector>

namespace corbant {

class CORBANT_EXPORT CWLReportImplBase {
public:
    CWLReportImplBase();
    CWLReportImplBase(const CWLReportImplBase&) = delete;
    CWLReportImplBase& operator=(const CWLReportImplBase&) = delete;

    virtual void InitReportImpl();
    virtual ~CWLReportImplBase();
    virtual CString GetLastReport(LPCWSTR key);
    virtual CString GetSavedReport(LPCWSTR key);
    virtual CString GetReading(LPCWSTR key);
    virtual CString GetConclusion(LPCWSTR key, int mode);
    virtual CString GetReading2(LPCWSTR key);
    virtual CString GetConclusion2(LPCWSTR key, int mode);
    // 1 when the study-list module answered, else 0 (the key list is then kept).
    virtual int LoadReport(void* window, LPCWSTR studyKey, LPCWSTR rootFolder);
    virtual int UpdateDoctorSpecialty(void* window);
    virtual int GetDoctorSpecialty(void* window, CString key, CString& creator, CString& dictator,
                                   CString& transcriber, CString& approver, CString& reviser);
    virtual CString GetLatestReader(LPCWSTR key);
    virtual CString GetLatestReaderKey(LPCWSTR key);
    virtual CString GetLatestReportDttm(LPCWSTR key);
    virtual CString GetLatestReadDttm(LPCWSTR key);

    CString GetReportKey() const;
    CString GetCurReportKey() const;
    CString GetLastAddendumReportKey(LPCWSTR key) const;
    CString GetTotalReport(LPCWSTR key);
    static CString GetCRLF();
    int GetQVTLProfileSet(void* window, int unused);
    CString GetUserLicenseNo();
    CString GetUserUserSSN();

    // Study fields.
    CString GetCurStudyKey() const;
    CString GetPatientID() const;
    CString GetPatientName() const;
    CString GetPatientSex() const;
    CString GetPatientBirthDay() const;
    CString GetPatientAge() const;
    CString GetStudyID() const;
    CString GetStudyDttm() const;
    CString GetStudyStat() const;
    CString GetNewStudyStat() const;
    CString GetStudyDesc() const;
    CString GetAccessionNo() const;
    CString GetModality() const;
    CString GetBodyPart() const;
    CString GetStudyComment() const;
    CString GetUserComment() const;
    CString GetOtherPID() const;
    CString GetOtherPName() const;
    CString GetFolderName() const;
    CString GetRequestPhysician(LPCWSTR key) const;
    CString GetRequestName(LPCWSTR key) const;
    CString GetRequestDttm(LPCWSTR key) const;
    CString GetReferPhysician(LPCWSTR key) const;
    CString GetDepartment(LPCWSTR key) const;
    CString GetPatientLocation(LPCWSTR key) const;
    CString GetPatientResidnecy(LPCWSTR key) const;
    CString GetStudyReason(LPCWSTR key) const;
    CString GetRequestCode(LPCWSTR key) const;
    CString GetPatientAddress(LPCWSTR key) const;
    CString GetOrderComments(LPCWSTR key) const;
    CString GetInstitution(LPCWSTR key) const;
    CString GetOperator(LPCWSTR key) const;
    CString GetRequestDepartment(LPCWSTR key) const;

    // Report fields; a null key is the default report's, an empty one matches none.
    CString GetDictatorKey(LPCWSTR key) const;
    CString GetDictatorID(LPCWSTR key) const;
    CString GetDictatorName(LPCWSTR key) const;
    CString GetDictateDttm(LPCWSTR key) const;
    CString GetDictationComment(LPCWSTR key) const;
    CString GetDictationFile(LPCWSTR key) const;
    CString GetTranscriberKey(LPCWSTR key) const;
    CString GetTranscriberID(LPCWSTR key) const;
    CString GetTranscriberName(LPCWSTR key) const;
    CString GetTranscribeDttm(LPCWSTR key) const;
    CString GetCreatorKey(LPCWSTR key) const;
    CString GetCreatorID(LPCWSTR key) const;
    CString GetCreatorName(LPCWSTR key) const;
    CString GetCreationDttm(LPCWSTR key) const;
    CString GetReviser(LPCWSTR key) const;
    CString GetReviserID(LPCWSTR key) const;
    CString GetReviserName(LPCWSTR key) const;
    CString GetRevisionDttm(LPCWSTR key) const;
    CString GetApproverKey(LPCWSTR key) const;
    CString GetApproverID(LPCWSTR key) const;
    CString GetApproverName(LPCWSTR key) const;
    CString GetApprovalDttm(LPCWSTR key) const;
    CString GetReportCode(LPCWSTR key) const;
    CString GetReportACRCode(LPCWSTR key) const;
    CString GetReportType(LPCWSTR key) const;
    CString GetAlinkKey(LPCWSTR key) const;
    CString GetRlinkKey(LPCWSTR key) const;
    CString GetBvkReader(LPCWSTR key) const;
    CString GetIndicator(LPCWSTR key) const;
    CString GetReportOwnerType(LPCWSTR key) const;
    CString GetReportOwner(LPCWSTR key) const;
    CString GetCreatorLevel(LPCWSTR key) const;
    CString GetDictatorLevel(LPCWSTR key) const;
    CString GetTranscriberLevel(LPCWSTR key) const;
    CString GetApproverLevel(LPCWSTR key) const;
    CString GetReviserLevel(LPCWSTR key) const;
    CString GetCreatorSpecialty(LPCWSTR key) const;
    CString GetDictatorSpecialty(LPCWSTR key) const;
    CString GetTranscriberSpecialty(LPCWSTR key) const;
    CString GetApproverSpecialty(LPCWSTR key) const;
    CString GetReviserSpecialty(LPCWSTR key) const;

    // The report of that key in the report node; keys are compared as texts, never pasted
    // into an XPath.
    IXMLDOMNodePtr FindReportInfo(const CString& key) const;

protected:
    enum class Rewrite { None, Name, Comment, Date, DateTime };

    void LoadReportKey();
    CString LoadSavedReport(int unused);
    long WebServiceProc(CString path, IXMLDOMNodePtr target);

    CString StudyField(LPCWSTR field, Rewrite rewrite) const;
    CString ReportField(LPCWSTR key, LPCWSTR field, Rewrite rewrite) const;
    int StatusValue() const;
    // The leading decimal number of a text (blanks and a sign allowed); 0 without one.
    static int ReportNumber(const CString& text);
    CString Finish(CString text, bool trimLeadingSpace) const;
    CString Localise(CString text) const;
    int SendRequest(void* window, IXMLDOMNodePtr requestRoot, IXMLDOMDocumentPtr& answer) const;
    void ReadTildeFlag();
    CString ConclusionAfterTitle(const CString& text, int position) const;
    CString AddendumHeader(const CString& key) const;
    CString CurrentOrGiven(LPCWSTR key) const;

    IXMLDOMNodePtr m_profileNode;
    IXMLDOMNodePtr m_reportNode;
    std::vector<CString> m_reportKeys; // index 0 is the head
    int m_bAscending = 0;
    int m_bTildeLineBreaks = 1;
    CString m_strWebServiceAddress;
    CString m_strConclusionHeader;
    CString m_strAddendumCaption;
    int m_nConclusionHeaderLength = 0;
    CString m_strLocalConclusionTitle;
    CString m_strLocalAddendumWords;
    int m_nWorklistMode = 0;
};

} // namespace corbant
