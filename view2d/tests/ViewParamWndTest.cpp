// The 2D view-parameter panel: ViewParam_2D read into the controls and written back (read
// with xmllint), the page-number texts, the automatic presentation states and the layout.
#include "TestHost.h"

#include "api/framework/IVObserver.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/WndViewParam2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace viewparamwndtest {

namespace fs = std::filesystem;

// Records the notices in the order they arrive, cut to 32 bits so that they compare directly with
// a list of plain ids.
class LayoutOwner : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t id) override
    {
        notices.push_back(static_cast<unsigned int>(id));
        return 1;
    }
    std::vector<unsigned int> notices;
};

// "Config..." answers with the test's layout.
class ConfiguredPanel : public CVWndViewParam2D {
public:
    explicit ConfiguredPanel(SIZE size) : CVWndViewParam2D(size) {}
    // Stands in for the modal dialog, so choosing "Config..." returns at once instead of waiting
    // for a user. Four rows and three columns differ from each other, which lets a test notice if
    // the two were swapped.
    INT_PTR RunLayoutDialog(int& rows, int& cols) override
    {
        rows = 4;
        cols = 3;
        return IDOK;
    }
};

// Drives a real panel window inside a hidden parent. A test loads a document, operates the
// controls by window messages, and then reads the written document back through Query.
class ViewParamWnd : public ::testing::Test {
protected:
    // The order matters: the UI thread and the string table come before any window, and the parent
    // before the child that needs its handle. The observer is attached last, so owner.notices
    // holds nothing sent while the panel was being created.
    void SetUp() override
    {
        MakeUiThread();
        CV2DMLSupport::LoadStringTable();
        dir = fs::path(PELIDOR_TEST_TMP) / "view_param_wnd";
        // Emptying the directory keeps a property.xml left by an earlier test from being read as
        // this test's result.
        fs::remove_all(dir);
        fs::create_directories(dir);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
        panel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 260), &parent, 2000);
        panel.SetObserver(&owner);
    }
    void TearDown() override
    {
        // The child goes first, because destroying the parent would destroy the panel's window
        // along with it.
        panel.DestroyWindow();
        parent.DestroyWindow();
    }
    // The document the panel gives back, and what xmllint reads there.
    std::string Query(const std::string& xpath)
    {
        const fs::path file = dir / "property.xml";
        CString text;
        // Every query asks the panel for its document again, so the answer reflects the controls
        // as they are now and not the text that was loaded.
        panel.ApplyViewParam(&text);
        // The stream is a temporary, closed at the end of this statement. That puts the whole text
        // on disk before xmllint opens the file.
        std::ofstream(file) << CStringA(text).GetString();
        std::string out;
        // EXPECT rather than ASSERT, as a function that returns a value cannot use ASSERT. A
        // failing xmllint is reported together with the path, and the test goes on with whatever
        // was printed.
        EXPECT_EQ(testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file.string()), &out), 0)
            << xpath;
        // The tool ends its output with a newline, which would spoil the comparison with plain
        // values.
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // With an empty argument the property node exists but holds no ViewParam_2D, the case
    // MissingElementsTakeTheirDefaults begins with.
    static CString Document(const std::string& elements)
    {
        return CString(("<Pane><FU_Property>" + elements + "</FU_Property></Pane>").c_str());
    }
    // The EN_CHANGE command is sent to the panel explicitly, so its handler runs whether or not
    // setting the text raises a notification by itself. A failed ASSERT leaves only this helper,
    // not the calling test.
    void Type(const wchar_t* text)
    {
        CWnd* edit = panel.GetDlgItem(CVWndViewParam2D::kPageNumberEdit);
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(text);
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(CVWndViewParam2D::kPageNumberEdit, EN_CHANGE),
                          reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
    }
    static constexpr const char* kPath = "/Pane/FU_Property/ViewParam_2D/";

    // Members are built in this order and destroyed in reverse, so the host lookup is in place
    // before the panel is constructed and until after it is gone.
    plimsortest::Host host;
    fs::path dir;
    CWnd parent;
    LayoutOwner owner;
    // The tests read this size back as monitor_rows 1 and monitor_cols 2, so cx counts rows here.
    // GetLayout is the other way round: cx is the number of columns.
    ConfiguredPanel panel{SIZE{1, 2}};
};

} // namespace viewparamwndtest

using viewparamwndtest::ViewParamWnd;

TEST_F(ViewParamWnd, EveryElementGoesBackAsItCameInTheElementsOrder)
{
    // The values are mostly other than the defaults checked further down, such as sort_option 5
    // against 10 and overlay_onoff 0 against 1, so a panel that ignored its input would fail. The
    // trailing Other element is there to be dropped.
    panel.SetXMLStringPtr(Document(
        "<ViewParam_2D><rows>2</rows><cols>3</cols><monitor_rows>1</monitor_rows><monitor_cols>2</monitor_cols>"
        "<window_width>400</window_width><window_level>40</window_level><zoom>150</zoom><filter_type>1</filter_type>"
        "<filter_strength>2</filter_strength><sort_option>5</sort_option><display_page_type>0</display_page_type>"
        "<display_page_location>0</display_page_location><page_no>=3</page_no><rotate_type>2</rotate_type>"
        "<auto_gsps_apply>0</auto_gsps_apply><overlay_onoff>0</overlay_onoff></ViewParam_2D><Other/>"));
    const char* names[] = {"rows", "cols", "monitor_rows", "monitor_cols", "window_width", "window_level", "zoom",
                           "filter_type", "filter_strength", "sort_option", "display_page_type",
                           "display_page_location", "page_no", "rotate_type", "auto_gsps_apply", "overlay_onoff"};
    const char* values[] = {"2", "3", "1", "2", "400", "40", "150", "1", "2", "5", "0", "0", "=3", "2", "0", "0"};
    std::string order;
    // XPath positions start at 1, hence i + 1. The space after each name matches the one added to
    // the expected string, so a wrong order shows up as one readable difference.
    for (int i = 0; i < 16; ++i)
        order += Query("name(" + std::string(kPath) + "*[" + std::to_string(i + 1) + "])") + " ";
    std::string expected;
    for (const char* name : names)
        expected += std::string(name) + " ";
    EXPECT_EQ(order, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Query("string(" + std::string(kPath) + names[i] + ")"), values[i]) << names[i];
    EXPECT_EQ(Query("count(/Pane/FU_Property/*)"), "1") << "the property node holds only the element";
    // Two rows and three columns come back as CSize(3, 2), columns first.
    EXPECT_EQ(panel.GetLayout(), CSize(3, 2));
}

TEST_F(ViewParamWnd, PageNumberTextsAsTypedAndAsWritten)
{
    panel.SetXMLStringPtr(Document("<ViewParam_2D><rows>1</rows><cols>1</cols></ViewParam_2D>"));
    // The page held and the text written can differ: "-2" is kept as page -2 but written as 1. The
    // mark survives a lone "=", which gives page 1 and "=1", but is lost in "=x", where what
    // follows is no number.
    const struct {
        const wchar_t* typed;
        int page, mark;
        const char* written;
    } cases[] = {
        {L"=3", 3, 1, "=3"}, {L"0", 1, 0, "1"}, {L"-2", -2, 0, "1"}, {L"=x", 1, 0, "1"},
        {L"=", 1, 1, "=1"},  {L"x", 1, 0, "1"}, {L"12", 12, 0, "12"},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(panel.GetPageNumber(), c.page) << plimsortest::Narrow(c.typed);
        EXPECT_EQ(panel.GetPageNumberMark(), c.mark) << plimsortest::Narrow(c.typed);
        EXPECT_EQ(Query(std::string("string(") + kPath + "page_no)"), c.written) << plimsortest::Narrow(c.typed);
    }
    // A page location writes page 1 whatever the edit holds.
    panel.SetXMLStringPtr(Document("<ViewParam_2D><display_page_type>1</display_page_type>"
                                   "<display_page_location>2</display_page_location><page_no>7</page_no></ViewParam_2D>"));
    EXPECT_EQ(Query(std::string("string(") + kPath + "page_no)"), "1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "display_page_location)"), "2");
    // Restricting the type puts the page type back to 0, and the 7 loaded earlier is written
    // again. So the 1 written before came from the page type and had not replaced the number in
    // the edit.
    panel.RestrictPageType(1);
    EXPECT_EQ(panel.GetPageType(), 0);
    EXPECT_FALSE(panel.GetDlgItem(CVWndViewParam2D::kPageTypeBox)->IsWindowEnabled());
    EXPECT_EQ(Query(std::string("string(") + kPath + "page_no)"), "7");
}

TEST_F(ViewParamWnd, MissingElementsTakeTheirDefaults)
{
    // No element at all: one is written from the controls, which then show the defaults.
    panel.SetXMLStringPtr(Document(""));
    EXPECT_EQ(Query(std::string("string(") + kPath + "rows)"), "1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "cols)"), "2");
    EXPECT_EQ(Query(std::string("string(") + kPath + "sort_option)"), "10");
    EXPECT_EQ(Query(std::string("string(") + kPath + "overlay_onoff)"), "1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "zoom)"), "0");
    EXPECT_EQ(Query(std::string("string(") + kPath + "filter_type)"), "5");
    // Without the monitor size the window's is added before reading.
    panel.SetXMLStringPtr(Document("<ViewParam_2D><rows>2</rows><cols>2</cols><zoom>-1</zoom>"
                                   "<filter_type>0</filter_type><overlay_onoff></overlay_onoff></ViewParam_2D>"));
    CString added;
    // Looks in the node the panel holds, before any Query has called ApplyViewParam. The element
    // must therefore have been added while the document was being set.
    ASSERT_TRUE(GetNodeTextByXPath(panel.GetPropertyNode(), L"ViewParam_2D/monitor_cols", added));
    EXPECT_EQ(plimsortest::Narrow(added), "2");
    // Each input has its own rule: a zoom of -1 is a valid value and is kept, filter_type 0
    // becomes 1, and an empty overlay_onoff counts as missing and takes its default of 1.
    EXPECT_EQ(Query(std::string("string(") + kPath + "zoom)"), "-1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "filter_type)"), "1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "overlay_onoff)"), "1");
    EXPECT_EQ(Query(std::string("string(") + kPath + "monitor_rows)"), "1");
    // A text that is no document leaves nothing to write.
    panel.SetXMLStringPtr(L"<Pane><FU_Property>");
    CString text;
    // ApplyViewParam is called directly, because Query would hand a missing document to xmllint
    // and fail there.
    EXPECT_EQ(panel.ApplyViewParam(&text), 0);
}

TEST_F(ViewParamWnd, AutomaticStatesResetMagnificationAndWindowing)
{
    panel.SetXMLStringPtr(Document("<ViewParam_2D><window_width>400</window_width><window_level>40</window_level>"
                                   "<zoom>150</zoom></ViewParam_2D>"));
    // Shows that the loaded 400 reached the output before the click, so the zeros below can only
    // come from ticking the box.
    EXPECT_EQ(Query(std::string("string(") + kPath + "window_width)"), "400");
    CButton* check = panel.GetAutoStateCheck();
    ASSERT_NE(check, nullptr);
    // SetCheck changes the button without sending BN_CLICKED, so the command is sent by hand to
    // run the panel's handler.
    check->SetCheck(1);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CVWndViewParam2D::kAutoStateCheck, BN_CLICKED),
                      reinterpret_cast<LPARAM>(check->GetSafeHwnd()));
    EXPECT_FALSE(panel.GetDlgItem(CVWndViewParam2D::kMagnificationBox)->IsWindowEnabled());
    for (const char* name : {"zoom", "window_width", "window_level"})
        EXPECT_EQ(Query(std::string("string(") + kPath + name + ")"), "0") << name;
    EXPECT_EQ(Query(std::string("string(") + kPath + "auto_gsps_apply)"), "1");
}

TEST_F(ViewParamWnd, LayoutChoicesReachTheOwner)
{
    panel.SetXMLStringPtr(Document("<ViewParam_2D><rows>2</rows><cols>2</cols></ViewParam_2D>"));
    auto* box = static_cast<CComboBox*>(panel.GetDlgItem(CVWndViewParam2D::kLayoutBox));
    ASSERT_NE(box, nullptr);
    CString text;
    box->GetLBText(box->GetCurSel(), text);
    EXPECT_EQ(plimsortest::Narrow(text), "2 x 2");
    EXPECT_EQ(box->GetCount(), 6) << "the five built-in layouts and Config...";
    // Entry 2 is the 3 x 3 layout. SetCurSel raises no CBN_SELCHANGE of its own, so the message
    // that follows is what makes the panel act on it.
    box->SetCurSel(2);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CVWndViewParam2D::kLayoutBox, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(Query(std::string("string(") + kPath + "rows)"), "3");
    EXPECT_EQ(panel.GetLayout(), CSize(3, 3));
    // The last entry is "Config...", which runs the overridden dialog: 4 rows and 3 columns, seen
    // as CSize(3, 4). Afterwards the selected entry shows the new layout with a capital X, unlike
    // the built-in "2 x 2".
    box->SetCurSel(box->GetCount() - 1);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CVWndViewParam2D::kLayoutBox, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(panel.GetLayout(), CSize(3, 4));
    box->GetLBText(box->GetCurSel(), text);
    EXPECT_EQ(plimsortest::Narrow(text), "4 X 3");
    // One notice for each of the two choices; loading the document sent none.
    EXPECT_EQ(owner.notices, (std::vector<unsigned int>{10000, 10000}));
}
