// The annotation and measurement page made offscreen over the real option set and a
// configuration written here: widths and dashed styles that exclude each other, the enabling
// of fill and box rows, no write without a change, the measure unit, the hidden point rows,
// the site's presentation-state flag, and records edited by hand into shapes the page survives.
#include "api/config/VProperties.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/host/IXInfoFromServer.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/VOptionProperties.h"
#include "viewer/options/VPageViewOptionAnnotate.h"
#include "viewer/options/VPropertyManager.h"

#include <gtest/gtest.h>

#include <string>

namespace annotateoptionpagetest {

using Page = CVPageViewOptionAnnotate;

// Stands in for the server's site settings. The presentation-state permission stays 1 in these
// cases; what they vary is whether the object is registered at all.
class SiteProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int IsAutoGSPSAllowed() override { return autoGSPS; }
    int autoGSPS = 1;
};

// Holds what a page needs to run: the configuration, the lookups that lead to it, the option set
// and a parent window. The lookups are registered before the option set is initialised, and the
// page under test must be destroyed before its host.
struct AnnotateHost {
    explicit AnnotateHost(const std::string& option, bool site = true)
    {
        EXPECT_TRUE(settings.Load("<viewer_config><General><Other>kept</Other></General><OPTION>" + option +
                                  "</OPTION></viewer_config>"));
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        lookups.Set(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        if (site)
            lookups.Set(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&profile));
        CVViewerMLSupport::LoadStringTable();
        properties.AddProperties(L"OPTION", new CVOptionProperties);
        properties.GetProperties(L"OPTION")->Init();
        parent.CreateEx(0, AfxRegisterWndClass(0), L"options", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr);
        // Reset last, so that the cases count only writes made after the set-up.
        settings.stores = 0;
    }
    ~AnnotateHost()
    {
        parent.DestroyWindow();
        properties.RemoveAllProperties();
    }
    // Writes the settings out and queries the result, so it shows what they hold now, whether or
    // not the page has stored anything.
    std::string Stored(const std::string& xpath) { return configtest::XPath(settings.Write("annotate_page.xml"), xpath); }
    int Integer(UINT id)
    {
        // The start value of -1 shows up in a comparison if the property leaves the variable
        // untouched.
        int value = -1;
        properties.GetProperties(L"OPTION")->GetProperty(id, &value, nullptr);
        return value;
    }

    configtest::Settings settings;
    configtest::Lookups lookups;
    CVPropertyManager properties;
    SiteProfile profile;
    CWnd parent;
};

HWND Item(CWnd& page, UINT id)
{
    return ::GetDlgItem(page.m_hWnd, static_cast<int>(id));
}

// Gives -1 when no entry is selected, which the case with hand-edited records relies on.
int Selection(CWnd& page, UINT id)
{
    return static_cast<int>(::SendMessageW(Item(page, id), CB_GETCURSEL, 0, 0));
}

// Setting a combo box's selection by message sends no notification, so the change message is sent
// to the page by hand, as a user's choice would cause it.
void Select(CWnd& page, UINT id, int index)
{
    ::SendMessageW(Item(page, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(page, id)));
}

// The click message makes the button notify its parent, so the page's own handler runs as for a
// mouse click.
void Click(CWnd& page, UINT id)
{
    ::SendMessageW(Item(page, id), BM_CLICK, 0, 0);
}

bool Enabled(CWnd& page, UINT id)
{
    return ::IsWindowEnabled(Item(page, id)) != FALSE;
}

// Shown by its own style: the page itself is not on screen here.
bool Shown(CWnd& page, UINT id)
{
    return (::GetWindowLongW(Item(page, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Follows the order of a property sheet's OK: the page is asked to give up the focus first, and is
// applied only if it agrees.
bool Ok(Page& page)
{
    return page.OnKillActive() && page.OnApply();
}

// The cases live in the namespace too: the unity batch holds other pages' helpers.

TEST(AnnotateOptionPage, WidthsAndDashedStylesExcludeEachOther)
{
    ASSERT_TRUE(MakeUiThread());
    // The records read colour, width, style. Width 4 is entry 3 of its list, while stored style 2
    // is entry 1, so list positions and stored numbers must not be mixed up in the checks below.
    AnnotateHost host("<Annotation Line2D='255/4/0' Arrow2D='255/1/2'/>");
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    const Page::LineRow& line = Page::kLines[1];  // 2D Line, 12005
    const Page::LineRow& arrow = Page::kLines[0]; // 2D Arrow, 12003
    EXPECT_EQ(Selection(page, line.width), 3);
    EXPECT_EQ(Selection(page, arrow.style), 1);
    EXPECT_EQ(::SendMessageW(Item(page, line.width), CB_GETCOUNT, 0, 0), 10);
    // The second style in a row of width 4: the width becomes 1.
    Select(page, line.style, 1);
    EXPECT_EQ(Selection(page, line.width), 0);
    EXPECT_EQ(page.Line(1).width, 1);
    EXPECT_EQ(page.Line(1).style, 2);
    // Width 3 in a dashed row: the style becomes the first entry.
    Select(page, arrow.width, 2);
    EXPECT_EQ(Selection(page, arrow.style), 0);
    EXPECT_EQ(page.Line(0).style, 0);
    ASSERT_TRUE(Ok(page));
    // The colour 255 was never touched and comes back unchanged; only width and style differ from
    // the record loaded, 255/4/0.
    EXPECT_EQ(host.Stored("string(//OPTION/Annotation/@Line2D)"), "255/1/2");
    EXPECT_EQ(host.Stored("string(//OPTION/Annotation/@Arrow2D)"), "255/3/0");
    // A node outside the option section has to survive the page's write.
    EXPECT_EQ(host.Stored("string(//General/Other)"), "kept");
    page.DestroyWindow();
}

TEST(AnnotateOptionPage, OnlyAChangeIsWritten)
{
    ASSERT_TRUE(MakeUiThread());
    // Unlike a width, the unit is stored as the list position itself: 4 selects entry 4, and entry
    // 0 is written back as 0.
    AnnotateHost host("<MeasureUnit Unit='4'/>");
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    EXPECT_EQ(Selection(page, Page::kMeasureUnit), 4);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.settings.stores, 0) << "nothing changed, nothing written";
    Select(page, Page::kMeasureUnit, 0);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.settings.stores, 1);
    EXPECT_EQ(host.Stored("string(//OPTION/MeasureUnit/@Unit)"), "0");
    // The first OK must also make the new value the one later changes are compared with, or this
    // one would write again.
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.settings.stores, 1) << "a second OK without a change";
    // Selecting the entry already chosen is no change either.
    Select(page, Page::kMeasureUnit, 0);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.settings.stores, 1);
    // A switch goes through the same change check as the list, so the count rises by exactly one.
    Click(page, Page::kSwitches[0].id);
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.settings.stores, 2);
    EXPECT_EQ(host.Stored("string(//OPTION/DeleteOption/@Delete)"), "1");
    page.DestroyWindow();
}

TEST(AnnotateOptionPage, FillAndBoxRowsEnableTheirColours)
{
    ASSERT_TRUE(MakeUiThread());
    // In a fill record the second number is the transparent flag. In a box record the third is
    // Display and the fourth Transparent, as the final check shows: two clicks on Display and one
    // on Transparent turn 0/0 into 0/1.
    AnnotateHost host("<Annotation Fill='255/1' Box='255/65535/0/0'/><Measurement Fill='255/0'/>");
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    const Page::BoxRow& box = Page::kBoxes[0];
    EXPECT_FALSE(Enabled(page, Page::kFills[0].colour)) << "a transparent fill has no colour";
    EXPECT_TRUE(Enabled(page, Page::kFills[1].colour));
    Click(page, Page::kFills[0].flag);
    EXPECT_TRUE(Enabled(page, Page::kFills[0].colour));
    // Display off, Transparent off: the background colour stays enabled.
    EXPECT_EQ(::SendMessageW(Item(page, box.display), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(Enabled(page, box.border));
    EXPECT_FALSE(Enabled(page, box.transparent));
    // Border and Transparent depend on Display, but the background colour depends on Transparent
    // alone.
    EXPECT_TRUE(Enabled(page, box.background));
    Click(page, box.display);
    EXPECT_TRUE(Enabled(page, box.border));
    EXPECT_TRUE(Enabled(page, box.transparent));
    Click(page, box.transparent);
    EXPECT_FALSE(Enabled(page, box.background));
    Click(page, box.display);
    EXPECT_FALSE(Enabled(page, box.background)) << "Transparent wins whatever Display says";
    ASSERT_TRUE(Ok(page));
    EXPECT_EQ(host.Stored("string(//OPTION/Annotation/@Fill)"), "255/0");
    EXPECT_EQ(host.Stored("string(//OPTION/Annotation/@Box)"), "255/65535/0/1");
    page.DestroyWindow();
}

// Runs once without and once with the site object, each time with a new host and page. In both
// rounds the stored 1 must outlive a save.
TEST(AnnotateOptionPage, ThePresentationStateSwitchFollowsTheSite)
{
    ASSERT_TRUE(MakeUiThread());
    for (const bool site : {false, true}) {
        SCOPED_TRACE(site);
        AnnotateHost host("<AutoCreateGSPS Create='1'/><Annotation Point='4210752/3/0'/><Measurement Point='8421504/2/0'/>",
                          site);
        Page page;
        ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
        EXPECT_EQ(Shown(page, Page::kAutoGSPS), site);
        // Without the site the switch reads 0 although the configuration holds 1, so the page's
        // value and the stored one differ on purpose.
        EXPECT_EQ(page.SwitchValue(5), site ? 1 : 0);
        EXPECT_EQ(host.settings.stores, 0) << "showing the page writes nothing";
        // A change elsewhere saves the page; hidden, the stored 1 stays.
        Click(page, Page::kSwitches[2].id);
        ASSERT_TRUE(Ok(page));
        EXPECT_EQ(host.Stored("string(//OPTION/AutoCreateGSPS/@Create)"), "1");
        // The option set in memory must keep the 1 as well, not just the configuration.
        EXPECT_EQ(host.Integer(12039), 1);
        // The hidden point rows keep their records.
        EXPECT_EQ(host.Stored("string(//OPTION/Annotation/@Point)"), "4210752/3/0");
        EXPECT_EQ(host.Stored("string(//OPTION/Measurement/@Point)"), "8421504/2/0");
        EXPECT_FALSE(Shown(page, Page::kLines[4].width));
        EXPECT_TRUE(Shown(page, Page::kLines[3].width));
        page.DestroyWindow();
    }
}

TEST(AnnotateOptionPage, RecordsEditedByHand)
{
    ASSERT_TRUE(MakeUiThread());
    const std::string longFace(300, 'F');
    // Each record breaks one rule or more: a face of 300 characters, width 0 with style 7, width
    // 99, a unit past the list, a negative area, an unlisted line length and a text size of 300.
    AnnotateHost host("<Annotation Text='255/14/" + longFace + "/1/0' Line2D='255/0/7' Line3D='255/99/2'/>"
                      "<MeasureUnit Unit='9'/><_3DCursor FocusedArea='-3' LineLength='7'/>"
                      "<Measurement Text='255/300/Sans/0/1'/>");
    Page page;
    ASSERT_TRUE(page.Create(Page::kTemplateId, &host.parent));
    // Only the lengths are compared, which is enough to tell the default face from one of 300
    // characters.
    EXPECT_EQ(page.Font(0).faceName.GetLength(), CString(L"Tahoma").GetLength()) << "the default face kept";
    // The parts of a record are judged one by one: the face is refused, yet size 14 from the same
    // record is kept.
    EXPECT_EQ(page.Font(0).size, 14);
    EXPECT_EQ(Selection(page, Page::kTexts[0].size), 4);
    EXPECT_EQ(Selection(page, Page::kTexts[1].size), -1) << "no size 300 in the list";
    EXPECT_EQ(page.Line(1).width, 1);
    EXPECT_EQ(page.Line(1).style, 0);
    // Width 99 falls back to 1, and style 2 can stay because a dashed style goes with width 1.
    EXPECT_EQ(page.Line(3).width, 1);
    EXPECT_EQ(page.Line(3).style, 2);
    EXPECT_EQ(Selection(page, Page::kMeasureUnit), 0);
    EXPECT_EQ(Selection(page, Page::kCursor), 0);
    EXPECT_EQ(Selection(page, Page::kLineLength), 0);
    ASSERT_TRUE(Ok(page));
    // The replaced values live in the page only; opening it and pressing OK must not rewrite the
    // user's records.
    EXPECT_EQ(host.settings.stores, 0);
    page.DestroyWindow();
    // Without the option set the page shows its start values and writes nothing.
    AnnotateHost empty("");
    // Takes the option set away after the host has built it, so the page is created with none to
    // be found; the click and the OK must still succeed.
    empty.properties.RemoveAllProperties();
    Page bare;
    ASSERT_TRUE(bare.Create(Page::kTemplateId, &empty.parent));
    Click(bare, Page::kSwitches[0].id);
    ASSERT_TRUE(Ok(bare));
    EXPECT_EQ(empty.settings.stores, 0);
    bare.DestroyWindow();
}

} // namespace annotateoptionpagetest
