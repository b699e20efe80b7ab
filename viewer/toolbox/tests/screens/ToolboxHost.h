// The services a toolbox reaches through the viewer-object lookup, for tests on a screen: the
// real toolbox data manager, tool button registry and GUI controller manager, a monitor manager
// of one monitor whose zoom a test sets, and a GUI controller of the viewer library's own module
// that records the tools it runs. The tools' strips are solid colours, one 40-pixel cell each.
#pragma once

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VGUIController.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/Gdi.h"
#include "ui/Wnd.h"
#include "viewer/module/ViewerObject.h"

#include <memory>
#include <utility>
#include <vector>

namespace toolboxhost {

class Monitor : public IXMonitor {
public:
    CWnd* GetFrame() override { return frame; }
    int GetDpiRatio() override { return ratio; }
    int GetDpiClass() override { return ratio < 120 ? 100 : ratio < 160 ? 120 : 160; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{0, 0, 4000, 4000};
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    void SetViewerWindow(HWND window) override { viewer = window; }
    HWND GetViewerWindow() override { return viewer; }
    int ratio = 100;
    CWnd* frame = nullptr;
    HWND viewer = nullptr;
};

class Monitors : public IXMonitorManager {
public:
    Monitor monitor;
    IXMonitor* GetMonitorAtPoint(int, int) override { return &monitor; }
    IXMonitor* GetMonitor(int position) override { return position == 0 ? &monitor : nullptr; }
    IXMonitor* GetEnabledMonitor(int n) override { return GetMonitor(n); }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return count; }
    void EnableViewerKeys(int) override {}
    CString GetNextMergePattern(int index, int, int) override
    {
        return index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[static_cast<size_t>(index)] : CString();
    }
    CString GetMergePattern() override { return current; }
    // Only the first monitor exists as an object; the count and configurations are what a test sets.
    int count = 1;
    std::vector<CString> patterns;
    CString current = L"1";
};

// The viewer module as far as the toolbox sends it messages: their ids, in order.
class ViewerModule : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void*) override
    {
        sent.push_back(id);
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<UINT> sent;
};

class Layout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 1; }
    int GetMode() override { return mode; }
    int mode = 0;
};

// Runs every tool of its module: mode tools (radio) answer 1.
class Controller : public CVGUIController {
public:
    // The toolbox destroys the information windows it was given; their objects are the maker's.
    ~Controller() override
    {
        for (CWnd* window : made)
            delete window;
    }
    int MakeGUIData(int) override { return 1; }
    int MakeToolboxData(CVToolboxDataManager*, int) override { return 1; }
    CWnd* CreateToolsInfoWnd(HWND parent, int kind, int) override
    {
        if (kind == 1 && !protocolWindow)
            return nullptr;
        auto* window = new CWnd;
        window->CreateEx(0, AfxRegisterWndClass(0), L"info", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 60),
                         CWnd::FromHandle(parent), 30000 + kind);
        made.push_back(window);
        return window;
    }
    int OnCmd(HWND window, HINSTANCE module, UINT command) override
    {
        runs.push_back({window, command});
        (void)module;
        return 1;
    }
    std::vector<std::pair<HWND, UINT>> runs;
    std::vector<CWnd*> made;
    bool protocolWindow = false;
};

inline COLORREF ToolColour(int index)
{
    return RGB(40 + (index * 37) % 200, 200 - (index * 53) % 160, 60 + (index * 29) % 180);
}

class Installed {
public:
    Monitors monitors;
    ViewerModule viewer;
    Layout layout;
    CVToolboxDataManager toolbox;
    CVGUIDataManager registry;
    CVGUIControllerManager controllers;
    Controller* controller = new Controller;
    HINSTANCE module = FindLoadedModule(L"libHalvex.so");
    CBitmap strip;

    Installed()
    {
        g_current = this;
        halvex::SetGlobalFunctionPtr(&Host);
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        halvex::SetViewerObjectSlot(corbant::kViewerGUIControllerManager, &controllers);
        halvex::SetViewerObjectSlot(corbant::kViewerGUIDataManager, &registry);
        halvex::SetViewerObjectSlot(corbant::kViewerToolboxDataManager, &toolbox);
        // The tool buttons' theme looks its strips up through the imaging library.
        SetViewerObjectInterface([](int id) { return GetViewerObject(static_cast<UINT>(id)); });
        controllers.AddGUIController(module, controller);
        MakeStrip(250);
    }
    ~Installed()
    {
        SetViewerObjectInterface(nullptr);
        for (UINT id : {5001u, 5004u, 5005u, 5006u})
            halvex::SetViewerObjectSlot(id, nullptr);
        halvex::SetGlobalFunctionPtr(nullptr);
        g_current = nullptr;
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // Tools 100 + i of a group, whose caption is listed as the next; the even ones are radio tools.
    void AddTools(const CString& group, int first, int count)
    {
        registry.SetToolsCaption(registry.GetToolsCount(), group);
        for (int i = first; i < first + count; ++i) {
            _BUTTON_INFO info;
            info.Group = group;
            info.CommandID = static_cast<UINT>(100 + i);
            info.Bitmap = strip.GetSafeHandle();
            info.ImageIndex = i;
            info.Style = 0x50000C40 | (i % 2 == 0 ? 4u : 0u);
            info.ImageMask = 1;
            info.Caption.Format(L"Tool %d", i);
            info.moduleFileName = L"libHalvex.so";
            registry.AddBtnInfo(info);
        }
    }
    // A toolbox of the type holding the tools (ids), appended.
    void AddToolbox(int type, const CString& caption, const std::vector<UINT>& ids, const CString& file = L"libHalvex.so")
    {
        CVToolboxData data;
        data.SetCaption(caption);
        data.SetColCount(type == 2 ? 4 : 2);
        for (UINT id : ids) {
            _TOOLBOXITEM item;
            item.id = id;
            item.module = file;
            data.AddToolboxItem(item, -1);
        }
        toolbox.AddToolboxData(type, data, toolbox.GetToolboxDataCount(type));
    }

private:
    void MakeStrip(int cells)
    {
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(cells) * 40 * 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < cells * 40; ++x) {
                const COLORREF c = ToolColour(x / 40);
                bits[static_cast<std::size_t>(y) * cells * 40 + x] =
                    static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
            }
        strip.CreateBitmap(cells * 40, 40, 1, 32, bits.data());
    }

    static inline Installed* g_current = nullptr;
    static void* Host(UINT id)
    {
        if (g_current == nullptr)
            return nullptr;
        if (id == 102)
            return static_cast<IXCommonModule*>(&g_current->viewer);
        return id == 1002 ? &g_current->monitors : nullptr;
    }
};

} // namespace toolboxhost
