// The rectangle region and the Cobb angle drawn with the mouse on a cell: creation and its
// refusals, hit codes, the expand step, records, and the Cobb angle's texts against numpy.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureAreaRectangle.h"
#include "Fendrix/VUIMeasureCobbAngle.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VTICManager.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace areaandcobbtooltest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

// The image options the tools read: simple angle text, shown line lengths.
class Tool : public ::testing::Test {
protected:
    Tool()
    {
        host.curves = &curves;
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(text);
            return 1;
        });
    }
    ~Tool() override { CXMsgBox::SetAnswerHook(nullptr); }

    int Press(CellView& view, unsigned int flags, POINT at)
    {
        CVUIWholeAnnotateManager& layer = *view.layer;
        const int taken = layer.StartDragging(flags, &at);
        if (taken < 2)
            layer.CreateAnnotate(flags, &at);
        return taken;
    }
    int Drag(CellView& view, unsigned int flags, POINT from, POINT to)
    {
        Press(view, flags, from);
        view.layer->Dragging(flags, &to);
        return view.layer->EndDragging(flags, &to);
    }
    void Click(CellView& view, POINT at) { Drag(view, kLeft, at, at); }

    Host host;
    ScopedLookups lookups;
    CVTICManager curves;
    ViewParam param;
    std::vector<CString> messages;
};

std::string NumpyCobbText(const double w[8], int simple)
{
    // Image points of the window points: (window - pan) / zoom; the angle at P1 between P0 - P1
    // and P3 - P2.
    std::string points;
    for (int i = 0; i < 8; ++i)
        points += (i != 0 ? "," : "") + std::to_string(w[i]);
    const std::string script =
        "import numpy as np\n"
        "w=np.array([" + points + "]).reshape(4,2)\n"
        "p=(w-np.array([10.0,20.0]))/2.0\n"
        "u=p[0]-p[1]; v=p[3]-p[2]\n"
        "a=np.degrees(np.arccos(np.clip(u.dot(v)/np.linalg.norm(u)/np.linalg.norm(v),-1,1)))\n"
        "x=180-a\n"
        "x=180-x if x>90 else x\n"
        "print(('@%.0f'%x) if " + std::to_string(simple) + " else ('@%.2f(%.2f)'%(180-a,a+180)))\n";
    std::string output;
    testkit::RunPython("-c " + testkit::Quote(script), &output);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}


TEST_F(Tool, ARectangleDraggedIsStoredWithItsImageCornersAndDropsWithoutWidth)
{
    host.Choose(10200, 10220);
    auto view = host.View(param);
    EXPECT_EQ(Drag(*view, kLeft, {110, 120}, {210, 180}), 2);
    ASSERT_EQ(param.Count(0), 1);
    const ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    EXPECT_EQ(element->kind, annotatekind::kAreaRectangle);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(element->record);
    ASSERT_NE(record, nullptr);
    // window = image * 2 + (10, 20); a corner is the image at its pixel's middle, half a
    // window pixel on: (window + 0.5 - (10, 20)) / 2.
    EXPECT_DOUBLE_EQ(record->c0.x, 50.25);
    EXPECT_DOUBLE_EQ(record->c0.y, 50.25);
    EXPECT_DOUBLE_EQ(record->c1.x, 100.25);
    EXPECT_DOUBLE_EQ(record->c1.y, 80.25);
    EXPECT_EQ(record->status, 4);
    // The box sits beside the bottom-right corner, pushed out by 3 pixels.
    EXPECT_DOUBLE_EQ(record->p2.x, (213 - 10) / 2.0);
    auto* rectangle = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(rectangle->GetTextBox(), nullptr);
    // The curve manager holds the region under its id.
    EXPECT_EQ(curves.GetTICArrayforSeriesKey(CString()).size(), 1u);

    // A release on the press column drops the rectangle without a message.
    Drag(*view, kLeft, {50, 50}, {50, 90});
    EXPECT_EQ(param.Count(0), 1);
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
    EXPECT_TRUE(messages.empty());
    // A right release while drawing drops it too.
    Press(*view, kLeft, {60, 60});
    POINT to{90, 90};
    view->layer->Dragging(kLeft, &to);
    view->layer->EndDragging(kRight, &to);
    EXPECT_EQ(param.Count(0), 1);
}

TEST_F(Tool, RectangleHitCodesFollowCornersOutlineAndShift)
{
    host.Choose(10200, 10220);
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 160});
    auto* rectangle = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rectangle, nullptr);
    struct Case {
        POINT at;
        int hit;
    };
    const Case cases[] = {
        {{100, 100}, 5}, {{95, 165}, 6}, {{205, 95}, 7}, {{205, 165}, 8}, {{206, 160}, 0},
        {{150, 100}, 9}, {{150, 104}, 9}, {{150, 105}, 0}, {{150, 130}, 0}, {{204, 130}, 9},
    };
    for (const Case& c : cases) {
        POINT at = c.at;
        EXPECT_EQ(rectangle->HitTest(&at), c.hit) << c.at.x << "," << c.at.y;
    }
    ::keybd_event(VK_SHIFT, 0, 0, 0);
    POINT corner{200, 160};
    EXPECT_EQ(rectangle->HitTest(&corner), 9);
    ::keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(rectangle->HitTest(&corner), 8);
}

TEST_F(Tool, TheExpandingRectangleGrowsAClickByAnImagePixelEachSideClampedAtTheEdge)
{
    host.Choose(10200, 10241);
    auto view = host.View(param);
    Click(*view, {40, 50});
    auto* rectangle = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rectangle, nullptr);
    // Image (15, 15) less and plus one image pixel: window 38..42 and 48..52.
    EXPECT_TRUE(rectangle->GetCorners() == CRect(38, 48, 42, 52));
    // At the image's top-left corner the low side stops at image 0.
    Click(*view, {11, 21});
    auto* edge = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(1));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetCorners().left, 10);
    EXPECT_EQ(edge->GetCorners().top, 20);
}

TEST_F(Tool, ARectanglesCornersStayOnTheirPixelsMiddlesThroughZoomsAndPresses)
{
    host.Choose(10200, 10220);
    auto view = host.View(param);
    Drag(*view, kLeft, {110, 120}, {210, 180});
    auto* rectangle = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rectangle, nullptr);
    // Drawn at zoom 2: the corners' pixels' middles, (window + 0.5 - (10, 20)) / 2.
    EXPECT_DOUBLE_EQ(rectangle->GetImagePoint(0).x, 50.25);
    EXPECT_DOUBLE_EQ(rectangle->GetImagePoint(1).y, 80.25);
    // At zoom 3 the corners are the pixels that show those points, 50.25 * 3 + 10 = 160.75 and
    // 80.25 * 3 + 20 = 260.75; taken back at each press (as a select does), they stand on those
    // pixels' middles and stay there, rather than creeping half a pixel a time.
    param.zoom = 3.0;
    rectangle->UpdateImgData(1);
    EXPECT_TRUE(rectangle->GetCorners() == CRect(160, 170, 310, 260));
    for (int press = 0; press < 3; ++press) {
        rectangle->UpdateVolData();
        rectangle->UpdateImgData(1);
        EXPECT_TRUE(rectangle->GetCorners() == CRect(160, 170, 310, 260)) << press;
        EXPECT_DOUBLE_EQ(rectangle->GetImagePoint(0).x, (160.5 - 10) / 3);
        EXPECT_DOUBLE_EQ(rectangle->GetImagePoint(1).y, (260.5 - 20) / 3);
    }
}

TEST_F(Tool, AStoredRectangleComesBackFromItsRecordAndACopyHasNoBoxPosition)
{
    host.Choose(10200, 10220);
    auto view = host.View(param);
    Drag(*view, kLeft, {110, 120}, {210, 180});
    view->Manager().SyncAnnotate();
    auto* rebuilt = dynamic_cast<CVUIMeasureAreaRectangle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(rebuilt->GetCorners() == CRect(110, 120, 210, 180));
    EXPECT_EQ(rebuilt->GetStatus(), 4);
    CVUIAnnotate* copy = rebuilt->CopyThis(7);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(param.Count(0), 2);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(param.Images(0).GetAt(1)->record);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->c0.x, 50.25);
}

TEST_F(Tool, CobbAngleFourClicksGiveNumpysAngleInBothTextForms)
{
    const double windows[][8] = {
        {100, 100, 300, 100, 120, 200, 280, 120},
        {100, 100, 300, 150, 150, 250, 250, 200},
        {300, 300, 120, 110, 110, 200, 290, 240},
    };
    for (int simple = 0; simple < 2; ++simple) {
        host.properties.options.values[12034] = simple;
        for (const auto& w : windows) {
            host.Choose(10200, 10223);
            auto view = host.View(param);
            for (int i = 0; i < 4; ++i)
                Click(*view, {static_cast<LONG>(w[2 * i]), static_cast<LONG>(w[2 * i + 1])});
            auto* cobb = dynamic_cast<CVUIMeasureCobbAngle*>(view->Manager().GetObjectAt(0));
            ASSERT_NE(cobb, nullptr);
            EXPECT_EQ(cobb->GetStatus(), 4);
            EXPECT_EQ(Narrow(cobb->GetBoxText(2)), NumpyCobbText(w, simple));
            EXPECT_FALSE(cobb->GetBoxText(0).IsEmpty());
            EXPECT_FALSE(cobb->GetBoxText(1).IsEmpty());
            ASSERT_GE(param.Count(0), 1);
            const auto* record =
                dynamic_cast<const ANNOTATE_MEASURE_COBB_ANGLE*>(param.Images(0).GetAt(param.Count(0) - 1)->record);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->texts[2], cobb->GetBoxText(2));
            EXPECT_DOUBLE_EQ(record->p[3].x, (w[6] - 10) / 2);
            param.images.clear();
        }
    }
}

TEST_F(Tool, CobbAngleAgainstTheHorizontalLineHitCodesAndDroppedCreation)
{
    host.properties.options.values[12034] = 0;
    host.properties.options.values[12033] = 1;
    host.Choose(10200, 10223);
    auto view = host.View(param);
    // A second line of no length: line 1 against the horizontal.
    for (POINT p : {POINT{100, 100}, POINT{200, 200}, POINT{150, 250}, POINT{150, 250}})
        Click(*view, p);
    auto* cobb = dynamic_cast<CVUIMeasureCobbAngle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(cobb, nullptr);
    EXPECT_EQ(cobb->GetBoxText(2), CString(L"@45.00(315.00)"));
    POINT p0{102, 103};
    EXPECT_EQ(cobb->HitTest(&p0), 5);
    POINT onLine{150, 150};
    EXPECT_EQ(cobb->HitTest(&onLine), 12);
    POINT away{20, 250};
    EXPECT_EQ(cobb->HitTest(&away), 0);

    // A right release while placing a point drops the unfinished angle.
    auto other = host.View(param, 1);
    Click(*other, {10, 10});
    POINT at{40, 40};
    EXPECT_EQ(other->layer->Get2DManager()->GetObjectCount(), 1);
    other->layer->StartDragging(kLeft, &at);
    other->layer->EndDragging(kRight, &at);
    EXPECT_EQ(other->layer->Get2DManager()->GetObjectCount(), 0);
}

} // namespace areaandcobbtooltest
