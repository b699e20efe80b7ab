// The report reader of a study's report node and the simple report dialog: fields, the
// saved report with addenda, reading and conclusion by type and status, the template's
// choice and placeholders, the RTF page shown and what Ctrl keys do in it.
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLSimpleReportDlg.h"

#include "MediumFixture.h"

#include "Ylvane/XTime.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/WinMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using marnoc::CWLReportImplBase;
using marnoc::CWLRTFSimpleReportView;
using marnoc::CWLSimpleReportDlg;

class ReportSystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void*) override
    {
        if (key == 10000)
            *static_cast<CString*>(out1) = programFolder;
        else if (key == 10005)
            *static_cast<CString*>(out1) = CString(marnoctest::ScratchPath("report-temp/").c_str());
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 2; }
    int IsShiftDelayEnabled() override { return 0; }
    CString programFolder;
};

class ReportProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetToothNotation(CString& text) override
    {
        text = country;
        return 1;
    }
    CString country = L"US";
};

// The study-list module as the reader meets it: it answers requests without writing and
// keeps the documents it is sent.
class ReportModule : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        sent.emplace_back(id, record != nullptr && record->first ? record->first->Getxml() : CString());
        return 0;
    }
    int Request(UINT id, IXCommonModule*, void*, void*) override
    {
        requests.push_back(id);
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int Destroy() override { return 1; }
    std::vector<std::pair<UINT, CString>> sent;
    std::vector<UINT> requests;
};

ReportSystemInfo g_reportInfo;
ReportProfile g_reportProfile;
ReportModule g_reportModule;
bool g_withProfile = true;

void* ReportLookup(UINT id)
{
    switch (id) {
    case 1001: return &g_reportInfo;
    case 1014: return g_withProfile ? &g_reportProfile : nullptr;
    case 103: return &g_reportModule;
    default: return nullptr;
    }
}

// R2 is listed first, R1 last: R1 is the original report, R2 its addendum.
const char* const kTwoReports = R"(<study>
  <study_info><patient_id>P-7</patient_id><patient_name>DOE^JANE</patient_name><patient_sex>F</patient_sex>
    <patient_age>041Y</patient_age><study_dttm>2024-03-05 08:09:10</study_dttm><access_no>ACC9</access_no>
    <study_comments>chest pain</study_comments><user_comments>see prior</user_comments>
    <study_stat>120</study_stat><addendum_stat>0</addendum_stat></study_info>
  <lookup_report>R2|R1</lookup_report>
  <report_info><report_key>R1</report_key><report_type>TEXT</report_type><report_text>..Lungs clear.</report_text>
    <report_text_buffer>...Lungs {clear}~no effusion
====== [Conclusion] ======
Normal chest.</report_text_buffer><conclusion>Normal chest.</conclusion>
    <dictator_name>SMITH^ANN</dictator_name><transcriber_name>TYPE^TOM</transcriber_name><creator_name>READ^ROB</creator_name>
    <create_dttm>2024-03-05 09:00:00</create_dttm><reviser_name>REV^RAY</reviser_name><approver_name>APP^AMY</approver_name>
    <approval_dttm>2024-03-05 10:00:00</approval_dttm></report_info>
  <report_info><report_key>R2</report_key><report_type>text</report_type><report_text>Addendum: nodule resolved.</report_text>
    <report_text_buffer>Second look~fine
====== [Conclusion] ======
No change.</report_text_buffer><conclusion>No change.</conclusion>
    <dictator_name>SMITH^ANN</dictator_name><approver_name>LATE^LEE</approver_name>
    <approval_dttm>2024-03-06 11:12:13</approval_dttm></report_info>
</study>)";

IXMLDOMNodePtr StudyNode(const std::string& xml)
{
    IXMLDOMDocumentPtr document = marnoctest::Parse(xml);
    return SelectSingleNode(document, L"/study");
}

std::string U8(const CString& text) { return marnoctest::Utf8(text); }

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWLGlobalObjectFunction(&ReportLookup);
        g_withProfile = true;
        g_reportProfile.country = L"US";
        g_reportModule.sent.clear();
        g_reportModule.requests.clear();
        CXTime::g_timeFormat = ZELTO_TIME_YMD;
        CXTime::g_strDateSep = L"-";
    }
    void TearDown() override { SetWLGlobalObjectFunction(nullptr); }

    static void Load(CWLReportImplBase& reader, const std::string& xml)
    {
        reader.SetReportNode(StudyNode(xml));
        reader.LoadReportKey();
    }
};

TEST_F(ReportTest, FieldsReadTheLastListedReportAndReadingTheFirst)
{
    CWLReportImplBase reader;
    EXPECT_EQ(g_reportModule.requests, std::vector<UINT>{1947});
    EXPECT_EQ(reader.GetReportMode(), 0);
    Load(reader, kTwoReports);
    const CString date = CXTime(L"2024-03-05 09:00:00", 1, 1, 0).GetZeltoTimeFormatYMDHMS();
    ASSERT_TRUE(date.Find(L"2024") >= 0) << U8(date);
    struct FieldCase {
        const char* field;
        std::function<CString()> read;
        std::string expected;
    };
    const FieldCase cases[] = {
        {"patient id", [&] { return reader.GetPatientID(); }, "P-7"},
        {"patient name", [&] { return reader.GetPatientName(); }, "DOE JANE"},
        {"sex", [&] { return reader.GetPatientSex(); }, "F"},
        {"age", [&] { return reader.GetPatientAge(); }, "041Y"},
        {"accession", [&] { return reader.GetAccessionNo(); }, "ACC9"},
        {"study comment", [&] { return reader.GetStudyComment(); }, "chest pain"},
        {"user comment", [&] { return reader.GetUserComment(); }, "see prior"},
        {"dictator (R1)", [&] { return reader.GetDictatorName(); }, "SMITH ANN"},
        {"transcriber (R1)", [&] { return reader.GetTranscriberName(); }, "TYPE TOM"},
        {"creator (R1)", [&] { return reader.GetCreatorName(); }, "READ ROB"},
        {"reviser (R1)", [&] { return reader.GetReviserName(); }, "REV RAY"},
        {"approver (R1)", [&] { return reader.GetApproverName(); }, "APP AMY"},
        {"approver of R2", [&] { return reader.GetApproverName(L"R2"); }, "LATE LEE"},
        {"creation date (R1)", [&] { return reader.GetCreationDttm(); }, U8(date)},
        {"type (R1)", [&] { return reader.GetReportType(); }, "TEXT"},
        {"reading (R2)", [&] { return reader.GetReading(); }, "Second look\r\nfine"},
        {"conclusion (R2)", [&] { return reader.GetConclusion(); }, "No change."},
        {"reading of R1", [&] { return reader.GetReading(L"R1"); }, "Lungs {clear}\r\nno effusion"},
        {"unknown key", [&] { return reader.GetReading(L"R9"); }, ""},
        {"crlf", [&] { return CWLReportImplBase::GetCRLF(); }, "\r\n"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(U8(c.read()), c.expected) << c.field;
    // The full report walks R1 first, then R2 with its addendum line.
    const std::string approval = U8(reader.GetApprovalDttm(L"R2"));
    EXPECT_EQ(U8(reader.GetSavedReport()), "Lungs clear.\n====== [Conclusion] ======\nNormal chest.\n[ Addendum Report Added by "
                                               "LATE LEE   at " + approval + " ]\nAddendum: nodule resolved.\n"
                                               "====== [Conclusion] ======\nNo change.");
}

TEST_F(ReportTest, TypeAndStatusChooseWhatTheTextsGive)
{
    struct TypeCase {
        const char* type;
        const char* studyStat;
        const char* addendumStat;
        const char* stat;
        const char* reading;
        const char* conclusion;
        bool savedIsFull;
    };
    const TypeCase cases[] = {
        {"TEXT", "120", "0", "120", "Read me", "Concluded", true},
        {"text", "240", "0", "240", "", "", true},
        {"text/voicerec", "250", "0", "250", "", "", true},
        {"text", "340", "0", "340", "", "", true},
        {"", "120", "0", "120", "Read me", "stored conclusion", true},
        {"application/msword", "120", "0", "120", "Read me\n====== [Conclusion] ======\nConcluded", "", true},
        {"text/html", "120", "0", "120", "", "", false},
        {"S", "120", "0", "120", "", "", false},
        {"image/other", "120", "0", "120", "plain body", "stored conclusion", false},
        // A final study with an addendum reads the addendum's status.
        {"text", "250", "0", "250", "", "", true},
        {"text", "240", "310", "310", "Read me", "Concluded", true},
        {"text", "100", "310", "100", "Read me", "Concluded", true},
    };
    for (const TypeCase& c : cases) {
        CWLReportImplBase reader;
        Load(reader, std::string("<study><study_info><study_stat>") + c.studyStat + "</study_stat><addendum_stat>" +
                         c.addendumStat + "</addendum_stat></study_info><lookup_report>K</lookup_report>"
                         "<report_info><report_key>K</report_key><report_type>" + c.type +
                         "</report_type><report_text>plain body</report_text><report_text_buffer>Read me\n"
                         "====== [Conclusion] ======\nConcluded</report_text_buffer>"
                         "<conclusion>stored conclusion</conclusion></report_info></study>");
        const std::string where = std::string(c.type) + " " + c.studyStat + "/" + c.addendumStat;
        EXPECT_EQ(U8(reader.GetStudyStat()), c.stat) << where;
        EXPECT_EQ(U8(reader.GetReading()), c.reading) << where;
        EXPECT_EQ(U8(reader.GetConclusion(nullptr, 7)), c.conclusion) << where;
        const std::string saved = U8(reader.GetSavedReport());
        if (c.savedIsFull)
            EXPECT_EQ(saved, "plain body\n====== [Conclusion] ======\nstored conclusion") << where;
        else
            EXPECT_EQ(saved, std::string(std::string(c.type) == "image/other" ? "plain body" : "")) << where;
    }
}

TEST_F(ReportTest, KeysTildesAndMissingNodes)
{
    struct KeyCase {
        const char* lookup;
        std::vector<std::string> keys;
    };
    const KeyCase keyCases[] = {
        {"A|B", {"A", "B"}}, {"|A||B|", {"A", "", "B"}}, {"", {}}, {"only", {"only"}},
    };
    for (const KeyCase& c : keyCases) {
        CWLReportImplBase reader;
        Load(reader, std::string("<study><lookup_report>") + c.lookup + "</lookup_report></study>");
        std::vector<std::string> keys;
        for (const CString& key : reader.GetReportKeys())
            keys.push_back(U8(key));
        EXPECT_EQ(keys, c.keys) << c.lookup;
    }
    // No lookup_report: no keys, every report-level text empty.
    CWLReportImplBase bare;
    Load(bare, "<study><study_info><patient_id>X</patient_id></study_info><report_info><report_key>K</report_key>"
               "<report_text>t</report_text></report_info></study>");
    EXPECT_TRUE(bare.GetReportKeys().empty());
    EXPECT_EQ(U8(bare.GetPatientID()), "X");
    EXPECT_EQ(U8(bare.GetDictatorName()) + U8(bare.GetSavedReport()) + U8(bare.GetReading()) + U8(bare.LoadSavedReport()), "");
    // No node at all: nothing read, nothing thrown.
    CWLReportImplBase empty;
    empty.LoadReportKey();
    EXPECT_EQ(U8(empty.GetPatientName()) + U8(empty.GetSavedReport()) + U8(empty.GetConclusion()), "");

    // A tilde is a line break except at a Korean site; without the profile the flag stays.
    struct TildeCase {
        const char* country;
        bool profile;
        std::string reading;
    };
    const TildeCase tildes[] = {
        {"kr", true, "a~b"}, {"US", true, "a\r\nb"}, {"KR", false, "a\r\nb"},
    };
    for (const TildeCase& c : tildes) {
        g_reportProfile.country = c.country;
        g_withProfile = c.profile;
        CWLReportImplBase reader;
        Load(reader, "<study><lookup_report>K</lookup_report><report_info><report_key>K</report_key>"
                     "<report_type>text</report_type><report_text>x</report_text>"
                     "<report_text_buffer>a~b</report_text_buffer></report_info></study>");
        reader.GetSavedReport();
        EXPECT_EQ(U8(reader.GetReading()), c.reading) << c.country << c.profile;
    }
}

TEST_F(ReportTest, KeysWithQuotesAreComparedNotQueried)
{
    CWLReportImplBase reader;
    Load(reader, "<study><lookup_report>a']|//*|x</lookup_report>"
                 "<report_info><report_key>a']</report_key><dictator_name>ONE</dictator_name></report_info>"
                 "<report_info><report_key>x</report_key><dictator_name>TWO</dictator_name></report_info></study>");
    EXPECT_EQ(U8(reader.GetDictatorName(L"a']")), "ONE");
    EXPECT_EQ(U8(reader.GetDictatorName(L"//*")), "");
    EXPECT_EQ(U8(reader.GetDictatorName()), "TWO");
}

TEST_F(ReportTest, LoadReportAsksTheStudyListAndEmptiesTheNode)
{
    CWLReportImplBase reader;
    Load(reader, kTwoReports);
    g_reportProfile.country = L"Kr";
    EXPECT_EQ(reader.LoadReport(L"S<&1"), 0);
    EXPECT_FALSE(reader.GetReportNode());
    EXPECT_EQ(reader.GetTildeFlag(), 0);
    ASSERT_EQ(g_reportModule.sent.size(), 1U);
    EXPECT_EQ(g_reportModule.sent[0].first, 1509U);
    const std::string xml = U8(g_reportModule.sent[0].second);
    IXMLDOMDocumentPtr sent = marnoctest::Parse(xml);
    IXMLDOMNodePtr request = SelectSingleNode(sent, L"/worklist/request[@object='REPORT' and @action='SEARCH' and @type='']");
    ASSERT_TRUE(request) << xml;
    EXPECT_EQ(U8(GetChildText(request, L"study/study_key")), "S<&1");
}

// Language ids as the system writes them: primary language low, sub-language above.
TEST_F(ReportTest, TemplateNamesFollowTheLanguage)
{
    const std::pair<LANGID, const char*> cases[] = {
        {0x0404, "SimpleReport_tw"}, {0x0C04, "SimpleReport_tw"}, {0x1004, "SimpleReport_tw"},
        {0x0804, "SimpleReport_cn"}, {0x0409, "SimpleReport1"},   {0x0809, "SimpleReport1"},
        {0x0407, "SimpleReport_ge"}, {0x0C0A, "SimpleReport_es"}, {0x0410, "SimpleReport_it"},
        {0x0411, "SimpleReport_jp"}, {0x0412, "SimpleReport_kr"}, {0x0415, "SimpleReport_pl"},
        {0x0816, "SimpleReport_pt"}, {0x0419, "SimpleReport_ru"}, {0x041E, "SimpleReport_th"},
        {0x041F, "SimpleReport_tr"}, {0x043F, "SimpleReport_kz"}, {0x040C, "SimpleReport1"},
    };
    for (const auto& [language, name] : cases)
        EXPECT_EQ(U8(CWLSimpleReportDlg::TemplateName(language)), name) << std::hex << language;

    const std::filesystem::path folder = marnoctest::ScratchPath("templates");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const CString base = CString((folder.string() + "/").c_str());
    int rtf = 7;
    EXPECT_TRUE(CWLSimpleReportDlg::FindTemplate(base, L"SimpleReport1", rtf).IsEmpty());
    std::ofstream(folder / "SimpleReport1.rtf") << "{\\rtf1 x}";
    EXPECT_EQ(U8(CWLSimpleReportDlg::FindTemplate(base, L"SimpleReport1", rtf)), (folder / "SimpleReport1.rtf").string());
    EXPECT_EQ(rtf, 1);
    std::ofstream(folder / "SimpleReport1.txt") << "x";
    EXPECT_EQ(U8(CWLSimpleReportDlg::FindTemplate(base, L"SimpleReport1", rtf)), (folder / "SimpleReport1.txt").string());
    EXPECT_EQ(rtf, 0);
}

TEST_F(ReportTest, PlaceholdersAreFilledAndEscapedOnlyInRtf)
{
    CWLSimpleReportDlg dialog;
    dialog.SetReportNode(StudyNode(kTwoReports));
    dialog.LoadReportKey();
    const CString page = L"__PNAME__/__PNAME__/__PNAME__ __PID__ __CONCLUSIN__ [__READING__] __TEMP_REPORT____STATUS____ADDDATE__|";
    EXPECT_EQ(U8(dialog.FillTemplate(page, false)), "DOE JANE/DOE JANE/DOE JANE P-7 No change. [Second look\r\nfine] |");
    EXPECT_EQ(U8(dialog.FillTemplate(L"[__READING__]", true)), "[Second look\r\\par\r\nfine]");
    dialog.SetReportNode(StudyNode(std::string(kTwoReports).replace(std::string(kTwoReports).find("Second look"), 11, "{pair}")));
    dialog.LoadReportKey();
    EXPECT_EQ(U8(dialog.FillTemplate(L"__READING__", true)), "\\{pair\\}\r\\par\r\nfine");
    EXPECT_EQ(U8(dialog.FillTemplate(L"__READING__", false)), "{pair}\r\nfine");
    // Every field has its placeholder.
    const CString all = dialog.FillTemplate(L"__REPORTDATE__|__READER__|__APPROVER__|__TRANSCRIBER__|__SEX__|__AGE__|"
                                            L"__EXAMDATE__|__ACCNO__|__PRIVATE__|__COMMENT__|__REVISER__|__DICTATOR__",
                                            false);
    EXPECT_EQ(U8(all), U8(dialog.GetCreationDttm()) + "|READ ROB|APP AMY|TYPE TOM|F|041Y|" + U8(dialog.GetStudyDttm()) +
                           "|ACC9|see prior|chest pain|REV RAY|SMITH ANN");
}

TEST_F(ReportTest, CtrlKeysCopyOrAreEaten)
{
    using Action = CWLRTFSimpleReportView::KeyAction;
    struct KeyCase {
        UINT message;
        WPARAM key;
        bool ctrl;
        Action action;
    };
    const KeyCase cases[] = {
        {WM_KEYDOWN, 0x43, true, Action::CopyAndEat}, {WM_KEYDOWN, 0x63, true, Action::CopyAndEat},
        {WM_KEYUP, 0x43, true, Action::Eat},          {WM_KEYDOWN, 0x56, true, Action::Eat},
        {WM_KEYDOWN, 0x58, true, Action::Eat},        {WM_KEYDOWN, 0x41, true, Action::Eat},
        {WM_KEYDOWN, 0x56, false, Action::Pass},      {WM_KEYDOWN, 0x43, false, Action::Pass},
        {WM_CHAR, 0x16, true, Action::Pass},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(CWLRTFSimpleReportView::ActionFor(c.message, c.key, c.ctrl), c.action) << c.message << " " << c.key;
}

// The dialog over an RTF template in the program folder: the page in the view, the RTF it
// streamed readable by unrtf, and its placement kept under its own key.
TEST_F(ReportTest, DialogShowsTheRtfPageAndKeepsItsPlacement)
{
    const std::filesystem::path folder = marnoctest::ScratchPath("report-program");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(marnoctest::ScratchPath("report-temp"));
    std::filesystem::remove(marnoctest::ScratchPath("report-temp/Placement.ini"));
    const std::string page = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\unknown hidden}\\f0\\fs24 {\\b Patient:} __PNAME__\\par\n"
                             "{\\i Reading:} __READING__\\par\nConclusion: __CONCLUSIN__\\par\n}";
    std::ofstream(folder / "SimpleReport1.rtf") << page;
    g_reportInfo.programFolder = CString((folder.string() + "/").c_str());
    std::string xml = kTwoReports;
    xml.replace(xml.find("Second look"), 11, "{pair} first");
    {
        CWLSimpleReportDlg dialog;
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_EQ(dialog.GetTextMode(), 1);
        EXPECT_EQ(U8(dialog.GetTemplatePath()), (folder / "SimpleReport1.rtf").string());
        EXPECT_EQ(dialog.ShowReport(IXMLDOMNodePtr()), 0);
        EXPECT_EQ(dialog.ShowReport(StudyNode(xml)), 1);
        CString shown;
        dialog.GetView().GetWindowText(shown);
        // The edit's text gives each paragraph end as a carriage return and line feed.
        EXPECT_EQ(U8(shown), "Patient: DOE JANE\r\nReading: {pair} first\r\nfine\r\nConclusion: No change.\r\n");
        shown.Remove(L'\r');
        EXPECT_EQ(dialog.GetStreamSize(), shown.GetLength());
        // What unrtf reads of the same page.
        const std::string filled = marnoctest::ScratchPath("report-filled.rtf");
        std::ofstream(filled, std::ios::binary) << U8(dialog.FillTemplate(CString(page.c_str()), true));
        if (testkit::RunTool("command -v unrtf > /dev/null") == 0) {
            std::string text;
            ASSERT_EQ(testkit::RunTool("unrtf --text " + testkit::Quote(filled) + " | grep -v '^###'", &text), 0);
            EXPECT_NE(text.find("Reading: {pair} first\nfine\n"), std::string::npos) << text;
            EXPECT_NE(text.find("Patient: DOE JANE"), std::string::npos) << text;
        }
        dialog.OnCancel();
        EXPECT_FALSE(dialog.IsWindowVisible());
        EXPECT_TRUE(dialog.GetSafeHwnd() != nullptr);
        dialog.DestroyWindow();
    }
    std::ifstream placement(marnoctest::ScratchPath("report-temp/Placement.ini"));
    const std::string saved((std::istreambuf_iterator<char>(placement)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("[simplereportdlg]"), std::string::npos) << saved;
}

TEST_F(ReportTest, BrokenTemplatesShowWhatTheyCanAndNothingBreaks)
{
    const std::filesystem::path folder = marnoctest::ScratchPath("report-broken");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    g_reportInfo.programFolder = CString((folder.string() + "/").c_str());
    const std::pair<const char*, const char*> pages[] = {
        {"}}}{\\rtf1 __PID__ {\\b open", "P-7 open"},
        {"{\\rtf1 a\\'4", "a4"},
        {"{\\rtf1 \\u8364? euro\\", "\u20ac euro\r\n"},
        {"{\\rtf1 {{{{{{{{{{ deep", " deep"},
    };
    for (const auto& [page, expected] : pages) {
        std::ofstream(folder / "SimpleReport1.rtf", std::ios::trunc) << page;
        CWLSimpleReportDlg dialog;
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_EQ(dialog.ShowReport(StudyNode(kTwoReports)), 1);
        CString shown;
        dialog.GetView().GetWindowText(shown);
        EXPECT_EQ(U8(shown), expected) << page;
        dialog.DestroyWindow();
    }
    // The template gone after the window opened: the view keeps what it had.
    std::filesystem::remove(folder / "SimpleReport1.rtf");
    std::ofstream(folder / "SimpleReport1.txt") << "Plain __PID__ {kept}";
    CWLSimpleReportDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.GetTextMode(), 0);
    dialog.ShowReport(StudyNode(kTwoReports));
    std::filesystem::remove(folder / "SimpleReport1.txt");
    dialog.ShowReport(StudyNode(kTwoReports));
    CString shown;
    dialog.GetView().GetWindowText(shown);
    EXPECT_EQ(U8(shown), "Plain P-7 {kept}\r\n");
    dialog.DestroyWindow();
}

} // namespace
