// The editors' checks: modality names as the configuration can keep them, a preset's title,
// level and width, the list's filter texts, the number rule of an applied preset, the function
// unit's sheet storing its set only after a change, and the windowing presets that a page adds,
// edits and deletes in the viewer's preset object.
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgModalityConfig.h"
#include "api/dialogs/VDlgWindowingPresetAdd.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "api/render2d/VPageWindowingPreset.h"
#include "api/render2d/WindowingPresetOps.h"

#include "Wendril/EXPropertyPage.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/PropertySheet.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

namespace {

class CountingProperties : public CVProperties {
public:
    int UpdatePropertyXML() override { return ++writes; }
    int writes = 0;
};

class Manager : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? properties : nullptr; }
    CVProperties* properties = nullptr;
};

} // namespace

TEST(ModalityNames, RefusedUnlessTheyCanNameAnElement)
{
    CVAPIMLSupport::LoadStringTable();
    const struct {
        const wchar_t* typed;
        int problem;
        const wchar_t* kept;
    } cases[] = {
        {L"CT", 0, L"CT"},    {L" MR ", 0, L"MR"},  {L"mr", 0, L"mr"},   {L"_X1", 0, L"_X1"}, {L"X-A.2", 0, L"X-A.2"},
        {L"3D", 30, L"3D"},   {L"", 30, L""},       {L"   ", 30, L""},   {L"M R", 30, L"M R"}, {L"C;T", 30, L"C;T"},
        {L"MR/T1", 30, L"MR/T1"}, {L"<CT>", 30, L"<CT>"}, {L"-CT", 30, L"-CT"},
    };
    for (const auto& c : cases) {
        CString name = c.typed;
        EXPECT_EQ(CVDlgModalityConfig::CheckName(name), c.problem) << c.typed;
        EXPECT_EQ(name, CString(c.kept)) << c.typed;
    }
    EXPECT_FALSE(CVAPIMLSupport::GetString(30).IsEmpty());
}

TEST(PresetEditor, ChecksTitleLevelAndWidthInOrder)
{
    CVAPIMLSupport::LoadStringTable();
    ASSERT_FALSE(CVAPIMLSupport::GetString(5).IsEmpty());
    _WINDOWING_PRESET_INFO record;
    CVDlgWindowingPresetAdd editor(&record, 1, nullptr);
    editor.SetTitleList({L"Brain", L"Lung", L"Bone"});
    const struct {
        int edited;
        const wchar_t *title, *level, *width;
        int field;
        const wchar_t* message;
    } cases[] = {
        {-1, L"  ", L"40", L"80", CVDlgWindowingPresetAdd::kTitleEdit, L"You must input TITLE"},
        {-1, L" Lung ", L"40", L"80", CVDlgWindowingPresetAdd::kTitleEdit, nullptr},
        {-1, L"lung", L"40", L"80", 0, L""},
        {1, L"Lung", L"-750", L"1500", 0, L""},
        {0, L"Lung", L"-750", L"1500", CVDlgWindowingPresetAdd::kTitleEdit, nullptr},
        {-1, L"Liver", L" ", L"80", CVDlgWindowingPresetAdd::kLevelEdit, L"You must input LEVEL"},
        {-1, L"Liver", L"60", L"", CVDlgWindowingPresetAdd::kWidthEdit, L"You must input WIDTH"},
        {-1, L"Liver", L"sixty", L"wide", 0, L""},
    };
    for (const auto& c : cases) {
        editor.SetEditedIndex(c.edited);
        CString title = c.title, level = c.level, width = c.width, message;
        EXPECT_EQ(editor.CheckInput(title, level, width, message), c.field) << c.title << "/" << c.level;
        EXPECT_EQ(message, c.message != nullptr ? CString(c.message) : CVAPIMLSupport::GetString(5)) << c.title;
    }
}

TEST(PresetTexts, FilterAndStrengthRoundTrip)
{
    const wchar_t* types[] = {L"None", L"Sharpen", L"Averaging", L"None"};
    const wchar_t* strengths[] = {L"None", L"Low", L"Mid", L"High"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CVPageWindowingPreset::GetFilterTypeStr(i), CString(types[i]));
        EXPECT_EQ(CVPageWindowingPreset::GetFilterStrenthStr(i), CString(strengths[i]));
        EXPECT_EQ(CVPageWindowingPreset::GetFilterStrengthInt(strengths[i]), i);
    }
    EXPECT_EQ(CVPageWindowingPreset::GetFilterTypeStr(7), CString(L"None"));
    EXPECT_EQ(CVPageWindowingPreset::GetFIlterTypeInt(L"aVeRaGiNg"), 2);
    EXPECT_EQ(CVPageWindowingPreset::GetFIlterTypeInt(L"Blur"), 0);
    EXPECT_EQ(CVPageWindowingPreset::GetFilterStrengthInt(L"high"), 3);
}

TEST(PresetNumbers, OnlyNumbersAreApplied)
{
    const struct {
        const wchar_t* text;
        bool number;
        int value;
    } cases[] = {
        {L"-750", true, -750}, {L"1500", true, 1500}, {L" 40 ", true, 40}, {L"0", true, 0},
        {L"", false, 0},       {L"abc", false, 0},    {L"60abc", false, 0}, {L"99999999999", false, 0},
        {L"4\x00e9", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(windowingpresets::ReadPresetNumber(c.text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(FunctionUnitSheet, StoresTheSetOnlyAfterAChange)
{
    ScopedLookups lookups;
    CountingProperties settings;
    Manager manager;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager));

    CXSheetForProperties sheet(L"2D", L"2D Settings", nullptr, 0, 1.0f);
    sheet.ChangedProperties();
    EXPECT_EQ(sheet.UpdateProperties(), 0) << "no set under the name";
    EXPECT_EQ(sheet.IsChanged(), 1);

    manager.properties = &settings;
    sheet.UpdateProperties();
    EXPECT_EQ(settings.writes, 1);
    EXPECT_EQ(sheet.IsChanged(), 0);
    EXPECT_EQ(sheet.UpdateProperties(), 1);
    EXPECT_EQ(settings.writes, 1) << "nothing changed since the last store";

    CXSheetForProperties unnamed(1.0f);
    EXPECT_EQ(unnamed.GetFUName(), CString());
    EXPECT_EQ(unnamed.GetProperties(), nullptr);
}

TEST(FunctionUnitSheet, OkStandsWhereCancelWasAndCancelWhereApplyWas)
{
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    AfxRegisterDialogTemplate(31040, CDialogTemplate(L"Display", WS_CHILD | DS_CONTROL, 0, 0, 200, 120));
    const auto placeOf = [](HWND sheet, int id) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(sheet, id), &rect);
        return rect;
    };
    // The plain sheet's buttons, as the function unit's sheet starts from them.
    CEXPropertyPage plainPage(31040, 0);
    CEXPropertySheetEx plain(L"2D Settings", nullptr, 0, 1.0f);
    plain.AddPage(&plainPage);
    ASSERT_TRUE(plain.Create(nullptr));
    const CRect cancelWas = placeOf(plain.m_hWnd, IDCANCEL);
    const CRect applyWas = placeOf(plain.m_hWnd, ID_APPLY_NOW);
    CRect plainWindow;
    plain.GetWindowRect(&plainWindow);

    CEXPropertyPage page(31040, 0);
    CXSheetForProperties sheet(L"2D", L"2D Settings", nullptr, 0, 1.0f);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(nullptr));
    CRect window;
    sheet.GetWindowRect(&window);
    const CPoint shift(window.left - plainWindow.left, window.top - plainWindow.top);
    CRect ok = placeOf(sheet.m_hWnd, IDOK), cancel = placeOf(sheet.m_hWnd, IDCANCEL);
    ok.OffsetRect(-shift.x, -shift.y);
    cancel.OffsetRect(-shift.x, -shift.y);
    EXPECT_EQ(ok, cancelWas);
    EXPECT_EQ(cancel, applyWas);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW)));
    wchar_t text[64] = L"";
    ::GetWindowTextW(::GetDlgItem(sheet.m_hWnd, IDCANCEL), text, 64);
    EXPECT_EQ(CString(text), CVAPIMLSupport::GetString(12));

    // Apply without a change stores nothing; OK after one stores the set once.
    CountingProperties settings;
    Manager manager;
    manager.properties = &settings;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager));
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(settings.writes, 0);
    sheet.ChangedProperties();
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(settings.writes, 1);
    if (sheet.m_hWnd != nullptr)
        sheet.DestroyWindow();
    plain.DestroyWindow();
}
