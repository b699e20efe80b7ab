// The line, shape, tied-text and table objects: their geometry, hit tests, drawing (pixel
// probes through numpy) and the table's structure, selections and file form.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Box.h"
#include "gdi/TolvaskOBJ_Ellipse.h"
#include "gdi/TolvaskOBJ_Face.h"
#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Table.h"
#include "gdi/TolvaskOBJ_TiedText.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using tolvask_test::Probe;
using tolvask_test::Scratch;

// Compares a rectangle field by field with a tolerance of 0.01, so that unit conversion in floats
// does not fail a test. The text in what names the case when a field is off.
void ExpectRect(const Gdiplus::RectF& r, float x, float y, float w, float h, const std::string& what)
{
    EXPECT_NEAR(r.X, x, 0.01) << what;
    EXPECT_NEAR(r.Y, y, 0.01) << what;
    EXPECT_NEAR(r.Width, w, 0.01) << what;
    EXPECT_NEAR(r.Height, h, 0.01) << what;
}

// Covers the two views of a line: the rectangle, which is put in order whichever way the line
// runs, and the end points, which keep the order they were given in.
TEST(Tolvask_Line, EndPointsRectangleAndHits)
{
    TolvaskOBJ_Line line;
    line.SetLine(Gdiplus::UnitMillimeter, 0, 0, 100, 0);
    // A millimetre counts as 4 pixels at 100, so 100 mm become 400 and not 393.7. The flat line
    // still reports a height of 1, which keeps its rectangle from being empty.
    ExpectRect(line.GetObjectRect(Gdiplus::UnitPixel, 100, 1), 0, 0, 400, 1, "horizontal");
    EXPECT_FLOAT_EQ(line.GetEndPoint().X, 400);
    EXPECT_FLOAT_EQ(line.GetEndPoint().Y, 0);

    // Drawn from right to left: the rectangle starts at the smaller x, 10, and is 50 - 10 = 40
    // wide, while the origin stays at the first point, (50, 10).
    TolvaskOBJ_Line back(Gdiplus::UnitPixel, 50, 10, 10, 30);
    ExpectRect(back.GetObjectRect(Gdiplus::UnitPixel, 100, 1), 10, 10, 40, 20, "backwards");
    const Gdiplus::PointF origin = back.GetObjectOrg(Gdiplus::UnitPixel, 100, 1);
    EXPECT_FLOAT_EQ(origin.X, 50);
    EXPECT_FLOAT_EQ(origin.Y, 10);

    TolvaskOBJ_Line steep(Gdiplus::UnitPixel, 0, 0, 10, 100);
    struct Hit {
        int x, y;
        TOLVASK_OBJECT_HIT hit;
    };
    // The hits follow the line itself and not its rectangle: (5, 50) lies halfway along it,
    // whereas (10, 0) is a corner of the rectangle but far from the line, so it must miss. The
    // first end point answers as the top left handle.
    for (const Hit& h : {Hit{5, 50, TOLVASK_HIT_INSIDE}, Hit{0, 0, TOLVASK_HIT_TOPLEFT},
                         Hit{10, 0, TOLVASK_HIT_NONE}, Hit{50, 50, TOLVASK_HIT_NONE}})
        EXPECT_EQ(steep.HitTest(CPoint(h.x, h.y), 100, 2), h.hit) << h.x << "," << h.y;
}

TEST(Tolvask_Line, DrawnEvenWithANullPenAndPlacedByItsFirstPoint)
{
    const fs::path dir = Scratch("line_draw");
    tolvask_test::Canvas canvas(200, 100);
    // The first point is the right one. Placed at (100, 50), the line therefore runs 100 pixels to
    // the left, to x = 0; placing it by the left edge of its rectangle would put the ink at 100 to
    // 200 instead.
    TolvaskOBJ_Line line(Gdiplus::UnitPixel, 150, 20, 50, 20);
    line.SetPenNull(1);
    // Without smoothing the ink ends on whole pixels, which the exact box below depends on.
    line.EnableAntiAlias(0);
    line.Draw(&canvas.graphics, 100.0f, 50.0f, 100);  // the first end point lands on (100, 50)
    EXPECT_EQ(Probe(canvas.bitmap, dir / "line", "box(ink)"), "0 50 100 51");
}

// Runs through the three closed shapes: the outline of the face, the rules for the box's round
// corners and corner order, and what Copy carries from an ellipse to a box.
TEST(Tolvask_Shapes, FaceBoxAndEllipse)
{
    const fs::path dir = Scratch("shapes");
    {
        tolvask_test::Canvas canvas(100, 60);
        // The outline reaches x = 10 + 50 and y = 10 + 30 inclusive, so it is 51 by 31 pixels and
        // holds 2 * 51 + 2 * 29 = 160 of them. The probe indexes row first: ink[20, 30] is the
        // point x = 30, y = 20 inside.
        TolvaskOBJ_Face face(Gdiplus::UnitPixel, 10, 10, 50, 30);
        face.EnableAntiAlias(0);
        face.Draw(&canvas.graphics, 10.0f, 10.0f, 100);
        // Only the one-pixel outline (box: first and past-last pixels), no fill.
        EXPECT_EQ(Probe(canvas.bitmap, dir / "face", "box(ink), int(ink.sum()), int(ink[20, 30])"),
                  "10 10 61 41 160 0");
    }
    TolvaskOBJ_Box box;
    // Rounding needs a size above zero to switch on, and switching it off drops the size given
    // with it, so the 5 below reads back as 0.
    box.EnableRound(1, 0);
    EXPECT_EQ(box.IsRound(), 0);
    box.EnableRound(0, 5);
    EXPECT_EQ(box.IsRound(), 0);
    EXPECT_EQ(box.GetRoundSize(), 0);
    // SetBox takes two opposite corners in either order: (50, 40) and (10, 20) give left 10, top
    // 20, width 40 and height 20. It also changes the design unit, so the corner size set later is
    // in millimetres.
    box.SetBox(Gdiplus::UnitMillimeter, 50, 40, 10, 20);
    EXPECT_EQ(box.GetDesignUnit(), Gdiplus::UnitMillimeter);
    ExpectRect(box.GetDesignRect(), 10, 20, 40, 20, "SetBox");
    {
        tolvask_test::Canvas canvas(200, 120);
        // 4 mm make corners 16 pixels across, and the box is 40 * 4 = 160 pixels wide, so the
        // straight part of its top edge spans x = 8 up to 152.
        box.EnableRound(1, 4);
        box.EnableAntiAlias(0);
        box.Draw(&canvas.graphics, 0.0f, 0.0f, 100);
        // Corners of 16 pixels: the corner itself is bare, the straight edge starts 8 in.
        EXPECT_EQ(Probe(canvas.bitmap, dir / "box", "int(ink[0:2, 0:2].sum()), int(ink[0, 8:152].all())"), "0 1");
    }
    TolvaskOBJ_Ellipse ellipse(Gdiplus::UnitPixel, 0, 0, 80, 40);
    ellipse.EnableFill(1);
    ellipse.SetFillColor(0xFF0000FFul);
    TolvaskOBJ_Box target;
    target.EnableRound(1, 3);
    // The source is another class than the target: the fill switch and colour go over, while the
    // setting that belongs to the box alone is left as it was.
    target.Copy(&ellipse);
    EXPECT_EQ(target.IsFill(), 1);
    EXPECT_EQ(target.GetFillColor().GetValue(), 0xFF0000FFu);
    EXPECT_EQ(target.IsRound(), 1);  // the box keeps its own corners
    {
        tolvask_test::Canvas canvas(100, 60);
        ellipse.EnableAntiAlias(0);
        ellipse.Draw(&canvas.graphics, 0.0f, 0.0f, 100);
        // The channels are in red, green, blue order, so this picks strong blue with little red.
        // (40, 20) is the centre of the ellipse and must be filled; (1, 1) is inside its rectangle
        // but outside the curve.
        const std::string blue = "(a[:,:,2] > 200) & (a[:,:,0] < 50)";
        EXPECT_EQ(Probe(canvas.bitmap, dir / "ellipse", "int((" + blue + ")[20, 40]), int((" + blue + ")[1, 1])"),
                  "1 0");
    }
}

// The ties fill the width the text leaves free: one to the right of near text, one to the left of
// far text, and one on each side of centred text. With ties switched off or no text there are
// none.
TEST(Tolvask_TiedText, LeaderLinesFollowTheAlignment)
{
    tolvask_test::Canvas canvas(400, 100);
    struct Case {
        Gdiplus::StringAlignment align;
        int showTie;
        const wchar_t* text;
        int ties;
    };
    const Case cases[] = {{Gdiplus::StringAlignmentNear, 1, L"Sinus", 1}, {Gdiplus::StringAlignmentCenter, 1, L"Sinus", 2},
                          {Gdiplus::StringAlignmentFar, 1, L"Sinus", 1},  {Gdiplus::StringAlignmentNear, 0, L"Sinus", 0},
                          {Gdiplus::StringAlignmentNear, 1, L"", 0}};
    for (const Case& c : cases) {
        TolvaskOBJ_TiedText tied(Gdiplus::UnitPixel, 0, 0, 300, 30);
        // Zero margins make text and ties add up to the full 300 pixels, which the sum below
        // relies on.
        tied.SetTextMargin(Gdiplus::UnitPixel, 0, 0, 0, 0);
        tied.SetText2(c.text);
        tied.SetTextAlign(c.align, Gdiplus::StringAlignmentCenter);
        tied.ShowTie(c.showTie);
        tied.Draw(&canvas.graphics, 0.0f, 0.0f, 100);
        // Asserted before the ties are read, so that GetTie is not asked for an index beyond the
        // count.
        ASSERT_EQ(tied.GetTieCount(), c.ties) << c.align;
        if (!c.ties)
            continue;
        const float width = tied.GetTextWidth(&canvas.graphics, 100);
        float covered = 0;
        for (int i = 0; i < c.ties; ++i) {
            const Gdiplus::RectF tie = tied.GetTie(i);
            // A tie is a RectF used as two end points: X is its left end and Width holds the x of
            // its right end, not a length. A tie from 40 to 300 thus covers 260.
            covered += tie.Width - tie.X;
            EXPECT_NEAR(tie.Y, 15, 2) << c.align;  // the text's middle
        }
        EXPECT_NEAR(covered, 300 - width, 1) << c.align;
        if (c.align == Gdiplus::StringAlignmentNear) {
            EXPECT_NEAR(tied.GetTie(0).Width, 300, 0.01);
        }
        if (c.align == Gdiplus::StringAlignmentFar) {
            EXPECT_NEAR(tied.GetTie(0).X, 0, 0.01);
        }
    }
    // Lines at the text's bottom beyond a clipped rectangle are not drawn.
    TolvaskOBJ_TiedText low(Gdiplus::UnitPixel, 0, 0, 300, 4);
    low.SetText2(L"Tall text");
    // Text of 30 pixels in a rectangle 4 pixels high puts its bottom line well outside the clip,
    // so no tie is kept.
    low.SetFontSize(30, Gdiplus::UnitPixel);
    low.ClipText(1);
    low.SetLineVerticalAligment(TOLVASK_ALIGN_FAR);
    low.Draw(&canvas.graphics, 0.0f, 0.0f, 100);
    EXPECT_EQ(low.GetTieCount(), 0);
}

// Follows one 2 by 3 table through sizing, merging, drawing and splitting. The steps build on each
// other, so a change to a width or a span affects the checks after it.
TEST(Tolvask_Table, StructureAndSizes)
{
    TolvaskOBJ_Table table(Gdiplus::UnitPixel);
    // A table without rows is refused and stays empty; the same object can still be created
    // properly afterwards.
    EXPECT_EQ(table.Create(0, 3, 20, 5), 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    ASSERT_EQ(table.Create(2, 3, 20, 5), 1);
    EXPECT_FLOAT_EQ(table.GetDesignWidth(), 60);
    EXPECT_FLOAT_EQ(table.GetDesignHeight(), 10);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            ASSERT_NE(table.GetObject_Tolvask_Text(i, j), nullptr);
            EXPECT_EQ(table.GetRowSpan(i, j), 1);
        }
    table.SetColumnWidth(1, 30);
    EXPECT_FLOAT_EQ(table.GetDesignWidth(), 70);
    // The first argument is the row, and there is no row 7, so the call changes nothing and the
    // height stays at 2 * 5 = 10.
    table.SetRowHeight(7, 1);
    EXPECT_FLOAT_EQ(table.GetDesignHeight(), 10);
    // Back to 20, since the drawing further down expects a block 3 * 20 = 60 wide.
    table.SetColumnWidth(1, 20);

    // A single cell is no merge, and a corner outside the table is refused as well. The third call
    // names its corners from bottom right to top left and still succeeds, with the top left cell
    // as the owner of the span.
    EXPECT_EQ(table.MergeCell(1, 1, 1, 1), 0);
    EXPECT_EQ(table.MergeCell(1, 2, 5, 0), 0);
    ASSERT_EQ(table.MergeCell(1, 2, 0, 0), 1);
    EXPECT_EQ(table.GetRowSpan(0, 0), 2);
    EXPECT_EQ(table.GetColumnSpan(0, 0), 3);
    int empty = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            empty += table.GetObjectW(i, j) == nullptr;
    // Of the 6 cells only the owner keeps its object; the 5 covered ones answer null, so callers
    // must test the pointer after a merge.
    EXPECT_EQ(empty, 5);

    // The merged block is drawn once, its borders round 60 x 10 at the table's origin.
    const fs::path dir = Scratch("table_draw");
    tolvask_test::Canvas canvas(100, 40);
    table.EnableAntiAlias(0);
    table.Draw(&canvas.graphics, 10.0f, 10.0f, 100);
    // The far borders lie at 10 + 60 and 10 + 10, giving past-last values of 71 and 21. The point
    // x = 30, y = 15 is where the inner borders of unmerged cells would cross, and it must be
    // bare.
    EXPECT_EQ(Probe(canvas.bitmap, dir / "merged", "box(ink), int(ink[15, 30])"), "10 10 71 21 0");

    // Splitting gives each covered cell an object again and sets the spans back to 1.
    ASSERT_EQ(table.SplitBack(0, 0), 1);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NE(table.GetObjectW(i, j), nullptr);
            EXPECT_EQ(table.GetColumnSpan(i, j), 1);
        }
}

// An item selects the cells a setter with the Ex ending works on; the test counts the cells
// reached and then checks how indexes are handed out along a row.
TEST(Tolvask_Table, SelectionsOfTheExSetters)
{
    TolvaskOBJ_Table table(Gdiplus::UnitPixel);
    ASSERT_EQ(table.Create(2, 3, 20, 5), 1);
    struct Case {
        unsigned type;
        int row;
        int changed;  // cells whose alignment becomes Far
    };
    // Type 4 reaches the 3 cells of the given row and type 2 reaches 2 cells, as many as a column
    // has. An unknown type such as 7 or a row outside the table reaches none.
    for (const Case& c : {Case{4, 1, 3}, Case{7, 1, 0}, Case{4, 5, 0}, Case{2, 0, 2}}) {
        // A new table for each case, so that cells changed by an earlier one are not counted
        // again.
        TolvaskOBJ_Table fresh(Gdiplus::UnitPixel);
        fresh.Create(2, 3, 20, 5);
        __TOLVASKOBJ_TABLEITEM item;
        item.nType = c.type;
        item.nRow = c.row;
        item.nColumn = 0;
        fresh.SetTextAlignEx(item, 0, Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentNear);
        int changed = 0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                changed += fresh.GetObject_Tolvask_Text(i, j)->GetTextAlignHorizontal() == Gdiplus::StringAlignmentFar;
        EXPECT_EQ(changed, c.changed) << c.type << " " << c.row;
    }
    __TOLVASKOBJ_TABLEITEM row0;
    row0.nType = 4;
    // One call numbers the row: the index starts at 3 and grows by one per column, giving 3, 4 and
    // 5. Only the type is set in the item, so its row must start out as 0.
    ASSERT_EQ(table.SetCellValueEx(row0, 10017, 3), 1);
    // Answers with the id and index it was asked for, so a cell's text shows exactly which request
    // filled it.
    struct Source : Tolvask_DataSource {
        _bstr_t GetValueEx(unsigned id, int index) override
        {
            CString text;
            text.Format(L"%u:%d", id, index);
            return _bstr_t(text.GetString());
        }
    } source;
    table.SetDataValue(&source);
    for (int j = 0; j < 3; ++j) {
        CString expected;
        expected.Format(L"10017:%d", 3 + j);
        EXPECT_EQ(table.GetObject_Tolvask_Text(0, j)->GetText(), expected);
    }
    // No value was tied to the second row, so its cells stay empty.
    EXPECT_EQ(table.GetObject_Tolvask_Text(1, 0)->GetText(), CString());
    // A null class and a row outside the table are refused; a valid class replaces the object in
    // the cell.
    EXPECT_EQ(table.SetCellObject(0, 0, nullptr), 0);
    EXPECT_EQ(table.SetCellObject(9, 0, RUNTIME_CLASS(TolvaskOBJ_Text)), 0);
    EXPECT_EQ(table.SetCellObject(0, 0, RUNTIME_CLASS(TolvaskOBJ_TiedText)), 1);
    EXPECT_NE(dynamic_cast<TolvaskOBJ_TiedText*>(table.GetObjectW(0, 0)), nullptr);
}

// Saves a table, edits the XML by hand and opens it again, to show that a short list of widths and
// an unknown class do not stop the document from loading.
TEST(Tolvask_Table, FileFormOfSizesAndUnknownClasses)
{
    const fs::path dir = Scratch("table_file");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, Gdiplus::UnitPixel, 400, 300);
    auto* table = new TolvaskOBJ_Table(Gdiplus::UnitPixel, 0, 0, 0, 0, page);
    table->Create(1, 3, 30, 25);
    table->SetCellValue(0, 2, 10019, 4);
    table->SetCellObject(0, 1, RUNTIME_CLASS(TolvaskOBJ_TiedText));
    page->AddObject(table);
    document.AddPage(page);
    const fs::path a = dir / "table.xml";
    ASSERT_EQ(document.SaveAs(tolvask_test::Wide(a)), 1);
    std::string xml = tolvask_test::ReadAll(a);
    // Replaces the first match only. ASSERT_NE returns from the lambda and not from the test,
    // which is why the lambda returns nothing; the failure is still recorded.
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at, from.size(), to);
    };
    // One width is left for three columns. The other two come back as 50, not as the 30 they were
    // saved with, so the total is 10 + 50 + 50 = 110.
    replace("30.000000,30.000000,30.000000", "10");
    replace("class=\"TolvaskOBJ_Text\" row=\"0\" col=\"2\"", "class=\"NoSuchClass\" row=\"0\" col=\"2\"");
    tolvask_test::WriteAll(dir / "edited.xml", xml);
    Tolvask_Document read;
    ASSERT_EQ(read.Open(tolvask_test::Wide(dir / "edited.xml")), 1);
    auto* back = dynamic_cast<TolvaskOBJ_Table*>(read.GetPage(0)->GetObjectAt(0));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->GetColumnWidth(0), 10);
    EXPECT_FLOAT_EQ(back->GetColumnWidth(1), 50);
    EXPECT_FLOAT_EQ(back->GetColumnWidth(2), 50);
    EXPECT_FLOAT_EQ(back->GetDesignWidth(), 110);
    // A class that cannot be created leaves its cell without an object but with a span of 1, and
    // the neighbouring tied text is still built from its class name.
    EXPECT_EQ(back->GetObjectW(0, 2), nullptr);
    EXPECT_EQ(back->GetRowSpan(0, 2), 1);
    EXPECT_NE(dynamic_cast<TolvaskOBJ_TiedText*>(back->GetObjectW(0, 1)), nullptr);
}

}  // namespace
