// The advanced thumbnail dialog and its monitor previews, offscreen: the conditions read from
// and written to the viewer configuration (checked with xmllint), which studies they pass, the
// layout names, the list's sort order and the preview's cells.
#include "api/framework/tests/DcmTestSession.h"

#include "api/config/tests/ConfigTestHost.h"

#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "ui/ListCtrl.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VAdvTNMonitor.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/viewmodel/VRelationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace advancedthumbnailtest {

CVDataStudyInfo* MakeStudy(const CString& uid, const CString& description, const std::vector<CString>& modalities)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<study_desc>%s</study_desc><patient_id>P1</patient_id></study>",
                uid.GetString(), uid.GetString(), description.GetString());
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    for (const CString& modality : modalities) {
        auto* series = new CVDataSeriesInfo;
        series->SetModality(modality);
        series->SetParentStudy(study);
        study->AddSeries(series, 0);
    }
    return study;
}

// A study as the study list describes it: one MR series of that many instances, and the
// study's own image count when given.
CVDataStudyInfo* ListedStudy(const wchar_t* uid, int instances, const wchar_t* countText = L"")
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<patient_id>P1</patient_id><instance_count>%s</instance_count></study>",
                uid, uid, countText);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    auto* series = new CVDataSeriesInfo;
    series->SetModality(L"MR");
    series->SetParentStudy(study);
    study->AddSeries(series, 0);
    for (int i = 0; i < instances; ++i)
        series->AddInstance(new CVDataInstanceInfo(nullptr, series, i, 0, nullptr));  // the series deletes its own
    return study;
}

class AdvancedThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        CVViewerMLSupport::LoadStringTable();
        ASSERT_TRUE(session.Started());
        session.Lookups().SetViewer(corbant::kViewerRelationManager, &relations);
        session.Lookups().SetViewer(corbant::kViewerDataManager, &CVDataManager::Instance());
        session.Lookups().SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 1024,
                                    nullptr, nullptr));
    }
    void TearDown() override
    {
        if (dialog && dialog->GetSafeHwnd() != nullptr)
            dialog->DestroyWindow();
        dialog.reset();
        parent.DestroyWindow();
        CVDataManager::Instance().ReleaseAll();
    }
    void Open(const wchar_t* config)
    {
        ASSERT_TRUE(settings.Load(base::ToNarrow(config, CP_UTF8)));
        dialog = std::make_unique<CVDlgAdvancedThumbnail>(0, 0, 1280, 1024, &parent);
        ASSERT_TRUE(dialog->Create(CVDlgAdvancedThumbnail::kTemplateId, &parent));
    }
    std::string Caption(int box)
    {
        CString text;
        dialog->GetDlgItemText(CVDlgAdvancedThumbnail::kBoxIds[box], text);
        return std::string(text.GetString(), text.GetString() + text.GetLength());
    }
    bool Checked(int box) { return dialog->IsDlgButtonChecked(CVDlgAdvancedThumbnail::kBoxIds[box]) == BST_CHECKED; }
    bool Shown(int box) { return ::IsWindowVisible(dialog->GetDlgItem(CVDlgAdvancedThumbnail::kBoxIds[box])->m_hWnd); }

    DcmTestSession session{L"ADV_TN_TEST"};
    CVRelationManager relations;
    configtest::Settings settings;
    CWnd parent;
    std::unique_ptr<CVDlgAdvancedThumbnail> dialog;
};

std::wstring Config(const std::wstring& names, const std::wstring& checks, const std::wstring& show = L"T")
{
    return L"<viewer_config><General><GUI_Option><Adv_TN_attributes><Condition Name=\"" + names + L"\" Check=\"" +
           checks + L"\"/><MonitorLayout Show=\"" + show + L"\"/></Adv_TN_attributes></GUI_Option></General>"
                                                          L"</viewer_config>";
}

} // namespace advancedthumbnailtest

using advancedthumbnailtest::AdvancedThumbnailTest;
using advancedthumbnailtest::Config;

TEST_F(AdvancedThumbnailTest, StoredConditionsFillTheBoxesAndBadOnesGiveTheDefaults)
{
    Open(Config(L"All|Others|CT|MR|", L"T|F|T|T|").c_str());
    EXPECT_EQ(Caption(0), "All");
    EXPECT_EQ(Caption(3), "MR");
    EXPECT_TRUE(Checked(0) && Checked(2) && Checked(3));
    EXPECT_FALSE(Checked(1));
    for (int box = 4; box < CVDlgAdvancedThumbnail::kBoxCount; ++box)
        EXPECT_FALSE(Shown(box)) << box;
    dialog->DestroyWindow();

    // Thirteen names, unequal counts or no Condition: the defaults, all checked.
    for (const std::wstring& config : {Config(L"A|B|C|D|E|F|G|H|I|J|K|L|M|", L"T|T|T|T|T|T|T|T|T|T|T|T|T|"),
                                       Config(L"All|CT|", L"T|"), std::wstring(L"<viewer_config/>")}) {
        Open(config.c_str());
        EXPECT_EQ(Caption(2), "CT");
        EXPECT_EQ(Caption(10), "ES");
        EXPECT_FALSE(Shown(11));
        EXPECT_TRUE(Checked(2) && Checked(10));
        dialog->DestroyWindow();
    }
}

TEST_F(AdvancedThumbnailTest, ConditionsPassStudiesByModalityKeywordAndOthers)
{
    using advancedthumbnailtest::MakeStudy;
    Open(Config(L"All|Others|CT /CHEST|MR|", L"F|F|T|T|").c_str());
    std::unique_ptr<CVDataStudyInfo> chest(MakeStudy(L"1", L"Chest routine", {L"CT"}));
    std::unique_ptr<CVDataStudyInfo> head(MakeStudy(L"2", L"Head", {L"CT"}));
    std::unique_ptr<CVDataStudyInfo> us(MakeStudy(L"3", L"Abdomen", {L"US"}));
    std::unique_ptr<CVDataStudyInfo> mr(MakeStudy(L"4", L"Knee", {L"MR"}));
    EXPECT_TRUE(dialog->MatchConditions(chest.get()));
    EXPECT_FALSE(dialog->MatchConditions(head.get()));
    EXPECT_FALSE(dialog->MatchConditions(us.get()));
    EXPECT_TRUE(dialog->MatchConditions(mr.get()));
    // "Others" passes a modality no plain box names; CT has a keyword, so it is no plain box.
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kOthers, BST_CHECKED);
    EXPECT_TRUE(dialog->MatchConditions(us.get()));
    EXPECT_TRUE(dialog->MatchConditions(head.get()));
    dialog->SetDlgItemText(CVDlgAdvancedThumbnail::kBoxIds[2], L"CT");
    EXPECT_TRUE(dialog->MatchConditions(us.get())) << "US is neither of the plain CT and MR";
    EXPECT_TRUE(dialog->MatchConditions(head.get())) << "a checked plain CT box";
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kBoxIds[2], BST_UNCHECKED);
    EXPECT_FALSE(dialog->MatchConditions(head.get()));
    // Unchecking MR under "All" unchecks "All".
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kAll, BST_CHECKED);
    EXPECT_TRUE(dialog->MatchConditions(head.get()));
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kBoxIds[3], BST_UNCHECKED);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgAdvancedThumbnail::kBoxIds[3], BN_CLICKED), 0);
    EXPECT_FALSE(Checked(0));
}

TEST_F(AdvancedThumbnailTest, SavedConditionsReadBackWithXmllint)
{
    Open(Config(L"All|Others|CT|MR|", L"T|F|T|T|").c_str());
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kBoxIds[3], BST_UNCHECKED);
    dialog->CheckDlgButton(CVDlgAdvancedThumbnail::kShowLayout, BST_UNCHECKED);
    const int stores = settings.stores;
    dialog->SaveConditions();
    EXPECT_EQ(settings.stores, stores + 1);
    const auto file = settings.Write("advanced_thumbnail.xml");
    ASSERT_TRUE(configtest::WellFormed(file));
    EXPECT_EQ(configtest::XPath(file, "string(//General/GUI_Option/Adv_TN_attributes/Condition/@Name)"),
              "All|Others|CT|MR|");
    EXPECT_EQ(configtest::XPath(file, "string(//General/GUI_Option/Adv_TN_attributes/Condition/@Check)"), "T|F|T|F|");
    EXPECT_EQ(configtest::XPath(file, "string(//General/GUI_Option/Adv_TN_attributes/MonitorLayout/@Show)"), "F");
    EXPECT_EQ(configtest::XPath(file, "count(//Adv_TN_attributes)"), "1");
    // Nothing changed: nothing written.
    dialog->SaveConditions();
    EXPECT_EQ(settings.stores, stores + 1);
}

TEST_F(AdvancedThumbnailTest, LayoutNamesSortingAndPreviewCells)
{
    struct Name {
        const wchar_t* text;
        int rows;
        int columns;
    };
    for (const Name& n : {Name{L"2 X 3", 2, 3}, Name{L"1 X 1", 1, 1}, Name{L"10 X 12", 10, 12}, Name{L"3x4", 3, 4},
                          Name{L"Worklist", 0, 0}, Name{L"", 0, 0}, Name{L"0 X 2", 0, 0}, Name{L"2 Y 2", 0, 0}}) {
        const auto [rows, columns] = CVDlgAdvancedThumbnail::ParseLayoutName(n.text);
        EXPECT_EQ(rows, n.rows) << n.text;
        EXPECT_EQ(columns, n.columns) << n.text;
    }
    EXPECT_LT(CVDlgAdvancedThumbnail::CompareItems(L"9", L"10"), 0);
    EXPECT_GT(CVDlgAdvancedThumbnail::CompareItems(L"b", L"A"), 0);
    EXPECT_LT(CVDlgAdvancedThumbnail::CompareItems(L"10", L"9a"), 0) << "not both whole numbers: as text";
    const auto split = CVDlgAdvancedThumbnail::SplitCaption(L" C T / chest x ");
    EXPECT_TRUE(split.first == L"CT" && split.second == L"chest x");

    // A 300 x 200 preview of 2 x 2: cells 2 pixels apart and inside the edges.
    CVAdvTNMonitor preview(0);
    ASSERT_TRUE(preview.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 2000));
    preview.SetLayout(2, 2);
    ASSERT_EQ(preview.GetCellCount(), 4);
    const CRect expected[4] = {{2, 2, 152, 102}, {154, 2, 298, 102}, {2, 104, 152, 198}, {154, 104, 298, 198}};
    for (int i = 0; i < 4; ++i) {
        CRect rect;
        preview.GetCell(i)->wnd->GetWindowRect(&rect);
        preview.ScreenToClient(&rect);
        EXPECT_EQ(rect, expected[i]) << i;
    }
    const CVAdvTNMonitor::Cell* first = preview.GetCell(0);
    preview.SetLayout(2, 2);
    EXPECT_EQ(preview.GetCell(0), first) << "the same layout keeps the cells";
    preview.SetLayout(3, 2);
    EXPECT_EQ(preview.GetCellCount(), 6);
    preview.DropInstance(nullptr, 5, 5);
    preview.DestroyWindow();
    EXPECT_EQ(preview.GetCellCount(), 0);
}

TEST_F(AdvancedThumbnailTest, ARelatedExamsRowCountsTheImagesOfItsLoadedRecord)
{
    using advancedthumbnailtest::ListedStudy;
    struct Case {
        const char* name;
        const wchar_t* listedCount;  // the study list's image count of the related exam
        const char* before;
    };
    for (const Case& c : {Case{"no count listed", L"", "0"}, Case{"the listed count", L"4", "4"}}) {
        SCOPED_TRACE(c.name);
        CVDataManager& data = CVDataManager::Instance();
        CVDataStudyInfo* base = ListedStudy(L"1.1", 2);
        base->AddRelatedExam(ListedStudy(L"1.2", 0, c.listedCount), 0);
        data.AddLoadedStudy(base);
        data.SetCurrentStudyUID(L"1.1");
        Open(Config(L"All|Others|CT|MR|", L"T|T|T|T|").c_str());
        const auto& rows = dialog->GetRows();
        const auto related = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.studyUID == L"1.2"; });
        ASSERT_NE(related, rows.end());
        const int row = static_cast<int>(related - rows.begin());
        EXPECT_EQ(dialog->GetList()->GetItemText(row, 4), CString(c.before));
        // Opened, the exam's own record holds its three images: the row says so.
        data.AddLoadedStudy(ListedStudy(L"1.2", 3));
        dialog->ShowStudyThumbnails(row);
        EXPECT_EQ(dialog->GetList()->GetItemText(row, 4), L"3");
        EXPECT_EQ(rows[static_cast<size_t>(row)].texts[4], L"3");
        EXPECT_EQ(dialog->GetList()->GetItemText(row, 3), L"1");
        dialog->DestroyWindow();
        dialog.reset();
        data.ReleaseAll();
    }
}
