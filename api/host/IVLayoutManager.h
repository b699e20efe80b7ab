// What the libraries ask of the viewer shell's layout manager (viewer object 5001), its
// display-manager interface in slot order. Bodies answer "nothing there", so that a stand-in
// names only what it answers.
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"
#include "api/host/ViewCommandIds.h"

class CVDataStudyInfo;
class CVDataUnit;
class CVDisplay;
class CVFunctionUnit;
class CVISCommonParam;
class CVView;
class CVWindowPane;

class IVLayoutManager {
public:
    virtual ~IVLayoutManager() = default;
    // The view commands 8000 to 8405; what the three pointers carry depends on the command.
    virtual int DoCommand(UINT id, void* p1, void* p2, void* p3) = 0;
    // Numbered queries; answers go through the pointers. 0.
    virtual int GetValue(UINT /*id*/, void* /*p1*/, void* /*p2*/) { return 0; }
    // The function unit of that name in the active virtual monitor.
    virtual CVFunctionUnit* GetActiveFU(CString /*name*/) { return nullptr; }
    // The shown function unit of that name: the active virtual monitor's first, else the first
    // virtual monitor's that shows one; null when none is shown.
    virtual CVFunctionUnit* FindShownFU(CString /*name*/) { return nullptr; }
    // The function unit of that name in the virtual monitor that shows the data unit.
    virtual CVFunctionUnit* FindFUOfData(CVDataUnit* /*unit*/, CString /*name*/) { return nullptr; }
    // The function unit that holds the relation entity, over all virtual monitors.
    virtual CVFunctionUnit* FindFUOfEntity(void* /*entity*/) { return nullptr; }
    virtual CVISCommonParam* GetActiveISParam(HINSTANCE /*module*/) { return nullptr; }
    virtual CVISCommonParam* GetISParamOfEntity(HINSTANCE /*module*/, void* /*entity*/) { return nullptr; }
    // The base study of the active data unit, followed by command 8204.
    virtual CVDataStudyInfo* GetActiveBaseStudy() { return nullptr; }
    // -1 starts or stops every function unit of every virtual monitor; 2.
    virtual int StartFUs(int /*which*/) { return 2; }
    virtual int StopAllFU(int /*which*/) { return 2; }
    virtual int StartShownFUs() { return 2; }
    virtual int StopShownFUs() { return 2; }
    // One option of the default layout rules for a list of modalities ("CT|PR|").
    virtual void GetDefaultLayoutOption(CString& value, CString /*modalities*/, int /*option*/) { value.Empty(); }
    virtual void GetStudyKeyOfEntity(CString& key, void* /*entity*/) { key.Empty(); }
    virtual BOOL IsLastMonitor(void* /*entity*/) { return FALSE; }
    virtual BOOL IsFirstMonitor(void* /*entity*/) { return FALSE; }
    // Not null registers scout synchronisation between the virtual monitors, null removes it.
    virtual int SetScoutSync(void* /*on*/) { return 2; }
    virtual int GetAutoCombine() { return 0; }
    virtual BOOL IsCinePlayingOfEntity(void* /*entity*/) { return FALSE; }
    virtual void SetCineDirectionOfEntity(void* /*entity*/, int /*direction*/) {}
    virtual int ToggleMonitorCineMode(int /*monitor*/) { return 0; }
    virtual int GetMonitorSyncInfo(int /*number*/, int /*type*/, double* /*value*/, int* /*values*/) { return 0; }
    virtual void SetMonitorSyncInfo(int /*number*/, int /*type*/, int /*mode*/, double /*first*/, double /*second*/) {}
    virtual void SetUserValue(int /*value*/) {}
    virtual int GetUserValue() { return 0; }
    virtual void SetUserText(CString /*text*/) {}
    virtual CString GetUserText() { return CString(); }
    // 1 makes the frames take the bars' show states from the bars themselves.
    virtual int GetMode() { return 0; }
    // Reads the layout parameter (1062 special study type text of a monitor, 1066 whether a
    // monitor shows the cine bar); 2 when it answered.
    virtual int GetLayoutParam(int id, int index, void* value, void* extra)
    {
        (void)id; (void)index; (void)value; (void)extra;
        return 0;
    }
    // The frame's monitor area changed: every virtual monitor shown on that monitor (counted
    // over shown monitors) is laid out again.
    virtual void RefreshVirtualMonitors(int shownMonitorIndex) { (void)shownMonitorIndex; }
    // Whether the view is the first (pane index 0) or the last (pane index + 1 = pane count)
    // of the window panes the layout manager lays out.
    virtual int IsFirstPane(CVView* view) { (void)view; return 0; }
    virtual int IsLastPane(CVView* view) { (void)view; return 0; }
    // Whether cine plays on the virtual monitor that shows the view (0 when none shows it).
    virtual int IsMonitorCinePlaying(CVView* view) { (void)view; return 0; }
    // 1 holds the cine of the virtual monitor that shows the view, 0 lets it run again.
    virtual void SuspendMonitorCine(CVView* view, int flag) { (void)view; (void)flag; }
    // The display of the first window pane, over the virtual monitors, that holds the view;
    // null when none does.
    virtual CVDisplay* FindPaneOf(CVView* view) { (void)view; return nullptr; }
    // The window pane (layout record) that shows the entity, null when none.
    virtual CVWindowPane* GetWindowPane(void* entity) { (void)entity; return nullptr; }
    // The UID of the study the layout holding the entity (a view's parameter object) was built
    // for; empty when no layout holds it.
    virtual CString GetMainStudyUID(void* entity) { (void)entity; return CString(); }
    // The message the layout asks the views to show over their images.
    virtual int IsMessageShown() { return 0; }
    virtual CString GetMessageText() { return CString(); }
    // Whether a cine runs in the view.
    virtual int IsCinePlaying(CVView* view) { (void)view; return 0; }
};

// The name under which the viewer's parts know the same interface.
using IVDisplayManager = IVLayoutManager;
