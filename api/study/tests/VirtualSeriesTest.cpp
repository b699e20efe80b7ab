// Cases gathered into one series: the copies in study, series and instance order with their SOP
// index, the study types of "ver", tooth codes, structured-report lookups across the studies,
// case UIDs that no longer collide, and nodes without children.
#include "StudyTestKit.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataVirtualSeriesInfo.h"
#include "api/study/VDataVirtualStudyInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace virtualseriestest {

namespace fs = std::filesystem;

constexpr char kCT[] = "1.2.840.10008.5.1.4.1.1.2";
constexpr char kSR[] = "1.2.840.10008.5.1.4.1.1.88.22";

std::string Instances(const std::string& prefix, int count, const char* sopClass = kCT)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "<instance><sop_instance_uid>" + prefix + "." + std::to_string(i) + "</sop_instance_uid><sop_class_uid>" +
                sopClass + "</sop_class_uid><instance_key>k" + prefix + std::to_string(i) + "</instance_key></instance>";
    return text;
}

// The UID serves as the series key too, so a lookup by either one meets the same series.
std::string Series(const std::string& uid, const std::string& modality, const std::string& instances)
{
    return "<series><series_instance_uid>" + uid + "</series_instance_uid><series_key>" + uid +
           "</series_key><modality>" + modality + "</modality>" + instances + "</series>";
}

IXMLDOMNodePtr Node(const std::string& text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString(text.c_str())), VARIANT_TRUE) << text;
    return document->GetdocumentElement();
}

// A server's case of two studies: 3 images in one series, then 4 in two series (1 + 3), and an
// empty series that must not count.
std::string TwoStudyCase(const std::string& firstVer, const std::string& secondVer)
{
    // The two arguments are put directly behind "<study", so a non-empty one must begin with a
    // space, as " ver='p'" does.
    return "<fcase><case_key>1.2.77</case_key><case_name>Teaching case</case_name><create_dttm>20240102</create_dttm>"
           "<study" + firstVer + "><study_instance_uid>1.1</study_instance_uid><study_key>s1</study_key>" +
           Series("1.1.1", "CT", Instances("1.1.1", 3)) + "</study>"
           "<study" + secondVer + "><study_instance_uid>1.2</study_instance_uid><study_key>s2</study_key>" +
           Series("1.2.1", "CT", Instances("1.2.1", 1)) + Series("1.2.2", "MR", Instances("1.2.2", 3)) +
           Series("1.2.3", "CT", "") + "</study></fcase>";
}

} // namespace virtualseriestest

TEST(VirtualSeries, ACaseOfThreeAndFourImagesGathersSevenCopiesInOrderWithTheirSopIndex)
{
    using namespace virtualseriestest;
    // Declared before the records, so the toolkit is started before they are built and is still
    // there when they are destroyed.
    studytest::Session session;
    CVDataVirtualStudyInfo study(Node(TwoStudyCase("", " ver='p'")), 2);
    EXPECT_EQ(study.GetStudyUID(), CString(L"1.2.77"));
    // The case node carries no patient elements. The ID is then the word "case", and the case name
    // takes the place of the patient's name.
    EXPECT_EQ(study.GetPatientID(), CString(L"case"));
    EXPECT_EQ(study.GetPatientName(), CString(L"Teaching case"));
    EXPECT_EQ(study.GetOpenType(), 2);
    ASSERT_EQ(study.GetSeriesCount(), 1);
    CVDataVirtualSeriesInfo* series = study.GetVirtualSeries(0);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetSeriesNO(), CString(L"1"));
    // The series number is the last part of the UID: .1 here, where the node names no number, and
    // .7 in the folder test below. A DICOM UID may have at most 64 characters.
    const CString uid = series->GetSeriesUID(0, -1);
    EXPECT_EQ(uid.Right(2), CString(L".1"));
    EXPECT_EQ(series->GetSeriesUID(1, -1), uid);
    EXPECT_LE(uid.GetLength(), 64);
    EXPECT_EQ(series->GetStudyUID(), study.GetStudyUID());
    ASSERT_EQ(series->GetSubStudyCount(), 2);
    // "ver" p gives type 1, anything else type 2.
    EXPECT_EQ(series->GetSubStudy(0)->GetOpenType(), 2);
    EXPECT_EQ(series->GetSubStudy(1)->GetOpenType(), 1);
    // Two and not three, because the series without instances is left out.
    EXPECT_EQ(series->GetSubStudy(1)->GetSeriesCount(), 2);
    const std::vector<std::wstring> expected = {L"1.1.1.1", L"1.1.1.2", L"1.1.1.3", L"1.2.1.1",
                                                L"1.2.2.1", L"1.2.2.2", L"1.2.2.3"};
    // Three images of the first study, then one and three of the second. The order is by study,
    // then series, then instance.
    ASSERT_EQ(series->GetInstanceCount(), 7);
    EXPECT_EQ(series->Instances().GetShownImageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        CVDataInstanceInfo* copy = series->GetInstanceInfo(i);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::wstring(copy->GetSOPInstanceUID().GetString()), expected[static_cast<size_t>(i)]);
        // A copy has two links: one to the series that gathers it and one to the series it came
        // from. The copy's own parent must not be the gathering series.
        EXPECT_EQ(copy->GetVirtualSeriesInfo(), series);
        EXPECT_NE(copy->GetParentSeries(), series);
        EXPECT_EQ(copy->GetParentSeries()->GetSeriesUID(0, -1).Left(5), CString(expected[static_cast<size_t>(i)].substr(0, 5).c_str()));
        EXPECT_EQ(series->Instances().FindSOPIndex(copy->GetSOPInstanceUID()), i);
    }
    EXPECT_EQ(series->IsKOSeries(), 0);
}

TEST(VirtualSeries, LocalFoldersGetUidsOfTheirOwnAndNodesWithoutChildrenGiveEmptyRecords)
{
    using namespace virtualseriestest;
    studytest::Session session;
    const std::string folder = "<fcase><patient_id>P1</patient_id><patient_name>Doe^Jane</patient_name>"
                               "<series_no>7</series_no><modality>CT</modality><study_desc>Chest</study_desc>"
                               "<verify_dttm>20240101</verify_dttm></fcase>";
    // The same text is used twice and has no case key, so each study has to get a UID made for it.
    // Only that UID and the series UID built for it can keep the two apart.
    CVDataVirtualStudyInfo first(Node(folder), 4);
    CVDataVirtualStudyInfo second(Node(folder), 4);
    // Built within one second, still two studies.
    EXPECT_NE(first.GetStudyUID(), second.GetStudyUID());
    EXPECT_FALSE(first.GetStudyUID().IsEmpty());
    // The caret that separates the parts of a DICOM name becomes a space.
    EXPECT_EQ(first.GetPatientName(), CString(L"Doe Jane"));
    ASSERT_NE(first.GetVirtualSeries(0), nullptr);
    EXPECT_NE(first.GetVirtualSeries(0)->GetSeriesUID(0, -1), second.GetVirtualSeries(0)->GetSeriesUID(0, -1));
    EXPECT_EQ(first.GetVirtualSeries(0)->GetSeriesUID(0, -1).Right(2), CString(L".7"));
    // The folder has no study element. The gathered series exists all the same, with no instances
    // and no sub-studies.
    EXPECT_EQ(first.GetVirtualSeries(0)->GetInstanceCount(), 0);
    EXPECT_EQ(first.GetVirtualSeries(0)->GetSubStudyCount(), 0);
    // No node at all, and a case element without children.
    CVDataVirtualStudyInfo none(nullptr, 2);
    EXPECT_TRUE(none.GetStudyUID().IsEmpty());
    EXPECT_EQ(none.GetViewedFrameCount(), 0);
    EXPECT_EQ(none.GetSRSeriesInfoByIndex(0), nullptr);
    CVDataVirtualStudyInfo bare(Node("<fcase/>"), 2);
    EXPECT_TRUE(bare.GetStudyUID().IsEmpty());
    // The test accepts both outcomes for an element without children, no series or an empty one;
    // it only insists that an existing one holds nothing.
    if (CVDataVirtualSeriesInfo* series = bare.GetVirtualSeries(0)) {
        EXPECT_EQ(series->GetInstanceCount(), 0);
        EXPECT_EQ(series->GetSubStudyCount(), 0);
    }
    // Built without a study around it. An empty study element still counts as a sub-study but
    // brings no instances.
    CVDataVirtualSeriesInfo alone(Node("<fcase><study/></fcase>"), nullptr, 2);
    EXPECT_EQ(alone.GetSubStudyCount(), 1);
    EXPECT_EQ(alone.GetInstanceCount(), 0);
}

TEST(VirtualSeries, StructuredReportsAreCountedAcrossTheStudiesInOrder)
{
    using namespace virtualseriestest;
    studytest::Session session;
    std::string text = "<fcase><case_key>1.2.78</case_key>";
    int n = 0;
    for (int srs : {2, 3}) {
        text += "<study><study_instance_uid>2." + std::to_string(srs) + "</study_instance_uid>" +
                Series("2." + std::to_string(srs) + ".9", "CT", Instances("2." + std::to_string(srs) + ".9", 1));
        // The number n runs on from one study to the next: the first gets the reports 3.0 and 3.1,
        // the second 3.2 to 3.4. Report i over the whole case must therefore have the UID 3.i,
        // which the loop below checks.
        for (int s = 0; s < srs; ++s, ++n)
            text += Series("3." + std::to_string(n), "SR", Instances("3." + std::to_string(n), 1, kSR));
        text += "</study>";
    }
    text += "</fcase>";
    CVDataVirtualStudyInfo study(Node(text), 2);
    CVDataVirtualSeriesInfo* series = study.GetVirtualSeries(0);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetNumOfSRSeries(), 5);
    EXPECT_EQ(study.GetNumOfSRSeries(), 5);
    for (int i = 0; i < 5; ++i) {
        CVDataSeriesInfo* sr = series->GetSRSeriesInfoByIndex(i);
        ASSERT_NE(sr, nullptr) << i;
        EXPECT_EQ(sr->GetSeriesUID(0, -1), CString(("3." + std::to_string(i)).c_str())) << i;
    }
    // There are five reports, so 5 is the first index past the end; it gives null, as -1 does.
    EXPECT_EQ(series->GetSRSeriesInfoByIndex(5), nullptr);
    EXPECT_EQ(series->GetSRSeriesInfoByIndex(-1), nullptr);
    // The copies are of the image series only.
    EXPECT_EQ(series->GetInstanceCount(), 2);
}

TEST(VirtualSeries, ToothCodesChooseTheFullMouthTemplate)
{
    using namespace virtualseriestest;
    studytest::Session session;
    const fs::path folder = studytest::Scratch("virtual_teeth");
    // The session registered this application; ReadFile below needs it.
    CDcmApp* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    struct Case {
        std::vector<const char*> codes;
        const char* given;
        const char* expected;
    };
    // T-54010 gives FMX18 and T-54600 alone gives FMX12, but T-54010 decides even when it comes
    // second. A code that chooses no template, such as T-11100, leaves the given body part as it
    // is, and so does a header without codes. The shorter T-5459 gives FMX18 too.
    const Case cases[] = {{{"T-54010"}, "", "FMX18"},           {{"T-54600"}, "", "FMX12"},
                          {{"T-54600", "T-54010"}, "", "FMX18"}, {{"T-11100"}, "HEAD", "HEAD"},
                          {{}, "FMX22", "FMX22"},               {{"T-5459"}, "", "FMX18"}};
    int n = 0;
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.1.3]", "(0008,0018) UI [7.7]"};
        // With no codes the whole sequence is left out, so that case tests a header without the
        // element rather than one with an empty sequence.
        if (!c.codes.empty()) {
            lines.push_back("(0008,2228) SQ (Sequence with explicit length #=" + std::to_string(c.codes.size()) + ")");
            for (const char* code : c.codes) {
                // One item per code, opened and closed by its own lines, in the form dcmdump
                // prints and dump2dcm reads back.
                lines.push_back("(fffe,e000) na (Item with explicit length #=1)");
                lines.push_back(std::string("(0008,0100) SH [") + code + "]");
                lines.push_back("(fffe,e00d) na (ItemDelimitationItem for re-encoding)");
            }
            lines.push_back("(fffe,e0dd) na (SequenceDelimitationItem for re-encod.)");
        }
        // The running number gives each case a file of its own in the shared folder.
        const fs::path file = folder / ("teeth" + std::to_string(n++) + ".dcm");
        ASSERT_TRUE(studytest::MakeDicom(file, lines));
        CDcmObject header;
        ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS);
        EXPECT_EQ(CVDataVirtualSeriesInfo::BodyPartFromToothCodes(&header, CString(c.given)), CString(c.expected))
            << (c.codes.empty() ? "" : c.codes.front());
    }
    // Without a header there are no codes to read, and the given text comes back unchanged.
    EXPECT_EQ(CVDataVirtualSeriesInfo::BodyPartFromToothCodes(nullptr, L"X"), CString(L"X"));
}
