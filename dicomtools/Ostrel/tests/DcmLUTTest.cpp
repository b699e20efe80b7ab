#include "Ostrel/DcmLUT.h"

#include <gtest/gtest.h>

namespace {

std::vector<WORD> Decode(const std::vector<WORD>& data, DWORD entries, int* status = nullptr)
{
    std::vector<WORD> out;
    const int result = CDcmLUT::DecodeSegmented(data.data(), data.size(), entries, out);
    if (status != nullptr) {
        *status = result;
    }
    return out;
}

TEST(DcmLUT, SegmentedDiscreteLinearAndIndirect)
{
    EXPECT_EQ(Decode({0, 2, 10, 20, 1, 2, 40}, 4), (std::vector<WORD>{10, 20, 30, 40}));
    // An indirect segment replays the discrete one at byte offset 0.
    EXPECT_EQ(Decode({0, 2, 10, 20, 1, 2, 40, 2, 1, 0, 0}, 6), (std::vector<WORD>{10, 20, 30, 40, 10, 20}));
    // A falling linear segment truncates toward zero like a rising one.
    EXPECT_EQ(Decode({0, 1, 10, 1, 2, 5}, 3), (std::vector<WORD>{10, 7, 5}));
}

TEST(DcmLUT, SegmentedDataThatDoNotMakeTheTableFail)
{
    struct Case {
        const char* what;
        std::vector<WORD> data;
        DWORD entries;
    };
    const Case cases[] = {
        {"too few values", {0, 2, 10, 20}, 3},
        {"data left over", {0, 2, 10, 20, 0, 1, 5}, 2},
        {"too many values", {0, 3, 1, 2, 3}, 2},
        {"linear without a previous value", {1, 2, 40}, 2},
        {"unknown opcode", {7, 1, 1}, 1},
        {"discrete runs past the data", {0, 5, 1, 2}, 5},
        {"indirect into itself", {2, 1, 0, 0}, 4},
        {"indirect offset past the data", {0, 1, 9, 2, 1, 200, 0}, 2},
        {"odd byte offset", {0, 1, 9, 2, 1, 1, 0}, 2},
        {"empty data", {}, 1},
    };
    for (const Case& c : cases) {
        int status = 0;
        EXPECT_TRUE(Decode(c.data, c.entries, &status).empty()) << c.what;
        EXPECT_EQ(status, CDcmLUT::kDecodeError) << c.what;
    }
}

TEST(DcmLUT, ManyIndirectReplaysStayBounded)
{
    // Thousands of indirect segments that each replay 65535 empty segments must end
    // quickly with an error, not spin.
    std::vector<WORD> data = {0, 0};
    for (int i = 0; i < 5000; ++i) {
        data.insert(data.end(), {2, 65535, 0, 0});
    }
    int status = 0;
    Decode(data, 10, &status);
    EXPECT_EQ(status, CDcmLUT::kDecodeError);
}

TEST(DcmLUT, SixteenBitTablesOfSmallEntriesReportTwelveBits)
{
    struct Case {
        WORD largest;
        WORD bits;
    };
    for (const Case c : {Case{200, 12}, Case{3000, 12}, Case{4095, 12}, Case{4096, 16}}) {
        CDcmLUT lut(0);
        std::vector<WORD> data(100, 1);
        data[50] = c.largest;
        ASSERT_EQ(lut.SetTable(100, 0, 16, data.data(), data.size(), 200, 0), 1);
        EXPECT_EQ(lut.GetBitsPerEntry(), c.bits) << c.largest;
    }
    // Entries below 256 are still read as 16-bit words.
    CDcmLUT lut(0);
    std::vector<WORD> data(100);
    for (WORD i = 0; i < 100; ++i) {
        data[i] = static_cast<WORD>(i * 2);
    }
    lut.SetTable(100, 0, 16, data.data(), data.size(), 200, 0);
    EXPECT_EQ(lut.Lookup(30, 0), 60);
}

TEST(DcmLUT, LookupBelowInsideAndAboveTheTable)
{
    CDcmLUT lut(0);
    const std::vector<WORD> data = {1000, 2000, 3000};
    lut.SetTable(3, 100, 16, data.data(), data.size(), 6, 0);
    EXPECT_EQ(lut.Lookup(0, 0), 1000);
    EXPECT_EQ(lut.Lookup(101, 0), 2000);
    EXPECT_EQ(lut.Lookup(102, 0), 3000);
    EXPECT_EQ(lut.Lookup(5000, 0), 3000);

    // Signed pixels: the value and, on request, the first mapped value read as signed.
    CDcmLUT signedLut(1);
    signedLut.SetTable(3, 0xFFFF, 16, data.data(), data.size(), 6, 0);  // first mapped -1
    EXPECT_EQ(signedLut.GetFirstMapped(), -1);
    EXPECT_EQ(signedLut.Lookup(0xFFFF, 1), 1000);  // -1
    EXPECT_EQ(signedLut.Lookup(0, 1), 2000);
}

TEST(DcmLUT, PackedEightBitTableIsReadByteByByte)
{
    // 256 entries of 8 bits, two a word, data length 256 bytes.
    std::vector<WORD> data(128);
    for (int i = 0; i < 128; ++i) {
        data[static_cast<size_t>(i)] = static_cast<WORD>((2 * i) | ((2 * i + 1) << 8));
    }
    CDcmLUT lut(0);
    lut.SetTable(256, 0, 8, data.data(), data.size(), 256, 0);
    EXPECT_EQ(lut.Lookup(7, 0), 7);
    EXPECT_EQ(lut.Lookup(200, 0), 200);
    EXPECT_EQ(lut.Lookup(255, 0), 255);
    // Entry 0 has a zero low byte and nothing in the high byte.
    EXPECT_EQ(lut.Lookup(0, 0), 0);

    // 8-bit values kept in the high byte of each word are shifted down.
    std::vector<WORD> high(1000);
    for (int i = 0; i < 1000; ++i) {
        high[static_cast<size_t>(i)] = static_cast<WORD>((i % 256) << 8);
    }
    CDcmLUT wide(0);
    wide.SetTable(1000, 0, 8, high.data(), high.size(), 2000, 0);
    EXPECT_EQ(wide.Lookup(300, 0), 300 % 256);
}

TEST(DcmLUT, SegmentedTableThroughSetTable)
{
    CDcmLUT lut(0);
    const std::vector<WORD> data = {0, 1, 0, 1, 255, 65535};
    ASSERT_EQ(lut.SetTable(256, 0, 16, data.data(), data.size(), 12, 1), 1);
    EXPECT_EQ(lut.Lookup(0, 0), 0);
    EXPECT_EQ(lut.Lookup(255, 0), 65535);
    EXPECT_EQ(lut.Lookup(128, 0), 32896);  // trunc(65535 * 128 / 255)
    CDcmLUT bad(0);
    EXPECT_EQ(bad.SetTable(300, 0, 16, data.data(), data.size(), 12, 1), 0);
    EXPECT_EQ(bad.Lookup(5, 0), 0);
}

}  // namespace
