// The virtual monitor toolbar: its buttons placed by the bar's width at each zoom, and its
// Series list filled, marked and stepped, also on bad input.
#include "viewer/vmonitor/tests/MonitorTestHost.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/toolbox/VDlgVMToolbarSeriesList.h"
#include "viewer/toolbox/VDlgVMToolbarStudyList.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"

#include <memory>

namespace vmtoolbartest {

using monitortest::Text;
using monitortest::WindowText;

class VMToolBarTest : public monitortest::MonitorTest {
protected:
    CVVirtualMonitor* OneMonitorAt(int zoom)
    {
        AddFrame(RECT{0, 0, 1200, 900}, zoom);
        SetImageSets(1);
        AddRecord(0, 0, 0, 1, 0, 1);
        CommitRecords();
        auto* monitor = layout->AddVirtualMonitor(std::make_unique<CVVirtualMonitor>(0));
        monitor->Create(nullptr);
        monitor->RecalcLayout(1);
        return monitor;
    }
};

std::unique_ptr<CVDataStudyInfo> StudyOfSeries(int count)
{
    auto study = std::make_unique<CVDataStudyInfo>(
        viewertesthost::Parse(L"<study><study_key>K</study_key><study_instance_uid>1.9</study_instance_uid>"
                              L"<modality>CT</modality></study>")
            ->GetdocumentElement(),
        0);
    for (int i = 0; i < count; ++i) {
        CString series;
        series.Format(L"<series><series_instance_uid>1.9.%d</series_instance_uid><series_no>%d</series_no>"
                      L"<modality>CT</modality><instance><sop_instance_uid>1.9.%d.1</sop_instance_uid>"
                      L"<file_location>a.dcm</file_location></instance></series>",
                      i, i + 1, i);
        study->CreateSeries(viewertesthost::Parse(series)->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

TEST(VMToolBarRects, BigButtonsTakeTwelfthsOfTheWidth)
{
    const struct {
        int width, height, zoom;
        const char* series;
        const char* study;
    } cases[] = {
        {600, 24, 100, "550,0,600,24", "450,0,550,24"},
        {600, 24, 120, "550,0,600,28", "450,0,550,28"},
        {600, 24, 160, "550,0,600,38", "450,0,550,38"},
        {605, 20, 100, "555,0,605,20", "455,0,555,20"},
        {11, 24, 100, "11,0,11,24", "11,0,11,24"},
        {0, 24, 100, "0,0,0,0", "0,0,0,0"},
        {600, 0, 100, "0,0,0,0", "0,0,0,0"},
        {-5, -5, 100, "0,0,0,0", "0,0,0,0"},
    };
    for (const auto& c : cases) {
        RECT series{}, study{};
        CVWndVMToolBar::ButtonRects(c.width, c.height, c.zoom, series, study);
        EXPECT_EQ(Text(series), c.series) << c.width << " " << c.zoom;
        EXPECT_EQ(Text(study), c.study) << c.width << " " << c.zoom;
    }
    const int zooms[] = {100, 119, 120, 159, 160, 200};
    const int boxes[] = {50, 50, 60, 60, 80, 80};
    const int toggles[] = {36, 36, 45, 45, 58, 58};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CVWndVMToolBar::SequenceBoxWidth(zooms[i]), boxes[i]) << zooms[i];
        EXPECT_EQ(CVWndVMToolBar::ToggleWidth(zooms[i]), toggles[i]) << zooms[i];
    }
}

TEST_F(VMToolBarTest, ButtonsStandAtTheRightOfTheBarAtEachZoom)
{
    for (int zoom : {100, 120, 160}) {
        Reset();
        CVVirtualMonitor* monitor = OneMonitorAt(zoom);
        CVWndVMToolBar* bar = monitor->Panes().GetToolbar(0);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->GetSafeHwnd(), nullptr);
        CRect client;
        bar->GetClientRect(&client);
        ASSERT_GT(client.Width(), 0) << zoom;
        RECT series{}, study{};
        CVWndVMToolBar::ButtonRects(client.Width(), client.Height(), zoom, series, study);
        EXPECT_EQ(WindowText(bar->GetSeriesButton()), Text(series)) << zoom;
        EXPECT_EQ(WindowText(bar->GetStudyButton()), Text(study)) << zoom;
        // One sequence or none: no sequence box, the toggle right beside "Study".
        EXPECT_FALSE(bar->GetSequenceBox()->IsWindowVisible()) << zoom;
        const int toggle = CVWndVMToolBar::ToggleWidth(zoom);
        EXPECT_EQ(WindowText(bar->GetScoutToggle()),
                  Text(RECT{study.left - toggle, 0, study.left, std::max(0, static_cast<int>(client.Height()) - 2)}))
            << zoom;
        EXPECT_EQ(bar->GetZoomPercent(), zoom);
        // Without data the title is the padding alone, and the lists are empty.
        bar->UpdateTitle();
        EXPECT_EQ(bar->GetTitle(), CString(L"  "));
        EXPECT_EQ(bar->GetStudyList()->HasRows(), 0);
        EXPECT_EQ(bar->GetSeriesList()->HasRows(), 0);
        bar->SelectNextSeries(1);
        bar->HidePopupsOutside(POINT{-100, -100});
        bar->UpdateSequenceList(L"nothing");
        EXPECT_FALSE(bar->GetSequenceBox()->IsWindowVisible());
    }
}

TEST_F(VMToolBarTest, SeriesListChecksTheShownSeriesAndStepsThroughThem)
{
    CVVirtualMonitor* monitor = OneMonitorAt(100);
    CVDlgVMToolbarSeriesList* list = monitor->Panes().GetToolbar(0)->GetSeriesList();
    ASSERT_NE(list, nullptr);
    list->FillSeries(nullptr, L"K");
    const auto study = StudyOfSeries(3);
    list->FillSeries(study.get(), L"");
    EXPECT_EQ(list->HasRows(), 0) << "no key, no rows";
    list->FillSeries(study.get(), study->GetStudyUID());
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetRowKey(1), CString(L"1.9.1"));
    EXPECT_EQ(list->GetRowKey(3), CString());
    EXPECT_EQ(list->GetRowKey(-1), CString());

    const struct {
        const wchar_t* uid;
        int checked;
        const wchar_t* caption;
    } marks[] = {{L"1.9.2", 2, L"3"}, {L"1.9.0", 0, L"1"}, {L"unknown", -1, L""}, {L"", -1, L""}};
    for (const auto& m : marks) {
        list->SyncChecks(study.get(), m.uid);
        EXPECT_EQ(list->GetCheckedIndex(1), m.checked) << m.uid;
        EXPECT_EQ(list->GetCheckedIndex(0), m.checked) << m.uid;
        EXPECT_EQ(list->GetCurrentText(), CString(m.caption)) << m.uid;
    }
    // One series shown: a step moves to the next or previous row and stops at the ends.
    const struct {
        const wchar_t* from;
        int forward;
        int to;
    } steps[] = {{L"1.9.0", 1, 1}, {L"1.9.1", 1, 2}, {L"1.9.2", 1, 2}, {L"1.9.0", 0, 0}, {L"1.9.2", 0, 1}, {L"", 1, 0},
                 {L"", 0, -1}};
    for (const auto& s : steps) {
        list->SyncChecks(study.get(), s.from);
        list->StepSelection(s.forward);
        EXPECT_EQ(list->GetCheckedIndex(1), s.to) << s.from << " " << s.forward;
    }
    // A study of one series has nothing to step to.
    const auto single = StudyOfSeries(1);
    list->FillSeries(single.get(), single->GetStudyUID());
    list->SyncChecks(study.get(), L"1.9.0");
    list->StepSelection(1);
    EXPECT_EQ(list->GetCheckedIndex(1), 0);
    // A study without series empties the list.
    const auto empty = StudyOfSeries(0);
    list->FillSeries(empty.get(), empty->GetStudyUID());
    EXPECT_EQ(list->HasRows(), 0);
    EXPECT_EQ(list->GetCheckedIndex(1), -1);
    list->StepSelection(1);
    list->ChooseRow(5);
    list->FitToContent();
}

// The check rules of the series drop-down: a row's box makes it the only series shown, except
// that unchecking one of several keeps the others and the last checked row stays; the header's
// box checks every row and takes the check back to the rows checked before.
TEST_F(VMToolBarTest, SeriesChecksFollowTheRowAndHeaderRules)
{
    CVVirtualMonitor* monitor = OneMonitorAt(100);
    CVDlgVMToolbarSeriesList* list = monitor->Panes().GetToolbar(0)->GetSeriesList();
    ASSERT_NE(list, nullptr);
    const auto study = StudyOfSeries(3);
    list->FillSeries(study.get(), study->GetStudyUID());
    CListCtrl& rows = list->GetListCtrl();
    // The posted choice arrives; it applies nothing here.
    const auto settle = [list] { list->SendMessage(CVDlgVMToolbarListBase::kApplyMessage, 0, 0); };
    const auto checked = [list] {
        std::vector<int> on;
        for (int row = 0; row < list->GetRowCount(); ++row)
            if (list->IsRowChecked(row) != 0)
                on.push_back(row);
        return on;
    };
    struct Step {
        const char* name;
        int row;      // -1: the header's box
        int setFirst; // -1: none; else the row checked beforehand (as another choice left it)
        bool to;      // the row's new check
        std::vector<int> after;
        int header;
    };
    const Step steps[] = {
        {"check another row", 2, -1, true, {2}, 2},
        {"header checks all", -1, -1, false, {0, 1, 2}, 3},
        {"header takes it back", -1, -1, false, {2}, 2},
        {"uncheck the only row", 2, -1, false, {2}, 2},
        {"uncheck one of two", 2, 0, false, {0}, 2},
        {"header again", -1, -1, false, {0, 1, 2}, 3},
        {"uncheck while all are checked", 1, -1, false, {1}, 2},
    };
    list->SyncChecks(study.get(), L"1.9.1");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.setFirst >= 0)
            rows.SetCheck(s.setFirst, TRUE);
        if (s.row < 0) {
            list->OnHeaderCheck();
        } else {
            const bool was = list->IsRowChecked(s.row) != 0;
            rows.SetCheck(s.row, s.to ? TRUE : FALSE);
            list->OnRowCheckChanged(s.row, was, s.to, false);
        }
        settle();
        EXPECT_EQ(checked(), s.after);
        EXPECT_EQ(list->GetHeaderState(), s.header);
        // The header draws its box in that state on the first column.
        int column = -1;
        UINT drawn = 0;
        list->GetListCtrl().GetEXHeaderCtrl().GetCheckBox(column, drawn);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(static_cast<int>(drawn), s.header);
    }
    // With nothing checked the header's box takes the check back to the first row.
    list->SyncChecks(study.get(), L"unknown");
    EXPECT_TRUE(checked().empty());
    list->OnHeaderCheck();
    settle();
    list->OnHeaderCheck();
    settle();
    EXPECT_EQ(checked(), std::vector<int>{0});
    // A single row checked alone shows the single-row header state.
    const auto single = StudyOfSeries(1);
    list->FillSeries(single.get(), single->GetStudyUID());
    list->SyncChecks(single.get(), L"1.9.0");
    EXPECT_EQ(list->GetHeaderState(), 4);
    EXPECT_EQ(list->FindChecked(0), -1) << "one series shown: no last row";
}

TEST_F(VMToolBarTest, StudyListHoldsTheStudyAndMarksTheShownOne)
{
    CVVirtualMonitor* monitor = OneMonitorAt(100);
    CVDlgVMToolbarStudyList* list = monitor->Panes().GetToolbar(0)->GetStudyList();
    ASSERT_NE(list, nullptr);
    list->FillStudyList(nullptr, L"1.9", 1, 1);
    EXPECT_EQ(list->HasRows(), 0);
    const auto study = StudyOfSeries(2);
    list->FillStudyList(study.get(), L"1.9", 1, 1);
    list->SelectStudy(L"1.9");
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetCheckedIndex(1), 0);
    list->MarkStudy(L"1.8");
    EXPECT_EQ(list->GetCheckedIndex(1), -1);
    list->SelectStudy(L"1.9");
    EXPECT_EQ(list->GetCheckedIndex(0), 0);
}

} // namespace vmtoolbartest
