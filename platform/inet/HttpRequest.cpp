#include "inet/HttpRequest.h"

#include "inet/CurlKeptHandles.h"
#include "inet/CurlLibrary.h"

#include "base/CodePage.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace httprequest {

using Clock = std::chrono::steady_clock;

// Body bytes held for the reader before the transfer is paused: a few of libcurl's reads, small
// enough to stay a heap block instead of memory mapped, and faulted in, for each request.
constexpr size_t kHeldReplyBytes = 1 << 16;
// libcurl's reads of the reply, as large as curl's own program takes them (its default is 16 KB,
// eight reads and callbacks for a CT slice); with the bytes held, still below the size malloc
// maps.
constexpr long kReplyReadBytes = 60 * 1024;
// A certificate store built from the system's authorities is kept this long by the multi handle
// it was built in; a file of the caller's own is read afresh for every connection, so that a
// file written over at the same path is never trusted from memory.
constexpr long kSystemStoreSeconds = 300;

std::string ToUtf8(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_UTF8);
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimmedValue(const std::string& line, size_t from)
{
    const size_t first = line.find_first_not_of(" \t", from);
    const size_t last = line.find_last_not_of(" \t\r\n");
    return first == std::string::npos || last < first ? std::string() : line.substr(first, last - first + 1);
}

} // namespace httprequest

struct CHttpRequest::State {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    bool attached = false;
    std::string url, agent, caFile, noProxy;
    std::vector<std::string> headerNames;
    long stallTimeoutMs = 60000;
    httprequest::Clock::time_point lastActivity = httprequest::Clock::now();

    // The caller's bytes of the Write in progress (it blocks until libcurl took them all).
    const char* outgoing = nullptr;
    size_t outgoingSize = 0;
    size_t outgoingTaken = 0;
    long long announced = 0;
    long long written = 0;
    bool sendPaused = false;

    long status = 0;
    std::string contentType;
    std::string location;
    long long contentLength = -1;
    bool headersDone = false;

    std::string incoming;
    size_t incomingTaken = 0;
    long long bodyBytes = 0;
    bool receivePaused = false;

    bool done = false;
    CURLcode result = CURLE_OK;
    bool failed = false;
    CString error;
    char message[CURL_ERROR_SIZE] = {};

    ~State()
    {
        if (multi != nullptr && easy != nullptr && attached)
            curl_multi_remove_handle(multi, easy);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        // Lent for this request only; back once the easy handle is out of it.
        CCurlKeptHandles::GiveBackMulti(multi);
        curl_slist_free_all(headers);
    }

    void Fail(const CString& why)
    {
        if (!failed)
            error = why;
        failed = true;
    }

    static size_t OnSend(char* buffer, size_t size, size_t count, void* user);
    static size_t OnReceive(char* bytes, size_t size, size_t count, void* user);
    static size_t OnHeader(char* bytes, size_t size, size_t count, void* user);

    bool Attach();
    // One round of the transfer: moves what can move without waiting.
    void Step();
    // Waits a little for the socket.
    void Wait();
    template <typename Until> bool DriveUntil(Until until);
    // Until the final status line and headers are in; false when they do not come.
    bool WaitForReplyHeaders();
};

size_t CHttpRequest::State::OnSend(char* buffer, size_t size, size_t count, void* user)
{
    auto* s = static_cast<State*>(user);
    const size_t available = s->outgoingSize - s->outgoingTaken;
    if (available == 0) {
        s->sendPaused = true;
        return CURL_READFUNC_PAUSE;
    }
    const size_t n = std::min(available, size * count);
    std::memcpy(buffer, s->outgoing + s->outgoingTaken, n);
    s->outgoingTaken += n;
    s->lastActivity = httprequest::Clock::now();
    return n;
}

size_t CHttpRequest::State::OnReceive(char* bytes, size_t size, size_t count, void* user)
{
    auto* s = static_cast<State*>(user);
    const size_t n = size * count;
    if (s->incoming.size() - s->incomingTaken >= httprequest::kHeldReplyBytes) {
        s->receivePaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    s->incoming.append(bytes, n);
    s->bodyBytes += static_cast<long long>(n);
    s->lastActivity = httprequest::Clock::now();
    return n;
}

size_t CHttpRequest::State::OnHeader(char* bytes, size_t size, size_t count, void* user)
{
    auto* s = static_cast<State*>(user);
    const size_t n = size * count;
    s->lastActivity = httprequest::Clock::now();
    const std::string line(bytes, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after an interim answer) starts a new header block.
        const size_t blank = line.find(' ');
        s->status = blank == std::string::npos ? 0 : std::strtol(line.c_str() + blank + 1, nullptr, 10);
        s->contentType.clear();
        s->location.clear();
        s->contentLength = -1;
        return n;
    }
    if (line == "\r\n" || line == "\n") {
        if (s->status >= 200)
            s->headersDone = true;
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return n;
    const std::string name = httprequest::LowerCase(line.substr(0, colon));
    if (name == "content-type") {
        s->contentType = httprequest::TrimmedValue(line, colon + 1);
    } else if (name == "location") {
        s->location = httprequest::TrimmedValue(line, colon + 1);
    } else if (name == "content-length") {
        const std::string value = httprequest::TrimmedValue(line, colon + 1);
        char* end = nullptr;
        const long long length = std::strtoll(value.c_str(), &end, 10);
        s->contentLength = !value.empty() && end != nullptr && *end == '\0' && length >= 0 ? length : -1;
    }
    return n;
}

bool CHttpRequest::State::Attach()
{
    curl_slist* list = curl_slist_append(headers, "Expect:");
    if (list != nullptr)
        headers = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        Fail(L"The HTTP client cannot start");
        return false;
    }
    attached = true;
    lastActivity = httprequest::Clock::now();
    return true;
}

void CHttpRequest::State::Wait()
{
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
}

void CHttpRequest::State::Step()
{
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) {
            done = true;
            result = msg->data.result;
        }
    if (done && result != CURLE_OK)
        Fail(CString(base::ToWide(message[0] ? message : curl_easy_strerror(result), CP_UTF8).c_str()));
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(httprequest::Clock::now() - lastActivity);
    // A paused transfer waits for the caller, not for the server.
    if (!done && !sendPaused && !receivePaused && quiet.count() > stallTimeoutMs)
        Fail(L"The server stopped answering");
}

bool CHttpRequest::State::WaitForReplyHeaders()
{
    if (!DriveUntil([this] { return headersDone; }))
        return false;
    if (!headersDone)
        Fail(L"The server sent no answer");
    return !failed;
}

template <typename Until> bool CHttpRequest::State::DriveUntil(Until until)
{
    // What can move moves first; only then is the socket waited for.
    while (!failed && !until()) {
        if (done)
            return until();
        Step();
        if (!failed && !done && !until())
            Wait();
    }
    return !failed;
}

CHttpRequest::CHttpRequest() : m_state(std::make_unique<State>()) {}
CHttpRequest::~CHttpRequest() = default;

bool CHttpRequest::Open(const CString& server, unsigned short port, bool secure, const CString& verb,
                        const CString& objectPath, const CString& acceptTypes, const HttpRequestOptions& options)
{
    State& s = *m_state;
    if (!CCurlLibrary::Started() || (s.easy = curl_easy_init()) == nullptr ||
        (s.multi = CCurlKeptHandles::TakeMulti()) == nullptr) {
        s.Fail(CCurlLibrary::StartError());
        return false;
    }
    std::string host = httprequest::ToUtf8(server);
    std::string path = httprequest::ToUtf8(objectPath);
    if (host.empty() || host.find_first_of("/?#@ \r\n") != std::string::npos ||
        path.find_first_of(" \r\n") != std::string::npos) {
        s.Fail(L"The server or the object path is not usable");
        return false;
    }
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    if (path.empty() || path[0] != '/')
        path.insert(0, "/");
    s.url = std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port) + path;
    s.agent = httprequest::ToUtf8(options.userAgent);
    s.caFile = httprequest::ToUtf8(options.caFile);
    s.stallTimeoutMs = options.stallTimeoutMs;
    CURL* c = s.easy;
    curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, s.caFile.empty() ? httprequest::kSystemStoreSeconds : 0L);
    // Host names and TLS sessions are the process's; the connection is this request's alone and
    // closes with it.
    if (CURLSH* share = CCurlKeptHandles::Share())
        curl_easy_setopt(c, CURLOPT_SHARE, share);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The system's proxy settings hold, but this machine itself is never reached through one.
    s.noProxy = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* more = std::getenv(name); more != nullptr && *more != '\0')
            s.noProxy += std::string(",") + more;
    curl_easy_setopt(c, CURLOPT_NOPROXY, s.noProxy.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, s.message);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, State::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, httprequest::kReplyReadBytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, State::OnReceive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &s);
    if (!s.agent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, s.agent.c_str());
    const std::string verbName = httprequest::LowerCase(httprequest::ToUtf8(verb));
    if (verbName == "post") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
    } else if (verbName == "get") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        s.Fail(L"Only GET and POST requests are made");
        return false;
    }
    // Every request goes to the server itself: nothing on the way may answer from a cache.
    AddRequestHeaders(L"Cache-Control: no-cache");
    AddRequestHeaders(L"Pragma: no-cache");
    // No accept types: no Accept header at all (libcurl would send its own).
    AddRequestHeaders(acceptTypes.IsEmpty() ? CString(L"Accept:") : L"Accept: " + acceptTypes);
    return true;
}

void CHttpRequest::AddRequestHeaders(const CString& line)
{
    State& s = *m_state;
    std::string text = httprequest::ToUtf8(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const size_t colon = text.find(':');
    // A line break inside would start a header of its own.
    if (colon == std::string::npos || colon == 0 || text.find_first_of("\r\n") != std::string::npos)
        return;
    const std::string name = httprequest::LowerCase(text.substr(0, colon));
    if (std::find(s.headerNames.begin(), s.headerNames.end(), name) != s.headerNames.end())
        return;
    if (curl_slist* list = curl_slist_append(s.headers, text.c_str())) {
        s.headers = list;
        s.headerNames.push_back(name);
    }
}

bool CHttpRequest::SendRequestEx(long long totalLength)
{
    State& s = *m_state;
    if (s.failed || s.attached || totalLength < 0)
        return false;
    s.announced = totalLength;
    curl_easy_setopt(s.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(totalLength));
    curl_easy_setopt(s.easy, CURLOPT_READFUNCTION, State::OnSend);
    curl_easy_setopt(s.easy, CURLOPT_READDATA, &s);
    // Large bodies go in large writes.
    curl_easy_setopt(s.easy, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);
    if (!s.Attach())
        return false;
    // Started once the connection stands and libcurl asks for the body.
    return s.DriveUntil([&s] { return s.sendPaused || s.headersDone || s.done; });
}

bool CHttpRequest::Write(const void* bytes, size_t count)
{
    State& s = *m_state;
    if (s.failed || !s.attached)
        return false;
    if (s.written + static_cast<long long>(count) > s.announced) {
        s.Fail(L"More body than announced");
        return false;
    }
    s.outgoing = static_cast<const char*>(bytes);
    s.outgoingSize = count;
    s.outgoingTaken = 0;
    s.written += static_cast<long long>(count);
    if (s.sendPaused) {
        s.sendPaused = false;
        curl_easy_pause(s.easy, CURLPAUSE_CONT);
    }
    const bool moved = s.DriveUntil([&s] { return s.outgoingTaken == s.outgoingSize || s.headersDone; });
    const bool allTaken = s.outgoingTaken == s.outgoingSize;
    // The bytes stay the caller's: libcurl must not ask for them after this returns.
    s.outgoing = nullptr;
    s.outgoingSize = s.outgoingTaken = 0;
    if (moved && !allTaken && s.done)
        s.Fail(L"The server closed the connection before the body was sent");
    return moved && !s.failed;
}

bool CHttpRequest::EndRequest()
{
    State& s = *m_state;
    if (s.failed || !s.attached)
        return false;
    if (s.written != s.announced) {
        s.Fail(L"The body is shorter than announced");
        return false;
    }
    return s.WaitForReplyHeaders();
}

bool CHttpRequest::SendRequest()
{
    State& s = *m_state;
    if (s.failed || s.attached || !s.Attach())
        return false;
    return s.WaitForReplyHeaders();
}

long CHttpRequest::GetStatusCode() const
{
    return m_state->headersDone ? m_state->status : 0;
}

CString CHttpRequest::GetContentType() const
{
    return CString(base::ToWide(m_state->contentType, CP_UTF8).c_str());
}

CString CHttpRequest::GetLocation() const
{
    return CString(base::ToWide(m_state->location, CP_UTF8).c_str());
}

long long CHttpRequest::GetContentLength() const
{
    return m_state->contentLength;
}

size_t CHttpRequest::Read(void* buffer, size_t count)
{
    State& s = *m_state;
    if (!s.attached || !s.headersDone || count == 0)
        return 0;
    while (true) {
        const size_t pending = s.incoming.size() - s.incomingTaken;
        if (pending > 0) {
            const size_t n = std::min(pending, count);
            std::memcpy(buffer, s.incoming.data() + s.incomingTaken, n);
            s.incomingTaken += n;
            if (s.incomingTaken == s.incoming.size()) {
                s.incoming.clear();
                s.incomingTaken = 0;
            }
            return n;
        }
        if (s.receivePaused) {
            s.receivePaused = false;
            s.lastActivity = httprequest::Clock::now();
            curl_easy_pause(s.easy, CURLPAUSE_CONT);
            continue;
        }
        if (s.done || s.failed)
            return 0;
        s.Step();
        if (s.incoming.size() == s.incomingTaken && !s.done && !s.failed && !s.receivePaused)
            s.Wait();
    }
}

bool CHttpRequest::IsComplete() const
{
    const State& s = *m_state;
    return s.done && !s.failed && s.result == CURLE_OK && (s.contentLength < 0 || s.bodyBytes == s.contentLength);
}

bool CHttpRequest::IsFailed() const
{
    return m_state->failed;
}

const CString& CHttpRequest::GetError() const
{
    return m_state->error;
}
