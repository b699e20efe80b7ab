/*
 * Checks that a block of bytes written to an ini file becomes hex digits with a checksum byte at
 * the end, and that reading it back accepts a value only when digits, length and checksum all fit.
 * Writing and reading share one file, removed at the start so that no older values count.
 */
#include "base/Profile.h"
#include "base/ProfileStruct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

TEST(ProfileStruct, HexBytesThenTheirChecksumAndTheReadChecksEverything)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "profile-struct";
    std::filesystem::create_directories(dir);
    const std::wstring file = (dir / "struct.ini").wstring();
    std::filesystem::remove(dir / "struct.ini");
    const unsigned char bytes[] = {0x01, 0xAB, 0xFF, 0x10};
    ASSERT_TRUE(WritePrivateProfileStructW(L"S", L"K", bytes, sizeof(bytes), file.c_str()));
    wchar_t text[32] = {};
    GetPrivateProfileStringW(L"S", L"K", L"", text, 32, file.c_str());
    EXPECT_STREQ(text, L"01ABFF10BB");  // (1 + 171 + 255 + 16) % 256 = 0xBB

    unsigned char back[4] = {};
    EXPECT_TRUE(GetPrivateProfileStructW(L"S", L"K", back, sizeof(back), file.c_str()));
    EXPECT_EQ(0, std::memcmp(back, bytes, sizeof(bytes)));
    // Lower-case digits read as well, as Windows reads them.
    WritePrivateProfileStringW(L"S", L"Lower", L"01abff10bb", file.c_str());
    EXPECT_TRUE(GetPrivateProfileStructW(L"S", L"Lower", back, sizeof(back), file.c_str()));

    // In order: a wrong checksum, no checksum, one byte too many, a character that is no hex
    // digit, and a good value read with the wrong size. Four bytes need 2 * 4 + 2 = 10 digits,
    // three need 8.
    const struct {
        const wchar_t* value;
        UINT size;
    } bad[] = {{L"01ABFF10BC", 4}, {L"01ABFF10", 4}, {L"01ABFF10BB00", 4}, {L"01ABFG10BB", 4}, {L"01ABFF10BB", 3}};
    for (const auto& b : bad) {
        WritePrivateProfileStringW(L"S", L"Bad", b.value, file.c_str());
        unsigned char untouched[4] = {7, 7, 7, 7};
        EXPECT_FALSE(GetPrivateProfileStructW(L"S", L"Bad", untouched, b.size, file.c_str()));
        // A refused read leaves the caller's buffer as it was.
        EXPECT_EQ(untouched[0], 7);
    }
    EXPECT_FALSE(GetPrivateProfileStructW(L"S", L"Missing", back, sizeof(back), file.c_str()));
}
