// The bounding box and the crop box drawn offscreen at a head-on, an oblique and an edge-on
// matrix against the edges numpy projects for the faces the rule picks, the crop drags against
// numpy's offset through the inverse 3 x 3 part, and the input that must move nothing.
#include "View3DFixture.h"

#include "Gorvane/VUI3DBoundingBox.h"
#include "Gorvane/VUI3DCrop.h"
#include "api/render2d/VWnd.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

namespace boxoverlays {

using namespace view3d;

// Draws the two box overlays into a 256 by 256 memory bitmap and reads the pixels back, and drives
// them with mouse events to see what they write to the parameter. A test puts its matrix, box,
// tool and properties into the fixture's shared objects before it calls a component. For a
// picture, FacesOfPoses sends the matrices to the oracle, Edges turns the answers into pixel
// segments, and CheckOnEdges, Coverage and CountOther compare the bitmap with them. The crop drags
// go the other way round: the component moves first, and the oracle is then asked for the boxes.
constexpr int kSide = 256;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Ends are device pixels held as doubles. Edges has rounded them already, so a distance to a
// segment is in pixels.
struct Segment {
    double x0, y0, x1, y1;
};

// Projects the point on the line and clamps t to the segment, so beyond an end the distance is to
// that end. For (5, 3) and the segment from (0, 0) to (4, 0), t is 20 / 16 = 1.25, clamped to 1,
// and the result is hypot(1, 3), about 3.16.
double DistanceToSegment(double px, double py, const Segment& s)
{
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    // The squared length. It is 0 for an edge that runs along the line of sight and rounds to one
    // pixel; t then stays 0 and the distance is to that pixel.
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// The product works from right to left: the unit cube's centre goes to the origin, turns about y,
// then about x, and is scaled by 120 and moved to pixel (128, 128). A corner lies 120 * sqrt(3) /
// 2, about 104 pixels, from there, so the cube stays within the 256 pixel bitmap whatever the
// angles.
CVMatrix4D Turned(double aboutY, double aboutX)
{
    const double cy = std::cos(aboutY * M_PI / 180), sy = std::sin(aboutY * M_PI / 180);
    const double cx = std::cos(aboutX * M_PI / 180), sx = std::sin(aboutX * M_PI / 180);
    const CVMatrix4D turnY(cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1);
    const CVMatrix4D turnX(1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1);
    const CVMatrix4D place(120, 0, 0, 128, 0, 120, 0, 128, 0, 0, 120, 0, 0, 0, 0, 1);
    const CVMatrix4D centre(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, -0.5, 0, 0, 0, 1);
    return place * turnX * turnY * centre;
}

struct Pose {
    const char* name;
    CVMatrix4D matrix;
};

const std::vector<Pose>& Poses()
{
    static const std::vector<Pose> poses = {
        {"head-on", Turned(0, 0)}, {"oblique", Turned(25, 30)}, {"edge-on", Turned(45, 0)}};
    return poses;
}

class BoxOverlaysTest : public View3DTest {
protected:
    BoxOverlaysTest()
    {
        relations.window = &window;
        // Pairs by axis: x from 0.2 to 0.8, y from 0.1 to 0.7, z from 0.3 to 0.9. The lo and hi
        // arrays in the tests state the same box as two corners, so they must change together.
        parameter.box = std::array<double, 6>{0.2, 0.8, 0.1, 0.7, 0.3, 0.9};
        CDC screen;
        // The screen's DC is borrowed. It has to be detached before screen goes out of scope,
        // since a CDC deletes the DC it still holds, and one from GetDC must go back through
        // ReleaseDC.
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        // Made compatible with the screen and not with memory: a new memory DC holds a one by one
        // monochrome bitmap, and a bitmap matched to that would lose the colours that the tests
        // compare.
        bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
        memory.SelectObject(&bitmap);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    // numpy's edges of the picked faces of a box, ends rounded as the component rounds them.
    // The question of a box under a matrix, one line of the oracle's input.
    static void WriteFaces(std::ostream& out, const CVMatrix4D& m, const double lo[3], const double hi[3])
    {
        out << "faces ";
        WriteMatrix(out, m);
        // The three minima go out before the three maxima, unlike parameter.box, which pairs them
        // by axis.
        out << lo[0] << ' ' << lo[1] << ' ' << lo[2] << ' ' << hi[0] << ' ' << hi[1] << ' ' << hi[2] << '\n';
    }
    // numpy's answers for the unit box and the box under every pose, in one run: two lines a pose.
    std::vector<std::vector<double>> FacesOfPoses(const std::vector<Pose>& poses, const double lo[3], const double hi[3])
    {
        static constexpr double kUnitLo[3] = {0, 0, 0}, kUnitHi[3] = {1, 1, 1};
        std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
            // Pose i has the whole volume's answer at index 2 * i and the inner box's at 2 * i +
            // 1; callers index by that.
            for (const Pose& pose : poses) {
                WriteFaces(out, pose.matrix, kUnitLo, kUnitHi);
                WriteFaces(out, pose.matrix, lo, hi);
            }
        });
        EXPECT_EQ(answers.size(), 2 * poses.size());
        // Keeps those indexes valid even when the count above has failed: missing answers become
        // empty vectors, which Edges reports and turns into no edges.
        answers.resize(2 * poses.size());
        return answers;
    }
    // An answer holds 22 numbers: six face flags, then x and y of the eight apexes. A picked face
    // gives four segments, so an edge shared by two picked faces is listed twice. When given,
    // picked receives the flags of all six faces, zeros too, so their sum is the number of picked
    // faces.
    static std::vector<Segment> Edges(const std::vector<double>& got, std::vector<int>* picked = nullptr)
    {
        EXPECT_EQ(got.size(), 22u);
        // Flag f belongs to row f and a row's numbers index the apexes of the answer, so this
        // table must keep the order of volumebox::kFaces.
        static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 5, 6, 2},
                                             {0, 4, 7, 3}, {0, 1, 5, 4}, {3, 2, 6, 7}};
        std::vector<Segment> edges;
        for (int f = 0; f < 6 && got.size() == 22u; ++f) {
            if (picked != nullptr)
                picked->push_back(static_cast<int>(got[f]));
            if (got[f] == 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                // Apex a has its x at 6 + 2 * a and its y one further, so apex 7 ends the answer
                // at index 21. The remainder joins the fourth apex to the first.
                const int a = kFaces[f][k], b = kFaces[f][(k + 1) % 4];
                // The same rounding as volumebox::ToPixel: 12.7 becomes 13, but -3.2 becomes
                // trunc(-2.7) = -2, where std::round would give -3.
                edges.push_back({std::trunc(got[6 + 2 * a] + 0.5), std::trunc(got[7 + 2 * a] + 0.5),
                                 std::trunc(got[6 + 2 * b] + 0.5), std::trunc(got[7 + 2 * b] + 0.5)});
            }
        }
        return edges;
    }
    void Clear() { memory.FillSolidRect(0, 0, kSide, kSide, kBlack); }
    void Save(const std::string& name)
    {
        // Binary mode keeps a colour byte of value 10 from being written as two bytes on Windows,
        // which would shift the rest of the picture.
        std::ofstream picture(folder / (name + ".ppm"), std::ios::binary);
        picture << "P6 " << kSide << ' ' << kSide << " 255\n";
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const COLORREF c = memory.GetPixel(x, y);
                picture << static_cast<char>(GetRValue(c)) << static_cast<char>(GetGValue(c))
                        << static_cast<char>(GetBValue(c));
            }
    }
    // Every pixel of the colour lies within reach of one of the edges; the count of them.
    int CheckOnEdges(COLORREF colour, const std::vector<Segment>& edges, double reach)
    {
        // Checks one direction: no pixel of the colour strays from the edges. A line that is
        // missing goes unnoticed here, so callers also demand a minimum count.
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                if (memory.GetPixel(x, y) != colour)
                    continue;
                ++count;
                // With an empty edge list this stays 1e9, and a pixel of the colour then fails the
                // check.
                double best = 1e9;
                for (const Segment& s : edges)
                    best = std::min(best, DistanceToSegment(x, y, s));
                EXPECT_LE(best, reach) << x << "," << y;
            }
        return count;
    }
    // The share of samples a pixel apart along the middle of the edges that find the colour
    // within a pixel (reach 1) or on the very pixel (reach 0).
    double Coverage(COLORREF colour, const std::vector<Segment>& edges, int reach = 1)
    {
        int lit = 0, samples = 0;
        for (const Segment& s : edges) {
            const double length = std::hypot(s.x1 - s.x0, s.y1 - s.y0);
            // Samples run from a tenth to nine tenths of an edge, which leaves the corners out; a
            // 100 pixel edge gives about 81. The length is tested before the first step, so an
            // edge of a single pixel is skipped and 1.0 / length is not reached with zero.
            for (double t = 0.1; t <= 0.9 && length > 0; t += 1.0 / length, ++samples) {
                const int px = static_cast<int>(std::lround(s.x0 + t * (s.x1 - s.x0)));
                const int py = static_cast<int>(std::lround(s.y0 + t * (s.y1 - s.y0)));
                bool found = false;
                for (int dy = -reach; dy <= reach && !found; ++dy)
                    for (int dx = -reach; dx <= reach && !found; ++dx)
                        found = memory.GetPixel(px + dx, py + dy) == colour;
                lit += found ? 1 : 0;
            }
        }
        // No samples give 0, so a caller's lower bound fails instead of passing for an empty edge
        // list.
        return samples > 0 ? static_cast<double>(lit) / samples : 0.0;
    }
    // Black is the cleared background and is not counted, so with an empty list the result is 0
    // just when nothing but black is left.
    int CountOther(const std::vector<COLORREF>& allowed)
    {
        int other = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const COLORREF c = memory.GetPixel(x, y);
                if (c != kBlack && std::find(allowed.begin(), allowed.end(), c) == allowed.end())
                    ++other;
            }
        return other;
    }
    CVWnd window;
    CDC memory;
    CBitmap bitmap;
};

TEST_F(BoxOverlaysTest, BoundingBoxDrawsThePickedFacesOfBothBoxes)
{
    auto* box = new CVUI3DBoundingBox;
    view->AddComponent(box);
    const double lo[3] = {0.2, 0.1, 0.3}, hi[3] = {0.8, 0.7, 0.9};
    // A perspective camera's matrix too: the box 2 to 3 units before the eye, 300 pixels a unit
    // at distance 1, its depth the inverse distance.
    const CVMatrix4D lens(300, 0, 128, 0, 0, 300, 128, 0, 0, 0, 0, 1, 0, 0, 1, 0);
    // Puts the cube's centre on the eye's axis and its near side at depth 2. Corner (0, 0, 0)
    // becomes (-0.5, -0.5, 2), and the lens gives x = (-150 + 256) / 2 = 53; the cube's centre has
    // w = 2.5 and lands at 128.
    const CVMatrix4D before(1, 0, 0, -0.5, 0, 1, 0, -0.5, 0, 0, 1, 2.0, 0, 0, 0, 1);
    // A copy, because Poses() hands out one shared constant list that the crop test reads too.
    std::vector<Pose> poses = Poses();
    poses.push_back({"perspective", lens * before});
    const std::vector<std::vector<double>> faces = FacesOfPoses(poses, lo, hi);
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& pose = poses[i];
        SCOPED_TRACE(pose.name);
        parameter.matrix = pose.matrix;
        Clear();
        // The pose before left the box shown, so it is hidden again before the first Draw is
        // checked.
        box->Show(0);
        EXPECT_EQ(box->Draw(&memory), 0); // hidden until a drag shows it
        EXPECT_EQ(box->Show(1), 1);
        EXPECT_EQ(box->Draw(&memory), 2);
        Save(std::string("bounding-") + pose.name);
        std::vector<int> picked;
        const std::vector<Segment> whole = Edges(faces[2 * i], &picked);
        const std::vector<Segment> inner = Edges(faces[2 * i + 1]);
        // Head-on and edge-on poses draw a face with its opposite.
        int count = 0;
        for (int p : picked)
            count += p;
        const std::string name = pose.name;
        // Head-on, the depth axis runs along z alone: one z face is picked, and the x and y faces,
        // seen edge-on, come in pairs, 1 + 2 + 2 = 5. A 45 degree turn about y gives it x and z
        // parts, 1 + 1 + 2 = 4. The oblique pose has all three parts and picks 3. The perspective
        // pose looks straight along z and counts 5.
        EXPECT_EQ(count, name == "oblique" ? 3 : name == "edge-on" ? 4 : 5);
        EXPECT_GT(CheckOnEdges(gorvane::kWholeVolumeColour, whole, 1.0), 50);
        EXPECT_GT(CheckOnEdges(gorvane::kVolumeBoxColour, inner, 1.0), 50);
        EXPECT_EQ(CountOther({gorvane::kWholeVolumeColour, gorvane::kVolumeBoxColour}), 0);
        // The volume box is solid, the whole volume's dotted.
        EXPECT_GT(Coverage(gorvane::kVolumeBoxColour, inner), 0.97);
        // The two bounds together tell dots from a solid line: within a pixel nearly every sample
        // finds the colour, yet on the exact pixel fewer than three in four do.
        EXPECT_GT(Coverage(gorvane::kWholeVolumeColour, whole), 0.9);
        EXPECT_LT(Coverage(gorvane::kWholeVolumeColour, whole, 0), 0.75);
    }
    // With the property off the box is shown but not drawn.
    properties.Set(L"VR", gorvane::kPropBoundingBox, 0);
    Clear();
    EXPECT_EQ(box->Draw(&memory), 0);
    EXPECT_EQ(CountOther({}), 0);
}

TEST_F(BoxOverlaysTest, BoundingBoxShowsForTheDragsThatTurn)
{
    auto* box = new CVUI3DBoundingBox;
    view->AddComponent(box);
    // flags is the mouse button, 1 for left and 2 for right. shown is the answer expected from
    // Dragging and from IsVisible after it.
    struct DragCase {
        const char* name;
        unsigned int flags;
        DWORD tool;
        int rightMode, leftMode;
        int shown;
    };
    const std::vector<DragCase> cases = {
        {"right drag", 2, 0, 1, 1, 1},
        {"right drag with the right mode off", 2, 0, 0, 1, 0},
        {"left drag of the turn tool", 1, 10101, 1, 1, 1},
        {"left drag of the turn tool with the left mode off", 1, 10101, 1, 0, 0},
        {"left drag of the zoom tool whatever the mode", 1, 10102, 1, 0, 1},
        {"left drag of 10103", 1, 10103, 0, 0, 1},
        {"left drag of 10111", 1, 10111, 0, 0, 1},
        {"left drag of another tool", 1, 10114, 1, 1, 0},
    };
    POINT p{10, 10};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        group.tool = c.tool;
        // Drops the modes of the case before, so that a case depends on its own two.
        properties.sets.clear();
        properties.Set(L"VR", gorvane::kPropRButtonMode, c.rightMode);
        properties.Set(L"VR", gorvane::kPropLButtonMode, c.leftMode);
        // The press answers 0, the move decides whether the box shows, and the release hides it,
        // so the three calls belong in this order.
        EXPECT_EQ(box->StartDragging(c.flags, &p), 0);
        EXPECT_EQ(box->Dragging(c.flags, &p), c.shown);
        EXPECT_EQ(box->IsVisible(), c.shown);
        EXPECT_EQ(box->EndDragging(c.flags, &p), 1);
        EXPECT_EQ(box->IsVisible(), 0);
    }
    // "MPR2" reads the properties of "MPR".
    view->SetState(L"MPR2");
    properties.sets.clear();
    // The mode is stored under "MPR" alone; a lookup under the full state name would not find this
    // 0.
    properties.Set(L"MPR", gorvane::kPropRButtonMode, 0);
    group.tool = 0;
    EXPECT_EQ(box->Dragging(2, &p), 0);
    EXPECT_EQ(box->IsEnableFromProperty(gorvane::kPropRButtonMode), 0);
}

TEST_F(BoxOverlaysTest, CropBoxDrawsBothBoxesAndTheHoveredFace)
{
    auto* crop = new CVUI3DCrop;
    view->AddComponent(crop);
    const double lo[3] = {0.2, 0.1, 0.3}, hi[3] = {0.8, 0.7, 0.9};
    Clear();
    EXPECT_EQ(crop->Draw(&memory), 0); // only under the crop tool
    group.tool = gorvane::kCropTool;
    const std::vector<Pose>& poses = Poses();
    const std::vector<std::vector<double>> faces = FacesOfPoses(poses, lo, hi);
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& pose = poses[i];
        SCOPED_TRACE(pose.name);
        parameter.matrix = pose.matrix;
        const std::vector<Segment> whole = Edges(faces[2 * i]);
        std::vector<Segment> edges = Edges(faces[2 * i + 1]);
        // Hover the middle of the box's nearest face that the rule picks.
        const CVVect4D centre = pose.matrix * CVVect4D(0.5, 0.4, 0.6, 1.0);
        // The point is halfway between lo and hi. Head-on it lands at x = 128 and y = 128 + 120 *
        // (0.4 - 0.5) = 116, inside the box's outline.
        POINT p{static_cast<LONG>(centre.x), static_cast<LONG>(centre.y)};
        // Has to come before Draw, because it records the hovered face that Draw highlights.
        const int face = crop->HitTest(&p);
        EXPECT_NE(face, 0);
        EXPECT_EQ(crop->GetHoveredFace(), face);
        Clear();
        EXPECT_EQ(crop->Draw(&memory), 2);
        Save(std::string("crop-") + pose.name);
        std::vector<Segment> both = whole;
        both.insert(both.end(), edges.begin(), edges.end());
        EXPECT_GT(CheckOnEdges(gorvane::kCropColour, both, 1.0), 50);
        // The highlight is three pixels wide along the box's outline.
        EXPECT_GT(CheckOnEdges(gorvane::kCropHighlight, edges, 2.0), 50);
        EXPECT_EQ(CountOther({gorvane::kCropColour, gorvane::kCropHighlight}), 0);
    }
    // A right drag is never the crop box's.
    POINT p{128, 128};
    EXPECT_EQ(crop->Dragging(2, &p), 0);
    // The bare number without a sender is answered with 0; the id that GenID makes from the same
    // number, sent with the parameter, is answered with 2.
    EXPECT_EQ(crop->Update(nullptr, 12091), 0);
    EXPECT_EQ(crop->Update(&parameter, CVParamIDGen::GenID(L"", 12091)), 2);
}

TEST_F(BoxOverlaysTest, CropDragsWriteNumpysOffsetThroughTheInverse)
{
    auto* crop = new CVUI3DCrop;
    view->AddComponent(crop);
    group.tool = gorvane::kCropTool;
    struct Drag {
        const char* name;
        CVMatrix4D matrix;
        double at[3]; // where the press lands, in normalised volume coordinates
        CPoint offset;
        int edge; // the neighbouring face the press grabs by its edge, 0 for the face itself
    };
    // Turned so that the box shows its z minimum, x maximum and y minimum faces.
    const CVMatrix4D oblique = Turned(25, 30);
    // Presses at z = 0.3 lie on the box's z minimum and those at x = 0.8 on its x maximum. The one
    // at y = 0.12 is 0.02 from the y minimum of 0.1, close enough to grab that neighbour's edge.
    const std::vector<Drag> drags = {
        {"inside a face", oblique, {0.5, 0.4, 0.3}, {6, -4}, 0},
        {"near an edge", oblique, {0.5, 0.12, 0.3}, {3, 9}, CVUI3DCrop::kYMin},
        {"across the axis", Turned(0, 0), {0.5, 0.4, 0.3}, {7, 5}, 0},
        {"past the minimum size", oblique, {0.5, 0.4, 0.3}, {-200, 150}, 0},
        {"past the volume's start", oblique, {0.5, 0.4, 0.3}, {200, -150}, 0},
        {"past the volume's end", oblique, {0.8, 0.4, 0.6}, {200, -30}, 0},
        {"back past the minimum size", oblique, {0.8, 0.4, 0.6}, {-200, 30}, 0},
    };
    // Every drag as the crop box took it, then numpy's boxes for all of them in one run.
    struct Dragged {
        int moved;
        std::vector<double> box;
    };
    std::vector<Dragged> dragged;
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        parameter.matrix = d.matrix;
        // Each drag starts again from the box that the oracle's lines state below.
        parameter.box = std::array<double, 6>{0.2, 0.8, 0.1, 0.7, 0.3, 0.9};
        const CVVect4D s = d.matrix * CVVect4D(d.at[0], d.at[1], d.at[2], 1.0);
        POINT press{static_cast<LONG>(std::lround(s.x)), static_cast<LONG>(std::lround(s.y))};
        const int face = crop->StartDragging(1, &press);
        ASSERT_NE(face, 0);
        EXPECT_EQ(crop->GetTargetedEdge(), d.edge);
        // A grabbed edge takes precedence: the neighbouring face moves, not the one under the
        // mouse.
        const int moved = d.edge > 0 ? d.edge : face;
        parameter.writes.clear();
        POINT to{press.x + d.offset.x, press.y + d.offset.y};
        EXPECT_EQ(crop->Dragging(1, &to), 1);
        EXPECT_EQ(crop->EndDragging(1, &to), 0);
        const auto boxes = parameter.Written(30002);
        // The move and the release together write the box once. The assertion also guards boxes[0]
        // below.
        ASSERT_EQ(boxes.size(), 1u);
        dragged.push_back({moved, boxes[0].values});
    }
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
        // dragged[i] belongs to drags[i]: a failed ASSERT in the loop above leaves the test, so
        // this point is reached with one entry for each drag.
        for (size_t i = 0; i < std::size(drags); ++i) {
            out << "crop ";
            WriteMatrix(out, drags[i].matrix);
            out << "0.2 0.8 0.1 0.7 0.3 0.9 " << dragged[i].moved << ' ' << drags[i].offset.x << ' ' << drags[i].offset.y
                << '\n';
        }
    });
    ASSERT_EQ(answers.size(), std::size(drags));
    for (size_t i = 0; i < std::size(drags); ++i) {
        const Drag& d = drags[i];
        SCOPED_TRACE(d.name);
        const std::vector<double>& want = answers[i];
        const std::vector<double>& box = dragged[i].box;
        const int moved = dragged[i].moved;
        ASSERT_EQ(want.size(), 6u);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(box[k], want[k], 1e-12) << k;
        // Faces are numbered from 1, two to an axis: 3 gives (3 - 1) / 2 = 1, the y axis, whose
        // bounds are box[2] and box[3].
        const int axis = (moved - 1) / 2;
        // The smallest size, 0.1, comes from a subtraction and is allowed a rounding error; the
        // volume's limits 0 and 1 are checked exactly.
        EXPECT_GE(box[2 * axis + 1] - box[2 * axis], 0.1 - 1e-12);
        EXPECT_GE(box[2 * axis], 0.0);
        EXPECT_LE(box[2 * axis + 1], 1.0);
        // Head-on, the grabbed z face moves along the line of sight, and the inverse turns (7, 5,
        // 0) into (7 / 120, 5 / 120, 0). Its z part is 0, so the box must come back unchanged to
        // the last bit.
        if (std::string(d.name) == "across the axis") {
            EXPECT_EQ(box, (std::vector<double>{0.2, 0.8, 0.1, 0.7, 0.3, 0.9}));
        }
    }
}

TEST_F(BoxOverlaysTest, BadInputDrawsHitsAndMovesNothing)
{
    auto* box = new CVUI3DBoundingBox;
    auto* crop = new CVUI3DCrop;
    view->AddComponent(box);
    view->AddComponent(crop);
    group.tool = gorvane::kCropTool;
    // Shown and under the crop tool, so an empty picture below is due to the matrix and not to a
    // hidden overlay.
    box->Show(1);
    const double n = std::nan("");
    // In the singular matrix the second row's 3 x 3 part is twice the first's, so there is no
    // inverse. The huge one holds finite values, but puts apexes near 1e300, which no int pixel
    // can hold.
    const std::vector<std::pair<const char*, CVMatrix4D>> matrices = {
        {"singular", CVMatrix4D(120, 0, 0, 10, 240, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"not finite", CVMatrix4D(n, 0, 0, 10, 0, 120, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"huge", CVMatrix4D(1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    };
    POINT p{64, 64};
    POINT q{80, 90};
    for (const auto& [name, matrix] : matrices) {
        SCOPED_TRACE(name);
        parameter.matrix = matrix;
        parameter.writes.clear();
        Clear();
        box->Draw(&memory);
        crop->Draw(&memory);
        EXPECT_EQ(CountOther({}), 0);
        EXPECT_EQ(crop->HitTest(&p), 0);
        // Called directly, without a press that hit a face, so the refusal has to come from
        // DoCropVolume itself.
        EXPECT_EQ(crop->DoCropVolume(CPoint(5, 5), 0), 0);
        EXPECT_TRUE(parameter.writes.empty());
    }
    // A box whose minimum lies above its maximum is not moved.
    parameter.matrix = Turned(25, 30);
    parameter.box = std::array<double, 6>{0.8, 0.2, 0.1, 0.7, 0.3, 0.9};
    parameter.writes.clear();
    crop->StartDragging(1, &p);
    crop->Dragging(1, &q);
    EXPECT_EQ(crop->DoCropVolume(CPoint(5, 5), 0), 0);
    EXPECT_TRUE(parameter.Written(30002).empty());
    // Without the view's parameter nothing is drawn, hit or moved.
    relations.parameter = nullptr;
    Clear();
    // Answers 2 although nothing is drawn, so the pixel count below is what proves the empty
    // picture.
    EXPECT_EQ(box->Draw(&memory), 2);
    EXPECT_EQ(crop->Draw(&memory), 0);
    EXPECT_EQ(CountOther({}), 0);
    EXPECT_EQ(crop->HitTest(&p), 0);
    EXPECT_EQ(crop->DoCropVolume(CPoint(5, 5), 0), 0);
}

} // namespace boxoverlays
