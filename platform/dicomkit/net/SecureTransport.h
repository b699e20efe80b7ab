// The transport of secure associations: DCMTK's connection interface over the
// caller's secure-socket functions. Internal to the layer.
#pragma once

#include "dicomkit/McNetworkTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/dcmlayer.h>
#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/dcmtrans.h>

#include <functional>
#include <string>

namespace dicomkit {

// Creates plain TCP connections, or secure ones through the functions set last.
class SecureTransportLayer : public DcmTransportLayer {
public:
    void setSecure(const SecureSocketFunctions& functions, void* context, const std::string& requestedHost)
    {
        m_functions = functions;
        m_context = context;
        m_host = requestedHost;
    }
    // Called once, on the receiving thread, when the network hands over the connection.
    void setOnConnection(std::function<void()> onConnection) { m_onConnection = std::move(onConnection); }
    DcmTransportConnection* createConnection(DcmNativeSocketType openSocket, OFBool useSecureLayer) override;
    // True once the secure handshake of the connection made last has succeeded.
    bool handshaken() const { return m_handshaken; }

private:
    std::function<void()> m_onConnection;
    bool m_handshaken = false;
    SecureSocketFunctions m_functions{};
    void* m_context = nullptr;
    std::string m_host; // the host a requester connects to; empty on the accepting side
};

class SecureConnection : public DcmTransportConnection {
public:
    SecureConnection(DcmNativeSocketType socket, const SecureSocketFunctions& functions, void* context,
                     const std::string& host);
    ~SecureConnection() override;

    OFCondition serverSideHandshake() override;
    OFCondition clientSideHandshake() override;
    OFCondition renegotiate(const char*) override { return EC_Normal; }
    ssize_t read(void* buf, size_t nbyte) override;
    ssize_t write(void* buf, size_t nbyte) override;
    void close() override;
    void closeTransportConnection() override;
    unsigned long getPeerCertificateLength() override { return 0; }
    unsigned long getPeerCertificate(void*, unsigned long) override { return 0; }
    OFBool networkDataAvailable(int timeout) override;
    OFBool isTransparentConnection() override { return OFFalse; }
    OFString& dumpConnectionParameters(OFString& str) override;

private:
    OFCondition handshake(int connectionType);
    friend class SecureTransportLayer;

    SecureSocketFunctions m_functions;
    void* m_context;
    std::string m_host;
    void* m_secure = nullptr;
    bool m_hasLookahead = false;
    char m_lookahead = 0;
    bool m_broken = false;
    bool* m_handshaken = nullptr; // the layer's flag, set during the handshake only
};

// The host of a requesting connection whose handshake runs on that socket.
bool secureHandshakeHost(int socket, std::string& host);
// Milliseconds left of a requesting handshake on that socket: it ends within the association
// reply time-out (ASSOC_REPLY_TIMEOUT) of its start. False for a socket with no such handshake.
bool secureHandshakeTimeLeft(int socket, long& milliseconds);

} // namespace dicomkit
