// The scale bar and image components drawn into a bitmap: tick spacing from the pixel spacing
// and display scale, the ruler lengths for each listed view height, and what stays undrawn.
#include "OverlayFixture.h"

#include "api/framework/VDib.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "api/render2d/V2DUIDisplayScaleBar.h"
#include "api/render2d/V2DUIObjectPick.h"

#include <cmath>

namespace scale_bar_test {

using overlay_fixture::CellParams;
using overlay_fixture::CellRelations;
using overlay_fixture::CellView;

class ScaleBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        relations.params = &params;
        params.ints[{31079, 0}] = 1;
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        bar = new CV2DUIDisplayScaleBar();
        view.AddComponent(bar);
    }

    // Draws a width x height view with the spacing and scale; the answer of Draw.
    int DrawBar(int w, int h, double spacing, double zoom) { return DrawBar(w, h, spacing, spacing, zoom); }

    // The same with the column (horizontal) and row (vertical) spacing apart.
    int DrawBar(int w, int h, double spacingX, double spacingY, double zoom)
    {
        width = w;
        height = h;
        RECT cell{0, 0, w, h};
        view.SetPosition(&cell);
        bar->SetPosition(&cell);
        _DISPLAY_INFO info;
        info.dib = &dib;
        info.zoom = zoom;
        info.spacingX = spacingX;
        info.spacingY = spacingY;
        bar->SetDibInfo(info);
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory.DeleteDC();
        memory.CreateCompatibleDC(&screen);
        bitmap.DeleteObject();
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
        const int result = bar->Draw(&memory);
        ::ReleaseDC(nullptr, screen.Detach());
        return result;
    }

    // Rows where the tick column (3 pixels left of the ruler line) is white, relative to the
    // centre.
    std::vector<int> Ticks()
    {
        const int x = width - 0 - 5 + 1 - 3;
        std::vector<int> rows;
        for (int y = 0; y < height; ++y)
            if (memory.GetPixel(x, y) == RGB(255, 255, 255))
                rows.push_back(y - height / 2);
        return rows;
    }

    ScopedLookups lookups;
    CellParams params;
    CellRelations relations;
    CellView view;
    CV2DUIDisplayScaleBar* bar = nullptr;
    CVDib dib{CSize(4, 4), 32};
    CDC memory;
    CBitmap bitmap;
    int width = 0;
    int height = 0;
};

TEST_F(ScaleBar, TicksStandOneCentimetreApart)
{
    struct Case {
        double spacing;
        double zoom;
        std::vector<int> ticks;
    };
    // Height 500: 40 px/cm gives 6 cm with a centre tick, 50 px/cm 5 cm without, 300 px/cm 1 cm.
    const Case cases[] = {
        {0.25, 1.0, {-120, -80, -40, 0, 40, 80, 120}},
        {0.2, 1.0, {-125, -75, -25, 25, 75, 125}},
        {0.5, 15.0, {-150, 150}},
        {0.4, 1.6, {-120, -80, -40, 0, 40, 80, 120}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DrawBar(300, 500, c.spacing, c.zoom), 2) << c.spacing;
        const std::vector<int> ticks = Ticks();
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.spacing;
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1) << c.spacing << " tick " << i;
        // The shadow lies one pixel down and right of the white line.
        EXPECT_EQ(memory.GetPixel(300 - 5 + 1, 250), RGB(255, 255, 255));
        EXPECT_EQ(memory.GetPixel(300 - 5 + 2, 251), RGB(0, 0, 0));
    }
    EXPECT_DOUBLE_EQ(CV2DUIDisplayScaleBar::FindIdealHalfGridNo(500, 40), 3.0);
    EXPECT_DOUBLE_EQ(CV2DUIDisplayScaleBar::FindIdealHalfGridNo(500, 60), 2.0);
    EXPECT_DOUBLE_EQ(CV2DUIDisplayScaleBar::FindIdealHalfGridNo(500, 300), 0.5);
}

TEST_F(ScaleBar, OnPixelsThatAreNotSquareAScreenPixelIsTheColumnSpacingOverTheZoom)
{
    // The picture keeps a pixel's shape (a row is zoom x row / column spacing high), so a
    // centimetre is 10 / (column spacing / zoom) screen pixels up and down, turned or not.
    struct Case {
        double spacingX;
        double spacingY;
        double zoom;
        int turn;
        int pixelsPerCentimetre;
    };
    const Case cases[] = {
        {0.8, 0.6, 1.6, 0, 20},  // 0.6 mm high, 0.8 mm wide
        {0.6, 0.9, 1.2, 0, 20},  // 0.9 mm high, 0.6 mm wide
        {0.8, 1.5, 2.0, 0, 25},  // a coronal reformat's 1.5 mm rows
        {0.6, 1.5, 1.5, 90, 25}, // a sagittal one, turned a quarter
        {0.6, 1.5, 1.5, 270, 25},
    };
    for (const Case& c : cases) {
        params.ints[{10421, 0}] = c.turn;
        bar->Update(nullptr, 0);
        ASSERT_EQ(DrawBar(300, 500, c.spacingX, c.spacingY, c.zoom), 2) << c.spacingX << " x " << c.spacingY;
        const std::vector<int> ticks = Ticks();
        ASSERT_GE(ticks.size(), 3u) << c.spacingX << " x " << c.spacingY;
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i] - ticks[i - 1], c.pixelsPerCentimetre, 1)
                << c.spacingX << " x " << c.spacingY << " turned " << c.turn;
        // The ruler's label is its drawn length: (ticks - 1) centimetres between its end ticks.
        const double drawnMillimetres = (ticks.back() - ticks.front()) * c.spacingX / c.zoom;
        EXPECT_NEAR(drawnMillimetres, 10.0 * static_cast<double>(ticks.size() - 1), 0.5);
    }
}

TEST_F(ScaleBar, WithoutSpacingItStepsThirtyImagePixels)
{
    ASSERT_EQ(DrawBar(300, 500, 0.0, 2.0), 2);
    const std::vector<int> ticks = Ticks();
    ASSERT_EQ(ticks.size(), 5u); // trunc(250 / 60) = 4 steps: 4 x 30 "PT"
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 60, 1);
}

TEST_F(ScaleBar, NothingIsDrawnWithoutSpacingOrScale)
{
    // Before any image, with the switch off and at a display scale of 0 (an endless ruler).
    CV2DUIDisplayScaleBar fresh;
    CDC screen;
    EXPECT_EQ(fresh.Draw(nullptr), 0);
    EXPECT_EQ(DrawBar(300, 500, 0.5, 0.0), 0);
    EXPECT_TRUE(Ticks().empty());
    EXPECT_EQ(DrawBar(300, 500, 0.0, 0.0), 0);
    params.ints[{31079, 0}] = 0;
    EXPECT_EQ(DrawBar(300, 500, 0.5, 1.0), 0);
    EXPECT_TRUE(Ticks().empty());
}

TEST_F(ScaleBar, FontHeightFollowsTheViewWidth)
{
    RECT wide{0, 0, 400, 300};
    bar->SetPosition(&wide);
    EXPECT_EQ(bar->GetFontHeight(), 11);
    RECT narrow{0, 0, 39, 300};
    bar->SetPosition(&narrow);
    EXPECT_EQ(bar->GetFontHeight(), 1);
}

TEST(ImageComponent, APannedPictureStartsAtTheViewsEdgeAndAnEmptyOneDrawsNothing)
{
    CV2DUIDisplayImage image(-1);
    RECT cell{0, 0, 100, 80};
    image.SetPosition(&cell);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 100, 80);
    memory.SelectObject(&bitmap);
    EXPECT_EQ(image.Draw(&memory), 0);
    CVDib picture(CSize(150, 80), 32);
    _DISPLAY_INFO info;
    info.dib = &picture;
    info.width = 150;
    info.height = 80;
    info.panX = -40;
    image.SetDibInfo(info);
    EXPECT_EQ(image.GetImageOrigin(), CPoint(0, 0));
    EXPECT_EQ(image.Draw(&memory), 2);
    image.Enable(0);
    EXPECT_EQ(image.Draw(&memory), 0);
    ::ReleaseDC(nullptr, screen.Detach());
}

TEST(ObjectPick, TakesNoPartInInput)
{
    CV2DUIObjectPick pick;
    POINT p{3, 4};
    EXPECT_EQ(pick.HitTest(&p), 0);
    EXPECT_EQ(pick.StartDragging(1, &p), 0);
    EXPECT_EQ(pick.Dragging(1, &p), 0);
    EXPECT_EQ(pick.EndDragging(1, &p), 0);
    EXPECT_EQ(pick.Wheel(0, 120, CPoint(1, 1)), 0);
    EXPECT_EQ(pick.DClick(1, CPoint(1, 1)), 0);
    EXPECT_EQ(pick.Select(&p), 0);
    EXPECT_EQ(pick.Enable(0), 0);
    EXPECT_EQ(pick.IsEnabled(), 1);
}

} // namespace scale_bar_test
