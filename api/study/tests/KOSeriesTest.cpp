// Key-object series from key object documents written by the key object library.
#include "StudyTestKit.h"
#include "Ambrel/DcmObject.h"
#include "Keldra/DcmSimpleKO.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include "api/instance/VShareLogin.h"

#include <gtest/gtest.h>

namespace koseriestest {

// Checks CVDataKOSeriesInfo, which turns the image references of a key object document into a
// series of copied instances. MakeStudy supplies the images the references are resolved against,
// Selection lists the references, and WriteDocument exports them into a CDcmObject. The study has
// to be filled before the series is built, because construction looks the images up there and also
// writes key-object states back into it. For that reason each test makes its own study. Session
// carries the lookups through which a loader is found, and the tests that install one take it out
// again at the end.
constexpr const wchar_t* kCT = L"1.2.840.10008.5.1.4.1.1.2";
constexpr const wchar_t* kEnhancedCT = L"1.2.840.10008.5.1.4.1.1.2.1";

// Callers use the element after the local document pointer is gone, so the element has to keep its
// tree alive by itself. Malformed XML marks the test as failed but does not stop it here.
IXMLDOMElementPtr ParseElement(const std::wstring& xml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    return document->GetdocumentElement();
}

// A study with a four-frame instance in series 1.9.1 (MR) and a single-frame image in 1.9.2 (CT).
std::unique_ptr<CVDataStudyInfo> MakeStudy()
{
    auto study = std::make_unique<CVDataStudyInfo>(ParseElement(L"<study><study_instance_uid>1.9</study_instance_uid></study>"), 0);
    // The four frame_info elements give this instance frames numbered 1 to 4. The CT instance
    // below has none, so its single frame keeps number 0, which the test for images of a medium
    // relies on.
    study->CreateSeries(ParseElement(L"<series><series_instance_uid>1.9.1</series_instance_uid><series_no>3</series_no>"
                                     L"<modality>MR</modality><instance><sop_instance_uid>1.9.1.1</sop_instance_uid>"
                                     L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.4.1</sop_class_uid><image_no>1</image_no>"
                                     L"<frame_info>1</frame_info><frame_info>2</frame_info><frame_info>3</frame_info><frame_info>4</frame_info>"
                                     L"</instance></series>"),
                        0, 0, 1, 0);
    study->CreateSeries(ParseElement(L"<series><series_instance_uid>1.9.2</series_instance_uid><series_no>4</series_no>"
                                     L"<modality>CT</modality><instance><sop_instance_uid>1.9.2.1</sop_instance_uid>"
                                     L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid><image_no>1</image_no>"
                                     L"</instance></series>"),
                        0, 0, 1, 0);
    return study;
}

// Frames 3 and 1 of the multi-frame instance and the single-frame image.
CDcmSimpleKO Selection()
{
    CDcmSimpleKO ko;
    ko.DocumentTitle = DcmCode(L"113000", L"DCM", L"Of Interest");
    ko.ObserverName = L"Reader^Ann";
    ko.Description = L"Two findings";
    ko.ObservationDateTime = L"20240102101010";
    // The CT image is named first although its series is the second of the study. This lets the
    // tests tell the order of the document from the order of the study.
    ko.ImageList.emplace_back(L"1.9", L"1.9.2", kCT, L"1.9.2.1", L"", L"", L"", L"");
    // Frame numbers form one text separated by backslashes and are out of order on purpose: the
    // document keeps 3,1, while the copied instance ends up with frames 1 and 3.
    ko.ImageList.emplace_back(L"1.9", L"1.9.1", L"1.2.840.10008.5.1.4.1.1.4.1", L"1.9.1.1", L"3\\1", L"", L"", L"");
    return ko;
}

// The ASSERT macros need a void function, and a failed one leaves only this helper: the calling
// test goes on with an incomplete document.
void WriteDocument(CDcmObject& object, const CDcmSimpleKO& ko)
{
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // The study date 20240102 and the content date 20240103 differ, so the expected series date
    // shows which of the two it was read from: the content date.
    const struct {
        unsigned long tag;
        const wchar_t* value;
    } values[] = {
        {0x00080018, L"1.9.7.1"}, {0x00080020, L"20240102"}, {0x00080023, L"20240103"}, {0x00080030, L"101010"},
        {0x00080033, L"101010"}, {0x00080060, L"KO"},       {0x00100010, L"Doe^Jane"}, {0x00100020, L"PID1"},
        {0x0020000D, L"1.9"},     {0x0020000E, L"1.9.7"},    {0x00200011, L"99"},       {0x00200013, L"1"},
        {0x0008103E, L"Key images"},
    };
    for (const auto& v : values)
        object.SetValue(v.tag, CString(v.value), 0);
    // The Referenced Performed Procedure Step Sequence is a type 2 attribute of a key object
    // document: it must be present but may be empty.
    object.SetNullValue(0x00081111);
    ASSERT_EQ(ko.Export(&object), DCM_SUCCESS);
}

// Keeps the order and the repeats of the frames, so one comparison checks count, order and
// duplicates together.
std::vector<int> FrameNumbers(CVDataInstanceInfo* instance)
{
    std::vector<int> numbers;
    for (int f = 0; f < instance->GetFrameCount(); ++f)
        numbers.push_back(instance->GetFrameInfo(f)->GetFrameNumber());
    return numbers;
}


TEST(KOSeries, DocumentReferencesBecomeInstancesOfTheMarkedFrames)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    auto study = MakeStudy();
    CDcmObject object;
    WriteDocument(object, Selection());

    // The document as DCMTK reads it.
    const auto file = studytest::Scratch("ko") / "ko.dcm";
    // WriteFile is given no path. The path is named only in ToFile, so that call comes first.
    ASSERT_EQ(object.ToFile(CString(file.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(object.WriteFile(*static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp)), 0, nullptr, nullptr),
              DCM_SUCCESS);
    std::string tree;
    // The search below needs +Pu, which makes dsrdump print the SOP instance UIDs of the
    // referenced objects; +Pl keeps long values from being cut.
    ASSERT_EQ(testkit::RunTool("dsrdump -q +Pu +Pl " + testkit::Quote(file), &tree), 0) << tree;
    for (const char* reference : {"(CT image,\"1.9.2.1\")", "(MRe image,\"1.9.1.1\",3,1)"})
        EXPECT_NE(tree.find(reference), std::string::npos) << reference << "\n" << tree;

    CVDataKOSeriesInfo series(&object, study.get());
    EXPECT_EQ(series.IsKOSeries(), 1);
    // Index -1 asks for the UID of the key object series itself, while indexes from 0 go through
    // the referenced series. With two of them, index 2 is the first that throws.
    EXPECT_EQ(series.GetSeriesUID(0, -1), CString(L"1.9.7"));
    EXPECT_EQ(series.GetSeriesNO(), CString(L"99"));
    EXPECT_EQ(series.Attributes().GetSeriesDate(), CString(L"20240103"));
    ASSERT_EQ(series.GetInstanceCount(), 2);
    // Referenced series in the order first seen, instances by series.
    ASSERT_EQ(series.GetReferencedSeriesCount(), 2);
    EXPECT_EQ(series.GetSeriesUID(0, 0), CString(L"1.9.2"));
    EXPECT_EQ(series.GetSeriesUID(0, 1), CString(L"1.9.1"));
    EXPECT_THROW(series.GetSeriesUID(0, 2), CInvalidArgException);
    // The document itself says KO, so this modality comes from the referenced images. Here the CT
    // reference is first; in the next test the first usable one is MR and the result is MR.
    EXPECT_EQ(series.GetRealModality(), CString(L"CT"));
    EXPECT_EQ(series.GetInstanceInfo(0)->GetSOPInstanceUID(), CString(L"1.9.2.1"));
    EXPECT_EQ(FrameNumbers(series.GetInstanceInfo(0)), std::vector<int>{1});
    EXPECT_EQ(series.GetInstanceInfo(1)->GetSOPInstanceUID(), CString(L"1.9.1.1"));
    EXPECT_EQ(FrameNumbers(series.GetInstanceInfo(1)), (std::vector<int>{1, 3}));
    // The copy has state 2 and this series as its parent. The instance in the study is a separate
    // object, whose marked frames get state 4 instead.
    EXPECT_EQ(series.GetInstanceInfo(1)->GetKOState(), 2);
    EXPECT_EQ(series.GetInstanceInfo(1)->GetParentSeries(), &series);

    CString title, modifier, observer, description, time;
    series.GetKOInfo(title, modifier, observer, description, time);
    EXPECT_EQ(title, CString(L"Of Interest"));
    EXPECT_EQ(observer, CString(L"Reader^Ann"));
    EXPECT_EQ(description, CString(L"Two findings"));

    // The study marks the frames as key images.
    CVDataInstanceInfo* source = study->GetSeriesInfo(CString(L"1.9.1"), 0)->GetInstanceInfo(0);
    // Indexes 0 and 2 are frames 1 and 3, the two the document names. Frames 2 and 4 stay at 0, so
    // marking works by frame and not by instance.
    const int expected[] = {4, 0, 4, 0};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(source->GetFrameInfo(f)->GetKOState(), expected[f]) << f;
}

// Two of the four references survive, so the multi-frame instance moves up to index 0 and the CT
// image to index 1.
TEST(KOSeries, ReferencesOutsideTheStudyOrWithoutClassAreSkipped)
{
    studytest::Session session;
    auto study = MakeStudy();
    CDcmSimpleKO ko = Selection();
    ko.ImageList.clear();
    // The study has no series 1.9.5, so this reference finds nothing to copy, even with a valid
    // class and frame.
    ko.ImageList.emplace_back(L"1.9", L"1.9.5", kEnhancedCT, L"1.9.5.1", L"0", L"", L"", L"");
    ko.ImageList.emplace_back(L"1.9", L"1.9.2", L"", L"1.9.2.9", L"", L"", L"", L"");
    // Frame "0" is frame 1, and a frame named twice stays twice; an empty number is frame 1.
    ko.ImageList.emplace_back(L"1.9", L"1.9.1", L"1.2.840.10008.5.1.4.1.1.4.1", L"1.9.1.1", L"0\\1", L"", L"", L"");
    ko.ImageList.emplace_back(L"1.9", L"1.9.2", kCT, L"1.9.2.1", L"", L"", L"", L"");
    CDcmObject object;
    WriteDocument(object, ko);
    CVDataKOSeriesInfo series(&object, study.get());
    ASSERT_EQ(series.GetInstanceCount(), 2);
    // These are 1.9.1 and 1.9.2; the skipped series 1.9.5 is not counted.
    EXPECT_EQ(series.GetReferencedSeriesCount(), 2);
    EXPECT_EQ(FrameNumbers(series.GetInstanceInfo(0)), (std::vector<int>{1, 1}));
    EXPECT_EQ(FrameNumbers(series.GetInstanceInfo(1)), std::vector<int>{1});
    EXPECT_EQ(series.GetRealModality(), CString(L"MR"));

    // The cast selects the constructor that takes a document, since another one takes an XML
    // element. A null document still gives a key object series, only with no instances and no
    // modality.
    CVDataKOSeriesInfo none(static_cast<CDcmObject*>(nullptr), study.get());
    EXPECT_EQ(none.IsKOSeries(), 1);
    EXPECT_EQ(none.GetInstanceCount(), 0);
    EXPECT_EQ(none.GetRealModality(), CString());
}

// Images of a medium's directory carry no frame numbers and are laid out from their own
// headers: the document still marks them as key images, and each copy reads its header too.
TEST(KOSeries, ImagesOfAMediumAreMarkedAndTheirCopiesLaidOutFromTheirHeaders)
{
    studytest::Session session;
    auto study = MakeStudy();
    studytest::FakeLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    CVDataInstanceInfo* ct = study->GetSeriesInfo(CString(L"1.9.2"), 0)->GetInstanceInfo(0);
    // The reference to this image names no frame, which elsewhere reads as frame 1, yet the frame
    // here is numbered 0. Marking it must therefore not depend on equal numbers.
    ASSERT_EQ(ct->GetFrameInfo(0)->GetFrameNumber(), 0);
    // This flag is what sets the CT image apart from the MR instance: its copy has to be laid out
    // from a header, so the copy asks the loader for one.
    ct->Identity().SetInfoUpdatedFrameHeader(1);
    CDcmObject object;
    WriteDocument(object, Selection());
    // Drops whatever was asked so far, so that the count below covers only the construction of the
    // series.
    loader.requests.clear();
    CVDataKOSeriesInfo series(&object, study.get());
    ASSERT_EQ(series.GetInstanceCount(), 2);
    EXPECT_EQ(ct->GetKOState(), 4);
    EXPECT_EQ(series.GetInstanceInfo(0)->GetKOState(), 2);
    // Only the copy of the image laid out from its header asks for one; the archive's MR
    // instance is laid out by its record.
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].code, corbant::kLoaderRequestHeaderForInstance);
    // The header is requested for the copy in the new series, not for the image in the study.
    EXPECT_EQ(loader.requests[0].target, series.GetInstanceInfo(0));
    // The loader is declared after the session and so is destroyed before it; the lookups must not
    // keep a pointer to it.
    session.Lookups().SetViewer(corbant::kViewerLoader, nullptr);
}

// Run under the AddressSanitizer build: the unreadable document leaves nothing behind.
TEST(KOSeries, WorklistDocumentsComeThroughTheLoader)
{
    studytest::Session session;
    auto study = MakeStudy();
    studytest::FakeLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    // The instance element describes the key object document itself, not an image. The images
    // become known only once the loader has delivered the document's header.
    const IXMLDOMElementPtr element = ParseElement(
        L"<series open='Y'><series_instance_uid>1.9.7</series_instance_uid><series_desc>Keys</series_desc>"
        L"<instance><file_location>/data/ko.dcm</file_location><sop_instance_uid>1.9.7.1</sop_instance_uid>"
        L"<instance_key>KO1</instance_key><login_info>L</login_info></instance></series>");

    // No header: the document is skipped.
    CVDataKOSeriesInfo unread(element, study.get());
    EXPECT_EQ(unread.IsKOSeries(), 1);
    EXPECT_EQ(unread.GetInstanceCount(), 0);
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].code, corbant::kLoaderRequestHeader);
    // The description comes from the element, so it is there even when the document cannot be
    // read. The document's own text would be "Key images".
    EXPECT_EQ(unread.GetSeriesDescription(), CString(L"Keys"));

    CDcmObject object;
    WriteDocument(object, Selection());
    // From here on the loader answers with this header, so the same element that gave no instances
    // now gives two.
    loader.header = &object;
    CVDataKOSeriesInfo read(element, study.get());
    ASSERT_EQ(read.GetInstanceCount(), 2);
    CVDataInstanceInfo* reference = read.GetInstanceInfo(1);
    // This is the series the referenced image belongs to, not the document's own series 1.9.7. The
    // key, the file location and the SOP instance UID that follow do describe the document.
    EXPECT_EQ(reference->GetKOSeriesUID(), CString(L"1.9.1"));
    EXPECT_EQ(reference->GetKOInstanceKey(), CString(L"KO1"));
    EXPECT_EQ(reference->Identity().GetKOSOPInstanceUID(), CString(L"1.9.7.1"));
    EXPECT_EQ(reference->Identity().GetReferedFileLocation(), CString(L"/data/ko.dcm"));
    // The document's login reaches its references as one shared object, not as text.
    ASSERT_EQ(reference->Identity().GetReferedShareLogins().size(), 1u);
    EXPECT_EQ(reference->Identity().GetReferedShareLogins()[0]->GetPassword(), CString(L"L"));
    EXPECT_EQ(reference->Identity().GetReferedShareLogins()[0],
              read.GetInstanceInfo(0)->Identity().GetReferedShareLogins()[0]);
    EXPECT_EQ(read.GetSeriesUID(0, -1), CString(L"1.9.7"));

    // Through the study: a key-object element with merge 0 is filed as an image series.
    EXPECT_EQ(study->CreateSeries(element, 0, 1, 0, 0), 2);
    // The two series of MakeStudy and the one just filed.
    EXPECT_EQ(study->GetSeriesCount(), 3);
    session.Lookups().SetViewer(corbant::kViewerLoader, nullptr);
}

} // namespace koseriestest
