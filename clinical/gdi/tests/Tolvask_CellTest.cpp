// The free-standing cell: its borders' ends by their widths and neighbours (pixel probes
// through numpy), diagonals, fill, assignments, copies and its file form read by xmllint.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Cell.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Draws with the top-left corner at pixel 20, 20, which leaves white around the cell so that stray
// ink outside it would be seen. Anti-aliasing is switched off on the caller's cell because the
// probes count exact pixels, and blended edge pixels could fall on either side of the ink
// threshold.
std::string DrawnCell(TolvaskOBJ_Cell& cell, const fs::path& stem, const std::string& expression, int zoom = 100)
{
    tolvask_test::Canvas canvas(120, 80);
    cell.EnableAntiAlias(0);
    cell.Draw(&canvas.graphics, 20.0f, 20.0f, zoom);
    return tolvask_test::Probe(canvas.bitmap, stem, expression);
}

} // namespace

TEST(Tolvask_CellObject, BordersMeetAtTheCorners)
{
    const fs::path dir = tolvask_test::Scratch("cell_borders");
    TolvaskOBJ_Cell cell(Gdiplus::UnitPixel, 20, 20, 60, 40);
    EXPECT_EQ(tolvask_test::Narrow(cell.GetClassNameW()), "TolvaskOBJ_Cell");
    EXPECT_EQ(cell.GetDesignRect().X, 20.0f);
    EXPECT_EQ(cell.GetDesignRect().Y, 20.0f);
    EXPECT_EQ(cell.IsFill(), 0);
    // The fill colour is opaque white from the start, although filling is off.
    EXPECT_EQ(cell.GetFillColor().GetValue(), 0xFFFFFFFFu);
    // A new cell: four one-pixel edges meeting at the corners, nothing inside (a line's end
    // pixel stays bare, so of the corner pixels the bottom-right one is not drawn).
    EXPECT_EQ(DrawnCell(cell, dir / "new", "box(ink), int(ink.sum()), int(ink[21:59, 21:79].sum()), "
                                           "int(ink[20, 20] and ink[20, 80] and ink[60, 20])"),
              "20 20 81 61 199 0 1");

    // Without sides, an edge is expected to stop short by half its own width at both ends. For
    // columns 20 to 80, the 4 wide top gives 22 to 78 and the 2 wide bottom 21 to 79.
    const struct {
        const char* name;
        float top, bottom;
        bool sides;
        const char* expected; // first and past-last inked column of the top and of the bottom rows: x + 2 to x + w - 2
    } ends[] = {{"top alone, 4 wide", 4, 0, false, "22 78 none"},
                {"top 4, bottom 2, no sides", 4, 2, false, "22 78 21 79"}};
    for (const auto& e : ends) {
        TolvaskOBJ_Cell c(Gdiplus::UnitPixel, 20, 20, 60, 40);
        // Switches every line off first, so that the ink comes from the edges switched on again
        // below. A bottom of 0 leaves that edge off, and row 60 must then answer "none".
        c.SetLineNullAll(1);
        c.SetPenNull(TOLVASK_BORDER_TOP, 0);
        c.SetPenWidth(TOLVASK_BORDER_TOP, Gdiplus::UnitPixel, e.top);
        if (e.bottom > 0) {
            c.SetPenNull(TOLVASK_BORDER_BOTTOM, 0);
            c.SetPenWidth(TOLVASK_BORDER_BOTTOM, Gdiplus::UnitPixel, e.bottom);
        }
        EXPECT_EQ(DrawnCell(c, dir / "ends",
                            "' '.join(str(v) for v in ((lambda xs: (xs.min(), xs.max() + 1))(np.nonzero(ink[20])[0]))) + ' ' + "
                            "(lambda xs: 'none' if len(xs) == 0 else '%d %d' % (xs.min(), xs.max() + 1))(np.nonzero(ink[60])[0])"),
                  e.expected)
            << e.name;
    }

    // The diagonal from the bottom-left to the top-right corner, and a red fill beneath it.
    TolvaskOBJ_Cell diagonal(Gdiplus::UnitPixel, 20, 20, 60, 40);
    diagonal.SetPenNull(TOLVASK_BORDER_SLASH, 0);
    diagonal.EnableFill(1);
    diagonal.SetFillColor(0xFFFF0000ul);
    // Red has no green or blue, so the fill counts as ink, and the third value checks that it
    // reaches into the top-left corner. The last value looks at a window of 30 x 50 pixels and
    // asks for nine tenths red, not all, because the diagonal crosses it.
    EXPECT_EQ(DrawnCell(diagonal, dir / "slash",
                        "int(ink[59, 21] or ink[58, 21]), int(ink[21, 79] or ink[22, 79]), int(ink[21, 21] and ink[21, 22]), "
                        "int(((a[:, :, 0] > 200) & (a[:, :, 1] < 60))[25:55, 25:75].mean() > 0.9)"),
              "1 1 1 1");

    // At zoom 200 the cell doubles and its edges are two pixels wide.
    TolvaskOBJ_Cell zoomed(Gdiplus::UnitPixel, 0, 0, 30, 20);
    // The 30 x 20 cell becomes 60 x 40. Two-pixel edges lie on columns 19 and 20 at the left and
    // 79 and 80 at the right, hence the box from 19 to 81. Row 40 is halfway down and crosses just
    // the two sides, which makes four inked pixels.
    EXPECT_EQ(DrawnCell(zoomed, dir / "zoom", "box(ink), int(ink[40].sum())", 200), "19 19 81 61 4");
}

TEST(Tolvask_CellObject, AssignmentsCopiesAndFileForm)
{
    const fs::path dir = tolvask_test::Scratch("cell_file");
    TolvaskOBJ_Cell source(Gdiplus::UnitMillimeter, 10, 20, 40, 8);
    source.SetText2(L"QRS");
    source.EnableFill(1);
    source.SetFillColor(0xFF00FF00ul);
    // The backslash is off in a new cell, so finding it on in a target later proves that the pens
    // were carried over.
    source.SetPenNull(TOLVASK_BORDER_BACKSLASH, 0);
    source.SetPenWidth(TOLVASK_BORDER_LEFT, Gdiplus::UnitMillimeter, 0.5f);

    TolvaskOBJ_Cell borders;
    // The cast selects the assignment that takes a Tolvask_Cell. Without it the whole object would
    // be assigned, and the checks that fill and text stay behind would fail.
    borders = static_cast<const Tolvask_Cell&>(source);
    EXPECT_EQ(borders.IsPenNull(TOLVASK_BORDER_BACKSLASH), 0);
    EXPECT_EQ(borders.IsFill(), 0) << "only the pens";
    EXPECT_EQ(tolvask_test::Narrow(borders.GetText()), "");

    TolvaskOBJ_Cell copy;
    // Unlike the assignment above, Copy has to bring the fill and the border pens together.
    ASSERT_TRUE(copy.Copy(&source));
    EXPECT_EQ(copy.IsFill(), 1);
    EXPECT_EQ(copy.GetFillColor().GetValue(), 0xFF00FF00u);
    EXPECT_EQ(copy.GetBorderPen(TOLVASK_BORDER_LEFT)->GetPenWidth(), 0.5f);
    EXPECT_EQ(copy.IsPenNull(TOLVASK_BORDER_BACKSLASH), 0);

    TolvaskOBJ_Text text(Gdiplus::UnitPixel, 1, 2, 3, 4);
    text.SetText2(L"from text");
    // Copy had switched the fill on, and assigning a text object must switch it off again. The
    // backslash that came with Copy has to remain, since a text has no borders to give.
    copy = text;
    EXPECT_EQ(copy.IsFill(), 0);
    EXPECT_EQ(copy.IsPenNull(TOLVASK_BORDER_BACKSLASH), 0) << "borders stay";

    // Made by its class name and stored with its three parts in order.
    const CRuntimeClass* made = Tolvask_Util::FindObjectClass(L"TolvaskOBJ_Cell");
    // The test registers nothing itself, so the name must already be known to the registry.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, RUNTIME_CLASS(TolvaskOBJ_Cell));

    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, &document);
    auto* stored = new TolvaskOBJ_Cell(Gdiplus::UnitMillimeter, 10, 20, 40, 8);
    *stored = source;
    page->AddObject(stored);
    document.AddPage(page);
    const fs::path file = dir / "cell.xml";
    // A failed save ends the test here, because everything below reads the file.
    ASSERT_EQ(document.SaveAs(tolvask_test::Wide(file)), 1);
    std::string lint;
    EXPECT_EQ(tolvask_test::XmlLintValid(file, &lint), 0) << lint;
    // XPath counts from 1, so Object[1] is the object that GetObjectAt(0) returns further down.
    const std::string object = "/TESSARIN_VYX_GDI_DOCUMENT/Page/Object[1]/TolvaskOBJ_Cell";
    EXPECT_EQ(tolvask_test::XPath(file, "count(" + object + ")"), "1");
    EXPECT_EQ(tolvask_test::XPath(file, "name(" + object + "/*[1])"), "TolvaskOBJ_Text");
    EXPECT_EQ(tolvask_test::XPath(file, "name(" + object + "/*[2])"), "Tolvask_Face");
    EXPECT_EQ(tolvask_test::XPath(file, "name(" + object + "/*[3])"), "Tolvask_Cell");
    // A null attribute of "0" is a line that is drawn, the same sense as IsPenNull.
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + object + "/Tolvask_Cell/BackSlash/@null)"), "0");
    EXPECT_EQ(tolvask_test::XPath(file, "count(" + object + "/Tolvask_Cell/*)"), "6");

    // Reading into a second document makes sure that the values below come from the file, not from
    // the objects still in memory.
    Tolvask_Document back;
    ASSERT_EQ(back.Open(tolvask_test::Wide(file)), 1);
    ASSERT_EQ(back.GetPageCount(), 1);
    auto* read = DYNAMIC_DOWNCAST(TolvaskOBJ_Cell, back.GetPage(0)->GetObjectAt(0));
    // The downcast gives null for an object of another class, so this has to stop the test before
    // read is used.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IsFill(), 1);
    EXPECT_EQ(read->GetFillColor().GetValue(), 0xFF00FF00u);
    EXPECT_EQ(read->IsPenNull(TOLVASK_BORDER_BACKSLASH), 0);
    // The source left this diagonal off. Together with the line before, it shows that the two
    // diagonals are stored apart and not mixed up.
    EXPECT_EQ(read->IsPenNull(TOLVASK_BORDER_SLASH), 1);
    // The width has been through the file and back, so it is compared with a small float
    // tolerance, where the direct copy above was compared exactly.
    EXPECT_FLOAT_EQ(read->GetBorderPen(TOLVASK_BORDER_LEFT)->GetPenWidth(), 0.5f);
    EXPECT_EQ(tolvask_test::Narrow(read->GetText()), "QRS");
}
