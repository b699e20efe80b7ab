// The key-object marks of a cell: where the keys of each state sit at several cell widths (by
// numpy over the drawn pixels), the toggle of a click with the key-object tool, the cursor, and
// states and cells that draw nothing.
#include "StockComponentsFixture.h"

#include "api/render2d/VUIKO.h"

namespace key_mark_test {

using stock_components::Bed;
using stock_components::BoxCases;
using stock_components::Canvas;

// For each pair of width and state a fresh bed draws the mark once and the picture is filed with
// the cases. The number of the shown image comes first, here 3, and the state is then looked up
// under that number, so both values must be set before Draw.
TEST(KeyMark, KeysSitWhereTheCellWidthAndStatePutThem)
{
    BoxCases cases("key_marks");
    // The key size is width / 40 + 1 cut to a whole number: 120 gives 4, 200 gives 6, 400 gives 11
    // and 800 gives 21.
    for (const int width : {200, 400, 800, 120}) {
        // The states -1 and 99 lie outside the run of 0 to 6 and must still let Draw return 0.
        for (const int state : {0, 1, 2, 3, 4, 5, 6, -1, 99}) {
            SCOPED_TRACE(testing::Message() << width << " state " << state);
            Bed bed;
            auto* mark = new CVUIKO();
            bed.view.AddComponent(mark);
            RECT cell{0, 0, width, width / 2};
            // The qualified call runs the base class version and skips any override in the view.
            // View and mark get the same cell.
            bed.view.CVUIComponent::SetPosition(&cell);
            EXPECT_EQ(mark->SetPosition(&cell), 2);
            EXPECT_EQ(mark->GetKeySize(), static_cast<int>(width / 40.0 + 1));
            bed.params.values[{10419, -1}] = 3;
            bed.params.values[{31040, 3}] = state;
            Canvas canvas(width, width / 2);
            EXPECT_EQ(mark->Draw(&canvas.memory), 0);
            cases.Add("w" + std::to_string(width) + "s" + std::to_string(state), width, width / 2, canvas,
                      "keys " + std::to_string(state));
        }
    }
    // The loop only collects the pictures; they are judged here in one go, and an empty answer
    // means that none was refused.
    EXPECT_EQ(cases.Run(), "");
}

TEST(KeyMark, TheCellOfA400PixelViewHasKeysOfSize11)
{
    Bed bed;
    auto* mark = new CVUIKO();
    bed.view.AddComponent(mark);
    RECT cell{0, 0, 400, 300};
    mark->SetPosition(&cell);
    EXPECT_EQ(mark->GetKeySize(), 11);
    RECT narrow{0, 0, 100, 100};
    mark->SetPosition(&narrow);
    // 100 / 40 + 1 is 3.5, cut to 3.
    EXPECT_EQ(mark->GetKeySize(), 3); // drawn with the least height, 5
}

TEST(KeyMark, ALeftClickWithTheKeyToolTogglesTheImageOfTheCell)
{
    struct Case {
        const char* name;
        DWORD tool;
        unsigned int flags;
        int result;
        bool toggled;
    };
    const Case table[] = {
        {"left with the key tool", CVUIKO::kKeyObjectTool, 0x1, 2, true},
        {"right with the key tool", CVUIKO::kKeyObjectTool, 0x2, 0, false},
        {"left with the pointer", 10101, 0x1, 0, false},
        {"no button", CVUIKO::kKeyObjectTool, 0x0, 0, false},
    };
    // A new bed for each case keeps a toggle of one case from being counted in the next.
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Bed bed;
        bed.services.tools.tool = c.tool;
        auto* mark = new CVUIKO();
        bed.view.AddComponent(mark);
        bed.params.values[{10419, -1}] = 7;
        POINT p{10, 10};
        EXPECT_EQ(mark->StartDragging(c.flags, &p), c.result);
        if (c.toggled) {
            ASSERT_EQ(bed.params.toggles.size(), 1u);
            // The 7 is the image number set above, so the toggle goes to the image the cell shows
            // and not to a fixed one.
            EXPECT_EQ(bed.params.toggles[0], std::make_pair(31040u, 7));
        } else {
            EXPECT_TRUE(bed.params.toggles.empty());
        }
    }
}

TEST(KeyMark, MovingWithTheKeyToolSetsTheCursorFlagOnce)
{
    Bed bed;
    CVWnd window;
    bed.services.relations.windows.push_back(&window);
    auto* mark = new CVUIKO();
    bed.view.AddComponent(mark);
    POINT p{5, 5};
    // The order of the three moves matters: the flag is never reset here, so the two that must
    // leave it at 0 come before the one that sets it.
    EXPECT_EQ(mark->Dragging(0, &p), 0);
    EXPECT_EQ(bed.view.GetCursorFlag(), 0); // not the key tool
    bed.services.tools.tool = CVUIKO::kKeyObjectTool;
    EXPECT_EQ(mark->Dragging(0x2, &p), 0);
    EXPECT_EQ(bed.view.GetCursorFlag(), 0); // the right button is down
    EXPECT_EQ(mark->Dragging(0, &p), 0);
    EXPECT_EQ(bed.view.GetCursorFlag(), 1);
}

TEST(KeyMark, NothingIsDrawnWithoutACellOrParametersOrInAnEmptyCell)
{
    Canvas canvas(50, 50);
    // This mark was never added to a view, so it has neither cell nor parameters to work with.
    CVUIKO lone;
    EXPECT_EQ(lone.Draw(&canvas.memory), 0);
    POINT p{1, 1};
    EXPECT_EQ(lone.StartDragging(0x1, &p), 0);
    EXPECT_EQ(lone.Dragging(0, &p), 0);
    Bed bed;
    auto* mark = new CVUIKO();
    bed.view.AddComponent(mark);
    bed.params.values[{31040, 0}] = 2;
    RECT empty{0, 0, 0, 0};
    mark->SetPosition(&empty);
    bed.view.CVUIComponent::SetPosition(&empty);
    EXPECT_EQ(mark->Draw(&canvas.memory), 0);
    EXPECT_EQ(mark->Draw(nullptr), 0);
    // A copied mark keeps the key size without a SetPosition of its own.
    CVUIKO copy(*mark);
    EXPECT_EQ(copy.GetKeySize(), mark->GetKeySize());
}

} // namespace key_mark_test
