#include "Res/UtilResRegistration.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/IImage.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

const CString kProgram = CString(PELIDOR_PROGRAM_DIR) + L"/Kestrin";

int CountOf(const std::function<const void*(int)>& at)
{
    int n = 0;
    while (at(n) != nullptr)
        ++n;
    return n;
}

struct Boxes {
    std::vector<CString> texts;
    Boxes()
    {
        SetMessageBoxHook(
            [](LPCWSTR text, LPCWSTR, UINT, void* user) {
                static_cast<Boxes*>(user)->texts.emplace_back(text);
                return IDOK;
            },
            this);
    }
    ~Boxes() { SetMessageBoxHook(nullptr, nullptr); }
};

TEST(UtilResRegistrationTest, FullSetHasEveryTableEntryOnce)
{
    Boxes boxes;
    CEXResMngr res;
    ASSERT_EQ(CUtilResRegistration().InitResMngr(&res, kProgram), 1);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(res.GetResModuleNm(), CString(PELIDOR_PROGRAM_DIR) + L"/Relvane.dll");
    EXPECT_EQ(res.GetZoom(), 1.0f);
    // A further colour lands behind the registered ones.
    EXPECT_EQ(res.RegColor(1, 0), 241);
    EXPECT_EQ(CountOf([&](int n) { return res.GetFontByIndex(n); }), 11 + 184);
    EXPECT_EQ(CountOf([&](int n) { return res.GetFontSetByIndex(n); }), 2 + 35);
    EXPECT_EQ(CountOf([&](int n) { return res.GetImageByIndex(n); }), 55 + 1 + 83 + 8);
    EXPECT_EQ(CountOf([&](int n) { return res.GetThemeByIndex(n); }), 60);
}

TEST(UtilResRegistrationTest, ValuesFollowTheTables)
{
    CEXResMngr res;
    ASSERT_EQ(CUtilResRegistration().InitResMngr(&res, kProgram), 1);
    EXPECT_EQ(res.GetColor(101002200), RGB(76, 77, 97));
    EXPECT_EQ(res.GetColor(114002240), RGB(85, 87, 106));
    EXPECT_EQ(res.GetColor(101031350), RGB(60, 60, 75));
    EXPECT_EQ(res.GetColor(115017200), RGB(209, 211, 231));

    // The fifth button font is registered though no set names it.
    const CRFont* fifth = res.GetFont(201000152u);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetTextColor(), RGB(188, 191, 216));
    EXPECT_EQ(fifth->GetColorID4Text(), 101001150u);
    EXPECT_EQ(fifth->GetStyle(), 0x200u);
    const CRFont* pressed = res.GetFont(200000133u);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->GetSize(), 9);
    EXPECT_EQ(pressed->GetShift(), CSize(1, 1));
    EXPECT_EQ(pressed->GetFontName(), CString(L"Tahoma"));
    EXPECT_EQ(res.GetFont(202030031u)->GetColorID4Text(), 102031010u);
    EXPECT_EQ(res.GetFont(214001211u)->GetAlign(), 0x22u);
    const CRFont* named = res.GetFont(CString(L"RES_FONT_BASIC_LIGHT_DISABLE"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetStyle(), 0x300u);
    EXPECT_EQ(named->GetShadowColor(), RGB(194, 198, 217));
    EXPECT_EQ(res.GetFont(CString(L"WL_FONT_TBAR_PRESS"))->GetShift(), CSize(1, 1));

    const CRFontSet* set = res.GetFontSet(304000202u);
    ASSERT_NE(set, nullptr);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(set->GetFontID(state), 204000212u + 10u * state);
    const CRFontSet* dialog = res.GetFontSet(CString(L"RES_FONTSET_BTN_DIALOG"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetFont(2), res.GetFont(CString(L"RES_FONT_BASIC_LIGHT_FOCUS")));

    // Cells of the drawn bitmaps: 19224 is a 4 x 4 grid of 16-pixel cells.
    const IImage* whole = res.GetImage(1010206000u);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetSize(), CSize(16, 16));
    EXPECT_EQ(res.GetImage(1010202000u)->GetSrcOrigin(), CPoint(0, 32));
    EXPECT_EQ(res.GetImage(1010202000u)->GetMaskColor(), RGB(255, 0, 255));
    EXPECT_EQ(res.GetImage(504001300u)->GetSrcOrigin(), CPoint(0, 32));
    EXPECT_EQ(res.GetImage(502033012u)->GetResID(), 19183u);
    EXPECT_EQ(res.GetImage(CString(L"RES_BMP_BTN_EXCHANGE_ARROW"))->GetSize(), CSize(18, 31));
    EXPECT_NE(res.GetImage(515015010u), nullptr);
}

TEST(UtilResRegistrationTest, ZoomScalesSizesByTruncation)
{
    CEXResMngr res;
    res.SetZoom(1.2f);
    CUtilResRegistration().RegColorToResMngr(&res);
    CUtilResRegistration().RegFontToResMngr(&res);
    EXPECT_EQ(res.GetFont(200000111u)->GetSize(), 8);
    EXPECT_EQ(res.GetFont(200000112u)->GetSize(), 9);
    EXPECT_EQ(res.GetFont(200000113u)->GetSize(), 10);
}

TEST(UtilResRegistrationTest, ModulePathAndMissingPieces)
{
    EXPECT_EQ(CUtilResRegistration::ModulePath(L"/opt/pelidor/Kestrin"), CString(L"/opt/pelidor/Relvane.dll"));
    EXPECT_EQ(CUtilResRegistration::ModulePath(L"Kestrin"), CString(L"Kestrin"));

    Boxes boxes;
    EXPECT_EQ(CUtilResRegistration().InitResMngr(nullptr, kProgram), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CString(L"can not get pointer of ResMngr!!"));

    // Without the library every table is still registered; the images have no size.
    CEXResMngr res;
    EXPECT_EQ(CUtilResRegistration().InitResMngr(&res, L"/nonexistent/folder/Kestrin"), 1);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], CString(L"Can not find Resource file!!"));
    EXPECT_TRUE(res.GetResModuleNm().IsEmpty());
    EXPECT_EQ(res.GetColor(100001200), RGB(108, 111, 133));
    ASSERT_NE(res.GetImage(1010206000u), nullptr);
    EXPECT_EQ(res.GetImage(1010206000u)->GetSize(), CSize(0, 0));
}

TEST(UtilResRegistrationTest, CorvethRegistersItsSelectionIntoTheFirstManager)
{
    // The second manager is bound to the program file itself.
    Boxes boxes;
    const CString program(std::filesystem::canonical("/proc/self/exe").wstring().c_str());
    CEXResMngr first, second;
    EXPECT_EQ(CUtilResRegistration(CUtilResRegistration::Selection::Corveth).InitResMngr(&first, &second, program),
              1);
    EXPECT_EQ(second.GetResModuleNm(), program);
    EXPECT_EQ(first.RegColor(1, 0), 82);
    EXPECT_EQ(CountOf([&](int n) { return first.GetFontByIndex(n); }), 83);
    EXPECT_EQ(CountOf([&](int n) { return first.GetFontSetByIndex(n); }), 20);
    EXPECT_EQ(CountOf([&](int n) { return first.GetImageByIndex(n); }), 8 + 30);
    EXPECT_NE(first.GetImage(5306000u), nullptr);
    EXPECT_EQ(first.GetImage(518001000u), nullptr);
    EXPECT_EQ(first.GetFont(CString(L"RES_FONT_BASIC_LIGHT")), nullptr);
    EXPECT_EQ(first.GetColor(101002200), RGB(76, 77, 97));
    EXPECT_EQ(first.GetColor(104001110), 0u);
    EXPECT_EQ(first.GetFont(201000152u)->GetTextColor(), RGB(188, 191, 216));
    EXPECT_EQ(CountOf([&](int n) { return second.GetFontByIndex(n); }), 0);
    EXPECT_EQ(CountOf([&](int n) { return second.GetImageByIndex(n); }), 0);
}

} // namespace
