// The services a virtual monitor and its panes reach by object id, typed.
#pragma once

class CVFUManager;
class CVLayoutManager;
class CVParamLayout;
class CVRelationManager;
class CVStateVariablesManager;
class IVDataManager;
class IVGUIControllerManager;
class IVLoader;
class IXMonitor;
class IXMonitorManager;
class CWnd;
class CVFunctionUnit;

namespace vmonitorlookups {

CVLayoutManager* LayoutManager();
// Null while there is no layout manager.
CVParamLayout* ParamLayout();
CVFUManager* FUManager();
CVRelationManager* RelationManager();
CVStateVariablesManager* StateVariables();
IVGUIControllerManager* GUIControllers();
IVDataManager* DataManager();
IVLoader* Loader();
IXMonitorManager* Monitors();
// The physical monitor under the centre of the window; null without one.
IXMonitor* MonitorOfWindow(CWnd* window);
// Its zoom in percent; 100 without a monitor.
int ZoomPercentOf(CWnd* window);
// Value 5511 of a unit: whether it uses the volume; a unit that does not answer, or no unit,
// counts as one.
int UsesVolume(CVFunctionUnit* unit);

} // namespace vmonitorlookups
