// The series-combining dialog over studies built from worklist XML, made offscreen: its rows
// are the image series ("no : description", key objects and other documents left out), the
// preset series start checked, and OK gives the checked UIDs in list order, or none when none
// or all are checked; an unknown study or one without image series gives an empty list.
#include "api/config/tests/ConfigTestHost.h"
#include "api/host/IVDataManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/workflow/VComboineSelectedSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace comboineselectedseriestest {

struct SeriesRow {
    const wchar_t* uid;
    const wchar_t* number;
    const wchar_t* description;
    const wchar_t* modality;
    int keyObject;
};

std::unique_ptr<CVDataStudyInfo> MakeStudy(const wchar_t* uid, const std::vector<SeriesRow>& rows)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<patient_id>P1</patient_id></study>",
                uid, uid);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(text);
    auto study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    for (const SeriesRow& row : rows) {
        CString series;
        series.Format(L"<series><series_instance_uid>%s</series_instance_uid><series_no>%s</series_no>"
                      L"<series_desc>%s</series_desc><modality>%s</modality><instance><sop_instance_uid>%s.1"
                      L"</sop_instance_uid><file_location>a.dcm</file_location></instance></series>",
                      row.uid, row.number, row.description, row.modality, row.uid);
        IXMLDOMDocumentPtr node = CreateEmptyXMLDocument(FALSE);
        node->loadXML(series);
        study->CreateSeries(node->GetdocumentElement(), 0, row.keyObject, 0, 0);
    }
    return study;
}

class DataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return nullptr; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        for (const auto& study : studies)
            if (study->GetStudyUID() == uid)
                return study.get();
        return nullptr;
    }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    std::vector<std::unique_ptr<CVDataStudyInfo>> studies;
};

struct ShownRows {
    std::vector<std::wstring> rows;
    std::vector<bool> checked;
};

// Opens the dialog for the study with the preset, checks the rows given (all others unchecked
// when given), presses OK and answers the rows shown and the result.
std::vector<std::wstring> ChooseAndConfirm(const wchar_t* study, const std::vector<const wchar_t*>& preset, ShownRows& shown,
                              const std::vector<int>* check = nullptr)
{
    CStringList keys;
    for (const wchar_t* key : preset)
        keys.AddTail(key);
    CVComboineSelectedSeries dialog(study, keys);
    EXPECT_TRUE(dialog.Create(CVComboineSelectedSeries::kTemplateId, nullptr));
    CEXListCtrl& list = dialog.GetList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        shown.rows.push_back(list.GetItemText(i, 0).GetString());
        shown.checked.push_back(list.GetCheck(i) != FALSE);
    }
    if (check != nullptr)
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetCheck(i, std::find(check->begin(), check->end(), i) != check->end());
    dialog.OnOK();
    std::vector<std::wstring> result;
    for (int i = 0; i < dialog.GetSelectedCount(); ++i)
        result.push_back(dialog.GetSelectedSeries(i).GetString());
    EXPECT_TRUE(dialog.GetSelectedSeries(dialog.GetSelectedCount()).IsEmpty());
    EXPECT_TRUE(dialog.GetSelectedSeries(-1).IsEmpty());
    dialog.DestroyWindow();
    return result;
}

} // namespace comboineselectedseriestest

using comboineselectedseriestest::ChooseAndConfirm;
using comboineselectedseriestest::DataManager;
using comboineselectedseriestest::MakeStudy;
using comboineselectedseriestest::ShownRows;

TEST(ComboineSelectedSeries, RowsPresetsAndResults)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    DataManager data;
    lookups.Set(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
    data.studies.push_back(MakeStudy(L"1.2", {{L"1.2.9", L"9", L"Key images", L"KO", 1},
                                              {L"1.2.1", L"1", L"Head", L"CT", 0},
                                              {L"1.2.2", L"2", L"Neck", L"CT", 0},
                                              {L"1.2.3", L"3", L"Report", L"SR", 0},
                                              {L"1.2.4", L"4", L"Chest", L"CT", 0}}));
    data.studies.push_back(MakeStudy(L"1.3", {{L"1.3.3", L"3", L"Report", L"SR", 0}}));
    const std::vector<std::wstring> rows = {L"1 : Head", L"2 : Neck", L"4 : Chest"};

    const std::vector<int> firstAndLast = {0, 2};
    const std::vector<int> none;
    const std::vector<int> all = {0, 1, 2};
    const struct {
        const char* name;
        const wchar_t* study;
        std::vector<const wchar_t*> preset;
        std::vector<std::wstring> rows;
        std::vector<bool> checked;
        const std::vector<int>* check;
        std::vector<std::wstring> result;
    } cases[] = {
        {"key object first, preset kept", L"1.2", {L"1.2.2"}, rows, {false, true, false}, nullptr, {L"1.2.2"}},
        {"two of three", L"1.2", {L"1.2.1", L"1.2.4"}, rows, {true, false, true}, nullptr, {L"1.2.1", L"1.2.4"}},
        {"preset not in the study", L"1.2", {L"7.7", L"1.2"}, rows, {false, false, false}, nullptr, {}},
        {"checked by the user", L"1.2", {}, rows, {false, false, false}, &firstAndLast, {L"1.2.1", L"1.2.4"}},
        {"none checked", L"1.2", {L"1.2.1"}, rows, {true, false, false}, &none, {}},
        {"all checked", L"1.2", {L"1.2.1", L"1.2.2", L"1.2.4"}, rows, {true, true, true}, nullptr, {}},
        {"all checked by the user", L"1.2", {}, rows, {false, false, false}, &all, {}},
        {"unknown study", L"9.9", {L"1.2.1"}, {}, {}, nullptr, {}},
        {"no image series", L"1.3", {L"1.3.3"}, {}, {}, nullptr, {}},
    };
    for (const auto& c : cases) {
        ShownRows shown;
        const std::vector<std::wstring> result = ChooseAndConfirm(c.study, c.preset, shown, c.check);
        EXPECT_EQ(shown.rows, c.rows) << c.name;
        EXPECT_EQ(shown.checked, c.checked) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}
