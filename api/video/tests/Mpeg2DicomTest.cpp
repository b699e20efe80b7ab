// The movie player of an MPEG-in-DICOM image: movies made by ffmpeg and wrapped in DICOM by
// pydicom (make_movies.py), their lengths against ffprobe's, their pictures against ffmpeg's
// own decode of the same file, seeks and steps, bad input, and the export.
#include "Ylvane/XMsgBox.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/video/VFFPlayCore.h"
#include "api/video/VMpeg2Dicom.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "testkit/ui/Pump.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <sstream>
#include <vector>

namespace movietest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path& Movies()
{
    static const fs::path folder = [] {
        const fs::path made = fs::path(PELIDOR_TEST_TMP) / "movies";
        fs::create_directories(made);
        const int status = testkit::RunTool("/usr/bin/python3 " +
                                            testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "make_movies.py") + " " +
                                            testkit::Quote(made));
        EXPECT_EQ(status, 0);
        return made;
    }();
    return folder;
}

// Paths are UTF-8 whatever the test's locale.
CString PathText(const fs::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8).c_str());
}

// The tool's standard output alone: its warnings go elsewhere.
std::string ToolOutput(const std::string& command)
{
    std::string out;
    testkit::RunTool("(" + command + ") 2>/dev/null", &out);
    return out;
}

// ffprobe's length in seconds; a stream without one is its pictures' count at its rate.
double ProbedSeconds(const fs::path& file)
{
    const std::string quoted = testkit::Quote(file);
    const std::string length = ToolOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted);
    if (length.find("N/A") == std::string::npos && std::atof(length.c_str()) > 0)
        return std::atof(length.c_str());
    const std::string counted = ToolOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                           "stream=nb_read_frames,r_frame_rate -of default=nw=1 " + quoted);
    int num = 0;
    int den = 1;
    long frames = 0;
    std::istringstream lines(counted);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("r_frame_rate=", 0) == 0)
            std::sscanf(line.c_str(), "r_frame_rate=%d/%d", &num, &den);
        if (line.rfind("nb_read_frames=", 0) == 0)
            frames = std::atol(line.c_str() + 15);
    }
    return num > 0 ? static_cast<double>(frames) * den / num : 0.0;
}

// ffmpeg's own pictures of the file (top-down BGRA) and their times from the movie's start.
struct Reference {
    int width = 0;
    int height = 0;
    int rowStep = 1; // large pictures keep every rowStep-th row, from the top
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<double> times;
    double frame = 0.04;

    // The picture of that time: the nearest (ffmpeg counts from the video's start, the player
    // from the container's, which may differ by less than a frame).
    int IndexAt(double time) const
    {
        int best = 0;
        for (size_t i = 0; i < times.size(); ++i)
            if (std::abs(times[i] - time) < std::abs(times[best] - time))
                best = static_cast<int>(i);
        return best;
    }
};

Reference Decoded(const fs::path& file, int width, int height)
{
    Reference reference;
    reference.width = width;
    reference.height = height;
    const fs::path raw = fs::path(PELIDOR_TEST_TMP) / (file.stem().string() + ".bgra");
    // ffmpeg tells each picture's time as it writes it.
    std::string log;
    testkit::RunTool("ffmpeg -hide_banner -y -i " + testkit::Quote(file) +
                         " -map 0:v:0 -fps_mode passthrough -vf showinfo -pix_fmt bgra -f rawvideo " +
                         testkit::Quote(raw),
                     &log);
    for (size_t at = log.find("pts_time:"); at != std::string::npos; at = log.find("pts_time:", at + 1))
        reference.times.push_back(std::atof(log.c_str() + at + 9));
    reference.rowStep = height >= 480 ? 8 : 1;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<char> picture(row * static_cast<size_t>(height));
    std::ifstream in(raw, std::ios::binary);
    while (!picture.empty() && in.read(picture.data(), static_cast<std::streamsize>(picture.size()))) {
        std::vector<std::uint8_t> kept;
        for (int y = 0; y < height; y += reference.rowStep)
            kept.insert(kept.end(), picture.begin() + static_cast<std::ptrdiff_t>(y * row),
                        picture.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
        reference.frames.push_back(std::move(kept));
    }
    EXPECT_EQ(reference.times.size(), reference.frames.size());
    return reference;
}

// The largest difference of a bottom-up picture, turned over, to the reference's kept rows.
int LargestDifference(const std::vector<std::uint8_t>& bottomUp, const std::vector<std::uint8_t>& kept, int width,
                      int height, int rowStep)
{
    const size_t row = static_cast<size_t>(width) * 4;
    if (bottomUp.size() != row * static_cast<size_t>(height) ||
        kept.size() != row * static_cast<size_t>((height + rowStep - 1) / rowStep))
        return 256;
    int largest = 0;
    for (int y = 0, k = 0; y < height; y += rowStep, ++k)
        for (size_t x = 0; x < row; ++x)
            largest = std::max(largest, std::abs(bottomUp[(height - 1 - y) * row + x] - kept[k * row + x]));
    return largest;
}

// A window to put the player's window in, and the messages the player shows.
struct Host {
    CWnd parent;
    std::vector<CString> messages;

    Host()
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(text);
            return IDOK;
        });
    }
    ~Host()
    {
        CXMsgBox::SetAnswerHook({});
        parent.DestroyWindow();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    int ChildWindows() const
    {
        int count = 0;
        for (HWND child = ::GetWindow(parent.GetSafeHwnd(), GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }
};

// A player over the host's window, playing the file.
struct Playing {
    Host host;
    cvFFPlayCore player;
    int answer = -2;

    explicit Playing(const fs::path& file, const cvFFPlayCore::Options* options = nullptr)
    {
        if (options != nullptr)
            player.SetOptions(*options);
        player.CreateEx(0, AfxRegisterWndClass(0), L"FFMPEG", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        &host.parent, 0);
        answer = player.ffmfc_play(PathText(file), player.GetSafeHwnd(), nullptr, CRect(0, 30, 640, 480), 0,
                                   CSize(1, 1));
    }
    ~Playing()
    {
        player.ffmfc_quit();
        player.DestroyWindow();
    }
    Playing(const Playing&) = delete;
    Playing& operator=(const Playing&) = delete;

    int Handed() const
    {
        int handed = 0;
        player.GetShownPicture(nullptr, nullptr, nullptr, nullptr, &handed);
        return handed;
    }
    double ShownTime() const
    {
        double pts = -1;
        player.GetShownPicture(nullptr, nullptr, nullptr, &pts);
        return pts;
    }
    // Pauses once a picture is up, with nothing handed over after the pause.
    void PauseOnAPicture()
    {
        ASSERT_TRUE(testkit::PumpUntil([this] { return Handed() > 0; }, 30s));
        player.Pause();
        ASSERT_TRUE(player.IsPaused());
    }
    // One picture on, paused again.
    bool StepOn()
    {
        const int before = Handed();
        player.NextFrame();
        const bool stepped = testkit::PumpUntil([&] { return Handed() > before && player.IsPaused(); }, 30s);
        EXPECT_TRUE(stepped) << "handed " << Handed() << " at " << ShownTime() << " paused " << player.IsPaused();
        return stepped;
    }
    // Waits until the picture shown is another than the one at that time.
    bool ShowsOtherThan(double pts)
    {
        return testkit::PumpUntil([&] { return std::abs(ShownTime() - pts) > 0.001; }, 30s);
    }
    // The shown picture against ffmpeg's at its time.
    void ExpectFFmpegsPicture(const Reference& reference, const char* what)
    {
        std::vector<std::uint8_t> bgra;
        int width = 0;
        int height = 0;
        double pts = 0;
        ASSERT_TRUE(player.GetShownPicture(&bgra, &width, &height, &pts)) << what;
        ASSERT_EQ(width, reference.width) << what;
        ASSERT_EQ(height, reference.height) << what;
        ASSERT_FALSE(reference.frames.empty()) << what;
        const int index = reference.IndexAt(pts);
        ASSERT_LT(index, static_cast<int>(reference.frames.size())) << what;
        EXPECT_NEAR(reference.times[index], pts, reference.frame / 2) << what;
        EXPECT_LE(LargestDifference(bgra, reference.frames[index], width, height, reference.rowStep), 2) << what << " at " << pts;
    }
};

TEST(MoviePlayer, ThePicturePlacedInItsCellKeepsItsShape)
{
    struct Case {
        int width, height;
        CRect cell;
        int index;
        CSize layout;
        CRect want;
    };
    // scale min((b - t) / h, (r - l) / w); left |r - sw| / 2 + r x column; top |b - sh| / 2 + b x row + 15.
    const Case table[] = {
        {160, 120, CRect(0, 30, 640, 480), 0, CSize(1, 1), CRect(20, 30, 620, 480)},
        {64, 64, CRect(0, 30, 640, 480), 0, CSize(1, 1), CRect(95, 30, 545, 480)},
        {1280, 720, CRect(0, 30, 400, 300), 0, CSize(2, 2), CRect(0, 52, 400, 277)},
        // The second column, then the second row too, of a 2 x 2 layout.
        {64, 64, CRect(0, 30, 400, 300), 1, CSize(2, 2), CRect(465, 30, 735, 300)},
        {64, 64, CRect(0, 30, 400, 300), 3, CSize(2, 2), CRect(465, 330, 735, 600)},
        {0, 64, CRect(0, 30, 400, 300), 0, CSize(1, 1), CRect()},
    };
    for (const Case& c : table)
        EXPECT_EQ(cvFFPlayCore::PlacePicture(c.width, c.height, c.cell, c.index, c.layout), c.want)
            << c.width << "x" << c.height << " " << c.index;
}

TEST(MoviePlayer, TheLengthIsFFprobesWithinAFrame)
{
    for (const char* name : {"colours.dcm", "pattern.dcm", "elementary.dcm", "h264.dcm"}) {
        SCOPED_TRACE(name);
        const fs::path file = Movies() / name;
        Host host;
        CVMpeg2Dicom movie;
        ASSERT_EQ(movie.LoadFile_Mpeg2Dicom_FFMPEG(PathText(file), nullptr, &host.parent, CRect(0, 0, 640, 480)), 0);
        double duration = -1;
        // Right after loading the length is known.
        ASSERT_EQ(movie.getMpegDuration(&duration), 2);
        EXPECT_NEAR(duration / 1e7, ProbedSeconds(file), 0.04);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(movie.MPEG2_STOP(), 1);
    }
}

TEST(MoviePlayer, SteppedPicturesAreFFmpegsOwnFrames)
{
    for (const char* name : {"pattern.dcm", "elementary.dcm", "h264.dcm"}) {
        SCOPED_TRACE(name);
        const Reference reference = Decoded(Movies() / name, name[0] == 'h' ? 1280 : 64, name[0] == 'h' ? 720 : 64);
        Playing play(Movies() / name);
        ASSERT_EQ(play.answer, 0);
        play.PauseOnAPicture();
        play.ExpectFFmpegsPicture(reference, "paused");
        double last = play.ShownTime();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(play.StepOn()) << i;
            EXPECT_GT(play.ShownTime(), last) << i;
            last = play.ShownTime();
            play.ExpectFFmpegsPicture(reference, "stepped");
        }
    }
}

// Seeks and steps on a program stream (seeking by bytes) and an elementary stream (by time).
TEST(MoviePlayer, SeeksAndSteps)
{
    for (const char* name : {"pattern.dcm", "elementary.dcm"}) {
        SCOPED_TRACE(name);
        const fs::path file = Movies() / name;
        const Reference reference = Decoded(file, 64, 64);
        Playing play(file);
        ASSERT_EQ(play.answer, 0);
        EXPECT_EQ(play.player.GetOptions().seekByBytes, name[0] == 'p' ? 1 : 0);
        play.PauseOnAPicture();
        struct Step {
            const char* what;
            int command; // 1 next frame, 2 previous frame, 3 seek on 1 s, 4 seek back 1 s
            double least;
            double most; // the shown picture's time against the one before
        };
        const Step steps[] = {
            // Back by one while the ring still holds it, else the same picture drawn again.
            {"next", 1, 0.03, 0.05},           {"next again", 1, 0.03, 0.05}, {"previous", 2, -0.05, 0.0},
            // A seek by bytes lands by the stream's mean rate: about a second.
            {"seek on paused", 3, 0.4, 2.6},   {"seek back paused", 4, -2.6, -0.4},
        };
        for (const Step& s : steps) {
            const double before = play.ShownTime();
            const int handed = play.Handed();
            switch (s.command) {
            case 1: ASSERT_TRUE(play.StepOn()) << s.what; break;
            case 2: play.player.PrevFrame(); break;
            case 3: play.player.SeekBar(1); break;
            default: play.player.SeekBar(-1); break;
            }
            if (s.command == 2)
                ASSERT_TRUE(testkit::PumpUntil([&] { return play.Handed() > handed; }, 30s)) << s.what;
            else
                ASSERT_TRUE(play.ShowsOtherThan(before)) << s.what;
            const double step = play.ShownTime() - before;
            EXPECT_GE(step, s.least) << s.what;
            EXPECT_LE(step, s.most) << s.what;
            // A paused player stays paused, whatever it shows.
            EXPECT_TRUE(play.player.IsPaused()) << s.what;
            play.ExpectFFmpegsPicture(reference, s.what);
        }
        // Playing on to the end: the last picture stays and playing answers 1.
        EXPECT_EQ(play.player.Play(), 1);
        ASSERT_TRUE(testkit::PumpUntil([&] { return play.ShownTime() >= reference.times.back() - 0.001; }, 60s));
        const int handed = play.Handed();
        EXPECT_EQ(play.player.Play(), 1);
        play.ExpectFFmpegsPicture(reference, "the end");
        double position = 0;
        play.player.GetCurrentPos(&position);
        EXPECT_GE(position, reference.times.back() - 0.001);
        EXPECT_EQ(play.Handed(), handed);
    }
}

// A paused elementary stream's seek by time is drawn once its picture is decoded, which may come
// while the refresh before it still ends: each seek, right after a step back, shows its picture.
TEST(MoviePlayer, EveryPausedSeekShowsItsPicture)
{
    Playing play(Movies() / "elementary.dcm");
    ASSERT_EQ(play.answer, 0);
    play.PauseOnAPicture();
    ASSERT_TRUE(play.StepOn());
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int handed = play.Handed();
        play.player.PrevFrame();
        ASSERT_TRUE(testkit::PumpUntil([&] { return play.Handed() > handed; }, 30s));
        for (const int seconds : {1, -1}) {
            const double before = play.ShownTime();
            play.player.SeekBar(seconds);
            ASSERT_TRUE(play.ShowsOtherThan(before)) << seconds << " s from " << before;
            EXPECT_TRUE(play.player.IsPaused());
        }
    }
}

TEST(MoviePlayer, CommandsWhileTheThreadsRunAndAStopMidSeek)
{
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        Playing play(Movies() / (round % 2 == 0 ? "pattern.dcm" : "h264.dcm"));
        ASSERT_EQ(play.answer, 0);
        for (int i = 0; i < 40; ++i) {
            switch (random() % 9) {
            case 0: play.player.Play(); break;
            case 1: play.player.Pause(); break;
            case 2: play.player.NextFrame(); break;
            case 3: play.player.PrevFrame(); break;
            case 4: play.player.SeekBar(static_cast<int>(random() % 5) - 2); break;
            case 5: play.player.ffmfc_seek_bar(static_cast<int>(random() % 1001)); break;
            case 6: play.player.Refresh(); break;
            case 7: play.player.ffmfc_play_pause(); break;
            default: {
                double position = 0;
                play.player.GetCurrentPos(&position);
                EXPECT_GE(position, -1.0);
            }
            }
            if (i % 8 == 0)
                testkit::PumpFor(std::chrono::milliseconds(random() % 30));
        }
        // Stopped right after a seek, while the reader may be in it.
        play.player.SeekBar(1);
        play.player.ffmfc_quit();
        EXPECT_FALSE(play.player.IsOpen());
        testkit::PumpFor(20ms);
    }
}

// The lines of a format dump that describe the input and its streams, trimmed.
std::vector<std::string> LayoutLines(const std::string& dump)
{
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        line = line.substr(first);
        if (line.rfind("Input #", 0) == 0 || line.rfind("Duration:", 0) == 0 || line.rfind("Stream #", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// With show-status the player keeps (and writes to standard error) the stream layout FFmpeg's
// dump gives, which is ffprobe's own description of the file; without it, nothing.
TEST(MoviePlayer, ShowStatusDumpsTheStreamLayoutAsFFprobeDoes)
{
    for (const char* name : {"pattern.dcm", "h264.dcm"}) {
        SCOPED_TRACE(name);
        const fs::path file = Movies() / name;
        std::string probed;
        testkit::RunTool("ffprobe -hide_banner " + testkit::Quote(file), &probed);
        const std::vector<std::string> expected = LayoutLines(probed);
        ASSERT_GE(expected.size(), 3u) << probed;
        Playing play(file);
        ASSERT_EQ(play.answer, 0);
        EXPECT_EQ(LayoutLines(play.player.GetStreamLayout()), expected) << play.player.GetStreamLayout();
    }
    cvFFPlayCore::Options quiet;
    quiet.showStatus = 0;
    Playing play(Movies() / "pattern.dcm", &quiet);
    ASSERT_EQ(play.answer, 0);
    EXPECT_TRUE(play.player.GetStreamLayout().empty());
}

// Two seeks to far apart places given at once, from the middle: while the first is pending the
// second is dropped and the picture lands at the first's place; a second taken after the first
// was carried out lands at its own. The reader takes a request within moments, so pairs are
// given until one of them shows the drop.
TEST(MoviePlayer, ASecondSeekWhileOneIsPendingIsDropped)
{
    const fs::path file = Movies() / "elementary.dcm";
    Playing play(file);
    ASSERT_EQ(play.answer, 0);
    ASSERT_EQ(play.player.GetOptions().seekByBytes, 0);
    play.PauseOnAPicture();
    bool sawDrop = false;
    const auto settled = [&] {
        const cvFFPlayCore::SeekCounts now = play.player.GetSeekCounts();
        return now.done == now.requested - now.dropped;
    };
    for (int round = 0; round < 50 && !sawDrop; ++round) {
        // From the middle first, which neither landing below shows.
        play.player.ffmfc_seek_bar(500);
        ASSERT_TRUE(testkit::PumpUntil([&] {
            const double shown = play.ShownTime();
            return settled() && shown >= 0.7 && shown <= 1.05;
        }, 30s)) << "round " << round << " shows " << play.ShownTime();
        const cvFFPlayCore::SeekCounts before = play.player.GetSeekCounts();
        // 1.6 s and 0.2 s into the two-second movie, alternately first.
        const bool lateFirst = round % 2 == 0;
        play.player.ffmfc_seek_bar(lateFirst ? 800 : 100);
        play.player.ffmfc_seek_bar(lateFirst ? 100 : 800);
        ASSERT_TRUE(testkit::PumpUntil(settled, 30s));
        const cvFFPlayCore::SeekCounts after = play.player.GetSeekCounts();
        ASSERT_EQ(after.requested - before.requested, 2);
        const int dropped = after.dropped - before.dropped;
        ASSERT_LE(dropped, 1);
        sawDrop = dropped == 1;
        // The last request carried out names the place: the picture there, or from the key
        // picture before it (one every ten pictures).
        const bool late = dropped == 1 ? lateFirst : !lateFirst;
        const double least = late ? 1.1 : 0.0;
        const double most = late ? 1.7 : 0.3;
        ASSERT_TRUE(testkit::PumpUntil([&] {
            const double shown = play.ShownTime();
            return shown >= least && shown <= most;
        }, 30s)) << "round " << round << " dropped " << dropped << " shows " << play.ShownTime();
        EXPECT_TRUE(play.player.IsPaused());
    }
    EXPECT_TRUE(sawDrop) << "no second request came while the first was pending";
}

// Played to the end with exit-at-end: once for a loop count of 1, three times for 3 (two
// returns to the start), and then the reader stops with the last picture on screen; a loop
// count of 0 goes on for ever. A one-second bare stream: a return goes back a second.
TEST(MoviePlayer, TheLoopCountAndExitAtTheEnd)
{
    const fs::path file = Movies() / "short.dcm";
    const Reference reference = Decoded(file, 64, 64);
    ASSERT_FALSE(reference.times.empty());
    const struct {
        int loop;
        int returns; // to the start; -1: keeps going
    } cases[] = {{1, 0}, {3, 2}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop));
        cvFFPlayCore::Options options;
        options.loop = c.loop;
        options.exitOnEnd = 1;
        Playing play(file, &options);
        ASSERT_EQ(play.answer, 0);
        int returns = 0;
        double last = -1.0;
        const auto count = [&] {
            const double shown = play.ShownTime();
            if (shown < last - 0.5)
                ++returns;
            if (shown >= 0)
                last = shown;
        };
        if (c.returns < 0) {
            ASSERT_TRUE(testkit::PumpUntil([&] { count(); return returns >= 3; }, 120s)) << returns;
            EXPECT_TRUE(play.player.IsReading());
            continue;
        }
        ASSERT_TRUE(testkit::PumpUntil([&] { count(); return !play.player.IsReading(); }, 120s)) << returns;
        count();
        EXPECT_EQ(returns, c.returns);
        // The last picture stays: ffmpeg's last (a bare stream's times are the reader's guess
        // after a loop's seek, so the picture is compared by its pixels).
        std::vector<std::uint8_t> bgra;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(play.player.GetShownPicture(&bgra, &width, &height, nullptr));
        ASSERT_EQ(width, reference.width);
        EXPECT_LE(LargestDifference(bgra, reference.frames.back(), width, height, reference.rowStep), 2);
    }
}

TEST(Mpeg2Dicom, CommandsFollowThePlayer)
{
    Host host;
    CVMpeg2Dicom movie;
    double duration = -1;
    int second = -1;
    EXPECT_EQ(movie.getMpegDuration(&duration), 1);
    EXPECT_EQ(duration, -1);
    EXPECT_EQ(movie.getCurrentPosition(&second), 0);
    EXPECT_EQ(movie.MPEG2_PLAY(), 1);
    EXPECT_EQ(movie.IsPlaying(), 0);
    movie.setComponentID(0);
    movie.setCellLayout(CSize(1, 1));
    ASSERT_EQ(movie.LoadFile_Mpeg2Dicom_FFMPEG(PathText(Movies() / "pattern.dcm"), nullptr, &host.parent,
                                               CRect(0, 0, 640, 480)),
              0);
    ASSERT_NE(movie.GetPlayer(), nullptr);
    EXPECT_EQ(host.ChildWindows(), 1);
    // The window lies where the placement puts it, the cell's top 30 pixels down.
    CRect window;
    ::GetWindowRect(movie.GetPlayer()->GetSafeHwnd(), &window);
    host.parent.ScreenToClient(&window);
    EXPECT_EQ(window, cvFFPlayCore::PlacePicture(64, 64, CRect(0, 30, 640, 480), 0, CSize(1, 1)));
    EXPECT_EQ(movie.MPEG2_PLAY(), 1);
    EXPECT_EQ(movie.IsPlaying(), 1);
    // A second load keeps the first movie.
    cvFFPlayCore* first = movie.GetPlayer();
    EXPECT_EQ(movie.LoadFile_Mpeg2Dicom_FFMPEG(PathText(Movies() / "colours.dcm"), nullptr, &host.parent, CRect()), 0);
    EXPECT_EQ(movie.GetPlayer(), first);
    ASSERT_TRUE(testkit::PumpUntil([&] { return movie.getCurrentPosition(&second) == 1 && second >= 1; }, 30s));
    // Back while playing plays on; back while paused stays paused; a seek pauses.
    EXPECT_EQ(movie.MPEG2_PREV(1), 1);
    EXPECT_EQ(movie.IsPlaying(), 1);
    EXPECT_FALSE(first->IsPaused());
    EXPECT_EQ(movie.MPEG2_PAUSE(), 1);
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_EQ(movie.MPEG2_NEXT(1), 1);
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_EQ(movie.setSeekPosition(2), 1);
    EXPECT_EQ(movie.IsPlaying(), 0);
    ASSERT_TRUE(testkit::PumpUntil([&] { return first->IsPaused(); }, 30s));
    EXPECT_EQ(movie.setVisible(0), 1);
    EXPECT_EQ(movie.IsVisible(), 0);
    EXPECT_EQ(movie.setVisible(1), 1);
    EXPECT_EQ(movie.IsVisible(), 1);
    EXPECT_EQ(movie.MPEG2_STOP(), 1);
    EXPECT_EQ(movie.GetPlayer(), nullptr);
    EXPECT_EQ(host.ChildWindows(), 0);
    EXPECT_EQ(movie.getCurrentPosition(&second), 0);
    EXPECT_EQ(movie.MPEG2_STOP(), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST(Mpeg2Dicom, BadInputShowsAMessageAndLeavesNoWindow)
{
    struct Case {
        const char* name;
        const wchar_t* message;
    };
    const Case table[] = {
        {"truncated.dcm", L"could not open codecs"},
        {"jpeg.dcm", L"could not open codecs"},
        {"audio.dcm", L"could not open codecs"},
        {"empty.dcm", L"Failed to initialize VideoState!"},
        {"missing.dcm", L"Failed to initialize VideoState!"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Host host;
        CVMpeg2Dicom movie;
        EXPECT_EQ(movie.LoadFile_Mpeg2Dicom_FFMPEG(PathText(Movies() / c.name), nullptr, &host.parent,
                                                   CRect(0, 0, 640, 480)),
                  -1);
        EXPECT_EQ(movie.GetPlayer(), nullptr);
        EXPECT_EQ(host.ChildWindows(), 0);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], c.message);
        EXPECT_EQ(movie.MPEG2_PLAY(), 1);
        EXPECT_EQ(movie.IsPlaying(), 0);
        EXPECT_EQ(movie.MPEG2_NEXT(2), 1);
    }
    // A stream that never opens tells no length, after about a second.
    cvFFPlayCore idle;
    std::int64_t length = -1;
    EXPECT_EQ(idle.GetDuration(&length), 0);
    EXPECT_EQ(length, 0);
}

TEST(Mpeg2Dicom, ANonAsciiPathPlays)
{
    Playing play(Movies() / fs::u8path("fïlm ü ✓.dcm"));
    ASSERT_EQ(play.answer, 0);
    EXPECT_TRUE(testkit::PumpUntil([&] { return play.Handed() > 0; }, 30s));
    EXPECT_TRUE(play.host.messages.empty());
}

class RecordingLayout : public IVLayoutManager {
public:
    int DoCommand(UINT command, void* view, void* path, void* point) override
    {
        calls.push_back({command, view, *static_cast<CString*>(path), *static_cast<POINT*>(point)});
        return 1;
    }
    struct Call {
        UINT command;
        void* view;
        CString path;
        POINT point;
    };
    std::vector<Call> calls;
};

TEST(Mpeg2Dicom, ExportHandsTheMovieToTheBarUnderTheCursor)
{
    ScopedLookups lookups;
    RecordingLayout layout;
    lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    ::SetCursorPos(123, 45);
    CVMpeg2Dicom player(7);
    auto* view = reinterpret_cast<CVView*>(&layout);
    EXPECT_EQ(player.MPEG2_EXPORT(L"/tmp/a movie; $(x).dcm", view), 0);
    ASSERT_EQ(layout.calls.size(), 1u);
    EXPECT_EQ(layout.calls[0].command, 8315u);
    EXPECT_EQ(layout.calls[0].view, view);
    EXPECT_EQ(layout.calls[0].path, L"/tmp/a movie; $(x).dcm");
    EXPECT_EQ(layout.calls[0].point.x, 123);
    EXPECT_EQ(layout.calls[0].point.y, 45);
    ScopedLookups none;
    EXPECT_EQ(player.MPEG2_EXPORT(L"/tmp/m.dcm", nullptr), 0);
}

} // namespace movietest
