// The data unit's switch to one dimension of a study and to one sequence of its series.
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dataunitdimensiontest {

class Study : public CVDataStudyInfo {
public:
    void SetUID(const CString& uid) { Record().SetStudyUID(uid); }
};

// Two series of three-frame instances 7.s.i, each frame numbered by its position.
std::unique_ptr<Study> MultiFrameStudy()
{
    auto study = std::make_unique<Study>();
    study->SetUID(L"7");
    for (int s = 1; s <= 2; ++s) {
        std::wstring xml = L"<series><series_instance_uid>7." + std::to_wstring(s) +
                           L"</series_instance_uid><modality>MR</modality>";
        for (int i = 0; i < 2; ++i)
            xml += L"<instance><sop_instance_uid>7." + std::to_wstring(s) + L"." + std::to_wstring(i) +
                   L"</sop_instance_uid><image_no>" + std::to_wstring(i + 1) +
                   L"</image_no><frame_info>1</frame_info><frame_info>2</frame_info><frame_info>3</frame_info>"
                   L"</instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
        study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

CVDataInstanceInfo* Instance(CVDataStudyInfo& study, int series, int index)
{
    return study.GetSeriesInfo(series)->GetInstanceInfo(index);
}

// Gives every frame of the instance one index value per dimension: base + (frames - f).
void Index(CVDataInstanceInfo* instance, const CString& dimension, int base)
{
    for (int f = 0; f < instance->GetFrameCount(); ++f)
        instance->GetFrameInfo(f)->GetDimensionSorts().push_back({dimension, {base, instance->GetFrameCount() - f}});
}

TEST(DataUnitDimensionTest, ADimensionShowsItsFramesInIndexOrder)
{
    auto study = MultiFrameStudy();
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    // The dimension lists the second series' first instance before the first series' second.
    study->AddDimensionInfo(L"D1", L"7.2.0");
    study->AddDimensionInfo(L"D1", L"7.1.1");
    study->AddDimensionInfo(L"D1", L"7.9.9"); // held by no series: no row
    Index(Instance(*study, 1, 0), L"D1", 2);
    Index(Instance(*study, 0, 1), L"D1", 1);
    Index(Instance(*study, 0, 1), L"D2", 9); // another dimension's values do not count

    CVDataUnit unit(study.get(), CString(L"7.1"), CString(), 1, 0, -1);
    ASSERT_EQ(unit.ChangeDimension(L"D1"), 2);
    EXPECT_EQ(unit.IsFolded(), 0);
    ASSERT_EQ(unit.GetNumOfInstance(), 6);
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 6);
    // Value 1 before 2, then the frame values 1, 2, 3 within each: the frames run backwards.
    const struct {
        int series, instance, frame;
    } expected[] = {{0, 1, 2}, {0, 1, 1}, {0, 1, 0}, {1, 0, 2}, {1, 0, 1}, {1, 0, 0}};
    for (int row = 0; row < 6; ++row) {
        const auto& e = expected[row];
        EXPECT_EQ(unit.GetFrameInfo(static_cast<unsigned int>(row)),
                  Instance(*study, e.series, e.instance)->GetFrameInfo(e.frame))
            << "row " << row;
    }
    EXPECT_EQ(Instance(*study, 1, 0)->Identity().GetCurDimUID(), L"D1");
    EXPECT_EQ(Instance(*study, 0, 0)->Identity().GetCurDimUID(), L"");

    // Frames without index values keep the order of the dimension's references.
    study->AddDimensionInfo(L"D3", L"7.1.0");
    study->AddDimensionInfo(L"D3", L"7.2.1");
    ASSERT_EQ(unit.ChangeDimension(L"D3"), 2);
    ASSERT_EQ(unit.GetNumOfInstance(), 6);
    EXPECT_EQ(unit.GetFrameInfo(0u), Instance(*study, 0, 0)->GetFrameInfo(0));
    EXPECT_EQ(unit.GetFrameInfo(5u), Instance(*study, 1, 1)->GetFrameInfo(2));

    // An unknown dimension leaves the unit without rows.
    EXPECT_EQ(unit.ChangeDimension(L"nothing"), 2);
    EXPECT_EQ(unit.GetNumOfInstance(), 0);
    EXPECT_EQ(unit.GetFrameInfo(0u), nullptr);
}

TEST(DataUnitDimensionTest, ASequenceSwitchRebuildsTheRowsOfTheSeries)
{
    auto study = MultiFrameStudy();
    CVDataUnit unit(study.get(), CString(L"7.2"), CString(), 1, 0, -1);
    ASSERT_EQ(unit.ChangeDimension(L"nothing"), 2);
    ASSERT_EQ(unit.GetNumOfInstance(), 0);

    // Every image again, in the series' fold mode.
    EXPECT_EQ(unit.ChangeSequence(L""), 2);
    EXPECT_EQ(unit.GetSequenceUID(), L"");
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 6);
    EXPECT_EQ(unit.GetFrameInfo(0, 0), Instance(*study, 1, 0)->GetFrameInfo(0));

    // A sequence the series does not have shows nothing; the text is kept.
    EXPECT_EQ(unit.ChangeSequence(L"7.5"), 2);
    EXPECT_EQ(unit.GetSequenceUID(), L"7.5");
    EXPECT_EQ(unit.GetNumOfInstance(), 0);
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 0);

    // A unit without a study ignores the call.
    CVDataUnit empty;
    EXPECT_EQ(empty.ChangeSequence(L""), 0);
    EXPECT_EQ(empty.ChangeDimension(L"D1"), 2);
    EXPECT_EQ(empty.GetNumOfInstance(), 0);
}

TEST(DataUnitDimensionTest, FramesWithoutIndexValuesGoLastAndShorterListsFirst)
{
    auto study = MultiFrameStudy();
    study->AddDimensionInfo(L"D4", L"7.2.0"); // no index values
    study->AddDimensionInfo(L"D4", L"7.1.1");
    study->AddDimensionInfo(L"D4", L"7.1.0");
    Index(Instance(*study, 0, 1), L"D4", 5);
    CVDataInstanceInfo* shortOne = Instance(*study, 0, 0);
    for (int f = 0; f < shortOne->GetFrameCount(); ++f)
        shortOne->GetFrameInfo(f)->GetDimensionSorts().push_back({L"D4", {5}});
    CVDataUnit unit(study.get(), CString(L"7.1"), CString(), 1, 0, -1);
    ASSERT_EQ(unit.ChangeDimension(L"D4"), 2);
    ASSERT_EQ(unit.GetNumOfInstance(), 9);
    // {5} before {5, n}; the frames of 7.1.1 by n; the unindexed frames last in their order.
    const struct {
        int series, instance, frame;
    } expected[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 2}, {0, 1, 1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}};
    for (int row = 0; row < 9; ++row) {
        const auto& e = expected[row];
        EXPECT_EQ(unit.GetFrameInfo(static_cast<unsigned int>(row)),
                  Instance(*study, e.series, e.instance)->GetFrameInfo(e.frame))
            << "row " << row;
    }
}

TEST(DataUnitDimensionTest, ACombinedSelectionAndDimensionUnitsMakeTheirRows)
{
    auto study = MultiFrameStudy();
    CVDataUnit unit;
    const std::vector<CString> none;
    EXPECT_EQ(unit.MakeCombineSelectedSeries(study.get(), &none), 0);
    EXPECT_EQ(unit.MakeCombineSelectedSeries(nullptr, &none), 0);
    EXPECT_EQ(unit.GenerateSelecteCombineUID(), L"");
    const std::vector<CString> chosen = {L"7.2", L"7.9", L"7.1"};
    ASSERT_EQ(unit.MakeCombineSelectedSeries(study.get(), &chosen), 2);
    EXPECT_EQ(unit.IsCombinedSelectedSeries(), 1);
    ASSERT_EQ(unit.GetNumOfInstance(), 4);
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 12);
    EXPECT_EQ(unit.GetFrameInfo(0, 0), Instance(*study, 1, 0)->GetFrameInfo(0));
    EXPECT_EQ(unit.GetFrameInfo(2, 0), Instance(*study, 0, 0)->GetFrameInfo(0));
    EXPECT_EQ(unit.GenerateSelecteCombineUID(), study->GetSeriesInfo(1)->GetSeriesKey() + L"|" +
                                                    study->GetSeriesInfo(0)->GetSeriesKey() + L"|");

    // Dimension units: an empty list leaves the rows, a list makes one row per frame.
    const std::vector<CVDataFrameInfo*> empty;
    EXPECT_EQ(unit.CreateDimension(study.get(), &empty, L"D9", 2, 1), 0);
    EXPECT_EQ(unit.GetNumOfInstance(), 4);
    const std::vector<CVDataFrameInfo*> frames = {Instance(*study, 0, 1)->GetFrameInfo(2),
                                                  Instance(*study, 1, 0)->GetFrameInfo(0)};
    ASSERT_EQ(unit.CreateDimension(study.get(), &frames, L"D9", 2, 1), 2);
    EXPECT_EQ(unit.GetNumOfInstance(), 2);
    EXPECT_EQ(unit.GetNumOfTotalFrames(), 2);
    EXPECT_EQ(unit.GetFrameInfo(1u), frames[1]);
    EXPECT_EQ(unit.GetDimensionUID(), L"D9");
    EXPECT_EQ(unit.GetNumOfDimension(), 2);
    EXPECT_EQ(unit.GetCurDimensionIndex(), 1);
    ASSERT_EQ(unit.CreateDimensionThumbnail(study.get(), &frames, L"D8"), 2);
    EXPECT_EQ(unit.GetDimensionUID(), L"D8");
}

} // namespace dataunitdimensiontest
