#include "inet/CurlKeptHandles.h"

#include "inet/CurlLibrary.h"

#include <mutex>
#include <vector>

namespace {

struct IdleMultis {
    std::mutex lock;
    std::vector<CURLM*> handles;
};

// Never destroyed, as the library itself is never closed: requests may end after statics go.
IdleMultis& Idle()
{
    static IdleMultis* const idle = new IdleMultis;
    return *idle;
}

struct ShareLocks {
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

void LockShared(CURL*, curl_lock_data data, curl_lock_access, void* user)
{
    static_cast<ShareLocks*>(user)->locks[data].lock();
}

void UnlockShared(CURL*, curl_lock_data data, void* user)
{
    static_cast<ShareLocks*>(user)->locks[data].unlock();
}

CURLSH* MakeShare()
{
    if (!CCurlLibrary::Started())
        return nullptr;
    CURLSH* share = curl_share_init();
    if (share == nullptr)
        return nullptr;
    auto* locks = new ShareLocks;
    const bool made = curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockShared) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShared) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_USERDATA, static_cast<void*>(locks)) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
    if (!made) {
        curl_share_cleanup(share);
        delete locks;
        return nullptr;
    }
    return share;
}

} // namespace

CURLM* CCurlKeptHandles::TakeMulti()
{
    {
        IdleMultis& idle = Idle();
        std::lock_guard<std::mutex> held(idle.lock);
        if (!idle.handles.empty()) {
            CURLM* multi = idle.handles.back();
            idle.handles.pop_back();
            return multi;
        }
    }
    return CCurlLibrary::Started() ? curl_multi_init() : nullptr;
}

void CCurlKeptHandles::GiveBackMulti(CURLM* multi)
{
    if (multi == nullptr)
        return;
    {
        IdleMultis& idle = Idle();
        std::lock_guard<std::mutex> held(idle.lock);
        if (idle.handles.size() < kIdleMultis) {
            idle.handles.push_back(multi);
            return;
        }
    }
    curl_multi_cleanup(multi);
}

CURLSH* CCurlKeptHandles::Share()
{
    // Kept for the process: easy handles of any thread refer to it until they are cleaned up.
    static CURLSH* const share = MakeShare();
    return share;
}
