#include "httpform/Ulvant.h"

#include "httpform/IcmpPing.h"
#include "httpform/UlvantForm.h"
#include "httpform/UlvantTransport.h"

#include "base/CodePage.h"
#include "inet/HttpRequest.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

namespace ulvant_agent {

// How long the server is given to answer the ping.
constexpr int kPingTimeoutMs = 1000;

struct PostRules {
    LPCWSTR tag;
    LPCWSTR contentType;
    BOOL exactType;
    LPCWSTR nodePath;
};

constexpr PostRules kDcmStoreRules{L"", L"text/xml", TRUE, L"/DcmStore/response"};
constexpr PostRules kDocScanRules{CUlvantForm::kDocScanTag, L"text/xml", FALSE, L"/DocScan/response"};
constexpr PostRules kFileUpRules{CUlvantForm::kFileUpTag, L"text/xml", TRUE, L"/FileUp/response"};

// File parts named by the format with a running number; FALSE when a listed file cannot be
// read (it is left out).
BOOL AddNumberedFiles(CHtmlForm& form, const CStringList& files, LPCWSTR nameFormat, LPCWSTR contentType)
{
    BOOL all = TRUE;
    int number = 0;
    for (POSITION at = files.GetHeadPosition(); at != nullptr; ++number) {
        const CString& path = files.GetNext(at);
        CString name;
        name.Format(nameFormat, number);
        if (!form.AddFile(name, path, contentType))
            all = FALSE;
    }
    return all;
}

// The name format and content type of the file parts for file types 1 and 2.
struct FilePartKinds {
    LPCWSTR firstNames, firstType, secondNames, secondType;
};

// Adds the listed files as the record's file type says; other types add none.
BOOL AddFilesOfType(CHtmlForm& form, const CStringList& files, int fileType, const FilePartKinds& kinds)
{
    if (fileType == 1)
        return AddNumberedFiles(form, files, kinds.firstNames, kinds.firstType);
    if (fileType == 2)
        return AddNumberedFiles(form, files, kinds.secondNames, kinds.secondType);
    return TRUE;
}

// The response's id as a signed 32-bit number; FALSE when it is missing or not a number.
bool ResponseId(const IXMLDOMElementPtr& element, int& id)
{
    if (element.getAttributeNode(L"id") == nullptr)
        return false;
    const CString text = element.getAttribute(L"id");
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.GetString(), &end, 10);
    if (text.IsEmpty() || end == nullptr || *end != L'\0' || value < INT_MIN || value > INT_MAX)
        return false;
    id = static_cast<int>(value);
    return true;
}

WASTAT ReplyStatus(ulvant::XmlReply reply)
{
    switch (reply) {
    case ulvant::XmlReply::kOk:
        return WA_OK;
    case ulvant::XmlReply::kWrongStatus:
        return WA_HTTP_ERROR;
    case ulvant::XmlReply::kWrongContentType:
        return WA_BAD_CONTENT;
    case ulvant::XmlReply::kNoDocument:
        return WA_NO_XML;
    case ulvant::XmlReply::kCommError:
        break;
    }
    return WA_COMM_ERROR;
}

} // namespace ulvant_agent

CUlvant::CUlvant() = default;

CUlvant::CUlvant(const CUlvant& other)
{
    *this = other;
}

CUlvant& CUlvant::operator=(const CUlvant& other)
{
    if (this == &other)
        return *this;
    m_pDownData.reset();
    m_nDownSize = 0;
    if (other.m_pDownData) {
        m_pDownData =
            std::make_unique<unsigned char[]>(static_cast<size_t>(other.m_nDownSize > 0 ? other.m_nDownSize : 1));
        std::memcpy(m_pDownData.get(), other.m_pDownData.get(), static_cast<size_t>(other.m_nDownSize));
        m_nDownSize = other.m_nDownSize;
    }
    m_pFileList = other.m_pFileList;
    m_strCAFile = other.m_strCAFile;
    return *this;
}

CUlvant::~CUlvant() = default;

BOOL CUlvant::OnDcmStore(WAPHASE, unsigned, BOOL, void*)
{
    return TRUE;
}
BOOL CUlvant::OnDocScan(WAPHASE, unsigned, BOOL, void*)
{
    return TRUE;
}
BOOL CUlvant::OnDcmQuery(WAPHASE, void*)
{
    return TRUE;
}
BOOL CUlvant::OnPixQuery(WAPHASE, CString, CString, CString, void*)
{
    return TRUE;
}
BOOL CUlvant::OnFileUp(WAPHASE, unsigned, BOOL, void*)
{
    return TRUE;
}

BOOL CUlvant::PostCallback(PostKind kind, WAPHASE phase, unsigned index, BOOL ok, void* user)
{
    switch (kind) {
    case PostKind::kDocScan:
        return OnDocScan(phase, index, ok, user);
    case PostKind::kFileUp:
        return OnFileUp(phase, index, ok, user);
    case PostKind::kDcmStore:
        break;
    }
    return OnDcmStore(phase, index, ok, user);
}

WASTAT CUlvant::PostForm(PostKind kind, const CString& server, unsigned short port, BOOL secure, const CString& path,
                         CUlvantForm& form, BOOL formComplete, void* user)
{
    const ulvant_agent::PostRules& rules = kind == PostKind::kDocScan  ? ulvant_agent::kDocScanRules
                                           : kind == PostKind::kFileUp ? ulvant_agent::kFileUpRules
                                                                       : ulvant_agent::kDcmStoreRules;
    WASTAT status = WA_ABORTED;
    // A listed file that cannot be read would be a lost upload reported as stored.
    if (formComplete && PostCallback(kind, WAP_BEGIN, 0, TRUE, user)) {
        std::unique_ptr<CHttpRequest> request =
            ulvant::OpenRequest(server, port, secure, L"POST", path, L"*/*", m_strCAFile);
        CUlvantForm::Context context{this, user};
        const int sent = request ? form.Submit(request.get(), &context, rules.tag) : -1;
        std::vector<IXMLDOMElementPtr> responses;
        if (sent == -2)
            status = WA_ABORTED;
        else if (sent < 0)
            status = WA_COMM_ERROR;
        else
            status = ulvant_agent::ReplyStatus(
                ulvant::ReadXmlReply(*request, rules.contentType, rules.exactType, rules.nodePath, responses));
        for (const IXMLDOMElementPtr& response : responses) {
            int id = 0;
            // An answer without a usable id names no file: it is passed over.
            if (!ulvant_agent::ResponseId(response, id))
                continue;
            const BOOL ok = response.getAttribute(L"status") == L"success" ? TRUE : FALSE;
            if (!PostCallback(kind, WAP_RESPONSE, static_cast<unsigned>(id), ok, user)) {
                status = WA_ABORTED;
                break;
            }
        }
    }
    PostCallback(kind, WAP_END, 0, status == WA_OK ? TRUE : FALSE, user);
    return status;
}

WASTAT CUlvant::DcmStore(CString server, unsigned short port, BOOL secure, CString path, const DcmStoreInfo& info,
                         void* user)
{
    CUlvantForm form;
    form.AddParam(L"patient_id", info.m_strPatientID, TRUE);
    form.AddParam(L"patient_name", info.m_strPatientName, TRUE);
    const std::pair<LPCWSTR, const CString*> optional[] = {
        {L"patient_sex", &info.m_strPatientSex},
        {L"patient_age", &info.m_strPatientAge},
        {L"patient_birth_date", &info.m_strPatientBirthDate},
        {L"study_instance_uid", &info.m_strStudyInstanceUID},
        {L"study_id", &info.m_strStudyID},
        {L"study_date", &info.m_strStudyDate},
        {L"study_time", &info.m_strStudyTime},
        {L"study_desc", &info.m_strStudyDesc},
        {L"accession_no", &info.m_strAccessionNo},
        {L"series_instance_uid", &info.m_strSeriesInstanceUID},
        {L"series_no", &info.m_strSeriesNo},
        {L"series_date", &info.m_strSeriesDate},
        {L"series_time", &info.m_strSeriesTime},
        {L"series_desc", &info.m_strSeriesDesc},
        {L"modality", &info.m_strModality},
    };
    for (const auto& [name, value] : optional)
        form.AddParam(name, *value, FALSE);
    const BOOL complete = ulvant_agent::AddFilesOfType(
        form, info.m_listFiles, info.m_nFileType, {L"dicom%02d", L"application/dicom", L"jpeg%02d", L"image/jpeg"});
    return PostForm(PostKind::kDcmStore, server, port, secure, path, form, complete, user);
}

WASTAT CUlvant::DocScan(CString server, unsigned short port, BOOL secure, CString path, const DocStoreInfo& info,
                        void* user)
{
    CUlvantForm form;
    form.AddParam(L"patient_key", info.m_strPatientKey, TRUE);
    form.AddParam(L"user_key", info.m_strUserKey, TRUE);
    // Only JPEG pages are scanned documents; anything else is refused before any traffic.
    const BOOL complete =
        info.m_nFileType == 2 && ulvant_agent::AddNumberedFiles(form, info.m_listFiles, L"jpeg%02d", L"image/jpeg");
    return PostForm(PostKind::kDocScan, server, port, secure, path, form, complete, user);
}

WASTAT CUlvant::FileUp(CString server, unsigned short port, BOOL secure, CString path, const FileUpInfo& info,
                       void* user)
{
    CUlvantForm form;
    form.AddParam(L"file_path", info.m_strFilePath, TRUE);
    form.AddParam(L"file_name", info.m_strFileName, TRUE);
    form.AddParam(L"study_instance_uid", info.m_strStudyInstanceUID, FALSE);
    // "file/osv", so spelled, is what the server expects of OVS uploads.
    const BOOL complete = ulvant_agent::AddFilesOfType(form, info.m_listFiles, info.m_nFileType,
                                                       {L"ovs%02d", L"file/osv", L"xml%02d", L"file/xml"});
    return PostForm(PostKind::kFileUp, server, port, secure, path, form, complete, user);
}

WASTAT CUlvant::PixQuery(CString server, unsigned short port, BOOL secure, CString path, const PixQueryInfo& info,
                         void* user)
{
    const CString query =
        path + L"?pid=" + ulvant::UrlValue(info.m_strPatientID) + L"&issuer=" + ulvant::UrlValue(info.m_strIssuer);
    WASTAT status = WA_ABORTED;
    if (OnPixQuery(WAP_BEGIN, CString(), CString(), CString(), user) &&
        OnPixQuery(WAP_REQUEST, info.m_strPatientID, info.m_strIssuer, CString(), user) &&
        IcmpPing(base::ToNarrow(server.GetString(), CP_ACP).c_str(), ulvant_agent::kPingTimeoutMs, 10) >= 0) {
        std::unique_ptr<CHttpRequest> request =
            ulvant::OpenRequest(server, port, secure, L"GET", query, L"*/*", m_strCAFile);
        std::vector<IXMLDOMElementPtr> responses;
        if (!request || !request->SendRequest())
            status = WA_COMM_ERROR;
        else
            status = ulvant_agent::ReplyStatus(
                ulvant::ReadXmlReply(*request, L"text/xml", FALSE, L"/PixQuery/response", responses));
        for (const IXMLDOMElementPtr& response : responses)
            if (!OnPixQuery(WAP_RESPONSE, response.getAttribute(L"pid"), response.getAttribute(L"issuer"),
                            response.Gettext(), user)) {
                status = WA_ABORTED;
                break;
            }
    }
    OnPixQuery(WAP_END, CString(), CString(), CString(), user);
    return status;
}

WASTAT CUlvant::FileDown(CString server, unsigned short port, BOOL secure, const FileDownInfo& info)
{
    const LPCWSTR asked = info.m_nContentType == 1   ? L"file/ovs"
                          : info.m_nContentType == 2 ? L"file/xml"
                          : info.m_nContentType == 3 ? L"file/list"
                                                     : L"";
    const CString path = CString(L"/quellar/quellar.dll?FileDown&contentType=") + ulvant::UrlValue(asked) +
                         L"&filePath=" + ulvant::UrlValue(info.m_strFilePath) + L"&fileName=" +
                         ulvant::UrlValue(info.m_strFileName) + L"&studyUID=" + ulvant::UrlValue(info.m_strStudyUID);
    std::unique_ptr<CHttpRequest> request = ulvant::OpenRequest(server, port, secure, L"GET", path, L"", m_strCAFile);
    if (!request || !request->SendRequest())
        return WA_COMM_ERROR;
    if (request->GetStatusCode() != 200)
        return WA_HTTP_ERROR;
    const CString type = request->GetContentType();
    const bool file = type == L"file/xml" || type == L"file/ovs";
    if (!file && type != L"file/list")
        return WA_BAD_CONTENT;
    IXMLDOMDocumentPtr list;
    if (!file && FAILED(list.CreateInstance()))
        return WA_NO_XML;
    std::string body;
    if (!ulvant::ReadReplyBody(*request, body) || body.size() > static_cast<size_t>(INT_MAX))
        return WA_COMM_ERROR;
    if (file) {
        auto data = std::make_unique<unsigned char[]>(body.empty() ? 1 : body.size());
        std::memcpy(data.get(), body.data(), body.size());
        m_pDownData = std::move(data);
        m_nDownSize = static_cast<int>(body.size());
        return WA_OK;
    }
    try {
        list->loadXML(ulvant::AnsiText(body));
    } catch (const _com_error&) {
        // Not XML: the list is empty, as a failed load leaves it.
    }
    m_pFileList = list;
    return WA_OK;
}

WASTAT CUlvant::DcmQuery(CString, unsigned short, BOOL, CString, const DcmQueryInfo&)
{
    return WA_COMM_ERROR;
}

WASTAT CUlvant::DelFile(CString, unsigned short, BOOL, const DelFileInfo&)
{
    return WA_BAD_CONTENT;
}
