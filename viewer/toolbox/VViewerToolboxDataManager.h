// The viewer's toolbox data (viewer object 5006): the configuration's toolbox data manager
// that takes a hanging protocol's toolbars from the protocol manager the layout hands over.
#pragma once

#include "api/config/VToolboxDataManager.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVViewerToolboxDataManager : public CVToolboxDataManager {
public:
    using CVToolboxDataManager::CopyFromHP;
    // hpManager is the protocol manager (CVHPManager); its toolbox data holds the current
    // protocol's toolboxes and per-monitor layout. Nothing changes without one.
    void CopyFromHP(void* hpManager) override;
};
