// Plays one movie file in a child window of a view. A read thread feeds the video packets to a
// decoding thread, which fills a ring of four bottom-up BGRA pictures; a refresh thread takes
// each at its time by the stream's own timestamps and hands it to the window's thread, which
// stretches it over the window. No sound is played: the audio stream is never queued.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct VideoState;

class CORBANT_EXPORT cvFFPlayCore : public CWnd {
public:
    // The playback options; the constructor sets them. Seek-by-bytes and infinite-buffer at -1
    // are decided when the file opens.
    struct Options {
        int audioDisable = 0;
        int videoDisable = 0;
        int seekByBytes = -1;
        int showStatus = 1;
        int syncType = 0;                   // 0 video clock, 1 audio while no video, 2 external
        std::int64_t startTime = INT64_MIN; // microseconds; none
        std::int64_t playLength = INT64_MIN;
        int workaroundBugs = 1;
        int errorConcealment = 3;
        int decoderReorderPts = -1;
        int exitOnEnd = 0;
        int loop = 1;
        int frameDrop = -1;
        int infiniteBuffer = -1;
        int showMode = -1;
    };

    // How the seek requests went: made, dropped while one was pending, carried out.
    struct SeekCounts {
        int requested = 0;
        int dropped = 0;
        int done = 0;
    };

    cvFFPlayCore();
    ~cvFFPlayCore() override;

    // Taken by the next ffmfc_play.
    void SetOptions(const Options& options) { m_options = options; }

    // Opens the input and its video stream, places the window over the cell and plays. 0 when
    // it plays; -1 when nothing can (the message is shown first).
    int ffmfc_play(CString path, HWND window, HWND second, CRect cell, int index, CSize layout);
    // Ends the threads and frees the movie.
    void ffmfc_quit();
    // 0 when nothing is open; else resumes and answers 1.
    int Play();
    int Pause();
    void ffmfc_play_pause();
    // Shows the next picture and pauses again.
    int NextFrame();
    // Shows the picture before the shown one, when the ring still holds it.
    int PrevFrame();
    int SeekBar(int seconds);
    void ffmfc_seek_bar(int perMille);
    // In units of 100 ns; waits up to a second for the length; 0 when none is known.
    int GetDuration(std::int64_t* out);
    // The master clock in seconds, from the movie's start.
    int GetCurrentPos(double* out);
    int Refresh();
    int event_loop() { return 0; }
    int ffmfc_audio_display(int) { return 0; }

    bool IsOpen() const;
    bool IsPaused() const;
    // False once the reader has stopped: at the end with exit-at-end, or on a broken input.
    bool IsReading() const;
    SeekCounts GetSeekCounts() const;
    // The demuxer's description of the streams, kept from the opening with show-status.
    const std::string& GetStreamLayout() const { return m_streamLayout; }
    const Options& GetOptions() const { return m_options; }
    // The rectangle the picture is stretched to, in the parent's coordinates.
    CRect GetPictureRect() const { return m_picture; }
    // The picture handed to the window last (bottom-up BGRA), its time and how many pictures
    // were handed so far; false before the first.
    bool GetShownPicture(std::vector<std::uint8_t>* bgra, int* width, int* height, double* pts,
                         int* handed = nullptr) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The picture's place: scaled into the cell keeping its shape, in the cell's column and row.
    static CRect PlacePicture(int width, int height, const CRect& cell, int index, CSize layout);

    struct Shown; // the last picture, shared with the tasks handed to the window's thread

private:
    void ReadThread();
    void ReadLoop();
    void SeekNow();
    bool ReaderWaits();
    // At the end: nothing queued, the decoder drained and every picture shown, not paused.
    bool PlayedOut();
    // Where each further loop starts: the start time, else the movie's first byte.
    void SeekToStart();
    bool WithinPlayLength(double seconds) const;
    void VideoThread();
    bool FlushVideo();
    int QueuePicture(double pts, std::int64_t pos, int repeat);
    void RefreshThread();
    void VideoRefresh();
    // Keeps the picture (none: the last one again) and hands its drawing to the window's thread.
    void Display(const struct VideoPicture* picture);
    void NextPicture();
    void PrevPicture();
    void TogglePause();
    void StreamSeek(std::int64_t target, std::int64_t step, bool byBytes);
    double VideoClock() const;
    double MasterClock() const;
    void Draw(HDC dc) const;
    // The input opened (the demuxer chosen by probing) and its state kept in the player; null,
    // with nothing kept, when it cannot play.
    VideoState* stream_open(const char* name);
    // Ends the state's threads and empties its queue.
    void stream_close(VideoState* state);

    Options m_options;
    std::unique_ptr<VideoState> m_state;
    CRect m_picture;
    HWND m_window = nullptr;
    HWND m_second = nullptr;
    CRect m_cell;
    CString m_path;
    int m_index = 0;
    CSize m_layout{0, 0};
    std::shared_ptr<Shown> m_shown;
    std::string m_streamLayout;
    // The last stream_open found the input but no video stream in it.
    bool m_noVideo = false;
};
