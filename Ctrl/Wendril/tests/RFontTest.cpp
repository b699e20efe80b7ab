/*
 * Checks the font description, its measuring and its drawing by rendering text into small white
 * canvases and looking at where the coloured pixels land. Most tests build a red font with
 * TestFont, draw into a Canvas and compare the bounding box of the red pixels with the target
 * rectangle, or with a second canvas drawn without the feature under test. Expected widths come
 * from the font's own GetTextSize, so they do not depend on the exact glyph sizes of the machine.
 * The font set test goes through a resource manager, where fonts find their colours by ID.
 */
#include "TestSupport.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kPure = 90; // colour distance of fully covered text pixels

// A font with a face that is on every test machine.
CRFont TestFont(UINT align = 0x11, int size = 12)
{
    CRFont font;
    font.SetFontName(L"DejaVu Sans");
    font.SetSize(size);
    // The low hex digit places the text across the rectangle (1 left, 2 centred, 4 right) and the
    // high digit down it (1 top, 4 bottom), so 0x11 is top left and 0x44 bottom right.
    font.SetAlign(align);
    font.SetTextColor(kRed);
    return font;
}

TEST(RFont, Defaults)
{
    const CRFont font;
    EXPECT_EQ(font.GetFontName(), CString(L"Tahoma"));
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetTextColor(), 0u);
    EXPECT_EQ(font.GetShadowColor(), 0x808080u);
    // Alignment 0x21 with no style bit set; InitAttribute goes back to the same word.
    EXPECT_EQ(font.GetAttribute(), 0x21u);
    EXPECT_EQ(font.GetShift(), CSize(0, 0));
    EXPECT_FALSE(font.HavedStaticFont());
}

TEST(RFont, AttributeWord)
{
    CRFont font;
    font.SetAlign(0x21);
    font.SetStyle(0x500);
    // Style and alignment share one word: 0x500 and 0x21 give 0x521. Each setter replaces its own
    // part only, so style 0x200 turns that into 0x221, and alignment 0x12 then makes it 0x212.
    ASSERT_EQ(font.GetAttribute(), 0x521u);
    font.SetStyle(0x200);
    EXPECT_EQ(font.GetAttribute(), 0x221u);
    font.SetAlign(0x12);
    EXPECT_EQ(font.GetAttribute(), 0x212u);
    EXPECT_EQ(font.GetAlign(), 0x12u);
    EXPECT_EQ(font.GetStyle(), 0x200u);
    // All the bits asked for must be set. 0x212 contains the whole of 0x202, but of 0x102 it has
    // only the 0x002 bit, so the second query is false.
    EXPECT_TRUE(font.HaveAttribute(0x202));
    EXPECT_FALSE(font.HaveAttribute(0x102));
    // A negative size is not taken over; the font still reports 12.
    font.SetSize(-3);
    EXPECT_EQ(font.GetSize(), 12);
    font.InitAttribute();
    EXPECT_EQ(font.GetAttribute(), 0x21u);
}

TEST(RFont, MakeRightAngle)
{
    // Angles are in tenths of a degree and go to the nearest quarter turn, with halves rounded up:
    // 449 gives 0, 450 gives 900 and 1350 gives 1800. From 3150 on the nearest is a full turn,
    // which is reported as 0. The negative quarter turn keeps its sign.
    const std::pair<int, int> cases[] = {{449, 0},    {450, 900},   {3150, 0},  {2700, 2700},
                                         {1349, 900}, {1350, 1800}, {3600, 0},  {0, 0},
                                         {-900, -900}};
    for (const auto& [angle, right] : cases)
        EXPECT_EQ(CRFont::MakeRightAngle(angle), right) << angle;
}

TEST(RFont, CopiesTheDescriptionButNotTheCachedFont)
{
    Canvas canvas(10, 10, kWhite);
    CRFont font = TestFont(0x44);
    font.SetShift(CSize(2, 1));
    font.SetColorID4Text(7);
    // Asking for the static font creates and caches it, which gives the copy below something it
    // must not take along.
    ASSERT_NE(font.GetStaticFont(canvas.dc()), nullptr);
    EXPECT_TRUE(font.HavedStaticFont());
    CRFont copy(font);
    EXPECT_FALSE(copy.HavedStaticFont());
    EXPECT_EQ(copy.GetFontName(), font.GetFontName());
    EXPECT_EQ(copy.GetAttribute(), font.GetAttribute());
    EXPECT_EQ(copy.GetShift(), CSize(2, 1));
    EXPECT_EQ(copy.GetColorID4Text(), 7u);
    CRFont assigned;
    // The target caches a font of its own first. Assignment has to drop it, since it was made from
    // the old description.
    assigned.GetStaticFont(canvas.dc());
    assigned = font;
    EXPECT_FALSE(assigned.HavedStaticFont());
    EXPECT_EQ(assigned.GetTextColor(), kRed);
    EXPECT_EQ(CRFont().GetStaticFont(nullptr), nullptr);
}

TEST(RFont, LogFont)
{
    Canvas canvas(10, 10, kWhite);
    CRFont font = TestFont();
    font.SetStyle(RFONT_BOLD | RFONT_ITALIC);
    // lfFaceName has room for 32 characters including the terminating zero, so a name of 40 must
    // be cut to 31.
    font.SetFontName(CString(L'F', 40));
    LOGFONTW lf;
    EXPECT_EQ(font.GetFontlog(*canvas.dc(), lf, 900), 1);
    const int dpi = canvas.dc()->GetDeviceCaps(LOGPIXELSY);
    // Points are turned into pixels with 36, half of 72, added for rounding: at 96 dpi (12 * 96 +
    // 36) / 72 gives 16. The minus sign makes GDI take the value as character height and not as
    // cell height.
    EXPECT_EQ(lf.lfHeight, -static_cast<LONG>((12 * dpi + 36) / 72));
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(CString(lf.lfFaceName), CString(L'F', 31));
}

TEST(RFont, Measuring)
{
    Canvas canvas(10, 10, kWhite);
    const CRFont font = TestFont();
    // Without a device context nothing can be measured, and the result is an empty size, not a
    // failure.
    EXPECT_EQ(font.GetTextSize(nullptr, L"abc", 0), CSize(0, 0));
    const CSize one = font.GetTextSize(canvas.dc(), L"W", 0);
    const CSize three = font.GetTextSize(canvas.dc(), L"WWW", 0);
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_EQ(three.cy, one.cy);
    EXPECT_GT(three.cx, 2 * one.cx);

    EXPECT_EQ(font.CalcRowCountCaseOfFixWidth(nullptr, L"abc", 10), 0);
    // An empty text still takes up one row, while a null device context in the line above gives
    // none.
    EXPECT_EQ(font.CalcRowCountCaseOfFixWidth(canvas.dc(), CString(), 10), 1);
    // At least one character a row, even when none fits.
    EXPECT_EQ(font.CalcRowCountCaseOfFixWidth(canvas.dc(), L"abcd", 0), 4);

    // A width that fits exactly is enough, so the text stays in one row.
    const CSize fits = font.GetTextSizeCaseOfFixWidth(canvas.dc(), L"WWW", three.cx, 0);
    EXPECT_EQ(fits, three);
    // Wider than the width: broken into rows at each newline and then by width.
    const CSize rows = font.GetTextSizeCaseOfFixWidth(canvas.dc(), L"WWW\nW", one.cx, 0);
    EXPECT_EQ(rows.cx, one.cx);
    // At the width of a single W the first line breaks into three rows, and the W after the
    // newline adds a fourth.
    EXPECT_EQ(rows.cy, one.cy * 4);
}

TEST(RFont, AbridgeFitsTheWidth)
{
    Canvas canvas(10, 10, kWhite);
    const CRFont font = TestFont();
    CDC* dc = canvas.dc();
    const int abcDots = font.GetTextSize(dc, L"ABC...", 0).cx;
    const int aDots = font.GetTextSize(dc, L"A...", 0).cx;
    // The longest beginning that fits together with its dots is kept. An exact fit counts, and one
    // spare pixel does not change the result.
    EXPECT_EQ(font.Abridge(dc, L"ABCDEFG", CRect(0, 0, abcDots, 10), 0), CString(L"ABC..."));
    EXPECT_EQ(font.Abridge(dc, L"ABCDEFG", CRect(0, 0, abcDots + 1, 10), 0), CString(L"ABC..."));
    // One character is kept even where it does not fit with its dots, so the result can be wider
    // than the rectangle.
    EXPECT_EQ(font.Abridge(dc, L"ABCDEFG", CRect(0, 0, aDots - 1, 10), 0), CString(L"A..."));
    EXPECT_EQ(font.Abridge(dc, L"ABC", CRect(0, 0, 500, 10), 0), CString(L"ABC"));
    // Rotated text is measured against the height.
    EXPECT_EQ(font.Abridge(dc, L"ABCDEFG", CRect(0, 0, 500, abcDots), 900), CString(L"ABC..."));
    // With no device context to measure by, the text comes back whole.
    EXPECT_EQ(font.Abridge(nullptr, L"ABCDEFG", CRect(0, 0, 1, 1), 0), CString(L"ABCDEFG"));
    // The loop starts at the width of "A...", because below it the one character always kept would
    // break the limit checked here.
    for (int width = aDots; width < 200; width += 7) {
        const CString shortened = font.Abridge(dc, L"ABCDEFGHIJKLMNOP", CRect(0, 0, width, 10), 0);
        EXPECT_LE(font.GetTextSize(dc, shortened, 0).cx, width) << width;
    }
}

TEST(RFont, DrawResults)
{
    Canvas canvas(40, 20, kWhite);
    const CRFont font = TestFont();
    // The arguments after the text are the angle in tenths of a degree, a value that is 1
    // throughout these tests, and then switches for the mnemonic, for abridging and for clipping.
    // A null device context returns 0. An empty rectangle or an empty text counts as success,
    // though nothing is drawn.
    EXPECT_EQ(font.Draw(nullptr, CRect(0, 0, 40, 20), L"A", 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(font.Draw(canvas.dc(), CRect(0, 0, 0, 20), L"A", 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(font.Draw(canvas.dc(), CRect(0, 0, 40, 20), CString(), 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(canvas.InkBox(), CRect());
}

TEST(RFont, AlignedTextStartsInsideTheRectangle)
{
    const CRFont left = TestFont(0x11);
    Canvas canvas(200, 40, kWhite);
    ASSERT_EQ(left.Draw(canvas.dc(), CRect(20, 5, 180, 35), L"HHH", 0, 1, 0, 0, 0), 1);
    // Only pixels close to full red count, which leaves out the pale smoothed edges of the
    // letters.
    const CRect ink = canvas.ColorBox(kRed, kPure);
    EXPECT_GE(ink.left, 20);
    // Three pixels are allowed for the blank space that a glyph carries on its left side.
    EXPECT_LE(ink.left, 23);
    EXPECT_GE(ink.top, 5);

    // Centred text wider than its rectangle starts at the rectangle's left edge.
    const CRFont centred = TestFont(0x12);
    Canvas wide(200, 40, kWhite);
    ASSERT_EQ(centred.Draw(wide.dc(), CRect(20, 5, 40, 35), L"HHHHHHHH", 0, 1, 0, 0, 0), 1);
    const CRect wideInk = wide.ColorBox(kRed, kPure);
    EXPECT_GE(wideInk.left, 20);
    EXPECT_LE(wideInk.left, 23);

    // Right and bottom alignment end at the rectangle's right and bottom.
    const CRFont rightBottom = TestFont(0x44);
    Canvas end(200, 60, kWhite);
    ASSERT_EQ(rightBottom.Draw(end.dc(), CRect(20, 5, 180, 55), L"HHH", 0, 1, 0, 0, 0), 1);
    const CRect endInk = end.ColorBox(kRed, kPure);
    EXPECT_LE(endInk.right, 180);
    EXPECT_GE(endInk.right, 176);
    EXPECT_LE(endInk.bottom, 55);
    // An H has no descender, so its ink ends above the bottom of the text row. Up to half the row
    // height is allowed for that.
    EXPECT_GE(endInk.bottom, 55 - left.GetTextSize(end.dc(), L"H", 0).cy / 2);
}

TEST(RFont, ShadowAndShift)
{
    CRFont plain = TestFont(0x11);
    Canvas reference(100, 40, kWhite);
    plain.Draw(reference.dc(), CRect(10, 5, 90, 35), L"HH", 0, 1, 0, 0, 0);
    const CRect base = reference.ColorBox(kRed, kPure);
    // The boxes below are compared as offsets from this one, so an empty box would make those
    // checks meaningless.
    ASSERT_FALSE(base.IsRectEmpty());

    CRFont shadowed = plain;
    shadowed.SetStyle(RFONT_SHADOW);
    shadowed.SetShadowColor(kBlue);
    shadowed.SetShift(CSize(2, 1));
    Canvas canvas(100, 40, kWhite);
    shadowed.Draw(canvas.dc(), CRect(10, 5, 90, 35), L"HH", 0, 1, 0, 0, 0);
    // The shift moves the text itself. Text and shadow overlap here, so for the shadow it is only
    // checked that some of it shows.
    EXPECT_EQ(canvas.ColorBox(kRed, kPure), base + CPoint(2, 1));
    EXPECT_FALSE(canvas.ColorBox(kBlue, kPure).IsRectEmpty());

    // With the text shifted clear of it, the whole shadow shows at (+1, +1).
    shadowed.SetShift(CSize(40, 0));
    Canvas apart(140, 40, kWhite);
    shadowed.Draw(apart.dc(), CRect(10, 5, 130, 35), L"HH", 0, 1, 0, 0, 0);
    // The shift of 40 applies to the red text alone. The shadow stays one pixel right of and below
    // the unshifted place, which is why this canvas is wider.
    EXPECT_EQ(apart.ColorBox(kRed, kPure), base + CPoint(40, 0));
    EXPECT_EQ(apart.ColorBox(kBlue, kPure), base + CPoint(1, 1));
}

TEST(RFont, MnemonicUnderlinesItsCharacter)
{
    const CRFont font = TestFont(0x11);
    const CRect rect(10, 5, 190, 45);
    Canvas plain(200, 50, kWhite);
    font.Draw(plain.dc(), rect, L"File", 0, 1, 0, 0, 0);
    Canvas marked(200, 50, kWhite);
    // The "&" is not drawn but marks the next character, so this canvas may differ from the plain
    // one only by the underline below "l".
    font.Draw(marked.dc(), rect, L"Fi&le", 0, 1, 1, 0, 0);
    const int prefix = font.GetTextSize(marked.dc(), L"Fi", 0).cx;
    const int letter = font.GetTextSize(marked.dc(), L"l", 0).cx;
    int added = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (marked.Pixel(x, y) == plain.Pixel(x, y))
                continue;
            ++added;
            // The underline has to lie under the third letter: it begins after the width of "Fi",
            // with one pixel of slack, and ends within the width of "l".
            EXPECT_GE(x, rect.left + prefix - 1);
            EXPECT_LE(x, rect.left + prefix + letter);
        }
    }
    // Without this check a mnemonic that drew nothing extra would pass, since the range checks
    // above run only for differing pixels.
    EXPECT_GT(added, 0); // the underline
    // A text without "&" draws as it stands.
    Canvas none(200, 50, kWhite);
    font.Draw(none.dc(), rect, L"File", 0, 1, 1, 0, 0);
    for (int x = 0; x < 200; x += 3)
        EXPECT_EQ(none.Pixel(x, 20), plain.Pixel(x, 20));
}

TEST(RFont, AbridgedDrawingStaysInItsWidth)
{
    const CRFont font = TestFont(0x11);
    Canvas canvas(200, 40, kWhite);
    // The rectangle is 60 pixels wide, too narrow for sixteen capitals, so the text has to be
    // shortened.
    const CRect rect(10, 5, 70, 35);
    font.Draw(canvas.dc(), rect, L"ABCDEFGHIJKLMNOP", 0, 1, 0, 1, 0);
    const CRect ink = canvas.InkBox();
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
}

TEST(RFont, ClippingKeepsTextInsideAndRestoresTheClip)
{
    const CRFont font = TestFont(0x11, 20);
    Canvas canvas(200, 60, kWhite);
    CDC* dc = canvas.dc();
    CRgn earlier;
    // A clip region is already selected before drawing. The text must be held to its rectangle
    // while it is drawn, and afterwards the region 150 pixels wide must be in force again.
    earlier.CreateRectRgn(0, 0, 150, 60);
    dc->SelectClipRgn(&earlier);
    const CRect rect(10, 10, 40, 50);
    font.Draw(dc, rect, L"WWWWWWWW", 0, 1, 0, 0, 1);
    const CRect ink = canvas.InkBox();
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
    CRect box;
    dc->GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 150, 60));

    Canvas open(200, 60, kWhite);
    font.Draw(open.dc(), rect, L"WWWWWWWW", 0, 1, 0, 0, 1);
    CRgn after;
    // GetClipRgn copies into an existing region, so an empty one is created for it. It returns 1
    // when the device context has a clip region and 0 when it has none.
    after.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(::GetClipRgn(open.dc()->GetSafeHdc(), after), 0); // no clip region, as before
    EXPECT_LE(open.InkBox().right, rect.right);
}

TEST(RFont, RotatedText)
{
    struct Case {
        int angle;
        UINT align;
        // which corner of the rectangle the text keeps to
        bool left;
        // Alignment follows the direction of the text, not the screen. Text at 900 reads upwards,
        // so its start is at the bottom and its upper side faces left: 0x11 keeps to the bottom
        // left corner and 0x44 to the top right one. At 1800 the start lies at the bottom right.
        bool top;
    };
    // 900: runs upwards from the bottom; 2700: downwards from the top; 1800: upside down.
    const Case cases[] = {
        {900, 0x11, true, false},
        {900, 0x44, false, true},
        {2700, 0x11, false, true},
        {1800, 0x11, false, false},
    };
    const CRect rect(20, 20, 180, 180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const CRFont font = TestFont(c.align, 14);
        Canvas canvas(200, 200, kWhite);
        ASSERT_EQ(font.Draw(canvas.dc(), rect, L"HHHHHH", c.angle, 1, 0, 0, 0), 1);
        const CRect ink = canvas.ColorBox(kRed, kPure);
        ASSERT_FALSE(ink.IsRectEmpty());
        // Upside down text still runs across, while a quarter turn makes the ink taller than wide.
        if (c.angle == 1800)
            EXPECT_GT(ink.Width(), ink.Height());
        else
            EXPECT_GT(ink.Height(), ink.Width());
        EXPECT_GE(ink.left, rect.left - 1);
        EXPECT_LE(ink.right, rect.right + 1);
        EXPECT_GE(ink.top, rect.top - 1);
        EXPECT_LE(ink.bottom, rect.bottom + 1);
        const int margin = 25;
        if (c.left)
            EXPECT_LT(ink.left, rect.left + margin);
        else
            EXPECT_GT(ink.right, rect.right - margin);
        if (c.top)
            EXPECT_LT(ink.top, rect.top + margin);
        else
            EXPECT_GT(ink.bottom, rect.bottom - margin);
    }
}

TEST(RFontSet, FontPerControlState)
{
    CEXResMngr mngr;
    const COLORREF colours[4] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(128, 128, 0)};
    // Colour 101 + i belongs to font 201 + i, so the ink on the canvas tells which font a state
    // has used.
    for (UINT i = 0; i < 4; ++i) {
        mngr.RegColor(101 + i, colours[i]);
        mngr.RegRFontAfterCreate(201 + i, L"DejaVu Sans", 12, 101 + i, 0, 0, 0x22, CSize());
    }
    const CRFontSet* set = mngr.RegRFontSetAfterCreate(301, 201, 202, 203, 204);
    ASSERT_NE(set, nullptr);
    // The set has four states, 0 to 3; an index on either side of that range gives a null pointer.
    EXPECT_EQ(set->GetFont(4), nullptr);
    EXPECT_EQ(set->GetFont(-1), nullptr);
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        Canvas canvas(80, 30, kWhite);
        ASSERT_EQ(set->GetFont(state)->Draw(canvas.dc(), CRect(0, 0, 80, 30), L"HH", 0, 1, 0, 0, 0), 1);
        for (int other = 0; other < 4; ++other) {
            // Every colour is looked for, so a state fails both when its own colour is absent and
            // when another one shows up.
            const bool drawn = !canvas.ColorBox(colours[other], 40).IsRectEmpty();
            EXPECT_EQ(drawn, other == state) << other;
        }
    }
}

} // namespace

TEST(RFont, WrapLinesKeepEveryWordInLinesThatFit)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const CRFont font;
    const CString text = L" Always confirm before closing exams.(The exams are closed without saving any changes if it "
                         L"is not checked.)";
    // The width is that of the opening words with their leading space, so the first break falls at
    // a word end without any room to spare.
    const int width = font.GetTextSize(&dc, L" Always confirm before closing", 0).cx;
    const std::vector<CString> lines = font.WrapLines(&dc, text, width);
    ASSERT_GT(lines.size(), 1u);
    CString joined;
    for (const CString& line : lines) {
        EXPECT_LE(font.GetTextSize(&dc, line, 0).cx, width) << lines.size();
        // Joining with one space must rebuild the text exactly. Each break may therefore use up
        // just the space it falls on, and the leading space has to survive in the first line.
        joined += (joined.IsEmpty() ? L"" : L" ") + line;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(font.WrapLines(&dc, L"Short", 500), std::vector<CString>{L"Short"});
}
