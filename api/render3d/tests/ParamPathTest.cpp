// Paths through a volume: numbering and replacement by id, the stream form read back whole
// (replacing what was held) with bad records refused, and the XML form.
#include "api/framework/VParamIDGen.h"
#include "api/framework/PathParamIds.h"
#include "api/render3d/VParamPath.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

namespace parampathtest {

// Exercises a path parameter without any volume behind it, through its ids, its stream form and
// its XML form. Paths made by a small formula go in through SetParam, and counts, ids and single
// points are read back to tell which path is held. The load tests fill a second object from what
// the first one saved, then offer it damaged input.
std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// Point i lies at (0.1 i, 0.5, 0.25 + 0.01 i), so point 2 has z 0.27 and point 1 is written to XML
// as 0.1, 0.5, 0.26. Zero points give an empty curve.
_PATH_INFO MakePath(int id, int points)
{
    _PATH_INFO path;
    path.nID = id;
    path.nMode = 2;
    for (int i = 0; i < points; ++i)
        path.curve.AddPoint(0.1 * i, 0.5, 0.25 + 0.01 * i);
    return path;
}

int Read(CVParamPath& param, unsigned int id)
{
    // No test expects -99, so a GetParam that writes nothing fails the comparison.
    int value = -99;
    param.GetParam(Id(id), &value, nullptr);
    return value;
}

} // namespace parampathtest

TEST(ParamPathTest, PathsAreNumberedAndReplacedById)
{
    using namespace parampathtest;
    CVParamPath param(nullptr);
    EXPECT_EQ(Read(param, corbant::kPathNextFreeId), 0);
    _PATH_INFO first = MakePath(0, 3), fifth = MakePath(5, 2);
    ASSERT_EQ(param.SetParam(Id(corbant::kPathLast), &first, nullptr), 2);
    ASSERT_EQ(param.SetParam(Id(corbant::kPathLast), &fifth, nullptr), 2);
    // One above the highest id held: with 0 and 5 present it is 6, neither the gap at 1 nor the
    // count of 2.
    EXPECT_EQ(Read(param, corbant::kPathNextFreeId), 6);
    _PATH_INFO replaced = MakePath(0, 4);
    ASSERT_EQ(param.SetParam(Id(corbant::kPathById), &replaced, nullptr), 2);
    EXPECT_EQ(param.GetPathCount(), 2);
    _PATH_INFO got;
    // The id is input here: GetParam looks up the path by it and fills in the rest.
    got.nID = 0;
    ASSERT_EQ(param.GetParam(Id(corbant::kPathById), &got, nullptr), 2);
    EXPECT_EQ(got.curve.GetNumPoint(), 4);
    EXPECT_EQ(Read(param, corbant::kPathSelectedIsCurved), 1);
    int missing = 9;
    EXPECT_EQ(param.SetParam(Id(corbant::kPathRemove), &missing, nullptr), 0);
    EXPECT_EQ(Read(param, corbant::kPathRemove), -1);
    // Without a volume no frames are made.
    double* frames = nullptr;
    // Starts at -1, so the 0 below shows that the count is written even when there are no frames.
    int count = -1;
    EXPECT_EQ(param.GetParam(Id(corbant::kPathSampleFrames), &frames, &count), 2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(frames, nullptr);
}

TEST(ParamPathTest, StreamReplacesThePathsAndRefusesBadRecords)
{
    using namespace parampathtest;
    CVParamPath source(nullptr);
    _PATH_INFO a = MakePath(1, 3), b = MakePath(4, 0);
    source.SetParam(Id(corbant::kPathLast), &a, nullptr);
    source.SetParam(Id(corbant::kPathLast), &b, nullptr);
    int angle = 30;
    source.SetParam(Id(corbant::kPathPlaneAngle), &angle, nullptr);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(source.SaveParam(&agent), 2);
    // Stands behind the section, so LoadParam answering 77 shows that it read exactly its own
    // elements.
    agent.SaveElement(77, 0, nullptr);

    CVParamPath target(nullptr);
    _PATH_INFO old = MakePath(9, 2);
    target.SetParam(Id(corbant::kPathLast), &old, nullptr);
    // The agent has just written to the end of the file; setting the target again makes it read
    // from the start.
    agent.SetTarget(&file);
    EXPECT_EQ(target.LoadParam(&agent), 77);
    EXPECT_EQ(target.GetPathCount(), 2);
    EXPECT_EQ(Read(target, corbant::kPathPlaneAngle), 30);
    _PATH_INFO got;
    got.nID = 1;
    ASSERT_EQ(target.GetParam(Id(corbant::kPathById), &got, nullptr), 2);
    EXPECT_DOUBLE_EQ(got.curve.GetPointAt(2).z, 0.27);

    // A record whose elements come in another order ends the section at the stray tag.
    CMemFile bad;
    agent.SetTarget(&bad);
    const int one = 1, huge = 0x7FFFFFFF;
    agent.SaveElement(5839, 0, nullptr);
    // Announces 2147483647 paths with none behind it. Loading has to stop at the first element
    // that does not fit instead of relying on the count, and the two paths held before are gone
    // afterwards.
    agent.SaveElement(corbant::kPathTagCount, 4, reinterpret_cast<const unsigned char*>(&huge));
    agent.SaveElement(corbant::kPathTagId, 4, reinterpret_cast<const unsigned char*>(&one));
    agent.SaveElement(5840, 0, nullptr);
    agent.SetTarget(&bad);
    EXPECT_EQ(target.LoadParam(&agent), 11017);
    EXPECT_EQ(target.GetPathCount(), 0);
}

TEST(ParamPathTest, XmlFormRoundTrips)
{
    using namespace parampathtest;
    CVParamPath source(nullptr);
    _PATH_INFO a = MakePath(3, 2);
    source.SetParam(Id(corbant::kPathLast), &a, nullptr);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Unit", TRUE);
    ASSERT_EQ(source.SaveParam(&root), 2);
    EXPECT_EQ(GetChildText(root, L"ParamPath/PathInfo0/PathInfoCurve1"), CString(L"0.100000 0.500000 0.260000"));
    CVParamPath back(nullptr);
    ASSERT_EQ(back.LoadParam(&root), 2);
    ASSERT_EQ(back.GetPathCount(), 1);
    // The number is far beyond the single PathInfo node present. Loading still succeeds and yields
    // the one path that exists.
    SetNodeTextByXPath(root, L"ParamPath/PathNumber", L"2147483647", FALSE);
    EXPECT_EQ(back.LoadParam(&root), 2);
    EXPECT_EQ(back.GetPathCount(), 1);
    EXPECT_EQ(back.LoadParam(static_cast<void*>(nullptr)), 0);
}
