// What the editor writes when it saves: the screens as the monitors stand, the boxes placed into
// their screens, the tiling marks; the model operations the step handlers call; the marker rule.
#include "ui/DisplaySettings.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/protocol/HPScreenDefinition.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPUIParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hpeditorsavetest {

// A monitor that tells its display mode.
class ModeMonitor : public viewertesthost::MonitorFake {
public:
    // The rectangle goes to the base class while the display mode is kept here, so a test sets the
    // two independently of each other.
    ModeMonitor(RECT rect, DWORD width, DWORD height, DWORD bits, DWORD hertz)
        : MonitorFake(rect, nullptr, 1), m_width(width), m_height(height), m_bits(bits), m_hertz(hertz)
    {
    }
    // Fills only the four mode fields in the structure the caller supplies and hands the same
    // pointer back; other fields such as dmFields keep whatever the caller put there.
    _devicemodeW* GetDisplaySettings(_devicemodeW* settings) override
    {
        settings->dmPelsWidth = m_width;
        settings->dmPelsHeight = m_height;
        settings->dmBitsPerPel = m_bits;
        settings->dmDisplayFrequency = m_hertz;
        return settings;
    }

private:
    DWORD m_width, m_height, m_bits, m_hertz;
};

// RECT is a plain Windows structure without a comparison operator, so the four edges are compared
// one by one and must match exactly.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(HPEditorSave, ScreenDefinitionsTellTheMonitorsAsTheyStand)
{
    struct Case {
        const char* name;
        std::vector<RECT> monitors;
        DWORD bits;
        std::vector<RECT> positions;
        int grayscale;
        int colour;
    };
    // Positions are percentages of the whole desktop. With a desktop 2560 wide, the second
    // monitor's 1280 to 2560 becomes 50 to 100. The depth is expected in just one of the two depth
    // fields, the other being 0: 32 bits under grayscale, 8 bits under colour.
    const Case cases[] = {
        {"one 1280 x 1024 at 32 bits", {{0, 0, 1280, 1024}}, 32, {{0, 0, 100, 100}}, 32, 0},
        {"two side by side", {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}}, 32, {{0, 0, 50, 100}, {50, 0, 100, 100}}, 32, 0},
        {"a palette display", {{0, 0, 1280, 1024}}, 8, {{0, 0, 100, 100}}, 0, 8},
    };
    for (const Case& c : cases) {
        // The desktop starts as the first monitor and grows only to the right. That is enough
        // while the monitors of a case stand in one row with the same top and bottom; a case with
        // stacked monitors would need the other edges widened too.
        RECT desktop = c.monitors.front();
        for (const RECT& m : c.monitors)
            desktop.right = std::max(desktop.right, m.right);
        for (size_t i = 0; i < c.monitors.size(); ++i) {
            ModeMonitor monitor(c.monitors[i], 1280, 1024, c.bits, 60);
            const _HPSCREENDEFINITION screen = CVHP::MakeScreenDefinition(monitor, desktop);
            EXPECT_TRUE(Same(screen.SpatialPosition, c.positions[i])) << c.name << " " << i;
            // The rows of pixels are the vertical count, the columns the horizontal one.
            EXPECT_EQ(screen.VerticalPixels, 1024) << c.name;
            EXPECT_EQ(screen.HorizontalPixels, 1280) << c.name;
            EXPECT_EQ(screen.MinGrayscaleBitDepth, c.grayscale) << c.name;
            EXPECT_EQ(screen.MinColorBitDepth, c.colour) << c.name;
            EXPECT_EQ(screen.MaxRepaintTime, 60) << c.name;
        }
    }
}

// A protocol of one screen at the position holding the boxes, all in one display set.
std::unique_ptr<CVHP> Tiled(const RECT& screen, const std::vector<RECT>& boxes)
{
    auto protocol = std::make_unique<CVHP>();
    // The default protocol comes first and is then overwritten: screen 0 takes the given position,
    // the screen count becomes 1 and the default display sets go, so only the boxes passed in can
    // decide the tiling mark.
    protocol->MakeDefaultHP(1);
    _HPSCREENDEFINITION definition;
    definition.SpatialPosition = screen;
    protocol->GetEnvironmentModule()->SetScreenDefinition(0, definition);
    protocol->GetEnvironmentModule()->SetNumberOfScreens(1);
    CVHPDisplayModule& display = *protocol->GetDisplayModule();
    display.RemoveAllDisplaySets();
    _HPDISPLAYSET set;
    set.PresentationGroup = protocol->GetPresentationGroup();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Boxes are numbered from 0 in the order given, and their edges use the same 0 to 100
        // scale as the screen position.
        _HPIMAGEBOX& box = set.ImageBoxes[static_cast<int>(i)];
        box.Left = boxes[i].left;
        box.Top = boxes[i].top;
        box.Right = boxes[i].right;
        box.Bottom = boxes[i].bottom;
    }
    display.SetDisplaySet(0, set);
    return protocol;
}

TEST(HPEditorSave, AScreenIsMarkedTiledOnlyWhenItsBoxesFillItEvenly)
{
    struct Case {
        const char* name;
        RECT screen;
        std::vector<RECT> boxes;
        int tiled;
    };
    // Boxes 40 wide go 2.5 times into 100, and three of them would need 120, so the mark is 0.
    // Boxes 33 wide cover 99 in three columns; that remainder of 1 is tolerated, although the last
    // box is really 34 wide.
    const Case cases[] = {
        {"four 50 % boxes", {0, 0, 100, 100}, {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}, {50, 50, 100, 100}}, 1},
        {"40 % wide boxes: three columns overshoot", {0, 0, 100, 100}, {{0, 0, 40, 100}, {40, 0, 80, 100}}, 0},
        {"thirds", {0, 0, 100, 100}, {{0, 0, 33, 100}, {33, 0, 66, 100}, {66, 0, 100, 100}}, 1},
        {"a box of no width is passed over", {0, 0, 100, 100}, {{0, 0, 0, 100}, {0, 0, 100, 100}}, 1},
    };
    for (const Case& c : cases) {
        auto protocol = Tiled(c.screen, c.boxes);
        // The flag is preset to -1, which is neither expected result, so a 0 afterwards proves
        // that SetTilingFlags wrote it and did not just leave it alone.
        protocol->GetEnvironmentModule()->SetGridFlag(0, -1);
        CVHPDlg::SetTilingFlags(*protocol);
        // The next line dereferences the screen, so a null pointer has to end the test here.
        ASSERT_NE(protocol->GetEnvironmentModule()->GetScreen(0), nullptr);
        EXPECT_EQ(protocol->GetEnvironmentModule()->GetScreen(0)->GridFlag, c.tiled) << c.name;
    }
    // A screen of no width keeps its mark.
    auto flat = Tiled(RECT{50, 0, 50, 100}, {{50, 0, 50, 100}});
    flat->GetEnvironmentModule()->SetGridFlag(0, 7);
    CVHPDlg::SetTilingFlags(*flat);
    EXPECT_EQ(flat->GetEnvironmentModule()->GetScreen(0)->GridFlag, 7);
}

// Rectangles are in percent of the monitor. The defaults give a plain "2D" box with ordinal 0, so
// a test names only what matters to it.
_HPUIIBINFO Box(RECT rect, int monitor, const wchar_t* type = L"2D", int ordinal = 0)
{
    _HPUIIBINFO box;
    box.ViewType = type;
    box.Rect = rect;
    box.Monitor = monitor;
    box.SourceOrdinal = ordinal;
    return box;
}

_HPUIVMINFO Set(std::vector<_HPUIIBINFO> boxes, int selected = 0)
{
    _HPUIVMINFO record;
    record.Selected = selected;
    // A selected set starts with its first box selected; an unselected one holds -1, meaning no
    // box.
    record.SelectedBox = selected != 0 ? 0 : -1;
    // The record owns its boxes through unique_ptr, so each one passed in is copied into an
    // allocation of its own.
    for (const _HPUIIBINFO& b : boxes)
        record.Boxes.push_back(std::make_unique<_HPUIIBINFO>(b));
    return record;
}

TEST(HPEditorModelMoves, TemplatesFillTheSelectedSetAndSelectionStopsAtTheEnds)
{
    CVHPUIParam model;
    model.InsertVirtualMonitor(0, Set({Box({0, 0, 50, 100}, 0)}));
    model.InsertVirtualMonitor(1, Set({Box({50, 0, 100, 100}, 0)}, 1));
    model.InsertVirtualMonitor(2, Set({Box({0, 0, 100, 100}, 1)}));
    // Template rectangles are percentages of the set, not of the monitor. The selected set spans
    // 50 to 100, so a template edge at 50 lands at 50 + 50 * 50 / 100 = 75. Monitor 9 is a
    // deliberately foreign number that must not reach the laid boxes.
    model.SetImageBoxLayout({Box({0, 0, 50, 100}, 9, L"2D"), Box({50, 0, 100, 100}, 9, L"")}, L"1 X 2");
    const _HPUIVMINFO* laid = model.GetVirtualMonitorAt(1);
    ASSERT_EQ(laid->Boxes.size(), 2u);
    EXPECT_TRUE(Same(laid->Boxes[0]->Rect, RECT{50, 0, 75, 100}));
    EXPECT_TRUE(Same(laid->Boxes[1]->Rect, RECT{75, 0, 100, 100}));
    EXPECT_EQ(laid->Boxes[1]->Monitor, 0) << "the set's monitor, not the template's";
    EXPECT_EQ(laid->BoxLayout, L"1 X 2");
    EXPECT_EQ(model.HasImageBoxWithoutViewType(), 1) << "the second template names no view type";

    // The second argument is the direction, 0 for back and 1 for forward, and the result tells
    // whether the selection moved. Set 1 is selected and lies on monitor 0, so going back fails
    // and going forward reaches set 2 on monitor 1.
    EXPECT_EQ(model.SelectNextMonitor(2, 0), 0) << "no monitor before 0";
    EXPECT_EQ(model.SelectNextMonitor(2, 1), 1);
    EXPECT_EQ(model.GetSelectedVirtualMonitorIndex(), 2);
    EXPECT_EQ(model.SelectNextMonitor(2, 1), 0) << "no monitor after the last";
    // Set 2 has a single box, so one step back crosses into set 1, which holds two boxes since the
    // template was applied.
    model.SelectNextImageBox(0);
    EXPECT_EQ(model.GetSelectedVirtualMonitorIndex(), 1) << "back into the previous set";
    EXPECT_EQ(model.GetVirtualMonitorAt(1)->SelectedBox, 1) << "on its last box";
    model.SelectNextVirtualMonitor(0);
    EXPECT_EQ(model.GetSelectedVirtualMonitorIndex(), 0);

    // Monitors 0 and 1 are in use, so the new one is number 2, and its set is appended after the
    // three existing ones.
    model.AddMonitor();
    EXPECT_EQ(model.GetVirtualMonitorAt(3)->Boxes[0]->Monitor, 2);
    EXPECT_EQ(model.GetVirtualMonitorAt(3)->Boxes[0]->ViewType, L"Empty");
}

TEST(HPEditorModelMoves, CoupledSetsKeepTheirOrderAndSplitBack)
{
    CVHPUIParam model;
    model.InsertVirtualMonitor(0, Set({Box({0, 0, 100, 100}, 0)}));
    model.InsertVirtualMonitor(1, Set({Box({0, 0, 100, 100}, 1)}));
    model.InsertVirtualMonitor(2, Set({Box({0, 0, 50, 100}, 2)}));
    // The point (10, 10) in a 100 by 100 rectangle falls inside the set on that monitor, which
    // picks it for coupling. Two sets have to be picked before they can be joined.
    model.AddVirtualMonitorAt(0, RECT{0, 0, 100, 100}, POINT{10, 10});
    model.AddVirtualMonitorAt(1, RECT{0, 0, 100, 100}, POINT{10, 10});
    EXPECT_EQ(model.CanCouple(), 0) << "only once the Ctrl key is let go";
    model.SetMode(2);
    EXPECT_EQ(model.CanCouple(), 1);
    // The two picked sets merge into one at index 0 and the third moves up from 2 to 1. Each box
    // keeps its own monitor, and SourceOrdinal records which of the joined sets it came from.
    model.Couple();
    ASSERT_EQ(model.GetVirtualMonitorCount(), 2);
    const _HPUIVMINFO* coupled = model.GetVirtualMonitorAt(0);
    EXPECT_EQ(coupled->CoupledCount, 2);
    ASSERT_EQ(coupled->Boxes.size(), 2u);
    EXPECT_EQ(coupled->Boxes[0]->Monitor, 0);
    EXPECT_EQ(coupled->Boxes[0]->SourceOrdinal, 0);
    EXPECT_EQ(coupled->Boxes[1]->Monitor, 1);
    EXPECT_EQ(coupled->Boxes[1]->SourceOrdinal, 1);
    EXPECT_EQ(model.IsCoupled(), 1);
    EXPECT_EQ(model.GetMode(), 3);
    model.SetMammoMonitor(0, 1);
    EXPECT_EQ(model.IsMammoMonitor(0), 0) << "a coupled layout keeps its marks";
    // Splitting restores three sets in their former order and returns the mode from 3 to 0.
    model.Decouple();
    ASSERT_EQ(model.GetVirtualMonitorCount(), 3);
    EXPECT_EQ(model.GetVirtualMonitorAt(0)->Boxes[0]->Monitor, 0);
    EXPECT_EQ(model.GetVirtualMonitorAt(1)->Boxes[0]->Monitor, 1);
    EXPECT_EQ(model.GetVirtualMonitorAt(2)->Boxes[0]->Monitor, 2);
    EXPECT_EQ(model.IsCoupled(), 0);
    EXPECT_EQ(model.GetMode(), 0);
    // Sets of unequal size cannot be coupled.
    model.AddVirtualMonitorAt(1, RECT{0, 0, 100, 100}, POINT{10, 10});
    model.AddVirtualMonitorAt(2, RECT{0, 0, 100, 100}, POINT{10, 10});
    // The mode goes through the key press and release again, so the refusal below comes from the
    // sizes: set 1 is 100 wide, set 2 only 50.
    model.SetMode(1);
    model.SetMode(2);
    EXPECT_EQ(model.CanCouple(), 0);
}

TEST(HPEditorModelMoves, TheWorklistMonitorTakesOneSetAndGivesItBack)
{
    CVHPUIParam model;
    model.SetVirtualMonitorLayout(0, 1, 2, 1, 1);
    // One row of two gives monitor 0 the sets 0 and 1; two rows of three give monitor 1 the sets 2
    // to 7. A column is 33 wide, so the third starts at 66 and is stretched to 100 instead of
    // stopping at 99.
    model.SetVirtualMonitorLayout(1, 2, 3, 1, 1);
    ASSERT_EQ(model.GetVirtualMonitorCount(), 8);
    const _HPUIVMINFO* sixth = model.GetVirtualMonitorAt(7);
    EXPECT_TRUE(Same(sixth->Boxes[0]->Rect, RECT{66, 50, 100, 100})) << "the last cell ends at 100";
    EXPECT_EQ(model.GetSelectedVirtualMonitorIndex(), 2) << "the first new set of monitor 1";
    // Turning monitor 1 into the worklist monitor reduces its six sets to one.
    model.SetWorklistMonitor(1, 1);
    EXPECT_EQ(model.GetWorklistMonitor(), 1);
    EXPECT_EQ(model.CountVirtualMonitorsOnMonitor(1, nullptr), 1);
    EXPECT_EQ(model.CountVirtualMonitorsOnMonitor(0, nullptr), 2) << "other monitors keep theirs";
    model.SetWorklistMonitor(0, 0);
    EXPECT_EQ(model.GetWorklistMonitor(), 1) << "only the worklist monitor clears it";
    model.SetWorklistMonitor(1, 0);
    // -1 stands for no worklist monitor.
    EXPECT_EQ(model.GetWorklistMonitor(), -1);
}

TEST(HPEditorModelMoves, ADroppedBoxChangesPlacesWithTheBoxUnderIt)
{
    CVHPUIParam model;
    model.InsertVirtualMonitor(0, Set({Box({0, 0, 50, 100}, 0, L"2D"), Box({50, 0, 100, 100}, 0, L"MPR")}, 1));
    // Only the contents change places, and the selection follows its box: "2D" was selected at
    // place 0 and is still selected at place 1.
    model.SwapImageBoxesByViewType(L"2d", L"mpr");
    const _HPUIVMINFO* set = model.GetVirtualMonitorAt(0);
    EXPECT_EQ(set->Boxes[0]->ViewType, L"MPR") << "types compared without regard to case";
    EXPECT_TRUE(Same(set->Boxes[0]->Rect, RECT{0, 0, 50, 100})) << "each place keeps its rectangle";
    EXPECT_EQ(set->Boxes[1]->ViewType, L"2D");
    EXPECT_EQ(set->SelectedBox, 1);
    model.SwapImageBoxesByViewType(L"2D", L"VR");
    EXPECT_EQ(set->Boxes[1]->ViewType, L"2D") << "a missing type changes nothing";
    // The selected box (now "2D" on the right) changes places with the "MPR" box.
    model.SwapSelectedImageBox(L"MPR");
    EXPECT_EQ(set->Boxes[0]->ViewType, L"2D");
    EXPECT_EQ(set->SelectedBox, 0);
}

TEST(HPEditorMarkerRule, ConditionsMarkAnUnchosenHistoricOrder)
{
    struct Case {
        const char* name;
        const wchar_t* modality;
        int specialty;
        int before;
        int after;
    };
    // -100 is the mark for an order nobody chose while conditions exist, and 0 means unmarked. The
    // rule switches between these two and leaves a chosen value such as 3 alone. Either a modality
    // or the specialty is enough to count as a condition.
    const Case cases[] = {
        {"a modality marks 0", L"CT", 0, 0, -100},
        {"no conditions unmark", L"", 0, -100, 0},
        {"a chosen order stays", L"CT", 0, 3, 3},
        {"a chosen order stays without conditions", L"", 0, 3, 3},
        {"the specialty is a condition", L"", 1, 0, -100},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps one case's conditions from leaking into the next.
        _HPUIVMINFO record;
        record.Modality = c.modality;
        record.SameSpecialty = c.specialty;
        record.HistoricOrder = c.before;
        CVHPDlg::ApplyMarkerRule(record);
        EXPECT_EQ(record.HistoricOrder, c.after) << c.name;
    }
}

} // namespace hpeditorsavetest
