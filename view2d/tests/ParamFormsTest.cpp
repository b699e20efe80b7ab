// The image parameter's XML form: written in the fixed order (checked with xmllint), read
// back, and read from forms with missing or broken texts; the plug-in's child-element helper.
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DXml.h"
#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace paramformstest {

namespace fs = std::filesystem;

// An image parameter whose stored values the test sets and reads.
class Image : public CV2DParam {
public:
    explicit Image(int index) : CV2DParam(index)
    {
        int valid = 1;
        SetParam(10400, &valid, nullptr);
    }
    // Every test here starts from these values. The numbers mostly differ from one another, so
    // that two values swapped on the way out or back show up: the display area has 1, 2, 300 and
    // 400, the fit area 20 to 23, the old view 10 to 13.
    void Fill()
    {
        // The values the class keeps to itself come in through the form.
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(L"<Param><IsDeleted>1</IsDeleted><SliceIndex>12</SliceIndex><FitAreaBottom>23</FitAreaBottom>"
                          L"<FitAreaLeft>20</FitAreaLeft><FitAreaRight>22</FitAreaRight><FitAreaTop>21</FitAreaTop></Param>");
        IXMLDOMNodePtr root = document->GetdocumentElement();
        // The load has to come before the assignments below. This form has no PanX, and a load
        // without that element sets the pan to 0, so loading afterwards would wipe values already
        // filled in.
        LoadParam(static_cast<void*>(&root));
        m_zoom = 1.5;
        m_panX = 3;
        m_panY = -4;
        m_spacingX = 0.25;
        m_spacingY = 0.5;
        m_aspectX = 1.0;
        m_aspectY = 2.0;
        m_displayedArea = RECT{1, 2, 300, 400};
        m_rotation = 90;
        m_mirror = 1;
        m_filterLevel = 7;
        m_filterType = 2;
        m_inverse = 1;
        m_hidden = 1;
        // Gives 10, 11, 12 and 13, which Old() hands back by the same index.
        for (int k = 0; k < 4; ++k)
            m_rect[k] = 10 + k;
    }
    double Zoom() const { return m_zoom; }
    int PanX() const { return m_panX; }
    int PanY() const { return m_panY; }
    double SpacingY() const { return m_spacingY; }
    RECT Area() const { return m_displayedArea; }
    int Rotation() const { return m_rotation; }
    int Slice()
    {
        // Starts at -1, which no test expects, so a GetParam that writes nothing cannot pass for a
        // slice of 0.
        int slice = -1;
        GetParam(CVParamIDGen::GenID(L"2D", 0, 10405, 0), &slice, nullptr);
        return slice;
    }
    int Old(int k) const { return m_rect[k]; }
    int Hidden() const { return m_hidden; }
};

// Replaces whatever the caller's document held and returns the root element of the new one. The
// document goes back through the reference, so the caller holds it for as long as it works with
// the node.
IXMLDOMNodePtr Root(IXMLDOMDocumentPtr& document, const wchar_t* xml = L"<Param/>")
{
    document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(xml);
    return document->GetdocumentElement();
}

// Asks xmllint instead of the code under test, so that a mistake shared by SaveParam and LoadParam
// cannot hide itself. A failing run is reported with its query, and the test goes on with whatever
// text was printed.
std::string XPath(const fs::path& file, const std::string& query)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool("xmllint --xpath " + testkit::Quote(query) + " " + testkit::Quote(file), &out), 0) << query;
    // The tool may end its answer with a line break, which would spoil the exact comparisons of
    // the callers.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

TEST(ParamForms, TheXmlFormKeepsItsOrderAndReadsBack)
{
    plimsortest::Host host;
    Image image(0);
    image.Fill();
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr root = Root(document);
    ASSERT_EQ(image.SaveParam(static_cast<void*>(&root)), 2);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "param-form.xml";
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint opens it.
    std::ofstream(file) << plimsortest::Narrow(root->Getxml());
    const char* order[] = {"Zoom", "PanX", "PanY", "PixelSpaceX", "PixelSpaceY", "AspectRatioX", "AspectRatioY",
                           "DisplayAreaBottom", "DisplayAreaLeft", "DisplayAreaRight", "DisplayAreaTop", "ImageRotate",
                           "HorizontalFlip", "FilterStrength", "FilterType", "IsDeleted", "Invert", "Hide", "SliceIndex",
                           "OldViewBottom", "OldViewLeft", "OldViewRight", "OldViewTop", "FitAreaBottom", "FitAreaLeft",
                           "FitAreaRight", "FitAreaTop", "ParamWindowing", "ParamAnnotate", "ParamShutter"};
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(XPath(file, "name(/Param/*[" + std::to_string(i + 1) + "])"), order[i]) << i;
    // Doubles are written with six decimals. The filled values 1.5, 0.25 and 0.5 survive that
    // exactly, which is why the comparisons after loading can use plain equality.
    EXPECT_EQ(XPath(file, "string(/Param/Zoom)"), "1.500000");
    EXPECT_EQ(XPath(file, "string(/Param/PanY)"), "-4");
    // A RECT lists left, top, right, bottom, so {1, 2, 300, 400} has its bottom at 400.
    EXPECT_EQ(XPath(file, "string(/Param/DisplayAreaBottom)"), "400");
    // This value entered the image only through the form in Fill(), so it has been through a load
    // and a save by now.
    EXPECT_EQ(XPath(file, "string(/Param/FitAreaTop)"), "21");
    // The windowing writes its own elements under its element.
    EXPECT_EQ(XPath(file, "count(/Param/ParamWindowing/Width)"), "1");

    // Reads from the node still in memory, not from the file written for xmllint.
    Image loaded(0);
    ASSERT_EQ(loaded.LoadParam(static_cast<void*>(&root)), 2);
    EXPECT_EQ(loaded.Zoom(), 1.5);
    EXPECT_EQ(loaded.PanX(), 3);
    EXPECT_EQ(loaded.PanY(), -4);
    EXPECT_EQ(loaded.SpacingY(), 0.5);
    EXPECT_EQ(loaded.Area().bottom, 400);
    EXPECT_EQ(loaded.Area().left, 1);
    EXPECT_EQ(loaded.Rotation(), 90);
    EXPECT_EQ(loaded.Slice(), 12);
    EXPECT_EQ(loaded.Hidden(), 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(loaded.Old(k), 10 + k);
    // Saving the loaded image again and comparing the whole text also covers the values without an
    // accessor here, such as IsDeleted, the filter and the fit area.
    IXMLDOMDocumentPtr again;
    IXMLDOMNodePtr second = Root(again);
    ASSERT_EQ(loaded.SaveParam(static_cast<void*>(&second)), 2);
    EXPECT_EQ(second->Getxml(), root->Getxml());
    // With a null node both directions answer 0 instead of the 2 of a completed save or load.
    IXMLDOMNodePtr none;
    EXPECT_EQ(loaded.SaveParam(static_cast<void*>(&none)), 0);
    EXPECT_EQ(loaded.LoadParam(static_cast<void*>(&none)), 0);
}

TEST(ParamForms, MissingAndBrokenTextsKeepOrClearAsTheirKindSays)
{
    plimsortest::Host host;
    // Each row is loaded over a filled image with zoom 1.5, pan 3 and slice 12, so a kept value
    // differs from a cleared one. The zoom changes only for a text that is a number: "two" leaves
    // 1.5. The integers take their leading digits, or 0 when there are none: "4z" gives 4 and "x9"
    // gives 0.
    const struct {
        const wchar_t* xml;
        double zoom;
        int panX, slice;
    } cases[] = {
        // No Zoom keeps the zoom; no PanX makes it 0.
        {L"<Param><PanY>2</PanY></Param>", 1.5, 0, 0},
        {L"<Param><Zoom></Zoom><PanX>7</PanX><SliceIndex>3</SliceIndex></Param>", 1.5, 7, 3},
        {L"<Param><Zoom>two</Zoom><PanX>x9</PanX><SliceIndex>4z</SliceIndex></Param>", 1.5, 0, 4},
        {L"<Param><Zoom>2.25</Zoom></Param>", 2.25, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh image for each row, so that no value is left over from the row before.
        Image image(0);
        image.Fill();
        IXMLDOMDocumentPtr document;
        IXMLDOMNodePtr root = Root(document, c.xml);
        ASSERT_EQ(image.LoadParam(static_cast<void*>(&root)), 2);
        EXPECT_EQ(image.Zoom(), c.zoom) << plimsortest::Narrow(c.xml);
        EXPECT_EQ(image.PanX(), c.panX) << plimsortest::Narrow(c.xml);
        EXPECT_EQ(image.Slice(), c.slice) << plimsortest::Narrow(c.xml);
    }
}

TEST(ParamForms, EnsureChildElementAddsReplacesOrLeavesAlone)
{
    IXMLDOMDocumentPtr document;
    IXMLDOMNodePtr root = Root(document, L"<List><Item>old</Item></List>");
    IXMLDOMNodePtr added = plimsor::EnsureChildElement(root, L"New", L"first", 0);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Gettext(), L"first");
    // With 0 as the last argument an existing element is left alone and the answer is a null node.
    // A null result therefore does not mean that the element is absent.
    EXPECT_FALSE(plimsor::EnsureChildElement(root, L"Item", L"kept?", 0));
    CString text;
    ASSERT_TRUE(GetNodeTextByXPath(root, L"Item", text));
    EXPECT_EQ(text, L"old");
    // With 1 the existing element gives way to the new text, and the answer is the node that holds
    // it.
    IXMLDOMNodePtr replaced = plimsor::EnsureChildElement(root, L"Item", L"new", 1);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Gettext(), L"new");
    // Without a parent the answer is a null node, even when replacing is asked for.
    EXPECT_FALSE(plimsor::EnsureChildElement(IXMLDOMNodePtr(), L"Item", L"x", 1));
    EXPECT_FALSE(plimsor::EnsureChildElement(root, L"", L"x", 1));
}

} // namespace paramformstest

namespace paramformstest {

// The image of 4 x 3 pixels with a mask, as the stream test fills it.
class MaskedImage : public Image {
public:
    using Image::Image;
    // The mask has one byte for each of the 4 x 3 pixels, numbered from 1, so byte 11 holds 12 and
    // no byte is 0.
    void Mask()
    {
        SetImageGeometry(4, 3, 2);
        m_byteMask = SharedBytes(new unsigned char[12]);
        for (int i = 0; i < 12; ++i)
            m_byteMask[i] = static_cast<unsigned char>(i + 1);
    }
    // Answers -1 without a mask, a value no byte can have.
    int MaskByte(int i) const { return m_byteMask != nullptr ? m_byteMask[i] : -1; }
    void Size() { SetImageGeometry(4, 3, 2); }
    // 5 x 3 makes 15 pixels, which the 12 bytes of Mask() do not fit.
    void Wide() { SetImageGeometry(5, 3, 2); }
};

std::vector<unsigned char> Bytes(CMemFile& file)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    // Writing leaves the position at the end of the file, so without going back the read would
    // find nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

TEST(ParamStream, ElementsFollowTheTableAndReadBack)
{
    plimsortest::Host host;
    MaskedImage image(0);
    image.Fill();
    image.Mask();
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(image.SaveParam(&agent), 2);
    // Adds an element that is not the image's own behind everything it saved. It shows below where
    // LoadParam stops.
    agent.SaveElement(777, 0, nullptr);
    const std::vector<unsigned char> bytes = Bytes(file);
    const fs::path path = fs::path(PELIDOR_TEST_TMP) / "param-stream.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    // Python's struct reads the parameter's own elements up to the windowing's block.
    const std::string reader =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read();p=0;out=[]\n"
        "while p<len(d):\n"
        " t,=struct.unpack_from('<H',d,p);p+=2\n"
        " if t in (5803,):\n  out.append('%d:0'%t);continue\n"
        " if t==5805:break\n"
        " n,=struct.unpack_from('<I',d,p);p+=4;v=d[p:p+n];p+=n\n"
        " if t==10101:out.append('%d:%d:%g'%(t,n,struct.unpack('<d',v)[0]))\n"
        " elif n==4:out.append('%d:%d:%d'%(t,n,struct.unpack('<i',v)[0]))\n"
        " else:out.append('%d:%d'%(t,n))\n"
        "print(' '.join(out))\n";
    // The script takes each element as a 16-bit tag, a 32-bit length and that many bytes, all
    // little-endian. Tag 5803 stands alone without a length, and reading ends at 5805.
    const fs::path script = fs::path(PELIDOR_TEST_TMP) / "param_stream.py";
    std::ofstream(script) << reader;
    std::string out;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(path), &out), 0) << out;
    // Each entry is tag:length, followed by the value for the zoom and for four-byte elements. So
    // 10101:8:1.5 is the zoom as a double, 10421:4:90 the rotation, 10405:4:12 the slice and
    // 10470:12 the mask of 4 x 3 bytes.
    EXPECT_EQ(out, "5803:0 10101:8:1.5 10102:8 10800:16 31020:16 10801:16 10421:4:90 10420:4:1 31026:4:7 31025:4:2 "
                   "10451:4:0 10492:4:1 10470:12 10422:4:1 10495:4:1 10405:4:12 10114:16 10117:16\n");

    CMemFile copy(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent read;
    read.SetTarget(&copy);
    MaskedImage loaded(0);
    // The image needs its size before the load, because a mask is taken over only when it fits
    // that size.
    loaded.Size();
    // The load ends at the first tag it does not know and returns it, so the caller can go on from
    // there.
    EXPECT_EQ(loaded.LoadParam(&read), 777);
    EXPECT_EQ(loaded.Zoom(), 1.5);
    EXPECT_EQ(loaded.PanY(), -4);
    EXPECT_EQ(loaded.Area().bottom, 400);
    EXPECT_EQ(loaded.Rotation(), 90);
    EXPECT_EQ(loaded.Slice(), 12);
    EXPECT_EQ(loaded.Old(2), 12);
    EXPECT_EQ(loaded.MaskByte(11), 12);
}

TEST(ParamStream, TruncatedStreamsAndMisfitMasksKeepWhatTheyHave)
{
    plimsortest::Host host;
    MaskedImage image(0);
    image.Fill();
    image.Mask();
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(image.SaveParam(&agent), 2);
    const std::vector<unsigned char> bytes = Bytes(file);
    // Every cut of the stream reads without harm; the zoom, the first value, is read once its
    // element is whole.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        CMemFile part(bytes.data(), static_cast<UINT>(cut));
        CVPresentationStateAgent read;
        read.SetTarget(&part);
        MaskedImage loaded(0);
        loaded.Size();
        // A stream that runs out answers -1, in contrast to the foreign tag returned in the test
        // above.
        EXPECT_EQ(loaded.LoadParam(&read), -1) << cut;
        // The zoom is whole after 16 bytes: the bare tag 5803 (2), its own tag (2), its length (4)
        // and the double (8). A cut at 15 still leaves the 0.0 of a new image, and the next one at
        // 18 gives 1.5.
        EXPECT_EQ(loaded.Zoom(), cut >= 2 + 2 + 4 + 8 ? 1.5 : 0.0) << cut;
    }
    // A mask of another image size is stepped over: the image keeps no mask, and the values
    // after it are still read.
    MaskedImage other(0);
    other.Wide();
    CMemFile again(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent read;
    read.SetTarget(&again);
    other.LoadParam(&read);
    EXPECT_EQ(other.MaskByte(0), -1);
    // The slice comes after the mask in the stream, so 12 arrives only if exactly the mask's bytes
    // were skipped.
    EXPECT_EQ(other.Slice(), 12);
}

} // namespace paramformstest
