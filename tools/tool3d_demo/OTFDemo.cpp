// The transfer-function graph of the demo (--tool otf): the graph of a tube volume in a window of
// its own. Enter in its numeric row applies the row, as the graph's dialog does. Lines on stdout:
//   ready <x> <y> <width> <height>
//   otf <id> range <low> <high> selected <line> line <d0> <d1> <d2> <d3> opacity <o>
// one after every notification of the volume, with the current function's first line, and after
// a change of the colour points
//   colours <count> then <density> <red> <green> <blue> (bytes) per point.
#include "tool3d_demo/OTFDemo.h"
#include "tool3d_demo/OTFScene.h"

#include "otf/OTFView.h"

#include "api/framework/IVObserver.h"
#include "api/framework/VOTFInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeObject.h"
#include "base/PtrArray.h"
#include "ui/User.h"
#include "ui/WinApp.h"

#include <cstdio>

namespace tool3d_demo {

namespace {

class OTFWnd : public CVWnd {
public:
    CVOTFView* view = nullptr;

    // Enter in a field of the row, after the field took its value, as the graph's dialog passes it.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && view != nullptr &&
            view->ApplyNumericRow() == 2)
            return TRUE;
        return CVWnd::PreTranslateMessage(msg);
    }
};

class StatePrinter : public IVObserver {
public:
    explicit StatePrinter(CVVolumeObject* object) : m_object(object) {}
    int Update(CVSubject* /*subject*/, std::uint64_t packedId) override
    {
        IVParameter* p = m_object;
        const int lo = CVOTFView::ReadSetInt(p, 10217, 0);
        const int hi = CVOTFView::ReadSetInt(p, 10218, 0);
        int selected = -1;
        p->GetParam(CVOTFView::CurrentId(p, 10230), &selected, nullptr);
        int first = 0;
        _OTFLINEINFO line;
        p->GetParam(CVOTFView::CurrentId(p, 10202), &line, &first);
        std::printf("otf %u range %d %d selected %d line", CVParamIDGen::FetchID(packedId), lo, hi, selected);
        for (int k = 0; k < line.line.GetNumPoint() && k < 4; ++k)
            std::printf(" %.6g", line.line.GetPointAt(k).x);
        std::printf(" opacity %.6g\n", static_cast<double>(line.ShadedOpacity));
        if (CVParamIDGen::FetchID(packedId) == 10208)
            PrintColours(p);
        std::fflush(stdout);
        return 0;
    }

private:
    static void PrintColours(IVParameter* p)
    {
        CPtrArray copies;
        p->GetParam(CVOTFView::CurrentId(p, 10208), &copies, nullptr);
        std::printf("colours %d", static_cast<int>(copies.GetSize()));
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
            auto* c = static_cast<_OTFCOLORINFO*>(copies.GetAt(i));
            const auto byte = [](float v) { return static_cast<int>(static_cast<double>(v) * 255.0); };
            std::printf(" %d %d %d %d", c->position, byte(c->red), byte(c->green), byte(c->blue));
            delete c;
        }
        std::printf("\n");
    }

    CVVolumeObject* m_object;
};

} // namespace

int RunOTFDemo(tool3d::ToolHost& host)
{
    using tool3d::OTFScene;
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"OTF graph", WS_POPUP | WS_VISIBLE, 0, 0, OTFScene::kWidth,
                   OTFScene::kHeight, nullptr, nullptr);
    OTFWnd window;
    window.Create(nullptr, L"graph", WS_VISIBLE | WS_CHILD, CRect(0, 0, OTFScene::kWidth, OTFScene::kHeight), &frame,
                  100);
    OTFScene scene(host, &window);
    if (scene.GetView() == nullptr || scene.GetVolumeObject() == nullptr) {
        std::fprintf(stderr, "tool3d_demo: no volume for the graph\n");
        return 2;
    }
    window.view = scene.GetView();
    StatePrinter printer(scene.GetVolumeObject());
    scene.GetVolumeObject()->Attach(&printer);
    const CRect local(0, 0, OTFScene::kWidth, OTFScene::kHeight);
    window.SetPositionInfo(local, local);
    scene.Start(&window, local);
    window.Invalidate(FALSE);
    window.UpdateWindow();
    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    std::printf("ready %ld %ld %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y), OTFScene::kWidth,
                OTFScene::kHeight);
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    scene.GetVolumeObject()->Detach(&printer);
    return result;
}

} // namespace tool3d_demo
