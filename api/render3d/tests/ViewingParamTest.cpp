// The 3D viewing parameter: the zoom floor, presets, pan and viewport, zoom to fit, the extents of
// a related volume, and both stored forms (the stream decoded by Python's struct, and the XML
// text), with elements longer or shorter than their members.
#include "ParamFixture.h"
#include "StreamOracle.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/V3DViewingParam.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A failed read is recorded with its id, but the test goes on with a default matrix.
CVMatrix4D GetMatrix(CV3DViewingParam& p, unsigned int id)
{
    CVMatrix4D m;
    EXPECT_EQ(p.GetParam(id, &m, nullptr), 2) << id;
    return m;
}

double Zoom(CV3DViewingParam& p)
{
    double zoom = 0.0;
    EXPECT_EQ(p.GetParam(10101, &zoom, nullptr), 2);
    return zoom;
}

// A tolerance of 0 asks for exact equality, as the stream round trip does.
void ExpectMatrixNear(const CVMatrix4D& a, const CVMatrix4D& b, double tolerance = 1e-12)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << r << "," << c;
}

CVMatrix4D RotationAboutX90()
{
    CVMatrix4D m;
    m.Rotate(0, 90.0);
    return m;
}

// The document is handed out through the reference so that the caller holds it while working on
// the node.
IXMLDOMNodePtr NewNode(IXMLDOMDocumentPtr& document)
{
    document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = document->createElement(L"Viewing3D");
    document->appendChild(root);
    return root;
}

} // namespace

TEST(ViewingParamTest, NewParameterLooksTurnedAboutXAndClampsZoomAtOneTenth)
{
    CV3DViewingParam p;
    EXPECT_DOUBLE_EQ(Zoom(p), 1.0);
    ExpectMatrixNear(GetMatrix(p, 10055), RotationAboutX90());
    // The sevens show that the getter really writes the zeros of a parameter without a viewport.
    int size[2] = {7, 7};
    EXPECT_EQ(p.GetParam(10104, size, nullptr), 2);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);

    // A positive zoom below the floor is raised to 0.1 and still answered with 2, unlike the
    // refused values further down.
    double k = 0.05;
    EXPECT_EQ(p.SetParam(10101, &k, nullptr), 2);
    EXPECT_NEAR(Zoom(p), 0.1, 1e-12);
    k = 3.0;
    p.SetParam(10101, &k, nullptr);
    // Id 10106 sets the zoom as well: after 3.0 a factor would have given 6.0.
    k = 2.0;
    EXPECT_EQ(p.SetParam(10106, &k, nullptr), 2);
    EXPECT_NEAR(Zoom(p), 2.0, 1e-12);
    // A zoom of nothing (or no number) would leave no way back: refused.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(p.SetParam(10101, &bad, nullptr), 0);
        EXPECT_EQ(p.SetParam(10106, &bad, nullptr), 0);
    }
    EXPECT_NEAR(Zoom(p), 2.0, 1e-12);
}

TEST(ViewingParamTest, ViewportPanPresetsAndTheQuietAnswer)
{
    CV3DViewingParam p;
    int size[2] = {512, 512};
    EXPECT_EQ(p.SetParam(10104, size, nullptr), 2);
    // 10051 is the viewport matrix times 10053, so multiplying by the inverse of 10053 leaves the
    // viewport alone. Its offset is the middle pixel, (512 - 1) / 2 = 255.5.
    const CVMatrix4D viewport = GetMatrix(p, 10051) * GetMatrix(p, 10053).Inverse();
    EXPECT_NEAR(viewport.m[0][3], 255.5, 1e-9);
    EXPECT_NEAR(viewport.m[1][3], 255.5, 1e-9);

    int pan[2] = {10, -4};
    int quiet = 0;
    // A zero passed as p2 turns the answer into 0, although the pan is stored; here 0 does not
    // mean refusal.
    EXPECT_EQ(p.SetParam(10102, pan, &quiet), 0);
    int read[2] = {};
    p.GetParam(10102, read, nullptr);
    EXPECT_EQ(read[0], 10);
    EXPECT_EQ(read[1], -4);

    double k = 1.5;
    p.SetParam(10101, &k, nullptr);
    int preset = 5;
    // Preset 5 replaces the rotation with the identity and leaves zoom and pan alone.
    EXPECT_EQ(p.SetParam(10057, &preset, nullptr), 2);
    ExpectMatrixNear(GetMatrix(p, 10055), CVMatrix4D());
    EXPECT_NEAR(Zoom(p), 1.5, 1e-12);
    p.GetParam(10102, read, nullptr);
    EXPECT_EQ(read[0], 15); // the pan was scaled with the zoom that followed it
    preset = 7;
    EXPECT_EQ(p.SetParam(10057, &preset, nullptr), 0);
    // Preset 2: 90 about x, then 90 about y; sagittal.
    preset = 2;
    p.SetParam(10057, &preset, nullptr);
    CVMatrix4D expected;
    expected.Rotate(0, 90.0);
    expected.Rotate(1, 90.0);
    ExpectMatrixNear(GetMatrix(p, 10055), expected);

    // Ids that read p2 want it; 10054 wants a row 0..3; 34003 without p2 and unknown ids do nothing.
    CVVect4D axis(0, 0, 1);
    double angle = 10.0;
    int row = 4;
    // Taken before the refused calls, so that the comparison at the end shows that none of them
    // moved the view.
    const CVMatrix4D before = GetMatrix(p, 10053);
    EXPECT_EQ(p.SetParam(10103, &angle, nullptr), 0);
    EXPECT_EQ(p.SetParam(10105, &angle, nullptr), 0);
    EXPECT_EQ(p.SetParam(10054, &axis, &row), 0);
    double camera[10] = {};
    EXPECT_EQ(p.SetParam(34003, camera, nullptr), 0);
    EXPECT_EQ(p.SetParam(12345, &angle, nullptr), 0);
    EXPECT_EQ(p.GetParam(12345, &angle, nullptr), 0);
    EXPECT_EQ(p.GetParam(10800, camera, nullptr), 0);
    ExpectMatrixNear(GetMatrix(p, 10053), before);
}

TEST(ViewingParamTest, TruncatedPanAndZoomToFitFromStoredExtents)
{
    CV3DViewingParam p;
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr node = NewNode(document);
    ASSERT_EQ(p.SaveParam(&node), 2);
    // The stored text is rows of "%e %e %e %e ", ending in a blank.
    const CString viewport = GetChildText(node, L"Viewport");
    EXPECT_EQ(viewport.Left(53), CString(L"1.000000e+00 0.000000e+00 0.000000e+00 0.000000e+00 0"));
    EXPECT_EQ(viewport.Right(1), CString(L" "));

    // The last column holds the pan. Read as integers it is cut towards zero: -3.7 gives -3 and
    // 2.9 gives 2.
    SetNodeTextByXPath(node, L"Transform", L"1 0 0 -3.7 0 1 0 2.9 0 0 1 0 0 0 0 1", FALSE);
    // The window size follows from the centre, 2 * 255.5 + 1 = 512 by 2 * 127.5 + 1 = 256, which
    // the fit below uses.
    SetNodeTextByXPath(node, L"Viewport", L"1 0 0 255.5 0 1 0 127.5 0 0 1 0 0 0 0 1", FALSE);
    SetNodeTextByXPath(node, L"UMinMax", L"0 200", FALSE);
    SetNodeTextByXPath(node, L"VMinMax", L"0 50", FALSE);
    ASSERT_EQ(p.LoadParam(&node), 2);
    int pan[2] = {};
    p.GetParam(10102, pan, nullptr);
    EXPECT_EQ(pan[0], -3);
    EXPECT_EQ(pan[1], 2);
    EXPECT_EQ(p.SetParam(10460, nullptr, nullptr), 2);
    // The tighter direction decides: 512 / 200 = 2.56 against 256 / 50 = 5.12, so the zoom is 0.8
    // * 2.56 = 2.048.
    EXPECT_NEAR(Zoom(p), 0.8 * std::min(512.0 / 200.0, 256.0 / 50.0), 1e-12);

    // An extent of no width offers nothing to divide by: the fit still answers 2 but leaves the
    // zoom as it was.
    SetNodeTextByXPath(node, L"UMinMax", L"3 3", FALSE);
    // A matrix text of fewer than sixteen numbers is not taken.
    SetNodeTextByXPath(node, L"Transform", L"1 2 3", FALSE);
    ASSERT_EQ(p.LoadParam(&node), 2);
    const double zoom = Zoom(p);
    EXPECT_EQ(p.SetParam(10460, nullptr, nullptr), 2);
    EXPECT_DOUBLE_EQ(Zoom(p), zoom);
    IXMLDOMNodePtr none;
    EXPECT_EQ(p.SaveParam(&none), 0);
    EXPECT_EQ(p.LoadParam(static_cast<void*>(nullptr)), 0);
}

TEST(ViewingParamTest, ExtentsAndSpacingOfTheRelatedVolume)
{
    VolumeRelation relation(64, 48, 20, 0.7, 1.0);
    CV3DViewingParam p;
    relation.Relate(&p);
    // A new parameter is turned 90 degrees about x, which would exchange the v and w extents;
    // preset 5 lines the view up with the volume first.
    int preset = 5;
    p.SetParam(10057, &preset, nullptr);
    CVPoint2D<double> u;
    CVPoint2D<double> v;
    CVPoint2D<double> w;
    p.GetParam(32005, &u, nullptr);
    p.GetParam(32006, &v, nullptr);
    p.GetParam(32007, &w, nullptr);
    // Axial: the box spans its voxel counts in x and y, its slices times the z ratio in depth.
    EXPECT_NEAR(u.y - u.x, 63.0, 1e-9);
    EXPECT_NEAR(v.y - v.x, 47.0, 1e-9);
    EXPECT_NEAR(w.y - w.x, 19.0 / 0.7, 1e-9);
    double spacing[2] = {};
    EXPECT_EQ(p.GetParam(10800, spacing, nullptr), 2);
    EXPECT_DOUBLE_EQ(spacing[0], 0.7);
    EXPECT_DOUBLE_EQ(spacing[1], 0.7);
}

TEST(ViewingParamTest, StreamHoldsTheMatricesAndExtentsAsStructReadsThem)
{
    CV3DViewingParam p;
    int size[2] = {101, 57};
    p.SetParam(10104, size, nullptr);
    double angle = 30.0;
    int axis = 1;
    // The turn about y makes the matrix unsymmetric, so a stream written column by column would
    // not pass.
    p.SetParam(10105, &angle, &axis);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(p.SaveParam(&agent), 2);
    const std::vector<StreamElement> elements = ReadStreamWithStruct(file);
    const unsigned short tags[] = {5837, 10051, 10052, 10053, 10104, 32005, 32006, 32007, 5838};
    // Must be an assertion: the loops and indices below rely on nine elements, and a failed script
    // yields none.
    ASSERT_EQ(elements.size(), std::size(tags));
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i].tag, tags[i]);
    const CVMatrix4D viewing = GetMatrix(p, 10051);
    ASSERT_EQ(elements[1].values.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(elements[1].values[static_cast<size_t>(i)], viewing.m[i / 4][i % 4]);
    // In the stream, 10104 is the whole viewport matrix row by row, not the integer pair SetParam
    // takes. Entries 3 and 7 are the offsets (101 - 1) / 2 = 50 and (57 - 1) / 2 = 28.
    EXPECT_DOUBLE_EQ(elements[4].values[3], 50.0);
    EXPECT_DOUBLE_EQ(elements[4].values[7], 28.0);

    CV3DViewingParam back;
    CVPresentationStateAgent reader;
    reader.SetTarget(&file);
    // The start tag has to be consumed by the caller before LoadParam, which reads on from there.
    // It answers -1 because no tag follows the end tag.
    ASSERT_EQ(reader.GetNextTag(), 5837);
    EXPECT_EQ(back.LoadParam(&reader), -1);
    ExpectMatrixNear(GetMatrix(back, 10051), viewing, 0.0);
}

TEST(ViewingParamTest, StreamElementsAreReadNoFurtherThanTheirMembers)
{
    // Transform as 16 doubles plus 9 bytes more, a short UMinMax, then the end and another start.
    std::vector<double> transform(16, 0.0);
    // Steps of five walk the diagonal of the 4 by 4 matrix.
    for (int i = 0; i < 4; ++i)
        transform[static_cast<size_t>(5 * i)] = 2.0;
    std::vector<unsigned char> oversize(reinterpret_cast<unsigned char*>(transform.data()),
                                        reinterpret_cast<unsigned char*>(transform.data()) + 128);
    // This makes 137 bytes for a member of 128: the first 128 are taken and the other 9 skipped.
    oversize.insert(oversize.end(), 9, 0xAB);
    const double shortExtent = 5.0;
    const double extent[2] = {1.0, 9.0};
    CMemFile file;
    CVPresentationStateAgent out;
    out.SetTarget(&file);
    out.SaveElement(10053, static_cast<unsigned int>(oversize.size()), oversize.data());
    // Eight bytes cannot fill a member of two doubles, so the element is dropped whole rather than
    // setting only the first one.
    out.SaveElement(32005, 8, reinterpret_cast<const unsigned char*>(&shortExtent));
    out.SaveElement(32006, 16, reinterpret_cast<const unsigned char*>(extent));
    out.SaveElement(5838, 0, nullptr);
    // This tag comes after the end tag 5838; LoadParam returns it so that the caller can go on
    // with the next block.
    out.SaveElement(5893, 0, nullptr);

    CV3DViewingParam p;
    CVPoint2D<double> before;
    p.GetParam(32005, &before, nullptr);
    CVPresentationStateAgent in;
    in.SetTarget(&file);
    EXPECT_EQ(p.LoadParam(&in), 5893);
    EXPECT_DOUBLE_EQ(GetMatrix(p, 10053).m[1][1], 2.0);
    CVPoint2D<double> u;
    CVPoint2D<double> v;
    p.GetParam(32005, &u, nullptr);
    p.GetParam(32006, &v, nullptr);
    EXPECT_EQ(u.x, before.x);
    EXPECT_EQ(u.y, before.y);
    // Reaching this value shows that the reader was still in step after the oversized and the
    // short element.
    EXPECT_EQ(v.y, 9.0);

    // A length that claims more than the stream holds ends the reading without a crash.
    CMemFile forged;
    CVPresentationStateAgent bad;
    bad.SetTarget(&forged);
    const unsigned char head[] = {0x45, 0x27, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    forged.Write(head, sizeof head);
    CVPresentationStateAgent badIn;
    badIn.SetTarget(&forged);
    EXPECT_EQ(p.LoadParam(&badIn), -1);
    // The parameter still holds the diagonal of 2.0 from the load above, so the broken stream has
    // not overwritten it.
    EXPECT_DOUBLE_EQ(GetMatrix(p, 10053).m[1][1], 2.0);
}
