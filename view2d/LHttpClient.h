// An HTTP client of at most one connection to one server, over the platform's request steps:
// each Get sends one GET and streams the body to the caller's receive function in chunks of
// the read buffer's size. A redirect to the same scheme and server is followed over a new
// connection, at most kMaxRedirects times; an authentication challenge fails. Requests on
// one client are serialised.
#pragma once

#include "view2d/LBaseClient.h"

namespace lhttpclient {
// Where a request goes; a redirect changes it.
struct Target {
    bool secure = false;
    CString server;
    unsigned short port = 0;
    CString object;
};
} // namespace lhttpclient

class CHttpRequest;

#include <memory>
#include <mutex>

class CLHttpClient : public CLBaseClient {
public:
    // The request goes over TLS, the peer verified.
    static constexpr DWORD kSecureFlag = 0x00800000;
    // Every wait of a request (connect, send, receive) is bounded by this.
    static constexpr long kTimeoutMs = 10000;
    static constexpr int kMaxRedirects = 5;

    // connections is capped at 1; 0 makes a client that cannot send.
    CLHttpClient(DWORD readBufferSize, DWORD connections);
    ~CLHttpClient() override;

    // 1 with the server, port and login kept for the requests; 0 for an empty server.
    int Connect(const CString& server, unsigned short port, const CString& user, const CString& password);
    int Get(const CString& object, void* context, LClientReceive receive, DWORD extraFlags) override;
    CString GetVersionInfo() override;
    // PEM file of the authorities an https peer must chain to; empty: the system's store.
    void SetCAFile(const CString& path) { m_caFile = path; }

private:
    bool Send(CHttpRequest& request, const lhttpclient::Target& target) const;
    int ReadBody(CHttpRequest& request, void* context, LClientReceive receive);

    DWORD m_connections;
    std::unique_ptr<std::mutex> m_slot;
    int m_connected = 0;
    unsigned short m_port = 0;
    CString m_caFile;
};
