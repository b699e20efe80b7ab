// The report reader against a fake study-list module that answers from canned documents; the
// answers pass xmllint, the requests are read back with xmllint's XPath.
#include "api/wlreport/WLReportImplBase.h"

#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XTime.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/WorklistMsg.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using corbant::CWLReportImplBase;

namespace {

// Answers 1509 by the request's object and action; records each request's text.
class FakeWorklistModule : public IXCommonModule {
public:
    // The request is recorded before the answer is looked up, so a test can inspect a form that
    // has no canned answer. Such a form returns 0, and an id other than 1509 returns -1.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id != 1509)
            return -1;
        auto* message = static_cast<_WORKLIST_MSG*>(data);
        IXMLDOMNodePtr request = SelectSingleNode(message->request, L"worklist/request");
        const CString form = GetAttributeText(request, L"object") + L"/" + GetAttributeText(request, L"action");
        requests[CStringA(form).GetString()] = CStringA(message->request->Getxml()).GetString();
        windows.push_back(message->context);
        const auto it = answers.find(CStringA(form).GetString());
        if (it == answers.end())
            return 0;
        message->answer->loadXML(CString(it->second.c_str()));
        // The answer document is filled even when result is 0, so a test can make a load fail by
        // return value alone.
        return result;
    }
    // The id is recorded first, so tests can check what was asked and in which order. The type
    // behind out depends on the id: int for 1947, CString for 1971. Other ids leave it untouched.
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        asked.push_back(id);
        if (id == 1947)
            *static_cast<int*>(out) = mode;
        if (id == 1971)
            *static_cast<CString*>(out) = L"LIC-77";
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 0; }

    std::map<std::string, std::string> answers;
    std::map<std::string, std::string> requests;
    std::vector<void*> windows;
    std::vector<UINT> asked;
    int result = 1;
    int mode = 0;
};

// Only the country and the two server texts vary between tests. Empty texts leave the standard
// captions in place, and "US" is a country for which "~" becomes a line break.
class FakeServerInfo : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    CString GetCountryCode() override { return country; }
    CString GetServerText(int number) override { return number == 1 ? title : number == 2 ? words : CString(); }

    CString country = L"US";
    CString title;
    CString words;
};

// Values are pasted in unescaped, so callers pass text that is already XML, such as "c&quot;d".
// The map holds one value per name and writes the elements in name order.
std::string ReportInfo(const std::string& key, const std::map<std::string, std::string>& fields)
{
    std::string xml = "<report_info><report_key>" + key + "</report_key>";
    for (const auto& [name, value] : fields)
        xml += "<" + name + ">" + value + "</" + name + ">";
    return xml + "</report_info>";
}

// The lookup text is the key list, joined with "|". An empty asc leaves the attribute out instead
// of writing an empty one.
std::string StudyAnswer(const std::string& lookup, const std::string& asc, const std::string& studyInfo,
                        const std::string& reports)
{
    const std::string ascAttr = asc.empty() ? "" : " asc=\"" + asc + "\"";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><worklist><response><study><lookup_report" + ascAttr + ">" +
           lookup + "</lookup_report><study_info>" + studyInfo + "</study_info>" + reports +
           "</study></response></worklist>";
}

// Each test gets fresh fakes. A test sets the answer first and then builds a reader, which finds
// the fakes through the global lookups.
class WLReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        lookups.SetGlobal(hostobject::kGlobalStudyListModule, &module);
        lookups.SetGlobal(hostobject::kGlobalInfoFromServer, &info);
        folder = fs::path(PELIDOR_TEST_TMP) / "WLReport";
        fs::create_directories(folder);
        // The time format and separator are static members, so they are set before each test. The
        // expected dates, such as "1980-01-02", depend on them.
        CXTime::g_timeFormat = ZELTO_TIME_YMD;
        CXTime::g_strDateSep = L"-";
    }
    // Also checks that the canned answer is well-formed, so a typing error in a test shows up here
    // and not as an empty text from the reader.
    void Answer(const std::string& answer)
    {
        module.answers["REPORT/SEARCH"] = answer;
        const fs::path file = folder / "answer.xml";
        // The unnamed stream is destroyed at the end of this statement, which writes the file out
        // before xmllint opens it.
        std::ofstream(file) << answer;
        EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0) << answer;
    }
    // Evaluates the XPath on the last request recorded for the form. A form that was not sent
    // gives an empty file. Trailing newlines from the tool are stripped so that results compare as
    // plain texts.
    std::string RequestXPath(const std::string& form, const std::string& xpath)
    {
        const fs::path file = folder / "request.xml";
        std::ofstream(file) << module.requests[form];
        std::string text;
        testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file), &text);
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    ScopedLookups lookups;
    FakeWorklistModule module;
    FakeServerInfo info;
    fs::path folder;
};

// Converts to a narrow std::string so that gtest compares and prints the value. The result owns
// its characters, because the temporary is gone after the return.
std::string Text(const CString& text)
{
    return CStringA(text).GetString();
}

} // namespace

// Key order with and without "asc", and the composition order of the saved report.
TEST_F(WLReport, KeyOrderAndComposition)
{
    // Just a capital "T" reverses the composed order; "t" gives the same result as no attribute.
    // The current key stays "A" and the last key stays "C" in each case.
    const struct {
        const char* asc;
        const char* current;
        const char* last;
        const char* composed;
    } cases[] = {
        {"T", "A", "C", "\ntC\n\n\ntB\n\n\ntA\n\n"},
        {"", "A", "C", "\ntA\n\n\ntB\n\n\ntC\n\n"},
        {"t", "A", "C", "\ntA\n\n\ntB\n\n\ntC\n\n"},
    };
    for (const auto& c : cases) {
        std::string reports;
        // The type "other" keeps conclusion handling out of the composition, so each body is
        // exactly its report_text. Without an alink_key each report counts as a main one and gets
        // "\n" as its header.
        for (const char* k : {"A", "B", "C"})
            reports += ReportInfo(k, {{"report_type", "other"}, {"report_text", std::string("t") + k}});
        Answer(StudyAnswer("A|B|C", c.asc, "<study_stat>240</study_stat>", reports));
        CWLReportImplBase reader;
        ASSERT_EQ(reader.LoadReport(nullptr, L"S1", nullptr), 1);
        EXPECT_EQ(Text(reader.GetCurReportKey()), c.current) << c.asc;
        EXPECT_EQ(Text(reader.GetReportKey()), c.last) << c.asc;
        // An unknown type is read from report_text; the composition walks every key.
        struct Composer : CWLReportImplBase {
            // The derived struct makes LoadSavedReport callable, so the raw composition is
            // compared before GetSavedReport trims its outer line breaks.
            CString Compose() { return LoadSavedReport(0); }
        } composer;
        composer.LoadReport(nullptr, L"S1", nullptr);
        EXPECT_EQ(Text(composer.Compose()), c.composed) << c.asc;
    }
}

TEST_F(WLReport, LastAddendumKey)
{
    // The answer has no report elements, so these keys come from the lookup list alone. "a"
    // matches the listed "A" regardless of case, and an empty key gives an empty result.
    Answer(StudyAnswer("A|B|C", "", "", ""));
    CWLReportImplBase reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    EXPECT_EQ(Text(reader.GetLastAddendumReportKey(L"a")), "B");
    EXPECT_EQ(Text(reader.GetLastAddendumReportKey(L"B")), "A");
    EXPECT_EQ(Text(reader.GetLastAddendumReportKey(L"")), "");
}

// The status rule and the texts each status and type give.
TEST_F(WLReport, StatusesAndTypes)
{
    // The first three rows show the status rule: 240 with addendum status 251 reads as 251, 240
    // with "0" stays 240, and 230 is not replaced by 251. The other rows vary the type or use a
    // hidden status.
    const struct {
        const char* stat;
        const char* addendum;
        const char* type;
        const char* expectStat;
        const char* reading;
        const char* conclusion;
    } cases[] = {
        {"240", "0", "text", "240", "", ""},
        {"240", "251", "text", "251", "Find", "Conc"},
        {"230", "251", "text", "230", "Find", "Conc"},
        {"220", "", "TEXT/VOICEREC", "220", "Find", "Conc"},
        {"250", "", "text", "250", "", ""},
        {"340", "", "text/xml", "340", "", "Stored"},
        {"230", "", "text/xml", "230", "Find", "Stored"},
        {"230", "", "text/html", "230", "", ""},
        {"230", "", "s", "230", "", ""},
        {"230", "", "", "230", "Find", "Stored"},
        {"320", "", "application/msword", "320", "Find\n====== [Conclusion] ======\nConc", ""},
        {"230", "", "unknown/kind", "230", "Plain", "Stored"},
    };
    for (const auto& c : cases) {
        const std::string info = std::string("<study_stat>") + c.stat + "</study_stat><addendum_stat>" + c.addendum +
                                 "</addendum_stat>";
        // The report contents are the same in each row, so differences come from type and status.
        // For "text", the buffer loses its two dots, is cut at the title and trimmed to "Find",
        // while "Conc" is what follows the title.
        Answer(StudyAnswer("R1", "", info,
                           ReportInfo("R1", {{"report_type", c.type},
                                             {"report_text_buffer", "..Find\n====== [Conclusion] ======\nConc"},
                                             {"report_text", "Plain"},
                                             {"conclusion", "Stored"}})));
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S", nullptr);
        const std::string label = std::string(c.stat) + " " + c.type;
        EXPECT_EQ(Text(reader.GetStudyStat()), c.expectStat) << label;
        EXPECT_EQ(Text(reader.GetReading(nullptr)), c.reading) << label;
        EXPECT_EQ(Text(reader.GetConclusion(nullptr, 0)), c.conclusion) << label;
        // Mode 1 skips the type and status rules, so even the Html, Word and hidden rows give
        // "Stored".
        EXPECT_EQ(Text(reader.GetConclusion(nullptr, 1)), "Stored") << label;
    }
}

// A report text ending in the title line gets the stored conclusion once, after the title.
TEST_F(WLReport, SavedReportWithStoredConclusion)
{
    // The text stops right after the title line, so ConclusionAfterTitle finds nothing and
    // "Normal" is appended without a second title. The composition is
    // "\nFindings\n...\nNormal\n\n" before trimming.
    Answer(StudyAnswer("R1", "", "<study_stat>240</study_stat>",
                       ReportInfo("R1", {{"report_type", "text"},
                                         {"report_text", "Findings\n====== [Conclusion] ======\n"},
                                         {"conclusion", "Normal"}})));
    CWLReportImplBase reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    EXPECT_EQ(Text(reader.GetSavedReport(nullptr)), "Findings\n====== [Conclusion] ======\nNormal");
    // At status 240 both getters split the composed text at its title, so they also check that the
    // appended conclusion can be separated again.
    EXPECT_EQ(Text(reader.GetReading2(nullptr)), "Findings");
    EXPECT_EQ(Text(reader.GetConclusion2(nullptr, 0)), "Normal");
}

// A main report and its addendum: the addendum caption carries the reviser or approver.
TEST_F(WLReport, AddendumCaption)
{
    // "M" has no alink_key and is listed first, so the caption stands before the addendum's body.
    // "D" has an approver and no reviser, so the name and time come from the approver fields.
    Answer(StudyAnswer("M|D", "", "<study_stat>240</study_stat>",
                       ReportInfo("M", {{"report_type", "other"}, {"report_text", "Main"}}) +
                           ReportInfo("D", {{"report_type", "other"},
                                            {"report_text", "Later"},
                                            {"alink_key", "5"},
                                            {"approver_key", "9"},
                                            {"approver_name", "Kim^Lee"},
                                            {"approval_dttm", "2024-05-06 07:08:09"}})));
    struct Composer : CWLReportImplBase {
        CString Compose() { return LoadSavedReport(0); }
    } reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    const std::string composed = Text(reader.Compose());
    // Position 0 shows that nothing precedes the main text. Of the three line breaks after "Main",
    // two end that report and one starts the addendum. The time is compared by its date alone.
    EXPECT_EQ(composed.find("\nMain\n\n\n[ Addendum Report Added by Kim Lee at 2024-05-06"), 0u) << composed;
    EXPECT_NE(composed.find("Later\n\n"), std::string::npos) << composed;
}

// "~" becomes CR LF except for KR, JP and VN in any case; a local title replaces the standard
// one unless it is the same title.
TEST_F(WLReport, TildeAndLocalisedTitles)
{
    // The "JP" row replaces the title because it does not start the text. The "VN" title differs
    // from the standard one just in case, so the standard wording stays.
    const struct {
        const char* country;
        const char* title;
        const char* expect;
    } cases[] = {
        {"US", "", "a\r\nb\n====== [Conclusion] ======\nc"},
        {"kr", "", "a~b\n====== [Conclusion] ======\nc"},
        {"JP", "== [Fazit] ==", "a~b\n== [Fazit] ==\nc"},
        {"VN", "====== [conclusion] ======", "a~b\n====== [Conclusion] ======\nc"},
    };
    for (const auto& c : cases) {
        // Country and title are set before the reader is built, so each row gets a reader that
        // sees just its own settings.
        info.country = c.country;
        info.title = c.title;
        Answer(StudyAnswer("R", "", "<study_stat>230</study_stat>",
                           ReportInfo("R", {{"report_type", "x"}, {"report_text", "a~b\n====== [Conclusion] ======\nc"}})));
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S", nullptr);
        EXPECT_EQ(Text(reader.GetLastReport(nullptr)), c.expect) << c.country;
    }
}

// Every getter reads its element; names, comments, dates and sex are rewritten.
TEST_F(WLReport, FieldGetters)
{
    // K2 is the default report because it is the last key in the list. The study date cannot be
    // parsed and must read as empty.
    Answer(StudyAnswer("K1|K2", "",
                       "<patient_name>Doe^John</patient_name><study_comments>a\\b</study_comments>"
                       "<patient_birth_dttm>19800102</patient_birth_dttm><study_dttm>not a date</study_dttm>"
                       "<patient_id>P1</patient_id><institution>Inst</institution><patient_sex>O</patient_sex>"
                       "<folder_lock><root_folder>F</root_folder></folder_lock>",
                       ReportInfo("K1", {{"dictator_name", "A^B"}}) +
                           ReportInfo("K2", {{"dictator_name", "C^D"},
                                             {"last_read_dttm", "2020-03-04 05:06:07"},
                                             {"owner_typ", "T"}})));
    CWLReportImplBase reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    EXPECT_EQ(Text(reader.GetPatientName()), "Doe John");
    // In these literals the stored comment is a\b and the expected one is a\\b: the getter doubles
    // the backslash.
    EXPECT_EQ(Text(reader.GetStudyComment()), "a\\\\b");
    EXPECT_EQ(Text(reader.GetPatientBirthDay()), "1980-01-02");
    EXPECT_EQ(Text(reader.GetStudyDttm()), "");
    EXPECT_EQ(Text(reader.GetFolderName()), "F");
    // The argument makes no difference: two different keys give the same institution.
    EXPECT_EQ(Text(reader.GetInstitution(L"any")), "Inst");
    EXPECT_EQ(Text(reader.GetInstitution(L"other")), "Inst");
    EXPECT_EQ(Text(reader.GetDictatorName(nullptr)), "C D");
    EXPECT_EQ(Text(reader.GetDictatorName(L"K1")), "A B");
    // An empty key is not a null key here: null selects the default report, while an empty one
    // finds nothing.
    EXPECT_EQ(Text(reader.GetDictatorName(L"")), "");
    EXPECT_EQ(Text(reader.GetReportOwnerType(nullptr)), "T");
    // rfind with position 0 is a prefix test, so the time's format is left open.
    EXPECT_EQ(Text(reader.GetLatestReadDttm(nullptr)).rfind("2020-03-04", 0), 0u);
    EXPECT_EQ(Text(reader.GetPatientSex()), "O");
}

// With the profile's "p" = "T" only "M" reads as male, "F" as female, others as given.
TEST_F(WLReport, SexWithProfile)
{
    module.answers["PROFILE/SYS_PROFILES"] = "<worklist><response><p>T</p></response></worklist>";
    // The letters are compared with their case: "F" is translated, "f" is returned unchanged.
    for (const auto& [sex, expect] : std::map<std::string, std::string>{
             {"F", "Perempuan"}, {"M", "Laki-laki"}, {"", ""}, {"O", "O"}, {"f", "f"}}) {
        Answer(StudyAnswer("R", "", "<patient_sex>" + sex + "</patient_sex>", ""));
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S", nullptr);
        EXPECT_EQ(Text(reader.GetPatientSex()), expect) << sex;
    }
}

// The requests carry the forms' elements; the window travels in the record.
TEST_F(WLReport, RequestsCarryTheirElements)
{
    // The fake keeps requests as strings, so they can be read after the block has destroyed the
    // reader. The apostrophe in the study key must arrive unchanged.
    Answer(StudyAnswer("R", "", "", ""));
    int window = 0;
    {
        CWLReportImplBase reader;
        reader.LoadReport(&window, L"ST'1", L"");
    }
    EXPECT_EQ(RequestXPath("REPORT/SEARCH", "string(/worklist/request/study/study_key)"), "ST'1");
    // An empty root folder leaves the folder_lock element out altogether; the second reader below
    // passes a path and gets one.
    EXPECT_EQ(RequestXPath("REPORT/SEARCH", "count(/worklist/request/folder_lock)"), "0");
    EXPECT_EQ(RequestXPath("REPORT/SEARCH", "count(/worklist/request[@object='REPORT'][@action='SEARCH'][@type=''])"), "1");
    EXPECT_EQ(RequestXPath("PROFILE/SYS_PROFILES",
                           "count(/worklist/request/profile[@section='WORKLIST'][@entry='USE_TRANSCRIBER_MULTI_NAME'][@type='B'])"),
              "1");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(module.windows.empty());
    EXPECT_EQ(module.windows.back(), &window);
    {
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S2", L"D:\\root");
    }
    // Requests are stored by form, so the second search has replaced the first and this reads the
    // new one.
    EXPECT_EQ(RequestXPath("REPORT/SEARCH", "string(/worklist/request/folder_lock/root_folder)"), "D:\\root");
    EXPECT_EQ(module.asked.front(), 1947u);
}

// Keys holding quotes find their reports: keys are compared as texts.
TEST_F(WLReport, KeysWithQuotes)
{
    // The XML entity is decoded by the parser, so the second key is c"d when the reader compares
    // it.
    Answer(StudyAnswer("a'b|c&quot;d", "",
                       "", ReportInfo("a'b", {{"creator_id", "one"}}) + ReportInfo("c&quot;d", {{"creator_id", "two"}})));
    CWLReportImplBase reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    EXPECT_EQ(Text(reader.GetCreatorID(L"a'b")), "one");
    EXPECT_EQ(Text(reader.GetCreatorID(L"c\"d")), "two");
    // A key that looks like XPath must match no report, since it equals none of the key texts.
    EXPECT_EQ(Text(reader.GetCreatorID(L"a']|//*['")), "");
}

// Answers without nodes, malformed answers and unanswered requests give empty texts; a failed
// second load keeps the first key list.
TEST_F(WLReport, BadAnswers)
{
    for (const char* answer : {"<worklist/>", "<worklist><response>", "not xml at all"}) {
        // The answers are set directly because Answer would fail the test on the malformed ones.
        // The first is well-formed and merely has no nodes.
        module.answers["REPORT/SEARCH"] = answer;
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S", nullptr);
        EXPECT_EQ(Text(reader.GetSavedReport(nullptr)), "") << answer;
        EXPECT_EQ(Text(reader.GetPatientID()), "") << answer;
        EXPECT_EQ(Text(reader.GetLatestReader(nullptr)), "") << answer;
        EXPECT_EQ(reader.UpdateDoctorSpecialty(nullptr), 0) << answer;
    }
    Answer(StudyAnswer("A|B", "", "<patient_id>P</patient_id>", ""));
    CWLReportImplBase reader;
    ASSERT_EQ(reader.LoadReport(nullptr, L"S", nullptr), 1);
    // From here on the module reports failure. The patient data is then empty, while the last key
    // is still "B" from the first load.
    module.result = 0;
    EXPECT_EQ(reader.LoadReport(nullptr, L"S", nullptr), 0);
    EXPECT_EQ(Text(reader.GetPatientID()), "");
    EXPECT_EQ(Text(reader.GetReportKey()), "B");
}

TEST_F(WLReport, LatestReaderByStatus)
{
    // Each status picks the name of a different role, and 260 picks none.
    for (const auto& [stat, expect] : std::map<std::string, std::string>{
             {"220", "Dic"}, {"330", "Cre"}, {"240", "App"}, {"250", "Rev"}, {"260", ""}}) {
        Answer(StudyAnswer("C|D", "", "<study_stat>" + stat + "</study_stat>",
                           ReportInfo("C", {{"dictator_name", "Dic"}, {"creator_name", "Cre"},
                                            {"approver_name", "App"}, {"reviser_name", "Rev"}})));
        CWLReportImplBase reader;
        reader.LoadReport(nullptr, L"S", nullptr);
        EXPECT_EQ(Text(reader.GetLatestReader(L"D")), expect) << stat;
        // Just C has a report element, yet asking for D gives the same name as asking for C. The
        // lower-case key is accepted too.
        EXPECT_EQ(Text(reader.GetLatestReader(L"c")), expect) << stat;
    }
}

// Specialties split at "|", stored as new elements of the default report; the user's number
// is never asked; the licence number is.
TEST_F(WLReport, SpecialtiesAndUserNumbers)
{
    Answer(StudyAnswer("R", "", "", ReportInfo("R", {})));
    module.answers["REPORT/USER_SPECIALTY"] = "<worklist><response><specialties>cr|di|tr</specialties></response></worklist>";
    CWLReportImplBase reader;
    reader.LoadReport(nullptr, L"S", nullptr);
    // The "x" values show which outputs are written: three specialties fill the first three, and
    // the fourth keeps its "x".
    CString values[5] = {L"x", L"x", L"x", L"x", L"x"};
    EXPECT_EQ(reader.GetDoctorSpecialty(nullptr, L"R", values[0], values[1], values[2], values[3], values[4]), 1);
    EXPECT_EQ(Text(values[2]), "tr");
    EXPECT_EQ(Text(values[3]), "x");
    EXPECT_EQ(RequestXPath("REPORT/USER_SPECIALTY", "string(/worklist/request/report_key)"), "R");
    EXPECT_EQ(reader.UpdateDoctorSpecialty(nullptr), 1);
    // The second of the three specialties belongs to the dictator. None of them is the approver's,
    // so that getter stays empty.
    EXPECT_EQ(Text(reader.GetDictatorSpecialty(nullptr)), "di");
    EXPECT_EQ(Text(reader.GetApproverSpecialty(nullptr)), "");
    // Clearing the list discards the ids asked during loading, so the check below covers
    // GetUserUserSSN alone.
    module.asked.clear();
    EXPECT_EQ(Text(reader.GetUserUserSSN()), "");
    EXPECT_TRUE(module.asked.empty());
    EXPECT_EQ(Text(reader.GetUserLicenseNo()), "LIC-77");
    struct Web : CWLReportImplBase {
        // The derived struct makes WebServiceProc callable; the test expects a negative result
        // from it.
        long Call() { return WebServiceProc(L"/x", nullptr); }
    } web;
    EXPECT_LT(web.Call(), 0);
}
