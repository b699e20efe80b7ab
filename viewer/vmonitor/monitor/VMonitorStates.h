// A virtual monitor's saved screens and saved layouts: its record in a presentation state, the
// units' stored states, the demo folder's elements and the volume parameters.
#pragma once

#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <map>
#include <memory>
#include <vector>

class CMemFile;
class CVCineTimer;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CVFunctionUnit;
class CVPresentationMap;
class CVPresentationStateAgent;
class CVWindowPane;
class CVWndVMToolBar;
class CWnd;
struct _REBIND_FU_INFO;
struct _WINDOWPANE_INFO;

class HALVEX_EXPORT CVMonitorStates {
public:
    CVMonitorStates(CVVirtualMonitor& monitor, CVMonitorCore& core) : m_monitor(monitor), m_core(core) {}
    CVMonitorStates(const CVMonitorStates&) = delete;
    CVMonitorStates& operator=(const CVMonitorStates&) = delete;

    using CVStoredStates = CVVirtualMonitor::CVStoredStates;

    // Writes the monitor record; registers the layout presentation map first. 1.
    int SavePS(CVPresentationStateAgent* agent);
    // Adds the volume parameters and the units' states; 0 when the monitor shows nothing.
    int SaveIS(CVStoredStates& map);
    // Rebuilds the monitor from a record: 1 with data, 0 without a study UID or series key.
    int LoadIS(CVPresentationStateAgent* agent);
    // The guarded forms: a failure answers 0 with its trace; a failed save leaves the map as
    // it was, a failed load leaves the monitor empty (2002).
    int LoadISWithException(CVPresentationStateAgent* agent);
    int DeleteImageSetPSWithException(int deleteMap);
    int SaveFUWithException(CVStoredStates& map);
    // Restarts the units with the stored states; 0 when the monitor shows nothing.
    int LoadFU(const CVStoredStates& map);
    void LoadFU2D(const CVStoredStates& map);
    void LoadFU3D(const CVStoredStates& map);
    void LoadFUOrg(const CVStoredStates& map);
    void LoadFUWithDemoFolder(IXMLDOMNodePtr node);
    void SaveDataUnitToDemoFolder(IXMLDOMNodePtr node);
    void SaveVolumeDataParam(IXMLDOMNodePtr node);
    void LoadVolumeDataParam(IXMLDOMNodePtr node);
    // Rebuilds panes, keys and data unit from a saved layout's element of this monitor.
    void OpenData(IXMLDOMNodePtr node);
    // The layout key of what is shown: "COMBINE", the series' modality, or empty.
    CString GetLayoutKey() const;
    // The data manipulator's answer for a related study that is not loaded (null: none, or a
    // study not migrated yet that the user would not wait for), its opening of a related exam
    // (-1: not opened), and the series the user chose to combine (1 for OK; every choice is
    // cancelled until the dialog exists).
    IXMLDOMNodePtr RequestNewExam(const CString& studyKey, CVDataStudyInfo* current);
    int OpenRelatedExam(int frame, int position);
    // A unit's layout state between two record markers; false when the file holds none.
    static void SaveFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file);
    static bool LoadFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file);

private:
    CVFunctionUnit* PaneUnit(CVWindowPane* pane);
    static bool SavesUnitOf(const CString& name);
    void TakeRegisteredLayoutPS();
    void RebuildPanesFromRecords();
    void RebuildToolbarsForKeys();
    CVDataUnit* CreateDataUnitFromPS(CVPresentationStateAgent* agent, int tag);
    void AttachPaneData(CVWindowPane* pane);
    void RequestVolumeFor(int viewID);
    void RestoreLayoutInfo(CVFunctionUnit* unit, const CString& name);
    void RestoreUnitState(CVFunctionUnit* unit, const CString& name, const CVStoredStates& map);
    void RestartUnits(const CVStoredStates& map, bool only2D, LPCWSTR start, LPCWSTR end);
    std::vector<IXMLDOMNodePtr> DemoFolderElements(IXMLDOMNodePtr node) const;
    void BindUnitsForDemoFolder(size_t count, bool twoD);
    void AddRequestedStudy(const CString& studyKey, CVDataStudyInfo* current);
    static bool AsksForSavedStudy(const CString& studyKey, const CVDataStudyInfo& current);
    CVDataStudyInfo* ReportedStudy();

    CVVirtualMonitor& m_monitor;
    CVMonitorCore& m_core;
};
