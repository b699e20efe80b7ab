// The demo window under Xvfb: a screenshot of the real display shows the drawn elements.
#include "BmpFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Shot {
    BmpImage image;
    int clientX = 0, clientY = 0;
    // A pixel in client coordinates.
    std::uint32_t At(int x, int y) const { return image.At(clientX + x, clientY + y); }
};

bool TakeShot(const std::string& platform, Shot* shot)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/demo-" + platform + ".bmp";
    std::filesystem::remove(file);
    std::string cmd = "QT_QPA_PLATFORM=" + platform + " ";
    if (platform == "xcb") cmd += std::string(XVFB_RUN_PATH) + " -a -s '-screen 0 800x600x24' ";
    cmd += std::string(UI_DEMO_PATH) + " --screenshot '" + file + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    long cx = 0, cy = 0, wx = 0, wy = 0;
    const int got = std::fscanf(p, "client %ld %ld window %ld %ld", &cx, &cy, &wx, &wy);
    const int rc = pclose(p);
    if (got != 4 || rc != 0) return false;
    shot->clientX = static_cast<int>(cx);
    shot->clientY = static_cast<int>(cy);
    return ReadBmp(file, &shot->image);
}

void CheckDrawnElements(const Shot& s)
{
    EXPECT_EQ(s.At(50, 35), 0xDC2828u);   // inside the red rectangle
    EXPECT_EQ(s.At(10, 10), 0xFFFFFFu);   // its white outline
    EXPECT_EQ(s.At(5, 100), 0x202434u);   // the background
    // The XOR band: inverted lines alternate with background lines.
    EXPECT_EQ(s.At(50, 120), 0x202434u ^ 0xFFFFFFu);
    EXPECT_EQ(s.At(50, 121), 0x202434u);
    // The caption buttons, doubled: their face colour, and no magenta anywhere.
    EXPECT_EQ(s.At(130 + 8, 10 + 2), 0x3A405Cu);
    int magenta = 0, text = 0;
    for (int y = 0; y < 230; ++y)
        for (int x = 0; x < 290; ++x) {
            magenta += s.At(x, y) == 0xFF00FFu;
            if (y >= 70 && y < 110 && x < 120) text += s.At(x, y) != 0x202434u;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(text, 50);  // the word was drawn
    EXPECT_EQ(s.At(130, 10), 0x202434u);  // a keyed corner pixel let the background through
}

TEST(UiDemo, ScreenshotUnderXvfbShowsTheDrawnElements)
{
    Shot s;
    ASSERT_TRUE(TakeShot("xcb", &s));
    EXPECT_EQ(s.clientX, 4);
    EXPECT_EQ(s.clientY, 24);
    CheckDrawnElements(s);
}

TEST(UiDemo, HeadlessScreenshotShowsTheSameElements)
{
    Shot s;
    ASSERT_TRUE(TakeShot("offscreen", &s));
    CheckDrawnElements(s);
}

}  // namespace
