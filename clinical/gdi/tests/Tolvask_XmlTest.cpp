/*
 * Saves and loads Tolvask_Document through real XML files in scratch directories. One test fills a
 * document, checks the saved XML by XPath, opens it in a second document and saves that again,
 * expecting the same bytes. The others pass hand-written XML to Open: odd values and an unknown
 * class, files that must be refused, and objects that refer to each other. Each test uses its own
 * directory name and its own documents, so no test relies on another having run.
 */
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/TolvaskOBJ_Value.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;
using tolvask_test::Narrow;
using tolvask_test::Wide;
using tolvask_test::XPath;

namespace {

// The unit and the trailing 30 and 8 are the same for each text, so callers vary only the string
// and the position. The object comes back as a raw pointer, which Fill passes to AddObject.
TolvaskOBJ_Text* MakeText(const wchar_t* text, float x, float y)
{
    auto* object = new TolvaskOBJ_Text(Gdiplus::UnitMillimeter, x, y, 30, 8);
    object->SetText2(text);
    return object;
}

// Two pages of text and value objects with automatic and fixed ids, a reference with
// anchors, fonts, colours, flags and a value id.
void Fill(Tolvask_Document& document)
{
    auto* first = new Tolvask_Page(1, &document);
    auto* title = MakeText(L"Resting ECG", 10, 10);
    title->SetFontName(L"Arial");
    title->SetFontSize(12, Gdiplus::UnitPoint);
    // Bold (1) and italic (2) combine to 3 in GDI+, the number expected in the saved style
    // attribute.
    title->SetFontStyle(Gdiplus::FontStyleBoldItalic);
    // Alpha comes first: FF, 10, 20, 30 in hex are 255, 16, 32, 48, which is the saved Color text
    // checked below.
    title->SetTextColor(0xFF102030);
    title->TextOutline(1);
    title->ClipText(1);
    title->SetTextAlign(Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentFar);
    first->AddObject(title);
    auto* name = MakeText(L"", 0, 2);
    name->SetValueID(101);
    name->SetTextFormat2(L"Name: %s");
    // The 2 is saved as pos_y, the third argument as refid 1, and the centre alignment as anchor_x
    // 1. All three are checked by XPath on the second object.
    name->SetDesignPos(0, 2, 1, TOLVASK_ALIGN_CENTER, TOLVASK_ALIGN_FAR);
    first->AddObject(name);
    auto* rate = new TolvaskOBJ_Value(Gdiplus::UnitMillimeter, 10, 40, 60, 6);
    // The first three numbers add up to the 60 passed to the constructor (25 + 20 + 15). The 20 is
    // the one that must appear as value_width.
    rate->SetDesignSizeEx(25, 20, 15, 6);
    rate->SetValueID(10001);
    rate->GetLabel().SetText2(L"Rate");
    rate->GetUnit().SetText2(L"bpm");
    // Unlike AddObject, this call fixes the id. 50007 must be found both in the saved file and
    // after loading, although the object is only the third on the page.
    first->AddObjectEx(rate, 50007, 1);
    document.AddPage(first);

    // This page states its unit and size, so the file can be checked against known numbers: 297
    // must be written as 297.00, and the unit as 6, the GDI+ number for millimetres.
    auto* second = new Tolvask_Page(2, Gdiplus::UnitMillimeter, 210, 297, &document);
    auto* number = MakeText(L"", 180, 285);
    number->SetValueID(TOLVASK_VALUE_PAGE_NUMBER);
    number->SetTextFormat2(L"Page %s");
    // Hidden rather than left out: the object must still be written, with visible set to 0.
    number->SetVisible(0);
    number->EnableAntiAlias(0);
    second->AddObject(number);
    document.AddPage(second);
}

}  // namespace

TEST(Tolvask_Xml, SavedDocumentReadsBackByteIdentical)
{
    const fs::path dir = tolvask_test::Scratch("roundtrip");
    Tolvask_Document document;
    Fill(document);
    // An assertion that ends the test here, since each check below needs the saved file.
    ASSERT_EQ(document.SaveAs(Wide(dir / "a.xml")), 1);
    std::string lint;
    EXPECT_EQ(tolvask_test::XmlLintValid(dir / "a.xml", &lint), 0) << lint;
    const fs::path a = dir / "a.xml";
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/DocumentInfo/ID)"), "Tolvask_1001");
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/DocumentInfo/Author)"), "TESSARIN Co.,Ltd.");
    EXPECT_EQ(XPath(a, "count(/TESSARIN_VYX_GDI_DOCUMENT/Page)"), "2");
    // Fill sets no extra page, and the file must then have no ExtraPage element at all, not an
    // empty one.
    EXPECT_EQ(XPath(a, "count(/TESSARIN_VYX_GDI_DOCUMENT/ExtraPage)"), "0");
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/Page[1]/@class)"), "Tolvask_Page");
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/Page[2]/@height)"), "297.00");
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/Page[2]/@unit)"), "6");
    // XPath counts from 1 and GetObjectAt from 0, so Object[3] here is the same object as
    // GetObjectAt(2) further down.
    const std::string object = "/TESSARIN_VYX_GDI_DOCUMENT/Page[1]/Object";
    EXPECT_EQ(XPath(a, "count(" + object + ")"), "3");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/@class)"), "TolvaskOBJ_Text");
    EXPECT_EQ(XPath(a, "string(" + object + "[2]/Design/@refid)"), "1");
    EXPECT_EQ(XPath(a, "string(" + object + "[2]/Design/@anchor_x)"), "1");
    EXPECT_EQ(XPath(a, "string(" + object + "[2]/Design/@pos_y)"), "2.00");
    EXPECT_EQ(XPath(a, "string(" + object + "[2]/Attributes/@value)"), "101");
    EXPECT_EQ(XPath(a, "string(" + object + "[3]/Attributes/@id)"), "50007");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/TolvaskOBJ_Text/Tolvask_Text/Color/@text)"), "255,16,32,48");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/TolvaskOBJ_Text/Tolvask_Text/Format/@clip_text)"), "1");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/TolvaskOBJ_Text/Tolvask_Text/Text)"), "Resting ECG");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/TolvaskOBJ_Text/Tolvask_Font/@size)"), "12.00");
    EXPECT_EQ(XPath(a, "string(" + object + "[1]/TolvaskOBJ_Text/Tolvask_Font/@style)"), "3");
    EXPECT_EQ(XPath(a, "string(" + object + "[3]/TolvaskOBJ_Value/@value_width)"), "20.00");
    EXPECT_EQ(XPath(a, "string(" + object + "[3]/TolvaskOBJ_Value/Unit/Tolvask_Text/Text)"), "bpm");
    // The order of child elements is part of the format under test: Attributes comes first and the
    // element named after the class comes third.
    EXPECT_EQ(XPath(a, "name(" + object + "[1]/*[1])"), "Attributes");
    EXPECT_EQ(XPath(a, "name(" + object + "[1]/*[3])"), "TolvaskOBJ_Text");
    EXPECT_EQ(XPath(a, "string(/TESSARIN_VYX_GDI_DOCUMENT/Page[2]/Object/Attributes/@visible)"), "0");

    Tolvask_Document read;
    ASSERT_EQ(read.Open(Wide(a)), 1);
    ASSERT_EQ(read.GetPageCount(), 2u);
    Tolvask_Page* page = read.GetPage(0);
    ASSERT_EQ(page->GetObjectCount(), 3);
    EXPECT_EQ(page->GetObjectAt(2)->GetObjectID(), 50007u);
    // The cast gives null if the loader built some other class, so the assertion after it has to
    // stand before the pointer is used.
    auto* title = dynamic_cast<TolvaskOBJ_Text*>(page->GetObjectAt(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->IsClipText(), 1);
    EXPECT_EQ(title->IsTextOutline(), 1);
    EXPECT_EQ(title->GetTextAlignVertical(), Gdiplus::StringAlignmentFar);
    EXPECT_EQ(Narrow(title->GetFontName()), "Arial");
    // Saving the loaded copy covers fields that have no check of their own: a value lost or
    // altered by loading makes the two files differ. A value that saving leaves out would be
    // absent from both, which is why the XPath checks above are needed as well.
    ASSERT_EQ(read.SaveAs(Wide(dir / "b.xml")), 1);
    EXPECT_EQ(tolvask_test::ReadAll(dir / "a.xml"), tolvask_test::ReadAll(dir / "b.xml"));
    std::string out;
    // Compares the files once more with an outside program, whose exit status 0 means equal. The
    // single quotes keep a path with spaces in one piece.
    EXPECT_EQ(std::system(("cmp -s '" + (dir / "a.xml").string() + "' '" + (dir / "b.xml").string() + "'").c_str()),
              0);
}

TEST(Tolvask_Xml, ReadingRenumbersClampsAndSkips)
{
    const fs::path dir = tolvask_test::Scratch("reading");
    // The odd values each aim at one rule of the loader: unit 9 lies past the last GDI+ unit (6),
    // the anchors are 5 and -1, one object class is unknown, 1e39 is above the largest float
    // (about 3.4e38), and one position is not a number.
    tolvask_test::WriteAll(dir / "r.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<TESSARIN_VYX_GDI_DOCUMENT>
  <DocumentInfo><ID>X</ID><Type>GDI</Type><Version>2</Version><Author>A</Author><Title>T</Title><Language>L</Language></DocumentInfo>
  <Page class="Tolvask_Page" id="4" unit="9" width="100.5" height="50">
    <Object class="TolvaskOBJ_Text"><Attributes id="12" value="0" visible="1" antialias="1"/>
      <Design unit="9" pos_x="1" pos_y="2" adjust="0" width="3" height="4" refid="0" anchor_x="5" anchor_y="-1"/>
      <TolvaskOBJ_Text><Margin unit="9" left="2"/></TolvaskOBJ_Text></Object>
    <Object class="TolvaskOBJ_Circle"><Attributes id="13"/></Object>
    <Object class="TolvaskOBJ_Text"><Attributes id="50007" visible="1"/><Design unit="6"/></Object>
    <Object class="TolvaskOBJ_Text"><Attributes id="3" visible="1"/><Design unit="6" width="1e39" pos_x="nan"/></Object>
  </Page>
  <ExtraPage class="Tolvask_Page" id="9" unit="6" width="10" height="10"/>
</TESSARIN_VYX_GDI_DOCUMENT>)");
    Tolvask_Document document;
    ASSERT_EQ(document.Open(Wide(dir / "r.xml")), 1);
    EXPECT_EQ(Narrow(CString(static_cast<const wchar_t*>(document.GetHeader().strVersion))), "2");
    Tolvask_Page* page = document.GetPage(0);
    ASSERT_TRUE(page);
    // Unit 9 is replaced by millimetres for a page and for an object's design, but by pixels for a
    // text margin, as checked further down. The fallback depends on where the unit stands.
    EXPECT_EQ(page->GetDesignUnit(), Gdiplus::UnitMillimeter);
    EXPECT_FLOAT_EQ(page->GetDesignSize().Width, 100.5f);
    // Four Object elements give three objects: the one with the unknown class is passed over
    // without failing the load.
    ASSERT_EQ(page->GetObjectCount(), 3);
    // Ids 12 and 3 are renumbered 1 and 2 in reading order, while 50007 is kept. The skipped
    // object uses up no number, or the last id would be 3.
    EXPECT_EQ(page->GetObjectAt(0)->GetObjectID(), 1u);
    EXPECT_EQ(page->GetObjectAt(1)->GetObjectID(), 50007u);
    EXPECT_EQ(page->GetObjectAt(2)->GetObjectID(), 2u);
    const __TOLVASK_OBJECT_INFO& info = page->GetObjectAt(0)->GetDesignInfo();
    EXPECT_EQ(info.nUnit, Gdiplus::UnitMillimeter);
    // Anchors on either side of the range, 5 and -1, both end up as near.
    EXPECT_EQ(info.nAnchorX, TOLVASK_ALIGN_NEAR);
    EXPECT_EQ(info.nAnchorY, TOLVASK_ALIGN_NEAR);
    auto* text = dynamic_cast<TolvaskOBJ_Text*>(page->GetObjectAt(0));
    EXPECT_EQ(text->GetTextMargin().nUnit, Gdiplus::UnitPixel);
    EXPECT_FLOAT_EQ(text->GetTextMargin().fLeft, 2);
    // The Margin element has only a left value; the missing top must read as 0.
    EXPECT_FLOAT_EQ(text->GetTextMargin().fTop, 0);
    // A width too large for a float and a position that is not a number both become 0, so neither
    // infinity nor NaN gets into the layout.
    EXPECT_FLOAT_EQ(page->GetObjectAt(2)->GetDesignWidth(), 0);
    EXPECT_FLOAT_EQ(page->GetObjectAt(2)->GetDesignPosX(), 0);
    // The extra page is reached by its own getter, and its id 9 is kept as written.
    ASSERT_TRUE(document.GetExtraPage());
    EXPECT_EQ(document.GetExtraPage()->GetID(), 9u);
    // A document read again replaces its pages instead of adding to them.
    ASSERT_EQ(document.Open(Wide(dir / "r.xml")), 1);
    EXPECT_EQ(document.GetPageCount(1), 1u);
    // OpenHeader fills a header supplied by the caller.
    __TOLVASK_DOCUMENT_HEADER header;
    EXPECT_EQ(document.OpenHeader(Wide(dir / "r.xml"), header), 1);
    EXPECT_EQ(Narrow(CString(static_cast<const wchar_t*>(header.strID))), "X");
}

TEST(Tolvask_Xml, BadFilesFailWithALogEntry)
{
    const fs::path dir = tolvask_test::Scratch("bad");
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text breaks one thing: the root name, the closing tags, the missing DocumentInfo, or
    // the content as a whole, with a file of zero bytes.
    const Case cases[] = {
        {"other_root", "<OTHER><DocumentInfo/><Page class='Tolvask_Page'/></OTHER>"},
        {"malformed", "<TESSARIN_VYX_GDI_DOCUMENT><DocumentInfo></TESSARIN_VYX_GDI_DOCUMENT"},
        {"no_header", "<TESSARIN_VYX_GDI_DOCUMENT><Page class='Tolvask_Page'/></TESSARIN_VYX_GDI_DOCUMENT>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".xml");
        tolvask_test::WriteAll(file, c.text);
        Tolvask_Document document;
        // The page must be there before Open. Without it the count after a refusal would be 0
        // whether or not the document had been cleared.
        document.AddPage(new Tolvask_Page(77));
        EXPECT_EQ(document.Open(Wide(file)), 0) << c.name;
        EXPECT_EQ(document.GetLogType(), Vyx_LOG_ERROR) << c.name;
        EXPECT_EQ(document.IsOpened(), 0) << c.name;
        // What the document showed stays when a file is refused.
        EXPECT_EQ(document.GetPageCount(), 1u) << c.name;
        __TOLVASK_DOCUMENT_HEADER header;
        EXPECT_EQ(document.OpenHeader(Wide(file), header), 0) << c.name;
    }
    Tolvask_Document document;
    EXPECT_EQ(document.Open(Wide(dir / "missing.xml")), 0);
    // Saving into directories that do not exist has to fail; SaveAs is not expected to create
    // them.
    EXPECT_EQ(document.SaveAs(Wide(dir / "no" / "such" / "dir.xml")), 0);
    EXPECT_EQ(document.GetLogType(), Vyx_LOG_ERROR);
}

TEST(Tolvask_Xml, CyclesAndLongTextsReadSafely)
{
    const fs::path dir = tolvask_test::Scratch("cycle");
    const std::string longText(10000, 'x');
    // Object 50001 refers to 50002 and 50002 back to 50001, so following refid from one to the
    // next never reaches an object that stands alone.
    tolvask_test::WriteAll(dir / "c.xml", R"(<TESSARIN_VYX_GDI_DOCUMENT><DocumentInfo/>
  <Page class="Tolvask_Page" unit="6" width="100" height="100">
    <Object class="TolvaskOBJ_Text"><Attributes id="50001" visible="1"/>
      <Design unit="6" pos_x="1" width="5" height="5" refid="50002"/></Object>
    <Object class="TolvaskOBJ_Text"><Attributes id="50002" visible="1"/>
      <Design unit="6" pos_x="2" width="5" height="5" refid="50001"/>
      <TolvaskOBJ_Text><Tolvask_Text><Format word_warp="0"/><Text>)" + longText + R"(</Text></Tolvask_Text></TolvaskOBJ_Text></Object>
  </Page></TESSARIN_VYX_GDI_DOCUMENT>)");
    Tolvask_Document document;
    ASSERT_EQ(document.Open(Wide(dir / "c.xml")), 1);
    Tolvask_Page* page = document.GetPage(0);
    ASSERT_EQ(page->GetObjectCount(), 2);
    // The call has to return in spite of the cycle. Only a finite X is required, as a cycle
    // defines no particular position.
    const Gdiplus::RectF r = page->GetObjectAt(0)->GetObjectRect(Gdiplus::UnitMillimeter, 100);
    EXPECT_TRUE(std::isfinite(r.X));
    auto* text = dynamic_cast<TolvaskOBJ_Text*>(page->GetObjectAt(1));
    // Of the 10000 characters in the file, 255 are kept.
    EXPECT_EQ(text->GetText().GetLength(), 255);
    // Drawing resolves the same cycle by another route. No pixel is checked; it is enough that
    // Draw returns.
    tolvask_test::Canvas canvas(450, 450);
    document.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 450, 450), 0, 0, 100, 0, 0);
}
