// The movie player of a cell: where its buttons and slider go, what each button does to the
// player (steps, stop, play by the clock), the slider's range from the movie's length
// (ffprobe's), the timer, and where a missing movie is fetched to. Movies are made with ffmpeg.
#include "StockComponentsFixture.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VUIMpegControl.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "base/CodePage.h"
#include "api/video/VCineTimer.h"
#include "api/video/VMpeg2Dicom.h"
#include "base/PrivateFolder.h"
#include "ui/Wnd.h"
#include "ui/WinStyles.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mpeg_control_test {

namespace fs = std::filesystem;
using stock_components::Bed;
using stock_components::Canvas;

// Gives the text as UTF-8, so that wide paths can be compared with plain strings and opened by the
// standard streams.
std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

// An MPEG-2 program stream of ffmpeg's test pattern, made once per length.
fs::path Movie(int seconds)
{
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / ("movie" + std::to_string(seconds) + ".mpg");
    // The length is part of the name, so movies of 12 and 60 seconds stand side by side. A file
    // already there is reused, which means that changed ffmpeg arguments take effect only after
    // the old file is deleted.
    if (!fs::exists(file)) {
        fs::create_directories(file.parent_path());
        testkit::RunTool("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x64:rate=5:duration=" +
                         std::to_string(seconds) + " -c:v mpeg2video -f mpeg " + testkit::Quote(file));
    }
    return file;
}

// ffprobe's length of the file in seconds.
double ProbedSeconds(const fs::path& file)
{
    std::string out;
    testkit::RunTool("ffprobe -v error -show_entries format=duration -of csv=p=0 " + testkit::Quote(file), &out);
    // atof gives 0 for text that is no number, so a probe without an answer reads as a length of
    // 0.
    return std::atof(out.c_str());
}

// A movie that runs by the test's clock: the bar's own logic is tested, not the decoding (the
// player's own tests play real pictures). Its length is ffprobe's.
class ClockPlayer : public CVMpeg2Dicom {
public:
    // The clock is only pointed to, not owned, and must outlive each call that reads the position.
    // Time passes for the player only when a test adds to that number, so no test has to wait.
    explicit ClockPlayer(const double* clock) : m_clock(clock) {}

    int LoadFile_Mpeg2Dicom_FFMPEG(CString path, HWND, CWnd*, CRect) override
    {
        // Loading again while open changes nothing, so the position reached so far is kept.
        if (m_open)
            return 0;
        const fs::path file(Narrow(path));
        std::error_code error;
        // An empty path or one that is no regular file is refused before ffprobe is run. The error
        // code overload keeps the file check from throwing.
        if (path.IsEmpty() || !fs::is_regular_file(file, error))
            return -1;
        std::string out;
        if (testkit::RunTool("ffprobe -v error -show_entries format=duration -of csv=p=0 " + testkit::Quote(file), &out) != 0)
            return -1;
        m_length = std::atof(out.c_str());
        // Loading opens the movie at 0 but does not start it; the position moves only after
        // MPEG2_PLAY.
        m_open = 1;
        m_base = 0;
        m_started = *m_clock;
        return 0;
    }
    int MPEG2_PLAY() override
    {
        // A second play while playing must not touch m_started, or the seconds run since the first
        // play would be lost from the position.
        if (m_open && !m_playing) {
            m_started = *m_clock;
            m_playing = 1;
        }
        return 1;
    }
    int MPEG2_PAUSE() override
    {
        if (m_open) {
            // The position has to be read before m_playing is cleared, because Position adds the
            // running time only while playing. Started at 1000 and paused at 1030.2, the base
            // becomes 30.2.
            m_base = Position();
            m_playing = 0;
        }
        return 1;
    }
    int MPEG2_PREV(int seconds) override { return Step(-seconds); }
    int MPEG2_NEXT(int seconds) override { return Step(seconds); }
    int MPEG2_STOP() override
    {
        m_open = 0;
        m_playing = 0;
        m_base = 0;
        return 1;
    }
    int setSeekPosition(int second) override
    {
        // A seek leaves the player paused, whatever it did before. Whoever wants the movie to go
        // on has to call MPEG2_PLAY afterwards. Seconds outside the movie are moved to its nearer
        // end.
        if (m_open) {
            m_base = std::clamp(static_cast<double>(second), 0.0, m_length);
            m_playing = 0;
        }
        return 1;
    }
    int getCurrentPosition(int* second) override
    {
        // A closed player answers 0 and leaves the caller's number as it was. An open one cuts to
        // whole seconds, so 30.2 is reported as 30.
        if (!m_open)
            return 0;
        *second = static_cast<int>(Position());
        return 1;
    }
    int getMpegDuration(double* duration) override
    {
        // The length is given in units of a ten-millionth of a second, so 12 seconds are
        // 120000000. The answer 1 means closed, with the number left untouched, and 2 means that
        // it was written.
        if (!m_open)
            return 1;
        *duration = m_length * 1e7;
        return 2;
    }
    int IsOpen() const override { return m_open; }
    int setVisible(int) override { return 1; }

private:
    double Position() const
    {
        // While playing, the position is the base plus the clock time since the last play; while
        // paused it is the base alone. The clamp holds it at the length when the clock runs past
        // the end: 35.4 seconds into a movie of 12 give 12.
        const double position = m_playing ? m_base + (*m_clock - m_started) : m_base;
        return std::clamp(position, 0.0, m_length);
    }
    int Step(int seconds)
    {
        if (!m_open)
            return 1;
        // The state is kept first because the pause clears it. The pause also brings m_base up to
        // date, and the step then starts from the whole second: 30.2 with a step of -2 gives 28,
        // not 28.2. Playing on takes a new start time, so the running time is not counted twice.
        const int playing = m_playing;
        MPEG2_PAUSE();
        m_base = std::clamp(std::floor(m_base) + seconds, 0.0, m_length);
        if (playing)
            MPEG2_PLAY();
        return 1;
    }

    const double* m_clock;
    int m_open = 0;
    double m_length = 0;
    // Position in seconds at the last load, pause, seek, step or stop.
    double m_base = 0;
    // Clock reading from which the running time is counted; it has a meaning only while playing.
    double m_started = 0;
};

// The control under test with its outside needs replaced: the player runs by the clock member, the
// shown instance is a bare one that carries only a file location, and a fetch is recorded and
// answered from fetchAnswer.
class Control : public CVUIMpegControl {
public:
    double clock = 1000.0;
    // Answer to whether the cell holds a movie; with 0 the control must neither draw nor react.
    int mpeg = 2;
    std::unique_ptr<CVDataInstanceInfo> instance = std::make_unique<CVDataInstanceInfo>(0, IXMLDOMNodePtr(), nullptr, 0);
    std::vector<CString> fetchedTo;
    int fetchAnswer = 0;

    int InvalidMpeg2Dicom() override { return mpeg; }
    void SetListed(const fs::path& file) { instance->Locations().SetXMLFileLocation(CString(file.wstring().c_str())); }

protected:
    std::unique_ptr<CVMpeg2Dicom> MakePlayer() override { return std::make_unique<ClockPlayer>(&clock); }
    CVDataInstanceInfo* ShownInstance() override { return instance.get(); }
    // A file is written only for the answer 1. The stream does not create folders, so the folder
    // of the target must exist before this call, and the tests see from the file that it did.
    int FetchInto(const CString&, const CString&, const CString& target) override
    {
        fetchedTo.push_back(target);
        if (fetchAnswer == 1)
            std::ofstream(Narrow(target)) << "movie";
        return fetchAnswer;
    }
};

// A view window over a cell of the size, the control in the cell.
struct MovieBed {
    Bed bed;
    CWnd parent;
    CVWnd window;
    // Handed to the view in the constructor and taken out again by RemoveAllComponent; the bed
    // itself never deletes it.
    Control* control = new Control();

    explicit MovieBed(int width = 640, int height = 480)
    {
        bed.services.relations.windows.push_back(&window);
        // The windows are at least 1 pixel wide and high, while the cell below keeps the size as
        // given. That lets a test use an empty cell over real windows.
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, std::max(width, 1),
                        std::max(height, 1), nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, std::max(width, 1), std::max(height, 1)), &parent, 77);
        bed.view.AddComponent(control);
        RECT cell{0, 0, width, height};
        bed.view.CVUIComponent::SetPosition(&cell);
    }
    ~MovieBed()
    {
        // The control goes while its windows still exist, then the child window, then its parent.
        // Left to the members' own order, the windows would be destroyed before the bed that holds
        // the control.
        bed.view.RemoveAllComponent();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    MovieBed(const MovieBed&) = delete;
    MovieBed& operator=(const MovieBed&) = delete;

    // A left click on button index as a user gives it: hover, press, release.
    int Press(int index)
    {
        // The rectangle comes from the same static functions the control offers for its layout, so
        // a press hits the button at any cell size. Buttons are square, hence the width is given
        // twice. The result is that of the release.
        const CRect cell = bed.view.GetPosition();
        CRect rect = index == CVUIMpegControl::kMiddlePlay
                         ? CVUIMpegControl::MiddlePlayRect(cell)
                         : CVUIMpegControl::ButtonRect(cell, index, control->GetButtonWidth(), control->GetButtonWidth());
        POINT point = rect.CenterPoint();
        control->HitTest(&point);
        control->StartDragging(1, &point);
        return control->EndDragging(1, &point);
    }
    int Position()
    {
        // Stays -1 when the player is closed, which no open movie can report.
        int second = -1;
        control->GetPlayer()->getCurrentPosition(&second);
        return second;
    }
};

TEST(MpegControl, ButtonsMiddlePlayAndSliderRoomFollowTheCell)
{
    const CRect cell(100, 50, 500, 450);
    for (int i = 0; i < 6; ++i) {
        // The row is centred on the cell, three buttons on each side of x = 300, and starts 4
        // pixels below the top. Button 0 begins at 300 - 3 * 20 = 240 and button 5 at 340.
        const CRect button = CVUIMpegControl::ButtonRect(cell, i, 20, 20);
        EXPECT_EQ(button, CRect(300 - (3 - i) * 20, 54, 320 - (3 - i) * 20, 74)) << i;
    }
    EXPECT_EQ(CVUIMpegControl::ButtonRect(cell, 0, 32, 32), CRect(204, 54, 236, 86));
    // A square of 110 pixels around the centre of the cell at 300, 250.
    EXPECT_EQ(CVUIMpegControl::MiddlePlayRect(cell), CRect(245, 195, 355, 305));
    struct Room {
        int width;
        int button;
        float ratio;
        bool slider;
    };
    // The limit itself still has no room: 320 pixels for buttons of 20, and 512 for buttons of 32
    // at a ratio of 1.6. One pixel more is enough.
    for (const Room& c : {Room{320, 20, 1.0F, false}, Room{321, 20, 1.0F, true}, Room{0, 20, 1.0F, false},
                          Room{512, 32, 1.6F, false}, Room{513, 32, 1.6F, true}})
        EXPECT_EQ(CVUIMpegControl::HasRoomForSlider(c.width, c.button, c.ratio), c.slider) << c.width;
    struct Range {
        double units;
        int seconds;
    };
    // Units are divided by ten million and rounded to the nearest second, with halves going up:
    // 12.4999999 gives 12, 12.5 gives 13 and 1234.57 gives 1235. A negative length counts as 0.
    for (const Range& c : {Range{12345678901.0, 1235}, Range{120000000.0, 12}, Range{124999999.0, 12},
                           Range{125000000.0, 13}, Range{0.0, 0}, Range{-5e7, 0}})
        EXPECT_EQ(CVUIMpegControl::RangeOf(c.units), c.seconds) << c.units;
}

TEST(MpegControl, PlayOpensTheMovieWithTheSliderRangeOfItsLengthAndTheTimerMovesIt)
{
    const fs::path movie = Movie(12);
    // The two widths lie on either side of the slider's limit. The narrow cell must play and run
    // its timer just the same, only without a slider.
    for (const int width : {320, 321}) {
        SCOPED_TRACE(width);
        MovieBed bed(width, 300);
        bed.control->SetListed(movie);
        EXPECT_EQ(bed.Press(CVUIMpegControl::kMiddlePlay), 2);
        ASSERT_EQ(bed.control->IsOpened(), 1);
        EXPECT_EQ(Narrow(bed.control->GetFilePath()), movie.string());
        EXPECT_EQ(bed.control->GetPlayer()->IsPlaying(), 1);
        ASSERT_NE(bed.control->GetTimer(), nullptr);
        EXPECT_EQ(bed.control->GetTimer()->IsRunning(CVUIMpegControl::kTimerId), 1);
        EXPECT_EQ(bed.control->GetSliderWnd() != nullptr, width == 321);
        if (width == 320)
            continue;
        EXPECT_EQ(bed.control->GetDuration(), static_cast<int>(std::lround(ProbedSeconds(movie))));
        EXPECT_EQ(bed.control->GetSliderRange(), 12);
        EXPECT_EQ(bed.control->GetSliderWnd()->GetDlgCtrlID(), static_cast<int>(CVUIMpegControl::kSliderId));
        bed.control->clock += 5.4;
        // The tick carries the player's position to the slider in whole seconds, so 5.4 shows as
        // 5.
        EXPECT_EQ(bed.control->ProcessTimerAction(CVUIMpegControl::kTimerId), 2);
        EXPECT_EQ(bed.control->GetSliderPosition(), 5);
        // The end: closed, the slider back at 0, the timer stopped.
        bed.control->clock += 30;
        // The clock now stands 35.4 seconds after the start; the player holds at its length of 12,
        // which is the slider's range, and the tick takes that as the end.
        bed.control->ProcessTimerAction(CVUIMpegControl::kTimerId);
        EXPECT_EQ(bed.control->IsOpened(), 0);
        EXPECT_EQ(bed.control->GetSliderPosition(), 0);
        EXPECT_EQ(bed.control->GetTimer()->IsRunning(CVUIMpegControl::kTimerId), 0);
    }
}

// A movie of a single frame lasts 0 whole seconds: the slider's range is 0 and the first tick
// ends it.
TEST(MpegControl, AMovieOfNoWholeSecondEndsAtTheFirstTick)
{
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "frame.mpg";
    // One frame at 5 frames a second is far less than half a second, so the length rounds to 0.
    // Unlike the movies of whole seconds, this file is made anew on every run.
    testkit::RunTool("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x64:rate=5 -frames:v 1 -c:v mpeg2video -f mpeg " +
                     testkit::Quote(file));
    MovieBed bed;
    bed.control->SetListed(file);
    bed.Press(CVUIMpegControl::kPlay);
    ASSERT_EQ(bed.control->IsOpened(), 1);
    EXPECT_EQ(bed.control->GetDuration(), static_cast<int>(std::lround(ProbedSeconds(file))));
    EXPECT_EQ(bed.control->GetSliderRange(), 0);
    // The clock has not moved: position 0 already reaches a range of 0.
    EXPECT_EQ(bed.control->ProcessTimerAction(CVUIMpegControl::kTimerId), 2);
    EXPECT_EQ(bed.control->IsOpened(), 0);
    EXPECT_EQ(bed.control->GetSliderPosition(), 0);
}

TEST(MpegControl, StepsGrowWhilePausedStayAt2SecondsWhilePlayingAndRestartOnATurn)
{
    const fs::path movie = Movie(60);
    struct Case {
        const char* name;
        bool playing;
        std::vector<int> presses; // button indexes
        std::vector<int> positions;
        std::vector<int> slider;
    };
    const int B = CVUIMpegControl::kStepBack;
    const int F = CVUIMpegControl::kStepForward;
    // While paused the steps in one direction are 2, 4, 6, 8 and 10 seconds, so five steps back
    // from 30 give 28, 24, 18, 10 and 0. A turn begins again at 2: one back and two on give 28, 30
    // and 34. While playing each step is 2.
    const Case table[] = {
        {"back while paused", false, {B, B, B}, {28, 24, 18}, {28, 24, 18}},
        {"back while playing", true, {B, B, B}, {28, 26, 24}, {28, 26, 24}},
        {"on while paused", false, {F, F, F}, {32, 36, 42}, {32, 36, 42}},
        // Two steps on, then back: back by 2 s, never on again.
        {"turn after two on", false, {F, F, B}, {32, 36, 34}, {32, 36, 34}},
        {"turn after one back", false, {B, F, F}, {28, 30, 34}, {28, 30, 34}},
        {"back past the start", false, {B, B, B, B, B}, {28, 24, 18, 10, 0}, {28, 24, 18, 10, 0}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        MovieBed bed;
        bed.control->SetListed(movie);
        bed.Press(CVUIMpegControl::kPlay);
        ASSERT_EQ(bed.control->IsOpened(), 1);
        // The odd 0.2 shows that steps start from whole seconds. The clock then stands still
        // during the presses, so even a playing movie moves only by its steps.
        bed.control->clock += 30.2;
        if (!c.playing)
            bed.Press(CVUIMpegControl::kPause);
        ASSERT_EQ(bed.Position(), 30);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            bed.Press(c.presses[i]);
            EXPECT_EQ(bed.Position(), c.positions[i]) << i;
            EXPECT_EQ(bed.control->GetSliderPosition(), c.slider[i]) << i;
            // A step must leave the movie playing or paused as it found it.
            EXPECT_EQ(bed.control->GetPlayer()->IsPlaying(), c.playing ? 1 : 0) << i;
        }
    }
}

TEST(MpegControl, StopPauseAndTheSliderSeek)
{
    MovieBed bed;
    bed.control->SetListed(Movie(12));
    bed.Press(CVUIMpegControl::kPlay);
    bed.control->clock += 4.5;
    // The slider seeks and plays on when it played.
    EXPECT_EQ(bed.control->ProcessSliderAction(bed.control->GetSliderWnd()->GetSafeHwnd(), 9), 2);
    EXPECT_EQ(bed.Position(), 9);
    // The player stops at a seek, so this holds only because the control starts it again
    // afterwards.
    EXPECT_EQ(bed.control->GetPlayer()->IsPlaying(), 1);
    EXPECT_EQ(bed.control->ProcessSliderAction(nullptr, 2), 2); // another window: nothing
    EXPECT_EQ(bed.Position(), 9);
    bed.Press(CVUIMpegControl::kPause);
    EXPECT_EQ(bed.control->GetPlayer()->IsPlaying(), 0);
    EXPECT_EQ(bed.control->GetTimer()->IsRunning(CVUIMpegControl::kTimerId), 0);
    // Time that passes during a pause must not reach the position.
    bed.control->clock += 3;
    EXPECT_EQ(bed.Position(), 9);
    // The middle of the cell plays on, as the play button does.
    bed.Press(CVUIMpegControl::kMiddlePlay);
    EXPECT_EQ(bed.control->GetPlayer()->IsPlaying(), 1);
    EXPECT_EQ(bed.control->GetTimer()->IsRunning(CVUIMpegControl::kTimerId), 1);
    bed.Press(CVUIMpegControl::kStop);
    EXPECT_EQ(bed.control->IsOpened(), 0);
    EXPECT_EQ(bed.control->GetSliderPosition(), 0);
    EXPECT_EQ(bed.control->GetPlayer()->IsOpen(), 0);
    // Stepping a closed movie does nothing.
    EXPECT_EQ(bed.Press(CVUIMpegControl::kStepForward), 2);
    EXPECT_EQ(bed.control->GetForwardCount(), 0);
}

TEST(MpegControl, BrokenOrMissingMoviesAndOtherImagesPlayNothing)
{
    const fs::path broken = fs::path(PELIDOR_TEST_TMP) / "broken.mpg";
    // Unlike the other two, this file exists but is no movie, so it gets past the file check and
    // has to fail in the probe.
    std::ofstream(broken) << std::string(5000, 'x');
    for (const fs::path& file : {broken, fs::path(PELIDOR_TEST_TMP) / "none.mpg", fs::path()}) {
        SCOPED_TRACE(file.string());
        MovieBed bed;
        bed.control->SetListed(file);
        EXPECT_EQ(bed.Press(CVUIMpegControl::kMiddlePlay), 2);
        EXPECT_EQ(bed.control->IsOpened(), 0);
        double duration = -1;
        EXPECT_EQ(bed.control->GetPlayer()->getMpegDuration(&duration), 1);
        // The -1 set before the call is still there, which shows that a failed load left the
        // player closed.
        EXPECT_EQ(duration, -1);
    }
    MovieBed other;
    other.control->mpeg = 0;
    Canvas canvas(640, 480);
    EXPECT_EQ(other.control->Draw(&canvas.memory), 0);
    POINT middle{320, 240};
    EXPECT_EQ(other.control->HitTest(&middle), 0);
    EXPECT_EQ(other.control->ProcessButton(), 0);
    // In a cell without size Draw still answers 2, but no button can be hit.
    MovieBed empty(0, 0);
    Canvas none(1, 1);
    EXPECT_EQ(empty.control->Draw(&none.memory), 2);
    EXPECT_EQ(empty.control->HitTest(&middle), 0);
}

TEST(MpegControl, DrawsTheButtonRowAndTheMiddlePlayButtonOnlyInLargeClosedCells)
{
    struct Case {
        int width;
        int height;
        bool middle;
    };
    // The middle button needs 200 pixels both ways; one pixel less in either width or height drops
    // it, while the row above is drawn in all four cells.
    for (const Case& c : {Case{400, 400, true}, Case{200, 200, true}, Case{199, 300, false}, Case{300, 199, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        MovieBed bed(c.width, c.height);
        Canvas canvas(c.width, c.height, RGB(0, 0, 0));
        EXPECT_EQ(bed.control->Draw(&canvas.memory), 2);
        const CRect cell(0, 0, c.width, c.height);
        for (int i = 0; i < 6; ++i) {
            const CRect button = CVUIMpegControl::ButtonRect(cell, i, 20, 20);
            EXPECT_EQ(canvas.memory.GetPixel(button.left, button.top), RGB(108, 111, 133)) << i;
        }
        // The disc's light face right of the triangle, left of the rim.
        const CRect square = CVUIMpegControl::MiddlePlayRect(cell);
        // The square's centre is at 55, so this point lies 30 pixels to its right at mid height.
        const COLORREF face = canvas.memory.GetPixel(square.left + 85, square.top + 55);
        EXPECT_EQ(face == RGB(215, 215, 225), c.middle) << std::hex << face;
        // The corner stays black with or without the button, because the disc does not fill its
        // square.
        EXPECT_EQ(canvas.memory.GetPixel(square.left + 1, square.top + 1), RGB(0, 0, 0));
    }
    MovieBed open;
    open.control->SetListed(Movie(12));
    open.Press(CVUIMpegControl::kPlay);
    Canvas canvas(640, 480);
    open.control->Draw(&canvas.memory);
    const CRect square = CVUIMpegControl::MiddlePlayRect(CRect(0, 0, 640, 480));
    // The cell is large enough, so only the open movie can be what keeps the button away.
    EXPECT_NE(canvas.memory.GetPixel(square.left + 85, square.top + 55), RGB(215, 215, 225));
}

// A movie the archive lists at a path that does not exist here is fetched into a folder of the
// program's own, never to the listed path, and the copy goes with the player.
TEST(MpegControl, AMissingMovieIsFetchedIntoTheProgramsOwnFolderAndRemovedWithThePlayer)
{
    const fs::path listed = fs::path(PELIDOR_TEST_TMP) / "server-says" / "movie.dcm";
    // Cleared first, so that the folder's absence at the end proves that nothing was written
    // there.
    fs::remove_all(listed.parent_path());
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        CString fetched;
        {
            // The inner block ends the bed, and with it the control, before the folders are
            // checked; the path is copied out because the control is gone by then.
            MovieBed bed;
            bed.control->SetListed(listed);
            bed.control->fetchAnswer = answer;
            bed.Press(CVUIMpegControl::kExport);
            ASSERT_EQ(bed.control->fetchedTo.size(), 1u);
            fetched = bed.control->fetchedTo[0];
            // rfind from position 0 gives 0 only when the path begins with the program's own
            // folder.
            EXPECT_EQ(Narrow(fetched).rfind(Narrow(UserTempFolder()), 0), 0u) << Narrow(fetched);
            // The control takes over the new path only when the fetch succeeded.
            EXPECT_EQ(bed.control->GetFilePath() == fetched, answer == 1);
            EXPECT_EQ(fs::exists(Narrow(fetched)), answer == 1);
        }
        EXPECT_FALSE(fs::exists(listed));
        EXPECT_FALSE(fs::exists(listed.parent_path()));
        // The folder made for the copy has to go too, also when the fetch failed and left it
        // empty.
        EXPECT_FALSE(fs::exists(fs::path(Narrow(fetched)).parent_path()));
    }
}

} // namespace mpeg_control_test
