// The movie player's export: the movie file goes to the layout manager with the cursor's point.
#include "api/framework/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/video/VMpeg2Dicom.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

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
}

TEST(Mpeg2Dicom, ExportWithoutLayoutManagerDoesNothing)
{
    ScopedLookups lookups;
    CVMpeg2Dicom player;
    EXPECT_EQ(player.MPEG2_EXPORT(L"/tmp/m.dcm", nullptr), 0);
}

// The player's clock, stepped by the test.
class SteppedPlayer : public CVMpeg2Dicom {
public:
    double clock = 500.0;

protected:
    double Now() const override { return clock; }
};

std::filesystem::path MakeMovie(const std::string& name, int seconds)
{
    const auto file = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    std::filesystem::create_directories(file.parent_path());
    testkit::RunTool("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x64:rate=5:duration=" +
                     std::to_string(seconds) + " -c:v mpeg2video -f mpeg " + testkit::Quote(file));
    return file;
}

TEST(Mpeg2Dicom, PlaysByTheClockWithFFprobesLengthAndStopsBackToNothing)
{
    const auto movie = MakeMovie("m10.mpg", 10);
    std::string probed;
    testkit::RunTool("ffprobe -v error -show_entries format=duration -of csv=p=0 " + testkit::Quote(movie), &probed);
    SteppedPlayer player;
    double duration = -1;
    int second = -1;
    EXPECT_EQ(player.getMpegDuration(&duration), 1);
    EXPECT_EQ(player.getCurrentPosition(&second), 0);
    EXPECT_EQ(player.MPEG2_PLAY(), 1);
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(player.LoadFile_Mpeg2Dicom_FFMPEG(CString(movie.wstring().c_str()), nullptr, nullptr, CRect()), 0);
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_EQ(player.getMpegDuration(&duration), 2);
    EXPECT_NEAR(duration / 1e7, std::atof(probed.c_str()), 1e-3);
    // A second load keeps the first movie.
    EXPECT_EQ(player.LoadFile_Mpeg2Dicom_FFMPEG(L"/nowhere.mpg", nullptr, nullptr, CRect()), 0);
    EXPECT_EQ(player.getMpegDuration(&duration), 2);

    struct Step {
        const char* what;
        double wait;
        int command; // 0 none, 1 pause, 2 play, 3 prev 2, 4 next 3, 5 seek 7
        int position;
        int playing;
    };
    const Step steps[] = {
        {"plays on", 2.5, 0, 2, 1},     {"pause holds", 0, 1, 2, 0},   {"paused time passes", 4, 0, 2, 0},
        {"back when paused", 0, 3, 0, 0}, {"on when paused", 0, 4, 3, 0}, {"play", 1.2, 2, 3, 1},
        {"later", 1.0, 0, 4, 1},        {"back when playing", 0, 3, 2, 1}, {"seek pauses", 0, 5, 7, 0},
        {"to the end", 0, 2, 7, 1},     {"past the end", 30, 0, 10, 1},
    };
    for (const Step& s : steps) {
        player.clock += s.wait;
        switch (s.command) {
        case 1: player.MPEG2_PAUSE(); break;
        case 2: player.MPEG2_PLAY(); break;
        case 3: player.MPEG2_PREV(2); break;
        case 4: player.MPEG2_NEXT(3); break;
        case 5: player.setSeekPosition(7); break;
        default: break;
        }
        EXPECT_EQ(player.getCurrentPosition(&second), 1) << s.what;
        EXPECT_EQ(second, s.position) << s.what;
        EXPECT_EQ(player.IsPlaying(), s.playing) << s.what;
    }
    EXPECT_EQ(player.MPEG2_STOP(), 1);
    EXPECT_EQ(player.IsOpen(), 0);
    EXPECT_EQ(player.getCurrentPosition(&second), 0);
    EXPECT_EQ(player.MPEG2_STOP(), 1);
}

TEST(Mpeg2Dicom, BrokenOrMissingStreamsOpenNothing)
{
    const auto broken = std::filesystem::path(PELIDOR_TEST_TMP) / "broken.mpg";
    std::filesystem::create_directories(broken.parent_path());
    std::ofstream(broken) << std::string(4096, '\x47');
    for (const auto& path : {broken, std::filesystem::path(PELIDOR_TEST_TMP) / "none.mpg", std::filesystem::path()}) {
        SteppedPlayer player;
        EXPECT_EQ(player.LoadFile_Mpeg2Dicom_FFMPEG(CString(path.wstring().c_str()), nullptr, nullptr, CRect()), 0);
        EXPECT_EQ(player.IsOpen(), 0) << path;
        EXPECT_EQ(player.MPEG2_PLAY(), 1);
        EXPECT_EQ(player.IsPlaying(), 0);
        EXPECT_EQ(player.MPEG2_NEXT(2), 1);
    }
}

} // namespace
