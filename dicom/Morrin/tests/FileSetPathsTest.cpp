/*
 * Checks the helpers that turn patient IDs, dates and file IDs into folder names and relative
 * paths, and the one that validates UIDs. Inputs include separators, dot components and links that
 * would lead out of the file set. The tests share no state, and only the link test creates files,
 * in a folder it rebuilds on each run.
 */
#include "Morrin/FileSetPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace morrin;

TEST(FileSetPaths, PatientFolder)
{
    // Dashes and blanks go first, then the rest is cut to eight characters: AB12345678X becomes
    // AB123456.
    EXPECT_EQ(PatientFolderName(L"AB-12 34 5678-X"), CString(L"AB123456"));
    EXPECT_EQ(PatientFolderName(L"- -"), CString(L"NOPATID"));
    EXPECT_EQ(PatientFolderName(L""), CString(L"NOPATID"));
    EXPECT_EQ(PatientFolderName(L"../../etc"), CString(L"etc"));
    EXPECT_EQ(PatientFolderName(L"\u00C4\u00D6x1"), CString(L"x1"));
}

TEST(FileSetPaths, DateFolderIsEightDigitsOrToday)
{
    // The expected name is worked out in local time like this, so the test holds in any time zone.
    const std::time_t now = 1709388309;  // some day in March 2024
    struct tm local {};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%d", &local);
    EXPECT_EQ(DateFolderName(L"20240102", now), CString(L"20240102"));
    // Seven digits, nine digits and a trailing letter all fall back to the day of the time passed
    // in.
    for (const wchar_t* bad : {L"2024010", L"202401020", L"", L"../../..", L"2024/1/2", L"..\\..\\a",
                               L"2024010x"})
        EXPECT_EQ(DateFolderName(bad, now), CString(today)) << CStringA(bad).GetString();
}

TEST(FileSetPaths, FileIDsThatCouldLeaveTheSetAreRefused)
{
    CString relative;
    EXPECT_TRUE(RelativePathFromFileID({L"IMAGE", L"PID1", L"20240102", L"I0000001"}, relative));
    EXPECT_EQ(relative, CString(L"IMAGE/PID1/20240102/I0000001"));
    const std::vector<std::vector<CString>> bad = {
        {}, {L"IMAGE", L"..", L"x"}, {L".."}, {L"."}, {L"IMAGE", L""}, {L"/etc/passwd"},
        {L"IMAGE/../../x"}, {L"a\\b"},
    };
    for (const auto& id : bad)
        EXPECT_FALSE(RelativePathFromFileID(id, relative));
}

TEST(FileSetPaths, LinksOutOfTheSetDoNotResolveInside)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(PELIDOR_TEST_TMP) / "paths";
    // Leftovers must go first, since create_symlink throws when the link already exists.
    fs::remove_all(root);
    fs::create_directories(root / "set" / "IMAGE");
    std::ofstream(root / "set" / "IMAGE" / "a") << "x";
    std::ofstream(root / "outside") << "x";
    fs::create_symlink(root / "outside", root / "set" / "IMAGE" / "link");
    fs::create_directory_symlink(root, root / "set" / "up");
    const CString set = CString((root / "set").c_str());
    EXPECT_TRUE(ResolvesInside(set, set + L"/IMAGE/a"));
    EXPECT_FALSE(ResolvesInside(set, set + L"/IMAGE/link"));
    // The link is a folder in the middle of the path here: set/up/outside is really the file
    // outside, next to the set.
    EXPECT_FALSE(ResolvesInside(set, set + L"/up/outside"));
    EXPECT_FALSE(ResolvesInside(set, set + L"/IMAGE/missing"));
    EXPECT_FALSE(ResolvesInside(set, set));
}

TEST(FileSetPaths, ValidUIDs)
{
    EXPECT_TRUE(IsValidUID(L"1.2.840.10008.1.3.10"));
    EXPECT_TRUE(IsValidUID(L"0.1.2"));
    EXPECT_FALSE(IsValidUID(L""));
    EXPECT_FALSE(IsValidUID(L"1..2"));
    // A component may be a lone zero, as in 0.1.2, but may not start with one.
    EXPECT_FALSE(IsValidUID(L"1.02"));
    EXPECT_FALSE(IsValidUID(L"1.2."));
    EXPECT_FALSE(IsValidUID(L"1.2a"));
    EXPECT_FALSE(IsValidUID(CString(L'1', 65)));
    EXPECT_TRUE(IsValidUID(CString(L'1', 64)));
}
