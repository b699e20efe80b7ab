// The 2D GUI controller against fakes of the viewer's GUI data, toolbox data, state variables,
// segmentation manager, layout manager and monitor manager, with a real panel window.
#include "Fendrix/VDlgCalibrationMode.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "api/config/ButtonInfo.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/config/tests/ButtonPicture.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/tests/PluginHostFakes.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/render3d/VDataUnit.h"
#include "base/Library.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Gdi.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/ResourceModule.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DGUIController.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/VToolsInfoBoxSegment.h"
#include "view2d/VDlgBasicSegmentAdvance.h"
#include "view2d/V2DSegmentObjects.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "ui/Menu.h"

#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace guicontrollertest {

// Keeps the low byte of each wide character, which is enough for the plain ASCII captions and
// numbers compared here. A character above 255 would come out as a different one, so compare such
// text as CString instead.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

using Calls = std::vector<std::string>;

// Loads the strips the way the viewer's GUI data manager does: from the resource module named
// by the file name of the module handle.
class GUIData : public CVGUIDataManager {
public:
    _BUTTON_INFO* GetBtnInfo(unsigned int) override { return nullptr; }
    void SetToolsCaption(int group, const CString& caption) override { captions[group] = caption; }
    // Turns the module handle into a file name, opens the resource module of that name and loads
    // the strip from there. The call is recorded even when the load fails, so `loaded` lists the
    // requests while `sizes` lists the strips that really came up.
    void* AddBtnBitmap(HINSTANCE module, unsigned int id) override
    {
        wchar_t path[1024] = {};
        ::GetModuleFileNameW(module, path, 1024);
        CString name(path);
        // ReverseFind gives -1 when the path has no slash, so Mid then starts at 0 and keeps the
        // whole name.
        name = name.Mid(name.ReverseFind(L'/') + 1);
        HINSTANCE resources = AfxLoadResourceModule(name);
        HBITMAP bitmap = resources != nullptr ? LoadBitmapW(resources, MAKEINTRESOURCEW(id)) : nullptr;
        BITMAP info{};
        // A strip enters `sizes` only when a bitmap was loaded and could be measured. A test that
        // compares the number of sizes with the number of expected strips therefore also proves
        // that each of them loaded.
        if (bitmap != nullptr && ::GetObjectW(bitmap, sizeof(info), &info) != 0)
            sizes[id] = {info.bmWidth, info.bmHeight};
        loaded.push_back(id);
        // Remembers which strip a handle came from, so a button record that holds just the handle
        // can be checked against a resource number. Failed loads share the null key, and the last
        // one to fail overwrites the others.
        bitmaps[bitmap] = id;
        return bitmap;
    }
    // The record is copied before the base class gets it, so `buttons` shows the records as the
    // controller handed them over and in the order it added them.
    int AddBtnInfo(_BUTTON_INFO& info) override
    {
        buttons.push_back(info);
        return CVGUIDataManager::AddBtnInfo(info);
    }
    std::map<int, CString> captions;
    std::vector<unsigned int> loaded;
    std::map<unsigned int, std::pair<int, int>> sizes;
    std::map<void*, unsigned int> bitmaps;
    std::vector<_BUTTON_INFO> buttons;
};

// Stands for one toolbox and keeps each item together with the position it was asked for, so a
// test can check where an item is meant to go as well as which one it is.
class Toolbox : public CVToolboxData {
public:
    int AddToolboxItem(const _TOOLBOXITEM& item, int position) override
    {
        items.emplace_back(item, position);
        return 1;
    }
    std::vector<std::pair<_TOOLBOXITEM, int>> items;
};

class ToolboxData : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return nullptr; }
    int GetToolsInfoCount() override { return static_cast<int>(records.size()); }
    // An index below zero or past the end gives null and never reaches the vector, so a caller may
    // probe until nothing comes back.
    CVToolsInfoData* GetToolsInfoDataByIndex(int i) override
    {
        return i >= 0 && i < GetToolsInfoCount() ? records[static_cast<size_t>(i)].get() : nullptr;
    }
    // Answers for type 0 only and returns the first record that carries the module. The controller
    // adds four records for the same module, so the order of adding decides that this finds
    // "Object", the one whose tool id is 30000.
    CVToolsInfoData* GetToolsInfoData(HINSTANCE module, int type) override
    {
        for (auto& record : records)
            if (record->GetToolsInfoModule() == module && type == 0)
                return record.get();
        return nullptr;
    }
    // Name and number must both match and the kind must be 1. "Default3" under number 2 and
    // "Default3" under number 3 are thus two different boxes, which the toolbox test relies on.
    CVToolboxData* FindToolboxData(int kind, const CString& name, int number) override
    {
        const auto it = boxes.find({Narrow(name), number});
        return kind == 1 && it != boxes.end() ? it->second.get() : nullptr;
    }
    // Stores a copy of its own on the heap. Pointers given out earlier by the two getters stay
    // valid when the vector grows, which matters because a panel keeps watching its record while
    // others may be added.
    int AddToolsInfoData(const CVToolsInfoData& record) override
    {
        records.push_back(std::make_unique<CVToolsInfoData>(record));
        return 1;
    }
    std::vector<std::unique_ptr<CVToolsInfoData>> records;
    std::map<std::pair<std::string, int>, std::unique_ptr<Toolbox>> boxes;
};

// Ids travel as packed 64-bit values. FetchID takes the plain id out, so the log entries can be
// written with the short numbers.
std::string Id(std::uint64_t id)
{
    return std::to_string(CVParamIDGen::FetchID(id));
}

// Every SetParam as "set <id> <state>[ <values>]"; the segmentation settings answer GetParam.
class States : public CVStateVariablesManager {
public:
    // Keeps a reference to the caller's log. Several fakes write to the same one, which is what
    // lets a test check the order of calls across services, so the log has to outlive them.
    explicit States(Calls& log) : m_log(log) {}
    // Reads `value` as a packed 64-bit state id and `extra` as optional integers. A call with id
    // 2, state 12253 and the pair 120, 900 becomes "set 2 12253 120,900", and one without `extra`
    // ends after the state, as in "set 12300 12301".
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        std::string entry = "set " + Id(id) + " " + Id(*static_cast<std::uint64_t*>(value));
        if (extra != nullptr) {
            const int* values = static_cast<int*>(extra);
            entry += " " + std::to_string(values[0]);
            // State 12253 is the one that carries a low and a high value. For other states just
            // one integer is read, since a second read would run past a caller's single int.
            if (CVParamIDGen::FetchID(*static_cast<std::uint64_t*>(value)) == 12253)
                entry += "," + std::to_string(values[1]);
        }
        m_log.push_back(entry);
        return 2;
    }
    // Here `value` is read as a plain 32-bit setting number, unlike in SetParam. A setting the
    // test did not fill in gives -1 and leaves `extra` untouched, and this is how a test makes the
    // controller fall back on its defaults.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const auto it = settings.find(*static_cast<unsigned int*>(value));
        if (id != 12200 || it == settings.end() || extra == nullptr)
            return -1;
        *static_cast<int*>(extra) = it->second;
        return 2;
    }
    std::map<unsigned int, int> settings;

private:
    Calls& m_log;
};

class Segments : public CVBasicSegmentExManager {
public:
    explicit Segments(Calls& log) : m_log(log) {}
    int ExecuteDilate() override { return Note("Dilate"); }
    int ExecuteErode() override { return Note("Erode"); }
    int ExecuteHistogram(int v) override { return Note("Histogram " + std::to_string(v)); }
    // The hook runs before the entry is written, so anything it logs comes ahead of "ResetAll". It
    // also runs inside the command that asked for the reset, so it can change or close windows
    // whose handler is still on the stack.
    int ExecuteResetAll() override
    {
        if (onResetAll)
            onResetAll();
        return Note("ResetAll");
    }
    // What the volume's reset notice does in the program.
    std::function<void()> onResetAll;
    int ExecuteDone() override { return Note("Done"); }
    int ExecuteUndo() override { return Note("Undo"); }
    int ExecuteRemove() override { return Note("Remove"); }
    int ExecuteInverse() override { return Note("Inverse"); }
    int ExecuteCancel() override { return Note("Cancel"); }
    int ExecuteSubtract() override { return Note("Subtract"); }
    int ExecuteFillHoles() override { return Note("FillHoles"); }
    int ExecuteRemoveFragment(int v) override { return Note("RemoveFragment " + std::to_string(v)); }
    int ExecuteUnion(int a, int b, int c) override { return Note("Union " + Three(a, b, c)); }
    int ExecuteDifference(int a, int b, int c) override { return Note("Difference " + Three(a, b, c)); }
    int ExecuteExclusive(int a, int b, int c) override { return Note("Exclusive " + Three(a, b, c)); }
    int ExecuteIntersection(int a, int b, int c) override { return Note("Intersection " + Three(a, b, c)); }

private:
    // Joins the three choices in argument order, so a log entry such as "Difference 1,2,3" would
    // expose operands passed the wrong way round.
    static std::string Three(int a, int b, int c)
    {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
    }
    int Note(const std::string& text)
    {
        m_log.push_back(text);
        return 1;
    }
    Calls& m_log;
};

// Logs each value set on the 2D unit with the id exactly as it was passed, without FetchID. The
// value is read as an int, and the third argument is ignored.
class Unit : public CVFunctionUnit {
public:
    Unit(CVDisplay* display, Calls& log) : CVFunctionUnit(display), m_log(log) {}
    int SetValue(std::uint64_t id, void* value, void*) override
    {
        m_log.push_back("unit " + std::to_string(id) + "=" + std::to_string(*static_cast<int*>(value)));
        return 2;
    }

private:
    Calls& m_log;
};

// Answers the current data unit (taking the monitor's lock, as the layout manager does, only
// when it names one) and counts the lock's returns.
class Layout : public IVLayoutManager {
public:
    explicit Layout(Calls& log) : m_log(log) {}
    int DoCommand(UINT id, void*, void*, void*) override
    {
        if (id == 8204)
            ++released;
        return 0;
    }
    // With no current unit the caller's pointer is left as it was and nothing is counted as taken,
    // so the caller must start from null and must not give a lock back. The return value is 0 in
    // both cases and says nothing about success.
    int GetValue(UINT id, void* p1, void*) override
    {
        if (id == 9101 && p1 != nullptr && current != nullptr) {
            *static_cast<CVDataUnit**>(p1) = current;
            ++taken;
        }
        return 0;
    }
    CVDataUnit* current = nullptr;
    int taken = 0;
    int released = 0;
    int ToggleMonitorCineMode(int monitor) override
    {
        m_log.push_back("cine mode of monitor " + std::to_string(monitor));
        return 1;
    }
    // Only the name "2D" finds the unit, and the unit is null until a test sets it. Both cases
    // look like "no active pane" to the controller.
    CVFunctionUnit* GetActiveFU(CString name) override { return name == L"2D" ? unit : nullptr; }
    CVFunctionUnit* unit = nullptr;

private:
    Calls& m_log;
};

// A fixed answer for the monitor questions: there are two monitors and each point lies on monitor
// 1. That is where the 1 in "cine mode of monitor 1" comes from, whatever the mouse position is
// during the run.
class Monitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return nullptr; }
    IXMonitor* GetMonitor(int) override { return nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 1; }
    int GetMonitorCount() override { return 2; }
    void EnableViewerKeys(int) override {}
};

// Logs each message sent to the viewer and adds " with data" when a pointer comes along. The
// expected entries "message 1974" and "message 1976" therefore also require that no data is
// passed.
class ViewerModule : public IXCommonModule {
public:
    explicit ViewerModule(Calls& log) : m_log(log) {}
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        m_log.push_back("message " + std::to_string(id) + (data == nullptr ? "" : " with data"));
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

private:
    Calls& m_log;
};

// The host for one test: which objects answer is up to the test.
class Host {
public:
    // Current() is set before the lookup is installed, because Lookup reads it as soon as someone
    // asks for a service. Build the Host before the controller, the panel or anything else that
    // may ask for one.
    Host() : states(log), segments(log), layout(log), viewer(log)
    {
        Current() = this;
        plimsor::SetHostLookup(&Lookup);
        CV2DMLSupport::LoadStringTable();
    }
    // Takes the lookup away before the pointer it depends on is cleared. The initialised flag is
    // global as well and is put back to 0 here, so one test's setting does not reach the next.
    ~Host()
    {
        plimsor::SetHostLookup(nullptr);
        plimsor::SetHostInitialised(0);
        Current() = nullptr;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Gives null without a host, for an id listed in `missing` and for an unknown id. Each object
    // is cast to its interface before it becomes a void pointer, because the receiver casts back
    // to that interface and a pointer to the derived class may hold another address.
    static void* Lookup(UINT id)
    {
        Host* h = Current();
        if (h == nullptr || h->missing.count(id) != 0)
            return nullptr;
        switch (id) {
        case corbant::kGlobalViewerModule: return static_cast<IXCommonModule*>(&h->viewer);
        case corbant::kGlobalMonitorManager: return static_cast<IXMonitorManager*>(&h->monitors);
        case corbant::kViewerLayoutManager: return static_cast<IVLayoutManager*>(&h->layout);
        case corbant::kViewerGUIControllerManager: return static_cast<IVGUIControllerManager*>(&h->controllers);
        case corbant::kViewerGUIDataManager: return static_cast<CVGUIDataManager*>(&h->gui);
        case corbant::kViewerToolboxDataManager: return static_cast<CVToolboxDataManager*>(&h->toolbox);
        case corbant::kViewerStateVariablesManager: return static_cast<CVStateVariablesManager*>(&h->states);
        case corbant::kViewerSegmentManager: return static_cast<CVBasicSegmentExManager*>(&h->segments);
        default: return nullptr;
        }
    }

    // Declared first on purpose. The fakes below hold references to it, and members are destroyed
    // in reverse order, so the log outlives each of them.
    Calls log;
    // Service ids that Lookup refuses from now on. A test may fill it at any time, for example
    // after MakeGUIData, to take away services that were there during the setup.
    std::set<UINT> missing;
    GUIData gui;
    ToolboxData toolbox;
    States states;
    Segments segments;
    Layout layout;
    Monitors monitors;
    ViewerModule viewer;
    hostfakes::Controllers controllers;

private:
    // One slot for the whole program, returned by reference so that it can be assigned. Only one
    // Host may exist at a time: a second one would take over the slot, and its end would leave the
    // first without a lookup.
    static Host*& Current()
    {
        static Host* host = nullptr;
        return host;
    }
};

// A panel window holding the controls a test asks for.
class Panel {
public:
    // Builds only the controls named in the set, so a test can leave one out and see how a command
    // copes. The id selects the kind: 30033 is the slider, 30034 to 30036 are edits, 30171 to
    // 30173 are lists, and the rest are check boxes, with 30135 as a special case.
    explicit Panel(std::set<int> controls)
    {
        parent.CreateEx(0, nullptr, L"toolbar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        window.Create(nullptr, L"panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 30000);
        for (int id : controls) {
            std::unique_ptr<CWnd> control;
            if (id == 30033) {
                auto slider = std::make_unique<CEXMultiSliderCtrl>();
                slider->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &window, 30033);
                // The range is that of the panel's variant 0, from -1024 to 3071, and two grips
                // are placed inside it. The slider tests need exactly two at the start, since they
                // read and move grips 0 and 1.
                slider->SetRange(-1024, 3071, FALSE);
                slider->AddSelGrip(100);
                slider->AddSelGrip(400);
                control = std::move(slider);
            } else if (id >= 30034 && id <= 30036) {
                auto edit = std::make_unique<CEdit>();
                edit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 60, 60), &window, static_cast<UINT>(id));
                control = std::move(edit);
            } else if (id >= 30171 && id <= 30173) {
                auto combo = std::make_unique<CComboBox>();
                combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 70, 60, 200), &window,
                              static_cast<UINT>(id));
                combo->AddString(L"first");
                combo->AddString(L"second");
                combo->SetItemData(0, 7);
                // The selected second row carries the list's own number: 30171 gives 1, 30172
                // gives 2 and 30173 gives 3. An operation that reads all three lists correctly
                // logs "1,2,3", while the 7 of the first row would show that the selection was
                // ignored.
                combo->SetItemData(1, static_cast<DWORD_PTR>(id - 30170));
                combo->SetCurSel(1);
                control = std::move(combo);
            } else {
                auto button = std::make_unique<CButton>();
                // 30135 is a key of this helper and not a control id. It makes a push button that
                // carries the id 30130, so a test can offer the controller a control with a
                // toggle's number that is not a check box.
                const DWORD kind = id == 30135 ? BS_PUSHBUTTON : BS_AUTOCHECKBOX;
                button->Create(L"x", WS_CHILD | WS_VISIBLE | kind, CRect(0, 100, 60, 120), &window,
                               static_cast<UINT>(id == 30135 ? 30130 : id));
                control = std::move(button);
            }
            controls_.push_back(std::move(control));
        }
    }
    ~Panel()
    {
        // The control objects go while their windows still exist. Members are destroyed only after
        // this body has run, so without this line the DestroyWindow calls below would take the
        // child windows away from under objects that are still attached to them.
        controls_.clear();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    HWND Handle() { return window.m_hWnd; }
    // Also called for panels built without that edit. GetDlgItem then finds nothing and no text is
    // set, so a table of cases can share one setup.
    void SetText(int id, const wchar_t* text) { ::SetWindowTextW(::GetDlgItem(window.m_hWnd, id), text); }
    CString Text(int id)
    {
        CString text;
        window.GetDlgItemText(id, text);
        return text;
    }
    // Sets the mark directly and sends no command. A test that wants the controller to react calls
    // OnCmd afterwards, just as a real check box changes before its parent is told.
    void Check(int id, bool on) { window.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
    bool Checked(int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }
    // FromHandlePermanent returns the object that really owns the window, which the cast needs to
    // find the slider's type. The result is null when the panel was built without control 30033.
    CEXMultiSliderCtrl* Slider()
    {
        return dynamic_cast<CEXMultiSliderCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(window.m_hWnd, 30033)));
    }

    CWnd parent;
    CWnd window;

private:
    std::vector<std::unique_ptr<CWnd>> controls_;
};

// `user` points to a pair: the answer to give and the list that collects the texts shown. The pair
// belongs to the test, so the hook has to be taken away before the pair goes out of scope.
int AnswerBox(LPCWSTR text, LPCWSTR, UINT, void* user)
{
    auto* state = static_cast<std::pair<int, std::vector<std::string>>*>(user);
    state->second.push_back(Narrow(CString(text)));
    return state->first;
}

} // namespace guicontrollertest

namespace {
using guicontrollertest::Host;
using guicontrollertest::Panel;
} // namespace

// Runs MakeGUIData with and without the large strips and with the host initialised or not, and
// checks the command map, the strips and the button order each time. A new command changes the map
// count, the order list and perhaps the number of strips, so all three need an update together.
TEST(GUIControllerTest, MakeGUIDataMapsTheToolsAndAddsTheButtonsOfEveryGroup)
{
    struct Case {
        int flag;
        int hostInitialised;
    };
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " host " << c.hostInitialised);
        Host host;
        plimsor::SetHostInitialised(c.hostInitialised);
        CV2DGUIController controller(1);
        EXPECT_EQ(controller.MakeGUIData(c.flag), 1);
        EXPECT_EQ(controller.GetRSMapCount(), 72);
        EXPECT_EQ(controller.GetActionOfCommand(29027), 12301u);
        EXPECT_EQ(controller.GetActionOfCommand(30174), 30141u);
        // The object toggles have their place in the button list but no action of their own: their
        // action id is 0. The later entry "set 2 0 1" for toggle 30130 comes from this.
        EXPECT_EQ(controller.GetActionOfCommand(30128), 0u);
        EXPECT_EQ(guicontrollertest::Narrow(host.gui.captions[10]), "2D");

        // The strips load, the large ones only with the flag, each of five state rows of as many
        // 16- (24-) pixel images as its group uses.
        for (const auto& [id, size] : host.gui.sizes) {
            const bool large = id == 3010 || id == 3011 || id == 3012 || id == 30209 || id == 30152 ||
                               id == 3015 || id == 3018 || id == 3014 || id == 30156 || id == 30169;
            // Five rows of 24 pixels make 120 for a large strip, and five rows of 16 make 80 for a
            // small one. A strip added to the program must also be entered in the list above if it
            // is a large one.
            EXPECT_EQ(size.second, 5 * (large ? 24 : 16)) << id;
            EXPECT_TRUE(c.flag != 0 || !large) << id;
        }
        // The three cases expect 20, 10 and 18 strips. Nine are needed for the basic set and a
        // tenth when the host is initialised, in step with button 29038, and the flag doubles the
        // number.
        EXPECT_EQ(host.gui.sizes.size(), static_cast<size_t>((c.flag != 0 ? 2 : 1) * (c.hostInitialised ? 10 : 9)));

        std::vector<std::string> order;
        for (const _BUTTON_INFO& b : host.gui.buttons) {
            order.push_back(std::to_string(b.CommandID));
            EXPECT_EQ(b.ImageMask, 0xFFFFu);
            // Compares the record with the controller's own map, so a button whose action was
            // changed in only one of the two places is caught here.
            EXPECT_EQ(b.ActionID, controller.GetActionOfCommand(b.CommandID)) << b.CommandID;
            EXPECT_EQ(b.BitmapLarge == nullptr, c.flag == 0) << b.CommandID;
            // The record must name its module by bare file name, without a folder, which is the
            // form in which the fake GUI data looks up a resource module too.
            EXPECT_FALSE(b.moduleFileName.IsEmpty());
            EXPECT_EQ(b.moduleFileName.Find(L'/'), -1);
            EXPECT_FALSE(b.Caption.IsEmpty()) << b.CommandID;
        }
        // The exact order is compared and not just the set. The complete list has 70 entries, or
        // 69 when the host is not initialised and 29038 stays out.
        std::vector<std::string> expected = {"29001", "29002", "29039", "29040", "29041", "29042", "29043",
                                             "29044", "29045", "29011", "29012", "29013", "29014", "29015",
                                             "29016", "29018", "29019", "29020", "29027"};
        if (c.hostInitialised)
            expected.push_back("29038");
        for (int i = 0; i < 7; ++i)
            expected.push_back(std::to_string(30128 + i));
        // The panel's tool and its counterpart in the advanced dialog are added in pairs, so the
        // order runs 30010, 30045, 30011, 30046 and so on up to 30017, 30052.
        for (int i = 0; i < 8; ++i) {
            expected.push_back(std::to_string(30010 + i));
            expected.push_back(std::to_string(30045 + i));
        }
        for (int id : {30018, 30019, 30020, 30022, 30024, 30025, 30026, 30027, 30028, 30029, 30030, 30157, 30158,
                       30159, 30160, 30161, 30162, 30163, 30164, 30165, 30166, 30167, 30168, 30174, 30175, 30176,
                       30177})
            expected.push_back(std::to_string(id));
        EXPECT_EQ(order, expected);
    }
}

// Picks a few buttons from each group and checks the complete record against a table. The strip is
// checked through the handle, which the fake GUI data translates back into the resource number it
// was loaded from.
TEST(GUIControllerTest, ButtonRecordsCarryTheirGroupImageStyleFlagAndCaption)
{
    Host host;
    plimsor::SetHostInitialised(1);
    CV2DGUIController controller(1);
    controller.MakeGUIData(1);
    struct Row {
        UINT id;
        const char* group;
        UINT strip;
        int image;
        DWORD style;
        int flag;
        const char* caption;
    };
    const Row rows[] = {
        {29001, "2D", 3000, 0, 0x50000C44, 1, "Auto Windowing"},
        {29039, "2D", 3000, 2, 0x50000C44, 1, "Synchronise All Views"},
        {29045, "2D", 3000, 8, 0x50000C40, 1, "Next Saved Job"},
        {29011, "Annotation", 3001, 0, 0x50000C44, 1, "Cardiothoracic Ratio"},
        {29016, "Annotation", 3001, 5, 0x50000C44, 1, "Pixel Spacing Calibration"},
        {29018, "Annotation", 3001, 7, 0x50000C44, 1, "Spine Labels"},
        {29020, "Annotation", 3001, 9, 0x50000C44, 1, "Cardiothoracic Ratio by Border Lines"},
        {29027, "Etc", 3002, 5, 0x50000C40, 1, "Reset"},
        {29038, "Etc", 30210, 0, 0x50000C40, 1, "Open Waveform"},
        {30131, "3DObject", 30151, 3, 0x50000C42, 0, "3"},
        {30010, "Segment", 3005, 0, 0x50000C44, 0, "Threshold"},
        {30052, "Segment", 3017, 7, 0x50000C44, 0, "Seed Point"},
        {30029, "Object", 3004, 9, 0x50000C40, 0, "Subtract"},
        {30168, "Object", 30155, 11, 0x50000C40, 0, "Remove Fragment"},
        {30177, "3DObject", 30170, 3, 0x50000C40, 0, "Intersection"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const _BUTTON_INFO* found = nullptr;
        // The search runs to the end and would keep the last match. That makes no difference as
        // long as each command is added once, which the order check in the test above ensures.
        for (const _BUTTON_INFO& b : host.gui.buttons)
            if (b.CommandID == row.id)
                found = &b;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(guicontrollertest::Narrow(found->Group), row.group);
        EXPECT_EQ(host.gui.bitmaps[found->Bitmap], row.strip);
        EXPECT_EQ(found->ImageIndex, row.image);
        EXPECT_EQ(found->Style, row.style);
        EXPECT_EQ(found->State, row.flag);
        EXPECT_EQ(guicontrollertest::Narrow(found->Caption), row.caption);
        // The strip holds the image the record points at.
        EXPECT_GE(host.gui.sizes[row.strip].first, 16 * (row.image + 1));
    }
    // The four tool-information records of the module; only "Object" has a tool id.
    ASSERT_EQ(host.toolbox.records.size(), 4u);
    const char* captions[] = {"Object", "Batch", "Slab", "Path"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(guicontrollertest::Narrow(host.toolbox.records[i]->GetToolsInfoCaption()), captions[i]);
        EXPECT_EQ(host.toolbox.records[i]->GetToolsInfoModule(), Get2DModuleInstance());
        EXPECT_EQ(host.toolbox.records[i]->GetToolsInfoID(), i == 0 ? 30000u : 0u);
    }
}

// Each button shows a picture of its own; the two the viewer's default toolboxes hold show
// their tools: the spine labels' vertebrae and marks, and the reset's circular arrow.
TEST(GUIControllerTest, EveryButtonShowsAPictureOfItsOwnTool)
{
    Host host;
    plimsor::SetHostInitialised(1);
    CV2DGUIController controller(1);
    ASSERT_EQ(controller.MakeGUIData(1), 1);
    // The key is the pattern of drawn pixels and the value the first button that showed it. When a
    // second button brings the same pattern, emplace inserts nothing and returns the earlier
    // entry, so the message can name both buttons.
    std::map<std::vector<bool>, UINT> seen;
    for (const _BUTTON_INFO& b : host.gui.buttons) {
        const ButtonPicture picture(b);
        ASSERT_TRUE(picture.Valid()) << b.CommandID;
        const std::vector<bool> mask = picture.InkMask();
        // An empty face is reported separately. Otherwise the first blank button would pass as a
        // new pattern, and only the second one would be noticed as a duplicate.
        EXPECT_NE(std::count(mask.begin(), mask.end(), true), 0) << b.CommandID << " shows a blank face";
        const auto [other, fresh] = seen.emplace(mask, b.CommandID);
        EXPECT_TRUE(fresh) << b.CommandID << " shows the picture of " << other->second;
    }
    struct Point {
        double u, v;
    };
    // Each case names spots that must be drawn and spots that must stay empty. Both kinds are
    // needed, because a face filled completely would satisfy the first list alone.
    const struct {
        UINT id;
        std::vector<Point> ink;
        std::vector<Point> bare;
    } cases[] = {
        {29018, {{0.65, 0.18}, {0.2, 0.81}}, {{0.3, 0.285}, {0.92, 0.5}}},
        {29027, {{0.24, 0.52}}, {{0.5, 0.35}}},
    };
    for (const auto& row : cases) {
        const auto found = std::find_if(host.gui.buttons.begin(), host.gui.buttons.end(),
                                        [&](const _BUTTON_INFO& b) { return b.CommandID == row.id; });
        ASSERT_NE(found, host.gui.buttons.end()) << row.id;
        const ButtonPicture picture(*found);
        for (const Point& p : row.ink)
            EXPECT_TRUE(picture.InkAt(p.u, p.v)) << row.id << " no ink at " << p.u << ", " << p.v;
        for (const Point& p : row.bare)
            EXPECT_FALSE(picture.InkAt(p.u, p.v)) << row.id << " ink at " << p.u << ", " << p.v;
    }
}

// Runs with both default toolboxes, with one and with none, and expects the result 1 in all cases.
// An absent toolbox is passed over and none is created for it.
TEST(GUIControllerTest, MakeToolboxDataAddsItsItemsToTheToolboxesThatExist)
{
    struct Case {
        bool default3;
        bool default4;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
        Host host;
        if (c.default3)
            host.toolbox.boxes[{"Default3", 2}] = std::make_unique<guicontrollertest::Toolbox>();
        if (c.default4)
            host.toolbox.boxes[{"Default4", 3}] = std::make_unique<guicontrollertest::Toolbox>();
        // A toolbox of the name under another number is not the one.
        host.toolbox.boxes[{"Default3", 3}] = std::make_unique<guicontrollertest::Toolbox>();
        CV2DGUIController controller(1);
        EXPECT_EQ(controller.MakeToolboxData(&host.toolbox, 0), 1);
        // A null data manager is accepted as well. The size checks below still find one item per
        // toolbox, so this second call has added nothing.
        EXPECT_EQ(controller.MakeToolboxData(nullptr, 0), 1);
        if (c.default3) {
            const auto& items = host.toolbox.boxes[{"Default3", 2}]->items;
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].first.id, 29018u);
            // The position is part of the check: 29018 goes to place 6 of "Default3", and 29027
            // goes to place 3 of "Default4".
            EXPECT_EQ(items[0].second, 6);
            EXPECT_FALSE(items[0].first.module.IsEmpty());
        }
        if (c.default4) {
            const auto& items = host.toolbox.boxes[{"Default4", 3}]->items;
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].first.id, 29027u);
            EXPECT_EQ(items[0].second, 3);
        }
        // The additional parentheses are required. The macro would otherwise split its argument at
        // the comma inside the braces and the line would not compile.
        EXPECT_TRUE((host.toolbox.boxes[{"Default3", 3}]->items.empty()));
    }
}

// Follows the panel from its creation to its end: when it is made, which controls it holds, how a
// command finds its way and what is left after the parent window goes. The controller is
// registered with the host first, since the panel's commands pass through it.
TEST(GUIControllerTest, TheToolsInfoBoxIsMadeOnlyForKindZeroWithTheModulesRecord)
{
    Host host;
    auto* controller = new CV2DGUIController(1);
    host.controllers.AddGUIController(Get2DModuleInstance(), controller);
    CWnd parent;
    parent.CreateEx(0, nullptr, L"toolbar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);

    EXPECT_EQ(controller->CreateToolsInfoWnd(parent.m_hWnd, 0, 100), nullptr);  // no record yet
    // MakeGUIData adds the tool records. The same call for kind 0 fails before this line and
    // succeeds after it, so the record is what was absent.
    controller->MakeGUIData(0);
    EXPECT_EQ(controller->CreateToolsInfoWnd(parent.m_hWnd, 1, 100), nullptr);
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 30000), nullptr);

    CWnd* box = controller->CreateToolsInfoWnd(parent.m_hWnd, 0, 120);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 30000), box->m_hWnd);
    EXPECT_EQ(box->GetStyle() & 0x50000000u, 0x50000000u);
    CString caption;
    box->GetWindowText(caption);
    EXPECT_EQ(guicontrollertest::Narrow(caption), "Object");
    CVToolsInfoData* record = host.toolbox.GetToolsInfoData(Get2DModuleInstance(), 0);
    // The panel watches its record from the moment it is made. The count goes back to 0 when the
    // window is destroyed, and if it did not, the record would go on notifying a panel that is
    // gone.
    EXPECT_EQ(record->GetAttachedObserverCount(), 1);
    EXPECT_EQ(static_cast<CVToolsInfoBoxSegment*>(box)->GetRatio(), 120);

    // The panel shows preset A's variant 0: the range slider with the two edits, no single edit.
    for (int id : {30032, 30033, 30034, 30035, 30036, 30044, 30010, 30013, 30012, 30015, 30018, 30019, 30022, 30024,
                   30027, 30028, 30029, 30030, 30128, 30134})
        EXPECT_NE(::GetDlgItem(box->m_hWnd, id), nullptr) << id;
    // The advanced dialog's controls are its own.
    for (int id : {30031, 30039, 30040, 30042, 30043, 30171, 30045})
        EXPECT_EQ(::GetDlgItem(box->m_hWnd, id), nullptr) << id;
    // No current unit: no object toggle shows.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box->m_hWnd, 30128)));
    // Variant 0 works with a low and a high value, so both edits show. The single edit exists too
    // but stays hidden until variant 1 is chosen.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box->m_hWnd, 30034)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box->m_hWnd, 30036)));

    // A command of the panel goes through the controller: preset C disables the edits.
    box->SendMessage(WM_COMMAND, 30011, 0);
    // Sending the command to the panel window, and not calling OnCmd directly, also covers the way
    // from the panel to the registered controller and back to the panel's controls.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box->m_hWnd, 30034)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box->m_hWnd, 30032)));
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "set 12200 12207"), host.log.end());

    static_cast<CVToolsInfoBoxSegment*>(box)->DisablePanel();
    EXPECT_FALSE(box->IsWindowEnabled());
    static_cast<CVToolsInfoBoxSegment*>(box)->EnablePanel();
    EXPECT_TRUE(box->IsWindowEnabled());

    // The order at the end matters: first the window, whose panel still uses the record, then the
    // registration, and the controller last, so that the host never holds a pointer to a deleted
    // controller.
    parent.DestroyWindow();  // the panel goes with its parent and stops watching
    EXPECT_EQ(record->GetAttachedObserverCount(), 0);
    host.controllers.RemoveGUIController(Get2DModuleInstance());
    delete controller;
}

// A table of commands with the controls present, the expected result and the exact calls that may
// follow. The whole log is compared, so an additional call fails a case just as an absent one
// does.
TEST(GUIControllerTest, OnCmdCarriesOutEachCommandAgainstItsService)
{
    struct Case {
        UINT command;
        // The controls the panel is built with. Commands that read a control answer -1 when it is
        // absent: 30031 on an empty panel does, and so does 30034 when the second edit is not
        // there.
        std::set<int> controls;
        // 1 means the command was recognised and handled, even if it changed nothing, as with a
        // low value above the high one. -1 means that a control it needs was not found or not
        // usable.
        int result;
        guicontrollertest::Calls log;
    };
    const std::set<int> all = {30031, 30032, 30033, 30034, 30035, 30036, 30040, 30171, 30172, 30173};
    const Case cases[] = {
        {29001, {}, 1, {"set 2 10123"}},
        {29038, {}, 1, {"set 2 12303"}},
        {29039, {}, 1, {"set 2 10123", "unit 5530=1"}},
        {29040, {}, 1, {"cine mode of monitor 1"}},
        // "Play Cine" and "Stop Cine" play and stop the active pane's cine.
        {29041, {}, 1, {"unit 5729=1"}},
        {29042, {}, 1, {"unit 5729=0"}},
        {29043, {}, 1, {"message 1974"}},
        {29045, {}, 1, {"message 1976"}},
        {29011, {}, 1, {"set 10200 10224"}},
        {29027, {}, 1, {"set 12300 12301"}},
        {30010, {}, 1, {"set 12200 12201"}},
        {30046, {}, 1, {"set 12200 12207"}},
        {30042, {}, 1, {}},
        {30038, {}, 1, {"set 12200 12257"}},
        {30031, all, 1, {"set 2 12256 0"}},
        {30040, all, 1, {"set 2 12258 0"}},
        {30031, {}, -1, {}},
        {30032, {}, -1, {}},
        {30033, {30033}, -1, {}},
        {30033, {30034, 30035}, -1, {}},
        {30034, {30034}, -1, {}},
        {30034, {30034, 30035}, 1, {}},  // low above high
        {30018, {}, 1, {"Dilate"}},
        {30158, {}, 1, {"Erode"}},
        {30020, {}, 1, {"Subtract"}},
        {30160, {}, 1, {"FillHoles"}},
        {30024, {}, 1, {"Undo"}},
        {30162, {}, 1, {"Undo"}},
        {30026, {}, 1, {"Histogram -1"}},
        {30164, {}, 1, {"Done"}},
        {30028, {}, 1, {"Remove"}},
        {30166, {}, 1, {"Inverse"}},
        {30030, {}, 1, {"Cancel"}},
        {30168, {}, 1, {"RemoveFragment 0"}},
        {30174, all, 1, {"Union 1,2,3"}},
        {30175, all, 1, {"Difference 1,2,3"}},
        {30176, all, 1, {"Exclusive 1,2,3"}},
        {30177, all, 1, {"Intersection 1,2,3"}},
        {30177, {30171, 30173}, -1, {}},
        {30130, {30130}, 1, {"set 2 0 1"}},
        {30130, {30135}, 1, {}},  // a push button of that id is no toggle
        {30130, {}, -1, {}},
    };
    // One display serves all cases, since each unit is built on it. It is deleted after the loop,
    // when the last unit is gone.
    CVDisplay* display = new hostfakes::Display;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.controls.size() << " controls");
        Host host;
        guicontrollertest::Unit unit(display, host.log);
        host.layout.unit = &unit;
        // The unit can be reached in two ways: as the active "2D" unit of the layout and as the
        // parent of a parameter set in the sync manager. Both are set up for each case, so the
        // expected "unit" entries do not depend on which way a command takes.
        CV2DParamSet set(0);
        set.SetParentFU(&unit);
        CV2DSyncManager::Instance().AddParamSet(7, &set);
        std::pair<int, std::vector<std::string>> boxes{IDOK, {}};
        SetMessageBoxHook(&guicontrollertest::AnswerBox, &boxes);
        CV2DGUIController controller(1);
        controller.MakeGUIData(0);
        // Building the GUI data may talk to the services as well. Clearing the log here leaves
        // only what the command itself does.
        host.log.clear();
        Panel panel(c.controls);
        // 300 above 200 is an impossible range. It lets the case with both edits show that 30034
        // answers 1 without sending a state, and panels without the edits are not affected.
        panel.SetText(30034, L"300");
        panel.SetText(30035, L"200");  // low above high
        EXPECT_EQ(controller.OnCmd(panel.Handle(), Get2DModuleInstance(), c.command), c.result);
        EXPECT_EQ(host.log, c.log);
        // Only the case whose second list is absent ends here. The user is told to choose first,
        // and the segmentation manager is not called.
        if (c.command == 30177 && c.result == -1) {
            EXPECT_EQ(boxes.second, std::vector<std::string>{"Choose the three objects first."});
        }
        // The command is passed to OnCmd without a click, so the check mark can come only from the
        // controller. In the push button case the set holds 30135 and not 30130, and this check is
        // skipped.
        if (c.command == 30130 && c.controls.count(30130) != 0) {
            EXPECT_TRUE(panel.Checked(30130));
        }
        // The hook, the sync manager's entry and the parent link all point to locals of this pass,
        // while the hook and the manager live on. The checks above are EXPECT and not ASSERT, so a
        // failing case still reaches this part.
        SetMessageBoxHook(nullptr, nullptr);
        CV2DSyncManager::Instance().RemoveParamSet(&set);
        set.SetParentFU(nullptr);
    }
    delete display;
}

TEST(GUIControllerTest, OnCmdLeavesOtherModulesAndAbsentServicesAlone)
{
    Host host;
    CV2DGUIController controller(1);
    controller.MakeGUIData(0);
    host.log.clear();
    // The address of a local serves as a module handle that cannot be equal to the plug-in's own.
    // A foreign module and a null one both get 0, meaning "not mine", with no service touched.
    int other = 0;
    EXPECT_EQ(controller.OnCmd(nullptr, reinterpret_cast<HINSTANCE>(&other), 29001), 0);
    EXPECT_EQ(controller.OnCmd(nullptr, nullptr, 30018), 0);
    EXPECT_TRUE(host.log.empty());

    // Without the segmentation manager, the state manager, the layout and the viewer module
    // the commands still answer and nothing breaks.
    host.missing = {102, 1002, 5001, 5007, 5016};
    for (UINT command : {29001u, 29039u, 29040u, 29041u, 29043u, 30018u, 30168u, 30010u, 30053u, 29011u})
        EXPECT_EQ(controller.OnCmd(nullptr, Get2DModuleInstance(), command), 1) << command;
    EXPECT_TRUE(host.log.empty());
}

// The question comes first, and only IDYES leads to the reset and then to state 12282, in that
// order. For the two other answers the command returns 0 and the log stays empty. No panel window
// is passed, so the command has to work without one.
TEST(GUIControllerTest, ResetAllAsksFirstAndActsOnlyOnYes)
{
    for (const int answer : {IDYES, IDNO, IDCANCEL}) {
        Host host;
        CV2DGUIController controller(1);
        controller.MakeGUIData(0);
        host.log.clear();
        std::pair<int, std::vector<std::string>> boxes{answer, {}};
        SetMessageBoxHook(&guicontrollertest::AnswerBox, &boxes);
        const int result = controller.OnCmd(nullptr, Get2DModuleInstance(), 30043);
        SetMessageBoxHook(nullptr, nullptr);
        EXPECT_EQ(boxes.second, std::vector<std::string>{"Reset all segmentation objects?"});
        EXPECT_EQ(result, answer == IDYES ? 1 : 0);
        const guicontrollertest::Calls expected = answer == IDYES ? guicontrollertest::Calls{"ResetAll", "set 2 12282"} : guicontrollertest::Calls{};
        EXPECT_EQ(host.log, expected);
    }
}

// Checks the complete table of 26 panel values after each preset, not only those a preset is meant
// to change. The steps build on each other: C runs on top of A, B on top of C, and A last, so
// their order cannot be changed freely.
TEST(GUIControllerTest, PresetsSetThePanelValuesOfBothVariants)
{
    Host host;
    CV2DGUIController controller(1);
    controller.MakeGUIData(0);
    // Preset A at construction.
    const int presetA[] = {1, 0, 5, 0, 1, 0, 5, 0, 0, 1, 0, 5, 1, 1, 5, 5, 2, 1, 1, 0, 0, -1024, 0, 3071, 200, 0};
    for (int n = 0; n < 26; ++n)
        EXPECT_EQ(controller.GetPanelValue(n), presetA[n]) << "S" << n;
    EXPECT_EQ(guicontrollertest::Narrow(controller.GetPanelCaption(0)), "Threshold Range");
    EXPECT_EQ(guicontrollertest::Narrow(controller.GetPanelCaption(1)), "Region Growing Tolerance");

    // Preset C clears the enable flags, the rest stays; B restores variant 0 and clears variant 1.
    controller.OnCmd(nullptr, Get2DModuleInstance(), 30011);
    // Of these nine, places 0, 4, 9, 12, 13 and 18 were 1 under preset A, while 1, 5 and 8 were 0
    // already. The two checks below show that values beside the flags survive.
    for (int n : {0, 1, 4, 5, 8, 9, 12, 13, 18})
        EXPECT_EQ(controller.GetPanelValue(n), 0) << "S" << n;
    EXPECT_EQ(controller.GetPanelValue(2), 5);
    EXPECT_EQ(controller.GetPanelValue(17), 1);
    controller.OnCmd(nullptr, Get2DModuleInstance(), 30015);
    // Differs from preset A in four places: 9, 11, 13 and 15 are 0 here. Since C has just cleared
    // 0, 4, 12 and 18, the test also shows that B sets them again and does not merely leave them
    // alone.
    const int presetB[] = {1, 0, 5, 0, 1, 0, 5, 0, 0, 0, 0, 0, 1, 0, 5, 0, 2, 1, 1, 0, 0, -1024, 0, 3071, 200, 0};
    for (int n = 0; n < 26; ++n)
        EXPECT_EQ(controller.GetPanelValue(n), presetB[n]) << "S" << n;
    EXPECT_EQ(guicontrollertest::Narrow(controller.GetPanelCaption(1)), "Threshold Range Only");
    // This time A is chosen by the advanced dialog's command and not by the constructor. It must
    // bring back the four values that B cleared.
    controller.OnCmd(nullptr, Get2DModuleInstance(), 30048);
    for (int n = 0; n < 26; ++n)
        EXPECT_EQ(controller.GetPanelValue(n), presetA[n]) << "S" << n;
}

TEST(GUIControllerTest, TheSliderAndTheEditsFollowEachOtherInBothVariants)
{
    Host host;
    CV2DGUIController controller(1);
    controller.MakeGUIData(0);
    Panel panel({30032, 30033, 30034, 30035, 30036});
    CEXMultiSliderCtrl* slider = panel.Slider();
    const HINSTANCE self = Get2DModuleInstance();

    // Variant 0: the grips give low and high whichever order they are in.
    slider->SetValueOfSelGrip(0, 812.6, FALSE);
    slider->SetValueOfSelGrip(1, -40.2, FALSE);
    host.log.clear();
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30033), 1);
    EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30034)), "-40");
    EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30035)), "813");
    // Moving the slider fills in the edits but sends no state. The state is sent when a command of
    // the edits comes in, as the next step shows.
    EXPECT_TRUE(host.log.empty());

    // Edits back to the grips and the state; low above high does nothing.
    panel.SetText(30034, L"120");
    panel.SetText(30035, L"900");
    // One edit's command carries the whole range: both grips move and a single state with both
    // values goes out, although only the id of the second edit was passed.
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30035), 1);
    double first = 0.0;
    double second = 0.0;
    slider->GetValueOfSelGrip(0, first);
    slider->GetValueOfSelGrip(1, second);
    EXPECT_DOUBLE_EQ(first, 120.0);
    EXPECT_DOUBLE_EQ(second, 900.0);
    EXPECT_EQ(host.log, guicontrollertest::Calls{"set 2 12253 120,900"});
    // 901 is above the high value of 900. The command still answers 1, but no state is sent and
    // grip 0 keeps the 120 of the last valid range.
    panel.SetText(30034, L"901");
    host.log.clear();
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30034), 1);
    EXPECT_TRUE(host.log.empty());
    slider->GetValueOfSelGrip(0, first);
    EXPECT_DOUBLE_EQ(first, 120.0);
    // The single edit is variant 1's only.
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30036), 1);
    EXPECT_TRUE(host.log.empty());

    // Variant 1 by the option check box: one grip within 0 and 200, the single edit shown.
    panel.SetText(30036, L"250");
    // The mark has to be set before the command, because the controller takes the variant from the
    // check box and does not flip it itself.
    panel.Check(30032, true);
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30032), 1);
    EXPECT_EQ(controller.GetPanelValue(25), 1);
    EXPECT_EQ(host.log, guicontrollertest::Calls{"set 2 12255 1"});
    // Variant 0 needs two grips and variant 1 a single one, so the slider is rebuilt on the
    // switch. Code that still reads grip 1 after this point would find none.
    EXPECT_EQ(slider->GetCountOfSelGrip(), 1);
    slider->GetValueOfSelGrip(0, first);
    EXPECT_DOUBLE_EQ(first, 200.0);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.Handle(), 30036)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.Handle(), 30034)));
    CString caption;
    CWnd::FromHandle(::GetDlgItem(panel.Handle(), 30032))->GetWindowText(caption);
    EXPECT_EQ(guicontrollertest::Narrow(caption), "Region Growing Tolerance");

    host.log.clear();
    panel.SetText(30036, L"35");
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30036), 1);
    slider->GetValueOfSelGrip(0, first);
    EXPECT_DOUBLE_EQ(first, 35.0);
    EXPECT_EQ(host.log, guicontrollertest::Calls{"set 2 12254 35"});
    // The way back from the slider works in variant 1 as well: 77.4 is rounded to 77 and goes into
    // the single edit.
    slider->SetValueOfSelGrip(0, 77.4, FALSE);
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30033), 1);
    EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30036)), "77");
}

TEST(GUIControllerTest, ReloadTakesTheSegmentationSettingsOrTheirDefaults)
{
    struct Case {
        std::map<unsigned int, int> settings;
        const char* low;
        const char* high;
        const char* single;
        int variant;
    };
    // The first case has no settings at all, so GetParam fails each time and the defaults 150,
    // 3071 and 20 appear with variant 0. The second supplies all four, and setting 12255 switches
    // the panel to variant 1.
    const Case cases[] = {
        {{}, "150", "3071", "20", 0},
        {{{12251, -200}, {12252, 1200}, {12254, 42}, {12255, 1}}, "-200", "1200", "42", 1},
    };
    for (const Case& c : cases) {
        Host host;
        host.states.settings = c.settings;
        CV2DGUIController controller(1);
        Panel panel({30032, 30033, 30034, 30035, 30036});
        // 30053 is the reload command, which the box also uses when its advanced dialog closes.
        // MakeGUIData has not been called here, so the command works without the button records.
        EXPECT_EQ(controller.OnCmd(panel.Handle(), Get2DModuleInstance(), 30053), 1);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30034)), c.low);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30035)), c.high);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30036)), c.single);
        EXPECT_EQ(controller.GetPanelValue(25), c.variant);
        EXPECT_EQ(panel.Slider()->GetCountOfSelGrip(), c.variant == 0 ? 2 : 1);
    }
}

// The calibration dialog is modal, so OnCmd does not return until someone closes it. The clicks
// are therefore scheduled before the command is issued, and they run from the dialog's own message
// loop.
TEST(GUIControllerTest, CalibrationSelectsTheToolWithTheModeChosenInTheDialog)
{
    struct Case {
        int button;  // the radio button clicked, 0 for none
        UINT close;
        const char* expected;
    };
    // 16184 gives mode 2 and 16185 gives mode 3. With no choice the mode is 0, and Cancel also
    // gives 0 even though a radio button was clicked before, but the tool is selected in each
    // case.
    const Case cases[] = {
        {16184, IDOK, "set 10200 10229 2"},
        {16185, IDOK, "set 10200 10229 3"},
        {0, IDOK, "set 10200 10229 0"},
        {16183, IDCANCEL, "set 10200 10229 0"},
    };
    for (const Case& c : cases) {
        Host host;
        CV2DGUIController controller(1);
        controller.MakeGUIData(0);
        host.log.clear();
        // The case is captured by value, so the delayed function does not depend on a loop
        // variable. If the dialog is not found, ASSERT leaves just this function, not the test.
        RunOnUiThreadAfter(50, [c] {
            const HWND dialog = ::FindWindowW(nullptr, L"Pixel spacing value calibration");
            ASSERT_NE(dialog, nullptr);
            if (c.button != 0)
                ::SendMessageW(::GetDlgItem(dialog, c.button), BM_CLICK, 0, 0);
            ::SendMessageW(::GetDlgItem(dialog, static_cast<int>(c.close)), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(controller.OnCmd(nullptr, Get2DModuleInstance(), 29016), 1);
        EXPECT_EQ(host.log, guicontrollertest::Calls{c.expected});
    }
}

namespace segmentboxtest {

// One segmented object as the test sets it.
struct Object {
    int shown;
    // 1 marks the object under edit. It keeps its place in the table, but it gets no toggle and
    // does not appear in the advanced dialog's lists.
    int temporary;
    // 1 marks a protected object, whose toggle then carries the protected mark.
    int locked;
    // The storage slot by which the shading is addressed, which may differ from the object's place
    // in the table. With -1 there is no slot, and the shading commands do nothing.
    int slot;
    int shaded;
};

// A volume whose load state and raw voxels the test sets.
class Volume : public CVVolumeData {
public:
    // Whether the volume is loaded and whether raw voxels exist are set separately, because the
    // box depends on both: it can attach to a unit whose volume counts as loaded and still stay
    // disabled while GetRawVolume gives null.
    int IsVolumeLoaded() override { return loaded; }
    // One voxel stands for the whole volume. The pointer is good for a null check, and reading
    // past the first value would leave the object.
    const void* GetRawVolume(unsigned int, unsigned int, unsigned int) override { return raw ? &voxel : nullptr; }
    int loaded = 1;
    bool raw = true;
    short voxel = 0;
};

// The objects of a table; every SetParam is logged as "<id> <value>[ @<index>]", the shading
// as "shade <slot> <value>".
class Objects : public CVVolumeObject {
public:
    Objects(CVDataUnit* unit, guicontrollertest::Calls& log) : CVVolumeObject(unit), m_log(log) {}
    // The object's index comes through `extra`. An absent or unknown index does not fail: it reads
    // as 0, or as -1 for the slot, so a caller has to ask for the count (30100) first to know
    // which objects exist.
    int GetParam(std::uint64_t packed, void* value, void* extra) override
    {
        const unsigned int id = CVParamIDGen::FetchID(packed);
        const int k = extra != nullptr ? *static_cast<int*>(extra) : -1;
        const bool known = k >= 0 && k < static_cast<int>(table.size());
        auto put = [value](int v) { *static_cast<int*>(value) = v; };
        switch (id) {
        case 30100: put(static_cast<int>(table.size())); return 2;
        case 30101: put(known ? table[static_cast<size_t>(k)].locked : 0); return 2;
        case 30103: put(known ? table[static_cast<size_t>(k)].shown : 0); return 2;
        case 30105: put(known ? table[static_cast<size_t>(k)].slot : -1); return 2;
        case 30130: put(known ? table[static_cast<size_t>(k)].temporary : 0); return 2;
        case 30156:
            static_cast<CString*>(value)->Format(L"Name%d", k);
            return 2;
        case 10228:
            // The shading is found by the slot packed into the id, not by `extra`. When no object
            // holds that slot, the caller's value stays as it was although the result is 2.
            for (const Object& o : table)
                if (o.slot >= 0 && o.slot == CVParamIDGen::FetchParamIndex(packed))
                    put(o.shaded);
            return 2;
        default: return 0;
        }
    }
    // Logs the call and then stores only the shown flag (30103), because the box reads that one
    // back to check its toggles. The other settings leave the table unchanged, and no notice is
    // sent, so a test calls Update itself.
    int SetParam(std::uint64_t packed, void* value, void* extra) override
    {
        const unsigned int id = CVParamIDGen::FetchID(packed);
        if (id == 10228) {
            m_log.push_back("shade " + std::to_string(CVParamIDGen::FetchParamIndex(packed)) + " " +
                            std::to_string(*static_cast<int*>(value)));
            return 2;
        }
        std::string entry = std::to_string(id);
        // Value and index are both optional and leave their part of the entry out: "30157" has
        // neither, "30116 1" has no index, and "30103 1 @1" has both.
        if (value != nullptr)
            entry += " " + std::to_string(*static_cast<int*>(value));
        if (extra != nullptr)
            entry += " @" + std::to_string(*static_cast<int*>(extra));
        m_log.push_back(entry);
        if (id == 30103 && extra != nullptr && value != nullptr)
            table[static_cast<size_t>(*static_cast<int*>(extra))].shown = *static_cast<int*>(value);
        return 2;
    }
    std::vector<Object> table;

private:
    guicontrollertest::Calls& m_log;
};

// Puts the two fakes into the base class's own members, so the code under test gets them through
// the usual getters. The log passed in must outlive the unit, because the objects keep a reference
// to it.
class Unit : public CVDataUnit {
public:
    explicit Unit(guicontrollertest::Calls& log)
    {
        m_pVolumeData = std::make_unique<Volume>();
        m_pVolumeObject = std::make_unique<Objects>(this, log);
    }
    // The casts are right because the constructor put exactly these types in. After DropObject the
    // object pointer is null, so objects() must not be called any more, while volume() still
    // works.
    Volume& volume() { return *static_cast<Volume*>(GetVolumeData()); }
    Objects& objects() { return *static_cast<Objects*>(GetVolumeObject()); }
    void DropObject() { m_pVolumeObject.reset(); }
};

// The host with the plug-in's buttons, its tools-info record and a box in a window.
class World {
public:
    // The order is fixed: the controller is registered, MakeGUIData adds the record, and only then
    // can CreateToolsInfoWnd succeed. The unit becomes current at the end, so the box starts
    // without one and shows nothing until it is told to update.
    World() : unit(host.log)
    {
        host.controllers.AddGUIController(Get2DModuleInstance(), controller);
        controller->MakeGUIData(0);
        parent.CreateEx(0, nullptr, L"toolbox", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 420), nullptr, 0);
        box = static_cast<CVToolsInfoBoxSegment*>(controller->CreateToolsInfoWnd(parent.m_hWnd, 0, 100));
        if (box != nullptr)
            box->MoveWindow(0, 0, 240, 400);
        host.layout.current = &unit;
    }
    // The unit is withdrawn first, so a box that asks for it while closing finds none. The window
    // goes next, then the registration, then the controller. The host and the unit follow as
    // members once this body is done.
    ~World()
    {
        host.layout.current = nullptr;
        parent.DestroyWindow();
        host.controllers.RemoveGUIController(Get2DModuleInstance());
        delete controller;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    CVToolsInfoData* Record() { return host.toolbox.GetToolsInfoData(Get2DModuleInstance(), 0); }
    // Toggle k has the control id 30128 + k and stands for object k of the table, so 30129 is the
    // toggle of the second object.
    HWND Toggle(int k) const { return ::GetDlgItem(box->m_hWnd, 30128 + k); }
    bool Shows(int k) const { return ::IsWindowVisible(Toggle(k)) != FALSE; }
    // -1 stands for "no such button object" and differs from both states, so an absent toggle
    // cannot pass as an unchecked one.
    int Checked(int k) const
    {
        auto* button = dynamic_cast<CXButtonBase*>(CWnd::FromHandlePermanent(Toggle(k)));
        return button != nullptr ? button->GetCheck() : -1;
    }
    int Marked(int k) const
    {
        return CV2DSegmentObjects::GetProtectedMark(dynamic_cast<CXButtonBmp*>(CWnd::FromHandlePermanent(Toggle(k))));
    }
    // Replaces the table and clears the log, but tells the box nothing. A test that wants the
    // toggles to follow calls Update next.
    void Set(std::vector<Object> table)
    {
        unit.objects().table = std::move(table);
        host.log.clear();
    }
    // Every lock the layout took for the box was given back.
    bool Balanced() const { return host.layout.taken == host.layout.released; }

    // Has to stay the first member. The controller and the unit are built after it and use its
    // services and its log, and they are destroyed or deleted before it ends.
    guicontrollertest::Host host;
    CV2DGUIController* controller = new CV2DGUIController(1);
    Unit unit;
    CWnd parent;
    CVToolsInfoBoxSegment* box = nullptr;
};

// Writes the log as one line, with "; " between the calls and an empty string for none, so a table
// can state an expected sequence in a single literal.
std::string Joined(const guicontrollertest::Calls& calls)
{
    std::string out;
    for (const std::string& c : calls)
        out += (out.empty() ? "" : "; ") + c;
    return out;
}

// The buffer starts out as zeros, so an item the menu does not have reads as an empty text and the
// comparison fails plainly.
std::string MenuText(HMENU menu, UINT id)
{
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    return guicontrollertest::Narrow(CString(text));
}

bool MenuChecked(HMENU menu, UINT id)
{
    return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

} // namespace segmentboxtest

TEST(SegmentBox, TheTogglesFollowTheObjectsOfTheCurrentVolume)
{
    using segmentboxtest::Object;
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    struct Case {
        const char* name;
        std::vector<Object> table;
        int loaded;
        std::vector<int> shows;   // per toggle 0..6
        // Read by toggle number, like `shows`, and as far as the list goes. In the case with the
        // object under edit, the middle entry belongs to the hidden toggle 1 and must be 0 as
        // well.
        std::vector<int> checked; // of the toggles that show
        std::vector<int> marked;
        bool enabled;
    };
    const Case cases[] = {
        {"two shown, one protected", {{1, 0, 0, 0, 1}, {1, 0, 1, 1, 1}}, 1, {1, 1, 0, 0, 0, 0, 0}, {1, 1}, {0, 1}, true},
        {"a hidden object keeps its toggle unchecked", {{1, 0, 0, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 0, 2, 1}}, 1,
         {1, 1, 1, 0, 0, 0, 0}, {1, 0, 1}, {0, 0, 0}, true},
        {"the object under edit has no toggle", {{1, 0, 0, 0, 1}, {1, 1, 0, 1, 1}, {1, 0, 0, 2, 1}}, 1,
         {1, 0, 1, 0, 0, 0, 0}, {1, 0, 1}, {0, 0, 0}, true},
        {"more objects than toggles", std::vector<Object>(9, Object{1, 0, 0, 0, 1}), 1, {1, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}, true},
        {"no volume loaded", {{1, 0, 0, 0, 1}}, 0, {0, 0, 0, 0, 0, 0, 0}, {}, {}, false},
    };
    for (const Case& c : cases) {
        world.Set(c.table);
        world.unit.volume().loaded = c.loaded;
        // The table and the load state were changed behind the box's back. This call stands for
        // the notice that the program's volume would send, and the box reads everything anew.
        world.box->Update(&world.unit, 30103);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(world.Shows(k), c.shows[static_cast<size_t>(k)] != 0) << c.name << " toggle " << k;
            if (k < static_cast<int>(c.checked.size())) {
                EXPECT_EQ(world.Checked(k), c.checked[static_cast<size_t>(k)]) << c.name << " toggle " << k;
                EXPECT_EQ(world.Marked(k), c.marked[static_cast<size_t>(k)]) << c.name << " toggle " << k;
            }
        }
        EXPECT_EQ(world.box->IsWindowEnabled() != FALSE, c.enabled) << c.name;
        EXPECT_TRUE(world.Balanced()) << c.name;
    }
    // A click on a toggle flips its object's shown flag; the volume's notice checks it again.
    world.Set({{1, 0, 0, 0, 1}, {0, 0, 0, 1, 1}});
    // The last case of the table left the volume unloaded, and the click needs it loaded again.
    world.unit.volume().loaded = 1;
    // Object 1 is hidden, so the click asks for shown = 1 at index 1. The toggle's own mark is not
    // checked here but after the notice, since the objects decide what it shows.
    world.box->SendMessage(WM_COMMAND, 30129, 0);
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "30103 1 @1");
    world.box->Update(&world.unit, 30103);
    EXPECT_EQ(world.Checked(1), 1);
    // Without a current unit, or with a unit without objects, every toggle hides.
    world.unit.DropObject();
    world.box->Update(&world.unit, 30115);
    EXPECT_FALSE(world.Shows(0));
    world.host.layout.current = nullptr;
    world.box->SendMessage(WM_COMMAND, 30128, 0);
    world.box->Update(nullptr, 30100);
    EXPECT_FALSE(world.Shows(0));
    EXPECT_TRUE(world.Balanced());
}

TEST(SegmentBox, SegmentationSwitchedOnAttachesToTheUnitAndEnablesOnlyWithARawVolume)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}});
    CVToolsInfoData* record = world.Record();
    int on = 1;
    world.unit.volume().raw = false;
    // The switch goes through the record: the box watches it and reacts to item 100. The second
    // pointer is the new value and the third the previous one, which is null when there is none.
    record->SetParamInfo(100, &on, nullptr);
    EXPECT_EQ(world.box->GetAttachedUnit(), &world.unit);
    EXPECT_EQ(world.unit.GetAttachedObserverCount(), 1);
    EXPECT_FALSE(world.box->IsWindowEnabled()) << "no raw volume yet";
    int off = 0;
    // Nothing tells the box that the raw volume has arrived. Switching off and on again makes it
    // look anew, now with the voxels present.
    record->SetParamInfo(100, &off, &on);
    world.unit.volume().raw = true;
    record->SetParamInfo(100, &on, nullptr);
    EXPECT_TRUE(world.box->IsWindowEnabled());
    EXPECT_TRUE(world.Shows(0));
    // A notice of the unit reaches the box while it is attached.
    world.unit.objects().table.push_back({1, 0, 0, 1, 1});
    // The notice is sent by the unit itself this time, with no direct call of Update. It reaches
    // the box only because the box is attached as an observer.
    static_cast<CVSubject&>(world.unit).Notify(30112);
    EXPECT_TRUE(world.Shows(1));
    record->SetParamInfo(100, &off, &on);
    // Switching off undoes all of it: the unit loses its observer, the box is disabled and the
    // toggles hide, even though the unit is still the current one with its objects in place.
    EXPECT_EQ(world.box->GetAttachedUnit(), nullptr);
    EXPECT_EQ(world.unit.GetAttachedObserverCount(), 0);
    EXPECT_FALSE(world.box->IsWindowEnabled());
    EXPECT_FALSE(world.Shows(0)) << "detached: every toggle hides";
    EXPECT_TRUE(world.Balanced());
}

// A data unit that goes while the box is attached (another monitor's, released first) is let go
// of: switching segmentation off later detaches from nothing.
TEST(SegmentBox, AUnitThatGoesWhileAttachedIsLetGoOf)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    auto going = std::make_unique<segmentboxtest::Unit>(world.host.log);
    going->volume().raw = true;
    world.host.layout.current = going.get();
    CVToolsInfoData* record = world.Record();
    int on = 1;
    record->SetParamInfo(100, &on, nullptr);
    ASSERT_EQ(world.box->GetAttachedUnit(), going.get());
    // The unit is destroyed while the box still watches it. The box has to forget it at this
    // moment, because a pointer kept until the switch below would be used after the object is
    // gone.
    going.reset();
    EXPECT_EQ(world.box->GetAttachedUnit(), nullptr);
    // The layout still points to the destroyed unit, so it gets a living one before anything asks
    // it again. The final count of 0 shows that switching off did not attach the box to this new
    // unit.
    world.host.layout.current = &world.unit;
    int off = 0;
    record->SetParamInfo(100, &off, &on);
    EXPECT_EQ(world.box->GetAttachedUnit(), nullptr);
    EXPECT_FALSE(world.box->IsWindowEnabled());
    EXPECT_EQ(world.unit.GetAttachedObserverCount(), 0);
}

TEST(SegmentBox, TheObjectMenuRunsEachCommandOnItsObject)
{
    using segmentboxtest::Object;
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    struct Case {
        UINT command;
        int k;
        const char* calls;
    };
    // Most commands that change an object make two calls: 30149 with the coming action and the
    // index, then the action itself, as in "30149 30116 @1; 30116 1". Protection flips the flag,
    // so it sends 1 for object 0 and 0 for object 1. Shading uses the slot: object 1 lies in slot
    // 4, which gives "shade 4 1".
    const Case cases[] = {
        {32772, 1, "Histogram 1"},
        {32773, 1, ""},
        {32774, 1, "30149 30116 @1; 30116 1"},
        {32775, 0, "30149 30117 @0; 30117 0"},
        {32776, 2, "30149 30115 @2; 30115 2"},
        {32777, 0, "30149 30101 @0; 30101 1 @0"},
        {32777, 1, "30149 30101 @1; 30101 0 @1"}, // protected: the flag goes off
        {32778, 2, "30149 30130 @2; 30130 1 @2"},
        {32779, 0, "30149 30112 @0; 30112 0"},
        {32780, 0, "30157"},
        {32783, 1, "shade 4 1"},
        {32784, 0, "shade 3 0"},
        {32783, 2, ""}, // no storage slot
        {32781, 0, ""},
        {32782, 0, ""},
        {32771, 0, "30103 0 @0"},
    };
    for (const Case& c : cases) {
        // The table is set anew for each case, since hiding an object changes it and would spoil
        // the cases that follow. Set also clears the log.
        world.Set({{1, 0, 0, 3, 1}, {1, 0, 1, 4, 0}, {1, 0, 0, -1, 1}});
        world.box->OnObjectCommand(c.command, 30128 + static_cast<UINT>(c.k));
        EXPECT_EQ(segmentboxtest::Joined(world.host.log), c.calls) << c.command << " on " << c.k;
    }
    // Out of range toggle ids, and a unit without objects, run nothing.
    world.Set({{1, 0, 0, 3, 1}});
    // 30127 lies just below the first toggle and 30140 beyond the last one, 30134. Neither belongs
    // to an object, so nothing may be called.
    world.box->OnObjectCommand(32776, 30127);
    world.box->OnObjectCommand(32776, 30140);
    world.box->SendMessage(WM_COMMAND, 32776, 0); // no toggle's menu was opened
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "");
    world.unit.DropObject();
    world.box->OnObjectCommand(32774, 30128);
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "");
    EXPECT_TRUE(world.Balanced());
}

TEST(SegmentBox, TheObjectMenuNamesTheObjectsState)
{
    using segmentboxtest::Object;
    segmentboxtest::World world;
    // Three different objects: a protected one in slot 2 without shading, a hidden one without a
    // slot, and a shaded one in slot 1 that is under edit.
    world.Set({{1, 0, 1, 2, 0}, {0, 0, 0, -1, 1}, {1, 1, 0, 1, 1}});
    CVVolumeObject* object = world.unit.GetVolumeObject();
    HMENU first = CV2DSegmentObjects::BuildObjectMenu(object, 0);
    EXPECT_EQ(segmentboxtest::MenuText(first, 32771), "Hide");
    // The entry names what the command would do and not the present state. A protected object
    // offers "Unprotected", in the same way as a shown one offers "Hide".
    EXPECT_EQ(segmentboxtest::MenuText(first, 32777), "Unprotected");
    // 32783 and 32784 work as a pair, shading on and shading off. Object 0 has shading 0, so the
    // second of them carries the mark.
    EXPECT_TRUE(segmentboxtest::MenuChecked(first, 32784));
    EXPECT_FALSE(segmentboxtest::MenuChecked(first, 32783));
    HMENU second = CV2DSegmentObjects::BuildObjectMenu(object, 1);
    EXPECT_EQ(segmentboxtest::MenuText(second, 32771), "Show");
    EXPECT_EQ(segmentboxtest::MenuText(second, 32777), "Protected");
    EXPECT_FALSE(segmentboxtest::MenuChecked(second, 32783) || segmentboxtest::MenuChecked(second, 32784))
        << "no slot: no shading mark";
    HMENU third = CV2DSegmentObjects::BuildObjectMenu(object, 2);
    EXPECT_EQ(segmentboxtest::MenuText(third, 32771), "Show") << "the object under edit shows as hidden";
    EXPECT_TRUE(segmentboxtest::MenuChecked(third, 32783));
    // BuildObjectMenu hands the menu over to its caller, who has to destroy it.
    for (HMENU menu : {first, second, third})
        ::DestroyMenu(menu);
    // A toggle at or past the object count opens no menu and gives the lock back.
    EXPECT_FALSE(CV2DSegmentObjects::ShowObjectMenu(world.box, 30131));
    EXPECT_FALSE(CV2DSegmentObjects::ShowObjectMenu(world.box, 30127));
    EXPECT_TRUE(world.Balanced());
    // A right-button release is swallowed over any control of the box; the edit never sees it.
    MSG release{::GetDlgItem(world.box->m_hWnd, 30034), WM_RBUTTONUP, 0, 0, 0, {}};
    EXPECT_TRUE(world.box->PreTranslateMessage(&release));
    MSG escape{::GetDlgItem(world.box->m_hWnd, 30034), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(world.box->PreTranslateMessage(&escape));
}

// The three ranges are checked at their edges: up to 119 gives 1008, from 120 to 159 gives 1012,
// and 160 gives 1011. The ids do not rise with the ratio, so they cannot be computed from it.
TEST(SegmentBox, TheResourceManagerFollowsTheRatio)
{
    EXPECT_EQ(CV2DSegmentObjects::ResourceManagerId(100), 1008u);
    EXPECT_EQ(CV2DSegmentObjects::ResourceManagerId(119), 1008u);
    EXPECT_EQ(CV2DSegmentObjects::ResourceManagerId(120), 1012u);
    EXPECT_EQ(CV2DSegmentObjects::ResourceManagerId(159), 1012u);
    EXPECT_EQ(CV2DSegmentObjects::ResourceManagerId(160), 1011u);
}

namespace segmentboxtest {

// Reads a list as pairs of text and item data. The data passes through a signed type so that -1
// and -2 come back as such, and an absent list gives no rows.
std::vector<std::pair<std::string, int>> ListOf(CVDlgBasicSegmentAdvance* dialog, int id)
{
    std::vector<std::pair<std::string, int>> rows;
    auto* list = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, id)));
    for (int row = 0; list != nullptr && row < list->GetCount(); ++row) {
        CString text;
        list->GetLBText(row, text);
        rows.emplace_back(guicontrollertest::Narrow(text), static_cast<int>(static_cast<INT_PTR>(list->GetItemData(row))));
    }
    return rows;
}

int RecordItem(CVToolsInfoData* record, unsigned int item)
{
    // -99 is a value none of the checks expects, so an item the record did not fill in stands out
    // from a real 0.
    int value = -99;
    record->GetParamInfo(item, &value, nullptr);
    return value;
}

} // namespace segmentboxtest

TEST(SegmentAdvanced, OpeningDisablesTheBoxAndClosingEnablesItAndReloadsThePanel)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}, {1, 0, 0, 1, 1}});
    // The low, high and single values differ from the defaults 150, 3071 and 20, so the checks
    // below can tell a value read from the settings from a default one.
    world.host.states.settings = {{12251, 200}, {12252, 900}, {12254, 35}, {12255, 0}, {12256, 1}, {12258, 1}};
    EXPECT_EQ(world.box->ShowAdvancedDialog(), 2);
    CVDlgBasicSegmentAdvance* dialog = world.box->GetAdvancedDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_hWnd, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(world.box->IsWindowEnabled());
    // The record's item 51020 tells the state of the dialog to whoever watches the record: 11 when
    // it has been opened and 12 once it is closed.
    EXPECT_EQ(segmentboxtest::RecordItem(world.Record(), 51020), 11);
    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(guicontrollertest::Narrow(title), "Advanced segmentation dialog");
    for (int id : {30031, 30032, 30033, 30034, 30035, 30036, 30039, 30040, 30042, 30043, 30045, 30052, 30157, 30161,
                   30168, 30171, 30172, 30173, 30174, 30177, 50300, 2})
        EXPECT_NE(::GetDlgItem(dialog->m_hWnd, id), nullptr) << id;
    // The settings as the state variables hold them.
    EXPECT_EQ(dialog->IsDlgButtonChecked(30031), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(30040), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(30032), BST_UNCHECKED);
    CString low;
    dialog->GetDlgItemText(30034, low);
    EXPECT_EQ(guicontrollertest::Narrow(low), "200");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->m_hWnd, 30036)));
    CRect client;
    dialog->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 340);
    EXPECT_EQ(client.Height(), 535);
    // Esc and Enter do not close it.
    MSG escape{dialog->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    MSG enter{dialog->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    // A result of TRUE means the key was consumed before the dialog's default handling could see
    // it, which would otherwise close the dialog on either key.
    EXPECT_TRUE(dialog->PreTranslateMessage(&escape));
    EXPECT_TRUE(dialog->PreTranslateMessage(&enter));
    EXPECT_TRUE(dialog->IsWindowVisible());
    // The close button hides it, enables the box and has the controller read the settings.
    world.host.log.clear();
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(world.box->IsWindowEnabled());
    EXPECT_EQ(segmentboxtest::RecordItem(world.Record(), 51020), 12);
    CString reloaded;
    world.box->GetDlgItemText(30034, reloaded);
    EXPECT_EQ(guicontrollertest::Narrow(reloaded), "200") << "30053 took the settings into the box";
    EXPECT_EQ(world.box->GetAdvancedDialog(), dialog) << "closing only hides it";
    // Opening again replaces it.
    EXPECT_EQ(world.box->ShowAdvancedDialog(), 2);
    EXPECT_NE(world.box->GetAdvancedDialog(), nullptr);
    // The reset notice closes it, unchecks the tools and returns the controls to their defaults.
    world.box->SetDlgItemText(30034, L"5");
    world.box->Update(&world.unit, 30199);
    EXPECT_EQ(world.box->GetAdvancedDialog(), nullptr);
    world.box->GetDlgItemText(30034, reloaded);
    EXPECT_EQ(guicontrollertest::Narrow(reloaded), "150");
    world.box->GetDlgItemText(30036, reloaded);
    EXPECT_EQ(guicontrollertest::Narrow(reloaded), "20");
    EXPECT_TRUE(world.Balanced());
}

TEST(SegmentAdvanced, TheObjectListsLeaveOutTheObjectUnderEditAndKeepTheNumbers)
{
    using segmentboxtest::Object;
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}, {1, 1, 0, 1, 1}, {0, 0, 1, 2, 1}});
    ASSERT_EQ(world.box->ShowAdvancedDialog(), 2);
    CVDlgBasicSegmentAdvance* dialog = world.box->GetAdvancedDialog();
    ASSERT_NE(dialog, nullptr);
    using Rows = std::vector<std::pair<std::string, int>>;
    // Each row carries the object's index and its caption is that index plus one, so leaving out
    // object 1 gives "Object1" with 0 and "Object3" with 2. The heading has -2, and "New Object"
    // in the result list has -1. The numbers must not close up, because the operations use them.
    EXPECT_EQ(segmentboxtest::ListOf(dialog, 30171), (Rows{{"First Object", -2}, {"Object1", 0}, {"Object3", 2}}));
    EXPECT_EQ(segmentboxtest::ListOf(dialog, 30172), (Rows{{"Second Object", -2}, {"Object1", 0}, {"Object3", 2}}));
    EXPECT_EQ(segmentboxtest::ListOf(dialog, 30173),
              (Rows{{"Result", -2}, {"Object1", 0}, {"Object3", 2}, {"New Object", -1}}));
    auto toggle = [&](int k) { return ::GetDlgItem(dialog->m_hWnd, 30128 + k); };
    EXPECT_TRUE(::IsWindowVisible(toggle(0)));
    EXPECT_FALSE(::IsWindowVisible(toggle(1))) << "the object under edit";
    EXPECT_TRUE(::IsWindowVisible(toggle(2)));
    EXPECT_FALSE(::IsWindowVisible(toggle(3)));
    auto* third = dynamic_cast<CXButtonBmp*>(CWnd::FromHandlePermanent(toggle(2)));
    // Being hidden and being under edit are different things: the hidden object keeps a visible
    // toggle that is merely unchecked, and it shows its protected mark as well.
    EXPECT_EQ(third->GetCheck(), 0);
    EXPECT_EQ(CV2DSegmentObjects::GetProtectedMark(third), 1);
    // The operation buttons hand the three lists' choices to the segmentation manager.
    for (int id : {30171, 30172, 30173})
        ::SendMessageW(::GetDlgItem(dialog->m_hWnd, id), CB_SETCURSEL, id == 30173 ? 3 : 1 + (id - 30171), 0);
    world.host.log.clear();
    dialog->SendMessage(WM_COMMAND, 30174, 0);
    // Rows 1, 2 and 3 were selected in the three lists. Their item data is 0, 2 and -1, so the
    // call names objects and a new result, not list rows.
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "Union 0,2,-1");
    // A toggle of the dialog flips its object.
    world.host.log.clear();
    dialog->SendMessage(WM_COMMAND, 30128, 0);
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "30103 0 @0");
    // An object command of the dialog's menu runs through the box.
    world.host.log.clear();
    dialog->SendMessage(WM_COMMAND, 32774, 0);
    EXPECT_EQ(segmentboxtest::Joined(world.host.log), "") << "no toggle's menu was opened";
    // Without a loaded volume: its controls disabled, its close button not, no toggle, and the
    // result list still offers a new object.
    world.unit.volume().loaded = 0;
    // The change of the load state is not announced, so the dialog is told directly to read the
    // objects again.
    dialog->UpdateObjects(0);
    // Only the inner controls are disabled. A disabled dialog window would take no mouse input at
    // all, and the user would have no way to leave it.
    EXPECT_TRUE(dialog->IsWindowEnabled()) << "a disabled dialog cannot be closed";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, IDCANCEL)));
    for (int id : {30031, 30039, 30042, 30171, 50300})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id))) << id;
    for (int k = 0; k < 7; ++k)
        EXPECT_FALSE(::IsWindowVisible(toggle(k))) << k;
    EXPECT_EQ(segmentboxtest::ListOf(dialog, 30173), (Rows{{"Result", -2}, {"New Object", -1}}));
    EXPECT_TRUE(world.Balanced());
}

// With a volume loaded or not (its controls then disabled), the close button and the caption's
// close box each close the dialog and tell the box; Escape and Enter leave it open.
TEST(SegmentAdvanced, TheCloseButtonAndTheCaptionsCloseBoxCloseItWithOrWithoutAVolume)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}});
    const struct {
        const char* way;
        // The two ways arrive differently: the button by a click that becomes a command, the close
        // box as a system command of the window. Each has to hide the dialog and update the
        // record.
        std::function<void(CVDlgBasicSegmentAdvance*)> close;
    } ways[] = {
        {"close button",
         [](CVDlgBasicSegmentAdvance* d) { ::SendMessageW(::GetDlgItem(d->m_hWnd, IDCANCEL), BM_CLICK, 0, 0); }},
        {"caption's close box", [](CVDlgBasicSegmentAdvance* d) { d->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const int loaded : {1, 0})
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.way) + (loaded != 0 ? ", volume loaded" : ", no volume"));
            world.unit.volume().loaded = loaded;
            // The dialog is opened afresh for each way, and the pointer is fetched again below,
            // because a new opening replaces the object.
            ASSERT_EQ(world.box->ShowAdvancedDialog(), 2);
            CVDlgBasicSegmentAdvance* dialog = world.box->GetAdvancedDialog();
            ASSERT_NE(dialog, nullptr);
            // Brings the controls in line with the load state just set. Without this, the round
            // without a volume would not be sure to test the disabled state.
            dialog->UpdateObjects(0);
            ASSERT_TRUE(dialog->IsWindowVisible());
            for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
                MSG press{dialog->m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
                EXPECT_TRUE(dialog->PreTranslateMessage(&press));
                EXPECT_TRUE(dialog->IsWindowVisible()) << key;
            }
            w.close(dialog);
            EXPECT_FALSE(dialog->IsWindowVisible());
            EXPECT_EQ(segmentboxtest::RecordItem(world.Record(), 51020), 12);
        }
}

TEST(SegmentAdvanced, TheMorphologyCountIsKeptAndChosenAgain)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}});
    ASSERT_EQ(world.box->ShowAdvancedDialog(), 2);
    CVDlgBasicSegmentAdvance* dialog = world.box->GetAdvancedDialog();
    HWND count = ::GetDlgItem(dialog->m_hWnd, 50300);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(::SendMessageW(count, CB_GETCOUNT, 0, 0), 5);
    ::SendMessageW(count, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL changes the selection without sending a notice, so the test sends the one that
    // a user's choice would cause.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(50300, CBN_SELCHANGE), reinterpret_cast<LPARAM>(count));
    // Row 1 stands for a count of 2. The number is kept in the record and not just in the dialog,
    // and so the dialog opened next can select the same row again.
    EXPECT_EQ(segmentboxtest::RecordItem(world.Record(), 51060), 2);
    EXPECT_EQ(dialog->GetMorphCount(), 2);
    ASSERT_EQ(world.box->ShowAdvancedDialog(), 2);
    dialog = world.box->GetAdvancedDialog();
    EXPECT_EQ(::SendMessageW(::GetDlgItem(dialog->m_hWnd, 50300), CB_GETCURSEL, 0, 0), 1);
    // A tool of the eight-button group is selected alone; the object tools lose their choice.
    dialog->SendMessage(WM_COMMAND, 30157, 0);
    dialog->SendMessage(WM_COMMAND, 30047, 0);
    auto checked = [](CXButtonGroup* group, UINT id) {
        CXButtonBase* button = group != nullptr ? group->GetButton(id) : nullptr;
        return button != nullptr ? button->GetCheck() : -1;
    };
    EXPECT_EQ(checked(dialog->GetToolGroup(), 30047), 1);
    EXPECT_EQ(checked(dialog->GetToolGroup(), 30045), 0);
    EXPECT_EQ(checked(dialog->GetObjectToolGroup(), 30157), 0);
    // Another module's tool unchecks the box's and the dialog's tools.
    int other = 77;
    int tool = 5;
    world.box->SendMessage(WM_COMMAND, 30012, 0);
    EXPECT_EQ(checked(world.box->GetToolGroup(), 30012), 1);
    // Item 102 of the record announces a tool change, here with a value that belongs to another
    // module. The box and its open dialog both have to give up their selection.
    world.Record()->SetParamInfo(102, &other, &tool);
    EXPECT_EQ(checked(world.box->GetToolGroup(), 30012), 0);
    EXPECT_EQ(checked(dialog->GetToolGroup(), 30047), 0);
}

// The reset closes the dialog from inside the dialog's own command. The object must not be deleted
// at that point, because its handler still has to return, so its end is put off until the message
// loop runs.
TEST(SegmentAdvanced, ResetAllFromTheDialogClosesItWhileItsCommandRuns)
{
    segmentboxtest::World world;
    ASSERT_NE(world.box, nullptr);
    world.Set({{1, 0, 0, 0, 1}});
    ASSERT_EQ(world.box->ShowAdvancedDialog(), 2);
    CVDlgBasicSegmentAdvance* dialog = world.box->GetAdvancedDialog();
    ASSERT_NE(dialog, nullptr);
    // A flag shared with the dialog that outlives it. The test can read it after the dialog is
    // gone, when the dialog pointer itself may no longer be used.
    const std::shared_ptr<const bool> alive = dialog->Lifetime();
    // Plays the volume's part: the reset notice reaches the box while ExecuteResetAll is still
    // running, so the box lets go of the dialog in the middle of the dialog's command.
    world.host.segments.onResetAll = [&world] { world.box->Update(&world.unit, 30199); };
    std::pair<int, std::vector<std::string>> boxes{IDYES, {}};
    SetMessageBoxHook(&guicontrollertest::AnswerBox, &boxes);
    dialog->SendMessage(WM_COMMAND, 30043, 0);
    SetMessageBoxHook(nullptr, nullptr);
    world.host.segments.onResetAll = nullptr;
    EXPECT_EQ(world.box->GetAdvancedDialog(), nullptr);
    EXPECT_NE(std::find(world.host.log.begin(), world.host.log.end(), "ResetAll"), world.host.log.end());
    // SendMessage has returned but no message loop has run since. The box no longer knows the
    // dialog, yet its object must still exist at this moment.
    EXPECT_TRUE(*alive) << "not while its own command runs";
    // The dialog's object goes once the loop runs again.
    EXPECT_TRUE(testkit::PumpUntil([&alive] { return !*alive; }));
}
