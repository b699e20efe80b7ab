#include "view2d/LHttpClient.h"

#include "api/framework/ZeltoTrace.h"
#include "inet/HttpRequest.h"

#include <vector>

namespace lhttpclient {

CString KeywordText(CString text)
{
    text.Remove(L'$');
    text.Trim();
    return text;
}

} // namespace lhttpclient

CLHttpClient::CLHttpClient(DWORD readBufferSize, DWORD connections)
    : CLBaseClient(readBufferSize), m_connections(connections > 1 ? 1 : connections)
{
    if (m_connections != 0)
        m_slot = std::make_unique<std::mutex>();
}

CLHttpClient::~CLHttpClient() = default;

int CLHttpClient::Connect(const CString& server, unsigned short port, const CString& user, const CString& password)
{
    m_server = server;
    m_user = user;
    m_password = password;
    m_connected = 1;
    m_port = port;
    return server.IsEmpty() || port == 0 ? 0 : 1;
}

int CLHttpClient::Get(const CString& object, void* context, LClientReceive receive, DWORD extraFlags)
{
    if (receive == nullptr || !m_slot || m_connected == 0 || m_server.IsEmpty() || m_port == 0) {
        if (receive != nullptr)
            SetLastError(L"Error: No connection to the server");
        return 0;
    }
    std::lock_guard<std::mutex> held(*m_slot);
    HttpRequestOptions options;
    options.caFile = m_caFile;
    options.connectTimeoutMs = kTimeoutMs;
    options.stallTimeoutMs = kTimeoutMs;
    CHttpRequest request;
    if (!request.Open(m_server, m_port, (extraFlags & kSecureFlag) != 0, L"GET", object, CString(), options) ||
        !request.SendRequest()) {
        ZeltoTraceEx(L"CLHTTPCLIENT Internet Exception: %d\n", 0);
        SetLastError(request.GetError());
        return 0;
    }
    if (request.GetStatusCode() >= 300) {
        CString text;
        text.Format(L"Error: Invalid URL - %s/%s", static_cast<LPCWSTR>(m_server), static_cast<LPCWSTR>(object));
        SetLastError(text);
        return 0;
    }
    return ReadBody(request, context, receive);
}

int CLHttpClient::ReadBody(CHttpRequest& request, void* context, LClientReceive receive)
{
    const long long announced = request.GetContentLength();
    const DWORD length = announced > 0 && announced <= 0xFFFFFFFFLL ? static_cast<DWORD>(announced) : 0;
    std::vector<BYTE> buffer(m_readBufferSize > 0 ? m_readBufferSize : 1);
    long long total = 0;
    int first = 1;
    for (;;) {
        // A short read is not the end: the chunk takes whatever fills the buffer.
        size_t n = 0;
        while (n < buffer.size()) {
            const size_t got = request.Read(buffer.data() + n, buffer.size() - n);
            if (got == 0)
                break;
            n += got;
        }
        if (n == 0)
            break;
        total += static_cast<long long>(n);
        const int last = n < buffer.size() || total == announced ? 1 : 0;
        if (receive(buffer.data(), static_cast<DWORD>(n), first, last, context, length) == 0) {
            SetLastError(L"Error: The transfer was stopped");
            return 0;
        }
        first = 0;
    }
    if (request.IsFailed() || !request.IsComplete()) {
        SetLastError(request.IsFailed() ? request.GetError() : CString(L"Error: The answer ended early"));
        return 0;
    }
    return 1;
}

CString CLHttpClient::GetVersionInfo()
{
    static const CString text = lhttpclient::KeywordText(L"$Workfile: clhttpclient $") + L", " +
                                lhttpclient::KeywordText(L"$Revision: 4 $") + L", " +
                                lhttpclient::KeywordText(L"$Date: 07-11-27 3:55p $");
    return text;
}
