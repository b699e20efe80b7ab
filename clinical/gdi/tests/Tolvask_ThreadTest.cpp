#include "TolvaskTestKit.h"

#include "gdi/Tolvask_Font.h"
#include "gdi/Tolvask_Util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The user-interface thread replaces the default face while a print thread makes fonts
// from it and measures with them.
TEST(Tolvask_Threads, DefaultFaceChangesWhileFontsAreMade)
{
    const tolvask_test::Canvas start(4, 4);  // the drawing layer is up before the threads
    std::atomic<bool> done{false};
    std::atomic<int> made{0};
    std::thread printer([&] {
        tolvask_test::Canvas canvas(50, 20);
        for (int i = 0; i < 60; ++i) {
            Tolvask_Font font;
            if (font.CreateFontW(Gdiplus::UnitPixel, 4, 100) &&
                Tolvask_Util::GetTextWidth(L"Rate 72 bpm", &canvas.graphics, font.GetFont(), nullptr) > 0)
                ++made;
        }
        done = true;
    });
    for (int i = 0; !done; ++i)
        Tolvask_Util::SetDefaultFontName(i % 2 ? L"Liberation Serif" : L"Arial");
    printer.join();
    Tolvask_Util::SetDefaultFontName(L"Arial");
    EXPECT_EQ(made, 60);
    EXPECT_EQ(tolvask_test::Narrow(Tolvask_Util::GetDefaultFontName()), "Arial");
}
