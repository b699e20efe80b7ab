// Values on every level of a key path, the levels kept as folders included.
#include "base/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Points the user's keys and the machine's keys at two separate folders below one temporary
// folder. Neither exists at the start, so a test creates what it needs.
class RegistryLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/registrylevelsXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        ::setenv("PELIDOR_REGISTRY", (folder / "user").c_str(), 1);
        ::setenv("PELIDOR_MACHINE_REGISTRY", (folder / "machine").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("PELIDOR_REGISTRY");
        ::unsetenv("PELIDOR_MACHINE_REGISTRY");
        // With an error code remove_all reports a failure instead of throwing out of the clean-up.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // A missing value, a failed read and a value of another type all give "<missing>", a text the
    // tests don't store.
    static std::wstring ReadText(HKEY key, LPCWSTR name)
    {
        wchar_t text[64] = {};
        DWORD size = sizeof text;
        DWORD type = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return L"<missing>";
        return text;
    }
    static LONG SetText(HKEY key, LPCWSTR name, const std::wstring& text)
    {
        // The size is in bytes and includes the terminator: "x" is 2 characters, which makes 8
        // bytes where wchar_t has 4.
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    fs::path folder;
};

TEST_F(RegistryLevels, EveryLevelOfTheUsersKeysHoldsItsOwnValues)
{
    // The levels run from the root, with an empty path, down to a key below a program. Each stores
    // a different text under the same name, so a mix-up between levels shows.
    const struct {
        LPCWSTR path;
        LPCWSTR value;
    } levels[] = {{L"", L"root"}, {L"Software", L"software"}, {L"Software\\Maker", L"maker"},
                  {L"Software\\Maker\\Program", L"program"}, {L"Software\\Maker\\Program\\Sub", L"sub"}};
    // The handles stay open so that all levels are written before the first is read back.
    std::vector<HKEY> keys;
    for (const auto& level : levels) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, level.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS)
            << level.path;
        EXPECT_EQ(SetText(key, L"Dir", level.value), ERROR_SUCCESS) << level.path;
        const DWORD number = 7;
        EXPECT_EQ(RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
                  ERROR_SUCCESS)
            << level.path;
        keys.push_back(key);
    }
    // Each level reads its own value, not another level's.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(ReadText(keys[i], L"Dir"), levels[i].value) << levels[i].path;
        DWORD values = 0;
        ASSERT_EQ(RegQueryInfoKeyW(keys[i], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        // "Dir" and "Count" are the two; subkeys don't add to the number.
        EXPECT_EQ(values, 2u) << levels[i].path;
    }
    // The company's values file is no program key of it.
    wchar_t name[64];
    DWORD length = 64;
    // keys[2] is "Software\\Maker". Its one subkey is "Program", and the file with its own values
    // must not show up as a second.
    ASSERT_EQ(RegEnumKeyExW(keys[2], 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"Program");
    // The length is both input and output: the call before left the length of the name in it, so
    // it is set back to the full 64.
    length = 64;
    EXPECT_EQ(RegEnumKeyExW(keys[2], 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegDeleteValueW(keys[2], L"Dir"), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(keys[2], L"Dir"), L"<missing>");
    // Deleting the value on one level leaves the value of the same name on the level above.
    EXPECT_EQ(ReadText(keys[1], L"Dir"), L"software");
    for (HKEY key : keys)
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // A company key with values and no program keys can be deleted, its folder with it.
    HKEY other = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SetText(other, L"Dir", L"x"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(other), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Other"), ERROR_SUCCESS);
    // The company folder lies directly in the user's folder; "Software" adds no folder of its own.
    EXPECT_FALSE(fs::exists(folder / "user" / "Other"));
    // Keys outside "Software" still hold nothing.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &other,
                              nullptr),
              ERROR_ACCESS_DENIED);
}

TEST_F(RegistryLevels, AMachineCompanyKeysValueIsReadFromItsFolder)
{
    fs::create_directories(folder / "machine" / "TALLKid");
    // The file named "[]" holds the values of the company key itself, as opposed to those of a
    // program below it.
    std::ofstream(folder / "machine" / "TALLKid" / "[].ini") << "[]\nDir=\"/opt/tallkid\"\n";
    HKEY key = nullptr;
    // The backslash at the end of the path makes no difference to the key that is opened.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TALLKid\\", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(ReadText(key, L"Dir"), L"/opt/tallkid");
    EXPECT_EQ(SetText(key, L"Dir", L"/elsewhere"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key, L"Dir"), ERROR_ACCESS_DENIED);
    // The refused write and the refused delete left the value as it was.
    EXPECT_EQ(ReadText(key, L"Dir"), L"/opt/tallkid");
    // The machine's "SOFTWARE" lists the machine's companies, not the user's.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Made as a bare folder on the user's side, it would turn up in the list below if the two
    // roots were mixed.
    fs::create_directories(folder / "user" / "UserOnly");
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
    wchar_t name[64];
    DWORD length = 64;
    ASSERT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"TALLKid");
    length = 64;
    // The second place is empty, so the company on the user's side was left out.
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

} // namespace
