// A study built from worklist answers: the study element, series filed into the lists,
// re-sent series, multi-frame splits and series combined by description.
#include "StudyTestKit.h"
#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace studybuildtest {

IXMLDOMElementPtr ParseElement(const std::wstring& xml)
{
    // Malformed XML is reported but does not stop the caller, which goes on with whatever root
    // element the document gives.
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    return document->GetdocumentElement();
}

// An instance element with that many frame records.
std::wstring Instance(const std::wstring& uid, int number, int frames = 1)
{
    std::wostringstream xml;
    xml << L"<instance><instance_key>K" << uid << L"</instance_key><sop_instance_uid>" << uid
        << L"</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid><image_no>" << number
        << L"</image_no>";
    // A single-frame instance gets no frame_info at all, while frames = 5 writes five empty ones.
    // An instance with one frame_info is therefore not covered by this helper.
    for (int i = 0; frames > 1 && i < frames; ++i)
        xml << L"<frame_info/>";
    xml << L"</instance>";
    return xml.str();
}

std::wstring Series(const std::wstring& uid, const std::wstring& description, const std::wstring& instances,
                    const std::wstring& modality = L"CT")
{
    // The texts go in unescaped, and the instances must already be XML, such as the joined results
    // of Instance. The series number is the same for all, so tests tell series apart by UID.
    return L"<series><series_instance_uid>" + uid + L"</series_instance_uid><series_no>7</series_no><modality>" +
           modality + L"</modality><series_desc>" + description + L"</series_desc>" + instances + L"</series>";
}

// Switches combining on once it is installed as the global server profile. Without it, series of
// equal description stay apart.
class CombiningProfile : public studytest::FakeProfile {
public:
    int IsCombineSeriesByDescription() override { return 1; }
};

// Splitting is asked of the study-list module, which answers nothing here: the split itself
// is reached as the study runs it.
class SplittingStudy : public CVDataStudyInfo {
public:
    using CVDataStudyInfo::CVDataStudyInfo;
    void Split(const IXMLDOMNodePtr& node)
    {
        // The split takes over a series freshly parsed from the same node that it then reads the
        // instances from, so the two describe the same content.
        Series().SplitMultiFrameSeries(std::make_unique<CVDataSeriesInfo>(node, this, 0, CString(), 0), node, 0);
    }
};


TEST(StudyBuild, StudyElementTextsAndTheirRules)
{
    const IXMLDOMElementPtr study = ParseElement(
        L"<study mode='1'><patient_id>P7</patient_id><patient_name>Doe^Jane^^</patient_name>"
        L"<comp_name>A^B</comp_name><study_instance_uid>1.2.3</study_instance_uid><burnxml>T</burnxml>"
        L"<lumeq>t</lumeq><study_stat>  42x</study_stat><verify_dttm>20240101</verify_dttm>"
        L"<folder_lock><root_folder>Box</root_folder></folder_lock><modify_dttm>M</modify_dttm></study>");
    CVDataStudyInfo record(study, 3);
    // Each caret becomes a blank and trailing ones are not trimmed, which leaves two blanks at the
    // end of the name.
    EXPECT_EQ(record.GetPatientName(), CString(L"Doe Jane  "));
    EXPECT_EQ(record.Record().GetCompName(), CString(L"A B"));
    // The element names no study group, and the patient ID stands in for it.
    EXPECT_EQ(record.Record().GetStudyGroupID(), CString(L"P7"));
    // With open type 3 the study UID serves as the key. The same element opened with type 0 below
    // leaves the key empty.
    EXPECT_EQ(record.GetStudyKey(), CString(L"1.2.3"));
    EXPECT_EQ(record.Record().GetOpenMode(), 1);
    EXPECT_EQ(record.ExistBurnXml(), 1);
    // A lower-case "t" does not count as set here, while the upper-case "T" of burnxml above does.
    EXPECT_EQ(record.IsLumeq(), 0);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 42x" gives 42.
    EXPECT_EQ(record.Record().GetStudyStatusCode(), 42);
    EXPECT_EQ(record.Record().GetOtherPatientID(), CString());
    EXPECT_EQ(record.Record().GetFolderName(), CString(L"Box"));
    EXPECT_EQ(record.Record().GetModifyDttm(), CString(L"M"));
    EXPECT_EQ(record.GetOpenType(), 3);

    CVDataStudyInfo other(study, 0);
    EXPECT_EQ(other.GetStudyKey(), CString());

    // Only the "f" row turns the flag off. "FALSE" and a missing element both leave it at 1.
    const struct {
        const wchar_t* element;
        int expected;
    } tomo[] = {{L"<ignore_tomo_verified_orientation>f</ignore_tomo_verified_orientation>", 0},
                {L"<ignore_tomo_verified_orientation>FALSE</ignore_tomo_verified_orientation>", 1},
                {L"", 1}};
    for (const auto& c : tomo) {
        CVDataStudyInfo r(ParseElement(std::wstring(L"<study>") + c.element + L"</study>"), 0);
        EXPECT_EQ(r.Record().IsIgnoreTomoVerifiedOrientation(), c.expected) << c.element;
        // A study without a status element reports -1, which keeps it apart from a real status of
        // 0.
        EXPECT_EQ(r.Record().GetStudyStatusCode(), -1);
    }
    // A null node leaves the defaults in place, and the open type is still taken from the
    // argument.
    CVDataStudyInfo empty(IXMLDOMNodePtr(), 2);
    EXPECT_EQ(empty.Record().IsIgnoreTomoVerifiedOrientation(), 1);
    EXPECT_EQ(empty.GetOpenType(), 2);
}

TEST(StudyBuild, RefreshKeepsWhatTheAnswerLeavesOut)
{
    CVDataStudyInfo record(ParseElement(L"<study><patient_id>P1</patient_id><study_desc>Head</study_desc>"
                                        L"<verify_dttm>V1</verify_dttm><study_stat>5</study_stat></study>"),
                           0);
    // The answer covers three cases: a new patient ID, an empty verify time and a missing
    // description. The last two must leave the old values standing.
    record.RefreshStudyInfo(ParseElement(L"<study><patient_id>P2</patient_id><verify_dttm></verify_dttm>"
                                         L"<patient_name>New^Name</patient_name></study>"));
    EXPECT_EQ(record.GetPatientID(), CString(L"P2"));
    // The group ID taken from the first patient ID does not follow the patient ID when that
    // changes.
    EXPECT_EQ(record.Record().GetStudyGroupID(), CString(L"P1"));
    EXPECT_EQ(record.GetStudyDescription(), CString(L"Head"));
    EXPECT_EQ(record.GetVerifyTime(), CString(L"V1"));
    EXPECT_EQ(record.GetPatientName(), CString(L"New Name"));
    // The status is the exception to keeping old values: an answer without one resets 5 to -1.
    EXPECT_EQ(record.Record().GetStudyStatusCode(), -1);
}

TEST(StudyBuild, DicomdirRecordFillsOnlyEmptyFields)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    CVDataStudyInfo record(ParseElement(L"<study><modality>MR</modality></study>"), 0);
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // A tag is group and element packed into one number: 0x00080060 is (0008,0060), Modality.
    object.SetValue(0x00080060, CString(L"CT"), 0);
    object.SetValue(0x00080020, CString(L"20240102"), 0);
    object.SetValue(0x00080030, CString(L"101010"), 0);
    object.SetValue(0x00081070, CString(L"Op^One"), 0);
    // This adds a second value to the operator name. The record reads both back joined by a
    // backslash, with their carets kept.
    object.SetNextValue(0x00081070, CString(L"Op^Two"));
    EXPECT_EQ(record.ParseStudyDICOMDIRInfo(&object), 2);
    // MR came with the study element, so the CT of the DICOMDIR record must not replace it.
    EXPECT_EQ(record.GetModality(), CString(L"MR"));
    // Date and time are two attributes but one field of the record, written one after the other.
    EXPECT_EQ(record.GetStudyDate(), CString(L"20240102101010"));
    EXPECT_EQ(record.Record().GetOperator(), CString(L"Op^One\\Op^Two"));
}

TEST(StudyBuild, SeriesAreFiledRejectedOrMergedByUid)
{
    studytest::Session session;
    CVDataStudyInfo study(ParseElement(L"<study><study_instance_uid>1.2</study_instance_uid></study>"), 0);
    const std::wstring two = Instance(L"1.2.3.1", 1) + Instance(L"1.2.3.2", 2);
    // The result is 2 when the call changed the study, whether by filing or by merging, and 0 when
    // the series added nothing.
    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.3", L"Axial", two)), 0, 0, 1, 0), 2);
    EXPECT_EQ(study.Series().IsHasSeriesInfo(), 1);
    // The same series again is rejected and changes nothing.
    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.3", L"Axial", two)), 0, 0, 1, 0), 0);
    ASSERT_EQ(study.GetSeriesCount(), 1);
    // Re-sent with a third instance: the filed series shows all three.
    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.3", L"Axial", two + Instance(L"1.2.3.3", 3))), 0, 0, 1,
                                 0),
              2);
    // The count must hold before series 0 is used below. The merge extends the filed series and
    // adds no second one under the same UID.
    ASSERT_EQ(study.GetSeriesCount(), 1);
    EXPECT_EQ(study.GetSeriesInfo(0)->GetInstanceCount(), 3);
    EXPECT_NE(study.GetSeriesInfo(0)->GetInstanceInfo(CString(L"1.2.3.3")), nullptr);
    // Without instances, with merge set.
    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.9", L"Empty", L"")), 0, 0, 1, 0), 0);

    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.4", L"", Instance(L"1.2.4.1", 1), L"SR")), 0, 0, 1, 0),
              2);
    // Reports and presentation states are counted in lists of their own, so the image series count
    // is still 1 at the end of this test.
    EXPECT_EQ(study.GetNumOfSRSeries(), 1);
    EXPECT_EQ(study.CreateSeries(ParseElement(Series(L"1.2.5", L"", Instance(L"1.2.5.1", 1), L"PR")), 0, 0, 1, 0),
              2);
    EXPECT_EQ(study.GetNumOfNonImageSeries(), 1);
    EXPECT_EQ(study.GetSeriesCount(), 1);
}

// Run under the AddressSanitizer build: a series the study does not file stays the caller's.
TEST(StudyBuild, AddSeriesFilesOnlyNewSeries)
{
    studytest::Session session;
    CVDataStudyInfo study(ParseElement(L"<study/>"), 0);
    EXPECT_EQ(study.AddSeries(nullptr, 0), 0);
    const std::wstring one = Instance(L"1.2.3.1", 1);
    // A plain pointer, because a result of 1 means that the study now owns the series. The
    // rejected ones below sit in unique_ptrs, and deleting them here must not touch anything the
    // study holds.
    auto* first = new CVDataSeriesInfo(ParseElement(Series(L"1.2.3", L"", one)), &study, 0, CString(), 0);
    EXPECT_EQ(study.AddSeries(first, 0), 1);
    EXPECT_EQ(study.GetSeriesCount(), 1);
    std::unique_ptr<CVDataSeriesInfo> same(
        new CVDataSeriesInfo(ParseElement(Series(L"1.2.3", L"", one)), &study, 0, CString(), 0));
    EXPECT_EQ(study.AddSeries(same.get(), 0), 0);
    std::unique_ptr<CVDataSeriesInfo> more(new CVDataSeriesInfo(
        ParseElement(Series(L"1.2.3", L"", one + Instance(L"1.2.3.2", 2))), &study, 0, CString(), 0));
    // A filed UID is refused even when the series brings a new instance. Merging is what
    // CreateSeries does with the same input.
    EXPECT_EQ(study.AddSeries(more.get(), 0), 0);
    EXPECT_EQ(study.GetSeriesCount(), 1);
    auto* report = new CVDataSeriesInfo(ParseElement(Series(L"1.2.4", L"", one, L"SR")), &study, 0, CString(), 0);
    // The report holds an instance UID already present in series 1.2.3. It is filed all the same,
    // because its series UID is new.
    EXPECT_EQ(study.AddSeries(report, 0), 1);
    EXPECT_EQ(study.GetNumOfSRSeries(), 1);
}

TEST(StudyBuild, MultiFrameInstancesSplitIntoSeriesOfTheirOwn)
{
    studytest::Session session;
    const IXMLDOMElementPtr element = ParseElement(
        Series(L"1.2.3", L"Cine", Instance(L"1.2.3.1", 1) + Instance(L"1.2.3.5", 2, 5) + Instance(L"1.2.3.8", 3, 8)));
    SplittingStudy study(ParseElement(L"<study/>"), 0);
    study.Split(element);
    // One series for the single-frame instance plus one for each of the two multi-frame instances.
    ASSERT_EQ(study.GetSeriesCount(), 3);
    EXPECT_EQ(study.GetSeriesInfo(0)->GetInstanceCount(), 1);
    EXPECT_NE(study.GetSeriesInfo(0)->GetInstanceInfo(CString(L"1.2.3.1")), nullptr);
    const struct {
        const wchar_t* uid;
        const wchar_t* instance;
        int frames;
    } split[] = {{L"1.2.3.0", L"1.2.3.5", 5}, {L"1.2.3.1", L"1.2.3.8", 8}};
    // Index 0 holds the remaining single-frame instance, so the split series start at 1.
    for (int i = 0; i < 2; ++i) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(i + 1);
        EXPECT_EQ(series->GetSeriesUID(0, -1), CString(split[i].uid));
        // Index 0 gives the UID made for the split series, index 1 the UID of the series it was
        // taken from.
        EXPECT_EQ(series->GetSeriesUID(1, -1), CString(L"1.2.3"));
        EXPECT_EQ(series->IsMultiFrameSeries(), 1);
        ASSERT_EQ(series->GetInstanceCount(), 1);
        EXPECT_EQ(series->GetInstanceInfo(0)->GetSOPInstanceUID(), CString(split[i].instance));
        EXPECT_EQ(series->GetInstanceInfo(0)->GetFrameCount(), split[i].frames);
    }

    // The data manager's road: only the multi-frame instances, each after its own series.
    CVDataStudyInfo other(ParseElement(L"<study/>"), 0);
    // Two series and not three: the single-frame instance is left out on this road.
    EXPECT_EQ(other.CreateMultiframeSplitSeries(element, 0), 2);
    ASSERT_EQ(other.GetSeriesCount(), 2);
    EXPECT_EQ(other.GetSeriesInfo(0)->GetSeriesUID(0, -1), CString(L"1.2.3.0"));
    EXPECT_EQ(other.GetSeriesInfo(1)->GetSeriesUID(0, -1), CString(L"1.2.3.1"));
    EXPECT_EQ(other.CreateMultiframeSplitSeries(ParseElement(Series(L"1.2.9", L"", L"")), 0), 0);
}

// Run under the AddressSanitizer build: the combined series has one owner.
TEST(StudyBuild, SeriesOfEqualDescriptionAreCombined)
{
    studytest::Session session;
    CombiningProfile profile;
    // The profile has to be in place before the series arrive, as combining happens while
    // CreateSeries files them.
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &profile);
    auto study = std::make_unique<CVDataStudyInfo>(ParseElement(L"<study/>"), 0);
    ASSERT_EQ(study->CreateSeries(ParseElement(Series(L"1.1", L"Axial", Instance(L"1.1.1", 1))), 0, 0, 1, 0), 2);
    // The result is 2 although the list does not grow, so a caller cannot tell a combined series
    // from a filed one by it.
    ASSERT_EQ(study->CreateSeries(ParseElement(Series(L"1.2", L"Axial", Instance(L"1.2.1", 1))), 0, 0, 1, 0), 2);
    // The second already combines into the first.
    ASSERT_EQ(study->GetSeriesCount(), 1);
    ASSERT_EQ(study->CreateSeries(ParseElement(Series(L"1.3", L"Other", Instance(L"1.3.1", 1))), 0, 0, 1, 0), 2);
    ASSERT_EQ(study->GetSeriesCount(), 2);
    EXPECT_EQ(study->CreateSeries(ParseElement(Series(L"1.4", L"Other", Instance(L"1.4.1", 1))), 0, 0, 1, 0), 2);
    EXPECT_EQ(study->GetSeriesCount(), 2);
    CVDataSeriesInfo* other = study->GetSeriesInfo(1);
    // One instance of its own and one from 1.4. The combined list below names just the added
    // series, so its count is 1.
    EXPECT_EQ(other->GetInstanceCount(), 2);
    EXPECT_EQ(other->GetCombineSeriesCount(), 1);
    EXPECT_EQ(other->GetCombinedSeriesInfo(0)->GetSeriesUID(0, -1), CString(L"1.4"));
    // An empty description combines with nothing.
    EXPECT_EQ(study->CreateSeries(ParseElement(Series(L"1.5", L"", Instance(L"1.5.1", 1))), 0, 0, 1, 0), 2);
    EXPECT_EQ(study->GetSeriesCount(), 3);

    // Two series of one description both list the new one; either may go first.
    auto twice = std::make_unique<CVDataStudyInfo>(ParseElement(L"<study/>"), 0);
    // Combining is off while 2.1 and 2.2 arrive, otherwise the second would vanish into the first
    // and there would be no two targets for 2.3.
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, nullptr);
    twice->CreateSeries(ParseElement(Series(L"2.1", L"Same", Instance(L"2.1.1", 1))), 0, 0, 1, 0);
    twice->CreateSeries(ParseElement(Series(L"2.2", L"Same", Instance(L"2.2.1", 1))), 0, 0, 1, 0);
    ASSERT_EQ(twice->GetSeriesCount(), 2);
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, &profile);
    twice->CreateSeries(ParseElement(Series(L"2.3", L"Same", Instance(L"2.3.1", 1))), 0, 0, 1, 0);
    EXPECT_EQ(twice->GetSeriesCount(), 2);
    // Both series show the instance of 2.3, so the combined series is reachable from two places at
    // once.
    EXPECT_EQ(twice->GetSeriesInfo(0)->GetInstanceCount(), 2);
    EXPECT_EQ(twice->GetSeriesInfo(1)->GetInstanceCount(), 2);
    // With 2.1 gone, 2.2 moves to index 0. Its view of the shared instance must survive the
    // deletion, so the UID is read through it.
    twice->DeleteSeries(CString(L"2.1"));
    EXPECT_EQ(twice->GetSeriesInfo(0)->GetInstanceInfo(CString(L"2.3.1"))->GetSOPInstanceUID(), CString(L"2.3.1"));
    // Destroying the study here, while session and profile still exist, makes the sanitizer see a
    // combined series that is freed twice or used after its release.
    twice.reset();
    study.reset();
}

} // namespace studybuildtest
