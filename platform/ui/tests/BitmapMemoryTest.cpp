// The memory of large bitmaps: kept for the next bitmap of its size while bitmaps come and go,
// given back to the system once the interface rests.
#include "ui/Gdi.h"
#include "ui/UiThread.h"

#include "base/MemoryStatus.h"
#include "testkit/Sanitizers.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ULONGLONG ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters;
    return GetProcessMemoryInfo(nullptr, &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

TEST(BitmapMemory, DroppedBitmapsPagesGoBackAtRest)
{
#ifdef TESTKIT_SANITIZER_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks itself";
#endif
    ASSERT_TRUE(MakeUiThread());
    constexpr int kSide = 1024;
    constexpr int kBitmaps = 6;
    constexpr ULONGLONG kBytes = ULONGLONG(kSide) * kSide * 4 * kBitmaps;
    const std::vector<DWORD> pixels(std::size_t(kSide) * kSide, 0x00336699);
    const ULONGLONG before = ResidentBytes();
    std::vector<HBITMAP> bitmaps;
    for (int i = 0; i < kBitmaps; ++i) {
        bitmaps.push_back(CreateBitmap(kSide, kSide, 1, 32, pixels.data()));
        ASSERT_NE(bitmaps.back(), nullptr);
    }
    for (HBITMAP bitmap : bitmaps)
        EXPECT_TRUE(DeleteObject(bitmap));
    // Kept while the next bitmaps may ask for it.
    EXPECT_GE(ResidentBytes() + kBytes / 4, before + kBytes);
    EXPECT_TRUE(testkit::PumpUntil([&] { return ResidentBytes() + kBytes / 2 <= before + kBytes; },
                                   std::chrono::seconds(20)));
    // Bitmaps of that size are made as before.
    HBITMAP again = CreateBitmap(kSide, kSide, 1, 32, pixels.data());
    ASSERT_NE(again, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(again, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, kSide);
    std::vector<DWORD> back(pixels.size());
    EXPECT_EQ(GetBitmapBits(again, static_cast<LONG>(back.size() * 4), back.data()), static_cast<LONG>(back.size() * 4));
    EXPECT_EQ(back[back.size() - 1], pixels[0]);
    DeleteObject(again);
}

}  // namespace
