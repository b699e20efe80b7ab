// The colon paths of the demo: three centre-line paths of a U-shaped tube from a scripted colon
// unit on two views side by side (axial on the left, coronal on the right), each with the path
// set, under the mouse action given (--action, 12918 by default). The views' windows stand in
// for the unit's window that handles the paths' menu commands. Lines on stdout:
//   ready <x> <y> <width> <height>
//   write <param> <numbers...>
//   command <id>
#include "tool3d_demo/ColonDemo.h"
#include "tool3d_demo/ColonUnit.h"
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/ToolHost.h"

#include "colon/VUIColonMultiPath3D.h"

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

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const unsigned int id = LOWORD(wParam);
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

    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"Colon paths", WS_POPUP | WS_VISIBLE, 0, 0, 2 * kSide, kSide, nullptr,
                   nullptr);
    const char* planes[2] = {"axial", "coronal"};
    std::array<ColonWindow, 2> windows;
    std::array<std::unique_ptr<tool3d::HostView>, 2> views;
    std::array<std::unique_ptr<tool3d::ColonViewParams>, 2> params;
    for (int k = 0; k < 2; ++k) {
        const CRect place(k * kSide, 0, (k + 1) * kSide, kSide);
        windows[k].Create(nullptr, L"view", WS_VISIBLE | WS_CHILD, place, &frame, 100 + k);
        views[k] = std::make_unique<tool3d::HostView>(CString(L"Colon"), k + 1, 20 + k);
        params[k] = std::make_unique<tool3d::ColonViewParams>(unit, tool3d::DemoScene::PlaneMatrix(planes[k]));
        unit.Attach(params[k].get());
        windows[k].set = new CVUIColonMultiPath3D();
        views[k]->AddComponent(windows[k].set);
        host.relations.entries.push_back({views[k].get(), &windows[k], params[k].get(), nullptr, nullptr, nullptr});
        params[k]->Attach(views[k].get());
        const CRect local(0, 0, kSide, kSide);
        windows[k].SetPositionInfo(local, local);
        CRect position = local;
        views[k]->SetPosition(&position, 0);
    }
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
    for (int k = 0; k < 2; ++k)
        params[k]->Detach(views[k].get());
    host.relations.entries.clear();
    return result;
}

} // namespace tool3d_demo
