// One HTTP PUT of a local file, over TLS only: the server's certificate must chain to the
// configured authorities and name the host. No redirect is followed.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"

struct HttpPutOptions {
    CString userAgent;
    // PEM file of the certificate authorities to trust; empty: the system's store.
    CString caFile;
    long timeoutMs = 300000;
};

struct HttpPutResult {
    bool answered = false; // a status line came back
    long status = 0;
    CString error;         // what went wrong when nothing was answered
};

// `url` must be an https URL. The body is the file, with its size as Content-Length.
PLATFORM_INET_EXPORT HttpPutResult HttpPutFile(const CString& url, const CString& filePath,
                                               const HttpPutOptions& options);

// A path segment with every byte outside the unreserved set percent-encoded (UTF-8).
PLATFORM_INET_EXPORT CString PercentEncodeSegment(const CString& segment);
