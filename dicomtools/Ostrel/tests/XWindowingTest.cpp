/*
 * Checks the 8-bit grey tables that CXWindowing builds from a window, a VOI function or a lookup
 * table, against hand-computed values, the DICOM formulas and images rendered by DCMTK's dcmj2pnm.
 * A typical test fills a CXGSPSInfo record, sets rescale or function keys on the object, runs one
 * of the Prepare calls and reads the table back through GetValue. Index 0 of a table stands for
 * the low end of the prepared range, so that low end is subtracted from a value before indexing.
 * Window changes and inversion made through SetValue after a preparation show up in the next table
 * read without another Prepare call.
 */
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include "PixelToolsTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace ostrel_test;

// The length is asked for first because the table request passes a bare pointer without a size, so
// the buffer must already be large enough. The 0xAB fill makes entries that were not written stand
// out, where a zero fill would pass for black.
std::vector<BYTE> OutputTable(CXWindowing& w)
{
    int length = 0;
    int minimum = 0;
    w.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    std::vector<BYTE> table(static_cast<size_t>(length), 0xAB);
    w.GetValue(XWK_OUTPUT_TABLE, table.data(), nullptr);
    return table;
}

// The arguments are centre, then width, the reverse of the {width, level} pair that XWK_WINDOW_ABS
// takes. A centre and width of 0 give a record without a window of its own, which makes the object
// fall back to a default or range-derived window.
CXGSPSInfo WindowRecord(int center, int width, int bits = 16)
{
    CXGSPSInfo info;
    info.m_nBitDepth = bits;
    info.m_nWindowCenter = center;
    info.m_nWindowWidth = width;
    return info;
}

// The output table of the display pipeline's order of calls for a window over [lo, hi].
std::vector<BYTE> FirstGenerationTable(CXWindowing& w, int center, int width, int lo, int hi)
{
    CXGSPSInfo info = WindowRecord(center, width);
    // Both ends of the range are included: -3000 to 6000 gives 9001 entries, with value v at index
    // v - lo.
    w.PrepareGSPSProcessing2(&info, lo, hi);
    return OutputTable(w);
}

// DICOM PS3.3 C.11.2.1.2: the VOI LUT functions, output range 0..255.
double DicomLinear(double x, double c, double w)
{
    // The halves are floating point, so nothing is truncated here. At w = 1 the two tests meet at
    // c - 0.5 and cover every x, so the division by w - 1 = 0 below is not reached.
    if (x <= c - 0.5 - (w - 1) / 2) {
        return 0;
    }
    if (x > c - 0.5 + (w - 1) / 2) {
        return 255;
    }
    // For c = 40 and w = 128, x = 103 gives (63.5 / 127 + 0.5) * 255 = 255, the top of the ramp
    // one step before c + w / 2.
    return ((x - (c - 0.5)) / (w - 1) + 0.5) * 255;
}

double DicomLinearExact(double x, double c, double w)
{
    if (x <= c - w / 2) {
        return 0;
    }
    if (x > c + w / 2) {
        return 255;
    }
    // For c = 40 and w = 128, x = 103 gives (63 / 128 + 0.5) * 255 = 253.01, two levels under the
    // linear function at the same x.
    return ((x - c) / w + 0.5) * 255;
}

// The window edges do not saturate: x = c gives 127.5, x = c + w / 2 gives 255 / (1 + exp(-2)) =
// 224.6, and 0 and 255 are only approached.
double DicomSigmoid(double x, double c, double w) { return 255.0 / (1.0 + std::exp(-4.0 * (x - c) / w)); }

TEST(XWindowing, FreshObjectHasDefaultWindowButNoTable)
{
    CXWindowing w;
    int width = 0;
    int level = 0;
    w.GetWindowingFactor(width, level);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(level, 500);
    int length = 0;
    // The length is already 4096 before any preparation, so a nonzero length is no proof that a
    // table exists.
    EXPECT_EQ(w.GetValue(XWK_TABLE_LENGTH, &length, nullptr), 0);
    EXPECT_EQ(length, 4096);
    BYTE probe[4] = {7, 7, 7, 7};
    w.GetValue(XWK_OUTPUT_TABLE, probe, nullptr);
    EXPECT_EQ(probe[0], 7);  // nothing copied before a preparation
    // An unknown key is answered with 4 by both the getter and the setter, while 0 reports
    // success.
    EXPECT_EQ(w.GetValue(99, &length, nullptr), 4);
    EXPECT_EQ(w.SetValue(99, &length, nullptr), 4);
}

TEST(XWindowing, LinearExactFormulaForEvenWidths)
{
    // Even widths put the ramp edges, centre - width / 2 and centre + width / 2, on whole stored
    // values, so the formula and the integer table share the same edges.
    for (int width : {2, 10, 64, 400, 1000, 4096}) {
        for (int center : {0, 40, 2048}) {
            CXWindowing w;
            const std::vector<BYTE> table = FirstGenerationTable(w, center, width, -3000, 6000);
            ASSERT_EQ(table.size(), 9001u);
            for (int v = -3000; v < 6000; ++v) {
                const double expected = DicomLinearExact(v, center, width);
                // One level of slack covers the conversion to whole greys: centre 40, width 400
                // and v = 140 give (100 / 400 + 0.5) * 255 = 191.25, so 191 passes.
                ASSERT_LE(std::fabs(table[static_cast<size_t>(v + 3000)] - expected), 1.0)
                    << "v " << v << " centre " << center << " width " << width;
            }
        }
    }
}

TEST(XWindowing, LinearFormulaWithinTwoGreyLevels)
{
    // The table's ramp spans the width (linear exact); DICOM's linear function spans
    // width - 1, which moves values by at most two levels once the window is 128 wide.
    for (int width : {128, 256, 400, 1000, 4096}) {
        for (int center : {40, 1500}) {
            CXWindowing w;
            const std::vector<BYTE> table = FirstGenerationTable(w, center, width, -3000, 6000);
            for (int v = -3000; v < 6000; ++v) {
                ASSERT_LE(std::fabs(table[static_cast<size_t>(v + 3000)] - DicomLinear(v, center, width)), 2.0)
                    << "v " << v << " width " << width;
            }
            // The edges must be fully black and white, not just within tolerance. For centre 40
            // and width 128 these are the entries for -24 and 104.
            EXPECT_EQ(table[static_cast<size_t>(center - width / 2 + 3000)], 0);
            EXPECT_EQ(table[static_cast<size_t>(center + width / 2 + 3000)], 255);
        }
    }
}

TEST(XWindowing, SigmoidFunctionMatchesDicom)
{
    for (int width : {50, 400, 3000}) {
        CXWindowing w;
        CXGSPSInfo info = WindowRecord(1000, width, 2);
        int on = 1;
        CString name = L"SIGMOID";
        float p = 1.0F;
        // The function's switch, name and parameter are in place before the preparation, and the
        // window is set after it.
        w.SetValue(XWK_USE_VOI_FUNCTION, &on, nullptr);
        w.SetValue(XWK_VOI_FUNCTION_NAME, &name, nullptr);
        w.SetValue(XWK_VOI_FUNCTION_PARAM, &p, nullptr);
        w.PrepareGSPSProcessing3(&info, CXWindowing::_IMAGE_2D{2, 0, 0, 0}, 0, 4095, 0, 0);
        // Width comes first and level second, the opposite of WindowRecord(1000, width).
        int wl[2] = {width, 1000};
        w.SetValue(XWK_WINDOW_ABS, wl, nullptr);
        const std::vector<BYTE> table = OutputTable(w);
        ASSERT_EQ(table.size(), 4096u);
        for (int v = 0; v < 4096; ++v) {
            ASSERT_LE(std::fabs(table[static_cast<size_t>(v)] - DicomSigmoid(v, 1000, width)), 1.0) << v;
        }
        // Inverted, the curve is mirrored.
        w.PrepareGSPSProcessing3(&info, CXWindowing::_IMAGE_2D{2, 0, 0, 0}, 0, 4095, 1, 0);
        w.SetValue(XWK_WINDOW_ABS, wl, nullptr);
        const std::vector<BYTE> inverted = OutputTable(w);
        // One level of slack is left because the curve and its mirror image are each brought to a
        // whole grey.
        EXPECT_LE(std::abs(inverted[100] - (255 - table[100])), 1);
    }
}

TEST(XWindowing, WindowEdgeCases)
{
    {
        // Width 1: half is trunc(1.5) = 1, so the ramp is two values wide.
        CXWindowing w;
        // The range starts at 0, so the indices below are the stored values themselves.
        const std::vector<BYTE> t = FirstGenerationTable(w, 100, 1, 0, 200);
        EXPECT_EQ(t[98], 0);
        EXPECT_EQ(t[99], 0);
        EXPECT_EQ(t[100], 255);
        EXPECT_EQ(t[101], 255);
    }
    {
        // A window wholly below the range makes every entry the upper value.
        CXWindowing w;
        // The window covers -1050 to -950, so each value from 0 to 300 lies above it.
        const std::vector<BYTE> t = FirstGenerationTable(w, -1000, 100, 0, 300);
        for (BYTE v : t) {
            ASSERT_EQ(v, 255);
        }
    }
    {
        // Slope -1: the level converts to -100 in stored units, the ramp is inverted and the
        // stored level stays 100.
        CXWindowing w;
        w.SetRescale(-1.0, 0.0);
        const std::vector<BYTE> t = FirstGenerationTable(w, 100, 100, -300, 300);
        int width = 0;
        int level = 0;
        w.GetWindowingFactor(width, level);
        EXPECT_EQ(level, 100);
        EXPECT_EQ(width, 100);
        // Index 149 is stored value -151, which the slope turns into 151, just above the window's
        // upper edge of 150. Being below the ramp in stored units therefore has to give white.
        EXPECT_EQ(t[static_cast<size_t>(-100 - 50 - 1 + 300)], 255);  // below the ramp, inverted
        // Stored -100 is the converted centre: the rising ramp holds 255 * 50 / 100 = 127 there
        // after truncation, and inversion makes it 128.
        EXPECT_EQ(t[static_cast<size_t>(-100 + 300)], 255 - 127);
        EXPECT_EQ(t[static_cast<size_t>(-100 + 50 + 300)], 0);
    }
    {
        // 8-bit images start at level 128 and width 256 whatever the range says ...
        CXWindowing w;
        CXGSPSInfo info = WindowRecord(0, 0, 8);
        // Neither end of the range 10 to 200 may influence the window here; deriving it from the
        // range would give a width near 190.
        w.PrepareGSPSProcessing2(&info, 10, 200);
        int width = 0;
        int level = 0;
        w.GetWindowingFactor(width, level);
        EXPECT_EQ(level, 128);
        EXPECT_EQ(width, 256);
        // ... unless the record has a window of its own.
        CXGSPSInfo own = WindowRecord(60, 40, 8);
        // The same object is prepared again, so this also shows that the default of 128 and 256
        // does not stick.
        w.PrepareGSPSProcessing2(&own, 10, 200);
        w.GetWindowingFactor(width, level);
        EXPECT_EQ(level, 60);
        EXPECT_EQ(width, 40);
    }
    {
        // Without a window in the record the range gives one; an empty range does not
        // divide by zero.
        CXWindowing w;
        CXGSPSInfo info = WindowRecord(0, 0, 16);
        w.PrepareGSPSProcessing2(&info, 500, 500);
        EXPECT_EQ(OutputTable(w).size(), 1u);
        // The minimum is above the maximum here, and the table must still hold one entry instead
        // of getting a negative length.
        w.PrepareGSPSProcessing2(&info, 99999, -99999);  // every pixel was padding
        EXPECT_EQ(OutputTable(w).size(), 1u);
    }
}

TEST(XWindowing, StepsOfTheWindow)
{
    CXWindowing w;
    CXGSPSInfo info = WindowRecord(2000, 1000, 12);
    w.PrepareGSPSProcessing2(&info, 0, 4095);
    int width = 0;
    int level = 0;
    // A positive offset lowers the value: level 2000 - 3 * 2 = 1994, and the width offset of -5
    // below gives 1000 + 5 * 2 = 1010.
    EXPECT_EQ(w.ChangeWLByOffset(3), 0);  // 12 bits: steps of 2
    EXPECT_EQ(w.ChangeWWByOffset(-5), 0);
    w.GetWindowingFactor(width, level);
    EXPECT_EQ(level, 1994);
    EXPECT_EQ(width, 1010);
    // A return of 4 also means that nothing changed, as for a zero offset here.
    EXPECT_EQ(w.ChangeWLByOffset(0), 4);
    // 1010 - 1000 * 2 would be -990, so the width is held at its floor of 2. The change still
    // counts as success; a further step down from the floor returns 4.
    EXPECT_EQ(w.ChangeWWByOffset(1000), 0);
    w.GetWindowingFactor(width, level);
    EXPECT_EQ(width, 2);  // never below 2
    EXPECT_EQ(w.ChangeWWByOffset(10), 4);

    int delta = 4;  // wide range: bit-depth steps
    // Unlike ChangeWLByOffset, the key adds the delta: 1994 + 4 * 2 = 2002.
    EXPECT_EQ(w.SetValue(XWK_WINDOW_LEVEL, &delta, nullptr), 0);
    w.GetWindowingFactor(width, level);
    EXPECT_EQ(level, 2002);

    // Narrow range: a fifth of the delta, at least 1 up and at least 1 down.
    CXWindowing narrow;
    CXGSPSInfo small = WindowRecord(100, 50, 16);
    narrow.PrepareGSPSProcessing2(&small, 0, 200);
    // 3 / 5 is 0 in whole numbers, so the minimum step of 1 applies and the level goes from 100 to
    // 101.
    delta = 3;
    narrow.SetValue(XWK_WINDOW_LEVEL, &delta, nullptr);
    narrow.GetWindowingFactor(width, level);
    EXPECT_EQ(level, 101);
    // A delta of 0 counts as a step down, not as no change: the level returns from 101 to 100.
    delta = 0;
    narrow.SetValue(XWK_WINDOW_LEVEL, &delta, nullptr);
    narrow.GetWindowingFactor(width, level);
    EXPECT_EQ(level, 100);
    // Large enough to pass the minimum step: 20 / 5 = 4, so the width goes from 50 to 54.
    delta = 20;
    narrow.SetValue(XWK_WINDOW_WIDTH, &delta, nullptr);
    narrow.GetWindowingFactor(width, level);
    EXPECT_EQ(width, 54);

    // Absolute window, then the user's inversion.
    int wl[2] = {200, 100};
    EXPECT_EQ(narrow.SetValue(XWK_WINDOW_ABS, wl, nullptr), 0);
    // Setting the window that is already active returns 4, the same answer as for a zero offset.
    EXPECT_EQ(narrow.SetValue(XWK_WINDOW_ABS, wl, nullptr), 4);
    const std::vector<BYTE> plain = OutputTable(narrow);
    // The key takes no data; it toggles the inversion of the current table.
    EXPECT_EQ(narrow.SetValue(XWK_INVERT, nullptr, nullptr), 0);
    const std::vector<BYTE> inverted = OutputTable(narrow);
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(inverted[i], 255 - plain[i]);
    }
}

TEST(XWindowing, KeysForTheImageCreator)
{
    CXWindowing w;
    w.SetPixelPaddingInfo(1, 0xFFF0, 0xFFFF);
    w.SetPostIntercept(1024.0);
    // The record has no window, because this test is about the modality table and the value ranges
    // rather than the greys.
    CXGSPSInfo info = WindowRecord(0, 0, 16);
    info.m_dRescaleSlope = 1.0;
    info.m_dRescaleIntercept = -1024.0;
    w.PrepareGSPSProcessing(&info);  // builds the modality table from the rescale
    int entries = 0;
    int minimum = 0;
    int offset = 0;
    int present = 0;
    WORD padValue = 0;
    WORD padLimit = 0;
    w.GetValue(XWK_MODALITY_ENTRIES, &entries, nullptr);
    w.GetValue(XWK_MINIMUM, &minimum, nullptr);
    w.GetValue(XWK_MODALITY_OFFSET, &offset, nullptr);
    w.GetValue(XWK_PADDING_PRESENT, &present, nullptr);
    w.GetValue(XWK_PADDING_RANGE, &padValue, &padLimit);
    EXPECT_EQ(entries, 65536);
    // The modality table starts at stored value -32768, so stored value s is found at index s +
    // 32768.
    EXPECT_EQ(offset, -32768);
    EXPECT_EQ(minimum, -32768 - 1024);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(padValue, 0xFFF0);
    EXPECT_EQ(padLimit, 0xFFFF);
    // The buffer is sized to the 65536 entries reported above, since the call is not told how much
    // room there is.
    std::vector<int> modality(65536);
    w.GetValue(XWK_MODALITY_TABLE, modality.data(), nullptr);
    EXPECT_EQ(modality[0], -32768 - 1024);
    // Stored 2000 sits at index 34768 and is rescaled to 2000 - 1024 = 976.
    EXPECT_EQ(modality[32768 + 2000], 2000 - 1024);
    int length = 0;
    int shifted = 0;
    w.GetValue(XWK_TABLE_LENGTH, &length, &shifted);
    EXPECT_EQ(length, 65536);
    // The minimum delivered with the table length has the post intercept taken off: -33792 - 1024
    // = -34816. XWK_MINIMUM above reports -33792 without that shift.
    EXPECT_EQ(shifted, -32768 - 1024 - 1024);
}

TEST(XWindowing, ModalityLUTIsPlacedAtItsFirstMappedValue)
{
    CXWindowing w;
    CXGSPSInfo info = WindowRecord(0, 0, 12);
    info.m_nModalityLUTEntries = 3;
    info.m_nModalityLUTFirstMapped = 10;
    info.m_modalityLUT = {500, 600, 700};
    // Twelve bits give 4096 modality entries. Inputs below the first mapped value 10 take the
    // first LUT entry and inputs above 12 take the last, so three entries cover the whole table.
    w.PrepareGSPSProcessing(&info);
    std::vector<int> modality(4096);
    w.GetValue(XWK_MODALITY_TABLE, modality.data(), nullptr);
    EXPECT_EQ(modality[0], 500);
    EXPECT_EQ(modality[10], 500);
    EXPECT_EQ(modality[11], 600);
    EXPECT_EQ(modality[12], 700);
    EXPECT_EQ(modality[4095], 700);
    int minimum = 0;
    int length = 0;
    w.GetValue(XWK_MINIMUM, &minimum, nullptr);
    w.GetValue(XWK_TABLE_LENGTH, &length, nullptr);
    EXPECT_EQ(minimum, 500);
    // The output table spans the LUT's results, not its inputs: 700 - 500 + 1 = 201 entries.
    EXPECT_EQ(length, 201);
}

TEST(XWindowing, VOILUTPlacementOverTheStoredRange)
{
    std::vector<WORD> lut(4096);
    for (int i = 0; i < 4096; ++i) {
        // A falling LUT makes a wrong offset or a swapped end visible in the first and last
        // entries.
        lut[static_cast<size_t>(i)] = static_cast<WORD>(4095 - i);
    }
    // With 0 the range 100 to 3000 lies inside the LUT; with 5000 it lies wholly below the first
    // mapped value, so each input reads LUT entry 0.
    for (int first : {0, 5000}) {
        CXWindowing w;
        CXGSPSInfo info = WindowRecord(0, 0, 16);
        info.m_voiLUT = lut;
        info.m_nVOILUTEntries = 4096;
        info.m_nVOILUTBits = 12;
        info.m_nVOILUTFirstMapped = static_cast<WORD>(first);
        w.PrepareGSPSProcessing2(&info, 100, 3000);
        const std::vector<BYTE> t = OutputTable(w);
        ASSERT_EQ(t.size(), 2901u);
        if (first == 0) {
            // The shift by 4 takes 12-bit entries to 8 bits: 3995 >> 4 = 249 at the front and 1095
            // >> 4 = 68 at the back.
            EXPECT_EQ(t.front(), (4095 - 100) >> 4);
            EXPECT_EQ(t.back(), (4095 - 3000) >> 4);
        } else {
            EXPECT_EQ(t.front(), 4095 >> 4);
            EXPECT_EQ(t.back(), 4095 >> 4);
        }
    }
    // A later image without a VOI LUT goes back to its window.
    CXWindowing w;
    CXGSPSInfo withLut = WindowRecord(0, 0, 16);
    withLut.m_voiLUT = lut;
    withLut.m_nVOILUTEntries = 4096;
    withLut.m_nVOILUTBits = 12;
    w.PrepareGSPSProcessing2(&withLut, 0, 4095);
    // The same object is reused on purpose: the LUT of the previous preparation must not survive.
    // The rising ramp gives 255 * 2048 / 4096 = 127 after truncation, where the falling LUT would
    // start at 255.
    const std::vector<BYTE> t = FirstGenerationTable(w, 2048, 4096, 0, 4095);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[2048], 127);
}

TEST(XWindowing, PresentationLUTResampledTo256)
{
    CXWindowing w;
    CXGSPSInfo info = WindowRecord(128, 256, 16);
    info.m_nPresentationLUTEntries = 4096;
    info.m_nPresentationLUTBits = 12;
    info.m_presentationLUT.resize(4096);
    for (int i = 0; i < 4096; ++i) {
        info.m_presentationLUT[static_cast<size_t>(i)] = static_cast<WORD>(4095 - i);  // inverse
    }
    w.PrepareGSPSProcessing2(&info, 0, 255);
    const std::vector<BYTE> t = OutputTable(w);
    ASSERT_EQ(t.size(), 256u);
    // Black input reads LUT[0] = 4095, and 4095 >> 4 = 255.
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[255], 0);
    // Stored 100 is ramp position 255 * 100 / 256 = 99, which reads LUT[99 * 16] >> 4.
    EXPECT_EQ(t[100], ((4095 - 99 * 16) >> 4) & 0xFF);
    // The user's inversion does not act on a presentation LUT.
    w.SetValue(XWK_INVERT, nullptr, nullptr);
    EXPECT_EQ(OutputTable(w)[0], 255);
}

TEST(XWindowing, PresentationShapeAndMonochrome1Invert)
{
    CXWindowing w;
    CXGSPSInfo info = WindowRecord(128, 256, 16);
    info.m_nPresentationShape = GSPS_SHAPE_INVERSE;
    w.PrepareGSPSProcessing2(&info, 0, 1000);
    std::vector<BYTE> t = OutputTable(w);
    // The window ends at 256, so value 1000 is saturated; this checks that the shape also inverts
    // the flat parts outside the ramp.
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[1000], 0);
    w.SetValue(XWK_INVERT, nullptr, nullptr);  // the user's toggle cancels the shape
    t = OutputTable(w);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1000], 255);
}

TEST(XWindowing, LogarithmicAndExponentialCurves)
{
    // Builds a fresh object per curve so that no function, parameter or inversion carries over.
    // The keys are set before the preparation and the window after it, as in the sigmoid test.
    auto curve = [](const wchar_t* name, float p, int invert) {
        CXWindowing w;
        int on = 1;
        CString function = name;
        w.SetValue(XWK_USE_VOI_FUNCTION, &on, nullptr);
        w.SetValue(XWK_VOI_FUNCTION_NAME, &function, nullptr);
        w.SetValue(XWK_VOI_FUNCTION_PARAM, &p, nullptr);
        CXGSPSInfo info = WindowRecord(128, 256, 2);
        w.PrepareGSPSProcessing3(&info, CXWindowing::_IMAGE_2D{1, 0, 0, 0}, 0, 255, invert, 0);
        int wl[2] = {256, 128};
        w.SetValue(XWK_WINDOW_ABS, wl, nullptr);
        return OutputTable(w);
    };
    const std::vector<BYTE> log = curve(L"LOGARITHMIC", 2.0F, 0);
    const std::vector<BYTE> exp = curve(L"EXPONENTIAL", 2.0F, 0);
    const std::vector<BYTE> zero = curve(L"LOGARITHMIC", 0.0F, 0);
    ASSERT_EQ(log.size(), 256u);
    EXPECT_EQ(log[0], 0);
    EXPECT_EQ(exp[0], 0);
    // The last stored value lies past the ramp: 255 x 255 / 256, not curved.
    EXPECT_EQ(log[255], 254);
    EXPECT_EQ(exp[255], 254);
    EXPECT_EQ(log[254], 254);
    EXPECT_GT(log[64], 64);  // concave
    EXPECT_LT(exp[64], 64);  // convex
    // The curves are inverse to each other: exp(log(x)) comes back within rounding.
    for (int x = 0; x < 255; x += 17) {
        // The log table's output serves as an index into the exp table, which works because both
        // cover 0 to 255. Three levels of slack absorb the rounding of two passes.
        EXPECT_LE(std::abs(exp[log[static_cast<size_t>(x)]] - x), 3) << x;
    }
    // A parameter of 0 is the straight line rather than a division by zero.
    EXPECT_EQ(zero[128], 128);
}

TEST(XWindowing, RenderThreadNeverSeesAHalfBuiltTable)
{
    CXWindowing w;
    CXGSPSInfo info = WindowRecord(2048, 4096, 16);
    w.PrepareGSPSProcessing2(&info, 0, 4095);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            // The widths run from 100 to 3090 around a fixed centre. The range stays 0 to 4095, so
            // the table keeps its 4096 entries and the reader's buffer keeps fitting.
            int wl[2] = {100 + i * 10, 2048};
            w.SetValue(XWK_WINDOW_ABS, wl, nullptr);
        }
        stop = true;
    });
    std::vector<BYTE> table(4096);
    while (!stop) {
        w.GetValue(XWK_OUTPUT_TABLE, table.data(), nullptr);
        for (size_t i = 1; i < table.size(); ++i) {
            // A mix of two tables can fall: entry 2097 is 252 for width 100, and entry 2098 is 243
            // for width 110, so a copy that switches tables between them fails here.
            ASSERT_GE(table[i], table[i - 1]);  // every complete table is monotonic
        }
    }
    // The thread holds references to the locals above, so it has to end before they are destroyed.
    writer.join();
}

// ---- against DCMTK's rendering of the same window ----

struct DcmtkCase {
    const char* photometric;
    double slope;
    double intercept;
    int center;
    int width;
};

std::vector<WORD> TestPixels()
{
    std::vector<WORD> pixels(128 * 128);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // 7 and 4096 share no factor, so the 16384 pixels hit each stored value from 0 to 4095
        // exactly four times and the comparison reaches every table entry.
        pixels[i] = static_cast<WORD>((i * 7) % 4096);
    }
    return pixels;
}

// DCMTK's rendering of the file with dcmj2pnm and the options, as 8-bit grey.
void RenderWithDcmtk(const std::string& options, const std::string& file, const std::string& pgm,
                     std::vector<BYTE>& grey)
{
    // A fatal assertion leaves just this function, and needs it to return void. That is why the
    // greys come back through a reference and callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(RunTool("dcmj2pnm " + options + " " + Quote(file) + " " + Quote(pgm)));
    int width = 0;
    int height = 0;
    grey = ReadPGM(pgm, width, height);
}

// Stream output drops trailing zeros, so 1.0 becomes "1" and 0.5 stays "0.5"; std::to_string would
// give "0.500000". Six significant digits are enough for the values used here.
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

TEST(XWindowing, MatchesDcmtkWindowRendering)
{
    // The cases vary how the window falls on the stored values: the first converts to stored 864
    // to 1264, while the third starts below stored 0 and ends at 2500.
    const DcmtkCase cases[] = {
        {"MONOCHROME2", 1.0, -1024.0, 40, 400},
        {"MONOCHROME2", 2.0, 0.0, 3000, 5000},
        {"MONOCHROME2", 0.5, 100.0, 600, 1500},
        {"MONOCHROME2", 1.0, 0.0, 1000, 256},
        {"MONOCHROME1", 1.0, 0.0, 2048, 1000},
    };
    const std::string dir = ScratchDir("dcmtk_window");
    const std::vector<WORD> pixels = TestPixels();
    // Written before the loop because each generated DICOM file refers to these pixels by name.
    WriteBytes(dir + "/pixels.raw", Words(pixels));
    int index = 0;
    for (const DcmtkCase& c : cases) {
        const std::string name = "case" + std::to_string(index++);
        const std::string file = MakeDicom(dir, "grey16.dump",
                                           {{"@PHOTOMETRIC@", c.photometric},
                                            {"@ROWS@", "128"},
                                            {"@COLUMNS@", "128"},
                                            {"@SLOPE@", Number(c.slope)},
                                            {"@INTERCEPT@", Number(c.intercept)},
                                            {"@PIXELS@", "pixels.raw"}},
                                           name + ".dcm");
        const std::string pgm = dir + "/" + name + ".pgm";
        std::vector<BYTE> expected;
        // The tool takes centre, then width. Both are passed in rescaled units, matching the
        // record below.
        ASSERT_NO_FATAL_FAILURE(RenderWithDcmtk("+Ww " + std::to_string(c.center) + " " + std::to_string(c.width),
                                                file, pgm, expected));
        ASSERT_EQ(expected.size(), pixels.size()) << name;

        CXWindowing w;
        w.SetRescale(c.slope, c.intercept);
        CXGSPSInfo info = WindowRecord(c.center, c.width, 16);
        // In MONOCHROME1 the lowest value is displayed white, which the table expresses through
        // the inverse shape.
        info.m_nPresentationShape = std::string(c.photometric) == "MONOCHROME1" ? GSPS_SHAPE_INVERSE : GSPS_SHAPE_IDENTITY;
        // The range is in stored units even when there is a rescale, so the table can be indexed
        // directly with a pixel below.
        w.PrepareGSPSProcessing2(&info, 0, 4095);
        const std::vector<BYTE> table = OutputTable(w);
        ASSERT_EQ(table.size(), 4096u);
        // The inverted ramp is 255 minus the truncated ramp, where DCMTK truncates after
        // inverting: the two roundings can add up to two levels.
        const int tolerance = info.m_nPresentationShape == GSPS_SHAPE_INVERSE ? 2 : 1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_LE(std::abs(table[pixels[i]] - expected[i]), tolerance)
                << name << " pixel " << i << " stored " << pixels[i];
        }
    }
}

TEST(XWindowing, MatchesDcmtkSigmoidRendering)
{
    const std::string dir = ScratchDir("dcmtk_sigmoid");
    const std::vector<WORD> pixels = TestPixels();
    WriteBytes(dir + "/pixels.raw", Words(pixels));
    const std::string file = MakeDicom(dir, "grey16.dump",
                                       {{"@PHOTOMETRIC@", "MONOCHROME2"},
                                        {"@ROWS@", "128"},
                                        {"@COLUMNS@", "128"},
                                        {"@SLOPE@", "1"},
                                        {"@INTERCEPT@", "0"},
                                        {"@PIXELS@", "pixels.raw"}},
                                       "sigmoid.dcm");
    const std::string pgm = dir + "/sigmoid.pgm";
    std::vector<BYTE> expected;
    // +Wfs selects the sigmoid function for the window of centre 1500 and width 1200.
    ASSERT_NO_FATAL_FAILURE(RenderWithDcmtk("+Ww 1500 1200 +Wfs", file, pgm, expected));
    ASSERT_EQ(expected.size(), pixels.size());

    CXWindowing w;
    int on = 1;
    CString name = L"SIGMOID";
    float p = 1.0F;
    w.SetValue(XWK_USE_VOI_FUNCTION, &on, nullptr);
    w.SetValue(XWK_VOI_FUNCTION_NAME, &name, nullptr);
    w.SetValue(XWK_VOI_FUNCTION_PARAM, &p, nullptr);
    CXGSPSInfo info = WindowRecord(1500, 1200, 2);
    w.PrepareGSPSProcessing3(&info, CXWindowing::_IMAGE_2D{2, 0, 0, 0}, 0, 4095, 0, 0);
    // Width, then level: the same window as in the record and in the tool's options.
    int wl[2] = {1200, 1500};
    w.SetValue(XWK_WINDOW_ABS, wl, nullptr);
    const std::vector<BYTE> table = OutputTable(w);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The sigmoid has no flat ends, so values outside the window are a real test too: stored
        // 900, the lower edge, is still 255 / (1 + exp(2)) = 30.4.
        ASSERT_LE(std::abs(table[pixels[i]] - expected[i]), 1) << "pixel " << i << " stored " << pixels[i];
    }
}

TEST(XWindowing, MatchesDcmtkVOILUTRendering)
{
    const std::string dir = ScratchDir("dcmtk_voilut");
    const std::vector<WORD> pixels = TestPixels();
    WriteBytes(dir + "/pixels.raw", Words(pixels));
    // A gamma-like 12-bit VOI LUT over stored values 0..4095.
    std::vector<WORD> lut(4096);
    for (int i = 0; i < 4096; ++i) {
        // The square root lifts dark values: stored 1024 maps to 2048, which is 128 after the
        // shift to 8 bits, where a straight line would give 64.
        lut[static_cast<size_t>(i)] = static_cast<WORD>(std::lround(4095.0 * std::sqrt(i / 4095.0)));
    }
    WriteBytes(dir + "/lut.raw", Words(lut));
    const std::string file = MakeDicom(dir, "grey16voilut.dump",
                                       {{"@ROWS@", "128"},
                                        {"@COLUMNS@", "128"},
                                        {"@ENTRIES@", "4096"},
                                        {"@FIRST@", "0"},
                                        {"@LUT@", "lut.raw"},
                                        {"@PIXELS@", "pixels.raw"}},
                                       "voilut.dcm");
    const std::string pgm = dir + "/voilut.pgm";
    std::vector<BYTE> expected;
    // +Wl 1 applies the first VOI LUT in the file instead of a window.
    ASSERT_NO_FATAL_FAILURE(RenderWithDcmtk("+Wl 1", file, pgm, expected));
    ASSERT_EQ(expected.size(), pixels.size());

    CXWindowing w;
    CXGSPSInfo info = WindowRecord(0, 0, 16);
    info.m_voiLUT = lut;
    info.m_nVOILUTEntries = 4096;
    // The bit count must describe the entries, not the 16-bit pixels, because it decides how far
    // they are scaled down to 8 bits.
    info.m_nVOILUTBits = 12;
    w.PrepareGSPSProcessing2(&info, 0, 4095);
    const std::vector<BYTE> table = OutputTable(w);
    for (size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_LE(std::abs(table[pixels[i]] - expected[i]), 1) << "pixel " << i << " stored " << pixels[i];
    }
}

}  // namespace
