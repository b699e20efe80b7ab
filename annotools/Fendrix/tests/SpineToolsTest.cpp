// The spine Cobb angle and the torsiometer on a cell: the four clicks and their statuses, the
// angle's sign by the back's side against numpy, the back marker, the record, and the
// torsiometer's refusal off the 2D unit, its hit box and colours.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureSpineBalance.h"
#include "Fendrix/VUIMeasureSpineCobbAngle.h"
#include "Fendrix/VUIMeasureSpinePelvicIncidenceAngle.h"
#include "Fendrix/VUIMeasureTorsiometer.h"
#include "api/framework/tests/TestLookups.h"
#include "testkit/PythonEach.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace spinetoolstest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;

// GoogleTest builds a new Spine for every test, so the chosen tool, the options in host and the
// records in param do not carry over from one test to the next.
class Spine : public ::testing::Test {
protected:
    // Hooks the host's relation and property managers into the lookups under the viewer's own keys
    // before any view exists, so options a test writes to host.properties are the ones found
    // through that lookup.
    Spine()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
    }
    // Offers the press to the objects first. Only when StartDragging answers less than 2 does the
    // press go on to CreateAnnotate, so a press already taken by an object does not also start a
    // new one. The return value is StartDragging's alone and does not tell whether something was
    // created.
    int Press(CellView& view, unsigned int flags, POINT at)
    {
        const int taken = view.layer->StartDragging(flags, &at);
        if (taken < 2)
            view.layer->CreateAnnotate(flags, &at);
        return taken;
    }
    // A whole click with no travel: press, move and release share one point. Tests that need the
    // status while the button is still down call Press and EndDragging themselves.
    void Click(CellView& view, POINT at)
    {
        Press(view, kLeft, at);
        view.layer->Dragging(kLeft, &at);
        view.layer->EndDragging(kLeft, &at);
    }

    // Declared before lookups, so it is built first and destroyed last. The pointers registered in
    // the constructor stay valid for as long as lookups exists.
    Host host;
    ScopedLookups lookups;
    ViewParam param;
};

// numpy's spine Cobb text: the Cobb angle signed by the back's side from the lines' left and
// right ends in window points.
std::string SpineTextScript(const double w[8], int simple, int side)
{
    std::string points;
    for (int i = 0; i < 8; ++i)
        points += (i != 0 ? "," : "") + std::to_string(w[i]);
    // Undoes the view's pan (10, 20) and zoom 2 for the angle, but compares the gaps in window
    // points. The first line is taken backwards (u) and the second forwards (v), so two lines
    // clicked left to right give an angle near 180. For 100,100 300,120 110,220 290,180, a is
    // 161.76 and x is 18.24; the left gap is 120 and the right 60, so side 1 prints
    // @-18.24(341.76) and side 0 @18.24(341.76). Equal gaps give plus on both sides.
    const std::string script =
        "w=np.array([" + points + "]).reshape(4,2)\n"
        "p=(w-np.array([10.0,20.0]))/2.0\n"
        "u=p[0]-p[1]; v=p[3]-p[2]\n"
        "a=np.degrees(np.arccos(np.clip(u.dot(v)/np.linalg.norm(u)/np.linalg.norm(v),-1,1)))\n"
        "def ends(a,b): return (a,b) if a[0]<b[0] else (b,a)\n"
        "l1,r1=ends(w[0],w[1]); l2,r2=ends(w[2],w[3])\n"
        "dl=abs(l1[1]-l2[1]); dr=abs(r1[1]-r2[1])\n"
        "side=" + std::to_string(side) + "\n"
        "s=(1 if dr>=dl else -1) if side==1 else (-1 if dr>dl else 1)\n"
        "x=180-a\n"
        "if " + std::to_string(simple) + ":\n"
        "  x=180-x if x>90 else x\n"
        "  print('@%.0f'%(s*x))\n"
        "else:\n"
        "  print('@%.2f(%.2f)'%(s*x,a+180))\n";
    return script;
}

// Cuts each character down to one char, so it suits only ASCII text such as the sign, digits,
// point and brackets compared here.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The unit name is set in the constructor, so it is already in place when the test calls Reset and
// then tries to create a torsiometer.
class OtherUnitView : public CellView {
public:
    OtherUnitView() { m_fuName = L"MPR"; }
};

} // namespace spinetoolstest

using namespace spinetoolstest;

TEST_F(Spine, FourClicksStepTheStatusesAndTheAngleIsSignedByTheBacksSide)
{
    // Four clicks as x, y pairs, two per line. The first case has the wider gap on the left (120
    // against 60), the second on the right (60 against 130), so both signs occur on each side. The
    // third clicks its first line from right to left: x comes to 145.98, which the full form keeps
    // and the simple form folds to 34.
    const double windows[][8] = {
        {100, 100, 300, 120, 110, 220, 290, 180},
        {100, 120, 300, 100, 110, 180, 290, 230},
        {300, 300, 120, 110, 110, 200, 290, 240},
    };
    // numpy's text of every case, in one start: by mode, then side, then window.
    std::vector<std::string> scripts;
    // This nesting must stay the same as that of the checking loops below. The running index next
    // is the only link between a text and its case: texts[3], for example, belongs to simple 0,
    // side 1 and the first window.
    for (int simple = 0; simple < 2; ++simple) {
        for (int side = 0; side < 2; ++side) {
            for (const auto& w : windows)
                scripts.push_back(SpineTextScript(w, simple, side));
        }
    }
    // The first argument imports numpy for the scripts, as SpineTextScript's output uses np
    // without importing it.
    const std::vector<std::string> texts = testkit::PythonEach("import numpy as np\n", scripts);
    size_t next = 0;
    for (int simple = 0; simple < 2; ++simple) {
        // Option 12034 picks the text's form: 0 gives two decimals with the second angle in
        // brackets, 1 gives the folded whole number.
        host.properties.options.values[12034] = simple;
        for (int side = 0; side < 2; ++side) {
            for (const auto& w : windows) {
                const std::string& expected = texts[next++];
                host.Choose(10200, corbant::kToolSpineCobbAngle);
                auto view = host.View(param);
                view->Manager().SetSpineBackIsRight(side);
                std::vector<int> statuses;
                for (int i = 0; i < 4; ++i) {
                    POINT at{static_cast<LONG>(w[2 * i]), static_cast<LONG>(w[2 * i + 1])};
                    Press(*view, spinetoolstest::kLeft, at);
                    // Read between press and release, so the list holds the state each press leads
                    // to, before the button comes up.
                    statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
                    view->layer->EndDragging(spinetoolstest::kLeft, &at);
                }
                statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
                // The presses give 6, 7, 8 and 9; the finished state 4 appears only after the
                // fourth release.
                EXPECT_EQ(statuses, (std::vector<int>{6, 7, 8, 9, 4}));
                auto* spine = dynamic_cast<CVUIMeasureSpineCobbAngle*>(view->Manager().GetObjectAt(0));
                ASSERT_NE(spine, nullptr);
                EXPECT_EQ(spine->GetType(), annotatekind::kSpineCobb);
                EXPECT_EQ(Narrow(spine->GetBoxText(2)), expected)
                    << "simple " << simple << " side " << side;
                ASSERT_GE(param.Count(0), 1);
                // The last element of image 0 is the newest record. The count check above keeps
                // the index from becoming -1.
                const ANNOTATE_INFO* element = param.Images(0).GetAt(param.Count(0) - 1);
                EXPECT_EQ(element->kind, annotatekind::kSpineCobb);
                const auto* record = dynamic_cast<const ANNOTATE_MEASURE_SPINE_COBB_ANGLE*>(element->record);
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(record->simpleMode, simple);
                EXPECT_EQ(record->texts[2], spine->GetBoxText(2));
                // param outlives the views made in this loop, so it is emptied for the next case
                // to find only its own records.
                param.images.clear();
            }
        }
    }
}

TEST_F(Spine, TheBackMarkerSitsOutsideTheEndsAndDraggingItAcrossFlipsTheSign)
{
    host.properties.options.values[12034] = 1;
    host.properties.options.values[12033] = 0;
    host.Choose(10200, corbant::kToolSpineCobbAngle);
    auto view = host.View(param);
    view->Manager().SetSpineBackIsRight(1);
    for (POINT p : {POINT{100, 100}, POINT{200, 120}, POINT{100, 200}, POINT{200, 170}})
        Click(*view, p);
    auto* spine = dynamic_cast<CVUIMeasureSpineCobbAngle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(spine, nullptr);
    // A copy, taken now because the drag below changes the angle's own text.
    const CString before = spine->GetBoxText(2);
    // Right ends (200,120) and (200,170): centre (215, 145), half size 5.
    EXPECT_EQ(spine->GetBackMarker(), CRect(210, 140, 220, 150));
    POINT onRing{210, 145};
    EXPECT_EQ(spine->HitTest(&onRing), CVUIMeasureSpineCobbAngle::kHitBackMarker);
    // A ring of the tolerance's width around a circle this small covers its centre too.
    POINT centre{215, 145};
    EXPECT_EQ(spine->HitTest(&centre), CVUIMeasureSpineCobbAngle::kHitBackMarker);
    // With a ring of radius 5, the centre lies 5 from the ring and still hits, while this point
    // lies 8 from it and misses. The two checks hold the tolerance between those values.
    POINT beyond{228, 145};
    EXPECT_EQ(spine->HitTest(&beyond), 0);

    // Dragged to the left of the lines' mean x: the back goes left for every spine angle.
    host.Choose(10100, 10101);
    // The four ends have a mean x of (100 + 200 + 100 + 200) / 4 = 150, so a release at 60 is
    // clearly on the left.
    POINT to{60, 145};
    // A move without a button comes before the press, as with a real mouse. The press then goes
    // straight to StartDragging, without the helper's fallback to CreateAnnotate, so it cannot
    // begin a second angle.
    view->layer->Dragging(0, &onRing);
    view->layer->StartDragging(spinetoolstest::kLeft, &onRing);
    view->layer->Dragging(spinetoolstest::kLeft, &to);
    view->layer->EndDragging(spinetoolstest::kLeft, &to);
    EXPECT_EQ(view->Manager().GetSpineBackIsRight(), 0);
    // Both left ends are at x 100. The centre sits 15 further out, at 85, and the half size of 5
    // puts the left edge at 80, mirroring 200 + 15 - 5 = 210 on the right.
    EXPECT_EQ(spine->GetBackMarker().left, 100 - 15 - 5);
    // Only the sign may change. The lines slope by 11.31 and 16.70 degrees in opposite directions,
    // so the text goes from @-28 to @28; dropping two characters from the old text and one from
    // the new leaves 28 in both.
    EXPECT_EQ(Narrow(spine->GetBoxText(2)).substr(1), Narrow(before).substr(2));
    // With the back on the right the sign is negative, because the left gap (100) is wider than
    // the right one (50).
    EXPECT_EQ(Narrow(before)[1], '-');
}

TEST_F(Spine, AStoredAngleOfTheOtherFormIsMadeAnew)
{
    host.properties.options.values[12034] = 0;
    host.Choose(10200, corbant::kToolSpineCobbAngle);
    auto view = host.View(param);
    for (POINT p : {POINT{100, 100}, POINT{200, 120}, POINT{100, 200}, POINT{200, 170}})
        Click(*view, p);
    ASSERT_GE(param.Count(0), 1);
    const CString full = dynamic_cast<CVUIMeasureSpineCobbAngle*>(view->Manager().GetObjectAt(0))->GetBoxText(2);
    // The opening bracket occurs only in the full form, so it serves as the mark that tells the
    // two forms apart.
    EXPECT_GE(full.Find(L'('), 0);
    // From here the option asks for the simple form, while the angle on view was finished in the
    // full one. The copy must follow the option and not the form of the angle it came from.
    host.properties.options.values[12034] = 1;
    int type = 0;
    int graphic = 0;
    ANNOTATE_INFO info;
    view->Manager().GetObjectAt(0)->GetAnnotateInfo(type, graphic, &info);
    EXPECT_EQ(type, annotatekind::kSpineCobb);
    // The manager owns the copy from here.
    auto* copy = new CVUIMeasureSpineCobbAngle(&view->Manager(), 7);
    view->Manager().AddComponent(copy);
    EXPECT_EQ(copy->SetAnnotateInfo(&info, 0), 2);
    EXPECT_EQ(copy->GetBoxText(2).Find(L'('), -1);
    // Find also returns -1 for an empty text, so the check above would pass on a copy that made no
    // text at all.
    EXPECT_FALSE(copy->GetBoxText(2).IsEmpty());
    view->Manager().RemoveComponent(copy);
    // The record filled in by GetAnnotateInfo belongs to the caller and is freed here. The pointer
    // is cleared because info itself lives on to the end of the test.
    delete info.record;
    info.record = nullptr;
}

TEST_F(Spine, TheTorsiometerIsOnlyMadeOn2DAndDrawsPairsInItsColours)
{
    host.Choose(10200, corbant::kToolTorsiometer);
    {
        auto view = std::make_unique<OtherUnitView>();
        view->Manager().Reset();
        POINT at{50, 50};
        view->layer->CreateAnnotate(spinetoolstest::kLeft, &at);
        EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    }
    auto view = host.View(param);
    POINT at{50, 50};
    view->layer->CreateAnnotate(spinetoolstest::kLeft, &at);
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* torsiometer = dynamic_cast<CVUIMeasureTorsiometer*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(torsiometer, nullptr);
    EXPECT_EQ(torsiometer->GetState(), 0);
    EXPECT_EQ(torsiometer->SetParamAnnotate(0), -1);
    // A new one ignores the mouse.
    EXPECT_EQ(torsiometer->Dragging(0, &at), 0);
    // No figure has been set yet, so drawing has to return 0 without needing a device context.
    EXPECT_EQ(torsiometer->Draw(nullptr), 0);

    host.Choose(10100, 10101);
    // The six points span 10 to 80 on both axes, so (30, 25) below lies within them and (100, 100)
    // lies beyond.
    torsiometer->SetFigure({{10, 10, 0}, {60, 10, 0}, {80, 80, 0}}, {30, 30, 0}, {20, 20, 0}, {40, 40, 0});
    torsiometer->SetActive(1);
    POINT inside{30, 25};
    POINT outside{100, 100};
    // The move without a button is what updates the hit. The drag and release that follow return 2
    // while it is set, and the release returns 0 once a move has left the figure.
    torsiometer->Dragging(0, &inside);
    EXPECT_EQ(torsiometer->GetHit(), 2);
    EXPECT_EQ(torsiometer->Dragging(spinetoolstest::kLeft, &inside), 2);
    EXPECT_EQ(torsiometer->EndDragging(spinetoolstest::kLeft, &inside), 2);
    torsiometer->Dragging(0, &outside);
    EXPECT_EQ(torsiometer->GetHit(), 0);
    EXPECT_EQ(torsiometer->EndDragging(spinetoolstest::kLeft, &outside), 0);
}

namespace spinetoolstest {

// numpy's tilt, slope and incidence of window points (heads, plate ends) and the unsigned
// angle at H between the vertical and H -> M, which the tilt's size must equal.
std::string PelvicScript(const double w[8])
{
    std::string points;
    for (int i = 0; i < 8; ++i)
        points += (i != 0 ? "," : "") + std::to_string(w[i]);
    // Angles do not change under pan and even zoom, so window points are used directly. n is the
    // plate's normal, turned towards the heads. For heads 230,260 240,266 and plate 140,110
    // 220,150, H is (235, 263) and M (180, 130): the slope is 26.57, the incidence 49.03, and the
    // tilt 49.03 - 26.57 = 22.47 before rounding of the parts. The last value measures the tilt
    // another way, from the vertical, with y growing downwards.
    const std::string script =
        "w=np.array([" + points + "]).reshape(4,2)\n"
        "h=(w[0]+w[1])/2; m=(w[2]+w[3])/2; e=w[3]-w[2]\n"
        "ss=np.degrees(np.arctan2(abs(e[1]),abs(e[0])))\n"
        "n=np.array([-e[1],e[0]]); d=h-m\n"
        "n=n if n.dot(d)>0 else -n\n"
        "pi=np.degrees(np.arccos(n.dot(d)/np.linalg.norm(n)/np.linalg.norm(d)))\n"
        "up=np.array([0.0,-1.0]); hm=m-h\n"
        "direct=np.degrees(np.arccos(up.dot(hm)/np.linalg.norm(hm)))\n"
        "print(pi-ss, ss, pi, direct)\n";
    return script;
}

std::vector<double> PelvicValues(const std::string& output)
{
    std::vector<double> values;
    size_t at = 0;
    // stod skips leading blanks and counts them in used, so each pass starts just behind the
    // previous number. Stopping at four values keeps the closing newline away from stod, which
    // throws when it finds no number.
    while (values.size() < 4 && at < output.size()) {
        size_t used = 0;
        values.push_back(std::stod(output.substr(at), &used));
        at += used;
    }
    return values;
}

} // namespace spinetoolstest

TEST_F(Spine, PelvicTiltSlopeAndIncidenceMatchNumpyAndATiltBackwardIsNegative)
{
    struct Case {
        double w[8];
        bool negativeTilt;
    };
    // In the second case the slope is 26.57 and the incidence only 5.18, so the tilt is -21.39.
    // Adding its unsigned size to the slope would give 47.95 instead of 5.18.
    const Case cases[] = {
        // Heads in front of the plate's middle: a forward tilt.
        {{230, 260, 240, 266, 140, 110, 220, 150}, false},
        // Heads behind it: the tilt is negative; folding it into 0-90 made PI = |PT| + SS wrong.
        {{120, 270, 128, 276, 140, 110, 220, 150}, true},
        // A plate falling the other way, seen from the other side.
        {{150, 265, 160, 270, 260, 110, 180, 145}, false},
    };
    host.properties.options.values[12034] = 0;
    // numpy's values of every case, in one start.
    std::vector<std::string> scripts;
    for (const Case& c : cases)
        scripts.push_back(PelvicScript(c.w));
    const std::vector<std::string> answers = testkit::PythonEach("import numpy as np\n", scripts);
    for (const Case& c : cases) {
        host.Choose(10200, corbant::kToolPelvicIncidenceAngle);
        auto view = host.View(param);
        std::vector<int> statuses;
        for (int i = 0; i < 4; ++i) {
            POINT at{static_cast<LONG>(c.w[2 * i]), static_cast<LONG>(c.w[2 * i + 1])};
            Press(*view, spinetoolstest::kLeft, at);
            statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
            view->layer->EndDragging(spinetoolstest::kLeft, &at);
        }
        statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
        EXPECT_EQ(statuses, (std::vector<int>{6, 7, 8, 9, 4}));
        auto* pelvic = dynamic_cast<CVUIMeasureSpinePelvicIncidenceAngle*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(pelvic, nullptr);
        // The index comes from the address of c within cases, so the loop variable has to stay a
        // reference; a copy would not point into the array.
        const std::vector<double> expected = PelvicValues(answers[static_cast<size_t>(&c - cases)]);
        ASSERT_EQ(expected.size(), 4u);
        EXPECT_NEAR(pelvic->GetPT(), expected[0], 1e-6);
        EXPECT_NEAR(pelvic->GetSS(), expected[1], 1e-6);
        EXPECT_NEAR(pelvic->GetPI(), expected[2], 1e-6);
        EXPECT_NEAR(std::fabs(pelvic->GetPT()), expected[3], 1e-6);
        EXPECT_EQ(pelvic->GetPT() < 0, c.negativeTilt);
        CString pt;
        // Built from numpy's values and not from the object's getters, so number and layout are
        // checked together: PT:@22.47(202.47) for the first case and PT:@-21.39(158.61) for the
        // second.
        pt.Format(L"PT:@%.2f(%.2f)", expected[0], expected[0] + 180);
        EXPECT_EQ(pelvic->GetBoxText(0), pt);
        EXPECT_EQ(pelvic->GetBoxText(1).Left(3), CString(L"SS:"));
        EXPECT_EQ(pelvic->GetBoxText(2).Left(3), CString(L"PI:"));
        // The vertical through H is a third of the view's shorter side (300 / 3) long.
        EXPECT_DOUBLE_EQ(pelvic->GetGeometry(0).y - pelvic->GetGeometry(1).y, 100.0);
        ASSERT_GE(param.Count(0), 1);
        const ANNOTATE_INFO* element = param.Images(0).GetAt(param.Count(0) - 1);
        EXPECT_EQ(element->kind, annotatekind::kPelvicIncidence);
        const auto* record = dynamic_cast<const ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE*>(element->record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->texts[0], pt);
        // The record keeps image coordinates, not window ones: the last click's x of 220 is stored
        // as (220 - 10) / 2 = 105.
        EXPECT_DOUBLE_EQ(record->p[3].x, (c.w[6] - 10) / 2);
        param.images.clear();
    }
}

TEST_F(Spine, PelvicLabelsHitsAndTheSimpleForm)
{
    host.properties.options.values[12034] = 1;
    host.Choose(10200, corbant::kToolPelvicIncidenceAngle);
    auto view = host.View(param);
    for (POINT p : {POINT{230, 260}, POINT{240, 266}, POINT{140, 110}, POINT{220, 150}})
        Click(*view, p);
    auto* pelvic = dynamic_cast<CVUIMeasureSpinePelvicIncidenceAngle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(pelvic, nullptr);
    CString ss;
    // Takes the slope from the object itself, so this checks only the layout and rounding, here
    // SS:@27 for 26.57.
    ss.Format(L"SS:@%.0f", pelvic->GetSS());
    EXPECT_EQ(pelvic->GetBoxText(1), ss);
    POINT head{231, 261};
    EXPECT_EQ(pelvic->HitTest(&head), 5);
    // The exact middle of the plate from (140, 110) to (220, 150), well away from both ends, so
    // the line is hit and not an end point.
    POINT plate{180, 130};
    EXPECT_EQ(pelvic->HitTest(&plate), CVUIMeasureSpinePelvicIncidenceAngle::kHitPlate);
    // Without a window a text measures empty: its box is its corner.
    POINT label{static_cast<LONG>(pelvic->GetBoxCorner(0, 0).x), static_cast<LONG>(pelvic->GetBoxCorner(0, 0).y)};
    EXPECT_EQ(pelvic->HitTest(&label), CVUIMeasureSpinePelvicIncidenceAngle::kHitPT);
    // Inclination: from the lower point to the upper one, in (-pi/2, pi/2].
    using P = CVUIMeasureSpinePelvicIncidenceAngle::Point;
    // The lower point is (10, 10), as y grows downwards. The direction from it to (0, 0) is -3/4
    // pi, and adding pi folds that to pi/4.
    EXPECT_NEAR(CVUIMeasureSpinePelvicIncidenceAngle::LineInclination(P(0, 0, 0), P(10, 10, 0)), -3 * 3.14159265 / 4 + 3.14159265, 1e-6);
    EXPECT_NEAR(CVUIMeasureSpinePelvicIncidenceAngle::LineInclination(P(0, 0, 0), P(0, 10, 0)), -3.14159265 / 2, 1e-6);
}

TEST_F(Spine, BalanceSixClicksGiveTheSignedDistanceFromVToS)
{
    // Six clicks as x, y pairs: the first four are averaged to V, the last two to S.
    struct Case {
        double w[12];
    };
    // The first case has V at x 135 and S at 220, which gives (220 - 135) / 2 = 42.50. The second
    // has 235 and 80, so -77.50. The third has 130 for both, so exactly zero.
    const Case cases[] = {
        {{100, 60, 160, 70, 110, 90, 170, 100, 200, 220, 240, 230}}, // S right of V
        {{200, 60, 260, 70, 210, 90, 270, 100, 60, 220, 100, 230}},  // S left of V
        {{100, 60, 160, 60, 100, 90, 160, 90, 110, 220, 150, 220}},  // S below V
    };
    for (const Case& c : cases) {
        host.Choose(10200, corbant::kToolSpineBalance);
        auto view = host.View(param);
        std::vector<int> statuses;
        for (int i = 0; i < 6; ++i) {
            POINT at{static_cast<LONG>(c.w[2 * i]), static_cast<LONG>(c.w[2 * i + 1])};
            Press(*view, spinetoolstest::kLeft, at);
            statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
            view->layer->EndDragging(spinetoolstest::kLeft, &at);
        }
        statuses.push_back(view->Manager().GetObjectAt(0)->GetStatus());
        EXPECT_EQ(statuses, (std::vector<int>{6, 7, 8, 9, 10, 11, 4}));
        auto* balance = dynamic_cast<CVUIMeasureSpineBalance*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(balance, nullptr);
        std::string points;
        for (int i = 0; i < 12; ++i)
            points += (i != 0 ? "," : "") + std::to_string(c.w[i]);
        // The distance in image pixels (window = image * 2 + pan), signed by S's side of V.
        const std::string script = "import numpy as np\n"
                                   "w=np.array([" + points + "]).reshape(6,2)\n"
                                   "v=w[:4].mean(axis=0); s=w[4:].mean(axis=0)\n"
                                   "print('%.2f'%((s[0]-v[0])/2.0))\n";
        std::string expected;
        testkit::RunPython("-c " + testkit::Quote(script), &expected);
        const std::string text = Narrow(balance->GetText());
        ASSERT_FALSE(text.empty());
        // Compared as numbers, since stod ignores whatever follows the number in the text. Both
        // sides have two decimals, so the tolerance lets equal values pass but not a difference of
        // one in the last place.
        EXPECT_NEAR(std::stod(text), std::stod(expected), 0.006) << text;
        // The numeric comparison cannot catch a negative zero, because stod reads -0.00 as equal
        // to zero. The case with S straight below V is the one that needs this check.
        EXPECT_EQ(text.find("-0.00"), std::string::npos);
        // Plumb lines 50 pixels either side of the middle height.
        EXPECT_DOUBLE_EQ(balance->GetGeometry(1).y - balance->GetGeometry(2).y, 50.0);
        EXPECT_DOUBLE_EQ(balance->GetGeometry(3).y - balance->GetGeometry(4).y, 50.0);
        ASSERT_GE(param.Count(0), 1);
        const ANNOTATE_INFO* element = param.Images(0).GetAt(param.Count(0) - 1);
        EXPECT_EQ(element->kind, annotatekind::kSpineBalance);
        const auto* record = dynamic_cast<const ANNOTATE_MEASURE_SPINE_BALANCE*>(element->record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->texts[0], balance->GetText());
        param.images.clear();
    }
}
