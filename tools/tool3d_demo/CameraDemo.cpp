// The endoscope's camera marker of the demo: a scripted "Endo" unit places the camera at the
// volume's centre looking forward and down into the screen, on a view turned so that the
// direction has depth, under the mouse action given (--action, 10701 by default). Lines on
// stdout:
//   ready <x> <y> <width> <height>
//   camera <screen x> <screen y> <outer ring radius>
//   write 34001 <x y z>                    (each new direction)
#include "tool3d_demo/CameraDemo.h"
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/EndoUnit.h"
#include "tool3d_demo/ToolHost.h"

#include "Gorvane/VUICamera.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tool3d_demo {

namespace {

constexpr int kRelationId = 30;
constexpr double kPi = 3.14159265358979323846;

DWORD ReadAction(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--action")
            return static_cast<DWORD>(std::atoi(argv[i + 1]));
    return 10701;
}

// The volume's normalised box onto the window, 0.6 of its side, turned 25 degrees about y and
// 20 about x.
CVMatrix4D ViewMatrix(int side)
{
    const double cy = std::cos(25 * kPi / 180), sy = std::sin(25 * kPi / 180);
    const double cx = std::cos(20 * kPi / 180), sx = std::sin(20 * kPi / 180);
    const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
    const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
    const double k = 0.6 * side;
    const CVMatrix4D place(k, 0, 0, side / 2.0, 0, k, 0, side / 2.0, 0, 0, k, 0, 0, 0, 0, 1);
    const CVMatrix4D centre(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, -0.5, 0, 0, 0, 1);
    return place * turnX * turnY * centre;
}

void PrintDirection(const CVVect4D& d)
{
    std::printf("write 34001 %.17g %.17g %.17g\n", d.x, d.y, d.z);
    std::fflush(stdout);
}

// The camera's place on the screen and the outer ring's radius, as the marker finds them.
void PrintCamera(const CVMatrix4D& toView, CVDataUnit* data)
{
    const CVMatrix4D m = toView * data->GetVolumeData()->GetCoordinateConverter()->GetMatrixGCStoNVS();
    const CVVect4D s0 = m * CVVect4D(0, 0, 0, 1);
    const double length = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
    std::printf("camera %.6f %.6f %.6f\n", s0.x, s0.y, 28.0 * length);
    std::fflush(stdout);
}

} // namespace

int RunCameraDemo(tool3d::ToolHost& host, int argc, char** argv)
{
    constexpr int kSide = tool3d::DemoScene::kSide;
    tool3d::VolumeGeometry geometry;
    geometry.x = geometry.y = 128;
    geometry.slices = 60;
    CVDataUnit* data = host.MakeVolume(geometry);
    const CVMatrix4D toView = ViewMatrix(kSide);
    tool3d::EndoUnit unit(toView);
    unit.onDirection = &PrintDirection;
    tool3d::ToolGroup& group = host.Group(L"Endo");
    group.group = 10700;
    group.action = ReadAction(argc, argv);

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"Camera marker", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, nullptr,
                   nullptr);
    CVWnd window;
    window.Create(nullptr, L"view", WS_VISIBLE | WS_CHILD, CRect(0, 0, kSide, kSide), &frame, 100);
    tool3d::HostView view(CString(L"Endo"), 0, kRelationId);
    host.relations.entries.push_back({&view, &window, &unit, data, nullptr, nullptr});
    auto* camera = new CVUICamera(L"Endo", &view, 0);
    view.AddComponent(camera);
    camera->Show(1);
    // The unit stands the camera at the volume's centre (GCS origin), looking forward and down.
    camera->SetCameraPosition(CVPoint3D<double>(0, 0, 0));
    camera->SetCameraDirection(CVVect4D(0.2, 0.5, 0.84, 0));
    camera->SetPositionSet(1);
    const CRect local(0, 0, kSide, kSide);
    window.SetPositionInfo(local, local);
    CRect position = local;
    view.SetPosition(&position, 0);
    window.Invalidate(FALSE);
    window.UpdateWindow();

    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    PrintCamera(toView, data);
    std::printf("ready %ld %ld %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), kSide, kSide);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    host.relations.entries.clear();
    return result;
}

} // namespace tool3d_demo
