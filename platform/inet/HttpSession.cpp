#include "inet/HttpSession.h"

#include "inet/CurlLibrary.h"
#include "inet/HttpGetOn.h"

struct CHttpSession::Client {
    std::unique_ptr<CURL, httpget::CurlDeleter> curl;
};

CHttpSession::CHttpSession() : m_client(std::make_unique<Client>()) {}

CHttpSession::~CHttpSession() = default;

HttpGetResult CHttpSession::Get(const CString& url, long long from, long long to, const HttpGetOptions& options,
                                const std::function<bool(const void*, size_t)>& sink)
{
    if (!m_client->curl && CCurlLibrary::Started())
        m_client->curl.reset(curl_easy_init());
    if (!m_client->curl) {
        HttpGetResult result;
        result.error = CCurlLibrary::StartError();
        return result;
    }
    return httpget::HttpGetOn(m_client->curl.get(), url, from, to, options, sink);
}

void CHttpSession::Close() { m_client->curl.reset(); }
