#include "Marnoc/WLReportImplBase.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLTrace.h"
#include "Ylvane/XStrTokenizer.h"
#include "Ylvane/XTime.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>

namespace marnoc {

namespace report_reader {

constexpr UINT kRequestReportMode = 1947;
constexpr UINT kMsgWorklistSearch = 1509;
constexpr LPCWSTR kConclusionMark = L"======";
// "====== [Conclusion] ======" and its line feed.
constexpr int kConclusionHeaderLength = 27;

IXCommonModule* StudyListModule()
{
    return static_cast<IXCommonModule*>(GetWLGlobalObject(corbant::kGlobalStudyListModule));
}

CString NodeText(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    if (node)
        GetNodeTextByXPath(node, xpath, text);
    return text;
}

CString WithBlanksForCarets(CString text)
{
    text.Replace(L"^", L" ");
    return text;
}

CString AsDateTime(const CString& stored)
{
    if (stored.IsEmpty())
        return CString();
    return CXTime(stored, 1, 1, 0).GetZeltoTimeFormatYMDHMS();
}

// A status text as a number: its leading digits, 0 when it has none.
int StatusNumber(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

bool IsFinalStatus(int status) { return status == 240 || status == 250 || status == 340; }

CString WithoutLeadingDots(CString text)
{
    text.TrimLeft(L'.');
    return text;
}

} // namespace report_reader

CWLReportImplBase::CWLReportImplBase()
{
    if (IXCommonModule* module = report_reader::StudyListModule())
        module->Request(report_reader::kRequestReportMode, nullptr, nullptr, &m_nReportMode);
}

CWLReportImplBase::~CWLReportImplBase() = default;

CString CWLReportImplBase::FirstKey() const { return m_keys.empty() ? CString() : m_keys.front(); }
CString CWLReportImplBase::LastKey() const { return m_keys.empty() ? CString() : m_keys.back(); }

// The report is found by comparing its key's text, so no key can change the query.
IXMLDOMNodePtr CWLReportImplBase::ReportInfo(const CString& key) const
{
    if (!m_pReportNode)
        return IXMLDOMNodePtr();
    IXMLDOMNodeListPtr reports = SelectNodes(m_pReportNode, L"./report_info");
    while (reports) {
        IXMLDOMNodePtr report = reports->nextNode();
        if (!report)
            break;
        if (report_reader::NodeText(report, L"./report_key") == key)
            return report;
    }
    return IXMLDOMNodePtr();
}

CString CWLReportImplBase::StudyField(LPCWSTR child) const
{
    return report_reader::NodeText(m_pReportNode, CString(L"./study_info/") + child);
}

CString CWLReportImplBase::ReportField(LPCWSTR key, LPCWSTR child, bool last) const
{
    const CString chosen = key != nullptr ? CString(key) : (last ? LastKey() : FirstKey());
    return report_reader::NodeText(ReportInfo(chosen), CString(L"./") + child);
}

CString CWLReportImplBase::GetPatientID() const { return StudyField(L"patient_id"); }
CString CWLReportImplBase::GetPatientName() const { return report_reader::WithBlanksForCarets(StudyField(L"patient_name")); }
CString CWLReportImplBase::GetPatientSex() const { return StudyField(L"patient_sex"); }
CString CWLReportImplBase::GetPatientAge() const { return StudyField(L"patient_age"); }
CString CWLReportImplBase::GetStudyDttm() const { return report_reader::AsDateTime(StudyField(L"study_dttm")); }
CString CWLReportImplBase::GetAccessionNo() const { return StudyField(L"access_no"); }
CString CWLReportImplBase::GetStudyComment() const { return StudyField(L"study_comments"); }
CString CWLReportImplBase::GetUserComment() const { return StudyField(L"user_comments"); }

CString CWLReportImplBase::GetStudyStat() const
{
    const CString study = StudyField(L"study_stat");
    const CString addendum = StudyField(L"addendum_stat");
    if (report_reader::StatusNumber(study) >= 240 && report_reader::StatusNumber(addendum) != 0)
        return addendum;
    return study;
}

CString CWLReportImplBase::GetDictatorName(LPCWSTR key) const
{
    return report_reader::WithBlanksForCarets(ReportField(key, L"dictator_name", true));
}
CString CWLReportImplBase::GetTranscriberName(LPCWSTR key) const
{
    return report_reader::WithBlanksForCarets(ReportField(key, L"transcriber_name", true));
}
CString CWLReportImplBase::GetCreatorName(LPCWSTR key) const
{
    return report_reader::WithBlanksForCarets(ReportField(key, L"creator_name", true));
}
CString CWLReportImplBase::GetCreationDttm(LPCWSTR key) const
{
    return report_reader::AsDateTime(ReportField(key, L"create_dttm", true));
}
CString CWLReportImplBase::GetReviserName(LPCWSTR key) const
{
    return report_reader::WithBlanksForCarets(ReportField(key, L"reviser_name", true));
}
CString CWLReportImplBase::GetApproverName(LPCWSTR key) const
{
    return report_reader::WithBlanksForCarets(ReportField(key, L"approver_name", true));
}
CString CWLReportImplBase::GetApprovalDttm(LPCWSTR key) const
{
    return report_reader::AsDateTime(ReportField(key, L"approval_dttm", true));
}
CString CWLReportImplBase::GetReportType(LPCWSTR key) const { return ReportField(key, L"report_type", true); }

void CWLReportImplBase::LoadReportKey()
{
    if (!m_pReportNode)
        return;
    m_keys.clear();
    const CString lookup = report_reader::NodeText(m_pReportNode, L"./lookup_report");
    CXStrTokenizer tokens(lookup, L"|", 1);
    CString key;
    while (tokens.GetNext(&key) != 0)
        m_keys.push_back(key);
}

CWLReportImplBase::TextKind CWLReportImplBase::KindOf(const CString& key) const
{
    CString type = GetReportType(key);
    type.MakeLower();
    if (type == L"text/html" || type == L"s")
        return TextKind::Unsupported;
    if (type == L"text" || type == L"text/voicerec")
        return TextKind::Plain;
    if (type == L"application/msword")
        return TextKind::Document;
    return type.IsEmpty() ? TextKind::Empty : TextKind::Other;
}

int CWLReportImplBase::StudyStatus() const { return report_reader::StatusNumber(GetStudyStat()); }

void CWLReportImplBase::ReadCountry()
{
    auto* server = static_cast<IXInfoFromServer*>(GetWLGlobalObject(corbant::kGlobalInfoFromServer));
    if (server == nullptr)
        return;
    CString country;
    server->GetToothNotation(country);
    m_nTilde = country.CompareNoCase(L"KR") != 0 ? 1 : 0;
}

void CWLReportImplBase::FinishText(CString& text, bool trimLeadingDots) const
{
    if (trimLeadingDots)
        text.TrimLeft(L'.');
    else
        text.TrimLeft();
    text.TrimRight();
    if (m_nTilde == 1)
        text.Replace(L"~", L"\r\n");
}

CString CWLReportImplBase::LoadSavedReport()
{
    ReadCountry();
    CString full;
    bool firstWalked = true;
    for (auto key = m_keys.rbegin(); key != m_keys.rend(); ++key) {
        IXMLDOMNodePtr report = ReportInfo(*key);
        if (!report)
            continue;
        if (!firstWalked) {
            const CString approver = GetApproverName(*key);
            if (!approver.IsEmpty()) {
                CString line;
                line.Format(L"[ Addendum Report Added by %s   at %s ]\n", approver.GetString(),
                            GetApprovalDttm(*key).GetString());
                full += L"\n" + line;
            }
        }
        firstWalked = false;
        const CString text = report_reader::WithoutLeadingDots(report_reader::NodeText(report, L"./report_text"));
        const CString conclusion = report_reader::NodeText(report, L"./conclusion");
        if (!text.IsEmpty() && !conclusion.IsEmpty())
            full += text + L"\n====== [Conclusion] ======\n" + conclusion;
        else if (!text.IsEmpty())
            full += text + L"\n";
        else if (!conclusion.IsEmpty())
            full += conclusion;
        else
            full += L"\n";
    }
    return full;
}

CString CWLReportImplBase::GetSavedReport(LPCWSTR key)
{
    const CString chosen = key != nullptr ? CString(key) : LastKey();
    IXMLDOMNodePtr report = ReportInfo(chosen);
    if (!report)
        return CString();
    CString text;
    switch (KindOf(chosen)) {
    case TextKind::Unsupported: WLTrace(L"Not support yet....\n"); return CString();
    case TextKind::Plain:
    case TextKind::Empty: text = LoadSavedReport(); break;
    case TextKind::Document:
        text = StudyStatus() == 240 && m_nReportMode == 1
                   ? report_reader::WithoutLeadingDots(report_reader::NodeText(report, L"./report_text"))
                   : LoadSavedReport();
        break;
    case TextKind::Other: text = report_reader::NodeText(report, L"./report_text"); break;
    }
    FinishText(text, false);
    return text;
}

CString CWLReportImplBase::GetReading(LPCWSTR key)
{
    const CString chosen = key != nullptr ? CString(key) : FirstKey();
    IXMLDOMNodePtr report = ReportInfo(chosen);
    if (!report)
        return CString();
    const int status = StudyStatus();
    CString text;
    switch (KindOf(chosen)) {
    case TextKind::Unsupported: WLTrace(L"Not support yet....\n"); return CString();
    case TextKind::Plain:
    case TextKind::Empty:
        if (!report_reader::IsFinalStatus(status)) {
            text = report_reader::NodeText(report, L"./report_text_buffer");
            const int mark = text.Find(report_reader::kConclusionMark);
            if (mark >= 0)
                text = text.Left(mark);
        }
        break;
    case TextKind::Document:
        if (!(status >= 240 && m_nReportMode == 1))
            text = report_reader::NodeText(report, L"./report_text_buffer");
        break;
    case TextKind::Other: text = report_reader::NodeText(report, L"./report_text"); break;
    }
    FinishText(text, true);
    return text;
}

CString CWLReportImplBase::GetConclusion(LPCWSTR key, int /*unused*/)
{
    const CString chosen = key != nullptr ? CString(key) : FirstKey();
    IXMLDOMNodePtr report = ReportInfo(chosen);
    if (!report)
        return CString();
    CString text;
    switch (KindOf(chosen)) {
    case TextKind::Unsupported: WLTrace(L"Not support yet....\n"); return CString();
    case TextKind::Plain:
        if (!report_reader::IsFinalStatus(StudyStatus())) {
            const CString buffer = report_reader::NodeText(report, L"./report_text_buffer");
            const int mark = buffer.Find(report_reader::kConclusionMark);
            if (mark >= 0 && mark + report_reader::kConclusionHeaderLength < buffer.GetLength())
                text = buffer.Mid(mark + report_reader::kConclusionHeaderLength);
        }
        break;
    case TextKind::Document: break;
    case TextKind::Empty:
    case TextKind::Other: text = report_reader::NodeText(report, L"./conclusion"); break;
    }
    FinishText(text, true);
    return text;
}

int CWLReportImplBase::LoadReport(LPCWSTR studyKey)
{
    ReadCountry();
    try {
        IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", FALSE);
        IXMLDOMNodePtr request = AppendChildElement(root, L"request", CString(), 6, L"object", L"REPORT", L"action",
                                                    L"SEARCH", L"type", L"");
        IXMLDOMNodePtr study = AppendChildElement(request, L"study", CString(), 0);
        AppendChildElement(study, L"study_key", CString(studyKey != nullptr ? studyKey : L""), 0);
        ModuleMessageRecord record;
        record.first = root;
        IXCommonModule* module = report_reader::StudyListModule();
        const int result = module != nullptr ? module->Send(report_reader::kMsgWorklistSearch, nullptr, &record) : 0;
        if (result != 0 && record.second) {
            m_pReportNode = record.second;
            LoadReportKey();
            return 1;
        }
    } catch (...) {
    }
    m_pReportNode = IXMLDOMNodePtr();
    return 0;
}

} // namespace marnoc
