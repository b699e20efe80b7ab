// The secure transport that the association classes hand to the toolkit: every byte
// of a secure association passes through these four operations. Kept free of the
// toolkit's headers so that TLS code can include its TLS library beside it.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

struct SecureSocketFunctions;

class AMBREL_EXPORT CDcmSecureSocket {
public:
    CDcmSecureSocket() = default;
    CDcmSecureSocket(const CDcmSecureSocket&) = default;
    CDcmSecureSocket& operator=(const CDcmSecureSocket&) = default;

    // Opens the secure connection on a connected socket; connection type 1 is the
    // accepting side. Results: 0 success, 1 failure, 2 time-out (and 3 from OnRead for
    // any other failure).
    virtual int OnOpen(int socket, int connectionType, void** secureContext) = 0;
    virtual int OnRead(void* secureContext, char* buffer, unsigned long count, unsigned long* countRead,
                       int timeout) = 0;
    virtual int OnWrite(void* secureContext, char* buffer, unsigned long count, unsigned long* countWritten,
                        int timeout) = 0;
    virtual void OnClose(void* secureContext) = 0;

    // The process-wide table handed to the toolkit, written afresh with the four
    // forwarding entries at every call.
    static SecureSocketFunctions* InstallFunctionTable();
    // The host that a requesting connection on this socket was opened to, while its
    // handshake runs; FALSE on the accepting side.
    static BOOL GetConnectedHost(int socket, CString& host);
    // Milliseconds left for the handshake on this socket: an accepted connection's until its
    // association request is due, a requesting one's within the association reply time-out.
    static BOOL GetHandshakeTimeLeft(int socket, int& milliseconds);

protected:
    // Not deleted through this class: its owners know the concrete type.
    ~CDcmSecureSocket() = default;
};
