// Fixtures of the tests of opening data into a virtual monitor: function units and managers that
// record what reaches them, a monitor that shows its insides, and studies made at test time.
#pragma once

#include "api/framework/VDisplay.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/render2d/VView.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace monitordatatest {

using Log = std::vector<std::string>;

std::string Narrow(const CString& text);

// A view that only carries a relation id.
class ViewFake : public CVView {
public:
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

// A unit whose state says it combines selected series.
class CombinedUnit : public CVDataUnit {
public:
    CombinedUnit() { m_nCombinedSelected = 1; }
};

// A unit that writes its name into its state and logs "<name> <call>[ <detail>]".
class UnitFake : public CVFunctionUnit {
public:
    UnitFake(const CString& name, Log& log, int viewID);
    ~UnitFake() override;
    int Start() override;
    int Stop() override;
    int ResetFU() override;
    int RefreshFU() override;
    int SaveFUPS(CVPresentationStateAgent* agent) override;
    int LoadFUPS(CVPresentationStateAgent* agent) override;
    int GetValue(std::uint64_t id, void* value, void* extra) override;
    int SetValue(std::uint64_t id, void* value, void* extra) override;
    CWnd* GetToolWindow(CWnd* parent) override;
    // The unit's own parameter 0, or null.
    void SetFirstParameter(IVParameter* parameter) { m_first = parameter; }
    IVParameter* GetParameter(int index) override { return index == 0 ? m_first : nullptr; }

    int usesVolume = -2;      // -2: 5511 not answered
    int dataMode = -1;        // answer of 5525, -1 none
    bool throwOnStart = false;
    std::vector<std::pair<CString, CString>> values5540;
    CWnd* toolWindow = nullptr;

private:
    Log& m_log;
    std::unique_ptr<ViewFake> m_view;
    IVParameter* m_first = nullptr;
};

// Records unit creation and release, answering the real manager's results.
class DataFake : public CVDataManager {
public:
    CVDataUnit* CreateDataUnit(CString study, CString series, CString sequence, int mode, int parameter) override;
    int RemoveDataUnit(CVDataUnit* unit) override;
    CVDataUnit* CreateDataUnitForKeys(CString study, CStringList* keys) override;
    CVDataUnit* CreateDataUnitForDimension(CString study, CString dimension, CString, CString, int) override;
    struct Made {
        CString study, series, sequence;
        int mode, parameter;
    };
    std::vector<Made> made;
    std::vector<CVDataUnit*> released;
    CVDataUnit* forKeys = nullptr;        // handed out by CreateDataUnitForKeys
    CVDataUnit* forDimension = nullptr;   // handed out by CreateDataUnitForDimension
    bool managerUnits = false;            // those two made by the manager itself instead
};

class Relations : public CVRelationManager {
public:
    int SetData(int id, IVData* data, int index) override;
    void AttachDataUnit(int id, CVDataUnit* unit, int index) override;
    Log* log = nullptr;
};

// Notes the change codes the toolbox sends.
class ToolboxFake : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    CVSubject* GetChangeSubject() override { return &subject; }
    class Subject : public CVSubject {
    public:
        void Notify(std::uint64_t code) override { codes.push_back(code); }
        std::vector<std::uint64_t> codes;
    } subject;
};

// Opens the monitor's insides to the tests and records the calls the entry points make.
class Monitor : public CVVirtualMonitor {
public:
    explicit Monitor(int index) : CVVirtualMonitor(index) {}
    // The monitor takes the unit; a test lending one of its own takes it back with ForgetUnits.
    void AddUnit(CVFunctionUnit* unit) { Core().m_arrFU.emplace_back(unit); }
    void ForgetUnits()
    {
        for (std::unique_ptr<CVFunctionUnit>& unit : Core().m_arrFU)
            static_cast<void>(unit.release());
        Core().m_arrFU.clear();
    }
    void SetDataUnit(CVDataUnit* unit) { Core().m_pDataUnit = unit; }
    CStringList& KeptKeys() { return Core().m_arrKeptKey; }
    CVCineTimer* PollTimer() const { return Core().m_pPollTimer.get(); }
    std::vector<std::unique_ptr<CVWindowPane>>& PaneList() { return Core().m_arrPane; }
    int SetPanesBusy(int busy) override
    {
        busyMarks.push_back(busy);
        return CVVirtualMonitor::SetPanesBusy(busy);
    }
    void SetCurrentTool(int tool, int selected, int extra) override
    {
        tools.push_back({tool, selected, extra});
    }
    std::vector<int> busyMarks;
    std::vector<std::vector<int>> tools;
};

// The lookups, managers and a study registry for one test.
class MonitorDataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A study of the series (uid, instances) with one-frame instances uid.1, uid.2, ...
    CVDataStudyInfo* AddStudy(const CString& uid, const std::vector<std::pair<CString, int>>& series,
                              int nearLine = 0);
    // The names of the presentation states stored so far.
    std::vector<std::string> StoredKeys(const Monitor& monitor) const;

    viewertesthost::ScopedHost host;
    viewertesthost::MonitorManagerFake monitors;
    std::unique_ptr<CVLayoutManager> layout;
    DataFake data;
    CVPresentationStateManager states;
    Relations relations;
    CVScoutManager scouts;
    ToolboxFake toolbox;
    Log log;
};

} // namespace monitordatatest
