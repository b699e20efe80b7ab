// The enhanced toolbar's lists: the related exams in their order with the study's own entry
// placed by date text, the shown exam selected, keys kept as their text; the dimensions of an
// exam by index.
#include "viewer/module/VWndEnhancedToolbar.h"

#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enhancedtoolbarentriestest {

std::string Narrow(const CString& text) { return base::ToNarrow(text.str(), CP_UTF8); }

std::unique_ptr<CVDataStudyInfo> Study(const wchar_t* key, const wchar_t* uid, const wchar_t* date)
{
    CString xml;
    xml.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
               L"<study_dttm>%s</study_dttm><modality>MR</modality></study>",
               key, uid, date);
    return std::make_unique<CVDataStudyInfo>(viewertesthost::Parse(xml)->GetdocumentElement(), 0);
}

TEST(EnhancedToolbarEntries, OriginalExamIsPlacedByDateTextAndTheShownOneSelected)
{
    const struct {
        const wchar_t* own;
        std::vector<const wchar_t*> dates;
        const wchar_t* shown;
        const char* keys;
        int selected;
    } cases[] = {
        // Later than every related exam: first; the shown exam's entry selected.
        {L"20240305", {L"20240301", L"20240201"}, L"1.0", "K|R0|R1", 1},
        // Older than all: last, selected when the study itself is shown.
        {L"20230101", {L"20240301", L"20240201"}, L"1.9", "R0|R1|K", 2},
        // Between: before the first exam dated earlier.
        {L"20240215", {L"20240301", L"20240201"}, L"1.1", "R0|K|R1", 2},
        // Equal dates never go before that exam; a UID in other case still matches.
        {L"20240301", {L"20240301"}, L"1.9", "R0|K", 1},
        {L"20240301", {}, L"1.9", "K", 0},
        {L"20240301", {L"20240301"}, L"9.9.9", "R0|K", -1},
    };
    for (const auto& c : cases) {
        auto study = Study(L"K", L"1.9", c.own);
        // The study takes the exams (filed newest first, as the dates are listed).
        for (size_t i = 0; i < c.dates.size(); ++i) {
            CString key, uid;
            key.Format(L"R%d", static_cast<int>(i));
            uid.Format(L"1.%d", static_cast<int>(i));
            study->AddRelatedExam(Study(key, uid, c.dates[i]).release(), 0);
        }
        int selected = -7;
        const auto entries = CVWndEnhancedToolbar::RelatedExamEntries(study.get(), c.shown, 0, selected);
        std::string keys;
        for (const auto& entry : entries)
            keys += (keys.empty() ? "" : "|") + Narrow(entry.key);
        EXPECT_EQ(keys, c.keys) << Narrow(c.own);
        EXPECT_EQ(selected, c.selected) << Narrow(c.own);
        for (const auto& entry : entries)
            if (entry.key == L"K") {
                EXPECT_EQ(Narrow(entry.text), "Exam(Original)");
            }
    }
    int selected = 5;
    EXPECT_TRUE(CVWndEnhancedToolbar::RelatedExamEntries(nullptr, L"1.9", 0, selected).empty());
    EXPECT_EQ(selected, -1);
}

TEST(EnhancedToolbarEntries, KeysThatAreNoNumbersStayAsTheyAre)
{
    auto study = Study(L"ABC-7", L"1.9", L"20240301");
    const wchar_t* keys[] = {L"X12Y", L"12345678901234567890", L"0042"};
    for (int i = 0; i < 3; ++i) {
        CString uid;
        uid.Format(L"1.%d", i);
        study->AddRelatedExam(Study(keys[i], uid, L"20230101").release(), 0);
    }
    int selected = -1;
    const auto entries = CVWndEnhancedToolbar::RelatedExamEntries(study.get(), L"1.2", 0, selected);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(Narrow(entries[0].key), "ABC-7");
    EXPECT_EQ(Narrow(entries[1].key), "X12Y");
    EXPECT_EQ(Narrow(entries[2].key), "12345678901234567890");
    EXPECT_EQ(Narrow(entries[3].key), "0042");
    EXPECT_EQ(selected, 3);
}

TEST(EnhancedToolbarEntries, DimensionsWithoutAnIndexPropertyGetNoEntry)
{
    auto exam = Study(L"K", L"1.9", L"20240301");
    for (const wchar_t* uid : {L"D0", L"D1", L"D2", L"D3"})
        exam->AddDimensionInfo(uid, L"1.9.1");
    exam->SetDimensionIndexProperty(0, L"A");
    exam->SetDimensionIndexProperty(2, L"B");
    exam->SetDimensionIndexProperty(3, L"C");
    const struct {
        const wchar_t* shown;
        int selected;
    } cases[] = {{L"D3", 2}, {L"D0", 0}, {L"D1", -1}, {L"", -1}, {L"d3", -1}};
    for (const auto& c : cases) {
        int selected = 9;
        const auto entries = CVWndEnhancedToolbar::DimensionEntries(exam.get(), c.shown, selected);
        ASSERT_EQ(entries.size(), 3u);
        const int indexes[3] = {0, 2, 3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(entries[i].index, indexes[i]);
            // The entry reads its dimension's number, a colon and the study's index text.
            EXPECT_EQ(Narrow(entries[i].text),
                      std::to_string(indexes[i]) + ":" +
                          Narrow(exam->GetDimensionIndexProperty(static_cast<unsigned int>(indexes[i]))));
        }
        EXPECT_EQ(selected, c.selected) << Narrow(c.shown);
    }
    int selected = 4;
    EXPECT_TRUE(CVWndEnhancedToolbar::DimensionEntries(nullptr, L"D0", selected).empty());
    EXPECT_EQ(selected, -1);
}

} // namespace enhancedtoolbarentriestest
