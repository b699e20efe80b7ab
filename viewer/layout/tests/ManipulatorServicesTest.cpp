// The layout manipulator's small services: divisible cell counts, study fields as text,
// thumbnail marks, virtual monitors under a screen point, and enhanced data scrolled and
// re-laid by dimension.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace manipulatorservicestest {

using namespace layouttest;

// A unit whose play state (value 5530) the test sets; shown or not.
class PlayingUnit : public CVFunctionUnit {
public:
    // ShowFU runs in the constructor body, where the base part is already complete; without it the
    // unit still answers its play state but counts as hidden.
    explicit PlayingUnit(int state, bool shown = true) : CVFunctionUnit(nullptr), m_state(state)
    {
        if (shown)
            ShowFU();
    }
    // Only value 5530 is answered here, through a pointer the caller must have aimed at an int;
    // every other id goes on to the base class.
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 5530)
            return CVFunctionUnit::GetValue(id, value, extra);
        *static_cast<int*>(value) = m_state;
        return 1;
    }

private:
    int m_state;
};

// The frames of a dimension: the one shown and how many there are.
class DimensionUnit : public CVDataUnit {
public:
    // Sets the inherited fields directly, so a cell can claim any frame. The index counts from 0:
    // of ten frames the last is 9.
    DimensionUnit(int shown, int count)
    {
        m_nDimensionIndex = shown;
        m_nDimensions = count;
    }
};

// Two counts are divisible when either divides the other, so the order of the arguments does not
// matter: 4 and 2 pass both ways, 6 and 4 fail. A zero on either side gives 0 instead of a
// division by zero, and a negative count passes by the same rule.
TEST(ManipulatorServices, DivisibleLayouts)
{
    const struct {
        int a;
        int b;
        int divisible;
    } cases[] = {{0, 4, 0}, {4, 0, 0}, {1, 7, 1}, {7, 1, 1}, {4, 2, 1}, {2, 4, 1}, {3, 4, 0}, {6, 4, 0}, {-4, 2, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CVLayoutManipulator::IsDivisibleLayout(c.a, c.b), c.divisible) << c.a << " " << c.b;
}

TEST_F(LayoutTest, StudyFieldsAsText)
{
    IXMLDOMDocumentPtr document = Parse(
        L"<study><study_key>K</study_key><study_instance_uid>1.5</study_instance_uid><modality>CT</modality>"
        L"<study_id>S7</study_id><access_no>A9</access_no><study_desc>CHEST</study_desc><request_name>R</request_name>"
        L"<specialty>RAD</specialty><department>D</department><study_comments>C</study_comments>"
        L"<refer_doctor>Ref</refer_doctor><request_doctor>Req</request_doctor><perform_doctor>Per</perform_doctor>"
        L"<study_reason>Why</study_reason></study>");
    CVDataStudyInfo study(document->GetdocumentElement(), 0);
    int number = 0;
    // The body parts of the series are joined in order with "/", empty ones skipped and repeats
    // dropped regardless of case: these four give "CHEST/ABDOMEN", in the spelling met first.
    for (const wchar_t* part : {L"CHEST", L"chest", L"", L"ABDOMEN"}) {
        CString series;
        series.Format(L"<series><series_instance_uid>1.5.%d</series_instance_uid><modality>CT</modality>"
                      L"<bodypart>%s</bodypart><instance><sop_instance_uid>1.5.%d.1</sop_instance_uid>"
                      L"<file_location>a.dcm</file_location></instance></series>",
                      number, part, number);
        ++number;
        study.CreateSeries(Parse(series)->GetdocumentElement(), 0, 0, 0, 0);
    }
    const struct {
        int kind;
        const wchar_t* text;
    } cases[] = {{5, L"CT"},   {6, L"CHEST/ABDOMEN"}, {8, L"S7"},   {10, L"A9"}, {11, L"CHEST"}, {12, L"Why"},
                 {15, L"R"},   {16, L"RAD"},          {17, L"Per"}, {18, L"Ref"}, {19, L"Req"},  {20, L"D"},
                 {21, L"C"},   {1, L""},              {7, L""},     {13, L""},    {14, L""},     {22, L""},
                 {-1, L""}};
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(CStringA(CVLayoutManipulator::GetStudyInfoText(&study, c.kind)).GetString()),
                  std::string(CStringA(c.text).GetString()))
            << c.kind;
        EXPECT_TRUE(CVLayoutManipulator::GetStudyInfoText(nullptr, c.kind).IsEmpty());
    }
}

// Mark 1 is the series of the active virtual monitor, 2 a series playing in another one, and 0
// covers the rest, including a series that no monitor shows.
TEST_F(LayoutTest, SeriesDisplayMarks)
{
    MakeFrames(false);
    PlayingUnit still(0);
    PlayingUnit playing(1);
    // Its play state is 1, so if the hidden unit were consulted, series 1.3 would be marked 2
    // instead of 0.
    PlayingUnit hiddenMammo(1, false);
    VirtualMonitorFake* active = AddMonitor(0);
    VirtualMonitorFake* plays = AddMonitor(0);
    VirtualMonitorFake* quiet = AddMonitor(1);
    active->unit2D = &still;
    plays->unit2D = &playing;
    quiet->unit2D = &still;
    quiet->unitMammo = &hiddenMammo;  // not shown: the 2D unit decides
    active->SetImageSetKeys(L"1", L"1.1", L"", L"");
    plays->SetImageSetKeys(L"1", L"1.2", L"", L"");
    quiet->SetImageSetKeys(L"1", L"1.3", L"", L"");
    int first = 0;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &first, nullptr);
    // The combined list of a virtual monitor counts when it holds more than one series.
    quiet->keptKeys.AddTail(L"1.4");
    quiet->keptKeys.AddTail(L"1.5");
    plays->keptKeys.AddTail(L"1.6");
    CVLayoutManipulator manipulator;
    // "1.6" stands alone in the kept list of the playing monitor and so is not found there, or its
    // mark would be 2. "1.1" with the second key "x" gets 0, because both keys have to agree with
    // the monitor's.
    const struct {
        const wchar_t* series;
        const wchar_t* second;
        int mark;
    } cases[] = {{L"1.1", L"", 1}, {L"1.2", L"", 2},  {L"1.3", L"", 0}, {L"1.4", L"", 0},
                 {L"1.6", L"", 0}, {L"1.1", L"x", 0}, {L"", L"", 0},    {L"9", L"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(manipulator.GetSeriesDisplayMark(c.series, c.second), c.mark) << CStringA(c.series).GetString();
    // Three virtual monitors make 0 to 2 the valid indices. With 3 the answer is 0 even for the
    // playing series, which was marked 2 just before.
    int past = 3;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &past, nullptr);
    EXPECT_EQ(manipulator.GetSeriesDisplayMark(L"1.2", L""), 0) << "an active index past the list";
}

TEST_F(LayoutTest, VirtualMonitorsUnderAPoint)
{
    MakeFrames(false);
    AddMonitor(0);
    VirtualMonitorFake* firstRight = AddMonitor(1);
    VirtualMonitorFake* secondRight = AddMonitor(1);
    int active = 2;
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    CVLayoutManipulator manipulator;
    // Both right-hand virtual monitors cover this point. The plain search returns the first in
    // layout order, while the active search tests only the active one, index 2, and does not fall
    // back to another.
    EXPECT_EQ(manipulator.FindVirtualMonitorAt(1500, 500), firstRight);
    EXPECT_EQ(manipulator.FindActiveVirtualMonitorAt(1500, 500), secondRight);
    EXPECT_EQ(manipulator.FindActiveVirtualMonitorAt(100, 100), nullptr) << "the active one lies elsewhere";
    EXPECT_EQ(manipulator.FindVirtualMonitorAt(100, 100), layout->GetVirtualMonitor(0));
    // The active index counts virtual monitors over the whole layout; here it is turned into the
    // monitor that holds it, so 2 becomes 1.
    EXPECT_EQ(manipulator.GetActiveMonitorIndex(), 1);
}

TEST_F(LayoutTest, AMonitorIsLoadingWhileOneOfItsVirtualMonitorsIs)
{
    MakeFrames(false);
    auto* loading = layout->AddVirtualMonitor(std::make_unique<LoadingMonitorFake>(0, 1));
    CVLayoutManipulator manipulator;
    EXPECT_EQ(manipulator.IsAnyMonitorLoading(), 0);
    loading->finished = 0;
    EXPECT_EQ(manipulator.IsAnyMonitorLoading(), 1);
}

class DimensionTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        // Two plain virtual monitors on monitor 0 first, then four enhanced cells on monitor 1.
        AddMonitor(0);
        AddMonitor(0);
        // The cells take the layout's indices 2 to 5, after the two plain ones. A position in
        // cells is therefore two less than the virtual monitor index: index 3 is cells[1].
        for (int k = 0; k < 4; ++k) {
            VirtualMonitorFake* cell = AddMonitor(1);
            cell->dimension = 1;
            cells.push_back(cell);
        }
        CString texts[3] = {L"AB", L"A", L"B"};
        int monitor = 1;
        layout->GetParamLayout()->SetParam(CVParamLayout::kLayoutTexts, 0, &monitor, texts);
    }
    // The cells show frames from the first on, of ten.
    void Show(int first)
    {
        // The cells still point at the old units once these are destroyed, so each pointer is
        // replaced in the loop before anything may read it. Emptying dimensionImages makes
        // Requested report only what happens after this call.
        units.clear();
        for (int k = 0; k < 4; ++k) {
            units.push_back(std::make_unique<DimensionUnit>(first + k, 10));
            cells[static_cast<size_t>(k)]->dataUnit = units.back().get();
            cells[static_cast<size_t>(k)]->dimensionImages.clear();
            cells[static_cast<size_t>(k)]->SetImageSetKeys(L"7", L"", L"", L"D1");
        }
    }
    // Lists by cell, not by time: a cell asked twice contributes both its images before those of
    // the next cell.
    std::vector<int> Requested() const
    {
        std::vector<int> images;
        for (VirtualMonitorFake* cell : cells)
            images.insert(images.end(), cell->dimensionImages.begin(), cell->dimensionImages.end());
        return images;
    }
    std::vector<VirtualMonitorFake*> cells;
    std::vector<std::unique_ptr<DimensionUnit>> units;
};

// A step that would take any cell outside the frames is refused for all of them; nothing is
// clamped. From 6 the cells show 6 to 9, so a step of 1 would need frame 10 and requests nothing,
// while -4 gives 2 to 5.
TEST_F(DimensionTest, ScrollingMovesEveryCellByTheStepWithinTheFrames)
{
    const struct {
        int first;
        int step;
        std::vector<int> images;
    } cases[] = {
        {0, 1, {1, 2, 3, 4}}, {0, -1, {}}, {0, 4, {4, 5, 6, 7}}, {6, 1, {}}, {6, -4, {2, 3, 4, 5}}, {2, -2, {0, 1, 2, 3}},
    };
    CVLayoutManipulator manipulator;
    for (const auto& c : cases) {
        Show(c.first);
        manipulator.ScrollDimensionImages(1, c.step);
        EXPECT_EQ(Requested(), c.images) << c.first << " " << c.step;
    }
    Show(0);
    manipulator.ScrollDimensionImages(0, 1);
    EXPECT_TRUE(Requested().empty()) << "monitor 0 has no enhanced cell";
}

TEST_F(DimensionTest, ADimensionForOneCellOrTheWholeMonitor)
{
    CVLayoutManipulator manipulator;
    Show(0);
    // The dimension the cell shows: only that cell changes its image.
    EXPECT_EQ(manipulator.ShowDimensionInVirtualMonitor(3, L"7", L"D1", 5), 1);
    EXPECT_EQ(Requested(), (std::vector<int>{5}));
    EXPECT_EQ(Active(), 3);
    Show(0);
    // Another dimension: every cell of the monitor starts over.
    EXPECT_EQ(manipulator.ShowDimensionInVirtualMonitor(3, L"7", L"D2", 5), 1);
    // The requested image 5 has no effect here: a new dimension is laid out from frame 0 over all
    // four cells.
    EXPECT_EQ(Requested(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(manipulator.ShowDimensionInVirtualMonitor(0, L"7", L"D2", 5), 0) << "not an enhanced cell";
    EXPECT_EQ(manipulator.ShowDimensionInVirtualMonitor(9, L"7", L"D2", 5), 0);

    Show(0);
    EXPECT_EQ(manipulator.ShowDimensionOnMonitor(1, L"7", L"D1"), 0) << "shown already";
    EXPECT_EQ(manipulator.ShowDimensionOnMonitor(1, L"7", L""), 0);
    EXPECT_EQ(manipulator.ShowDimensionOnMonitor(1, L"unknown", L"D3"), 0);
    EXPECT_TRUE(Requested().empty());
}

TEST_F(DimensionTest, ANewPresetFillsItsCellsUpToTheLastFrame)
{
    // Six cells over a dimension of four frames (the preset's cells stand ready: the
    // re-layout of command 1020 keeps the monitor's virtual monitors here).
    for (int k = 0; k < 2; ++k) {
        VirtualMonitorFake* cell = AddMonitor(1);
        cell->dimension = 1;
        cells.push_back(cell);
    }
    // Only the first cell gets a data unit, so the frame count of 4 that limits all six cells has
    // to come from it.
    DimensionUnit four(0, 4);
    cells[0]->dataUnit = &four;
    cells[0]->SetImageSetKeys(L"7", L"", L"", L"D1");
    // The layout parameter holds as many image sets as there are virtual monitors.
    int sets = layout->GetVirtualMonitorCount();
    layout->GetParamLayout()->SetParam(CVParamLayout::kVirtualMonitorCount, 0, &sets, nullptr);
    CVLayoutManipulator().ApplyLayoutToMonitorAt(1, L"2 X 3");
    // Unlike scrolling, filling a preset clamps: the fifth and sixth cells repeat index 3, the
    // last of the four frames, rather than staying without a request.
    EXPECT_EQ(Requested(), (std::vector<int>{0, 1, 2, 3, 3, 3}));
}

} // namespace manipulatorservicestest
