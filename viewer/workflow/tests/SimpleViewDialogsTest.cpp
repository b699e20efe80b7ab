// The simple-view and fusion dialogs over studies built from worklist XML: the exam chooser's
// place of "Exam(Original)" among the related exams' dates, the choosers and sliders of a study
// with one series, the wheel held at the ends, the position kept through the study list's
// profile requests (1514 read, 1513 stored, read by xmllint), and the fusion blend's steps.
#include "api/config/tests/ConfigTestHost.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "viewer/workflow/VDlgImageFusionSimpleView.h"
#include "viewer/workflow/VDlgSimpleView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace simpleviewdialogstest {

// Builds a study in memory with the given number of series, each holding the same number of
// images. UIDs count from 0 but series numbers and descriptions from 1: the first series of study
// "B" has UID 1.B.0, number 1 and description S1. The key ends up in every UID, so studies with
// different keys stay distinct.
std::unique_ptr<CVDataStudyInfo> MakeStudy(const std::string& key, const std::string& date, int series, int images)
{
    std::string text = "<study><study_key>" + key + "</study_key><study_instance_uid>1." + key +
                       "</study_instance_uid><patient_id>P1</patient_id><patient_name>SIMPLE^VIEW</patient_name>"
                       "<study_dttm>" + date + "</study_dttm></study>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(text.c_str()));
    auto study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
    for (int s = 0; s < series; ++s) {
        std::string node = "<series><series_instance_uid>1." + key + "." + std::to_string(s) +
                           "</series_instance_uid><series_no>" + std::to_string(s + 1) + "</series_no><series_desc>S" +
                           std::to_string(s + 1) + "</series_desc><modality>CT</modality>";
        for (int i = 0; i < images; ++i)
            node += "<instance><sop_instance_uid>1." + key + "." + std::to_string(s) + "." + std::to_string(i) +
                    "</sop_instance_uid><file_location>none.dcm</file_location></instance>";
        node += "</series>";
        // Each series is parsed as a document of its own, and its root element is what the study
        // builds the series from.
        IXMLDOMDocumentPtr series_ = CreateEmptyXMLDocument(FALSE);
        series_->loadXML(CString(node.c_str()));
        study->CreateSeries(series_->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

// Answers the profile read with a stored position and keeps what each request carried.
class StudyList : public IXCommonModule {
public:
    // Each request is recorded before the id is looked at, so reads and stores can both be
    // counted. A read gets a position, and the result 1, only when the test has set one. In all
    // other cases the answer document stays untouched and the result is 0.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        requests[id].push_back(record->request);
        if (id == CVDlgSimpleView::kPositionRead && !stored.empty()) {
            record->answer->loadXML(CString(("<worklist><pos>" + stored + "</pos></worklist>").c_str()));
            return 1;
        }
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::string stored;
    // The smart pointers hold references to the request documents, so a test can still save and
    // query them after the dialog that sent them is gone.
    std::map<UINT, std::vector<IXMLDOMDocumentPtr>> requests;
};

class SimpleViewDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        lookups.Set(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    }
    configtest::Lookups lookups;
    StudyList studyList;
};

std::vector<std::string> Entries(CComboBox& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        entries.push_back(configtest::Narrow(text));
    }
    return entries;
}

TEST_F(SimpleViewDialogs, TheOriginalExamStandsBeforeTheFirstOlderRelatedExam)
{
    // The study itself is dated 20240301, and the related exams lie on either side of that date.
    // With 20250101 and 20230101, for instance, the original entry lands between them at index 1.
    const struct {
        const char* name;
        std::vector<std::string> related;
        std::vector<std::string> entries;
        int original;
    } cases[] = {
        {"no related exams", {}, {"Exam(Original)"}, 0},
        {"all older", {"20230101", "20220101"}, {"Exam(Original)", "20230101", "20220101"}, 0},
        {"all newer (the study keeps them newest first)", {"20260101", "20250101"},
         {"20260101", "20250101", "Exam(Original)"}, 2},
        {"newer then older", {"20250101", "20230101"}, {"20250101", "Exam(Original)", "20230101"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto study = MakeStudy("A", "20240301", 2, 3);
        std::vector<std::unique_ptr<CVDataStudyInfo>> related;
        for (size_t i = 0; i < c.related.size(); ++i) {
            related.push_back(MakeStudy("R" + std::to_string(i), c.related[i], 1, 4));
            // The study takes over the raw pointer, while the unique_ptr still holds it too until
            // the release at the end of the round.
            ASSERT_EQ(study->AddRelatedExam(related.back().get(), 0), 2);
        }
        CVDlgSimpleView dialog(0);
        ASSERT_TRUE(dialog.CreateAt(POINT{20, 20}, nullptr));
        dialog.SetStudy(study.get(), 0, 0);
        auto entries = Entries(dialog.GetExamList());
        // Both sides are cut to eight characters, the length of a date, so anything an entry shows
        // after its date does not matter. "Exam(Original)" is shortened to "Exam(Ori" on both
        // sides.
        for (std::string& entry : entries)
            entry = entry.substr(0, 8);
        std::vector<std::string> expected = c.entries;
        for (std::string& entry : expected)
            entry = entry.substr(0, 8);
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(dialog.GetOriginalEntry(), c.original);
        EXPECT_EQ(dialog.GetExamList().GetCurSel(), c.original);
        // Choosing another entry shows the related exam whose date it names.
        if (!c.related.empty()) {
            // Picks an entry that is not the original: index 1 when the original stands first,
            // otherwise index 0.
            const int other = c.original == 0 ? 1 : 0;
            dialog.GetExamList().SetCurSel(other);
            dialog.OnExamSelChange();
            ASSERT_NE(dialog.GetShownStudy(), nullptr);
            // The original entry takes up a place in the list, so entries below it are one ahead
            // of their related exam's index. With the original at 0, entry 1 is R0; with the
            // original at 1 or 2, entry 0 is R0 without a shift.
            EXPECT_EQ(configtest::Narrow(dialog.GetShownStudy()->GetStudyKey()),
                      "R" + std::to_string(other > c.original ? other - 1 : other));
            EXPECT_EQ(dialog.GetSeriesIndex(), 0);
            EXPECT_EQ(dialog.GetImageIndex(), 0);
        }
        for (auto& exam : related)
            exam.release(); // the study owns its related exams
        dialog.DestroyWindow();
    }
}

TEST_F(SimpleViewDialogs, OneSeriesDisablesItsSliderAndTheWheelStopsAtTheEnds)
{
    auto study = MakeStudy("B", "20240301", 1, 5);
    CVDlgSimpleView dialog(1);
    ASSERT_TRUE(dialog.CreateAt(POINT{30, 30}, nullptr));
    // Starts on index 4, the last of the five images, so that the first turn of the wheel already
    // pushes against an end.
    dialog.SetStudy(study.get(), 0, 4);
    EXPECT_EQ(dialog.GetSeriesList().GetCount(), 1);
    EXPECT_EQ(Entries(dialog.GetSeriesList()), (std::vector<std::string>{"1:S1"}));
    EXPECT_FALSE(dialog.GetDlgItem(CVDlgSimpleView::kSeriesSlider)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CVDlgSimpleView::kSeriesNext)->IsWindowEnabled());
    CString caption;
    dialog.GetWindowText(caption);
    // The caption shows the caret of the patient name as a space. The sixteen characters compared
    // stop right after the comma that follows the name.
    EXPECT_EQ(configtest::Narrow(caption).substr(0, 16), "P1, SIMPLE VIEW,");
    // A notch is 120, and a positive delta moves towards the first image. Each row starts from the
    // image the row before left, so their order matters: from 4, 120 gives 3 and 240 gives 1. Then
    // 360 would reach -2 and is held at 0, and -480 returns to 4.
    const struct {
        int delta, image;
    } turns[] = {{-120, 4}, {120, 3}, {240, 1}, {360, 0}, {120, 0}, {-480, 4}, {-120, 4}};
    for (const auto& t : turns) {
        dialog.OnMouseWheel(t.delta);
        EXPECT_EQ(dialog.GetImageIndex(), t.image) << t.delta;
    }
    dialog.DestroyWindow();
}

TEST_F(SimpleViewDialogs, ThePositionIsReadAndStoredThroughTheStudyListProfile)
{
    // The text lists left, right, top, bottom, whereas RECT lists left, top, right, bottom. So
    // "10, 210, 20, 320" becomes {10, 20, 210, 320}. Negative coordinates are accepted, but a
    // right edge smaller than the left one, as in "10, 5, 0, 10", is refused, and so are fewer
    // than four numbers.
    const struct {
        const char* text;
        bool parsed;
        RECT rect;
    } texts[] = {{"10, 210, 20, 320", true, {10, 20, 210, 320}}, {"-5, 10, 0, 10", true, {-5, 0, 10, 10}},
                 {"10, 5, 0, 10", false, {}},                    {"abc", false, {}},
                 {"1, 2, 3", false, {}},                         {"", false, {}}};
    for (const auto& t : texts) {
        RECT rect = {0, 0, 0, 0};
        EXPECT_EQ(CVDlgSimpleView::ParsePosition(CString(t.text), rect), t.parsed) << t.text;
        // The rectangle is compared only after a successful parse; what a refused text leaves in
        // it is not pinned down here.
        if (t.parsed) {
            EXPECT_TRUE(rect.left == t.rect.left && rect.top == t.rect.top && rect.right == t.rect.right &&
                        rect.bottom == t.rect.bottom)
                << t.text;
        }
    }
    // A stored rectangle on no present monitor leaves the dialog at its place.
    studyList.stored = "5000, 5200, 5000, 5300";
    auto study = MakeStudy("C", "20240301", 1, 2);
    {
        CVDlgSimpleView dialog(2);
        ASSERT_TRUE(dialog.CreateAt(POINT{40, 50}, nullptr));
        RECT rect = {0, 0, 0, 0};
        dialog.GetWindowRect(&rect);
        EXPECT_EQ(rect.left, 40);
        EXPECT_EQ(rect.top, 50);
        // Creating the dialog sends exactly one read, and the off-screen answer does not lead to a
        // second.
        ASSERT_EQ(studyList.requests[CVDlgSimpleView::kPositionRead].size(), 1u);
        // Closing where it opened stores nothing; moved, it stores its rectangle.
        dialog.Close();
        EXPECT_TRUE(studyList.requests[CVDlgSimpleView::kPositionStore].empty());
        // Close leaves the window alive, so the same dialog can still be moved. SWP_NOSIZE makes
        // the two zeros for width and height be ignored, so the move changes just the place.
        dialog.SetWindowPos(nullptr, 70, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.DestroyWindow();
    }
    // Counted after the dialog is destroyed: the move and the destruction together must produce
    // one store, not one each.
    ASSERT_EQ(studyList.requests[CVDlgSimpleView::kPositionStore].size(), 1u);
    const auto path = std::filesystem::path(PELIDOR_TEST_TMP) / "simple-view-position.xml";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    studyList.requests[CVDlgSimpleView::kPositionStore][0]->save(CString(path.wstring().c_str()));
    ASSERT_TRUE(configtest::WellFormed(path));
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/@object)"), "USER");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/@action)"), "USER_PROFILE");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/section)"), "VIEWER");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/entry)"), "SIMPLEVIEW");
    EXPECT_EQ(configtest::XPath(path, "string(/worklist/request/type)"), "C");
    const std::string pos = configtest::XPath(path, "string(/worklist/request/value/component/pos)");
    // "left, right, top, bottom", the size unscaled.
    EXPECT_EQ(pos.substr(0, 4), "70, ") << pos;
    EXPECT_NE(pos.find(", 90, "), std::string::npos) << pos;
    const auto read = std::filesystem::path(PELIDOR_TEST_TMP) / "simple-view-read.xml";
    studyList.requests[CVDlgSimpleView::kPositionRead][0]->save(CString(read.wstring().c_str()));
    EXPECT_EQ(configtest::XPath(read, "count(/worklist/request/value/*)"), "0") << "a read carries an empty value";
}

TEST_F(SimpleViewDialogs, TheBlendSliderStepsTheFusion)
{
    auto base = MakeStudy("D", "20240301", 1, 3);
    auto other = MakeStudy("E", "20240301", 1, 3);
    CVDlgImageFusionSimpleView dialog(0);
    ASSERT_TRUE(dialog.CreateAt(POINT{10, 10}, nullptr));
    EXPECT_EQ(dialog.IsOpen(), 1);
    // The last argument tells the two images apart: 0 sets the base and puts the blend at 1, while
    // 1 below sets the second image and puts the blend at 100. The series key matches nothing in
    // either study, so these effects do not depend on finding a series.
    dialog.SetStudy(base.get(), 0, L"missing", 0);
    EXPECT_EQ(dialog.GetBlendPosition(), 1);
    EXPECT_EQ(dialog.GetBaseStudy(), base.get());
    dialog.SetStudy(other.get(), 0, L"missing", 1);
    EXPECT_EQ(dialog.GetBlendPosition(), 100) << "a key not found still sets the blend";
    EXPECT_EQ(dialog.GetBaseStudy(), base.get()) << "the base stays the first image's study";
    // The slider's value is rounded to the nearest whole blend, with 37.5 going up to 38. The step
    // is 0 in the row whose blend rounds to 1 and 1 in the others, including the one at 100.
    const struct {
        double value;
        int blend, step;
    } moves[] = {{50.4, 50, 1}, {1.2, 1, 0}, {99.6, 100, 1}, {37.5, 38, 1}};
    for (const auto& m : moves) {
        SGripInfo grip;
        grip.nID = 0;
        grip.dValue = m.value;
        EXPECT_EQ(dialog.OnBlendNotify(&dialog.GetBlendSlider(), &grip), 0);
        EXPECT_EQ(dialog.GetBlendPosition(), m.blend) << m.value;
        EXPECT_EQ(dialog.GetStep(), m.step) << m.value;
    }
    EXPECT_FALSE(dialog.GetViewRect().IsRectEmpty());
    // Closing alone turns IsOpen to 0; the window itself is destroyed separately afterwards.
    dialog.Close();
    EXPECT_EQ(dialog.IsOpen(), 0);
    dialog.DestroyWindow();
}

} // namespace simpleviewdialogstest
