/*
 * Lends curl multi handles from a small idle list behind a mutex, and builds the one curl share of
 * the process together with its locks. A request takes a multi handle, uses it alone and gives it
 * back, which either returns it to the list or closes it. Both new multi handles and the share
 * depend on CCurlLibrary::Started succeeding first.
 */
#include "inet/CurlKeptHandles.h"

#include "inet/CurlLibrary.h"

#include <mutex>
#include <vector>

namespace {

struct IdleMultiHandles {
    std::mutex lock;
    std::vector<CURLM*> handles;
};

// Never destroyed, as the library itself is never closed: requests may end after statics go.
IdleMultiHandles& IdleMultiList()
{
    static IdleMultiHandles* const idle = new IdleMultiHandles;
    return *idle;
}

// One mutex for each kind of data curl can share, so host names and TLS sessions don't wait for
// each other.
struct ProcessShareLocks {
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

// The kind of access is ignored: readers lock each other out too.
void LockProcessShare(CURL*, curl_lock_data data, curl_lock_access, void* user)
{
    static_cast<ProcessShareLocks*>(user)->locks[data].lock();
}

void UnlockProcessShare(CURL*, curl_lock_data data, void* user)
{
    static_cast<ProcessShareLocks*>(user)->locks[data].unlock();
}

CURLSH* MakeProcessShare()
{
    if (!CCurlLibrary::Started())
        return nullptr;
    CURLSH* share = curl_share_init();
    if (share == nullptr)
        return nullptr;
    auto* locks = new ProcessShareLocks;
    // The lock functions are set before any data is shared; the chain stops at the first option
    // refused.
    const bool made = curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockProcessShare) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockProcessShare) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_USERDATA, static_cast<void*>(locks)) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
                      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
    if (!made) {
        // The share goes before its locks, because curl may still call the lock functions while
        // cleaning it up.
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
        IdleMultiHandles& idle = IdleMultiList();
        std::lock_guard<std::mutex> held(idle.lock);
        if (!idle.handles.empty()) {
            // The handle given back last is lent first.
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
        IdleMultiHandles& idle = IdleMultiList();
        std::lock_guard<std::mutex> held(idle.lock);
        // With four handles idle, a fifth falls through and is closed below, after the mutex is
        // released.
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
    static CURLSH* const share = MakeProcessShare();
    return share;
}
