// One TLS connection over a connected socket, from the settings of a context. The socket
// stays the caller's: waiting for it is the caller's too.
#pragma once

#include "crypto/CryptoExport.h"
#include "crypto/TlsStatus.h"

#include <memory>
#include <string>

struct ssl_st;
struct x509_store_ctx_st;

namespace crypto {

class CTlsContext;
class CX509Certificate;
class ITlsVerifyObserver;

class PLATFORM_CRYPTO_EXPORT CTlsSession {
public:
    // Holds a reference of its own to the context's settings.
    explicit CTlsSession(const CTlsContext& context);
    // Ends the connection as the context says (quietly) and frees it.
    ~CTlsSession();
    CTlsSession(const CTlsSession&) = delete;
    CTlsSession& operator=(const CTlsSession&) = delete;

    bool IsValid() const { return m_pSsl != nullptr; }

    // Verification failures of the peer's chain go to `observer` (none: the library's
    // verdict stands), and a certificate deeper than `depth` fails. The observer must
    // outlive the handshake, or be taken away before it goes.
    void SetVerifyObserver(ITlsVerifyObserver* observer, int depth);
    // The requester's check that the peer's certificate names `host` (a DNS name or an
    // IP address); a name goes out with the hello too.
    void ExpectPeerHost(const std::string& host);

    bool SetSocket(int socket);
    int GetSocket() const;

    // The side this end takes in the handshake.
    void StartHandshake(bool server);
    // One step of the handshake: the error queue is emptied before it.
    TlsStatus HandshakeStep();

    // Decrypted bytes held already, which no wait on the socket would show.
    bool HasPendingBytes() const;
    TlsStatus Read(char* buffer, int count);
    TlsStatus Write(const char* buffer, int count);
    // Looks at the next incoming byte without taking it, which brings in an alert
    // waiting on the socket: true and its reasons (the error queue emptied) when the
    // peer has sent one.
    bool PeekForPeerAlert(std::string& reason);

    // The peer's certificate passed verification (or none was asked for).
    bool PeerVerified() const;
    // None when the peer showed none.
    CX509Certificate PeerCertificate() const;
    std::string CipherName() const;

private:
    friend class CTlsContext;

    struct Free {
        void operator()(ssl_st* ssl) const;
    };

    // The library's verification callback: hands failures to the session's observer.
    static int OnVerify(int ok, x509_store_ctx_st* store);
    int Verify(int ok, x509_store_ctx_st* store) const;
    TlsStatus Outcome(int rc);

    std::unique_ptr<ssl_st, Free> m_pSsl;
    ITlsVerifyObserver* m_pObserver = nullptr;
    int m_nDepth = 0;
    bool m_bServer = false;
};

} // namespace crypto
