// The colon centre-line path on a view of the scripted colon unit: points mapped into the view,
// cuts by table, control points that snap onto the lumen centre a scripted search answers, the
// unit's echo of an edit, selection mode hitting only lines, and the default start of long
// paths.
#include "colon/VUIColonCurvePath3D.h"
#include "colon/VUIColonMultiPath3D.h"
#include "tool3d_demo/ColonUnit.h"
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/ToolHost.h"

#include "api/framework/VCurve.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VDataUnit.h"
#include "api/render2d/VWnd.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace coloncurvepathtest {

// The lumen search of the volume object: the centre it answers, or none.
class LumenSearch : public CVParameter {
public:
    // Parameter 30158 is answered when there is a place to write to, and value is then taken as
    // three doubles x, y, z. With found off the answer is 0, which the asking side sees as no
    // centre. asked counts answered searches, not refused ones.
    int GetParam(std::uint64_t id, void* value, void* /*extra*/) override
    {
        if (CVParamIDGen::FetchID(id) != 30158 || value == nullptr || !found)
            return 0;
        auto* xyz = static_cast<double*>(value);
        xyz[0] = centre.x, xyz[1] = centre.y, xyz[2] = centre.z;
        ++asked;
        return 2;
    }
    bool found = false;
    // In the 0..1 coordinates of the path points, so a test divides a view pixel by 512 to put the
    // centre under it.
    CVPoint3D<double> centre;
    int asked = 0;
};

// The member order matters: params is built from unit and so comes after it, and host, whose
// relation entry holds the addresses of view and params, is destroyed last. The destructor body
// therefore undoes these ties by hand while all the members are still alive.
class PathBed {
public:
    // Paths given here are known to the unit alone at first; they become components of the set
    // when a test calls unit.Arrive with their index. AddPath instead builds the component itself.
    explicit PathBed(std::vector<tool3d::ColonUnit::Path> paths = {})
        : view(CString(L"Colon"), 1, 30), params(unit, tool3d::DemoScene::PlaneMatrix("axial"))
    {
        // No voxels: the volume object's own search finds nothing and asks the scripted one.
        tool3d::VolumeGeometry geometry;
        geometry.slices = 0;
        data = host.MakeVolume(geometry);
        data->GetVolumeObject()->AddOnParam(&lumen);
        unit.paths = std::move(paths);
        unit.Attach(&params);
        host.relations.entries.push_back({&view, nullptr, &params, data, nullptr, nullptr});
        params.Attach(&view);
        set = new CVUIColonMultiPath3D();
        view.AddComponent(set);
        // A place of 512 x 512 makes a 0..1 coordinate times 512 a view pixel. AddPath and the
        // expected values in the tests count on this size.
        CRect place(0, 0, 512, 512);
        view.SetPosition(&place, 0);
    }
    ~PathBed()
    {
        params.Detach(&view);
        data->GetVolumeObject()->RemoveAddOnParam(&lumen);
        host.relations.entries.clear();
    }
    void Action(DWORD action)
    {
        // The notice carries nothing but the number 12900, so the group must hold the new action
        // before it goes out.
        tool3d::ToolGroup& group = host.Group(L"Colon");
        group.group = 12900;
        group.action = action;
        unit.Notify(12900);
    }
    // A path of the given view points (z 0.5), filled as the set fills its paths.
    CVUIColonCurvePath3D* AddPath(int id, const std::vector<CPoint>& viewPoints)
    {
        // Dividing by 512 is exact in a double: pixel 100 becomes 0.1953125 and comes back as 100,
        // so the tests can compare end points without a tolerance.
        tool3d::ColonUnit::Path path;
        path.id = id;
        for (const CPoint& p : viewPoints)
            path.points.emplace_back(p.x / 512.0, p.y / 512.0, 0.5);
        // The unit must hold the path before 37101 is asked, because info goes out with just the
        // id and comes back filled from the unit's record.
        unit.paths.push_back(path);
        _COLON_PATH_INFO info;
        info.pathId = id;
        unit.GetParam(37101, &info, nullptr);
        auto* component = new CVUIColonCurvePath3D(&view);
        set->AddComponent(component);
        // info is destroyed when AddPath returns, yet the tests go on reading the curve, so the
        // component must not depend on the record staying alive.
        component->SetPathInfo(&info);
        return component;
    }
    // A move without a button, sent through the view. The hit part it leaves on the path is what
    // the following press acts on, so a test hovers before it presses.
    void Hover(CPoint p)
    {
        POINT q = p;
        view.Dragging(0, &q);
    }
    std::vector<tool3d::ColonUnit::Write> Writes(unsigned int id) const
    {
        std::vector<tool3d::ColonUnit::Write> out;
        for (const auto& w : unit.writes)
            if (w.id == id)
                out.push_back(w);
        return out;
    }

    tool3d::ToolHost host;
    tool3d::ColonUnit unit;
    tool3d::HostView view;
    tool3d::ColonViewParams params;
    LumenSearch lumen;
    CVDataUnit* data = nullptr;
    CVUIColonMultiPath3D* set = nullptr;
};

// Neighbours lie 50 px apart in x and 3 in y, Row(7) running from (60, 200) to (360, 218), so a
// hover on one point is well away from the next.
std::vector<CPoint> Row(int n)
{
    std::vector<CPoint> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(60 + 50 * i, 200 + 3 * i);
    return points;
}

} // namespace coloncurvepathtest

using namespace coloncurvepathtest;

TEST(ColonCurvePath, PointsFromTheRecordAndARecordWithoutCurve)
{
    PathBed bed;
    CVUIColonCurvePath3D* path = bed.AddPath(5, {{100, 120}, {300, 140}, {410, 400}});
    EXPECT_EQ(path->GetCurveMode(), 4);
    EXPECT_EQ(path->GetStartPoint(), CPoint(100, 120));
    EXPECT_EQ(path->GetEndPoint(), CPoint(410, 400));
    EXPECT_EQ(path->GetShow(), 1);

    auto* empty = new CVUIColonCurvePath3D(&bed.view);
    bed.set->AddComponent(empty);
    _COLON_PATH_INFO none;
    none.pathId = 6;
    empty->SetPathInfo(&none);
    bed.Action(12916);
    EXPECT_EQ(empty->GetCurveMode(), 0);
    // This is the first control point of path 5, and 12916 makes control points hittable. An
    // answer of 0 shows that the empty path does not claim a hit that belongs to its neighbour.
    POINT p{100, 120};
    EXPECT_EQ(empty->HitTest(&p), 0);
    // The null dc is deliberate here: a path without a curve has to return before it touches the
    // dc.
    EXPECT_EQ(empty->Draw(nullptr), 0);
    EXPECT_EQ(empty->GetStartPoint(), CPoint(0, 0));
}

TEST(ColonCurvePath, CutsByTable)
{
    // The shorter side of the pressed point is dropped and the point itself stays. At 5 there are
    // five points before and one after, so the last goes; at 3 both sides have three, and the tie
    // drops those before. An end point has nothing on one side, so 0 and 6 keep all seven.
    const struct {
        int at;
        std::vector<int> kept;
    } cases[] = {
        {5, {0, 1, 2, 3, 4, 5}},
        {4, {0, 1, 2, 3, 4}},
        {3, {3, 4, 5, 6}},
        {2, {2, 3, 4, 5, 6}},
        {0, {0, 1, 2, 3, 4, 5, 6}},
        {6, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        // A fresh bed for each row, so that the count of writes below starts at zero.
        PathBed bed;
        const std::vector<CPoint> points = Row(7);
        CVUIColonCurvePath3D* path = bed.AddPath(8, points);
        bed.Action(12919);
        bed.Hover(points[static_cast<std::size_t>(c.at)]);
        ASSERT_EQ(path->GetHitPart(), CVUICurve::kHitPoint) << c.at;
        POINT q = points[static_cast<std::size_t>(c.at)];
        EXPECT_EQ(path->StartDragging(MK_LBUTTON, &q), 2);
        std::vector<CPoint> left;
        for (int i = 0; i < path->GetCurve().GetNumPoint(); ++i) {
            const CVPoint3D<double> p = path->GetCurve().GetPointAt(i);
            // The curve holds doubles, so they are rounded to whole pixels before the comparison.
            left.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        }
        std::vector<CPoint> want;
        for (int k : c.kept)
            want.push_back(points[static_cast<std::size_t>(k)]);
        EXPECT_EQ(left, want) << c.at;
        // The whole path goes to the unit, marked as this side's edit, and its echo keeps it.
        const auto sent = bed.Writes(37101);
        ASSERT_EQ(sent.size(), 1u) << c.at;
        // The numbers are the path id and the count of points left, {8, 6} for a press at 5. The
        // write is expected at 0 and 6 too, where no point was dropped.
        EXPECT_EQ(sent[0].numbers, (std::vector<double>{8, static_cast<double>(c.kept.size())}));
        // The producer name in the source is what later tells the path that a 37101 notice is the
        // echo of its own edit.
        EXPECT_EQ(CVParamIDGen::FetchFUName(bed.unit.Find(8)->source), CString(L"VR"));
        EXPECT_EQ(path->GetCurve().GetNumPoint(), static_cast<int>(c.kept.size()));
    }
    // A cut ordered by the unit: side 0 drops the points before, side 1 those after.
    PathBed bed;
    CVUIColonCurvePath3D* path = bed.AddPath(9, Row(7));
    // Indices count in the path as it is now: dropping points 0 and 1 leaves five, numbered 0 to
    // 4. Cutting after 0 would leave a single point and nothing follows 4, so both are refused
    // with 0; cutting after 3 drops one point and leaves four.
    EXPECT_EQ(path->CutPath(0, 2), 2);
    EXPECT_EQ(path->GetStartPoint(), Row(7)[2]);
    EXPECT_EQ(path->CutPath(1, 0), 0);
    EXPECT_EQ(path->CutPath(1, 4), 0);
    EXPECT_EQ(path->CutPath(1, 3), 2);
    EXPECT_EQ(path->GetCurve().GetNumPoint(), 4);
}

TEST(ColonCurvePath, MovedPointSnapsOntoTheLumenCentre)
{
    // The distance is not a straight-line limit of 3: the first centre is 3 px off in x and 2 in
    // y, about 3.6 px from the drop at (300, 200), and still snaps. At 4 px in x the point stays
    // where it was dropped.
    const struct {
        const char* what;
        bool found;
        CPoint centreOnView;
        bool snaps;
    } cases[] = {
        {"within 3 px", true, {303, 198}, true},
        {"4 px away", true, {304, 200}, false},
        {"no centre", false, {300, 200}, false},
    };
    for (const auto& c : cases) {
        PathBed bed;
        CVUIColonCurvePath3D* path = bed.AddPath(3, {{100, 100}, {200, 150}, {250, 250}, {400, 300}});
        bed.lumen.found = c.found;
        bed.lumen.centre = CVPoint3D<double>(c.centreOnView.x / 512.0, c.centreOnView.y / 512.0, 0.5);
        bed.Action(12916);
        bed.Hover(CPoint(250, 250));
        ASSERT_EQ(path->GetHitPart(), CVUICurve::kHitPoint);
        POINT press{250, 250}, drop{300, 200};
        // Press, move and release go through the view as a real drag would, after the hover that
        // put the hit on control point 2.
        bed.view.StartDragging(MK_LBUTTON, &press);
        bed.view.Dragging(MK_LBUTTON, &drop);
        bed.view.EndDragging(MK_LBUTTON, &drop);
        const auto moved = bed.Writes(37115);
        ASSERT_EQ(moved.size(), 1u) << c.what;
        // The write holds the path id, the index of the point and then its position in 0..1
        // coordinates, while the curve shown by the path is in view pixels. Both must name the
        // same place, snapped or not.
        EXPECT_EQ(moved[0].numbers[0], 3);
        EXPECT_EQ(moved[0].numbers[1], 2);
        const CVPoint3D<double> shown = path->GetCurve().GetPointAt(2);
        const CPoint want = c.snaps ? c.centreOnView : CPoint(300, 200);
        EXPECT_NEAR(shown.x, want.x, 1e-9) << c.what;
        EXPECT_NEAR(shown.y, want.y, 1e-9) << c.what;
        EXPECT_NEAR(moved[0].numbers[2], want.x / 512.0, 1e-12) << c.what;
        EXPECT_NEAR(moved[0].numbers[3], want.y / 512.0, 1e-12) << c.what;
        // One finished drag gives one 37115 and one 37116, whether or not the point snapped.
        EXPECT_EQ(bed.Writes(37116).size(), 1u);
        // The MPR planes follow the moved point.
        EXPECT_EQ(bed.Writes(32013).size(), 3u);
    }
}

TEST(ColonCurvePath, EchoOfOwnEditKeepsThePointsAnotherSourceRebuilds)
{
    PathBed bed;
    CVUIColonCurvePath3D* path = bed.AddPath(4, Row(5));
    // Names the path a 37101 notice is about; a path with another id ignores the notice.
    bed.unit.lastChanged = 4;
    // An edit of another producer arrives: the path shows it.
    bed.unit.Find(4)->points[0] = CVPoint3D<double>(10 / 512.0, 20 / 512.0, 0.5);
    // Source 0 is not this side's mark, so the path takes the points of the record: 10/512 and
    // 20/512 show as (10, 20).
    bed.unit.Find(4)->source = 0;
    bed.unit.Notify(37101);
    EXPECT_EQ(path->GetStartPoint(), CPoint(10, 20));
    // The same record marked as this side's edit leaves the shown points alone.
    bed.unit.Find(4)->points[0] = CVPoint3D<double>(30 / 512.0, 40 / 512.0, 0.5);
    // The record now says (30, 40), but with the VR mark it counts as the path's own edit coming
    // back, and the shown (10, 20) must stay.
    bed.unit.Find(4)->source = CVParamIDGen::GenID(CString(L"VR"), 0, 0, 0);
    bed.unit.Notify(37101);
    EXPECT_EQ(path->GetStartPoint(), CPoint(10, 20));
    // A record of another path's change is not this path's.
    bed.unit.lastChanged = 99;
    bed.unit.Find(4)->source = 0;
    // Update is called directly, since its answer 0, nothing taken over, is what is checked;
    // Notify would not show it.
    EXPECT_EQ(path->Update(nullptr, CVParamIDGen::GenID(CString(), 37101)), 0);
}

TEST(ColonCurvePath, SelectionModeHitsOnlyTheLine)
{
    PathBed bed;
    CVUIColonCurvePath3D* path = bed.AddPath(2, Row(4));
    bed.Action(12918);
    // A control point lies on the curve as well, so the same pixel can answer as line or as point,
    // and the action alone decides which.
    POINT onPoint = Row(4)[1];
    EXPECT_EQ(path->HitTest(&onPoint), CVUICurve::kHitLine);
    bed.Action(12916);
    EXPECT_EQ(path->HitTest(&onPoint), CVUICurve::kHitPoint);
    // A deleted path answers nothing.
    path->SetDeleted(1);
    // The deleted flag outranks the mode: the pixel that was a point hit a moment ago now gives 0.
    EXPECT_EQ(path->HitTest(&onPoint), 0);
    EXPECT_EQ(path->IsSelected(), 0);
}

TEST(ColonCurvePath, LongPathsTakeTheDefaultStart)
{
    // A vertical path at x 0.5 from y 0.1 down to bottom, so its end 1 is the lower one. The step
    // divides by n - 1, so n must be at least 2.
    const auto path = [](int id, int n, double bottom) {
        tool3d::ColonUnit::Path p;
        p.id = id;
        for (int i = 0; i < n; ++i)
            p.points.emplace_back(0.5, 0.1 + (bottom - 0.1) * i / (n - 1), 0.5);
        return p;
    };
    // More than 100 points are needed: 101 is enough and 100 is not. A start of {-1, -1} means
    // that the second path does not take over and the first keeps {1, 1}.
    const struct {
        int points;
        COLON_PATH_END start;
    } cases[] = {{101, {2, 1}}, {100, {-1, -1}}};
    for (const auto& c : cases) {
        PathBed bed({path(1, 150, 0.5), path(2, c.points, 0.9)});
        // The order counts: path 1 takes the start while it is alone, then path 2, whose end at
        // 0.9 lies lower than 0.5, may take it away.
        bed.unit.Arrive(0);
        bed.unit.Arrive(1);
        ASSERT_EQ(bed.set->GetComponentCount(), 2);
        // The first path (150 points) took the start; the second only when it is long enough.
        const COLON_PATH_END start = bed.set->GetStartPosition();
        const COLON_PATH_END want = c.start.pathId < 0 ? COLON_PATH_END{1, 1} : c.start;
        EXPECT_EQ(start, want) << c.points;
        // The group's sign follows the start: the path that holds it is above 0, and path 1 falls
        // below 0 when it loses the start.
        const int second = bed.set->GetPath(1)->GetPathGroupID();
        EXPECT_EQ(second > 0, c.start.pathId == 2) << c.points;
        if (c.start.pathId == 2) {
            EXPECT_LT(bed.set->GetPath(0)->GetPathGroupID(), 0);
        }
    }
    // A display flag of 0 hides the set; nonzero shows it again.
    PathBed bed({path(1, 10, 0.5)});
    bed.unit.display = 0;
    // The flag is looked at when a path arrives, hence an arrival after each change of it.
    bed.unit.Arrive(0);
    EXPECT_EQ(bed.set->IsVisible(), 0);
    bed.unit.display = 1;
    bed.unit.Arrive(0);
    EXPECT_EQ(bed.set->IsVisible(), 1);
}

TEST(ColonCurvePath, ExtensionToTheLumenCentreUnderARelease)
{
    for (const bool found : {true, false}) {
        PathBed bed;
        bed.AddPath(7, {{100, 100}, {200, 150}, {250, 250}});
        bed.lumen.found = found;
        // On the view this is (307.2, 358.4), nearly 13 px in x from the release at (320, 360).
        // The extension still takes it, so the small snapping distance of a moved point does not
        // apply here.
        bed.lumen.centre = CVPoint3D<double>(0.6, 0.7, 0.5);
        bed.Action(12922);
        ASSERT_EQ(bed.set->GetStatus(), 8);
        POINT near{252, 248};
        EXPECT_EQ(bed.set->Dragging(0, &near), 1);
        // The pair holds the index of the path in the set and its end, 1 for the last point, which
        // lies 2 px away in x and y. The write below names the path by its id 7 instead.
        EXPECT_EQ(bed.set->GetExtensionEnd(), std::make_pair(0, 1));
        EXPECT_EQ(bed.set->StartDragging(MK_LBUTTON, &near), 0);
        ASSERT_EQ(bed.set->GetStatus(), 9);
        POINT far{320, 360};
        EXPECT_EQ(bed.set->Dragging(MK_LBUTTON, &far), 2);
        // Without a centre the release gives 0, sends nothing and leaves status 9, so the
        // extension is still held; with one the set returns to 8, ready for the next.
        EXPECT_EQ(bed.set->EndDragging(MK_LBUTTON, &far), found ? 2 : 0);
        const auto sent = bed.Writes(37138);
        if (found) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].numbers, (std::vector<double>{7, 1, 0.6, 0.7, 0.5}));
            EXPECT_EQ(bed.set->GetStatus(), 8);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(bed.set->GetStatus(), 9);
        }
    }
}

namespace coloncurvepathtest {

// The menu a right click opens, as the hook saw it: its commands and those greyed.
struct MenuSeen {
    int calls = 0;
    UINT flags = 0;
    HWND owner = nullptr;
    std::vector<UINT> items;
    std::set<UINT> greyed;
};

// Copies what it needs during the call, so the test can compare after the menu is gone. user is
// the MenuSeen given to SetPopupMenuHook.
UINT SeeMenu(HMENU menu, UINT flags, int, int, HWND owner, void* user)
{
    auto* seen = static_cast<MenuSeen*>(user);
    ++seen->calls;
    seen->flags = flags;
    seen->owner = owner;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // GetMenuItemID gives 0 for a separator, so a separator would show up as an extra 0 in
        // items.
        const UINT id = ::GetMenuItemID(menu, i);
        seen->items.push_back(id);
        if (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)
            seen->greyed.insert(id);
    }
    return 0;
}

} // namespace coloncurvepathtest

TEST(ColonCurvePath, RightClickOpensThePointOrLineMenuWithItemsGreyed)
{
    const std::vector<UINT> pointItems{32782, 32783, 32784, 32785, 32786};
    const std::vector<UINT> lineItems{32787, 32788};
    // 32784 and 32785 need an inner point; 32786 needs an end point and a second path to go to;
    // 32782 and 32783 are greyed in all three point cases. On a line, a group above 0 leaves 32788
    // open, and 0 or below leaves 32787.
    const struct {
        const char* what;
        DWORD action;
        int at;  // control point under the click
        int paths;
        int group;
        std::vector<UINT> items;
        std::set<UINT> greyed;
    } cases[] = {
        {"inner point", 12916, 3, 2, 0, pointItems, {32782, 32783, 32786}},
        {"first point", 12916, 0, 2, 0, pointItems, {32782, 32783, 32784, 32785}},
        {"last point, one path", 12916, 6, 1, 0, pointItems, {32782, 32783, 32784, 32785, 32786}},
        {"line, no group", 12918, 3, 2, 0, lineItems, {32788}},
        {"line, selected group", 12918, 3, 2, 1, lineItems, {32787}},
        {"line, group below 0", 12918, 3, 2, -2, lineItems, {32788}},
    };
    for (const auto& c : cases) {
        PathBed bed;
        CVWnd window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"Colon view", WS_POPUP, 0, 0, 512, 512, nullptr, nullptr));
        // The menu needs an owner window, which the path finds through the relation entry of its
        // view.
        bed.host.relations.entries[0].window = &window;
        MenuSeen seen;
        SetPopupMenuHook(&SeeMenu, &seen);
        const std::vector<CPoint> points = Row(7);
        CVUIColonCurvePath3D* path = bed.AddPath(8, points);
        if (c.paths > 1)
            bed.AddPath(9, {{60, 450}, {300, 460}});
        path->SetPathGroupID(c.group);
        bed.Action(c.action);
        bed.Hover(points[static_cast<std::size_t>(c.at)]);
        POINT q = points[static_cast<std::size_t>(c.at)];
        // The press alone opens nothing that is checked; the menu is expected from the release at
        // the same point.
        path->StartDragging(MK_RBUTTON, &q);
        EXPECT_EQ(path->EndDragging(MK_RBUTTON, &q), 2) << c.what;
        // The hook holds the address of seen, a local of this pass, so it is taken out before seen
        // goes out of scope.
        SetPopupMenuHook(nullptr, nullptr);
        EXPECT_EQ(seen.calls, 1) << c.what;
        EXPECT_EQ(seen.flags, TPM_RIGHTBUTTON) << c.what;
        EXPECT_EQ(seen.owner, window.GetSafeHwnd()) << c.what;
        EXPECT_EQ(seen.items, c.items) << c.what;
        EXPECT_EQ(seen.greyed, c.greyed) << c.what;
        // The point menu tells the unit where it was opened; the line menu does not.
        EXPECT_EQ(bed.Writes(37128).size(), c.action == 12916 ? 1u : 0u) << c.what;
        // The entry points at a local window, so it is cleared before the window is destroyed.
        bed.host.relations.entries[0].window = nullptr;
        window.DestroyWindow();
    }
    // Without the view's window no menu opens.
    PathBed bed;
    MenuSeen seen;
    SetPopupMenuHook(&SeeMenu, &seen);
    CVUIColonCurvePath3D* path = bed.AddPath(8, Row(7));
    bed.Action(12916);
    bed.Hover(Row(7)[3]);
    POINT q = Row(7)[3];
    path->StartDragging(MK_RBUTTON, &q);
    EXPECT_EQ(path->EndDragging(MK_RBUTTON, &q), 0);
    SetPopupMenuHook(nullptr, nullptr);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(bed.Writes(37128).empty());
}
