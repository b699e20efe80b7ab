// The GET transfer on a libcurl handle the caller keeps, for the pool of kept connections.
// Inside the library only.
#pragma once

#include "inet/HttpGet.h"

#include <curl/curl.h>

namespace httpget {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// One GET on the handle. The handle keeps the connections and TLS sessions the transfer used,
// and none of its options.
HttpGetResult HttpGetOn(CURL* c, const CString& url, long long from, long long to, const HttpGetOptions& options,
                        const std::function<bool(const void*, size_t)>& sink);

} // namespace httpget
