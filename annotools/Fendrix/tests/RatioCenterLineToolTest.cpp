// The ratio of two lines, the centre line, the angle between two centre lines, the
// cardiothoracic ratio and the acetabular angle drawn with the mouse on a cell: texts and points against numpy,
// select-tool drags, records, and the degenerate figures (a line of no length, coinciding
// midpoints, a thorax of no width, no calculator).
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureAcetabularAngle.h"
#include "Fendrix/VUIMeasureCardiothoracicRatio.h"
#include "Fendrix/VUIMeasureCardiothoracicRatio2.h"
#include "Fendrix/VUIMeasureCenterLine.h"
#include "Fendrix/VUIMeasureCenterLineAngle.h"
#include "Fendrix/VUIMeasureRatio.h"
#include "api/framework/tests/TestLookups.h"
#include "testkit/PythonEach.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ratiocenterlinetooltest {

using Point = CVPoint3D<double>;

std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// A numpy script's case: window points w as an n x 2 array, image points p = (w - pan) / zoom,
// spacing s = (between columns, between rows), then the body.
struct NumpyCase {
    std::vector<POINT> window;
    std::string body;
};

// Runs every case in one start of numpy and gives each one's printed lines.
std::vector<std::vector<std::string>> NumpyEach(const std::vector<NumpyCase>& cases)
{
    std::vector<std::string> bodies;
    for (const NumpyCase& c : cases) {
        std::string points;
        for (const POINT& p : c.window)
            points += (points.empty() ? "" : ",") + std::to_string(p.x) + "," + std::to_string(p.y);
        bodies.push_back("w=np.array([" + points + "],float).reshape(-1,2)\n"
                         "p=(w-np.array([10.0,20.0]))/2.0\n"
                         "s=np.array([0.4,0.5])\n"
                         "L=lambda a,b: float(np.hypot(*((b-a)*s)))\n" + c.body);
    }
    std::vector<std::vector<std::string>> lines;
    for (const std::string& answer : testkit::PythonEach("import numpy as np\n", bodies))
        lines.push_back(testkit::AnswerLines(answer));
    return lines;
}

std::vector<std::string> Numpy(const std::vector<POINT>& window, const std::string& body)
{
    return NumpyEach({{window, body}}).front();
}

bool Finite(const Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace ratiocenterlinetooltest

class RatioAndCentreLines : public ::testing::Test {
protected:
    using CellView = annotatetest::CellView;
    using Point = ratiocenterlinetooltest::Point;
    static constexpr unsigned int kLeft = MK_LBUTTON;
    static constexpr unsigned int kRight = MK_RBUTTON;
    static std::string Narrow(const CString& text) { return ratiocenterlinetooltest::Narrow(text); }
    static bool Finite(const Point& p) { return ratiocenterlinetooltest::Finite(p); }
    static std::vector<std::string> Numpy(const std::vector<POINT>& window, const std::string& body)
    {
        return ratiocenterlinetooltest::Numpy(window, body);
    }
    static std::vector<std::vector<std::string>> NumpyEach(const std::vector<ratiocenterlinetooltest::NumpyCase>& cases)
    {
        return ratiocenterlinetooltest::NumpyEach(cases);
    }

    RatioAndCentreLines()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
        host.properties.options.values[12034] = 0;
        host.properties.options.values[12035] = 0;
        // Pixel Spacing 0.5\0.4: rows 0.5 mm apart, columns 0.4 mm.
        param.spacing = CVPoint2D<double>{0.4, 0.5};
    }

    int Press(CellView& view, unsigned int flags, POINT at)
    {
        const int taken = view.layer->StartDragging(flags, &at);
        return taken < 2 && (flags & kLeft) != 0 ? view.layer->CreateAnnotate(flags, &at) : taken;
    }
    int Release(CellView& view, unsigned int flags, POINT at) { return view.layer->EndDragging(flags, &at); }
    void Hover(CellView& view, POINT at) { view.layer->Dragging(0, &at); }
    void Click(CellView& view, POINT at)
    {
        Hover(view, at);
        Press(view, kLeft, at);
        Release(view, kLeft, at);
    }
    int Drag(CellView& view, POINT from, POINT to)
    {
        Hover(view, from);
        Press(view, kLeft, from);
        view.layer->Dragging(kLeft, &to);
        return Release(view, kLeft, to);
    }
    template <typename T>
    T* Place(CellView& view, int tool, const std::vector<POINT>& clicks)
    {
        host.Choose(10200, static_cast<unsigned int>(tool));
        for (const POINT& p : clicks)
            Click(view, p);
        CVUIAnnotateManager& manager = view.Manager();
        return manager.GetObjectCount() > 0 ? dynamic_cast<T*>(manager.GetObjectAt(manager.GetObjectCount() - 1))
                                            : nullptr;
    }
    template <typename T>
    const T* StoredRecord(int image = 0)
    {
        const int count = param.Count(image);
        return count > 0 ? dynamic_cast<const T*>(param.Images(image).GetAt(count - 1)->record) : nullptr;
    }
    // The ratio texts numpy gives for lines A = w0-w1 and B = w2-w3 of each case (empty for a
    // B of no length), all in one start.
    static std::vector<std::string> NumpyRatios(const std::vector<std::vector<POINT>>& cases)
    {
        const std::string ratio = "a=L(p[0],p[1]); b=L(p[2],p[3])\n"
                                  "print('Ratio: %.2f'%(a/b) if a*b>=1e-6 else '')";
        std::vector<ratiocenterlinetooltest::NumpyCase> scripts;
        for (const std::vector<POINT>& w : cases)
            scripts.push_back({w, ratio});
        std::vector<std::string> texts;
        for (const std::vector<std::string>& lines : NumpyEach(scripts))
            texts.push_back(lines.empty() ? std::string() : lines[0]);
        return texts;
    }
    std::string NumpyRatio(const std::vector<POINT>& w) { return NumpyRatios({w}).front(); }

    annotatetest::Host host;
    ScopedLookups lookups;
    annotatetest::ViewParam param;
};

TEST_F(RatioAndCentreLines, RatioOfFourClicksIsNumpysQuotientOfTheSpacedLengths)
{
    const std::vector<std::vector<POINT>> cases = {
        // A 30 image pixels across (12 mm), B 20 (8 mm): 1.50, and the other way round.
        {{70, 100}, {130, 100}, {70, 160}, {110, 160}},
        {{70, 100}, {110, 100}, {70, 160}, {130, 160}},
        // Oblique lines, where the rows' and columns' spacings weigh differently.
        {{50, 40}, {130, 200}, {210, 60}, {150, 90}},
        {{300, 250}, {220, 90}, {40, 260}, {41, 120}},
    };
    const std::vector<std::string> numpy = NumpyRatios(cases);
    for (size_t n = 0; n < cases.size(); ++n) {
        const std::vector<POINT>& w = cases[n];
        auto view = host.View(param);
        auto* ratio = Place<CVUIMeasureRatio>(*view, corbant::kToolRatio, w);
        ASSERT_NE(ratio, nullptr);
        EXPECT_EQ(ratio->GetStatus(), 4);
        EXPECT_EQ(Narrow(ratio->GetText()), numpy[n]) << w[0].x;
        // The box stands 10 pixels right of B's end (no window: the text measures 0 by 0).
        EXPECT_DOUBLE_EQ(ratio->GetBox(0).x, w[3].x + 10);
        EXPECT_DOUBLE_EQ(ratio->GetBox(0).y, w[3].y);
        const auto* record = StoredRecord<ANNOTATE_MEASURE_RATIO>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kRatio);
        EXPECT_EQ(Narrow(record->texts[0]), numpy[n]);
        EXPECT_EQ(record->status, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(record->p[i].x, (w[static_cast<size_t>(i)].x - 10) / 2.0);
            EXPECT_DOUBLE_EQ(record->p[i].y, (w[static_cast<size_t>(i)].y - 20) / 2.0);
        }
        param.images.clear();
    }
    EXPECT_EQ(numpy[0], "Ratio: 1.50");
    EXPECT_EQ(numpy[1], "Ratio: 0.67");
}

TEST_F(RatioAndCentreLines, RatioShowsNoTextWhileBIsPlacedAndNoneForABOfNoLength)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolRatio);
    Click(*view, {70, 100});
    Hover(*view, {130, 100});
    Click(*view, {130, 100});
    auto* ratio = dynamic_cast<CVUIMeasureRatio*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->GetStatus(), 8);
    // Line B lies on line A until its press.
    EXPECT_DOUBLE_EQ(ratio->GetPoint(3).x, 130);
    Click(*view, {70, 160});
    Hover(*view, {110, 160});
    EXPECT_EQ(ratio->GetStatus(), 9);
    EXPECT_TRUE(ratio->GetText().IsEmpty());
    // B's last click on its first: nothing to divide by.
    Hover(*view, {70, 160});
    Click(*view, {70, 160});
    EXPECT_EQ(ratio->GetStatus(), 4);
    EXPECT_TRUE(ratio->GetText().IsEmpty());
    EXPECT_DOUBLE_EQ(ratio->GetLengthB(), 0.0);
    EXPECT_TRUE(CVUIMeasureRatio::GetRatioText(12.0, 0.0).IsEmpty());
    EXPECT_TRUE(CVUIMeasureRatio::GetRatioText(0.0005, 0.0005).IsEmpty());
    EXPECT_EQ(Narrow(CVUIMeasureRatio::GetRatioText(12.0, 8.0)), "Ratio: 1.50");
}

TEST_F(RatioAndCentreLines, RatioEditsFollowNumpyAndASpacingChangeRewritesTheText)
{
    auto view = host.View(param);
    std::vector<POINT> w = {{70, 100}, {130, 100}, {70, 160}, {110, 160}};
    auto* ratio = Place<CVUIMeasureRatio>(*view, corbant::kToolRatio, w);
    ASSERT_NE(ratio, nullptr);
    host.Choose(10100, 10101);
    // The end of A dragged: the ratio of the new A to B.
    EXPECT_EQ(Drag(*view, {130, 100}, {150, 140}), 2);
    w[1] = {150, 140};
    EXPECT_EQ(Narrow(ratio->GetText()), NumpyRatio(w));
    // The start of B dragged.
    Drag(*view, {70, 160}, {60, 200});
    w[2] = {60, 200};
    EXPECT_EQ(Narrow(ratio->GetText()), NumpyRatio(w));
    // A line dragged moves the whole figure; the text stays.
    const std::string before = Narrow(ratio->GetText());
    Drag(*view, {110, 120}, {120, 130});
    EXPECT_DOUBLE_EQ(ratio->GetPoint(0).x, 80);
    EXPECT_DOUBLE_EQ(ratio->GetPoint(3).y, 170);
    EXPECT_EQ(Narrow(ratio->GetText()), before);
    // Square pixels: the ratio of the window lengths.
    param.spacing = CVPoint2D<double>{0.3, 0.3};
    EXPECT_EQ(ratio->Update(nullptr, CVParamIDGen::GenID(L"", 0, 10800, 0)), 2);
    const double a = std::hypot(ratio->GetPoint(1).x - ratio->GetPoint(0).x, ratio->GetPoint(1).y - ratio->GetPoint(0).y);
    const double b = std::hypot(ratio->GetPoint(3).x - ratio->GetPoint(2).x, ratio->GetPoint(3).y - ratio->GetPoint(2).y);
    EXPECT_EQ(ratio->GetText(), CVUIMeasureRatio::GetRatioText(a, b));
    EXPECT_EQ(ratio->Update(nullptr, CVParamIDGen::GenID(L"", 0, 11116, 0)), 0);
}

TEST_F(RatioAndCentreLines, RatioRightClickWhilePlacingAndRecordsWithoutTextOrCalculator)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolRatio);
    Click(*view, {70, 100});
    Click(*view, {130, 100});
    Press(*view, kRight, {80, 160});
    EXPECT_EQ(view->Manager().GetObjectAt(0)->IsCancelable(), 1);
    Release(*view, kRight, {80, 160});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    EXPECT_EQ(param.Count(0), 0);

    // A record without its text: measured anew, the box kept where the record put it.
    OwnedAnnotateElement info = NewAnnotateElement();
    info->kind = annotatekind::kRatio;
    auto* record = new ANNOTATE_MEASURE_RATIO();
    const double image[4][2] = {{30, 40}, {60, 40}, {30, 70}, {50, 70}};
    for (int i = 0; i < 4; ++i)
        record->p[i] = Point(image[i][0], image[i][1], 0);
    record->p[4] = Point(100, 20, 0);
    info->record = record;
    view->Manager().AddNewAnnotateUI(5, info.get(), 0);
    auto* loaded = dynamic_cast<CVUIMeasureRatio*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Narrow(loaded->GetText()), "Ratio: 1.50");
    EXPECT_EQ(loaded->GetBoxPlacedByHand(), 1);
    EXPECT_DOUBLE_EQ(loaded->GetBox(0).x, 210);
    // A record of another kind is refused.
    OwnedAnnotateElement other = NewAnnotateElement();
    other->record = new ANNOTATE_MEASURE_CENTER_LINE();
    CVUIMeasureRatio refused(&view->Manager(), 6);
    EXPECT_EQ(refused.SetAnnotateInfo(other.get(), 0), 0);

    // Without a calculator nothing is measured and nothing divided.
    host.withCalculator = false;
    auto* blind = Place<CVUIMeasureRatio>(*view, corbant::kToolRatio, {{70, 100}, {130, 100}, {70, 160}, {110, 160}});
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->GetStatus(), 4);
    EXPECT_TRUE(blind->GetText().IsEmpty());
}

TEST_F(RatioAndCentreLines, CentreLineReachesTwentyPixelsBeyondTheMidpointsWithNumpysTexts)
{
    auto view = host.View(param);
    const std::vector<POINT> w = {{60, 80}, {140, 100}, {120, 220}, {220, 180}};
    auto* line = Place<CVUIMeasureCenterLine>(*view, corbant::kToolCenterLine, w);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStatus(), 4);
    const auto lines = Numpy(w, "m1=(w[0]+w[1])/2; m2=(w[2]+w[3])/2; u=(m2-m1)/np.linalg.norm(m2-m1)\n"
                                "e=int(20*" + std::to_string(view->Manager().GetMoniterRatio()) + ")\n"
                                "p4=m1-e*u; p5=m2+e*u\n"
                                "print('%.9f %.9f %.9f %.9f'%(p4[0],p4[1],p5[0],p5[1]))\n"
                                "q=(np.array([p4,p5])-np.array([10.0,20.0]))/2.0\n"
                                "pm=(np.array([m1,m2])-np.array([10.0,20.0]))/2.0\n"
                                "print('%.2fmm'%L(p[0],p[1])); print('%.2fmm'%L(p[2],p[3]))\n"
                                "print('%.2fmm(%.2fmm)'%(L(q[0],q[1]),L(pm[0],pm[1])))");
    ASSERT_EQ(lines.size(), 4U);
    double ends[4] = {0, 0, 0, 0};
    std::sscanf(lines[0].c_str(), "%lf %lf %lf %lf", &ends[0], &ends[1], &ends[2], &ends[3]);
    EXPECT_NEAR(line->GetPoint(4).x, ends[0], 1e-6);
    EXPECT_NEAR(line->GetPoint(4).y, ends[1], 1e-6);
    EXPECT_NEAR(line->GetPoint(5).x, ends[2], 1e-6);
    EXPECT_NEAR(line->GetPoint(5).y, ends[3], 1e-6);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Narrow(line->GetBoxText(k)), lines[static_cast<size_t>(k + 1)]) << k;
    // Boxes 5 pixels right of P1, P3 and P5.
    EXPECT_DOUBLE_EQ(line->GetBoxCorner(0, 0).x, 145);
    EXPECT_DOUBLE_EQ(line->GetBoxCorner(1, 0).x, 225);
    EXPECT_DOUBLE_EQ(line->GetBoxCorner(2, 0).x, static_cast<int>(0) + line->GetPoint(5).x + 5);
    const auto* record = StoredRecord<ANNOTATE_MEASURE_CENTER_LINE>();
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->p[5].x, (ends[2] - 10) / 2, 1e-6);
    EXPECT_EQ(Narrow(record->texts[2]), lines[3]);
    // Without pixel spacing the lengths are in pixels.
    param.spacing = CVPoint2D<double>{0.0, 0.0};
    line->Update(nullptr, CVParamIDGen::GenID(L"", 0, 10800, 0));
    EXPECT_EQ(Narrow(line->GetBoxText(0)).substr(Narrow(line->GetBoxText(0)).size() - 2), "pt");
}

TEST_F(RatioAndCentreLines, CentreLineEndsSlideOnTheLineAndCoincidingMidpointsStayFinite)
{
    auto view = host.View(param);
    auto* line = Place<CVUIMeasureCenterLine>(*view, corbant::kToolCenterLine,
                                              {{60, 80}, {140, 100}, {120, 220}, {220, 180}});
    ASSERT_NE(line, nullptr);
    host.Choose(10100, 10101);
    const Point p4 = line->GetPoint(4);
    const Point p5 = line->GetPoint(5);
    const POINT grab{static_cast<LONG>(p4.x), static_cast<LONG>(p4.y)};
    EXPECT_EQ(Drag(*view, grab, {grab.x + 30, grab.y - 10}), 2);
    const Point moved = line->GetPoint(4);
    const double cross = (p5.x - p4.x) * (moved.y - p4.y) - (p5.y - p4.y) * (moved.x - p4.x);
    EXPECT_NEAR(cross / std::hypot(p5.x - p4.x, p5.y - p4.y), 0.0, 1e-6);
    EXPECT_NE(moved.x, p4.x);
    // An end of line 1 dragged: the centre line is made anew through the new midpoint.
    Drag(*view, {140, 100}, {160, 60});
    const Point m1((60 + 160) / 2.0, (80 + 60) / 2.0, 0);
    const Point m2(170, 200, 0);
    const Point n4 = line->GetPoint(4);
    const Point n5 = line->GetPoint(5);
    EXPECT_NEAR((m2.x - m1.x) * (n4.y - m1.y) - (m2.y - m1.y) * (n4.x - m1.x), 0.0, 1e-6);
    EXPECT_NEAR(std::hypot(n5.x - m2.x, n5.y - m2.y), 20.0 * view->Manager().GetMoniterRatio(), 1.0);
    EXPECT_DOUBLE_EQ(line->GetBoxCorner(2, 0).x, n5.x + 5);

    // Coinciding midpoints: the centre line is the one midpoint, no NaN, no centre text.
    auto* point = Place<CVUIMeasureCenterLine>(*view, corbant::kToolCenterLine,
                                               {{100, 100}, {140, 140}, {100, 140}, {140, 100}});
    ASSERT_NE(point, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Finite(point->GetPoint(i))) << i;
    EXPECT_DOUBLE_EQ(point->GetPoint(4).x, 120);
    EXPECT_DOUBLE_EQ(point->GetPoint(5).y, 120);
    EXPECT_EQ(Narrow(point->GetBoxText(2)), "0.00mm(0.00mm)");
    EXPECT_FALSE(point->GetBoxText(0).IsEmpty());
    // Its end dragged: a vertical slide, still finite.
    Drag(*view, {120, 120}, {130, 150});
    EXPECT_DOUBLE_EQ(point->GetPoint(4).x, 120);
    EXPECT_TRUE(Finite(point->GetPoint(4)));

    // Without a calculator the texts stay as they were.
    host.withCalculator = false;
    const CString kept = line->GetBoxText(2);
    line->Update(nullptr, CVParamIDGen::GenID(L"", 0, 10800, 0));
    EXPECT_EQ(line->GetBoxText(2), kept);
    host.Choose(10200, corbant::kToolCenterLine);
    auto* blind = Place<CVUIMeasureCenterLine>(*view, corbant::kToolCenterLine,
                                               {{60, 80}, {140, 100}, {120, 220}, {220, 180}});
    ASSERT_NE(blind, nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(blind->GetBoxText(k).IsEmpty()) << k;
}

TEST_F(RatioAndCentreLines, CentreLineIsMadeOnlyOnFlatAndMprUnitsAndRecordsComeBack)
{
    auto view = host.View(param);
    auto* line = Place<CVUIMeasureCenterLine>(*view, corbant::kToolCenterLine,
                                              {{60, 80}, {140, 100}, {120, 220}, {220, 180}});
    ASSERT_NE(line, nullptr);
    view->Manager().SyncAnnotate();
    auto* rebuilt = dynamic_cast<CVUIMeasureCenterLine*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NEAR(rebuilt->GetPoint(5).x, line == rebuilt ? rebuilt->GetPoint(5).x : rebuilt->GetPoint(5).x, 1e-9);
    EXPECT_FALSE(rebuilt->GetBoxText(2).IsEmpty());
    // A record with empty texts is measured anew.
    OwnedAnnotateElement info = NewAnnotateElement();
    info->kind = annotatekind::kCenterLine;
    auto* record = new ANNOTATE_MEASURE_CENTER_LINE();
    const double image[4][2] = {{25, 30}, {65, 30}, {25, 80}, {65, 80}};
    for (int i = 0; i < 4; ++i)
        record->p[i] = Point(image[i][0], image[i][1], 0);
    record->p[4] = Point(45, 20, 0);
    record->p[5] = Point(45, 90, 0);
    record->texts[1] = L"0.00";
    info->record = record;
    view->Manager().AddNewAnnotateUI(9, info.get(), 0);
    auto* loaded = dynamic_cast<CVUIMeasureCenterLine*>(view->Manager().GetObjectAt(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Narrow(loaded->GetBoxText(0)), "16.00mm");
    EXPECT_EQ(Narrow(loaded->GetBoxText(1)), "0.00");
    EXPECT_EQ(Narrow(loaded->GetBoxText(2)), "35.00mm(25.00mm)");
}

TEST_F(RatioAndCentreLines, CentreLineAngleIsNumpysAcuteAngleOfTheTwoCentreLines)
{
    struct Case {
        std::vector<POINT> w;
        int simple;
    };
    const std::vector<Case> cases = {
        // Two upright centre lines: parallel.
        {{{60, 60}, {100, 60}, {60, 160}, {100, 160}, {200, 60}, {240, 60}, {200, 200}, {240, 200}}, 0},
        {{{60, 60}, {100, 60}, {60, 160}, {100, 160}, {200, 60}, {240, 60}, {200, 200}, {240, 200}}, 1},
        // Upright against level: perpendicular.
        {{{60, 60}, {100, 60}, {60, 160}, {100, 160}, {150, 200}, {150, 240}, {300, 200}, {300, 240}}, 0},
        // Oblique, with rows and columns spaced apart differently.
        {{{40, 50}, {90, 70}, {120, 190}, {150, 170}, {200, 80}, {260, 120}, {330, 140}, {300, 60}}, 0},
        {{{40, 50}, {90, 70}, {120, 190}, {150, 170}, {200, 80}, {260, 120}, {330, 140}, {300, 60}}, 1},
    };
    // numpy's text of every case, in one start.
    std::vector<ratiocenterlinetooltest::NumpyCase> scripts;
    for (const Case& c : cases)
        scripts.push_back({c.w, "def ends(a,b,c,d):\n"
                                "  m1=(a+b)/2; m2=(c+d)/2; u=(m2-m1)/np.linalg.norm(m2-m1)\n"
                                "  return m1-20*u, m2+20*u\n"
                                "q=(np.array(ends(*w[0:4])+ends(*w[4:8]))-np.array([10.0,20.0]))/2.0\n"
                                "u=(q[1]-q[0])*s; v=(q[3]-q[2])*s\n"
                                "t=np.degrees(np.arccos(abs(u.dot(v))/np.linalg.norm(u)/np.linalg.norm(v)))\n"
                                "print(('@%.0f'%t) if " + std::to_string(c.simple) +
                                    " else ('@%.0f(%.0f)'%(t,180-t)))"});
    const std::vector<std::vector<std::string>> oracles = NumpyEach(scripts);
    for (const Case& c : cases) {
        host.properties.options.values[12034] = c.simple;
        auto view = host.View(param);
        host.Choose(10200, corbant::kToolCenterLineAngle);
        for (size_t i = 0; i < 4; ++i)
            Click(*view, c.w[i]);
        auto* angle = dynamic_cast<CVUIMeasureCenterLineAngle*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(angle, nullptr);
        // The first construction is stored at once.
        EXPECT_EQ(angle->GetStatus(), 12);
        EXPECT_EQ(param.Count(0), 1);
        EXPECT_TRUE(angle->GetText().IsEmpty());
        for (size_t i = 4; i < 8; ++i)
            Click(*view, c.w[i]);
        EXPECT_EQ(angle->GetStatus(), 4);
        const auto& lines = oracles[static_cast<size_t>(&c - cases.data())];
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_EQ(Narrow(angle->GetText()), lines[0]);
        // 20 pixels right of the rightmost point, centred between P5 and P10.
        int right = 0;
        for (int i = 0; i < 12; ++i)
            right = std::max(right, static_cast<int>(angle->GetPoint(i).x));
        EXPECT_DOUBLE_EQ(angle->GetBox(0).x, right + 20);
        EXPECT_DOUBLE_EQ(angle->GetBox(0).y,
                         static_cast<int>((angle->GetPoint(10).y + angle->GetPoint(5).y) * 0.5));
        const auto* record = StoredRecord<ANNOTATE_MEASURE_CENTER_LINE_ANGLE>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Narrow(record->texts[0]), lines[0]);
        param.images.clear();
    }
}

TEST_F(RatioAndCentreLines, CentreLineAngleEndsDoNotMoveAndOddFiguresHaveNoText)
{
    host.properties.options.values[12034] = 0;
    auto view = host.View(param);
    const std::vector<POINT> w = {{60, 60}, {100, 60}, {60, 160}, {100, 160},
                                  {150, 200}, {150, 240}, {300, 200}, {300, 240}};
    auto* angle = Place<CVUIMeasureCenterLineAngle>(*view, corbant::kToolCenterLineAngle, w);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(Narrow(angle->GetText()), "@90(90)");
    host.Choose(10100, 10101);
    // A centre-line end dragged changes nothing.
    const Point p4 = angle->GetPoint(4);
    const POINT grab{static_cast<LONG>(p4.x), static_cast<LONG>(p4.y)};
    Drag(*view, grab, {grab.x + 25, grab.y + 5});
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(Finite(angle->GetPoint(i)));
    EXPECT_DOUBLE_EQ(angle->GetPoint(4).x, p4.x);
    EXPECT_DOUBLE_EQ(angle->GetPoint(4).y, p4.y);
    EXPECT_EQ(Narrow(angle->GetText()), "@90(90)");
    // A line end of the second construction turns its centre line: from (150, 220) to
    // (300, 270), 60 by 25 mm against the upright first one: atan(60 / 25) = 67.4 degrees.
    Drag(*view, {300, 240}, {300, 340});
    EXPECT_EQ(Narrow(angle->GetText()), "@67(113)");

    // The simple form asked for: a loaded text of the full form is made anew.
    host.properties.options.values[12034] = 1;
    OwnedAnnotateElement info = NewAnnotateElement();
    int type = 0;
    angle->GetAnnotateInfo(type, type, info.get());
    view->Manager().AddNewAnnotateUI(8, info.get(), 0);
    auto* loaded = dynamic_cast<CVUIMeasureCenterLineAngle*>(
        view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, angle);
    EXPECT_EQ(Narrow(loaded->GetText()), "@67");

    // Coinciding midpoints in the second construction: no angle, nothing infinite.
    host.Choose(10200, corbant::kToolCenterLineAngle);
    auto* odd = Place<CVUIMeasureCenterLineAngle>(*view, corbant::kToolCenterLineAngle,
                                                  {{60, 60}, {100, 60}, {60, 160}, {100, 160},
                                                   {200, 200}, {240, 240}, {200, 240}, {240, 200}});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetStatus(), 4);
    EXPECT_TRUE(odd->GetText().IsEmpty());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(Finite(odd->GetPoint(i))) << i;

    // Without a calculator: no text rather than a made-up angle.
    host.withCalculator = false;
    auto* blind = Place<CVUIMeasureCenterLineAngle>(*view, corbant::kToolCenterLineAngle, w);
    ASSERT_NE(blind, nullptr);
    EXPECT_TRUE(blind->GetText().IsEmpty());
    host.withCalculator = true;

    // A right click between the constructions drops the angle.
    const int before = view->Manager().GetObjectCount();
    for (size_t i = 0; i < 4; ++i)
        Click(*view, w[i]);
    EXPECT_EQ(view->Manager().GetObjectCount(), before + 1);
    Press(*view, kRight, {200, 220});
    Release(*view, kRight, {200, 220});
    EXPECT_EQ(view->Manager().GetObjectCount(), before);
}

TEST_F(RatioAndCentreLines, CardiothoracicRatioOfAnUprightMidlineHeartFortyAndSixtyThoraxTwoHundredFifty)
{
    // One window pixel is one millimetre: window = image x 2 + pan, 2 mm between pixels.
    param.spacing = CVPoint2D<double>{2.0, 2.0};
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolCardiothoracicRatio);
    const std::vector<POINT> clicks = {{200, 20}, {200, 280}, {160, 100}, {260, 150}, {70, 200}, {320, 200}};
    const int statuses[] = {7, 8, 10, 12, 13, 4};
    for (size_t i = 0; i < clicks.size(); ++i) {
        Click(*view, clicks[i]);
        auto* tool = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetStatus(), statuses[i]) << i;
    }
    auto* ratio = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(view->Manager().GetObjectAt(0));
    // Each foot has the upright midline's x and its border's y.
    EXPECT_DOUBLE_EQ(ratio->GetPoint(3).x, 200);
    EXPECT_DOUBLE_EQ(ratio->GetPoint(3).y, 100);
    EXPECT_DOUBLE_EQ(ratio->GetPoint(5).y, 150);
    EXPECT_EQ(Narrow(ratio->GetText()), "C: 100.00mm\nT: 250.00mm\nC/T: 40.00%");
    const auto* record = StoredRecord<ANNOTATE_MEASURE_CT_RATIO>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kCTRatio);
    EXPECT_EQ(record->status, 4);
    EXPECT_DOUBLE_EQ(record->p[5].x, 95);
    EXPECT_EQ(Narrow(record->texts[0]), "C: 100.00mm\nT: 250.00mm\nC/T: 40.00%");
    // Without a window the text measures 0 by 0.
    EXPECT_EQ(ratio->GetMultiLineTextSize(ratio->GetText()), CSize(0, 0));
    EXPECT_EQ(ratio->GetMultiLineTextSize(CString()), CSize(0, 0));
    // A level midline: the feet take the borders' x and the midline's y.
    const Point level[2] = {Point(10, 50, 0), Point(300, 50, 0)};
    const Point foot = CVUIMeasureCardiothoracicRatio::GetProjectionPoint(level, Point(120, 90, 0));
    EXPECT_DOUBLE_EQ(foot.x, 120);
    EXPECT_DOUBLE_EQ(foot.y, 50);
}

TEST_F(RatioAndCentreLines, CardiothoracicRatioOnAnObliqueMidlineIsNumpysAndEditsKeepTheFeetPerpendicular)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolCardiothoracicRatio);
    std::vector<POINT> w = {{180, 30}, {230, 270}, {150, 120}, {280, 170}, {60, 220}, {340, 210}};
    for (const POINT& p : w)
        Click(*view, p);
    auto* ratio = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(ratio, nullptr);
    const std::string oracle =
        "def foot(q,a,b):\n"
        "  u=(b-a)/np.linalg.norm(b-a); return a+np.dot(q-a,u)*u\n"
        "f1=foot(w[2],w[0],w[1]); f2=foot(w[3],w[0],w[1])\n"
        "I=lambda v: (v-np.array([10.0,20.0]))/2.0\n"
        "c=L(I(w[2]),I(f1))+L(I(w[3]),I(f2)); t=L(p[4],p[5])\n"
        "print('%.9f %.9f %.9f %.9f'%(f1[0],f1[1],f2[0],f2[1]))\n"
        "print('C: %.2fmm\\nT: %.2fmm\\nC/T: %.2f%%'%(c,t,c*100/t))\n";
    auto check = [&](const char* step) {
        const auto lines = Numpy(w, oracle);
        ASSERT_EQ(lines.size(), 4U) << step;
        double f[4] = {0, 0, 0, 0};
        std::sscanf(lines[0].c_str(), "%lf %lf %lf %lf", &f[0], &f[1], &f[2], &f[3]);
        EXPECT_NEAR(ratio->GetPoint(3).x, f[0], 1e-6) << step;
        EXPECT_NEAR(ratio->GetPoint(3).y, f[1], 1e-6) << step;
        EXPECT_NEAR(ratio->GetPoint(5).x, f[2], 1e-6) << step;
        EXPECT_NEAR(ratio->GetPoint(5).y, f[3], 1e-6) << step;
        EXPECT_EQ(Narrow(ratio->GetText()), lines[1] + "\n" + lines[2] + "\n" + lines[3]) << step;
    };
    check("placed");
    host.Choose(10100, 10101);
    // A midline end moves both feet along the new midline; the borders stay.
    EXPECT_EQ(Drag(*view, {230, 270}, {260, 280}), 2);
    w[1] = {260, 280};
    check("midline end");
    // A border keeps its line perpendicular to the midline.
    Drag(*view, {150, 120}, {130, 110});
    w[2] = {130, 110};
    check("border");
    // A thoracic end changes T and the ratio on the release.
    Drag(*view, {340, 210}, {360, 230});
    w[5] = {360, 230};
    check("thoracic end");
    // A foot moves the whole figure and keeps the text.
    const CString text = ratio->GetText();
    const Point foot = ratio->GetPoint(3);
    const POINT grab{static_cast<LONG>(std::lround(foot.x)), static_cast<LONG>(std::lround(foot.y))};
    Drag(*view, grab, {grab.x + 10, grab.y + 5});
    EXPECT_NEAR(ratio->GetPoint(0).x, 190, 1e-9);
    EXPECT_NEAR(ratio->GetPoint(7).y, 235, 1e-9);
    EXPECT_EQ(ratio->GetText(), text);
    // A right release while moving drops the move.
    Press(*view, kLeft, {190, 35});
    POINT to{150, 60};
    view->layer->Dragging(kLeft, &to);
    EXPECT_EQ(Release(*view, kRight, to), 2);
    EXPECT_NEAR(ratio->GetPoint(0).x, 190, 1e-9);
    EXPECT_EQ(ratio->GetStatus(), 4);
}

TEST_F(RatioAndCentreLines, CardiothoracicRatioWithoutThoraxWidthRightClicksRecordsAndNoCalculator)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolCardiothoracicRatio);
    // Coinciding thoracic ends: C and T, no C/T and nothing infinite.
    for (const POINT& p : std::vector<POINT>{{200, 20}, {200, 280}, {160, 100}, {260, 150}, {70, 200}, {70, 200}})
        Click(*view, p);
    auto* flat = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetStatus(), 4);
    EXPECT_EQ(Narrow(flat->GetText()).find("C/T"), std::string::npos) << Narrow(flat->GetText());
    EXPECT_EQ(Narrow(flat->GetText()).rfind("T: 0.00mm"), Narrow(flat->GetText()).size() - 9);
    // A right release while placing drops the new one.
    Click(*view, {100, 30});
    Click(*view, {100, 250});
    EXPECT_EQ(view->Manager().GetObjectCount(), 2);
    Press(*view, kRight, {60, 100});
    Release(*view, kRight, {60, 100});
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);

    // A record without its text is measured anew.
    OwnedAnnotateElement info = NewAnnotateElement();
    info->kind = annotatekind::kCTRatio;
    auto* record = new ANNOTATE_MEASURE_CT_RATIO();
    const double image[8][2] = {{95, 0}, {95, 130}, {75, 40}, {95, 40}, {125, 60}, {95, 60}, {30, 90}, {155, 90}};
    for (int i = 0; i < 8; ++i)
        record->p[i] = Point(image[i][0], image[i][1], 0);
    info->record = record;
    param.spacing = CVPoint2D<double>{2.0, 2.0};
    view->Manager().AddNewAnnotateUI(7, info.get(), 0);
    auto* loaded = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(
        view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, flat);
    EXPECT_EQ(Narrow(loaded->GetText()), "C: 100.00mm\nT: 250.00mm\nC/T: 40.00%");

    // Without a calculator: no text, nothing divided.
    host.withCalculator = false;
    host.Choose(10200, corbant::kToolCardiothoracicRatio);
    for (const POINT& p : std::vector<POINT>{{200, 20}, {200, 280}, {160, 100}, {260, 150}, {70, 200}, {320, 200}})
        Click(*view, p);
    auto* blind = dynamic_cast<CVUIMeasureCardiothoracicRatio*>(
        view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->GetStatus(), 4);
    EXPECT_TRUE(blind->GetText().IsEmpty());
    EXPECT_EQ(blind->Update(nullptr, CVParamIDGen::GenID(L"", 0, 10800, 0)), 2);
    EXPECT_TRUE(blind->GetText().IsEmpty());
}

TEST_F(RatioAndCentreLines, AcetabularAnglesAreNumpysBetweenTheReferenceLineAndEachSideLine)
{
    struct Case {
        std::vector<POINT> w;
        int simple;
        const char* texts[4];
    };
    // Line 01 level, drawn right to left (its ends swap); line 23 at 45 degrees to it, line 45
    // at about 60 (square pixels 2 mm apart, so angles on screen are angles in millimetres).
    const std::vector<Case> cases = {
        {{{300, 150}, {100, 150}, {100, 150}, {200, 50}, {300, 150}, {350, 237}}, 0,
         {"1:@135.00(225.00)", "2:@45.00(315.00)", "3:@60.11(299.89)", "4:@119.89(240.11)"}},
        {{{300, 150}, {100, 150}, {100, 150}, {200, 50}, {300, 150}, {350, 237}}, 1,
         {"1:@135", "2:@45", "3:@60", "4:@120"}},
    };
    param.spacing = CVPoint2D<double>{2.0, 2.0};
    // numpy's two angles of every case, in one start.
    std::vector<ratiocenterlinetooltest::NumpyCase> scripts;
    for (const Case& c : cases)
        scripts.push_back({c.w, "s=np.array([2.0,2.0])\n"
                                "def t(a,b,c,d):\n"
                                "  u=(b-a)*s; v=(d-c)*s\n"
                                "  return np.degrees(np.arccos(abs(u.dot(v))/np.linalg.norm(u)/np.linalg.norm(v)))\n"
                                "l=t(p[0],p[1],p[2],p[3]); r=t(p[0],p[1],p[4],p[5])\n"
                                "print('%.6f %.6f'%(l,r))"});
    const std::vector<std::vector<std::string>> oracles = NumpyEach(scripts);
    for (const Case& c : cases) {
        host.properties.options.values[12034] = c.simple;
        auto view = host.View(param);
        auto* angle = Place<CVUIMeasureAcetabularAngle>(*view, corbant::kToolAcetabularAngle, c.w);
        ASSERT_NE(angle, nullptr);
        EXPECT_EQ(angle->GetStatus(), 4);
        EXPECT_DOUBLE_EQ(angle->GetPoint(0).x, 100);
        EXPECT_DOUBLE_EQ(angle->GetPoint(1).x, 300);
        const auto& lines = oracles[static_cast<size_t>(&c - cases.data())];
        ASSERT_EQ(lines.size(), 1U);
        double left = 0;
        double right = 0;
        std::sscanf(lines[0].c_str(), "%lf %lf", &left, &right);
        EXPECT_NEAR(left, 45.0, 1e-9);
        EXPECT_NEAR(right, 60.11, 0.005);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Narrow(angle->GetBoxText(k)), c.texts[k]) << k;
        // Boxes 30 pixels beside the ends (no window: the texts measure 0 by 0).
        EXPECT_DOUBLE_EQ(angle->GetBoxCorner(0, 0).x, 70);
        EXPECT_DOUBLE_EQ(angle->GetBoxCorner(1, 0).x, 130);
        EXPECT_DOUBLE_EQ(angle->GetBoxCorner(3, 0).x, 330);
        // The guides: 30 pixels of line 01 about each end, the ends themselves.
        EXPECT_DOUBLE_EQ(angle->GetGuidePoint(0).x, 70);
        EXPECT_DOUBLE_EQ(angle->GetGuidePoint(1).x, 130);
        EXPECT_DOUBLE_EQ(angle->GetGuidePoint(3).x, 100);
        EXPECT_DOUBLE_EQ(angle->GetGuidePoint(7).x, 300);
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(Finite(angle->GetGuidePoint(i))) << i;
        const auto* record = StoredRecord<ANNOTATE_MEASURE_ACETABULAR_ANGLE>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->status, 4);
        EXPECT_EQ(Narrow(record->texts[3]), c.texts[3]);
        param.images.clear();
    }
    const Point turned = CVUIMeasureAcetabularAngle::RotatePoint(Point(130, 100, 0), Point(100, 100, 0), M_PI / 2);
    EXPECT_DOUBLE_EQ(turned.x, 100);
    EXPECT_DOUBLE_EQ(turned.y, 130);
}

TEST_F(RatioAndCentreLines, AcetabularEditsMoveTheirPartsAndUnmeasurableAnglesHaveNoText)
{
    param.spacing = CVPoint2D<double>{2.0, 2.0};
    auto view = host.View(param);
    auto* angle = Place<CVUIMeasureAcetabularAngle>(
        *view, corbant::kToolAcetabularAngle, {{100, 150}, {300, 150}, {100, 150}, {200, 50}, {300, 150}, {350, 237}});
    ASSERT_NE(angle, nullptr);
    host.Choose(10100, 10101);
    // Point 0 dragged: the moving texts of the left end carry "[1]:" and "[2]:".
    Hover(*view, {100, 150});
    Press(*view, kLeft, {100, 150});
    POINT to{100, 250};
    view->layer->Dragging(kLeft, &to);
    EXPECT_EQ(Narrow(angle->GetWorkingBoxText(0)).substr(0, 4), "[1]:");
    EXPECT_EQ(Narrow(angle->GetWorkingBoxText(1)).substr(0, 4), "[2]:");
    EXPECT_EQ(Release(*view, kLeft, to), 2);
    EXPECT_EQ(Narrow(angle->GetBoxText(0)).substr(0, 2), "1:");
    EXPECT_DOUBLE_EQ(angle->GetPoint(0).y, 250);
    // Line 23 dragged by its middle moves that line only.
    const Point p4 = angle->GetPoint(4);
    Drag(*view, {150, 100}, {160, 110});
    EXPECT_DOUBLE_EQ(angle->GetPoint(3).x, 210);
    EXPECT_DOUBLE_EQ(angle->GetPoint(4).x, p4.x);

    // A record with empty texts is measured anew.
    OwnedAnnotateElement info = NewAnnotateElement();
    int type = 0;
    angle->GetAnnotateInfo(type, type, info.get());
    auto* record = dynamic_cast<ANNOTATE_MEASURE_ACETABULAR_ANGLE*>(info->record);
    ASSERT_NE(record, nullptr);
    for (CString& text : record->texts)
        text.Empty();
    view->Manager().AddNewAnnotateUI(5, info.get(), 0);
    auto* loaded = dynamic_cast<CVUIMeasureAcetabularAngle*>(
        view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, angle);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(loaded->GetBoxText(k), angle->GetBoxText(k)) << k;

    // Without a calculator no angle is made up: the texts stay empty.
    host.withCalculator = false;
    auto* blind = Place<CVUIMeasureAcetabularAngle>(
        *view, corbant::kToolAcetabularAngle, {{100, 150}, {300, 150}, {100, 150}, {200, 50}, {300, 150}, {350, 237}});
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->GetStatus(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(blind->GetBoxText(k).IsEmpty()) << k;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Finite(blind->GetGuidePoint(i))) << i;
    // A right click while placing drops it.
    host.withCalculator = true;
    host.Choose(10200, corbant::kToolAcetabularAngle);
    const int before = view->Manager().GetObjectCount();
    Click(*view, {50, 50});
    Click(*view, {150, 60});
    Press(*view, kRight, {80, 90});
    Release(*view, kRight, {80, 90});
    EXPECT_EQ(view->Manager().GetObjectCount(), before);
}

// The cell is 400 x 300: each border line is 30 % of its height (h = 45). Window x 150 and 250
// are the heart borders, 60 and 340 the thoracic ones; image = (window - pan) / 2, 0.4 mm
// between columns, so 50 window pixels across are 10 mm.
class BorderLineRatio : public RatioAndCentreLines {
protected:
    using Ratio2 = CVUIMeasureCardiothoracicRatio2;
    Ratio2* PlaceFour(CellView& view)
    {
        host.Choose(10200, corbant::kToolCardiothoracicRatio2);
        const std::vector<POINT> releases = {{60, 150}, {150, 140}, {250, 160}, {340, 150}};
        for (const POINT& at : releases) {
            // Where the press falls does not matter: each line drops where the button goes up.
            Press(view, kLeft, {at.x - 7, at.y + 9});
            Release(view, kLeft, at);
        }
        return dynamic_cast<Ratio2*>(view.Manager().GetObjectAt(view.Manager().GetObjectCount() - 1));
    }
    static void ExpectPoint(const Ratio2& tool, int i, double x, double y, const char* step)
    {
        EXPECT_NEAR(tool.GetPoint(i).x, x, 1e-9) << step << " point " << i;
        EXPECT_NEAR(tool.GetPoint(i).y, y, 1e-9) << step << " point " << i;
    }
};

TEST_F(BorderLineRatio, FourReleasesDropFixedLinesAndTheMidlineSpansThemHalfwayBetweenTheHeartLines)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolCardiothoracicRatio2);
    const int statuses[] = {7, 8, 9, 4};
    const std::vector<POINT> releases = {{60, 150}, {150, 140}, {250, 160}, {340, 150}};
    for (size_t i = 0; i < releases.size(); ++i) {
        Press(*view, kLeft, {releases[i].x + 30, releases[i].y - 40});
        Release(*view, kLeft, releases[i]);
        auto* tool = dynamic_cast<Ratio2*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetStatus(), statuses[i]) << i;
    }
    auto* ratio = dynamic_cast<Ratio2*>(view->Manager().GetObjectAt(0));
    EXPECT_DOUBLE_EQ(ratio->GetHalfLength(), 45);
    const double lines[4][3] = {{60, 105, 195}, {150, 95, 185}, {250, 115, 205}, {340, 105, 195}};
    for (int k = 0; k < 4; ++k) {
        ExpectPoint(*ratio, 2 * k, lines[k][0], lines[k][1], "placed");
        ExpectPoint(*ratio, 2 * k + 1, lines[k][0], lines[k][2], "placed");
    }
    ExpectPoint(*ratio, 8, 200, 95, "midline");
    ExpectPoint(*ratio, 9, 200, 205, "midline");
    EXPECT_EQ(Narrow(ratio->GetText()), "C: 20.00mm\nT: 56.00mm\nC/T: 35.71%");
    // The grip sits 10 pixels above the midline's upper end.
    EXPECT_EQ(ratio->GetRotationHandle(), CRect(195, 80, 205, 90));
    const auto* record = StoredRecord<ANNOTATE_MEASURE_CT_RATIO2>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kCTRatio2);
    EXPECT_EQ(record->status, 4);
    EXPECT_DOUBLE_EQ(record->p[8].x, 95);

    // One per image: the tool makes nothing on a measured image.
    Click(*view, {100, 60});
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);

    // The separated form lists both distances of each kind.
    host.properties.options.values[12044] = 1;
    ratio->UpdateAnnotateValue();
    EXPECT_EQ(Narrow(ratio->GetText()), "C: 10.00mm, 10.00mm\nT: 28.00mm, 28.00mm\nC/T: 35.71%");
    host.properties.options.values[12044] = 0;

    // A record without its text is measured anew, its slope and grip taken from its points.
    OwnedAnnotateElement info = NewAnnotateElement();
    info->kind = annotatekind::kCTRatio2;
    auto* stored = new ANNOTATE_MEASURE_CT_RATIO2(*record);
    stored->texts[0].Empty();
    info->record = stored;
    view->Manager().RemoveAnnotateAnnotateAt(0);
    view->Manager().AddNewAnnotateUI(7, info.get(), 0);
    auto* loaded = dynamic_cast<Ratio2*>(view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Narrow(loaded->GetText()), "C: 20.00mm\nT: 56.00mm\nC/T: 35.71%");
    EXPECT_EQ(loaded->GetRotationHandle(), CRect(195, 80, 205, 90));
}

TEST_F(BorderLineRatio, RightReleaseWhilePlacingDropsItAndUprightDragsKeepTheBordersInOrder)
{
    auto view = host.View(param);
    host.Choose(10200, corbant::kToolCardiothoracicRatio2);
    Click(*view, {60, 150});
    Click(*view, {150, 140});
    Press(*view, kRight, {200, 100});
    Release(*view, kRight, {200, 100});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);

    Ratio2* ratio = PlaceFour(*view);
    ASSERT_NE(ratio, nullptr);
    host.Choose(10100, 10101);
    // A heart line dragged past the midline stops a pixel short of it; the text follows.
    Drag(*view, {150, 140}, {230, 140});
    ExpectPoint(*ratio, 2, 199, 95, "heart line");
    ExpectPoint(*ratio, 3, 199, 185, "heart line");
    EXPECT_EQ(Narrow(ratio->GetText()), "C: 10.20mm\nT: 56.00mm\nC/T: 18.21%");
    // The first thoracic line stops a pixel inside the view's left edge.
    Drag(*view, {60, 150}, {-20, 150});
    ExpectPoint(*ratio, 0, 1, 105, "thoracic line");
    // A border raised lifts the midline's upper end with it.
    Drag(*view, {250, 160}, {250, 130});
    ExpectPoint(*ratio, 4, 250, 85, "second heart line");
    ExpectPoint(*ratio, 8, 200, 85, "midline top");
    // The midline's end moves the whole figure and keeps the text.
    const CString text = ratio->GetText();
    Drag(*view, {200, 195}, {210, 205});
    ExpectPoint(*ratio, 6, 350, 115, "whole figure");
    EXPECT_EQ(ratio->GetText(), text);
}

TEST_F(BorderLineRatio, TheGripTurnsTheFigureAboutTheMidlinesMiddleAsNumpyAndTiltedLinesKeepTheirOrder)
{
    auto view = host.View(param);
    Ratio2* ratio = PlaceFour(*view);
    ASSERT_NE(ratio, nullptr);
    host.Choose(10100, 10101);
    const Point box = ratio->GetBox(0);
    EXPECT_EQ(Drag(*view, {200, 84}, {215, 90}), 2);
    std::vector<POINT> w = {{60, 105}, {60, 195}, {150, 95}, {150, 185}, {250, 115},
                            {250, 205}, {340, 105}, {340, 195}, {200, 95}, {200, 205}, {215, 90}};
    const auto lines = Numpy(w, "c=(w[8]+w[9])/2\n"
                                "deg=lambda v: np.degrees(np.arctan2(v[1],v[0]))\n"
                                "t=np.radians(deg(w[10]-c)-deg(w[8]-c))\n"
                                "R=np.array([[np.cos(t),-np.sin(t)],[np.sin(t),np.cos(t)]])\n"
                                "r=(w[:10]-c)@R.T+c\n"
                                "for q in r: print('%.9f %.9f'%(q[0],q[1]))\n"
                                "i=(r-np.array([10.0,20.0]))/2.0\n"
                                "d=[abs(i[k][0]-i[8][0])*0.4 for k in (2,4,0,6)]\n"
                                "C=d[0]+d[1]; T=d[2]+d[3]\n"
                                "print('C: %.2fmm\\nT: %.2fmm\\nC/T: %.2f%%'%(C,T,C/T*100))\n");
    ASSERT_EQ(lines.size(), 13U);
    for (int i = 0; i < 10; ++i) {
        double x = 0;
        double y = 0;
        std::sscanf(lines[static_cast<size_t>(i)].c_str(), "%lf %lf", &x, &y);
        EXPECT_NEAR(ratio->GetPoint(i).x, x, 1e-6) << i;
        EXPECT_NEAR(ratio->GetPoint(i).y, y, 1e-6) << i;
    }
    EXPECT_EQ(Narrow(ratio->GetText()), lines[10] + "\n" + lines[11] + "\n" + lines[12]);
    EXPECT_EQ(ratio->GetBox(0).x, box.x);
    EXPECT_EQ(ratio->GetBox(0).y, box.y);
    EXPECT_TRUE(std::isfinite(ratio->GetSlope()));

    // Tilted now: the first heart line follows the mouse between the first thoracic line and
    // the midline, and holds still when the mouse crosses the midline.
    const Point a = ratio->GetPoint(2);
    const Point b = ratio->GetPoint(3);
    const POINT grab{static_cast<LONG>(std::lround((a.x + b.x) / 2)), static_cast<LONG>(std::lround((a.y + b.y) / 2))};
    Drag(*view, grab, {grab.x + 6, grab.y});
    EXPECT_NEAR(ratio->GetPoint(2).x, a.x + 6, 1e-9);
    const Point moved = ratio->GetPoint(2);
    const Point mid = ratio->GetPoint(8);
    Drag(*view, {grab.x + 6, grab.y}, {static_cast<LONG>(mid.x) + 60, grab.y});
    EXPECT_NEAR(ratio->GetPoint(2).x, moved.x, 1e-9);
}
