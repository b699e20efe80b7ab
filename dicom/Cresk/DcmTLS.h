// DICOM over TLS: the secure socket of the association classes. Loads the
// own certificate and key, verifies the peer's chain (and, as a requester, that the
// certificate names the host connected to), runs the handshake and moves bytes with
// time-outs. Only TLS 1.2 and newer with the suites of the DICOM secure profile.
#pragma once

#include "Ambrel/DcmSecureSocket.h"
#include "Cresk/CreskExport.h"
#include "base/CString.h"

class CJqLogger;
namespace crypto {
class CTlsContext;
class CTlsSession;
class CX509Certificate;
} // namespace crypto

class CRESK_EXPORT CDcmTLS : public CDcmSecureSocket {
public:
    explicit CDcmTLS(CJqLogger* logger);
    CDcmTLS(const CDcmTLS&) = default;
    CDcmTLS& operator=(const CDcmTLS&) = default;
    virtual ~CDcmTLS() = default;

    void SetSelfCertificate(const CString& path) { m_strSelfCertificate = path; }
    void SetSelfPrivateKey(const CString& path) { m_strSelfPrivateKey = path; }
    // Trusted certificates for the peer's chain: a file and, when not empty, a folder.
    void SetPeerCertificate(const CString& file, const CString& folder)
    {
        m_strPeerCertificateFile = file;
        m_strPeerCertificateDir = folder;
    }
    // OpenSSL cipher-list text; only the suites of the secure profile in it are used
    // (empty: all of them).
    void SetCipherList(const CString& list) { m_strCipherList = list; }
    // `ignore` lets a connection with a failed verification go on, with warnings.
    void EnableVerify(int verify, int depth, int ignore)
    {
        m_bVerify = verify;
        m_nVerifyDepth = depth;
        m_bIgnore = ignore;
    }

    // Seconds a requesting handshake may take, at most the association reply time-out of
    // the layer; an accepted connection's handshake ends when its association request is
    // due. 100 after construction.
    void SetHandshakeTimeout(int seconds) { m_nHandshakeTimeout = seconds < 1 ? 1 : seconds; }
    int GetHandshakeTimeout() const { return m_nHandshakeTimeout; }

    int OnOpen(int socket, int connectionType, void** secureContext) override;
    int OnRead(void* secureContext, char* buffer, unsigned long count, unsigned long* countRead,
               int timeout) override;
    int OnWrite(void* secureContext, char* buffer, unsigned long count, unsigned long* countWritten,
                int timeout) override;
    void OnClose(void* secureContext) override;

    // Security events of OnOpen, for a subclass that records them.
    virtual void OnLogSecurityAlert(int socket, const CString& alert) {}

    // The TLS 1.2 suites of the secure profile, in OpenSSL's names.
    static const char* SecureProfileCiphers();

private:
    void Error(int socket, const CString& alert, LPCTSTR format, ...);
    bool Configure(crypto::CTlsContext& context, int socket, LPCTSTR r);
    void LogNames(const crypto::CX509Certificate& certificate, int socket, LPCTSTR r, bool self);
    bool Handshake(crypto::CTlsSession& session, int socket, bool server, const CString& role, const CString& peer,
                   const CString& verdict);

    CJqLogger* m_pLogger;
    CString m_strSelfCertificate;
    CString m_strSelfPrivateKey;
    CString m_strPeerCertificateFile;
    CString m_strPeerCertificateDir;
    CString m_strCipherList;
    int m_bVerify = 1;
    int m_nVerifyDepth = 9;
    int m_bIgnore = 0;
    int m_nHandshakeTimeout = 100;
};
