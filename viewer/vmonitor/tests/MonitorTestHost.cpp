/*
 * Rebuilds the layout manager and the plug-in manager for each test and registers them with the
 * host, then lets the test fill them with frames on monitors, pane records and layout parameters.
 * Records gather in a vector and go to the layout parameter when CommitRecords sends them, so a
 * test can still change one through the reference AddRecord returns. The free functions turn
 * rectangles and windows into comparable text and collect a Python script's output.
 */
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"

#include <cstdio>

namespace monitortest {

void MonitorTest::SetUp()
{
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    host.Global(corbant::kGlobalMonitorManager, &monitors);
    host.Viewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    Reset();
}

void MonitorTest::TearDown()
{
    layout->UnInitialize();
    // The frames belong to the layout manager, so the pointers in the frame list are dead after
    // this and are dropped next.
    layout.reset();
    frames.clear();
    monitors.monitors.clear();
    monitorObjects.clear();
    records.clear();
    // The plug-ins take back what they made once the monitors let their units go.
    units->UnloadPlugins();
    units.reset();
}

void MonitorTest::Reset()
{
    // The call from SetUp finds no layout manager and skips this; a call in the middle of a test
    // clears the old state first.
    if (layout != nullptr)
        TearDown();
    layout = std::make_unique<CVLayoutManager>();
    units = std::make_unique<CVFUManager>();
    host.Viewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(layout.get()));
    host.Viewer(corbant::kViewerFUManager, static_cast<IVFUManager*>(units.get()));
}

CVViewerFrm* MonitorTest::AddFrame(RECT screen, int zoom, bool window)
{
    auto* frame = layout->AddViewerFrame(std::make_unique<CVViewerFrm>(static_cast<int>(frames.size())));
    if (window)
        frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, screen, nullptr, 0);
    monitorObjects.push_back(std::make_unique<ZoomMonitor>(screen, frame, zoom));
    monitors.monitors.push_back(monitorObjects.back().get());
    // The area starts at the origin: a screen of 1920,0,3840,1080 gives 0,0,1920,1080.
    RECT area{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    int append = 99;
    Layout().SetParam(CVParamLayout::kFrameArea, &append, &area);
    frames.push_back(frame);
    return frame;
}

void MonitorTest::SetImageSets(int count)
{
    Layout().SetParam(CVParamLayout::kVirtualMonitorCount, &count, nullptr);
}

// The returned reference lasts until the next AddRecord, which may move the whole vector.
_WINDOWPANE_INFO& MonitorTest::AddRecord(int monitor, int frame, double left, double right, double top,
                                         double bottom, const CString& unit)
{
    _WINDOWPANE_INFO record;
    record.Index = static_cast<int>(records.size());
    record.ViewerFrmIndex = frame;
    record.ImageSetIndex = monitor;
    record.SetRatio(left, right, top, bottom);
    record.FUName = unit;
    record.FUProperty = L"<FU_Property/>";
    records.push_back(record);
    return records.back();
}

void MonitorTest::CommitRecords()
{
    for (_WINDOWPANE_INFO& record : records)
        Layout().SetParam(CVParamLayout::kAddPane, &record, nullptr);
}

void MonitorTest::SetInt(UINT id, int value)
{
    Layout().SetParam(id, &value, nullptr);
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string RunPython(const std::string& script)
{
    // The shell gets the script in single quotes, so strings inside the script need double quotes.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 -c '" + script + "'").c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        out += buffer;
    return out;
}

bool HasArea(const RECT& r)
{
    return r.right > r.left && r.bottom > r.top;
}

std::string WindowText(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return std::string();
    RECT rect{0, 0, 0, 0};
    window->GetWindowRect(&rect);
    // A window without a parent keeps its screen coordinates.
    if (CWnd* parent = window->GetParent())
        parent->ScreenToClient(&rect);
    return Text(rect);
}

} // namespace monitortest
