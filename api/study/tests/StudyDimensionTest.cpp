// The study's records of dimension organisations: instances, index pointers and distinct
// index value texts.
#include "StudyTestKit.h"

#include "api/study/VDataStudyInfo.h"

#include <gtest/gtest.h>

namespace studydimensiontest {

TEST(StudyDimensionTest, OrganisationsRecordTheirInstancesPointersAndValuesOnce)
{
    // The pointers' names come from the toolkit's dictionary.
    studytest::Session session;
    CVDataStudyInfo study;
    EXPECT_EQ(study.GetDimensionUID(0), L"");
    EXPECT_EQ(study.AddDimensionInfo(L"1.2.3", L"9.1"), 2);
    EXPECT_EQ(study.AddDimensionInfo(L"1.2.3", L"9.1"), 2);
    EXPECT_EQ(study.AddDimensionInfo(L"1.2.3", L"9.2"), 2);
    EXPECT_EQ(study.AddDimensionInfo(L"4.5", L"9.3"), 2);
    ASSERT_EQ(study.GetNumOfDimension(), 2);
    EXPECT_EQ(study.GetDimensionUID(1), L"4.5");
    EXPECT_EQ(study.GetDimensionUID(2), L"");
    int count = -1;
    const CString* instances = study.GetDimensionRefArr(L"1.2.3", count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(instances[1], L"9.2");
    EXPECT_EQ(study.GetDimensionRefArr(L"7", count), nullptr);
    EXPECT_EQ(count, 0);

    // (0020,9056) and (0020,9057) as decimal tags.
    EXPECT_EQ(study.SetDimensionIndexProperty(0, L"2134102\\2134103"), 2);
    EXPECT_EQ(study.SetDimensionIndexProperty(0, L"2134103"), 0);
    EXPECT_EQ(study.GetDimensionIndexProperty(0), L"StackID/InStackPositionNumber/");
    EXPECT_EQ(study.SetDimensionIndexProperty(2, L"2134103"), 0);
    EXPECT_EQ(study.GetDimensionIndexProperty(2), L"");

    EXPECT_EQ(study.AddDimensionIndexValue(L"1.2.3", L"1\\1"), 2);
    EXPECT_EQ(study.AddDimensionIndexValue(L"1.2.3", L"1\\2"), 2);
    EXPECT_EQ(study.AddDimensionIndexValue(L"1.2.3", L"1\\1"), 2);
    EXPECT_EQ(study.GetNumOfDimensionIndexValue(L"1.2.3"), 2);
    EXPECT_EQ(study.GetDimensionIndexValue(L"1.2.3", 1), L"1\\2");
    EXPECT_EQ(study.GetDimensionIndexValue(L"1.2.3", 2), L"");
    EXPECT_EQ(study.GetNumOfDimensionIndexValue(L"4.5"), 0);
    EXPECT_EQ(study.GetDimensionIndexValue(L"4.5", 0), L"");
}

} // namespace studydimensiontest
