// The pages of the 2D settings sheet made offscreen in a sheet over configurations written here:
// stored values shown and written back (read by xmllint), the page rules, the overlay layouts'
// list operations on a copy of the model, the layout dialog's names and the copy of the overlay
// into a disc profile made at test time.
#include "TestHost.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/Layout4Demographic.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/dialogs/XDlgDICOMFieldInformation.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "testkit/TestKit.h"
#include "ui/ClientDC.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/V2DDlgDemographicLayoutInformation.h"
#include "view2d/V2DOverlayProfileCopy.h"
#include "view2d/V2DPageForCommonProperty.h"
#include "view2d/V2DPageForCommonProperty2.h"
#include "view2d/V2DPageForDemographic.h"
#include "view2d/V2DPageForResetProperty.h"
#include "view2d/V2DProperties.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace settingspagestest {

namespace fs = std::filesystem;

// Only the user name is replaced; the rest comes from InfoFromServerFake. The name is a plain
// public field so that a test can change it after the host is built, as the disc copy test does
// for each of its cases.
class SiteProfile : public InfoFromServerFake {
public:
    CString GetUserName() override { return user; }
    CString user = L"site/reader";
};

// One page in a modeless sheet over the "2D" settings read from the configuration given.
class SheetHost {
public:
    // The section is the whole element that goes inside viewer_config, so a caller writes the _2D
    // element itself. With withOptionStore false no "OPTION" set is registered and the pages have
    // to manage without it. The EXPECT checks do not stop construction: after a malformed section
    // the test goes on and fails further down as well.
    explicit SheetHost(const std::string& section, bool withOptionStore = true)
    {
        EXPECT_TRUE(MakeUiThread());
        EXPECT_TRUE(settings.Load("<viewer_config>" + section + "</viewer_config>"));
        lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&host.properties));
        host.objects[corbant::kGlobalInfoFromServer] = static_cast<IXInfoFromServer*>(&site);
        host.properties.AddProperties(L"2D", &properties);
        if (withOptionStore)
            host.properties.AddProperties(L"OPTION", &option);
        // Init comes after the configuration is loaded and the managers are registered, because
        // the 2D set takes its values from that configuration. Moved further up, it would run
        // before the lookups are in place.
        properties.Init();
        // Message boxes are answered here instead of being shown, so a refused value cannot leave
        // the test waiting for a user. Texts are kept in the order they come, and IDOK is the
        // answer to all of them.
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(text);
            return IDOK;
        });
    }
    ~SheetHost()
    {
        // The hook holds a pointer to this host, so it is taken away before the members it writes
        // to are destroyed.
        CXMsgBox::SetAnswerHook(nullptr);
        // Some tests use a host for its settings alone and never create the sheet, so there may be
        // no window to destroy.
        if (sheet.GetSafeHwnd() != nullptr)
            sheet.DestroyWindow();
    }
    // The page is added before Create, so that its window exists when Create returns; the other
    // helpers need that window to find controls. The sheet is modeless, which lets the test go on
    // while it is open. A failed ASSERT leaves this function only, not the test that called it.
    void Open(CPropertyPage& page)
    {
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION));
        ASSERT_NE(page.GetSafeHwnd(), nullptr);
    }
    // What the sheet's OK does to one page: its values checked and applied, then the set stored.
    bool Ok(CPropertyPage& page)
    {
        // The order is that of a real OK: OnKillActive may refuse the values, and then OnApply is
        // not called. UpdateProperties runs only when both agree, so a refused page leaves the
        // configuration's store counter where it was, which the refusal tests check.
        const bool applied = page.OnKillActive() && page.OnApply();
        if (applied)
            sheet.UpdateProperties();
        return applied;
    }
    // The path is relative to the _2D element, as in "reset/area". The configuration is written
    // out anew on each call, so the answer is its present state. XPath's string() gives empty text
    // for an element that does not exist, so a missing element and an empty one look alike here.
    std::string Stored(const std::string& path)
    {
        return configtest::XPath(settings.Write("settings_pages.xml"), "string(/viewer_config/_2D/" + path + ")");
    }
    HWND Item(CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }
    // This serves radio buttons as well as check boxes.
    bool Checked(CWnd& page, int id) { return ::SendMessageW(Item(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(CWnd& page, int id) { return ::IsWindowEnabled(Item(page, id)) != FALSE; }
    // BM_CLICK acts like a press of the mouse: the button changes its own state and the page gets
    // BN_CLICKED. Setting the check state directly would skip the notification, and with it the
    // page's enabling rules.
    void Click(CWnd& page, int id) { ::SendMessageW(Item(page, id), BM_CLICK, 0, 0); }
    // The result is the zero-based position in the list, not the stored value, and -1 when nothing
    // is selected.
    int Selected(CWnd& page, int id) { return static_cast<int>(::SendMessageW(Item(page, id), CB_GETCURSEL, 0, 0)); }

    // Members are destroyed from last to first. Declared first, the lookups go last, after the
    // sheet, the property set and the settings they point to; the sheet in turn goes before the
    // properties. Keep this order when adding members.
    ScopedLookups lookups;
    configtest::Settings settings;
    plimsortest::Host host;
    plimsortest::OptionProperties option;
    SiteProfile site;
    CV2DProperties properties;
    CXSheetForProperties sheet{L"2D", L"2D", nullptr, 0, 1.0F};
    std::vector<CString> messages;
};

// The overlay page with the modal answers given by the test.
class DemographicPage : public CV2DPageForDemographic {
public:
    // One prepared answer of the layout dialog: the code it ends with and the two names left in
    // its fields.
    struct Names {
        INT_PTR result;
        const wchar_t* modality;
        const wchar_t* layout;
    };
    // Answers are taken from the front, one for each dialog run. An empty queue answers IDCANCEL,
    // so a dialog the test did not expect changes nothing.
    std::deque<Names> layoutAnswers;
    // Set this before anything opens the field dialog: calling an empty std::function throws.
    std::function<INT_PTR(CXDlgDICOMFieldInformation&)> fieldAnswer;
    int confirmAnswer = IDOK;
    CString programFolder;
    std::vector<CString> shownNames;

protected:
    INT_PTR RunLayoutDialog(CV2DDlgDemographicLayoutInformation& dialog) override
    {
        // The names are noted before the answer overwrites them, so this is what the page put into
        // the dialog.
        shownNames.push_back(dialog.m_strModality + L"/" + dialog.m_strLayoutName);
        if (layoutAnswers.empty())
            return IDCANCEL;
        const Names answer = layoutAnswers.front();
        layoutAnswers.pop_front();
        // The names are written whatever the result is. A cancelled answer therefore still carries
        // names, and the page has to ignore them because of the result; the "Add cancelled" step
        // relies on this.
        dialog.m_strModality = answer.modality;
        dialog.m_strLayoutName = answer.layout;
        return answer.result;
    }
    // The answer function gets the dialog itself, so it can read what the page filled in and then
    // change the fields before returning a result.
    INT_PTR RunFieldDialog(CXDlgDICOMFieldInformation& dialog) override { return fieldAnswer(dialog); }
    int Confirm(const CString&) override { return confirmAnswer; }
    CString ProgramFolder() const override { return programFolder; }
};

std::vector<std::string> Rows(DemographicPage& page)
{
    // One text for each row in list order, modality first, for example "CT/Soft". A whole list can
    // then be compared in one check that covers order and count too.
    std::vector<std::string> rows;
    for (int row = 0; row < page.GetList().GetItemCount(); ++row)
        rows.push_back(plimsortest::Narrow(page.GetList().GetItemText(row, 0) + L"/" +
                                           page.GetList().GetItemText(row, 1)));
    return rows;
}

void SelectListRow(DemographicPage& page, int row)
{
    // State and mask are the same pair of bits, so both are switched on. The list control reports
    // the change to its parent, which is how the page learns of the new selection without a mouse
    // click.
    page.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

CString CellText(DemographicPage& page, CV2DPageForDemographic::Corner corner, int row, int col)
{
    CString text;
    page.GetGrid(corner).GetTextOfCell(row, col, text);
    return text;
}

// A cell made current by a press, then the double click as the page sees it.
void DoubleClickCell(DemographicPage& page, CV2DPageForDemographic::Corner corner, int row, int col)
{
    CEXSimpleGrid& grid = page.GetGrid(corner);
    CRect cell;
    // A cell without a rectangle ends this helper only; the caller goes on and its own checks then
    // fail.
    ASSERT_TRUE(grid.GetCellRect(row, col, cell));
    // Mouse messages to a window carry client coordinates packed into one value. The centre of the
    // cell is used, so that the press falls on no border.
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    ::SendMessageW(grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(grid.m_hWnd, WM_LBUTTONUP, 0, at);
    // The double click is handed to PreTranslateMessage directly, since a message sent with
    // SendMessage goes straight to the window procedure and never passes there. The expected TRUE
    // means that the page has dealt with the message itself.
    MSG msg{};
    msg.hwnd = grid.m_hWnd;
    msg.message = WM_LBUTTONDBLCLK;
    msg.lParam = at;
    EXPECT_TRUE(page.PreTranslateMessage(&msg));
}

// The element below dicom_display_v1 names the modality and the one below that the layout, which
// gives DEFAULT/DEFAULT and CT/Soft. A tag is stored as one decimal number with the group in the
// upper 16 bits: 1048592 is 0x00100010, which the first grid cell shows as "Patient's Name".
// Semicolons separate the fields of a slot.
const char kTwoLayouts[] =
    "<_2D><dicom_display_v1><DEFAULT><DEFAULT><dicom_lt>1048592;;;;;;;0;0/</dicom_lt></DEFAULT></DEFAULT>"
    "<CT><Soft><dicom_lt>2097171;;;No. ;;;;0;0/</dicom_lt></Soft></CT></dicom_display_v1></_2D>";

std::string ReadText(const fs::path& file)
{
    // Binary mode keeps the bytes as they are, so two readings compare equal only if the file was
    // not rewritten in another form. A file that cannot be opened reads as empty text.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace settingspagestest

using settingspagestest::SheetHost;

TEST(SettingsPages, ResetPageShowsTheStoredFlagsAndWritesThemBack)
{
    // The first case has no reset element at all and shows the defaults, all on. In the last,
    // "abc" reads as 0 and clears the box, while an empty element and the two missing ones keep
    // the default 1.
    const struct {
        const char* reset;
        bool windowing, area, annotation, filter;
    } cases[] = {
        {"", true, true, true, true},
        {"<reset><windowing>0</windowing><area>1</area><annotation>0</annotation><filter>1</filter></reset>", false,
         true, false, true},
        {"<reset><windowing>abc</windowing><filter></filter></reset>", false, true, true, true},
    };
    for (const auto& c : cases) {
        SheetHost host(std::string("<_2D>") + c.reset + "</_2D>");
        CV2DPageForResetProperty page(L"Reset");
        host.Open(page);
        using P = CV2DPageForResetProperty;
        EXPECT_EQ(host.Checked(page, P::kWindowing), c.windowing) << c.reset;
        EXPECT_EQ(host.Checked(page, P::kArea), c.area) << c.reset;
        EXPECT_EQ(host.Checked(page, P::kAnnotation), c.annotation) << c.reset;
        EXPECT_EQ(host.Checked(page, P::kFilter), c.filter) << c.reset;
        // One flag is changed and three are left alone. The checks below expect windowing reversed
        // and the others written out, including those that had no element before: in the first
        // case area is stored as "1".
        host.Click(page, P::kWindowing);
        ASSERT_TRUE(host.Ok(page));
        EXPECT_EQ(host.Stored("reset/windowing"), c.windowing ? "0" : "1") << c.reset;
        EXPECT_EQ(host.Stored("reset/area"), c.area ? "1" : "0") << c.reset;
        EXPECT_EQ(host.Stored("reset/annotation"), c.annotation ? "1" : "0") << c.reset;
        EXPECT_EQ(host.Stored("reset/filter"), c.filter ? "1" : "0") << c.reset;
    }
}

TEST(SettingsPages, CommonPageRowsAreShownAndWrittenBackAndOutOfListWidthsTakeTheDefault)
{
    using P = CV2DPageForCommonProperty;
    // The values are a mix of ordinary ones, one outside its list (outline_width 99), and several
    // settings left out to see their defaults.
    SheetHost host("<_2D><display><windowing>0</windowing><scalebar>1</scalebar><overlay>0</overlay>"
                   "<ignore_padding_value>0</ignore_padding_value><pageindicator>1</pageindicator>"
                   "<display_page_mid>CT</display_page_mid></display><capture_option><zoom>0</zoom>"
                   "</capture_option><option><outline_width>99</outline_width><glass_size>300</glass_size>"
                   "<zoom_offset>1.5</zoom_offset><voi>1</voi></option><save_option><inverse>0</inverse>"
                   "</save_option></_2D>");
    P page(L"Common1");
    host.Open(page);
    // The bare ids are paired with their keys in the row table of the next page test: 4015 is
    // display/windowing, 4002 scalebar, 30316 pageindicator, 30315 option/voi, 30348
    // capture_option/zoom and 30292 save_option/inverse.
    EXPECT_FALSE(host.Checked(page, 4015));
    EXPECT_TRUE(host.Checked(page, 4002));
    EXPECT_TRUE(host.Checked(page, 30316));
    EXPECT_TRUE(host.Checked(page, 30315));
    EXPECT_FALSE(host.Checked(page, 30348));
    EXPECT_FALSE(host.Checked(page, 30292));
    // The box is hidden here, yet the stored 0 behind it has to come back as 0 after OK, as the
    // list of written values checks.
    EXPECT_FALSE(::IsWindowVisible(host.Item(page, P::kIgnorePadding)));
    EXPECT_FALSE(host.Enabled(page, P::kFirstEdit));
    EXPECT_EQ(host.Selected(page, P::kOutlineWidth), 1) << "99 is no width: the default 2 is chosen";
    wchar_t text[64] = L"";
    ::GetWindowTextW(host.Item(page, P::kMiddleEdit), text, 64);
    EXPECT_STREQ(text, L"CT");
    ::GetWindowTextW(host.Item(page, P::kGlassSize), text, 64);
    EXPECT_STREQ(text, L"300");

    // The scale bar was on, so this click turns it off. Before OK the middle list also gets a
    // blank, which must be dropped ("CT, MR" becomes "CT,MR"), and the last list gets a lower-case
    // "ct", which must not count as the same modality as "CT".
    host.Click(page, 4002);
    ::SetWindowTextW(host.Item(page, P::kMiddleEdit), L"CT, MR");
    ::SetWindowTextW(host.Item(page, P::kLastEdit), L"ct,US");
    ASSERT_TRUE(host.Ok(page));
    EXPECT_TRUE(host.messages.empty());
    // Some values differ from the input on purpose: 99 has become the default width 2, 1.5 is
    // written with six decimals, and outline_color, absent from the section, is stored with its
    // default. The overlay flag has no edit here and must survive as 0.
    const struct {
        const char* path;
        const char* value;
    } written[] = {
        {"display/windowing", "0"},          {"display/scalebar", "0"},
        {"display/overlay", "0"},            {"display/ignore_padding_value", "0"},
        {"display/pageindicator", "1"},      {"display/display_page_mid", "CT,MR"},
        {"display/display_page_last", "ct,US"}, {"capture_option/zoom", "0"},
        {"option/outline_width", "2"},       {"option/glass_size", "300"},
        {"option/zoom_offset", "1.500000"},  {"option/voi", "1"},
        {"option/outline_color", "65535"},   {"save_option/inverse", "0"},
    };
    for (const auto& w : written)
        EXPECT_EQ(host.Stored(w.path), w.value) << w.path;
}

namespace settingspagestest {

// One stored setting: its element below _2D, a value other than its default, and how the page
// shows it (a check box, a drop list's entry or a radio button; 0: no control shows it).
struct Row {
    const char* group;
    const char* key;
    const char* value;
    int control;
    // List means that the stored value is itself the position in the drop list. Outline width does
    // not fit this, since width 5 is at position 4, so its row is None and the test checks the
    // selection separately. For Radio the control is the button that belongs to the stored value.
    enum Kind { None, Check, List, Radio } kind;
};

// Rows of one group may be scattered through the table; collecting them in a map gives one element
// for each group, with its keys in table order. The groups themselves come out sorted by name.
// Values are inserted as they are, so they must not contain characters that XML reserves.
std::string SectionOf(const std::vector<Row>& rows)
{
    std::map<std::string, std::string> groups;
    for (const Row& row : rows)
        groups[row.group] += std::string("<") + row.key + ">" + row.value + "</" + row.key + ">";
    std::string section = "<_2D>";
    for (const auto& [group, keys] : groups)
        section += "<" + group + ">" + keys + "</" + group + ">";
    return section + "</_2D>";
}

// Every row shown as stored, and written back unchanged by an OK without edits.
void ExpectRoundTrip(SheetHost& host, CPropertyPage& page, const std::vector<Row>& rows)
{
    // The page must already be open in the host. Values have to be spelled the way the page writes
    // them, because the second loop compares text: a zoom offset given as "3" would come back as
    // "3.000000" and fail. List rows need a number, since std::stoi throws on anything else.
    for (const Row& row : rows) {
        const std::string where = std::string(row.group) + "/" + row.key;
        if (row.kind == Row::Check) {
            EXPECT_EQ(host.Checked(page, row.control), std::string(row.value) != "0") << where;
        } else if (row.kind == Row::List) {
            EXPECT_EQ(host.Selected(page, row.control), std::stoi(row.value)) << where;
        } else if (row.kind == Row::Radio) {
            EXPECT_TRUE(host.Checked(page, row.control)) << where;
        }
    }
    // If the page refuses its own stored values, the comparison below is skipped, because nothing
    // would have been stored.
    ASSERT_TRUE(host.Ok(page));
    for (const Row& row : rows)
        EXPECT_EQ(host.Stored(std::string(row.group) + "/" + row.key), row.value) << row.group << "/" << row.key;
}

} // namespace settingspagestest

TEST(SettingsPages, EveryRowOfTheDisplayAndMousePagesIsShownAndWrittenBack)
{
    using R = settingspagestest::Row;
    // The two modality lists must have no entry in common, or the page refuses the OK and the
    // round trip cannot finish. CT against MR,US meets that.
    const std::vector<R> display = {
        {"display", "windowing", "0", 4015, R::Check},        {"display", "zoom", "0", 4001, R::Check},
        {"display", "scalebar", "0", 4002, R::Check},         {"display", "annotation", "0", 4005, R::Check},
        {"display", "demographic", "0", 4006, R::Check},      {"display", "ignore_padding_value", "0", 30355, R::Check},
        {"display", "overlay", "0", 0, R::None},              {"display", "pageindicator", "1", 30316, R::Check},
        {"display", "display_page_mid", "CT", 0, R::None},    {"display", "display_page_last", "MR,US", 0, R::None},
        {"option", "outline_width", "5", 30272, R::None},     {"option", "outline_color", "255", 0, R::None},
        {"option", "cross_outline_color", "65280", 0, R::None}, {"option", "fit_shutter", "1", 30314, R::Check},
        {"option", "voi", "1", 30315, R::Check},              {"option", "smart_zoom", "0", 4016, R::Check},
        {"option", "glass_size", "150", 0, R::None},          {"option", "zoom_offset", "3.000000", 0, R::None},
        {"capture_option", "windowing", "0", 30344, R::Check}, {"capture_option", "zoom", "0", 30348, R::Check},
        {"capture_option", "scale_bar", "0", 30346, R::Check}, {"capture_option", "annotation", "0", 30345, R::Check},
        {"capture_option", "demographic", "0", 30347, R::Check}, {"save_option", "windowing", "0", 30287, R::Check},
        {"save_option", "calibration", "0", 30288, R::Check}, {"save_option", "ordinal", "0", 30289, R::Check},
        {"save_option", "annotation_shutter", "0", 30290, R::Check}, {"save_option", "rotation_flip", "0", 30291, R::Check},
        {"save_option", "inverse", "0", 30292, R::Check},     {"save_option", "confirm_dlg", "0", 30286, R::Check},
    };
    {
        // The block ends this host and its page before the second host is made, so the two never
        // share the lookups or the message hook.
        SheetHost host(settingspagestest::SectionOf(display));
        CV2DPageForCommonProperty page(L"Common1");
        host.Open(page);
        // The stored width 5 is the fifth entry, at position 4.
        EXPECT_EQ(host.Selected(page, CV2DPageForCommonProperty::kOutlineWidth), 4);
        settingspagestest::ExpectRoundTrip(host, page, display);
    }
    // With rbutton_mode 1 the two windowing direction lists are greyed, as the enabling test
    // shows, but their values 3 and 0 must still be shown and written back. Greying a control must
    // not lose its setting.
    const std::vector<R> mouse = {
        {"rbutton", "rbutton_mode", "1", 4018, R::Radio},
        {"rbutton", "rbutton_windowing_vertical", "3", CV2DPageForCommonProperty2::kVertical, R::List},
        {"rbutton", "rbutton_windowing_horizontal", "0", CV2DPageForCommonProperty2::kHorizontal, R::List},
        {"rbutton", "rbutton_opposite_pan_zoom", "1", 30363, R::Check},
        {"lrbutton", "lrbutton_mode", "3", 30362, R::Radio},
        {"display", "scroll", "0", 4008, R::Check},
        {"display", "wheel_scroll_level", "1", CV2DPageForCommonProperty2::kWheel, R::List},
        {"display", "scroll_level", "2", CV2DPageForCommonProperty2::kShift, R::List},
        {"display", "scroll_zoom_rate", "3", CV2DPageForCommonProperty2::kZoomRate, R::List},
        {"display", "scroll_pan_mode", "1", CV2DPageForCommonProperty2::kPanWheel, R::List},
        {"display", "autoscroll_mode", "0", 4020, R::Radio},
        {"display", "autoscroll", "2", 0, R::None},
        {"display", "cine_speed", "30", 0, R::None},
        {"display", "cineplay_mode", "1", CV2DPageForCommonProperty2::kCineMode, R::List},
        {"display", "sync_all", "0", 4022, R::Check},
        {"display", "click_or_wheel_sync", "1", 30351, R::Check},
        {"display", "use_dot_line", "1", 30354, R::Check},
        {"display", "lock_sync_other_exam", "1", 30353, R::Check},
    };
    SheetHost host(settingspagestest::SectionOf(mouse));
    CV2DPageForCommonProperty2 page(L"Common2");
    host.Open(page);
    // The rows store autoscroll_mode 0, the value the dragging button writes.
    EXPECT_FALSE(host.Enabled(page, CV2DPageForCommonProperty2::kAutoSpeed)) << "dragging mode greys the speed";
    settingspagestest::ExpectRoundTrip(host, page, mouse);
}

TEST(SettingsPages, CommonPageRefusesAModalityInBothListsAndTextInTheGlassFields)
{
    // A width the list does not hold selects the default, so that applying stores 2, not 0.
    for (const char* width : {"0", "21", "abc", "-3"}) {
        SheetHost host(std::string("<_2D><option><outline_width>") + width + "</outline_width></option></_2D>");
        CV2DPageForCommonProperty page(L"Common1");
        host.Open(page);
        EXPECT_EQ(host.Selected(page, CV2DPageForCommonProperty::kOutlineWidth), 1) << width;
        ASSERT_TRUE(host.Ok(page));
        EXPECT_EQ(host.Stored("option/outline_width"), "2") << width;
    }

    using P = CV2DPageForCommonProperty;
    // The expected results settle three points: case counts, so "CT" and "ct" differ; blanks
    // inside a name are removed, so "C T" equals "CT"; and an empty entry between commas counts as
    // an entry, so "CT,,MR" and "US,," share the empty one. A single comma at the end adds no
    // entry, so "CT," and "MR," share nothing.
    const struct {
        const wchar_t *middle, *last;
        bool shared;
    } lists[] = {{L"CT,MR", L"MR", true},   {L"CT", L"ct", false}, {L"CT,,MR", L"US,,", true},
                 {L"", L"CT", false},       {L"C T", L"CT", true}, {L"CT,", L"MR,", false}};
    for (const auto& l : lists)
        EXPECT_EQ(P::ShareModality(P::CleanModalityList(l.middle), P::CleanModalityList(l.last)), l.shared)
            << CStringA(l.middle).GetString() << " | " << CStringA(l.last).GetString();

    SheetHost host("<_2D/>");
    P page(L"Common1");
    host.Open(page);
    // The count is taken after the page is open, so that only what the two refused OKs do could
    // change it.
    const int stores = host.settings.stores;
    ::SetWindowTextW(host.Item(page, P::kMiddleEdit), L"CT,MR");
    ::SetWindowTextW(host.Item(page, P::kLastEdit), L"MR");
    // MR is in both lists, so the page must stop before storing and show exactly one message.
    EXPECT_FALSE(host.Ok(page));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], L"Modality Duplicate.\r\n");
    EXPECT_EQ(host.settings.stores, stores) << "nothing written";
    ::SetWindowTextW(host.Item(page, P::kLastEdit), L"");
    ::SetWindowTextW(host.Item(page, P::kZoomOffset), L"two");
    // The last list was emptied first, which removes the duplicate. The refusal here can then come
    // only from the text "two" in a number field.
    EXPECT_FALSE(host.Ok(page));
    EXPECT_EQ(host.settings.stores, stores);
}

TEST(SettingsPages, MousePageEnablingRulesAndItsListsWithAndWithoutTheOptionStore)
{
    using P = CV2DPageForCommonProperty2;
    // Only mode 2 enables the direction lists. The value 99 belongs to no button and behaves like
    // mode 2, so it ends up on the default rather than with nothing chosen.
    const struct {
        int mode;
        bool directions;
    } modes[] = {{0, false}, {1, false}, {2, true}, {3, false}, {99, true}};
    for (const auto& m : modes) {
        SheetHost host("<_2D><rbutton><rbutton_mode>" + std::to_string(m.mode) + "</rbutton_mode></rbutton></_2D>");
        P page(L"Common2");
        host.Open(page);
        EXPECT_EQ(host.Enabled(page, P::kVertical), m.directions) << m.mode;
        EXPECT_EQ(host.Enabled(page, P::kHorizontal), m.directions) << m.mode;
    }

    // Three kinds of bad input are covered: numbers that are no entry of their list (99 and 7),
    // which fall back to the default entry, and text, which reads as 0. The scroll level 3 is
    // valid and must stay.
    SheetHost host("<_2D><display><wheel_scroll_level>99</wheel_scroll_level><scroll_level>3</scroll_level>"
                   "<scroll_zoom_rate>abc</scroll_zoom_rate><autoscroll_mode>1</autoscroll_mode>"
                   "<cine_speed>30</cine_speed></display><rbutton><rbutton_windowing_vertical>7"
                   "</rbutton_windowing_vertical></rbutton></_2D>");
    P page(L"Common2");
    host.Open(page);
    EXPECT_EQ(host.Selected(page, P::kWheel), 2) << "99 is no entry: the default";
    EXPECT_EQ(host.Selected(page, P::kShift), 3);
    EXPECT_EQ(host.Selected(page, P::kZoomRate), 0) << "text reads as 0";
    EXPECT_EQ(host.Selected(page, P::kVertical), 1);
    EXPECT_TRUE(host.Enabled(page, P::kAutoSpeed));
    // The click has two effects checked here: the speed is greyed at once, and after OK
    // autoscroll_mode is stored as 0 instead of the 1 it was loaded with.
    host.Click(page, P::kDragging);
    EXPECT_FALSE(host.Enabled(page, P::kAutoSpeed));
    // The pan button greys the directions and the windowing button brings them back, so the rule
    // follows the clicks and not just the value at opening. The last click also decides the stored
    // mode, 2.
    host.Click(page, P::kRightPan);
    EXPECT_FALSE(host.Enabled(page, P::kVertical));
    host.Click(page, P::kRightWindowing);
    EXPECT_TRUE(host.Enabled(page, P::kVertical));
    ASSERT_TRUE(host.Ok(page));
    // The corrected selections are what gets stored: 99 has become 2, and the vertical direction 7
    // has become 1 further down.
    EXPECT_EQ(host.Stored("display/wheel_scroll_level"), "2");
    EXPECT_EQ(host.Stored("display/scroll_level"), "3");
    EXPECT_EQ(host.Stored("display/autoscroll_mode"), "0");
    EXPECT_EQ(host.Stored("display/cine_speed"), "30");
    EXPECT_EQ(host.Stored("rbutton/rbutton_mode"), "2");
    EXPECT_EQ(host.Stored("rbutton/rbutton_windowing_vertical"), "1");

    // Without the option store only the five lists are read and stored, and the sheet is still
    // marked, so that they reach the configuration.
    SheetHost bare("<_2D><display><scroll_level>1</scroll_level><cine_speed>30</cine_speed></display>"
                   "<rbutton><rbutton_mode>0</rbutton_mode></rbutton></_2D>", false);
    P plain(L"Common2");
    bare.Open(plain);
    EXPECT_EQ(bare.Selected(plain, P::kShift), 1);
    ::SendMessageW(bare.Item(plain, P::kShift), CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends no selection notice to the page, so the new entry reaches the
    // configuration only if the page reads the list while applying.
    ASSERT_TRUE(bare.Ok(plain));
    EXPECT_EQ(bare.Stored("display/scroll_level"), "2");
    // These two are not among the five lists, so they must keep their loaded values and not be
    // overwritten by defaults.
    EXPECT_EQ(bare.Stored("display/cine_speed"), "30");
    EXPECT_EQ(bare.Stored("rbutton/rbutton_mode"), "0");
}

TEST(SettingsPages, LayoutNamesAreCheckedAndAnExistingLayoutKeepsTheDialogOpen)
{
    using D = CV2DDlgDemographicLayoutInformation;
    // Blanks at both ends are taken off before the check, so " CT " is accepted, " 3D" still
    // begins with a digit and is refused, and a name of blanks only counts as empty. Digits after
    // the first character are allowed, as in MR2.
    const struct {
        const wchar_t* name;
        bool valid;
    } names[] = {{L"CT", true}, {L" CT ", true}, {L"3D", false}, {L" 3D", false}, {L"", false}, {L"   ", false},
                 {L"MR2", true}, {L"a\\b", true}};
    for (const auto& n : names)
        EXPECT_EQ(D::IsValidName(n.name), n.valid) << CStringA(n.name).GetString();

    SheetHost host(settingspagestest::kTwoLayouts);
    // This dialog really runs, so the real window system replaces the current one for the length
    // of the call. The previous one is put back right after it, before the checks.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    D dialog(nullptr);
    // The dialog compares new names with this model, which already holds CT/Soft.
    dialog.SetModel(&host.properties);
    // The starting values are the opposite of what is expected. If the delayed function never ran,
    // all three checks would fail instead of passing by accident.
    bool okAtFirst = true, okWithBoth = false, stayed = false;
    // This is set up before the modal call, because that call does not return until the dialog
    // closes. The function runs from the dialog's own message loop, when m_hWnd is valid. It must
    // end the dialog, or the test would wait forever; the accepted second OK does that.
    RunOnUiThreadAfter(50, [&] {
        HWND h = dialog.m_hWnd;
        okAtFirst = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
        ::SetWindowTextW(::GetDlgItem(h, D::kModalityEdit), L"CT");
        ::SetWindowTextW(::GetDlgItem(h, D::kLayoutEdit), L"Soft");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(D::kLayoutEdit, EN_CHANGE), 0);
        // Both fields are filled by now, and the EN_CHANGE sent above makes the dialog decide anew
        // whether OK is allowed.
        okWithBoth = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The first OK named the existing CT/Soft, so the dialog must still be open. Changing only
        // the layout to Bone makes the pair new, and the second OK closes it.
        stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        ::SetWindowTextW(::GetDlgItem(h, D::kLayoutEdit), L"Bone");
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okWithBoth);
    EXPECT_TRUE(stayed) << "CT already has Soft";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_strModality, L"CT");
    EXPECT_EQ(dialog.m_strLayoutName, L"Bone");
}

TEST(SettingsPages, OverlayLayoutsAreEditedOnACopyThatOnlyApplyPutsBack)
{
    using P = CV2DPageForDemographic;
    using Row = std::vector<std::string>;
    SheetHost host(settingspagestest::kTwoLayouts);
    settingspagestest::DemographicPage page;
    host.Open(page);
    ASSERT_EQ(settingspagestest::Rows(page), (Row{"DEFAULT/DEFAULT", "CT/Soft"}));
    // The size and position 7 pin the order of the field list, not just its content.
    EXPECT_EQ(page.GetFieldList().size(), 117u);
    EXPECT_EQ(page.GetFieldList()[7].GetTagName(), L"Content Time");
    // A tag without a name is shown by its two halves in hexadecimal without leading zeros:
    // 0x00091001 splits into group 0x0009 and element 0x1001.
    EXPECT_EQ(page.GetDcmNameByTag(0x00091001u), L"(0x9, 0x1001)");
    EXPECT_EQ(page.GetDcmNameByTag(corbant::kTagFieldOfView), L"Field of View");
    EXPECT_EQ(page.GetDcmNameByTag(0x00700080u), L"Content Lable");
    EXPECT_EQ(settingspagestest::CellText(page, P::kTopLeft, 0, 0), L"Patient's Name");
    for (auto corner : {P::kTopLeft, P::kTopRight, P::kBottomLeft, P::kBottomRight}) {
        EXPECT_EQ(page.GetGrid(corner).GetCountOfRow(), 9);
        EXPECT_EQ(page.GetGrid(corner).GetCountOfCol(), 3);
    }
    EXPECT_FALSE(::IsWindowEnabled(page.GetGrid(P::kBottomRight).m_hWnd));
    // Opening the page and filling its lists must not count as a change.
    EXPECT_EQ(host.sheet.IsChanged(), 0);

    // Each step: the row selected, the button, the dialog's answers and the rows after it.
    const struct {
        const char* what;
        int row;
        void (P::*action)();
        std::vector<settingspagestest::DemographicPage::Names> answers;
        Row rows;
    } steps[] = {
        {"DEFAULT cannot be edited", 0, &P::OnEditLayout, {{IDOK, L"MR", L"X"}}, {"DEFAULT/DEFAULT", "CT/Soft"}},
        {"nor removed", 0, &P::OnRemove, {}, {"DEFAULT/DEFAULT", "CT/Soft"}},
        {"Add", 0, &P::OnAdd, {{IDOK, L"CT", L"Bone"}}, {"DEFAULT/DEFAULT", "CT/Soft", "CT/Bone"}},
        {"Add cancelled", 0, &P::OnAdd, {{IDCANCEL, L"US", L"A"}}, {"DEFAULT/DEFAULT", "CT/Soft", "CT/Bone"}},
        {"Edit moves Soft to MR", 1, &P::OnEditLayout, {{IDOK, L"MR", L"Soft"}},
         {"DEFAULT/DEFAULT", "MR/Soft", "CT/Bone"}},
        {"DEFAULT can be copied", 0, &P::OnCopyLayout, {{IDOK, L"US", L"Plain"}},
         {"DEFAULT/DEFAULT", "MR/Soft", "CT/Bone", "US/Plain"}},
        {"the last layout of CT goes", 2, &P::OnRemove, {}, {"DEFAULT/DEFAULT", "MR/Soft", "US/Plain"}},
    };
    for (const auto& step : steps) {
        settingspagestest::SelectListRow(page, step.row);
        // The queue is replaced, not added to. A step the page refuses without running the dialog
        // leaves its answer behind, and that answer must not be given to the next step.
        page.layoutAnswers.assign(step.answers.begin(), step.answers.end());
        (page.*step.action)();
        EXPECT_EQ(settingspagestest::Rows(page), step.rows) << step.what;
    }
    EXPECT_EQ(host.sheet.IsChanged(), 1) << "the changes are reported to the sheet";
    EXPECT_EQ(page.Model()->GetModality4Demographic(L"CT"), nullptr) << "an emptied modality is removed";
    EXPECT_EQ(settingspagestest::CellText(page, P::kTopLeft, 0, 0), L"") << "the grids are empty after Remove";
    EXPECT_NE(host.properties.GetModality4Demographic(L"CT"), nullptr) << "the settings object is untouched";
    EXPECT_EQ(host.properties.GetModality4Demographic(L"US"), nullptr);

    // Double clicks on the grid edit the selected layout's slot; separators are refused.
    settingspagestest::SelectListRow(page, 1);
    // The three edits hit the same slot, so each shown pair is what the edit before it stored. The
    // group "0xZZ" reads as 0 and gives 0x00000010. The third edit has a semicolon in its prefix,
    // the character that separates the fields of a stored slot, so it is refused and the slot
    // keeps the value of the second.
    const struct {
        const wchar_t *group, *element, *prefix;
        std::uint32_t stored;
        const wchar_t *text, *shown;
    } fields[] = {{L"0x0009", L"0x1001", L"P ", 0x00091001u, L"(0x9, 0x1001)", L"0x0000/0x0000"},
                  {L"0xZZ", L"0x0010", L"", 0x00000010u, L"(0x0, 0x10)", L"0x0009/0x1001"},
                  {L"0x0010", L"0x0010", L"a;b", 0x00000010u, L"(0x0, 0x10)", L"0x0000/0x0010"}};
    for (const auto& f : fields) {
        CString shownGroup;
        // The function captures the loop's variables by reference. That holds because it is called
        // during the double click below and replaced in the next round before another one.
        page.fieldAnswer = [&](CXDlgDICOMFieldInformation& dialog) {
            shownGroup = dialog.m_strGroupCode + L"/" + dialog.m_strElementCode;
            dialog.m_strGroupCode = f.group;
            dialog.m_strElementCode = f.element;
            dialog.m_strPrefix = f.prefix;
            return static_cast<INT_PTR>(IDOK);
        };
        settingspagestest::DoubleClickCell(page, P::kTopRight, 1, 2);
        const SLayout4Demographic* soft = page.Model()->GetModality4Demographic(L"MR")->GetLayout4Demographic(L"Soft");
        // A grid's slots are numbered row by row with three columns, so row 1, column 2 is slot 1
        // * 3 + 2 = 5.
        EXPECT_EQ(soft->m_topRight[5].m_tag, f.stored) << CStringA(f.group).GetString();
        EXPECT_EQ(settingspagestest::CellText(page, P::kTopRight, 1, 2), f.text);
        EXPECT_EQ(shownGroup, f.shown) << "the dialog gets the cell's codes";
    }
    // The count covers the whole test so far: the refused steps on DEFAULT have put up no message
    // of this kind either.
    EXPECT_EQ(host.messages.size(), 1u) << "the prefix with a separator is refused with a message";

    // "Copy to Pelidor" takes the edits just made, not a stored user profile.
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "page_copy";
    const std::filesystem::path disc = folder / "Ravelin/Dovrane/Pelidor/SYSTEM_PROFILE.xml";
    std::filesystem::create_directories(disc.parent_path());
    // The stream is a temporary and is closed at the end of the statement, so the whole profile is
    // on disk before the page reads it. The overlay element starts out empty.
    std::ofstream(disc) << "<worklist><response_ex><response Id=\"13\"><value><component><viewer_config><_2D>"
                           "<dicom_display_v1/></_2D></viewer_config></component></value></response></response_ex>"
                           "</worklist>";
    page.programFolder = CString(folder.wstring().c_str());
    page.OnCopyToDisc();
    // US/Plain exists only in the page's copy at this point, since nothing has been applied yet.
    // Finding it in the profile, and CT gone, shows that the copy is the source.
    EXPECT_EQ(configtest::XPath(disc, "count(//dicom_display_v1/US/Plain)"), "1");
    EXPECT_EQ(configtest::XPath(disc, "count(//dicom_display_v1/CT)"), "0");
    std::filesystem::remove_all(folder);

    // Only now does the copy go back into the settings object: US, checked as absent there
    // earlier, must be found after this.
    ASSERT_TRUE(host.Ok(page));
    EXPECT_NE(host.properties.GetModality4Demographic(L"US"), nullptr);
    const std::filesystem::path written = host.settings.Write("settings_pages_overlay.xml");
    EXPECT_EQ(configtest::XPath(written, "count(/viewer_config/_2D/dicom_display_v1/MR/Soft)"), "1");
    EXPECT_EQ(configtest::XPath(written, "count(/viewer_config/_2D/dicom_display_v1/CT)"), "0");
    EXPECT_EQ(configtest::XPath(written, "count(/viewer_config/_2D/dicom_display_v1/US/Plain)"), "1");
}

TEST(SettingsPages, OverlayCopyFillsOnlyAMatchingDiscProfileBelowTheProgramFolder)
{
    namespace c = v2doverlaycopy;
    namespace fs = std::filesystem;
    // The program folder is one level below root, so that a file written above or beside it still
    // falls within the tree the test searches.
    const fs::path root = fs::path(PELIDOR_TEST_TMP) / "overlay_copy";
    const fs::path folder = root / "program";
    const fs::path disc = folder / "Ravelin/Dovrane/Pelidor";
    const fs::path target = disc / "SYSTEM_PROFILE.xml";
    // Each call builds the tree from nothing, so no case sees what an earlier one left. The
    // response with id 12 comes first and must be passed over. The kept attribute and the old
    // child show that the overlay's children are replaced while the element itself stays.
    auto write = [&](const std::string& attribute, const char* overlay = "dicom_display_v1") {
        fs::remove_all(root);
        fs::create_directories(disc);
        std::ofstream(target) << "<worklist><response_ex><response id=\"12\"/><response " << attribute
                              << "><value><component><viewer_config><_2D><" << overlay << " kept=\"yes\">"
                              << "<old/></" << overlay << "></_2D></viewer_config></component></value></response>"
                                 "</response_ex></worklist>";
    };
    // The id is compared as text, so "013" does not match 13, but ID is accepted as well as id. Of
    // the user names, "../x" ends in a usable part and is accepted, while "x/..", a backslash and
    // an empty name are refused.
    const struct {
        const char* attribute;
        const wchar_t* user;
        bool readOnly;
        c::CopyResult result;
    } cases[] = {
        {"id=\"13\"", L"site/reader", false, c::CopyResult::Copied},
        {"ID=\"13\"", L"reader", true, c::CopyResult::Copied},
        {"id=\"013\"", L"reader", false, c::CopyResult::NoTarget},
        {"id=\"14\"", L"reader", false, c::CopyResult::NoTarget},
        {"id=\"13\"", L"../x", false, c::CopyResult::Copied},
        {"id=\"13\"", L"a\\b", false, c::CopyResult::BadUserText},
        {"id=\"13\"", L"", false, c::CopyResult::BadUserText},
        {"id=\"13\"", L"x/..", false, c::CopyResult::BadUserText},
    };
    for (const auto& k : cases) {
        SheetHost host(settingspagestest::kTwoLayouts);
        host.site.user = k.user;
        write(k.attribute);
        if (k.readOnly)
            ::chmod(target.c_str(), 0444);
        // The text is read just before the call, so a refused copy can be compared byte for byte.
        const std::string before = settingspagestest::ReadText(target);
        EXPECT_EQ(c::CopyOverlayToDiscProfile(&host.properties, CString(folder.wstring().c_str())), k.result)
            << k.attribute << " " << CStringA(k.user).GetString();
        // The two expected children are the modalities DEFAULT and CT of the configuration. A
        // leftover old element would make it three.
        const std::string answer = configtest::XPath(
            target, "count(//response[@id='13' or @ID='13']//dicom_display_v1/*)");
        if (k.result == c::CopyResult::Copied) {
            EXPECT_EQ(answer, "2") << k.attribute;
            EXPECT_EQ(configtest::XPath(target, "count(//dicom_display_v1/old)"), "0");
            EXPECT_EQ(configtest::XPath(target, "string(//dicom_display_v1/@kept)"), "yes");
        } else {
            EXPECT_EQ(settingspagestest::ReadText(target), before) << k.attribute;
        }
        if (k.readOnly) {
            // The copy has to write a read-only file and then restore its state. The mask 0222
            // covers the write bits of owner, group and others, so none of them may be left on.
            struct stat status {};
            ASSERT_EQ(::stat(target.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0222, 0u) << "read-only again";
            ::chmod(target.c_str(), 0644);
        }
        // The search covers the whole root and counts files only, not folders, so a temporary or
        // backup file left anywhere in the tree would raise the count above one.
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u) << "nothing written beside the profile";
    }
    // A missing or malformed profile, and a missing folder, are left as they are.
    {
        SheetHost host(settingspagestest::kTwoLayouts);
        // The profile is well formed and has the right id, but its overlay element carries another
        // name.
        write("id=\"13\"", "dicom_display_v2");
        const std::string before = settingspagestest::ReadText(target);
        EXPECT_EQ(c::CopyOverlayToDiscProfile(&host.properties, CString(folder.wstring().c_str())),
                  c::CopyResult::NoTarget);
        EXPECT_EQ(settingspagestest::ReadText(target), before) << "a profile without the overlay element";
    }
    // In turn: elements left open, an empty file, no XML at all, and XML with the wrong root. The
    // tree is built first and only the profile's text is then replaced, so nothing but the content
    // can cause the result.
    for (const char* text : {"<worklist><response_ex>", "", "not xml", "<root><worklist/></root>"}) {
        SheetHost host(settingspagestest::kTwoLayouts);
        write("id=\"13\"");
        std::ofstream(target) << text;
        EXPECT_EQ(c::CopyOverlayToDiscProfile(&host.properties, CString(folder.wstring().c_str())),
                  c::CopyResult::NoTarget);
        EXPECT_EQ(settingspagestest::ReadText(target), text);
    }
    SheetHost host(settingspagestest::kTwoLayouts);
    EXPECT_EQ(c::CopyOverlayToDiscProfile(&host.properties, CString((root / "none").wstring().c_str())),
              c::CopyResult::NoTarget);
    // The profile still holds the last malformed text from the loop, which alone would give
    // NoTarget. NoSettings therefore also shows that the missing settings object is reported
    // first.
    EXPECT_EQ(c::CopyOverlayToDiscProfile(nullptr, CString(folder.wstring().c_str())), c::CopyResult::NoSettings);
    fs::remove_all(root);
}

TEST(SettingsPages, TheSheetListsEachPageByTheTitleItWasGiven)
{
    SheetHost host("<_2D/>");
    CV2DPageForCommonProperty common(L"Common1");
    CV2DPageForCommonProperty2 common2(L"Common2");
    CV2DPageForResetProperty reset(L"Reset");
    // This page is only asked for its caption and is not added to the sheet, which is why four
    // rows are expected below and not five.
    CV2DPageForDemographic untitled;
    EXPECT_EQ(untitled.GetCaption(), L"Demographic Info") << "without a title the template's caption";
    CV2DPageForDemographic titled(L"DICOM Display");
    EXPECT_EQ(titled.GetCaption(), L"DICOM Display");
    // The pages are added in another order than they are declared, and the list has to follow the
    // order of adding. The list type is spelled out because the pointers have different types and
    // none could be deduced.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&titled, &common, &common2, &reset})
        host.sheet.AddPage(page);
    ASSERT_TRUE(host.sheet.Create(nullptr, WS_POPUP | WS_CAPTION));
    CEXListCtrl& list = host.sheet.GetPageList();
    ASSERT_EQ(list.GetItemCount(), 4);
    const wchar_t* expected[] = {L"DICOM Display", L"Common1", L"Common2", L"Reset"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetItemText(i, 0), CString(expected[i])) << i;
}

// Each label of the two common pages shows its whole text on one line (the themed labels draw
// one line) and stays clear of the control right of it; check and radio texts leave room for
// their box.
TEST(SettingsPages, CommonPageLabelsFitTheirControls)
{
    // The box value is the width in pixels added to the text for the button's own mark; it is 0
    // for plain labels. The page number picks which of the two pages is opened.
    const struct {
        int page;
        int label;
        int right;
        int box;
        const wchar_t* text;
    } cases[] = {
        {1, 30281, CV2DPageForCommonProperty::kOutlineWidth, 0, L"Outline width"},
        {1, 30283, CV2DPageForCommonProperty::kOutlineColor, 0, L"Outline color"},
        {1, 30349, CV2DPageForCommonProperty::kCrossOutlineColor, 0, L"Cross-Ref Outline color"},
        {2, CV2DPageForCommonProperty2::kRightWindowing2, CV2DPageForCommonProperty2::kHorizontal, 16,
         L"Windowing (reversed)"},
        {2, CV2DPageForCommonProperty2::kRightPan, CV2DPageForCommonProperty2::kVertical, 16, L"Pan"},
    };
    for (const auto& c : cases) {
        SheetHost host("<_2D/>");
        CV2DPageForCommonProperty common(L"Common1");
        CV2DPageForCommonProperty2 common2(L"Common2");
        // The cast gives both branches a common type; two different page classes have none by
        // themselves. Both pages are made in each round, but only the chosen one gets a window.
        CPropertyPage& page = c.page == 1 ? static_cast<CPropertyPage&>(common) : common2;
        host.Open(page);
        CWnd* label = page.GetDlgItem(c.label);
        CWnd* right = page.GetDlgItem(c.right);
        ASSERT_NE(label, nullptr) << c.label;
        ASSERT_NE(right, nullptr) << c.right;
        // The text measured is the one in the table, not the label's current text, so the table
        // must follow when a label is reworded.
        const CString text(c.text);
        CClientDC dc(label);
        // A new device context starts with the system font, so the label's font is selected first
        // or the width would be measured in the wrong one. The old font goes back before the
        // context is released.
        CFont* old = dc.SelectObject(label->GetFont());
        const int width = dc.GetTextExtent(text).cx + c.box;
        dc.SelectObject(old);
        CRect box;
        // Both rectangles are in screen coordinates, so they can be compared without converting
        // either.
        label->GetWindowRect(&box);
        CRect next;
        right->GetWindowRect(&next);
        EXPECT_LE(width, box.Width()) << c.label;
        // A rectangle's right edge lies just outside it, so a label that ends exactly where its
        // neighbour begins does not overlap it and passes.
        EXPECT_LE(box.right, next.left) << c.label;
    }
}
