// Frame records read from DICOM objects (classic and enhanced multi-frame, against pydicom),
// from the archive's frame texts and written back (against xmllint), their dimension index
// values and their copies.
#include "InstanceTestKit.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/ComError.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace framereaderstest {

namespace fs = std::filesystem;
using instancetest::MakeObject;
using instancetest::Scratch;

// Opens the fields that only the overlay text reads.
class TestFrame : public CVDataFrameInfo {
public:
    using CVDataFrameInfo::CVDataFrameInfo;
    // These accessors let the tests see which reader filled a field and which left it at its
    // default.
    CString KVP() const { return m_strKVP; }
    CString ReconstructionDiameter() const { return m_strReconstructionDiameter; }
    double TableHeight() const { return m_dTableHeight; }
    double GantryTilt() const { return m_dGantryTilt; }
    CString Laterality() const { return m_strLaterality; }
    CString PrimaryIncrement() const { return m_strPrimaryAngleIncrement; }
    CString SecondaryIncrement() const { return m_strSecondaryAngleIncrement; }
    int TemporalPositionIndex() const { return m_nTemporalPositionIndex; }
    int StackID() const { return m_nStackID; }
    int InStackPositionNumber() const { return m_nInStackPositionNumber; }
    CString DimensionValues() const { return m_strDimensionIndexValues; }
    // The kind is the last argument of the copying constructor.
    int Kind() const { return m_nFrameKind; }
    int Enhanced() const { return m_nEnhanced; }
};

// Builds the dump text of a sequence. Lengths are undefined, so each item and the sequence need
// their closing delimiter. The result has no final line break, because whoever embeds it adds one;
// that lets a finished sequence serve as a line of an outer item.
std::string Sequence(const std::string& tag, const std::vector<std::vector<std::string>>& items)
{
    std::string text = "(" + tag + ") SQ (Sequence with undefined length)\n";
    for (const auto& item : items) {
        text += "(fffe,e000) na (Item with undefined length)\n";
        for (const std::string& line : item)
            text += line + "\n";
        text += "(fffe,e00d) na (ItemDelimitationItem)\n";
    }
    return text + "(fffe,e0dd) na (SequenceDelimitationItem)";
}

// A functional group macro is a sequence with exactly one item.
std::string Macro(const std::string& tag, const std::vector<std::string>& lines)
{
    return Sequence(tag, {lines});
}

// An enhanced MR: spacing and orientation in the shared groups, position, windowing and
// rescale in the per-frame groups.
std::vector<std::string> EnhancedMR()
{
    const char* positions[] = {"-100\\-120.5\\0", "-100\\-120.5\\3.3", "-100\\-120.5\\6.6"};
    // Centre and width per frame. The fractions show how the reader turns them into integers, and
    // 1500\1400 shows that the first of several values is used.
    const char* voi[][2] = {{"40.5", "400"}, {"-600", "1500\\1400"}, {"100.9", "350.5"}};
    // Slope first, then intercept. The tags are written the other way round, which is why index 1
    // is used before index 0 below.
    const char* rescale[][2] = {{"1.5", "-10"}, {"2", "0"}, {"1", "-1024"}};
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back({Macro("0020,9113", {std::string("(0020,0032) DS [") + positions[i] + "]"}),
                          Macro("0028,9132", {std::string("(0028,1050) DS [") + voi[i][0] + "]",
                                              std::string("(0028,1051) DS [") + voi[i][1] + "]"}),
                          Macro("0028,9145", {std::string("(0028,1052) DS [") + rescale[i][1] + "]",
                                              std::string("(0028,1053) DS [") + rescale[i][0] + "]",
                                              "(0028,1054) LO [US]"})});
    }
    // 5200,9229 holds what all frames share and 5200,9230 one item per frame in frame order, so a
    // reader has to combine both to fill a frame.
    return {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4.1]",
            "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.19.1]",
            "(0028,0008) IS [3]",
            "(0028,0010) US 4",
            "(0028,0011) US 4",
            Sequence("5200,9229",
                     {{Macro("0028,9110", {"(0018,0050) DS [3]", "(0028,0030) DS [0.9375\\0.8]"}),
                       Macro("0020,9116", {"(0020,0037) DS [0.8660254\\0.5\\0\\-0.12940952\\0.22414387\\-0.96592583]"})}}),
            Sequence("5200,9230", frames)};
}

// A single-frame object with its values at the top level. Its spacing differs between rows and
// columns, so swapped axes would be noticed, and its windowing has two value pairs, of which the
// first counts.
std::vector<std::string> ClassicCT()
{
    return {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]",
            "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.19.2]",
            "(0018,0050) DS [1.25]",
            "(0018,0060) DS [120]",
            "(0018,1100) DS [350]",
            "(0018,1120) DS [-2.5]",
            "(0018,1130) DS [152.5]",
            "(0020,0032) DS [-249.5\\-250.25\\-31.75]",
            "(0020,0037) DS [1\\0\\0\\0\\1\\0]",
            "(0020,0062) CS [L]",
            "(0028,0010) US 4",
            "(0028,0011) US 4",
            "(0028,0030) DS [0.488281\\0.5]",
            "(0028,1050) DS [40\\400]",
            "(0028,1051) DS [400\\1500]",
            "(0028,1052) DS [-1024]",
            "(0028,1053) DS [1]",
            "(0028,1054) LO [HU]"};
}

// One frame as the script prints it: row and column spacing in 0 and 1, position in 2 to 4,
// orientation in 5 to 10, slope and intercept in 11 and 12, window centre and width in 13 and 14,
// slice thickness in 15.
struct Expected {
    double values[17];
};

std::vector<Expected> Oracle(const fs::path& file)
{
    std::string output;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one. On failure the vector is short and the caller's size check stops the test.
    EXPECT_EQ(instancetest::RunOracle("frames.py", testkit::Quote(file), &output), 0) << output;
    std::vector<Expected> frames;
    std::istringstream lines(output);
    int index = 0;
    // The leading number of each line is consumed here, so that the 17 values after it fall into
    // their places.
    while (lines >> index) {
        Expected e{};
        for (double& v : e.values)
            lines >> v;
        frames.push_back(e);
    }
    return frames;
}

void ExpectLikeOracle(const CVDataFrameInfo& frame, const Expected& e, const std::string& what)
{
    const double* v = e.values;
    // DICOM gives the row spacing first, and that is the vertical distance y; the column spacing
    // is x.
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().y, v[0]) << what;
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, v[1]) << what;
    double position[3];
    frame.GetPosition(&position[0], &position[1], &position[2]);
    double orientation[6];
    frame.GetOrientation(orientation);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(position[i], v[2 + i]) << what;
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(orientation[i], v[5 + i]) << what;
    EXPECT_DOUBLE_EQ(frame.GetRescaleSlope(), v[11]) << what;
    EXPECT_DOUBLE_EQ(frame.GetRescaleIntercept(), v[12]) << what;
    // Windowing is read as integers, cut toward zero.
    EXPECT_EQ(frame.GetWindowingCenter(), static_cast<int>(std::trunc(v[13]))) << what;
    // 40.5 becomes 40 and 350.5 becomes 350. The reader of the archive's texts rounds instead, so
    // there 40.5 becomes 41.
    EXPECT_EQ(frame.GetWindowingWidth(), static_cast<int>(std::trunc(v[14]))) << what;
    // A frame just read has had no user changes, so the original values equal the current ones,
    // here and for the spacing below.
    EXPECT_EQ(frame.GetOriginalWindowingCenter(), frame.GetWindowingCenter()) << what;
    EXPECT_EQ(frame.GetOriginalWindowingWidth(), frame.GetWindowingWidth()) << what;
    EXPECT_DOUBLE_EQ(frame.GetSliceThickness(), v[15]) << what;
    EXPECT_EQ(frame.GetOriginalPixelSpace().x, frame.GetPixelSpace().x) << what;
    EXPECT_EQ(frame.GetOriginalPixelSpace().y, frame.GetPixelSpace().y) << what;
}

TEST(FrameReadersTest, EnhancedAndClassicFramesReadAsPydicomReadsThem)
{
    // Must live as long as the DICOM objects of the test are in use.
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = Scratch("readers_oracle");
    const struct {
        const char* name;
        std::vector<std::string> lines;
    } files[] = {{"MR", EnhancedMR()}, {"CT", ClassicCT()}};
    for (const auto& file : files) {
        const fs::path path = folder / file.name;
        std::unique_ptr<CDcmObject> object = MakeObject(path, file.lines);
        ASSERT_NE(object, nullptr) << file.name;
        const std::vector<Expected> expected = Oracle(path);
        // Checked before the loop, which is driven by the expected frames: a silent script would
        // otherwise skip all checks.
        ASSERT_EQ(expected.size(), std::string(file.name) == "MR" ? 3u : 1u);
        instancetest::TestInstance instance;
        for (size_t i = 0; i < expected.size(); ++i) {
            const std::string what = std::string(file.name) + " frame " + std::to_string(i);
            // The index counts from 0, while the frame number derived from it counts from 1.
            TestFrame built(&instance, static_cast<unsigned int>(i), object.get());
            EXPECT_EQ(built.GetFrameNo(), i + 1) << what;
            ExpectLikeOracle(built, expected[i], what + " (constructor)");
            EXPECT_EQ(built.GetRescaleType(), std::string(file.name) == "MR" ? L"US" : L"HU") << what;

            // The readers for frames first built from the archive's texts fill the same values.
            TestFrame refreshed(&instance, static_cast<unsigned int>(i), static_cast<CDcmObjectCommon*>(nullptr));
            EXPECT_EQ(refreshed.ParseDICOMFrameInfo(object.get()), 2);
            ExpectLikeOracle(refreshed, expected[i], what + " (header reader)");
            TestFrame record(&instance, static_cast<unsigned int>(i), static_cast<CDcmObjectCommon*>(nullptr));
            EXPECT_EQ(record.ParseDICOMDIRFrameInfo(object.get()), 2);
            ExpectLikeOracle(record, expected[i], what + " (directory reader)");
        }
    }
    // The directory reader alone takes the texts and the table position.
    const fs::path ct = folder / "CT";
    std::unique_ptr<CDcmObject> object = instancetest::ReadDicom(ct);
    ASSERT_NE(object, nullptr);
    instancetest::TestInstance instance;
    TestFrame record(&instance, 0u, static_cast<CDcmObjectCommon*>(nullptr));
    record.ParseDICOMDIRFrameInfo(object.get());
    // Compared with the text dcmdump prints, so the value must be kept as written and not be
    // reformatted from a number.
    EXPECT_EQ(record.KVP(), CString(testkit::DcmdumpValue(ct, "0018,0060").c_str()));
    EXPECT_EQ(record.ReconstructionDiameter(), CString(testkit::DcmdumpValue(ct, "0018,1100").c_str()));
    EXPECT_EQ(record.Laterality(), L"L");
    EXPECT_DOUBLE_EQ(record.TableHeight(), 152.5);
    EXPECT_DOUBLE_EQ(record.GantryTilt(), -2.5);
    // The header reader leaves these fields at their defaults, an empty text and 0, although the
    // object holds them.
    TestFrame header(&instance, 0u, static_cast<CDcmObjectCommon*>(nullptr));
    header.ParseDICOMFrameInfo(object.get());
    EXPECT_EQ(header.KVP(), L"");
    EXPECT_DOUBLE_EQ(header.TableHeight(), 0.0);
}

TEST(FrameReadersTest, SpacingFallsBackToTheFieldOfViewAndIsClearedBeyondAFactorOf20)
{
    instancetest::Session session;
    const fs::path folder = Scratch("readers_spacing");
    // Without a pixel spacing, the field of view is divided by the matrix: ROUND with 240 over 480
    // columns and 512 rows gives x = 0.5 and y = 0.46875. RECTANGLE has two values, rows first:
    // 240/480 and 300/600. The unknown shape OVAL gives no spacing, and a pixel spacing in the
    // object goes before the field of view. 0.5 against 0.02 is a factor of 25, so both values are
    // cleared, as they are when one of them is 0.
    const struct {
        std::vector<std::string> lines;
        double x, y;
    } cases[] = {
        {{"(0018,1147) CS [ROUND]", "(0018,1149) IS [240]", "(0028,0010) US 512", "(0028,0011) US 480"}, 0.5, 0.46875},
        {{"(0018,1147) CS [RECTANGLE]", "(0018,1149) IS [240\\300]", "(0028,0010) US 480", "(0028,0011) US 600"},
         0.5, 0.5},
        {{"(0018,1147) CS [HEXAGONAL]", "(0018,1149) IS [240]", "(0028,0010) US 480", "(0028,0011) US 240"}, 1.0, 0.5},
        {{"(0018,1147) CS [OVAL]", "(0018,1149) IS [240]", "(0028,0010) US 480", "(0028,0011) US 240"}, 0.0, 0.0},
        {{"(0018,1147) CS [ROUND]", "(0018,1149) IS [240]", "(0028,0030) DS [0.3\\0.35]", "(0028,0010) US 512",
          "(0028,0011) US 512"},
         0.35, 0.3},
        {{"(0018,1164) DS [0.2\\0.25]"}, 0.25, 0.2},
        {{"(0028,0030) DS [0.5\\0.02]"}, 0.0, 0.0},
        {{"(0028,0030) DS [0.02\\0.5]"}, 0.0, 0.0},
        // Exactly 20 times passes.
        {{"(0028,0030) DS [0.4\\0.02]"}, 0.02, 0.4},
        {{"(0028,0030) DS [0\\0.5]"}, 0.0, 0.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> lines = c.lines;
        // Each case lists just the tags that matter to it; the class UID is put in front to
        // complete the object.
        lines.insert(lines.begin(), "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.1]");
        std::unique_ptr<CDcmObject> object = MakeObject(folder / ("S" + std::to_string(n++)), lines);
        ASSERT_NE(object, nullptr);
        instancetest::TestInstance instance;
        CVDataFrameInfo frame(&instance, 0u, object.get());
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, c.x) << c.lines[0];
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().y, c.y) << c.lines[0];
        // The fallback and the clearing reach the original spacing too, so both pairs agree.
        EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().x, c.x) << c.lines[0];
        EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().y, c.y) << c.lines[0];
    }
}

TEST(FrameReadersTest, EnhancedLookupTakesTheFramesPerFrameItem)
{
    instancetest::Session session;
    std::vector<std::vector<std::string>> items;
    // The intercepts are 0, 10 and 20, so the value found tells which item was taken.
    for (int i = 0; i < 3; ++i)
        items.push_back({Macro("0028,9145", {"(0028,1052) DS [" + std::to_string(i * 10) + "]", "(0028,1053) DS [1]"})});
    std::unique_ptr<CDcmObject> object =
        MakeObject(Scratch("readers_lookup") / "E",
                   {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2.1]",
                    Sequence("5200,9229", {{Macro("0028,9110", {"(0028,0030) DS [0.5\\0.5]"})}}),
                    Sequence("5200,9230", items)});
    ASSERT_NE(object, nullptr);
    instancetest::TestInstance instance;
    // Index 2 counts from 0 and therefore selects the third item, whose intercept is 20.
    CVDataFrameInfo third(&instance, 2u, static_cast<CDcmObjectCommon*>(nullptr));
    CDcmItem item(1);
    ASSERT_EQ(third.GetEnhancedSequenceValue(object.get(), 0x00289145, &item), DCM_SUCCESS);
    double intercept = -1.0;
    ASSERT_EQ(item.GetValue(0x00281052, &intercept), DCM_SUCCESS);
    EXPECT_EQ(intercept, 20.0);
    // The shared group answers every frame.
    CDcmItem measures(1);
    // The per-frame items do not have this group, so the answer comes from the shared one.
    EXPECT_EQ(third.GetEnhancedSequenceValue(object.get(), 0x00289110, &measures), DCM_SUCCESS);
    // Three items end at index 2, so index 3 finds nothing. A null object or a null target gives
    // the same failure instead of a crash.
    CVDataFrameInfo beyond(&instance, 3u, static_cast<CDcmObjectCommon*>(nullptr));
    CDcmItem none(1);
    EXPECT_EQ(beyond.GetEnhancedSequenceValue(object.get(), 0x00289145, &none), DCM_FAILURE);
    EXPECT_EQ(beyond.GetEnhancedSequenceValue(nullptr, 0x00289145, &none), DCM_FAILURE);
    EXPECT_EQ(beyond.GetEnhancedSequenceValue(object.get(), 0x00289145, nullptr), DCM_FAILURE);
}

TEST(FrameReadersTest, HeaderReaderKeepsWindowingTheFrameHasAndFillsWhatIsMissing)
{
    instancetest::Session session;
    std::unique_ptr<CDcmObject> object = MakeObject(Scratch("readers_keep") / "CT", ClassicCT());
    ASSERT_NE(object, nullptr);
    IXMLDOMNodePtr node = CreateXMLDocument(L"frame_info", FALSE);
    // The fields are separated by colons: number, offsets, sizes, spacing, slope, intercept, type,
    // centre, width. Slope and intercept are left empty here, so they are what the header has to
    // supply.
    SetNodeTextByXPath(node, L".", L"1:::0.7\\0.6:::HU:-50:500", FALSE);
    instancetest::TestInstance instance;
    CVDataFrameInfo frame(&instance, 0u, node, 0);
    ASSERT_EQ(frame.GetWindowingWidth(), 500);
    // The object has windowing 40 and 400 and spacing 0.488281 and 0.5, all different from the
    // text, so a value replaced by mistake would be seen.
    frame.ParseDICOMFrameInfo(object.get());
    EXPECT_EQ(frame.GetWindowingCenter(), -50);
    EXPECT_EQ(frame.GetWindowingWidth(), 500);
    // The spacing was complete: the header's does not replace it.
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, 0.6);
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().y, 0.7);
    EXPECT_DOUBLE_EQ(frame.GetRescaleIntercept(), -1024.0);
}

TEST(FrameReadersTest, OphthalmicLocationAndAngleIncrementsOfTheirClasses)
{
    instancetest::Session session;
    const fs::path folder = Scratch("readers_classes");
    // The frame list 2\0\3 contains a 0, which is not a valid frame number and is skipped, leaving
    // 2 and 3.
    const std::string location = Macro("0022,0031", {"(0008,1150) UI [1.2.840.10008.5.1.4.1.1.77.1.5.1]",
                                                     "(0008,1155) UI [1.2.3.44]", "(0008,1160) IS [2\\0\\3]",
                                                     "(0022,0032) FL 10.4\\20.6\\30.5\\40.2",
                                                     "(0022,0039) CS [NONLINEAR]", "(0022,0041) FL 1.5",
                                                     "(0062,000b) US 4"});
    std::unique_ptr<CDcmObject> opt =
        MakeObject(folder / "OPT", {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.77.1.5.4]",
                                    Sequence("5200,9230", {{location}})});
    ASSERT_NE(opt, nullptr);
    instancetest::TestInstance instance;
    // The class set on the instance decides whether the location is read, not the class inside the
    // object: the same object read for an instance without this class gives none.
    instance.SetSOPClass(L"1.2.840.10008.5.1.4.1.1.77.1.5.4");
    CVDataFrameInfo built(&instance, 0u, opt.get());
    const CVOphthalmicFrameLocation* read = built.GetOphthalmicFrameLocation();
    ASSERT_NE(read, nullptr);
    const CVImageSOPInstanceReference& image = read->GetImageSOPInstanceReference();
    EXPECT_EQ(image.GetSOPInstanceReference().GetReferenceSOPInstanceUID(), L"1.2.3.44");
    EXPECT_EQ(image.GetReferencedFrameNumbers(), (std::vector<int>{2, 3}));
    // The constructor leaves the segment number at -1, although the object has 4.
    EXPECT_EQ(image.GetReferencedSegmentNumber(), -1);
    ASSERT_EQ(read->GetReferenceCoordinates().size(), 2u);
    // Row, then column, as DICOM orders each pair: x is the column.
    EXPECT_EQ(read->GetReferenceCoordinates()[0].x, 21);
    EXPECT_EQ(read->GetReferenceCoordinates()[0].y, 10);
    EXPECT_EQ(read->GetReferenceCoordinates()[1].x, 40);
    EXPECT_EQ(read->GetReferenceCoordinates()[1].y, 31);
    EXPECT_FLOAT_EQ(read->GetDepthOfTransverseImage(), 1.5f);
    EXPECT_EQ(read->GetImageOrientation(), IMAGE_ORIENTATION_NONLINEAR);
    // Only the header reader keeps the segment number; the copy is deep.
    CVDataFrameInfo header(&instance, 0u, static_cast<CDcmObjectCommon*>(nullptr));
    header.ParseDICOMFrameInfo(opt.get());
    ASSERT_NE(header.GetOphthalmicFrameLocation(), nullptr);
    EXPECT_EQ(header.GetOphthalmicFrameLocation()->GetImageSOPInstanceReference().GetReferencedSegmentNumber(), 4);
    // Each frame owns its location, so a copy that shared the pointer would free it twice.
    CVDataFrameInfo copy(&instance, &header, 0, 0);
    ASSERT_NE(copy.GetOphthalmicFrameLocation(), nullptr);
    EXPECT_NE(copy.GetOphthalmicFrameLocation(), header.GetOphthalmicFrameLocation());
    // Other classes read no location.
    instancetest::TestInstance plain;
    CVDataFrameInfo other(&plain, 0u, opt.get());
    EXPECT_EQ(other.GetOphthalmicFrameLocation(), nullptr);

    std::unique_ptr<CDcmObject> xa = MakeObject(folder / "XA", {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.12.1]",
                                                                "(0018,1510) DS [10]", "(0018,1520) DS [1\\2\\3]",
                                                                "(0018,1521) DS [4\\5]"});
    ASSERT_NE(xa, nullptr);
    instancetest::TestInstance angiography;
    angiography.SetSOPClass(L"1.2.840.10008.5.1.4.1.1.12.1");
    // The frame index selects one value from each list. The secondary list has two values, so for
    // index 2 it yields an empty text and not the last value again.
    const struct {
        unsigned int index;
        const wchar_t* primary;
        const wchar_t* secondary;
    } increments[] = {{0, L"1", L"4"}, {1, L"2", L"5"}, {2, L"3", L""}};
    for (const auto& expected : increments) {
        TestFrame frame(&angiography, expected.index, static_cast<CDcmObjectCommon*>(nullptr));
        frame.ParseDICOMFrameInfo(xa.get());
        EXPECT_EQ(frame.PrimaryIncrement(), expected.primary) << expected.index;
        EXPECT_EQ(frame.SecondaryIncrement(), expected.secondary) << expected.index;
        // The constructor reads none.
        TestFrame built(&angiography, expected.index, xa.get());
        EXPECT_EQ(built.PrimaryIncrement(), L"");
    }
}

// Puts the text on the root element itself, which is how the frame constructors and readers below
// receive it.
IXMLDOMNodePtr FrameText(const CString& text, const wchar_t* name = L"frame_info")
{
    IXMLDOMNodePtr node = CreateXMLDocument(name, FALSE);
    SetNodeTextByXPath(node, L".", text, FALSE);
    return node;
}

TEST(FrameReadersTest, CurrentFormFieldsByPosition)
{
    instancetest::TestStudy study;
    // The frame reaches the study's settings through its instance and series, so all three must be
    // linked and must outlive the frame.
    CVDataSeriesInfo series(nullptr, &study, 0, CString(), 0);
    instancetest::TestInstance instance;
    instance.SetSeries(&series);
    // Sixteen fields in a fixed order. After the windowing come orientation, position, the
    // dimension pointers and their values, then the temporal position, the stack and the position
    // in the stack. Within a field, the backslash separates numbers and the bar separates the
    // locations of offsets and sizes.
    const CString text = L"7:100|200:3000|4000:0.5\\0.4:1.5:-1024:HU:40.5:-40.5:1\\0\\0\\0\\1\\0:-10\\-20\\30:"
                         L"2134102\\2134103:7\\9:3:4:5";
    for (const int burn : {0, 1}) {
        study.SetBurn(burn);
        TestFrame frame(&instance, 0u, FrameText(text), 0);
        EXPECT_EQ(frame.GetFrameInfo(), text);
        EXPECT_EQ(frame.GetFrameNo(), 7u);
        // Offsets and sizes are taken only when the study has the burn setting; otherwise both
        // lists stay empty. All other fields are read the same way in either case.
        EXPECT_EQ(frame.GetFrameOffsets(), burn ? (std::vector<DWORD>{100, 200}) : std::vector<DWORD>());
        EXPECT_EQ(frame.GetFrameSizes(), burn ? (std::vector<DWORD>{3000, 4000}) : std::vector<DWORD>());
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, 0.4);
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().y, 0.5);
        EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().x, 0.4);
        EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().y, 0.5);
        EXPECT_EQ(frame.GetRescaleSlope(), 1.5);
        EXPECT_EQ(frame.GetRescaleIntercept(), -1024.0);
        EXPECT_EQ(frame.GetRescaleType(), L"HU");
        // Halves are rounded away from zero, so 40.5 gives 41 and the -40.5 of the width gives
        // -41.
        EXPECT_EQ(frame.GetWindowingCenter(), 41);
        EXPECT_EQ(frame.GetWindowingWidth(), -41);
        EXPECT_EQ(frame.GetOriginalWindowingCenter(), 41);
        EXPECT_EQ(frame.GetOrientationY().y, 1.0);
        EXPECT_EQ(frame.GetMainAxis(), 2);
        EXPECT_EQ(frame.Get3DPosition().z, 30.0);
        EXPECT_EQ(frame.GetDimensionIndexPointer(), L"2134102\\2134103");
        EXPECT_EQ(frame.DimensionValues(), L"7\\9");
        EXPECT_EQ(frame.TemporalPositionIndex(), 3);
        EXPECT_EQ(frame.StackID(), 4);
        EXPECT_EQ(frame.InStackPositionNumber(), 5);
    }
    const struct {
        const wchar_t* field;
        int center;
    } centres[] = {{L"-600", -600}, {L"40.5", 41}, {L"-40.5", -41}, {L"1.5e1", 15}, {L"12.4", 12}};
    for (const auto& c : centres) {
        // Seven colons in all put the value into field 7, the window centre. The exponent form
        // 1.5e1 is read as 15.
        CVDataFrameInfo frame(&instance, 0u, FrameText(CString(L"1::::::") + L":" + c.field + L":1"), 0);
        EXPECT_EQ(frame.GetWindowingCenter(), c.center) << c.field;
    }
    // Empty fields change nothing but the spacing, which each text starts afresh.
    CVDataFrameInfo empty(&instance, 0u, FrameText(L"::::::::::::::::"), 0);
    EXPECT_EQ(empty.GetFrameNo(), 0u);
    // An empty field leaves the default slope of 1 and does not turn it into 0.
    EXPECT_EQ(empty.GetRescaleSlope(), 1.0);
    EXPECT_EQ(empty.GetPixelSpace().x, 0.0);
    // A text may stop after any field; the ones that are not there keep their initial values.
    TestFrame truncated(&instance, 0u, FrameText(L"3:::0.25\\0.25"), 0);
    EXPECT_EQ(truncated.GetFrameNo(), 3u);
    EXPECT_EQ(truncated.GetPixelSpace().x, 0.25);
    EXPECT_EQ(truncated.TemporalPositionIndex(), 0);
    // Both parsers throw on a null node, unlike ParseFrameInfoEx, which answers 0, and
    // RefreshFrameInfo, which returns without a change. Callers have to know which of them they
    // use.
    EXPECT_THROW(empty.ParseFrameInfo(IXMLDOMNodePtr()), _com_error);
    EXPECT_THROW(empty.ParseFrameInfoOldDB(IXMLDOMNodePtr()), _com_error);
}

TEST(FrameReadersTest, OlderAndExtendedFormsAndRefresh)
{
    instancetest::TestStudy study;
    CVDataSeriesInfo series(nullptr, &study, 0, CString(), 0);
    instancetest::TestInstance instance;
    instance.SetSeries(&series);
    // The older form has three fields: row and column spacing joined by a slash, then centre and
    // width. 0.5 against 0.02 is a factor of 25 and is cleared, as in the DICOM reader, while the
    // windowing behind it is still taken.
    const struct {
        const wchar_t* text;
        double x, y;
        int center, width;
    } older[] = {{L"0.5/0.4:40:400", 0.4, 0.5, 40, 400},
                 {L"5e-1/4e-1:-10:20", 0.4, 0.5, -10, 20},
                 // A column spacing alone fails the ratio check.
                 {L"0.3:40:400", 0.0, 0.0, 40, 400},
                 {L"0.5/0.02:1:2", 0.0, 0.0, 1, 2}};
    for (const auto& o : older) {
        // The last argument, 1, asks for the older form.
        CVDataFrameInfo frame(&instance, 0u, FrameText(o.text), 1);
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, o.x) << o.text;
        EXPECT_DOUBLE_EQ(frame.GetPixelSpace().y, o.y) << o.text;
        EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().x, o.x) << o.text;
        EXPECT_EQ(frame.GetWindowingCenter(), o.center) << o.text;
        EXPECT_EQ(frame.GetOriginalWindowingWidth(), o.width) << o.text;
        EXPECT_EQ(frame.GetFrameInfo(), o.text);
    }
    // A study in the earlier fast-loading format reads the older form without the flag.
    study.SetLumeq(1);
    CVDataFrameInfo fast(&instance, 0u, FrameText(L"0.5/0.4:40:400"), 0);
    EXPECT_EQ(fast.GetWindowingWidth(), 400);
    // Switched back because the study is shared by the frames below; left on, their current-form
    // texts would be read as the older form.
    study.SetLumeq(0);

    TestFrame extended(&instance, 0u, static_cast<CDcmObjectCommon*>(nullptr));
    EXPECT_EQ(extended.ParseFrameInfoEx(IXMLDOMNodePtr()), 0);
    // The fields are slice thickness, KVP, reconstruction diameter, table height and gantry tilt.
    EXPECT_EQ(extended.ParseFrameInfoEx(FrameText(L"2.5:120:350.5:-150.5:12.5", L"frame_info_ex")), 2);
    EXPECT_EQ(extended.GetSliceThickness(), 2.5);
    EXPECT_EQ(extended.KVP(), L"120");
    EXPECT_EQ(extended.ReconstructionDiameter(), L"350.5");
    EXPECT_EQ(extended.TableHeight(), -150.5);
    EXPECT_EQ(extended.GantryTilt(), 12.5);
    // Empty fields set the numbers back to 0, but a text such as KVP keeps its earlier value.
    EXPECT_EQ(extended.ParseFrameInfoEx(FrameText(L"::::", L"frame_info_ex")), 2);
    EXPECT_EQ(extended.GetSliceThickness(), 0.0);
    EXPECT_EQ(extended.TableHeight(), 0.0);
    EXPECT_EQ(extended.KVP(), L"120");

    // Refresh: the current form for open types other than 1 and 3, the older form for them.
    CVDataFrameInfo frame(&instance, 0u, FrameText(L"1:::0.5\\0.4:2:-5:HU:10:20"), 0);
    // A refresh takes the spacing and windowing, current and original alike, but leaves the frame
    // number at 1 and the slope at 2, although the new text says 9 for both.
    frame.RefreshFrameInfo(FrameText(L"9:1:2:0.7\\0.6:9:9:X:50.5:500"));
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, 0.6);
    EXPECT_DOUBLE_EQ(frame.GetOriginalPixelSpace().y, 0.7);
    EXPECT_EQ(frame.GetWindowingCenter(), 51);
    EXPECT_EQ(frame.GetOriginalWindowingWidth(), 500);
    EXPECT_EQ(frame.GetRescaleSlope(), 2.0);
    EXPECT_EQ(frame.GetFrameNo(), 1u);
    // 0.5 against 0.01 is a factor of 50, so the refresh clears the spacing it had before.
    frame.RefreshFrameInfo(FrameText(L"1:::0.5\\0.01:::X:60:600"));
    EXPECT_EQ(frame.GetPixelSpace().x, 0.0);
    // Changes which form the next refresh expects; the text after it is therefore in the older
    // form.
    instance.SetOpenTypeForTest(3);
    frame.RefreshFrameInfo(FrameText(L"0.25/0.2:-7:70"));
    EXPECT_DOUBLE_EQ(frame.GetPixelSpace().x, 0.2);
    EXPECT_EQ(frame.GetWindowingCenter(), -7);
    // The stored text is still the one the frame was built from; a refresh does not replace it.
    EXPECT_EQ(frame.GetFrameInfo(), L"1:::0.5\\0.4:2:-5:HU:10:20");
    // A null node and an empty text both leave the frame as it is, so the width is still 70.
    frame.RefreshFrameInfo(IXMLDOMNodePtr());
    frame.RefreshFrameInfo(FrameText(L""));
    EXPECT_EQ(frame.GetWindowingWidth(), 70);
}

std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string output;
    // The expression goes to the shell in single quotes, so it must not contain any itself. The
    // trailing line break of the tool is cut off below, so that the result can be compared
    // directly.
    EXPECT_EQ(testkit::RunTool("xmllint --xpath '" + expression + "' " + testkit::Quote(file), &output), 0) << output;
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

TEST(FrameReadersTest, WrittenBackTextsKeepTheArchivesCalibration)
{
    instancetest::TestStudy study;
    CVDataSeriesInfo series(nullptr, &study, 0, CString(), 0);
    instancetest::TestInstance instance;
    instance.SetSeries(&series);
    const fs::path folder = Scratch("readers_write");
    // Writes the frame into a new document each time, so an earlier result cannot be mistaken for
    // the current one, then saves it and reads it back with a separate tool.
    const auto written = [&](CVDataFrameInfo& frame, const std::string& name) {
        IXMLDOMNodePtr root = CreateXMLDocument(L"instance", TRUE);
        EXPECT_EQ(frame.WritePSInfo(root), 2);
        const fs::path file = folder / name;
        EXPECT_TRUE(SaveOwnerDocument(root, CString(file.wstring().c_str())));
        return XPath(file, "string(/instance/frame_info)");
    };
    // An uncalibrated frame read from a current-form text writes back the spacing it read.
    CVDataFrameInfo frame(&instance, 0u, FrameText(L"1:::0.5\\0.4:::HU:40:400"), 0);
    // Written as row spacing, backslash, column spacing, then centre and width, with six decimals
    // for the spacing.
    EXPECT_EQ(written(frame, "plain.xml"), "0.500000\\0.400000:40:400");
    // The user's changes are written and become the originals.
    frame.SetPixelSpace(CVPoint2D<double>{0.3, 0.35});
    frame.SetWindowing(-20, 200);
    // Setting new values is not enough: while neither updated flag is set, the original values are
    // written.
    EXPECT_EQ(written(frame, "unflagged.xml"), "0.500000\\0.400000:40:400");
    frame.SetCalibrationUpdatedFlag(1);
    frame.SetWindowingUpdatedFlag(1);
    // With both flags set the new values go out. The spacing was set as x = 0.3 and y = 0.35, so
    // the row value 0.35 comes first. Writing also makes these values the originals.
    EXPECT_EQ(written(frame, "changed.xml"), "0.350000\\0.300000:-20:200");
    EXPECT_EQ(frame.GetOriginalPixelSpace().x, 0.3);
    EXPECT_EQ(frame.GetOriginalWindowingCenter(), -20);
    // Without a parent node there is nowhere to write, and the answer is 0 instead of 2.
    EXPECT_EQ(frame.WritePSInfo(IXMLDOMNodePtr()), 0);
}

TEST(FrameReadersTest, DimensionIndexValuesInTheirSortOrder)
{
    // The pointers' names come from the toolkit's dictionary.
    instancetest::Session session;
    instancetest::TestStudy study;
    // The instance names the same UID as this entry, which links its frames to the study's
    // dimension.
    study.AddDimensionInfo(L"1.2.3", L"9.9.1");
    CVDataSeriesInfo series(nullptr, &study, 0, CString(), 0);
    instancetest::TestInstance instance;
    instance.SetSeries(&series);
    instance.SetDimension(L"1.2.3");
    // Stack ID and In-Stack Position Number as decimal tags.
    TestFrame frame(&instance, 0u, FrameText(L"1:::::::::::2134102\\2134103:7\\9"), 0);
    EXPECT_EQ(study.GetDimensionIndexProperty(0), L"StackID/InStackPositionNumber/");
    ASSERT_EQ(frame.GetDimensionSorts().size(), 1u);
    EXPECT_EQ(frame.GetDimensionSorts()[0].values, (std::vector<int>{7, 9}));
    // The values follow the order of the pointers asked for, so naming the second one first turns
    // 7 and 9 into 9/7/. A slash at the end makes no difference. An order with an unknown pointer,
    // or one that leaves out a pointer, gives an empty text instead of a partial key.
    const struct {
        const wchar_t* order;
        const wchar_t* values;
    } orders[] = {{L"2134103/2134102", L"9/7/"},
                  {L"2134102/2134103/", L"7/9/"},
                  {L"5/2134102", L""},
                  {L"2134103", L""}};
    for (const auto& o : orders)
        EXPECT_EQ(frame.PrepareDimension(o.order), o.values) << o.order;
    // This frame repeats the values 7\9, which are already registered, and the next one brings
    // 7\10. The study therefore counts two sets and not three, with the new one at index 1.
    TestFrame second(&instance, 1u, FrameText(L"2:::::::::::2134102\\2134103:7\\9"), 0);
    TestFrame third(&instance, 2u, FrameText(L"3:::::::::::2134102\\2134103:7\\10"), 0);
    EXPECT_EQ(study.GetNumOfDimensionIndexValue(L"1.2.3"), 2);
    EXPECT_EQ(study.GetDimensionIndexValue(L"1.2.3", 1), L"7\\10");
    // Without a study nothing is registered.
    instancetest::TestInstance alone;
    // The instance has no series and so no way to a study: one form of the call answers 0, the
    // other an empty text.
    TestFrame lone(&alone, 0u, static_cast<CDcmObjectCommon*>(nullptr));
    EXPECT_EQ(lone.PrepareDimension(), 0);
    EXPECT_EQ(lone.PrepareDimension(CString(L"1")), L"");
}

TEST(FrameReadersTest, CopiesOfEachKind)
{
    instancetest::TestInstance instance;
    // The orientation in this text has its normal along y, so the copied main axis must be 1, a
    // value that differs from the 2 seen for an empty orientation.
    TestFrame source(&instance, 0u, FrameText(L"5:::0.5\\0.4:2:-5:HU:10:20:1\\0\\0\\0\\0\\-1:1\\2\\3::1\\2:6:7:8"), 0);
    source.SetFrameAnnotation(L"2\\A|x|1|\\B|y|0|\\");
    source.SetFrameSize(4096, 0);
    source.SetLoaderErrorMsg(L"Err:File not found");
    source.SetProgressivePercent(50);
    // Kind 0 keeps the source's number 5 and index 0 and ignores the index passed in. Kind 1
    // starts with number 0, takes the index 3 and is marked as enhanced. Kind 2 keeps the number,
    // takes the index 3 and carries the KO state 2.
    const struct {
        int kind;
        unsigned int number;
        int index;
        int koState;
    } kinds[] = {{0, 5, 0, 0}, {1, 0, 3, 0}, {2, 5, 3, 2}};
    for (const auto& k : kinds) {
        TestFrame copy(&instance, &source, 3, k.kind);
        EXPECT_EQ(copy.Kind(), k.kind);
        EXPECT_EQ(copy.GetFrameNo(), k.number) << k.kind;
        EXPECT_EQ(copy.GetFrameIndex(), k.index) << k.kind;
        EXPECT_EQ(copy.GetKOState(), k.koState) << k.kind;
        EXPECT_EQ(copy.IsKOMarked(), k.kind == 2 ? 1 : 0);
        EXPECT_EQ(copy.Enhanced(), k.kind == 1 ? 1 : 0);
        // Only kind 2 takes the annotation, and the last field of each record is changed to the
        // copy's index: A|x|1| becomes A|x|3|. Otherwise the records would still point at the old
        // frame.
        EXPECT_EQ(copy.GetFrameAnnotation(), k.kind == 2 ? L"2\\A|x|3|\\B|y|3|\\" : L"");
        EXPECT_EQ(copy.GetFrameSize(0), 4096u);
        EXPECT_EQ(copy.GetPixelSpace().x, 0.4);
        EXPECT_EQ(copy.GetOriginalPixelSpace().y, 0.5);
        EXPECT_EQ(copy.GetWindowingWidth(), 20);
        EXPECT_EQ(copy.GetRescaleIntercept(), -5.0);
        EXPECT_EQ(copy.Get3DPosition().y, 2.0);
        EXPECT_EQ(copy.GetMainAxis(), 1);
        EXPECT_EQ(copy.StackID(), 7);
        // The source text, the loader's message and its progress describe the source's own
        // loading, so a copy begins without them.
        EXPECT_EQ(copy.GetFrameInfo(), L"");
        EXPECT_EQ(copy.GetLoaderErrorMsg(), L"");
        EXPECT_EQ(copy.GetProgressivePercent(), 0u);
    }
    // A null source is allowed: the frame still gets its index and KO state.
    TestFrame empty(&instance, nullptr, 2, 2);
    EXPECT_EQ(empty.GetKOState(), 2);
    EXPECT_EQ(empty.GetFrameIndex(), 2);
}

} // namespace framereaderstest
