// How the patient tab strip shares its slots: main tabs per opened study, sub tabs for the
// shown patient's exams, and the opened study its first main tab shows.
#include "viewer/vmonitor/PatientTabSlots.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    int opened, position, bookmarked, storedStart, maxTabs, previousMainTabs;
    int start, mainTabs, subTabs;
};

TEST(PatientTabSlotsTest, SlotsFollowTheOpenedStudiesAndTheShownPatientsExams)
{
    const Case cases[] = {
        // 10 slots, 3 studies, the first shown with 4 bookmarked exams: D = min(10-3+1, 5),
        // T = 10-5 then 3-0.
        {"three studies, four exams", 3, 0, 4, 0, 10, 10, 0, 3, 5},
        {"one study alone", 1, 0, 0, 0, 10, 10, 0, 1, 1},
        {"many studies, the last shown", 20, 19, 0, 0, 10, 10, 11, 9, 1},
        {"many studies, start kept while shown", 20, 5, 0, 3, 10, 9, 3, 9, 1},
        // A start stored when more studies were open.
        {"stale start past the studies", 3, 0, 0, 7, 10, 10, 0, 1, 1},
        {"stale start, the last shown", 3, 2, 4, 12, 10, 10, 2, 1, 5},
        // A slot count below 1 reads as 10.
        {"no slots configured", 3, 0, 4, 0, 0, 10, 0, 3, 5},
        {"negative slots", 3, 0, 4, 0, -4, 10, 0, 3, 5},
    };
    for (const Case& c : cases) {
        PatientTabSlots slots;
        slots.opened = c.opened;
        slots.position = c.position;
        slots.bookmarked = c.bookmarked;
        slots.storedStart = c.storedStart;
        slots.maxTabs = c.maxTabs;
        slots.maxSubTabs = PatientTabSlots::MaxTabsOf(c.maxTabs) / 2;
        slots.previousMainTabs = c.previousMainTabs;
        slots.Compute();
        EXPECT_EQ(slots.start, c.start) << c.name;
        EXPECT_EQ(slots.mainTabs, c.mainTabs) << c.name;
        EXPECT_EQ(slots.subTabs, c.subTabs) << c.name;
        // Whatever was stored, the start is an opened study and at least one main tab shows.
        EXPECT_GE(slots.start, 0) << c.name;
        EXPECT_LT(slots.start, c.opened) << c.name;
        EXPECT_GE(slots.mainTabs, 1) << c.name;
        EXPECT_LE(slots.mainTabs, c.opened) << c.name;
    }
}

} // namespace

#include "viewer/vmonitor/VPatientTabWnd.h"

namespace {

// Without a viewer around it (no data manager, layout or containers) the strip changes nothing
// and closes nothing, whatever it is told.
TEST(PatientTabWndTest, UnknownUpdatesAndKeysChangeNothing)
{
    CVPatientTabWnd strip;
    EXPECT_EQ(strip.GetMainTabSlots(), 10);
    EXPECT_EQ(strip.GetSubTabSlots(), 5);
    for (std::uint64_t code : {0ull, 172ull, 177ull, 180ull, (1ull << 32) | 173ull, 173ull, 174ull, 175ull, 176ull,
                               178ull, 179ull})
        EXPECT_EQ(strip.Update(nullptr, code), 1) << code;
    EXPECT_EQ(strip.GetMainTabCount(), 0);
    EXPECT_EQ(strip.GetMainTabSlots(), 10);
    strip.SetSelectedKeys(L"1.2.3", L"no such study");
    EXPECT_EQ(strip.CloseSelectedExam(), 0);
    EXPECT_EQ(strip.CalcStartIndex(), 0);
    EXPECT_EQ(strip.GetOriginalStudyKey(L"", L"P"), L"");
    EXPECT_EQ(strip.GetOriginalStudyKey(L"K", L"P"), L"K");
}

} // namespace

#include "viewer/vmonitor/PatientTabJob.h"

#include "api/host/XmlHelpers.h"

#include <filesystem>
#include <fstream>

namespace {

// What a study's job file gives a tab click: its "savejob" root, or why the job does not open
// (a missing file reloads the study, a broken one ends the job opening, one without "savejob"
// opens the study as without a job).
TEST(PatientTabJobTest, OnlyAJobFileWithASaveJobRootIsAJob)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("patient-tab-job-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        const char* text;  // null: no file
        PatientTabJob::Outcome outcome;
    };
    const Case cases[] = {
        {"no file", nullptr, PatientTabJob::kNoFile},
        {"empty file", "", PatientTabJob::kUnreadable},
        {"not XML", "savejob <", PatientTabJob::kUnreadable},
        {"cut short", "<savejob><LayoutManager ordinal='0'>", PatientTabJob::kUnreadable},
        {"another root", "<job><savejob/></job>", PatientTabJob::kNoSaveJob},
        {"a job", "<?xml version='1.0'?><savejob><LayoutManager ordinal='0'/></savejob>", PatientTabJob::kFound},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / ("job" + std::to_string(n++) + ".xml");
        if (c.text != nullptr)
            std::ofstream(file) << c.text;
        IXMLDOMNodePtr saveJob = CreateXMLDocument(L"stale", FALSE);
        EXPECT_EQ(PatientTabJob::Read(CString(file.wstring().c_str()), saveJob), c.outcome) << c.name;
        EXPECT_EQ(static_cast<bool>(saveJob), c.outcome == PatientTabJob::kFound) << c.name;
        if (saveJob) {
            EXPECT_TRUE(ExistNode(saveJob, L"LayoutManager")) << c.name;
        }
    }
    IXMLDOMNodePtr none;
    EXPECT_EQ(PatientTabJob::Read(CString(), none), PatientTabJob::kNoFile);
    EXPECT_EQ(PatientTabJob::Read(CString(folder.wstring().c_str()), none), PatientTabJob::kUnreadable)
        << "a folder";
    std::filesystem::remove_all(folder);
}

} // namespace
