// The machine-wide keys: read from the machine folder's files, never written.
#include "base/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own machine folder with one company folder and one key file in it.
// PELIDOR_MACHINE_REGISTRY points the registry functions at that folder, so it must be set before
// a test opens its first key.
class MachineRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the name has to be a writable array.
        char name[] = "/tmp/machineregistryXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        fs::create_directories(folder / "Hectec GmbH");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a key is opened. The value stands under "[]" in quotes, and the test
        // reads it back without them.
        std::ofstream(folder / "Hectec GmbH" / "mediCAD.ini") << "[]\nImportDCM=\"/import\"\n";
        ::setenv("PELIDOR_MACHINE_REGISTRY", folder.c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("PELIDOR_MACHINE_REGISTRY");
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
};

TEST_F(MachineRegistry, KeysAreReadNeverWritten)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hectec GmbH\\mediCAD", 0, KEY_READ, &key), ERROR_SUCCESS);
    wchar_t text[64] = {};
    // The size goes in as bytes, not characters.
    DWORD size = sizeof text;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"ImportDCM", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text), L"/import");
    const DWORD one = 1;
    // The value exists and the handle is good, yet even a change of its type is refused.
    EXPECT_EQ(RegSetValueExW(key, L"ImportDCM", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key, L"ImportDCM"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    HKEY full = nullptr;
    // Asking for write access already fails at the open, and the handle variable stays null.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hectec GmbH\\mediCAD", 0, KEY_ALL_ACCESS, &full),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(full, nullptr);
    HKEY made = nullptr;
    // Creating a key is refused even with KEY_READ, and no folder is left behind by the attempt.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Other\\New", 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(folder / "Other"));
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hectec GmbH\\mediCAD"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(folder / "Hectec GmbH" / "mediCAD.ini"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Hectec GmbH\\Missing", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

} // namespace
