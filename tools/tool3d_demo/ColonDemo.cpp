// The colon paths of the demo: three centre-line paths of a U-shaped tube from a scripted colon
// unit on two views side by side (axial on the left, coronal on the right), each with the path
// set, under the mouse action given (--action, 12918 by default). Below them an axial MPR view
// takes the seed point (action 12920) and a colon view the lesion marks (Ctrl-click, or action
// 12913). The views' windows stand in for the unit's window that handles the menu commands.
// Lines on stdout:
//   ready <x> <y> <width> <height>
//   write <param> <numbers...>
//   command <id>
#include "tool3d_demo/ColonDemo.h"
#include "tool3d_demo/ColonUnit.h"
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/ToolHost.h"

#include "colon/VUIColonInputSeedPoint.h"
#include "colon/VUIColonMultiPath3D.h"
#include "colon/VUILesionMarking.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace tool3d_demo {

namespace {

void PrintWrite(const tool3d::ColonUnit::Write& w)
{
    std::printf("write %u", w.id);
    for (double v : w.numbers)
        std::printf(" %.17g", v);
    std::printf("\n");
    std::fflush(stdout);
}

DWORD ReadAction(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--action")
            return static_cast<DWORD>(std::atoi(argv[i + 1]));
    return 12918;
}

// A view's window that takes the paths' menu commands as the unit's window would.
class ColonWindow : public CVWnd {
public:
    CVUIColonMultiPath3D* set = nullptr;
    CVUILesionMarking* marks = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const unsigned int id = LOWORD(wParam);
        if (marks != nullptr && (id == CVUILesionMarking::kDelete || id == CVUILesionMarking::kDeleteAll)) {
            std::printf("command %u\n", id);
            std::fflush(stdout);
            marks->SelectPopupMenu(id);
            Invalidate(FALSE);
            return TRUE;
        }
        if (id < 32782 || id > 32788 || set == nullptr)
            return CVWnd::OnCommand(wParam, lParam);
        std::printf("command %u\n", id);
        std::fflush(stdout);
        if (id == 32786)
            set->LinkPath();
        else if (id == CVUIColonMultiPath3D::kSelect || id == CVUIColonMultiPath3D::kDeselect)
            set->SelectPath(id, nullptr);
        Invalidate(FALSE);
        return TRUE;
    }
};

} // namespace

int RunColonDemo(tool3d::ToolHost& host, int argc, char** argv)
{
    constexpr int kSide = tool3d::DemoScene::kSide;
    tool3d::ColonUnit unit;
    unit.paths = tool3d::ColonUnit::TubePaths();
    unit.onWrite = &PrintWrite;
    tool3d::ToolGroup& group = host.Group(L"Colon");
    group.group = 12900;
    group.action = ReadAction(argc, argv);

    // The seed and the marks need the current mouse action and a volume.
    DWORD action = group.action;
    host.states.SetParam(CVParamIDGen::GenID(CString(), 0, group.group, 0), &action, nullptr);
    host.Group(L"MPR").group = group.group;
    host.Group(L"MPR").action = group.action;
    CVDataUnit* volume = host.MakeVolume(tool3d::VolumeGeometry());
    unit.centres[1] = {0.5, 0.5, 0.5};

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"Colon paths", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kSide, 2 * kSide,
                   nullptr, nullptr);
    // Paths on the top row; the seed on an MPR view and the marks on a colon view below.
    struct Place {
        const wchar_t* name;
        const char* plane;
        int fuIndex;
    };
    const std::array<Place, 4> places = {
        {{L"Colon", "axial", 1}, {L"Colon", "coronal", 2}, {L"MPR", "axial", 1}, {L"Colon", "axial", 3}}};
    std::array<ColonWindow, 4> windows;
    std::array<std::unique_ptr<tool3d::HostView>, 4> views;
    std::array<std::unique_ptr<tool3d::ColonViewParams>, 4> params;
    for (int k = 0; k < 4; ++k) {
        const CRect place(k % 2 * kSide, k / 2 * kSide, (k % 2 + 1) * kSide, (k / 2 + 1) * kSide);
        windows[k].Create(nullptr, L"view", WS_VISIBLE | WS_CHILD, place, &frame, 100 + k);
        views[k] = std::make_unique<tool3d::HostView>(CString(places[k].name), places[k].fuIndex, 20 + k);
        params[k] = std::make_unique<tool3d::ColonViewParams>(unit, tool3d::DemoScene::PlaneMatrix(places[k].plane));
        unit.Attach(params[k].get());
        CVDataUnit* data = nullptr;
        if (k < 2) {
            windows[k].set = new CVUIColonMultiPath3D();
            views[k]->AddComponent(windows[k].set);
        } else if (k == 2) {
            views[k]->AddComponent(new CVUIColonInputSeedPoint());
            data = volume;
        } else {
            windows[k].marks = new CVUILesionMarking();
            views[k]->AddComponent(windows[k].marks);
            data = volume;
        }
        host.relations.entries.push_back({views[k].get(), &windows[k], params[k].get(), data, nullptr, nullptr});
        params[k]->Attach(views[k].get());
        const CRect local(0, 0, kSide, kSide);
        windows[k].SetPositionInfo(local, local);
        CRect position = local;
        views[k]->SetPosition(&position, 0);
    }
    for (auto& view : views)
        for (int i = 0; i < view->GetComponentCount(); ++i)
            if (auto* component = dynamic_cast<CVUIComponent*>(view->GetComponent(i)))
                component->Update(nullptr, CVParamIDGen::GenID(CString(), 0, group.group, 0));
    if (windows[3].marks != nullptr)
        windows[3].marks->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 37137, 0));
    for (int k = 0; k < static_cast<int>(unit.paths.size()); ++k)
        unit.Arrive(k);
    unit.arriving = -1;
    unit.Notify(12900);
    for (ColonWindow& w : windows) {
        w.Invalidate(FALSE);
        w.UpdateWindow();
    }
    CPoint origin(0, 0);
    windows[0].ClientToScreen(&origin);
    std::printf("ready %ld %ld %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), 2 * kSide, kSide);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    for (int k = 0; k < 4; ++k)
        params[k]->Detach(views[k].get());
    host.relations.entries.clear();
    return result;
}

} // namespace tool3d_demo
