/*
 * Turns a tool name into a running scene: the constructor looks the name up in a fixed table,
 * writes the values the view needs into the host's unit, then has the table entry build the tool
 * and puts it on the view. An unknown name ends the constructor early and leaves the view, tool
 * and data pointers null, which the later methods check for. The destructor takes the view out of
 * the host before the view is destroyed.
 */
#include "tool3d_demo/DemoScene.h"

#include "tool3d_demo/SurfaceObject.h"
#include "tool3d_demo/SurfaceUnit.h"

#include "mpr/VUICurveMPR.h"
#include "mpr/VUIDefinePathMPR.h"
#include "mpr/VUIFreehandMPR.h"
#include "mpr/VUIFreehandPolylineMPR.h"
#include "mpr/VUIObliqueMPR.h"
#include "sculpt/VUISculptExcavatingEllipse.h"
#include "sculpt/VUISculptExcavatingFreehand.h"
#include "sculpt/VUISculptExcavatingRectangle.h"
#include "sculpt/VUISculptLineCurve.h"
#include "sculpt/VUISculptLineFreehand.h"
#include "sculpt/VUISculptRegionCurve.h"
#include "sculpt/VUISculptRegionEllipse.h"
#include "sculpt/VUISculptRegionFreehand.h"
#include "sculpt/VUISculptRegionRectangle.h"

#include "api/framework/VParamIDGen.h"

#include <cmath>
#include <functional>
#include <map>

namespace tool3d {

namespace {

// The MPR rows of the table leave out the last field and so get false. Action codes are not
// unique, as curve and define-path both use 10502, so only the name picks a tool.
struct ToolEntry {
    unsigned int action;
    std::function<CVUIComponent*(CVView*)> make;
    // The sculpt tools read the view's parameters without a unit index and show on their notice.
    bool sculpt = false;
};

template <class Tool>
ToolEntry Sculpt()
{
    return {Tool::kAttribute, [](CVView* view) { return static_cast<CVUIComponent*>(new Tool(view)); }, true};
}

// The tools the demo can host, by name, with the mouse action that selects them.
const std::map<std::string, ToolEntry>& Tools()
{
    // Built at the first call and then shared. The constructor compares find() from one call with
    // end() from another, which is valid only because both refer to this one map.
    static const std::map<std::string, ToolEntry> tools = {
        {"curve", {10502, [](CVView* view) { return static_cast<CVUIComponent*>(new CVUICurveMPR(view)); }}},
        {"define-path", {10502, [](CVView* view) { return static_cast<CVUIComponent*>(new CVUIDefinePathMPR(view)); }}},
        {"freehand", {10503, [](CVView* view) { return static_cast<CVUIComponent*>(new CVUIFreehandMPR(view)); }}},
        {"polyline", {10503, [](CVView* view) { return static_cast<CVUIComponent*>(new CVUIFreehandPolylineMPR(view)); }}},
        {"oblique", {10504, [](CVView* view) { return static_cast<CVUIComponent*>(new CVUIObliqueMPR(view)); }}},
        {"sculpt-square", Sculpt<CVUISculptExcavatingRectangle>()},
        {"sculpt-circle", Sculpt<CVUISculptExcavatingEllipse>()},
        {"sculpt-freehand", Sculpt<CVUISculptExcavatingFreehand>()},
        {"sculpt-line-curve", Sculpt<CVUISculptLineCurve>()},
        {"sculpt-line-freehand", Sculpt<CVUISculptLineFreehand>()},
        {"sculpt-region-curve", Sculpt<CVUISculptRegionCurve>()},
        {"sculpt-region-freehand", Sculpt<CVUISculptRegionFreehand>()},
        {"sculpt-region-rectangle", Sculpt<CVUISculptRegionRectangle>()},
        {"sculpt-region-ellipse", Sculpt<CVUISculptRegionEllipse>()},
    };
    return tools;
}

} // namespace

CVDib DemoScene::Picture()
{
    // A grey disc on black with a brighter ring, so that scouts of it can be told apart.
    CVDib dib(CSize(kSide, kSide), 32);
    for (int y = 0; y < kSide; ++y) {
        // Rows are stored bottom first, so y = 0 at the top of the picture goes to stored row 511
        // and y = 511 to stored row 0.
        unsigned char* row = dib.GetBMPImage() + static_cast<std::size_t>(kSide - 1 - y) * dib.Bpl();
        for (int x = 0; x < kSide; ++x) {
            const double r = std::hypot(x - 256.0, y - 256.0);
            // The grey is 90 up to r = 180, 200 between 180 and 200, and 0 from 200 on. The pixel
            // (446, 256) has r = 190 and becomes 200.
            const unsigned char v = r < 200 ? (r > 180 ? 200 : 90) : 0;
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
            row[4 * x + 3] = 0;
        }
    }
    return dib;
}

CVMatrix4D DemoScene::PlaneMatrix(const std::string& view)
{
    const double s = kSide;
    if (view == "coronal")
        return CVMatrix4D(s, 0, 0, 0, 0, 0, s, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    if (view == "sagittal")
        return CVMatrix4D(0, s, 0, 0, 0, 0, s, 0, 1, 0, 0, 0, 0, 0, 0, 1);
    // Any name other than coronal or sagittal ends here, a misspelled one too. The point (0.5,
    // 0.25, 0.3) lands on pixel (256, 128) at depth 0.3; coronal would put it at (256, 153.6) with
    // depth 0.25.
    return CVMatrix4D(s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

DemoScene::DemoScene(ToolHost& host, const SceneOptions& options) : m_host(host)
{
    const auto entry = Tools().find(options.tool);
    if (entry == Tools().end())
        return;
    constexpr double kPi = 3.14159265358979323846;
    VolumeGeometry geometry;
    geometry.slices = options.slices;
    geometry.rowSpacing = options.rowSpacing;
    const double tilt = options.tilt * kPi / 180.0;
    // A unit vector in the y-z plane: 0 degrees gives (0, 0, 1) and 30 degrees gives about (0,
    // 0.5, 0.866).
    geometry.stack = CVVect4D(0.0, std::sin(tilt), std::cos(tilt));
    m_data = host.MakeVolume(geometry);
    m_view = std::make_unique<HostView>(CString(options.unit.c_str()), options.fuIndex, kRelationId);
    const int u = options.fuIndex;
    host.unit.SetMatrix(CVParamIDGen::GenID(CString(), u, 10051, 0), PlaneMatrix(options.view));
    host.unit.SetNumbers(CVParamIDGen::GenID(CString(), u, 10101, 0), {1.0});
    host.unit.SetNumbers(CVParamIDGen::GenID(CString(L"MPR"), u, 10101, 0), {1.0});
    host.unit.SetDib(CVParamIDGen::GenID(CString(), u, 10410, 0), Picture());
    host.unit.SetNumbers(CVParamIDGen::GenID(CString(), u, 32007, 0), {0.0, 1.0});
    host.unit.SetNumbers(CVParamIDGen::GenID(CString(), u, 32005, 0), {0.0, kSide - 1.0});
    host.unit.SetNumbers(CVParamIDGen::GenID(CString(), u, 32006, 0), {0.0, kSide - 1.0});
    if (entry->second.sculpt) {
        // The same plane again under index 0. When fuIndex is itself 0 these are the ids written
        // above, and the zoom replaces the 1.0 stored there.
        host.unit.SetMatrix(CVParamIDGen::GenID(CString(), 0, 10051, 0), PlaneMatrix(options.view));
        host.unit.SetNumbers(CVParamIDGen::GenID(CString(), 0, 10101, 0), {options.zoom});
        host.unit.SetNumbers(CVParamIDGen::GenID(CString(), 0, 32007, 0), {0.0, 1.0});
        host.unit.SetNumbers(CVParamIDGen::GenID(CString(), 0, 32005, 0), {0.0, kSide - 1.0});
        host.unit.SetNumbers(CVParamIDGen::GenID(CString(), 0, 32006, 0), {0.0, kSide - 1.0});
        m_notice = entry->second.action;
        if (options.surface >= 0 && m_data != nullptr)
            static_cast<SurfaceUnit*>(m_data)->UseVolumeObject(
                std::make_unique<SurfaceObject>(m_data, PlaneMatrix(options.view), options.surface, 0.5));
    }
    if (options.slab > 0.0)
        host.unit.SetNumbers(CVParamIDGen::GenID(CString(L"MPR"), 3, 32003, 0), {options.slab});
    if (options.batch != 0)
        host.unit.SetInts(CVParamIDGen::GenID(CString(), 0, 45009, 0), {1, kRelationId});
    ToolGroup& group = host.Group(CString(options.unit.c_str()));
    // Integer division drops the last two digits, so action 10503 gives group 10500.
    group.group = entry->second.action / 100 * 100;
    group.action = entry->second.action;
    group.lastMPRTool = entry->second.action;
    m_tool = entry->second.make(m_view.get());
    m_view->AddComponent(m_tool);
}

DemoScene::~DemoScene()
{
    // The destructor body runs before the members are destroyed, so the host lets go of the view
    // while it is still alive.
    if (m_view != nullptr)
        m_host.Unrelate(m_view.get());
}

void DemoScene::Relate(CVWnd* window, CVWndFUToolBase* toolWindow)
{
    if (m_view != nullptr)
        m_host.Relate(m_view.get(), window, m_data, toolWindow);
}

void DemoScene::Start()
{
    if (m_tool == nullptr)
        return;
    // Reset comes before the notice, so the tool is reset by the time it hears of its action. For
    // the MPR tools m_notice stays 0 and Reset is all they get.
    m_tool->Reset();
    // A sculpt tool shows when it hears that its action was chosen.
    if (m_notice != 0)
        m_tool->Update(nullptr, CVParamIDGen::GenID(CString(L"MPR"), 0, m_notice, 0));
}

} // namespace tool3d
