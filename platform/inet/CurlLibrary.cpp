#include "inet/CurlLibrary.h"

#include "base/CodePage.h"

#include <cstdarg>

namespace {

// The library's ABI name since 2006; the development link name may be missing on a user's system.
constexpr const char* kCurlSoname = "libcurl.so.4";

// Internal, so its address is in this library whatever a program takes the address of.
void InThisLibrary() {}

} // namespace

CCurlLibrary::CCurlLibrary(const char* soname)
    : m_library(reinterpret_cast<const void*>(&InThisLibrary), soname,
                base::RunTimeLibrary::Closing::WithThis, "libcurl")
{
    Functions& f = m_functions;
    m_loaded = m_library.Find("curl_global_init", f.global_init) &&
               m_library.Find("curl_easy_init", f.easy_init) &&
               m_library.Find("curl_easy_cleanup", f.easy_cleanup) &&
               m_library.Find("curl_easy_reset", f.easy_reset) &&
               m_library.Find("curl_easy_setopt", f.easy_setopt) &&
               m_library.Find("curl_easy_getinfo", f.easy_getinfo) &&
               m_library.Find("curl_easy_perform", f.easy_perform) &&
               m_library.Find("curl_easy_pause", f.easy_pause) &&
               m_library.Find("curl_easy_strerror", f.easy_strerror) &&
               m_library.Find("curl_multi_init", f.multi_init) &&
               m_library.Find("curl_multi_cleanup", f.multi_cleanup) &&
               m_library.Find("curl_multi_add_handle", f.multi_add_handle) &&
               m_library.Find("curl_multi_remove_handle", f.multi_remove_handle) &&
               m_library.Find("curl_multi_perform", f.multi_perform) &&
               m_library.Find("curl_multi_poll", f.multi_poll) &&
               m_library.Find("curl_multi_info_read", f.multi_info_read) &&
               m_library.Find("curl_share_init", f.share_init) &&
               m_library.Find("curl_share_setopt", f.share_setopt) &&
               m_library.Find("curl_share_cleanup", f.share_cleanup) &&
               m_library.Find("curl_slist_append", f.slist_append) &&
               m_library.Find("curl_slist_free_all", f.slist_free_all);
}

CCurlLibrary::~CCurlLibrary() = default;

const std::string& CCurlLibrary::GetError() const
{
    return m_library.Error();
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
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int) && sizeof(CURLSHoption) == sizeof(int));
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

CURLSH* curl_share_init()
{
    const auto* f = Curl();
    return f != nullptr ? f->share_init() : nullptr;
}

// What is shared and how to lock it are numbers; the lock functions and their data pointers.
CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...)
{
    const auto* f = Curl();
    if (f == nullptr)
        return CURLSHE_NOT_BUILT_IN;
    va_list args;
    va_start(args, option);
    CURLSHcode result = CURLSHE_BAD_OPTION;
    switch (option) {
    case CURLSHOPT_SHARE:
    case CURLSHOPT_UNSHARE: result = f->share_setopt(share, option, va_arg(args, int)); break;
    case CURLSHOPT_LOCKFUNC: result = f->share_setopt(share, option, va_arg(args, curl_lock_function)); break;
    case CURLSHOPT_UNLOCKFUNC: result = f->share_setopt(share, option, va_arg(args, curl_unlock_function)); break;
    case CURLSHOPT_USERDATA: result = f->share_setopt(share, option, va_arg(args, void*)); break;
    default: break;
    }
    va_end(args);
    return result;
}

CURLSHcode curl_share_cleanup(CURLSH* share)
{
    const auto* f = Curl();
    return f != nullptr ? f->share_cleanup(share) : CURLSHE_INVALID;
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
