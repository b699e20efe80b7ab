// The request steps the agent's operations share: opening a request against the web server,
// reading a reply body to its end, and reading a reply that carries an XML document.
#pragma once

#include "httpform/UlvantExport.h"

#include "base/CString.h"
#include "xml/XMLDOMElement.h"

#include <memory>
#include <string>
#include <vector>

class CHttpRequest;

namespace ulvant {

// Replies are read whole into memory: a larger one, announced or sent, fails.
constexpr size_t kReplyCeiling = 64u << 20;

enum class XmlReply { kOk, kWrongStatus, kWrongContentType, kNoDocument, kCommError };

// A request ready to send; null when it cannot even be prepared. acceptTypes empty sends
// none. caFile: the authorities to trust over TLS, empty for the system's.
ULVANT_EXPORT std::unique_ptr<CHttpRequest> OpenRequest(const CString& server, unsigned short port, BOOL secure,
                                                        const CString& verb, const CString& objectPath,
                                                        const CString& acceptTypes, const CString& caFile);
// The whole body; FALSE when it is shorter than announced, larger than the ceiling, or the
// transport failed.
ULVANT_EXPORT BOOL ReadReplyBody(CHttpRequest& request, std::string& body);
// The response elements that nodePath selects, in document order, up to the first node that
// is not an element. exactType: the content type must equal contentType (case-sensitive),
// else contain it. A body that is not XML gives no elements.
ULVANT_EXPORT XmlReply ReadXmlReply(CHttpRequest& request, const CString& contentType, BOOL exactType,
                                    const CString& nodePath, std::vector<IXMLDOMElementPtr>& elements);
// The bytes as text in the system's ANSI code page.
ULVANT_EXPORT CString AnsiText(const std::string& bytes);
// The value with every byte of its UTF-8 form outside the unreserved set percent-encoded.
ULVANT_EXPORT CString UrlValue(const CString& value);

} // namespace ulvant
