// The 3D view of a test unit and its scout outline over pydicom-made axial CT and sagittal MR
// series, checked against the outline, hits and drag target numpy computes.
#include "ScoutViewFixture.h"
#include "testkit/PythonServer.h"

#include "Gorvane/VUI3DScoutLine.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/framework/tests/TestLookups.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <cmath>
#include <fstream>

namespace {

using namespace scoutview;

std::map<int, void*>& ViewerTable()
{
    static std::map<int, void*> table;
    return table;
}

void* ViewerObjects(int id)
{
    const auto found = ViewerTable().find(id);
    return found == ViewerTable().end() ? nullptr : found->second;
}

// The scout events come from a state-variable group.
class ScoutGroup : public CVSubject {
public:
    ScoutGroup() { m_subjectType = 13; }
};

struct Segment {
    bool solid;
    double x0, y0, x1, y1;
};

double DistanceToSegment(double px, double py, const Segment& s)
{
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

class ScoutLineTest : public ::testing::Test {
protected:
    ScoutLineTest()
    {
        folder = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        frames = MakeSeries(folder / "series");
        study.AddSeries(SeriesXml(frames, "1.2.826.0.1.9.1", L"CT"));
        study.AddSeries(SeriesXml(frames, "1.2.826.0.1.9.2", L"MR"));
        ct = std::make_unique<CVDataUnit>(&study, CString(L"1.2.826.0.1.9.1"), CString(), 1, 1, -1);
        mr = std::make_unique<CVDataUnit>(&study, CString(L"1.2.826.0.1.9.2"), CString(), 2, 1, -1);
        ViewerTable() = {{corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations)},
                         {corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout)},
                         {corbant::kViewerScoutManager, static_cast<IVScoutManager*>(&scouts)},
                         {corbant::kViewerStateVariablesManager, &states}};
        for (const auto& [id, object] : ViewerTable())
            lookups.SetViewer(id, object);
        SetViewerObjectInterfaceUI2(&ViewerObjects);
        relations.parameter = &parameter;
        // 110 pixels a unit, turned 25 degrees about y and then 30 degrees about x, so that the
        // box shows its depth and no two faces' segments fall on one line.
        const double cy = std::cos(25 * M_PI / 180), sy = std::sin(25 * M_PI / 180);
        const double cx = std::cos(30 * M_PI / 180), sx = std::sin(30 * M_PI / 180);
        const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
        const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
        const CVMatrix4D place(110, 0, 0, 50, 0, 110, 0, 80, 0, 0, 110, 0, 0, 0, 0, 1);
        parameter.toView = place * turnX * turnY;
    }
    ~ScoutLineTest() override
    {
        SetViewerObjectInterfaceUI2(nullptr);
        ViewerTable().clear();
    }
    // The unit's frames as a volume of 16 x 16 voxels a frame, stacked along the direction.
    void MakeVolume(CVDataUnit& unit, CVVect4D row, CVVect4D column, CVVect4D stack, double interval)
    {
        samples.assign(16 * 16 * 8, 0);
        std::vector<long long> offsets;
        for (int k = 0; k < 8; ++k)
            offsets.push_back(2LL * 16 * 16 * k);
        unit.GetVolumeData()->SetVolumeGeometry(1.0, interval, row, column, stack);
        unit.GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), 16, 16, 2, 0, 1,
                                          offsets);
    }
    // numpy's outline and drag target for the scout frame, the view's volume and a drag point.
    std::vector<Segment> Oracle(const Frame& scout, CVDataUnit& view, CPoint drag, int& nearest)
    {
        const CVMatrix4D toNvs = view.GetVolumeData()->GetCoordinateConverter()->GetMatrixPCStoNVS();
        std::ofstream in(folder / "oracle.in");
        in.precision(17);
        for (double v : scout.ipp)
            in << v << ' ';
        for (double v : scout.iop)
            in << v << ' ';
        for (const CVMatrix4D& m : {toNvs, parameter.toView})
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    in << m.m[r][c] << ' ';
        CVDataFrameInfo* first = view.GetFrameInfo(0u);
        in << drag.x << ' ' << drag.y << ' ' << static_cast<int>(first->GetMainAxis()) << '\n';
        for (int i = 0; i < view.GetNumOfTotalFrames(); ++i) {
            const CVPoint3D<double> p = view.GetFrameInfo(static_cast<unsigned int>(i))->Get3DPosition();
            in << p.x << ' ' << p.y << ' ' << p.z << '\n';
        }
        in.close();
        std::string text;
        EXPECT_EQ(testkit::RunPython(std::string(PELIDOR_GORVANE_TESTS) + "/scout_oracle.py " +
                                         testkit::Quote(folder / "oracle.in"),
                                     &text),
                  0)
            << text;
        std::vector<Segment> segments;
        std::istringstream out(text);
        for (std::string word; out >> word;) {
            if (word == "nearest") {
                out >> nearest;
                break;
            }
            Segment s{word == "1", 0, 0, 0, 0};
            out >> s.x0 >> s.y0 >> s.x1 >> s.y1;
            segments.push_back(s);
        }
        return segments;
    }
    // Draws the outline on black into a 256 x 256 picture.
    void Draw(CVUI3DScoutLine& scout)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 256, 256);
        memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 256, 256, RGB(0, 0, 0));
        EXPECT_EQ(scout.Draw(&memory), 2);
        ::ReleaseDC(nullptr, screen.Detach());
        // The picture beside the test's files, for a person to look at.
        std::ofstream picture(folder / ("outline" + std::to_string(++drawn) + ".ppm"), std::ios::binary);
        picture << "P6 256 256 255\n";
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const COLORREF c = memory.GetPixel(x, y);
                picture << static_cast<char>(GetRValue(c)) << static_cast<char>(GetGValue(c)) << static_cast<char>(GetBValue(c));
            }
    }
    // Whether the pixel at the point, or one beside it across the segment's direction, is green.
    bool GreenAcross(double x, double y, double dx, double dy)
    {
        const double length = std::hypot(dx, dy);
        for (int k = -1; k <= 1; ++k) {
            const int px = static_cast<int>(std::lround(x - k * dy / length));
            const int py = static_cast<int>(std::lround(y + k * dx / length));
            if (px >= 0 && py >= 0 && px < 256 && py < 256 && memory.GetPixel(px, py) == RGB(0, 255, 0))
                return true;
        }
        return false;
    }
    // Draws, then compares the picture with numpy's outline; returns the outline.
    std::vector<Segment> CheckOutline(CVDataUnit& view, int scoutFrame, CPoint drag, int& nearest)
    {
        relations.unit = &view;
        scouts.source = view.GetBaseStudy() != nullptr && &view == ct.get() ? mr.get() : ct.get();
        scouts.frame = scoutFrame;
        unit = std::make_unique<UnitView>(L"VR");
        auto* scout = dynamic_cast<CVUI3DScoutLine*>(unit->GetComponent(1));
        EXPECT_NE(scout, nullptr);
        scout->Enable(1);
        const Frame* frame = nullptr;
        CVDataFrameInfo* source = scouts.source->GetFrameInfo(static_cast<unsigned int>(scoutFrame));
        for (const Frame& f : frames)
            if (Wide(f.sop) == std::wstring(source->GetParentInstance()->GetSOPInstanceUID().GetString()))
                frame = &f;
        EXPECT_NE(frame, nullptr);
        const std::vector<Segment> segments = Oracle(*frame, view, drag, nearest);
        EXPECT_GE(segments.size(), 3u);
        Draw(*scout);
        int green = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                if (memory.GetPixel(x, y) != RGB(0, 255, 0))
                    continue;
                ++green;
                // The pixel's centre, from the line between the ends cut toward zero, as drawn.
                double best = 1e9;
                for (const Segment& s : segments)
                    best = std::min(best, DistanceToSegment(x + 0.5, y + 0.5, Segment{s.solid, std::trunc(s.x0), std::trunc(s.y0),
                                                                                     std::trunc(s.x1), std::trunc(s.y1)}));
                EXPECT_LE(best, 1.0) << x << "," << y;
            }
        EXPECT_GT(green, 100);
        // Along the middle of each segment: every sample green when solid, some missing when dotted.
        for (const Segment& s : segments) {
            int lit = 0;
            int samples = 0;
            for (double t = 0.1; t <= 0.9; t += 0.01, ++samples)
                lit += GreenAcross(std::trunc(s.x0) + t * (std::trunc(s.x1) - std::trunc(s.x0)),
                                   std::trunc(s.y0) + t * (std::trunc(s.y1) - std::trunc(s.y0)), s.x1 - s.x0, s.y1 - s.y0)
                           ? 1
                           : 0;
            if (s.solid) {
                EXPECT_EQ(lit, samples) << s.x0 << "," << s.y0;
            } else {
                EXPECT_LT(lit, samples) << s.x0 << "," << s.y0;
            }
            EXPECT_GT(lit, samples / 8) << s.x0 << "," << s.y0;
        }
        return segments;
    }

    fs::path folder;
    std::vector<Frame> frames;
    TwoSeriesStudy study;
    std::unique_ptr<CVDataUnit> ct;
    std::unique_ptr<CVDataUnit> mr;
    ScopedLookups lookups;
    Relations relations;
    Layout layout;
    Scouts scouts;
    CVStateVariablesManager states;
    ViewParameter parameter;
    std::unique_ptr<UnitView> unit;
    std::vector<short> samples;
    CDC memory;
    CBitmap bitmap;
    int drawn = 0;
};

// A sagittal MR frame on the axial CT volume, and an axial CT frame on the sagittal MR volume:
// the outline lies where numpy puts it, solid on the faces toward the viewer.
TEST_F(ScoutLineTest, OutlineIsWhereNumpyPutsIt)
{
    MakeVolume(*ct, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 10.0);
    MakeVolume(*mr, CVVect4D(0, 1, 0), CVVect4D(0, 0, -1), CVVect4D(1, 0, 0), 9.0);
    int nearest = -1;
    CheckOutline(*ct, 1, CPoint(120, 120), nearest);
    CheckOutline(*mr, 6, CPoint(120, 120), nearest);
}

// Hits reach 5.0 pixels from a solid segment and no farther; a drag makes numpy's nearest frame
// the scout image.
TEST_F(ScoutLineTest, HitsAndDragToTheNearestFrame)
{
    MakeVolume(*ct, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 10.0);
    const CVVect4D centre = parameter.toView * CVVect4D(0.5, 0.4, 0.3, 1.0);
    const CPoint drag(static_cast<int>(centre.x), static_cast<int>(centre.y));
    int nearest = -1;
    const std::vector<Segment> segments = CheckOutline(*ct, 1, drag, nearest);
    auto* scout = dynamic_cast<CVUI3DScoutLine*>(unit->GetComponent(1));
    ASSERT_NE(scout, nullptr);
    // Points across the middle of a long solid segment: those at most 5.0 pixels from it hit.
    const Segment* solid = nullptr;
    for (const Segment& s : segments)
        if (s.solid && std::hypot(s.x1 - s.x0, s.y1 - s.y0) > 40)
            solid = &s;
    ASSERT_NE(solid, nullptr);
    const double length = std::hypot(solid->x1 - solid->x0, solid->y1 - solid->y0);
    const double nx = -(solid->y1 - solid->y0) / length;
    const double ny = (solid->x1 - solid->x0) / length;
    const double mx = (solid->x0 + solid->x1) / 2;
    const double my = (solid->y0 + solid->y1) / 2;
    int hits = 0;
    int misses = 0;
    POINT start{static_cast<LONG>(std::lround(mx)), static_cast<LONG>(std::lround(my))};
    for (const double side : {-1.0, 1.0})
        for (double k = 3.5; k <= 6.5; k += 0.1) {
            POINT p{static_cast<LONG>(std::lround(mx + side * k * nx)), static_cast<LONG>(std::lround(my + side * k * ny))};
            double nearestSolid = 1e9;
            for (const Segment& s : segments)
                if (s.solid)
                    nearestSolid = std::min(nearestSolid, DistanceToSegment(p.x, p.y, s));
            const double distance = DistanceToSegment(p.x, p.y, *solid);
            if (nearestSolid < distance)
                continue;
            EXPECT_EQ(scout->HitTest(&p), distance <= 5.0 ? 2 : 0) << p.x << "," << p.y << " at " << distance;
            (distance <= 5.0 ? hits : misses) += 1;
        }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    // Dotted segments are not hit away from the solid ones.
    for (const Segment& s : segments) {
        if (s.solid)
            continue;
        POINT p{static_cast<LONG>(std::lround((s.x0 + s.x1) / 2)), static_cast<LONG>(std::lround((s.y0 + s.y1) / 2))};
        double nearestSolid = 1e9;
        for (const Segment& other : segments)
            if (other.solid)
                nearestSolid = std::min(nearestSolid, DistanceToSegment(p.x, p.y, other));
        if (nearestSolid > 6.0) {
            EXPECT_EQ(scout->HitTest(&p), 0) << p.x << "," << p.y;
        }
    }
    POINT to{drag.x, drag.y};
    EXPECT_EQ(scout->StartDragging(2, &start), 0);
    EXPECT_EQ(scout->StartDragging(1, &start), 2);
    EXPECT_EQ(scout->Dragging(1, &to), 2);
    ASSERT_EQ(scouts.chosen.size(), 1u);
    EXPECT_GE(nearest, 0);
    EXPECT_EQ(scouts.chosen[0], nearest);
    EXPECT_EQ(scouts.chosenFrame, 1);
    EXPECT_EQ(scout->EndDragging(1, &to), 0);
    // Outside the box the drag does nothing and still counts as handled.
    POINT outside{2, 250};
    EXPECT_EQ(scout->Dragging(1, &outside), 0);
    EXPECT_EQ(scout->StartDragging(1, &start), 2);
    EXPECT_EQ(scout->Dragging(1, &outside), 2);
    EXPECT_EQ(scouts.chosen.size(), 1u);
    // Without a data unit for the view nothing is found.
    relations.unit = nullptr;
    CString uid = L"x";
    int frameNumber = 7;
    EXPECT_EQ(scout->FindNearestFrameIndex(CVPoint3D<double>{0, 0, 0}, uid, frameNumber), -1);
    EXPECT_TRUE(uid.IsEmpty());
    EXPECT_EQ(frameNumber, 0);
}

// The source event shows the outline for a source of the same exam only; a crosslink switched
// off in the pane hides it, and nothing is drawn then.
TEST_F(ScoutLineTest, SourceEventShowsTheOutlineForTheSameExamOnly)
{
    MakeVolume(*ct, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 10.0);
    relations.unit = ct.get();
    UnitView view(L"VR");
    auto* scout = dynamic_cast<CVUI3DScoutLine*>(view.GetComponent(1));
    ASSERT_NE(scout, nullptr);
    ScoutGroup group;
    std::uint64_t event = CVParamIDGen::GenID(L"BASIC", gorvane::kScoutEventSource);
    states.SetParam(2, &event, nullptr);
    const std::uint64_t packed = CVParamIDGen::GenID(CString(), 2);
    struct Case {
        CVDataUnit* source;
        int crossLink;
        int enabled;
    };
    const Case cases[] = {{ct.get(), 1, 1}, {mr.get(), 1, 0}, {nullptr, 1, 0}, {ct.get(), 0, 0}};
    for (const Case& c : cases) {
        scouts.source = c.source;
        scouts.frame = 2;
        layout.crossLink = c.crossLink;
        EXPECT_EQ(scout->Update(&group, packed), 2);
        EXPECT_EQ(scout->IsEnabled(), c.enabled);
    }
    // Other subjects and other ids are not looked at.
    CVParameter other;
    EXPECT_EQ(scout->Update(&other, packed), 0);
    EXPECT_EQ(scout->Update(&group, CVParamIDGen::GenID(CString(), 3)), 0);
    // The image event recomputes the plane: the axial CT frame through z = 20.
    layout.crossLink = 1;
    event = CVParamIDGen::GenID(L"BASIC", gorvane::kScoutEventImage);
    states.SetParam(2, &event, nullptr);
    scouts.source = ct.get();
    EXPECT_EQ(scout->Update(&group, packed), 2);
    const CVVect4D normal = scout->GetScoutPlane().GetNormal();
    EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-9);
    scouts.frame = 99;
    EXPECT_EQ(scout->Update(&group, packed), 0);
}

// Growing a "VR" view from 200 x 100 to 400 x 200 zooms by 2.0, shrinking it back by 0.5; an
// "Endo" view shrinks by -2.0. The first placement fits the volume instead.
TEST_F(ScoutLineTest, PlacementCarriesTheZoom)
{
    relations.unit = ct.get();
    for (const auto& [name, shrink] : std::vector<std::pair<const wchar_t*, double>>{{L"VR", 0.5}, {L"Endo", -2.0}}) {
        SCOPED_TRACE(std::wstring(name));
        parameter.zooms.clear();
        parameter.sizes.clear();
        UnitView view(name);
        CRect small(0, 0, 200, 100);
        CRect large(0, 0, 400, 200);
        EXPECT_EQ(view.SetPosition(&small, 0), 2);
        EXPECT_EQ(view.fits, 1);
        // The fit's own zoom; then the resizes carry theirs.
        EXPECT_EQ(parameter.zooms.size(), 1u);
        parameter.zooms.clear();
        EXPECT_EQ(view.SetPosition(&small, 0), 0);
        EXPECT_EQ(view.SetPosition(&large, 0), 2);
        EXPECT_EQ(view.SetPosition(&small, 0), 2);
        EXPECT_EQ(parameter.zooms, (std::vector<double>{2.0, shrink}));
        EXPECT_EQ(view.GetBitmapRect(), small);
        // A view placed anew reads its last size from the parameter and carries the zoom on.
        UnitView again(name);
        EXPECT_EQ(again.SetPosition(&large, 0), 2);
        EXPECT_EQ(again.fits, 0);
        EXPECT_EQ(parameter.zooms.back(), 2.0);
        again.ResetZoom();
        EXPECT_EQ(again.GetPreviousSize(), CSize(0, 0));
    }
    // Without the view's parameter nothing is placed.
    relations.parameter = nullptr;
    UnitView lost(L"VR");
    CRect rect(0, 0, 50, 50);
    EXPECT_EQ(lost.SetPosition(&rect, 0), 0);
}

TEST_F(ScoutLineTest, LayoutAndScrollBar)
{
    UnitView view(L"MIP");
    EXPECT_EQ(view.SetViewLayout(0, 3, 0), -1);
    EXPECT_EQ(view.SetViewLayout(2, 2, 0), 2);
    EXPECT_EQ(view.cells, 4);
    EXPECT_EQ(parameter.layout, CSize(2, 2));
    EXPECT_EQ(view.SetViewLayout(1, 1, 0), 2);
    EXPECT_EQ(view.cells, 4);
    CRect rect(0, 0, 300, 200);
    view.SetPosition(&rect, 0);
    // Shown twice, the view narrows once by the bar's 17 pixels; hidden, it widens back.
    view.DoScrollBarCtl(gorvane::kScrollBarShow, nullptr);
    view.DoScrollBarCtl(gorvane::kScrollBarShow, nullptr);
    EXPECT_EQ(view.GetPosition().Width(), 283);
    view.DoScrollBarCtl(gorvane::kScrollBarHide, nullptr);
    EXPECT_EQ(view.GetPosition().Width(), 300);
    // Without a window for the view the bar is not made.
    EXPECT_EQ(view.DoScrollBarCtl(gorvane::kScrollBarCreate, nullptr), 0);
    EXPECT_EQ(view.GetScrollBar(), nullptr);
    EXPECT_EQ(view.DoScrollBarCtl(gorvane::kScrollBarMove, &rect), 0);
}

} // namespace
