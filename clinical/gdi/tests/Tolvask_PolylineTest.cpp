// Polyline and polygon objects: the points' bounding box as the rectangle, fills against PIL's
// ImageDraw.polygon on the same vertices, open and closed outlines, the file form (xmllint)
// and a design with more points than is drawn refused with a log entry.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Polygon.h"
#include "gdi/TolvaskOBJ_Polyline.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "utility/VyxXml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

// numpy's and PIL's view of a drawing: pixels red here but not in PIL's fill of the same
// vertices, and the other way round.
std::string AgainstPil(const std::string& vertices)
{
    return "(lambda I, D: (lambda im, red: (D.Draw(im).polygon(" + vertices + ", fill=1), "
        "'%d %d %d' % (int((red & ~np.array(im).astype(bool)).sum()), int((~red & np.array(im).astype(bool)).sum()), "
        "int(red.sum())))[1])(I.new('1', (a.shape[1], a.shape[0])), (a[:, :, 0] > 128) & (a[:, :, 1] < 128)))"
        "(__import__('PIL.Image').Image, __import__('PIL.ImageDraw').ImageDraw)";
}

} // namespace

TEST(Tolvask_PolylineObject, RectangleIsThePointsBox)
{
    TolvaskOBJ_Polyline line(Gdiplus::UnitMillimeter);
    EXPECT_EQ(tolvask_test::Narrow(line.GetClassNameW()), "TolvaskOBJ_Polyline");
    line.AddPoint(10, 10);
    line.AddPoint(Gdiplus::PointF(30, 20));
    line.AppendPoint({Gdiplus::PointF(20, 40)});
    const Gdiplus::RectF r = line.GetObjectRect(Gdiplus::UnitPixel, 100, 1);
    EXPECT_FLOAT_EQ(r.X, 40);
    EXPECT_FLOAT_EQ(r.Y, 40);
    EXPECT_FLOAT_EQ(r.Width, 80);
    EXPECT_FLOAT_EQ(r.Height, 120);
    line.ApplyPoints();
    const Gdiplus::RectF d = line.GetDesignRect();
    EXPECT_EQ(d.X, 10);
    EXPECT_EQ(d.Y, 10);
    EXPECT_EQ(d.Width, 20);
    EXPECT_EQ(d.Height, 30);
    line.Clear();
    line.ApplyPoints();
    EXPECT_EQ(line.GetDesignRect().Width, 0);
    EXPECT_EQ(line.GetDesignRect().X, 10) << "the position stays";
    const Gdiplus::RectF none = line.GetObjectRect(Gdiplus::UnitPixel, 100, 1);
    EXPECT_EQ(none.Width, 0);
    EXPECT_EQ(none.Height, 0);
    EXPECT_EQ(Tolvask_Util::FindObjectClass(L"TolvaskOBJ_Polyline"), RUNTIME_CLASS(TolvaskOBJ_Polyline));
    EXPECT_EQ(Tolvask_Util::FindObjectClass(L"TolvaskOBJ_Polygon"), RUNTIME_CLASS(TolvaskOBJ_Polygon));
}

TEST(Tolvask_PolylineObject, FillsAndOutlinesAgainstPil)
{
    const fs::path dir = tolvask_test::Scratch("polygon_draw");
    const std::vector<Gdiplus::PointF> vertices = {{10, 8}, {110, 20}, {80, 90}, {40, 60}, {18, 85}};
    const std::string pil = "[(10, 8), (110, 20), (80, 90), (40, 60), (18, 85)]";
    // Every drawing is read by one numpy run at the end.
    tolvask_test::Probes probes;
    {
        TolvaskOBJ_Polygon polygon;
        polygon.AppendPoint(vertices);
        polygon.EnableFill(1);
        polygon.SetFillColor(0xFFFF0000ul);
        polygon.SetPenNull(1);
        polygon.EnableAntiAlias(0);
        tolvask_test::Canvas canvas(130, 100);
        polygon.Draw(&canvas.graphics, 10.0f, 8.0f, 100);
        probes.Add(canvas.bitmap, dir / "filled", AgainstPil(pil));
    }
    // A self-crossing outline: the alternate rule leaves the middle of a pentagram open, the
    // winding rule fills it.
    const std::vector<Gdiplus::PointF> star = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
    const std::string probeCentre = "int(((a[:, :, 0] > 128) & (a[:, :, 1] < 128))[50, 50])";
    for (const auto mode : {Gdiplus::FillModeAlternate, Gdiplus::FillModeWinding}) {
        TolvaskOBJ_Polygon polygon;
        polygon.AppendPoint(star);
        polygon.SetFillMode(mode);
        polygon.EnableFill(1);
        polygon.SetFillColor(0xFFFF0000ul);
        polygon.SetPenNull(1);
        polygon.EnableAntiAlias(0);
        tolvask_test::Canvas canvas(100, 100);
        polygon.Draw(&canvas.graphics, 2.0f, 5.0f, 100);
        probes.Add(canvas.bitmap, dir / "star", probeCentre);
    }
    // Three vertices: the polyline fills the triangle and draws two segments, the polygon three.
    const std::vector<Gdiplus::PointF> triangle = {{10, 10}, {90, 10}, {50, 70}};
    const std::string sides = "int(((a[:, :, :3] == 0).all(axis=2))[10, 20:80].mean() > 0.9), "
                              "int(((a[:, :, :3] == 0).all(axis=2))[35:45, 25:35].any()), "
                              "int(((a[:, :, :3] == 0).all(axis=2))[35:45, 65:75].any()), "
                              "int(((a[:, :, 2] > 200) & (a[:, :, 0] < 60))[20:30, 45:55].all())";
    TolvaskOBJ_Polyline open;
    open.AppendPoint(triangle);
    TolvaskOBJ_Polygon closed;
    closed.AppendPoint(triangle);
    const struct {
        TolvaskOBJ_Polyline* object;
        const char* expected;
    } shapes[] = {{&open, "1 0 1 1"}, {&closed, "1 1 1 1"}};
    for (const auto& s : shapes) {
        s.object->EnableFill(1);
        s.object->SetFillColor(0xFF0000FFul);
        s.object->EnableAntiAlias(0);
        tolvask_test::Canvas canvas(100, 80);
        s.object->Draw(&canvas.graphics, 10.0f, 10.0f, 100);
        probes.Add(canvas.bitmap, dir / "sides", sides);
    }
    // No points: nothing shows.
    TolvaskOBJ_Polygon empty;
    empty.EnableFill(1);
    tolvask_test::Canvas blank(50, 50);
    empty.Draw(&blank.graphics, 0.0f, 0.0f, 100);
    probes.Add(blank.bitmap, dir / "empty", "box(ink)");

    const std::vector<std::string> answers = probes.Run();
    ASSERT_EQ(answers.size(), 6u);
    // Only edge pixels may differ: far fewer than the outline's length of about 380.
    std::istringstream counts(answers[0]);
    int extra = -1, missing = -1, area = 0;
    counts >> extra >> missing >> area;
    EXPECT_GT(area, 3000);
    EXPECT_LE(extra + missing, 200) << extra << " " << missing;
    EXPECT_EQ(answers[1], "0") << "alternate";
    EXPECT_EQ(answers[2], "1") << "winding";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(answers[3 + i], shapes[i].expected) << tolvask_test::Narrow(shapes[i].object->GetClassNameW());
    EXPECT_EQ(answers[5], "none");
}

TEST(Tolvask_PolylineObject, FileFormAndRefusedDesigns)
{
    const fs::path dir = tolvask_test::Scratch("polygon_file");
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, &document);
    auto* polygon = new TolvaskOBJ_Polygon(Gdiplus::UnitMillimeter);
    polygon->AppendPoint({{1.234f, 2.0f}, {30.5f, 4.006f}, {25, 40}, {0, 33.333f}});
    polygon->SetFillMode(Gdiplus::FillModeWinding);
    polygon->EnableFill(1);
    polygon->SetText2(L"zone");
    page->AddObject(polygon);
    document.AddPage(page);
    const fs::path file = dir / "polygon.xml";
    ASSERT_EQ(document.SaveAs(tolvask_test::Wide(file)), 1);
    std::string lint;
    EXPECT_EQ(tolvask_test::XmlLintValid(file, &lint), 0) << lint;
    const std::string element = "/TESSARIN_VYX_GDI_DOCUMENT/Page/Object[1]/TolvaskOBJ_Polygon";
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + element + "/@fill)"), "1");
    EXPECT_EQ(tolvask_test::XPath(file, "count(" + element + "/Point)"), "4");
    EXPECT_EQ(tolvask_test::XPath(file, "string(" + element + "/Point[2]/@y)"), "4.01");
    EXPECT_EQ(tolvask_test::XPath(file, "count(" + element + "/TolvaskOBJ_Face)"), "1");

    Tolvask_Document back;
    ASSERT_EQ(back.Open(tolvask_test::Wide(file)), 1);
    auto* read = DYNAMIC_DOWNCAST(TolvaskOBJ_Polygon, back.GetPage(0)->GetObjectAt(0));
    ASSERT_NE(read, nullptr);
    const std::vector<Gdiplus::PointF> expected = {{1.23f, 2.0f}, {30.5f, 4.01f}, {25, 40}, {0, 33.33f}};
    ASSERT_EQ(read->GetPoints().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(read->GetPoints()[i].X, expected[i].X, 1e-4) << i;
        EXPECT_NEAR(read->GetPoints()[i].Y, expected[i].Y, 1e-4) << i;
    }
    EXPECT_EQ(read->GetFillMode(), Gdiplus::FillModeWinding);
    EXPECT_EQ(read->IsFill(), 1);
    EXPECT_EQ(tolvask_test::Narrow(read->GetText()), "zone");

    // Writing again replaces the stored points; a fill mode of 2 reads as alternate; a
    // missing coordinate reads as 0.
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<TolvaskOBJ_Polyline fill=\"2\"><Point x=\"1\" y=\"2\"/><Point y=\"5\"/>"
                          L"<Point x=\"9\" y=\"9\"/></TolvaskOBJ_Polyline>"));
    IXMLDOMNodePtr node = xml.GetNode2(L"TolvaskOBJ_Polyline", 0);
    TolvaskOBJ_Polyline line;
    ASSERT_EQ(line.ReadClassFromXML(xml, node), 1);
    EXPECT_EQ(line.GetFillMode(), Gdiplus::FillModeAlternate);
    ASSERT_EQ(line.GetPoints().size(), 3u);
    EXPECT_EQ(line.GetPoints()[1].X, 0);
    EXPECT_EQ(line.GetPoints()[1].Y, 5);
    line.Clear();
    line.AddPoint(7, 8);
    ASSERT_EQ(line.WriteClassToXML(xml, node), 1);
    EXPECT_EQ(xml.GetNodeCount2(node, L"Point"), 1);

    // A design beyond the bound: refused, logged, the object left without points.
    std::wstring huge = L"<TolvaskOBJ_Polyline>";
    for (int i = 0; i <= TolvaskOBJ_Polyline::kMaxPoints; ++i)
        huge += L"<Point x=\"1\" y=\"1\"/>";
    huge += L"</TolvaskOBJ_Polyline>";
    VyxXml big;
    ASSERT_TRUE(big.Load2(huge.c_str()));
    IXMLDOMNodePtr bigNode = big.GetNode2(L"TolvaskOBJ_Polyline", 0);
    TolvaskOBJ_Polyline refused;
    refused.AddPoint(3, 3);
    EXPECT_EQ(refused.ReadClassFromXML(big, bigNode), 0);
    EXPECT_TRUE(refused.GetPoints().empty());
    EXPECT_EQ(big.GetLogData().nCode, -207);
}
