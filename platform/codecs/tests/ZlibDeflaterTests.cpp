// One kept deflate state over a run of blocks: each block's stream equals Python's
// zlib.compress at the same level, also after a block that did not fit its output.
#include "codecs/ZlibDeflater.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ZlibBytes = std::vector<std::uint8_t>;

ZlibBytes ReadZlibFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ZlibBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Python's stream of the block at level, through files in dir.
ZlibBytes PythonStream(const std::filesystem::path& dir, const ZlibBytes& block, int level)
{
    const std::filesystem::path in = dir / "block.raw", out = dir / "block.z";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(block.data()),
                                              static_cast<std::streamsize>(block.size()));
    const std::string command = "/usr/bin/python3 -c \"import sys, zlib; open(sys.argv[2], 'wb').write(zlib.compress("
                                "open(sys.argv[1], 'rb').read(), int(sys.argv[3])))\" '" +
                                in.string() + "' '" + out.string() + "' " + std::to_string(level);
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadZlibFile(out);
}

TEST(ZlibDeflater, EveryBlockOfARunEqualsPythonsStream)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "zlib-deflater";
    std::filesystem::create_directories(dir);
    ZlibBytes noise(70000);
    std::uint32_t state = 71;
    for (std::uint8_t& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24 & 0x0F);
    }
    const ZlibBytes blocks[] = {ZlibBytes(300000, 0xFF), noise, {}, {0x42}, ZlibBytes(300000, 0xFF), noise};
    for (const int level : {1, 6}) {
        codecs::ZlibDeflater deflater(level);
        for (const ZlibBytes& block : blocks) {
            ZlibBytes out(block.size() + block.size() / 100 + 64);
            std::size_t written = 0;
            // Too small an output fails and leaves the state fit for the next block.
            ASSERT_EQ(deflater.Compress(block.data(), block.size(), out.data(), 4, &written),
                      codecs::CodecStatus::EncodeError);
            ASSERT_EQ(deflater.Compress(block.data(), block.size(), out.data(), out.size(), &written),
                      codecs::CodecStatus::Ok);
            out.resize(written);
            EXPECT_EQ(out, PythonStream(dir, block, level)) << "level " << level << ", " << block.size() << " bytes";
        }
    }
    codecs::ZlibDeflater invalid(12);
    std::uint8_t out[64];
    std::size_t written = 1;
    EXPECT_EQ(invalid.Compress(out, 0, out, sizeof out, &written), codecs::CodecStatus::EncodeError);
    EXPECT_EQ(written, 0u);
}

}  // namespace
