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
#include "api/framework/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/framework/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariablesManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/tests/PluginHostFakes.h"
#include "api/segmentation/VBasicSegmentExManager.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace guicontrollertest {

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
    void* AddBtnBitmap(HINSTANCE module, unsigned int id) override
    {
        wchar_t path[1024] = {};
        ::GetModuleFileNameW(module, path, 1024);
        CString name(path);
        name = name.Mid(name.ReverseFind(L'/') + 1);
        HINSTANCE resources = AfxLoadResourceModule(name);
        HBITMAP bitmap = resources != nullptr ? LoadBitmapW(resources, MAKEINTRESOURCEW(id)) : nullptr;
        BITMAP info{};
        if (bitmap != nullptr && ::GetObjectW(bitmap, sizeof(info), &info) != 0)
            sizes[id] = {info.bmWidth, info.bmHeight};
        loaded.push_back(id);
        bitmaps[bitmap] = id;
        return bitmap;
    }
    int AddBtnInfo(_BUTTON_INFO& info) override
    {
        buttons.push_back(info);
        return 1;
    }
    std::map<int, CString> captions;
    std::vector<unsigned int> loaded;
    std::map<unsigned int, std::pair<int, int>> sizes;
    std::map<void*, unsigned int> bitmaps;
    std::vector<_BUTTON_INFO> buttons;
};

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
    CVToolsInfoData* GetToolsInfoDataByIndex(int i) override
    {
        return i >= 0 && i < GetToolsInfoCount() ? records[static_cast<size_t>(i)].get() : nullptr;
    }
    CVToolsInfoData* GetToolsInfoData(HINSTANCE module, int type) override
    {
        for (auto& record : records)
            if (record->GetToolsInfoModule() == module && type == 0)
                return record.get();
        return nullptr;
    }
    CVToolboxData* FindToolboxData(int kind, const CString& name, int number) override
    {
        const auto it = boxes.find({Narrow(name), number});
        return kind == 1 && it != boxes.end() ? it->second.get() : nullptr;
    }
    int AddToolsInfoData(const CVToolsInfoData& record) override
    {
        records.push_back(std::make_unique<CVToolsInfoData>(record));
        return 1;
    }
    std::vector<std::unique_ptr<CVToolsInfoData>> records;
    std::map<std::pair<std::string, int>, std::unique_ptr<Toolbox>> boxes;
};

std::string Id(std::uint64_t id)
{
    return std::to_string(CVParamIDGen::FetchID(id));
}

// Every SetParam as "set <id> <state>[ <values>]"; the segmentation settings answer GetParam.
class States : public CVStateVariablesManager {
public:
    explicit States(Calls& log) : m_log(log) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        std::string entry = "set " + Id(id) + " " + Id(*static_cast<std::uint64_t*>(value));
        if (extra != nullptr) {
            const int* values = static_cast<int*>(extra);
            entry += " " + std::to_string(values[0]);
            if (CVParamIDGen::FetchID(*static_cast<std::uint64_t*>(value)) == 12253)
                entry += "," + std::to_string(values[1]);
        }
        m_log.push_back(entry);
        return 2;
    }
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
    int ExecuteResetAll() override { return Note("ResetAll"); }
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

class Layout : public IVLayoutManager {
public:
    explicit Layout(Calls& log) : m_log(log) {}
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    int ToggleMonitorCineMode(int monitor) override
    {
        m_log.push_back("cine mode of monitor " + std::to_string(monitor));
        return 1;
    }
    CVFunctionUnit* GetActiveFU(CString name) override { return name == L"2D" ? unit : nullptr; }
    CVFunctionUnit* unit = nullptr;

private:
    Calls& m_log;
};

class Monitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return nullptr; }
    IXMonitor* GetMonitor(int) override { return nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 1; }
    int GetMonitorCount() override { return 2; }
    void EnableViewerKeys(int) override {}
};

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
    Host() : states(log), segments(log), layout(log), viewer(log)
    {
        Current() = this;
        plimsor::SetHostLookup(&Lookup);
        CV2DMLSupport::LoadStringTable();
    }
    ~Host()
    {
        plimsor::SetHostLookup(nullptr);
        plimsor::SetHostInitialised(0);
        Current() = nullptr;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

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

    Calls log;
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
    static Host*& Current()
    {
        static Host* host = nullptr;
        return host;
    }
};

// A panel window holding the controls a test asks for.
class Panel {
public:
    explicit Panel(std::set<int> controls)
    {
        parent.CreateEx(0, nullptr, L"toolbar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
        window.Create(nullptr, L"panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 30000);
        for (int id : controls) {
            std::unique_ptr<CWnd> control;
            if (id == 30033) {
                auto slider = std::make_unique<CEXMultiSliderCtrl>();
                slider->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &window, 30033);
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
                combo->SetItemData(1, static_cast<DWORD_PTR>(id - 30170));
                combo->SetCurSel(1);
                control = std::move(combo);
            } else {
                auto button = std::make_unique<CButton>();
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
        controls_.clear();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    HWND Handle() { return window.m_hWnd; }
    void SetText(int id, const wchar_t* text) { ::SetWindowTextW(::GetDlgItem(window.m_hWnd, id), text); }
    CString Text(int id)
    {
        CString text;
        window.GetDlgItemText(id, text);
        return text;
    }
    void Check(int id, bool on) { window.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
    bool Checked(int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }
    CEXMultiSliderCtrl* Slider()
    {
        return dynamic_cast<CEXMultiSliderCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(window.m_hWnd, 30033)));
    }

    CWnd parent;
    CWnd window;

private:
    std::vector<std::unique_ptr<CWnd>> controls_;
};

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
        EXPECT_EQ(controller.GetActionOfCommand(30128), 0u);
        EXPECT_EQ(guicontrollertest::Narrow(host.gui.captions[10]), "2D");

        // The strips load, the large ones only with the flag, each of five state rows of as many
        // 16- (24-) pixel images as its group uses.
        for (const auto& [id, size] : host.gui.sizes) {
            const bool large = id == 3010 || id == 3011 || id == 3012 || id == 30209 || id == 30152 ||
                               id == 3015 || id == 3018 || id == 3014 || id == 30156 || id == 30169;
            EXPECT_EQ(size.second, 5 * (large ? 24 : 16)) << id;
            EXPECT_TRUE(c.flag != 0 || !large) << id;
        }
        EXPECT_EQ(host.gui.sizes.size(), static_cast<size_t>((c.flag != 0 ? 2 : 1) * (c.hostInitialised ? 10 : 9)));

        std::vector<std::string> order;
        for (const _BUTTON_INFO& b : host.gui.buttons) {
            order.push_back(std::to_string(b.CommandID));
            EXPECT_EQ(b.ImageMask, 0xFFFFu);
            EXPECT_EQ(b.ActionID, controller.GetActionOfCommand(b.CommandID)) << b.CommandID;
            EXPECT_EQ(b.BitmapLarge == nullptr, c.flag == 0) << b.CommandID;
            EXPECT_FALSE(b.moduleFileName.IsEmpty());
            EXPECT_EQ(b.moduleFileName.Find(L'/'), -1);
            EXPECT_FALSE(b.Caption.IsEmpty()) << b.CommandID;
        }
        std::vector<std::string> expected = {"29001", "29002", "29039", "29040", "29041", "29042", "29043",
                                             "29044", "29045", "29011", "29012", "29013", "29014", "29015",
                                             "29016", "29018", "29019", "29020", "29027"};
        if (c.hostInitialised)
            expected.push_back("29038");
        for (int i = 0; i < 7; ++i)
            expected.push_back(std::to_string(30128 + i));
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
    std::map<std::vector<bool>, UINT> seen;
    for (const _BUTTON_INFO& b : host.gui.buttons) {
        const ButtonPicture picture(b);
        ASSERT_TRUE(picture.Valid()) << b.CommandID;
        const std::vector<bool> mask = picture.InkMask();
        EXPECT_NE(std::count(mask.begin(), mask.end(), true), 0) << b.CommandID << " shows a blank face";
        const auto [other, fresh] = seen.emplace(mask, b.CommandID);
        EXPECT_TRUE(fresh) << b.CommandID << " shows the picture of " << other->second;
    }
    struct Point {
        double u, v;
    };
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
        EXPECT_EQ(controller.MakeToolboxData(nullptr, 0), 1);
        if (c.default3) {
            const auto& items = host.toolbox.boxes[{"Default3", 2}]->items;
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].first.id, 29018u);
            EXPECT_EQ(items[0].second, 6);
            EXPECT_FALSE(items[0].first.module.IsEmpty());
        }
        if (c.default4) {
            const auto& items = host.toolbox.boxes[{"Default4", 3}]->items;
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0].first.id, 29027u);
            EXPECT_EQ(items[0].second, 3);
        }
        EXPECT_TRUE((host.toolbox.boxes[{"Default3", 3}]->items.empty()));
    }
}

TEST(GUIControllerTest, TheToolsInfoBoxIsMadeOnlyForKindZeroWithTheModulesRecord)
{
    Host host;
    auto* controller = new CV2DGUIController(1);
    host.controllers.AddGUIController(Get2DModuleInstance(), controller);
    CWnd parent;
    parent.CreateEx(0, nullptr, L"toolbar", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);

    EXPECT_EQ(controller->CreateToolsInfoWnd(parent.m_hWnd, 0, 100), nullptr);  // no record yet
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
    EXPECT_EQ(record->GetAttachedObserverCount(), 1);
    EXPECT_EQ(static_cast<CVToolsInfoBoxSegment*>(box)->GetRatio(), 120);

    // The panel shows preset A's variant 0: the range slider with the two edits, no single edit.
    for (int id : {30031, 30032, 30033, 30034, 30035, 30036, 30039, 30040, 30042, 30043, 30171, 30172, 30173})
        EXPECT_NE(::GetDlgItem(box->m_hWnd, id), nullptr) << id;
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box->m_hWnd, 30034)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box->m_hWnd, 30036)));

    // A command of the panel goes through the controller: preset C disables the edits.
    box->SendMessage(WM_COMMAND, 30011, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box->m_hWnd, 30034)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box->m_hWnd, 30032)));
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "set 12200 12207"), host.log.end());

    static_cast<CVToolsInfoBoxSegment*>(box)->DisablePanel();
    EXPECT_FALSE(box->IsWindowEnabled());
    static_cast<CVToolsInfoBoxSegment*>(box)->EnablePanel();
    EXPECT_TRUE(box->IsWindowEnabled());

    parent.DestroyWindow();  // the panel goes with its parent and stops watching
    EXPECT_EQ(record->GetAttachedObserverCount(), 0);
    host.controllers.RemoveGUIController(Get2DModuleInstance());
    delete controller;
}

TEST(GUIControllerTest, OnCmdCarriesOutEachCommandAgainstItsService)
{
    struct Case {
        UINT command;
        std::set<int> controls;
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
    CVDisplay* display = new hostfakes::Display;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.controls.size() << " controls");
        Host host;
        guicontrollertest::Unit unit(display, host.log);
        host.layout.unit = &unit;
        CV2DParamSet set(0);
        set.SetParentFU(&unit);
        CV2DSyncManager::Instance().AddParamSet(7, &set);
        std::pair<int, std::vector<std::string>> boxes{IDOK, {}};
        SetMessageBoxHook(&guicontrollertest::AnswerBox, &boxes);
        CV2DGUIController controller(1);
        controller.MakeGUIData(0);
        host.log.clear();
        Panel panel(c.controls);
        panel.SetText(30034, L"300");
        panel.SetText(30035, L"200");  // low above high
        EXPECT_EQ(controller.OnCmd(panel.Handle(), Get2DModuleInstance(), c.command), c.result);
        EXPECT_EQ(host.log, c.log);
        if (c.command == 30177 && c.result == -1) {
            EXPECT_EQ(boxes.second, std::vector<std::string>{"Choose the three objects first."});
        }
        if (c.command == 30130 && c.controls.count(30130) != 0) {
            EXPECT_TRUE(panel.Checked(30130));
        }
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
    for (int n : {0, 1, 4, 5, 8, 9, 12, 13, 18})
        EXPECT_EQ(controller.GetPanelValue(n), 0) << "S" << n;
    EXPECT_EQ(controller.GetPanelValue(2), 5);
    EXPECT_EQ(controller.GetPanelValue(17), 1);
    controller.OnCmd(nullptr, Get2DModuleInstance(), 30015);
    const int presetB[] = {1, 0, 5, 0, 1, 0, 5, 0, 0, 0, 0, 0, 1, 0, 5, 0, 2, 1, 1, 0, 0, -1024, 0, 3071, 200, 0};
    for (int n = 0; n < 26; ++n)
        EXPECT_EQ(controller.GetPanelValue(n), presetB[n]) << "S" << n;
    EXPECT_EQ(guicontrollertest::Narrow(controller.GetPanelCaption(1)), "Threshold Range Only");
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
    EXPECT_TRUE(host.log.empty());

    // Edits back to the grips and the state; low above high does nothing.
    panel.SetText(30034, L"120");
    panel.SetText(30035, L"900");
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30035), 1);
    double first = 0.0;
    double second = 0.0;
    slider->GetValueOfSelGrip(0, first);
    slider->GetValueOfSelGrip(1, second);
    EXPECT_DOUBLE_EQ(first, 120.0);
    EXPECT_DOUBLE_EQ(second, 900.0);
    EXPECT_EQ(host.log, guicontrollertest::Calls{"set 2 12253 120,900"});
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
    panel.Check(30032, true);
    EXPECT_EQ(controller.OnCmd(panel.Handle(), self, 30032), 1);
    EXPECT_EQ(controller.GetPanelValue(25), 1);
    EXPECT_EQ(host.log, guicontrollertest::Calls{"set 2 12255 1"});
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
    const Case cases[] = {
        {{}, "150", "3071", "20", 0},
        {{{12251, -200}, {12252, 1200}, {12254, 42}, {12255, 1}}, "-200", "1200", "42", 1},
    };
    for (const Case& c : cases) {
        Host host;
        host.states.settings = c.settings;
        CV2DGUIController controller(1);
        Panel panel({30032, 30033, 30034, 30035, 30036});
        EXPECT_EQ(controller.OnCmd(panel.Handle(), Get2DModuleInstance(), 30053), 1);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30034)), c.low);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30035)), c.high);
        EXPECT_EQ(guicontrollertest::Narrow(panel.Text(30036)), c.single);
        EXPECT_EQ(controller.GetPanelValue(25), c.variant);
        EXPECT_EQ(panel.Slider()->GetCountOfSelGrip(), c.variant == 0 ? 2 : 1);
    }
}

TEST(GUIControllerTest, CalibrationSelectsTheToolWithTheModeChosenInTheDialog)
{
    struct Case {
        int button;  // the radio button clicked, 0 for none
        UINT close;
        const char* expected;
    };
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
