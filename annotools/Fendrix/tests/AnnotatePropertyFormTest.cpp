// The property dialog's set-up from the style groups, the user's changes to them, and the
// dialog over a view's selected arrow in a test host.
#include "AnnotateFixture.h"

#include "Fendrix/VAnnotatePropertyForm.h"
#include "Fendrix/VDlgAnnotateProperty.h"
#include "Fendrix/VUIAnnotateArrow.h"
#include "testkit/TestKit.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

namespace annotatepropertyformtest {

using Form = CVAnnotatePropertyForm;

// A starting set in which the four groups apply and hold plain values. Tests change just the field
// in question, so a failure points to it.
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
        // Lower case and incomplete on purpose for the name lookup: it has to match "DejaVu Sans"
        // in the list below.
        font.faceName = L"dejavu";
        font.colourSet = 1;
        font.colour = 0xFFFFFF;
    }
};

// Two names begin with DejaVu, so the expected index 1 also shows that the first match is taken.
const std::vector<CString> kFonts = {L"Arial", L"DejaVu Sans", L"DejaVu Serif", L"Tahoma"};

TEST(PropertyForm, SetUpSelectsListsAndShowsMixedValuesIndeterminate)
{
    struct Case {
        int style, width, size;
        int styleSel, widthSel, widthCount, sizeSel;
    };
    // Style 0 is the first list entry and style 2 the second; style 1 has no entry and gives -1.
    // Width 3 is at index 2 of ten, but style 2 leaves a single width, selected whatever was
    // stored, here 5. Size 12 is at index 3 and 48 at the last, 14. Size 1 gives index 2, while 0
    // and 7 select nothing.
    const Case cases[] = {{0, 3, 12, 0, 2, 10, 3}, {2, 5, 1, 1, 0, 1, 2}, {1, 3, 0, -1, 2, 10, -1},
                          {0, 0, 7, 0, -1, 10, -1}, {0, -1, 48, 0, -1, 10, 14}};
    for (const Case& c : cases) {
        // A new form and new groups for each case keep the shortened width list of one case out of
        // the next.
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
    // In these fields 1 stands for on and 2 for differing values among the selected objects, which
    // a two-state box could not show.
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
    // The second argument is the state that the box proposes. An indeterminate one is turned into
    // cleared and written to the font as 0, so the mixed value 2 is gone after one click.
    EXPECT_EQ(form.Click(Form::kBold, Form::kIndeterminate), Form::kCleared);
    EXPECT_EQ(form.Font().bold, 0);
    EXPECT_EQ(form.Click(Form::kBold, Form::kChecked), Form::kChecked);
    EXPECT_EQ(form.Font().bold, 1);
    // The argument is a list position, not a style: position 1 stores style 2. This style allows
    // width 1 alone, so the stored 3 is lowered to 1 as well.
    form.ChooseStyle(1);
    EXPECT_EQ(form.Line().style, 2);
    EXPECT_EQ(form.WidthEntries(), std::vector<CString>{L"1"});
    EXPECT_EQ(form.Line().width, 1);
    // Going back brings the ten widths again; a width is then chosen by position, so 2 stores 3.
    form.ChooseStyle(0);
    EXPECT_EQ(form.WidthEntries().size(), 10u);
    form.ChooseWidth(2);
    EXPECT_EQ(form.Line().width, 3);
    form.ChooseSize(L"24");
    EXPECT_EQ(form.Font().size, 24);
    // Choosing a colour also raises its set flag, and the choice becomes the starting colour when
    // the swatch is opened again.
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
    // A group that doesn't apply switches off its controls whatever values it holds.
    EXPECT_FALSE(form.IsEnabled(Form::kLineSwatch));
    EXPECT_FALSE(form.IsEnabled(Form::kWidthList));
    EXPECT_TRUE(form.IsEnabled(Form::kNameList));
    EXPECT_TRUE(form.IsEnabled(Form::kFontSwatch));
    EXPECT_FALSE(form.IsEnabled(Form::kSizeList));
    EXPECT_FALSE(form.IsEnabled(Form::kBold));
    EXPECT_FALSE(form.IsEnabled(Form::kBoxTransparency));
    // The box's controls depend on each other: transparency can be chosen once the box is
    // displayed, and the background swatch also needs transparency to be off. Each click must
    // therefore be followed by a fresh look at the enabled states.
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
    // The form is never set up here, so these are the values built into it, which the dialog shows
    // when it has no annotation to edit.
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

namespace annotatepropertydialogtest {

class HostedProperty : public CVDlgAnnotateProperty {
public:
    using CVDlgAnnotateProperty::CVDlgAnnotateProperty;
    // Takes the place of the colour chooser, which would wait for a user. It returns 1 for an
    // accepted choice and always picks the same colour, so the test knows what Apply has to
    // deliver.
    int AskColour(int start, int& colour) override
    {
        started = start;
        colour = 0x0000FF;
        return 1;
    }
    // Stays -1 until a colour is asked for, then holds the colour that the dialog offered as its
    // start.
    int started = -1;
};

// Sends the notification that a button gives its dialog, without pressing the button itself. The
// button's own state does not change, so any change comes from the dialog's handler. SendMessage
// returns after the handling, and results can be read at once.
void Click(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

TEST(PropertyDialog, ApplyHandsTheChangedGroupsToTheSelectedAnnotation)
{
    using Form = CVAnnotatePropertyForm;
    annotatetest::Host host;
    annotatetest::ViewParam param;
    auto view = host.View(param);
    POINT from{110, 120}, to{210, 180};
    CVUIWholeAnnotateManager& layer = *view->layer;
    if (layer.StartDragging(MK_LBUTTON, &from) < 2)
        layer.CreateAnnotate(MK_LBUTTON, &from);
    layer.Dragging(MK_LBUTTON, &to);
    layer.EndDragging(MK_LBUTTON, &to);
    CVUIAnnotateManager& manager = view->Manager();
    ASSERT_EQ(manager.GetObjectCount(), 1);
    auto* arrow = dynamic_cast<CVUIAnnotateArrow*>(manager.GetObjectAt(0));
    ASSERT_NE(arrow, nullptr);
    // The dialog works on the manager's selected annotation, so the selection has to be made
    // before it opens.
    manager.SetSelectedIndex(arrow->GetID());
    HostedProperty dialog(&manager, nullptr);
    ASSERT_TRUE(dialog.OpenModeless(nullptr));
    // The arrow's Tahoma, which this system may lack, shows as the family it is drawn in.
    std::string drawn;
    // The check depends on a tool of the system. If it is missing, fails or prints nothing, this
    // part is skipped and the rest of the test still runs.
    if (testkit::RunTool("fc-match -f '%{family[0]}' Tahoma", &drawn) == 0 && !drawn.empty()) {
        auto* names = static_cast<CComboBox*>(dialog.GetDlgItem(Form::kNameList));
        ASSERT_NE(names, nullptr);
        ASSERT_GE(names->GetCurSel(), 0);
        CString name;
        names->GetLBText(names->GetCurSel(), name);
        // Searching backwards from position 0 can match only at the start, so 0 means that the
        // drawn family begins with the name in the list.
        EXPECT_EQ(drawn.rfind(CStringA(name).GetString(), 0), 0u) << CStringA(name).GetString() << " for " << drawn;
    }
    auto* widths = static_cast<CComboBox*>(dialog.GetDlgItem(Form::kWidthList));
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(widths->GetCount(), 10);
    // Selecting by code does not send CBN_SELCHANGE, so the test sends it itself; without it the
    // form would keep the old width. Position 2 stands for width 3.
    widths->SetCurSel(2);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Form::kWidthList, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(widths->GetSafeHwnd()));
    Click(dialog, Form::kLineSwatch);
    // Until this click the new width and colour live in the dialog's form; Apply passes them to
    // the arrow.
    Click(dialog, CVDlgAnnotateProperty::kApply);
    _ANNOTATE_PROPERTY_LINE line;
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_FILL fill;
    _ANNOTATE_PROPERTY_TEXTBOX box;
    // The groups are read back from the arrow itself, which proves that the change arrived there
    // and not just in the form.
    arrow->GetProperty(&line, &font, &fill, &box);
    EXPECT_EQ(line.width, 3);
    EXPECT_EQ(line.colour, 0x0000FF);
    // The arrow stored itself with its new style.
    ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->property.line.width, 3);
    // A modeless dialog is not closed by a loop of its own, so the window is destroyed while the
    // dialog object and its manager still exist.
    dialog.DestroyWindow();
}

TEST(PropertyDialog, AThreeStateClickNeverLeavesItIndeterminate)
{
    using Form = CVAnnotatePropertyForm;
    // Without a manager there is nothing to edit, yet the dialog must open and its boxes must work
    // on the form's defaults.
    HostedProperty dialog(nullptr, nullptr);
    ASSERT_TRUE(dialog.OpenModeless(nullptr));
    // This sets the control directly, without telling the form. The clicks then run from
    // indeterminate to unchecked, checked and unchecked, never back to the third state.
    dialog.CheckDlgButton(Form::kBold, BST_INDETERMINATE);
    Click(dialog, Form::kBold);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Form::kBold), static_cast<UINT>(BST_UNCHECKED));
    Click(dialog, Form::kBold);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Form::kBold), static_cast<UINT>(BST_CHECKED));
    Click(dialog, Form::kBold);
    EXPECT_EQ(dialog.IsDlgButtonChecked(Form::kBold), static_cast<UINT>(BST_UNCHECKED));
    // The form has to follow the box, so after the last click its bold value is 0 as well.
    EXPECT_EQ(dialog.GetForm().Font().bold, 0);
    // Without a target Apply changes nothing and the defaults stand.
    Click(dialog, CVDlgAnnotateProperty::kApply);
    EXPECT_EQ(dialog.GetForm().Line().colour, 0x50FFFF);
    dialog.DestroyWindow();
}

} // namespace annotatepropertydialogtest
