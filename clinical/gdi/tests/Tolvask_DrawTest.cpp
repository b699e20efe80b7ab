/*
 * Draws documents onto bitmap canvases and measures the resulting pixels with numpy expressions,
 * comparing them with positions worked out by hand. Sheet supplies a one-page document and BigText
 * a text whose line is far wider than its box when it is given enough letters. Each test sets up
 * its objects, draws through the document and only then probes the canvas. A box is reported as
 * left, top, right, bottom, with right and bottom one past the last matching pixel, or as "none"
 * when nothing matches. Expected numbers come from 4 pixels per millimetre, scaled by the zoom,
 * except where the surface itself is set to millimetres.
 */
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tolvask_test::Probe;

namespace {

// A document of one A4 landscape page at 4 pixels per millimetre, drawn in pixels.
struct Sheet {
    Sheet()
    {
        page = new Tolvask_Page(1, &document);
        document.AddPage(page);
    }
    // The clip of 2000 x 2000 is larger than the canvases used here, so it cuts nothing off;
    // limits seen in the pixels come from the page and its objects.
    void Draw(tolvask_test::Canvas& canvas, int zoom)
    {
        document.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 2000, 2000), 0, 0, zoom, 0, 10);
    }
    Tolvask_Document document;
    Tolvask_Page* page;
};

// The box of 30 x 40 mm at 10, 20 becomes 120 x 160 pixels at 40, 80 under zoom 100. With word
// wrap off the text stays on one line, so a long text must either be cut at the box (clip 1) or
// widen it (clip 0).
TolvaskOBJ_Text* BigText(const wchar_t* text, int clip)
{
    auto* object = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 10, 20, 30, 40);
    object->SetText2(text);
    object->SetFontSize(40, Gdiplus::UnitPoint);
    object->WordWarp(0);
    object->ClipText(clip);
    return object;
}

}  // namespace

TEST(Tolvask_Draw, PageBackgroundFillsThePageOnly)
{
    const fs::path dir = tolvask_test::Scratch("background");
    Sheet sheet;
    sheet.page->SetBackgroundColor(0xFF3366CC);
    tolvask_test::Canvas canvas(1300, 900);
    sheet.Draw(canvas, 100);
    // Compares the red, green and blue channels exactly, so a blended pixel at an edge would not
    // count as background.
    const std::string colour = "(a[:, :, 0] == 0x33) & (a[:, :, 1] == 0x66) & (a[:, :, 2] == 0xCC)";
    // 297 x 4 = 1188 and 210 x 4 = 840. The count 997920 is 1188 x 840, so the coloured box has no
    // holes and nothing lies outside it.
    EXPECT_EQ(Probe(canvas.bitmap, dir / "full", "box(" + colour + "), int((" + colour + ").sum())"),
              "0 0 1188 840 997920");

    tolvask_test::Canvas half(1300, 900);
    sheet.Draw(half, 50);
    EXPECT_EQ(Probe(half.bitmap, dir / "half", "box(" + colour + ")"), "0 0 594 420");
}

TEST(Tolvask_Draw, ClippedTextStaysInItsRectangle)
{
    const fs::path dir = tolvask_test::Scratch("clipped");
    Sheet sheet;
    TolvaskOBJ_Text* text = BigText(L"WWWWWWWWWWWWWWWW", 1);
    sheet.page->AddObject(text);
    const Gdiplus::RectF r = text->GetObjectRect(Gdiplus::UnitPixel, 100);
    EXPECT_FLOAT_EQ(r.X, 40);
    EXPECT_FLOAT_EQ(r.Y, 80);
    EXPECT_FLOAT_EQ(r.Width, 120);
    EXPECT_FLOAT_EQ(r.Height, 160);
    tolvask_test::Canvas canvas(1300, 900);
    sheet.Draw(canvas, 100);
    // Ink fills the box from edge to edge and stops there.
    const std::string inside = Probe(canvas.bitmap, dir / "full", "box(ink)");
    EXPECT_EQ(inside.substr(0, 2), "40") << inside;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The scan fails here, with the probe's answer shown, if the box came back as "none" and there
    // are no four numbers to read.
    ASSERT_EQ(std::sscanf(inside.c_str(), "%d %d %d %d", &x0, &y0, &x1, &y1), 4) << inside;
    EXPECT_GE(y0, 80);
    // The clipped right edge is exact, 40 + 120 = 160. Top and bottom are just bounds, because one
    // line of glyphs need not fill the 160 pixel height.
    EXPECT_EQ(x1, 160);
    EXPECT_LE(y1, 240);

    tolvask_test::Canvas half(1300, 900);
    sheet.Draw(half, 50);
    const std::string small = Probe(half.bitmap, dir / "half", "box(ink)");
    ASSERT_EQ(std::sscanf(small.c_str(), "%d %d %d %d", &x0, &y0, &x1, &y1), 4) << small;
    EXPECT_EQ(x0, 20);
    EXPECT_GE(y0, 40);
    EXPECT_EQ(x1, 80);
    EXPECT_LE(y1, 120);
}

TEST(Tolvask_Draw, HiddenAndEmptyObjectsLeaveNoPixel)
{
    const fs::path dir = tolvask_test::Scratch("hidden");
    Sheet sheet;
    TolvaskOBJ_Text* hidden = BigText(L"Hidden", 0);
    hidden->SetVisible(0);
    sheet.page->AddObject(hidden);
    auto* empty = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, 50, 50, 30, 10);
    sheet.page->AddObject(empty);
    const Gdiplus::RectF r = empty->GetObjectRect(Gdiplus::UnitPixel, 100);
    // The object without text still has its full width, 30 x 4 = 120, so the blank page is not due
    // to an empty rectangle.
    EXPECT_FLOAT_EQ(r.Width, 120);
    tolvask_test::Canvas canvas(1300, 900);
    sheet.Draw(canvas, 100);
    EXPECT_EQ(Probe(canvas.bitmap, dir / "page", "box(ink)"), "none");
}

TEST(Tolvask_Draw, UnclippedTextWidensAwayFromItsAlignment)
{
    const fs::path dir = tolvask_test::Scratch("unclipped");
    Sheet sheet;
    TolvaskOBJ_Text* left = BigText(L"WWWWWWWWWWWW", 0);
    sheet.page->AddObject(left);
    const Gdiplus::RectF r = left->GetObjectRect(Gdiplus::UnitPixel, 100);
    EXPECT_FLOAT_EQ(r.X, 40);
    // The design width is 120 pixels; without clipping, the rectangle grows to hold the whole
    // line. Near alignment keeps the left edge at 40, so all the growth goes to the right.
    EXPECT_GT(r.Width, 400);
    tolvask_test::Canvas canvas(1300, 900);
    sheet.Draw(canvas, 100);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const std::string box = Probe(canvas.bitmap, dir / "left", "box(ink)");
    ASSERT_EQ(std::sscanf(box.c_str(), "%d %d %d %d", &x0, &y0, &x1, &y1), 4) << box;
    EXPECT_GE(x0, 40);
    EXPECT_LT(x0, 50);
    EXPECT_GT(x1, 400);
    EXPECT_LE(x1, r.X + r.Width + 1);

    // Centred, it grows by the same amount on both sides.
    left->SetTextAlignHorizontal(Gdiplus::StringAlignmentCenter);
    // Rectangles are cached between calls, so the object is marked as modified before it is asked
    // again with the new alignment.
    left->SetModify(1);
    const Gdiplus::RectF c = left->GetObjectRect(Gdiplus::UnitPixel, 100);
    // The centre of the design box is 40 + 120 / 2 = 100, and it must stay there while the width
    // stays the same as before.
    EXPECT_NEAR(c.X + c.Width * 0.5f, 100, 0.01);
    EXPECT_NEAR(c.Width, r.Width, 0.01);
}

TEST(Tolvask_Draw, OutlinedTextIsFilledAndStroked)
{
    const fs::path dir = tolvask_test::Scratch("outline");
    Sheet sheet;
    TolvaskOBJ_Text* text = BigText(L"OO", 1);
    // Fill and outline get opposite colours, so each can be counted alone: strongly blue pixels
    // with little red for the fill, red ones with little blue for the stroke. Loose thresholds
    // allow for blended edges.
    text->SetTextColor(0xFF0000FF);
    text->TextOutline(1);
    text->SetTextOutlineColor(Gdiplus::Color(0xFFFF0000));
    sheet.page->AddObject(text);
    tolvask_test::Canvas canvas(1300, 900);
    sheet.Draw(canvas, 100);
    const std::string counts = Probe(canvas.bitmap, dir / "page",
                                     "int(((a[:, :, 2] > 200) & (a[:, :, 0] < 60)).sum() > 200), "
                                     "int(((a[:, :, 0] > 150) & (a[:, :, 2] < 120)).sum() > 20)");
    EXPECT_EQ(counts, "1 1");
}

TEST(Tolvask_Draw, ValuePartsSitSideBySide)
{
    const fs::path dir = tolvask_test::Scratch("value");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, Gdiplus::UnitPixel, 600, 200, &document);
    document.AddPage(page);
    auto* value = new TolvaskOBJ_Value(Gdiplus::UnitPixel, 10, 10, 30, 20);
    // Label, value and unit are 12, 8 and 10 wide and 20 high. At the zoom of 200 used below, the
    // value starts 12 x 2 = 24 pixels after the label and the unit (12 + 8) x 2 = 40 pixels after
    // it.
    value->SetDesignSizeEx(12, 8, 10, 20);
    value->SetTextAlignHorizontal(Gdiplus::StringAlignmentNear);
    // The same letter in the same font goes into all three parts, so each has the same gap before
    // its ink and the distances between ink edges equal the distances between the parts.
    for (TolvaskOBJ_Text* part : {&value->GetLabel(), &value->GetValue(), &value->GetUnit()}) {
        part->SetText2(L"I");
        part->SetFontStyle(Gdiplus::FontStyleBold);
        part->SetFontSize(6, Gdiplus::UnitPixel);
    }
    page->AddObject(value);
    tolvask_test::Canvas canvas(700, 300);
    document.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 700, 300), 0, 0, 200, 0, 0);
    // The left edges of the three ink runs.
    const std::string starts = Probe(canvas.bitmap, dir / "page",
                                     "' '.join(str(x) for x in [i for i in range(ink.shape[1]) "
                                     "if ink[:, i].any() and (i == 0 or not ink[:, i - 1].any())])");
    int label = 0, middle = 0, unit = 0;
    ASSERT_EQ(std::sscanf(starts.c_str(), "%d %d %d", &label, &middle, &unit), 3) << starts;
    EXPECT_NEAR(middle - label, 24, 1) << starts;
    EXPECT_NEAR(unit - label, 40, 1) << starts;
}

TEST(Tolvask_Draw, MillimetreSurfacesDrawAtTheirResolution)
{
    const fs::path dir = tolvask_test::Scratch("millimetre");
    Sheet sheet;
    sheet.page->SetBackgroundColor(0xFF3366CC);
    TolvaskOBJ_Text* text = BigText(L"WWWWWWWWWWWWWWWW", 1);
    sheet.page->AddObject(text);
    tolvask_test::Canvas canvas(1300, 900);
    // The unit is set before drawing, because it makes the sizes follow the canvas resolution
    // instead of the document's 4 pixels per millimetre.
    canvas.graphics.SetPageUnit(Gdiplus::UnitMillimeter);
    sheet.document.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 1000, 1000), 0, 0, 100, 0, 10);
    // 96 dots per inch: 297 x 210 mm are 1122.5 x 793.7 pixels; the box 37.8 to 151.2 pixels.
    const std::string colour = "(a[:, :, 0] == 0x33) & (a[:, :, 1] == 0x66) & (a[:, :, 2] == 0xCC)";
    EXPECT_EQ(Probe(canvas.bitmap, dir / "page", "box(" + colour + ")"), "0 0 1123 794");
    // The page is coloured here, so ink means all three channels below 100; the background's blue
    // of 204 cannot pass.
    const std::string ink = Probe(canvas.bitmap, dir / "ink", "box((a[:, :, :3] < 100).all(axis=2))");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(ink.c_str(), "%d %d %d %d", &x0, &y0, &x1, &y1), 4) << ink;
    EXPECT_NEAR(x0, 38, 1);
    EXPECT_NEAR(x1, 151, 1);
    // 20 mm are 75.6 pixels at 96 dots per inch and 60 mm are 226.8, so the ink must lie between
    // 75 and 227.
    EXPECT_GE(y0, 75);
    EXPECT_LE(y1, 227);
    // 40 points drawn at 96 dots per inch are about 53 pixels of em: the glyphs are that tall.
    EXPECT_NEAR(y1 - y0, 40.0 * 96 / 72 * 0.69, 6) << ink;
}
