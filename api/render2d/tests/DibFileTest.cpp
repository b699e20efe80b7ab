/*
 * Tests the bitmap class CVDib by writing, reading, compressing and converting small pictures,
 * then checking bytes, return codes and message boxes. ImageMagick acts as an independent reader
 * and writer, so a mistake made alike in Read and Write still shows. The DibFile fixture empties a
 * scratch folder and installs a hook that gathers message box texts in g_boxes, which tests
 * compare or clear between steps. Rows lie bottom first with blue, green, red order inside a
 * pixel, and the offsets used here rely on that. The last test uses no fixture and so runs without
 * the hook.
 */
#include "api/framework/VDib.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/WinDef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::wstring> g_boxes;

int RecordBox(LPCWSTR text, LPCWSTR, UINT, void*)
{
    g_boxes.emplace_back(text);
    return 1;  // OK
}

class DibFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        SetMessageBoxHook(RecordBox, nullptr);
        // Files left by an earlier test or run go first, so a Write that produced nothing cannot
        // pass on an old file.
        fs::remove_all(Dir());
        fs::create_directories(Dir());
    }
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }
    static fs::path Dir() { return fs::path(PELIDOR_TEST_TMP) / "dib"; }
    static CString Path(const std::string& name) { return CString((Dir() / name).wstring().c_str()); }
    // Runs a command and returns its output without trailing line ends, so that callers can
    // compare it exactly. A failing command is reported with EXPECT, since ASSERT needs a function
    // returning void; the test then goes on with whatever output there was.
    static std::string Tool(const std::string& command)
    {
        std::string output;
        EXPECT_EQ(testkit::RunTool(command, &output), 0) << command << "\n" << output;
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        return output;
    }
    // The colour of one pixel as ImageMagick sees it, "r,g,b".
    static std::string Pixel(const fs::path& file, int x, int y)
    {
        // int() truncates after scaling, so 1.0 gives 255 but 0.999 gives 254. ImageMagick counts
        // y from the top, the opposite of the rows in memory.
        return Tool("convert " + testkit::Quote(file) + " -format '%[fx:int(255*u.p{" + std::to_string(x) + "," +
                    std::to_string(y) + "}.r)],%[fx:int(255*u.p{" + std::to_string(x) + "," + std::to_string(y) +
                    "}.g)],%[fx:int(255*u.p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    }
};

// A 24-bit picture whose top half is red and the rest blue (rows are stored bottom first).
CVDib RedTop(int width, int height)
{
    CVDib dib(CSize(width, height), 24);
    std::memset(dib.GetBMPImage(), 0, static_cast<size_t>(dib.GetImageBitSize()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are padded to four bytes, so they are stepped by Bpl() and not by 3 * width: 18
            // pixels take 54 bytes but their row 56.
            unsigned char* px = dib.GetBMPImage() + y * dib.Bpl() + 3 * x;
            if (y >= height / 2)
                px[2] = 255;
            else
                px[0] = 255;
        }
    return dib;
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a following Read opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(DibFile, BmpAndJpegFilesReadUprightByImageMagick)
{
    CVDib dib = RedTop(18, 16);
    ASSERT_EQ(dib.Write(Path("a.bmp"), 0), 1);
    EXPECT_EQ(Tool("identify -format '%w %h' " + testkit::Quote(Dir() / "a.bmp")), "18 16");
    EXPECT_EQ(Pixel(Dir() / "a.bmp", 3, 0), "255,0,0");
    EXPECT_EQ(Pixel(Dir() / "a.bmp", 3, 15), "0,0,255");

    ASSERT_EQ(dib.Write(Path("a.jpg"), 2), 1);
    EXPECT_EQ(Tool("identify -format '%w %h %[jpeg:sampling-factor] %Q' " + testkit::Quote(Dir() / "a.jpg")),
              "18 16 2x2,1x1,1x1 100");
    const std::string top = Pixel(Dir() / "a.jpg", 8, 1);
    // stoi stops at the first comma, so only the red part of r,g,b is compared, with a margin for
    // JPEG loss.
    EXPECT_GT(std::stoi(top), 240) << top;
    const std::string low = Pixel(Dir() / "a.jpg", 8, 14);
    EXPECT_LT(std::stoi(low), 15) << low;
    EXPECT_EQ(dib.Write(Path("a.raw"), 1), 0);
    EXPECT_EQ(dib.Write(Path("a.raw"), 5), 0);

    // Grey and 32-bit bitmaps encode too.
    CVDib grey(CSize(8, 8), 8);
    std::memset(grey.GetBMPImage(), 77, static_cast<size_t>(grey.GetImageBitSize()));
    EXPECT_EQ(grey.Write(Path("g.jpg"), 2), 1);
    CVDib wide = RedTop(8, 8);
    ASSERT_EQ(wide.Convert24To32(), 1);
    EXPECT_EQ(wide.Write(Path("w.jpg"), 2), 1);
    EXPECT_EQ(Tool("identify -format '%w %h' " + testkit::Quote(Dir() / "w.jpg")), "8 8");
}

TEST_F(DibFile, FilesOfImageMagickReadBack)
{
    // ImageMagick writes BMPs with a V5 header and 8-bit files with a palette.
    Tool("convert -size 6x4 xc:blue -fill red -draw 'point 0,0' " + testkit::Quote(Dir() / "v5.bmp"));
    CVDib dib;
    ASSERT_EQ(dib.Read(Path("v5.bmp"), 0), 1);
    EXPECT_EQ(dib.GetDimensions(), CSize(6, 4));
    EXPECT_EQ(dib.GetBMPHeader()->biSize, 40u);
    const int bytes = dib.GetBitCount() / 8;
    ASSERT_GE(bytes, 3);
    // Of four rows, row 3 is the top one, and its first pixel is the single red point drawn above.
    const unsigned char* topLeft = dib.GetBMPImage() + 3 * dib.Bpl();
    EXPECT_EQ(topLeft[2], 255);
    EXPECT_EQ(topLeft[0], 0);
    // Kinds 1 and 3 read the same formats as 0 and 2 but deliver 32 bits.
    ASSERT_EQ(dib.Read(Path("v5.bmp"), 1), 1);
    EXPECT_EQ(dib.GetBitCount(), 32);

    Tool("convert -size 10x6 gradient:red-blue -quality 95 " + testkit::Quote(Dir() / "in.jpg"));
    ASSERT_EQ(dib.Read(Path("in.jpg"), 2), 1);
    EXPECT_EQ(dib.GetDimensions(), CSize(10, 6));
    EXPECT_EQ(dib.GetBitCount(), 24);
    EXPECT_GT(dib.GetBMPImage()[5 * dib.Bpl() + 2], 200);  // the last row in memory is the top: red
    ASSERT_EQ(dib.Read(Path("in.jpg"), 3), 1);
    EXPECT_EQ(dib.GetBitCount(), 32);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DibFile, CraftedBitmapsFailCleanly)
{
    CVDib dib;
    EXPECT_EQ(dib.Read(Path("missing.bmp"), 0), 0);
    EXPECT_TRUE(g_boxes.empty());  // a file that does not open fails silently

    // Four bytes end inside the 14-byte file header. The 60 bytes of the next file would hold both
    // headers, 14 + 40, but lack the BM mark.
    WriteBytes(Dir() / "short.bmp", {'B', 'M', 1, 2});
    WriteBytes(Dir() / "notbmp.bmp", std::vector<unsigned char>(60, 'x'));
    EXPECT_EQ(dib.Read(Path("short.bmp"), 0), 0);
    EXPECT_EQ(dib.Read(Path("notbmp.bmp"), 0), 0);
    EXPECT_EQ(g_boxes, (std::vector<std::wstring>{L"Invalid Bitmap.", L"Invalid Bitmap."}));
    g_boxes.clear();

    // A valid 4x4 24-bit file with a V5 header, then variations of it.
    std::vector<unsigned char> good(14 + 124 + 48, 0);
    good[0] = 'B';
    good[1] = 'M';
    // Stores v as four little-endian bytes, as BMP fields need: 186 becomes BA 00 00 00.
    auto put = [&](std::vector<unsigned char>& b, size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(good, 2, static_cast<unsigned>(good.size()));
    put(good, 10, 14 + 124);
    put(good, 14, 124);
    put(good, 18, 4);
    put(good, 22, 4);
    good[26] = 1;
    good[28] = 24;
    ASSERT_EQ(dib.Read([&] { WriteBytes(Dir() / "good.bmp", good); return Path("good.bmp"); }(), 0), 1);
    // biSizeImage was left zero in this header, so the 48 has to come from the dimensions: four
    // rows of 4 * 3 bytes.
    EXPECT_EQ(dib.GetImageBitSize(), 48);

    auto pastEnd = good;
    put(pastEnd, 10, 100000);
    auto hugeImage = good;
    put(hugeImage, 14 + 20, 0x7FFFFFF0u);  // biSizeImage is not trusted
    auto truncated = good;
    // Only 38 of the 48 pixel bytes remain, while the headers still promise the whole picture.
    truncated.resize(good.size() - 10);
    auto hugeSize = good;
    // At 24 bits this claims 100000 * 300000 bytes, 30 billion, which does not fit in 32 bits.
    put(hugeSize, 18, 100000);
    put(hugeSize, 22, 100000);
    WriteBytes(Dir() / "pastend.bmp", pastEnd);
    WriteBytes(Dir() / "hugeimage.bmp", hugeImage);
    WriteBytes(Dir() / "truncated.bmp", truncated);
    WriteBytes(Dir() / "hugesize.bmp", hugeSize);
    EXPECT_EQ(dib.Read(Path("pastend.bmp"), 0), 0);
    // A failed read must not leave the 4x4 picture read before in place; the bit count of -1 shows
    // it is gone.
    EXPECT_EQ(dib.GetBitCount(), -1);
    EXPECT_EQ(dib.Read(Path("hugeimage.bmp"), 0), 1);
    EXPECT_EQ(dib.GetImageBitSize(), 48);
    EXPECT_EQ(dib.Read(Path("truncated.bmp"), 0), 0);
    EXPECT_EQ(dib.Read(Path("hugesize.bmp"), 0), 0);
    // The three are pastend, truncated and hugesize; hugeimage was read without a box.
    EXPECT_EQ(g_boxes.size(), 3u);
    for (const auto& text : g_boxes)
        EXPECT_EQ(text, L"Error in reading dib.");

    EXPECT_EQ(dib.Read(Path("notbmp.bmp"), 2), 0);  // not a JPEG
}

TEST_F(DibFile, InMemoryJpegAndPackedForms)
{
    CVDib dib = RedTop(16, 8);
    CVDib empty;
    EXPECT_EQ(empty.CompressAsJPEG(), 0);
    EXPECT_EQ(empty.GetDecompressedDIB(), nullptr);
    ASSERT_EQ(dib.CompressAsJPEG(), 1);
    EXPECT_EQ(dib.IsCompressed(), 1);
    EXPECT_EQ(dib.CompressAsJPEG(), 1);
    EXPECT_EQ(dib.Draw(nullptr, CPoint(0, 0), CSize(1, 1)), 0);
    EXPECT_EQ(dib.Convert24To32(), 0);
    EXPECT_EQ(dib.GetDimensions(), CSize(16, 8));

    // GetData writes the header and the image bytes in one run, so the buffer needs the sum of
    // both sizes as they stand after compression.
    std::vector<unsigned char> packed(static_cast<size_t>(dib.GetHeaderBitSize() + dib.GetImageBitSize()));
    dib.GetData(packed.data());
    CVDib restored;
    ASSERT_EQ(restored.SetCompressedData(packed.data(), static_cast<int>(packed.size())), 1);
    std::unique_ptr<CVDib> plain(restored.GetDecompressedDIB());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetDimensions(), CSize(16, 8));
    EXPECT_EQ(plain->IsCompressed(), 0);
    // Rows stay in memory order: the last rows are the red top.
    const unsigned char* top = plain->GetBMPImage() + 7 * plain->Bpl();
    const unsigned char* bottom = plain->GetBMPImage();
    EXPECT_GT(top[2 + 3 * 8], 200);
    EXPECT_GT(bottom[0 + 3 * 8], 200);

    CVDib grey(CSize(5, 2), 8);
    for (int i = 0; i < grey.GetImageBitSize(); ++i)
        grey.GetBMPImage()[i] = static_cast<unsigned char>(i);
    // In memory an 8-bit picture is refused, although Write turns one into a JPEG file.
    EXPECT_EQ(grey.CompressAsJPEG(), 0);
    std::vector<unsigned char> greyPacked(static_cast<size_t>(grey.GetHeaderBitSize() + grey.GetImageBitSize()));
    grey.GetData(greyPacked.data());
    const CVDib copy(greyPacked.data());
    EXPECT_EQ(copy.GetDimensions(), CSize(5, 2));
    EXPECT_EQ(copy.GetHeaderBitSize(), 40 + 1024);
    // Five pixels pad to a row of 8, so two rows make the 16 bytes compared.
    EXPECT_EQ(std::memcmp(copy.GetBMPImage(), grey.GetBMPImage(), 16), 0);
    std::vector<unsigned char> nonsense(40, 0);
    CVDib bad;
    EXPECT_EQ(bad.SetData(nonsense.data()), 0);
    EXPECT_EQ(bad.GetBitCount(), -1);
}

TEST(Dib, ConversionsPaddingResizeAndDumps)
{
    CVDib grey(CSize(3, 2), 8);
    const unsigned char values[8] = {10, 20, 30, 0, 40, 50, 60, 0};
    std::memcpy(grey.GetBMPImage(), values, 8);
    ASSERT_EQ(grey.Convert8To32(), 1);
    EXPECT_EQ(grey.GetBitCount(), 32);
    EXPECT_EQ(grey.GetHeaderBitSize(), 40);
    EXPECT_EQ(grey.GetImageBitSize(), 24);
    // Row 1 begins at 3 * 4 = 12; offset 4 is the blue byte of its second pixel and offset 7 the
    // fourth byte, which carries no colour.
    EXPECT_EQ(grey.GetBMPImage()[12 + 4], 50);
    EXPECT_EQ(grey.GetBMPImage()[12 + 7], 0);
    EXPECT_EQ(grey.Convert8To32(), 0);

    // The two bytes form 0x401F, read as five bits a colour: red in bits 10 to 14 is 16 and blue
    // in bits 0 to 4 is 31.
    CVDib high(CSize(1, 1), 16);
    high.GetBMPImage()[0] = 0x1F;  // blue 31, green 0, red 0 ...
    high.GetBMPImage()[1] = 0x40;  // ... red 16
    ASSERT_EQ(high.Convert16To32(), 1);
    EXPECT_EQ(high.GetBMPImage()[0], 255);
    EXPECT_EQ(high.GetBMPImage()[1], 0);
    EXPECT_EQ(high.GetBMPImage()[2], 131);  // trunc(16 / 31 * 255)

    // Padding keeps the top-left corner and fills with the first pixel.
    CVDib odd(CSize(3, 2), 32);
    for (int i = 0; i < odd.GetImageBitSize(); ++i)
        odd.GetBMPImage()[i] = static_cast<unsigned char>(i);
    // Both sides are rounded up to a multiple of four, 3 to 4 and 2 to 4. As rows are stored
    // bottom first, keeping the top-left corner moves the old rows 0 and 1 to 2 and 3.
    odd.AlignXYSizeToQuadruple();
    EXPECT_EQ(odd.GetDimensions(), CSize(4, 4));
    const unsigned char* lastRow = odd.GetBMPImage() + 3 * odd.Bpl();
    EXPECT_EQ(lastRow[0], 12);  // the old top row, first pixel
    EXPECT_EQ(lastRow[12], 0);  // the new column takes the first pixel
    EXPECT_EQ(odd.GetBMPImage()[0], 0);

    CVDib big(CSize(8, 4), 24);
    std::memset(big.GetBMPImage(), 90, static_cast<size_t>(big.GetImageBitSize()));
    // The picture keeps its 2:1 shape, so a height of 2 allows a width of 4 and not 6.
    EXPECT_EQ(big.Resize(CSize(6, 2)), 2);
    EXPECT_EQ(big.GetDimensions(), CSize(4, 2));
    EXPECT_EQ(big.GetBMPImage()[5], 90);
    EXPECT_EQ(big.Resize(CSize(3, 2)), -1);
    EXPECT_EQ(CVDib().Resize(CSize(4, 4)), 0);

    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "dibraw";
    fs::create_directories(dir);
    CVDib colour(CSize(3, 2), 32);
    for (int i = 0; i < colour.GetImageBitSize(); ++i)
        colour.GetBMPImage()[i] = static_cast<unsigned char>(i);
    int w = 0, h = 0;
    ASSERT_EQ(colour.WriteRAWColor(CString((dir / "c.raw").wstring().c_str()), w, h), 1);
    // w and h receive the size written, not the picture's: the width 3 is padded to 4, so 4 * 2
    // pixels of three bytes make the 24 below.
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(fs::file_size(dir / "c.raw"), 24u);
    std::ifstream raw(dir / "c.raw", std::ios::binary);
    std::vector<unsigned char> dump(24);
    raw.read(reinterpret_cast<char*>(dump.data()), 24);
    // Width 3: no left margin ((4 - 3) / 2 = 0), top row (stored second) first, RGB order.
    EXPECT_EQ(dump[0], 14);
    EXPECT_EQ(dump[1], 13);
    EXPECT_EQ(dump[2], 12);
    EXPECT_EQ(dump[9], 2);  // the right margin holds the first pixel
    ASSERT_EQ(colour.WriteRAWGray(CString((dir / "g.raw").wstring().c_str()), w, h), 1);
    EXPECT_EQ(fs::file_size(dir / "g.raw"), 8u);
    EXPECT_EQ(CVDib(CSize(2, 2), 24).WriteRAWGray(CString((dir / "x.raw").wstring().c_str()), w, h), 0);
}
