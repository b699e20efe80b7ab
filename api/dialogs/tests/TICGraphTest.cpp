// The time-intensity curve window over a stack of small signed images made here: curves of
// regions against the pixels' means, check boxes and the legend's limit, rescaling without an
// unchecked curve, the CSV table, a frame without pixels, the phases of a multi-phase unit, the
// cursor pane's key and image point, and the curve manager's hooks.
#include "Ostrel/LData.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VDlgTICGraph.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/SequenceInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ticgraphtest {

// Width and height of every test image; pixel (x, y) is element y * kSide + x.
constexpr int kSide = 16;

// A one-frame signed 16-bit image whose record points straight into the caller's vector. That
// vector must outlive the image and must not be resized once the image exists.
class Image : public CVDataInstanceInfo {
public:
    Image(CVDataSeriesInfo* series, int number, std::vector<std::int16_t>& pixels, bool decoded)
    {
        m_record.m_pParentSeries = series;
        m_record.m_strInstanceKey.Format(L"I%d", number);
        // Two seconds apart: number 0 is 10:10:10 and number 3 is 10:10:16. The seconds stay valid
        // up to number 24, which gives 58.
        m_record.m_strImageTime.Format(L"1010%02d", 10 + 2 * number);
        m_record.m_nFrameCount = 1;
        m_record.m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, 0, 1));
        m_record.m_pImage = std::make_shared<CLImage>();
        auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
        record->m_bMemoryManaged = 0; // the test owns the pixels
        // An undecoded image keeps its size and length but has no pixel pointer and no load flags,
        // which is how the failure test gets a frame that is known but cannot be measured.
        record->m_pPixels = decoded ? reinterpret_cast<BYTE*>(pixels.data()) : nullptr;
        record->m_nPixelLength = static_cast<DWORD>(pixels.size() * 2);
        record->m_nColumns = kSide;
        record->m_nRows = kSide;
        record->m_nSamplesPerPixel = 1;
        record->m_nBitsAllocated = 16;
        record->m_nBitsStored = 16;
        record->m_nPixelRepresentation = 1;
        record->m_nLoadFlags = decoded ? 0x22 : 0;
        // The record is handed over with std::move, so every field has to be set before this call.
        m_record.m_pImage->AddFrameData(std::move(record), 0);
    }
};

// A multi-frame image: frame j's pixel (x, y) is 100 j + x - 5.
class MultiFrameImage : public CVDataInstanceInfo {
public:
    // Takes addresses inside the frames vectors without copying, so the caller keeps them alive
    // and unresized. All frames share one image time and one instance key.
    MultiFrameImage(CVDataSeriesInfo* series, std::vector<std::vector<std::int16_t>>& frames)
    {
        m_record.m_pParentSeries = series;
        m_record.m_strInstanceKey = L"I0";
        m_record.m_strImageTime = L"101010";
        m_record.m_nFrameCount = static_cast<int>(frames.size());
        m_record.m_pImage = std::make_shared<CLImage>();
        // Starting from an empty list makes slot j hold frame j, which Frame(j) relies on.
        m_record.m_frames.clear();
        for (int j = 0; j < m_record.m_nFrameCount; ++j) {
            // A frame info takes its zero-based index and then its one-based number.
            m_record.m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, j, j + 1));
            auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
            record->m_bMemoryManaged = 0;
            record->m_pPixels = reinterpret_cast<BYTE*>(frames[static_cast<size_t>(j)].data());
            record->m_nPixelLength = static_cast<DWORD>(frames[static_cast<size_t>(j)].size() * 2);
            record->m_nColumns = record->m_nRows = kSide;
            record->m_nSamplesPerPixel = 1;
            record->m_nBitsAllocated = record->m_nBitsStored = 16;
            record->m_nPixelRepresentation = 1;
            record->m_nLoadFlags = 0x22;
            m_record.m_pImage->AddFrameData(std::move(record), 0);
        }
    }
    // Lends a pointer that the image still owns. The index is not checked.
    CVDataFrameInfo* Frame(int j) const { return m_record.m_frames[static_cast<size_t>(j)].get(); }
};

// The unit of one multi-frame image shown folded: its frames in one row.
class FoldedImage : public CVDataUnit {
public:
    // Collects the frames in order into a single row. The row holds borrowed pointers, so the
    // image must outlive this unit.
    explicit FoldedImage(const MultiFrameImage& image)
    {
        Row row;
        for (int j = 0; j < image.GetFrameCount(); ++j)
            row.push_back(image.Frame(j));
        std::vector<std::unique_ptr<Row>> rows;
        rows.push_back(std::make_unique<Row>(row));
        SetRows(std::move(rows));
        m_nFolded = 1;
    }
};

// The counterpart of the folded unit: each frame gets a row of its own, so row k is image k of the
// stack. The frames stay owned by their images.
class Stack : public CVDataUnit {
public:
    explicit Stack(const std::vector<CVDataFrameInfo*>& frames)
    {
        std::vector<std::unique_ptr<Row>> rows;
        for (CVDataFrameInfo* frame : frames)
            rows.push_back(std::make_unique<Row>(Row{frame}));
        SetRows(std::move(rows));
    }
};

// The least a concrete view needs here: the commands and the context menu answer 0 and do nothing,
// and both state names are set to "2D".
class StackView : public CVView {
public:
    StackView() : CVView(0) { m_stateName = m_fuName = L"2D"; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// The view's parameters: window point = image point x 2 (11114 gives the image point).
class ViewParams : public CVParameter {
public:
    // Answers two parameters with 2 and everything else with 0. For 11114, extra must hold two
    // doubles and value needs room for three: window point (12, 8) becomes (6, 4, 0). Without
    // extra that request also counts as unanswered.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 10419) {
            *static_cast<int*>(value) = 0;
            return 2;
        }
        if (param != 11114 || extra == nullptr)
            return 0;
        const auto* in = static_cast<const double*>(extra);
        auto* out = static_cast<double*>(value);
        out[0] = in[0] / 2;
        out[1] = in[1] / 2;
        out[2] = 0;
        return 2;
    }
    int SetParam(std::uint64_t, void*, void*) override { return 0; }
};

// Hands out whatever the test has plugged in, for any entity but for index 0 alone. Both pointers
// are borrowed and start as null, so a test can swap the unit after Build or leave the view
// without parameters.
class Relations : public IVRelationManager {
public:
    IVData* data = nullptr;
    CVParameter* params = nullptr;
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? data : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? params : nullptr; }
};

// The outline drawn around pixels left..right, top..bottom.
std::unique_ptr<_TIME_INTENSITY_CURVE> Rectangle(int number, double left, double top, double right, double bottom)
{
    // The keys must agree with the rest of the fixture: SE1 is the series key that Build makes
    // current, and I0 is the instance key that the deletion test removes by.
    auto record = std::make_unique<_TIME_INTENSITY_CURVE>();
    record->regionKind = 16;
    record->regionNumber = number;
    record->seriesKey = L"SE1";
    record->studyKey = L"ST1";
    record->instanceKey = L"I0";
    record->firstCorner = {left, top, 0, 0};
    // The arguments name whole pixels, the record names edges, so the far corner lies one further:
    // pixels 2..4 become corners 2 and 5, which enclose nine pixels.
    record->secondCorner = {right + 1, bottom + 1, 0, 0};
    return record;
}

// Images k = 0..n-1 whose pixel (x, y) is 100 k + x - 5 (negative at the left).
class TICGraph : public ::testing::Test {
protected:
    // Makes the stack, the unit over it and the lookups through which the graph finds its data and
    // manager. It comes first in each test, before curves are added. The default of -1 matches no
    // image, so all of them are decoded.
    void Build(int images, int undecoded = -1)
    {
        pixels.resize(static_cast<size_t>(images));
        for (int k = 0; k < images; ++k) {
            // Sized before the Image below takes the address of the data; a later resize could
            // leave that address dangling.
            pixels[static_cast<size_t>(k)].resize(kSide * kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    pixels[static_cast<size_t>(k)][static_cast<size_t>(y * kSide + x)] =
                        static_cast<std::int16_t>(100 * k + x - 5);
            stack.push_back(std::make_unique<Image>(&series, k, pixels[static_cast<size_t>(k)], k != undecoded));
        }
        std::vector<CVDataFrameInfo*> frames;
        for (auto& image : stack)
            frames.push_back(image->GetFrameInfo(0));
        unit = std::make_unique<Stack>(frames);
        relations.data = unit.get();
        lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        lookups.SetViewer(corbant::kViewerTICManager, static_cast<IVTICManager*>(&manager));
        // Rectangle's records carry the same series key, so curves added afterwards belong to the
        // current key.
        manager.SetCurKeyInfo(L"SE1", 0);
    }
    // Creates and resets the window but calculates nothing; the tests call Calculate themselves or
    // let the cursor trigger it. A second call would destroy the first graph, so a reference from
    // an earlier call must not be kept.
    CVDlgTICGraph& Graph()
    {
        graph = std::make_unique<CVDlgTICGraph>(&view, &view, nullptr);
        EXPECT_TRUE(graph->CreateGraph(nullptr));
        graph->ResetGraph();
        return *graph;
    }
    void TearDown() override
    {
        // The window is destroyed while its object is still whole. Tests that let the manager make
        // the graph leave this pointer null, hence the check.
        if (graph != nullptr && graph->GetSafeHwnd() != nullptr)
            graph->DestroyWindow();
        graph.reset();
    }

    // Members go in reverse order of declaration: the graph and the unit before the images, the
    // images before the pixels they point into, and the lookups last, after the manager and
    // relations registered with them.
    ScopedLookups lookups;
    CVTICManager manager;
    Relations relations;
    StackView view;
    CVDataSeriesInfo series;
    std::vector<std::vector<std::int16_t>> pixels;
    std::vector<std::unique_ptr<Image>> stack;
    std::unique_ptr<Stack> unit;
    std::unique_ptr<CVDlgTICGraph> graph;
};

TEST_F(TICGraph, AMultiFrameImageGivesAPointPerFrame)
{
    Build(1);
    std::vector<std::vector<std::int16_t>> frames(40, std::vector<std::int16_t>(kSide * kSide));
    for (size_t j = 0; j < frames.size(); ++j)
        for (int i = 0; i < kSide * kSide; ++i)
            frames[j][static_cast<size_t>(i)] = static_cast<std::int16_t>(100 * static_cast<int>(j) + i % kSide - 5);
    MultiFrameImage image(&series, frames);
    FoldedImage folded(image);
    // Replaces the one-image stack from Build, so the points can come from the frames alone.
    relations.data = &folded;
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1); // x 2..4: mean 100 j - 2
    CVDlgTICGraph& g = Graph();
    ASSERT_TRUE(g.Calculate());
    ASSERT_EQ(g.GetCurves().size(), 1u);
    ASSERT_EQ(g.GetCurves()[0]->values.size(), frames.size());
    for (size_t j = 0; j < frames.size(); ++j)
        EXPECT_DOUBLE_EQ(g.GetCurves()[0]->values[j], 100.0 * static_cast<double>(j) - 2) << j;
    // The count is of frames, not of instances: one image gives 40.
    EXPECT_EQ(g.GetImageCount(), 40);
}

TEST_F(TICGraph, CurvesAreTheRegionsMeansOverTheStackWithACheckBoxEach)
{
    Build(4);
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1);   // x 2..4: mean 100 k - 2
    manager.AddTICInfo(Rectangle(2, 10, 0, 12, 15), 1); // x 10..12: mean 100 k + 6
    manager.AddTICInfo(Rectangle(3, 0, 0, 0, 0), 1);    // one pixel: 100 k - 5
    CVDlgTICGraph& g = Graph();
    // Creating and resetting the graph does not show it; a successful Calculate does, and it also
    // switches the manager's curve mode on.
    EXPECT_FALSE(g.IsShown());
    ASSERT_TRUE(g.Calculate());
    EXPECT_TRUE(g.IsShown());
    EXPECT_EQ(manager.IsTICMode(), 1);
    ASSERT_EQ(g.GetCurves().size(), 3u);
    const double offsets[3] = {-2, 6, -5};
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(g.GetCurves()[static_cast<size_t>(c)]->values.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(g.GetCurves()[static_cast<size_t>(c)]->values[static_cast<size_t>(k)], 100 * k + offsets[c]);
        // Curve c is drawn in the manager's colour c, so the colours follow the order in which the
        // regions were added.
        EXPECT_EQ(g.GetCurves()[static_cast<size_t>(c)]->colour, manager.GetColormap(c));
    }
    EXPECT_EQ(g.GetImageTimes(), (std::vector<CString>{L"101010", L"101012", L"101014", L"101016"}));
    EXPECT_EQ(g.GetCheckCount(), 3);
    // Values -5 .. 306: lowest label -10, step 5 x (trunc(316 / 10 / 5) + 1) = 35.
    EXPECT_FLOAT_EQ(g.GetScale().minimum, -10.0f);
    EXPECT_FLOAT_EQ(g.GetScale().step, 35.0f);
    // With the curves in place the two buttons trade states: there is nothing left to calculate
    // and something to export.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g.m_hWnd, CVDlgTICGraph::kCalculate)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(g.m_hWnd, CVDlgTICGraph::kExport)));

    // The curve of the highest values unchecked: the scale is made from the other two, then
    // from the lowest alone.
    EXPECT_FLOAT_EQ(g.GetScale().rawMaximum, 306.0f);
    g.GetCheck(1)->SetCheck(BST_UNCHECKED);
    // SetCheck changes the box without notifying its parent, so the click message is sent by hand.
    // The rescaling hangs on that message.
    g.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgTICGraph::kFirstCheck + 1, BN_CLICKED), 0);
    // With region 2 gone, the top value is region 1's in the last image: 100 x 3 - 2 = 298.
    EXPECT_FLOAT_EQ(g.GetScale().rawMaximum, 298.0f);
    g.GetCheck(0)->SetCheck(BST_UNCHECKED);
    g.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgTICGraph::kFirstCheck, BN_CLICKED), 0);
    // Region 3 alone runs from -5 to 300 - 5 = 295.
    EXPECT_FLOAT_EQ(g.GetScale().rawMaximum, 295.0f);
    EXPECT_FLOAT_EQ(g.GetScale().rawMinimum, -5.0f);

    // The table holds every curve, checked or not.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "tic-graph.csv";
    ASSERT_TRUE(g.ExportCSV(CString(file.wstring().c_str())));
    const std::string table = testkit::ReadFileBytes(file);
    EXPECT_NE(table.find("Export Time Intensity Curve"), std::string::npos);
    // Rows are numbered from 1, so row 4 is image k = 3: 298, 306 and 295, although two of the
    // boxes are unchecked by now.
    EXPECT_NE(table.find("4,,298.00,306.00,295.00,"), std::string::npos) << table;
    std::filesystem::remove(file);

    // OK lets the curves go and hides the window.
    g.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgTICGraph::kClose, BN_CLICKED), 0);
    EXPECT_FALSE(g.IsShown());
    EXPECT_EQ(manager.IsTICMode(), 0);
    EXPECT_EQ(g.GetCheckCount(), 0);
    // The entry itself stays in the manager's list and only its values are dropped, so the region
    // can be calculated again.
    EXPECT_TRUE(manager.GetTICArray()[0]->values.empty());
}

TEST_F(TICGraph, SixteenCurvesHaveNoCheckBoxesAndUseTheWholeWidth)
{
    Build(3);
    // i % 8 keeps the outlines inside the 16 columns: the largest left edge is 7, which ends at
    // column 9.
    for (int i = 1; i <= 16; ++i)
        manager.AddTICInfo(Rectangle(i, i % 8, 1, i % 8 + 2, 3), 1);
    CVDlgTICGraph& g = Graph();
    // Read before Calculate, while the upper pane still leaves room beside it, to show that the
    // pane really grows afterwards.
    const int narrow = g.GetUpperPane().right;
    ASSERT_TRUE(g.Calculate());
    EXPECT_EQ(g.GetCheckCount(), 0);
    EXPECT_EQ(g.GetUpperPane().right, g.GetLowerPane().right);
    EXPECT_GT(g.GetUpperPane().right, narrow);
}

TEST_F(TICGraph, AnImageWithoutPixelsFailsTheCurvesAndLeavesTheButtons)
{
    // The middle image has no pixels. A single such image fails the whole calculation; no curve
    // with a gap is left behind.
    Build(3, 1);
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1);
    CVDlgTICGraph& g = Graph();
    EXPECT_FALSE(g.Calculate());
    EXPECT_FALSE(g.IsShown());
    EXPECT_TRUE(g.GetCurves().empty());
    // Calculate stays enabled so the user can try again, and Export stays disabled because there
    // is no table to write.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(g.m_hWnd, CVDlgTICGraph::kCalculate)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(g.m_hWnd, CVDlgTICGraph::kExport)));
    EXPECT_EQ(manager.IsTICMode(), 0);

    // A region wholly outside the image has no pixel to average.
    auto outside = Rectangle(2, 40, 40, 50, 50);
    EXPECT_FALSE(g.ComputeCurve(outside.get()));
}

TEST_F(TICGraph, TheManagerPopsTheGraphUpAndTellsItOfAddedRemovedAndClosedCurves)
{
    Build(3);
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1);
    manager.PopupUIGraph(&view, &view);
    CVDlgTICGraph* g = manager.GetGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsWindowVisible());
    ASSERT_TRUE(g->Calculate());
    EXPECT_EQ(g->GetCheckCount(), 1);

    // A curve of the current key: computed and given a check box.
    manager.AddTICInfo(Rectangle(2, 10, 0, 12, 15), 1);
    // The manager passes the new entry on to the open graph, so its values are there without
    // another Calculate.
    ASSERT_EQ(g->GetCurves().size(), 2u);
    EXPECT_EQ(g->GetCheckCount(), 2);
    EXPECT_DOUBLE_EQ(g->GetCurves()[1]->values[2], 206.0);

    // A removed entry is let go at once; the redraw after the deletion takes the list again.
    manager.DeleteTICInfoforInstKey(L"I0", 1);
    // Until the redraw the slot holds null and the later curves keep their index, so code walking
    // the list in between has to expect a null entry.
    EXPECT_EQ(g->GetCurves()[0], nullptr);
    manager.ReDrawafterDeletion();
    ASSERT_EQ(g->GetCurves().size(), 1u);
    EXPECT_EQ(g->GetCheckCount(), 1);

    // A curve of another series closes the graph.
    auto other = Rectangle(3, 2, 2, 4, 4);
    // The current key is SE1, so this curve does not fit the images the open graph was made from.
    other->seriesKey = L"SE2";
    manager.AddTICInfo(std::move(other), 1);
    EXPECT_FALSE(g->IsWindowVisible());
    EXPECT_EQ(manager.IsTICMode(), 0);
    manager.CloseUIGraph(); // curve mode off: nothing more to do

    // A fresh popup replaces the window; removing the study's entries destroys it.
    manager.PopupUIGraph(&view, &view);
    // The manager is asked again because the popup replaced the window that g pointed to; g is not
    // used from here on.
    ASSERT_NE(manager.GetGraph(), nullptr);
    // All entries carry study key ST1, the SE2 one included, so this empties the list, and the
    // graph goes with it.
    manager.DeleteTICInfoforStudyKey(L"ST1");
    EXPECT_EQ(manager.GetGraph(), nullptr);
}

TEST_F(TICGraph, TheCursorPaneFollowsTheViewsKeyAndReadsTheNinePixelsUnderTheImagePoint)
{
    Build(4);
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1);
    CVDlgTICGraph& g = Graph();
    POINT point{12, 8}; // image (6, 4)
    // The call answers 0 with and without parameters, so the result can be told only from the
    // cursor values.
    EXPECT_EQ(g.DrawCursorCurve(point, &view, &view), 0);
    EXPECT_TRUE(g.GetCursorValues().empty()) << "no parameters for the view";

    ViewParams params;
    relations.params = &params;
    EXPECT_EQ(g.DrawCursorCurve(point, &view, &view), 0);
    // A unit of no single series and no study: its key is the empty study key, a non-series key.
    CString key;
    EXPECT_EQ(manager.GetCurKeyInfo(key), 1);
    EXPECT_EQ(key, CString());
    EXPECT_EQ(manager.IsTICMode(), 1);
    EXPECT_TRUE(g.IsShown()) << "the changed key calculated the key's curves";
    // x 5..7 around image (6, 4): 100 k + 1.
    EXPECT_EQ(g.GetCursorValues(), (std::vector<double>{1, 101, 201, 301}));

    // The same key again: the curves stay as they are.
    g.GetCurves()[0]->values[0] = 42;
    POINT edge{0, 0}; // image (0, 0): four pixels inside, divided by 9
    EXPECT_EQ(g.DrawCursorCurve(edge, &view, &view), 0);
    EXPECT_DOUBLE_EQ(g.GetCurves()[0]->values[0], 42);
    // For k = 1 the pixels are 95 and 96 in two rows, 382 in all, and 382 / 9 is about 42.4.
    EXPECT_DOUBLE_EQ(g.GetCursorValues()[1], (4 * 100 + 2 * (-5) + 2 * (-4)) / 9.0);
}


// Three phases of one slice: two images in two series and a phase left empty.
class PhaseStudy : public CVDataStudyInfo {
public:
    PhaseStudy() { Record().SetStudyUID(L"9.9"); }
    // The study takes ownership; the returned pointer is borrowed and lives as long as the study.
    CVDataSeriesInfo* Add(std::unique_ptr<CVDataSeriesInfo> series)
    {
        return Series().AppendToList(0, std::move(series));
    }
};

// Uses one text as both UID and key, so the series can be found under the name the sequence lists.
class PhaseSeries : public CVDataSeriesInfo {
public:
    PhaseSeries(CVDataStudyInfo* study, const wchar_t* uid)
    {
        Attributes().SetSeriesUID(uid);
        Attributes().SetSeriesKey(uid);
        SetParentStudy(study);
    }
};

// Adds the SOP instance UID, which is what ties an image to its phase in the sequence.
class PhaseImage : public Image {
public:
    PhaseImage(CVDataSeriesInfo* series, int number, std::vector<std::int16_t>& pixels, const wchar_t* sop)
        : Image(series, number, pixels, true)
    {
        m_record.m_strSOPInstanceUID = sop;
    }
};

// A unit without rows: its images are named by UID in a sequence set and have to be looked up in
// the study. It keeps a pointer to its own member, so it must not be copied or moved.
class Phases : public CVDataUnit {
public:
    explicit Phases(CVDataStudyInfo* study)
    {
        m_pStudy = study;
        _SEQUENCE_INFO slice;
        slice.strSequenceUID = L"9.9.1000" /* the slice positions count from 1000 */;
        // Entry i of both lists describes phase i. The empty pair is a phase without an image, and
        // it still counts towards nCount.
        slice.seriesUIDs = {L"S1", L"S2", L""};
        slice.instanceUIDs = {L"P1", L"P2", L""};
        slice.nCount = 3;
        _SEQUENCE_INFO other;
        other.strSequenceUID = L"9.9.1001";
        m_cSequences = {slice, other};
        m_pCurrentSequenceSet = &m_cSequences;
        // Makes the first sequence the current slice. The second has no images and must add
        // nothing to the curve.
        m_strSequenceUID = slice.strSequenceUID;
    }
};

TEST_F(TICGraph, CurvesOfAMultiPhaseUnitRunOverThePhasesOfTheSlice)
{
    Build(1);
    PhaseStudy study;
    CVDataSeriesInfo* first = study.Add(std::make_unique<PhaseSeries>(&study, L"S1"));
    CVDataSeriesInfo* second = study.Add(std::make_unique<PhaseSeries>(&study, L"S2"));
    // Pixels start at 1000, far from the fixture's own image, whose mean over the same region is
    // -2, so a curve read from the wrong unit cannot pass.
    std::vector<std::vector<std::int16_t>> phasePixels(2, std::vector<std::int16_t>(kSide * kSide));
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                phasePixels[static_cast<size_t>(k)][static_cast<size_t>(y * kSide + x)] =
                    static_cast<std::int16_t>(1000 * (k + 1) + x);
    // The series own their images.
    first->AddInstance(new PhaseImage(first, 7, phasePixels[0], L"P1"));
    second->AddInstance(new PhaseImage(second, 8, phasePixels[1], L"P2"));
    Phases phases(&study);
    relations.data = &phases;
    manager.AddTICInfo(Rectangle(1, 2, 2, 4, 4), 1); // x 2..4: mean 1000 (k + 1) + 3
    CVDlgTICGraph& g = Graph();
    ASSERT_TRUE(g.Calculate());
    ASSERT_EQ(g.GetCurves().size(), 1u);
    EXPECT_EQ(g.GetCurves()[0]->values, (std::vector<double>{1003, 2003, 0})) << "the empty phase keeps 0";
    // The empty phase is counted, so the curve keeps one point per phase.
    EXPECT_EQ(g.GetImageCount(), 3);
    // phases ends with this function, but the graph lives until TearDown; the lookup must not be
    // left pointing at it.
    relations.data = unit.get();
}

} // namespace ticgraphtest
