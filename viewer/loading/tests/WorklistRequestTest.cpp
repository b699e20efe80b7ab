// The request documents to the worklist side, read back with xmllint.
#include "viewer/loading/VWorklistRequest.h"

#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

namespace worklistrequesttest {

using namespace viewertesthost;

// Each case builds one request, and the children and attributes are then read by position. Looking
// them up by name would also pass for a document whose parts come in another order.
TEST(WorklistRequestTest, ChildrenAndAttributesComeInTheirOrder)
{
    struct Case {
        const char* name;
        const wchar_t* folder;
        const wchar_t* csCode;
        const char* children;  // names of the study's children in order
        const char* folderLocks;
    };
    const Case cases[] = {
        {"main database study without folder", L"", L"", "study_key,study_instance_uid", "0"},
        {"outside study in a folder", L"CASES", L"C1", "study_key,cs_code,cs_name,study_instance_uid", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVWorklistRequest request(L"VIEWER", L"STUDY_INFO2");
        request.AddAttribute(L"id", L"1");
        request.SetFolder(c.folder);
        // The outside name goes in only with a code. For the empty code the expected list has
        // neither cs_code nor cs_name, so an empty value must leave no empty element behind.
        request.SetStudy(L"K1", c.csCode, CString(c.csCode).IsEmpty() ? L"" : L"Outside", false, L"1.2.3");
        IXMLDOMDocumentPtr document = request.Build();
        ASSERT_TRUE(document);
        EXPECT_TRUE(WellFormed(document));
        EXPECT_EQ(XPath(document, "count(/worklist/request/folder_lock)"), c.folderLocks);
        // The lock's content is checked only where a lock is expected; for the other case the
        // count of 0 above has already said everything.
        if (std::string(c.folderLocks) == "1") {
            EXPECT_EQ(XPath(document, "count(//folder_lock/root_folder)"), "1");
            EXPECT_EQ(XPath(document, "string(//folder_lock/root_folder)"), "CASES");
            EXPECT_EQ(XPath(document, "name(/worklist/request/*[1])"), "folder_lock");
        }
        std::string names;
        // Four is the length of the longest expected list, so a case with more children needs a
        // higher bound here.
        for (int i = 1; i <= 4; ++i) {
            const std::string name = XPath(document, "name(//study/*[" + std::to_string(i) + "])");
            // The name of a node that does not exist is an empty text, so the first missing
            // position ends the list. With three names present, i = 4 breaks out and the joined
            // text holds those three.
            if (name.empty() || name == "<fail>")
                break;
            names += (names.empty() ? "" : ",") + name;
        }
        EXPECT_EQ(names, c.children);
        // The test adds only id itself; object and action must stand before it although
        // AddAttribute is called after construction.
        EXPECT_EQ(XPath(document, "name(/worklist/request/@*[1])"), "object");
        EXPECT_EQ(XPath(document, "name(/worklist/request/@*[2])"), "action");
        EXPECT_EQ(XPath(document, "name(/worklist/request/@*[3])"), "id");
    }
}

TEST(WorklistRequestTest, RelatedExamRequestsSkipKnownRelatedExams)
{
    // A study without related exams: skip_related has to be absent altogether, not present with
    // the value 0.
    CVDataStudyInfo lonely;
    IXMLDOMDocumentPtr document = CVWorklistRequest::RelatedExams(lonely, L"STUDY_INFO2").Build();
    EXPECT_EQ(XPath(document, "count(/worklist/request/@skip_related)"), "0");
    EXPECT_EQ(XPath(document, "string(/worklist/request/@related_open)"), "1");

    CVDataStudyInfo known;
    // One related exam is enough to bring skip_related into the request.
    known.AddRelatedExam(new CVDataStudyInfo, 0);
    CVWorklistRequest request = CVWorklistRequest::RelatedExams(known, L"STUDY_INFO3");
    request.SetStudy(L"K1", L"", L"", true, L"1.2.3");
    document = request.Build();
    // Positions 4 and 5 fix the order of the two flags as well as their presence: related_open
    // comes first.
    EXPECT_EQ(XPath(document, "name(/worklist/request/@*[4])"), "related_open");
    EXPECT_EQ(XPath(document, "name(/worklist/request/@*[5])"), "skip_related");
    EXPECT_EQ(XPath(document, "string(/worklist/request/@action)"), "STUDY_INFO3");
    // The true given to SetStudy arrives as the text 1.
    EXPECT_EQ(XPath(document, "string(//study/pelidor_related)"), "1");

    // A state change is a different kind of document: its key and state stand directly under the
    // root, with no request element around them.
    IXMLDOMDocumentPtr state = CVWorklistRequest::StateChange(L"K1");
    EXPECT_EQ(XPath(state, "string(/worklist/study_key)"), "K1");
    EXPECT_EQ(XPath(state, "string(/worklist/study_stat)"), "210");
    EXPECT_EQ(XPath(state, "count(//request)"), "0");
}

TEST(WorklistRequestTest, SendingHandsTheDocumentsInTheRecord)
{
    StudyListFake studyList;
    CVWorklistRequest request(L"VIEWER", L"STUDY_INFO2");
    request.SetStudy(L"K1", L"", L"", true, L"1.2.3");
    // Both sends answer 0, with and without a receiver, so the result alone does not show a
    // delivery. The count of one recorded message does, and asserting it first keeps messages[0]
    // from being read on an empty list.
    EXPECT_EQ(request.Send(nullptr, corbant::kMsgWorklistSearch, nullptr), 0);
    EXPECT_EQ(request.Send(&studyList, corbant::kMsgWorklistSearch, nullptr), 0);
    ASSERT_EQ(studyList.Count(1509), 1);
    EXPECT_NE(studyList.messages[0].request.Find(L"<pelidor_related>1</pelidor_related>"), -1);
    EXPECT_TRUE(request.GetAnswer());
}

} // namespace worklistrequesttest
