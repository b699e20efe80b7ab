// One kept HTTP client: its requests go over the connection (and TLS session) the last one
// left open, until Close drops it and the next request connects afresh. Not for two threads
// at once.
#pragma once

#include "inet/HttpGet.h"
#include "inet/InetExport.h"

#include <memory>

class PLATFORM_INET_EXPORT CHttpSession {
public:
    CHttpSession();
    ~CHttpSession();
    CHttpSession(const CHttpSession&) = delete;
    CHttpSession& operator=(const CHttpSession&) = delete;

    // As HttpGet, over the kept connection where one is open.
    HttpGetResult Get(const CString& url, long long from, long long to, const HttpGetOptions& options,
                      const std::function<bool(const void*, size_t)>& sink);
    // Closes the connection; the next Get makes a new one.
    void Close();

private:
    struct Client;
    std::unique_ptr<Client> m_client;
};
