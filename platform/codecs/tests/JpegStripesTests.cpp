// Large JPEG images with restart markers decode in stripes on several cores: every pixel as
// libjpeg-turbo's djpeg decodes the whole stream, and streams that cannot be cut, or are cut
// short, decode (or fail) as a whole.
#include "codecs/JpegDecoder.h"
#include "codecs/JpegStripes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace codecs;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One folder serves all the helpers here, and their file names are fixed. Each call overwrites the
// files of the one before, so results are read into memory at once and calls must not run side by
// side.
std::filesystem::path StripesDir()
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "jpeg_stripes";
    std::filesystem::create_directories(dir);
    return dir;
}

Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A textured picture as a PGM or PPM file, compressed by cjpeg with the given options.
Bytes CompressWithCjpeg(int width, int height, int components, const std::string& options)
{
    const std::filesystem::path dir = StripesDir();
    const std::filesystem::path picture = dir / (components == 1 ? "in.pgm" : "in.ppm");
    {
        // The enclosing block closes the picture before cjpeg is started; without it the last
        // buffered bytes could be missing from the file.
        std::ofstream out(picture, std::ios::binary);
        out << (components == 1 ? "P5\n" : "P6\n") << width << " " << height << "\n255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c)
                    out.put(static_cast<char>((x * 3 + y * 5 + c * 70 + (x * y) % 29) & 0xFF));
    }
    const std::filesystem::path stream = dir / "out.jpg";
    // The paths go to the shell without quotes, so the scratch folder's path must contain no
    // spaces.
    const std::string command = "cjpeg " + options + " -outfile " + stream.string() + " " + picture.string();
    if (std::system(command.c_str()) != 0)
        return {};
    return ReadAll(stream);
}

// djpeg's pixels of the stream (PNM without its header).
Bytes DecodeWithDjpeg(const Bytes& stream)
{
    const std::filesystem::path dir = StripesDir();
    {
        std::ofstream out(dir / "djpeg.jpg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    }
    const std::string command = "djpeg -pnm -outfile " + (dir / "djpeg.pnm").string() + " " + (dir / "djpeg.jpg").string();
    if (std::system(command.c_str()) != 0)
        return {};
    const Bytes pnm = ReadAll(dir / "djpeg.pnm");
    // Magic, width, height, maximum: four fields, each ended by one white-space byte.
    std::size_t at = 0;
    // Counts a white-space byte only when the byte before it is none, and steps past it before the
    // count is tested. For "P5\n1203 1001\n255\n" the ends are at 2, 7, 12 and 16, so the pixels
    // start at 17. Stopping at the fourth matters, because pixel bytes may themselves look like
    // white space.
    for (int field = 0; field < 4 && at < pnm.size(); ++at)
        field += std::isspace(pnm[at]) != 0 && (at == 0 || std::isspace(pnm[at - 1]) == 0) ? 1 : 0;
    return Bytes(pnm.begin() + static_cast<std::ptrdiff_t>(at), pnm.end());
}

// Decodes through the ordinary decoder at one byte per sample, so the caller is not told whether
// stripes were used. When Open fails, its status is returned and out is left as it was.
CodecStatus DecodeOurs(const Bytes& stream, Bytes& out)
{
    JpegDecoder decoder;
    const CodecStatus opened = decoder.Open(stream.data(), stream.size());
    if (opened != CodecStatus::Ok)
        return opened;
    out.assign(decoder.OutputLength(1), 0);
    std::size_t written = 0;
    return decoder.Decode(out.data(), out.size(), 1, written);
}

}  // namespace

TEST(JpegStripes, CutStreamsDecodeToTheWholeStreamsPixels)
{
    if (std::system("command -v cjpeg >/dev/null && command -v djpeg >/dev/null") != 0)
        GTEST_SKIP() << "libjpeg-turbo's cjpeg and djpeg are needed";
    struct Case {
        const char* what;
        int width, height, components;
        const char* options;
        bool cut;  // whether the stream can be cut at all
    };
    // A stripe has to begin at a row of blocks, and intervals need not. At 1200 pixels a row has
    // 150 blocks, so intervals of 40 meet a row start every 600 blocks, which is 4 rows. At 1201
    // pixels it has 151, and intervals of 7 meet one only every 1057 blocks, which is 7 rows.
    const Case cases[] = {
        {"grey, a restart every row", 1203, 1001, 1, "-grayscale -restart 1", true},
        {"grey, every 40 blocks (intervals not rows)", 1200, 1000, 1, "-grayscale -restart 40B", true},
        {"grey, every 7 blocks (rows of 151 blocks)", 1201, 1000, 1, "-grayscale -restart 7B", true},
        {"colour, not subsampled", 1100, 1000, 3, "-sample 1x1 -restart 2", true},
        {"colour, subsampled", 1100, 1000, 3, "-sample 2x2 -restart 1", false},
        {"grey without restarts", 1200, 1000, 1, "-grayscale", false},
        {"progressive", 1200, 1000, 1, "-grayscale -progressive -restart 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes stream = CompressWithCjpeg(c.width, c.height, c.components, c.options);
        ASSERT_FALSE(stream.empty());
        JpegHeader header;
        ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
        const std::vector<JpegStripe> stripes = CutJpegStripes(stream.data(), stream.size(), header, 4);
        EXPECT_EQ(!stripes.empty(), c.cut);
        int rows = 0;
        for (const JpegStripe& stripe : stripes) {
            // Each stripe must start where the one before ended, and the sum is compared with the
            // height below. Together these rule out gaps, overlaps and missing rows at the bottom.
            EXPECT_EQ(stripe.firstRow, rows);
            rows += stripe.header.height;
        }
        // Streams that cannot be cut give no stripes, and their row sum of 0 says nothing about
        // the height.
        if (!stripes.empty()) {
            EXPECT_EQ(rows, c.height);
        }
        Bytes ours;
        // Runs for every case, cut or not: the pixels must be the same whichever way the stream is
        // decoded.
        ASSERT_EQ(DecodeOurs(stream, ours), CodecStatus::Ok);
        EXPECT_EQ(ours, DecodeWithDjpeg(stream));
    }
}

TEST(JpegStripes, StreamsCutShortOrMisnumberedAreNotStriped)
{
    if (std::system("command -v cjpeg >/dev/null && command -v djpeg >/dev/null") != 0)
        GTEST_SKIP() << "libjpeg-turbo's cjpeg and djpeg are needed";
    const Bytes stream = CompressWithCjpeg(1200, 1000, 1, "-grayscale -restart 1");
    ASSERT_FALSE(stream.empty());
    JpegHeader header;
    ASSERT_TRUE(ReadJpegHeader(stream.data(), stream.size(), header));
    // Cut short: the stripes would miss intervals, and the whole decode fails.
    for (const std::size_t keep : {stream.size() / 2, stream.size() - 2}) {
        const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_TRUE(CutJpegStripes(cut.data(), cut.size(), header, 4).empty());
        Bytes out;
        EXPECT_EQ(DecodeOurs(cut, out), CodecStatus::DataError) << keep;
    }
    // A restart marker out of turn: not cut, decoded as the whole stream is.
    Bytes misnumbered = stream;
    // Looks for the first restart marker from the middle on. Inside coded data a real 0xFF is
    // followed by a zero byte, so 0xFF with 0xD0 to 0xD7 can only be a marker. Its number moves on
    // by 3 modulo 8, so 0xD6 becomes 0xD1, and it can never stay the same.
    for (std::size_t i = stream.size() / 2; i + 1 < misnumbered.size(); ++i) {
        if (misnumbered[i] == 0xFF && misnumbered[i + 1] >= 0xD0 && misnumbered[i + 1] <= 0xD7) {
            misnumbered[i + 1] = static_cast<std::uint8_t>(0xD0 + (misnumbered[i + 1] - 0xD0 + 3) % 8);
            break;
        }
    }
    EXPECT_TRUE(CutJpegStripes(misnumbered.data(), misnumbered.size(), header, 4).empty());
}
