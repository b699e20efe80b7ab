// The annotation side of drawable objects: style groups copied whole, edits of several objects
// applied field by field, the differences of a multi-selection, the font size and the status.
#include "api/render2d/VUIAnnotate.h"

#include <gtest/gtest.h>

namespace uiannotatetest {

// Supplies fixed answers for the overridden methods, so what the tests see otherwise comes from
// the base class.
class Plain : public CVUIAnnotate {
public:
    int SetAnnotateInfo(ANNOTATE_INFO*, int) override { return 0; }
    int IsRemovable() override { return 0; }
    // The comma operator first adds flag + 1 to the counter and then returns 2. A single write
    // with flag 0 adds 1 and one with flag 1 adds 2, so the counter tells which flag came in.
    int SetParamAnnotate(int flag) override { return writes += flag + 1, 2; }
    int writes = 0;
};

TEST(UIAnnotateTest, DefaultsAndWholeCopies)
{
    Plain object;
    _ANNOTATE_PROPERTY property;
    object.GetProperty(&property);
    EXPECT_EQ(property.valid, 1);
    EXPECT_EQ(property.line.colour, 0x50FFFF);
    EXPECT_EQ(property.font.size, 15);
    EXPECT_EQ(property.font.faceName, CString(L"Tahoma"));
    EXPECT_EQ(property.textBox.boxShown, 0);
    property.line.colour = 0x0000FF;
    property.valid = 0;
    object.SetProperty(&property);
    _ANNOTATE_PROPERTY_LINE line;
    // A null pointer leaves that style group out, so one group can be read alone.
    object.GetProperty(&line, nullptr, nullptr, nullptr);
    EXPECT_EQ(line.colour, 0x50FFFF) << "an invalid record changes nothing";
    property.valid = 1;
    object.SetProperty(&property);
    object.GetProperty(&line, nullptr, nullptr, nullptr);
    EXPECT_EQ(line.colour, 0x0000FF);
    EXPECT_EQ(object.UpdateParam(), 2);
    EXPECT_EQ(object.writes, 2) << "UpdateParam writes with flag 1";
}

TEST(UIAnnotateTest, EditsApplyOnlyTheGivenFields)
{
    Plain object;
    _ANNOTATE_PROPERTY_FONT font;
    object.GetFontProperty(&font);
    // A size of -1 and an empty face name mean "leave this field", which is why 15 and Tahoma must
    // survive the edit.
    font.size = -1;
    font.faceName.Empty();
    font.bold = 2;
    font.italic = 2;
    font.colourSet = 0;
    object.SetPropertyDiff(nullptr, &font, nullptr, nullptr);
    _ANNOTATE_PROPERTY_FONT after;
    object.GetFontProperty(&after);
    EXPECT_EQ(after.size, 15);
    EXPECT_EQ(after.faceName, CString(L"Tahoma"));
    // The record still carries the bold, italic and colourSet values set above; this edit differs
    // from the first in size and name alone.
    font.size = 20;
    font.faceName = L"Courier";
    object.SetPropertyDiff(nullptr, &font, nullptr, nullptr);
    object.GetFontProperty(&after);
    EXPECT_EQ(after.size, 20);
    EXPECT_EQ(after.faceName, CString(L"Courier"));
}

TEST(UIAnnotateTest, DifferencesOfASelectionAreMarked)
{
    Plain red;
    Plain green;
    _ANNOTATE_PROPERTY property;
    // The red and green records differ in their second and fourth values only, so a mark on any
    // other field would be wrong.
    property.line = {1, 0x0000FF, 1, 1, 0, 0, 0};
    property.valid = 1;
    red.SetProperty(&property);
    property.line = {1, 0x00FF00, 1, 3, 0, 0, 0};
    green.SetProperty(&property);
    _ANNOTATE_PROPERTY_LINE line;
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_FILL fill;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    // Order matters: the first object fills the four groups, then the second compares its own with
    // them and overwrites what differs. Here colourSet falls to 0 and the width becomes -1.
    red.GetProperty(&line, &font, &fill, &box);
    green.GetPropertyDiff(&line, &font, &fill, &box);
    EXPECT_EQ(line.colourSet, 0);
    EXPECT_EQ(line.width, -1);
    EXPECT_EQ(line.style, 0);
    // Equal fields stay as they are.
    EXPECT_EQ(font.size, property.font.size);
}

TEST(UIAnnotateTest, FontHeightAndStatus)
{
    const RECT wide{0, 0, 400, 10};
    // With this rectangle the result is two thirds of the size, 15 to 10 and 30 to 20. Without one
    // the factor alone acts: 1.2 x 15 = 18.
    EXPECT_EQ(CVUIAnnotate::FontHeight(1.0F, &wide, 15), 10);
    EXPECT_EQ(CVUIAnnotate::FontHeight(1.0F, &wide, 30), 20);
    EXPECT_EQ(CVUIAnnotate::FontHeight(1.2F, nullptr, 15), 18);
    Plain object;
    // The answer tells whether the status changed, so setting 5 a second time gives 0.
    EXPECT_EQ(object.ChangeStatusOnly(5), 1);
    EXPECT_EQ(object.ChangeStatusOnly(5), 0);
    EXPECT_EQ(object.GetStatus(), 5);
}

} // namespace uiannotatetest
