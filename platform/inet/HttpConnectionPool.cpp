#include "inet/HttpConnectionPool.h"

#include "inet/CurlLibrary.h"
#include "inet/HttpGetOn.h"

#include <mutex>
#include <vector>

using HttpPoolClient = std::unique_ptr<CURL, httpget::CurlDeleter>;

struct CHttpConnectionPool::Clients {
    std::mutex lock;
    std::vector<HttpPoolClient> idle;

    HttpPoolClient Take()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!idle.empty()) {
                HttpPoolClient client = std::move(idle.back());
                idle.pop_back();
                return client;
            }
        }
        return HttpPoolClient(CCurlLibrary::Started() ? curl_easy_init() : nullptr);
    }

    void GiveBack(HttpPoolClient client)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (idle.size() < kIdleClients)
            idle.push_back(std::move(client));
    }
};

CHttpConnectionPool::CHttpConnectionPool() : m_clients(std::make_unique<Clients>()) {}

CHttpConnectionPool::~CHttpConnectionPool() = default;

HttpGetResult CHttpConnectionPool::Get(const CString& url, long long from, long long to, const HttpGetOptions& options,
                                       const std::function<bool(const void*, size_t)>& sink)
{
    HttpPoolClient client = m_clients->Take();
    if (!client) {
        HttpGetResult result;
        result.error = CCurlLibrary::StartError();
        return result;
    }
    HttpGetResult result = httpget::HttpGetOn(client.get(), url, from, to, options, sink);
    m_clients->GiveBack(std::move(client));
    return result;
}

void CHttpConnectionPool::CloseIdle()
{
    std::vector<HttpPoolClient> closing;
    {
        std::lock_guard<std::mutex> guard(m_clients->lock);
        closing.swap(m_clients->idle);
    }
}
