// The volume of interest against numpy, scipy and VTK: Move, Rotate, Thickness, Center and the
// wheel at a head-on, an oblique and a face-on matrix write the planes the oracle predicts, the
// outline equals the projected cut of VTK's cube, the batches step as they must and restore the
// start, and missing services or bad input write nothing.
#include "../../Gorvane/tests/View3DFixture.h"
#include "testkit/PythonServer.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VParamCrop.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "view3d/VUIOperationVOI.h"
#include "view3d/VUIVOI3D.h"

#include <map>

namespace voi3dtest {

using namespace view3d;

// The view's parameter: a real crop parameter behind a fixed viewing matrix and batch switch,
// every write recorded.
class VOIParam : public CVParamCrop {
public:
    explicit VOIParam(CVDataUnit* unit) : CVParamCrop(unit) { Reset(0); }
    // Answers two ids from the fixture's own fields and hands the rest to the real crop parameter,
    // as it does with these two when value is null.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which == 10051 && value != nullptr) {
            *static_cast<CVMatrix4D*>(value) = matrix;
            return 2;
        }
        if (which == 45009 && value != nullptr) {
            static_cast<int*>(value)[0] = batchOn;
            // The id of the view that the batch switch is meant for; the tests use it to address
            // this view or another one.
            if (extra != nullptr)
                *static_cast<int*>(extra) = batchView;
            return 2;
        }
        return CVParamCrop::GetParam(id, value, extra);
    }
    // The real write runs first so that its answer can be recorded. Failed writes are recorded
    // too, as the batch test tells a noticed write from a silent one by the result alone.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const int result = CVParamCrop::SetParam(id, value, extra);
        const unsigned int which = CVParamIDGen::FetchID(id);
        Write w{which, id, result, {}, {}, extra != nullptr};
        // These two ids carry an array of two planes; copying them keeps each write's values after
        // the caller's array has gone or changed.
        if ((which == 30000 || which == 30005) && value != nullptr)
            w.planes = {static_cast<CVPlane*>(value)[0], static_cast<CVPlane*>(value)[1]};
        if (which == 30003 && value != nullptr)
            w.centre = *static_cast<CVVect4D*>(value);
        if (which == 45001 && value != nullptr)
            scouts.push_back(*static_cast<CVDib*>(value));
        writes.push_back(w);
        return result;
    }
    // One recorded write. planes stays empty and centre keeps its default for ids that carry
    // neither; extra tells only whether an extra argument was passed, not what it held.
    struct Write {
        unsigned int id;
        std::uint64_t packed;
        int result;
        std::vector<CVPlane> planes;
        CVVect4D centre;
        bool extra;
    };
    // The writes with this id in the order they were made, so an index can stand for an image of a
    // batch.
    std::vector<Write> Of(unsigned int id) const
    {
        std::vector<Write> found;
        for (const Write& w : writes)
            if (w.id == id)
                found.push_back(w);
        return found;
    }
    CVMatrix4D matrix;
    int batchOn = 0;
    int batchView = 0;
    std::vector<Write> writes;
    std::vector<CVDib> scouts;
};

// Records each command with its value read as an int. A null value is stored as -1, so -1 in an
// expectation can mean either a null or a real -1.
struct ToolWindow : CVWndFUToolBase {
    int Process(int command, void* value, void*) override
    {
        messages.push_back({command, value != nullptr ? *static_cast<int*>(value) : -1});
        return 0;
    }
    std::vector<std::pair<int, int>> messages;
};

struct VOIRelations : view3d::Relations {
    CVWndFUToolBase* GetToolWnd(IVRelationEntity*, int) override { return tool; }
    // May be set to null by a test to play a missing tool window.
    CVWndFUToolBase* tool = nullptr;
};

// The product works from right to left: shift the cube's middle to the origin, turn about y, turn
// about x, then scale and place. The cube's middle therefore always lands on (100, 80), the middle
// of a 200 by 160 view; without turns, the corner (0, 0, 0) lands on -0.5 * 120 + 100 = 40 and
// -0.5 * 120 + 80 = 20.
CVMatrix4D Turned(double aboutY, double aboutX, double scale = 120)
{
    const double cy = std::cos(aboutY * M_PI / 180), sy = std::sin(aboutY * M_PI / 180);
    const double cx = std::cos(aboutX * M_PI / 180), sx = std::sin(aboutX * M_PI / 180);
    const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
    const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
    const CVMatrix4D place(scale, 0, 0, 100, 0, scale, 0, 80, 0, 0, scale, 0, 0, 0, 0, 1);
    const CVMatrix4D centre(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, -0.5, 0, 0, 0, 1);
    return place * turnX * turnY * centre;
}

struct Pose {
    const char* name;
    CVMatrix4D matrix;
};

// Head-on looks along z at the slab's edge; oblique at a turned slab; face-on along the slab's
// normal, where the screen step along the normal is zero.
const std::vector<Pose>& Poses()
{
    static const std::vector<Pose> poses = {{"head-on", Turned(0, 0)}, {"oblique", Turned(25, 30)}, {"face-on", Turned(0, 90)}};
    return poses;
}

class VOI3DTest : public View3DTest {
protected:
    VOI3DTest() : voiParam(ct.get())
    {
        relations.parameter = &voiParam;
        relations.window = &window;
        voiRelations.parameter = &voiParam;
        voiRelations.unit = ct.get();
        voiRelations.window = &window;
        voiRelations.tool = &tool;
        // The relation manager is registered in two places, and both must name the same object;
        // the test for missing services has to empty both as well.
        ViewerTable()[corbant::kViewerRelationManager] = static_cast<IVRelationManager*>(&voiRelations);
        lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&voiRelations));
        // Handed to the view with AddComponent and not deleted by this fixture.
        voi = new CVUIVOI3D;
        view->AddComponent(voi);
        // The same 200 by 160 area whose middle Turned aims at, so that drags near (100, 80) fall
        // inside the component.
        RECT all{0, 0, 200, 160};
        voi->SetPosition(&all);
        int on = 1;
        voiParam.SetParam(corbant::kCropEnable, &on, nullptr);
        group.tool = 10101;
        // Last, so that switching the crop on does not show up in a test's record.
        voiParam.writes.clear();
    }

    // A request that was not prefetched costs a Python start of its own. The key is the whole
    // line, so tests build it with the same lambda for Prefetch and for Ask.
    std::vector<double> Ask(const std::string& line)
    {
        if (const auto known = answers.find(line); known != answers.end())
            return known->second;
        Prefetch({line});
        return answers[line];
    }
    // The oracle's answers to many lines from one start: each start costs numpy's and scipy's
    // imports.
    void Prefetch(const std::vector<std::string>& lines)
    {
        fs::create_directories(folder);
        {
            std::ofstream in(folder / "voi.in");
            for (const std::string& line : lines)
                in << line << "\n";
        }
        std::string text;
        const std::string oracle = std::string(PELIDOR_GORVANE_TESTS) + "/../../view3d/tests/voi_oracle.py";
        EXPECT_EQ(testkit::RunPython(oracle + " " + testkit::Quote(folder / "voi.in"), &text), 0) << text;
        std::istringstream out(text);
        std::string row;
        // Answers are matched to requests by position alone, one row each. A missing row stores an
        // empty list, which the size checks in the tests then catch.
        for (const std::string& line : lines) {
            std::vector<double> numbers;
            if (std::getline(out, row)) {
                std::istringstream values(row);
                for (double v; values >> v;)
                    numbers.push_back(v);
            }
            answers[line] = numbers;
        }
    }
    std::map<std::string, std::vector<double>> answers;
    static std::string Numbers(const CVMatrix4D& m)
    {
        // With 17 significant digits a double survives the trip through text unchanged, which the
        // 1e-9 comparisons rely on. The matrix goes out row by row, and the trailing blank lets
        // the pieces be joined without separators.
        std::ostringstream out;
        out.precision(17);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out << m.m[r][c] << ' ';
        return out.str();
    }
    // Only x, y and z are sent; w is left out.
    static std::string Numbers(const CVVect4D& v)
    {
        std::ostringstream out;
        out.precision(17);
        out << v.x << ' ' << v.y << ' ' << v.z << ' ';
        return out.str();
    }
    // Twelve numbers: normal and point of the first plane, then of the second. The oracle's
    // answers use the same order, so want[0] and want[6] start the two planes.
    static std::string Numbers(const CVPlane* planes)
    {
        return Numbers(planes[0].GetNormal()) + Numbers(planes[0].GetOrientation()) + Numbers(planes[1].GetNormal()) +
               Numbers(planes[1].GetOrientation());
    }
    void SetPlanes(const CVPlane& a, const CVPlane& b)
    {
        CVPlane planes[2] = {a, b};
        voiParam.SetParam(corbant::kCropPlanes, planes, nullptr);
        // Clears the record so that a test counts only what the component itself writes.
        voiParam.writes.clear();
    }
    CVPlane Stored(int i)
    {
        CVPlane planes[2];
        voiParam.GetParam(corbant::kCropPlanes, planes, nullptr);
        return planes[i];
    }
    // v must point at six readable numbers, the normal followed by the point; both are compared
    // component by component.
    static void ExpectPlane(const CVPlane& plane, const double* v, const char* what)
    {
        const CVVect4D n = plane.GetNormal();
        const CVVect4D p = plane.GetOrientation();
        const double got[6] = {n.x, n.y, n.z, p.x, p.y, p.z};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[k], v[k], 1e-9) << what << " component " << k;
    }
    // A press at a point inside the component, then a drag step to another.
    void Drag(unsigned int flags, CPoint from, CPoint to)
    {
        POINT a = from;
        POINT b = to;
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(voi->StartDragging(flags, &a), 2);
        voi->Dragging(flags, &b);
        // The release comes with no flags, as the button is no longer down.
        voi->EndDragging(0, &b);
    }
    // The two planes are parallel with opposite normals and lie either side of y = 0.5. Their
    // points are 0.2 apart along y, which makes the slab 0.2 / 1.025, about 0.195, thick along its
    // normal.
    CVPlane Slab0() const { return CVPlane(0.2, 1.0, 0.1, 0.5, 0.6, 0.5); }
    CVPlane Slab1() const { return CVPlane(-0.2, -1.0, -0.1, 0.5, 0.4, 0.5); }

    VOIParam voiParam;
    VOIRelations voiRelations;
    CVWnd window;
    ToolWindow tool;
    CVUIVOI3D* voi = nullptr;
};

TEST_F(VOI3DTest, MoveRotateThicknessAndCentreWriteThePlanesNumpyPredicts)
{
    struct Step {
        int dx, dy;
    };
    // One sideways step, one upwards and one slanted, so that mixed-up axes or signs give a wrong
    // result in at least one of them.
    const Step steps[] = {{6, 0}, {0, -9}, {4, 3}};
    // Off the cube's middle in x and z, so turning about the wrong point would show in the planes.
    const CVVect4D centre(0.45, 0.5, 0.55, 1.0);
    const CVPlane before[2] = {Slab0(), Slab1()};
    const auto moveLine = [&](const Pose& pose, const Step& s) {
        return "move " + Numbers(pose.matrix) + Numbers(before) + Numbers(centre) + std::to_string(s.dx) + " " +
               std::to_string(s.dy);
    };
    // The request ends with the point 100 80, which is the middle of the view, then the drag's
    // start and its end.
    const auto rotateLine = [&](const Pose& pose, const Step& s) {
        return "rotate " + Numbers(pose.matrix) + Numbers(before) + Numbers(centre) + "100 80 120 70 " +
               std::to_string(120 + s.dx) + " " + std::to_string(70 + s.dy);
    };
    const auto thickLine = [&](const Pose& pose, const Step& s) {
        return "thick " + Numbers(pose.matrix) + Numbers(before) + std::to_string(s.dx) + " " + std::to_string(s.dy);
    };
    // The Center drag's end: the centre's own place on the screen, moved by the step.
    const auto centerEnd = [&](const Pose& pose, const Step& s) {
        // Head-on, the centre projects to x = -0.05 * 120 + 100 = 94 and y = 80, so the step (6,
        // 0) ends at (100, 80).
        const CVVect4D screen = pose.matrix * centre;
        return POINT{static_cast<int>(std::lround(screen.x)) + s.dx, static_cast<int>(std::lround(screen.y)) + s.dy};
    };
    const auto centerLine = [&](const Pose& pose, const Step& s) {
        const POINT to = centerEnd(pose, s);
        return "center " + Numbers(pose.matrix) + Numbers(centre) + std::to_string(to.x) + " " + std::to_string(to.y);
    };
    // Every request of the loops below goes into one run: 3 poses, 3 steps and 4 operations make
    // 36 lines.
    std::vector<std::string> lines;
    for (const Pose& pose : Poses())
        for (const Step& s : steps)
            for (const auto& line : {moveLine(pose, s), rotateLine(pose, s), thickLine(pose, s), centerLine(pose, s)})
                lines.push_back(line);
    Prefetch(lines);
    for (const Pose& pose : Poses())
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(pose.name) + " " + std::to_string(s.dx) + "," + std::to_string(s.dy));
            voiParam.matrix = pose.matrix;
            // Move, chosen on the row: both planes and the centre along the normal's screen step.
            SetPlanes(Slab0(), Slab1());
            voiParam.SetParam(corbant::kCropRotateCentre, const_cast<CVVect4D*>(&centre), nullptr);
            // Setting the centre was recorded too; without this clear, the order check below would
            // find it as the first write.
            voiParam.writes.clear();
            group.tool = 10801;
            Drag(MK_LBUTTON, CPoint(100, 80), CPoint(100 + s.dx, 80 + s.dy));
            std::vector<double> want = Ask(moveLine(pose, s));
            // Six numbers for each plane and three for the moved centre.
            ASSERT_EQ(want.size(), 15u);
            ExpectPlane(Stored(0), &want[0], "moved plane 0");
            ExpectPlane(Stored(1), &want[6], "moved plane 1");
            CVVect4D moved;
            voiParam.GetParam(corbant::kCropRotateCentre, &moved, nullptr);
            EXPECT_NEAR(moved.x, want[12], 1e-9);
            EXPECT_NEAR(moved.y, want[13], 1e-9);
            EXPECT_NEAR(moved.z, want[14], 1e-9);
            // The centre is written before the planes.
            ASSERT_GE(voiParam.writes.size(), 2u);
            EXPECT_EQ(voiParam.writes[0].id, 30003u);
            EXPECT_EQ(voiParam.writes[1].id, 30000u);

            // Rotate: the trackball about the centre, through scipy's rotation.
            SetPlanes(Slab0(), Slab1());
            voiParam.SetParam(corbant::kCropRotateCentre, const_cast<CVVect4D*>(&centre), nullptr);
            group.tool = 10802;
            // Gives the view the size whose middle, (100, 80), the rotate request names.
            view->Place(CRect(0, 0, 200, 160));
            Drag(MK_LBUTTON, CPoint(120, 70), CPoint(120 + s.dx, 70 + s.dy));
            want = Ask(rotateLine(pose, s));
            ASSERT_EQ(want.size(), 12u);
            ExpectPlane(Stored(0), &want[0], "turned plane 0");
            ExpectPlane(Stored(1), &want[6], "turned plane 1");

            // Thickness: symmetric, a quarter of the screen step.
            SetPlanes(Slab0(), Slab1());
            group.tool = 10803;
            Drag(MK_LBUTTON, CPoint(100, 80), CPoint(100 + s.dx, 80 + s.dy));
            want = Ask(thickLine(pose, s));
            ASSERT_FALSE(want.empty());
            // The answer starts with a flag. With 1, the twelve plane numbers follow; otherwise
            // the oracle refuses the step and the component must not write either.
            if (want[0] == 1) {
                ExpectPlane(Stored(0), &want[1], "thickened plane 0");
                ExpectPlane(Stored(1), &want[7], "thickened plane 1");
                const auto written = voiParam.Of(30000);
                // One drag step means one write: the release must not write the planes again.
                ASSERT_EQ(written.size(), 1u);
                EXPECT_TRUE(written[0].extra) << "the thickness goes with the planes";
            } else {
                EXPECT_TRUE(voiParam.Of(30000).empty());
            }

            // Center: the point at the centre's own depth.
            voiParam.SetParam(corbant::kCropRotateCentre, const_cast<CVVect4D*>(&centre), nullptr);
            group.tool = 10804;
            POINT to = centerEnd(pose, s);
            // Going back from the end by the step gives the centre's own pixel, so the press lands
            // on the centre and the drag moves it by exactly the step.
            POINT on{to.x - s.dx, to.y - s.dy};
            ASSERT_EQ(voi->StartDragging(MK_LBUTTON, &on), 2);
            voi->Dragging(MK_LBUTTON, &to);
            voi->EndDragging(0, &to);
            want = Ask(centerLine(pose, s));
            ASSERT_EQ(want.size(), 3u);
            voiParam.GetParam(corbant::kCropRotateCentre, &moved, nullptr);
            EXPECT_NEAR(moved.x, want[0], 1e-9);
            EXPECT_NEAR(moved.y, want[1], 1e-9);
            EXPECT_NEAR(moved.z, want[2], 1e-9);
        }
}

TEST_F(VOI3DTest, AThicknessDragPastCrossingOrTooCloseIsRefusedAndAZeroStepWritesNothing)
{
    voiParam.matrix = Poses()[0].matrix;
    group.tool = 10803;
    // Planes 0.002 apart along y, seen edge-on: pulling them together passes 0.01.
    SetPlanes(CVPlane(0, 1, 0, 0.5, 0.501, 0.5), CVPlane(0, -1, 0, 0.5, 0.499, 0.5));
    // At 120 pixels per unit the gap of 0.002 is only 0.24 pixels, so this drag of 20 pixels goes
    // far beyond what the planes can close. The drag is left open, and the loop below still
    // expects its next StartDragging to answer 2.
    POINT a{100, 80};
    POINT b{100, 60};
    ASSERT_EQ(voi->StartDragging(MK_LBUTTON, &a), 2);
    voi->Dragging(MK_LBUTTON, &b);
    EXPECT_TRUE(voiParam.Of(30000).empty()) << "planes closer than 0.01 were written";
    // The same point again: no step, no write, for every operation.
    for (DWORD op : {10801u, 10802u, 10803u}) {
        group.tool = op;
        SetPlanes(Slab0(), Slab1());
        ASSERT_EQ(voi->StartDragging(MK_LBUTTON, &a), 2);
        voi->Dragging(MK_LBUTTON, &a);
        voi->EndDragging(0, &a);
        // Looks at all writes, not just the planes, so an unneeded write of the centre would fail
        // too.
        EXPECT_TRUE(voiParam.writes.empty()) << op;
    }
}

TEST_F(VOI3DTest, TheWheelAndCtrlArrowsMoveBothPlanesTheWholeStepAlongTheView)
{
    // mm is the expected move. Only the sign of delta counts, not its size: -1 and -240 both give
    // one step back, and 0 counts as forward. An interval of 0 or below is taken as 1, so {-3,
    // -240} moves by -1.
    const struct {
        int interval;
        short delta;
        double mm;
    } cases[] = {{5, 120, 5}, {5, -1, -5}, {0, 120, 1}, {-3, -240, -1}, {2, 0, 2}};
    const CVPlane before[2] = {Slab0(), Slab1()};
    // The matrix from patient to normalised coordinates goes along because the step is in
    // millimetres while the planes are stored in the normalised space.
    const auto wheelLine = [&](const Pose& pose, double mm) {
        return "wheel " + Numbers(pose.matrix) + Numbers(Converter().GetMatrixPCStoNVS()) + Numbers(before) +
               std::to_string(mm);
    };
    std::vector<std::string> lines;
    for (const Pose& pose : Poses())
        for (const auto& c : cases)
            lines.push_back(wheelLine(pose, c.mm));
    Prefetch(lines);
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(pose.name);
        voiParam.matrix = pose.matrix;
        for (const auto& c : cases) {
            // Each case starts from the same slab, so the steps do not add up and every request
            // can be made beforehand.
            SetPlanes(Slab0(), Slab1());
            int interval = c.interval;
            voiParam.SetParam(corbant::kCropMoveByInterval, &interval, nullptr);
            EXPECT_EQ(voi->Wheel(0, c.delta, CPoint(100, 80)), 2);
            const std::vector<double> want = Ask(wheelLine(pose, c.mm));
            ASSERT_EQ(want.size(), 12u);
            ExpectPlane(Stored(0), &want[0], "plane 0");
            ExpectPlane(Stored(1), &want[6], "plane 1");
        }
    }
}

TEST_F(VOI3DTest, CtrlArrowsStepThePlanesInTheDefaultStateOnly)
{
    voiParam.matrix = Poses()[1].matrix;
    int interval = 4;
    voiParam.SetParam(corbant::kCropMoveByInterval, &interval, nullptr);
    // An mm of 0 marks a case in which the key must not be taken: Ctrl missing, another state than
    // 10101, or a key that is no arrow. Up and left step forwards, down and right backwards.
    const struct {
        unsigned int key;
        bool ctrl;
        DWORD state;
        double mm;
    } cases[] = {{VK_UP, true, 10101, 4}, {VK_LEFT, true, 10101, 4}, {VK_DOWN, true, 10101, -4},
                 {VK_RIGHT, true, 10101, -4}, {VK_UP, false, 10101, 0}, {VK_UP, true, 10801, 0}, {'A', true, 10101, 0},
                 // As the view window hands them on: the modifiers (2 Ctrl) in the high word.
                 {(2u << 16) | VK_UP, true, 10101, 4}, {(2u << 16) | VK_RIGHT, true, 10101, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.ctrl ? " ctrl " : " ") + std::to_string(c.state));
        SetPlanes(Slab0(), Slab1());
        group.tool = c.state;
        // The modifier is set as real keyboard state because the plain cases pass no sign of it to
        // KeyDown.
        if (c.ctrl)
            keybd_event(VK_CONTROL, 0, 0, 0);
        const int result = voi->KeyDown(c.key, 1, 0);
        // Released before any check, so a failing or skipped case cannot leave Ctrl down for the
        // next one.
        if (c.ctrl)
            keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        if (c.mm == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(voiParam.writes.empty());
            continue;
        }
        EXPECT_EQ(result, 2);
        CVPlane before[2] = {Slab0(), Slab1()};
        // Not prefetched, but only two different requests occur, for 4 and -4; the repeated ones
        // come from the cache.
        const std::vector<double> want = Ask("wheel " + Numbers(voiParam.matrix) + Numbers(Converter().GetMatrixPCStoNVS()) +
                                             Numbers(before) + std::to_string(c.mm));
        ASSERT_EQ(want.size(), 12u);
        ExpectPlane(Stored(0), &want[0], "plane 0");
        ExpectPlane(Stored(1), &want[6], "plane 1");
    }
}

TEST_F(VOI3DTest, TheOutlineIsTheProjectedCutOfVTKsCubeForSlabCutPlaneAndFaceOn)
{
    // The three extents differ, 0.8, 0.9 and 0.6, so exchanged axes would change the outline.
    const double box[6] = {0.1, 0.9, 0.05, 0.95, 0.2, 0.8};
    voiParam.SetParam(corbant::kCropApex, const_cast<double*>(box), nullptr);
    CBitmap bitmap;
    CDC dc;
    // Draw needs a context to paint on; the picture itself is not examined, only the stored
    // segments.
    dc.CreateCompatibleDC(nullptr);
    bitmap.Attach(::CreateBitmap(200, 160, 1, 32, nullptr));
    const CSelectedObject scope(dc.GetSafeHdc(), bitmap.GetSafeHandle());
    const int modes[] = {corbant::kCropModeSlab, corbant::kCropModeCutPlane};
    std::ostringstream boxText;
    for (double v : {box[0], box[1], box[2], box[3], box[4], box[5]})
        boxText << v << ' ';
    // The planes each mode outlines: the slab's two, or the cut plane half way between them.
    const auto shownPlane = [this](int mode, int list) {
        return list == 0 && mode != corbant::kCropModeSlab
                   ? Slab0().GetCenterPlane(std::vector<CVPlane>{Slab0(), Slab1()}.data())
                   : (list == 0 ? Slab0() : Slab1());
    };
    const auto listCount = [](int mode) { return mode == corbant::kCropModeSlab ? 2 : 1; };
    const auto cutLine = [&](const Pose& pose, int mode, int list) {
        const CVPlane plane = shownPlane(mode, list);
        return "cut " + Numbers(pose.matrix) + Numbers(plane.GetNormal()) + Numbers(plane.GetOrientation()) + boxText.str();
    };
    std::vector<std::string> lines;
    for (const Pose& pose : Poses())
        for (int mode : modes)
            for (int list = 0; list < listCount(mode); ++list)
                lines.push_back(cutLine(pose, mode, list));
    Prefetch(lines);
    for (const Pose& pose : Poses())
        for (int mode : modes) {
            SCOPED_TRACE(std::string(pose.name) + " " + std::to_string(mode));
            voiParam.matrix = pose.matrix;
            voiParam.SetParam(corbant::kCropMode, &mode, nullptr);
            SetPlanes(Slab0(), Slab1());
            ASSERT_EQ(voi->Draw(&dc), 2);
            const int lists = listCount(mode);
            // Slab mode has to fill the second list and cut-plane mode has to leave it empty, even
            // after a slab drawing before it.
            EXPECT_EQ(voi->GetOutlineCount(1) == 0, lists == 1);
            for (int list = 0; list < lists; ++list) {
                const std::vector<double> ends = Ask(cutLine(pose, mode, list));
                // VTK's polygon has a corner per crossed face; every drawn end is one of them.
                ASSERT_EQ(static_cast<size_t>(voi->GetOutlineCount(list)) * 2, ends.size()) << "list " << list;
                for (int i = 0; i < voi->GetOutlineCount(list); ++i) {
                    const CVUIVOI3D::Segment s = voi->GetOutline(list, i);
                    for (const auto& [x, y] : {std::pair<int, int>{s.x1, s.y1}, std::pair<int, int>{s.x2, s.y2}}) {
                        // The segments follow the order of the box's faces and VTK's corners their
                        // own, so each end is compared with the nearest corner.
                        double best = 1e9;
                        for (size_t k = 0; k + 1 < ends.size(); k += 2)
                            best = std::min(best, std::hypot(x - ends[k], y - ends[k + 1]));
                        // Rounding to whole pixels can move an end by up to 0.71 pixels, half a
                        // pixel each way.
                        EXPECT_LE(best, 1.0) << "end " << x << "," << y << " of segment " << i;
                    }
                }
            }
            EXPECT_LE(voi->GetFrontCount(), CVUIVOI3D::kMaxFront);
        }
}

TEST_F(VOI3DTest, BatchesStepTheSlabAndPutTheStartBackWithoutNotice)
{
    voiParam.matrix = Poses()[1].matrix;
    const CVVect4D centre(0.5, 0.5, 0.5, 1.0);
    voiParam.SetParam(corbant::kCropRotateCentre, const_cast<CVVect4D*>(&centre), nullptr);
    SetPlanes(Slab0(), Slab1());
    CVPlane start[2] = {Slab0(), Slab1()};
    // Parallel: image i lies i + 1 intervals from the start.
    voi->SetBatchVOIInfo(4, 3.0, 0);
    ASSERT_EQ(voi->ProcessMake(), 2);
    auto images = voiParam.Of(30005);
    // Four images and one last write that puts the start back.
    ASSERT_EQ(images.size(), 5u);
    // Each step starts from the oracle's previous answer, not from what the component wrote, so a
    // small drift in the component cannot carry over into the expectation.
    CVPlane expected[2] = {start[0], start[1]};
    for (int i = 0; i < 4; ++i) {
        const std::vector<double> want = Ask("wheel " + Numbers(voiParam.matrix) + Numbers(Converter().GetMatrixPCStoNVS()) +
                                             Numbers(expected) + "3");
        ASSERT_EQ(want.size(), 12u);
        ExpectPlane(images[static_cast<size_t>(i)].planes[0], &want[0], "parallel image");
        // A normal is a direction and gets w = 0, the point gets w = 1.
        expected[0] = CVPlane(CVVect4D(want[0], want[1], want[2], 0), CVVect4D(want[3], want[4], want[5], 1));
        expected[1] = CVPlane(CVVect4D(want[6], want[7], want[8], 0), CVVect4D(want[9], want[10], want[11], 1));
        // The result tells the writes apart: 2 for an image that is to be rendered, 0 for the
        // silent return to the start.
        EXPECT_EQ(images[static_cast<size_t>(i)].result, 2) << "image " << i << " is rendered";
    }
    EXPECT_EQ(images[4].result, 0) << "the start goes back without notice";
    // The temporary vector lives until the call has finished, so the pointer from data() stays
    // valid inside ExpectPlane.
    ExpectPlane(Stored(0), std::vector<double>{start[0].GetNormal().x, start[0].GetNormal().y, start[0].GetNormal().z,
                                               start[0].GetOrientation().x, start[0].GetOrientation().y,
                                               start[0].GetOrientation().z}.data(), "restored");
    ASSERT_FALSE(tool.messages.empty());
    EXPECT_EQ(tool.messages[0], std::make_pair(8307, 2));

    // Rotating about either screen axis: image i turned by i steps (scipy).
    for (int type : {1, 2}) {
        voiParam.writes.clear();
        voi->SetBatchVOIInfo(3, 10.0, type);
        ASSERT_EQ(voi->ProcessMake(), 2);
        images = voiParam.Of(30005);
        ASSERT_EQ(images.size(), 4u);
        // Image 0 is turned by 0 degrees and so equals the start, unlike the parallel batch, whose
        // first image already lies one interval on. The last number names the axis: 0 for type 1
        // and 1 for type 2.
        const auto turnedLine = [&](int i) {
            return "batch " + Numbers(voiParam.matrix) + Numbers(centre) + Numbers(start) + std::to_string(i * 10.0) +
                   (type == 1 ? " 0" : " 1");
        };
        Prefetch({turnedLine(0), turnedLine(1), turnedLine(2)});
        for (int i = 0; i < 3; ++i) {
            const std::vector<double> want = Ask(turnedLine(i));
            ASSERT_EQ(want.size(), 12u);
            ExpectPlane(images[static_cast<size_t>(i)].planes[0], &want[0], "turned image");
            ExpectPlane(images[static_cast<size_t>(i)].planes[1], &want[6], "turned image");
        }
    }

    // A zero interval fails: the start is written back, the unit's wait ends and the answer is 0.
    voiParam.writes.clear();
    tool.messages.clear();
    voi->SetBatchVOIInfo(3, 0.0, 1);
    EXPECT_EQ(voi->ProcessMake(), 0);
    ASSERT_FALSE(voiParam.Of(30005).empty());
    // The last write has to be the start, whatever was written before the failure.
    ExpectPlane(voiParam.Of(30005).back().planes[0],
                std::vector<double>{start[0].GetNormal().x, start[0].GetNormal().y, start[0].GetNormal().z,
                                    start[0].GetOrientation().x, start[0].GetOrientation().y, start[0].GetOrientation().z}
                    .data(),
                "kept start");
    // The first message opens the wait and the second, with -1, ends it; a batch that failed
    // without the second would leave the unit waiting.
    ASSERT_EQ(tool.messages.size(), 2u);
    EXPECT_EQ(tool.messages[1], std::make_pair(8307, -1));
}

TEST_F(VOI3DTest, ADragInTheScoutViewChangesTheAngleStepByOneDegreeForTwoPixels)
{
    voi->SetBatchVOIInfo(7, 10.0, 1);
    voi->SetScoutState(1);
    RECT all{0, 0, 200, 160};
    // The scout rectangle has to be worked out before the press, as the press point is taken from
    // its middle.
    voi->CalcScoutView(CRect(all), 0);
    const CRect scout = voi->GetScoutRect();
    const CPoint inside(scout.CenterPoint());
    POINT a = inside;
    voi->StartDragging(MK_LBUTTON, &a);
    // dy counts from the last point kept in last. From Y, one pixel up changes nothing, two up
    // give 11 degrees, and four down from there take two degrees off, to 9.
    const struct {
        int dy;
        double angle;
    } steps[] = {{-1, 10.0}, {-2, 11.0}, {4, 9.0}};
    POINT last = a;
    for (const auto& s : steps) {
        POINT b{last.x, last.y + s.dy};
        voi->Dragging(MK_LBUTTON, &b);
        EXPECT_DOUBLE_EQ(voi->GetRotatingInterval(), s.angle) << s.dy;
        // After the single pixel, last stays where it was, so the next step is measured from the
        // press point: a move too small to count must not be used up.
        if (voi->GetRotatingInterval() != 10.0 || s.dy != -1)
            last = b;
    }
    EXPECT_TRUE(voiParam.writes.empty()) << "the scout drag moved the VOI";
}

TEST_F(VOI3DTest, RotatingScoutsMatchImageMagicksCompassAndFan)
{
    voiParam.matrix = Poses()[0].matrix;
    SetPlanes(Slab0(), Slab1());
    // Larger than the usual 200 by 160 area, and set before the batch so that the scout rectangle
    // is derived from it.
    RECT all{0, 0, 1200, 1000};
    voi->SetPosition(&all);
    voiParam.batchOn = 1;
    // Update takes the switch only when this id is the view's own; the scout state must then be on
    // before ProcessMake makes any scout images.
    voiParam.batchView = view->GetRelationID();
    ASSERT_EQ(voi->Update(nullptr, 45009), 2);
    ASSERT_EQ(voi->GetScoutState(), 1);
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        voiParam.scouts.clear();
        voi->SetBatchVOIInfo(5, 20.0, type);
        ASSERT_EQ(voi->ProcessMake(), 2);
        // One scout image for each of the five steps.
        ASSERT_EQ(voiParam.scouts.size(), 5u);
        const CRect scout = voi->GetScoutRect();
        // The first image and a later one, so that both the start position and a turned one are
        // compared.
        for (int i : {0, 3}) {
            const CVDib& dib = voiParam.scouts[static_cast<size_t>(i)];
            ASSERT_EQ(dib.GetDimensions(), CSize(scout.Width(), scout.Height()));
            ASSERT_EQ(dib.GetBitCount(), 32);
            const fs::path raw = folder / "scout.raw";
            fs::create_directories(folder);
            // Raw pixels without a header, four bytes each, which is why size and depth are
            // checked first. The temporary stream closes at the end of the statement, before
            // Python opens the file.
            std::ofstream(raw, std::ios::binary)
                .write(reinterpret_cast<const char*>(dib.GetBMPImage()), 4LL * scout.Width() * scout.Height());
            std::string text;
            const std::string oracle = std::string(PELIDOR_GORVANE_TESTS) + "/../../view3d/tests/scout_golden.py";
            ASSERT_EQ(testkit::RunPython(oracle + " " + testkit::Quote(raw) + " " +
                                             std::to_string(scout.Width()) + " " + std::to_string(scout.Height()) + " " +
                                             std::to_string(voi->GetCompassRadius()) + " 5 20 " + (type == 1 ? "1 " : "0 ") +
                                             std::to_string(i),
                                         &text),
                      0)
                << text;
            std::istringstream in(text);
            // If the script prints no numbers, total stays 0 and the ASSERT below stops before the
            // division.
            double differ = -1;
            double total = 0;
            in >> differ >> total;
            ASSERT_GT(total, 0) << text;
            // Allows just under one percent of difference between the two drawings.
            EXPECT_LT(differ / total, 0.01) << text << " image " << i;
        }
    }
}

// Takes one service away at a time and puts it back before the next, so each zero answer has a
// single cause.
TEST_F(VOI3DTest, MissingServicesAndBadInputWriteNothing)
{
    voiParam.matrix = Poses()[1].matrix;
    POINT a{100, 80};
    POINT b{110, 90};
    CBitmap bitmap;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    bitmap.Attach(::CreateBitmap(200, 160, 1, 32, nullptr));
    const CSelectedObject scope(dc.GetSafeHdc(), bitmap.GetSafeHandle());
    group.tool = 10801;
    // No relation manager: nothing drawn, no drag, no batch.
    ViewerTable().erase(corbant::kViewerRelationManager);
    lookups.SetViewer(corbant::kViewerRelationManager, nullptr);
    EXPECT_EQ(voi->Draw(&dc), 0);
    EXPECT_EQ(voi->StartDragging(MK_LBUTTON, &a), 0);
    EXPECT_EQ(voi->Wheel(0, 120, CPoint(a)), 0);
    EXPECT_EQ(voi->ProcessMake(), 0);
    EXPECT_EQ(voi->MakeScoutImage(), 0);
    EXPECT_EQ(voi->Update(nullptr, 30004), 0);
    EXPECT_TRUE(voiParam.writes.empty());
    lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&voiRelations));
    ViewerTable()[corbant::kViewerRelationManager] = static_cast<IVRelationManager*>(&voiRelations);
    // No tool window: no batch making.
    voiRelations.tool = nullptr;
    EXPECT_EQ(voi->ProcessMake(), 0);
    voiRelations.tool = &tool;
    // No view window: no drag.
    voiRelations.window = nullptr;
    EXPECT_EQ(voi->StartDragging(MK_LBUTTON, &a), 0);
    voiRelations.window = &window;
    // No state group: no operation.
    states.RemoveStateVariable(&group);
    EXPECT_EQ(voi->StartDragging(MK_LBUTTON, &a), 0);
    EXPECT_EQ(voi->Wheel(0, 120, CPoint(a)), 0);
    // Put back under the name VR, or the checks below would fail for want of a state and not for
    // their own reason.
    states.AddStateVariable(&group, CString(L"VR"));
    // No converter: the wheel writes nothing.
    voiRelations.unit = nullptr;
    // The wheel still claims the event with 2, while MovePlane, asked directly, reports with 0
    // that nothing moved.
    EXPECT_EQ(voi->Wheel(0, 120, CPoint(a)), 2);
    EXPECT_EQ(voi->MovePlane(5.0), 0);
    voiRelations.unit = ct.get();
    // A flat crop box draws no outline and takes no move.
    const double flat[6] = {0.5, 0.5, 0, 1, 0, 1};
    voiParam.SetParam(corbant::kCropApex, const_cast<double*>(flat), nullptr);
    voiParam.writes.clear();
    voi->Draw(&dc);
    EXPECT_EQ(voi->GetOutlineCount(0) + voi->GetOutlineCount(1), 0);
    group.tool = 10101;
    // In the state 10101 the press has to hit the outline to count, and with empty lists there is
    // nothing to hit.
    EXPECT_EQ(voi->StartDragging(MK_LBUTTON, &b), 0);
    // The batch switch for another view leaves the scout state alone.
    voiParam.batchOn = 1;
    // Any id other than the view's own will do.
    voiParam.batchView = view->GetRelationID() + 7;
    EXPECT_EQ(voi->Update(nullptr, 45009), 0);
    EXPECT_EQ(voi->GetScoutState(), 0);
    // Covers everything since the clear after the flat box was set: the drawing, the press and the
    // foreign batch switch.
    EXPECT_TRUE(voiParam.writes.empty());
}

} // namespace voi3dtest
