// One accepted association, worked on in a thread of its own.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmAssocListener.h"

class CDcmMasterListener;

class AMBREL_EXPORT CDcmSlaveListener : public CDcmAssocListener {
public:
    // Takes over the master's association and a copy of its accepted services.
    explicit CDcmSlaveListener(CDcmMasterListener* master);

    // The master's listening flag, so that work can end when the master stops.
    int IsListening() const;
    // The application's work on the association (accept or reject, exchange, close);
    // runs in the slave's thread with the user data of StartListen.
    virtual DCMRESULT ProcessAssociation(void* userData) = 0;

protected:
    CDcmMasterListener* GetMaster() const { return m_pMaster; }

private:
    CDcmMasterListener* m_pMaster;
};
