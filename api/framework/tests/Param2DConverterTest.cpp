// The 2D view parameter's converter and diagonal field of view from the data unit that its
// relation shows.
#include "OneRelation.h"
#include "Param2DFixture.h"

#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace param2dconvertertest {

// Six single-frame MR instances, each with infoEx, when given, as its extended image record.
std::unique_ptr<CVDataStudyInfo> Study(const std::wstring& infoEx = L"")
{
    std::wstring xml = L"<series><series_instance_uid>6.6</series_instance_uid><modality>MR</modality>";
    for (int i = 0; i < 6; ++i)
        xml += L"<instance><sop_instance_uid>6.6." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
               std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info>" +
               (infoEx.empty() ? L"" : L"<image_info_ex>" + infoEx + L"</image_info_ex>") +
               L"</instance>";
    xml += L"</series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    auto study = std::make_unique<CVDataStudyInfo>();
    study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    return study;
}

// A 256 by 128 image parameter in a 512 by 400 set that the one relation holds.
struct RelatedParam {
    RelatedParam()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        set.Param().SetImage(256, 128);
        // The relation names the set by its whole object, as the relation manager holds it.
        relations.root = dynamic_cast<void*>(static_cast<CVComposite*>(&set));
    }
    ScopedLookups lookups;
    OneRelation relations;
    TestParamSet2D set{512, 400};
};

TEST(Param2DConverter, TheConverterAndTheDiagonalFollowTheDataUnit)
{
    RelatedParam related;
    OneRelation& relations = related.relations;
    TestParam2D& param = related.set.Param();
    param.SetGeometry(1.5, 7, -3, 90, 1);

    // Without a data unit nothing is fed: the converter stays the identity.
    param.SetConverterInfo();
    param.GetConverter().Calculate();
    CV2DLCConverter identity;
    identity.Calculate();
    EXPECT_EQ(param.GetConverter().GetVolToImgMatrix() == identity.GetVolToImgMatrix(), 1);

    auto study = Study();
    CVDataUnit unit(study.get(), CString(L"6.6"), CString(), 1, 1, -1);
    ASSERT_EQ(unit.GetNumOfInstance(), 6);
    const double z[] = {5.0, 40.0, 20.0, 10.0, 30.0, 0.0};
    for (int i = 0; i < 6; ++i)
        unit.GetFrameInfo(static_cast<unsigned int>(i))->Set3DPosition(CVPoint3D<double>(0.0, 0.0, z[i]));
    relations.data = &unit;
    std::vector<short> voxels;
    InstallTestSamples(unit.GetVolumeData(), voxels, 256, 128, 6);
    param.SetConverterInfo();
    param.GetConverter().Calculate();
    // Row 3 (z 10) has three rows above it.
    CV2DLCConverter expected;
    expected.SetSliceNumber(3, 6);
    expected.SetSizeInfo(SIZE{512, 400}, SIZE{256, 128});
    expected.SetParamInfo(1.5, POINT{7, -3}, 90, 1);
    expected.Calculate();
    EXPECT_EQ(param.GetConverter().GetVolToImgMatrix() == expected.GetVolToImgMatrix(), 1);

    // No percent phase: the width counts whole, as without a data unit.
    param.SetSpacing(0.5, 0.25);
    EXPECT_DOUBLE_EQ(param.GetDiagonalFOV(), std::sqrt(128.0 * 128.0 + 32.0 * 32.0));
    relations.data = nullptr;
    EXPECT_DOUBLE_EQ(param.GetDiagonalFOV(), std::sqrt(128.0 * 128.0 + 32.0 * 32.0));
}

// The percent phase counts as an integer: blanks and a sign are taken, a fraction and a tail
// are cut off, a text that is no number counts as 0.
TEST(Param2DConverter, TheDiagonalTakesThePercentPhaseAsAnInteger)
{
    struct Case {
        const wchar_t* phase;
        double percent;
    };
    const Case cases[] = {{L"50", 50}, {L" 75", 75}, {L"62.9", 62}, {L"+80x", 80}, {L"abc", 0}};
    for (const Case& c : cases) {
        RelatedParam related;
        TestParam2D& param = related.set.Param();
        param.SetSpacing(0.5, 0.25);
        // Nine acquisition texts and the slice spacing, then echo train length, percent sampling
        // and percent phase.
        auto study = Study(L"::::::::::1:100:" + std::wstring(c.phase) + L":::::");
        CVDataUnit unit(study.get(), CString(L"6.6"), CString(), 1, 1, -1);
        ASSERT_FALSE(unit.GetInstanceInfo(static_cast<unsigned int>(param.GetComponentID()))
                         ->Attributes()
                         .GetPercentPhase()
                         .IsEmpty())
            << c.phase;
        related.relations.data = &unit;
        const double width = 128.0 * c.percent / 100.0;
        EXPECT_DOUBLE_EQ(param.GetDiagonalFOV(), std::sqrt(width * width + 32.0 * 32.0)) << c.phase;
    }
}

} // namespace param2dconvertertest
