// Mammography grids with the substitute controller of the tests (offset 0, no property text,
// the whole monitor): which monitors take the grid and its layout name, the give-ups that
// change nothing, and the exam each preset cell shows by its prior selector and patterns.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/MammoLayoutRecord.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace mammolayouttest {

using namespace layouttest;

// Narrows the text so that a failed comparison prints readable characters; the texts compared in
// these tests are plain ASCII, so nothing is lost.
std::string Text(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// A study record of one series of the modality, with its date and description.
CVDataStudyInfo* Prior(const CString& uid, const CString& date, const CString& modality, const CString& description)
{
    // The uid stands in both study_key and study_instance_uid, so one string names the exam for
    // either kind of lookup.
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid><modality>%s</modality>"
                L"<patient_id>P1</patient_id><study_dttm>%s</study_dttm><study_desc>%s</study_desc></study>",
                uid.GetString(), uid.GetString(), modality.GetString(), date.GetString(), description.GetString());
    auto* study = new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
    CString series;
    series.Format(L"<series><series_instance_uid>%s.0</series_instance_uid><modality>%s</modality><instance>"
                  L"<sop_instance_uid>%s.0.1</sop_instance_uid><file_location>a.dcm</file_location></instance>"
                  L"</series>",
                  uid.GetString(), modality.GetString(), uid.GetString());
    study->CreateSeries(Parse(series)->GetdocumentElement(), 0, 0, 0, 0);
    // The group is that of the fixture's exam 5.1, whatever uid the prior itself has.
    study->Record().SetStudyGroupID(L"5.1");
    return study;
}

// Starts each test with exam 5.1 shown on two monitors of layout 1 X 1 and protocol 7 current on
// both. The study is not yet marked as mammography: a test that wants a grid calls
// SetDedicatedFunction itself.
class MammoLayoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames();
        host.Viewer(corbant::kViewerHPManager, &protocols);
        host.Viewer(corbant::kViewerMammoController, static_cast<IVMammoController*>(&mammo));
        // NewVirtualMonitor asks this factory first, so virtual monitors made by the layout during
        // a test are fakes too.
        layout->Core().SetVirtualMonitorFactory([](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        for (int m = 0; m < 2; ++m) {
            // The index is passed by pointer, so each pass starts again from -1.
            int append = -1;
            CString name = L"1 X 1";
            layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &append, &name);
            AddMonitor(m);
        }
        auto protocol = OneScreenProtocol(7);
        CString function = L"MAMMO";
        protocol->SetValue(1027, &function, nullptr);
        protocols.AddHP(std::move(protocol));
        for (int m = 0; m < 2; ++m)
            protocols.CreateHPKey();
        protocols.SetCurrentHPinMonitor(0, 7, 0);
        protocols.SetCurrentHPinMonitor(1, 7, 0);
        CVDataStudyInfo* study = MakeStudy(L"5.1", L"5.1", {L"MG"}, L"20240101");
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(L"5.1");
        // The placement grid goes by the current study and the preset by the study shown in the
        // monitor, so both are set up here.
        data->SetCurrentStudyUID(L"5.1");
        layout->DisplayStudyInMonitor(0, L"5.1");
        layout->DisplayStudyInMonitor(1, L"5.1");
        ::SetCursorPos(10, 10);
        // One row of four columns: split over two monitors it gives 1 X 2 on each, on a single one
        // 1 X 4.
        record.Rows = 1;
        record.Columns = 4;
    }
    CString LayoutName(int monitor) const
    {
        CString name;
        layout->GetParamLayout()->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
        return name;
    }
    // The image sets whose panes hold the mammography unit.
    int MammoSets() const
    {
        int count = 0;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CArrayWindowPane panes;
            // For the panes the array comes first and the index last, the other way round from the
            // layout name above.
            layout->GetParamLayout()->GetParam(CVParamLayout::kPanes, 0, &panes, &i);
            // The size is tested first, so GetAt(0) is not reached for an empty set; a set of
            // several panes does not count.
            count += panes.GetSize() == 1 && panes.GetAt(0).FUName == L"Mammo" ? 1 : 0;
        }
        return count;
    }

    CVHPManager protocols;
    // Records the names of the calls it gets; Take hands them over and starts afresh.
    RecordingMammoController mammo;
    _MAMMO_LAYOUT_RECORD record;
};

TEST_F(MammoLayoutTest, TheGridTakesTwoMonitorsOrTheOneUnderTheCursor)
{
    // Without this mark both grid commands return 0 before they reach the controller, as the
    // kGroupedStudy case of the next test shows.
    layout->Core().SetDedicatedFunction(L"5.1", L"MAMMO");
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        layout->SetDisplayMode(mode);
        // Drops what was recorded so far, so the comparison at the end of the pass sees this pass
        // alone.
        mammo.Take();
        // Three placements for four cells: the fourth cell has to get its image set all the same.
        const std::vector<_MAMMO_PLACEMENT> placements(3);
        EXPECT_EQ(layout->Commands().ApplyMammoLayout(&placements, &record), 2);
        if (mode == 0) {
            EXPECT_EQ(Text(LayoutName(0)), "1 X 2");
            EXPECT_EQ(Text(LayoutName(1)), "1 X 2");
            EXPECT_EQ(monitors.worklistHidden, 1);
        } else {
            // With display mode 1 all four columns go to monitor 0, the one under the cursor that
            // SetUp put at (10, 10).
            EXPECT_EQ(Text(LayoutName(0)), "1 X 4");
        }
        EXPECT_EQ(MammoSets(), 4) << "one one-pane image set per cell, also the one without a placement";
        // One pair for the whole grid, also when it spans two monitors.
        EXPECT_EQ(mammo.Take(), (std::vector<std::string>{"BeginLayoutChange", "EndLayoutChange"}));
        monitors.worklistHidden = 0;
    }
}

TEST_F(MammoLayoutTest, WithoutWhatItNeedsTheGridChangesNothing)
{
    const std::vector<_MAMMO_PLACEMENT> placements(1);
    enum Missing { kGroupedStudy, kController, kVirtualMonitors, kCurrentStudy };
    // The cases build on each other and must keep this order: the mammography mark, the
    // synchronised monitors and the changed current study are not undone between passes. A
    // presetResult of -2 means that the preset is not called.
    const struct {
        Missing missing;
        int result;        // ApplyMammoLayout
        int presetResult;  // ApplyMammoLayoutPreset, which needs the monitor's study instead
        size_t calls;      // to the controller, by both
    } cases[] = {
        {kGroupedStudy, 0, 0, 0},
        {kController, 0, 0, 0},
        {kVirtualMonitors, 0, 0, 4},
        {kCurrentStudy, -1, -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.missing));
        if (c.missing != kGroupedStudy)
            layout->Core().SetDedicatedFunction(L"5.1", L"MAMMO");
        // Registered anew on each pass, so the cases after kController have their controller back.
        host.Viewer(corbant::kViewerMammoController,
                    c.missing == kController ? nullptr : static_cast<IVMammoController*>(&mammo));
        if (c.missing == kVirtualMonitors)
            layout->Protocols().SyncVirtualMonitors();
        if (c.missing == kCurrentStudy)
            data->SetCurrentStudyUID(L"9.9");
        mammo.Take();
        // The counters are read after the case is set up, so whatever the set-up moved is not
        // blamed on the commands.
        const int placed = monitors.placed;
        const int hidden = monitors.worklistHidden;
        EXPECT_EQ(layout->Commands().ApplyMammoLayout(&placements, &record), c.result);
        if (c.presetResult != -2) {
            EXPECT_EQ(layout->Commands().ApplyMammoLayoutPreset(&record), c.presetResult);
        }
        EXPECT_EQ(monitors.placed, placed) << "no frame moved";
        EXPECT_EQ(monitors.worklistHidden, hidden);
        EXPECT_EQ(Text(LayoutName(0)), "1 X 1");
        EXPECT_EQ(mammo.Take().size(), c.calls) << "Begin and End of each that gave up on the monitors";
    }
}

TEST_F(MammoLayoutTest, EachPresetCellShowsTheExamItsSelectorChooses)
{
    // The exam of 2024 and four priors; "CC" in the descriptions of the second and the fourth.
    CVDataStudyInfo* exam = data->GetStudyInfoByKey(L"5.1");
    const struct {
        const wchar_t* uid;
        const wchar_t* date;
        const wchar_t* modality;
        const wchar_t* description;
    } priors[] = {{L"5.2", L"20230101", L"MG", L""},         {L"5.3", L"20220101", L"MG", L"MAMMO CC"},
                  {L"5.4", L"20240101", L"MG", L""},         {L"5.5", L"20210101", L"MG", L"CC VIEWS"},
                  {L"5.6", L"20200101", L"CT", L"CC"}};
    // Each prior opened already, and listed as a related exam of the exam.
    for (const auto& p : priors)
        for (bool opened : {true, false}) {
            // Each prior is made twice, as two separate records: one for the opened studies, one
            // for the exam's related list.
            CVDataStudyInfo* prior = Prior(p.uid, p.date, p.modality, p.description);
            if (!opened) {
                exam->AddRelatedExam(prior, 0);
                continue;
            }
            data->AddLoadedStudy(prior);
            data->RegisterOpenedStudy(p.uid);
        }
    // The expectations follow one list of MG exams, newest first and counted from 0: 5.1, 5.2,
    // 5.3, 5.5. The pattern "CC" narrows it to 5.3, 5.5, so selector 1 gives 5.2 without the
    // pattern and 5.5 with it. -100 takes the first of the list, -200 the last; 4 lies past the
    // end and -7 fits nothing, so both leave the cell empty. 5.4, of the exam's own date, and the
    // CT 5.6 are not expected in any cell.
    const struct {
        int selector;
        const wchar_t* description;
        const wchar_t* shown;
    } cases[] = {
        {0, L"", L"5.1"},        {-100, L"", L"5.1"},     {-100, L"CC", L"5.3"},  {-200, L"", L"5.5"},
        {-200, L"CC", L"5.5"},   {1, L"", L"5.2"},        {2, L"", L"5.3"},       {1, L"CC", L"5.5"},
        {3, L"", L"5.5"},        {4, L"", L""},           {-7, L"", L""},
    };
    record.Cells.clear();
    for (const auto& c : cases) {
        _MAMMO_CELL_ENTRY entry;
        // The prior selector is the value at index 3; the other values keep their defaults.
        entry.Values[3] = c.selector;
        entry.DescriptionPattern = c.description;
        record.Cells.push_back(entry);
    }
    // Eleven cases and one cell more make twelve; the loop below tops up the monitors of SetUp to
    // that number.
    const int cells = static_cast<int>(std::size(cases)) + 1;  // the last cell has no entry
    for (int i = layout->GetVirtualMonitorCount(); i < cells; ++i)
        AddMonitor(0);
    // Stops here if the priors did not arrive, since every cell after that would fail for the
    // wrong reason.
    ASSERT_EQ(exam->GetRelatedExamCount(), 5);
    ASSERT_NE(data->GetStudyInfoByKey(L"5.3"), nullptr);
    layout->Commands().ApplyDataMammoLayoutPreset(exam, &record, L"MG", 0, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].selector << " " << Text(cases[i].description));
        // Declared inside the loop, so an empty study really comes from this cell and not from the
        // one before.
        CString study, series, sequence, dimension;
        layout->GetVirtualMonitor(static_cast<int>(i))->GetImageSetKeys(study, series, sequence, dimension);
        EXPECT_EQ(Text(study), Text(cases[i].shown));
    }
    CString study, series, sequence, dimension;
    layout->GetVirtualMonitor(cells - 1)->GetImageSetKeys(study, series, sequence, dimension);
    EXPECT_EQ(Text(study), "5.1") << "a cell beyond the entries shows the exam";
}

// Two screens, Use_Mammo on screen 1 alone or on both: the placement grid takes a lone
// mammography screen for none, the preset takes it as its range.
TEST_F(MammoLayoutTest, MammographyScreensChooseTheMonitorsOfTheGrid)
{
    // In the second row the preset puts all four columns on screen 1 and leaves monitor 0 at 1 X
    // 1; in the third both screens share them, two columns each. The first row has the same
    // screens as the second, but the placement grid still spreads over both.
    const struct {
        std::vector<int> useMammo;
        bool preset;
        const char* first;
        const char* second;
    } cases[] = {
        {{0, 1}, false, "1 X 2", "1 X 2"},
        {{0, 1}, true, "1 X 1", "1 X 4"},
        {{1, 1}, true, "1 X 2", "1 X 2"},
    };
    layout->Core().SetDedicatedFunction(L"5.1", L"MAMMO");
    CVHP* protocol = protocols.GetCurrentHPinMonitor(0);
    ASSERT_NE(protocol, nullptr);
    protocol->GetEnvironmentModule()->SetNumberOfScreens(2);
    CString screens = L"11";
    protocol->SetValue(1106, &screens, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useMammo[0] << c.useMammo[1] << " " << c.preset);
        for (int s = 0; s < 2; ++s) {
            _HPSCREENDEFINITION screen;
            screen.VirtualMonitorLayout = L"1 X 1";
            screen.UseMammo = c.useMammo[static_cast<size_t>(s)];
            protocol->GetEnvironmentModule()->SetScreenDefinition(s, screen);
        }
        // The monitors' records go with the image sets and are made again in monitor order.
        layout->GetParamLayout()->ResetImageSets();
        // Both names go back to 1 X 1, so a "1 X 1" expected below means untouched and not left
        // over from the case before.
        for (int m = 0; m < 2; ++m) {
            CString name = L"1 X 1";
            layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &m, &name);
        }
        layout->Protocols().SyncVirtualMonitors();
        AddMonitor(0);
        AddMonitor(1);
        const std::vector<_MAMMO_PLACEMENT> placements(4);
        // Both commands answer 2 when they applied the grid, so only the layout names tell the
        // cases apart.
        EXPECT_EQ(c.preset ? layout->Commands().ApplyMammoLayoutPreset(&record) : layout->Commands().ApplyMammoLayout(&placements, &record), 2);
        EXPECT_EQ(Text(LayoutName(0)), c.first);
        EXPECT_EQ(Text(LayoutName(1)), c.second);
    }
}

} // namespace mammolayouttest
