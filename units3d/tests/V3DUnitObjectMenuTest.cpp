// The VR view's objects menu commands on a real volume object: the last shown object is never
// hidden, a new object is shown alone and the sixth is the last, and an object's colours go to
// its own slot's transfer function and come back to the rendering's first colours as "Bone".
#include "api/render3d/tests/ObjectVolumeFixture.h"

#include "api/framework/OTFParamIds.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "units3d/vr/V3DUnitObjectMenu.h"

#include <cmath>

namespace {

unsigned char ShownBits(CVVolumeObject* object)
{
    unsigned char shown = 0;
    object->GetParam(30104, &shown, nullptr);
    return shown;
}

std::vector<float> Colours(CVVolumeObject* object, int slot)
{
    auto* otf = dynamic_cast<CVOTFParam*>(object->GetOTFParamSet()->GetChildParam(slot));
    const float* table = otf != nullptr ? otf->GetColorTable() : nullptr;
    return table != nullptr ? std::vector<float>(table, table + 4 * static_cast<size_t>(otf->GetTableLength()))
                            : std::vector<float>();
}

} // namespace

TEST(V3DUnitObjectMenu, ShowsHidesAddsAndColoursTheObjects)
{
    ObjectLookups env("units3d_object_menu");
    ObjectScene scene(12, 10, 8);
    CVVolumeObject* object = scene.object;
    ASSERT_NE(object, nullptr);
    std::vector<std::uint32_t> bone;
    CV3DUnitObjectMenu menu(nullptr, object, bone);

    // The only object stays shown.
    EXPECT_FALSE(menu.ToggleShown(0));
    EXPECT_EQ(ShownBits(object), 0x01);
    // A new object is shown alone; the first comes back and goes again by the menu.
    ASSERT_TRUE(menu.AddObject());
    EXPECT_EQ(ShownBits(object), 0x02);
    EXPECT_TRUE(menu.ToggleShown(0));
    EXPECT_EQ(ShownBits(object), 0x03);
    EXPECT_TRUE(menu.ToggleShown(0));
    EXPECT_EQ(ShownBits(object), 0x02);
    EXPECT_FALSE(menu.ToggleShown(5)); // no such object
    for (int count = 3; count <= 6; ++count)
        EXPECT_TRUE(menu.AddObject()) << count;
    EXPECT_FALSE(menu.AddObject());
    int count = 0;
    object->GetParam(30100, &count, nullptr);
    EXPECT_EQ(count, 6);

    // Red into the second object's own function, value by value; the first keeps its colours.
    int paletteSize = 0;
    const CV3DUnitObjectMenu::Colour* palette = CV3DUnitObjectMenu::Palette(paletteSize);
    ASSERT_GT(paletteSize, 1);
    ASSERT_STREQ(palette[0].name, L"Bone");
    ASSERT_STREQ(palette[1].name, L"Red");
    const std::vector<float> first = Colours(object, 0);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(menu.SetColour(1, 1));
    const std::vector<float> red = Colours(object, 1);
    ASSERT_EQ(red.size(), first.size());
    const COLORREF want = palette[1].colour;
    for (size_t i = 0; i < red.size(); i += 4) {
        ASSERT_FLOAT_EQ(red[i + 1], GetBValue(want) / 255.0f) << i;
        ASSERT_FLOAT_EQ(red[i + 2], GetGValue(want) / 255.0f) << i;
        ASSERT_FLOAT_EQ(red[i + 3], GetRValue(want) / 255.0f) << i;
    }
    EXPECT_EQ(Colours(object, 0), first);
    EXPECT_EQ(bone.size(), first.size() / 4);
    // The first object red too, then the second back to bone: the rendering's first colours.
    ASSERT_TRUE(menu.SetColour(0, 1));
    ASSERT_TRUE(menu.SetColour(1, 0));
    const std::vector<float> back = Colours(object, 1);
    ASSERT_EQ(back.size(), first.size());
    for (size_t i = 0; i < back.size(); ++i)
        ASSERT_NEAR(back[i], first[i], 0.5 / 255.0 + 1e-6) << i;
    EXPECT_FALSE(menu.SetColour(6, 1)); // no such position
    EXPECT_FALSE(menu.SetColour(1, paletteSize));
}
