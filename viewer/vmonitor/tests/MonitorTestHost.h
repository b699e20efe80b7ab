// The virtual monitors' tests: viewer frames on monitors of a given zoom, the layout manager
// with its layout parameter, the relation and plug-in managers, layout records made per test,
// and the scripted function unit.
#pragma once

#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/tests/ScriptedUnit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace monitortest {

class ZoomMonitor : public viewertesthost::MonitorFake {
public:
    ZoomMonitor(RECT rect, CWnd* frame, int zoom) : MonitorFake(rect, frame, 1), m_zoom(zoom) {}
    int GetDpiRatio() override { return m_zoom; }
    int GetDpiClass() override { return m_zoom; }

private:
    int m_zoom;
};

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new layout manager and plug-in manager, no frames, no records.
    void Reset();

    // A frame window at the screen rectangle on a monitor of that zoom; the layout parameter's
    // monitor area of the frame is its whole client area.
    CVViewerFrm* AddFrame(RECT screen, int zoom, bool window = true);
    void SetImageSets(int count);
    // A pane record of a monitor; the pane key is the next free one.
    _WINDOWPANE_INFO& AddRecord(int monitor, int frame, double left, double right, double top, double bottom,
                                const CString& unit = L"");
    // Writes the records made so far into the layout parameter.
    void CommitRecords();
    CVParamLayout& Layout() { return *layout->GetParamLayout(); }
    void SetInt(UINT id, int value);

    viewertesthost::ScopedHost host;
    viewertesthost::MonitorManagerFake monitors;
    std::vector<std::unique_ptr<ZoomMonitor>> monitorObjects;
    // Owned by the layout manager.
    std::vector<CVViewerFrm*> frames;
    std::unique_ptr<CVLayoutManager> layout;
    CVRelationManager relations;
    std::unique_ptr<CVFUManager> units;
    std::vector<_WINDOWPANE_INFO> records;
};

std::string Text(const RECT& r);
// The standard output of /usr/bin/python3 running the script.
std::string RunPython(const std::string& script);
bool HasArea(const RECT& r);
// The window's rectangle in its parent's client coordinates; empty text without a window.
std::string WindowText(CWnd* window);

} // namespace monitortest
