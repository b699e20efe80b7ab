// The transfer-function graph of the demo's scene in a window of its own, driven as its view
// window drives it, drawn on black into a bitmap for pixel probes, with the numpy oracle of its
// pictures beside the tests.
#pragma once

#include "otf/OTFView.h"
#include "tool3d_demo/OTFScene.h"

#include "api/framework/VOTFInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeObject.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/WinApp.h"
#include "ui/UiThread.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace otfgraphtest {

// Runs the transfer-function graph without a user: the constructor builds a hidden frame, a child
// window and the scene, and the mouse and key helpers then call the view directly, with no window
// messages in between. Tests change state through the volume object's parameters and read it back
// the same way. Pictures take a separate path: DrawGraph paints the view into a bitmap and Pixel
// reads that bitmap, so a probe needs a DrawGraph after the last change. The helpers below the
// class let a test answer a modal dialog and fetch expected numbers from a Python script.
class GraphBed {
public:
    explicit GraphBed(std::vector<short> samples = {}, CRect place = CRect(0, 0, tool3d::OTFScene::kWidth,
                                                                            tool3d::OTFScene::kHeight))
    {
        // The popup has no WS_VISIBLE, so it stays off the screen until a test that needs the
        // keyboard focus shows it.
        frame.CreateEx(0, AfxRegisterWndClass(0), L"graph", WS_POPUP, 0, 0, place.right, place.bottom, nullptr,
                       nullptr);
        window.Create(nullptr, L"graph", WS_VISIBLE | WS_CHILD, place, &frame, 100);
        scene = std::make_unique<tool3d::OTFScene>(host, &window, std::move(samples));
        view = scene->GetView();
        params = scene->GetVolumeObject();
        scene->Start(&window, place);
    }
    ~GraphBed()
    {
        // The scene was given a pointer to window, so it goes first, while that window still
        // exists; view and params come from the scene and must not be used after this.
        scene.reset();
        window.DestroyWindow();
        frame.DestroyWindow();
    }
    int Int(unsigned int id) const { return CVOTFView::ReadSetInt(params, id, -99999); }
    void SetRange(int low, int high)
    {
        // One write of 10217 carries both ends; afterwards 10217 reads back the low end and 10218
        // the high one.
        int pair[2] = {low, high};
        params->SetParam(CVParamIDGen::GenID(CString(), 10217), pair, nullptr);
    }
    _OTFLINEINFO Line(int index = 0) const
    {
        _OTFLINEINFO line;
        params->GetParam(CVOTFView::CurrentId(params, 10202), &line, &index);
        return line;
    }
    std::vector<double> LineDensities(int index = 0) const
    {
        const _OTFLINEINFO line = Line(index);
        std::vector<double> out;
        for (int k = 0; k < line.line.GetNumPoint(); ++k)
            out.push_back(line.line.GetPointAt(k).x);
        return out;
    }
    int Press(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        return view->StartDragging(flags, &p);
    }
    int Move(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        return view->Dragging(flags, &p);
    }
    int Release(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        return view->EndDragging(flags, &p);
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    // Draws the graph on black; the view's answer.
    int DrawGraph()
    {
        const CRect r = view->GetPosition();
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        // The order matters: GDI does not delete a bitmap that is still selected into a device
        // context, so the context of the previous drawing goes before its bitmap.
        memory.DeleteDC();
        memory.CreateCompatibleDC(&screen);
        bitmap.DeleteObject();
        // Made from the screen's context because a fresh memory context would give a monochrome
        // bitmap. Sized to right and bottom, not width and height, so view coordinates serve as
        // pixel coordinates.
        bitmap.CreateCompatibleBitmap(&screen, r.right, r.bottom);
        memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, r.right, r.bottom, RGB(0, 0, 0));
        const int result = view->Draw(&memory);
        ::ReleaseDC(nullptr, screen.Detach());
        return result;
    }
    COLORREF Pixel(int x, int y) { return memory.GetPixel(x, y); }
    // Keeps the line widgets off the picture, for probes of what lies under them.
    void HideLines()
    {
        // Index 4 is the line set; the component order test pins that position.
        auto* lines = dynamic_cast<CVUIComponent*>(view->GetComponent(4));
        for (int i = 0; lines != nullptr && i < lines->GetComponentCount(); ++i)
            lines->GetUIComponent(i)->Show(0);
    }
    int Key(unsigned int key) { return view->KeyDown(key, 1, 0, CPoint(0, 0)); }
    int LineCount() const { return CurrentInt(10203); }
    int CurrentInt(unsigned int id, int fallback = -99999) const
    {
        // The fallback stays in place if the read writes nothing, so a failed read shows up as
        // -99999 in a comparison.
        int value = fallback;
        params->GetParam(CVOTFView::CurrentId(params, id), &value, nullptr);
        return value;
    }
    void SetCurrent(unsigned int id, int value)
    {
        params->SetParam(CVOTFView::CurrentId(params, id), &value, nullptr);
    }
    void WriteLine(int index, _OTFLINEINFO line)
    {
        params->SetParam(CVOTFView::CurrentId(params, 10202), &line, &index);
    }
    // Leaves one line of the kind: the default line of that kind added, the others removed.
    void OnlyLine(int kind)
    {
        SetCurrent(10209, kind);
        // Ends only because each write of 10210 takes one line away.
        while (LineCount() > 1)
            SetCurrent(10210, 0);
    }

    // Declared before the scene and so destroyed after it, as the scene is built on this host.
    tool3d::ToolHost host;
    CWnd frame;
    CVWnd window;
    std::unique_ptr<tool3d::OTFScene> scene;
    CVOTFView* view = nullptr;
    CVVolumeObject* params = nullptr;
    CDC memory;
    CBitmap bitmap;
};

// Acts on the modal dialog of the class once it runs (polling the message loop); act ends it.
template <class Dialog>
void WhenDialogRuns(std::function<void(Dialog&)> act, int tries = 4000)
{
    MakeUiThread();
    // Each look that finds no such dialog books the next one with one try less, so 4000 tries give
    // at most 4001 looks, after which act is dropped without a call. The lambda holds act by value
    // because it runs after this function has returned.
    RunOnUiThreadAfter(5, [act, tries] {
        auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        if (dialog != nullptr && ::IsWindowVisible(dialog->GetSafeHwnd()))
            act(*dialog);
        else if (tries > 0)
            WhenDialogRuns<Dialog>(act, tries - 1);
    });
}

// The oracle's numbers for the mode and arguments; the file is written first.
inline std::vector<long long> RunOracle(const std::string& mode, const void* data, std::size_t bytes,
                                        const std::vector<int>& numbers)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("otf_oracle_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "data.raw";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the file.
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    std::string arguments =
        testkit::Quote(std::string(PELIDOR_OTF_TESTS) + "/otf_graph_oracle.py") + " " + mode + " " + testkit::Quote(file.string());
    for (int n : numbers)
        arguments += " " + std::to_string(n);
    std::string text;
    // A failing script marks the test as failed but does not stop it; the caller then gets
    // whatever numbers were printed.
    EXPECT_EQ(testkit::RunPython(arguments, &text), 0) << text;
    fs::remove_all(folder);
    std::vector<long long> out;
    std::istringstream words(text);
    // Reading stops at the first word that is not a whole number.
    for (long long v; words >> v;)
        out.push_back(v);
    return out;
}

} // namespace otfgraphtest
