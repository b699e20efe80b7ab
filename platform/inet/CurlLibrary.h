// libcurl opened when a transfer first needs it instead of at every program's start: with its
// chain (TLS, Kerberos, LDAP, SASL ...) it is about a third of the libraries and symbol look-ups
// a program of ours would load before main. Exported for its tests; inside the platform only.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"
#include "base/RunTimeLibrary.h"

#include <curl/curl.h>

#include <string>

class PLATFORM_INET_EXPORT CCurlLibrary {
public:
    // Opens the library of that name and finds its functions; nothing is started.
    explicit CCurlLibrary(const char* soname);
    ~CCurlLibrary();
    CCurlLibrary(const CCurlLibrary&) = delete;
    CCurlLibrary& operator=(const CCurlLibrary&) = delete;

    // The process's libcurl, opened on first use and kept open until the process ends.
    static const CCurlLibrary& Process();
    // The process's libcurl opened and its process-wide start (curl_global_init) done, once, before
    // any thread uses it.
    static bool Started();
    // What a transfer that cannot start reports: why the library is missing, when it is.
    static CString StartError();

    // Whether the library and every function below were found; else GetError says why.
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetError() const;

    struct Functions {
        CURLcode (*global_init)(long) = nullptr;
        CURL* (*easy_init)() = nullptr;
        void (*easy_cleanup)(CURL*) = nullptr;
        void (*easy_reset)(CURL*) = nullptr;
        CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
        CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
        CURLcode (*easy_perform)(CURL*) = nullptr;
        CURLcode (*easy_pause)(CURL*, int) = nullptr;
        const char* (*easy_strerror)(CURLcode) = nullptr;
        CURLM* (*multi_init)() = nullptr;
        CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
        CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
        CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
        CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
        CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
        CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
        CURLSH* (*share_init)() = nullptr;
        CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...) = nullptr;
        CURLSHcode (*share_cleanup)(CURLSH*) = nullptr;
        curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
        void (*slist_free_all)(curl_slist*) = nullptr;
    };
    // Valid only while IsLoaded.
    const Functions& Get() const { return m_functions; }

private:
    base::RunTimeLibrary m_library;
    bool m_loaded = false;
    Functions m_functions;
};
