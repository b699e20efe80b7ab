// The AVI writer, read back by ffprobe and decoded by ffmpeg.
#include "api/framework/VDib.h"
#include "api/video/VAVIFile.h"
#include "base/StringArray.h"
#include "testkit/TestKit.h"
#include "ui/WinDef.h"
#include "video/VideoCompressors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr DWORD kDivX = MakeFourCC('D', 'I', 'V', 'X');
constexpr DWORD kVideo1 = MakeFourCC('M', 'S', 'V', 'C');

fs::path Folder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A bitmap whose every frame differs: a pattern moved by the frame number. Smooth frames
// (bytes that change slowly along the rows and fast down the picture) suit the compressors and
// show a picture turned upside down.
std::unique_ptr<CVDib> Frame(int width, int height, int bits, int number, bool smooth = false)
{
    auto dib = std::make_unique<CVDib>(CSize(width, height), bits);
    const int stride = dib->Bpl();
    const int bytes = std::max(bits / 8, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x)
            dib->GetBMPImage()[y * stride + x] =
                smooth ? static_cast<unsigned char>(std::min(255, y * 5 + (x / bytes) + number))
                       : static_cast<unsigned char>((x * 7 + y * 3 + number * 29) & 0xFF);
    return dib;
}

// The mean difference per byte of two pictures of the same size.
double MeanDifference(const std::string& a, const std::string& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(static_cast<unsigned char>(a[i])) - static_cast<unsigned char>(b[i]));
    return a.empty() ? 0 : sum / static_cast<double>(a.size());
}

// The bitmap's pixels as BGR rows, top row first: what ffmpeg gives as bgr24.
std::string TopDownBgr(const CVDib& dib)
{
    const CSize size = dib.GetDimensions();
    const int bits = dib.GetBitCount();
    const BYTE* palette = reinterpret_cast<const BYTE*>(dib.GetBMPHeader()) + 40;
    std::string out;
    for (int y = size.cy - 1; y >= 0; --y) {
        const BYTE* row = dib.GetBMPImage() + y * dib.Bpl();
        for (int x = 0; x < size.cx; ++x) {
            const BYTE* p = bits == 8 ? palette + row[x] * 4 : row + x * (bits / 8);
            out.append(reinterpret_cast<const char*>(p), 3);
        }
    }
    return out;
}

// ffprobe's entries of the file, one map a line.
std::vector<std::map<std::string, std::string>> Probe(const fs::path& file, const std::string& what)
{
    std::string text;
    testkit::RunTool("ffprobe -v error -select_streams v " + what + " -of compact=p=0 " + testkit::Quote(file), &text);
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::map<std::string, std::string> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');)
            if (const size_t eq = field.find('='); eq != std::string::npos)
                row[field.substr(0, eq)] = field.substr(eq + 1);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> NonEmptyPacketTimes(const fs::path& file)
{
    std::vector<std::string> times;
    for (auto& packet : Probe(file, "-show_entries packet=pts,size,flags"))
        if (packet["size"] != "0") {
            times.push_back(packet["pts"]);
            EXPECT_EQ(packet["flags"].substr(0, 1), "K") << packet["pts"];
        }
    return times;
}

// Ten held frames stand five frame times apart at 20 a second, every one a key frame, in the
// one video stream, with each compressor.
TEST(AVIFile, HeldFramesAtRate20)
{
    const fs::path folder = Folder();
    const struct {
        DWORD codec;
        const char* name;
        const char* tag;
    } cases[] = {{kDivX, "mpeg4", "DIVX"},
                 {kVideo1, "msvideo1", "MSVC"},
                 {0, "rawvideo", "[0][0][0][0]"},
                 // Full frames are stored as they are, as without a compressor.
                 {MakeFourCC('D', 'I', 'B', ' '), "rawvideo", "[0][0][0][0]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.codec));
        const fs::path file = folder / (std::string(c.name) + std::to_string(c.codec) + ".avi");
        std::string expected;
        {
            CVAVIFile avi(file.wstring().c_str(), 64, 48);
            for (int i = 0; i < 10; ++i) {
                auto frame = Frame(64, 48, 24, i, true);
                ASSERT_TRUE(avi.AddFrame(frame.get(), c.codec));
                expected += TopDownBgr(*frame);
            }
            EXPECT_EQ(avi.Compress(), 1);
        }
        // Decoded, every picture is close to its bitmap and upright (the picture upside down
        // differs by about 120 a byte; Microsoft Video 1 keeps 15 bits and two colours a block).
        ASSERT_EQ(testkit::RunTool("ffmpeg -v error -i " + testkit::Quote(file) +
                                   " -vsync passthrough -f rawvideo -pix_fmt bgr24 -y " + testkit::Quote(folder / "d.bgr")),
                  0);
        std::ifstream decodedFile(folder / "d.bgr", std::ios::binary);
        const std::string decoded(std::istreambuf_iterator<char>(decodedFile), {});
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_LT(MeanDifference(decoded, expected), 10.0);
        auto streams = Probe(file, "-show_entries stream=codec_name,codec_tag_string,r_frame_rate,width,height");
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_EQ(streams[0]["codec_name"], c.name);
        EXPECT_EQ(streams[0]["codec_tag_string"], c.tag);
        EXPECT_EQ(streams[0]["r_frame_rate"], "20/1");
        EXPECT_EQ(streams[0]["width"], "64");
        EXPECT_EQ(streams[0]["height"], "48");
        EXPECT_EQ(Probe(file, "-show_entries stream=index -select_streams a").size(), 0u);
        EXPECT_EQ(NonEmptyPacketTimes(file),
                  (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}));
    }
}

// Stored uncompressed, ffmpeg decodes every frame to its bitmap, whatever its depth; a frame
// of another size is refused and a later one of the first size written.
TEST(AVIFile, UncompressedFramesDecodeToTheirBitmaps)
{
    const fs::path folder = Folder();
    for (const int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        const fs::path file = folder / ("raw" + std::to_string(bits) + ".avi");
        std::string expected;
        {
            CVAVIFile avi(file.wstring().c_str(), -1, -1);
            for (int i = 0; i < 4; ++i) {
                auto frame = Frame(36, 20, bits, i);
                ASSERT_TRUE(avi.AddFrame(frame.get(), 10, 0));
                expected += TopDownBgr(*frame);
                EXPECT_FALSE(avi.AddFrame(Frame(40, 20, bits, i).get(), 10, 0));
                EXPECT_TRUE(avi.IsOK());
            }
            EXPECT_EQ(avi.GetFrameCount(), 4);
        }
        ASSERT_EQ(testkit::RunTool("ffmpeg -v error -i " + testkit::Quote(file) + " -f rawvideo -pix_fmt bgr24 -y " +
                                   testkit::Quote(folder / "decoded.bgr")),
                  0);
        std::ifstream in(folder / "decoded.bgr", std::ios::binary);
        const std::string decoded(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(decoded.size(), expected.size());
        EXPECT_TRUE(decoded == expected);
        EXPECT_EQ(NonEmptyPacketTimes(file), (std::vector<std::string>{"0", "1", "2", "3"}));
        EXPECT_EQ(Probe(file, "-show_entries stream=r_frame_rate")[0]["r_frame_rate"], "10/1");
    }
}

// What no stream takes is refused, and after a failure the writer takes no more frames.
TEST(AVIFile, RefusesWhatCannotBeWritten)
{
    const fs::path folder = Folder();
    CVDib empty;
    CVAVIFile avi((folder / "a.avi").wstring().c_str(), -1, -1);
    EXPECT_FALSE(avi.AddFrame(nullptr, 0));
    EXPECT_FALSE(avi.AddFrame(&empty, 0));
    EXPECT_TRUE(avi.IsOK());
    // Microsoft Video 1 takes sizes in steps of 4 only.
    CVAVIFile odd((folder / "odd.avi").wstring().c_str(), -1, -1);
    EXPECT_FALSE(odd.AddFrame(Frame(30, 22, 24, 0).get(), kVideo1));
    EXPECT_FALSE(odd.IsOK());
    EXPECT_FALSE(odd.AddFrame(Frame(32, 24, 24, 0).get(), kVideo1));
    EXPECT_FALSE(fs::exists(folder / "odd.avi"));
    // A handler no compressor has, a folder that is not there.
    CVAVIFile unknown((folder / "u.avi").wstring().c_str(), -1, -1);
    EXPECT_FALSE(unknown.AddFrame(Frame(32, 24, 24, 0).get(), MakeFourCC('N', 'O', 'N', 'E')));
    CVAVIFile nowhere((folder / "none" / "n.avi").wstring().c_str(), -1, -1);
    EXPECT_FALSE(nowhere.AddFrame(Frame(32, 24, 24, 0).get(), 0));
    EXPECT_FALSE(nowhere.IsOK());
    // The size given at construction holds from the first frame on.
    CVAVIFile sized((folder / "s.avi").wstring().c_str(), 32, 24);
    EXPECT_FALSE(sized.AddFrame(Frame(64, 48, 24, 0).get(), 0));
    EXPECT_TRUE(sized.AddFrame(Frame(32, 24, 24, 0).get(), 0));
}

// With a DivX compressor and Microsoft Video 1 both there, only the DivX one is listed.
TEST(AVIFile, CodecListPrefersDivX)
{
    CStringArray names;
    std::vector<DWORD> handlers;
    std::vector<DWORD> quality;
    const int last = CVAVIFile::EnumCodecs(names, handlers, quality);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(names[0].Left(4), L"DivX");
    EXPECT_EQ(handlers[0], kDivX);
    EXPECT_EQ(quality[0], 1u);
    EXPECT_EQ(CVAVIFile::FindStringInArray(names, names[0]), 0);
    EXPECT_EQ(CVAVIFile::FindStringInArray(names, L"divx"), -1);
    const char* first = CVAVIFile::ToAnsiString(L"first text");
    const char* second = CVAVIFile::ToAnsiString(L"second");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "second");
    EXPECT_EQ(std::string(CVAVIFile::ToAnsiString(std::wstring(400, L'x').c_str())).size(), 255u);
}

} // namespace

// The compressors asked for a frame format: each takes sizes of its own step, full frames take
// any size, and a bitmap of no size or an odd depth is taken by none.
TEST(AVIFile, CompressorsByFrameFormat)
{
    constexpr DWORD kFull = MakeFourCC('D', 'I', 'B', ' ');
    static_assert(CVAVIFile::FourCC("DIB ") == kFull && CVAVIFile::FourCC("DIVX") == kDivX);
    const struct {
        int width, height, bits;
        std::vector<DWORD> handlers;
    } cases[] = {
        {512, 512, 32, {kDivX, kVideo1, kFull}},
        {6, 6, 24, {kDivX, kFull}},
        {5, 7, 8, {kFull}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CVDib frame(CSize(c.width, c.height), c.bits);
        CStringArray names;
        std::vector<DWORD> handlers, quality;
        EXPECT_EQ(CVAVIFile::QueryCompressors(frame, names, handlers, quality), static_cast<int>(c.handlers.size()));
        EXPECT_EQ(handlers, c.handlers);
        EXPECT_EQ(static_cast<size_t>(names.GetSize()), c.handlers.size());
    }
    CStringArray names;
    std::vector<DWORD> handlers, quality;
    EXPECT_EQ(CVAVIFile::QueryCompressors(CVDib(), names, handlers, quality), 0);
    EXPECT_EQ(CVAVIFile::QueryCompressors(CVDib(CSize(8, 8), 4), names, handlers, quality), 0);
    EXPECT_TRUE(handlers.empty());
}
