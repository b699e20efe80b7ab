// What the thumbnail tests that look at the screen share: running a test again on an X server
// of its own, pumping the user-interface thread for a while, and a screenshot (ImageMagick's
// import of the root window) read as RGB rows with its pixel probes.
#pragma once

#include "testkit/ui/Pump.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace screenprobe {

// Set in the run on the own X server.
inline bool OnOwnServer(const char* flag)
{
    const char* value = std::getenv(flag);
    return value != nullptr && std::string(value) == "1";
}

// Runs the current test again on an X server of its own with the flag set, and checks that it
// ran and passed there (skipped when import is missing).
inline void RunOnOwnServer(const char* flag)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (std::system("command -v import >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    // A shard's variables would leave the one case of the filter out of the run.
    const std::string command = testkit::OnOwnXServer("-screen 0 1024x768x24") +
                                "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + flag +
                                "=1 QT_QPA_PLATFORM=xcb " + testkit::Quote(self) + " --gtest_filter=" + filter;
    std::string output;
    const int status = testkit::RunTool(command, &output);
    ASSERT_NE(output.find("[ RUN      ] " + filter), std::string::npos) << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}

// Runs the messages and the queued work for that long (and once more after it).
inline void Pump(int milliseconds)
{
    testkit::PumpFor(std::chrono::milliseconds(milliseconds), [] { RunQueuedUiWork(); });
}

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const
    {
        return rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
    COLORREF Colour(int x, int y) const
    {
        const unsigned char* p = At(x, y);
        return RGB(p[0], p[1], p[2]);
    }
    // The pixels of the rectangle (screen coordinates) that differ from the colour.
    int Differing(const CRect& rect, COLORREF colour) const
    {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(rect.top)); y < std::min(height, static_cast<int>(rect.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(rect.left)); x < std::min(width, static_cast<int>(rect.right)); ++x)
                count += Colour(x, y) != colour ? 1 : 0;
        return count;
    }
};

inline bool ReadPpm(const std::filesystem::path& file, Shot& shot)
{
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> shot.width >> shot.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || shot.width <= 0 || shot.height <= 0)
        return false;
    shot.rgb.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    return static_cast<bool>(in);
}

// Takes the screen into the file (PPM) and reads it.
inline bool TakeShot(const std::filesystem::path& file, Shot& shot)
{
    return testkit::RunTool("import -window root -depth 8 " + testkit::Quote(file)) == 0 && ReadPpm(file, shot);
}

// Takes the screen, pumping between shots, until it shows what the test looks for (the server
// paints in its own time); false, with the last shot, when it never does.
inline bool ShotShowing(const std::filesystem::path& file, Shot& shot, const std::function<bool(const Shot&)>& shows)
{
    return testkit::WaitUntil([&] {
        Pump(0);
        return TakeShot(file, shot) && shows(shot);
    });
}

} // namespace screenprobe
