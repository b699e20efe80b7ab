// The fly-through path sampler against a real path parameter: samples, tangents and view-ups
// in GCS, the sample lookup, the viewing parameter it takes the path through, and bad input.
#include "PathFixture.h"

#include "api/render3d/VPathManagerEx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

struct Sample {
    CVPoint3D<double> position;
    CVPoint3D<double> tangent;
    CVPoint3D<double> up;
};

// Asks with type 4, the one that takes the index. The check doesn't stop the caller, so after a
// failure the returned sample holds whatever GetSample left in it.
Sample SampleAt(CVPathManagerEx& manager, int index)
{
    Sample s;
    EXPECT_EQ(1, manager.GetSample(s.position, s.tangent, s.up, 4, index)) << "sample " << index;
    return s;
}

double Dot(const CVPoint3D<double>& a, const CVPoint3D<double>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const CVPoint3D<double>& a) { return std::sqrt(Dot(a, a)); }

// Passing a tolerance of 0.0 turns this into an exact comparison, which the tests use for a fixed
// view-up and for outputs that must not have been touched.
void ExpectPoint(const CVPoint3D<double>& p, double x, double y, double z, double tolerance = 1e-6)
{
    EXPECT_NEAR(x, p.x, tolerance);
    EXPECT_NEAR(y, p.y, tolerance);
    EXPECT_NEAR(z, p.z, tolerance);
}

// A manager over a scene whose selected path runs through the given GCS points, sampled.
struct SampledPath {
    explicit SampledPath(const std::vector<CVVect4D>& gcs) : manager(&scene.view, 0)
    {
        // The path has to be in the parameter set before the update, because the update is what
        // builds samples from it. SelectGCSPath asserts inside itself, so a failure there ends
        // only the helper and the test goes on with whatever the manager made.
        scene.SelectGCSPath(gcs);
        manager.Update(11001);
    }
    // Must stay declared before the manager, which is constructed with the address of this scene's
    // view and is destroyed first.
    PathScene scene;
    CVPathManagerEx manager;
};

} // namespace

TEST(PathManagerTest, StraightPathAlongZSamplesEveryUnit)
{
    SampledPath sampled({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});
    PathScene& scene = sampled.scene;
    CVPathManagerEx& manager = sampled.manager;

    const int n = manager.GetSampleCount();
    // Unit steps along a length of 10 give samples at z = 0 to 9, or to 10 if the end point is
    // reached, so rounding may decide between 10 and 11.
    ASSERT_GE(n, 10);
    ASSERT_LE(n, 11);
    // The count must also have arrived in the parameter set under 11051; the fixture starts from
    // -1, so a count that was never stored shows up here.
    EXPECT_EQ(n, scene.SampleCountTold());
    for (int i = 0; i < n; ++i) {
        const Sample s = SampleAt(manager, i);
        ExpectPoint(s.position, 0, 0, i);
        ExpectPoint(s.tangent, 0, 0, 1);
        ExpectPoint(s.up, 0, 1, 0);
    }
}

TEST(PathManagerTest, PathStartingUpYStartsWithSidewaysViewUp)
{
    PathScene scene;
    // The first leg climbs 6 in y for 1 in z, a direction with y = 6 / sqrt(37), about 0.99, so
    // the path sets off nearly parallel to the y axis.
    scene.SelectGCSPath({CVVect4D(0, 0, 0), CVVect4D(0, 6, 1), CVVect4D(4, 10, 6)});
    CVPathManagerEx manager(&scene.view, 0);
    manager.Update(11);
    const int n = manager.GetSampleCount();
    ASSERT_GT(n, 5);
    const Sample first = SampleAt(manager, 0);
    ASSERT_GT(first.tangent.y, 0.9);
    // The starting view-up is this exact constant, not a unit vector, which is why the length
    // checks below begin at sample 1.
    ExpectPoint(first.up, 1.01, 0, 0, 0.0);
    for (int i = 1; i < n; ++i) {
        const Sample s = SampleAt(manager, i);
        EXPECT_NEAR(1.0, Length(s.tangent), 1e-9) << i;
        EXPECT_NEAR(1.0, Length(s.up), 1e-9) << i;
        // Each up is made square to the previous tangent; consecutive tangents are close.
        EXPECT_LT(std::fabs(Dot(s.up, s.tangent)), 0.2) << i;
        // Each up is compared with the tangent one sample back, where it is square to rounding
        // error; against its own tangent only the loose 0.2 holds. The last sample is left out of
        // the strict check.
        if (i + 1 < n) {
            EXPECT_NEAR(0.0, Dot(s.up, SampleAt(manager, i - 1).tangent), 1e-9) << i;
        }
    }
}

TEST(PathManagerTest, PathStraightDownYKeepsUsableViewUps)
{
    // Here the tangent is parallel to the (0, 1, 0) view-up of the path along z. Squaring that
    // vector to the tangent leaves length 0, and normalising it would give NaN, so the checks
    // below want finite ups of a real length.
    SampledPath sampled({CVVect4D(2, 10, 3), CVVect4D(2, 0, 3)});
    CVPathManagerEx& manager = sampled.manager;
    const int n = manager.GetSampleCount();
    ASSERT_GE(n, 10);
    for (int i = 0; i < n; ++i) {
        const Sample s = SampleAt(manager, i);
        ExpectPoint(s.tangent, 0, -1, 0);
        ASSERT_TRUE(std::isfinite(s.up.x) && std::isfinite(s.up.y) && std::isfinite(s.up.z)) << i;
        EXPECT_GT(Length(s.up), 0.5) << i;
        EXPECT_NEAR(0.0, Dot(s.up, s.tangent), 1e-9) << i;
    }
}

TEST(PathManagerTest, SampleTypesAndIndexes)
{
    SampledPath sampled({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});
    PathScene& scene = sampled.scene;
    CVPathManagerEx& manager = sampled.manager;
    const int n = manager.GetSampleCount();
    int current = 3;
    ASSERT_EQ(2, scene.root.SetParam(PathScene::Id(11050), &current, nullptr));
    // The manager takes up a changed current index when it is told of it, so the update follows
    // the SetParam; type 2 then answers z = 3.
    EXPECT_EQ(2, manager.Update(11050));

    struct Case {
        int type;
        int index;
        int answer;
        double z;
    };
    // Types 1, 2 and 3 give the first, current and last sample and ignore the index, hence the 99.
    // Type 4 accepts 0 to n - 1. Any other type or index listed here answers 0, and its z is not
    // used.
    const Case cases[] = {
        {1, 99, 1, 0.0},      {2, 99, 1, 3.0},      {3, 99, 1, n - 1.0}, {4, 5, 1, 5.0},     {4, n - 1, 1, n - 1.0},
        {4, n, 0, 0.0},       {4, -1, 0, 0.0},      {0, 0, 0, 0.0},      {5, 0, 0, 0.0},     {-3, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        // The -7 fill shows whether a refused request wrote to its outputs: the position must
        // still be exactly -7 afterwards.
        CVPoint3D<double> p(-7, -7, -7), t(-7, -7, -7), u(-7, -7, -7);
        EXPECT_EQ(c.answer, manager.GetSample(p, t, u, c.type, c.index)) << c.type << " " << c.index;
        if (c.answer == 1)
            ExpectPoint(p, 0, 0, c.z);
        else
            ExpectPoint(p, -7, -7, -7, 0.0);
    }

    // A current index past the samples finds none.
    current = n + 4;
    scene.root.SetParam(PathScene::Id(11007), &current, nullptr);
    manager.Update(11007);
    CVPoint3D<double> p, t, u;
    EXPECT_EQ(0, manager.GetSample(p, t, u, 2, 0));
}

TEST(PathManagerTest, ShortPathsGiveNoUsableSamples)
{
    struct Case {
        const char* what;
        std::vector<CVVect4D> gcs;
    };
    // The lengths are 0, 0.4 and 0, all below the sampling step of one unit.
    const Case cases[] = {
        {"one control point", {CVVect4D(1, 2, 3)}},
        {"shorter than a unit", {CVVect4D(1, 2, 3), CVVect4D(1, 2, 3.4)}},
        {"a point twice", {CVVect4D(1, 2, 3), CVVect4D(1, 2, 3)}},
    };
    for (const Case& c : cases) {
        PathScene scene;
        scene.SelectGCSPath(c.gcs);
        CVPathManagerEx manager(&scene.view, 0);
        // The update still answers 2 for a path too short to sample, and one sample may even be
        // counted. Callers learn that nothing is usable from GetSample, which refuses all four
        // types.
        EXPECT_EQ(2, manager.Update(11001)) << c.what;
        EXPECT_LE(manager.GetSampleCount(), 1) << c.what;
        for (int type = 1; type <= 4; ++type) {
            CVPoint3D<double> p, t, u;
            EXPECT_EQ(0, manager.GetSample(p, t, u, type, 0)) << c.what << " type " << type;
        }
    }
}

TEST(PathManagerTest, UpdateIdsTable)
{
    struct Case {
        unsigned int id;
        bool emptied;
    };
    // Three ids drop the samples and the others leave them alone, yet each answers 2, so the
    // return value does not tell whether anything changed.
    const Case cases[] = {{10417, true}, {11008, true}, {11022, true}, {11009, false}, {0, false}, {65535, false}};
    for (const Case& c : cases) {
        // Each row gets a fresh scene, since an id that empties the samples would leave the next
        // row nothing to lose.
        SampledPath sampled({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});
        CVPathManagerEx& manager = sampled.manager;
        const int before = manager.GetSampleCount();
        ASSERT_GT(before, 1);
        EXPECT_EQ(2, manager.Update(c.id)) << c.id;
        EXPECT_EQ(c.emptied ? 0 : before, manager.GetSampleCount()) << c.id;
    }
}

TEST(PathManagerTest, WithoutParametersOrVolumeNothingHappens)
{
    PathScene scene;
    scene.SelectGCSPath({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});

    // With no view there is no way to a parameter set: the update answers 0, and the two getters
    // leave the caller's values as they were, 2.0 and 5.0, instead of writing defaults. Reset
    // still answers 2.
    CVPathManagerEx orphan(nullptr);
    EXPECT_EQ(0, orphan.Update(11001));
    CVMatrix4D m(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    orphan.GetViewingMatrix(&m);
    EXPECT_EQ(2.0, m.m[0][0]);
    CVPoint2D<double> w{5, 6};
    orphan.GetWMinMax(&w);
    EXPECT_EQ(5.0, w.x);
    EXPECT_EQ(0, orphan.GetSampleCount());
    EXPECT_EQ(2, orphan.Reset());

    CVPathManagerEx manager(&scene.view, 0);
    manager.GetViewingMatrix(nullptr);
    manager.GetWMinMax(nullptr);
    manager.Update(11001);
    const int n = manager.GetSampleCount();
    ASSERT_GT(n, 1);
    // The data unit leaves the relation: the samples stay as they were.
    scene.relations.data = nullptr;
    manager.MakeTangentViewUp();
    EXPECT_EQ(n, manager.GetSampleCount());
    scene.relations.parameter = nullptr;
    // The same id empties the samples in UpdateIdsTable. Without a parameter set the update gives
    // up before that, so the count stays n.
    EXPECT_EQ(0, manager.Update(11022));
    EXPECT_EQ(n, manager.GetSampleCount());
}

TEST(PathManagerTest, NoSelectedPathOrBadMatricesEmptyTheSamples)
{
    SampledPath sampled({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});
    PathScene& scene = sampled.scene;
    CVPathManagerEx& manager = sampled.manager;
    ASSERT_GT(manager.GetSampleCount(), 1);

    // An index of -1 selects no path. The stored curve is not removed, so setting the index back
    // to 0 below is enough to use it again.
    int none = -1;
    scene.root.SetParam(PathScene::Id(11009), &none, nullptr);
    manager.Update(11001);
    EXPECT_EQ(0, manager.GetSampleCount());

    int selected = 0;
    scene.root.SetParam(PathScene::Id(11009), &selected, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first matrix has no inverse and the second carries a NaN. The third is invertible on
    // paper, but multiplying two of its 1e300 entries already passes the double limit of about
    // 1.8e308 and gives infinity.
    const CVMatrix4D bad[] = {
        CVMatrix4D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        CVMatrix4D(nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
        CVMatrix4D(1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1),
    };
    for (const CVMatrix4D& m : bad) {
        manager.Update(11001);
        scene.viewing->viewing = m;
        EXPECT_EQ(2, manager.Update(11001));
        EXPECT_EQ(0, manager.GetSampleCount());
    }
}

TEST(PathManagerTest, ViewingParameterInUse)
{
    PathScene scene;
    // The numbers tell the sources apart: 2 and 4 come from the view's own parameter, 3 and 9 from
    // the VR view's, 1 from an identity matrix, and 7 would mean the matrix was never written.
    scene.viewing->viewing = CVMatrix4D(2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1);
    scene.viewing->wMinMax = CVPoint2D<double>{-4, 4};
    scene.vrViewing->viewing = CVMatrix4D(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1);
    scene.vrViewing->wMinMax = CVPoint2D<double>{-9, 9};
    // One manager serves all the rows, so the choice of viewing parameter has to be made again at
    // each call and not kept from construction.
    CVPathManagerEx manager(&scene.view, 0);

    struct Case {
        const char* what;
        bool vrPresent;
        bool vrShown;
        bool endo;
        double m00;
        double w;
    };
    // A shown VR unit wins over everything, and a hidden one counts as absent. Without it, an Endo
    // view gets the identity matrix but still its own depth extent, hence 1.0 beside 4.0.
    const Case cases[] = {
        {"own view", false, false, false, 2.0, 4.0},
        {"VR unit hidden", true, false, false, 2.0, 4.0},
        {"VR unit shown", true, true, false, 3.0, 9.0},
        {"Endo view", false, false, true, 1.0, 4.0},
        {"Endo view, VR hidden", true, false, true, 1.0, 4.0},
        {"Endo view, VR shown", true, true, true, 3.0, 9.0},
    };
    for (const Case& c : cases) {
        scene.layout.vr = c.vrPresent ? &scene.vrUnit : nullptr;
        if (c.vrShown)
            scene.vrUnit.ShowFU();
        else
            scene.vrUnit.HideFU();
        scene.view.SetParentFU(c.endo ? &scene.endoUnit : nullptr);
        CVMatrix4D m(7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7);
        manager.GetViewingMatrix(&m);
        EXPECT_EQ(c.m00, m.m[0][0]) << c.what;
        CVPoint2D<double> w{};
        manager.GetWMinMax(&w);
        EXPECT_EQ(c.w, w.y) << c.what;
    }
    EXPECT_EQ(CString(L"VR"), scene.layout.asked.front());
}

TEST(PathManagerTest, PathTakenThroughTheShownVRView)
{
    PathScene scene;
    scene.viewing->viewing = CVMatrix4D(5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 1);
    // A quarter turn about y, scaled by 40 and shifted, so the path along z runs along x in this
    // view. Going in through this matrix and back through the view's own scale of 5 would misplace
    // the points; the unit spacing and unit tangent below show that turn and scale are both
    // undone.
    scene.vrViewing->viewing = CVMatrix4D(0, 0, 40, 3, 0, 40, 0, 1, -40, 0, 0, 2, 0, 0, 0, 1);
    scene.layout.vr = &scene.vrUnit;
    scene.vrUnit.ShowFU();
    scene.SelectGCSPath({CVVect4D(0, 0, 0), CVVect4D(0, 0, 10)});
    CVPathManagerEx manager(&scene.view, 0);
    manager.Update(11001);
    // The positions come back to the same GCS points whichever viewing took the path.
    const int n = manager.GetSampleCount();
    ASSERT_GE(n, 10);
    ExpectPoint(SampleAt(manager, n - 1).position, 0, 0, n - 1.0, 1e-6);
    ExpectPoint(SampleAt(manager, 4).tangent, 0, 0, 1);
}

TEST(PathManagerTest, ComponentIdIsTheParameterIndexOfItsIds)
{
    // A parameter set that records the packed ids asked of it.
    class Recorder : public CVParameter {
    public:
        // Answering 0 gives the manager no values to work with, but the ids it tries are recorded
        // all the same.
        int GetParam(std::uint64_t id, void*, void*) override
        {
            ids.push_back(id);
            return 0;
        }
        std::vector<std::uint64_t> ids;
    };
    PathScene scene;
    Recorder recorder;
    scene.relations.parameter = &recorder;
    CVPathManagerEx manager(&scene.view);
    manager.SetComponentID(3);
    manager.Update(11050);
    manager.Update(11001);
    ASSERT_FALSE(recorder.ids.empty());
    EXPECT_EQ(PathScene::Id(11007, 3), recorder.ids.front());
    for (std::uint64_t id : recorder.ids)
        EXPECT_EQ(3, CVParamIDGen::FetchParamIndex(id));
}

TEST(PathManagerTest, RotateVectorByAxis)
{
    CVPathManagerEx manager(nullptr);
    struct Case {
        CVVect4D v;
        CVVect4D axis;
        double angle;
        CVVect4D expected;
    };
    // Angles are in degrees and turn right-handed: x about z by 90 gives y. In the last row the
    // quaternion has w = cos 45 = 0.707 and z = 2 sin 45 = 1.414, so x becomes 0.5 - 2 = -1.5 and
    // y becomes 2 x 0.707 x 1.414 = 2, a length of 2.5.
    const Case cases[] = {
        {CVVect4D(1, 0, 0), CVVect4D(0, 0, 1), 90, CVVect4D(0, 1, 0)},
        {CVVect4D(0, 2, 0), CVVect4D(1, 0, 0), 90, CVVect4D(0, 0, 2)},
        {CVVect4D(1, 0, 0), CVVect4D(0, 0, 1), 180, CVVect4D(-1, 0, 0)},
        {CVVect4D(3, 4, 5), CVVect4D(0, 1, 0), 0, CVVect4D(3, 4, 5)},
        // An axis of length 2 scales as well as turns: the quaternion is not normalised.
        {CVVect4D(1, 0, 0), CVVect4D(0, 0, 2), 90, CVVect4D(-1.5, 2, 0)},
    };
    for (const Case& c : cases) {
        const CVVect4D r = manager.RotateVectorByAxis(c.v, c.axis, c.angle);
        EXPECT_NEAR(c.expected.x, r.x, 1e-9);
        EXPECT_NEAR(c.expected.y, r.y, 1e-9);
        EXPECT_NEAR(c.expected.z, r.z, 1e-9);
        EXPECT_EQ(1.0, r.w);
    }
}

TEST(PathManagerTest, ReadersNeverSeeAHalfBuiltSampleSet)
{
    SampledPath sampled({CVVect4D(0, 0, 0), CVVect4D(0, 0, 30)});
    CVPathManagerEx& manager = sampled.manager;
    std::atomic<bool> done{false};
    // Every third update, starting with the first, empties the samples and the others rebuild
    // them, so the reader meets both changes. The last, i = 199, is a rebuild.
    std::thread rebuilder([&] {
        for (int i = 0; i < 200; ++i)
            manager.Update(i % 3 == 0 ? 11022 : 11001);
        done = true;
    });
    while (!done) {
        CVPoint3D<double> p, t, u;
        // An answer of 0 is fine here, as the set may just have been emptied. An answer of 1 must
        // come with the finished tangent and view-up of the last sample, the part a set still
        // being filled would lack.
        if (manager.GetSample(p, t, u, 3, 0) == 1) {
            ASSERT_NEAR(1.0, t.z, 1e-9);
            ASSERT_NEAR(1.0, u.y, 1e-9);
        }
    }
    rebuilder.join();
}
