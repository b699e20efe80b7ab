// The parameter set's stored forms: XML children in their order (xmllint), switches kept for
// empty texts, and the tagged stream read back by Python's struct, into a set of more images.
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace paramsetformstest {

namespace fs = std::filesystem;

std::uint64_t Id(unsigned int param, int index = -1) { return CVParamIDGen::GenID(L"2D", 0, param, index); }

// An image parameter that counts its resets for a new image.
class CountingImage : public CV2DParam {
public:
    using CV2DParam::CV2DParam;
    int Reset(int notify, int kind) override
    {
        if (notify == 6 && kind == 0)
            ++newImageResets;
        return CV2DParam::Reset(notify, kind);
    }
    int newImageResets = 0;
};

int Resets(CV2DParamSet& set, int index) { return static_cast<CountingImage*>(set.GetImage(index))->newImageResets; }

void AddImages(CV2DParamSet& set, int count, double zoom)
{
    for (int i = 0; i < count; ++i) {
        auto* image = new CountingImage(i);
        int valid = 1;
        image->SetParam(10400, &valid, nullptr);
        image->SetParam(Id(10106, i), &zoom, nullptr);
        set.AppendImage(image);
    }
}

double Zoom(CV2DParamSet& set, int index)
{
    double zoom = -1;
    set.GetImage(index)->GetParam(Id(10101, index), &zoom, nullptr);
    return zoom;
}

int Switch(CV2DParamSet& set, unsigned int id)
{
    int value = -1;
    set.GetParam(Id(id), &value, nullptr);
    return value;
}

std::string Shell(const std::string& command)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool(command, &out), 0) << command << out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(ParamSetForms, TheXmlFormListsImagesThenStartAndSwitches)
{
    plimsortest::Host host;
    CV2DParamSet set(0);
    AddImages(set, 3, 2.5);
    int off = 0;
    set.SetParam(Id(31080), &off, nullptr);
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(L"<Set/>");
    IXMLDOMNodePtr root = document->GetdocumentElement();
    ASSERT_EQ(set.SaveParam(static_cast<void*>(&root)), 2);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "set-form.xml";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << plimsortest::Narrow(root->Getxml());
    const char* order[] = {"_2DParam0", "_2DParam1", "_2DParam2", "BasicSegment", "StartIndex", "a_display", "o_display",
                           "d_display", "s_display", "z_display", "w_display"};
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(Shell("xmllint --xpath 'name(/Set/*[" + std::to_string(i + 1) + "])' " + testkit::Quote(file)), order[i]);
    EXPECT_EQ(Shell("xmllint --xpath 'string(/Set/_2DParam1/Zoom)' " + testkit::Quote(file)), "2.500000");
    EXPECT_EQ(Shell("xmllint --xpath 'string(/Set/o_display)' " + testkit::Quote(file)), "0");
    EXPECT_EQ(Shell("xmllint --xpath 'string(/Set/BasicSegment/SegmentEnable)' " + testkit::Quote(file)), "0");

    const struct {
        const wchar_t* xml;
        int overlay, start;
    } cases[] = {
        {L"<Set><o_display>1</o_display><StartIndex>2</StartIndex></Set>", 1, 2},
        // An empty text keeps the switch; no start index starts at 0.
        {L"<Set><o_display></o_display></Set>", 0, 0},
        {L"<Set><o_display>x</o_display><StartIndex>y</StartIndex></Set>", 0, 0},
    };
    for (const auto& c : cases) {
        CV2DParamSet loaded(0);
        AddImages(loaded, 3, 1.0);
        loaded.SetParam(Id(31080), &off, nullptr);
        IXMLDOMDocumentPtr form = CreateEmptyXMLDocument(FALSE);
        form->loadXML(c.xml);
        IXMLDOMNodePtr node = form->GetdocumentElement();
        ASSERT_EQ(loaded.LoadParam(static_cast<void*>(&node)), 2);
        EXPECT_EQ(Switch(loaded, 31080), c.overlay) << plimsortest::Narrow(c.xml);
        EXPECT_EQ(loaded.GetStartIndex(), c.start) << plimsortest::Narrow(c.xml);
    }
    IXMLDOMNodePtr none;
    EXPECT_EQ(set.SaveParam(static_cast<void*>(&none)), 0);
}

TEST(ParamSetForms, TheStreamReadsIntoMoreImagesAndHandsOnTheNextTag)
{
    plimsortest::Host host;
    CV2DParamSet set(0);
    AddImages(set, 3, 2.5);
    int off = 0;
    set.SetParam(Id(31082), &off, nullptr);
    // The segmentation switch is the add-on's: reached through an image's index.
    int on = 1;
    ASSERT_EQ(set.SetParam(Id(51050, 0), &on, nullptr), 2);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(set.SaveParam(&agent), 2);
    agent.SaveElement(5801, 0, nullptr);
    agent.SaveElement(777, 0, nullptr);
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    const fs::path path = fs::path(PELIDOR_TEST_TMP) / "set-stream.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    // The set's own elements around the images: begin, count, then after the last image's end
    // tag the segmentation part, the start index and the six switches, and the end.
    const std::string reader =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "t,=struct.unpack_from('<H',d,0);n,c=struct.unpack_from('<HI',d,2)[0],None\n"
        "head=struct.unpack_from('<HHII',d,0)\n"
        "e=d.rfind(struct.pack('<H',5804))+2\n"
        "out=['%d'%head[0],'%d:%d:%d'%(head[1],head[2],head[3])]\n"
        "p=e\n"
        "while p<len(d):\n"
        " t,=struct.unpack_from('<H',d,p);p+=2\n"
        " if t in (5801,5802,5845,5846,777):out.append('%d'%t);continue\n"
        " n,v=struct.unpack_from('<Ii',d,p);p+=4+n;out.append('%d:%d:%d'%(t,n,v))\n"
        "print(' '.join(out))\n";
    const fs::path script = fs::path(PELIDOR_TEST_TMP) / "set_stream.py";
    std::ofstream(script) << reader;
    EXPECT_EQ(Shell("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(path)),
              "5801 5809:4:3 5845 51050:4:1 5846 10419:4:0 31082:4:0 31080:4:1 31078:4:1 31079:4:1 31081:4:1 31083:4:1 5802 5801 777");

    CMemFile copy(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent read;
    read.SetTarget(&copy);
    CV2DParamSet loaded(0);
    AddImages(loaded, 5, 4.0);
    // Another object's begin tag after the set: the tag after it goes back to the caller.
    EXPECT_EQ(loaded.LoadParam(&read), 777);
    EXPECT_EQ(Zoom(loaded, 0), 2.5);
    EXPECT_EQ(Zoom(loaded, 2), 2.5);
    // The two images the stream had none for are reset for a new image.
    EXPECT_EQ(Resets(loaded, 2), 0);
    EXPECT_EQ(Resets(loaded, 3), 1);
    EXPECT_EQ(Resets(loaded, 4), 1);
    EXPECT_EQ(Switch(loaded, 31082), 0);
    int enable = 0;
    EXPECT_EQ(loaded.GetParam(Id(51050, 1), &enable, nullptr), 2);
    EXPECT_EQ(enable, 1);

    // Every cut of the stream reads without harm.
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        CMemFile part(bytes.data(), static_cast<UINT>(cut));
        CVPresentationStateAgent partial;
        partial.SetTarget(&part);
        CV2DParamSet some(0);
        AddImages(some, 3, 1.0);
        some.LoadParam(&partial);
    }
}

} // namespace paramsetformstest
