// The scout lines of a 2D cell: an axial series browsed beside a coronal localizer, the planes
// cut against the localizer's rectangle, the lines drawn into a memory picture and read back by
// colour, and the frame-of-reference rule that decides whether two series relate at all.
#include "StudyFixture.h"
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/VUIScoutLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace scoutlinetest {

constexpr int kSize = 64;
constexpr double kSpacing = 2.0;
constexpr int kSlices = 10;
constexpr int kPicture = 256;
// Dark grey, so that the black shadows show.
constexpr COLORREF kBackground = RGB(64, 64, 64);

class Scouts : public IVScoutManager {
public:
    int GetScoutState() override { return 1; }
    CVDataUnit* GetSourceImage(int* index) override
    {
        if (index != nullptr)
            *index = current;
        return source;
    }
    int GetAutoSync() override { return autoSync; }
    int GetScoutLine() override { return 1; }
    int GetAllLines() override { return allLines; }
    int GetFocusImage() override { return focusImage; }
    ScoutInfoArray* GetScoutGroups() override { return &groups; }
    int SetSourceImage(int first, const CString& sop, int frameNo) override
    {
        reported.push_back(first);
        return 2;
    }
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    CVDataUnit* source = nullptr;
    int current = 0;
    int autoSync = 1;
    int allLines = 0;
    int focusImage = 1;
    ScoutInfoArray groups;
    std::vector<int> reported;
};

// Every pane takes part in the cross-link, on monitor 0.
class Layout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    int GetValue(UINT id, void* p1, void*) override
    {
        if (id == corbant::kQueryMonitorValueOfWindow)
            *static_cast<int*>(p1) = crossLinked;
        else if (id == corbant::kQueryVirtualMonitorOfWindow)
            *static_cast<int*>(p1) = 0;
        return 1;
    }
    int crossLinked = 1;
};

class Settings2D : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        const auto found = values.find(id);
        if (found == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = found->second;
        return 2;
    }
    std::map<UINT, int> values;
};

class SizedImage : public CV2DParam {
public:
    using CV2DParam::CV2DParam;
    void Size(int width, int height) { SetImageGeometry(width, height, 2); }
};

class ScoutEvents : public CVSubject {
public:
    ScoutEvents() { m_subjectType = 13; }
};

std::wstring SeriesXml(const wchar_t* uid, int images)
{
    std::wstring xml = L"<series><series_instance_uid>";
    xml += uid;
    xml += L"</series_instance_uid><modality>CT</modality>";
    for (int i = 0; i < images; ++i)
        xml += L"<instance><sop_instance_uid>" + std::wstring(uid) + L"." + std::to_wstring(i) +
               L"</sop_instance_uid><image_no>" + std::to_wstring(i + 1) + L"</image_no><image_info>1|" +
               std::to_wstring(kSize) + L"|" + std::to_wstring(kSize) +
               L"|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
    return xml + L"</series>";
}

void Place(CVDataFrameInfo* frame, const wchar_t* position, const wchar_t* orientation)
{
    frame->FillImagePosition(position);
    frame->FillImageOrientation(orientation);
    frame->SetPixelSpace(CVPoint2D<double>{kSpacing, kSpacing});
    frame->SetSliceThickness(4.0);
}

std::wstring Decimal(double v)
{
    return std::to_wstring(v);
}

class ScoutLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        study = std::make_unique<plimsortest::Study>();
        for (const auto& [uid, count] :
             {std::pair{L"9.1", 1}, std::pair{L"9.2", kSlices}, std::pair{L"9.3", kSlices}}) {
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            ASSERT_TRUE(document->loadXML(CString(SeriesXml(uid, count).c_str())));
            study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        }
        const wchar_t* frames[] = {L"1.5.1", L"1.5.1", L"1.5.2"};
        for (int s = 0; s < 3; ++s)
            study->GetSeriesInfo(s)->SetFrameOfReferenceUID(frames[s]);
        localizer = std::make_unique<CVDataUnit>(study.get(), CString(L"9.1"), CString(), 1, 1, -1);
        axial = std::make_unique<CVDataUnit>(study.get(), CString(L"9.2"), CString(), 2, 1, -1);
        other = std::make_unique<CVDataUnit>(study.get(), CString(L"9.3"), CString(), 3, 1, -1);
        ASSERT_EQ(localizer->GetNumOfInstance(), 1);
        ASSERT_EQ(axial->GetNumOfInstance(), kSlices);
        // Coronal: x to the patient's left, rows down the feet; the first row's centres at z = 64.
        Place(localizer->GetFrameInfo(0u), L"-64\\0\\64", L"1\\0\\0\\0\\0\\-1");
        for (int k = 0; k < kSlices; ++k) {
            const std::wstring z = Decimal(-40.0 + 8.0 * k);
            Place(axial->GetFrameInfo(static_cast<unsigned int>(k)), (L"-64\\-64\\" + z).c_str(), L"1\\0\\0\\0\\1\\0");
            Place(other->GetFrameInfo(static_cast<unsigned int>(k)), (L"-64\\-64\\" + z).c_str(), L"1\\0\\0\\0\\1\\0");
        }

        set = std::make_unique<CV2DParamSet>(0);
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = localizer.get();
        host.relations.paneWindow = &window;
        host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&layout);
        host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
        auto* image = new SizedImage(0);
        int valid = 1;
        image->SetParam(10400, &valid, nullptr);
        image->Size(kSize, kSize);
        double zoom = 3.0;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 0), &zoom, nullptr);
        double spacing[2] = {kSpacing, kSpacing};
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10800, 0), spacing, nullptr);
        set->AppendImage(image);
        RECT rect = {0, 0, kPicture, kPicture};
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &rect, nullptr);
        view = std::make_unique<CV2DView>(0);
        CRect whole(0, 0, kPicture, kPicture);
        view->Geometry().SetPosition(&whole, 1);
        for (int i = 0; i < view->GetComponentCount() && scout == nullptr; ++i)
            scout = dynamic_cast<CVUIScoutLine*>(view->GetComponent(i));
        ASSERT_NE(scout, nullptr);
    }
    void TearDown() override
    {
        host.relations.data = nullptr;
        host.relations.paneWindow = nullptr;
    }
    // The scout manager's source changes to that unit at that image.
    int SourceChanged(CVDataUnit* unit, int index)
    {
        scouts.source = unit;
        scouts.current = index;
        std::uint64_t id = CVParamIDGen::GenID(L"BASIC", 10135);
        host.states.SetParam(2, &id, nullptr);
        return scout->Update(&events, CVParamIDGen::GenID(L"BASIC", 2));
    }
    // The cell drawn on black; the picture is kept for the test to read.
    int Draw()
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory = std::make_unique<CDC>();
        bitmap = std::make_unique<CBitmap>();
        memory->CreateCompatibleDC(&screen);
        bitmap->CreateCompatibleBitmap(&screen, kPicture, kPicture);
        memory->SelectObject(bitmap.get());
        memory->FillSolidRect(0, 0, kPicture, kPicture, kBackground);
        ::ReleaseDC(nullptr, screen.Detach());
        return scout->Draw(memory.get());
    }
    COLORREF At(int x, int y) { return memory->GetPixel(x, y); }
    // The view row of patient height z on the localizer at zoom 3: the image is centred, and
    // its position names the first row's centre, half a pixel below the image's top edge.
    static int RowOf(double z) { return static_cast<int>(std::trunc(Height(z))); }
    // The height in the picture where the plane at z cuts the image (rows of 3 pixels from 32).
    static double Height(double z) { return 32 + ((64 - z) / kSpacing + 0.5) * 3; }
    // How many pixels of that colour lie on the row (the row's band of two for a solid line).
    int CountOnRow(int y, COLORREF colour)
    {
        int count = 0;
        for (int x = 0; x < kPicture; ++x)
            count += At(x, y) == colour ? 1 : 0;
        return count;
    }

    plimsortest::Host host;
    Scouts scouts;
    Layout layout;
    CVWnd window;
    ScoutEvents events;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> localizer, axial, other;
    std::unique_ptr<CV2DParamSet> set;
    std::unique_ptr<CV2DView> view;
    CVUIScoutLine* scout = nullptr;
    std::unique_ptr<CDC> memory;
    std::unique_ptr<CBitmap> bitmap;
};

CVUIScoutLine::CellImage Coronal()
{
    CVUIScoutLine::CellImage image;
    image.position = CVVect4D(-64, 0, 64, 1);
    image.axisX = CVVect4D(1, 0, 0, 0);
    image.axisY = CVVect4D(0, 0, -1, 0);
    image.columns = kSize;
    image.rows = kSize;
    image.viewSpacing[0] = image.viewSpacing[1] = kSpacing;
    image.frameSpacing[0] = image.frameSpacing[1] = kSpacing;
    return image;
}

TEST(ScoutLineGeometry, PlanesCutTheImageRectangleInTwoPointsOrNotAtAll)
{
    const double nan = std::nan("");
    const double tilt = std::acos(0.939);
    const struct {
        const char* name;
        CVVect4D position, normal;
        bool orientationTest;
        int result;
        double u0, v0, u1, v1;
    } cases[] = {
        // Image points as the view maps them: the image position (-64, 0, 64) is the first
        // pixel's centre, (0.5, 0.5), and the image's edges lie half a pixel (1 mm) beyond it.
        {"axial through the middle", {0, 0, 20}, {0, 0, 1}, true, 2, 64, 22.5, 0, 22.5},
        {"axial through the first row's centres", {0, 0, 64}, {0, 0, 1}, true, 2, 64, 0.5, 0, 0.5},
        {"axial above the image", {0, 0, 100}, {0, 0, 1}, true, 0, 0, 0, 0, 0},
        {"coronal, parallel", {0, 10, 0}, {0, 1, 0}, true, 0, 0, 0, 0, 0},
        {"coronal, parallel, test left out", {0, 10, 0}, {0, 1, 0}, false, 0, 0, 0, 0, 0},
        // The top edge lies in the plane: its two corners.
        {"plane on the top edge", {0, 0, 65}, {0, 0, 1}, true, 2, 0, 0, 64, 0},
        {"just below the parallel limit",
         {0, 0, 0},
         {0, std::cos(tilt + 0.01), std::sin(tilt + 0.01)},
         true,
         2,
         -1,
         -1,
         -1,
         -1},
        {"just past the parallel limit",
         {0, 0, 0},
         {0, std::cos(tilt - 0.01), std::sin(tilt - 0.01)},
         true,
         0,
         0,
         0,
         0,
         0},
        {"zero normal", {0, 0, 20}, {0, 0, 0}, true, 0, 0, 0, 0, 0},
        {"not a number", {nan, 0, 20}, {0, 0, 1}, true, 0, 0, 0, 0, 0},
    };
    const CVUIScoutLine::CellImage image = Coronal();
    for (const auto& c : cases) {
        _SCOUT_INFO record;
        record.position = CVVect4D(c.position.x, c.position.y, c.position.z, 1);
        record.normal = CVVect4D(c.normal.x, c.normal.y, c.normal.z, 0);
        CVVect4D ends[2];
        ASSERT_EQ(CVUIScoutLine::CutImage(image, record, c.orientationTest, ends), c.result) << c.name;
        if (c.result != 2 || c.u0 < 0)
            continue;
        double u = 0, v = 0;
        ASSERT_EQ(CVUIScoutLine::PatientToImage(image, ends[0], u, v), 1) << c.name;
        EXPECT_NEAR(u, c.u0, 1e-9) << c.name;
        EXPECT_NEAR(v, c.v0, 1e-9) << c.name;
        ASSERT_EQ(CVUIScoutLine::PatientToImage(image, ends[1], u, v), 1) << c.name;
        EXPECT_NEAR(u, c.u1, 1e-9) << c.name;
        EXPECT_NEAR(v, c.v1, 1e-9) << c.name;
    }
    // A frame without orientation places nothing.
    CVUIScoutLine::CellImage flat = image;
    flat.axisY = CVVect4D(0, 0, 0, 0);
    double u = 0, v = 0;
    EXPECT_EQ(CVUIScoutLine::PatientToImage(flat, CVVect4D(0, 0, 0, 1), u, v), 0);
}

TEST(ScoutLineGeometry, FirstAndLastSlicesAreChosenAmongCrossingOnesByInstanceNumber)
{
    std::vector<_SCOUT_INFO> records(5);
    const int numbers[] = {7, 3, 9, 1, 12};
    for (int k = 0; k < 5; ++k) {
        records[static_cast<size_t>(k)].normal = CVVect4D(0, 0, 1, 0);
        records[static_cast<size_t>(k)].instanceNo = numbers[k];
    }
    // Number 1 and 12 lie parallel to the cell and do not count.
    records[3].normal = CVVect4D(0, 1, 0, 0);
    records[4].normal = CVVect4D(0, 0, 0, 0);
    int first = -1, last = -1;
    CVUIScoutLine::FindFirstLast(records, CVVect4D(0, 1, 0, 0), first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    // On an axial cell only the coronal slice crosses.
    CVUIScoutLine::FindFirstLast(records, CVVect4D(0, 0, 1, 0), first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
    // None crossing: the indices stay.
    records.resize(3);
    CVUIScoutLine::FindFirstLast(records, CVVect4D(0, 0, 1, 0), first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
}

TEST(ScoutLineGeometry, DifferentFramesOfReferenceNeverCountAsOne)
{
    const struct {
        int required;
        const wchar_t *own, *source;
        int match;
    } cases[] = {
        {0, L"1.5", L"1.5", 1}, {0, L"1.5", L"1.6", 0}, {0, L"", L"1.6", 1}, {0, L"1.5", L"", 1},
        {1, L"1.5", L"1.5", 1}, {1, L"1.5", L"1.6", 0}, {1, L"", L"1.6", 0},
    };
    for (const auto& c : cases) {
        plimsortest::Study study;
        for (const wchar_t* uid : {L"8.1", L"8.2"}) {
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            ASSERT_TRUE(document->loadXML(CString(SeriesXml(uid, 1).c_str())));
            study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        }
        CVDataSeriesInfo* a = study.GetSeriesInfo(0);
        CVDataSeriesInfo* b = study.GetSeriesInfo(1);
        a->SetFrameOfReferenceUID(c.own);
        b->SetFrameOfReferenceUID(c.source);
        EXPECT_EQ(CVUIScoutLine::FramesOfReferenceMatch(c.required, a, b), c.match)
            << c.required << " '" << plimsortest::Narrow(c.own) << "' '" << plimsortest::Narrow(c.source) << "'";
        EXPECT_EQ(CVUIScoutLine::FramesOfReferenceMatch(c.required, a, nullptr), c.required == 0 ? 1 : 0);
    }
}

TEST_F(ScoutLineTest, TheLocalizerShowsTheCurrentSliceRedAndTheFirstAndLastGrey)
{
    EXPECT_EQ(SourceChanged(axial.get(), 6), 2);
    ASSERT_EQ(scout->IsActive(), 1);
    EXPECT_EQ(scout->IsCrossing(), 1);
    EXPECT_EQ(scout->GetRecordCount(), kSlices);
    EXPECT_EQ(scout->GetCurrentIndex(), 6);
    EXPECT_EQ(scout->GetFirstIndex(), 0);
    EXPECT_EQ(scout->GetLastIndex(), kSlices - 1);
    ASSERT_EQ(Draw(), 2);
    // Solid and two pixels wide, across the whole image (3 x 64 pixels), a shadow below it: its
    // two rows meet at the row edge nearest the cut's height, so that its middle lies within
    // half a pixel of the cut.
    const double height = Height(-40.0 + 8.0 * 6);
    const int current = static_cast<int>(std::floor(height + 0.5));
    EXPECT_LE(std::fabs(current - height), 0.5);
    EXPECT_GE(CountOnRow(current - 1, RGB(255, 0, 0)), 190);
    EXPECT_GE(CountOnRow(current, RGB(255, 0, 0)), 190);
    EXPECT_EQ(CountOnRow(current + 1, RGB(255, 0, 0)), 0);
    EXPECT_EQ(CountOnRow(current - 2, RGB(255, 0, 0)), 0);
    EXPECT_GT(CountOnRow(current + 1, RGB(0, 0, 0)), 40);
    EXPECT_EQ(CountOnRow(current + 2, RGB(0, 0, 0)), 0);
    // The first and last slices, dotted grey with a dotted black shadow.
    for (int k : {0, kSlices - 1}) {
        const int row = RowOf(-40.0 + 8.0 * k);
        EXPECT_GT(CountOnRow(row, RGB(0x7F, 0x7F, 0x7F)), 40) << k;
        EXPECT_LT(CountOnRow(row, RGB(0x7F, 0x7F, 0x7F)), 190) << k;
        EXPECT_GT(CountOnRow(row + 1, RGB(0, 0, 0)), 40) << k;
    }
    // Nothing of the slices between.
    EXPECT_EQ(CountOnRow(RowOf(-40.0 + 8.0 * 3), RGB(0x7F, 0x7F, 0x7F)), 0);
    // The label at the top, in its own green.
    int label = 0;
    for (int y = 0; y < 20; ++y)
        label += CountOnRow(y, RGB(0x7F, 0xFF, 0x7F));
    EXPECT_GT(label, 10);
}

TEST_F(ScoutLineTest, SettingsChangeTheLines)
{
    struct {
        const char* name;
        int dotted, allLines;
        int minimumRed, maximumRed, greyRows;
    } cases[] = {
        {"defaults", 0, 0, 190, 256, 2},
        {"dotted current line", 1, 0, 40, 150, 2},
        {"all slices", 0, 1, 190, 256, kSlices - 1},
    };
    for (const auto& c : cases) {
        Settings2D properties;
        properties.values = {{12130, c.dotted}};
        host.properties.AddProperties(L"2D", &properties);
        scouts.allLines = c.allLines;
        SourceChanged(axial.get(), 6);
        ASSERT_EQ(Draw(), 2) << c.name;
        const int red = CountOnRow(RowOf(-40.0 + 8.0 * 6), RGB(255, 0, 0));
        EXPECT_GE(red, c.minimumRed) << c.name;
        EXPECT_LE(red, c.maximumRed) << c.name;
        int greyRows = 0;
        for (int k = 0; k < kSlices; ++k)
            greyRows += CountOnRow(RowOf(-40.0 + 8.0 * k), RGB(0x7F, 0x7F, 0x7F)) > 20 ? 1 : 0;
        EXPECT_EQ(greyRows, c.greyRows) << c.name;
        host.properties.RemoveProperties(&properties);
    }
}

TEST_F(ScoutLineTest, AnotherFrameOfReferenceOrAnUnlinkedPaneDrawsNothing)
{
    SourceChanged(other.get(), 6);
    EXPECT_EQ(plimsortest::Narrow(CVUIScoutLine::FrameOfReferenceOf(other->GetVolumeSeriesInfo())), "1.5.2");
    EXPECT_EQ(plimsortest::Narrow(CVUIScoutLine::FrameOfReferenceOf(localizer->GetVolumeSeriesInfo())), "1.5.1");
    EXPECT_EQ(scout->GetRecordCount(), 0);
    EXPECT_EQ(scout->IsActive(), 0);
    EXPECT_EQ(Draw(), 0);
    layout.crossLinked = 0;
    SourceChanged(axial.get(), 6);
    EXPECT_EQ(scout->IsActive(), 0);
    EXPECT_EQ(Draw(), 0);
}

TEST_F(ScoutLineTest, ParallelSeriesFollowTheSourceToTheNearestSlice)
{
    // Slices of the axial series lie 8 mm apart from z = -40; the source frame is moved and
    // given a thickness.
    CVDataFrameInfo* source = other->GetFrameInfo(4u);
    const struct {
        const wchar_t* position;
        double thickness;
        int nearest;
    } cases[] = {
        {L"-64\\-64\\-8", 4.0, 4},
        {L"-64\\-64\\-6", 4.0, 4},
        {L"-64\\-64\\-3", 4.0, 5},
        // Half way: the earlier slice keeps a tie, but only below the thickness.
        {L"-64\\-64\\-4", 5.0, 4},
        {L"-64\\-64\\-4", 4.0, -1},
        {L"-64\\-64\\-8", 0.0, -1},
        {L"-64\\-64\\200", 4.0, -1},
    };
    for (const auto& c : cases) {
        source->FillImagePosition(c.position);
        source->SetSliceThickness(c.thickness);
        EXPECT_EQ(CVUIScoutLine::NearestParallelSlice(axial.get(), source, CVVect4D(0, 0, 0, 0)), c.nearest)
            << plimsortest::Narrow(c.position) << " " << c.thickness;
    }
    // The registered offset of another study moves the target.
    source->FillImagePosition(L"-64\\-64\\-8");
    source->SetSliceThickness(4.0);
    EXPECT_EQ(CVUIScoutLine::NearestParallelSlice(axial.get(), source, CVVect4D(0, 0, 16, 0)), 6);
    // A coronal source is parallel to none of them.
    source->FillImageOrientation(L"1\\0\\0\\0\\0\\-1");
    EXPECT_EQ(CVUIScoutLine::NearestParallelSlice(axial.get(), source, CVVect4D(0, 0, 0, 0)), -1);
}

TEST_F(ScoutLineTest, ASourceInTheCellsOwnUnitDrawsNoLine)
{
    host.relations.data = axial.get();
    SourceChanged(axial.get(), 3);
    EXPECT_EQ(scout->IsCrossing(), 0);
    EXPECT_EQ(scout->GetCurrentIndex(), -1);
}

} // namespace scoutlinetest
