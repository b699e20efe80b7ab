#include "common/VyxLibRes.h"
#include "common/VyxModalityLibRes.h"
#include "common/VyxResult.h"

#include "BrevantTestSupport.h"

#include "ui/Menu.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int g_calls = 0;
Vyx_LANGUAGE g_lastLanguage = Vyx_LANGUAGE_KOREAN;
DWORD g_lastUser = 0;

int CountLanguage(Vyx_LANGUAGE language, DWORD user)
{
    ++g_calls;
    g_lastLanguage = language;
    g_lastUser = user;
    return 0;
}

} // namespace

TEST(VyxLibRes, EnglishIsLoadedAndOtherLanguagesAreRefused)
{
    ASSERT_NE(VyxLibRes::GetResource(), nullptr);
    ASSERT_NE(VyxModalityLibRes::GetResource(), nullptr);
    EXPECT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_KOREAN), 0);
    EXPECT_EQ(VyxLibRes::GetLanguage(), Vyx_LANGUAGE_ENGLISH);
    EXPECT_EQ(VyxLibRes::SetLanguage(static_cast<Vyx_LANGUAGE>(3)), -106);
    EXPECT_EQ(VyxResult::GetResultString(-101), CString(L"The path or name is not valid"));
    EXPECT_EQ(VyxModalityLibRes::GetString(100), CString(L"Electrocardiogram"));
    EXPECT_EQ(VyxLibRes::GetStringUpper(26601), CString(L"THE PATH OR NAME IS NOT VALID"));
    EXPECT_EQ(VyxLibRes::GetStringLower(25501), CString(L"the operation completed successfully"));
}

TEST(VyxLibRes, CallbacksRegisterOnceAndHearEveryChange)
{
    g_calls = 0;
    const DWORD_PTR id = VyxLibRes::RegisterEvent(&CountLanguage, 42);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_lastUser, 42u);
    EXPECT_EQ(VyxLibRes::RegisterEvent(&CountLanguage, 43), 0u);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 1);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(g_lastLanguage, Vyx_LANGUAGE_ENGLISH);
    VyxLibRes::SetLanguage(Vyx_LANGUAGE_JAPANESE);  // missing: no callback
    EXPECT_EQ(g_calls, 2);
    VyxLibRes::RemoveEvent(id);
    VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH);
    EXPECT_EQ(g_calls, 2);
}

TEST(VyxLibRes, FormatsAndMenus)
{
    // 26601 and 26603 are plain texts; 27003 too: a format with no conversions stays as it is.
    EXPECT_EQ(VyxLibRes::GetFormatID(26601, 0), CString(L"The path or name is not valid"));
    EXPECT_EQ(VyxLibRes::GetFormatString(26503), VyxLibRes::GetString(26503));
    CMenu menu;
    ASSERT_EQ(VyxLibRes::LoadMenuW(1001, menu), 1);
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    const HMENU first = menu.m_hMenu;
    ASSERT_EQ(VyxLibRes::LoadMenuW(1001, menu), 1);  // replaces the menu it held
    EXPECT_NE(menu.m_hMenu, first);
    EXPECT_FALSE(IsMenu(first));
    CMenu* report = menu.GetSubMenu(0);
    ASSERT_NE(report, nullptr);
    CString text;
    report->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"Zoom In"));
    EXPECT_EQ(report->GetMenuItemID(0), 1002u);
    EXPECT_EQ(VyxLibRes::LoadMenuW(4242, menu), 0);
    EXPECT_EQ(menu.m_hMenu != nullptr, true);
}

// Without the module the result texts fall back to the fixed form.
TEST(VyxLibRes, WithoutTheModuleTheFallbackTextsShow)
{
    if (std::getenv("BREVANT_NO_RES_CHILD")) {
        EXPECT_EQ(VyxLibRes::GetResource(), nullptr);
        EXPECT_EQ(VyxResult::GetResultString(-503), CString(L"VyxRESULT = -503 (0xFFFFFE09)"));
        EXPECT_EQ(VyxResult::GetResultString(0), CString(L"VyxRESULT = 0 (0x00000000)"));
        EXPECT_EQ(VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH), 0);
        CMenu menu;
        EXPECT_EQ(VyxLibRes::LoadMenuW(1001, menu), 0);
        return;
    }
    // A copy of the program in a folder without "Res".
    const auto dir = brevanttest::Scratch("nores");
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::copy_file(self, dir / self.filename());
    int status = 0;
    const std::string out = brevanttest::Run("BREVANT_NO_RES_CHILD=1 " + (dir / self.filename()).string() +
                                                 " --gtest_filter=VyxLibRes.WithoutTheModuleTheFallbackTextsShow",
                                             &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}
