// The excavating circle and square on a 3D view of a test unit: shown by the tool notices,
// hovered and dragged, reset, and the surface points of a right press against numpy.
#include "SculptFixture.h"

#include "sculpt/VUISculptExcavatingEllipse.h"
#include "sculpt/VUISculptExcavatingRectangle.h"
#include "testkit/TestKit.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <fstream>
#include <sstream>

namespace excavating_test {

using namespace sculpttest;
namespace fs = std::filesystem;

constexpr unsigned int kLeft = 1, kRight = 2;

struct Sample {
    double x, y;
    int keep;
    CVVect4D front, surface;
};

class ExcavatingTools : public SculptWorld {
protected:
    ExcavatingTools()
    {
        // Volume to view: 150 pixels a unit about a corner, turned 20 degrees about y; depth z.
        const double c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);
        const CVMatrix4D turn(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
        const CVMatrix4D place(150, 0, 0, 30, 0, 150, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1);
        parameter.toView = place * turn;
    }
    template <class Tool>
    Tool* Add()
    {
        auto* tool = new Tool(&view);
        view.AddComponent(tool);
        return tool;
    }
    // Makes the tool current and tells it.
    void Choose(CVUIComponent* tool, unsigned int attribute)
    {
        group.tool = attribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(L"VR"), 0, attribute, 0));
    }
    std::vector<Sample> Oracle(const CVUISculptExcavatingShape& tool)
    {
        const std::string text = RunOracle("sculpt_oracle.py", [&](std::ostream& in) {
            in << tool.GetCentre().x << ' ' << tool.GetCentre().y << ' ' << tool.GetSize() << ' ' << parameter.zoom;
        });
        std::vector<Sample> samples;
        std::istringstream out(text);
        for (Sample s; out >> s.x >> s.y >> s.keep >> s.front.x >> s.front.y >> s.front.z >> s.surface.x >> s.surface.y >>
                        s.surface.z;)
            samples.push_back(s);
        return samples;
    }
    static bool Near(const CVVect4D& a, const CVVect4D& b)
    {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
    }

};

TEST_F(ExcavatingTools, ShownOnlyWhileTheirToolIsCurrent)
{
    auto* circle = Add<CVUISculptExcavatingEllipse>();
    EXPECT_FALSE(circle->IsVisible());
    EXPECT_FALSE(circle->IsEnabled());
    EXPECT_EQ(circle->GetCentre(), CPoint(100, 80));
    POINT p{100, 80};
    EXPECT_EQ(circle->StartDragging(kLeft, &p), 0);
    Choose(circle, CVUISculptExcavatingEllipse::kAttribute);
    EXPECT_TRUE(circle->IsVisible());
    EXPECT_TRUE(circle->IsEnabled());
    EXPECT_EQ(circle->StartDragging(kLeft, &p), 2);
    // Another tool of the group: hidden and reset.
    group.tool = CVUISculptExcavatingRectangle::kAttribute;
    EXPECT_EQ(circle->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10300, 0)), 2);
    EXPECT_FALSE(circle->IsVisible());
    EXPECT_EQ(circle->StartDragging(kLeft, &p), 0);
    // A view without a state group ignores everything.
    group.tool = CVUISculptExcavatingEllipse::kAttribute;
    states.RemoveStateVariable(&group);
    EXPECT_EQ(circle->StartDragging(kLeft, &p), 0);
    EXPECT_EQ(circle->KeyDown(27, 1, 0), 0);
    states.AddStateVariable(&group, CString(L"VR"));
}

TEST_F(ExcavatingTools, NoticesTheyIgnoreAndTheResetRequest)
{
    auto* square = Add<CVUISculptExcavatingRectangle>();
    Choose(square, CVUISculptExcavatingRectangle::kAttribute);
    for (const unsigned int number : {10103u, 10105u, 12345u})
        EXPECT_EQ(square->Update(nullptr, CVParamIDGen::GenID(CString(), 0, number, 0)), 0) << number;
    POINT p{100, 80};
    square->Dragging(0, &p);
    square->StartDragging(kLeft, &p);
    POINT q{130, 90};
    square->Dragging(kLeft, &q);
    ASSERT_EQ(square->GetCentre(), CPoint(130, 90));
    // A reset request for another view changes nothing; for this one it resets.
    parameter.resetFlag = 1;
    parameter.resetView = kViewId + 1;
    EXPECT_EQ(square->Update(nullptr, 45009), 2);
    EXPECT_EQ(square->GetCentre(), CPoint(130, 90));
    parameter.resetView = kViewId;
    EXPECT_EQ(square->Update(nullptr, 45009), 2);
    EXPECT_EQ(square->GetCentre(), CPoint(100, 80));
    // Re-projection puts the shape back on its anchor after the view turned.
    parameter.toView = CVMatrix4D(1, 0, 0, 7, 0, 1, 0, -3, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
    EXPECT_EQ(square->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10101, 0)), 2);
    EXPECT_EQ(square->GetCentre(), CPoint(107, 77));
    relations.parameter = nullptr;
    EXPECT_EQ(square->Update(nullptr, 45009), 0);
}

TEST_F(ExcavatingTools, HoverDragAndEscape)
{
    auto* circle = Add<CVUISculptExcavatingEllipse>();
    Choose(circle, CVUISculptExcavatingEllipse::kAttribute);
    struct Hit {
        POINT p;
        int hit;
    };
    for (const Hit& h : {Hit{{110, 80}, 0}, Hit{{109, 80}, 1}, Hit{{100, 70}, 0}, Hit{{93, 73}, 1}}) {
        POINT p = h.p;
        EXPECT_EQ(circle->HitTest(&p), h.hit) << p.x << "," << p.y;
    }
    auto* square = Add<CVUISculptExcavatingRectangle>();
    for (const Hit& h : {Hit{{90, 70}, 1}, Hit{{110, 80}, 0}, Hit{{109, 89}, 1}, Hit{{100, 90}, 0}}) {
        POINT p = h.p;
        square->Show(1);
        EXPECT_EQ(square->HitTest(&p), h.hit) << p.x << "," << p.y;
    }
    // Drawn: a green circle of the sculpt size about the view's centre, the hover colour while
    // the pointer is over it.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 160);
    CBitmap* old = dc.SelectObject(&bitmap);
    auto ring = [&] {
        dc.FillSolidRect(0, 0, 200, 160, RGB(0, 0, 0));
        EXPECT_EQ(circle->Draw(&dc), 0);
        std::map<COLORREF, int> colours;
        for (int x = 85; x < 116; ++x)
            ++colours[dc.GetPixel(x, 80)];
        colours.erase(RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(100, 80), RGB(0, 0, 0));
        return colours.size() == 1 ? colours.begin()->first : RGB(1, 2, 3);
    };
    EXPECT_EQ(ring(), RGB(0, 255, 0));
    POINT hover{104, 82};
    circle->Dragging(0, &hover);
    EXPECT_EQ(ring(), RGB(255, 80, 255));
    POINT leave{150, 20};
    EXPECT_EQ(circle->Dragging(0, &leave), 2);
    EXPECT_EQ(ring(), RGB(0, 255, 0));
    dc.SelectObject(old);
    EXPECT_EQ(circle->KeyDown(27, 1, 0), 0); // not moved yet
    POINT over{104, 82}, away{150, 20};
    EXPECT_EQ(circle->Dragging(0, &over), 2); // the hover changed
    EXPECT_EQ(circle->Dragging(0, &over), 1);
    EXPECT_EQ(circle->StartDragging(kLeft, &over), 2);
    EXPECT_EQ(circle->Dragging(kLeft, &away), 2);
    EXPECT_EQ(circle->GetCentre(), CPoint(146, 18));
    EXPECT_EQ(circle->EndDragging(kLeft, &away), 1);
    EXPECT_EQ(circle->Dragging(kLeft | kRight, &over), 0);
    EXPECT_EQ(circle->KeyDown(13, 1, 0), 0);
    EXPECT_EQ(circle->KeyDown(27, 1, 0), 2);
    EXPECT_EQ(circle->GetCentre(), CPoint(100, 80));
    EXPECT_EQ(circle->KeyDown(27, 1, 0), 0);
}

TEST_F(ExcavatingTools, ARightPressDigsUnderTheShape)
{
    parameter.zoom = 2.0;
    unit.Surface()->limit = 100; // surface under the left half, front plane under the right
    struct Case {
        const char* name;
        bool circle;
        double offset; // where the surface point lies from its sample, in pixels
    };
    for (const Case& c : {Case{"circle", true, 0}, Case{"square", false, 0}, Case{"circle, far surface", true, 3},
                          Case{"square, far surface", false, 3}}) {
        SCOPED_TRACE(c.name);
        unit.Surface()->offset = c.offset;
        sculpt.cuts.clear();
        sculpt.views.clear();
        CVUISculptExcavatingShape* tool = c.circle ? static_cast<CVUISculptExcavatingShape*>(Add<CVUISculptExcavatingEllipse>())
                                                   : Add<CVUISculptExcavatingRectangle>();
        Choose(tool, c.circle ? CVUISculptExcavatingEllipse::kAttribute : CVUISculptExcavatingRectangle::kAttribute);
        POINT p{101, 81};
        tool->Dragging(0, &p);
        EXPECT_EQ(tool->StartDragging(kRight, &p), 2);
        EXPECT_EQ(tool->EndDragging(kRight, &p), 2);
        EXPECT_EQ(tool->EndDragging(kRight, &p), 0);
        ASSERT_EQ(sculpt.cuts.size(), 1u);
        EXPECT_EQ(sculpt.views, std::vector<int>{kViewId});
        const std::vector<CVVect4D>& cut = sculpt.cuts[0];
        const std::vector<Sample> samples = Oracle(*tool);
        ASSERT_EQ(samples.size(), 100u);
        if (!c.circle) {
            EXPECT_EQ(cut.size(), 100u);
        }
        // Walk the samples in order: each kept one is the next point of the cut.
        std::size_t next = 0;
        for (const Sample& s : samples) {
            const bool surface = s.x < 100 && (c.circle || c.offset < 2);
            CVVect4D expected = surface ? s.surface : s.front;
            if (surface && c.offset != 0) {
                const CVVect4D moved = parameter.toView.Inverse() * CVVect4D(s.x + c.offset, s.y, 0.5);
                expected = moved;
            }
            const bool here = next < cut.size() && Near(cut[next], expected);
            if (c.circle && s.keep != 2) {
                EXPECT_EQ(here, s.keep == 1) << s.x << "," << s.y;
            }
            if (!c.circle) {
                EXPECT_TRUE(here) << s.x << "," << s.y;
            }
            next += here ? 1 : 0;
        }
        EXPECT_EQ(next, cut.size());
        view.RemoveComponent(tool); // deletes it
    }
}

TEST_F(ExcavatingTools, MissingServicesCutNothing)
{
    auto* circle = Add<CVUISculptExcavatingEllipse>();
    Choose(circle, CVUISculptExcavatingEllipse::kAttribute);
    POINT p{100, 80};
    circle->Dragging(0, &p);
    // No sculpt manager: not handled, and not ready again until a reset.
    Table().erase(corbant::kViewerSculptManager);
    EXPECT_EQ(circle->StartDragging(kRight, &p), 0);
    EXPECT_FALSE(circle->IsReady());
    Table()[corbant::kViewerSculptManager] = static_cast<IVSculptManager*>(&sculpt);
    EXPECT_EQ(circle->StartDragging(kRight, &p), 0);
    circle->Reset();
    circle->Dragging(0, &p);
    // No volume object or data: the samples have no answer, so there is no cut, but the press
    // is handled.
    relations.unit = nullptr;
    EXPECT_EQ(circle->StartDragging(kRight, &p), 2);
    EXPECT_TRUE(sculpt.cuts.empty());
    EXPECT_EQ(circle->EndDragging(kRight, &p), 0);
    // No relation manager: the same.
    relations.unit = &unit;
    Table().erase(corbant::kViewerRelationManager);
    EXPECT_EQ(circle->StartDragging(kRight, &p), 2);
    EXPECT_TRUE(sculpt.cuts.empty());
    EXPECT_EQ(circle->StartSculpt(), 0);
}

} // namespace excavating_test
