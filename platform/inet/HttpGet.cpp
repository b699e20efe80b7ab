#include "inet/HttpGet.h"
#include "inet/CurlLibrary.h"
#include "inet/HttpGetOn.h"

#include "base/CodePage.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace httpget {

std::string Utf8(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_UTF8);
}

CString Wide(const std::string& text)
{
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

struct Transfer {
    using Clock = std::chrono::steady_clock;
    const HttpGetOptions* options = nullptr;
    Clock::time_point lastByte = Clock::now();
    bool stalled = false;
    const std::function<bool(const void*, size_t)>* sink = nullptr;
    std::string contentRange;
    bool stoppedBySink = false;
    bool stoppedAfterHeaders = false;
};

size_t OnBody(char* bytes, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    transfer->lastByte = Transfer::Clock::now();
    if (transfer->options->headersOnly) {
        transfer->stoppedAfterHeaders = true;
        return 0;
    }
    if (!(*transfer->sink)(bytes, length)) {
        transfer->stoppedBySink = true;
        return 0;
    }
    return length;
}

size_t OnHeader(char* bytes, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    transfer->lastByte = Transfer::Clock::now();
    std::string line(bytes, length);
    // A new status line (after an interim answer) starts a new header block.
    if (line.rfind("HTTP/", 0) == 0)
        transfer->contentRange.clear();
    static const char kName[] = "content-range:";
    if (line.size() > sizeof kName - 1) {
        std::string head = line.substr(0, sizeof kName - 1);
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kName) {
            std::string value = line.substr(sizeof kName - 1);
            const size_t first = value.find_first_not_of(" \t");
            const size_t last = value.find_last_not_of(" \t\r\n");
            transfer->contentRange = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->options->cancel != nullptr && transfer->options->cancel->load())
        return 1;
    // No byte for the stall limit: the server has stopped sending.
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Transfer::Clock::now() - transfer->lastByte);
    if (quiet.count() > transfer->options->stallTimeoutMs) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

} // namespace httpget

HttpGetResult httpget::HttpGetOn(CURL* c, const CString& url, long long from, long long to, const HttpGetOptions& options,
                                 const std::function<bool(const void*, size_t)>& sink)
{
    HttpGetResult result;
    const std::string target = httpget::Utf8(url);
    std::string scheme = target.substr(0, target.find(':'));
    for (char& letter : scheme)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const bool secure = scheme == "https";
    if (!secure && scheme != "http") {
        result.error = L"Only http and https addresses are used";
        return result;
    }
    if (!secure && (!options.user.IsEmpty() || !options.password.IsEmpty())) {
        // A login over plain http would cross the network readable by anyone on the way.
        result.refusedLogin = true;
        result.error = L"A login is sent only over https";
        return result;
    }
    // A handle used before keeps its connections and TLS sessions through the reset, and
    // nothing of the last transfer's options.
    curl_easy_reset(c);
    httpget::Transfer transfer;
    transfer.options = &options;
    transfer.sink = &sink;
    const std::string ca = httpget::Utf8(options.caFile);
    const std::string user = httpget::Utf8(options.user);
    const std::string password = httpget::Utf8(options.password);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, httpget::OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, httpget::OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    transfer.lastByte = httpget::Transfer::Clock::now();
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, httpget::OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    if (!user.empty() || !password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    std::string range;
    if (from >= 0) {
        range = std::to_string(from) + "-" + (to >= 0 ? std::to_string(to) : std::string());
        curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
    }
    const CURLcode done = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.status = status;
    result.answered = status > 0;
    result.contentLength = static_cast<long long>(length);
    result.contentRange = httpget::Wide(transfer.contentRange);
    // The options point into this frame: none may outlive it on a handle that is kept.
    curl_easy_reset(c);
    if (done == CURLE_OK || (done == CURLE_WRITE_ERROR && (transfer.stoppedBySink || transfer.stoppedAfterHeaders)))
        return result;
    result.timedOut = done == CURLE_OPERATION_TIMEDOUT || transfer.stalled;
    result.cancelled = done == CURLE_ABORTED_BY_CALLBACK && !transfer.stalled;
    result.error = httpget::Wide(message[0] ? message : curl_easy_strerror(done));
    return result;
}

HttpGetResult HttpGet(const CString& url, long long from, long long to, const HttpGetOptions& options,
                      const std::function<bool(const void*, size_t)>& sink)
{
    if (!CCurlLibrary::Started()) {
        HttpGetResult result;
        result.error = CCurlLibrary::StartError();
        return result;
    }
    std::unique_ptr<CURL, httpget::CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        HttpGetResult result;
        result.error = CCurlLibrary::StartError();
        return result;
    }
    return httpget::HttpGetOn(curl.get(), url, from, to, options, sink);
}
