// GETs that keep their connections open: a transfer to a host the pool has reached before goes
// over the connection (and TLS session) already made, instead of a new connection and handshake
// per request. Any thread may use the pool; each transfer borrows an idle client or makes one.
#pragma once

#include "inet/HttpGet.h"
#include "inet/InetExport.h"

#include <memory>

class PLATFORM_INET_EXPORT CHttpConnectionPool {
public:
    // Idle clients beyond this many are closed when their transfer ends.
    static constexpr size_t kIdleClients = 4;

    CHttpConnectionPool();
    ~CHttpConnectionPool();
    CHttpConnectionPool(const CHttpConnectionPool&) = delete;
    CHttpConnectionPool& operator=(const CHttpConnectionPool&) = delete;

    // As HttpGet, over a kept connection where one to the host is open.
    HttpGetResult Get(const CString& url, long long from, long long to, const HttpGetOptions& options,
                      const std::function<bool(const void*, size_t)>& sink);
    // Closes every idle connection.
    void CloseIdle();

private:
    struct Clients;
    std::unique_ptr<Clients> m_clients;
};
