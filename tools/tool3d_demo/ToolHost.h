// The services a 3D tool asks of the viewer, for the 3D-tool demo and the tools' tests: the
// function-unit codes, relations (each view's parameter object, window, data unit and tool
// window), the mouse-action group of a state name, the layout's shown "3DMPR" unit, the
// measure calculator and a log, all handed to the imaging library and the 3D tools library
// through their lookups. One host lives at a time.
#pragma once

#include "tool3d_demo/ScriptedUnit.h"
#include "tool3d_demo/SculptRecorder.h"

#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVFUManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ScoutRecords.h"
#include "api/host/IXLogManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CVRenderer;
class CVWnd;
class IXCaptureManager;
class IXCommonModule;
class IXSystemInfo;

namespace tool3d {

class FUCodes : public IVFUManager {
public:
    int IsFUName(CString name) override;
    CString GetFUName(int code) override;
};

// The mouse-action group: parameter 1 the group and the action, 10500 and 10100 the last
// action of those groups.
class ToolGroup : public CVStateVariables {
public:
    DWORD group = 10500;
    DWORD action = 10502;
    DWORD lastMPRTool = 10502;
    DWORD lastViewTool = 10101;
    // The MPR synchronisation option (10600).
    int mprSync = 0;
    int EnableState(int, int) override { return 1; }
    int GetParam(std::uint64_t id, void* value, void* extra) override;
};

class ToolWindow : public CVWndFUToolBase {
public:
    struct Message {
        int command;
        bool hasValue;
        int value;
    };
    std::vector<Message> messages;
    int Process(int command, void* value, void* extra) override;
};

class Layout : public IVLayoutManager {
public:
    struct Command {
        UINT id;
        int value;
        bool hasStudy;
        CString study;
    };
    Layout();
    // Keeps each command with its first value and study text; answers answer.
    int DoCommand(UINT id, void* p1, void* p2, void* p3) override;
    std::vector<Command> commands;
    int answer = 0;
    CVFunctionUnit* GetActiveFU(CString name) override;
    CVFunctionUnit mpr3d;
};

// The scout manager's records that the synchronised colon and MPR views publish.
class ScoutRecords : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    void SetColonSyncPosition(const _COLON_SYNC_POSITION* position) override;
    _COLON_SYNC_POSITION* GetColonSyncPosition(_COLON_SYNC_POSITION* out) override;
    void SetMPRSyncPosition(const _MPR_SYNC_POSITION* position) override;
    _MPR_SYNC_POSITION* GetMPRSyncPosition(_MPR_SYNC_POSITION* out) override;

    _COLON_SYNC_POSITION colon;
    _MPR_SYNC_POSITION mpr;
    int colonWrites = 0;
    int mprWrites = 0;
};

class Log : public IXLogManager {
public:
    std::vector<std::wstring> lines;
    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override;
};

// A view of a 3D unit: a unit name and index, a state name and a relation id; it paints the
// volume's place grey on black so that the tools' lines stand out.
class HostView : public CVView {
public:
    HostView(const CString& fuName, int fuIndex, int relationId);
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Draw(CDC* dc) override;
};

class Relations : public IVRelationManager {
public:
    struct Entry {
        CVView* view = nullptr;
        CVWnd* window = nullptr;
        CVParameter* params = nullptr;
        IVData* data = nullptr;
        CVWndFUToolBase* tool = nullptr;
        CVRenderer* engine = nullptr;
    };
    std::vector<Entry> entries;
    const Entry* Find(IVRelationEntity* entity) const;
    const Entry* Find(int relationId) const;
    CVWnd* GetWnd(IVRelationEntity* entity, int index) override;
    CVView* GetView(IVRelationEntity* entity, int index) override;
    CVView* GetView(int id, int index) override;
    CVParameter* GetParamSet(IVRelationEntity* entity, int index) override;
    CVParameter* GetParamSet(int id, int index) override;
    IVData* GetData(IVRelationEntity* entity, int index) override;
    IVData* GetData(int id, int index) override;
    CVWndFUToolBase* GetToolWnd(IVRelationEntity* entity, int index) override;
    CVRenderer* GetEngine(IVRelationEntity* entity, int index) override;
    CVRenderer* GetEngine(int id, int index) override;
    int GetWndCount(IVRelationEntity* entity) override;
};

// A study of one CT series of the given number of slices.
class VolumeStudy : public CVDataStudyInfo {
public:
    explicit VolumeStudy(int slices);
};

// The volume's geometry: voxels, pixel spacing, slice interval and directions.
struct VolumeGeometry {
    int x = 512;
    int y = 512;
    int slices = 80;
    double spacing = 0.7;
    double interval = 1.75;
    // The spacing between rows; 0 is the spacing between columns.
    double rowSpacing = 0.0;
    CVVect4D row{1.0, 0.0, 0.0};
    CVVect4D column{0.0, 1.0, 0.0};
    CVVect4D stack{0.0, 0.0, 1.0};
};

class ToolHost {
public:
    ToolHost();
    ~ToolHost();
    ToolHost(const ToolHost&) = delete;
    ToolHost& operator=(const ToolHost&) = delete;

    // A data unit of that geometry; the tools read its size and geometry only, so every slice
    // shows the same slice of zeros. Without slices the unit has no volume.
    CVDataUnit* MakeVolume(const VolumeGeometry& geometry);
    // Relates a view (attached to the unit as an observer) with its window, data and tool window.
    void Relate(CVView* view, CVWnd* window, CVDataUnit* data, CVWndFUToolBase* tool);
    void Unrelate(CVView* view);
    // The group of a state name, made on first use.
    ToolGroup& Group(const CString& stateName);

    ScriptedUnit unit;
    FUCodes codes;
    Relations relations;
    Layout layout;
    CVStateVariablesManager states;
    CVMeasureCalculator calculator;
    SculptRecorder sculpt;
    ScoutRecords scouts;
    Log log;
    // The capture manager and the DICOM toolkit's application, when a test gives them.
    IXCaptureManager* captures = nullptr;
    // The system information and the study-list module, when a test or the demo gives them.
    IXSystemInfo* systemInfo = nullptr;
    IXCommonModule* studyList = nullptr;
    void* dcmApp = nullptr;

private:
    static void* Lookup(int id);
    std::map<std::wstring, std::unique_ptr<ToolGroup>> m_groups;
    std::vector<short> m_slice;  // outlives the unit that reads it
    std::unique_ptr<VolumeStudy> m_study;
    std::unique_ptr<CVDataUnit> m_volume;
};

} // namespace tool3d
