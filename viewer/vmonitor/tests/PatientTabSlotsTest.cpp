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
