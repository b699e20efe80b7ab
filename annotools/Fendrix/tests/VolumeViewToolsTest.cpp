// The measurements of volume views: the distance and the curve length in millimetres from the
// volume's voxel spacing against numpy, the shared 3D record, the reslices following the marked
// end or the placed point, ends off the shown slice, creation refused on the reslices, and the
// line profile sampling the slice a reslice shows; the text note of 3D views on the surface, on
// the reslices only where its point lies, and taken over from the views that wrote it.
#include "AnnotateFixture.h"
#include "api/framework/tests/TestLookups.h"
#include "Fendrix/VUIAnnotation3D.h"
#include "Fendrix/VUIMeasureAreaFreehand.h"
#include "Fendrix/VUIMeasureCurve3D.h"
#include "Fendrix/VUIMeasureLine3D.h"
#include "Fendrix/VUIMeasureProfile.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render3d/VParamAnnotate3D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VMatrix4D.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/tests/VolumeRecord.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace distancecurve3dtest {

using Vec3 = CVPoint3D<double>;
constexpr unsigned int kLeftPress = MK_LBUTTON;
constexpr unsigned int kRightPress = MK_RBUTTON;
// Voxels of 0.8 mm, slices 2 mm apart; window = 20 + 15 i, 30 + 15 j, depth 15 k.
constexpr double kPixel = 0.8, kInterval = 2.0, kScale = 15.0, kLeftX = 20.0, kTopY = 30.0;

// The view values of a volume unit over the shared 3D annotation list.
class VolumeParam : public CVParameter {
public:
    // Answers the view's own values here and passes other ids to the shared annotation list. 2
    // means that the value was written, 0 that there is none. The annotations pointer must be set
    // before the first such id is asked.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case 10051:
            *static_cast<CVMatrix4D*>(value) = toWindow;
            return 2;
        case 32013:
            // The point that the reslice planes pass through, as three doubles.
            std::copy_n(slice, 3, static_cast<double*>(value));
            return 2;
        case 10419:
            *static_cast<int*>(value) = 0;
            return 2;
        // Refused here, so that this id does not reach the annotation list.
        case 10406:
            return 0;
        case 10060:
            if (slicePixels.empty())
                return 0;
            *static_cast<CVMatrix4D*>(value) = sliceToWindow;
            return 2;
        case 10441: {
            if (slicePixels.empty())
                return 0;
            // The caller reads these fields through an untyped pointer, so their order and types
            // must match what it expects. The data pointer leads into slicePixels, which must not
            // change while it is lent.
            struct Lent {
                int bytesPerPixel;
                const void* data;
                int width;
                int height;
            };
            *static_cast<Lent*>(value) = Lent{2, slicePixels.data(), sliceWidth, sliceHeight};
            // Counted against the 10442 calls, which give the slice back.
            ++lent;
            return 2;
        }
        default:
            return annotations->GetParam(id, value, extra);
        }
    }
    // A new reslice position is only recorded, in moved and moves; slice stays as the test set it,
    // so following a point does not change the plane under test.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which == 32013) {
            std::copy_n(static_cast<double*>(value), 3, moved);
            ++moves;
            return 2;
        }
        // Accepted without effect, so that the id does not reach the annotation list.
        if (which == 32023)
            return 2;
        if (which == 10442) {
            ++returned;
            return 2;
        }
        return annotations->SetParam(id, value, extra);
    }
    // From the volume's normalised coordinates to the window, with depth as the third coordinate.
    CVMatrix4D toWindow;
    // A reslice's own samples and their pixels to the window, when the test lends them.
    CVMatrix4D sliceToWindow;
    // While this is empty the parameter has neither a slice nor its matrix to give.
    std::vector<short> slicePixels;
    int sliceWidth = 0;
    int sliceHeight = 0;
    int lent = 0;
    int returned = 0;
    double slice[3] = {0, 0, 0};
    // Starts at -1, so a position that was not sent cannot pass for voxel 0.
    double moved[3] = {-1, -1, -1};
    int moves = 0;
    // Borrowed from the fixture, whose constructor sets it.
    CVParamAnnotate3D* annotations = nullptr;
};

class VolumeView : public CVView {
public:
    // The unit's name also serves as the state name, under which the fixture's tools are
    // registered.
    explicit VolumeView(const CString& unit)
    {
        m_fuName = unit;
        m_stateName = unit;
        RECT rect{0, 0, 400, 300};
        // The qualified name calls the base version directly, without any override of a derived
        // view, and gives the view its size before the layer is made.
        CVUIComponent::SetPosition(&rect);
        layer = new CVUIWholeAnnotateManager(this, 1);
        layer->SetPriority(0);
        AddComponent(layer);
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int ReDrawView(int) override { return 2; }
    // The 3D objects only. The 2D ones, such as a freehand region, are reached through the layer.
    CVUIAnnotateManager& Manager() { return *layer->Get3DManager(); }
    CVUIWholeAnnotateManager* layer = nullptr;
};

// The slice a reslice shows: signed 16-bit rows.
class SliceEngine : public CVRenderer {
public:
    SliceEngine() : CVRenderer(0) {}
    int Render() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // The size is reported even when there are no samples, and the result is nullptr then.
    // Otherwise the pointer leads into pixels and holds until that vector changes.
    short* GetRawImage(CSize* size) override
    {
        if (size != nullptr)
            *size = CSize(width, height);
        return pixels.empty() ? nullptr : pixels.data();
    }
    std::vector<short> pixels;
    int width = 0;
    int height = 0;
};

// A reslice cell with the 2D tools; window = slice * 2 + (10, 20).
class SliceParam : public annotatetest::ViewParam {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10060) {
            CVMatrix4D matrix;
            // The scale comes before the shift; the other way round the (10, 20) would be doubled
            // too.
            matrix.Scale(2, 2, 1);
            matrix.Translate(10, 20, 0);
            *static_cast<CVMatrix4D*>(value) = matrix;
            return 2;
        }
        return annotatetest::ViewParam::GetParam(id, value, extra);
    }
};

class SliceView : public annotatetest::CellView {
public:
    // Both names are MPR, which makes the cell a reslice and lets it find the tools registered for
    // that unit.
    SliceView()
    {
        m_fuName = L"MPR";
        m_stateName = L"MPR";
    }
};

// The expected values come from numpy and not from a second copy of the code under test. The
// expression is Python source in which np is numpy; its printed line is returned without the line
// break.
std::string NumpyText(const std::string& expression)
{
    std::string output;
    testkit::RunPython("-c " + testkit::Quote("import numpy as np\nprint(" + expression + ")"), &output);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Cuts each character to one byte, which is right for the ASCII digits and units compared here.
std::string NarrowTo8(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class Volume3D : public ::testing::Test {
protected:
    Volume3D()
    {
        // Registered before a view exists, because views find their parameter and data through it.
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        // Choose works for these three units only, as it uses the tools it looks up without a
        // check.
        for (const wchar_t* unit : {L"VR", L"MPR", L"Endo"})
            host.states.AddStateVariable(new annotatetest::Tools(), unit);
        // Slices at 0, 2, 4, 6 and 8 mm, in step with the interval given to the geometry below.
        for (int k = 0; k < 5; ++k)
            unit.GetFrameInfo(static_cast<unsigned int>(k))->Set3DPosition(Vec3(0.0, 0.0, kInterval * k));
        CVVolumeData* volume = unit.GetVolumeData();
        InstallTestSamples(volume, voxels, 10, 10, 5);
        // The geometry is set before the converter's matrix is read: toWindow is computed once
        // below and would not follow a later change.
        volume->SetVolumeGeometry(kPixel, kInterval, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
        converter = volume->GetCoordinateConverter();
        // Voxel (2, 2, 0) comes to window (2 * 15 + 20, 2 * 15 + 30) = (50, 60), and (8, 10, 0) to
        // (140, 180). The tests' mouse points are chosen this way to fall on whole voxels.
        CVMatrix4D window;
        window.Scale(kScale, kScale, kScale);
        window.Translate(kLeftX, kTopY, 0);
        // The right factor acts first: normalised coordinates become voxels, and these become
        // window points.
        param.toWindow = window * converter->GetMatrixNVStoRVS();
        param.annotations = &annotations;
    }
    // Makes a view and registers it under the next free relation id. Reset comes last because it
    // loads the stored annotations through the parameter registered just before, so a test must
    // store its records and set its slice before calling this.
    std::unique_ptr<VolumeView> View(const CString& name)
    {
        auto view = std::make_unique<VolumeView>(name);
        const int relation = static_cast<int>(host.relations.byId.size()) + 1;
        view->SetRelationID(relation);
        host.relations.params[view.get()] = &param;
        host.relations.byId[relation] = {view.get(), &param};
        host.relations.data[relation] = &unit;
        view->Manager().Reset();
        return view;
    }
    void Choose(const CString& unit, unsigned int group, unsigned int tool)
    {
        auto* tools = dynamic_cast<annotatetest::Tools*>(host.states.GetStateVariable(unit));
        tools->group = group;
        tools->tool = tool;
    }
    // Voxel and Nvs undo each other; the tests use them to write records and read them in whole
    // voxels.
    Vec3 Voxel(const Vec3& nvs) const
    {
        const CVVect4D v = converter->ConvertNVStoRVS(CVVect4D(nvs.x, nvs.y, nvs.z, 1));
        return Vec3(v.x, v.y, v.z);
    }
    Vec3 Nvs(double i, double j, double k) const
    {
        const CVVect4D v = converter->ConvertRVStoNVS(CVVect4D(i, j, k, 1));
        return Vec3(v.x, v.y, v.z);
    }
    // Looks only at the first element, and gives nullptr when there is none or it is not a line.
    ANNOTATE_MEASURE_LINE* StoredLine()
    {
        ANNOTATE_INFO* element = annotations.GetAt(0);
        return element != nullptr ? dynamic_cast<ANNOTATE_MEASURE_LINE*>(element->record) : nullptr;
    }
    // A drag on the rendering from a to b with the distance tool.
    CVUIMeasureLine3D* DrawLine(VolumeView& view, POINT a, POINT b)
    {
        // The tool must be chosen before the press, since the layer makes the object of the
        // current tool.
        Choose(L"VR", 10200, corbant::kToolLine3D);
        view.layer->CreateAnnotate(kLeftPress, &a);
        // Takes the object at index 0, so it is meant for a view that has loaded none.
        auto* line = dynamic_cast<CVUIMeasureLine3D*>(view.Manager().GetObjectAt(0));
        if (line == nullptr)
            return nullptr;
        // The move and the release go straight to the line and not through the layer.
        line->Dragging(kLeftPress, &b);
        line->EndDragging(kLeftPress, &b);
        return line;
    }

    annotatetest::Host host;
    ScopedLookups lookups;
    // Declared before the unit, which is built from its pointer and so must also be destroyed
    // first.
    std::unique_ptr<SliceStudy> study = SliceStudy::OneSeries(5);
    CVDataUnit unit{study.get(), CString(L"9.9"), CString(), 3, 1, -1};
    std::vector<short> voxels;
    // Belongs to the unit's volume and is valid as long as the unit.
    const CVCoordinateConverter* converter = nullptr;
    CVParamAnnotate3D annotations;
    VolumeParam param;
};

// A 3D note whose text dialog answers with the test's text.
class AnsweredNote3D : public CVUIAnnotation3D {
public:
    using CVUIAnnotation3D::CVUIAnnotation3D;
    // Accepts at once with the prepared answer and counts the question, so no dialog opens.
    int AskText(CPoint, CWnd*, CString& text) override
    {
        ++asked;
        text = answer;
        return 1;
    }
    // Backslash and bar are there to show that the text is stored as typed.
    CString answer = L"a\\b|c";
    int asked = 0;
};

// nullptr when the list is empty or its first record is not a note.
ANNOTATE_ANNOTATION* StoredNote(CVParamAnnotate3D& annotations)
{
    ANNOTATE_INFO* element = annotations.GetAt(0);
    return element != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION*>(element->record) : nullptr;
}

} // namespace distancecurve3dtest

using namespace distancecurve3dtest;

TEST_F(Volume3D, TheRenderingsDistanceIsInMillimetresAndMarksItsSecondEnd)
{
    auto view = View(L"VR");
    CVUIMeasureLine3D* line = DrawLine(*view, {50, 60}, {140, 180});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetType(), annotatekind::kMeasureLine3D);
    EXPECT_EQ(line->GetStatus(), CVUIMeasureTool::kDone);
    // The surface under the rendering's window points: voxels (2, 2, 0) and (8, 10, 0).
    const std::string expected = NumpyText("'%.2fmm' % np.linalg.norm(np.array([6, 8, 0]) * [0.8, 0.8, 2.0])");
    // 6 * 0.8 = 4.8 and 8 * 0.8 = 6.4 make 8.00 mm. Both ends lie at depth 0, so the slice
    // interval plays no part.
    EXPECT_EQ(NarrowTo8(line->GetText()), expected);
    ASSERT_EQ(annotations.GetCount(), 1);
    ANNOTATE_MEASURE_LINE* stored = StoredLine();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(annotations.GetAt(0)->kind, annotatekind::kMeasureLine3D);
    // The end placed last is the marked one, and the mark is stored with the record for the other
    // views.
    EXPECT_EQ(stored->furtherValue, CVUIMeasureLine3D::kHitSecond);
    const Vec3 second = Voxel(stored->p[1]);
    EXPECT_NEAR(second.x, 8.0, 1e-9);
    EXPECT_NEAR(second.y, 10.0, 1e-9);
    // The reslices went to the marked end.
    const Vec3 moved = Voxel(Vec3(param.moved[0], param.moved[1], param.moved[2]));
    EXPECT_NEAR(moved.x, 8.0, 1e-9);
    EXPECT_NEAR(moved.y, 10.0, 1e-9);
}

TEST_F(Volume3D, ShortDragsFailuresAndTheReslicesRefuseCreation)
{
    {
        auto view = View(L"VR");
        Choose(L"VR", 10200, corbant::kToolLine3D);
        POINT a{50, 60};
        // Off by 1 across and 2 down, which counts as a click and not a line; 100 asks for the
        // object's removal.
        POINT b{51, 62};
        view->layer->CreateAnnotate(kLeftPress, &a);
        auto* line = dynamic_cast<CVUIMeasureLine3D*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->EndDragging(kLeftPress, &b), 100) << "within 2 pixels of the first end";
    }
    {
        // Switched off before the drag, so that the measurement itself fails.
        host.withCalculator = false;
        auto view = View(L"VR");
        CVUIMeasureLine3D* line = DrawLine(*view, {50, 60}, {140, 180});
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->GetText().IsEmpty()) << "a failed measurement shows no zero";
        // The host is shared by the blocks of this test, so the calculator is put back for the
        // next one.
        host.withCalculator = true;
    }
    {
        auto view = View(L"MPR");
        Choose(L"MPR", 10200, corbant::kToolLine3D);
        POINT a{50, 60};
        // The view may already have loaded objects from the shared list, so the new one is looked
        // up at this index and not at 0.
        const int before = view->Manager().GetObjectCount();
        view->layer->CreateAnnotate(kLeftPress, &a);
        ASSERT_EQ(view->Manager().GetObjectCount(), before + 1);
        auto* line = dynamic_cast<CVUIMeasureLine3D*>(view->Manager().GetObjectAt(before));
        ASSERT_NE(line, nullptr);
        // The reslice does make an object, but it stays new: the press gave it no end, and the
        // move and the release are refused with 0.
        EXPECT_EQ(line->GetStatus(), CVUIMeasureTool::kNew);
        POINT b{140, 180};
        EXPECT_EQ(line->Dragging(kLeftPress, &b), 0);
        EXPECT_EQ(line->EndDragging(kLeftPress, &b), 0);
    }
}

TEST_F(Volume3D, OnTheReslicesOnlyEndsOnTheSliceAnswerAndADraggedEndKeepsItsDepth)
{
    // A stored distance from voxel (2, 3, 2) to (8, 7, 0); the axial slice shows k = 2.
    {
        auto* element = new ANNOTATE_INFO();
        auto* record = new ANNOTATE_MEASURE_LINE();
        record->p[0] = Nvs(2, 3, 2);
        record->p[1] = Nvs(8, 7, 0);
        record->p[2] = record->p[3] = Nvs(8, 7, 0);
        record->status = CVUIMeasureTool::kDone;
        element->kind = annotatekind::kMeasureLine3D;
        element->id = 0;
        element->record = record;
        // This id is not one the parameter answers itself, so the element goes to the shared list.
        param.SetParam(CVParamIDGen::GenID(CString(), 0, 11102, 0), element, nullptr);
        CVParamAnnotate2D::ReleaseElement(element);
    }
    // The plane is given by any point on it; only k = 2 matters for the axial slice.
    const Vec3 centre = Nvs(4.5, 4.5, 2);
    param.slice[0] = centre.x;
    param.slice[1] = centre.y;
    param.slice[2] = centre.z;
    // Made after the record and the slice are in place, because a view loads the list when it is
    // made.
    auto view = View(L"MPR");
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* line = dynamic_cast<CVUIMeasureLine3D*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(line, nullptr);
    // Not the distance tool, so the mouse works on the stored line and starts no other.
    Choose(L"MPR", 10100, 10101);
    // Voxel (2, 3) in the window, and below it voxel (8, 7).
    POINT first{50, 75};
    POINT second{140, 135};
    EXPECT_EQ(line->HitTest(&first), CVUIMeasureLine3D::kHitFirst);
    EXPECT_EQ(line->HitTest(&second), 0) << "the second end lies two slices away";
    // The exact middle of the two window points, which would hit if the segment were drawn here.
    POINT middle{95, 105};
    EXPECT_EQ(line->HitTest(&middle), 0) << "no segment on the reslices";

    // Hovering marks the first end and stores it at once.
    line->Dragging(0, &first);
    // A move with no button down is enough to change the mark, and the store must not wait for a
    // release.
    EXPECT_EQ(line->GetMarkedEnd(), CVUIMeasureLine3D::kHitFirst);
    ASSERT_NE(StoredLine(), nullptr);
    EXPECT_EQ(StoredLine()->furtherValue, CVUIMeasureLine3D::kHitFirst);

    ASSERT_EQ(line->StartDragging(kLeftPress, &first), 2);
    // Voxel (4, 5) in the window.
    POINT to{80, 105};
    EXPECT_EQ(line->Dragging(kLeftPress, &to), 2);
    line->EndDragging(kLeftPress, &to);
    EXPECT_EQ(line->GetStatus(), CVUIMeasureTool::kDone);
    const Vec3 moved = Voxel(StoredLine()->p[0]);
    EXPECT_NEAR(moved.x, 4.0, 1e-9);
    EXPECT_NEAR(moved.y, 5.0, 1e-9);
    // The mouse gives only two coordinates; the third comes from the reslice plane at k = 2, where
    // the end already lay.
    EXPECT_NEAR(moved.z, 2.0, 1e-9) << "the slice's depth";
    // From (4, 5, 2) to (8, 7, 0): 3.2, 1.6 and two slices of 2 mm, together 5.37 mm. The end off
    // the slice still counts with its full depth.
    const std::string expected = NumpyText("'%.2fmm' % np.linalg.norm(np.array([4, 2, -2]) * [0.8, 0.8, 2.0])");
    EXPECT_EQ(NarrowTo8(line->GetText()), expected);
}

TEST_F(Volume3D, TheCurvesBoxesHoldLengthsAlongItAndTheReslicesFollowEachPoint)
{
    auto view = View(L"VR");
    Choose(L"VR", 10200, corbant::kToolCurve3D);
    CVUIWholeAnnotateManager& layer = *view->layer;
    // One click as the view sends it: a move with no button, a press, a release. The layer offers
    // the press to its objects first, and only an empty manager is asked to create one, so the
    // first click starts the curve and the later ones add to it.
    auto click = [&](POINT at, unsigned int flags) {
        layer.Dragging(0, &at);
        if (layer.StartDragging(flags, &at) < 2 && flags == kLeftPress && view->Manager().GetObjectCount() == 0)
            layer.CreateAnnotate(flags, &at);
        layer.EndDragging(flags, &at);
    };
    // Voxels (2, 2), (4, 6), (6, 10): one straight line.
    const POINT points[] = {{50, 60}, {80, 120}, {110, 180}};
    click(points[0], kLeftPress);
    click(points[1], kLeftPress);
    // Window (80, 120) is voxel (4, 6).
    const Vec3 placed = Voxel(Vec3(param.moved[0], param.moved[1], param.moved[2]));
    EXPECT_NEAR(placed.x, 4.0, 1e-6) << "the reslices went to the point just placed";
    EXPECT_NEAR(placed.y, 6.0, 1e-6);
    // The right click ends the curve on the point that followed the pointer to its place.
    click(points[2], kRightPress);
    // Window (110, 180) is voxel (6, 10): the right click places the last point and does not drop
    // it.
    const Vec3 ended = Voxel(Vec3(param.moved[0], param.moved[1], param.moved[2]));
    EXPECT_NEAR(ended.x, 6.0, 1e-6) << "the reslices went to the curve's end";
    EXPECT_NEAR(ended.y, 10.0, 1e-6);
    auto* curve = dynamic_cast<CVUIMeasureCurve3D*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetType(), annotatekind::kCurve3D);
    EXPECT_EQ(curve->GetCurveMode(), CVUICurve::kModePlaced);
    // One box for each point, the first included.
    ASSERT_EQ(curve->GetTextBoxCount(), 3);
    // The calculator walks the spline until within 1 mm of each point on every axis.
    const double step = std::stod(NumpyText("np.hypot(2 * 0.8, 4 * 0.8)"));
    const std::string box1 = NarrowTo8(curve->GetTextBox(1)->GetTextValue());
    const std::string box2 = NarrowTo8(curve->GetTextBox(2)->GetTextValue());
    // The last box carries the unit; std::stod below reads the number and stops at the letters.
    ASSERT_EQ(box2.substr(box2.size() - 2), "mm");
    // Each step is 1.6 by 3.2 mm, about 3.58 mm, so the boxes should be near 3.58 and 7.16. The
    // tolerance of 1.5 leaves room for a walk that ends within 1 mm of the point, which is why the
    // order of the two is checked as well.
    EXPECT_NEAR(std::stod(box1), step, 1.5);
    EXPECT_NEAR(std::stod(box2), 2 * step, 1.5);
    EXPECT_GT(std::stod(box2), std::stod(box1));
    // Kept to compare with the same curve loaded by another view.
    const std::string whole = box2;
    ASSERT_EQ(annotations.GetCount(), 1);
    auto* stored = dynamic_cast<ANNOTATE_MEASURE_CURVE*>(annotations.GetAt(0)->record);
    ASSERT_NE(stored, nullptr);
    // Three points for three clicks: the moves between them leave none behind.
    EXPECT_EQ(stored->curve.GetNumPoint(), 3);
    EXPECT_EQ(stored->curveState, CVUICurve::kModePlaced);

    // The reslices show the points on their plane as markers; a new view reloads the record
    // with one box per point.
    const Vec3 centre = Nvs(4.5, 4.5, 0);
    param.slice[0] = centre.x;
    param.slice[1] = centre.y;
    param.slice[2] = centre.z;
    // A second view on the same list, so everything checked on it came through the stored record.
    auto slices = View(L"MPR");
    auto* shown = dynamic_cast<CVUIMeasureCurve3D*>(slices->Manager().GetObjectAt(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTextBoxCount(), 3);
    EXPECT_EQ(NarrowTo8(shown->GetTextBox(2)->GetTextValue()), whole);
    // Forces an update, so the markers are computed for the slice set above before they are read.
    shown->UpdateImgData(1);
    EXPECT_EQ(shown->GetPlaneMarkers().size(), 3U) << "every point has k = 0";
}

TEST_F(Volume3D, AProfileOnAResliceSamplesTheShownSliceAsNumpyDoes)
{
    SliceEngine engine;
    engine.width = 64;
    engine.height = 48;
    // A step to the right adds 7 and a step down adds 3, so swapped axes or a sample taken one
    // pixel off change the values. Pixel (10, 10) holds 70 + 30 - 200 = -100.
    for (int y = 0; y < engine.height; ++y)
        for (int x = 0; x < engine.width; ++x)
            engine.pixels.push_back(static_cast<short>(7 * x + 3 * y - 200));
    SliceParam slice;
    auto view = std::make_unique<SliceView>();
    // The same registration as in View, done by hand because this cell has its own class and
    // parameter and also needs an engine to take its samples from.
    const int relation = static_cast<int>(host.relations.byId.size()) + 1;
    view->SetRelationID(relation);
    host.relations.params[view.get()] = &slice;
    host.relations.byId[relation] = {view.get(), &slice};
    host.relations.data[relation] = &unit;
    host.relations.dataOf[view.get()] = &unit;
    host.relations.engines[view.get()] = &engine;
    // Only after the registration, as the manager works through the relation.
    view->Manager().Reset();
    Choose(L"MPR", 10200, corbant::kToolProfile);
    // The window points and their places on the slice: (30, 40) is ((30 - 10) / 2, (40 - 20) / 2)
    // = (10, 10), and (130, 90) is (60, 35).
    const struct {
        POINT from, to;
        const char* slice; // numpy's start and end on the slice
    } cases[] = {
        {{30, 40}, {130, 90}, "[10, 10], [60, 35]"},
        {{120, 30}, {20, 100}, "[55, 5], [5, 40]"},
        {{100, 100}, {160, 100}, "[45, 40], [75, 40]"}, // runs off the slice's right side
    };
    for (const auto& c : cases) {
        POINT from = c.from;
        POINT to = c.to;
        // Clears the last case's profile, so that the press does not take hold of it.
        view->Manager().RemoveViewAnnotate();
        // Below 2 no object took the press, and a new one is made.
        if (view->layer->StartDragging(kLeftPress, &from) < 2)
            view->layer->CreateAnnotate(kLeftPress, &from);
        // Computed without the release, which would open the dialog.
        view->layer->Dragging(kLeftPress, &to);
        auto* profile = dynamic_cast<CVUIMeasureProfile*>(view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
        ASSERT_NE(profile, nullptr);
        profile->CalculateProfile(0);
        std::string ours;
        for (const CVUIMeasureProfile::Sample& sample : profile->GetSamples())
            ours += (ours.empty() ? "" : " ") + std::to_string(sample.value);
        // One sample for each whole unit of length, starting at the first end, with coordinates
        // cut to whole pixels. The first case is 55.9 long and has 55 samples. The third has 30,
        // at x = 45 to 74; the 11 from x = 64 on lie off the slice and read -1024.
        const std::string expected = NumpyText(
            "(lambda p, q: (lambda d: (lambda n, u: ' '.join(str(7 * x + 3 * y - 200 if 0 <= x < 64 and 0 <= y < 48 "
            "else -1024) for x, y in zip(np.trunc(p[0] + np.arange(n) * u[0]).astype(int), "
            "np.trunc(p[1] + np.arange(n) * u[1]).astype(int))))(max(1, int(np.hypot(*d))), d / np.hypot(*d)))"
            "(q - p))(*np.array([" + std::string(c.slice) + "], dtype=float))");
        EXPECT_EQ(ours, expected) << c.slice;
        // Two empty texts would be equal, so the comparison alone does not show that anything was
        // sampled.
        EXPECT_FALSE(ours.empty());
    }
}

TEST_F(Volume3D, ATextNoteOnTheRenderingStandsOnTheSurfaceAndMovesTheReslicesWhenAsked)
{
    // follow is the value of option 10108, and moves is how often the drag may send a reslice
    // position: not at all, or three times over its press, move and release.
    struct Case {
        int follow;
        int moves;
    };
    for (const Case c : {Case{0, 0}, Case{1, 3}}) {
        // Set before the view is made, so the note sees this value from the start.
        host.properties.units[L"VR"].values[10108] = c.follow;
        param.moves = 0;
        // List and counter are shared by the two rounds, so both are cleared to let the counts
        // below speak for one note.
        annotations.DestoryArray();
        auto view = View(L"VR");
        auto* note = new AnsweredNote3D(&view->Manager(), 1);
        view->Manager().AddComponent(note);
        POINT from{50, 60};
        POINT to{140, 180};
        note->StartDragging(kLeftPress, &from);
        note->Dragging(kLeftPress, &to);
        ASSERT_EQ(note->EndDragging(kLeftPress, &to), 2);
        EXPECT_EQ(note->asked, 1);
        EXPECT_EQ(note->GetType(), annotatekind::kText3D);
        ASSERT_EQ(annotations.GetCount(), 1);
        EXPECT_EQ(annotations.GetAt(0)->kind, annotatekind::kText3D);
        ANNOTATE_ANNOTATION* record = StoredNote(annotations);
        ASSERT_NE(record, nullptr);
        // The text is stored without any escaping, backslash and bar included.
        EXPECT_EQ(record->text, CString(L"a\\b|c")) << "the text as typed";
        EXPECT_EQ(record->status, CVUIAnnotation2D::kDone);
        // The surface under the window points: voxels (2, 2, 0) and (8, 10, 0).
        const Vec3 anchor = Voxel(record->p[0]);
        const Vec3 corner = Voxel(record->p[1]);
        EXPECT_NEAR(anchor.x, 2.0, 1e-9);
        EXPECT_NEAR(anchor.y, 2.0, 1e-9);
        EXPECT_NEAR(corner.x, 8.0, 1e-9);
        EXPECT_NEAR(corner.y, 10.0, 1e-9);
        EXPECT_EQ(param.moves, c.moves) << "option 10108 " << c.follow;
        if (c.moves > 0) {
            // The reslices end at the anchor, voxel (2, 2), and not at the box corner, where the
            // pointer was released.
            const Vec3 moved = Voxel(Vec3(param.moved[0], param.moved[1], param.moved[2]));
            EXPECT_NEAR(moved.x, 2.0, 1e-9);
            EXPECT_NEAR(moved.y, 2.0, 1e-9);
        }
        // The leader is drawn in the 3D line colour: red 0, green and blue 255.
        _ANNOTATE_PROPERTY style;
        note->GetProperty(&style);
        // A Windows colour value holds blue in its high byte and red in its low one.
        EXPECT_EQ(style.line.colour, 0xFFFF00);
    }
}

TEST_F(Volume3D, ATextNoteShowsOnAResliceOnlyOnThePlaneThroughItsPoint)
{
    {
        auto* element = new ANNOTATE_INFO();
        auto* record = new ANNOTATE_ANNOTATION();
        // The anchor, then the two corners of the box, with one depth k = 2 for all three.
        record->p[0] = Nvs(2, 3, 2);
        record->p[1] = Nvs(6, 6, 2);
        record->p[2] = Nvs(8, 7, 2);
        record->text = L"lesion";
        record->status = CVUIAnnotation2D::kDone;
        element->kind = annotatekind::kText3D;
        element->id = 0;
        element->record = record;
        // The list takes the element through the parameter; the test's own hold on it is given up
        // on the next line.
        param.SetParam(CVParamIDGen::GenID(CString(), 0, 11102, 0), element, nullptr);
        CVParamAnnotate2D::ReleaseElement(element);
    }
    struct Case {
        double k;
        int hit;
        int drawn;
    };
    // Voxel (2, 3) in the window, where the anchor is drawn.
    POINT anchor{50, 75};
    // The plane 2.02 is 0.02 slices or 0.04 mm away and still counts as the note's own, so
    // rounding in the position does not hide it. The planes at 0 and 3 are whole slices off.
    for (const Case c : {Case{2, CVUIAnnotation2D::kAnchor, 2}, Case{2.02, CVUIAnnotation2D::kAnchor, 2},
                         Case{0, CVUIAnnotation2D::kNone, 0}, Case{3, CVUIAnnotation2D::kNone, 0}}) {
        // Only the depth differs between the cases; the window position of the anchor stays the
        // same.
        const Vec3 centre = Nvs(4.5, 4.5, c.k);
        param.slice[0] = centre.x;
        param.slice[1] = centre.y;
        param.slice[2] = centre.z;
        // A new view for each slice, which loads the note when the slice is already set.
        auto view = View(L"MPR");
        ASSERT_EQ(view->Manager().GetObjectCount(), 1);
        auto* note = dynamic_cast<CVUIAnnotation3D*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(note, nullptr) << "a kind 2 record makes a 3D note";
        ASSERT_NE(note->GetTextBox(), nullptr);
        EXPECT_EQ(note->GetTextBox()->GetTextValue(), CString(L"lesion"));
        EXPECT_EQ(note->HitTest(&anchor), c.hit) << "slice " << c.k;
        CDC screen;
        // Only a model for the memory device context; the handle is detached and released at the
        // end of the round.
        screen.Attach(::GetDC(nullptr));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 400, 300);
        {
            // Keeps the bitmap selected for the drawing and the pixel checks, and lets go of it
            // before both are destroyed.
            const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
            const CRect all(0, 0, 400, 300);
            // A known white ground, so that a pixel in the line colour can only come from the
            // note.
            memory.FillSolidRect(&all, RGB(255, 255, 255));
            EXPECT_EQ(note->Draw(&memory), c.drawn) << "slice " << c.k;
            // The arrowhead's tip at the anchor, in the line colour, only on the note's plane.
            int head = 0;
            // A window of 30 x 25 pixels around the anchor (50, 75). One pixel of exactly the line
            // colour is enough, so the check does not depend on the arrowhead's shape.
            for (int y = 70; y < 95; ++y)
                for (int x = 45; x < 75; ++x)
                    head += memory.GetPixel(x, y) == RGB(0, 255, 255) ? 1 : 0;
            EXPECT_EQ(head > 0, c.drawn == 2) << "slice " << c.k;
        }
        ::ReleaseDC(nullptr, screen.Detach());
    }
}

TEST_F(Volume3D, ATextNoteTakesOverWhatAnotherViewWroteButNotItsOwn)
{
    // A reslice of MPR unit 0; the record of unit 1 is another view's (only MPR views tell their
    // indexes apart).
    auto reslice = View(L"MPR");
    // The view's identity as two 32-bit halves, the form in which an element names its writer.
    int ownLow = 0, ownHigh = 0;
    reslice->Manager().OwnerId(ownLow, ownHigh);
    const std::uint64_t other = CVParamIDGen::GenID(L"MPR", 1, 0, 0);
    // The other view's 64-bit id split in the same way.
    const int otherLow = static_cast<int>(other & 0xFFFFFFFFU), otherHigh = static_cast<int>(other >> 32);
    // Begins with no text box; it can get one only by taking over a record.
    auto* note = new CVUIAnnotation3D(&reslice->Manager(), 0);
    reslice->Manager().AddComponent(note);
    struct Case {
        int high;
        int low;
        int force;
        int result;
    };
    // The view's own record is passed over, because the note already has what it wrote; another
    // view's is taken, and so is its own when the update is forced.
    for (const Case c : {Case{ownHigh, ownLow, 0, 0}, Case{otherHigh, otherLow, 0, 2}, Case{ownHigh, ownLow, 1, 2}}) {
        // Each round stores one element in an empty list, so the note can read no record but that
        // of its case.
        annotations.DestoryArray();
        auto* element = new ANNOTATE_INFO();
        auto* record = new ANNOTATE_ANNOTATION();
        record->p[0] = Nvs(4, 4, 0);
        record->p[1] = record->p[2] = Nvs(6, 6, 0);
        record->text = L"taken";
        record->status = CVUIAnnotation2D::kDone;
        element->kind = annotatekind::kText3D;
        element->id = 0;
        element->ownerIdHigh = c.high;
        element->ownerIdLow = c.low;
        element->record = record;
        param.SetParam(CVParamIDGen::GenID(CString(), 0, 11102, 0), element, nullptr);
        CVParamAnnotate2D::ReleaseElement(element);
        // Taken before the update: only the round that makes the box can show where it is first
        // put.
        const bool boxBefore = note->GetTextBox() != nullptr;
        EXPECT_EQ(note->UpdateImgData(c.force), c.result) << c.force;
        // When the update is refused there may be no box yet, so nothing below applies.
        if (c.result != 2)
            continue;
        ASSERT_NE(note->GetTextBox(), nullptr);
        EXPECT_EQ(note->GetTextBox()->GetTextValue(), CString(L"taken"));
        const Vec3 anchor = Voxel(note->GetStoredAnchor());
        EXPECT_NEAR(anchor.x, 4.0, 1e-9);
        // A box that already exists is not checked for its place, since the rule below is for a
        // new one.
        if (!boxBefore) {
            // No box of its own yet: one beside the anchor, 10 pixels right and below.
            const CRect box = note->GetTextBox()->GetPosition();
            // The anchor's window position may have a fraction, and it is cut here to whole
            // pixels.
            EXPECT_EQ(box.left, static_cast<int>(note->GetAnchor().x + 10));
            EXPECT_EQ(box.top, static_cast<int>(note->GetAnchor().y + 10));
        }
    }
}

TEST_F(Volume3D, TheThreeDManagersTextToolsMakeTheirNotes)
{
    auto view = View(L"VR");
    struct Case {
        unsigned int tool;
        int kind;
    };
    // The plain text and memo tools give the same kind of note; only the 3D text tool gives a 3D
    // one.
    for (const Case c : {Case{corbant::kToolText, annotatekind::kTextBox}, Case{corbant::kToolMemo, annotatekind::kTextBox},
                         Case{corbant::kToolText3D, annotatekind::kText3D}}) {
        Choose(L"VR", 10200, c.tool);
        POINT at{60, 70};
        // The notes of earlier rounds stay in the manager, so the new one is found at the count
        // taken before.
        const int before = view->Manager().GetObjectCount();
        // The 3D manager's own tools (the view's layer gives the plain text tools to its 2D one).
        view->Manager().CreateNewAnnotate(kLeftPress, &at);
        ASSERT_EQ(view->Manager().GetObjectCount(), before + 1) << c.tool;
        auto* made = dynamic_cast<CVUIAnnotate*>(view->Manager().GetObjectAt(before));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType(), c.kind) << c.tool;
    }
}

TEST_F(Volume3D, AFreehandRegionOnACoronalResliceMeasuresThatSlicesMillimetresAndSamples)
{
    // A coronal cell: window x = 20 + 15 i across the columns, y = 30 + 15 k down the slices
    // (0.8 mm and 2 mm apart), depth 15 j; its slice pixels are voxels and slices, lent with the
    // values 100 u + v; the plane through row j = 4.
    param.toWindow = CVMatrix4D(15, 0, 0, 20, 0, 0, 15, 30, 0, 15, 0, 0, 0, 0, 0, 1) * converter->GetMatrixNVStoRVS();
    // The plane lies at j = 4, the depth axis of this view. Column and slice given here do not
    // change it.
    const Vec3 centre = Nvs(4.5, 4.0, 2.0);
    param.slice[0] = centre.x;
    param.slice[1] = centre.y;
    param.slice[2] = centre.z;
    // Slice pixel (u, v) comes to window (20 + 15 u, 30 + 15 v), the same place as voxel column u
    // of slice v under toWindow. The two matrices must agree, or the outline and the samples would
    // drift apart.
    param.sliceToWindow = CVMatrix4D(15, 0, 0, 20, 0, 15, 0, 30, 0, 0, 1, 0, 0, 0, 0, 1);
    // As wide as the volume has columns and as high as it has slices.
    param.sliceWidth = 10;
    param.sliceHeight = 5;
    // Filled before the view is made. Once there are samples, the parameter answers the requests
    // for the slice and its matrix, which it refuses in the other tests.
    for (int v = 0; v < param.sliceHeight; ++v)
        for (int u = 0; u < param.sliceWidth; ++u)
            param.slicePixels.push_back(static_cast<short>(100 * u + v));
    // Beyond the volume the reslice lends its mark of no voxel: not counted.
    param.slicePixels[static_cast<size_t>(3 * param.sliceWidth + 5)] = -32768;
    auto view = View(L"MPR");
    // Links the view itself to the volume's data, in addition to the link by relation id that View
    // makes.
    host.relations.dataOf[view.get()] = &unit;
    Choose(L"MPR", 10200, corbant::kToolAreaFreehand);
    // The outline from slice pixel (1.8, 1.2) to (5.8, 3.2): 4 x 2 pixels of 0.8 x 2 mm, the
    // pixels whose centres lie inside columns 2 to 5 of rows 2 and 3.
    POINT points[] = {{47, 48}, {107, 48}, {107, 78}, {47, 78}};
    // The press only creates the region; the moves below draw its outline, the first of them on
    // the same point.
    view->layer->CreateAnnotate(kLeftPress, &points[0]);
    // The region is one of the layer's 2D objects, as on a 2D view.
    CVUIAnnotateManager* flat = view->layer->Get2DManager();
    ASSERT_NE(flat, nullptr);
    // The manager was empty, so index 0 is the region just made.
    ASSERT_EQ(flat->GetObjectCount(), 1);
    auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(flat->GetObjectAt(0));
    ASSERT_NE(freehand, nullptr);
    for (POINT& p : points)
        view->layer->Dragging(kLeftPress, &p);
    // Released at the fourth corner: the side back to the first one is closed by the tool and
    // counts in the length.
    view->layer->EndDragging(kLeftPress, &points[3]);
    const std::string text = NarrowTo8(freehand->GetShownText());
    // 3.2 mm by 4 mm is 12.80. Taking the two directions for equal would give another area, as
    // columns are 0.8 mm and slices 2 mm apart.
    EXPECT_NE(text.find(NumpyText("'Area : %.2f' % (4 * 0.8 * 2 * 2.0)")), std::string::npos) << text;
    // Twice 3.2 + 4, the whole way round with the closing side: 14.40.
    EXPECT_NE(text.find(NumpyText("'Length : %.2f' % (2 * (4 * 0.8 + 2 * 2.0))")), std::string::npos) << text;
    // Row 2 gives 202, 302, 402 and 502, row 3 gives 203, 303 and 403; pixel (5, 3) is the one
    // marked as no voxel. The sum is 2317 and the mean 331.00. If the mark were counted, the
    // minimum would be -32768.
    const std::string samples = "np.array([100 * u + v for v in (2, 3) for u in range(2, 6) if (u, v) != (5, 3)])";
    EXPECT_NE(text.find(NumpyText("'Min : %d' % " + samples + ".min()")), std::string::npos) << text;
    EXPECT_NE(text.find(NumpyText("'Max : %d' % " + samples + ".max()")), std::string::npos) << text;
    EXPECT_NE(text.find(NumpyText("'Avg : %.2f' % " + samples + ".mean()")), std::string::npos) << text;
    EXPECT_NE(text.find(NumpyText("'Sum : %.0f' % " + samples + ".sum()")), std::string::npos) << text;
    // Eight pixel centres lie inside the outline, less the marked one.
    EXPECT_EQ(freehand->GetStatistics().GetCount(), 7);
    // Without this the equality below would also hold if no slice had been lent, and the values
    // could have come from elsewhere.
    EXPECT_GT(param.lent, 0);
    EXPECT_EQ(param.lent, param.returned) << "every lent slice given back";
}
