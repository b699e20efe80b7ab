// The display shutters and VOI choices of a DICOM header made with dump2dcm.
#include "DcmTestSession.h"
#include "Param2DFixture.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/ShutterParamIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VParamShutter.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A header of the given shutter lines, or an empty path when dump2dcm refuses.
std::filesystem::path MakeHeader(const std::string& name, const std::vector<std::string>& lines)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "shutters";
    std::filesystem::create_directories(folder);
    const std::filesystem::path dump = folder / (name + ".txt");
    const std::filesystem::path file = folder / (name + ".dcm");
    std::ofstream out(dump);
    // The header needs a SOP class and an instance UID of its own. The length of the name serves
    // as the last UID part because it is always digits: "both" gives 1.2.3.4. Names of equal
    // length share a UID.
    out << "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]\n(0008,0018) UI [1.2.3." << name.size() << "]\n";
    for (const std::string& line : lines)
        out << line << "\n";
    // Closing flushes the dump to disk before the tool, a separate program, reads it.
    out.close();
    if (testkit::RunTool("dump2dcm " + testkit::Quote(dump) + " " + testkit::Quote(file), nullptr) != 0)
        return {};
    return file;
}

} // namespace

TEST(Param2DShutterTest, ShutterShapesBecomeTheInstancesShuttersOnce)
{
    DcmTestSession session(L"SHUTTER_TEST");
    ASSERT_TRUE(session.Started());
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // The first number is the shape: 0 circle, 1 rectangle, 2 polygon, 3 bitmap. Then come
        // left, top, right and bottom, the vertices and the bitmap's pixels. Shutters are expected
        // in the order in which the header names their shapes.
        std::vector<_DICOM_SHUTTER> expected;
    };
    // The circle at row 64, column 80 with radius 30 is expected as left 110, top 94, right 50,
    // bottom 34, so its left and top are the larger edges. The overlay origin 3\5 is row, column
    // from 1 and becomes top 2, left 4; 8 columns and 2 rows then end at 12 and 4. Its word 81ff
    // is read from the lowest bit: eight ones, then 1, six zeros and 1. A 64 by 64 overlay needs
    // 512 bytes, so two bytes yield no shutter, just as a missing edge, a zero radius or equal
    // left and right edges do.
    const std::vector<Case> cases = {
        {"both",
         {"(0018,1600) CS [RECTANGULAR\\CIRCULAR]", "(0018,1602) IS [10]", "(0018,1604) IS [200]",
          "(0018,1606) IS [20]", "(0018,1608) IS [150]", "(0018,1610) IS [64\\80]", "(0018,1612) IS [30]"},
         {_DICOM_SHUTTER{1, 10, 20, 200, 150}, _DICOM_SHUTTER{0, 110, 94, 50, 34}}},
        {"radius0", {"(0018,1600) CS [CIRCULAR]", "(0018,1610) IS [64\\80]", "(0018,1612) IS [0]"}, {}},
        {"nolower", {"(0018,1600) CS [RECTANGULAR]", "(0018,1602) IS [10]", "(0018,1604) IS [200]", "(0018,1606) IS [20]"}, {}},
        {"empty", {"(0018,1600) CS [RECTANGULAR]", "(0018,1602) IS [50]", "(0018,1604) IS [50]", "(0018,1606) IS [1]",
                   "(0018,1608) IS [9]"}, {}},
        // Vertices are (row, column) pairs; the shape keeps (column, row) and the box around them.
        {"polygon", {"(0018,1600) CS [POLYGONAL]", "(0018,1620) IS [1\\1\\5\\5\\1\\9]"},
         {_DICOM_SHUTTER{2, 1, 1, 9, 5, {1, 1, 5, 5, 9, 1}, {}}}},
        // A dangling last value is dropped; two whole pairs make no polygon.
        {"oddpolygon", {"(0018,1600) CS [POLYGONAL]", "(0018,1620) IS [1\\1\\5\\5\\1]"}, {}},
        {"threeshapes",
         {"(0018,1600) CS [RECTANGULAR\\POLYGONAL\\CIRCULAR]", "(0018,1602) IS [10]", "(0018,1604) IS [200]",
          "(0018,1606) IS [20]", "(0018,1608) IS [150]", "(0018,1610) IS [64\\80]", "(0018,1612) IS [30]",
          "(0018,1620) IS [2\\3\\40\\3\\40\\60]"},
         {_DICOM_SHUTTER{1, 10, 20, 200, 150}, _DICOM_SHUTTER{2, 3, 2, 60, 40, {3, 2, 3, 40, 60, 40}, {}},
          _DICOM_SHUTTER{0, 110, 94, 50, 34}}},
        {"bitmap",
         {"(0018,1600) CS [BITMAP]", "(0018,1623) US 24576", "(6000,0010) US 2", "(6000,0011) US 8",
          "(6000,0050) SS 3\\5", "(6000,0100) US 1", "(6000,0102) US 0", "(6000,3000) OW 81ff"},
         {_DICOM_SHUTTER{3, 4, 2, 12, 4, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1}}}},
        {"bitmapnodata",
         {"(0018,1600) CS [BITMAP]", "(0018,1623) US 24576", "(6000,0010) US 2", "(6000,0011) US 8",
          "(6000,0100) US 1"},
         {}},
        {"bitmapshort",
         {"(0018,1600) CS [BITMAP]", "(0018,1623) US 24576", "(6000,0010) US 64", "(6000,0011) US 64",
          "(6000,0100) US 1", "(6000,3000) OW 81ff"},
         {}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = MakeHeader(c.name, c.lines);
        ASSERT_FALSE(file.empty()) << c.name;
        // Header, instance and parameter object are new for each case, so the shutters of one
        // header cannot be counted with those of the next.
        CDcmObject header;
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS) << c.name;
        ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS) << c.name;
        CVDataInstanceInfo instance;
        TestParam2D param;
        param.ReadDCMShutters(&header, &instance);
        param.ReadDCMShutters(&header, &instance); // the header is read once per instance
        const auto& got = instance.GetDICOMShutters();
        // A second reading that added the shapes again would show here, with four shutters instead
        // of two for "both". The assertion also keeps the index below inside both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->shape, c.expected[i].shape) << c.name;
            EXPECT_EQ(got[i]->left, c.expected[i].left) << c.name;
            EXPECT_EQ(got[i]->top, c.expected[i].top) << c.name;
            EXPECT_EQ(got[i]->right, c.expected[i].right) << c.name;
            EXPECT_EQ(got[i]->bottom, c.expected[i].bottom) << c.name;
            // Vertices are one flat list of column, row pairs: the header's 2\3\40\3\40\60 becomes
            // 3, 2, 3, 40, 60, 40. The list stays empty for the other shapes.
            EXPECT_EQ(got[i]->vertices, c.expected[i].vertices) << c.name;
            // The bitmap holds one entry per pixel, row after row, not packed bits.
            EXPECT_EQ(got[i]->bitmap, c.expected[i].bitmap) << c.name;
        }
    }
}

TEST(Param2DShutterTest, WindowTriplesOfTheHeaderBecomeVOIEntries)
{
    DcmTestSession session(L"VOI_TEST");
    ASSERT_TRUE(session.Started());
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Each pair is window centre, then width; the explanation at the same index belongs to it.
        std::vector<std::pair<int, int>> windows;
        std::vector<std::wstring> explanations;
    };
    // An explanation counts as part of the triple: "none" has a centre and a width but no
    // explanation, and so gives no entry. In "short" the third centre has no width, which drops
    // the third explanation too.
    const std::vector<Case> cases = {
        {"triples", {"(0028,1050) DS [40\\400]", "(0028,1051) DS [80\\1500]", "(0028,1055) LO [SOFT\\BONE]"},
         {{40, 80}, {400, 1500}}, {L"SOFT", L"BONE"}},
        // The triples stop at the first missing value.
        {"short", {"(0028,1050) DS [40\\400\\-600]", "(0028,1051) DS [80\\1500]", "(0028,1055) LO [A\\B\\C]"},
         {{40, 80}, {400, 1500}}, {L"A", L"B"}},
        {"none", {"(0028,1050) DS [40]", "(0028,1051) DS [80]"}, {}, {}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = MakeHeader(c.name, c.lines);
        ASSERT_FALSE(file.empty()) << c.name;
        CDcmObject header;
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        ASSERT_EQ(header.Open(CString(file.wstring().c_str())), DCM_SUCCESS) << c.name;
        ASSERT_EQ(header.ReadFile(*app), DCM_SUCCESS) << c.name;
        TestParam2D param;
        // The entries are kept in the presentation state record, so reading before one is set must
        // return 0. The same header is read again below once the record is there.
        EXPECT_EQ(param.ReadVOIFromHeader(&header), 0) << "no record, no list";
        param.SetPresentationState(std::make_unique<CXGSPSInfo>());
        EXPECT_EQ(param.ReadVOIFromHeader(&header), static_cast<int>(c.windows.size())) << c.name;
        const std::vector<GSPS_VOILUT>& list = param.PresentationState().m_voiLuts;
        ASSERT_EQ(list.size(), c.windows.size()) << c.name;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].nWindowCenter, c.windows[i].first) << c.name;
            EXPECT_EQ(list[i].nWindowWidth, c.windows[i].second) << c.name;
            // Wrapping the text in a wstring compares the characters and not the pointers.
            EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(list[i].strExplanation)), c.explanations[i]) << c.name;
        }
    }
}

// The shutter record of the image's annotation text, in turn on one image: a shutter made for an
// earlier text still takes a later text without a record, so no earlier shape outlives its text.
TEST(Param2DShutterTest, TheAnnotationTextsShutterRecordBoundsTheFitAndALaterTextClearsIt)
{
    // The four numbers after SD, each right-aligned in four characters, are the left, top, right
    // and bottom edges that the ellipse row expects back.
    const CString ellipse =
        CString(L"1\\SD  10  20 110 120 1") + L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";
    // As a vector, all four edges are compared in one check and printed together when they differ.
    const auto corners = [](const RECT& r) { return std::vector<long>{r.left, r.top, r.right, r.bottom}; };
    // The order of the rows matters, since each starts from what the row before left behind. An
    // empty text after the ellipse leaves its bounds in place, while the short text resets the
    // bounds to zero and the fit to the whole 200 by 150 image.
    const struct {
        const char* name;
        CString text;
        std::vector<long> fit; // empty: a text-less image keeps the fit it had
        std::vector<long> bounds;
    } cases[] = {
        {"a text too short for a record", L"1\\SD", {0, 0, 200, 150}, {0, 0, 0, 0}},
        {"no text", L"", {}, {0, 0, 0, 0}},
        {"an ellipse", ellipse, {10, 20, 110, 120}, {10, 20, 110, 120}},
        {"no text after the ellipse", L"", {}, {10, 20, 110, 120}},
        {"a short text after the ellipse", L"1\\SD", {0, 0, 200, 150}, {0, 0, 0, 0}},
    };
    // One object serves all rows; a new one for each would hide a shape that outlives its text.
    TestParam2D param;
    param.SetImage(200, 150);
    param.SetFitToShutter(1);
    for (const auto& c : cases) {
        param.SetAnnotationText(c.text);
        // The update has to follow the new text and come before both checks, which look at its
        // result.
        ASSERT_EQ(param.UpdateShutter(), 2) << c.name;
        if (!c.fit.empty())
            EXPECT_EQ(corners(param.FitShutterBounds()), c.fit) << c.name;
        // Starting from -1 makes a call that leaves the rectangle untouched fail, even in the rows
        // that expect all zeros.
        RECT bounds = {-1, -1, -1, -1};
        ASSERT_EQ(param.GetShutter()->GetParam(corbant::kShutterBounds, &bounds, nullptr), 2) << c.name;
        EXPECT_EQ(corners(bounds), c.bounds) << c.name;
    }
}
