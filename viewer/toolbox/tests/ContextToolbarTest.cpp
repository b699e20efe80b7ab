// The context palette: its width by columns and ratio, its place at the cursor on a monitor,
// the column count stored only when it changed (read back with xmllint), and a palette made
// offscreen over stored presets: its groups, the column box, "Close" storing the count.
#include "api/config/tests/ConfigTestHost.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/host/ObjectIds.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/VDlgContextToolbar.h"
#include "viewer/toolbox/VToolbox.h"

#include <gtest/gtest.h>

#include <string>

namespace contexttoolbartest {

using Palette = CVDlgContextToolbar;

// Builds a small configuration around one sequence, Ctx, of two toolboxes with one tool each. The
// attributes go into Simple_Toolbar unescaped, so they must already be valid XML; be_updated
// starts at 0 so that a later write shows as 1.
std::string Presets(const std::string& attributes)
{
    return "<viewer_config><General><Toolbar_Preset be_updated='0'><Simple_Toolbar " + attributes +
           "><Toolbox_Sequence Name='Ctx'>"
           "<Toolbox Index='0' Caption='Read'><Item ID='6003' Module_Name='libCorbant.so'/></Toolbox>"
           "<Toolbox Index='1' Caption='Measure'><Item ID='6004' Module_Name='libCorbant.so'/></Toolbox>"
           "</Toolbox_Sequence></Simple_Toolbar></Toolbar_Preset></General></viewer_config>";
}

// Puts settings, buttons and controllers behind the lookups the palette reads from, so it has to
// stay alive for as long as a palette is in use.
struct PaletteHost {
    explicit PaletteHost(const std::string& attributes)
    {
        EXPECT_TRUE(settings.Load(Presets(attributes)));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
        // The stored tools resolve to registered buttons.
        for (UINT id : {6003U, 6004U}) {
            _BUTTON_INFO info;
            info.Group = L"Tools";
            // The id and the module name repeat the ID and Module_Name of the preset's items; the
            // two lists have to be changed together.
            info.CommandID = id;
            info.moduleFileName = L"libCorbant.so";
            info.Caption = L"Tool";
            registry.AddBtnInfo(info);
        }
        lookups.Set(corbant::kViewerGUIDataManager, &registry);
        CVViewerMLSupport::LoadStringTable();
    }
    // Writes the settings out before querying them, so the answer is the present state and not the
    // text that was loaded.
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("palette.xml"), xpath); }

    configtest::Settings settings;
    configtest::Lookups lookups;
    CVGUIDataManager registry;
    CVGUIControllerManager controllers;
};

} // namespace contexttoolbartest

using contexttoolbartest::Palette;
using contexttoolbartest::PaletteHost;

TEST(ContextToolbar, TheWidthFollowsTheColumnsAndTheRatio)
{
    // At ratio 1.0 the width is 10 plus 45 for each column: 10 + 2 * 45 = 100. The ratio does not
    // scale that total evenly: two columns at 1.2 give 117, not 120, and one column at 1.6 gives
    // 81, not 88.
    const struct {
        float ratio;
        int columns;
        int width;
    } cases[] = {{1.0f, 1, 55}, {1.0f, 2, 100}, {1.0f, 3, 145}, {1.0f, 4, 190}, {1.2f, 2, 117}, {1.6f, 1, 81}};
    for (const auto& c : cases)
        EXPECT_EQ(Palette::ContentWidth(c.ratio, c.columns), c.width) << c.ratio << " x " << c.columns;
}

TEST(ContextToolbar, ThePaletteOpensBesideTheCursorAndAboveItNearTheBottom)
{
    const CRect monitor(0, 0, 1280, 1024);
    // Each expected top is the first that keeps the palette on the monitor. With the cursor at 500
    // and a height of 300, centring gives 500 - 150 = 350. At 900 centring would end at 1050, past
    // 1024, so 60% goes above: 900 - 180 = 720. At 1000 even that would end at 1120, so it stands
    // wholly above, at 700. Near the top, 120 - 90 = 30 still fits, but 20 - 90 does not, so it
    // starts at the cursor. A height of 1100 fits nowhere and is centred: (1024 - 1100) / 2 = -38.
    const struct {
        const char* name;
        CPoint cursor;
        CSize size;
        CPoint at;
    } cases[] = {
        {"centred on the cursor", {100, 500}, {100, 300}, {100, 350}},
        {"right half: left of the cursor", {1000, 500}, {100, 300}, {900, 350}},
        {"near the bottom: above", {100, 1000}, {100, 300}, {100, 700}},
        {"lower half, 60% above", {100, 900}, {100, 300}, {100, 720}},
        {"near the top: below", {100, 20}, {100, 300}, {100, 20}},
        {"upper half, 30% above", {100, 120}, {100, 300}, {100, 30}},
        {"taller than the monitor: centred", {100, 500}, {100, 1100}, {100, -38}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Palette::PlaceAtCursor(c.cursor, c.size, monitor), c.at) << c.name;
}

TEST(ContextToolbar, TheColumnCountIsWrittenOnlyWhenItChanged)
{
    PaletteHost host("Context_Toolbar='Ctx' CON_TB_COLCOUNT='3'");
    // The stored count is already 3, so the call returns 0 and be_updated keeps its 0; the 4 that
    // follows differs and raises it.
    EXPECT_EQ(Palette::SaveColumnCount(L"2D", 3), 0);
    EXPECT_EQ(host.Stored("string(//Toolbar_Preset/@be_updated)"), "0");
    EXPECT_EQ(Palette::SaveColumnCount(L"2D", 4), 1);
    EXPECT_EQ(host.Stored("string(//Simple_Toolbar/@CON_TB_COLCOUNT)"), "4");
    EXPECT_EQ(host.Stored("string(//Toolbar_Preset/@be_updated)"), "1");
    // The mammography palette's own count; an empty one counts as 2.
    EXPECT_EQ(Palette::SaveColumnCount(L"Mammo", 2), 0);
    // Counting the attribute tells a missing one from an empty one, which string() would not:
    // saving 2 wrote nothing at all.
    EXPECT_EQ(host.Stored("count(//Simple_Toolbar/@CON_MAMMOTB_COLCOUNT)"), "0");
    EXPECT_EQ(Palette::SaveColumnCount(L"Mammo", 1), 1);
    EXPECT_EQ(host.Stored("string(//Simple_Toolbar/@CON_MAMMOTB_COLCOUNT)"), "1");
    // The two palettes keep separate counts, so writing 1 for mammography leaves the 4 of the
    // other in place.
    EXPECT_EQ(host.Stored("string(//Simple_Toolbar/@CON_TB_COLCOUNT)"), "4");
}

TEST(ContextToolbar, ThePaletteShowsThePresetsGroupsAndCloseStoresTheColumns)
{
    ASSERT_TRUE(MakeUiThread());
    // The selected index is the column count less 1, so 3 columns select item 2, and -1 is the
    // combo box's answer for no selection. Kind 1 reads the mammography attributes, which is why
    // the second case, with only Context_Toolbar set, finds no groups and falls back to 2 columns.
    // A stored 9 is held to 4 and selects item 3.
    const struct {
        const char* name;
        const char* attributes;
        int kind;
        int groups;
        int columns;
        int selected;
    } cases[] = {
        {"2D preset of 3 columns", "Context_Toolbar='Ctx' CON_TB_COLCOUNT='3'", 0, 2, 3, 2},
        {"no preset for the kind", "Context_Toolbar='Ctx'", 1, 0, 2, -1},
        {"one column: no selection", "Context_Toolbar_Mammo='Ctx' CON_MAMMOTB_COLCOUNT='1'", 1, 2, 1, -1},
        {"a count past 4", "Context_Toolbar='Ctx' CON_TB_COLCOUNT='9'", 0, 2, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps the count stored by one "Close" from reaching the next
        // palette.
        PaletteHost host(c.attributes);
        Palette palette(nullptr);
        // Set ahead of Create, because the groups and columns checked right after it depend on the
        // kind.
        palette.SetContextKind(c.kind);
        ASSERT_TRUE(palette.Create(Palette::kTemplate, nullptr));
        EXPECT_EQ(palette.GetGroupCount(), c.groups);
        EXPECT_EQ(palette.GetColumns(), c.columns);
        const HWND box = ::GetDlgItem(palette.m_hWnd, Palette::kColumns);
        EXPECT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(::SendMessageW(box, CB_GETCOUNT, 0, 0), 4);
        // The groups stand in a column above "More", "Context" with the box, and "Close".
        CRect more, close, context;
        ::GetWindowRect(::GetDlgItem(palette.m_hWnd, Palette::kMore), &more);
        ::GetWindowRect(::GetDlgItem(palette.m_hWnd, Palette::kContext), &context);
        ::GetWindowRect(::GetDlgItem(palette.m_hWnd, Palette::kClose), &close);
        // GetWindowRect gives screen coordinates for each control, so the edges can be compared
        // directly.
        EXPECT_LT(more.bottom, context.top);
        EXPECT_LT(context.bottom, close.top);
        // The case without a preset has no last group, and its index would be -1.
        if (c.groups > 0) {
            CRect last;
            palette.GetGroup(c.groups - 1)->GetWindowRect(&last);
            EXPECT_LE(last.bottom, more.top);
        }
        // Choosing "4" and then "Close" stores 4 for the palette's kind.
        ::SendMessageW(box, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL does not notify the parent window, so the test sends the selection change
        // that a user's choice would cause.
        palette.SendMessage(WM_COMMAND, MAKEWPARAM(Palette::kColumns, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        EXPECT_EQ(palette.GetColumns(), 4);
        for (int g = 0; g < palette.GetGroupCount(); ++g)
            EXPECT_EQ(palette.GetGroup(g)->GetPerLine(), 4);
        palette.SendMessage(WM_COMMAND, MAKEWPARAM(Palette::kClose, BN_CLICKED), 0);
        // The palette without groups stores its count as well, so the attribute is checked in
        // every case.
        const char* attribute = c.kind == 1 ? "CON_MAMMOTB_COLCOUNT" : "CON_TB_COLCOUNT";
        EXPECT_EQ(host.Stored(std::string("string(//Simple_Toolbar/@") + attribute + ")"), "4");
        palette.DestroyWindow();
    }
}
