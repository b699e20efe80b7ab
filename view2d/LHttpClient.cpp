/*
 * Fetches one object per Get from the server given to Connect and streams its body to the caller's
 * function. Connect only stores the address; Get holds the lock while it sends a request, reads
 * the status and then follows a redirect, sets an error text or hands over to ReadBody. The Target
 * is local to one Get, so a redirect does not change the server or port used by the next.
 */
#include "view2d/LHttpClient.h"

#include "api/framework/ZeltoTrace.h"
#include "inet/HttpRequest.h"
#include "inet/HttpUrl.h"

#include <vector>

namespace lhttpclient {

// Strips the keyword marks: \"$Revision: 4 $\" becomes \"Revision: 4\".
CString KeywordText(CString text)
{
    text.Remove(L'$');
    text.Trim();
    return text;
}

// Where a redirect leads, from its Location line: a path on the same server, or an address of
// the same scheme and server (another port allowed). Anything else is refused; the texts never
// repeat the address, which may carry a login.
bool FollowLocation(const CString& location, Target& target, CString& error)
{
    if (location.IsEmpty()) {
        error = L"Error: Site redirects with no new location";
        return false;
    }
    // A single leading slash is a path on this server. Two slashes begin a server name, so they
    // are left to the address check below.
    if (location[0] == L'/' && (location.GetLength() == 1 || location[1] != L'/')) {
        target.object = location;
        return true;
    }
    CString address = location;
    if (address.Left(2) == L"//")
        address = (target.secure ? L"https:" : L"http:") + address;
    if (address.Find(L"://") < 0) {
        // A path relative to the object's folder.
        CString path = target.object.SpanExcluding(L"?");
        target.object = path.Left(path.ReverseFind(L'/') + 1) + location;
        if (target.object.IsEmpty() || target.object[0] != L'/')
            target.object = L"/" + target.object;
        return true;
    }
    HttpUrlParts parts;
    if (!SplitHttpUrl(address, parts)) {
        error = L"Error: Site redirects to an address that cannot be used";
        return false;
    }
    // The scheme must stay the same, so a request begun over TLS is not led to plain http.
    if (parts.secure != target.secure || parts.server.CompareNoCase(target.server) != 0) {
        error = L"Error: Site redirects to another server";
        return false;
    }
    target.port = parts.port;
    target.object = parts.object;
    return true;
}

} // namespace lhttpclient

CLHttpClient::CLHttpClient(DWORD readBufferSize, DWORD connections)
    : CLBaseClient(readBufferSize), m_connections(connections > 1 ? 1 : connections)
{
    // With 0 connections there is no mutex, and Get takes its absence as a client that cannot
    // send.
    if (m_connections != 0)
        m_slot = std::make_unique<std::mutex>();
}

CLHttpClient::~CLHttpClient() = default;

// Sends nothing. The values are kept even when the answer is 0; Get tests the server and port
// again.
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
    // Held over all redirects and the whole body. The receive function runs under it and must not
    // call Get on the same client, as the mutex is not recursive.
    std::lock_guard<std::mutex> held(*m_slot);
    lhttpclient::Target target{(extraFlags & kSecureFlag) != 0, m_server, m_port, object};
    // Hops 0 to 4 may follow a redirect, so at most six requests are sent. A redirect answered to
    // the sixth falls through to the status error below.
    for (int hop = 0;; ++hop) {
        CHttpRequest request;
        if (!Send(request, target)) {
            ZeltoTraceEx(L"CLHTTPCLIENT Internet Exception: %d\n", 0);
            SetLastError(request.GetError());
            return 0;
        }
        const long status = request.GetStatusCode();
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        CString text;
        if (redirect && hop < kMaxRedirects) {
            if (!lhttpclient::FollowLocation(request.GetLocation(), target, text)) {
                SetLastError(text);
                return 0;
            }
            continue;
        }
        // After a redirect only 200 is accepted; a first answer may have any status below 300.
        if (hop > 0 && status != 200) {
            text.Format(L"Error: Got status code %ld", status);
        } else if (status == 401) {
            // No password is asked for here: the archive's WADO service takes none.
            text = L"Access denied: Invalid password";
        } else if (status >= 300) {
            text.Format(L"Error: Invalid URL - %s/%s", static_cast<LPCWSTR>(m_server), static_cast<LPCWSTR>(object));
        } else {
            return ReadBody(request, context, receive);
        }
        SetLastError(text);
        return 0;
    }
}

// False when either step fails; the reason stays in the request, where Get reads it.
bool CLHttpClient::Send(CHttpRequest& request, const lhttpclient::Target& target) const
{
    HttpRequestOptions options;
    options.caFile = m_caFile;
    options.connectTimeoutMs = kTimeoutMs;
    options.stallTimeoutMs = kTimeoutMs;
    return request.Open(target.server, target.port, target.secure, L"GET", target.object, CString(), options) &&
           request.SendRequest();
}

// Only an answer of 1 means that the whole body arrived. On 0 the receive function may already
// have had chunks, which the caller must discard or treat as partial. An empty body makes no call
// to it.
int CLHttpClient::ReadBody(CHttpRequest& request, void* context, LClientReceive receive)
{
    const long long announced = request.GetContentLength();
    // A length that is unknown or does not fit a DWORD is passed on as 0.
    const DWORD length = announced > 0 && announced <= 0xFFFFFFFFLL ? static_cast<DWORD>(announced) : 0;
    // At least one byte, as an empty buffer would end the loop before anything was read.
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
        // With a buffer of 4096 and 10000 bytes announced, the chunks are 4096, 4096 and 1808, the
        // short one being last. With 8192 announced, the second chunk is full but reaches the
        // total, so it is marked last.
        const int last = n < buffer.size() || total == announced ? 1 : 0;
        if (receive(buffer.data(), static_cast<DWORD>(n), first, last, context, length) == 0) {
            SetLastError(L"Error: The transfer was stopped");
            return 0;
        }
        first = 0;
    }
    // A read of 0 ends the loop for a finished body and a broken one alike; this tells them apart.
    if (request.IsFailed() || !request.IsComplete()) {
        SetLastError(request.IsFailed() ? request.GetError() : CString(L"Error: The answer ended early"));
        return 0;
    }
    return 1;
}

// The text is built on the first call and kept for later ones.
CString CLHttpClient::GetVersionInfo()
{
    static const CString text = lhttpclient::KeywordText(L"$Workfile: clhttpclient $") + L", " +
                                lhttpclient::KeywordText(L"$Revision: 4 $") + L", " +
                                lhttpclient::KeywordText(L"$Date: 07-11-27 3:55p $");
    return text;
}
