// The small parameters of the volume tools: batch, colon, localizer and magic glass, and the
// reformatting state with its stream (read by Python's struct) and XML forms.
#include "NumpyOracle.h"
#include "testkit/PythonServer.h"
#include "TestLookups.h"
#include "api/config/VProperties.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/IVObserver.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParam3DMPR.h"
#include "api/render2d/VParamBatch.h"
#include "api/framework/VParamColon.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamLocalizer.h"
#include "api/render2d/VParamMagicGlass.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace volumetoolparamstest {

std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

class Recorder : public IVObserver {
public:
    int Update(CVSubject* /*subject*/, std::uint64_t id) override
    {
        ids.push_back(CVParamIDGen::FetchID(id));
        return 1;
    }
    std::vector<unsigned int> ids;
};

// The state-variable manager, writing down what it is told.
class RecordingStates : public CVStateVariablesManager {
public:
    int SetParam(std::uint64_t id, void* value, void* /*extra*/) override
    {
        calls.emplace_back(CVParamIDGen::FetchID(id), *static_cast<unsigned int*>(value));
        return 2;
    }
    std::vector<std::pair<unsigned int, unsigned int>> calls;
};

// The "2D" property set with the glass options the test gives.
class GlassOptions : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void* /*in*/) override
    {
        if (id == 12027) {
            *static_cast<int*>(out) = size;
            return 2;
        }
        if (id == 12028) {
            *static_cast<double*>(out) = factor;
            return 2;
        }
        return 0;
    }
    int size = 200;
    double factor = 2.0;
};

class OnePropertySet : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? &options : nullptr; }
    GlassOptions options;
};

std::vector<unsigned char> MprStreamBytes(CMemFile& file)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The stream's elements as Python's struct reads them: "tag:length" for each.
std::string StructElements(const std::vector<unsigned char>& bytes)
{
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/mpr_stream.bin";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read();i=0;out=[]\n"
        "while i<len(d):\n"
        " (t,)=struct.unpack_from('<H',d,i);i+=2\n"
        " if t in (5841,5842,99): out.append('%d:0'%t);continue\n"
        " (n,)=struct.unpack_from('<I',d,i);i+=4+n;out.append('%d:%d'%(t,n))\n"
        "print(' '.join(out))\n";
    const std::string scriptPath = std::string(PELIDOR_TEST_TMP) + "/mpr_stream.py";
    std::ofstream(scriptPath) << script;
    std::string output;
    testkit::RunPython(testkit::Quote(scriptPath) + " " + testkit::Quote(path), &output);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace volumetoolparamstest

TEST(VolumeToolParamsTest, BatchDefaultsChangesAndTheActiveTool)
{
    using namespace volumetoolparamstest;
    ScopedLookups lookups;
    RecordingStates states;
    lookups.SetViewer(corbant::kViewerStateVariablesManager, &states);
    CVParamBatch batch;
    int first = 0;
    double value = 0.0;
    ASSERT_EQ(batch.GetParam(Id(corbant::kBatchFirstValue), &first, nullptr), 2);
    EXPECT_EQ(first, 7);
    for (const auto& [id, want] : {std::pair{45004u, 3.0}, {45005u, 10.0}, {45007u, 10.0}}) {
        ASSERT_EQ(batch.GetParam(Id(id), &value, nullptr), 2);
        EXPECT_EQ(value, want) << id;
    }
    double same = 3.0, other = 2.5;
    EXPECT_EQ(batch.SetParam(Id(corbant::kBatchSecondValue), &same, nullptr), 0);
    EXPECT_EQ(batch.SetParam(Id(corbant::kBatchSecondValue), &other, nullptr), 2);
    EXPECT_EQ(batch.GetParam(Id(45001), &value, nullptr), 0);
    // A tool switches the pointer state in; none leaves the state alone.
    ASSERT_EQ(batch.SetParam(Id(corbant::kBatchActiveTool), nullptr, nullptr), 2);
    EXPECT_TRUE(states.calls.empty());
    int owner = 4;
    int tool = 0;
    ASSERT_EQ(batch.SetParam(Id(corbant::kBatchActiveTool), &tool, &owner), 2);
    EXPECT_EQ(states.calls, (std::vector<std::pair<unsigned int, unsigned int>>{{10100, 10101}}));
    void* active = nullptr;
    int gotOwner = 0;
    batch.GetParam(Id(corbant::kBatchActiveTool), &active, &gotOwner);
    EXPECT_EQ(active, &tool);
    EXPECT_EQ(gotOwner, 4);
    std::unique_ptr<IVParameter> copy(batch.Duplicate());
    static_cast<CVParamBatch&>(*copy).GetParam(Id(corbant::kBatchSecondValue), &value, nullptr);
    EXPECT_EQ(value, 2.5);
    static_cast<CVParamBatch&>(*copy).GetParam(Id(corbant::kBatchActiveTool), &active, nullptr);
    EXPECT_EQ(active, nullptr);
}

TEST(VolumeToolParamsTest, ColonAndLocalizerHoldTheirValues)
{
    using namespace volumetoolparamstest;
    CVParamColon colon;
    int one = 1, got = -1;
    ASSERT_EQ(colon.SetParam(Id(37051), &one, nullptr), 2);
    colon.GetParam(Id(37051), &got, nullptr);
    EXPECT_EQ(got, 1);
    std::unique_ptr<IVParameter> fresh(colon.Duplicate());
    fresh->GetParam(Id(37051), &got, nullptr);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(colon.SetParam(Id(37052), &one, nullptr), 0);

    CVParamLocalizer localizer;
    double point[3] = {1.5, -2.0, 7.25}, back[3] = {};
    ASSERT_EQ(localizer.SetParam(Id(50000), point, nullptr), 2);
    std::unique_ptr<IVParameter> copy(localizer.Duplicate());
    copy->GetParam(Id(50000), back, nullptr);
    EXPECT_EQ(back[2], 7.25);
    localizer.Reset(0);
    localizer.GetParam(Id(50000), back, nullptr);
    EXPECT_EQ(back[0], 0.0);
    EXPECT_EQ(localizer.GetParam(Id(50001), back, nullptr), 0);
}

TEST(VolumeToolParamsTest, MagicGlassKeepsItsLimitsAndNotifiesAfterUnlocking)
{
    using namespace volumetoolparamstest;
    ScopedLookups lookups;
    OnePropertySet properties;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
    CVParamMagicGlass glass;
    Recorder recorder;
    glass.Attach(&recorder);
    int shrink = -150;
    ASSERT_EQ(glass.SetParam(Id(corbant::kGlassSize), &shrink, nullptr), 2);
    int size = 0;
    glass.GetParam(Id(corbant::kGlassSize), &size, nullptr);
    EXPECT_EQ(size, -150);
    int more = -1;
    glass.SetParam(Id(corbant::kGlassSize), &more, nullptr);
    glass.GetParam(Id(corbant::kGlassSize), &size, nullptr);
    EXPECT_EQ(size, -150);
    EXPECT_EQ(recorder.ids, std::vector<unsigned int>{corbant::kGlassSize});
    int magnify = 0;
    glass.GetParam(Id(corbant::kGlassMagnification), &magnify, nullptr);
    EXPECT_EQ(magnify, 0);
    properties.options.factor = 3.0;
    glass.GetParam(Id(corbant::kGlassMagnification), &magnify, nullptr);
    EXPECT_EQ(magnify, 100);
    int position[2] = {30, 40};
    EXPECT_EQ(glass.SetParam(Id(corbant::kGlassPosition), position, nullptr), 2);
    EXPECT_EQ(glass.SetParam(Id(corbant::kGlassPosition), position, nullptr), 0);
    // An empty picture leaves the caller's values; a picture without an origin takes the position.
    CVDib picture;
    int origin[2] = {-1, -1};
    EXPECT_EQ(glass.GetParam(Id(corbant::kGlassPicture), &picture, origin), 2);
    EXPECT_EQ(origin[0], -1);
    CVDib small(CSize(4, 3), 24);
    ASSERT_EQ(glass.SetParam(Id(corbant::kGlassPicture), &small, nullptr), 2);
    ASSERT_EQ(glass.GetParam(Id(corbant::kGlassPicture), &picture, origin), 2);
    EXPECT_EQ(origin[0], 30);
    EXPECT_EQ(picture.GetDimensions().cx, 4);
    glass.Detach(&recorder);
}

TEST(VolumeToolParamsTest, MprStreamAsStructReadsItAndRoundTrips)
{
    using namespace volumetoolparamstest;
    CVParam3DMPR fresh;
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(fresh.SaveParam(&agent), 2);
    const std::vector<unsigned char> bytes = MprStreamBytes(file);
    EXPECT_EQ(bytes.size(), 54u);
    EXPECT_EQ(StructElements(bytes), "5841:0 32012:24 32049:4 32054:4 5842:0");

    CVParam3DMPR mpr;
    CVCurve curve;
    for (double x : {1.0, 2.0, 4.0})
        curve.AddPoint(x, x * x, -x);
    ASSERT_EQ(mpr.SetParam(Id(corbant::kMPRCurve), &curve, nullptr), 2);
    double centre[3] = {0.5, 0.5, 0.5};
    EXPECT_EQ(mpr.SetParam(Id(corbant::kMPRObliqueCentre), centre, nullptr), 0);
    centre[1] = 0.25;
    EXPECT_EQ(mpr.SetParam(Id(corbant::kMPRObliqueCentre), centre, nullptr), 2);
    CString owner = L"12";
    EXPECT_EQ(mpr.SetParam(Id(corbant::kMPRFreehandOwner), &owner, nullptr), 0);
    CMemFile second;
    agent.SetTarget(&second);
    mpr.SaveParam(&agent);
    agent.SaveElement(99, 0, nullptr);
    EXPECT_EQ(StructElements(MprStreamBytes(second)).substr(0, 30), "5841:0 32057:4 32010:72 32012:");
    CVParam3DMPR back;
    agent.SetTarget(&second);
    EXPECT_EQ(back.LoadParam(&agent), 99);
    int count = 0;
    back.GetParam(Id(corbant::kMPRCurvePointCount), &count, nullptr);
    ASSERT_EQ(count, 3);
    CVCurve got;
    back.GetParam(Id(corbant::kMPRCurve), &got, nullptr);
    EXPECT_EQ(got.GetPointAt(2).y, 16.0);
    CString gotOwner;
    back.GetParam(Id(corbant::kMPRFreehandOwner), &gotOwner, nullptr);
    EXPECT_EQ(gotOwner, owner);
    std::unique_ptr<IVParameter> dup(mpr.Duplicate());
    dup->GetParam(Id(corbant::kMPRCurvePointCount), &count, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(VolumeToolParamsTest, MprXmlAndBadStreams)
{
    using namespace volumetoolparamstest;
    CVParam3DMPR mpr;
    CVFreehandLine keep;
    keep.AddPoint(1, 2, 3);
    mpr.SetParam(Id(corbant::kMPRFreehand), &keep, nullptr);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Unit", TRUE);
    CVParam3DMPR empty;
    ASSERT_EQ(empty.SaveParam(&root), 2);
    EXPECT_FALSE(ExistNode(root, L"Param3DMPR/FreehandSize"));
    EXPECT_EQ(GetChildText(root, L"Param3DMPR/MPRPlaneSize"), CString(L"400"));
    ASSERT_EQ(mpr.LoadParam(&root), 2);
    int count = 0;
    mpr.GetParam(Id(corbant::kMPRFreehandPointCount), &count, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mpr.LoadParam(static_cast<void*>(nullptr)), 0);

    // A point element without its count, or with a count of 2^31, reads nothing.
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    const int huge = 0x7FFFFFFF;
    const double points[3] = {9, 9, 9};
    agent.SaveElement(corbant::kMPRCurve, 24, reinterpret_cast<const unsigned char*>(points));
    agent.SaveElement(corbant::kMPRCurvePointCount, 4, reinterpret_cast<const unsigned char*>(&huge));
    agent.SaveElement(corbant::kMPRCurve, 24, reinterpret_cast<const unsigned char*>(points));
    agent.SaveElement(5842, 0, nullptr);
    agent.SetTarget(&file);
    CVParam3DMPR target;
    EXPECT_EQ(target.LoadParam(&agent), -1);
    target.GetParam(Id(corbant::kMPRCurvePointCount), &count, nullptr);
    EXPECT_EQ(count, 0);
}
