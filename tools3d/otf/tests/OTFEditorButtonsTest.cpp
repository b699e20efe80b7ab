// The graph's select buttons, preset button and shading switch: which function each select
// button makes current for each kind of function, the preset button and the switch shown only
// for volume rendering, the switch reacting only on its half that shows the other state, and
// the editor's window growing by the gallery and back.
#include "OTFGraphFixture.h"

#include "otf/VDlgOTFControl.h"
#include "otf/VUIOTFPreset.h"
#include "otf/VUIOTFSelectButton.h"
#include "otf/VUIOTFShade.h"

#include "api/framework/IVObserver.h"

namespace otfeditorbuttonstest {

using otfgraphtest::GraphBed;

template <class Button> Button* Find(GraphBed& bed)
{
    for (int i = 0; i < bed.view->GetComponentCount(); ++i)
        if (auto* c = dynamic_cast<Button*>(bed.view->GetUIComponent(i)))
            return c;
    return nullptr;
}

template <class Button> int Click(Button* button, CPoint at, CPoint release)
{
    POINT p = at;
    POINT q = release;
    if (button == nullptr || button->StartDragging(MK_LBUTTON, &p) != 2)
        return -1;
    return button->EndDragging(MK_LBUTTON, &q);
}

void MakeCurrent(GraphBed& bed, int function)
{
    bed.params->SetParam(CVParamIDGen::GenID(CString(), 10206), &function, nullptr);
}

TEST(OTFEditorButtons, SelectButtonsFollowTheKindOfFunction)
{
    GraphBed bed;
    auto* select = Find<CVUIOTFSelectButton>(bed);
    ASSERT_NE(select, nullptr);
    const CRect r = bed.view->GetPosition();
    const auto middle = [&r](int button) { return CPoint(4 + 16 * button + 8, r.top + 12); };

    struct Case {
        int function;
        int buttons;
        int base;
    } cases[] = {{8, 0, 8}, {9, 2, 9}, {10, 2, 9}};
    for (const Case& c : cases) {
        MakeCurrent(bed, c.function);
        EXPECT_EQ(select->UpdateButtons(1), c.buttons) << c.function;
        EXPECT_EQ(select->GetBase(), c.base) << c.function;
        EXPECT_EQ(bed.Int(10206), c.function) << c.function;
    }
    // Endoscopy: no button takes a press.
    MakeCurrent(bed, 8);
    select->UpdateButtons(1);
    POINT first = middle(0);
    EXPECT_EQ(select->HitTest(&first), 0);

    // Colon: the first button makes 9 current and it stays after the next notice; the second 10.
    MakeCurrent(bed, 10);
    select->UpdateButtons(1);
    EXPECT_EQ(Click(select, middle(0), middle(0)), 2);
    EXPECT_EQ(bed.Int(10206), 9);
    EXPECT_EQ(select->Update(nullptr, CVParamIDGen::GenID(CString(), 10227)), 2);
    EXPECT_EQ(bed.Int(10206), 9);
    EXPECT_EQ(select->GetCurrent(), 9);
    EXPECT_EQ(Click(select, middle(1), middle(1)), 2);
    EXPECT_EQ(bed.Int(10206), 10);
    // Released beside the buttons: nothing, and 0.
    EXPECT_EQ(Click(select, middle(0), CPoint(300, 150)), 0);
    EXPECT_EQ(bed.Int(10206), 10);

    // Volume rendering: one button per object that is not temporary, each naming its slot.
    MakeCurrent(bed, 0);
    int objects = 0;
    bed.params->GetParam(CVParamIDGen::GenID(CString(), 30100), &objects, nullptr);
    EXPECT_EQ(select->UpdateButtons(1), std::min(objects, 8));
    EXPECT_EQ(select->GetBase(), 0);
    if (objects > 0) {
        int slot = -1;
        int position = 0;
        bed.params->GetParam(CVParamIDGen::GenID(CString(), 30105), &slot, &position);
        EXPECT_EQ(Click(select, middle(0), middle(0)), 2);
        EXPECT_EQ(bed.Int(10206), slot);
    }
    EXPECT_EQ(select->Update(nullptr, CVParamIDGen::GenID(CString(), 30114)), 2);
    EXPECT_EQ(select->Update(nullptr, CVParamIDGen::GenID(CString(), 30135)), 0);
}

TEST(OTFEditorButtons, PresetButtonAndSwitchOnlyForVolumeRendering)
{
    GraphBed bed;
    auto* preset = Find<CVUIOTFPreset>(bed);
    auto* shade = Find<CVUIOTFShade>(bed);
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(shade, nullptr);
    const CRect r = bed.view->GetPosition();
    POINT onPreset{r.right - 27, r.top + 12};
    POINT onSwitch{r.right - 70, r.bottom - 12};

    struct Case {
        int function;
        int shown;
    } cases[] = {{0, 1}, {8, 0}, {9, 0}, {0, 1}};
    for (const Case& c : cases) {
        MakeCurrent(bed, c.function);
        const int before = preset->IsVisible();
        EXPECT_EQ(preset->Update(nullptr, CVParamIDGen::GenID(CString(), 10206)), before != c.shown ? 2 : 0);
        shade->Update(nullptr, CVParamIDGen::GenID(CString(), 10206));
        EXPECT_EQ(preset->HitTest(&onPreset), c.shown) << c.function;
        EXPECT_EQ(shade->HitTest(&onSwitch), c.shown) << c.function;
    }
    EXPECT_EQ(preset->Update(nullptr, CVParamIDGen::GenID(CString(), 10228)), 2);
    // A press on the preset button released elsewhere does nothing and answers 1.
    EXPECT_EQ(Click(preset, CPoint(onPreset), CPoint(10, 150)), 1);
}

TEST(OTFEditorButtons, TheSwitchReactsOnTheHalfThatShowsTheOtherState)
{
    GraphBed bed;
    auto* shade = Find<CVUIOTFShade>(bed);
    ASSERT_NE(shade, nullptr);
    MakeCurrent(bed, 0);
    bed.SetCurrent(10228, 1);
    const CRect r = bed.view->GetPosition();
    const CPoint left(r.right - 130 + 10, r.bottom - 12);
    const CPoint right(r.right - 60 - 10, r.bottom - 12);
    struct Step {
        CPoint at;
        int hit;
        int modeAfter;
    } steps[] = {{left, 0, 1}, {right, 1, 0}, {right, 0, 0}, {left, 1, 1}};
    for (const Step& s : steps) {
        POINT p = s.at;
        EXPECT_EQ(shade->HitTest(&p), s.hit);
        if (s.hit != 0) {
            EXPECT_EQ(Click(shade, s.at, s.at), 2);
        }
        EXPECT_EQ(bed.CurrentInt(10228), s.modeAfter);
    }
    // Drawn: the lit half is the current state's; the label stands left of the switch.
    ASSERT_EQ(bed.DrawGraph(), 2);
    const COLORREF on = bed.Pixel(r.right - 130 + 2, r.bottom - 18);
    EXPECT_EQ(on, RGB(54, 140, 72));
    ASSERT_NE(shade->GetLabel(), nullptr);
    CRect label;
    shade->GetLabel()->GetWindowRect(&label);
    EXPECT_EQ(label.Width(), 50);
    bed.SetCurrent(10228, 0);
    ASSERT_EQ(bed.DrawGraph(), 2);
    EXPECT_EQ(bed.Pixel(r.right - 60 - 2, r.bottom - 18), RGB(150, 60, 50));
    // Endoscopy: no switch and no label.
    MakeCurrent(bed, 8);
    shade->Update(nullptr, CVParamIDGen::GenID(CString(), 10206));
    bed.DrawGraph();
    EXPECT_EQ(shade->GetLabel(), nullptr);
}

TEST(OTFEditorButtons, SelectAndPresetButtonsDrawTheirTiles)
{
    GraphBed bed;
    MakeCurrent(bed, 9);
    auto* select = Find<CVUIOTFSelectButton>(bed);
    ASSERT_NE(select, nullptr);
    select->UpdateButtons(1);
    ASSERT_EQ(bed.DrawGraph(), 2);
    const CRect r = bed.view->GetPosition();
    // The current one (9, the first) lit in amber, the second in the dark face.
    const COLORREF lit = bed.Pixel(4 + 1, r.top + 4 + 8);
    const COLORREF dark = bed.Pixel(4 + 16 + 1, r.top + 4 + 8);
    EXPECT_GT(GetRValue(lit), GetBValue(lit) + 60);
    EXPECT_LT(GetRValue(dark), 100);
    MakeCurrent(bed, 0);
    Find<CVUIOTFPreset>(bed)->Update(nullptr, CVParamIDGen::GenID(CString(), 10206));
    ASSERT_EQ(bed.DrawGraph(), 2);
    const COLORREF face = bed.Pixel(r.right - 50 + 2, r.top + 4 + 2);
    EXPECT_LT(GetRValue(face), 100);
    EXPECT_GT(GetBValue(face), GetRValue(face));
}

TEST(OTFEditorButtons, TheGalleryMakesTheEditorTallerAndClosingShrinksIt)
{
    MakeUiThread();
    tool3d::ToolHost host;
    CVDlgOTFControl editor(nullptr, nullptr);
    ASSERT_TRUE(editor.Create(CVDlgOTFControl::kTemplate, nullptr));
    editor.ShowWindow(SW_SHOW);
    const auto height = [&editor] {
        CRect w;
        editor.GetWindowRect(&w);
        return w.Height();
    };
    EXPECT_EQ(height(), 200);
    editor.ShowOTFPreset();
    EXPECT_EQ(height(), 380);
    EXPECT_TRUE(editor.IsGalleryShown());
    editor.ShowOTFPreset();
    EXPECT_EQ(height(), 200);
    editor.ShowOTFPreset();
    editor.SendMessage(WM_CLOSE);
    EXPECT_FALSE(editor.IsGalleryShown());
    EXPECT_EQ(height(), 200);
    EXPECT_FALSE(editor.IsWindowVisible());
}

TEST(OTFEditorButtons, TheEditorStandsBesideTheView)
{
    const CRect monitor(0, 0, 1920, 1080);
    struct Case {
        CRect view;
        CPoint at;
    } cases[] = {
        {CRect(0, 100, 800, 700), CPoint(600, 105)},         // left half: right of its left quarter
        {CRect(1000, 0, 1800, 600), CPoint(560, 5)},         // right half: left of its right quarter
        {CRect(200, 50, 1700, 650), CPoint(1920 - 645, 55)}, // would pass the right edge
        {CRect(1100, 0, 1300, 300), CPoint(510, 5)},
        // A view over most of the screen, right of a toolbox: the editor keeps to the view's
        // edge, not the monitor's where the toolbox stands.
        {CRect(100, 48, 1920, 1000), CPoint(105, 53)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVDlgOTFControl::PlaceBeside(c.view, monitor), c.at) << c.view.left;
}

} // namespace otfeditorbuttonstest

namespace otfeditorbuttonstest {

TEST(OTFEditorButtons, TheAddButtonTakesAClickThroughTheGraphAndTellsTheChange)
{
    GraphBed bed;
    bed.OnlyLine(3);
    const CRect r = bed.view->GetPosition();
    int notices = 0;
    struct Counter : public IVObserver {
        int* count;
        explicit Counter(int* c) : count(c) {}
        int Update(CVSubject*, std::uint64_t id) override
        {
            *count += CVParamIDGen::FetchID(id) == 10227 ? 1 : 0;
            return 0;
        }
    } counter(&notices);
    bed.params->Attach(&counter);
    bed.Click(r.right - 40, r.bottom - 12);
    EXPECT_EQ(bed.LineCount(), 2);
    EXPECT_GE(notices, 1);
    bed.params->Detach(&counter);
}

} // namespace otfeditorbuttonstest
