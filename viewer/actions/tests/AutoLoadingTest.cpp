// Automatic loading and the additional-image check against a study list that answers
// fixtures: the add document (checked with xmllint), the refreshed-studies rule, the
// modification times first seen and reported, and refused requests.
#include "viewer/actions/tests/ActionTestHost.h"

#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/StringList.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/loading/VDataManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace autoloadingtest {

using viewertesthost::Parse;
using viewertesthost::XPath;

using StudyList = actiontesthost::StudyList;
using SystemInfo = actiontesthost::SystemInfo;

// A loaded study "S<n>" with series "S<n>.<i>", one image each, verified at the time given.
CVDataStudyInfo* MakeStudy(int n, int series, const wchar_t* verified, const wchar_t* modified)
{
    // Key and instance UID are both S<n>, so a test can name a study by the same text whichever of
    // the two the code under test looks at. Times such as T1 or M1 are plain labels, not dates.
    CString text;
    text.Format(L"<study><study_key>S%d</study_key><study_instance_uid>S%d</study_instance_uid><modality>CT</modality>"
                L"<patient_id>P</patient_id><verify_dttm>%s</verify_dttm><modify_dttm>%s</modify_dttm></study>",
                n, n, verified, modified);
    // The study node carries no series; they are attached one by one below. The caller receives a
    // raw pointer, which the fixture hands straight to AddLoadedStudy.
    auto* study = new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
    for (int i = 0; i < series; ++i) {
        CString node;
        node.Format(L"<series><series_instance_uid>S%d.%d</series_instance_uid><modality>CT</modality>"
                    L"<instance><sop_instance_uid>S%d.%d.0</sop_instance_uid><file_location>a.dcm</file_location>"
                    L"</instance></series>",
                    n, i, n, i);
        // Numbering starts at 0: MakeStudy(2, 2, ...) gives series S2.0 and S2.1 with images
        // S2.0.0 and S2.1.0. The answers in the tests rely on these names to tell known series and
        // images from new ones.
        study->CreateSeries(Parse(node)->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

// Puts two studies with two series each into the shared data manager and wires the fake study list
// and info table into the host. Tests either run a whole action, which goes through
// StudyList::Send, or call Compare, which feeds an answer directly to the processor.
class AutoLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The processor member is already constructed when SetUp runs, so it was built before
        // these objects were registered.
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
        host.Viewer(corbant::kViewerDataManager, &Data());
        // Both studies share the verify time T1, so an answer with T1 means unchanged and T2 means
        // verified anew. The modification times differ, M1 and M2.
        Data().AddLoadedStudy(MakeStudy(1, 2, L"T1", L"M1"));
        Data().AddLoadedStudy(MakeStudy(2, 2, L"T1", L"M2"));
        // S1 is the current study, the one ActionAdditionalImage is expected to ask about.
        Data().SetCurrentStudyUID(L"S1");
    }
    // The data manager is one instance shared by the tests in this process; without the release,
    // studies would carry over and the counts of two would no longer hold.
    void TearDown() override { Data().ReleaseAll(); }
    static CVDataManager& Data() { return CVDataManager::Instance(); }
    // The comparison of one refresh answer: the add document, refreshed studies, changed series.
    IXMLDOMDocumentPtr Compare(const CString& answer, std::vector<CString>& refreshed, CStringList& changed)
    {
        IXMLDOMNodePtr add = CreateXMLDocument(L"add", TRUE);
        // The multiframe setting is read from the fake here and passed as an argument, so a test
        // must set it before calling Compare.
        processor.CompareRefreshAnswer(Parse(answer)->GetdocumentElement(), studyList.multiframe, add, refreshed,
                                       changed);
        // Returning the document rather than the root lets the tests write paths that start at
        // /add.
        return GetOwnerDocument(add);
    }

    // Members are destroyed in reverse order: the processor goes first and the host last.
    viewertesthost::ScopedHost host;
    StudyList studyList;
    SystemInfo info;
    CVSysHotKeyActionProcessor processor;
};

// Joins the items with a space after each, so one item S1.0 reads as "S1.0 " and an empty list as
// "". Characters are narrowed one by one, which suits the ASCII identifiers used here.
std::string Text(const CStringList& list)
{
    std::string text;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        const CString& item = list.GetNext(position);
        text += std::string(item.GetString(), item.GetString() + item.GetLength()) + " ";
    }
    return text;
}

} // namespace autoloadingtest

using autoloadingtest::AutoLoadingTest;
using viewertesthost::XPath;

TEST_F(AutoLoadingTest, RefreshRequestNamesEveryLoadedStudyAndTheFlagComesBack)
{
    // An empty worklist still counts as an answer: Send returns 1, unlike the refused case further
    // down, where it returns 0.
    studyList.answers[1509] = L"<worklist/>";
    EXPECT_EQ(processor.ActionAutoLoading(), 2);
    IXMLDOMDocumentPtr request = studyList.requests[1509];
    // Looking up a request that was not sent yields a null pointer, so stop before the queries
    // below use it.
    ASSERT_TRUE(request);
    EXPECT_TRUE(viewertesthost::WellFormed(request));
    EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), "REFRESH_STUDY");
    EXPECT_EQ(XPath(request, "string(/worklist/request/@object)"), "VIEWER");
    EXPECT_EQ(XPath(request, "count(/worklist/request/@type)"), "1");
    EXPECT_EQ(XPath(request, "count(/worklist/request/study_key)"), "2");
    // Cleared for the whole check and set on the way out, also when the request is refused.
    studyList.answers.clear();
    // A refused refresh gives the same result, 2, as an empty answer.
    EXPECT_EQ(processor.ActionAutoLoading(), 2);
    // History entries are key * 10 + value: key 10080 set to 0 gives 100800, set to 1 gives
    // 100801. Two runs leave two such pairs in order.
    EXPECT_EQ(info.history, (std::vector<UINT>{100800, 100801, 100800, 100801}));
    // With a current study that is not loaded the action returns 0, and the flag must still read 1
    // afterwards.
    Data().SetCurrentStudyUID(L"none");
    EXPECT_EQ(processor.ActionAutoLoading(), 0);
    EXPECT_EQ(info.values[10080], 1);
}

TEST_F(AutoLoadingTest, NewInstanceOfAKnownSeriesAndNewStudiesGoIntoTheAddDocument)
{
    std::vector<CString> refreshed;
    CStringList changed;
    IXMLDOMDocumentPtr add = Compare(
        L"<worklist><study><study_instance_uid>S2</study_instance_uid><verify_dttm>T1</verify_dttm>"
        L"<series><series_instance_uid>S2.1</series_instance_uid><modality>CT</modality>"
        L"<instance><sop_instance_uid>S2.1.0</sop_instance_uid></instance>"
        L"<instance><sop_instance_uid>S2.1.9</sop_instance_uid><frame_info/></instance></series></study>"
        L"<study><study_instance_uid>S9</study_instance_uid><patient_id>Q</patient_id>"
        L"<series><series_instance_uid>S9.0</series_instance_uid></series></study></worklist>",
        refreshed, changed);
    EXPECT_TRUE(viewertesthost::WellFormed(add));
    // S2.1.0 is already loaded, so of the two answered images just S2.1.9 is added. Known parents
    // appear as study_null and series_null, and the image names its series by attribute.
    EXPECT_EQ(XPath(add, "count(/add/study_null/series_null/instance)"), "1");
    EXPECT_EQ(XPath(add, "string(/add/study_null/series_null/instance/@series_instance_uid)"), "S2.1");
    EXPECT_EQ(XPath(add, "string(/add/study_null/series_null/instance/sop_instance_uid)"), "S2.1.9");
    // S9 is not loaded, so it arrives as a full study element with its UID turned from a child
    // element into an attribute.
    EXPECT_EQ(XPath(add, "string(/add/study/@study_instance_uid)"), "S9");
    EXPECT_EQ(XPath(add, "string(/add/study/patient_id)"), "Q");
    EXPECT_EQ(XPath(add, "string(/add/study/series/@series_instance_uid)"), "S9.0");
    // A new image alone does not mark its series as changed while the verify time stays T1, and a
    // new study does not count as refreshed.
    EXPECT_TRUE(changed.IsEmpty());
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(AutoLoadingTest, ChangedSeriesKeepTheirStudyAndAnUnchangedStudyDropsOnlyItself)
{
    // S1 verified anew: its known series differ from it. S2 answered after it, unchanged.
    std::vector<CString> refreshed;
    CStringList changed;
    IXMLDOMDocumentPtr add = Compare(
        L"<worklist><study><study_instance_uid>S1</study_instance_uid><verify_dttm>T2</verify_dttm>"
        L"<series><series_instance_uid>S1.0</series_instance_uid></series></study>"
        L"<study><study_instance_uid>S2</study_instance_uid><verify_dttm>T1</verify_dttm>"
        L"<series><series_instance_uid>S2.0</series_instance_uid></series></study></worklist>",
        refreshed, changed);
    EXPECT_EQ(autoloadingtest::Text(changed), "S1.0 ");
    // S1 went from T1 to T2 and is kept; S2 still has T1. Because S2 is compared last, clearing
    // the whole list for an unchanged study would lose S1 and fail here.
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0], CString(L"S1"));
    // Neither study brings a new image, yet both leave placeholders, so a non-empty add document
    // does not by itself mean there is something to load.
    EXPECT_EQ(XPath(add, "count(/add/study_null)"), "2");
    EXPECT_EQ(XPath(add, "count(/add/study_null/series_null)"), "2");
}

TEST_F(AutoLoadingTest, MultiframeInstanceBringsItsWholeSeriesWhenTheListTakesThem)
{
    // The answer below holds a new image with two frame_info nodes in the known series S1.1.
    studyList.multiframe = 1;
    std::vector<CString> refreshed;
    CStringList changed;
    IXMLDOMDocumentPtr add = Compare(
        L"<worklist><study><study_instance_uid>S1</study_instance_uid><verify_dttm>T1</verify_dttm>"
        L"<series><series_instance_uid>S1.1</series_instance_uid><modality>US</modality>"
        L"<instance><sop_instance_uid>S1.1.5</sop_instance_uid><frame_info/><frame_info/></instance>"
        L"</series></study></worklist>",
        refreshed, changed);
    EXPECT_EQ(XPath(add, "string(/add/study_null/series/@is_multiframe)"), "1");
    // The loaded series has modality CT, so US shows that the added series is built from the
    // answer.
    EXPECT_EQ(XPath(add, "string(/add/study_null/series/modality)"), "US");
    EXPECT_EQ(XPath(add, "count(//series_null/instance)"), "0");
}

TEST_F(AutoLoadingTest, ModificationTimesFirstSeenAndReported)
{
    // Refused: -1, nothing reported.
    EXPECT_EQ(processor.ActionAdditionalImage(), -1);
    // The refusal must not leave this flag at 0.
    EXPECT_EQ(info.values[10085], 1);
    EXPECT_EQ(processor.ChkAdditionalImage(L"S1"), 0);
    studyList.answers[1514] =
        L"<worklist><study><study_info><study_key>S1</study_key><modify_dttm>M1</modify_dttm></study_info></study>"
        L"</worklist>";
    // The answer repeats M1, the time S1 was loaded with, so the check that follows finds no
    // change.
    EXPECT_EQ(processor.ActionAdditionalImage(), 2);
    IXMLDOMDocumentPtr request = studyList.requests[1514];
    EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), "GET_MODIFY_DTTM");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_key)"), "S1");
    EXPECT_EQ(processor.ChkAdditionalImage(L"S1"), 0);
    // The archive reports a later time: changed until the refresh makes it the known one.
    studyList.answers[1514] =
        L"<worklist><study><study_info><study_key>S1</study_key><modify_dttm>M9</modify_dttm></study_info></study>"
        L"</worklist>";
    EXPECT_EQ(processor.ChkAdditionalImage(L"S1"), 1);
    // The study list goes on answering M9, so the result drops from 1 to 0 because the known time
    // has moved, not because the answer did.
    processor.ResetAdditionalImage();
    EXPECT_EQ(processor.ChkAdditionalImage(L"S1"), 0);
    // All loaded studies are asked for with an empty key; a study node without its record
    // reads as an empty key with an empty time, which matches nothing known: unchanged.
    studyList.answers[1514] = L"<worklist><study/></worklist>";
    EXPECT_EQ(processor.ChkAdditionalImage(CString()), 0);
    // The fake keeps the latest request per id, so this counts the studies S1 and S2 in the
    // request just sent.
    EXPECT_EQ(XPath(studyList.requests[1514], "count(/worklist/request/study)"), "2");
    EXPECT_EQ(info.values[10085], 1);
}
