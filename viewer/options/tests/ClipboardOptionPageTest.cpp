// The clipboard options page made offscreen over configurations written here: the stored keys
// shown and written back (read by xmllint), the defaults for a missing section or text that is
// no number, and the range checks that refuse 0, 501 and 1601 with a message and store nothing.
#include "api/config/tests/ConfigTestHost.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/VClipboardOptionPage.h"

#include <gtest/gtest.h>

#include <string>

namespace clipboardoptionpagetest {

// Holds one configuration, its lookup table and the page opened over them. The settings and
// lookups are declared before the windows, so they are built first and outlive the page that reads
// them.
struct Page {
    explicit Page(const std::string& config)
    {
        EXPECT_TRUE(settings.Load(config));
        // Registered before Create, since the tests read the stored values from the page as soon
        // as it has opened.
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        CVViewerMLSupport::LoadStringTable();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                        nullptr);
        EXPECT_TRUE(page.Create(CVClipboardOptionPage::kTemplateId, &parent));
        // The hook is a plain function, so this object goes along as the user pointer and Refuse
        // can reach the counter.
        SetMessageBoxHook(&Page::Refuse, this);
    }
    ~Page()
    {
        // The hook still points at this object, so it is cleared before anything is torn down;
        // then the page goes before its parent.
        SetMessageBoxHook(nullptr, nullptr);
        page.DestroyWindow();
        parent.DestroyWindow();
    }
    // Answers OK at once so that no box blocks the test, and counts the call for the checks on
    // messages.
    static int Refuse(LPCWSTR, LPCWSTR, UINT, void* user)
    {
        ++static_cast<Page*>(user)->messages;
        return IDOK;
    }
    std::wstring Text(UINT id)
    {
        // Room for 63 characters and the terminator; longer text would be cut, but the numbers
        // typed here are far shorter.
        wchar_t text[64] = L"";
        ::GetWindowTextW(::GetDlgItem(page.m_hWnd, static_cast<int>(id)), text, 64);
        return text;
    }
    void Type(UINT id, const wchar_t* text) { ::SetWindowTextW(::GetDlgItem(page.m_hWnd, static_cast<int>(id)), text); }
    bool Checked(UINT id) { return ::SendMessageW(::GetDlgItem(page.m_hWnd, static_cast<int>(id)), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(UINT id) { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, static_cast<int>(id))) != FALSE; }
    // BM_CLICK rather than BM_SETCHECK: a click also notifies the page, which is what makes the
    // radio buttons switch the edits.
    void Click(UINT id) { ::SendMessageW(::GetDlgItem(page.m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0); }
    // The sheet's OK: the page's values checked, then applied.
    bool Ok() { return page.OnKillActive() && page.OnApply(); }
    // Writes the settings out again for each query. XPath's string() of a missing element is
    // empty, so "" means that the key was not stored.
    std::string Stored(const char* key)
    {
        return configtest::XPath(settings.Write("clipboard_page.xml"),
                                 std::string("string(/viewer_config/General/Clipboard_Setting/") + key + ")");
    }

    configtest::Settings settings;
    configtest::Lookups lookups;
    CWnd parent;
    CVClipboardOptionPage page;
    int messages = 0;
};

} // namespace clipboardoptionpagetest

using clipboardoptionpagetest::Page;
using Cp = CVClipboardOptionPage;

TEST(ClipboardOptionPage, StoredKeysAreShownAndMissingOrBadOnesKeepTheDefaults)
{
    ASSERT_TRUE(MakeUiThread());
    // Image_type 7 counts as by size just like 1, and Ratio 250 beside it is still read. The text
    // 12abc gives the default 800 and not 12, so a number with a tail is dropped whole.
    const struct {
        const char* section;
        bool bySize;
        bool grey;
        const wchar_t* ratio;
        const wchar_t* size;
    } cases[] = {
        {"", false, false, L"100", L"800"},
        {"<Clipboard_Setting/>", false, false, L"100", L"800"},
        {"<Clipboard_Setting><Image_type>1</Image_type><Grayscale>1</Grayscale><Ratio>50</Ratio><Size>640</Size>"
         "</Clipboard_Setting>",
         true, true, L"50", L"640"},
        {"<Clipboard_Setting><Image_type>7</Image_type><Ratio>250</Ratio></Clipboard_Setting>", true, false, L"250",
         L"800"},
        {"<Clipboard_Setting><Image_type>abc</Image_type><Grayscale>abc</Grayscale><Ratio>abc</Ratio>"
         "<Size>12abc</Size></Clipboard_Setting>",
         false, false, L"100", L"800"},
    };
    for (const auto& c : cases) {
        Page page(std::string("<viewer_config><General>") + c.section + "</General></viewer_config>");
        EXPECT_EQ(page.Checked(Cp::kBySize), c.bySize) << c.section;
        // The two radio buttons must be opposites, and in each case only the edit of the chosen
        // one is enabled.
        EXPECT_EQ(page.Checked(Cp::kByRatio), !c.bySize) << c.section;
        EXPECT_EQ(page.Enabled(Cp::kSizeEdit), c.bySize) << c.section;
        EXPECT_EQ(page.Enabled(Cp::kRatioEdit), !c.bySize) << c.section;
        EXPECT_EQ(page.Checked(Cp::kGrayscale), c.grey) << c.section;
        EXPECT_EQ(page.Text(Cp::kRatioEdit), c.ratio) << c.section;
        EXPECT_EQ(page.Text(Cp::kSizeEdit), c.size) << c.section;
        EXPECT_EQ(page.settings.stores, 0) << "opening stores nothing";
        EXPECT_EQ(::SendMessageW(::GetDlgItem(page.page.m_hWnd, Cp::kImageTypeList), CB_GETCOUNT, 0, 0), 1);
    }
}

TEST(ClipboardOptionPage, OkWritesAllFourKeysAndTheRadiosSwitchTheEdits)
{
    ASSERT_TRUE(MakeUiThread());
    Page page("<viewer_config><General/></viewer_config>");
    // OK on an untouched page still writes the four keys, with the defaults 0, 0, 100 and 800.
    ASSERT_TRUE(page.Ok());
    EXPECT_EQ(page.Stored("Image_type"), "0");
    EXPECT_EQ(page.Stored("Grayscale"), "0");
    EXPECT_EQ(page.Stored("Ratio"), "100");
    EXPECT_EQ(page.Stored("Size"), "800");
    // Four keys, but one save: the page gathers its values before the file is saved.
    EXPECT_EQ(page.settings.saves, 1);

    page.Click(Cp::kBySize);
    EXPECT_TRUE(page.Enabled(Cp::kSizeEdit));
    EXPECT_FALSE(page.Enabled(Cp::kRatioEdit));
    page.Click(Cp::kGrayscale);
    // 1600 is the largest size taken and 1 the smallest ratio. The ratio is set while its edit is
    // disabled and is stored all the same, so both numbers are written whichever radio is chosen.
    page.Type(Cp::kSizeEdit, L"1600");
    page.Type(Cp::kRatioEdit, L"1");
    ASSERT_TRUE(page.Ok());
    EXPECT_EQ(page.Stored("Image_type"), "1");
    EXPECT_EQ(page.Stored("Grayscale"), "1");
    EXPECT_EQ(page.Stored("Ratio"), "1");
    EXPECT_EQ(page.Stored("Size"), "1600");
    page.Click(Cp::kByRatio);
    EXPECT_TRUE(page.Enabled(Cp::kRatioEdit));
    EXPECT_FALSE(page.Enabled(Cp::kSizeEdit));
    // Neither of the two OKs raised a message, so both ends of the ranges count as valid.
    EXPECT_EQ(page.messages, 0);
}

TEST(ClipboardOptionPage, NumbersOutsideTheirRangesAreRefusedAndNothingIsStored)
{
    ASSERT_TRUE(MakeUiThread());
    // One step outside each end, then text that is no number and an empty edit; the latter two are
    // refused here, although bad stored text quietly becomes a default on opening.
    const struct {
        UINT edit;
        const wchar_t* text;
    } cases[] = {
        {Cp::kRatioEdit, L"0"}, {Cp::kRatioEdit, L"501"}, {Cp::kSizeEdit, L"0"},
        {Cp::kSizeEdit, L"1601"}, {Cp::kRatioEdit, L"abc"}, {Cp::kSizeEdit, L""},
    };
    for (const auto& c : cases) {
        // Ratio is stored and Size is not, so a refusal can be checked against a key that must
        // keep its value and one that must stay absent.
        Page page("<viewer_config><General><Clipboard_Setting><Ratio>20</Ratio></Clipboard_Setting></General>"
                  "</viewer_config>");
        page.Type(c.edit, c.text);
        EXPECT_FALSE(page.Ok()) << c.edit << " " << std::wstring(c.text).size();
        // Exactly one message: one bad edit is reported once, and the failed OnKillActive or
        // OnApply ends the OK there.
        EXPECT_EQ(page.messages, 1) << c.edit;
        EXPECT_EQ(page.settings.stores, 0) << c.edit;
        EXPECT_EQ(page.Stored("Ratio"), "20") << c.edit;
        // Empty means that not even the default 800 was written.
        EXPECT_EQ(page.Stored("Size"), "") << c.edit;
    }
}
