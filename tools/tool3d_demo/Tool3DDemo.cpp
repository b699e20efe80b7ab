// One view of a 3D unit in a window of its own with a 3D tool on it and a scripted unit that
// answers the tool and prints every write, for a person under X (or Xvfb) and for the X tests
// that click, drag, scroll and type into it and probe its screenshots. Lines on stdout:
//   ready <x> <y> <width> <height>
//   write <unit> <index> <param> <param index> <numbers...> | <text>
//   message <command> <value>
//   nvs-to-rvs <16 numbers, rows first>   (the volume's converter, before ready)
//   sculpt plane|line <view> <count> <x y z of each point>
//   sculpt region <view> <width> <height> <origin x> <origin y> <bytes 0 of the mask>
// Lines on stdin set the unit's integer parameters as a unit would (its views are told):
//   int <unit or -> <index> <param> <param index> <value> [<second value>]
// Options: --tool curve (default), freehand, polyline, define-path or oblique; --fu-index N (1); --view axial|coronal|sagittal; --tilt
// degrees (gantry tilt of the slices); --slab voxels (the curved image's slab); --batch (batch
// making on for the view); --zoom z (the zoom the sculpt tools read); --surface x (left of view x
// the volume's surface lies at depth 0.5, else there is none). --tool sculpt-circle,
// sculpt-square, sculpt-freehand and the other sculpt-... names put a sculpt tool on the view.
// --tool otf runs the transfer-function graph instead (OTFDemo.cpp), --tool colon the colon
// paths (ColonDemo.cpp), --tool camera the endoscope's camera marker (CameraDemo.cpp), --tool voi
// the volume of interest with its button rows (VOIDemo.cpp).
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/CameraDemo.h"
#include "tool3d_demo/ColonDemo.h"
#include "tool3d_demo/OTFDemo.h"
#include "tool3d_demo/VOIDemo.h"
#include "tool3d_demo/ToolHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace tool3d_demo {

void PrintWrite(const tool3d::UnitWrite& w)
{
    std::printf("write %s %d %u %d", w.fu.empty() ? "-" : w.fu.c_str(), w.fuIndex, w.param, w.index);
    for (double v : w.numbers)
        std::printf(" %.17g", v);
    std::printf(" | %s\n", w.text.c_str());
    std::fflush(stdout);
}

void PrintSculpt(const tool3d::SculptRecorder::Request& r)
{
    if (r.kind == "region") {
        long cut = 0;
        for (BYTE b : r.mask)
            cut += b == 0 ? 1 : 0;
        std::printf("sculpt region %d %d %d %d %d %ld\n", r.view, r.width, r.height, r.originX, r.originY, cut);
    } else {
        std::printf("sculpt %s %d %zu", r.kind.c_str(), r.view, r.points.size());
        for (const CVVect4D& p : r.points)
            std::printf(" %.17g %.17g %.17g", p.x, p.y, p.z);
        std::printf("\n");
    }
    std::fflush(stdout);
}

void PrintConverter(CVDataUnit* data)
{
    CVVolumeData* volume = data != nullptr ? data->GetVolumeData() : nullptr;
    if (volume == nullptr)
        return;
    const CVMatrix4D m = volume->GetCoordinateConverter()->GetMatrixNVStoRVS();
    std::printf("nvs-to-rvs");
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            std::printf(" %.17g", m.m[r][k]);
    std::printf("\n");
}

// Prints what the tool window was told since the last tick.
class DemoWnd : public CVWnd {
public:
    DemoWnd(tool3d::ToolWindow* tool, tool3d::ScriptedUnit* unit) : m_tool(tool), m_unit(unit) {}

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        (void)id;
        ReadCommands();
        for (; m_printed < m_tool->messages.size(); ++m_printed)
            std::printf("message %d %d\n", m_tool->messages[m_printed].command, m_tool->messages[m_printed].value);
        std::fflush(stdout);
    }
    DECLARE_MESSAGE_MAP()

private:
    void ReadCommands()
    {
        pollfd in{0, POLLIN, 0};
        while (::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0) {
            char buffer[256];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n <= 0)
                return;
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
        for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos; m_pending.erase(0, end + 1))
            Apply(m_pending.substr(0, end));
    }
    void Apply(const std::string& line)
    {
        char unit[32] = {};
        int index = 0, param = 0, paramIndex = 0, values[2] = {0, 0};
        const int read = std::sscanf(line.c_str(), "int %31s %d %d %d %d %d", unit, &index, &param, &paramIndex,
                                     &values[0], &values[1]);
        if (read < 5)
            return;
        const CString name = std::strcmp(unit, "-") == 0 ? CString() : CString(unit);
        m_unit->SetParam(CVParamIDGen::GenID(name, index, static_cast<unsigned int>(param), paramIndex), &values[0],
                         read == 6 ? &values[1] : nullptr);
        RedrawWnd(-1, CRect());
    }

    tool3d::ToolWindow* m_tool;
    tool3d::ScriptedUnit* m_unit;
    std::size_t m_printed = 0;
    std::string m_pending;
};

BEGIN_MESSAGE_MAP(DemoWnd, CVWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

tool3d::SceneOptions ReadOptions(int argc, char** argv)
{
    tool3d::SceneOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--tool" && hasValue)
            options.tool = argv[++i];
        else if (arg == "--fu-index" && hasValue)
            options.fuIndex = std::atoi(argv[++i]);
        else if (arg == "--view" && hasValue)
            options.view = argv[++i];
        else if (arg == "--tilt" && hasValue)
            options.tilt = std::atof(argv[++i]);
        else if (arg == "--slab" && hasValue)
            options.slab = std::atof(argv[++i]);
        else if (arg == "--zoom" && hasValue)
            options.zoom = std::atof(argv[++i]);
        else if (arg == "--surface" && hasValue)
            options.surface = std::atof(argv[++i]);
        else if (arg == "--batch")
            options.batch = 1;
    }
    return options;
}

} // namespace tool3d_demo

int main(int argc, char** argv)
{
    const tool3d::SceneOptions options = tool3d_demo::ReadOptions(argc, argv);
    tool3d::ToolHost host;
    if (options.tool == "otf")
        return tool3d_demo::RunOTFDemo(host);
    if (options.tool == "colon")
        return tool3d_demo::RunColonDemo(host, argc, argv);
    if (options.tool == "camera")
        return tool3d_demo::RunCameraDemo(host, argc, argv);
    if (options.tool == "voi")
        return tool3d_demo::RunVOIDemo(host);
    host.unit.onWrite = &tool3d_demo::PrintWrite;
    host.sculpt.onRequest = &tool3d_demo::PrintSculpt;
    tool3d::ToolWindow toolWindow;
    tool3d_demo::DemoWnd window(&toolWindow, &host.unit);
    tool3d::DemoScene scene(host, options);
    if (scene.GetView() == nullptr) {
        std::fprintf(stderr, "tool3d_demo: no tool named %s\n", options.tool.c_str());
        return 2;
    }
    constexpr int kSide = 512;
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"3D tool", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, nullptr, nullptr);
    window.Create(nullptr, L"view", WS_VISIBLE | WS_CHILD, CRect(0, 0, kSide, kSide), &frame, 100);
    scene.Relate(&window, &toolWindow);
    const CRect local(0, 0, kSide, kSide);
    window.SetPositionInfo(local, local);
    CRect position = local;
    scene.GetView()->SetPosition(&position, 0);
    scene.Start();
    window.SetTimer(1, 30);
    window.Invalidate(FALSE);
    window.UpdateWindow();

    tool3d_demo::PrintConverter(scene.GetData());
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    std::printf("ready %ld %ld %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), kSide, kSide);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    window.KillTimer(1);
    return result;
}
