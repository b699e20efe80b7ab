/*
 * Drives CV2DParamWindowing through numeric parameter ids and checks the 8-bit tables, window
 * values and saved streams it gives back. The helpers build an id, read one int or the whole
 * table, and run the preparation that has to come before a table is read. The first test writes
 * its tables and a case list to disk and lets a Python script judge them, while the others compare
 * against literal numbers. In these checks SetParam answers 2 for a change, 0 for no change and -1
 * for a refusal.
 */
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/render2d/V2DParamWindowing.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"

#include "RawFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The other arguments stay empty or 0, so two ids here differ by their parameter number alone.
std::uint64_t Id(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), 0, param, 0);
}

int Get(CV2DParamWindowing& w, unsigned int param)
{
    // A value no check expects, so a GetParam that writes nothing shows up as -99 instead of
    // passing for a real answer.
    int value = -99;
    w.GetParam(Id(param), &value, nullptr);
    return value;
}

std::vector<unsigned char> Table(CV2DParamWindowing& w)
{
    int size = 0, start = 0;
    // The size has to be read first: the next GetParam gets only a bare pointer and fills a buffer
    // that must already be long enough.
    w.GetParam(Id(10704), &size, &start);
    std::vector<unsigned char> table(static_cast<size_t>(size));
    w.GetParam(Id(10700), table.data(), nullptr);
    return table;
}

// A parameter over a stored range with a window, set the way the 2D parameter sets it.
void Prepare(CV2DParamWindowing& w, int minimum, int maximum, int centre, int width, int invert = 0)
{
    CXGSPSInfo gsps;
    gsps.m_nWindowCenter = centre;
    gsps.m_nWindowWidth = width;
    _IMAGE_2D image;
    // Two bytes per pixel stand for 16-bit stored values; the tests that pass a null image go
    // without this.
    image.bytesPerPixel = 2;
    w.PrepareGSPSProcessing(&gsps, &image, minimum, maximum, invert, 0);
}

} // namespace

TEST(Windowing, TablesEqualTheNumpyOracle)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "windowing";
    // Tables left by an earlier run would otherwise lie beside the new ones.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream cases(dir / "cases.txt");
    // function is the text handed to the parameter and name the word written for the script, so
    // L"VOI SIGMOID" and L"SIGMOID" are both judged as SIGMOID.
    struct Case {
        int minimum, maximum, centre, width, invert, shape;
        const wchar_t* function;
        const char* name;
        float strength;
    };
    // The rows include windows at the edge of what a table can show: width 7 inside 0..4095 is
    // almost a step, and centre -150 with width 60 ends near -120, wholly below the range
    // -100..100.
    const Case table[] = {
        {0, 255, 128, 256, 0, 0, L"", "LINEAR", 0.5F},           {0, 255, 128, 256, 1, 0, L"", "LINEAR", 0.5F},
        {-1024, 3071, 40, 400, 0, 0, L"", "LINEAR", 0.5F},       {0, 4095, 100, 900, 0, 1, L"", "LINEAR", 0.5F},
        {0, 4095, 2048, 7, 1, 0, L"", "LINEAR", 0.5F},           {-100, 100, -150, 60, 0, 0, L"", "LINEAR", 0.5F},
        {0, 1023, 500, 300, 0, 0, L"SIGMOID", "SIGMOID", 0.5F},  {0, 1023, 500, 300, 1, 0, L"VOI SIGMOID", "SIGMOID", 1.5F},
        {0, 1023, 400, 500, 0, 0, L"LOGARITHMIC", "LOGARITHMIC", 2.0F},
        {0, 1023, 400, 500, 1, 0, L"LOGARITHMIC", "LOGARITHMIC", 0.5F},
        {0, 1023, 600, 500, 0, 0, L"EXPONENTIAL", "EXPONENTIAL", 2.0F},
        {0, 1023, 600, 500, 0, 1, L"EXPONENTIAL", "EXPONENTIAL", 0.7F},
    };
    // Shared by both loops so that file names never collide: the twelve rows take case0 to case11,
    // the two presentation LUTs case12 and case13.
    int n = 0;
    for (const Case& c : table) {
        CV2DParamWindowing w;
        CString function = c.function;
        // Function and strength are set before Prepare, so that the table is built with them.
        w.SetParam(Id(31124), &function, nullptr);
        float strength = c.strength;
        w.SetParam(Id(31125), &strength, nullptr);
        Prepare(w, c.minimum, c.maximum, c.centre, c.width, c.invert);
        if (c.shape != 0) {
            // The shape comes from the presentation state; prepare again with it.
            CXGSPSInfo gsps;
            gsps.m_nWindowCenter = c.centre;
            gsps.m_nWindowWidth = c.width;
            gsps.m_nPresentationShape = c.shape;
            w.PrepareGSPSProcessing(&gsps, nullptr, c.minimum, c.maximum, c.invert, 0);
        }
        const std::string name = "case" + std::to_string(n++);
        render2dtest::WriteRaw(dir / (name + ".table"), Table(w));
        // The order of these columns is the format the script reads; a change here needs the same
        // change in windowing.py.
        cases << name << ' ' << c.minimum << ' ' << c.maximum << ' ' << c.centre << ' ' << c.width << ' ' << c.invert
              << ' ' << c.shape << ' ' << c.name << ' ' << c.strength << '\n';
    }
    {
        // A presentation LUT of 4096 12-bit entries and one of fewer than 256 entries.
        for (int entries : {4096, 100}) {
            CV2DParamWindowing w;
            CXGSPSInfo gsps;
            gsps.m_nWindowCenter = 300;
            gsps.m_nWindowWidth = 400;
            gsps.m_nPresentationLUTEntries = entries;
            gsps.m_nPresentationLUTBits = 12;
            // A falling ramp from 4095 to 0. With 100 entries, entry 1 is 4095 - 4095 / 99 = 4054
            // and entry 99 is 0.
            for (int i = 0; i < entries; ++i)
                gsps.m_presentationLUT.push_back(static_cast<WORD>(4095 - i * 4095 / (entries - 1)));
            w.PrepareGSPSProcessing(&gsps, nullptr, 0, 1023, 0, 0);
            // The reduced table the oracle reads: entry i below min(n, 255) is LUT entry
            // i x n / 256, the rest the last entry, in 8 bits.
            std::vector<std::uint16_t> reduced(256);
            for (int i = 0; i < 256; ++i) {
                // With 4096 entries, i = 254 takes entry 4064 and i = 255 the last, 4095. With 100
                // entries, i = 99 takes entry 38 and everything from i = 100 on takes entry 99.
                const int index = i < std::min(entries, 255) ? i * entries / 256 : entries - 1;
                reduced[static_cast<size_t>(i)] = static_cast<std::uint16_t>(gsps.m_presentationLUT[static_cast<size_t>(index)] >> 4);
            }
            const std::string name = "case" + std::to_string(n++);
            render2dtest::WriteRaw(dir / (name + ".table"), Table(w));
            render2dtest::WriteRaw(dir / (name + ".lut"), reduced);
            // The trailing word pres sets these lines apart from the plain cases; each has a .lut
            // file next to its .table.
            cases << name << " 0 1023 300 400 0 0 LINEAR 0.5 pres\n";
        }
    }
    // Closing flushes the buffered lines; the script would otherwise read an incomplete list.
    cases.close();
    std::string report;
    // The script's exit code is the verdict, and its output is printed only when that is not 0.
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "windowing.py") +
                                   " " + testkit::Quote(dir),
                               &report),
              0)
        << report;
}

TEST(Windowing, EdgeCasesOfTheLinearTable)
{
    CV2DParamWindowing w;
    EXPECT_EQ(Get(w, 10701), -1);
    // Starts as a non-null pointer so that the null found below must have been written by
    // GetParam.
    unsigned char* address = reinterpret_cast<unsigned char*>(1);
    w.GetParam(Id(10710), &address, nullptr);
    EXPECT_EQ(address, nullptr);  // never built

    Prepare(w, 0, 255, 128, 256);
    auto t = Table(w);
    ASSERT_EQ(t.size(), 256u);
    EXPECT_EQ(t[0], 0);
    // The window 128/256 starts at 0, so 128 gives 128 * 255 / 256 = 127.5, cut to 127. The top
    // value 255 gives 254 and never reaches 255.
    EXPECT_EQ(t[128], 127);
    EXPECT_EQ(t[254], 253);
    EXPECT_EQ(t[255], 254);
    int invert = 1;
    EXPECT_EQ(w.SetParam(Id(10422), &invert, nullptr), 2);
    t = Table(w);
    EXPECT_EQ(t[0], 255);
    // Not the plain complement of the table above, which would give 255 - 254 = 1 here.
    EXPECT_EQ(t[255], 0);
    w.GetParam(Id(10710), &address, nullptr);
    EXPECT_NE(address, nullptr);

    // Presentation shape 1 and the invert flag cancel out.
    CV2DParamWindowing shaped;
    CXGSPSInfo gsps;
    gsps.m_nWindowCenter = 128;
    gsps.m_nWindowWidth = 256;
    gsps.m_nPresentationShape = 1;
    shaped.PrepareGSPSProcessing(&gsps, nullptr, 0, 255, 1, 0);
    EXPECT_EQ(Get(shaped, 10802), 1);
    EXPECT_EQ(Table(shaped)[0], 0);

    // The sigmoid maps the centre to 128.
    CV2DParamWindowing sigmoid;
    CString name = L"SIGMOID";
    sigmoid.SetParam(Id(31124), &name, nullptr);
    Prepare(sigmoid, 0, 1000, 500, 200);
    // The range starts at 0, so index 500 is stored value 500, the centre.
    EXPECT_EQ(Table(sigmoid)[500], 128);

    float zero = 0.0F, strength = 0.0F;
    // A strength of 0 is accepted as a change but reads back as 0.5.
    EXPECT_EQ(w.SetParam(Id(31125), &zero, nullptr), 2);
    w.GetParam(Id(31125), &strength, nullptr);
    EXPECT_EQ(strength, 0.5F);

    // The table's start offset subtracts the post intercept.
    CV2DParamWindowing ct;
    // Set before the preparation, which works out the offset: -1000 - 24 = -1024. The size stays
    // 3000 + 1000 + 1 = 4001, and 10708 still answers the minimum without the intercept.
    ct.SetPostIntercept(24.0);
    Prepare(ct, -1000, 3000, 40, 400);
    int size = 0, start = 0;
    ct.GetParam(Id(10704), &size, &start);
    EXPECT_EQ(size, 4001);
    EXPECT_EQ(start, -1024);
    EXPECT_EQ(Get(ct, 10708), -1000);
}

TEST(Windowing, AFlatImageGetsAWindowThatStillAcceptsChanges)
{
    CV2DParamWindowing w;
    // Minimum and maximum are both 500, so the default window is centre 500 with width 1 and the
    // table has a single entry.
    Prepare(w, 500, 500, 0, 0);  // no window in the presentation state: the default one
    EXPECT_EQ(Get(w, 10701), 1);
    EXPECT_EQ(Get(w, 10702), 500);
    int invert = 1;
    EXPECT_EQ(w.SetParam(Id(10422), &invert, nullptr), 2);
    EXPECT_EQ(Table(w).size(), 1u);
}

TEST(Windowing, DragStepsFollowTheRangeAndTheBitsStored)
{
    struct Case {
        int minimum, maximum, bits, step, widthChange, centreChange;
    };
    // A positive step lowers the value and a negative one raises it. Over 0..4095 a step of 5
    // counts once at 8 bits, twice at 12 and three times at 16; over 0..200 it shrinks to 1, and
    // even a step of 0 moves by 1.
    for (const Case c : {Case{0, 4095, 12, 5, -10, -10}, Case{0, 4095, 16, 5, -15, -15}, Case{0, 4095, 8, 5, -5, -5},
                         Case{0, 200, 12, 5, -1, -1}, Case{0, 200, 12, -3, 1, 1}, Case{0, 200, 12, 0, 1, 1},
                         Case{0, 200, 12, 20, -4, -4}}) {
        CV2DParamWindowing w;
        CXGSPSInfo gsps;
        gsps.m_nBitDepth = c.bits;
        gsps.m_nWindowCenter = 100;
        gsps.m_nWindowWidth = 100;
        w.PrepareGSPSProcessing(&gsps, nullptr, c.minimum, c.maximum, 0, 0);
        int step = c.step;
        EXPECT_EQ(w.SetParam(Id(10701), &step, nullptr), 2);
        EXPECT_EQ(Get(w, 10701), 100 + c.widthChange) << c.maximum << " " << c.step;
        // The centre still stands at 100 here, since the width drag before it leaves it alone.
        EXPECT_EQ(w.SetParam(Id(10702), &step, nullptr), 2);
        EXPECT_EQ(Get(w, 10702), 100 + c.centreChange);
    }
    CV2DParamWindowing narrow;
    Prepare(narrow, 0, 4095, 100, 3);
    int step = 100;
    // A step of 100 would carry width 3 far below zero; it stops at 1.
    EXPECT_EQ(narrow.SetParam(Id(10701), &step, nullptr), 2);
    EXPECT_EQ(Get(narrow, 10701), 1);
    EXPECT_EQ(narrow.SetParam(Id(10701), &step, nullptr), 0);  // already 1: nothing changed

    int pair[2] = {0, 7};
    // The second number of the pair is the centre. A first number of 0 is refused, while -5 is
    // taken: the centre becomes 7 and the width reads 1.
    EXPECT_EQ(narrow.SetParam(Id(10703), pair, nullptr), -1);
    pair[0] = -5;
    EXPECT_EQ(narrow.SetParam(Id(10703), pair, nullptr), 2);
    EXPECT_EQ(Get(narrow, 10701), 1);
    EXPECT_EQ(Get(narrow, 10702), 7);
    // An id the parameter does not know is refused both ways.
    EXPECT_EQ(narrow.SetParam(Id(99), &step, nullptr), -1);
    EXPECT_EQ(narrow.GetParam(Id(99), &step, nullptr), -1);
}

TEST(Windowing, VoiLutsReadFromItemsAndSpreadOverTheRange)
{
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    CDcmItem item;
    ASSERT_EQ(item.Create(L""), DCM_SUCCESS);
    // The LUT descriptor: four entries, the first for stored value 10, 12 bits each. SetValue
    // writes the first value of an element and SetNextValue adds the following ones.
    item.SetValue(0x00283002UL, static_cast<unsigned short>(4));
    item.SetNextValue(0x00283002UL, static_cast<unsigned short>(10));
    item.SetNextValue(0x00283002UL, static_cast<unsigned short>(12));
    const unsigned short values[4] = {100, 200, 300, 400};
    item.SetValue(0x00283006UL, values[0]);
    for (int i = 1; i < 4; ++i)
        item.SetNextValue(0x00283006UL, values[i]);
    item.SetValue(0x00283003UL, CString(L"SOFT"));

    CV2DParamWindowing w;
    _GSPS_VOILUT entry;
    ASSERT_EQ(w.MakeVOITable(&item, &entry, 1), 1);
    EXPECT_EQ(Get(w, 31110), 1);
    EXPECT_EQ(entry.table, (std::vector<WORD>{100, 200, 300, 400}));
    EXPECT_EQ(entry.nFirstMapped, 10);
    CString description;
    w.GetParam(Id(31111), &description, nullptr);
    EXPECT_EQ(description, L"SOFT");

    CXGSPSInfo gsps;
    gsps.m_voiLuts.push_back(entry);
    w.PrepareGSPSProcessing(&gsps, nullptr, 0, 20, 0, 0);
    // The range grows to the LUT's outputs and the window covers them.
    int size = 0;
    w.GetParam(Id(10704), &size, nullptr);
    EXPECT_EQ(size, 401);
    // The outputs run from 100 to 400, hence centre (100 + 400) / 2 = 250 and width 300; the range
    // 0..20 becomes 0..400, which is 401 entries.
    EXPECT_EQ(Get(w, 10702), 250);
    EXPECT_EQ(Get(w, 10701), 300);
    const auto t = Table(w);
    EXPECT_EQ(t[0], 0);      // stored 0 maps through entry c = 100, below the window
    EXPECT_EQ(t[12], 170);   // stored 12 -> 300 -> (300 - 100) * 255 / 300
    EXPECT_EQ(t[400], 255);  // past the LUT: d = 400, the top

    // LUT data longer than its descriptor, and a missing descriptor, are refused.
    CDcmItem longer;
    ASSERT_EQ(longer.Create(L""), DCM_SUCCESS);
    // This descriptor announces two entries, but four are stored below.
    longer.SetValue(0x00283002UL, static_cast<unsigned short>(2));
    longer.SetNextValue(0x00283002UL, static_cast<unsigned short>(0));
    longer.SetNextValue(0x00283002UL, static_cast<unsigned short>(16));
    longer.SetValue(0x00283006UL, values[0]);
    for (int i = 1; i < 4; ++i)
        longer.SetNextValue(0x00283006UL, values[i]);
    _GSPS_VOILUT refused;
    EXPECT_EQ(w.MakeVOITable(&longer, &refused, 0), 0);
    // The refusal also takes back the 1 left by the successful read above.
    EXPECT_EQ(Get(w, 31110), 0);
    CDcmItem empty;
    ASSERT_EQ(empty.Create(L""), DCM_SUCCESS);
    EXPECT_EQ(w.MakeVOITable(&empty, &refused, 0), 0);
    // A good item is refused too when there is no entry to fill.
    EXPECT_EQ(w.MakeVOITable(&item, nullptr, 0), 0);
}

TEST(Windowing, SavedFormsRoundTrip)
{
    CV2DParamWindowing w;
    Prepare(w, 0, 4095, 1000, 2000, 1);
    CString text = L"Bone";
    w.SetParam(Id(31111), &text, nullptr);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(w.SaveParam(&agent), 2);
    // A foreign tag behind the saved parameter, to show where loading stops.
    agent.SaveElement(777, 0, nullptr);

    CV2DParamWindowing loaded;
    loaded.SetParam(Id(31125), &text, nullptr);
    CVPresentationStateAgent reader;
    reader.SetTarget(&file);
    // The caller reads the opening tag itself; LoadParam then consumes the parameter's own
    // elements and answers the first tag after them, 777.
    EXPECT_EQ(reader.GetNextTag(), 5805);
    EXPECT_EQ(loaded.LoadParam(&reader), 777);
    EXPECT_EQ(Get(loaded, 10702), 1000);
    EXPECT_EQ(Get(loaded, 10701), 2000);
    EXPECT_EQ(Get(loaded, 10422), 1);
    CString description;
    loaded.GetParam(Id(31111), &description, nullptr);
    EXPECT_EQ(description, L"Bone");

    CV2DParamWindowing duplicate;
    // Duplicate hands back a raw pointer that the caller owns.
    std::unique_ptr<IVParameter> copy(w.Duplicate());
    auto* copied = static_cast<CV2DParamWindowing*>(copy.get());
    EXPECT_EQ(Get(*copied, 10422), 0);  // the inversion stays behind
    // w was prepared inverted, so the copy carries over the inverted table although its own flag
    // reads 0.
    EXPECT_EQ(Table(*copied), Table(w));

    EXPECT_EQ(w.SaveParam(static_cast<void*>(nullptr)), 0);
    EXPECT_EQ(w.LoadParam(static_cast<void*>(nullptr)), 0);
}
