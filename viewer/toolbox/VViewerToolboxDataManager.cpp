/*
 * Casts the untyped pointer to the protocol manager and copies its toolbox data only if both
 * pointers are non-null.
 */
#include "viewer/toolbox/VViewerToolboxDataManager.h"

#include "viewer/protocol/VHPManager.h"

void CVViewerToolboxDataManager::CopyFromHP(void* hpManager)
{
    const auto* protocols = static_cast<const CVHPManager*>(hpManager);
    if (const CVToolboxDataManager* protocol = protocols != nullptr ? protocols->GetTBDataManager() : nullptr)
        CopyFromHP(*protocol);
}
