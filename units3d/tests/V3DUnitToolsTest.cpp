// The tools' two halves that need no window: the tool-state group the views read, and the
// perspective camera under the 3D view's zoom, pan and turn.
#include "api/framework/VParamIDGen.h"
#include "api/framework/VVect4D.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/common/V3DUnitStates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace v3dunittools_test {

// A camera 400 mm in front of the volume's centre, looking at it, head up.
void Place(CV3DUnitParam& camera)
{
    double place[9] = {0, -400, 0, 0, 1, 0, 0, 0, 1};
    camera.SetParam(34003, place, nullptr);
}

void Read(CV3DUnitParam& camera, double now[9])
{
    camera.GetCameraParam(34003, now, nullptr);
}

} // namespace v3dunittools_test

TEST(V3DUnitStates, KeepsTheToolOfEachGroupItKnowsAndAnswersTheCurrentOne)
{
    CV3DUnitStates states;
    unsigned int group = 0;
    unsigned int tool = 0;
    ASSERT_EQ(states.GetParam(1, &group, &tool), 2);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(tool, 10101u);
    struct Case {
        unsigned int group;
        unsigned int state;
        int answer;
        unsigned int currentGroup;
        unsigned int currentTool;
    };
    const Case cases[] = {
        {10100, 10114, 2, 10100, 10114},  // the crop tool
        {10500, 10503, 2, 10500, 10503},  // a curved-MPR tool
        {10300, 10301, 2, 10300, 10301},  // a sculpt tool of the rendering
        {10200, 10216, 2, 10200, 10216},  // a measurement of the annotation layers
        {10400, 10401, -1, 10200, 10216}, // a group the views do not read: nothing changes
        {2, 10125, 0, 10200, 10216},      // a push button's action is no tool
        {10100, 10102, 2, 10100, 10102},  // back to the mouse tools: zoom
    };
    for (const Case& c : cases) {
        std::uint64_t value = CVParamIDGen::GenID(L"BASIC", c.state);
        EXPECT_EQ(states.SetParam(CVParamIDGen::GenID(L"BASIC", c.group), &value, nullptr), c.answer) << c.state;
        states.GetParam(1, &group, &tool);
        EXPECT_EQ(group, c.currentGroup) << c.state;
        EXPECT_EQ(tool, c.currentTool) << c.state;
    }
    EXPECT_EQ(states.SetParam(CVParamIDGen::GenID(L"BASIC", 10100), nullptr, nullptr), -1);
}

TEST(V3DUnitParamCamera, ZoomMovesTheCameraTowardsWhatItLooksAt)
{
    CV3DUnitParam camera;
    v3dunittools_test::Place(camera);
    double scale = 0.0;
    ASSERT_EQ(camera.MoveCamera(false, 10101, &scale, nullptr, 500), 2);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    double factor = 2.0;
    ASSERT_EQ(camera.MoveCamera(true, 10101, &factor, nullptr, 500), 2);
    double now[9];
    v3dunittools_test::Read(camera, now);
    EXPECT_NEAR(now[1], -200.0, 1e-9); // half the distance: twice the size
    camera.MoveCamera(false, 10101, &scale, nullptr, 500);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    // The absolute form, then bad factors that change nothing.
    double absolute = 1.0;
    ASSERT_EQ(camera.MoveCamera(true, 10106, &absolute, nullptr, 500), 2);
    v3dunittools_test::Read(camera, now);
    EXPECT_NEAR(now[1], -400.0, 1e-9);
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(camera.MoveCamera(true, 10101, &bad, nullptr, 500), 0) << bad;
        v3dunittools_test::Read(camera, now);
        EXPECT_NEAR(now[1], -400.0, 1e-9) << bad;
    }
    // The scale stops at 0.1.
    double far = 0.01;
    ASSERT_EQ(camera.MoveCamera(true, 10101, &far, nullptr, 500), 2);
    camera.MoveCamera(false, 10101, &scale, nullptr, 500);
    EXPECT_NEAR(scale, 0.1, 1e-12);
}

TEST(V3DUnitParamCamera, PanAndTurnMoveTheVolumeAsTheDragMeans)
{
    CV3DUnitParam camera;
    v3dunittools_test::Place(camera);
    double fov = 0.0;
    camera.GetCameraParam(10071, &fov, nullptr);
    ASSERT_GT(fov, 0.0);
    // A drag of 10 pixels right moves the camera left by 10 pixels' worth at the focus.
    int drag[2] = {10, 0};
    ASSERT_EQ(camera.MoveCamera(true, 10102, drag, nullptr, 500), 2);
    double now[9];
    v3dunittools_test::Read(camera, now);
    EXPECT_NEAR(now[0], -10 * 2.0 * 400 * std::tan(fov / 2) / 500, 1e-9);
    EXPECT_EQ(camera.MoveCamera(true, 10102, drag, nullptr, 0), 0); // no cell to measure in
    // A quarter turn about the screen's upward axis (-y) brings the camera round to the right
    // of the volume looking back at it: the front of the volume turns to the right.
    v3dunittools_test::Place(camera);
    double degrees = 90.0;
    CVVect4D up(0, -1, 0, 0);
    ASSERT_EQ(camera.MoveCamera(true, 10103, &degrees, &up, 500), 2);
    v3dunittools_test::Read(camera, now);
    EXPECT_NEAR(std::hypot(now[0], now[1], now[2]), 400.0, 1e-6);
    EXPECT_NEAR(now[1], 0.0, 1e-6);
    EXPECT_NEAR(now[2], 0.0, 1e-6);
    EXPECT_NEAR(now[0] * now[3] + now[1] * now[4] + now[2] * now[5], -400.0, 1e-6); // still looking at the centre
    CVVect4D none(0, 0, 0, 0);
    EXPECT_EQ(camera.MoveCamera(true, 10103, &degrees, &none, 500), 0);
    EXPECT_EQ(camera.MoveCamera(true, 10103, &degrees, nullptr, 500), 0);
}

TEST(V3DUnitParamCamera, TheScaleAtTheFocusFollowsTheFieldTheDistanceAndTheZoom)
{
    CV3DUnitParam camera;
    v3dunittools_test::Place(camera);
    CString field(L"60");
    camera.SetParam(34033, &field, nullptr);
    // Field 60 % is 70 degrees: 500 pixels span 2 x 400 x tan 35 degrees of the plane through
    // the volume's centre.
    const double expected = 500.0 / (800.0 * std::tan(35.0 * 3.14159265358979323846 / 180.0));
    EXPECT_NEAR(camera.FocusPixelsPerMm(500), expected, 1e-9);
    double factor = 2.0;
    ASSERT_EQ(camera.MoveCamera(true, 10101, &factor, nullptr, 500), 2);
    EXPECT_NEAR(camera.FocusPixelsPerMm(500), 2.0 * expected, 1e-9);
    EXPECT_EQ(camera.FocusPixelsPerMm(0), 0.0);
    // Beside the centre the camera's distance to it counts.
    double beside[9] = {300, -400, 0, 0, 1, 0, 0, 0, 1};
    camera.SetParam(34003, beside, nullptr);
    EXPECT_NEAR(camera.FocusPixelsPerMm(500), expected, 1e-9);
    double past[9] = {0, 400, 0, 0, 1, 0, 0, 0, 1};
    camera.SetParam(34003, past, nullptr);
    EXPECT_NEAR(camera.FocusPixelsPerMm(500), expected, 1e-9);
}
