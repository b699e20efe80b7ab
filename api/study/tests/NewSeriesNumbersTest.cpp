// The numbers new series of a study take: above every series of every kind the study holds and
// every number handed out for it before, whichever writer asks, and each study on its own.
#include "api/study/VDataStudyInfo.h"
#include "api/study/VNewSeriesNumbers.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace newseriesnumberstest {

IXMLDOMElementPtr ParseSeriesElement(const std::wstring& xml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
    return document->GetdocumentElement();
}

// A study of that UID with one series of each (series number, modality, SOP class).
std::unique_ptr<CVDataStudyInfo>
StudyWith(const std::wstring& uid, const std::vector<std::tuple<std::wstring, std::wstring, std::wstring>>& series)
{
    auto study = std::make_unique<CVDataStudyInfo>(
        ParseSeriesElement(L"<study><study_instance_uid>" + uid + L"</study_instance_uid></study>"), 0);
    int index = 0;
    for (const auto& [number, modality, sopClass] : series) {
        const std::wstring seriesUID = uid + L"." + std::to_wstring(++index);
        study->CreateSeries(
            ParseSeriesElement(
                L"<series><series_instance_uid>" + seriesUID + L"</series_instance_uid><series_no>" + number +
                L"</series_no><modality>" + modality + L"</modality><instance><sop_instance_uid>" + seriesUID +
                L".1</sop_instance_uid><sop_class_uid>" + sopClass + L"</sop_class_uid></instance></series>"),
            0, 0, 1, 0);
    }
    return study;
}

constexpr const wchar_t* kCT = L"1.2.840.10008.5.1.4.1.1.2";
constexpr const wchar_t* kECG = L"1.2.840.10008.5.1.4.1.1.9.1.1";
constexpr const wchar_t* kSR = L"1.2.840.10008.5.1.4.1.1.88.11";
constexpr const wchar_t* kPDF = L"1.2.840.10008.5.1.4.1.1.104.1";

TEST(NewSeriesNumbersTest, LargestHeldCountsEverySeriesKindAndNumbersOnly)
{
    const struct {
        std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> series;
        int largest;
    } cases[] = {
        {{}, 0},
        {{{L"3", L"CT", kCT}, {L"2", L"CT", kCT}}, 3},
        // The largest stands in a report, a waveform or a document series.
        {{{L"3", L"CT", kCT}, {L"12", L"ECG", kECG}}, 12},
        {{{L"3", L"CT", kCT}, {L"14", L"SR", kSR}}, 14},
        {{{L"3", L"CT", kCT}, {L"15", L"DOC", kPDF}}, 15},
        // Empty, negative and non-numeric numbers count as none; "7a" counts as 7.
        {{{L"", L"CT", kCT}, {L"-9", L"CT", kCT}, {L"x", L"CT", kCT}, {L"7a", L"CT", kCT}}, 7},
    };
    int made = 0;
    for (const auto& c : cases) {
        const auto study = StudyWith(L"1.77.1." + std::to_wstring(++made), c.series);
        EXPECT_EQ(CVNewSeriesNumbers::LargestHeld(*study), c.largest) << made;
    }
}

TEST(NewSeriesNumbersTest, EveryWriterOfAStudyGetsANumberNoneHadBefore)
{
    const auto study = StudyWith(L"1.77.2", {{L"4", L"MR", kCT}, {L"5", L"MR", kCT}});
    const auto other = StudyWith(L"1.77.3", {{L"2", L"CT", kCT}});
    // A key object, then captures whose set was made when the study held up to 5, then a state.
    EXPECT_EQ(CVNewSeriesNumbers::Take(*study), 6);
    EXPECT_EQ(CVNewSeriesNumbers::Take(study->GetStudyUID(), 5), 7);
    EXPECT_EQ(CVNewSeriesNumbers::Take(*study), 8);
    // A writer that starts higher moves the study's numbers on.
    EXPECT_EQ(CVNewSeriesNumbers::Take(study->GetStudyUID(), 999), 1000);
    EXPECT_EQ(CVNewSeriesNumbers::Take(*study), 1001);
    // Another study counts on its own.
    EXPECT_EQ(CVNewSeriesNumbers::Take(*other), 3);
    EXPECT_EQ(CVNewSeriesNumbers::Take(L"1.77.4", -5), 1);
    // The numbers stay a series number's.
    EXPECT_EQ(CVNewSeriesNumbers::Take(L"1.77.5", 0x7FFFFFFF), 0x7FFFFFFF);
}

TEST(NewSeriesNumbersTest, WritersOnSeveralThreadsNeverShareANumber)
{
    const auto study = StudyWith(L"1.77.6", {{L"9", L"CT", kCT}});
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::vector<std::vector<int>> taken(kThreads);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&study, &taken, t] {
            for (int i = 0; i < kEach; ++i)
                taken[t].push_back(CVNewSeriesNumbers::Take(*study));
        });
    for (auto& writer : writers)
        writer.join();
    std::vector<bool> seen(kThreads * kEach + 10, false);
    for (const auto& numbers : taken)
        for (const int number : numbers) {
            ASSERT_GE(number, 10);
            ASSERT_LT(number, static_cast<int>(seen.size()));
            EXPECT_FALSE(seen[number]) << number;
            seen[number] = true;
        }
}

} // namespace newseriesnumberstest
