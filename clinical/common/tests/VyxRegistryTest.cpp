// Registry settings below a base key: moving through sub-keys, deleting trees, values of every
// kind read back whole, the refusals with their statuses, and the store shared with the
// program object's profile.
#include "common/VyxRegistry.h"

#include "BrevantTestSupport.h"

#include "base/Profile.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class VyxRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = brevanttest::Scratch("registry_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        setenv("PELIDOR_REGISTRY", m_root.c_str(), 1);
    }
    void TearDown() override { unsetenv("PELIDOR_REGISTRY"); }

    fs::path m_root;
};

TEST_F(VyxRegistryTest, MovesThroughSubKeysAndBack)
{
    VyxRegistry registry(L"Tessarin\\Torvel");
    ASSERT_EQ(registry.IsAvailable(), 1);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel"));
    EXPECT_TRUE(fs::is_regular_file(m_root / "Tessarin" / "Torvel.ini"));  // made when missing

    EXPECT_EQ(registry.MoveToSub(L"A"), ERROR_FILE_NOT_FOUND);  // moving never creates
    EXPECT_EQ(registry.CreateSub(L"A", 1), ERROR_SUCCESS);
    EXPECT_EQ(registry.CreateSub(L"B", 0), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel\\A"));
    EXPECT_EQ(registry.MoveToSub(L"B"), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel\\A\\B"));
    EXPECT_EQ(registry.MoveToBack(), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel\\A"));
    EXPECT_EQ(registry.MoveToBack(), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel"));
    EXPECT_EQ(registry.MoveToBack(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(registry.MoveToSub(L"A\\B"), ERROR_SUCCESS);
    EXPECT_EQ(registry.MoveToHome(), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetCurrentPath(), CString(L"Software\\Tessarin\\Torvel"));
    EXPECT_EQ(registry.MoveToBack(), ERROR_ACCESS_DENIED);
}

TEST_F(VyxRegistryTest, RefusalsGiveTheirStatuses)
{
    VyxRegistry none;
    EXPECT_EQ(none.IsAvailable(), 0);
    for (LONG status : {none.MoveToSub(L"A"), none.CreateSub(L"A", 1), none.MoveToBack(), none.MoveToHome(),
                        none.DeleteSub(L"A"), none.DelRegistry()})
        EXPECT_EQ(status, ERROR_INVALID_HANDLE);
    EXPECT_EQ(none.ReadString(L"", L"V", L"d"), CString(L"d"));
    EXPECT_EQ(none.ReadDword(L"", L"V", 9u), 9u);
    EXPECT_EQ(none.WriteString(L"", L"V", L"x", 1), 0);

    EXPECT_EQ(none.SetRegistry(nullptr, L"Software\\X\\Y"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(none.SetRegistry(HKEY_CURRENT_USER, L"  "), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(none.SetRegistry(L""), ERROR_INVALID_PARAMETER);
    HKEY key = nullptr;
    EXPECT_EQ(VyxRegistry::OpenKey(nullptr, L"Software", key, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(VyxRegistry::DeleteKey(HKEY_CURRENT_USER, L"", 1), ERROR_INVALID_PARAMETER);
    // Keys outside "Software" are not kept; a failed base leaves none.
    EXPECT_NE(none.SetRegistry(HKEY_CURRENT_USER, L"Elsewhere\\X"), ERROR_SUCCESS);
    EXPECT_EQ(none.IsAvailable(), 0);

    VyxRegistry base(L"Tessarin\\Torvel");
    EXPECT_EQ(base.MoveToSub(L" "), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(base.CreateSub(nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(base.DeleteSub(L""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(base.CreateSub(L"bad]name", 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(base.WriteDword(L"", L"", 1, 0), 0);
    EXPECT_EQ(base.WriteByte(L"", L"B", nullptr, 0, 0), 0);
    EXPECT_EQ(base.WriteString(L"", L"bad=name", L"x", 0), 0);
    EXPECT_EQ(base.WriteString(L"", L"Line", L"two\nlines", 0), 0);
    EXPECT_EQ(base.WriteString(L"Missing", L"V", L"x", 0), 0);  // no key made without the flag
    EXPECT_EQ(base.MoveToSub(L"Missing"), ERROR_FILE_NOT_FOUND);
}

TEST_F(VyxRegistryTest, DeletesAWholeTree)
{
    VyxRegistry registry(L"Tessarin\\Torvel");
    for (const wchar_t* path : {L"Tree\\One\\Leaf", L"Tree\\One\\Other", L"Tree\\Two\\Leaf\\Deep", L"Tree\\Three\\X"})
        ASSERT_EQ(registry.CreateSub(path, 0), ERROR_SUCCESS);
    ASSERT_EQ(registry.WriteDword(L"Tree\\Two\\Leaf", L"Count", 3, 0), 1);
    ASSERT_EQ(registry.CreateSub(L"Kept", 0), ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(VyxRegistry::OpenKey(HKEY_CURRENT_USER, L"Software\\Tessarin\\Torvel\\Tree", key, 0), ERROR_SUCCESS);
    DWORD subKeys = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    RegCloseKey(key);
    // Without the sub-key flag a key with sub-keys stays.
    EXPECT_EQ(VyxRegistry::DeleteKey(HKEY_CURRENT_USER, L"Software\\Tessarin\\Torvel\\Tree", 0), ERROR_ACCESS_DENIED);

    EXPECT_EQ(registry.DeleteSub(L"Tree"), ERROR_SUCCESS);
    EXPECT_EQ(registry.MoveToSub(L"Tree"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.MoveToSub(L"Tree\\Two\\Leaf\\Deep"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.MoveToSub(L"Kept"), ERROR_SUCCESS);
    const std::string sections = brevanttest::Run("grep -c '^\\[' '" + (m_root / "Tessarin" / "Torvel.ini").string() + "'");
    EXPECT_EQ(sections, "2\n");  // the key's own values and Kept

    // The current key (here the base again), with everything below it.
    EXPECT_EQ(registry.MoveToHome(), ERROR_SUCCESS);
    EXPECT_EQ(registry.DelRegistry(), ERROR_SUCCESS);
    EXPECT_EQ(registry.IsAvailable(), 0);
    EXPECT_FALSE(fs::exists(m_root / "Tessarin" / "Torvel.ini"));
}

TEST_F(VyxRegistryTest, ValuesReadBackWhole)
{
    VyxRegistry registry(L"Tessarin\\Torvel");
    for (const size_t length : {size_t{0}, size_t{126}, size_t{127}, size_t{300}, size_t{5000}}) {
        std::wstring text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<wchar_t>(L'a' + i % 26);
        if (length)
            text[0] = L' ';  // surrounding blanks are kept
        ASSERT_EQ(registry.WriteString(L"Texts", L"Text", text.c_str(), 1), 1) << length;
        EXPECT_EQ(registry.ReadString(L"Texts", L"Text", L"default"), CString(text.c_str())) << length;
    }
    EXPECT_EQ(registry.ReadString(L"Texts", L"Missing", L"default"), CString(L"default"));
    EXPECT_EQ(registry.WriteDefault(L"Texts", L"the default \u00e4"), 1);
    EXPECT_EQ(registry.ReadDefault(L"Texts"), CString(L"the default \u00e4"));
    EXPECT_EQ(registry.ReadDefault(L"Missing"), CString());

    EXPECT_EQ(registry.WriteDword(L"", L"Left", 42, 0), 1);
    EXPECT_EQ(registry.WriteDword(L"", L"All", 0xFFFFFFFFu, 0), 1);
    EXPECT_EQ(registry.ReadDword(L"", L"Left", 7), 42u);
    EXPECT_EQ(registry.ReadDword(L"", L"All", 7), 0xFFFFFFFFu);
    EXPECT_EQ(registry.ReadDword(L"", L"Missing", 7), 7u);
    EXPECT_EQ(registry.ReadDword(L"", L"", 7), 7u);

    const BYTE bytes[5] = {0, 1, 0x7F, 0x80, 0xFF};
    EXPECT_EQ(registry.WriteByte(L"Bin", L"Data", bytes, 5, 1), 1);
    EXPECT_EQ(registry.ReadByte(L"Bin", L"Data", nullptr, 0), 5u);
    BYTE back[8] = {};
    EXPECT_EQ(registry.ReadByte(L"Bin", L"Data", back, 8), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 5), std::string(reinterpret_cast<const char*>(bytes), 5));
    EXPECT_EQ(registry.ReadByte(L"Bin", L"Data", back, 4), 0u);  // larger than the buffer
    EXPECT_EQ(registry.ReadByte(L"Bin", L"Data", back, 0), 0u);
}

TEST_F(VyxRegistryTest, OneStoreWithTheProfile)
{
    VyxRegistry registry(L"Tessarin\\Torvel");
    ASSERT_EQ(registry.WriteDword(L"Window Size", L"Left", 42, 1), 1);
    ASSERT_EQ(registry.WriteString(L"Window Size", L"Title", L"Torvel viewer", 1), 1);
    const CString file = brevanttest::Wide(m_root / "Tessarin" / "Torvel.ini");
    EXPECT_EQ(GetPrivateProfileIntW(L"Window Size", L"Left", 0, file), 42u);
    {
        CWinApp app(L"Torvel");
        app.SetRegistryKey(L"Tessarin");
        EXPECT_EQ(app.GetProfileInt(L"Window Size", L"Left", 17), 42u);
        EXPECT_EQ(app.GetProfileString(L"Window Size", L"Title"), CString(L"Torvel viewer"));
        EXPECT_TRUE(app.WriteProfileString(L"Settings", L"Mode", L"fast"));
    }
    EXPECT_EQ(registry.ReadString(L"Settings", L"Mode", L""), CString(L"fast"));
}

} // namespace
