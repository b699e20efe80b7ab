// The display shutters, their outlines, the magic glass's steps and the lens's read-out, with
// the read-out's values against pydicom's modality LUT.
#include "OverlayFixture.h"

#include "Fendrix/VUILens.h"
#include "Fendrix/VUIDICOMShutter.h"
#include "Fendrix/VUIMagicGlass.h"
#include "Fendrix/VUIShutterEllipse.h"
#include "Fendrix/VUIShutterEllipseEdge.h"
#include "Fendrix/VUIShutterPolyline.h"
#include "Fendrix/VUIShutterRectangle.h"
#include "Fendrix/VUIShutterRectangleEdge.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace overlaytest {

constexpr unsigned int kLeft = 0x1;
constexpr unsigned int kRight = 0x2;
constexpr unsigned int kShift = 0x4;
constexpr unsigned int kDelete = 46;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Drag(CVUIComponent& c, POINT from, POINT to)
{
    c.StartDragging(kLeft, &from);
    POINT mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    c.Dragging(kLeft, &mid);
    c.Dragging(kLeft, &to);
    c.EndDragging(kLeft, &to);
}

class ShutterTest : public ::testing::Test {
protected:
    ShutterTest() : host(20) {}
    Host host;
    CellView view{0};
};

// A rectangle or an ellipse dragged out either way is written normalised at the cell's image,
// switches the other kinds off there, and a click without movement makes none.
TEST_F(ShutterTest, DraggedBoxesAreWrittenNormalisedAtTheCellsImage)
{
    struct Case {
        bool ellipse;
        POINT from;
        POINT to;
        bool made;
    };
    const Case cases[] = {
        {false, {10, 10}, {100, 80}, true},
        {false, {100, 80}, {10, 10}, true},
        {true, {100, 80}, {10, 10}, true},
        {false, {50, 50}, {50, 50}, false},
    };
    for (const Case& c : cases) {
        CellView cell(3);
        host.param = ShutterParam{};
        host.param.base = 4;
        host.tools->tool = c.ellipse ? 10128 : 10129;
        CVUIShutterBox* box = c.ellipse ? static_cast<CVUIShutterBox*>(host.Attach(cell, new CVUIShutterEllipse()))
                                        : host.Attach(cell, new CVUIShutterRectangle());
        Drag(*box, c.from, c.to);
        const Shapes& s = host.param.shapes[7];
        EXPECT_EQ(box->IsShown(), c.made ? 1 : 0);
        if (!c.made) {
            EXPECT_TRUE(host.param.written.empty());
            continue;
        }
        ASSERT_FALSE(host.param.written.empty());
        EXPECT_EQ(host.param.written.back().second, 7);  // 10419 + the cell's id
        EXPECT_TRUE(SameRect(c.ellipse ? s.ellipse : s.rectangle, RECT{10, 10, 100, 80}));
        EXPECT_EQ(c.ellipse ? s.rectangleOn : s.ellipseOn, 0);
        EXPECT_TRUE(SameRect(box->GetAppliedRect(), RECT{10, 10, 100, 80}));
    }
}

// A shape the parameter refuses does not stay drawn; the ring and Delete remove a shown one;
// Delete without a click on it does nothing; a presentation state hides it from hits.
TEST_F(ShutterTest, RefusedShapesGoAndTheRingAndDeleteRemoveTheShutter)
{
    host.tools->tool = 10129;
    auto* rectangle = host.Attach(view, new CVUIShutterRectangle());
    Drag(*rectangle, {10, 10}, {11, 60});
    EXPECT_EQ(rectangle->IsShown(), 0);
    EXPECT_TRUE(SameRect(rectangle->GetEditRect(), RECT{-1, -1, -1, -1}));

    Drag(*rectangle, {10, 10}, {100, 80});
    ASSERT_EQ(rectangle->IsShown(), 1);
    EXPECT_EQ(rectangle->KeyDown(kDelete, 1, 0), 0);  // not selected
    host.tools->tool = 10101;
    POINT ring{100, 40};
    EXPECT_EQ(rectangle->HitTest(&ring), 4);  // the right handle
    POINT border{60, 81};
    EXPECT_EQ(rectangle->HitTest(&border), 1);
    POINT inside{60, 40};
    EXPECT_EQ(rectangle->HitTest(&inside), 0);
    host.param.stateFlag = 1;
    EXPECT_EQ(rectangle->HitTest(&border), 0);
    host.param.stateFlag = 0;
    EXPECT_EQ(rectangle->StartDragging(kLeft, &border), 2);
    rectangle->EndDragging(kLeft, &border);
    EXPECT_EQ(rectangle->GetState(), 2);
    EXPECT_EQ(rectangle->KeyDown(kDelete, 1, 0), 2);
    EXPECT_EQ(rectangle->IsShown(), 0);
    EXPECT_EQ(host.param.written.back().first, corbant::kShutterRectangleOff);
}

// Dragging the left handle past the right edge swaps the edges; the commit is normalised.
TEST_F(ShutterTest, AHandleDraggedPastTheOppositeEdgeSwapsTheEdges)
{
    host.tools->tool = 10129;
    auto* rectangle = host.Attach(view, new CVUIShutterRectangle());
    Drag(*rectangle, {10, 10}, {100, 80});
    host.tools->tool = 10101;
    Drag(*rectangle, {10, 45}, {150, 45});
    EXPECT_TRUE(SameRect(host.param.shapes[0].rectangle, RECT{100, 10, 150, 80}));
}

// "Apply to whole series" writes the shape into every image, the first ones too, and no
// index past the series.
TEST_F(ShutterTest, ApplyToWholeSeriesWritesEveryImageOfTheSeries)
{
    CellView cell(2);
    host.tools->tool = 10129;
    auto* rectangle = host.Attach(cell, new CVUIShutterRectangle());
    Drag(*rectangle, {10, 10}, {100, 80});
    host.param.written.clear();
    rectangle->ApplyToWholeSeries();
    std::vector<int> indices;
    for (const auto& [id, index] : host.param.written)
        if (id == corbant::kShutterRectangle)
            indices.push_back(index);
    ASSERT_EQ(indices.size(), 20U);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(indices[static_cast<size_t>(i)], i);
}

// The outline follows the drag and goes with the release; the other kinds re-read and clear
// when one kind is set.
TEST_F(ShutterTest, TheOutlineShowsWhileDraggingAndOtherKindsClear)
{
    host.tools->tool = 10128;
    auto* edge = host.Attach(view, new CVUIShutterEllipseEdge());
    auto* ellipse = host.Attach(view, new CVUIShutterEllipse());
    auto* rectangle = host.Attach(view, new CVUIShutterRectangle());
    POINT from{10, 10};
    POINT to{90, 70};
    edge->StartDragging(kLeft, &from);
    ellipse->StartDragging(kLeft, &from);
    EXPECT_EQ(edge->Dragging(kLeft, &to), 1);
    EXPECT_EQ(edge->IsOutlined(), 1);
    EXPECT_TRUE(SameRect(edge->GetShape(), RECT{10, 10, 90, 70}));
    edge->EndDragging(kLeft, &to);
    ellipse->EndDragging(kLeft, &to);
    EXPECT_EQ(edge->IsOutlined(), 0);
    ASSERT_EQ(ellipse->IsShown(), 1);

    host.tools->tool = 10129;
    Drag(*rectangle, {20, 20}, {120, 90});
    ellipse->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kShutterRectangle, 0));
    EXPECT_EQ(ellipse->IsShown(), 0);
    // With another tool the outline consumes nothing and draws nothing.
    host.tools->tool = 10101;
    CVUIShutterRectangleEdge idle;
    EXPECT_EQ(idle.Dragging(kLeft, &to), 0);
    EXPECT_EQ(idle.IsOutlined(), 0);
}

// A polygon finished by a double click turns the polygon shutter on; with fit-to-shutter set
// the fit is asked for; fewer than three vertices make none.
TEST_F(ShutterTest, APolygonFinishedByADoubleClickIsTheImagesShutter)
{
    host.tools->tool = 10130;
    host.properties.settings.values[10128] = 1;
    auto* polygon = host.Attach(view, new CVUIShutterPolyline(&view));
    const POINT clicks[] = {{20, 20}, {120, 20}, {120, 100}, {20, 100}};
    for (POINT p : clicks) {
        polygon->Select(&p);
        polygon->StartDragging(kLeft, &p);
        polygon->EndDragging(kLeft, &p);
    }
    polygon->DClick(kLeft, CPoint(20, 100));
    ASSERT_EQ(polygon->IsShown(), 1);
    ASSERT_EQ(host.param.shapes[0].polylineOn, 1);
    EXPECT_GE(host.param.shapes[0].polyline.GetNumPoint(), 3);
    bool fitted = false;
    for (const auto& [id, index] : host.param.written)
        fitted = fitted || id == 10460;
    EXPECT_TRUE(fitted);
    const RECT mask = polygon->MaskBox();
    EXPECT_EQ(mask.right - mask.left, 400);  // the cell minus the polygon
}

// A white 400 x 300 picture with the component drawn over it.
class Canvas {
public:
    Canvas()
    {
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 400, 300);
        scope = std::make_unique<CSelectedObject>(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        const CRect all(0, 0, 400, 300);
        memory.FillSolidRect(&all, RGB(255, 255, 255));
    }
    bool Black(int x, int y) { return memory.GetPixel(x, y) == RGB(0, 0, 0); }
    CDC screen;
    CDC memory;
    CBitmap bitmap;
    std::unique_ptr<CSelectedObject> scope;
};

// Only the part of the cell inside every shape shows: a rectangle and a circle leave their
// common part, a polygon its inside; without shapes nothing is painted.
TEST_F(ShutterTest, TheImagesOwnShuttersLeaveTheCommonPartOfTheirShapes)
{
    struct Probe {
        int x, y;
        bool black;
    };
    struct Case {
        const char* name;
        std::vector<_DICOM_SHUTTER> shapes;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"rectangle and circle",
         {_DICOM_SHUTTER{1, 50, 40, 250, 200}, _DICOM_SHUTTER{0, 300, 260, 100, 60}},
         {{60, 150, true}, {200, 150, false}, {20, 20, true}, {240, 45, true}, {280, 160, true}}},
        {"polygon", {_DICOM_SHUTTER{2, 0, 0, 0, 0, {100, 50, 300, 50, 200, 250}, {}}},
         {{200, 100, false}, {110, 240, true}, {390, 290, true}}},
        {"none", {}, {{10, 10, false}, {200, 150, false}}},
    };
    for (const Case& c : cases) {
        CellView cell(0);
        auto* shutter = host.Attach(cell, new CVUIDICOMShutter());
        host.param.dicom = c.shapes;
        shutter->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kImage2DRegions, 0));
        EXPECT_EQ(shutter->HasShutters(), c.shapes.empty() ? 0 : 1) << c.name;
        Canvas canvas;
        EXPECT_EQ(shutter->Draw(&canvas.memory), 2);
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.Black(p.x, p.y), p.black) << c.name << " at " << p.x << ", " << p.y;
    }
}

// The drawn rectangle's mask is black outside the shape only, and nothing while the image is
// shown through a presentation state.
TEST_F(ShutterTest, TheDrawnMaskIsBlackOutsideTheShape)
{
    host.tools->tool = 10129;
    auto* rectangle = host.Attach(view, new CVUIShutterRectangle());
    Drag(*rectangle, {100, 80}, {300, 200});
    Canvas canvas;
    rectangle->Draw(&canvas.memory);
    EXPECT_TRUE(canvas.Black(50, 50));
    EXPECT_TRUE(canvas.Black(350, 250));
    EXPECT_FALSE(canvas.Black(200, 140));
    host.param.stateFlag = 1;
    Canvas shown;
    EXPECT_EQ(rectangle->Draw(&shown.memory), 0);
    EXPECT_FALSE(shown.Black(50, 50));
}

TEST(MagicGlassTest, HalfExtentsAndZoomText)
{
    int hx = 0;
    int hy = 0;
    CVUIMagicGlass::HalfExtent(201, hx, hy);
    EXPECT_EQ(hx, 100);
    EXPECT_EQ(hy, 100);
    CVUIMagicGlass::HalfExtent(203, hx, hy);
    EXPECT_EQ(hx, 100);
    EXPECT_EQ(hy, 101);
    EXPECT_EQ(CVUIMagicGlass::ZoomText(0, 1.0, 1.0F), CString(L"Z : 200.00%"));
    EXPECT_EQ(CVUIMagicGlass::ZoomText(24, 1.5, 1.0F), CString(L"Z : 336.00%"));
}

// The wheel and Shift drags step the side; a closing click folds the changes into the settings
// and writes them back only when they changed.
TEST(MagicGlassTest, StepsAndSettingsFoldedAtTheClose)
{
    Host host;
    CellView view;
    host.tools->tool = 10105;
    auto* glass = host.Attach(view, new CVUIMagicGlass());
    POINT at{100, 100};
    EXPECT_EQ(glass->StartDragging(kLeft, &at), 2);
    ASSERT_EQ(glass->IsGlassVisible(), 1);
    EXPECT_EQ(host.param.glassAt.x, 100);
    EXPECT_EQ(glass->Wheel(kShift, -120, CPoint(100, 100)), 2);
    EXPECT_EQ(host.param.glassSize, 4);
    EXPECT_EQ(glass->Wheel(kShift, 120, CPoint(100, 100)), 2);
    EXPECT_EQ(host.param.glassSize, 0);
    POINT left{90, 103};
    glass->Dragging(kLeft | kShift, &left);
    EXPECT_EQ(host.param.glassSize, -24);
    POINT down{87, 113};
    glass->Dragging(kLeft | kShift, &down);
    EXPECT_EQ(host.param.glassSize, 0);
    // Closing unchanged writes nothing back.
    EXPECT_EQ(glass->StartDragging(kLeft, &at), 2);
    EXPECT_EQ(glass->IsGlassVisible(), 0);
    EXPECT_EQ(host.properties.settings.writes, 0);
    // Grown by 4 and closed: the setting takes 204 and the view's step goes back to 0.
    glass->StartDragging(kLeft, &at);
    glass->Wheel(kShift, -120, CPoint(100, 100));
    glass->StartDragging(kLeft, &at);
    EXPECT_EQ(host.properties.settings.values[12027], 204);
    EXPECT_EQ(host.param.glassSize, 0);
    EXPECT_EQ(host.properties.settings.writes, 1);
    // With another tool the click is not the glass's.
    host.tools->tool = 10101;
    EXPECT_EQ(glass->StartDragging(kLeft, &at), 0);
}

// pydicom's modality LUT of each stored value, as integers truncated toward zero.
std::vector<int> ModalityValues(const std::vector<int>& stored, double slope, double intercept)
{
    std::ostringstream list;
    for (size_t i = 0; i < stored.size(); ++i)
        list << (i != 0 ? "," : "") << stored[i];
    const std::string script =
        "import numpy as np\n"
        "from pydicom.dataset import Dataset\n"
        "try:\n"
        "    from pydicom.pixels import apply_modality_lut\n"
        "except ImportError:\n"
        "    from pydicom.pixel_data_handlers.util import apply_modality_lut\n"
        "ds = Dataset()\n"
        "ds.RescaleSlope = " + std::to_string(slope) + "\n"
        "ds.RescaleIntercept = " + std::to_string(intercept) + "\n"
        "ds.Modality = 'CT'\n"
        "arr = np.array([" + list.str() + "], dtype=np.int16)\n"
        "print(' '.join(str(int(v)) for v in np.trunc(apply_modality_lut(arr, ds))))\n";
    std::string output;
    testkit::RunPython("-c " + testkit::Quote(script), &output);
    std::istringstream in(output);
    std::vector<int> values;
    int v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

TEST(LensTest, ReadOutsAgainstPydicom)
{
    // A 4 x 3 signed 16-bit copy, values -1000 + 100 * index.
    std::vector<std::int16_t> grey(12);
    std::vector<int> stored;
    for (int i = 0; i < 12; ++i) {
        grey[static_cast<size_t>(i)] = static_cast<std::int16_t>(-1000 + 100 * i);
        stored.push_back(grey[static_cast<size_t>(i)]);
    }
    const std::vector<int> hu = ModalityValues(stored, 1.5, -24.0);
    const std::vector<int> flat = ModalityValues(stored, 0.0, -24.0);
    ASSERT_EQ(hu.size(), 12U) << "pydicom did not answer";
    ASSERT_EQ(flat.size(), 12U);

    CVUILens::Sample base;
    base.pixels = reinterpret_cast<const unsigned char*>(grey.data());
    base.bytesPerPixel = 2;
    base.width = 4;
    base.height = 3;
    base.modality = L"CT";
    base.windowCentre = 40;
    base.windowWidth = 400;
    base.applyRescale = 1;
    base.slope = 1.5;
    base.intercept = -24.0;

    struct Case {
        const char* name;
        double x, y;
        CString expected;
    };
    CString text;
    std::vector<Case> cases;
    text.Format(L"X = 2, Y = 1, Val = %d (Hounsfield units)", hu[6]);
    cases.push_back({"ct", 1.6, 0.7, text});
    text.Format(L"X = 0, Y = 0, Val = %d (Hounsfield units)", hu[0]);
    cases.push_back({"just inside", -0.4, -0.4, text});
    cases.push_back({"width - 0.5", 3.5, 0.0, L"Out of bounds"});
    cases.push_back({"left of the image", -0.6, 0.0, L"Out of bounds"});
    for (const Case& c : cases) {
        CVUILens::Sample s = base;
        s.imageX = c.x;
        s.imageY = c.y;
        EXPECT_EQ(CVUILens::ReadPixel(s).text, c.expected) << c.name;
    }

    CVUILens::Sample slopeZero = base;
    slopeZero.slope = 0.0;
    slopeZero.imageX = 1.0;
    text.Format(L"X = 1, Y = 0, Val = %d (Raw value)", flat[1]);
    EXPECT_EQ(CVUILens::ReadPixel(slopeZero).text, text);

    CVUILens::Sample noWindow = base;
    noWindow.windowWidth = 0;
    noWindow.imageX = 3.0;
    text.Format(L"X = 3, Y = 0, Val = %d (Grayscale value)", hu[3]);
    EXPECT_EQ(CVUILens::ReadPixel(noWindow).text, text);

    // Oriented with spacing: the patient position of the pixel; zero spacing keeps X and Y.
    CVUILens::Sample placed = base;
    const double orientation[6] = {1, 0, 0, 0, 1, 0};
    std::memcpy(placed.orientation, orientation, sizeof orientation);
    placed.position[0] = -100.0;
    placed.position[1] = -50.0;
    placed.position[2] = 30.0;
    placed.spacingX = 0.5;
    placed.spacingY = 2.0;
    placed.imageX = 2.0;
    placed.imageY = 1.0;
    text.Format(L"Position = < -99, -48, 30 >, Val = %d (Hounsfield units)", hu[6]);
    EXPECT_EQ(CVUILens::ReadPixel(placed).text, text);
    placed.spacingX = 0.0;
    text.Format(L"X = 2, Y = 1, Val = %d (Hounsfield units)", hu[6]);
    EXPECT_EQ(CVUILens::ReadPixel(placed).text, text);
}

// Colour is told by the copy: three bytes a pixel read as red, green, blue; a grey copy of an
// image that calls itself colour reads one sample; nothing is read outside the copy.
TEST(LensTest, TheCopysPixelTypeChoosesTheColourPath)
{
    const unsigned char rgb[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200, 100, 50};
    CVUILens::Sample colour;
    colour.pixels = rgb;
    colour.bytesPerPixel = 3;
    colour.width = 2;
    colour.height = 2;
    colour.imageX = 1.0;
    colour.imageY = 1.0;
    const CVUILens::ReadOut out = CVUILens::ReadPixel(colour);
    EXPECT_EQ(out.text, CString(L"X = 1, Y = 1, RGB = 200, 100, 50"));
    EXPECT_EQ(out.value, (3 * 200 + 4 * 100 + 50) >> 3);

    const unsigned char palette[4] = {7, 8, 9, 250};
    CVUILens::Sample grey = colour;
    grey.pixels = palette;
    grey.bytesPerPixel = 1;
    EXPECT_EQ(CVUILens::ReadPixel(grey).text, CString(L"X = 1, Y = 1, Val = 250 (Grayscale value)"));

    CVUILens::Sample empty = colour;
    empty.pixels = nullptr;
    empty.width = 0;
    empty.height = 0;
    EXPECT_EQ(CVUILens::ReadPixel(empty).text, CString(L"Out of bounds"));
}

TEST(LensTest, DicomTimesInSeconds)
{
    struct Case {
        const wchar_t* time;
        double seconds;
    };
    const Case cases[] = {{L"101530", 36930.0}, {L"101530.25", 36930.25}, {L"1015", 36900.0},
                          {L"10", 36000.0},     {L"10153", 0.0},          {L"", 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CVUILens::MakeTime2Sec(c.time), c.seconds) << CString(c.time).GetString();
}

} // namespace overlaytest
