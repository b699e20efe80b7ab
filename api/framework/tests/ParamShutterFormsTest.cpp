// The shutter drawn on a view: its shapes set from view coordinates, and its stream and XML
// forms read back as written, bad input refused without made-up points.
#include "Param2DFixture.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/render2d/VParamShutter.h"
#include "base/MemFile.h"
#include "xml/XMLDOMDocument.h"

#include <gtest/gtest.h>

namespace paramshutterformstest {

// Every parameter id in these tests is built here, so the scope, the two numbers beside the id and
// their order are kept in one place.
std::uint64_t ShutterId(unsigned int id)
{
    return CVParamIDGen::GenID(L"2D", 0, id, 3);
}

// The edges start at -1, so a GetParam that writes nothing shows as {-1, -1, -1, -1} and cannot
// pass for the {0, 0, 0, 0} of a shutter without a shape.
RECT Bounds(CVParamShutter& shutter)
{
    RECT bounds = {-1, -1, -1, -1};
    shutter.GetParam(ShutterId(corbant::kShutterBounds), &bounds, nullptr);
    return bounds;
}

// Gives the flag as GetParam wrote it, or -1 when it wrote none. The value goes in as an untyped
// pointer, so its target must fit the id: the polyline id gets a CVFreehandLine, the others a
// RECT.
int Flag(CVParamShutter& shutter, unsigned int id)
{
    int flag = -1;
    RECT unused;
    CVFreehandLine line;
    shutter.GetParam(ShutterId(id), id == corbant::kShutterPolyline ? static_cast<void*>(&line) : &unused, &flag);
    return flag;
}

void ExpectRect(const RECT& got, const RECT& want, const char* what)
{
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
}

// A shutter with every shape's values set, the polyline on.
void FillShutter(CVParamShutter& shutter)
{
    // Fixed columns: SD, four corners of four characters, two for the shape, eight blanks, eight
    // for the point count, then four for each x and y. The points are (10,12), (60,-7), (55,80)
    // and (9,40), so the bounds become 9, -7, 60, 80 and not the zeros in the corner fields.
    const CString text = L"1\\SD   0   0   0   0 2               4  10  12  60  -7  55  80   9  40\\";
    // A failed ASSERT_EQ leaves only this helper; the calling test still runs on.
    ASSERT_EQ(shutter.PrepareCLOBDataProcessing(text), 2);
}

} // namespace paramshutterformstest

// All steps share one shutter and build on each other: a shape is set while an earlier one is
// still on, which is what lets the flags show the switching. Reordering them changes what is
// tested.
TEST(ParamShutterFormsTest, ShapesFromViewCoordinatesSwitchEachOtherOff)
{
    using namespace paramshutterformstest;
    TestParamSet2D set(400, 400);
    TestParam2D& param = set.Param();
    param.SetImage(200, 200);
    param.SetGeometry(2.0, 0, 0, 0, 0);
    CVParamShutter& shutter = *param.GetShutter();
    // The expected corners come from the view's own conversion, so the test does not depend on
    // where the image sits in the view.
    const CPoint a = param.ConvertView2Image(CPoint(20, 30));
    const CPoint b = param.ConvertView2Image(CPoint(120, 90));

    RECT narrow = {20, 30, 24, 90}; // two image pixels wide
    // Four view pixels at scale 2 make two image pixels, too narrow, so the answer is 0 and the
    // flag stays off. The next rectangle is 100 by 60 in the view, 50 by 30 in the image, and is
    // taken with 2.
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterEllipse), &narrow, nullptr), 0);
    EXPECT_EQ(Flag(shutter, corbant::kShutterEllipse), 0);
    RECT drawn = {20, 30, 120, 90};
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterEllipse), &drawn, nullptr), 2);
    ExpectRect(Bounds(shutter), RECT{a.x, a.y, b.x, b.y}, "ellipse bounds");
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterRectangle), &drawn, nullptr), 2);
    EXPECT_EQ(Flag(shutter, corbant::kShutterEllipse), 0);
    EXPECT_EQ(Flag(shutter, corbant::kShutterRectangle), 1);

    CVFreehandLine one;
    one.AddPoint(20, 30, 0);
    // An answer of 2 does not prove that a shape was set: one point is accepted, yet the rectangle
    // stays on.
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterPolyline), &one, nullptr), 2);
    EXPECT_EQ(Flag(shutter, corbant::kShutterRectangle), 1) << "one point changes no flag";
    EXPECT_EQ(Flag(shutter, corbant::kShutterPolyline), -1) << "no points, nothing written";
    CVFreehandLine flat;
    flat.AddPoint(20, 30, 0);
    flat.AddPoint(120, 32, 0);
    // From y 30 to 32 the outline is one image pixel high and is refused. The refusal also clears
    // the bounds that the rectangle had left.
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterPolyline), &flat, nullptr), 0);
    ExpectRect(Bounds(shutter), RECT{0, 0, 0, 0}, "refused polyline");
    // A right triangle spanning the same area as the drawn rectangle, so the bounds must again be
    // a and b.
    CVFreehandLine outline;
    outline.AddPoint(20, 30, 0);
    outline.AddPoint(120, 30, 0);
    outline.AddPoint(120, 90, 0);
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterPolyline), &outline, nullptr), 2);
    EXPECT_EQ(Flag(shutter, corbant::kShutterRectangle), 0);
    EXPECT_EQ(Flag(shutter, corbant::kShutterPolyline), 1);
    ExpectRect(Bounds(shutter), RECT{a.x, a.y, b.x, b.y}, "polyline bounds");
    CVFreehandLine back;
    int on = 0;
    ASSERT_EQ(shutter.GetParam(ShutterId(corbant::kShutterPolyline), &back, &on), 2);
    ASSERT_EQ(back.GetNumPoint(), 3);
    // Points are handed back in view coordinates. They pass through whole image pixels on the way,
    // hence the tolerance of one view pixel instead of equality.
    const CPoint corner = param.ConvertImage2View(CPoint(b.x, b.y));
    EXPECT_NEAR(back.GetPointAt(2).x, corner.x, 1.0);
    EXPECT_NEAR(back.GetPointAt(2).y, corner.y, 1.0);
    // Switching off has its own id and needs no value, while a null value under the polyline id is
    // refused.
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterPolylineOff), nullptr, nullptr), 2);
    EXPECT_EQ(Flag(shutter, corbant::kShutterPolyline), 0);
    EXPECT_EQ(shutter.SetParam(ShutterId(corbant::kShutterPolyline), nullptr, nullptr), 0);
}

TEST(ParamShutterFormsTest, StreamFormRoundTripsAndRefusesPointsBeyondTheirCount)
{
    using namespace paramshutterformstest;
    CVParamShutter written(nullptr);
    FillShutter(written);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(written.SaveParam(&agent), 2);
    // A foreign tag behind the shutter: LoadParam reads one tag past its own closing tag and
    // returns it, so a caller can carry on from there.
    agent.SaveElement(777, 0, nullptr);

    CVParamShutter read(nullptr);
    FillShutter(read); // what it held before is replaced, not appended to
    CVPresentationStateAgent reader;
    reader.SetTarget(&file);
    // The caller takes the opening tag and LoadParam starts behind it, which is why the hand-made
    // streams below begin without 5807.
    EXPECT_EQ(reader.GetNextTag(), 5807);
    EXPECT_EQ(read.LoadParam(&reader), 777);
    EXPECT_EQ(read.FormatRecord(), written.FormatRecord());
    ExpectRect(Bounds(read), Bounds(written), "bounds");

    // Hand-made streams: points without a count are skipped; a count beyond the element
    // reads only what it holds.
    struct Element {
        unsigned short tag;
        std::vector<int> values;
    };
    // The count has to come before the points. Four values are two pairs: with no count none is
    // kept, with a count of 9 both are, and with a count of 1 only (10,20).
    const std::vector<Element> streams[] = {
        {{31098, {1}}, {corbant::kShutterPolyline, {10, 20, 30, 40}}, {5808, {}}},
        {{31098, {1}}, {31097, {9}}, {corbant::kShutterPolyline, {10, 20, 30, 40}}, {5808, {}}},
        {{31098, {1}}, {31097, {1}}, {corbant::kShutterPolyline, {10, 20, 30, 40}}, {5808, {}}},
    };
    const int expectedPoints[] = {0, 2, 1};
    for (size_t s = 0; s < std::size(streams); ++s) {
        CMemFile raw;
        CVPresentationStateAgent out;
        out.SetTarget(&raw);
        for (const Element& e : streams[s])
            out.SaveElement(e.tag, static_cast<unsigned int>(4 * e.values.size()),
                            reinterpret_cast<const unsigned char*>(e.values.data()));
        CVParamShutter shutter(nullptr);
        CVPresentationStateAgent in;
        in.SetTarget(&raw);
        // Nothing follows the closing 5808, so there is no next tag to return and the answer is -1
        // even though the load went through.
        EXPECT_EQ(shutter.LoadParam(&in), -1) << s;
        const CString record = shutter.FormatRecord();
        CString count;
        count.Format(L"%8d", expectedPoints[s]);
        // The count starts at 28: 2 characters for SD, 16 for the corners, 2 for the shape and 8
        // blanks.
        EXPECT_EQ(record.Mid(28, 8), count) << s;
    }
    // The cast picks the stream overload over the void* one used for XML. Saving reports failure
    // with 0, loading with -1, because its result is a tag.
    EXPECT_EQ(read.SaveParam(static_cast<CVPresentationStateAgent*>(nullptr)), 0);
    EXPECT_EQ(read.LoadParam(static_cast<CVPresentationStateAgent*>(nullptr)), -1);
}

TEST(ParamShutterFormsTest, XmlFormRoundTripsAndRefusesACountWithoutPairs)
{
    using namespace paramshutterformstest;
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = document->createElement(L"Shutter");
    document->appendChild(root);
    // The XML overloads take void* and cannot check the type, so the address passed must be that
    // of an IXMLDOMNodePtr, not of the element pointer.
    IXMLDOMNodePtr node = root;
    CVParamShutter written(nullptr);
    FillShutter(written);
    ASSERT_EQ(written.SaveParam(&node), 2);
    // Points are stored flat as x|y| with a closing bar; the left bound of 9 is the smallest x
    // among 10, 60, 55 and 9.
    EXPECT_EQ(root->selectSingleNode(L"PolyLinePoint")->Gettext(), CString(L"10|12|60|-7|55|80|9|40|"));
    EXPECT_EQ(root->selectSingleNode(L"PolyLinePtCnt")->Gettext(), CString(L"4"));
    EXPECT_EQ(root->selectSingleNode(L"ShutterAreaLeft")->Gettext(), CString(L"9"));
    EXPECT_EQ(root->GetfirstChild()->GetnodeName(), CString(L"EllipseOn"));

    CVParamShutter read(nullptr);
    FillShutter(read);
    EXPECT_EQ(read.LoadParam(&node), 2);
    EXPECT_EQ(read.FormatRecord(), written.FormatRecord());
    ExpectRect(Bounds(read), Bounds(written), "bounds");

    root->selectSingleNode(L"PolyLinePtCnt")->Puttext(L"1000000000");
    root->selectSingleNode(L"PolyLinePoint")->Puttext(L"3|4|5");
    // The text limits the points, not the count: "3|4|5" holds one whole pair, the 5 has no
    // partner, and only (3,4) is kept while the answer is 0.
    EXPECT_EQ(read.LoadParam(&node), 0);
    EXPECT_EQ(read.FormatRecord().Mid(28), CString(L"       1   3   4\\"));
    root->selectSingleNode(L"PolyLinePoint")->Puttext(L"");
    EXPECT_EQ(read.LoadParam(&node), 0);
    EXPECT_EQ(read.FormatRecord().Mid(28, 8), CString(L"       0"));
    EXPECT_EQ(read.LoadParam(static_cast<void*>(nullptr)), 0);
    // A valid address of an empty node pointer is refused just like a null address.
    IXMLDOMNodePtr none;
    EXPECT_EQ(read.SaveParam(&none), 0);
}

TEST(ParamShutterFormsTest, RecordsKeepTheirSignAndShortOnesAreRefused)
{
    using namespace paramshutterformstest;
    const CString tail = L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";
    struct Case {
        const char* name;
        CString text;
        int answer;
        RECT bounds;
        int ellipse;
    };
    // In the short records the next section, AR, also holds numbers; they must not be taken as the
    // missing corner or points. A count of 99 with two pairs present still answers 2 and keeps the
    // two. -1234 needs five characters instead of four and shifts all that follows by one.
    const Case cases[] = {
        {"signed corners", L"1\\SD  -5-1234 110 120 1" + tail, 2, {-5, -1234, 110, 120}, 1},
        {"short record", L"1\\SD  10  20 110\\AR   1   2   3   4 0       0|", 0, {0, 0, 0, 0}, 0},
        {"letters in a field", L"1\\SD  1x  20 110 120 1" + tail, 0, {0, 0, 0, 0}, 0},
        {"polyline count beyond its points", L"1\\SD   0   0   0   0 2              99   5   6  50   7\\", 2,
         {5, 6, 50, 7}, 0},
        {"polyline without points", L"1\\SD   0   0   0   0 2               3\\AR   1   2   3", 0, {0, 0, 0, 0}, 0},
        {"no shutter", L"1\\SDREMOVE\\AR   1   2   3   4 0       0", 2, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVParamShutter shutter(nullptr);
        EXPECT_EQ(shutter.PrepareCLOBDataProcessing(c.text), c.answer);
        ExpectRect(Bounds(shutter), c.bounds, c.name);
        EXPECT_EQ(Flag(shutter, corbant::kShutterEllipse), c.ellipse);
    }
    // Formatting gives back the text that was read, without the leading "1\".
    CVParamShutter signedShape(nullptr);
    ASSERT_EQ(signedShape.PrepareCLOBDataProcessing(cases[0].text), 2);
    EXPECT_EQ(signedShape.FormatRecord(), CString(L"SD  -5-1234 110 120 1") + tail);
}
