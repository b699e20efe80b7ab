// The stand-in mammography controller's own parts: the cells it places for a layout record,
// whatever the record holds, the step table with the views it chooses by laterality and view
// position, and the unit's patient step keys.
#include "api/host/MammoLayoutRecord.h"
#include "mammo/MammoCells.h"
#include "mammo/MammoGUIController.h"
#include "mammo/MammoPatientStep.h"
#include "mammo/MammoStepTable.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "testkit/ui/Pump.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace mammostandintest {

_MAMMO_LAYOUT_RECORD Grid(int rows, int columns)
{
    _MAMMO_LAYOUT_RECORD record;
    record.Rows = rows;
    record.Columns = columns;
    return record;
}

TEST(MammoCellsTest, CellsShareTheColumnsOutAmongTheMonitorsAndStayInside)
{
    const _MAMMO_LAYOUT_RECORD twoByFour = Grid(2, 4);
    const _MAMMO_LAYOUT_RECORD oneByTwo = Grid(1, 2);
    const _MAMMO_LAYOUT_RECORD threeColumns = Grid(1, 3);
    const _MAMMO_LAYOUT_RECORD fine = Grid(1, 300);
    const _MAMMO_LAYOUT_RECORD empty = Grid(0, 4);
    const _MAMMO_LAYOUT_RECORD negative = Grid(-1, -1);
    const _MAMMO_LAYOUT_RECORD huge = Grid(INT_MAX, INT_MAX);
    const struct {
        const _MAMMO_LAYOUT_RECORD* record;
        int cell;
        int monitors;
        int offset;
        std::array<int, 4> rect;
    } cases[] = {
        // Four columns on two monitors: two on each.
        {&twoByFour, 0, 2, 0, {0, 0, 50, 50}},
        {&twoByFour, 1, 2, 0, {50, 0, 100, 50}},
        {&twoByFour, 2, 2, 1, {0, 0, 50, 50}},
        {&twoByFour, 7, 2, 1, {50, 50, 100, 100}},
        {&twoByFour, 5, 1, 0, {25, 50, 50, 100}},
        // More monitors than columns: one column a monitor, the rest unused.
        {&oneByTwo, 1, 5, 1, {0, 0, 100, 100}},
        // Columns that do not share out evenly: the last monitor takes the rest.
        {&threeColumns, 2, 2, 1, {0, 0, 100, 100}},
        // A grid finer than a hundredth: no empty cell, right above left.
        {&fine, 299, 1, 0, {99, 0, 100, 100}},
        {&fine, 0, 1, 0, {0, 0, 1, 100}},
        // What cannot be placed is the whole first monitor.
        {&twoByFour, 8, 2, 0, {0, 0, 100, 100}},
        {&twoByFour, -1, 2, 0, {0, 0, 100, 100}},
        {&twoByFour, 0, 0, 0, {0, 0, 100, 100}},
        {&twoByFour, 3, -3, 0, {0, 0, 100, 100}},
        {&empty, 0, 2, 0, {0, 0, 100, 100}},
        {&negative, 0, 1, 0, {0, 0, 100, 100}},
        {nullptr, 0, 2, 0, {0, 0, 100, 100}},
        // Counts as large as an int holds do not overflow.
        {&huge, INT_MAX - 1, 2, 1, {99, 0, 100, 1}},
        {&huge, INT_MAX, 2, 0, {0, 0, 1, 1}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++number);
        const int offset = zeltomammo::CellMonitorOffset(c.record, c.cell, c.monitors);
        EXPECT_EQ(offset, c.offset);
        std::array<int, 4> rect{-7, -7, -7, -7};
        zeltomammo::CellRect(c.record, c.cell, c.monitors, rect.data());
        EXPECT_EQ(rect, c.rect);
        // Never outside 0 to 100, never inverted, never past the monitors used.
        EXPECT_TRUE(rect[0] >= 0 && rect[2] <= 100 && rect[0] < rect[2]);
        EXPECT_TRUE(rect[1] >= 0 && rect[3] <= 100 && rect[1] < rect[3]);
        EXPECT_TRUE(offset == 0 || offset < c.monitors);
    }
    zeltomammo::CellRect(&twoByFour, 0, 2, nullptr);
}

TEST(MammoStepTableTest, EveryDefaultStepHasItsViews)
{
    const unsigned ids[] = {5002, 5005, 5004, 5000, 5014, 5015, 5009, 5011, 5008, 5010};
    ASSERT_EQ(zeltomammo::StepTable().size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const zeltomammo::MammoStepRow* row = zeltomammo::FindStepRow(ids[i]);
        ASSERT_NE(row, nullptr) << ids[i];
        EXPECT_EQ(row, &zeltomammo::StepTable()[i]) << "in the order of the default sequence";
        EXPECT_FALSE(row->views.empty());
    }
    // The current exam's steps (group C) show no prior.
    for (unsigned id : {5002u, 5005u, 5004u})
        for (const zeltomammo::MammoView& view : zeltomammo::FindStepRow(id)->views)
            EXPECT_FALSE(view.prior) << id;
    EXPECT_EQ(zeltomammo::FindStepRow(0), nullptr);
    EXPECT_EQ(zeltomammo::FindStepRow(6029), nullptr);
    // Units past a row's views take them again from the first.
    const zeltomammo::MammoStepRow& pair = *zeltomammo::FindStepRow(5005);
    ASSERT_EQ(pair.views.size(), 2u);
    EXPECT_EQ(&zeltomammo::ViewForUnit(pair, 3), &pair.views[1]);
}

TEST(MammoStepTableTest, ViewsAreFoundByLateralityAndViewPosition)
{
    const zeltomammo::MammoView leftMLO{false, L"L", L"MLO"};
    const struct {
        std::vector<CString> lateralities;
        std::vector<CString> positions;
        int row;
    } cases[] = {
        {{L"R", L"L", L"R", L"L"}, {L"CC", L"CC", L"MLO", L"MLO"}, 3},
        {{L"r ", L" l", L"L"}, {L"cc", L"mlo ", L"MLO"}, 1},
        {{L"L", L"L"}, {L"CC", L"ML"}, -1},
        // Images without laterality or view position are no views.
        {{L"", L""}, {L"MLO", L""}, -1},
        {{L"B", L"L"}, {L"MLO", L""}, -1},
        {{}, {}, -1},
        // Lists of unequal length are read as far as both go.
        {{L"R", L"L"}, {L"MLO"}, -1},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++number);
        EXPECT_EQ(zeltomammo::FindViewRow(leftMLO, c.lateralities, c.positions), c.row);
    }
}

TEST(MammoGUIControllerTest, TheButtonStripIsABitmapOfTwoToolsInFiveStates)
{
    for (int side : {16, 24}) {
        const std::vector<unsigned char> strip = CVMammoGUIController::DrawStrip(side);
        ASSERT_GT(strip.size(), 54u);
        EXPECT_EQ(std::string(strip.begin(), strip.begin() + 2), "BM");
        const auto word = [&](std::size_t at) {
            return strip[at] | strip[at + 1] << 8 | strip[at + 2] << 16 | strip[at + 3] << 24;
        };
        EXPECT_EQ(word(2), static_cast<int>(strip.size()));
        EXPECT_EQ(word(18), 2 * side);
        EXPECT_EQ(word(22), 5 * side);
        const std::size_t stride = (static_cast<std::size_t>(2 * side) * 3 + 3) & ~std::size_t{3};
        EXPECT_EQ(strip.size(), 54 + stride * static_cast<std::size_t>(5 * side));
    }
}

// The viewer frame of the one monitor, noting its toolbar messages.
class Frame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CVMammoKeyTarget::kToolbarMessage)
            codes.push_back(static_cast<int>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> codes;
};

class OneMonitor : public IXMonitor, public IXMonitorManager {
public:
    CWnd* GetFrame() override { return frame; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{0, 0, 4000, 4000};
        return rect;
    }
    void GetPixelPitch(double* x, double* y) override { *x = *y = 0.25; }
    IXMonitor* GetMonitorAtPoint(int, int) override { return this; }
    IXMonitor* GetMonitor(int position) override { return position == 0 ? this : nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return 1; }
    void EnableViewerKeys(int) override {}
    CWnd* frame = nullptr;
};

OneMonitor* g_monitor = nullptr;

void* MonitorLookup(int id)
{
    return id == corbant::kGlobalMonitorManager ? static_cast<IXMonitorManager*>(g_monitor) : nullptr;
}

TEST(MammoPatientStepTest, TheKeysAreShiftCtrlAltF5AndF6AndAStepAsksTheFrameForTheExam)
{
    std::vector<_ACTIONINFO> actions;
    std::vector<UINT> keys;
    zeltomammo::BuildPatientActions(actions, keys);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(keys, (std::vector<UINT>{0x740033u, 0x750033u}));
    for (const _ACTIONINFO& action : actions) {
        EXPECT_EQ(action.moduleName, CString(L"DEDICATED_HOTKEY"));
        EXPECT_NE(action.handler, nullptr);
    }

    ASSERT_TRUE(MakeUiThread());
    CVMammoKeyTarget target;
    EXPECT_EQ((target.*actions[1].handler)(0, 0), 0) << "no monitor manager";
    OneMonitor monitor;
    g_monitor = &monitor;
    const ObjectLookup before = nullptr;
    SetGlobalObjectInterface(&MonitorLookup);
    EXPECT_EQ(target.ActionMovePatientNext(0, 0), 0) << "no frame on the monitor";
    Frame frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    monitor.frame = &frame;
    EXPECT_EQ((target.*actions[1].handler)(0, 0), 2);
    EXPECT_EQ((target.*actions[0].handler)(0, 0), 2);
    EXPECT_TRUE(testkit::PumpUntil([&] { return frame.codes.size() == 2; }));
    EXPECT_EQ(frame.codes, (std::vector<int>{5003, 5002}));
    frame.DestroyWindow();
    SetGlobalObjectInterface(before);
    g_monitor = nullptr;
}

} // namespace mammostandintest
