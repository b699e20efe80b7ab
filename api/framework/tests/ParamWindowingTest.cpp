// The stand-alone windowing parameter: its tables against numpy and pydicom, the drag and
// parameter-id rules, the starting windows and both stored forms.
#include "api/framework/VParamWindowing.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/tests/NumpyOracle.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace paramwindowingtest {

std::uint64_t Wid(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), param);
}

// The odd starting value comes back unchanged when GetParam writes nothing, so a refused read
// cannot look like a real 0.
int GetInt(CVParamWindowing& param, unsigned int id)
{
    int value = -12345;
    param.GetParam(Wid(id), &value, nullptr);
    return value;
}

// The rows below are filled by position, so a field added or moved here has to be changed in every
// row too.
struct TableCase {
    const char* name;
    int minimum, maximum, bits;
    int level, width;
    double offset;
    int invert, rescale;
    double slope, intercept;
};

} // namespace paramwindowingtest

// For each case the table is built in C++ and sent as text to a Python script, which computes it
// again and answers with two numbers per case: how many entries differ from the formula, and how
// far pydicom is from it.
TEST(ParamWindowingTest, TablesEqualTheFormulaInNumpyAndFollowPydicomInsideTheWindow)
{
    using namespace paramwindowingtest;
    const TableCase cases[] = {
        {"8 bit, level 40 width 80", 0, 255, 8, 40, 80, 0.0, 0, 0, 1.0, 0.0},
        {"8 bit inverted", 0, 255, 8, 40, 80, 0.0, 1, 0, 1.0, 0.0},
        {"8 bit wide window below the minimum", 0, 255, 8, 10, 400, 0.0, 0, 0, 1.0, 0.0},
        {"8 bit narrow above the maximum", 0, 255, 8, 250, 30, 0.0, 0, 0, 1.0, 0.0},
        {"8 bit width 1", 0, 255, 8, 128, 1, 0.0, 0, 0, 1.0, 0.0},
        {"12 bit CT", -1024, 3071, 12, 40, 400, 0.0, 0, 0, 1.0, 0.0},
        {"12 bit with level offset", 0, 4095, 12, 2000, 1000, 24.5, 0, 0, 1.0, 0.0},
        {"12 bit rescale slope 1", 0, 4095, 12, -600, 1500, 0.0, 0, 1, 1.0, -1024.0},
        {"12 bit rescale slope 1 inverted", 0, 4095, 12, 300, 2000, 0.0, 1, 1, 1.0, -1024.0},
        {"12 bit rescale slope 0.25", 0, 4095, 12, 300, 400, 0.0, 0, 1, 0.25, 0.0},
        {"12 bit slope 0.25, width below the slope", 0, 4095, 12, 300, 0, 0.0, 0, 1, 0.25, 0.0},
        {"12 bit rescale slope -1", -4095, 0, 12, 2000, 1000, 0.0, 0, 1, -1.0, 0.0},
        {"16 bit", 0, 65535, 16, 30000, 20000, 0.0, 0, 0, 1.0, 0.0},
        {"16 bit signed inverted", -32768, 32767, 16, 0, 4000, 0.0, 1, 0, 1.0, 0.0},
        {"16 bit slope 0 (stored units)", 0, 65535, 16, 1000, 600, 0.0, 0, 1, 0.0, 5.0},
    };
    std::ostringstream input;
    for (const TableCase& c : cases) {
        CVParamWindowing param;
        // The rescale is set before Reset so that the table is built with it. A level such as -600
        // only lies inside 0 to 4095 once the intercept of -1024 is applied.
        param.SetRescale(c.rescale, c.slope, c.intercept);
        ASSERT_EQ(param.Reset(c.minimum, c.maximum, c.offset, c.level, c.width, c.bits, CString(L"CT")), 2);
        // Inverting needs no value. It comes after Reset because it acts on a table that already
        // exists.
        if (c.invert) {
            ASSERT_EQ(param.SetParam(Wid(corbant::kWindowInvert), nullptr, nullptr), 2);
        }
        if (c.width == 0) { // the explicit reset keeps widths of at least 1; 10711 takes the value as given
            ASSERT_EQ(param.SetParam(Wid(corbant::kWindowWidthAsGiven), const_cast<int*>(&c.width), nullptr), 2);
        }
        // The range holds maximum - minimum + 1 values, and two extra entries stand at each end.
        // For 0 to 255 that is 256 + 4 = 260, and a stored value v is found at index v - minimum +
        // 2.
        ASSERT_EQ(param.GetTableLength(), c.maximum - c.minimum + 5) << c.name;
        // Level and width are read back from the parameter, so the script works with the values
        // that were kept, not those asked for. The order of these numbers is the script's input
        // format, one case per line.
        input << c.minimum << ' ' << c.maximum << ' ' << param.GetWindowingLevel() << ' '
              << param.GetWindowingWidth() << ' ' << c.offset << ' ' << c.invert << ' ' << c.rescale << ' '
              << c.slope << ' ' << c.intercept << ' ' << param.GetTableLength();
        const unsigned char* table = param.GetWindowingTable();
        for (int i = 0; i < param.GetTableLength(); ++i)
            input << ' ' << int(table[i]);
        input << '\n';
    }
    const std::vector<double> out = RunNumpyOracle("windowing_tables.py", input.str());
    ASSERT_EQ(out.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Against the formula no entry may differ; against pydicom two grey levels are allowed.
        EXPECT_EQ(out[2 * i], 0.0) << "entries differing from the formula";
        EXPECT_LE(out[2 * i + 1], 2.0) << "levels from pydicom";
    }
    // The windows the formula alone does not make obvious.
    CVParamWindowing param;
    // Level 40 and width 80 make a ramp from 0 to 80. Value 79 gives 79 * 255 / 80 = 251.8, cut to
    // 251, and value 80 reaches 255. Index 259 is the last extra entry and repeats the top value.
    param.Reset(0, 255, 0.0, 40, 80, 8, CString());
    EXPECT_EQ(param.GetWindowingTable(2u), 0);
    EXPECT_EQ(param.GetWindowingTable(2u + 79), 251);
    EXPECT_EQ(param.GetWindowingTable(2u + 80), 255);
    EXPECT_EQ(param.GetWindowingTable(259u), 255);
    EXPECT_EQ(param.GetWindowingTable(260u), 0) << "past the table";
    EXPECT_EQ(GetInt(param, corbant::kWindowZeroIndex), 2);
    param.Reset(-1024, 3071, 0.0, 40, 400, 12, CString());
    // The zero index is where stored value 0 sits: 0 + 1024 + 2 = 1026.
    EXPECT_EQ(GetInt(param, corbant::kWindowZeroIndex), 1026);
    EXPECT_EQ(param.GetWindowingTable(5000u), 0) << "past 4096";
    // The ramp runs from 50 to 150, so the minimum of 100 is halfway: 50 * 255 / 100 = 127.5, cut
    // to 127. The extra entries below the minimum take that value too.
    param.Reset(100, 255, 0.0, 100, 100, 8, CString());
    EXPECT_EQ(param.GetWindowingTable(0u), 127) << "the ramp's value at the minimum, not 0";
    CVParamWindowing empty;
    EXPECT_EQ(empty.GetWindowingTable(), nullptr);
    EXPECT_EQ(empty.GetWindowingTable(0u), 0);
    // Reset answers 2 even when the maximum is below the minimum. A caller has to look at the
    // table pointer, not the answer, to know whether a table exists.
    EXPECT_EQ(empty.Reset(10, 5, 0.0, 0, 10, 8, CString()), 2);
    EXPECT_EQ(empty.GetWindowingTable(), nullptr) << "no table for a range of no length";
}

// The constructor's id selects which starting window a Reset without level and width picks,
// depending on bit depth and modality. The level is then held inside the range of the values.
TEST(ParamWindowingTest, StartingWindowsAndTheLevelRangeRule)
{
    struct Case {
        const char* name;
        unsigned int id;
        int minimum, maximum, bits;
        const wchar_t* modality;
        int rescale;
        double slope, intercept;
        int level, width;
    };
    // The range follows the rescale. CT's third level, -650, fits -1024 to 3071 but is raised to 0
    // when the range is 0 to 4095. CT's second level, 1500, drops to 1023 at slope 0.25, as 4095 *
    // 0.25 is 1023.75. With slope -1, -4095 to 0 becomes 0 to 4095 and 1500 stays.
    const Case cases[] = {
        {"8 bit, first", 10301, 0, 255, 8, L"CT", 0, 1.0, 0.0, 50, 100},
        {"8 bit, third", 10303, 0, 255, 8, L"MR", 0, 1.0, 0.0, 0, 400},
        {"MR, second", 10302, 0, 4095, 12, L"MR", 0, 1.0, 0.0, 120, 200},
        {"MR, third", 10303, 0, 4095, 12, L"MR", 0, 1.0, 0.0, 300, 900},
        {"CT, first", 10301, 0, 4095, 12, L"CT", 0, 1.0, 0.0, 1000, 500},
        {"CT, third in modality units", 10303, 0, 4095, 12, L"CT", 1, 1.0, -1024.0, -650, 1600},
        {"CT, third in stored units: held at the minimum", 10303, 0, 4095, 12, L"CT", 0, 1.0, 0.0, 0, 1600},
        {"slope 0.25 keeps a level inside", 10302, 0, 4095, 12, L"CT", 1, 0.25, 0.0, 1023, 600},
        {"slope -1: the bounds turn round", 10302, -4095, 0, 12, L"CT", 1, -1.0, 0.0, 1500, 600},
        {"another id: no window", 10304, 0, 4095, 12, L"CT", 0, 1.0, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVParamWindowing param(c.id);
        param.SetRescale(c.rescale, c.slope, c.intercept);
        EXPECT_EQ(param.Reset(c.minimum, c.maximum, 0.0, c.bits, CString(c.modality)), 2);
        EXPECT_EQ(param.GetWindowingLevel(), c.level);
        EXPECT_EQ(param.GetWindowingWidth(), c.width);
        // The table's length depends on the range alone, so even an id without a window gets a
        // table of full length.
        EXPECT_EQ(param.GetTableLength(), c.maximum - c.minimum + 5);
    }
    // The direct setter: modality units for every slope but 0, between the smaller and larger bound.
    struct Level {
        int rescale;
        double slope, intercept;
        int asked, kept;
    };
    // The bounds for stored 0 to 4095 are -1024 and 3071 with intercept -1024, and -4095 and 0
    // with slope -1, where 100 is cut to 0. Slope 0 would fold the range into one point, so the
    // stored range is used and 9000 becomes 4095.
    const Level levels[] = {
        {0, 1.0, 0.0, 5000, 4095}, {0, 1.0, 0.0, -5, 0},          {1, 1.0, -1024.0, -1024, -1024},
        {1, 1.0, -1024.0, -2000, -1024}, {1, 1.0, -1024.0, 4000, 3071}, {1, 0.25, 0.0, 2000, 1023},
        {1, -1.0, 0.0, 100, 0},          {1, -1.0, 0.0, -5000, -4095},  {1, 0.0, 0.0, 9000, 4095},
    };
    for (const Level& l : levels) {
        CVParamWindowing param;
        param.Reset(0, 4095, 0.0, 0, 1, 12, CString());
        // Here the rescale is set after Reset, which still works because the setter derives its
        // bounds from the rescale in force when it is called.
        param.SetRescale(l.rescale, l.slope, l.intercept);
        param.SetWindowingLevel(l.asked);
        EXPECT_EQ(param.GetWindowingLevel(), l.kept) << l.asked << " slope " << l.slope;
    }
}

TEST(ParamWindowingTest, DragsAndParameterIdsByTable)
{
    using namespace paramwindowingtest;
    struct Drag {
        int bits;
        long dx, dy;
        long pointX, pointY;
        int width, level;
    };
    // From width 1000 and level 2000 on a 0 ... 4095 range.
    const Drag drags[] = {
        {12, 30, 5, -60, 5, 940, 2000},   {12, -20, 3, 20, 3, 1020, 2000},  {12, -21, 0, 24, 0, 1024, 2000},
        {12, 2, 25, 2, 40, 1000, 2040},   {12, 0, -21, 0, -24, 1000, 1976}, {12, 5, 5, 5, 5, 1000, 2005},
        {12, 5000, 0, -19940, 0, 1, 2000}, {12, 0, 3000, 0, 11940, 1000, 4095},
    };
    for (const Drag& d : drags) {
        CVParamWindowing param;
        param.Reset(0, 4095, 0.0, 2000, 1000, d.bits, CString());
        POINT point{static_cast<LONG>(d.dx), static_cast<LONG>(d.dy)};
        param.SetWindowingOffSet(&point);
        // The point is also an output: the acting direction is overwritten with the step, before
        // any limit on width or level, and the other is left as it was.
        EXPECT_EQ(point.x, d.pointX) << d.dx << "," << d.dy;
        EXPECT_EQ(point.y, d.pointY) << d.dx << "," << d.dy;
        EXPECT_EQ(param.GetWindowingWidth(), d.width) << d.dx << "," << d.dy;
        EXPECT_EQ(param.GetWindowingLevel(), d.level) << d.dx << "," << d.dy;
    }
    struct Set {
        const char* name;
        int bits;
        unsigned int id;
        int value[2];
        int answer;
        int width, level;
    };
    // The stepping ids subtract value times 3, 2 or 1 for 16, 12 or 8 bits: 1000 - 5 * 3 = 985. A
    // negative step raises the level, 2000 + 1000 * 3 = 5000, past the range's end. Answers are 2
    // for a change, 0 for none and -1 for ids that cannot be set.
    const Set sets[] = {
        {"16 bit width step 3", 16, corbant::kWindowWidth, {5, 0}, 2, 985, 2000},
        {"12 bit width step 2", 12, corbant::kWindowWidth, {5, 0}, 2, 990, 2000},
        {"8 bit width step 1", 8, corbant::kWindowWidth, {5, 0}, 2, 995, 2000},
        {"width at least 1", 16, corbant::kWindowWidth, {1000, 0}, 2, 1, 2000},
        {"width unchanged", 16, corbant::kWindowWidth, {0, 0}, 0, 1000, 2000},
        {"level step, no range rule", 16, corbant::kWindowCentre, {-1000, 0}, 2, 1000, 5000},
        {"level unchanged", 12, corbant::kWindowCentre, {0, 0}, 0, 1000, 2000},
        {"both", 12, corbant::kWindowWidthAndCentre, {0, 77}, 2, 1, 77},
        {"width as given", 12, corbant::kWindowWidthAsGiven, {-4, 0}, 2, -4, 2000},
        {"width as given, unchanged", 12, corbant::kWindowWidthAsGiven, {1000, 0}, 0, 1000, 2000},
        {"level as given", 12, corbant::kWindowCentreAsGiven, {-7000, 0}, 2, 1000, -7000},
        {"table is read only", 12, corbant::kWindowTable, {0, 0}, -1, 1000, 2000},
        {"zero index is read only", 12, corbant::kWindowZeroIndex, {0, 0}, -1, 1000, 2000},
        {"unknown id", 12, 10999, {0, 0}, -1, 1000, 2000},
    };
    for (const Set& s : sets) {
        SCOPED_TRACE(s.name);
        CVParamWindowing param;
        param.Reset(0, 4095, 0.0, 2000, 1000, s.bits, CString());
        // A copy is needed because GetWindowingTable gives a pointer into the parameter, whose
        // content a later change rewrites.
        const std::vector<unsigned char> before(param.GetWindowingTable(),
                                                param.GetWindowingTable() + param.GetTableLength());
        int value[2] = {s.value[0], s.value[1]};
        EXPECT_EQ(param.SetParam(Wid(s.id), value, nullptr), s.answer);
        EXPECT_EQ(param.GetWindowingWidth(), s.width);
        EXPECT_EQ(param.GetWindowingLevel(), s.level);
        // Any answer but 2 must leave the table untouched, byte for byte.
        if (s.answer != 2) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), param.GetWindowingTable()));
        }
    }
    CVParamWindowing first;
    first.Reset(0, 255, 0.0, 40, 80, 8, CString());
    // The last argument selects which window is meant. A parameter with another id answers 0 and
    // does nothing, so one call can be offered to several parameters.
    int other = 10302;
    int value = 0;
    EXPECT_EQ(first.GetParam(Wid(corbant::kWindowWidth), &value, &other), 0);
    EXPECT_EQ(first.SetParam(Wid(corbant::kWindowInvert), nullptr, &other), 0);
    int own = 10301;
    EXPECT_EQ(first.GetParam(Wid(corbant::kWindowWidth), &value, &own), 2);
    EXPECT_EQ(value, 80);
    EXPECT_EQ(GetInt(first, corbant::kWindowTableSize), 260);
    EXPECT_EQ(GetInt(first, corbant::kWindowModalityCount), 0);
    // Inverting can be set but not read: as a GetParam id it is unknown and answers -1.
    EXPECT_EQ(first.GetParam(Wid(corbant::kWindowInvert), &value, nullptr), -1);
    // GetParam copies the whole table into the caller's buffer without being told its size, so the
    // buffer must hold as many bytes as kWindowTableSize reports, here 260.
    std::vector<unsigned char> copy(260, 7);
    EXPECT_EQ(first.GetParam(Wid(corbant::kWindowTable), copy.data(), nullptr), 2);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), first.GetWindowingTable()));
    CVParamWindowing second(10302);
    second.Reset(0, 255, 0.0, 8, CString());
    EXPECT_EQ(second.GetParam(Wid(corbant::kWindowCentre), &value, &other), 2);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(second.GetParam(Wid(corbant::kWindowCentre), &value, nullptr), 0) << "null selector means 10301";
}

TEST(ParamWindowingTest, CopiesAndThePresentationStateRecord)
{
    // The source differs from a fresh parameter in id, rescale, level offset and inversion, so
    // each way of copying shows which of these it carries over.
    CVParamWindowing source(10302);
    source.SetRescale(1, 1.0, -1024.0);
    source.Reset(0, 4095, 3.0, -500, 1200, 12, CString());
    int second = 10302;
    source.SetParam(CVParamIDGen::GenID(CString(), corbant::kWindowInvert), nullptr, &second);
    std::unique_ptr<IVParameter> duplicate(source.Duplicate());
    auto* dup = dynamic_cast<CVParamWindowing*>(duplicate.get());
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->GetWindowingID(), 10302);
    EXPECT_EQ(dup->GetWindowingLevel(), -500);
    EXPECT_EQ(dup->GetTableLength(), 4100);
    // Built like the source but with offset 0.0, this is the table the duplicate is expected to
    // have.
    CVParamWindowing noOffset(10302);
    noOffset.SetRescale(1, 1.0, -1024.0);
    noOffset.Reset(0, 4095, 0.0, -500, 1200, 12, CString());
    noOffset.SetParam(CVParamIDGen::GenID(CString(), corbant::kWindowInvert), nullptr, &second);
    EXPECT_TRUE(std::equal(noOffset.GetWindowingTable(), noOffset.GetWindowingTable() + 4100, dup->GetWindowingTable()))
        << "the duplicate drops the level offset and keeps the inversion";

    CVParamWindowing target(10303);
    // CopyParam takes the window but leaves the target's own id and invert flag. Indexes 2 and
    // 4000 stand for stored values 0 and 3998, so a rising table means it is not inverted.
    EXPECT_EQ(target.CopyParam(&source), 2);
    EXPECT_EQ(target.GetWindowingID(), 10303);
    EXPECT_EQ(target.GetWindowingWidth(), 1200);
    EXPECT_LT(target.GetWindowingTable(2u), target.GetWindowingTable(4000u)) << "its own invert flag: not inverted";
    CVParameter plain;
    // A parameter of another type is refused with 0.
    EXPECT_EQ(target.CopyParam(&plain), 0);
    CVParamWindowing assigned;
    // Assignment, unlike Duplicate and CopyParam, carries both offset and inversion, so the tables
    // agree entry by entry.
    assigned = source;
    EXPECT_TRUE(std::equal(source.GetWindowingTable(), source.GetWindowingTable() + 4100, assigned.GetWindowingTable()));

    CXGSPSInfo gsps;
    gsps.m_nBitDepth = 16;
    gsps.m_nWindowCenter = 700;
    gsps.m_nModalityOffset = 200;
    gsps.m_nWindowWidth = 300;
    CVParamWindowing fromRecord;
    fromRecord.Reset(0, 4095, 0.0, 0, 10, 12, CString());
    EXPECT_EQ(fromRecord.Reset(&gsps), 2);
    // The level is the record's centre less its modality offset: 700 - 200 = 500.
    EXPECT_EQ(fromRecord.GetWindowingLevel(), 500);
    EXPECT_EQ(fromRecord.GetWindowingWidth(), 300);
    int step = 1;
    fromRecord.SetParam(CVParamIDGen::GenID(CString(), corbant::kWindowWidth), &step, nullptr);
    // One step at 16 bits is 3, so 300 becomes 297; the 12 bits given to the earlier Reset would
    // have made it 298.
    EXPECT_EQ(fromRecord.GetWindowingWidth(), 297) << "16 bits from the record";
    gsps.m_nWindowWidth = 0;
    EXPECT_EQ(fromRecord.PrepareWindowingTable(&gsps), 2);
    // A record with width 0 counts as having no window: 400 and 0 are used, and its centre of 700
    // is ignored.
    EXPECT_EQ(fromRecord.GetWindowingWidth(), 400);
    EXPECT_EQ(fromRecord.GetWindowingLevel(), 0);
    gsps.m_voiLUT = {1, 2, 3};
    fromRecord.SetWindowingWidth(55);
    EXPECT_EQ(fromRecord.PrepareWindowingTable(&gsps), 2);
    EXPECT_EQ(fromRecord.GetWindowingWidth(), 55) << "a VOI table keeps the window";
    EXPECT_EQ(fromRecord.Reset(static_cast<CXGSPSInfo*>(nullptr)), 0);
}

TEST(ParamWindowingTest, StreamAndXmlFormsKeepTheWindow)
{
    CVParamWindowing source;
    source.Reset(-1024, 3071, 0.0, 40, 400, 12, CString());
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(source.SaveParam(&agent), 2);
    // A foreign tag behind the window, which LoadParam is expected to return once it has passed
    // the closing marker.
    agent.SaveElement(77, 0, nullptr);
    // Numbers are little-endian: a two-byte tag, a four-byte length, then the data, so 0x90 0x01
    // is 400. Elements of length zero, the two markers and tag 77, are written as the bare tag
    // without a length.
    const std::vector<unsigned char> expected = {0xC7, 0x16, 0xCD, 0x29, 4, 0, 0, 0, 0x90, 0x01, 0, 0,
                                                 0xCE, 0x29, 4, 0, 0, 0, 40, 0, 0, 0, 0xC8, 0x16, 77, 0};
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the file position at the end, so without this the read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_EQ(bytes, expected);
    CVParamWindowing back;
    // Only width and level are in the stream. The value range must be set beforehand, and the same
    // as the source's, for the rebuilt table to match.
    back.Reset(-1024, 3071, 0.0, 0, 1, 12, CString());
    agent.SetTarget(&file);
    // No tag is read beforehand: unlike the shutter's, this LoadParam reads its opening marker
    // itself.
    EXPECT_EQ(back.LoadParam(&agent), 77);
    EXPECT_EQ(back.GetWindowingWidth(), 400);
    EXPECT_EQ(back.GetWindowingLevel(), 40);
    EXPECT_TRUE(std::equal(source.GetWindowingTable(), source.GetWindowingTable() + 4100, back.GetWindowingTable()));

    struct Cut {
        const char* name;
        std::vector<unsigned char> bytes;
        int answer;
    };
    // An unknown tag inside the markers gives -3, and running out of data gives -1. The length of
    // 2^31 is followed by a single byte; it has to end as missing data, not as an attempt to read
    // that much.
    const Cut cuts[] = {
        {"unknown tag between the markers", {0xC7, 0x16, 0x10, 0x00, 0xC8, 0x16}, -3},
        {"cut before the end marker", {0xC7, 0x16, 0xCD, 0x29, 4, 0, 0, 0, 5, 0, 0, 0}, -1},
        {"cut inside an element", {0xC7, 0x16, 0xCD, 0x29, 4, 0, 0, 0, 5}, -1},
        {"a length of 2^31", {0xC7, 0x16, 0xCE, 0x29, 0, 0, 0, 0x80, 1}, -1},
        {"empty", {}, -1},
    };
    for (const Cut& c : cuts) {
        CMemFile part;
        // An empty vector may return a null data pointer, so the write is left out for it.
        if (!c.bytes.empty())
            part.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        CVPresentationStateAgent reader;
        reader.SetTarget(&part);
        CVParamWindowing target;
        EXPECT_EQ(target.LoadParam(&reader), c.answer) << c.name;
    }

    IXMLDOMNodePtr root = CreateXMLDocument(L"Windowing", TRUE);
    ASSERT_EQ(source.SaveParam(&root), 2);
    EXPECT_EQ(source.SaveParam(static_cast<void*>(nullptr)), 0);
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/windowing.xml";
    // Creates the folder if it is not there yet; an existing one is no error.
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    ASSERT_TRUE(SaveOwnerDocument(root, CString(path.c_str())));
    // The saved file is checked with xmllint, so the test does not rely on the same XML code for
    // both writing and reading.
    for (const auto& [xpath, text] : {std::pair{"string(/Windowing/Width)", "400"},
                                      std::pair{"string(/Windowing/Level)", "40"},
                                      std::pair{"count(/Windowing/*)", "2"}}) {
        std::string out;
        ASSERT_EQ(testkit::RunTool(std::string("xmllint --xpath '") + xpath + "' " + path, &out), 0);
        // Removes the line end that the tool prints. For empty output find_last_not_of gives npos,
        // npos + 1 wraps to 0, and the result is an empty string instead of an exception.
        EXPECT_EQ(out.substr(0, out.find_last_not_of('\n') + 1), text) << xpath;
    }
    CVParamWindowing fromXml;
    // The XML holds just Width and Level, so the range has to come from this Reset.
    fromXml.Reset(-1024, 3071, 0.0, 0, 1, 12, CString());
    ASSERT_EQ(fromXml.LoadParam(&root), 2);
    EXPECT_EQ(fromXml.GetWindowingWidth(), 400);
    EXPECT_EQ(fromXml.GetWindowingLevel(), 40);
    IXMLDOMNodePtr partial = CreateXMLDocument(L"Windowing", TRUE);
    // Width is missing and Level is no number, yet the load answers 2: an element that gives no
    // value leaves the present one in place.
    AppendChildElement(partial, L"Level", L"x", 0);
    ASSERT_EQ(fromXml.LoadParam(&partial), 2);
    EXPECT_EQ(fromXml.GetWindowingLevel(), 40) << "unreadable text keeps the value";
    EXPECT_EQ(fromXml.LoadParam(static_cast<void*>(nullptr)), 0);
}
