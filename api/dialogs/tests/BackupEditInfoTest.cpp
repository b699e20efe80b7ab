// The demographics edit dialog offscreen: its sources (members, a worklist search answered by a
// fake module, a study list), both modes, "Anonymize", and the result and the per-study edit
// document read back by xmllint.
#include "api/dialogs/WLBackupEditInfo.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XTime.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace backupeditinfotest {

namespace fs = std::filesystem;

// Stands in for the study list module: it keeps the request text for the test to query and replies
// with the canned `answer`. The dialog finds it through the global lookup that SetUp fills.
class StudySearchModule : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        // A message under another id is refused and leaves `request` empty, so the XPath checks on
        // the request would then fail.
        if (id != 1509)
            return -1;
        auto* message = static_cast<_WORKLIST_MSG*>(data);
        // Copied as text now, so the test can still query the request after the dialog has closed.
        request = CStringA(message->request->Getxml()).GetString();
        // A `result` of 0 leaves the answer document untouched, which plays the part of a search
        // nobody answered.
        if (result != 0)
            message->answer->loadXML(CString(answer.c_str()));
        return result;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 0; }
    std::string answer;
    std::string request;
    int result = 1;
};

// Runs the dialog modally and returns its result. DOMODAL blocks until the dialog closes, so
// `steps` must end with a click that closes it, such as IDOK or IDCANCEL.
INT_PTR RunDialog(CWLBackupEditInfo& dialog, const std::function<void(HWND)>& steps)
{
    // The previous window system is put back after the run, so the switch does not reach other
    // tests.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    // Queued before DOMODAL so that it fires inside the modal loop. m_hWnd is read when the lambda
    // runs, by which time the window exists.
    RunOnUiThreadAfter(50, [&] { steps(dialog.m_hWnd); });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

// Sends the dialog the notification of a click without touching the button's own state, so callers
// set a check box or radio button with BM_SETCHECK first.
void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void SetText(HWND dialog, int id, const wchar_t* text)
{
    ::SetWindowTextW(::GetDlgItem(dialog, id), text);
}

CString Text(HWND dialog, int id)
{
    // Holds 255 characters and the terminator, and stays an empty string when the control has no
    // text.
    wchar_t text[256] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, 256);
    return text;
}

// Narrows the text so that gtest can compare it with plain literals and print it on failure.
std::string A(const CString& text)
{
    return CStringA(text).GetString();
}

// Evaluates an XPath expression outside the program: the XML goes to a file, xmllint prints the
// value and its text is returned. Each call overwrites the same file.
std::string XPath(const std::string& xml, const std::string& xpath)
{
    fs::create_directories(PELIDOR_TEST_TMP);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "backup_edit.xml";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // xmllint opens it.
    std::ofstream(file) << xml;
    std::string text;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file), &text);
    // xmllint ends its output with a newline, which would spoil a comparison with a value such as
    // "2".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

class BackupEditInfo : public ::testing::Test {
protected:
    // The date order and separator are process-wide and decide how births are shown, so each test
    // starts from year-month-day with dashes; a test may then change them.
    void SetUp() override
    {
        lookups.SetGlobal(hostobject::kGlobalStudyListModule, &module);
        CXTime::g_timeFormat = ZELTO_TIME_YMD;
        CXTime::g_strDateSep = L"-";
    }
    void TearDown() override { CXTime::g_timeFormat = ZELTO_TIME_YMD; }
    ScopedLookups lookups;
    StudySearchModule module;
};


// One study from the members: a single row, no modes, no "Save", OK as the single-study text;
// the result joins the padded date with slashes, and empty date fields give an empty birth.
TEST_F(BackupEditInfo, MembersAndAllModeResult)
{
    const struct {
        const wchar_t* year;
        const wchar_t* month;
        const wchar_t* day;
        const char* birth;
    } cases[] = {{L"1980", L"1", L"2", "1980/01/02"}, {L"", L"", L"", ""}};
    // Both cases start from the member birth 1980-01-02. The second empties the three fields, so
    // its empty result shows that the fields count at OK and not the member.
    for (const auto& c : cases) {
        CWLBackupEditInfo dialog(nullptr);
        dialog.m_strPatientID = L"P1";
        dialog.m_strPatientName = L"Doe^J";
        dialog.m_strBirth = L"1980-01-02";
        dialog.m_nSexIndex = 1;
        dialog.m_strAccessionNo = L"ACC";
        // The start values are the opposite of what is expected, so the checks fail if the steps
        // never run.
        int rows = -1;
        bool saveShown = true;
        BOOL modes = TRUE;
        CString ok;
        // Window states are read inside the steps because the controls exist only while the dialog
        // is open; the checks follow after it has closed.
        const INT_PTR result = RunDialog(dialog, [&](HWND hwnd) {
            rows = dialog.GetList().GetItemCount();
            saveShown = ::IsWindowVisible(::GetDlgItem(hwnd, CWLBackupEditInfo::kSave)) != FALSE;
            modes = ::IsWindowEnabled(::GetDlgItem(hwnd, CWLBackupEditInfo::kModeEach));
            ok = Text(hwnd, IDOK);
            SetText(hwnd, CWLBackupEditInfo::kEditYear, c.year);
            SetText(hwnd, CWLBackupEditInfo::kEditMonth, c.month);
            SetText(hwnd, CWLBackupEditInfo::kEditDay, c.day);
            SetText(hwnd, CWLBackupEditInfo::kEditInstitution, L"Inst");
            Click(hwnd, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(rows, 1);
        EXPECT_FALSE(saveShown);
        EXPECT_FALSE(modes);
        EXPECT_EQ(A(ok), "Apply");
        const BACKUP_EDIT_RESULT& r = dialog.GetResult();
        EXPECT_EQ(A(r.birth), c.birth);
        EXPECT_EQ(A(r.patientID), "P1");
        // Sex index 1, set above, comes back as the code "F".
        EXPECT_EQ(A(r.sex), "F");
        EXPECT_EQ(A(r.accessionNo), "ACC");
        EXPECT_EQ(A(r.institution), "Inst");
        // With one study there is no each-study mode, so the values come in the result's own
        // fields and no edit document is made.
        EXPECT_EQ(r.eachStudy, 0);
        EXPECT_FALSE(r.editDocument);
    }
}

TEST_F(BackupEditInfo, AnonymizeDropsEverything)
{
    CWLBackupEditInfo dialog(nullptr);
    dialog.m_strPatientID = L"P1";
    dialog.m_strPatientName = L"N";
    BOOL yearEnabled = TRUE;
    RunDialog(dialog, [&](HWND hwnd) {
        ::SendMessageW(::GetDlgItem(hwnd, CWLBackupEditInfo::kAnonymize), BM_SETCHECK, BST_CHECKED, 0);
        // BM_SETCHECK above changed the box silently; this notification makes the dialog react and
        // grey its fields.
        Click(hwnd, CWLBackupEditInfo::kAnonymize);
        yearEnabled = ::IsWindowEnabled(::GetDlgItem(hwnd, CWLBackupEditInfo::kEditYear));
        Click(hwnd, IDOK);
    });
    EXPECT_FALSE(yearEnabled);
    const BACKUP_EDIT_RESULT& r = dialog.GetResult();
    EXPECT_EQ(r.anonymize, 1);
    // The sex becomes "O" while the other values checked here become empty, although an ID was
    // given at the start.
    EXPECT_EQ(A(r.sex), "O");
    EXPECT_EQ(A(r.patientID), "");
    EXPECT_EQ(A(r.birth), "");
}

// Studies by key: the search carries its elements; rows follow the key order, matched by
// text (a key with a quote too); each-study edits go into the editinfo document.
TEST_F(BackupEditInfo, WorklistSearchAndEachStudy)
{
    // The answer lists k'1 before k2, the reverse of the keys asked for, so row order cannot come
    // from the answer. The apostrophe would end a single-quoted XPath literal, and k2 has no
    // birth, accession number or institution.
    module.answer =
        "<worklist><response><study><study_key>k'1</study_key><patient_id>A</patient_id>"
        "<patient_name>Ann</patient_name><patient_sex>F</patient_sex><patient_birth_dttm>19700304</patient_birth_dttm>"
        "<access_no>X1</access_no><institution>I1</institution></study>"
        "<study><study_key>k2</study_key><patient_id>B</patient_id><patient_name>Bob</patient_name>"
        "<patient_sex>M</patient_sex></study></response></worklist>";
    const std::vector<CString> keys = {L"k2", L"k'1"};
    CWLBackupEditInfo dialog(nullptr);
    dialog.m_pStudyKeys = &keys;
    CString firstRow;
    CString birth;
    int allSelected = 0;
    bool saveShown = false;
    RunDialog(dialog, [&](HWND hwnd) {
        CEXListCtrl& list = dialog.GetList();
        // Row 0 belongs to k2, the first key, so its ID is "B". Row 1 is k'1, whose 19700304 is
        // shown as 1970-03-04.
        firstRow = list.GetItemText(0, 0);
        birth = list.GetItemText(1, 2);
        // Taken before any click: both rows are selected when the dialog opens.
        allSelected = static_cast<int>(list.GetSelectedCount());
        saveShown = ::IsWindowVisible(::GetDlgItem(hwnd, CWLBackupEditInfo::kSave)) != FALSE;
        ::SendMessageW(::GetDlgItem(hwnd, CWLBackupEditInfo::kModeEach), BM_SETCHECK, BST_CHECKED, 0);
        Click(hwnd, CWLBackupEditInfo::kModeEach);
        // Row 0 is deselected so that "Save" writes the new name to k'1 alone.
        list.SetItemState(0, 0, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        SetText(hwnd, CWLBackupEditInfo::kEditName, L"Anna");
        Click(hwnd, CWLBackupEditInfo::kSave);
        Click(hwnd, IDOK);
    });
    EXPECT_EQ(XPath(module.request, "count(/worklist/request[@step='0'][@object='STUDY'][@action='SEARCH'])"), "1");
    // The keys travel as one comma-joined text, in the order given.
    EXPECT_EQ(XPath(module.request, "string(/worklist/request/condition[@type='AND']/study_key[@type='MATCH_ALL'])"),
              "k2,k'1");
    EXPECT_EQ(XPath(module.request, "count(/worklist/request/access_no)"), "1");
    EXPECT_EQ(A(firstRow), "B");
    EXPECT_EQ(A(birth), "1970-03-04");
    EXPECT_EQ(allSelected, 2);
    EXPECT_TRUE(saveShown);
    const BACKUP_EDIT_RESULT& r = dialog.GetResult();
    ASSERT_EQ(r.eachStudy, 1);
    ASSERT_TRUE(r.editDocument);
    const std::string xml = CStringA(r.editDocument->Getxml()).GetString();
    // Both studies get an entry though one was edited. XPath counts from 1, so editinfo[2] is row
    // 1: it has the new name with its old birth and institution, while editinfo[1] keeps "Bob".
    EXPECT_EQ(XPath(xml, "count(/viewer/editinfo)"), "2");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[2]/@study_key)"), "k'1");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[2]/pname)"), "Anna");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[2]/birth)"), "1970-03-04");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[2]/inst)"), "I1");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[1]/pname)"), "Bob");
}

// An unanswered search leaves the list empty and the dialog still opens; a restricted dialog
// has four columns and read-only fields.
TEST_F(BackupEditInfo, UnansweredSearchAndRestricted)
{
    // The fake now refuses the search but still records the request, which the last check reads.
    module.result = 0;
    const std::vector<CString> keys = {L"k"};
    CWLBackupEditInfo dialog(nullptr);
    dialog.m_pStudyKeys = &keys;
    dialog.m_nRestricted = 1;
    int rows = -1;
    int columns = 0;
    BOOL idEnabled = TRUE;
    BOOL accessionShown = TRUE;
    const INT_PTR result = RunDialog(dialog, [&](HWND hwnd) {
        rows = dialog.GetList().GetItemCount();
        // Counts columns up to the first without a width; the limit of 10 ends the loop in any
        // case.
        while (dialog.GetList().GetColumnWidth(columns) > 0 && columns < 10)
            ++columns;
        idEnabled = ::IsWindowEnabled(::GetDlgItem(hwnd, CWLBackupEditInfo::kEditID));
        accessionShown = ::IsWindowVisible(::GetDlgItem(hwnd, CWLBackupEditInfo::kEditAccession));
        Click(hwnd, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 4);
    EXPECT_FALSE(idEnabled);
    EXPECT_FALSE(accessionShown);
    // The restricted dialog does not ask for the accession number, which the unrestricted search
    // above requests once.
    EXPECT_EQ(XPath(module.request, "count(/worklist/request/access_no)"), "0");
}

// A study list document: one row per study with its UID; a row's birth fills the date fields in
// the configured order, laid out in that order.
TEST_F(BackupEditInfo, StudyListDocumentAndDateOrder)
{
    // Day first with dots, set before the dialog is built. TearDown puts the year-first order
    // back, and the next SetUp the dash.
    CXTime::g_timeFormat = ZELTO_TIME_DMY;
    CXTime::g_strDateSep = L".";
    IXMLDOMDocumentPtr list = CreateEmptyXMLDocument(FALSE);
    list->loadXML(L"<list><study><study_instance_uid>1.2.3</study_instance_uid><patient_id>A</patient_id>"
                  L"<patient_birth_dttm>19991231</patient_birth_dttm></study>"
                  L"<study><study_instance_uid>1.2.4</study_instance_uid><patient_id>B</patient_id></study></list>");
    CWLBackupEditInfo dialog(nullptr);
    dialog.m_studyListDocument = list;
    CString day;
    CString year;
    CRect dayLabel;
    CRect yearLabel;
    RunDialog(dialog, [&](HWND hwnd) {
        CEXListCtrl& rows = dialog.GetList();
        // Rows start selected, so all are cleared before row 0 is selected; the date fields then
        // show that row alone, 19991231 giving day 31 and year 1999.
        for (int i = 0; i < rows.GetItemCount(); ++i)
            rows.SetItemState(i, 0, LVIS_SELECTED);
        rows.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        day = Text(hwnd, CWLBackupEditInfo::kEditDay);
        year = Text(hwnd, CWLBackupEditInfo::kEditYear);
        ::GetWindowRect(::GetDlgItem(hwnd, CWLBackupEditInfo::kLabelDay), &dayLabel);
        ::GetWindowRect(::GetDlgItem(hwnd, CWLBackupEditInfo::kLabelYear), &yearLabel);
        ::SendMessageW(::GetDlgItem(hwnd, CWLBackupEditInfo::kModeEach), BM_SETCHECK, BST_CHECKED, 0);
        Click(hwnd, CWLBackupEditInfo::kModeEach);
        // OK without "Save": the each-study document is still made, with the values the list came
        // with.
        Click(hwnd, IDOK);
    });
    EXPECT_EQ(A(day), "31");
    EXPECT_EQ(A(year), "1999");
    // In day-first order the day's label stands left of the year's.
    EXPECT_LT(dayLabel.left, yearLabel.left);
    const BACKUP_EDIT_RESULT& r = dialog.GetResult();
    ASSERT_TRUE(r.editDocument);
    const std::string xml = CStringA(r.editDocument->Getxml()).GetString();
    // Entries from a study list are identified by their instance UID, where those from a key
    // search carry a study_key.
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[2]/@study_instance_uid)"), "1.2.4");
    EXPECT_EQ(XPath(xml, "string(/viewer/editinfo[1]/pid)"), "A");
}

} // namespace backupeditinfotest
