// The demographic overlay editor: the dictionary's tags against pydicom's, the field dialog's
// codes, header-value tags, fonts, separators and Delete, the dictionary's rows and choice,
// and the page's double clicks editing the sheet's set.
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/dialogs/DemographicTagTable.h"
#include "api/dialogs/XDlgDCMInfoAddNEdit.h"
#include "api/dialogs/XDlgDICOMDictionary.h"
#include "api/dialogs/XDlgDICOMFieldInformation.h"
#include "api/dialogs/XPageForDemographic.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/IWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "Ylvane/XMsgBox.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "ui/WinMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace demographiceditortest {

// A property manager with a single set, given out for "_2D". The sheet in the page test looks its
// set up under that name.
class OneSet : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"_2D" ? properties : nullptr; }
    CVProperties* properties = nullptr;
};

// Runs a dialog modally with `steps` acting on the open window, then sends the `end` button. With
// an `end` of 0 the steps must close the dialog themselves, or DOMODAL does not return.
INT_PTR RunDialog(CDialog& dialog, const std::function<void(HWND)>& steps, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] {
        steps(dialog.m_hWnd);
        if (end != 0)
            ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

CString Text(HWND dialog, int id)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, 256);
    return text;
}

CString Selected(HWND dialog, int id)
{
    HWND box = ::GetDlgItem(dialog, id);
    const LRESULT row = ::SendMessageW(box, CB_GETCURSEL, 0, 0);
    if (row < 0)
        return L"<none>";
    wchar_t text[256] = L"";
    ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

// The page under a sheet of the "_2D" set, the field dialog answered by the test.
class Page : public CXPageForDemographic {
public:
    // Takes the place of the user: it may inspect and fill the field dialog, and what it returns
    // counts as the dialog's result. It must be set before a double click, as calling an empty
    // function throws.
    std::function<INT_PTR(CXDlgDICOMFieldInformation&)> answer;

protected:
    INT_PTR RunFieldDialog(CXDlgDICOMFieldInformation& dialog) override { return answer(dialog); }
};

// Double-clicks the middle of a cell. The press and release go to the grid itself, while the
// double click goes through the page's PreTranslateMessage, where the page takes it.
void DoubleClick(Page& page, CXPageForDemographic::Corner corner, int row, int col)
{
    CEXSimpleGrid& grid = page.GetGrid(corner);
    CRect cell;
    // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(grid.GetCellRect(row, col, cell));
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    ::SendMessageW(grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(grid.m_hWnd, WM_LBUTTONUP, 0, at);
    MSG msg{};
    // The message names the grid's window, so the page can tell which corner was hit.
    msg.hwnd = grid.m_hWnd;
    msg.message = WM_LBUTTONDBLCLK;
    msg.lParam = at;
    EXPECT_TRUE(page.PreTranslateMessage(&msg));
}

} // namespace demographiceditortest

TEST(DemographicDictionary, EveryTagButTheFieldOfViewIsPydicomsOwn)
{
    namespace fs = std::filesystem;
    const auto& page = demographictags::PageTags();
    const auto& dictionary = demographictags::DictionaryTags();
    ASSERT_EQ(page.size(), 112u);
    ASSERT_EQ(dictionary.size(), 117u);
    // Strictly rising order also rules out a tag listed twice.
    for (size_t i = 1; i < dictionary.size(); ++i)
        EXPECT_LT(dictionary[i - 1].tag, dictionary[i].tag) << i;
    EXPECT_EQ(dictionary.back().tag, corbant::kTagFieldOfView);
    // The process id in the name keeps test runs at the same time from using one file.
    const fs::path list = fs::temp_directory_path() / ("demographic_tags_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the list is on disk before Python reads it. Tags
        // are written in hex without a prefix, as the script parses them.
        std::ofstream out(list);
        for (const auto& entry : dictionary)
            out << std::hex << entry.tag << "\n";
    }
    std::string output;
    // The script prints the tags that pydicom does not know, as eight hex digits each. It needs
    // python3 with pydicom; without them the exit code is not 0 and the test fails.
    const int code = testkit::RunTool(
        "/usr/bin/python3 -c \"import sys; from pydicom import datadict; "
        "t=[int(l,16) for l in open(sys.argv[1])]; print(' '.join('%08X' % x for x in t if x not in "
        "datadict.DicomDictionary))\" " + testkit::Quote(list), &output);
    // Removed before the assertions, so that a failed check does not leave the file behind.
    fs::remove(list);
    ASSERT_EQ(code, 0) << output;
    // Cuts the trailing newlines. On empty output find_last_not_of gives npos, and adding 1 wraps
    // to 0, so the result is an empty text. The one tag left over is the field of view.
    EXPECT_EQ(output.substr(0, output.find_last_not_of("\n") + 1), "FFFEFFFE");
}

TEST(DemographicFieldDialog, CodesHeaderValueTagsAndSeparators)
{
    using D = CXDlgDICOMFieldInformation;
    // The prefix 0x is optional, and text that is not hex counts as 0: "abc" with "zz" gives 0ABC
    // and 0000. Longer codes keep their low 16 bits, so 0x123456 becomes 3456 and 0x1FFFF becomes
    // FFFF.
    const struct {
        const wchar_t *group, *element;
        std::uint32_t tag;
    } codes[] = {{L"0x0010", L"0x0010", 0x00100010u}, {L"0019", L"100C", 0x0019100Cu}, {L"", L"", 0u},
                 {L"abc", L"zz", 0x0ABC0000u}, {L"0x123456", L"0x1FFFF", 0x3456FFFFu}, {L"-", L"x", 0u}};
    for (const auto& c : codes)
        EXPECT_EQ(D::TagOfCodes(c.group, c.element), c.tag) << CStringA(c.group).GetString();
    // The header-value option belongs to certain tags, such as these two; the study date and an
    // empty slot do not have it.
    EXPECT_TRUE(D::ShowsHeaderValue(0x0008103Eu));
    EXPECT_TRUE(D::ShowsHeaderValue(0x00101030u));
    EXPECT_FALSE(D::ShowsHeaderValue(0x00080020u));
    EXPECT_FALSE(D::ShowsHeaderValue(0u));
    EXPECT_EQ(D::WithoutSeparators(L"a;b/c;;"), L"abc");

    // The dialog has no window here, so the choice must work on the members alone. Codes are
    // written with a 0x prefix, four digits and lower-case hex.
    D dialog(nullptr);
    dialog.ApplyDictionaryChoice(0x0008103Eu, L"Series Description");
    EXPECT_EQ(dialog.m_strGroupCode, L"0x0008");
    EXPECT_EQ(dialog.m_strElementCode, L"0x103e");
    // The user-defined entry has no codes of its own: it empties them for the user to type and
    // keeps the name.
    dialog.ApplyDictionaryChoice(corbant::kTagUserDefined, L"User define");
    EXPECT_EQ(dialog.m_strGroupCode, L"");
    EXPECT_EQ(dialog.m_strFieldName, L"User define");
}

TEST(DemographicFieldDialog, OpensWithDefaultsAndOkDropsPastedSeparators)
{
    using namespace demographiceditortest;
    using D = CXDlgDICOMFieldInformation;
    ScopedLookups lookups;
    // The texts expected below come from the string table, so it is loaded before the dialog
    // opens.
    CVAPIMLSupport::LoadStringTable();
    configtest::Settings settings;
    // The font options are left out of the settings, which makes the dialog choose its own
    // defaults; the size expected below is 16.
    ASSERT_TRUE(settings.Load("<viewer_config><General><GUI_Option/></General></viewer_config>"));
    lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
    D dialog(nullptr);
    dialog.m_strGroupCode = L"0x0008";
    dialog.m_strElementCode = L"0x103e";
    dialog.m_strNumberFormat = L"%.1f";
    dialog.m_strPrefix = L"P";
    bool headerShown = false, typedDropped = false;
    CString size, format, title;
    const INT_PTR result = RunDialog(dialog, [&](HWND h) {
        headerShown = ::IsWindowVisible(::GetDlgItem(h, D::kHeaderValueCheck)) != FALSE;
        size = Selected(h, D::kFontSizeList);
        // The list shows a readable text for the stored "%.1f", here string 98, while the member
        // gets the raw format back at OK.
        format = Selected(h, D::kNumberFormatList);
        wchar_t caption[128] = L"";
        ::GetWindowTextW(h, caption, 128);
        title = caption;
        // A typed semicolon is stopped before it reaches the edit box: PreTranslateMessage returns
        // TRUE for it. Setting the window text afterwards bypasses that filter, as pasting does,
        // so OK has to strip the separators itself.
        MSG typed{};
        typed.hwnd = ::GetDlgItem(h, D::kPrefixEdit);
        typed.message = WM_CHAR;
        typed.wParam = L';';
        typedDropped = dialog.PreTranslateMessage(&typed) != FALSE;
        ::SetWindowTextW(::GetDlgItem(h, D::kPrefixEdit), L"Se;ries/");
        ::SetWindowTextW(::GetDlgItem(h, D::kSuffixEdit), L"/x");
    }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(headerShown);
    EXPECT_TRUE(typedDropped);
    EXPECT_EQ(size, L"16") << "no stored size";
    EXPECT_EQ(format, CVAPIMLSupport::GetString(98));
    EXPECT_EQ(title, CVAPIMLSupport::GetString(54));
    // "Se;ries/" loses both separators and becomes "Series"; "/x" becomes "x".
    EXPECT_EQ(dialog.m_strPrefix, L"Series");
    EXPECT_EQ(dialog.m_strSuffix, L"x");
    EXPECT_EQ(dialog.m_strNumberFormat, L"%.1f");
    EXPECT_EQ(dialog.m_strFontSize, L"16");
}

// A stored face this system lacks (Tahoma, the settings' default) shows as the family it is
// drawn in, as fontconfig matches it, not as an empty box.
TEST(DemographicFieldDialog, AStoredFaceNotInstalledShowsAsTheFamilyItIsDrawnIn)
{
    using namespace demographiceditortest;
    using D = CXDlgDICOMFieldInformation;
    // The family expected comes from fontconfig's own tool, so the test does not depend on which
    // fonts are installed. Without that tool it is skipped.
    std::string drawn;
    if (testkit::RunTool("fc-match -f '%{family[0]}' Tahoma", &drawn) != 0 || drawn.empty())
        GTEST_SKIP() << "fc-match is not installed";
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    configtest::Settings settings;
    ASSERT_TRUE(
        settings.Load("<viewer_config><General><GUI_Option><Demographic_Font_Face>Tahoma</Demographic_Font_Face>"
                      "</GUI_Option></General></viewer_config>"));
    lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
    D dialog(nullptr);
    dialog.m_strGroupCode = L"0x0008";
    dialog.m_strElementCode = L"0x0020";
    CString face;
    // Cancel is enough here, because only the face shown when the dialog opens is of interest.
    RunDialog(
        dialog, [&](HWND h) { face = Selected(h, D::kFontFaceList); }, IDCANCEL);
    ASSERT_FALSE(face.IsEmpty());
    // rfind from position 0 matches only at the start, so the face shown must be a prefix of the
    // family that fc-match names.
    EXPECT_EQ(drawn.rfind(CStringA(face).GetString(), 0), 0u) << CStringA(face).GetString() << " for " << drawn;
}

TEST(DemographicFieldDialog, StoredFontsAndAUserDefinedTag)
{
    using namespace demographiceditortest;
    using D = CXDlgDICOMFieldInformation;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    configtest::Settings settings;
    // The face is stored in lower case on purpose: the list must find it whatever the case, so the
    // check below lowers what is shown.
    ASSERT_TRUE(settings.Load("<viewer_config><General><GUI_Option><Demographic_Font_Size>12</Demographic_Font_Size>"
                              "<Demographic_Font_Face>dejavu sans</Demographic_Font_Face></GUI_Option></General>"
                              "</viewer_config>"));
    lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
    D dialog(nullptr);
    dialog.m_strGroupCode = L"0x0008";
    dialog.m_strElementCode = L"0x0020";
    CString size, face;
    // Each flag starts with the value that would fail its check, so a skipped step is noticed.
    bool readOnlyBefore = false, readOnlyAfter = true, headerAfter = true;
    const INT_PTR result = RunDialog(dialog, [&](HWND h) {
        size = Selected(h, D::kFontSizeList);
        face = Selected(h, D::kFontFaceList);
        // Reads the style bit afresh on each call, so the same question can be asked before and
        // after the choice.
        const auto readOnly = [h] { return (::GetWindowLongW(::GetDlgItem(h, D::kGroupCodeEdit), GWL_STYLE) & ES_READONLY) != 0; };
        readOnlyBefore = readOnly();
        // With the window open the choice also reaches the controls: the code boxes can now be
        // typed in, and the header-value box disappears.
        dialog.ApplyDictionaryChoice(corbant::kTagUserDefined, L"User define");
        readOnlyAfter = readOnly();
        headerAfter = ::IsWindowVisible(::GetDlgItem(h, D::kHeaderValueCheck)) != FALSE;
        ::SetWindowTextW(::GetDlgItem(h, D::kGroupCodeEdit), L"0019");
        ::SetWindowTextW(::GetDlgItem(h, D::kElementCodeEdit), L"100C");
    }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(size, L"12");
    EXPECT_EQ(face.Left(11).MakeLower(), L"dejavu sans") << CStringA(face).GetString();
    EXPECT_TRUE(readOnlyBefore);
    EXPECT_FALSE(readOnlyAfter);
    EXPECT_FALSE(headerAfter);
    // The typed codes, without 0x, are read at OK and joined as group 0019 and element 100C; the
    // name from the dictionary choice stays.
    EXPECT_EQ(dialog.GetTag(), 0x0019100Cu);
    EXPECT_EQ(dialog.m_strFieldName, L"User define");
    EXPECT_EQ(dialog.m_strFontSize, L"12");
}

TEST(DemographicFieldDialog, DeleteConfirmedClearsTheSlot)
{
    using namespace demographiceditortest;
    using D = CXDlgDICOMFieldInformation;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    CString asked;
    // The hook answers the confirmation with OK in place of a message box. It holds a reference to
    // `asked`, so it is removed once the dialog has closed.
    CXMsgBox::SetAnswerHook([&](const CString& text, int) {
        asked = text;
        return IDOK;
    });
    D dialog(nullptr);
    dialog.m_strFieldName = L"Study Date";
    dialog.m_strGroupCode = L"0x0008";
    dialog.m_strElementCode = L"0x0020";
    dialog.m_strPrefix = L"Date: ";
    dialog.m_bAlwaysShow = 1;
    bool headerShown = true;
    // Delete is sent as the closing button: once confirmed, it ends the dialog with IDOK, and the
    // caller takes over the emptied field like an edited one.
    const INT_PTR result = RunDialog(dialog, [&](HWND h) {
        headerShown = ::IsWindowVisible(::GetDlgItem(h, D::kHeaderValueCheck)) != FALSE;
    }, D::kDeleteButton);
    CXMsgBox::SetAnswerHook(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(headerShown);
    // The question quotes the field's name, so the user sees which field will go.
    EXPECT_NE(asked.Find(L"\"Study Date\""), -1) << CStringA(asked).GetString();
    // A cleared field has the codes 0x0000, not empty texts, and they make tag 0. The prefix and
    // the always-show flag are reset too.
    EXPECT_EQ(dialog.m_strGroupCode, L"0x0000");
    EXPECT_EQ(dialog.m_strElementCode, L"0x0000");
    EXPECT_EQ(dialog.GetTag(), 0u);
    EXPECT_EQ(dialog.m_strPrefix, L"");
    EXPECT_EQ(dialog.m_bAlwaysShow, 0);
}

TEST(DemographicDictionaryDialog, RowsSelectionAndChoice)
{
    using namespace demographiceditortest;
    ScopedLookups lookups;
    const struct {
        std::uint32_t current;
        int pick;  // -1 keeps the start selection, -2 clears it
        std::uint32_t tag;
        const wchar_t* name;
    } cases[] = {{0x0008103Eu, -1, 0x0008103Eu, L"Series Description"},
                 {0x0008103Eu, -2, 0u, L""},
                 {0u, 117, corbant::kTagUserDefined, L"User define"},
                 {0u, 118, 0x0019100Cu, L"Private"}};
    // Rows 0 to 116 are the dictionary's 117 tags, row 117 is the user-defined entry and row 118
    // the extra one set here, 119 in all. A new dialog is used for each case because OK changes
    // m_nTag.
    for (const auto& c : cases) {
        CXDlgDICOMDictionary dictionary(nullptr);
        dictionary.m_nTag = c.current;
        dictionary.SetExtraEntries({{0x0019100Cu, L"Private"}});
        int rows = 0, startRow = -1;
        CString code;
        const INT_PTR result = RunDialog(dictionary, [&](HWND) {
            CListCtrl& list = dictionary.GetList();
            rows = list.GetItemCount();
            startRow = list.GetNextItem(-1, LVNI_SELECTED);
            code = list.GetItemText(117, 1);
            // The start selection is dropped before another row is picked. With -2 nothing is
            // selected afterwards, and OK then gives tag 0 and an empty name although a current
            // tag was passed in.
            if (c.pick != -1 && startRow >= 0)
                list.SetItemState(startRow, 0, LVIS_SELECTED);
            if (c.pick >= 0)
                list.SetItemState(c.pick, LVIS_SELECTED, LVIS_SELECTED);
        }, IDOK);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(rows, 119);
        // The user-defined entry shows ffff,ffff as its code.
        EXPECT_EQ(code, L"ffff,ffff");
        EXPECT_EQ(dictionary.m_nTag, c.tag);
        EXPECT_EQ(dictionary.m_strName, c.name);
        // A current tag must be found and selected at the start. For tag 0 the start row is not
        // checked.
        if (c.current != 0) {
            EXPECT_GE(startRow, 0);
        }
    }
}

TEST(DemographicPickList, ListsTheEntriesAndGivesTheChosenIndex)
{
    using namespace demographiceditortest;
    ScopedLookups lookups;
    std::vector<SDcmInfo> entries(2);
    entries[0].SetTag(0x00100010u);
    entries[0].SetTagName(L"Patient's Name");
    entries[1].SetTag(0x7FE00010u);
    entries[1].SetTagName(L"Pixel Data");
    // The first round selects nothing and the second picks row 1.
    for (int pick : {-1, 1}) {
        CXDlgDCMInfoAddNEdit list(nullptr);
        // A null array is refused with 0, and a valid one is still accepted after that. A null
        // parent list is refused as well.
        EXPECT_EQ(list.SetDcmInfoArray(nullptr), 0);
        EXPECT_EQ(list.SetDcmInfoArray(&entries), 1);
        EXPECT_EQ(list.SetParentList(nullptr), 0);
        list.SetStartPos(CPoint(40, 30));
        CString first;
        CRect placed;
        RunDialog(list, [&](HWND h) {
            first = list.GetList().GetItemText(1, 0);
            ::GetWindowRect(h, &placed);
            if (pick >= 0)
                list.GetList().SetItemState(pick, LVIS_SELECTED, LVIS_SELECTED);
        }, IDOK);
        // Tags are shown in brackets as two groups of four upper-case hex digits, read here from
        // the second entry.
        EXPECT_EQ(first, L"(7FE0,0010)");
        EXPECT_EQ(placed.TopLeft(), CPoint(40, 30));
        // OK without a selection gives -1, so a caller must check the index before using it.
        EXPECT_EQ(list.GetSelectedIndex(), pick);
    }
}

TEST(DemographicPage, NamesOfTags)
{
    CXPageForDemographic page;
    // Fills the tag table without a window, so names can be looked up on a page that was never
    // created.
    page.InitDcmInfo();
    // A tag outside the page's table is named by its codes without leading zeros: 0019,100C
    // becomes (0x19, 0x100C). That also holds for 7FE0,0010, which the table does not list. Tag 0
    // gives an empty name.
    const struct {
        std::uint32_t tag;
        const wchar_t* name;
    } cases[] = {{0u, L""},
                 {0x00100010u, L"Patient's Name"},
                 {0x0019100Cu, L"(0x19, 0x100C)"},
                 {0x7FE00010u, L"(0x7FE0, 0x10)"},
                 {0x00299000u, L"(0x29, 0x9000)"},
                 {corbant::kTagFieldOfView, L"Field of View"}};
    for (const auto& c : cases)
        EXPECT_EQ(page.GetDcmNameByTag(c.tag), c.name) << std::hex << c.tag;
    EXPECT_EQ(page.GetDcmInfoTable().size(), 112u);
}

TEST(DemographicPage, DoubleClicksEditTheSheetsSet)
{
    using namespace demographiceditortest;
    using P = CXPageForDemographic;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    // The name "_2D" ties the parts together: the sheet asks the manager for it and so reaches
    // this set.
    CVProperties set(L"_2D");
    set.InitDefaultProperties();
    OneSet manager;
    manager.properties = &set;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager));
    // Declared before the sheet, so it is destroyed after the sheet that points to it.
    Page page;
    CXSheetForProperties sheet(L"_2D", L"2D Settings", nullptr, 0, 1.0f);
    sheet.AddPage(&page);
    // Created without a modal loop, so the test can send its clicks directly and closes the sheet
    // itself at the end.
    ASSERT_TRUE(sheet.Create(nullptr));
    ASSERT_NE(page.m_hWnd, nullptr);
    CString text;
    for (int col = 0; col < 3; ++col) {
        page.GetGrid(P::kTopLeft).GetTextOfCell(0, col, text);
        EXPECT_FALSE(text.IsEmpty()) << col;
    }
    page.GetGrid(P::kTopLeft).GetTextOfCell(0, 0, text);
    EXPECT_EQ(text, L"Patient's Name");
    page.GetGrid(P::kBottomRight).GetTextOfCell(0, 0, text);
    EXPECT_EQ(text, L"");
    // The bottom-right corner has no text in its first cell and is disabled.
    EXPECT_FALSE(page.GetGrid(P::kBottomRight).IsWindowEnabled());

    SLayout4Demographic* layout = set.GetModality4Demographic(L"DEFAULT")->GetLayout4Demographic(L"DEFAULT");
    // Asserted before the table below, which takes the addresses of the layout's lists. The checks
    // read through those addresses, so the page must edit this very layout and not a copy.
    ASSERT_NE(layout, nullptr);
    const struct {
        P::Corner corner;
        int row, col;
        INT_PTR answer;
        const wchar_t *group, *element;
        CDcmFieldInfoArray* list;
        const wchar_t* align;
        const wchar_t* cellText;
        std::uint32_t stored;
    } cases[] = {
        {P::kTopRight, 2, 1, IDOK, L"0x0019", L"0x100c", &layout->m_topRight, L"Top Right", L"(0x19, 0x100C)", 0x0019100Cu},
        {P::kBottomLeft, 8, 2, IDOK, L"0x0008", L"0x103e", &layout->m_bottomLeft, L"Bottom Left", L"Series Description",
         0x0008103Eu},
        {P::kTopLeft, 0, 0, IDOK, L"0x0000", L"0x0000", &layout->m_topLeft, L"Top Left", L"", 0u},
        {P::kTopLeft, 1, 1, IDCANCEL, L"0x0020", L"0x0011", &layout->m_topLeft, L"Top Left", nullptr, 0u},
        {P::kBottomRight, 0, 0, IDOK, L"0x0010", L"0x0010", nullptr, nullptr, L"", 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.col);
        // The lists are flat with three entries to a row: row 8, column 2 is entry 26.
        const std::uint32_t before = c.list != nullptr ? (*c.list)[static_cast<size_t>(c.row * 3 + c.col)].m_tag : 0;
        CString align;
        int line = -1, asked = 0;
        // Records how the page prepared the dialog, then fills in new codes and a prefix for
        // Cancel as well, so that a page ignoring the answer would be caught.
        page.answer = [&](CXDlgDICOMFieldInformation& dialog) {
            ++asked;
            align = dialog.m_strLayoutAlign;
            line = dialog.m_nLineNumber;
            dialog.m_strGroupCode = c.group;
            dialog.m_strElementCode = c.element;
            dialog.m_strPrefix = L"pre";
            return c.answer;
        };
        // Stores what the case before changed until the mark is gone, so each case starts from an
        // unchanged sheet.
        while (sheet.IsChanged())
            sheet.UpdateProperties();
        DoubleClick(page, c.corner, c.row, c.col);
        // A double click on the disabled corner may ask at most once, and nothing more is checked
        // for it.
        if (c.list == nullptr) {
            EXPECT_LE(asked, 1) << "the greyed corner";
            continue;
        }
        EXPECT_EQ(align, c.align);
        // The dialog gets the row counted from 0 as its line number.
        EXPECT_EQ(line, c.row);
        const SDcmFieldInfo& entry = (*c.list)[static_cast<size_t>(c.row * 3 + c.col)];
        page.GetGrid(c.corner).GetTextOfCell(c.row, c.col, text);
        // OK puts the tag and prefix into the list, renames the cell and marks the sheet changed;
        // codes of 0x0000 store tag 0 and leave the cell empty. Cancel keeps the old tag and
        // leaves the sheet unmarked.
        if (c.answer == IDOK) {
            EXPECT_EQ(entry.m_tag, c.stored);
            EXPECT_EQ(entry.m_prefix, L"pre");
            EXPECT_EQ(text, c.cellText);
            EXPECT_EQ(sheet.IsChanged(), 1);
        } else {
            EXPECT_EQ(entry.m_tag, before);
            EXPECT_EQ(sheet.IsChanged(), 0);
        }
    }
    // A click on the page itself is not taken.
    MSG other{};
    // The message names the page's own window and not one of the grids, so PreTranslateMessage
    // returns FALSE.
    other.hwnd = page.m_hWnd;
    other.message = WM_LBUTTONDBLCLK;
    EXPECT_FALSE(page.PreTranslateMessage(&other));
    sheet.DestroyWindow();
}
