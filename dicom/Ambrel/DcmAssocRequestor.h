// The requesting side of an association: opens it to a remote application entity, in
// clear or over a secure socket.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmAssoc.h"

class CDcmSecureSocket;

class AMBREL_EXPORT CDcmAssocRequestor : public CDcmAssoc {
public:
    explicit CDcmAssocRequestor(CDcmApp* app) : CDcmAssoc(app) {}

    int GetId() const override { return m_nAssocId; }
    // The connect time-out of this association's later connects, in seconds; -1 (the start) the
    // configured one. Secure connects keep the configured one.
    void SetConnectTimeout(int seconds) { m_nConnectTimeout = seconds; }
    // Port 0: the port configured for the remote title.
    virtual DCMRESULT _Connect(const CString& remoteAE, const CString& host, int port, const CString& serviceList,
                               CDcmSecureSocket* secure);
    // _Connect, then caches the accepted services.
    virtual DCMRESULT Connect(const CString& remoteAE, const CString& host, int port, const CString& serviceList,
                              CDcmSecureSocket* secure);

private:
    int m_nConnectTimeout = -1;
};
