// The 2D view's drags, wheel and keys as tables of events against a parameter set that records
// what reaches it.
#include "view2d/tests/TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/host/ActionInfo.h"
#include "ui/WinUserConst.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace mousetest {

using Calls = std::vector<std::string>;

// Stands in for a property store. A known id writes its int and returns 2. An absent id returns 0
// and leaves the output unwritten, which is how a case such as "right scroll 4, default speed"
// leaves 10114 unset.
class Settings : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        const auto it = values.find(id);
        if (it == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
    std::map<UINT, int> values;
};

// The pointer must lead to two consecutive ints. The values 3 and -2 become "3,-2".
std::string Pair(const void* value)
{
    const int* v = static_cast<const int*>(value);
    return std::to_string(v[0]) + "," + std::to_string(v[1]);
}

// Writes down the scroll, zoom, pan, windowing and change-notice requests, then carries them
// out as the set does.
class RecordingSet : public CV2DParamSet {
public:
    RecordingSet() : CV2DParamSet(0) {}
    // Answers the windowing presets (10757) from the test's table, by modality and index.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10757)
            return CV2DParamSet::GetParam(id, value, extra);
        auto* record = static_cast<_WINDOWING_PRESET_INFO*>(value);
        // The modality is noted before any check, so requests that are then refused are listed
        // too.
        asked.push_back(record->strModality);
        // The index of the preset travels in extra as an int, while value is both input (the
        // modality) and output (the whole record).
        const int n = *static_cast<int*>(extra);
        // With five presets, indexes 0 to 4 are answered. A negative index, 5 or above, or a
        // modality other than CT gives 0 and leaves the record as it came.
        if (n < 0 || n >= static_cast<int>(presets.size()) || record->strModality != L"CT")
            return 0;
        *record = presets[static_cast<size_t>(n)];
        return 2;
    }
    std::vector<_WINDOWING_PRESET_INFO> presets;
    std::vector<CString> asked;
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The id packs the parameter number together with an image index. Both are unpacked here,
        // so an entry such as "pan@4 3,-2" shows which image was addressed.
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        std::string entry;
        switch (param) {
        case 10002:
            entry = "scroll " + std::to_string(*static_cast<int*>(value));
            break;
        // The step is a single int. When extra is given, it holds the two coordinates of the zoom
        // centre, and the entry gains " at 50,50".
        case 10101:
            entry = "zoom@" + std::to_string(index) + " " + std::to_string(*static_cast<int*>(value)) +
                    (extra != nullptr ? " at " + Pair(extra) : "");
            break;
        case 10102:
            entry = "pan@" + std::to_string(index) + " " + Pair(value);
            break;
        case 10701:
        case 10702:
            entry =
                std::to_string(param) + "@" + std::to_string(index) + " " + std::to_string(*static_cast<int*>(value));
            break;
        // For these two notices extra must point to the number of the parameter that changed, and
        // that number decides how value is read.
        case 10004:
        case 10008:
            entry = Notice(param, index, value, *static_cast<unsigned int*>(extra));
            break;
        // Changes of the first image shown are written down as well. The tests that compare calls
        // filter these entries out by their prefix.
        case 10419:
            entry = "start " + std::to_string(*static_cast<int*>(value));
            break;
        default:
            break;
        }
        // Ids outside the switch leave the entry empty and pass through unrecorded. The entry is
        // stored before the base runs, so a request that the base makes in turn through this
        // override is listed after the one that caused it.
        if (!entry.empty())
            calls.push_back(entry);
        return CV2DParamSet::SetParam(id, value, extra);
    }
    Calls calls;

private:
    // Builds "notice param@index inner value". The inner number selects the layout of value: two
    // ints, a record with a zoom in it, or one int.
    static std::string Notice(unsigned int param, int index, const void* value, unsigned int inner)
    {
        std::string text =
            "notice " + std::to_string(param) + "@" + std::to_string(index) + " " + std::to_string(inner) + " ";
        if (inner == 10107 || inner == 10703)
            return text + Pair(value);
        // This record is read by position: ints 3 and 4 are printed as they are, and a double
        // begins at int 6, which is byte 24. It is copied with memcpy because the memory is
        // addressed as ints.
        if (inner == 10116) {
            const auto* record = static_cast<const std::int32_t*>(value);
            double zoom = 0.0;
            std::memcpy(&zoom, record + 6, sizeof zoom);
            // The zoom is printed as a rounded percentage, so that floating-point noise can't
            // break a text comparison: 1.02 gives 102 even if the product falls just below it.
            // Adding 0.5 before the cut rounds correctly for positive zooms only.
            return text + std::to_string(record[3]) + "," + std::to_string(record[4]) + " x" +
                   std::to_string(static_cast<int>(zoom * 100 + 0.5));
        }
        return text + std::to_string(*static_cast<const int*>(value));
    }
};

// The view with the tool, the Alt key and the popup menu under the test's hand.
class MouseView : public CV2DView {
public:
    MouseView() : CV2DView(0) {}
    // The group is optional for the caller and is 10100 for whichever tool is set.
    DWORD GetToolAttribute(DWORD* group) override
    {
        if (group != nullptr)
            *group = 10100;
        return tool;
    }
    bool IsAltDown() override { return alt; }
    int ShowPopupMenu(CPoint point) override
    {
        ++popups;
        return 0;
    }
    // Takes the place of the real operation and doesn't call the base. A preset started by a key
    // therefore shows up in presets and sends nothing to the set. Other operations are accepted
    // with 2 and leave no trace.
    int RunOperation(V2DOperation operation, int first, int second) override
    {
        if (operation == V2DOperation::ApplyWindowingPreset)
            presets.push_back(first);
        return 2;
    }
    // 10101 is the pointer, with which a plain left drag sends nothing.
    DWORD tool = 10101;
    bool alt = false;
    int popups = 0;
    std::vector<int> presets;
};

// A key map for two modules, "SYSTEM" and "2D", filled by the test. It lets a case decide whether
// the system claims a key before the view may use it.
class KeyMap : public plimsortest::UIMap {
public:
    UINT GetActionKeyCode(int action, CString module) override
    {
        // Only the presence of the action counts. The number stored beside it in systemActions is
        // not read.
        return module == L"SYSTEM" && systemActions.count(static_cast<UINT>(action)) != 0 ? 1 : 0;
    }
    _ACTIONHANDLER GetActionHandler(UINT keyCode, CString module) override
    {
        const auto it = bound.find(keyCode);
        // The system module is answered from systemKeys alone, so a key can be claimed there
        // whether or not it is bound for "2D".
        if (module == L"SYSTEM")
            return systemKeys.count(keyCode) != 0 ? handler.Handler() : _ACTIONHANDLER{};
        // A "2D" key gets the handler only if it is bound to 40007. Unbound keys, other actions
        // and other modules get an empty handler.
        return module == L"2D" && it != bound.end() && it->second == 40007 ? handler.Handler() : _ACTIONHANDLER{};
    }
    std::set<UINT> systemKeys;
    std::map<UINT, UINT> bound;
    std::map<UINT, int> systemActions;
    _ACTIONINFO handler{L"Zoom In", 40007, static_cast<PFN_VIEW_ACTION>(&CV2DView::OnActionZoomIn), L"2D"};
};

// KeyLookup is a plain function and can't capture anything, so the map reaches it through this
// global. It points to a local of one test and must be cleared before that local goes away.
KeyMap* g_keys = nullptr;

void* KeyLookup(UINT id)
{
    // Id 5018 is redirected to the test's map and the rest goes to the normal host. The cast to
    // the interface has to come before the conversion to void*, because a base may lie at another
    // address than the whole object.
    return id == 5018 && g_keys != nullptr ? static_cast<IVUIMapManager*>(g_keys) : plimsortest::Host::Lookup(id);
}

enum Kind { Press, Move, Release, WheelAt, Key };

// The meaning of x and y depends on the kind. For drags they are a point, for WheelAt y is the
// wheel delta, and for Key x is the key code.
struct Event {
    Kind kind;
    unsigned int flags;
    int x;
    int y;
};

constexpr unsigned int L = MK_LBUTTON;
constexpr unsigned int R = MK_RBUTTON;
constexpr unsigned int C = MK_CONTROL;
constexpr unsigned int S = MK_SHIFT;

// Events at the origin (50, 50) move by the offsets given.
std::vector<Event> Drag(unsigned int flags, std::vector<POINT> moves, POINT release)
{
    std::vector<Event> events = {{Press, flags, 50, 50}};
    // Offsets count from the origin, not from the previous move. The moves {4,5} and {6,9} become
    // the points (54,55) and (56,59), so the second step is 2,4.
    for (POINT m : moves)
        events.push_back({Move, flags, 50 + m.x, 50 + m.y});
    events.push_back({Release, flags, 50 + release.x, 50 + release.y});
    return events;
}

} // namespace mousetest

namespace {

using mousetest::Drag;

// Gives each test a host with a series of 12 images, image 4 being the first one shown in a single
// cell. That start is why the expected entries carry "@4".
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stores are registered by address, so a test can change their values later without
        // registering them again.
        host.properties.AddProperties(L"2D", &settings);
        host.properties.AddProperties(L"OPTION", &options);
        for (int i = 0; i < 12; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set.AppendImage(image);
        }
        host.relations.SetParamSet(1, &set, 0);
        int page[2] = {1, 1};
        // The qualified call skips the recording override, so this preparation leaves nothing in
        // calls.
        set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr);
        int start = 4;
        set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
    }
    // The stores are members declared after host and are destroyed before it, so they are taken
    // out here while all of them still exist. One test has already removed options by then, so a
    // second removal has to be accepted.
    void TearDown() override
    {
        host.properties.RemoveProperties(&settings);
        host.properties.RemoveProperties(&options);
    }
    // Feeds the events to the view's mouse handler in order. Each event gets its own copy of the
    // point, so a handler that changes it can't affect the next event or the table.
    void Run(mousetest::MouseView& view, const std::vector<mousetest::Event>& events)
    {
        for (const mousetest::Event& e : events) {
            POINT point{e.x, e.y};
            switch (e.kind) {
            case mousetest::Press:
                view.Mouse().StartDragging(e.flags, &point);
                break;
            case mousetest::Move:
                view.Mouse().Dragging(e.flags, &point);
                break;
            case mousetest::Release:
                view.Mouse().EndDragging(e.flags, &point);
                break;
            case mousetest::WheelAt:
                // The wheel delta comes from y and the place is always (10, 10). The x of such an
                // event is not used.
                view.Mouse().Wheel(e.flags, static_cast<short>(e.y), CPoint(10, 10));
                break;
            case mousetest::Key:
                view.Mouse().KeyDown(e.x, 1, 0, CPoint(10, 10));
                break;
            }
        }
    }

    plimsortest::Host host;
    mousetest::Settings settings;
    mousetest::Settings options;
    mousetest::RecordingSet set;
};

TEST_F(MouseTest, DragsWheelAndKeysReachTheImageOfTheCell)
{
    // One row holds the tool, settings and Alt state, the events to replay, and the exact requests
    // expected, in order.
    struct Case {
        const char* name;
        DWORD tool;
        std::map<UINT, int> settings;
        bool alt;
        std::vector<mousetest::Event> events;
        mousetest::Calls calls;
    };
    using mousetest::C;
    using mousetest::L;
    using mousetest::R;
    using mousetest::S;
    // Steps aren't proportional to the distance: a zoom drag of 2 pixels gives 2, one of 9 gives
    // 6. A drag sends its steps while moving and one notice with the total at the end, so pans of
    // 4,5 and 2,4 close with 6,9. Wheel zooms send only a notice, whose step follows setting
    // 10117: 1, 2 and 3 give 5, 10 and 20, another value 0.
    const Case cases[] = {
        {"left scroll by 4", 10105, {}, false, Drag(L, {{0, 4}}, {0, 4}), {"scroll 2"}},
        {"left scroll by -7", 10105, {}, false, Drag(L, {{0, -7}}, {0, -7}), {"scroll -5"}},
        {"left scroll by 0", 10105, {}, false, Drag(L, {{3, 0}}, {3, 0}), {}},
        {"left scroll by 1 and 6", 10105, {}, false, Drag(L, {{0, 1}, {0, 7}}, {0, 7}), {"scroll 1", "scroll 5"}},
        {"right scroll 20, speed 0", 10101, {{10200, 3}, {10114, 0}}, false, Drag(R, {{0, 20}}, {0, 20}), {"scroll 3"}},
        {"right scroll 10, speed 0", 10101, {{10200, 3}, {10114, 0}}, false, Drag(R, {{10, 0}}, {10, 0}), {"scroll 2"}},
        {"right scroll 5, speed 0", 10101, {{10200, 3}, {10114, 0}}, false, Drag(R, {{0, -5}}, {0, -5}), {"scroll -1"}},
        {"right scroll 2, speed 0", 10101, {{10200, 3}, {10114, 0}}, false, Drag(R, {{0, 2}}, {0, 2}), {"scroll 2"}},
        {"right scroll 4, speed 2", 10101, {{10200, 3}, {10114, 2}}, false, Drag(R, {{0, 4}}, {0, 4}), {"scroll 3"}},
        {"right scroll 4, default speed", 10101, {{10200, 3}}, false, Drag(R, {{4, 1}}, {4, 1}), {"scroll 1"}},
        {"right drag zooms with the pan tool when opposite",
         10103,
         {{10200, 0}, {10208, 1}},
         false,
         Drag(R, {{0, -9}}, {0, -9}),
         {"zoom@4 6 at 50,50", "notice 10004@4 10116 0,0 x106"}},
        {"right drag pans with the zoom tool when opposite",
         10102,
         {{10200, 1}, {10208, 1}},
         false,
         Drag(R, {{3, -2}}, {3, -2}),
         {"pan@4 3,-2", "notice 10004@4 10107 3,-2"}},
        {"right click opens the popup", 10104, {{10200, 2}}, false, Drag(R, {}, {0, 0}), {}},
        {"right drag of one pixel windows",
         10101,
         {{10200, 2}, {10206, 1}},
         false,
         Drag(R, {{0, 1}}, {0, 1}),
         {"10702@4 1", "notice 10004@4 10703 1,-1"}},
        {"zoom drag back to the start sends no notice",
         10102,
         {},
         false,
         Drag(L, {{0, -6}, {0, 0}}, {0, 0}),
         {"zoom@4 5 at 50,50", "zoom@4 -5 at 50,50"}},
        {"zoom drag",
         10102,
         {},
         false,
         Drag(L, {{0, -2}}, {0, -2}),
         {"zoom@4 2 at 50,50", "notice 10004@4 10116 0,0 x102"}},
        {"pan drag",
         10103,
         {},
         false,
         Drag(L, {{4, 5}, {6, 9}}, {6, 9}),
         {"pan@4 4,5", "pan@4 2,4", "notice 10004@4 10107 6,9"}},
        {"alt left drag pans",
         10101,
         {},
         true,
         Drag(L, {{-3, 2}}, {-3, 2}),
         {"pan@4 -3,2", "notice 10004@4 10107 -3,2"}},
        {"pointer drag does nothing", 10101, {}, false, Drag(L, {{5, 5}}, {5, 5}), {}},
        {"both buttons in zoom mode",
         10101,
         {{10240, 1}},
         false,
         Drag(L | R, {{0, 4}}, {0, 4}),
         {"zoom@4 -4 at 50,50", "notice 10004@4 10116 0,0 x96"}},
        // Windowing steps: settings, direction and Ctrl.
        {"windowing vertical 1",
         10104,
         {{10206, 1}},
         false,
         Drag(L, {{1, 3}}, {1, 3}),
         {"10702@4 3", "notice 10004@4 10703 1,-1"}},
        {"windowing vertical 0 with Ctrl",
         10104,
         {{10206, 0}},
         false,
         Drag(L | C, {{0, 2}}, {0, 2}),
         {"10702@4 -20", "notice 10004@4 10703 1,4"}},
        {"windowing horizontal 3",
         10104,
         {{10205, 3}},
         false,
         Drag(L, {{-6, 1}}, {-6, 1}),
         {"10701@4 -6", "notice 10004@4 10703 2,0"}},
        {"windowing horizontal 2",
         10104,
         {{10205, 2}},
         false,
         Drag(L, {{-4, 1}}, {-4, 1}),
         {"10701@4 4", "notice 10004@4 10703 1,0"}},
        {"windowing vertical other than 0-3",
         10104,
         {{10206, 7}},
         false,
         Drag(L, {{2, 2}}, {2, 2}),
         {"10701@4 2", "notice 10004@4 10703 1,0"}},
        {"windowing horizontal other than 0-3",
         10104,
         {{10205, -1}},
         false,
         Drag(L, {{5, 0}}, {5, 0}),
         {"10701@4 -5", "notice 10004@4 10703 2,0"}},
        // The wheel.
        {"wheel scrolls a page", 10101, {}, false, {{mousetest::WheelAt, 0, 0, -120}}, {"scroll 1"}},
        {"wheel up scrolls back", 10101, {}, false, {{mousetest::WheelAt, 0, 0, 120}}, {"scroll -1"}},
        {"wheel with the pan tool zooms",
         10103,
         {{10130, 1}, {10117, 2}},
         false,
         {{mousetest::WheelAt, 0, 0, 120}, {mousetest::WheelAt, 0, 0, -120}},
         {"notice 10004@4 10101 -10", "notice 10004@4 10101 10"}},
        {"wheel zoom size 3",
         10103,
         {{10130, 1}, {10117, 3}},
         false,
         {{mousetest::WheelAt, 0, 0, -120}},
         {"notice 10004@4 10101 20"}},
        {"wheel zoom of unknown size",
         10103,
         {{10130, 1}, {10117, 9}},
         false,
         {{mousetest::WheelAt, 0, 0, -120}},
         {"notice 10004@4 10101 0"}},
        {"ctrl wheel zooms the single cell",
         10101,
         {{10117, 1}},
         false,
         {{mousetest::WheelAt, C, 0, -120}},
         {"notice 10004@4 10101 5"}},
        {"shift wheel scrolls by its own mode",
         10101,
         {{10116, 0}},
         false,
         {{mousetest::WheelAt, S, 0, -120}},
         {"scroll 1"}},
        // With "Apply All" on, a zoom or a pan goes to every image of the series, so that it holds
        // while the series is paged; the window stays the selected images'.
        {"zoom drag with Apply All",
         10102,
         {{12122, 1}},
         false,
         Drag(L, {{0, -2}}, {0, -2}),
         {"zoom@4 2 at 50,50", "notice 10008@4 10116 0,0 x102"}},
        {"pan drag with Apply All",
         10103,
         {{12122, 1}},
         false,
         Drag(L, {{4, 5}, {6, 9}}, {6, 9}),
         {"pan@4 4,5", "pan@4 2,4", "notice 10008@4 10107 6,9"}},
        {"wheel zoom with Apply All",
         10103,
         {{10130, 1}, {10117, 3}, {12122, 1}},
         false,
         {{mousetest::WheelAt, 0, 0, -120}},
         {"notice 10008@4 10101 20"}},
        {"windowing with Apply All",
         10104,
         {{10206, 1}, {12122, 1}},
         false,
         Drag(L, {{1, 3}}, {1, 3}),
         {"10702@4 3", "notice 10004@4 10703 1,-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole map is replaced, so no setting survives from the case before.
        settings.values = c.settings;
        // emplace adds a value only where the key is missing, so the case's own settings win over
        // these defaults.
        settings.values.emplace(10202, 0); // zoom about the image centre
        settings.values.emplace(12122, 0); // "Apply All" off unless the case sets it
        // A new view for each case keeps the drag state of one from reaching the next.
        mousetest::MouseView view;
        view.tool = c.tool;
        view.alt = c.alt;
        set.calls.clear();
        int start = 4;
        // Scroll cases may move the first image, so it is put back to 4 each time, again past the
        // recorder.
        set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
        // Each image begins at zoom 1, no pan and the window (1, 0).
        CV2DParam* image = set.GetImage(4);
        // The parameter types differ: zoom (10106) is a double, while pan (10107) and window
        // (10703) are pairs of ints. The notices report totals, so without this reset "x102" would
        // depend on the zoom drags that ran before.
        double one = 1.0;
        int origin[2] = {0, 0};
        int window[2] = {1, 0};
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 4), &one, nullptr);
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10107, 4), origin, nullptr);
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10703, 4), window, nullptr);
        Run(view, c.events);
        mousetest::Calls calls;
        // rfind with position 0 tests for a prefix. The "start" entries are dropped, so the table
        // lists only the requests themselves.
        for (const std::string& call : set.calls)
            if (call.rfind("start", 0) != 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(MouseTest, ARightClickShowsThePopupWithThePointerThenTheConfiguredTool)
{
    settings.values = {{10200, 2}};
    options.values = {{12132, 10105}};
    mousetest::MouseView view;
    // A press and release at the same point with no move between them is what counts as a click.
    Run(view, Drag(mousetest::R, {}, {0, 0}));
    EXPECT_EQ(view.popups, 1);
    unsigned int group = 0;
    unsigned int state = 0;
    // Reads back the tool group and the chosen tool: the click has to leave the one set under
    // 12132 in options, here 10105.
    host.states.GetParam(1, &group, &state);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(state, 10105u);
    // A drag of one pixel is no click.
    Run(view, Drag(mousetest::R, {{1, 0}}, {1, 0}));
    EXPECT_EQ(view.popups, 1);
    // Without options the pointer stays.
    host.properties.RemoveProperties(&options);
    Run(view, Drag(mousetest::R, {}, {0, 0}));
    host.states.GetParam(1, &group, &state);
    // The state read earlier was 10105. Finding 10101 now shows that the click selects the pointer
    // anew and doesn't just keep the last tool.
    EXPECT_EQ(state, 10101u);
}

TEST_F(MouseTest, KeysRunTheBoundActionTheWindowingPresetOfAFunctionKeyOrPageTheImages)
{
    mousetest::KeyMap keys;
    keys.bound = {{'Z', 40007}};
    // The system action of a function key is its key code plus 45009. For F10 that is 121 + 45009
    // = 45130, which keeps the key from applying preset 9.
    keys.systemActions = {{121 + 45009, 1}};
    // The map is put in place before the lookup that reads it is installed.
    mousetest::g_keys = &keys;
    plimsor::SetHostLookup(&mousetest::KeyLookup);
    struct Case {
        unsigned int key;
        std::vector<int> presets;
        mousetest::Calls calls;
        std::set<UINT> systemKeys;
    };
    // A function key stands for its code minus 112, so 116 gives preset 4. The last two uses of
    // 0x22 differ only in systemKeys: once the system holds the key, no scroll may follow.
    const Case cases[] = {
        {116, {4}, {}, {}}, // F5 applies windowing preset 4
        {112, {0}, {}, {}}, // F1 preset 0
        {121, {}, {}, {}},  // F10 belongs to the system
        // The bound action of module "2D"; before any press the zoom centre is the initial last point.
        {'Z', {}, {"zoom@4 20 at -1,-1"}, {}},
        {'Q', {}, {}, {}},
        // Page Down and Page Up page by the cells, unless the system binds them.
        {0x22, {}, {"scroll 1"}, {}},
        {0x21, {}, {"scroll -1"}, {}},
        {0x22, {}, {}, {0x22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The view must be new for each key, since the expected zoom centre of -1,-1 holds only
        // before a first press.
        mousetest::MouseView view;
        set.calls.clear();
        keys.systemKeys = c.systemKeys;
        Run(view, {{mousetest::Key, 0, static_cast<int>(c.key), 0}});
        EXPECT_EQ(view.presets, c.presets);
        mousetest::Calls calls;
        // Only zoom and scroll requests are compared. Notices and changes of the first image that
        // accompany them are left out.
        for (const std::string& call : set.calls)
            if (call.rfind("zoom", 0) == 0 || call.rfind("scroll", 0) == 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
    }
    // The normal lookup returns before the global is cleared, and both happen before keys is
    // destroyed. The checks above are EXPECT, so a failed case doesn't skip this.
    plimsor::SetHostLookup(&plimsortest::Host::Lookup);
    mousetest::g_keys = nullptr;
}

} // namespace

namespace {

TEST_F(MouseTest, ADoubleClickMaximisesTheCellAndASecondRestoresThePage)
{
    mousetest::MouseView root;
    root.SetViewLayout(2, 2, 0);
    CRect area(0, 0, 404, 304);
    // The cells need an area before a point can be matched to one. In 404 by 304 with two rows and
    // columns, (300, 250) lies right of and below the middle, in cell 3.
    root.Geometry().SetPosition(&area, 0);
    int start = 4;
    set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
    // Reads the first image shown. The initial -1 would remain visible if the set gave no answer.
    auto current = [this]() {
        int value = -1;
        set.GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &value, nullptr);
        return value;
    };
    // The bottom right cell shows image 4 + 3.
    EXPECT_EQ(root.Mouse().DClick(MK_LBUTTON, CPoint(300, 250)), 3);
    EXPECT_EQ(root.GetViewLayout(), CSize(1, 1));
    EXPECT_TRUE(root.Geometry().IsMaximized());
    EXPECT_EQ(current(), 7);
    // The saved layout must still be 2 by 2 while one cell fills the view, because the second
    // double click restores the page from it.
    int rows = 0;
    int cols = 0;
    root.Geometry().GetSavedLayout(rows, cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);

    // The point now lies in the single large cell, yet the answer is 3 again. The layout and first
    // image 4 both return, although image 7 was showing.
    EXPECT_EQ(root.Mouse().DClick(MK_LBUTTON, CPoint(200, 150)), 3);
    EXPECT_EQ(root.GetViewLayout(), CSize(2, 2));
    EXPECT_FALSE(root.Geometry().IsMaximized());
    EXPECT_EQ(current(), 4);
}

} // namespace

TEST_F(MouseTest, WindowingPresetsSendFilterThenWindowToTheCurrentImage)
{
    // Level comes before width here, but the window notice prints width first: "40" and "70" are
    // expected as "70,40".
    auto preset = [](const wchar_t* title, const wchar_t* level, const wchar_t* width, int filter, int strength) {
        _WINDOWING_PRESET_INFO info;
        info.strModality = L"CT";
        info.strTitle = title;
        info.strLevel = level;
        info.strWidth = width;
        info.nFilter = filter;
        info.nFilterValue = strength;
        return info;
    };
    // Filter 0 sends no filter notice, 1 is expected as 31025 with 5, and 2 as 31025 with 1. The
    // strength follows as 31029. The last two presets have an unusable window, and their filters
    // must not be sent either.
    set.presets = {preset(L"Brain", L"40", L"70", 0, 0), preset(L"Abdomen", L"50", L"250", 2, 3),
                   preset(L"Lung", L"-750", L"1500", 1, 2), preset(L"Odd", L"x", L"", 7, 9),
                   preset(L"Flat", L"40", L"0", 1, 2)};
    struct Case {
        int n;
        int answer;
        mousetest::Calls calls;
    };
    // Index -1 is a request of its own, answered with 2 and notice 10715. Indexes below it or past
    // the five presets give 0 and send nothing.
    const Case cases[] = {
        {0, 2, {"notice 10004@4 10703 70,40"}},
        {1, 2, {"notice 10004@4 31025 1", "notice 10004@4 31029 3", "notice 10004@4 10703 250,50"}},
        {2, 2, {"notice 10004@4 31025 5", "notice 10004@4 31029 2", "notice 10004@4 10703 1500,-750"}},
        // No number in level and width: the window stays as it is.
        {3, 0, {}},
        // A width of 0 changes neither the window nor the filter.
        {4, 0, {}},
        {5, 0, {}},
        {-1, 2, {"notice 10004@4 10715 1"}},
        {12, 0, {}},
        {-2, 0, {}},
    };
    // The pane's tool window is told which preset now applies, so its preset box can follow.
    struct PresetBoxTool : CVWndFUToolBase {
        int Process(int command, void* value, void*) override
        {
            // Any other command, or a null value, is stored as -100, so an unexpected message
            // fails the comparison and is not overlooked.
            told.push_back(command == 1013 && value != nullptr ? *static_cast<int*>(value) : -100);
            return 2;
        }
        std::vector<int> told;
    } tool;
    host.relations.SetToolWnd(1, &tool, 0);
    CV2DView view(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        set.calls.clear();
        tool.told.clear();
        EXPECT_EQ(view.ApplyWindowingPreset(c.n), c.answer);
        mousetest::Calls calls;
        for (const std::string& call : set.calls)
            if (call.rfind("notice", 0) == 0)
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
        // The tool window hears of a preset exactly once and only if it was applied. Index -1 also
        // answers 2 but names no preset, so nothing may be told.
        EXPECT_EQ(tool.told, c.answer == 2 && c.n >= 0 ? std::vector<int>{c.n} : std::vector<int>{});
    }
    // The tool is a local object, so the host must let go of it before the test ends. This stands
    // before the ASSERT, which would leave the function at once on failure.
    host.relations.SetToolWnd(1, nullptr, 0);
    // Without a series the presets of CT are asked.
    ASSERT_FALSE(set.asked.empty());
    EXPECT_EQ(set.asked.front(), CString(L"CT"));
}
