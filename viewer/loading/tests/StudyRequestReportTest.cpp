// A study asked for by key, the refresh of the opened studies and the report of an exam
// closed while its record stays: the documents the study list receives, read with xmllint,
// and what the answers (or their absence) leave in the records.
#include "viewer/loading/VDataManager.h"

#include "api/host/ModulePayloads.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/loading/XmlRequestItem.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace studyrequestreporttest {

using namespace viewertesthost;

// A study list that answers with what the test prepared and keeps what it was sent.
class StubStudyList : public IXCommonModule {
public:
    // The message id decides what data points to, so the branch on the id comes before the cast:
    // 1734 carries an XMLREQUESTITEM, 1509 and 1712 a _WORKLIST_MSG. Ids outside these and 1732
    // get -1, the same value an unset refreshResult gives.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // Audit entries are only counted, and the -1 leaves them unhandled; data is not looked at.
        if (id == 1732) {
            ++audits;
            return -1;
        }
        // The key and the context are noted for every study asked about, but the document is
        // filled only for refreshKey. With refreshResult 0 a second opened study therefore gets an
        // accepted result with nothing loaded into its answer.
        if (id == 1734) {
            auto* item = static_cast<XMLREQUESTITEM*>(data);
            refreshed.push_back(item->studyKey);
            contexts.push_back(item->context);
            if (!refreshAnswer.empty() && item->studyKey == refreshKey)
                item->answer->loadXML(CString(refreshAnswer.c_str()));
            return refreshResult;
        }
        if (id != 1509 && id != 1712)
            return -1;
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        // A close report needs no answer. Its document and context are kept before the -1, so a
        // test can read what was sent even though the list did not handle it.
        if (id == 1712) {
            closes.push_back(record->request);
            closeContexts.push_back(record->context);
            return -1;
        }
        requests.push_back(record->request);
        // The answer is loaded whatever result says. A refused request can thus still come back
        // with a complete document, which shows that the caller goes by the return value and not
        // by the content.
        if (!answer.empty())
            record->answer->loadXML(CString(answer.c_str()));
        return result;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return -1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

    // Starts as 1, the one value the by-key test sees accepted; 0, -1 and 2 are refused there.
    int result = 1;
    std::string answer;
    // Starts as unhandled, so a refresh changes nothing until a test sets 0.
    int refreshResult = -1;
    std::string refreshAnswer;
    CString refreshKey = L"11";  // the only opened study answered
    std::vector<IXMLDOMDocumentPtr> requests;
    std::vector<IXMLDOMDocumentPtr> closes;
    std::vector<void*> closeContexts;
    std::vector<CString> refreshed;
    std::vector<void*> contexts;
    int audits = 0;
};

// Keeps the flags word of each related-exams refresh the layout manager is told of.
class RecordingLayout : public CVLayoutManager {
public:
    // The flags are copied out before the base class runs, since p1 only points at the caller's
    // word. The call is then passed on unchanged, so the layout manager still does its own work.
    int DoCommand(UINT id, void* p1, void* p2, void* p3) override
    {
        if (id == 1009 && p1 != nullptr)
            refreshFlags.push_back(*static_cast<int*>(p1));
        return CVLayoutManager::DoCommand(id, p1, p2, p3);
    }
    std::vector<int> refreshFlags;
};

// Builds a record from a minimal study element. The strings go into the XML unescaped, so they
// have to be valid element content. The caller receives a bare pointer and hands it on: Open gives
// it to the data manager, Exam to the owning study.
CVDataStudyInfo* Record(const wchar_t* uid, const wchar_t* key, const wchar_t* patient, const wchar_t* extra = L"")
{
    IXMLDOMDocumentPtr document = Parse(CString(L"<study><study_key>") + key + L"</study_key><patient_id>" + patient +
                                        L"</patient_id><study_instance_uid>" + uid + L"</study_instance_uid>" +
                                        extra + L"</study>");
    return new CVDataStudyInfo(document->GetdocumentElement(), 0);
}

// The fixture wires a real data manager and manipulator to the stub list and the recording layout
// through the host's entries. The tests call the manager or the manipulator and then read what the
// stub and the layout noted down.
class StudyRequestReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without its UI thread.
        ASSERT_TRUE(MakeUiThread());
        // The manipulator finds the study list through this entry; the by-key test later sets it
        // to null to take the list away.
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalViewerModule, static_cast<IXCommonModule*>(&module));
        host.Viewer(corbant::kViewerDataManager, &data);
        host.Viewer(corbant::kViewerDataManipulator, &manipulator);
        host.Viewer(corbant::kViewerLayoutManager, &layout);
        manipulator.SetLoadingMode(2);
    }
    // The records go before the fixture's members are destroyed, while the study list, the layout
    // and the host are still there.
    void TearDown() override { data.ReleaseAll(); }

    // An opened study with its group and handle.
    CVDataStudyInfo* Open(const wchar_t* uid, const wchar_t* key, const wchar_t* group, void* handle)
    {
        // Loading and opening are two separate registrations: AddLoadedStudy takes the record,
        // RegisterOpenedStudy puts its UID on the opened list. Closing undoes only the second. The
        // results are checked with EXPECT because a fatal ASSERT cannot be used in a function that
        // returns a value.
        CVDataStudyInfo* study = Record(uid, key, L"P1");
        study->Record().SetStudyGroupID(group);
        study->Record().SetWDataObject(handle);
        EXPECT_EQ(data.AddLoadedStudy(study), 2);
        data.RegisterOpenedStudy(uid);
        return study;
    }
    // Adds an exam in the owner's study group. A null csCode files it as a plain related exam; an
    // empty string is not null, so it goes to the CS list with an empty code, as K6 does in the
    // close test.
    static CVDataStudyInfo* Exam(CVDataStudyInfo& owner, const wchar_t* uid, const wchar_t* key, bool selected,
                                 const wchar_t* csCode = nullptr)
    {
        CVDataStudyInfo* exam = Record(uid, key, L"P1");
        exam->Record().SetStudyGroupID(owner.Record().GetStudyGroupID());
        exam->SetSelectedFlag(selected ? 1 : 0);
        if (csCode != nullptr) {
            exam->Record().SetCSCode(csCode);
            EXPECT_EQ(owner.AddCSRelatedExam(exam, 0), 2);
        } else {
            EXPECT_EQ(owner.AddRelatedExam(exam, 0), 2);
        }
        return exam;
    }

    // Declared first and so destroyed last: the host outlives the objects whose addresses SetUp
    // stores in it.
    ScopedHost host;
    StubStudyList studyList;
    CVDataManager data;
    CVDataManipulator manipulator;
    RecordingLayout layout;
    CXQuenrrAdarov module;
};

TEST_F(StudyRequestReportTest, ARequestByKeyIsAnsweredOnlyByOne)
{
    studyList.answer = "<worklist><response status=\"SUCCESS\"><study mode=\"0\"><study_key>K9</study_key>"
                       "<study_instance_uid>9.1</study_instance_uid></study></response></worklist>";
    // The first and the last form share an action and differ only in the folder, so they show that
    // the folder, not the action, decides whether folder_lock is written.
    const struct {
        const char* action;
        const wchar_t* folder;
    } forms[] = {{"STUDY_INFO3", L""}, {"STUDY_INFO_KO", L"F1"}, {"STUDY_INFO3", L"F2"}};
    int context = 0;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.action);
        // Emptied for each form, so that index 0 below is this form's request and a second send
        // would show up in the size.
        studyList.requests.clear();
        IXMLDOMNodePtr answer = manipulator.RequestNewExamToWorklist(L"K9", &context, 0, CString(form.action), form.folder);
        ASSERT_TRUE(answer);
        ASSERT_EQ(studyList.requests.size(), 1u);
        const IXMLDOMDocumentPtr request = studyList.requests[0];
        EXPECT_TRUE(WellFormed(request));
        EXPECT_EQ(XPath(request, "name(/*)"), "worklist");
        EXPECT_EQ(XPath(request, "string(/worklist/request/@object)"), "VIEWER");
        EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), form.action);
        EXPECT_EQ(XPath(request, "string(/worklist/request/@id)"), "1");
        EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_key)"), "K9");
        EXPECT_EQ(XPath(request, "count(/worklist/request/study/*)"), "1");
        const bool folder = *form.folder != L'\0';
        EXPECT_EQ(XPath(request, "count(/worklist/request/folder_lock)"), folder ? "1" : "0");
        if (folder) {
            // The range constructor narrows two wide characters one by one, which works because
            // the folders used here are exactly two ASCII characters long.
            EXPECT_EQ(XPath(request, "string(/worklist/request/folder_lock/root_folder)"),
                      std::string(form.folder, form.folder + 2));
        }
    }
    // One entry for each of the three forms; the refused requests below must leave this total at
    // 3.
    EXPECT_EQ(studyList.audits, 3) << "each answer audited once";

    // Not handled (-1) and not answered (0): no answer, no audit entry.
    for (const int refused : {0, -1, 2}) {
        // The prepared answer is still loaded in these rounds, so only the return value can cause
        // the refusal. The 2 shows that a positive value other than 1 is not enough either.
        studyList.result = refused;
        EXPECT_FALSE(manipulator.RequestNewExamToWorklist(L"K9", &context, 0, L"STUDY_INFO3", L"")) << refused;
    }
    EXPECT_EQ(studyList.audits, 3);
    // No study list at all.
    host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(nullptr));
    EXPECT_FALSE(manipulator.RequestNewExamToWorklist(L"K9", &context, 0, L"STUDY_INFO3", L""));
}

TEST_F(StudyRequestReportTest, TheRefreshAsksForEveryOpenedStudyAndFilesWhatIsNew)
{
    // Only the addresses of these two matter: they serve as the studies' handles and come back as
    // the contexts of the refresh messages.
    int first = 0;
    int second = 0;
    CVDataStudyInfo* one = Open(L"1.1", L"11", L"G1", &first);
    Exam(*one, L"1.2", L"12", false);
    Open(L"2.1", L"21", L"G2", &second);
    // Unanswered (the study list of a medium): nothing changes, both were asked.
    EXPECT_EQ(manipulator.RefreshRelatedExams(), 0);
    // One message per opened study, in the order of opening. The related exam 12 belongs to study
    // 11 and is not asked about by itself.
    EXPECT_EQ(studyList.refreshed, (std::vector<CString>{L"11", L"21"}));
    EXPECT_EQ(studyList.contexts, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(one->GetRelatedExamCount(), 1);

    studyList.refreshResult = 0;
    // Three cases in one answer: 11 is the opened study itself, 12 a related exam it already has,
    // and 13 a new one with a series. The first two are updated in place, the third is added.
    const std::string full =
        "<worklist><response><study><study_key>11</study_key><patient_id>P1</patient_id>"
        "<study_instance_uid>1.1</study_instance_uid><study_desc>again</study_desc></study>"
        "<study><study_key>12</study_key><patient_id>P1</patient_id><study_instance_uid>1.2</study_instance_uid>"
        "<study_desc>prior</study_desc></study>"
        "<study><study_key>13</study_key><patient_id>P1</patient_id><study_instance_uid>1.3</study_instance_uid>"
        "<series><series_instance_uid>1.3.1</series_instance_uid><modality>CT</modality></series></study>"
        "</response></worklist>";
    // Only a new related exam: flag 4.
    studyList.refreshAnswer = "<worklist><response><study><study_key>14</study_key><patient_id>P1</patient_id>"
                              "<study_instance_uid>1.4</study_instance_uid></study></response></worklist>";
    // The return value follows additions: 2 here for exam 14 and 2 in the next run for exam 13,
    // but 0 in the last run, which only repeats exam 13.
    EXPECT_EQ(manipulator.RefreshRelatedExams(), 2);
    studyList.refreshAnswer = full;
    // Without this the two keys of the next run would be added to the four already noted, and the
    // size check would fail.
    studyList.refreshed.clear();
    EXPECT_EQ(manipulator.RefreshRelatedExams(), 2);
    ASSERT_EQ(studyList.refreshed.size(), 2u);
    EXPECT_EQ(one->GetStudyDescription(), CString(L"again"));
    EXPECT_EQ(one->GetRelatedExam(CString(L"1.2"))->GetStudyDescription(), CString(L"prior"));
    CVDataStudyInfo* added = one->GetRelatedExam(CString(L"1.3"));
    ASSERT_NE(added, nullptr);
    // The answer carries no handle; the added exam takes over that of the opened study it was
    // filed under.
    EXPECT_EQ(added->GetWDataObject(), &first);
    EXPECT_EQ(added->GetNumOfSeries(), 1);
    // Asked again, the same answer adds nothing new.
    const int count = one->GetRelatedExamCount();
    studyList.refreshAnswer = "<worklist><response><study><study_key>13</study_key>"
                              "<study_instance_uid>1.3</study_instance_uid></study></response></worklist>";
    EXPECT_EQ(manipulator.RefreshRelatedExams(), 0);
    EXPECT_EQ(one->GetRelatedExamCount(), count);
    // Each refresh tells the layout what changed: nothing, an added exam, the opened study
    // with an exam refreshed and one added, an exam refreshed.
    EXPECT_EQ(layout.refreshFlags, (std::vector<int>{0, 4, 5, 1}));
}

TEST_F(StudyRequestReportTest, AReportedCloseListsWhatNoOtherExamHoldsAndKeepsTheRecord)
{
    int handle = 0;
    CVDataStudyInfo* closing = Open(L"1.1", L"K1", L"G1", &handle);
    // Of these six exams K3, K4 and K7 drop out, which leaves K2, K5 and K6 for the report.
    Exam(*closing, L"1.2", L"K2", true);   // listed
    Exam(*closing, L"1.3", L"K3", false);  // neither selected nor bookmarked
    Exam(*closing, L"1.4", L"K4", true);   // shared with the other opened exam
    Exam(*closing, L"1.5", L"K5", true, L"CS1");
    Exam(*closing, L"1.6", L"K6", true, L"");
    Exam(*closing, L"1.7", L"K7", true, L"CS2");  // the other exam holds it under its code
    CVDataStudyInfo* other = Open(L"3.1", L"K31", L"G1", nullptr);
    // Not selected in the other exam, yet enough to keep K4 out of the report: being held there
    // counts, not the flag. The same goes for K7 below.
    Exam(*other, L"1.4", L"K4", false);
    Exam(*other, L"1.7", L"K7", false, L"CS2");

    EXPECT_EQ(data.ReportStudyClosed(L"1.1", 1), 1);
    ASSERT_EQ(studyList.closes.size(), 1u);
    const IXMLDOMDocumentPtr report = studyList.closes[0];
    EXPECT_TRUE(WellFormed(report));
    EXPECT_EQ(studyList.closeContexts[0], &handle);
    EXPECT_EQ(XPath(report, "name(/*)"), "exam_close");
    EXPECT_EQ(XPath(report, "string(/exam_close/opened_study)"), "K1");
    // The opened study plus three related ones. Plain related exams come before those with a code,
    // so K2 is the second child, followed by K5 and K6.
    EXPECT_EQ(XPath(report, "count(/exam_close/*)"), "4");
    EXPECT_EQ(XPath(report, "string(/exam_close/*[2])"), "K2");
    EXPECT_EQ(XPath(report, "string(/exam_close/related_study[2])"), "K5");
    EXPECT_EQ(XPath(report, "string(/exam_close/related_study[2]/@cs_code)"), "CS1");
    EXPECT_EQ(XPath(report, "string(/exam_close/related_study[3])"), "K6");
    // An empty code is left out altogether and not written as an empty attribute.
    EXPECT_EQ(XPath(report, "count(/exam_close/related_study[3]/@cs_code)"), "0");
    // The record stays loaded; only the opened-exam list forgets it.
    EXPECT_EQ(data.FindLoaded(L"1.1"), closing);
    // The 1 is study 3.1, still open.
    EXPECT_EQ(data.GetOpenedStudyCount(), 1);

    // Without notify nothing is sent; unknown UIDs change nothing.
    EXPECT_EQ(data.ReportStudyClosed(L"3.1", 0), 1);
    // The result is 1 for an unknown or empty UID too, so it does not tell whether a study was
    // closed.
    EXPECT_EQ(data.ReportStudyClosed(L"9.9", 1), 1);
    EXPECT_EQ(data.ReportStudyClosed(L"", 1), 1);
    EXPECT_EQ(studyList.closes.size(), 1u);
    // Study 3.1 left the opened list although its close was not reported: notify governs the
    // message, not the bookkeeping.
    EXPECT_EQ(data.GetOpenedStudyCount(), 0);
    EXPECT_NE(data.FindLoaded(L"3.1"), nullptr);
}

} // namespace studyrequestreporttest
