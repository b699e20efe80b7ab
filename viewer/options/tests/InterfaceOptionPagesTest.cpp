// The general, study information and monitor option pages made offscreen over configurations
// written here, with the real layout manager, option set and toolbox data, and two fake
// monitors: what each page shows for stored, missing and bad values, what OK writes (read back
// by xmllint), what it hands to the layout manager, and that Cancel hands nothing.
#include "api/config/VProperties.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/options/VViewOptionPage.h"
#include "viewer/options/VViewOptionPageStudyInfo.h"
#include "viewer/options/VViewOptionSettingMonitor.h"
#include "viewer/options/VViewOptionSettingMonitorWnd.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace interfaceoptionpagestest {

class FakeMonitor : public IXMonitor {
public:
    FakeMonitor(int left, int number) : m_left(left), m_number(number) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{m_left, 0, m_left + 1280, 1024};
        return rect;
    }
    void GetPixelPitch(double*, double*) override {}
    int GetNumber() override { return m_number; }
    SIZE GetPhysicalSize() override { return SIZE{600, 340}; }

private:
    int m_left;
    int m_number;
};

class FakeMonitors : public IXMonitorManager {
public:
    // Maps a point to a monitor by its x alone: 1300 / 1280 gives 1, the second one. A point
    // beyond either end falls back to the first monitor, while GetMonitor answers null for a bad
    // index.
    IXMonitor* GetMonitorAtPoint(int x, int) override
    {
        const int index = x / 1280;
        return &monitors[static_cast<size_t>(index >= 0 && index < GetMonitorCount() ? index : 0)];
    }
    IXMonitor* GetMonitor(int index) override
    {
        return index >= 0 && index < GetMonitorCount() ? &monitors[static_cast<size_t>(index)] : nullptr;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    int GetMonitorIndexAtPoint(int x, int, int) override { return x / 1280; }
    void EnableViewerKeys(int) override {}
    void SetAutoHideViewer(int on) override { autoHide = on; }
    // Two monitors side by side, starting at x 0 and 1280. The getters hand out pointers into this
    // vector, so it must not grow or shrink while a page is open.
    std::vector<FakeMonitor> monitors{FakeMonitor(0, 0), FakeMonitor(1280, 1)};
    // Stays at -1 until SetAutoHideViewer is called, which tells "not called" from an explicit 0.
    int autoHide = -1;
};

// The host every page of a test runs in.
struct PagesHost {
    explicit PagesHost(const std::string& general)
    {
        EXPECT_TRUE(settings.Load("<viewer_config><General>" + general + "</General></viewer_config>"));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
        lookups.Set(corbant::kViewerLayoutManager, &layout);
        lookups.Set(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        lookups.Set(corbant::kViewerToolboxDataManager, &toolbox);
        CVViewerMLSupport::LoadStringTable();
        // OPTION is the name Options() looks up, and that method dereferences the result, so this
        // must come before a test touches it.
        properties.AddProperties(L"OPTION", new CVOptionProperties);
        toolbox.Initialize();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
        // Messages are just counted and answered with OK, so no box blocks the run. The hook holds
        // this object, which is why the destructor takes it out first.
        CXMsgBox::SetAnswerHook([this](const CString&, int) {
            ++messages;
            return IDOK;
        });
        // What the toolbox data completed while starting is not the pages' doing.
        settings.stores = 0;
        settings.saves = 0;
    }
    ~PagesHost()
    {
        CXMsgBox::SetAnswerHook(nullptr);
        parent.DestroyWindow();
        properties.RemoveAllProperties();
    }
    CVProperties& Options() { return *properties.GetProperties(L"OPTION"); }
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("interface_pages.xml"), xpath); }
    // XPath's string() gives "" both for an empty key and for one that isn't there; a test that
    // must tell the two apart uses count() instead.
    std::string Gui(const char* key) { return Stored(std::string("string(/viewer_config/General/GUI_Option/") + key + ")"); }
    int Parameter(ULONGLONG id)
    {
        // The -1 stays in place if GetParam writes nothing, so an absent parameter can't pass for
        // 0.
        int value = -1;
        layout.GetParamLayout()->GetParam(id, 0, &value, nullptr);
        return value;
    }
    void SetParameter(ULONGLONG id, int value) { layout.GetParamLayout()->SetParam(id, 0, &value, nullptr); }

    // Members are destroyed in reverse order, so the settings and lookups outlive the managers and
    // the window declared after them.
    configtest::Settings settings;
    configtest::Lookups lookups;
    FakeMonitors monitors;
    CVLayoutManager layout;
    CVPropertyManager properties;
    CVToolboxDataManager toolbox;
    CWnd parent;
    int messages = 0;
};

HWND Item(CWnd& page, UINT id)
{
    return ::GetDlgItem(page.m_hWnd, static_cast<int>(id));
}

// "(none)" with a small n stands for no selection at all. It differs from the list entries "None"
// and "(None)", which are real choices.
std::wstring Selected(CWnd& page, UINT id)
{
    const LRESULT index = ::SendMessageW(Item(page, id), CB_GETCURSEL, 0, 0);
    if (index < 0)
        return L"(none)";
    wchar_t text[128] = L"";
    ::SendMessageW(Item(page, id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// Does what a user's choice does: setting the index alone sends no CBN_SELCHANGE, so the page is
// told separately. Tests that want an empty selection send CB_SETCURSEL with -1 themselves.
void Select(CWnd& page, UINT id, int index)
{
    ::SendMessageW(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}

bool Checked(CWnd& page, UINT id)
{
    return ::SendMessageW(Item(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Click(CWnd& page, UINT id)
{
    ::SendMessageW(Item(page, id), BM_CLICK, 0, 0);
}

// Follows the property sheet's order for OK: OnKillActive first, where a page may still refuse,
// then OnApply. After a refusal the && keeps OnApply from running, and the caller sees false.
template <class PageType>
bool Ok(PageType& page)
{
    return page.OnKillActive() && page.OnApply();
}

std::string GuiOption(const std::string& keys)
{
    return "<GUI_Option>" + keys + "</GUI_Option>";
}

std::string Key(const char* name, const std::string& text)
{
    return std::string("<") + name + ">" + text + "</" + name + ">";
}

} // namespace interfaceoptionpagestest

using namespace interfaceoptionpagestest;
using Gp = CVViewOptionPage;

TEST(GeneralOptionPage, TheReaderShowsStoredValuesAndFallsBackOnMissingOrBadOnes)
{
    ASSERT_TRUE(MakeUiThread());
    const std::string longText(500, '7');
    const struct {
        std::string general;
        // The count the layout manager holds before the page opens. The page falls back on it when
        // the stored Auto_Close_Exam is missing or unusable: with 3 here, the texts "12", "abc"
        // and "-7" all show "3". A stored "-1" is valid and shows Infinite.
        int layoutAutoClose;
        const wchar_t* autoClose;
        const wchar_t* autoLoading;
        // A missing or empty key shows "1 sec", but a text that isn't in the list, such as "5
        // sec", leaves the box without a selection. The next box treats unknown text alike and
        // shows None when its key is missing.
        const wchar_t* duration;
        const wchar_t* check;
        bool currentItalic;
        // The prior font is italic by default, the current one isn't. An empty key keeps those
        // defaults, but the text "abc" turns the prior box off.
        bool priorItalic;
        const wchar_t* size;
    } cases[] = {
        {"", -1, L"Infinite", L"60", L"1 sec", L"None", false, true, L"16"},
        {GuiOption(Key("Auto_Close_Exam", "5") + Key("Auto_Loading_Sec", "30")), 3, L"5", L"30", L"1 sec", L"None",
         false, true, L"16"},
        {GuiOption(Key("Auto_Close_Exam", "-1") + Key("Auto_Loading_Sec", "0")), 3, L"Infinite", L"60", L"1 sec",
         L"None", false, true, L"16"},
        {GuiOption(Key("Auto_Close_Exam", "12") + Key("Auto_Loading_Sec", "70")), 3, L"3", L"60", L"1 sec", L"None",
         false, true, L"16"},
        {GuiOption(Key("Demographic_Font_Italic", "") + Key("Demographic_Prior_Font_Italic", "") +
                   Key("Message_Display_Duration", "") + Key("Check_Add_Img_Duration", "20")),
         3, L"3", L"60", L"1 sec", L"20", false, true, L"16"},
        {GuiOption(Key("Message_Display_Duration", "2 sec") + Key("Demographic_Font_Italic", "1") +
                   Key("Demographic_Prior_Font_Italic", "0") + Key("Demographic_Font_Size", "12")),
         3, L"3", L"60", L"2 sec", L"None", true, false, L"12"},
        // Bad values: the defaults stand.
        {GuiOption(Key("Auto_Close_Exam", "abc") + Key("Auto_Loading_Sec", "abc") +
                   Key("Message_Display_Duration", "5 sec") + Key("Demographic_Font_Size", "-7") +
                   Key("Check_Add_Img_Duration", longText)),
         3, L"3", L"60", L"(none)", L"(none)", false, true, L"16"},
        {GuiOption(Key("Auto_Close_Exam", "-7") + Key("Auto_Loading_Sec", longText) +
                   Key("Demographic_Font_Size", longText) + Key("Demographic_Prior_Font_Italic", "abc")),
         3, L"3", L"60", L"1 sec", L"None", false, false, L"16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general.substr(0, 200));
        PagesHost host(c.general);
        // Has to be set before Create, because the page reads the layout manager's count while it
        // opens.
        host.layout.Core().SetAutoCloseOption(c.layoutAutoClose, 0);
        Gp page;
        ASSERT_TRUE(page.Create(Gp::kTemplateId, &host.parent));
        EXPECT_EQ(Selected(page, Gp::kAutoClose), c.autoClose);
        EXPECT_EQ(Selected(page, Gp::kAutoLoading), c.autoLoading);
        EXPECT_EQ(Selected(page, Gp::kMessageDuration), c.duration);
        EXPECT_EQ(Selected(page, Gp::kModificationCheck), c.check);
        EXPECT_EQ(Checked(page, Gp::kItalic), c.currentItalic);
        EXPECT_EQ(Checked(page, Gp::kPriorItalic), c.priorItalic);
        EXPECT_EQ(Selected(page, Gp::kSize), c.size);
        EXPECT_EQ(host.settings.stores, 0) << "opening stores nothing";
        page.DestroyWindow();
    }
}

TEST(GeneralOptionPage, ListsAndTheStoredDurationReachTheOptionSet)
{
    ASSERT_TRUE(MakeUiThread());
    PagesHost host(GuiOption(Key("Message_Display_Duration", "2 sec")));
    Gp page;
    ASSERT_TRUE(page.Create(Gp::kTemplateId, &host.parent));
    const struct {
        UINT id;
        int count;
        // The last entry sits at index count - 1, which is how the loop reaches it; Infinite is
        // therefore index 10 of the 11 auto-close choices.
        const wchar_t* last;
    } lists[] = {{Gp::kSize, 6, L"16"}, {Gp::kPriorSize, 8, L"28"}, {Gp::kOpenedSize, 8, L"28"},
                 {Gp::kAutoClose, 11, L"Infinite"}, {Gp::kModificationCheck, 9, L"60"}};
    for (const auto& l : lists) {
        EXPECT_EQ(::SendMessageW(Item(page, l.id), CB_GETCOUNT, 0, 0), l.count) << l.id;
        Select(page, l.id, l.count - 1);
        EXPECT_EQ(Selected(page, l.id), l.last) << l.id;
    }
    float seconds = 0;
    // No OK has been given and the duration box wasn't touched, so the 2.0 comes from the stored
    // "2 sec".
    host.Options().GetProperty(12038, &seconds, nullptr);
    EXPECT_FLOAT_EQ(seconds, 2.0F);
    // Texts outside the list of choices, the empty one among them, convert to the default of 1
    // second; "5 sec" isn't read as 5.
    const struct {
        const wchar_t* text;
        float seconds;
    } durations[] = {{L"None", 0}, {L"0.5 sec", 0.5F}, {L"1 sec", 1}, {L"3 sec", 3}, {L"5 sec", 1}, {L"", 1}};
    for (const auto& d : durations)
        EXPECT_FLOAT_EQ(Gp::DurationToSeconds(d.text), d.seconds);
    page.DestroyWindow();
}

TEST(GeneralOptionPage, OkWritesEveryStoreAndCancelLeavesThemAsTheyWere)
{
    ASSERT_TRUE(MakeUiThread());
    PagesHost host(GuiOption(Key("Confirm_before_close", "1") + Key("Message_Display_Duration", "1 sec") +
                        Key("Check_Add_Img_Duration", "20")));
    host.layout.Core().SetAutoCloseOption(5, 0);
    host.layout.Core().SetCheckAddImage(1, 20);
    {
        // The confirm box and the duration act on OK only: a page closed without it changes nothing.
        Gp page;
        ASSERT_TRUE(page.Create(Gp::kTemplateId, &host.parent));
        EXPECT_TRUE(Checked(page, Gp::kConfirmClose));
        Click(page, Gp::kConfirmClose);
        Select(page, Gp::kMessageDuration, 3);
        page.DestroyWindow();
    }
    EXPECT_EQ(host.layout.GetConfirmBeforeClose(), 1);
    float seconds = 0;
    host.Options().GetProperty(12038, &seconds, nullptr);
    EXPECT_FLOAT_EQ(seconds, 1.0F);
    EXPECT_EQ(host.settings.stores, 0);

    Gp page;
    ASSERT_TRUE(page.Create(Gp::kTemplateId, &host.parent));
    EXPECT_TRUE(host.layout.Core().IsAdditionalImageCheck());
    Click(page, Gp::kConfirmClose);
    Select(page, Gp::kMessageDuration, 3);
    // Index 10 is Infinite, which OK stores as -1; index 0 of the modification list is None, which
    // switches the image check off.
    Select(page, Gp::kAutoClose, 10);
    Select(page, Gp::kModificationCheck, 0);
    ::SendMessageW(Item(page, Gp::kFace), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(Item(page, Gp::kSize), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The face and size boxes have no selection at this point, so OK must cope with none: their
    // keys are stored empty while the option set gets the defaults, Tahoma Bold and 16.
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Gui("Confirm_before_close"), "0");
    EXPECT_EQ(host.layout.GetConfirmBeforeClose(), 0);
    EXPECT_EQ(host.Gui("Message_Display_Duration"), "2 sec");
    EXPECT_EQ(host.Gui("Auto_Close_Exam"), "-1");
    EXPECT_EQ(host.layout.GetAutoCloseCount(), -1);
    EXPECT_EQ(host.Gui("Check_Add_Img_Duration"), "None");
    EXPECT_FALSE(host.layout.Core().IsAdditionalImageCheck());
    // After None the seconds stand at 10, not at the 20 set before.
    EXPECT_EQ(host.layout.Core().GetAdditionalImageSeconds(), 10);
    EXPECT_EQ(host.Gui("Demographic_Font_Face"), "");
    EXPECT_EQ(host.Gui("Demographic_Font_Size"), "");
    _DEMOGRAPHIC_FONTINFO current;
    host.Options().GetProperty(12120, &current, nullptr);
    EXPECT_EQ(std::wstring(current.Face.GetString()), L"Tahoma Bold");
    EXPECT_EQ(current.Size, 16);
    // Every property of the page reaches OPTION, the screen colours and the duration too.
    EXPECT_EQ(host.Stored("string(//OPTION/Screen/@VOI)"), std::to_string(0xFF6464));
    // The attributes hold colours as decimal text: 0x118AED is stored as 1149677. The GUI keys use
    // the same form, 12632256 being 0xC0C0C0 and 8421504 being 0x808080.
    EXPECT_EQ(host.Stored("string(//OPTION/Screen/@Crop)"), std::to_string(0x118AED));
    EXPECT_EQ(host.Stored("string(//OPTION/Screen/@Demographic)"), std::to_string(0x408080));
    EXPECT_EQ(host.Gui("Demographic_Font_Color"), "12632256");
    EXPECT_EQ(host.Gui("Demographic_Prior_Font_Color"), "8421504");
    EXPECT_GE(host.settings.saves, 2);

    // The auto-close index isn't the value: index 2 is stored as 3. Index 4 of the modification
    // list stands for 20 seconds.
    Select(page, Gp::kAutoClose, 2);
    Select(page, Gp::kModificationCheck, 4);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Gui("Auto_Close_Exam"), "3");
    EXPECT_TRUE(host.layout.Core().IsAdditionalImageCheck());
    EXPECT_EQ(host.layout.Core().GetAdditionalImageSeconds(), 20);
    ::SendMessageW(Item(page, Gp::kAutoClose), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Gui("Auto_Close_Exam"), "0");
    page.DestroyWindow();
}

TEST(GeneralOptionPage, EmptyOrBadColourKeysShowTheirDefaultsAndOkWritesThemBack)
{
    ASSERT_TRUE(MakeUiThread());
    // One text goes into all three colour keys. Empty means each key's own default, light grey,
    // mid grey and black; "abc" is not treated as empty but reads as 0; a number is kept as it is.
    const struct {
        const char* text;
        const char* current;
        const char* prior;
        const char* opened;
    } cases[] = {{"", "12632256", "8421504", "0"}, {"abc", "0", "0", "0"}, {"255", "255", "255", "255"}};
    for (const auto& c : cases) {
        PagesHost host(GuiOption(Key("Demographic_Font_Color", c.text) + Key("Demographic_Prior_Font_Color", c.text) +
                                 Key("Opened_Exam_Font_Color", c.text) + Key("Auto_GSPS_apply", "1")));
        Gp page;
        ASSERT_TRUE(page.Create(Gp::kTemplateId, &host.parent));
        EXPECT_TRUE(Checked(page, Gp::kAutoGSPS));
        ASSERT_TRUE(Ok(page));
        EXPECT_EQ(host.Gui("Demographic_Font_Color"), c.current) << c.text;
        EXPECT_EQ(host.Gui("Demographic_Prior_Font_Color"), c.prior) << c.text;
        EXPECT_EQ(host.Gui("Opened_Exam_Font_Color"), c.opened) << c.text;
        EXPECT_EQ(host.Gui("Auto_GSPS_apply"), "1");
        // This key isn't in the configuration above; OK writes the value the page shows, so the
        // default becomes stored.
        EXPECT_EQ(host.Gui("Auto_Loading_Sec"), "60");
        page.DestroyWindow();
    }
}

using Sp = CVViewOptionPageStudyInfo;

TEST(StudyInfoOptionPage, LayoutCommandsGoOncePerChangeAndTabLinesKeepTheirPlaces)
{
    ASSERT_TRUE(MakeUiThread());
    // Each line ends in a bar and each code in a slash: codes 0 and 3, then 5, then 9. The six
    // list boxes hold them two to a line, so boxes 0 and 1 are the first line, 2 and 3 the second,
    // 4 and 5 the third.
    PagesHost host("<Exam_Information><PatientTab_Info>0/3/|5/|9/|</PatientTab_Info></Exam_Information>");
    host.SetParameter(CVParamLayout::kVMTitlebars, 1);
    host.SetParameter(CVParamLayout::kAuxCount, 8);
    host.SetParameter(CVParamLayout::kThumbnailBarShown, 0);
    Sp page;
    ASSERT_TRUE(page.Create(Sp::kTemplateId, &host.parent));
    EXPECT_TRUE(Checked(page, Sp::kImageSetTitle));
    // Code 3 is not offered: the empty choice shows.
    EXPECT_EQ(Selected(page, Sp::kLineLists[0]), L"Status");
    EXPECT_EQ(Selected(page, Sp::kLineLists[1]), L"(None)");
    EXPECT_EQ(Selected(page, Sp::kLineLists[2]), L"Modality");
    EXPECT_EQ(::SendMessageW(Item(page, Sp::kLineLists[5]), CB_GETCOUNT, 0, 0), 14);
    // Lines (status, nothing), (nothing, modality), (nothing, nothing).
    Select(page, Sp::kLineLists[2], 13);
    // A list position isn't the stored code: index 1 is Modality, saved as code 5, and index 13 is
    // the empty choice at the end of the 14 entries.
    Select(page, Sp::kLineLists[3], 1);
    Select(page, Sp::kLineLists[4], 13);
    Click(page, Sp::kImageSetTitle);
    Click(page, Sp::kPatientTab);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Gui("VM_Titlebar_OnOff"), "0");
    // The command toggles, so sending it twice would bring the value back to 1.
    EXPECT_EQ(host.Parameter(CVParamLayout::kVMTitlebars), 0) << "8206 flips it once";
    EXPECT_EQ(host.Parameter(CVParamLayout::kThumbnailBarShown), 1) << "request 1014 once";
    EXPECT_EQ(host.Gui("Patient_tab_OnOff"), "1");
    // The tab count wasn't changed, so OK leaves its key out of the configuration altogether;
    // count() shows this where string() could not.
    EXPECT_EQ(host.Stored("count(//GUI_Option/Patient_tab_MaxCount)"), "0");
    EXPECT_EQ(host.Parameter(CVParamLayout::kAuxCount), 8);
    EXPECT_EQ(host.toolbox.GetPatientTabInfoCount(0), 1);
    EXPECT_EQ(host.toolbox.GetPatientTabInfo(0, 0), 0);
    // Modality was chosen in the second box of its line but is stored at position 0: empty choices
    // are dropped within a line. Lines aren't merged or moved, so the third one simply counts 0.
    EXPECT_EQ(host.toolbox.GetPatientTabInfoCount(1), 1);
    EXPECT_EQ(host.toolbox.GetPatientTabInfo(1, 0), 5);
    EXPECT_EQ(host.toolbox.GetPatientTabInfoCount(2), 0);
    // Saved again unchanged: no command, no request.
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Parameter(CVParamLayout::kVMTitlebars), 0);
    EXPECT_EQ(host.Parameter(CVParamLayout::kThumbnailBarShown), 1);
    Select(page, Sp::kMaxTabs, 1);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Gui("Patient_tab_MaxCount"), "7");
    EXPECT_EQ(host.Parameter(CVParamLayout::kAuxCount), 7);
    page.DestroyWindow();
}

using Mp = CVViewOptionSettingMonitor;

namespace interfaceoptionpagestest {

std::string MonitorSetting(const std::string& type, const std::string& property = "")
{
    return "<Setting_Monitor>" + type + property + "</Setting_Monitor>";
}

// The number goes into DIndex, which is matched against the monitor's own number when
// UseMonitorIndex is 1; otherwise the entry's position counts.
std::string Entry(int number, int shown, int worklist)
{
    return "<Monitor DIndex=\"" + std::to_string(number) + "\" Show_Monitor=\"" + std::to_string(shown) +
           "\" Show_Worklist=\"" + std::to_string(worklist) + "\"/>";
}

// The count says how many monitors the description is for. It isn't derived from the entries, so a
// test can make the two disagree.
std::string Type(int count, int byNumber, const std::string& entries)
{
    return "<Monitor_Type Count=\"" + std::to_string(count) + "\" UseMonitorIndex=\"" + std::to_string(byNumber) +
           "\" AutoHideViewer=\"0\">" + entries + "</Monitor_Type>";
}

bool Enabled(CWnd* wnd)
{
    return wnd != nullptr && ::IsWindowEnabled(wnd->GetSafeHwnd()) != FALSE;
}

} // namespace interfaceoptionpagestest

TEST(MonitorSettingPage, BoxRulesAndTheRestartNoticeAgainstTwoMonitors)
{
    ASSERT_TRUE(MakeUiThread());
    PagesHost host(MonitorSetting(Type(2, 0, Entry(0, 1, 1) + Entry(1, 1, 0)),
                             "<Monitor_property Show_Taskbar=\"1\" Enable_Merge_with_Taskbar=\"1\"/>"));
    Mp page;
    ASSERT_TRUE(page.Create(Mp::kTemplateId, &host.parent));
    ASSERT_EQ(page.GetPictureCount(), 2);
    EXPECT_TRUE(Enabled(page.GetShowBox(0)) && Enabled(page.GetShowBox(1)));
    EXPECT_EQ(page.GetWorklistBox(0)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(page.GetPicture(1)->GetWidthMm(), 600);
    EXPECT_EQ(std::wstring(CVViewOptionSettingMonitorWnd::SizeText(600, 340).GetString()), L"X : 600 mm, Y : 340 mm");
    EXPECT_TRUE(Checked(page, Mp::kMerge));
    // Saved as read: no notice.
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.messages, 0);
    // One monitor left out disables the other; checking it again enables both.
    page.GetShowBox(1)->SendMessage(BM_CLICK, 0, 0);
    // The last monitor still showing the viewer has its box locked, so the user can't switch off
    // all of them. The hidden monitor's worklist box is locked too.
    EXPECT_FALSE(Enabled(page.GetShowBox(0)));
    EXPECT_FALSE(Enabled(page.GetWorklistBox(1)));
    page.GetShowBox(1)->SendMessage(BM_CLICK, 0, 0);
    EXPECT_TRUE(Enabled(page.GetShowBox(0)) && Enabled(page.GetShowBox(1)));
    page.GetWorklistBox(1)->SendMessage(BM_CLICK, 0, 0);
    // The worklist is on one monitor at a time: checking the second clears the first.
    EXPECT_EQ(page.GetWorklistBox(0)->GetCheck(), BST_UNCHECKED);
    Click(page, Mp::kTaskbar);
    // Merging depends on the taskbar, so switching the taskbar off clears the merge box and locks
    // it.
    EXPECT_FALSE(Checked(page, Mp::kMerge));
    EXPECT_FALSE(Enabled(page.GetDlgItem(Mp::kMerge)));
    page.GetShowBox(1)->SendMessage(BM_CLICK, 0, 0);
    Click(page, Mp::kAutoHide);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.messages, 1);
    EXPECT_EQ(host.monitors.autoHide, 1);
    const std::string type = "/viewer_config/General/Setting_Monitor/Monitor_Type[@Count='2']";
    // XPath positions start at 1, so *[2] is the monitor at index 1.
    EXPECT_EQ(host.Stored("string(" + type + "/*[2]/@Show_Monitor)"), "0");
    EXPECT_EQ(host.Stored("string(" + type + "/*[1]/@Show_Worklist)"), "0");
    EXPECT_EQ(host.Stored("string(" + type + "/@AutoHideViewer)"), "1");
    EXPECT_EQ(host.Stored("string(//Monitor_property/@Show_Taskbar)"), "0");
    page.DestroyWindow();

    // The page read one monitor shown: saving it unchanged tells of no restart.
    Mp again;
    ASSERT_TRUE(again.Create(Mp::kTemplateId, &host.parent));
    // The lock on the last shown monitor is applied on opening as well, from the stored state, not
    // just after a click.
    EXPECT_FALSE(Enabled(again.GetShowBox(0)));
    ASSERT_TRUE(Ok(again));
    EXPECT_EQ(host.messages, 1);
    again.DestroyWindow();
}

TEST(MonitorSettingPage, BadEntriesShowNothingWrongAndStoreNothingElse)
{
    ASSERT_TRUE(MakeUiThread());
    std::string many;
    for (int k = 0; k < 12; ++k)
        many += Entry(k, 1, 0);
    const struct {
        std::string setting;
        // How many monitors the page draws; the next field is how many of those have the viewer.
        // With UseMonitorIndex 1, the numbers 7 and -4 match neither fake monitor, so both are
        // drawn and none is shown. In the row after it, monitor 1 is shown and monitor 0 isn't,
        // which gives one.
        int pictures;
        int shown;
    } cases[] = {
        // No description of this many monitors (or none at all): the viewer on both, by position.
        {MonitorSetting(Type(3, 0, Entry(0, 1, 0) + Entry(1, 1, 0))), 2, 2},
        {"", 2, 2},
        {MonitorSetting(Type(2, 1, Entry(7, 1, 1) + Entry(-4, 1, 0))), 2, 0},
        {MonitorSetting(Type(2, 1, Entry(1, 1, 1) + Entry(0, 0, 0))), 2, 1},
        {MonitorSetting(Type(2, 0, many)), 10, 10},
        {MonitorSetting(Type(2, 0, "<Monitor DIndex=\"abc\" Show_Monitor=\"" + std::string(500, '9') + "\"/>")), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.substr(0, 200));
        // Adds a neighbouring key that the page has nothing to do with, to check that saving
        // leaves it alone.
        PagesHost host(c.setting + "<GUI_Option><Confirm_before_close>1</Confirm_before_close></GUI_Option>");
        Mp page;
        ASSERT_TRUE(page.Create(Mp::kTemplateId, &host.parent));
        EXPECT_EQ(page.GetPictureCount(), c.pictures);
        int shown = 0;
        for (int k = 0; k < page.GetPictureCount(); ++k)
            shown += page.GetPicture(k)->IsShown();
        EXPECT_EQ(shown, c.shown);
        ASSERT_TRUE(Ok(page));
        EXPECT_EQ(host.Gui("Confirm_before_close"), "1");
        // Without a fitting description the page makes one for two monitors, both shown and the
        // worklist on one, and OK stores it. A description for three monitors stays beside it and
        // isn't overwritten.
        if (c.setting.find("Count=\"3\"") != std::string::npos || c.setting.empty()) {
            EXPECT_EQ(host.Stored("count(//Monitor_Type[@Count='2']/Monitor[@Show_Monitor='1'])"), "2");
            EXPECT_EQ(host.Stored("count(//Monitor_Type[@Count='2']/Monitor[@Show_Worklist='1'])"), "1");
            EXPECT_EQ(host.Stored("string(//Monitor_Type[@Count='2']/@UseMonitorIndex)"), "0");
            EXPECT_EQ(host.Stored("count(//Monitor_Type[@Count='3'])"), c.setting.empty() ? "0" : "1");
        }
        if (c.pictures == 10) {
            // The page draws ten pictures at most here, but the two entries without one are kept
            // on saving: all 12 stay stored as shown.
            EXPECT_EQ(host.Stored("count(//Monitor_Type/*[@Show_Monitor='1'])"), "12");
        }
        page.DestroyWindow();
    }
}
