// The outcome of an operation of the crypto library: success, or a failure with the
// reasons the library gave for it.
#pragma once

#include "crypto/CryptoExport.h"

#include <string>
#include <utility>

namespace crypto {

class PLATFORM_CRYPTO_EXPORT CStatus {
public:
    static CStatus Ok() { return CStatus(true, std::string()); }
    static CStatus Failed(std::string reason) { return CStatus(false, std::move(reason)); }
    // A failure whose reasons are every entry of the calling thread's error queue, which
    // is emptied.
    static CStatus FromErrorQueue();

    bool IsOk() const { return m_bOk; }
    explicit operator bool() const { return m_bOk; }
    // The library's entries as it words them, "; " between; empty when it gave none.
    const std::string& Reason() const { return m_strReason; }

private:
    CStatus(bool ok, std::string reason) : m_bOk(ok), m_strReason(std::move(reason)) {}

    bool m_bOk;
    std::string m_strReason;
};

} // namespace crypto
