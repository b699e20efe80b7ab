// The instance record from DICOM: built from a file's bytes (through the series that reads
// files), read in full from an object, and refreshed from a loaded header, against dcmdump.
#include "api/instance/tests/InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/Exception.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace instancedicomtest {

namespace fs = std::filesystem;

// Opens the record's protected parts: fields as the archive's XML sets them.
class XmlInstance : public CVDataInstanceInfo {
public:
    using CVDataInstanceInfo::CVDataInstanceInfo;
    // Writes the record's fields directly, without any reader. Columns come before rows, so
    // SetPixels(512, 256, ...) gives an image size of cx 512 and cy 256.
    void SetPixels(int columns, int rows, int samples, int allocated, int stored, int high)
    {
        m_record.m_nColumns = columns;
        m_record.m_nRows = rows;
        m_record.m_nSamplesPerPixel = samples;
        m_record.m_nBitsAllocated = allocated;
        m_record.m_nBitsStored = stored;
        m_record.m_nHighBit = high;
    }
    void SetComment(const CString& text) { m_record.WriteRare().m_strImageComment = text; }
    void SetFrameSelectionMode(int mode) { m_record.m_nFrameSelectionMode = mode; }
    void SetFrameCount(int count) { m_record.m_nFrameCount = count; }
    void SetSeries(CVDataSeriesInfo* series) { m_record.m_pParentSeries = series; }
    // Hands out the record's own list by reference, so a test can add a frame that the record then
    // owns.
    std::vector<std::unique_ptr<CVDataFrameInfo>>& Frames() { return m_record.m_frames; }
};

// A frame whose header reader fails.
class BrokenFrame : public CVDataFrameInfo {
public:
    using CVDataFrameInfo::CVDataFrameInfo;
    // Throws from inside the header refresh, to show how the record deals with a frame reader that
    // fails halfway.
    int ParseDICOMDIRFrameInfo(CDcmObjectCommon*) override { throw CInvalidArgException(); }
};

// Fills a raw file with the bytes 3, 10, 17 and so on. Since 7 is odd the pattern repeats only
// after 256 bytes, so a frame read from a slightly wrong offset does not match. The size is part
// of the file name, which keeps cases in one folder from overwriting each other.
std::string Pixels(const fs::path& folder, size_t bytes)
{
    const fs::path raw = folder / ("pixels" + std::to_string(bytes) + ".raw");
    std::ofstream out(raw, std::ios::binary);
    for (size_t i = 0; i < bytes; ++i)
        out.put(static_cast<char>((i * 7 + 3) & 0xff));
    return raw.string();
}

// Binary mode keeps offsets exact. A file that can't be opened gives an empty vector, which the
// size checks of the caller then catch.
std::vector<char> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Widens char by char, which is right for ASCII text only; the values compared here are ASCII.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// An empty text gives 0, so for an attribute the file lacks the record is expected to hold 0.
double Number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// The value of the first element with the tag as dcmdump prints it: the text between the
// brackets, else the words before the length comment; UIDs unmapped.
std::string Dumped(const fs::path& file, const char* tag)
{
    std::string output;
    // A failing dcmdump gives an empty text, the same result as a missing element, so a broken
    // tool shows up as a mismatch wherever the record holds a value.
    if (testkit::RunTool(std::string("dcmdump -q -Un +P ") + tag + " " + testkit::Quote(file), &output) != 0)
        return std::string();
    const size_t open = output.find('[');
    const size_t comment = output.find('#');
    // A bracket counts only before the length comment; one after the # would belong to the
    // comment, not to the value.
    if (open != std::string::npos && open < comment)
        return output.substr(open + 1, output.find(']', open) - open - 1);
    if (output.find("(no value available)") != std::string::npos || output.size() < 15)
        return std::string();
    // The value starts at column 15: 11 characters of tag, a blank, 2 of VR and another blank. For
    // a line such as "(0028,0010) US 8   # 2, 1 Rows" the substring is "8" with trailing blanks,
    // which the next line cuts off.
    std::string value = output.substr(15, comment - 15);
    return value.substr(0, value.find_last_not_of(' ') + 1);
}

// One DICOM file to build and what its record must show. The frame size is rows x columns x 2
// bytes, as the cases share a 16-bit single-sample layout.
struct FileCase {
    const char* name;
    std::vector<std::string> lines;
    int frames;
    size_t frameBytes;
};

std::vector<FileCase> FileCases(const fs::path& folder)
{
    const std::vector<std::string> grey16 = {"(0028,0002) US 1",  "(0028,0004) CS [MONOCHROME2]",
                                             "(0028,0100) US 16", "(0028,0101) US 12",
                                             "(0028,0102) US 11", "(0028,0103) US 0"};
    std::vector<FileCase> cases;
    // Rows and columns differ (8 and 6) so that a swap of the two is noticed. One frame is 8 x 6 x
    // 2 = 96 bytes.
    FileCase ct{"ct",
                {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]", "(0008,0018) UI [1.2.3.100]", "(0008,0060) CS [CT]",
                 "(0018,0088) DS [2.5]", "(0020,0013) IS [17]", "(0020,0060) CS [R]", "(0018,5101) CS [AP]",
                 "(0018,1030) LO [Head routine]", "(0020,1041) DS [-12.75]", "(0028,0010) US 8", "(0028,0011) US 6"},
                1,
                8 * 6 * 2};
    // Four frames of 4 x 5 x 2 = 40 bytes, so 160 bytes of pixel data; frame 2 begins at byte 80
    // of them.
    FileCase mr{"mr",
                {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]", "(0008,0018) UI [1.2.3.200]", "(0008,0060) CS [MR]",
                 "(0020,0013) IS [3]", "(0028,0008) IS [4]", "(0028,0010) US 4", "(0028,0011) US 5"},
                4,
                4 * 5 * 2};
    // Carries the angles, the frame time and the display rate that are compared after the header
    // refresh.
    FileCase xa{"xa",
                {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.12.1]", "(0008,0018) UI [1.2.3.300]", "(0008,0060) CS [XA]",
                 "(0018,1510) DS [-30.5]", "(0018,1511) DS [12]", "(0018,1063) DS [33.3]", "(0008,2144) IS [15]",
                 "(0020,0013) IS [1]", "(0028,0008) IS [3]", "(0028,0010) US 4", "(0028,0011) US 4"},
                3,
                4 * 4 * 2};
    // Has no Number of Frames, so one frame is expected, and an unequal aspect ratio to tell the
    // vertical value from the horizontal one.
    FileCase us{"us",
                {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.6.1]", "(0008,0018) UI [1.2.3.400]", "(0008,0060) CS [US]",
                 "(0020,0013) IS [9]", "(0028,0010) US 6", "(0028,0011) US 4", "(0028,0034) IS [4\\3]"},
                1,
                6 * 4 * 2};
    // Adds the shared pixel attributes and a raw file sized for the frames of the case. The raw
    // file goes into the folder of that case, which must exist before this function is called.
    for (FileCase* c : {&ct, &mr, &xa, &us}) {
        c->lines.insert(c->lines.end(), grey16.begin(), grey16.end());
        c->lines.push_back("(7fe0,0010) OW =" + Pixels(folder / c->name, c->frames * c->frameBytes));
        cases.push_back(*c);
    }
    return cases;
}

TEST(InstanceDicomTest, RecordsFromFileBytesEqualDcmdump)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("instance_bytes");
    // Must come before FileCases, which writes into these folders; an output stream does not
    // create a missing directory and would fail silently.
    for (const char* name : {"ct", "mr", "xa", "us"})
        fs::create_directories(folder / name);
    for (const FileCase& c : FileCases(folder)) {
        const fs::path file = folder / c.name / "IMG";
        ASSERT_TRUE(testkit::MakeDicom(file, c.lines)) << c.name;
        std::vector<CString> paths = {CString(file.wstring().c_str())};
        CVDataSeriesInfo series(paths.data(), 1, nullptr);
        ASSERT_EQ(series.GetInstanceCount(), 1) << c.name;
        CVDataInstanceInfo* record = series.GetInstanceInfo(0);
        // Expected values come from dcmdump reading the same file, not from the case's lines. An
        // attribute the case leaves out reads as empty text or 0, so the defaults of the record
        // are checked as well.
        const auto dumped = [&](const char* tag) { return Dumped(file, tag); };
        EXPECT_EQ(record->GetImageSize().cy, std::atoi(dumped("0028,0010").c_str())) << c.name;
        EXPECT_EQ(record->GetImageSize().cx, std::atoi(dumped("0028,0011").c_str())) << c.name;
        EXPECT_EQ(record->GetBitsAllocated(), std::atoi(dumped("0028,0100").c_str())) << c.name;
        EXPECT_EQ(record->GetBitsStored(), std::atoi(dumped("0028,0101").c_str())) << c.name;
        EXPECT_EQ(record->Attributes().GetHighBit(), std::atoi(dumped("0028,0102").c_str())) << c.name;
        EXPECT_EQ(record->GetSamplePerPixel(), std::atoi(dumped("0028,0002").c_str())) << c.name;
        EXPECT_EQ(record->GetPhotometric(), Wide(dumped("0028,0004"))) << c.name;
        EXPECT_EQ(record->GetInstanceNo(), std::atoi(dumped("0020,0013").c_str())) << c.name;
        EXPECT_EQ(record->Attributes().GetLaterality(), Wide(dumped("0020,0060"))) << c.name;
        EXPECT_EQ(record->Attributes().GetViewPos(), Wide(dumped("0018,5101"))) << c.name;
        EXPECT_EQ(record->Attributes().GetProtocolName(), Wide(dumped("0018,1030"))) << c.name;
        EXPECT_DOUBLE_EQ(record->Attributes().GetSpaceBetween(), Number(dumped("0018,0088"))) << c.name;
        EXPECT_DOUBLE_EQ(record->Attributes().GetSliceLocation(), Number(dumped("0020,1041"))) << c.name;
        EXPECT_EQ(record->GetTransferSyntax(0), Wide(dumped("0002,0010"))) << c.name;
        EXPECT_EQ(record->GetFrameCount(), c.frames) << c.name;
        EXPECT_EQ(series.IsMultiFrameSeries(), c.frames > 1 ? 1 : 0) << c.name;

        // Each frame's place selects its slice of what dcmdump writes as the pixel data.
        ASSERT_EQ(testkit::RunTool("dcmdump -q +W " + testkit::Quote(folder / c.name) + " " + testkit::Quote(file)), 0);
        // dcmdump names the raw file after the DICOM file, here IMG.0.raw, and puts it into the
        // case's folder, where the pixels are read from below.
        const std::vector<char> bytes = FileBytes(file);
        const std::vector<char> pixels = FileBytes(file.string() + ".0.raw");
        ASSERT_EQ(pixels.size(), c.frames * c.frameBytes) << c.name;
        // The store is held until ReleaseImageData at the end of the comparison; each frame is
        // locked just for its own checks.
        CLImage* store = record->GetImageData();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->GetFrameDataCount(), c.frames) << c.name;
        for (int i = 0; i < c.frames; ++i) {
            const CVDataFrameInfo* frame = record->GetFrameInfo(i);
            ASSERT_NE(frame, nullptr);
            // Offset and size count in bytes of the whole file, header included, and are asked for
            // the record's location.
            const DWORD offset = frame->GetFrameOffset(record->GetLocationID());
            const DWORD size = frame->GetFrameSize(record->GetLocationID());
            ASSERT_EQ(size, c.frameBytes) << c.name << " frame " << i;
            // Guards the iterator arithmetic below: an offset past the end of the file would make
            // the comparison read outside the vector.
            ASSERT_LE(offset + size, bytes.size());
            EXPECT_TRUE(std::equal(bytes.begin() + offset, bytes.begin() + offset + size,
                                   pixels.begin() + static_cast<long>(i * c.frameBytes)))
                << c.name << " frame " << i;
            const CLData* data = store->LockFrameData(i);
            // Named from the object's SOP Instance UID: records of two files never share a name.
            CString key;
            key.Format(L"_%s_%d", Wide(dumped("0008,0018")).c_str(), i);
            EXPECT_EQ(data->m_strDataKey.Get().Right(key.GetLength()), key) << c.name;
            EXPECT_EQ(data->m_nPixelLength, c.frameBytes);
            EXPECT_EQ(data->m_nFileFrameSize, c.frameBytes);
            store->UnlockFrameData(i);
        }
        record->ReleaseImageData();

        // The header refresh adds what only the header gives.
        std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(file);
        ASSERT_NE(header, nullptr);
        // The refresh runs on a record already built from the same file and returns 2 when it has
        // finished.
        EXPECT_EQ(record->ParseDICOMDIRInfo(header.get()), 2);
        if (std::string(c.name) == "xa") {
            EXPECT_EQ(record->Attributes().GetPositionPriAngle(), Wide(dumped("0018,1510")));
            EXPECT_EQ(record->Attributes().GetPositionSecAngle(), Wide(dumped("0018,1511")));
            // The frame time is stored as a number printed with six decimals, so 33.3 becomes
            // 33.300000, while the angles above keep the text of the header.
            EXPECT_EQ(record->Attributes().GetFrameTime(), L"33.300000");
            EXPECT_EQ(record->Attributes().GetDisplayFrameRate(), 15);
        }
        if (std::string(c.name) == "us") {
            // Pixel Aspect Ratio gives the vertical value first.
            EXPECT_EQ(record->Identity().GetAspectRatio().y, 4.0);
            EXPECT_EQ(record->Identity().GetAspectRatio().x, 3.0);
        }
        if (std::string(c.name) == "ct") {
            // The CT file gives no display rate, and -1 stands for that, so 0 can't be used as the
            // test for a missing rate.
            EXPECT_EQ(record->Attributes().GetDisplayFrameRate(), -1);
        }
    }
}

TEST(InstanceDicomTest, BadBytesGiveFewerFramesNeverACrash)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("instance_bad_bytes");
    // Eight bits and one sample make a frame exactly rows x columns bytes, which keeps the frame
    // counts below easy to work out.
    const std::vector<std::string> head = {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]",
                                           "(0008,0018) UI [7.7]",
                                           "(0028,0002) US 1",
                                           "(0028,0100) US 8",
                                           "(0028,0101) US 8",
                                           "(0028,0102) US 7"};
    // The expected count follows the pixel data where the header disagrees. Five announced frames
    // of 16 bytes over 32 bytes give 2; two billion frames of 4 bytes over 8 bytes give 2; 240
    // bytes with an unreadable count give 15. With zero rows or no pixel data one frame remains.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int frames;
    } cases[] = {
        {"rows0", {"(0028,0010) US 0", "(0028,0011) US 4", "(7fe0,0010) OB =" + Pixels(folder, 16)}, 1},
        {"announced",
         {"(0028,0008) IS [5]", "(0028,0010) US 4", "(0028,0011) US 4", "(7fe0,0010) OB =" + Pixels(folder, 32)},
         2},
        {"huge",
         {"(0028,0008) IS [2000000000]", "(0028,0010) US 2", "(0028,0011) US 2",
          "(7fe0,0010) OB =" + Pixels(folder, 8)},
         2},
        {"nopixels", {"(0028,0008) IS [3]", "(0028,0010) US 4", "(0028,0011) US 4"}, 1},
        // A count that is no number: the frames the pixel data holds.
        {"unreadcount",
         {"(0028,0008) IS [1A]", "(0028,0010) US 4", "(0028,0011) US 4", "(7fe0,0010) OB =" + Pixels(folder, 15 * 16)},
         15},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / c.name;
        std::vector<std::string> lines = head;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        ASSERT_TRUE(testkit::MakeDicom(file, lines)) << c.name;
        std::vector<CString> paths = {CString(file.wstring().c_str())};
        CVDataSeriesInfo series(paths.data(), 1, nullptr);
        ASSERT_EQ(series.GetInstanceCount(), 1) << c.name;
        EXPECT_EQ(series.GetInstanceInfo(0)->GetFrameCount(), c.frames) << c.name;
    }
    // A truncated file and one without meta information are left out or kept whole, never a crash.
    const std::vector<char> bytes = FileBytes(folder / "announced");
    {
        // The inner block closes the stream before the file is read. Cutting 20 of the 32 pixel
        // bytes leaves 12, less than one frame of 16, while the header still announces five.
        std::ofstream out(folder / "truncated", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 20));
    }
    // The -F option writes the bare data set without preamble and meta header, so the reader finds
    // no transfer syntax stated there.
    ASSERT_EQ(testkit::RunTool("dcmconv -F +te " + testkit::Quote(folder / "announced") + " " +
                               testkit::Quote(folder / "nometa")),
              0);
    std::vector<CString> paths = {CString((folder / "truncated").wstring().c_str()),
                                  CString((folder / "nometa").wstring().c_str())};
    // The number of records is not asserted, since either file may be left out. A record that does
    // appear may not claim more than the 2 frames of the original data.
    CVDataSeriesInfo series(paths.data(), 2, nullptr);
    for (int i = 0; i < series.GetInstanceCount(); ++i)
        EXPECT_LE(series.GetInstanceInfo(i)->GetFrameCount(), 2);

    // Without an object: defaults and one frame record, no pixel record.
    CVDataInstanceInfo empty(0, nullptr, nullptr, 0, 0, nullptr, 0);
    // The count reads 1 although the first frame is null, so code that loops up to GetFrameCount
    // must still check the pointer.
    EXPECT_EQ(empty.GetFrameCount(), 1);
    EXPECT_EQ(empty.GetFrameInfo(0), nullptr);
    // A null object also gives 2, the same result as a completed read, so 2 alone does not prove
    // that a header was read.
    EXPECT_EQ(empty.ParseDICOMInstanceInfo(nullptr), 2);
    EXPECT_EQ(empty.ParseDICOMDIRInfo(nullptr), 2);
}

// Takes the lines by value because it puts the SOP class, MR Image Storage, in front of them. The
// result can be null, which the tests check before use.
std::unique_ptr<CDcmObject> Header(const fs::path& file, std::vector<std::string> lines)
{
    lines.insert(lines.begin(), "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.4]");
    return instancetest::MakeObject(file, lines);
}

TEST(InstanceDicomTest, TheHeaderRefreshKeepsWhatTheXmlGave)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("instance_refresh");
    XmlInstance record(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
    record.SetPixels(512, 256, 1, 16, 12, 11);
    record.SetComment(L"from the archive");
    // This header has none of the pixel attributes. The values set above must survive the refresh,
    // since overwriting them with defaults would leave the record without a usable image size.
    std::unique_ptr<CDcmObject> silent = Header(folder / "silent", {"(0008,0060) CS [MR]"});
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(record.ParseDICOMDIRInfo(silent.get()), 2);
    EXPECT_EQ(record.GetImageSize().cx, 512);
    EXPECT_EQ(record.GetImageSize().cy, 256);
    EXPECT_EQ(record.GetSamplePerPixel(), 1);
    EXPECT_EQ(record.GetBitsAllocated(), 16);
    EXPECT_EQ(record.GetBitsStored(), 12);
    EXPECT_EQ(record.Attributes().GetHighBit(), 11);
    EXPECT_EQ(record.Attributes().GetImageComment(), L"from the archive");

    std::unique_ptr<CDcmObject> full = Header(
        folder / "full", {"(0020,4000) LT [from the header]", "(0028,0010) US 64", "(0028,0034) IS [1\\25]",
                          "(0028,0004) CS [ YBR_FULL ]", "(0028,0002) US 1", "(6000,0010) US 64", "(6000,0011) US 64",
                          "(6000,0100) US 1", "(6000,0102) US 12", "(6004,0010) US 64", "(6004,0011) US 64",
                          "(6004,0100) US 1", "(6004,0102) US 13", "(0008,0022) DA [20240102]"});
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(record.ParseDICOMDIRInfo(full.get()), 2);
    EXPECT_EQ(record.GetImageSize().cy, 64);
    // The refresh does not replace a comment the record already has, even though this header
    // brings its own. The height does change, from 256 to 64, because the header states it.
    EXPECT_EQ(record.Attributes().GetImageComment(), L"from the archive");
    // A crafted ratio never reaches the render height, in the refresh as in the full read.
    EXPECT_EQ(record.Identity().GetAspectRatio().x, 1.0);
    // The header's ratio of 1\25 is refused and both values stay at 1.
    EXPECT_EQ(record.Identity().GetAspectRatio().y, 1.0);
    // The blanks around the photometric text are trimmed. YBR_FULL has three components per pixel,
    // so the sample count becomes 3 although the header says 1.
    EXPECT_EQ(record.GetPhotometric(), L"YBR_FULL");
    EXPECT_EQ(record.GetSamplePerPixel(), 3);
    EXPECT_EQ(record.GetOverlayBitPosition(), 12);
    EXPECT_EQ(record.GetOverlayType(), 2);
    // The first overlay group's bit position, 12, goes into the single field, and the one of the
    // second group, 13, into the list. The list therefore holds further overlays and not the
    // first.
    ASSERT_EQ(record.Attributes().GetOverlayBitPositions().size(), 1u);
    EXPECT_EQ(record.Attributes().GetOverlayBitPositions()[0], 13u);
    // A date without a time is completed with midnight, which gives the full 14 digits.
    EXPECT_EQ(record.Attributes().GetAcqDttm(), L"20240102000000");

    XmlInstance read(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
    // The full read on a fresh record differs from the refresh: it takes the comment from the
    // header and fills just the first overlay, leaving the list of further positions empty.
    EXPECT_EQ(read.ParseDICOMInstanceInfo(full.get()), 2);
    EXPECT_EQ(read.Identity().GetAspectRatio().x, 1.0);
    EXPECT_EQ(read.Attributes().GetImageComment(), L"from the header");
    EXPECT_TRUE(read.Attributes().GetOverlayBitPositions().empty());
    EXPECT_EQ(read.GetOverlayBitPosition(), 12);
}

TEST(InstanceDicomTest, AcquisitionMatrixAndFrameSelectionModes)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("instance_matrix");
    // DICOM gives four values of which the unused ones are zero. The non-zero ones are joined in
    // order, so both layouts give 256 x 192. A single value keeps a trailing blank, and only zeros
    // give an empty text.
    const struct {
        const char* values;
        const wchar_t* text;
    } matrices[] = {{"0\\256\\192\\0", L"256 x 192"},
                    {"256\\0\\0\\192", L"256 x 192"},
                    {"0", L""},
                    {"128", L"128 "},
                    {"64\\32", L"64 x 32"}};
    int n = 0;
    for (const auto& m : matrices) {
        XmlInstance record(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
        // The counter gives each header its own file, and each case gets a fresh record, so no
        // text is left over from the case before.
        auto header = Header(folder / ("m" + std::to_string(n++)), {std::string("(0018,1310) US ") + m.values});
        ASSERT_NE(header, nullptr);
        record.ParseDICOMDIRInfo(header.get());
        EXPECT_EQ(record.Attributes().GetAcquisitionMatrix(), m.text) << m.values;
    }
    auto thirty = Header(folder / "thirty", {"(0028,0008) IS [30]"});
    ASSERT_NE(thirty, nullptr);
    // Modes 1 and 2 mark records that hold selected frames of an object: one frame of an enhanced
    // object, or the frames listed by a key object. The header describes the whole object, so its
    // 30 must not replace their counts of 1 and 4.
    const struct {
        int mode;
        int count;
        int expected;
    } modes[] = {{0, 1, 30}, {1, 1, 1}, {2, 4, 4}};
    for (const auto& m : modes) {
        XmlInstance record(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
        record.SetFrameSelectionMode(m.mode);
        record.SetFrameCount(m.count);
        record.ParseDICOMDIRInfo(thirty.get());
        EXPECT_EQ(record.GetFrameCount(), m.expected) << "mode " << m.mode;
        // The full read takes the count whatever the mode.
        record.ParseDICOMInstanceInfo(thirty.get());
        // Reading a record of mode 1 or 2 in full loses its own frame count, so such records must
        // be brought up to date with the refresh instead.
        EXPECT_EQ(record.GetFrameCount(), 30);
    }
}

TEST(InstanceDicomTest, AFailedFrameReadIsReportedAndTheRecordStaysUnread)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    auto header = Header(instancetest::Scratch("instance_broken") / "h", {"(0028,0010) US 4"});
    ASSERT_NE(header, nullptr);
    XmlInstance record(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
    // The record owns the failing frame from here on and calls its reader during the refresh.
    record.Frames().push_back(std::make_unique<BrokenFrame>(&record, 1, 2));
    // The exception stays inside the refresh and is reported as 0 instead of 2.
    EXPECT_EQ(record.ParseDICOMDIRInfo(header.get()), 0);
    // Nothing is rolled back: the rows were taken before the frame failed, so a caller that gets 0
    // has a partly updated record.
    EXPECT_EQ(record.GetImageSize().cy, 4);
    // The image store lock was given back.
    std::thread other([&] {
        // Taken from a second thread because the thread that ran the refresh might enter a lock it
        // still holds. If the lock had been kept, this test would hang at the join instead of
        // reporting a failure.
        record.GetImageData();
        record.ReleaseImageData();
    });
    other.join();
}

TEST(InstanceDicomTest, SmallReadersAndColourFlip)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = instancetest::Scratch("instance_small");
    // Element (0019,0010) names the private creator that reserves the block 1000 to 10FF of its
    // group, which is what makes (0019,1001) a valid private element.
    auto retake = Header(folder / "retake", {"(0019,0010) LO [X]", "(0019,1001) LO [Motion]", "(0018,1063) DS [40]"});
    ASSERT_NE(retake, nullptr);
    XmlInstance record(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
    CString reason;
    EXPECT_EQ(record.Readers().ParsingRetakeReason(retake.get(), reason), 2);
    EXPECT_EQ(reason, L"Motion");
    // A null header gives 0, which separates nothing read from the 2 of a reason that was found.
    EXPECT_EQ(record.Readers().ParsingRetakeReason(nullptr, reason), 0);
    record.Readers().GetFrameTime(retake.get());
    EXPECT_EQ(record.Attributes().GetFrameTime(), L"40.000000");
    record.Readers().GetDisplayFrameRate(retake.get());
    // The same header has a frame time but no display rate, and the reader does not derive one
    // from the other: 40 ms does not turn into 25 frames a second.
    EXPECT_EQ(record.Attributes().GetDisplayFrameRate(), -1);
    // A fresh record has neither size nor bit depths, so the check fails until SetPixels fills
    // them in.
    EXPECT_EQ(record.Readers().CheckValidateImageInfo(), 0);
    record.SetPixels(2, 2, 1, 8, 8, 7);
    EXPECT_EQ(record.Readers().CheckValidateImageInfo(), 1);
    EXPECT_EQ(record.IsEncapsulatedPDF(), 0);

    // pydicom writes the meta information as given; the data set is explicit little endian as
    // for every compressed syntax.
    const auto makeFlip = [&](const fs::path& file, const char* syntax, const char* version) {
        // The script takes the file, the transfer syntax and the implementation version name as
        // arguments. The object has no pixel data, as the flip is decided from the header alone.
        const std::string script =
            "import sys\nfrom pydicom.dataset import FileDataset, FileMetaDataset\n"
            "m = FileMetaDataset()\nm.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.7'\n"
            "m.MediaStorageSOPInstanceUID = '1.2.3'\nm.TransferSyntaxUID = sys.argv[2]\n"
            "m.ImplementationVersionName = sys.argv[3]\n"
            "d = FileDataset(sys.argv[1], {}, file_meta=m, preamble=b'\\0' * 128)\n"
            "d.is_little_endian = True\nd.is_implicit_VR = False\nd.SOPClassUID = m.MediaStorageSOPClassUID\n"
            "d.SOPInstanceUID = '1.2.3'\nd.save_as(sys.argv[1], write_like_original=False)\n";
        const fs::path py = file.string() + ".py";
        std::ofstream(py) << script;
        // Syntax and version are passed without quotes, so the values in the table must not
        // contain blanks.
        return testkit::RunPython(testkit::Quote(py) + " " + testkit::Quote(file) + " " + syntax + " " + version) == 0;
    };
    // The flip needs a JPEG 2000 syntax (.90 or .91) together with a certain writer. Version 3.5
    // or no version at all gives 1, and 3.51 gives 0, so matching 3.5 as a mere prefix would be
    // wrong. JPEG Lossless (.70) and another writer's name give 0.
    const struct {
        const char* syntax;
        const char* version;
        int flip;
    } flips[] = {
        {"1.2.840.10008.1.2.4.91", "TESSARIN_3.5", 1},  {"1.2.840.10008.1.2.4.91", "TESSARIN_3.51", 0},
        {"1.2.840.10008.1.2.4.90", "TESSARIN", 1},      {"1.2.840.10008.1.2.4.70", "TESSARIN_3.5", 0},
        {"1.2.840.10008.1.2.4.90", "OTHERMAKE_1.0", 0},
    };
    int n = 0;
    for (const auto& f : flips) {
        const fs::path file = folder / ("flip" + std::to_string(n++));
        ASSERT_TRUE(makeFlip(file, f.syntax, f.version));
        // The object is read back from the file so that its meta header, which holds both the
        // syntax and the version name, comes with it.
        auto header = instancetest::ReadDicom(file);
        ASSERT_NE(header, nullptr) << f.version;
        XmlInstance flipped(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2);
        flipped.ParseDICOMInstanceInfo(header.get());
        EXPECT_EQ(flipped.IsColorFilp(), f.flip) << f.syntax << " " << f.version;
    }
}

} // namespace instancedicomtest
