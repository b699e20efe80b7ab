// The toolbox data manager (viewer object 5006): its container data and tools records.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Module.h"

class CVTBContainerData;
class CVToolsInfoData;

class CORBANT_EXPORT CVToolboxDataManager {
public:
    virtual ~CVToolboxDataManager() = default;
    virtual CVTBContainerData* GetTBContainerData() = 0;
    virtual int GetToolsInfoCount() = 0;
    // Null when there is none at the index.
    virtual CVToolsInfoData* GetToolsInfoDataByIndex(int index) = 0;
    // The first tools-information record of that module and type; null when none.
    virtual CVToolsInfoData* GetToolsInfoData(HINSTANCE module, int type) { return nullptr; }
};
