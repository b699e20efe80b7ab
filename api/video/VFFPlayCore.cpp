/*
 * Plays one movie in a window. ffmfc_play opens the decoder through stream_open, places the window
 * and starts the read, video and refresh threads, which share m_state until ffmfc_quit has
 * stream_close join them. Seeking leaves a request in that state and wakes the waiting reader,
 * while pausing shifts the clock values under their own lock. Display stores a picture in m_shown
 * and lets the window's thread paint it. A new movie needs ffmfc_quit first, since ffmfc_play does
 * nothing and answers 0 while one is open.
 */
#include "api/video/VFFPlayCore.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/ZeltoTrace.h"
#include "api/video/VVideoState.h"
#include "base/CodePage.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <cstdio>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace ffplaycore {

// The seek bar's position is given in thousandths of the movie.
constexpr int kPerMille = 1000;

double NowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace ffplaycore

// What the window shows, held by a shared pointer because a paint task queued for the window's
// thread may run after the player is gone. The lock guards the fields except pending, which is
// atomic; Paint takes no lock itself, so its caller must hold it.
struct cvFFPlayCore::Shown {
    mutable std::mutex lock;
    HWND window = nullptr; // null once the movie is closed
    std::vector<std::uint8_t> bgra;
    int width = 0;
    int height = 0;
    double pts = 0.0;
    int handed = 0;
    CSize stretch{0, 0};
    std::atomic<bool> pending{false};

    // On the window's thread.
    void Paint(HDC dc) const
    {
        if (bgra.empty() || dc == nullptr)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height; // bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(width * 4 * height);
        const int mode = ::SetStretchBltMode(dc, HALFTONE);
        ::StretchDIBits(dc, 0, 0, stretch.cx, stretch.cy, 0, 0, width, height, bgra.data(), &info, DIB_RGB_COLORS,
                        SRCCOPY);
        ::SetStretchBltMode(dc, mode);
    }
};

cvFFPlayCore::cvFFPlayCore() : m_shown(std::make_shared<Shown>()) {}

cvFFPlayCore::~cvFFPlayCore()
{
    // The threads use this object, and a std::thread destroyed while joinable ends the program, so
    // they are joined here.
    ffmfc_quit();
}

// Fits the picture into the cell without distortion, centres it and moves it 15 pixels down. A
// 1280 x 960 picture in a cell from 0, 0 to 640, 360 takes the scale min(0.375, 0.5) and becomes
// 480 x 360, with left 80 and top 15. At index 3 with layout.cy 2 it goes to column 1, row 1: left
// 720, top 375.
CRect cvFFPlayCore::PlacePicture(int width, int height, const CRect& cell, int index, CSize layout)
{
    if (width <= 0 || height <= 0)
        return CRect();
    const double scale = std::min(static_cast<double>(cell.bottom - cell.top) / height,
                                  static_cast<double>(cell.right - cell.left) / width);
    const int scaledWidth = static_cast<int>(width * scale);
    const int scaledHeight = static_cast<int>(height * scale);
    int column = 0;
    int row = 0;
    if (index != 0 && layout.cy != 0) {
        column = index % layout.cy;
        row = index / layout.cy;
    }
    const int left = std::abs(cell.right - scaledWidth) / 2 + cell.right * column;
    const int top = std::abs(cell.bottom - scaledHeight) / 2 + cell.bottom * row + 15;
    return CRect(left, top, left + scaledWidth, top + scaledHeight);
}

VideoState* cvFFPlayCore::stream_open(const char* name)
{
    m_noVideo = false;
    if (name == nullptr)
        return nullptr;
    auto state = std::make_unique<VideoState>();
    std::string error;
    // The input and its video stream open before the window shows, so that a movie that can't
    // play leaves no window behind.
    state->decoder = videolib::MovieDecoder::Open(name, &state->abortRequest, &error, &m_noVideo);
    if (state->decoder == nullptr || m_options.videoDisable != 0) {
        ZeltoTraceEx(L"[cvFFPlayCore] %s\n", base::ToWide(error, CP_UTF8).c_str());
        return nullptr;
    }
    videolib::MovieDecoder& decoder = *state->decoder;
    m_streamLayout.clear();
    if (m_options.showStatus != 0) {
        // FFmpeg's own log is kept quiet; the layout goes where that log would write.
        m_streamLayout = decoder.StreamLayout(name);
        std::fputs(m_streamLayout.c_str(), stderr);
    }
    if (m_options.seekByBytes < 0)
        m_options.seekByBytes = decoder.HasDiscontinuousTimestamps() && decoder.FormatName() != "ogg" ? 1 : 0;
    if (m_options.infiniteBuffer < 0 && decoder.IsRealTime())
        m_options.infiniteBuffer = 1;
    if (m_options.showMode < 0)
        m_options.showMode = 0;
    if (m_options.startTime != INT64_MIN && !decoder.Seek(INT64_MIN, m_options.startTime, INT64_MAX, false))
        ZeltoTraceEx(L"[cvFFPlayCore] %s: could not seek to position %0.3f\n", base::ToWide(name, CP_UTF8).c_str(),
                     static_cast<double>(m_options.startTime) / 1e6);
    const double now = ffplaycore::NowSeconds();
    state->frameTimer = now;
    // While the movie is not paused, VideoClock adds the current time to the drift, so the clock
    // runs from 0 at this moment.
    state->videoCurrentPtsDrift = -now;
    state->videoq.Start();
    m_state = std::move(state);
    return m_state.get();
}

int cvFFPlayCore::ffmfc_play(CString path, HWND window, HWND second, CRect cell, int index, CSize layout)
{
    if (m_state != nullptr)
        return 0;
    m_window = window;
    m_second = second;
    m_cell = cell;
    m_index = index;
    m_layout = layout;
    m_path = path;
    // The path goes whole, as UTF-8.
    if (stream_open(base::ToNarrow(path.GetString(), CP_UTF8).c_str()) == nullptr) {
        CXMsgBox box(m_noVideo ? L"could not open codecs" : L"Failed to initialize VideoState!", 2, nullptr);
        box.DoModal();
        return -1;
    }
    videolib::MovieDecoder& decoder = *m_state->decoder;
    m_picture = PlacePicture(decoder.Width(), decoder.Height(), cell, index, layout);
    {
        std::lock_guard<std::mutex> lock(m_shown->lock);
        m_shown->window = window;
        m_shown->stretch = m_picture.Size();
    }
    if (window != nullptr && ::IsWindow(window)) {
        ::MoveWindow(window, m_picture.left, m_picture.top, m_picture.Width(), m_picture.Height(), TRUE);
        ::ShowWindow(window, SW_SHOW);
    }
    try {
        m_state->readThread = std::thread([this] { ReadThread(); });
        m_state->videoThread = std::thread([this] { VideoThread(); });
        m_state->refreshThread = std::thread([this] { RefreshThread(); });
    } catch (const std::system_error&) {
        // If one of the threads can't be started, those already running are ended here;
        // stream_close passes over the ones that are not joinable.
        ffmfc_quit();
        CXMsgBox box(L"Failed to initialize VideoState!", 2, nullptr);
        box.DoModal();
        return -1;
    }
    return 0;
}

void cvFFPlayCore::ffmfc_quit()
{
    if (m_state == nullptr)
        return;
    m_state->exiting = true;
    stream_close(m_state.get());
    m_state.reset();
    if (m_options.showStatus != 0) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
    // A paint task holds this lock while it draws, so once the window is null none is drawing to
    // it any more, and one still queued finds null and leaves.
    std::lock_guard<std::mutex> lock(m_shown->lock);
    m_shown->window = nullptr;
}

void cvFFPlayCore::stream_close(VideoState* closing)
{
    if (closing == nullptr)
        return;
    VideoState& state = *closing;
    // Every waiting thread is woken and every blocking read ends (the decoder's abort answer)
    // before the threads are joined, so none outlives the state.
    state.abortRequest = true;
    state.videoq.Abort();
    {
        // The flag is set before the lock is taken: a thread that tests it under this lock either
        // sees it or is already waiting and gets the notification.
        std::lock_guard<std::mutex> lock(state.pictqLock);
        state.pictqCond.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(state.continueLock);
        state.continueRead.notify_all();
    }
    for (std::thread* thread : {&state.refreshThread, &state.videoThread, &state.readThread})
        if (thread->joinable())
            thread->join();
    state.videoq.Flush();
}

bool cvFFPlayCore::IsOpen() const
{
    return m_state != nullptr;
}

bool cvFFPlayCore::IsPaused() const
{
    return m_state != nullptr && m_state->paused;
}

bool cvFFPlayCore::IsReading() const
{
    return m_state != nullptr && !m_state->readerEnded;
}

cvFFPlayCore::SeekCounts cvFFPlayCore::GetSeekCounts() const
{
    if (m_state == nullptr)
        return {};
    std::lock_guard<std::mutex> lock(m_state->seekLock);
    return {m_state->seeksRequested, m_state->seeksDropped, m_state->seeksDone};
}

int cvFFPlayCore::Play()
{
    if (m_state == nullptr)
        return 0;
    if (m_state->paused)
        TogglePause();
    m_state->step = false;
    return 1;
}

int cvFFPlayCore::Pause()
{
    if (m_state != nullptr && !m_state->paused) {
        TogglePause();
        m_state->step = false;
    }
    return 0;
}

void cvFFPlayCore::ffmfc_play_pause()
{
    if (m_state == nullptr)
        return;
    TogglePause();
    m_state->step = false;
}

void cvFFPlayCore::TogglePause()
{
    VideoState& state = *m_state;
    std::lock_guard<std::mutex> lock(state.clockLock);
    const double now = ffplaycore::NowSeconds();
    if (state.paused) {
        // With the position 10 and the drift -90 (set at time 100), a resume at 105 moves
        // frameTimer on by 105 - 90 - 10 = 5, the time since the drift was set. The position then
        // becomes 15 and the drift stays -90; after -ENOSYS the position stays 10 and the drift
        // becomes -95, so the clock goes on from 10.
        state.frameTimer += now + state.videoCurrentPtsDrift - state.videoCurrentPts;
        if (state.readPauseResult != -ENOSYS)
            state.videoCurrentPts = state.videoCurrentPtsDrift + now;
        state.videoCurrentPtsDrift = state.videoCurrentPts - now;
    }
    state.paused = !state.paused;
}

int cvFFPlayCore::NextFrame()
{
    if (m_state == nullptr)
        return 0;
    if (m_state->paused)
        TogglePause();
    m_state->step = true;
    return 0;
}

int cvFFPlayCore::PrevFrame()
{
    if (m_state == nullptr)
        return 0;
    PrevPicture();
    m_state->forceRefresh = true;
    return 0;
}

void cvFFPlayCore::StreamSeek(std::int64_t target, std::int64_t step, bool byBytes)
{
    VideoState& state = *m_state;
    std::lock_guard<std::mutex> lock(state.seekLock);
    ++state.seeksRequested;
    // A request while one is pending is dropped.
    if (state.seekRequest) {
        ++state.seeksDropped;
        return;
    }
    // The request is written under seekLock together with its flag, so a thread that takes the
    // same lock sees it whole.
    state.seekTarget = target;
    state.seekStep = step;
    state.seekByBytes = byBytes;
    state.seekRequest = true;
    // continueLock is taken inside seekLock; code that took them the other way round could
    // deadlock with this.
    std::lock_guard<std::mutex> wake(state.continueLock);
    state.continueRead.notify_all();
}

int cvFFPlayCore::SeekBar(int seconds)
{
    if (m_state == nullptr)
        return 0;
    VideoState& state = *m_state;
    if (m_options.seekByBytes != 0) {
        std::int64_t position = -1;
        {
            std::lock_guard<std::mutex> lock(state.clockLock);
            position = state.videoCurrentPos;
        }
        // The reader's own position as it last told it: its byte reader is its thread's.
        if (position < 0)
            position = state.readerPosition;
        // Bits per second become bytes: at 8000000 a step of -10 seconds is -10000000 bytes, and
        // the target stops at 0. Without a known rate 180000 bytes a second are assumed.
        const std::int64_t rate = state.decoder->BitRate();
        const double bytesPerSecond = rate > 0 ? static_cast<double>(rate) / 8.0 : 180000.0;
        const auto step = static_cast<std::int64_t>(seconds * bytesPerSecond);
        StreamSeek(std::max<std::int64_t>(position + step, 0), step, true);
        state.forceRefresh = true;
        return 0;
    }
    // The clock is cut to whole seconds first: at 12.7 a step of 10 goes to 22 seconds, 22000000
    // microseconds, and a step of -20 stops at 0.
    const double whole = std::floor(MasterClock()) + seconds;
    StreamSeek(static_cast<std::int64_t>(std::max(whole, 0.0) * 1000000.0),
               static_cast<std::int64_t>(seconds) * 1000000, false);
    return 0;
}

void cvFFPlayCore::ffmfc_seek_bar(int perMille)
{
    if (m_state == nullptr)
        return;
    const videolib::MovieDecoder& decoder = *m_state->decoder;
    // Values outside 0 to 1000 are clamped. In a movie of 60 seconds, 250 gives 0.25 and so
    // 15000000 microseconds after the start; without a known length, or when seeking by bytes, the
    // fraction is of the file size.
    const double fraction = std::clamp(perMille, 0, ffplaycore::kPerMille) / static_cast<double>(ffplaycore::kPerMille);
    if (m_options.seekByBytes == 0 && decoder.DurationMicroseconds() > 0) {
        const std::int64_t start = m_options.startTime != INT64_MIN ? m_options.startTime : 0;
        StreamSeek(start + static_cast<std::int64_t>(fraction * decoder.DurationMicroseconds()), 0, false);
        return;
    }
    StreamSeek(static_cast<std::int64_t>(fraction * decoder.FileSize()), 0, true);
}

int cvFFPlayCore::GetDuration(std::int64_t* out)
{
    if (out == nullptr)
        return 0;
    // Waits up to about a second in steps of 10 milliseconds for a length to be known, and blocks
    // the calling thread meanwhile. The answer is in units of 100 nanoseconds: 2 seconds give
    // 2000000 * 10 = 20000000, and without a movie it is 0.
    for (int i = 0; i < 100; ++i) {
        if (m_state != nullptr && m_state->decoder->DurationMicroseconds() > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *out = m_state != nullptr ? m_state->decoder->DurationMicroseconds() * 10 : 0;
    return 0;
}

// Needs an open movie, which MasterClock checks first. The caller must not hold clockLock, since a
// std::mutex can't be locked twice by one thread.
double cvFFPlayCore::VideoClock() const
{
    const VideoState& state = *m_state;
    std::lock_guard<std::mutex> lock(state.clockLock);
    return state.paused ? state.videoCurrentPts : state.videoCurrentPtsDrift + ffplaycore::NowSeconds();
}

double cvFFPlayCore::MasterClock() const
{
    // No audio clock runs, and the external clock is the video's while the video plays.
    return m_state != nullptr ? VideoClock() : 0.0;
}

int cvFFPlayCore::GetCurrentPos(double* out)
{
    if (m_state != nullptr && out != nullptr)
        *out = MasterClock();
    return 0;
}

int cvFFPlayCore::Refresh()
{
    if (m_state != nullptr)
        m_state->forceRefresh = true;
    return 0;
}

bool cvFFPlayCore::GetShownPicture(std::vector<std::uint8_t>* bgra, int* width, int* height, double* pts,
                                   int* handed) const
{
    // One lock covers the copying, so pixels, size and time belong to the same picture. The count
    // is filled in even when no picture has come yet and the answer is false.
    std::lock_guard<std::mutex> lock(m_shown->lock);
    if (handed != nullptr)
        *handed = m_shown->handed;
    if (m_shown->handed == 0)
        return false;
    if (bgra != nullptr)
        *bgra = m_shown->bgra;
    if (width != nullptr)
        *width = m_shown->width;
    if (height != nullptr)
        *height = m_shown->height;
    if (pts != nullptr)
        *pts = m_shown->pts;
    return true;
}

void cvFFPlayCore::Display(const VideoPicture* picture)
{
    // A null picture stores nothing and just asks for the last one to be painted again.
    if (picture != nullptr) {
        std::lock_guard<std::mutex> lock(m_shown->lock);
        m_shown->bgra = picture->bgra;
        m_shown->width = picture->width;
        m_shown->height = picture->height;
        m_shown->pts = picture->pts;
        ++m_shown->handed;
    }
    // Drawing belongs to the window's thread; one hand-over waits at a time.
    if (m_shown->pending.exchange(true))
        return;
    // While a task waits, later pictures replace the stored one and return above, so the task
    // paints the newest.
    std::weak_ptr<Shown> weak = m_shown;
    RunOnUiThread([weak] {
        const std::shared_ptr<Shown> shown = weak.lock();
        if (shown == nullptr)
            return;
        // Cleared before the picture is read, so that a picture arriving during the painting can
        // queue a task of its own.
        shown->pending = false;
        std::lock_guard<std::mutex> lock(shown->lock);
        if (shown->window == nullptr || !::IsWindow(shown->window))
            return;
        HDC dc = ::GetDC(shown->window);
        shown->Paint(dc);
        ::ReleaseDC(shown->window, dc);
    });
}

void cvFFPlayCore::Draw(HDC dc) const
{
    std::lock_guard<std::mutex> lock(m_shown->lock);
    m_shown->Paint(dc);
}

LRESULT cvFFPlayCore::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
        if (dc != nullptr) {
            // The picture may not cover the client area, or none may have come yet, so black goes
            // under it.
            const CRect client = [this] {
                CRect rect;
                ::GetClientRect(GetSafeHwnd(), &rect);
                return rect;
            }();
            ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            Draw(dc);
        }
        ::EndPaint(GetSafeHwnd(), &paint);
        return 0;
    }
    // Answering 1 tells the system that the background is done; WM_PAINT fills it, and erasing it
    // beforehand could flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}
