// The base of a plug-in's GUI controller: its priority and its tool map (button id to the
// state id the button selects). The GUI controller manager (viewer object 5004) keeps one per
// plug-in module.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Module.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <map>

class CVToolboxDataManager;
class CWnd;

class CORBANT_EXPORT CVGUIController {
public:
    explicit CVGUIController(int priority);
    CVGUIController(const CVGUIController&) = delete;
    CVGUIController& operator=(const CVGUIController&) = delete;
    virtual ~CVGUIController();

    // The flag asks for the large button images as well; 1.
    virtual int MakeGUIData(int flag) { (void)flag; return 0; }
    // Adds the controller's items to the toolboxes of the manager; 1.
    virtual int MakeToolboxData(CVToolboxDataManager* manager, int value)
    {
        (void)manager;
        (void)value;
        return 0;
    }
    // The tool-information panel as a child of parent; null when the controller has none.
    virtual CWnd* CreateToolsInfoBox(HWND parent, int kind, int value)
    {
        (void)parent;
        (void)kind;
        (void)value;
        return nullptr;
    }
    // A command of a button or panel (window) of a module: 1 handled, 0 not the
    // controller's, -1 when a control it reads is missing.
    virtual int OnCmd(HWND window, HINSTANCE module, UINT command)
    {
        (void)window;
        (void)module;
        (void)command;
        return 0;
    }
    virtual int RegisterDefaultToolbar() { return 0; }

    int GetPriority() const { return m_priority; }
    int GetRSMapCount() const { return static_cast<int>(m_toolMap.size()); }
    // 1 and the state of the button, 0 when the map has no such button.
    int GetState(UINT buttonId, UINT* stateId) const;

protected:
    void MapTool(UINT buttonId, UINT stateId) { m_toolMap[buttonId] = stateId; }

private:
    int m_priority;
    std::map<UINT, UINT> m_toolMap;
};
