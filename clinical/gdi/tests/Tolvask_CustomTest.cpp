// The custom object: its numbered texts, copies, file form (xmllint), the notice it shows
// until a page draws it, and a page class that gives it a look through the page's hook.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Custom.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A _bstr_t that holds no text converts to a null pointer, so null is turned into an empty string
// before CString and Narrow see it. An unset text and an empty one therefore compare equal in
// these tests.
std::string Str(const _bstr_t& text)
{
    const wchar_t* s = text;
    return tolvask_test::Narrow(CString(s ? s : L""));
}

// A page that paints its custom objects blue and remembers what it was given.
class BluePaintingPage : public Tolvask_Page {
public:
    using Tolvask_Page::Tolvask_Page;
    int calls = 0;
    std::string name;

protected:
    // Counts the call and keeps the name before painting, so a test can tell from calls whether
    // the page was asked at all and from name which object it was given. The fill covers the whole
    // objectRect, which is what the pixel probe relies on.
    void OnDrawCustomObject(TolvaskOBJ_Custom* object, Gdiplus::Graphics* graphics, Gdiplus::RectF,
                            Gdiplus::RectF objectRect, int, int) override
    {
        ++calls;
        name = Str(object->GetName());
        const Gdiplus::SolidBrush blue(Gdiplus::Color(0xFF0000FF));
        graphics->FillRectangle(&blue, objectRect);
    }
};

} // namespace

TEST(Tolvask_CustomObject, DataCopiesAndFileForm)
{
    TolvaskOBJ_Custom custom(Gdiplus::UnitPixel, 5, 6, 200, 120);
    EXPECT_EQ(tolvask_test::Narrow(custom.GetClassNameW()), "TolvaskOBJ_Custom");
    EXPECT_EQ(Tolvask_Util::FindObjectClass(L"TolvaskOBJ_Custom"), RUNTIME_CLASS(TolvaskOBJ_Custom));
    // The preset text shows that a lookup of an unknown id returns 0 and leaves the output
    // argument as it was.
    _bstr_t value(L"untouched");
    EXPECT_EQ(custom.GetCustomData(7, value), 0);
    EXPECT_EQ(Str(value), "untouched");
    // An empty text still counts as an entry: the lookup returns 1 with "", unlike the missing id
    // 7.
    EXPECT_EQ(custom.SetCustomData(3, _bstr_t(L"")), 1);
    EXPECT_EQ(custom.GetCustomData(3, value), 1);
    EXPECT_EQ(Str(value), "");
    custom.SetCustomData(3, _bstr_t(L"replaced"));
    // This id is above 2147483647, the largest signed 32-bit value, so it comes back intact only
    // if ids stay unsigned in the table, in the file and on reading.
    custom.SetCustomData(4000000000u, _bstr_t(L"big id"));
    // Added last but expected first in the file: the entries are written by ascending id, 1, 3,
    // 4000000000. The markup characters check that the text is escaped on saving.
    custom.SetCustomData(1, _bstr_t(L"<a & b>"));
    custom.SetName(L"Rhythm strip");
    ASSERT_EQ(custom.GetCustomData(3, value), 1);
    EXPECT_EQ(Str(value), "replaced");

    TolvaskOBJ_Custom target;
    target.SetCustomData(9, _bstr_t(L"own"));
    // Copy brings the name but not the table: target keeps its single entry 9 and gains none of
    // the three from custom. Assignment below follows the same rule.
    ASSERT_TRUE(target.Copy(&custom));
    EXPECT_EQ(Str(target.GetName()), "Rhythm strip");
    EXPECT_EQ(target.GetCustomDataAll().size(), 1u) << "the target keeps its own data";
    TolvaskOBJ_Custom assigned;
    assigned = custom;
    EXPECT_EQ(Str(assigned.GetName()), "Rhythm strip");
    EXPECT_TRUE(assigned.GetCustomDataAll().empty());

    const fs::path dir = tolvask_test::Scratch("custom_file");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, &document);
    auto* stored = new TolvaskOBJ_Custom(Gdiplus::UnitMillimeter, 10, 20, 60, 40);
    stored->Copy(&custom);
    // Copy has brought over the name alone, so the entries are added one by one; without this loop
    // the saved element would have no CustomData.
    for (const auto& [id, text] : custom.GetCustomDataAll())
        stored->SetCustomData(id, text);
    page->AddObject(stored);
    document.AddPage(page);
    const fs::path file = dir / "custom.xml";
    ASSERT_EQ(document.SaveAs(tolvask_test::Wide(file)), 1);
    std::string lint;
    EXPECT_EQ(tolvask_test::XmlLintValid(file, &lint), 0) << lint;
    const std::string element = "/TESSARIN_VYX_GDI_DOCUMENT/Page/Object[1]/TolvaskOBJ_Custom";
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + element + "/@name)"), "Rhythm strip");
    EXPECT_EQ(tolvask_test::XPath(file, "count(" + element + "/CustomData)"), "3");
    // XPath counts from 1, so CustomData[3] is the entry with the highest id, whereas GetPage and
    // GetObjectAt count from 0.
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + element + "/CustomData[3]/@id)"), "4000000000");
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + element + "/CustomData[1])"), "<a & b>");

    Tolvask_Document back;
    ASSERT_EQ(back.Open(tolvask_test::Wide(file)), 1);
    // The downcast gives null for an object of another class, so this also proves that reading the
    // file created the right class.
    auto* read = DYNAMIC_DOWNCAST(TolvaskOBJ_Custom, back.GetPage(0)->GetObjectAt(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Str(read->GetName()), "Rhythm strip");
    ASSERT_EQ(read->GetCustomDataAll().size(), 3u);
    for (const auto& [id, text] : custom.GetCustomDataAll()) {
        // The lookup must succeed before value is compared, because a failed one would leave the
        // text of the previous round in it.
        ASSERT_EQ(read->GetCustomData(id, value), 1) << id;
        EXPECT_EQ(Str(value), Str(text)) << id;
    }

    // A class element without data empties the table; of two entries with one id the later stays.
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<TolvaskOBJ_Custom><CustomData id=\"2\">a</CustomData>"
                          L"<CustomData id=\"2\">b</CustomData></TolvaskOBJ_Custom>"));
    IXMLDOMNodePtr node = xml.GetNode2(L"TolvaskOBJ_Custom", 0);
    ASSERT_EQ(read->ReadClassFromXML(xml, node), 1);
    // The element has no name attribute, so the name read earlier from the file is cleared, not
    // kept.
    EXPECT_EQ(Str(read->GetName()), "");
    ASSERT_EQ(read->GetCustomDataAll().size(), 1u);
    read->GetCustomData(2, value);
    EXPECT_EQ(Str(value), "b");
    VyxXml bare;
    ASSERT_TRUE(bare.Load2(L"<TolvaskOBJ_Custom name=\"n\"/>"));
    IXMLDOMNodePtr empty = bare.GetNode2(L"TolvaskOBJ_Custom", 0);
    ASSERT_EQ(read->ReadClassFromXML(bare, empty), 1);
    EXPECT_TRUE(read->GetCustomDataAll().empty());
    EXPECT_EQ(Str(read->GetName()), "n");
}

TEST(Tolvask_CustomObject, PagesDrawTheNoticeOrTheirOwnLook)
{
    const fs::path dir = tolvask_test::Scratch("custom_draw");
    // Four yes/no answers, with rows indexed before columns: over 80% of the object's area is the
    // panel colour, more than 20 reddish pixels lie in the upper rows, more than 5 lie right of
    // column 100 in rows 105 to 124, and the page corner outside the object stays white.
    const std::string probe = "int((a[30:150, 30:250, :3] == [255, 255, 224]).all(axis=2).mean() > 0.8), "
                              "int(((a[:, :, 0] > 180) & (a[:, :, 1] < 120) & (a[:, :, 2] < 120))[40:60, 40:250].sum() > 20), "
                              "int(((a[:, :, 0] > 180) & (a[:, :, 1] < 120))[105:125, 100:250].sum() > 5), "
                              "int((a[10:20, 10:20, :3] == 255).all())";
    {
        Tolvask_Page page(1, Gdiplus::UnitPixel, 300, 200);
        auto* custom = new TolvaskOBJ_Custom(Gdiplus::UnitPixel, 30, 30, 220, 120);
        custom->SetName(L"Strip");
        custom->SetCustomData(1, _bstr_t(L"value one"));
        page.AddObject(custom);
        tolvask_test::Canvas canvas(300, 200);
        page.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 300, 200), Gdiplus::RectF(0, 0, 300, 200), 100, 1);
        // Light yellow panel, red notice lines at the top, the name's value beside "Name :".
        EXPECT_EQ(tolvask_test::Probe(canvas.bitmap, dir / "notice", probe), "1 1 1 1");
    }
    {
        BluePaintingPage page(1, Gdiplus::UnitPixel, 300, 200);
        auto* custom = new TolvaskOBJ_Custom(Gdiplus::UnitPixel, 30, 30, 220, 120);
        custom->SetName(L"Strip");
        page.AddObject(custom);
        tolvask_test::Canvas canvas(300, 200);
        page.Draw(&canvas.graphics, Gdiplus::RectF(0, 0, 300, 200), Gdiplus::RectF(0, 0, 300, 200), 100, 1);
        EXPECT_EQ(page.calls, 1);
        EXPECT_EQ(page.name, "Strip");
        // The blue test is inset by one pixel from the object's 30 to 250 by 30 to 150, so the
        // blending of its edges does not matter. The corner outside must stay white.
        EXPECT_EQ(tolvask_test::Probe(canvas.bitmap, dir / "own",
                                      "int((a[31:149, 31:249, :3] == [0, 0, 255]).all()), int((a[10:20, 10:20, :3] == 255).all())"),
                  "1 1");
        // Outside the clip the hook is not asked.
        tolvask_test::Canvas other(300, 200);
        // The object ends at 250, 150 and this clip starts at 260, 160, so they do not meet and
        // the count stays at 1.
        page.Draw(&other.graphics, Gdiplus::RectF(260, 160, 40, 40), Gdiplus::RectF(0, 0, 300, 200), 100, 1);
        EXPECT_EQ(page.calls, 1);
    }
}
