// The viewer module's open messages in a test host: the routing, the open flag of a medium's
// answer, the prior-exam question, message 1009 with and without open exams, and the closing
// of the oldest exams beyond the configured number.
#include "ModuleTestHost.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinApp.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace open_study_test {

using module_test::TestHost;
using Journal = std::vector<std::string>;

// Compares whole entries, never parts of them. "study list Send 1732 " with nothing after the
// blank is therefore a different entry from "study list Send 1732 OPEN_NORMAL", and the tests
// below rely on telling the two apart.
bool Has(const Journal& journal, const std::string& entry)
{
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// Keeps the entries that begin with the prefix, in journal order, whatever text follows it. This
// is for entries whose tail the test does not want to spell out, where only their number counts.
Journal Starting(const Journal& journal, const std::string& prefix)
{
    // rfind with start position 0 can match only at the very front, so a prefix found later in an
    // entry does not count.
    Journal kept;
    for (const std::string& entry : journal)
        if (entry.rfind(prefix, 0) == 0)
            kept.push_back(entry);
    return kept;
}

// "yyyy-mm-dd" of the local day that many days before today.
CString DaysAgo(int days)
{
    // Goes back in whole steps of 86400 seconds and keeps the present time of day, which the text
    // then drops. The midnight that starts the day DaysAgo(3) names is thus three days plus the
    // hours of today in the past.
    std::time_t now = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
    std::tm local{};
    localtime_r(&now, &local);
    CString text;
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 1 become "2024-03-01".
    text.Format(L"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// An open answer of one study with one CT series, as the study list sends it.
IXMLDOMDocumentPtr OpenAnswer(const CString& uid, const CString& date, const wchar_t* responseAttributes)
{
    CString text;
    text.Format(L"<?xml version=\"1.0\"?><worklist><vol><volume_code>V</volume_code></vol>"
                L"<response status=\"SUCCESS\" %s><study><study_key>%s</study_key>"
                L"<study_instance_uid>%s</study_instance_uid><study_dttm>%s</study_dttm><modality>CT</modality>"
                L"<series><series_instance_uid>%s.1</series_instance_uid><modality>CT</modality><instance>"
                L"<sop_instance_uid>%s.1.1</sop_instance_uid><file_location>none.dcm</file_location></instance>"
                L"</series></study></response></worklist>",
                responseAttributes, static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(date),
                static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid));
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    return document;
}

// Runs a real module against the test host. The object set behind CVViewerObjectSet::Get() is
// shared by the tests of the process, while host and module are made anew for each test, so the
// shared part has to be reset by hand.
class OpenStudyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_test::App();
        host = std::make_unique<TestHost>();
        module_test::g_host = host.get();
        module_test::LookupAccess::Use(&module_test::HostLookup);
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        // Orders are cancelled before the records are released, then the settings that individual
        // tests change are put back: display mode, the number of exams to keep and the
        // related-exam flag. A setting left by an earlier test would otherwise decide how many
        // exams stay open here.
        objects.Loader().CancelOrders(13, nullptr, nullptr, nullptr);
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        objects.LayoutManager().SetDisplayMode(0);
        objects.LayoutManager().Studies().SetAutoCloseExam(5, 0);
        objects.LayoutManager().Core().SetOpenRelatedExamFlag(0);
        // A failed assertion here makes the framework skip the test body, so no test runs on a
        // module that did not start. The start leaves its own calls in the journal, which is why
        // the journal is emptied right after it.
        ASSERT_EQ(module_test::StartModule(*host, module, &sender), 1);
        TakeStandInCalls();
    }
    void TearDown() override
    {
        // The hook goes first: the tests install lambdas that hold references to locals of the
        // test body, and these are gone by now.
        CXMsgBox::SetAnswerHook(nullptr);
        // The module is destroyed while the host and the lookup are still in place. Only after
        // module.reset() are the lookup and g_host withdrawn, so the module can still reach them
        // during its own shutdown.
        module->Destroy();
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        // The data manager is left as a fresh one: loading not stopped.
        objects.DataManager().StartLoading(0);
        module.reset();
        module_test::LookupAccess::Use(nullptr);
        module_test::g_host = nullptr;
        TakeStandInCalls();
    }
    // Sends the document as a study list would, in the record's second field, and hands back the
    // module's result. The record lives only for this call, so an open that is put off until later
    // must not depend on it.
    int Open(UINT id, const IXMLDOMDocumentPtr& document)
    {
        ModuleMessageRecord record;
        record.originator = &sender;
        record.second = document;
        return module->Send(id, nullptr, &record);
    }
    CVDataManager& Data() { return CVViewerObjectSet::Get().DataManager(); }
    // Counts the loaded records with this study UID: 1 means loaded once, 0 not loaded, and more
    // than 1 that an open has built a duplicate.
    int RecordsOf(const CString& uid)
    {
        int records = 0;
        for (int i = 0; i < Data().GetLoadedStudyCount(); ++i)
            records += Data().GetLoadedStudy(i)->GetStudyUID() == uid ? 1 : 0;
        return records;
    }
    // The records go only once the loader has let go of their frames; the screens are emptied.
    void Forget()
    {
        CVViewerObjectSet::Get().Loader().StopLoading();
        module_test::ClearScreens();
        Data().ReleaseAll();
    }

    // Members are destroyed in reverse order, so the module would go before the host it works with
    // even without the explicit reset in TearDown.
    std::unique_ptr<TestHost> host;
    std::unique_ptr<CXQuenrrAdarov> module;
    // Passed by address as the originator of the messages; the tests never read its value.
    int sender = 0;
};

// Opens the same study with five kinds of answer and separates two effects: the exam is loaded in
// all five, but reaches the screen only for some. For a medium the open attribute must be exactly
// "T"; a small "t" or no attribute counts as no. An answer without the component attribute is
// shown without asking for it.
TEST_F(OpenStudyTest, AMediumAnswerIsShownOnlyWhenItAsksToBe)
{
    struct Case {
        const char* name;
        const wchar_t* attributes;
        bool shown;
    };
    const Case cases[] = {
        {"medium, open T", L"component=\"DICOMDIR\" open=\"T\"", true},
        {"medium, open F", L"component=\"DICOMDIR\" open=\"F\"", false},
        {"medium, open t (exact)", L"component=\"DICOMDIR\" open=\"t\"", false},
        {"medium without open", L"component=\"DICOMDIR\"", false},
        {"server answer", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        TakeStandInCalls();
        const int result = Open(1000, OpenAnswer(L"1.2.40", DaysAgo(1), c.attributes));
        const Journal journal = TakeStandInCalls();
        ASSERT_NE(Data().FindStudyByUID(L"1.2.40"), nullptr) << "the exam is added either way";
        EXPECT_EQ(module_test::IsOnScreen(L"1.2.40"), c.shown);
        // The result tells whether the exam was shown, not whether it was added: a medium with
        // open F yields 0 although its study is loaded.
        EXPECT_EQ(result, c.shown ? 1 : 0);
        // Forget has stopped the loader before this case, so a loading state of 1 must come from
        // this open.
        if (c.shown) {
            EXPECT_EQ(Data().IsLoading(), 1) << "the layout starts loading again";
        }
        // The audit entry is expected in the cases that stay off the screen too.
        EXPECT_TRUE(Has(journal, "study list Send 1732 OPEN_NORMAL"));
        EXPECT_TRUE(static_cast<bool>(host->server.lastVolumes)) << "the volumes reach the site profile";
    }
    // Without data nothing runs and nothing is audited; an unknown mode runs the common steps.
    EXPECT_EQ(module->Send(1000, nullptr, nullptr), 0);
    // The journal was taken at the end of the last case, so an entry found here could only come
    // from the message without data.
    EXPECT_FALSE(Has(TakeStandInCalls(), "study list Send 1732 OPEN_NORMAL"));
    ModuleMessageRecord record;
    record.second = OpenAnswer(L"1.2.41", DaysAgo(1), L"");
    // Mode 7 matches no way of opening: the result is 0 and no study is loaded, yet the audit
    // message is still sent, with an empty text after the number.
    EXPECT_EQ(module->OpenStudy(&record, 7), 0);
    EXPECT_TRUE(Has(TakeStandInCalls(), "study list Send 1732 "));
    EXPECT_EQ(Data().FindStudyByUID(L"1.2.41"), nullptr);
}

// Sets the host's limit in days and an exam date, then checks whether the question came and what
// the answer did. Declining must leave no trace: neither a loaded study nor an audit entry.
TEST_F(OpenStudyTest, PriorExamsAreAskedAboutBeforeAnythingIsBuilt)
{
    struct Case {
        const char* name;
        int limit;
        CString date;
        int answer; // the box's answer; 0 when it must not be asked
        int result;
        bool built;
    };
    // With a limit of 3, four days ago asks and yesterday does not. Three days ago asks as well,
    // because the date carries no time and its day began more than three days ago once midnight
    // has passed. A limit of 0 turns the question off even for 1990, and a date that cannot be
    // read as a real day, such as 2001-02-30, opens without asking.
    const Case cases[] = {
        {"older than the limit, Cancel", 3, DaysAgo(4), IDCANCEL, 1, false},
        {"older than the limit, OK", 3, DaysAgo(4), IDOK, 1, true},
        {"exactly the limit, asked after midnight", 3, DaysAgo(3), IDCANCEL, 1, false},
        {"within the limit", 3, DaysAgo(1), 0, 1, true},
        {"no limit never asks", 0, L"1990-01-01", 0, 1, true},
        {"an impossible day skips the question", 3, L"2001-02-30", 0, 1, true},
        {"an empty date skips the question", 3, L"", 0, 1, true},
        {"a text that is no date", 3, L"yesterday", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        TakeStandInCalls();
        host->server.priorLimit = c.limit;
        int asked = 0;
        CString text;
        // The hook counts the questions and keeps the text for the checks below. It refers to
        // locals of this loop pass, so each pass installs its own before opening.
        CXMsgBox::SetAnswerHook([&](const CString& shown, int type) {
            ++asked;
            text = shown;
            EXPECT_EQ(type, 0);
            // A question that should not have come is answered with OK, so the open carries on and
            // the count below is what reports it.
            return c.answer != 0 ? c.answer : IDOK;
        });
        // The result is 1 after Cancel as well. It cannot tell a declined open from a completed
        // one, hence the separate checks for the study and the audit entry.
        EXPECT_EQ(Open(1000, OpenAnswer(L"1.2.50", c.date, L"")), c.result);
        EXPECT_EQ(asked, c.answer != 0 ? 1 : 0);
        if (asked != 0) {
            EXPECT_EQ(text, L"This is prior exams. Do you want to open anyway?");
        }
        EXPECT_EQ(Data().FindStudyByUID(L"1.2.50") != nullptr, c.built);
        const Journal journal = TakeStandInCalls();
        EXPECT_EQ(Has(journal, "study list Send 1732 OPEN_NORMAL"), c.built) << "a declined open writes no audit";
    }
}

// An open asks the user (or waits for a file's header) with the message loop running: an open
// asked for meanwhile is not run inside it but once it has ended, as its own open.
TEST_F(OpenStudyTest, AnOpenAskedForWhileAnotherRunsWaitsForItsEnd)
{
    Forget();
    TakeStandInCalls();
    // With a limit of 3, the first study at four days old brings up the question and the second at
    // one day old does not. The question is therefore asked once in all, and it is the moment at
    // which the second open arrives.
    host->server.priorLimit = 3;
    int asked = 0;
    int nested = -1;
    bool builtMeanwhile = true;
    CXMsgBox::SetAnswerHook([&](const CString&, int) {
        // Only the first question starts the second open; a further question would otherwise start
        // yet another one from inside the hook.
        if (++asked == 1) {
            // An open that has to wait returns 0 at once. Whether its study exists is noted here,
            // still inside the question, because after the outer call the study will have been
            // built.
            nested = Open(1000, OpenAnswer(L"1.2.61", DaysAgo(1), L""));
            builtMeanwhile = Data().FindStudyByUID(L"1.2.61") != nullptr;
        }
        return IDOK;
    });
    // The result belongs to the first open alone. By the time this call returns, the waiting open
    // has run too, which the checks on the second study depend on.
    EXPECT_EQ(Open(1000, OpenAnswer(L"1.2.60", DaysAgo(4), L"")), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(builtMeanwhile);
    // The second open ran after the first: its study is the one on the screen.
    ASSERT_NE(Data().FindStudyByUID(L"1.2.61"), nullptr);
    EXPECT_TRUE(module_test::IsOnScreen(L"1.2.61"));
    EXPECT_FALSE(module_test::IsOnScreen(L"1.2.60"));
}

// Fills the list of opened exams by hand with seven keys, K0 being the oldest, and lets 1307 or
// 1311 trim it to the configured number. What stays is compared as an ordered list, so a change of
// order fails as well as a wrong exam closed.
TEST_F(OpenStudyTest, TheOldestExamsBeyondTheLimitCloseFromTheLastOfThemToTheFirst)
{
    struct Case {
        const char* name;
        int displayMode;
        UINT message;
        int limit;
        std::vector<CString> kept;
    };
    const std::vector<CString> all = {L"K0", L"K1", L"K2", L"K3", L"K4", L"K5", L"K6"};
    // Seven exams with a limit of 5 close K0 and K1 and keep K2 to K6; a limit of 4 closes K0 to
    // K2. A limit of -1 or one equal to the number of exams closes nothing.
    const Case cases[] = {
        {"seven exams, five kept", 0, 1307, 5, {all.begin() + 2, all.end()}},
        {"multi-patient display removes them", 1, 1307, 5, {all.begin() + 2, all.end()}},
        {"no limit", 0, 1307, -1, all},
        {"within the limit", 0, 1307, 7, all},
        {"batch of 1311 always sends", 1, 1311, 4, {all.begin() + 3, all.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        for (const CString& key : all) {
            // A record with a key and a UID and no series is enough here, since the exams are only
            // listed and closed, never laid out.
            const CString text = L"<study><study_instance_uid>" + key + L"</study_instance_uid><study_key>" + key +
                                 L"</study_key></study>";
            IXMLDOMDocumentPtr element = CreateEmptyXMLDocument(FALSE);
            element->loadXML(text);
            // Loading and opening are two separate lists. The record joins the loaded studies, and
            // registering its key puts it among the opened ones, where the order of registration
            // sets which exam is the oldest.
            Data().AddLoadedStudy(new CVDataStudyInfo(element->GetdocumentElement(), 0));
            Data().RegisterOpenedStudy(key);
        }
        CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
        layout.SetDisplayMode(c.displayMode);
        layout.Studies().SetAutoCloseExam(c.limit, 0);
        // A 1009 without data opens nothing but sets the batch flag to 0. The final check for 1
        // then proves that the message under test ended the batch; without this step it could pass
        // on a flag that was already 1.
        module->Send(1009, nullptr, nullptr);
        ASSERT_EQ(module->GetBatchStartFlag(), 0);
        TakeStandInCalls();
        ModuleMessageRecord record;
        record.second = CreateEmptyXMLDocument(FALSE);
        const int result = module->Send(c.message, nullptr, &record);
        // 1311 with a document answers 2 and 1307 answers 0, whether or not exams were closed.
        // Without a record 1311 answers 0, as the last line of the test shows.
        EXPECT_EQ(result, c.message == 1311 ? 2 : 0);
        const Journal journal = TakeStandInCalls();
        // The oldest leave the opened exams; the newest stay in their order.
        std::vector<CString> kept;
        for (int i = 0; i < Data().GetOpenedStudyCount(); ++i)
            kept.push_back(Data().GetStudyKeyAt(i));
        EXPECT_EQ(kept, c.kept);
        // One removed key is expected for each closed exam: with five of seven kept, exactly two
        // entries.
        EXPECT_EQ(Starting(journal, "CVSysHotKeyActionProcessor::RemoveStudyKey").size(), all.size() - c.kept.size());
        // Every close is reported: by the exam's own close, or by the multi-patient batch end.
        const bool report = c.kept.size() < all.size();
        EXPECT_EQ(Has(journal, "study list Send 1712"), report);
        EXPECT_EQ(module->GetBatchStartFlag(), 1) << "a batch ends";
    }
    EXPECT_EQ(module->Send(1311, nullptr, nullptr), 0);
}

// Message 1009 acts by what is open. With no exam open it works like a normal open, audit entry
// included; with one open it attaches the answered study to the current exam. Either way it sets
// the batch flag to 0, and 1307 brings it back to 1.
TEST_F(OpenStudyTest, AddingToTheOpenExamsOpensTheFirstAndClearsTheBatchFlag)
{
    ASSERT_EQ(module->GetBatchStartFlag(), 1);
    EXPECT_EQ(Open(1009, OpenAnswer(L"1.2.60", DaysAgo(1), L"")), 1);
    EXPECT_NE(Data().FindStudyByUID(L"1.2.60"), nullptr) << "opened in mode 0";
    EXPECT_TRUE(Has(TakeStandInCalls(), "study list Send 1732 OPEN_NORMAL"));
    EXPECT_EQ(module->GetBatchStartFlag(), 0);

    // With an exam open the answered study joins it as a chosen related exam, laid out beside
    // it: a record of its own, no second exam.
    module->Send(1307, nullptr, nullptr);
    ASSERT_EQ(module->GetBatchStartFlag(), 1);
    TakeStandInCalls();
    EXPECT_EQ(Open(1009, OpenAnswer(L"1.2.61", DaysAgo(1), L"")), 1);
    EXPECT_EQ(module->GetBatchStartFlag(), 0);
    CVDataStudyInfo* current = Data().FindLoaded(L"1.2.60");
    ASSERT_NE(current, nullptr);
    // The added study is loaded but not counted as opened: two records now exist, while the opened
    // list still holds only 1.2.60.
    EXPECT_EQ(Data().GetOpenedStudyCount(), 1);
    EXPECT_EQ(RecordsOf(L"1.2.61"), 1);
    const CVDataStudyInfo* related = current->GetRelatedExam(CString(L"1.2.61"));
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(related->GetSelectedFlag(), 1);
    EXPECT_EQ(related->GetBookmark(), 1);
    // The shared group ID ties the related exam to the current one, so both sides must carry the
    // same value.
    EXPECT_EQ(related->Record().GetStudyGroupID(), current->Record().GetStudyGroupID());
    EXPECT_TRUE(module_test::HoldsImageSetOf(L"1.2.61"));
    // The single-study form for a study already loaded builds no second record.
    EXPECT_EQ(Open(1009, OpenAnswer(L"1.2.61", DaysAgo(1), L"")), 1);
    // The batch flag is still 0 from the previous 1009, so this one takes the single-study form.
    // It finds 1.2.61 loaded and reuses that record, and 1.2.60 stays the current study.
    EXPECT_EQ(RecordsOf(L"1.2.61"), 1);
    EXPECT_EQ(Data().GetCurrentStudyUID(), CString(L"1.2.60"));
}

// Answers added to the open exams that are empty, cut short or odd: nothing opened twice,
// the current study kept, in the single-study and the every-response form.
TEST_F(OpenStudyTest, OddAnswersAddedToTheOpenExamsKeepTheCurrentStudy)
{
    // Minimal series without a file location: one of images, and one of modality PR, which holds
    // presentation states only.
    const CString series = L"<series><series_instance_uid>S.1</series_instance_uid><modality>CT</modality>"
                           L"<instance><sop_instance_uid>S.1.1</sop_instance_uid></instance></series>";
    const CString pr = L"<series><series_instance_uid>P.1</series_instance_uid><modality>PR</modality>"
                       L"<instance><sop_instance_uid>P.1.1</sop_instance_uid></instance></series>";
    // Wraps the content in a successful response of its own, with uid as both key and study UID.
    // Two calls in one worklist thus give two responses, which is what the every-response form has
    // to walk through.
    const auto study = [&](const wchar_t* uid, const CString& content) {
        return L"<response status=\"SUCCESS\"><study><study_key>" + CString(uid) + L"</study_key><study_instance_uid>" +
               CString(uid) + L"</study_instance_uid>" + content + L"</study></response>";
    };
    struct Case {
        const char* name;
        CString answer;
        const wchar_t* added;  // a study the every-response form must have loaded
        const wchar_t* passed; // and one it must have passed over
    };
    // Entries that leave out added or passed get null there, and the matching check is skipped.
    // Broken answers have neither: for them only the unchanged current study and the absence of
    // duplicates count.
    const Case cases[] = {
        {"no response", L"<worklist/>", nullptr},
        {"no successful response", L"<worklist><response status=\"FAIL\"><study/></response></worklist>", nullptr},
        {"cut short", L"<worklist><response status=\"SUCCESS\"><study><study_key>", nullptr},
        {"study without UID or key",
         L"<worklist><response status=\"SUCCESS\"><study>" + series + L"</study></response></worklist>", nullptr},
        {"series without UID",
         L"<worklist>" + study(L"2.1", L"<series><modality>CT</modality></series>") + L"</worklist>", nullptr},
        {"unknown elements", L"<worklist><odd/>" + study(L"2.2", L"<odd>1</odd>" + series) + L"<response/></worklist>",
         L"2.2"},
        {"the same study twice",
         L"<worklist>" + study(L"2.3", series) + L"<response status=\"SUCCESS\"/>" + study(L"2.3", series) +
             L"</worklist>",
         L"2.3"},
        {"presentation states only, then a study",
         L"<worklist>" + study(L"2.4", pr) + study(L"2.5", series) + L"</worklist>", L"2.5", L"2.4"},
    };
    ASSERT_EQ(Open(1000, OpenAnswer(L"1.2.60", DaysAgo(1), L"")), 1);
    // The every-response form first: the single form keeps a record of whatever it finds.
    for (int every : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (every != 0 ? ", every response" : ", first response"));
            // 1307 sets the batch flag to 1, and the next 1009 then goes through every response.
            // Without it the flag stays 0 from the 1009 before and only the first response is
            // used.
            if (every != 0)
                module->Send(1307, nullptr, nullptr);
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            document->loadXML(c.answer);
            Open(1009, document);
            EXPECT_EQ(Data().GetCurrentStudyUID(), CString(L"1.2.60"));
            EXPECT_EQ(Data().GetOpenedStudyCount(), 1);
            // Studies pile up over the cases, as nothing is forgotten between them. Every record
            // loaded so far is checked again, so a duplicate made by any earlier answer shows up
            // too.
            for (int i = 0; i < Data().GetLoadedStudyCount(); ++i)
                EXPECT_EQ(RecordsOf(Data().GetLoadedStudy(i)->GetStudyUID()), 1);
            if (every != 0 && c.added != nullptr) {
                EXPECT_NE(Data().FindLoaded(c.added), nullptr);
            }
            if (every != 0 && c.passed != nullptr) {
                EXPECT_EQ(Data().FindLoaded(c.passed), nullptr);
            }
        }
    }
}

// The parent of a prior made current, then the answered studies already open shown by mode.
TEST_F(OpenStudyTest, TheParentStudyAndTheAnsweredOpenStudiesReachTheScreen)
{
    // Mode 1 is the only one of these that keeps the answered study off the screen; an unknown
    // mode such as "x" behaves like 0 and 2.
    const struct {
        const wchar_t* mode;
        bool shown;
    } cases[] = {{L"0", true}, {L"2", true}, {L"x", true}, {L"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.mode).GetString());
        Forget();
        ASSERT_EQ(Open(1000, OpenAnswer(L"1.2.90", DaysAgo(2), L"")), 1);
        ASSERT_EQ(Open(1000, OpenAnswer(L"1.2.91", DaysAgo(1), L"")), 1);
        // The second open has taken the place of the first, so 1.2.90 is loaded but holds no
        // images on screen. Without this the later check could pass on images that were there all
        // along.
        ASSERT_FALSE(module_test::HoldsImageSetOf(L"1.2.90"));
        TakeStandInCalls();
        // The parent named is the current study: nothing changes before the answered studies.
        CString text;
        // The answered study is named by key and UID alone, without series. What appears on the
        // screen must therefore come from the record loaded earlier.
        text.Format(L"<worklist><response_ex><parent_study_key>1.2.91</parent_study_key></response_ex>"
                    L"<response status=\"SUCCESS\"><study mode=\"%s\"><study_key>1.2.90</study_key>"
                    L"<study_instance_uid>1.2.90</study_instance_uid></study></response></worklist>",
                    c.mode);
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(text);
        EXPECT_EQ(Open(1768, document), 0);
        EXPECT_TRUE(Has(TakeStandInCalls(), "study list Request 1557"));
        EXPECT_EQ(Data().GetCurrentStudyUID(), CString(L"1.2.91"));
        EXPECT_EQ(module_test::HoldsImageSetOf(L"1.2.90"), c.shown);
    }
    // A parent other than the current study becomes current.
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    // No response is included, so only the naming of the parent can make the change. The loop's
    // last pass left both studies loaded with 1.2.91 current, which makes 1.2.90 a different
    // parent.
    document->loadXML(L"<worklist><response_ex><parent_study_key>1.2.90</parent_study_key></response_ex></worklist>");
    Open(1768, document);
    EXPECT_EQ(Data().GetCurrentStudyUID(), CString(L"1.2.90"));
    EXPECT_EQ(module->Send(1768, nullptr, nullptr), 0);
}

// The related exams an answer lists are opened by request, each key once.
TEST_F(OpenStudyTest, ListedRelatedExamsOpenByRequest)
{
    // Opens one exam and attaches a second to it as a related exam through 1009, which needs the
    // batch flag that 1307 sets.
    ASSERT_EQ(Open(1000, OpenAnswer(L"1.2.95", DaysAgo(2), L"")), 1);
    module->Send(1307, nullptr, nullptr);
    ASSERT_EQ(Open(1009, OpenAnswer(L"1.2.96", DaysAgo(3), L"")), 1);
    CVDataStudyInfo* exam = Data().FindLoaded(L"1.2.95")->GetRelatedExam(CString(L"1.2.96"));
    ASSERT_NE(exam, nullptr);
    // Attaching the exam has already set its bookmark. It is cleared here so that a 1 found later
    // can come only from the 1008 below.
    exam->SetBookmark(0);
    // Makes the study list answer request 1557 with 1, and the log is cleared next so that the
    // count of triggers covers this message alone.
    host->studyList.answers[1557] = 1;
    host->log.tags.clear();
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    // 1.2.96 is loaded and 1.2.99 is not. The second key must produce neither a trigger nor a
    // record, which leaves exactly one trigger for the two keys listed.
    document->loadXML(L"<worklist><response_ex><study_key>1.2.96</study_key><study_key>1.2.99</study_key>"
                      L"</response_ex></worklist>");
    Open(1008, document);
    // One related-exam trigger, for the loaded exam only.
    EXPECT_EQ(std::count(host->log.tags.begin(), host->log.tags.end(), "[OPEN_RELATED]"), 1);
    EXPECT_EQ(exam->GetBookmark(), 1) << "the loaded exam is marked opened";
    EXPECT_EQ(Data().FindLoaded(L"1.2.99"), nullptr);
    host->studyList.answers.erase(1557);
}

TEST_F(OpenStudyTest, AStudyOpenedAgainIsClosedFirstWhenTheStudyListAsks)
{
    // The study list's answer to request 2001 decides: 1 closes the loaded study before it is
    // opened again, 0 leaves it in place. Both ways end with a single record.
    for (int applies : {0, 1}) {
        SCOPED_TRACE(applies);
        Forget();
        host->studyList.answers[2001] = applies;
        ASSERT_EQ(Open(1000, OpenAnswer(L"1.2.80", DaysAgo(1), L"")), 1);
        TakeStandInCalls();
        EXPECT_EQ(Open(1000, OpenAnswer(L"1.2.80", DaysAgo(1), L"")), 1);
        const Journal journal = TakeStandInCalls();
        EXPECT_TRUE(Has(journal, "study list Request 2001"));
        // The two removals in the order they are expected. The journal is filtered down to them
        // and compared as a sequence, so a swapped or repeated removal fails as well.
        const Journal closing = {"CVVolumeMeasureManager::RemoveStudy", "CVTICManager::RemoveStudy"};
        Journal seen;
        for (const std::string& entry : journal)
            if (std::find(closing.begin(), closing.end(), entry) != closing.end())
                seen.push_back(entry);
        EXPECT_EQ(seen, applies != 0 ? closing : Journal{});
        EXPECT_EQ(Data().GetLoadedStudyCount(), 1) << "one record for the study";
    }
}

// Sends the same kind of answer under each message and looks for the one effect that tells the
// operations apart: the study on the screen, or the word after 1732 in the audit entry.
TEST_F(OpenStudyTest, EachOpenMessageReachesItsOperation)
{
    struct Case {
        UINT id;
        int result;
        const char* entry; // null where the study is laid out on screen
    };
    const Case cases[] = {
        {1007, 1, nullptr},
        {1538, 1, nullptr},
        {1966, 1, nullptr},
        {1330, 0, "study list Send 1732 OPEN_NORMAL"},
        {1008, 0, "study list Send 1732 OPEN_ADD_RELATED"},
        {1005, 0, "study list Send 1732 OPEN_COMPLEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Forget();
        // Clears the current study as well, so that each message starts with no exam to attach to
        // and the order of the table does not matter.
        Data().SetCurrentStudyUID(CString());
        TakeStandInCalls();
        EXPECT_EQ(Open(c.id, OpenAnswer(L"1.2.70", DaysAgo(1), L"")), c.result);
        if (c.entry != nullptr) {
            EXPECT_TRUE(Has(TakeStandInCalls(), c.entry));
        } else {
            EXPECT_TRUE(module_test::IsOnScreen(L"1.2.70"));
        }
    }
    // 1306 reads the answer's studies without laying them out.
    Forget();
    EXPECT_EQ(Open(1306, OpenAnswer(L"1.2.71", DaysAgo(1), L"")), 1);
    EXPECT_NE(Data().FindStudyByUID(L"1.2.71"), nullptr);
    EXPECT_FALSE(module_test::IsOnScreen(L"1.2.71"));
    EXPECT_EQ(module->Send(1966, nullptr, nullptr), 0);
    EXPECT_EQ(module->Send(1768, nullptr, nullptr), 0);
    // An open answer is no export document's path: the series messages add nothing.
    const int loaded = Data().GetLoadedStudyCount();
    for (UINT id : {1304u, 1305u})
        EXPECT_EQ(Open(id, OpenAnswer(L"1.2.72", DaysAgo(1), L"")), 1) << id;
    EXPECT_EQ(Data().GetLoadedStudyCount(), loaded);
}

} // namespace open_study_test
