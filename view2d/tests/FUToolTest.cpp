// The tool window of a 2D function unit as a real window: the items of its layout and page
// boxes and what choosing a layout does to the unit and its view.
#include "StudyFixture.h"
#include "TestHost.h"

#include "Wendril/EXComboBox.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/UiThread.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DFunctionUnit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DProperties.h"
#include "view2d/V2DView.h"
#include "view2d/Wnd2DFUTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace futooltest {

// The plug-in's texts for the length of a test, as the program has them; the table is left as it
// was found.
class LoadedTexts {
public:
    LoadedTexts() : m_wasLoaded(CV2DMLSupport::IsStringTableLoaded() != 0) { CV2DMLSupport::LoadStringTable(); }
    ~LoadedTexts()
    {
        if (!m_wasLoaded)
            CV2DMLSupport::UnloadStringTable();
    }
    LoadedTexts(const LoadedTexts&) = delete;
    LoadedTexts& operator=(const LoadedTexts&) = delete;

private:
    bool m_wasLoaded;
};

std::vector<std::wstring> Items(CEXComboBox* box)
{
    std::vector<std::wstring> items;
    for (int i = 0; box != nullptr && i < box->GetCount(); ++i) {
        CString text;
        box->GetLBText(i, text);
        items.emplace_back(static_cast<LPCWSTR>(text));
    }
    return items;
}

std::wstring Selected(CEXComboBox* box)
{
    CString text;
    if (box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    return std::wstring(static_cast<LPCWSTR>(text));
}

void Pump()
{
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
}

class FUToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUiThread();
        settings.InitDefaultProperties();
        host.properties.AddProperties(L"2D", &settings);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 400, 24, nullptr, nullptr);
    }
    void TearDown() override
    {
        host.relations.data = nullptr;
        unit.reset();
        parent.DestroyWindow();
        host.properties.RemoveProperties(&settings);
    }
    CVWnd2DFUTool* Open()
    {
        unit = std::make_unique<CV2DFunctionUnit>(&display);
        unit->SetRelation(1, 0);
        auto* tool = static_cast<CVWnd2DFUTool*>(unit->GetToolWindow(&parent));
        tool->MoveWindow(0, 0, 400, 24);
        return tool;
    }
    void Bind(int images)
    {
        study = plimsortest::MakeStudy(images);
        data = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        host.relations.data = data.get();
    }

    plimsortest::Host host;
    plimsortest::Display display;
    CV2DProperties settings;
    CWnd parent;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> data;
    std::unique_ptr<CV2DFunctionUnit> unit;
};

TEST(FUToolText, LayoutItemsAndTheirNumbers)
{
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(CVWnd2DFUTool::LayoutText(3, 3))), L"3 X 3");
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(CVWnd2DFUTool::LayoutText(10, 2))), L"10 X 2");
    const struct {
        const wchar_t* text;
        int rows, cols;
    } cases[] = {{L"3 X 3", 3, 3}, {L"10 X 12", 10, 12}, {L"Config...", 0, 0},
                 {L"X", 0, 0},     {L"", 0, 0},          {L"2 X", 2, 0}};
    for (const auto& c : cases) {
        int rows = -1;
        int cols = -1;
        CVWnd2DFUTool::ParseLayoutText(c.text, rows, cols);
        EXPECT_EQ(rows, c.rows) << std::string(c.text, c.text + wcslen(c.text)).c_str();
        EXPECT_EQ(cols, c.cols);
    }
}

TEST_F(FUToolTest, LayoutBoxOffersThePresetsAndFindsTheCurrentLayout)
{
    const std::vector<std::wstring> presets = {L"1 X 1", L"2 X 2", L"3 X 3", L"5 X 5", L"9 X 9", L"Config..."};
    CVWnd2DFUTool* tool = Open();
    EXPECT_EQ(Items(tool->GetLayoutBox()), presets);
    EXPECT_EQ(Selected(tool->GetLayoutBox()), L"1 X 1");
    // A layout the presets lack gets an item of its own; a known one is selected by its text.
    int layout[2] = {2, 2};
    tool->Process(corbant::kFUToolLayout, layout, nullptr);
    EXPECT_EQ(Selected(tool->GetLayoutBox()), L"2 X 2");

    // Without the settings object the built-in items read the same, so they are found too.
    host.properties.RemoveProperties(&settings);
    tool->Process(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    EXPECT_EQ(Items(tool->GetLayoutBox()), presets);
    tool->Process(corbant::kFUToolLayout, layout, nullptr);
    EXPECT_EQ(Selected(tool->GetLayoutBox()), L"2 X 2");
    host.properties.AddProperties(L"2D", &settings);
}

TEST_F(FUToolTest, ChoosingALayoutLaysOutTheViewAndPagesFollow)
{
    Bind(25);
    CVWnd2DFUTool* tool = Open();
    tool->GetLayoutBox()->SetCurSel(1);
    tool->PostMessage(CVWnd2DFUTool::kChangeCellLayout, 0, 0);
    Pump();
    EXPECT_EQ(unit->GetRows(), 2);
    EXPECT_EQ(unit->GetCols(), 2);
    int rows = 0;
    int cols = 0;
    unit->Get2DView()->Geometry().GetSavedLayout(rows, cols);
    EXPECT_EQ(rows * 10 + cols, 22);
    // 25 images in pages of four.
    EXPECT_EQ(Items(tool->GetPageBox()).size(), 7U);

    // The actions name the preset in lParam.
    tool->PostMessage(CVWnd2DFUTool::kChangeCellLayout, 0, 3);
    Pump();
    EXPECT_EQ(unit->GetRows(), 3);
    EXPECT_EQ(Items(tool->GetPageBox()).size(), 3U);

    // "Config..." whose editor does not run (no window system here) and numbers beyond the
    // presets keep the layout and its item.
    for (LPARAM preset : {LPARAM(6), LPARAM(42), LPARAM(-1)}) {
        tool->PostMessage(CVWnd2DFUTool::kChangeCellLayout, 0, preset);
        Pump();
        EXPECT_EQ(unit->GetRows(), 3) << preset;
        EXPECT_EQ(Selected(tool->GetLayoutBox()), L"3 X 3") << preset;
    }
    // The layout lock disables the box and keeps out 1001.
    int layout[2] = {1, 1};
    int lock = 1;
    tool->Process(corbant::kFUToolLayoutAndLock, layout, &lock);
    EXPECT_FALSE(tool->GetLayoutBox()->IsWindowEnabled());
    int other[2] = {2, 2};
    EXPECT_EQ(tool->Process(corbant::kFUToolLayout, other, nullptr), 0);
    tool->ResetTool();
    EXPECT_TRUE(tool->GetLayoutBox()->IsWindowEnabled());
}

TEST_F(FUToolTest, PresetBoxEndsWithItsStandingItems)
{
    Bind(4);
    CVWnd2DFUTool* tool = Open();
    tool->Process(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    ASSERT_EQ(Items(tool->GetPresetBox()).size(), 3U);
    EXPECT_EQ(tool->GetPresetBox()->GetCurSel(), 1);
    CString extra(L"[F1] : Lung");
    tool->Process(corbant::kFUToolInsertPreset, &extra, nullptr);
    // Before the last two standing items.
    EXPECT_EQ(Items(tool->GetPresetBox())[1], L"[F1] : Lung");
    int item = 1;
    tool->Process(corbant::kFUToolRemovePreset, &item, nullptr);
    EXPECT_EQ(Items(tool->GetPresetBox()).size(), 3U);
}

// The presets of the series' modality stand before the three standing items, labelled with
// their function key, window and filter mark; the item before the last is selected.
TEST_F(FUToolTest, PresetBoxListsTheModalitysPresets)
{
    Bind(4);
    CVParameter* root = data->GetRootParameter();
    ASSERT_NE(root, nullptr);
    CString ct = L"CT";
    root->SetParam(CVParamIDGen::GenID(CString(), 10750u, 0), &ct, nullptr);
    const struct {
        const wchar_t* title;
        const wchar_t* width;
        const wchar_t* level;
        int filter, strength;
    } presets[] = {{L"Lung", L"1500", L"-600", 0, 0}, {L"Bone", L"2000", L"500", 1, 3}, {L"Soft", L"400", L"40", 2, 7}};
    for (const auto& p : presets) {
        _WINDOWING_PRESET_INFO record;
        record.strModality = ct;
        record.strTitle = p.title;
        record.strWidth = p.width;
        record.strLevel = p.level;
        record.nFilter = p.filter;
        record.nFilterValue = p.strength;
        root->SetParam(CVParamIDGen::GenID(CString(), 10752u, 0), &record, nullptr);
    }
    const LoadedTexts texts;
    CVWnd2DFUTool* tool = Open();
    tool->Process(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    const std::vector<std::wstring> items = Items(tool->GetPresetBox());
    ASSERT_EQ(items.size(), 6U);
    EXPECT_EQ(items[0], L"[F1] : Lung    W:1500   L:-600    ");
    EXPECT_EQ(items[1], L"[F2] : Bone    W:2000   L:500    S:H");
    // A strength outside low, middle and high has no mark.
    EXPECT_EQ(items[2], L"[F3] : Soft    W:400   L:40    ");
    // The standing items say what choosing them does: the default windowing (164), the presets'
    // sheet (162), where the box rests, and the modalities' set-up (163).
    EXPECT_EQ(items[3], L"Default Windowing");
    EXPECT_EQ(items[4], L"Windowing Presets...");
    EXPECT_EQ(items[5], L"Modalities...");
    EXPECT_EQ(tool->GetPresetBox()->GetCurSel(), 4);
}

TEST_F(FUToolTest, CineAreaAtTheRightEdgeTogglesTheViewsCineBar)
{
    Bind(4);
    CVWnd2DFUTool* tool = Open();
    tool->Process(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    CV2DView* view = unit->Get2DView();
    // The area runs from 21 to 5 pixels before the right edge of the 400-pixel strip at ratio 100.
    const struct {
        UINT message;
        int x;
        int cine;
    } clicks[] = {{WM_LBUTTONDOWN, 379, 1}, {WM_LBUTTONDOWN, 395, 0},   {WM_LBUTTONDOWN, 378, 0},
                  {WM_LBUTTONDOWN, 396, 0}, {WM_LBUTTONDBLCLK, 390, 1}, {WM_LBUTTONDOWN, 385, 0}};
    for (const auto& click : clicks) {
        tool->SendMessage(click.message, MK_LBUTTON, MAKELPARAM(click.x, 10));
        EXPECT_EQ(tool->GetCineFlag(), click.cine) << click.x;
        EXPECT_EQ(view->IsShowCineControl(), click.cine) << click.x;
    }
    // The synchronise-all area from 235 to 280 pixels switches the flag the views share.
    const struct {
        int x;
        int flag;
    } syncs[] = {{234, 1}, {235, 0}, {280, 1}, {281, 1}, {258, 0}};
    for (const auto& click : syncs) {
        tool->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, 10));
        EXPECT_EQ(tool->GetDisplayFlag(), click.flag) << click.x;
    }
}


TEST_F(FUToolTest, FrameModeButtonFoldsAndUnfoldsAMultiFrameUnit)
{
    study = plimsortest::MakeStudy(4, L"XA", nullptr, L"1|4|3|1|16|12|2|0|1|1\\1", 3);
    study->GetSeriesInfo(0)->SetMultiFrameFlag(1);
    data = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
    host.relations.data = data.get();
    CVWnd2DFUTool* tool = Open();
    auto* set = dynamic_cast<CV2DParamSet*>(unit->GetParameter(0));
    ASSERT_NE(set, nullptr);
    set->Reset(-1);
    EXPECT_EQ(tool->GetFrameModeState(), 1);
    ASSERT_EQ(set->GetImageCount(), 4);
    // The button runs from 42 to 26 pixels before the right edge of the 400-pixel strip.
    const struct {
        UINT message;
        int x;
        int state;
        int images;
    } clicks[] = {{WM_LBUTTONDOWN, 357, 1, 4}, {WM_LBUTTONDOWN, 358, 2, 12},   {WM_LBUTTONDOWN, 374, 1, 4},
                  {WM_LBUTTONDOWN, 375, 1, 4}, {WM_LBUTTONDBLCLK, 366, 2, 12}, {WM_LBUTTONDOWN, 366, 1, 4}};
    for (const auto& click : clicks) {
        tool->SendMessage(click.message, MK_LBUTTON, MAKELPARAM(click.x, 10));
        EXPECT_EQ(tool->GetFrameModeState(), click.state) << click.x;
        EXPECT_EQ(set->GetImageCount(), click.images) << click.x;
        EXPECT_EQ(data->IsFolded(), click.state == 1 ? 1 : 0) << click.x;
        int flag = -1;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10404, -1), &flag, nullptr);
        EXPECT_EQ(flag, click.state == 1 ? 1 : 0) << click.x;
    }
    // Twelve one-frame images at one per cell: twelve pages.
    EXPECT_EQ(Items(tool->GetPageBox()).size(), 4u);
    tool->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(366, 10));
    EXPECT_EQ(Items(tool->GetPageBox()).size(), 12u);
}

TEST_F(FUToolTest, SingleFrameImagesHaveNoFrameModeButton)
{
    Bind(4);
    CVWnd2DFUTool* tool = Open();
    tool->Process(corbant::kFUToolNewDataUnit, nullptr, nullptr);
    EXPECT_EQ(tool->GetFrameModeState(), 0);
    tool->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(366, 10));
    EXPECT_EQ(tool->GetFrameModeState(), 0);
    EXPECT_EQ(data->IsFolded(), 1);
}

} // namespace futooltest
