// Stand-ins of the viewer's services for the view and view-window tests: a relation manager
// that ties one root view to its windows and one parameter set, the state-variable group of
// the current tool, a recording log manager, and a test view whose cells paint flat colours
// and record what reaches them.
#pragma once

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/study/IVData.h"
#include "ui/DC.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace view_fixture {

// Values by (parameter id, parameter index); reads of a listed failing id answer -1.
class Params : public CVParameter {
public:
    // An id without an index is stored under index -1, which is also the default of Value. A key
    // that was never stored reads as 0, so a test sets just the values that matter to it.
    std::map<std::pair<unsigned int, int>, long long> values;
    // Keeps the order and the repeats of the writes, which the map loses because it holds the last
    // value per key.
    std::vector<std::pair<unsigned int, int>> writes;
    // One id at a time. It affects GetParam alone: SetParam still stores under this id and Value
    // still reads it.
    unsigned int failingId = 0;
    CVFunctionUnit* unit = nullptr;

    int GetParam(std::uint64_t id, void* value, void*) override
    {
        // Only the parameter number and index of the packed id form the key, so ids that differ in
        // their other parts meet in the same entry.
        const auto key = std::make_pair(CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id));
        // Leaves before the output is written, so the caller's variable keeps what it held.
        if (key.first == failingId)
            return -1;
        // Uses find rather than operator[], so reading an unknown parameter does not add an entry.
        // The answer is still 2, with 0 as the value.
        const auto it = values.find(key);
        *static_cast<int*>(value) = it == values.end() ? 0 : static_cast<int>(it->second);
        return 2;
    }
    int SetParam(std::uint64_t id, void* value, void*) override
    {
        const auto key = std::make_pair(CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id));
        // The value must point to an int; it is copied here, so the caller's variable may go away
        // after the call.
        values[key] = *static_cast<int*>(value);
        writes.push_back(key);
        return 2;
    }
    CVFunctionUnit* GetParentFU() override { return unit; }
    long long Value(unsigned int id, int index = -1)
    {
        const auto it = values.find({id, index});
        return it == values.end() ? 0 : it->second;
    }
};

// A data object of a relation that answers nothing.
class Data : public IVData {
public:
    int ProcessRelation(unsigned int, void*) override { return 0; }
    int CleanUp() override { return 0; }
    int TransferData(const _CALLERID&, void*, unsigned int, int, int) override { return 0; }
    CString GetType() override { return L"data"; }
};

// The entity and the numeric arguments are ignored except for the index, so every lookup leads to
// the same objects. The pointers are borrowed from the test and may be null, which is how a test
// takes a service away.
class Relations : public IVRelationManager {
public:
    CVView* view = nullptr;
    std::vector<CVWnd*> windows;
    Params* params = nullptr;
    IVData* data = nullptr;

    CVParameter* GetParamSet(int, int) override { return params; }
    IVData* GetData(int, int) override { return data; }
    CVView* GetView(int, int) override { return view; }
    int GetWndCount(IVRelationEntity*) override { return static_cast<int>(windows.size()); }
    CVWnd* GetWnd(IVRelationEntity*, int index) override
    {
        // The range is checked on the signed index before the cast, because -1 as a size_t would
        // become a huge subscript.
        return index >= 0 && index < static_cast<int>(windows.size()) ? windows[static_cast<std::size_t>(index)] : nullptr;
    }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? params : nullptr; }
    IVData* GetData(IVRelationEntity*, int) override { return data; }
};

// The tool group: state 1 answers the group and tool words.
class ToolGroup : public CVStateVariables {
public:
    DWORD group = 10100;
    DWORD tool = 0;
    int EnableState(int, int) override { return 1; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // Any other state answers 0 and leaves both outputs untouched. For state 1 each output is
        // optional, so a caller may ask for the tool word alone.
        if (id != 1)
            return 0;
        if (value != nullptr)
            *static_cast<DWORD*>(value) = group;
        if (extra != nullptr)
            *static_cast<DWORD*>(extra) = tool;
        return 2;
    }
};

// Each line reads "level/kind source where message", for example "4/2 CVWnd OnKeyDown End". The
// three texts must not be null, since they are appended to a std::wstring.
class Log : public IXLogManager {
public:
    std::vector<std::wstring> lines;
    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override
    {
        lines.push_back(std::to_wstring(level) + L"/" + std::to_wstring(kind) + L" " + source + L" " + where + L" " +
                        message);
        return 1;
    }
};

// The point is stored as the cell received it, after any translation by the parent. For a key
// event flags holds the key word and extra the repeat count; for a wheel event extra holds the
// signed delta; otherwise extra is 0.
struct Event {
    std::string what;
    int cell;
    unsigned int flags;
    POINT point;
    int extra;
};

// A cell that paints its colour and answers every event with result.
class Cell : public CVView {
public:
    Cell(int cell, COLORREF colour, std::vector<Event>* journal) : CVView(cell), m_colour(colour), m_journal(journal) {}
    int result = 2;
    // The thrown value is an int, not a std::exception, so a guard around the key handler has to
    // catch everything to stop it.
    bool throwOnKey = false;

    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Draw(CDC* dc) override
    {
        // Paints from (0, 0) whatever place the cell has in the grid, so the parent must move the
        // drawing origin to the cell first.
        dc->FillSolidRect(0, 0, m_position.Width(), m_position.Height(), m_colour);
        return 2;
    }
    int StartDragging(unsigned int flags, POINT* p) override { return Note("start", flags, *p); }
    int Dragging(unsigned int flags, POINT* p) override { return Note("drag", flags, *p); }
    int EndDragging(unsigned int flags, POINT* p) override { return Note("end", flags, *p); }
    int Wheel(unsigned int flags, short delta, CPoint p) override { return Note("wheel", flags, p, delta); }
    int DClick(unsigned int flags, CPoint p) override { return Note("dclick", flags, p); }
    int WheelDown(unsigned int flags, CPoint p) override { return Note("middle", flags, p); }
    int HitTest(POINT* p) override { return Note("hit", 0, *p); }
    int Select(POINT* p) override { return Note("select", 0, *p); }
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint p) override
    {
        if (throwOnKey)
            throw 1;
        // The key goes where other events put their flags. The term 0 * flags adds nothing; it
        // just uses the parameter.
        return Note("key", key, p, static_cast<int>(repeat + 0 * flags));
    }

private:
    int Note(const char* what, unsigned int flags, POINT p, int extra = 0)
    {
        m_journal->push_back(Event{what, GetComponentID(), flags, p, extra});
        return result;
    }
    COLORREF m_colour;
    std::vector<Event>* m_journal;
};

// A view with nothing of its own.
class PlainView : public CVView {
public:
    // Must equal the name under which Services registers the tool group, or the view finds no
    // group and its tool reads as 0.
    explicit PlainView(int id = 0) : CVView(id) { m_stateName = L"2D"; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// A grid of flat-colour cells, made again on every layout change.
class GridView : public CVView {
public:
    // Gives neighbouring cells clearly different colours: cell 0 is (40, 200, 60), cell 4 is (160,
    // 120, 160). The components stay within a byte up to cell 7; from cell 8 on red would be 280
    // and wrap.
    static COLORREF ColourOf(int cell) { return RGB(40 + 30 * cell, 200 - 20 * cell, 60 + 25 * cell); }

    // All cells append to this one list, so the order of events across cells is kept. Cells hold
    // its address, so the view must not move.
    std::vector<Event> journal;
    std::vector<UINT> commands;
    int updates = 0;
    int captureLosses = 0;

    GridView() { m_stateName = L"2D"; }
    int ProcessCommand(UINT id) override
    {
        commands.push_back(id);
        return 1;
    }
    int ProcessCommandUI(CCmdUI*) override
    {
        ++updates;
        return 1;
    }
    int BuildContextMenu() override { return 0; }
    int SetViewLayout(int rows, int columns, int reserved) override
    {
        // The base class goes first because it drops the cells of the old layout. Only the answer
        // 2 means the layout changed; adding cells after -1 would double them.
        const int result = CVView::SetViewLayout(rows, columns, reserved);
        // A 1 x 1 view gets no cells and handles its events itself. A 2 x 3 view gets cells 0 to
        // 5.
        if (result == 2 && rows * columns > 1)
            for (int k = 0; k < rows * columns; ++k)
                AddComponent(new Cell(k, ColourOf(k), &journal));
        return result;
    }
    // The cast is unchecked; it holds because the sub views added by SetViewLayout are Cell
    // objects.
    Cell* CellAt(int k) { return static_cast<Cell*>(GetSubView(k)); }
    void CaptureLost() override { ++captureLosses; }
    // Sets the member and nothing else, so the effect shows at the next draw.
    void ShowBar(int shown) { m_cineShown = shown; }
};

// Installs the stand-ins as the library's viewer and host objects for one test.
class Services {
public:
    // The order of these members matters: states holds a pointer to tools and is declared after
    // it, so it is destroyed first.
    Relations relations;
    Params params;
    ToolGroup tools;
    CVStateVariablesManager states;
    Log log;
    // Further services a test puts in: viewer objects 5006 and 5001, host object 1006.
    void* toolbox = nullptr;
    // A void pointer loses the type, so a test converts its object to the interface type before
    // storing it. Null means that the service does not exist.
    void* layout = nullptr;
    void* captures = nullptr;
    void* monitors = nullptr;
    void* properties = nullptr;
    void* dcmApp = nullptr;
    void* resources = nullptr; // host object 1008, the ordinary monitors' resource manager

    Services()
    {
        relations.params = &params;
        states.AddStateVariable(&tools, L"2D");
        // Set before the two lookup functions are installed, since both answer null without it.
        g_current = this;
        SetViewerObjectInterface(&Viewer);
        SetGlobalObjectInterface(&Global);
        CVAPIMLSupport::LoadStringTable();
    }
    ~Services()
    {
        // The lookups are removed before the members are destroyed, so the library cannot be
        // handed a pointer to a dead object.
        SetViewerObjectInterface(nullptr);
        SetGlobalObjectInterface(nullptr);
        g_current = nullptr;
    }
    // A copy would have relations pointing at the original's params, and its destructor would
    // remove the original's lookups.
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    // The lookup functions take an id and no context, so they find the object through this static.
    // One Services may live at a time.
    static inline Services* g_current = nullptr;
    static void* Viewer(int id)
    {
        if (g_current == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kViewerRelationManager: return &g_current->relations;
        case corbant::kViewerStateVariablesManager: return &g_current->states;
        case corbant::kViewerToolboxDataManager: return g_current->toolbox;
        case corbant::kViewerLayoutManager: return g_current->layout;
        case corbant::kViewerPropertyManager: return g_current->properties;
        default: return nullptr;
        }
    }
    static void* Global(int id)
    {
        if (g_current == nullptr)
            return nullptr;
        if (id == corbant::kGlobalCaptureManager)
            return g_current->captures;
        if (id == corbant::kGlobalMonitorManager)
            return g_current->monitors;
        if (id == corbant::kGlobalDcmApp)
            return g_current->dcmApp;
        if (id == corbant::kGlobalResMngrOrdinary)
            return g_current->resources;
        // The log is there in every test; an id not listed here answers null, like a service that
        // is not installed.
        return id == corbant::kGlobalLogManager ? &g_current->log : nullptr;
    }
};

} // namespace view_fixture
