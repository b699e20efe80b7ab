/*
 * Compares the local time with the C library's, field by field, and queries the system disc's
 * volume under a Windows and a Unix root path.
 */
#include "base/SystemTime.h"
#include "base/Volume.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(SystemTime, LocalTimeAgreesWithTheCLibrary)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const time_t before = time(nullptr);
        SYSTEMTIME now{};
        GetLocalTime(&now);
        // The two clocks are read one after the other, so they are compared only when the second
        // did not change in between.
        if (time(nullptr) != before)
            continue;  // a second boundary passed in between
        tm parts{};
        localtime_r(&before, &parts);
        // The C library counts years from 1900 and months from 0.
        EXPECT_EQ(now.wYear, parts.tm_year + 1900);
        EXPECT_EQ(now.wMonth, parts.tm_mon + 1);
        EXPECT_EQ(now.wDay, parts.tm_mday);
        EXPECT_EQ(now.wDayOfWeek, parts.tm_wday);
        EXPECT_EQ(now.wHour, parts.tm_hour);
        EXPECT_EQ(now.wMinute, parts.tm_min);
        EXPECT_EQ(now.wSecond, parts.tm_sec);
        EXPECT_LT(now.wMilliseconds, 1000);
        return;
    }
    FAIL() << "no stable second to compare";
}

TEST(Volume, SerialOfTheSystemDiscIsStableAndTheOtherOutsAreOptional)
{
    DWORD first = 0;
    DWORD second = 0;
    ASSERT_TRUE(GetVolumeInformationW(L"C:\\", nullptr, 0, &first, nullptr, nullptr, nullptr, 0));
    // Name and flags start with other values, so the checks below show that the call overwrote
    // them.
    wchar_t name[8] = L"x";
    DWORD length = 0;
    DWORD flags = 7;
    ASSERT_TRUE(GetVolumeInformationW(L"/", name, 8, &second, &length, &flags, nullptr, 0));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, 0U);
    EXPECT_EQ(name[0], L'\0');
    EXPECT_EQ(length, 255U);
    EXPECT_EQ(flags, 0U);
}
