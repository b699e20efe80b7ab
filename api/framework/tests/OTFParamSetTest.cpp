// The transfer-function set of a volume object: eleven kinds, the current kind, copies between
// children and the histogram against numpy.bincount.
#include "NumpyOracle.h"
#include "testkit/PythonServer.h"
#include "OTFVolumeFixture.h"
#include "api/framework/IVObserver.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace otfparamsettest {

// Packs a plain id into the 64-bit form that GetParam and SetParam take; CountingObserver unpacks
// it again with FetchID.
std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

int Answer(CVParameter& param, unsigned int id)
{
    // The start value is neither a flag nor a figure the tests expect, so a query that returns 2
    // without writing its answer shows up as -7.
    int value = -7;
    EXPECT_EQ(param.GetParam(Id(id), &value, nullptr), 2) << id;
    return value;
}

class CountingObserver : public IVObserver {
public:
    int Update(CVSubject* /*subject*/, std::uint64_t id) override
    {
        // Stored unpacked, so that the tests can compare the list with the plain kOTFSet
        // constants.
        ids.push_back(CVParamIDGen::FetchID(id));
        return 1;
    }
    std::vector<unsigned int> ids;
};

// Gets the reference counts by writing the samples to a raw file, running the script on it and
// parsing the integers it prints. The type text has to fit Sample, "u8" for unsigned char and
// "i16" for short, since the file itself carries no type. Calls share one path, so a later call
// overwrites the earlier samples.
template <typename Sample>
std::vector<int> Bincount(const std::vector<Sample>& samples, const char* type, int minimum)
{
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/histogram.raw";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Python opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(Sample)));
    std::string output;
    const std::string script = std::string(PELIDOR_TEST_DATA) + "/histogram_oracle.py";
    EXPECT_EQ(testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(path) + " " + type +
                                     " " + std::to_string(minimum),
                                 &output),
              0);
    std::vector<int> counts;
    std::istringstream in(output);
    for (int c; in >> c;)
        counts.push_back(c);
    return counts;
}

} // namespace otfparamsettest

TEST(OTFParamSetTest, VolumeObjectHoldsElevenKindsUnderItsRoot)
{
    OTFTestVolumeObject object(L"CT");
    CVOTFParamSet& set = *object.GetOTFParamSet();
    ASSERT_EQ(object.GetComponentCount(), 1);
    ASSERT_EQ(set.GetComponentCount(), 11);
    // The counts are asserted first because Function(kind) is dereferenced here without a null
    // check.
    for (int kind = 0; kind < 11; ++kind) {
        EXPECT_EQ(object.Function(kind)->GetKind(), kind);
        EXPECT_EQ(object.Function(kind)->GetRoot(), &object);
    }
}

TEST(OTFParamSetTest, KindQueriesAndChildCopies)
{
    using namespace otfparamsettest;
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    CVOTFParamSet& set = *object.GetOTFParamSet();
    // Before the first Reset the histogram copies nothing.
    int untouched[2] = {-3, -3};
    EXPECT_EQ(set.GetParam(Id(corbant::kOTFSetHistogram), untouched, nullptr), 2);
    EXPECT_EQ(untouched[0], -3);
    ASSERT_EQ(object.Reset(0), 2);
    CountingObserver observer;
    set.Attach(&observer);
    // The id alone picks the kind, so no value is passed. Afterwards the query for that same id
    // answers 1 and the queries for the other kinds answer 0.
    ASSERT_EQ(set.SetParam(Id(corbant::kOTFSetEndoscopy), nullptr, nullptr), 2);
    EXPECT_EQ(Answer(set, corbant::kOTFSetVolumeRendering), 0);
    EXPECT_EQ(Answer(set, corbant::kOTFSetEndoscopy), 1);
    EXPECT_EQ(Answer(set, corbant::kOTFSetColon), 0);
    ASSERT_EQ(set.SetParam(Id(corbant::kOTFSetVolumeRendering), nullptr, nullptr), 2);
    EXPECT_EQ(Answer(set, corbant::kOTFSetKind), 0);
    // Both ends travel in one array under the low id: the high end then answers 400, while the
    // volume's own minimum stays -1024.
    int range[2] = {-200, 400};
    ASSERT_EQ(set.SetParam(Id(corbant::kOTFSetRangeLow), range, nullptr), 2);
    EXPECT_EQ(Answer(set, corbant::kOTFSetRangeLow), -200);
    EXPECT_EQ(Answer(set, corbant::kOTFSetRangeHigh), 400);
    EXPECT_EQ(Answer(set, corbant::kOTFSetVolumeMin), -1024);
    // Drops the notices of the kind and range changes, so that the copy below is judged alone.
    observer.ids.clear();

    // The pair is source, then target: function 0 is copied onto function 3.
    int pair[2] = {0, 3};
    ASSERT_EQ(set.SetParam(Id(corbant::kOTFSetCopyFunction), pair, nullptr), 2);
    EXPECT_EQ(observer.ids, std::vector<unsigned int>{corbant::kOTFSetCopyFunction});
    CVOTFParam& copied = *object.Function(3);
    CVOTFParam& from = *object.Function(0);
    for (int i = 0; i < 4 * from.GetTableLength(); ++i)
        ASSERT_EQ(copied.GetFinalTable()[i], from.GetFinalTable()[i]);
    observer.ids.clear();
    // Valid indexes are 0 to 10, so 11 is the first one too high. The last entry is the smallest
    // int, spelled as a difference because 2147483648 does not fit an int literal. Each pair must
    // return 0 and notify nobody.
    const int bad[][2] = {{0, 11}, {-1, 2}, {1 << 30, 0}, {0, -2147483647 - 1}};
    for (const auto& indexes : bad) {
        int p[2] = {indexes[0], indexes[1]};
        EXPECT_EQ(set.SetParam(Id(corbant::kOTFSetCopyFunction), p, nullptr), 0);
    }
    EXPECT_TRUE(observer.ids.empty());
    // The observer is declared after the volume object and dies before it, so it has to leave the
    // set first.
    set.Detach(&observer);
}

TEST(OTFParamSetTest, HistogramEqualsBincount)
{
    using namespace otfparamsettest;
    // The fixed seed gives the same samples in each run.
    std::mt19937 random(7);
    {
        std::vector<unsigned char> samples(16 * 12 * 5);
        // Indexes 255, 511 and 767 are forced to 255, and index 0 is set to 0 below, so both ends
        // of the range occur. This matters because numpy.bincount sizes its result by the largest
        // value present.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<unsigned char>(i % 256 == 255 ? 255 : random() % 256);
        samples[0] = 0;
        OTFTestVolumeObject object(L"MR");
        object.SetSamples8(samples, 16, 12, 0, 255);
        ASSERT_EQ(object.Reset(0), 2);
        const std::vector<int>& histogram = object.GetOTFParamSet()->GetHistogram();
        ASSERT_EQ(histogram.size(), 256u);
        EXPECT_EQ(histogram, Bincount(samples, "u8", 0));
    }
    {
        std::vector<short> samples(20 * 9 * 4);
        // The remainder 0 to 4095 less 1024 gives -1024 to 3071; the two fixed samples after the
        // loop make sure that both ends occur.
        for (short& s : samples)
            s = static_cast<short>(static_cast<int>(random() % 4096) - 1024);
        samples[0] = -1024;
        samples[1] = 3071;
        OTFTestVolumeObject object(L"CT");
        object.SetSamples16(samples, 20, 9, -1024, 3071);
        ASSERT_EQ(object.Reset(0), 2);
        CVOTFParamSet& set = *object.GetOTFParamSet();
        // One entry for each value of the range: 3071 + 1024 + 1 = 4096. The copy below needs room
        // for that many ints.
        ASSERT_EQ(Answer(set, corbant::kOTFSetHistogramLength), 4096);
        // No count is negative, so an entry that the query leaves unwritten stays visible as -1.
        std::vector<int> copy(4096, -1);
        ASSERT_EQ(set.GetParam(Id(corbant::kOTFSetHistogram), copy.data(), nullptr), 2);
        EXPECT_EQ(copy, Bincount(samples, "i16", -1024));
    }
}

TEST(OTFParamSetTest, XmlFormNamesEachChild)
{
    OTFTestVolumeObject object(L"CT");
    object.SetRange(-1024, 3071);
    ASSERT_EQ(object.Reset(0), 2);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Set", TRUE);
    CVOTFParamSet& set = *object.GetOTFParamSet();
    ASSERT_EQ(set.SaveParam(&root), 2);
    EXPECT_EQ(GetNodeCountByName(root, L"*"), 11);
    EXPECT_TRUE(ExistNode(root, L"_OTFParam10/OTFInfo0"));
    OTFTestVolumeObject other(L"CT");
    ASSERT_EQ(other.GetOTFParamSet()->LoadParam(&root), 2);
    // This object was given no range and no Reset, so the length of 4096 can only come from the
    // loaded XML.
    EXPECT_EQ(other.Function(9)->GetTableLength(), 4096);
    std::unique_ptr<IVParameter> duplicate(set.Duplicate());
    EXPECT_EQ(static_cast<CVOTFParamSet&>(*duplicate).GetComponentCount(), 11);
}
