// Study records from open answers: open types and the key-object rule, exams that gain only
// their missing series, the related list after a study, related homes and related studies
// from an element, the capture numbering, cases of folders and the answer kept for a case
// without key.
#include "viewer/loading/VDataManager.h"

#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace openanswertest {

using namespace viewertesthost;

// Holds one series for the answer builders, which nest: Series writes the XML of one SeriesSpec,
// Study wraps several, Response wraps studies, and Answer parses the finished text into a message.
// The fields are plain pointers that own nothing and pass straight to the %s of a wide Format
// call, so they must outlive that call; the tests use literals.
struct SeriesSpec {
    const wchar_t* uid;
    const wchar_t* modality;
    const wchar_t* number;
};

CString Series(const SeriesSpec& series)
{
    CString text;
    // The arguments run uid, number, modality, uid, which is not the field order of SeriesSpec.
    // Swapping two of them would still compile, because all are wide strings.
    text.Format(L"<series><series_instance_uid>%s</series_instance_uid><series_no>%s</series_no>"
                L"<modality>%s</modality><instance><sop_instance_uid>%s.1</sop_instance_uid>"
                L"<file_location>a.dcm</file_location></instance></series>",
                series.uid, series.number, series.modality, series.uid);
    return text;
}

// Modality here is the study's own field and is independent of the modalities in the series list,
// so a study can say KO while its series says CT. Patient defaults to P1, so two studies built
// without a patient belong to the same one; pass another id when they must not be joined.
CString Study(const wchar_t* uid, const wchar_t* key, const wchar_t* attributes, const wchar_t* modality,
              std::initializer_list<SeriesSpec> series, const wchar_t* patient = L"P1")
{
    CString text;
    // The attributes go raw into the start tag, so the caller supplies complete name="value" pairs
    // or an empty string.
    text.Format(L"<study %s><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<patient_id>%s</patient_id><modality>%s</modality>",
                attributes, key, uid, patient, modality);
    for (const SeriesSpec& one : series)
        text += Series(one);
    return text + L"</study>";
}

CString Response(const CString& body, const wchar_t* attributes = L"")
{
    CString text;
    // The cast is needed because a variadic call must get a plain string pointer for %s, not a
    // CString object.
    text.Format(L"<response status=\"SUCCESS\" %s>%s</response>", attributes, static_cast<LPCWSTR>(body));
    return text;
}

// The message record of an answer; the answer's text is kept for the test's life.
struct Answer {
    explicit Answer(const CString& responses)
    {
        // The address of owner serves as a recognisable context, which a test later compares with
        // what the study returns. It points into this same object, so a copied Answer would still
        // refer to the owner of its source.
        message.context = &owner;
        // The single worklist root lets a test pass several responses side by side, since an XML
        // document may have only one root element.
        message.answer = Parse(L"<?xml version=\"1.0\"?><worklist>" + responses + L"</worklist>");
    }
    int owner = 0;
    _WORKLIST_MSG message;
};

// Members are destroyed in reverse order: the manager goes first, then the capture fake, then the
// host. Keep this order, so that the fake and the host outlive the manager.
class OpenAnswerTest : public ::testing::Test {
protected:
    OpenAnswerTest() { host.Global(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&captures)); }

    ScopedHost host;
    CaptureManagerFake captures;
    CVDataManager manager;
};

TEST_F(OpenAnswerTest, OpenTypesAndTheKeyObjectRuleDecideWhatIsKept)
{
    struct Case {
        const char* name;
        const wchar_t* attributes;
        const wchar_t* modality;
        int type;
        bool kept;
    };
    // A "dicomdir" component gives type 3 even with ver "P"; otherwise ver "p" in either case
    // gives type 1, and the rest get 0. Only type 1 is filtered: KO alone and CT alone are
    // dropped, while CT\KO is kept because it names a key object next to another modality.
    const Case cases[] = {
        {"capital P on a lower-case medium", L"ver=\"P\" component=\"dicomdir\"", L"CT", 3, true},
        {"not migrated, key object alone", L"ver=\"p\"", L"KO", 1, false},
        {"not migrated, images and key object", L"ver=\"P\"", L"CT\\KO", 1, true},
        {"not migrated, images only", L"ver=\"p\"", L"CT", 1, false},
        {"answered study, key object alone", L"", L"KO", 0, true},
        {"other component", L"component=\"ARCHIVE\"", L"MR", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVDataManager fresh;
        Answer answer(Response(Study(L"1.2.9", L"K9", c.attributes, c.modality, {{L"1.2.9.1", L"CT", L"1"}})));
        // The result is 1 for dropped studies as well, so it says nothing about what was kept. The
        // lookups below decide that.
        EXPECT_EQ(fresh.AddStudiesFromResponse(&answer.message), 1);
        CVDataStudyInfo* study = fresh.FindStudyByUID(L"1.2.9");
        ASSERT_EQ(study != nullptr, c.kept);
        EXPECT_EQ(fresh.IsKeyInList(L"1.2.9") != 0, c.kept);
        if (study != nullptr) {
            EXPECT_EQ(study->GetOpenType(), c.type);
            EXPECT_EQ(study->GetWDataObject(), &answer.owner);
        }
        // The adding of exams chooses the same type and has no key-object rule.
        CVDataManager adding;
        std::vector<CVDataStudyInfo*> added;
        // The same message is read a second time, now by another manager. The two cases dropped
        // above are added here, so each of the six must return 1 and one record.
        ASSERT_EQ(adding.AddExam(&answer.message, &added, 1), 1);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0]->GetOpenType(), c.type);
    }
}

TEST_F(OpenAnswerTest, AddingExamsFollowsTheAnswerCases)
{
    // A series count of -1 marks a case in which study 1.2.1 must not exist at all; zero would
    // mean a study that exists without series.
    struct Case {
        const char* name;
        CString first;    // answered before, empty for none
        CString second;
        int result;
        int loaded;       // loaded studies afterwards
        int series;       // series of study 1.2.1
        int related;      // related exams of study 1.2.1
    };
    const CString ab = Response(Study(L"1.2.1", L"K1", L"", L"CT", {{L"1.2.1.1", L"CT", L"1"}, {L"1.2.1.2", L"CT", L"2"}}));
    const CString ac = Response(Study(L"1.2.1", L"K1", L"", L"CT", {{L"1.2.1.1", L"CT", L"1"}, {L"1.2.1.3", L"CT", L"3"}}));
    const CString relatedList = Response(Study(L"1.2.7", L"K7", L"select=\"TRUE\"", L"MR", {{L"1.2.7.1", L"MR", L"1"}}));
    const CString third = Response(Study(L"1.2.8", L"K8", L"", L"CR", {{L"1.2.8.1", L"CR", L"1"}}));
    // Position matters. The response right after a study only lists related exams, so 1.2.7 stays
    // unloaded, while the third response loads 1.2.8 and brings the count to 2. The studies share
    // patient P1, yet AddExam loads 1.2.8 as its own study here.
    const Case cases[] = {
        {"presentation states only open nothing", CString(),
         Response(Study(L"1.2.1", L"K1", L"", L"PR", {{L"1.2.1.5", L"PR", L"1"}})), 0, 0, -1, -1},
        {"a new study with its series", CString(), ab, 1, 1, 2, 0},
        {"a loaded study gains only its missing series", ab, ac, 1, 1, 3, 0},
        {"the response after a study is its related list", CString(), ab + relatedList, 1, 1, 2, 1},
        {"a third response is a study again", CString(), ab + relatedList + third, 1, 2, 2, 1},
        {"a study without UID is left out", CString(),
         Response(L"<study><study_key>K5</study_key><series><modality>CT</modality></series></study>"), 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVDataManager fresh;
        CVDataStudyInfo* before = nullptr;
        if (!c.first.IsEmpty()) {
            Answer answer(c.first);
            // No list is passed and notify is 0, so this preparing step makes no request to show
            // the study.
            ASSERT_EQ(fresh.AddExam(&answer.message, nullptr, 0), 1);
            before = fresh.FindStudyByUID(L"1.2.1");
        }
        Answer answer(c.second);
        std::vector<CVDataStudyInfo*> added;
        EXPECT_EQ(fresh.AddExam(&answer.message, &added, 1), c.result);
        EXPECT_EQ(fresh.GetLoadedStudyCount(), c.loaded);
        EXPECT_EQ(fresh.FindStudyByUID(L"1.2.7"), nullptr) << "a related list never opens";
        CVDataStudyInfo* study = fresh.FindStudyByUID(L"1.2.1");
        if (c.series < 0) {
            EXPECT_EQ(study, nullptr);
            EXPECT_TRUE(fresh.GetPendingStudyUID().IsEmpty());
            // There is no study to inspect, so the remaining checks would dereference null.
            continue;
        }
        ASSERT_NE(study, nullptr);
        if (before != nullptr) {
            // Merging happens in the existing record, so a pointer taken before the second answer
            // still names the study.
            EXPECT_EQ(study, before) << "one record for the study";
        }
        EXPECT_EQ(study->GetNumOfSeries(), c.series);
        // Series taken over from a later answer must point to the record that was already loaded,
        // not to one built while reading.
        for (int i = 0; i < study->GetNumOfSeries(); ++i)
            EXPECT_EQ(study->GetSeriesInfo(i)->GetParentStudy(), study);
        EXPECT_EQ(study->GetRelatedExamCount(), c.related);
        if (c.related > 0) {
            EXPECT_EQ(study->GetRelatedExam(0)->GetSelectedFlag(), 1);
        }
        // The merged study is reported too, although it was loaded before. The case that ends with
        // two loaded studies also expects a single entry.
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(fresh.GetCurrentStudyUID(), L"1.2.1") << "the first study becomes current";
        EXPECT_EQ(fresh.GetDisplayedSeriesUID(), L"1.2.1.1");
    }
}

// The third argument of AddExam decides whether a study from a medium is displayed and made
// current; it is added either way.
TEST_F(OpenAnswerTest, MediumStudiesBecomeCurrentOnlyWhenTheCallerAsks)
{
    const CString medium =
        Response(Study(L"1.2.3", L"K3", L"component=\"DICOMDIR\"", L"MR", {{L"1.2.3.1", L"MR", L"4"}}));
    for (int notify : {1, 0}) {
        SCOPED_TRACE(notify);
        CVDataManager fresh;
        // A preset value tells "left alone" from "cleared". With notify 0 the current UID must
        // still read "earlier", while the displayed UID is empty.
        fresh.SetCurrentStudyUID(L"earlier");
        Answer answer(medium);
        EXPECT_EQ(fresh.AddExam(&answer.message, nullptr, notify), 1);
        EXPECT_EQ(fresh.GetDisplayedStudyUID(), notify != 0 ? CString(L"1.2.3") : CString());
        EXPECT_EQ(fresh.GetCurrentStudyUID(), notify != 0 ? CString(L"1.2.3") : CString(L"earlier"));
    }
    // Without a capture manager nothing is added.
    host.Global(corbant::kGlobalCaptureManager, nullptr);
    Answer answer(medium);
    EXPECT_EQ(manager.AddExam(&answer.message, nullptr, 1), 0);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 0);
    // An answer that did not parse is an empty document.
    Answer broken(L"<study><unclosed>");
    EXPECT_FALSE(broken.message.answer->GetdocumentElement());
    // The capture manager is put back first. Otherwise the next 0 could come from its absence
    // instead of the empty document.
    host.Global(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&captures));
    EXPECT_EQ(manager.AddExam(&broken.message, nullptr, 1), 0);
    // This method returns 1 even though nothing was read, unlike AddExam, so its result must not
    // be taken as a count of studies.
    EXPECT_EQ(manager.AddStudiesFromResponse(&broken.message), 1);
    EXPECT_EQ(manager.AddExam(nullptr, nullptr, 1), 0);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 0);
}

// The number handed to the capture manager is the highest series number plus one. An empty number
// does not count, so 3, 12 and empty give 13, and a study with no numbers starts at 1.
TEST_F(OpenAnswerTest, TheNextSeriesNumberFollowsTheHighestOfTheStudy)
{
    struct Case {
        const char* name;
        // An initializer_list only refers to its elements. They live as long as the table below,
        // so a Case must not be copied out to outlive it.
        std::initializer_list<SeriesSpec> series;
        int next;
    };
    const Case cases[] = {
        {"3, 12 and empty", {{L"1.2.5.1", L"CT", L"3"}, {L"1.2.5.2", L"CT", L"12"}, {L"1.2.5.3", L"CT", L""}}, 13},
        {"a report counts too", {{L"1.2.5.1", L"CT", L"2"}, {L"1.2.5.2", L"SR", L"40"}}, 41},
        {"no numbers", {{L"1.2.5.1", L"CT", L""}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture fake belongs to the fixture and is shared by the cases, unlike the manager.
        // Without clearing, the size check would fail from the second case on. The selected list
        // is not cleared, which is why only its last entry is read.
        captures.added.clear();
        CVDataManager fresh;
        Answer answer(Response(Study(L"1.2.5", L"K5", L"", L"CT", c.series)));
        ASSERT_EQ(fresh.AddExam(&answer.message, nullptr, 1), 1);
        ASSERT_EQ(captures.added.size(), 1u);
        EXPECT_EQ(captures.added[0].first, L"1.2.5");
        EXPECT_EQ(captures.added[0].second, c.next);
        EXPECT_EQ(captures.selected.back(), L"1.2.5");
    }
    host.Global(corbant::kGlobalCaptureManager, nullptr);
    CVDataStudyInfo study;
    // Without a capture manager the highest number is reported as 0 for this empty study.
    EXPECT_EQ(manager.GetMaxSeriesNumber(&study), 0);
}

TEST_F(OpenAnswerTest, StudiesOfALoadedPatientBecomeItsRelatedExams)
{
    Answer first(Response(Study(L"1.2.1", L"K1", L"", L"CT", {{L"1.2.1.1", L"CT", L"1"}})));
    ASSERT_EQ(manager.AddStudiesFromResponse(&first.message), 1);
    CVDataStudyInfo* home = manager.FindStudyByUID(L"1.2.1");
    ASSERT_NE(home, nullptr);

    // Study 1.2.2 has the default patient P1, who is already loaded through 1.2.1. It therefore
    // joins that study's related exams, and the loaded count stays at 1.
    Answer prior(Response(Study(L"1.2.2", L"K2", L"", L"CT", {{L"1.2.2.1", L"CT", L"1"}})));
    EXPECT_EQ(manager.AddStudiesFromResponse(&prior.message), 1);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 1);
    ASSERT_EQ(home->GetRelatedExamCount(), 1);
    CVDataStudyInfo* exam = home->GetRelatedExam(0);
    EXPECT_EQ(exam->GetStudyUID(), L"1.2.2");
    EXPECT_EQ(exam->GetBookmark(), 1);

    // Answered again, the related exam is only marked; no record stays.
    exam->SetSelectedFlag(0);
    exam->SetBookmark(0);
    EXPECT_EQ(manager.AddStudiesFromResponse(&prior.message), 1);
    EXPECT_EQ(home->GetRelatedExamCount(), 1);
    EXPECT_EQ(exam->GetSelectedFlag(), 1);
    EXPECT_EQ(exam->GetBookmark(), 1);

    // Another patient opens on its own; the same study again adds nothing.
    Answer other(Response(Study(L"1.2.4", L"K4", L"", L"MR", {{L"1.2.4.1", L"MR", L"1"}}, L"P2")));
    EXPECT_EQ(manager.AddStudiesFromResponse(&other.message), 1);
    EXPECT_EQ(manager.AddStudiesFromResponse(&first.message), 1);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 2);
    EXPECT_EQ(manager.GetOpenedStudyCount(), 2);
}

// The result tells what happened: 0 means listed only, 2 means listed and also loaded, and -1
// means there was no node. A missing mode acts like mode 1.
TEST_F(OpenAnswerTest, RelatedStudiesFromAnElementFollowTheirMode)
{
    struct Case {
        const char* name;
        const wchar_t* mode;
        int result;
        bool loaded;
    };
    const Case cases[] = {
        {"no mode", L"", 0, false},
        {"mode 1", L"mode=\"1\"", 0, false},
        {"mode 2", L"mode=\"2\"", 2, true},
        {"mode 0", L"mode=\"0\"", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVDataManager fresh;
        CVDataStudyInfo base;
        IXMLDOMDocumentPtr element = Parse(Study(L"1.2.6", L"K6", c.mode, L"CT", {{L"1.2.6.1", L"CT", L"5"}}));
        EXPECT_EQ(fresh.AddRelatedStudyFromNode(element->GetdocumentElement(), &base), c.result);
        // Related exams are kept in two lists. The sum checks that the exam landed in exactly one
        // of them without fixing which.
        ASSERT_EQ(base.GetRelatedExamCount() + base.GetCSRelatedExamCount(), 1);
        // The explicit CString selects the lookup by study UID; the integer form used elsewhere
        // takes a list position.
        CVDataStudyInfo* related = base.GetRelatedExam(CString(L"1.2.6"));
        ASSERT_NE(related, nullptr);
        CVDataStudyInfo* loaded = fresh.FindStudyByUID(L"1.2.6");
        EXPECT_EQ(loaded != nullptr, c.loaded);
        if (loaded != nullptr) {
            // The loaded study holds the instances; the listed copy only the series.
            EXPECT_NE(loaded, related);
            ASSERT_EQ(loaded->GetNumOfSeries(), 1);
            EXPECT_EQ(loaded->GetSeriesInfo(0)->GetInstanceCount(), 1);
            EXPECT_EQ(related->GetSelectedFlag(), 1);
        } else {
            EXPECT_EQ(related->GetNumOfSeries(), 1);
        }
    }
    CVDataStudyInfo base;
    EXPECT_EQ(manager.AddRelatedStudyFromNode(IXMLDOMNodePtr(), &base), -1);
}

// Three studies are listed and the first has the UID of the study being filled, so two remain. The
// flag is read from select="true" here and from "TRUE" in another test, so letter case does not
// matter.
TEST_F(OpenAnswerTest, RelatedExamsOfAResponseSkipTheStudyItself)
{
    CVDataStudyInfo study(Parse(Study(L"1.2.1", L"K1", L"", L"CT", {}))->GetdocumentElement(), 0);
    const CString listed = Response(Study(L"1.2.1", L"K1", L"", L"CT", {}) +
                                    Study(L"1.2.2", L"K2", L"select=\"true\"", L"CT", {{L"1.2.2.1", L"CT", L"1"}}) +
                                    Study(L"1.2.3", L"K3", L"", L"CT", {}));
    IXMLDOMDocumentPtr document = Parse(listed);
    EXPECT_EQ(manager.AddRelatedExamsFromNode(document->GetdocumentElement(), &study), 2);
    EXPECT_EQ(study.GetRelatedExamCount() + study.GetCSRelatedExamCount(), 2);
    ASSERT_NE(study.GetRelatedExam(CString(L"1.2.2")), nullptr);
    EXPECT_EQ(study.GetRelatedExam(CString(L"1.2.2"))->GetSelectedFlag(), 1);
    EXPECT_EQ(study.GetRelatedExam(CString(L"1.2.2"))->GetNumOfSeries(), 1);

    // A study of external open type "VE" lists only selected exams and opened ones.
    CVDataStudyInfo locked(Parse(Study(L"1.2.1", L"K1", L"", L"CT", {}))->GetdocumentElement(), 0);
    locked.ViewState().SetExternalOpenType(L"VE");
    // Registration has to come before the list is read. Study 1.2.2 passes because it is selected
    // and 1.2.3 because it is registered as opened, which gives 2 again, now under the stricter
    // rule.
    manager.RegisterOpenedStudy(L"1.2.3");
    EXPECT_EQ(manager.AddRelatedExamsFromNode(document->GetdocumentElement(), &locked), 2);
    EXPECT_EQ(locked.GetRelatedExamCount() + locked.GetCSRelatedExamCount(), 2);
    EXPECT_NE(locked.GetRelatedExam(CString(L"1.2.3")), nullptr);
}

TEST_F(OpenAnswerTest, CasesOfFoldersOpenAndACaseWithoutKeyKeepsNoLogins)
{
    // Only the first response names the component, and the case in the second has an empty key.
    // Both must still open with type 4, so an empty key does not stop a local folder.
    const CString localFirst =
        L"<response status=\"SUCCESS\" component=\"LOCAL_FOLDER\"><folder>"
        L"<fcase><case_key>C1</case_key><patient_id>P</patient_id><study_desc>one</study_desc></fcase>"
        L"</folder></response>"
        L"<response status=\"SUCCESS\"><folder><fcase><case_key></case_key><patient_id>Q</patient_id></fcase>"
        L"</folder></response>";
    Answer local(localFirst);
    std::vector<CVDataStudyInfo*> cases;
    // The result 1 and the single list entry do not count all opened cases, since two studies are
    // loaded afterwards.
    ASSERT_EQ(manager.OpenLocalFolderCases(&local.message, &cases), 1);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 2) << "the second response's case is a local one too";
    for (int i = 0; i < manager.GetLoadedStudyCount(); ++i)
        EXPECT_EQ(manager.GetLoadedStudy(i)->GetOpenType(), 4);
    EXPECT_EQ(manager.GetCurrentStudyUID(), cases[0]->GetStudyUID());

    // A server's case without key stops the reading; the cases before it stay.
    const std::filesystem::path folder = Scratch("case-error");
    // Leftovers of an earlier run would satisfy the file checks below, so the folder must not
    // exist when the server answer is read.
    std::filesystem::remove_all(folder);
    CVDataManager server;
    // The folder is given with a trailing slash.
    server.SetCaseErrorFolder(CString(folder.wstring().c_str()) + L"/");
    // Login data sits in three places: the login_info element, the password element and a login
    // attribute on the case. The hex escape ends at the s because that is no hex digit; a letter
    // from a to f there would become part of the character.
    Answer keyless(L"<vol><volume_code>V1</volume_code><login_info>admin\x0101secret</login_info>"
                   L"<password>secret</password></vol>"
                   L"<response status=\"SUCCESS\"><folder>"
                   L"<fcase><case_key>C7</case_key><case_name>seven</case_name></fcase>"
                   L"<fcase login=\"user:secret\"><case_name>no key</case_name></fcase></folder></response>");
    std::error_code ignored;
    const std::filesystem::path here = std::filesystem::current_path() / "CaseOpenError.xml";
    // An old file in the current folder would make the later absence check fail. The error_code
    // form keeps a failed removal from throwing.
    std::filesystem::remove(here, ignored);
    cases.clear();
    // The result is 0 and the list stays empty although the first case was opened. It is found
    // under its case key C7 as study UID, with type 2 instead of the local 4.
    EXPECT_EQ(server.OpenLocalFolderCases(&keyless.message, &cases), 0);
    EXPECT_TRUE(cases.empty());
    ASSERT_NE(server.FindStudyByUID(L"C7"), nullptr);
    EXPECT_EQ(server.FindStudyByUID(L"C7")->GetOpenType(), 2);
    EXPECT_FALSE(std::filesystem::exists(here)) << "nothing is written to the current folder";
    const std::filesystem::path kept = folder / "CaseOpenError.xml";
    ASSERT_TRUE(std::filesystem::exists(kept));
    std::string out;
    // The sum counts the volume and login nodes left anywhere in the kept file and must be 0. The
    // check needs xmllint on the machine. Only the first character is compared, because the tool
    // may end its output with a line break.
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'count(//vol)+count(//login_info)+count(//password)+count(//@login)' " +
                                   testkit::Quote(kept),
                               &out),
              0);
    EXPECT_EQ(out.substr(0, 1), "0");
    std::ifstream file(kept);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    // The plain text search also finds login data that was moved or renamed, which the node count
    // would miss.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_NE(text.find("no key"), std::string::npos) << "the cases stay for diagnosis";
    // The mask looks only at the bits for other users; owner and group permissions are not
    // checked.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    EXPECT_EQ(server.OpenLocalFolderCases(nullptr, &cases), 0);
}

} // namespace openanswertest
