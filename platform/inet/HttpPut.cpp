#include "inet/HttpPut.h"

#include "inet/CurlLibrary.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

std::string Utf8(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned long>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

CString PercentEncodeSegment(const CString& segment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : Utf8(segment)) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                                || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return Wide(out);
}

HttpPutResult HttpPutFile(const CString& url, const CString& filePath, const HttpPutOptions& options)
{
    HttpPutResult result;
    const std::string target = Utf8(url);
    if (target.rfind("https://", 0) != 0) {
        result.error = L"Only https addresses are used";
        return result;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(Utf8(filePath).c_str(), "rb"));
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0) {
        result.error = L"The file cannot be read";
        return result;
    }
    if (!CCurlLibrary::Started()) {
        result.error = CCurlLibrary::StartError();
        return result;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        result.error = CCurlLibrary::StartError();
        return result;
    }
    const std::string agent = Utf8(options.userAgent);
    const std::string ca = Utf8(options.caFile);
    char message[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READDATA, file.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, DiscardBody);
    // The body goes at once; waiting for "100 Continue" only delays servers that never send it.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(curl_slist_append(nullptr, "Expect:"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    if (!agent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
    const CURLcode done = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.answered = status > 0;
    if (done != CURLE_OK)
        result.error = Wide(message[0] ? message : curl_easy_strerror(done));
    return result;
}
