// The colon seed point, view synchronisation and lesion marks on views of the demo's colon unit:
// one display per view, each with its own unit, display source and tool window, the scout
// manager and the state-variables manager of the demo's host between them.
#include "colon/VUIColonInputSeedPoint.h"
#include "colon/VUIColonSync.h"
#include "colon/VUILesionMarking.h"
#include "tool3d_demo/ColonUnit.h"
#include "tool3d_demo/DemoScene.h"
#include "tool3d_demo/ToolHost.h"

#include "api/framework/VDisplay.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace colontoolstest {

class TestDisplay : public CVDisplay {
public:
    int Destroy() override { return 1; }
};

// The lumen search of the volume object: the centre it answers, or none.
class Lumen : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        if (CVParamIDGen::FetchID(id) != 30158 || value == nullptr || !found)
            return 0;
        auto* xyz = static_cast<double*>(value);
        xyz[0] = centre.x, xyz[1] = centre.y, xyz[2] = centre.z;
        return 2;
    }
    bool found = false;
    CVPoint3D<double> centre;
};

// One display: a view of a unit name with its own colon unit, data, window and tool window.
struct Display {
    Display(tool3d::ToolHost& host, const wchar_t* name, int fuIndex, int relation, CVDataUnit* data,
            const char* plane = "axial")
        : view(CString(name), fuIndex, relation), params(unit, tool3d::DemoScene::PlaneMatrix(plane)), fu(&display)
    {
        unit.Attach(&params);
        tool.SetRelatedFU(&fu);
        host.relations.entries.push_back({&view, &window, &params, data, &tool, nullptr});
        params.Attach(&view);
        CRect place(0, 0, 512, 512);
        view.SetPosition(&place, 0);
    }
    ~Display() { params.Detach(&view); }
    template <class Component>
    Component* Add()
    {
        auto* component = new Component();
        view.AddComponent(component);
        return component;
    }
    void Press(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        view.StartDragging(flags, &p);
    }
    void Move(int x, int y, unsigned int flags = 0)
    {
        POINT p{x, y};
        view.Dragging(flags, &p);
    }
    void Release(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        view.EndDragging(flags, &p);
    }
    int Count(unsigned int id) const
    {
        int n = 0;
        for (const auto& w : unit.writes)
            n += w.id == id ? 1 : 0;
        return n;
    }

    tool3d::ColonUnit unit;
    tool3d::HostView view;
    tool3d::ColonViewParams params;
    TestDisplay display;
    CVFunctionUnit fu;
    tool3d::ToolWindow tool;
    CVWnd window;
};

struct Bed {
    Bed()
    {
        data = host.MakeVolume(tool3d::VolumeGeometry());
        data->GetVolumeObject()->AddOnParam(&lumen);
    }
    ~Bed()
    {
        data->GetVolumeObject()->RemoveAddOnParam(&lumen);
        host.relations.entries.clear();
    }
    void Action(unsigned int group, unsigned int action)
    {
        host.states.SetParam(CVParamIDGen::GenID(CString(), 0, group, 0), &action, nullptr);
    }
    CVCoordinateConverter& Converter() { return *data->GetVolumeData()->GetCoordinateConverter(); }

    tool3d::ToolHost host;
    Lumen lumen;
    CVDataUnit* data = nullptr;
};

std::uint64_t Id(unsigned int param, const wchar_t* fu = L"", int fuIndex = 0)
{
    return CVParamIDGen::GenID(CString(fu), fuIndex, param, 0);
}

} // namespace colontoolstest

using namespace colontoolstest;

// On an MPR view the seed lies in the plane: a click sends M^-1 (x, y, plane depth) and moves
// the plane centre there; a seed more than 1 off the plane hides the cross and refuses drags.
TEST(ColonSeedPoint, OnMPRTheSeedLiesInThePlane)
{
    Bed bed;
    Display mpr(bed.host, L"MPR", 1, 40, bed.data);
    auto* seed = mpr.Add<CVUIColonInputSeedPoint>();
    mpr.unit.centres[1] = {0.5, 0.5, 0.3};
    bed.Action(12900, 12920);
    EXPECT_EQ(seed->Update(nullptr, Id(12900)), 1);
    mpr.Press(200, 300);
    ASSERT_TRUE(mpr.unit.seedSet);
    const CVMatrix4D m = tool3d::DemoScene::PlaneMatrix("axial");
    const CVVect4D view = m * mpr.unit.seed;
    EXPECT_NEAR(view.x, 200.0, 1e-9);
    EXPECT_NEAR(view.y, 300.0, 1e-9);
    EXPECT_NEAR(view.z, (m * CVVect4D(0.5, 0.5, 0.3, 1.0)).z, 1e-9);
    EXPECT_NEAR(mpr.unit.centres[1][0], mpr.unit.seed.x, 1e-12);
    // A press and release at the same spot sends once.
    mpr.Release(200, 300);
    EXPECT_EQ(mpr.Count(37118), 1);
    // A press on the cross sends it there, a drag moves it and the release sends it again.
    mpr.Press(200, 300);
    mpr.Move(210, 305, MK_LBUTTON);
    mpr.Release(210, 305);
    EXPECT_EQ(mpr.Count(37118), 3);
    EXPECT_NEAR((m * mpr.unit.seed).x, 210.0, 1e-9);
    // A seed off the plane by more than 1 in view depth hides the cross.
    mpr.unit.seed = CVVect4D(0.4, 0.4, 0.3 + 1.5, 1.0);
    EXPECT_EQ(seed->Update(nullptr, Id(37118)), 1);
    EXPECT_EQ(seed->IsInPlane(), 0);
    const CPoint off = seed->GetSeedPosition();
    POINT to{off.x + 20, off.y};
    EXPECT_EQ(seed->Dragging(MK_LBUTTON, &to), 0) << "no drag off the plane";
    EXPECT_EQ(seed->GetSeedPosition(), off);
    // Another action hides the cross until the next seed.
    bed.Action(12900, 12913);
    seed->Update(nullptr, Id(12900));
    EXPECT_EQ(seed->IsSeedSet(), 0);
    mpr.Press(100, 100);
    EXPECT_EQ(mpr.Count(37118), 3) << "the tool is not chosen";
}

// On a volume-rendering view the seed is the lumen centre under the pixel; without one nothing
// is sent (the pixel itself is no volume point) and no plane moves.
TEST(ColonSeedPoint, OnVolumeRenderingTheSeedIsTheLumenCentre)
{
    Bed bed;
    Display vr(bed.host, L"VR", 1, 41, bed.data);
    vr.Add<CVUIColonInputSeedPoint>();
    bed.Action(12900, 12920);
    bed.lumen.found = true;
    bed.lumen.centre = CVPoint3D<double>(0.3, 0.6, 0.45);
    vr.Press(120, 80);
    ASSERT_EQ(vr.Count(37118), 1);
    EXPECT_DOUBLE_EQ(vr.unit.seed.y, 0.6);
    EXPECT_EQ(vr.unit.centres[1], (std::vector<double>{0.3, 0.6, 0.45}));
    bed.lumen.found = false;
    vr.unit.writes.clear();
    vr.Press(300, 300);
    EXPECT_EQ(vr.Count(37118), 0);
    EXPECT_EQ(vr.Count(32013), 0);
    EXPECT_DOUBLE_EQ(vr.unit.seed.x, 0.3);
    // Neither MPR nor VR: nothing is sent.
    Display other(bed.host, L"Endo", 1, 42, bed.data);
    other.Add<CVUIColonInputSeedPoint>();
    other.Press(100, 100);
    EXPECT_EQ(other.Count(37118), 0);
}

// A Shift double click in one colon display jumps the other display's camera to the same path
// index, clamped to its shorter path, and leaves its own camera alone.
TEST(ColonSync, ShiftDoubleClickJumpsTheOtherDisplaysCamera)
{
    Bed bed;
    Display a(bed.host, L"Colon", 1, 43, bed.data);
    Display b(bed.host, L"Colon", 1, 44, bed.data);
    auto* syncA = a.Add<CVUIColonSync>();
    auto* syncB = b.Add<CVUIColonSync>();
    a.unit.cameraPoints = 200;
    a.unit.cameraIndex = 150;
    b.unit.cameraPoints = 90;
    EXPECT_EQ(a.view.DClick(MK_LBUTTON, CPoint(100, 100)), 0) << "no Shift";
    EXPECT_EQ(bed.host.scouts.colonWrites, 0);
    EXPECT_EQ(syncA->DClick(MK_LBUTTON | MK_SHIFT, CPoint(256, 128)), 2);
    ASSERT_EQ(bed.host.scouts.colonWrites, 1);
    EXPECT_EQ(bed.host.scouts.colon.index, 150);
    EXPECT_DOUBLE_EQ(bed.host.scouts.colon.ratio, 0.75);
    EXPECT_EQ(bed.host.scouts.colon.source, &a.display);
    EXPECT_NEAR(bed.host.scouts.colon.clicked.x, 0.5, 1e-12);
    for (CVUIColonSync* sync : {syncA, syncB})
        sync->Update(nullptr, Id(2));
    EXPECT_EQ(b.unit.cameraIndex, 89);
    ASSERT_EQ(b.unit.camera.size(), 9u);
    EXPECT_EQ(b.unit.camera[0], 89.0);
    EXPECT_EQ(a.Count(34003), 0) << "the writer never applies its own record";
    EXPECT_EQ(a.unit.cameraIndex, 150);
    // An index outside the path publishes nothing.
    a.unit.cameraIndex = 200;
    EXPECT_EQ(syncA->DClick(MK_SHIFT, CPoint(10, 10)), 0);
    EXPECT_EQ(bed.host.scouts.colonWrites, 1);
}

// A moved plane centre (the option on) publishes its coordinate along the plane's axis; the
// other display's plane centre takes that one coordinate and keeps the others.
TEST(ColonSync, PlaneCentreMoveChangesOneCoordinateElsewhere)
{
    Bed bed;
    Display a(bed.host, L"MPR", 1, 45, bed.data);
    Display b(bed.host, L"MPR", 1, 46, bed.data);
    a.Add<CVUIColonSync>();
    auto* syncB = b.Add<CVUIColonSync>();
    b.unit.centres[1] = {0.2, 0.3, 0.4};
    double moved[3] = {0.6, 0.7, 0.8};
    // The option off: nothing published.
    a.params.SetParam(Id(32013, L"MPR", 1), moved, nullptr);
    EXPECT_EQ(bed.host.scouts.mprWrites, 0);
    bed.host.Group(L"MPR").mprSync = 1;
    moved[2] = 0.81;
    a.params.SetParam(Id(32013, L"MPR", 1), moved, nullptr);
    ASSERT_EQ(bed.host.scouts.mprWrites, 1);
    EXPECT_EQ(bed.host.scouts.mpr.axis, 2) << "an axial plane's normal is z";
    EXPECT_DOUBLE_EQ(bed.host.scouts.mpr.coordinate, 0.81);
    // Another unit index's centre publishes nothing.
    a.params.SetParam(Id(32013, L"MPR", 2), moved, nullptr);
    EXPECT_EQ(bed.host.scouts.mprWrites, 1);
    syncB->Update(nullptr, Id(10608));
    EXPECT_EQ(b.unit.centres[1], (std::vector<double>{0.2, 0.3, 0.81}));
    EXPECT_EQ(bed.host.scouts.mprWrites, 1) << "the applied centre is not published again";
}

// Marks: Ctrl-click adds one at the wall point under the pixel (none without a wall), a drag
// moves it, Delete removes it only when the unit deleted it, "Delete All" clears.
TEST(LesionMarking, AddDragDeleteAndDeleteAll)
{
    Bed bed;
    Display colon(bed.host, L"Colon", 1, 47, bed.data);
    auto* marks = colon.Add<CVUILesionMarking>();
    marks->Update(nullptr, Id(37137));
    const auto refresh = [&] { marks->Update(nullptr, Id(37014)); };

    colon.params.wallHit = false;
    colon.Press(200, 220, MK_LBUTTON | MK_CONTROL);
    colon.Release(200, 220);
    EXPECT_TRUE(colon.unit.marks.empty()) << "no wall under the pixel: no mark";

    colon.params.wallHit = true;
    colon.Press(200, 220, MK_LBUTTON | MK_CONTROL);
    colon.Release(200, 220);
    ASSERT_EQ(colon.unit.marks.size(), 1u);
    const COLON_MARKING_INFO& added = colon.unit.marks[0];
    EXPECT_EQ(added.label, CString(L"P"));
    EXPECT_DOUBLE_EQ(added.viewValue, 0.25);
    const CVVect4D wall = bed.Converter().ConvertGCStoNVS(CVVect4D(200 - 256.0, 220 - 256.0, 10.0, 1.0));
    EXPECT_NEAR(added.lesionPoint.x, wall.x, 1e-12);
    EXPECT_NEAR(added.lesionPoint.z, wall.z, 1e-12);
    EXPECT_EQ(colon.unit.centres[0], (std::vector<double>{wall.x, wall.y, wall.z}));
    EXPECT_EQ(colon.unit.centres[2], (std::vector<double>{wall.x, wall.y, wall.z}));
    refresh();
    ASSERT_EQ(marks->GetShown().size(), 1u);
    const CPoint at = marks->GetShown()[0].position;

    // A drag from within 8 pixels moves the mark's wall point.
    colon.Move(at.x + 5, at.y + 5);
    EXPECT_EQ(marks->GetHit(), 4);
    colon.Press(at.x + 5, at.y + 5);
    colon.Move(at.x + 30, at.y + 10, MK_LBUTTON);
    colon.Release(at.x + 40, at.y + 20);
    const CVVect4D moved = bed.Converter().ConvertGCStoNVS(CVVect4D(at.x + 40 - 256.0, at.y + 20 - 256.0, 10.0, 1.0));
    ASSERT_EQ(colon.unit.marks.size(), 1u);
    EXPECT_NEAR(colon.unit.marks[0].lesionPoint.x, moved.x, 1e-12);

    // A second mark, then Delete on it while the unit refuses: it stays shown.
    colon.Press(100, 400, MK_LBUTTON | MK_CONTROL);
    colon.Release(100, 400);
    ASSERT_EQ(colon.unit.marks.size(), 2u);
    refresh();
    ASSERT_EQ(marks->GetShown().size(), 2u);
    const CPoint second = marks->GetShown()[1].position;
    colon.Move(second.x, second.y);
    colon.unit.acceptDeletes = false;
    EXPECT_EQ(marks->KeyDown(46, 1, 0), 2);
    EXPECT_EQ(marks->GetShown().size(), 2u) << "refused by the unit: still shown";
    colon.unit.acceptDeletes = true;
    colon.Move(second.x, second.y);
    EXPECT_EQ(marks->KeyDown(46, 1, 0), 2);
    EXPECT_EQ(marks->GetShown().size(), 1u);
    EXPECT_EQ(colon.unit.marks.size(), 1u);

    // "Delete All": 37009, then 37227 and 37014 only when it succeeded.
    colon.unit.acceptDeletes = false;
    marks->SelectPopupMenu(CVUILesionMarking::kDeleteAll);
    EXPECT_EQ(colon.Count(37227), 0);
    colon.unit.acceptDeletes = true;
    marks->SelectPopupMenu(CVUILesionMarking::kDeleteAll);
    EXPECT_EQ(colon.Count(37227), 1);
    EXPECT_TRUE(colon.unit.marks.empty());
    refresh();
    EXPECT_TRUE(marks->GetShown().empty()) << "37014 clears the shown marks";
}

// Shown only where visible: behind the wall in a colon view, off the plane in an MPR view.
TEST(LesionMarking, ShownWhereVisible)
{
    Bed bed;
    Display mpr(bed.host, L"MPR", 1, 48, bed.data);
    auto* marks = mpr.Add<CVUILesionMarking>();
    COLON_MARKING_INFO near;
    near.markingId = 1;
    near.label = L"P";
    near.lesionPoint = CVVect4D(0.5, 0.5, 0.301, 1.0);
    COLON_MARKING_INFO far = near;
    far.markingId = 2;
    far.lesionPoint = CVVect4D(0.5, 0.5, 0.31 + 2.0, 1.0);
    mpr.unit.marks = {near, far};
    mpr.unit.centres[1] = {0.5, 0.5, 0.3};
    EXPECT_EQ(marks->Update(nullptr, Id(37137)), 1);
    ASSERT_EQ(marks->GetShown().size(), 1u);
    EXPECT_EQ(marks->GetShown()[0].markingId, 1);
    EXPECT_EQ(marks->GetShown()[0].position, CPoint(256, 256));

    Display colon(bed.host, L"Colon", 1, 49, bed.data);
    auto* colonMarks = colon.Add<CVUILesionMarking>();
    colon.unit.marks = {near};
    colon.params.seen = 0;
    colonMarks->Update(nullptr, Id(37137));
    colonMarks->Update(nullptr, Id(37014));
    EXPECT_TRUE(colonMarks->GetShown().empty());
    colon.params.seen = 1;
    colonMarks->Update(nullptr, Id(37014));
    EXPECT_EQ(colonMarks->GetShown().size(), 1u);
}
