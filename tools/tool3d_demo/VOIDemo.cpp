// The volume of interest of the demo (--tool voi): a "VR" view turned 25 degrees about y and 20
// about x, its parameter the data unit's crop parameter behind the viewing matrix, with the VOI
// outline, its two button rows and the orientation preset row over it. The VOI starts on.
// Lines on stdout:
//   ready <x> <y> <width> <height>
//   matrix <16 numbers, rows first>         (normalised volume to view pixels, before ready)
//   planes <n.x n.y n.z o.x o.y o.z> of each plane (the slab at the start, before ready)
//   write <param> <index> <result> [<n.x n.y n.z o.x o.y o.z> of each plane | <int>]
//   state <group> <id>                      (each operation the row selects)
#include "tool3d_demo/VOIDemo.h"
#include "tool3d_demo/ToolHost.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VParamCrop.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "view3d/VUIOperationVOI.h"
#include "view3d/VUIOrientationPreset.h"
#include "view3d/VUIOrientationVOI.h"
#include "view3d/VUIVOI3D.h"

#include <cmath>
#include <cstdio>

namespace tool3d_demo {

namespace {

constexpr int kVOIRelation = 40;
constexpr double kVOIPi = 3.14159265358979323846;

CVMatrix4D TurnedVOIMatrix(int side)
{
    const double cy = std::cos(25 * kVOIPi / 180), sy = std::sin(25 * kVOIPi / 180);
    const double cx = std::cos(20 * kVOIPi / 180), sx = std::sin(20 * kVOIPi / 180);
    const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
    const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
    const double k = 0.6 * side;
    const CVMatrix4D place(k, 0, 0, side / 2.0, 0, k, 0, side / 2.0, 0, 0, k, 0, 0, 0, 0, 1);
    const CVMatrix4D centre(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, -0.5, 0, 0, 0, 1);
    return place * turnX * turnY * centre;
}

void PrintVOIPlanes(const CVPlane* planes)
{
    for (int k = 0; k < 2; ++k) {
        const CVVect4D n = planes[k].GetNormal();
        const CVVect4D o = planes[k].GetOrientation();
        std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g", n.x, n.y, n.z, o.x, o.y, o.z);
    }
}

// The data unit's crop parameter as the view's parameter: the fixed viewing matrix answered,
// every write printed after the crop parameter took it.
class VOIDemoParam : public CVParamCrop {
public:
    VOIDemoParam(CVDataUnit* unit, const CVMatrix4D& matrix) : CVParamCrop(unit), m_matrix(matrix) { Reset(0); }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10051 && value != nullptr) {
            *static_cast<CVMatrix4D*>(value) = m_matrix;
            return 2;
        }
        return CVParamCrop::GetParam(id, value, extra);
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const int result = CVParamCrop::SetParam(id, value, extra);
        const unsigned int which = CVParamIDGen::FetchID(id);
        std::printf("write %u %d %d", which, CVParamIDGen::FetchParamIndex(id), result);
        if ((which == corbant::kCropPlanes || which == corbant::kCropPlanesAlways) && value != nullptr)
            PrintVOIPlanes(static_cast<CVPlane*>(value));
        else if (value != nullptr && (which == 10057 || which == corbant::kCropEnable || which == corbant::kCropMode)) {
            std::printf(" %d", *static_cast<int*>(value));
        }
        std::printf("\n");
        std::fflush(stdout);
        return result;
    }

private:
    CVMatrix4D m_matrix;
};

// The view's state group: the VOI operation the row selects, the default state otherwise.
class VOIDemoStates : public CVStateVariables {
public:
    int EnableState(int, int) override { return 1; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 1)
            return 0;
        if (value != nullptr)
            *static_cast<DWORD*>(value) = m_group;
        if (extra != nullptr)
            *static_cast<DWORD*>(extra) = m_state;
        return 2;
    }
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        if (value == nullptr)
            return 0;
        m_group = CVParamIDGen::FetchID(id);
        m_state = *static_cast<unsigned int*>(value) & 0xFFFF;
        std::printf("state %lu %lu\n", static_cast<unsigned long>(m_group), static_cast<unsigned long>(m_state));
        std::fflush(stdout);
        return 2;
    }

private:
    DWORD m_group = 10100;
    DWORD m_state = 10101;
};

// Redraws the view on each change of its parameter, as a unit's view does.
class VOIDemoWnd : public CVWnd, public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t) override
    {
        RedrawWnd(-1, CRect());
        return 0;
    }
};

} // namespace

int RunVOIDemo(tool3d::ToolHost& host)
{
    constexpr int kSide = 512;
    tool3d::VolumeGeometry geometry;
    geometry.x = geometry.y = 64;
    geometry.slices = 32;
    geometry.spacing = 1.0;
    geometry.interval = 2.0;
    CVDataUnit* data = host.MakeVolume(geometry);
    const CVMatrix4D matrix = TurnedVOIMatrix(kSide);
    VOIDemoParam parameter(data, matrix);
    VOIDemoStates states;
    host.states.AddStateVariable(&states, CString(L"VR"));
    tool3d::ToolWindow toolWindow;

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"Volume of interest", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide,
                   nullptr, nullptr);
    VOIDemoWnd window;
    window.Create(nullptr, L"view", WS_VISIBLE | WS_CHILD, CRect(0, 0, kSide, kSide), &frame, 100);
    tool3d::HostView view(CString(L"VR"), 0, kVOIRelation);
    host.relations.entries.push_back({&view, &window, &parameter, data, &toolWindow, nullptr});
    parameter.Attach(&window);
    parameter.Attach(&view);
    // Drawn in this order, hit the other way round: the rows before the outline.
    CVUIComponent* parts[] = {new CVUIOperationVOI, new CVUIOrientationVOI, new CVUIOrientationPreset, new CVUIVOI3D};
    for (CVUIComponent* part : parts)
        view.AddComponent(part);
    int on = 1;
    parameter.SetParam(corbant::kCropEnable, &on, nullptr);
    const CRect local(0, 0, kSide, kSide);
    window.SetPositionInfo(local, local);
    CRect position = local;
    view.SetPosition(&position, 0);
    for (CVUIComponent* part : parts) {
        RECT place = local;
        part->SetPosition(&place);
    }
    window.Invalidate(FALSE);
    window.UpdateWindow();

    std::printf("matrix");
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            std::printf(" %.17g", matrix.m[r][k]);
    std::printf("\n");
    CVPlane planes[2];
    parameter.GetParam(corbant::kCropPlanes, planes, nullptr);
    std::printf("planes");
    PrintVOIPlanes(planes);
    std::printf("\n");
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    std::printf("ready %ld %ld %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), kSide, kSide);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    parameter.Detach(&view);
    parameter.Detach(&window);
    host.relations.entries.clear();
    host.states.RemoveStateVariable(&states);
    return result;
}

} // namespace tool3d_demo
