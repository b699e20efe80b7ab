// The toolbox data manager (viewer object 5006): its container data and tools records.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

class CVSubject;
class CVTBContainerData;
class CVToolboxData;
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
    // Per monitor index: positions 0 left, 1 top, 2 right, 3 bottom, -1 not chosen; show
    // states 5 shown, 0 hidden; types 1 and 2. Setters take the value first.
    virtual int GetToolboxPos(int monitor) { (void)monitor; return -1; }
    virtual void SetToolboxPos(int pos, int monitor) { (void)pos; (void)monitor; }
    virtual int GetToolboxType(int monitor) { (void)monitor; return 1; }
    virtual void SetToolboxType(int type, int monitor) { (void)type; (void)monitor; }
    virtual int GetToolboxVisible(int monitor) { (void)monitor; return 5; }
    virtual void SetToolboxVisible(int show, int monitor) { (void)show; (void)monitor; }
    virtual int GetTNPos(int monitor) { (void)monitor; return -1; }
    virtual void SetTNPos(int pos, int monitor) { (void)pos; (void)monitor; }
    virtual int GetTNVisible(int monitor) { (void)monitor; return 5; }
    virtual void SetTNVisible(int show, int monitor) { (void)show; (void)monitor; }
    // The subject that carries the change codes (100, 112, 172, 173, 184, 187) to the bars.
    virtual CVSubject* GetChangeSubject() { return nullptr; }
    // The thumbnail mode of a monitor's bar: 1 image thumbnails, 0 series thumbnails.
    virtual void SetTNMode(int /*mode*/, int /*monitor*/) {}
    virtual int IsTNModeImage(int /*monitor*/) { return 0; }
    virtual void ResetToolboxDataAndToolProperty() {}
    // Takes the toolbar and thumbnail settings of the hanging-protocol manager.
    virtual void CopyFromHP(void* /*hpManager*/) {}
    // Adds the button of that module's library to the recently used tools.
    virtual void AddRecentBtn(HINSTANCE /*module*/, unsigned int /*buttonId*/) {}
    // The toolbox of that name (kind 1) and number; null when none.
    virtual CVToolboxData* FindToolboxData(int kind, const CString& name, int number)
    {
        (void)kind;
        (void)name;
        (void)number;
        return nullptr;
    }
    // Keeps a copy of the record; 1.
    virtual int AddToolsInfoData(const CVToolsInfoData& record) { (void)record; return 0; }
};
