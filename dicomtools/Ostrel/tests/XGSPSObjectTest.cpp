// Reading presentation states into the presentation record: objects made by dcmpsmk from
// images, hand-made objects for the reference rules, the shutter masks, annotations and
// displayed areas, an image's own presentation values, and bad input.
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"

#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ostrel_test;

// MakeImage writes this UID into the test image, and the default argument of Apply repeats it as a
// wide literal. The two must stay equal, or references built with Ref(kImageUID) no longer match
// the image being applied.
constexpr const char* kImageUID = "1.2.826.0.1.3680043.9.7431.5.1";

// Wraps dump lines as one sequence item. The closing delimiter ends the item, so no byte length
// has to be worked out. Each line passed in must end with its own newline, since nothing is
// inserted before the delimiter.
std::string Item(const std::string& lines)
{
    return "(fffe,e000) na (Item with undefined length #=1)\n" + lines + "(fffe,e00d) na (ItemDelimitationItem)\n";
}

// Joins items into a sequence in dump syntax. The result is itself a run of complete lines, so it
// can be put inside another item, as the annotation tests do. The #=1 is fixed text whatever the
// number of items; the sequence delimiter marks the end.
std::string Seq(const std::string& tag, const std::vector<std::string>& items)
{
    std::string text = "(" + tag + ") SQ (Sequence with undefined length #=1)\n";
    for (const std::string& item : items) {
        text += Item(item);
    }
    return text + "(fffe,e0dd) na (SequenceDelimitationItem)\n";
}

// A Referenced Image Sequence naming one image, with an optional frame list.
std::string Ref(const std::string& uid, const std::string& frames = "")
{
    std::string lines = "(0008,1150) UI =SecondaryCaptureImageStorage\n(0008,1155) UI [" + uid + "]\n";
    // Without frames the attribute is left out rather than written empty, which gives a reference
    // to the whole image.
    if (!frames.empty()) {
        lines += "(0008,1160) IS [" + frames + "]\n";
    }
    return Seq("0008,1140", {lines});
}

// Both values are passed as text, so a test can give fractions such as 40.7 or several values such
// as 40.7\100.
std::string Window(const std::string& center, const std::string& width)
{
    return "(0028,1050) DS [" + center + "]\n(0028,1051) DS [" + width + "]\n";
}

// The descriptor reads entries\first mapped value\bits, so 4\0\16 means four 16-bit entries
// starting at input 0. Descriptor and data are independent arguments, which lets a test announce
// more entries than it supplies.
std::string Lut(const std::string& sequence, const std::string& descriptor, const std::string& data,
                const std::string& explanation = "")
{
    std::string lines = "(0028,3002) US " + descriptor + "\n(0028,3006) US " + data + "\n";
    if (!explanation.empty()) {
        lines += "(0028,3003) LO [" + explanation + "]\n";
    }
    return Seq(sequence, {lines});
}

// The reader hands its annotation objects over to the record, which frees them.
using Record = CXGSPSInfo;

// The mask a predicate of (column, row) -> open gives: 0 open, non-zero covered.
std::vector<bool> Covered(int columns, int rows, const std::function<bool(int, int)>& open)
{
    // Filled row by row, so pixel (x, y) sits at index y * columns + x. The reader's mask must use
    // the same order for the comparisons to hold.
    std::vector<bool> mask;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            mask.push_back(!open(x, y));
        }
    }
    return mask;
}

// Reduces a byte mask to covered or open, so the comparison does not depend on which non-zero
// value marks a covered pixel. The length is kept, so a mask of the wrong size still fails.
std::vector<bool> Covered(const std::vector<BYTE>& mask)
{
    std::vector<bool> covered;
    for (BYTE b : mask) {
        covered.push_back(b != 0);
    }
    return covered;
}

// Each test turns dump text into a DICOM file, loads it into m_object and lets m_reader fill a
// record from it. A test may load several files in turn; the object and reader are then reused, so
// values left over from an earlier load would show up.
class GSPSReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
        // toolkit.
        ASSERT_TRUE(m_toolkit.Started());
        m_dir = ScratchDir(std::string("GSPSReader_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Writes zeroed pixel data of two bytes per pixel, 24 * 32 * 2 = 1536 bytes by default, and
    // returns the path of the finished file. Pixel values do not matter because the tests compare
    // attributes only. It returns a string, so it cannot use ASSERT macros itself; LoadImage
    // checks the outcome by loading the file.
    std::string MakeImage(const std::string& lines, int rows = 24, int columns = 32,
                          const std::string& photometric = "MONOCHROME2")
    {
        WriteBytes(m_dir + "/pixels.raw", std::vector<std::uint8_t>(static_cast<size_t>(rows * columns * 2), 0));
        return MakeDicom(m_dir, "gspsimage.dump",
                         {{"@UID@", kImageUID}, {"@PHOTOMETRIC@", photometric}, {"@ROWS@", std::to_string(rows)},
                          {"@COLUMNS@", std::to_string(columns)}, {"@LINES@", lines}},
                         "image.dcm");
    }

    void LoadImage(const std::string& lines, int rows = 24, int columns = 32,
                   const std::string& photometric = "MONOCHROME2")
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with
        // whatever the object holds. The same goes for LoadMadeState, LoadState and Apply, so the
        // first reported failure is the one to look at.
        ASSERT_TRUE(m_object.Load(MakeImage(lines, rows, columns, photometric)));
    }

    // A presentation state made by dcmpsmk for an image with the given attributes.
    void LoadMadeState(const std::string& imageLines, const std::string& options,
                       const std::string& photometric = "MONOCHROME2")
    {
        const std::string image = MakeImage(imageLines, 24, 32, photometric);
        const std::string state = m_dir + "/pr.dcm";
        // The image is only the input of dcmpsmk; what gets loaded is the state it writes. Image
        // attributes can therefore reach the record only if the tool copied them into the state.
        // Option +Vw takes the image's VOI window and +Vl its VOI LUT.
        ASSERT_TRUE(RunTool("dcmpsmk " + options + " " + Quote(image) + " " + Quote(state), m_dir + "/dcmpsmk.log"));
        ASSERT_TRUE(m_object.Load(state));
    }

    // Puts the given lines into a state template, which allows combinations and broken values that
    // a tool would not write.
    void LoadState(const std::string& lines)
    {
        ASSERT_TRUE(m_object.Load(MakeDicom(m_dir, "gsps.dump", {{"@LINES@", lines}}, "pr.dcm")));
    }

    // Applies the loaded object for the image (or, with an empty UID, as the image itself).
    void Apply(CXGSPSInfo& record, const CString& uid = CString(L"1.2.826.0.1.3680043.9.7431.5.1"), int frame = -1)
    {
        // The default frame of -1 stands for no particular frame: it matches a reference without a
        // frame list but none that lists frames.
        ASSERT_EQ(1, m_reader.GSPSApplier(&m_object, &record, uid, frame));
    }

    // Declared first and so destroyed last: the toolkit session outlives the loaded object and the
    // reader.
    ToolkitSession m_toolkit;
    std::string m_dir;
    DcmFileObject m_object;
    CXGSPSObject m_reader;
};

TEST_F(GSPSReader, StateMadeByDcmpsmkGivesWindowShutterAreaAndShape)
{
    LoadMadeState("(0018,1600) CS [RECTANGULAR]\n(0018,1602) IS [10]\n(0018,1604) IS [20]\n(0018,1606) IS [5]\n"
                  "(0018,1608) IS [15]\n(0018,1622) US 100\n(0028,0030) DS [0.5\\0.25]\n" +
                      Window("40.7", "400"),
                  "+Vw", "MONOCHROME1");
    Record record;
    // The shutter mask gets its size from the record's columns and rows, not from the state, so
    // they must be set before Apply.
    record.m_nColumns = 32;
    record.m_nRows = 24;
    Apply(record);

    // The centre 40.7 is cut to 40, not rounded to 41.
    EXPECT_EQ(40, record.m_nWindowCenter);
    EXPECT_EQ(400, record.m_nWindowWidth);
    EXPECT_FALSE(record.HasVOILUT());
    EXPECT_EQ(GSPS_SHAPE_INVERSE, record.m_nPresentationShape);
    EXPECT_EQ(100, record.m_nShutterPresentationValue);
    EXPECT_EQ(10, record.m_nShutterLeft);
    EXPECT_EQ(15, record.m_nShutterLower);
    // Left and upper edges count from zero and are open, while right and lower edges are already
    // covered: edges 10 and 20 leave columns 10 to 19 open, edges 5 and 15 leave rows 5 to 14.
    EXPECT_EQ(Covered(32, 24, [](int x, int y) { return x >= 10 && x <= 19 && y >= 5 && y <= 14; }),
              Covered(record.m_shutterMask));
    // Displayed corners, unlike the shutter edges above, count from 1 and include the last pixel,
    // so the full 32 x 24 image runs from (1, 1) to (32, 24).
    EXPECT_EQ(1, record.m_nDisplayedTLHCColumn);
    EXPECT_EQ(1, record.m_nDisplayedTLHCRow);
    EXPECT_EQ(32, record.m_nDisplayedBRHCColumn);
    EXPECT_EQ(24, record.m_nDisplayedBRHCRow);
    EXPECT_EQ(GSPS_SIZE_SCALE_TO_FIT, record.m_nSizeMode);
    EXPECT_DOUBLE_EQ(0.5, record.m_dRowSpacing);
    EXPECT_DOUBLE_EQ(0.25, record.m_dColumnSpacing);
    EXPECT_EQ(0, record.m_nModalityOffset);
}

TEST_F(GSPSReader, StateMadeByDcmpsmkGivesTheImagesVOILUT)
{
    LoadMadeState(Lut("0028,3010", "4\\0\\16", "1\\2\\3\\4", "MYLUT"), "+Vl");
    Record record;
    Apply(record);
    EXPECT_EQ((std::vector<WORD>{1, 2, 3, 4}), record.m_voiLUT);
    EXPECT_EQ(4, record.m_nVOILUTEntries);
    EXPECT_EQ(16, record.m_nVOILUTBits);
    EXPECT_EQ(CString(L"MYLUT"), record.m_strVOILUTExplanation);
    EXPECT_EQ(GSPS_SHAPE_IDENTITY, record.m_nPresentationShape);

    // The state names one image: another one keeps its window.
    Record other;
    // The state has a VOI sequence, but its item names a different image. In that case the values
    // already in the record stay, whereas a state without the sequence clears them.
    other.m_nWindowCenter = 7;
    other.m_nWindowWidth = 9;
    Apply(other, CString(L"1.2.3"));
    EXPECT_FALSE(other.HasVOILUT());
    EXPECT_EQ(7, other.m_nWindowCenter);
    EXPECT_EQ(9, other.m_nWindowWidth);
}

// Checks when a VOI item counts for an image. No reference means it applies to any image. A named
// image must match, ignoring letter case. If the reference lists frames, the requested frame must
// be among them: with 1\2, frame 2 matches, while 3 and -1 do not.
TEST_F(GSPSReader, SoftcopyVOIItemsApplyByReference)
{
    struct Case {
        const char* name;
        std::string references;
        const wchar_t* uid;
        int frame;
        bool applies;
    };
    const std::string uid = kImageUID;
    const Case cases[] = {
        {"other image", Ref("1.2.3"), L"1.2.826.0.1.3680043.9.7431.5.1", -1, false},
        {"no references", "", L"1.2.826.0.1.3680043.9.7431.5.1", -1, true},
        {"same image", Ref(uid), L"1.2.826.0.1.3680043.9.7431.5.1", -1, true},
        {"frames never match -1", Ref(uid, "1\\2"), L"1.2.826.0.1.3680043.9.7431.5.1", -1, false},
        {"listed frame", Ref(uid, "1\\2"), L"1.2.826.0.1.3680043.9.7431.5.1", 2, true},
        {"unlisted frame", Ref(uid, "1\\2"), L"1.2.826.0.1.3680043.9.7431.5.1", 3, false},
        {"case differs", Ref("1.2.abc"), L"1.2.ABC", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadState(Seq("0028,3110", {c.references + Window("40.7", "300")}));
        Record record;
        // Preset to values the state does not contain, so a skipped item (1 and 2 remain) can be
        // told from an applied one (40 and 300).
        record.m_nWindowCenter = 1;
        record.m_nWindowWidth = 2;
        Apply(record, CString(c.uid), c.frame);
        EXPECT_EQ(c.applies ? 40 : 1, record.m_nWindowCenter);
        EXPECT_EQ(c.applies ? 300 : 2, record.m_nWindowWidth);
    }
}

TEST_F(GSPSReader, LaterItemsOverwriteAndMissingSequenceClearsTheWindow)
{
    // The first item matches and sets 10/20, the second has no reference and replaces that with
    // -30/50, and the third names another image and is skipped. The last applicable item wins.
    // Cutting -30.9 gives -30, so fractions are dropped towards zero, not downwards.
    LoadState(Seq("0028,3110", {Ref(kImageUID) + Window("10", "20"), Window("-30.9", "50"), Ref("9.9") + Window("1", "1")}));
    Record record;
    Apply(record);
    EXPECT_EQ(-30, record.m_nWindowCenter);
    EXPECT_EQ(50, record.m_nWindowWidth);

    LoadState("(0070,0080) CS [NONE]\n");
    record.m_voiLUT = {1, 2};
    // The record still holds -30/50 from the first state and now a table as well. Both must go, or
    // a display would keep using the window of the previous state.
    Apply(record);
    EXPECT_EQ(0, record.m_nWindowWidth);
    EXPECT_FALSE(record.HasVOILUT());
}

TEST_F(GSPSReader, ShortLUTDataLeavesNoTable)
{
    // The VOI table announces 8 entries and supplies 3; the presentation table announces 256 and
    // supplies 2. Such a table is dropped whole rather than padded, so code that indexes up to the
    // entry count cannot run past the data.
    LoadState(Seq("0028,3110", {Lut("0028,3010", "8\\0\\16", "1\\2\\3")}) +
              Lut("2050,0010", "256\\0\\12", "5\\6"));
    Record record;
    Apply(record);
    EXPECT_FALSE(record.HasVOILUT());
    EXPECT_FALSE(record.HasPresentationLUT());

    // The same tables with their data complete.
    LoadState(Seq("0028,3110", {Lut("0028,3010", "3\\0\\16", "1\\2\\3")}) + Lut("2050,0010", "2\\0\\12", "5\\6"));
    // Reuses the record that has just been left without tables; with counts of 3 and 2 matching
    // the data, both are accepted.
    Apply(record);
    EXPECT_EQ((std::vector<WORD>{1, 2, 3}), record.m_voiLUT);
    EXPECT_EQ((std::vector<WORD>{5, 6}), record.m_presentationLUT);
    EXPECT_EQ(2, record.m_nPresentationLUTEntries);
    EXPECT_EQ(12, record.m_nPresentationLUTBits);
}

// An empty or absent shape counts as IDENTITY, while a value other than the two known ones gives
// OTHER.
TEST_F(GSPSReader, PresentationShapes)
{
    const std::pair<std::string, int> cases[] = {
        {"(2050,0020) CS [INVERSE]\n", GSPS_SHAPE_INVERSE},
        {"(2050,0020) CS [IDENTITY]\n", GSPS_SHAPE_IDENTITY},
        {"(2050,0020) CS [LIN OD]\n", GSPS_SHAPE_OTHER},
        {"(2050,0020) CS []\n", GSPS_SHAPE_IDENTITY},
        {"(0070,0080) CS [NONE]\n", GSPS_SHAPE_IDENTITY},
    };
    for (const auto& [lines, shape] : cases) {
        SCOPED_TRACE(lines);
        LoadState(lines);
        Record record;
        // A value outside the cases, so the absent attribute is seen to write IDENTITY rather than
        // leave the field alone.
        record.m_nPresentationShape = 7;
        Apply(record);
        EXPECT_EQ(shape, record.m_nPresentationShape);
    }
}

TEST_F(GSPSReader, DisplayedAreaItemsBySizeMode)
{
    // Both items apply, and the second overwrites only what it contains. Corners, aspect ratio and
    // magnification thus survive from the first, while the spacing comes from the second.
    LoadState(Seq("0070,005a",
                  {Ref(kImageUID) +
                       "(0070,0052) SL 3\\4\n(0070,0053) SL 30\\40\n(0070,0100) CS [MAGNIFY]\n"
                       "(0070,0102) IS [2\\1]\n(0070,0103) FL 1.5\n",
                   "(0070,0100) CS [NOT A MODE]\n(0070,0101) DS [0.7]\n"}));
    Record record;
    Apply(record);
    EXPECT_EQ(3, record.m_nDisplayedTLHCColumn);
    EXPECT_EQ(4, record.m_nDisplayedTLHCRow);
    EXPECT_EQ(30, record.m_nDisplayedBRHCColumn);
    EXPECT_EQ(40, record.m_nDisplayedBRHCRow);
    EXPECT_EQ(GSPS_SIZE_MAGNIFY, record.m_nSizeMode);  // the unknown mode keeps it
    EXPECT_DOUBLE_EQ(2.0, record.m_dAspectVertical);
    EXPECT_DOUBLE_EQ(1.0, record.m_dAspectHorizontal);
    EXPECT_DOUBLE_EQ(1.5, record.m_dMagnification);
    EXPECT_DOUBLE_EQ(0.7, record.m_dRowSpacing);
    // The spacing has a single value, 0.7. It goes to the rows, and the columns get 0 rather than
    // a copy of it.
    EXPECT_DOUBLE_EQ(0.0, record.m_dColumnSpacing);

    const std::pair<std::string, int> modes[] = {{"TRUE SIZE", GSPS_SIZE_TRUE_SIZE},
                                                 {"SCALE TO FIT", GSPS_SIZE_SCALE_TO_FIT},
                                                 {"BREAST FIT SIZE", GSPS_SIZE_BREAST_FIT}};
    for (const auto& [name, mode] : modes) {
        LoadState(Seq("0070,005a", {"(0070,0100) CS [" + name + "]\n"}));
        Record r;
        r.m_nSizeMode = 55;
        Apply(r);
        EXPECT_EQ(mode, r.m_nSizeMode) << name;
    }

    LoadState("(0070,0080) CS [NONE]\n");
    Record none;
    // With no displayed area sequence, old values are reset: mode and corners to 0, but aspect
    // ratio and magnification to 1.0, so that scaling by them stays neutral.
    none.m_nSizeMode = 2;
    none.m_nDisplayedBRHCRow = 9;
    Apply(none);
    EXPECT_EQ(0, none.m_nSizeMode);
    EXPECT_EQ(0, none.m_nDisplayedBRHCRow);
    EXPECT_DOUBLE_EQ(1.0, none.m_dAspectVertical);
    EXPECT_DOUBLE_EQ(1.0, none.m_dMagnification);
}

// Compares masks with simple predicates worked out by hand, so the expected values do not come
// from the reader's own geometry.
TEST_F(GSPSReader, ShutterMasksAgainstHandComputedOnes)
{
    struct Case {
        const char* name;
        std::string lines;
        int columns;
        int rows;
        std::function<bool(int, int)> open;
    };
    // The clipped rectangle has edges -3, 2, 6 and 99, which leave columns 0 to 1 and rows 6 to 7
    // of the 4 x 8 image. For the triangle, a pixel centre is at (x + 0.5, y + 0.5) and the
    // hypotenuse at x + y = 8, so x + y < 7 is open and centres exactly on the line are covered.
    const Case cases[] = {
        {"rectangle clipped to the image", "(0018,1600) CS [RECTANGULAR]\n(0018,1602) IS [-3]\n(0018,1604) IS [2]\n"
                                           "(0018,1606) IS [6]\n(0018,1608) IS [99]\n",
         4, 8, [](int x, int y) { return x < 2 && y >= 6; }},
        {"rectangle without lower edge", "(0018,1600) CS [RECTANGULAR]\n(0018,1602) IS [0]\n(0018,1604) IS [2]\n"
                                         "(0018,1606) IS [0]\n",
         4, 4, [](int, int) { return false; }},
        // Box 3..7 in both directions around (5, 5): the 4 x 4 block without its corners.
        {"circle", "(0018,1600) CS [CIRCULAR]\n(0018,1610) IS [5\\5]\n(0018,1612) IS [3]\n", 10, 10,
         [](int x, int y) {
             const bool inBlock = x >= 3 && x <= 6 && y >= 3 && y <= 6;
             // Measured from pixel centres, (3, 3) is about 2.12 away from (5, 5), outside the
             // box's half width of 2, while (3, 4) is about 1.58 away and inside.
             const bool corner = (x == 3 || x == 6) && (y == 3 || y == 6);
             return inBlock && !corner;
         }},
        {"circle without radius", "(0018,1600) CS [CIRCULAR]\n(0018,1610) IS [5\\5]\n", 10, 10,
         [](int, int) { return false; }},
        // Vertices (row, column) (0,0), (0,8), (8,0): the pixels whose centres lie below the
        // hypotenuse.
        {"triangle", "(0018,1600) CS [POLYGONAL]\n(0018,1620) IS [0\\0\\0\\8\\8\\0]\n", 10, 10,
         [](int x, int y) { return x + y < 7; }},
        // The square traced twice: every inside point is crossed an even number of times.
        {"even-odd", "(0018,1600) CS [POLYGONAL]\n(0018,1620) IS [0\\0\\0\\4\\4\\4\\4\\0\\0\\0\\0\\4\\4\\4\\4\\0]\n", 6,
         6, [](int, int) { return false; }},
        {"huge circle", "(0018,1600) CS [CIRCULAR]\n(0018,1610) IS [5\\5]\n(0018,1612) IS [2147483647]\n", 10, 10,
         [](int, int) { return true; }},
        {"huge triangle", "(0018,1600) CS [POLYGONAL]\n(0018,1620) IS [-1000000000\\-1000000000\\-1000000000\\2147483647\\2147483647\\-1000000000]\n",
         10, 10, [](int, int) { return true; }},
        {"square polygon", "(0018,1600) CS [POLYGONAL]\n(0018,1620) IS [1\\1\\1\\4\\3\\4\\3\\1]\n", 6, 6,
         [](int x, int y) { return x >= 1 && x < 4 && y >= 1 && y < 3; }},
    };
    // The two huge cases guard the arithmetic: 5 + 2147483647 and 2147483647 - (-1000000000) do
    // not fit in a 32-bit int. A wrapped result would cover pixels that lie well inside the shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadState(c.lines);
        Record record;
        record.m_nColumns = c.columns;
        record.m_nRows = c.rows;
        Apply(record);
        EXPECT_EQ(Covered(c.columns, c.rows, c.open), Covered(record.m_shutterMask));
    }
}

TEST_F(GSPSReader, PolygonVerticesAreColumnAndRow)
{
    // Values come in pairs with the row first, while the stored point has the column in x. So 1\2
    // becomes x = 2, y = 1, and 5\6 becomes x = 6, y = 5. Swapping them would mirror the polygon
    // about the diagonal.
    LoadState("(0018,1600) CS [POLYGONAL]\n(0018,1620) IS [1\\2\\3\\4\\5\\6\\7]\n");
    Record record;
    record.m_nColumns = 8;
    record.m_nRows = 8;
    Apply(record);
    ASSERT_EQ(3U, record.m_polygon.size());  // the odd last value is no vertex
    EXPECT_EQ(2, record.m_polygon[0].x);
    EXPECT_EQ(1, record.m_polygon[0].y);
    EXPECT_EQ(6, record.m_polygon[2].x);
}

TEST_F(GSPSReader, BitmapShutterReadsOverlayBitsWithinTheirLength)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        int columns;
        int rows;
        std::vector<int> covered;  // pixel indices
    };
    // Overlay bits are packed with the lowest bit first, and a set bit covers its pixel. 0x05 sets
    // pixels 0 and 2, and 0x80 in the second byte sets 15. A 4 x 2 image needs one byte, so the
    // two 0xFF bytes are ignored. An 8 x 4 image needs four; with two given, pixels 16 to 31 stay
    // open.
    const Case cases[] = {
        {"exact", {0x05, 0x80}, 4, 4, {0, 2, 15}},
        {"longer data is cut", {0x01, 0x00, 0xFF, 0xFF}, 4, 2, {0}},
        {"shorter data leaves the rest open", {0x00, 0x03}, 8, 4, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be written before LoadState, because the dump pulls the file in by name through
        // =overlay.raw.
        WriteBytes(m_dir + "/overlay.raw", c.data);
        // The shutter finds its overlay by group number: 24576 is 0x6000, the group of the overlay
        // attributes that follow.
        LoadState("(0018,1600) CS [BITMAP]\n(0018,1622) US 7\n(0018,1623) US 24576\n(6000,0010) US " +
                  std::to_string(c.rows) + "\n(6000,0011) US " + std::to_string(c.columns) +
                  "\n(6000,0100) US 1\n(6000,0102) US 0\n(6000,3000) OW =overlay.raw\n");
        Record record;
        record.m_nColumns = c.columns;
        record.m_nRows = c.rows;
        Apply(record);
        std::vector<bool> expected(static_cast<size_t>(c.columns * c.rows), false);
        for (int k : c.covered) {
            expected[static_cast<size_t>(k)] = true;
        }
        EXPECT_EQ(expected, Covered(record.m_shutterMask));
        EXPECT_EQ(7, record.m_nShutterPresentationValue);
    }
}

TEST_F(GSPSReader, ShutterBadInputGivesNoMask)
{
    const std::pair<std::string, std::pair<int, int>> cases[] = {
        {"(0018,1600) CS [RECTANGULAR]\n(0018,1608) IS [3]\n", {1000000, 1000000}},  // absurd size
        {"(0018,1600) CS [RECTANGULAR]\n(0018,1608) IS [3]\n", {-4, 4}},
        {"(0018,1600) CS [HEXAGONAL]\n", {4, 4}},
        {"(0018,1622) US 9\n", {4, 4}},  // no shape
    };
    for (const auto& [lines, size] : cases) {
        SCOPED_TRACE(lines);
        LoadState(lines);
        Record record;
        record.m_nColumns = size.first;
        record.m_nRows = size.second;
        // A leftover mask from an earlier state, which must be cleared even when no new one can be
        // made. The first case would need 10^12 bytes, so it has to be refused before anything is
        // allocated.
        record.m_shutterMask = {1};
        Apply(record);
        EXPECT_TRUE(record.m_shutterMask.empty());
    }
    // A bitmap shutter naming no overlay group covers everything.
    LoadState("(0018,1600) CS [BITMAP]\n(0018,1623) US 32736\n");
    // Group 32736 is 0x7FE0, which lies outside the overlay groups.
    Record record;
    record.m_nColumns = 2;
    record.m_nRows = 2;
    Apply(record);
    // Compared byte for byte, so this also fixes 255 as the value of a covered pixel here. The
    // result is a full mask of 2 x 2 bytes, unlike the cases above, where the mask is empty.
    EXPECT_EQ(std::vector<BYTE>(4, 255), record.m_shutterMask);
}

TEST_F(GSPSReader, AnnotationsOfApplicableItemsAreCollected)
{
    // The first text item has a box and an anchor with different units, PIXEL and DISPLAY, so a
    // mix-up of the two unit attributes would show. The second has neither.
    const std::string text = Seq(
        "0070,0008", {"(0070,0003) CS [PIXEL]\n(0070,0004) CS [DISPLAY]\n(0070,0006) ST [Hello]\n"
                      "(0070,0010) FL 1.5\\2.5\n(0070,0011) FL 10\\20\n(0070,0012) CS [RIGHT]\n"
                      "(0070,0014) FL 4\\5\n(0070,0015) CS [Y]\n",
                      "(0070,0006) ST [Bare]\n(0070,0012) CS [CENTER]\n"});
    const std::string graphic = Seq(
        "0070,0009", {"(0070,0005) CS [PIXEL]\n(0070,0020) US 2\n(0070,0021) US 9\n(0070,0022) FL 1\\2\\3\\4\\5\n"
                      "(0070,0023) CS [POLYLINE]\n(0070,0024) CS [Y]\n"});
    // The same two texts appear under this image and under 1.2.3, and the graphic under an item
    // without references. Only the first and third items apply, hence two texts and one graphic.
    // All three share layer L1, so the layer name plays no part in the choice.
    LoadState(Seq("0070,0001", {Ref(kImageUID) + "(0070,0002) CS [L1]\n" + text,
                                Ref("1.2.3") + "(0070,0002) CS [L1]\n" + text,
                                "(0070,0002) CS [L1]\n" + graphic}));
    Record record;
    Apply(record);
    ASSERT_EQ(2U, record.m_textObjects.size());
    ASSERT_EQ(1U, record.m_graphicObjects.size());
    const GSPS_TEXT_OBJECT& t = *record.m_textObjects[0];
    EXPECT_EQ(CString(L"Hello"), t.strText);
    EXPECT_EQ(1, t.bBoundingBox);
    EXPECT_EQ(GSPS_UNITS_PIXEL, t.nBoundingBoxUnits);
    EXPECT_DOUBLE_EQ(1.5, t.boxTopLeft.x);
    EXPECT_DOUBLE_EQ(20.0, t.boxBottomRight.y);
    EXPECT_EQ(GSPS_JUSTIFY_RIGHT, t.nJustification);
    EXPECT_EQ(1, t.bAnchorPoint);
    EXPECT_EQ(GSPS_UNITS_DISPLAY, t.nAnchorPointUnits);
    EXPECT_DOUBLE_EQ(5.0, t.anchor.y);
    EXPECT_EQ(1, t.bAnchorVisible);
    const GSPS_TEXT_OBJECT& bare = *record.m_textObjects[1];
    // Box and anchor flags follow from the coordinates being present; without them the flags are 0
    // and the coordinates carry no meaning.
    EXPECT_EQ(0, bare.bBoundingBox);
    EXPECT_EQ(0, bare.bAnchorPoint);
    EXPECT_EQ(GSPS_JUSTIFY_CENTER, bare.nJustification);
    const GSPS_GRAPHIC_OBJECT& g = *record.m_graphicObjects[0];
    ASSERT_EQ(2U, g.points.size());  // the odd last value is no point
    // The item claims 9 points but supplies five values, which make two pairs. Lowering the count
    // to 2 keeps a loop over nPoints inside the vector.
    EXPECT_EQ(2, g.nPoints);         // never more than the points read
    EXPECT_DOUBLE_EQ(3.0, g.points[1].x);
    EXPECT_DOUBLE_EQ(4.0, g.points[1].y);
    EXPECT_EQ(GSPS_GRAPHIC_POLYLINE, g.nGraphicType);
    EXPECT_EQ(1, g.bFilled);
}

TEST_F(GSPSReader, GraphicTypes)
{
    const std::pair<const char*, int> cases[] = {{"POINT", GSPS_GRAPHIC_POINT},
                                                 {"INTERPOLATED", GSPS_GRAPHIC_INTERPOLATED},
                                                 {"CIRCLE", GSPS_GRAPHIC_CIRCLE},
                                                 {"ELLIPSE", GSPS_GRAPHIC_ELLIPSE}};
    for (const auto& [name, type] : cases) {
        // The item has no units attribute, which is why DISPLAY is expected below as the default.
        LoadState(Seq("0070,0001", {Seq("0070,0009", {std::string("(0070,0023) CS [") + name + "]\n"})}));
        Record record;
        Apply(record);
        ASSERT_EQ(1U, record.m_graphicObjects.size()) << name;
        EXPECT_EQ(type, record.m_graphicObjects[0]->nGraphicType) << name;
        EXPECT_EQ(GSPS_UNITS_DISPLAY, record.m_graphicObjects[0]->nUnits);
    }
}

TEST_F(GSPSReader, SpatialTransformation)
{
    LoadState("(0070,0041) CS [Y]\n(0070,0042) US 270\n");
    Record record;
    Apply(record);
    EXPECT_EQ(1, record.m_nHorizontalFlip);
    EXPECT_EQ(270, record.m_nRotation);

    LoadState("(0070,0042) US 90\n");  // without the flip attribute neither is taken
    // The record still has flip 1 and rotation 270, so the zeros show that both are reset, and
    // that the 90 in this state is not used.
    Apply(record);
    EXPECT_EQ(0, record.m_nHorizontalFlip);
    EXPECT_EQ(0, record.m_nRotation);
}

TEST_F(GSPSReader, ImageItselfGivesItsOwnValues)
{
    LoadImage("(0028,0030) DS [0.3\\0.4]\n(0028,0034) IS [3\\2]\n(0028,1052) DS [-1024]\n(0028,1053) DS [2]\n" +
                  Window("40.7\\100", "400\\10"),
              24, 32, "MONOCHROME1");
    Record record;
    // An empty UID switches the reader from presentation state to image, so the values come from
    // the image's own rescale, window and photometric attributes.
    Apply(record, CString());
    EXPECT_DOUBLE_EQ(-1024.0, record.m_dRescaleIntercept);
    EXPECT_DOUBLE_EQ(2.0, record.m_dRescaleSlope);
    EXPECT_FALSE(record.HasModalityLUT());
    EXPECT_EQ(12, record.m_nBitDepth);  // bits stored
    // The image has two windows, 40.7/400 and 100/10; the first pair is taken, with the centre cut
    // to 40.
    EXPECT_EQ(40, record.m_nWindowCenter);
    EXPECT_EQ(400, record.m_nWindowWidth);
    EXPECT_EQ(GSPS_SHAPE_INVERSE, record.m_nPresentationShape);
    EXPECT_DOUBLE_EQ(0.3, record.m_dRowSpacing);
    EXPECT_DOUBLE_EQ(0.4, record.m_dColumnSpacing);
    // The ratio 3\2 lists vertical before horizontal, and it is read even though the pixel spacing
    // is present too.
    EXPECT_DOUBLE_EQ(3.0, record.m_dAspectVertical);
    EXPECT_DOUBLE_EQ(2.0, record.m_dAspectHorizontal);
    EXPECT_DOUBLE_EQ(1.0, record.m_dMagnification);
    EXPECT_EQ(0, record.m_nSizeMode);
}

TEST_F(GSPSReader, ImageItselfWithLUTs)
{
    LoadImage(Lut("0028,3000", "3\\0\\16", "7\\8\\9") + Lut("0028,3010", "2\\5\\16", "100\\200", "SOFT") +
              Window("50", "60") + "(0028,0030) DS [0.9]\n");
    Record record;
    Apply(record, CString());
    // A slope of 0 marks that no linear rescale applies, as the modality table does the mapping.
    // Code using the record must check for this before multiplying by the slope.
    EXPECT_DOUBLE_EQ(0.0, record.m_dRescaleSlope);
    EXPECT_EQ((std::vector<WORD>{7, 8, 9}), record.m_modalityLUT);
    EXPECT_EQ(3, record.m_nModalityLUTEntries);
    EXPECT_EQ((std::vector<WORD>{100, 200}), record.m_voiLUT);
    // From the descriptor 2\5\16: input 5 maps to the first entry, 100, and input 6 to the second,
    // 200.
    EXPECT_EQ(5, record.m_nVOILUTFirstMapped);
    EXPECT_EQ(CString(L"SOFT"), record.m_strVOILUTExplanation);
    EXPECT_EQ(GSPS_SHAPE_IDENTITY, record.m_nPresentationShape);
    EXPECT_DOUBLE_EQ(0.9, record.m_dRowSpacing);
    EXPECT_DOUBLE_EQ(0.0, record.m_dColumnSpacing);
    EXPECT_DOUBLE_EQ(1.0, record.m_dAspectVertical);  // no aspect ratio
    EXPECT_DOUBLE_EQ(1.0, record.m_dAspectHorizontal);
}

TEST_F(GSPSReader, ImageItselfWithoutVOIOrRescale)
{
    LoadImage("(0028,1052) DS [5]\n", 24, 32, "RGB");
    Record record;
    // Window and table are preset to show that an image without either clears them, instead of
    // keeping those of a previous image.
    record.m_nWindowWidth = 4;
    record.m_voiLUT = {1};
    Apply(record, CString());
    EXPECT_DOUBLE_EQ(5.0, record.m_dRescaleIntercept);
    EXPECT_DOUBLE_EQ(1.0, record.m_dRescaleSlope);  // intercept without slope
    EXPECT_EQ(0, record.m_nWindowWidth);
    EXPECT_FALSE(record.HasVOILUT());
    EXPECT_EQ(GSPS_SHAPE_OTHER, record.m_nPresentationShape);

    // A short modality LUT leaves none and no rescale.
    LoadImage(Lut("0028,3000", "16\\0\\16", "7\\8\\9"));
    // Applied to the same record, so the slope has to go back from 1.0 to 0.0 and the
    // intercept-only image leaves no trace.
    Apply(record, CString());
    EXPECT_FALSE(record.HasModalityLUT());
    EXPECT_DOUBLE_EQ(0.0, record.m_dRescaleSlope);
}

TEST_F(GSPSReader, NullAndEmptyObjects)
{
    Record record;
    // The two entry points differ on a null object: GSPSApplier reports 0, while GetGSPSModule
    // still returns 1, so its result does not tell whether anything was read.
    EXPECT_EQ(0, m_reader.GSPSApplier(nullptr, &record, CString(L"1.2"), -1));
    EXPECT_EQ(1, m_reader.GetGSPSModule(2, nullptr, &record));

    LoadState("");
    record.m_nColumns = 10;
    record.m_nRows = 10;
    Apply(record);
    EXPECT_TRUE(record.m_shutterMask.empty());
    EXPECT_EQ(0, record.m_nBitDepth);
    EXPECT_TRUE(record.m_textObjects.empty());
    Apply(record, CString());
    // Read as a state, an absent shape gives IDENTITY; read as an image, the shape depends on the
    // photometric interpretation, and without a known one it is OTHER.
    EXPECT_EQ(GSPS_SHAPE_OTHER, record.m_nPresentationShape);
}

// Fills one record module by module: 2 gives the window, 5 the rotation and 3 the shape. The UID
// and frame are passed to GSPSApplier only; GetGSPSModule takes neither. The window item has no
// references, so it applies to UID 1.2 as well.
TEST_F(GSPSReader, ModulesOneByOne)
{
    LoadState(Seq("0028,3110", {Window("12", "34")}) + "(0070,0041) CS [N]\n(0070,0042) US 180\n" +
              "(2050,0020) CS [INVERSE]\n");
    Record record;
    ASSERT_EQ(1, m_reader.GSPSApplier(&m_object, &record, CString(L"1.2"), -1));
    Record part;
    EXPECT_EQ(1, m_reader.GetGSPSModule(2, &m_object, &part));
    EXPECT_EQ(12, part.m_nWindowCenter);
    EXPECT_EQ(1, m_reader.GetGSPSModule(5, &m_object, &part));
    EXPECT_EQ(180, part.m_nRotation);
    EXPECT_EQ(1, m_reader.GetGSPSModule(4, &m_object, &part));
    // After module 4 the shape is still IDENTITY although the state says INVERSE; that value
    // arrives only with module 3.
    EXPECT_EQ(GSPS_SHAPE_IDENTITY, part.m_nPresentationShape);
    EXPECT_EQ(1, m_reader.GetGSPSModule(3, &m_object, &part));
    EXPECT_EQ(GSPS_SHAPE_INVERSE, part.m_nPresentationShape);
}

TEST_F(GSPSReader, MaskSubtraction)
{
    LoadState(Seq("0028,6100", {"(0028,6101) CS [AVG_SUB]\n(0028,6102) US 1\\5\\7\n(0028,6110) US 2\\3\n"
                                "(0028,6112) US 4\n(0028,6114) FL 0.5\\-1.5\n"}) +
              "(0028,1090) CS [SUB]\n");
    Record record;
    Apply(record);
    EXPECT_TRUE(record.m_maskFrames.empty());  // the reader leaves the mask alone
    // Mask data needs this separate call after loading; Apply does not fetch it.
    ASSERT_EQ(1, m_reader.GetMask(&m_object, &record));
    EXPECT_EQ(1, record.m_nFrameRangeCount);
    // Frame ranges are start and end pairs, so 1\5\7 gives the one range 1 to 5 and the unpaired 7
    // is dropped.
    EXPECT_EQ((std::vector<int>{1, 5}), record.m_frameRanges);
    EXPECT_EQ((std::vector<WORD>{2, 3}), record.m_maskFrames);
    EXPECT_EQ(2, record.m_nMaskFrameCount);
    EXPECT_EQ(4, record.m_nContrastFrameAveraging);
    EXPECT_FLOAT_EQ(-1.5F, record.m_fMaskShiftY);
    EXPECT_EQ(CString(L"SUB"), record.m_strRecommendedViewingMode);

    LoadState(Seq("0028,6100", {"(0028,6101) CS [TID]\n(0028,6120) SS -3\n"}));
    Record tid;
    ASSERT_EQ(1, m_reader.GetMask(&m_object, &tid));
    // The signed offset is kept in an unsigned 16-bit field: -3 is stored as 65533 and must be
    // cast back to a signed type before use.
    EXPECT_EQ(static_cast<WORD>(-3), tid.m_nTIDOffset);
    LoadState("");
    // Without a mask sequence the call returns 0, which lets a caller tell a missing mask from one
    // that was read.
    EXPECT_EQ(0, m_reader.GetMask(&m_object, &tid));
}

// Objects handed over go with the record, once (the sanitizer build sees a double free or a
// leak); objects only listed are their maker's (here on the stack: freeing one would abort).
TEST(GSPSRecordAnnotations, HandedOverObjectsAreFreedOnceListedOnesStay)
{
    GSPS_TEXT_OBJECT keptText;
    // Long enough to live on the heap, so freeing or destroying the object too early would disturb
    // memory that the last check reads again.
    keptText.strText = L"kept by its maker, longer than any short-string buffer";
    GSPS_GRAPHIC_OBJECT keptGraphic;
    keptGraphic.points = {{1.0, 2.0}};
    {
        CXGSPSInfo record;
        record.m_textObjects.push_back(&keptText);
        auto text = std::make_unique<GSPS_TEXT_OBJECT>();
        // Kept only to compare addresses; the record owns the object after the next line.
        const GSPS_TEXT_OBJECT* taken = text.get();
        record.TakeTextObject(std::move(text));
        record.TakeGraphicObject(std::make_unique<GSPS_GRAPHIC_OBJECT>());
        record.m_graphicObjects.push_back(&keptGraphic);
        // Listed and handed-over objects share one list in the order they were added. The list
        // alone does not show who owns an entry.
        EXPECT_EQ((std::vector<const GSPS_TEXT_OBJECT*>{&keptText, taken}),
                  std::vector<const GSPS_TEXT_OBJECT*>(record.m_textObjects.begin(), record.m_textObjects.end()));
        ASSERT_EQ(2U, record.m_graphicObjects.size());
        EXPECT_EQ(&keptGraphic, record.m_graphicObjects[1]);

        // A moved record takes its objects along; the one left behind frees nothing.
        CXGSPSInfo moved = std::move(record);
        ASSERT_EQ(2U, moved.m_textObjects.size());
        EXPECT_EQ(taken, moved.m_textObjects[1]);
        // Frees the objects handed over and empties both lists, while the merely listed ones are
        // only dropped. The second call below must find nothing left to free.
        moved.DeleteAnnotations();
        EXPECT_TRUE(moved.m_textObjects.empty());
        EXPECT_TRUE(moved.m_graphicObjects.empty());
        moved.DeleteAnnotations();
        // Handed over after the lists were freed: freed when the record ends.
        moved.TakeTextObject(std::make_unique<GSPS_TEXT_OBJECT>());
        // Lists the stack object again, so the destructor also meets a mix of owned and unowned
        // entries when the block ends.
        moved.m_textObjects.push_back(&keptText);
    }
    // Both records are gone by now, so intact contents show that neither of them touched the
    // objects it did not own.
    EXPECT_EQ(CString(L"kept by its maker, longer than any short-string buffer"), keptText.strText);
    ASSERT_EQ(1U, keptGraphic.points.size());
    EXPECT_DOUBLE_EQ(2.0, keptGraphic.points[0].y);
}

}  // namespace
