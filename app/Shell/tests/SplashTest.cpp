// The start-up splash window and its progress bar: the bar's stepping, and on a real X server
// (the test runs itself again under Xvfb) the window's size and place and its pixels in a
// screenshot taken with ImageMagick's import, for a picture that convert makes.
#include "ShellFixture.h"

#include "Shell/SplashWnd.h"
#include "Shell/VCustomProgress.h"
#include "testkit/TestKit.h"
#include "viewer/thumbnail/tests/ScreenProbe.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace splash_test {

namespace fs = std::filesystem;

// Compares channel by channel, so one channel out of range is enough to fail. With tolerance 8, a
// red of 208 matches 200 and 209 does not; tolerance 0 demands the exact colour.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Hex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

TEST(CustomProgress, StepsWrapsAndGoesBackToTheLowerBound)
{
    // The bar's range ends at 100. 95 + 10 passes it, so the result is 1 and the position goes to
    // 0 with wrap or stops at 100 without. 90 + 10 lands exactly on the end and doesn't count as
    // passing it. A step of -5 from 40 gives 0, not 35.
    struct Case {
        int from, step, wrap, position, result;
    } cases[] = {
        {95, 10, 1, 0, 1}, {95, 10, 0, 100, 1}, {40, -5, 1, 0, 0}, {40, 0, 1, 40, 0}, {90, 10, 1, 100, 0},
    };
    for (const Case& c : cases) {
        CVCustomProgress bar;
        bar.m_nPos = c.from;
        EXPECT_EQ(bar.StepIt(c.step, L"text", c.wrap), c.result) << c.from << " " << c.step;
        EXPECT_EQ(bar.GetPos(), c.position) << c.from << " " << c.step;
        EXPECT_EQ(bar.GetText(), CString(L"text"));
    }
}

TEST(SplashWindow, WithoutThePictureNothingIsShown)
{
    const std::string folder = shelltest::TmpDir() + "/splash_none";
    fs::create_directories(folder);
    // The first folder holds a file that can't be decoded, the second doesn't exist, so both ways
    // of having no picture are covered.
    std::ofstream(folder + "/StartLogo.jpg") << "not a picture";
    for (const std::string& where : {folder, folder + "/missing"}) {
        CSplashWnd splash(CString((where + "/").c_str()));
        EXPECT_FALSE(splash.Create(nullptr)) << where;
        EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
        // Progress calls after a failed Create must be harmless and leave the progress at 0.
        splash.UpdateProgress(10, L"Launching...");
        EXPECT_EQ(splash.GetProgress(), 0);
        EXPECT_FALSE(splash.CloseSplash());
    }
}

TEST(SplashWindow, ShowsThePictureCentredWithItsBar)
{
    // The outer run only starts the inner one and returns; the checks below need the inner run's
    // 1024 x 768 screen.
    if (!screenprobe::OnOwnServer("SPLASH_TEST_XVFB")) {
        screenprobe::RunOnOwnServer("SPLASH_TEST_XVFB");
        return;
    }
    const std::string folder = shelltest::TmpDir() + "/splash_shown";
    fs::create_directories(folder);
    // JPEG is lossy, so the picture's probes below allow 8 per channel around 200, 40, 40, while
    // the bar's probes are exact.
    ASSERT_EQ(testkit::RunTool("convert -size 400x300 xc:'#c82828' -quality 95 " +
                               testkit::Quote(folder + "/StartLogo.jpg")),
              0);
    CSplashWnd splash(CString((folder + "/").c_str()));
    ASSERT_TRUE(splash.Create(nullptr));
    // The steps add up: 0 + 10 + 20 + 10 + 10 = 50. On a bar 400 wide the fill therefore ends at x
    // = 200, which the probes at 199 and 200 straddle.
    for (int step : {0, 10, 20, 10, 10})
        splash.UpdateProgress(step, L"Initializing the DICOM environment...");
    EXPECT_EQ(splash.GetProgress(), 50);
    // Lets pending window events be handled, so that the window is placed and painted before it is
    // measured and captured.
    screenprobe::Pump(500);
    RECT rect{};
    splash.GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 400);
    // The picture's 300 rows plus the bar's 40, which puts the centred window at 312, 214.
    EXPECT_EQ(rect.bottom - rect.top, 340);
    EXPECT_EQ(rect.left, (1024 - 400) / 2);
    EXPECT_EQ(rect.top, (768 - 340) / 2);
    ASSERT_NE(splash.GetProgressBar(), nullptr);
    RECT bar{};
    splash.GetProgressBar()->GetWindowRect(&bar);
    EXPECT_EQ(bar.top, rect.top + 300);
    EXPECT_EQ(bar.bottom - bar.top, 40);

    screenprobe::Shot shot;
    // The shot is read in screen coordinates, hence the window's own offset in each probe.
    ASSERT_TRUE(screenprobe::TakeShot(folder + "/shot.ppm", shot));
    const int x0 = rect.left, y0 = rect.top + 300;
    struct Probe {
        int x, y;
        COLORREF colour;
        int tolerance;
    } probes[] = {
        {x0 + 200, rect.top + 150, RGB(200, 40, 40), 8},  // the picture
        {x0 + 10, rect.top + 10, RGB(200, 40, 40), 8},
        {x0 + 100, y0 + 0, RGB(107, 111, 133), 0},        // the two top rows
        {x0 + 300, y0 + 1, RGB(107, 111, 133), 0},
        {x0 + 10, y0 + 2, RGB(77, 131, 204), 0},          // the filled half, its gradient
        {x0 + 150, y0 + 10, RGB(83, 151, 225), 0},
        {x0 + 199, y0 + 18, RGB(132, 205, 255), 0},
        {x0 + 200, y0 + 10, RGB(0, 0, 0), 0},             // the unfilled half
        {x0 + 399, y0 + 18, RGB(0, 0, 0), 0},
        {x0 + 250, y0 + 19, RGB(141, 145, 163), 0},       // the separator and the bottom
        {x0 + 390, y0 + 30, RGB(108, 111, 134), 0},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(shot.Colour(p.x, p.y), p.colour, p.tolerance))
            << p.x - x0 << "," << p.y - rect.top << ": " << Hex(shot.Colour(p.x, p.y)) << " against " << Hex(p.colour);
    // The step's text in white on the bar's bottom.
    int white = 0;
    // Counts near-white pixels instead of comparing glyphs, since their shapes depend on the font;
    // the tolerance of 40 also takes in slightly blended edges.
    for (int y = y0 + 22; y < y0 + 40; ++y)
        for (int x = x0 + 5; x < x0 + 250; ++x)
            white += Near(shot.Colour(x, y), RGB(255, 255, 255), 40) ? 1 : 0;
    EXPECT_GT(white, 50);
    EXPECT_TRUE(splash.CloseSplash());
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
}

} // namespace splash_test
