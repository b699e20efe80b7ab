// The tool state of each 3D unit's view within the group of its unit name, and the curved-image
// writes a projection's tools hand to the MPR unit's parameter.
#include "api/framework/IVObserver.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "base/PtrArray.h"
#include "units3d/mpr/V3DUnitMPRParam.h"
#include "units3d/common/V3DUnitPaneStates.h"

#include <gtest/gtest.h>

#include <vector>

namespace v3dunitpanestates_test {

unsigned int ToolOf(CV3DUnitPaneStates& group)
{
    unsigned int current = 0;
    unsigned int tool = 0;
    group.GetParam(1, &current, &tool);
    return tool;
}

int Choose(CV3DUnitPaneStates& group, unsigned int tool)
{
    std::uint64_t value = CVParamIDGen::GenID(L"BASIC", tool);
    return group.SetParam(CVParamIDGen::GenID(L"BASIC", tool / 100 * 100), &value, nullptr);
}

// Reads the group's current tool when told, as a view's tools do.
struct Reader : IVObserver {
    explicit Reader(CV3DUnitPaneStates& g) : group(g) {}
    int Update(CVSubject*, std::uint64_t) override
    {
        told.push_back(ToolOf(group));
        return 2;
    }
    CV3DUnitPaneStates& group;
    std::vector<unsigned int> told;
};

} // namespace v3dunitpanestates_test

TEST(V3DUnitPaneStates, EachViewKeepsItsToolAndTheToolboxSetsTheActivePanesOnly)
{
    using namespace v3dunitpanestates_test;
    int first = 0, second = 0;
    const void* active = &second;
    CV3DUnitPaneStates group(false);
    group.SetActiveView([&active](const CString&) { return active; });
    group.Enrol(&first);
    group.Enrol(&second);
    Reader reader(group);
    group.Attach(&reader);

    // A key in the first view: its tool alone, and the observers read that view's state.
    const void* before = group.SetAsking(&first);
    EXPECT_EQ(Choose(group, 10503), 2);
    EXPECT_EQ(ToolOf(group), 10503u);
    group.SetAsking(&second);
    EXPECT_EQ(ToolOf(group), 10101u);
    group.SetAsking(before);
    EXPECT_EQ(reader.told, std::vector<unsigned int>{10503u});

    // The toolbox: the active pane's view takes it; outside a view's calls the active one answers.
    EXPECT_EQ(Choose(group, 10102), 2);
    EXPECT_EQ(ToolOf(group), 10102u);
    group.SetAsking(&first);
    EXPECT_EQ(ToolOf(group), 10503u);
    group.SetAsking(nullptr);
    EXPECT_EQ(reader.told.back(), 10102u);

    // No pane of this unit active: a toolbox choice changes no view.
    active = nullptr;
    EXPECT_EQ(Choose(group, 10111), -1);
    active = &second;
    EXPECT_EQ(ToolOf(group), 10102u);

    // A view that goes takes its state along; a scope it left reads another's.
    group.Withdraw(&second);
    group.SetAsking(&second);
    EXPECT_EQ(ToolOf(group), 10503u);
    group.SetAsking(nullptr);
    group.Detach(&reader);
}

TEST(V3DUnitMPRParam, AProjectionsCurveGoesToTheMPRUnitWhichClearsOnlyWhatCameFromThere)
{
    CV3DUnitMPRParam mpr;
    CV3DUnitMPRParam projection;
    IVParameter* shown = &mpr;
    projection.SetCurvedSink([&shown] { return shown; });
    int redraws = 0;
    mpr.SetSamplesChanged([&redraws] { ++redraws; });

    CVPoint3D<double> points[3] = {{1, 2, 3}, {2, 2, 3}, {3, 2, 3}};
    CPtrArray samples;
    for (CVPoint3D<double>& p : points)
        samples.Add(&p);
    CPtrArray axis;
    axis.Add(&points[0]);
    axis.Add(&points[2]);
    const std::uint64_t samplesId = CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRSamples, 0);
    const std::uint64_t axisId = CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRDepthAxis, 0);
    const std::uint64_t clearedId = CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRCleared, 0);
    ASSERT_EQ(projection.SetParam(axisId, &axis, nullptr), 2);
    ASSERT_EQ(projection.SetParam(samplesId, &samples, nullptr), 2);
    std::vector<CVPoint3D<double>> kept;
    CVPoint3D<double> start, end;
    ASSERT_TRUE(mpr.GetCurve(kept, start, end));
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_TRUE(mpr.SamplesFromElsewhere());
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(projection.GetCurve(kept, start, end));

    // The MPR unit's own samples are its own; the projection's clearing leaves them.
    ASSERT_EQ(mpr.SetParam(samplesId, &samples, nullptr), 2);
    EXPECT_FALSE(mpr.SamplesFromElsewhere());
    EXPECT_EQ(projection.SetParam(clearedId, nullptr, nullptr), 2);
    EXPECT_TRUE(mpr.GetCurve(kept, start, end));
    ASSERT_EQ(mpr.SetParam(clearedId, nullptr, nullptr), 2);
    EXPECT_FALSE(mpr.GetCurve(kept, start, end));

    // No MPR unit shown: the projection keeps what its tools write.
    shown = nullptr;
    ASSERT_EQ(projection.SetParam(axisId, &axis, nullptr), 2);
    ASSERT_EQ(projection.SetParam(samplesId, &samples, nullptr), 2);
    EXPECT_TRUE(projection.GetCurve(kept, start, end));
    mpr.SetSamplesChanged(nullptr);
    samples.RemoveAll();
    axis.RemoveAll();
}
