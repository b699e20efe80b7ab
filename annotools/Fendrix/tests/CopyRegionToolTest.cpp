// The region-copy tool on a cell: the rectangle handed to the view, clipped to it and the same
// for either drag direction, the tool removed after a copy and after a click, a right-button
// release not ending the drag, and the grey band with its black shadow while dragging.
#include "AnnotateFixture.h"

#include "Fendrix/VUICopy2ClipboardRegion.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace copyregiontooltest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = 0x1;
constexpr unsigned int kRight = 0x2;

// A cell that keeps the regions it was asked to copy.
class CopyView : public CellView {
public:
    int CopyRegion2ClipBoard(CRect rect) override
    {
        copied.push_back(rect);
        return 0;
    }
    std::vector<CRect> copied;
};

class CopyRegionTool : public ::testing::Test {
protected:
    CopyRegionTool()
    {
        view.SetRelationID(1);
        host.relations.params[&view] = &param;
        host.relations.byId[1] = {&view, &param};
        view.Manager().Reset();
        host.Choose(10200, corbant::kToolCopyRegion);
    }
    int Press(unsigned int flags, POINT at)
    {
        const int taken = view.layer->StartDragging(flags, &at);
        return taken < 2 && (flags & kLeft) != 0 ? view.layer->CreateAnnotate(flags, &at) : taken;
    }
    CVUICopy2ClipboardRegion* Tool()
    {
        CVUIAnnotateManager& manager = view.Manager();
        return manager.GetObjectCount() > 0
                   ? dynamic_cast<CVUICopy2ClipboardRegion*>(manager.GetObjectAt(manager.GetObjectCount() - 1))
                   : nullptr;
    }
    int Drag(POINT from, POINT to)
    {
        Press(kLeft, from);
        view.layer->Dragging(kLeft, &to);
        return view.layer->EndDragging(kLeft, &to);
    }

    Host host;
    ViewParam param;
    CopyView view;
};

// Both directions give one normalised rectangle; past the view's edge only the inside is copied;
// every finished tool is gone from the manager.
TEST_F(CopyRegionTool, ADragCopiesTheClippedRegionAndTheToolIsRemoved)
{
    struct Case {
        POINT from, to;
        CRect expected;
    };
    const Case cases[] = {
        {{50, 40}, {150, 120}, CRect(50, 40, 150, 120)},
        {{150, 120}, {50, 40}, CRect(50, 40, 150, 120)},
        {{300, 200}, {520, 410}, CRect(300, 200, 400, 300)},
        {{-30, 250}, {60, 350}, CRect(0, 250, 60, 300)},
    };
    for (const Case& c : cases) {
        view.copied.clear();
        EXPECT_EQ(Drag(c.from, c.to), 2);
        ASSERT_EQ(view.copied.size(), 1U);
        EXPECT_EQ(view.copied[0], c.expected);
        EXPECT_EQ(view.Manager().GetObjectCount(), 0) << "a finished tool stayed";
    }
}

TEST_F(CopyRegionTool, AClickCopiesNothingAndRemovesTheTool)
{
    POINT at{100, 100};
    EXPECT_EQ(Press(kLeft, at), 2);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetStatus(), CVUICopy2ClipboardRegion::kDragging);
    EXPECT_EQ(Tool()->EndDragging(kLeft, &at), 100);
    EXPECT_EQ(view.layer->EndDragging(kLeft, &at), 2);
    EXPECT_TRUE(view.copied.empty());
    EXPECT_EQ(view.Manager().GetObjectCount(), 0);
}

TEST_F(CopyRegionTool, ARightButtonReleaseOrAMoveWithoutTheLeftButtonDoesNotEndTheDrag)
{
    POINT from{20, 20};
    POINT to{80, 90};
    Press(kLeft, from);
    CVUICopy2ClipboardRegion* tool = Tool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Dragging(kLeft, &to), 2);
    EXPECT_EQ(tool->EndDragging(kLeft | kRight, &to), 0);
    EXPECT_EQ(tool->Dragging(0, &from), 0);
    EXPECT_EQ(tool->StartDragging(kRight, &from), 0);
    EXPECT_EQ(tool->GetStatus(), CVUICopy2ClipboardRegion::kDragging);
    EXPECT_EQ(tool->CurrentRegion(), CRect(20, 20, 80, 90));
    EXPECT_TRUE(view.copied.empty());
    EXPECT_EQ(tool->EndDragging(kLeft, &to), 100);
    ASSERT_EQ(view.copied.size(), 1U);
    EXPECT_EQ(tool->GetStatus(), CVUICopy2ClipboardRegion::kFinished);
    // Nothing left to draw or take once finished.
    EXPECT_EQ(tool->StartDragging(kLeft, &from), 0);
}

TEST_F(CopyRegionTool, WithoutAViewNothingIsCopiedAndTheBandIsDrawnGreyOverBlack)
{
    CVUICopy2ClipboardRegion alone(nullptr, 0);
    POINT from{10, 10};
    POINT to{60, 50};
    EXPECT_EQ(alone.StartDragging(kLeft, &from), 2);
    EXPECT_EQ(alone.Dragging(kLeft, &to), 2);
    EXPECT_EQ(alone.ValidRegion(CRect(-5, -5, 900, 900)), CRect(-5, -5, 900, 900));

    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 100, 100);
    CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    const CRect all(0, 0, 100, 100);
    memory.FillSolidRect(&all, RGB(255, 255, 255));
    EXPECT_EQ(alone.Draw(&memory), 2);
    EXPECT_EQ(memory.GetPixel(30, 10), RGB(127, 127, 127));
    EXPECT_EQ(memory.GetPixel(30, 11), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(30, 30), RGB(255, 255, 255)) << "the band is hollow";
    EXPECT_EQ(alone.EndDragging(kLeft, &to), 100);
    EXPECT_EQ(alone.GetStatus(), CVUICopy2ClipboardRegion::kFinished);
    EXPECT_EQ(alone.Draw(&memory), 0);
}

} // namespace copyregiontooltest
