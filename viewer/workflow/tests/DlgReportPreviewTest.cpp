// The report preview over studies built from worklist XML and a fake report reader: the rights
// table (privileges 101 and 113 by study status), the three-part text with every line break as
// "\r\n" (a lone "\r" left as it is), and no request to the reader without the right or for a
// study that is neither the current one nor one of its related exams.
#include "api/config/tests/ConfigTestHost.h"
#include "api/host/IVDataManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/workflow/IVReportReader.h"
#include "viewer/workflow/VDlgReportPreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dlgreportpreviewtest {

// The viewer's privileges as a test grants them.
class GrantedPreview : public CVDlgReportPreview {
public:
    // HoldsPrivilege reads this set at the moment of the call, so a test can hand one open preview
    // different rights from case to case just by assigning it.
    std::set<int> granted;

protected:
    int HoldsPrivilege(int code) override { return granted.count(code) != 0 ? 1 : 0; }
};

// Answers for the single report key "R1" and gives empty text for any other key. A part of the
// preview is therefore filled only if the key from GetCurReportKey is passed on to the getter of
// that part.
class FakeReportReader : public IVReportReader {
public:
    int LoadReport(void*, const CString& studyKey, const CString* extra) override
    {
        // Keeps the study key of each request in call order. The count shows whether the reader
        // was asked at all, and the text shows for which study.
        loads.push_back(studyKey.GetString());
        EXPECT_EQ(extra, nullptr);
        return 1;
    }
    CString GetCurReportKey() override { return L"R1"; }
    CString GetSavedReport(const CString& key) override { return key == L"R1" ? saved : CString(); }
    CString GetReading(const CString& key) override { return key == L"R1" ? reading : CString(); }
    CString GetConclusion(const CString& key) override { return key == L"R1" ? conclusion : CString(); }
    std::vector<std::wstring> loads;
    CString saved = L"No change.";
    // Mixes a bare "\n" with a ready "\r\n", so the expected text holds only if the first is
    // widened and the second is not doubled.
    CString reading = L"Line one\nline two\r\nline three";
    CString conclusion = L"Normal\nstudy";
};

// Builds a study whose key is its UID with a "K" in front: UID 1.2 gets key K1.2. The two differ
// on purpose, so a request made with the UID in place of the key would be noticed.
std::unique_ptr<CVDataStudyInfo> MakeStudy(const wchar_t* uid, int status)
{
    CString text;
    text.Format(L"<study><study_key>K%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<patient_id>P1</patient_id></study>",
                uid, uid);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    auto study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    // The XML carries no status, so it is set on the record once the study has been built from the
    // document.
    study->Record().SetStudyStatus(status);
    return study;
}

// Knows one study, the current one. FindOpenedStudyByUID finds nothing, so a preview can reach
// another study only through the related exams of the current one.
class ReportDataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return nullptr; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    // Not owned: the test keeps the study in its own unique_ptr, which has to live as long as the
    // preview may ask for it.
    CVDataStudyInfo* current = nullptr;
};

// Reads the text back from the control itself, not from a value kept by the preview. The window
// must have been created, because the result of GetDlgItem is used unchecked.
std::wstring Shown(CVDlgReportPreview& preview)
{
    CString text;
    preview.GetDlgItem(CVDlgReportPreview::kText)->GetWindowText(text);
    return text.GetString();
}

} // namespace dlgreportpreviewtest

using dlgreportpreviewtest::ReportDataManager;
using dlgreportpreviewtest::GrantedPreview;
using dlgreportpreviewtest::FakeReportReader;

TEST(DlgReportPreview, PrivilegesByStudyStatus)
{
    // Privilege 101 shows the report at each status tried, even 999, and also when 113 is held
    // with it. Privilege 113 alone shows it at 240, 250, 340 and 350 and refuses 260, 200 and 0.
    // An unrelated privilege such as 302 counts as none.
    const struct {
        std::set<int> granted;
        int status;
        int shown;
    } cases[] = {
        {{101}, 200, 1}, {{101}, 260, 1},      {{101, 113}, 999, 1}, {{113}, 240, 1}, {{113}, 250, 1},
        {{113}, 340, 1}, {{113}, 350, 1},      {{113}, 260, 0},      {{113}, 200, 0}, {{113}, 0, 0},
        {{}, 240, 0},    {{}, 200, 0},         {{302}, 240, 0},
    };
    for (const auto& c : cases) {
        GrantedPreview preview;
        preview.granted = c.granted;
        EXPECT_EQ(preview.CanShowReport(c.status), c.shown) << c.status << " with " << c.granted.size();
    }
    // The viewer's own check grants neither right.
    CVDlgReportPreview plain;
    EXPECT_EQ(plain.CanShowReport(240), 0);
}

TEST(DlgReportPreview, EveryLineBreakBecomesCarriageReturnAndLineFeed)
{
    // In the last row the first "\r" stays alone because no "\n" follows it directly, the next
    // "\r\n" is kept as a pair, and only the closing "\n" gains a "\r". Two bare breaks in a row
    // become two full ones.
    const struct {
        const wchar_t* given;
        const wchar_t* shown;
    } cases[] = {
        {L"", L""},
        {L"a\nb", L"a\r\nb"},
        {L"a\r\nb", L"a\r\nb"},
        {L"\n\n", L"\r\n\r\n"},
        {L"a\rb", L"a\rb"},
        {L"a\r\r\nb\n", L"a\r\r\nb\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(CVDlgReportPreview::NormaliseLineBreaks(c.given).GetString()), c.shown);
}

TEST(DlgReportPreview, TheReportOfTheCurrentStudyOrItsRelatedExamIsShownInThreeParts)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    ReportDataManager data;
    lookups.Set(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
    std::unique_ptr<CVDataStudyInfo> study = dlgreportpreviewtest::MakeStudy(L"1.2", 240);
    data.current = study.get();
    // release() gives up the test's ownership of the related exam, so nothing here deletes it
    // afterwards. The current study stays with its unique_ptr.
    ASSERT_EQ(study->AddRelatedExam(dlgreportpreviewtest::MakeStudy(L"1.3", 260).release(), 0), 2);
    FakeReportReader reader;

    GrantedPreview preview;
    preview.SetReportReader(&reader);
    EXPECT_EQ(preview.ShowStudyReport(L"1.2"), 0) << "no text window yet";
    CWnd palette;
    palette.CreateEx(0, AfxRegisterWndClass(0), L"palette", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr);
    ASSERT_TRUE(preview.Create(CVDlgReportPreview::kTemplateId, &palette));

    const struct {
        const char* name;
        std::set<int> granted;
        const wchar_t* uid;
        int result;
        size_t loads;
    } cases[] = {
        {"finished report with 113", {113}, L"1.2", 1, 1},
        {"no right: no request", {}, L"1.2", 0, 0},
        {"unknown study", {101}, L"9.9", 0, 0},
        {"related exam not finished with 113", {113}, L"1.3", 0, 0},
        {"related exam with 101", {101}, L"1.3", 1, 1},
        {"any report with 101", {101}, L"1.2", 1, 1},
    };
    // One window serves all cases, so the recorded requests and the shown text are cleared before
    // each. Otherwise a refused case could find the report of the case before it.
    for (const auto& c : cases) {
        preview.granted = c.granted;
        reader.loads.clear();
        preview.ClearReport();
        EXPECT_EQ(preview.ShowStudyReport(c.uid), c.result) << c.name;
        EXPECT_EQ(reader.loads.size(), c.loads) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(reader.loads[0], std::wstring(L"K") + c.uid) << c.name;
            // Each part is a heading line, then one space and the text, with an empty line between
            // parts. The space stands only before the first line of a part: "Line one" has it,
            // "line two" does not.
            EXPECT_EQ(dlgreportpreviewtest::Shown(preview),
                      L" [ Saved report ]\r\n No change.\r\n\r\n [ Reading ]\r\n Line one\r\nline two\r\nline three"
                      L"\r\n\r\n [ Conclusion ]\r\n Normal\r\nstudy")
                << c.name;
        } else {
            EXPECT_EQ(dlgreportpreviewtest::Shown(preview), L"") << c.name;
        }
    }
    // A lone "\r" is no line break of its own: shown as the text control keeps it.
    reader.conclusion = L"Normal\rstudy\r";
    // The right still in force is 101, left from the last case of the loop, so the finished study
    // 1.2 may be shown.
    EXPECT_EQ(preview.ShowStudyReport(L"1.2"), 1);
    // Without a reader the three parts stand empty.
    preview.SetReportReader(nullptr);
    // A missing reader is not a refusal: the call still returns 1 and the headings are written,
    // each followed by its space and no text.
    EXPECT_EQ(preview.ShowStudyReport(L"1.2"), 1);
    EXPECT_EQ(dlgreportpreviewtest::Shown(preview),
              L" [ Saved report ]\r\n \r\n\r\n [ Reading ]\r\n \r\n\r\n [ Conclusion ]\r\n ");
    preview.ClearReport();
    EXPECT_EQ(dlgreportpreviewtest::Shown(preview), L"");
    preview.DestroyWindow();
    palette.DestroyWindow();
}
