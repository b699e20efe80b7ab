// Related exams beside the current one and the close of exams: the requests and exam_close
// documents the study list receives (each read back with xmllint), the records built from
// the answers, the audit entry of opened studies, and answers that are malformed.
#include "viewer/loading/VDataManager.h"

#include "api/host/ObjectIds.h"
#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/ModulePayloads.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "ui/UiThread.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <map>

namespace relatedexamtest {

using namespace viewertesthost;

// The study list: answers a related-exam request by the requested study's key, and keeps
// every document and audit record it was sent.
class RecordingStudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id == 1732) {
            audits.push_back(*static_cast<AUDIT_LOG_RECORD*>(data));
            return -1;
        }
        if (id != 1509 && id != 1712)
            return -1;
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        (id == 1509 ? requests : closes).push_back(record->request);
        if (id == 1712)
            return -1;
        const auto found = answers.find(
            base::ToNarrow(GetNodeText(SelectSingleNode(record->request, L"//request/study/study_key")).str(), CP_UTF8));
        if (found == answers.end() || GetNodeText(SelectSingleNode(record->request, L"//pelidor_related")) != L"1")
            return 0;
        record->answer->loadXML(CString(found->second.c_str()));
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return -1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

    std::map<std::string, std::string> answers;
    std::vector<IXMLDOMDocumentPtr> requests;
    std::vector<IXMLDOMDocumentPtr> closes;
    std::vector<AUDIT_LOG_RECORD> audits;
};

std::string Study(const char* uid, const char* key, const char* patient, const char* attributes, int series)
{
    std::string text = std::string("<study ") + attributes + "><patient_id>" + patient + "</patient_id>" +
                       "<study_instance_uid>" + uid + "</study_instance_uid><study_key>" + key + "</study_key>";
    for (int s = 1; s <= series; ++s) {
        const std::string seriesUID = std::string(uid) + "." + std::to_string(s);
        text += "<series><series_instance_uid>" + seriesUID + "</series_instance_uid><modality>CT</modality>"
                "<instance><sop_instance_uid>" + seriesUID + ".1</sop_instance_uid><frame_info>1</frame_info>"
                "</instance></series>";
    }
    return text + "</study>";
}

std::string Response(const std::string& studies)
{
    return "<response status=\"SUCCESS\">" + studies + "</response>";
}

std::string Answer(const std::string& responses)
{
    return "<worklist>" + responses + "</worklist>";
}

class RelatedExamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        host.Global(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&captures));
        host.Viewer(corbant::kViewerDataManager, &data);
        host.Viewer(corbant::kViewerDataManipulator, &manipulator);
        host.Viewer(corbant::kViewerLayoutManager, &layout);
        host.Global(corbant::kGlobalViewerModule, static_cast<IXCommonModule*>(&module));
        manipulator.SetLoadingMode(2);
    }
    void TearDown() override { data.ReleaseAll(); }

    // The CT study of patient P1 opened with its two priors as related exams.
    CVDataStudyInfo* OpenCurrent()
    {
        const std::string answer =
            Answer(Response(Study("1.1", "K11", "P1", "mode=\"0\"", 2)) +
                   Response(Study("1.2", "K12", "P1", "", 0) + Study("1.3", "K13", "P1", "", 0)));
        _WORKLIST_MSG record;
        record.answer = Parse(CString(answer.c_str()));
        std::vector<CVDataStudyInfo*> out;
        EXPECT_EQ(data.AddExam(&record, &out, 1), 1);
        CVDataStudyInfo* current = data.GetCurrentStudy();
        EXPECT_NE(current, nullptr);
        return current;
    }
    int OpenFromXML(const std::string& answer)
    {
        _WORKLIST_MSG record;
        record.answer = Parse(CString(answer.c_str()));
        return data.OpenStudyFromXML(&record, nullptr, 1);
    }

    ScopedHost host;
    RecordingStudyList studyList;
    CaptureManagerFake captures;
    CVDataManager data;
    CVDataManipulator manipulator;
    CVLayoutManager layout;
    CXQuenrrAdarov module;
};

TEST_F(RelatedExamTest, RequestNamesTheExamAndItsAnswerBecomesALoadedRecord)
{
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->GetRelatedExamCount(), 2);
    // Nothing named: only the displayed study changes; nothing is sent.
    EXPECT_EQ(data.RequestOpenRelatedExam(-1, 0, CString(), 0, nullptr), 0);
    EXPECT_TRUE(studyList.requests.empty());

    const int prior = current->GetRelatedExam(0)->GetStudyKey() == L"K12" ? 0 : 1;
    studyList.answers["K12"] = Answer(Response(Study("1.2", "K12", "P1", "", 1)) + Response(Study("1.1", "K11", "P1", "", 0)));
    EXPECT_EQ(data.RequestOpenRelatedExam(prior, 0, CString(), 0, nullptr), 2);
    ASSERT_EQ(studyList.requests.size(), 1u);
    const IXMLDOMDocumentPtr request = studyList.requests[0];
    EXPECT_TRUE(WellFormed(request));
    EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), "STUDY_INFO2");
    EXPECT_EQ(XPath(request, "string(/worklist/request/@related_open)"), "1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_key)"), "K12");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/pelidor_related)"), "1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_instance_uid)"), "1.2");
    EXPECT_EQ(XPath(request, "count(/worklist/request/study/cs_code)"), "0");

    CVDataStudyInfo* loaded = data.FindLoaded(L"1.2");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetNumOfSeries(), 1);
    EXPECT_EQ(data.GetDisplayedStudyUID(), CString(L"1.2"));
    EXPECT_EQ(current->GetRelatedExam(CString(L"1.2"))->GetBookmark(), 1);
    // Opened again: already loaded, only bookmarked, nothing sent.
    EXPECT_EQ(data.RequestOpenRelatedExam(prior, 0, CString(), 0, nullptr), 0);
    EXPECT_EQ(studyList.requests.size(), 1u);
    // The open from the viewer is audited with its mode name.
    ASSERT_FALSE(studyList.audits.empty());
    EXPECT_EQ(studyList.audits.back().strMode, CString(L"OPEN_RELATED_FROM_VIEWER"));
    // An exam the study list does not answer, and an index past the list, open nothing.
    EXPECT_EQ(data.RequestOpenRelatedExam(1 - prior, 0, CString(), 0, nullptr), -1);
    EXPECT_EQ(data.RequestOpenRelatedExam(7, 0, CString(), 0, nullptr), -1);
    EXPECT_EQ(data.FindLoaded(L"1.3"), nullptr);
}

TEST_F(RelatedExamTest, AnsweredPriorOfTheCurrentPatientOpensBesideIt)
{
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    const int opened = data.GetOpenedStudyCount();
    // The open answer of the prior, as the study list builds it (no mode, no select): the
    // study, then its related studies.
    const std::string answer = Answer(Response(Study("1.2", "K12", "P1", "component=\"DICOMDIR\"", 2)) +
                                      Response(Study("1.1", "K11", "P1", "", 0) + Study("1.3", "K13", "P1", "", 0)));
    EXPECT_EQ(OpenFromXML(answer), 2);
    CVDataStudyInfo* prior = data.FindLoaded(L"1.2");
    ASSERT_NE(prior, nullptr);
    EXPECT_EQ(prior->GetNumOfSeries(), 2);
    EXPECT_EQ(data.GetPendingStudyUID(), CString(L"1.2"));
    EXPECT_EQ(data.GetCurrentStudy(), current);
    // No second exam: the prior is a related exam of the current study, not an opened one.
    EXPECT_EQ(data.GetOpenedStudyCount(), opened);
    // The same answer again builds no second record.
    EXPECT_EQ(OpenFromXML(answer), 2);
    int records = 0;
    for (int i = 0; i < data.GetLoadedStudyCount(); ++i)
        records += data.GetLoadedStudy(i)->GetStudyUID() == L"1.2" ? 1 : 0;
    EXPECT_EQ(records, 1);
}

// Answers that are not for studies beside the current one: -1, nothing changed.
TEST_F(RelatedExamTest, AnswersForNewExamsOrMalformedLeaveTheCurrentStudy)
{
    EXPECT_EQ(OpenFromXML(Answer(Response(Study("1.2", "K12", "P1", "mode=\"0\"", 1)))), -1);  // no current study
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    const int loaded = data.GetLoadedStudyCount();
    struct Case {
        const char* name;
        std::string answer;
    };
    const Case cases[] = {
        {"only presentation states",
         Answer(Response("<study mode=\"0\"><patient_id>P1</patient_id><study_key>K12</study_key><series>"
                         "<modality>PR</modality></series></study>"))},
        {"no response", "<worklist><study><series><modality>CT</modality></series></study></worklist>"},
        {"truncated", Answer(Response(Study("1.2", "K12", "P1", "mode=\"0\"", 1))).substr(0, 90)},
        {"study without key", Answer(Response(Study("1.2", "", "P1", "mode=\"0\"", 1)))},
        {"a later response's study with neither mode nor select",
         Answer(Response("") + Response(Study("1.2", "K12", "P1", "", 1)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenFromXML(c.answer), -1);
        EXPECT_EQ(data.GetCurrentStudy(), current);
        EXPECT_EQ(data.GetLoadedStudyCount(), loaded);
    }
    // A study of the patient that is none of its related exams yet is added beside it once.
    EXPECT_EQ(OpenFromXML(Answer(Response(Study("1.9", "K19", "P1", "mode=\"0\"", 1)) + Response(""))), 2);
    ASSERT_NE(data.FindLoaded(L"1.9"), nullptr);
    EXPECT_NE(current->GetRelatedExam(CString(L"1.9")), nullptr);
    EXPECT_EQ(data.GetCurrentStudy(), current);
    // Two responses of one UID: one record.
    const std::string twice = Answer(Response(Study("1.2", "K12", "P1", "mode=\"0\"", 1)) + Response("") +
                                     Response(Study("1.2", "K12", "P1", "mode=\"0\"", 1)) + Response(""));
    EXPECT_EQ(OpenFromXML(twice), 2);
    int records = 0;
    for (int i = 0; i < data.GetLoadedStudyCount(); ++i)
        records += data.GetLoadedStudy(i)->GetStudyUID() == L"1.2" ? 1 : 0;
    EXPECT_EQ(records, 1);
    EXPECT_EQ(data.GetCurrentStudy(), current);
}

// The study of another patient's opened exam makes that exam current again.
TEST_F(RelatedExamTest, AnsweredOpenedStudyOfAnotherPatientBecomesCurrent)
{
    ASSERT_NE(OpenCurrent(), nullptr);
    _WORKLIST_MSG second;
    second.answer = Parse(CString(Answer(Response(Study("2.1", "K21", "P2", "mode=\"0\"", 1)) + Response("")).c_str()));
    ASSERT_EQ(data.AddExam(&second, nullptr, 1), 1);
    ASSERT_EQ(data.GetCurrentStudyUID(), CString(L"2.1"));
    EXPECT_EQ(OpenFromXML(Answer(Response(Study("1.1", "K11", "P1", "mode=\"0\"", 2)))), 2);
    EXPECT_EQ(data.GetCurrentStudyUID(), CString(L"1.1"));
}

TEST_F(RelatedExamTest, ExamCloseListsTheExamAndWhatClosesWithIt)
{
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    studyList.answers["K12"] = Answer(Response(Study("1.2", "K12", "P1", "", 1)) + Response(""));
    const int prior = current->GetRelatedExam(0)->GetStudyKey() == L"K12" ? 0 : 1;
    ASSERT_EQ(data.RequestOpenRelatedExam(prior, 0, CString(), 0, nullptr), 2);
    current->GetRelatedExam(prior)->SetSelectedFlag(1);

    data.SendExamClose(L"1.1");
    ASSERT_EQ(studyList.closes.size(), 1u);
    const IXMLDOMDocumentPtr close = studyList.closes[0];
    EXPECT_TRUE(WellFormed(close));
    // The exam, its listed related exam, then the mirror of each record closed.
    EXPECT_EQ(XPath(close, "count(/exam_close/*)"), "4");
    EXPECT_EQ(XPath(close, "concat(name(/exam_close/*[1]),'=',/exam_close/*[1],' ',name(/exam_close/*[2]),'=',"
                           "/exam_close/*[2],' ',name(/exam_close/*[3]),'=',/exam_close/*[3],' ',"
                           "name(/exam_close/*[4]),'=',/exam_close/*[4])"),
              "opened_study=K11 related_study=K12 related_study=K11 opened_study=K12");
    EXPECT_EQ(data.FindLoaded(L"1.1"), nullptr);
    EXPECT_EQ(data.FindLoaded(L"1.2"), nullptr);
    EXPECT_EQ(data.GetOpenedStudyCount(), 0);
}

// A selected related exam that another opened exam of the patient also lists stays out of
// the report; without notify nothing is reported at all.
TEST_F(RelatedExamTest, RemoveExamLeavesOutExamsOtherOpenedStudiesHold)
{
    CVDataStudyInfo* first = OpenCurrent();
    ASSERT_NE(first, nullptr);
    _WORKLIST_MSG second;
    second.answer = Parse(CString(Answer(Response(Study("1.5", "K15", "P1", "mode=\"0\"", 1)) +
                                         Response(Study("1.2", "K12", "P1", "", 0))).c_str()));
    ASSERT_EQ(data.AddExam(&second, nullptr, 1), 1);
    ASSERT_EQ(data.GetOpenedStudyCount(), 2);
    for (int i = 0; i < first->GetRelatedExamCount(); ++i)
        first->GetRelatedExam(i)->SetSelectedFlag(1);

    EXPECT_EQ(data.RemoveExam(L"1.1", 1), 1);
    ASSERT_EQ(studyList.closes.size(), 1u);
    const IXMLDOMDocumentPtr close = studyList.closes[0];
    EXPECT_TRUE(WellFormed(close));
    EXPECT_EQ(XPath(close, "string(/exam_close/opened_study)"), "K11");
    EXPECT_EQ(XPath(close, "count(/exam_close/related_study)"), "1");
    EXPECT_EQ(XPath(close, "string(/exam_close/related_study)"), "K13");
    EXPECT_EQ(data.FindLoaded(L"1.1"), nullptr);

    EXPECT_EQ(data.RemoveExam(L"1.5", 0), 1);
    EXPECT_EQ(studyList.closes.size(), 1u);
    EXPECT_EQ(data.GetLoadedStudyCount(), 0);
}

// A record that a unit still shows is not removed; its key leaves the opened list.
TEST_F(RelatedExamTest, ReferencedRecordStaysAndNothingIsReported)
{
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    current->ViewState().IncrementRefrenceCount();
    data.SendExamClose(L"1.1");
    EXPECT_TRUE(studyList.closes.empty());
    EXPECT_EQ(data.FindLoaded(L"1.1"), current);
    EXPECT_EQ(data.GetOpenedStudyCount(), 0);
    current->ViewState().DecrementRefrenceCount();
}

TEST_F(RelatedExamTest, ReportOfClosedExamsNamesThoseNoLongerHeld)
{
    ASSERT_NE(OpenCurrent(), nullptr);
    IXMLDOMNodePtr listed = CreateXMLDocument(L"exam_close", TRUE);
    AppendChildElement(listed, L"opened_study", L"K11", 0);
    AppendChildElement(listed, L"opened_study", L"K99", 0);
    manipulator.ReportExamClose(listed);
    ASSERT_EQ(studyList.closes.size(), 1u);
    EXPECT_TRUE(WellFormed(studyList.closes[0]));
    // K11 is held (and unreferenced: reported); K99 is not held at all.
    EXPECT_EQ(XPath(studyList.closes[0], "count(/exam_close/opened_study)"), "2");

    IXMLDOMNodePtr target = CreateXMLDocument(L"exam_close", TRUE);
    CVDataStudyInfo* current = data.GetCurrentStudy();
    current->GetRelatedExam(0)->SetBookmark(1);
    current->GetRelatedExam(0)->SetSelectedFlag(1);
    EXPECT_EQ(manipulator.ListOpenedAndRelatedStudies(target, L"1.1"), 2);
    const IXMLDOMDocumentPtr document = GetOwnerDocument(target);
    EXPECT_EQ(XPath(document, "string(/exam_close/opened_study)"), "K11");
    // Bookmarked and selected: listed once.
    EXPECT_EQ(XPath(document, "count(/exam_close/related_study)"), "1");
    EXPECT_EQ(manipulator.ListOpenedAndRelatedStudies(target, L"9.9"), 0);
}

TEST_F(RelatedExamTest, AuditNamesTheStudiesWithAModeAndTheModesName)
{
    const IXMLDOMDocumentPtr request = Parse(CString(
        Answer(Response(Study("1.1", "K11", "P1", "mode=\"0\"", 0)) + Response(Study("1.2", "K12", "P1", "", 0)) +
               Response(Study("1.3", "", "P1", "mode=\"2\"", 0)))
            .c_str()));
    const struct {
        int mode;
        const wchar_t* name;
    } modes[] = {{0, L"OPEN_NORMAL"},      {1, L"OPEN_COMPLEX"},           {6, L"OPEN_ADD_SERIES"},
                 {7, L""},                 {1000, L"OPEN_NORMAL_FROM_VIEWER"}, {1001, L"OPEN_RELATED_FROM_VIEWER"},
                 {-1, L""}};
    for (const auto& m : modes) {
        EXPECT_EQ(CXQuenrrAdarov::AuditOpenedStudies(request, m.mode), 1);
        ASSERT_FALSE(studyList.audits.empty());
        const AUDIT_LOG_RECORD& audit = studyList.audits.back();
        EXPECT_EQ(audit.strMode, CString(m.name));
        EXPECT_EQ(audit.strStudyKeys, CString(L"K11||"));
        EXPECT_EQ(audit.strAction, CString(L"Study opened"));
        EXPECT_TRUE(audit.strText.IsEmpty());
    }
}

} // namespace relatedexamtest

namespace relatedexamtest {

// The site profile with the save status it is given.
class SaveProfile : public InfoFromServerFake {
public:
    int GetStandardSaveStatus() override { return standard; }
    int standard = 0;
};

// This system's privilege service grants no verify privilege: with a site profile and a
// current study the answer is "No Verify Permission"; without either nothing is said.
TEST_F(RelatedExamTest, SaveStatusNeedsTheVerifyPrivilegeAndTheSiteStandard)
{
    CString text = L"kept";
    EXPECT_EQ(data.CheckSaveStatus(1, text), 0);
    EXPECT_EQ(text, CString(L"kept"));
    SaveProfile profile;
    host.Global(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&profile));
    EXPECT_EQ(data.CheckSaveStatus(1, text), 0);
    EXPECT_EQ(text, CString(L"kept"));  // no current study
    ASSERT_NE(OpenCurrent(), nullptr);
    for (int scope : {0, 1, 2}) {
        text = L"kept";
        EXPECT_EQ(data.CheckSaveStatus(scope, text), 0);
        EXPECT_EQ(text, CString(L"No Verify Permission"));
    }
    const struct {
        int standard;
        int status;
        int meets;
    } statuses[] = {{200, 200, 1}, {200, 150, 1}, {200, 201, 0}, {0, 0, 1}, {0, 1, 0}};
    for (const auto& s : statuses) {
        profile.standard = s.standard;
        EXPECT_EQ(data.MeetsSaveStatus(s.status), s.meets) << s.standard << " " << s.status;
    }
    host.Global(corbant::kGlobalInfoFromServer, nullptr);
    EXPECT_EQ(data.MeetsSaveStatus(0), 0);
}

// A capture of a copied instance is the manager's (released once); one without copy is the
// caller's.
TEST_F(RelatedExamTest, CaptureUnitsOfCopiedInstancesAreHeld)
{
    CVDataStudyInfo* current = OpenCurrent();
    ASSERT_NE(current, nullptr);
    CVDataInstanceInfo* instance = current->GetSeriesInfo(0)->GetInstanceInfo(0);
    ASSERT_NE(instance, nullptr);
    CVDataUnit* copied = data.CreateCaptureDataUnit(instance, 1);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(data.RemoveDataUnit(copied), 2);
    CVDataUnit* bare = data.CreateCaptureDataUnit(instance, 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(data.RemoveDataUnit(bare), 0);
    delete bare;
    // The copy left the study's own records as they were.
    EXPECT_EQ(current->GetSeriesInfo(0)->GetInstanceInfo(0), instance);
}

} // namespace relatedexamtest

namespace relatedexamtest {

// Closing every exam: each opened exam reported, then every unreferenced record gone; a
// record a unit still shows stays.
TEST_F(RelatedExamTest, RemovingAllExamsReportsEachAndKeepsOnlyShownRecords)
{
    ASSERT_NE(OpenCurrent(), nullptr);
    _WORKLIST_MSG second;
    second.answer = Parse(CString(Answer(Response(Study("2.1", "K21", "P2", "mode=\"0\"", 1)) + Response("")).c_str()));
    ASSERT_EQ(data.AddExam(&second, nullptr, 1), 1);
    CVDataStudyInfo* shown = data.FindLoaded(L"1.1");
    shown->ViewState().IncrementRefrenceCount();
    EXPECT_EQ(data.RemoveAllExam(1), 1);
    EXPECT_EQ(data.GetOpenedStudyCount(), 0);
    ASSERT_EQ(data.GetLoadedStudyCount(), 1);
    EXPECT_EQ(data.GetLoadedStudy(0), shown);
    ASSERT_EQ(studyList.closes.size(), 1u);
    EXPECT_EQ(XPath(studyList.closes[0], "string(/exam_close/opened_study)"), "K21");
    shown->ViewState().DecrementRefrenceCount();
    EXPECT_EQ(data.RemoveAllExam(0), 1);
    EXPECT_EQ(data.GetLoadedStudyCount(), 0);
    EXPECT_EQ(studyList.closes.size(), 1u);
}

// The loader's header reading as the presentation states ask for it: a header for the
// instances it knows, none for the others.
class HeaderLoader : public IVLoader {
public:
    int Request(int code, void* target, CString&, CString&, void** result, int, int, int) override
    {
        auto* instance = static_cast<CVDataInstanceInfo*>(target);
        asked.push_back(instance->GetSOPInstanceUID());
        const auto found = headers.find(instance->GetSOPInstanceUID());
        if (code != 14 || found == headers.end())
            return 0;
        *result = found->second;
        return 3;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
    std::map<CString, CDcmObject*> headers;
    std::vector<CString> asked;
};

TEST_F(RelatedExamTest, PresentationStatesAreReadFromTheHeadersOfTheirInstances)
{
    HeaderLoader loader;
    CDcmObject first;
    loader.headers[L"9.2.1"] = &first;
    host.Viewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
    const auto series = [](const char* uid, const char* modality, int instances) {
        std::string text = std::string("<series><series_instance_uid>") + uid + "</series_instance_uid><modality>" +
                           modality + "</modality>";
        for (int i = 1; i <= instances; ++i)
            text += std::string("<instance><sop_instance_uid>") + uid + "." + std::to_string(i) +
                    "</sop_instance_uid></instance>";
        return text + "</series>";
    };
    const std::string answer = Answer(Response("<study mode=\"0\"><patient_id>P9</patient_id><study_instance_uid>9"
                                               "</study_instance_uid><study_key>K9</study_key>" +
                                               series("9.1", "CT", 1) + series("9.2", "PR", 2) + "</study>") +
                                      Response(""));
    _WORKLIST_MSG record;
    record.answer = Parse(CString(answer.c_str()));
    ASSERT_EQ(data.AddExam(&record, nullptr, 1), 1);
    CVDataStudyInfo* study = data.FindLoaded(L"9");
    ASSERT_NE(study, nullptr);
    // Only the presentation-state instances are asked for; the one without a header is passed over.
    EXPECT_EQ(loader.asked, (std::vector<CString>{L"9.2.1", L"9.2.2"}));
    EXPECT_EQ(study->GetGSPS(0), &first);
    EXPECT_EQ(study->GetGSPS(1), nullptr);
    EXPECT_EQ(data.LoadPresentationStates(nullptr), 1);
    data.ReleaseAll();
    host.Viewer(corbant::kViewerLoader, nullptr);
}

} // namespace relatedexamtest
