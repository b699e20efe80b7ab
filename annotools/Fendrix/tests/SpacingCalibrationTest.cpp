// The pixel-spacing calibration: the new spacing of every mode as a table (numpy's factor), and
// on a cell the line that follows its mode, the input it opens, the spacing it writes, a length
// measured after it, and the reset.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureCalibration.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/tests/TestLookups.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace spacingcalibrationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;

std::string Numpy(const std::string& expression)
{
    std::string output;
    testkit::RunPython("-c " + testkit::Quote("import numpy as np\nprint(" + expression + ")"), &output);
    return output;
}

TEST(SpacingCalibration, EveryModeGivesTheSpacingOfItsFactor)
{
    struct Case {
        int mode;
        double sx, sy, real, count, measured;
        int pixels, equal;
        bool made;
        double nx, ny;
    };
    const Case cases[] = {
        // A 100-pixel line measured 50 mm at (0.5, 0.4), 60 mm typed: k = 1.2.
        {1, 0.5, 0.4, 60, 100, 50, 100, 1, true, 0.6, 0.6},
        {1, 0.5, 0.4, 60, 100, 50, 100, 0, true, 0.6, 0.4},
        // The count changed to 120: k = 100 / 120 whatever the length.
        {1, 0.5, 0.4, 999, 120, 50, 100, 0, true, 0.5 * 100 / 120, 0.4},
        {2, 0.5, 0.4, 60, 100, 50, 100, 1, true, 0.4 * 1.2, 0.4 * 1.2},
        {2, 0.5, 0.4, 60, 100, 50, 100, 0, true, 0.5, 0.4 * 1.2},
        {0, 0.5, 0.4, 60, 100, 50, 100, 1, true, 0.6, 0.4 * 1.2},
        // No spacing: 25 over 100 pixels.
        {0, 0, 0, 25, 100, 0, 100, 1, true, 0.25, 0.25},
        {1, 0, 0, 25, 100, 0, 100, 1, true, 0.25, 0.25},
        {1, 0, 0, 25, 100, 0, 100, 0, true, 0.25, 0},
        {0, 0, 0, 0, 100, 0, 100, 1, true, 0, 0},
        {0, 0, 0, 25, 0, 0, 100, 1, true, 0, 0},
        // A measured length of 0 or a count of 0 gives no factor.
        {0, 0.5, 0.4, 60, 100, 0, 100, 1, true, 0, 0},
        {0, 0.5, 0.4, 60, 0, 50, 100, 1, true, 0, 0},
        {3, 0.5, 0.4, 60, 100, 50, 100, 1, true, -1, -1},
        {7, 0.5, 0.4, 60, 100, 50, 100, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        double nx = 0;
        double ny = 0;
        const bool made =
            CVUIMeasureCalibration::NewSpacing(c.mode, c.sx, c.sy, c.real, c.count, c.measured, c.pixels, c.equal, nx, ny);
        EXPECT_EQ(made, c.made) << "mode " << c.mode;
        if (!made)
            continue;
        EXPECT_NEAR(nx, c.nx, 1e-12) << "mode " << c.mode << " real " << c.real << " count " << c.count;
        EXPECT_NEAR(ny, c.ny, 1e-12) << "mode " << c.mode << " real " << c.real << " count " << c.count;
    }
    EXPECT_EQ(Numpy("np.float64(60)/50*0.5"), "0.6\n");
}

// The 2D unit's state group: the current tool and the calibration mode of state 10229.
class CalibrationStates : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id == 1 && value != nullptr && extra != nullptr) {
            *static_cast<unsigned int*>(value) = 10200;
            *static_cast<unsigned int*>(extra) = tool;
            return 2;
        }
        if (CVParamIDGen::FetchID(id) == 10200 && value != nullptr &&
            *static_cast<unsigned int*>(value) == 10229 && extra != nullptr) {
            *static_cast<int*>(extra) = mode;
            return 2;
        }
        return 0;
    }
    unsigned int tool = 10229;
    int mode = 0;
};

class CalibrationCell : public CellView {
public:
    CalibrationCell() { m_stateName = L"CAL"; }
};

// A view parameter that keeps the spacing the calibration writes.
class SpacingParam : public ViewParam {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == corbant::kImage2DPixelSpacing) {
            lastIndex = CVParamIDGen::FetchParamIndex(id);
            auto* pair = static_cast<double*>(value);
            pair[0] = spacing.x;
            pair[1] = spacing.y;
            return 2;
        }
        return ViewParam::GetParam(id, value, extra);
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10004 && extra != nullptr && *static_cast<unsigned int*>(extra) == 10800) {
            const auto* pair = static_cast<const double*>(value);
            writes.push_back({pair[0], pair[1]});
            writtenIndex = CVParamIDGen::FetchParamIndex(id);
            spacing = pair[0] == -1.0 ? fileSpacing : CVPoint2D<double>{pair[0], pair[1]};
            return 2;
        }
        return ViewParam::SetParam(id, value, extra);
    }
    std::vector<std::pair<double, double>> writes;
    CVPoint2D<double> fileSpacing{0.5, 0.4};
    int lastIndex = -1;
    int writtenIndex = -1;
};

// The input answered as a user would: the typed length and count.
class AnsweredCalibration : public CVUIMeasureCalibration {
public:
    void RunInput(double measured, int pixelLength, double sx, double sy) override
    {
        shown = {measured, static_cast<double>(pixelLength), sx, sy};
        UpdateCalibrationInfo(real, count < 0 ? pixelLength : count, equal);
    }
    std::vector<double> shown;
    double real = 0;
    double count = -1;
    int equal = 1;
};

class CalibrationTool : public ::testing::Test {
protected:
    CalibrationTool()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        host.states.AddStateVariable(states, L"CAL");
        param.spacing = {0.5, 0.4};
        param.zoom = 1.0;
        param.pan[0] = param.pan[1] = 0.0;
        view = std::make_unique<CalibrationCell>();
        view->SetRelationID(77);
        host.relations.params[view.get()] = &param;
        host.relations.byId[77] = {view.get(), &param};
        tool = new AnsweredCalibration();
        tool->SetPriority(0);
        view->AddComponent(tool);
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(text);
            return 1;
        });
    }
    ~CalibrationTool() override { CXMsgBox::SetAnswerHook(nullptr); }
    int Line(POINT from, POINT to)
    {
        tool->StartDragging(kLeft, &from);
        tool->Dragging(kLeft, &to);
        return tool->EndDragging(kLeft, &to);
    }

    Host host;
    ScopedLookups lookups;
    CalibrationStates* states = new CalibrationStates();
    SpacingParam param;
    std::unique_ptr<CalibrationCell> view;
    AnsweredCalibration* tool = nullptr;
    std::vector<CString> messages;
};

TEST_F(CalibrationTool, AnAcrossLineStaysLevelAndItsLengthSetsTheSpacing)
{
    states->mode = 1;
    tool->real = 60;
    EXPECT_EQ(Line({10, 10}, {110, 37}), 2);
    // The line followed the mouse across only: 100 pixels, 50 mm at 0.5.
    EXPECT_EQ(tool->GetEnd().y, 10);
    EXPECT_EQ(tool->GetPixelLength(), 100);
    ASSERT_EQ(tool->shown.size(), 4u);
    EXPECT_NEAR(tool->shown[0], 50.0, 1e-9);
    EXPECT_DOUBLE_EQ(tool->shown[2], 0.5);
    EXPECT_EQ(tool->GetState(), CVUIMeasureCalibration::kDrawn);
    ASSERT_EQ(param.writes.size(), 1u);
    EXPECT_NEAR(param.writes[0].first, 0.6, 1e-12);
    EXPECT_NEAR(param.writes[0].second, 0.6, 1e-12);
    // Read and written at the parent cell's image.
    EXPECT_EQ(param.writtenIndex, param.lastIndex);
    // A distance measured after it follows the new spacing: 100 pixels at 0.6.
    CVPoint3D<double> ends[2] = {{0, 0, 0}, {100, 0, 0}};
    double length = 0;
    EXPECT_EQ(host.calculator.MeasureLine(77, 0, ends, &length, 0), 1);
    EXPECT_NEAR(length, 60.0, 1e-9);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalibrationTool, FailuresShowTheMessageAndKeepTheOldSpacing)
{
    states->mode = 0;
    tool->real = 0;
    EXPECT_EQ(Line({10, 10}, {50, 40}), 2);
    EXPECT_TRUE(param.writes.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_DOUBLE_EQ(param.spacing.x, 0.5);
    // A line of no length opens nothing.
    EXPECT_EQ(Line({60, 60}, {60, 60}), 0);
    EXPECT_EQ(messages.size(), 1u);
    // Without spacing and with one axis left at 0 nothing is stored either.
    param.spacing = {0, 0};
    states->mode = 1;
    tool->real = 25;
    tool->equal = 0;
    Line({0, 0}, {100, 0});
    EXPECT_TRUE(param.writes.empty());
    EXPECT_EQ(messages.size(), 2u);
    tool->equal = 1;
    Line({0, 0}, {100, 0});
    ASSERT_EQ(param.writes.size(), 1u);
    EXPECT_DOUBLE_EQ(param.writes[0].first, 0.25);
}

TEST_F(CalibrationTool, ResetRestoresTheFilesSpacingAndOtherToolsLeaveTheLineAlone)
{
    param.spacing = {0.9, 0.9};
    states->mode = 3;
    // Mode 3 draws no line of its own: its choice resets at once.
    EXPECT_EQ(Line({10, 10}, {10, 10}), 0);
    tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10200u));
    ASSERT_EQ(param.writes.size(), 1u);
    EXPECT_DOUBLE_EQ(param.writes[0].first, -1.0);
    EXPECT_DOUBLE_EQ(param.spacing.x, 0.5);
    states->tool = 10215;
    POINT at{5, 5};
    EXPECT_EQ(tool->StartDragging(kLeft, &at), 0);
    tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, 10200u));
    EXPECT_EQ(param.writes.size(), 1u);
    states->tool = 10229;
    states->mode = -1;
    EXPECT_EQ(tool->StartDragging(kLeft, &at), 0);
}

} // namespace spacingcalibrationtest
