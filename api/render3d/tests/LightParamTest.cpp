// The light and material records: defaults, the direction alone, copies going to the argument,
// the XML text, and the stream as Python's struct reads the record layouts.
#include "StreamOracle.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VLightParam.h"
#include "api/render3d/VMaterialParam.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

// Checks the light and material parameters by writing a value through one route and reading it
// through another: single field against whole record, one object against its copy, memory against
// XML and stream. Ids select what GetParam and SetParam exchange, 34012 being the light's record,
// 34011 the material's and 34017 the light's direction. The stream is checked twice, by Python's
// struct for the byte layout and by loading it into new objects.
TEST(LightParamTest, DefaultsDirectionAndCopyDirection)
{
    CVLightParam light;
    // Filled with nines, so the zeros expected below must have been written by GetParam.
    CVVect4D direction(9, 9, 9, 9);
    EXPECT_EQ(light.GetParam(34017, &direction, nullptr), 2);
    EXPECT_EQ(direction.x, 0.0);
    EXPECT_EQ(direction.z, 1.0);
    EXPECT_EQ(direction.w, 0.0);

    VLIGHT_RECORD before;
    light.GetParam(34012, &before, nullptr);
    // Three doubles only: the setter takes no fourth component, although the getter fills a
    // CVVect4D.
    double turned[3] = {0.5, 0.25, 1.0};
    EXPECT_EQ(light.SetParam(34017, turned, nullptr), 2);
    VLIGHT_RECORD after;
    light.GetParam(34012, &after, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&after);
    float at[3];
    // The direction is three floats at bytes 64 to 75 of the 104-byte record. The two memcmp calls
    // cover the rest, 0 to 63 and 76 to 103, and so prove that nothing else moved.
    std::memcpy(at, bytes + 64, sizeof at);
    EXPECT_EQ(at[0], 0.5f);
    EXPECT_EQ(at[1], 0.25f);
    EXPECT_EQ(at[2], 1.0f);
    EXPECT_EQ(std::memcmp(&before, &after, 64), 0);
    EXPECT_EQ(std::memcmp(reinterpret_cast<const unsigned char*>(&before) + 76, bytes + 76, 28), 0);

    CVLightParam other;
    EXPECT_EQ(light.CopyParam(&other), 2);
    other.GetParam(34017, &direction, nullptr);
    EXPECT_EQ(direction.x, 0.5);
    light.GetParam(34017, &direction, nullptr);
    EXPECT_EQ(direction.x, 0.5);
    int flag = 4;
    EXPECT_EQ(light.SetParam(33110, &flag, nullptr), 2);
    // Cleared so that the 4 below has to come from the light.
    flag = 0;
    light.GetParam(33110, &flag, nullptr);
    EXPECT_EQ(flag, 4);
    // Each class answers 0 for the other's record id; the material does so for 34012 below.
    EXPECT_EQ(light.GetParam(34011, &flag, nullptr), 0);

    CVMaterialParam material;
    VMATERIAL_RECORD record;
    EXPECT_EQ(material.GetParam(34011, &record, nullptr), 2);
    EXPECT_EQ(record.power, 20.0f);
    for (const VLIGHT_COLOR& c : {record.diffuse, record.ambient, record.specular, record.emissive})
        EXPECT_EQ(c.r + c.g + c.b, 3.0f);
    EXPECT_EQ(material.GetParam(34012, &record, nullptr), 0);
}

TEST(LightParamTest, XmlTextsAndTheStreamLayout)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = document->createElement(L"Material");
    document->appendChild(root);
    IXMLDOMNodePtr node = root;
    CVMaterialParam material;
    ASSERT_EQ(material.SaveParam(&node), 2);
    EXPECT_EQ(GetChildText(node, L"Power"), CString(L"20.000000"));
    EXPECT_EQ(GetChildText(node, L"Emissive"), CString(L"1.000000 1.000000 1.000000"));
    // Only two of three numbers are given. Loading takes 0.5 and 0.25, and blue stays at 1.0.
    SetNodeTextByXPath(node, L"Diffuse", L"0.5 0.25", FALSE);
    CVMaterialParam back;
    ASSERT_EQ(back.LoadParam(&node), 2);
    VMATERIAL_RECORD record;
    back.GetParam(34011, &record, nullptr);
    EXPECT_EQ(record.diffuse.r, 0.5f);
    EXPECT_EQ(record.diffuse.g, 0.25f);
    EXPECT_EQ(record.diffuse.b, 1.0f);

    CVLightParam light;
    // Zeroed as a whole, so fields not set below have known values when memcmp compares the
    // complete record at the end.
    VLIGHT_RECORD l{};
    l.type = 3;
    l.diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
    l.direction = {0.0f, -1.0f, 0.0f};
    l.phi = 0.75f;
    light.SetParam(34012, &l, nullptr);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(light.SaveParam(&agent), 2);
    ASSERT_EQ(material.SaveParam(&agent), 2);
    const std::vector<StreamElement> elements = ReadStreamWithStruct(file);
    // Three elements per section put the light's record at index 1 and the material's at index 4.
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[1].tag, 34012);
    EXPECT_EQ(elements[1].length, 104u);
    ASSERT_EQ(elements[1].values.size(), 26u);
    EXPECT_EQ(elements[1].values[0], 3.0);
    EXPECT_FLOAT_EQ(static_cast<float>(elements[1].values[2]), 0.2f);
    // Value 17 starts at byte 68, four past the start of the direction, and so is its y. Value 25
    // is the last of the 26 and holds phi.
    EXPECT_EQ(elements[1].values[17], -1.0);
    EXPECT_EQ(elements[1].values[25], 0.75);
    EXPECT_EQ(elements[4].tag, 34011);
    EXPECT_EQ(elements[4].length, 68u);
    EXPECT_EQ(elements[4].values[16], 20.0);

    CVLightParam readLight;
    CVMaterialParam readMaterial;
    CVPresentationStateAgent in;
    in.SetTarget(&file);
    // The caller reads the opening tag before LoadParam. LoadParam answers the tag that follows
    // its section: 5891 opens the material's, so the material can load straight away, and -1 means
    // that nothing follows.
    ASSERT_EQ(in.GetNextTag(), 5893);
    EXPECT_EQ(readLight.LoadParam(&in), 5891);
    EXPECT_EQ(readMaterial.LoadParam(&in), -1);
    VLIGHT_RECORD r;
    readLight.GetParam(34012, &r, nullptr);
    EXPECT_EQ(std::memcmp(&r, &l, sizeof r), 0);

    // Another tag at once is answered as it stands; an oversize record reads 68 bytes.
    CMemFile raw;
    CVPresentationStateAgent out;
    out.SetTarget(&raw);
    std::vector<unsigned char> big(80, 0);
    const float power = 7.0f;
    std::memcpy(big.data() + 64, &power, sizeof power);
    // Power sits at bytes 64 to 67, the end of a normal 68-byte record. The 12 bytes beyond must
    // be skipped, or the next tag would not read as 4321.
    out.SaveElement(34011, 80, big.data());
    out.SaveElement(4321, 0, nullptr);
    CVPresentationStateAgent rawIn;
    rawIn.SetTarget(&raw);
    EXPECT_EQ(readMaterial.LoadParam(&rawIn), 4321);
    readMaterial.GetParam(34011, &record, nullptr);
    EXPECT_EQ(record.power, 7.0f);
}
