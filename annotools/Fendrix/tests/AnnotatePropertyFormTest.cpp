// The property dialog's set-up from the style groups and the user's changes to them.
#include "Fendrix/VAnnotatePropertyForm.h"

#include <gtest/gtest.h>

namespace annotatepropertyformtest {

using Form = CVAnnotatePropertyForm;

struct Groups {
    _ANNOTATE_PROPERTY_LINE line;
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_FILL fill;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    Groups()
    {
        line.applicable = font.applicable = fill.applicable = box.applicable = 1;
        line.width = 3;
        line.colour = 0x00FF00;
        line.colourSet = 1;
        font.size = 12;
        font.faceName = L"dejavu";
        font.colourSet = 1;
        font.colour = 0xFFFFFF;
    }
};

const std::vector<CString> kFonts = {L"Arial", L"DejaVu Sans", L"DejaVu Serif", L"Tahoma"};

TEST(PropertyForm, SetUpSelectsListsAndShowsMixedValuesIndeterminate)
{
    struct Case {
        int style, width, size;
        int styleSel, widthSel, widthCount, sizeSel;
    };
    const Case cases[] = {{0, 3, 12, 0, 2, 10, 3}, {2, 5, 1, 1, 0, 1, 2}, {1, 3, 0, -1, 2, 10, -1},
                          {0, 0, 7, 0, -1, 10, -1}, {0, -1, 48, 0, -1, 10, 14}};
    for (const Case& c : cases) {
        Groups g;
        g.line.style = c.style;
        g.line.width = c.width;
        g.font.size = c.size;
        Form form;
        form.SetUp(g.line, g.font, g.fill, g.box, kFonts);
        EXPECT_EQ(form.StyleSelection(), c.styleSel) << c.style;
        EXPECT_EQ(form.WidthSelection(), c.widthSel) << c.style << " " << c.width;
        EXPECT_EQ(static_cast<int>(form.WidthEntries().size()), c.widthCount);
        EXPECT_EQ(form.SizeSelection(), c.sizeSel) << c.size;
    }
    Groups mixed;
    mixed.font.bold = 2;
    mixed.font.italic = 1;
    mixed.box.boxShown = 2;
    mixed.fill.noFill = 2;
    Form form;
    form.SetUp(mixed.line, mixed.font, mixed.fill, mixed.box, kFonts);
    EXPECT_EQ(form.CheckState(Form::kBold), Form::kIndeterminate);
    EXPECT_EQ(form.CheckState(Form::kItalic), Form::kChecked);
    EXPECT_EQ(form.CheckState(Form::kDisplay), Form::kIndeterminate);
    EXPECT_EQ(form.CheckState(Form::kFillTransparency), Form::kIndeterminate);
    EXPECT_EQ(form.NameSelection(), 1);  // the first name beginning with it, case ignored
    EXPECT_EQ(form.SwatchColour(Form::kLineSwatch), 0x00FF00);
}

TEST(PropertyForm, ClicksNeverLeaveABoxIndeterminateAndDotNarrowsTheWidths)
{
    Groups g;
    g.font.bold = 2;
    Form form;
    form.SetUp(g.line, g.font, g.fill, g.box, kFonts);
    EXPECT_EQ(form.Click(Form::kBold, Form::kIndeterminate), Form::kCleared);
    EXPECT_EQ(form.Font().bold, 0);
    EXPECT_EQ(form.Click(Form::kBold, Form::kChecked), Form::kChecked);
    EXPECT_EQ(form.Font().bold, 1);
    form.ChooseStyle(1);
    EXPECT_EQ(form.Line().style, 2);
    EXPECT_EQ(form.WidthEntries(), std::vector<CString>{L"1"});
    EXPECT_EQ(form.Line().width, 1);
    form.ChooseStyle(0);
    EXPECT_EQ(form.WidthEntries().size(), 10u);
    form.ChooseWidth(2);
    EXPECT_EQ(form.Line().width, 3);
    form.ChooseSize(L"24");
    EXPECT_EQ(form.Font().size, 24);
    form.ChooseColour(Form::kBackSwatch, 0x123456);
    EXPECT_EQ(form.Box().backgroundColour, 0x123456);
    EXPECT_EQ(form.Box().backgroundColourSet, 1);
    EXPECT_EQ(form.StartColour(Form::kBackSwatch), 0x123456);
}

TEST(PropertyForm, EnablingFollowsApplicabilityAndTheBoxes)
{
    Groups g;
    g.font.applicable = 3;  // a marking: only name and colour
    g.line.applicable = 0;
    g.box.boxShown = 0;
    Form form;
    form.SetUp(g.line, g.font, g.fill, g.box, kFonts);
    EXPECT_FALSE(form.IsEnabled(Form::kLineSwatch));
    EXPECT_FALSE(form.IsEnabled(Form::kWidthList));
    EXPECT_TRUE(form.IsEnabled(Form::kNameList));
    EXPECT_TRUE(form.IsEnabled(Form::kFontSwatch));
    EXPECT_FALSE(form.IsEnabled(Form::kSizeList));
    EXPECT_FALSE(form.IsEnabled(Form::kBold));
    EXPECT_FALSE(form.IsEnabled(Form::kBoxTransparency));
    form.Click(Form::kDisplay, Form::kChecked);
    EXPECT_TRUE(form.IsEnabled(Form::kBoxTransparency));
    EXPECT_TRUE(form.IsEnabled(Form::kBackSwatch));
    form.Click(Form::kBoxTransparency, Form::kChecked);
    EXPECT_FALSE(form.IsEnabled(Form::kBackSwatch));
    form.Click(Form::kFillTransparency, Form::kChecked);
    EXPECT_FALSE(form.IsEnabled(Form::kFillSwatch));
}

TEST(PropertyForm, WithoutTargetTheDefaultsStand)
{
    Form form;
    EXPECT_EQ(form.Line().colour, 0x50FFFF);
    EXPECT_EQ(form.Font().faceName, CString(L"Tahoma"));
    EXPECT_EQ(form.Font().size, 9);
    EXPECT_EQ(form.Fill().noFill, 1);
    EXPECT_EQ(form.Box().boxShown, 0);
    EXPECT_EQ(Form::SizeEntries().size(), 15u);
    EXPECT_EQ(Form::SizeEntries()[3], CString(L"12"));
}

} // namespace annotatepropertyformtest
