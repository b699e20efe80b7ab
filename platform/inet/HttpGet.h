// One HTTP GET, optionally of a byte range, over libcurl: no redirects are followed, https
// peers must present a certificate that chains to the configured authorities and names the
// host, and a login is sent only over https. The body goes to a sink as it arrives.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"

#include <atomic>
#include <functional>

struct HttpGetOptions {
    // PEM file of the certificate authorities to trust; empty: the system's store.
    CString caFile;
    // Login for the server's authentication; never part of the address, never traced.
    CString user;
    CString password;
    long connectTimeoutMs = 30000;
    // The transfer fails when no byte arrives for this long.
    long stallTimeoutMs = 30000;
    // Stop once the headers are in (the body is not read).
    bool headersOnly = false;
    // Set by another thread to break the transfer off.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpGetResult {
    bool answered = false;  // a status line came back
    long status = 0;
    long long contentLength = -1;  // of the body as the server announced it; -1 unknown
    // "bytes first-last/total" of a partial answer, as sent; empty when none.
    CString contentRange;
    bool timedOut = false;
    bool cancelled = false;
    bool refusedLogin = false;  // a login was given for a plain http address
    CString error;              // what went wrong when no complete answer came
};

// to < 0 asks for everything from `from` on (first = 0: "Range: bytes=0-"); from < 0 sends no
// Range header. The sink returns false to stop the transfer (the result then has no error).
PLATFORM_INET_EXPORT HttpGetResult HttpGet(const CString& url, long long from, long long to,
                                           const HttpGetOptions& options,
                                           const std::function<bool(const void*, size_t)>& sink);
