// The study-list dialog over a dcmmkdir medium and over catalogues made by the test: rows
// against dcmdump, open documents against xmllint, the medium's profile files, the layout,
// and bad input. A test host records what reaches the viewer and the monitor manager.
#include "MediumFixture.h"

#include "Marnoc/ResultStudyItem.h"
#include "Marnoc/WLDlgCDPublisher.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLMediumFolder.h"
#include "MLSupport/VSWorklistMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTime.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace study_list_dialog_test {

using marnoctest::MediumTest;

// The document is turned into text at the moment of sending, so what the dialog does to it
// afterwards cannot change what a test compares.
struct Sent {
    UINT id;
    std::string xml;  // the record's second node, empty without data
};

// Records each message and request in order and returns 1 for all of them. Tests therefore judge
// the dialog by the sequence of ids and by the XML it sent, not by a refusal from the viewer.
class RecordingViewer : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<ModuleMessageRecord*>(data);
        EXPECT_TRUE(record == nullptr || !record->first) << id;  // the request goes in the second node
        sent.push_back({id, record != nullptr && record->second ? marnoctest::Utf8(record->second->Getxml()) : ""});
        return 1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        requests.push_back(id);
        // With normalMode at -1 the caller's variable is left as it was although the return value
        // is still 1, so the dialog has to have a default of its own for a viewer that gives no
        // answer.
        if (id == 1009 && normalMode >= 0 && out != nullptr)
            *static_cast<int*>(out) = normalMode;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<Sent> sent;
    std::vector<UINT> requests;
    int normalMode = -1;  // the answer to "is the display mode the ordinary one"; -1 answers nothing
};

// The out pointers are cast without a check: key 10012 needs an int and a CString, key 10005 a
// CString. Other keys leave the outputs untouched and still return 1.
class HostSystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void* out2) override
    {
        if (key == 10012) {
            *static_cast<int*>(out1) = dateOrder;
            *static_cast<CString*>(out2) = separator;
        } else if (key == 10005) {
            *static_cast<CString*>(out1) = CString(marnoctest::ScratchPath("temp/").c_str());
        }
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 2; }
    int IsShiftDelayEnabled() override { return 0; }
    // The value 2 makes the dialog choose day-month-year. SetUp does not reset this object, so a
    // test that changes the order or the separator has to put both back itself.
    int dateOrder = 0;
    CString separator = L"-";
};

// Writes both calls into one list as text, for example "show 0 0 0" for position, command and
// update, so that their order can be compared along with their arguments.
class HostMonitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return nullptr; }
    IXMonitor* GetMonitor(int) override { return nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return 1; }
    void EnableViewerKeys(int) override {}
    int ShowWorklistOnMonitor(int position, int command, int update) override
    {
        calls.push_back("show " + std::to_string(position) + " " + std::to_string(command) + " " + std::to_string(update));
        return 1;
    }
    int HideWorklist(int update) override
    {
        calls.push_back("hide " + std::to_string(update));
        return 1;
    }
    std::vector<std::string> calls;
};

class HostProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return -1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return -1; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    void SetImageCommentLength(int length) override { commentLength = length; }
    // Starts at -5 so that a test can tell "never set" from a length of 0, which the dialog does
    // pass on for an ImageComment without a Length.
    int commentLength = -5;
};

// These live at namespace scope because HostLookup is a plain function pointer without captures.
// SetUp clears the viewer, the monitor calls and g_withViewer, but not g_info or g_profile.
RecordingViewer g_viewer;
HostSystemInfo g_info;
HostMonitors g_monitors;
HostProfile g_profile;
bool g_withViewer = true;

// Each object is cast to its interface before it becomes a void pointer, because the receiver can
// only cast back to that interface; a pointer to the derived class need not have the same address
// once a class has several bases.
void* HostLookup(UINT id)
{
    switch (id) {
    case corbant::kGlobalViewerModule: return g_withViewer ? static_cast<IXCommonModule*>(&g_viewer) : nullptr;
    case corbant::kGlobalDcmApp: return MediumTest::DcmApp();
    case corbant::kGlobalSystemInfo: return static_cast<IXSystemInfo*>(&g_info);
    case corbant::kGlobalMonitorManager: return static_cast<IXMonitorManager*>(&g_monitors);
    case corbant::kGlobalInfoFromServer: return static_cast<IXInfoFromServer*>(&g_profile);
    default: return nullptr;
    }
}

// The tool's exit status is dropped, so a failed command shows only as missing or empty output.
std::string Run(const std::string& command)
{
    std::string output;
    testkit::RunTool(command, &output);
    return output;
}

// xmllint over a text written to a file of its own.
std::string XPathOf(const std::string& xml, const std::string& xpath)
{
    // WellFormed writes to the same path, and each call overwrites the file. The temporary stream
    // closes at the end of the next statement, before xmllint opens the file.
    const std::string path = marnoctest::ScratchPath("sent.xml");
    std::ofstream(path) << xml;
    // Error text is thrown away, so a faulty expression or an empty node set reads as an empty
    // string. Expectations of "" therefore cannot tell an absent element from an empty one; the
    // tests use count() where that matters.
    std::string output = Run("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(path) + " 2>/dev/null");
    // xmllint ends its output with a newline, which would spoil comparisons such as "2" against
    // the printed count. Blanks at the end of a value are lost as well.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

bool WellFormed(const std::string& xml)
{
    const std::string path = marnoctest::ScratchPath("sent.xml");
    std::ofstream(path) << xml;
    return testkit::RunTool("xmllint --noout " + testkit::Quote(path)) == 0;
}

// The values dcmdump prints for a tag, in file order.
std::vector<std::string> DumpValues(const std::string& file, const std::string& tag)
{
    std::vector<std::string> values;
    const std::string output = Run("dcmdump +P " + tag + " " + testkit::Quote(file));
    // dcmdump prints text values between square brackets, so a line holding [1.2.3] gives 1.2.3.
    // Lines without brackets, such as those of elements without a value, add nothing, and the
    // result can be shorter than the number of elements in the file.
    static const std::regex value(R"(\[([^\]]*)\])");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, value))
            values.push_back(m[1].str());
    }
    return values;
}

// SetUp installs the host lookup, the string table and the message-box hook before any dialog
// exists, and TearDown takes the hook, the lookup and the medium folder away again. Tests get
// their dialogs from Open, which needs all of that in place.
class StudyListDialogTest : public MediumTest {
protected:
    void SetUp() override
    {
        SetWLGlobalObjectFunction(&HostLookup);
        CVSWorklistMLSupport::LoadStringTable();
        g_viewer.sent.clear();
        g_viewer.requests.clear();
        g_viewer.normalMode = -1;
        g_monitors.calls.clear();
        g_withViewer = true;
        boxes.clear();
        // Keeps the text and the type of each box as "text / type" and answers OK at once, so no
        // test waits for a user.
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            boxes.push_back(marnoctest::Utf8(text) + " / " + std::to_string(type));
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        CXMsgBox::SetAnswerHook(nullptr);
        SetWLGlobalObjectFunction(nullptr);
        SetWLMediumFolder(CString());
    }

    // A dialog over the folder (ending with '/'); its window is made at once.
    std::unique_ptr<CWLDlgCDPublisher> Open(const std::string& folder)
    {
        // Set before the dialog is made, because the dialog already reads the medium while its
        // window is being created: a missing DICOMDIR raises its box, and the viewer settings go
        // out, before Open returns.
        SetWLMediumFolder(CString(base::ToWide(folder, CP_UTF8).c_str()));
        auto dialog = std::make_unique<CWLDlgCDPublisher>(nullptr);
        EXPECT_TRUE(dialog->Create(CWLDlgCDPublisher::IDD, nullptr));
        // What the dialog's start sent (the medium's viewer settings) is kept apart.
        atOpen = g_viewer.sent;
        g_viewer.sent.clear();
        return dialog;
    }

    // A folder of its own without a DICOMDIR, for catalogues the test writes.
    std::string Scratch(const std::string& name)
    {
        // Ends with a slash because callers append file names directly, as in folder + "burn.xml".
        const std::string folder = marnoctest::ScratchPath(name) + "/";
        // Some tests ask for the same name once per case; without this a profile or burn.xml of
        // the previous case would still be there.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Clears every row before it sets the wanted ones, in the order given. Each change can notify
    // the dialog, so the order decides which study fills the series list on the way: rows {0, 1}
    // pass through "row 0 alone".
    static void Select(CEXListCtrl& list, std::initializer_list<int> rows)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            list.SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    // Just the message numbers in the order of sending, for comparing a whole exchange in one
    // line.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const Sent& s : g_viewer.sent)
            ids.push_back(std::to_string(s.id));
        return ids;
    }

    std::vector<std::string> boxes;
    std::vector<Sent> atOpen;
};

// A response of the data-object layer: patients, studies, series (uid, number, modality, instance count).
struct SeriesSpec {
    std::string uid, number, modality;
    int instances;
};
struct StudySpec {
    std::string patientId, name, uid, date;
    std::vector<SeriesSpec> series;
};

// Every study gets a patient element of its own, even when the patient id repeats, so the dialog
// can relate two studies only by comparing patient values and not by nesting. Texts go in
// unescaped: a caller with a quote or an ampersand has to write the entity itself, such as &quot;.
IXMLDOMDocumentPtr Response(const std::vector<StudySpec>& studies)
{
    std::string xml = "<worklist><response component='DICOMDIR' status='SUCCESS'>";
    for (const StudySpec& study : studies) {
        xml += "<patient><patient_name>" + study.name + "</patient_name><patient_id>" + study.patientId +
               "</patient_id><patient_sex>F</patient_sex><patient_birth_dttm>19700101</patient_birth_dttm><study>"
               "<study_instance_uid>" + study.uid + "</study_instance_uid><study_dttm>" + study.date +
               "</study_dttm><study_desc>desc</study_desc><access_no>ACC-" + study.uid + "</access_no>";
        for (const SeriesSpec& series : study.series) {
            xml += "<series><series_no>" + series.number + "</series_no><series_instance_uid>" + series.uid +
                   "</series_instance_uid><series_desc>d" + series.number + "</series_desc><modality>" +
                   series.modality + "</modality>";
            for (int i = 1; i <= series.instances; ++i)
                xml += "<instance><image_no>" + std::to_string(i) + "</image_no><sop_instance_uid>" + series.uid + "." +
                       std::to_string(i) + "</sop_instance_uid><sop_class_uid>1.2.840.10008.5.1.4.1.1.2</sop_class_uid>"
                       "<source_type>file</source_type><file_location>/m/" + series.uid + "/" + std::to_string(i) +
                       "</file_location></instance>";
            xml += "</series>";
        }
        xml += "</study></patient>";
    }
    return marnoctest::Parse(xml + "</response></worklist>");
}

// Takes dcmdump's reading of the DICOMDIR and of the image files as the measure, so the expected
// numbers follow the fixture's medium and are not written into the test.
TEST_F(StudyListDialogTest, ListsTheMediumsStudiesAsDcmdumpSeesThem)
{
    const std::string medium = Folder("medium") + "/";
    auto dialog = Open(medium);
    EXPECT_TRUE(boxes.empty());
    CEXListCtrl& studies = dialog->GetStudyList();
    const std::vector<std::string> uids = DumpValues(medium + "DICOMDIR", "0020,000d");
    // A set, because the same UID can be printed more than once while the list has one row for
    // each different study.
    const std::set<std::string> studyUids(uids.begin(), uids.end());
    ASSERT_EQ(static_cast<size_t>(studies.GetItemCount()), studyUids.size());
    const std::vector<std::string> files = DumpValues(medium + "DICOMDIR", "0004,1500");
    int images = 0;
    for (int row = 0; row < studies.GetItemCount(); ++row) {
        // The row's item data is the address of the dialog's own record. It may be used only while
        // the catalogue stands; ReleaseCatalogue empties the list.
        const auto* record = reinterpret_cast<CResultStudyItem*>(studies.GetItemData(row));
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(studyUids.count(marnoctest::Utf8(record->strStudyInstanceUID))) << row;
        // Study keys count from 1 in the order in which the rows were filled.
        EXPECT_EQ(record->nStudyKey, row + 1);
        EXPECT_EQ(studies.GetItemText(row, 9), CString(std::to_wstring(record->nImageCount).c_str()));
        EXPECT_EQ(studies.GetItemText(row, 8), CString(std::to_wstring(record->series.size()).c_str()));
        // The list shows the carets between name parts as blanks, while the record and the sent
        // documents keep the name as it came.
        CString shown = record->strPatientName;
        shown.Replace(L"^", L" ");
        EXPECT_EQ(studies.GetItemText(row, 1), shown);
        images += record->nImageCount;
    }
    EXPECT_EQ(static_cast<size_t>(images), files.size());  // every referenced file is one instance here
    // Asks only that all these style bits are set; further bits do not fail the test.
    EXPECT_EQ(dialog->GetStudyList().GetExtendedStyle() & 0x2C37u, 0x2C37u);

    // The series of the chosen study; the open document carries what dcmdump of the files says.
    Select(studies, {0});
    dialog->FillSeriesList();
    const auto* first = reinterpret_cast<CResultStudyItem*>(studies.GetItemData(0));
    EXPECT_EQ(dialog->GetSeriesList().GetItemCount(), static_cast<int>(first->series.size()));
    dialog->ViewStudies();
    // Opening one study takes three messages: a check, the document itself and the end of the
    // batch. The document is therefore sent[1], which the other tests rely on too.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1993", "1000", "1307"}));
    EXPECT_EQ(g_monitors.calls, std::vector<std::string>{"show 0 0 0"});
    const std::string sent = g_viewer.sent[1].xml;
    ASSERT_TRUE(WellFormed(sent)) << sent;
    EXPECT_EQ(XPathOf(sent, "string(/worklist/response[1]/@open)"), "T");
    EXPECT_EQ(XPathOf(sent, "string(//study/study_instance_uid)"), marnoctest::Utf8(first->strStudyInstanceUID));
    const std::string count = XPathOf(sent, "count(/worklist/response[1]/study/series/instance)");
    EXPECT_EQ(count, std::to_string(first->nImageCount));
    for (int i = 1; i <= first->nImageCount; ++i) {
        // The parentheses matter: they number the instances through the whole study. Without them
        // [1] would pick the first instance of each series.
        const std::string at = "(/worklist/response[1]/study/series/instance)[" + std::to_string(i) + "]";
        const std::string location = XPathOf(sent, "string(" + at + "/file_location)");
        ASSERT_TRUE(std::filesystem::is_regular_file(location)) << location;
        // A prefix test: rfind from position 0 returns 0 only if the location begins with the
        // medium's folder.
        EXPECT_EQ(location.rfind(medium, 0), 0u) << location;
        // Opens the file the document points to and compares its own instance UID with the one
        // sent, which proves that location and UID belong to the same image.
        EXPECT_EQ(DumpValues(location, "0008,0018"), std::vector<std::string>{XPathOf(sent, "string(" + at + "/sop_instance_uid)")});
        EXPECT_EQ(DumpValues(location, "0020,000d"), std::vector<std::string>{marnoctest::Utf8(first->strStudyInstanceUID)});
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/instance_key)"), std::to_string(i));
    }
    dialog->ReleaseCatalogue();
}

TEST_F(StudyListDialogTest, KeysModalitiesDatesAndRelatedStudies)
{
    auto dialog = Open(Scratch("catalogue"));
    // The folder holds no DICOMDIR: the box says so, naming it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("The studies of this medium could not be read.\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("/DICOMDIR:"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("there is no such file / 2"), std::string::npos) << boxes[0];
    EXPECT_EQ(dialog->GetStudyList().GetItemCount(), 0);
    // The format and the separator are static and shared by all dialogs, so they are fixed here
    // before the rows with the expected date texts are made.
    CXTime::g_timeFormat = ZELTO_TIME_YMD;
    CXTime::g_strDateSep = L"-";
    // P1 has the studies 1.1, 1.3 and 1.4, and P2 has only 1.2. Study 1.2 contains a series
    // without a modality and study 1.4 a KO series; the expectations below rest on these four
    // rows.
    dialog->FillStudyList(Response({
        {"P1", "DOE^JOHN", "1.1", "2007/03/15 14:30:00", {{"1.1.1", "1", "CT", 2}, {"1.1.2", "2", "CT", 1}}},
        {"P2", "ROE^ANN", "1.2", "", {{"1.2.1", "1", "CT", 1}, {"1.2.2", "2", "SR", 1}, {"1.2.3", "3", "", 1}}},
        {"P1", "DOE^JOHN", "1.3", "20070316", {{"1.3.1", "1", "MR", 1}}},
        {"P1", "DOE^JOHN", "1.4", "", {{"1.4.1", "1", "KO", 1}, {"1.4.2", "2", "CT", 1}, {"1.4.3", "3", "CT", 1},
                                       {"1.4.4", "4", "MR", 1}}},
    }));
    CEXListCtrl& studies = dialog->GetStudyList();
    ASSERT_EQ(studies.GetItemCount(), 4);
    auto record = [&](int row) { return reinterpret_cast<CResultStudyItem*>(studies.GetItemData(row)); };
    EXPECT_EQ(studies.GetItemText(0, 1), L"DOE JOHN");
    EXPECT_EQ(record(0)->strPatientName, L"DOE^JOHN");
    EXPECT_EQ(studies.GetItemText(0, 5), L"2007-03-15 14:30:00");
    EXPECT_EQ(studies.GetItemText(1, 5), L"");
    // Each different modality appears once, joined by a slash, and the series without one adds
    // neither text nor slash.
    EXPECT_EQ(studies.GetItemText(1, 6), L"CT/SR");
    EXPECT_EQ(studies.GetItemText(1, 9), L"3");
    std::vector<int> keys;
    for (int row = 0; row < 2; ++row)
        for (const auto& series : record(row)->series)
            keys.push_back(series->nSeriesKey);
    // The first study has two series but three images, and the second study's series keys begin at
    // 4, not 3. Series numbering resumes after the images counted so far; the first image of the
    // second study has the key 4 as well.
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(record(1)->series[0]->instances[0]->nInstanceKey, 4);

    // Two studies: two documents, "open" on the first only; the related studies of P1 follow
    // in a second response, with series and no instances.
    Select(studies, {0, 1});
    dialog->ViewStudies();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1993", "1000", "1993", "1000", "1307"}));
    const std::string first = g_viewer.sent[1].xml;
    const std::string second = g_viewer.sent[3].xml;
    ASSERT_TRUE(WellFormed(first) && WellFormed(second));
    EXPECT_EQ(XPathOf(first, "count(/worklist/response[@open='T'])"), "1");
    EXPECT_EQ(XPathOf(second, "count(/worklist/response[@open])"), "0");
    EXPECT_EQ(XPathOf(first, "count(/worklist/response)"), "2");
    EXPECT_EQ(XPathOf(first, "string(/worklist/response[2]/@status)"), "SUCCESS");
    // The related studies of 1.1 are 1.3 and 1.4. They bring one and four series, hence the five
    // series keys checked below; their images are left out.
    EXPECT_EQ(XPathOf(first, "count(/worklist/response[2]/study)"), "2");
    EXPECT_EQ(XPathOf(first, "count(/worklist/response[2]//instance)"), "0");
    EXPECT_EQ(XPathOf(first, "count(/worklist/response[2]/study/series/series_key)"), "5");
    EXPECT_EQ(XPathOf(first, "string(/worklist/response[1]/study/patient_name)"), "DOE^JOHN");
    EXPECT_EQ(XPathOf(first, "string(/worklist/response[1]/study/study_key)"), "1");
    EXPECT_EQ(XPathOf(second, "count(/worklist/response)"), "1");  // P2 has no other study
    EXPECT_EQ(XPathOf(second, "string(/worklist/response/study/modality)"), "CT/SR");

    // "View series": a KO series among the chosen opens every series, keys kept.
    g_viewer.sent.clear();
    Select(studies, {3});
    dialog->FillSeriesList();
    EXPECT_EQ(dialog->GetCurrentStudyRow(), 3);
    // Row 0 is the KO series and row 1 a CT series. All four series are sent, but just the KO one
    // is marked open; the chosen CT series is not.
    Select(dialog->GetSeriesList(), {0, 1});
    dialog->ViewSeries();
    ASSERT_EQ(Ids(), (std::vector<std::string>{"1993", "1538"}));
    std::string series = g_viewer.sent[1].xml;
    EXPECT_EQ(XPathOf(series, "count(//response[1]/study/series)"), "4");
    EXPECT_EQ(XPathOf(series, "count(//response[1]/study/series[@open='Y'])"), "1");
    EXPECT_EQ(XPathOf(series, "string(//response[1]/study/series[@open='Y']/modality)"), "KO");
    EXPECT_EQ(XPathOf(series, "count(//response[1]/study/series/series_key)"), "4");
    // Two CT series: only those, without keys.
    g_viewer.sent.clear();
    // Without a KO series among the chosen rows the document shrinks to the two chosen series,
    // both marked open, with one image each.
    Select(dialog->GetSeriesList(), {1, 2});
    dialog->ViewSeries();
    series = g_viewer.sent[1].xml;
    EXPECT_EQ(XPathOf(series, "count(//response[1]/study/series[@open='Y'])"), "2");
    EXPECT_EQ(XPathOf(series, "count(//response[1]//series_key | //response[1]//instance_key)"), "0");
    EXPECT_EQ(XPathOf(series, "count(//response[1]//instance/file_location)"), "2");
    // No series chosen: the study alone.
    g_viewer.sent.clear();
    Select(dialog->GetSeriesList(), {});
    dialog->ViewSeries();
    // Message 1538 goes out even with nothing selected; its study element then holds no series at
    // all.
    EXPECT_EQ(XPathOf(g_viewer.sent[1].xml, "count(//response[1]/study/series)"), "0");

    // Each selection change refills the series list (the list view notifies): choosing row 0 and
    // then row 1 as well leaves row 0's series; no selection empties it and keeps the row.
    Select(studies, {3});
    // The step through row 0 alone loads that study's two series. Adding row 1 makes two selected
    // studies and changes nothing; three series would mean that the list had followed row 1.
    Select(studies, {0, 1});
    EXPECT_EQ(dialog->GetSeriesList().GetItemCount(), 2);
    EXPECT_EQ(dialog->GetCurrentStudyRow(), 0);
    Select(studies, {});  // row 0 goes first, leaving row 1 alone for a moment
    EXPECT_EQ(dialog->GetSeriesList().GetItemCount(), 0);
    EXPECT_EQ(dialog->GetCurrentStudyRow(), 1);

    // The viewer's search: the study and its relatives; none for an unknown UID.
    IXMLDOMDocumentPtr answer = dialog->BuildStudyResponse(L"1.3");
    ASSERT_TRUE(answer);
    // Asked for 1.3, the answer names 1.1 and 1.4 as relatives: the search works from any study of
    // the patient, not just from the first.
    EXPECT_EQ(XPathOf(marnoctest::Utf8(answer->Getxml()), "count(/worklist/response[2]/study)"), "2");
    EXPECT_FALSE(dialog->BuildStudyResponse(L"9.9"));

    // Files for the send dialog.
    Select(studies, {0});
    // Two images of the first series and one of the second.
    EXPECT_EQ(dialog->CollectStudyFiles().size(), 3u);
    dialog->ReleaseCatalogue();
    EXPECT_EQ(studies.GetItemCount(), 0);
}

TEST_F(StudyListDialogTest, NoViewerAndDateOrders)
{
    // Set before Open because the dialog takes the date order over when it starts and writes it
    // into the static members of CXTime.
    g_info.dateOrder = 2;
    g_info.separator = L"/";
    auto dialog = Open(Scratch("orders"));
    EXPECT_EQ(CXTime::g_timeFormat, ZELTO_TIME_DMY);
    dialog->FillStudyList(Response({{"P1", "A", "2.1", "2007-03-15 14:30:00", {{"2.1.1", "1", "CT", 1}}}}));
    EXPECT_EQ(dialog->GetStudyList().GetItemText(0, 5), L"15/03/2007 14:30:00");
    // Withdrawn after the dialog is already open, so the lookup has to be made again at the time
    // of sending for this to have an effect.
    g_withViewer = false;
    Select(dialog->GetStudyList(), {0});
    dialog->ViewStudies();
    EXPECT_TRUE(g_viewer.sent.empty());
    // A direct send reports the missing viewer with -1, while ViewStudies above just sends
    // nothing.
    EXPECT_EQ(dialog->SendToViewer(CreateEmptyXMLDocument(TRUE), 1000), -1);
    // g_info and the members of CXTime outlive the test and SetUp leaves them alone, so later
    // tests would otherwise see day-month-year dates.
    g_info.dateOrder = 0;
    g_info.separator = L"-";
    CXTime::g_timeFormat = ZELTO_TIME_YMD;
    CXTime::g_strDateSep = L"-";
    // "Close" hides the list through the monitor manager.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CWLDlgCDPublisher::kIdClose, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CWLDlgCDPublisher::kIdClose)->GetSafeHwnd()));
    // The first entry comes from ViewStudies: the list makes its monitor call before the open even
    // though no viewer could be reached.
    EXPECT_EQ(g_monitors.calls, (std::vector<std::string>{"show 0 0 0", "hide 0"}));
}

// A burn.xml with marks between percent signs that Burn fills in. The first study carries the full
// set of details, the second has a UID containing quotes, and the third is a plain neighbour that
// shows whether a look-up hits the wrong entry.
constexpr const char* kBurn = R"(<?xml version="1.0"?>
<burn><ulk_directcd><property><worklist>1</worklist><transfer_syntax>%TS%</transfer_syntax>
<anonymize>%ANON%</anonymize>%IGNORE%</property></ulk_directcd>
<study ver="%VER%"><study_instance_uid>3.1</study_instance_uid><patient_age>041Y</patient_age>
  <refer_doctor/><request_name>Knee</request_name><bodypart>KNEE</bodypart><access_no>BURN-ACC</access_no>
  <study_stat>READ</study_stat>
  <report><report_key>%K1%</report_key><text>first</text></report>
  <report><report_key>12</report_key><text>second</text></report>
  <series><series_instance_uid>3.1.1</series_instance_uid><bodypart>LEG</bodypart><ordinal>1</ordinal>
    <instance><sop_instance_uid>3.1.1.1</sop_instance_uid><image_info>II</image_info>
      <frame_info>f1</frame_info><frame_info>f2</frame_info><frame_info_ex>x1</frame_info_ex>
      <region_calibration>16:8:111:90:3:3:0.05:0.05:0:0:0:0:1:0:1:</region_calibration></instance>
  </series>
</study>
<study><study_instance_uid>3.2" or "1"="1</study_instance_uid><request_name>Quoted</request_name></study>
<study><study_instance_uid>3.3</study_instance_uid><request_name>Third</request_name></study>
</burn>)";

// Replaces every %KEY% by its value. A key that the caller leaves out stays in the text as it is.
// Values are used as regex replacement text, so a dollar sign in one could be read as a reference
// to the match.
std::string Burn(const std::map<std::string, std::string>& values)
{
    std::string text = kBurn;
    for (const auto& [key, value] : values)
        text = std::regex_replace(text, std::regex("%" + key + "%"), value);
    return text;
}

TEST_F(StudyListDialogTest, StudyDetailsFromBurnXml)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> expected;  // xpath over the sent document -> value
    };
    // The first row takes its values from burn.xml, and the report keys 11 and 12 are joined to
    // "11|12". In the second row the empty first key is skipped, leaving "12"; the age is blank
    // and the access number is the catalogue's ACC-3.1 instead of BURN-ACC. An empty element such
    // as refer_doctor is passed on, while study_reason, which burn.xml lacks, is not added.
    // Without an ignore_tomo_verified_orientation element the answer is T; a lower-case f turns it
    // to F.
    const Case cases[] = {
        {"plain", {{"TS", "0"}, {"ANON", "F"}, {"IGNORE", ""}, {"VER", "p"}, {"K1", "11"}},
         {{"string(//study/burnxml)", "T"}, {"string(//study/lumeq)", "T"}, {"string(//study/patient_age)", "041Y"},
          {"string(//study/lookup_report)", "11|12"}, {"count(//study/refer_doctor)", "1"},
          {"count(//study/study_reason)", "0"}, {"string(//study/request_name)", "Knee"},
          {"string(//study_info/access_no)", "BURN-ACC"}, {"string(//study_info/bodyparts)", "KNEE"},
          {"string(//study_info/patient_name)", "DOE^JOHN"}, {"string(//study_info/study_stat)", "READ"},
          {"count(//study/report_info/text)", "2"}, {"string(//study/ignore_tomo_verified_orientation)", "T"},
          {"string(//series/bodypart)", "LEG"}, {"string(//series/ordinal)", "1"}, {"count(//series/filter)", "0"},
          {"string(//instance/image_info)", "II"}, {"count(//instance/frame_info)", "2"},
          {"string(//instance/frame_info_ex)", "x1"}, {"count(//instance/verify_stat)", "2"},
          {"string(//instance/region_calibration)", "16:8:111:90:3:3:0.05:0.05:0:0:0:0:1:0:1:"}}},
        {"anonymised, other syntax", {{"TS", "1"}, {"ANON", "T"}, {"IGNORE", "<ignore_tomo_verified_orientation>f</ignore_tomo_verified_orientation>"}, {"VER", "P"}, {"K1", ""}},
         {{"string(//study/burnxml)", "F"}, {"string(//study/lumeq)", "F"}, {"string(//study/patient_age)", ""},
          {"string(//study_info/patient_age)", ""}, {"string(//study_info/access_no)", "ACC-3.1"},
          {"string(//study/lookup_report)", "12"}, {"string(//study/ignore_tomo_verified_orientation)", "F"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Scratch("burn");
        std::ofstream(folder + "burn.xml") << Burn(c.values);
        // Checks the filled-in text first, so that a mistake in the template fails here and is not
        // taken for a fault of the dialog.
        ASSERT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(folder + "burn.xml")), 0);
        auto dialog = Open(folder);
        dialog->FillStudyList(Response({{"P1", "DOE^JOHN", "3.1", "", {{"3.1.1", "1", "CT", 1}, {"3.1.9", "2", "CT", 1}}}}));
        // Columns 11 and 12 are filled from burn.xml while the rows are made, since the response
        // itself has neither a request name nor a body part.
        EXPECT_EQ(dialog->GetStudyList().GetItemText(0, 11), L"Knee");
        EXPECT_EQ(dialog->GetStudyList().GetItemText(0, 12), L"KNEE");
        g_viewer.sent.clear();
        Select(dialog->GetStudyList(), {0});
        dialog->ViewStudies();
        ASSERT_EQ(g_viewer.sent.size(), 3u);
        const std::string sent = g_viewer.sent[1].xml;
        ASSERT_TRUE(WellFormed(sent));
        for (const auto& [xpath, value] : c.expected)
            EXPECT_EQ(XPathOf(sent, xpath), value) << xpath;
        // A series without an entry still gets its empty elements.
        EXPECT_EQ(XPathOf(sent, "count(//series[series_instance_uid='3.1.9']/bodypart)"), "1");
        // Counts all child elements of an instance for which burn.xml has no entry. Anyone who
        // adds an element to the sent instance, or drops one, has to change this number.
        EXPECT_EQ(XPathOf(sent, "count(//series[series_instance_uid='3.1.9']/instance/*)"), "15");
        // The report's node is the sent study element without its series, in a document that
        // holds nothing of the open document's images.
        const IXMLDOMNodePtr kept = dialog->FindStudyByUid(L"3.1")->studyNode;
        ASSERT_TRUE(kept);
        // The sent text is parsed again and stripped of its series, so the expected node comes
        // from what the viewer received. Comparing serialised text makes the order of the elements
        // count too.
        const IXMLDOMDocumentPtr expected = marnoctest::Parse(sent);
        IXMLDOMNodePtr study = expected->selectSingleNode(L"/worklist/response[1]/study");
        ASSERT_TRUE(study);
        IXMLDOMNodeListPtr series = study->selectNodes(L"series");
        for (IXMLDOMNodePtr each = series->nextNode(); each; each = series->nextNode())
            study->removeChild(each);
        EXPECT_EQ(marnoctest::Utf8(kept->Getxml()), marnoctest::Utf8(study->Getxml()));
        EXPECT_FALSE(kept->GetownerDocument()->selectSingleNode(L"//instance"));
        dialog->ReleaseCatalogue();
    }
}

TEST_F(StudyListDialogTest, UidsWithQuotesAreComparedNeverParsed)
{
    const std::string folder = Scratch("quotes");
    std::ofstream(folder + "burn.xml") << Burn({{"TS", "0"}, {"ANON", "F"}, {"IGNORE", ""}, {"VER", ""}, {"K1", "1"}});
    auto dialog = Open(folder);
    struct Case {
        const wchar_t* uid;
        const wchar_t* request;
    };
    // The fourth UID would close a single-quoted predicate and add a union over all elements, and
    // the last is a lone quote that would leave an expression unfinished. The first two show that
    // real entries are still found, one of them with quotes in its own UID.
    const Case cases[] = {
        {L"3.2\" or \"1\"=\"1", L"Quoted"},
        {L"3.3", L"Third"},
        {L"x\" or \"1\"=\"1", L""},  // would match every entry if it were put into an XPath
        {L"']|//*|a['", L""},
        {L"\"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog->GetBurnStudyValue(c.uid, L"./request_name"), c.request) << marnoctest::Utf8(c.uid);
    // An open document for a quoted UID finds its own entry only.
    dialog->FillStudyList(Response({{"P9", "Q", "x&quot; or &quot;1&quot;=&quot;1", "", {{"q.1", "1", "CT", 1}}}}));
    EXPECT_EQ(dialog->GetStudyList().GetItemText(0, 11), L"");
    Select(dialog->GetStudyList(), {0});
    dialog->ViewStudies();
    ASSERT_EQ(g_viewer.sent.size(), 3u);
    EXPECT_TRUE(WellFormed(g_viewer.sent[1].xml));
    EXPECT_EQ(XPathOf(g_viewer.sent[1].xml, "count(//study/burnxml)"), "0");  // no entry: nothing added
    dialog->ReleaseCatalogue();
}

// The records keep the images' texts in UTF-8: texts of two-, three- and four-byte characters
// go to the viewer and to the send dialog as the answer gave them.
TEST_F(StudyListDialogTest, ImageTextsBeyondAsciiComeBackAsTheyCame)
{
    auto dialog = Open(Scratch("wide"));
    const std::string uid = "1.\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e";  // 1.é€ and the G clef
    dialog->FillStudyList(Response({{"P1", "ZO\xc3\xab", "5.1", "", {{uid, "1", "CT", 2}}}}));
    Select(dialog->GetStudyList(), {0});
    g_viewer.sent.clear();
    dialog->ViewStudies();
    ASSERT_EQ(g_viewer.sent.size(), 3u);
    const std::string sent = g_viewer.sent[1].xml;
    for (const char* n : {"1", "2"}) {
        const std::string at = std::string("(//instance)[") + n + "]";
        // Checks UID, location and the plain ASCII fields of both images, so a text that shifts
        // its neighbours in the stored record would show up in one of them.
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/sop_instance_uid)"), uid + "." + n);
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/file_location)"), "/m/" + uid + "/" + n);
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/image_no)"), n);
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/sop_class_uid)"), "1.2.840.10008.5.1.4.1.1.2");
        EXPECT_EQ(XPathOf(sent, "string(" + at + "/source_type)"), "file");
    }
    const std::vector<CString> files = dialog->CollectStudyFiles();
    ASSERT_EQ(files.size(), 2u);
    // The clef is written as one code point and the compiler encodes it for the width of wchar_t,
    // so the comparison holds whether that takes one unit or two.
    EXPECT_EQ(files[0], CString(L"/m/1.\u00e9\u20ac\U0001D11E/1"));
    dialog->ReleaseCatalogue();
}

TEST_F(StudyListDialogTest, ProfileFilesOfTheMedium)
{
    struct Case {
        const char* what;
        std::string systemProfile;  // empty: no file
        std::string imageProfile;
        std::map<std::string, std::string> expected;
        int commentLength;
    };
    // Carries a user key of 99, an administrator mark and an id. The expectations want the
    // viewer's settings kept but the user replaced: key 1, without isadmin and id.
    const std::string admin = R"(<root><response section="VIEWER" entry="VIEWER_SETTING"><value><worklist><response>
        <component><user_info><user_key>99</user_key><isadmin>TRUE</isadmin><id>root</id></user_info>
        <viewer_config><General><Load_Setting>7</Load_Setting></General></viewer_config></component>
        </response></worklist></value></response></root>)";
    // The comment length has three outcomes: 64 is passed on, an ImageComment without Length gives
    // 0, and with no file or a malformed one the setter is not called, so -5 stays. A missing or
    // malformed system profile still produces settings, with an empty viewer_config and user key
    // 1.
    const Case cases[] = {
        {"administrator profile", admin, R"(<p><ImageComment Length="64"/></p>)",
         {{"string(//component/viewer_config/General/Load_Setting)", "7"}, {"count(//user_info)", "1"},
          {"string(//user_info/user_key)", "1"}, {"count(//isadmin | //user_info/id)", "0"},
          {"count(/worklist/response/component)", "1"}},
         64},
        {"child elements name the entry", R"(<r><response><section>VIEWER</section><entry>VIEWER_SETTING</entry>
          <value><worklist><response><component><viewer_config><A/></viewer_config></component></response></worklist>
          </value></response></r>)", R"(<p><ImageComment/></p>)",
         {{"count(//viewer_config/A)", "1"}, {"string(//user_info/user_key)", "1"}}, 0},
        {"no profile", "", "", {{"count(//component/viewer_config)", "1"}, {"count(//viewer_config/*)", "0"},
                                {"string(//user_info/user_key)", "1"}}, -5},
        {"malformed profile", "<root><response", "<p><ImageComment Length=",
         {{"count(//component/viewer_config)", "1"}, {"string(//user_info/user_key)", "1"}}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Scratch("profiles");
        if (!c.systemProfile.empty())
            std::ofstream(folder + "SYSTEM_PROFILE.xml") << c.systemProfile;
        // This name differs from the one above by case alone, yet the two are read as separate
        // files. The test needs a file system that tells them apart; otherwise the second write
        // would replace the first.
        if (!c.imageProfile.empty())
            std::ofstream(folder + "system_profile.xml") << c.imageProfile;
        // Reset before Open, because the dialog reports the length while it starts and SetUp does
        // not touch g_profile.
        g_profile.commentLength = -5;
        g_viewer.sent.clear();
        auto dialog = Open(folder);
        // Exactly one message goes out at the start, whatever state the profile files are in.
        ASSERT_EQ(atOpen.size(), 1u);
        EXPECT_EQ(atOpen[0].id, 1401u);
        const std::string settings = atOpen[0].xml;
        ASSERT_TRUE(WellFormed(settings)) << settings;
        for (const auto& [xpath, value] : c.expected)
            EXPECT_EQ(XPathOf(settings, xpath), value) << xpath;
        EXPECT_EQ(g_profile.commentLength, c.commentLength);
    }
}

TEST_F(StudyListDialogTest, BadMediaListNothingAndReadNothingOutside)
{
    struct Case {
        const char* folder;
        bool box;
    };
    // The flag says whether a box is expected: an empty folder and a truncated DICOMDIR raise one,
    // while the other two media open without a message. In all of them, any location that is
    // listed has to lie below the medium's folder.
    for (const Case& c : {Case{"missing", false}, Case{"empty", true}, Case{"escape", false}, Case{"truncated", true}}) {
        SCOPED_TRACE(c.folder);
        boxes.clear();
        const std::string folder = Folder(c.folder) + "/";
        // A folder the fixture did not provide is passed over, so its case then checks nothing.
        if (!std::filesystem::exists(folder))
            continue;
        auto dialog = Open(folder);
        EXPECT_EQ(!boxes.empty(), c.box);
        CEXListCtrl& studies = dialog->GetStudyList();
        for (int row = 0; row < studies.GetItemCount(); ++row)
            for (const auto& series : reinterpret_cast<CResultStudyItem*>(studies.GetItemData(row))->series)
                for (const auto& instance : series->instances)
                    if (!instance->strFileLocation.empty())  // ids that escape the folder give none
                        EXPECT_EQ(instance->strFileLocation.rfind(folder, 0), 0u);
        dialog->ReleaseCatalogue();
        dialog->DestroyWindow();
    }
    // A malformed burn.xml is tried again at each look-up and gives nothing.
    const std::string folder = Scratch("badburn");
    std::ofstream(folder + "burn.xml") << "<burn><study><study_instance_uid>1";
    auto dialog = Open(folder);
    EXPECT_FALSE(dialog->GetBurnXml());
    EXPECT_EQ(dialog->GetBurnStudyValue(L"1", L"./request_name"), L"");
    // The same dialog is used on purpose: it failed twice on the broken file and must now find the
    // entry, which shows that a failed load is not remembered.
    std::ofstream(folder + "burn.xml") << "<burn><study><study_instance_uid>1</study_instance_uid>"
                                          "<request_name>R</request_name></study></burn>";
    EXPECT_EQ(dialog->GetBurnStudyValue(L"1", L"./request_name"), L"R");
}

// The list hides itself before an open unless the viewer's monitor rule places it (multi-patient
// mode); what is sent to the viewer stays the same either way.
TEST_F(StudyListDialogTest, TheListHidesBeforeAnOpenUnlessTheViewerPlacesIt)
{
    struct Case {
        const char* name;
        int normalMode;
        std::vector<std::string> monitorCalls;
    };
    // Only the answer 0 suppresses the monitor calls; no answer and the unknown 7 both count as
    // the ordinary mode. The two calls come from one ViewStudies and one ViewSeries.
    const Case cases[] = {
        {"viewer gives no answer", -1, {"show 0 0 0", "show 0 0 0"}},
        {"ordinary display mode", 1, {"show 0 0 0", "show 0 0 0"}},
        {"multi-patient mode", 0, {}},
        {"an unknown answer", 7, {"show 0 0 0", "show 0 0 0"}},
    };
    auto dialog = Open(Scratch("placed"));
    dialog->FillStudyList(Response({{"P1", "A", "5.1", "2007-03-15 14:30:00", {{"5.1.1", "1", "CT", 1}}},
                                    {"P2", "B", "5.2", "2007-03-16 09:00:00", {{"5.2.1", "1", "MR", 2}}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_viewer.sent.clear();
        // Open and FillStudyList ran before the loop, and the previous case left its own entries,
        // so each case starts with empty records.
        g_viewer.requests.clear();
        g_monitors.calls.clear();
        g_viewer.normalMode = c.normalMode;
        Select(dialog->GetStudyList(), {0});
        dialog->ViewStudies();
        Select(dialog->GetStudyList(), {1});
        dialog->FillSeriesList();
        Select(dialog->GetSeriesList(), {0});
        dialog->ViewSeries();
        EXPECT_EQ(g_monitors.calls, c.monitorCalls);
        // The mode is asked anew for every open and not kept from the first, so a change in the
        // viewer takes effect with the next open.
        EXPECT_EQ(g_viewer.requests, (std::vector<UINT>{1009, 1009}));
        EXPECT_EQ(Ids(), (std::vector<std::string>{"1993", "1000", "1307", "1993", "1538"}));
    }
    // Every study at start never switched monitors, whatever the mode.
    g_monitors.calls.clear();
    // Mode 1 is the one in which ViewStudies does make a monitor call, so the empty list below is
    // due to OpenAllStudies itself.
    g_viewer.normalMode = 1;
    dialog->OpenAllStudies();
    EXPECT_TRUE(g_monitors.calls.empty());
    dialog->ReleaseCatalogue();
}

TEST_F(StudyListDialogTest, TwoStudiesOfOnePatientOnTheMediumAreRelated)
{
    const std::string twins = Folder("twins") + "/";
    auto dialog = Open(twins);
    CEXListCtrl& studies = dialog->GetStudyList();
    ASSERT_EQ(studies.GetItemCount(), 2);
    Select(studies, {0});
    dialog->ViewStudies();
    ASSERT_EQ(Ids(), (std::vector<std::string>{"1993", "1000", "1307"}));
    const std::string sent = g_viewer.sent[1].xml;
    const auto* other = reinterpret_cast<CResultStudyItem*>(studies.GetItemData(1));
    EXPECT_EQ(XPathOf(sent, "string(/worklist/response[2]/study/study_instance_uid)"),
              marnoctest::Utf8(other->strStudyInstanceUID));
    // The related study lists all its series, but its images are left out, as the next check
    // shows.
    EXPECT_EQ(XPathOf(sent, "count(/worklist/response[2]/study/series)"), std::to_string(other->series.size()));
    EXPECT_EQ(XPathOf(sent, "count(/worklist/response[2]//instance)"), "0");
    dialog->ReleaseCatalogue();
}

// A report on the medium reaches the viewer with its title, the time it was written and its
// states, as the report's own file says them (dcmdump); the images carry none of these.
TEST_F(StudyListDialogTest, AReportsTitleTimeAndStatesGoToTheViewer)
{
    const std::string medium = Folder("reports") + "/";
    auto dialog = Open(medium);
    CEXListCtrl& studies = dialog->GetStudyList();
    const std::string report = medium + "DICOM/P2/S9/SR1";
    const std::vector<std::string> study = DumpValues(report, "0020,000d");
    ASSERT_EQ(study.size(), 1u);
    // The row is found by the study UID in the report's own file, so the test does not depend on
    // the order in which the medium's studies are listed.
    int row = -1;
    for (int i = 0; i < studies.GetItemCount(); ++i)
        if (marnoctest::Utf8(reinterpret_cast<CResultStudyItem*>(studies.GetItemData(i))->strStudyInstanceUID) ==
            study[0])
            row = i;
    ASSERT_GE(row, 0);
    Select(studies, {row});
    dialog->ViewStudies();
    ASSERT_EQ(Ids(), (std::vector<std::string>{"1993", "1000", "1307"}));
    const std::string sent = g_viewer.sent[1].xml;
    // Picks the instance by the report's UID. If dcmdump finds no value, at(0) throws and the test
    // fails instead of reading past the end of an empty vector.
    const std::string at =
        "/worklist/response[1]/study/series/instance[sop_instance_uid='" + DumpValues(report, "0008,0018").at(0) + "']";
    ASSERT_EQ(XPathOf(sent, "count(" + at + ")"), "1") << sent;
    // Date and time are joined without a separator: 20070315 and 143000 would give 20070315143000.
    EXPECT_EQ(XPathOf(sent, "string(" + at + "/report_dttm)"),
              DumpValues(report, "0008,0023").at(0) + DumpValues(report, "0008,0033").at(0));
    // Only the first letter of the state is sent, so COMPLETE arrives as C; the verification state
    // is shortened in the same way.
    EXPECT_EQ(XPathOf(sent, "string(" + at + "/complete_stat)"), DumpValues(report, "0040,a491").at(0).substr(0, 1));
    EXPECT_EQ(XPathOf(sent, "string(" + at + "/verify_stat)"), DumpValues(report, "0040,a493").at(0).substr(0, 1));
    // DumpValues keeps file order, so this takes the first code meaning in the report as its
    // title.
    EXPECT_EQ(XPathOf(sent, "string(" + at + "/title_codes)"), DumpValues(report, "0008,0104").at(0));
    EXPECT_EQ(XPathOf(sent, "count(//instance[report_dttm or complete_stat or verify_stat or title_codes])"), "1");
    dialog->ReleaseCatalogue();
}

// The list keeps no answer of the medium's DICOMDIR once its rows are made: the open documents
// and the viewer's search come from its own records, the same bytes after the DICOMDIR is gone.
TEST_F(StudyListDialogTest, LaterAnswersNeedNeitherTheFirstAnswerNorTheDisc)
{
    namespace fs = std::filesystem;
    // Works on a copy because the test deletes the DICOMDIR, and the fixture's medium is used by
    // other tests.
    const std::string copy = marnoctest::ScratchPath("gone") + "/";
    // fs::copy reports an error for files that already exist, so the remains of an earlier run
    // have to go first.
    fs::remove_all(copy);
    fs::copy(Folder("medium"), copy, fs::copy_options::recursive);
    auto dialog = Open(copy);
    CEXListCtrl& studies = dialog->GetStudyList();
    ASSERT_GT(studies.GetItemCount(), 0);
    const auto* record = reinterpret_cast<CResultStudyItem*>(studies.GetItemData(0));
    // Runs one complete round of opens and a search and returns all texts, so the same round can
    // be repeated once the DICOMDIR is gone. It clears the viewer's record first and sets both
    // selections again, which keeps the two rounds comparable.
    const auto answers = [&] {
        g_viewer.sent.clear();
        Select(studies, {0});
        dialog->FillSeriesList();
        Select(dialog->GetSeriesList(), {0});
        dialog->ViewStudies();
        dialog->ViewSeries();
        std::vector<std::string> texts;
        for (const Sent& s : g_viewer.sent)
            texts.push_back(std::to_string(s.id) + " " + s.xml);
        const IXMLDOMDocumentPtr search = dialog->BuildStudyResponse(record->strStudyInstanceUID);
        texts.push_back(search ? marnoctest::Utf8(search->Getxml()) : std::string());
        return texts;
    };
    const std::vector<std::string> before = answers();
    // Three messages from ViewStudies, two from ViewSeries and the search answer appended last
    // make six.
    ASSERT_EQ(before.size(), 6u);  // check, study, batch end, check, series, search
    // Cuts off the four digits of the id and the blank, "1000 ", so that only the XML goes to
    // xmllint.
    EXPECT_EQ(XPathOf(before[1].substr(5), "count(//response[1]/study/series/instance)"),
              std::to_string(record->nImageCount));
    EXPECT_EQ(XPathOf(before[5], "count(//response[1]/study/series/instance)"), std::to_string(record->nImageCount));
    fs::remove(copy + "DICOMDIR");
    // Compares whole texts, so even a changed order of elements or a renumbered key would fail.
    EXPECT_EQ(answers(), before);
    dialog->ReleaseCatalogue();
}

TEST_F(StudyListDialogTest, PlacementFileLiesInTheTemporaryFolderAndTheListStoresNone)
{
    // The folder is the one HostSystemInfo gives for key 10005; the file name is appended to it
    // directly, which is why that path ends with a slash.
    EXPECT_EQ(marnoctest::Utf8(CWLResizeDialog::PlacementFile()), marnoctest::ScratchPath("temp/Placement.ini"));
    // Removed first, so that a file found after DestroyWindow could only have been written by this
    // dialog.
    std::filesystem::remove(marnoctest::ScratchPath("temp/Placement.ini"));
    auto dialog = Open(Scratch("placement"));
    dialog->DestroyWindow();
    EXPECT_FALSE(std::filesystem::exists(marnoctest::ScratchPath("temp/Placement.ini")));
}

TEST_F(StudyListDialogTest, LayoutAtThreeSizes)
{
    auto dialog = Open(Scratch("layout"));
    for (const SIZE size : {SIZE{800, 600}, SIZE{1024, 768}, SIZE{1280, 1001}}) {
        dialog->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        dialog->LayoutControls();
        CRect client;
        // Measured after resizing, because SetWindowPos sets the outer size and the frame takes
        // its share; all expected positions are based on the client area.
        dialog->GetClientRect(&client);
        const int w = client.Width();
        const int h = client.Height();
        // Kept as double and cut to int only where a coordinate is formed, in the same places as
        // the expected rectangles. With a client height of 605 the series box starts at 332 and is
        // 223 high, so it ends at 555; cutting the sum 556.35 once would give 556.
        const double half = h * 0.5;
        const double part = h * 0.37;
        // GetWindowRect answers in screen coordinates, so the result is moved into the dialog's
        // client area before it is compared.
        auto rect = [&](UINT id) {
            CRect r;
            dialog->GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
            dialog->ScreenToClient(&r);
            return r;
        };
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(rect(CWLDlgCDPublisher::kIdStudyGroup), CRect(12, 12, 12 + w - 25, 12 + static_cast<int>(half)));
        EXPECT_EQ(rect(CWLDlgCDPublisher::kIdStudyList), CRect(24, 67, 24 + w - 50, 67 + static_cast<int>(half - 70)));
        EXPECT_EQ(rect(CWLDlgCDPublisher::kIdSeriesGroup),
                  CRect(12, static_cast<int>(half + 30), 12 + w - 25, static_cast<int>(half + 30) + static_cast<int>(part)));
        EXPECT_EQ(rect(CWLDlgCDPublisher::kIdSeriesList), CRect(24, static_cast<int>(half + 85), 24 + w - 50,
                                                                static_cast<int>(half + 85) + static_cast<int>(part - 70)));
        CRect window, list, box, seriesBox;
        dialog->GetWindowRect(&window);
        dialog->GetDlgItem(CWLDlgCDPublisher::kIdStudyList)->GetWindowRect(&list);
        dialog->GetDlgItem(CWLDlgCDPublisher::kIdStudyGroup)->GetWindowRect(&box);
        dialog->GetDlgItem(CWLDlgCDPublisher::kIdSeriesGroup)->GetWindowRect(&seriesBox);
        const CRect view = rect(CWLDlgCDPublisher::kIdViewStudy);
        const CRect send = rect(CWLDlgCDPublisher::kIdSendStudy);
        const CRect viewSeries = rect(CWLDlgCDPublisher::kIdViewSeries);
        const CRect close = rect(CWLDlgCDPublisher::kIdClose);
        // Measured from the outer window edge to the list, so it includes the frame. The buttons
        // are placed from the client width with this same gap, and the expected values have to mix
        // the two measures in the same way.
        const int listGap = window.right - list.right;
        EXPECT_EQ(view.TopLeft(), CPoint(w - view.Width() - listGap, 30));
        // Stands to the left of the view button with 5 pixels between them, so its position
        // depends on the width of both.
        EXPECT_EQ(send.TopLeft(), CPoint(w - send.Width() - view.Width() - listGap - 5, 30));
        EXPECT_EQ(viewSeries.TopLeft(), CPoint(w - viewSeries.Width() - listGap, static_cast<int>(half + 50)));
        // Centres the button in the strip below the series box. With a strip of 60 and a button 24
        // high the top is h - 12 - 30 = h - 42 and the bottom h - 18, which leaves 18 on either
        // side. Both halves are integer divisions made separately, so odd sizes round one by one.
        EXPECT_EQ(close.TopLeft(), CPoint(w - close.Width() - (window.right - box.right),
                                          h - close.Height() / 2 - (window.bottom - seriesBox.bottom) / 2));
    }
}

} // namespace study_list_dialog_test
