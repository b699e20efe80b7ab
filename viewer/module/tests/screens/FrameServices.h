// Stand-ins of the services a viewer frame reaches through the viewer-object lookup: the
// host's monitor manager over the screens of the test, a toolbox data manager that keeps its
// values per monitor, and a layout manager that records its commands.
#pragma once

#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/Rect.h"
#include "ui/User.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerObject.h"

#include <map>
#include <vector>

namespace frame_services {

// One screen of the test: a fixed rectangle and ratio that the getters answer from, without asking
// the platform. There is no window behind it, so GetFrame gives null.
class Monitor : public IXMonitor {
public:
    Monitor(CRect rect, int ratio) : m_rect(rect), m_ratio(ratio) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return m_ratio; }
    // Ratios fall into classes by lower bound: below 120 is 100, 120 to 159 is 120, and 160 up is
    // 160. The ratios 100, 120 and 160 used by the tests map to themselves, while 150 would give
    // 120.
    int GetDpiClass() override { return m_ratio < 120 ? 100 : m_ratio < 160 ? 120 : 160; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = m_rect;
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    CRect m_rect;
    int m_ratio;
};

class Monitors : public IXMonitorManager {
public:
    // The lookups return pointers into this vector, so refilling or growing it invalidates what a
    // caller still holds. Fill it before the first frame is made.
    std::vector<Monitor> monitors;
    IXMonitor* GetMonitorAtPoint(int x, int y) override
    {
        // PtInRect leaves out the right and bottom edges, so with screens side by side x = 1920
        // belongs to the second one and no point matches two. A point on no screen gets the first
        // monitor; null comes back only when the list is empty.
        for (Monitor& m : monitors)
            if (::PtInRect(&m.m_rect, POINT{x, y}))
                return &m;
        return monitors.empty() ? nullptr : &monitors[0];
    }
    IXMonitor* GetMonitor(int position) override
    {
        return position >= 0 && position < static_cast<int>(monitors.size()) ? &monitors[static_cast<std::size_t>(position)]
                                                                             : nullptr;
    }
    // A miss also answers 0, which a caller can't tell from a hit on the first monitor. This
    // agrees with the fallback of GetMonitorAtPoint, except that an empty list gives 0 here and
    // null there.
    int GetMonitorIndexAtPoint(int x, int y, int) override
    {
        for (std::size_t i = 0; i < monitors.size(); ++i)
            if (::PtInRect(&monitors[i].m_rect, POINT{x, y}))
                return static_cast<int>(i);
        return 0;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    void EnableViewerKeys(int) override {}
};

class ChangeSubject : public CVSubject {
public:
    ~ChangeSubject() override = default;
};

class Toolbox : public CVToolboxDataManager {
public:
    // What a monitor reads as before anything is stored for it. The position -1 is neither of the
    // values 0 and 1 that the tests expect, so a test can tell that the frame really wrote one.
    struct Entry {
        int pos = -1, type = 1, visible = 5, tnPos = -1, tnVisible = 5;
    };
    std::map<int, Entry> entries;
    ChangeSubject subject;
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
    // The map's subscript adds a default entry for an unknown monitor, so no getter or setter can
    // fail, and even a read makes the map grow.
    int GetToolboxPos(int m) override { return entries[m].pos; }
    void SetToolboxPos(int v, int m) override { entries[m].pos = v; }
    int GetToolboxType(int m) override { return entries[m].type; }
    void SetToolboxType(int v, int m) override { entries[m].type = v; }
    int GetToolboxVisible(int m) override { return entries[m].visible; }
    void SetToolboxVisible(int v, int m) override { entries[m].visible = v; }
    int GetTNPos(int m) override { return entries[m].tnPos; }
    void SetTNPos(int v, int m) override { entries[m].tnPos = v; }
    int GetTNVisible(int m) override { return entries[m].tnVisible; }
    void SetTNVisible(int v, int m) override { entries[m].tnVisible = v; }
    // The subject is a member, so the pointer stays valid as long as the toolbox does and the
    // caller must not delete it.
    CVSubject* GetChangeSubject() override { return &subject; }
};

class Layout : public IVLayoutManager {
public:
    struct Command {
        int id;
        void* first;
        int values[2];
    };
    std::vector<Command> commands;
    CString studyType;
    int cineShown = 0;
    int mode = 0;
    int DoCommand(UINT command, void* first, void* second, void* third) override
    {
        Command c{static_cast<int>(command), first, {0, 0}};
        // For 8100 the arguments are addresses. Their contents are copied now, so the record holds
        // the handle and numbers themselves and stays usable after the caller's variables are
        // gone. For other commands the bare pointer is kept and never followed.
        if (command == 8100 && first != nullptr)
            c.first = *static_cast<HWND*>(first);
        // Both numbers are taken or neither: if one pointer is null, values stays {0, 0}.
        if (command == 8100 && second != nullptr && third != nullptr) {
            c.values[0] = *static_cast<int*>(second);
            c.values[1] = *static_cast<int*>(third);
        }
        commands.push_back(c);
        return 1;
    }
    int GetMode() override { return mode; }
    // A frame's index, as the layout manager answers it for the bars of the frame.
    int GetValue(UINT id, void* first, void* second) override
    {
        // A void pointer carries no type, so the second argument must have been passed as a CWnd
        // pointer for the static cast to hold. The dynamic cast then filters out windows that
        // aren't frames; for those the output is left untouched. The return value is 0 either way.
        if (id == 9000 && first != nullptr)
            if (auto* frame = dynamic_cast<CVViewerFrm*>(static_cast<CWnd*>(second)))
                *static_cast<int*>(first) = frame->GetFrameIndex();
        return 0;
    }
    int GetLayoutParam(int id, int, void* value, void*) override
    {
        // The id decides what the output pointer must point to: a CString for 1062, an int for
        // 1066. An answered id returns 2; any other returns 0 and leaves the output alone.
        if (id == 1062)
            *static_cast<CString*>(value) = studyType;
        else if (id == 1066)
            *static_cast<int*>(value) = cineShown;
        else
            return 0;
        return 2;
    }
};

// Installs the stand-ins in the lookup for one test.
class Installed {
public:
    Monitors monitors;
    Toolbox toolbox;
    Layout layout;

    Installed()
    {
        // Set before Host is registered, because Host reads it to find the monitors.
        g_current = this;
        halvex::SetGlobalFunctionPtr(&Host);
        halvex::SetViewerObjectSlot(5001, static_cast<IVLayoutManager*>(&layout));
        halvex::SetViewerObjectSlot(5006, static_cast<CVToolboxDataManager*>(&toolbox));
    }
    ~Installed()
    {
        halvex::SetViewerObjectSlot(5001, nullptr);
        halvex::SetViewerObjectSlot(5006, nullptr);
        halvex::SetGlobalFunctionPtr(nullptr);
        g_current = nullptr;
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    // Host is a plain function with no object of its own, so it reaches the monitors through this
    // pointer. Hence only one Installed may exist at a time.
    static inline Installed* g_current = nullptr;
    static void* Host(UINT id) { return id == 1002 && g_current != nullptr ? &g_current->monitors : nullptr; }
};

} // namespace frame_services
