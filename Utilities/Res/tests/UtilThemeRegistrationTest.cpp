#include "Res/UtilResRegistration.h"
#include "Res/UtilThemeRegistration.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXStatusBarTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/RGrip.h"
#include "Wendril/ResClassCode.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

const CString kThemeProgram = CString(PELIDOR_PROGRAM_DIR) + L"/Kestrin";

// The registry's kind code of a theme, read from its class.
UINT KindOf(ITheme* t)
{
    if (dynamic_cast<CEXButtonTheme*>(t)) return RES_CLASS_BUTTON_THEME;
    if (dynamic_cast<CEXComboBoxTheme*>(t)) return RES_CLASS_COMBOBOX_THEME;
    if (dynamic_cast<CEXDialogTheme*>(t)) return RES_CLASS_DIALOG_THEME;
    if (dynamic_cast<CEXEditTheme*>(t)) return RES_CLASS_EDIT_THEME;
    if (dynamic_cast<CEXHeaderCtrlTheme*>(t)) return RES_CLASS_HEADERCTRL_THEME;
    if (dynamic_cast<CEXListCtrlTheme*>(t)) return RES_CLASS_LISTCTRL_THEME;
    if (dynamic_cast<CEXMultiSliderCtrlTheme*>(t)) return RES_CLASS_MULTISLIDERCTRL_THEME;
    if (dynamic_cast<CEXProgressCtrlTheme*>(t)) return RES_CLASS_PROGRESSCTRL_THEME;
    if (dynamic_cast<CEXPropertyPageTheme*>(t)) return RES_CLASS_PROPERTYPAGE_THEME;
    if (dynamic_cast<CEXPropertySheetTheme*>(t)) return RES_CLASS_PROPERTYSHEET_THEME;
    if (dynamic_cast<CEXStaticTheme*>(t)) return RES_CLASS_STATIC_THEME;
    if (dynamic_cast<CEXStatusBarTheme*>(t)) return RES_CLASS_STATUSBAR_THEME;
    if (dynamic_cast<CEXTabCtrlTheme*>(t)) return RES_CLASS_TABCTRL_THEME;
    if (dynamic_cast<CEXPropertySheetExTheme*>(t)) return RES_CLASS_PROPERTYSHEETEX_THEME;
    if (dynamic_cast<CEXFrameWndTheme*>(t)) return RES_CLASS_FRAMEWND_THEME;
    return 0;
}

struct IdKind {
    UINT id;
    UINT kind;
};

// Registration order of the full set, as the builders run.
const std::vector<IdKind> kFullOrder = [] {
    std::vector<IdKind> v;
    auto add = [&](UINT kind, std::initializer_list<UINT> ids) {
        for (UINT id : ids) v.push_back({id, kind});
    };
    add(RES_CLASS_HEADERCTRL_THEME, {905000022u});
    add(RES_CLASS_LISTCTRL_THEME, {907000022u, 907000122u, 907000222u});
    add(RES_CLASS_TABCTRL_THEME, {914000101u, 914000021u, 914000022u});
    add(RES_CLASS_BUTTON_THEME, {901000400u, 901000312u, 901000322u, 901000332u, 901000012u, 901000022u, 901000032u,
                                 901000500u, 901000102u, 901000201u, 901000701u, 901000600u});
    add(RES_CLASS_COMBOBOX_THEME, {902000022u, 902000032u, 902000112u, 902000122u, 902000132u, 902000201u, 902000312u,
                                   902000322u, 902000402u, 902000592u, 902000692u});
    add(RES_CLASS_STATIC_THEME, {912000011u, 912000012u, 912000013u, 912000021u, 912000022u, 912000023u, 912000031u,
                                 912000032u, 912000033u});
    add(RES_CLASS_MULTISLIDERCTRL_THEME, {915000022u, 915000231u, 915000131u});
    add(RES_CLASS_DIALOG_THEME, {903000022u});
    add(RES_CLASS_PROPERTYSHEET_THEME, {910000022u});
    add(RES_CLASS_PROPERTYSHEETEX_THEME, {916000022u});
    add(RES_CLASS_PROPERTYPAGE_THEME, {909000022u});
    add(RES_CLASS_PROGRESSCTRL_THEME, {908000022u, 908000122u});
    add(RES_CLASS_STATUSBAR_THEME, {913000022u});
    add(RES_CLASS_FRAMEWND_THEME, {917000022u, 917000122u});
    add(RES_CLASS_EDIT_THEME, {904000011u, 904000012u, 904000013u, 904000021u, 904000022u, 904000023u, 904000031u,
                               904000032u, 904000033u});
    return v;
}();

void ExpectOrder(CEXResMngr& res, const std::vector<IdKind>& order)
{
    int n = 0;
    while (res.GetThemeByIndex(n) != nullptr) ++n;
    ASSERT_EQ(n, static_cast<int>(order.size()));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(order[i].id);
        EXPECT_EQ(res.GetThemeIndex(order[i].id), i);
        EXPECT_EQ(KindOf(res.GetThemeByIndex(i)), order[i].kind);
    }
}

template <class T>
T* ThemeAs(CEXResMngr& res, UINT id)
{
    return dynamic_cast<T*>(res.GetTheme(id));
}

class FullThemes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CUtilResRegistration().InitResMngr(&res, kThemeProgram), 1); }
    IImage* Img(UINT id) { return res.GetImage(id); }
    CRFontSet* Set(UINT id) { return res.GetFontSet(id); }
    CEXResMngr res;
};

TEST_F(FullThemes, SixtyThemesInTheLoadBearingOrderWithTheirKindCodes) { ExpectOrder(res, kFullOrder); }

TEST_F(FullThemes, ButtonThemesByRole)
{
    // id, light, dark, title, bk (colour ids, 0 = default), push set, check set, push bk, checked, indeterminate, mark
    struct Row {
        UINT id, light, dark, title, bk, push, check, pushBk, checked, indet, mark;
    };
    const Row rows[] = {
        {901000400u, 0, 0, 0, 0, 0, 0, 501011010u, 0, 0, 0},
        {901000312u, 101003100u, 101002100u, 101001150u, 100001100u, 301000102u, 0, 0, 0, 0, 5300100u},
        {901000322u, 101003200u, 101002200u, 101001250u, 100001200u, 301000202u, 0, 0, 0, 0, 5300100u},
        {901000332u, 101003300u, 101002300u, 101001350u, 100001300u, 301000302u, 0, 0, 0, 0, 5300100u},
        {901000012u, 101003100u, 101002100u, 101001150u, 100001100u, 301000102u, 300000102u, 501001110u, 501001120u, 0, 5030100u},
        {901000022u, 101003200u, 101002200u, 101001250u, 100001200u, 301000202u, 300000202u, 501001210u, 501001220u, 501001240u, 5330100u},
        // The copy of the theme before it keeps its indeterminate image.
        {901000032u, 101003300u, 101002300u, 101001350u, 100001300u, 301000302u, 300000302u, 501001310u, 501001320u, 501001240u, 5660100u},
        {901000500u, 0, 0, 0, 0, 301000202u, 0, 501041120u, 0, 0, 0},
        {901000102u, 0, 0, 0, 100001300u, 301000202u, 0, 501001210u, 501001220u, 0, 5300100u},
        {901000201u, 0, 0, 0, 100001200u, 301020001u, 0, 501031011u, 0, 0, 0},
        {901000701u, 0, 0, 0, 100001200u, 301020001u, 0, 501061011u, 0, 0, 0},
        {901000600u, 0, 0, 0, 100001200u, 301000102u, 0, 501051120u, 501051110u, 0, 5300100u},
    };
    const CEXButtonTheme plain;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const CEXButtonTheme* t = ThemeAs<CEXButtonTheme>(res, r.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_crLightLine, r.light ? res.GetColor(r.light) : plain.m_crLightLine);
        EXPECT_EQ(t->m_crDarkLine, r.dark ? res.GetColor(r.dark) : plain.m_crDarkLine);
        EXPECT_EQ(t->m_crGroupTitle, r.title ? res.GetColor(r.title) : plain.m_crGroupTitle);
        EXPECT_EQ(t->m_crBk, r.bk ? res.GetColor(r.bk) : plain.m_crBk);
        EXPECT_EQ(t->m_pFontSetPush, r.push ? Set(r.push) : nullptr);
        EXPECT_EQ(t->m_pFontSetCheck, r.check ? Set(r.check) : nullptr);
        EXPECT_EQ(t->m_pImageCheckBk, nullptr);
        EXPECT_EQ(t->m_pImagePushBk, r.pushBk ? Img(r.pushBk) : nullptr);
        EXPECT_EQ(t->m_pImagePushChecked, r.checked ? Img(r.checked) : nullptr);
        EXPECT_EQ(t->m_pImagePushIndeterminate, r.indet ? Img(r.indet) : nullptr);
        EXPECT_EQ(t->m_pImageCheckMark, r.mark ? Img(r.mark) : nullptr);
        EXPECT_EQ(t->m_nMarginX, 0);
        EXPECT_EQ(t->m_nMarginY, 0);
        for (UINT image : {r.pushBk, r.checked, r.indet, r.mark})
            if (image) {
                EXPECT_NE(Img(image), nullptr) << image;
            }
    }
    EXPECT_NE(Img(501001240u), nullptr);
}

TEST_F(FullThemes, ComboBoxThemesByRole)
{
    struct Row {
        UINT id, fonts, body, arrow, arrowBk;
        int inset;
        COLORREF normal, disabled;
    };
    const Row rows[] = {
        {902000022u, 302000202u, 6303000u, 5303000u, 6303001u, 2, RGB(219, 223, 242), RGB(175, 180, 202)},
        {902000032u, 302000302u, 6603000u, 5603000u, 6603001u, 2, RGB(219, 223, 242), RGB(175, 180, 202)},
        {902000112u, 302010102u, 6003010u, 5003010u, 6003011u, 2, RGB(108, 111, 133), RGB(108, 111, 133)},
        {902000122u, 302010202u, 6303010u, 5303010u, 6303011u, 2, RGB(176, 182, 211), RGB(154, 159, 187)},
        {902000132u, 302010302u, 6603010u, 5603010u, 6603011u, 2, RGB(176, 182, 211), RGB(154, 159, 187)},
        {902000201u, 302020001u, 6603010u, 5603010u, 6603011u, 2, RGB(45, 46, 51), RGB(75, 77, 91)},
        {902000312u, 302030012u, 502031012u, 502033012u, 502032012u, 2, RGB(60, 60, 80), RGB(84, 86, 107)},
        {902000322u, 302040022u, 502031022u, 502033022u, 502032022u, 2, RGB(84, 86, 107), RGB(84, 86, 107)},
        {902000402u, 302050002u, 502041002u, 502043002u, 502042002u, 2, RGB(45, 46, 51), RGB(75, 77, 91)},
        {902000592u, 302050002u, 502051002u, 502053002u, 0, 8, RGB(50, 51, 65), RGB(65, 66, 83)},
        {902000692u, 302050002u, 502061002u, 502053002u, 0, 8, RGB(50, 51, 65), RGB(65, 66, 83)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const CEXComboBoxTheme* t = ThemeAs<CEXComboBoxTheme>(res, r.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_pFontSet, Set(r.fonts));
        EXPECT_EQ(t->m_pImageBk, Img(r.body));
        EXPECT_EQ(t->m_pImageArrow, Img(r.arrow));
        EXPECT_EQ(t->m_pImageArrowBk, r.arrowBk ? Img(r.arrowBk) : nullptr);
        EXPECT_EQ(t->m_nMarginX, r.inset);
        EXPECT_EQ(t->m_nMarginY, r.inset == 8 ? 4 : 2);
        EXPECT_EQ(t->m_crEditBk[0], r.normal);
        EXPECT_EQ(t->m_crEditBk[1], RGB(208, 208, 224));
        EXPECT_EQ(t->m_crEditBk[2], RGB(208, 208, 224));
        EXPECT_EQ(t->m_crEditBk[3], r.disabled);
        EXPECT_NE(t->m_pImageBk, nullptr);
        EXPECT_NE(t->m_pFontSet, nullptr);
    }
}

TEST_F(FullThemes, ThemesThatNameOtherThemesTakeTheRegisteredOnes)
{
    const auto* dialog = ThemeAs<CEXDialogTheme>(res, 903000022u);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_pStaticTheme, res.GetTheme(912000022u));
    EXPECT_EQ(dialog->m_pButtonTheme, res.GetTheme(901000022u));
    EXPECT_EQ(dialog->m_pImageSysButton, Img(5306001u));
    EXPECT_EQ(dialog->m_crBk, res.GetColor(100001200u));
    EXPECT_EQ(dialog->m_pFontSetTitle, Set(301000102u));
    const auto* page = ThemeAs<CEXPropertyPageTheme>(res, 909000022u);
    EXPECT_EQ(page->m_pStaticTheme, res.GetTheme(912000022u));
    EXPECT_EQ(page->m_pButtonTheme, res.GetTheme(901000022u));
    const auto* sheet = ThemeAs<CEXPropertySheetTheme>(res, 910000022u);
    EXPECT_EQ(sheet->m_pDialogTheme, dialog);
    EXPECT_EQ(sheet->m_pTabTheme, res.GetTheme(914000021u));
    EXPECT_EQ(sheet->m_pButtonTheme, res.GetTheme(901000022u));
    const auto* listed = ThemeAs<CEXPropertySheetExTheme>(res, 916000022u);
    EXPECT_EQ(listed->m_pDialogTheme, dialog);
    EXPECT_EQ(listed->m_pPageListTheme, res.GetTheme(907000122u));
    EXPECT_EQ(listed->m_nPageListWidth, 120);
    for (UINT id : {907000022u, 907000122u, 907000222u}) {
        const auto* list = ThemeAs<CEXListCtrlTheme>(res, id);
        EXPECT_EQ(list->m_pHeaderTheme, res.GetTheme(905000022u));
        EXPECT_EQ(list->m_pScrollBarTheme, nullptr);
        EXPECT_EQ(list->m_pFont, res.GetFont(207000212u));
        EXPECT_EQ(list->m_pImageCheckBox, Img(5330100u));
    }
    const auto* third = ThemeAs<CEXListCtrlTheme>(res, 907000222u);
    EXPECT_EQ(third->m_crGridLine, res.GetColor(100001200u));
    EXPECT_EQ(third->m_crSelBk, res.GetColor(107016202u));
    const auto* header = ThemeAs<CEXHeaderCtrlTheme>(res, 905000022u);
    EXPECT_EQ(header->m_pImageColumn, Img(505001202u));
    EXPECT_EQ(header->m_pImageSortMark, Img(505002200u));
}

TEST_F(FullThemes, TheRemainingClassesByRole)
{
    const auto* frame = ThemeAs<CEXFrameWndTheme>(res, 917000022u);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_pImageFrame, Img(6306001u));
    EXPECT_EQ(frame->m_pImageCaption, Img(6306000u));
    EXPECT_EQ(frame->m_pImageSysButton, Img(5306001u));
    EXPECT_EQ(frame->m_pImageIcon, Img(5306000u));
    EXPECT_EQ(frame->m_nBorderWidth, 4u);
    EXPECT_EQ(frame->m_nCaptionHeight, 15u);
    const auto* bare = ThemeAs<CEXFrameWndTheme>(res, 917000122u);
    EXPECT_NE(bare->m_pImageFrame, nullptr);
    EXPECT_EQ(bare->m_pImageFrame, Img(518001000u));
    EXPECT_EQ(bare->m_pImageSysButton, nullptr);
    EXPECT_EQ(bare->m_pFontSetTitle, nullptr);
    EXPECT_EQ(bare->m_nBorderWidth, 7u);
    EXPECT_EQ(bare->m_nCaptionHeight, 0u);

    const auto* edit = ThemeAs<CEXEditTheme>(res, 904000011u);
    EXPECT_EQ(edit->m_crText, res.GetColor(104001110u));
    EXPECT_EQ(edit->m_crBk, RGB(219, 223, 242));
    EXPECT_EQ(edit->m_crReadOnlyBk, RGB(175, 180, 202));
    EXPECT_EQ(edit->m_crBorder, res.GetColor(100001100u));
    EXPECT_EQ(edit->m_pFont, res.GetFont(204000111u));
    EXPECT_EQ(edit->m_nBorderWidth, 2);
    EXPECT_EQ(ThemeAs<CEXEditTheme>(res, 904000033u)->m_pFont, res.GetFont(204000313u));
    EXPECT_EQ(ThemeAs<CEXEditTheme>(res, 904000033u)->m_nBorderHeight, 3);

    const auto* tab = ThemeAs<CEXTabCtrlTheme>(res, 914000101u);
    EXPECT_EQ(tab->m_pFontNormal, res.GetFont(214010211u));
    EXPECT_EQ(tab->m_pFontSelected, res.GetFont(214010111u));
    EXPECT_EQ(tab->m_pImageBk, Img(514011000u));
    EXPECT_EQ(tab->m_nTabExtension, 3);
    EXPECT_EQ(ThemeAs<CEXTabCtrlTheme>(res, 914000022u)->m_pImageBk, nullptr);
    EXPECT_EQ(ThemeAs<CEXTabCtrlTheme>(res, 914000022u)->m_nTabExtension, 2);

    const auto* slider = ThemeAs<CEXMultiSliderCtrlTheme>(res, 915000231u);
    EXPECT_EQ(slider->m_nSideMargin, 10);
    EXPECT_EQ(slider->m_nTopMargin, 0);
    EXPECT_EQ(slider->m_pFontLabel, res.GetFont(CString(L"RES_FONT_BASIC_TAB")));
    EXPECT_NE(slider->m_pFontLabel, nullptr);
    EXPECT_EQ(slider->m_crLabelText, res.GetColor(115007200u));
    EXPECT_EQ(slider->m_crCurLabelBorder, res.GetColor(115003200u));
    EXPECT_EQ(slider->m_crIndLabelText, CEXMultiSliderCtrlTheme().m_crIndLabelText);
    EXPECT_EQ(slider->m_nLabelHeight, 10u);
    EXPECT_EQ(slider->m_nChannelHeight, 10u);
    EXPECT_EQ(static_cast<IImage*>(slider->m_pGripIndicator), Img(515015010u));
    EXPECT_EQ(ThemeAs<CEXMultiSliderCtrlTheme>(res, 915000022u)->m_nLabelGap, 1u);

    const auto* slim = ThemeAs<CEXProgressCtrlTheme>(res, 908000122u);
    EXPECT_EQ(slim->m_pImageBarV, Img(508101020u));
    EXPECT_EQ(slim->m_bFixThickness, 1);
    EXPECT_EQ(slim->m_nInsetX, 1);
    EXPECT_EQ(ThemeAs<CEXProgressCtrlTheme>(res, 908000022u)->m_nInsetY, 3);
    const auto* status = ThemeAs<CEXStatusBarTheme>(res, 913000022u);
    EXPECT_EQ(status->m_crPane, RGB(25, 26, 37));
    EXPECT_EQ(status->m_pFont, res.GetFont(200000212u));
    EXPECT_EQ(ThemeAs<CEXStaticTheme>(res, 912000033u)->m_pFontSet, Set(300000303u));
}

TEST(CorvethThemes, SevenThemesAndAnEmptyBorderImage)
{
    SetMessageBoxHook([](LPCWSTR, LPCWSTR, UINT, void*) { return IDOK; }, nullptr);
    const CString program(std::filesystem::canonical("/proc/self/exe").wstring().c_str());
    CEXResMngr first, second;
    CUtilResRegistration(CUtilResRegistration::Selection::Corveth).InitResMngr(&first, &second, program);
    SetMessageBoxHook(nullptr, nullptr);
    ExpectOrder(first, {{914000021u, RES_CLASS_TABCTRL_THEME},
                        {914000101u, RES_CLASS_TABCTRL_THEME},
                        {914000022u, RES_CLASS_TABCTRL_THEME},
                        {901000022u, RES_CLASS_BUTTON_THEME},
                        {902000022u, RES_CLASS_COMBOBOX_THEME},
                        {917000022u, RES_CLASS_FRAMEWND_THEME},
                        {917000122u, RES_CLASS_FRAMEWND_THEME}});
    EXPECT_EQ(second.GetThemeByIndex(0), nullptr);
    const auto* bare = ThemeAs<CEXFrameWndTheme>(first, 917000122u);
    EXPECT_EQ(bare->m_pImageFrame, nullptr);
    EXPECT_EQ(bare->m_nBorderWidth, 7u);
    // Built from the class default, the button theme equals the full set's copy.
    const auto* button = ThemeAs<CEXButtonTheme>(first, 901000022u);
    EXPECT_EQ(button->m_crBk, first.GetColor(100001200u));
    EXPECT_EQ(button->m_pImagePushIndeterminate, first.GetImage(501001240u));
    EXPECT_EQ(button->m_pFontSetCheck, first.GetFontSet(300000202u));
    EXPECT_EQ(ThemeAs<CEXFrameWndTheme>(first, 917000022u)->m_pImageSysButton, first.GetImage(5306001u));
    EXPECT_NE(first.GetImage(5306001u), nullptr);
}

TEST(ThemeBuilders, NothingWithoutAManager)
{
    CUtilThemeRegistration::RegThemeToResMngr(nullptr);
    CUtilThemeRegistration::RegTheme4ButtonToResMngr(nullptr);
    CUtilThemeRegistration::RegCorvethFrameWndToResMngr(nullptr);
    // A manager without resources still gets every theme, with empty members.
    CEXResMngr empty;
    CUtilThemeRegistration::RegThemeToResMngr(&empty);
    ExpectOrder(empty, kFullOrder);
    EXPECT_EQ(ThemeAs<CEXDialogTheme>(empty, 903000022u)->m_pImageFrame, nullptr);
    EXPECT_EQ(ThemeAs<CEXButtonTheme>(empty, 901000312u)->m_crBk, 0u);
}

} // namespace
