// Data units over more than one series and over one group of an enhanced multi-frame
// study's frames: the frame order checked against numpy.lexsort of the Dimension Index
// Values of a pydicom file that dciodvfy accepts, and the units' own numbers.
#include "viewer/loading/VDataManager.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace combinedanddimensionunittest {

using namespace viewertesthost;

// Turns text into UTF-8 so that it can be compared with std::string and printed by a failing
// check.
std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

// Null when the text does not parse. The tests hand the returned study to a CVDataManager through
// AddLoadedStudy and do not delete it themselves.
CVDataStudyInfo* StudyOf(const CString& xml)
{
    IXMLDOMDocumentPtr document = Parse(xml);
    if (!document || !document->GetdocumentElement())
        return nullptr;
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    IXMLDOMNodeListPtr nodes = SelectNodes(document->GetdocumentElement(), L"series");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i)
        study->CreateSeries(nodes->Getitem(i), 0, 0, 0, 0);
    return study;
}

// A CT study of three series of two, three and one instances.
CString ThreeSeriesCT()
{
    std::wstring text = L"<study><study_key>KC</study_key><patient_id>CT1</patient_id>"
                        L"<study_instance_uid>5.1</study_instance_uid>";
    const int counts[] = {2, 3, 1};
    for (int s = 1; s <= 3; ++s) {
        text += L"<series><series_instance_uid>5.1." + std::to_wstring(s) +
                L"</series_instance_uid><modality>CT</modality>";
        for (int i = 1; i <= counts[s - 1]; ++i)
            text += L"<instance><sop_instance_uid>5.1." + std::to_wstring(s) + L"." + std::to_wstring(i) +
                    L"</sop_instance_uid><image_no>" + std::to_wstring(i) + L"</image_no><frame_info>1</frame_info></instance>";
        text += L"</series>";
    }
    return CString((text + L"</study>").c_str());
}

// Lists the instances in row order, from the first column. A row without a frame is skipped, so it
// shows up as a shorter list and not as a crash.
std::vector<std::string> InstancesOf(CVDataUnit& unit)
{
    std::vector<std::string> uids;
    for (int row = 0; row < unit.GetNumOfInstance(); ++row)
        if (CVDataFrameInfo* frame = unit.GetFrameInfo(row, 0))
            uids.push_back(Narrow(frame->GetParentInstance()->GetSOPInstanceUID()));
    return uids;
}

// Keeps the given order and puts empty keys in as they are, which the cases with blanks depend on.
CStringList ListOf(std::initializer_list<const wchar_t*> keys)
{
    CStringList list;
    for (const wchar_t* key : keys)
        list.AddTail(CString(key));
    return list;
}

TEST(CombinedAndDimensionUnitTest, ACombinedUnitHoldsTheListedSeriesInListOrderUnderANumberOfItsOwn)
{
    CVDataManager manager;
    CVDataStudyInfo* study = StudyOf(ThreeSeriesCT());
    ASSERT_NE(study, nullptr);
    ASSERT_EQ(manager.AddLoadedStudy(study), 2);
    manager.SetNextDataUnitID(70);
    CVDataUnit* single = manager.CreateDataUnit(L"5.1", L"5.1.1", CString(), 1, -1);
    ASSERT_NE(single, nullptr);

    // Series 3 is named before series 1 with a blank between them, so the unit must follow the
    // list and not the study, and must pass over the blank.
    CStringList keys = ListOf({L"5.1.3", L"", L"5.1.1"});
    CVDataUnit* combined = manager.CreateDataUnitForKeys(L"5.1", &keys);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(InstancesOf(*combined), (std::vector<std::string>{"5.1.3.1", "5.1.1.1", "5.1.1.2"}));
    EXPECT_TRUE(manager.HoldsDataUnit(combined));
    // All three series make 3 + 1 + 2 = 6 instances. The list is used again below with an unknown
    // study, where only the study can be the cause of the refusal.
    CStringList all = ListOf({L"5.1.2", L"5.1.3", L"5.1.1"});
    CVDataUnit* second = manager.CreateDataUnitForKeys(L"5.1", &all);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(InstancesOf(*second).size(), 6u);
    // Each registered unit has a number no other unit has.
    const std::set<unsigned int> numbers{single->GetVolumeID(), combined->GetVolumeID(), second->GetVolumeID()};
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers.count(0u), 0u);
    // A unit keeps its study from closing while it shows it.
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 3);

    // Bad input: nothing made, nothing registered.
    CStringList empty;
    CStringList blanks = ListOf({L"", L""});
    // Well-formed keys, but no series of study 5.1 has them, so the list is neither empty nor
    // blank and yet matches nothing.
    CStringList foreign = ListOf({L"6.1.1", L"6.1.2"});
    const struct {
        const char* what;
        const wchar_t* study;
        CStringList* keys;
    } refused[] = {{"unknown study", L"9.9", &all},  {"no list", L"5.1", nullptr}, {"empty list", L"5.1", &empty},
                   {"only blanks", L"5.1", &blanks}, {"keys of another study", L"5.1", &foreign}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manager.CreateDataUnitForKeys(c.study, c.keys), nullptr);
    }
    EXPECT_EQ(manager.GetDataUnitCount(), 3);
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 3);
    EXPECT_EQ(manager.ReleaseDataUnit(combined), 2);
    // Releasing one unit gives back one hold, from 3 to 2; the other two units are left to
    // ReleaseAll.
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 2);
    manager.ReleaseAll();
}

// Runs the Python script and the checker once for the whole suite and shares the results in static
// members, which the tests only read. Each test gets its own manager and a study newly built from
// the shared XML, so sorting or registering units in one test does not reach the next.
class EnhancedStudyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The script is found beside this source file through __FILE__, so the source tree must be
        // present where the tests run.
        const std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "enhanced_mr_fixture.py";
        const std::filesystem::path file = Scratch("enhanced_mr.dcm");
        std::string output;
        status = testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(file), &output);
        // The script prints the study's XML, then the marker and the frame numbers in their
        // expected order. After "ORDER 3 1 2", lexsorted holds 3, 1, 2; the 6 added below is the
        // length of the marker with its space.
        const size_t order = output.find("ORDER ");
        if (order == std::string::npos)
            return;
        xml = output.substr(0, order);
        std::istringstream numbers(output.substr(order + 6));
        for (int frame = 0; numbers >> frame;)
            lexsorted.push_back(frame);
        // The error stream is folded into the output, so the checker's messages reach verifier
        // whichever stream they are written to.
        testkit::RunTool("dciodvfy " + testkit::Quote(file) + " 2>&1", &verifier);
    }
    void SetUp() override
    {
        // status starts at -1, so this fails unless the script has run and returned 0.
        ASSERT_EQ(status, 0) << xml;
        // Each byte becomes one wide character, which holds for ASCII only, so the script's XML
        // must keep to ASCII.
        study = StudyOf(CString(std::wstring(xml.begin(), xml.end()).c_str()));
        ASSERT_NE(study, nullptr);
        ASSERT_EQ(manager.AddLoadedStudy(study), 2);
        dimension = study->GetDimensionUID(0);
        ASSERT_FALSE(dimension.IsEmpty()) << xml;
    }
    // GoogleTest calls this even after a failed ASSERT, so ReleaseAll also runs for a test that
    // stopped halfway.
    void TearDown() override { manager.ReleaseAll(); }

    static inline int status = -1;
    static inline std::string xml;
    static inline std::string verifier;
    static inline std::vector<int> lexsorted;
    CVDataManager manager;
    CVDataStudyInfo* study = nullptr;
    CString dimension;
};

// Sorts by the default keys, builds one unit per group and joins their frame indexes into one
// list, which must equal the order numpy gave: 2 groups of 20 frames for the 40 numbers.
TEST_F(EnhancedStudyTest, EachGroupOfTheDimensionHoldsItsFramesInLexsortOrder)
{
    EXPECT_EQ(verifier.find("Error"), std::string::npos) << verifier;
    ASSERT_EQ(lexsorted.size(), 40u);
    // The echo changes first in sort order, but a group never splits a stack: the default sort
    // groups by stack; positions and their echoes run inside a group.
    CString first;
    CString second;
    ASSERT_EQ(study->SortDefaultDimension(dimension, first, second), 2);
    // A sort key is the tag as a decimal number with a slash after it: 0x00209056 gives
    // "2134102/", and the two tags of the second key give "2134103/1609858/".
    EXPECT_EQ(Narrow(first), std::to_string(0x00209056) + "/");
    EXPECT_EQ(Narrow(second), std::to_string(0x00209057) + "/" + std::to_string(0x00189082) + "/");
    std::vector<int> shown;
    std::set<unsigned int> numbers;
    for (int group = 0; group < 2; ++group) {
        CVDataUnit* unit = manager.CreateDataUnitForDimension(study->GetStudyUID(), dimension, first, second, group);
        ASSERT_NE(unit, nullptr) << group;
        EXPECT_EQ(unit->GetNumOfInstance(), 20);
        EXPECT_EQ(unit->GetNumOfDimension(), 2);
        EXPECT_EQ(unit->GetCurDimensionIndex(), group);
        EXPECT_EQ(Narrow(unit->GetDimensionUID()), Narrow(dimension));
        numbers.insert(unit->GetVolumeID());
        for (int row = 0; row < unit->GetNumOfInstance(); ++row)
            shown.push_back(unit->GetFrameInfo(row, 0)->GetFrameIndex());
    }
    // shown holds the 20 frames of group 0 and then those of group 1, so a wrong order inside a
    // group and a frame in the wrong group both fail here.
    EXPECT_EQ(shown, lexsorted);
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(manager.GetDataUnitCount(), 2);
    // Unregistered: made and dropped, the sort kept.
    EXPECT_EQ(manager.CreateDimensionDataUnit(study->GetStudyUID(), dimension, first, second, 0, 0), nullptr);
    EXPECT_EQ(manager.GetDataUnitCount(), 2);
}

// Repeats the grouping for a study whose XML lacks the dimension, with the file's header as the
// only source of it.
TEST_F(EnhancedStudyTest, ADiscStudyGetsTheSameGroupsFromTheHeaderAlone)
{
    // The disc's list names no dimension: the header read at loading gives it.
    DcmTestSession session(L"DIMENSION_TEST");
    ASSERT_TRUE(session.Started());
    const std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "enhanced_mr_fixture.py";
    const std::filesystem::path file = Scratch("enhanced_mr_bare.dcm");
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(file) + " bare",
                               &output),
              0);
    // Only the XML part is kept; the expected order stays the one read for the whole suite.
    const std::string bare = output.substr(0, output.find("ORDER "));
    CVDataStudyInfo* disc = StudyOf(CString(std::wstring(bare.begin(), bare.end()).c_str()));
    ASSERT_NE(disc, nullptr);
    // A manager of its own keeps this study apart from the one SetUp made. TearDown does not reach
    // it, hence the ReleaseAll at the end.
    CVDataManager discs;
    ASSERT_EQ(discs.AddLoadedStudy(disc), 2);
    // Shows that the dimension found later can only have come from the header parsed below.
    EXPECT_EQ(disc->GetNumOfDimension(), 0);
    CDcmObject header;
    long stop = 0;
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS);
    // The bound lies just below the Pixel Data tag, 0x7FE00010, so the header is read without the
    // pixels.
    ASSERT_EQ(header.ReadFileUptoTag(*app, 0x7FE0000F, &stop), DCM_SUCCESS);
    // The study comes from a single multi-frame file, so parsing into this one instance serves all
    // 40 frames.
    CVDataInstanceInfo* instance = disc->GetSeriesInfo(0)->GetInstanceInfo(0);
    ASSERT_EQ(instance->ParseDICOMDIRInfo(&header), 2);
    // Both studies must name the same dimension; from here on the fixture's value stands for the
    // disc's too.
    ASSERT_EQ(Narrow(disc->GetDimensionUID(0)), Narrow(dimension));
    CString first;
    CString second;
    ASSERT_EQ(disc->SortDefaultDimension(dimension, first, second), 2);
    std::vector<int> shown;
    for (int group = 0; group < 2; ++group) {
        CVDataUnit* unit = discs.CreateDataUnitForDimension(disc->GetStudyUID(), dimension, first, second, group);
        ASSERT_NE(unit, nullptr) << group;
        for (int row = 0; row < unit->GetNumOfInstance(); ++row)
            shown.push_back(unit->GetFrameInfo(row, 0)->GetFrameIndex());
    }
    EXPECT_EQ(shown, lexsorted);
    discs.ReleaseAll();
}

TEST_F(EnhancedStudyTest, ASortThatFindsNoDimensionMakesNoUnit)
{
    CString first;
    CString second;
    // The sort succeeds first, so first and second are valid keys and each case below can fail
    // only through what it changes.
    ASSERT_GT(study->SortDefaultDimension(dimension, first, second), 0);
    const CString uid = study->GetStudyUID();
    // The groups are 0 and 1, so 2 is the first number past the end and -1 the last before the
    // start. The other cases ask for group 0, which exists, to keep the group from being the
    // reason for the refusal.
    const struct {
        const char* what;
        CString study;
        CString dimension;
        CString first;
        CString second;
        int group;
    } cases[] = {
        {"unknown study", L"9.9", dimension, first, second, 0},
        {"a dimension the study lacks", uid, L"1.2.3.404", first, second, 0},
        {"no dimension", uid, L"", first, second, 0},
        {"no sort keys", uid, dimension, L"", L"", 0},
        {"a tag the frames lack", uid, dimension, L"2097494/", L"1048592/", 0},
        {"a group past the last", uid, dimension, first, second, 2},
        {"a negative group", uid, dimension, first, second, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(manager.CreateDataUnitForDimension(c.study, c.dimension, c.first, c.second, c.group), nullptr);
    }
    // SetUp registers no unit, so both counts must still be 0; a hold left on the study by a
    // refused call would show in the second one.
    EXPECT_EQ(manager.GetDataUnitCount(), 0);
    EXPECT_EQ(study->ViewState().GetRefrenceCount(), 0);
}

} // namespace combinedanddimensionunittest
