/*
 * Reads, tests and empties OpenSSL's per-thread error queue, and turns it into the text of a
 * CStatus. Reading removes entries, so one failure's reasons can be taken only once.
 */
#include "crypto/internal/ErrorQueue.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace crypto {

namespace {

bool IsPeerAlertCode(unsigned long code)
{
    // The library reports a received alert as the offset plus its number: alert 40 becomes reason
    // 1040.
    return code != 0 && ERR_GET_LIB(code) == ERR_LIB_SSL && ERR_GET_REASON(code) >= SSL_AD_REASON_OFFSET;
}

} // namespace

CStatus CStatus::FromErrorQueue() { return Failed(internal::TakeErrorQueue()); }

namespace internal {

std::string TakeErrorQueue(bool* peerAlert)
{
    std::string text;
    bool first = true;
    unsigned long code;
    while ((code = ERR_get_error()) != 0) {
        // An empty queue leaves `*peerAlert` as the caller set it.
        if (first && peerAlert)
            *peerAlert = IsPeerAlertCode(code);
        first = false;
        char entry[256];
        ERR_error_string_n(code, entry, sizeof entry);
        text += (text.empty() ? "" : "; ") + std::string(entry);
    }
    return text;
}

bool PeerAlertQueued() { return IsPeerAlertCode(ERR_peek_error()); }

void ClearErrorQueue() { ERR_clear_error(); }

CStatus Outcome(bool done)
{
    if (!done)
        return CStatus::FromErrorQueue();
    ERR_clear_error();
    return CStatus::Ok();
}

} // namespace internal
} // namespace crypto
