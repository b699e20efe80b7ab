// The three stored forms of a transfer function: the binary block read by Python's struct,
// older blocks, the XML and stream round trips, and bad input refused without change.
#include "NumpyOracle.h"
#include "testkit/PythonServer.h"
#include "OTFVolumeFixture.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"
#include "base/PtrArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace otfparamformstest {

// Without a prefix text the generated parameter id depends on the number alone, so the tests can
// pass either a named constant or a bare number.
std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// The function hands out a new[] buffer that the caller owns, so its bytes are copied into the
// vector before delete[] releases it. The null pointer and zero length at the start give an empty
// block if the call writes neither; the EXPECT records the failure but lets the test run on.
std::vector<unsigned char> Block(CVOTFParam& otf)
{
    unsigned char* bytes = nullptr;
    int length = 0;
    EXPECT_EQ(otf.GetParam(Id(corbant::kOTFBinaryForm), &bytes, &length), 2);
    std::vector<unsigned char> block(bytes, bytes + length);
    delete[] bytes;
    return block;
}

// The block is taken by value because SetParam wants a writable pointer; the caller's bytes stay
// as they were and can be loaded again. The answer is 2 for a block taken and 0 for one refused.
int Load(CVOTFParam& otf, std::vector<unsigned char> block)
{
    int length = static_cast<int>(block.size());
    return otf.SetParam(Id(corbant::kOTFBinaryForm), block.data(), &length);
}

// Reads the block by a second route that shares no code with the C++ reader: the bytes go to a
// file, the script prints its fields, and these come back as doubles in block order. A failed
// script gives an empty list, which then differs from the expected one.
std::vector<double> ReadWithStruct(const std::vector<unsigned char>& block)
{
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/otf_block.bin";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Python opens the file. Binary mode keeps a byte of value 10 from being widened to a line end
    // on Windows.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(block.data()),
                                                static_cast<std::streamsize>(block.size()));
    std::string output;
    const std::string script = std::string(PELIDOR_TEST_DATA) + "/otf_block.py";
    if (testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(path), &output) != 0)
        return {};
    std::vector<double> values;
    std::istringstream in(output);
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// The whole state a stored form carries, to compare two functions.
struct Snapshot {
    std::vector<double> numbers;
    // The comparison is exact, element by element, with no tolerance; a NaN anywhere would make a
    // snapshot differ even from itself.
    bool operator==(const Snapshot& other) const { return numbers == other.numbers; }
};

// Flattens the function into one list in a fixed order: four single parameters, each line with its
// points, the colours, then the final table. The table is included so that a load which keeps the
// fields but rebuilds the table differently also shows.
Snapshot Take(CVOTFParam& otf)
{
    Snapshot s;
    for (unsigned int id : {10228u, 10230u, 10203u, 10215u}) {
        int v = 0;
        otf.GetParam(Id(id), &v, nullptr);
        s.numbers.push_back(v);
    }
    for (int n = 0; n < otf.GetLineCount(); ++n) {
        _OTFLINEINFO line;
        // The third argument carries the line index in, where the block form uses it to carry the
        // length out.
        otf.GetParam(Id(corbant::kOTFLine), &line, &n);
        for (double v : {line.Bright, double(line.LineType), double(line.LandScape[0]), double(line.LandScape[1]),
                         double(line.ShadedOpacity), double(line.UnShadedOpacity),
                         double(line.UnShadedWindowingLevel), double(line.UnShadedWindowingWidth),
                         double(line.Disable)})
            s.numbers.push_back(v);
        for (int i = 0; i < line.line.GetNumPoint(); ++i) {
            s.numbers.push_back(line.line.GetPointAt(i).x);
            s.numbers.push_back(line.line.GetPointAt(i).y);
        }
    }
    for (int i = 0; i < otf.GetColorCount(); ++i) {
        const _OTFCOLORINFO& c = otf.GetColorAt(i);
        for (double v : {double(c.first), double(c.blue), double(c.green), double(c.red), double(c.position)})
            s.numbers.push_back(v);
    }
    // The final table holds four values per entry, hence four times its length.
    for (int i = 0; i < 4 * otf.GetTableLength(); ++i)
        s.numbers.push_back(otf.GetFinalTable()[i]);
    return s;
}

// A CT function of kind 1 on -1024 ... 3071 with its two guard colours only.
struct OneTrapezoid {
    OneTrapezoid()
    {
        object.SetRange(-1024, 3071);
        EXPECT_EQ(Otf().Reset(0), 2);
        CPtrArray guards;
        _OTFCOLORINFO low, high;
        // The guards lie 100 outside the range: -1024 - 100 = -1124 below, and 3071 + 1 + 100 =
        // 3172 above.
        low.position = -1124;
        high.position = 3172;
        low.blue = low.green = low.red = high.blue = high.green = high.red = 1.0f;
        guards.Add(&low);
        guards.Add(&high);
        EXPECT_EQ(Otf().SetParam(Id(corbant::kOTFColourPoints), &guards, nullptr), 2);
    }
    CVOTFParam& Otf() { return *object.Function(1); }
    OTFTestVolumeObject object{L"CT"};
};

} // namespace otfparamformstest

TEST(OTFParamFormsTest, BinaryBlockOfOneTrapezoidAsStructReadsIt)
{
    using namespace otfparamformstest;
    OneTrapezoid fixture;
    const std::vector<unsigned char> block = Block(fixture.Otf());
    // 152 bytes are 4 for the line count, 4 for the point count, 96 for four points of 24 bytes,
    // 20 for the line's fields, 18 from the 20000 marker on, 4 more, and the 6 of the optional
    // mode.
    ASSERT_EQ(block.size(), 152u);
    const std::vector<double> got = ReadWithStruct(block);
    // After the two counts come the points as threes: the trapezoid rises from 0 at 176 to 1 at
    // 226, holds until 1375 and is back at 0 at 1376. The 0.6f is widened from float because
    // Python widens the stored float the same way; a plain 0.6 would not compare equal.
    const std::vector<double> want = {1, 4, 176, 0, 0, 226, 1, 0, 1375, 1, 0, 1376, 0, 0, 0.5, 3, 0, 0, 20000,
                                      1.0, static_cast<double>(0.6f), 176, 100, 0, 30000, 1, 0};
    EXPECT_EQ(got, want);

    // This function has had no range set, so the guards can only be placed from the loaded points:
    // 100 below the first and 100 above the last.
    CVOTFParam back(3);
    ASSERT_EQ(Load(back, block), 2);
    ASSERT_EQ(back.GetColorCount(), 2);
    // A fresh function's MinValue and table length take no part: the points decide.
    EXPECT_EQ(back.GetColorAt(0).position, 176 - 100);
    EXPECT_EQ(back.GetColorAt(1).position, 1376 + 100);
    EXPECT_EQ(back.GetLineCount(), 1);
    int selected = -5;
    back.GetParam(Id(corbant::kOTFSelectedLine), &selected, nullptr);
    EXPECT_EQ(selected, 0);
    // On the sized function the guards follow its range.
    ASSERT_EQ(Load(fixture.Otf(), block), 2);
    EXPECT_EQ(fixture.Otf().GetColorAt(0).position, -1124);
    EXPECT_EQ(fixture.Otf().GetColorAt(1).position, 4096 - 1024 + 100);
}

TEST(OTFParamFormsTest, OlderBlocksWithoutMarkersTakeTheDefaults)
{
    using namespace otfparamformstest;
    OneTrapezoid fixture;
    int unshaded = 0;
    // Mode 0 differs from the 1 that a block without the mode yields, so the two cases below can
    // be told apart.
    fixture.Otf().SetParam(Id(corbant::kOTFShadeMode), &unshaded, nullptr);
    const std::vector<unsigned char> block = Block(fixture.Otf());
    // Without the 20000 marker: the 18 bytes from the marker on are missing.
    std::vector<unsigned char> older(block.begin(), block.begin() + 4 + 4 + 96 + 20);
    // 38 is the 20 bytes of line fields kept above plus the 18 cut out, so the copy resumes right
    // behind the marker's part and the trailing mode stays in place.
    older.insert(older.end(), block.begin() + 4 + 4 + 96 + 38, block.end());
    CVOTFParam back(1);
    ASSERT_EQ(Load(back, older), 2);
    _OTFLINEINFO line;
    int n = 0;
    back.GetParam(Id(corbant::kOTFLine), &line, &n);
    EXPECT_EQ(line.ShadedOpacity, 1.0f);
    EXPECT_EQ(line.UnShadedOpacity, 0.6f);
    EXPECT_EQ(line.UnShadedWindowingLevel, 176);
    // The full block of the previous test carries a width of 100, so 200 shows that the default
    // was used.
    EXPECT_EQ(line.UnShadedWindowingWidth, 200);
    int shade = -1;
    back.GetParam(Id(corbant::kOTFShadeMode), &shade, nullptr);
    EXPECT_EQ(shade, 0);
    // Without the trailing 30000 marker the shade mode becomes 1.
    std::vector<unsigned char> noShade(block.begin(), block.end() - 6);
    // The same function is loaded again while it still holds mode 0, so the 1 read below must be
    // set by this load and is not left over.
    ASSERT_EQ(Load(back, noShade), 2);
    back.GetParam(Id(corbant::kOTFShadeMode), &shade, nullptr);
    EXPECT_EQ(shade, 1);
}

TEST(OTFParamFormsTest, CutOrOvercountedBlocksAreRefusedWhole)
{
    using namespace otfparamformstest;
    OneTrapezoid fixture;
    int curve = 4;
    // A further line makes the cuts fall inside a later line as well, after an earlier one has
    // already been read in full; even then nothing of it may be kept.
    fixture.Otf().SetParam(Id(corbant::kOTFAddLine), &curve, nullptr);
    const std::vector<unsigned char> block = Block(fixture.Otf());
    CVOTFParam target(1);
    ASSERT_EQ(Load(target, block), 2);
    const Snapshot before = Take(target);
    // Every cut that reaches into the counted parts; the last six bytes are the optional mode.
    for (size_t cut = 1; cut + 6 < block.size(); ++cut) {
        ASSERT_EQ(Load(target, std::vector<unsigned char>(block.begin(), block.begin() + cut)), 0) << cut;
        ASSERT_TRUE(Take(target) == before) << cut;
    }
    const std::int32_t huge[] = {INT32_MIN, INT32_MAX, 1 << 30, -1};
    for (std::int32_t count : huge) {
        // Offset 0 is the line count and offset 4 the point count of the first line. At 24 bytes a
        // point, a count of 1 << 30 needs 6 * 2^32 bytes, which wraps to 0 in 32 bits, so a size
        // check in that width would let it pass.
        for (size_t at : {size_t(0), size_t(4)}) {
            std::vector<unsigned char> bad = block;
            std::memcpy(bad.data() + at, &count, 4);
            EXPECT_EQ(Load(target, bad), 0) << count << " at " << at;
            EXPECT_TRUE(Take(target) == before);
        }
    }
    int zero = 0;
    EXPECT_EQ(target.SetParam(Id(corbant::kOTFBinaryForm), const_cast<unsigned char*>(block.data()), &zero), 0);
    EXPECT_EQ(target.SetParam(Id(corbant::kOTFBinaryForm), nullptr, &zero), 0);
}

TEST(OTFParamFormsTest, XmlAndStreamFormsRoundTrip)
{
    using namespace otfparamformstest;
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    CVOTFParam& source = *object.Function(10);
    ASSERT_EQ(source.Reset(0), 2);
    int type = 6;
    source.SetParam(Id(corbant::kOTFAddLine), &type, nullptr);
    int selected = 0;
    source.SetParam(Id(corbant::kOTFSelectedLine), &selected, nullptr);

    IXMLDOMNodePtr root = CreateXMLDocument(L"OTF", TRUE);
    ASSERT_EQ(source.SaveParam(&root), 2);
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/otf.xml";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    ASSERT_TRUE(SaveOwnerDocument(root, CString(path.c_str())));
    std::string count;
    ASSERT_EQ(testkit::RunTool("xmllint --xpath 'string(/OTF/OTFInfo0/LinePointNum)' " + path, &count), 0);
    // xmllint ends its output with a newline, which is trimmed here. If nothing but newlines came
    // back, npos + 1 wraps to 0 and the text compared is empty.
    EXPECT_EQ(count.substr(0, count.find_last_not_of("\n") + 1), "4");
    CVOTFParam fromXml(10);
    ASSERT_EQ(fromXml.LoadParam(&root), 2);
    // "%f" keeps six decimals: the tables agree to that.
    ASSERT_EQ(fromXml.GetTableLength(), source.GetTableLength());
    for (int i = 0; i < 4 * source.GetTableLength(); ++i)
        ASSERT_NEAR(fromXml.GetFinalTable()[i], source.GetFinalTable()[i], 1e-5) << i;

    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(source.SaveParam(&agent), 2);
    // An element behind the function's own section: the load must stop there and answer with its
    // tag, 77, which tells the caller what comes next in the stream.
    agent.SaveElement(77, 0, nullptr);
    CVOTFParam fromStream(10);
    // Nothing here seeks back after the writing, so reading from the beginning rests on setting
    // the target again.
    agent.SetTarget(&file);
    EXPECT_EQ(fromStream.LoadParam(&agent), 77);
    // Unlike the XML text, the stream form loses no digits, so the snapshots must be equal
    // exactly.
    EXPECT_TRUE(Take(fromStream) == Take(source));
}

TEST(OTFParamFormsTest, BadStreamAndXmlChangeNothingOrStopCleanly)
{
    using namespace otfparamformstest;
    OneTrapezoid fixture;
    CVOTFParam& otf = fixture.Otf();
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    otf.SaveParam(&agent);
    const ULONGLONG whole = file.GetLength();
    // An unknown tag inside the section answers -3; an oversize element leaves its field.
    {
        CMemFile odd;
        CVPresentationStateAgent writer;
        writer.SetTarget(&odd);
        const int mode = 0;
        const unsigned char big[12] = {};
        writer.SaveElement(5843, 0, nullptr);
        writer.SaveElement(6100, 4, reinterpret_cast<const unsigned char*>(&mode));
        writer.SaveElement(6101, 12, big);
        writer.SaveElement(6199, 4, reinterpret_cast<const unsigned char*>(&mode));
        writer.SaveElement(5844, 0, nullptr);
        CVOTFParam target(1);
        writer.SetTarget(&odd);
        EXPECT_EQ(target.LoadParam(&writer), -3);
        int selected = -9;
        target.GetParam(Id(corbant::kOTFSelectedLine), &selected, nullptr);
        EXPECT_EQ(selected, 0);
    }
    // A stream cut anywhere ends at the cut with a negative answer.
    std::vector<unsigned char> bytes(static_cast<size_t>(whole));
    // Writing left the position at the end; without the seek the read would bring no bytes.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(whole));
    // Cut 0 is the empty stream, and the step of 3 samples the lengths below the whole one. Each
    // cut gets a fresh reader and target, so no state carries over.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        CMemFile part;
        part.Write(bytes.data(), static_cast<UINT>(cut));
        CVPresentationStateAgent reader;
        reader.SetTarget(&part);
        CVOTFParam target(1);
        EXPECT_LT(target.LoadParam(&reader), 0) << cut;
    }
    // XML: a null node, a non-numeric count, or no table length change nothing.
    const Snapshot before = Take(otf);
    // The cast gives the null the void* type, the form of LoadParam that takes the address of an
    // XML node.
    EXPECT_EQ(otf.LoadParam(static_cast<void*>(nullptr)), 0);
    IXMLDOMNodePtr root = CreateXMLDocument(L"OTF", TRUE);
    otf.SaveParam(&root);
    SetNodeTextByXPath(root, L"OTFInfoNum", L"two", FALSE);
    EXPECT_EQ(otf.LoadParam(&root), 0);
    // The count is a number again but far beyond the entries present, and one colour entry now
    // holds a word in place of a number. The edits build up on the same tree.
    SetNodeTextByXPath(root, L"OTFInfoNum", L"999999999", FALSE);
    SetNodeTextByXPath(root, L"OTFColorInfo0", L"1 1 x 1 5", FALSE);
    EXPECT_EQ(otf.LoadParam(&root), 0);
    IXMLDOMNodePtr bare = CreateXMLDocument(L"OTF", TRUE);
    EXPECT_EQ(otf.LoadParam(&bare), 0);
    // One comparison covers the four refused loads above, since a change made by an earlier one
    // would still be there.
    EXPECT_TRUE(Take(otf) == before);
}
