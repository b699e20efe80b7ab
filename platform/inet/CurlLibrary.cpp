#include "inet/CurlLibrary.h"

#include "base/CodePage.h"

#include <cstdarg>
#include <dlfcn.h>

namespace {

// The library's ABI name since 2006; the development link name may be missing on a user's system.
constexpr const char* kCurlSoname = "libcurl.so.4";

} // namespace

CCurlLibrary::CCurlLibrary(const char* soname)
{
    // Local: the process's global scope stays as it was, whatever libcurl brings with it.
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* why = dlerror();
        m_error = why != nullptr ? why : soname;
        return;
    }
    Functions& f = m_functions;
    m_loaded = Find("curl_global_init", reinterpret_cast<void**>(&f.global_init)) &&
               Find("curl_easy_init", reinterpret_cast<void**>(&f.easy_init)) &&
               Find("curl_easy_cleanup", reinterpret_cast<void**>(&f.easy_cleanup)) &&
               Find("curl_easy_reset", reinterpret_cast<void**>(&f.easy_reset)) &&
               Find("curl_easy_setopt", reinterpret_cast<void**>(&f.easy_setopt)) &&
               Find("curl_easy_getinfo", reinterpret_cast<void**>(&f.easy_getinfo)) &&
               Find("curl_easy_perform", reinterpret_cast<void**>(&f.easy_perform)) &&
               Find("curl_easy_pause", reinterpret_cast<void**>(&f.easy_pause)) &&
               Find("curl_easy_strerror", reinterpret_cast<void**>(&f.easy_strerror)) &&
               Find("curl_multi_init", reinterpret_cast<void**>(&f.multi_init)) &&
               Find("curl_multi_cleanup", reinterpret_cast<void**>(&f.multi_cleanup)) &&
               Find("curl_multi_add_handle", reinterpret_cast<void**>(&f.multi_add_handle)) &&
               Find("curl_multi_remove_handle", reinterpret_cast<void**>(&f.multi_remove_handle)) &&
               Find("curl_multi_perform", reinterpret_cast<void**>(&f.multi_perform)) &&
               Find("curl_multi_poll", reinterpret_cast<void**>(&f.multi_poll)) &&
               Find("curl_multi_info_read", reinterpret_cast<void**>(&f.multi_info_read)) &&
               Find("curl_slist_append", reinterpret_cast<void**>(&f.slist_append)) &&
               Find("curl_slist_free_all", reinterpret_cast<void**>(&f.slist_free_all));
}

CCurlLibrary::~CCurlLibrary()
{
    if (m_handle != nullptr)
        dlclose(m_handle);
}

bool CCurlLibrary::Find(const char* name, void** slot)
{
    *slot = dlsym(m_handle, name);
    if (*slot == nullptr)
        m_error = std::string(name) + " is missing from libcurl";
    return *slot != nullptr;
}

const CCurlLibrary& CCurlLibrary::Process()
{
    // Never closed: handles and threads of libcurl may outlive any static destructor order.
    static const CCurlLibrary* const library = new CCurlLibrary(kCurlSoname);
    return *library;
}

bool CCurlLibrary::Started()
{
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

CString CCurlLibrary::StartError()
{
    const CCurlLibrary& library = Process();
    if (library.IsLoaded())
        return L"The HTTP client cannot start";
    return L"The HTTP client cannot start: " + CString(base::ToWide(library.GetError(), CP_UTF8).c_str());
}

// The functions of libcurl this library calls, defined here (hidden: no other library binds to
// them) and passed on to the opened library. Without it every one fails the way libcurl itself
// reports a failed start, so each transfer ends with its own error.
namespace {

const CCurlLibrary::Functions* Curl()
{
    const CCurlLibrary& library = CCurlLibrary::Process();
    return library.IsLoaded() ? &library.Get() : nullptr;
}

} // namespace

// libcurl's own signatures end their named parameters with an enum, which va_start is given
// below: both enums are int-sized, so promotion leaves them as they are and the ABI's variadic
// call reads the arguments exactly as libcurl's own definitions do.
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int));
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags)
{
    const auto* f = Curl();
    return f != nullptr ? f->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    const auto* f = Curl();
    return f != nullptr ? f->easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* curl)
{
    if (const auto* f = Curl(); f != nullptr && curl != nullptr)
        f->easy_cleanup(curl);
}

void curl_easy_reset(CURL* curl)
{
    if (const auto* f = Curl(); f != nullptr && curl != nullptr)
        f->easy_reset(curl);
}

// The option's number says the type of its one argument, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    const auto* f = Curl();
    if (f == nullptr)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const bool isLong = option < CURLOPTTYPE_OBJECTPOINT;
    const bool isOffset = option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB;
    // Object, function and blob options all take a pointer.
    const CURLcode result = isLong     ? f->easy_setopt(curl, option, va_arg(args, long))
                            : isOffset ? f->easy_setopt(curl, option, va_arg(args, curl_off_t))
                                       : f->easy_setopt(curl, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    const auto* f = Curl();
    if (f == nullptr)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* const out = va_arg(args, void*);
    va_end(args);
    return f->easy_getinfo(curl, info, out);
}

CURLcode curl_easy_perform(CURL* curl)
{
    const auto* f = Curl();
    return f != nullptr ? f->easy_perform(curl) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_pause(CURL* curl, int bitmask)
{
    const auto* f = Curl();
    return f != nullptr ? f->easy_pause(curl, bitmask) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
    const auto* f = Curl();
    return f != nullptr ? f->easy_strerror(code) : "libcurl is not available";
}

CURLM* curl_multi_init()
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_add_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_remove_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* numfds)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_poll(multi, extra, count, timeoutMs, numfds) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
{
    const auto* f = Curl();
    return f != nullptr ? f->multi_info_read(multi, left) : nullptr;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const auto* f = Curl();
    return f != nullptr ? f->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (const auto* f = Curl(); f != nullptr && list != nullptr)
        f->slist_free_all(list);
}

} // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
