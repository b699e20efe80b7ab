// The base of a plug-in's GUI controller: its priority and its tool map (button id to the
// state id the button selects). The GUI controller manager (viewer object 5004) keeps one per
// plug-in module.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Types.h"

#include <map>

class CWnd;

class CORBANT_EXPORT CVGUIController {
public:
    explicit CVGUIController(int priority);
    CVGUIController(const CVGUIController&) = delete;
    CVGUIController& operator=(const CVGUIController&) = delete;
    virtual ~CVGUIController();

    virtual int MakeGUIData() { return 0; }
    virtual int MakeToolboxData() { return 0; }
    // 1 when the controller handled the command.
    virtual int OnCmd(CWnd* window, UINT command) { return 0; }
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
