// The virtual monitor's study list filtered and sorted by its columns' conditions: the values a
// column learns from the related exams, the date ages, the default and header sorts, the filter
// that keeps the current study, and the condition pop-up's check boxes.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "Ylvane/XTime.h"
#include "api/framework/tests/QuietWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Button.h"
#include "ui/TreeCtrl.h"
#include "ui/TreeViewConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/toolbox/VDlgVMToolbarCondition.h"
#include "viewer/toolbox/VDlgVMToolbarStudyList.h"
#include "viewer/toolbox/VMListCondition.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/IVObserver.h"
#include "api/framework/VSubject.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VStudyListCtrl.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace studylistconditiontest {

// The columns: the hidden check column, the mark, then the configuration's default kinds
// (status, study date, modality, description).
constexpr int kMark = 1;
// Columns count from 0 with the hidden check column first and the mark second, which puts the
// status at 2 and the date at 3.
constexpr int kDate = 3;
constexpr int kModality = 4;
constexpr int kDescription = 5;

// Cuts each wide character to one char, which is enough for the ASCII keys and values compared in
// these tests.
std::string Narrow(const CString& text)
{
    const std::wstring wide = text.str();
    return std::string(wide.begin(), wide.end());
}

// The UID serves as study key and instance UID alike, so one string finds the study by either. The
// texts go into the XML unescaped and must not hold "<" or "&". The caller receives a new object
// to own or hand on.
CVDataStudyInfo* MakeStudy(const wchar_t* uid, const wchar_t* date, const wchar_t* modality, const wchar_t* description)
{
    CString xml;
    xml.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid><study_dttm>%s</study_dttm>"
               L"<modality>%s</modality><study_desc>%s</study_desc></study>",
               uid, uid, date, modality, description);
    return new CVDataStudyInfo(viewertesthost::Parse(xml)->GetdocumentElement(), 0);
}

// The viewer's date order for one test, restored after it.
struct DateOrderScope {
    // The old order is read in the initialiser list, before the body overwrites it. The setting is
    // global, so scopes must end in the reverse order of their making, as nested blocks do.
    explicit DateOrderScope(int order) : previous(CXTime::g_timeFormat) { CXTime::g_timeFormat = order; }
    ~DateOrderScope() { CXTime::g_timeFormat = previous; }
    int previous;
};

// Noon of a day, local time.
std::time_t Noon(int year, int month, int day)
{
    std::tm at{};
    // tm counts years from 1900 and months from 0: 2024 and 3 become 124 and 2.
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = 12;
    // With -1 mktime works out for itself whether summer time applies. At noon an hour's shift
    // could not move the time to another day anyway.
    at.tm_isdst = -1;
    return std::mktime(&at);
}

TEST(VMListCondition, CellsGiveTheirValuesByTheColumnsKind)
{
    // The column titles and texts such as "(Empty)" come from the string table, so it has to be
    // loaded before they are compared.
    CVViewerMLSupport::LoadStringTable();
    const DateOrderScope yearFirst(ZELTO_TIME_YMD);
    EXPECT_EQ(_VMLISTCOND::KindOfTitle(CVViewerMLSupport::GetString(1099)), _VMLISTCOND::kDate);
    EXPECT_EQ(_VMLISTCOND::KindOfTitle(CVViewerMLSupport::GetString(1096)), _VMLISTCOND::kBackslash);
    EXPECT_EQ(_VMLISTCOND::KindOfTitle(CVViewerMLSupport::GetString(1101)), _VMLISTCOND::kComma);
    // A title that is none of the three above gives the kind whose cells are not split.
    EXPECT_EQ(_VMLISTCOND::KindOfTitle(L"Mark"), _VMLISTCOND::kWhole);
    // In the backslash row "ct" adds nothing, as case is ignored, and " MR " is trimmed. An empty
    // cell gives "(Empty)", but the empty piece after the comma in "Chest," is dropped. A date
    // column begins with the four ages, then lists each year once in the order met: 2024 from two
    // spellings, then 2019.
    const struct {
        int kind;
        std::vector<const wchar_t*> cells;
        std::vector<std::string> known;
    } cases[] = {
        {_VMLISTCOND::kBackslash, {L"CT\\PT", L"ct", L" MR ", L""}, {"CT", "PT", "MR", "(Empty)"}},
        {_VMLISTCOND::kComma, {L"Head, Neck", L"head", L"Chest,"}, {"Head", "Neck", "Chest"}},
        {_VMLISTCOND::kWhole, {L"A\\B", L"a\\b", L"C"}, {"A\\B", "C"}},
        {_VMLISTCOND::kDate, {L"2024-03-01", L"20240305", L"2019.01.01", L""},
         {"Today", "Since yesterday", "Last 3 days", "Last 5 days", "2024", "2019", "(Empty)"}},
    };
    for (const auto& c : cases) {
        _VMLISTCOND condition;
        condition.kind = c.kind;
        for (const wchar_t* cell : c.cells)
            condition.AddCell(cell, true);
        std::vector<std::string> known;
        for (const CString& value : condition.known)
            known.push_back(Narrow(value));
        EXPECT_EQ(known, c.known) << c.kind;
        EXPECT_EQ(condition.selected.size(), condition.known.size()) << "every value starts selected";
    }
}

TEST(VMListCondition, AgesCountDaysToTodayAndYearsMatchTheirYear)
{
    CVViewerMLSupport::LoadStringTable();
    // The time is passed in, so the ages do not depend on the day the test runs.
    const std::time_t now = Noon(2024, 3, 10);
    // An age reaches back its number of days, the last one included. Seen from 10 March, "Last 3
    // days" takes 7 March and refuses 6 March, and "Last 5 days" takes 5 March and refuses 4
    // March. A year alone counts as a date for its year, while an empty, unreadable or impossible
    // date such as month 13 matches no age.
    const struct {
        const wchar_t* value;
        const wchar_t* date;
        bool matches;
    } cases[] = {
        {L"Today", L"20240310", true},          {L"Today", L"20240309", false},
        {L"Since yesterday", L"20240309", true}, {L"Last 3 days", L"20240309", true},
        {L"Last 5 days", L"20240309", true},    {L"Last 3 days", L"2024-03-07", true},
        {L"Last 3 days", L"20240306", false},   {L"Last 5 days", L"20240305", true},
        {L"Last 5 days", L"20240304", false},   {L"2024", L"20240101", true},
        {L"2023", L"20240101", false},          {L"Today", L"", false},
        {L"Today", L"garbage", false},          {L"2024", L"2024", true},
        {L"Last 5 days", L"20241399", false},
    };
    const DateOrderScope yearFirst(ZELTO_TIME_YMD);
    for (const auto& c : cases)
        EXPECT_EQ(_VMLISTCOND::DateMatches(c.value, c.date, now), c.matches)
            << Narrow(c.value) << " " << Narrow(c.date);
    // Dates in the viewer's other orders: month first, day first.
    const struct {
        int order;
        const wchar_t* value;
        const wchar_t* date;
        bool matches;
    } orders[] = {
        {ZELTO_TIME_MDY, L"Since yesterday", L"03/09/2024", true}, {ZELTO_TIME_MDY, L"2024", L"03-09-2024 10:00:00", true},
        {ZELTO_TIME_MDY, L"0309", L"03092024", false},            {ZELTO_TIME_DMY, L"Today", L"10.03.2024", true},
        {ZELTO_TIME_DMY, L"Today", L"03.10.2024", false},
    };
    for (const auto& o : orders) {
        // Lies inside the year-first scope above and ends with each round, so the outer order is
        // back before the next one is set.
        const DateOrderScope order(o.order);
        EXPECT_EQ(_VMLISTCOND::DateMatches(o.value, o.date, now), o.matches) << Narrow(o.value) << " " << Narrow(o.date);
    }
}

class StudyListConditionTest : public monitortest::MonitorTest {
protected:
    // Builds a layout with one pane and returns the list of that pane's toolbar. The monitor has
    // to be created and laid out before its toolbar is asked for, and the list stays the toolbar's
    // own.
    CVDlgVMToolbarStudyList* List()
    {
        AddFrame(RECT{0, 0, 1200, 900}, 100);
        SetImageSets(1);
        AddRecord(0, 0, 0, 1, 0, 1);
        CommitRecords();
        auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
        monitor->Create(nullptr);
        monitor->RecalcLayout(1);
        return monitor->Panes().GetToolbar(0)->GetStudyList();
    }
    // The current study and three related exams of other dates and modalities.
    void MakeStudies()
    {
        // By date the four run 1.2, 1.1, 1.4, 1.3. They are added in another order, with 1.3
        // before the newer 1.4, so a sorted list cannot come about by chance.
        study.reset(MakeStudy(L"1.1", L"20240305", L"CT", L"Chest"));
        study->AddRelatedExam(MakeStudy(L"1.2", L"20240309", L"MR", L"Head, Neck"), 0);
        study->AddRelatedExam(MakeStudy(L"1.3", L"20190101", L"CT\\PT", L"Chest"), 0);
        study->AddRelatedExam(MakeStudy(L"1.4", L"20240101", L"CR", L""), 0);
    }
    // The UIDs from the top row down, so one comparison checks both which rows are there and their
    // order.
    std::vector<std::string> Keys(CVDlgVMToolbarStudyList& list)
    {
        std::vector<std::string> keys;
        for (int r = 0; r < list.GetRowCount(); ++r)
            keys.push_back(Narrow(list.GetRowKey(r)));
        return keys;
    }
    std::unique_ptr<CVDataStudyInfo> study;
};

TEST_F(StudyListConditionTest, RowsSortByTheDateNewestFirstAndByAHeaderClick)
{
    CVDlgVMToolbarStudyList* list = List();
    ASSERT_NE(list, nullptr);
    MakeStudies();
    // The last two arguments have the columns and their conditions made anew, which sets the
    // default sort by date.
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    list->SelectStudy(L"1.1");
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.1", "1.4", "1.3"})) << "the date descending";
    EXPECT_EQ(list->GetSortColumn(), kDate);
    EXPECT_EQ(list->GetRowKey(list->GetCheckedIndex(1)), CString(L"1.1")) << "the shown study stays checked";
    // A click on the column that already sorts turns its direction round, here from newest first
    // to oldest first.
    list->SortByHeader(kDate);
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.3", "1.4", "1.1", "1.2"}));
    // The order is 1 for ascending, 0 for descending and -1 for a column that does not sort.
    EXPECT_EQ(list->GetCondition(kDate)->order, 1);
    // A column that was not sorting starts descending. The whole cell text is compared, so "CT\PT"
    // stands above "CT": MR, CT\PT, CT, CR.
    list->SortByHeader(kModality);
    EXPECT_EQ(list->GetSortColumn(), kModality);
    EXPECT_EQ(list->GetCondition(kDate)->order, -1) << "one column sorts";
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.3", "1.1", "1.4"})) << "modality descending";
    // Column 0 is the hidden check column and 9 lies past the last one, so both clicks must leave
    // the sort as it is.
    list->SortByHeader(0);
    list->SortByHeader(9);
    EXPECT_EQ(list->GetSortColumn(), kModality);
    EXPECT_EQ(list->GetCondition(9), nullptr);
    EXPECT_EQ(list->GetCondition(-1), nullptr);
}

TEST_F(StudyListConditionTest, TheFilterKeepsTheRowsOfASelectedValueAndAlwaysTheCurrentStudy)
{
    CVDlgVMToolbarStudyList* list = List();
    MakeStudies();
    // Fixes the day that "Today" and "Since yesterday" count from; otherwise the date rows below
    // would change with the calendar.
    list->SetNow(Noon(2024, 3, 10));
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    list->SelectStudy(L"1.1");
    _VMLISTCOND* modality = list->GetCondition(kModality);
    ASSERT_NE(modality, nullptr);
    std::vector<std::string> known;
    for (const CString& value : modality->known)
        known.push_back(Narrow(value));
    // MR comes from 1.2, CR from 1.4, then CT and PT from the one cell of 1.3.
    EXPECT_EQ(known, (std::vector<std::string>{"MR", "CR", "CT", "PT"})) << "the related exams newest first; the current study adds none";
    // One selected value is enough to keep a row: PT keeps 1.3, whose cell is "CT\PT", and "Neck"
    // keeps 1.2 with "Head, Neck". Study 1.1 stands in each result though its own cells often do
    // not match, and it is all that remains when nothing is selected.
    const struct {
        int column;
        std::vector<const wchar_t*> selected;
        std::vector<std::string> rows;
    } cases[] = {
        {kModality, {L"PT"}, {"1.1", "1.3"}},
        {kModality, {L"CT", L"CR"}, {"1.1", "1.4", "1.3"}},
        {kModality, {}, {"1.1"}},
        {kDescription, {L"Neck"}, {"1.2", "1.1"}},
        {kDescription, {L"(Empty)"}, {"1.1", "1.4"}},
        {kDate, {L"Since yesterday"}, {"1.2", "1.1"}},
        {kDate, {L"2019", L"Today"}, {"1.1", "1.3"}},
    };
    for (const auto& c : cases) {
        _VMLISTCOND* condition = list->GetCondition(c.column);
        // Copied and put back after each case, so that a filter on one column does not go on
        // hiding rows while the next column is tried.
        const _VMLISTCOND kept = *condition;
        condition->selected.assign(c.selected.begin(), c.selected.end());
        list->ApplyFilter();
        EXPECT_EQ(Keys(*list), c.rows) << c.column << " " << c.selected.size();
        *condition = kept;
    }
    // Putting the conditions back does not change the rows by itself; they return when the filter
    // is applied again.
    list->ApplyFilter();
    EXPECT_EQ(list->GetRowCount(), 4) << "every value selected again";
}

// While the layout parameter's bookmark flag is set, bookmarked related exams other than the
// marked one are not listed, and selecting a study takes the rows of the others out together
// with their values; every row carries its report button in the status column.
TEST_F(StudyListConditionTest, BookmarkedExamsStayOutWhileTheFlagIsSetAndEveryRowHasAReportButton)
{
    CVDlgVMToolbarStudyList* list = List();
    MakeStudies();
    // Looked up by UID because the study keeps its related exams newest first: 1.3 was added
    // second but stands last.
    for (int i = 0; i < study->GetRelatedExamCount(); ++i)
        if (study->GetRelatedExam(i)->GetStudyUID() == L"1.3")
            study->GetRelatedExam(i)->SetBookmark(1); // the only PT
    CVParamLayout& parameters = *layout->GetParamLayout();
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.1", "1.4", "1.3"})) << "the flag is clear";
    auto& rows = static_cast<CVStudyListCtrl&>(list->GetListCtrl());
    EXPECT_EQ(rows.GetItemControlsCount(), 4);
    EXPECT_NE(rows.FindReportButton(list->FindRow(L"1.3"), 2), nullptr)
        << "in the status column after the check box and the mark";

    // Selected with the flag set: the bookmarked exam's row and its values go.
    parameters.SetBookmarkFlag(1);
    // This overload also takes the study, and selecting through it drops rows that the flag now
    // shuts out, without a new fill.
    list->SelectStudy(study.get(), L"1.1");
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.1", "1.4"}));
    // No other exam has PT, so the value must leave the column's condition together with the row.
    EXPECT_FALSE(list->GetCondition(kModality)->IsKnown(L"PT"));
    EXPECT_EQ(list->GetRowKey(list->GetCheckedIndex(1)), CString(L"1.1"));
    // The removed row takes its report button with it, so the count falls from 4 to 3.
    EXPECT_EQ(rows.GetItemControlsCount(), 3);
    // Filled anew: left out, unless it is the marked exam.
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.1", "1.4"}));
    // 1.3 is now the marked exam, so it is listed although it is bookmarked and the flag is still
    // set.
    list->FillStudyList(study.get(), L"1.3", 1, 1);
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.2", "1.1", "1.4", "1.3"}));
    list->SelectStudy(study.get(), L"1.3");
    EXPECT_EQ(list->GetRowCount(), 4) << "the marked exam stays";
    parameters.SetBookmarkFlag(0);
}

// A monitor that notes what it is given to show.
class ShowingMonitor : public CVVirtualMonitor {
public:
    ShowingMonitor() : CVVirtualMonitor(0) {}
    // Notes "study/series" and does not call the base class, so the choice can be checked without
    // data being shown.
    int SetDataByStudyKey(CString study, CString series, CString, CString, int, int) override
    {
        shown.push_back(Narrow(study + L"/" + series));
        return 1;
    }
    int SetValue(UINT id, void* first, void* second) override
    {
        // Noted and then passed on, so the monitor still acts on the value as usual.
        values.push_back(id);
        return CVVirtualMonitor::SetValue(id, first, second);
    }
    std::vector<std::string> shown;
    std::vector<UINT> values;
};

class Codes : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t code) override
    {
        // The codes are kept in the order they arrive, as the test compares the order as well as
        // the numbers.
        seen.push_back(static_cast<int>(code));
        return 1;
    }
    std::vector<int> seen;
};

// Choosing the shown study shows its first series again (the presentation keeps none), the
// toolboxes hear of it; a related exam that cannot be opened gives the shown study its row back.
TEST_F(StudyListConditionTest, ChoosingTheShownStudyShowsItsSeriesAndARefusedExamSelectsItAgain)
{
    // The same set-up as List(), repeated here because the layout must hold the monitor that takes
    // notes.
    CVViewerFrm* frame = AddFrame(RECT{0, 0, 1200, 900}, 100);
    SetImageSets(1);
    AddRecord(0, 0, 0, 1, 0, 1);
    CommitRecords();
    auto* monitor = layout->AddVirtualMonitor(std::make_unique<ShowingMonitor>());
    monitor->Create(nullptr);
    monitor->RecalcLayout(1);
    // This is the shared instance and not a local one, so what the test loads into it has to be
    // released before the end.
    CVDataManager& data = CVDataManager::Instance();
    CVToolboxDataManager toolboxes;
    Codes codes;
    toolboxes.GetTBContainerData()->Attach(&codes);
    host.Viewer(corbant::kViewerDataManager, &data);
    host.Viewer(corbant::kViewerToolboxDataManager, &toolboxes);
    MakeStudies();
    // The fixture gives the study up here because the data manager takes it over; with both
    // holding it, it would be freed twice.
    CVDataStudyInfo* shown = study.release();
    shown->CreateSeries(viewertesthost::Parse(L"<series><series_instance_uid>1.1.7</series_instance_uid><modality>CT"
                                              L"</modality><instance><sop_instance_uid>1.1.7.1</sop_instance_uid>"
                                              L"<file_location>a.dcm</file_location></instance></series>")
                            ->GetdocumentElement(),
                        0, 0, 0, 0);
    data.AddLoadedStudy(shown);
    frame->SetMonitorStudyKey(L"1.1");
    CVDlgVMToolbarStudyList* list = monitor->Panes().GetToolbar(0)->GetStudyList();
    list->FillStudyList(shown, L"1.1", 1, 1);
    // An empty UID must be passed over without anything being shown.
    list->OpenChosenStudy(L"");
    EXPECT_TRUE(monitor->shown.empty()) << "no UID";
    list->OpenChosenStudy(L"1.1");
    EXPECT_EQ(monitor->shown, (std::vector<std::string>{"1.1/1.1.7"}));
    // The toolbox observers hear code 100 first and then 173.
    EXPECT_EQ(codes.seen, (std::vector<int>{100, 173}));

    // No data manipulator opens the exam: the shown study is selected again, nothing shown.
    monitor->shown.clear();
    codes.seen.clear();
    // Moves the check to 1.2, as a click on the row would. Without this the check on 1.1 further
    // down would hold even if nothing had been selected again.
    list->MarkStudy(L"1.2");
    list->OpenChosenStudy(L"1.2");
    EXPECT_TRUE(monitor->shown.empty());
    EXPECT_EQ(list->GetRowKey(list->GetCheckedIndex(1)), CString(L"1.1"));
    EXPECT_TRUE(codes.seen.empty());
    // The observer and the toolbox manager are locals, so they are detached and taken out of the
    // slot before they go out of scope.
    toolboxes.GetTBContainerData()->Detach(&codes);
    host.Viewer(corbant::kViewerToolboxDataManager, nullptr);
    data.ReleaseAll();
    host.Viewer(corbant::kViewerDataManager, nullptr);
}

// Answers the modality-filter request with its text.
class FilteringStudyList : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return 1; }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        // The caller passes the address of its own CString, which is filled in place. Other ids
        // leave it untouched but still return 1.
        if (id == 1965 && out != nullptr)
            *static_cast<CString*>(out) = filter;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    CString filter;
};

// The rows as listed: the related exams in the study's order (newest first), the study itself
// marked "*" before the first older one, the exams of the study list's modality filter only,
// the other related list last.
TEST_F(StudyListConditionTest, TheCurrentStudyStandsBeforeTheFirstOlderExamAndTheFilterChoosesTheExams)
{
    CVDlgVMToolbarStudyList* list = List();
    FilteringStudyList studyList;
    host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    MakeStudies();
    // Its date of 2020 lies between those of 1.4 and 1.3, yet it is listed after both, which shows
    // that this second list is not merged in by date.
    study->AddCSRelatedExam(MakeStudy(L"1.5", L"20200101", L"US", L"Abdomen"), 0);
    // The filter is a comma-separated list, and one match is enough: "CT" keeps 1.3 with its
    // "CT\PT". It touches neither the current study nor 1.5, so "XA", which no exam has, still
    // leaves these two.
    const struct {
        const wchar_t* filter;
        std::vector<std::string> rows; // before the default sort
    } cases[] = {
        {L"", {"1.2", "1.1", "1.4", "1.3", "1.5"}},
        {L"CT", {"1.1", "1.3", "1.5"}},
        {L"MR, CR", {"1.2", "1.1", "1.4", "1.5"}},
        {L"XA", {"1.1", "1.5"}},
    };
    // This first fill makes the columns that the fills in the loop go on using.
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    for (const auto& c : cases) {
        studyList.filter = c.filter;
        // Neither columns nor conditions made anew: the rows stay in the order they were listed.
        list->FillStudyList(study.get(), L"1.1", 0, 0);
        EXPECT_EQ(Keys(*list), c.rows) << Narrow(c.filter);
        // Looked up in each round because the row moves with the filter: it is 1 without one and 0
        // for "CT".
        const int current = list->FindRow(L"1.1");
        ASSERT_GE(current, 0);
        EXPECT_EQ(list->GetListCtrl().GetItemText(current, kMark), CString(L"*"));
    }
    // The module is a local, so the slot must be emptied before it goes out of scope.
    host.Global(corbant::kGlobalStudyListModule, nullptr);
}

// The values of the condition pop-up's tree, the children of its one root.
std::vector<HTREEITEM> Children(const CTreeCtrl& tree)
{
    // Goes down one level only and gives the items in the order shown, so an index matches the
    // order in which the values were learned.
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item != nullptr; item = tree.GetNextSiblingItem(item))
        items.push_back(item);
    return items;
}

// Runs the condition pop-up as a user would: the values to uncheck cleared, then OK.
class ConditionAnswers : public QuietWindowSystem {
public:
    // Stands in for the modal loop: the pop-up is created as an ordinary window, worked from code
    // and destroyed, so no input is waited for. Any other dialog, or one that cannot be created,
    // gets -1, the usual result of a failed DoModal.
    INT_PTR DoModal(CDialog* dialog) override
    {
        auto* popup = dynamic_cast<CVDlgVMToolbarCondition*>(dialog);
        if (popup == nullptr || !popup->Create(CVDlgVMToolbarCondition::kTemplateId, nullptr))
            return -1;
        // Counted after the window was made, so a request that opens no pop-up does not count.
        ++shown;
        CTreeCtrl& values = popup->GetValueTree();
        for (HTREEITEM item : Children(values))
            for (const CString& value : unchecked)
                if (values.GetItemText(item) == value) {
                    values.SetCheck(item, FALSE);
                    // Setting a check from code is not a click, so the handler is called by hand
                    // to bring the "All" row into line.
                    popup->OnItemChecked(item);
                }
        // Both buttons are set, because checking one from code does not clear the other.
        popup->CheckDlgButton(CVDlgVMToolbarCondition::kAscending, BST_CHECKED);
        popup->CheckDlgButton(CVDlgVMToolbarCondition::kDescending, BST_UNCHECKED);
        // OnOK takes the choice from the controls, so the window may be destroyed only after it.
        popup->OnOK();
        popup->DestroyWindow();
        return IDOK;
    }
    std::vector<CString> unchecked;
    int shown = 0;
};

TEST_F(StudyListConditionTest, ThePopUpsChoiceFiltersAndSortsTheList)
{
    CVDlgVMToolbarStudyList* list = List();
    MakeStudies();
    list->FillStudyList(study.get(), L"1.1", 1, 1);
    list->SelectStudy(L"1.1");
    ConditionAnswers windows;
    windows.unchecked = {L"MR"};
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    list->OpenCondition(kModality, 600, 300);
    list->OpenCondition(0, 600, 300);
    corbant::SetWindowSystem(previous);
    EXPECT_EQ(windows.shown, 1) << "the hidden check column has no condition";
    const _VMLISTCOND* modality = list->GetCondition(kModality);
    // Clearing a single value is enough to mark the column as filtered.
    EXPECT_EQ(modality->filtered, 1);
    EXPECT_EQ(modality->order, 1);
    // 1.2 is gone with MR, and the rest go by cell text: CR, CT, CT\PT.
    EXPECT_EQ(Keys(*list), (std::vector<std::string>{"1.4", "1.1", "1.3"})) << "no MR, modality ascending";
}

TEST_F(StudyListConditionTest, ThePopUpsAllRowChecksEveryValueAndFollowsThem)
{
    // Called for the frame and monitor it sets up. The list itself is not needed, as the pop-up
    // works on a condition made by hand.
    List();
    _VMLISTCOND condition;
    condition.kind = _VMLISTCOND::kBackslash;
    for (const wchar_t* cell : {L"CT", L"MR", L"CR"})
        condition.AddCell(cell, true);
    // AddCell selected all three values; leaving CR out makes the pop-up open with its third value
    // and "All" unchecked.
    condition.selected = {L"CT", L"MR"};
    condition.filtered = 1;
    condition.order = 0;
    CVDlgVMToolbarCondition popup(condition, 600, 300, nullptr);
    ASSERT_TRUE(popup.Create(CVDlgVMToolbarCondition::kTemplateId, nullptr));
    CTreeCtrl& values = popup.GetValueTree();
    const HTREEITEM all = values.GetRootItem();
    ASSERT_NE(all, nullptr);
    // In the order the cells were added: CT is 0, MR is 1 and CR is 2.
    const std::vector<HTREEITEM> items = Children(values);
    ASSERT_EQ(items.size(), 3u) << "the values under the root";
    EXPECT_EQ(values.GetNextSiblingItem(all), nullptr) << "one root";
    EXPECT_EQ(values.GetItemText(all), CVViewerMLSupport::GetString(1448));
    EXPECT_FALSE(values.GetCheck(all)) << "not every value is selected";
    EXPECT_TRUE(values.GetCheck(items[0]));
    EXPECT_FALSE(values.GetCheck(items[2]));
    EXPECT_EQ(values.SendMessage(TVM_GETBKCOLOR), static_cast<LRESULT>(RGB(208, 208, 224)));
    // The order of 0 set above shows as the descending button.
    EXPECT_EQ(popup.IsDlgButtonChecked(CVDlgVMToolbarCondition::kDescending), static_cast<UINT>(BST_CHECKED));
    values.SetCheck(items[2], TRUE);
    popup.OnItemChecked(items[2]);
    EXPECT_TRUE(values.GetCheck(all)) << "the last value checked checks All";
    // A change of "All" goes down to each value, whereas a change of a value only makes "All"
    // follow.
    values.SetCheck(all, FALSE);
    popup.OnItemChecked(all);
    for (HTREEITEM item : items)
        EXPECT_FALSE(values.GetCheck(item));
    values.SetCheck(all, TRUE);
    popup.OnItemChecked(all);
    // One cleared value is enough to clear "All", while the other two keep their checks.
    values.SetCheck(items[1], FALSE);
    popup.OnItemChecked(items[1]);
    EXPECT_FALSE(values.GetCheck(all));
    // Ascending was not checked either, so OnOK finds neither button set and stores -1.
    popup.CheckDlgButton(CVDlgVMToolbarCondition::kDescending, BST_UNCHECKED);
    popup.OnOK();
    EXPECT_EQ(popup.GetCondition().order, -1) << "neither order checked";
    // MR was the last value cleared, so CT and CR remain, in the order of the tree.
    EXPECT_EQ(popup.GetCondition().selected, (std::vector<CString>{L"CT", L"CR"}));
    EXPECT_EQ(popup.GetCondition().filtered, 1);
    // OnOK may have closed the window already, so it is destroyed only if it still has a handle.
    if (popup.GetSafeHwnd() != nullptr)
        popup.DestroyWindow();
}

} // namespace studylistconditiontest
