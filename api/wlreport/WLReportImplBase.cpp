#include "api/wlreport/WLReportImplBase.h"

#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XStrTokenizer.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/WorklistMsg.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/ComError.h"
#include "api/wlreport/ReportStatusCodes.h"

namespace corbant {

namespace {
constexpr UINT kMsgReportSearch = 1509;
constexpr UINT kRequestWorklistMode = 1947;
constexpr UINT kRequestLicenseNo = 1971;

IXCommonModule* ReportStudyListModule()
{
    return GetGlobalObject<IXCommonModule>(hostobject::kGlobalStudyListModule);
}

IXInfoFromServer* ReportServerInfo()
{
    return GetGlobalObject<IXInfoFromServer>(hostobject::kGlobalInfoFromServer);
}
} // namespace

CWLReportImplBase::CWLReportImplBase() : m_strConclusionHeader(L"\r\n====== [Conclusion] ======\r\n")
{
    m_strAddendumCaption.Format(L"[ Addendum Report Added by %s at %s ]\n", L"{@name}", L"{@time}");
    if (IXInfoFromServer* info = ReportServerInfo()) {
        m_strLocalConclusionTitle = info->GetServerText(1);
        m_strLocalAddendumWords = info->GetServerText(2);
    }
    m_nWorklistMode = 0;
    if (IXCommonModule* module = ReportStudyListModule())
        module->Request(kRequestWorklistMode, nullptr, nullptr, &m_nWorklistMode);
}

CWLReportImplBase::~CWLReportImplBase() = default;

void CWLReportImplBase::InitReportImpl()
{
    m_nConclusionHeaderLength = m_strConclusionHeader.GetLength();
}

CString CWLReportImplBase::GetCRLF()
{
    CString text;
    text.Format(L"%c%c", 13, 10);
    return text;
}

// Sends the request with an empty answer of ours; the answer is read only from that document.
int CWLReportImplBase::SendRequest(void* window, IXMLDOMNodePtr requestRoot, IXMLDOMDocumentPtr& answer) const
{
    IXCommonModule* module = ReportStudyListModule();
    if (module == nullptr || !requestRoot)
        return 0;
    try {
        _WORKLIST_MSG message;
        message.context = window;
        message.request = GetOwnerDocument(requestRoot);
        answer = CreateEmptyXMLDocument(TRUE);
        message.answer = answer;
        if (!message.request || !answer)
            return 0;
        return module->Send(kMsgReportSearch, nullptr, &message);
    } catch (const _com_error&) {
        answer = nullptr;
        return 0;
    }
}

void CWLReportImplBase::ReadTildeFlag()
{
    CString country;
    if (IXInfoFromServer* info = ReportServerInfo())
        country = info->GetCountryCode();
    m_bTildeLineBreaks =
        (country.CompareNoCase(L"KR") == 0 || country.CompareNoCase(L"JP") == 0 || country.CompareNoCase(L"VN") == 0)
            ? 0
            : 1;
}

int CWLReportImplBase::LoadReport(void* window, LPCWSTR studyKey, LPCWSTR rootFolder)
{
    GetQVTLProfileSet(window, 1);
    InitReportImpl();
    ReadTildeFlag();
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", L"", 6, L"object", L"REPORT", L"action", L"SEARCH", L"type", L"");
    if (rootFolder != nullptr && *rootFolder != L'\0') {
        IXMLDOMNodePtr lock = AppendChildElement(request, L"folder_lock", L"", 0);
        AppendChildElement(lock, L"root_folder", CString(rootFolder), 0);
    }
    IXMLDOMNodePtr study = AppendChildElement(request, L"study", L"", 0);
    AppendChildElement(study, L"study_key", CString(studyKey != nullptr ? studyKey : L""), 0);
    IXMLDOMDocumentPtr answer;
    if (SendRequest(window, root, answer) == 1) {
        try {
            m_reportNode = SelectSingleNode(answer, L"worklist/response/study");
            LoadReportKey();
            return 1;
        } catch (const _com_error&) {
        }
    }
    m_reportNode = nullptr;
    return 0;
}

int CWLReportImplBase::GetQVTLProfileSet(void* window, int /*unused*/)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", L"", 4, L"object", L"PROFILE", L"action", L"SYS_PROFILES");
    AppendChildElement(request, L"profile", L"", 6, L"section", L"WORKLIST", L"entry", L"USE_TRANSCRIBER_MULTI_NAME",
                       L"type", L"B");
    IXMLDOMDocumentPtr answer;
    if (SendRequest(window, root, answer) == 1) {
        m_profileNode = SelectSingleNode(answer, L"worklist/response");
        return 1;
    }
    m_profileNode = nullptr;
    return 0;
}

void CWLReportImplBase::LoadReportKey()
{
    m_reportKeys.clear();
    if (!m_reportNode)
        return;
    IXMLDOMNodePtr lookup = SelectSingleNode(m_reportNode, L"./lookup_report");
    if (!lookup)
        return;
    CString asc;
    GetAttribute(lookup, L"asc", asc);
    m_bAscending = asc == L"T" ? 1 : 0;
    const CString text = GetNodeText(lookup);
    CXStrTokenizer tokens(text, L"|", 1);
    CString key;
    while (tokens.GetNext(&key)) {
        if (m_bAscending)
            m_reportKeys.insert(m_reportKeys.begin(), key);
        else
            m_reportKeys.push_back(key);
    }
}

CString CWLReportImplBase::GetCurReportKey() const
{
    if (m_reportKeys.empty())
        return CString();
    return m_bAscending ? m_reportKeys.back() : m_reportKeys.front();
}

CString CWLReportImplBase::GetReportKey() const
{
    if (m_reportKeys.empty())
        return CString();
    return m_bAscending ? m_reportKeys.front() : m_reportKeys.back();
}

CString CWLReportImplBase::GetLastAddendumReportKey(LPCWSTR key) const
{
    if (m_reportKeys.empty() || key == nullptr || *key == L'\0')
        return CString();
    const auto differs = [key](const CString& k) { return !k.IsEmpty() && k.CompareNoCase(key) != 0; };
    if (m_bAscending) {
        for (auto it = m_reportKeys.rbegin(); it != m_reportKeys.rend(); ++it)
            if (differs(*it))
                return *it;
    } else {
        for (const CString& k : m_reportKeys)
            if (differs(k))
                return k;
    }
    return CString();
}

IXMLDOMNodePtr CWLReportImplBase::FindReportInfo(const CString& key) const
{
    if (!m_reportNode)
        return nullptr;
    IXMLDOMNodeListPtr reports = SelectNodes(m_reportNode, L"./report_info");
    if (!reports)
        return nullptr;
    for (long i = 0; i < reports->Getlength(); ++i) {
        IXMLDOMNodePtr report = reports->Getitem(i);
        IXMLDOMNodeListPtr keys = SelectNodes(report, L"./report_key");
        for (long k = 0; keys && k < keys->Getlength(); ++k)
            if (GetNodeText(keys->Getitem(k)) == key)
                return report;
    }
    return nullptr;
}

CString CWLReportImplBase::GetUserLicenseNo()
{
    CString number;
    if (IXCommonModule* module = ReportStudyListModule())
        module->Request(kRequestLicenseNo, nullptr, nullptr, &number);
    return number;
}

// The user's social security number is nobody's business here: nothing is asked.
CString CWLReportImplBase::GetUserUserSSN()
{
    return CString();
}

// No address is ever configured and a plain-HTTP document would be taken unchecked: the call
// fails as a failed request would.
long CWLReportImplBase::WebServiceProc(CString /*path*/, IXMLDOMNodePtr /*target*/)
{
    ZeltoTraceEx(L"An error occured.");
    return E_FAIL;
}

int CWLReportImplBase::GetDoctorSpecialty(void* window, CString key, CString& creator, CString& dictator,
                                          CString& transcriber, CString& approver, CString& reviser)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request =
        AppendChildElement(root, L"request", L"", 6, L"object", L"REPORT", L"action", L"USER_SPECIALTY", L"type", L"");
    AppendChildElement(request, L"report_key", key, 0);
    IXMLDOMDocumentPtr answer;
    if (SendRequest(window, root, answer) == 0)
        return 0;
    const CString text = GetChildText(answer, L"//specialties");
    if (text.IsEmpty())
        return 1;
    CXStrTokenizer tokens(text, L"|", 1);
    CString* targets[] = {&creator, &dictator, &transcriber, &approver, &reviser};
    CString token;
    for (CString* target : targets) {
        if (!tokens.GetNext(&token))
            break;
        *target = token;
    }
    return 1;
}

int CWLReportImplBase::UpdateDoctorSpecialty(void* window)
{
    const CString key = GetReportKey();
    CString values[5];
    GetDoctorSpecialty(window, key, values[0], values[1], values[2], values[3], values[4]);
    IXMLDOMNodePtr report = FindReportInfo(key);
    if (!report)
        return 0;
    const LPCWSTR names[] = {L"creator_specialty", L"dictator_specialty", L"transcriber_specialty",
                             L"approver_specialty", L"reviser_specialty"};
    for (int i = 0; i < 5; ++i)
        AppendChildElement(report, names[i], values[i], 0);
    return 1;
}

// A given key counts only when it names the current report, so the current one is always
// used, in the list's spelling (report keys are matched exactly).
CString CWLReportImplBase::CurrentOrGiven(LPCWSTR /*key*/) const
{
    return GetCurReportKey();
}

CString CWLReportImplBase::GetLatestReader(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString k = CurrentOrGiven(key);
    switch (StatusValue()) {
    case corbant::kReportDictated:
    case corbant::kAddendumDictated:
        return GetDictatorName(k);
    case corbant::kReportTranscribed:
    case corbant::kAddendumTranscribed:
        return GetCreatorName(k);
    case corbant::kReportApproved:
    case corbant::kAddendumApproved:
        return GetApproverName(k);
    case corbant::kReportApprovedAgain:
        return GetReviserName(k);
    default:
        return CString();
    }
}

CString CWLReportImplBase::GetLatestReaderKey(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString k = CurrentOrGiven(key);
    switch (StatusValue()) {
    case corbant::kReportDictated:
    case corbant::kAddendumDictated:
        return GetDictatorKey(k);
    case corbant::kReportTranscribed:
    case corbant::kAddendumTranscribed:
        return GetCreatorKey(k);
    case corbant::kReportApproved:
    case corbant::kAddendumApproved:
        return GetApproverKey(k);
    case corbant::kReportApprovedAgain:
        return GetReviser(k);
    default:
        return CString();
    }
}

CString CWLReportImplBase::GetLatestReportDttm(LPCWSTR key)
{
    if (!m_reportNode)
        return CString();
    const CString k = CurrentOrGiven(key);
    switch (StatusValue()) {
    case corbant::kReportDictated:
    case corbant::kAddendumDictated:
        return GetDictateDttm(k);
    case corbant::kReportTranscribed:
    case corbant::kAddendumTranscribed:
        return GetTranscribeDttm(k);
    case corbant::kReportApproved:
    case corbant::kAddendumApproved:
        return GetApprovalDttm(k);
    case corbant::kReportApprovedAgain:
        return GetRevisionDttm(k);
    default:
        return CString();
    }
}

} // namespace corbant
