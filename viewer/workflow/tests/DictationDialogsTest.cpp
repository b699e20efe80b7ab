// The dictation dialogs over a test configuration and a test study list: the merge list's
// modality filters, statuses, current exam and sort, its columns kept in the configuration;
// the tape-dictated dialog's stored options, the right to dictate (1706), the prior-exam
// request (1509, read by xmllint) and what OK stores.
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/XTime.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDlgSimpleDictated.h"
#include "viewer/workflow/VDlgSimpleDictatedMerge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dictationdialogstest {

// Answers 1706 with the right given or not, and 1509 with a prior-exam answer; keeps the
// requests it was sent.
class StudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        ++sent[id];
        if (id == 1706) {
            auto* right = static_cast<int*>(data);
            EXPECT_EQ(right[0], 0);
            EXPECT_EQ(right[1], 103);
            right[2] = grant;
            return 1;
        }
        if (id == 1509) {
            auto* record = static_cast<_WORKLIST_MSG*>(data);
            request = record->request;
            if (answer.empty())
                return 0;
            record->answer->loadXML(CString(answer.c_str()));
            return 1;
        }
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int grant = 0;
    std::string answer;
    IXMLDOMDocumentPtr request;
    std::map<UINT, int> sent;
};

struct Host {
    configtest::Lookups lookups;
    configtest::Settings settings;
    CVToolboxDataManager toolbox;
    StudyList studyList;
    explicit Host(const std::string& general)
    {
        CVViewerMLSupport::LoadStringTable();
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerToolboxDataManager, &toolbox);
        lookups.Set(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        EXPECT_TRUE(settings.Load("<viewer_config>" + general + "</viewer_config>"));
    }
};

std::string Exam(const char* key, int status, const char* modality, const char* date)
{
    return std::string("<study_info><study_key>") + key + "</study_key><study_stat>" + std::to_string(status) +
           "</study_stat><modality>" + modality + "</modality><study_dttm>" + date +
           "</study_dttm><study_desc>desc " + key + "</study_desc></study_info>";
}

IXMLDOMNodePtr Answer(const std::string& exams)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(("<worklist><response>" + exams + "</response></worklist>").c_str()));
    return document;
}

std::vector<std::string> Keys(CVDlgSimpleDictatedMerge& dialog)
{
    std::vector<std::string> keys;
    for (int row = 0; row < dialog.GetList().GetItemCount(); ++row)
        keys.push_back(configtest::Narrow(reinterpret_cast<CStringPair*>(dialog.GetList().GetItemData(row))->first));
    return keys;
}

const std::string kExams = Exam("CUR", 200, "CT", "20240105101010") + Exam("A", 200, "CT", "20240301080000") +
                           Exam("B", 205, "MR", "20231231235959") + Exam("C", 210, "US", "20240102000000") +
                           Exam("D", 215, "CT", "20240101000000") + Exam("E", 220, "MR", "20240101000000") +
                           Exam("F", 199, "CT", "20240101000000") + Exam("G", 200, "PX", "20220101000000") +
                           Exam("H", 200, "MG\\CR", "20210101000000");

TEST(MergeDialog, TheQueryJoinsTheChosenModalities)
{
    bool flags[9] = {true, true, true, true, true, true, true, true, true};
    EXPECT_EQ(configtest::Narrow(CVDlgSimpleDictatedMerge::FilterQuery(L"//study", flags)), "//study");
    flags[0] = false;
    for (int i = 1; i < 9; ++i)
        flags[i] = false;
    flags[1] = flags[8] = true;
    EXPECT_EQ(configtest::Narrow(CVDlgSimpleDictatedMerge::FilterQuery(L"//study_info", flags)),
              "//study_info[  contains( modality/text(), 'CT' )  or  contains( modality/text(), 'MG' )  ]");
    const struct {
        int code;
        const char* text;
    } statuses[] = {{200, "Examined"}, {210, "Verified"}, {215, "Dictating"}, {220, "Dictated"},
                    {250, "Approved(2)"}, {340, "Addendum_Approved"}, {205, ""}, {-1, ""}};
    for (const auto& s : statuses)
        EXPECT_EQ(configtest::Narrow(CVDlgSimpleDictatedMerge::StatusText(s.code)), s.text) << s.code;
}

TEST(MergeDialog, ListsExamsNotYetDictatedByModalityAndSavesTheCheckedKeys)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Simple_dicated_option Next_operation=\"0\"/></General>");
    CVDlgSimpleDictatedMerge dialog;
    dialog.SetPriorExams(Answer(kExams));
    dialog.SetCurrentStudyKey(L"cur");
    ASSERT_TRUE(dialog.Create(CVDlgSimpleDictatedMerge::kTemplateId, nullptr));
    EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"A", "B", "C", "G", "H"}));
    EXPECT_EQ(dialog.GetList().GetCountOfColumn(), 8);
    EXPECT_EQ(configtest::Narrow(dialog.GetList().GetItemText(1, 1)), "") << "205 has no status text";
    EXPECT_EQ(configtest::Narrow(dialog.GetList().GetItemText(2, 1)), "Verified");
    // The default columns were written with their widths at once.
    const auto file = host.settings.Write("merge-columns.xml");
    EXPECT_EQ(configtest::XPath(file, "count(//Simple_dicated_option/merge_option/column[@check='T'])"), "8");
    EXPECT_EQ(configtest::XPath(file, "string(//merge_option/column[@index='5']/@text)"), "Study desc");
    EXPECT_EQ(host.settings.saves, 1);
    // Clearing MR clears All; MR again with the other seven sets it.
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kModalityBoxes[1], BST_UNCHECKED);
    dialog.OnModalityFilter();
    EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgSimpleDictatedMerge::kAll), 0u);
    EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"A", "C", "G", "H"}));
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kModalityBoxes[1], BST_CHECKED);
    dialog.OnModalityFilter();
    EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgSimpleDictatedMerge::kAll), static_cast<UINT>(BST_CHECKED));
    // Only Others: what none of the seven names; only MG: the exam whose modalities hold it.
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kAll, BST_UNCHECKED);
    dialog.OnAllFilter();
    EXPECT_TRUE(Keys(dialog).empty()) << "every box cleared matches nothing";
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kModalityBoxes[6], BST_CHECKED);
    dialog.OnModalityFilter();
    EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"G"}));
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kModalityBoxes[7], BST_CHECKED);
    dialog.OnModalityFilter();
    EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"G", "H"}));
    dialog.CheckDlgButton(CVDlgSimpleDictatedMerge::kAll, BST_CHECKED);
    dialog.OnAllFilter();
    // Clicking a row's box and saving.
    dialog.GetList().ToggleRow(0);
    dialog.GetList().ToggleRow(2);
    dialog.GetList().ToggleRow(4);
    dialog.GetList().ToggleRow(4);
    dialog.OnSave();
    EXPECT_EQ(configtest::Narrow(dialog.GetResult()), "A,C");
    if (dialog.GetSafeHwnd() != nullptr)
        dialog.DestroyWindow();
}

TEST(MergeDialog, TheStudyDateColumnSortsByTimeBothWaysInEveryDateOrder)
{
    ASSERT_TRUE(MakeUiThread());
    for (const int order : {ZELTO_TIME_YMD, ZELTO_TIME_DMY}) {
        SCOPED_TRACE(order);
        const int saved = CXTime::g_timeFormat;
        CXTime::g_timeFormat = order;
        Host host("<General/>");
        CVDlgSimpleDictatedMerge dialog;
        dialog.SetPriorExams(Answer(kExams));
        dialog.SetCurrentStudyKey(L"CUR");
        ASSERT_TRUE(dialog.Create(CVDlgSimpleDictatedMerge::kTemplateId, nullptr));
        dialog.OnColumnClick(0);
        EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"H", "G", "B", "C", "A"}));
        EXPECT_TRUE(dialog.IsAscending());
        dialog.OnColumnClick(0);
        EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"A", "C", "B", "G", "H"}));
        dialog.OnColumnClick(2);
        EXPECT_EQ(dialog.GetSortColumn(), 2);
        EXPECT_EQ(Keys(dialog), (std::vector<std::string>{"C", "G", "B", "H", "A"})) << "modality, still descending";
        dialog.DestroyWindow();
        EXPECT_EQ(host.settings.stores, 0) << "no Simple_dicated_option: nothing stored";
        CXTime::g_timeFormat = saved;
    }
}

TEST(MergeDialog, ConfiguredColumnsAndBadAnswers)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Simple_dicated_option><merge_option>"
              "<column index=\"0\" text=\"Modality\" width=\"70\" check=\"t\"/>"
              "<column index=\"1\" text=\"Status\" check=\"T\"/>"
              "<column index=\"2\" text=\"Body Part\" width=\"50\" check=\"F\"/>"
              "</merge_option></Simple_dicated_option></General>");
    CVDlgSimpleDictatedMerge dialog;
    dialog.SetPriorExams(Answer(kExams));
    ASSERT_TRUE(dialog.Create(CVDlgSimpleDictatedMerge::kTemplateId, nullptr));
    EXPECT_EQ(dialog.GetList().GetCountOfColumn(), 2);
    EXPECT_EQ(configtest::Narrow(dialog.GetList().GetItemText(0, 0)), "CT");
    EXPECT_EQ(configtest::Narrow(dialog.GetList().GetItemText(0, 1)), "Examined");
    EXPECT_EQ(Keys(dialog).size(), 6u) << "no current key: the first exam is listed too";
    dialog.DestroyWindow();
    // Only the columns that have a width get theirs back.
    const auto file = host.settings.Write("merge-configured.xml");
    EXPECT_EQ(configtest::XPath(file, "count(//merge_option/column[@width])"), "2");
    EXPECT_EQ(configtest::XPath(file, "count(//merge_option/column)"), "3");

    // Answers without study_info, with bad statuses, or none: no rows, no crash.
    for (const std::string& exams : {std::string("<study><study_key>X</study_key><study_stat>200</study_stat>"
                                                 "<modality>CT</modality></study>"),
                                     std::string("<study_info><study_key>Y</study_key><study_stat>abc</study_stat>"
                                                 "</study_info>"),
                                     std::string()}) {
        Host bare("<General/>");
        CVDlgSimpleDictatedMerge empty;
        if (!exams.empty())
            empty.SetPriorExams(Answer(exams));
        ASSERT_TRUE(empty.Create(CVDlgSimpleDictatedMerge::kTemplateId, nullptr));
        EXPECT_EQ(Keys(empty), exams.find("<study>") != std::string::npos ? std::vector<std::string>{"X"}
                                                                          : std::vector<std::string>{});
        empty.OnSave();
        EXPECT_EQ(configtest::Narrow(empty.GetResult()), "");
        if (empty.GetSafeHwnd() != nullptr)
            empty.DestroyWindow();
    }
}

TEST(SimpleDictatedDialog, OpensWithTheStoredOptionsAndOkNeedsTheRightToDictate)
{
    ASSERT_TRUE(MakeUiThread());
    Host host("<General><Simple_dicated_option Next_operation=\"0\" Close_mode=\"0\" Save_change_images=\"0\"/>"
              "</General>");
    CVTBContainerData& container = *host.toolbox.GetTBContainerData();
    container.SetSimpleDictatedNextOP(2);
    container.SetSimpleDictatedMode(1);
    container.SetSimpleDictatedSaveImageChanges(0);
    CVDlgSimpleDictated dialog(L"K1", nullptr);
    ASSERT_TRUE(dialog.Create(CVDlgSimpleDictated::kTemplateId, nullptr));
    auto* close = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgSimpleDictated::kCloseMode));
    auto* next = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgSimpleDictated::kNextOperation));
    EXPECT_EQ(close->GetCount(), 4);
    EXPECT_EQ(next->GetCount(), 3);
    EXPECT_EQ(next->GetCurSel(), 2);
    EXPECT_EQ(close->GetCurSel(), 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgSimpleDictated::kSaveChanges), 0u);
    EXPECT_FALSE(dialog.GetDlgItem(CVDlgSimpleDictated::kMerge)->IsWindowVisible()) << "merging is off";
    // No right: the dialog stays and nothing is stored (the box is answered by the test's
    // window system, which runs no modal loop).
    EXPECT_FALSE(CVDlgSimpleDictated::MayDictate());
    EXPECT_EQ(host.studyList.sent[1706], 1);
    host.studyList.grant = 1;
    close->SetCurSel(0);
    dialog.CheckDlgButton(CVDlgSimpleDictated::kSaveChanges, BST_CHECKED);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetCloseMode(), -1) << "the first entry saves nothing";
    EXPECT_EQ(dialog.GetNextOperation(), 2);
    EXPECT_EQ(container.GetSimpleDictatedMode(), -1);
    const auto file = host.settings.Write("simple-dictated.xml");
    EXPECT_EQ(configtest::XPath(file, "string(//Simple_dicated_option/@Close_mode)"), "-1");
    EXPECT_EQ(configtest::XPath(file, "string(//Simple_dicated_option/@Next_operation)"), "2");
    EXPECT_EQ(configtest::XPath(file, "string(//Simple_dicated_option/@Save_change_images)"), "1");
    EXPECT_EQ(host.settings.saves, 1);
    if (dialog.GetSafeHwnd() != nullptr)
        dialog.DestroyWindow();
}

TEST(SimpleDictatedDialog, ThePriorExamRequestCarriesTheStudyKey)
{
    Host host("<General/>");
    CVDlgSimpleDictated dialog(L"K'1\"<&", nullptr);
    EXPECT_FALSE(dialog.GetPriorExams()) << "no answer: no list";
    ASSERT_TRUE(host.studyList.request);
    const auto path = std::filesystem::path(PELIDOR_TEST_TMP) / "prior-request.xml";
    host.studyList.request->save(CString(path.wstring().c_str()));
    EXPECT_TRUE(configtest::WellFormed(path));
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/@object)"), "REPORT");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/@action)"), "PRIOR_SEARCH");
    EXPECT_EQ(configtest::XPath(path, "count(/worklist/request/@type)"), "1");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/study/study_key)"), "K'1\"<&");
    host.studyList.answer = "<worklist>" + Exam("P", 200, "CT", "20240101") + "</worklist>";
    IXMLDOMNodePtr answer = dialog.GetPriorExams();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(SelectSingleNode(answer, L"//study_info/study_key"));
    // Stores: without the element only the container keeps them; without General nothing.
    EXPECT_EQ(CVDlgSimpleDictated::StoreOptions(1, 2, 0), 1);
    Host none("<Other/>");
    EXPECT_EQ(CVDlgSimpleDictated::StoreOptions(1, 2, 0), 0);
}

} // namespace dictationdialogstest
