// The small dialogs of the transfer-function editor: the tuning dialog's rules and what it
// writes, the preset name filter for typed and pasted text, the colour picker's table.
#include "OTFGraphFixture.h"

#include "otf/VDlgAddOTFPreset.h"
#include "otf/VDlgOTFColorPicker.h"
#include "otf/VDlgOTFLineModify.h"
#include "otf/VUIOTFLineSet.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/DC.h"

#include <array>
#include <cstring>

namespace otfdialogtest {

using otfgraphtest::GraphBed;
using otfgraphtest::WhenDialogRuns;

CString Text(CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(static_cast<int>(id), text);
    return text;
}

// Types into the field as the message loop would: the dialog sees each character first.
void TypeInto(CDialog& dialog, UINT id, const wchar_t* text)
{
    HWND field = ::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id));
    for (const wchar_t* c = text; *c != 0; ++c) {
        MSG msg{field, WM_CHAR, static_cast<WPARAM>(*c), 1, 0, POINT{0, 0}};
        // A true result means the dialog swallowed the character. Otherwise it is inserted at the
        // caret, which is what dispatching the message would have done.
        if (!dialog.PreTranslateMessage(&msg))
            ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(std::wstring(1, *c).c_str()));
    }
}

} // namespace otfdialogtest

TEST(OTFDialogs, TuningOrdersClampsAndWrites)
{
    using namespace otfdialogtest;
    // The last threshold is kept, and each earlier one is pulled to at least one below its right
    // neighbour, working from the right. In the first row 100 stays below 400, so 200 becomes 99
    // and 300 becomes 98; four zeros become -3, -2, -1, 0.
    const struct {
        std::array<const wchar_t*, 5> typed;
        std::array<const wchar_t*, 5> shown;
        std::array<int, 4> line;
        double opacity;
        bool written;
    } cases[] = {
        {{L"300", L"200", L"100", L"400", L"0.8"}, {L"98", L"99", L"100", L"400", L"0.8"}, {98, 99, 100, 400}, 0.8, true},
        {{L"0", L"0", L"0", L"0", L"0.5"}, {L"-3", L"-2", L"-1", L"0", L"0.5"}, {-3, -2, -1, 0}, 0.5, true},
        {{L"10", L"20", L"30", L"40", L"-0.5"}, {L"10", L"20", L"30", L"40", L"0.00"}, {10, 20, 30, 40}, 0.0, true},
        // The values held: nothing written.
        {{L"100", L"200", L"300", L"400", L"0.5"}, {L"100", L"200", L"300", L"400", L"0.5"}, {200, 400, 800, 1000}, 0.25,
         false},
    };
    for (const auto& c : cases) {
        GraphBed bed;
        // The stored line deliberately differs from the values given to SetUp. The last case types
        // exactly the SetUp values and the line keeps 200 to 1000, which shows that a write
        // depends on a change against SetUp and not against the stored line.
        _OTFLINEINFO line = bed.Line();
        line.line.Reset();
        for (const auto& [d, o] : {std::pair{200.0, 0.0}, {400.0, 0.25}, {800.0, 0.25}, {1000.0, 0.0}})
            line.line.AddPoint(d, o, 0.0);
        line.ShadedOpacity = 0.25f;
        // A recognisable value that must come through the write untouched, like the shaded opacity
        // beside it.
        line.UnShadedWindowingLevel = 77;
        line.Disable = 0;
        bed.WriteLine(0, line);
        CVDlgOTFLineModify dialog(&bed.frame);
        dialog.SetUp(bed.params, 0, {100, 200, 300, 400}, 0.5f, 0);
        // The texts are collected while the dialog runs, because its fields are gone once DoModal
        // returns.
        std::array<CString, 5> shown;
        WhenDialogRuns<CVDlgOTFLineModify>([&](CVDlgOTFLineModify& d) {
            for (int k = 0; k < 5; ++k)
                d.SetDlgItemText(static_cast<int>(CVDlgOTFLineModify::kFirstThreshold) + k, c.typed[static_cast<size_t>(k)]);
            // Enter applies and keeps the dialog open.
            MSG enter{d.GetDlgItem(CVDlgOTFLineModify::kOpacity)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            EXPECT_TRUE(d.PreTranslateMessage(&enter));
            for (int k = 0; k < 5; ++k)
                shown[static_cast<size_t>(k)] = Text(d, CVDlgOTFLineModify::kFirstThreshold + static_cast<UINT>(k));
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(shown[static_cast<size_t>(k)], CString(c.shown[static_cast<size_t>(k)])) << k;
        const _OTFLINEINFO after = bed.Line();
        std::vector<double> want(c.line.begin(), c.line.end());
        EXPECT_EQ(bed.LineDensities(), want);
        // Both top points get the typed opacity, while the last foot stays at 0.
        EXPECT_NEAR(after.line.GetPointAt(1).y, c.opacity, 1e-6);
        EXPECT_NEAR(after.line.GetPointAt(2).y, c.opacity, 1e-6);
        EXPECT_EQ(after.line.GetPointAt(3).y, 0.0);
        EXPECT_EQ(dialog.IsModified(), c.written ? 1 : 0);
        // Other fields as they were.
        EXPECT_EQ(after.UnShadedWindowingLevel, 77);
        EXPECT_FLOAT_EQ(after.ShadedOpacity, 0.25f);
        EXPECT_EQ(after.Disable, 0);
    }
}

TEST(OTFDialogs, TuningBoxSwitchesTheLineAndNeedsAVolume)
{
    using namespace otfdialogtest;
    GraphBed bed;
    bed.SetCurrent(10209, 3);
    ASSERT_EQ(bed.LineCount(), 2);
    const struct {
        IVParameter* params;
        const wchar_t* first;
    } runs[] = {{bed.params, L"-50"}, {nullptr, L"-70"}};
    // Both runs share one graph. The second has no parameter set and types -70, so finding -50
    // still stored afterwards proves that it wrote nothing.
    for (const auto& run : runs) {
        CVDlgOTFLineModify dialog(&bed.frame);
        dialog.SetUp(run.params, 1, {1, 2, 3, 4}, 0.5f, 0);
        WhenDialogRuns<CVDlgOTFLineModify>([&run](CVDlgOTFLineModify& d) {
            d.SetDlgItemText(CVDlgOTFLineModify::kFirstThreshold, run.first);
            d.ApplyValues();
            static_cast<CButton*>(d.GetDlgItem(CVDlgOTFLineModify::kDisabled))->Click();
            // Escape ends the dialog as Cancel; values are no longer applied.
            MSG escape{d.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
            EXPECT_TRUE(d.PreTranslateMessage(&escape));
            // -20 would fit between the first threshold and 3, so the ordering rule cannot be what
            // rejects it; threshold 1 stays at 2 only because the dialog is already closing.
            d.SetDlgItemText(CVDlgOTFLineModify::kFirstThreshold + 1, L"-20");
            d.ApplyValues();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.IsClosing(), 1);
        // The dialog keeps its own switch and modified state, so these hold in the run without
        // parameters too.
        EXPECT_EQ(dialog.GetDisabled(), 1);
        EXPECT_EQ(dialog.IsModified(), 1);
        EXPECT_EQ(dialog.GetThresholds()[1], 2);
        // With the volume object the line took the values and its switch; without, nothing.
        EXPECT_EQ(bed.LineDensities(1), (std::vector<double>{-50, 2, 3, 4}));
        EXPECT_NE(bed.Line(1).Disable, 0);
        EXPECT_EQ(bed.Line(0).Disable, 0);
    }
}

TEST(OTFDialogs, PresetNameDropsRefusedCharactersTypedOrPasted)
{
    using namespace otfdialogtest;
    // The third row expects the typed text after the start name, so the field must open with its
    // caret behind the name and not with the name selected. The last row ends with an empty name,
    // which OK still accepts.
    const struct {
        const wchar_t* start;
        const wchar_t* typed;
        const wchar_t* pasted;
        const wchar_t* name;
    } cases[] = {
        {L"", L"a/b", L"", L"ab"},
        {L"", L"", L"x\\y:z*?\"<>|w", L"xyzw"},
        {L"Bone", L" 2", L"/", L"Bone 2"},
        {L"", L"\\/:*?\"<>|", L"", L""},
    };
    for (const auto& c : cases) {
        CVDlgAddOTFPreset dialog(c.start, nullptr);
        CString shown;
        WhenDialogRuns<CVDlgAddOTFPreset>([&](CVDlgAddOTFPreset& d) {
            TypeInto(d, CVDlgAddOTFPreset::kName, c.typed);
            if (*c.pasted != 0) {
                // Pasted: through the clipboard into the field.
                ASSERT_TRUE(::OpenClipboard(d.GetSafeHwnd()));
                ::EmptyClipboard();
                // The size counts the terminating null, which CF_UNICODETEXT data needs.
                const size_t bytes = (std::wcslen(c.pasted) + 1) * sizeof(wchar_t);
                // Clipboard data must be in movable memory. Once SetClipboardData has taken the
                // block it belongs to the system, so it is not freed here.
                HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
                std::memcpy(::GlobalLock(block), c.pasted, bytes);
                ::GlobalUnlock(block);
                ::SetClipboardData(CF_UNICODETEXT, block);
                ::CloseClipboard();
                // WM_PASTE goes straight to the field and does not pass PreTranslateMessage, so
                // this covers a different route from the typed characters.
                d.GetDlgItem(CVDlgAddOTFPreset::kName)->SendMessage(WM_PASTE, 0, 0);
            }
            shown = Text(d, CVDlgAddOTFPreset::kName);
            EXPECT_EQ(d.GetToolTips().GetToolText(d.GetDlgItem(CVDlgAddOTFPreset::kName)),
                      CVDlgAddOTFPreset::ToolTipText(CVDlgAddOTFPreset::kName));
            // Enter does not end the dialog; OK does.
            MSG enter{d.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
            // True means that Enter was consumed; the dialog is still running for the click on OK
            // that follows.
            EXPECT_TRUE(d.PreTranslateMessage(&enter));
            static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, CString(c.name));
        EXPECT_EQ(dialog.GetName(), CString(c.name));
    }
    // The check is static and needs no dialog: 0 refuses a character and 1 keeps it.
    for (const wchar_t refused : std::wstring(L"\\/:*?\"<>|"))
        EXPECT_EQ(CVDlgAddOTFPreset::OnCheckSpecialChar(refused), 0) << static_cast<int>(refused);
    for (const wchar_t kept : std::wstring(L"aZ0 -_.()"))
        EXPECT_EQ(CVDlgAddOTFPreset::OnCheckSpecialChar(kept), 1);
    EXPECT_EQ(CVDlgAddOTFPreset::ToolTipText(CVDlgAddOTFPreset::kName), CString(L"Don`t use \\ / : * ? \" < > |"));
    EXPECT_EQ(CVDlgAddOTFPreset::ToolTipText(IDOK), CString());
}

TEST(OTFDialogs, ColourPickerTableAndLayout)
{
    using namespace otfdialogtest;
    // Rows of 8: the first of rows 1, 3 and 6, and (64, 0, 64) twice.
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(0), RGB(255, 128, 128));
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(16), RGB(128, 64, 64));
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(40), RGB(0, 0, 0));
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(47), RGB(255, 255, 255));
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(38), CVDlgOTFColorPicker::TableColour(46));
    EXPECT_EQ(CVDlgOTFColorPicker::TableColour(38), RGB(64, 0, 64));
    // The buttons' frames come from the library's own bitmap: 4 x 2 cells of 12 x 12, keyed inside.
    CBitmap frames;
    ASSERT_TRUE(CVGorvaneBitmaps::Load(frames, CVDlgOTFColorPicker::kFrameBitmap));
    BITMAP info{};
    frames.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 24);
    CDC screen;
    // A DC from GetDC has to go back through ReleaseDC, so it is detached below before the
    // wrapper's destructor can reach it.
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    // The bitmap stays selected until memory is destroyed, which happens before frames is, since
    // memory was declared later.
    memory.SelectObject(&frames);
    // Samples the upper row of cells: the middle of each must have the key colour, and its top
    // left corner must not.
    for (int cellX : {0, 12, 24, 36}) {
        EXPECT_EQ(memory.GetPixel(cellX + 6, 6), RGB(255, 0, 255)) << cellX;
        EXPECT_NE(memory.GetPixel(cellX, 0), RGB(255, 0, 255)) << cellX;
    }
    ::ReleaseDC(nullptr, screen.Detach());

    CVDlgOTFColorPicker picker(nullptr);
    // There is no component and no marker behind this picker, so with the preview box checked, the
    // click on a swatch also shows that previewing copes with having no target.
    picker.SetUp(nullptr, -1, RGB(1, 2, 3), CPoint(40, 30));
    bool checked = false;
    CRect place;
    int buttons = 0;
    WhenDialogRuns<CVDlgOTFColorPicker>([&](CVDlgOTFColorPicker& d) {
        checked = d.IsDlgButtonChecked(CVDlgOTFColorPicker::kPreview) == BST_CHECKED;
        d.GetWindowRect(&place);
        for (int i = 0; i < CVDlgOTFColorPicker::kColours; ++i)
            buttons += d.GetDlgItem(static_cast<int>(CVDlgOTFColorPicker::kFirstColour) + i) != nullptr ? 1 : 0;
        // Swatch 47 is the last in the table and white, unlike the initial colour, so the final
        // check can only pass if the click was taken.
        static_cast<CButton*>(d.GetDlgItem(CVDlgOTFColorPicker::kFirstColour + 47))->Click();
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(buttons, 48);
    EXPECT_EQ(place.TopLeft(), CPoint(40, 30));
    EXPECT_EQ(picker.GetColor(), RGB(255, 255, 255));
}
