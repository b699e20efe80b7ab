/*
 * Runs FTP operations over TLS on one curl easy handle, which keeps the control connection from
 * one operation to the next. An operation puts an Exchange on its stack and hands Impl::Run a URL
 * and a function that sets its own options; Run adds the shared options, performs the transfer and
 * turns the outcome into an FtpStatus. Meanwhile the callbacks fill the Exchange with replies,
 * listing bytes and the reason for an early end. Connect has to succeed first: without an Impl the
 * other operations return a failed status and send nothing.
 */
#include "inet/FtpClient.h"

#include "inet/CurlLibrary.h"

#include "base/CodePage.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <string>

namespace ftpclient {

// The receive buffer asked of curl for a file's transfer, in bytes: fewer calls for large files.
constexpr long kTransferBufferBytes = 262144L;

std::string Utf8(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_UTF8);
}

CString Wide(const std::string& text)
{
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

// Owns a curl list. Curl does not copy the lists it is given, so an Slist has to be declared
// outside the call to Run that uses it.
struct Slist {
    curl_slist* list = nullptr;
    ~Slist()
    {
        if (list)
            curl_slist_free_all(list);
    }
    void Append(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// What one operation collects from curl's callbacks.
struct Exchange {
    using Clock = std::chrono::steady_clock;
    std::string replies; // the server's reply lines of the control connection
    std::string body;    // a listing
    // Borrowed from the caller for the length of one Run. Without a sink, received data is taken
    // for a listing and goes to body.
    const std::function<bool(const void*, size_t)>* sink = nullptr;
    const std::function<long(void*, size_t)>* source = nullptr;
    // Set when the caller's sink or source ends the transfer; stalled is set when the server has
    // been silent too long. Curl's result code alone does not tell these apart.
    bool stopped = false;
    bool stalled = false;
    long stallMs = 30000;
    Clock::time_point lastByte = Clock::now();
    long long length = -1; // of the file, as the server told it
};

// Receives the control connection's lines. Past 64 KB they are dropped but still counted as taken,
// since returning less would make curl abort the transfer. The size is checked before appending,
// so the last line kept may go over the limit.
size_t OnReply(char* bytes, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->lastByte = Exchange::Clock::now();
    if (exchange->replies.size() < 65536)
        exchange->replies.append(bytes, size * count);
    return size * count;
}

// Returning fewer bytes than were offered makes curl end the transfer with a write error. That
// happens for a listing over 64 MB and for a sink that returns false; only the second sets
// stopped.
size_t OnData(char* bytes, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    const size_t length = size * count;
    exchange->lastByte = Exchange::Clock::now();
    if (!exchange->sink) {
        if (exchange->body.size() + length > (64u << 20))
            return 0; // a listing beyond reason
        exchange->body.append(bytes, length);
        return length;
    }
    if (!(*exchange->sink)(bytes, length)) {
        exchange->stopped = true;
        return 0;
    }
    return length;
}

// The source returns how many bytes it wrote into the buffer: 0 ends the upload normally, a
// negative number aborts it.
size_t OnRead(char* bytes, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->lastByte = Exchange::Clock::now();
    const long got = (*exchange->source)(bytes, size * count);
    if (got < 0) {
        exchange->stopped = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(got);
}

// Curl calls this regularly even when no data moves, which is what lets a silent server be
// noticed. With a limit of 30000 ms, 30000 ms of quiet goes on and 30001 aborts; any reply or data
// resets the count.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* exchange = static_cast<Exchange*>(user);
    const auto quiet =
        std::chrono::duration_cast<std::chrono::milliseconds>(Exchange::Clock::now() - exchange->lastByte);
    if (quiet.count() > exchange->stallMs) {
        exchange->stalled = true;
        return 1;
    }
    return 0;
}

// Connection is meant broadly here: failed TLS, a refused login and a file cut short count as
// well. An abort by callback is listed for the sake of stalls; Run rules out aborts the caller
// asked for.
bool IsConnectionFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_LOGIN_DENIED:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    default:
        return false;
    }
}

// The last complete reply line's code ("257 ..."), 0 when none.
long LastReplyCode(const std::string& replies, std::string* text = nullptr)
{
    long code = 0;
    size_t start = 0;
    while (start < replies.size()) {
        size_t end = replies.find('\n', start);
        if (end == std::string::npos)
            end = replies.size();
        const std::string line = replies.substr(start, end - start);
        // A space in the fourth place marks the end of a reply, a hyphen a line with more to
        // follow: "230-Welcome" is passed over and "230 Logged in" gives 230. Later matches
        // replace earlier ones, so the last one stays.
        if (line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) && line[3] == ' ') {
            code = std::strtol(line.substr(0, 3).c_str(), nullptr, 10);
            if (text)
                *text = line;
        }
        start = end + 1;
    }
    return code;
}

} // namespace ftpclient

// What a connection needs to be used again: the handle and the settings that Run applies anew each
// time. CFtpClient holds one only after a successful Connect.
struct CFtpClient::Impl {
    struct Free {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };
    std::unique_ptr<CURL, Free> curl;
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    std::string caFile;
    FtpOptions options;

    // Sets what every operation shares and runs it; the handle keeps the control connection.
    FtpStatus Run(const std::string& url, ftpclient::Exchange& exchange, const std::function<void(CURL*)>& extra)
    {
        using namespace ftpclient;
        CURL* c = curl.get();
        // A reset clears the options but leaves live connections open, so nothing set for the
        // previous operation carries over and the login is still used.
        curl_easy_reset(c);
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        // TLS is required for both control and data connections; if the server refuses it, curl
        // fails with CURLE_USE_SSL_FAILED, reported as noTls.
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
        // The asterisk matches any host, so proxies named in the environment are not used either.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
        // Keeps curl from using signals for its timeouts, which would not suit a process with
        // several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        // The full path goes into the file command itself instead of a CWD for each folder.
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        // The hyphen lets curl choose this machine's address for the server to connect back to.
        if (options.active)
            curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnReply);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &exchange);
        exchange.stallMs = options.stallTimeoutMs;
        // The quiet time is counted from here, not from when the Exchange was made.
        exchange.lastByte = Exchange::Clock::now();
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &exchange);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
        // The operation's own options come after the shared ones, so they win where both set the
        // same.
        extra(c);
        const CURLcode done = curl_easy_perform(c);
        long reply = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
        curl_off_t length = -1;
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        exchange.length = static_cast<long long>(length);
        FtpStatus status;
        // When curl has no response code, the last one is read from the collected replies.
        status.reply = reply ? reply : LastReplyCode(exchange.replies);
        status.ok = done == CURLE_OK;
        if (!status.ok) {
            status.stopped = exchange.stopped;
            status.noTls = done == CURLE_USE_SSL_FAILED;
            // A stall ends as an abort by callback, just as a source that gives up does; stopped
            // keeps the caller's own choice from being reported as a lost connection.
            status.connectionError = !exchange.stopped && (IsConnectionFailure(done) || exchange.stalled);
            // Curl's message for this transfer is preferred; the general text for the code stands
            // in when it is empty.
            status.error = Wide(message[0] ? message : curl_easy_strerror(done));
        }
        // The options point into this frame: none may outlive it on the kept handle.
        curl_easy_reset(c);
        return status;
    }

    std::string Url(const CString& path) const { return UrlOf(host, port, path); }
};

CFtpClient::CFtpClient() = default;

CFtpClient::~CFtpClient() = default;

std::string CFtpClient::UrlOf(const std::string& host, int port, const CString& path)
{
    std::string url = "ftp://";
    // An IPv6 address has colons of its own and needs brackets to keep them apart from the port.
    url += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    url += ":" + std::to_string(port) + "/";
    const std::string text = ftpclient::Utf8(path);
    static const char hex[] = "0123456789ABCDEF";
    size_t i = 0;
    // The slash after the port only separates host and path, so a path from the server's root
    // needs its own slash encoded. Without it the path would be taken from the login folder.
    if (!text.empty() && text[0] == '/') {
        url += "%2F";
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Works on UTF-8 bytes, so one letter outside ASCII becomes several escapes. Later slashes
        // stay as they are, to separate folders.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

FtpStatus CFtpClient::Connect(const CString& host, int port, const CString& user, const CString& password,
                              const FtpOptions& options)
{
    // The old connection goes first, so a failed Connect leaves the client disconnected rather
    // than on its former server.
    Disconnect();
    FtpStatus status;
    if (!CCurlLibrary::Started()) {
        status.error = CCurlLibrary::StartError();
        status.connectionError = true;
        return status;
    }
    auto impl = std::make_unique<Impl>();
    impl->curl.reset(curl_easy_init());
    if (!impl->curl) {
        status.error = L"No transfer handle";
        status.connectionError = true;
        return status;
    }
    impl->host = ftpclient::Utf8(host);
    impl->port = port;
    impl->user = ftpclient::Utf8(user.IsEmpty() ? CString(L"anonymous") : user);
    impl->password = ftpclient::Utf8(password);
    impl->caFile = ftpclient::Utf8(options.caFile);
    impl->options = options;
    ftpclient::Exchange exchange;
    // Without a body the run only connects and logs in, which tests host, TLS and password before
    // the Impl is kept.
    status = impl->Run(impl->Url(L"/"), exchange, [](CURL* c) { curl_easy_setopt(c, CURLOPT_NOBODY, 1L); });
    // Any failure at this stage counts as a connection error, whatever Run made of it.
    if (status.ok)
        m_impl = std::move(impl);
    else
        status.connectionError = true;
    return status;
}

void CFtpClient::Disconnect()
{
    // Destroying the Impl cleans up its easy handle, which closes the control connection.
    m_impl.reset();
}

FtpStatus CFtpClient::ChangeDir(const CString& path, CString& current)
{
    if (!m_impl)
        return FtpStatus{false, true};
    ftpclient::Exchange exchange;
    ftpclient::Slist commands;
    commands.Append("CWD " + ftpclient::Utf8(path));
    commands.Append("PWD");
    FtpStatus status = m_impl->Run(m_impl->Url(L"/"), exchange, [&](CURL* c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        // Curl sends these in order before the transfer and fails at the first one refused, so PWD
        // is only asked after CWD has worked.
        curl_easy_setopt(c, CURLOPT_QUOTE, commands.list);
    });
    std::string line;
    if (status.ok && ftpclient::LastReplyCode(exchange.replies, &line) == 257) {
        // 257 "<folder>" with doubled quotation marks inside
        const size_t open = line.find('"');
        std::string folder;
        // Without an opening quotation mark the loop starts at the end of the line and the folder
        // stays empty. In 257 "/a""b" the doubled mark gives one, so the folder is /a"b; a single
        // mark ends it.
        for (size_t i = open == std::string::npos ? line.size() : open + 1; i < line.size(); ++i) {
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    folder += '"';
                    ++i;
                    continue;
                }
                break;
            }
            folder += line[i];
        }
        current = ftpclient::Wide(folder);
    } else if (status.ok) {
        // Without a 257 as the last reply, the path asked for is taken as the current folder.
        current = path;
    }
    return status;
}

FtpStatus CFtpClient::Commands(const std::vector<CString>& commands)
{
    if (!m_impl)
        return FtpStatus{false, true};
    ftpclient::Exchange exchange;
    ftpclient::Slist list;
    for (const CString& command : commands) {
        const std::string line = ftpclient::Utf8(command);
        // A line break would make the server read one entry as two commands. The return comes
        // before Run, so the commands ahead of it in the list are not sent either.
        if (line.find_first_of("\r\n") != std::string::npos)
            return FtpStatus{false, false, false, false, 0, L"A command holds a line break"};
        list.Append(line);
    }
    return m_impl->Run(m_impl->Url(L"/"), exchange, [&](CURL* c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_QUOTE, list.list);
    });
}

namespace ftpclient {

// "YYYYMMDDHHMMSS[.sss]" in UTC.
time_t TimeOfFact(const std::string& text)
{
    // Too short for a full date and time: 0 stands for an unknown time.
    if (text.size() < 14)
        return 0;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so "20240305101530" gives year 124, month
    // 2, day 5. A fraction of a second is ignored.
    tm.tm_year = std::atoi(text.substr(0, 4).c_str()) - 1900;
    tm.tm_mon = std::atoi(text.substr(4, 2).c_str()) - 1;
    tm.tm_mday = std::atoi(text.substr(6, 2).c_str());
    tm.tm_hour = std::atoi(text.substr(8, 2).c_str());
    tm.tm_min = std::atoi(text.substr(10, 2).c_str());
    tm.tm_sec = std::atoi(text.substr(12, 2).c_str());
    // Reads the fields as UTC; mktime would shift them by the local time zone.
    return ::timegm(&tm);
}

// One MLSD line: "fact=value;fact=value; name".
bool EntryOfLine(std::string line, FtpEntry& entry)
{
    // List splits at line feeds, which leaves the carriage return at the end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Only the first space separates: those after it belong to the name.
    const size_t space = line.find(' ');
    if (space == std::string::npos || space + 1 >= line.size())
        return false;
    entry = FtpEntry();
    entry.name = Wide(line.substr(space + 1));
    std::string type;
    size_t start = 0;
    const std::string facts = line.substr(0, space);
    while (start < facts.size()) {
        size_t end = facts.find(';', start);
        if (end == std::string::npos)
            end = facts.size();
        const std::string fact = facts.substr(start, end - start);
        const size_t equals = fact.find('=');
        if (equals != std::string::npos) {
            std::string key = fact.substr(0, equals);
            // Servers may write fact names in any case and any order, so they are compared in
            // lower case, and unknown ones are skipped.
            for (char& c : key)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string value = fact.substr(equals + 1);
            if (key == "type") {
                type = value;
                for (char& c : type)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (key == "size") {
                entry.size = std::strtoull(value.c_str(), nullptr, 10);
            } else if (key == "modify") {
                entry.modified = TimeOfFact(value);
            }
        }
        start = end + 1;
    }
    // These are the listed folder itself and its parent, not entries in it.
    if (type == "cdir" || type == "pdir")
        return false;
    entry.folder = type == "dir";
    return true;
}

} // namespace ftpclient

FtpStatus CFtpClient::List(const CString& folder, std::vector<FtpEntry>& entries)
{
    entries.clear();
    if (!m_impl)
        return FtpStatus{false, true};
    CString path = folder;
    // The closing slash makes curl take the URL for a folder to list rather than a file to fetch.
    // An empty folder becomes "/", the server's root, and is tested first so that the last
    // character is never read from an empty string.
    if (path.IsEmpty() || path[path.GetLength() - 1] != L'/')
        path += L"/";
    ftpclient::Exchange exchange;
    // MLSD replaces curl's own LIST command: its lines have the fixed form EntryOfLine reads.
    FtpStatus status =
        m_impl->Run(m_impl->Url(path), exchange, [](CURL* c) { curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD"); });
    if (!status.ok)
        return status;
    size_t start = 0;
    while (start < exchange.body.size()) {
        size_t end = exchange.body.find('\n', start);
        if (end == std::string::npos)
            end = exchange.body.size();
        FtpEntry entry;
        // Lines that are no entry are left out without failing the listing.
        if (ftpclient::EntryOfLine(exchange.body.substr(start, end - start), entry))
            entries.push_back(entry);
        start = end + 1;
    }
    return status;
}

FtpStatus CFtpClient::Size(const CString& path, unsigned long long& size)
{
    size = 0;
    if (!m_impl)
        return FtpStatus{false, true};
    ftpclient::Exchange exchange;
    FtpStatus status = m_impl->Run(m_impl->Url(path), exchange, [](CURL* c) {
        // Without a body curl asks for the file's size and does not fetch it. Binary mode matters,
        // as a size in text mode may count converted line ends or be refused.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    });
    // Curl gives -1 when the server told no length; that becomes 0, as for an empty file.
    if (status.ok)
        size = exchange.length > 0 ? static_cast<unsigned long long>(exchange.length) : 0;
    return status;
}

FtpStatus CFtpClient::Download(const CString& path, bool text, const std::function<bool(const void*, size_t)>& sink)
{
    if (!m_impl)
        return FtpStatus{false, true};
    ftpclient::Exchange exchange;
    // Borrowing the address is enough, since Run returns only when the transfer has ended.
    exchange.sink = &sink;
    return m_impl->Run(m_impl->Url(path), exchange, [text](CURL* c) {
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
        curl_easy_setopt(c, CURLOPT_BUFFERSIZE, ftpclient::kTransferBufferBytes);
    });
}

FtpStatus CFtpClient::Upload(const CString& path, bool text, const std::function<long(void*, size_t)>& source)
{
    if (!m_impl)
        return FtpStatus{false, true};
    ftpclient::Exchange exchange;
    exchange.source = &source;
    return m_impl->Run(m_impl->Url(path), exchange, [text, &exchange](CURL* c) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
        // OnRead calls the source without testing it for null, so it is set only here, where the
        // Exchange has one.
        curl_easy_setopt(c, CURLOPT_READFUNCTION, ftpclient::OnRead);
        curl_easy_setopt(c, CURLOPT_READDATA, &exchange);
    });
}
