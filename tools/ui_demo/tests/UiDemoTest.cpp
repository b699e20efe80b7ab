// The demo window under Xvfb: a screenshot of the real display shows the drawn elements.
#include "BmpFile.h"
#include "ControlsDemo.h"
#include "DemoThemeBitmaps.h"
#include "ThemedPanel.h"
#include "WindowsDemo.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

// The demo's screenshot; a failure says what the demo (or its X server) printed.
::testing::AssertionResult TakeShot(const std::string& platform, Shot* shot, const std::string& args = std::string())
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/demo-" + platform + (args.empty() ? std::string() : "-" + args.substr(2)) + ".bmp";
    std::filesystem::remove(file);
    std::string cmd = "QT_QPA_PLATFORM=" + platform + " ";
    if (platform == "xcb") cmd += testkit::OnOwnXServer("-screen 0 800x600x24");
    cmd += std::string(UI_DEMO_PATH) + " " + args + " --screenshot " + testkit::Quote(file);
    std::string output;
    const int rc = testkit::RunTool(cmd, &output);
    long cx = 0, cy = 0, wx = 0, wy = 0;
    const size_t line = output.find("client ");
    const int got = line == std::string::npos ? 0 : std::sscanf(output.c_str() + line, "client %ld %ld window %ld %ld", &cx, &cy, &wx, &wy);
    if (got != 4 || rc != 0)
        return ::testing::AssertionFailure() << "the demo failed (status " << rc << "):\n" << output;
    shot->clientX = static_cast<int>(cx);
    shot->clientY = static_cast<int>(cy);
    if (!ReadBmp(file, &shot->image))
        return ::testing::AssertionFailure() << "no screenshot in " << file;
    return ::testing::AssertionSuccess();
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

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Pixels of one colour, and their bounding box, inside a client rectangle.
struct Ink {
    int count = 0;
    RECT box{10000, 10000, -1, -1};
};

int Distance(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// Pixels within a colour distance (sum over the channels) of a colour.
Ink InkOf(const Shot& s, const RECT& r, std::uint32_t colour, int tolerance = 0)
{
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Distance(s.At(x, y), colour) <= tolerance) {
                ++ink.count;
                ink.box = {std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y),
                           std::max<LONG>(ink.box.right, x + 1), std::max<LONG>(ink.box.bottom, y + 1)};
            }
    return ink;
}

void CheckThemedElements(const Shot& s)
{
    const std::uint32_t background = 0x202434u;
    const RECT normal = CThemedPanel::kNormalFace;
    const RECT hover = CThemedPanel::kHoverFace;
    // Nine-grid faces: keyed corners, an unstretched 2-pixel border, the state's face colour.
    EXPECT_EQ(s.At(normal.left, normal.top), background);
    EXPECT_EQ(s.At(normal.left + 1, normal.top + 15), Rgb(kDemoBorder));
    EXPECT_EQ(s.At(normal.left + 2, normal.top + 15), Rgb(kDemoFaceColors[0]));
    EXPECT_EQ(s.At(normal.right - 2, normal.bottom - 10), Rgb(kDemoBorder));
    EXPECT_EQ(s.At(normal.left + 5, normal.top + 5), Rgb(kDemoFaceColors[0]));
    EXPECT_EQ(s.At(hover.left + 5, hover.top + 5), Rgb(kDemoFaceColors[1]));
    // Captions of the state's font: white on the normal face, yellow on the hover face.
    EXPECT_GT(InkOf(s, normal, 0xFFFFFFu).count, 10);
    EXPECT_GT(InkOf(s, hover, Rgb(RGB(250, 230, 120))).count, 10);
    EXPECT_EQ(InkOf(s, normal, Rgb(RGB(250, 230, 120))).count, 0);
    // The icon placed unscaled in the middle of its area, its corners keyed.
    const RECT icon = CThemedPanel::kIconArea;
    const Ink iconInk = InkOf(s, icon, Rgb(kDemoIconColor));
    EXPECT_EQ(iconInk.box.left, icon.left + 7);
    EXPECT_EQ(iconInk.box.right, icon.left + 7 + 16);
    EXPECT_EQ(s.At(icon.left + 7, icon.top + 7), background);
    // The tile repeats every 6 pixels and is cut at the strip's end.
    const RECT tile = CThemedPanel::kTileStrip;
    for (int x = tile.left; x < tile.right; ++x)
        EXPECT_EQ(s.At(x, tile.top + 4), Rgb(kDemoTileColors[(x - tile.left) % 6 < 3 ? 0 : 1])) << x;
    EXPECT_EQ(s.At(tile.right, tile.top + 4), background);
    // The grip's centre on its position.
    const POINT grip = CThemedPanel::kGripAt;
    EXPECT_EQ(s.At(grip.x, grip.y), Rgb(kDemoGripColor));
    EXPECT_EQ(s.At(grip.x - 5, grip.y - 5), background);
    // Text turned by 90 degrees: taller than wide, inside its rectangle.
    const Ink turned = InkOf(s, CThemedPanel::kTurnedText, Rgb(RGB(250, 230, 120)), 150);
    EXPECT_GT(turned.count, 20);
    EXPECT_GT(turned.box.bottom - turned.box.top, 2 * (turned.box.right - turned.box.left));
}

TEST(UiDemo, ScreenshotUnderXvfbShowsTheDrawnElements)
{
    Shot s;
    ASSERT_TRUE(TakeShot("xcb", &s));
    EXPECT_EQ(s.clientX, 4);
    EXPECT_EQ(s.clientY, 24);
    CheckDrawnElements(s);
    CheckThemedElements(s);
}

TEST(UiDemo, HeadlessScreenshotShowsTheSameElements)
{
    Shot s;
    ASSERT_TRUE(TakeShot("offscreen", &s));
    CheckDrawnElements(s);
    CheckThemedElements(s);
}

// The window of themed controls: faces, marks, lines, blocks and panes where the themes put them.
void CheckThemedControls(const Shot& s)
{
    const std::uint32_t background = Rgb(CControlsDemo::kBackground);
    const RECT all{0, 0, 552, 372};
    EXPECT_EQ(InkOf(s, all, 0xFF00FFu).count, 0);
    // The push button's nine-grid face in the normal state, its caption in white.
    const RECT button = CControlsDemo::kButton;
    EXPECT_EQ(s.At(button.left + 5, button.top + 5), Rgb(kDemoFaceColors[0]));
    EXPECT_EQ(s.At(button.left + 1, button.top + 10), Rgb(kDemoBorder));
    EXPECT_GT(InkOf(s, button, 0xFFFFFFu).count, 10);
    // Check marks: the checked box's cell, the unchecked radio's.
    const RECT check = CControlsDemo::kCheck, radio = CControlsDemo::kRadio;
    EXPECT_EQ(InkOf(s, check, Rgb(DemoMarkColor(0, 1))).box.left, check.left + 2);
    EXPECT_EQ(InkOf(s, check, Rgb(DemoMarkColor(0, 1))).count, 144);
    EXPECT_EQ(InkOf(s, radio, Rgb(DemoMarkColor(0, 3))).count, 144);
    // The group box's frame on its pixels, the parent showing inside.
    const RECT group = CControlsDemo::kGroup;
    const std::uint32_t dark = Rgb(RGB(60, 60, 75)), light = Rgb(RGB(209, 211, 231));
    EXPECT_EQ(s.At(group.left + 90, group.bottom - 2), dark);
    EXPECT_EQ(s.At(group.left + 90, group.bottom - 1), light);
    EXPECT_EQ(s.At(group.right - 2, group.top + 50), dark);
    EXPECT_EQ(s.At(group.right - 1, group.top + 50), light);
    EXPECT_EQ(s.At(group.left + 1, group.top + 50), light);
    EXPECT_EQ(s.At(group.left, group.top + 50), dark);
    EXPECT_EQ(s.At(group.left + 90, group.top + 50), background);
    // The transparent label over the window's colour.
    const RECT label = CControlsDemo::kLabel;
    EXPECT_EQ(s.At(label.right - 2, label.top + 1), background);
    EXPECT_GT(InkOf(s, label, 0xFFFFFFu).count, 20);
    // Progress blocks of 20 with gaps of 2, from the inset of 3.
    const RECT bar = CControlsDemo::kProgress;
    const int y = (bar.top + bar.bottom) / 2;
    for (const int start : {3, 25, 47, 69, 91}) {
        EXPECT_EQ(s.At(bar.left + start, y), Rgb(kDemoBarColor)) << start;
        EXPECT_EQ(s.At(bar.left + start - 1, y), background) << start;
    }
    EXPECT_EQ(s.At(bar.left + 112, y), background);
    // The tracker's outline and a grip.
    const RECT tracked = CControlsDemo::kTracked;
    EXPECT_EQ(s.At(tracked.left, tracked.top + 30), 0xFFFF00u);
    EXPECT_EQ(s.At(tracked.left - 3, tracked.top - 3), 0x00FFFFu);
    // Tab pictures by state: the selected tab, the normal one and the disabled one.
    const RECT tabs = CControlsDemo::kTabs;
    EXPECT_GT(InkOf(s, tabs, Rgb(DemoMarkColor(0, 0))).count, 50);
    EXPECT_GT(InkOf(s, tabs, Rgb(DemoMarkColor(0, 1))).count, 50);
    EXPECT_GT(InkOf(s, tabs, Rgb(DemoMarkColor(0, 3))).count, 50);
    // The status bar: its panes' edges in the theme's colours.
    const RECT statusBar{0, 340, 756, 372};
    EXPECT_GT(InkOf(s, statusBar, dark).count, 100);
    EXPECT_GT(InkOf(s, statusBar, light).count, 100);
}

TEST(UiDemo, ThemedControlsUnderXvfb)
{
    Shot s;
    ASSERT_TRUE(TakeShot("xcb", &s, "--controls"));
    CheckThemedControls(s);
}

TEST(UiDemo, ThemedControlsHeadless)
{
    Shot s;
    ASSERT_TRUE(TakeShot("offscreen", &s, "--controls"));
    CheckThemedControls(s);
}

void CheckThemedWindows(const Shot& s)
{
    const std::uint32_t frame = Rgb(CWindowsDemo::kFrameColor), caption = Rgb(CWindowsDemo::kCaptionColor);
    EXPECT_EQ(s.At(-2, 100), frame);   // the left border
    EXPECT_EQ(s.At(200, -8), caption); // the caption band
    // The list's rows, in the theme's row colour and the one added, beyond the last column.
    const RECT list = CWindowsDemo::kList;
    EXPECT_GT(InkOf(s, RECT{list.left + 380, list.top + 20, list.right - 6, list.bottom - 6}, Rgb(CWindowsDemo::kRowColor)).count, 200);
    EXPECT_GT(InkOf(s, RECT{list.left, list.top, list.right, list.bottom}, Rgb(CWindowsDemo::kGridColor)).count, 200);
    EXPECT_EQ(InkOf(s, RECT{-4, -22, 444, 218}, 0xFF00FFu).count, 0);
}

TEST(UiDemo, ThemedWindowsUnderXvfb)
{
    Shot s;
    ASSERT_TRUE(TakeShot("xcb", &s, "--windows"));
    CheckThemedWindows(s);
}

TEST(UiDemo, ThemedWindowsHeadless)
{
    Shot s;
    ASSERT_TRUE(TakeShot("offscreen", &s, "--windows"));
    CheckThemedWindows(s);
}

}  // namespace
