// The perspective camera: field of view in degrees and as a percentage, moving, turning and
// stepping the camera, the conversions between volume points and pixels of a related view, the
// first-hit maps, and the stream's answers.
#include "ParamFixture.h"
#include "StreamOracle.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Parameter 10071 answers in radians; the tests state their expectations in degrees.
double FovDegrees(CV3DPerspectiveViewingParam& p)
{
    double fov = 0.0;
    EXPECT_EQ(p.GetParam(10071, &fov, nullptr), 2);
    return fov * 180.0 / std::numbers::pi;
}

CVVect4D Direction(CV3DPerspectiveViewingParam& p)
{
    CVVect4D d;
    p.GetParam(34001, &d, nullptr);
    return d;
}

} // namespace

// Follows one camera from its initial state through the limits of its field of view; the steps
// share the object, so their order matters.
TEST(CameraParamTest, NewCameraAndItsFieldOfView)
{
    CV3DPerspectiveViewingParam p;
    CString percent;
    EXPECT_EQ(p.GetParam(34033, &percent, nullptr), 2);
    // The percentage runs against the angle: degrees = 160 - 1.5 * percent. A new camera's 90
    // degrees is 46.67 percent, given as the rounded text 47.
    EXPECT_EQ(percent, CString(L"47"));
    double focal = 0.0;
    p.GetParam(10070, &focal, nullptr);
    EXPECT_DOUBLE_EQ(focal, 0.01);
    int flag = -5;
    p.GetParam(34020, &flag, nullptr);
    EXPECT_EQ(flag, 0);
    // 34015 answers -1 until Valid(1) has been called, whatever the flag holds.
    EXPECT_EQ(p.GetParam(34015, &flag, nullptr), -1); // not valid yet
    p.Valid(1);
    EXPECT_EQ(p.GetParam(34015, &flag, nullptr), 2);
    EXPECT_EQ(flag, 1);
    CVVect4D up;
    p.GetParam(34002, &up, nullptr);
    EXPECT_DOUBLE_EQ(up.y, 1.0);

    struct Step {
        double delta;
        int result;
        double degrees;
    };
    // Each step starts from the field the one before it left. The result is 2 when the field
    // changes and 0 when it already stands at the limit: 100 takes it to 160, and the further 5
    // changes nothing.
    const Step steps[] = {{100.0, 2, 160.0}, {5.0, 0, 160.0}, {-200.0, 2, 10.0}, {-1.0, 0, 10.0}};
    for (const Step& s : steps) {
        double delta = s.delta;
        EXPECT_EQ(p.SetParam(10101, &delta, nullptr), s.result) << s.delta;
        EXPECT_NEAR(FovDegrees(p), s.degrees, 1e-9) << s.delta;
    }
    struct Percent {
        const wchar_t* text;
        double degrees;
    };
    // Setting 47 gives 160 - 70.5 = 89.5 degrees, not the 90 of a new camera, because the
    // percentage text was rounded.
    for (const Percent& c : {Percent{L"100", 10.0}, Percent{L"0", 160.0}, Percent{L"47", 89.5}}) {
        CString text(c.text);
        EXPECT_EQ(p.SetParam(34033, &text, nullptr), 2);
        EXPECT_NEAR(FovDegrees(p), c.degrees, 1e-9) << c.degrees;
    }
    // Text that is not a number is refused with 0, and so is setting 34017 or 34018.
    CString junk(L"wide");
    EXPECT_EQ(p.SetParam(34033, &junk, nullptr), 0);
    EXPECT_EQ(p.SetParam(34017, &flag, nullptr), 0);
    EXPECT_EQ(p.SetParam(34018, &flag, nullptr), 0);
}

TEST(CameraParamTest, MovingTurningAndSteppingTheCamera)
{
    VolumeRelation relation(64, 64, 64, 1.0, 1.0);
    CV3DPerspectiveViewingParam p;
    relation.Relate(&p, 200, 100);
    // Nine numbers in a row: the position, the viewing direction and the up direction.
    double camera[9] = {0, 0, 200, 0, 0, -1, 0, 1, 0};
    ASSERT_EQ(p.SetParam(34003, camera, nullptr), 2);
    double position[3] = {0, 0, 200};
    // Setting the position the camera already has answers 0, a different one answers 2; callers
    // can tell from this whether anything changed.
    EXPECT_EQ(p.SetParam(34000, position, nullptr), 0);
    position[2] = 150;
    EXPECT_EQ(p.SetParam(34000, position, nullptr), 2);
    int flag = 0;
    // 34020 was 0 on a new camera and reads 1 once the camera has been placed.
    p.GetParam(34020, &flag, nullptr);
    EXPECT_EQ(flag, 1);

    // A drag of (0, 0) turns nothing and answers 0.
    int drag[2] = {0, 0};
    EXPECT_EQ(p.SetParam(34008, drag, nullptr), 0);
    const CVVect4D start = Direction(p);
    drag[0] = 10;
    drag[1] = 2;
    EXPECT_EQ(p.SetParam(34008, drag, nullptr), 2);
    // Two degrees about the up row (0, 1, 0): the direction leans towards -x.
    const CVVect4D turned = Direction(p);
    // The angle is 2 degrees for a drag of (10, 2), and y stays 0, so the smaller vertical part
    // adds no tilt.
    EXPECT_NEAR(std::acos(turned.DotProduct(start)) * 180.0 / std::numbers::pi, 2.0, 1e-9);
    EXPECT_NEAR(turned.y, 0.0, 1e-12);
    drag[0] = 2;
    drag[1] = 10;
    EXPECT_EQ(p.SetParam(34008, drag, nullptr), 2);
    const CVVect4D tilted = Direction(p);
    EXPECT_NEAR(std::acos(tilted.DotProduct(turned)) * 180.0 / std::numbers::pi, 2.0, 1e-9);
    // With the vertical part larger the camera tilts instead. Sin of 2 degrees is about 0.035, so
    // a y above 0.03 means that nearly the whole turn went up or down.
    EXPECT_GT(std::fabs(tilted.y), 0.03);

    double before[3];
    p.GetParam(34000, before, nullptr);
    // 34010 is set through a short but read back through an int, so the two pointers must not be
    // exchanged.
    const short step = 5;
    EXPECT_EQ(p.SetParam(34010, const_cast<short*>(&step), nullptr), 2);
    double after[3];
    p.GetParam(34000, after, nullptr);
    const CVVect4D d = Direction(p);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(after[k] - before[k], 5.0 * d[k], 1e-9);
    // Reading 34010 hands out the pending step and clears it: 5 the first time, 0 the second.
    int forward = 0;
    p.GetParam(34010, &forward, nullptr);
    EXPECT_EQ(forward, 5);
    p.GetParam(34010, &forward, nullptr);
    EXPECT_EQ(forward, 0);
}

TEST(CameraParamTest, PixelsAndVolumePointsMapBothWays)
{
    VolumeRelation relation(64, 64, 64, 1.0, 1.0);
    CV3DPerspectiveViewingParam p;
    relation.Relate(&p, 200, 100);
    // The camera on the +z axis of the volume's centre, looking at it.
    double camera[9] = {0, 0, 150, 0, 0, -1, 0, 1, 0};
    p.SetParam(34003, camera, nullptr);
    const CVCoordinateConverter* converter = relation.Volume()->GetCoordinateConverter();
    CVVect4D centre = converter->ConvertGCStoNVS(CVVect4D(0, 0, 0));
    CVVect4D pixel;
    // The point the camera looks at falls on the middle of the 200 x 100 view, pixel (100, 50).
    ASSERT_EQ(p.GetParam(10072, &centre, &pixel), 2);
    EXPECT_NEAR(pixel.x, 100.0, 1e-6);
    EXPECT_NEAR(pixel.y, 50.0, 1e-6);
    // All three coordinates must come back, so the image point has to carry a depth besides its
    // column and row; a pixel alone would give just a ray.
    for (const CVVect4D& gcs : {CVVect4D(10, -7, 3), CVVect4D(-20, 15, -30)}) {
        CVVect4D nvs = converter->ConvertGCStoNVS(gcs);
        CVVect4D image;
        p.GetParam(10072, &nvs, &image);
        CVVect4D back;
        p.GetParam(10073, &image, &back);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[k], nvs[k], 1e-6) << k;
    }
    // With a vertical field of 90 degrees a point 45 degrees above the axis lies on the top row
    // (row 0: rows run down the screen), one to its right on the right half.
    CVVect4D above = converter->ConvertGCStoNVS(CVVect4D(0, 50, 100));
    // The point is 150 - 100 = 50 in front of the camera and 50 above its axis, hence the 45
    // degrees.
    p.GetParam(10072, &above, &pixel);
    EXPECT_NEAR(pixel.y, 0.0, 1e-6);
    CVVect4D right = converter->ConvertGCStoNVS(CVVect4D(10, 0, 100));
    p.GetParam(10072, &right, &pixel);
    EXPECT_GT(pixel.x, 100.0);

    // A depth map of 2 x 1: the first hit of a pixel lies that far along its ray.
    const float depth[2] = {120.0f, 0.0f};
    // The map is stretched over the view: each of its two cells covers 100 columns, so pixel (50,
    // 50) reads the left one, 120.
    int size[2] = {2, 1};
    EXPECT_EQ(p.SetParam(10074, const_cast<float*>(depth), size), 2);
    int at[2] = {50, 50};
    CVVect4D hit;
    EXPECT_EQ(p.GetParam(10077, at, &hit), 2);
    // The hit is in gantry space, measured from the camera at (0, 0, 150); the wide tolerance
    // allows for the map's floats.
    EXPECT_NEAR((hit - CVVect4D(0, 0, 150)).Magnitude(), 120.0, 1e-3);
    EXPECT_LT(hit.x, 0.0);
    // Column 400 lies beyond the 200 columns of the view, and the answer is the origin with w = 1.
    int outside[2] = {400, 50};
    p.GetParam(10077, outside, &hit);
    EXPECT_EQ(hit.x, 0.0);
    EXPECT_EQ(hit.w, 1.0);
    float copy[2] = {};
    EXPECT_EQ(p.GetParam(10074, copy, nullptr), 2);
    EXPECT_EQ(copy[0], 120.0f);
    // A position map frees the depth map; negative sizes are an empty map.
    const float cells[4] = {1, 2, 3, 0};
    int one[2] = {1, 1};
    // A position map has four floats per cell. Its cell is the hit itself, with no ray involved,
    // which is why z below is the stored 3.
    EXPECT_EQ(p.SetParam(10078, const_cast<float*>(cells), one), 2);
    EXPECT_EQ(p.GetParam(10074, copy, nullptr), 0);
    p.GetParam(10075, size, nullptr);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);
    p.GetParam(10077, at, &hit);
    EXPECT_EQ(hit.z, 3.0);
    int negative[2] = {-2, -3};
    // Negative sizes and a missing size both answer 0.
    EXPECT_EQ(p.SetParam(10074, const_cast<float*>(depth), negative), 0);
    EXPECT_EQ(p.SetParam(10074, const_cast<float*>(depth), nullptr), 0);
}

// Without a related view the conversions still answer 2 and overwrite the output, so a caller
// can't detect this state from the result.
TEST(CameraParamTest, ConversionsWithoutAViewAnswerTheOrigin)
{
    CV3DPerspectiveViewingParam p;
    CVVect4D in(0.3, 0.3, 0.3);
    CVVect4D out(5, 5, 5);
    EXPECT_EQ(p.GetParam(10072, &in, &out), 2);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.w, 1.0);
    int visible = 7;
    EXPECT_EQ(p.GetParam(10076, &in, &visible), 2);
    EXPECT_EQ(visible, 0);
}

TEST(CameraParamTest, StreamAnswersAndLayout)
{
    CV3DPerspectiveViewingParam p;
    double camera[9] = {1, 2, 3, 0, 0, -1, 0, 1, 0};
    p.SetParam(34003, camera, nullptr);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(p.SaveParam(&agent), 2);
    const std::vector<StreamElement> elements = ReadStreamWithStruct(file);
    // 5837 and 5838 are empty elements that bracket the camera. The position is three doubles, 24
    // bytes, while the two directions are four-component vectors of 32.
    const unsigned short tags[] = {5837, 34020, 34015, 10071, 10070, 34000, 34001, 34002, 5838};
    const unsigned int lengths[] = {0, 4, 4, 8, 8, 24, 32, 32, 0};
    ASSERT_EQ(elements.size(), std::size(tags));
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(elements[i].tag, tags[i]);
        EXPECT_EQ(elements[i].length, lengths[i]);
    }
    EXPECT_EQ(elements[1].values[0], 1.0);
    // The stream holds the field of view in radians.
    EXPECT_NEAR(elements[3].values[0], std::numbers::pi / 2, 1e-15);
    EXPECT_EQ(elements[5].values[2], 3.0);
    EXPECT_EQ(elements[6].values[2], -1.0);

    CV3DPerspectiveViewingParam back;
    CVPresentationStateAgent reader;
    reader.SetTarget(&file);
    // The opening tag has to be taken before LoadParam, which then reads up to the closing one and
    // answers -2.
    ASSERT_EQ(reader.GetNextTag(), 5837);
    EXPECT_EQ(back.LoadParam(&reader), -2);
    double position[3];
    back.GetParam(34000, position, nullptr);
    EXPECT_EQ(position[1], 2.0);

    struct Case {
        std::vector<unsigned short> tags;
        int result;
    };
    // No element at all gives -1. A stream that ends without the closing tag gives -3, and so does
    // the unknown tag 777.
    const Case cases[] = {{{}, -1}, {{34020}, -3}, {{34020, 777}, -3}, {{777}, -3}};
    for (const Case& c : cases) {
        CMemFile raw;
        CVPresentationStateAgent out;
        out.SetTarget(&raw);
        const int one = 1;
        for (unsigned short tag : c.tags)
            out.SaveElement(tag, tag == 777 ? 0 : 4, reinterpret_cast<const unsigned char*>(&one));
        CVPresentationStateAgent in;
        in.SetTarget(&raw);
        EXPECT_EQ(back.LoadParam(&in), c.result) << c.tags.size();
    }
}

TEST(CameraParamTest, XmlFlagsAreOneOnlyForTheIntegerOne)
{
    CV3DPerspectiveViewingParam p;
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = document->createElement(L"Camera");
    document->appendChild(root);
    IXMLDOMNodePtr node = root;
    ASSERT_EQ(p.SaveParam(&node), 2);
    // The XML keeps radians too, as text with six decimals: pi / 2 becomes 1.570796.
    EXPECT_EQ(GetChildText(node, L"FOV"), CString(L"1.570796"));
    EXPECT_EQ(GetChildText(node, L"CameraShow"), CString(L"1"));
    // "1x" begins with a 1 but is no integer, so it must load as 0 and not as its leading digit.
    SetNodeTextByXPath(node, L"CameraShow", L"1x", FALSE);
    SetNodeTextByXPath(node, L"CameraEnable", L"1", FALSE);
    SetNodeTextByXPath(node, L"CameraPos", L"4 5 6", FALSE);
    CV3DPerspectiveViewingParam back;
    ASSERT_EQ(back.LoadParam(&node), 2);
    int flag = -1;
    // Needed before 34015 can be read; it leaves the loaded 0 as it is.
    back.Valid(1);
    back.GetParam(34015, &flag, nullptr);
    EXPECT_EQ(flag, 0);
    back.GetParam(34020, &flag, nullptr);
    EXPECT_EQ(flag, 1);
    double position[3];
    back.GetParam(34000, position, nullptr);
    EXPECT_EQ(position[2], 6.0);
}
