// One HTTP request in the steps of the platform's internet client: open, add headers, start
// with the body's length announced, write the body part by part, end, then read the reply.
// The body is never chunked, no redirect is followed and nothing is cached; https peers must
// present a certificate that chains to the configured authorities and names the host.
// Every step blocks the calling thread; a failed step leaves the request failed and
// GetError says why.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"

#include <memory>

struct HttpRequestOptions {
    // Sent as the User-Agent header; empty sends none.
    CString userAgent;
    // PEM file of the certificate authorities to trust; empty: the system's store.
    CString caFile;
    long connectTimeoutMs = 30000;
    // A step fails when no byte moves for this long.
    long stallTimeoutMs = 60000;
};

class PLATFORM_INET_EXPORT CHttpRequest {
public:
    CHttpRequest();
    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    // Prepares verb (GET or POST) and object path (with its query, already encoded) against
    // server:port; no traffic yet. acceptTypes empty sends no Accept header.
    bool Open(const CString& server, unsigned short port, bool secure, const CString& verb, const CString& objectPath,
              const CString& acceptTypes, const HttpRequestOptions& options);
    // One header line ("Name: value"); a header of that name that is there already is kept.
    void AddRequestHeaders(const CString& line);
    // Sends the request line and headers, announcing totalLength bytes of body.
    bool SendRequestEx(long long totalLength);
    bool Write(const void* bytes, size_t count);
    // Ends the body and waits for the reply's status line and headers. A body shorter than
    // announced fails.
    bool EndRequest();
    // A request without body: sends it and waits for the reply's headers.
    bool SendRequest();

    long GetStatusCode() const;
    CString GetContentType() const;
    // The Location header of the reply as sent, trimmed; empty when it has none.
    CString GetLocation() const;
    // As announced; -1 when the reply has no Content-Length.
    long long GetContentLength() const;
    // Up to count bytes of the reply body; 0 at its end or on failure (IsFailed tells).
    size_t Read(void* buffer, size_t count);
    // Whether the whole body arrived as the reply announced it, once Read gave 0.
    bool IsComplete() const;
    bool IsFailed() const;
    const CString& GetError() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
