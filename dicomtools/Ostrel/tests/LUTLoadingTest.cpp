// Lookup tables read from DICOM files made by dump2dcm: palettes (normal and segmented)
// and VOI LUT items, and the second-generation windowing that uses a chosen VOI table.
#include "Ostrel/DcmLUT.h"
#include "Ostrel/DcmTags.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include "Ambrel/DcmItem.h"

#include <gtest/gtest.h>

namespace {

using namespace ostrel_test;

namespace tag = ostrel::tag;

// Gives each test a directory named after the test, where the helpers write raw value files and
// build a DICOM file from them. The helpers use fixed names such as pixels.raw and palette.dcm, so
// a second call to one of them in a test writes over the first result.
class LUTLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
        // toolkit.
        ASSERT_TRUE(m_toolkit.Started());
        m_dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::string PaletteFile(const std::string& lines)
    {
        // One byte for each of the 4 x 4 pixels, matching the 8 bits described below.
        WriteBytes(m_dir + "/pixels.raw", std::vector<std::uint8_t>(16, 1));
        return MakeDicom(m_dir, "image.dump",
                         {{"@POSITIONLINE@", ""}, {"@ORIENTATIONLINE@", ""}, {"@SLICELINE@", ""},
                          {"@SAMPLES@", "1"}, {"@PHOTOMETRIC@", "PALETTE COLOR"}, {"@PLANARLINE@", ""},
                          {"@FRAMESLINE@", ""}, {"@ROWS@", "4"}, {"@COLUMNS@", "4"}, {"@BITS@", "8"},
                          {"@STORED@", "8"}, {"@HIGH@", "7"}, {"@PIXREP@", "0"}, {"@PALETTELINES@", lines},
                          {"@VR@", "OB"}, {"@PIXELS@", "pixels.raw"}},
                         "palette.dcm");
    }

    std::string VOIFile(const std::vector<std::uint16_t>& lut, int first)
    {
        WriteBytes(m_dir + "/pixels.raw", std::vector<std::uint8_t>(32, 0));
        WriteBytes(m_dir + "/lut.raw", Words(lut));
        return MakeDicom(m_dir, "grey16voilut.dump",
                         {{"@ROWS@", "4"}, {"@COLUMNS@", "4"}, {"@ENTRIES@", std::to_string(lut.size())},
                          {"@FIRST@", std::to_string(first)}, {"@LUT@", "lut.raw"}, {"@PIXELS@", "pixels.raw"}},
                         "voi.dcm");
    }

    ToolkitSession m_toolkit;
    std::string m_dir;
};

TEST_F(LUTLoading, PaletteTablesNormalAndSegmented)
{
    std::vector<std::uint16_t> red(256);
    for (int i = 0; i < 256; ++i) {
        // The factor 257 repeats the index in both bytes, so the ramp covers all 16 bits: 100
        // gives 25700 (0x6464) and 255 gives 65535.
        red[static_cast<size_t>(i)] = static_cast<std::uint16_t>(i * 257);
    }
    WriteBytes(m_dir + "/red.raw", Words(red));
    // Each segment is an opcode, a length and data. Opcode 0 lists 2 values, 10 and 20; opcode 1
    // goes from the last value to 40 in 2 steps, adding 30 and 40. That makes the four entries its
    // descriptor announces.
    WriteBytes(m_dir + "/seg.raw", Words({0, 2, 10, 20, 1, 2, 40}));
    WriteBytes(m_dir + "/bad.raw", Words({0, 2, 10, 20}));
    WriteBytes(m_dir + "/small.raw", Words(std::vector<std::uint16_t>(256, 200)));
    DcmFileObject object;
    // Each descriptor holds the number of entries, the first mapped value and the bits per entry.
    // The 120x elements carry plain tables, the 122x elements segmented ones.
    ASSERT_TRUE(object.Load(PaletteFile("(0028,1101) US 256\\0\\16\n(0028,1201) OW =red.raw\n"
                                        "(0028,1102) US 4\\0\\16\n(0028,1222) OW =seg.raw\n"
                                        "(0028,1103) US 4\\0\\16\n(0028,1223) OW =bad.raw\n"
                                        "(0028,1104) US 256\\0\\16\n(0028,1204) OW =small.raw")));
    CDcmLUT normal(0);
    ASSERT_EQ(normal.Load(&object, 0x00281101UL, 0x00281201UL, 0), 1);
    EXPECT_EQ(normal.GetBitsPerEntry(), 16);
    EXPECT_EQ(normal.Lookup(255, 0), 65535);
    EXPECT_EQ(normal.Lookup(100, 0), 100 * 257);

    CDcmLUT segmented(0);
    // The file has no (0028,1202), so this load fails; the same object must still accept the
    // segmented load that follows.
    EXPECT_EQ(segmented.Load(&object, 0x00281102UL, 0x00281202UL, 0), 0);  // no normal data
    ASSERT_EQ(segmented.Load(&object, 0x00281102UL, 0x00281222UL, 1), 1);
    EXPECT_EQ(segmented.Lookup(2, 0), 30);
    EXPECT_EQ(segmented.Lookup(3, 0), 40);
    EXPECT_EQ(segmented.GetBitsPerEntry(), 12);  // largest entry 40

    CDcmLUT short_(0);
    EXPECT_EQ(short_.Load(&object, 0x00281103UL, 0x00281223UL, 1), 0);  // two of four entries
    CDcmLUT missing(0);
    EXPECT_EQ(missing.Load(&object, 0x00281199UL, 0x00281299UL, 0), 0);
    EXPECT_EQ(missing.Load(nullptr, 0x00281101UL, 0x00281201UL, 0), 0);

    CDcmLUT small(0);
    ASSERT_EQ(small.Load(&object, 0x00281104UL, 0x00281204UL, 0), 1);
    // The descriptor says 16, yet the expected depth follows the largest entry, here 200, as it
    // did with 40 above.
    EXPECT_EQ(small.GetBitsPerEntry(), 12);
    EXPECT_EQ(small.Lookup(7, 0), 200);  // still read as 16-bit words
}

TEST_F(LUTLoading, VOIItemBecomesTheChosenTable)
{
    std::vector<std::uint16_t> lut(256);
    for (int i = 0; i < 256; ++i) {
        // Runs from 1000 to 1000 + 8 * 255 = 3040, which is below 4096 and so fits the 12 bits
        // expected below.
        lut[static_cast<size_t>(i)] = static_cast<std::uint16_t>(1000 + 8 * i);
    }
    DcmFileObject object;
    ASSERT_TRUE(object.Load(VOIFile(lut, 0)));
    CDcmItem item(1);
    ASSERT_EQ(object.GetValue(tag::VOILUTSequence, &item), DCM_SUCCESS);

    CXWindowing w;
    int on = 1;
    w.SetValue(XWK_USE_VOI_TABLE, &on, nullptr);
    GSPS_VOILUT voi;
    ASSERT_EQ(w.MakeVOITable(&item, &voi, 1), 1);
    EXPECT_EQ(voi.nEntries, 256);
    EXPECT_EQ(voi.nFirstMapped, 0);
    EXPECT_EQ(voi.nBitsPerEntry, 12);
    EXPECT_EQ(voi.strExplanation, CString(L"TEST LUT"));
    ASSERT_EQ(voi.table.size(), 256u);
    EXPECT_EQ(voi.table[10], 1080);
    CString selected;
    w.GetValue(XWK_VOI_EXPLANATION, &selected, nullptr);
    EXPECT_EQ(selected, CString(L"TEST LUT"));

    unsigned short entries = 0;
    unsigned short first = 0;
    unsigned short bits = 0;
    unsigned short* table = nullptr;
    ASSERT_EQ(w.GetLUTData(&item, entries, first, bits, table), 1);
    // The array from GetLUTData belongs to the caller; taking ownership at once also frees it if a
    // later ASSERT returns early.
    std::unique_ptr<unsigned short[]> owned(table);
    EXPECT_EQ(entries, 256);
    EXPECT_EQ(table[255], 1000 + 8 * 255);

    // The second generation places the chosen table over the stored values and spans the
    // window over its output: the table's lowest output is black, its highest near white.
    CXGSPSInfo info;
    info.m_nBitDepth = 2;
    info.m_voiLuts = {voi};
    w.PrepareGSPSProcessing3(&info, CXWindowing::_IMAGE_2D{2, 0, 0, 0}, 0, 255, 0, 0);
    int width = 0;
    int level = 0;
    w.GetWindowingFactor(width, level);
    // The outputs run from 1000 to 3040, so the width is 2040 and the level, their middle, is
    // 2020.
    EXPECT_EQ(width, 8 * 255);
    EXPECT_EQ(level, (1000 + 1000 + 8 * 255) >> 1);
    int length = 0;
    int minimum = 0;
    // The length must be fetched before the table, because the buffer is sized by it.
    w.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    std::vector<BYTE> out(static_cast<size_t>(length));
    w.GetValue(XWK_OUTPUT_TABLE, out.data(), nullptr);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_GE(out[255], 253);
    // The chosen table climbs by 8 an entry, so the grey must never fall; equal neighbours are
    // allowed.
    for (int v = 1; v < 256; ++v) {
        ASSERT_GE(out[static_cast<size_t>(v)], out[static_cast<size_t>(v - 1)]);
    }

    // An item without LUT data is refused and clears the loaded state.
    CDcmItem empty;
    ASSERT_EQ(empty.Create(L""), DCM_SUCCESS);
    GSPS_VOILUT none;
    EXPECT_EQ(w.MakeVOITable(&empty, &none, 1), 0);
    EXPECT_EQ(w.MakeVOITable(&item, nullptr, 1), 0);
}

}  // namespace
