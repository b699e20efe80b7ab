// Transfer functions built on a loaded volume: tables against numpy's reading of the same
// formulas for every built-in kind and both shade modes, and the edits by parameter id.
#include "NumpyOracle.h"
#include "OTFVolumeFixture.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "base/PtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace otfparamtest {

std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// The function's lines and colours in the oracle's input form.
std::string OracleInput(CVOTFParam& otf)
{
    std::ostringstream out;
    // Seventeen significant digits bring a double through text unchanged, so numpy computes from
    // the same numbers.
    out.precision(17);
    int shade = 0;
    otf.GetParam(Id(corbant::kOTFShadeMode), &shade, nullptr);
    out << otf.GetMinValue() << ' ' << otf.GetTableLength() << ' ' << shade << ' ' << otf.GetLineCount() << '\n';
    // The line index goes in through the third argument of GetParam, and the line's data come back
    // through the second.
    for (int n = 0; n < otf.GetLineCount(); ++n) {
        _OTFLINEINFO line;
        EXPECT_EQ(otf.GetParam(Id(corbant::kOTFLine), &line, &n), 2);
        // The order of the fields is the input format of the oracle script, so a change here needs
        // the same change there. The point count precedes the points so that the reader knows how
        // many pairs follow.
        out << line.Disable << ' ' << line.ShadedOpacity << ' ' << line.UnShadedOpacity << ' '
            << line.UnShadedWindowingLevel << ' ' << line.UnShadedWindowingWidth << ' ' << line.line.GetNumPoint();
        for (int i = 0; i < line.line.GetNumPoint(); ++i)
            out << ' ' << line.line.GetPointAt(i).x << ' ' << line.line.GetPointAt(i).y;
        out << '\n';
    }
    // The query fills the array with pointers to colour records that belong to the caller, which
    // is why the loop deletes each one after writing it.
    CPtrArray colors;
    EXPECT_EQ(otf.GetParam(Id(corbant::kOTFColourPoints), &colors, nullptr), 2);
    out << colors.GetSize() << '\n';
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) {
        auto* color = static_cast<_OTFCOLORINFO*>(colors.GetAt(i));
        out << color->blue << ' ' << color->green << ' ' << color->red << ' ' << color->position << '\n';
        delete color;
    }
    return out.str();
}

// The function's tables and range as they stand, to check after the oracle has answered.
struct TablesNow {
    // Holds copies rather than pointers, because the function and its volume object may be gone by
    // the time the oracle answers. An empty vector means that there was no table to compare.
    size_t n = 0;
    std::vector<float> colour, opacity, windowing, final;
    int range[2] = {0, 0};
};

// Colour and final tables have four floats per entry, opacity and windowing tables one. With 4096
// entries that makes 16384 and 4096 floats.
TablesNow TakeTables(CVOTFParam& otf)
{
    TablesNow t;
    t.n = static_cast<size_t>(otf.GetTableLength());
    int shade = 0;
    otf.GetParam(Id(corbant::kOTFShadeMode), &shade, nullptr);
    const auto copy = [](const float* table, size_t count) {
        return table == nullptr ? std::vector<float>() : std::vector<float>(table, table + count);
    };
    t.colour = copy(otf.GetColorTable(), 4 * t.n);
    t.opacity = copy(otf.GetOpacityTable(), t.n);
    // The windowing table is taken in unshaded mode only. In shaded mode the vector stays empty
    // and the comparison passes over it.
    if (shade == 0)
        t.windowing = copy(otf.GetWindowingTable(), t.n);
    t.final = copy(otf.GetFinalTable(), 4 * t.n);
    otf.GetParam(Id(corbant::kOTFShownRange), t.range, nullptr);
    return t;
}

// Every table entry within 1e-6 of numpy's, and the same OTF range.
void ExpectTablesMatch(const TablesNow& t, const std::vector<double>& want, const char* what)
{
    const size_t n = t.n;
    // The oracle's answer is one flat row: 4n colour, n opacity, n windowing and 4n final values,
    // then the two range ends. For n = 4096 that is 40962 numbers, with opacity from 16384,
    // windowing from 20480, final from 24576 and the range at 40960. The size is asserted first
    // because everything below indexes by these offsets.
    ASSERT_EQ(want.size(), 10 * n + 2) << what;
    struct Part {
        const std::vector<float>* table;
        size_t count;
        size_t at;
        const char* name;
    };
    const Part parts[] = {{&t.colour, 4 * n, 0, "colour"},
                          {&t.opacity, n, 4 * n, "opacity"},
                          {&t.windowing, n, 5 * n, "windowing"},
                          {&t.final, 4 * n, 6 * n, "final"}};
    for (const Part& part : parts) {
        if (part.table->empty())
            continue;
        int misses = 0;
        // Stops after five misses in a table, so that a wholly wrong table does not flood the log
        // with thousands of lines.
        for (size_t i = 0; i < part.count && misses < 5; ++i) {
            if (std::fabs((*part.table)[i] - want[part.at + i]) > 1e-6) {
                ADD_FAILURE() << what << ' ' << part.name << " entry " << i << ": " << (*part.table)[i] << " vs "
                              << want[part.at + i];
                ++misses;
            }
        }
    }
    EXPECT_EQ(t.range[0], static_cast<int>(want[10 * n])) << what;
    EXPECT_EQ(t.range[1], static_cast<int>(want[10 * n + 1])) << what;
}

void ExpectTablesMatchOracle(CVOTFParam& otf, const char* what)
{
    const TablesNow t = TakeTables(otf);
    ExpectTablesMatch(t, RunNumpyOracle("otf_oracle.py", OracleInput(otf)), what);
}

} // namespace otfparamtest

TEST(OTFParamTest, DefaultCTFunctionFollowsTheDocumentedRamp)
{
    using namespace otfparamtest;
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    CVOTFParam& otf = *object.Function(1);
    ASSERT_EQ(otf.Reset(0), 2);
    ASSERT_EQ(otf.GetTableLength(), 4096);
    const float* opacity = otf.GetOpacityTable();
    // A table index is the sample value less the volume's minimum, so value 176 sits at 176 + 1024
    // = 1200. The ramp is 0 at 176, full at 226 and back to 0 at 1376.
    EXPECT_EQ(opacity[176 + 1024], 0.0f);
    EXPECT_EQ(opacity[226 + 1024], 1.0f);
    EXPECT_EQ(opacity[1376 + 1024], 0.0f);
    EXPECT_FLOAT_EQ(otf.GetFinalTable()[4 * (226 + 1024)], 1.0f);
    int range[2] = {0, 0};
    ASSERT_EQ(otf.GetParam(Id(corbant::kOTFShownRange), range, nullptr), 2);
    // The shown range runs from the first to the last value with some opacity. The ends 176 and
    // 1376 have none themselves, which leaves 177 to 1375.
    EXPECT_EQ(range[0], 177);
    EXPECT_EQ(range[1], 1375);
    ExpectTablesMatchOracle(otf, "CT kind 1, shaded");
    int unshaded = 0;
    // Changing the mode rebuilds the tables, so the windowing table can be read straight
    // afterwards without another Reset.
    ASSERT_EQ(otf.SetParam(Id(corbant::kOTFShadeMode), &unshaded, nullptr), 2);
    EXPECT_FLOAT_EQ(otf.GetWindowingTable()[176 + 1024], 0.5f);
    EXPECT_FLOAT_EQ(otf.GetWindowingTable()[227 + 1024], 1.0f);
    ExpectTablesMatchOracle(otf, "CT kind 1, unshaded");
}

TEST(OTFParamTest, EveryBuiltInKindMatchesNumpyInBothShadeModes)
{
    using namespace otfparamtest;
    struct Case {
        const wchar_t* modality;
        int kind;
        // A negative selector means that the preset Reset chose is kept; the loop below sends a
        // selector only from 0 upwards.
        int selector;
        int minValue, maxValue;
        const char* what;
    };
    const Case cases[] = {
        {L"MR", 1, -1, 0, 1800, "MR general"},        {L"CT", 8, -1, -1024, 3071, "endoscopy"},
        {L"CT", 9, -1, -1024, 3071, "colon 9"},       {L"CT", 10, -1, -1024, 3071, "colon 10"},
        {L"CT", 0, 4, -1024, 3071, "cardiac"},        {L"CT", 0, 3, -1024, 3071, "colon of kind 0"},
    };
    // The tables and the oracle's input grow in step, one entry and one block per kind and mode,
    // so index i means the same case in both. Six cases in two modes give twelve.
    std::vector<std::pair<const char*, TablesNow>> taken;
    std::string inputs;
    for (const Case& c : cases) {
        // The object lives for one turn of the loop, so its tables have to be copied before the
        // turn ends.
        OTFTestVolumeObject object(c.modality);
        object.SetRange(c.minValue, c.maxValue);
        CVOTFParam& otf = *object.Function(c.kind);
        ASSERT_EQ(otf.Reset(0), 2) << c.what;
        if (c.selector >= 0) {
            int selector = c.selector;
            ASSERT_EQ(otf.SetParam(Id(corbant::kOTFPresetSelector), &selector, nullptr), 2) << c.what;
        }
        for (int shade : {1, 0}) {
            ASSERT_EQ(otf.SetParam(Id(corbant::kOTFShadeMode), &shade, nullptr), 2);
            taken.push_back({c.what, TakeTables(otf)});
            inputs += OracleInput(otf);
        }
    }
    // numpy's tables for every kind and mode from one start.
    const std::vector<std::vector<double>> want =
        RunNumpyOracleLines("otf_oracle.py", "cases " + std::to_string(taken.size()) + "\n" + inputs);
    // A short answer would make want[i] below read past the end, so the count is asserted first.
    ASSERT_EQ(want.size(), taken.size());
    for (size_t i = 0; i < taken.size(); ++i)
        ExpectTablesMatch(taken[i].second, want[i], taken[i].first);
}

TEST(OTFParamTest, LineEditsKeepTheWindowInsideTheRange)
{
    using namespace otfparamtest;
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    CVOTFParam& otf = *object.Function(2);
    ASSERT_EQ(otf.Reset(0), 2);
    int n = 0;
    _OTFLINEINFO line;
    ASSERT_EQ(otf.GetParam(Id(corbant::kOTFLine), &line, &n), 2);
    // Both values are out of bounds on purpose. The width is raised to 3 and the level is pulled
    // up to the volume's minimum of -1024, while the call still returns 2.
    line.UnShadedWindowingWidth = 1;
    line.UnShadedWindowingLevel = -5000;
    ASSERT_EQ(otf.SetParam(Id(corbant::kOTFLine), &line, &n), 2);
    _OTFLINEINFO stored;
    otf.GetParam(Id(corbant::kOTFLine), &stored, &n);
    EXPECT_EQ(stored.UnShadedWindowingWidth, 3);
    EXPECT_EQ(stored.UnShadedWindowingLevel, -1024);
    // The Disable flag alternates, and a second line overlaps by maximum.
    ASSERT_EQ(otf.SetParam(Id(corbant::kOTFToggleLineDisable), &n, nullptr), 2);
    int disabled = 0;
    otf.GetParam(Id(corbant::kOTFToggleLineDisable), &disabled, &n);
    // A disabled line reads -1 and not 1, so code that uses the flag should test it against 0.
    EXPECT_EQ(disabled, -1);
    // With its one line disabled the function has no opacity left at value 500.
    EXPECT_EQ(otf.GetOpacityTable()[500 + 1024], 0.0f);
    otf.SetParam(Id(corbant::kOTFToggleLineDisable), &n, nullptr);
    otf.GetParam(Id(corbant::kOTFToggleLineDisable), &disabled, &n);
    EXPECT_EQ(disabled, 0);
    int curve = 4;
    ASSERT_EQ(otf.SetParam(Id(corbant::kOTFAddLine), &curve, nullptr), 2);
    EXPECT_EQ(otf.GetLineCount(), 2);
    ExpectTablesMatchOracle(otf, "trapezoid and curve");
    // The same selector again changes nothing; out-of-range lines are no-ops.
    int selector = -1;
    // A preset that was really applied again would rebuild the lines and lose the added one; the
    // count of 2 shows that the edits survive.
    ASSERT_EQ(otf.SetParam(Id(corbant::kOTFPresetSelector), &selector, nullptr), 2);
    EXPECT_EQ(otf.GetLineCount(), 2);
    // With two lines the valid indexes are 0 and 1, so 2 is the first one too high. A bad index
    // still returns 2, unlike an unknown id or a null value, which return 0 below.
    for (int bad : {-1, 2, 1 << 30}) {
        EXPECT_EQ(otf.SetParam(Id(corbant::kOTFRemoveLine), &bad, nullptr), 2);
        EXPECT_EQ(otf.SetParam(Id(corbant::kOTFLine), &line, &bad), 2);
    }
    EXPECT_EQ(otf.GetLineCount(), 2);
    EXPECT_EQ(otf.SetParam(Id(10299), &selector, nullptr), 0);
    EXPECT_EQ(otf.SetParam(Id(corbant::kOTFLine), nullptr, &n), 0);
}

TEST(OTFParamTest, ResetNeedsALoadedVolumeWithARange)
{
    // Three ways to lack a usable volume: a function outside any tree, a volume object that was
    // given no samples, and a range whose minimum 10 lies above its maximum 5.
    CVOTFParam loose(1);
    EXPECT_EQ(loose.Reset(0), 0);
    OTFTestVolumeObject unloaded(L"CT");
    EXPECT_EQ(unloaded.Function(1)->Reset(0), 0);
    OTFTestVolumeObject empty(L"CT");
    empty.SetRange(10, 5);
    EXPECT_EQ(empty.Function(1)->Reset(0), 0);
    EXPECT_EQ(empty.Function(1)->GetTableLength(), 1);
}

TEST(OTFParamTest, CopiesAndDuplicatesCarryWhatTheyShould)
{
    using namespace otfparamtest;
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    CVOTFParam& source = *object.Function(1);
    ASSERT_EQ(source.Reset(0), 2);
    // Moves the function away from its preset, so that a copy which merely rebuilt the preset
    // would be noticed.
    int shift = 100;
    source.SetParam(Id(corbant::kOTFMoveLines), &shift, nullptr);
    // Made with another kind and outside any tree, so its 4096 entries can come only from
    // CopyParam and not from a volume.
    CVOTFParam copy(5);
    ASSERT_EQ(copy.CopyParam(&source), 2);
    ASSERT_EQ(copy.GetTableLength(), 4096);
    for (int i = 0; i < 4 * 4096; ++i)
        ASSERT_EQ(copy.GetFinalTable()[i], source.GetFinalTable()[i]) << i;
    std::unique_ptr<IVParameter> duplicate(source.Duplicate());
    auto& dup = static_cast<CVOTFParam&>(*duplicate);
    EXPECT_EQ(dup.GetKind(), 1);
    // A duplicate carries the kind, the tables and the shown range, but neither the lines nor the
    // volume's minimum. It can be drawn from, yet its lines cannot be edited further.
    EXPECT_EQ(dup.GetLineCount(), 0);
    EXPECT_EQ(dup.GetMinValue(), CVOTFParam::kNoValue);
    EXPECT_EQ(dup.GetFinalTable()[4 * (400 + 1024)], source.GetFinalTable()[4 * (400 + 1024)]);
    int range[2] = {0, 0};
    dup.GetParam(Id(corbant::kOTFShownRange), range, nullptr);
    // The default start of 177 moved by the shift of 100.
    EXPECT_EQ(range[0], 277);
}
