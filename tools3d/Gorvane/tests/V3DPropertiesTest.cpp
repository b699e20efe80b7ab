// The 3D view properties: defaults by set name, reading and writing their XML, read back by
// xmllint.
#include "Gorvane/V3DProperties.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace gorvane;

// The odd start value makes a GetProperty that reports 2 without writing show up as a wrong value.
int Get(CV3DProperties& set, UINT id)
{
    int value = -12345;
    EXPECT_EQ(set.GetProperty(id, &value, nullptr), 2) << id;
    return value;
}

void Put(CV3DProperties& set, UINT id, int value) { EXPECT_EQ(set.SetProperty(id, &value, nullptr), 2) << id; }

// The document pointer is local, so callers rely on the returned element alone to keep the tree
// alive.
IXMLDOMNodePtr Parse(const CString& xml)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(document->loadXML(xml));
    return document->GetdocumentElement();
}

// The defaults differ by the set's name, compared exactly.
TEST(V3DProperties, DefaultsBySetName)
{
    struct Case {
        const wchar_t* name;
        int windowing, zoom, thickness, rbutton, lbutton;
    };
    // "vr" gets the same row as the unrelated "Colon", with left button mode 3 and not the 4 of
    // "VR", which shows that case matters. "MPR" is the one name here with windowing and zoom off
    // and thickness on.
    const Case cases[] = {
        {L"MPR", 0, 0, 1, 4, 5}, {L"VR", 1, 1, 0, 1, 4}, {L"MIP", 1, 1, 0, 1, 4},
        {L"Endo", 1, 1, 0, 1, 2}, {L"vr", 1, 1, 0, 1, 3}, {L"Colon", 1, 1, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        CV3DProperties set(c.name);
        // Construction alone sets no defaults: windowing is still 0 for "VR", and turns 1 only
        // through InitDefaultProperties.
        EXPECT_EQ(Get(set, kPropWindowing), 0);
        set.InitDefaultProperties();
        EXPECT_EQ(Get(set, kPropWindowing), c.windowing);
        EXPECT_EQ(Get(set, kPropZoom), c.zoom);
        EXPECT_EQ(Get(set, kPropThickness), c.thickness);
        EXPECT_EQ(Get(set, kPropRButtonMode), c.rbutton);
        EXPECT_EQ(Get(set, kPropLButtonMode), c.lbutton);
        // These defaults do not depend on the name, so they are checked for every case.
        for (const UINT id : {kPropProgressBar, kPropShowOrientationPreset, kPropScaleBar, kPropOrientationCube,
                              kPropAnnotation, kPropDemographic, kPropBoundingBox, kPropOrientation,
                              kPropSharpenFilter, kPropResetWindowing, kPropResetZoom, kPropResetPan,
                              kPropResetAnnotation, kPropResetZoomPan, kPropResetShowCrosshair,
                              kPropResetZoomPanRotate})
            EXPECT_EQ(Get(set, id), 1) << id;
        for (const UINT id : {kPropRotationMethod, kPropRotationSyncVRMIP, kPropRotationIgnore})
            EXPECT_EQ(Get(set, id), 0) << id;
    }
    // An id of no table leaves the result as it was.
    CV3DProperties set(L"VR");
    // 77 is no default, so a GetProperty that fails but still writes would be noticed.
    int untouched = 77;
    EXPECT_EQ(set.GetProperty(10103, &untouched, nullptr), 0);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(set.SetProperty(4, &untouched, nullptr), 0);
    EXPECT_EQ(set.GetProperty(10107, nullptr, nullptr), 0);
}

// Written and read back, every value comes back; xmllint finds each at its place.
TEST(V3DProperties, XmlRoundTrip)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "V3DPropertiesXml";
    // Clears an earlier run's output, so xmllint cannot pass on an old vr.xml.
    fs::remove_all(folder);
    fs::create_directories(folder);
    CV3DProperties set(L"VR");
    set.InitDefaultProperties();
    // No two values are equal and none is the "VR" default of its id, so swapped keys or a skipped
    // one cannot go unseen. The -3 and 2147483647 also check the sign and the full int range.
    const struct {
        const char* path;
        UINT id;
        int value;
    } values[] = {
        {"display/Show_OrientationPreset", kPropShowOrientationPreset, 11}, {"display/BoundingBox", kPropBoundingBox, 12},
        {"display/Windowing", kPropWindowing, 13},       {"display/Thickness", kPropThickness, 14},
        {"display/Zoom", kPropZoom, 15},                 {"display/ScaleBar", kPropScaleBar, 16},
        {"display/OrientationCube", kPropOrientationCube, 17}, {"display/Orientation", kPropOrientation, 18},
        {"display/Annotation", kPropAnnotation, 19},     {"display/Demographic", kPropDemographic, 20},
        {"display/ProgressBar", kPropProgressBar, 21},   {"display/SharpenFilter", kPropSharpenFilter, 22},
        {"rbutton/rbutton_mode", kPropRButtonMode, -3},  {"lbutton/lbutton_mode", kPropLButtonMode, 7},
        {"reset/reset_windowing", kPropResetWindowing, 31}, {"reset/reset_zoom", kPropResetZoom, 32},
        {"reset/reset_pan", kPropResetPan, 33},          {"reset/reset_annotation", kPropResetAnnotation, 34},
        {"reset/reset_zoom_pan", kPropResetZoomPan, 35}, {"reset/reset_show_crosshair", kPropResetShowCrosshair, 36},
        {"reset/reset_zoom_pan_rotate", kPropResetZoomPanRotate, 37},
        {"rotation/rotation_method", kPropRotationMethod, 41},
        {"rotation/rotation_sync_vr_mip", kPropRotationSyncVRMIP, 42},
        {"rotation/rotation_ignore", kPropRotationIgnore, 2147483647},
    };
    for (const auto& v : values)
        Put(set, v.id, v.value);
    // The root's name has to match the /VR that the xpath queries below start from.
    IXMLDOMNodePtr section = CreateXMLDocument(L"VR", FALSE);
    EXPECT_EQ(set.WritePropertyXML(section), 2);
    const fs::path file = folder / "vr.xml";
    // The temporary stream closes with this statement, so xmllint reads a finished file.
    std::ofstream(file) << CStringA(section->Getxml()).GetString();
    for (const auto& v : values) {
        std::string text;
        // In XPath, string() of a missing node is empty, not an error, so a key written in the
        // wrong place fails the text comparison below and not the exit status. The expected
        // newline is the one xmllint prints after its result.
        ASSERT_EQ(testkit::RunTool("xmllint --xpath 'string(/VR/" + std::string(v.path) + ")' " + testkit::Quote(file), &text), 0);
        EXPECT_EQ(text, std::to_string(v.value) + "\n") << v.path;
    }
    std::string groups;
    // The table has twelve display rows; the count catches an extra or doubled element, which the
    // single lookups would miss.
    testkit::RunTool("xmllint --xpath 'count(/VR/display/*)' " + testkit::Quote(file), &groups);
    EXPECT_EQ(groups, "12\n");
    // Left without InitDefaultProperties, so what is read below must have come from the XML.
    CV3DProperties back(L"VR");
    EXPECT_EQ(back.ReceivePropertyXML(Parse(section->Getxml())), 2);
    for (const auto& v : values)
        EXPECT_EQ(Get(back, v.id), v.value) << v.path;
}

// Missing groups take their defaults, missing keys keep their values, texts read as the C
// library reads a number.
TEST(V3DProperties, MissingGroupsKeysAndMalformedTexts)
{
    {
        // No "reset": its defaults switch six display values back on, whatever "display" held.
        CV3DProperties set(L"VR");
        // The empty rbutton, lbutton and rotation elements count as present, so their defaults do
        // not run.
        set.ReceivePropertyXML(Parse(L"<VR><display><BoundingBox>0</BoundingBox><ScaleBar>0</ScaleBar>"
                                     L"<Windowing>0</Windowing></display><rbutton/><lbutton/><rotation/></VR>"));
        EXPECT_EQ(Get(set, kPropBoundingBox), 1);
        EXPECT_EQ(Get(set, kPropScaleBar), 1);
        // Windowing is not among the values the reset defaults touch, so the 0 from the XML stays.
        EXPECT_EQ(Get(set, kPropWindowing), 0);
        EXPECT_EQ(Get(set, kPropResetZoom), 1);
        // With lbutton present but empty the mode keeps the fresh set's 0; the "VR" default would
        // be 4.
        EXPECT_EQ(Get(set, kPropLButtonMode), 0);
    }
    {
        // No "display" on a fresh set: its defaults, but Show_OrientationPreset and Orientation
        // only from the reset defaults.
        CV3DProperties set(L"VR");
        // Here reset is present though empty, so its defaults stay out and the two values below
        // remain 0.
        set.ReceivePropertyXML(Parse(L"<VR><rbutton/><lbutton/><reset/><rotation/></VR>"));
        EXPECT_EQ(Get(set, kPropWindowing), 1);
        EXPECT_EQ(Get(set, kPropShowOrientationPreset), 0);
        EXPECT_EQ(Get(set, kPropOrientation), 0);
        CV3DProperties bare(L"MPR");
        // With every group missing, the display and the reset defaults both run, which is why the
        // two values that were 0 above are 1 here.
        bare.ReceivePropertyXML(Parse(L"<MPR/>"));
        EXPECT_EQ(Get(bare, kPropShowOrientationPreset), 1);
        EXPECT_EQ(Get(bare, kPropOrientation), 1);
        EXPECT_EQ(Get(bare, kPropLButtonMode), 5);
        EXPECT_EQ(Get(bare, kPropRButtonMode), 4);
        CV3DProperties none(L"Endo");
        // A null node is read as one without groups: the call still gives 2 and "Endo" gets its
        // left button default, 2.
        EXPECT_EQ(none.ReceivePropertyXML(IXMLDOMNodePtr()), 2);
        EXPECT_EQ(Get(none, kPropLButtonMode), 2);
    }
    // Leading blanks and a sign are accepted, reading stops at the first non-digit, no digits give
    // 0, and numbers out of range end at the int limits. The lowest int is written as a
    // subtraction because 2147483648 itself does not fit an int.
    const struct {
        const wchar_t* text;
        int value;
    } texts[] = {{L"12abc", 12}, {L"", 0}, {L"-1", -1}, {L"  +7", 7}, {L"abc", 0}, {L"99999999999999", 2147483647},
                 {L"-99999999999999", -2147483647 - 1}};
    for (const auto& t : texts) {
        CV3DProperties set(L"VR");
        // Starting from 5 tells a text read as 0 from one that was skipped: for "" and "abc" the 5
        // has to become 0, so an empty element is not treated like a missing key.
        Put(set, kPropRotationIgnore, 5);
        set.ReceivePropertyXML(Parse(CString(L"<VR><rotation><rotation_ignore>") + t.text +
                                     L"</rotation_ignore></rotation></VR>"));
        EXPECT_EQ(Get(set, kPropRotationIgnore), t.value) << std::wstring(t.text);
        EXPECT_EQ(Get(set, kPropRotationMethod), 0);
    }
    // A key that is missing keeps its value.
    CV3DProperties set(L"VR");
    // 9 differs from the default 0, so it would be lost if the rotation defaults ran although the
    // group is there.
    Put(set, kPropRotationMethod, 9);
    set.ReceivePropertyXML(Parse(L"<VR><rotation><rotation_ignore>1</rotation_ignore></rotation></VR>"));
    EXPECT_EQ(Get(set, kPropRotationMethod), 9);
    // Unlike reading, writing needs a node: null gives 0.
    EXPECT_EQ(set.WritePropertyXML(IXMLDOMNodePtr()), 0);
}

} // namespace
