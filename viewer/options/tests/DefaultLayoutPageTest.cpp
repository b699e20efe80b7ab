// The default-layout page made offscreen over configurations written here, with the real layout
// manager and toolbar presets and fake monitors of chosen shapes: what it lists and fills in,
// New, Edit, Save, Delete and Reset as stored (read back by xmllint), the per-monitor choices,
// the preview placement, and bad elements.
#include "api/config/VGUIControllerManager.h"
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "ui/CommonControls.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/options/VViewOptionDLayoutSetting.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace defaultlayoutpagetest {

using DLPage = CVViewOptionDLayoutSetting;

// A monitor known by its rectangle alone. Resolution and physical size are fixed, so that
// differences between previews can come only from the shape.
class ShapedMonitor : public IXMonitor {
public:
    explicit ShapedMonitor(RECT rect) : m_rect(rect) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    // Fills the caller's rectangle and returns the same pointer, so the argument must not be null.
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = m_rect;
        return rect;
    }
    void GetPixelPitch(double*, double*) override {}
    int GetNumber() override { return 0; }
    SIZE GetPhysicalSize() override { return SIZE{600, 340}; }

private:
    RECT m_rect;
};

// Owns the monitors by value. Pointers handed out stay valid until the next Shape, which rebuilds
// the vector.
class ShapedMonitors : public IXMonitorManager {
public:
    // Needs at least one monitor, so Shape must not be given an empty string.
    IXMonitor* GetMonitorAtPoint(int, int) override { return &monitors[0]; }
    // Indexes below 0 or past the end give null; the test with Monitor elements numbered 5 and -3
    // runs on two monitors.
    IXMonitor* GetMonitor(int index) override
    {
        return index >= 0 && index < GetMonitorCount() ? &monitors[static_cast<size_t>(index)] : nullptr;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    void EnableViewerKeys(int) override {}
    void SetAutoHideViewer(int) override {}
    // Landscape 1280 x 1024 unless the letter is 'p' (portrait 1024 x 1280), side by side.
    void Shape(const std::string& shapes)
    {
        monitors.clear();
        int left = 0;
        for (char shape : shapes) {
            // For "pl" the first monitor spans 0 to 1024 and is 1280 high, and the second spans
            // 1024 to 2304 and is 1024 high.
            const int width = shape == 'p' ? 1024 : 1280;
            monitors.emplace_back(RECT{left, 0, left + width, shape == 'p' ? 1280 : 1024});
            left += width;
        }
    }
    std::vector<ShapedMonitor> monitors{ShapedMonitor(RECT{0, 0, 1280, 1024})};
};

// Two presets, so that a stored choice (Reading) can be told from the fallback (Simple_Default).
const char kPresets[] = "<Toolbar_Preset><Simple_Toolbar Simple_Default='Simple_Default'>"
                        "<Toolbar_Sequence Name='Simple_Default'/><Toolbar_Sequence Name='Reading'/>"
                        "</Simple_Toolbar></Toolbar_Preset>";

// The surroundings that a page needs: settings, monitors, managers and a parent window. A test
// declares it before its page, so it is destroyed after the page that uses it.
struct Host {
    explicit Host(const std::string& layouts, const std::string& shapes = "l")
    {
        monitors.Shape(shapes);
        // General gets exactly three children, Toolbar_Preset, Layout_Setting and GUI_Option; the
        // test of bad elements counts them to see that nothing was added beside them.
        EXPECT_TRUE(settings.Load("<viewer_config><General>" + std::string(kPresets) + "<Layout_Setting>" + layouts +
                                  "</Layout_Setting><GUI_Option/></General></viewer_config>"));
        // The table is given pointers to members of this object, so they must all be in place
        // before a page is created.
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
        lookups.Set(corbant::kViewerLayoutManager, &layout);
        lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
        lookups.Set(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        CVViewerMLSupport::LoadStringTable();
        // The special layouts take their names from the language table, as at the program's start.
        layout.GetParamLayout()->ResetImageSets();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 900, nullptr, nullptr);
        // Records each question and its button type, then returns whatever the test has put in
        // answer at that moment.
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            asked.push_back(text);
            types.push_back(type);
            return answer;
        });
    }
    ~Host()
    {
        // The hook captured this object, so it is removed before the members go.
        CXMsgBox::SetAnswerHook(nullptr);
        parent.DestroyWindow();
    }
    // Writes the settings as they stand now, so a test can see what the page has stored without
    // closing it or pressing OK.
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("default_layout.xml"), xpath); }
    // The rest is appended to the entry's path, as in "/@Cell_layout". If several nodes match,
    // string() takes the first; if none does, the result is empty. The name stands in single
    // quotes and must not contain one.
    std::string Entry(const std::string& name, const std::string& rest)
    {
        return Stored("string(//Default_Layout/Modality_sequence[@Name='" + name + "']" + rest + ")");
    }
    // Compares whole texts with the language table, so tests name a message by its number and not
    // by its wording. Earlier messages stay in the list until a test clears it.
    bool Asked(UINT text) const
    {
        for (const CString& t : asked)
            if (t == CVViewerMLSupport::GetString(text))
                return true;
        return false;
    }

    configtest::Settings settings;
    configtest::Lookups lookups;
    ShapedMonitors monitors;
    CVLayoutManager layout;
    CVGUIControllerManager controllers;
    CVPropertyManager properties;
    CWnd parent;
    std::vector<CString> asked;
    std::vector<int> types;
    // OK unless a test declines; changing it affects the questions that follow.
    int answer = IDOK;
};

HWND Item(CWnd& page, UINT id)
{
    return ::GetDlgItem(page.m_hWnd, static_cast<int>(id));
}

int Rows(CWnd& page)
{
    return static_cast<int>(::SendMessageW(Item(page, DLPage::kList), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring Cell(CWnd& page, int row, int column)
{
    CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(page, DLPage::kList)));
    return list->GetItemText(row, column).GetString();
}

// State and mask name the same two bits, so the row gains both selection and focus. The list
// reports the change to the page as it would for a user's click, and the page then shows that row.
void SelectRow(CWnd& page, int row)
{
    CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(page, DLPage::kList)));
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::wstring Selected(CWnd& page, UINT id)
{
    const LRESULT index = ::SendMessageW(Item(page, id), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is chosen; the marker text makes that plain in a failed
    // comparison.
    if (index < 0)
        return L"(none)";
    // CB_GETLBTEXT is not told the size of the buffer, so it must be larger than any item in the
    // page's lists.
    wchar_t text[256] = L"";
    ::SendMessageW(Item(page, id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

int Count(CWnd& page, UINT id)
{
    return static_cast<int>(::SendMessageW(Item(page, id), CB_GETCOUNT, 0, 0));
}

// Picks an item by its text. CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent by hand;
// without it the page would not notice the choice.
void Choose(CWnd& page, UINT id, const std::wstring& text)
{
    // Starting at -1 searches the whole list. The search ignores case, which is why "2 x 2" finds
    // an item written with a capital X.
    const LRESULT index = ::SendMessageW(Item(page, id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
    // A fatal check inside a helper leaves just the helper: the test goes on with the old choice,
    // so look for this message first when later checks fail too.
    ASSERT_GE(index, 0) << "no item " << std::string(text.begin(), text.end());
    ::SendMessageW(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}

// The same by position, for items whose text comes from the language table. An index is not
// checked here.
void ChooseItem(CWnd& page, UINT id, int index)
{
    ::SendMessageW(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}

void Click(CWnd& page, UINT id)
{
    ::SendMessageW(Item(page, id), BM_CLICK, 0, 0);
}

bool Checked(CWnd& page, UINT id)
{
    return ::SendMessageW(Item(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(CWnd& page, UINT id)
{
    return ::IsWindowEnabled(Item(page, id)) != FALSE;
}

void Type(CWnd& page, const std::wstring& text)
{
    ::SetWindowTextW(Item(page, DLPage::kName), text.c_str());
}

// Without the extra text the element lacks its toolbar and thumbnail attributes, which the page
// then has to fill in.
std::string Monitor(int index, const std::string& layout, const std::string& extra = "")
{
    return "<Monitor Index='" + std::to_string(index) + "' Imageset_Layout_Name='" + layout + "' " + extra + "/>";
}

// All six placement attributes, for records in which the page should find nothing missing.
const std::string kFull = "Toolbar_Pos='0' Toolbar_Visible='5' Toolbar_Type='1' Thumbnail_Pos='0' "
                          "Thumbnail_Visible='5' Tumbnail_mode='0'";

std::string Entry(const std::string& name, const std::string& attributes, const std::string& arrangements)
{
    return "<Modality_sequence Name='" + name + "' " + attributes + ">" + arrangements + "</Modality_sequence>";
}

// The count is text and not a number, because it may also be multi_patient or, for the bad cases,
// abc.
std::string Arrangement(const std::string& count, const std::string& monitors, const std::string& extra = "")
{
    return "<Monitor_sequence Matching_Type='1' Monitor_Count='" + count + "' " + extra + ">" + monitors +
           "</Monitor_sequence>";
}

std::string Layouts(const std::string& entries, const std::string& defaultName = "Default")
{
    return "<Default_Layout Default_layout='" + defaultName + "'>" + entries + "</Default_Layout>";
}

// The usual two entries on one monitor: Default listed after CT in the document.
std::string TwoEntries()
{
    // CT carries a cell grid, a preset and a flag of its own, while Default leaves its flags out;
    // switching between the two shows stored values against assumed ones.
    return Layouts(Entry("CT", "Toolbar_preset='Reading' Cell_layout='3 X 2' Combine_series='1'",
                         Arrangement("1", Monitor(0, "2 X 2", kFull))) +
                   Entry("Default", "Toolbar_preset='Simple_Default'", Arrangement("1", Monitor(0, "1 X 1", kFull))));
}


TEST(DefaultLayoutPage, ListingReadsEntriesAsStoredAndFillsWhatIsMissing)
{
    ASSERT_TRUE(MakeUiThread());
    // In the second case an empty name and a missing one are both skipped, and the preset x of the
    // skipped element stays although no such preset exists. In the portrait case 110510 reads as
    // toolbar 1 and thumbnails 1 for the portrait monitor, then toolbar 0, visible 5, type 1 and
    // mode 0 for the landscape one.
    const struct {
        const char* what;
        std::string layouts;
        std::string shapes;
        // The first column of the list from top to bottom; a wrong order fails just as a missing
        // row does.
        std::vector<std::wstring> rows;
        int columns, rows2;
        const char* xpath;
        const char* stored;
    } cases[] = {
        {"default first whatever its place; 3 X 2", TwoEntries(), "l", {L"Default", L"CT"}, 1, 1,
         "string(//Modality_sequence[@Name='CT']/@Cell_layout)", "3 X 2"},
        {"no Name is skipped and never written",
         Layouts(Entry("", "", Arrangement("1", Monitor(0, "1 X 1", kFull))) +
                 "<Modality_sequence Toolbar_preset='x'><Monitor_sequence Monitor_Count='1'/></Modality_sequence>" +
                 Entry("Default", "", Arrangement("1", Monitor(0, "1 X 1", kFull)))),
         "l", {L"Default"}, 1, 1, "string(//Modality_sequence[2]/@Toolbar_preset)", "x"},
        {"a deleted arrangement is not shown; deleted 0 is",
         Layouts(Entry("Default", "", Arrangement("1", Monitor(0, "1 X 1", kFull))) +
                 Entry("MR", "", Arrangement("1", Monitor(0, "1 X 1", kFull), "deleted='1'")) +
                 Entry("US", "", Arrangement("1", Monitor(0, "1 X 1", kFull), "deleted='0'"))),
         "l", {L"Default", L"US"}, 1, 1, "string(//Modality_sequence[@Name='MR']/Monitor_sequence/@deleted)", "1"},
        {"portrait defaults written back",
         Layouts(Entry("Default", "", Arrangement("2", Monitor(0, "1 X 1") + Monitor(1, "1 X 1")))), "pl",
         {L"Default"}, 1, 1, "concat(//Monitor[1]/@Toolbar_Pos,//Monitor[1]/@Thumbnail_Pos,//Monitor[2]/@Toolbar_Pos,"
                             "//Monitor[2]/@Thumbnail_Visible,//Monitor[2]/@Toolbar_Type,//Monitor[2]/@Tumbnail_mode)",
         "110510"},
        {"a lost toolbar preset becomes the default one",
         Layouts(Entry("Default", "Toolbar_preset='Gone'", Arrangement("1", Monitor(0, "1 X 1", kFull)))), "l",
         {L"Default"}, 1, 1, "string(//Modality_sequence/@Toolbar_preset)", "Simple_Default"},
        {"no Default_layout: nothing first by name",
         "<Default_Layout>" + Entry("CT", "", Arrangement("1", Monitor(0, "1 X 1", kFull))) + "</Default_Layout>", "l",
         {L"CT"}, 1, 1, "count(//Modality_sequence)", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host host(c.layouts, c.shapes);
        DLPage page;
        ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
        ASSERT_EQ(Rows(page), static_cast<int>(c.rows.size()));
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Cell(page, static_cast<int>(r), 0), c.rows[r]);
        // Nothing has been clicked yet, so the defaults found here were written by opening the
        // page.
        EXPECT_EQ(host.Stored(c.xpath), c.stored);
        if (!c.rows.empty()) {
            // A page that has just opened only shows entries; New and Edit change the mode.
            EXPECT_EQ(page.GetMode(), DLPage::kBrowse);
        }
        page.DestroyWindow();
    }
}

TEST(DefaultLayoutPage, ShowingAnEntryTakesItsFlagsCellsAndPreset)
{
    ASSERT_TRUE(MakeUiThread());
    Host host(TwoEntries());
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    EXPECT_FALSE(Enabled(page, DLPage::kDelete)) << "row 0 cannot be deleted";
    EXPECT_TRUE(Checked(page, DLPage::kAllSequences)) << "absent Select_all_sequences reads 1";
    EXPECT_FALSE(Checked(page, DLPage::kCombine));
    SelectRow(page, 1);
    EXPECT_TRUE(Enabled(page, DLPage::kDelete));
    // The first number of "3 X 2" is the columns and the second the rows.
    EXPECT_EQ(page.GetCellColumns(), 3);
    EXPECT_EQ(page.GetCellRows(), 2);
    EXPECT_EQ(Selected(page, DLPage::kCellLayout), L"3 X 2");
    EXPECT_TRUE(Checked(page, DLPage::kCombine));
    EXPECT_EQ(Selected(page, DLPage::kToolbarPreset), L"Reading");
    EXPECT_EQ(Selected(page, DLPage::kImageSetLayout), L"2 X 2");
    // The image set layout 2 X 2 gives 2 * 2 = 4 virtual monitors on the one real monitor.
    EXPECT_EQ(page.GetModel()->GetVirtualMonitorCount(), 4) << "one image set per cell";
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 0);
    // The cell layout reaches the boxes of the model as well: each image set is divided into 3
    // columns.
    EXPECT_EQ(page.GetModel()->GetImageBoxByDisplaySet(0, 0)->ImageColumns, 3);
    EXPECT_EQ(Count(page, DLPage::kToolbarPos), 9);
    EXPECT_EQ(Count(page, DLPage::kThumbnailPos), 5);
    // The form is switched to multi-patient and back. Its lists are checked after each step, since
    // filling them again without emptying them would give 18 and 10 items.
    for (int i = 0; i < 2; ++i) {
        Click(page, DLPage::kMultiPatient);
        EXPECT_EQ(Count(page, DLPage::kToolbarPos), 9);
        EXPECT_EQ(Count(page, DLPage::kThumbnailPos), 5);
    }
    // Showing the multi-patient form was enough to store an arrangement for it, although Save was
    // not pressed. Its Matching_Type is 0, where the arrangements written above have 1.
    EXPECT_EQ(host.Entry("CT", "/Monitor_sequence[@Monitor_Count='multi_patient']/@Matching_Type"), "0");
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, NewEditSaveAndDeleteAsStored)
{
    ASSERT_TRUE(MakeUiThread());
    Host host(TwoEntries());
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    // New, with the default entry as its template; an empty name is refused.
    Click(page, DLPage::kNew);
    EXPECT_EQ(page.GetMode(), DLPage::kNewEntry);
    // The unsaved entry already has a row of its own below the two stored ones.
    ASSERT_EQ(Rows(page), 3);
    EXPECT_TRUE(Checked(page, DLPage::kCombine)) << "a template's absent Combine_series counts as on";
    Click(page, DLPage::kSave);
    // The refusal leaves the page in the new entry, so the name can be typed and saved next.
    EXPECT_TRUE(host.Asked(1062));
    Type(page, L"MR");
    Choose(page, DLPage::kImageSetLayout, L"2 X 1");
    Click(page, DLPage::kSave);
    EXPECT_EQ(page.GetMode(), DLPage::kBrowse);
    EXPECT_EQ(Cell(page, 2, 0), L"MR");
    EXPECT_EQ(host.Entry("MR", "/Monitor_sequence[@Monitor_Count='1']/Monitor[@Index='0']/@Imageset_Layout_Name"),
              "2 X 1");
    EXPECT_EQ(host.Entry("MR", "/@Combine_series"), "1");
    // A second MR for the same count is a duplicate.
    Click(page, DLPage::kNew);
    Type(page, L"MR");
    // Cleared so that the message looked for below can come only from this save.
    host.asked.clear();
    Click(page, DLPage::kSave);
    EXPECT_TRUE(host.Asked(1080));
    // The refused save must not have left a second arrangement behind.
    EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='MR']/Monitor_sequence)"), "1");
    // Declining the question on another row drops the unsaved row.
    host.answer = IDCANCEL;
    SelectRow(page, 1);
    EXPECT_TRUE(host.Asked(1064));
    // Default, CT and the saved MR remain; the fourth, unsaved row is gone.
    EXPECT_EQ(Rows(page), 3);
    host.answer = IDOK;
    // Renaming row 0 renames Default_layout.
    SelectRow(page, 0);
    Click(page, DLPage::kEdit);
    Type(page, L"Base");
    // The last of the nine toolbar choices hides the toolbar. It is stored as Toolbar_Visible 0
    // and Toolbar_Type -1, and after saving the list still shows the hidden choice.
    ChooseItem(page, DLPage::kToolbarPos, 8);
    Click(page, DLPage::kSave);
    // The default entry is found by this name, so a rename that missed it would leave the
    // configuration without a default entry.
    EXPECT_EQ(host.Stored("string(//Default_Layout/@Default_layout)"), "Base");
    EXPECT_EQ(host.Entry("Base", "/Monitor_sequence/Monitor/@Toolbar_Visible"), "0");
    EXPECT_EQ(host.Entry("Base", "/Monitor_sequence/Monitor/@Toolbar_Type"), "-1");
    EXPECT_EQ(host.Entry("Base", "/@Use_Hangingprotocol_MP"), "") << "the other form's flag is left";
    EXPECT_EQ(Selected(page, DLPage::kToolbarPos), CVViewerMLSupport::GetString(1378).GetString());
    // Delete the last arrangement of MR: the entry goes.
    SelectRow(page, 2);
    Click(page, DLPage::kDelete);
    EXPECT_EQ(Rows(page), 2);
    // MR had a single arrangement, so nothing would remain in the element and it is removed along
    // with it.
    EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='MR'])"), "0");
    EXPECT_TRUE(configtest::WellFormed(host.settings.Write("default_layout.xml")));
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, ADeletedArrangementIsReplacedAndEntryAttributesStay)
{
    ASSERT_TRUE(MakeUiThread());
    // There is one monitor. XA's arrangement for one is deleted and its other one is for two, so
    // XA has no row, yet its element and attributes are still stored.
    Host host(Layouts(Entry("Default", "", Arrangement("1", Monitor(0, "1 X 1", kFull))) +
                      Entry("XA", "Cell_layout='5 X 5' Toolbar_preset='Reading'",
                            Arrangement("1", Monitor(0, "3 X 3", kFull), "deleted='1'") +
                                Arrangement("2", Monitor(0, "1 X 1") + Monitor(1, "1 X 1"))) +
                      Entry("CMP", "compare_mode='1'", Arrangement("1", Monitor(0, "1 X 1", kFull)))));
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    // Default and CMP; selecting row 1 below therefore picks CMP.
    ASSERT_EQ(Rows(page), 2);
    SelectRow(page, 1);
    Click(page, DLPage::kDelete);
    EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='CMP'])"), "0") << "compare_mode removes the whole entry";
    Click(page, DLPage::kNew);
    Type(page, L"XA");
    Click(page, DLPage::kSave);
    // Still two: the new arrangement took the place of the deleted one and the one for two
    // monitors was kept.
    EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='XA']/Monitor_sequence)"), "2");
    EXPECT_EQ(host.Entry("XA", "/Monitor_sequence[@Monitor_Count='1']/@deleted"), "");
    // The new entry was filled from a template without a grid, but an entry that exists under the
    // name keeps its own attributes.
    EXPECT_EQ(host.Entry("XA", "/@Cell_layout"), "5 X 5");
    EXPECT_EQ(host.Entry("XA", "/@Toolbar_preset"), "Reading");
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, ANewEntryFillsMonitorsWithoutARecordFromTheDefaultEntry)
{
    ASSERT_TRUE(MakeUiThread());
    // CT, listed first, holds one monitor of two: one preview and one record only.
    Host host(Layouts(Entry("CT", "", Arrangement("2", Monitor(0, "2 X 2", kFull))) +
                      Entry("Default", "",
                            Arrangement("2", Monitor(0, "1 X 1", kFull) +
                                                 Monitor(1, "3 X 3", "Toolbar_Pos='2' Toolbar_Visible='5' "
                                                                     "Toolbar_Type='2' Thumbnail_Pos='3' "
                                                                     "Thumbnail_Visible='5' Tumbnail_mode='1'")))),
              "ll");
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    // There are two monitors, but previews follow the records of the shown arrangement, and this
    // one has a single record.
    ASSERT_EQ(page.GetPreviewCount(), 1);
    Click(page, DLPage::kNew);
    Type(page, L"NM");
    Click(page, DLPage::kSave);
    // CT has no record for monitor 1, so the values expected below are those of Default: 3 X 3,
    // type 2, thumbnails at 3 and mode 1. They differ from kFull, so a record filled with fixed
    // defaults would be noticed.
    const std::string second = "/Monitor_sequence[@Monitor_Count='2']/Monitor[@Index='1']";
    EXPECT_EQ(host.Entry("NM", second + "/@Imageset_Layout_Name"), "3 X 3");
    EXPECT_EQ(host.Entry("NM", second + "/@Toolbar_Type"), "2");
    EXPECT_EQ(host.Entry("NM", second + "/@Thumbnail_Pos"), "3");
    EXPECT_EQ(host.Entry("NM", second + "/@Tumbnail_mode"), "1");
    // Both monitors are stored, although one preview was shown when New was pressed.
    EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='NM']/Monitor_sequence/Monitor)"), "2");
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, TheMultiPatientFormEditsItsOwnArrangementAndFlags)
{
    ASSERT_TRUE(MakeUiThread());
    Host host(Layouts(Entry("Default", "Use_Hangingprotocol='1'",
                            Arrangement("1", Monitor(0, "2 X 2", kFull)) +
                                Arrangement("multi_patient", Monitor(0, "1 X 2", kFull), "Hide_worklist='1'"))));
    // Set before the page is created, because the page picks its form on opening.
    host.layout.SetDisplayMode(1);
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    EXPECT_TRUE(Checked(page, DLPage::kMultiPatient));
    EXPECT_TRUE(Checked(page, DLPage::kHideWorklist));
    EXPECT_FALSE(Checked(page, DLPage::kUseHP)) << "the multi-patient flag is absent";
    // The value of the multi-patient arrangement; the one for a single monitor holds 2 X 2.
    EXPECT_EQ(Selected(page, DLPage::kImageSetLayout), L"1 X 2");
    Click(page, DLPage::kEdit);
    // Each click flips its box: hiding the worklist goes from 1 to 0, and the hanging protocol
    // flag from absent to 1.
    Click(page, DLPage::kHideWorklist);
    Click(page, DLPage::kUseHP);
    Click(page, DLPage::kSave);
    const std::string multi = "/Monitor_sequence[@Monitor_Count='multi_patient']";
    EXPECT_EQ(host.Entry("Default", multi + "/@Hide_worklist"), "0");
    EXPECT_EQ(host.Entry("Default", "/@Use_Hangingprotocol_MP"), "1");
    EXPECT_EQ(host.Entry("Default", "/@Use_Hangingprotocol"), "1") << "the single-patient flag stays";
    // Saving one form must leave the arrangement of the other as it was.
    EXPECT_EQ(host.Entry("Default", "/Monitor_sequence[@Monitor_Count='1']/Monitor/@Imageset_Layout_Name"), "2 X 2");
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, ResetAsksWithCancelAndKeepsEverythingOnCancel)
{
    ASSERT_TRUE(MakeUiThread());
    Host host(TwoEntries());
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    // The whole element is kept as text, so any change made after a cancelled question would show.
    const std::string before = host.Stored("//Default_Layout");
    host.answer = IDCANCEL;
    Click(page, DLPage::kReset);
    ASSERT_FALSE(host.types.empty());
    EXPECT_EQ(host.types.back(), 0) << "OK and Cancel";
    EXPECT_EQ(host.Stored("//Default_Layout"), before);
    host.answer = IDOK;
    Click(page, DLPage::kReset);
    EXPECT_EQ(host.Stored("string(//Default_Layout/@Default_layout)"), "Default");
    // The two entries are replaced by the 13 built-in ones.
    EXPECT_EQ(host.Stored("count(//Modality_sequence)"), "13");
    // CT had 3 X 2 before, so an empty value proves that the entry was replaced and not merged
    // with the old one.
    EXPECT_EQ(host.Stored("string(//Modality_sequence[@Name='CT']/@Cell_layout)"), "") << "built-in CT has none";
    EXPECT_EQ(Cell(page, 0, 0), L"Default");
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, MonitorChoicesAndTheWorklistRules)
{
    ASSERT_TRUE(MakeUiThread());
    // The layout name Worklist is what marks monitor 0 as the one showing the worklist.
    Host host(Layouts(Entry("Default", "", Arrangement("2", Monitor(0, "Worklist", kFull) + Monitor(1, "1 X 1", kFull)))),
              "ll");
    // The special study types, as the layout manager's start makes them.
    host.layout.GetParamLayout()->InitStudyTypeLayouts();
    DLPage page;
    ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
    ASSERT_EQ(page.GetPreviewCount(), 2);
    EXPECT_EQ(page.GetModel()->GetWorklistMonitor(), 0);
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 1) << "the worklist monitor holds no box";
    Click(page, DLPage::kEdit);
    // Monitor 1 is selected, so the click moves the worklist there. A single monitor can hold it,
    // and monitor 0 falls back to 1 X 1.
    Click(page, DLPage::kShowWorklist);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Imageset_Layout_Name, L"Worklist");
    EXPECT_EQ(page.GetMonitorSettings().At(0).Imageset_Layout_Name, L"1 X 1");
    EXPECT_EQ(page.GetModel()->GetWorklistMonitor(), 1);
    // The last of the five thumbnail choices hides them: visible becomes 0 and the position -1.
    ChooseItem(page, DLPage::kThumbnailPos, 4);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Thumbnail_Visible, 0);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Thumbnail_Pos, -1);
    // Choice 5 stands for toolbar type 2 at position 1, so one list sets two stored values.
    ChooseItem(page, DLPage::kToolbarPos, 5);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Toolbar_Type, 2);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Toolbar_Pos, 1);
    Click(page, DLPage::kShowWorklist);
    // -1 means that no monitor shows the worklist; monitor 1 gets an ordinary grid back.
    EXPECT_EQ(page.GetModel()->GetWorklistMonitor(), -1);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Imageset_Layout_Name, L"1 X 1");
    // The special layout resets the cell grid and the image mode.
    Choose(page, DLPage::kCellLayout, L"2 x 2");
    EXPECT_EQ(page.GetCellColumns(), 2);
    Choose(page, DLPage::kImageSetLayout, CVViewerMLSupport::GetString(1329).GetString());
    // Back from 2 columns to 1, and the grid list is disabled below, as this layout does not take
    // one.
    EXPECT_EQ(page.GetCellColumns(), 1);
    EXPECT_EQ(page.GetMonitorSettings().At(1).Tumbnail_mode, 0);
    EXPECT_FALSE(Enabled(page, DLPage::kCellLayout));
    // The enhanced layout closes the list: chosen, its study type list opens on its first type,
    // which the monitor keeps at once, as it keeps another chosen; a grid drops the type again.
    EXPECT_FALSE(Enabled(page, DLPage::kStudyType));
    const std::wstring enhanced = CVViewerMLSupport::GetString(1330).GetString();
    // More than one item, so that being last in the list says something about the order.
    ASSERT_GT(Count(page, DLPage::kImageSetLayout), 1);
    wchar_t last[256] = L"";
    ::SendMessageW(Item(page, DLPage::kImageSetLayout), CB_GETLBTEXT,
                   static_cast<WPARAM>(Count(page, DLPage::kImageSetLayout) - 1), reinterpret_cast<LPARAM>(last));
    EXPECT_EQ(std::wstring(last), enhanced);
    Choose(page, DLPage::kImageSetLayout, enhanced);
    EXPECT_TRUE(Enabled(page, DLPage::kStudyType));
    // The two types made by InitStudyTypeLayouts above; without that call the list would have
    // nothing to offer from it.
    ASSERT_EQ(Count(page, DLPage::kStudyType), 2);
    EXPECT_EQ(Selected(page, DLPage::kStudyType), L"CT/MR CARDIAC IMAGING");
    EXPECT_EQ(std::wstring(page.GetMonitorSettings().At(1).Imageset_Layout_Name.GetString()), enhanced);
    // Stored without a choice in the study type list: opening it on the first type already sets
    // the monitor.
    EXPECT_EQ(std::wstring(page.GetMonitorSettings().At(1).Enhanced_mode_name.GetString()), L"CT/MR CARDIAC IMAGING");
    ChooseItem(page, DLPage::kStudyType, 1);
    EXPECT_EQ(std::wstring(page.GetMonitorSettings().At(1).Enhanced_mode_name.GetString()),
              L"MULTI-STACK SPINE IMAGING");
    Choose(page, DLPage::kImageSetLayout, L"1 X 1");
    // A name left behind would belong to a layout that the monitor no longer has.
    EXPECT_TRUE(page.GetMonitorSettings().At(1).Enhanced_mode_name.IsEmpty());
    EXPECT_FALSE(Enabled(page, DLPage::kStudyType));
    // Stepping between monitors and a click in a preview.
    page.GetModel()->SelectItem(0, 0);
    // Monitor 0 gets two boxes side by side, so the click below can hit one that is not the first.
    page.GetModel()->SetMonitorLayout(0, 2, 1, 1, 1);
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 0);
    Click(page, DLPage::kNext);
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 1);
    Click(page, DLPage::kNext);
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 1) << "the last monitor stays";
    CVHPMonitorWnd* first = page.GetPreview(0);
    CRect client;
    first->GetClientRect(&client);
    // With a preview of almost no width, three quarters across could not be told from the left
    // half.
    ASSERT_GT(client.Width(), 4);
    // A press three quarters across and halfway down, in the preview's own client coordinates.
    // That falls in the right-hand box, whose Rect starts at 50.
    MSG click{first->GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(client.Width() * 3 / 4, client.Height() / 2), 0, {0, 0}};
    // Handed over directly, because the test runs no message loop and the page handles clicks on
    // its previews at this point.
    page.PreTranslateMessage(&click);
    EXPECT_EQ(page.GetModel()->GetSelectedDisplaySet(), 0);
    EXPECT_EQ(page.GetModel()->GetSelectedImageBox()->Rect.left, 50);
    page.DestroyWindow();
}

TEST(DefaultLayoutPage, PreviewsArePlacedByTheMonitorsShapes)
{
    ASSERT_TRUE(MakeUiThread());
    // Works out the placement a second time from the rules and compares it to the pixel. Every
    // third monitor, beginning with the second, is portrait: three monitors give "lpl".
    for (int n = 1; n <= 11; ++n) {
        std::string shapes;
        std::string monitors;
        for (int i = 0; i < n; ++i) {
            shapes += i % 3 == 1 ? 'p' : 'l';
            monitors += Monitor(i, "1 X 1", kFull);
        }
        SCOPED_TRACE(shapes);
        Host host(Layouts(Entry("Default", "", Arrangement(std::to_string(n), monitors))), shapes);
        DLPage page;
        ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
        ASSERT_EQ(page.GetPreviewCount(), n);
        CRect g;
        ::GetWindowRect(Item(page, DLPage::kMonitorGroup), &g);
        // Both rectangles are turned into page coordinates, the ones in which the previews are
        // compared below.
        page.ScreenToClient(&g);
        CRect l;
        ::GetWindowRect(Item(page, DLPage::kLayoutLabel), &l);
        page.ScreenToClient(&l);
        const int z = page.GetZoomPercent();
        // Margin a and gap b grow with the zoom: 10 and 5 pixels at 100 percent, 15 and 7 at 150,
        // the fraction being cut off.
        const int a = z * 10 / 100;
        const int b = z * 5 / 100;
        const int w = g.Width();
        // The room for previews ends at the layout label and not at the bottom of the group box.
        const int h = l.top - g.top;
        // A single monitor gets half of the width inside the margins: with w 420 and a 10 that is
        // (420 - 20) / 2 = 200. Several share all of it, less the gaps between them.
        int aw = n == 1 ? (w - 2 * a) / 2 : w - 2 * a - (n - 1) * b;
        int ah = h - 2 * (a + 2 * b);
        if (n > 4) {
            // Whole division: 5 to 7 monitors give k = 1 and the same area as before, 8 to 11 give
            // k = 2 and about half. The terms are divided one by one, so joining them into one
            // division could shift the result by a pixel.
            const int k = n / 4;
            aw = w / k - (n - 1) * b / k - 2 * a / k;
            ah = h / k - 4 * b / k - 2 * a / k;
        }
        int totalWidth = 0;
        for (const char s : shapes)
            totalWidth += s == 'p' ? 1024 : 1280;
        // Widths add up because the monitors stand side by side, but the height is that of the
        // tallest one.
        const int totalHeight = shapes.find('p') != std::string::npos ? 1280 : 1024;
        std::vector<CSize> expected;
        int sum = 0;
        int tallest = 0;
        for (const char s : shapes) {
            const float mw = s == 'p' ? 1024.0F : 1280.0F;
            const float mh = s == 'p' ? 1280.0F : 1024.0F;
            const float wf = mw / static_cast<float>(totalWidth);
            const float hf = mh / static_cast<float>(totalHeight);
            const float aspect = mh / mw;
            int pw = 0;
            int ph = 0;
            // Compares the monitor's share of the total height with its share of the total width.
            // For "lpl" a landscape monitor has 1024 / 1280 = 0.8 against 1280 / 3584 = 0.36, so
            // its width is set first. With these shapes only the single monitor, at 1 against 1,
            // takes the other branch.
            if (hf > wf) {
                pw = static_cast<int>(wf * static_cast<float>(aw));
                ph = static_cast<int>(static_cast<float>(pw) * aspect);
                // Too tall for the area: the height is limited and the width worked out again,
                // which keeps the monitor's proportions.
                if (ph > ah) {
                    ph = ah;
                    pw = static_cast<int>(static_cast<float>(ph) / aspect);
                }
            } else {
                ph = static_cast<int>(hf * static_cast<float>(ah));
                pw = static_cast<int>(static_cast<float>(ph) / aspect);
            }
            expected.emplace_back(pw, ph);
            sum += pw;
            tallest = std::max(tallest, ph);
        }
        // The row is centred by the previews' widths alone; the gaps b are added while stepping to
        // the right.
        int left = g.left + (w - sum) / 2;
        // All previews share this top edge. The tallest is centred in the area and shorter ones
        // hang from the same line.
        const int top = static_cast<int>(g.top + 2.5 * a + (ah - tallest) / 2.0);
        for (int i = 0; i < n; ++i) {
            CRect r;
            page.GetPreview(i)->GetWindowRect(&r);
            page.ScreenToClient(&r);
            EXPECT_EQ(r.left, left) << i;
            EXPECT_EQ(r.top, top) << i;
            EXPECT_EQ(r.Width(), expected[static_cast<size_t>(i)].cx) << i;
            EXPECT_EQ(r.Height(), expected[static_cast<size_t>(i)].cy) << i;
            // Steps by the real width, so one wrong preview shifts the expected place of those
            // after it too.
            left += r.Width() + b;
        }
        if (n == 3) {
            // Compares height to width by multiplying crosswise, which avoids a division and its
            // rounding.
            EXPECT_GT(expected[1].cy * expected[0].cx, expected[0].cy * expected[1].cx) << "portrait is taller";
        }
        page.DestroyWindow();
    }
}

TEST(DefaultLayoutPage, BadElementsNeitherCrashNorWriteOutsideTheElement)
{
    ASSERT_TRUE(MakeUiThread());
    // A name far longer than any usual one, used both for the entry and as the default's name.
    const std::string longName(300, 'N');
    // In order: no entries, the long name, the same name twice, monitor indexes outside the two
    // present together with unreadable layouts, a count that is no number, and no Default_Layout
    // at all.
    const std::string cases[] = {
        "<Default_Layout Default_layout='Default'/>",
        Layouts(Entry(longName, "", Arrangement("1", Monitor(0, "1 X 1", kFull))), longName),
        Layouts(Entry("CT", "", Arrangement("1", Monitor(0, "1 X 1", kFull))) +
                Entry("CT", "Cell_layout='x'", Arrangement("1", Monitor(0, "2 X 2", kFull))), "CT"),
        Layouts(Entry("Default", "Cell_layout='x'",
                      Arrangement("2", Monitor(5, "1 X 1") + Monitor(1, "abc") + Monitor(0, "2 X 2") +
                                           Monitor(-3, "1 X 1")))),
        Layouts(Entry("Default", "", Arrangement("abc", Monitor(0, "1 X 1")))),
        "",
    };
    for (const std::string& layouts : cases) {
        SCOPED_TRACE(layouts.substr(0, 160));
        Host host(layouts, "ll");
        // Taken before the page opens, to show afterwards that the neighbouring element was not
        // touched.
        const std::string presets = host.Stored("//Toolbar_Preset");
        DLPage page;
        ASSERT_TRUE(page.Create(DLPage::kTemplateId, &host.parent));
        // Runs through New, Save, Edit, both forms and OK on each configuration, so every path
        // that writes meets the bad elements.
        Click(page, DLPage::kNew);
        Type(page, L"NEW");
        Click(page, DLPage::kSave);
        Click(page, DLPage::kEdit);
        Choose(page, DLPage::kImageSetLayout, L"2 X 2");
        Click(page, DLPage::kSave);
        Click(page, DLPage::kMultiPatient);
        Click(page, DLPage::kMultiPatient);
        EXPECT_TRUE(page.OnKillActive() && page.OnApply());
        page.DestroyWindow();
        const auto file = host.settings.Write("default_layout_bad.xml");
        EXPECT_TRUE(configtest::WellFormed(file));
        EXPECT_EQ(host.Stored("//Toolbar_Preset"), presets);
        EXPECT_EQ(host.Stored("count(/viewer_config/General/*)"), "3");
        // The last case has no Default_Layout element, so where the new entry goes is not checked
        // there.
        if (!layouts.empty()) {
            // The new entry gets a record for both monitors even where the stored entries have
            // none to copy from.
            EXPECT_EQ(host.Stored("count(//Modality_sequence[@Name='NEW']/Monitor_sequence[@Monitor_Count='2']/Monitor)"), "2");
        }
    }
}

TEST(DefaultLayoutFormat, CellTextsAndLookupsAreSharedWithTheLayoutManager)
{
    // Different numbers and two-digit ones, so that swapped or shortened values would show.
    const struct {
        int first, second;
        const wchar_t* text;
    } cells[] = {{2, 3, L"2 X 3"}, {10, 12, L"10 X 12"}, {1, 1, L"1 X 1"}};
    for (const auto& c : cells) {
        EXPECT_EQ(defaultlayout::FormatCellLayout(c.first, c.second), c.text);
        int first = 0;
        int second = 0;
        // Reads back the text that FormatCellLayout was just shown to make, so the two functions
        // must agree on order and spelling.
        defaultlayout::ReadCellLayout(c.text, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // Starts at -1, a value the function does not give here, so the checks show that both numbers
    // are written even for text without a grid.
    int first = -1;
    int second = -1;
    defaultlayout::ReadCellLayout(L"", first, second);
    // Both numbers in one check: 11 stands for 1 and 1, so an empty text means a single cell.
    EXPECT_EQ(first * 10 + second, 11);
    defaultlayout::ReadCellLayout(L"x", first, second);
    // Text that holds no number gives 0 and 0, unlike empty text; callers have to expect a grid of
    // zero cells.
    EXPECT_EQ(first * 10 + second, 0);
}

} // namespace defaultlayoutpagetest
