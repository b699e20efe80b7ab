// The pixel-value table's grid against numpy (one image pixel per cell, -1024 outside and out of
// the bounds, rescaled values), the tool placed, stored and rebuilt on a cell; the curve regions
// drawn on a view by curve mode, current key and region kind, probed in a memory picture.
#include "AnnotateFixture.h"

#include "Fendrix/VUIAnnotateTIC.h"
#include "Fendrix/VUIMeasureTable.h"
#include "api/framework/tests/TestLookups.h"
#include "api/render2d/VTICManager.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pixeltabletest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;
using Point = CVPoint3D<double>;

// A 24 x 18 image of v = 37x - 11y + base, signed 16-bit.
struct Image {
    int width = 24;
    int height = 18;
    std::vector<std::int16_t> words;
    explicit Image(int base)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                words.push_back(static_cast<std::int16_t>(37 * x - 11 * y + base));
    }
    // The result borrows words.data() and owns nothing, so the Image must outlive it. The leading
    // 2 is the bytes per sample and the closing 1 marks them as signed.
    CVROIStatistics::Pixels Pixels() const { return {2, words.data(), width, height, 1}; }
};

// The layout has to equal the script's print to the character: a space after the last value too,
// then the bar, the two bounds and a newline.
std::string Joined(const CVUIMeasureTable::Grid& grid)
{
    std::ostringstream s;
    for (int v : grid.values)
        s << v << ' ';
    s << '|' << grid.minimum << ' ' << grid.maximum << '\n';
    return s.str();
}

// scope is declared last and so is destroyed first, while the bitmap and the memory context it was
// made from still exist. Reordering the members would change that.
class Canvas {
public:
    Canvas()
    {
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        // Compatible with the screen, not with the memory context: a new memory context holds a
        // one-pixel monochrome bitmap, and a bitmap made to match it would lose the colours that
        // the tests probe.
        bitmap.CreateCompatibleBitmap(&screen, 400, 300);
        scope = std::make_unique<CSelectedObject>(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        const CRect all(0, 0, 400, 300);
        // The fill has to follow the selection of the bitmap, or it would miss it. A probe that
        // reads white then means nothing was drawn there.
        memory.FillSolidRect(&all, RGB(255, 255, 255));
    }
    COLORREF At(int x, int y) { return memory.GetPixel(x, y); }
    CDC screen;
    CDC memory;
    CBitmap bitmap;
    std::unique_ptr<CSelectedObject> scope;
};

} // namespace pixeltabletest

using pixeltabletest::Canvas;
using pixeltabletest::Image;
using pixeltabletest::Joined;

TEST(PixelTable, GridsStepOnePixelPerCellAndMatchNumpy)
{
    struct Case {
        int base;
        double x, y;
        int stepX, stepY, n;
        bool rescale;
        double slope, intercept;
    };
    // Inside; across the right and bottom edges; left of the image; far above 5000 and far
    // below -2000 (the bounds come from the samples); flipped steps; rescaled; 16 cells.
    const Case cases[] = {{0, 2, 3, 1, 1, 10, false, 1, 0},      {0, 17.6, 12.2, 1, 1, 10, false, 1, 0},
                          {0, -4, 0, 1, 1, 10, false, 1, 0},      {9000, 1, 1, 1, 1, 10, false, 1, 0},
                          {-9000, 1, 1, 1, 1, 10, false, 1, 0},   {0, 20, 15, -1, -1, 10, false, 1, 0},
                          {100, 3, 2, 1, 1, 10, true, 2, -1024},  {0, 4, 1, 1, 1, 16, false, 1, 0}};
    std::string ours;
    std::ostringstream script;
    // The start is floored before stepping: 17.6, 12.2 gives columns 17 to 26 and rows 12 to 21,
    // of which columns 17 to 23 and rows 12 to 17 lie in the image, so 42 of the 100 cells carry
    // samples. Rescaling truncates toward zero and comes before the bounds. The first cell of the
    // rescaled case holds 111 - 22 + 100 = 189, which becomes 189 * 2 - 1024 = -646.
    script << "import numpy as np\n"
              "x,y=np.meshgrid(np.arange(24),np.arange(18))\n"
              "def run(base,x0,y0,sx,sy,n,rs,slope,icpt):\n"
              "    img=(37*x-11*y+base).astype(np.int16).astype(np.int64)\n"
              "    c=np.floor(x0)+np.arange(n)*sx; r=np.floor(y0)+np.arange(n)*sy\n"
              "    cc,rr=np.meshgrid(c,r); ok=(cc>=0)&(cc<24)&(rr>=0)&(rr<18)\n"
              "    v=np.full((n,n),-1024,dtype=np.int64)\n"
              "    vals=img[rr[ok].astype(int),cc[ok].astype(int)]\n"
              "    if rs: vals=np.trunc(icpt+vals*slope).astype(np.int64)\n"
              "    v[ok]=vals\n"
              "    lo,hi=(int(vals.min()),int(vals.max())) if vals.size else (-1024,-1024)\n"
              "    print(' '.join(map(str,v.ravel()))+' |%d %d'%(lo,hi))\n";
    for (const Case& c : cases) {
        const Image image(c.base);
        ours += Joined(CVUIMeasureTable::SampleGrid(image.Pixels(), pixeltabletest::Point(c.x, c.y, 0), c.stepX, c.stepY, c.n,
                                                    c.rescale, c.slope, c.intercept));
        script << "run(" << c.base << "," << c.x << "," << c.y << "," << c.stepX << "," << c.stepY << "," << c.n
               << "," << (c.rescale ? 1 : 0) << "," << c.slope << "," << c.intercept << ")\n";
    }
    std::string numpy;
    testkit::RunPython("-c " + testkit::Quote(script.str()), &numpy);
    EXPECT_EQ(ours, numpy);

    const Image image(0);
    // Columns 20 to 29 on an image 24 wide. The values run row by row, so index 4 is column 24 of
    // row 0, the first one outside.
    const auto edge = CVUIMeasureTable::SampleGrid(image.Pixels(), pixeltabletest::Point(20, 0, 0), 1, 1, 10, false, 1, 0);
    EXPECT_EQ(edge.values[4], -1024) << "x = 24 lies outside";
    // The least sample sits in the first column and last row of the grid, 740 - 99 = 641; the
    // -1024 of the outside cells does not enter the minimum.
    EXPECT_EQ(edge.minimum, 37 * 20 - 11 * 9);
    // With no cell on the image there is no sample to take bounds from, and the maximum falls back
    // to -1024.
    const auto outside = CVUIMeasureTable::SampleGrid(image.Pixels(), pixeltabletest::Point(-100, -100, 0), 1, 1, 10, false, 1, 0);
    EXPECT_EQ(outside.maximum, -1024);
    // The four cells asked for lie inside the image, so it is the three bytes per sample that turn
    // them into -1024.
    const CVROIStatistics::Pixels colour{3, image.words.data(), 24, 18, 0};
    EXPECT_EQ(CVUIMeasureTable::SampleGrid(colour, pixeltabletest::Point(0, 0, 0), 1, 1, 2, false, 1, 0).values,
              (std::vector<int>{-1024, -1024, -1024, -1024}))
        << "no values of colour frames";
    EXPECT_EQ(CVUIMeasureTable::CellCount(1.0F), 10);
    EXPECT_EQ(CVUIMeasureTable::CellCount(1.6F), 16);
}

// lookups is given the address of host.relations, so host is declared before it and outlives it.
class TableTool : public ::testing::Test {
protected:
    TableTool()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        host.Choose(10200, corbant::kToolTable);
    }
    int Drag(annotatetest::CellView& view, POINT from, POINT to)
    {
        const int taken = view.layer->StartDragging(MK_LBUTTON, &from);
        // Only a press answered below 2 goes on to create an annotation.
        if (taken < 2)
            view.layer->CreateAnnotate(MK_LBUTTON, &from);
        view.layer->Dragging(MK_LBUTTON, &to);
        return view.layer->EndDragging(MK_LBUTTON, &to);
    }
    annotatetest::Host host;
    ScopedLookups lookups;
    annotatetest::ViewParam param;
};

TEST_F(TableTool, APlacedSquareIsStoredByItsCentreAndRebuiltByItsKind)
{
    auto view = host.View(param);
    // The release point becomes the centre, not the press: window (110, 80) goes back through
    // window = image * 2 + (10, 20) to image (50, 30).
    EXPECT_EQ(Drag(*view, {40, 60}, {110, 80}), 2);
    ASSERT_EQ(param.Count(0), 1);
    const ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    EXPECT_EQ(element->kind, annotatekind::kTable);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_TABLE*>(element->record);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ(record->p0.x, 50.0); // (110 - 10) / 2
    EXPECT_DOUBLE_EQ(record->p0.y, 30.0);
    EXPECT_EQ(record->status, 4);

    view->Manager().SyncAnnotate();
    auto* table = dynamic_cast<CVUIMeasureTable*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetStatus(), 4);
    EXPECT_DOUBLE_EQ(table->GetSide(), 10.0) << "ten pixels at ratio and zoom 1";
    EXPECT_EQ(table->IsCancelable(), 0);
    // A side of 10 around (110, 80) spans 105 to 115 by 75 to 85, edges included; one pixel
    // further, at 104 or 116, misses.
    const struct {
        POINT at;
        int hit;
    } cases[] = {{{110, 80}, 5}, {{105, 75}, 5}, {{115, 85}, 5}, {{116, 80}, 0}, {{104, 80}, 0}};
    for (const auto& c : cases) {
        POINT at = c.at;
        EXPECT_EQ(table->HitTest(&at), c.hit) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(table->DClick(0, CPoint(110, 80)), 100);
    EXPECT_EQ(table->DClick(0, CPoint(200, 200)), 0);
    EXPECT_FALSE(table->ShowTable()) << "no data unit on this cell";
    EXPECT_EQ(table->HitTestThis(CPoint(110, 80)), 0) << "only when multi-selected";
    // HitTestThis answers 4 where HitTest answered 5 for the same point, so the two codes are not
    // interchangeable.
    table->SetMultiSelected(1);
    EXPECT_EQ(table->HitTestThis(CPoint(110, 80)), 4);
}

TEST_F(TableTool, ARightClickOpensTheMenuOnlyWhereItWentDown)
{
    auto view = host.View(param);
    Drag(*view, {40, 60}, {110, 80});
    view->Manager().SyncAnnotate();
    auto* table = dynamic_cast<CVUIMeasureTable*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(table, nullptr);
    POINT down{110, 80};
    // Two pixels to the right is still on the square, which reaches to 115, so this release tests
    // the movement and not leaving the square.
    POINT elsewhere{112, 80};
    EXPECT_EQ(table->StartDragging(MK_RBUTTON, &down), 1);
    EXPECT_EQ(table->EndDragging(MK_RBUTTON, &elsewhere), 0) << "moved: no menu";
    EXPECT_EQ(table->StartDragging(MK_RBUTTON, &down), 1);
    // No window for the view: the menu is not shown.
    EXPECT_EQ(table->EndDragging(MK_RBUTTON, &down), 0);
}

class CurveRegions : public ::testing::Test {
protected:
    // The host holds a pointer, so regions added to curves later need no second hand-over, and a
    // test can take the manager away by setting it to null.
    CurveRegions() { host.curves = &curves; }
    // The colour also serves as region number and instance key, which keeps the entries distinct:
    // red is 255 as a number, so its key is I255. Two regions of one colour would share both.
    void Add(int kind, COLORREF colour, std::vector<std::array<double, 2>> outline, std::array<double, 4> a = {},
             std::array<double, 4> b = {})
    {
        auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
        entry->regionKind = kind;
        entry->regionNumber = static_cast<int>(colour);
        entry->instanceKey.Format(L"I%d", static_cast<int>(colour));
        entry->colour = colour;
        entry->outline = std::move(outline);
        entry->firstCorner = a;
        entry->secondCorner = b;
        curves.AddTICInfo(std::move(entry), 0);
    }
    annotatetest::Host host;
    CVTICManager curves;
    annotatetest::ViewParam param;
};

TEST_F(CurveRegions, RegionsShowByModeAndKeyInTheirColours)
{
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 255);
    // window = image * 2 + (10, 20)
    Add(16, red, {}, {10, 10, 0, 0}, {40, 30, 0, 0});     // (30, 40) - (90, 80)
    Add(17, green, {}, {60, 60, 0, 0}, {100, 120, 0, 0}); // (130, 140) - (210, 260)
    // Kind 3 is described by its outline and leaves the corners zero; kinds 16 and 17 do the
    // reverse.
    Add(3, blue, {{120, 10}, {150, 10}, {150, 40}});      // (250, 40) (310, 40) (310, 100)
    auto view = host.View(param);
    auto* regions = new CVUIAnnotateTIC();
    view->AddComponent(regions);
    EXPECT_EQ(regions->GetTICKey(), CString()) << "no data unit: empty keys";
    EXPECT_EQ(regions->GetInstanceKey(), CString());

    struct Case {
        const char* name;
        int mode;
        const wchar_t* current;
        bool drawn;
    };
    // Drawing needs both the mode on and a current key equal to the view's. Without a data unit
    // the view's key is empty, so the empty string is the match and 1.2.3 is not.
    for (const Case& c : {Case{"mode off", 0, L"", false}, Case{"another key", 1, L"1.2.3", false},
                          Case{"the view's key", 1, L"", true}}) {
        SCOPED_TRACE(c.name);
        curves.SetTICMode(c.mode);
        curves.SetCurKeyInfo(c.current, 0);
        Canvas canvas;
        // Draw answers 0 whether or not it drew, so only the pixels tell the cases apart.
        EXPECT_EQ(regions->Draw(&canvas.memory), 0);
        const COLORREF white = RGB(255, 255, 255);
        EXPECT_EQ(canvas.At(60, 40), c.drawn ? red : white) << "rectangle's top edge";
        EXPECT_EQ(canvas.At(60, 60), white) << "no fill";
        EXPECT_EQ(canvas.At(170, 140), c.drawn ? green : white) << "ellipse's top";
        EXPECT_EQ(canvas.At(170, 200), white);
        EXPECT_EQ(canvas.At(280, 40), c.drawn ? blue : white) << "the first segment";
        EXPECT_EQ(canvas.At(310, 70), c.drawn ? blue : white) << "the second segment";
        // (280, 70) is the middle of the side that would join (310, 100) back to (250, 40).
        EXPECT_EQ(canvas.At(280, 70), white) << "the outline is not closed";
        // The circle of radius 15 around the middle point (310, 40).
        EXPECT_EQ(canvas.At(310, 25), c.drawn ? blue : white);
        EXPECT_EQ(canvas.At(295, 40), c.drawn ? blue : white);
    }
    // Without the curve manager nothing is drawn.
    host.curves = nullptr;
    // The mode and the matching key of the last case are still set, so the missing manager alone
    // keeps this picture white.
    Canvas bare;
    EXPECT_EQ(regions->Draw(&bare.memory), 0);
    EXPECT_EQ(bare.At(60, 40), RGB(255, 255, 255));
    Canvas empty;
    std::vector<POINT> none;
    EXPECT_EQ(regions->DrawFreehand(&empty.memory, none), 2);
    EXPECT_FLOAT_EQ(regions->GetZoom(), 1.0F) << "no resource manager";
}
