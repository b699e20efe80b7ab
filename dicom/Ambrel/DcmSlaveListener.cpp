#include "Ambrel/DcmSlaveListener.h"

#include "Ambrel/DcmMasterListener.h"

CDcmSlaveListener::CDcmSlaveListener(CDcmMasterListener* master)
    : CDcmAssocListener(master->GetDcmApp()), m_pMaster(master)
{
    TakeOver(*master);
}

int CDcmSlaveListener::IsListening() const { return m_pMaster->IsListening(); }
