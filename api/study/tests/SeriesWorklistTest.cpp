// A series built from the worklist's "series" element, refreshed, extended and written back.
#include "StudyTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/ComError.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

namespace seriesworklisttest {

namespace fs = std::filesystem;

// These are SOP class UIDs of the DICOM standard: CT image, key object selection, grayscale
// presentation state and ophthalmic tomography image. The filters and header requests tested below
// depend on them.
constexpr char kCT[] = "1.2.840.10008.5.1.4.1.1.2";
constexpr char kKO[] = "1.2.840.10008.5.1.4.1.1.88.59";
constexpr char kPS[] = "1.2.840.10008.5.1.4.1.1.11.1";
constexpr char kOPT[] = "1.2.840.10008.5.1.4.1.1.77.1.5.4";

// A study whose flags and texts a test sets.
class TestStudy : public CVDataStudyInfo {
public:
    void SetStudyUID(const CString& uid) { Record().SetStudyUID(uid); }
    // With open type 3, a value of 1 moves the build from the header path to the plain path.
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
};

// Builds one instance element. An empty key becomes k plus the UID, and 0 frames writes no
// frame_info at all. The texts go in unescaped, so they must already be valid XML.
std::string Instance(const std::string& uid, const std::string& sopClass, int frames = 0, const std::string& key = "")
{
    std::string text = "<instance><sop_instance_uid>" + uid + "</sop_instance_uid><sop_class_uid>" + sopClass +
                       "</sop_class_uid><instance_key>" + (key.empty() ? "k" + uid : key) + "</instance_key>";
    for (int i = 0; i < frames; ++i)
        text += "<frame_info>f</frame_info>";
    return text + "</instance>";
}

// The attributes are placed straight after the element name, so a non-empty text must begin with a
// blank, as in " OPEN=\"N\"".
IXMLDOMNodePtr Series(const std::string& inner, const std::string& attributes = "")
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    const std::string text = "<series" + attributes + ">" + inner + "</series>";
    EXPECT_EQ(document->loadXML(CString(text.c_str())), VARIANT_TRUE) << text;
    return document->GetdocumentElement();
}

std::vector<CString> Uids(CVDataSeriesInfo& series)
{
    std::vector<CString> uids;
    for (int i = 0; i < series.GetInstanceCount(); ++i)
        uids.push_back(series.GetInstanceInfo(i)->GetSOPInstanceUID());
    return uids;
}

TEST(SeriesWorklistTest, SeriesElementsAndTheirPackedTexts)
{
    // The packed series_info has eight fields split at colons, from manufacturer to view position;
    // the rest is the protocol name. That is why "Prot:col" keeps its own colon.
    IXMLDOMNodePtr node = Series("<series_no>4</series_no><modality>MR</modality>"
                                 "<series_instance_uid>1.2.3</series_instance_uid><series_dttm>20240102 1011</series_dttm>"
                                 "<series_key>77</series_key><series_desc>Head</series_desc><bodypart>HEAD</bodypart>"
                                 "<series_info>ACME:ST1:M9:Ref^Rita:0.5:HFS:L:AP:Prot:col</series_info>"
                                 "<seriesinfoex_size>123</seriesinfoex_size><filter>3:7</filter>",
                                 " OPEN=\"N\"");
    CVDataSeriesInfo series(node, nullptr, 0, CString(), 0);
    EXPECT_EQ(series.GetSeriesNO(), L"4");
    EXPECT_EQ(series.GetModality(), L"MR");
    EXPECT_EQ(series.GetSeriesUID(0, -1), L"1.2.3");
    // Both forms of the call agree here because the series has no study whose UID it could clash
    // with.
    EXPECT_EQ(series.GetSeriesUID(1, -1), L"1.2.3");
    EXPECT_EQ(series.Attributes().GetSeriesDate(), L"20240102 1011");
    EXPECT_EQ(series.GetSeriesKey(), L"77");
    EXPECT_EQ(series.GetSeriesDescription(), L"Head");
    EXPECT_EQ(series.GetBodyPart(), L"HEAD");
    EXPECT_EQ(series.Attributes().GetSeriesInfoExSize(), L"123");
    EXPECT_EQ(series.IsOpenedSeries(), 0);
    EXPECT_EQ(series.Attributes().GetManufacturer(), L"ACME");
    EXPECT_EQ(series.Attributes().GetStationName(), L"ST1");
    EXPECT_EQ(series.Attributes().GetModelName(), L"M9");
    EXPECT_EQ(series.Attributes().GetReferringPhysician(), L"Ref^Rita");
    EXPECT_EQ(series.Attributes().GetSpatialResolution(), L"0.5");
    // The prefix PP: is added while parsing. An empty field stays empty and gets no prefix, as the
    // cases below show.
    EXPECT_EQ(series.Attributes().GetPatientPosition(), L"PP:HFS");
    EXPECT_EQ(series.GetSeriesLaterality(), L"L");
    EXPECT_EQ(series.GetSeriesViewPos(), L"AP");
    EXPECT_EQ(series.GetSeriesProtocolName(), L"Prot:col");
    EXPECT_EQ(series.State().GetFilterType(), 3);
    EXPECT_EQ(series.State().GetFilterStrength(), 7);
    // The filter from the worklist is stored twice, as the current and as the original setting.
    EXPECT_EQ(series.State().GetOriginalFilterType(), 3);
    EXPECT_EQ(series.State().GetOriginalFilterStrength(), 7);
    EXPECT_EQ(series.GetInstanceCount(), 0);

    struct Case {
        const char* info;
        const char* filter;
        const wchar_t* manufacturer;
        const wchar_t* position;
        const wchar_t* protocol;
        int type;
        int strength;
    };
    // Eight colons leave the first eight fields empty and make "Only" the protocol; in "M:::::X"
    // the X is the sixth field, the position. For the filter, a missing type becomes 5, a type
    // that isn't a number becomes 0, and a missing strength becomes 0.
    const Case cases[] = {
        {"::::::::Only", "3:", L"", L"", L"Only", 3, 0},
        {"", ":9", L"", L"", L"", 5, 9},
        {"M:::::X", "x7:", L"M", L"PP:X", L"", 0, 0},
    };
    for (const Case& c : cases) {
        IXMLDOMNodePtr one = Series(std::string("<series_info>") + c.info + "</series_info><filter>" + c.filter +
                                    "</filter>");
        CVDataSeriesInfo parsed(one, nullptr, 0, CString(), 0);
        EXPECT_EQ(parsed.Attributes().GetManufacturer(), c.manufacturer) << c.info;
        EXPECT_EQ(parsed.Attributes().GetPatientPosition(), c.position) << c.info;
        EXPECT_EQ(parsed.GetSeriesProtocolName(), c.protocol) << c.info;
        EXPECT_EQ(parsed.State().GetFilterType(), c.type) << c.filter;
        EXPECT_EQ(parsed.State().GetFilterStrength(), c.strength) << c.filter;
        // Without an OPEN attribute the series counts as opened; the "N" above turned it off.
        EXPECT_EQ(parsed.IsOpenedSeries(), 1);
    }
}

TEST(SeriesWorklistTest, SeriesUIDEqualToTheStudyUIDIsMadeDistinct)
{
    TestStudy study;
    // The study UID must be set before the series is built, because the series UID is compared
    // with it and changed during construction.
    study.SetStudyUID(L"1.2.9");
    const struct {
        const char* key;
        const wchar_t* expected;
    } cases[] = {{"<series_key>55</series_key>", L"1.2.955"}, {"", L"1.2.9.1"}};
    // With a key, the key is appended directly: 1.2.9 and 55 give 1.2.955. Without one, .1 is
    // appended instead.
    for (const auto& c : cases) {
        CVDataSeriesInfo series(Series(std::string("<series_instance_uid>1.2.9</series_instance_uid>") + c.key),
                                &study, 0, CString(), 0);
        EXPECT_EQ(series.GetSeriesUID(0, -1), c.expected);
        // An argument of 1 returns the UID as the worklist gave it, even when the series goes by a
        // changed one.
        EXPECT_EQ(series.GetSeriesUID(1, -1), L"1.2.9");
        EXPECT_EQ(series.GetStudyUID(), L"1.2.9");
    }
}

TEST(SeriesWorklistTest, InstanceFiltersOfThePlainPath)
{
    // The fields only and skipMultiFrame are passed on as the last two constructor arguments; an
    // empty only lets all instances through.
    struct Case {
        const char* what;
        std::string modality;
        std::string instances;
        const char* only;
        int skipMultiFrame;
        std::vector<CString> expected;
        const wchar_t* modalityAfter;
    };
    // Key objects are dropped unless the modality is SR. A series made up of presentation states
    // alone changes its modality to PR. Skipping multi-frame instances removes the one with two
    // frame_info elements but keeps the one with a single element.
    const Case cases[] = {
        {"a key object in a CT series is left out", "CT", Instance("1", kCT) + Instance("2", kKO), "", 0, {L"1"}, L"CT"},
        {"an SR series keeps it", "SR", Instance("1", kCT) + Instance("2", kKO), "", 0, {L"1", L"2"}, L"SR"},
        {"presentation states alone", "CT", Instance("1", kPS) + Instance("2", kPS), "", 0, {L"1", L"2"}, L"PR"},
        {"only one instance", "CT", Instance("1", kCT) + Instance("2", kCT), "2", 0, {L"2"}, L"CT"},
        {"multi-frame skipped", "CT", Instance("1", kCT, 2) + Instance("2", kCT, 1), "", 1, {L"2"}, L"CT"},
        {"multi-frame kept", "CT", Instance("1", kCT, 2) + Instance("2", kCT, 1), "", 0, {L"1", L"2"}, L"CT"},
    };
    for (const Case& c : cases) {
        CVDataSeriesInfo series(Series("<modality>" + c.modality + "</modality>" + c.instances), nullptr, 0,
                                CString(c.only), c.skipMultiFrame);
        EXPECT_EQ(Uids(series), c.expected) << c.what;
        EXPECT_EQ(series.GetModality(), c.modalityAfter) << c.what;
        // Shown images are counted by instance, not by frame: the kept two-frame instance and its
        // neighbour give 2, not 3.
        EXPECT_EQ(series.Instances().GetShownImageCount(), static_cast<int>(c.expected.size())) << c.what;
        for (int i = 0; i < series.GetInstanceCount(); ++i) {
            // Indices are given after filtering, without gaps: when instance 2 is the only one
            // kept, its index is 0.
            EXPECT_EQ(series.GetInstanceInfo(i)->GetInstanceIndex(), i) << c.what;
            EXPECT_EQ(series.Instances().FindSOPIndex(series.GetInstanceInfo(i)->GetSOPInstanceUID()), i) << c.what;
        }
    }
    CVDataSeriesInfo empty(Series("<modality>CT</modality>"), nullptr, 0, CString(), 0);
    EXPECT_EQ(empty.GetInstanceCount(), 0);
    // A null node is accepted and gives an empty series, just like a series element without
    // instances.
    CVDataSeriesInfo none(nullptr, nullptr, 0, CString(), 0);
    EXPECT_EQ(none.GetInstanceCount(), 0);
}

TEST(SeriesWorklistTest, HeaderPathAndOphthalmicHeadersAskTheLoader)
{
    studytest::Session session;
    const fs::path file = studytest::Scratch("worklist_header") / "HDR";
    ASSERT_TRUE(studytest::MakeDicom(file, {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]",
                                            "(0008,0018) UI [9.9.9]", "(0008,0060) CS [CT]",
                                            "(0008,103e) LO [From the header]", "(0020,000e) UI [5.5]",
                                            "(0020,0011) IS [ 12]", "(0020,0013) IS [42]",
                                            "(0008,0021) DA [20240305]", "(0008,0031) TM [101500]",
                                            "(0018,0015) CS [KNEE]", "(0018,0050) DS [2.5]",
                                            "(0028,0010) US 64", "(0028,0011) US 32"}));
    CDcmObject header;
    ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS);
    CDcmApp* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS);
    studytest::FakeLoader loader;
    loader.header = &header;
    // The loader has to be registered before the series is built, because the constructor itself
    // sends the header requests.
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);

    TestStudy study;
    // Open type 3 without burn information: the first header fills the series.
    CVDataSeriesInfo series(Series("<modality>MR</modality>" + Instance("1", kCT) + Instance("2", kCT)), &study, 3,
                            CString(), 0);
    ASSERT_EQ(loader.requests.size(), 2u);
    EXPECT_EQ(loader.requests[0].code, corbant::kLoaderRequestHeaderForInstance);
    EXPECT_EQ(loader.requests[0].target, series.GetInstanceInfo(0));
    EXPECT_EQ(series.GetSeriesDescription(), L"From the header");
    // The header holds " 12" with a leading blank; the series number comes out trimmed.
    EXPECT_EQ(series.GetSeriesNO(), L"12");
    EXPECT_EQ(series.GetModality(), L"CT");
    // The series date and time of the header are joined into one text: 20240305 and 101500.
    EXPECT_EQ(series.Attributes().GetSeriesDate(), L"20240305101500");
    EXPECT_EQ(series.GetBodyPart(), L"KNEE");
    EXPECT_EQ(series.GetSeriesUID(1, -1), L"5.5");

    // Open type 1: every instance reads its own header's attributes; its identity stays the
    // worklist's.
    loader.requests.clear();
    CVDataSeriesInfo byHeader(Series(Instance("1", kCT)), &study, 1, CString(), 0);
    ASSERT_EQ(loader.requests.size(), 1u);
    // Width comes from the columns, (0028,0011) = 32, and height from the rows, (0028,0010) = 64.
    EXPECT_EQ(byHeader.GetInstanceInfo(0)->GetImageSize().cx, 32);
    EXPECT_EQ(byHeader.GetInstanceInfo(0)->GetImageSize().cy, 64);
    // The header names the instance 9.9.9, but the worklist's UID 1 must win, or lookups by the
    // worklist's UID would miss the instance.
    EXPECT_EQ(byHeader.GetInstanceInfo(0)->GetSOPInstanceUID(), L"1");

    // The plain path asks only for ophthalmic tomography headers.
    study.SetBurn(1);
    loader.requests.clear();
    CVDataSeriesInfo plain(Series(Instance("1", kCT) + Instance("2", kOPT)), &study, 3, CString(), 0);
    ASSERT_EQ(loader.requests.size(), 1u);
    // This is a different request code from the one on the header path, and it targets the second
    // instance, the ophthalmic one. The CT instance keeps its worklist data.
    EXPECT_EQ(loader.requests[0].code, corbant::kLoaderRequestHeader);
    EXPECT_EQ(loader.requests[0].target, plain.GetInstanceInfo(1));
    EXPECT_EQ(plain.GetInstanceInfo(1)->Identity().IsInfoUpdatedFromHeader(), 1);
    EXPECT_EQ(plain.GetInstanceInfo(0)->Identity().IsInfoUpdatedFromHeader(), 0);
}

// A loader that fails in the middle of a build.
class ThrowingLoader : public studytest::FakeLoader {
public:
    int Request(int code, void* target, CString& callerText, CString& modeText, void** result, int a, int b,
                int c) override
    {
        // The first call passes, the second throws and later ones would pass again. A test that
        // wants another failure must set calls back to 0.
        if (++calls == 2)
            _com_issue_error(E_FAIL, L"broken");
        return FakeLoader::Request(code, target, callerText, modeText, result, a, b, c);
    }
    int calls = 0;
};

TEST(SeriesWorklistTest, AnErrorDuringTheBuildKeepsWhatWasReadAndFreesTheLock)
{
    ScopedLookups lookups;
    ThrowingLoader loader;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    TestStudy study;
    // Open type 1 asks for one header per instance, so the error strikes at instance 2. The
    // constructor swallows it, keeps instance 1 and never gets to instance 3.
    CVDataSeriesInfo series(Series(Instance("1", kCT) + Instance("2", kCT) + Instance("3", kCT)), &study, 1,
                            CString(), 0);
    ASSERT_EQ(series.GetInstanceCount(), 1);
    EXPECT_EQ(series.Instances().FindSOPIndex(L"1"), 0);
    // The read runs on another thread because a lock that its owner may take again would let this
    // thread through even if it were still held.
    auto other = std::async(std::launch::async, [&] { return series.GetInstanceInfo(0); });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(other.get(), series.GetInstanceInfo(0));

    // Without this reset the counter would already be past 2 and the second build would not fail.
    loader.calls = 0;
    series.CreateInstance(Series(Instance("4", kCT) + Instance("5", kCT) + Instance("6", kCT)), 1);
    // Instance 4 was added before the error, instance 5 failed and instance 6 was never reached.
    // What the series held before the call stays in place.
    EXPECT_EQ(Uids(series), (std::vector<CString>{L"1", L"4"}));
    EXPECT_EQ(series.Instances().FindSOPIndex(L"4"), 1);
    auto again = std::async(std::launch::async, [&] { return series.GetInstanceCount(); });
    ASSERT_EQ(again.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

TEST(SeriesWorklistTest, CreateInstanceAddsOnlyNewInstancesUnderOneIndex)
{
    CVDataSeriesInfo series(Series("<modality>CT</modality>" + Instance("1", kCT) + Instance("2", kCT)), nullptr, 0,
                            CString(), 0);
    EXPECT_EQ(series.CreateInstance(Series(Instance("1", kCT) + Instance("2", kCT)), 0), 0);
    EXPECT_EQ(series.GetInstanceCount(), 2);
    // Instance 2 is already there, 4 is a key object in a CT series, and 5 appears twice in the
    // same batch. That leaves 3 and a single 5 to add.
    EXPECT_EQ(series.CreateInstance(Series(Instance("2", kCT) + Instance("3", kCT) + Instance("4", kKO) +
                                           Instance("5", kCT) + Instance("5", kCT)),
                                    0),
              0);
    EXPECT_EQ(Uids(series), (std::vector<CString>{L"1", L"2", L"3", L"5"}));
    EXPECT_EQ(series.Instances().GetShownImageCount(), 4);
    EXPECT_EQ(series.GetInstanceInfo(2)->GetInstanceIndex(), 2);
    // Both new instances carry index 2, the instance count before the call, although 5 stands at
    // position 3. After an extension the instance index is therefore not the position;
    // FindSOPIndex gives that.
    EXPECT_EQ(series.GetInstanceInfo(3)->GetInstanceIndex(), 2);
    EXPECT_EQ(series.Instances().FindSOPIndex(L"5"), 3);
    EXPECT_EQ(series.CreateInstance(Series(""), 0), 0);
    EXPECT_EQ(series.CreateInstance(nullptr, 0), 0);
    EXPECT_EQ(series.GetInstanceCount(), 4);
}

TEST(SeriesWorklistTest, RefreshFollowsTheNeedUpdateAttribute)
{
    TestStudy study;
    CVDataSeriesInfo series(Series(Instance("1", kCT)), &study, 0, CString(), 0);
    // Set after the series was built, so the series can get this time only through a refresh.
    study.Record().SetVerifyTime(L"20240101");
    series.RefreshSeriesInfo(Series(Instance("1", kCT), " need_update=\"0\""));
    EXPECT_EQ(series.GetVerifyTime(), L"");
    series.RefreshSeriesInfo(Series(Instance("1", kCT), " need_update=\"1\""));
    EXPECT_EQ(series.GetVerifyTime(), L"20240101");
    // A new time is needed here, or the last check would pass on the value left by the refresh
    // before. It shows that a missing need_update attribute counts as yes.
    study.Record().SetVerifyTime(L"20240202");
    series.RefreshSeriesInfo(Series(Instance("1", kCT)));
    EXPECT_EQ(series.GetVerifyTime(), L"20240202");
}

TEST(SeriesWorklistTest, WrittenPresentationStateInformationIsWellFormed)
{
    // The parsed key is S&1, with a bare ampersand. Writing must escape it again, or the saved
    // file would not be well-formed.
    CVDataSeriesInfo series(Series("<series_key>S&amp;1</series_key>" + Instance("1", kCT, 0, "a") +
                                   Instance("2", kCT, 0, "b")),
                            nullptr, 0, CString(), 0);
    for (int updated : {0, 1}) {
        series.SetPSUpdatedFlag(updated);
        IXMLDOMNodePtr root = CreateXMLDocument(L"ps_info", TRUE);
        // The return value is 2 whether or not the instances are written, so it doesn't tell the
        // two cases apart.
        EXPECT_EQ(series.WritePSInfo(root), 2);
        const fs::path file = studytest::Scratch("worklist_ps") / "ps.xml";
        ASSERT_TRUE(SaveOwnerDocument(root, CString(file.wstring().c_str())));
        std::string output;
        EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file), &output), 0) << output;
        EXPECT_EQ(testkit::RunTool("xmllint --xpath 'string(/ps_info/series/series_key)' " + testkit::Quote(file),
                                   &output),
                  0);
        // The XPath string value is the unescaped text, so S&1 shows that the key was escaped
        // exactly once; the line break comes from xmllint.
        EXPECT_EQ(output, "S&1\n");
        EXPECT_EQ(GetNodeCountByName(root, L"series/instance"), updated ? 2 : 0);
        // With the flag set, the series holds its key and two instances, 3 children in all;
        // without it, just the key.
        EXPECT_EQ(GetNodeCountByName(root, L"series/*"), updated ? 3 : 1);
    }
}

} // namespace seriesworklisttest
