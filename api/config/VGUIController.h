// The base of a module's GUI controller: it registers the module's tool buttons, adds its
// default toolboxes and presets, and runs its tool commands for the GUI controller manager
// (viewer object 5004). The base keeps the priority flag and the map from command id to
// key-map action.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <map>

class CVToolboxDataManager;
class CWnd;

// Default presets by name, each a toolbox data manager that a controller allocated.
using CVToolbarPresetMap = std::map<CString, CVToolboxDataManager*>;

class CORBANT_EXPORT CVGUIController {
public:
    explicit CVGUIController(int highPriority = 0);
    CVGUIController(const CVGUIController&) = delete;
    CVGUIController& operator=(const CVGUIController&) = delete;
    virtual ~CVGUIController();

    // Registers the module's buttons; the flag asks for the large strips as well.
    virtual int MakeGUIData(int largeImages) = 0;
    // Adds the module's default toolboxes (and may set a default per-monitor layout).
    virtual int MakeToolboxData(CVToolboxDataManager* manager, int value) = 0;
    // The module's tool-information window as a child of parent, or null.
    virtual CWnd* CreateToolsInfoWnd(HWND parent, int kind, int value) = 0;
    // 1 when the command was handled.
    virtual int OnCmd(HWND window, HINSTANCE module, UINT command) = 0;
    // 1 when the controller's tools act only on the views of 3D units, so that a toolbox group of
    // them shows only while the active pane shows one.
    virtual int IsForVolumePanes() { return 0; }
    virtual int GetRSMapCount();
    // The action of the n-th map entry counting from 1; 0 for n = 0 or an empty map, the
    // last entry's past the count.
    virtual UINT GetState(int n);
    // Adds the module's default presets to the map (managers it allocates); 0 when none.
    virtual int RegisterDefaultToolbar(CVToolbarPresetMap* presets);

    int IsHighPriority() const { return m_highPriority; }
    // The key-map action bound to the command; 0 for none.
    UINT GetActionOfCommand(UINT command) const;

protected:
    void MapTool(UINT command, UINT action) { m_actions[command] = action; }

private:
    int m_highPriority;
    std::map<UINT, UINT> m_actions;
};
