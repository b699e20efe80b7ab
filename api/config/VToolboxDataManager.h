// The toolbox data manager (viewer object 5006): its container data and tools records.
#pragma once

#include "api/framework/CorbantExport.h"

class CVTBContainerData;
class CVToolsInfoData;

class CORBANT_EXPORT CVToolboxDataManager {
public:
    virtual ~CVToolboxDataManager() = default;
    virtual CVTBContainerData* GetTBContainerData() = 0;
    virtual int GetToolsInfoCount() = 0;
    // Null when there is none at the index.
    virtual CVToolsInfoData* GetToolsInfoDataByIndex(int index) = 0;
    // The thumbnail mode of a monitor's bar: 1 image thumbnails, 0 series thumbnails.
    virtual void SetTNMode(int /*mode*/, int /*monitor*/) {}
    virtual int IsTNModeImage(int /*monitor*/) { return 0; }
    // The toolbar and thumbnail placement of a monitor.
    virtual void SetToolboxPos(int /*position*/, int /*monitor*/) {}
    virtual void SetToolboxVisible(int /*show*/, int /*monitor*/) {}
    virtual void SetToolboxType(int /*type*/, int /*monitor*/) {}
    virtual void SetTNPos(int /*position*/, int /*monitor*/) {}
    virtual void SetTNVisible(int /*show*/, int /*monitor*/) {}
    virtual void ResetToolboxDataAndToolProperty() {}
};
