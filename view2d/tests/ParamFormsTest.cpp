// The image parameter's XML form: written in the fixed order (checked with xmllint), read
// back, and read from forms with missing or broken texts; the plug-in's child-element helper.
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "testkit/TestKit.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    void Fill()
    {
        // The values the class keeps to itself come in through the form.
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(L"<Param><IsDeleted>1</IsDeleted><SliceIndex>12</SliceIndex><FitAreaBottom>23</FitAreaBottom>"
                          L"<FitAreaLeft>20</FitAreaLeft><FitAreaRight>22</FitAreaRight><FitAreaTop>21</FitAreaTop></Param>");
        IXMLDOMNodePtr root = document->GetdocumentElement();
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
        int slice = -1;
        GetParam(CVParamIDGen::GenID(L"2D", 0, 10405, 0), &slice, nullptr);
        return slice;
    }
    int Old(int k) const { return m_rect[k]; }
    int Hidden() const { return m_hidden; }
};

IXMLDOMNodePtr Root(IXMLDOMDocumentPtr& document, const wchar_t* xml = L"<Param/>")
{
    document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(xml);
    return document->GetdocumentElement();
}

std::string XPath(const fs::path& file, const std::string& query)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool("xmllint --xpath " + testkit::Quote(query) + " " + testkit::Quote(file), &out), 0) << query;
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
    std::ofstream(file) << plimsortest::Narrow(root->Getxml());
    const char* order[] = {"Zoom", "PanX", "PanY", "PixelSpaceX", "PixelSpaceY", "AspectRatioX", "AspectRatioY",
                           "DisplayAreaBottom", "DisplayAreaLeft", "DisplayAreaRight", "DisplayAreaTop", "ImageRotate",
                           "HorizontalFlip", "FilterStrength", "FilterType", "IsDeleted", "Invert", "Hide", "SliceIndex",
                           "OldViewBottom", "OldViewLeft", "OldViewRight", "OldViewTop", "FitAreaBottom", "FitAreaLeft",
                           "FitAreaRight", "FitAreaTop", "ParamWindowing", "ParamAnnotate", "ParamShutter"};
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(XPath(file, "name(/Param/*[" + std::to_string(i + 1) + "])"), order[i]) << i;
    EXPECT_EQ(XPath(file, "string(/Param/Zoom)"), "1.500000");
    EXPECT_EQ(XPath(file, "string(/Param/PanY)"), "-4");
    EXPECT_EQ(XPath(file, "string(/Param/DisplayAreaBottom)"), "400");
    EXPECT_EQ(XPath(file, "string(/Param/FitAreaTop)"), "21");
    // The windowing writes its own elements under its element.
    EXPECT_EQ(XPath(file, "count(/Param/ParamWindowing/Width)"), "1");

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
    IXMLDOMDocumentPtr again;
    IXMLDOMNodePtr second = Root(again);
    ASSERT_EQ(loaded.SaveParam(static_cast<void*>(&second)), 2);
    EXPECT_EQ(second->Getxml(), root->Getxml());
    IXMLDOMNodePtr none;
    EXPECT_EQ(loaded.SaveParam(static_cast<void*>(&none)), 0);
    EXPECT_EQ(loaded.LoadParam(static_cast<void*>(&none)), 0);
}

TEST(ParamForms, MissingAndBrokenTextsKeepOrClearAsTheirKindSays)
{
    plimsortest::Host host;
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
    EXPECT_FALSE(plimsor::EnsureChildElement(root, L"Item", L"kept?", 0));
    CString text;
    ASSERT_TRUE(GetNodeTextByXPath(root, L"Item", text));
    EXPECT_EQ(text, L"old");
    IXMLDOMNodePtr replaced = plimsor::EnsureChildElement(root, L"Item", L"new", 1);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Gettext(), L"new");
    EXPECT_FALSE(plimsor::EnsureChildElement(IXMLDOMNodePtr(), L"Item", L"x", 1));
    EXPECT_FALSE(plimsor::EnsureChildElement(root, L"", L"x", 1));
}

} // namespace paramformstest
