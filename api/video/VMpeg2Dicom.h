// The player of an MPEG-in-DICOM image's movie. The DICOM file goes unchanged to the movie
// layer, whose demuxer finds the stream inside it. The position runs by the clock between
// play and pause; no picture is drawn yet. The export hands the file to the movie export of
// the thumbnail bar under the cursor.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

#include <cstdint>

class CVView;
class CWnd;

class CORBANT_EXPORT CVMpeg2Dicom {
public:
    // The mode is not used.
    explicit CVMpeg2Dicom(int mode = 0) { (void)mode; }
    virtual ~CVMpeg2Dicom();
    CVMpeg2Dicom(const CVMpeg2Dicom&) = delete;
    CVMpeg2Dicom& operator=(const CVMpeg2Dicom&) = delete;

    // Opens the movie and starts playing it, only when none is open; 0 also when the file holds
    // no movie (nothing plays then).
    int LoadFile_Mpeg2Dicom_FFMPEG(CString path, HWND second, CWnd* parent, CRect cell);
    // 1; playing only with an open movie.
    int MPEG2_PLAY();
    int MPEG2_PAUSE();
    // Seeks back or on by seconds, playing on when it played; 1.
    int MPEG2_PREV(int seconds);
    int MPEG2_NEXT(int seconds);
    // Pauses, back to second 0, and closes the movie; 1.
    int MPEG2_STOP();
    // Seeks to the whole second and pauses; 1.
    int setSeekPosition(int second);
    // Whole seconds; 0 without a movie, else 1.
    int getCurrentPosition(int* second);
    // In units of 100 ns; 1 without a movie (nothing written), else 2.
    int getMpegDuration(double* duration);
    int IsPlaying() const { return m_playing; }
    int IsOpen() const { return m_open; }
    int setVisible(int visible);
    int IsVisible() const { return m_visible; }
    int Refresh() { return 0; }
    int setHWnd(HWND window, HWND second);
    HWND GetHWnd() const { return m_window; }
    int setCellLayout(CSize layout);
    CSize getCellLayout() const { return m_layout; }
    int setComponentID(int id);
    int getComponentID() const { return m_componentId; }

    // Hands the movie file and the view to the layout manager (command 8315, with the cursor's
    // screen position); 0.
    int MPEG2_EXPORT(CString path, CVView* view);

protected:
    // Seconds on a steady clock; tests step it.
    virtual double Now() const;

private:
    double Position() const;
    void SeekBar(double seconds);
    void Pause();

    HWND m_window = nullptr;
    HWND m_second = nullptr;
    int m_playing = 0;
    CSize m_layout{0, 0};
    int m_componentId = 0;
    int m_open = 0;
    int m_visible = 0;
    std::int64_t m_duration = 0; // 100 ns
    double m_base = 0.0;         // the position, in seconds, when the clock last started
    double m_started = 0.0;      // the clock then
};
