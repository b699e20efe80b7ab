// The player of an MPEG-in-DICOM image's movie, behind the movie bar of a view cell. The DICOM
// file goes unchanged to the movie player, whose demuxer finds the stream inside it; the
// player's window lies over the cell. Positions and steps are whole seconds. The export hands
// the file to the movie export of the thumbnail bar under the cursor.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

#include <memory>

class CVView;
class CWnd;
class cvFFPlayCore;

class CORBANT_EXPORT CVMpeg2Dicom {
public:
    // The mode is not used.
    explicit CVMpeg2Dicom(int mode = 0);
    virtual ~CVMpeg2Dicom();
    CVMpeg2Dicom(const CVMpeg2Dicom&) = delete;
    CVMpeg2Dicom& operator=(const CVMpeg2Dicom&) = delete;

    // Makes the player's window ("FFMPEG") over the cell, its top 30 pixels down, and plays,
    // only when no player exists (else 0 and the first movie stays). 0 when it plays; -1 when
    // the file holds no movie that plays (the message is shown and no window stays).
    // The commands are virtual so that the bar's tests may stand in for the movie.
    virtual int LoadFile_Mpeg2Dicom_FFMPEG(CString path, HWND second, CWnd* parent, CRect cell);
    // 1; playing only with an open movie.
    virtual int MPEG2_PLAY();
    virtual int MPEG2_PAUSE();
    // Seeks back or on by seconds, playing on when it played; 1.
    virtual int MPEG2_PREV(int seconds);
    virtual int MPEG2_NEXT(int seconds);
    // Pauses, back to second 0, and closes the movie and its window; 1.
    virtual int MPEG2_STOP();
    // Seeks to the whole second and pauses; 1.
    virtual int setSeekPosition(int second);
    // Whole seconds; 0 without a movie, else 1.
    virtual int getCurrentPosition(int* second);
    // In units of 100 ns (0 when unknown); 1 without a movie (nothing written), else 2.
    virtual int getMpegDuration(double* duration);
    virtual int IsPlaying() const { return m_playing; }
    virtual int IsOpen() const;
    virtual int setVisible(int visible);
    int IsVisible() const;
    int Refresh();
    int setHWnd(HWND window, HWND second);
    HWND GetHWnd() const { return m_window; }
    int setCellLayout(CSize layout);
    CSize getCellLayout() const { return m_layout; }
    int setComponentID(int id);
    int getComponentID() const { return m_componentId; }
    cvFFPlayCore* GetPlayer() const { return m_player.get(); }

    // Hands the movie file and the view to the layout manager (command 8315, with the cursor's
    // screen position); 0.
    int MPEG2_EXPORT(CString path, CVView* view);

protected:
    int m_playing = 0;

private:
    HWND m_window = nullptr;
    HWND m_second = nullptr;
    CSize m_layout{0, 0};
    int m_componentId = 0;
    std::unique_ptr<cvFFPlayCore> m_player;
};
