// The data commands that place a series or an image in one virtual monitor, lay a monitor's
// virtual monitors out anew, or drag one virtual monitor's data onto another: each case the
// keys every virtual monitor holds afterwards.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace layoutplacingtest {

using namespace layouttest;

// A study of that many series of that many images each, series UIDs "<uid>.<s>", images
// "<uid>.<s>.<i>".
CVDataStudyInfo* StudyWithImages(const CString& uid, int seriesCount, int images)
{
    // The study key and the study instance UID are the same text, so one string such as "1.5"
    // finds the study whichever of the two a lookup uses.
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid><modality>CT</modality>"
                L"<patient_id>P</patient_id></study>",
                static_cast<LPCWSTR>(uid), static_cast<LPCWSTR>(uid));
    auto* study = new CVDataStudyInfo(Parse(text)->GetdocumentElement(), 0);
    for (int s = 0; s < seriesCount; ++s) {
        CString node;
        node.Format(L"<series><series_instance_uid>%s.%d</series_instance_uid><modality>CT</modality>",
                    static_cast<LPCWSTR>(uid), s);
        for (int i = 0; i < images; ++i) {
            CString instance;
            instance.Format(L"<instance><sop_instance_uid>%s.%d.%d</sop_instance_uid><file_location>a.dcm"
                            L"</file_location></instance>",
                            static_cast<LPCWSTR>(uid), s, i);
            node += instance;
        }
        node += L"</series>";
        study->CreateSeries(Parse(node)->GetdocumentElement(), 0, 0, 0, 0);
    }
    return study;
}

// Four virtual monitors on monitor 0 show series 0 to 3 and one on monitor 1 shows series 5.
// Series 4 is shown nowhere at the start, so when "1.5.4" turns up in a result the command under
// test must have put it there.
class LayoutPlacingTest : public LayoutTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the layout, the data manager and the host used
        // below belong to it.
        LayoutTest::SetUp();
        MakeFrames(true);
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        // Six series of three images give valid series numbers 0 to 5 and image numbers 0 to 2.
        // The cases rely on this: series number 4 exists and 40 does not.
        study = StudyWithImages(L"1.5", 6, 3);
        // The study is loaded, then registered as opened, then made current, and the virtual
        // monitors get its keys only after that.
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(L"1.5");
        data->SetCurrentStudyUID(L"1.5");
        for (int k = 0; k < 4; ++k) {
            cells.push_back(AddMonitor(0));
            CString series;
            series.Format(L"1.5.%d", k);
            cells.back()->SetImageSetKeys(L"1.5", series, L"", L"");
        }
        // This is the fifth virtual monitor, index 4 in the layout, although it is the first on
        // monitor 1. Commands that take a virtual monitor's index and those that take a monitor's
        // number therefore hit different targets with the same value.
        right = AddMonitor(1);
        right->SetImageSetKeys(L"1.5", L"1.5.5", L"", L"");
        frames[0]->SetMonitorStudyKey(L"1.5");
        int active = 0;
        layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    }
    // Gives "study/series" for each virtual monitor in layout order, so the length shows the count
    // as well. The other two keys are read and dropped, and a virtual monitor without data appears
    // as "/".
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CString first, second, third, fourth;
            layout->GetVirtualMonitor(i)->GetImageSetKeys(first, second, third, fourth);
            shown.push_back(std::string(CStringA(first + L"/" + second).GetString()));
        }
        return shown;
    }
    // Both numbers count from 0 and must exist in the study, as neither lookup is checked before
    // it is used.
    CVDataInstanceInfo* Image(int series, int index) { return study->GetSeriesInfo(series)->GetInstanceInfo(index); }

    CVDataStudyInfo* study = nullptr;
    // Position k here is also the virtual monitor's index in the layout, because SetUp adds these
    // four before the one on monitor 1.
    std::vector<VirtualMonitorFake*> cells;
    VirtualMonitorFake* right = nullptr;
};

using Keys = std::vector<std::string>;
// The keys right after SetUp, with monitor 1's single virtual monitor last. A case that must
// change nothing expects exactly this list.
const Keys kStart = {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"};

// All cases run on one layout, so each must leave the number of virtual monitors as it is; only
// the keys are put back between cases.
TEST_F(LayoutPlacingTest, ASeriesOrAnImageGoesIntoTheNamedVirtualMonitor)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        Keys shown;
    };
    // The commands take addresses, so every argument is a named variable, and the lambdas capture
    // them by reference. They must stay alive and unchanged until the loop below has run the last
    // case.
    CString studyUID = L"1.5";
    CString series4 = L"1.5.4";
    CString series1 = L"1.5.1";
    int second = 1;
    // The layout has five virtual monitors, indices 0 to 4, so 9 lies past the list.
    int far = 9;
    int number = 4;
    int past = 40;
    int zero = 0;
    // The order and meaning of the arguments differ by command. 1003 takes study, series and
    // index, 1005 an index and a series number, 1008 the image before the index, 1021 and 1022 the
    // index before the image. For 1007 the value 1 is a monitor's number, so the last key changes
    // and not the second.
    const Case cases[] = {
        {"1003 a series dragged onto the second",
         [&] { layout->ApplyDataLayout(1003, &studyUID, &series4, &second); },
         {"1.5/1.5.0", "1.5/1.5.4", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1003 the series it shows already: nothing",
         [&] { layout->ApplyDataLayout(1003, &studyUID, &series1, &second); }, kStart},
        {"1003 past the list: nothing", [&] { layout->ApplyDataLayout(1003, &studyUID, &series4, &far); }, kStart},
        {"1005 the fifth series", [&] { layout->ApplyDataLayout(1005, &second, &number, nullptr); },
         {"1.5/1.5.0", "1.5/1.5.4", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1005 past the series count: nothing", [&] { layout->ApplyDataLayout(1005, &second, &past, nullptr); }, kStart},
        {"1008 an image of another series", [&] { layout->ApplyDataLayout(1008, Image(4, 2), &second, nullptr); },
         {"1.5/1.5.0", "1.5/1.5.4", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1007 an image dropped on monitor 1", [&] { layout->ApplyDataLayout(1007, Image(4, 0), nullptr, &second); },
         {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.4"}},
        {"1021 an image's series by sequence", [&] { layout->ApplyDataLayout(1021, &second, Image(4, 1), &zero); },
         {"1.5/1.5.0", "1.5/1.5.4", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1021 without an image: emptied", [&] { layout->ApplyDataLayout(1021, &second, nullptr, &zero); },
         {"1.5/1.5.0", "/", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1022 an image's series from the image", [&] { layout->ApplyDataLayout(1022, &second, Image(4, 2), &zero); },
         {"1.5/1.5.0", "1.5/1.5.4", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.5"}},
        {"1022 past the list: nothing", [&] { layout->ApplyDataLayout(1022, &far, Image(4, 2), &zero); }, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A placed series stays in its virtual monitor, so without this reset a case expecting
        // kStart would see what the case before it left behind.
        for (size_t k = 0; k < cells.size(); ++k) {
            CString series;
            series.Format(L"1.5.%d", static_cast<int>(k));
            cells[k]->SetImageSetKeys(L"1.5", series, L"", L"");
        }
        right->SetImageSetKeys(L"1.5", L"1.5.5", L"", L"");
        c.run();
        EXPECT_EQ(Shown(), c.shown);
    }
}

// The expected keys cover both monitors, so each list is one longer than the number of cells in
// the preset.
struct PresetCase {
    const char* what;
    UINT command;
    const wchar_t* preset;
    Keys shown;
};
// In the six-cell case "1.5.5" appears twice: once for the sixth cell, filled with series 5, and
// once for monitor 1, which showed that series from the start.
const PresetCase kPresetCases[] = {
    // The first two keep their series, the other two go; monitor 1 stays as it was.
    {"1020 two cells", 1020, L"1 X 2", {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.5"}},
    // Six cells: the four keep theirs, the two new ones take the study's next series.
    {"1015 six cells filled", 1015, L"2 X 3",
     {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.4", "1.5/1.5.5", "1.5/1.5.5"}},
};

// Joins the placing fixture with a table row as parameter. Each row runs as a test of its own with
// a fresh SetUp, which matters because a preset changes the number of virtual monitors and
// restoring keys would not undo it.
class LayoutPresetTest : public LayoutPlacingTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(LayoutPresetTest, AnImageSetPresetChangesTheMonitorsVirtualMonitors)
{
    const PresetCase& c = GetParam();
    // The layout parameter holds both monitors' layouts and one image set per virtual monitor,
    // each with its pane.
    CVParamLayout* param = layout->GetParamLayout();
    // The names must agree with what SetUp built: four cells on monitor 0 and one on monitor 1.
    for (int m = 0; m < 2; ++m) {
        CString name = m == 0 ? L"2 X 2" : L"1 X 1";
        param->SetParam(CVParamLayout::kISLayoutName, 0, &m, &name);
    }
    // Virtual monitor, image set, display set and pane share the index i, so indices 0 to 3 lie on
    // monitor 0 and index 4 on monitor 1.
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        param->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
        _WINDOWPANE_INFO pane;
        pane.Index = pane.ImageSetIndex = pane.DisplaySetIndex = i;
        pane.ViewerFrmIndex = i < 4 ? 0 : 1;
        pane.Show = 1;
        pane.FUName = L"2D";
        param->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
    }
    int monitor = 0;
    CString preset = c.preset;
    layout->ApplyDataLayout(c.command, &monitor, &preset, nullptr);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    // The parameter must keep one image set per virtual monitor after the change: 2 + 1 = 3 for "1
    // X 2" and 6 + 1 = 7 for "2 X 3".
    EXPECT_EQ(param->GetImageSetCount(), static_cast<int>(c.shown.size())) << c.what;
    EXPECT_EQ(param->GetISLayoutName(0), CString(c.preset)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Presets, LayoutPresetTest, ::testing::ValuesIn(kPresetCases));

// The second virtual monitor already shows series 1, and the image is the last one of that series,
// so the keys have to stay as they are.
TEST_F(LayoutPlacingTest, AnImageOfTheShownSeriesOnlyMovesTheView)
{
    int second = 1;
    layout->ApplyDataLayout(1008, Image(1, 2), &second, nullptr);
    EXPECT_EQ(Shown(), kStart);
    EXPECT_TRUE(cells[1]->imagesToFU.empty()) << "no data unit shows the image";
}

TEST_F(LayoutPlacingTest, ACellLayoutRefillsEveryVirtualMonitorOfTheMonitor)
{
    int monitor = 0;
    // The first number is the columns and the second the rows; with 0 columns there is no cell to
    // fill.
    int bad[2] = {0, 2};
    layout->ApplyDataLayout(1032, &monitor, bad, nullptr);
    EXPECT_EQ(Shown(), kStart) << "no columns: nothing";
    int outside = 5;
    int grid[2] = {2, 2};
    layout->ApplyDataLayout(1032, &outside, grid, nullptr);
    EXPECT_EQ(Shown(), kStart) << "a monitor not in use: nothing";
    // All four cells get series 5 first. Otherwise they would still show series 0 to 3, and a
    // command that did nothing would pass as well.
    for (VirtualMonitorFake* cell : cells)
        cell->SetImageSetKeys(L"1.5", L"1.5.5", L"", L"");
    layout->ApplyDataLayout(1032, &monitor, grid, nullptr);
    EXPECT_EQ(Shown(), kStart) << "series 0 to 3 again, monitor 1 untouched";
}

TEST_F(LayoutPlacingTest, DraggingAVirtualMonitorExchangesOrCopiesItsData)
{
    // Only the virtual monitor on monitor 1 gets a hit area, and it is large enough to take any
    // point on that frame. Those on monitor 0 are left without one.
    RECT whole{-5000, -5000, 5000, 5000};
    right->hit = whole;
    CRect frameArea;
    ::GetWindowRect(frames[1]->GetSafeHwnd(), &frameArea);
    // The point is taken from the frame's real window position, so it lies on monitor 1 wherever
    // the window was placed.
    POINT onRight{frameArea.left + 10, frameArea.top + 10};
    POINT offEverything{-30000, -30000};
    // 7 is neither of the two monitors in use, 0 and 1.
    monitors.outside = 7;
    int source = 0;
    int nowhere = 12;
    int exchange = 0;
    int copy = 1;
    struct Case {
        const char* what;
        int* source;
        POINT* point;
        int* mode;
        Keys shown;
    };
    const Case cases[] = {
        {"no source", nullptr, &onRight, &exchange, kStart},
        {"a source past the list", &nowhere, &onRight, &exchange, kStart},
        {"a point off every monitor", &source, &offEverything, &exchange, kStart},
        {"no point: (0, 0) on monitor 0, where no cell takes it", &source, nullptr, &exchange, kStart},
        {"mode 1 copies and the source keeps its data", &source, &onRight, &copy,
         {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.0"}},
        {"any other mode exchanges with a loaded target", &source, &onRight, &exchange,
         {"1.5/1.5.5", "1.5/1.5.1", "1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the source and the target of the drag can have changed, so only these two are put
        // back.
        cells[0]->SetImageSetKeys(L"1.5", L"1.5.0", L"", L"");
        right->SetImageSetKeys(L"1.5", L"1.5.5", L"", L"");
        layout->ApplyDataLayout(1029, c.source, c.point, c.mode);
        EXPECT_EQ(Shown(), c.shown);
    }
    // The list is not cleared between cases, so this single entry covers the whole table: the
    // exchange and the cases that do nothing add no save.
    EXPECT_EQ(cells[0]->saved, std::vector<CString>{L"1.5.0"}) << "mode 1 saves the source's states first";
}

TEST_F(LayoutPlacingTest, AKeptTargetHandsItsSeriesNotItsStudyBack)
{
    // The check reads the recorded loads, written "study/series", because the final keys alone
    // would not tell how the data came. Both sides must be loaded with a series named after the
    // slash.
    right->hit = RECT{-5000, -5000, 5000, 5000};
    right->keptState = 1;
    CRect frameArea;
    ::GetWindowRect(frames[1]->GetSafeHwnd(), &frameArea);
    POINT onRight{frameArea.left + 10, frameArea.top + 10};
    int source = 0;
    int exchange = 0;
    layout->ApplyDataLayout(1029, &source, &onRight, &exchange);
    EXPECT_EQ(cells[0]->loads.back(), L"1.5/1.5.5");
    EXPECT_EQ(right->loads.back(), L"1.5/1.5.0");
}

} // namespace layoutplacingtest
