#include "httpform/UlvantTransport.h"

#include "base/CodePage.h"
#include "base/Library.h"
#include "inet/HttpPut.h"
#include "inet/HttpRequest.h"
#include "xml/XMLDOMDocument.h"

#include <filesystem>
#include <iterator>

namespace ulvant {

namespace {

// The User-Agent is the calling program's name, as the platform's client sends it.
CString UserAgentProgramName()
{
    wchar_t path[4096] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return length > 0 ? CString(std::filesystem::path(path).filename().wstring().c_str()) : CString(L"Ulvant");
}

} // namespace

std::unique_ptr<CHttpRequest> OpenRequest(const CString& server, unsigned short port, BOOL secure, const CString& verb,
                                          const CString& objectPath, const CString& acceptTypes, const CString& caFile)
{
    HttpRequestOptions options;
    options.userAgent = UserAgentProgramName();
    options.caFile = caFile;
    auto request = std::make_unique<CHttpRequest>();
    if (!request->Open(server, port, secure != FALSE, verb, objectPath, acceptTypes, options))
        return nullptr;
    return request;
}

BOOL ReadReplyBody(CHttpRequest& request, std::string& body)
{
    body.clear();
    const long long announced = request.GetContentLength();
    if (announced > static_cast<long long>(kReplyCeiling))
        return FALSE;
    char chunk[65536];
    while (const size_t n = request.Read(chunk, sizeof chunk)) {
        if (body.size() + n > kReplyCeiling)
            return FALSE;
        body.append(chunk, n);
    }
    return request.IsComplete() && (announced < 0 || body.size() == static_cast<size_t>(announced)) ? TRUE : FALSE;
}

CString AnsiText(const std::string& bytes)
{
    // The text ends at a zero byte, as a buffer read as a string would.
    return CString(base::ToWide(std::string_view(bytes.c_str()), CP_ACP).c_str());
}

CString UrlValue(const CString& value)
{
    return PercentEncodeSegment(value);
}

XmlReply ReadXmlReply(CHttpRequest& request, const CString& contentType, BOOL exactType, const CString& nodePath,
                      std::vector<IXMLDOMElementPtr>& elements)
{
    elements.clear();
    if (request.GetStatusCode() != 200)
        return XmlReply::kWrongStatus;
    const CString type = request.GetContentType();
    if (exactType ? type != contentType : type.Find(contentType) < 0)
        return XmlReply::kWrongContentType;
    IXMLDOMDocumentPtr document;
    if (FAILED(document.CreateInstance()))
        return XmlReply::kNoDocument;
    std::string body;
    if (!ReadReplyBody(request, body))
        return XmlReply::kCommError;
    try {
        document->loadXML(AnsiText(body));
        IXMLDOMNodeListPtr nodes = document->selectNodes(nodePath);
        for (IXMLDOMNodePtr node = nodes.nextNode(); node != nullptr; node = nodes.nextNode()) {
            if (node->GetnodeType() != NODE_ELEMENT)
                break;
            elements.emplace_back(node);
        }
    } catch (const _com_error&) {
        elements.clear();
    }
    return XmlReply::kOk;
}

} // namespace ulvant
