// The requesting side of an association: opens it to a remote application entity, in
// clear or over a secure socket.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmAssoc.h"

#include <string>
#include <utility>
#include <vector>

class CDcmSecureSocket;

class AMBREL_EXPORT CDcmAssocRequestor : public CDcmAssoc {
public:
    explicit CDcmAssocRequestor(CDcmApp* app) : CDcmAssoc(app) {}

    int GetId() const override { return m_nAssocId; }
    // The connect time-out of this association's later connects, in seconds; -1 (the start) the
    // configured one. Secure connects keep the configured one.
    void SetConnectTimeout(int seconds) { m_nConnectTimeout = seconds; }
    // The messages the later connects will carry, as (SOP class UID, transfer syntax): each
    // compressed syntax of the service list is proposed only for these, in a context of its
    // own. Not set: every syntax of the list. With namedOnly, the services whose SOP class no use
    // names are not proposed at all, so that a list of any length opens for what the uses need.
    // Secure connects propose the whole list.
    void SetProposedUses(std::vector<std::pair<std::string, TRANSFER_SYNTAX>> uses, bool namedOnly = false);
    void ClearProposedUses();
    // Why the last connect failed, as the peer or the network said it; empty after a success.
    const CString& GetConnectProblem() const { return m_strConnectProblem; }
    // Port 0: the port configured for the remote title.
    virtual DCMRESULT _Connect(const CString& remoteAE, const CString& host, int port, const CString& serviceList,
                               CDcmSecureSocket* secure);
    // _Connect, then caches the accepted services.
    virtual DCMRESULT Connect(const CString& remoteAE, const CString& host, int port, const CString& serviceList,
                              CDcmSecureSocket* secure);

private:
    int m_nConnectTimeout = -1;
    bool m_bUsesSet = false;
    bool m_bNamedOnly = false;
    std::vector<std::pair<std::string, TRANSFER_SYNTAX>> m_uses;
    CString m_strConnectProblem;
};
