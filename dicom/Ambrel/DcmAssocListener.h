// The accepting side of one association: waits for a request and accepts or rejects it.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmAssoc.h"

class CDcmSecureSocket;

class AMBREL_EXPORT CDcmAssocListener : public CDcmAssoc {
public:
    explicit CDcmAssocListener(CDcmApp* app) : CDcmAssoc(app) {}

    int GetId() const override { return m_nAssocId; }
    // Waits up to `timeout` seconds for a request proposing services of the list.
    virtual DCMRESULT _Listen(const CString& serviceList, int timeout, CDcmSecureSocket* secure);
    // _Listen, then caches the accepted services.
    virtual DCMRESULT Listen(const CString& serviceList, int timeout, CDcmSecureSocket* secure);
    virtual DCMRESULT Accept();
    virtual DCMRESULT Reject(REJECT_REASON reason);

    DCMRESULT GetSocket(unsigned int* socket);
};
